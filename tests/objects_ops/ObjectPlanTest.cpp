// Plans and batch updates: executing an inspection or maintenance plan, the date step, the
// department of every record from its group, and setting or clearing the parent of rows.
#include <gtest/gtest.h>

#include <QDialog>
#include <QStringList>
#include <memory>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "system/mdlObjectPick.h"
#include "objects/mdlObjectPlan.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "support/TestRights.h"
#include "system/SysGlobals.h"

using namespace mdlDoc;

namespace {

// A month or year step that lands on a day the target month does not have falls back to its last
// day: January 31 plus one month is February 28, and February 29, 2020 plus one year is February
// 28, 2021. Smaller units carry over instead, so 23:00 plus 90 minutes is 00:30 on the next day. A
// negative period steps backwards.
TEST(ObjectPlanDateTest, StepsByUnitAndClampsTheMonthEnd) {
  struct Case {
    const char* from;
    int period;
    const char* unit;
    const char* want;
  } cases[] = {
      {"2021-01-31", 1, "月", "2021-02-28 00:00:00"},  {"2021-01-31", 12, "月", "2022-01-31 00:00:00"},
      {"2020-02-29", 1, "年", "2021-02-28 00:00:00"},  {"2021-03-01 23:00:00", 90, "分", "2021-03-02 00:30:00"},
      {"2021-03-01", -1, "日", "2021-02-28 00:00:00"}, {"2021-03-01", 5, "小时", "2021-03-01 05:00:00"},
      {"2021-03-01", 30, "秒", "2021-03-01 00:00:30"},
  };
  // The units are Chinese text and have to be decoded as UTF-8; the expected dates are plain
  // ASCII, so Latin-1 is enough for them.
  for (const Case& c : cases)
    EXPECT_EQ(GetDateNext(QString::fromUtf8(c.from), c.period, QString::fromUtf8(c.unit))
                  .toDateTime()
                  .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
              QString::fromLatin1(c.want))
        << c.from << " + " << c.period << " " << c.unit;

  // The recorder starts only now, so the count below covers just these two calls. An unknown unit
  // (a week) and an unreadable date both give an invalid value instead of an exception.
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
  EXPECT_FALSE(GetDateNext(QStringLiteral("2021-03-01"), 1, QStringLiteral("周")).isValid());
  EXPECT_FALSE(GetDateNext(QStringLiteral("no date"), 1, QStringLiteral("日")).isValid());
  EXPECT_EQ(errors.size(), 2u) << "both failures are logged";
}

// Builds a small plan database in a temporary install: plan headers with their items, and the
// record header and line tables that an execution fills. Times are passed in, never read from the
// clock, so the written dates can be compared exactly.
class ObjectPlanTest : public ::testing::Test {
 protected:
  ObjectPlanTest() {
    ResetSysGlobals();
    testdb::OpenDataDb(install);
    // Borrowed from gSys, which keeps ownership, so it must not be used after ResetSysGlobals.
    db = gSys.DB.get();
    for (const char* sql : {
             "Create Table Equip_DJJH (ID INT, DJName VARCHAR(40), JHType VARCHAR(20), DateL VARCHAR(20), "
             "DateN VARCHAR(20), Period VARCHAR(10), PeriodUnit VARCHAR(10))",
             "Create Table Equip_DJJHD (ID INT, PID INT, ObjID INT, JYCont VARCHAR(40))",
             "Create View v_Equip_DJJHD As Select * From Equip_DJJHD",
             "Create Table Equip_JYJLM (ID INT, DJName VARCHAR(40), JYDate VARCHAR(20), ObjID INT)",
             "Create Table Equip_JYJLD (ID INT PRIMARY KEY, PID INT, ObjID INT, ExecCont VARCHAR(40))",
             "Insert Into Equip_JYJLM (ID) Values (9)",
             "Insert Into Equip_JYJLD (ID) Values (20)",
             "Insert Into Equip_DJJH Values (1, 'Pumps', '固定时间循环', '2021-01-01', '', '1.6', '月')",
             "Insert Into Equip_DJJH Values (2, 'Fans', '单次', '2021-01-01', 'keep', '1', '月')",
             "Insert Into Equip_DJJHD Values (1, 1, 5, 'Oil''s level'), (2, 1, 7, 'Seal'), (3, 1, 5, 'Noise')",
         })
      testdb::Exec(*db, QString::fromUtf8(sql));
  }
  // The factory set by the parent tests captures the fixture, so it is dropped here. The globals
  // are reset in the destructor body, while the install member still exists.
  ~ObjectPlanTest() override {
    SetRecordPickerFactory({});
    ResetSysGlobals();
  }
  QStringList rows(const char* sql) { return testdb::Column(*db, QString::fromUtf8(sql)); }

  TempInstall install;
  DataLink* db = nullptr;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder_{errors};
  ModalDriver modal;
  const QDateTime when{QDate(2021, 3, 15), QTime(9, 30)};
};

// One execution touches three tables: a record with ID 10 that names plan 1 in ObjID, three lines
// whose PID is that 10, and the plan's own two dates. The lines take the IDs 21 to 23 in item
// order.
TEST_F(ObjectPlanTest, ExecutingAPlanWritesRecordLinesAndMovesItsDates) {
  // Queued before the call, because the message box is modal and the call cannot return until it
  // is answered.
  modal.answer(QStringLiteral("执行成功!"), vbOK);
  ASSERT_TRUE(ExecEquipPlan(nullptr, db, 6045, 1, when));
  EXPECT_EQ(rows("Select ID || '|' || DJName || '|' || JYDate || '|' || ObjID From Equip_JYJLM Where ID>9"),
            QStringList({"10|Pumps|2021-03-15 09:30:00|1"}));
  // Consecutive line IDs, quotes in item texts kept.
  EXPECT_EQ(rows("Select ID || '|' || PID || '|' || ObjID || '|' || ExecCont From Equip_JYJLD Where ID>20 Order By ID"),
            QStringList({"21|10|5|Oil's level", "22|10|7|Seal", "23|10|5|Noise"}));
  // A fixed-cycle plan: executed now, next due a period (1.6 rounds to 2 months) later.
  EXPECT_EQ(rows("Select DateL || '|' || DateN From Equip_DJJH Where ID=1"),
            QStringList({"2021-03-15 09:30:00|2021-05-15 09:30:00"}));

  modal.answer(QStringLiteral("执行成功!"), vbOK);
  // The record header is written even for a plan with no items. It takes ID 11, since the first
  // execution used 10, so the line count below looks for PID 11.
  ASSERT_TRUE(ExecEquipPlan(nullptr, db, 6045, 2, when));
  EXPECT_EQ(rows("Select DateL || '|' || DateN From Equip_DJJH Where ID=2"), QStringList({"2021-03-15 09:30:00|keep"}))
      << "a plan of another type keeps its next date";
  EXPECT_EQ(rows("Select Count(*) From Equip_JYJLD Where PID=11"), QStringList({"0"})) << "a plan without items";
  EXPECT_TRUE(errors.empty());
}

TEST_F(ObjectPlanTest, AFailedPlanWritesNothing) {
  // The third line is refused: record, lines and plan update all go back.
  testdb::Exec(*db, "Create Trigger T_Fail Before Insert On Equip_JYJLD When New.ExecCont='Noise' "
                    "Begin Select Raise(Abort, 'refused'); End");
  EXPECT_FALSE(ExecEquipPlan(nullptr, db, 6045, 1, when));
  EXPECT_EQ(rows("Select Count(*) From Equip_JYJLM"), QStringList({"1"}));
  EXPECT_EQ(rows("Select Count(*) From Equip_JYJLD"), QStringList({"1"}));
  EXPECT_EQ(rows("Select DateL From Equip_DJJH Where ID=1"), QStringList({"2021-01-01"}));
  EXPECT_EQ(errors.size(), 1u);

  // List 5100 is refused by returning false. No box has been shown by either call, so failures
  // here are reported through the return value and, for the first call, the error log.
  EXPECT_FALSE(ExecEquipPlan(nullptr, db, 5100, 1, when)) << "not a plan list";
  EXPECT_EQ(modal.shown().size(), 0u);
}

// The group name comes from the view v_RS_Employee and is written to Department: employee 1 in
// group 1 gets "Sales", employee 2 in group 2 gets "Stores". The table that comes with the install
// is dropped first, so the test controls its columns.
TEST_F(ObjectPlanTest, DepartmentsFollowTheGroupsWithTheExecuteRight) {
  for (const char* sql : {
           "Drop Table RS_Employee",
           "Create Table RS_Employee (ID INT, GroupID INT, Department VARCHAR(20), UseDepartment VARCHAR(20))",
           "Create Table T_Grp (ID INT, Name VARCHAR(20))",
           "Insert Into T_Grp Values (1, 'Sales'), (2, 'Stores')",
           "Insert Into RS_Employee (ID, GroupID, Department) Values (1, 1, 'x'), (2, 2, 'y')",
           "Create View v_RS_Employee As Select E.ID, G.Name As GroupName From RS_Employee E, T_Grp G "
           "Where E.GroupID = G.ID",
       })
    testdb::Exec(*db, QString::fromUtf8(sql));
  QWidget frm;
  // The window title appears in the refusal message as the name of the list, as does the user name
  // set below.
  frm.setWindowTitle(QStringLiteral("人员档案"));
  gSys.UserName = QStringLiteral("li");
  // The refusal is for list 70 only. The later calls use 71, so the same user passes there.
  RefuseOper(70, 6);
  modal.answer(QStringLiteral("用户li需要有人员档案操作【执行】权限"), vbOK, ModalDriver::Contains);
  UpdateDeptByGroup(70, &frm, QStringLiteral("RS_Employee"));
  EXPECT_EQ(rows("Select Department From RS_Employee Order By ID"), QStringList({"x", "y"}));

  modal.answer(QStringLiteral("批量修改成功！"), vbOK);
  // The table name is given in lower case to show that its case does not matter.
  UpdateDeptByGroup(71, &frm, QStringLiteral("rs_employee"));
  EXPECT_EQ(rows("Select Department From RS_Employee Order By ID"), QStringList({"Sales", "Stores"}));
  // Count on a column skips nulls, so 0 means that UseDepartment was left untouched in both rows.
  EXPECT_EQ(rows("Select Count(UseDepartment) From RS_Employee"), QStringList({"0"}));

  // Matches by the exclamation icon and not by text, so the test does not depend on the wording of
  // the database error. T_Grp has neither a Department column nor a view of its own, and its rows
  // must come out unchanged.
  modal.on(QStringLiteral("failure box"), [](const ModalRequest& r) { return r.icon == vbExclamation; },
           [](const ModalRequest&) { return ModalAnswer{}; });
  UpdateDeptByGroup(71, &frm, QStringLiteral("T_Grp"));
  EXPECT_EQ(rows("Select Name From T_Grp Order By ID"), QStringList({"Sales", "Stores"}));
}

// The parent picker closes with the record `pick` chosen, or with none when it is 0.
class ParentStandIn : public QDialog, public IRecordPicker {
 public:
  // Carries the same object name as the real setup expects, so the fixture's standing answer
  // closes it at once. The setup calls are ignored here; only the recordset it hands back matters.
  explicit ParentStandIn(RecordsetPtr rs) : rs_(std::move(rs)) { setObjectName(QStringLiteral("dlgCustomer")); }
  QDialog* Dialog() override { return this; }
  void Init(qint32, QWidget*) override {}
  void InitEx(qint32, const QString&, QWidget*) override {}
  void SetShowNav(bool) override {}
  void SetShowProp(bool) override {}
  void SetHideToolBar(qint32) override {}
  void SetMulInsert(qint32) override {}
  void SetSqlCont(const QString&) override {}
  void SetParm(const QString&) override {}
  void SetSelState(qint32) override {}
  void SetBrowState(qint32) override {}
  void SetShowTree(qint32) override {}
  Recordset* SelectedRs() override { return rs_.get(); }

 private:
  RecordsetPtr rs_;
};

// Adds a tree of four records, where 4 already hangs under 1, and a grid showing the same data.
// Grid row n holds the record with ID n, so row numbers and IDs can be read as one in these tests.
class ObjectParentTest : public ObjectPlanTest {
 protected:
  ObjectParentTest() {
    testdb::Exec(*db, "Create Table T_Tree (ID INT, Code VARCHAR(10), ParentID INT)");
    testdb::Exec(*db, "Insert Into T_Tree Values (1, 'A', 0), (2, 'B', 0), (3, 'C', 0), (4, 'D', 1)");
    // One row is the header; AddItem appends below it, so the records start at row 1.
    grid.SetRows(1);
    grid.SetCols(4);
    const char* keys[] = {"", "ID", "Code", "ParentID"};
    for (int c = 1; c < 4; ++c) grid.SetColKey(c, QString::fromLatin1(keys[c]));
    // The leading tab leaves column 0 blank and puts ID, Code and ParentID into columns 1 to 3,
    // matching the keys.
    for (const char* r : {"\t1\tA\t0", "\t2\tB\t0", "\t3\tC\t0", "\t4\tD\t1"}) grid.AddItem(QString::fromLatin1(r));
    modal.answerDialog(QStringLiteral("dlgCustomer"), [](QDialog*) { return QDialog::Accepted; }).reusable();
  }
  void pick(int id) {
    // The query runs each time a picker is built. An ID that no record has, such as 99, gives a
    // recordset without rows, which stands for closing the picker without a choice.
    SetRecordPickerFactory([this, id] {
      return std::make_unique<ParentStandIn>(
          db->OpenRs(QStringLiteral("Select * From T_Tree Where ID=%1").arg(id)));
    });
  }
  QStringList parents() { return rows("Select ParentID From T_Tree Order By ID"); }

  FlexGrid grid;
};

// The first argument of ProcSetParent selects the action: 1 sets the picked parent, 0 clears it.
// Setting changes table, ParentID cell and outline level; clearing changes table and outline level
// only.
TEST_F(ObjectParentTest, SetAndClearTheParentOfTheSelectedRows) {
  grid.SetIsSelected(2, true);
  grid.SetIsSelected(3, true);
  pick(1);
  modal.answer(QStringLiteral("已经重新设置父节点，请重新打开后查看！"), vbOK);
  ProcSetParent(1, QStringLiteral("T_Tree"), &grid, 6100);
  EXPECT_EQ(parents(), QStringList({"0", "1", "1", "1"}));
  EXPECT_EQ(grid.TextMatrix(2, 3), "1");
  EXPECT_EQ(grid.RowOutlineLevel(3), 1);

  // Adds to the selection made above. Rows 2 and 3 must still be selected, as the expected result
  // has all four parents at 0.
  grid.SetIsSelected(1, true);
  grid.SetIsSelected(4, true);
  modal.answer(QStringLiteral("已经清除选中行的父节点了！"), vbOK);
  ProcSetParent(0, QStringLiteral("T_Tree"), &grid, 6100);
  EXPECT_EQ(parents(), QStringList({"0", "0", "0", "0"}));
  EXPECT_EQ(grid.RowOutlineLevel(4), 0);
  EXPECT_EQ(grid.TextMatrix(4, 3), "1") << "the ParentID cell keeps its old text";
  EXPECT_TRUE(errors.empty());
}

// Record 1 is picked as parent while it is itself selected. The whole action is refused: row 2
// could have taken it as parent, yet stays at 0 as well.
TEST_F(ObjectParentTest, ARecordNeverBecomesItsOwnAncestorAndACancelChangesNothing) {
  grid.SetIsSelected(1, true);
  grid.SetIsSelected(2, true);
  pick(1);  // row 1 is among the selection
  modal.answer(QStringLiteral("选中的记录不能作为自己或其下级记录的子节点!"), vbOK);
  ProcSetParent(1, QStringLiteral("T_Tree"), &grid, 6100);
  EXPECT_EQ(parents(), QStringList({"0", "0", "0", "1"}));
  EXPECT_EQ(grid.RowOutlineLevel(2), 0);

  // The single error counted below belongs to this cancel, so the refusal above was shown to the
  // user but not logged.
  pick(99);  // closed without a choice
  ProcSetParent(1, QStringLiteral("T_Tree"), &grid, 6100);
  EXPECT_EQ(parents(), QStringList({"0", "0", "0", "1"}));
  EXPECT_EQ(errors.size(), 1u) << "the cancel is logged";
}

}  // namespace
