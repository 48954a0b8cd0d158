-- System configuration "qxcfg.sys": modules, grid definitions, entry layouts, bill kinds,
-- statistics entries, window positions. Always a SQLite file, also in the server edition.
-- Texts up to 255 characters are VARCHAR(255); lists that can grow longer are TEXT.

-- Structure version (highest DBSysVer) and content version (highest SysVer.ValueF).
CREATE TABLE DBInfo (
  DBSysVer INT,
  DBVer INT
);

CREATE TABLE SysVer (
  ValueF INT
);

-- ValueF 1 once the module's layout tables have been copied in.
CREATE TABLE SysInfo (
  ValueF INT
);

-- One row per module.
CREATE TABLE SoftParm (
  SoftID INT PRIMARY KEY,
  Name VARCHAR(255),
  Caption VARCHAR(255),
  GridType INT,
  MsgID INT,
  ColorObjID INT,
  TableGroup VARCHAR(255),
  TableName VARCHAR(255),
  ViewName VARCHAR(255),
  ParentKey VARCHAR(255),
  TabPropInfo VARCHAR(255),
  TableColor VARCHAR(255),
  DftCfgFile VARCHAR(255),
  DftDBMtlFile VARCHAR(255),
  StrIndex TEXT,
  StrNavIndex TEXT,
  RoleStrIndex TEXT,
  StrGridListIndex TEXT,
  RptStrIndex TEXT,
  DBIDIndex TEXT,
  FLowIndex TEXT,
  CheckList TEXT,
  TableList TEXT
);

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

-- A bill kind's header fields with the raster sizes of the kind.
CREATE VIEW OrderListField AS
SELECT OrderField.*, OrderList.lblWidth, OrderList.ColWidth, OrderList.RowHeight,
       OrderList.SpaceColWidth, OrderList.SpaceRowHeight
FROM OrderField INNER JOIN OrderList ON OrderField.ObjID = OrderList.ID;

-- Report templates of table layouts and of bill kinds.
CREATE TABLE DBTblDftRpt (
  ID INT PRIMARY KEY,
  ObjID INT,
  GridType INT,
  OrderNo INT,
  FileName VARCHAR(255),
  PrintPreview BOOLEAN DEFAULT 0
);

CREATE TABLE OrderDftRpt (
  ID INT PRIMARY KEY,
  ObjID INT,
  GridType INT,
  OrderNo INT,
  FileName VARCHAR(255),
  PrintPreview BOOLEAN DEFAULT 0
);

-- Statistics tree and the report templates of its entries.
CREATE TABLE AnlyList (
  ID INT PRIMARY KEY,
  ParentID INT,
  OrderNo INT,
  SoftID INT,
  Code VARCHAR(255),
  Name VARCHAR(255),
  RelKey VARCHAR(255),
  GridType INT,
  BuildType INT,
  SqlConType INT,
  IsTip INT,
  TipDays INT,
  ShowXJ INT,
  ShowZJ INT,
  RsCount INT,
  tblType INT,
  ShowPhoto INT,
  IsHide INT DEFAULT 0,
  ChartType DOUBLE,
  DateCode VARCHAR(255),
  RptFileName VARCHAR(255),
  GroupCode VARCHAR(255),
  TblName VARCHAR(255),
  SqlQuery TEXT
);

CREATE TABLE AnlyDftRptFile (
  ID INT PRIMARY KEY,
  ObjID INT,
  OrderNo INT,
  FileName VARCHAR(255)
);

-- Grouped item editors and pickers.
CREATE TABLE TypeList (
  ID INT PRIMARY KEY,
  Code VARCHAR(255),
  Name VARCHAR(255),
  GridType INT,
  GridTypeG INT,
  GridTypeCmb INT,
  TableName VARCHAR(255),
  TableGroup VARCHAR(255),
  ParentKey VARCHAR(255),
  ViewName VARCHAR(255),
  PropIDList TEXT
);

-- Group tabs of a module and their property pages.
CREATE TABLE TabPropM (
  ID INT,
  SoftID INT,
  OrderNo INT,
  TabData INT,
  TabCaption VARCHAR(255),
  TabVisible BOOLEAN DEFAULT 0,
  HasToolBar BOOLEAN DEFAULT 0,
  GridType INT,
  GridChild INT,
  GridChildWidth INT,
  ControlType INT,
  OrderType INT,
  TableName VARCHAR(255),
  ChildTableName VARCHAR(255),
  ViewName VARCHAR(255)
);

CREATE TABLE TabPropInfo (
  ID INT,
  ObjID INT,
  SoftID INT,
  OrderNo INT,
  TabData INT,
  TabCaption VARCHAR(255),
  TabVisible BOOLEAN DEFAULT 0,
  HasToolBar BOOLEAN DEFAULT 0,
  GridType INT,
  GridChild INT,
  GridChildWidth INT,
  ControlType INT,
  OrderType INT,
  TableName VARCHAR(255),
  ChildTableName VARCHAR(255),
  ViewName VARCHAR(255)
);

-- Window and splitter positions, in twips, keyed by Name (no unique key).
CREATE TABLE RegPostion (
  Name VARCHAR(255),
  State INT,
  Left INT,
  Top INT,
  Width INT,
  Height INT
);

CREATE INDEX IX_RegPostion_Name ON RegPostion (Name);

-- Cascade deletes: rows of TableRel ("|"-separated) that point at a deleted record.
CREATE TABLE SysTblRelD (
  TableName VARCHAR(255),
  RelKey VARCHAR(255),
  RelKey2 VARCHAR(255),
  TableRel TEXT
);

-- Countries and provinces; cities with their post code as the first column.
CREATE TABLE AreaGroup (
  ID INT PRIMARY KEY,
  ParentID INT,
  OrderNo INT,
  Name VARCHAR(255)
);

CREATE TABLE AreaCity (
  PostCode VARCHAR(20),
  ID INT PRIMARY KEY,
  ObjID INT,
  OrderNo INT,
  City VARCHAR(255)
);

-- Report-template tree.
CREATE TABLE RptList (
  ID INT PRIMARY KEY,
  ParentID INT,
  RptType INT,
  OrderNo INT,
  FileName VARCHAR(255)
);
