-- The rights of the partner lists (folder 4 of the rights tree): customers (1213), members
-- (1189) and contracts (1212), the rights items of their definition rows. Allowed by default but
-- the secret fields; the default administrator holds every operation of them.
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (4, 0, 4, '0', '往来单位', '');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (401, 4, 1, '1213', '客户管理', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (402, 4, 2, '1189', '会员管理', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (403, 4, 3, '1212', '合同管理', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 401, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 402, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 403, 0, 1, 'AAAAAAAXAAAXXXX');
