// The customers' partner window on 1,000,000 generated customers (QX_BENCH_ROWS), through its
// own loading path (the list query, paged recordset and grid of the record window it hosts),
// side by side with the same statements run by a bare sqlite3 loop (count, then the page):
//   open    a new partner window of module 2 shown, its list of all customers to the first page
//   search  a name search through the window's list load
//   region  a region of the group tree clicked (another region each run)
// The open and the region click are each measured beside the bare loop's, the pair's order
// alternating.
//   last    the last page of a list just loaded
//   memory  resident growth while the window is open
// Goal: each at most 1.5 x the bare loop's, growth at most 150 MB.
//
// The data file is a copy of the shipped template with the customers written by one statement,
// kept in bench-data/ between runs. The configuration is a copy of the shipped one.
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>
#include <memory>

#include "StaffBench.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"
#include "trees/mdlIndexNodes.h"

namespace {

constexpr int kRepeats = 5;
constexpr double kGoal = 1.5;
constexpr double kMemoryGoalMb = 150;
constexpr int kRegions = 20;  // groups 2 .. 21 under the root
constexpr long kPageRows = 600;

const QString kSearch = QStringLiteral("Name Like '%77%'");

// The template with `rows` customers spread over the regions.
bool EnsureCustomerFile(const QString& file, long rows) {
  QStringList sql;
  for (int g = 2; g < 2 + kRegions; ++g)
    sql << QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Code, Name) Values "
                          "(%1, 1, %1, 'R%1', '区域%1')")
               .arg(g);
  sql << QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO Pub_Customer (ID, GroupID, Code, Name, CorpName, LinkMan, Mobile, TotalJE) "
                        "SELECT i, 2 + i % %2, printf('KH%07d', i), '客户' || i, '公司' || (i % 5000), "
                        "'联系人' || (i % 300), '139' || printf('%08d', i), i % 1000 FROM n")
             .arg(rows)
             .arg(kRegions)
      << QStringLiteral("ANALYZE");
  return staffbench::GenerateSqliteFile(file, sql, "the customers");
}

QByteArray BareList(const QString& where) {
  return QStringLiteral("SELECT * FROM Pub_Customer WHERE %1 ORDER BY Code Asc").arg(where).toUtf8();
}

QByteArray BarePage(const QString& where, long page) {
  return BareList(where) + " LIMIT " + QByteArray::number(kPageRows) + " OFFSET " +
         QByteArray::number((page - 1) * kPageRows);
}

void BareCountAndPage(sqlite3* db, const QString& where, long page, long* sink) {
  staffbench::SqliteReadAll(
      db, QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM Pub_Customer WHERE %1) AS c").arg(where).toUtf8(),
      sink);
  staffbench::SqliteReadAll(db, BarePage(where, page), sink);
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

struct Figures {
  double build = 0, open = 0, openBare = 0, search = 0, searchBare = 0, region = 0, regionBare = 0;
  double last = 0, lastBare = 0, growthMb = 0;
  long lastPage = 0;
};

void Print(long rows, const Figures& f) {
  auto line = [](const char* what, double window, double bare) {
    const double ratio = bare > 0 ? window / bare : 0;
    std::printf("  %-44s window %8.2f ms   bare %8.2f ms   ratio %.2f (goal <= %.1f) %s\n", what, window, bare,
                ratio, kGoal, ratio <= kGoal ? "OK" : "TOO SLOW");
  };
  std::printf("\nSQLite data file, %ld customers, pages of %ld rows:\n", rows, kPageRows);
  std::printf("  %-44s %8.2f ms\n", "window built and set up (no bare counterpart)", f.build);
  line("open: window built, list to its first page", f.open, f.openBare);
  line("open: the list load alone", f.open - f.build, f.openBare);
  line("name search (Name Like '%77%')", f.search, f.searchBare);
  line("region click", f.region, f.regionBare);
  line("last page of a list just loaded", f.last, f.lastBare);
  std::printf("  %-44s %.1f MB (goal <= %.0f MB) %s\n", "resident growth, window open", f.growthMb, kMemoryGoalMb,
              f.growthMb <= kMemoryGoalMb ? "OK" : "TOO MUCH");
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  staffbench::UseThrowawayHome(home.path());
  QApplication app(argc, argv);
  const long rows = staffbench::StaffRows();
  QDir().mkpath(QStringLiteral(QX_BENCH_CACHE_DIR));
  const QString file = QStringLiteral(QX_BENCH_CACHE_DIR "/customers-%1.sys").arg(rows);
  if (!EnsureCustomerFile(file, rows)) return 1;

  if (!staffbench::OpenSession(home.path(), file)) return 1;
  mdlReg::SaveSettingValue(QStringLiteral("dlgCustomer2PageSize"), int(kPageRows));
  // No remembered region: the window opens on the whole list.
  mdlReg::SaveSettingValue(QStringLiteral("dlgCustomerCurGroupIndex2001"), -1);

  sqlite3* bare = nullptr;
  sqlite3_open_v2(QFile::encodeName(file).constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
  long sink = 0;
  Figures f;
  const long before = staffbench::ResidentKb();
  std::unique_ptr<dlgCustomer> window;
  const QString all = QStringLiteral("1=1");
  staffbench::MedianMs(kRepeats, [&](int) { window.reset(); }, [&](int) { window = OpenWindow(); });  // warming
  f.build = staffbench::MedianMs(kRepeats, [&](int) { window.reset(); }, [&](int) { window = OpenWindow(false); });
  // Each opening and click beside the bare loop's, the pair's order alternating: a side measured
  // seconds after the other finds the machine in another state.
  const staffbench::PairedMs open = staffbench::PairedMediansMs(
      2 * kRepeats,
      [&](int) {
        window.reset();
        return staffbench::TimedMs([&] { window = OpenWindow(); });
      },
      [&](int) { return staffbench::TimedMs([&] { BareCountAndPage(bare, all, 1, &sink); }); });
  f.open = open.window;
  f.openBare = open.bare;
  frmDocument* doc = window->Doc();
  if (doc->grdPage->Rows() - doc->grdPage->FixedRows() != kPageRows)
    std::fprintf(stderr, "window: the first page has %d rows\n", doc->grdPage->Rows() - doc->grdPage->FixedRows());
  f.search = staffbench::MedianMs(kRepeats, [&] { doc->LoadMainRSToGrid(kSearch, 0); });
  const staffbench::PairedMs region = staffbench::PairedMediansMs(
      2 * kRepeats,
      [&](int i) {
        QTreeWidgetItem* node = mdlIndex::NodeByKey(doc->treeGroup, QStringLiteral("%1K").arg(2 + i % kRegions));
        return staffbench::TimedMs([&] { doc->treeGroup_NodeClick(node); });
      },
      [&](int i) { return staffbench::TimedMs([&] { BareCountAndPage(bare, RegionWhere(i), 1, &sink); }); });
  f.region = region.window;
  f.regionBare = region.bare;
  doc->treeGroup_NodeClick(doc->treeGroup->topLevelItem(0));
  f.last = staffbench::MedianMs(
      kRepeats,
      [&](int) {
        doc->LoadMainRSToGrid(QString(), 0);
        f.lastPage = doc->PageCount();
      },
      [&](int) { doc->ShowListPage(f.lastPage); });
  f.growthMb = (staffbench::ResidentKb() - before) / 1024.0;

  f.searchBare = staffbench::MedianMs(kRepeats, [&] { BareCountAndPage(bare, kSearch, 1, &sink); });
  f.lastBare = staffbench::MedianMs(kRepeats, nullptr,
                                    [&](int) { staffbench::SqliteReadAll(bare, BarePage(all, f.lastPage), &sink); });
  Print(rows, f);
  sqlite3_close(bare);
  window.reset();
  gSys.DB.reset();
  gDbSys.reset();
  return 0;
}
