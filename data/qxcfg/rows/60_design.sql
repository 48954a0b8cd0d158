-- The layout designer's own grids: 114 the bill layouts, 115 the table layouts (one row per
-- layout; the cells are its settings, edited in place), 116 a layout's report templates.
-- The numbers the fields point to (ID, ParentID, GridType) and a bill kind's name are shown
-- read-only.
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (114, 'OrderList', '单据录入界面', 0, 1, 0, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(114, 'ID', '编号', '编号', 900, 3, 7, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(114, 'ParentID', '上级', '上级', 900, 3, 7, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(114, 'GridType', '表格类型', '表格类型', 900, 3, 7, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(114, 'Name', '单据名称', '单据名称', 1200, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(114, 'tblName', '数据表', '数据表', 1400, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(114, 'Caption', '名称', '名称', 1400, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(114, 'ParentPath', '文件夹', '文件夹', 1000, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(114, 'Rows', '行数', '行数', 600, 3, 7, '', 0, 0, 8, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(114, 'Cols', '列数', '列数', 600, 3, 7, '', 0, 0, 9, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(114, 'RowHeight', '行高', '行高', 700, 3, 7, '', 0, 0, 10, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(114, 'ColWidth', '列宽', '列宽', 700, 3, 7, '', 0, 0, 11, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(114, 'lblWidth', '标题宽', '标题宽', 700, 3, 7, '', 0, 0, 12, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(114, 'SpaceColWidth', '列间距', '列间距', 700, 3, 7, '', 0, 0, 13, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(114, 'SpaceRowHeight', '行间距', '行间距', 700, 3, 7, '', 0, 0, 14, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(114, 'AutoCode', '自动编号', '自动编号', 800, 8, 1, '', 0, 0, 15, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(114, 'PreCode', '编号前缀', '编号前缀', 900, 8, 1, '', 0, 0, 16, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(114, 'DateField', '日期字段', '日期字段', 900, 8, 1, '', 0, 0, 17, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(114, 'Format', '编号格式', '编号格式', 1300, 8, 1, '', 0, 0, 18, 0, 0, '', '', 'tpDropDown', 0, 0, 0),
(114, 'RptFileName', '报表文件', '报表文件', 1300, 8, 1, '', 0, 0, 19, 0, 0, '', '', 'tpEdit', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (115, 'DBTblList', '录入界面', 0, 1, 0, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(115, 'ID', '编号', '编号', 900, 3, 7, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(115, 'ParentID', '上级', '上级', 900, 3, 7, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(115, 'GridType', '表格类型', '表格类型', 900, 3, 7, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(115, 'tblName', '数据表', '数据表', 1400, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(115, 'Caption', '名称', '名称', 1400, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(115, 'ParentPath', '文件夹', '文件夹', 1000, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(115, 'Rows', '行数', '行数', 600, 3, 7, '', 0, 0, 7, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(115, 'Cols', '列数', '列数', 600, 3, 7, '', 0, 0, 8, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(115, 'RowHeight', '行高', '行高', 700, 3, 7, '', 0, 0, 9, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(115, 'ColWidth', '列宽', '列宽', 700, 3, 7, '', 0, 0, 10, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(115, 'lblWidth', '标题宽', '标题宽', 700, 3, 7, '', 0, 0, 11, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(115, 'SpaceColWidth', '列间距', '列间距', 700, 3, 7, '', 0, 0, 12, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(115, 'SpaceRowHeight', '行间距', '行间距', 700, 3, 7, '', 0, 0, 13, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(115, 'AutoCode', '自动编号', '自动编号', 800, 8, 1, '', 0, 0, 14, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(115, 'PreCode', '编号前缀', '编号前缀', 900, 8, 1, '', 0, 0, 15, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(115, 'DateField', '日期字段', '日期字段', 900, 8, 1, '', 0, 0, 16, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(115, 'Format', '编号格式', '编号格式', 1300, 8, 1, '', 0, 0, 17, 0, 0, '', '', 'tpDropDown', 0, 0, 0),
(115, 'RptFileName', '报表文件', '报表文件', 1300, 8, 1, '', 0, 0, 18, 0, 0, '', '', 'tpEdit', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (116, 'DBTblDftRpt', '缺省报表', 0, 1, 0, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(116, 'ID', '编号', '编号', 700, 3, 7, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(116, 'FileName', '报表文件', '报表文件', 2400, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(116, 'PrintPreview', '打印预览', '打印预览', 900, 3, 7, '', 0, 0, 3, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(116, 'OrderNo', '序号', '序号', 600, 3, 7, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0);
