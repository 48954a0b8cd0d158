-- The venue's grids: the units (2100: rooms with their state, stay and prices; the left grid of
-- every venue kind and the line grid of booking, opening, merging and splitting), the
-- consumption lines (2120), and the technicians (262, the picker a technician line is taken
-- from: only a free technician is handed over, with his place in the rota).
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight) VALUES (2100, 'Hotel', '房间列表', 0, 1, 0, 0, 300);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2100, 'ID', 'ID', 600, 3, 7, '', -1, 0, 1, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2100, 'ParentID', 'ParentID', 600, 3, 7, '', -1, 0, 2, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2100, 'Code', '房间号', 900, 8, 1, '', 0, -1, 3, 0, 1);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2100, 'Name', '名称', 1200, 8, 1, '', 0, -1, 4, 0, 1);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2100, 'GroupName', '房型', 1200, 8, 1, '', 0, -1, 5, 0, 1);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2100, 'State', '状态', 600, 3, 7, '', 0, -1, 6, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2100, 'BillCode', '账单号', 1600, 8, 1, '', 0, -1, 7, 0, 1);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2100, 'ParentCode', '主房间号', 900, 8, 1, '', 0, -1, 8, 0, 1);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2100, 'RateType', '房价类型', 900, 3, 7, '', 0, -1, 9, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2100, 'HourJF', '钟点房', 700, 3, 7, '', 0, -1, 10, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2100, 'OriginPrice', '标准价', 900, 5, 7, '', 0, -1, 11, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2100, 'Agio', '折扣', 700, 5, 7, '', 0, -1, 12, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2100, 'Price', '成交价', 900, 5, 7, '', 0, -1, 13, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2100, 'PriceDay', '全天价', 900, 5, 7, '', 0, -1, 14, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2100, 'PriceHour', '钟点价', 900, 5, 7, '', 0, -1, 15, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2100, 'Customer', '客人姓名', 1200, 8, 1, '', 0, -1, 16, 0, 1);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2100, 'BeginDate', '入住时间', 1800, 7, 4, '', 0, -1, 17, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2100, 'YJMoney', '押金', 900, 5, 7, '', 0, -1, 18, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2100, 'TotalPrice', '消费金额', 1000, 5, 7, '', 0, -1, 19, 0, 0);
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight) VALUES (2120, 'Hotel_XFMX', '消费明细', 0, 1, 0, 0, 300);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2120, 'ID', 'ID', 600, 3, 7, '', -1, 0, 1, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2120, 'Code', '编码', 1000, 8, 1, '', 0, -1, 2, 0, 1);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2120, 'Name', '名称', 1600, 8, 1, '', 0, -1, 3, 0, 1);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2120, 'Unit', '单位', 600, 8, 1, '', 0, -1, 4, 0, 1);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2120, 'Amount', '数量', 800, 5, 7, '', 0, -1, 5, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2120, 'OriginPrice', '单价', 900, 5, 7, '', 0, -1, 6, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2120, 'Agio', '折扣', 700, 5, 7, '', 0, -1, 7, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2120, 'Price', '折后价', 900, 5, 7, '', 0, -1, 8, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2120, 'SumP', '金额', 1000, 5, 7, '', 0, -1, 9, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2120, 'CusText2', '技师', 900, 8, 1, '', 0, -1, 10, 0, 1);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2120, 'CusText1', '上钟方式', 900, 8, 1, '', 0, -1, 11, 0, 1);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2120, 'XQDate', '结束时间', 1800, 7, 4, '', 0, -1, 12, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2120, 'XFDate', '消费时间', 1800, 7, 4, '', 0, -1, 13, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (2120, 'Remark', '备注', 1600, 8, 1, '', 0, -1, 14, 0, 1);
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight) VALUES (262, 'YL_JS', '技师列表', 0, 1, 0, 0, 300);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (262, 'ID', 'ID', 600, 3, 7, '', -1, 0, 1, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (262, 'Code', '编号', 900, 8, 1, '', 0, -1, 2, 0, 1);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (262, 'Name', '姓名', 1200, 8, 1, '', 0, -1, 3, 0, 1);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (262, 'Sex', '性别', 600, 8, 1, '', 0, -1, 4, 0, 1);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (262, 'JSState', '状态', 700, 8, 1, '', 0, -1, 5, 0, 1);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (262, 'OrderNo', '轮钟顺序', 900, 3, 7, '', 0, -1, 6, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag) VALUES (262, 'Remark', '备注', 1600, 8, 1, '', 0, -1, 7, 0, 1);
INSERT INTO DBTblList (ID, GridType, ParentID, SoftID, Name, tblName, Caption, TableGroup, TGField, Rows, Cols, RowHeight, ColWidth, lblWidth, SpaceColWidth, SpaceRowHeight, AutoCode, PreCode, Format, MsgID, NeedAuth, TableView, GridTypeG, HasToolBar, ControlType, OrderNo) VALUES (262, 262, 0, 0, 'YL_JS', 'YL_JS', '技师', '', '', 2, 4, 330, 2200, 1000, 100, 60, 0, '', '', 0, 0, 'YL_JS', 0, 0, 0, 0);
