// Reminder marks on 1,000,000 generated staff records: MarkTipEntries over the personnel
// reminder entries (birthdays, contract ends, probation ends; each asked for one due row with
// its date condition) side by side with the same statements read by a bare sqlite3 loop with
// the same registered functions. Goal: at most 1.5 x the bare loop's time.
//
// The data file is the one the paged-list benchmark generates (bench-data/, QX_BENCH_ROWS rows,
// default 1,000,000), made here when missing; it is only read.
#include <sqlite3.h>

#include <QApplication>
#include <cstdio>

#include "StaffBench.h"
#include "platform/db/AccessSql.h"
#include "platform/db/DataLink.h"
#include "reports/mdlAnlySql.h"
#include "reports/mdlRemind.h"
#include "system/SysGlobals.h"

namespace {

const int kRepeats = benchdata::Sized(5, 3);
constexpr double kGoal = 1.5;

struct Entry {
  const char* dateCode;
  int tipDays;
  const char* sql;
};
// As shipped (entries 7201 to 7203).
const Entry kEntries[] = {
    {"Birthday", 30, "Select Code, Name, DepartMent, HeadShip, Birthday, ZZState From RS_Employee Order By Month(Birthday), Day(Birthday), Code"},
    {"HTEndDate", 30, "Select Code, Name, DepartMent, HeadShip, HTEndDate, ZZState From RS_Employee Order By HTEndDate, Code"},
    {"SYEndDate", 15, "Select Code, Name, DepartMent, HeadShip, SYEndDate, ZZState From RS_Employee Order By SYEndDate, Code"},
};

// The statement the marking runs for an entry today.
QByteArray BareStatement(const Entry& e) {
  const QDate today = QDate::currentDate();
  mdlAnlySql::DateInput in;
  in.sqlConType = 2;
  in.dateCode = QLatin1String(e.dateCode);
  in.isTip = 1;
  in.tipDays = e.tipDays;
  in.start = today.startOfDay();
  in.end = QDateTime(today, QTime(23, 59, 59));
  const mdlAnlySql::Built d = mdlAnlySql::DateCondition(in);
  const mdlAnlySql::Built b = mdlAnlySql::CompleteStatement(QLatin1String(e.sql), d.sql, 0);
  const mdlAnlySql::Parts p = mdlAnlySql::SplitStatement(b.sql);
  return AccessSql::ToSqlite(mdlAnlySql::WithTop(p.base + QLatin1Char(' ') + p.where + p.groupBy, 1))
      .join(QStringLiteral(";"))
      .toUtf8();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  long rows = 0;
  const QString file = staffbench::PreparedStaffFile(&rows);
  gDbSys = staffbench::OpenShippedConfig();
  if (file.isEmpty() || !gDbSys) return 1;
  gSys.DB = std::make_shared<DataLink>();
  gSys.DB->DBSource = file;
  if (!gSys.DB->Open()) {
    std::fprintf(stderr, "%s\n", qPrintable(gSys.DB->LastError()));
    return 1;
  }
  gSoftID = 17;
  QStringList failed;
  const double window = staffbench::MedianMs(kRepeats, [&] { mdlRpt::MarkTipEntries(0, QStringLiteral("7200"), &failed); });
  sqlite3* bare = nullptr;
  sqlite3_open_v2(QFile::encodeName(file).constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
  AccessSql::RegisterFunctions(bare);
  QList<QByteArray> statements;
  for (const Entry& e : kEntries) statements << BareStatement(e);
  long sink = 0;
  const double bareMs = staffbench::MedianMs(kRepeats, [&] {
    for (const QByteArray& s : statements) staffbench::SqliteReadAll(bare, s, &sink);
  });
  sqlite3_close(bare);
  std::printf("\nSQLite data file, %ld staff records:\n", rows);
  benchdata::PrintComparison(QStringLiteral("personnel reminders"), "marks", window, "bare", bareMs, kGoal);
  std::printf("    [%lld marks]\n", static_cast<long long>(mdlRpt::TipMarkDict().size()));
  if (!failed.isEmpty()) benchdata::FailResult("marks", QStringLiteral("entries failed: ") + failed.join(QStringLiteral(", ")));
  return benchdata::ExitCode();
}
