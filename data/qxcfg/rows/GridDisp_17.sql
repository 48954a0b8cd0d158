-- The personnel module's employee list (grid type 7001, the list of RS_Employee). SQLFlag 1
-- marks the columns the list's search panel offers; SqlNo orders the list by code. 部门 is the
-- name of the group a record is filed under (the list joins the group table as GroupName).
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (7001, 'RS_Employee', '员工档案', 17, 1, 2, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(7001, 'ID', 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7001, 'Code', '编号', '编号', 1200, 8, 1, '', 0, 0, 2, 1, 1, 'Asc', '', 'tpEdit', 0, 0, 0),
(7001, 'Name', '姓名', '姓名', 1000, 8, 1, '', 0, 0, 3, 0, 1, '', '', 'tpEdit', 0, 0, 0),
(7001, 'Sex', '性别', '性别', 600, 8, 4, '', 0, 0, 4, 0, 1, '', '', 'tpDropDown', 0, 0, 0),
(7001, 'Birthday', '出生日期', '出生日期', 1200, 7, 4, '', 0, 0, 5, 0, 1, '', '', 'tpDate', 0, 0, 0),
(7001, 'Age', '年龄', '年龄', 600, 5, 7, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7001, 'GroupName', '部门', '部门', 1400, 8, 1, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7001, 'HeadShip', '职务', '职务', 1200, 8, 1, '', 0, 0, 8, 0, 1, '', '', 'tpDropDown', 0, 0, 0),
(7001, 'RZDate', '入职日期', '入职日期', 1200, 7, 4, '', 0, 0, 9, 0, 1, '', '', 'tpDate', 0, 0, 0),
(7001, 'WorkYears', '工龄', '工龄', 600, 5, 7, '', 0, 0, 10, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7001, 'Tel', '电话', '电话', 1800, 8, 1, '', 0, 0, 11, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(7001, 'MobileTel', '手机', '手机', 1300, 8, 1, '', 0, 0, 12, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(7001, 'IDCard', '身份证号', '身份证号', 2200, 8, 1, '', 0, 0, 13, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(7001, 'Education', '学历', '学历', 800, 8, 4, '', 0, 0, 14, 0, 1, '', '', 'tpDropDown', 0, 0, 0),
(7001, 'ZZState', '在职状态', '在职状态', 900, 8, 4, '', 0, 0, 15, 0, 1, '', '', 'tpDropDown', 0, 0, 0),
(7001, 'Nation', '民族', '民族', 800, 8, 4, '', 0, 0, 16, 0, 0, '', '', 'tpDropDown', 0, 0, 0),
(7001, 'NativePlace', '籍贯', '籍贯', 1200, 8, 1, '', 0, 0, 17, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(7001, 'Politics', '政治面貌', '政治面貌', 1000, 8, 4, '', 0, 0, 18, 0, 0, '', '', 'tpDropDown', 0, 0, 0),
(7001, 'Marriage', '婚姻状况', '婚姻状况', 900, 8, 4, '', 0, 0, 19, 0, 0, '', '', 'tpDropDown', 0, 0, 0),
(7001, 'School', '毕业院校', '毕业院校', 1600, 8, 1, '', 0, 0, 20, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(7001, 'Speciality', '专业', '专业', 1200, 8, 1, '', 0, 0, 21, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(7001, 'Email', '电子邮件', '电子邮件', 1600, 8, 1, '', 0, 0, 22, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(7001, 'Address', '住址', '住址', 2400, 8, 1, '', 0, 0, 23, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(7001, 'Remark', '备注', '备注', 2400, 8, 1, '', 0, 0, 24, 0, 0, '', '', 'tpEdit', 0, 0, 0);
