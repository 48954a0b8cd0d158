-- The personnel module's report templates (layout 7001, the employee list): the staff card and
-- the staff roll, listed in the record window's report list and in the entry dialog.
INSERT INTO DBTblDftRpt (ID, ObjID, GridType, OrderNo, FileName, PrintPreview) VALUES (700101, 7001, 7001, 1, '员工档案卡', 0);
INSERT INTO DBTblDftRpt (ID, ObjID, GridType, OrderNo, FileName, PrintPreview) VALUES (700102, 7001, 7001, 2, '员工花名册', 0);
