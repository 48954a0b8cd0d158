-- The rights tree of the running module. Code is the rights item (the command ID it guards);
-- Code 0 marks a folder. PermString is the default for every rights owner without a
-- Sys_Permission row of his own: positions 1 view, 2 add, 3 edit, 4 delete, 5 audit,
-- 6 execute, 7 print, 9 select-all box, 10 strict fields, 11 secret fields ("A" allowed).
-- System administration is refused by default; the administrator's own rows allow it.
-- IDs 1-9 and 100-399 are used here. The staff dossier's pages are items of their own (grid
-- type + 10000: archive files 7101, transfers 7103, attendance 7104, and 10000 for the two
-- attachment pages); the entry form and the remark are edited under the staff item 1192.
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (1, 0, 1, '0', '系统管理', '');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (101, 1, 1, '1073', '用户设置', 'XXXXXXXXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (102, 1, 2, '1249', '权限管理', 'XXXXXXXXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (103, 1, 3, '1029', '系统选项', 'XXXXXXXXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (104, 1, 4, '1031', '系统日志', 'XXXXXXXXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (105, 1, 5, '1191', '单位资料', 'XXXXXXXXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (106, 1, 6, '1184', '清空数据', 'XXXXXXXXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (107, 1, 7, '1186', '备份数据', 'XXXXXXXXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (108, 1, 8, '1187', '恢复数据', 'XXXXXXXXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (109, 1, 9, '1188', '压缩数据', 'XXXXXXXXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (110, 1, 10, '1193', '数据库升级', 'XXXXXXXXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (2, 0, 2, '0', '基础资料', '');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (201, 2, 1, '1182', '系统设置', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (202, 2, 2, '1246', '类别维护', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (203, 2, 3, '1034', '分组维护', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (3, 0, 3, '0', '人事档案', '');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (301, 3, 1, '1133', '档案删除及重新编码', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (302, 3, 2, '1077', '统计查询', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (303, 3, 3, '1192', '员工管理', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (304, 3, 4, '17101', '档案文件', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (305, 3, 5, '17103', '调动记录', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (306, 3, 6, '17104', '考勤记录', 'AAAAAAAXXXXXXXX');
INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (307, 3, 7, '10000', '附件资料及照片', 'AAAAAAAXXXXXXXX');
