-- The six layout tables (grid definitions, entry layouts, bill kinds): part of the system
-- configuration and the whole of the style-file template "style.grd", which carries layouts
-- between installations.

-- Grid definitions: one GridList row per grid type, one GridDisp row per column.
CREATE TABLE GridList (
  GridType INT PRIMARY KEY,
  TblName VARCHAR(255),
  ChineseName VARCHAR(255),
  SoftID INT,
  FixRows INT,
  FrozenCols INT,
  WordWrap INT,
  RowHeight INT,
  FuncList TEXT
);

CREATE TABLE GridDisp (
  ID INT PRIMARY KEY AUTOINCREMENT,
  GridType INT,
  Key VARCHAR(255),
  Caption VARCHAR(255),
  Name VARCHAR(250),
  Width INT,
  DataType INT,
  Alignment INT,
  Format VARCHAR(255),
  IsHidden BOOLEAN DEFAULT 0,
  IsShow BOOLEAN DEFAULT 0,
  OrderNo INT,
  SqlNo INT,
  SQLFlag INT,
  SortMode VARCHAR(50),
  TotalFunc VARCHAR(50),
  EditType VARCHAR(50),
  FlagC INT,
  FlagE INT,
  DBNotExist INT
);

CREATE INDEX IX_GridDisp_GridType ON GridDisp (GridType, OrderNo);

-- Table layouts (ID = GridType for layouts made by the designer) and their placed fields.
CREATE TABLE DBTblList (
  ID INT PRIMARY KEY,
  GridType INT,
  ParentID INT,
  SoftID INT,
  Name VARCHAR(255),
  tblName VARCHAR(255),
  Caption VARCHAR(255),
  TableGroup VARCHAR(255),
  TGField VARCHAR(255),
  ParentPath VARCHAR(255),
  Rows INT,
  Cols INT,
  RowHeight INT,
  ColWidth INT,
  lblWidth INT,
  SpaceColWidth INT,
  SpaceRowHeight INT,
  AutoCode BOOLEAN DEFAULT 0,
  PreCode VARCHAR(255),
  DateField VARCHAR(255),
  Format VARCHAR(255),
  RptFileName VARCHAR(255),
  MsgID INT,
  NeedAuth INT,
  TableView VARCHAR(255),
  TableSub VARCHAR(255),
  TableSubView VARCHAR(255),
  GridTypeC INT,
  TableRel VARCHAR(255),
  DateCode VARCHAR(255),
  RelField VARCHAR(255),
  PropType INT,
  ShowSelObj INT,
  ShowExec INT,
  GridTypeG INT,
  TableMain VARCHAR(255),
  StrNavIndex TEXT,
  PropIDList TEXT,
  FuncList TEXT,
  FieldListCalc TEXT,
  HasToolBar INT,
  ControlType INT,
  OrderNo INT
);

CREATE TABLE DBTblField (
  ID INT PRIMARY KEY,
  ObjID INT,
  GridType INT,
  Row INT,
  Col INT,
  Code VARCHAR(255),
  Field VARCHAR(255),
  Title VARCHAR(255),
  Style INT,
  RowCount INT,
  ColCount INT,
  HasButton INT,
  CmbStyle INT,
  IsLocked INT,
  NotNull INT,
  DataType INT,
  DataFormat INT
);

CREATE INDEX IX_DBTblField_ObjID ON DBTblField (ObjID);

-- Bill kinds (ID = layout number) and their header fields.
CREATE TABLE OrderList (
  ID INT PRIMARY KEY,
  OrderType INT,
  Name VARCHAR(255),
  Caption VARCHAR(255),
  GridType INT,
  ChildGridType INT,
  BusinessType INT,
  InOutType INT,
  RelGridType INT,
  GridTypeG INT,
  SoftID INT,
  ParentID INT,
  IsHide INT,
  OrderNo INT,
  tblName VARCHAR(255),
  TableView VARCHAR(255),
  TGField VARCHAR(255),
  TableGroup VARCHAR(255),
  TableGroupEx VARCHAR(255),
  TableName VARCHAR(255),
  TableProp VARCHAR(255),
  TableSubView VARCHAR(255),
  StrNavIndex TEXT,
  PropIDList TEXT,
  Rows INT,
  Cols INT,
  RowHeight INT,
  ColWidth INT,
  lblWidth INT,
  SpaceColWidth INT,
  SpaceRowHeight INT,
  AutoCode BOOLEAN DEFAULT 0,
  PreCode VARCHAR(255),
  DateField VARCHAR(255),
  Format VARCHAR(255),
  RptFileName VARCHAR(255),
  ParentPath VARCHAR(255)
);

CREATE TABLE OrderField (
  ID INT PRIMARY KEY,
  ObjID INT,
  OrderType INT,
  GridType INT,
  Row INT,
  Col INT,
  Code VARCHAR(255),
  Field VARCHAR(255),
  Title VARCHAR(255),
  Style INT,
  RowCount INT,
  ColCount INT,
  HasButton INT,
  CmbStyle INT,
  IsLocked INT,
  NotNull INT,
  DataType INT,
  DataFormat INT
);

CREATE INDEX IX_OrderField_ObjID ON OrderField (ObjID);
