-- The default stand-alone data file, marked as the default. Its DBSource is the bare file
-- name: the installation's folder is not known when this file is built, so the program
-- finds a DBSource without a folder in the folder that holds the default data file.
INSERT INTO DBList (DBName, ChineseName, DBSource, IsDft)
VALUES ('qxrecordsData', '默认帐套', 'qxrecordsData.sys', 1);
