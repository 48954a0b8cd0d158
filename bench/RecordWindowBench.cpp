// The personnel record window on 1,000,000 generated staff records, through its own loading
// path (the window's list query, paged recordset and grid), side by side with the same
// statements run by a bare sqlite3 loop (count, then the page's rows: the staff columns and the
// department's name the list shows), and the same on PostgreSQL against a bare libpq loop when a
// server is given (QX_PG_HOST/QX_PG_PORT/QX_PG_USER). The table's columns read alone ("plain")
// are printed beside each figure:
//   open    a new window of module 17 opened with the list of all staff, as a window set to
//           list all records opens (the show sets the window up and loads the list to its first
//           page); each opening beside the bare loop's count and first page, the pair's order
//           alternating. The window built and set up without its list is given apart (it has no
//           counterpart in a bare loop), timed in the same rounds: the list load alone is each
//           round's opening less its build
//   group   a department clicked in the group tree (the department and its sections), another
//           department each run, so that no run repeats the click before it. The data holds few
//           departments, so both sides click the same ones: every department's count and first
//           page (and the whole list's) are read once, untimed, on both sides' connections
//           before either side is timed, so that neither side finds in the server's or the
//           system's cache what the side before it left there; each click is
//           paired with the bare loop's of the same department, the pair's order alternating
//   search  a name search through LoadMainRSToGrid with a condition text, beside the bare
//           loop's, the pair's order alternating (so is the last page)
//   last    going to the last page of a list just loaded: the page comes from the database,
//           not from the rows an earlier run left in memory; the bare loop reads it as the
//           program's paging does: on the server from the list's end, on SQLite forwards,
//           skipping every row before it (the same page read from the list's end is printed
//           beside it)
//   memory  resident growth while the window is open
// How it is measured: each of open, group, search and last runs in pairs with its bare loop, the
// pair's order alternating and the first pair warming both sides alike; its figure is the median
// of the pairs' ratios (window over bare, moments apart: the machine's load of the moment falls
// on both alike), not the ratio of two medians taken apart (benchdata::MeasurePairs). Each takes
// pairs until that median settles (the last page at least 15). On the data file the benchmark's
// thread and the window's count thread keep to a CPU each, and the bare loop counts on the count
// thread's (benchdata::CountCpus): CPUs of different pace weigh on both sides alike. On the server the bare connection runs
// with the program's session settings, and the filled database is checkpointed before anything
// is timed.
// The program counts a data file's list on a second connection of the file while its first
// page is read, put into the grid and its first record shown; the bare loop runs the count and
// the page one after the other on its one connection, as a single reader must. The statements
// are the same on both sides; where the count costs about what the page does (a department's
// list, a search) that overlap can bring the window under the bare loop.
// Goal: each at most 1.5 x the bare loop's, the window built and set up in at most 20 ms,
// growth at most 150 MB.
//
// The data file of the paged-list benchmark is reused (bench-data/, QX_BENCH_ROWS rows,
// default 1,000,000; generated here when missing); its departments are copied into the
// personnel module's group table. The configuration is a copy of the shipped one.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "DelayRelay.h"
#include "PersonnelGen.h"
#include "StaffBench.h"
#include "common/AppInfo.h"
#include "grid/GridDispCache.h"
#include "platform/db/DataLink.h"
#include "platform/db/PgBackend.h"
#include "platform/db/SqliteBackend.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "trees/mdlIndexNodes.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

namespace {

const int kRepeats = benchdata::Sized(5, 3);
// The pairs of the openings and the clicks, and of the search: as many as the median of their
// ratios takes to settle, at least as many as the quick and the full setting took before.
const benchdata::PairPlan kLongPairs = benchdata::SettlingPairs(2 * kRepeats, 8 * kRepeats, 8000);
const benchdata::PairPlan kSearchPairs = benchdata::SettlingPairs(kRepeats, 4 * kRepeats, 8000);
// The pairs of the last page, a few milliseconds on the server: the median of three moved with
// one busy moment of the machine by a fifth of the ratio. As many as the median of their ratios
// takes to settle, at least 15.
const benchdata::PairPlan kShortPairs = benchdata::SettlingPairs(15, 101, 20000);
constexpr double kGoal = 1.5;
constexpr double kMemoryGoalMb = 150;
constexpr double kBuildGoalMs = 20;

const QString kSearch = QStringLiteral("Name Like '%明%'");

using staffbench::ResidentKb;

double MedianMs(const std::function<void()>& run) { return staffbench::MedianMs(kRepeats, run); }

// The median of kRepeats runs after one warming run; run i gets its number (0 the warming run)
// and setup(i), untimed, comes before it.
double MedianMsOf(const std::function<void(int)>& setup, const std::function<void(int)>& run) {
  return staffbench::MedianMs(kRepeats, setup, run);
}

// The departments under the root of the group tree, each with the IDs of its sections: run i
// clicks department i modulo their number.
struct Department {
  qint64 id = 0;
  QStringList ids;  // the department and its sections
};
std::vector<Department> gDepartments;

bool LoadDepartments(DataLink& db) {
  gDepartments.clear();
  RecordsetPtr top = db.OpenRs(QStringLiteral("Select ID From RS_EmpGroup Where ParentID = 1 Order By ID"));
  for (; top && !top->Eof(); top->MoveNext()) {
    Department d;
    d.id = top->Value(0).toLongLong();
    d.ids << QString::number(d.id);
    RecordsetPtr sub = db.OpenRs(QStringLiteral("Select ID From RS_EmpGroup Where ParentID = %1").arg(d.id));
    for (; sub && !sub->Eof(); sub->MoveNext()) d.ids << sub->Value(0).toString();
    gDepartments.push_back(d);
  }
  return gDepartments.size() > 1;
}

const Department& DepartmentOf(int run) { return gDepartments[size_t(run) % gDepartments.size()]; }

QString DepartmentWhere(int run) {
  return QStringLiteral("GroupID In (%1)").arg(DepartmentOf(run).ids.join(QLatin1Char(',')));
}

// ---- the bare loops -------------------------------------------------------------------------

// Reads every row of one statement, touching each value.
using BareRead = std::function<void(const QByteArray& sql, long* sink)>;

BareRead SqliteReader(sqlite3* db) {
  return [db](const QByteArray& sql, long* sink) { staffbench::SqliteReadAll(db, sql, sink); };
}

BareRead PgReader(PGconn* conn) {
  return [conn](const QByteArray& sql, long* sink) { staffbench::PgReadAll(conn, sql, sink); };
}

long gPageRows = 600;  // the window's default page size, then the paged-list benchmark's

bool gServer = false;  // the bare loop runs on PostgreSQL
benchdata::CountCpus gCountCpus;  // the CPUs of the window's two threads on the data file

// The bare statements come in two kinds. "Shown" reads what the window's list shows: every
// column of the staff table and the department's name looked up per row, on the server with
// the key closing ties in the order (without it tied rows may repeat or be skipped between
// pages there; SQLite keeps its plan's order). "Plain" reads the table's columns alone, as this
// benchmark's bare loop did before; it is printed beside, for comparison.
QByteArray BareList(const QString& where, bool shown) {
  if (!shown) return QStringLiteral("SELECT * FROM RS_Employee%1 ORDER BY Code Asc").arg(staffbench::BareWhere(where)).toUtf8();
  return QStringLiteral("SELECT *, (SELECT RS_EmpGroup.Name FROM RS_EmpGroup WHERE RS_EmpGroup.ID=RS_Employee.GroupID) "
                        "AS GroupName FROM RS_Employee%1 ORDER BY Code Asc%2")
      .arg(staffbench::BareWhere(where), gServer ? QStringLiteral(", ID") : QString())
      .toUtf8();
}

QByteArray BarePage(const QString& where, long page, bool shown) {
  return BareList(where, shown) + " LIMIT " + QByteArray::number(gPageRows) + " OFFSET " +
         QByteArray::number((page - 1) * gPageRows);
}

// The last page of the whole list read from the list's end, in reverse order (the rows after
// it skipped, not every row before it), with the columns the list shows or the plain ones.
QByteArray BareLastPageFromTheEnd(long rows, long page, bool shown = true) {
  const long onPage = rows - (page - 1) * gPageRows;
  return QStringLiteral("SELECT *%1 FROM RS_Employee ORDER BY Code Desc%2 LIMIT %3")
      .arg(shown ? QStringLiteral(", (SELECT RS_EmpGroup.Name FROM RS_EmpGroup WHERE "
                                  "RS_EmpGroup.ID=RS_Employee.GroupID) AS GroupName")
                 : QString(),
           gServer ? QStringLiteral(", ID Desc") : QString())
      .arg(onPage)
      .toUtf8();
}

// The last page as the program's paging reads it: on the server from the list's end (the key
// closes the order there), on SQLite with the offset of the list's own order.
QByteArray BareLastPage(long rows, long page, bool shown) {
  return gServer ? BareLastPageFromTheEnd(rows, page, shown) : BarePage(QString(), page, shown);
}

// The count of the list (without the order, which a count does not need) and one page of it,
// as a list window needs them.
// On the data file the count meets the CPU the window's count thread counts on (gCountCpus).
void BareCountAndPage(const BareRead& read, const QString& where, long page, bool shown, long* sink) {
  const QByteArray count =
      QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM RS_Employee%1) AS c").arg(staffbench::BareWhere(where)).toUtf8();
  if (gServer) read(count, sink);
  else gCountCpus.OnCountCpu([&] { read(count, sink); });
  read(BarePage(where, page, shown), sink);
}

// ---- the data ------------------------------------------------------------------------------

// The generated departments as the personnel module's group tree, under its root.
const QString kCopyDepartments = QStringLiteral(
    "Insert Into RS_EmpGroup (ID, ParentID, OrderNo, Code, Name) "
    "Select ID, Case When ParentID = 0 Then 1 Else ParentID End, OrderNo, Code, Name "
    "From Sys_UGroup Where ID Not In (Select ID From RS_EmpGroup)");

bool PrepareDataFile(const QString& file, long rows) {
  if (!staffbench::EnsureStaffFile(file, rows)) return false;
  DataLink db;
  db.DBSource = file;
  return db.Open() && db.Execute(kCopyDepartments);
}

// ---- the window ----------------------------------------------------------------------------

struct Figures {
  double build = 0, open = 0, openBare = 0, group = 0, groupBare = 0, search = 0, searchBare = 0;
  double last = 0, lastBare = 0, growthMb = 0;
  // The paired figures: each with the median of its pairs' ratios, the ratio printed.
  benchdata::PairedFigure openPaired, groupPaired, searchPaired, lastPaired;
  // The list load alone (each round's opening less its build) and the paged recordset alone.
  benchdata::PairedFigure loadPaired, pagedPaired;
  // The plain bare statements (the table's columns alone).
  double openPlain = 0, groupPlain = 0, searchPlain = 0, lastPlain = 0;
  QString listSql;  // the window's own list statement
  long lastPage = 0;
  long rows = 0;  // the whole list's
  double lastFromEnd = 0;  // the bare loop's last page read from the list's end
};

// A new window of the personnel module shown (set-up, group tree), its list not loaded yet.
std::unique_ptr<frmDocument> BuildWindow() {
  auto doc = std::make_unique<frmDocument>();
  doc->SetSoftID(17);
  doc->Init(17, nullptr);
  doc->resize(1400, 800);
  doc->show();
  doc->txtPageSize->setText(QString::number(gPageRows));
  return doc;
}

// A new window of the personnel module opened as a user whose window lists all records opens
// it: the show sets it up and loads the whole list in the page size the user left (a window
// closed saves its page size, and BuildWindow's is the benchmark's).
std::unique_ptr<frmDocument> OpenWindow() {
  auto doc = std::make_unique<frmDocument>();
  doc->SetSoftID(17);
  doc->Init(17, nullptr);
  doc->SetLoadAll(1);
  doc->resize(1400, 800);
  doc->show();
  return doc;
}

// Openings of the window to its first page, each beside the bare loop's count and first page of
// the whole list and the window built and set up without its list, the order turning round by
// round; the window of each run is closed outside the timing. The list load alone is each
// round's opening less its build.
void MeasureOpen(const BareRead& read, Figures* f, std::unique_ptr<frmDocument>* kept) {
  long sink = 0;
  kept->reset();
  BuildWindow().reset();  // the page size left for the openings
  const benchdata::WholeAndPart open = benchdata::MeasureWithPart(
      kLongPairs, nullptr,
      [&](int) {
        kept->reset();
        const double opened = staffbench::TimedMs([&] { *kept = OpenWindow(); });
        frmDocument* doc = kept->get();
        const long shown = doc->grdPage->Rows() - doc->grdPage->FixedRows();
        if (!doc->mAdoRsPage || doc->txtPageSize->text().toLong() != gPageRows || shown != std::min(doc->mAdoRsPage->RecordCount(), gPageRows))
          benchdata::FailResult("window", QStringLiteral("the list did not load in pages of %1").arg(gPageRows));
        return opened;
      },
      [&](int) {
        kept->reset();
        const double built = staffbench::TimedMs([&] { *kept = BuildWindow(); });
        kept->reset();
        return built;
      },
      [&](int) { return staffbench::TimedMs([&] { BareCountAndPage(read, QString(), 1, true, &sink); }); });
  if (!*kept) *kept = OpenWindow();  // the last round ended with the window built alone
  f->build = open.rest;
  f->open = open.whole.ours;
  f->openBare = open.whole.bare;
  f->openPaired = open.whole;
  f->loadPaired = open.part;
}

// QX_BENCH_PROFILE=open|group|search repeats that one step 50 times on the SQLite file and
// prints nothing: a run to record under a profiler. QX_BENCH_PROFILE=last is measured on each
// engine instead (ProfileLastPage).
bool ProfileOnly() {
  const QString what = qEnvironmentVariable("QX_BENCH_PROFILE");
  if (what.isEmpty() || what == QLatin1String("last")) return false;
  std::unique_ptr<frmDocument> doc = BuildWindow();
  doc->LoadMainRSToGrid(QString(), 0);
  for (int i = 0; i < 50; ++i) {
    if (what == QLatin1String("open")) {
      doc = BuildWindow();
      doc->LoadMainRSToGrid(QString(), 0);
    } else if (what == QLatin1String("build")) {
      doc = BuildWindow();
    } else if (what == QLatin1String("group")) {
      // Another department each time: the one shown again would return at once.
      doc->treeGroup_NodeClick(
          mdlIndex::NodeByKey(doc->treeGroup, QString::number(DepartmentOf(i).id) + QLatin1Char('K')));
    } else if (what == QLatin1String("search")) {
      doc->LoadMainRSToGrid(kSearch, 0);
    }
  }
  return true;
}

// QX_BENCH_PROFILE=last: the last page of a list just loaded, 100 times (QX_BENCH_PROFILE_RUNS)
// beside the bare loop's, on the current engine with the window's page size; prints the
// medians of both sides' wall and thread CPU times: a run to record under a profiler.
bool ProfileLastPage(const char* engine, const BareRead& read, long rows) {
  if (qEnvironmentVariable("QX_BENCH_PROFILE") != QLatin1String("last")) return false;
  const int runs = qEnvironmentVariableIsEmpty("QX_BENCH_PROFILE_RUNS") ? 100 : qEnvironmentVariableIntValue("QX_BENCH_PROFILE_RUNS");
  auto cpuMs = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
  };
  std::unique_ptr<frmDocument> doc = BuildWindow();
  doc->LoadMainRSToGrid(QString(), 0);
  const long lastPage = doc->PageCount();
  std::vector<double> wall, cpu, bareWall, bareCpu;
  long sink = 0;
  for (int i = 0; i < runs; ++i) {
    doc->LoadMainRSToGrid(QString(), 0);
    double c0 = cpuMs();
    wall.push_back(staffbench::TimedMs([&] { doc->ShowListPage(lastPage); }));
    cpu.push_back(cpuMs() - c0);
    c0 = cpuMs();
    bareWall.push_back(staffbench::TimedMs([&] { read(BareLastPage(rows, lastPage, true), &sink); }));
    bareCpu.push_back(cpuMs() - c0);
  }
  std::printf("%s, pages of %ld: last %.3f ms (CPU %.3f ms), bare %.3f ms (CPU %.3f ms), ratio %.2f (medians of %d)\n",
              engine, gPageRows, staffbench::Median(wall), staffbench::Median(cpu), staffbench::Median(bareWall),
              staffbench::Median(bareCpu), staffbench::Median(wall) / staffbench::Median(bareWall), runs);
  return true;
}

void MeasureWindow(const BareRead& read, Figures* f) {
  const long before = ResidentKb();
  std::unique_ptr<frmDocument> doc;
  MeasureOpen(read, f, &doc);
  const QString listSql = doc->BuildListSql(QString(), 0);
  f->listSql = listSql;
  long sink = 0;
  // The platform's paged recordset of the whole list, without the window, beside the bare loop.
  f->pagedPaired = staffbench::PairedMediansMs(
                       kSearchPairs, [&](int) { return staffbench::TimedMs([&] { gSys.DB->OpenRsPaged(listSql, gPageRows); }); },
                       [&](int) { return staffbench::TimedMs([&] { BareCountAndPage(read, QString(), 1, true, &sink); }); })
                       .paired;
  // Each run clicks another department than the run before it: a click on the department shown
  // returns at once and would measure nothing. The bare loop clicks the same department next to
  // the window, the pair's order alternating: measured seconds apart, the side run second found
  // the machine and the server in another state (on a loaded machine that alone moved the
  // ratio by half).
  const staffbench::PairedMs clicks = staffbench::PairedMediansMs(
      kLongPairs,
      [&](int i) {
        QTreeWidgetItem* node =
            mdlIndex::NodeByKey(doc->treeGroup, QString::number(DepartmentOf(i).id) + QLatin1Char('K'));
        if (!node) benchdata::FailResult("window", QStringLiteral("no department %1 in the group tree").arg(DepartmentOf(i).id));
        return staffbench::TimedMs([&] { doc->treeGroup_NodeClick(node); });
      },
      [&](int i) { return staffbench::TimedMs([&] { BareCountAndPage(read, DepartmentWhere(i), 1, true, &sink); }); });
  f->group = clicks.window;
  f->groupBare = clicks.bare;
  f->groupPaired = clicks.paired;
  // The search and the last page are over the whole list, as the bare loop's: the top group
  // lifts the department's restriction the clicks left.
  doc->treeGroup_NodeClick(doc->treeGroup->topLevelItem(0));
  if (!doc->mstrNodeIndexs.isEmpty()) benchdata::FailResult("window", QStringLiteral("the list is still restricted to groups"));
  // The search and the last page beside the bare loop's, the pair's order alternating, as the
  // clicks.
  const staffbench::PairedMs search = staffbench::PairedMediansMs(
      kSearchPairs, [&](int) { return staffbench::TimedMs([&] { doc->LoadMainRSToGrid(kSearch, 0); }); },
      [&](int) { return staffbench::TimedMs([&] { BareCountAndPage(read, kSearch, 1, true, &sink); }); });
  f->search = search.window;
  f->searchBare = search.bare;
  f->searchPaired = search.paired;
  // The whole list loaded afresh (count and first page, untimed) before each pair, ahead of
  // whichever side runs first, so that the last page is read from the database as a user's
  // first move to it reads it.
  doc->LoadMainRSToGrid(QString(), 0);
  f->lastPage = doc->PageCount();
  const staffbench::PairedMs last = staffbench::PairedMediansMs(
      kShortPairs, [&](int) { doc->LoadMainRSToGrid(QString(), 0); },
      [&](int) { return staffbench::TimedMs([&] { doc->ShowListPage(f->lastPage); }); },
      // The count of the fresh list is the load's, not the move's.
      [&](int) { return staffbench::TimedMs([&] { read(BareLastPage(f->rows, f->lastPage, true), &sink); }); });
  f->last = last.window;
  f->lastBare = last.bare;
  f->lastPaired = last.paired;
  f->growthMb = (ResidentKb() - before) / 1024.0;
  if (doc->grdPage->Rows() <= doc->grdPage->FixedRows())
    benchdata::FailResult("window", QStringLiteral("the last page is empty"));
}

void MeasureBare(const BareRead& read, Figures* f) {
  long sink = 0;
  const QString all;  // the whole list: no condition
  // The shown statements are measured beside the window's; the plain ones here.
  f->openPlain = MedianMs([&] { BareCountAndPage(read, all, 1, false, &sink); });
  f->groupPlain = MedianMsOf(nullptr, [&](int i) { BareCountAndPage(read, DepartmentWhere(i), 1, false, &sink); });
  f->searchPlain = MedianMs([&] { BareCountAndPage(read, kSearch, 1, false, &sink); });
  f->lastPlain = MedianMsOf(nullptr, [&](int) { read(BareLastPage(f->rows, f->lastPage, false), &sink); });
  f->lastFromEnd = MedianMsOf(nullptr, [&](int) { read(BareLastPageFromTheEnd(f->rows, f->lastPage), &sink); });
}

void Print(const char* engine, long rows, const Figures& f);

// Every department's count and first page, and the whole list's, read once on both sides'
// connections, so that the clicks and openings of both find the same cache state: the side
// measured second would otherwise find the pages the first left, and a server connection is a
// process of its own that pays, once per page it first touches, for mapping the server's
// shared buffers (the window's first click on a department ran up to three times its second).
void WarmBothSides(const BareRead& read) {
  const BareRead window = [](const QByteArray& sql, long* sink) {
    for (RecordsetPtr rs = gSys.DB->OpenRs(QString::fromUtf8(sql)); rs && !rs->Eof(); rs->MoveNext())
      for (int c = 0; c < rs->FieldCount(); ++c) *sink += rs->Value(c).toString().size();
  };
  long sink = 0;
  for (const BareRead* side : {&read, &window}) {
    for (size_t i = 0; i < gDepartments.size(); ++i) BareCountAndPage(*side, DepartmentWhere(int(i)), 1, true, &sink);
    BareCountAndPage(*side, QString(), 1, true, &sink);
  }
}

// Both page sizes on the current data file (gSys.DB) against the bare loop.
void MeasureEngine(const char* engine, const BareRead& read, long rows) {
  // QX_BENCH_PAGES=600 measures that page size alone; the quick setting measures the server
  // with the window's own page size (600) alone: its figures move with the page size as the
  // file's do, and the server's run is the long one.
  long only = qEnvironmentVariable("QX_BENCH_PAGES").toLong();
  if (only == 0 && gServer && benchdata::Quick()) only = 600;
  for (long pageRows : {600L, 200L}) {
    if (only > 0 && pageRows != only) continue;
    gPageRows = pageRows;
    if (ProfileLastPage(engine, read, rows)) continue;
    Figures f;
    f.rows = rows;
    WarmBothSides(read);
    MeasureWindow(read, &f);
    MeasureBare(read, &f);
    Print(engine, rows, f);
  }
}

void Print(const char* engine, long rows, const Figures& f) {
  const QString e = QStringLiteral("%1, pages of %2: ").arg(QLatin1String(engine)).arg(gPageRows);
  auto plainLine = [](double window, double plain) {
    std::printf("    (plain bare %.2f ms: the window %.2f times that)\n", plain, plain > 0 ? window / plain : 0);
  };
  auto paired = [&](const char* what, const benchdata::PairedFigure& figure, double plain, bool part = false) {
    benchdata::PrintPaired(e + QString::fromUtf8(what), "window", "bare", figure, kGoal, part);
    plainLine(figure.ours, plain);
  };
  std::printf("\n%s, %ld staff records, pages of %ld rows:\n", engine, rows, gPageRows);
  std::printf("  the window's list: %s\n", qPrintable(f.listSql));
  benchdata::PrintLimit(e + QStringLiteral("window built and set up"), f.build, kBuildGoalMs, "ms");
  paired("open: window built, list to its first page", f.openPaired, f.openPlain);
  paired("open: the list load alone", f.loadPaired, f.openPlain, true);
  paired("  of which the paged recordset (no window)", f.pagedPaired, f.openPlain);
  paired("department click (a department, its sections)", f.groupPaired, f.groupPlain);
  paired("name search (Name Like '%明%')", f.searchPaired, f.searchPlain);
  paired("last page of a list just loaded", f.lastPaired, f.lastPlain);
  std::printf("  %-44s %8.2f ms (no goal: the same page as a loop reading from the list's end gets it)\n",
              "  the bare loop's last page from the end", f.lastFromEnd);
  benchdata::PrintLimit(e + QStringLiteral("resident growth, window open"), f.growthMb, kMemoryGoalMb, "MB");
}

// ---- round trips on the server, and the server in another room ----------------------------

// What a network between the program and its server costs the window: its round trips, counted
// by the connection itself (exact, whatever the machine's load), after the session's first
// open has read what a session keeps.
constexpr quint64 kOpenTripsGoal = 4;
constexpr quint64 kLoadTripsGoal = 2;
// The window opened to its first page through a relay that delays each direction by half of
// 10 ms, a server a VPN away.
constexpr double kDelayedRoundTripMs = 10;
constexpr double kDelayedOpenGoalS = 0.3;

struct Trips {
  quint64 built = 0, open = 0, load = 0;
};

Trips CountTrips(DataLink& link) {
  BuildWindow()->LoadMainRSToGrid(QString(), 0);  // the session's first open
  Trips t;
  const quint64 start = link.RoundTrips();
  std::unique_ptr<frmDocument> doc = BuildWindow();
  t.built = link.RoundTrips() - start;
  doc->LoadMainRSToGrid(QString(), 0);
  t.open = link.RoundTrips() - start;
  const quint64 before = link.RoundTrips();
  doc->LoadMainRSToGrid(QString(), 0);
  t.load = link.RoundTrips() - before;
  return t;
}

void PrintTrips(const QString& engine) {
  const Trips t = CountTrips(*gSys.DB);
  std::printf("\n%s, round trips of the staff window after the session's first open:\n", qPrintable(engine));
  std::printf("  %s: round trips %llu (no goal of its own: the open's below counts it)\n",
              qPrintable(engine + QStringLiteral(" staff window built")), static_cast<unsigned long long>(t.built));
  benchdata::PrintRoundTrips(engine + QStringLiteral(" staff window open to its first page"), t.open, kOpenTripsGoal);
  benchdata::PrintRoundTrips(engine + QStringLiteral(" list load"), t.load, kLoadTripsGoal);
}

// The window's actions on a second connection to the same database, through a relay on loopback
// that delays every chunk by half the round trip: the seconds a server in another room makes of
// them (medians; the session's first open apart).
void MeasureDelayed(const staffbench::PgServer& pg, const QString& name) {
  qxbench::DelayRelay relay(pg.port.toInt(), kDelayedRoundTripMs);
  if (relay.port() == 0) {
    benchdata::FailResult("delayed", QStringLiteral("the relay could not listen"));
    return;
  }
  auto link = std::make_shared<DataLink>();
  staffbench::PgServer through = pg;
  through.host = QStringLiteral("127.0.0.1");
  through.port = QString::number(relay.port());
  through.pointAt(*link, name);
  if (!link->Open()) {
    benchdata::FailResult("delayed", link->LastError());
    return;
  }
  const QString e = QStringLiteral("PostgreSQL, %1 ms round trips:").arg(kDelayedRoundTripMs);
  staffbench::OnServerLink(link, [&] {
    BuildWindow()->LoadMainRSToGrid(QString(), 0);  // the session's first open
    std::unique_ptr<frmDocument> doc;
    std::vector<double> built, open, load;
    for (int i = 0; i < kRepeats; ++i) {
      doc.reset();
      QElapsedTimer t;
      t.start();
      doc = BuildWindow();
      built.push_back(t.nsecsElapsed() / 1e9);
      doc->LoadMainRSToGrid(QString(), 0);
      open.push_back(t.nsecsElapsed() / 1e9);
      load.push_back(staffbench::TimedMs([&] { doc->LoadMainRSToGrid(QString(), 0); }) / 1e3);
    }
    doc.reset();
    std::printf("\n%s staff window built %.3f s, a list load %.3f s (no goals of their own)\n", qPrintable(e),
                staffbench::Median(built), staffbench::Median(load));
    benchdata::PrintLimit(e + QStringLiteral(" staff window open to its first page"), staffbench::Median(open),
                          kDelayedOpenGoalS, "s");
  });
  link->Close();
}

// The same on a server database made for the run (QX_PG_HOST/QX_PG_PORT/QX_PG_USER given).
void MeasurePg(long rows) {
  staffbench::PgServer pg;
  QString name;
  if (!staffbench::MakeStaffServerDbFromEnvironment("qx_window_bench_", rows, &pg, &name)) return;
  auto link = std::make_shared<DataLink>();
  pg.pointAt(*link, name);
  if (!link->Open() || !link->Execute(kCopyDepartments)) {
    benchdata::FailResult("PostgreSQL", link->LastError());
    link.reset();
    staffbench::DropStaffServerDb(pg, name);
    return;
  }
  PGconn* conn = staffbench::BarePgConnect(pg, name);
  benchdata::PinServerSessions(conn);
  gServer = true;
  staffbench::OnServerLink(link, [&] { MeasureEngine("PostgreSQL over loopback", PgReader(conn), rows); });
  gServer = false;
  staffbench::OnServerLink(link, [&] { PrintTrips(QStringLiteral("PostgreSQL")); });
  MeasureDelayed(pg, name);
  PQfinish(conn);
  link->Close();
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
  const QString file = staffbench::CachedStaffFile(rows);
  if (!PrepareDataFile(file, rows)) return 1;

  // The shipped configuration, copied so that the window's sizer rows stay out of it.
  if (!staffbench::OpenSession(home.path(), file)) return 1;

  if (!LoadDepartments(*gSys.DB)) {
    std::fprintf(stderr, "fewer than two departments under the root\n");
    return 1;
  }
  if (ProfileOnly()) return 0;
  sqlite3* bare = nullptr;
  sqlite3_open_v2(QFile::encodeName(file).constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
  gCountCpus.Place([] { OpenWindow().reset(); });
  MeasureEngine("SQLite data file", SqliteReader(bare), rows);
  sqlite3_close(bare);
  MeasurePg(rows);
  gSys.DB.reset();
  gDbSys.reset();
  return benchdata::ExitCode();
}
