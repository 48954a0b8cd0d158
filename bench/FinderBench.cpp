// The bill finder's list over 1,000,000 deliveries (kind 41) of 1,000 customers spread over three
// years: one day, 30 days and one customer's year, in the receivables list (ordered by customer
// and date, with totals). Each case times the finder's query, grid fill and totals
// (LoadRsOrderToGrid) against the same statement read bare (opened, every value touched). How
// it is measured: the two run in alternating pairs, the pair's order turning (so that neither
// profits from what the engine kept of the other) and the first pair warming both alike; the
// figure is the median of the pairs' ratios (finder over bare, moments apart: the machine's load
// of the moment falls on both alike), not the ratio of two medians taken apart
// (benchdata::MeasurePairs), pairs being added until that median settles.
// Goal: at most 2 x. SQLite always, the data file kept in the build folder between runs;
// PostgreSQL when QX_PG_HOST/QX_PG_PORT/QX_PG_USER name a server (scripts/pgtest.sh start), its
// database made anew and dropped at the end. QX_BENCH_ROWS changes the number of bills.
// The quick setting spreads its bills over 2025 alone, as many a day as the full setting: the
// same days and customer list the same bills from a third of the table.
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "StaffBench.h"
#include "finder/dlgFindOrder.h"
#include "bills/mdlJxcTables.h"
#include "common/AppInfo.h"
#include "fields/ControlItem.h"
#include "grid/GridDispCache.h"
#include "platform/ui/FlexGrid.h"

namespace {

const QDate kFirstDay = benchdata::Quick() ? QDate(2025, 1, 1) : QDate(2024, 1, 1);
const int kDays = benchdata::Sized(1096, 365);
// The pairs of each case (a few milliseconds to some 600 ms a side): as many as the median of
// their ratios takes to settle.
const benchdata::PairPlan kPairs = benchdata::SettlingPairs(benchdata::Sized(11, 9), 61, benchdata::Sized(15000, 8000));
const int kPartners = 1000;

// The bills, spread evenly over the days; bill i belongs to customer i mod 1000.
QString FinderBenchSqliteFill(long rows) {
  return QStringLiteral(
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
             "INSERT INTO JXC_IOCK (ID, Code, OrderType, BillDate, CustomerCode, Customer, OrderCaption, TotalPrice, "
             "YSFMoney, YTMoney, YUSFK, FlagE, CheckFlag, BillMan, EmpMan, Remark) "
             "SELECT i, 'XS' || i, 41, strftime('%Y-%m-%d %H:%M:%S', '@first', '+' || (i * %2 / %1) || ' seconds'), "
             "printf('C%04d', i % %3), printf('客户%04d', i % %3), '销售出库单', (i % 997) + 1, (i % 3) * 10, 0, 0, 0, "
             "i % 2, 'Admin', '业务员', '' FROM n")
      .arg(rows)
      .arg(qint64(kDays) * 86400)
      .arg(kPartners)
      .replace(QStringLiteral("@first"), kFirstDay.toString(Qt::ISODate));
}

QString FinderBenchPgFill(long rows) {
  return QStringLiteral(
             "INSERT INTO JXC_IOCK (ID, Code, OrderType, BillDate, CustomerCode, Customer, OrderCaption, TotalPrice, "
             "YSFMoney, YTMoney, YUSFK, FlagE, CheckFlag, BillMan, EmpMan, Remark) "
             "SELECT i, 'XS' || i, 41, timestamp '@first' + (i::bigint * %2 / %1) * interval '1 second', "
             "'C' || lpad((i % %3)::text, 4, '0'), '客户' || lpad((i % %3)::text, 4, '0'), '销售出库单', (i % 997) + 1, "
             "(i % 3) * 10, 0, 0, 0, i % 2, 'Admin', '业务员', '' FROM generate_series(1, %1) AS i")
      .arg(rows)
      .arg(qint64(kDays) * 86400)
      .arg(kPartners)
      .replace(QStringLiteral("@first"), kFirstDay.toString(Qt::ISODate));
}

struct FinderBenchCase {
  const char* what;
  QDate from, to;
  QString customer;  // the panel's customer field; empty: no panel
};

// The finder's time and the bare time of one case, in pairs, and the rows listed.
struct FinderBenchResult {
  benchdata::PairedFigure paired;
  int rows = 0;
};

FinderBenchResult FinderBenchRun(const FinderBenchCase& c) {
  FinderBenchResult r;
  dlgFindOrder w;
  w.Init(nullptr, 41);
  w.SetMsgID(1404);
  w.show();
  w.dtpStart->setDateTime(QDateTime(c.from, QTime(0, 0)));
  w.dtpEnd->setDateTime(QDateTime(c.to, QTime(0, 0)));
  if (!c.customer.isEmpty()) {
    w.cmdSql->click();
    if (w.mCtrlItems)
      if (ControlItem* f = w.mCtrlItems->GetItem(QStringLiteral("Customer"))) f->SetText(c.customer);
  }
  w.grdPage->SetRedraw(false);
  long sink = 0;
  const auto bare = [&] {
    RecordsetPtr rs = gSys.DB->OpenRs(w.mstrSql);
    if (!rs) return;
    const int cols = rs->FieldCount();
    for (; !rs->Eof(); rs->MoveNext())
      for (int i = 0; i < cols; ++i) sink += rs->Value(i).toString().size();
  };
  const auto timed = [](const std::function<void()>& run) {
    QElapsedTimer t;
    t.start();
    run();
    return t.nsecsElapsed() / 1e6;
  };
  r.paired = benchdata::MeasurePairs(
      kPairs, nullptr, [&](int) { return timed([&] { w.LoadRsOrderToGrid(); }); },
      [&](int) { return timed(bare); });
  r.rows = w.grdPage->Rows() - w.grdPage->FixedRows();
  if (sink < 0) std::printf("%ld", sink);
  w.close();
  return r;
}

void FinderBenchReport(const char* engine, long bills) {
  const QDate mid = kFirstDay.addDays(kDays / 2);
  const FinderBenchCase cases[] = {
      {"one day", mid, mid, {}},
      {"30 days", mid.addDays(-29), mid, {}},
      {"one customer's year", QDate(2025, 1, 1), QDate(2025, 12, 31), QStringLiteral("客户0042")},
  };
  for (const FinderBenchCase& c : cases) {
    const FinderBenchResult r = FinderBenchRun(c);
    benchdata::PrintPaired(QStringLiteral("%1: %2 bills, %3 (%4 listed)")
                               .arg(QLatin1String(engine))
                               .arg(bills)
                               .arg(QString::fromUtf8(c.what))
                               .arg(r.rows),
                           "finder", "bare", r.paired, 2.0);
  }
}

bool FinderBenchSqliteFile(const QString& file, long rows) {
  if (staffbench::KeptFileIsCurrent(file)) return true;
  QElapsedTimer t;
  t.start();
  const QString part = staffbench::CopyTemplate(file);
  qxdb::SqliteBackend backend;
  qxdb::ConnectParams params;
  params.source = part;
  QString error;
  if (!backend.open(params, &error) || !qxdb::RunStatement(backend, FinderBenchSqliteFill(rows), {}, &error) ||
      !qxdb::RunStatement(backend, QStringLiteral("ANALYZE"), {}, &error)) {
    std::fprintf(stderr, "cannot generate the bills: %s\n", qPrintable(error));
    return false;
  }
  backend.close();
  QFile::rename(part, file);
  std::printf("SQLite: %ld bills generated in %.1f s\n", rows, t.elapsed() / 1000.0);
  return true;
}

bool FinderBenchServerDb(const staffbench::PgServer& pg, const QString& name, long rows) {
  QElapsedTimer t;
  t.start();
  QString error;
  if (!qxgen::MakePgDataDatabase(pg.source(), pg.user, pg.password, name,
                                 QStringLiteral(QX_BENCH_DATA_DIR "/pg/datafile.sql"), &error)) {
    std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(error));
    return false;
  }
  qxdb::PgBackend backend;
  qxdb::ConnectParams params;
  params.type = 1;
  params.source = pg.source();
  params.name = name;
  params.user = pg.user;
  params.password = pg.password;
  if (!backend.open(params, &error) || !qxdb::RunStatement(backend, FinderBenchPgFill(rows), {}, &error) ||
      !qxdb::RunStatement(backend, QStringLiteral("VACUUM ANALYZE"), {}, &error)) {
    std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(error));
    staffbench::DropStaffServerDb(pg, name);
    return false;
  }
  std::printf("\nPostgreSQL: %ld bills generated in %.1f s\n", rows, t.elapsed() / 1000.0);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  AppInfo::PinLocalTimeZone();
  QTemporaryDir home;
  staffbench::UseThrowawayHome(home.path());
  QApplication app(argc, argv);
  // The full setting's bills a day: 1,000,000 over 1,096 days.
  const long rows = staffbench::StaffRows(333029);
  QDir().mkpath(QStringLiteral(QX_BENCH_CACHE_DIR));
  const QString file = QStringLiteral(QX_BENCH_CACHE_DIR "/finder-%1-%2.sys").arg(rows).arg(kDays);
  if (!FinderBenchSqliteFile(file, rows) || !staffbench::OpenSession(home.path(), file)) return 1;
  mdlJxc::InstallOrderTables();
  FinderBenchReport("SQLite", rows);

  staffbench::PgServer pg = staffbench::PgServer::FromEnvironment();
  if (!pg.given()) {
    benchdata::Skipped(QStringLiteral("PostgreSQL: no server given (QX_PG_HOST/QX_PG_PORT)"));
    return benchdata::ExitCode();
  }
  const QString name = QStringLiteral("qxfinder") + QString::number(QCoreApplication::applicationPid());
  if (!FinderBenchServerDb(pg, name, rows)) return 1;
  gSys.DB = std::make_shared<DataLink>();
  pg.pointAt(*gSys.DB, name);
  if (!gSys.DB->Open()) {
    std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(gSys.DB->LastError()));
    staffbench::DropStaffServerDb(pg, name);
    return 1;
  }
  FinderBenchReport("PostgreSQL", rows);
  gSys.DB->Close();
  staffbench::DropStaffServerDb(pg, name);
  return benchdata::ExitCode();
}
