-- The reference picker's lists: source bills among the orders (208: quotations, purchase and
-- sales orders ...) and among the stock bills (322: receipts and deliveries with what is still
-- unpaid), and the lines of payment applications (37). Columns with SQLFlag 1 are offered as
-- the picker's filter fields.
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList) VALUES
(208, 'JXC_Order', '相关订单', 0, 1, 3, 0, 300, ''),
(322, 'JXC_IOCK', '相关出入库单', 0, 1, 3, 0, 300, ''),
(37, 'v_JXC_SQDetail', '申请明细', 0, 1, 2, 0, 300, '');
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(208, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(208, 'OrderType', '单据类型', '单据类型', 600, 5, 7, '', -1, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(208, 'Code', '单据编号', '单据编号', 2600, 8, 1, '', 0, 0, 3, 0, 1, '', '', 'tpRead', 0, 0, 0),
(208, 'BillDate', '日期', '日期', 1100, 7, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(208, 'OrderCaption', '单据名称', '单据名称', 1100, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(208, 'Customer', '客户', '客户', 1800, 8, 1, '', 0, 0, 6, 0, 1, '', '', 'tpRead', 0, 0, 0),
(208, 'Vender', '供应商', '供应商', 1800, 8, 1, '', 0, 0, 7, 0, 1, '', '', 'tpRead', 0, 0, 0),
(208, 'TotalPrice', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 8, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(208, 'CheckFlag', '审核', '审核', 600, 5, 7, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(208, 'EmpMan', '业务员', '业务员', 900, 8, 1, '', 0, 0, 10, 0, 1, '', '', 'tpRead', 0, 0, 0),
(208, 'BillMan', '制单员', '制单员', 900, 8, 1, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(208, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 12, 0, 0, '', '', 'tpRead', 0, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(322, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(322, 'OrderType', '单据类型', '单据类型', 600, 5, 7, '', -1, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(322, 'Code', '单据编号', '单据编号', 2600, 8, 1, '', 0, 0, 3, 0, 1, '', '', 'tpRead', 0, 0, 0),
(322, 'BillDate', '日期', '日期', 1100, 7, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(322, 'OrderCaption', '单据名称', '单据名称', 1100, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(322, 'Customer', '客户', '客户', 1800, 8, 1, '', 0, 0, 6, 0, 1, '', '', 'tpRead', 0, 0, 0),
(322, 'Vender', '供应商', '供应商', 1800, 8, 1, '', 0, 0, 7, 0, 1, '', '', 'tpRead', 0, 0, 0),
(322, 'TotalPrice', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 8, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(322, 'YSFMoney', '已结金额', '已结金额', 1100, 5, 7, '0.00', 0, 0, 9, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(322, 'WSFMoney', '未结金额', '未结金额', 1100, 5, 7, '0.00', 0, 0, 10, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(322, 'CheckFlag', '审核', '审核', 600, 5, 7, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(322, 'EmpMan', '业务员', '业务员', 900, 8, 1, '', 0, 0, 12, 0, 1, '', '', 'tpRead', 0, 0, 0),
(322, 'BillMan', '制单员', '制单员', 900, 8, 1, '', 0, 0, 13, 0, 0, '', '', 'tpRead', 0, 0, 0),
(322, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 14, 0, 0, '', '', 'tpRead', 0, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(37, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(37, 'BillCode', '申请单号', '申请单号', 1600, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(37, 'RelOrderType', '源单类型', '源单类型', 600, 5, 7, '', -1, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(37, 'RelBillCode', '源单编号', '源单编号', 1600, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(37, 'RelBillDate', '源单日期', '源单日期', 1100, 7, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(37, 'Vender', '供应商', '供应商', 1800, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(37, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0);
