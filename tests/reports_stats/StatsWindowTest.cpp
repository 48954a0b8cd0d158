// The statistics window on both engines: the shipped personnel entries run on a small staff
// table, totals, the chart, paging, the data-group filter and the failures the user must see.
#include <gtest/gtest.h>

#include <QComboBox>
#include <atomic>
#include <chrono>
#include <thread>
#include <QDateTimeEdit>
#include <QLabel>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include "fields/ControlItems.h"
#include "grid/clsMtl.h"
#include "platform/db/DataLink.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/FlexGrid.h"
#include "reports/frmReport.h"
#include "rights/clsPerm.h"
#include "rights/mdlRights.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "support/TestRights.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/ReportLink.h"
#include "lists/mdlDateRange.h"
#include <QDialog>
#include <QDir>
#include <QFile>
#include "support/GridRows.h"
#include "trees/mdlIndexNodes.h"

namespace {


// The time StatsNow reports. The date presets take their clock as a plain function address, so the
// value has to live outside the test that changes it.
QDateTime gStatsNow;
QDateTime StatsNow() { return gStatsNow; }

// What the statistics window hands to the report window.
struct StatsHanded {
  int windows = 0;
  QString file, title;
  QVariantMap parms;
  QString beginDate, billMan;
  // Stays -1 when no result is handed over, which tells that apart from a result with 0 rows.
  long resultRows = -1;
};

// Takes the place of the report window and writes what it receives into a StatsHanded shared with
// the test. The record is shared because the factory gives the window itself away, and the test
// reads the values after printing has returned.
class StatsStandInPreview : public QDialog, public IReportWindow {
 public:
  explicit StatsStandInPreview(std::shared_ptr<StatsHanded> h) : h_(std::move(h)) {
    // The printing test answers the dialog under this name, so the two must stay the same.
    setObjectName(QStringLiteral("frmPreview"));
    ++h_->windows;
  }
  QDialog* Dialog() override { return this; }
  // Copies the header fields out as plain values, so the checks need no recordset later. The date
  // is turned to text in the form the expected strings use.
  void Init(qint32, const QString& file, const QString&, RecordsetPtr header, RecordsetPtr result) override {
    h_->file = file;
    if (header) {
      h_->beginDate = header->Value(QStringLiteral("BeginDate")).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      h_->billMan = header->Value(QStringLiteral("BillMan")).toString();
    }
    h_->resultRows = result ? result->RecordCount() : -1;
  }
  void SetDirectToPrint(qint32) override {}
  void SetDataRSSub(RecordsetPtr, RecordsetPtr) override {}
  void SetParms(const QVariantMap& parms, const QString& title, FlexGrid*) override {
    h_->parms = parms;
    h_->title = title;
  }

 private:
  std::shared_ptr<StatsHanded> h_;
};

}  // namespace

// Runs each test once per engine on a fresh temporary install. The usual course of a test is run()
// to pick an entry, then its conditions, then LoadRsToGrid, then a look at the grid, the chart or
// the result.
class StatsWindowTest : public ::testing::TestWithParam<Engine> {
 protected:
  // The order matters: globals and rights are reset first, then the system database and the
  // engine's data file are opened, then rights and staff are written. The window comes last, so
  // that it loads with all of these in place.
  void SetUp() override {
    ResetSysGlobals();
    mdlRights::ResetRights();
    testdb::OpenSysDb(install);
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_stats_win"));
    // These are the ids EveryShippedEntryRunsOnItsFixture goes through. An entry added there needs
    // its id here too.
    AllowReports(QStringLiteral("|7101|7102|7103|7104|5119|7105|7106|7107|7108|7109|5313|"));
    // Rows already in the table would upset the exact counts the tests expect.
    exec("Delete From RS_Employee");
    // The departments are the groups the staff are filed under.
    exec("Delete From RS_EmpGroup");
    // OrderNo runs against ID here (group 7 is first, group 5 last), so the two orders cannot be
    // mistaken for each other.
    exec("Insert Into RS_EmpGroup (ID, ParentID, OrderNo, Code, Name) Values (5, 0, 3, '05', '销售部'), "
         "(6, 0, 2, '06', '财务部'), (7, 0, 1, '07', '行政部')");
    const QDate today = QDate::currentDate();
    // Two days ahead, which lies within the 5 tip days the birthday case sets.
    const QString soon = today.addDays(2).toString(QStringLiteral("MM-dd"));
    // ID, group, department, education, post, birthday, joined, left, contract end
    struct Row {
      // The rows are chosen to fall on both sides of the conditions: employee 4 joined in 2019 but
      // left in 2020, employee 3's contract ends in 2021, and employee 5 has no birthday. Changing
      // one value shifts the expected rows of several tests.
      int id, group;
      const char *dept, *edu, *post;
      QString birthday;
      const char *joined, *left, *contract;
    } rows[] = {
        {1, 5, "销售部", "本科", "经理", QStringLiteral("1980-03-01"), "2020-01-15", nullptr, "2020-12-31"},
        {2, 5, "销售部", "大专", "职员", QStringLiteral("1999-") + soon, "2020-02-20", "2020-11-30", nullptr},
        {3, 6, "财务部", "本科", "职员", QStringLiteral("1992-07-07"), "2020-02-03", nullptr, "2021-06-30"},
        {4, 6, "财务部", "硕士", "经理", QStringLiteral("1970-10-10"), "2019-05-05", "2020-02-10", nullptr},
        {5, 7, "行政部", "本科", "职员", QString(), "2020-08-08", nullptr, nullptr},
    };
    // Gives a complete SQL value, quotes included: 2020-01-15 becomes '2020-01-15 00:00:00', and
    // an empty text becomes a bare Null. A nullptr in the table arrives here as an empty text.
    auto date = [](const QString& d) { return d.isEmpty() ? QStringLiteral("Null") : QStringLiteral("'%1 00:00:00'").arg(d); };
    // The id also makes the code and name, so employee 3 is C3 and E3. The date places carry no
    // quotes in the statement because date() supplies them where needed.
    for (const Row& r : rows)
      testdb::Exec(*gSys.DB,
                   QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, DepartMent, Education, HeadShip, "
                                  "ZZState, Birthday, RZDate, LZDate, HTEndDate) Values (%1, %2, 'C%1', 'E%1', '%3', "
                                  "'%4', '%5', '在职', %6, %7, %8, %9)")
                       .arg(r.id)
                       .arg(r.group)
                       .arg(QString::fromUtf8(r.dept), QString::fromUtf8(r.edu), QString::fromUtf8(r.post),
                            date(r.birthday), date(QString::fromLatin1(r.joined)),
                            date(QString::fromLatin1(r.left)), date(QString::fromLatin1(r.contract))));
    window = new frmReport();
    window->Init(-1, QStringLiteral("AnlyList"), QString(), true);
    window->Form_Load();
  }
  // The window goes first, while the rights and globals it was set up with are still there.
  void TearDown() override {
    delete window;
    mdlRights::ResetRights();
    ResetSysGlobals();
  }
  void exec(const char* sql) { testdb::Exec(*gSys.DB, QString::fromUtf8(sql)); }
  // Picks the entry as a click on its node does and runs it.
  void run(int id) {
    // Nodes are keyed by the id and a K, such as 7101K. A fatal check in here leaves this helper
    // but not the calling test, which goes on to its next line.
    QTreeWidgetItem* nd = mdlIndex::NodeByKey(window->treeGroup, QString::number(id) + QLatin1Char('K'));
    ASSERT_NE(nd, nullptr) << id;
    window->treeGroup->setCurrentItem(nd);
    window->treeGroup_NodeClick(nd);
    // Shows that the click really selected the entry. Tests then call LoadRsToGrid themselves,
    // which leaves room to set conditions in between.
    ASSERT_EQ(window->mlngAnlyType, id);
  }
  // k picks the pair of pickers; both ends must be in the full date and time form, or the parsed
  // value is invalid.
  void setRange(int k, const char* from, const char* to) {
    window->dtpStart[k]->setDateTime(QDateTime::fromString(QString::fromLatin1(from), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    window->dtpEnd[k]->setDateTime(QDateTime::fromString(QString::fromLatin1(to), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  }
  // A row comes back as one text with its cells joined by "|", for example 财务部|2.
  QStringList shown() { return testgrid::ShownRows(window->grdPage); }

  // Members are destroyed in reverse order, so the data file is let go before the temporary
  // install. The window is a plain pointer and is deleted in TearDown.
  TempInstall install;
  EngineDataFile file;
  frmReport* window = nullptr;
};

TEST_P(StatsWindowTest, EveryShippedEntryRunsOnItsFixture) {
  ModalDriver modal;
  struct Case {
    int id;
    // Called after the entry is picked and before it is loaded, so the values go into the fields
    // of the entry just chosen.
    std::function<void()> conditions;
    QStringList rows;
  };
  const QString year = QString::number(QDate::currentDate().year());
  // Expected rows follow from the staff in SetUp. For 7108 the year 2020 has one joining in
  // January (C1), two in February (C2, C3) and one in August (C5), 4 in total, as C4 joined in
  // 2019. For 7109 C4 left in February and C2 in November, which makes 2. For 7107 only C1's
  // contract ends within the range.
  const Case cases[] = {
      {7101, [] {}, {"行政部|1", "财务部|2", "销售部|2", "合计：|5"}},
      {7102, [] {}, {"大专|1", "本科|3", "硕士|1", "合计：|5"}},
      {7103, [] {}, {}},  // bands depend on today: checked below
      {7104, [] {}, {"经理|2", "职员|3", "合计：|5"}},
      {5119, [&] { setRange(0, "2020-02-01 00:00:00", "2020-02-29 23:59:59"); },
       {"C3|E3|财务部|职员|2020-02-03", "C2|E2|销售部|职员|2020-02-20"}},
      {7105, [&] { setRange(0, "2020-01-01 00:00:00", "2020-12-31 23:59:59"); },
       {"C4|E4|财务部|经理|2020-02-10", "C2|E2|销售部|职员|2020-11-30"}},
      {7106, [&] { window->mlngTipDays = 5; }, {}},  // birthdays: checked below
      {7107, [&] { setRange(0, "2020-01-01 00:00:00", "2020-12-31 23:59:59"); },
       {"C1|E1|销售部|经理|2020-12-31"}},
      {7108, [&] { window->txtYear[5]->setText(QStringLiteral("2020")); }, {"1|1", "2|2", "8|1", "合计：|4"}},
      {7109, [&] { window->txtYear[5]->setText(QStringLiteral("2020")); }, {"2|1", "11|1", "合计：|2"}},
      {5313, [] {}, {"C1|E1|男|销售部|经理|本科|2020-01-15"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    run(c.id);
    c.conditions();
    window->LoadRsToGrid(c.id);
    // A missing result must stop the test here, since the checks below read from it.
    ASSERT_TRUE(window->mAdoRsResult) << c.id;
    // The message is built only when the check fails, so front() is not reached on an empty list.
    EXPECT_TRUE(modal.shown().empty()) << modal.shown().front().text.toStdString();
    QStringList rows = shown();
    // A midnight time is cut off, so the expected rows can give dates alone.
    for (QString& r : rows) r.replace(QStringLiteral(" 00:00:00"), QString());
    if (c.id == 7103) {
      // The age bands shift as time passes, but the total of 5 does not, and employee 5 without a
      // birthday must be counted under 未填.
      EXPECT_EQ(rows.last(), QStringLiteral("合计：|5"));
      EXPECT_TRUE(rows.contains(QStringLiteral("未填|1"))) << rows.join(QLatin1Char(' ')).toStdString();
    } else if (c.id == 7106) {
      // Of the four birthdays on file, C2's is the one placed relative to today.
      EXPECT_EQ(rows, QStringList{QStringLiteral("C2|E2|销售部|职员|1999-") +
                                  QDate::currentDate().addDays(2).toString(QStringLiteral("MM-dd"))});
    } else if (c.id == 5313) {
      // Compared by count: five employees give five rows, with no total row added.
      EXPECT_EQ(window->mAdoRsResult->RecordCount(), 5);
      EXPECT_EQ(rows.size(), 5);
    } else {
      // The staff rows are inserted without a sex, and the expected rows leave that cell out, so
      // it is removed from the shown ones too.
      for (QString& r : rows) r.remove(QStringLiteral("男|"));
      QStringList expected = c.rows;
      EXPECT_EQ(rows, expected) << rows.join(QLatin1Char(' ')).toStdString();
    }
  }
}

TEST_P(StatsWindowTest, StaffByDepartmentDrawsItsShares) {
  run(7101);
  window->LoadRsToGrid(7101);
  ChartView* chart = window->msChartRpt;
  ASSERT_EQ(chart->PointCount(), 3);
  // Points are counted from 0 but labelled from 1, so point 1 reads "2." and carries its value in
  // brackets.
  EXPECT_EQ(chart->PointLabel(1), QStringLiteral("2. 财务部[2]"));
  // 1 of 5 is 20.00% and 2 of 5 is 40.00%. The total row must not be charted: as a fourth point it
  // would halve these shares.
  EXPECT_EQ(chart->PercentText(0), QStringLiteral("20.00%"));
  EXPECT_EQ(chart->PercentText(2), QStringLiteral("40.00%"));
}

TEST_P(StatsWindowTest, RestrictedUserCountsOnlyHisGroups) {
  // Group 5 is 销售部, with employees 1 and 2. The row is written after the window has loaded, so the
  // limit has to be picked up when the entry is picked or run.
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (1, 170017, '|5|')"));
  run(7101);
  window->LoadRsToGrid(7101);
  EXPECT_EQ(shown(), (QStringList{QStringLiteral("销售部|2"), QStringLiteral("合计：|2")}));
}

TEST_P(StatsWindowTest, APanelValueWithAQuoteIsMatchedAsText) {
  // The doubled quote is SQL's way to write one, so the stored value is O'Brien.
  exec("Update RS_Employee Set ZZState = 'O''Brien' Where ID = 1");
  run(7101);
  ASSERT_NE(window->mCtrlItems, nullptr);
  QWidget* state = window->mCtrlItems->GetItemCtrl(QStringLiteral("ZZState"));
  auto* combo = qobject_cast<QComboBox*>(state);
  ASSERT_NE(combo, nullptr);
  // Typed in as a user would, with a single quote. Put into the statement unescaped, it would end
  // the text early and the query would fail.
  combo->setEditText(QStringLiteral("O'Brien"));
  window->chkSqlLike->setChecked(false);
  ModalDriver modal;
  window->LoadRsToGrid(7101);
  EXPECT_TRUE(modal.shown().empty());
  // Employee 1 is the one with this state, so his department is left with 1 and the total is 1.
  EXPECT_EQ(shown(), (QStringList{QStringLiteral("销售部|1"), QStringLiteral("合计：|1")}));
}

TEST_P(StatsWindowTest, AFailedConditionShowsWhyAndNoRows) {
  run(7108);
  window->txtYear[5]->setText(QStringLiteral("2020"));
  window->LoadRsToGrid(7108);
  // A good run comes first, so that there are rows and a result which the failed run has to clear.
  ASSERT_FALSE(shown().isEmpty());
  window->txtYear[5]->setText(QStringLiteral("20x0"));
  ModalDriver modal;
  // The answer is set up before the call, because the message box opens inside LoadRsToGrid.
  modal.answer(QStringLiteral("年份[20x0]不是有效的年份，请重新输入！"), vbOK);
  window->LoadRsToGrid(7108);
  EXPECT_TRUE(shown().isEmpty());
  // The result must go as well as the rows; printing or paging could otherwise still work on the
  // year 2020.
  EXPECT_FALSE(window->mAdoRsResult);
}

TEST_P(StatsWindowTest, AnEntryWithNothingToRunShowsNoRowsOfThePreviousOne) {
  run(7101);
  window->LoadRsToGrid(7101);
  ASSERT_FALSE(shown().isEmpty());
  // A built-in analysis this build does not hold, and a statement entry without a statement.
  testdb::Exec(*gDbSys, QStringLiteral("Update AnlyList Set BuildType = 1 Where ID = 7102"));
  // Entries are kept in the system database (gDbSys), the staff in the data file (gSys.DB).
  testdb::Exec(*gDbSys, QStringLiteral("Update AnlyList Set SqlQuery = '' Where ID = 7104"));
  for (int id : {7102, 7104}) {
    // 7101 is loaded again in each round, so both entries start from a filled grid and chart, and
    // an empty one afterwards means it was cleared.
    run(7101);
    window->LoadRsToGrid(7101);
    run(id);
    window->LoadRsToGrid(id);
    EXPECT_TRUE(shown().isEmpty()) << id;
    EXPECT_EQ(window->msChartRpt->PointCount(), 0) << id;
  }
}

TEST_P(StatsWindowTest, PagesMoveThroughTheResultAndAnEmptyOneStaysOnPageZero) {
  run(5313);
  // Five rows in pages of 2 give pages of 2, 2 and 1, so the last is page 3 and holds C5 alone.
  window->txtPageSize->setText(QStringLiteral("2"));
  window->LoadRsToGrid(5313);
  EXPECT_EQ(window->lblPageInfo->text(), QStringLiteral("当前页[1]共[3]页：共[5]条记录"));
  ModalDriver modal;
  window->tbrPage_ButtonClick(QStringLiteral("Last"));
  EXPECT_EQ(window->lblPageInfo->text(), QStringLiteral("当前页[3]共[3]页：共[5]条记录"));
  ASSERT_EQ(shown().size(), 1);
  EXPECT_TRUE(shown().first().startsWith(QStringLiteral("C5|")));
  // Next on the last page must warn and stay there. The Pre that follows then lands on page 2,
  // whose first row is C3.
  modal.answer(QStringLiteral("已经是最末页了"), vbOK);
  window->tbrPage_ButtonClick(QStringLiteral("Next"));
  window->tbrPage_ButtonClick(QStringLiteral("Pre"));
  EXPECT_TRUE(shown().first().startsWith(QStringLiteral("C3|")));

  // Emptying the table and loading again gives page 0 of 0. Next must then report that there are
  // no records and leave the page number at 0, not move it to 1.
  exec("Delete From RS_Employee");
  window->LoadRsToGrid(5313);
  EXPECT_EQ(window->lblPageInfo->text(), QStringLiteral("当前页[0]共[0]页：共[0]条记录"));
  modal.answer(QStringLiteral("无数据库记录"), vbOK);
  window->tbrPage_ButtonClick(QStringLiteral("Next"));
  EXPECT_EQ(window->mlngCurPage, 0);
  EXPECT_EQ(window->lblPageInfo->text(), QStringLiteral("当前页[0]共[0]页：共[0]条记录"));
  EXPECT_TRUE(shown().isEmpty());
}

TEST_P(StatsWindowTest, HidingCheckedEntriesWithoutTheBoxesChangesNothing) {
  testdb::Exec(*gDbSys, QStringLiteral("Update AnlyList Set IsHide = 1 Where ID = 7102"));
  // The boxes are not shown yet, so nothing counts as checked. Storing that state would wipe the
  // hidden mark of 7102, which is why the table is read back.
  window->CmdBars_Execute(7);
  EXPECT_EQ(testdb::Scalar(*gDbSys, QStringLiteral("Select IsHide From AnlyList Where ID = 7102")).toInt(), 1);
  // With the boxes shown, the checked entry is hidden and the others shown.
  window->CmdBars_Execute(8);
  QTreeWidgetItem* hidden = mdlIndex::NodeByKey(window->treeGroup, QStringLiteral("7102K"));
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->checkState(0), Qt::Checked);
  // 7103 joins 7102, which is already checked because it was hidden before.
  mdlIndex::NodeByKey(window->treeGroup, QStringLiteral("7103K"))->setCheckState(0, Qt::Checked);
  window->CmdBars_Execute(7);
  // Both ids and no others, in a fixed order for the comparison.
  EXPECT_EQ(testdb::Column(*gDbSys, QStringLiteral("Select ID From AnlyList Where IsHide = 1 Order By ID")),
            (QStringList{QStringLiteral("7102"), QStringLiteral("7103")}));
  // Hiding takes the node out of the tree, so nodes are looked up by key after a command instead
  // of being kept from before it.
  EXPECT_EQ(mdlIndex::NodeByKey(window->treeGroup, QStringLiteral("7103K")), nullptr);
}


TEST_P(StatsWindowTest, APickedNameWithAnApostropheFillsItsDepartment) {
  // Employee 3 keeps 财务部 in DepartMent and gets 技术部 in NewDepartMent, so the checks can tell which
  // column was read.
  exec("Update RS_Employee Set Name = 'O''Neil', NewDepartMent = '技术部' Where ID = 3");
  run(7101);
  ControlItems* panel = window->mCtrlItems;
  // The boxes are added by hand so that the panel has the three fields concerned; their positions
  // play no part.
  for (const char* field : {"EmpMan", "DepartMent", "NewDepartMent"}) {
    QWidget* box = panel->AddTextBox(QString::fromLatin1(field), QString(), 0, 0, 1000, 300);
    panel->Add(box, QString(), QString::fromLatin1(field));
  }
  // Names the field the picked text is meant for; SetControlText is not told it in the call.
  window->mstrCurField = QStringLiteral("EmpMan");
  window->SetControlText(QString(), QStringLiteral("O'Neil"), 3);
  EXPECT_EQ(panel->GetItem(QStringLiteral("EmpMan"))->Text(), QStringLiteral("O'Neil"));
  // Both department boxes take the value of NewDepartMent. An apostrophe that broke the lookup by
  // name would leave them without it.
  EXPECT_EQ(panel->GetItem(QStringLiteral("DepartMent"))->Text(), QStringLiteral("技术部"));
  EXPECT_EQ(panel->GetItem(QStringLiteral("NewDepartMent"))->Text(), QStringLiteral("技术部"));
}

TEST_P(StatsWindowTest, APagedResultsTotalIsTheWholeResults) {
  run(7101);
  // Three departments in pages of 2 make 2 pages. The first shows 1 and 2, which add up to 3,
  // while the total below them must still be 5.
  window->txtPageSize->setText(QStringLiteral("2"));
  window->LoadRsToGrid(7101);
  ASSERT_TRUE(window->mAdoRsResult->IsPaged());
  EXPECT_EQ(window->lblPageInfo->text(), QStringLiteral("当前页[1]共[2]页：共[3]条记录"));
  EXPECT_EQ(shown(), (QStringList{QStringLiteral("行政部|1"), QStringLiteral("财务部|2"), QStringLiteral("合计：|5")}));
  // The chart still shows every department, not the page's.
  EXPECT_EQ(window->msChartRpt->PointCount(), 3);
}

// With paging on, the total under the rows and the chart are one reading of the data, also
// while another user keeps adding staff.
TEST_P(StatsWindowTest, ThePagedTotalAndTheChartAgreeWhileOthersWrite) {
  run(7101);
  window->txtPageSize->setText(QStringLiteral("2"));
  // A second link to the same data, so the writing thread does not share the window's connection.
  std::shared_ptr<DataLink> other = file.secondLink();
  ASSERT_TRUE(other);
  // Set by the test and read by the writer at the same time, hence atomic.
  std::atomic<bool> stop = false;
  // The other user adds a record every few milliseconds.
  std::thread writer([&] {
    // Ids start at 100 to stay clear of the fixture's 1 to 5. Odd ids go to 财务部 and even ones to
    // 行政部, so counts change between loads without adding a department.
    for (int id = 100; !stop && id < 100000; ++id) {
      other->Execute(QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, DepartMent, ZZState) Values "
                                    "(%1, 6, 'W%1', 'W%1', '%2', '在职')")
                         .arg(id)
                         .arg(id % 2 ? QStringLiteral("财务部") : QStringLiteral("行政部")));
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  });
  int mismatches = 0, runs = 0;
  // The loop variable hides the fixture's run() inside the loop; the entry was already picked
  // above.
  for (int run = 0; run < 40; ++run) {
    window->LoadRsToGrid(7101);
    const QStringList rows = shown();
    // A load without a result is passed over here but still shows up, because runs then ends below
    // 40.
    if (!window->mAdoRsResult || rows.isEmpty()) continue;
    ++runs;
    // The last row is the total and its last cell the number: 合计：|5 gives 5.
    const double total = rows.last().section(QLatin1Char('|'), -1).toDouble();
    double charted = 0;
    for (int i = 0; i < window->msChartRpt->PointCount(); ++i) charted += window->msChartRpt->PointValue(i);
    // Whole counts are exact as doubles, so a plain comparison will do. If the total and the chart
    // came from two readings, a record added in between would give, say, 8 against 7.
    if (total != charted) ++mismatches;
  }
  // The writer must be stopped and joined before the test ends, as destroying a running
  // std::thread ends the program. For that reason the lines since its start use no fatal check.
  stop = true;
  writer.join();
  EXPECT_EQ(runs, 40);
  EXPECT_EQ(mismatches, 0);
}

// The result grid opens only its code and name cells, to be read and copied.
TEST_P(StatsWindowTest, OnlyCodeAndNameCellsOfTheResultOpen) {
  FlexGrid* g = window->grdPage;
  // Two rows and two columns make cell (1, 1) exist, which is the cell asked about below.
  g->SetRows(2);
  g->SetCols(2);
  const struct {
    const char* key;
    bool opens;
  } cases[] = {{"Code", true},   {"BillCode", true}, {"name", true},      {"CLCode", true}, {"CLName", true},
               {"BY1", true},    {"BY2", true},      {"SumCount", false}, {"Amount", false}, {"", false}};
  for (const auto& c : cases) {
    // The same cell is used throughout and just its column key changes, so the key decides the
    // answer.
    g->SetColKey(1, QString::fromLatin1(c.key));
    bool cancel = !c.opens;
    window->grdPage_BeforeEdit(1, 1, cancel);
    EXPECT_EQ(!cancel, c.opens) << c.key;
  }
}

// A goods line picked into the conditions: the goods code when the panel asks one, else the
// custom fields, with a quantity of at least 1; the line is left at quantity 1.
TEST_P(StatsWindowTest, APickedGoodsLineFillsTheGoodsConditions) {
  run(7101);
  ControlItems* panel = window->mCtrlItems;
  ASSERT_TRUE(panel);
  // CLCode is left out on purpose, so the goods code has to go to Custom10.
  for (const char* field : {"Custom10", "Custom9", "Custom8", "CLName", "Unit"}) {
    QWidget* box = panel->AddTextBox(QString::fromLatin1(field), QString(), 0, 0, 1000, 300);
    panel->Add(box, QString(), QString::fromLatin1(field));
  }
  clsMtl line;
  line.Code = QStringLiteral("A01");
  line.name = QStringLiteral("螺栓");
  line.Unit = QStringLiteral("个");
  // The line has had no quantity set, and Custom9 must still receive 1.
  window->SetMtl(line);
  auto text = [panel](const char* f) { return panel->GetItem(QString::fromLatin1(f))->Text(); };
  EXPECT_EQ(text("Custom10"), QStringLiteral("A01"));
  EXPECT_EQ(text("Custom9"), QStringLiteral("1"));
  EXPECT_EQ(text("Custom8"), QStringLiteral("螺栓"));
  EXPECT_EQ(text("CLName"), QStringLiteral("螺栓"));
  EXPECT_EQ(text("Unit"), QStringLiteral("个"));
  EXPECT_EQ(line.Amount(), 1);

  // With a CLCode box on the panel the second pick goes there, and Custom10 keeps A01 from the
  // first.
  QWidget* box = panel->AddTextBox(QStringLiteral("CLCode"), QString(), 0, 0, 1000, 300);
  panel->Add(box, QString(), QStringLiteral("CLCode"));
  line.Code = QStringLiteral("B02");
  // A quantity of 5 shows that the line is really set back to 1 and does not just hold its
  // starting value.
  line.SetAmount(5);
  window->SetMtl(line);
  EXPECT_EQ(text("CLCode"), QStringLiteral("B02"));
  EXPECT_EQ(text("Custom10"), QStringLiteral("A01"));
  EXPECT_EQ(line.Amount(), 1);
}

// The tree's menu moves every grid style of the module; the grid's offers the attached file
// only for a file column that is not the row numbers'.
TEST_P(StatsWindowTest, MenusOfferTheGridStylesAndTheFileColumn) {
  // Builds a new menu on each call, since its entries depend on the column keys at that moment,
  // and deletes it after copying the texts. Kind 1 is the tree's menu, kind 0 the grid's.
  auto texts = [this](int kind) {
    QStringList out;
    QMenu* menu = window->BuildPopupMenu(kind);
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) out << a->text();
    delete menu;
    return out;
  };
  EXPECT_EQ(texts(1).mid(texts(1).size() - 2),
            (QStringList{QStringLiteral("导出所有网格样式"), QStringLiteral("导入所有网格样式")}));
  FlexGrid* g = window->grdPage;
  g->SetCols(3);
  // Column 0 holds the row numbers, so a file key there must not bring up the entry.
  g->SetColKey(0, QStringLiteral("FilePath"));
  EXPECT_FALSE(texts(0).contains(QStringLiteral("查看文件")));
  // The key is taken off column 0 first, so that column 2 alone accounts for the entry.
  g->SetColKey(0, QString());
  g->SetColKey(2, QStringLiteral("FilePath"));
  EXPECT_EQ(texts(0).last(), QStringLiteral("查看文件"));
}

TEST_P(StatsWindowTest, DatePresetsFillThePickersAndRunTheEntry) {
  mdlSystem::SetDateRangeClock(&StatsNow);
  // With the day starting at 08:00:00, a day runs to 07:59:59 on the next date.
  window->mstrDayTimeStart = QStringLiteral("08:00:00");
  run(5119);
  struct Case {
    // At 10:00 on 17 December DayCur gives 08:00 that day to 07:59:59 on the 18th. On 16 December,
    // a Wednesday, lastweek gives Monday the 7th to Sunday the 13th, by whole calendar days.
    // MonthOne in January goes back over the year's end to December, and halfyearnext in May runs
    // from July into the next January. MonthCur on 15 February ends with that day, not with the
    // month.
    QDateTime now;
    const char *key, *start, *end;
  } cases[] = {
      {QDateTime(QDate(2020, 12, 17), QTime(10, 0)), "DayCur", "2020-12-17 08:00:00", "2020-12-18 07:59:59"},
      {QDateTime(QDate(2020, 12, 16), QTime(10, 0)), "lastweek", "2020-12-07 00:00:00", "2020-12-13 23:59:59"},
      {QDateTime(QDate(2021, 1, 10), QTime(10, 0)), "MonthOne", "2020-12-01 08:00:00", "2021-01-01 07:59:59"},
      {QDateTime(QDate(2020, 5, 1), QTime(10, 0)), "halfyearnext", "2020-07-01 08:00:00", "2021-01-01 07:59:59"},
      {QDateTime(QDate(2020, 2, 15), QTime(10, 0)), "MonthCur", "2020-02-01 08:00:00", "2020-02-16 07:59:59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    gStatsNow = c.now;
    // Dropped before each preset, so a result afterwards proves that this preset ran the entry.
    window->mAdoRsResult.reset();
    window->tbrTop_ButtonMenuClick(QString::fromLatin1(c.key));
    EXPECT_EQ(window->dtpStart[0]->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), QString::fromLatin1(c.start));
    EXPECT_EQ(window->dtpEnd[0]->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), QString::fromLatin1(c.end));
    EXPECT_TRUE(window->mAdoRsResult);
  }
  // The last preset, February up to the 16th: one joined (on the 3rd).
  EXPECT_EQ(shown().size(), 1);
  // A folder selected: the preset warns and runs nothing.
  window->treeGroup->setCurrentItem(mdlIndex::NodeByKey(window->treeGroup, QStringLiteral("7100K")));
  ModalDriver modal;
  modal.answer(QStringLiteral("请选择 要查询的报表！"), vbOK);
  // Dropped again, as the last preset's result would otherwise hide whether the folder ran
  // something.
  window->mAdoRsResult.reset();
  window->tbrTop_ButtonMenuClick(QStringLiteral("DayCur"));
  EXPECT_FALSE(window->mAdoRsResult);
  // The clock is shared by the whole program, so it is taken out again before other tests use the
  // presets.
  mdlSystem::SetDateRangeClock(nullptr);
}

TEST_P(StatsWindowTest, PrintingHandsTheResultAndItsParametersToTheReportWindow) {
  // Reports are looked for in the temporary install, where the test controls which files exist.
  gSet.DftPathRpt = install.file(QStringLiteral("Report"));
  testdb::Exec(*gSys.DB, QStringLiteral("Delete From Sys_Info"));
  // Two codes equal but for case: the first one read is kept, the print goes on.
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into Sys_Info (ID, Code, Name, Cont) Values (1, 'CorpName', '公司', '某某公司'), "
                                        "(2, 'TEL', '电话', '0571'), (3, 'tel', '电话', '0572')"));
  run(5119);
  setRange(0, "2020-02-01 00:00:00", "2020-02-29 23:59:59");
  window->LoadRsToGrid(5119);
  ModalDriver modal;
  const QString path = gSet.DftPathRpt + QStringLiteral("/人事统计/默认报表.tab");
  modal.answer(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请选择相应的报表文件！"), vbOK);
  // First of three prints, each getting one step further: no report file, then a file but no
  // report window, then both.
  window->ProcPrintPreview(0);
  ASSERT_TRUE(QDir().mkpath(gSet.DftPathRpt + QStringLiteral("/人事统计")));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("{}");
  f.close();
  // Without a report window in the build the user is told so.
  mdlReport::SetReportWindowFactory({});
  // This message is reached because the file now exists; the check for it comes first.
  modal.answer(QStringLiteral("本版本没有报表窗口，统计结果不能打印。"), vbOK);
  window->ProcPrintPreview(0);

  auto handed = std::make_shared<StatsHanded>();
  mdlReport::SetReportWindowFactory([handed] { return std::make_unique<StatsStandInPreview>(handed); });
  modal.answerDialog(QStringLiteral("frmPreview"), [](QDialog*) { return 0; });
  window->ProcPrintPreview(0);
  mdlReport::SetReportWindowFactory({});
  EXPECT_EQ(handed->windows, 1);
  EXPECT_EQ(handed->file, path);
  EXPECT_EQ(handed->title, QStringLiteral("期间入职员工"));
  // C3 and C2, who joined on 3 and 20 February 2020.
  EXPECT_EQ(handed->resultRows, 2);
  EXPECT_EQ(handed->beginDate, QStringLiteral("2020-02-01 00:00:00"));
  EXPECT_EQ(handed->billMan, QStringLiteral("Admin"));
  // Parameter names are looked up in lower case, and those from Sys_Info have l_ in front. TEL and
  // tel therefore meet in l_tel, where the first value, 0571, must remain.
  EXPECT_EQ(handed->parms.value(QStringLiteral("begindate")).toString(), QStringLiteral("2020-02-01 00:00:00"));
  EXPECT_EQ(handed->parms.value(QStringLiteral("billman")).toString(), QStringLiteral("Admin"));
  EXPECT_EQ(handed->parms.value(QStringLiteral("l_corpname")).toString(), QStringLiteral("某某公司"));
  EXPECT_EQ(handed->parms.value(QStringLiteral("l_tel")).toString(), QStringLiteral("0571"));
  // Fails if one of the prepared answers was not called for, so both messages and the dialog must
  // really have appeared.
  modal.expectAllUsed();
}

INSTANTIATE_TEST_SUITE_P(Engines, StatsWindowTest, ::testing::Values(Engine::File, Engine::Server), EngineName);
