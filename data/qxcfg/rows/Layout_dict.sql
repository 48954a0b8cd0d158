-- Grid type 12: the entries of a dictionary list (Pub_TypeDetail) in the dictionary editor.
-- ID stays read-only; Name and Code are edited in place; SName follows Name.
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (12, 'Pub_TypeDetail', '类别明细', 0, 1, 0, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(12, 'ID', 'ID', 'ID', 600, 3, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(12, 'Code', '编码', '编码', 1000, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(12, 'Name', '名称', '名称', 2000, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(12, 'SName', '拼音码', '拼音码', 1000, 8, 1, '', 0, 0, 4, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(12, 'Data', '数值', '数值', 800, 3, 7, '', 0, 0, 5, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(12, 'Remark', '备注', '备注', 2000, 8, 1, '', 0, 0, 6, 0, 0, '', '', 'tpEdit', 0, 0, 0),
(12, 'IsSys', '系统', '系统', 600, 8, 4, '', 0, 0, 7, 0, 0, '', '', 'tpRead', 0, 0, 0);

-- Grid type 199: the items of a step decision (name and decision), kept as JSON in one cell.
INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList)
VALUES (199, '', '执行项目', 0, 1, 0, 0, 300, '');

INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES
(199, 'Name', '项目', '项目', 2400, 8, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0),
(199, 'Result', '结果', '结果', 1000, 8, 4, '', 0, 0, 2, 0, 0, '', '', 'tpRead', 0, 0, 0),
(199, 'Remark', '说明', '说明', 2400, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpEdit', 0, 0, 0);

-- Layout 12: the entry form of a dictionary entry (Pub_TypeDetail), used when an entry is
-- added to a tree-shaped list: code, name and remark on one column.
INSERT INTO DBTblList (ID, GridType, ParentID, SoftID, Name, tblName, Caption, TableGroup, TGField, Rows, Cols, RowHeight, ColWidth, lblWidth, SpaceColWidth, SpaceRowHeight, AutoCode, PreCode, Format, MsgID, NeedAuth, TableView, GridTypeG, HasToolBar, ControlType, OrderNo)
VALUES (12, 12, 0, 0, 'Pub_TypeDetail', 'Pub_TypeDetail', '类别明细', '', '', 3, 2, 330, 2600, 1000, 100, 60, 0, '', '', 0, 0, 'Pub_TypeDetail', 0, 0, 0, 0);
INSERT INTO DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, Style, RowCount, ColCount, HasButton, CmbStyle, IsLocked, "notnull", DataType, DataFormat) VALUES (1201, 12, 12, 1, 2, 'Code', 'Code', '编码', 0, 1, 1, 0, 0, 0, 0, 0, 0);
INSERT INTO DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, Style, RowCount, ColCount, HasButton, CmbStyle, IsLocked, "notnull", DataType, DataFormat) VALUES (1202, 12, 12, 2, 2, 'Name', 'Name', '名称', 0, 1, 1, 0, 0, 0, 1, 0, 0);
INSERT INTO DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, Title, Style, RowCount, ColCount, HasButton, CmbStyle, IsLocked, "notnull", DataType, DataFormat) VALUES (1203, 12, 12, 3, 2, 'Remark', 'Remark', '备注', 0, 1, 1, 0, 0, 0, 0, 0, 0);
