-- The rights of the bill kinds opened from the partners' bill pages (folder 6 of the rights
-- tree): purchase orders (1221), receipts (1381), returns (1080) and payments (1082) of a
-- vendor; sales orders (1083), deliveries (1084), returns (1086) and receipts (1085) of a
-- customer. Allowed by default but the secret fields; the default administrator holds every
-- operation of them.
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (6, 0, 6, '0', '进销存单据', '');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (601, 6, 1, '1221', '采购订单', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (602, 6, 2, '1381', '采购收货单', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (603, 6, 3, '1080', '采购退货单', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (604, 6, 4, '1082', '付款单', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (605, 6, 5, '1083', '销售订单', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (606, 6, 6, '1084', '销售出库单', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (607, 6, 7, '1086', '销售退货单', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (608, 6, 8, '1085', '收款单', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 601, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 602, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 603, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 604, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 605, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 606, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 607, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 608, 0, 1, 'AAAAAAAXAAAXXXX');
