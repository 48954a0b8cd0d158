-- Dictionary lists. Defined once for the data files and for the system configuration, whose
-- copy the dictionary editor loads into a data file column by column. Numbers default to 0
-- as in the rest of the data file.
CREATE TABLE Pub_TypeList (
  ID INT PRIMARY KEY,
  Code VARCHAR(255),
  Name VARCHAR(255),
  tblName VARCHAR(255),
  DataField VARCHAR(255),
  GridType INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  ParentID INT DEFAULT 0,
  NotDropDown INT DEFAULT 0,
  IsTree INT DEFAULT 0
);
