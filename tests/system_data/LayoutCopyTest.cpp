/*
 * Checks row copying between recordsets and the operations that refresh or set up whole tables.
 * The first group copies between small tables in gSys.DB, then from a second DataLink, where a
 * refresh must replace all rows or none. The second group runs DBSysInit, which copies layouts
 * from the file named by gSoft.DftCfgFile into the configuration database gDbSys. SysInfo.ValueF
 * decides whether that copy runs, so it has to be 0 beforehand and may become 1 only once the work
 * is complete.
 */
#include "SystemDataFixture.h"
#include "platform/db/DataLink.h"
#include "system/mdlSystemLayout.h"

using namespace mdlSystem;

class LayoutCopyTest : public SystemDataTest {
 protected:
  // Uses EXPECT_TRUE because a fatal ASSERT needs a function returning void. After a failed open
  // the null recordset still goes back to the caller.
  RecordsetPtr rs(const QString& sql) {
    RecordsetPtr r = gSys.DB->OpenRs(sql);
    EXPECT_TRUE(r) << gSys.DB->LastError().toStdString();
    return r;
  }
};

TEST_F(LayoutCopyTest, CopyRsDataMatchesFieldsByNameAndSkipsOne) {
  exec("Create Table TS (ID INT, Code VARCHAR(20), Name VARCHAR(50), Extra VARCHAR(20))");
  exec("Create Table TT (id INT, NAME VARCHAR(50), code VARCHAR(20), Other VARCHAR(20))");
  exec("Insert Into TS Values (5, 'c1', 'n1', 'x'), (6, 'c2', 'n2', 'y'), (7, 'c3', NULL, 'z')");
  exec("Insert Into TT (id, NAME, code, Other) Values (1, 'kept', 'k', 'o')");

  // "Where 1=2" opens the target without rows but with its field list, which is enough for
  // appending. Code and Name find code and NAME despite the case, and Extra has no partner and is
  // dropped.
  EXPECT_TRUE(CopyRsData(rs("Select * From TS Order By ID"), rs("Select * From TT Where 1=2"), "ID"));
  RecordsetPtr t = rs("Select * From TT Order By code");
  // Three copied rows plus the one already there; c1 to c3 sort before k.
  ASSERT_EQ(t->RecordCount(), 4);
  t->MoveFirst();
  EXPECT_EQ(t->Value("code").toString(), "c1");
  EXPECT_EQ(t->Value("NAME").toString(), "n1");
  EXPECT_TRUE(t->Value("id").isNull());     // skipped, whatever its case
  EXPECT_TRUE(t->Value("Other").isNull());  // the source has no such field
  t->MoveLast();
  EXPECT_EQ(t->Value("code").toString(), "k");  // rows already there stay

  // "" skips nothing.
  exec("Delete * From TT");
  EXPECT_TRUE(CopyRsData(rs("Select * From TS"), rs("Select * From TT")));
  // With no field to skip, the source's ID values arrive in id.
  EXPECT_EQ(column(*gSys.DB, "Select id From TT Order By id"), QStringList({"5", "6", "7"}));
}

TEST_F(LayoutCopyTest, ARowTheTargetRefusesIsDroppedAndTheCopyGoesOn) {
  exec("Create Table TS (Code VARCHAR(20))");
  exec("Create Table TT (Code VARCHAR(20) NOT NULL)");
  exec("Insert Into TS Values ('a'), (NULL), ('c')");
  // False means at least one row was refused, not that nothing was written: 'c' follows the
  // refused NULL and still arrives. A caller that needs all or nothing has to wrap the copy in a
  // transaction.
  EXPECT_FALSE(CopyRsData(rs("Select * From TS"), rs("Select * From TT")));
  EXPECT_EQ(column(*gSys.DB, "Select Code From TT Order By Code"), QStringList({"a", "c"}));
}

TEST_F(LayoutCopyTest, CopyRsDataExConvertsByTheSourceFieldsClass) {
  exec("Create Table TS (N DOUBLE, T VARCHAR(20), D DATETIME, B BOOLEAN, NN INT)");
  exec("Create Table TT (N DOUBLE, T INT, D DATETIME, B BOOLEAN, NN INT)");
  exec("Insert Into TS Values (2.5, '12abc', '2020-01-02 03:04:05', -1, NULL)");
  exec("Insert Into TS Values (NULL, NULL, NULL, 0, 7)");

  EXPECT_TRUE(CopyRsDataEx(rs("Select * From TS Order By NN"), rs("Select * From TT Where 1=2")));
  RecordsetPtr t = rs("Select * From TT Order By NN");
  ASSERT_EQ(t->RecordCount(), 2);
  t->MoveFirst();  // NN null sorts first
  EXPECT_DOUBLE_EQ(t->Value("N").toDouble(), 2.5);
  // SQLite keeps text in an INT column when it does not read as a number, so "12abc" survives
  // whole instead of becoming 12.
  EXPECT_EQ(t->Value("T").toString(), "12abc");  // text stays text in a number column
  EXPECT_EQ(t->Value("D").toDateTime(), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
  // The source holds -1 for true, and any value other than 0 must read back as true.
  EXPECT_EQ(t->Value("B").toBool(), true);
  EXPECT_TRUE(t->Value("NN").isNull());  // an empty number stays empty
  t->MoveNext();
  EXPECT_TRUE(t->Value("N").isNull());
  EXPECT_EQ(t->Value("T").toString(), "");  // an empty text becomes ""
  EXPECT_TRUE(t->Value("D").isNull());
  EXPECT_EQ(t->Value("B").toBool(), false);
  EXPECT_EQ(t->Value("NN").toInt(), 7);
}

TEST_F(LayoutCopyTest, CopyRsDataByIDNumbersTheNewRows) {
  exec("Create Table TS (ID INT, Name VARCHAR(20))");
  exec("Create Table TT (ID INT PRIMARY KEY, Name VARCHAR(20))");
  exec("Insert Into TS Values (1, 'a'), (2, 'b'), (3, 'c')");
  // The number goes in as the first ID to use and comes back as the next free one: three rows take
  // 101, 102 and 103, leaving 104. The source's own IDs 1 to 3 are not carried over.
  qint32 next = 101;
  EXPECT_TRUE(CopyRsDataByID(rs("Select * From TS Order By ID"), rs("Select * From TT"), next));
  EXPECT_EQ(next, 104);
  // Here & joins texts; in SQLite's own SQL it is a bit operator, so this query relies on the data
  // link's dialect.
  EXPECT_EQ(column(*gSys.DB, "Select ID & ':' & Name From TT Order By ID"),
            QStringList({"101:a", "102:b", "103:c"}));
}

// The template's parameter rows replace the data file's, all or nothing.
TEST_F(LayoutCopyTest, TableRefreshFromAnotherDatabase) {
  DataLink temp;
  temp.DBSource = SysDataFile("tmpqx.sys");
  ASSERT_TRUE(temp.Open());
  // The expected count is read from the template itself, so the test survives a change in its
  // number of rows.
  const int templateRows = scalar(temp, "Select Count(*) From Pub_ParmSet").toInt();
  // With an empty template, the count check below would pass even if the refresh only deleted
  // rows.
  ASSERT_GT(templateRows, 0);

  exec("Delete * From Pub_ParmSet");
  exec("Insert Into Pub_ParmSet (Code, Value) Values ('Old', 'x')");
  EXPECT_TRUE(DBUpdateTableSysToAdo(&temp, "Pub_ParmSet"));
  EXPECT_EQ(scalar("Select Count(*) From Pub_ParmSet").toInt(), templateRows);
  EXPECT_EQ(scalar("Select Count(*) From Pub_ParmSet Where Code='Old'").toInt(), 0);

  // A table the source lacks leaves the data file's table untouched.
  exec("Create Table TK (Code VARCHAR(20))");
  exec("Insert Into TK Values ('keep')");
  EXPECT_FALSE(DBUpdateTableSysToAdo(&temp, "TK"));
  EXPECT_EQ(column(*gSys.DB, "Select Code From TK"), QStringList({"keep"}));
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged.back().procedure, "DBUpdateTableSysToAdo");
}

TEST_F(LayoutCopyTest, TableRefreshThatCannotWriteEveryRowKeepsTheOldRows) {
  DataLink other;
  const QString otherFile = install.file("other.sys");
  // TK is created in a copy so that tmpqx.sys keeps its own tables.
  QFile::copy(SysDataFile("tmpqx.sys"), otherFile);
  other.DBSource = otherFile;
  ASSERT_TRUE(other.Open());
  exec(other, "Create Table TK (Code VARCHAR(20))");
  // The NULL stands between two good rows, so the refusal comes when a row may already have been
  // written and the old ones deleted.
  exec(other, "Insert Into TK Values ('new1'), (NULL), ('new2')");

  exec("Create Table TK (Code VARCHAR(20) NOT NULL)");
  exec("Insert Into TK Values ('old1'), ('old2')");
  EXPECT_FALSE(DBUpdateTableSysToAdo(&other, "TK"));
  // Unlike a plain CopyRsData, which keeps the rows it managed to write, the refresh restores the
  // old state in full.
  EXPECT_EQ(column(*gSys.DB, "Select Code From TK Order By Code"), QStringList({"old1", "old2"}));
  EXPECT_FALSE(gSys.DB->Execute("Commit"));  // no transaction was left open
}

TEST_F(LayoutCopyTest, NewDataFileLosesTheCompanyMobileNumber) {
  exec("Delete * From Sys_Info");
  exec("Insert Into Sys_Info (ID, Code, Cont) Values (1, 'Mobile', '13900000000'), (2, 'Tel', '010')");
  // DBInitMtl receives a file path rather than this connection, so the file is closed first and
  // reopened to read the result.
  gSys.DB->Close();
  EXPECT_TRUE(DBInitMtl(dataFile, "", ""));
  ASSERT_TRUE(gSys.DB->Open());
  // A null value also converts to "", so this accepts a Cont that was either emptied or set to
  // null.
  EXPECT_EQ(scalar("Select Cont From Sys_Info Where Code='Mobile'").toString(), "");
  EXPECT_EQ(scalar("Select Cont From Sys_Info Where Code='Tel'").toString(), "010");

  EXPECT_FALSE(DBInitMtl(install.file("none.sys"), "", ""));
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged.back().procedure, "DBInitMtl");
}

// ---- the one-time layout copy ---------------------------------------------------------------

class LayoutInitTest : public SystemDataTest {
 protected:
  // The base SetUp has to run first, as the steps after it use the files and connections it
  // prepares. ValueF is reset to 0 because DBSysInit would otherwise treat the copy as done.
  void SetUp() override {
    SystemDataTest::SetUp();
    gDbSys = std::make_shared<DataLink>();
    gDbSys->DBSource = SysDataFile("qxcfg.sys");
    ASSERT_TRUE(gDbSys->Open());
    exec(*gDbSys, "Update SysInfo Set ValueF=0");
    // The module's default configuration file: a copy of the configuration file holding two
    // grid types, one bill kind and one entry layout of its own.
    gSoft.DftCfgFile = "dft17.sys";
    dftFile = SysDataFile("dft17.sys");
    ASSERT_TRUE(QFile::copy(SysDataFile("qxcfg.sys"), dftFile));
    DataLink dft;
    dft.DBSource = dftFile;
    ASSERT_TRUE(dft.Open());
    // Emptying these tables leaves only the rows inserted below as material to copy, so the tests
    // can name exact results.
    for (const char* t : {"GridList", "GridDisp", "DBTblList", "DBTblField"})
      exec(dft, QStringLiteral("Delete * From ") + t);
    exec(dft, "Insert Into GridList (GridType, ChineseName) Values (901, 'A'), (902, 'B')");
    exec(dft, "Insert Into GridDisp (ID, GridType, Key, Caption, OrderNo) Values "
              "(1, 901, 'Code', '编号', 1), (2, 901, 'Name', '名称', 2), (3, 902, 'X', 'x', 1)");
    exec(dft, "Insert Into DBTblList (ID, Name) Values (903, 'L')");
    exec(dft, "Insert Into DBTblField (ID, ObjID, Field) Values (1, 903, 'F1'), (2, 903, 'F2')");
    // What the configuration already holds for 901 is replaced.
    exec(*gDbSys, "Insert Into GridList (GridType, ChineseName) Values (901, 'old')");
    // This row has no counterpart in the default file; it must vanish on success and still be
    // there after a failed copy.
    exec(*gDbSys, "Insert Into GridDisp (GridType, Key, OrderNo) Values (901, 'Stale', 1)");
    // Belongs to another layout and lifts the largest ID to at least 40, so the source's IDs 1 and
    // 2 cannot be kept by accident: they must become 41 and 42 or higher.
    exec(*gDbSys, "Insert Into DBTblField (ID, ObjID, Field) Values (40, 1, 'other')");
  }

  // Reads the marker afresh on each call: 0 means the copy is still due, 1 that it is done.
  int valueF() { return scalar(*gDbSys, "Select ValueF From SysInfo").toInt(); }

  QString dftFile;
};

TEST_F(LayoutInitTest, CopiesTheModuleLayoutsOnceAndMarksItDone) {
  // Read before DBSysInit, since the copied rows raise the maximum themselves.
  const int maxFieldIdBefore = scalar(*gDbSys, "Select Max(ID) From DBTblField").toInt();
  DBSysInit();
  // The text after << is evaluated only when the check fails, so logged[0] is not touched while
  // the log is empty.
  EXPECT_TRUE(logged.empty()) << logged[0].description.toStdString();
  EXPECT_EQ(valueF(), 1);
  EXPECT_EQ(column(*gDbSys, "Select ChineseName From GridList Where GridType In (901, 902) Order By GridType"),
            QStringList({"A", "B"}));
  EXPECT_EQ(column(*gDbSys, "Select Key From GridDisp Where GridType=901 Order By OrderNo"),
            QStringList({"Code", "Name"}));
  EXPECT_EQ(column(*gDbSys, "Select Field From DBTblField Where ObjID=903 Order By ID"),
            QStringList({"F1", "F2"}));
  // Detail rows of the entry layout get new IDs after the largest one.
  EXPECT_EQ(column(*gDbSys, "Select ID From DBTblField Where ObjID=903 Order By ID"),
            QStringList({QString::number(maxFieldIdBefore + 1),
                         QString::number(maxFieldIdBefore + 2)}));

  // Marked done: a second start copies nothing.
  exec(*gDbSys, "Delete * From GridDisp Where GridType=902");
  // The deleted rows of type 902 serve as a probe: a repeated copy would bring them back.
  DBSysInit();
  EXPECT_EQ(scalar(*gDbSys, "Select Count(*) From GridDisp Where GridType=902").toInt(), 0);
}

TEST_F(LayoutInitTest, AnUnreadableDefaultFileIsTriedAgainAtTheNextStart) {
  ASSERT_TRUE(writeAll(dftFile, "this is not a data file"));
  DBSysInit();
  // Leaving the marker at 0 is what makes the next start try again.
  EXPECT_EQ(valueF(), 0);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].procedure, "DBSysInit");
  EXPECT_EQ(scalar(*gDbSys, "Select ChineseName From GridList Where GridType=901").toString(), "old");
}

TEST_F(LayoutInitTest, ACopyThatFailsHalfWayChangesNothing) {
  // The entry layout's detail rows cannot be read: the grid types copied before are undone too.
  DataLink dft;
  dft.DBSource = dftFile;
  ASSERT_TRUE(dft.Open());
  // DBTblList stays in place, so the failure arises only at the detail rows.
  exec(dft, "Drop Table DBTblField");
  dft.Close();
  DBSysInit();
  EXPECT_EQ(valueF(), 0);
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(scalar(*gDbSys, "Select ChineseName From GridList Where GridType=901").toString(), "old");
  // Stale being back shows that the deletion of the old rows was undone, not just the inserts.
  EXPECT_EQ(column(*gDbSys, "Select Key From GridDisp Where GridType=901"), QStringList({"Stale"}));
  // SQLite rejects a Commit outside a transaction, so False proves that the rollback ended it.
  EXPECT_FALSE(gDbSys->Execute("Commit"));  // no transaction was left open
}

TEST_F(LayoutInitTest, AnEmptySysInfoTableIsMarkedAfterTheCopy) {
  // With no row in SysInfo an Update would change nothing, so the marker has to be inserted; the
  // check expects exactly one row.
  exec(*gDbSys, "Delete * From SysInfo");
  DBSysInit();
  EXPECT_EQ(column(*gDbSys, "Select ValueF From SysInfo"), QStringList({"1"}));
  EXPECT_EQ(scalar(*gDbSys, "Select ChineseName From GridList Where GridType=901").toString(), "A");
}

TEST_F(LayoutInitTest, AModuleWithoutDefaultLayoutsIsMarkedDone) {
  // An empty name means there is nothing to copy and counts as done without a log entry, whereas a
  // named file that cannot be read leaves the marker at 0.
  gSoft.DftCfgFile.clear();
  DBSysInit();
  EXPECT_EQ(valueF(), 1);
  EXPECT_TRUE(logged.empty());
  EXPECT_EQ(scalar(*gDbSys, "Select ChineseName From GridList Where GridType=901").toString(), "old");
}
