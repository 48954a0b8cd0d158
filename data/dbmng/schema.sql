-- Data-file manager "dbmng.sys": the list of data files (account sets).
-- DBName is the data file's base name (stand-alone) or the server database's name.
CREATE TABLE DBList (
  DBName VARCHAR(255) PRIMARY KEY,
  ChineseName VARCHAR(255),
  DBSource VARCHAR(255),
  CreateTime DATETIME,
  IsDft INT DEFAULT 0
);
