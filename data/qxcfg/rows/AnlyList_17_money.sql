-- The money-type summaries of the statistics window (进销存分析): the entry's statement gives the
-- money of each partner in each currency for the period (v_cjMoneyType: at cost, before tax,
-- tax, with tax); the analysis turns it into base currencies and sums it per partner and
-- currency. The partner, its code and the
-- currency are conditions (SQLFlag) on the entry's statement.
-- The service due-date lists (售后服务): sold items whose next service of the first or second kind
-- falls due within the entry's reminder days (TipDays, set by 设置提前提醒天数), overdue ones included.
INSERT INTO AnlyList (ID, ParentID, OrderNo, SoftID, Code, Name, GridType, BuildType, SqlConType, IsTip, TipDays, ShowXJ, ShowZJ, RsCount, tblType, ShowPhoto, IsHide, ChartType, DateCode, RptFileName, GroupCode, TblName, SqlQuery) VALUES
(210, 7400, 21, 17, '210', '供应商币种汇总表', 210, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_IO_MoneyType', 'Select CorpCode, Vender, MoneyType, Sum(SumCostReal) As SumAmount, Sum(SumHKReal) As SumHK, Sum(SumCessReal) As SumCessP, Sum(SumPReal) As SumPrice From v_cjMoneyType Where OrderType In (31, 33) Group By CorpCode, Vender, MoneyType'),
(313, 7400, 22, 17, '313', '客户币种汇总表', 313, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'BillDate', '', '', 'Anly_IO_MoneyType', 'Select CorpCode, Customer, MoneyType, Sum(SumCostReal) As SumAmount, Sum(SumHKReal) As SumHK, Sum(SumCessReal) As SumCessP, Sum(SumPReal) As SumPrice From v_cjMoneyType Where OrderType In (41, 42, 44, 45, 46, 48) Group By CorpCode, Customer, MoneyType'),
(2070, 0, 46, 17, '2070', '售后服务', 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', 'Crm_SaleSvc', ''),
(2073, 2070, 1, 17, '2073', '一类保养到期提醒', 2073, 1, -1, 0, 30, 0, 0, 0, 0, 0, 0, 0, '', '', '', 'Crm_SaleSvc', ''),
(2074, 2070, 2, 17, '2074', '二类保养到期提醒', 2074, 1, -1, 0, 30, 0, 0, 0, 0, 0, 0, 0, '', '', '', 'Crm_SaleSvc', '');

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList) VALUES
(210, 'Anly_IO_MoneyType', '供应商币种汇总表', 17, 1, 1, 0, 300, ''),
(313, 'Anly_IO_MoneyType', '客户币种汇总表', 17, 1, 1, 0, 300, ''),
(2073, 'Crm_SaleSvc', '一类保养到期提醒', 17, 1, 1, 0, 300, ''),
(2074, 'Crm_SaleSvc', '二类保养到期提醒', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(210, 'CorpCode', '供应商编号', '供应商编号', 1200, 8, 1, '', 0, 0, 1, 0, 1, '', '', 'tpRead', 0, 0, 0),
(210, 'Vender', '供应商', '供应商', 1600, 8, 1, '', 0, 0, 2, 0, 1, '', '', 'tpRead', 0, 0, 0),
(210, 'MoneyType', '币种', '币种', 1000, 8, 1, '', 0, 0, 3, 0, 1, '', '', 'tpRead', 0, 0, 0),
(210, 'SumAmountEx', '成本金额', '成本金额', 1200, 5, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(210, 'SumHKEx', '不含税金额', '不含税金额', 1200, 5, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(210, 'SumCessPEx', '税额', '税额', 1000, 5, 4, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(210, 'SumPriceEx', '价税合计', '价税合计', 1200, 5, 4, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(313, 'CorpCode', '客户编号', '客户编号', 1200, 8, 1, '', 0, 0, 1, 0, 1, '', '', 'tpRead', 0, 0, 0),
(313, 'Customer', '客户', '客户', 1600, 8, 1, '', 0, 0, 2, 0, 1, '', '', 'tpRead', 0, 0, 0),
(313, 'MoneyType', '币种', '币种', 1000, 8, 1, '', 0, 0, 3, 0, 1, '', '', 'tpRead', 0, 0, 0),
(313, 'SumAmountEx', '成本金额', '成本金额', 1200, 5, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(313, 'SumHKEx', '不含税金额', '不含税金额', 1200, 5, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(313, 'SumCessPEx', '税额', '税额', 1000, 5, 4, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(313, 'SumPriceEx', '价税合计', '价税合计', 1200, 5, 4, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2073, 'Code', '编号', '编号', 1200, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2073, 'Name', '名称', '名称', 1600, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2073, 'AZDate', '安装日期', '安装日期', 1200, 7, 4, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2073, 'BYDate1', '上次保养日期', '上次保养日期', 1200, 7, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2073, 'BYPeriod1', '保养周期(月)', '保养周期(月)', 1000, 8, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2073, 'DQDate', '到期日期', '到期日期', 1200, 7, 4, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2073, 'Remark', '备注', '备注', 2000, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2074, 'Code', '编号', '编号', 1200, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2074, 'Name', '名称', '名称', 1600, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2074, 'AZDate', '安装日期', '安装日期', 1200, 7, 4, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2074, 'BYDate2', '上次保养日期', '上次保养日期', 1200, 7, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2074, 'BYPeriod2', '保养周期(月)', '保养周期(月)', 1000, 8, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2074, 'DQDate', '到期日期', '到期日期', 1200, 7, 4, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(2074, 'Remark', '备注', '备注', 2000, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0);
