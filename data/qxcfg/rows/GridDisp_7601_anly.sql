-- The personnel module's statistics: result grids of its entries (grid types 7601 to 7610).
-- Counts show Name and SumCount (the chart reads them); lists show the staff found. The
-- employment state is a condition of every entry (a hidden search column).

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (7601, 'RS_Employee', '按部门统计人数', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(7601, 'Name', '部门', '部门', 1800, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7601, 'SumCount', '人数', '人数', 900, 5, 7, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7601, 'ZZState', '在职状态', '在职状态', 900, 8, 4, '', -1, 0, 3, 0, 1, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (7602, 'RS_Employee', '按学历统计人数', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(7602, 'Name', '学历', '学历', 1800, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7602, 'SumCount', '人数', '人数', 900, 5, 7, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7602, 'ZZState', '在职状态', '在职状态', 900, 8, 4, '', -1, 0, 3, 0, 1, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (7603, 'RS_Employee', '按年龄段统计人数', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(7603, 'Name', '年龄段', '年龄段', 1800, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7603, 'SumCount', '人数', '人数', 900, 5, 7, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7603, 'ZZState', '在职状态', '在职状态', 900, 8, 4, '', -1, 0, 3, 0, 1, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (7604, 'RS_Employee', '按职务统计人数', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(7604, 'Name', '职务', '职务', 1800, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7604, 'SumCount', '人数', '人数', 900, 5, 7, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7604, 'ZZState', '在职状态', '在职状态', 900, 8, 4, '', -1, 0, 3, 0, 1, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (7605, 'RS_Employee', '入职员工', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(7605, 'Code', '编号', '编号', 1200, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7605, 'Name', '姓名', '姓名', 1000, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7605, 'DepartMent', '部门', '部门', 1400, 8, 1, '', 0, 0, 3, 0, 1, '', '', 'tpRead', 0, 0, 0),
(7605, 'HeadShip', '职务', '职务', 1200, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7605, 'RZDate', '入职日期', '入职日期', 1800, 7, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7605, 'ZZState', '在职状态', '在职状态', 900, 8, 4, '', -1, 0, 6, 0, 1, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (7606, 'RS_Employee', '离职员工', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(7606, 'Code', '编号', '编号', 1200, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7606, 'Name', '姓名', '姓名', 1000, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7606, 'DepartMent', '部门', '部门', 1400, 8, 1, '', 0, 0, 3, 0, 1, '', '', 'tpRead', 0, 0, 0),
(7606, 'HeadShip', '职务', '职务', 1200, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7606, 'LZDate', '离职日期', '离职日期', 1800, 7, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7606, 'ZZState', '在职状态', '在职状态', 900, 8, 4, '', -1, 0, 6, 0, 1, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (7607, 'RS_Employee', '员工生日', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(7607, 'Code', '编号', '编号', 1200, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7607, 'Name', '姓名', '姓名', 1000, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7607, 'DepartMent', '部门', '部门', 1400, 8, 1, '', 0, 0, 3, 0, 1, '', '', 'tpRead', 0, 0, 0),
(7607, 'HeadShip', '职务', '职务', 1200, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7607, 'Birthday', '出生日期', '出生日期', 1800, 7, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7607, 'ZZState', '在职状态', '在职状态', 900, 8, 4, '', -1, 0, 6, 0, 1, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (7608, 'RS_Employee', '合同到期员工', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(7608, 'Code', '编号', '编号', 1200, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7608, 'Name', '姓名', '姓名', 1000, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7608, 'DepartMent', '部门', '部门', 1400, 8, 1, '', 0, 0, 3, 0, 1, '', '', 'tpRead', 0, 0, 0),
(7608, 'HeadShip', '职务', '职务', 1200, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7608, 'HTEndDate', '合同到期日', '合同到期日', 1800, 7, 4, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7608, 'ZZState', '在职状态', '在职状态', 900, 8, 4, '', -1, 0, 6, 0, 1, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (7609, 'RS_Employee', '每月人数变动', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(7609, 'Name', '月份', '月份', 1800, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7609, 'SumCount', '人数', '人数', 900, 5, 7, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7609, 'ZZState', '在职状态', '在职状态', 900, 8, 4, '', -1, 0, 3, 0, 1, '', '', 'tpRead', 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (7610, 'RS_Employee', '员工花名册', 17, 1, 1, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(7610, 'Code', '编号', '编号', 1200, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7610, 'Name', '姓名', '姓名', 1000, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7610, 'Sex', '性别', '性别', 600, 8, 4, '', 0, 0, 3, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7610, 'DepartMent', '部门', '部门', 1400, 8, 1, '', 0, 0, 4, 0, 1, '', '', 'tpRead', 0, 0, 0),
(7610, 'HeadShip', '职务', '职务', 1200, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7610, 'Education', '学历', '学历', 800, 8, 4, '', 0, 0, 6, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7610, 'RZDate', '入职日期', '入职日期', 1800, 7, 4, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0),
(7610, 'ZZState', '在职状态', '在职状态', 900, 8, 4, '', -1, 0, 8, 0, 1, '', '', 'tpRead', 0, 0, 0);
