-- The personnel module's report templates (layout 7001, the employee list): the staff card and
-- the staff roll, listed in the record window's report list and in the entry dialog.
INSERT INTO DBTblDftRpt (ID, ObjID, GridType, OrderNo, FileName, PrintPreview) VALUES (700101, 7001, 7001, 1, '员工档案卡', 0);
INSERT INTO DBTblDftRpt (ID, ObjID, GridType, OrderNo, FileName, PrintPreview) VALUES (700102, 7001, 7001, 2, '员工花名册', 0);
-- The staff roll's list: the staff of the printed employee's department (the view keys each row
-- by that employee), named by the roll template's sub-table list as grid type 7199.
INSERT INTO DBTblList (ID, GridType, ParentID, SoftID, Name, tblName, Caption, TableGroup, TGField, Rows, Cols, RowHeight, ColWidth, lblWidth, SpaceColWidth, SpaceRowHeight, AutoCode, PreCode, Format, MsgID, NeedAuth, TableView, GridTypeG, HasToolBar, ControlType, OrderNo)
VALUES (7199, 7199, 0, 17, 'v_RS_DeptRoll', 'RS_Employee', '部门花名册', '', '', 1, 1, 330, 2200, 1000, 100, 60, 0, '', '', 0, 0, 'v_RS_DeptRoll', 0, 0, 5, 0);
