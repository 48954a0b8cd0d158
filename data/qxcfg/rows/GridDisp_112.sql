-- Grid type 112: the page grid of the property-page settings dialog (TabPropInfo rows).
-- Captions and visibility are edited there; ID and OrderNo identify and order the rows.
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight)
VALUES (112, 'TabPropInfo', '属性页显示设置', 0, 1, 0, 0, 300);

INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (112, 'ID', 'ID', 600, 5, 7, '', -1, 0, 1, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (112, 'TabCaption', '属性页名称', 2400, 8, 1, '', 0, -1, 2, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (112, 'TabVisible', '显示', 800, 11, 4, '', 0, -1, 3, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (112, 'OrderNo', '次序', 800, 5, 7, '', 0, -1, 4, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (112, 'TableName', '数据表', 2000, 8, 1, '', 0, -1, 5, 0, 0);
