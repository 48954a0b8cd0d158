// The customers' partner window on 1,000,000 generated customers (QX_BENCH_ROWS), through its
// own loading path (the list query, paged recordset and grid of the record window it hosts),
// side by side with the same statements run by a bare engine loop (sqlite3; libpq for the
// server): the count, then the page, with the columns the list shows (the region's name looked
// up per row) in the list's order (the order the users gave, then the code; on the server the
// key closing ties).
//   open    a new partner window of module 2 shown, its list of all customers to the first page
//   search  a name search through the window's list load
//   region  a region of the group tree clicked (another region each run)
//   last    the last page of a list just loaded, read as the program's paging reads it: on the
//           server from the list's end (the key closes the order there), on SQLite with the
//           offset of the list's own order
//   memory  resident growth while the window is open
// How it is measured: each runs in pairs with the bare loop's, the pair's order alternating and
// the first pair warming both sides alike; its figure is the median of the pairs' ratios (window
// over bare, moments apart: the machine's load of the moment falls on both alike), not the ratio
// of two medians taken apart (benchdata::MeasurePairs). Each takes pairs until that median
// settles (the last page at least 25). The opening's rounds also build the window without its
// list: the list load alone is each round's opening less its build (benchdata::MeasureWithPart).
// On the server the bare connection runs with the program's session settings, and the filled
// database is checkpointed before anything is timed.
// The program counts a data file's list on a second connection of the file while its first
// page is read, put into the grid and its first record shown; the bare loop runs the count and
// the page one after the other on its one connection, as a single reader must. The statements
// are the same on both sides; where the count costs about what the page does (a department's
// list, a search) that overlap can bring the window under the bare loop. The benchmark's thread
// and the window's count thread keep to a CPU each, and the bare loop counts on the count
// thread's (benchdata::CountCpus): CPUs of different pace weigh on both sides alike.
// Goal: each at most 1.5 x the bare loop's, growth at most 150 MB.
//
// The data file is a copy of the shipped template with the customers written by one statement,
// kept in bench-data/ between runs (made again when the template is newer). The server figures
// need QX_PG_HOST/QX_PG_PORT/QX_PG_USER (scripts/pgtest.sh start); the server database is made
// from the shipped script for the run and dropped at the end. The configuration is a copy of
// the shipped one.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <time.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "PersonnelGen.h"
#include "StaffBench.h"
#include "common/AppInfo.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"
#include "trees/mdlIndexNodes.h"

namespace {

constexpr int kRepeats = 5;  // the quick setting too: fewer make the small figures noisy
// The pairs of the search and the region click, a tenth of a second and more each: fewer in the
// quick setting, where the median of seven keeps them within a few hundredths.
// As many as the median of their ratios takes to settle, at least that many.
const benchdata::PairPlan kLongPairs = benchdata::SettlingPairs(benchdata::Sized(2 * kRepeats, 7), 31, 8000);
// The openings, a tenth of a second each: likewise, at least ten.
const benchdata::PairPlan kOpenPairs = benchdata::SettlingPairs(2 * kRepeats, 41, 8000);
// The pairs of the last page, a few milliseconds on the server: one busy moment of the machine
// moves the median of ten by a tenth of the ratio, of twenty-five by far less. As many as the
// median of their ratios takes to settle, at least 25.
const benchdata::PairPlan kShortPairs = benchdata::SettlingPairs(25, 101, 20000);
constexpr double kGoal = 1.5;
constexpr double kMemoryGoalMb = 150;
constexpr int kRegions = 20;  // groups 2 .. 21 under the root
constexpr long kPageRows = 600;

const QString kSearch = QStringLiteral("Name Like '%77%'");

// The regions and the customers spread over them, in the engine's own SQL.
QStringList CustomerRows(long rows, bool server) {
  QStringList sql;
  for (int g = 2; g < 2 + kRegions; ++g)
    sql << QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Code, Name) Values "
                          "(%1, 1, %1, 'R%1', '区域%1')")
               .arg(g);
  if (server)
    sql << QStringLiteral("INSERT INTO Pub_Customer (ID, GroupID, Code, Name, CorpName, LinkMan, Mobile, TotalJE) "
                          "SELECT i, 2 + i % %2, 'KH' || lpad(i::text, 7, '0'), '客户' || i, '公司' || (i % 5000), "
                          "'联系人' || (i % 300), '139' || lpad(i::text, 8, '0'), i % 1000 FROM generate_series(1, %1) AS i")
               .arg(rows)
               .arg(kRegions);
  else
    sql << QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "INSERT INTO Pub_Customer (ID, GroupID, Code, Name, CorpName, LinkMan, Mobile, TotalJE) "
                          "SELECT i, 2 + i % %2, printf('KH%07d', i), '客户' || i, '公司' || (i % 5000), "
                          "'联系人' || (i % 300), '139' || printf('%08d', i), i % 1000 FROM n")
               .arg(rows)
               .arg(kRegions);
  sql << (server ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
  return sql;
}

// The bare side of one engine: every row of a statement read (each value touched), and the
// first value of the first row.
struct Bare {
  std::function<void(const QByteArray& sql, long* sink)> readAll;
  std::function<QByteArray(const QByteArray& sql)> first;
  bool server = false;
};

Bare SqliteBare(sqlite3* db) {
  return {[db](const QByteArray& sql, long* sink) { staffbench::SqliteReadAll(db, sql, sink); },
          [db](const QByteArray& sql) {
            sqlite3_stmt* st = nullptr;
            QByteArray out;
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
              out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
            return out;
          },
          false};
}

Bare PgBare(PGconn* conn) {
  return {[conn](const QByteArray& sql, long* sink) { staffbench::PgReadAll(conn, sql, sink); },
          [conn](const QByteArray& sql) {
            PGresult* r = PQexec(conn, sql.constData());
            QByteArray out = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
            PQclear(r);
            return out;
          },
          true};
}

// The list as the window shows it: the table's columns and the region's name, in its order.
QByteArray BareList(const Bare& bare, const QString& where, bool fromTheEnd = false) {
  const QString dir = fromTheEnd ? QStringLiteral(" Desc") : QStringLiteral(" Asc");
  return QStringLiteral("SELECT *, (SELECT Pub_CusGroup.Name FROM Pub_CusGroup WHERE Pub_CusGroup.ID=Pub_Customer.GroupID) "
                        "AS GroupName FROM Pub_Customer%1 ORDER BY OrderNo%2, Code%2%3")
      .arg(staffbench::BareWhere(where), dir, bare.server ? QStringLiteral(", ID") + dir : QString())
      .toUtf8();
}

QByteArray BareCount(const QString& where) {
  return QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM Pub_Customer%1) AS c").arg(staffbench::BareWhere(where)).toUtf8();
}

benchdata::CountCpus gCountCpus;  // the CPUs of the window's two threads on the data file

// On the data file the count meets the CPU the window's count thread counts on (gCountCpus).
void BareCountAndPage(const Bare& bare, const QString& where, long* sink) {
  if (bare.server) bare.readAll(BareCount(where), sink);
  else gCountCpus.OnCountCpu([&] { bare.readAll(BareCount(where), sink); });
  bare.readAll(BareList(bare, where) + " LIMIT " + QByteArray::number(kPageRows), sink);
}

QString RegionWhere(int run) {
  // A region has no sub-regions: its list is its own customers.
  return QStringLiteral("GroupID In (%1)").arg(2 + run % kRegions);
}

// A new customers' window shown, with its list of all customers when loadAll.
std::unique_ptr<dlgCustomer> OpenWindow(bool loadAll = true) {
  auto w = std::make_unique<dlgCustomer>();
  w->Init(2, nullptr);
  w->Doc()->SetLoadAll(loadAll ? 1 : 0);
  w->resize(1400, 800);
  w->show();
  return w;
}

// The list's rows on the grid and in the whole list, against what the bare loop counts.
void CheckList(const char* what, frmDocument* doc, const Bare& bare, const QString& where) {
  const long counted = bare.first(BareCount(where)).toLong();
  const long listed = doc->mAdoRsPage ? doc->mAdoRsPage->RecordCount() : -1;
  const long shown = doc->grdPage->Rows() - doc->grdPage->FixedRows();
  if (counted <= 0 || listed != counted || shown != std::min(counted, kPageRows))
    benchdata::FailResult(what, QStringLiteral("the list has %1 rows and shows %2; the bare count is %3")
                                    .arg(listed)
                                    .arg(shown)
                                    .arg(counted));
}

// QX_BENCH_PROFILE=open|last repeats that step 100 times (QX_BENCH_PROFILE_RUNS) on each engine and prints only the
// median time of the step: a run to record under a profiler.
bool ProfileOnly(const char* engine, long rows) {
  const QString what = qEnvironmentVariable("QX_BENCH_PROFILE");
  if (what.isEmpty()) return false;
  std::unique_ptr<dlgCustomer> window = OpenWindow();
  const long lastPage = (rows + kPageRows - 1) / kPageRows;
  std::vector<double> ms, cpu;
  auto cpuMs = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
  };
  const int runs = qEnvironmentVariableIsEmpty("QX_BENCH_PROFILE_RUNS") ? 100 : qEnvironmentVariableIntValue("QX_BENCH_PROFILE_RUNS");
  for (int i = 0; i < runs; ++i) {
    const std::function<void()> step = what == QLatin1String("open")
                                           ? std::function<void()>([&] { window = OpenWindow(); })
                                           : [&] { window->Doc()->ShowListPage(lastPage); };
    if (what == QLatin1String("open")) window.reset();
    else window->Doc()->LoadMainRSToGrid(QString(), 0);
    const double c0 = cpuMs();
    ms.push_back(staffbench::TimedMs(step));
    cpu.push_back(cpuMs() - c0);
  }
  std::printf("%s: %s %.3f ms, this thread's CPU %.3f ms (medians of %d)\n", engine, qPrintable(what),
              staffbench::Median(ms), staffbench::Median(cpu), int(ms.size()));
  return true;
}

void Measure(const char* engine, const Bare& bare, long rows) {
  if (ProfileOnly(engine, rows)) return;
  long sink = 0;
  const long before = staffbench::ResidentKb();
  std::unique_ptr<dlgCustomer> window;
  const QString all;  // the whole list: no condition
  staffbench::MedianMs(kRepeats, [&](int) { window.reset(); }, [&](int) { window = OpenWindow(); });  // warming
  // Each opening and click beside the bare loop's, the order turning round by round: a side
  // measured seconds after the other finds the machine in another state. The window built
  // without its list runs in the same rounds: the list load alone is each round's opening less
  // its build.
  const benchdata::WholeAndPart open = benchdata::MeasureWithPart(
      kOpenPairs, nullptr,
      [&](int) {
        window.reset();
        return staffbench::TimedMs([&] { window = OpenWindow(); });
      },
      [&](int) {
        window.reset();
        return staffbench::TimedMs([&] { window = OpenWindow(false); });
      },
      [&](int) { return staffbench::TimedMs([&] { BareCountAndPage(bare, all, &sink); }); });
  // The last round may have ended with the window built without its list.
  window.reset();
  window = OpenWindow();
  frmDocument* doc = window->Doc();
  CheckList("open", doc, bare, all);
  const staffbench::PairedMs search = staffbench::PairedMediansMs(
      kLongPairs, [&](int) { return staffbench::TimedMs([&] { doc->LoadMainRSToGrid(kSearch, 0); }); },
      [&](int) { return staffbench::TimedMs([&] { BareCountAndPage(bare, kSearch, &sink); }); });
  CheckList("search", doc, bare, kSearch);
  int lastRegion = 0;
  const staffbench::PairedMs region = staffbench::PairedMediansMs(
      kLongPairs,
      [&](int i) {
        QTreeWidgetItem* node = mdlIndex::NodeByKey(doc->treeGroup, QStringLiteral("%1K").arg(2 + i % kRegions));
        lastRegion = i;
        return staffbench::TimedMs([&] { doc->treeGroup_NodeClick(node); });
      },
      [&](int i) { return staffbench::TimedMs([&] { BareCountAndPage(bare, RegionWhere(i), &sink); }); });
  CheckList("region", doc, bare, RegionWhere(lastRegion));
  doc->treeGroup_NodeClick(doc->treeGroup->topLevelItem(0));
  const long lastPage = (rows + kPageRows - 1) / kPageRows;
  const long onLastPage = rows - (lastPage - 1) * kPageRows;
  const staffbench::PairedMs last = staffbench::PairedMediansMs(
      kShortPairs,
      [&](int) {
        doc->LoadMainRSToGrid(QString(), 0);
        if (doc->PageCount() != lastPage)
          benchdata::FailResult("last page", QStringLiteral("%1 pages, not %2").arg(doc->PageCount()).arg(lastPage));
      },
      [&](int) { return staffbench::TimedMs([&] { doc->ShowListPage(lastPage); }); },
      [&](int) {
        const QByteArray sql =
            bare.server ? BareList(bare, all, true) + " LIMIT " + QByteArray::number(onLastPage)
                        : BareList(bare, all) + " LIMIT " + QByteArray::number(kPageRows) + " OFFSET " +
                              QByteArray::number((lastPage - 1) * kPageRows);
        return staffbench::TimedMs([&] { bare.readAll(sql, &sink); });
      });
  const int codeCol = doc->grdPage->ColIndex(QStringLiteral("Code"));
  const QString lastCode = codeCol < 0 ? QString() : doc->grdPage->TextMatrix(doc->grdPage->Rows() - 1, codeCol);
  const QByteArray bareLast = bare.first(
      QStringLiteral("SELECT Code FROM (%1 LIMIT 1) AS l").arg(QString::fromUtf8(BareList(bare, all, true))).toUtf8());
  if (doc->grdPage->Rows() - doc->grdPage->FixedRows() != onLastPage || lastCode != QString::fromUtf8(bareLast))
    benchdata::FailResult("last page", QStringLiteral("%1 rows ending with %2; the list ends with %3")
                                           .arg(doc->grdPage->Rows() - doc->grdPage->FixedRows())
                                           .arg(lastCode, QString::fromUtf8(bareLast)));
  const double growthMb = (staffbench::ResidentKb() - before) / 1024.0;
  window.reset();

  std::printf("\n%s, %ld customers, pages of %ld rows:\n", engine, rows, kPageRows);
  std::printf("  window built and set up (no bare counterpart): %.2f ms\n", open.rest);
  const QString e = QString::fromLatin1(engine) + QStringLiteral(": ");
  benchdata::PrintPaired(e + QStringLiteral("open: window built, list to its first page"), "window", "bare", open.whole, kGoal);
  benchdata::PrintPaired(e + QStringLiteral("open: the list load alone"), "window", "bare", open.part, kGoal, true);
  benchdata::PrintPaired(e + QStringLiteral("name search (Name Like '%77%')"), "window", "bare", search.paired, kGoal);
  benchdata::PrintPaired(e + QStringLiteral("region click"), "window", "bare", region.paired, kGoal);
  benchdata::PrintPaired(e + QStringLiteral("last page of a list just loaded"), "window", "bare", last.paired, kGoal);
  benchdata::PrintLimit(e + QStringLiteral("resident growth, window open"), growthMb, kMemoryGoalMb, "MB");
}

// The server round trips of an opening to the first page (after the session's first, which
// reads what a session keeps) and of a list load, counted by the connection itself: what a
// network between the program and its server multiplies.
constexpr quint64 kOpenTripsGoal = 4;
constexpr quint64 kLoadTripsGoal = 2;

void PrintTrips(const QString& engine) {
  OpenWindow();  // the session's first opening
  const quint64 start = gSys.DB->RoundTrips();
  std::unique_ptr<dlgCustomer> window = OpenWindow();
  const quint64 open = gSys.DB->RoundTrips() - start;
  const quint64 before = gSys.DB->RoundTrips();
  window->Doc()->LoadMainRSToGrid(QString(), 0);
  const quint64 load = gSys.DB->RoundTrips() - before;
  std::printf("\n%s, round trips of the partner window after the session's first opening:\n", qPrintable(engine));
  benchdata::PrintRoundTrips(engine + QStringLiteral(" partner window open to its first page"), open, kOpenTripsGoal);
  benchdata::PrintRoundTrips(engine + QStringLiteral(" list load"), load, kLoadTripsGoal);
}

// The same on a server database made for the run from the shipped script.
void MeasurePg(long rows) {
  const staffbench::PgServer pg = staffbench::PgServer::FromEnvironment();
  if (!pg.given()) {
    benchdata::Skipped(QStringLiteral("PostgreSQL: no server given (QX_PG_HOST/QX_PG_PORT)"));
    return;
  }
  const QString name = QStringLiteral("qx_partner_bench_%1").arg(QCoreApplication::applicationPid());
  QString error;
  QElapsedTimer t;
  t.start();
  auto link = std::make_shared<DataLink>();
  if (qxgen::MakePgDataDatabase(pg.source(), pg.user, pg.password, name,
                                QStringLiteral(QX_BENCH_DATA_DIR "/pg/datafile.sql"), &error)) {
    pg.pointAt(*link, name);
    PGconn* conn = PQconnectdb(pg.conninfo(name).constData());
    bool ok = link->Open() && PQstatus(conn) == CONNECTION_OK;
    if (!ok) error = link->LastError().isEmpty() ? QString::fromUtf8(PQerrorMessage(conn)) : link->LastError();
    // The customers written with the table's indexes dropped, which are made again before the
    // closing VACUUM ANALYZE.
    QStringList statements = CustomerRows(rows, true);
    const QString vacuum = statements.takeLast();
    ok = ok && staffbench::FillWithoutIndexes(conn, "pub_customer", [&](QString* e) {
      for (const QString& sql : statements)
        if (!staffbench::PgRunOn(conn, sql.toUtf8(), e)) return false;
      return true;
    }, &error) && staffbench::PgRunOn(conn, vacuum.toUtf8(), &error);
    if (error.isEmpty()) staffbench::SettleServer(conn);
    PQfinish(conn);
  }
  if (error.isEmpty()) {
    std::printf("\nPostgreSQL: %ld customers generated in %.1f s\n", rows, t.elapsed() / 1000.0);
    PGconn* conn = staffbench::BarePgConnect(pg, name);
    benchdata::PinServerSessions(conn);
    staffbench::OnServerLink(link, [&] { Measure("PostgreSQL over loopback", PgBare(conn), rows); });
    staffbench::OnServerLink(link, [&] { PrintTrips(QStringLiteral("PostgreSQL")); });
    PQfinish(conn);
  } else {
    benchdata::FailResult("PostgreSQL", QStringLiteral("the customers could not be generated: ") + error);
  }
  link.reset();
  staffbench::DropStaffServerDb(pg, name);
}

}  // namespace

int main(int argc, char** argv) {
  AppInfo::PinLocalTimeZone();  // as the program does: a date read costs what it costs there
  QTemporaryDir home;
  staffbench::UseThrowawayHome(home.path());
  QApplication app(argc, argv);
  const long rows = staffbench::StaffRows();
  QDir().mkpath(QStringLiteral(QX_BENCH_CACHE_DIR));
  const QString file = QStringLiteral(QX_BENCH_CACHE_DIR "/customers-%1.sys").arg(rows);
  if (!staffbench::GenerateSqliteFile(file, CustomerRows(rows, false), "the customers")) return 1;

  if (!staffbench::OpenSession(home.path(), file)) return 1;
  mdlReg::SaveSettingValue(QStringLiteral("dlgCustomer2PageSize"), int(kPageRows));
  // No remembered region: the window opens on the whole list.
  mdlReg::SaveSettingValue(QStringLiteral("dlgCustomerCurGroupIndex2001"), -1);

  sqlite3* bare = nullptr;
  sqlite3_open_v2(QFile::encodeName(file).constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
  gCountCpus.Place([] { OpenWindow().reset(); });
  Measure("SQLite data file", SqliteBare(bare), rows);
  sqlite3_close(bare);
  MeasurePg(rows);
  gSys.DB.reset();
  gDbSys.reset();
  return benchdata::ExitCode();
}
