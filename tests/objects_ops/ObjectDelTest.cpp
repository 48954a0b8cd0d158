// Record delete with its related rows, approval history and log row, on small tables of the
// temporary installation's data file and relation rows in its configuration file.
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "common/ErrorTrap.h"
#include "fields/clsProp.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "objects/mdlObjectDel.h"
#include "objects_ops/ObjectDelRuleCase.h"
#include "rights/mdlRights.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "support/TestRights.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"

using namespace mdlDoc;

namespace {

// Only a part of the question, so it has to be matched with ModalDriver::Contains.
const QString kAsk = QStringLiteral("是否删除下列行");

class ObjectDelTest : public ::testing::Test {
 protected:
  ObjectDelTest() {
    ResetSysGlobals();
    ResetSysSettings();
    mdlRights::ResetRights();
    testdb::OpenInstallDbs(install);
    db = gSys.DB.get();
    gSys.UserName = QStringLiteral("tom");
    exec("Create Table T_Main (ID INT, Code VARCHAR(20), Name VARCHAR(50), BillMan VARCHAR(20), "
         "AuthStatus VARCHAR(10), AuthResult VARCHAR(10), OrderNo INT)");
    // T_RelA carries DBID and T_RelB does not, so the test that sets RelKey2 narrows the relation
    // to T_RelA alone.
    exec("Create Table T_RelA (ID INT, ObjID INT, DBID INT)");
    exec("Create Table T_RelB (ID INT, ObjID INT)");
    exec("Create Table If Not Exists OA_AuthStep (ID INT, DBID INT, ObjID INT)");
    // Clears the relation rows already in the configuration file, so that the row added next is
    // the only one in effect.
    testdb::Exec(*gDbSys, "Delete From SysTblRelD");
    // T_Missing is never created and stands between two real tables, so T_RelB is reached only if
    // a missing table does not end the run.
    testdb::Exec(*gDbSys, "Insert Into SysTblRelD (TableName, RelKey, RelKey2, TableRel) "
                          "Values ('T_Main', 'ObjID', '', 'T_RelA|T_Missing|T_RelB')");
    grid.SetRows(1);
    grid.SetCols(4);
    const char* keys[] = {"", "ID", "Code", "Name"};
    for (int c = 1; c < 4; ++c) grid.SetColKey(c, QString::fromLatin1(keys[c]));
  }
  ~ObjectDelTest() override {
    mdlRights::ResetRights();
    ResetSysGlobals();
  }

  void exec(const QString& sql) { testdb::Exec(*db, sql); }
  int count(const QString& sql) { return testdb::Scalar(*db, sql).toInt(); }
  // Records 1..n with related rows in both tables and one approval row each.
  void load(int n) {
    // Record i uses the same number for its ID, its related rows, its approval row and its order,
    // and sits in grid row i below the header. For i = 2 this gives code A002 and name n2. 5010
    // matches the first argument the tests pass to ObjectDel.
    for (int i = 1; i <= n; ++i) {
      exec(QStringLiteral("Insert Into T_Main (ID, Code, Name, BillMan, AuthStatus, AuthResult, OrderNo) "
                          "Values (%1, 'A00%1', 'n%1', '', '', '', %1)").arg(i));
      exec(QStringLiteral("Insert Into T_RelA (ID, ObjID, DBID) Values (%1, %1, 5010)").arg(i));
      exec(QStringLiteral("Insert Into T_RelB (ID, ObjID) Values (%1, %1)").arg(i));
      exec(QStringLiteral("Insert Into OA_AuthStep (ID, DBID, ObjID) Values (%1, 5010, %1)").arg(i));
      grid.AddItem(QStringLiteral("%1\t%1\tA00%1\tn%1").arg(i));
    }
  }
  void select(std::initializer_list<int> rows) {
    // Takes the first listed row as the current one, so the list must not be empty.
    grid.SetRow(*rows.begin());
    for (int r : rows) grid.SetIsSelected(r, true);
  }
  // Counts delete entries only, leaving other operations in the log aside.
  int logRows() { return count("Select Count(*) From Sys_Log Where Operation='删除'"); }

  TempInstall install;
  DataLink* db = nullptr;
  FlexGrid grid;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder_{errors};
  ModalDriver modal;
};

TEST_F(ObjectDelTest, DeletesRecordWithRelatedRowsHistoryAndForcedLogRow) {
  load(2);
  select({1});
  modal.answer(kAsk, vbYes, ModalDriver::Contains);
  ObjectDel(5010, 0, &grid, "T_Main", true, nullptr, "");
  EXPECT_EQ(count("Select Count(*) From T_Main"), 1);
  // Only record 2's row is left, here and in the two checks below, so the delete went by ObjID and
  // did not empty the tables.
  EXPECT_EQ(testdb::Column(*db, "Select ObjID From T_RelA"), QStringList{"2"});
  EXPECT_EQ(testdb::Column(*db, "Select ObjID From T_RelB"), QStringList{"2"});
  EXPECT_EQ(testdb::Column(*db, "Select ObjID From OA_AuthStep"), QStringList{"2"});
  // Written although the operation log is off; the missing related table costs nothing.
  EXPECT_EQ(testdb::Rows(*db, "Select BillCode, Action From Sys_Log Where Operation='删除'"),
            QStringList{"A001|删除A001n1"});
  // The header and one row remain; record 2 has moved up from row 2 to row 1.
  ASSERT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.TextMatrix(1, 2), "A002");
}

TEST_F(ObjectDelTest, FailureInTheMiddleKeepsEverythingOfThatRecord) {
  load(3);
  // The approval history of record 2 cannot be deleted: its record, related rows and log row
  // must stay, and so must its grid row. Record 3 (handled first) is gone.
  exec("Create Trigger T_Guard Before Delete On OA_AuthStep When old.ObjID = 2 "
       "Begin Select Raise(Abort, 'locked'); End");
  select({1, 2, 3});
  modal.answer(kAsk, vbYes, ModalDriver::Contains);
  modal.answer(QStringLiteral("删除失败"), vbOK, ModalDriver::Contains);
  ObjectDel(5010, 0, &grid, "T_Main", true, nullptr, "");
  // Record 1 is still there although nothing protects it: the run goes from the last row up and
  // ends at the failure on record 2.
  EXPECT_EQ(testdb::Column(*db, "Select ID From T_Main Order By ID"), (QStringList{"1", "2"}));
  EXPECT_EQ(testdb::Column(*db, "Select ObjID From T_RelA Order By ObjID"), (QStringList{"1", "2"}));
  EXPECT_EQ(testdb::Column(*db, "Select ObjID From T_RelB Order By ObjID"), (QStringList{"1", "2"}));
  // Only record 3 was completed, so only its log row was kept.
  EXPECT_EQ(testdb::Column(*db, "Select BillCode From Sys_Log Where Operation='删除'"), QStringList{"A003"});
  // The header plus records 1 and 2; the grid drops rows only for records that are really gone.
  ASSERT_EQ(grid.Rows(), 3);
  EXPECT_EQ(grid.TextMatrix(2, 2), "A002");
  EXPECT_FALSE(errors.empty());
}

TEST_F(ObjectDelTest, RelKey2LimitsRelatedRowsToTheGridType) {
  testdb::Exec(*gDbSys, "Update SysTblRelD Set RelKey2='DBID', TableRel='T_RelA'");
  load(1);
  // A second row for the same record but with another DBID. It must stay, while the 5010 row made
  // by load goes.
  exec("Insert Into T_RelA (ID, ObjID, DBID) Values (9, 1, 4000)");
  select({1});
  modal.answer(kAsk, vbYes, ModalDriver::Contains);
  ObjectDel(5010, 0, &grid, "T_Main", false, nullptr, "");
  EXPECT_EQ(testdb::Column(*db, "Select DBID From T_RelA"), QStringList{"4000"});
}

TEST_F(ObjectDelTest, PerRecordTestRefusesBeforeAnythingIsDeleted) {
  load(3);
  exec("Update T_Main Set AuthStatus='1', AuthResult='通过' Where ID=2");
  // The refusal is on 77, the number also passed to ObjectDel as its second argument.
  RefuseOper(77, 5);
  select({1, 2, 3});
  // No answer is prepared for the delete question, because the refusal is expected instead of it.
  modal.answer(QStringLiteral("n2已提交审核，不能修改或删除！"), vbOK, ModalDriver::Contains);
  ObjectDel(5010, 77, &grid, "T_Main", true, nullptr, "");
  // Records 1 and 3 could have been deleted on their own, but one refused record stops the whole
  // selection.
  EXPECT_EQ(count("Select Count(*) From T_Main"), 3);
  EXPECT_EQ(grid.Rows(), 4);
  EXPECT_EQ(logRows(), 0);
}

TEST_F(ObjectDelTest, IsCanEditDelRsRules) {
  load(4);
  // Submitted but rejected: the result 未通过 is what lets this record pass the first check below.
  exec("Update T_Main Set AuthStatus='1', AuthResult='未通过' Where ID=1");
  exec("Update T_Main Set BillMan='jerry' Where ID=2");
  exec("Update T_Main Set AuthStatus='1', AuthResult='审核中' Where ID=3");
  // A rejected record may be changed again; a missing record passes.
  EXPECT_TRUE(IsCanEditDelRs(0, 1, "T_Main"));
  EXPECT_TRUE(IsCanEditDelRs(0, 99, "T_Main"));
  // Another user's record under OnlyOperMe: refused without the audit right, allowed with it.
  gSys.OnlyOperMe = 1;
  RefuseOper(77, 5);
  modal.answer(QStringLiteral("该单据由[jerry]制作"), vbOK, ModalDriver::Contains);
  EXPECT_FALSE(IsCanEditDelRs(77, 2, "T_Main"));
  // Same record and same user; only the number differs, and 78 has no refusal on it.
  EXPECT_TRUE(IsCanEditDelRs(78, 2, "T_Main"));
  EXPECT_TRUE(IsCanEditDelRs(77, 4, "T_Main")) << "an empty BillMan is allowed";
  // The administrator row, whatever the case, also for a user with every right.
  exec("Insert Into Sys_Users (ID, Name) Values (990, 'ADMIN')");
  modal.answer(QStringLiteral("用户Admin为系统管理员不能删除，请勿修改或删除！"), vbOK);
  EXPECT_FALSE(IsCanEditDelRs(0, 990, "SYS_USERS"));
}

TEST_F(ObjectDelTest, PropertyTabsAndSubTableRowsGo) {
  exec("Create Table T_Tab (ID INT, ObjID INT, Code VARCHAR(20))");
  exec("Create Table T_Sub (ID INT, BillCode VARCHAR(20), PID INT)");
  load(1);
  exec("Insert Into T_Tab (ID, ObjID, Code) Values (1, 1, 'x')");
  exec("Insert Into T_Tab (ID, ObjID, Code) Values (2, 2, 'y')");
  // The three rows show both links to the main record: row 1 matches by its BillCode A001, row 2
  // by its PID 1, and row 3 by neither, so it alone stays.
  exec("Insert Into T_Sub (ID, BillCode, PID) Values (1, 'A001', 0)");
  exec("Insert Into T_Sub (ID, BillCode, PID) Values (2, 'zz', 1)");
  exec("Insert Into T_Sub (ID, BillCode, PID) Values (3, 'zz', 7)");
  clsProp tab;
  tab.TableName = QStringLiteral("T_Tab");
  clsProp self;
  self.TableName = QStringLiteral("t_main");  // the main table is not deleted a second time
  // Plain pointers to objects on the stack, which must outlive the call.
  QList<clsProp*> tabs{&tab, &self};
  select({1});
  modal.answer(kAsk, vbYes, ModalDriver::Contains);
  ObjectDel(5010, 0, &grid, "T_Main", true, &tabs, "T_Sub");
  EXPECT_EQ(testdb::Column(*db, "Select ObjID From T_Tab"), QStringList{"2"});
  EXPECT_EQ(testdb::Column(*db, "Select ID From T_Sub"), QStringList{"3"});
  EXPECT_TRUE(errors.empty());
}

TEST_F(ObjectDelTest, DelNullAsksThenDeletesEmptyRowsAndRenumbers) {
  load(3);
  // Only the grid cell is emptied; the table still holds n2. The count of 1 in the question
  // therefore comes from the grid and not from the data.
  grid.SetTextMatrix(2, 3, QString());
  modal.answer(QStringLiteral("是否删除[Name]为空的1条记录"), vbNo, ModalDriver::Contains);
  ObjectDelNull(&grid, "T_Main", "Name");
  EXPECT_EQ(count("Select Count(*) From T_Main"), 3) << "No keeps every record";
  EXPECT_EQ(grid.Rows(), 4);

  modal.answer(QStringLiteral("是否删除[Name]为空的1条记录"), vbYes, ModalDriver::Contains);
  ObjectDelNull(&grid, "T_Main", "Name");
  // Record 2 is gone and record 3 moves from order 3 to 2, closing the gap.
  EXPECT_EQ(testdb::Rows(*db, "Select ID, OrderNo From T_Main Order By ID"), (QStringList{"1|1", "3|2"}));
  ASSERT_EQ(grid.Rows(), 3);
  EXPECT_EQ(grid.TextMatrix(2, 2), "A003");
  // The row number shown in column 0 is renumbered along with OrderNo.
  EXPECT_EQ(grid.TextMatrix(2, 0), "2");

  // No such column: nothing happens, not even renumbering.
  exec("Update T_Main Set OrderNo=9");
  ObjectDelNull(&grid, "T_Main", "Title");
  EXPECT_EQ(count("Select Count(*) From T_Main Where OrderNo=9"), 2);
}

}  // namespace

namespace {

// The shared case builds its own grid and uses tables of the shipped data file, not T_Main. It
// takes only the open connection and the modal driver from this fixture.
TEST_F(ObjectDelTest, AFailingRuleOfTheRecordKeepsItAndSaysWhy) { objdelcase::DeleteWithAFailingRule(modal); }

}  // namespace
