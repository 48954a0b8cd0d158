-- Caption languages "qxLan.sys": one FrmList row per target (window, grid, toolbar ...),
-- one FrmDetail row per caption element of a target.
CREATE TABLE FrmList (
  ID INT PRIMARY KEY,
  Code VARCHAR(255),
  Name VARCHAR(255),
  OrderNo INT
);

CREATE INDEX IX_FrmList_Code ON FrmList (Code);

CREATE TABLE FrmDetail (
  ID INT PRIMARY KEY,
  ObjID INT,
  OrderNo INT,
  Code VARCHAR(255),
  Name VARCHAR(255),
  Caption VARCHAR(255),
  Title VARCHAR(255)
);

CREATE INDEX IX_FrmDetail_ObjID ON FrmDetail (ObjID);
