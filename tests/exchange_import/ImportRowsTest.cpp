// Rows of the import preview written into the staff table and into a detail table, on both
// engines: conversions and value checks, merging by code (also two imports at once), the
// questions, rows the database refuses, an import stopped or killed half-way, and owners
// found by code.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QThread>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include "exchange/mdlImpRows.h"
#include "exchange/mdlImpSource.h"
#include "lists/mdlAutoCalc.h"
#include "platform/files/WorkbookWriter.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/PgFixture.h"
#include "system/SysGlobals.h"

namespace {

using mdlImp::ImpOptions;
using mdlImp::ImpReport;
using mdlImp::RowOutcome;

// A preview as the loaders leave it: titles in rows 0 and 1, matched columns keyed.
void ImpRowsPreview(FlexGrid& g, const QStringList& keys, const QList<QStringList>& rows) {
  g.SetFixedRows(1);
  g.SetFixedCols(1);
  g.SetRows(2);
  g.SetCols(int(keys.size()) + 1);
  for (int c = 0; c < keys.size(); ++c) {
    g.SetColKey(c + 1, keys[c]);
    g.SetTextMatrix(0, c + 1, keys[c]);
    g.SetTextMatrix(1, c + 1, keys[c]);
  }
  QList<QStringList> texts;
  for (int i = 0; i < rows.size(); ++i) texts << (QStringList{QString::number(i + 1)} + rows[i]);
  g.AddRows(texts);
}

class ImportRowsTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_improws"));
    testdb::Exec(*gSys.DB, QStringLiteral("Delete From RS_Employee"));
    testdb::Exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, Age) Values "
                                          "(7, 2, 'YG007', '老员工', 50)"));
  }
  void TearDown() override { ResetSysGlobals(); }

  ImpReport importStaff(const ImpOptions& options = {}, mdlImp::ImpHooks hooks = {}) {
    mdlImp::RecordTarget t;
    t.db = gSys.DB.get();
    t.table = QStringLiteral("RS_Employee");
    t.groupTable = QStringLiteral("RS_EmpGroup");
    t.groupValue = 3;
    return mdlImp::InsertRecords(&grid, t, options, hooks);
  }
  mdlImp::ImpReport importStaffOn(DataLink& db, const ImpOptions& options, const mdlImp::ImpHooks& hooks) {
    mdlImp::RecordTarget t;
    t.db = &db;
    t.table = QStringLiteral("RS_Employee");
    t.groupTable = QStringLiteral("RS_EmpGroup");
    t.groupValue = 3;
    return mdlImp::InsertRecords(&grid, t, options, hooks);
  }
  // Runs body in a forked process on a link of its own to the same data; returns once the
  // body has written a byte to the pipe it is given (or the process ended), -1 on failure.
  // WaitForOther gives the process's exit code, or minus the signal that ended it.
  int InOtherProcess(const std::function<int(DataLink&, int)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    other_ = fork();
    if (other_ < 0) return -1;
    if (other_ == 0) {
      close(fds[0]);
      DataLink own;
      own.DBType = gSys.DB->DBType;
      own.DBSource = gSys.DB->DBSource;
      own.DBName = gSys.DB->DBName;
      own.DBUser = gSys.DB->DBUser;
      own.DBPwd = gSys.DB->DBPwd;
      // No destructors: the parent's link and windows are the parent's.
      _exit(own.Open() ? body(own, fds[1]) : 5);
    }
    close(fds[1]);
    char c = 0;
    const bool signalled = read(fds[0], &c, 1) == 1;
    close(fds[0]);
    return signalled ? 0 : -1;
  }
  static void Signal(int fd) {
    const char c = 'x';
    [[maybe_unused]] const auto n = write(fd, &c, 1);
  }
  int WaitForOther() {
    int status = 0;
    if (waitpid(other_, &status, 0) != other_) return -100;
    other_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -101;
  }
  pid_t other_ = 0;

  QStringList staff(const QString& columns) {
    return testdb::Rows(*gSys.DB, QStringLiteral("Select ") + columns + QStringLiteral(" From RS_Employee Order By ID"));
  }
  bool server() const { return GetParam() == Engine::Server; }

  EngineDataFile file;
  FlexGrid grid;
};

// Whole years from `from` to today, counted by hand: a birthday counts on its day.
int YearsTo(const QDate& from) {
  const QDate today = QDate::currentDate();
  return today.year() - from.year() - (QDate(today.year(), from.month(), from.day()) > today ? 1 : 0);
}

// Every cell is stored as it reads or its row is refused, naming the field: nothing altered
// (a number cut from "12abc", a fraction rounded for a whole-number column, a text cut at a
// NUL or past its column's length), the same on both engines, and no refusal repeats a text
// that was too long. The ages and years of service of the rows written are computed at once;
// other records keep theirs.
TEST_P(ImportRowsTest, EveryCellIsStoredAsItReadsOrItsRowIsRefusedNamingTheField) {
  const QStringList keys{"Code", "Name", "MarkF", "HSTxDays", "Birthday", "RZDate", "ZZState", "Address"};
  const QString nul = QStringLiteral("x") + QChar(0) + QStringLiteral("y");
  struct Case {
    QString field, text;
    QString why;  // empty: stored
  };
  const QList<Case> cases = {
      {"MarkF", "1,234", ""},
      {"MarkF", "7.0", ""},
      {"HSTxDays", "2,000.5", ""},
      {"MarkF", "12abc", "【MarkF】不是数字：12abc"},
      {"HSTxDays", "abc", "【HSTxDays】不是数字：abc"},
      {"MarkF", QStringLiteral("７"), QStringLiteral("【MarkF】不是数字：７")},
      {"HSTxDays", "NaN", "【HSTxDays】不是数字：NaN"},
      {"HSTxDays", "1e309", "【HSTxDays】不是数字：1e309"},
      {"MarkF", QStringLiteral("三十"), QStringLiteral("【MarkF】不是数字：三十")},
      {"MarkF", "7.5", "【MarkF】不是整数：7.5"},
      {"MarkF", "12.5", "【MarkF】不是整数：12.5"},
      {"MarkF", "3000000000", "【MarkF】超出范围：3000000000"},
      {"Birthday", "1990-02-30", "【Birthday】不是日期：1990-02-30"},
      {"Address", nul, "【Address】含有不能保存的空字符(NUL)"},
      {"Name", QStringLiteral("a") + QChar(0), "【Name】含有不能保存的空字符(NUL)"},
      {"Address", QString(300, QChar(0x8DEF)), "【Address】的内容有300个字，超过了最多255个字的限制"},
      {"Address", QString(255, QChar(0x8DEF)), ""},
  };
  QList<QStringList> rows;
  for (int i = 0; i < cases.size(); ++i) {
    QStringList row{QStringLiteral("V%1").arg(i + 1), QStringLiteral("员工%1").arg(i + 1), "", "", "", "", "", ""};
    row[int(keys.indexOf(cases[i].field))] = cases[i].text;
    rows << row;
  }
  // A row of every kind at once, with the dates the figures come from.
  rows << QStringList{"YG101", "O'Neil 张", "", "", "1990-5-17", "2015-06-01", QStringLiteral("在职"), "  北京  "};
  ImpRowsPreview(grid, keys, rows);
  const ImpReport r = importStaff();
  ASSERT_EQ(r.rows.size(), cases.size() + 1);
  int stored = 1;
  for (int i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].text.toStdString());
    const mdlImp::RowResult& row = r.rows[i];
    EXPECT_EQ(row.number, i + 1);
    EXPECT_EQ(row.outcome, cases[i].why.isEmpty() ? RowOutcome::Imported : RowOutcome::Refused);
    EXPECT_EQ(row.reason, cases[i].why);
    stored += cases[i].why.isEmpty() ? 1 : 0;
  }
  EXPECT_EQ(r.imported, stored);
  EXPECT_EQ(r.refused, cases.size() + 1 - stored);
  EXPECT_FALSE(r.Summary().contains(QString(20, QChar(0x8DEF))));
  EXPECT_EQ(staff(QStringLiteral("Code, MarkF, HSTxDays, Length(Address)")),
            (QStringList{"YG007|0|0|", "V1|1234||0", "V2|7||0", "V3||2000.5|0", "V17|||255", "YG101|||2"}));
  // The figures: from the dates for the rows written, the stored ones for the record before.
  const QString today = QString::number(YearsTo(QDate(1990, 5, 17)));
  EXPECT_EQ(staff(QStringLiteral("Code, GroupID, Name, Address, Age, WorkYears")),
            (QStringList{"YG007|2|老员工||50|0", "V1|3|员工1|||0", "V2|3|员工2|||0", "V3|3|员工3|||0",
                         "V17|3|员工17|" + QString(255, QChar(0x8DEF)) + "||0",
                         "YG101|3|O'Neil 张|北京|" + today + "|" + QString::number(YearsTo(QDate(2015, 6, 1)))}));
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select Birthday From RS_Employee Where Code='YG101'"));
  ASSERT_TRUE(rs && !rs->Eof());
  EXPECT_EQ(rs->Value(0).toDateTime(), QDateTime(QDate(1990, 5, 17), QTime(0, 0)));
}

// Merge mode updates the record with the same code in place (case does not matter), new codes
// are added, a code twice in the file goes into one record, and nothing of the option lingers.
TEST_P(ImportRowsTest, MergeModeUpdatesByCode) {
  ImpRowsPreview(grid, {"Code", "Name", "Tel"},
                 {{"yg007", "老员工改名", "111"}, {"YG200", "新人", "222"}, {"YG200", "新人二", "333"}});
  ImpOptions o;
  o.mergeByCode = true;
  const ImpReport r = importStaff(o);
  EXPECT_EQ(r.imported, 1);
  EXPECT_EQ(r.merged, 2);
  // Every row written counts in the headline, merged ones too.
  EXPECT_TRUE(r.Summary().startsWith(QStringLiteral("已成功导入3记录！\r新增1条，合并2条，跳过0条，拒绝0条。")))
      << r.Summary().toStdString();
  EXPECT_EQ(staff(QStringLiteral("ID, GroupID, Code, Name, Tel")),
            (QStringList{"7|2|yg007|老员工改名|111", "8|3|YG200|新人二|333"}));

  // Without the option the same rows are new records.
  const ImpReport again = importStaff();
  EXPECT_EQ(again.imported, 3);
  EXPECT_EQ(again.merged, 0);
}

// The figures are computed batch by batch as the rows are written: every record of every
// batch has them, merged ones too, and a row refused in a batch has none to leave behind.
TEST_P(ImportRowsTest, FiguresFollowEveryBatch) {
  ImpRowsPreview(grid, {"Code", "Name", "Birthday"},
                 {{"B1", "甲", "1980-1-2"}, {"yg007", "老员工", "1975-6-30"}, {"B2", "乙", "1991-3-4"},
                  {"B3", "丙", "not a date"}, {"B4", "丁", "2000-12-31"}, {"B5", "戊", "1966-7-8"}});
  ImpOptions o;
  o.batchRows = 2;
  o.mergeByCode = true;
  const ImpReport r = importStaff(o);
  EXPECT_EQ(r.imported, 4);
  EXPECT_EQ(r.merged, 1);
  EXPECT_EQ(r.refused, 1);
  const auto age = [](int y, int m, int d) { return QString::number(YearsTo(QDate(y, m, d))); };
  EXPECT_EQ(staff(QStringLiteral("Code, Age")),
            (QStringList{"yg007|" + age(1975, 6, 30), "B1|" + age(1980, 1, 2), "B2|" + age(1991, 3, 4),
                         "B4|" + age(2000, 12, 31), "B5|" + age(1966, 7, 8)}));
}

// The questions come before anything is written; No skips the row, which the count and the
// list show.
TEST_P(ImportRowsTest, NameQuestionSkipsTheRowAnsweredNo) {
  ImpRowsPreview(grid, {"Code", "Name"}, {{"YG300", "老员工"}, {"YG301", "新人"}, {"YG302", "新人"}});
  ImpOptions o;
  o.checkName = true;
  QStringList asked;
  mdlImp::ImpHooks h;
  h.ask = [&](const QString& prompt) {
    asked << prompt;
    return false;
  };
  const ImpReport r = importStaff(o, h);
  EXPECT_EQ(asked, (QStringList{"已经存在记录[老员工]是否继续导入！", "已经存在记录[新人]是否继续导入！"}));
  EXPECT_EQ(r.imported, 1);
  EXPECT_EQ(r.skipped, 2);
  EXPECT_EQ(staff(QStringLiteral("ID, Code")), (QStringList{"7|YG007", "8|YG301"}));
  EXPECT_TRUE(r.ListCsv().contains(QStringLiteral("3,已跳过,,名称【新人】已存在，选择了不导入")));
}

// A row the database refuses (a unique index) is counted as refused, never as imported; the
// rows around it go in unchanged, without suffixes.
TEST_P(ImportRowsTest, ARefusedDuplicateIsCountedAsRefused) {
  testdb::Exec(*gSys.DB, QStringLiteral("Create Unique Index UX_Imp_IDCard On RS_Employee (IDCard)"));
  ImpRowsPreview(grid, {"Code", "Name", "IDCard"},
                 {{"A1", "甲", "110"}, {"A2", "乙", "110"}, {"A3", "丙", "120"}, {"A4", "丁", "120"}, {"A5", "戊", "130"}});
  ImpOptions o;
  o.batchRows = 3;
  const ImpReport r = importStaff(o);
  EXPECT_EQ(r.imported, 3);
  EXPECT_EQ(r.refused, 2);
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(staff(QStringLiteral("Code, Name")), (QStringList{"YG007|老员工", "A1|甲", "A3|丙", "A5|戊"}));
  QStringList refused;
  for (const auto& row : r.rows)
    if (row.outcome == RowOutcome::Refused) refused << QString::number(row.number);
  EXPECT_EQ(refused, (QStringList{"2", "4"}));
  EXPECT_FALSE(r.Summary().contains(QStringLiteral("后缀")));
  EXPECT_TRUE(r.Summary().contains(QStringLiteral("新增3条，合并0条，跳过0条，拒绝2条")));
  // The engine's words name the index, never the refused row's values.
  for (const auto& row : r.rows) {
    EXPECT_FALSE(row.reason.contains(QStringLiteral("110")) || row.reason.contains(QStringLiteral("120")))
        << row.reason.toStdString();
  }
}

// An error that is not about one row stops the import, and the import is all or nothing: the
// batches written before it are undone with it, so that running it again adds nothing twice.
TEST_P(ImportRowsTest, AnImportStoppedHalfWaySavesNothingAndSaysSo) {
  if (server()) {
    PgScratchConn conn(gSys.DB->DBName);
    ASSERT_EQ(conn.exec(QStringLiteral("CREATE FUNCTION imp_fail() RETURNS trigger AS $$ BEGIN "
                                       "IF NEW.code = 'C25' THEN RAISE EXCEPTION 'disk failure'; END IF; "
                                       "RETURN NEW; END $$ LANGUAGE plpgsql;"
                                       "CREATE TRIGGER imp_fail BEFORE INSERT ON rs_employee "
                                       "FOR EACH ROW EXECUTE FUNCTION imp_fail();")),
              QString());
  } else {
    // Straight to the file, as a tool would: the trigger is no statement the program writes.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(gSys.DB->DBSource).constData(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER imp_fail BEFORE INSERT ON RS_Employee WHEN NEW.Code = 'C25' "
                           "BEGIN SELECT RAISE(ABORT, 'disk failure'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
  }
  QList<QStringList> rows;
  for (int i = 1; i <= 40; ++i) rows << QStringList{QStringLiteral("C%1").arg(i), QStringLiteral("员工%1").arg(i)};
  ImpRowsPreview(grid, {"Code", "Name"}, rows);
  ImpOptions o;
  o.batchRows = 10;
  const ImpReport r = importStaff(o);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.stopRow, 25);
  EXPECT_EQ(r.imported, 0);
  EXPECT_EQ(r.notRun, 40);
  EXPECT_TRUE(r.newIds.isEmpty());
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select Count(*) From RS_Employee")).toInt(), 1);
  EXPECT_TRUE(r.Summary().startsWith(QStringLiteral("导入在第25行中断：")));
  EXPECT_TRUE(r.Summary().contains(QStringLiteral("disk failure")));
  EXPECT_TRUE(r.Summary().contains(QStringLiteral("导入已全部撤销，没有保存任何记录。")));
  EXPECT_EQ(r.rows.size(), 40);
  for (const auto& row : r.rows) EXPECT_EQ(row.outcome, RowOutcome::NotRun) << row.number;
  // The link is usable afterwards: the same rows without the failing one go in whole.
  rows.removeAt(24);
  ImpRowsPreview(grid, {"Code", "Name"}, rows);
  EXPECT_EQ(importStaff(o).imported, 39);
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select Count(Distinct Code) From RS_Employee")).toInt(), 40);
}

// Groups come from the GroupName column with the option; without that column nothing is
// written and the user is told.
TEST_P(ImportRowsTest, AutoGroupNeedsTheGroupColumn) {
  testdb::Exec(*gSys.DB, QStringLiteral("Delete From RS_EmpGroup"));
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into RS_EmpGroup (ID, ParentID, Code, Name, OrderNo) Values "
                                        "(11, 0, '01', '财务部', 2), (12, 0, '02', '财务部', 1), (13, 0, '03', '销售部', 3)"));
  ImpOptions o;
  o.autoGroup = true;
  QStringList told;
  mdlImp::ImpHooks h;
  h.tell = [&](const QString& text, int) { told << text; };
  ImpRowsPreview(grid, {"Code", "Name"}, {{"G1", "甲"}});
  const ImpReport none = importStaff(o, h);
  EXPECT_TRUE(none.refusedWhole);
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].startsWith(QStringLiteral("还未设置分组列")));

  ImpRowsPreview(grid, {"Code", "GroupName"}, {{"G1", "财务部"}, {"G2", "销售部"}, {"G3", "没有的部门"}});
  const ImpReport r = importStaff(o, h);
  EXPECT_EQ(r.imported, 3);
  EXPECT_EQ(staff(QStringLiteral("Code, GroupID")), (QStringList{"YG007|2", "G1|12", "G2|13", "G3|0"}));
}

// Detail rows find their owner by code; an unknown or empty code refuses the row instead of
// filing it under the open record; without an owner column every row is the open record's.
TEST_P(ImportRowsTest, DetailRowsFindTheirOwnerByCode) {
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (8, 2, 'YG008', '小王')"));
  testdb::Exec(*gSys.DB, QStringLiteral("Delete From RS_DDGL"));
  ImpRowsPreview(grid, {"ObjCode", "NewDepartment", "DDDate"},
                 {{"yg008", "财务部", "2024-03-01"}, {"YG999", "销售部", "2024-03-02"}, {"", "人事部", "2024-03-03"},
                  {"YG007", "行政部", "2024-13-01"}, {"YG007", "后勤部", ""}});
  mdlImp::DetailTarget t;
  t.db = gSys.DB.get();
  t.table = QStringLiteral("RS_DDGL");
  t.ownerTable = QStringLiteral("RS_Employee");
  t.parentID = 7;
  QList<qint32> owners;
  const ImpReport r = mdlImp::InsertDetails(&grid, t, {}, {}, &owners);
  EXPECT_EQ(r.imported, 2);
  EXPECT_EQ(r.refused, 3);
  QStringList reasons;
  for (const auto& row : r.rows)
    if (row.outcome == RowOutcome::Refused) reasons << row.reason;
  EXPECT_EQ(reasons, (QStringList{"所属编码【YG999】找不到对应的记录", "所属编码为空", "【DDDate】不是日期：2024-13-01"}));
  EXPECT_EQ(testdb::Rows(*gSys.DB, QStringLiteral("Select ID, ObjID, NewDepartment From RS_DDGL Order By ID")),
            (QStringList{"1|8|财务部", "2|7|后勤部"}));
  EXPECT_EQ(owners, (QList<qint32>{8, 7}));

  ImpRowsPreview(grid, {"NewDepartment"}, {{"总部"}});
  const ImpReport mine = mdlImp::InsertDetails(&grid, t, {}, {});
  EXPECT_EQ(mine.imported, 1);
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select ObjID From RS_DDGL Where NewDepartment='总部'")).toInt(), 7);
}

// Two imports of one sheet merging by code at once, in two processes with their own links:
// the one that comes second merges into the records the first wrote, as if it had run after
// it, instead of adding every code again.
TEST_P(ImportRowsTest, TwoMergeImportsOfOneSheetAtOnceRunAsOneAfterTheOther) {
  QList<QStringList> rows;
  for (int i = 1; i <= 200; ++i) rows << QStringList{QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("员工%1").arg(i)};
  ImpRowsPreview(grid, {"Code", "Name"}, rows);
  ImpOptions o;
  o.mergeByCode = true;
  o.batchRows = 50;
  // The other process holds its import open a moment once it writes, so that this one starts
  // while the other's rows are not committed yet.
  const int code = InOtherProcess([&](DataLink& own, int signal) {
    mdlImp::ImpHooks h;
    h.step = [&](qint64 handled) {
      if (handled != 1) return;
      Signal(signal);
      QThread::msleep(700);
    };
    return importStaffOn(own, o, h).merged == 0 ? 0 : 3;
  });
  ASSERT_GE(code, 0);
  const ImpReport mine = importStaff(o);
  EXPECT_EQ(WaitForOther(), 0);
  EXPECT_FALSE(mine.stopped);
  EXPECT_EQ(mine.merged, 200);
  EXPECT_EQ(mine.imported, 0);
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select Count(*) From RS_Employee")).toInt(), 201);
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select Count(Distinct Code) From RS_Employee")).toInt(), 201);
}

// An import killed half way (kill -9 of its process, batches already written) leaves the table
// as it was, and the same import run again adds each row once.
TEST_P(ImportRowsTest, AnImportKilledHalfWayLeavesNothingAndRunsAgainOnce) {
  QList<QStringList> rows;
  for (int i = 1; i <= 300; ++i) rows << QStringList{QStringLiteral("K%1").arg(i), QStringLiteral("员工%1").arg(i)};
  ImpRowsPreview(grid, {"Code", "Name"}, rows);
  ImpOptions o;
  o.batchRows = 50;
  const int code = InOtherProcess([&](DataLink& own, int signal) {
    mdlImp::ImpHooks h;
    h.step = [&](qint64 handled) {
      if (handled == 180) {
        Signal(signal);
        raise(SIGKILL);
      }
    };
    importStaffOn(own, o, h);
    return 4;  // never reached
  });
  ASSERT_GE(code, 0);
  EXPECT_EQ(WaitForOther(), -SIGKILL);
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select Count(*) From RS_Employee")).toInt(), 1);
  const ImpReport again = importStaff(o);
  EXPECT_EQ(again.imported, 300);
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select Count(*) From RS_Employee")).toInt(), 301);
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select Count(Distinct Code) From RS_Employee")).toInt(), 301);
}

// The ages and years of service written with the new records are the ones the age statement
// gives, for every kind of date and state: empty, later than today, this month's (no month
// completed), a 29 February, in service or not (where the columns keep their defaults), a
// column the file gives itself; with and without the month columns of newer data files.
TEST_P(ImportRowsTest, FiguresWrittenWithTheRowsAreTheAgeStatementsOwn) {
  const QDate today = QDate::currentDate();
  const QString later = today.addYears(2).toString(QStringLiteral("yyyy-M-d"));
  const QString thisMonth = QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy-M-d"));
  const QString tomorrowYearsAgo = today.addDays(1).addYears(-30).toString(QStringLiteral("yyyy-M-d"));
  const QString inService = QStringLiteral("在职");
  const QList<QStringList> rows = {
      {"F1", "1980-1-2", "2005-3-4", inService, ""},      {"F2", "", "2010-5-6", inService, ""},
      {"F3", "1990-6-7", "", inService, ""},              {"F4", "1985-8-9", "2001-1-1", QStringLiteral("离职"), "4"},
      {"F5", thisMonth, later, inService, ""},            {"F6", "2000-2-29", "2004-2-29", inService, "9"},
      {"F7", later, "", "", ""},                          {"F8", tomorrowYearsAgo, tomorrowYearsAgo, inService, ""},
      {"F9", today.toString(QStringLiteral("yyyy-M-d")), "1999-12-31", inService, ""},
  };
  const QString figures = QStringLiteral("Code, Age, WorkYears, AgeMonths, AgeYearMonth, WorkMonths, WorkYearMonth");
  const int version = gSys.DBVer;
  for (const int dbVer : {18, 19}) {
    for (const bool givesWorkYears : {false, true}) {
      SCOPED_TRACE(testing::Message() << "version " << dbVer << (givesWorkYears ? ", WorkYears given" : ""));
      testdb::Exec(*gSys.DB, QStringLiteral("Delete From RS_Employee Where ID>7"));
      gSys.DBVer = dbVer;
      QStringList keys{"Code", "Birthday", "RZDate", "ZZState", "WorkYears"};
      QList<QStringList> texts = rows;
      if (!givesWorkYears) {
        keys.removeLast();
        for (QStringList& r : texts) r.removeLast();
      }
      grid.SetRows(0);
      ImpRowsPreview(grid, keys, texts);
      ImpOptions o;
      o.batchRows = 4;
      const ImpReport r = importStaff(o);
      gSys.DBVer = version;
      ASSERT_EQ(r.imported, rows.size());
      const auto figuresOf = [&](const char* where) {
        return testdb::Rows(*gSys.DB, QStringLiteral("Select %1 From RS_Employee Where %2 Order By ID").arg(figures, where));
      };
      const QStringList written = figuresOf("ID>7 And ID<1000");
      // The figures are there before any statement runs.
      const QString first = QStringLiteral("F1|%1|%2|").arg(YearsTo(QDate(1980, 1, 2))).arg(YearsTo(QDate(2005, 3, 4)));
      EXPECT_EQ(written.filter(first).size(), 1) << written.join(QLatin1Char(' ')).toStdString();
      // As the statement leaves records written with only their cells.
      testdb::Exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, Code, Birthday, RZDate, ZZState) "
                                            "Select ID+1000, Code, Birthday, RZDate, ZZState From RS_Employee Where ID>7"));
      for (int i = 0; givesWorkYears && i < rows.size(); ++i)
        testdb::Exec(*gSys.DB, QStringLiteral("Update RS_Employee Set WorkYears=%1 Where ID>1000 And Code='%2'")
                                   .arg(rows[i][4].isEmpty() ? QStringLiteral("Null") : rows[i][4], rows[i][0]));
      QString why;
      gSys.DBVer = dbVer;
      ASSERT_TRUE(mdlSystem::RSAutoCalcAgeOf(*gSys.DB, QStringLiteral("ID>1000"), &why)) << why.toStdString();
      gSys.DBVer = version;
      EXPECT_EQ(figuresOf("ID>1000").join(QLatin1Char(' ')).toStdString(), written.join(QLatin1Char(' ')).toStdString());
    }
  }
}

// Each kind of cell of a workbook reads back the same from the preview, as its cells show it,
// and from the records the import writes: an empty cell, a long text, a text in every row,
// Chinese, numbers as the sheet shows them, dates.
TEST_P(ImportRowsTest, EveryKindOfCellReadsBackFromThePreviewAndFromTheRecords) {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("员工.xlsx"));
  const QString longText = QString(1000, QChar(0x957F)) + QStringLiteral("end");
  const QString shared = QStringLiteral("北京市海淀区幸福路");
  {
    auto w = qxfiles::NewSheetWriter(qxfiles::SheetFileKind::Xlsx, QStringLiteral("员工"));
    ASSERT_TRUE(w->Open(path));
    w->WriteRow({QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("备注"), QStringLiteral("住址"),
                 QStringLiteral("天数"), QStringLiteral("标记"), QStringLiteral("出生日期")});
    w->WriteRow({QStringLiteral("YG1"), QStringLiteral("张三"), longText, shared, 3.5, 12.0, QDate(1990, 5, 17)});
    w->WriteRow({QStringLiteral("YG2"), QVariant(), QVariant(), QStringLiteral("  上海  "), 1234567.25, 0.0, QVariant()});
    w->WriteRow({QStringLiteral("YG3"), QStringLiteral("O'Brien 李"), longText, shared, 0.001, -7.0, QDate(2000, 2, 29)});
    ASSERT_TRUE(w->Commit()) << w->LastError().toStdString();
  }
  QString error;
  ASSERT_TRUE(mdlImp::FillPreview(&grid, path, mdlImp::kSourceExcel, 0, &error)) << error.toStdString();
  const QList<QStringList> shown = {
      {"1", "YG1", "张三", longText, shared, "3.5", "12", "1990-05-17"},
      {"2", "YG2", "", "", "上海", "1234567.25", "0", ""},
      {"3", "YG3", "O'Brien 李", longText, shared, "0.001", "-7", "2000-02-29"},
  };
  ASSERT_EQ(grid.Rows(), 5);
  for (int r = 0; r < shown.size(); ++r) {
    for (int c = 0; c < shown[r].size(); ++c) {
      SCOPED_TRACE(testing::Message() << "row " << r + 2 << ", column " << c);
      EXPECT_EQ(grid.TextMatrix(r + 2, c), shown[r][c]);
      EXPECT_EQ(grid.Cell(flexcpTextDisplay, r + 2, c).toString(), shown[r][c]);
    }
  }
  const QStringList keys{"Code", "Name", "Remark", "Address", "HSTxDays", "MarkF", "Birthday"};
  for (int c = 0; c < keys.size(); ++c) grid.SetColKey(c + 1, keys[c]);
  const ImpReport r = importStaff();
  ASSERT_EQ(r.imported, 3) << r.Summary().toStdString();
  EXPECT_EQ(staff(QStringLiteral("Code, Name, Remark, Address, HSTxDays, MarkF")),
            (QStringList{"YG007|老员工|||0|0", "YG1|张三|" + longText + "|" + shared + "|3.5|12",
                         "YG2|||上海|1234567.25|0", "YG3|O'Brien 李|" + longText + "|" + shared + "|0.001|-7"}));
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select Birthday From RS_Employee Where ID>7 Order By ID"));
  ASSERT_TRUE(rs);
  QStringList dates;
  for (; !rs->Eof(); rs->MoveNext())
    dates << (rs->Value(0).isNull() ? QStringLiteral("-") : rs->Value(0).toDateTime().toString(Qt::ISODate));
  EXPECT_EQ(dates, (QStringList{"1990-05-17T00:00:00", "-", "2000-02-29T00:00:00"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, ImportRowsTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

// The conversions on their own, as a table (ADO types: 3 whole number, 2 small whole number,
// 5 double, 7 date, 11 truth value, 202 text).
TEST(ImportConvertTest, Cells) {
  struct Case {
    const char* text;
    int adoType;
    bool ok;
    QVariant value;
  };
  const Case cases[] = {
      {"1,234", 5, true, 1234.0},
      {"-1,234,567.25", 5, true, -1234567.25},
      {" 12 ", 3, true, qint64(12)},
      {"1e3", 3, true, qint64(1000)},
      {"12kg", 5, false, QVariant()},
      {"12,34", 5, false, QVariant()},
      {"2.5", 3, false, QVariant()},
      {"40000", 2, false, QVariant()},
      {"-32768", 2, true, qint64(-32768)},
      {"", 5, true, QVariant()},
      {"2024-2-29", 7, true, QStringLiteral("2024-02-29 00:00:00")},
      {"2024/03/01 13:45", 7, true, QStringLiteral("2024-03-01 13:45:00")},
      {"2023-02-29", 7, false, QVariant()},
      {"45000", 7, false, QVariant()},
      {"", 7, true, QVariant()},
      {"True", 11, true, true},
      {"", 11, true, false},
      {" as is ", 202, true, QStringLiteral(" as is ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QVariant v;
    QString why;
    EXPECT_EQ(mdlImp::ConvertCell(QString::fromUtf8(c.text), c.adoType, false, &v, &why), c.ok);
    if (c.ok) EXPECT_EQ(v, c.value);
    else EXPECT_FALSE(why.isEmpty());
  }
}

}  // namespace
