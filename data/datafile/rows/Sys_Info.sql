-- The company's own data, which report templates print through the company variables "l_" and
-- the lower-case code (the staff card and the staff roll head their pages with the name). The
-- administrator fills them in through the company information window.
INSERT INTO Sys_Info (ID, Code, Name, Cont, IsOrg, OrderNo) VALUES (1, 'CorpName', '公司名称', '示范公司', 1, 1);
INSERT INTO Sys_Info (ID, Code, Name, Cont, IsOrg, OrderNo) VALUES (2, 'Address', '公司地址', '', 1, 2);
INSERT INTO Sys_Info (ID, Code, Name, Cont, IsOrg, OrderNo) VALUES (3, 'Tel', '联系电话', '', 1, 3);
INSERT INTO Sys_Info (ID, Code, Name, Cont, IsOrg, OrderNo) VALUES (4, 'Fax', '传真', '', 1, 4);
INSERT INTO Sys_Info (ID, Code, Name, Cont, IsOrg, OrderNo) VALUES (5, 'Mobile', '手机', '', 1, 5);
