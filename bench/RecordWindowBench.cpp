// The personnel record window on 1,000,000 generated staff records, through its own loading
// path (the window's list query, paged recordset and grid), side by side with the same
// statements run by a bare sqlite3 loop (count, then the page's rows):
//   open    a new window of module 17 shown, and the list of all staff to its first page (the
//           window's own building is given apart: it has no counterpart in a bare loop)
//   group   a department clicked in the group tree (the department and its sections)
//   search  a name search through LoadMainRSToGrid with a condition text
//   last    going to the last page of the whole list
//   memory  resident growth while the window is open
// Goal: each at most 1.5 x the bare loop's, growth at most 150 MB.
//
// The data file of the paged-list benchmark is reused (bench-data/, QX_BENCH_ROWS rows,
// default 1,000,000; generated here when missing); its departments are copied into the
// personnel module's group table. The configuration is a copy of the shipped one.
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "PersonnelGen.h"
#include "grid/GridDispCache.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqliteBackend.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "records/mdlIndexNodes.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

namespace {

constexpr int kRepeats = 5;
constexpr double kGoal = 1.5;
constexpr double kMemoryGoalMb = 150;

const QString kDeptKey = QStringLiteral("1001K");
const QString kSearch = QStringLiteral("Name Like '%明%'");

long ResidentKb() {
  QFile f(QStringLiteral("/proc/self/statm"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> parts = f.readAll().split(' ');
  return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

double MedianMs(const std::function<void()>& run) {
  std::vector<double> ms;
  run();  // warm the caches once
  for (int i = 0; i < kRepeats; ++i) {
    QElapsedTimer t;
    t.start();
    run();
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// ---- the bare loop ---------------------------------------------------------------------------

void BareReadAll(sqlite3* db, const QByteArray& sql, long* sink) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "bare: %s\n", sqlite3_errmsg(db));
    return;
  }
  while (sqlite3_step(st) == SQLITE_ROW)
    for (int c = 0; c < sqlite3_column_count(st); ++c)
      *sink += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 1 : 0);
  sqlite3_finalize(st);
}

long gPageRows = 600;  // the window's default page size, then the paged-list benchmark's

QByteArray BareList(const QString& where) {
  return QStringLiteral("SELECT * FROM RS_Employee WHERE %1 ORDER BY Code Asc").arg(where).toUtf8();
}

// The count of the list and one page of it, as a list window needs them.
void BareCountAndPage(sqlite3* db, const QString& where, long page, long* sink) {
  // Counted without the order, which a count does not need.
  BareReadAll(db, QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM RS_Employee WHERE %1) AS c")
                      .arg(where)
                      .toUtf8(),
              sink);
  BareReadAll(db, BareList(where) + " LIMIT " + QByteArray::number(gPageRows) + " OFFSET " +
                      QByteArray::number((page - 1) * gPageRows),
              sink);
}

// ---- the data ------------------------------------------------------------------------------

bool PrepareDataFile(const QString& file, long rows) {
  if (!QFile::exists(file)) {
    QElapsedTimer t;
    t.start();
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    QFile::copy(QStringLiteral(QX_BENCH_DATA_DIR "/tmpqx.sys"), part);
    QFile(part).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    qxdb::SqliteBackend backend;
    qxdb::ConnectParams params;
    params.source = part;
    qxgen::PersonnelOptions o;
    o.rows = rows;
    QString error;
    if (!backend.open(params, &error) || !qxgen::GeneratePersonnel(backend, o, &error) ||
        !qxdb::RunStatement(backend, QStringLiteral("ANALYZE"), {}, &error)) {
      std::fprintf(stderr, "cannot generate the data file: %s\n", qPrintable(error));
      return false;
    }
    backend.close();
    QFile::rename(part, file);
    std::printf("SQLite: %ld records generated in %.1f s\n", rows, t.elapsed() / 1000.0);
  }
  // The generated departments as the personnel module's group tree, under its root.
  DataLink db;
  db.DBSource = file;
  if (!db.Open()) return false;
  return db.Execute(QStringLiteral(
      "Insert Into RS_EmpGroup (ID, ParentID, OrderNo, Code, Name) "
      "Select ID, Case When ParentID = 0 Then 1 Else ParentID End, OrderNo, Code, Name "
      "From Sys_UGroup Where ID Not In (Select ID From RS_EmpGroup)"));
}

// ---- the window ----------------------------------------------------------------------------

struct Figures {
  double build = 0, open = 0, openBare = 0, group = 0, groupBare = 0, search = 0, searchBare = 0;
  double last = 0, lastBare = 0, growthMb = 0;
  long lastPage = 0;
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

// The median of a few openings; the window of each run is closed outside the timing.
void MeasureOpen(Figures* f, std::unique_ptr<frmDocument>* kept) {
  std::vector<double> build, open;
  for (int i = 0; i <= kRepeats; ++i) {
    kept->reset();
    QElapsedTimer t;
    t.start();
    std::unique_ptr<frmDocument> doc = BuildWindow();
    const double built = t.nsecsElapsed() / 1e6;
    if (!doc->LoadMainRSToGrid(QString(), 0)) std::fprintf(stderr, "window: the list did not load\n");
    const double loaded = t.nsecsElapsed() / 1e6;
    if (i > 0) {  // the first run warms the caches
      build.push_back(built);
      open.push_back(loaded);
    }
    *kept = std::move(doc);
  }
  std::sort(build.begin(), build.end());
  std::sort(open.begin(), open.end());
  f->build = build[build.size() / 2];
  f->open = open[open.size() / 2];
}

void MeasureWindow(Figures* f) {
  const long before = ResidentKb();
  std::unique_ptr<frmDocument> doc;
  MeasureOpen(f, &doc);
  QTreeWidgetItem* dept = mdlIndex::NodeByKey(doc->treeGroup, kDeptKey);
  if (!dept) {
    std::fprintf(stderr, "window: no department %s in the group tree\n", qPrintable(kDeptKey));
    return;
  }
  f->group = MedianMs([&] { doc->treeGroup_NodeClick(dept); });
  f->search = MedianMs([&] { doc->LoadMainRSToGrid(kSearch, 0); });
  doc->LoadMainRSToGrid(QString(), 0);
  f->lastPage = doc->PageCount();
  f->last = MedianMs([&] {
    // Away and back, so that each run reaches the last page from the first.
    doc->ShowListPage(1);
    doc->ShowListPage(f->lastPage);
  });
  f->growthMb = (ResidentKb() - before) / 1024.0;
  if (doc->grdPage->Rows() <= doc->grdPage->FixedRows())
    std::fprintf(stderr, "window: the last page is empty\n");
}

void MeasureBare(const QString& file, const QString& deptWhere, Figures* f) {
  sqlite3* bare = nullptr;
  sqlite3_open_v2(QFile::encodeName(file).constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
  long sink = 0;
  f->openBare = MedianMs([&] { BareCountAndPage(bare, QStringLiteral("1=1"), 1, &sink); });
  f->groupBare = MedianMs([&] { BareCountAndPage(bare, deptWhere, 1, &sink); });
  f->searchBare = MedianMs([&] { BareCountAndPage(bare, kSearch, 1, &sink); });
  f->lastBare = MedianMs([&] {
    BareReadAll(bare, BareList(QStringLiteral("1=1")) + " LIMIT " + QByteArray::number(gPageRows), &sink);
    BareReadAll(bare, BareList(QStringLiteral("1=1")) + " LIMIT " + QByteArray::number(gPageRows) +
                          " OFFSET " + QByteArray::number((f->lastPage - 1) * gPageRows),
                &sink);
  });
  sqlite3_close(bare);
}

void Print(long rows, const Figures& f) {
  auto line = [](const char* what, double window, double bare) {
    const double ratio = bare > 0 ? window / bare : 0;
    std::printf("  %-44s window %8.2f ms   bare %8.2f ms   ratio %.2f (goal <= %.1f) %s\n", what,
                window, bare, ratio, kGoal, ratio <= kGoal ? "OK" : "TOO SLOW");
  };
  std::printf("\nSQLite data file, %ld staff records, pages of %ld rows:\n", rows, gPageRows);
  std::printf("  %-44s %8.2f ms\n", "window built and set up (no bare counterpart)", f.build);
  line("open: window built, list to its first page", f.open, f.openBare);
  line("open: the list load alone", f.open - f.build, f.openBare);
  line("department click (6 groups)", f.group, f.groupBare);
  line("name search (Name Like '%明%')", f.search, f.searchBare);
  line("first page, then the last page", f.last, f.lastBare);
  std::printf("  %-44s %.1f MB (goal <= %.0f MB) %s\n", "resident growth, window open", f.growthMb,
              kMemoryGoalMb, f.growthMb <= kMemoryGoalMb ? "OK" : "TOO MUCH");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Options and window places go to a throwaway home, not the user's.
  QTemporaryDir home;
  qputenv("HOME", QFile::encodeName(home.path()));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
  QApplication app(argc, argv);
  const long rows = qEnvironmentVariableIsEmpty("QX_BENCH_ROWS")
                        ? 1000000
                        : qEnvironmentVariable("QX_BENCH_ROWS").toLong();
  QDir().mkpath(QStringLiteral(QX_BENCH_CACHE_DIR));
  const QString file = QStringLiteral(QX_BENCH_CACHE_DIR "/staff-%1.sys").arg(rows);
  if (!PrepareDataFile(file, rows)) return 1;

  // The shipped configuration, copied so that the window's sizer rows stay out of it.
  const QString cfg = home.filePath(QStringLiteral("qxcfg.sys"));
  QFile::copy(QStringLiteral(QX_BENCH_DATA_DIR "/qxcfg.sys"), cfg);
  QFile(cfg).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  gDbSys = std::make_shared<DataLink>();
  gDbSys->DBSource = cfg;
  gSys.DB = std::make_shared<DataLink>();
  gSys.DB->DBSource = file;
  if (!gDbSys->Open() || !gSys.DB->Open()) {
    std::fprintf(stderr, "cannot open the databases\n");
    return 1;
  }
  mdlReg::InitRegKeys(QStringLiteral("SOFTWARE\\Tavrix\\qxrecords"), QStringLiteral("Postion"),
                      QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
  gSoftID = 17;
  gSys.CfgVer = 7;
  gSys.UserID = 1;
  gSys.PermUserID = 1;
  gSys.UserName = QStringLiteral("Admin");

  for (long pageRows : {600L, 200L}) {
    gPageRows = pageRows;
    Figures f;
    MeasureWindow(&f);
    MeasureBare(file, QStringLiteral("GroupID In (1001,1002,1003,1004,1005,1006)"), &f);
    Print(rows, f);
  }
  gSys.DB.reset();
  gDbSys.reset();
  return 0;
}
