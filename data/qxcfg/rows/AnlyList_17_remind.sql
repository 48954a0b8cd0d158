-- Reminder entries (IsTip 1): the personnel reminders under 7200, the equipment plan
-- reminders under the plan root 38 (opened by the main window's plan commands). Each selects
-- the records due within its TipDays: anniversaries of Birthday, contract and probation ends
-- from today on, and the plans whose refreshed state is overdue, today, tomorrow or within 30
-- days. The reminder window marks the entries that find rows. The birthdays' 部门 is the
-- department typed on the record, or else the name of the group the record is filed under.
INSERT INTO AnlyList (ID, ParentID, OrderNo, SoftID, Code, Name, GridType, BuildType, SqlConType, IsTip, TipDays, ShowXJ, ShowZJ, RsCount, tblType, ShowPhoto, IsHide, ChartType, DateCode, RptFileName, GroupCode, TblName, SqlQuery) VALUES
(7200, 0, 20, 17, '7200', '人事提醒', 0, 0, -1, 1, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', 'RS_Employee', ''),
(7201, 7200, 1, 17, '7201', '员工生日提醒', 7607, 0, 2, 1, 30, 0, 0, 0, 0, 0, 0, 0, 'Birthday', '', '', 'RS_Employee', 'Select Code, Name, Coalesce(NullIf(DepartMent, ''''), (Select G.Name From RS_EmpGroup G Where G.ID = RS_Employee.GroupID)) As DepartMent, HeadShip, Birthday, ZZState From RS_Employee Order By Month(Birthday), Day(Birthday), Code'),
(7202, 7200, 2, 17, '7202', '合同到期提醒', 7608, 0, 2, 1, 30, 0, 0, 0, 0, 0, 0, 0, 'HTEndDate', '', '', 'RS_Employee', 'Select Code, Name, DepartMent, HeadShip, HTEndDate, ZZState From RS_Employee Order By HTEndDate, Code'),
(7203, 7200, 3, 17, '7203', '试用期到期提醒', 7611, 0, 2, 1, 15, 0, 0, 0, 0, 0, 0, 0, 'SYEndDate', '', '', 'RS_Employee', 'Select Code, Name, DepartMent, HeadShip, SYEndDate, ZZState From RS_Employee Order By SYEndDate, Code'),
(38, 0, 30, 17, '38', '设备计划', 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', 'Equip_WXJH', ''),
(6032, 38, 1, 17, '6032', '维修计划提醒', 7612, 0, -1, 1, 30, 0, 0, 0, 0, 0, 0, 0, '', '', '', 'Equip_WXJH', 'Select P.ID, M.Code, M.Name, P.Name As JHName, P.JHState, P.DateL, P.DateN From Equip_WXJH P Inner Join EquipMent M On M.ID = P.ObjID Where P.JHState In (2,3,4,5) Order By P.DateN'),
(6036, 38, 2, 17, '6036', '检验计划提醒', 7613, 0, -1, 1, 30, 0, 0, 0, 0, 0, 0, 0, '', '', '', 'Equip_JYJH', 'Select P.ID, M.Code, M.Name, P.Name As JHName, P.JHState, P.DateL, P.DateN From Equip_JYJH P Inner Join EquipMent M On M.ID = P.ObjID Where P.JHState In (2,3,4,5) Order By P.DateN');

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList) VALUES
(7611, 'RS_Employee', '试用期到期员工', 17, 1, 1, 0, 300, ''),
(7612, 'Equip_WXJH', '维修计划提醒', 17, 1, 1, 0, 300, ''),
(7613, 'Equip_JYJH', '检验计划提醒', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(7611, 'Code', '编号', '编号', 1200, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7611, 'Name', '姓名', '姓名', 1000, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7611, 'DepartMent', '部门', '部门', 1400, 8, 1, '', 0, 0, 3, 0, 1, '', '', 'tpRead', 0, 0, 0),
(7611, 'HeadShip', '职务', '职务', 1200, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7611, 'SYEndDate', '试用期到期日', '试用期到期日', 1800, 7, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7611, 'ZZState', '在职状态', '在职状态', 900, 8, 4, '', -1, 0, 6, 0, 1, '', '', 'tpRead', 0, 0, 0),
(7612, 'Code', '设备编号', '设备编号', 1200, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7612, 'Name', '设备名称', '设备名称', 1400, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7612, 'JHName', '计划', '计划', 1400, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7612, 'JHState', '计划状态', '计划状态', 900, 3, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7612, 'DateL', '上次日期', '上次日期', 1400, 7, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7612, 'DateN', '下次日期', '下次日期', 1400, 7, 4, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7613, 'Code', '设备编号', '设备编号', 1200, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7613, 'Name', '设备名称', '设备名称', 1400, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7613, 'JHName', '计划', '计划', 1400, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7613, 'JHState', '计划状态', '计划状态', 900, 3, 4, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7613, 'DateL', '上次日期', '上次日期', 1400, 7, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7613, 'DateN', '下次日期', '下次日期', 1400, 7, 4, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0);
