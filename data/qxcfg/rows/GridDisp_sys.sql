-- Grid type 110: the operation-log viewer's list of Sys_Log, newest first. Read-only.
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (110, 'Sys_Log', '系统日志', 0, 1, 0, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(110, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(110, 'OccurTime', '发生时间', '发生时间', 2000, 7, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(110, 'LoginUserName', '操作员', '操作员', 1000, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(110, 'Action', '动作', '动作', 1000, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(110, 'Operation', '操作内容', '操作内容', 3000, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(110, 'BillCode', '单据编号', '单据编号', 1500, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(110, 'ComputerName', '计算机名', '计算机名', 1400, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(110, 'ComputerIP', 'IP地址', 'IP地址', 1400, 8, 1, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(110, 'ComputerUser', '系统用户', '系统用户', 1000, 8, 1, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(110, 'Resultion', '结果', '结果', 600, 8, 4, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0);

-- Grid type 529: the company data editor's rows of Sys_Info (item code, label, content).
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (529, 'Sys_Info', '公司(单位)资料', 0, 1, 0, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(529, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(529, 'Code', '代码', '代码', 1400, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(529, 'Name', '项目', '项目', 1800, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(529, 'Cont', '内容', '内容', 4000, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(529, 'IsOrg', '系统', '系统', 600, 8, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0);
