-- The bill finder's lists: the bills of a kind (orders 141, stock bills 142 with the receipt and
-- payment columns of the receivables and payables lists, receipts and payments 143) and the
-- approvals of a project (4089). Columns with SQLFlag 1 are the ones a list can be filtered by.
-- The related-bills lists of the finder (204 purchase side, 319 the others) list goods lines of
-- earlier bills with the grids of the reference picker's bill lists: their goods columns follow
-- (not offered as the picker's filters, its bills having no such columns).
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList) VALUES
(141, 'JXC_Order', '订单列表', 0, 1, 3, 0, 300, ''),
(142, 'JXC_IOCK', '出入库单列表', 0, 1, 3, 0, 300, ''),
(143, 'JXC_SFB', '收付款单列表', 0, 1, 3, 0, 300, ''),
(4089, 'HT_Auth', '项目审核', 0, 1, 3, 0, 300, '');
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(141, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(141, 'OrderType', '单据类型', '单据类型', 600, 5, 7, '', -1, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(141, 'Code', '单据编号', '单据编号', 1600, 8, 1, '', 0, 0, 3, 0, 1, '', '', 'tpRead', 0, 0, 0),
(141, 'BillDate', '日期', '日期', 1100, 7, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(141, 'OrderCaption', '单据名称', '单据名称', 1100, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(141, 'CustomerCode', '客户编号', '客户编号', 1000, 8, 1, '', -1, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(141, 'Customer', '客户', '客户', 1800, 8, 1, '', 0, 0, 7, 0, 1, '', '', 'tpRead', 0, 0, 0),
(141, 'Vender', '供应商', '供应商', 1800, 8, 1, '', 0, 0, 8, 0, 1, '', '', 'tpRead', 0, 0, 0),
(141, 'TotalPrice', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 9, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(141, 'CheckFlag', '审核', '审核', 600, 5, 7, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(141, 'FlagE', '作废', '作废', 600, 5, 7, '', -1, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(141, 'BillMan', '制单员', '制单员', 900, 8, 1, '', 0, 0, 12, 0, 1, '', '', 'tpRead', 0, 0, 0),
(141, 'EmpMan', '业务员', '业务员', 900, 8, 1, '', 0, 0, 13, 0, 1, '', '', 'tpRead', 0, 0, 0),
(141, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 14, 0, 0, '', '', 'tpRead', 0, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(142, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(142, 'OrderType', '单据类型', '单据类型', 600, 5, 7, '', -1, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(142, 'Code', '单据编号', '单据编号', 1600, 8, 1, '', 0, 0, 3, 0, 1, '', '', 'tpRead', 0, 0, 0),
(142, 'BillDate', '日期', '日期', 1100, 7, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(142, 'OrderCaption', '单据名称', '单据名称', 1100, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(142, 'CustomerCode', '客户编号', '客户编号', 1000, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(142, 'Customer', '客户', '客户', 1800, 8, 1, '', 0, 0, 7, 0, 1, '', '', 'tpRead', 0, 0, 0),
(142, 'Vender', '供应商', '供应商', 1800, 8, 1, '', 0, 0, 8, 0, 1, '', '', 'tpRead', 0, 0, 0),
(142, 'TotalPrice', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 9, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(142, 'YUSFK', '预收付款', '预收付款', 1100, 5, 7, '0.00', 0, 0, 10, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(142, 'YSFMoney', '已收付金额', '已收付金额', 1100, 5, 7, '0.00', 0, 0, 11, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(142, 'YTMoney', '退货金额', '退货金额', 1100, 5, 7, '0.00', 0, 0, 12, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(142, 'WSFMoney', '未收付金额', '未收付金额', 1100, 5, 7, '0.00', 0, 0, 13, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(142, 'SFKFlag', '收付款', '收付款', 700, 11, 4, '', -1, 0, 14, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(142, 'BCSFMoney', '本次收付款金额', '本次收付款金额', 1300, 5, 7, '0.00', 0, 0, 15, 0, 0, '', 'Sum', 'tpEdit', 0, 0, 0),
(142, 'CheckFlag', '审核', '审核', 600, 5, 7, '', 0, 0, 16, 0, 0, '', '', 'tpRead', 0, 0, 0),
(142, 'FlagE', '作废', '作废', 600, 5, 7, '', -1, 0, 17, 0, 0, '', '', 'tpRead', 0, 0, 0),
(142, 'BillMan', '制单员', '制单员', 900, 8, 1, '', 0, 0, 18, 0, 1, '', '', 'tpRead', 0, 0, 0),
(142, 'EmpMan', '业务员', '业务员', 900, 8, 1, '', 0, 0, 19, 0, 1, '', '', 'tpRead', 0, 0, 0),
(142, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 20, 0, 0, '', '', 'tpRead', 0, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(143, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(143, 'OrderType', '单据类型', '单据类型', 600, 5, 7, '', -1, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(143, 'Code', '单据编号', '单据编号', 1600, 8, 1, '', 0, 0, 3, 0, 1, '', '', 'tpRead', 0, 0, 0),
(143, 'BillDate', '日期', '日期', 1100, 7, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(143, 'OrderCaption', '单据名称', '单据名称', 1100, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(143, 'CustomerCode', '客户编号', '客户编号', 1000, 8, 1, '', -1, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(143, 'Customer', '客户', '客户', 1800, 8, 1, '', 0, 0, 7, 0, 1, '', '', 'tpRead', 0, 0, 0),
(143, 'Vender', '供应商', '供应商', 1800, 8, 1, '', 0, 0, 8, 0, 1, '', '', 'tpRead', 0, 0, 0),
(143, 'TotalPrice', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 9, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(143, 'CheckFlag', '审核', '审核', 600, 5, 7, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(143, 'FlagE', '作废', '作废', 600, 5, 7, '', -1, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(143, 'BillMan', '制单员', '制单员', 900, 8, 1, '', 0, 0, 12, 0, 1, '', '', 'tpRead', 0, 0, 0),
(143, 'EmpMan', '业务员', '业务员', 900, 8, 1, '', 0, 0, 13, 0, 1, '', '', 'tpRead', 0, 0, 0),
(143, 'Remark', '备注', '备注', 1800, 8, 1, '', 0, 0, 14, 0, 0, '', '', 'tpRead', 0, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(4089, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(4089, 'OrderType', '单据类型', '单据类型', 600, 5, 7, '', -1, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(4089, 'OrderID', 'OrderID', 'OrderID', 600, 5, 7, '', -1, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(4089, 'ObjID', 'ObjID', 'ObjID', 600, 5, 7, '', -1, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(4089, 'TableName', '数据表', '数据表', 900, 8, 1, '', -1, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(4089, 'OrderCaption', '单据名称', '单据名称', 1300, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(4089, 'NeedAuth', '需要审核', '需要审核', 800, 5, 7, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(4089, 'AuthRequire', '审核要求', '审核要求', 1800, 8, 1, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(4089, 'BillCode', '单据编号', '单据编号', 1500, 8, 1, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(4089, 'FlowState', '流程状态', '流程状态', 900, 8, 1, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(4089, 'AuthMan', '审核人', '审核人', 900, 8, 1, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(4089, 'AuthDate', '审核日期', '审核日期', 1100, 7, 4, '', 0, 0, 12, 0, 0, '', '', 'tpRead', 0, 0, 0),
(4089, 'AuthResult', '审核结果', '审核结果', 900, 8, 1, '', 0, 0, 13, 0, 0, '', '', 'tpRead', 0, 0, 0),
(4089, 'AuthMemo', '审核意见', '审核意见', 1800, 8, 1, '', 0, 0, 14, 0, 0, '', '', 'tpRead', 0, 0, 0),
(4089, 'BillMan', '制单员', '制单员', 900, 8, 1, '', 0, 0, 15, 0, 0, '', '', 'tpRead', 0, 0, 0),
(4089, 'BillDate', '日期', '日期', 1100, 7, 4, '', 0, 0, 16, 0, 0, '', '', 'tpRead', 0, 0, 0),
(4089, 'FileName', '附件', '附件', 1200, 8, 1, '', 0, 0, 17, 0, 0, '', '', 'tpRead', 0, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(204, 'CLCode', '商品编码', '商品编码', 1200, 8, 1, '', 0, 0, 21, 0, 0, '', '', 'tpRead', 0, 0, 0),
(204, 'CLName', '商品名称', '商品名称', 1800, 8, 1, '', 0, 0, 22, 0, 0, '', '', 'tpRead', 0, 0, 0),
(204, 'XHType', '规格型号', '规格型号', 1100, 8, 1, '', 0, 0, 23, 0, 0, '', '', 'tpRead', 0, 0, 0),
(204, 'Unit', '单位', '单位', 600, 8, 1, '', 0, 0, 24, 0, 0, '', '', 'tpRead', 0, 0, 0),
(204, 'Amount', '数量', '数量', 900, 5, 7, '', 0, 0, 25, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(204, 'Price', '单价', '单价', 900, 5, 7, '0.00', 0, 0, 26, 0, 0, '', '', 'tpRead', 0, 0, 0),
(204, 'SumP', '商品金额', '商品金额', 1100, 5, 7, '0.00', 0, 0, 27, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(204, 'CKName', '仓库', '仓库', 1000, 8, 1, '', 0, 0, 28, 0, 0, '', '', 'tpRead', 0, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(319, 'CLCode', '商品编码', '商品编码', 1200, 8, 1, '', 0, 0, 21, 0, 0, '', '', 'tpRead', 0, 0, 0),
(319, 'CLName', '商品名称', '商品名称', 1800, 8, 1, '', 0, 0, 22, 0, 0, '', '', 'tpRead', 0, 0, 0),
(319, 'XHType', '规格型号', '规格型号', 1100, 8, 1, '', 0, 0, 23, 0, 0, '', '', 'tpRead', 0, 0, 0),
(319, 'Unit', '单位', '单位', 600, 8, 1, '', 0, 0, 24, 0, 0, '', '', 'tpRead', 0, 0, 0),
(319, 'Amount', '数量', '数量', 900, 5, 7, '', 0, 0, 25, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(319, 'Price', '单价', '单价', 900, 5, 7, '0.00', 0, 0, 26, 0, 0, '', '', 'tpRead', 0, 0, 0),
(319, 'SumP', '商品金额', '商品金额', 1100, 5, 7, '0.00', 0, 0, 27, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(319, 'CKName', '仓库', '仓库', 1000, 8, 1, '', 0, 0, 28, 0, 0, '', '', 'tpRead', 0, 0, 0);
