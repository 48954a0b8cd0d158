// Reminders on both engines: plan states by local calendar days across a year end, the marks
// of the reminder entries (their date conditions, the server's dialect, another data file).
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "lists/mdlDateRange.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "reports/mdlEquip.h"
#include "reports/mdlRemind.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "trees/mdlIndexNodes.h"

namespace {

QDateTime gRemindNow;
QDateTime RemindNow() { return gRemindNow; }

QString Day(const QDate& d) { return QStringLiteral("'") + d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00'"); }

}  // namespace

class RemindTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    testdb::OpenSysDb(install);
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_remind"));
    gSoftID = 17;
    gSys.UserName = QStringLiteral("Admin");
    mdlRpt::TipMarkDict().clear();
  }
  void TearDown() override {
    mdlSystem::SetDateRangeClock(nullptr);
    ResetSysGlobals();
  }
  void exec(const QString& sql) { testdb::Exec(*gSys.DB, sql); }
  qint32 state(const QString& table, int id) {
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select JHState From %1 Where ID=%2").arg(table).arg(id));
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
  }

  TempInstall install;
  EngineDataFile file;
};

// Today is 30 December: the bands reach into the next year by calendar days, whatever the
// time of day, in the refresh of all plans and in the recomputation of one plan.
TEST_P(RemindTest, PlanStatesCountCalendarDaysAcrossTheYearEnd) {
  gRemindNow = QDateTime(QDate(2020, 12, 30), QTime(23, 30));
  mdlSystem::SetDateRangeClock(&RemindNow);
  const QDate today(2020, 12, 30);
  struct Case {
    int id, state;
    QString dateN;
    int expected;
  } cases[] = {
      {1, 1, Day(today.addDays(-1)), 2},        {2, 1, QStringLiteral("'2020-12-30 08:00:00'"), 3},
      {3, 1, Day(QDate(2020, 12, 31)), 4},      {4, 1, Day(QDate(2021, 1, 1)), 5},
      {5, 1, Day(today.addDays(30)), 5},        {6, 1, Day(today.addDays(31)), 6},
      {7, 0, Day(today), 0},                    {8, 1, QStringLiteral("Null"), 1},
  };
  for (const QString table : {QStringLiteral("Equip_WXJH"), QStringLiteral("Equip_JYJH")})
    for (const Case& c : cases)
      exec(QStringLiteral("Insert Into %1 (ID, ObjID, JHType, JHState, Period, PeriodUnit, DateN) Values (%2, 1, 0, %3, 1, '月', %4)")
               .arg(table).arg(c.id).arg(c.state).arg(c.dateN));
  ModalDriver modal;
  modal.answer(QStringLiteral("下次日期为空"), vbOK, ModalDriver::Contains);
  ASSERT_TRUE(mdlRpt::RefreshReminders(QStringLiteral("Equip_WXJH")));
  for (const Case& c : cases) EXPECT_EQ(state(QStringLiteral("Equip_WXJH"), c.id), c.expected) << c.id;
  // One plan at a time gives the same bands; an empty next date is a failure the user sees.
  for (const Case& c : cases) {
    const bool ok = mdlRpt::UndateJHState(QStringLiteral("Equip_JYJH"), c.id);
    EXPECT_EQ(ok, c.id != 8) << c.id;
    EXPECT_EQ(state(QStringLiteral("Equip_JYJH"), c.id), c.expected) << c.id;
  }
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_NE(modal.shown()[0].text.indexOf(QStringLiteral("下次日期")), -1);
}

TEST_P(RemindTest, MarksFollowDateConditionsAndBelongToTheirDataFile) {
  const QDate today = QDate::currentDate();
  // A birthday in 8 days (over the year end when today is late December), a contract that ended
  // last month, a probation that ends in 40 days (beyond its 15 reminder days).
  exec(QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, Birthday, HTEndDate, SYEndDate) Values "
                      "(1, 5, 'C1', 'E1', %1, %2, %3)")
           .arg(Day(today.addDays(8).addYears(-30)), Day(today.addDays(-30)), Day(today.addDays(40))));
  // A stored statement in the file database's dialect: the server runs it translated.
  testdb::Exec(*gDbSys, QStringLiteral("Insert Into AnlyList (ID, ParentID, OrderNo, SoftID, Name, GridType, BuildType, SqlConType, IsTip, "
                                       "TipDays, IsHide, SqlQuery) Values (7290, 7200, 9, 17, '老员工', 0, 0, -1, 1, 0, 0, "
                                       "'Select Code From RS_Employee Where Birthday < #2000-01-01# And Birthday < now()')"));
  mdlRpt::TipMarkDict().insert(QStringLiteral("7202K"), QStringLiteral("*"));  // found earlier
  QStringList failed;
  mdlRpt::MarkTipEntries(0, QString(), &failed);
  EXPECT_TRUE(failed.isEmpty()) << failed.join(QLatin1Char(',')).toStdString();
  EXPECT_EQ(mdlRpt::TipMarkDict().keys().contains(QStringLiteral("7201K")), true);
  EXPECT_FALSE(mdlRpt::TipMarkDict().contains(QStringLiteral("7202K")));  // no longer due
  EXPECT_FALSE(mdlRpt::TipMarkDict().contains(QStringLiteral("7203K")));
  EXPECT_TRUE(mdlRpt::TipMarkDict().contains(QStringLiteral("7290K")));
  EXPECT_FALSE(mdlRpt::TipMarkDict().contains(QStringLiteral("7200K")));  // a group, not an entry

  auto markedTexts = [] {
    QTreeWidget tree;
    for (const char* key : {"7200K", "7201K", "7202K"}) mdlIndex::AddNode(&tree, nullptr, QLatin1String(key), QLatin1String(key), 1);
    mdlRpt::ShowTipMarks(&tree);
    QStringList texts;
    for (QTreeWidgetItem* nd : mdlIndex::AllNodes(&tree)) texts << nd->text(0);
    return texts;
  };
  EXPECT_EQ(markedTexts(), (QStringList{QStringLiteral("7200K"), QStringLiteral("7201K[*]"), QStringLiteral("7202K")}));

  // Another data file: the marks of the first say nothing about it.
  EngineDataFile other;
  other.open(GetParam(), QStringLiteral("qx_remind2"));
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  EXPECT_EQ(markedTexts(), (QStringList{QStringLiteral("7200K"), QStringLiteral("7201K"), QStringLiteral("7202K")}));
}

// Anniversaries count from the user's own date, on both engines, over the year end.
TEST_P(RemindTest, BirthdaysCountFromTheUsersDateAcrossTheYearEnd) {
  gRemindNow = QDateTime(QDate(2030, 12, 29), QTime(22, 0));
  mdlSystem::SetDateRangeClock(&RemindNow);
  testdb::Exec(*gDbSys, QStringLiteral("Update AnlyList Set TipDays=5 Where ID=7201"));
  exec(QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, Birthday) Values (1, 5, 'C1', 'E1', '1990-01-02 00:00:00')"));
  struct Case {
    QDate birthday;
    bool due;
  } cases[] = {{QDate(1990, 1, 2), true}, {QDate(1990, 1, 3), true}, {QDate(1990, 1, 4), false}, {QDate(1990, 12, 28), false}};
  for (const Case& c : cases) {
    exec(QStringLiteral("Update RS_Employee Set Birthday=%1 Where ID=1").arg(Day(c.birthday)));
    QStringList failed;
    mdlRpt::MarkTipEntries(7200, QString(), &failed);
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_EQ(mdlRpt::TipMarkDict().contains(QStringLiteral("7201K")), c.due) << c.birthday.toString().toStdString();
  }
}

// The birthday lists' 部门 (the reminder's and the statistics' entry): the department typed on
// the record, or else the name of the group the record is filed under, as the staff card shows.
TEST_P(RemindTest, BirthdayListsNameTheDepartmentOrElseTheGroup) {
  exec(QStringLiteral("Insert Into RS_EmpGroup (ID, ParentID, OrderNo, Code, Name) Values (5, 1, 2, '', '销售部')"));
  exec(QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, DepartMent) Values (1, 5, 'C1', '张三', Null), "
                      "(2, 5, 'C2', '李四', ''), (3, 5, 'C3', '王五', '财务部'), (4, 0, 'C4', '赵六', Null)"));
  for (const int entry : {7106, 7201}) {
    const QString sql =
        testdb::Scalar(*gDbSys, QStringLiteral("Select SqlQuery From AnlyList Where ID=%1").arg(entry)).toString();
    QStringList listed;
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    ASSERT_TRUE(rs) << entry << ": " << gSys.DB->LastError().toStdString();
    for (; !rs->Eof(); rs->MoveNext())
      listed << rs->Value(QStringLiteral("Code")).toString() + QLatin1Char('|') + rs->Value(QStringLiteral("DepartMent")).toString();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"C1|销售部", "C2|销售部", "C3|财务部", "C4|"})) << entry;
  }
}

TEST_P(RemindTest, AnEntryThatCannotRunIsNamedAndUnmarked) {
  testdb::Exec(*gDbSys, QStringLiteral("Insert Into AnlyList (ID, ParentID, OrderNo, SoftID, Name, GridType, BuildType, SqlConType, IsTip, "
                                       "TipDays, IsHide, SqlQuery) Values (7291, 7200, 9, 17, '坏提醒', 0, 0, -1, 1, 0, 1, "
                                       "'Select * From NoSuchTable')"));
  mdlRpt::TipMarkDict().insert(QStringLiteral("7291K"), QStringLiteral("*"));
  QStringList failed;
  mdlRpt::MarkTipEntries(0, QStringLiteral("7200"), &failed);
  EXPECT_EQ(failed, QStringList{QStringLiteral("坏提醒")});
  EXPECT_FALSE(mdlRpt::TipMarkDict().contains(QStringLiteral("7291K")));
}

INSTANTIATE_TEST_SUITE_P(Engines, RemindTest, ::testing::Values(Engine::File, Engine::Server), EngineName);
