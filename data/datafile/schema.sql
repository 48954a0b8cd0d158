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
  IsHide INT DEFAULT 0,
  GridType INT DEFAULT 0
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
  HSTxDays DOUBLE DEFAULT 0,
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

-- Batch approval and approval lists: one summary row per record in a flow (OA_FlowAuthList)
-- and per record of a layout that needs approval (HT_Auth).
CREATE TABLE OA_FlowAuthList (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  DBID INT DEFAULT 0,
  FlowID INT DEFAULT 0,
  FlowSDate DATETIME,
  FlowEDate DATETIME,
  Code VARCHAR(255),
  Name VARCHAR(255),
  OrderCaption VARCHAR(255),
  AuthStepName VARCHAR(255),
  AuthStepNo INT DEFAULT 0,
  BillMan VARCHAR(255),
  BillDate DATETIME,
  AuthTime DATETIME,
  AuthMan VARCHAR(255),
  AuthResult VARCHAR(50),
  AuthStatus VARCHAR(50),
  NextAuthMan VARCHAR(255),
  AuthEdManList VARCHAR(255)
);

CREATE UNIQUE INDEX IX_OA_FlowAuthList_Obj ON OA_FlowAuthList (ObjID, DBID, FlowID);

CREATE TABLE HT_Auth (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  OrderID INT DEFAULT 0,
  ObjID DOUBLE DEFAULT 0,
  DBInputID INT DEFAULT 0,
  HTCode VARCHAR(255),
  ProjName VARCHAR(255),
  Cont TEXT,
  TableName VARCHAR(255),
  BillCode VARCHAR(255),
  FlowCurStep INT DEFAULT 0,
  FlowState VARCHAR(50),
  AuthMan VARCHAR(255),
  BillMan VARCHAR(255),
  BillDate DATETIME,
  AuthDate DATETIME,
  AuthResult VARCHAR(50),
  AuthMemo VARCHAR(255),
  FileName VARCHAR(255),
  RelPath VARCHAR(255),
  FilePath VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength DOUBLE DEFAULT 0,
  OrderType INT DEFAULT 0,
  OrderCaption VARCHAR(255)
);

CREATE UNIQUE INDEX IX_HT_Auth_Order ON HT_Auth (OrderID, OrderType);

-- ==== Approval flows ========================================================================
-- Flows per document type (DBID) and who may start them (UserListPerm: user names, or
-- "[所有人]" for everyone); StepS orders a user's flows. The flow code reads the view.
CREATE TABLE OA_FlowList (
  ID INT PRIMARY KEY,
  DBID INT DEFAULT 0,
  Name VARCHAR(255),
  UserListPerm TEXT,
  StepS INT DEFAULT 0,
  Remark VARCHAR(255)
);

CREATE VIEW v_OA_FlowList AS SELECT ID, DBID, Name, UserListPerm, StepS, Remark FROM OA_FlowList;

-- The steps of a flow (ObjID = OA_FlowList.ID), numbered from 1; AuthManList names the
-- approvers: user names and the placeholders "[本级领导]" and "[上级领导]".
CREATE TABLE OA_FlowStep (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  StepNo INT DEFAULT 0,
  Name VARCHAR(255),
  AuthManList TEXT
);

CREATE INDEX IX_OA_FlowStep_ObjID ON OA_FlowStep (ObjID, StepNo);

-- One row per approval step taken, numbered by the table in the order taken.
CREATE TABLE OA_AuthStep (
  ID INT PRIMARY KEY AUTOINCREMENT,
  DBID INT DEFAULT 0,
  FlowID INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  StepNo INT DEFAULT 0,
  StepName VARCHAR(255),
  AuthTime DATETIME,
  AuthMan VARCHAR(255),
  AuthResult VARCHAR(50),
  AuthNote TEXT,
  NextAuthMan TEXT,
  AuthStatus VARCHAR(50)
);

CREATE INDEX IX_OA_AuthStep_Obj ON OA_AuthStep (ObjID, DBID, FlowID);

-- ---------------------------------------------------------------------------------------
-- Tables of the after-save rules for members, customers, vendors and contract summaries:
-- members with their top-ups, stock bills and venue bills (balance, points, consumption and
-- grade follow them), customers with their stock movements and contact notes, sales-service
-- records with their service rows, vendors with their gradings, and the contract's approval
-- history, review settings, changes, archiving and document lists.
-- ---------------------------------------------------------------------------------------
CREATE TABLE Member (
  ID INT PRIMARY KEY,
  GroupID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  UseFlag INT DEFAULT 0,
  MemCardType INT DEFAULT 0,
  YHType INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255),
  Pwd VARCHAR(255),
  MemGrade VARCHAR(255),
  Sex VARCHAR(50),
  Phone VARCHAR(255),
  Mobile VARCHAR(255),
  HomeAddress VARCHAR(255),
  IDNumber VARCHAR(255),
  IDClass VARCHAR(255),
  Email VARCHAR(255),
  Birthday DATETIME,
  ComDay DATETIME,
  YHAgio DOUBLE DEFAULT 1,
  YHTypeVal DOUBLE DEFAULT 0,
  TotalJE DOUBLE DEFAULT 0,
  TotalJF DOUBLE DEFAULT 0,
  TotalXF DOUBLE DEFAULT 0,
  TotalXFCZK DOUBLE DEFAULT 0,
  Remark VARCHAR(255)
);
CREATE INDEX IX_Member_Code ON Member (Code);

-- Member grades: a member reaches the first grade, from the top, whose Data its points exceed.
CREATE TABLE Mem_Grade (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  Name VARCHAR(255),
  Data DOUBLE DEFAULT 0,
  Agio DOUBLE DEFAULT 1
);

-- Top-ups of a member (ObjID = Member.ID): amount paid in and points.
CREATE TABLE Mem_Pay (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code VARCHAR(255),
  JFDate DATETIME,
  JFValue DOUBLE DEFAULT 0,
  JF DOUBLE DEFAULT 0,
  EmpMan VARCHAR(255),
  Remark VARCHAR(255)
);
CREATE INDEX IX_Mem_Pay_ObjID ON Mem_Pay (ObjID);

-- Stock bills; ObjID is the partner (a member for member sales), InOutType 1 in, -1 out.
CREATE TABLE JXC_IOCK (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  GroupID INT DEFAULT 0,
  OrderType INT DEFAULT 0,
  InOutType INT DEFAULT 0,
  CheckFlag INT DEFAULT 0,
  BillCode VARCHAR(255),
  BillDate DATETIME,
  CustomerCode VARCHAR(255),
  CustomerName VARCHAR(255),
  CKName VARCHAR(255),
  SKMode VARCHAR(255),
  EmpMan VARCHAR(255),
  BillMan VARCHAR(255),
  TotalPrice DOUBLE DEFAULT 0,
  TotalJF DOUBLE DEFAULT 0,
  YSFMoney DOUBLE DEFAULT 0,
  WSFMoney DOUBLE DEFAULT 0,
  Remark VARCHAR(255)
);
CREATE INDEX IX_JXC_IOCK_ObjID ON JXC_IOCK (ObjID);
CREATE INDEX IX_JXC_IOCK_BillCode ON JXC_IOCK (BillCode);

-- Venue payments, tied to a member by its code.
CREATE TABLE Hotel_SFB (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderType INT DEFAULT 0,
  BillCode VARCHAR(255),
  RelBillCode VARCHAR(255),
  BillDate DATETIME,
  CustomerCode VARCHAR(255),
  CustomerName VARCHAR(255),
  SKMode VARCHAR(255),
  JSState VARCHAR(255),
  BillMan VARCHAR(255),
  TotalPrice DOUBLE DEFAULT 0,
  Remark VARCHAR(255)
);
CREATE INDEX IX_Hotel_SFB_CustomerCode ON Hotel_SFB (CustomerCode);

CREATE TABLE Pub_Customer (
  ID INT PRIMARY KEY,
  GroupID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  MarkF INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255),
  CorpName VARCHAR(255),
  CorpAddress VARCHAR(255),
  LinkMan VARCHAR(255),
  Phone VARCHAR(255),
  CorpFax VARCHAR(255),
  Email VARCHAR(255),
  Mobile VARCHAR(255),
  CrmCust1 VARCHAR(255),
  CrmCust2 VARCHAR(255),
  BillMan VARCHAR(255),
  BarCode VARCHAR(255),
  ImgUrl VARCHAR(255),
  LastRelDate DATETIME,
  CrmVal1 DOUBLE DEFAULT 0,
  CrmVal2 DOUBLE DEFAULT 0,
  CrmVal3 DOUBLE DEFAULT 0,
  TotalJE DOUBLE DEFAULT 0,
  TotalYSFMoney DOUBLE DEFAULT 0,
  TotalWSFMoney DOUBLE DEFAULT 0,
  Remark VARCHAR(255)
);
CREATE INDEX IX_Pub_Customer_Code ON Pub_Customer (Code);

-- Stock movements kept at a customer (ObjID = Pub_Customer.ID); StockIO 1 in, -1 out.
CREATE TABLE Crm_Stock (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  StockIO INT DEFAULT 0,
  StockDate DATETIME,
  Name VARCHAR(255),
  SVal1 DOUBLE DEFAULT 0,
  SVal2 DOUBLE DEFAULT 0,
  SVal3 DOUBLE DEFAULT 0,
  Remark VARCHAR(255)
);
CREATE INDEX IX_Crm_Stock_ObjID ON Crm_Stock (ObjID);

-- Contact notes of a customer.
CREATE TABLE CRM_NOTE (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  RelDate DATETIME,
  RelMan VARCHAR(255),
  Cont VARCHAR(255),
  Remark VARCHAR(255)
);
CREATE INDEX IX_CRM_NOTE_ObjID ON CRM_NOTE (ObjID);

-- Sold items under service, with the latest service date of each of the two kinds.
CREATE TABLE Crm_SaleSvc (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  GroupID INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255),
  AZDate DATETIME,
  BYDate1 DATETIME,
  BYDate2 DATETIME,
  BYPeriod1 INT DEFAULT 0,
  BYPeriod2 INT DEFAULT 0,
  Remark VARCHAR(255)
);

CREATE TABLE CRM_SALEBY (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  BYDate1 DATETIME,
  EmpMan VARCHAR(255),
  Remark VARCHAR(255)
);
CREATE INDEX IX_CRM_SALEBY_ObjID ON CRM_SALEBY (ObjID);

CREATE TABLE CRM_SALEBY2 (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  BYDate2 DATETIME,
  EmpMan VARCHAR(255),
  Remark VARCHAR(255)
);
CREATE INDEX IX_CRM_SALEBY2_ObjID ON CRM_SALEBY2 (ObjID);

CREATE TABLE Pub_Vender (
  ID INT PRIMARY KEY,
  GroupID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255),
  LinkMan VARCHAR(255),
  CorpTel VARCHAR(255),
  HeadShip VARCHAR(255),
  CorpFax VARCHAR(255),
  CorpAddress VARCHAR(255),
  CorpBankNumber VARCHAR(255),
  CorpBankName VARCHAR(255),
  LastGradeDate DATETIME,
  LastRKDate DATETIME,
  SumGrade DOUBLE DEFAULT 0,
  TotalJE DOUBLE DEFAULT 0,
  TotalYSFMoney DOUBLE DEFAULT 0,
  TotalWSFMoney DOUBLE DEFAULT 0,
  Remark VARCHAR(255)
);
CREATE INDEX IX_Pub_Vender_Code ON Pub_Vender (Code);

-- Gradings of a vendor: scores of up to sixteen criteria.
CREATE TABLE VEN_GRADE (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  GradeDate DATETIME,
  Grade0 DOUBLE DEFAULT 0,
  Grade1 DOUBLE DEFAULT 0,
  Grade2 DOUBLE DEFAULT 0,
  Grade3 DOUBLE DEFAULT 0,
  Grade4 DOUBLE DEFAULT 0,
  Grade5 DOUBLE DEFAULT 0,
  Grade6 DOUBLE DEFAULT 0,
  Grade7 DOUBLE DEFAULT 0,
  Grade8 DOUBLE DEFAULT 0,
  Grade9 DOUBLE DEFAULT 0,
  Grade10 DOUBLE DEFAULT 0,
  Grade11 DOUBLE DEFAULT 0,
  Grade12 DOUBLE DEFAULT 0,
  Grade13 DOUBLE DEFAULT 0,
  Grade14 DOUBLE DEFAULT 0,
  Grade15 DOUBLE DEFAULT 0,
  EmpMan VARCHAR(255),
  Remark VARCHAR(255)
);
CREATE INDEX IX_VEN_GRADE_ObjID ON VEN_GRADE (ObjID);

-- Approval rows of a record (ObjID = the contract).
CREATE TABLE OA_AUTH (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  FlowCurStep INT DEFAULT 0,
  AuthDate DATETIME,
  AuthMan VARCHAR(255),
  AuthResult VARCHAR(255),
  FlowState VARCHAR(255),
  AuthMemo VARCHAR(255)
);
CREATE INDEX IX_OA_AUTH_ObjID ON OA_AUTH (ObjID);

-- Review settings of a contract: up to seven reviewers.
CREATE TABLE HT_SCS (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  EmpMan1 VARCHAR(255),
  EmpMan2 VARCHAR(255),
  EmpMan3 VARCHAR(255),
  EmpMan4 VARCHAR(255),
  EmpMan5 VARCHAR(255),
  EmpMan6 VARCHAR(255),
  EmpMan7 VARCHAR(255),
  Remark VARCHAR(255)
);
CREATE INDEX IX_HT_SCS_ObjID ON HT_SCS (ObjID);

-- Changes of a contract.
CREATE TABLE HT_CBG (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  BGDate DATETIME,
  BGCont VARCHAR(255),
  BGMoney DOUBLE DEFAULT 0,
  EmpMan VARCHAR(255),
  Remark VARCHAR(255)
);
CREATE INDEX IX_HT_CBG_ObjID ON HT_CBG (ObjID);

-- Archiving records of a contract.
CREATE TABLE HT_GD (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  GDDate DATETIME,
  GDCode VARCHAR(255),
  EmpMan VARCHAR(255),
  Remark VARCHAR(255)
);
CREATE INDEX IX_HT_GD_ObjID ON HT_GD (ObjID);

-- Documents of a contract.
CREATE TABLE HT_ZLZW (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  ZLCode VARCHAR(255),
  ZLName VARCHAR(255),
  Remark VARCHAR(255)
);
CREATE INDEX IX_HT_ZLZW_ObjID ON HT_ZLZW (ObjID);

-- Equipment documents of a contract; saving one changes nothing else.
CREATE TABLE HT_SBZL (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  ZLCode VARCHAR(255),
  ZLName VARCHAR(255),
  Remark VARCHAR(255)
);
CREATE INDEX IX_HT_SBZL_ObjID ON HT_SBZL (ObjID);
