-- The personnel module's statistics entries (the tree of the statistics window). Statements
-- are in the file database's dialect; the window completes them with the entry's date
-- condition (DateCode, SqlConType), the panel conditions and the data-group filter, and turns
-- them into the server's dialect by their tokens. Entry 5119 opens on the current month and
-- entry 5313 is always shown page by page. Counts (Name, SumCount) draw a chart: ChartType 1
-- a pie, 3 a line over the months. Age bands read the stored age (Age), which the daily
-- recalculation keeps (and a save or an import sets for its records), as the staff list shows
-- it. Departments are the groups the staff are filed under (GroupID), in the tree's order.
INSERT INTO AnlyList (ID, ParentID, OrderNo, SoftID, Code, Name, GridType, BuildType, SqlConType, IsTip, TipDays, ShowXJ, ShowZJ, RsCount, tblType, ShowPhoto, IsHide, ChartType, DateCode, RptFileName, GroupCode, TblName, SqlQuery) VALUES
(7100, 0, 1, 17, '7100', '人事统计', 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', 'RS_Employee', ''),
(7101, 7100, 1, 17, '7101', '按部门统计人数', 7601, 0, -1, 0, 0, 0, 1, 0, 0, 0, 0, 1, '', '', '', 'RS_Employee', 'Select G.Name As Name, Count(*) As SumCount From RS_Employee Left Join RS_EmpGroup G On G.ID = RS_Employee.GroupID Group By G.ID, G.Name, G.OrderNo Order By G.OrderNo, G.ID'),
(7102, 7100, 2, 17, '7102', '按学历统计人数', 7602, 0, -1, 0, 0, 0, 1, 0, 0, 0, 0, 1, '', '', '', 'RS_Employee', 'Select Education As Name, Count(*) As SumCount From RS_Employee Group By Education Order By Education'),
(7103, 7100, 3, 17, '7103', '按年龄段统计人数', 7603, 0, -1, 0, 0, 0, 1, 0, 0, 0, 0, 1, '', '', '', 'RS_Employee', 'Select IIf(Birthday Is Null,''未填'',IIf(Age<30,''30岁以下'',IIf(Age<40,''30-39岁'',IIf(Age<50,''40-49岁'',''50岁及以上'')))) As Name, Count(*) As SumCount From RS_Employee Group By IIf(Birthday Is Null,''未填'',IIf(Age<30,''30岁以下'',IIf(Age<40,''30-39岁'',IIf(Age<50,''40-49岁'',''50岁及以上'')))) Order By Max(Birthday) Desc'),
(7104, 7100, 4, 17, '7104', '按职务统计人数', 7604, 0, -1, 0, 0, 0, 1, 0, 0, 0, 0, 1, '', '', '', 'RS_Employee', 'Select HeadShip As Name, Count(*) As SumCount From RS_Employee Group By HeadShip Order By HeadShip'),
(5119, 7100, 5, 17, '5119', '期间入职员工', 7605, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'RZDate', '', '', 'RS_Employee', 'Select Code, Name, DepartMent, HeadShip, RZDate From RS_Employee Order By RZDate, Code'),
(7105, 7100, 6, 17, '7105', '期间离职员工', 7606, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'LZDate', '', '', 'RS_Employee', 'Select Code, Name, DepartMent, HeadShip, LZDate From RS_Employee Order By LZDate, Code'),
(7106, 7100, 7, 17, '7106', '员工生日提醒', 7607, 0, 2, 1, 30, 0, 0, 0, 0, 0, 0, 0, 'Birthday', '', '', 'RS_Employee', 'Select Code, Name, Coalesce(NullIf(DepartMent, ''''), (Select G.Name From RS_EmpGroup G Where G.ID = RS_Employee.GroupID)) As DepartMent, HeadShip, Birthday From RS_Employee Order By Month(Birthday), Day(Birthday), Code'),
(7107, 7100, 8, 17, '7107', '期间合同到期员工', 7608, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'HTEndDate', '', '', 'RS_Employee', 'Select Code, Name, DepartMent, HeadShip, HTEndDate From RS_Employee Order By HTEndDate, Code'),
(7108, 7100, 9, 17, '7108', '每月入职人数', 7609, 0, 5, 0, 0, 0, 1, 0, 0, 0, 0, 3, 'Year(RZDate)', '', '', 'RS_Employee', 'Select Month(RZDate) As Name, Count(*) As SumCount From RS_Employee Group By Month(RZDate) Order By Month(RZDate)'),
(7109, 7100, 10, 17, '7109', '每月离职人数', 7609, 0, 5, 0, 0, 0, 1, 0, 0, 0, 0, 3, 'Year(LZDate)', '', '', 'RS_Employee', 'Select Month(LZDate) As Name, Count(*) As SumCount From RS_Employee Group By Month(LZDate) Order By Month(LZDate)'),
(5313, 7100, 11, 17, '5313', '员工花名册', 7610, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', 'RS_Employee', 'Select Code, Name, Sex, DepartMent, HeadShip, Education, RZDate From RS_Employee Order By Code');
