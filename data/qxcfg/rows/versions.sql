-- A fresh configuration carries every column, so the start-up schema patches (versions 0
-- and 1) do not run, and its content version enables every layout column (formulas need 7).
INSERT INTO DBInfo (DBSysVer, DBVer) VALUES (2, 1);
INSERT INTO SysVer (ValueF) VALUES (7);
-- The layouts ship in this file already: the one-time copy from the module's default
-- configuration file is marked done.
INSERT INTO SysInfo (ValueF) VALUES (1);
