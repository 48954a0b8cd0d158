-- The lists of the partner modules: customers (2001), members (3010) and contracts (4001).
-- SQLFlag 1 marks the columns the search bar offers; SqlNo orders each list by the order the
-- users gave it (the hidden OrderNo that 顶部/向上/向下/底部 store), then by code.
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList) VALUES
(2001, 'Pub_Customer', '客户资料', 0, 1, 2, 0, 300, ''),
(3010, 'Member', '会员资料', 0, 1, 2, 0, 300, ''),
(4001, 'HTB', '合同', 0, 1, 2, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(2001, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2001, 'OrderNo', '顺序', '顺序', 600, 3, 7, '', -1, 0, 1, 1, 0, 'Asc', '', 'tpRead', 0, 0, 0),
(2001, 'Code', '编号', '编号', 1200, 8, 1, '', 0, 0, 2, 2, 1, 'Asc', '', 'tpEdit', 0, 0, 0),
(2001, 'Name', '客户名称', '客户名称', 2000, 8, 1, '', 0, 0, 3, 0, 1, '', '', 'tpEdit', 0, 0, 0),
(2001, 'CorpName', '公司名称', '公司名称', 2000, 8, 1, '', 0, 0, 4, 0, 1, '', '', 'tpEdit', 0, 0, 0),
(2001, 'LinkMan', '联系人', '联系人', 1000, 8, 1, '', 0, 0, 5, 0, 1, '', '', 'tpEdit', 0, 0, 0),
(2001, 'Phone', '电话', '电话', 1300, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(2001, 'Mobile', '手机', '手机', 1300, 8, 1, '', 0, 0, 7, 0, 1, '', '', 'tpEdit', 0, 0, 0),
(2001, 'Email', '电子邮件', '电子邮件', 1600, 8, 1, '', 0, 0, 8, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(2001, 'CorpAddress', '地址', '地址', 2400, 8, 1, '', 0, 0, 9, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(2001, 'TotalJE', '交易金额', '交易金额', 1200, 5, 7, '0.00', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2001, 'Remark', '备注', '备注', 2400, 8, 1, '', 0, 0, 11, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(3010, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(3010, 'OrderNo', '顺序', '顺序', 600, 3, 7, '', -1, 0, 1, 1, 0, 'Asc', '', 'tpRead', 0, 0, 0),
(3010, 'Code', '会员卡号', '会员卡号', 1200, 8, 1, '', 0, 0, 2, 2, 1, 'Asc', '', 'tpEdit', 0, 0, 0),
(3010, 'Name', '会员姓名', '会员姓名', 1000, 8, 1, '', 0, 0, 3, 0, 1, '', '', 'tpEdit', 0, 0, 0),
(3010, 'Sex', '性别', '性别', 600, 8, 4, '', 0, 0, 4, 0, 1, '', '', 'tpDropDown', 0, 0, 0),
(3010, 'MemGrade', '会员等级', '会员等级', 1000, 8, 1, '', 0, 0, 5, 0, 1, '', '', 'tpEdit', 0, 0, 0),
(3010, 'Mobile', '手机', '手机', 1300, 8, 1, '', 0, 0, 6, 0, 1, '', '', 'tpEdit', 0, 0, 0),
(3010, 'IDNumber', '证件号码', '证件号码', 2000, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(3010, 'TotalJE', '累计金额', '累计金额', 1200, 5, 7, '0.00', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(3010, 'Remark', '备注', '备注', 2400, 8, 1, '', 0, 0, 9, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(4001, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(4001, 'OrderNo', '顺序', '顺序', 600, 3, 7, '', -1, 0, 1, 1, 0, 'Asc', '', 'tpRead', 0, 0, 0),
(4001, 'Code', '合同编号', '合同编号', 1300, 8, 1, '', 0, 0, 2, 2, 1, 'Asc', '', 'tpEdit', 0, 0, 0),
(4001, 'Name', '合同名称', '合同名称', 2000, 8, 1, '', 0, 0, 3, 0, 1, '', '', 'tpEdit', 0, 0, 0),
(4001, 'Customer', '客户', '客户', 2000, 8, 1, '', 0, 0, 4, 0, 1, '', '', 'tpEdit', 0, 0, 0),
(4001, 'BeginDate', '开始日期', '开始日期', 1200, 7, 4, '', 0, 0, 5, 0, 1, '', '', 'tpDate', 0, 0, 0),
(4001, 'EndDate', '结束日期', '结束日期', 1200, 7, 4, '', 0, 0, 6, 0, 0, '', '', 'tpDate', 0, 0, 0),
(4001, 'TotalPrice', '合同金额', '合同金额', 1200, 5, 7, '0.00', 0, 0, 7, 0, 0, '', '', 'tpEdit', 0, 0, 0);
