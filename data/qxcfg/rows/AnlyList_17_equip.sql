-- The statistics entries of the equipment procedures and of the user operation statistics:
-- usage days (6065, pop-up "重新计算完好利用天数"), the cost analysis (grid type 6122), the
-- registers of fixed assets (5117) and stock materials (6097), and the log-ins per user and
-- month (519, pop-up "初始化未上线用户次数").
INSERT INTO AnlyList (ID, ParentID, OrderNo, SoftID, Code, Name, GridType, BuildType, SqlConType, IsTip, TipDays, ShowXJ, ShowZJ, RsCount, tblType, ShowPhoto, IsHide, ChartType, DateCode, RptFileName, GroupCode, TblName, SqlQuery) VALUES
(7300, 0, 40, 17, '7300', '设备统计', 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', 'EquipMent', ''),
(6065, 7300, 1, 17, '6065', '设备完好利用天数', 7615, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'T.TJDate', '', '', 'Equip_TJD', 'Select M.Code, M.Name, T.TJYear, T.TJMonth, T.ZDDays, T.WHDays, T.CKDays, T.SYDays, T.LYDays, T.YZHours From Equip_TJD T Inner Join EquipMent M On M.ID = T.ObjID Order By M.Code'),
(6122, 7300, 2, 17, '6122', '设备收支统计', 6122, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, '', '', '', 'EquipMent', ''),
(5117, 7300, 3, 17, '5117', '固定资产登记', 5117, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, '', '', '', 'Anly_EquipIO', ''),
(6097, 7300, 4, 17, '6097', '库存物资登记', 6097, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, '', '', '', 'Anly_EquipIO', ''),
(7310, 0, 50, 17, '7310', '系统统计', 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', 'Sys_Log', ''),
(519, 7310, 1, 17, '519', '用户上线次数统计', 7614, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 'OccurTime', '', '', 'Sys_Log', 'Select LoginUserName As Name, Sum(FlagL) As SumCount, Sum(FlagO) As SumOper From Sys_Log Group By LoginUserName Order By LoginUserName');

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (7614, 'Sys_Log', '用户上线次数', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(7614, 'Name', '用户', '用户', 1400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7614, 'SumCount', '上线次数', '上线次数', 1000, 3, 4, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7614, 'SumOper', '下线次数', '下线次数', 1000, 3, 4, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (7615, 'Equip_TJD', '设备完好利用天数', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(7615, 'Code', '设备编号', '设备编号', 1400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7615, 'Name', '设备名称', '设备名称', 1400, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7615, 'TJYear', '年份', '年份', 1000, 3, 4, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7615, 'TJMonth', '月份', '月份', 1000, 3, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7615, 'ZDDays', '制度天数', '制度天数', 1000, 5, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7615, 'WHDays', '完好天数', '完好天数', 1000, 5, 4, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7615, 'CKDays', '出库天数', '出库天数', 1000, 5, 4, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7615, 'SYDays', '使用天数', '使用天数', 1000, 5, 4, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7615, 'LYDays', '利用天数', '利用天数', 1000, 5, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7615, 'YZHours', '运转小时', '运转小时', 1000, 5, 4, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (6122, 'EquipMent', '设备收支统计', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(6122, 'Code', '设备编号', '设备编号', 1400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(6122, 'Name', '设备名称', '设备名称', 1400, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(6122, 'LJYZHours', '运转小时', '运转小时', 1000, 5, 4, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(6122, 'InMoney', '收入', '收入', 1000, 5, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(6122, 'OutMoney', '支出', '支出', 1000, 5, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(6122, 'YKMoney', '盈亏', '盈亏', 1000, 5, 4, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(6122, 'PerYK', '盈亏率', '盈亏率', 1000, 5, 4, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (5117, 'Anly_EquipIO', '固定资产登记', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(5117, 'NameX', '资产', '资产', 1400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(5117, 'Code', '编号', '编号', 1400, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(5117, 'BillDate', '日期', '日期', 1400, 7, 4, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(5117, 'ZCIOType', '类型', '类型', 1400, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(5117, 'Amount1', '入库数量', '入库数量', 1000, 5, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(5117, 'SumP1', '入库金额', '入库金额', 1000, 5, 4, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(5117, 'Amount2', '出库数量', '出库数量', 1000, 5, 4, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(5117, 'SumP2', '出库金额', '出库金额', 1000, 5, 4, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(5117, 'Amount3', '结存数量', '结存数量', 1000, 5, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(5117, 'SumP3', '结存金额', '结存金额', 1000, 5, 4, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (6097, 'Anly_EquipIO', '库存物资登记', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(6097, 'NameX', '物资', '物资', 1400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(6097, 'Code', '编号', '编号', 1400, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(6097, 'BillDate', '日期', '日期', 1400, 7, 4, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(6097, 'ZCIOType', '类型', '类型', 1400, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(6097, 'Amount1', '入库数量', '入库数量', 1000, 5, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(6097, 'SumP1', '入库金额', '入库金额', 1000, 5, 4, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(6097, 'Amount2', '出库数量', '出库数量', 1000, 5, 4, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(6097, 'SumP2', '出库金额', '出库金额', 1000, 5, 4, '', 0, 0, 8, 0, 0, '', '', 'tpRead', 0, 0, 0),
(6097, 'Amount3', '结存数量', '结存数量', 1000, 5, 4, '', 0, 0, 9, 0, 0, '', '', 'tpRead', 0, 0, 0),
(6097, 'SumP3', '结存金额', '结存金额', 1000, 5, 4, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0);
