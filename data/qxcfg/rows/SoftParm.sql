-- The personnel module (17), this build's module. Its grid definitions are those of the
-- modules 0 (shared) and 17.
INSERT INTO SoftParm (SoftID, Caption, GridType, ColorObjID, StrGridListIndex)
VALUES (17, 'zazuzuzi', 0, 0, '0,17');
