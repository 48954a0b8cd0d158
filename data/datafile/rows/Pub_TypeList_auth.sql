-- The review opinions offered when a decision is recorded (the input dialog's opinion list,
-- Code AuthCont); the project approval list edits them as its templates (list key 308).
-- "同意" is the decision a project's settlement waits for.
INSERT INTO Pub_TypeList (ID, Code, Name, tblName, DataField, GridType, OrderNo, ParentID, NotDropDown, IsTree) VALUES (308, 'AuthCont', '审核模板', '', '', 0, 308, 0, 0, 0);
INSERT INTO Pub_TypeDetail (ID, ObjID, ParentID, OrderNo, Code, Name) VALUES (30801, 308, 0, 1, '01', '同意');
INSERT INTO Pub_TypeDetail (ID, ObjID, ParentID, OrderNo, Code, Name) VALUES (30802, 308, 0, 2, '02', '不同意');
INSERT INTO Pub_TypeDetail (ID, ObjID, ParentID, OrderNo, Code, Name) VALUES (30803, 308, 0, 3, '03', '修改后再审');
