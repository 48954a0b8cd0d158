-- The code list that drops down under a customer field when the typed text names no customer
-- (2013): the customers whose code or name contains the text.
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList) VALUES
(2013, 'Pub_Customer', '客户列表', 0, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(2013, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2013, 'Code', '编号', '编号', 1200, 8, 1, '', 0, 0, 2, 1, 0, '', '', 'tpRead', 0, 0, 0),
(2013, 'Name', '客户名称', '客户名称', 2000, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2013, 'LinkMan', '联系人', '联系人', 1000, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0);
