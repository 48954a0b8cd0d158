-- A data file (account set): the template "tmpqx.sys" that new data files are copied from,
-- and the default stand-alone data file. Number columns default to 0 (except keys): the
-- program counts an unwritten number as 0, and the old engine gave number fields 0 as well.
-- Pub_TypeList is defined in common/Pub_TypeList.sql.

-- Structure version of the data file (highest DBVer).
CREATE TABLE Sys_DBInfo (
  DBVer INT
);

-- The schema release the file was made or last upgraded for (DBVer stays the structure
-- version the record code tests); a file of a later release is refused by an earlier program.
CREATE TABLE Sys_SchemaRel (
  RelNo INT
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
  MarkF INT DEFAULT 0,
  LZDate DATETIME,
  HTEndDate DATETIME,
  SYEndDate DATETIME
);
-- What staff lists filter and order by: the group, code, name and the dates searched on.
CREATE INDEX IX_RS_Employee_GroupID ON RS_Employee (GroupID, ID);
CREATE INDEX IX_RS_Employee_Code ON RS_Employee (Code);
CREATE INDEX IX_RS_Employee_Name ON RS_Employee (Name);
CREATE INDEX IX_RS_Employee_Birthday ON RS_Employee (Birthday);
CREATE INDEX IX_RS_Employee_RZDate ON RS_Employee (RZDate);
-- The staff of each employee's department (the group both are filed under), keyed by that
-- employee (ObjID): the staff roll printed from one record lists the record's department.
CREATE VIEW v_RS_DeptRoll AS SELECT B.*, A.ID AS ObjID FROM RS_Employee A INNER JOIN RS_Employee B ON B.GroupID = A.GroupID ORDER BY B.Code, B.ID;

-- The header row a printed statistics result carries (one row, in memory only).
CREATE TABLE Anly_SqlContent (
  ID INT PRIMARY KEY AUTOINCREMENT,
  BeginDate DATETIME,
  EndDate DATETIME,
  BillMan VARCHAR(255),
  TotalAmount DOUBLE,
  TotalPrice DOUBLE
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

-- ==== Equipment: the asset register and the tables its after-save rules read and write =====
-- (EquipMent, repairs, maintenance, issue and lending, transfers with their bill and approval
-- rows, accidents, fuel, daily running, depreciation, the cost ledger Equip_FY with its
-- allocations, asset-bill summaries, handovers and the asset bills that name a person).
-- Amounts and ratios are DOUBLE so that SQLite keeps them as reals: a ratio of two whole
-- numbers must not become an integer division.

CREATE TABLE EquipMent (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  GroupID INT DEFAULT 0,
  IsMain INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255),
  BarCode VARCHAR(255),
  XHType VARCHAR(255),
  Factory VARCHAR(255),
  GBCode VARCHAR(255),
  EquipType VARCHAR(255),
  EquipAddType VARCHAR(255),
  LYType VARCHAR(50),
  AccountType VARCHAR(255),
  LBSubject VARCHAR(255),
  SJSubject VARCHAR(255),
  Vender VARCHAR(255),
  Unit VARCHAR(50),
  CWCode VARCHAR(255),
  ZCIOType VARCHAR(50),
  UseState VARCHAR(50),
  WXState VARCHAR(50),
  JYZSCode VARCHAR(255),
  JYState VARCHAR(50),
  JYResult VARCHAR(255),
  DBState VARCHAR(50),
  DelReason VARCHAR(255),
  UseDepartMent VARCHAR(255),
  NewDepartMent VARCHAR(255),
  DepartMent VARCHAR(255),
  UseTeam VARCHAR(255),
  Address VARCHAR(255),
  CKName VARCHAR(255),
  BGMan VARCHAR(50),
  EmpMan VARCHAR(50),
  ProjName VARCHAR(255),
  BillMan VARCHAR(50),
  AuthStatus VARCHAR(50),
  BeginDate DATETIME,
  BuildDate DATETIME,
  BuyDate DATETIME,
  EditDate DATETIME,
  WXDateN DATETIME,
  BYDateN DATETIME,
  JYDateL DATETIME,
  JYDateN DATETIME,
  DelDate DATETIME,
  Amount DOUBLE DEFAULT 0,
  AmountIn DOUBLE DEFAULT 0,
  AmountOut DOUBLE DEFAULT 0,
  AmountInReal DOUBLE DEFAULT 0,
  AmountOutReal DOUBLE DEFAULT 0,
  AmountKC DOUBLE DEFAULT 0,
  AmountBG DOUBLE DEFAULT 0,
  AmountCZ DOUBLE DEFAULT 0,
  AmountHB DOUBLE DEFAULT 0,
  AmountDJ DOUBLE DEFAULT 0,
  SumP DOUBLE DEFAULT 0,
  LJYZHours DOUBLE DEFAULT 0,
  InMoney DOUBLE DEFAULT 0,
  OutMoney DOUBLE DEFAULT 0,
  SumZJVal DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  OriginValue DOUBLE DEFAULT 0,
  PriceED DOUBLE DEFAULT 0,
  YHED DOUBLE DEFAULT 0,
  UseYears DOUBLE DEFAULT 0,
  DayRent DOUBLE DEFAULT 0,
  WXPeriod DOUBLE DEFAULT 0,
  BYPeriod DOUBLE DEFAULT 0,
  JYPeriod VARCHAR(50)
);

-- Repairs of an item.
CREATE TABLE Equip_WX (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  RelID INT DEFAULT 0,
  BillCode VARCHAR(255),
  WXType VARCHAR(50),
  BYType VARCHAR(50),
  WXState VARCHAR(50),
  WXDate DATETIME,
  WXEndDate DATETIME,
  TotalPrice DOUBLE DEFAULT 0
);

CREATE INDEX IX_Equip_WX_ObjID ON Equip_WX (ObjID);

-- Maintenance of an item.
CREATE TABLE Equip_BY (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  BYDate DATETIME,
  BYDateN DATETIME
);

CREATE INDEX IX_Equip_BY_ObjID ON Equip_BY (ObjID);

-- Issue and lending of an item.
CREATE TABLE Equip_IO (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  ZCIOType VARCHAR(50),
  JCDate DATETIME,
  SumRent DOUBLE DEFAULT 0
);

CREATE INDEX IX_Equip_IO_ObjID ON Equip_IO (ObjID);

-- Transfers of an item.
CREATE TABLE Equip_DBGL (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  DBDate DATETIME,
  NewDepartment VARCHAR(255),
  NewAddress VARCHAR(255),
  NewBGMan VARCHAR(50),
  NewTeam VARCHAR(255),
  NewProjName VARCHAR(255)
);

CREATE INDEX IX_Equip_DBGL_ObjID ON Equip_DBGL (ObjID);

-- Transfer bills, with the approval columns their approval rows keep up to date.
CREATE TABLE Equip_DBM (
  ID INT PRIMARY KEY,
  Code VARCHAR(255),
  BillDate DATETIME,
  BillMan VARCHAR(50),
  AuthResult VARCHAR(50),
  FlowState VARCHAR(50),
  FlowCurStep INT DEFAULT 0,
  FlowCurNo INT DEFAULT 0,
  AuthDate DATETIME,
  AuthMan VARCHAR(50),
  AuthManList VARCHAR(255)
);

-- Approval rows of a transfer bill.
CREATE TABLE Equip_DBAUTH (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  FlowCurNo INT DEFAULT 0,
  FlowCurStep INT DEFAULT 0,
  FlowState VARCHAR(50),
  AuthResult VARCHAR(50),
  AuthManList VARCHAR(255)
);

CREATE INDEX IX_Equip_DBAUTH_ObjID ON Equip_DBAUTH (ObjID);

-- Accidents.
CREATE TABLE Equip_SG (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  SGDate DATETIME,
  TJFY DOUBLE DEFAULT 0,
  SGSHMoney DOUBLE DEFAULT 0,
  SGSumFY DOUBLE DEFAULT 0
);

-- Refuelling.
CREATE TABLE Equip_RY (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  JYDate DATETIME,
  SumP DOUBLE DEFAULT 0
);

-- Running statistics of an item (one row per period).
CREATE TABLE Equip_Days (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  MonthL DATETIME,
  MonthN DATETIME,
  SumP DOUBLE DEFAULT 0,
  PerCQ DOUBLE DEFAULT 0,
  CQDays DOUBLE DEFAULT 0,
  ZDDays DOUBLE DEFAULT 0,
  PerWH DOUBLE DEFAULT 0,
  WXDays DOUBLE DEFAULT 0,
  YHYX DOUBLE DEFAULT 0,
  Amount DOUBLE DEFAULT 0,
  LJYZHours DOUBLE DEFAULT 0,
  YHJC DOUBLE DEFAULT 0,
  YHED DOUBLE DEFAULT 0,
  JCRY DOUBLE DEFAULT 0,
  JCJE DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  YZMoney DOUBLE DEFAULT 0,
  PriceED DOUBLE DEFAULT 0
);

-- Monthly depreciation.
CREATE TABLE Equip_ZJDetail (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  ZJDate DATETIME,
  CurMonthZJVal DOUBLE DEFAULT 0
);

CREATE INDEX IX_Equip_ZJDetail_ObjID ON Equip_ZJDetail (ObjID);

-- Cost allocations, spread over their Equip_FY rows (PID = allocation).
CREATE TABLE Equip_FYM (
  ID INT PRIMARY KEY,
  Code VARCHAR(255),
  TJDate DATETIME,
  RYFY DOUBLE DEFAULT 0,
  GPSF DOUBLE DEFAULT 0,
  RGF1 DOUBLE DEFAULT 0,
  RGF2 DOUBLE DEFAULT 0,
  WXJJF DOUBLE DEFAULT 0,
  WXCLF DOUBLE DEFAULT 0,
  RHYF DOUBLE DEFAULT 0,
  QGF DOUBLE DEFAULT 0
);

-- The equipment cost ledger: one row per booked cost. WXID, RYID, SGID, ZJID lead back to the
-- source row; fuel and daily-use rows both key by RYID, so SrcTable names the source table of
-- a daily-use row ("EQUIP_DAYS"; empty for everything else).
CREATE TABLE Equip_FY (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  PID INT DEFAULT 0,
  TJDate VARCHAR(50),
  FYLY VARCHAR(50),
  IOType INT DEFAULT 0,
  WXID INT DEFAULT 0,
  RYID INT DEFAULT 0,
  SGID INT DEFAULT 0,
  ZJID INT DEFAULT 0,
  SrcTable VARCHAR(50),
  WXF DOUBLE DEFAULT 0,
  RANYOU DOUBLE DEFAULT 0,
  SGF DOUBLE DEFAULT 0,
  ZJF DOUBLE DEFAULT 0,
  RYFY DOUBLE DEFAULT 0,
  GPSF DOUBLE DEFAULT 0,
  RGF1 DOUBLE DEFAULT 0,
  RGF2 DOUBLE DEFAULT 0,
  WXJJF DOUBLE DEFAULT 0,
  WXCLF DOUBLE DEFAULT 0,
  RHYF DOUBLE DEFAULT 0,
  QGF DOUBLE DEFAULT 0,
  WXHJXF DOUBLE DEFAULT 0
);

CREATE INDEX IX_Equip_FY_ObjID ON Equip_FY (ObjID);
CREATE INDEX IX_Equip_FY_PID ON Equip_FY (PID);

-- Summaries over selected asset bills of one table (tblName, their IDs in ObjIDList).
CREATE TABLE Equip_LSM (
  ID INT PRIMARY KEY AUTOINCREMENT,
  DBID INT DEFAULT 0,
  BillMan VARCHAR(50),
  BillDate DATETIME,
  OrderCaption VARCHAR(255),
  tblName VARCHAR(64),
  ObjIDList TEXT,
  EquipAddType VARCHAR(255),
  LYType VARCHAR(50),
  DepartMent VARCHAR(255),
  OldDepartMent VARCHAR(255),
  UseDepartMent VARCHAR(255),
  OldUseDepartMent VARCHAR(255),
  AccountType VARCHAR(255),
  LBSubject VARCHAR(255),
  CWCode VARCHAR(255),
  TotalPrice DOUBLE DEFAULT 0,
  TotalAmount DOUBLE DEFAULT 0,
  TotalPrice1 DOUBLE DEFAULT 0,
  TotalPrice2 DOUBLE DEFAULT 0,
  TotalPrice11 DOUBLE DEFAULT 0,
  TotalPrice12 DOUBLE DEFAULT 0,
  TotalPrice21 DOUBLE DEFAULT 0,
  TotalPrice22 DOUBLE DEFAULT 0
);

-- Handovers of items from one person to another.
CREATE TABLE Equip_ZCJJ (
  ID INT PRIMARY KEY,
  BillDate DATETIME,
  OldBillMan VARCHAR(50),
  NewBillMan VARCHAR(50),
  OldBGMan VARCHAR(50),
  NewBGMan VARCHAR(50)
);

-- Asset bills (issue, disposal, change) that name a person in charge; CWFlag marks a bill
-- taken into a summary.
CREATE TABLE Equip_ZCIO (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  GroupID INT DEFAULT 0,
  CWCode VARCHAR(255),
  DepartMent VARCHAR(255),
  UseDepartMent VARCHAR(255),
  LBSubject VARCHAR(255),
  AccountType VARCHAR(255),
  EquipAddType VARCHAR(255),
  LYType VARCHAR(50),
  BillDate DATETIME,
  SumMary VARCHAR(255),
  Amount1 DOUBLE DEFAULT 0,
  SumP1 DOUBLE DEFAULT 0,
  Amount2 DOUBLE DEFAULT 0,
  SumP2 DOUBLE DEFAULT 0,
  EquipType VARCHAR(255),
  ZCIOType VARCHAR(50),
  AuthStatus VARCHAR(50),
  BillMan VARCHAR(50),
  CWFlag INT DEFAULT 0,
  AmountEx DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  SumP DOUBLE DEFAULT 0
);

CREATE TABLE Equip_ZCCZ (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  GroupID INT DEFAULT 0,
  CWCode VARCHAR(255),
  DepartMent VARCHAR(255),
  UseDepartMent VARCHAR(255),
  LBSubject VARCHAR(255),
  AccountType VARCHAR(255),
  EquipAddType VARCHAR(255),
  LYType VARCHAR(50),
  EquipType VARCHAR(255),
  ZCIOType VARCHAR(50),
  AuthStatus VARCHAR(50),
  BillMan VARCHAR(50),
  CWFlag INT DEFAULT 0,
  AmountEx DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  SumP DOUBLE DEFAULT 0,
  BJMoney DOUBLE DEFAULT 0
);

CREATE TABLE Equip_ZCBG (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  GroupID INT DEFAULT 0,
  CWCode VARCHAR(255),
  DepartMent VARCHAR(255),
  UseDepartMent VARCHAR(255),
  LBSubject VARCHAR(255),
  AccountType VARCHAR(255),
  EquipAddType VARCHAR(255),
  LYType VARCHAR(50),
  OldDepartMent VARCHAR(255),
  OldUseDepartMent VARCHAR(255),
  EquipType VARCHAR(255),
  ZCIOType VARCHAR(50),
  AuthStatus VARCHAR(50),
  BillMan VARCHAR(50),
  CWFlag INT DEFAULT 0,
  AmountEx DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  SumP DOUBLE DEFAULT 0
);

-- Maintenance (Equip_WXJH) and inspection (Equip_JYJH) plans of an item. JHType: 0 fixed-time
-- cycle, 1 running-time cycle, 2 one-off. JHState: 0 ended, 1 running-time plan not due,
-- 2 overdue, 3 due today, 4 tomorrow, 5 within 30 days, 6 later, 7 running hours exceeded.
CREATE TABLE Equip_WXJH (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255),
  JHType INT DEFAULT 0,
  JHState INT DEFAULT 1,
  Period DOUBLE DEFAULT 0,
  PeriodUnit VARCHAR(50),
  DateL DATETIME,
  DateN DATETIME
);

CREATE TABLE Equip_JYJH (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255),
  JHType INT DEFAULT 0,
  JHState INT DEFAULT 1,
  Period DOUBLE DEFAULT 0,
  PeriodUnit VARCHAR(50),
  DateL DATETIME,
  DateN DATETIME
);

-- Running records: hours run (Period) from DateL to DateN, and the bill codes of the first-
-- and second-level maintenance done on the record's day.
CREATE TABLE Equip_YX (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  DateL DATETIME,
  DateN DATETIME,
  Period DOUBLE DEFAULT 0,
  LJYZHours DOUBLE DEFAULT 0,
  BY1 VARCHAR(255),
  BY2 VARCHAR(255)
);

CREATE INDEX IX_Equip_YX_ObjID ON Equip_YX (ObjID);

-- Usage records of an item.
CREATE TABLE Equip_SYD (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  SYBeginDate DATETIME,
  SYEndDate DATETIME
);

-- Usage statistics of an item per month (Equip_TJD), quarter (Equip_TJS: the quarter's total
-- and its months 1 to 3) and year (Equip_TJY: the year's total and its quarters 1 to 4).
CREATE TABLE Equip_TJD (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  TJYear INT DEFAULT 0,
  TJMonth INT DEFAULT 0,
  TJSeason INT DEFAULT 0,
  TJDate DATETIME,
  ZDDays DOUBLE DEFAULT 0,
  WHDays DOUBLE DEFAULT 0,
  CKDays DOUBLE DEFAULT 0,
  SYDays DOUBLE DEFAULT 0,
  LYDays DOUBLE DEFAULT 0,
  XCGZDays DOUBLE DEFAULT 0,
  XCWHDays DOUBLE DEFAULT 0,
  YZHours DOUBLE DEFAULT 0,
  XCLYDays DOUBLE DEFAULT 0
);

CREATE UNIQUE INDEX IX_Equip_TJD_Obj ON Equip_TJD (ObjID, TJYear, TJMonth);

CREATE TABLE Equip_TJS (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  TJYear INT DEFAULT 0,
  TJSeason INT DEFAULT 0,
  TJDate DATETIME,
  ZDDays DOUBLE DEFAULT 0,
  WHDays DOUBLE DEFAULT 0,
  WHDays1 DOUBLE DEFAULT 0,
  WHDays2 DOUBLE DEFAULT 0,
  WHDays3 DOUBLE DEFAULT 0,
  CKDays DOUBLE DEFAULT 0,
  CKDays1 DOUBLE DEFAULT 0,
  CKDays2 DOUBLE DEFAULT 0,
  CKDays3 DOUBLE DEFAULT 0,
  SYDays DOUBLE DEFAULT 0,
  SYDays1 DOUBLE DEFAULT 0,
  SYDays2 DOUBLE DEFAULT 0,
  SYDays3 DOUBLE DEFAULT 0,
  LYDays DOUBLE DEFAULT 0,
  LYDays1 DOUBLE DEFAULT 0,
  LYDays2 DOUBLE DEFAULT 0,
  LYDays3 DOUBLE DEFAULT 0,
  XCGZDays DOUBLE DEFAULT 0,
  XCGZDays1 DOUBLE DEFAULT 0,
  XCGZDays2 DOUBLE DEFAULT 0,
  XCGZDays3 DOUBLE DEFAULT 0,
  XCWHDays DOUBLE DEFAULT 0,
  XCWHDays1 DOUBLE DEFAULT 0,
  XCWHDays2 DOUBLE DEFAULT 0,
  XCWHDays3 DOUBLE DEFAULT 0,
  YZHours DOUBLE DEFAULT 0,
  YZHours1 DOUBLE DEFAULT 0,
  YZHours2 DOUBLE DEFAULT 0,
  YZHours3 DOUBLE DEFAULT 0,
  XCLYDays DOUBLE DEFAULT 0,
  XCLYDays1 DOUBLE DEFAULT 0,
  XCLYDays2 DOUBLE DEFAULT 0,
  XCLYDays3 DOUBLE DEFAULT 0
);

CREATE UNIQUE INDEX IX_Equip_TJS_Obj ON Equip_TJS (ObjID, TJYear, TJSeason);

CREATE TABLE Equip_TJY (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  TJYear INT DEFAULT 0,
  ZDDays DOUBLE DEFAULT 0,
  WHDays DOUBLE DEFAULT 0,
  WHDays1 DOUBLE DEFAULT 0,
  WHDays2 DOUBLE DEFAULT 0,
  WHDays3 DOUBLE DEFAULT 0,
  WHDays4 DOUBLE DEFAULT 0,
  CKDays DOUBLE DEFAULT 0,
  CKDays1 DOUBLE DEFAULT 0,
  CKDays2 DOUBLE DEFAULT 0,
  CKDays3 DOUBLE DEFAULT 0,
  CKDays4 DOUBLE DEFAULT 0,
  SYDays DOUBLE DEFAULT 0,
  SYDays1 DOUBLE DEFAULT 0,
  SYDays2 DOUBLE DEFAULT 0,
  SYDays3 DOUBLE DEFAULT 0,
  SYDays4 DOUBLE DEFAULT 0,
  LYDays DOUBLE DEFAULT 0,
  LYDays1 DOUBLE DEFAULT 0,
  LYDays2 DOUBLE DEFAULT 0,
  LYDays3 DOUBLE DEFAULT 0,
  LYDays4 DOUBLE DEFAULT 0,
  XCGZDays DOUBLE DEFAULT 0,
  XCGZDays1 DOUBLE DEFAULT 0,
  XCGZDays2 DOUBLE DEFAULT 0,
  XCGZDays3 DOUBLE DEFAULT 0,
  XCGZDays4 DOUBLE DEFAULT 0,
  XCWHDays DOUBLE DEFAULT 0,
  XCWHDays1 DOUBLE DEFAULT 0,
  XCWHDays2 DOUBLE DEFAULT 0,
  XCWHDays3 DOUBLE DEFAULT 0,
  XCWHDays4 DOUBLE DEFAULT 0,
  YZHours DOUBLE DEFAULT 0,
  YZHours1 DOUBLE DEFAULT 0,
  YZHours2 DOUBLE DEFAULT 0,
  YZHours3 DOUBLE DEFAULT 0,
  YZHours4 DOUBLE DEFAULT 0,
  XCLYDays DOUBLE DEFAULT 0,
  XCLYDays1 DOUBLE DEFAULT 0,
  XCLYDays2 DOUBLE DEFAULT 0,
  XCLYDays3 DOUBLE DEFAULT 0,
  XCLYDays4 DOUBLE DEFAULT 0
);

CREATE UNIQUE INDEX IX_Equip_TJY_Obj ON Equip_TJY (ObjID, TJYear);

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

-- The approval steps a project goes through (one per record layout, OrderType), listed beside
-- the project's HT_Auth rows; NeedAuth 1: the step must be agreed before the project settles.
CREATE TABLE HT_AUTHTemp (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  OrderType INT DEFAULT 0,
  OrderCaption VARCHAR(255),
  NeedAuth INT DEFAULT 0,
  AuthRequire VARCHAR(255)
);

-- ==== Approval flows =================================================================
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
-- Contract tables: contracts (HTB) and projects (HT_XMB) with the detail rows whose saves
-- keep their summary columns up to date (HT_XMB, HT_GCB, HT_FKMX, HT_SFJH, HT_SFB, HT_SKB,
-- HT_FKB, HT_FPGL, HT_KPGL, HT_COST, HT_PRODUCT, HT_CBF, HT_CLGY, HT_JDGL, HT_FJ_GZZB,
-- HT_YJS, HT_JSGL, HT_XMJS, HT_SB, HT_SBJS, HT_YZB, HT_FJ_YZSP; views v_HT_FKB, v_HT_SBJS).
-- Amounts are DOUBLE so that percentages divide as decimals on both engines.
-- ---------------------------------------------------------------------------------------

-- Contracts, a tree by ParentID (0 at the top), with their summary columns.
CREATE TABLE HTB (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  HasChild INT DEFAULT 0,
  GroupID INT DEFAULT 0,
  XMID INT DEFAULT 0,
  SBIOType INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  CheckFlag INT DEFAULT 0,
  FlagE INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255),
  BarCode VARCHAR(255),
  XMName VARCHAR(255),
  GCLBCode VARCHAR(255),
  GCLB VARCHAR(255),
  GCType VARCHAR(255),
  CBLB VARCHAR(255),
  Vender VARCHAR(255),
  Customer VARCHAR(255),
  WGState VARCHAR(255),
  GCState VARCHAR(255),
  GCJSState VARCHAR(255),
  GCJSQK VARCHAR(255),
  GDCode VARCHAR(255),
  GDFlag VARCHAR(255),
  GDState VARCHAR(255),
  ZLList VARCHAR(255),
  CLGY VARCHAR(255),
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  HTCust1 VARCHAR(255),
  HTCust2 VARCHAR(255),
  HTCust3 VARCHAR(255),
  HTCust4 VARCHAR(255),
  HTCust5 VARCHAR(255),
  JDMemo TEXT,
  BillDate DATETIME,
  BeginDate DATETIME,
  EndDate DATETIME,
  KGDate DATETIME,
  WGDate DATETIME,
  BGDate DATETIME,
  GDDate DATETIME,
  QJBeginDate DATETIME,
  QJEndDate DATETIME,
  AuthDate DATETIME,
  FKDate DATETIME,
  ExecMan VARCHAR(255),
  Price DOUBLE DEFAULT 0,
  TotalPrice DOUBLE DEFAULT 0,
  BZRate DOUBLE DEFAULT 0,
  AuthMoney DOUBLE DEFAULT 0,
  AuthDiffMoney DOUBLE DEFAULT 0,
  Amount DOUBLE DEFAULT 0,
  XMVal1 DOUBLE DEFAULT 0,
  XMVal2 DOUBLE DEFAULT 0,
  XMVal3 DOUBLE DEFAULT 0,
  XMVal4 DOUBLE DEFAULT 0,
  XMVal5 DOUBLE DEFAULT 0,
  CusVal1 DOUBLE DEFAULT 0,
  CusVal2 DOUBLE DEFAULT 0,
  LJYSFMoney DOUBLE DEFAULT 0,
  CurExec DOUBLE DEFAULT 0,
  PerExec DOUBLE DEFAULT 0,
  CurCont DOUBLE DEFAULT 0,
  SumCont DOUBLE DEFAULT 0,
  SumJSMoney DOUBLE DEFAULT 0,
  SumWJSMoney DOUBLE DEFAULT 0,
  SumCost DOUBLE DEFAULT 0,
  SumCostReal DOUBLE DEFAULT 0,
  SumCLCB DOUBLE DEFAULT 0,
  SumRGF DOUBLE DEFAULT 0,
  SumCLF DOUBLE DEFAULT 0,
  SumFBF DOUBLE DEFAULT 0,
  FBF DOUBLE DEFAULT 0,
  CLF DOUBLE DEFAULT 0,
  LR DOUBLE DEFAULT 0,
  LRL DOUBLE DEFAULT 0,
  SumExec DOUBLE DEFAULT 0,
  CurMonExec DOUBLE DEFAULT 0,
  CurYearExec DOUBLE DEFAULT 0,
  SumYSFMoney DOUBLE DEFAULT 0,
  SumWSFMoney DOUBLE DEFAULT 0,
  CurMonYSF DOUBLE DEFAULT 0,
  CurYearYSF DOUBLE DEFAULT 0,
  PerYSF DOUBLE DEFAULT 0,
  SumKPMoney DOUBLE DEFAULT 0,
  PerKP DOUBLE DEFAULT 0,
  SumKPWSFMoney DOUBLE DEFAULT 0,
  SumWKPMoney DOUBLE DEFAULT 0,
  CurMonKP DOUBLE DEFAULT 0,
  CurYearKP DOUBLE DEFAULT 0,
  SumYSMoney DOUBLE DEFAULT 0,
  SumWSMoney DOUBLE DEFAULT 0,
  SumFKMoneySQ DOUBLE DEFAULT 0,
  SumFKMoneySJ DOUBLE DEFAULT 0,
  SumYFFBF DOUBLE DEFAULT 0,
  SumYFCLF DOUBLE DEFAULT 0,
  SumWFFBF DOUBLE DEFAULT 0,
  SumWFCLF DOUBLE DEFAULT 0,
  PerYFFBF DOUBLE DEFAULT 0,
  PerYFCLF DOUBLE DEFAULT 0,
  SumYFMoney DOUBLE DEFAULT 0,
  SumWFMoney DOUBLE DEFAULT 0,
  PerYF DOUBLE DEFAULT 0,
  BillMan VARCHAR(255),
  AuthStepName VARCHAR(255),
  AuthStatus VARCHAR(255),
  AuthResult VARCHAR(255),
  AuthNote VARCHAR(255),
  AuthMan VARCHAR(255),
  NextAuthMan VARCHAR(255),
  AuthEdManList VARCHAR(255),
  FlowID INT DEFAULT 0,
  AuthStepNo INT DEFAULT 0,
  AuthTime DATETIME,
  FlowSDate DATETIME,
  FlowEDate DATETIME,
  FlowState VARCHAR(255),
  FlowCurStep INT DEFAULT 0,
  FlowCurNo INT DEFAULT 0,
  AuthManList VARCHAR(255)
);

CREATE INDEX IX_HTB_XMID ON HTB (XMID);
CREATE INDEX IX_HTB_ParentID ON HTB (ParentID);
-- The list's pages in the order the users gave it (OrderNo, then code; the key closes the order
-- where the engine needs it), read from the index instead of sorting the whole table per page.
CREATE INDEX IX_HTB_Order ON HTB (OrderNo, Code, ID);

-- Projects; the totals from their contracts are in ten thousands.
CREATE TABLE HT_XMB (
  ID INT PRIMARY KEY,
  Code VARCHAR(255),
  Name VARCHAR(255),
  HTCust1 VARCHAR(255),
  HTCust2 VARCHAR(255),
  HTCust3 VARCHAR(255),
  HTCust4 VARCHAR(255),
  HTCust5 VARCHAR(255),
  XMVal1 DOUBLE DEFAULT 0,
  XMVal2 DOUBLE DEFAULT 0,
  XMVal3 DOUBLE DEFAULT 0,
  XMVal4 DOUBLE DEFAULT 0,
  XMVal5 DOUBLE DEFAULT 0,
  SumExec DOUBLE DEFAULT 0,
  MonthExec DOUBLE DEFAULT 0,
  MonthYSF DOUBLE DEFAULT 0,
  YearSJExec DOUBLE DEFAULT 0,
  YearSJTZ DOUBLE DEFAULT 0,
  SumYSF DOUBLE DEFAULT 0,
  PerYearExec DOUBLE DEFAULT 0,
  PerYearTZ DOUBLE DEFAULT 0,
  YearJHExec DOUBLE DEFAULT 0,
  YearJHTZ DOUBLE DEFAULT 0,
  GCJZMJ DOUBLE DEFAULT 0,
  GCJRMJ DOUBLE DEFAULT 0,
  GCKGJZMJ DOUBLE DEFAULT 0,
  GCKGJRMJ DOUBLE DEFAULT 0
);

-- Project items, with the sums of their payment details.
CREATE TABLE HT_GCB (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255),
  CusVal1 DOUBLE DEFAULT 0,
  CusVal2 DOUBLE DEFAULT 0,
  CusVal3 DOUBLE DEFAULT 0,
  CusVal4 DOUBLE DEFAULT 0,
  CusVal5 DOUBLE DEFAULT 0,
  CusVal6 DOUBLE DEFAULT 0,
  CusVal7 DOUBLE DEFAULT 0,
  CusVal8 DOUBLE DEFAULT 0,
  CusVal9 DOUBLE DEFAULT 0,
  CusVal10 DOUBLE DEFAULT 0
);

-- Payment details of a project item (ObjID = HT_GCB).
CREATE TABLE HT_FKMX (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  CusVal1 DOUBLE DEFAULT 0,
  CusVal2 DOUBLE DEFAULT 0,
  CusVal3 DOUBLE DEFAULT 0,
  CusVal4 DOUBLE DEFAULT 0,
  CusVal5 DOUBLE DEFAULT 0,
  CusVal6 DOUBLE DEFAULT 0,
  CusVal7 DOUBLE DEFAULT 0,
  CusVal8 DOUBLE DEFAULT 0,
  CusVal9 DOUBLE DEFAULT 0,
  CusVal10 DOUBLE DEFAULT 0
);
CREATE INDEX IX_HT_FKMX_ObjID ON HT_FKMX (ObjID);

-- Receipt plans of a contract.
CREATE TABLE HT_SFJH (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  HTSFType INT DEFAULT 0,
  SFKName VARCHAR(255),
  YSDate DATETIME,
  YSMoney DOUBLE DEFAULT 0,
  YiShouMoney DOUBLE DEFAULT 0,
  WSFMoney DOUBLE DEFAULT 0
);
CREATE INDEX IX_HT_SFJH_ObjID ON HT_SFJH (ObjID);

-- Receipts of a contract (and its invoices in data files of structure version 13).
CREATE TABLE HT_SFB (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  SFKName VARCHAR(255),
  GCJSState VARCHAR(255),
  SSDate DATETIME,
  KPDate DATETIME,
  SSMoney DOUBLE DEFAULT 0,
  YSMoney DOUBLE DEFAULT 0,
  KPMoney DOUBLE DEFAULT 0
);
CREATE INDEX IX_HT_SFB_ObjID ON HT_SFB (ObjID);

-- Receipt rows of a contract.
CREATE TABLE HT_SKB (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  SSMoney DOUBLE DEFAULT 0,
  FlagE INT DEFAULT 0,
  CheckFlag INT DEFAULT 0,
  FKDate DATETIME,
  AuthDate DATETIME,
  ExecMan VARCHAR(255),
  Code VARCHAR(255),
  BillMan VARCHAR(255),
  AuthStepName VARCHAR(255),
  AuthStatus VARCHAR(255),
  AuthResult VARCHAR(255),
  AuthNote VARCHAR(255),
  AuthMan VARCHAR(255),
  NextAuthMan VARCHAR(255),
  AuthEdManList VARCHAR(255),
  FlowID INT DEFAULT 0,
  AuthStepNo INT DEFAULT 0,
  AuthTime DATETIME,
  FlowSDate DATETIME,
  FlowEDate DATETIME
);
CREATE INDEX IX_HT_SKB_ObjID ON HT_SKB (ObjID);

-- Payment rows of a contract; FlagE 1 once executed.
CREATE TABLE HT_FKB (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  FKFBF DOUBLE DEFAULT 0,
  FKCLF DOUBLE DEFAULT 0,
  FKMoneySQ DOUBLE DEFAULT 0,
  FKMoneySJ DOUBLE DEFAULT 0,
  FlagE INT DEFAULT 0,
  CheckFlag INT DEFAULT 0,
  FKDate DATETIME,
  AuthDate DATETIME,
  ExecMan VARCHAR(255),
  Code VARCHAR(255),
  BillMan VARCHAR(255),
  AuthStepName VARCHAR(255),
  AuthStatus VARCHAR(255),
  AuthResult VARCHAR(255),
  AuthNote VARCHAR(255),
  AuthMan VARCHAR(255),
  NextAuthMan VARCHAR(255),
  AuthEdManList VARCHAR(255),
  FlowID INT DEFAULT 0,
  AuthStepNo INT DEFAULT 0,
  AuthTime DATETIME,
  FlowSDate DATETIME,
  FlowEDate DATETIME
);
CREATE INDEX IX_HT_FKB_ObjID ON HT_FKB (ObjID);

-- Invoices of a contract.
CREATE TABLE HT_FPGL (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code VARCHAR(255),
  KPDate DATETIME,
  KPMoney DOUBLE DEFAULT 0
);
CREATE INDEX IX_HT_FPGL_ObjID ON HT_FPGL (ObjID);

-- Invoice details of a contract.
CREATE TABLE HT_KPGL (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code VARCHAR(255),
  KPDate DATETIME,
  KPMoney DOUBLE DEFAULT 0
);
CREATE INDEX IX_HT_KPGL_ObjID ON HT_KPGL (ObjID);

-- Cost rows of a contract.
CREATE TABLE HT_COST (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  CBLB VARCHAR(255),
  CBDate DATETIME,
  CBMoney DOUBLE DEFAULT 0
);
CREATE INDEX IX_HT_COST_ObjID ON HT_COST (ObjID);

-- Product rows of a contract.
CREATE TABLE HT_PRODUCT (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255),
  Unit VARCHAR(255),
  Amount DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  SumP DOUBLE DEFAULT 0
);
CREATE INDEX IX_HT_PRODUCT_ObjID ON HT_PRODUCT (ObjID);

-- Labour, material and subcontract cost items of a contract.
CREATE TABLE HT_CBF (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  RGF DOUBLE DEFAULT 0,
  CLF DOUBLE DEFAULT 0,
  FBF DOUBLE DEFAULT 0
);
CREATE INDEX IX_HT_CBF_ObjID ON HT_CBF (ObjID);

-- Material supply of a contract.
CREATE TABLE HT_CLGY (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  CLDate DATETIME,
  CLGY VARCHAR(255),
  SumP DOUBLE DEFAULT 0
);
CREATE INDEX IX_HT_CLGY_ObjID ON HT_CLGY (ObjID);

-- Progress reports of a contract.
CREATE TABLE HT_JDGL (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  JDDate DATETIME,
  SDate DATETIME,
  EDate DATETIME,
  GCState VARCHAR(255),
  JDMemo TEXT,
  CurExec DOUBLE DEFAULT 0,
  PerExec DOUBLE DEFAULT 0,
  CurCont DOUBLE DEFAULT 0,
  LJCont DOUBLE DEFAULT 0
);
CREATE INDEX IX_HT_JDGL_ObjID ON HT_JDGL (ObjID);

-- Weekly work reports of a contract (progress rows as HT_JDGL).
CREATE TABLE HT_FJ_GZZB (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  JDDate DATETIME,
  SDate DATETIME,
  EDate DATETIME,
  GCState VARCHAR(255),
  JDMemo TEXT,
  CurExec DOUBLE DEFAULT 0,
  PerExec DOUBLE DEFAULT 0,
  CurCont DOUBLE DEFAULT 0,
  LJCont DOUBLE DEFAULT 0
);
CREATE INDEX IX_HT_FJ_GZZB_ObjID ON HT_FJ_GZZB (ObjID);

-- Settlement rows of a contract.
CREATE TABLE HT_YJS (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  JSDate DATETIME,
  JSMoney DOUBLE DEFAULT 0,
  GCJSQK VARCHAR(255)
);
CREATE INDEX IX_HT_YJS_ObjID ON HT_YJS (ObjID);

-- Settlement records of a contract.
CREATE TABLE HT_JSGL (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  BookinDate DATETIME,
  CusVal1 DOUBLE DEFAULT 0,
  CusVal2 DOUBLE DEFAULT 0
);
CREATE INDEX IX_HT_JSGL_ObjID ON HT_JSGL (ObjID);

-- Project settlement approvals of a contract.
CREATE TABLE HT_XMJS (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  AuthResult VARCHAR(255),
  AuthStatus VARCHAR(255),
  AuthMan VARCHAR(255),
  AuthDate DATETIME
);
CREATE INDEX IX_HT_XMJS_ObjID ON HT_XMJS (ObjID);

-- Equipment settlement sheets.
CREATE TABLE HT_SB (
  ID INT PRIMARY KEY,
  Code VARCHAR(255),
  Name VARCHAR(255),
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  TotalPrice DOUBLE DEFAULT 0,
  BQPrice DOUBLE DEFAULT 0,
  CQPrice1 DOUBLE DEFAULT 0,
  CQPrice2 DOUBLE DEFAULT 0
);

-- Equipment settlement rows of a sheet (ObjID = HT_SB), balances carried by ID.
CREATE TABLE HT_SBJS (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  JSDate DATETIME,
  BQAmount DOUBLE DEFAULT 0,
  BQSumP DOUBLE DEFAULT 0,
  CQAmount1 DOUBLE DEFAULT 0,
  CQJE1 DOUBLE DEFAULT 0,
  CQAmount2 DOUBLE DEFAULT 0,
  CQJE2 DOUBLE DEFAULT 0,
  JCF DOUBLE DEFAULT 0,
  SYKK DOUBLE DEFAULT 0,
  SumJS DOUBLE DEFAULT 0,
  SQAmount DOUBLE DEFAULT 0,
  SQSumP DOUBLE DEFAULT 0,
  SQAmount1 DOUBLE DEFAULT 0,
  SQSumP1 DOUBLE DEFAULT 0,
  SQAmount2 DOUBLE DEFAULT 0,
  SQSumP2 DOUBLE DEFAULT 0,
  SQJCF DOUBLE DEFAULT 0,
  SQSYKK DOUBLE DEFAULT 0,
  SQSumJS DOUBLE DEFAULT 0,
  QMAmount DOUBLE DEFAULT 0,
  QMSumP DOUBLE DEFAULT 0,
  QMAmount1 DOUBLE DEFAULT 0,
  QMSumP1 DOUBLE DEFAULT 0,
  QMAmount2 DOUBLE DEFAULT 0,
  QMSumP2 DOUBLE DEFAULT 0,
  QMJCF DOUBLE DEFAULT 0,
  QMSYKK DOUBLE DEFAULT 0,
  QMSumJS DOUBLE DEFAULT 0
);
CREATE INDEX IX_HT_SBJS_ObjID ON HT_SBJS (ObjID);

-- The seal register.
CREATE TABLE HT_YZB (
  ID INT PRIMARY KEY,
  Code VARCHAR(255),
  Name VARCHAR(255),
  YZState VARCHAR(255),
  DepartMent VARCHAR(255),
  LYMan VARCHAR(255),
  ProjName VARCHAR(255),
  JCDate DATETIME
);

-- Seal-use requests.
CREATE TABLE HT_FJ_YZSP (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  ZCIOType VARCHAR(255),
  YZCode VARCHAR(255),
  DepartMent VARCHAR(255),
  JCState VARCHAR(255),
  LYMan VARCHAR(255),
  ProjName VARCHAR(255),
  JCDate DATETIME
);

-- The equipment settlement rows as the opening balances read them.
CREATE VIEW v_HT_SBJS AS SELECT ID, ObjID, OrderNo, JSDate, BQAmount, BQSumP, CQAmount1, CQJE1, CQAmount2, CQJE2, JCF, SYKK, SumJS, SQAmount, SQSumP, SQAmount1, SQSumP1, SQAmount2, SQSumP2, SQJCF, SQSYKK, SQSumJS, QMAmount, QMSumP, QMAmount1, QMSumP1, QMAmount2, QMSumP2, QMJCF, QMSYKK, QMSumJS FROM HT_SBJS;

-- Payments with the contract they count under: the parent of their contract, or the contract
-- itself at the top of the tree.
CREATE VIEW v_HT_FKB AS SELECT F.ID, F.ObjID, F.OrderNo, F.FKFBF, F.FKCLF, F.FKMoneySQ, F.FKMoneySJ, F.FlagE,
  F.FKDate, CASE WHEN H.ParentID > 0 THEN H.ParentID ELSE F.ObjID END AS HTParentID
  FROM HT_FKB F LEFT JOIN HTB H ON H.ID = F.ObjID;

-- The contracts as their lists and the period analysis show them. The period analysis writes
-- the part of each contract's term inside the chosen range into QJBeginDate, QJEndDate, Amount
-- (days), CusVal1 (its money), CusVal2 (days from the contract's start) and LJYSFMoney (the
-- money accrued from the start); SumYSFMoney stays what was actually received or paid.
CREATE VIEW v_HTB AS SELECT * FROM HTB;

-- Receipt plans and receipts with their contract's columns, so that the conditions of the
-- contract analyses (project, category, vendor ...) apply to them as to the contracts.
CREATE VIEW v_HT_SFJH AS SELECT H.*, P.ObjID, P.HTSFType, P.SFKName, P.YSDate, P.YSMoney, P.YiShouMoney, P.WSFMoney FROM HT_SFJH P INNER JOIN HTB H ON H.ID = P.ObjID;
CREATE VIEW v_HTSFB AS SELECT H.*, S.ObjID, S.SFKName, S.SSDate, S.KPDate, S.SSMoney, S.KPMoney FROM HT_SFB S INNER JOIN HTB H ON H.ID = S.ObjID;

-- The monthly contract plans: one row per contract or per project grouping, keyed by NameX.
-- Copied empty into a TEMP table of the connection for each run.
CREATE TABLE HT_SFJHEx (
  ID INT DEFAULT 0,
  OrderNO INT DEFAULT 0,
  NameX VARCHAR(255) DEFAULT '',
  ObjID INT DEFAULT 0,
  XMName VARCHAR(255) DEFAULT '',
  GCLBCode VARCHAR(255) DEFAULT '',
  GCLB VARCHAR(255) DEFAULT '',
  Vender VARCHAR(255) DEFAULT '',
  TotalPrice DOUBLE DEFAULT 0,
  BZRate DOUBLE DEFAULT 0,
  AuthMoney DOUBLE DEFAULT 0,
  AuthDiffMoney DOUBLE DEFAULT 0,
  SumWSFMoney DOUBLE DEFAULT 0,
  SumYSFMoney DOUBLE DEFAULT 0,
  SumCont DOUBLE DEFAULT 0,
  YSFM1 DOUBLE DEFAULT 0,
  YSFM2 DOUBLE DEFAULT 0,
  YSFM3 DOUBLE DEFAULT 0,
  YSFM4 DOUBLE DEFAULT 0,
  YSFM5 DOUBLE DEFAULT 0,
  YSFM6 DOUBLE DEFAULT 0,
  YSFM7 DOUBLE DEFAULT 0,
  YSFM8 DOUBLE DEFAULT 0,
  YSFM9 DOUBLE DEFAULT 0,
  YSFM10 DOUBLE DEFAULT 0,
  YSFM11 DOUBLE DEFAULT 0,
  YSFM12 DOUBLE DEFAULT 0,
  SumYSFM DOUBLE DEFAULT 0,
  SumWSFMJ DOUBLE DEFAULT 0,
  YSFD1 DOUBLE DEFAULT 0,
  YSFD2 DOUBLE DEFAULT 0,
  YSFD3 DOUBLE DEFAULT 0,
  CurSFKMoney DOUBLE DEFAULT 0,
  CurQDMoney DOUBLE DEFAULT 0,
  SumJDWSF DOUBLE DEFAULT 0,
  SumGD1 DOUBLE DEFAULT 0,
  SumGD2 DOUBLE DEFAULT 0,
  SumGD3 DOUBLE DEFAULT 0,
  SumGD4 DOUBLE DEFAULT 0,
  SumGD5 DOUBLE DEFAULT 0,
  GCJZMJ DOUBLE DEFAULT 0,
  GCJRMJ DOUBLE DEFAULT 0,
  GCKGJZMJ DOUBLE DEFAULT 0,
  GCKGJRMJ DOUBLE DEFAULT 0,
  DFPrice DOUBLE DEFAULT 0,
  KSDBL DOUBLE DEFAULT 0,
  KSPrice DOUBLE,
  Price1 DOUBLE DEFAULT 0,
  Price2 DOUBLE DEFAULT 0,
  Price3 DOUBLE DEFAULT 0,
  Price4 DOUBLE DEFAULT 0,
  Price5 DOUBLE DEFAULT 0,
  Price6 DOUBLE DEFAULT 0,
  Price7 DOUBLE DEFAULT 0,
  Price8 DOUBLE DEFAULT 0,
  Price9 DOUBLE DEFAULT 0,
  Price10 DOUBLE DEFAULT 0
);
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
  UseFlag VARCHAR(50) DEFAULT '可用',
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
-- The list's pages in the order the users gave it (OrderNo, then code; the key closes the order
-- where the engine needs it), read from the index instead of sorting the whole table per page.
CREATE INDEX IX_Member_Order ON Member (OrderNo, Code, ID);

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

-- Stock bills (kinds 21 to 59): one row per bill, named by Code; its lines (JXC_IOCKCJB) point to
-- it by BillCode. ObjID is the partner (a member for member sales), InOutType 1 in, -1 out.
CREATE TABLE JXC_IOCK (
  ID INT PRIMARY KEY,
  OrderType INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  GroupID INT DEFAULT 0,
  Code VARCHAR(255),
  OrderCaption VARCHAR(255),
  RelBillCode VARCHAR(255),
  OldCode VARCHAR(255),
  InDepartMent VARCHAR(255),
  OutDepartMent VARCHAR(255),
  CustomerCode VARCHAR(255),
  Vender VARCHAR(255),
  Customer VARCHAR(255),
  LinkMan VARCHAR(255),
  LinkCall VARCHAR(255),
  CorpAddress VARCHAR(255),
  CorpFax VARCHAR(255),
  HeadShip VARCHAR(255),
  DHDate DATETIME,
  JHDate DATETIME,
  JHAddress VARCHAR(255),
  TotalSumHK DOUBLE DEFAULT 0,
  TotalPrice DOUBLE DEFAULT 0,
  YHMoney DOUBLE DEFAULT 0,
  YUSFK DOUBLE DEFAULT 0,
  RealSFMoney DOUBLE DEFAULT 0,
  YSFMoney DOUBLE DEFAULT 0,
  YTMoney DOUBLE DEFAULT 0,
  WSFMoney DOUBLE DEFAULT 0,
  FlagE INT DEFAULT 0,
  FlagF INT DEFAULT 0,
  FlagY INT DEFAULT 0,
  CheckFlag INT DEFAULT 0,
  JSTypeEx VARCHAR(255),
  EmpCode VARCHAR(255),
  EmpMan VARCHAR(255),
  BGMan VARCHAR(255),
  YSMan VARCHAR(255),
  CheckCode VARCHAR(255),
  MoneyType VARCHAR(255),
  DDState VARCHAR(255),
  Remark TEXT,
  SHType VARCHAR(255),
  JHQX INT DEFAULT 0,
  InCK VARCHAR(255),
  OutCK VARCHAR(255),
  Branch VARCHAR(255),
  SRType VARCHAR(255),
  ZCType VARCHAR(255),
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255),
  Custom6 VARCHAR(255),
  Custom7 VARCHAR(255),
  Custom8 VARCHAR(255),
  Custom9 VARCHAR(255),
  Custom10 VARCHAR(255),
  HTCode VARCHAR(255),
  ProjName VARCHAR(255),
  InAccount VARCHAR(255),
  OutAccount VARCHAR(255),
  FKMode VARCHAR(255),
  SKMode VARCHAR(255),
  FKType INT DEFAULT 0,
  SKType INT DEFAULT 0,
  TKType INT DEFAULT 0,
  FKTypeT VARCHAR(255),
  SKTypeT VARCHAR(255),
  TKTypeT VARCHAR(255),
  JSType INT DEFAULT 0,
  SFKTimeLimit INT DEFAULT 0,
  AgioType VARCHAR(255),
  Agio DOUBLE DEFAULT 0,
  Cess DOUBLE DEFAULT 0,
  ChangeType VARCHAR(255),
  InOutType INT DEFAULT 0,
  InvoiceType VARCHAR(255),
  ZZCXType INT DEFAULT 0,
  TotalJF DOUBLE DEFAULT 0,
  FlowID INT DEFAULT 0,
  AuthStatus VARCHAR(255),
  BillMan VARCHAR(255),
  BillDate DATETIME,
  AuthMan VARCHAR(255),
  AuthDate DATETIME,
  CustomerName VARCHAR(255),
  CKName VARCHAR(255)
);
CREATE UNIQUE INDEX IX_JXC_IOCK_Code ON JXC_IOCK (Code);
-- A line's bill and whether it counts (kind, void), read from the index alone when movements
-- are summed through the views of stock lines.
CREATE INDEX IX_JXC_IOCK_CodeState ON JXC_IOCK (Code, OrderType, FlagE);
CREATE INDEX IX_JXC_IOCK_Kind ON JXC_IOCK (OrderType, BillDate);
CREATE INDEX IX_JXC_IOCK_KindPartner ON JXC_IOCK (OrderType, CustomerCode);
CREATE INDEX IX_JXC_IOCK_ObjID ON JXC_IOCK (ObjID);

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
  Remark VARCHAR(255),
  Code VARCHAR(255),
  Customer VARCHAR(255),
  TotalSumHK DOUBLE DEFAULT 0,
  YJMoney DOUBLE DEFAULT 0,
  QDMoney DOUBLE DEFAULT 0,
  DJQMoney DOUBLE DEFAULT 0,
  SSMoney DOUBLE DEFAULT 0,
  YHMoney DOUBLE DEFAULT 0,
  EndDate DATETIME,
  OrderCaption VARCHAR(255)
);
CREATE INDEX IX_Hotel_SFB_CustomerCode ON Hotel_SFB (CustomerCode);
-- One payment row per venue bill: a second save replaces its row.
CREATE UNIQUE INDEX IX_Hotel_SFB_BillCode ON Hotel_SFB (BillCode);

-- ---------------------------------------------------------------------------------------
-- Venues: rooms (Hotel, YL_Hotel), dining tables (CY_Table) and hand tokens (YL_SP) are units
-- that carry the stay open on them; a stay is named by its BillCode in its check-in record
-- (Hotel_BKKD, one row per unit of the stay), its consumption lines (Hotel_XFMX), its deposit
-- rows (Hotel_YJGL), its payment row (Hotel_SFB) and a reservation (Hotel_Order). Every one of
-- these tables carries the whole set of unit columns, so that a unit is written into any of
-- them by column name.
-- ---------------------------------------------------------------------------------------
-- Room types and hand-token groups (the shape of every group table).
CREATE TABLE hotel_group (ID INT PRIMARY KEY, ParentID INT DEFAULT 0, OrderNo INT DEFAULT 0, Code VARCHAR(255), Name VARCHAR(255), RelKey VARCHAR(255), IsHide INT DEFAULT 0, GridType INT DEFAULT 0);
CREATE TABLE yl_spgroup (ID INT PRIMARY KEY, ParentID INT DEFAULT 0, OrderNo INT DEFAULT 0, Code VARCHAR(255), Name VARCHAR(255), RelKey VARCHAR(255), IsHide INT DEFAULT 0, GridType INT DEFAULT 0);

-- Units, one row per unit named by its Code; State 0 free, 1 open, 2 reserved, 3 cleaning, 4 repair.
CREATE TABLE Hotel (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderType INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  ParentCode VARCHAR(255),
  GateKeyCode VARCHAR(255),
  BillCode VARCHAR(255),
  Code VARCHAR(255),
  Name VARCHAR(255),
  GroupName VARCHAR(255),
  State INT DEFAULT 0,
  Address VARCHAR(255),
  RoomTel VARCHAR(255),
  Cess DOUBLE DEFAULT 0,
  RateType INT DEFAULT 0,
  BeginDate DATETIME,
  EndDate DATETIME,
  RemainTimes DATETIME,
  YDLKDate DATETIME,
  YZDays INT DEFAULT 1,
  XZDays INT DEFAULT 0,
  EmpMan VARCHAR(255),
  BillMan VARCHAR(255),
  BillDate DATETIME,
  Remark VARCHAR(255),
  FlagF INT DEFAULT 0,
  PriceDay DOUBLE DEFAULT 0,
  PriceHalf DOUBLE DEFAULT 0,
  PriceHour DOUBLE DEFAULT 0,
  PriceYJ DOUBLE DEFAULT 0,
  OriginPrice DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  Agio DOUBLE DEFAULT 1,
  TotalSumHK DOUBLE DEFAULT 0,
  TotalPrice DOUBLE DEFAULT 0,
  HourJF INT DEFAULT 0,
  AmountBed INT DEFAULT 0,
  CanHourJF INT DEFAULT 0,
  MinConsume DOUBLE DEFAULT 0,
  MaxMans DOUBLE DEFAULT 0,
  InvoiceFlag VARCHAR(255),
  CustomerCode VARCHAR(255),
  Customer VARCHAR(255),
  CorpName VARCHAR(255),
  Tel VARCHAR(255),
  Sex VARCHAR(50),
  CusSource VARCHAR(255),
  CusGrade VARCHAR(255),
  CusType VARCHAR(255),
  CusAddress VARCHAR(255),
  CusArea VARCHAR(255),
  IsHotel INT DEFAULT 0,
  CusCount INT DEFAULT 0,
  OrderCaption VARCHAR(255),
  IDClass VARCHAR(255),
  IDNumber VARCHAR(255),
  SKMode VARCHAR(255),
  FKMode VARCHAR(255),
  SKMoney DOUBLE DEFAULT 0,
  BKZFMoney DOUBLE DEFAULT 0,
  YJMoney DOUBLE DEFAULT 0,
  QDMoney DOUBLE DEFAULT 0,
  DJQMoney DOUBLE DEFAULT 0,
  SSMoney DOUBLE DEFAULT 0,
  YHMoney DOUBLE DEFAULT 0,
  JSState VARCHAR(255),
  RZState VARCHAR(255),
  InCK VARCHAR(255),
  OutCK VARCHAR(255),
  InAccount VARCHAR(255),
  OutAccount VARCHAR(255),
  InDepartMent VARCHAR(255),
  OutDepartMent VARCHAR(255),
  AutoCancel INT DEFAULT 0,
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255)
);
CREATE UNIQUE INDEX IX_Hotel_Code ON Hotel (Code);

CREATE TABLE YL_Hotel (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderType INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  ParentCode VARCHAR(255),
  GateKeyCode VARCHAR(255),
  BillCode VARCHAR(255),
  Code VARCHAR(255),
  Name VARCHAR(255),
  GroupName VARCHAR(255),
  State INT DEFAULT 0,
  Address VARCHAR(255),
  RoomTel VARCHAR(255),
  Cess DOUBLE DEFAULT 0,
  RateType INT DEFAULT 0,
  BeginDate DATETIME,
  EndDate DATETIME,
  RemainTimes DATETIME,
  YDLKDate DATETIME,
  YZDays INT DEFAULT 1,
  XZDays INT DEFAULT 0,
  EmpMan VARCHAR(255),
  BillMan VARCHAR(255),
  BillDate DATETIME,
  Remark VARCHAR(255),
  FlagF INT DEFAULT 0,
  PriceDay DOUBLE DEFAULT 0,
  PriceHalf DOUBLE DEFAULT 0,
  PriceHour DOUBLE DEFAULT 0,
  PriceYJ DOUBLE DEFAULT 0,
  OriginPrice DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  Agio DOUBLE DEFAULT 1,
  TotalSumHK DOUBLE DEFAULT 0,
  TotalPrice DOUBLE DEFAULT 0,
  HourJF INT DEFAULT 0,
  AmountBed INT DEFAULT 0,
  CanHourJF INT DEFAULT 0,
  MinConsume DOUBLE DEFAULT 0,
  MaxMans DOUBLE DEFAULT 0,
  InvoiceFlag VARCHAR(255),
  CustomerCode VARCHAR(255),
  Customer VARCHAR(255),
  CorpName VARCHAR(255),
  Tel VARCHAR(255),
  Sex VARCHAR(50),
  CusSource VARCHAR(255),
  CusGrade VARCHAR(255),
  CusType VARCHAR(255),
  CusAddress VARCHAR(255),
  CusArea VARCHAR(255),
  IsHotel INT DEFAULT 0,
  CusCount INT DEFAULT 0,
  OrderCaption VARCHAR(255),
  IDClass VARCHAR(255),
  IDNumber VARCHAR(255),
  SKMode VARCHAR(255),
  FKMode VARCHAR(255),
  SKMoney DOUBLE DEFAULT 0,
  BKZFMoney DOUBLE DEFAULT 0,
  YJMoney DOUBLE DEFAULT 0,
  QDMoney DOUBLE DEFAULT 0,
  DJQMoney DOUBLE DEFAULT 0,
  SSMoney DOUBLE DEFAULT 0,
  YHMoney DOUBLE DEFAULT 0,
  JSState VARCHAR(255),
  RZState VARCHAR(255),
  InCK VARCHAR(255),
  OutCK VARCHAR(255),
  InAccount VARCHAR(255),
  OutAccount VARCHAR(255),
  InDepartMent VARCHAR(255),
  OutDepartMent VARCHAR(255),
  AutoCancel INT DEFAULT 0,
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255)
);
CREATE UNIQUE INDEX IX_YL_Hotel_Code ON YL_Hotel (Code);

CREATE TABLE CY_Table (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderType INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  ParentCode VARCHAR(255),
  GateKeyCode VARCHAR(255),
  BillCode VARCHAR(255),
  Code VARCHAR(255),
  Name VARCHAR(255),
  GroupName VARCHAR(255),
  State INT DEFAULT 0,
  Address VARCHAR(255),
  RoomTel VARCHAR(255),
  Cess DOUBLE DEFAULT 0,
  RateType INT DEFAULT 0,
  BeginDate DATETIME,
  EndDate DATETIME,
  RemainTimes DATETIME,
  YDLKDate DATETIME,
  YZDays INT DEFAULT 1,
  XZDays INT DEFAULT 0,
  EmpMan VARCHAR(255),
  BillMan VARCHAR(255),
  BillDate DATETIME,
  Remark VARCHAR(255),
  FlagF INT DEFAULT 0,
  PriceDay DOUBLE DEFAULT 0,
  PriceHalf DOUBLE DEFAULT 0,
  PriceHour DOUBLE DEFAULT 0,
  PriceYJ DOUBLE DEFAULT 0,
  OriginPrice DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  Agio DOUBLE DEFAULT 1,
  TotalSumHK DOUBLE DEFAULT 0,
  TotalPrice DOUBLE DEFAULT 0,
  HourJF INT DEFAULT 0,
  AmountBed INT DEFAULT 0,
  CanHourJF INT DEFAULT 0,
  MinConsume DOUBLE DEFAULT 0,
  MaxMans DOUBLE DEFAULT 0,
  InvoiceFlag VARCHAR(255),
  CustomerCode VARCHAR(255),
  Customer VARCHAR(255),
  CorpName VARCHAR(255),
  Tel VARCHAR(255),
  Sex VARCHAR(50),
  CusSource VARCHAR(255),
  CusGrade VARCHAR(255),
  CusType VARCHAR(255),
  CusAddress VARCHAR(255),
  CusArea VARCHAR(255),
  IsHotel INT DEFAULT 0,
  CusCount INT DEFAULT 0,
  OrderCaption VARCHAR(255),
  IDClass VARCHAR(255),
  IDNumber VARCHAR(255),
  SKMode VARCHAR(255),
  FKMode VARCHAR(255),
  SKMoney DOUBLE DEFAULT 0,
  BKZFMoney DOUBLE DEFAULT 0,
  YJMoney DOUBLE DEFAULT 0,
  QDMoney DOUBLE DEFAULT 0,
  DJQMoney DOUBLE DEFAULT 0,
  SSMoney DOUBLE DEFAULT 0,
  YHMoney DOUBLE DEFAULT 0,
  JSState VARCHAR(255),
  RZState VARCHAR(255),
  InCK VARCHAR(255),
  OutCK VARCHAR(255),
  InAccount VARCHAR(255),
  OutAccount VARCHAR(255),
  InDepartMent VARCHAR(255),
  OutDepartMent VARCHAR(255),
  AutoCancel INT DEFAULT 0,
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255)
);
CREATE UNIQUE INDEX IX_CY_Table_Code ON CY_Table (Code);

CREATE TABLE YL_SP (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderType INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  ParentCode VARCHAR(255),
  GateKeyCode VARCHAR(255),
  BillCode VARCHAR(255),
  Code VARCHAR(255),
  Name VARCHAR(255),
  GroupName VARCHAR(255),
  State INT DEFAULT 0,
  Address VARCHAR(255),
  RoomTel VARCHAR(255),
  Cess DOUBLE DEFAULT 0,
  RateType INT DEFAULT 0,
  BeginDate DATETIME,
  EndDate DATETIME,
  RemainTimes DATETIME,
  YDLKDate DATETIME,
  YZDays INT DEFAULT 1,
  XZDays INT DEFAULT 0,
  EmpMan VARCHAR(255),
  BillMan VARCHAR(255),
  BillDate DATETIME,
  Remark VARCHAR(255),
  FlagF INT DEFAULT 0,
  PriceDay DOUBLE DEFAULT 0,
  PriceHalf DOUBLE DEFAULT 0,
  PriceHour DOUBLE DEFAULT 0,
  PriceYJ DOUBLE DEFAULT 0,
  OriginPrice DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  Agio DOUBLE DEFAULT 1,
  TotalSumHK DOUBLE DEFAULT 0,
  TotalPrice DOUBLE DEFAULT 0,
  HourJF INT DEFAULT 0,
  AmountBed INT DEFAULT 0,
  CanHourJF INT DEFAULT 0,
  MinConsume DOUBLE DEFAULT 0,
  MaxMans DOUBLE DEFAULT 0,
  InvoiceFlag VARCHAR(255),
  CustomerCode VARCHAR(255),
  Customer VARCHAR(255),
  CorpName VARCHAR(255),
  Tel VARCHAR(255),
  Sex VARCHAR(50),
  CusSource VARCHAR(255),
  CusGrade VARCHAR(255),
  CusType VARCHAR(255),
  CusAddress VARCHAR(255),
  CusArea VARCHAR(255),
  IsHotel INT DEFAULT 0,
  CusCount INT DEFAULT 0,
  OrderCaption VARCHAR(255),
  IDClass VARCHAR(255),
  IDNumber VARCHAR(255),
  SKMode VARCHAR(255),
  FKMode VARCHAR(255),
  SKMoney DOUBLE DEFAULT 0,
  BKZFMoney DOUBLE DEFAULT 0,
  YJMoney DOUBLE DEFAULT 0,
  QDMoney DOUBLE DEFAULT 0,
  DJQMoney DOUBLE DEFAULT 0,
  SSMoney DOUBLE DEFAULT 0,
  YHMoney DOUBLE DEFAULT 0,
  JSState VARCHAR(255),
  RZState VARCHAR(255),
  InCK VARCHAR(255),
  OutCK VARCHAR(255),
  InAccount VARCHAR(255),
  OutAccount VARCHAR(255),
  InDepartMent VARCHAR(255),
  OutDepartMent VARCHAR(255),
  AutoCancel INT DEFAULT 0,
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255)
);
CREATE UNIQUE INDEX IX_YL_SP_Code ON YL_SP (Code);

-- Check-in records: one row per unit of a stay; a unit appears once in a stay.
CREATE TABLE Hotel_BKKD (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderType INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  ParentCode VARCHAR(255),
  GateKeyCode VARCHAR(255),
  BillCode VARCHAR(255),
  Code VARCHAR(255),
  Name VARCHAR(255),
  GroupName VARCHAR(255),
  State INT DEFAULT 0,
  Address VARCHAR(255),
  RoomTel VARCHAR(255),
  Cess DOUBLE DEFAULT 0,
  RateType INT DEFAULT 0,
  BeginDate DATETIME,
  EndDate DATETIME,
  RemainTimes DATETIME,
  YDLKDate DATETIME,
  YZDays INT DEFAULT 1,
  XZDays INT DEFAULT 0,
  EmpMan VARCHAR(255),
  BillMan VARCHAR(255),
  BillDate DATETIME,
  Remark VARCHAR(255),
  FlagF INT DEFAULT 0,
  PriceDay DOUBLE DEFAULT 0,
  PriceHalf DOUBLE DEFAULT 0,
  PriceHour DOUBLE DEFAULT 0,
  PriceYJ DOUBLE DEFAULT 0,
  OriginPrice DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  Agio DOUBLE DEFAULT 1,
  TotalSumHK DOUBLE DEFAULT 0,
  TotalPrice DOUBLE DEFAULT 0,
  HourJF INT DEFAULT 0,
  AmountBed INT DEFAULT 0,
  CanHourJF INT DEFAULT 0,
  MinConsume DOUBLE DEFAULT 0,
  MaxMans DOUBLE DEFAULT 0,
  InvoiceFlag VARCHAR(255),
  CustomerCode VARCHAR(255),
  Customer VARCHAR(255),
  CorpName VARCHAR(255),
  Tel VARCHAR(255),
  Sex VARCHAR(50),
  CusSource VARCHAR(255),
  CusGrade VARCHAR(255),
  CusType VARCHAR(255),
  CusAddress VARCHAR(255),
  CusArea VARCHAR(255),
  IsHotel INT DEFAULT 0,
  CusCount INT DEFAULT 0,
  OrderCaption VARCHAR(255),
  IDClass VARCHAR(255),
  IDNumber VARCHAR(255),
  SKMode VARCHAR(255),
  FKMode VARCHAR(255),
  SKMoney DOUBLE DEFAULT 0,
  BKZFMoney DOUBLE DEFAULT 0,
  YJMoney DOUBLE DEFAULT 0,
  QDMoney DOUBLE DEFAULT 0,
  DJQMoney DOUBLE DEFAULT 0,
  SSMoney DOUBLE DEFAULT 0,
  YHMoney DOUBLE DEFAULT 0,
  JSState VARCHAR(255),
  RZState VARCHAR(255),
  InCK VARCHAR(255),
  OutCK VARCHAR(255),
  InAccount VARCHAR(255),
  OutAccount VARCHAR(255),
  InDepartMent VARCHAR(255),
  OutDepartMent VARCHAR(255),
  AutoCancel INT DEFAULT 0,
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255),
  RelBillCode VARCHAR(255)
);
CREATE UNIQUE INDEX IX_Hotel_BKKD_Bill ON Hotel_BKKD (BillCode, Code);
CREATE INDEX IX_Hotel_BKKD_RelBillCode ON Hotel_BKKD (RelBillCode);

-- Deposit rows: one per receipt (BillCode), tied to the stay by RelBillCode; refunds negative.
CREATE TABLE Hotel_YJGL (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderType INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  ParentCode VARCHAR(255),
  GateKeyCode VARCHAR(255),
  BillCode VARCHAR(255),
  Code VARCHAR(255),
  Name VARCHAR(255),
  GroupName VARCHAR(255),
  State INT DEFAULT 0,
  Address VARCHAR(255),
  RoomTel VARCHAR(255),
  Cess DOUBLE DEFAULT 0,
  RateType INT DEFAULT 0,
  BeginDate DATETIME,
  EndDate DATETIME,
  RemainTimes DATETIME,
  YDLKDate DATETIME,
  YZDays INT DEFAULT 1,
  XZDays INT DEFAULT 0,
  EmpMan VARCHAR(255),
  BillMan VARCHAR(255),
  BillDate DATETIME,
  Remark VARCHAR(255),
  FlagF INT DEFAULT 0,
  PriceDay DOUBLE DEFAULT 0,
  PriceHalf DOUBLE DEFAULT 0,
  PriceHour DOUBLE DEFAULT 0,
  PriceYJ DOUBLE DEFAULT 0,
  OriginPrice DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  Agio DOUBLE DEFAULT 1,
  TotalSumHK DOUBLE DEFAULT 0,
  TotalPrice DOUBLE DEFAULT 0,
  HourJF INT DEFAULT 0,
  AmountBed INT DEFAULT 0,
  CanHourJF INT DEFAULT 0,
  MinConsume DOUBLE DEFAULT 0,
  MaxMans DOUBLE DEFAULT 0,
  InvoiceFlag VARCHAR(255),
  CustomerCode VARCHAR(255),
  Customer VARCHAR(255),
  CorpName VARCHAR(255),
  Tel VARCHAR(255),
  Sex VARCHAR(50),
  CusSource VARCHAR(255),
  CusGrade VARCHAR(255),
  CusType VARCHAR(255),
  CusAddress VARCHAR(255),
  CusArea VARCHAR(255),
  IsHotel INT DEFAULT 0,
  CusCount INT DEFAULT 0,
  OrderCaption VARCHAR(255),
  IDClass VARCHAR(255),
  IDNumber VARCHAR(255),
  SKMode VARCHAR(255),
  FKMode VARCHAR(255),
  SKMoney DOUBLE DEFAULT 0,
  BKZFMoney DOUBLE DEFAULT 0,
  YJMoney DOUBLE DEFAULT 0,
  QDMoney DOUBLE DEFAULT 0,
  DJQMoney DOUBLE DEFAULT 0,
  SSMoney DOUBLE DEFAULT 0,
  YHMoney DOUBLE DEFAULT 0,
  JSState VARCHAR(255),
  RZState VARCHAR(255),
  InCK VARCHAR(255),
  OutCK VARCHAR(255),
  InAccount VARCHAR(255),
  OutAccount VARCHAR(255),
  InDepartMent VARCHAR(255),
  OutDepartMent VARCHAR(255),
  AutoCancel INT DEFAULT 0,
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255),
  RelBillCode VARCHAR(255)
);
CREATE UNIQUE INDEX IX_Hotel_YJGL_BillCode ON Hotel_YJGL (BillCode);
CREATE INDEX IX_Hotel_YJGL_RelBillCode ON Hotel_YJGL (RelBillCode);

-- Reservations: one row per reserved unit; units reserved together may share the BillCode.
CREATE TABLE Hotel_Order (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderType INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  ParentCode VARCHAR(255),
  GateKeyCode VARCHAR(255),
  BillCode VARCHAR(255),
  Code VARCHAR(255),
  Name VARCHAR(255),
  GroupName VARCHAR(255),
  State INT DEFAULT 0,
  Address VARCHAR(255),
  RoomTel VARCHAR(255),
  Cess DOUBLE DEFAULT 0,
  RateType INT DEFAULT 0,
  BeginDate DATETIME,
  EndDate DATETIME,
  RemainTimes DATETIME,
  YDLKDate DATETIME,
  YZDays INT DEFAULT 1,
  XZDays INT DEFAULT 0,
  EmpMan VARCHAR(255),
  BillMan VARCHAR(255),
  BillDate DATETIME,
  Remark VARCHAR(255),
  FlagF INT DEFAULT 0,
  PriceDay DOUBLE DEFAULT 0,
  PriceHalf DOUBLE DEFAULT 0,
  PriceHour DOUBLE DEFAULT 0,
  PriceYJ DOUBLE DEFAULT 0,
  OriginPrice DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  Agio DOUBLE DEFAULT 1,
  TotalSumHK DOUBLE DEFAULT 0,
  TotalPrice DOUBLE DEFAULT 0,
  HourJF INT DEFAULT 0,
  AmountBed INT DEFAULT 0,
  CanHourJF INT DEFAULT 0,
  MinConsume DOUBLE DEFAULT 0,
  MaxMans DOUBLE DEFAULT 0,
  InvoiceFlag VARCHAR(255),
  CustomerCode VARCHAR(255),
  Customer VARCHAR(255),
  CorpName VARCHAR(255),
  Tel VARCHAR(255),
  Sex VARCHAR(50),
  CusSource VARCHAR(255),
  CusGrade VARCHAR(255),
  CusType VARCHAR(255),
  CusAddress VARCHAR(255),
  CusArea VARCHAR(255),
  IsHotel INT DEFAULT 0,
  CusCount INT DEFAULT 0,
  OrderCaption VARCHAR(255),
  IDClass VARCHAR(255),
  IDNumber VARCHAR(255),
  SKMode VARCHAR(255),
  FKMode VARCHAR(255),
  SKMoney DOUBLE DEFAULT 0,
  BKZFMoney DOUBLE DEFAULT 0,
  YJMoney DOUBLE DEFAULT 0,
  QDMoney DOUBLE DEFAULT 0,
  DJQMoney DOUBLE DEFAULT 0,
  SSMoney DOUBLE DEFAULT 0,
  YHMoney DOUBLE DEFAULT 0,
  JSState VARCHAR(255),
  RZState VARCHAR(255),
  InCK VARCHAR(255),
  OutCK VARCHAR(255),
  InAccount VARCHAR(255),
  OutAccount VARCHAR(255),
  InDepartMent VARCHAR(255),
  OutDepartMent VARCHAR(255),
  AutoCancel INT DEFAULT 0,
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255),
  RelBillCode VARCHAR(255)
);
CREATE INDEX IX_Hotel_Order_BillCode ON Hotel_Order (BillCode);

-- The reservation desk's entries (bookings taken, guests arrived on a booking).
CREATE TABLE Hotel_YDGL (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderType INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  ParentCode VARCHAR(255),
  GateKeyCode VARCHAR(255),
  BillCode VARCHAR(255),
  Code VARCHAR(255),
  Name VARCHAR(255),
  GroupName VARCHAR(255),
  State INT DEFAULT 0,
  Address VARCHAR(255),
  RoomTel VARCHAR(255),
  Cess DOUBLE DEFAULT 0,
  RateType INT DEFAULT 0,
  BeginDate DATETIME,
  EndDate DATETIME,
  RemainTimes DATETIME,
  YDLKDate DATETIME,
  YZDays INT DEFAULT 1,
  XZDays INT DEFAULT 0,
  EmpMan VARCHAR(255),
  BillMan VARCHAR(255),
  BillDate DATETIME,
  Remark VARCHAR(255),
  FlagF INT DEFAULT 0,
  PriceDay DOUBLE DEFAULT 0,
  PriceHalf DOUBLE DEFAULT 0,
  PriceHour DOUBLE DEFAULT 0,
  PriceYJ DOUBLE DEFAULT 0,
  OriginPrice DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  Agio DOUBLE DEFAULT 1,
  TotalSumHK DOUBLE DEFAULT 0,
  TotalPrice DOUBLE DEFAULT 0,
  HourJF INT DEFAULT 0,
  AmountBed INT DEFAULT 0,
  CanHourJF INT DEFAULT 0,
  MinConsume DOUBLE DEFAULT 0,
  MaxMans DOUBLE DEFAULT 0,
  InvoiceFlag VARCHAR(255),
  CustomerCode VARCHAR(255),
  Customer VARCHAR(255),
  CorpName VARCHAR(255),
  Tel VARCHAR(255),
  Sex VARCHAR(50),
  CusSource VARCHAR(255),
  CusGrade VARCHAR(255),
  CusType VARCHAR(255),
  CusAddress VARCHAR(255),
  CusArea VARCHAR(255),
  IsHotel INT DEFAULT 0,
  CusCount INT DEFAULT 0,
  OrderCaption VARCHAR(255),
  IDClass VARCHAR(255),
  IDNumber VARCHAR(255),
  SKMode VARCHAR(255),
  FKMode VARCHAR(255),
  SKMoney DOUBLE DEFAULT 0,
  BKZFMoney DOUBLE DEFAULT 0,
  YJMoney DOUBLE DEFAULT 0,
  QDMoney DOUBLE DEFAULT 0,
  DJQMoney DOUBLE DEFAULT 0,
  SSMoney DOUBLE DEFAULT 0,
  YHMoney DOUBLE DEFAULT 0,
  JSState VARCHAR(255),
  RZState VARCHAR(255),
  InCK VARCHAR(255),
  OutCK VARCHAR(255),
  InAccount VARCHAR(255),
  OutAccount VARCHAR(255),
  InDepartMent VARCHAR(255),
  OutDepartMent VARCHAR(255),
  AutoCancel INT DEFAULT 0,
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255),
  RelBillCode VARCHAR(255)
);
CREATE INDEX IX_Hotel_YDGL_BillCode ON Hotel_YDGL (BillCode);

-- Consumption lines of a stay (goods lines by BillCode); XFDate is when the line was taken.
CREATE TABLE Hotel_XFMX (
  ID INT PRIMARY KEY,
  BillCode VARCHAR(255),
  OrderNo INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  GroupID INT DEFAULT 0,
  GroupName VARCHAR(255),
  CLCode VARCHAR(255),
  CLName VARCHAR(255),
  Unit VARCHAR(255),
  XHType VARCHAR(255),
  MtlType INT DEFAULT 0,
  IsRoom INT DEFAULT 0,
  RateType INT DEFAULT 0,
  HourJF INT DEFAULT 0,
  Amount DOUBLE DEFAULT 0,
  OriginPrice DOUBLE DEFAULT 0,
  CJPrice DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  Agio DOUBLE DEFAULT 1,
  SumP DOUBLE DEFAULT 0,
  JF DOUBLE DEFAULT 0,
  SumJF DOUBLE DEFAULT 0,
  StopJS INT DEFAULT 0,
  TDFlag INT DEFAULT 0,
  PrintFlag INT DEFAULT 0,
  EditFlag INT DEFAULT 0,
  BillMan VARCHAR(255),
  EmpMan VARCHAR(255),
  CKName VARCHAR(255),
  CodeEx VARCHAR(255),
  CusText1 VARCHAR(255),
  CusText2 VARCHAR(255),
  CusText3 VARCHAR(255),
  CusText4 VARCHAR(255),
  CusText5 VARCHAR(255),
  XQDate DATETIME,
  XFDate DATETIME DEFAULT CURRENT_TIMESTAMP,
  RelBillCode VARCHAR(255),
  SalePrice DOUBLE DEFAULT 0,
  Memos VARCHAR(255),
  Remark VARCHAR(255)
);
CREATE INDEX IX_Hotel_XFMX_BillCode ON Hotel_XFMX (BillCode);

-- Technicians: JSState '闲' free or '忙' busy, OrderNo the place in the rota.
CREATE TABLE YL_JS (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255),
  Sex VARCHAR(50),
  JSState VARCHAR(50) DEFAULT '闲',
  Remark VARCHAR(255)
);
CREATE UNIQUE INDEX IX_YL_JS_Code ON YL_JS (Code);

-- The firm's money accounts (cash, bank), the choices of a payment's account (InAccount).
CREATE TABLE Pub_Bank (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255),
  BankAccount VARCHAR(255),
  Remark VARCHAR(255)
);

-- Rooms and hand tokens with their group's name; consumption lines with their stay (the record
-- of the stay's first unit, which an opening writes first).
CREATE VIEW v_Hotel AS SELECT H.*, G.Name AS TypeName FROM Hotel H LEFT JOIN hotel_group G ON G.ID = H.ObjID;
CREATE VIEW v_YL_SP AS SELECT S.*, G.Name AS TypeName FROM YL_SP S LEFT JOIN yl_spgroup G ON G.ID = S.ObjID;
CREATE VIEW v_HotelXF AS SELECT X.ID, X.BillCode, X.OrderNo, X.ObjID, X.GroupID, X.GroupName, X.CLCode, X.CLName, X.Unit, X.XHType, X.MtlType, X.IsRoom, X.RateType, X.HourJF, X.Amount, X.OriginPrice, X.CJPrice, X.Price, X.Agio, X.SumP, X.JF, X.SumJF, X.StopJS, X.TDFlag, X.PrintFlag, X.EditFlag, X.BillMan, X.EmpMan, X.CKName, X.CodeEx, X.CusText1, X.CusText2, X.CusText3, X.CusText4, X.CusText5, X.XQDate, X.XFDate, X.RelBillCode, X.SalePrice, X.Memos, X.Remark, X.Remark AS XFRemark, B.Code, B.BillDate, B.BeginDate, B.EndDate, B.Customer, B.CustomerCode, B.RZState, B.JSState FROM Hotel_XFMX X LEFT JOIN Hotel_BKKD B ON B.ID = (SELECT MIN(K.ID) FROM Hotel_BKKD K WHERE K.BillCode = X.BillCode);

-- Group trees of customers, members and contracts (the shape of every group table).
CREATE TABLE Pub_CusGroup (ID INT PRIMARY KEY, ParentID INT DEFAULT 0, OrderNo INT DEFAULT 0, Code VARCHAR(255), Name VARCHAR(255), RelKey VARCHAR(255), IsHide INT DEFAULT 0, GridType INT DEFAULT 0);
CREATE TABLE Mem_Group (ID INT PRIMARY KEY, ParentID INT DEFAULT 0, OrderNo INT DEFAULT 0, Code VARCHAR(255), Name VARCHAR(255), RelKey VARCHAR(255), IsHide INT DEFAULT 0, GridType INT DEFAULT 0);
CREATE TABLE HT_Group (ID INT PRIMARY KEY, ParentID INT DEFAULT 0, OrderNo INT DEFAULT 0, Code VARCHAR(255), Name VARCHAR(255), RelKey VARCHAR(255), IsHide INT DEFAULT 0, GridType INT DEFAULT 0);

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
-- The list's pages in the order the users gave it (OrderNo, then code; the key closes the order
-- where the engine needs it), read from the index instead of sorting the whole table per page.
CREATE INDEX IX_Pub_Customer_Order ON Pub_Customer (OrderNo, Code, ID);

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
-- The list's pages in the order the users gave it (OrderNo, then code; the key closes the order
-- where the engine needs it), read from the index instead of sorting the whole table per page.
CREATE INDEX IX_Pub_Vender_Order ON Pub_Vender (OrderNo, Code, ID);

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
  FileLength BIGINT DEFAULT 0,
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
  FileLength BIGINT DEFAULT 0,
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
-- FileLength its exact size, past 2 GB too; ContB the file's bytes on the server edition (a
-- reference to a large object there).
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
  FileLength BIGINT DEFAULT 0,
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
  FileLength BIGINT DEFAULT 0,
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
  FileLength BIGINT DEFAULT 0,
  Cont VARCHAR(255),
  NoteF VARCHAR(255),
  EmpMan VARCHAR(255),
  Remark VARCHAR(255),
  GroupID INT DEFAULT 0,
  RelPath TEXT,
  ContB BLOB
);
CREATE INDEX IX_Pub_CJImg_ObjID ON Pub_CJImg (ObjID);

-- Attachments of bills: the bill header table's name followed by FJ; ObjID is the bill's ID.
CREATE TABLE JXC_OrderFJ (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo DOUBLE DEFAULT 0,
  FileName VARCHAR(255),
  FilePath TEXT,
  FileDate DATETIME,
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  Cont VARCHAR(255),
  NoteF VARCHAR(255),
  EmpMan VARCHAR(255),
  Remark VARCHAR(255),
  GroupID INT DEFAULT 0,
  RelPath TEXT,
  ContB BLOB
);
CREATE INDEX IX_JXC_OrderFJ_ObjID ON JXC_OrderFJ (ObjID);

CREATE TABLE JXC_IOCKFJ (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo DOUBLE DEFAULT 0,
  FileName VARCHAR(255),
  FilePath TEXT,
  FileDate DATETIME,
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  Cont VARCHAR(255),
  NoteF VARCHAR(255),
  EmpMan VARCHAR(255),
  Remark VARCHAR(255),
  GroupID INT DEFAULT 0,
  RelPath TEXT,
  ContB BLOB
);
CREATE INDEX IX_JXC_IOCKFJ_ObjID ON JXC_IOCKFJ (ObjID);

CREATE TABLE JXC_SFBFJ (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo DOUBLE DEFAULT 0,
  FileName VARCHAR(255),
  FilePath TEXT,
  FileDate DATETIME,
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  Cont VARCHAR(255),
  NoteF VARCHAR(255),
  EmpMan VARCHAR(255),
  Remark VARCHAR(255),
  GroupID INT DEFAULT 0,
  RelPath TEXT,
  ContB BLOB
);
CREATE INDEX IX_JXC_SFBFJ_ObjID ON JXC_SFBFJ (ObjID);

CREATE TABLE JXC_SQDFJ (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo DOUBLE DEFAULT 0,
  FileName VARCHAR(255),
  FilePath TEXT,
  FileDate DATETIME,
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  Cont VARCHAR(255),
  NoteF VARCHAR(255),
  EmpMan VARCHAR(255),
  Remark VARCHAR(255),
  GroupID INT DEFAULT 0,
  RelPath TEXT,
  ContB BLOB
);
CREATE INDEX IX_JXC_SQDFJ_ObjID ON JXC_SQDFJ (ObjID);


-- Goods lines of stock bills: one movement each, Amount in base units, IOType +1 in, -1 out;
-- BillCode is the bill's Code.
CREATE TABLE JXC_IOCKCJB (
  ID INT PRIMARY KEY,
  CLCode VARCHAR(255),
  CLName VARCHAR(255),
  OrderNo INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  YSFY DOUBLE DEFAULT 0,
  CheckFlag INT DEFAULT 0,
  AuthMan VARCHAR(255),
  AuthDate DATETIME,
  BillMan VARCHAR(255),
  BillDate DATETIME,
  RowLevel INT DEFAULT 0,
  ParentID INT DEFAULT 0,
  IOType INT DEFAULT 0,
  ParentCode VARCHAR(255),
  MtlType INT DEFAULT 0,
  BarCode VARCHAR(255),
  Color VARCHAR(255),
  SizeEx VARCHAR(255),
  PinPai VARCHAR(255),
  PiHao VARCHAR(255),
  FCode VARCHAR(255),
  SNPre VARCHAR(255),
  SNLen DOUBLE DEFAULT 0,
  PosCode VARCHAR(255),
  MoneyType VARCHAR(255),
  SName VARCHAR(255),
  GroupID INT DEFAULT 0,
  BillCode VARCHAR(255),
  RelBillCode VARCHAR(255),
  RelBillDate DATETIME,
  RelOrderType INT DEFAULT 0,
  ProductArea VARCHAR(255),
  Provide VARCHAR(255),
  XHType VARCHAR(255),
  Unit VARCHAR(255),
  CodeEx VARCHAR(255),
  FZUnit VARCHAR(255),
  UAmount1 DOUBLE DEFAULT 0,
  UBAmount DOUBLE DEFAULT 0,
  UAmount2 DOUBLE DEFAULT 0,
  UPrice1 DOUBLE DEFAULT 0,
  Amount DOUBLE DEFAULT 0,
  AmountExec DOUBLE DEFAULT 0,
  PDAmount DOUBLE DEFAULT 0,
  UpAmount DOUBLE DEFAULT 0,
  DownAmount DOUBLE DEFAULT 0,
  CJPrice DOUBLE DEFAULT 0,
  OriginPrice DOUBLE DEFAULT 0,
  BuyPrice DOUBLE DEFAULT 0,
  CostPrice DOUBLE DEFAULT 0,
  SalePrice DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  Price1 DOUBLE DEFAULT 0,
  Price2 DOUBLE DEFAULT 0,
  Agio DOUBLE DEFAULT 0,
  Cess DOUBLE DEFAULT 0,
  SumCess DOUBLE DEFAULT 0,
  DefaultCK VARCHAR(255),
  AgioFlag INT DEFAULT 0,
  TDFlag INT DEFAULT 0,
  EmpMan VARCHAR(255),
  IsRoom INT DEFAULT 0,
  RateType INT DEFAULT 0,
  Remark VARCHAR(255),
  Memos VARCHAR(255),
  UseDate INT DEFAULT 0,
  ExpDate DATETIME,
  XFDate DATETIME,
  CKName VARCHAR(255),
  JF DOUBLE DEFAULT 0,
  CusVal1 DOUBLE DEFAULT 0,
  CusVal2 DOUBLE DEFAULT 0,
  CusVal3 DOUBLE DEFAULT 0,
  CusText1 VARCHAR(255),
  CusText2 VARCHAR(255),
  CusText3 VARCHAR(255),
  CusText4 VARCHAR(255),
  CusText5 VARCHAR(255),
  XQDate DATETIME,
  SJJHDate DATETIME,
  StopJS INT DEFAULT 0,
  HourJF INT DEFAULT 0,
  ColorID INT DEFAULT 0,
  SizeGroupID INT DEFAULT 0,
  ColorGroupID INT DEFAULT 0,
  JS DOUBLE DEFAULT 0,
  PrintFlag INT DEFAULT 0,
  EditFlag INT DEFAULT 0,
  SumP DOUBLE DEFAULT 0,
  SumPEx DOUBLE DEFAULT 0,
  SumJF DOUBLE DEFAULT 0,
  IsZZCX INT DEFAULT 0
);
-- The movements of a goods item in a warehouse: the stock recount sums them from the index
-- alone (with the bill headers' index below), reading a few index pages instead of one table
-- page per line.
CREATE INDEX IX_JXC_IOCKCJB_StockSum ON JXC_IOCKCJB (CKName, CLCode, BillCode, EditFlag, Amount, IOType);
CREATE INDEX IX_JXC_IOCKCJB_ObjID ON JXC_IOCKCJB (ObjID);
CREATE INDEX IX_JXC_IOCKCJB_BillCode ON JXC_IOCKCJB (BillCode);
CREATE INDEX IX_JXC_IOCKCJB_CLCode ON JXC_IOCKCJB (CLCode);
-- The bills that reference a bill (the check before it is changed) and the quantities taken
-- from its lines.
CREATE INDEX IX_JXC_IOCKCJB_RelBillCode ON JXC_IOCKCJB (RelBillCode, CLCode);

-- Warehouses; everywhere else a warehouse is named by its Name.
CREATE TABLE JXC_CK (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255)
);

-- Stored stock: one row per warehouse and goods code, recounted from the movements; UpAmount and
-- DownAmount are the stock limits of the goods in that warehouse (0 = none).
CREATE TABLE JXC_CKCJB (
  ID INT PRIMARY KEY,
  CKName VARCHAR(255),
  CLCode VARCHAR(255),
  Amount DOUBLE DEFAULT 0,
  UpAmount DOUBLE DEFAULT 0,
  DownAmount DOUBLE DEFAULT 0,
  GG VARCHAR(255),
  BeginDate DATETIME,
  BuildDate DATETIME,
  EndDate DATETIME
);
CREATE INDEX IX_JXC_CKCJB_Stock ON JXC_CKCJB (CKName, CLCode);

-- Stored stock per warehouse, goods code and batch number.
CREATE TABLE JXC_CKCJBPH (
  ID INT PRIMARY KEY,
  CKName VARCHAR(255),
  CLCode VARCHAR(255),
  PiHao VARCHAR(255),
  Amount DOUBLE DEFAULT 0
);
CREATE INDEX IX_JXC_CKCJBPH_Stock ON JXC_CKCJBPH (CKName, CLCode);

-- Anti-counterfeit codes scanned into the goods lines of stock bills.
CREATE TABLE JXC_IOCKCJBAnti (
  ID INT PRIMARY KEY,
  BillCode VARCHAR(255),
  CLCode VARCHAR(255),
  BarCode VARCHAR(255),
  AntiCode VARCHAR(255),
  Amount DOUBLE DEFAULT 0
);
CREATE INDEX IX_JXC_IOCKCJBAnti_AntiCode ON JXC_IOCKCJBAnti (AntiCode);

-- Orders (kinds below 20), one row per bill named by Code; lines in JXC_OrderCJB by BillCode.
CREATE TABLE JXC_Order (
  ID INT PRIMARY KEY,
  OrderType INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  GroupID INT DEFAULT 0,
  Code VARCHAR(255),
  OrderCaption VARCHAR(255),
  RelBillCode VARCHAR(255),
  OldCode VARCHAR(255),
  InDepartMent VARCHAR(255),
  OutDepartMent VARCHAR(255),
  CustomerCode VARCHAR(255),
  Vender VARCHAR(255),
  Customer VARCHAR(255),
  LinkMan VARCHAR(255),
  LinkCall VARCHAR(255),
  CorpAddress VARCHAR(255),
  CorpFax VARCHAR(255),
  HeadShip VARCHAR(255),
  DHDate DATETIME,
  JHDate DATETIME,
  JHAddress VARCHAR(255),
  TotalSumHK DOUBLE DEFAULT 0,
  TotalPrice DOUBLE DEFAULT 0,
  YHMoney DOUBLE DEFAULT 0,
  YUSFK DOUBLE DEFAULT 0,
  RealSFMoney DOUBLE DEFAULT 0,
  YSFMoney DOUBLE DEFAULT 0,
  YTMoney DOUBLE DEFAULT 0,
  WSFMoney DOUBLE DEFAULT 0,
  FlagE INT DEFAULT 0,
  FlagF INT DEFAULT 0,
  FlagY INT DEFAULT 0,
  CheckFlag INT DEFAULT 0,
  JSTypeEx VARCHAR(255),
  EmpCode VARCHAR(255),
  EmpMan VARCHAR(255),
  BGMan VARCHAR(255),
  YSMan VARCHAR(255),
  CheckCode VARCHAR(255),
  MoneyType VARCHAR(255),
  DDState VARCHAR(255),
  Remark TEXT,
  SHType VARCHAR(255),
  JHQX INT DEFAULT 0,
  InCK VARCHAR(255),
  OutCK VARCHAR(255),
  Branch VARCHAR(255),
  SRType VARCHAR(255),
  ZCType VARCHAR(255),
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255),
  Custom6 VARCHAR(255),
  Custom7 VARCHAR(255),
  Custom8 VARCHAR(255),
  Custom9 VARCHAR(255),
  Custom10 VARCHAR(255),
  HTCode VARCHAR(255),
  ProjName VARCHAR(255),
  InAccount VARCHAR(255),
  OutAccount VARCHAR(255),
  FKMode VARCHAR(255),
  SKMode VARCHAR(255),
  FKType INT DEFAULT 0,
  SKType INT DEFAULT 0,
  TKType INT DEFAULT 0,
  FKTypeT VARCHAR(255),
  SKTypeT VARCHAR(255),
  TKTypeT VARCHAR(255),
  JSType INT DEFAULT 0,
  SFKTimeLimit INT DEFAULT 0,
  AgioType VARCHAR(255),
  Agio DOUBLE DEFAULT 0,
  Cess DOUBLE DEFAULT 0,
  ChangeType VARCHAR(255),
  InOutType INT DEFAULT 0,
  InvoiceType VARCHAR(255),
  ZZCXType INT DEFAULT 0,
  TotalJF DOUBLE DEFAULT 0,
  FlowID INT DEFAULT 0,
  AuthStatus VARCHAR(255),
  BillMan VARCHAR(255),
  BillDate DATETIME,
  AuthMan VARCHAR(255),
  AuthDate DATETIME
);
CREATE UNIQUE INDEX IX_JXC_Order_Code ON JXC_Order (Code);
CREATE INDEX IX_JXC_Order_Kind ON JXC_Order (OrderType, BillDate);
CREATE INDEX IX_JXC_Order_KindPartner ON JXC_Order (OrderType, CustomerCode);

-- Goods lines of orders; AmountExec is the quantity later bills executed of the line.
CREATE TABLE JXC_OrderCJB (
  ID INT PRIMARY KEY,
  CLCode VARCHAR(255),
  CLName VARCHAR(255),
  OrderNo INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  YSFY DOUBLE DEFAULT 0,
  CheckFlag INT DEFAULT 0,
  AuthMan VARCHAR(255),
  AuthDate DATETIME,
  BillMan VARCHAR(255),
  BillDate DATETIME,
  RowLevel INT DEFAULT 0,
  ParentID INT DEFAULT 0,
  IOType INT DEFAULT 0,
  ParentCode VARCHAR(255),
  MtlType INT DEFAULT 0,
  BarCode VARCHAR(255),
  Color VARCHAR(255),
  SizeEx VARCHAR(255),
  PinPai VARCHAR(255),
  PiHao VARCHAR(255),
  FCode VARCHAR(255),
  SNPre VARCHAR(255),
  SNLen DOUBLE DEFAULT 0,
  PosCode VARCHAR(255),
  MoneyType VARCHAR(255),
  SName VARCHAR(255),
  GroupID INT DEFAULT 0,
  BillCode VARCHAR(255),
  RelBillCode VARCHAR(255),
  RelBillDate DATETIME,
  RelOrderType INT DEFAULT 0,
  ProductArea VARCHAR(255),
  Provide VARCHAR(255),
  XHType VARCHAR(255),
  Unit VARCHAR(255),
  CodeEx VARCHAR(255),
  FZUnit VARCHAR(255),
  UAmount1 DOUBLE DEFAULT 0,
  UBAmount DOUBLE DEFAULT 0,
  UAmount2 DOUBLE DEFAULT 0,
  UPrice1 DOUBLE DEFAULT 0,
  Amount DOUBLE DEFAULT 0,
  AmountExec DOUBLE DEFAULT 0,
  PDAmount DOUBLE DEFAULT 0,
  UpAmount DOUBLE DEFAULT 0,
  DownAmount DOUBLE DEFAULT 0,
  CJPrice DOUBLE DEFAULT 0,
  OriginPrice DOUBLE DEFAULT 0,
  BuyPrice DOUBLE DEFAULT 0,
  CostPrice DOUBLE DEFAULT 0,
  SalePrice DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  Price1 DOUBLE DEFAULT 0,
  Price2 DOUBLE DEFAULT 0,
  Agio DOUBLE DEFAULT 0,
  Cess DOUBLE DEFAULT 0,
  SumCess DOUBLE DEFAULT 0,
  DefaultCK VARCHAR(255),
  AgioFlag INT DEFAULT 0,
  TDFlag INT DEFAULT 0,
  EmpMan VARCHAR(255),
  IsRoom INT DEFAULT 0,
  RateType INT DEFAULT 0,
  Remark VARCHAR(255),
  Memos VARCHAR(255),
  UseDate INT DEFAULT 0,
  ExpDate DATETIME,
  XFDate DATETIME,
  CKName VARCHAR(255),
  JF DOUBLE DEFAULT 0,
  CusVal1 DOUBLE DEFAULT 0,
  CusVal2 DOUBLE DEFAULT 0,
  CusVal3 DOUBLE DEFAULT 0,
  CusText1 VARCHAR(255),
  CusText2 VARCHAR(255),
  CusText3 VARCHAR(255),
  CusText4 VARCHAR(255),
  CusText5 VARCHAR(255),
  XQDate DATETIME,
  SJJHDate DATETIME,
  StopJS INT DEFAULT 0,
  HourJF INT DEFAULT 0,
  ColorID INT DEFAULT 0,
  SizeGroupID INT DEFAULT 0,
  ColorGroupID INT DEFAULT 0,
  JS DOUBLE DEFAULT 0,
  PrintFlag INT DEFAULT 0,
  EditFlag INT DEFAULT 0,
  SumP DOUBLE DEFAULT 0,
  SumPEx DOUBLE DEFAULT 0,
  SumJF DOUBLE DEFAULT 0,
  IsZZCX INT DEFAULT 0
);
CREATE INDEX IX_JXC_OrderCJB_BillCode ON JXC_OrderCJB (BillCode, CLCode);
CREATE INDEX IX_JXC_OrderCJB_RelBillCode ON JXC_OrderCJB (RelBillCode, CLCode);

-- Requisitions (kind 101); their lines name the bills they ask to settle.
CREATE TABLE JXC_SQD (
  ID INT PRIMARY KEY,
  OrderType INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  GroupID INT DEFAULT 0,
  Code VARCHAR(255),
  OrderCaption VARCHAR(255),
  RelBillCode VARCHAR(255),
  OldCode VARCHAR(255),
  InDepartMent VARCHAR(255),
  OutDepartMent VARCHAR(255),
  CustomerCode VARCHAR(255),
  Vender VARCHAR(255),
  Customer VARCHAR(255),
  LinkMan VARCHAR(255),
  LinkCall VARCHAR(255),
  CorpAddress VARCHAR(255),
  CorpFax VARCHAR(255),
  HeadShip VARCHAR(255),
  DHDate DATETIME,
  JHDate DATETIME,
  JHAddress VARCHAR(255),
  TotalSumHK DOUBLE DEFAULT 0,
  TotalPrice DOUBLE DEFAULT 0,
  YHMoney DOUBLE DEFAULT 0,
  YUSFK DOUBLE DEFAULT 0,
  RealSFMoney DOUBLE DEFAULT 0,
  YSFMoney DOUBLE DEFAULT 0,
  YTMoney DOUBLE DEFAULT 0,
  WSFMoney DOUBLE DEFAULT 0,
  FlagE INT DEFAULT 0,
  FlagF INT DEFAULT 0,
  FlagY INT DEFAULT 0,
  CheckFlag INT DEFAULT 0,
  JSTypeEx VARCHAR(255),
  EmpCode VARCHAR(255),
  EmpMan VARCHAR(255),
  BGMan VARCHAR(255),
  YSMan VARCHAR(255),
  CheckCode VARCHAR(255),
  MoneyType VARCHAR(255),
  DDState VARCHAR(255),
  Remark TEXT,
  SHType VARCHAR(255),
  JHQX INT DEFAULT 0,
  InCK VARCHAR(255),
  OutCK VARCHAR(255),
  Branch VARCHAR(255),
  SRType VARCHAR(255),
  ZCType VARCHAR(255),
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255),
  Custom6 VARCHAR(255),
  Custom7 VARCHAR(255),
  Custom8 VARCHAR(255),
  Custom9 VARCHAR(255),
  Custom10 VARCHAR(255),
  HTCode VARCHAR(255),
  ProjName VARCHAR(255),
  InAccount VARCHAR(255),
  OutAccount VARCHAR(255),
  FKMode VARCHAR(255),
  SKMode VARCHAR(255),
  FKType INT DEFAULT 0,
  SKType INT DEFAULT 0,
  TKType INT DEFAULT 0,
  FKTypeT VARCHAR(255),
  SKTypeT VARCHAR(255),
  TKTypeT VARCHAR(255),
  JSType INT DEFAULT 0,
  SFKTimeLimit INT DEFAULT 0,
  AgioType VARCHAR(255),
  Agio DOUBLE DEFAULT 0,
  Cess DOUBLE DEFAULT 0,
  ChangeType VARCHAR(255),
  InOutType INT DEFAULT 0,
  InvoiceType VARCHAR(255),
  ZZCXType INT DEFAULT 0,
  TotalJF DOUBLE DEFAULT 0,
  FlowID INT DEFAULT 0,
  AuthStatus VARCHAR(255),
  BillMan VARCHAR(255),
  BillDate DATETIME,
  AuthMan VARCHAR(255),
  AuthDate DATETIME
);
CREATE UNIQUE INDEX IX_JXC_SQD_Code ON JXC_SQD (Code);
CREATE INDEX IX_JXC_SQD_Kind ON JXC_SQD (OrderType, BillDate);

-- Lines of requisitions: goods lines, or a bill (RelBillCode, RelOrderType) with its amounts.
CREATE TABLE JXC_SQDetail (
  ID INT PRIMARY KEY,
  CLCode VARCHAR(255),
  CLName VARCHAR(255),
  OrderNo INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  YSFY DOUBLE DEFAULT 0,
  CheckFlag INT DEFAULT 0,
  AuthMan VARCHAR(255),
  AuthDate DATETIME,
  BillMan VARCHAR(255),
  BillDate DATETIME,
  RowLevel INT DEFAULT 0,
  ParentID INT DEFAULT 0,
  IOType INT DEFAULT 0,
  ParentCode VARCHAR(255),
  MtlType INT DEFAULT 0,
  BarCode VARCHAR(255),
  Color VARCHAR(255),
  SizeEx VARCHAR(255),
  PinPai VARCHAR(255),
  PiHao VARCHAR(255),
  FCode VARCHAR(255),
  SNPre VARCHAR(255),
  SNLen DOUBLE DEFAULT 0,
  PosCode VARCHAR(255),
  MoneyType VARCHAR(255),
  SName VARCHAR(255),
  GroupID INT DEFAULT 0,
  BillCode VARCHAR(255),
  RelBillCode VARCHAR(255),
  RelBillDate DATETIME,
  RelOrderType INT DEFAULT 0,
  ProductArea VARCHAR(255),
  Provide VARCHAR(255),
  XHType VARCHAR(255),
  Unit VARCHAR(255),
  CodeEx VARCHAR(255),
  FZUnit VARCHAR(255),
  UAmount1 DOUBLE DEFAULT 0,
  UBAmount DOUBLE DEFAULT 0,
  UAmount2 DOUBLE DEFAULT 0,
  UPrice1 DOUBLE DEFAULT 0,
  Amount DOUBLE DEFAULT 0,
  AmountExec DOUBLE DEFAULT 0,
  PDAmount DOUBLE DEFAULT 0,
  UpAmount DOUBLE DEFAULT 0,
  DownAmount DOUBLE DEFAULT 0,
  CJPrice DOUBLE DEFAULT 0,
  OriginPrice DOUBLE DEFAULT 0,
  BuyPrice DOUBLE DEFAULT 0,
  CostPrice DOUBLE DEFAULT 0,
  SalePrice DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  Price1 DOUBLE DEFAULT 0,
  Price2 DOUBLE DEFAULT 0,
  Agio DOUBLE DEFAULT 0,
  Cess DOUBLE DEFAULT 0,
  SumCess DOUBLE DEFAULT 0,
  DefaultCK VARCHAR(255),
  AgioFlag INT DEFAULT 0,
  TDFlag INT DEFAULT 0,
  EmpMan VARCHAR(255),
  IsRoom INT DEFAULT 0,
  RateType INT DEFAULT 0,
  Remark VARCHAR(255),
  Memos VARCHAR(255),
  UseDate INT DEFAULT 0,
  ExpDate DATETIME,
  XFDate DATETIME,
  CKName VARCHAR(255),
  JF DOUBLE DEFAULT 0,
  CusVal1 DOUBLE DEFAULT 0,
  CusVal2 DOUBLE DEFAULT 0,
  CusVal3 DOUBLE DEFAULT 0,
  CusText1 VARCHAR(255),
  CusText2 VARCHAR(255),
  CusText3 VARCHAR(255),
  CusText4 VARCHAR(255),
  CusText5 VARCHAR(255),
  XQDate DATETIME,
  SJJHDate DATETIME,
  StopJS INT DEFAULT 0,
  HourJF INT DEFAULT 0,
  ColorID INT DEFAULT 0,
  SizeGroupID INT DEFAULT 0,
  ColorGroupID INT DEFAULT 0,
  JS DOUBLE DEFAULT 0,
  PrintFlag INT DEFAULT 0,
  EditFlag INT DEFAULT 0,
  SumP DOUBLE DEFAULT 0,
  SumPEx DOUBLE DEFAULT 0,
  SumJF DOUBLE DEFAULT 0,
  IsZZCX INT DEFAULT 0,
  RelTotalPrice DOUBLE DEFAULT 0,
  YSFMoney DOUBLE DEFAULT 0,
  WSFMoney DOUBLE DEFAULT 0,
  YTMoney DOUBLE DEFAULT 0,
  BCSFMoney DOUBLE DEFAULT 0,
  BCJHMoney DOUBLE DEFAULT 0,
  FeeType VARCHAR(255),
  FeeName VARCHAR(255)
);
CREATE INDEX IX_JXC_SQDetail_BillCode ON JXC_SQDetail (BillCode, CLCode);
CREATE INDEX IX_JXC_SQDetail_RelBillCode ON JXC_SQDetail (RelBillCode, CLCode);

-- Production plans (kind 4701): the goods to make (JHAmount) and how much processing bills took
-- of it (YXDAmount).
CREATE TABLE SC_JHD (
  ID INT PRIMARY KEY,
  OrderType INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  GroupID INT DEFAULT 0,
  Code VARCHAR(255),
  OrderCaption VARCHAR(255),
  RelBillCode VARCHAR(255),
  OldCode VARCHAR(255),
  InDepartMent VARCHAR(255),
  OutDepartMent VARCHAR(255),
  CustomerCode VARCHAR(255),
  Vender VARCHAR(255),
  Customer VARCHAR(255),
  LinkMan VARCHAR(255),
  LinkCall VARCHAR(255),
  CorpAddress VARCHAR(255),
  CorpFax VARCHAR(255),
  HeadShip VARCHAR(255),
  DHDate DATETIME,
  JHDate DATETIME,
  JHAddress VARCHAR(255),
  TotalSumHK DOUBLE DEFAULT 0,
  TotalPrice DOUBLE DEFAULT 0,
  YHMoney DOUBLE DEFAULT 0,
  YUSFK DOUBLE DEFAULT 0,
  RealSFMoney DOUBLE DEFAULT 0,
  YSFMoney DOUBLE DEFAULT 0,
  YTMoney DOUBLE DEFAULT 0,
  WSFMoney DOUBLE DEFAULT 0,
  FlagE INT DEFAULT 0,
  FlagF INT DEFAULT 0,
  FlagY INT DEFAULT 0,
  CheckFlag INT DEFAULT 0,
  JSTypeEx VARCHAR(255),
  EmpCode VARCHAR(255),
  EmpMan VARCHAR(255),
  BGMan VARCHAR(255),
  YSMan VARCHAR(255),
  CheckCode VARCHAR(255),
  MoneyType VARCHAR(255),
  DDState VARCHAR(255),
  Remark TEXT,
  SHType VARCHAR(255),
  JHQX INT DEFAULT 0,
  InCK VARCHAR(255),
  OutCK VARCHAR(255),
  Branch VARCHAR(255),
  SRType VARCHAR(255),
  ZCType VARCHAR(255),
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255),
  Custom6 VARCHAR(255),
  Custom7 VARCHAR(255),
  Custom8 VARCHAR(255),
  Custom9 VARCHAR(255),
  Custom10 VARCHAR(255),
  HTCode VARCHAR(255),
  ProjName VARCHAR(255),
  InAccount VARCHAR(255),
  OutAccount VARCHAR(255),
  FKMode VARCHAR(255),
  SKMode VARCHAR(255),
  FKType INT DEFAULT 0,
  SKType INT DEFAULT 0,
  TKType INT DEFAULT 0,
  FKTypeT VARCHAR(255),
  SKTypeT VARCHAR(255),
  TKTypeT VARCHAR(255),
  JSType INT DEFAULT 0,
  SFKTimeLimit INT DEFAULT 0,
  AgioType VARCHAR(255),
  Agio DOUBLE DEFAULT 0,
  Cess DOUBLE DEFAULT 0,
  ChangeType VARCHAR(255),
  InOutType INT DEFAULT 0,
  InvoiceType VARCHAR(255),
  ZZCXType INT DEFAULT 0,
  TotalJF DOUBLE DEFAULT 0,
  FlowID INT DEFAULT 0,
  AuthStatus VARCHAR(255),
  BillMan VARCHAR(255),
  BillDate DATETIME,
  AuthMan VARCHAR(255),
  AuthDate DATETIME,
  CLCode VARCHAR(255),
  CLName VARCHAR(255),
  Unit VARCHAR(255),
  JHAmount DOUBLE DEFAULT 0,
  YXDAmount DOUBLE DEFAULT 0
);
CREATE UNIQUE INDEX IX_SC_JHD_Code ON SC_JHD (Code);
CREATE INDEX IX_SC_JHD_Kind ON SC_JHD (OrderType, BillDate);

-- Processing bills (kind 4702): the quantity to make, accepted (SYAmount) and scrapped (FPAmount).
CREATE TABLE SC_JGD (
  ID INT PRIMARY KEY,
  OrderType INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  GroupID INT DEFAULT 0,
  Code VARCHAR(255),
  OrderCaption VARCHAR(255),
  RelBillCode VARCHAR(255),
  OldCode VARCHAR(255),
  InDepartMent VARCHAR(255),
  OutDepartMent VARCHAR(255),
  CustomerCode VARCHAR(255),
  Vender VARCHAR(255),
  Customer VARCHAR(255),
  LinkMan VARCHAR(255),
  LinkCall VARCHAR(255),
  CorpAddress VARCHAR(255),
  CorpFax VARCHAR(255),
  HeadShip VARCHAR(255),
  DHDate DATETIME,
  JHDate DATETIME,
  JHAddress VARCHAR(255),
  TotalSumHK DOUBLE DEFAULT 0,
  TotalPrice DOUBLE DEFAULT 0,
  YHMoney DOUBLE DEFAULT 0,
  YUSFK DOUBLE DEFAULT 0,
  RealSFMoney DOUBLE DEFAULT 0,
  YSFMoney DOUBLE DEFAULT 0,
  YTMoney DOUBLE DEFAULT 0,
  WSFMoney DOUBLE DEFAULT 0,
  FlagE INT DEFAULT 0,
  FlagF INT DEFAULT 0,
  FlagY INT DEFAULT 0,
  CheckFlag INT DEFAULT 0,
  JSTypeEx VARCHAR(255),
  EmpCode VARCHAR(255),
  EmpMan VARCHAR(255),
  BGMan VARCHAR(255),
  YSMan VARCHAR(255),
  CheckCode VARCHAR(255),
  MoneyType VARCHAR(255),
  DDState VARCHAR(255),
  Remark TEXT,
  SHType VARCHAR(255),
  JHQX INT DEFAULT 0,
  InCK VARCHAR(255),
  OutCK VARCHAR(255),
  Branch VARCHAR(255),
  SRType VARCHAR(255),
  ZCType VARCHAR(255),
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255),
  Custom6 VARCHAR(255),
  Custom7 VARCHAR(255),
  Custom8 VARCHAR(255),
  Custom9 VARCHAR(255),
  Custom10 VARCHAR(255),
  HTCode VARCHAR(255),
  ProjName VARCHAR(255),
  InAccount VARCHAR(255),
  OutAccount VARCHAR(255),
  FKMode VARCHAR(255),
  SKMode VARCHAR(255),
  FKType INT DEFAULT 0,
  SKType INT DEFAULT 0,
  TKType INT DEFAULT 0,
  FKTypeT VARCHAR(255),
  SKTypeT VARCHAR(255),
  TKTypeT VARCHAR(255),
  JSType INT DEFAULT 0,
  SFKTimeLimit INT DEFAULT 0,
  AgioType VARCHAR(255),
  Agio DOUBLE DEFAULT 0,
  Cess DOUBLE DEFAULT 0,
  ChangeType VARCHAR(255),
  InOutType INT DEFAULT 0,
  InvoiceType VARCHAR(255),
  ZZCXType INT DEFAULT 0,
  TotalJF DOUBLE DEFAULT 0,
  FlowID INT DEFAULT 0,
  AuthStatus VARCHAR(255),
  BillMan VARCHAR(255),
  BillDate DATETIME,
  AuthMan VARCHAR(255),
  AuthDate DATETIME,
  CLCode VARCHAR(255),
  CLName VARCHAR(255),
  Unit VARCHAR(255),
  JGAmount DOUBLE DEFAULT 0,
  SYAmount DOUBLE DEFAULT 0,
  FPAmount DOUBLE DEFAULT 0
);
CREATE UNIQUE INDEX IX_SC_JGD_Code ON SC_JGD (Code);
CREATE INDEX IX_SC_JGD_Kind ON SC_JGD (OrderType, BillDate);

-- Component lines of processing bills: requisitioned (LYAmount), used and scrapped quantities.
CREATE TABLE SC_JGDetail (
  ID INT PRIMARY KEY,
  CLCode VARCHAR(255),
  CLName VARCHAR(255),
  OrderNo INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  YSFY DOUBLE DEFAULT 0,
  CheckFlag INT DEFAULT 0,
  AuthMan VARCHAR(255),
  AuthDate DATETIME,
  BillMan VARCHAR(255),
  BillDate DATETIME,
  RowLevel INT DEFAULT 0,
  ParentID INT DEFAULT 0,
  IOType INT DEFAULT 0,
  ParentCode VARCHAR(255),
  MtlType INT DEFAULT 0,
  BarCode VARCHAR(255),
  Color VARCHAR(255),
  SizeEx VARCHAR(255),
  PinPai VARCHAR(255),
  PiHao VARCHAR(255),
  FCode VARCHAR(255),
  SNPre VARCHAR(255),
  SNLen DOUBLE DEFAULT 0,
  PosCode VARCHAR(255),
  MoneyType VARCHAR(255),
  SName VARCHAR(255),
  GroupID INT DEFAULT 0,
  BillCode VARCHAR(255),
  RelBillCode VARCHAR(255),
  RelBillDate DATETIME,
  RelOrderType INT DEFAULT 0,
  ProductArea VARCHAR(255),
  Provide VARCHAR(255),
  XHType VARCHAR(255),
  Unit VARCHAR(255),
  CodeEx VARCHAR(255),
  FZUnit VARCHAR(255),
  UAmount1 DOUBLE DEFAULT 0,
  UBAmount DOUBLE DEFAULT 0,
  UAmount2 DOUBLE DEFAULT 0,
  UPrice1 DOUBLE DEFAULT 0,
  Amount DOUBLE DEFAULT 0,
  AmountExec DOUBLE DEFAULT 0,
  PDAmount DOUBLE DEFAULT 0,
  UpAmount DOUBLE DEFAULT 0,
  DownAmount DOUBLE DEFAULT 0,
  CJPrice DOUBLE DEFAULT 0,
  OriginPrice DOUBLE DEFAULT 0,
  BuyPrice DOUBLE DEFAULT 0,
  CostPrice DOUBLE DEFAULT 0,
  SalePrice DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  Price1 DOUBLE DEFAULT 0,
  Price2 DOUBLE DEFAULT 0,
  Agio DOUBLE DEFAULT 0,
  Cess DOUBLE DEFAULT 0,
  SumCess DOUBLE DEFAULT 0,
  DefaultCK VARCHAR(255),
  AgioFlag INT DEFAULT 0,
  TDFlag INT DEFAULT 0,
  EmpMan VARCHAR(255),
  IsRoom INT DEFAULT 0,
  RateType INT DEFAULT 0,
  Remark VARCHAR(255),
  Memos VARCHAR(255),
  UseDate INT DEFAULT 0,
  ExpDate DATETIME,
  XFDate DATETIME,
  CKName VARCHAR(255),
  JF DOUBLE DEFAULT 0,
  CusVal1 DOUBLE DEFAULT 0,
  CusVal2 DOUBLE DEFAULT 0,
  CusVal3 DOUBLE DEFAULT 0,
  CusText1 VARCHAR(255),
  CusText2 VARCHAR(255),
  CusText3 VARCHAR(255),
  CusText4 VARCHAR(255),
  CusText5 VARCHAR(255),
  XQDate DATETIME,
  SJJHDate DATETIME,
  StopJS INT DEFAULT 0,
  HourJF INT DEFAULT 0,
  ColorID INT DEFAULT 0,
  SizeGroupID INT DEFAULT 0,
  ColorGroupID INT DEFAULT 0,
  JS DOUBLE DEFAULT 0,
  PrintFlag INT DEFAULT 0,
  EditFlag INT DEFAULT 0,
  SumP DOUBLE DEFAULT 0,
  SumPEx DOUBLE DEFAULT 0,
  SumJF DOUBLE DEFAULT 0,
  IsZZCX INT DEFAULT 0,
  LYAmount DOUBLE DEFAULT 0,
  SYAmount DOUBLE DEFAULT 0,
  FPAmount DOUBLE DEFAULT 0
);
CREATE INDEX IX_SC_JGDetail_BillCode ON SC_JGDetail (BillCode, CLCode);
CREATE INDEX IX_SC_JGDetail_RelBillCode ON SC_JGDetail (RelBillCode, CLCode);

-- Production returns (kind 4703).
CREATE TABLE SC_FYD (
  ID INT PRIMARY KEY,
  OrderType INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  GroupID INT DEFAULT 0,
  Code VARCHAR(255),
  OrderCaption VARCHAR(255),
  RelBillCode VARCHAR(255),
  OldCode VARCHAR(255),
  InDepartMent VARCHAR(255),
  OutDepartMent VARCHAR(255),
  CustomerCode VARCHAR(255),
  Vender VARCHAR(255),
  Customer VARCHAR(255),
  LinkMan VARCHAR(255),
  LinkCall VARCHAR(255),
  CorpAddress VARCHAR(255),
  CorpFax VARCHAR(255),
  HeadShip VARCHAR(255),
  DHDate DATETIME,
  JHDate DATETIME,
  JHAddress VARCHAR(255),
  TotalSumHK DOUBLE DEFAULT 0,
  TotalPrice DOUBLE DEFAULT 0,
  YHMoney DOUBLE DEFAULT 0,
  YUSFK DOUBLE DEFAULT 0,
  RealSFMoney DOUBLE DEFAULT 0,
  YSFMoney DOUBLE DEFAULT 0,
  YTMoney DOUBLE DEFAULT 0,
  WSFMoney DOUBLE DEFAULT 0,
  FlagE INT DEFAULT 0,
  FlagF INT DEFAULT 0,
  FlagY INT DEFAULT 0,
  CheckFlag INT DEFAULT 0,
  JSTypeEx VARCHAR(255),
  EmpCode VARCHAR(255),
  EmpMan VARCHAR(255),
  BGMan VARCHAR(255),
  YSMan VARCHAR(255),
  CheckCode VARCHAR(255),
  MoneyType VARCHAR(255),
  DDState VARCHAR(255),
  Remark TEXT,
  SHType VARCHAR(255),
  JHQX INT DEFAULT 0,
  InCK VARCHAR(255),
  OutCK VARCHAR(255),
  Branch VARCHAR(255),
  SRType VARCHAR(255),
  ZCType VARCHAR(255),
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255),
  Custom6 VARCHAR(255),
  Custom7 VARCHAR(255),
  Custom8 VARCHAR(255),
  Custom9 VARCHAR(255),
  Custom10 VARCHAR(255),
  HTCode VARCHAR(255),
  ProjName VARCHAR(255),
  InAccount VARCHAR(255),
  OutAccount VARCHAR(255),
  FKMode VARCHAR(255),
  SKMode VARCHAR(255),
  FKType INT DEFAULT 0,
  SKType INT DEFAULT 0,
  TKType INT DEFAULT 0,
  FKTypeT VARCHAR(255),
  SKTypeT VARCHAR(255),
  TKTypeT VARCHAR(255),
  JSType INT DEFAULT 0,
  SFKTimeLimit INT DEFAULT 0,
  AgioType VARCHAR(255),
  Agio DOUBLE DEFAULT 0,
  Cess DOUBLE DEFAULT 0,
  ChangeType VARCHAR(255),
  InOutType INT DEFAULT 0,
  InvoiceType VARCHAR(255),
  ZZCXType INT DEFAULT 0,
  TotalJF DOUBLE DEFAULT 0,
  FlowID INT DEFAULT 0,
  AuthStatus VARCHAR(255),
  BillMan VARCHAR(255),
  BillDate DATETIME,
  AuthMan VARCHAR(255),
  AuthDate DATETIME,
  CLCode VARCHAR(255),
  CLName VARCHAR(255),
  Unit VARCHAR(255)
);
CREATE UNIQUE INDEX IX_SC_FYD_Code ON SC_FYD (Code);
CREATE INDEX IX_SC_FYD_Kind ON SC_FYD (OrderType, BillDate);

-- Lines of production returns.
CREATE TABLE SC_FYDetail (
  ID INT PRIMARY KEY,
  CLCode VARCHAR(255),
  CLName VARCHAR(255),
  OrderNo INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  YSFY DOUBLE DEFAULT 0,
  CheckFlag INT DEFAULT 0,
  AuthMan VARCHAR(255),
  AuthDate DATETIME,
  BillMan VARCHAR(255),
  BillDate DATETIME,
  RowLevel INT DEFAULT 0,
  ParentID INT DEFAULT 0,
  IOType INT DEFAULT 0,
  ParentCode VARCHAR(255),
  MtlType INT DEFAULT 0,
  BarCode VARCHAR(255),
  Color VARCHAR(255),
  SizeEx VARCHAR(255),
  PinPai VARCHAR(255),
  PiHao VARCHAR(255),
  FCode VARCHAR(255),
  SNPre VARCHAR(255),
  SNLen DOUBLE DEFAULT 0,
  PosCode VARCHAR(255),
  MoneyType VARCHAR(255),
  SName VARCHAR(255),
  GroupID INT DEFAULT 0,
  BillCode VARCHAR(255),
  RelBillCode VARCHAR(255),
  RelBillDate DATETIME,
  RelOrderType INT DEFAULT 0,
  ProductArea VARCHAR(255),
  Provide VARCHAR(255),
  XHType VARCHAR(255),
  Unit VARCHAR(255),
  CodeEx VARCHAR(255),
  FZUnit VARCHAR(255),
  UAmount1 DOUBLE DEFAULT 0,
  UBAmount DOUBLE DEFAULT 0,
  UAmount2 DOUBLE DEFAULT 0,
  UPrice1 DOUBLE DEFAULT 0,
  Amount DOUBLE DEFAULT 0,
  AmountExec DOUBLE DEFAULT 0,
  PDAmount DOUBLE DEFAULT 0,
  UpAmount DOUBLE DEFAULT 0,
  DownAmount DOUBLE DEFAULT 0,
  CJPrice DOUBLE DEFAULT 0,
  OriginPrice DOUBLE DEFAULT 0,
  BuyPrice DOUBLE DEFAULT 0,
  CostPrice DOUBLE DEFAULT 0,
  SalePrice DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  Price1 DOUBLE DEFAULT 0,
  Price2 DOUBLE DEFAULT 0,
  Agio DOUBLE DEFAULT 0,
  Cess DOUBLE DEFAULT 0,
  SumCess DOUBLE DEFAULT 0,
  DefaultCK VARCHAR(255),
  AgioFlag INT DEFAULT 0,
  TDFlag INT DEFAULT 0,
  EmpMan VARCHAR(255),
  IsRoom INT DEFAULT 0,
  RateType INT DEFAULT 0,
  Remark VARCHAR(255),
  Memos VARCHAR(255),
  UseDate INT DEFAULT 0,
  ExpDate DATETIME,
  XFDate DATETIME,
  CKName VARCHAR(255),
  JF DOUBLE DEFAULT 0,
  CusVal1 DOUBLE DEFAULT 0,
  CusVal2 DOUBLE DEFAULT 0,
  CusVal3 DOUBLE DEFAULT 0,
  CusText1 VARCHAR(255),
  CusText2 VARCHAR(255),
  CusText3 VARCHAR(255),
  CusText4 VARCHAR(255),
  CusText5 VARCHAR(255),
  XQDate DATETIME,
  SJJHDate DATETIME,
  StopJS INT DEFAULT 0,
  HourJF INT DEFAULT 0,
  ColorID INT DEFAULT 0,
  SizeGroupID INT DEFAULT 0,
  ColorGroupID INT DEFAULT 0,
  JS DOUBLE DEFAULT 0,
  PrintFlag INT DEFAULT 0,
  EditFlag INT DEFAULT 0,
  SumP DOUBLE DEFAULT 0,
  SumPEx DOUBLE DEFAULT 0,
  SumJF DOUBLE DEFAULT 0,
  IsZZCX INT DEFAULT 0
);
CREATE INDEX IX_SC_FYDetail_BillCode ON SC_FYDetail (BillCode, CLCode);
CREATE INDEX IX_SC_FYDetail_RelBillCode ON SC_FYDetail (RelBillCode, CLCode);

-- Acceptance bills (kind 4704).
CREATE TABLE SC_YSD (
  ID INT PRIMARY KEY,
  OrderType INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  GroupID INT DEFAULT 0,
  Code VARCHAR(255),
  OrderCaption VARCHAR(255),
  RelBillCode VARCHAR(255),
  OldCode VARCHAR(255),
  InDepartMent VARCHAR(255),
  OutDepartMent VARCHAR(255),
  CustomerCode VARCHAR(255),
  Vender VARCHAR(255),
  Customer VARCHAR(255),
  LinkMan VARCHAR(255),
  LinkCall VARCHAR(255),
  CorpAddress VARCHAR(255),
  CorpFax VARCHAR(255),
  HeadShip VARCHAR(255),
  DHDate DATETIME,
  JHDate DATETIME,
  JHAddress VARCHAR(255),
  TotalSumHK DOUBLE DEFAULT 0,
  TotalPrice DOUBLE DEFAULT 0,
  YHMoney DOUBLE DEFAULT 0,
  YUSFK DOUBLE DEFAULT 0,
  RealSFMoney DOUBLE DEFAULT 0,
  YSFMoney DOUBLE DEFAULT 0,
  YTMoney DOUBLE DEFAULT 0,
  WSFMoney DOUBLE DEFAULT 0,
  FlagE INT DEFAULT 0,
  FlagF INT DEFAULT 0,
  FlagY INT DEFAULT 0,
  CheckFlag INT DEFAULT 0,
  JSTypeEx VARCHAR(255),
  EmpCode VARCHAR(255),
  EmpMan VARCHAR(255),
  BGMan VARCHAR(255),
  YSMan VARCHAR(255),
  CheckCode VARCHAR(255),
  MoneyType VARCHAR(255),
  DDState VARCHAR(255),
  Remark TEXT,
  SHType VARCHAR(255),
  JHQX INT DEFAULT 0,
  InCK VARCHAR(255),
  OutCK VARCHAR(255),
  Branch VARCHAR(255),
  SRType VARCHAR(255),
  ZCType VARCHAR(255),
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255),
  Custom6 VARCHAR(255),
  Custom7 VARCHAR(255),
  Custom8 VARCHAR(255),
  Custom9 VARCHAR(255),
  Custom10 VARCHAR(255),
  HTCode VARCHAR(255),
  ProjName VARCHAR(255),
  InAccount VARCHAR(255),
  OutAccount VARCHAR(255),
  FKMode VARCHAR(255),
  SKMode VARCHAR(255),
  FKType INT DEFAULT 0,
  SKType INT DEFAULT 0,
  TKType INT DEFAULT 0,
  FKTypeT VARCHAR(255),
  SKTypeT VARCHAR(255),
  TKTypeT VARCHAR(255),
  JSType INT DEFAULT 0,
  SFKTimeLimit INT DEFAULT 0,
  AgioType VARCHAR(255),
  Agio DOUBLE DEFAULT 0,
  Cess DOUBLE DEFAULT 0,
  ChangeType VARCHAR(255),
  InOutType INT DEFAULT 0,
  InvoiceType VARCHAR(255),
  ZZCXType INT DEFAULT 0,
  TotalJF DOUBLE DEFAULT 0,
  FlowID INT DEFAULT 0,
  AuthStatus VARCHAR(255),
  BillMan VARCHAR(255),
  BillDate DATETIME,
  AuthMan VARCHAR(255),
  AuthDate DATETIME,
  CLCode VARCHAR(255),
  CLName VARCHAR(255),
  Unit VARCHAR(255)
);
CREATE UNIQUE INDEX IX_SC_YSD_Code ON SC_YSD (Code);
CREATE INDEX IX_SC_YSD_Kind ON SC_YSD (OrderType, BillDate);

-- Lines of acceptance bills: accepted and scrapped quantities of a processing bill (RelBillCode).
CREATE TABLE SC_YSDetail (
  ID INT PRIMARY KEY,
  CLCode VARCHAR(255),
  CLName VARCHAR(255),
  OrderNo INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  YSFY DOUBLE DEFAULT 0,
  CheckFlag INT DEFAULT 0,
  AuthMan VARCHAR(255),
  AuthDate DATETIME,
  BillMan VARCHAR(255),
  BillDate DATETIME,
  RowLevel INT DEFAULT 0,
  ParentID INT DEFAULT 0,
  IOType INT DEFAULT 0,
  ParentCode VARCHAR(255),
  MtlType INT DEFAULT 0,
  BarCode VARCHAR(255),
  Color VARCHAR(255),
  SizeEx VARCHAR(255),
  PinPai VARCHAR(255),
  PiHao VARCHAR(255),
  FCode VARCHAR(255),
  SNPre VARCHAR(255),
  SNLen DOUBLE DEFAULT 0,
  PosCode VARCHAR(255),
  MoneyType VARCHAR(255),
  SName VARCHAR(255),
  GroupID INT DEFAULT 0,
  BillCode VARCHAR(255),
  RelBillCode VARCHAR(255),
  RelBillDate DATETIME,
  RelOrderType INT DEFAULT 0,
  ProductArea VARCHAR(255),
  Provide VARCHAR(255),
  XHType VARCHAR(255),
  Unit VARCHAR(255),
  CodeEx VARCHAR(255),
  FZUnit VARCHAR(255),
  UAmount1 DOUBLE DEFAULT 0,
  UBAmount DOUBLE DEFAULT 0,
  UAmount2 DOUBLE DEFAULT 0,
  UPrice1 DOUBLE DEFAULT 0,
  Amount DOUBLE DEFAULT 0,
  AmountExec DOUBLE DEFAULT 0,
  PDAmount DOUBLE DEFAULT 0,
  UpAmount DOUBLE DEFAULT 0,
  DownAmount DOUBLE DEFAULT 0,
  CJPrice DOUBLE DEFAULT 0,
  OriginPrice DOUBLE DEFAULT 0,
  BuyPrice DOUBLE DEFAULT 0,
  CostPrice DOUBLE DEFAULT 0,
  SalePrice DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  Price1 DOUBLE DEFAULT 0,
  Price2 DOUBLE DEFAULT 0,
  Agio DOUBLE DEFAULT 0,
  Cess DOUBLE DEFAULT 0,
  SumCess DOUBLE DEFAULT 0,
  DefaultCK VARCHAR(255),
  AgioFlag INT DEFAULT 0,
  TDFlag INT DEFAULT 0,
  EmpMan VARCHAR(255),
  IsRoom INT DEFAULT 0,
  RateType INT DEFAULT 0,
  Remark VARCHAR(255),
  Memos VARCHAR(255),
  UseDate INT DEFAULT 0,
  ExpDate DATETIME,
  XFDate DATETIME,
  CKName VARCHAR(255),
  JF DOUBLE DEFAULT 0,
  CusVal1 DOUBLE DEFAULT 0,
  CusVal2 DOUBLE DEFAULT 0,
  CusVal3 DOUBLE DEFAULT 0,
  CusText1 VARCHAR(255),
  CusText2 VARCHAR(255),
  CusText3 VARCHAR(255),
  CusText4 VARCHAR(255),
  CusText5 VARCHAR(255),
  XQDate DATETIME,
  SJJHDate DATETIME,
  StopJS INT DEFAULT 0,
  HourJF INT DEFAULT 0,
  ColorID INT DEFAULT 0,
  SizeGroupID INT DEFAULT 0,
  ColorGroupID INT DEFAULT 0,
  JS DOUBLE DEFAULT 0,
  PrintFlag INT DEFAULT 0,
  EditFlag INT DEFAULT 0,
  SumP DOUBLE DEFAULT 0,
  SumPEx DOUBLE DEFAULT 0,
  SumJF DOUBLE DEFAULT 0,
  IsZZCX INT DEFAULT 0,
  YSAmount DOUBLE DEFAULT 0,
  FPAmount DOUBLE DEFAULT 0
);
CREATE INDEX IX_SC_YSDetail_BillCode ON SC_YSDetail (BillCode, CLCode);
CREATE INDEX IX_SC_YSDetail_RelBillCode ON SC_YSDetail (RelBillCode, CLCode);

-- Accounting vouchers (kind 5101).
CREATE TABLE CW_Cert (
  ID INT PRIMARY KEY,
  OrderType INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  GroupID INT DEFAULT 0,
  Code VARCHAR(255),
  OrderCaption VARCHAR(255),
  RelBillCode VARCHAR(255),
  OldCode VARCHAR(255),
  InDepartMent VARCHAR(255),
  OutDepartMent VARCHAR(255),
  CustomerCode VARCHAR(255),
  Vender VARCHAR(255),
  Customer VARCHAR(255),
  LinkMan VARCHAR(255),
  LinkCall VARCHAR(255),
  CorpAddress VARCHAR(255),
  CorpFax VARCHAR(255),
  HeadShip VARCHAR(255),
  DHDate DATETIME,
  JHDate DATETIME,
  JHAddress VARCHAR(255),
  TotalSumHK DOUBLE DEFAULT 0,
  TotalPrice DOUBLE DEFAULT 0,
  YHMoney DOUBLE DEFAULT 0,
  YUSFK DOUBLE DEFAULT 0,
  RealSFMoney DOUBLE DEFAULT 0,
  YSFMoney DOUBLE DEFAULT 0,
  YTMoney DOUBLE DEFAULT 0,
  WSFMoney DOUBLE DEFAULT 0,
  FlagE INT DEFAULT 0,
  FlagF INT DEFAULT 0,
  FlagY INT DEFAULT 0,
  CheckFlag INT DEFAULT 0,
  JSTypeEx VARCHAR(255),
  EmpCode VARCHAR(255),
  EmpMan VARCHAR(255),
  BGMan VARCHAR(255),
  YSMan VARCHAR(255),
  CheckCode VARCHAR(255),
  MoneyType VARCHAR(255),
  DDState VARCHAR(255),
  Remark TEXT,
  SHType VARCHAR(255),
  JHQX INT DEFAULT 0,
  InCK VARCHAR(255),
  OutCK VARCHAR(255),
  Branch VARCHAR(255),
  SRType VARCHAR(255),
  ZCType VARCHAR(255),
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255),
  Custom6 VARCHAR(255),
  Custom7 VARCHAR(255),
  Custom8 VARCHAR(255),
  Custom9 VARCHAR(255),
  Custom10 VARCHAR(255),
  HTCode VARCHAR(255),
  ProjName VARCHAR(255),
  InAccount VARCHAR(255),
  OutAccount VARCHAR(255),
  FKMode VARCHAR(255),
  SKMode VARCHAR(255),
  FKType INT DEFAULT 0,
  SKType INT DEFAULT 0,
  TKType INT DEFAULT 0,
  FKTypeT VARCHAR(255),
  SKTypeT VARCHAR(255),
  TKTypeT VARCHAR(255),
  JSType INT DEFAULT 0,
  SFKTimeLimit INT DEFAULT 0,
  AgioType VARCHAR(255),
  Agio DOUBLE DEFAULT 0,
  Cess DOUBLE DEFAULT 0,
  ChangeType VARCHAR(255),
  InOutType INT DEFAULT 0,
  InvoiceType VARCHAR(255),
  ZZCXType INT DEFAULT 0,
  TotalJF DOUBLE DEFAULT 0,
  FlowID INT DEFAULT 0,
  AuthStatus VARCHAR(255),
  BillMan VARCHAR(255),
  BillDate DATETIME,
  AuthMan VARCHAR(255),
  AuthDate DATETIME,
  CertOrderNo INT DEFAULT 0,
  CertNo VARCHAR(255)
);
CREATE UNIQUE INDEX IX_CW_Cert_Code ON CW_Cert (Code);
CREATE INDEX IX_CW_Cert_Kind ON CW_Cert (OrderType, BillDate);

-- Lines of accounting vouchers: one subject each, with its debit or credit.
CREATE TABLE CW_CertDetail (
  ID INT PRIMARY KEY,
  BillCode VARCHAR(255),
  OrderNo INT DEFAULT 0,
  SubCode VARCHAR(255),
  SubName VARCHAR(255),
  CertMemo VARCHAR(255),
  DebitMoney DOUBLE DEFAULT 0,
  CreditMoney DOUBLE DEFAULT 0,
  MoneyType VARCHAR(255),
  Remark TEXT,
  EditFlag INT DEFAULT 0
);
CREATE INDEX IX_CW_CertDetail_BillCode ON CW_CertDetail (BillCode);

-- Accounting subjects, a tree by ParentID, shown as code and name.
CREATE TABLE CW_SubjectNew (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code VARCHAR(255),
  Name VARCHAR(255),
  SubType VARCHAR(255),
  Direction INT DEFAULT 0,
  IsHide INT DEFAULT 0,
  Remark TEXT
);
CREATE INDEX IX_CW_SubjectNew_Code ON CW_SubjectNew (Code);

-- Receipts, payments and every other kind above 60 (venue bills among them); lines in JXC_SFDetail.
CREATE TABLE JXC_SFB (
  ID INT PRIMARY KEY,
  OrderType INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  GroupID INT DEFAULT 0,
  Code VARCHAR(255),
  OrderCaption VARCHAR(255),
  RelBillCode VARCHAR(255),
  OldCode VARCHAR(255),
  InDepartMent VARCHAR(255),
  OutDepartMent VARCHAR(255),
  CustomerCode VARCHAR(255),
  Vender VARCHAR(255),
  Customer VARCHAR(255),
  LinkMan VARCHAR(255),
  LinkCall VARCHAR(255),
  CorpAddress VARCHAR(255),
  CorpFax VARCHAR(255),
  HeadShip VARCHAR(255),
  DHDate DATETIME,
  JHDate DATETIME,
  JHAddress VARCHAR(255),
  TotalSumHK DOUBLE DEFAULT 0,
  TotalPrice DOUBLE DEFAULT 0,
  YHMoney DOUBLE DEFAULT 0,
  YUSFK DOUBLE DEFAULT 0,
  RealSFMoney DOUBLE DEFAULT 0,
  YSFMoney DOUBLE DEFAULT 0,
  YTMoney DOUBLE DEFAULT 0,
  WSFMoney DOUBLE DEFAULT 0,
  FlagE INT DEFAULT 0,
  FlagF INT DEFAULT 0,
  FlagY INT DEFAULT 0,
  CheckFlag INT DEFAULT 0,
  JSTypeEx VARCHAR(255),
  EmpCode VARCHAR(255),
  EmpMan VARCHAR(255),
  BGMan VARCHAR(255),
  YSMan VARCHAR(255),
  CheckCode VARCHAR(255),
  MoneyType VARCHAR(255),
  DDState VARCHAR(255),
  Remark TEXT,
  SHType VARCHAR(255),
  JHQX INT DEFAULT 0,
  InCK VARCHAR(255),
  OutCK VARCHAR(255),
  Branch VARCHAR(255),
  SRType VARCHAR(255),
  ZCType VARCHAR(255),
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255),
  Custom6 VARCHAR(255),
  Custom7 VARCHAR(255),
  Custom8 VARCHAR(255),
  Custom9 VARCHAR(255),
  Custom10 VARCHAR(255),
  HTCode VARCHAR(255),
  ProjName VARCHAR(255),
  InAccount VARCHAR(255),
  OutAccount VARCHAR(255),
  FKMode VARCHAR(255),
  SKMode VARCHAR(255),
  FKType INT DEFAULT 0,
  SKType INT DEFAULT 0,
  TKType INT DEFAULT 0,
  FKTypeT VARCHAR(255),
  SKTypeT VARCHAR(255),
  TKTypeT VARCHAR(255),
  JSType INT DEFAULT 0,
  SFKTimeLimit INT DEFAULT 0,
  AgioType VARCHAR(255),
  Agio DOUBLE DEFAULT 0,
  Cess DOUBLE DEFAULT 0,
  ChangeType VARCHAR(255),
  InOutType INT DEFAULT 0,
  InvoiceType VARCHAR(255),
  ZZCXType INT DEFAULT 0,
  TotalJF DOUBLE DEFAULT 0,
  FlowID INT DEFAULT 0,
  AuthStatus VARCHAR(255),
  BillMan VARCHAR(255),
  BillDate DATETIME,
  AuthMan VARCHAR(255),
  AuthDate DATETIME
);
CREATE UNIQUE INDEX IX_JXC_SFB_Code ON JXC_SFB (Code);
CREATE INDEX IX_JXC_SFB_Kind ON JXC_SFB (OrderType, BillDate);
CREATE INDEX IX_JXC_SFB_KindPartner ON JXC_SFB (OrderType, CustomerCode);

-- Fee lines: the amount a receipt or payment settles of one earlier bill (RelBillCode, RelOrderType),
-- or a fee of its own.
CREATE TABLE JXC_SFDetail (
  ID INT PRIMARY KEY,
  BillCode VARCHAR(255),
  OrderNo INT DEFAULT 0,
  RelBillCode VARCHAR(255),
  RelBillDate DATETIME,
  RelTotalPrice DOUBLE DEFAULT 0,
  RelOrderType INT DEFAULT 0,
  YSFMoney DOUBLE DEFAULT 0,
  WSFMoney DOUBLE DEFAULT 0,
  YTMoney DOUBLE DEFAULT 0,
  BCSFMoney DOUBLE DEFAULT 0,
  BCJHMoney DOUBLE DEFAULT 0,
  Remark TEXT,
  Memos VARCHAR(255),
  FeeType VARCHAR(255),
  FeeName VARCHAR(255),
  EditFlag INT DEFAULT 0
);
CREATE INDEX IX_JXC_SFDetail_BillCode ON JXC_SFDetail (BillCode);
CREATE INDEX IX_JXC_SFDetail_RelBillCode ON JXC_SFDetail (RelBillCode);

-- Review opinions on bills, one row per opinion, by the bill's code.
CREATE TABLE JXC_OrderAuth (
  ID INT PRIMARY KEY,
  BillCode VARCHAR(255),
  AuthMan VARCHAR(255),
  AuthDate DATETIME,
  AuthCont TEXT
);
CREATE INDEX IX_JXC_OrderAuth_BillCode ON JXC_OrderAuth (BillCode);

-- The texts of receipt, payment and refund types that bill prints show by their numbers.
CREATE TABLE Pub_SFType (
  ID INT PRIMARY KEY,
  SKType INT DEFAULT 0,
  SKTypeEx VARCHAR(255),
  FKType INT DEFAULT 0,
  FKTypeEx VARCHAR(255),
  TKType INT DEFAULT 0,
  TKTypeEx VARCHAR(255)
);

-- A counter of reserved bill numbers per bill kind.
CREATE TABLE TP_OrderCode (
  ID INT PRIMARY KEY,
  OrderType INT DEFAULT 0,
  OrderNumber INT DEFAULT 0
);
CREATE UNIQUE INDEX IX_TP_OrderCode_OrderType ON TP_OrderCode (OrderType);

-- The supplier group tree.
CREATE TABLE Pub_VenGroup (ID INT PRIMARY KEY, ParentID INT DEFAULT 0, OrderNo INT DEFAULT 0, Code VARCHAR(255), Name VARCHAR(255), RelKey VARCHAR(255), IsHide INT DEFAULT 0, GridType INT DEFAULT 0);


-- Goods with the name of their group.
CREATE VIEW v_PubCJB AS SELECT C.*, G.Name AS GroupName FROM Pub_CJB C LEFT JOIN Pub_CJGroup G ON G.ID = C.GroupID;

-- Stock movements: the goods lines of the stock bills (kinds 21 to 59) that are neither voided nor
-- deleted, with the data of their bills; a line belongs to the bill whose Code is its BillCode.
-- The analyses group and join on the goods columns, so an unset one reads '' (Null never
-- matches), comparing without case as the columns do; CKName and CLCode stay as stored, for
-- the stock recounts' indexes.
CREATE VIEW v_cjkc AS SELECT H.OrderType, H.Code, H.OrderCaption, H.BillDate, H.Customer, H.CustomerCode, H.Vender, H.InOutType, H.FlagE, H.CheckFlag, H.InCK, H.OutCK, H.ZZCXType, L.ID, L.ObjID, L.BillCode, L.OrderNo, L.CKName, L.CLCode, COALESCE(L.CLName, '') COLLATE NOCASE AS CLName, COALESCE(L.Unit, '') COLLATE NOCASE AS Unit, COALESCE(L.XHType, '') COLLATE NOCASE AS XHType, COALESCE(L.Color, '') COLLATE NOCASE AS Color, COALESCE(L.SizeEx, '') COLLATE NOCASE AS SizeEx, COALESCE(L.PinPai, '') COLLATE NOCASE AS PinPai, COALESCE(L.PiHao, '') COLLATE NOCASE AS PiHao, L.BarCode, L.CodeEx, L.MtlType, L.GroupID, L.ExpDate, L.UseDate, L.Amount, L.AmountExec, L.IOType, L.Price, L.CJPrice, L.OriginPrice, L.Agio, L.Cess, L.SumCess, L.CostPrice, L.SumP, L.RelBillCode, L.RelOrderType, L.RelBillDate, L.IsZZCX, L.EditFlag, L.Remark, L.CusVal1, L.CusVal2, L.CusVal3, L.CusText1, L.CusText2, L.CusText3, L.CusText4, L.CusText5, L.EmpMan, L.YSFY, L.FCode, L.PosCode, L.Memos, H.Custom1, H.Custom2, H.Custom3, H.InDepartMent, H.OutDepartMent FROM JXC_IOCKCJB L INNER JOIN JXC_IOCK H ON H.Code = L.BillCode WHERE H.OrderType >= 21 AND H.OrderType <= 59 AND L.EditFlag > -1 AND H.FlagE > -1;

-- The same movements, as the bill rules and the goods window read them.
CREATE VIEW v_cjio AS SELECT H.OrderType, H.Code, H.OrderCaption, H.BillDate, H.Customer, H.CustomerCode, H.Vender, H.InOutType, H.FlagE, H.CheckFlag, H.InCK, H.OutCK, H.ZZCXType, L.ID, L.ObjID, L.BillCode, L.OrderNo, L.CKName, L.CLCode, L.CLName, L.Unit, L.XHType, L.Color, L.SizeEx, L.PinPai, L.PiHao, L.BarCode, L.CodeEx, L.MtlType, L.GroupID, L.ExpDate, L.UseDate, L.Amount, L.AmountExec, L.IOType, L.Price, L.CJPrice, L.OriginPrice, L.Agio, L.Cess, L.SumCess, L.CostPrice, L.SumP, L.RelBillCode, L.RelOrderType, L.RelBillDate, L.IsZZCX, L.EditFlag, L.Remark FROM JXC_IOCKCJB L INNER JOIN JXC_IOCK H ON H.Code = L.BillCode WHERE H.OrderType >= 21 AND H.OrderType <= 59 AND L.EditFlag > -1 AND H.FlagE > -1;

-- Order lines (kinds below 20) of live orders with the data of their orders.
CREATE VIEW v_cjdd AS SELECT H.OrderType, H.Code, H.OrderCaption, H.BillDate, H.Customer, H.CustomerCode, H.Vender, H.InOutType, H.FlagE, H.CheckFlag, H.InCK, H.OutCK, H.ZZCXType, L.SJJHDate, L.ID, L.ObjID, L.BillCode, L.OrderNo, L.CKName, L.CLCode, L.CLName, L.Unit, L.XHType, L.Color, L.SizeEx, L.PinPai, L.PiHao, L.BarCode, L.CodeEx, L.MtlType, L.GroupID, L.ExpDate, L.UseDate, L.Amount, L.AmountExec, L.IOType, L.Price, L.CJPrice, L.OriginPrice, L.Agio, L.Cess, L.SumCess, L.CostPrice, L.SumP, L.RelBillCode, L.RelOrderType, L.RelBillDate, L.IsZZCX, L.EditFlag, L.Remark FROM JXC_OrderCJB L INNER JOIN JXC_Order H ON H.Code = L.BillCode WHERE L.EditFlag > -1 AND H.FlagE > -1;

-- Lines of live requisitions with the data of their requisitions.
CREATE VIEW v_JXC_SQDetail AS SELECT D.*, H.OrderType, H.OrderCaption, H.Customer, H.CustomerCode, H.Vender, H.FlagE FROM JXC_SQDetail D INNER JOIN JXC_SQD H ON H.Code = D.BillCode WHERE D.EditFlag > -1 AND H.FlagE > -1;

-- ---- Goods, stock and money analyses ----------------------------------------------------
-- Work tables: each run copies its table into a TEMP table of its own connection and fills
-- that; the tables here only give the columns and their defaults, and hold no rows.
CREATE TABLE Anly_CKCJB (
  CKName VARCHAR(255) DEFAULT '',
  CLCode VARCHAR(255) DEFAULT '',
  Unit VARCHAR(255) DEFAULT '',
  CLName VARCHAR(255) DEFAULT '',
  XHType VARCHAR(255) DEFAULT '',
  Color VARCHAR(255) DEFAULT '',
  SizeEx VARCHAR(255) DEFAULT '',
  PiHao VARCHAR(255) DEFAULT '',
  PinPai VARCHAR(255) DEFAULT '',
  QCAmount DOUBLE DEFAULT 0,
  QCSumPrice DOUBLE DEFAULT 0,
  QCCusVal1 DOUBLE DEFAULT 0,
  QCCusVal2 DOUBLE DEFAULT 0,
  QCCusVal3 DOUBLE DEFAULT 0,
  BQAmountIn DOUBLE DEFAULT 0,
  BQSumPriceIn DOUBLE DEFAULT 0,
  BQCusValIn1 DOUBLE DEFAULT 0,
  BQCusValIn2 DOUBLE DEFAULT 0,
  BQCusValIn3 DOUBLE DEFAULT 0,
  BQAmountOut DOUBLE DEFAULT 0,
  BQSumPriceOut DOUBLE DEFAULT 0,
  BQCusValOut1 DOUBLE DEFAULT 0,
  BQCusValOut2 DOUBLE DEFAULT 0,
  BQCusValOut3 DOUBLE DEFAULT 0,
  BQAmount DOUBLE DEFAULT 0,
  BQSumPrice DOUBLE DEFAULT 0,
  BQCusVal1 DOUBLE DEFAULT 0,
  BQCusVal2 DOUBLE DEFAULT 0,
  BQCusVal3 DOUBLE DEFAULT 0,
  QMAmount DOUBLE DEFAULT 0,
  QMSumPrice DOUBLE DEFAULT 0,
  QMCusVal1 DOUBLE DEFAULT 0,
  QMCusVal2 DOUBLE DEFAULT 0,
  QMCusVal3 DOUBLE DEFAULT 0
);

-- Stock movement detail: opening, movement and closing lines.
CREATE TABLE Anly_CJMX (
  OrderCaption VARCHAR(255) DEFAULT '',
  BillDate DATETIME,
  CKName VARCHAR(255) DEFAULT '',
  CLCode VARCHAR(255) DEFAULT '',
  Unit VARCHAR(255) DEFAULT '',
  CLName VARCHAR(255) DEFAULT '',
  XHType VARCHAR(255) DEFAULT '',
  Color VARCHAR(255) DEFAULT '',
  SizeEx VARCHAR(255) DEFAULT '',
  PiHao VARCHAR(255) DEFAULT '',
  PinPai VARCHAR(255) DEFAULT '',
  Amount DOUBLE DEFAULT 0,
  Sump DOUBLE DEFAULT 0,
  SumHK DOUBLE DEFAULT 0,
  SumPrice DOUBLE DEFAULT 0,
  CusVal1 DOUBLE DEFAULT 0,
  CusVal2 DOUBLE DEFAULT 0,
  CusVal3 DOUBLE DEFAULT 0,
  Customer VARCHAR(255) DEFAULT '',
  Vender VARCHAR(255) DEFAULT '',
  CorpName VARCHAR(255) DEFAULT '',
  BillCode VARCHAR(255) DEFAULT '',
  OrderType INT DEFAULT 0,
  BarCode VARCHAR(255) DEFAULT '',
  CusText1 VARCHAR(255) DEFAULT '',
  CusText2 VARCHAR(255) DEFAULT '',
  CusText3 VARCHAR(255) DEFAULT '',
  CusText4 VARCHAR(255) DEFAULT '',
  CusText5 VARCHAR(255) DEFAULT '',
  CostPrice DOUBLE DEFAULT 0,
  Price DOUBLE DEFAULT 0,
  CJPrice DOUBLE DEFAULT 0,
  OriginPrice DOUBLE DEFAULT 0,
  YSFY DOUBLE DEFAULT 0,
  EmpMan VARCHAR(255) DEFAULT '',
  Custom1 VARCHAR(255) DEFAULT '',
  Custom2 VARCHAR(255) DEFAULT '',
  Custom3 VARCHAR(255) DEFAULT '',
  FCode VARCHAR(255) DEFAULT '',
  PosCode VARCHAR(255) DEFAULT '',
  Memos VARCHAR(255) DEFAULT '',
  Remark VARCHAR(255) DEFAULT '',
  InDepartMent VARCHAR(255) DEFAULT '',
  OutDepartMent VARCHAR(255) DEFAULT ''
);

-- Receivables (Customer) or payables (Vender) per partner.
CREATE TABLE Anly_YSF (
  Customer VARCHAR(255) DEFAULT '',
  Vender VARCHAR(255) DEFAULT '',
  QCMoney DOUBLE DEFAULT 0,
  BQMoney DOUBLE DEFAULT 0,
  BQSFMoney DOUBLE DEFAULT 0,
  QMMoney DOUBLE DEFAULT 0
);

-- Money accounts: opening, in, out, closing.
CREATE TABLE Anly_BankSumByPeriod (
  AccountName VARCHAR(255) DEFAULT '',
  BankAccount VARCHAR(255) DEFAULT '',
  OrderNo INT DEFAULT 0,
  QCMoney DOUBLE DEFAULT 0,
  BQMoneyIn DOUBLE DEFAULT 0,
  BQMoneyOut DOUBLE DEFAULT 0,
  QMMoney DOUBLE DEFAULT 0
);

-- Purchases or sales of a period against the period before.
CREATE TABLE Anly_IOAmountByPeriod (
  CLCode VARCHAR(255) DEFAULT '',
  Unit VARCHAR(255) DEFAULT '',
  CLName VARCHAR(255) DEFAULT '',
  XHType VARCHAR(255) DEFAULT '',
  Color VARCHAR(255) DEFAULT '',
  SizeEx VARCHAR(255) DEFAULT '',
  PiHao VARCHAR(255) DEFAULT '',
  PreAmount DOUBLE DEFAULT 0,
  PreSumPrice DOUBLE DEFAULT 0,
  SumAmount DOUBLE DEFAULT 0,
  SumPrice DOUBLE DEFAULT 0,
  IncAmount DOUBLE DEFAULT 0,
  IncSumPrice DOUBLE DEFAULT 0,
  PerAmount DOUBLE DEFAULT 0,
  PerSumPrice DOUBLE DEFAULT 0
);

-- Sales, cost and gain of each month of a year.
CREATE TABLE Anly_SaleInYear (
  Month INT DEFAULT 0,
  SumAmount DOUBLE DEFAULT 0,
  SumCJPrice DOUBLE DEFAULT 0,
  SumPrice DOUBLE DEFAULT 0,
  SumCostPrice DOUBLE DEFAULT 0,
  SumCessP DOUBLE DEFAULT 0,
  SumGain DOUBLE DEFAULT 0,
  IncSumGain DOUBLE DEFAULT 0,
  PerSumGain DOUBLE DEFAULT 0
);

-- Venue analyses. Rooms sold, takings, average price and occupancy of the month to date and of
-- the period, per guest source and per room type (RowNo keeps the rows in the order written,
-- the total row after its groups).
CREATE TABLE Anly_Hotel_BKLY (
  RowNo INT DEFAULT 0,
  Name VARCHAR(255) DEFAULT '',
  MonFJS DOUBLE DEFAULT 0,
  MonSJSR DOUBLE DEFAULT 0,
  MonPerPrice DOUBLE DEFAULT 0,
  MonKFL DOUBLE DEFAULT 0,
  DayFJS DOUBLE DEFAULT 0,
  DaySJSR DOUBLE DEFAULT 0,
  DayPerPrice DOUBLE DEFAULT 0,
  DayKFL DOUBLE DEFAULT 0
);
CREATE TABLE Anly_Hotel_FJLX (
  RowNo INT DEFAULT 0,
  Name VARCHAR(255) DEFAULT '',
  MonFJS DOUBLE DEFAULT 0,
  MonSJSR DOUBLE DEFAULT 0,
  MonPerPrice DOUBLE DEFAULT 0,
  MonKFL DOUBLE DEFAULT 0,
  DayFJS DOUBLE DEFAULT 0,
  DaySJSR DOUBLE DEFAULT 0,
  DayPerPrice DOUBLE DEFAULT 0,
  DayKFL DOUBLE DEFAULT 0
);

-- Consumption items and payment modes ranked by takings: rows, value at list prices, discount,
-- amount charged.
CREATE TABLE Anly_Hotel_PHB_I (
  RowNo INT DEFAULT 0,
  Name VARCHAR(255) DEFAULT '',
  SumCount DOUBLE DEFAULT 0,
  SumJZ DOUBLE DEFAULT 0,
  SumYHMoney DOUBLE DEFAULT 0,
  SumPrice DOUBLE DEFAULT 0
);
CREATE TABLE Anly_Hotel_PHB_O (
  RowNo INT DEFAULT 0,
  Name VARCHAR(255) DEFAULT '',
  SumCount DOUBLE DEFAULT 0,
  SumJZ DOUBLE DEFAULT 0,
  SumYHMoney DOUBLE DEFAULT 0,
  SumPrice DOUBLE DEFAULT 0
);

-- Each month of a year against the same month of the year before: room-fee rows, occupancy,
-- room fees, average room price, all consumption.
CREATE TABLE Anly_Hotel_Year (
  MonthEx INT DEFAULT 0,
  SumFJS DOUBLE DEFAULT 0,
  SumKFL DOUBLE DEFAULT 0,
  SumFJFY DOUBLE DEFAULT 0,
  PerPrice DOUBLE DEFAULT 0,
  SumPrice DOUBLE DEFAULT 0,
  SumFJSPre DOUBLE DEFAULT 0,
  SumKFLPre DOUBLE DEFAULT 0,
  SumFJFYPre DOUBLE DEFAULT 0,
  PerPricePre DOUBLE DEFAULT 0,
  SumPricePre DOUBLE DEFAULT 0
);

-- Goods with their group, as the analyses join them.
-- Open amounts of the stock bills per partner in nine age buckets (Days1 the youngest); a
-- bucket no bill reached stays Null. OrderNo keeps the partners in the order they were met.
CREATE TABLE Anly_SFB (
  OrderNo INT DEFAULT 0,
  Customer VARCHAR(255) DEFAULT '',
  Vender VARCHAR(255) DEFAULT '',
  Days1 DOUBLE,
  Days2 DOUBLE,
  Days3 DOUBLE,
  Days4 DOUBLE,
  Days5 DOUBLE,
  Days6 DOUBLE,
  Days7 DOUBLE,
  Days8 DOUBLE,
  Days9 DOUBLE
);

CREATE VIEW v_Pub_CJB AS SELECT C.*, G.Name AS GroupName FROM Pub_CJB C LEFT JOIN Pub_CJGroup G ON G.ID = C.GroupID;

-- Purchase movements (receipts and their returns) and sales movements (deliveries, returns,
-- retail, consignment, member sales, sales); the Real columns count a sale positive and a
-- return negative.
-- The bill finder lists the lines of earlier bills of a bill kind from them too, with their
-- bills' maker and money.
CREATE VIEW v_cjStock AS SELECT H.OrderType, H.Code, H.OrderCaption, H.BillDate, H.Customer, H.CustomerCode, H.Vender, H.InOutType, H.FlagE, H.CheckFlag, H.InCK, H.OutCK, H.ZZCXType, L.ID, L.ObjID, L.BillCode, L.OrderNo, L.CKName, L.CLCode, COALESCE(L.CLName, '') COLLATE NOCASE AS CLName, COALESCE(L.Unit, '') COLLATE NOCASE AS Unit, COALESCE(L.XHType, '') COLLATE NOCASE AS XHType, COALESCE(L.Color, '') COLLATE NOCASE AS Color, COALESCE(L.SizeEx, '') COLLATE NOCASE AS SizeEx, COALESCE(L.PinPai, '') COLLATE NOCASE AS PinPai, COALESCE(L.PiHao, '') COLLATE NOCASE AS PiHao, L.BarCode, L.CodeEx, L.MtlType, L.GroupID, L.ExpDate, L.UseDate, L.Amount, L.AmountExec, L.IOType, L.Price, L.CJPrice, L.OriginPrice, L.Agio, L.Cess, L.SumCess, L.CostPrice, L.SumP, L.RelBillCode, L.RelOrderType, L.RelBillDate, L.IsZZCX, L.EditFlag, L.Remark, L.CusVal1, L.CusVal2, L.CusVal3, L.CusText1, L.CusText2, L.CusText3, L.CusText4, L.CusText5, L.EmpMan, L.YSFY, L.FCode, L.PosCode, L.Memos, H.Custom1, H.Custom2, H.Custom3, H.InDepartMent, H.OutDepartMent, H.BillMan, H.TotalPrice, H.YSFMoney, H.YTMoney, H.YUSFK FROM JXC_IOCKCJB L INNER JOIN JXC_IOCK H ON H.Code = L.BillCode WHERE H.OrderType IN (31, 33) AND L.EditFlag > -1 AND H.FlagE > -1;
CREATE VIEW v_cjSale AS SELECT H.OrderType, H.Code, H.OrderCaption, H.BillDate, H.Customer, H.CustomerCode, H.Vender, H.InOutType, H.FlagE, H.CheckFlag, H.InCK, H.OutCK, H.ZZCXType, L.ID, L.ObjID, L.BillCode, L.OrderNo, L.CKName, L.CLCode, COALESCE(L.CLName, '') COLLATE NOCASE AS CLName, COALESCE(L.Unit, '') COLLATE NOCASE AS Unit, COALESCE(L.XHType, '') COLLATE NOCASE AS XHType, COALESCE(L.Color, '') COLLATE NOCASE AS Color, COALESCE(L.SizeEx, '') COLLATE NOCASE AS SizeEx, COALESCE(L.PinPai, '') COLLATE NOCASE AS PinPai, COALESCE(L.PiHao, '') COLLATE NOCASE AS PiHao, L.BarCode, L.CodeEx, L.MtlType, L.GroupID, L.ExpDate, L.UseDate, L.Amount, L.AmountExec, L.IOType, L.Price, L.CJPrice, L.OriginPrice, L.Agio, L.Cess, L.SumCess, L.CostPrice, L.SumP, L.RelBillCode, L.RelOrderType, L.RelBillDate, L.IsZZCX, L.EditFlag, L.Remark, L.CusVal1, L.CusVal2, L.CusVal3, L.CusText1, L.CusText2, L.CusText3, L.CusText4, L.CusText5, L.EmpMan, L.YSFY, L.FCode, L.PosCode, L.Memos, H.Custom1, H.Custom2, H.Custom3, H.InDepartMent, H.OutDepartMent, H.BillMan, H.TotalPrice, H.YSFMoney, H.YTMoney, H.YUSFK, -1 * L.Amount * L.IOType AS AmountReal, -1 * L.SumCess * L.IOType AS SumCessReal, -1 * L.SumP * L.IOType AS SumPReal FROM JXC_IOCKCJB L INNER JOIN JXC_IOCK H ON H.Code = L.BillCode WHERE H.OrderType IN (41, 42, 44, 45, 46, 48) AND L.EditFlag > -1 AND H.FlagE > -1;

-- Receipts (into InAccount) and payments (from OutAccount) of live money bills.
CREATE VIEW v_sfbUnion AS SELECT S.Code, S.OrderType, S.InAccount AS AccountName, S.BillDate, S.TotalPrice AS TotalPriceReal, S.TotalPrice AS TotalPriceIn, 0 AS TotalPriceOut FROM JXC_SFB S WHERE S.OrderType = 81 AND S.FlagE > -1 UNION ALL SELECT S.Code, S.OrderType, S.OutAccount, S.BillDate, -1 * S.TotalPrice, 0, S.TotalPrice FROM JXC_SFB S WHERE S.OrderType = 71 AND S.FlagE > -1;

-- What partners owe and are owed: sales and purchases raise the balance (their returns lower
-- it), receipts and payments settle it; a retail sale (44) is paid at the counter and settled by
-- what it took. Customer is '' on vendor rows and Vender on customer rows. A bill with its
-- partner's code counts under the partner's name as it reads now (a partner renamed since stays
-- one partner); a bill without a code under the name it carries.
CREATE VIEW v_ysfb AS SELECT H.Code, H.OrderType, COALESCE((SELECT MIN(P.Name) FROM Pub_Customer P WHERE P.Code = H.CustomerCode AND H.CustomerCode <> ''), H.Customer, '') AS Customer, '' AS Vender, H.BillDate, CASE WHEN H.OrderType = 42 THEN -1 * H.TotalPrice ELSE H.TotalPrice END AS TotalPriceIn, CASE WHEN H.OrderType = 44 THEN H.YSFMoney ELSE 0 END AS TotalPriceOut FROM JXC_IOCK H WHERE H.OrderType IN (41, 42, 44, 45, 46, 48) AND H.FlagE > -1 UNION ALL SELECT H.Code, H.OrderType, '', COALESCE((SELECT MIN(P.Name) FROM Pub_Vender P WHERE P.Code = H.CustomerCode AND H.CustomerCode <> ''), H.Vender, ''), H.BillDate, CASE WHEN H.OrderType = 33 THEN -1 * H.TotalPrice ELSE H.TotalPrice END, 0 FROM JXC_IOCK H WHERE H.OrderType IN (31, 33) AND H.FlagE > -1 UNION ALL SELECT S.Code, S.OrderType, COALESCE((SELECT MIN(P.Name) FROM Pub_Customer P WHERE P.Code = S.CustomerCode AND S.CustomerCode <> ''), S.Customer, ''), '', S.BillDate, 0, S.TotalPrice FROM JXC_SFB S WHERE S.OrderType = 81 AND S.FlagE > -1 UNION ALL SELECT S.Code, S.OrderType, '', COALESCE((SELECT MIN(P.Name) FROM Pub_Vender P WHERE P.Code = S.CustomerCode AND S.CustomerCode <> ''), S.Vender, ''), S.BillDate, 0, S.TotalPrice FROM JXC_SFB S WHERE S.OrderType = 71 AND S.FlagE > -1;

-- ---- Money types and service due dates -------------------------------------------------------
-- Work table of the money-type summary: the entry's rows, each in the base currency of its own.
CREATE TABLE Anly_IO_MoneyType (
  CorpCode VARCHAR(255) DEFAULT '',
  Vender VARCHAR(255) DEFAULT '',
  Customer VARCHAR(255) DEFAULT '',
  MoneyType VARCHAR(255) DEFAULT '',
  SumAmount DOUBLE DEFAULT 0,
  SumHK DOUBLE DEFAULT 0,
  SumCessP DOUBLE DEFAULT 0,
  SumPrice DOUBLE DEFAULT 0
);

-- Goods lines of live purchases and sales with their partner and currency (the line's, else
-- its bill's), and their money: at cost, before tax, tax, with tax. The Real columns count a
-- purchase or a sale positive and a return negative.
CREATE VIEW v_cjMoneyType AS SELECT H.OrderType, H.Code, H.BillDate, COALESCE(H.CustomerCode, '') AS CorpCode, COALESCE(H.Vender, '') AS Vender, COALESCE(H.Customer, '') AS Customer, CASE WHEN COALESCE(L.MoneyType, '') <> '' THEN L.MoneyType ELSE COALESCE(H.MoneyType, '') END AS MoneyType, L.CLCode, L.CLName, L.CKName, (CASE WHEN H.OrderType IN (31, 33) THEN 1 ELSE -1 END) * L.IOType * L.CostPrice * L.Amount AS SumCostReal, (CASE WHEN H.OrderType IN (31, 33) THEN 1 ELSE -1 END) * L.IOType * L.CJPrice * L.Amount AS SumHKReal, (CASE WHEN H.OrderType IN (31, 33) THEN 1 ELSE -1 END) * L.IOType * L.SumCess AS SumCessReal, (CASE WHEN H.OrderType IN (31, 33) THEN 1 ELSE -1 END) * L.IOType * L.SumP AS SumPReal FROM JXC_IOCKCJB L INNER JOIN JXC_IOCK H ON H.Code = L.BillCode WHERE H.OrderType IN (31, 33, 41, 42, 44, 45, 46, 48) AND L.EditFlag > -1 AND H.FlagE > -1;

-- Sold items under service. An interval of 0 (the column's default) means no service of that
-- kind, so it reads as empty: such an item has no due date.
CREATE VIEW v_Crm_SaleSvc AS SELECT S.ID, S.ObjID, S.GroupID, S.Code, S.Name, S.AZDate, S.BYDate1, S.BYDate2, NULLIF(S.BYPeriod1, 0) AS BYPeriod1, NULLIF(S.BYPeriod2, 0) AS BYPeriod2, S.Remark FROM Crm_SaleSvc S;
