-- The salary months of a salary account set (grid type 8001, the list of GZ_GZZT). Only the
-- full-attendance days are edited in the list.
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (8001, 'GZ_GZZT', '工资月份', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(8001, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(8001, 'ZTID', '帐套', '帐套', 600, 5, 7, '', -1, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(8001, 'Name', '月份', '月份', 1500, 8, 1, '', 0, 0, 3, 1, 0, '', '', 'tpRead', 0, 0, 0),
(8001, 'GZYear', '年', '年', 700, 5, 7, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(8001, 'GZMonth', '月', '月', 600, 5, 7, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(8001, 'GZDays', '天数', '天数', 700, 5, 7, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(8001, 'QQDays', '全勤天数', '全勤天数', 1000, 5, 7, '', 0, 0, 7, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(8001, 'GZDate', '建立日期', '建立日期', 1200, 7, 1, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(8001, 'IsJZ', '结帐', '结帐', 600, 11, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0);
