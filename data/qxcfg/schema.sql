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

-- The schema release the file was made or last upgraded for.
CREATE TABLE Sys_SchemaRel (
  RelNo INT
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

-- The six layout tables are in common/Layout.sql.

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
