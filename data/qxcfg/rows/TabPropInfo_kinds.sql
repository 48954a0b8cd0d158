-- The further bill pages of the partners (kind 5 with the bill kind in OrderType), captioned as
-- their kinds: a customer's quotations, retail, consignment and sales bills and production
-- orders (grid 131; the sales page lists the customer's sales, deliveries and retail bills
-- together); a vendor's purchase plans, material requirements and purchase requests (grid 132).
INSERT INTO TabPropInfo (ID, ObjID, SoftID, OrderNo, TabData, TabCaption, TabVisible, HasToolBar, GridType, GridChild, GridChildWidth, ControlType, OrderType, TableName, ChildTableName, ViewName) VALUES
(208, 0, 2, 8, 0, '销售报价单', -1, -1, 131, 0, 0, 5, 3, 'JXC_Order', '', ''),
(209, 0, 2, 9, 0, '零售单', -1, -1, 131, 0, 0, 5, 44, 'JXC_IOCK', '', ''),
(210, 0, 2, 10, 0, '代销单', -1, -1, 131, 0, 0, 5, 45, 'JXC_IOCK', '', ''),
(211, 0, 2, 11, 0, '销售单', -1, -1, 131, 0, 0, 5, 48, 'JXC_IOCK', '', ''),
(212, 0, 2, 12, 0, '生产订单', -1, -1, 131, 0, 0, 5, 6, 'JXC_Order', '', ''),
(108, 0, 1, 8, 0, '采购计划单', -1, -1, 132, 0, 0, 5, 4, 'JXC_Order', '', ''),
(109, 0, 1, 9, 0, '物资需求单', -1, -1, 132, 0, 0, 5, 5, 'JXC_Order', '', ''),
(110, 0, 1, 10, 0, '采购申请单', -1, -1, 132, 0, 0, 5, 9, 'JXC_Order', '', '');
-- The members' pages (module 3): the member's entry form (layout 3010), the member's
-- consumption bills (kind 46, grid 131), the member's payments into the stored-value card
-- (Mem_Pay, grid and form 3020; each saved payment brings the member's balance, points and
-- grade up to date) and the remark.
INSERT INTO TabPropInfo (ID, ObjID, SoftID, OrderNo, TabData, TabCaption, TabVisible, HasToolBar, GridType, GridChild, GridChildWidth, ControlType, OrderType, TableName, ChildTableName, ViewName) VALUES
(301, 0, 3, 1, 0, '基本信息', -1, -1, 3010, 0, 0, 0, 0, 'Member', '', ''),
(302, 0, 3, 2, 0, '会员消费单', -1, -1, 131, 0, 0, 5, 46, 'JXC_IOCK', '', ''),
(303, 0, 3, 3, 0, '缴费记录', -1, -1, 3020, 0, 0, 5, 0, 'Mem_Pay', '', ''),
(304, 0, 3, 4, 0, '备注', -1, -1, 0, 0, 0, 7, 0, 'Member', '', '');
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList) VALUES
(3020, 'Mem_Pay', '缴费记录', 0, 1, 0, 0, 300, '');
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(3020, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(3020, 'JFDate', '缴费日期', '缴费日期', 1100, 7, 4, '', 0, 0, 2, 1, 0, 'Desc', '', 'tpRead', 0, 0, 0),
(3020, 'JFValue', '缴费金额', '缴费金额', 1100, 5, 7, '0.00', 0, 0, 3, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(3020, 'JF', '积分', '积分', 800, 5, 7, '', 0, 0, 4, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(3020, 'EmpMan', '经手人', '经手人', 900, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(3020, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0);
INSERT INTO DBTblList (ID, GridType, ParentID, SoftID, Name, tblName, Caption, TableGroup, TGField, Rows, Cols, RowHeight, ColWidth, lblWidth, SpaceColWidth, SpaceRowHeight, AutoCode, PreCode, Format, MsgID, NeedAuth, TableView, GridTypeG, HasToolBar, ControlType, OrderNo)
VALUES (3020, 3020, 0, 3, 'Mem_Pay', 'Mem_Pay', '缴费记录', '', '', 3, 4, 330, 2200, 1000, 100, 60, 0, '', '', 0, 0, '', 0, 0, 5, 0);
INSERT INTO DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, Style, RowCount, ColCount, HasButton, CmbStyle, IsLocked, "notnull", DataType, DataFormat) VALUES
(302001, 3020, 3020, 1, 2, 'JFDate', 'JFDate', '缴费日期', 2, 1, 1, 0, 0, 0, 1, 0, 0),
(302002, 3020, 3020, 1, 4, 'JFValue', 'JFValue', '缴费金额', 0, 1, 1, 0, 0, 0, 1, 0, 0),
(302003, 3020, 3020, 2, 2, 'JF', 'JF', '积分', 0, 1, 1, 0, 0, 0, 0, 0, 0),
(302004, 3020, 3020, 2, 4, 'EmpMan', 'EmpMan', '经手人', 0, 1, 1, 0, 0, 0, 0, 0, 0),
(302005, 3020, 3020, 3, 2, 'Remark', 'Remark', '备注', 0, 1, 3, 0, 0, 0, 0, 0, 0);
