-- The row IDs of the goods list (4), the price tab (22) and the bill-of-materials tab (154),
-- hidden: the goods window deletes, moves, reorders and writes back rows by them. Ordered before
-- the shown columns.
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (4, 'ID', 'ID', 600, 3, 7, '', -1, 0, 0, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (22, 'ID', 'ID', 600, 3, 7, '', -1, 0, 0, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (154, 'ID', 'ID', 600, 3, 7, '', -1, 0, 0, 0, 0);
-- The dates of a goods item's stock in a warehouse, edited in the stock tab with the date picker.
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (21, 'BeginDate', '入库日期', 1100, 7, 1, '', 0, -1, 6, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (21, 'BuildDate', '生产日期', 1100, 7, 1, '', 0, -1, 7, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (21, 'EndDate', '到期日期', 1100, 7, 1, '', 0, -1, 8, 0, 0);
