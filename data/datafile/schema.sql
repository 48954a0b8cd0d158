-- A data file (account set): the template "tmpqx.sys" that new data files are copied from,
-- and the default stand-alone data file. Number columns default to 0 (except keys): the
-- program counts an unwritten number as 0, and the old engine gave number fields 0 as well.
-- Pub_TypeList is defined in common/Pub_TypeList.sql.

-- Structure version of the data file (highest DBVer).
CREATE TABLE Sys_DBInfo (
  DBVer INT
);

-- Per-data-file parameters, one row per Code. Value holds texts (paths, passwords, field
-- lists), so it is a long text. No key: ID is a plain number and several rows may share it.
CREATE TABLE Pub_ParmSet (
  ParentID INT DEFAULT 0,
  ID INT DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(50),
  OrderNo INT DEFAULT 0,
  Value TEXT,
  IsSys INT DEFAULT 0
);

-- Company data, offered to report templates as company variables.
CREATE TABLE Sys_Info (
  ID INT PRIMARY KEY,
  Code VARCHAR(255),
  Name VARCHAR(255),
  Cont TEXT,
  IsOrg INT DEFAULT 0,
  OrderNo INT DEFAULT 0
);

-- Operation log. The writer sets neither ID nor OccurTime: the table numbers the rows and
-- stamps them with the local time.
CREATE TABLE Sys_Log (
  ID INT PRIMARY KEY AUTOINCREMENT,
  BillCode VARCHAR(255),
  Action VARCHAR(255),
  Operation VARCHAR(255),
  LoginUserName VARCHAR(255),
  ComputerName VARCHAR(255),
  ComputerIP VARCHAR(255),
  ComputerUser VARCHAR(255),
  Resultion VARCHAR(50),
  OccurTime DATETIME DEFAULT CURRENT_TIMESTAMP,
  TJYear INT DEFAULT 0,
  TJMonth INT DEFAULT 0,
  FlagL INT DEFAULT 0,
  FlagO INT DEFAULT 0
);

CREATE INDEX IX_Sys_Log_OccurTime ON Sys_Log (OccurTime);
CREATE INDEX IX_Sys_Log_BillCode ON Sys_Log (BillCode);

-- Users (a tree by ParentID), user groups, permission groups, the rights tree and the
-- rights of each owner.
CREATE TABLE Sys_Users (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255),
  Pwd VARCHAR(255),
  GroupID INT DEFAULT 0,
  PermID INT DEFAULT 0,
  AuthGrade INT DEFAULT 0,
  IsGroup INT DEFAULT 0,
  UserAuthID INT DEFAULT 0,
  IsTemp INT DEFAULT 0,
  UserName VARCHAR(255),
  Grade INT DEFAULT 0
);

CREATE TABLE Sys_UGroup (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255),
  RelKey VARCHAR(255),
  IsHide INT DEFAULT 0,
  GridType INT DEFAULT 0,
  HasChild INT DEFAULT 0
);

CREATE TABLE Sys_PermGroup (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Name VARCHAR(255)
);

CREATE TABLE Sys_Roles (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255),
  PermString VARCHAR(255)
);

-- ID is numbered by the table, or given explicitly (largest + 1) in group mode.
CREATE TABLE Sys_Permission (
  ID INT PRIMARY KEY AUTOINCREMENT,
  UserID INT DEFAULT 0,
  RoleID INT DEFAULT 0,
  IsRpt INT DEFAULT 0,
  PermID INT DEFAULT 0,
  PermString TEXT
);

CREATE INDEX IX_Sys_Permission_UserID ON Sys_Permission (UserID);

-- Unit and currency conversions.
CREATE TABLE Sys_UnitTran (
  Name VARCHAR(255),
  BaseUnit VARCHAR(255),
  XS DOUBLE DEFAULT 0,
  OrderNo INT DEFAULT 0
);

CREATE TABLE Sys_MoneyTran (
  Name VARCHAR(255),
  BaseUnit VARCHAR(255),
  XS DOUBLE DEFAULT 0,
  OrderNo INT DEFAULT 0
);

-- Member discount types (YHType 3: count cards), read into memory at login.
-- Colours and sizes of goods, in groups (read after login).
CREATE TABLE FZ_Color (ID INT PRIMARY KEY, OrderNo INT DEFAULT 0, Code VARCHAR(50), Name VARCHAR(255));
CREATE TABLE FZ_ColorGroup (ID INT PRIMARY KEY, OrderNo INT DEFAULT 0, Name VARCHAR(255));
CREATE TABLE FZ_ColorRel (ObjID INT NOT NULL, ID INT NOT NULL);
CREATE UNIQUE INDEX IX_FZ_ColorRel ON FZ_ColorRel (ObjID, ID);
CREATE TABLE FZ_Size (ID INT PRIMARY KEY, OrderNo INT DEFAULT 0, Code VARCHAR(50), Name VARCHAR(255));
CREATE TABLE FZ_SizeGroup (ID INT PRIMARY KEY, OrderNo INT DEFAULT 0, Name VARCHAR(255));
CREATE TABLE FZ_SizeRel (ObjID INT NOT NULL, ID INT NOT NULL);
CREATE UNIQUE INDEX IX_FZ_SizeRel ON FZ_SizeRel (ObjID, ID);

CREATE TABLE Mem_YHType (
  ID INT PRIMARY KEY,
  Name VARCHAR(255),
  YHType INT DEFAULT 0,
  Agio DOUBLE DEFAULT 0,
  OrderNo INT DEFAULT 0
);

-- Dictionary entries (ObjID = Pub_TypeList.ID; departments are list 51). Colour 0 = none.
CREATE TABLE Pub_TypeDetail (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255),
  SName VARCHAR(255),
  Data INT DEFAULT 0,
  InOutType INT DEFAULT 0,
  ChangeType INT DEFAULT 0,
  IsSys INT DEFAULT 0,
  ForeColor INT DEFAULT 0,
  BackColor INT DEFAULT 0,
  Agio DOUBLE DEFAULT 0,
  YHAgio DOUBLE DEFAULT 0,
  FileName VARCHAR(255),
  Remark VARCHAR(255)
);

CREATE INDEX IX_Pub_TypeDetail_ObjID ON Pub_TypeDetail (ObjID, OrderNo);

-- Staff.
-- The personnel module's department tree (a group table: ID, ParentID, Code, Name, OrderNo,
-- RelKey, IsHide); employees point into it by GroupID.
CREATE TABLE RS_EmpGroup (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255),
  RelKey VARCHAR(255),
  IsHide INT DEFAULT 0
);

CREATE TABLE RS_Employee (
  ID INT PRIMARY KEY,
  GroupID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255),
  DepartMent VARCHAR(255),
  NewDepartMent VARCHAR(255),
  HeadShip VARCHAR(255),
  GWType VARCHAR(255),
  Tel VARCHAR(255),
  MobileTel VARCHAR(255),
  ZZState VARCHAR(255),
  GZBankNumber VARCHAR(255),
  EmpMan VARCHAR(255),
  Birthday DATETIME,
  RZDate DATETIME,
  Age INT DEFAULT 0,
  WorkYears INT DEFAULT 0,
  HSTxDays INT DEFAULT 0,
  WorkMonths INT DEFAULT 0,
  AgeMonths INT DEFAULT 0,
  WorkYearMonth VARCHAR(255),
  AgeYearMonth VARCHAR(255),
  Sex VARCHAR(50),
  IDCard VARCHAR(50),
  Nation VARCHAR(50),
  NativePlace VARCHAR(255),
  Education VARCHAR(50),
  School VARCHAR(255),
  Speciality VARCHAR(255),
  Marriage VARCHAR(50),
  Politics VARCHAR(50),
  Email VARCHAR(255),
  Address VARCHAR(255),
  ImgUrl VARCHAR(255),
  Remark TEXT,
  MarkF INT DEFAULT 0
);
-- What staff lists filter and order by: the group, code, name and the dates searched on.
CREATE INDEX IX_RS_Employee_GroupID ON RS_Employee (GroupID, ID);
CREATE INDEX IX_RS_Employee_Code ON RS_Employee (Code);
CREATE INDEX IX_RS_Employee_Name ON RS_Employee (Name);
CREATE INDEX IX_RS_Employee_Birthday ON RS_Employee (Birthday);
CREATE INDEX IX_RS_Employee_RZDate ON RS_Employee (RZDate);

-- Goods groups (the category tree of the goods), with the kitchen printer of each group.
CREATE TABLE Pub_CJGroup (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255),
  RelKey VARCHAR(255),
  IsHide INT DEFAULT 0,
  DftPrint VARCHAR(255)
);

-- Codes the numbering has handed out on the server and whose rows may not be saved yet: a
-- held code is stepped over, so two users asking at once get different codes. Holds older
-- than two days are dropped by the numbering itself.
CREATE TABLE Sys_CodeReserve (
  ID INT PRIMARY KEY AUTOINCREMENT,
  TableName VARCHAR(64) NOT NULL,
  FieldName VARCHAR(64) NOT NULL,
  Code VARCHAR(255) NOT NULL,
  ReserveTime DATETIME DEFAULT CURRENT_TIMESTAMP
);

CREATE UNIQUE INDEX IX_Sys_CodeReserve_Code ON Sys_CodeReserve (TableName, FieldName, Code);

-- Salary account sets, their employees, their months and the months' salary sheets (one row
-- per employee and month).
CREATE TABLE GZ_ZTB (
  ID INT PRIMARY KEY,
  Name VARCHAR(255),
  OrderNo INT DEFAULT 0
);

-- The salary columns of an account set (ObjID = GZ_ZTB.ID), kept in the grouped item editor.
CREATE TABLE GZ_ZTDetail (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(255),
  OrderNo INT DEFAULT 0,
  Width INT DEFAULT 1005,
  Alignment INT DEFAULT 1,
  Format VARCHAR(50),
  DataType INT DEFAULT 0,
  TypeF INT DEFAULT 0,
  IsUse BOOLEAN DEFAULT -1,
  ChangeType INT DEFAULT 0,
  InOutType INT DEFAULT 0
);

CREATE INDEX IX_GZ_ZTDetail_ObjID ON GZ_ZTDetail (ObjID, OrderNo);

CREATE TABLE GZ_ZTRYB (
  ID INT PRIMARY KEY,
  ZTID INT DEFAULT 0,
  EmpID INT DEFAULT 0
);

CREATE INDEX IX_GZ_ZTRYB_ZTID ON GZ_ZTRYB (ZTID, EmpID);

CREATE TABLE GZ_GZZT (
  ID INT PRIMARY KEY,
  ZTID INT DEFAULT 0,
  Name VARCHAR(255),
  GZDate DATETIME,
  GZYear INT DEFAULT 0,
  GZMonth INT DEFAULT 0,
  GZDays INT DEFAULT 0,
  QQDays DOUBLE DEFAULT 0,
  IsJZ INT DEFAULT 0,
  IsDft INT DEFAULT 0
);

CREATE INDEX IX_GZ_GZZT_ZTID ON GZ_GZZT (ZTID, GZYear, GZMonth);

CREATE TABLE GZ_GZDetail (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  EmpID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  GZDepartMent VARCHAR(255),
  JBGZ CURRENCY DEFAULT 0,
  GWGZ CURRENCY DEFAULT 0,
  JTBZ CURRENCY DEFAULT 0,
  JJ CURRENCY DEFAULT 0,
  KK CURRENCY DEFAULT 0,
  CQDays DOUBLE DEFAULT 0,
  QQDays DOUBLE DEFAULT 0,
  DayGZ CURRENCY DEFAULT 0,
  YFGZ CURRENCY DEFAULT 0,
  SJ CURRENCY DEFAULT 0,
  Sum CURRENCY DEFAULT 0,
  Remark VARCHAR(255)
);

CREATE INDEX IX_GZ_GZDetail_ObjID ON GZ_GZDetail (ObjID, EmpID);

-- Personnel dossier pages of the staff window (ObjID = RS_Employee.ID): archive files with
-- their lending movements (RS_DAIO, ObjID and PID = the archive file), transfers, attendance,
-- and the staff member's attachments and photos (attachment rows, ContB holds a stored body).
CREATE TABLE RS_DAB (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  GroupID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(255),
  DAType VARCHAR(50),
  Pages INT DEFAULT 0,
  SaveAddress VARCHAR(255),
  ZCIOType VARCHAR(50),
  JYManL VARCHAR(255),
  JYDate DATETIME,
  BillDate DATETIME,
  EmpMan VARCHAR(255),
  Remark VARCHAR(255)
);
CREATE INDEX IX_RS_DAB_ObjID ON RS_DAB (ObjID);

CREATE TABLE RS_DAIO (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  PID INT DEFAULT 0,
  JCDate DATETIME,
  ZCIOType VARCHAR(50),
  EmpMan VARCHAR(255),
  Reason VARCHAR(255),
  Remark VARCHAR(255)
);
CREATE INDEX IX_RS_DAIO_PID ON RS_DAIO (PID);

CREATE TABLE RS_DDGL (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  DDDate DATETIME,
  OldDepartment VARCHAR(255),
  NewDepartment VARCHAR(255),
  OldHeadShip VARCHAR(255),
  NewHeadShip VARCHAR(255),
  NewGroupID INT DEFAULT 0,
  NewGWType VARCHAR(255),
  Reason VARCHAR(255),
  EmpMan VARCHAR(255),
  Remark VARCHAR(255)
);
CREATE INDEX IX_RS_DDGL_ObjID ON RS_DDGL (ObjID);

CREATE TABLE RS_KQB (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  TXDate DATETIME,
  KQType VARCHAR(50),
  JBDays DOUBLE DEFAULT 0,
  TXDays DOUBLE DEFAULT 0,
  Remark VARCHAR(255)
);
CREATE INDEX IX_RS_KQB_ObjID ON RS_KQB (ObjID);

CREATE TABLE RS_EmpFJ (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  GroupID INT DEFAULT 0,
  FileName VARCHAR(255),
  FilePath VARCHAR(255),
  FileDate DATETIME,
  FileExt VARCHAR(50),
  FileLength INT DEFAULT 0,
  Cont VARCHAR(255),
  NoteF VARCHAR(255),
  EmpMan VARCHAR(255),
  Remark VARCHAR(255),
  RelPath VARCHAR(255),
  ContB BLOB
);
CREATE INDEX IX_RS_EmpFJ_ObjID ON RS_EmpFJ (ObjID);

CREATE TABLE RS_EmpImg (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  GroupID INT DEFAULT 0,
  FileName VARCHAR(255),
  FilePath VARCHAR(255),
  FileDate DATETIME,
  FileExt VARCHAR(50),
  FileLength INT DEFAULT 0,
  Cont VARCHAR(255),
  NoteF VARCHAR(255),
  EmpMan VARCHAR(255),
  Remark VARCHAR(255),
  RelPath VARCHAR(255),
  ContB BLOB
);
CREATE INDEX IX_RS_EmpImg_ObjID ON RS_EmpImg (ObjID);

-- Attachments: the attachment tables of contracts (HT_IMG, HT_IMG2) and of goods pictures
-- (Pub_CJImg), and the attachment groups (HT_FileGroup) that GroupID points to. ObjID is the
-- owning record; FilePath the stored copy (long enough for a 255-byte name in a deep folder);
-- ContB the file's bytes on the server edition.
CREATE TABLE HT_FileGroup (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Name VARCHAR(255)
);

CREATE TABLE HT_IMG (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo DOUBLE DEFAULT 0,
  FileName VARCHAR(255),
  FilePath TEXT,
  FileDate DATETIME,
  FileExt VARCHAR(50),
  FileLength INT DEFAULT 0,
  Cont VARCHAR(255),
  NoteF VARCHAR(255),
  EmpMan VARCHAR(255),
  Remark VARCHAR(255),
  GroupID INT DEFAULT 0,
  RelPath TEXT,
  ContB BLOB
);
CREATE INDEX IX_HT_IMG_ObjID ON HT_IMG (ObjID);

CREATE TABLE HT_IMG2 (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo DOUBLE DEFAULT 0,
  FileName VARCHAR(255),
  FilePath TEXT,
  FileDate DATETIME,
  FileExt VARCHAR(50),
  FileLength INT DEFAULT 0,
  Cont VARCHAR(255),
  NoteF VARCHAR(255),
  EmpMan VARCHAR(255),
  Remark VARCHAR(255),
  GroupID INT DEFAULT 0,
  RelPath TEXT,
  ContB BLOB
);
CREATE INDEX IX_HT_IMG2_ObjID ON HT_IMG2 (ObjID);

CREATE TABLE Pub_CJImg (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo DOUBLE DEFAULT 0,
  FileName VARCHAR(255),
  FilePath TEXT,
  FileDate DATETIME,
  FileExt VARCHAR(50),
  FileLength INT DEFAULT 0,
  Cont VARCHAR(255),
  NoteF VARCHAR(255),
  EmpMan VARCHAR(255),
  Remark VARCHAR(255),
  GroupID INT DEFAULT 0,
  RelPath TEXT,
  ContB BLOB
);
CREATE INDEX IX_Pub_CJImg_ObjID ON Pub_CJImg (ObjID);
