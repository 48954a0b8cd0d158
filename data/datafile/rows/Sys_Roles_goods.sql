-- The rights of the goods window (folder 5 of the rights tree): the goods master data (1175:
-- view, add, edit, delete, audit, execute, print) and the goods audit item 1245, which also
-- shows cost prices and opens the column settings of the goods list. Allowed by default; the
-- default administrator holds every operation of them.
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (5, 0, 5, '0', '商品资料', '');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (501, 5, 1, '1175', '商品管理', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (502, 5, 2, '1245', '商品审核', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 501, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 502, 0, 1, 'AAAAAAAXAAAXXXX');
