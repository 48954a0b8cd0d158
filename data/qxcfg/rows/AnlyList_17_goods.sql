-- The goods, stock and money analyses of the statistics window (进销存分析): entries of kind 1
-- whose grid type picks the analysis; a grid column's key is the name of the result column it
-- shows. Pickers (0) give the period, the year box (5) the year, the year and month list (1) the
-- month compared with the one before. The stock entries take the warehouse, the goods code and
-- the goods name as conditions (SQLFlag).
INSERT INTO AnlyList (ID, ParentID, OrderNo, SoftID, Code, Name, GridType, BuildType, SqlConType, IsTip, TipDays, ShowXJ, ShowZJ, RsCount, tblType, ShowPhoto, IsHide, ChartType, DateCode, RptFileName, GroupCode, TblName, SqlQuery) VALUES
(7400, 0, 45, 17, '7400', '进销存分析', 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', 'Anly_CKCJB', ''),
(73, 7400, 1, 17, '73', '商品库存余额表', 73, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_CKCJB', ''),
(74, 7400, 2, 17, '74', '分仓库存余额表', 74, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_CKCJB', ''),
(76, 7400, 3, 17, '76', '库存余额表(单位合并)', 76, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_CKCJB', ''),
(420, 7400, 4, 17, '420', '库存余额表(商品分类)', 420, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_CKCJB', ''),
(423, 7400, 5, 17, '423', '分类库存汇总表', 423, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_CKCJB', ''),
(65, 7400, 6, 17, '65', '商品购销分析', 65, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_CKCJB', ''),
(405, 7400, 7, 17, '405', '分仓库存明细账', 405, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_CKCJB', ''),
(413, 7400, 8, 17, '413', '商品库存明细账', 413, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_CKCJB', ''),
(71, 7400, 9, 17, '71', '商品库存结构分析', 71, 1, 5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_CKCJB', ''),
(72, 7400, 10, 17, '72', '商品库存月报表', 72, 1, 5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_CKCJB', ''),
(505, 7400, 11, 17, '505', '银行存款余额表', 505, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_CKCJB', ''),
(51, 7400, 12, 17, '51', '采购价格分析', 51, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_CKCJB', ''),
(61, 7400, 13, 17, '61', '销售价格分析', 61, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_CKCJB', ''),
(83, 7400, 14, 17, '83', '应收款余额表', 83, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_CKCJB', ''),
(84, 7400, 15, 17, '84', '应付款余额表', 84, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_CKCJB', ''),
(52, 7400, 16, 17, '52', '采购月报表', 52, 1, 5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_CKCJB', ''),
(62, 7400, 17, 17, '62', '销售月报表', 62, 1, 5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_CKCJB', ''),
(53, 7400, 18, 17, '53', '采购环比分析', 53, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_CKCJB', ''),
(63, 7400, 19, 17, '63', '销售环比分析', 63, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_CKCJB', ''),
(64, 7400, 20, 17, '64', '销售成本毛利月报', 64, 1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_CKCJB', '');

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (73, 'Anly_CKCJB', '商品库存余额表', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(73, 'CLCode', '商品编号', '商品编号', 1400, 8, 1, '', 0, 0, 1, 0, 1, '', '', 'tpRead', 0, 0, 0),
(73, 'CLName', '商品名称', '商品名称', 1400, 8, 1, '', 0, 0, 2, 0, 1, '', '', 'tpRead', 0, 0, 0),
(73, 'Unit', '单位', '单位', 1400, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(73, 'XHType', '规格型号', '规格型号', 1400, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(73, 'Color', '颜色', '颜色', 1400, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(73, 'SizeEx', '尺码', '尺码', 1400, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(73, 'PiHao', '批号', '批号', 1400, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(73, 'QCAmount', '期初数量', '期初数量', 1000, 5, 4, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(73, 'QCSumPrice', '期初金额', '期初金额', 1000, 5, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(73, 'BQAmountIn', '本期入库数量', '本期入库数量', 1000, 5, 4, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(73, 'BQSumPriceIn', '本期入库金额', '本期入库金额', 1000, 5, 4, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(73, 'BQAmountOut', '本期出库数量', '本期出库数量', 1000, 5, 4, '', 0, 0, 12, 0, 0, '', '', 'tpRead', 0, 0, 0),
(73, 'BQSumPriceOut', '本期出库金额', '本期出库金额', 1000, 5, 4, '', 0, 0, 13, 0, 0, '', '', 'tpRead', 0, 0, 0),
(73, 'QMAmount', '期末数量', '期末数量', 1000, 5, 4, '', 0, 0, 14, 0, 0, '', '', 'tpRead', 0, 0, 0),
(73, 'QMSumPrice', '期末金额', '期末金额', 1000, 5, 4, '', 0, 0, 15, 0, 0, '', '', 'tpRead', 0, 0, 0),
(73, 'CKName', '仓库', '仓库', 1400, 8, 1, '', 1, 0, 16, 0, 1, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (74, 'Anly_CKCJB', '分仓库存余额表', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(74, 'CKName', '仓库', '仓库', 1400, 8, 1, '', 0, 0, 1, 0, 1, '', '', 'tpRead', 0, 0, 0),
(74, 'CLCode', '商品编号', '商品编号', 1400, 8, 1, '', 0, 0, 2, 0, 1, '', '', 'tpRead', 0, 0, 0),
(74, 'CLName', '商品名称', '商品名称', 1400, 8, 1, '', 0, 0, 3, 0, 1, '', '', 'tpRead', 0, 0, 0),
(74, 'Unit', '单位', '单位', 1400, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(74, 'XHType', '规格型号', '规格型号', 1400, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(74, 'Color', '颜色', '颜色', 1400, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(74, 'SizeEx', '尺码', '尺码', 1400, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(74, 'PiHao', '批号', '批号', 1400, 8, 1, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(74, 'QCAmount', '期初数量', '期初数量', 1000, 5, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(74, 'QCSumPrice', '期初金额', '期初金额', 1000, 5, 4, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(74, 'BQAmountIn', '本期入库数量', '本期入库数量', 1000, 5, 4, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(74, 'BQSumPriceIn', '本期入库金额', '本期入库金额', 1000, 5, 4, '', 0, 0, 12, 0, 0, '', '', 'tpRead', 0, 0, 0),
(74, 'BQAmountOut', '本期出库数量', '本期出库数量', 1000, 5, 4, '', 0, 0, 13, 0, 0, '', '', 'tpRead', 0, 0, 0),
(74, 'BQSumPriceOut', '本期出库金额', '本期出库金额', 1000, 5, 4, '', 0, 0, 14, 0, 0, '', '', 'tpRead', 0, 0, 0),
(74, 'QMAmount', '期末数量', '期末数量', 1000, 5, 4, '', 0, 0, 15, 0, 0, '', '', 'tpRead', 0, 0, 0),
(74, 'QMSumPrice', '期末金额', '期末金额', 1000, 5, 4, '', 0, 0, 16, 0, 0, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (76, 'Anly_CKCJB', '库存余额表(单位合并)', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(76, 'CLCode', '商品编号', '商品编号', 1400, 8, 1, '', 0, 0, 1, 0, 1, '', '', 'tpRead', 0, 0, 0),
(76, 'CLName', '商品名称', '商品名称', 1400, 8, 1, '', 0, 0, 2, 0, 1, '', '', 'tpRead', 0, 0, 0),
(76, 'Unit', '单位', '单位', 1400, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(76, 'XHType', '规格型号', '规格型号', 1400, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(76, 'Color', '颜色', '颜色', 1400, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(76, 'SizeEx', '尺码', '尺码', 1400, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(76, 'PiHao', '批号', '批号', 1400, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(76, 'SumQCAmount', '期初数量', '期初数量', 1000, 5, 4, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(76, 'SumQCSumPrice', '期初金额', '期初金额', 1000, 5, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(76, 'SumBQAmountIn', '本期入库数量', '本期入库数量', 1000, 5, 4, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(76, 'SumBQSumPriceIn', '本期入库金额', '本期入库金额', 1000, 5, 4, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(76, 'SumBQAmountOut', '本期出库数量', '本期出库数量', 1000, 5, 4, '', 0, 0, 12, 0, 0, '', '', 'tpRead', 0, 0, 0),
(76, 'SumBQSumPriceOut', '本期出库金额', '本期出库金额', 1000, 5, 4, '', 0, 0, 13, 0, 0, '', '', 'tpRead', 0, 0, 0),
(76, 'SumQMAmount', '期末数量', '期末数量', 1000, 5, 4, '', 0, 0, 14, 0, 0, '', '', 'tpRead', 0, 0, 0),
(76, 'SumQMSumPrice', '期末金额', '期末金额', 1000, 5, 4, '', 0, 0, 15, 0, 0, '', '', 'tpRead', 0, 0, 0),
(76, 'CKName', '仓库', '仓库', 1400, 8, 1, '', 1, 0, 16, 0, 1, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (420, 'Anly_CKCJB', '库存余额表(商品分类)', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(420, 'GroupName', '商品分类', '商品分类', 1400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(420, 'CLCode', '商品编号', '商品编号', 1400, 8, 1, '', 0, 0, 2, 0, 1, '', '', 'tpRead', 0, 0, 0),
(420, 'CLName', '商品名称', '商品名称', 1400, 8, 1, '', 0, 0, 3, 0, 1, '', '', 'tpRead', 0, 0, 0),
(420, 'Unit', '单位', '单位', 1400, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(420, 'XHType', '规格型号', '规格型号', 1400, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(420, 'CostPrice', '成本价', '成本价', 1000, 5, 4, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(420, 'SalePrice', '销售价', '销售价', 1000, 5, 4, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(420, 'QCAmount', '期初数量', '期初数量', 1000, 5, 4, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(420, 'QCSumPrice', '期初金额', '期初金额', 1000, 5, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(420, 'BQAmountIn', '本期入库数量', '本期入库数量', 1000, 5, 4, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(420, 'BQSumPriceIn', '本期入库金额', '本期入库金额', 1000, 5, 4, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(420, 'BQAmountOut', '本期出库数量', '本期出库数量', 1000, 5, 4, '', 0, 0, 12, 0, 0, '', '', 'tpRead', 0, 0, 0),
(420, 'BQSumPriceOut', '本期出库金额', '本期出库金额', 1000, 5, 4, '', 0, 0, 13, 0, 0, '', '', 'tpRead', 0, 0, 0),
(420, 'QMAmount', '期末数量', '期末数量', 1000, 5, 4, '', 0, 0, 14, 0, 0, '', '', 'tpRead', 0, 0, 0),
(420, 'QMSumPrice', '期末金额', '期末金额', 1000, 5, 4, '', 0, 0, 15, 0, 0, '', '', 'tpRead', 0, 0, 0),
(420, 'CKName', '仓库', '仓库', 1400, 8, 1, '', 1, 0, 16, 0, 1, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (423, 'Anly_CKCJB', '分类库存汇总表', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(423, 'GroupName', '商品分类', '商品分类', 1400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(423, 'SumQCAmount', '期初数量', '期初数量', 1000, 5, 4, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(423, 'SumQCSumPrice', '期初金额', '期初金额', 1000, 5, 4, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(423, 'SumBQAmountIn', '本期入库数量', '本期入库数量', 1000, 5, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(423, 'SumBQSumPriceIn', '本期入库金额', '本期入库金额', 1000, 5, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(423, 'SumBQAmountOut', '本期出库数量', '本期出库数量', 1000, 5, 4, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(423, 'SumBQSumPriceOut', '本期出库金额', '本期出库金额', 1000, 5, 4, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(423, 'SumQMAmount', '期末数量', '期末数量', 1000, 5, 4, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(423, 'SumQMSumPrice', '期末金额', '期末金额', 1000, 5, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(423, 'CKName', '仓库', '仓库', 1400, 8, 1, '', 1, 0, 10, 0, 1, '', '', 'tpRead', 0, 0, 0),
(423, 'CLCode', '商品编号', '商品编号', 1400, 8, 1, '', 1, 0, 11, 0, 1, '', '', 'tpRead', 0, 0, 0),
(423, 'CLName', '商品名称', '商品名称', 1400, 8, 1, '', 1, 0, 12, 0, 1, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (65, 'Anly_CKCJB', '商品购销分析', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(65, 'CLCode', '商品编号', '商品编号', 1400, 8, 1, '', 0, 0, 1, 0, 1, '', '', 'tpRead', 0, 0, 0),
(65, 'CLName', '商品名称', '商品名称', 1400, 8, 1, '', 0, 0, 2, 0, 1, '', '', 'tpRead', 0, 0, 0),
(65, 'Unit', '单位', '单位', 1400, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(65, 'XHType', '规格型号', '规格型号', 1400, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(65, 'Color', '颜色', '颜色', 1400, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(65, 'SizeEx', '尺码', '尺码', 1400, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(65, 'PiHao', '批号', '批号', 1400, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(65, 'QCAmount', '购进数量', '购进数量', 1000, 5, 4, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(65, 'QCSumPrice', '购进金额', '购进金额', 1000, 5, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(65, 'QMAmount', '销售数量', '销售数量', 1000, 5, 4, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(65, 'QMSumPrice', '销售金额', '销售金额', 1000, 5, 4, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(65, 'BQAmount', '差额数量', '差额数量', 1000, 5, 4, '', 0, 0, 12, 0, 0, '', '', 'tpRead', 0, 0, 0),
(65, 'BQSumPrice', '差额金额', '差额金额', 1000, 5, 4, '', 0, 0, 13, 0, 0, '', '', 'tpRead', 0, 0, 0),
(65, 'BQCusVal1', '销购比', '销购比', 1000, 5, 4, '', 0, 0, 14, 0, 0, '', '', 'tpRead', 0, 0, 0),
(65, 'BQCusVal2', '差额率', '差额率', 1000, 5, 4, '', 0, 0, 15, 0, 0, '', '', 'tpRead', 0, 0, 0),
(65, 'CKName', '仓库', '仓库', 1400, 8, 1, '', 1, 0, 16, 0, 1, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (405, 'Anly_CKCJB', '分仓库存明细账', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(405, 'OrderCaption', '摘要', '摘要', 1400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(405, 'BillDate', '日期', '日期', 1400, 7, 4, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(405, 'BillCode', '单据编号', '单据编号', 1400, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(405, 'CKName', '仓库', '仓库', 1400, 8, 1, '', 0, 0, 4, 0, 1, '', '', 'tpRead', 0, 0, 0),
(405, 'CLCode', '商品编号', '商品编号', 1400, 8, 1, '', 0, 0, 5, 0, 1, '', '', 'tpRead', 0, 0, 0),
(405, 'CLName', '商品名称', '商品名称', 1400, 8, 1, '', 0, 0, 6, 0, 1, '', '', 'tpRead', 0, 0, 0),
(405, 'Unit', '单位', '单位', 1400, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(405, 'XHType', '规格型号', '规格型号', 1400, 8, 1, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(405, 'CorpName', '往来单位', '往来单位', 1400, 8, 1, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(405, 'Amount', '数量', '数量', 1000, 5, 4, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(405, 'Sump', '成本金额', '成本金额', 1000, 5, 4, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(405, 'SumPrice', '金额', '金额', 1000, 5, 4, '', 0, 0, 12, 0, 0, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (413, 'Anly_CKCJB', '商品库存明细账', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(413, 'OrderCaption', '摘要', '摘要', 1400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(413, 'BillDate', '日期', '日期', 1400, 7, 4, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(413, 'BillCode', '单据编号', '单据编号', 1400, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(413, 'CLCode', '商品编号', '商品编号', 1400, 8, 1, '', 0, 0, 4, 0, 1, '', '', 'tpRead', 0, 0, 0),
(413, 'CLName', '商品名称', '商品名称', 1400, 8, 1, '', 0, 0, 5, 0, 1, '', '', 'tpRead', 0, 0, 0),
(413, 'Unit', '单位', '单位', 1400, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(413, 'XHType', '规格型号', '规格型号', 1400, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(413, 'CorpName', '往来单位', '往来单位', 1400, 8, 1, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(413, 'Amount', '数量', '数量', 1000, 5, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(413, 'Sump', '成本金额', '成本金额', 1000, 5, 4, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(413, 'SumPrice', '金额', '金额', 1000, 5, 4, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(413, 'CKName', '仓库', '仓库', 1400, 8, 1, '', 1, 0, 12, 0, 1, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (71, 'Anly_CKCJB', '商品库存结构分析', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(71, 'CLCode', '商品编号', '商品编号', 1400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(71, 'CLName', '商品名称', '商品名称', 1400, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(71, 'Unit', '单位', '单位', 1400, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(71, 'XHType', '规格型号', '规格型号', 1400, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(71, 'Color', '颜色', '颜色', 1400, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(71, 'SizeEx', '尺码', '尺码', 1400, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(71, 'PiHao', '批号', '批号', 1400, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(71, 'SumAmount', '数量', '数量', 1000, 5, 4, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(71, 'PerAmount', '数量占比%', '数量占比%', 1000, 5, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(71, 'SumCessP', '税额', '税额', 1000, 5, 4, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(71, 'SumPrice', '金额', '金额', 1000, 5, 4, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(71, 'PerPrice', '金额占比%', '金额占比%', 1000, 5, 4, '', 0, 0, 12, 0, 0, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (72, 'Anly_CKCJB', '商品库存月报表', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(72, 'CLCode', '商品编号', '商品编号', 1400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'CLName', '商品名称', '商品名称', 1400, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'XHType', '规格型号', '规格型号', 1400, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Unit', '单位', '单位', 1400, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'ProductArea', '产地', '产地', 1400, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Amount1', '1月数量', '1月数量', 1000, 5, 4, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Sum1', '1月金额', '1月金额', 1000, 5, 4, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Amount2', '2月数量', '2月数量', 1000, 5, 4, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Sum2', '2月金额', '2月金额', 1000, 5, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Amount3', '3月数量', '3月数量', 1000, 5, 4, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Sum3', '3月金额', '3月金额', 1000, 5, 4, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Amount4', '4月数量', '4月数量', 1000, 5, 4, '', 0, 0, 12, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Sum4', '4月金额', '4月金额', 1000, 5, 4, '', 0, 0, 13, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Amount5', '5月数量', '5月数量', 1000, 5, 4, '', 0, 0, 14, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Sum5', '5月金额', '5月金额', 1000, 5, 4, '', 0, 0, 15, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Amount6', '6月数量', '6月数量', 1000, 5, 4, '', 0, 0, 16, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Sum6', '6月金额', '6月金额', 1000, 5, 4, '', 0, 0, 17, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Amount7', '7月数量', '7月数量', 1000, 5, 4, '', 0, 0, 18, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Sum7', '7月金额', '7月金额', 1000, 5, 4, '', 0, 0, 19, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Amount8', '8月数量', '8月数量', 1000, 5, 4, '', 0, 0, 20, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Sum8', '8月金额', '8月金额', 1000, 5, 4, '', 0, 0, 21, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Amount9', '9月数量', '9月数量', 1000, 5, 4, '', 0, 0, 22, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Sum9', '9月金额', '9月金额', 1000, 5, 4, '', 0, 0, 23, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Amount10', '10月数量', '10月数量', 1000, 5, 4, '', 0, 0, 24, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Sum10', '10月金额', '10月金额', 1000, 5, 4, '', 0, 0, 25, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Amount11', '11月数量', '11月数量', 1000, 5, 4, '', 0, 0, 26, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Sum11', '11月金额', '11月金额', 1000, 5, 4, '', 0, 0, 27, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Amount12', '12月数量', '12月数量', 1000, 5, 4, '', 0, 0, 28, 0, 0, '', '', 'tpRead', 0, 0, 0),
(72, 'Sum12', '12月金额', '12月金额', 1000, 5, 4, '', 0, 0, 29, 0, 0, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (505, 'Anly_CKCJB', '银行存款余额表', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(505, 'AccountName', '账户名称', '账户名称', 1400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(505, 'BankAccount', '银行账号', '银行账号', 1400, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(505, 'QCMoney', '期初余额', '期初余额', 1000, 5, 4, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(505, 'BQMoneyIn', '本期收入', '本期收入', 1000, 5, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(505, 'BQMoneyOut', '本期支出', '本期支出', 1000, 5, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(505, 'QMMoney', '期末余额', '期末余额', 1000, 5, 4, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (51, 'Anly_CKCJB', '采购价格分析', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(51, 'CLCode', '商品编号', '商品编号', 1400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(51, 'CLName', '商品名称', '商品名称', 1400, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(51, 'Unit', '单位', '单位', 1400, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(51, 'XHType', '规格型号', '规格型号', 1400, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(51, 'Color', '颜色', '颜色', 1400, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(51, 'SizeEx', '尺码', '尺码', 1400, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(51, 'PiHao', '批号', '批号', 1400, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(51, 'maxprice', '最高价', '最高价', 1000, 5, 4, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(51, 'minprice', '最低价', '最低价', 1000, 5, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(51, 'avgprice', '平均价', '平均价', 1000, 5, 4, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(51, 'MaxVender', '最高价供应商', '最高价供应商', 1400, 8, 1, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(51, 'MinVender', '最低价供应商', '最低价供应商', 1400, 8, 1, '', 0, 0, 12, 0, 0, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (61, 'Anly_CKCJB', '销售价格分析', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(61, 'CLCode', '商品编号', '商品编号', 1400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(61, 'CLName', '商品名称', '商品名称', 1400, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(61, 'Unit', '单位', '单位', 1400, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(61, 'XHType', '规格型号', '规格型号', 1400, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(61, 'Color', '颜色', '颜色', 1400, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(61, 'SizeEx', '尺码', '尺码', 1400, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(61, 'PiHao', '批号', '批号', 1400, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(61, 'maxprice', '最高价', '最高价', 1000, 5, 4, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(61, 'minprice', '最低价', '最低价', 1000, 5, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(61, 'avgprice', '平均价', '平均价', 1000, 5, 4, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(61, 'MaxCustomer', '最高价客户', '最高价客户', 1400, 8, 1, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(61, 'MinCustomer', '最低价客户', '最低价客户', 1400, 8, 1, '', 0, 0, 12, 0, 0, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (83, 'Anly_CKCJB', '应收款余额表', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(83, 'Customer', '客户', '客户', 1400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(83, 'QCMoney', '期初应收', '期初应收', 1000, 5, 4, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(83, 'BQMoney', '本期应收', '本期应收', 1000, 5, 4, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(83, 'BQSFMoney', '本期已收', '本期已收', 1000, 5, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(83, 'QMMoney', '期末应收', '期末应收', 1000, 5, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (84, 'Anly_CKCJB', '应付款余额表', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(84, 'Vender', '供应商', '供应商', 1400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(84, 'QCMoney', '期初应付', '期初应付', 1000, 5, 4, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(84, 'BQMoney', '本期应付', '本期应付', 1000, 5, 4, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(84, 'BQSFMoney', '本期已付', '本期已付', 1000, 5, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(84, 'QMMoney', '期末应付', '期末应付', 1000, 5, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (52, 'Anly_CKCJB', '采购月报表', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(52, 'CLCode', '商品编号', '商品编号', 1400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'CLName', '商品名称', '商品名称', 1400, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'XHType', '规格型号', '规格型号', 1400, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Unit', '单位', '单位', 1400, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'CodeEx', '商品条码', '商品条码', 1400, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Color', '颜色', '颜色', 1400, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'SizeEx', '尺码', '尺码', 1400, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Amount1', '1月数量', '1月数量', 1000, 5, 4, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Sum1', '1月金额', '1月金额', 1000, 5, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Amount2', '2月数量', '2月数量', 1000, 5, 4, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Sum2', '2月金额', '2月金额', 1000, 5, 4, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Amount3', '3月数量', '3月数量', 1000, 5, 4, '', 0, 0, 12, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Sum3', '3月金额', '3月金额', 1000, 5, 4, '', 0, 0, 13, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Amount4', '4月数量', '4月数量', 1000, 5, 4, '', 0, 0, 14, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Sum4', '4月金额', '4月金额', 1000, 5, 4, '', 0, 0, 15, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Amount5', '5月数量', '5月数量', 1000, 5, 4, '', 0, 0, 16, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Sum5', '5月金额', '5月金额', 1000, 5, 4, '', 0, 0, 17, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Amount6', '6月数量', '6月数量', 1000, 5, 4, '', 0, 0, 18, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Sum6', '6月金额', '6月金额', 1000, 5, 4, '', 0, 0, 19, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Amount7', '7月数量', '7月数量', 1000, 5, 4, '', 0, 0, 20, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Sum7', '7月金额', '7月金额', 1000, 5, 4, '', 0, 0, 21, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Amount8', '8月数量', '8月数量', 1000, 5, 4, '', 0, 0, 22, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Sum8', '8月金额', '8月金额', 1000, 5, 4, '', 0, 0, 23, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Amount9', '9月数量', '9月数量', 1000, 5, 4, '', 0, 0, 24, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Sum9', '9月金额', '9月金额', 1000, 5, 4, '', 0, 0, 25, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Amount10', '10月数量', '10月数量', 1000, 5, 4, '', 0, 0, 26, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Sum10', '10月金额', '10月金额', 1000, 5, 4, '', 0, 0, 27, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Amount11', '11月数量', '11月数量', 1000, 5, 4, '', 0, 0, 28, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Sum11', '11月金额', '11月金额', 1000, 5, 4, '', 0, 0, 29, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Amount12', '12月数量', '12月数量', 1000, 5, 4, '', 0, 0, 30, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Sum12', '12月金额', '12月金额', 1000, 5, 4, '', 0, 0, 31, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'Amount', '数量合计', '数量合计', 1000, 5, 4, '', 0, 0, 32, 0, 0, '', '', 'tpRead', 0, 0, 0),
(52, 'TotalPrice', '金额合计', '金额合计', 1000, 5, 4, '', 0, 0, 33, 0, 0, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (62, 'Anly_CKCJB', '销售月报表', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(62, 'CLCode', '商品编号', '商品编号', 1400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'CLName', '商品名称', '商品名称', 1400, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'XHType', '规格型号', '规格型号', 1400, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Unit', '单位', '单位', 1400, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'CodeEx', '商品条码', '商品条码', 1400, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Color', '颜色', '颜色', 1400, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'SizeEx', '尺码', '尺码', 1400, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Amount1', '1月数量', '1月数量', 1000, 5, 4, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Sum1', '1月金额', '1月金额', 1000, 5, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Amount2', '2月数量', '2月数量', 1000, 5, 4, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Sum2', '2月金额', '2月金额', 1000, 5, 4, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Amount3', '3月数量', '3月数量', 1000, 5, 4, '', 0, 0, 12, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Sum3', '3月金额', '3月金额', 1000, 5, 4, '', 0, 0, 13, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Amount4', '4月数量', '4月数量', 1000, 5, 4, '', 0, 0, 14, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Sum4', '4月金额', '4月金额', 1000, 5, 4, '', 0, 0, 15, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Amount5', '5月数量', '5月数量', 1000, 5, 4, '', 0, 0, 16, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Sum5', '5月金额', '5月金额', 1000, 5, 4, '', 0, 0, 17, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Amount6', '6月数量', '6月数量', 1000, 5, 4, '', 0, 0, 18, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Sum6', '6月金额', '6月金额', 1000, 5, 4, '', 0, 0, 19, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Amount7', '7月数量', '7月数量', 1000, 5, 4, '', 0, 0, 20, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Sum7', '7月金额', '7月金额', 1000, 5, 4, '', 0, 0, 21, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Amount8', '8月数量', '8月数量', 1000, 5, 4, '', 0, 0, 22, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Sum8', '8月金额', '8月金额', 1000, 5, 4, '', 0, 0, 23, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Amount9', '9月数量', '9月数量', 1000, 5, 4, '', 0, 0, 24, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Sum9', '9月金额', '9月金额', 1000, 5, 4, '', 0, 0, 25, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Amount10', '10月数量', '10月数量', 1000, 5, 4, '', 0, 0, 26, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Sum10', '10月金额', '10月金额', 1000, 5, 4, '', 0, 0, 27, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Amount11', '11月数量', '11月数量', 1000, 5, 4, '', 0, 0, 28, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Sum11', '11月金额', '11月金额', 1000, 5, 4, '', 0, 0, 29, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Amount12', '12月数量', '12月数量', 1000, 5, 4, '', 0, 0, 30, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Sum12', '12月金额', '12月金额', 1000, 5, 4, '', 0, 0, 31, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'Amount', '数量合计', '数量合计', 1000, 5, 4, '', 0, 0, 32, 0, 0, '', '', 'tpRead', 0, 0, 0),
(62, 'TotalPrice', '金额合计', '金额合计', 1000, 5, 4, '', 0, 0, 33, 0, 0, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (53, 'Anly_CKCJB', '采购环比分析', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(53, 'CLCode', '商品编号', '商品编号', 1400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(53, 'CLName', '商品名称', '商品名称', 1400, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(53, 'Unit', '单位', '单位', 1400, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(53, 'XHType', '规格型号', '规格型号', 1400, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(53, 'Color', '颜色', '颜色', 1400, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(53, 'SizeEx', '尺码', '尺码', 1400, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(53, 'PiHao', '批号', '批号', 1400, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(53, 'PreAmount', '上期数量', '上期数量', 1000, 5, 4, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(53, 'PreSumPrice', '上期金额', '上期金额', 1000, 5, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(53, 'SumAmount', '本期数量', '本期数量', 1000, 5, 4, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(53, 'SumPrice', '本期金额', '本期金额', 1000, 5, 4, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(53, 'IncAmount', '增长数量', '增长数量', 1000, 5, 4, '', 0, 0, 12, 0, 0, '', '', 'tpRead', 0, 0, 0),
(53, 'IncSumPrice', '增长金额', '增长金额', 1000, 5, 4, '', 0, 0, 13, 0, 0, '', '', 'tpRead', 0, 0, 0),
(53, 'PerAmount', '数量增长%', '数量增长%', 1000, 5, 4, '', 0, 0, 14, 0, 0, '', '', 'tpRead', 0, 0, 0),
(53, 'PerSumPrice', '金额增长%', '金额增长%', 1000, 5, 4, '', 0, 0, 15, 0, 0, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (63, 'Anly_CKCJB', '销售环比分析', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(63, 'CLCode', '商品编号', '商品编号', 1400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(63, 'CLName', '商品名称', '商品名称', 1400, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(63, 'Unit', '单位', '单位', 1400, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(63, 'XHType', '规格型号', '规格型号', 1400, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(63, 'Color', '颜色', '颜色', 1400, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(63, 'SizeEx', '尺码', '尺码', 1400, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(63, 'PiHao', '批号', '批号', 1400, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(63, 'PreAmount', '上期数量', '上期数量', 1000, 5, 4, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(63, 'PreSumPrice', '上期金额', '上期金额', 1000, 5, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(63, 'SumAmount', '本期数量', '本期数量', 1000, 5, 4, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(63, 'SumPrice', '本期金额', '本期金额', 1000, 5, 4, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(63, 'IncAmount', '增长数量', '增长数量', 1000, 5, 4, '', 0, 0, 12, 0, 0, '', '', 'tpRead', 0, 0, 0),
(63, 'IncSumPrice', '增长金额', '增长金额', 1000, 5, 4, '', 0, 0, 13, 0, 0, '', '', 'tpRead', 0, 0, 0),
(63, 'PerAmount', '数量增长%', '数量增长%', 1000, 5, 4, '', 0, 0, 14, 0, 0, '', '', 'tpRead', 0, 0, 0),
(63, 'PerSumPrice', '金额增长%', '金额增长%', 1000, 5, 4, '', 0, 0, 15, 0, 0, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (64, 'Anly_CKCJB', '销售成本毛利月报', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(64, 'Month', '月份', '月份', 1000, 3, 4, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(64, 'SumCJPrice', '成交金额', '成交金额', 1000, 5, 4, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(64, 'SumPrice', '销售金额', '销售金额', 1000, 5, 4, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(64, 'SumCostPrice', '成本金额', '成本金额', 1000, 5, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(64, 'SumCessP', '税额', '税额', 1000, 5, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(64, 'SumGain', '毛利', '毛利', 1000, 5, 4, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(64, 'IncSumGain', '毛利增长', '毛利增长', 1000, 5, 4, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(64, 'PerSumGain', '毛利增长%', '毛利增长%', 1000, 5, 4, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0);
