/*
 * Runs the database helpers against the fixture's open data file, gSys.DB, building small tables
 * with exec and reading the results back with scalar or a recordset. Several helpers take more
 * than their arguments from the shared gSys: the connection, the user number that goes into work
 * table names, and the version fields that GetDBVer fills in. Failures surface in different ways,
 * and callers depend on which: an entry in logged with a neutral result, a thrown VbError, or a
 * message box that a ModalDriver must be ready to answer.
 */
#include <QFile>

#include "SystemDataFixture.h"
#include "platform/db/DataLink.h"
#include "support/ModalDriver.h"
#include "system/mdlDbUtil.h"
#include "system/mdlSystemVersion.h"

using namespace mdlSystem;

using DbUtilTest = SystemDataTest;

// The expected numbers are pinned to the contents of the data files, so a file with a new version
// number needs new values here. GetDBVer also stores what it finds in gSys.
TEST_F(DbUtilTest, VersionReadersOnTheShippedFiles) {
  EXPECT_EQ(GetDBVer(gSys), 19);
  EXPECT_EQ(gSys.DBVer, 19);
  EXPECT_EQ(gSys.UsePermGroup, 1);

  auto cfg = std::make_shared<DataLink>();
  cfg->DBSource = SysDataFile(QStringLiteral("qxcfg.sys"));
  ASSERT_TRUE(cfg->Open()) << cfg->LastError().toStdString();
  // Two separate version numbers live in the same configuration file, so the readers must not be
  // swapped.
  EXPECT_EQ(GetCfgSysVer(cfg), 2);
  EXPECT_EQ(GetCfgVer(cfg), 7);
}

TEST_F(DbUtilTest, DataFileVersionDecidesPermissionGroupsAbove14) {
  struct Case {
    const char* rows;
    qint32 version;
    qint32 usePermGroup;
  } cases[] = {
      {"(14)", 14, 0},
      {"(15)", 15, 1},
      {"(3),(12),(9)", 12, 0},  // the highest row counts, not the first
      {"", 0, 0},               // no row at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    exec(QStringLiteral("Delete * From Sys_DBInfo"));
    // The case without rows skips the insert, because "Values" with nothing after it would be a
    // syntax error.
    if (*c.rows) exec(QStringLiteral("Insert Into Sys_DBInfo (DBVer) Values ") + QString::fromLatin1(c.rows));
    gSys.UsePermGroup = 0;
    // No case expects -1, so a version that GetDBVer fails to store shows up at once.
    gSys.DBVer = -1;
    EXPECT_EQ(GetDBVer(gSys), c.version);
    EXPECT_EQ(gSys.DBVer, c.version);
    EXPECT_EQ(gSys.UsePermGroup, c.usePermGroup);
  }
  // Without a data file the version is 0 and nothing fails.
  gSys.DB.reset();
  EXPECT_EQ(GetDBVer(gSys), 0);
}

TEST_F(DbUtilTest, GroupViewListsEveryRowOnceWithItsGroup) {
  exec("Create Table TG (ID INT PRIMARY KEY, Code VARCHAR(20), Name VARCHAR(50))");
  exec("Create Table TM (ID INT PRIMARY KEY, GroupID INT, Name VARCHAR(50))");
  exec("Insert Into TG (ID, Code, Name) Values (1, 'G1', '一组'), (2, 'G2', '二组')");
  // Row 12 points to group 0, which TG lacks; an inner join would lose it and give 2 rows instead
  // of 3.
  exec("Insert Into TM (ID, GroupID, Name) Values (10, 1, 'a'), (11, 2, 'b'), (12, 0, 'c')");

  CreateGroupView(*gSys.DB, "TG", "TM", "vTM", "GroupID");
  ASSERT_TRUE(gSys.DB->IsExistView("vTM"));
  RecordsetPtr rs = gSys.DB->OpenRs("Select * From vTM Order By ID");
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->RecordCount(), 3);
  EXPECT_EQ(rs->Value("GroupCode").toString(), "G1");
  EXPECT_EQ(rs->Value("GroupName").toString(), "一组");
  EXPECT_EQ(rs->Value("Name").toString(), "a");
  rs->MoveLast();
  EXPECT_EQ(rs->Value("ID").toInt(), 12);
  EXPECT_TRUE(rs->Value("GroupCode").isNull());  // no group: listed all the same

  // A second call with the same name changes nothing, even with other tables named.
  CreateGroupView(*gSys.DB, "NoSuchTable", "TM", "vTM", "GroupID");
  // Had the view been rebuilt on NoSuchTable, this query could not return the three rows.
  EXPECT_EQ(scalar("Select Count(*) From vTM").toInt(), 3);
  // An empty view name does nothing.
  CreateGroupView(*gSys.DB, "TG", "TM", "", "GroupID");
}

// The user number is padded to three digits and placed between table and suffix: 7 gives 007, 12
// gives 012, while 1234 is kept whole rather than cut.
TEST_F(DbUtilTest, WorkTableNames) {
  struct Case {
    qint32 user;
    const char* table;
    const char* suffix;
    const char* name;
  } cases[] = {{7, "T", "", "T007"}, {12, "RS_Employee", "_T", "RS_Employee012_T"}, {1234, "T", "x", "T1234x"}};
  for (const Case& c : cases) {
    gSys.UserID = c.user;
    EXPECT_EQ(WorkTableName(c.table, c.suffix), QString::fromLatin1(c.name));
  }
}

TEST_F(DbUtilTest, CopyTableToTempMakesAnEmptyPrivateCopy) {
  exec("Create Table TW (ID INT PRIMARY KEY, Name VARCHAR(50), Born DATETIME, Qty INT DEFAULT 5)");
  exec("Insert Into TW (ID, Name, Born) Values (1, 'a', '2020-01-02 03:04:05')");
  gSys.UserID = 7;

  // With or without bCopy: a fresh, empty TEMP copy under the user's name, the base untouched.
  for (bool copy : {false, true}) {
    EXPECT_EQ(CopyTableToTemp("TW", copy, ""), "TW007");
    EXPECT_EQ(scalar("Select Count(*) From TW007").toInt(), 0);
    // In the second pass the count of 0 proves that this row went away with the old copy. The row
    // from the last pass stays for the checks below.
    exec("Insert Into TW007 (ID, Name, Born) Values (3, 'Stale', '2024-05-01 09:00:00')");
  }
  EXPECT_EQ(scalar("Select Count(*) From sqlite_temp_master Where name='TW007'").toInt(), 1);
  // SQLite lists temporary tables in sqlite_temp_master, private to the connection, so nothing may
  // appear in the data file's own sqlite_master.
  EXPECT_EQ(scalar("Select Count(*) From sqlite_master Where name='TW007'").toInt(), 0);
  EXPECT_EQ(scalar("Select Count(*) From TW").toInt(), 1);
  // Declared types, defaults and case-insensitive text come with the copy.
  RecordsetPtr rs = gSys.DB->OpenRs("Select * From TW007 Where Name='stale'");
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(rs->Fields("Born")->Type(), AdoType::Date);
  // Qty was left out of the insert, so 5 can only come from the copied default.
  EXPECT_EQ(rs->Value("Qty").toInt(), 5);

  // A table that is not there, or a name that is no plain name, reaches the caller as an error.
  EXPECT_THROW(CopyTableToTemp("NoSuchTable", true, ""), VbError);
  EXPECT_THROW(CopyTableToTemp("TW; Drop Table TW", true, ""), VbError);
  EXPECT_TRUE(gSys.DB->IsExistTable("TW"));
}

TEST_F(DbUtilTest, ExistenceAndCountsTakeQuotesInTheirTexts) {
  exec("Create Table TQ (ID INT PRIMARY KEY, Code VARCHAR(20), Name VARCHAR(50))");
  exec("Insert Into TQ (ID, Code, Name) Values (1, 'A1', 'O''Brien'), (2, 'A2', 'Smith')");

  EXPECT_TRUE(IsExistRs("TQ", "O'Brien", "Name"));
  EXPECT_TRUE(IsExistRs("TQ", "A2", "Code"));
  // Pasted in without doubling its quotes, this text would turn the condition into one that is
  // true for every row.
  EXPECT_FALSE(IsExistRs("TQ", "x' Or '1'='1", "Name"));
  // An empty log shows that the False above means "no match", not a statement that failed.
  EXPECT_TRUE(logged.empty());
  EXPECT_FALSE(IsExistRs("NoSuchTable", "A1", "Code"));
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].procedure, "IsExistRs");
  EXPECT_EQ(logged[0].context, "A1");

  EXPECT_EQ(GetRecordCount("TQ"), 2);
  // The argument is the text after From and may carry a Where, so here the caller doubles the
  // quotes itself, unlike with IsExistRs.
  EXPECT_EQ(GetRecordCount("TQ Where Name='O''Brien'"), 1);
  // A missing table also counts as 0, so the result alone cannot tell it from an empty one.
  EXPECT_EQ(GetRecordCount("NoSuchTable"), 0);
}

TEST_F(DbUtilTest, DeletingAllRowsOfATable) {
  exec("Create Table TD (ID INT)");
  exec("Insert Into TD (ID) Values (1), (2)");
  EXPECT_TRUE(DBAdoDelTable(gSys, "TD"));
  EXPECT_EQ(GetRecordCount("TD"), 0);

  EXPECT_FALSE(DBAdoDelTable(gSys, "NoSuchTable"));
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].procedure, "DBAdoDelTable");
  EXPECT_EQ(logged[0].context, "Delete * From NoSuchTable");
}

TEST_F(DbUtilTest, PictureFileIntoABinaryField) {
  exec("Create Table TP (ID INT PRIMARY KEY, Pic BLOB)");
  exec("Insert Into TP (ID) Values (1)");
  QByteArray bytes;
  // The cast keeps the low eight bits, so the bytes run through all 256 values, zero included; a
  // copy that treats them as text would be caught.
  for (int i = 0; i < 2500; ++i) bytes.append(static_cast<char>(i * 7));
  const QString big = install.file("pic.bin");
  ASSERT_TRUE(writeAll(big, bytes));

  RecordsetPtr rs = gSys.DB->OpenRs("Select * From TP Where ID=1");
  ASSERT_TRUE(rs);
  ASSERT_TRUE(SavePicToField(rs->Fields("Pic"), big));
  // SavePicToField only fills the field of the open recordset; Update writes the row.
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();
  EXPECT_EQ(scalar("Select Pic From TP Where ID=1").toByteArray(), bytes);

  // An empty or missing file says so and leaves the field as it was.
  const QString empty = install.file("empty.bin");
  ASSERT_TRUE(writeAll(empty, QByteArray()));
  for (const QString& file : {empty, install.file("missing.bin")}) {
    ModalDriver modal;
    modal.answer(file + " 无 内 容 或 不 存 在 !", vbOK);
    rs = gSys.DB->OpenRs("Select * From TP Where ID=1");
    EXPECT_FALSE(SavePicToField(rs->Fields("Pic"), file));
    EXPECT_EQ(rs->Value("Pic").toByteArray(), bytes);
  }
  EXPECT_FALSE(SavePicToField(nullptr, big));
}
