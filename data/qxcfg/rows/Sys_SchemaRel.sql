-- The schema release of this build's configuration: raised when its shipped tables or rows
-- change, so that configuration files of earlier builds are offered the upgrade.
INSERT INTO Sys_SchemaRel (RelNo) VALUES (9);
