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

-- Grid type 95: the approval history of a record on its input dialog's approval page
-- (OA_AuthStep rows, oldest first). Read-only.
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (95, 'OA_AuthStep', '已审核步骤', 0, 1, 0, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(95, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(95, 'StepNo', '步骤', '步骤', 600, 5, 4, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(95, 'StepName', '步骤名称', '步骤名称', 1400, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(95, 'AuthMan', '审核人', '审核人', 1000, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(95, 'AuthTime', '审核时间', '审核时间', 1800, 7, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(95, 'AuthResult', '审核结果', '审核结果', 900, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(95, 'AuthNote', '审核意见', '审核意见', 2000, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(95, 'NextAuthMan', '下阶段审核人', '下阶段审核人', 1400, 8, 1, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(95, 'AuthStatus', '流程状态', '流程状态', 1000, 8, 1, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0);

-- Grid type 8165: the steps of the approval flow chosen on a record's approval page
-- (OA_FlowStep rows in step order). Read-only.
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (8165, 'OA_FlowStep', '流程信息', 0, 1, 0, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(8165, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(8165, 'StepNo', '步骤', '步骤', 600, 5, 4, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(8165, 'Name', '步骤名称', '步骤名称', 1600, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(8165, 'AuthManList', '审核人', '审核人', 3000, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0);
