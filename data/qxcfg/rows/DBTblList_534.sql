-- Definition row 534: the users of the data file listed by permission group, opened by the
-- rights window's "用户设置" in permission-group mode. The permission groups (Sys_PermGroup) are
-- the group tree and a user's group is Sys_Users.PermID: a click on a group lists its users.
-- Grid type 534 shows the user's code and name.
INSERT INTO DBTblList (ID, GridType, ParentID, SoftID, Name, tblName, Caption, TableGroup, TGField, Rows, Cols, RowHeight, ColWidth, lblWidth, SpaceColWidth, SpaceRowHeight, AutoCode, PreCode, Format, MsgID, NeedAuth, TableView, GridTypeG, HasToolBar, ControlType, OrderNo)
VALUES (534, 534, 0, 0, 'Sys_Users', 'Sys_Users', '用户设置', 'Sys_PermGroup', 'PermID', 2, 2, 330, 2200, 1000, 100, 60, 0, '', '', 1073, 0, 'Sys_Users', 0, 0, 0, 0);

INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight)
VALUES (534, 'Sys_Users', '用户设置', 0, 1, 0, 0, 300);

INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (534, 'ID', 'ID', 600, 3, 7, '', -1, 0, 1, 0, 0);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (534, 'Code', '编号', 1200, 8, 1, '', 0, -1, 2, 0, 1);
INSERT INTO GridDisp (GridType, Key, Caption, Width, DataType, Alignment, Format, IsHidden, IsShow, OrderNo, SqlNo, SQLFlag)
VALUES (534, 'Name', '用户名', 1800, 8, 1, '', 0, -1, 3, 0, 1);
