-- The venue analyses of the statistics window (酒店分析): entries of kind 1 whose grid type picks
-- the analysis; a grid column's key is the name of the result column it shows. The guests and
-- rooms analysis, the ranking and the stays take the period from the pickers (0); the year
-- comparison takes the clock's year and no condition. The group's default report prints the
-- grid with the venue's figures (rooms, reservations, guests).
INSERT INTO AnlyList (ID, ParentID, OrderNo, SoftID, Code, Name, GridType, BuildType, SqlConType, IsTip, TipDays, ShowXJ, ShowZJ, RsCount, tblType, ShowPhoto, IsHide, ChartType, DateCode, RptFileName, GroupCode, TblName, SqlQuery) VALUES
(7470, 0, 47, 17, '7470', '酒店分析', 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', 'Anly_Hotel_BKLY', ''),
(2146, 7470, 1, 17, '2146', '客源开房分析', 2146, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'EndDate', '', '', 'Anly_Hotel_BKLY', ''),
(2147, 7470, 2, 17, '2147', '消费项目与付款方式排行', 2147, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_Hotel_PHB_O', ''),
(2156, 7470, 3, 17, '2156', '住店明细', 2156, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'v_HotelXF', ''),
(2150, 7470, 4, 17, '2150', '年度同期对比', 2150, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', 'Anly_Hotel_Year', '');

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (2146, 'Anly_Hotel_BKLY', '客源开房分析', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(2146, 'Name', '名称', '名称', 1800, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2146, 'MonFJS', '本月售房数', '本月售房数', 1000, 5, 4, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2146, 'MonSJSR', '本月实际收入', '本月实际收入', 1200, 5, 4, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2146, 'MonPerPrice', '本月平均房价', '本月平均房价', 1200, 5, 4, '0.00', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2146, 'MonKFL', '本月开房率%', '本月开房率%', 1100, 5, 4, '0.00', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2146, 'DayFJS', '本期售房数', '本期售房数', 1000, 5, 4, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2146, 'DaySJSR', '本期实际收入', '本期实际收入', 1200, 5, 4, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2146, 'DayPerPrice', '本期平均房价', '本期平均房价', 1200, 5, 4, '0.00', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2146, 'DayKFL', '本期开房率%', '本期开房率%', 1100, 5, 4, '0.00', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (2147, 'Anly_Hotel_PHB_O', '消费项目与付款方式排行', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(2147, 'Name', '付款方式', '付款方式', 1600, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2147, 'SumCount', '笔数', '笔数', 900, 5, 4, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2147, 'SumJZ', '原价金额', '原价金额', 1200, 5, 4, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2147, 'SumYHMoney', '优惠金额', '优惠金额', 1200, 5, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2147, 'SumPrice', '实收金额', '实收金额', 1200, 5, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (2156, 'v_HotelXF', '住店明细', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(2156, 'Code', '房号', '房号', 1000, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2156, 'BillCode', '单据编号', '单据编号', 1400, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2156, 'BillDate', '开房时间', '开房时间', 1800, 7, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2156, 'EndDate', '离店时间', '离店时间', 1800, 7, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2156, 'Customer', '客人', '客人', 1200, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2156, 'CLName', '项目', '项目', 1000, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2156, 'KFAmount', '开房数', '开房数', 900, 5, 4, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2156, 'SumAmount', '数量', '数量', 900, 5, 4, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2156, 'SumPrice', '金额', '金额', 1100, 5, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2156, 'MemoF', '类别', '类别', 1000, 8, 1, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (2150, 'Anly_Hotel_Year', '年度同期对比', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(2150, 'MonthEx', '月份', '月份', 800, 3, 4, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2150, 'SumFJS', '本年售房数', '本年售房数', 1100, 5, 4, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2150, 'SumKFL', '本年开房率', '本年开房率', 1100, 5, 4, '0.000', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2150, 'SumFJFY', '本年房费', '本年房费', 1100, 5, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2150, 'PerPrice', '本年平均房价', '本年平均房价', 1200, 5, 4, '0.00', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2150, 'SumPrice', '本年消费', '本年消费', 1100, 5, 4, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2150, 'SumFJSPre', '上年售房数', '上年售房数', 1100, 5, 4, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2150, 'SumKFLPre', '上年开房率', '上年开房率', 1100, 5, 4, '0.000', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2150, 'SumFJFYPre', '上年房费', '上年房费', 1100, 5, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2150, 'PerPricePre', '上年平均房价', '上年平均房价', 1200, 5, 4, '0.00', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2150, 'SumPricePre', '上年消费', '上年消费', 1100, 5, 4, '', 0, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0);
