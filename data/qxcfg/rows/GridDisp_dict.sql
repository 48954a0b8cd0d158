-- Grid type 12: the entries of a dictionary list (Pub_TypeDetail) in the dictionary editor.
-- ID stays read-only; Name and Code are edited in place; SName follows Name.
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (12, 'Pub_TypeDetail', '类别明细', 0, 1, 0, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(12, 'ID', 'ID', 'ID', 600, 3, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(12, 'Code', '编码', '编码', 1000, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(12, 'Name', '名称', '名称', 2000, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(12, 'SName', '拼音码', '拼音码', 1000, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(12, 'Data', '数值', '数值', 800, 3, 7, '', 0, 0, 5, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(12, 'Remark', '备注', '备注', 2000, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(12, 'IsSys', '系统', '系统', 600, 8, 4, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0);

-- Grid type 199: the items of a step decision (name and decision), kept as JSON in one cell.
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (199, '', '执行项目', 0, 1, 0, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(199, 'Name', '项目', '项目', 2400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(199, 'Result', '结果', '结果', 1000, 8, 4, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(199, 'Remark', '说明', '说明', 2400, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpEdit', 0, 0, 0);
