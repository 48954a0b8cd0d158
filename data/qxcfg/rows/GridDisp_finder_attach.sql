-- The attachment grids of the bill finder: the files attached to an order (516, kinds below 10)
-- and to a stock, receipt or other bill (517).
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList) VALUES
(516, 'JXC_OrderFJ', '订单附件', 0, 1, 0, 0, 300, ''),
(517, 'JXC_IOCKFJ', '单据附件', 0, 1, 0, 0, 300, '');
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(516, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(516, 'FileName', '文件名', '文件名', 2200, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(516, 'FileExt', '类型', '类型', 700, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(516, 'FileLength', '大小', '大小', 900, 5, 7, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(516, 'FileDate', '日期', '日期', 1500, 7, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(516, 'Cont', '内容', '内容', 2000, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(516, 'NoteF', '说明', '说明', 1600, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(516, 'EmpMan', '上传人', '上传人', 900, 8, 1, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(516, 'Remark', '备注', '备注', 1600, 8, 1, '', 0, 0, 9, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(516, 'FilePath', '文件路径', '文件路径', 2000, 8, 1, '', -1, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(516, 'RelPath', '相对路径', '相对路径', 1200, 8, 1, '', -1, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(517, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(517, 'FileName', '文件名', '文件名', 2200, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(517, 'FileExt', '类型', '类型', 700, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(517, 'FileLength', '大小', '大小', 900, 5, 7, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(517, 'FileDate', '日期', '日期', 1500, 7, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(517, 'Cont', '内容', '内容', 2000, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(517, 'NoteF', '说明', '说明', 1600, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(517, 'EmpMan', '上传人', '上传人', 900, 8, 1, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(517, 'Remark', '备注', '备注', 1600, 8, 1, '', 0, 0, 9, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(517, 'FilePath', '文件路径', '文件路径', 2000, 8, 1, '', -1, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(517, 'RelPath', '相对路径', '相对路径', 1200, 8, 1, '', -1, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0);
