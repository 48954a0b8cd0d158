-- The bill window's grids: the goods lines of orders (120) and of stock bills (121), the fee
-- lines of receipts and payments (122), the scanned codes under the goods lines (90) and the
-- review opinions under a purchase request (92); and the bill pages' lists of a partner's bills,
-- customers' (131) and vendors' (132). Amount columns carry their sum into the sum grid.
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList) VALUES
(120, 'JXC_OrderCJB', '订单明细', 0, 1, 3, 0, 300, ''),
(121, 'JXC_IOCKCJB', '出入库明细', 0, 1, 3, 0, 300, ''),
(122, 'JXC_SFDetail', '收付款明细', 0, 1, 2, 0, 300, ''),
(90, 'JXC_IOCKCJBAnti', '扫描条码', 0, 1, 0, 0, 300, ''),
(92, 'OA_AUTHSTEP', '评审意见', 0, 1, 0, 0, 300, ''),
(131, 'JXC_IOCK', '客户单据', 0, 1, 3, 0, 300, ''),
(132, 'JXC_IOCK', '供应商单据', 0, 1, 3, 0, 300, '');
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(120, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(120, 'CLCode', '商品编码', '商品编码', 1200, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(120, 'CLName', '商品名称', '商品名称', 1800, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(120, 'XHType', '规格型号', '规格型号', 1100, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(120, 'Unit', '单位', '单位', 600, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(120, 'Amount', '数量', '数量', 900, 5, 7, '', 0, 0, 6, 0, 0, '', 'Sum', 'tpEdit', 0, 0, 0),
(120, 'OriginPrice', '原价', '原价', 900, 5, 7, '', 0, 0, 7, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(120, 'Agio', '折扣', '折扣', 700, 5, 7, '', 0, 0, 8, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(120, 'Price', '单价', '单价', 900, 5, 7, '', 0, 0, 9, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(120, 'SumP', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 10, 0, 0, '', 'Sum', 'tpEdit', 0, 0, 0),
(120, 'Remark', '备注', '备注', 1600, 8, 1, '', 0, 0, 11, 0, 0, '', '', 'tpEdit', 0, 0, 0);
-- How much of each order line the later bills took (the rest is still open).
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(120, 'AmountExec', '已执行数量', '已执行数量', 1000, 5, 7, '', 0, 0, 12, 0, 0, '', '', 'tpRead', 0, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(121, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(121, 'CLCode', '商品编码', '商品编码', 1200, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(121, 'CLName', '商品名称', '商品名称', 1800, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(121, 'XHType', '规格型号', '规格型号', 1100, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(121, 'Unit', '单位', '单位', 600, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(121, 'Amount', '数量', '数量', 900, 5, 7, '', 0, 0, 6, 0, 0, '', 'Sum', 'tpEdit', 0, 0, 0),
(121, 'OriginPrice', '原价', '原价', 900, 5, 7, '', 0, 0, 7, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(121, 'Agio', '折扣', '折扣', 700, 5, 7, '', 0, 0, 8, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(121, 'Price', '单价', '单价', 900, 5, 7, '', 0, 0, 9, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(121, 'SumP', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 10, 0, 0, '', 'Sum', 'tpEdit', 0, 0, 0),
(121, 'PiHao', '批号', '批号', 1000, 8, 1, '', 0, 0, 11, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(121, 'RelBillCode', '源单编号', '源单编号', 1400, 8, 1, '', 0, 0, 12, 0, 0, '', '', 'tpRead', 0, 0, 0),
(121, 'Remark', '备注', '备注', 1600, 8, 1, '', 0, 0, 13, 0, 0, '', '', 'tpEdit', 0, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(122, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(122, 'RelBillCode', '源单编号', '源单编号', 1500, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(122, 'RelBillDate', '源单日期', '源单日期', 1100, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(122, 'RelTotalPrice', '源单金额', '源单金额', 1100, 5, 7, '0.00', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(122, 'YSFMoney', '已结金额', '已结金额', 1100, 5, 7, '0.00', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(122, 'WSFMoney', '未结金额', '未结金额', 1100, 5, 7, '0.00', 0, 0, 6, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(122, 'BCSFMoney', '本次结算', '本次结算', 1100, 5, 7, '0.00', 0, 0, 7, 0, 0, '', 'Sum', 'tpEdit', 0, 0, 0),
(122, 'FeeName', '费用名称', '费用名称', 1200, 8, 1, '', 0, 0, 8, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(122, 'Remark', '备注', '备注', 1600, 8, 1, '', 0, 0, 9, 0, 0, '', '', 'tpEdit', 0, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(90, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(90, 'BillCode', '单据编号', '单据编号', 1500, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(90, 'CLCode', '商品编码', '商品编码', 1200, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(90, 'BarCode', '条码', '条码', 1400, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(90, 'AntiCode', '防伪码', '防伪码', 1800, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(90, 'Amount', '数量', '数量', 900, 5, 7, '', 0, 0, 6, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(92, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(92, 'BillCode', '单据编号', '单据编号', 1500, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(92, 'AuthMan', '评审人', '评审人', 1000, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(92, 'AuthTime', '评审时间', '评审时间', 1600, 7, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(92, 'AuthCont', '评审意见', '评审意见', 3000, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(92, 'AuthResult', '评审结果', '评审结果', 1000, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(131, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(131, 'OrderType', '单据类型', '单据类型', 600, 5, 7, '', -1, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(131, 'Code', '单据编号', '单据编号', 2600, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(131, 'BillDate', '日期', '日期', 1100, 7, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(131, 'OrderCaption', '单据名称', '单据名称', 1100, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(131, 'Customer', '客户', '客户', 1800, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(131, 'TotalPrice', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 7, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(131, 'YSFMoney', '已结金额', '已结金额', 1100, 5, 7, '0.00', 0, 0, 8, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(131, 'WSFMoney', '未结金额', '未结金额', 1100, 5, 7, '0.00', 0, 0, 9, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(131, 'CheckFlag', '审核', '审核', 600, 5, 7, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(131, 'FlagE', '执行', '执行', 600, 5, 7, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(131, 'EmpMan', '业务员', '业务员', 900, 8, 1, '', 0, 0, 12, 0, 0, '', '', 'tpRead', 0, 0, 0),
(131, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 13, 0, 0, '', '', 'tpRead', 0, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(132, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(132, 'OrderType', '单据类型', '单据类型', 600, 5, 7, '', -1, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(132, 'Code', '单据编号', '单据编号', 2600, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(132, 'BillDate', '日期', '日期', 1100, 7, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(132, 'OrderCaption', '单据名称', '单据名称', 1100, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(132, 'Vender', '供应商', '供应商', 1800, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(132, 'TotalPrice', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 7, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(132, 'YSFMoney', '已结金额', '已结金额', 1100, 5, 7, '0.00', 0, 0, 8, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(132, 'WSFMoney', '未结金额', '未结金额', 1100, 5, 7, '0.00', 0, 0, 9, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(132, 'CheckFlag', '审核', '审核', 600, 5, 7, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(132, 'FlagE', '执行', '执行', 600, 5, 7, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(132, 'EmpMan', '业务员', '业务员', 900, 8, 1, '', 0, 0, 12, 0, 0, '', '', 'tpRead', 0, 0, 0),
(132, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 13, 0, 0, '', '', 'tpRead', 0, 0, 0);
-- The bar code a goods line was scanned or imported by: kept with the line, shown on request.
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(120, 'BarCode', '条码', '条码', 1400, 8, 1, '', -1, 0, 20, 0, 0, '', '', 'tpRead', 0, 0, 0),
(121, 'BarCode', '条码', '条码', 1400, 8, 1, '', -1, 0, 20, 0, 0, '', '', 'tpRead', 0, 0, 0);
