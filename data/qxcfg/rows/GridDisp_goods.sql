-- The grids of the pop-up editor's goods browser: the goods list (4) and the stock, price and
-- bill-of-materials tabs (21, 22, 154) of the goods under the cursor.
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight)
VALUES (4, 'Pub_CJB', '商品列表', 0, 1, 0, 0, 300);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (4, 'Code', '编码', 1200, 8, 1, '', 0, -1, 1, 0, 1);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (4, 'Name', '名称', 1800, 8, 1, '', 0, -1, 2, 0, 1);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (4, 'XHType', '规格型号', 1200, 8, 1, '', 0, -1, 3, 0, 1);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (4, 'Unit', '单位', 600, 8, 1, '', 0, -1, 4, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (4, 'SalePrice', '售价', 900, 5, 7, '', 0, -1, 5, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (4, 'CostPrice', '成本价', 900, 5, 7, '', 0, -1, 6, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (4, 'BarCode', '条码', 1300, 8, 1, '', 0, -1, 7, 0, 1);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight)
VALUES (21, 'JXC_CKCJB', '库存信息', 0, 1, 0, 0, 300);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (21, 'CKName', '仓库', 1400, 8, 1, '', 0, -1, 1, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (21, 'CLCode', '商品编码', 1200, 8, 1, '', 0, -1, 2, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (21, 'Amount', '当前库存', 1000, 5, 7, '', 0, -1, 3, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (21, 'UpAmount', '库存上限', 1000, 5, 7, '', 0, -1, 4, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (21, 'DownAmount', '库存下限', 1000, 5, 7, '', 0, -1, 5, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight)
VALUES (22, 'Pub_CJPrice', '价格信息', 0, 1, 0, 0, 300);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (22, 'Code', '商品编码', 1200, 8, 1, '', 0, -1, 1, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (22, 'Unit', '单位', 600, 8, 1, '', 0, -1, 2, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (22, 'CostPrice', '成本价', 900, 5, 7, '', 0, -1, 3, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (22, 'SalePrice', '售价', 900, 5, 7, '', 0, -1, 4, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (22, 'CJPrice', '成交价', 900, 5, 7, '', 0, -1, 5, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (22, 'Cess', '税率', 700, 5, 7, '', 0, -1, 6, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight)
VALUES (154, 'SC_BOM', 'BOM信息', 0, 1, 0, 0, 300);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (154, 'Code', '物料编码', 1200, 8, 1, '', 0, -1, 1, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (154, 'Name', '物料名称', 1800, 8, 1, '', 0, -1, 2, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (154, 'Unit', '单位', 600, 8, 1, '', 0, -1, 3, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (154, 'Amount', '用量', 900, 5, 7, '', 0, -1, 4, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (154, 'Remark', '层次', 900, 8, 1, '', 0, -1, 5, 0, 0);
