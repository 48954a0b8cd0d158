// Paged staff lists on 1,000,000 generated records, side by side with the same statements run
// by a bare engine loop (sqlite3; libpq for the server):
//   open   count + first page of 200 rows x 20 columns, ordered as the staff list, into a grid
//   page   a far page (4,000 and its neighbours, so that no window is kept from before)
//   search a name search (Name Like '%明%') paged
//   memory resident growth while the list is open
// How it is measured: each of open, page and search runs in pairs with its bare loop, the pair's
// order alternating and the first pair warming both sides alike; its figure is the median of the
// pairs' ratios (paged over bare, moments apart, so that the machine's and the server's state of
// the moment falls on both alike), not the ratio of two medians taken apart
// (benchdata::MeasurePairs). Pairs are added until that median settles (the far page at least 15).
// On the server both sides' sessions run on one CPU (benchdata::PinServerSessions).
// Goal: each time at most 1.5 x the bare loop's, growth at most 100 MB.
//
// The data file is generated once into the build folder (bench-data/, QX_BENCH_ROWS rows,
// default 1,000,000) and reused. The server figures need QX_PG_HOST/QX_PG_PORT/QX_PG_USER
// (scripts/pgtest.sh start); the server database is made anew and dropped at the end.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "PersonnelGen.h"
#include "StaffBench.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqliteBackend.h"
#include "platform/db/PgBackend.h"
#include "platform/ui/FlexGrid.h"

namespace {

constexpr long kPageRows = 200;
constexpr long kFarPage = 4000;  // of 5,000 pages: at the same place on a smaller file
// Pairs until the median of their ratios settles. The far page, some thirty milliseconds a side,
// takes at least 15: with five, one busy moment of the machine on either side moved the ratio
// from 0.6 to 1.8.
const benchdata::PairPlan kListPairs = benchdata::SettlingPairs(benchdata::Sized(7, 5), 31, 8000);
const benchdata::PairPlan kFarPairs = benchdata::SettlingPairs(15, 41, 8000);
constexpr double kGoal = 1.5;

const char* const kListColumns =
    "ID, GroupID, OrderNo, Code, Name, DepartMent, NewDepartMent, Sex, Birthday, RZDate, Age, "
    "WorkYears, Tel, MobileTel, IDCard, ZZState, Nation, Education, Email, Remark";
constexpr int kListCols = 20;

QString ListSql(const QString& where) {
  return QStringLiteral("Select %1 From RS_Employee Where %2 Order By ID")
      .arg(QLatin1String(kListColumns), where);
}
// The same statements as the engines get them after translation: the list, and its count
// (which needs no order).
QByteArray BareCountSql(const QString& where) {
  return QStringLiteral("SELECT COUNT(*) FROM (SELECT %1 FROM RS_Employee WHERE %2) AS c")
      .arg(QLatin1String(kListColumns), where)
      .toUtf8();
}
QByteArray BareSql(const QString& where) {
  return QStringLiteral("SELECT %1 FROM RS_Employee WHERE %2 ORDER BY ID")
      .arg(QLatin1String(kListColumns), where)
      .toUtf8();
}
const QString kAll = QStringLiteral("1=1");
long FarPage() { return std::max(2L, kFarPage * staffbench::StaffRows() / 1000000); }
const QString kSearch = QStringLiteral("Name Like '%明%'");

using staffbench::ResidentKb;

void PrepareGrid(FlexGrid& grid) {
  grid.SetRedraw(false);
  grid.SetCols(kListCols + 1);
  grid.SetFixedCols(1);
  grid.SetRows(1);
  grid.SetFixedRows(1);
}

// The current page of the recordset into the grid, as the record window fills its list.
void FillGrid(FlexGrid& grid, Recordset& rs) {
  grid.SetRows(1);
  grid.SetRows(static_cast<int>(kPageRows) + 1);
  int row = 1;
  for (long k = 0; k < kPageRows && !rs.Eof(); ++k, ++row) {
    for (int c = 0; c < kListCols; ++c) grid.SetTextMatrix(row, c + 1, rs.ValueText(c));
    rs.MoveNext();
  }
  grid.SetRows(row);
}

struct Figures {
  benchdata::PairedFigure open, far, search;
  double growthMb = 0;
};

void Print(const char* engine, long rows, const Figures& f) {
  std::printf("\n%s, %ld staff records, pages of %ld rows x %d columns:\n", engine, rows,
              kPageRows, kListCols);
  const QString e = QString::fromLatin1(engine) + QStringLiteral(": ");
  benchdata::PrintPaired(e + QStringLiteral("open (count + first page + grid)"), "paged", "bare", f.open, kGoal);
  benchdata::PrintPaired(e + QStringLiteral("go to page %1").arg(FarPage()), "paged", "bare", f.far, kGoal);
  benchdata::PrintPaired(e + QStringLiteral("name search (Like '%明%')"), "paged", "bare", f.search, kGoal);
  benchdata::PrintLimit(e + QStringLiteral("resident growth, list open"), f.growthMb, 100, "MB");
}

// The bare side of an engine: the count and first page of a list, and one far page.
struct Bare {
  std::function<void(const QString& where, long* sink)> countAndPage;
  std::function<void(long page, long* sink)> farPage;
};

// Each figure's paged side beside its bare side, the pair's order alternating (a side measured
// seconds after the other finds the machine in another state), on both engines alike.
void Measure(DataLink& db, const Bare& bare, Figures* f) {
  FlexGrid grid;
  PrepareGrid(grid);
  RecordsetPtr rs;
  long sink = 0;
  const long before = ResidentKb();
  // A list opened into the grid (count, first page) beside the bare loop's count and page.
  auto listed = [&](const QString& where, RecordsetPtr* into, const char* what) {
    return staffbench::PairedMediansMs(
        kListPairs,
        [&](int) {
          into->reset();
          return staffbench::TimedMs([&] {
            *into = db.OpenRsPaged(ListSql(where), kPageRows);
            if (*into) FillGrid(grid, **into);
            else benchdata::FailResult(what, db.LastError());
          });
        },
        [&](int) { return staffbench::TimedMs([&] { bare.countAndPage(where, &sink); }); });
  };
  const staffbench::PairedMs open = listed(kAll, &rs, "open");
  f->open = open.paired;
  if (!rs) return;
  // Pages in turn, so that each move fetches a window the recordset does not hold; the bare
  // loop reads the same page.
  auto pageOf = [](int run) { return FarPage() + run % 5; };
  const staffbench::PairedMs far = staffbench::PairedMediansMs(
      kFarPairs,
      [&](int i) {
        return staffbench::TimedMs([&] {
          if (!rs->SetAbsolutePage(pageOf(i))) benchdata::FailResult("page", rs->LastError());
          FillGrid(grid, *rs);
        });
      },
      [&](int i) { return staffbench::TimedMs([&] { bare.farPage(pageOf(i), &sink); }); });
  f->far = far.paired;
  f->growthMb = (ResidentKb() - before) / 1024.0;
  RecordsetPtr found;
  const staffbench::PairedMs search = listed(kSearch, &found, "search");
  f->search = search.paired;
}

// --- the bare loops --------------------------------------------------------------------------

using staffbench::SqliteReadAll;

QByteArray BarePageSql(long page) {
  return BareSql(kAll) + " LIMIT " + QByteArray::number(kPageRows) + " OFFSET " +
         QByteArray::number((page - 1) * kPageRows);
}

void MeasureSqlite(const QString& file, long rows) {
  Figures f;
  sqlite3* conn = nullptr;
  sqlite3_open_v2(QFile::encodeName(file).constData(), &conn, SQLITE_OPEN_READONLY, nullptr);
  const Bare bare{[conn](const QString& where, long* sink) {
                    SqliteReadAll(conn, BareCountSql(where), sink);
                    SqliteReadAll(conn, BareSql(where) + " LIMIT " + QByteArray::number(kPageRows) + " OFFSET 0", sink);
                  },
                  [conn](long page, long* sink) { SqliteReadAll(conn, BarePageSql(page), sink); }};
  DataLink db;
  db.DBSource = file;
  if (db.Open()) Measure(db, bare, &f);
  else benchdata::FailResult("SQLite", db.LastError());
  sqlite3_close(conn);
  Print("SQLite data file", rows, f);
}

using staffbench::PgReadAll;

void MeasurePg(long rows) {
  staffbench::PgServer pg;
  QString name;
  if (!staffbench::MakeStaffServerDbFromEnvironment("qx_paged_bench_", rows, &pg, &name)) return;

  Figures f;
  PGconn* conn = PQconnectdb(pg.conninfo(name).constData());
  // A page past the middle as the server's paging reads it: from the list's end (the rows after
  // it skipped, not every row before it).
  const Bare bare{[conn](const QString& where, long* sink) {
                    PgReadAll(conn, BareCountSql(where), sink);
                    PgReadAll(conn, BareSql(where) + " LIMIT " + QByteArray::number(kPageRows) + " OFFSET 0", sink);
                  },
                  [conn, rows](long page, long* sink) {
                    PgReadAll(conn, BareSql(kAll).replace(" ORDER BY ID", " ORDER BY ID DESC") + " LIMIT " +
                                        QByteArray::number(kPageRows) + " OFFSET " +
                                        QByteArray::number(rows - page * kPageRows),
                              sink);
                  }};
  {
    DataLink db;
    pg.pointAt(db, name);
    if (db.Open()) {
      benchdata::PinServerSessions(conn);
      Measure(db, bare, &f);
    } else {
      benchdata::FailResult("PostgreSQL", db.LastError());
    }
  }
  PQfinish(conn);
  Print("PostgreSQL over loopback", rows, f);
  staffbench::DropStaffServerDb(pg, name);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  long rows = 0;
  const QString file = staffbench::PreparedStaffFile(&rows);
  if (file.isEmpty()) return 1;
  MeasureSqlite(file, rows);
  MeasurePg(rows);
  return benchdata::ExitCode();
}
