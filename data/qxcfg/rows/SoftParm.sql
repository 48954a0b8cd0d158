-- The personnel module (17), this build's module. Its grid definitions are those of the
-- modules 0 (shared) and 17.
INSERT INTO SoftParm (SoftID, Caption, GridType, ColorObjID, TableGroup, TableName, ViewName, ParentKey, StrGridListIndex)
VALUES (17, 'zazuzuzi', 7001, 0, 'RS_EmpGroup', 'RS_Employee', 'RS_Employee', 'GroupID', '0,17');
