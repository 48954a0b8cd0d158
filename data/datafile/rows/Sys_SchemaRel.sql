-- The schema release of this build's data files: raised when the shipped tables, views or
-- rows change, so that files of earlier builds are offered the upgrade.
INSERT INTO Sys_SchemaRel (RelNo) VALUES (11);
