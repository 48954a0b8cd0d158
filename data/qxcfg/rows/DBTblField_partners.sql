-- The entry forms of customers (2001, numbered KH0001 ...), members (3010, HY0001 ...) and
-- contracts (4001, HT0001 ...), filed under a group of their group table. The contract's
-- customer field has a lookup button that picks the customer in the partner window; its dates
-- stand in the right column, where their clear buttons have room. Contracts need approval
-- (NeedAuth 1): HTB carries the approval columns, and the data file ships their flow
-- (OA_FlowList, OA_FlowStep).
INSERT INTO DBTblList (ID, GridType, ParentID, SoftID, Name, tblName, Caption, TableGroup, TGField, Rows, Cols, RowHeight, ColWidth, lblWidth, SpaceColWidth, SpaceRowHeight, AutoCode, PreCode, Format, MsgID, NeedAuth, TableView, GridTypeG, HasToolBar, ControlType, OrderNo, StrNavIndex) VALUES
(2001, 2001, 0, 2, 'Pub_Customer', 'Pub_Customer', '客户资料', 'Pub_CusGroup', 'GroupID', 6, 4, 330, 2200, 1000, 100, 60, 1, 'KH', '0000', 1213, 0, 'Pub_Customer', 0, 0, 0, 1, ''),
(3010, 3010, 0, 3, 'Member', 'Member', '会员资料', 'Mem_Group', 'GroupID', 5, 4, 330, 2200, 1000, 100, 60, 1, 'HY', '0000', 1189, 0, 'Member', 0, 0, 0, 1, ''),
(4001, 4001, 0, 4, 'HTB', 'HTB', '合同', 'HT_Group', 'GroupID', 5, 4, 330, 2200, 1000, 100, 60, 1, 'HT', '0000', 1212, 1, 'HTB', 0, 0, 0, 1, '');
INSERT INTO DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, Style, RowCount, ColCount, HasButton, CmbStyle, IsLocked, "notnull", DataType, DataFormat) VALUES
(200101, 2001, 2001, 1, 2, 'Code', 'Code', '编号', 0, 1, 1, 0, 0, 0, 1, 0, 0),
(200102, 2001, 2001, 1, 4, 'Name', 'Name', '客户名称', 0, 1, 1, 0, 0, 0, 1, 0, 0),
(200103, 2001, 2001, 2, 2, 'CorpName', 'CorpName', '公司名称', 0, 1, 3, 0, 0, 0, 0, 0, 0),
(200104, 2001, 2001, 3, 2, 'LinkMan', 'LinkMan', '联系人', 0, 1, 1, 0, 0, 0, 0, 0, 0),
(200105, 2001, 2001, 3, 4, 'Mobile', 'Mobile', '手机', 0, 1, 1, 0, 0, 0, 0, 0, 0),
(200106, 2001, 2001, 4, 2, 'Phone', 'Phone', '电话', 0, 1, 1, 0, 0, 0, 0, 0, 0),
(200107, 2001, 2001, 4, 4, 'Email', 'Email', '电子邮件', 0, 1, 1, 0, 0, 0, 0, 0, 0),
(200108, 2001, 2001, 5, 2, 'CorpAddress', 'CorpAddress', '地址', 0, 1, 3, 0, 0, 0, 0, 0, 0),
(200109, 2001, 2001, 6, 2, 'Remark', 'Remark', '备注', 0, 1, 3, 0, 0, 0, 0, 0, 0),
(301101, 3010, 3010, 1, 2, 'Code', 'Code', '会员卡号', 0, 1, 1, 0, 0, 0, 1, 0, 0),
(301102, 3010, 3010, 1, 4, 'Name', 'Name', '会员姓名', 0, 1, 1, 0, 0, 0, 1, 0, 0),
(301103, 3010, 3010, 2, 2, 'Sex', 'Sex', '性别', 0, 1, 1, 0, 0, 0, 0, 0, 0),
(301104, 3010, 3010, 2, 4, 'Mobile', 'Mobile', '手机', 0, 1, 1, 0, 0, 0, 0, 0, 0),
(301105, 3010, 3010, 3, 2, 'MemGrade', 'MemGrade', '会员等级', 0, 1, 1, 0, 0, 0, 0, 0, 0),
(301106, 3010, 3010, 3, 4, 'IDNumber', 'IDNumber', '证件号码', 0, 1, 1, 0, 0, 0, 0, 0, 0),
(301107, 3010, 3010, 4, 2, 'Remark', 'Remark', '备注', 0, 1, 3, 0, 0, 0, 0, 0, 0),
(400101, 4001, 4001, 1, 2, 'Code', 'Code', '合同编号', 0, 1, 1, 0, 0, 0, 1, 0, 0),
(400102, 4001, 4001, 1, 4, 'Name', 'Name', '合同名称', 0, 1, 1, 0, 0, 0, 1, 0, 0),
(400103, 4001, 4001, 2, 2, 'Customer', 'Customer', '客户', 0, 1, 3, 1, 0, 0, 0, 0, 0),
(400104, 4001, 4001, 3, 4, 'BeginDate', 'BeginDate', '开始日期', 2, 1, 1, 0, 0, 0, 0, 0, 0),
(400105, 4001, 4001, 4, 4, 'EndDate', 'EndDate', '结束日期', 2, 1, 1, 0, 0, 0, 0, 0, 0),
(400106, 4001, 4001, 3, 2, 'TotalPrice', 'TotalPrice', '合同金额', 0, 1, 1, 0, 0, 0, 0, 1, 0);
