-- What a trading office needs beyond the partners' bill pages.
--
-- The personnel module (7) as the navigation pane and every staff picker (the 业务员 "…" of
-- the bills) open it: the same staff list, layout, pages and rights tree as the program's own
-- module 17.
INSERT INTO SoftParm (SoftID, Caption, GridType, ColorObjID, TableGroup, TableName, ViewName, ParentKey, StrGridListIndex, StrNavIndex, TabPropInfo, RoleStrIndex)
VALUES (7, '人事管理', 7001, 0, 'RS_EmpGroup', 'RS_Employee', 'RS_Employee', 'GroupID', '0,17', '1702,1706,1707,1708', 'TabPropInfo', '1,2,3,4,5,6,21');
INSERT INTO TabPropInfo (ID, ObjID, SoftID, OrderNo, TabData, TabCaption, TabVisible, HasToolBar, GridType, GridChild, GridChildWidth, ControlType, OrderType, TableName, ChildTableName, ViewName) VALUES
(701, 0, 7, 1, 0, '基本信息', -1, -1, 7001, 0, 0, 0, 0, 'RS_Employee', '', ''),
(702, 0, 7, 2, 0, '详细资料', -1, 0, 7001, 0, 0, 4, 0, 'RS_Employee', '', ''),
(703, 0, 7, 3, 0, '档案文件', -1, -1, 7101, 7102, 4000, 5, 0, 'RS_DAB', 'RS_DAIO', ''),
(704, 0, 7, 4, 0, '调动记录', -1, -1, 7103, 0, 0, 5, 0, 'RS_DDGL', '', ''),
(705, 0, 7, 5, 0, '考勤记录', -1, -1, 7104, 0, 0, 5, 0, 'RS_KQB', '', ''),
(706, 0, 7, 6, 0, '附件资料', -1, -1, 0, 0, 0, 6, 0, 'RS_EmpFJ', '', ''),
(707, 0, 7, 7, 0, '照片', -1, -1, 0, 0, 0, 6, 0, 'RS_EmpImg', '', ''),
(708, 0, 7, 8, 0, '备注', -1, -1, 0, 0, 0, 7, 0, 'RS_Employee', '', '');

-- The warehouse list (JXC_CK) as the dictionary editor edits it (the data file's list 1710
-- names this grid): code and name, in their order.
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList) VALUES
(13, 'JXC_CK', '仓库', 0, 1, 0, 0, 300, '');
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(13, 'ID', 'ID', 'ID', 600, 3, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(13, 'Code', '编码', '编码', 1000, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(13, 'Name', '名称', '名称', 2000, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpEdit', 0, 0, 0);

-- Stock-taking (56) and transfers (57): no partner owns them, so each is listed in a window
-- of its own (操作 → 盘点单, 调拨单) over the stock bills' table, in the list grid 156; their
-- header fields are laid out in three pairs a row, the warehouses picked from the list.
INSERT INTO OrderList (ID, OrderType, Name, Caption, GridType, ChildGridType, BusinessType, InOutType, RelGridType, SoftID, ParentID, IsHide, OrderNo, tblName, TableView, PreCode, Format, Rows, Cols, RowHeight, ColWidth, lblWidth, SpaceColWidth, SpaceRowHeight, RptFileName, ParentPath) VALUES (56, 56, '盘点单', '盘点单', 156, 125, 0, 1, 0, 0, 0, 0, 18, 'JXC_IOCK', 'JXC_IOCK', 'PDD', 'yyyymmdd', 2, 6, 330, 1800, 1000, 100, 60, '', '');
INSERT INTO OrderList (ID, OrderType, Name, Caption, GridType, ChildGridType, BusinessType, InOutType, RelGridType, SoftID, ParentID, IsHide, OrderNo, tblName, TableView, PreCode, Format, Rows, Cols, RowHeight, ColWidth, lblWidth, SpaceColWidth, SpaceRowHeight, RptFileName, ParentPath) VALUES (57, 57, '调拨单', '调拨单', 156, 121, 0, 0, 0, 0, 0, 0, 19, 'JXC_IOCK', 'JXC_IOCK', 'DBD', 'yyyymmdd', 2, 6, 330, 1800, 1000, 100, 60, '', '');
INSERT INTO OrderField (ID, ObjID, OrderType, GridType, Row, Col, Code, Field, Title, Style, RowCount, ColCount, HasButton, CmbStyle, IsLocked, "notnull", DataType, DataFormat) VALUES
(5601, 56, 56, 0, 1, 2, 'Code', 'Code', '单据编号', 0, 1, 1, 0, 0, 0, 1, 0, 0),
(5602, 56, 56, 0, 1, 4, 'BillDate', 'BillDate', '日期', 2, 1, 1, 0, 0, 0, 0, 0, 0),
(5603, 56, 56, 0, 1, 6, 'InCK', 'InCK', '盘点仓库', 1, 1, 1, 0, 1, 0, 1, 0, 0),
(5604, 56, 56, 0, 2, 2, 'EmpMan', 'EmpMan', '业务员', 0, 1, 1, 1, 0, 0, 0, 0, 0),
(5605, 56, 56, 0, 2, 4, 'Remark', 'Remark', '备注', 0, 1, 1, 0, 0, 0, 0, 0, 0),
(5701, 57, 57, 0, 1, 2, 'Code', 'Code', '单据编号', 0, 1, 1, 0, 0, 0, 1, 0, 0),
(5702, 57, 57, 0, 1, 4, 'BillDate', 'BillDate', '日期', 2, 1, 1, 0, 0, 0, 0, 0, 0),
(5703, 57, 57, 0, 1, 6, 'EmpMan', 'EmpMan', '业务员', 0, 1, 1, 1, 0, 0, 0, 0, 0),
(5704, 57, 57, 0, 2, 2, 'OutCK', 'OutCK', '调出仓库', 1, 1, 1, 0, 1, 0, 1, 0, 0),
(5705, 57, 57, 0, 2, 4, 'InCK', 'InCK', '调入仓库', 1, 1, 1, 0, 1, 0, 1, 0, 0),
(5706, 57, 57, 0, 2, 6, 'Remark', 'Remark', '备注', 0, 1, 1, 0, 0, 0, 0, 0, 0);
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList) VALUES
(156, 'JXC_IOCK', '库存单据列表', 0, 1, 2, 0, 300, '');
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(156, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(156, 'Code', '单据编号', '单据编号', 1900, 8, 1, '', 0, 0, 2, 0, 1, '', '', 'tpRead', 0, 0, 0),
(156, 'BillDate', '日期', '日期', 1100, 7, 4, '', 0, 0, 3, 1, 0, 'Desc', '', 'tpRead', 0, 0, 0),
(156, 'OutCK', '调出仓库', '调出仓库', 1200, 8, 1, '', 0, 0, 4, 0, 1, '', '', 'tpRead', 0, 0, 0),
(156, 'InCK', '仓库', '仓库', 1200, 8, 1, '', 0, 0, 5, 0, 1, '', '', 'tpRead', 0, 0, 0),
(156, 'CheckFlag', '审核', '审核', 600, 5, 7, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(156, 'FlagE', '作废', '作废', 600, 5, 7, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(156, 'BillMan', '制单员', '制单员', 900, 8, 1, '', 0, 0, 8, 0, 1, '', '', 'tpRead', 0, 0, 0),
(156, 'EmpMan', '业务员', '业务员', 900, 8, 1, '', 0, 0, 9, 0, 1, '', '', 'tpRead', 0, 0, 0),
(156, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0);
-- The stock-taking lines (125): the book quantity, the counted one typed over it, and the
-- difference the bill moves.
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList) VALUES
(125, 'JXC_IOCKCJB', '盘点明细', 0, 1, 3, 0, 300, '');
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(125, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(125, 'CLCode', '商品编码', '商品编码', 1200, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(125, 'CLName', '商品名称', '商品名称', 1800, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(125, 'Unit', '单位', '单位', 600, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(125, 'QMAmount', '账面数量', '账面数量', 1000, 5, 7, '', 0, 0, 5, 0, 0, '', 'Sum', 'tpRead', 0, 0, 1),
(125, 'PDAmount', '盘点数量', '盘点数量', 1000, 5, 7, '', 0, 0, 6, 0, 0, '', 'Sum', 'tpEdit', 0, 0, 0),
(125, 'Amount', '盈亏数量', '盈亏数量', 1000, 5, 7, '', 0, 0, 7, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(125, 'Price', '单价', '单价', 900, 5, 7, '', 0, 0, 8, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(125, 'SumP', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 9, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(125, 'Remark', '备注', '备注', 1600, 8, 1, '', 0, 0, 10, 0, 0, '', '', 'tpEdit', 0, 0, 0);
