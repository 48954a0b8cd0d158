-- The salary account sets and their salary columns, edited in the grouped item editor (list
-- 261, opened from the main window): the sets are rows of GZ_ZTB (grid type 8004), their
-- columns rows of GZ_ZTDetail (grid type 8003), and the salary sheet's grid type 8002 offers
-- the columns a set can take (its Key and Caption become a column's Code and Name).
INSERT INTO TypeList (ID, Code, Name, GridType, GridTypeG, GridTypeCmb, TableName, TableGroup, ParentKey, ViewName, PropIDList)
VALUES (261, 'ZTSZ', '工资帐套设置', 8003, 8004, 8002, 'GZ_ZTDetail', 'GZ_ZTB', '', '', '');

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList) VALUES
(8002, 'GZ_GZDetail', '工资表', 17, 1, 2, 0, 300, ''),
(8003, 'GZ_ZTDetail', '工资项目', 17, 1, 1, 0, 300, ''),
(8004, 'GZ_ZTB', '工资帐套', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(8002, 'ID', 'ID', 'ID', 600, 3, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(8002, 'EmpCode', '工号', '工号', 900, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(8002, 'EmpMan', '姓名', '姓名', 900, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(8002, 'Department', '部门', '部门', 1200, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(8002, 'CQDays', '出勤天数', '出勤天数', 900, 5, 7, '0.0', 0, 0, 5, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(8002, 'QQDays', '全勤天数', '全勤天数', 900, 5, 7, '0.0', 0, 0, 6, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(8002, 'JBGZ', '基本工资', '基本工资', 1000, 6, 7, '0.00', 0, 0, 7, 0, 0, '', 'Sum', 'tpEdit', 0, 0, 0),
(8002, 'GWGZ', '岗位工资', '岗位工资', 1000, 6, 7, '0.00', 0, 0, 8, 0, 0, '', 'Sum', 'tpEdit', 0, 0, 0),
(8002, 'JTBZ', '津贴补助', '津贴补助', 1000, 6, 7, '0.00', 0, 0, 9, 0, 0, '', 'Sum', 'tpEdit', 0, 0, 0),
(8002, 'JJ', '奖金', '奖金', 1000, 6, 7, '0.00', 0, 0, 10, 0, 0, '', 'Sum', 'tpEdit', 0, 0, 0),
(8002, 'KK', '扣款', '扣款', 1000, 6, 7, '0.00', 0, 0, 11, 0, 0, '', 'Sum', 'tpEdit', 0, 0, 0),
(8002, 'DayGZ', '日工资', '日工资', 1000, 6, 7, '0.00', 0, 0, 12, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(8002, 'YFGZ', '应发工资', '应发工资', 1000, 6, 7, '0.00', 0, 0, 13, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(8002, 'SJ', '实发工资', '实发工资', 1000, 6, 7, '0.00', 0, 0, 14, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(8002, 'Sum', '合计', '合计', 1000, 6, 7, '0.00', 0, 0, 15, 0, 0, '', 'Sum', 'tpRead', 0, 0, 0),
(8003, 'ID', 'ID', 'ID', 600, 3, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(8003, 'CodeName', '工资项目', '工资项目', 1800, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpDropDown', 0, 0, 0),
(8003, 'Code', '字段', '字段', 1100, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(8003, 'Name', '名称', '名称', 1400, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(8003, 'TypeF', '项目类型', '项目类型', 1100, 3, 1, '', 0, 0, 5, 0, 0, '', '', 'tpDropDown', 0, 0, 0),
(8003, 'DataType', '数据类型', '数据类型', 900, 3, 1, '', 0, 0, 6, 0, 0, '', '', 'tpDropDown', 0, 0, 0),
(8003, 'Alignment', '对齐方式', '对齐方式', 900, 3, 1, '', 0, 0, 7, 0, 0, '', '', 'tpDropDown', 0, 0, 0),
(8003, 'Width', '宽度', '宽度', 700, 3, 7, '', 0, 0, 8, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(8003, 'Format', '格式', '格式', 800, 8, 1, '', 0, 0, 9, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(8003, 'IsUse', '显示', '显示', 600, 11, 4, '', 0, 0, 10, 0, 0, '', '', 'tpCheck', 0, 0, 0),
(8003, 'OrderNo', '顺序', '顺序', 600, 3, 7, '', -1, 0, 11, 0, 0, '', '', 'tpRead', 0, 0, 0),
(8004, 'ID', 'ID', 'ID', 600, 3, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(8004, 'Name', '帐套名称', '帐套名称', 2000, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(8004, 'OrderNo', '顺序', '顺序', 600, 3, 7, '', -1, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0);
