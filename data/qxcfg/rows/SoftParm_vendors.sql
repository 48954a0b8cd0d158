-- The vendors' module (1): the vendor list of the partner window, opened by the menu entry
-- "供应商管理", listing Pub_Vender grouped by Pub_VenGroup on GroupID (no view: the search bar's
-- columns are the table's). Its grid definitions are shared (GridList.SoftID 0), as the
-- customers' are, so that the partner window opens beside any running module.
INSERT INTO SoftParm (SoftID, Caption, GridType, ColorObjID, TableGroup, TableName, ViewName, ParentKey, StrGridListIndex, StrNavIndex, TabPropInfo, RoleStrIndex)
VALUES (1, '供应商管理', 1001, 0, 'Pub_VenGroup', 'Pub_Vender', 'Pub_Vender', 'GroupID', '0,1', '', 'TabPropInfo', '1,2,4');
-- The vendor's pages: the entry form (kind 0, layout 1001), the detail text (4), the remark (7).
INSERT INTO TabPropInfo (ID, ObjID, SoftID, OrderNo, TabData, TabCaption, TabVisible, HasToolBar, GridType, GridChild, GridChildWidth, ControlType, OrderType, TableName, ChildTableName, ViewName) VALUES
(101, 0, 1, 1, 0, '基本信息', -1, -1, 1001, 0, 0, 0, 0, 'Pub_Vender', '', ''),
(102, 0, 1, 2, 0, '详细资料', -1, 0, 1001, 0, 0, 4, 0, 'Pub_Vender', '', ''),
(103, 0, 1, 3, 0, '备注', -1, -1, 0, 0, 0, 7, 0, 'Pub_Vender', '', '');
-- The bill pages (kind 5 with the bill kind in OrderType): the partner's bills of that kind,
-- listed from the kind's header table; their toolbar adds and opens bills in the bill window.
-- Vendors (module 1) list purchase orders, receipts, returns and payments in grid 132;
-- customers (module 2) sales orders, deliveries, returns and receipts in grid 131.
INSERT INTO TabPropInfo (ID, ObjID, SoftID, OrderNo, TabData, TabCaption, TabVisible, HasToolBar, GridType, GridChild, GridChildWidth, ControlType, OrderType, TableName, ChildTableName, ViewName) VALUES
(104, 0, 1, 4, 0, '采购订单', -1, -1, 132, 0, 0, 5, 1, 'JXC_Order', '', ''),
(105, 0, 1, 5, 0, '采购收货单', -1, -1, 132, 0, 0, 5, 31, 'JXC_IOCK', '', ''),
(106, 0, 1, 6, 0, '采购退货单', -1, -1, 132, 0, 0, 5, 33, 'JXC_IOCK', '', ''),
(107, 0, 1, 7, 0, '付款单', -1, -1, 132, 0, 0, 5, 71, 'JXC_SFB', '', ''),
(204, 0, 2, 4, 0, '销售订单', -1, -1, 131, 0, 0, 5, 2, 'JXC_Order', '', ''),
(205, 0, 2, 5, 0, '销售出库单', -1, -1, 131, 0, 0, 5, 41, 'JXC_IOCK', '', ''),
(206, 0, 2, 6, 0, '销售退货单', -1, -1, 131, 0, 0, 5, 42, 'JXC_IOCK', '', ''),
(207, 0, 2, 7, 0, '收款单', -1, -1, 131, 0, 0, 5, 81, 'JXC_SFB', '', '');
-- The vendor list (1001). SQLFlag 1 marks the columns the search bar offers; SqlNo orders it by
-- the order the users gave it (the hidden OrderNo the moves store), then by code.
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList) VALUES
(1001, 'Pub_Vender', '供应商资料', 0, 1, 2, 0, 300, '');
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(1001, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(1001, 'OrderNo', '顺序', '顺序', 600, 3, 7, '', -1, 0, 1, 1, 0, 'Asc', '', 'tpRead', 0, 0, 0),
(1001, 'Code', '编号', '编号', 1200, 8, 1, '', 0, 0, 2, 2, 1, 'Asc', '', 'tpEdit', 0, 0, 0),
(1001, 'Name', '供应商名称', '供应商名称', 2000, 8, 1, '', 0, 0, 3, 0, 1, '', '', 'tpEdit', 0, 0, 0),
(1001, 'LinkMan', '联系人', '联系人', 1000, 8, 1, '', 0, 0, 4, 0, 1, '', '', 'tpEdit', 0, 0, 0),
(1001, 'CorpTel', '电话', '电话', 1300, 8, 1, '', 0, 0, 5, 0, 1, '', '', 'tpEdit', 0, 0, 0),
(1001, 'HeadShip', '职务', '职务', 900, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(1001, 'CorpFax', '传真', '传真', 1300, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(1001, 'CorpAddress', '地址', '地址', 2400, 8, 1, '', 0, 0, 8, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(1001, 'TotalJE', '交易金额', '交易金额', 1200, 5, 7, '0.00', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(1001, 'TotalWSFMoney', '未付金额', '未付金额', 1200, 5, 7, '0.00', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(1001, 'Remark', '备注', '备注', 2400, 8, 1, '', 0, 0, 11, 0, 0, '', '', 'tpEdit', 0, 0, 0);
-- The vendor's entry form (1001, numbered GYS0001 ...), filed under a vendor group; its rights
-- item is the menu command's (1189).
INSERT INTO DBTblList (ID, GridType, ParentID, SoftID, Name, tblName, Caption, TableGroup, TGField, Rows, Cols, RowHeight, ColWidth, lblWidth, SpaceColWidth, SpaceRowHeight, AutoCode, PreCode, Format, MsgID, NeedAuth, TableView, GridTypeG, HasToolBar, ControlType, OrderNo, StrNavIndex) VALUES
(1001, 1001, 0, 1, 'Pub_Vender', 'Pub_Vender', '供应商资料', 'Pub_VenGroup', 'GroupID', 6, 4, 330, 2200, 1300, 100, 60, 1, 'GYS', '0000', 1189, 0, 'Pub_Vender', 0, 0, 0, 1, '');
INSERT INTO DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, Style, RowCount, ColCount, HasButton, CmbStyle, IsLocked, "notnull", DataType, DataFormat) VALUES
(100101, 1001, 1001, 1, 2, 'Code', 'Code', '编号', 0, 1, 1, 0, 0, 0, 1, 0, 0),
(100102, 1001, 1001, 1, 4, 'Name', 'Name', '供应商名称', 0, 1, 1, 0, 0, 0, 1, 0, 0),
(100103, 1001, 1001, 2, 2, 'LinkMan', 'LinkMan', '联系人', 0, 1, 1, 0, 0, 0, 0, 0, 0),
(100104, 1001, 1001, 2, 4, 'HeadShip', 'HeadShip', '职务', 0, 1, 1, 0, 0, 0, 0, 0, 0),
(100105, 1001, 1001, 3, 2, 'CorpTel', 'CorpTel', '电话', 0, 1, 1, 0, 0, 0, 0, 0, 0),
(100106, 1001, 1001, 3, 4, 'CorpFax', 'CorpFax', '传真', 0, 1, 1, 0, 0, 0, 0, 0, 0),
(100107, 1001, 1001, 4, 2, 'CorpAddress', 'CorpAddress', '地址', 0, 1, 3, 0, 0, 0, 0, 0, 0),
(100108, 1001, 1001, 5, 2, 'CorpBankName', 'CorpBankName', '开户银行', 0, 1, 1, 0, 0, 0, 0, 0, 0),
(100109, 1001, 1001, 5, 4, 'CorpBankNumber', 'CorpBankNumber', '银行账号', 0, 1, 1, 0, 0, 0, 0, 0, 0),
(100110, 1001, 1001, 6, 2, 'Remark', 'Remark', '备注', 0, 1, 3, 0, 0, 0, 0, 0, 0);
-- The print templates of those kinds (report folder "单据"), listed in the bill window.
INSERT INTO OrderDftRpt (ID, ObjID, GridType, OrderNo, FileName, PrintPreview) VALUES
(101, 1, 120, 1, '采购单据', 0),
(3101, 31, 121, 1, '采购单据', 0),
(3301, 33, 121, 1, '采购单据', 0),
(7101, 71, 122, 1, '采购单据', 0),
(201, 2, 120, 1, '销售单据', 0),
(4101, 41, 121, 1, '销售单据', 0),
(4201, 42, 121, 1, '销售单据', 0),
(8101, 81, 122, 1, '销售单据', 0);
