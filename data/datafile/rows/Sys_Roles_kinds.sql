-- The rights of the further bill kinds of the partners' pages that have a rights item of their
-- own (folder 6 of the rights tree): purchase plans (1605), purchase requests (1611), retail
-- (1089) and consignment sales (1088), and the requisition stock-outs a production order makes
-- (1090), and the stock bills no partner owns, listed under 操作: stock-taking (1382) and
-- transfers (1094). Quotations and sales go with deliveries (1084); material requirements,
-- production orders and members' bills have no item. Held as the shipped kinds' are.
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (620, 6, 20, '1605', '采购计划单', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (621, 6, 21, '1611', '采购申请单', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (622, 6, 22, '1089', '零售单', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (623, 6, 23, '1088', '代销单', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (624, 6, 24, '1090', '领料出库单', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (625, 6, 25, '1382', '盘点单', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (626, 6, 26, '1094', '调拨单', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 620, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 621, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 622, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 623, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 624, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 625, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 626, 0, 1, 'AAAAAAAXAAAXXXX');
