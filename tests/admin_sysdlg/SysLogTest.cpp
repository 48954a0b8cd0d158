// The operation-log viewer: its query text, the rows of a date range newest first on a real
// data file, the row limit and its option, the administrator tests and the export.
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFile>

#include "SysDlgFixture.h"
#include "common/Vb.h"
#include "grid/dlgGridSet.h"
#include "platform/ui/FlexGrid.h"
#include "support/OwnerWindow.h"
#include "support/PgFixture.h"
#include "system/MainLink.h"
#include "admin/dlgSysLog.h"

namespace {

// Shared tail of the two refusal texts. It must be defined before them, because globals of one
// source file are initialised from top to bottom and both texts append it. The two leading
// characters are bare carriage returns with no line feed.
const QString kMoreRights =
    QStringLiteral("\r\r您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
const QString kNoDelete = QStringLiteral(
    "用户张三没有对该操作的权限，需要具备管理员权限才能删除日志，请联系管理员为您开通权限！") + kMoreRights;
// Not the same sentence as kNoDelete with another verb: here a comma also stands before 才能, so the
// two texts cannot be built from one template.
const QString kNoExport = QStringLiteral(
    "用户张三没有对该操作的权限，需要具备管理员权限，才能导出日志，请联系管理员为您开通权限！") + kMoreRights;

// The whole statement is compared, double blanks included. Type 0 puts the dates between # signs,
// type 1 between single quotes. In both, the start is excluded (>) and the end included (<=).
TEST(SysLogQuery, DatesAreIsoTextInBothDialects) {
  const QDateTime start(QDate(2026, 11, 12), QTime(0, 0, 0));
  const QDateTime end(QDate(2026, 12, 12), QTime(23, 59, 59));
  const QDateTime midnight(QDate(2026, 12, 1), QTime(0, 0, 0));
  const struct {
    int dbType;
    int n;
    QDateTime start, end;
    const char* sql;
  } cases[] = {
      {0, 500, start, end,
       "Select Top 500 * From Sys_Log Where  OccurTime> #2026-11-12 00:00:00# And "
       "OccurTime<=#2026-12-12 23:59:59#  Order By OccurTime Desc"},
      {1, 500, start, end,
       "Select Top 500 * From Sys_Log Where  OccurTime> '2026-11-12 00:00:00' And "
       "OccurTime<='2026-12-12 23:59:59'  Order By OccurTime Desc"},
      // A midnight value keeps its time, so it compares with the stored text as a date-time.
      {0, 7, midnight, midnight,
       "Select Top 7 * From Sys_Log Where  OccurTime> #2026-12-01 00:00:00# And "
       "OccurTime<=#2026-12-01 00:00:00#  Order By OccurTime Desc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dlgSysLog::BuildLogQuery(c.dbType, c.n, c.start, c.end), QString::fromUtf8(c.sql));
}

// The text is rounded before the range check: "49.6" becomes 50, while "0.4" becomes 0 and is
// refused. Text that goes on after the number, such as "5 or 1=1", is refused as a whole and not
// read as 5. "1e12" is a number but does not fit into a qint32, whose largest value is the last
// case.
TEST(SysLogQuery, RowLimitIsAWholeNumberFromOne) {
  const struct {
    const char* text;
    bool ok;
    int n;
  } cases[] = {{"50", true, 50},   {" 50 ", true, 50}, {"49.6", true, 50}, {"1", true, 1},
               {"0", false, 0},    {"0.4", false, 0},  {"-5", false, 0},   {"abc", false, 0},
               {"", false, 0},     {"5 or 1=1", false, 0}, {"1e12", false, 0},
               {"2147483647", true, 2147483647}};
  for (const auto& c : cases) {
    qint32 n = 0;
    EXPECT_EQ(dlgSysLog::ParseRowLimit(QString::fromUtf8(c.text), &n), c.ok) << c.text;
    // The number is compared only for accepted texts. The 0 in the refused cases is a filler, so
    // what n holds after a refusal is not fixed here.
    if (c.ok) {
      EXPECT_EQ(n, c.n) << c.text;
    }
  }
}

// Fixture with six log rows placed around the viewer's default range, which runs from midnight
// thirty days ago to 23:59:59 today. Three of them, "last", "mid" and "first", lie inside it. The
// tests identify rows by their Action text and count on exactly six rows at the start.
class SysLogTest : public SysDlgTest {
 protected:
  SysLogTest() {
    // The table is emptied first so that the row counts in the tests are exact.
    exec(QStringLiteral("Delete From Sys_Log"));
    // The dates are relative to the day of the run because the viewer's default range is too;
    // fixed dates would drift out of it.
    const QDate today = QDate::currentDate();
    addLog("old", QDateTime(today.addDays(-40), QTime(9, 0, 0)));
    addLog("atStart", QDateTime(today.addDays(-30), QTime(0, 0, 0)));  // the range is open here
    addLog("first", QDateTime(today.addDays(-30), QTime(0, 0, 1)));
    addLog("mid", QDateTime(today.addDays(-5), QTime(12, 0, 0)));
    addLog("last", QDateTime(today, QTime(23, 59, 59)));  // and closed here
    // One second after the end of the default range, so it must not be listed.
    addLog("tomorrow", QDateTime(today.addDays(1), QTime(0, 0, 0)));
  }
  // The time is written with vb::FormatDateTimeYMDHMS so that it has the form the viewer's query
  // compares with. The Operation text holds a comma and double quotes on purpose: the export test
  // needs a field that must be quoted. The action goes into the SQL unescaped, so it must not
  // contain a single quote.
  void addLog(const char* action, const QDateTime& at) {
    exec(QStringLiteral("Insert Into Sys_Log (Action, LoginUserName, Operation, OccurTime) "
                        "Values ('%1', 'admin', 'op, \"x\"', '%2')")
             .arg(QString::fromLatin1(action), vb::FormatDateTimeYMDHMS(at)));
  }
  // The caller owns the window, and releasing the pointer destroys it. The list is already loaded
  // when this returns, so tests can read the grid at once.
  std::unique_ptr<dlgSysLog> open() {
    auto dlg = std::make_unique<dlgSysLog>();
    dlg->Init(110);
    dlg->show();
    return dlg;
  }
  // Reads the Action column in display order, so comparing the result checks both which rows are
  // listed and how they are sorted. Counting starts after the fixed heading rows; a grid with
  // headings only gives an empty list.
  static QStringList actions(dlgSysLog& dlg) {
    FlexGrid* g = dlg.Grid();
    QStringList out;
    const int col = g->ColIndex(QStringLiteral("Action"));
    for (int r = g->FixedRows(); r < g->Rows(); ++r) out << g->TextMatrix(r, col);
    return out;
  }
  // Gives -1 when the action is not listed. The tests hand the result straight to selectRow, so
  // they ask only for rows that are on display.
  static int rowOf(dlgSysLog& dlg, const QString& action) {
    FlexGrid* g = dlg.Grid();
    const int col = g->ColIndex(QStringLiteral("Action"));
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (g->TextMatrix(r, col) == action) return r;
    return -1;
  }
  // Sets the current row as well as the selection mark, so a test does not depend on which of the
  // two a command looks at.
  static void selectRow(dlgSysLog& dlg, int row) {
    dlg.Grid()->SetRow(row);
    dlg.Grid()->SetIsSelected(row, true);
  }
};

TEST_F(SysLogTest, OpensOnTheLastThirtyDaysNewestFirst) {
  auto dlg = open();
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("系统日志"));
  EXPECT_EQ(dlg->RowCountBox()->currentText(), QStringLiteral("500"));
  EXPECT_EQ(dlg->StartPicker()->dateTime(), QDateTime(QDate::currentDate().addDays(-30), QTime(0, 0)));
  EXPECT_EQ(dlg->EndPicker()->dateTime(), QDateTime(QDate::currentDate(), QTime(23, 59, 59)));
  // "atStart" falls out because the start itself is excluded, "old" and "tomorrow" because they
  // lie outside the range.
  EXPECT_EQ(actions(*dlg), (QStringList{"last", "mid", "first"}));
  EXPECT_GE(dlg->Grid()->ColIndex(QStringLiteral("OccurTime")), 1);
  EXPECT_TRUE(dlg->Grid()->ColHidden(dlg->Grid()->ColIndex(QStringLiteral("ID"))));
  // The controls are looked up by object name, so renaming one of these objects breaks this check
  // even if the accessors still work.
  for (const char* name : {"dtpStart", "dtpEnd", "cmbRsCount", "grdPage", "tbrTop"})
    EXPECT_NE(dlg->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
  EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();

  // A narrower range after a change of the pickers.
  dlg->StartPicker()->setDate(QDate::currentDate().addDays(-6));
  // setDate leaves the time of day alone, so the start is now midnight six days ago. "mid", five
  // days old, stays and "first" drops out.
  dlg->tbrTop_ButtonClick(QStringLiteral("Refresh"));
  EXPECT_EQ(actions(*dlg), (QStringList{"last", "mid"}));
}

TEST_F(SysLogTest, RowLimitIsCheckedAndRememberedAcrossOpenings) {
  auto dlg = open();
  dlg->RowCountBox()->setEditText(QStringLiteral("2"));
  // The key is in lower case here and capitalised elsewhere: the toolbar handler must accept both.
  dlg->tbrTop_ButtonClick(QStringLiteral("refresh"));
  EXPECT_EQ(actions(*dlg), (QStringList{"last", "mid"}));

  // Not a number: the user is told and the list stays as it was.
  for (const char* bad : {"abc", "0", "2; Delete From Sys_Log"}) {
    // The reply is queued before the click because the message box is modal and has to be answered
    // while the call is still running.
    modal.answer(QStringLiteral("显示条数必须是大于0的整数！"), vbOK);
    dlg->RowCountBox()->setEditText(QString::fromUtf8(bad));
    dlg->tbrTop_ButtonClick(QStringLiteral("Refresh"));
    EXPECT_EQ(actions(*dlg), (QStringList{"last", "mid"})) << bad;
  }
  // The last bad text contains a Delete statement. All six rows must still be there, which shows
  // that the text never reached the database.
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From Sys_Log")), QStringList{"6"});

  // The new limit is typed but no refresh follows, so remembering it cannot depend on the Refresh
  // button.
  dlg->RowCountBox()->setEditText(QStringLiteral("1"));
  dlg->close();
  auto again = open();
  EXPECT_EQ(again->RowCountBox()->currentText(), QStringLiteral("1"));
  EXPECT_EQ(actions(*again), QStringList{"last"});
}

TEST_F(SysLogTest, AListThatCannotBeReadIsReported) {
  auto dlg = open();
  ASSERT_EQ(actions(*dlg), (QStringList{"last", "mid", "first"}));
  // Renaming the table makes the next query fail while the connection stays open. The list was
  // filled before, so the test can also see that the old rows are removed.
  exec(QStringLiteral("Alter Table Sys_Log Rename To Sys_LogGone"));
  modal.answer(QStringLiteral("系统日志读取失败！"), vbOK, ModalDriver::Contains);
  EXPECT_FALSE(dlg->LoadList());
  ASSERT_EQ(modal.shown().size(), 1u);
  // The message must carry the cause too, recognised here by the name of the table that could not
  // be read.
  EXPECT_TRUE(modal.shown()[0].text.contains(QStringLiteral("Sys_Log"))) << modal.shown()[0].text.toStdString();
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  EXPECT_TRUE(actions(*dlg).isEmpty());  // no rows left that pass for the result
  exec(QStringLiteral("Alter Table Sys_LogGone Rename To Sys_Log"));
}

TEST_F(SysLogTest, ToolbarAndMenuDeleteAskTheirOwnRights) {
  // View on 1073 and 1249, but no delete on 1073.
  setRight(1073, QStringLiteral("AAAX"));
  // The toolbar's delete is decided by 1073 and the menu's by 1249. With these two settings the
  // same selected row is refused by one and deleted by the other.
  setRight(1249, QStringLiteral("A"));
  auto dlg = open();
  selectRow(*dlg, rowOf(*dlg, "mid"));
  modal.answer(kNoDelete, vbOK);
  dlg->tbrTop_ButtonClick(QStringLiteral("Delete"));
  EXPECT_EQ(modal.shown().back().icon, vbExclamation);
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From Sys_Log")), QStringList{"6"});

  // Matched by its beginning only, since the question goes on after the colon.
  modal.answer(QStringLiteral("是否删除下列行？删除后数据将不可恢复："), vbYes, ModalDriver::Contains);
  dlg->CmdBars_Execute(1);
  EXPECT_EQ(actions(*dlg), (QStringList{"last", "first"}));
  EXPECT_EQ(rows(QStringLiteral("Select Action From Sys_Log Where Action='mid'")), QStringList{});
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From Sys_Log")), QStringList{"5"});
  // The grid engine's renumbering after a delete finds no OrderNo in Sys_Log; nothing else fails.
  for (const ErrorRecord& e : errors)
    if (e.procedure != QLatin1String("RefreshOrderNo")) ADD_FAILURE() << e.description.toStdString();

  // Without view on 1249 the menu refuses too.
  setRight(1249, QStringLiteral("X"));
  // The right was changed while the window was open. The refusal that follows shows that it is
  // looked up at each command and not once at opening.
  selectRow(*dlg, rowOf(*dlg, "first"));
  modal.answer(kNoDelete, vbOK);
  dlg->CmdBars_Execute(1);
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From Sys_Log")), QStringList{"5"});
}

TEST_F(SysLogTest, ExportWritesTheListAsCsvAndTheToolbarAsksForAdministrators) {
  setRight(1073, QStringLiteral("AAAX"));
  auto dlg = open();
  modal.answer(kNoExport, vbOK);
  dlg->tbrTop_ButtonClick(QStringLiteral("Export"));

  // The context menu exports for every user.
  const QString file = install.file(QStringLiteral("log.csv"));
  // Replies are queued in the order the dialogs appear: first the file choice, then the message
  // that names the file.
  modal.answerFile(QString(), file);
  modal.answer(QStringLiteral("已导出到：") + file, vbOK);
  dlg->CmdBars_Execute(2);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // The file must start with the three-byte UTF-8 mark, which mid(3) then cuts off so that it does
  // not become part of the first heading.
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 5);  // header, three rows, the empty rest after the last CRLF
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("发生时间,操作员,动作,操作内容,"))) << lines[0].toStdString();
  // Only the field with a comma and quotes is enclosed, and its inner quotes are doubled: op, "x"
  // is written as "op, ""x""".
  EXPECT_TRUE(lines[1].startsWith(vb::FormatDateTimeYMDHMS(QDateTime(QDate::currentDate(), QTime(23, 59, 59))) +
                                  QStringLiteral(",admin,last,\"op, \"\"x\"\"\",")))
      << lines[1].toStdString();
  EXPECT_TRUE(lines[4].isEmpty());

  // A cancelled save dialog writes nothing and says nothing.
  QFile::remove(file);
  // An empty path stands for the cancelled dialog. No message reply is queued after it, because
  // none may appear. The file of the first export was removed, so its existence would prove a new
  // write.
  modal.answerFile(QString(), QString());
  dlg->CmdBars_Execute(2);
  EXPECT_FALSE(QFile::exists(file));
}

// The column settings of the context menu belong to the main window but edit the viewer's
// grid: they must not stay open on a grid that is gone.
TEST_F(SysLogTest, ColumnSettingsGoWithTheViewer) {
  // Declared before the viewer so that it is destroyed after it.
  TestOwnerWindow owner;
  SetMainWindow(&owner);
  auto openSettings = [&](dlgSysLog& dlg) {
    dlg.CmdBars_Execute(3);
    const QList<dlgGridSet*> sets = owner.widget.findChildren<dlgGridSet*>();
    EXPECT_EQ(sets.size(), 1);
    // EXPECT_EQ does not end the function, so the list is tested for being empty before front() is
    // used.
    EXPECT_TRUE(!sets.isEmpty() && sets.front()->isVisible());
  };
  // An object released with deleteLater() stays among its parent's children until its
  // deferred-delete event is handled. No event loop runs in this test, so the events are delivered
  // here, for all receivers, before counting.
  auto settingsLeft = [&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return owner.widget.findChildren<dlgGridSet*>().size();
  };

  // Closed by the user.
  auto dlg = open();
  openSettings(*dlg);
  dlg->close();
  EXPECT_EQ(settingsLeft(), 0);

  // Destroyed without being closed.
  dlg = open();
  openSettings(*dlg);
  // Destroys the viewer without a close event, so its destruction alone has to take the settings
  // window along.
  dlg.reset();
  EXPECT_EQ(settingsLeft(), 0);
  // The main window pointer must be cleared before owner, a local object, goes out of scope.
  SetMainWindow(nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();
}

}  // namespace

namespace {

// On the server edition the same list comes from PostgreSQL (the dates quoted): runs only when
// a test server is given (scripts/pgtest.sh starts one).
class SysLogServerTest : public SysDlgTest {
 protected:
  // The work is done in SetUp and not in a constructor because the ASSERT macros return from the
  // function, which a constructor does not allow. The server check comes first, before anything is
  // created on a server.
  void SetUp() override {
    QX_REQUIRE_PG_SERVER();
    scratch_ = std::make_unique<PgScratchDb>(QStringLiteral("qxt_syslog"));
    ASSERT_EQ(scratch_->error(), QString());
    gSys.DB = std::make_shared<DataLink>();
    PgServer::FromEnvironment().pointAt(*gSys.DB, scratch_->name());
    ASSERT_TRUE(gSys.DB->Open()) << gSys.DB->LastError().toStdString();
    // Makes the viewer write its dates in single quotes, as in the type 1 case of the query test.
    gSys.DBType = 1;
  }
  // Also runs when SetUp stopped early, hence the test of the pointer. The link is closed before
  // the scratch database is released because PostgreSQL does not drop a database that still has
  // connections.
  void TearDown() override {
    if (gSys.DB) gSys.DB->Close();
    gSys.DB.reset();
    scratch_.reset();
  }

  std::unique_ptr<PgScratchDb> scratch_;
};

TEST_F(SysLogServerTest, ListsTheRangeNewestFirstWithTheLimit) {
  exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));  // the server's text columns
  exec(QStringLiteral("Create Table Sys_Log (ID int primary key, Action varchar(50), OccurTime datetime)"));
  const QDate today = QDate::currentDate();
  // The same moments as in SysLogTest, except for the row of tomorrow.
  const struct {
    int id;
    const char* action;
    QDateTime at;
  } logs[] = {{1, "old", QDateTime(today.addDays(-40), QTime(9, 0))},
              {2, "atStart", QDateTime(today.addDays(-30), QTime(0, 0))},
              {3, "first", QDateTime(today.addDays(-30), QTime(0, 0, 1))},
              {4, "mid", QDateTime(today.addDays(-5), QTime(12, 0))},
              {5, "last", QDateTime(today, QTime(23, 59, 59))}};
  // The first arg call fills %1 with the number; the call with two strings then fills the lowest
  // markers left, %2 and %3.
  for (const auto& l : logs)
    exec(QStringLiteral("Insert Into Sys_Log (ID, Action, OccurTime) Values (%1, '%2', '%3')")
             .arg(l.id)
             .arg(QString::fromLatin1(l.action), vb::FormatDateTimeYMDHMS(l.at)));
  dlgSysLog dlg;
  dlg.Init(110);
  dlg.show();
  FlexGrid* g = dlg.Grid();
  // This fixture does not derive from SysLogTest, so it needs its own reader of the Action column.
  auto actions = [&] {
    QStringList out;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) out << g->TextMatrix(r, g->ColIndex(QStringLiteral("Action")));
    return out;
  };
  EXPECT_EQ(actions(), (QStringList{"last", "mid", "first"}));
  dlg.RowCountBox()->setEditText(QStringLiteral("2"));
  // BuildLogQuery writes "Select Top" for type 1 as well, which PostgreSQL does not know. The
  // shortened list therefore also shows that the limit is brought into the server's syntax on the
  // way.
  dlg.tbrTop_ButtonClick(QStringLiteral("Refresh"));
  EXPECT_EQ(actions(), (QStringList{"last", "mid"}));
  dlg.close();
}

}  // namespace
