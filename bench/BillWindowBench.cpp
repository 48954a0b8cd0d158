// The bill window on a stored 500-line purchase receipt (kind 31, goods lines in JXC_IOCKCJB):
//   load    `LoadProp` of the bill into the window's line grid, side by side with the same
//           lines read by the same statement and `Serial`-loaded into goods lines without a
//           grid; both cold (a new connection before each run: no statement kept)
//   shown   a new window opened on the bill and shown (set-up, header, lines, totals)
//   edit    one quantity cell typed and committed through the edit cycle: the line, its row
//           and every total of the bill recomputed
// How it is measured: the load runs in pairs with its bare loop, the pair's order alternating and
// the first pair warming both sides alike; its figure is the median of the pairs' ratios (window
// over bare, moments apart, so that the machine's state of the moment falls on both alike), not
// the ratio of two medians taken apart (benchdata::MeasurePairs), pairs being added until that
// median settles. Shown and edit are medians of their runs against fixed limits.
// Goal: load at most 2 x the bare loop; shown at most 500 ms; edit under 50 ms.
//
// The data file is a copy of the shipped template with 500 goods and the receipt saved through
// the bill operation; the configuration is a copy of the shipped one.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <memory>

#include "StaffBench.h"
#include "common/AppInfo.h"
#include "bills/OrderModel.h"
#include "bills/clsOrder.h"
#include "billwindow/dlgOrder.h"
#include "bills/mdlJxcLines.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcTables.h"
#include "grid/MtlNotifier.h"
#include "grid/clsMtl.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace {

constexpr int kLines = 500;
const int kRepeats = benchdata::Sized(7, 5);
// The load takes tens of milliseconds: at least more pairs than the other figures' runs, and more
// until the median of their ratios settles, so that a busy moment of the machine moves no figure.
const benchdata::PairPlan kLoadPairs = benchdata::SettlingPairs(benchdata::Sized(15, 11), 41, 8000);
constexpr double kLoadGoal = 2.0;
constexpr double kShownGoalMs = 500;
constexpr double kEditGoalMs = 50;
const QString kCode = QStringLiteral("BW500");
const QString kWarehouse = QStringLiteral("主仓");

QString gFile;

// A new connection to the data file as the session's: nothing prepared, nothing kept.
bool Reconnect() {
  gSys.DB.reset();
  gSys.DB = std::make_shared<DataLink>();
  gSys.DB->DBSource = gFile;
  if (gSys.DB->Open()) return true;
  std::fprintf(stderr, "BillWindowBench: %s\n", qPrintable(gSys.DB->LastError()));
  return false;
}

// The goods and the receipt, saved as the window saves a bill: header, lines, stock postings.
bool StoreReceipt() {
  DataLink& db = *gSys.DB;
  if (!db.ExecuteBound(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                      "INSERT INTO Pub_CJB (ID, Code, Name, Unit, CostPrice) "
                                      "SELECT i, 'G' || i, '商品' || i, '个', 1 FROM n")
                           .arg(kLines),
                       {})) {
    std::fprintf(stderr, "BillWindowBench: %s\n", qPrintable(db.LastError()));
    return false;
  }
  clsOrder bill;
  bill.SetOrderType(31);
  bill.Code = kCode;
  bill.InCK = kWarehouse;
  bill.InOutType = 1;
  bill.BillMan = gSys.UserName;
  bill.BillDate = QStringLiteral("2024-06-01");
  QList<clsMtlPtr> lines;
  for (int k = 0; k < kLines; ++k) {
    auto line = std::make_shared<clsMtl>();
    line->ID = -1;
    line->Code = QStringLiteral("G%1").arg(k + 1);
    line->name = QStringLiteral("商品%1").arg(k + 1);
    line->Unit = QStringLiteral("个");
    line->SetAmount(1 + k % 9);
    line->SetOriginPrice(3.25 + k % 7);
    line->SetCJPrice(3.25 + k % 7);
    line->Cess = 13;
    lines << line;
  }
  mdlMtl::MtlMessages messages;
  TransScope t(db);
  qint32 newId = 0;
  const bool ok = t.Active() && mdlJxc::AddOrder(bill) &&
                  mdlJxc::SaveMtlLines(db, bill, lines, 1, kWarehouse, newId) && t.Commit();
  if (!ok) std::fprintf(stderr, "BillWindowBench: the receipt was not saved: %s\n", qPrintable(messages.Joined()));
  return ok;
}

// A new bill window on the stored receipt; shown when `show`.
std::unique_ptr<dlgOrder> OpenWindow(bool show) {
  auto w = std::make_unique<dlgOrder>();
  OrderRef ref;
  ref.Code = kCode;
  ref.OrderType = 31;
  ref.OperType = 3;
  w->Init(&ref, 31, 0, 0, QString());
  if (show) {
    w->show();
    QApplication::processEvents();
  } else {
    w->Form_Load();
  }
  return w;
}

// The bare loop: the lines' statement as the window runs it, each row into a goods line.
QList<clsMtlPtr> ReadLines() {
  QList<clsMtlPtr> lines;
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From JXC_IOCKCJB  Where BillCode = ") + SqlStr(kCode) +
                                    QStringLiteral(" Order By OrderNo "));
  if (!rs) return lines;
  for (; !rs->Eof(); rs->MoveNext()) {
    auto line = std::make_shared<clsMtl>();
    line->Serial(true, rs.get());
    line->BillCode = kCode;
    lines << line;
  }
  return lines;
}

int LineRows(FlexGrid* g) { return g->Rows() - g->FixedRows(); }

// The sum of the grid's line amounts (SumP), read from the cells.
double GridSum(FlexGrid* g) {
  const int col = g->ColIndex(QStringLiteral("SumP"));
  double sum = 0;
  for (int r = g->FixedRows(); col >= 0 && r < g->Rows(); ++r) sum += g->TextMatrix(r, col).toDouble();
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  staffbench::UseThrowawayHome(home.path());
  QApplication app(argc, argv);
  AppInfo::PinLocalTimeZone();  // as the program does
  gFile = QDir(home.path()).filePath(QStringLiteral("bills.sys"));
  if (!QFile::copy(QStringLiteral(QX_BENCH_DATA_DIR "/tmpqx.sys"), gFile) ||
      !QFile(gFile).setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
      !staffbench::OpenSession(home.path(), gFile))
    return 1;
  mdlJxc::InstallOrderTables();
  gParm.MoneyLen = 2;
  gParm.AllowZeroKC = 1;
  if (!StoreReceipt()) return 1;

  // ---- load: the window's LoadProp against the bare loop, both on a new connection ----------
  std::unique_ptr<dlgOrder> window = OpenWindow(true);
  mdlJxc::OrderModel& model = window->Model();
  FlexGrid* grid = window->grdPage();
  if (LineRows(grid) != kLines) {
    benchdata::FailResult("BillWindowBench", QString::asprintf("the window shows %d lines, not %d", LineRows(grid), kLines));
    return benchdata::ExitCode();
  }
  QList<clsMtlPtr> bare;
  bool connected = true;
  int loaded = 0;
  // The two sides in turns, so that a busy moment of the machine falls on both alike; each side's
  // old rows (and their lines) go and its new connection is made before its time starts.
  const staffbench::PairedMs load = staffbench::PairedMediansMs(
      kLoadPairs,
      [&](int) {
        grid->SetRows(grid->FixedRows());
        connected = connected && Reconnect();
        const double ms = staffbench::TimedMs([&] { model.LoadProp(*model.mcOrder, grid); });
        loaded = LineRows(grid);
        return ms;
      },
      [&](int) {
        bare.clear();
        connected = connected && Reconnect();
        return staffbench::TimedMs([&] { bare = ReadLines(); });
      });
  if (!connected) return 1;
  if (loaded != kLines || bare.size() != kLines) {
    benchdata::FailResult("BillWindowBench", QString::asprintf("loaded %d lines into the grid and %d bare", loaded, int(bare.size())));
    return benchdata::ExitCode();
  }

  // ---- edit: one quantity typed, the row and the totals recomputed ---------------------------
  const int amountCol = grid->ColIndex(QStringLiteral("Amount"));
  if (amountCol < 0) {
    benchdata::FailResult("BillWindowBench", QStringLiteral("the line grid has no Amount column"));
    return benchdata::ExitCode();
  }
  const int row = grid->FixedRows() + kLines / 2;
  bool edited = true;
  const double edit = staffbench::MedianMs(kRepeats, nullptr, [&](int i) {
    grid->SetRow(row);
    grid->SetCol(amountCol);
    edited = edited && grid->EditCell();
    grid->SetEditText(QString::number(20 + i));
    edited = edited && grid->FinishEditing();
  });
  const double totalShown = model.mcOrder->TotalPrice;
  const double totalCells = GridSum(grid);
  FlexGrid* sum = window->grdSum();
  const int sumCol = sum->ColIndex(QStringLiteral("SumP"));
  const double totalRow = sumCol < 0 ? totalCells : sum->TextMatrix(sum->Rows() - 1, sumCol).toDouble();
  if (!edited || grid->TextMatrix(row, amountCol).toDouble() != 20 + kRepeats ||
      std::fabs(totalShown - totalCells) > 0.005 || std::fabs(totalRow - totalCells) > 0.005) {
    benchdata::FailResult("BillWindowBench", QString::asprintf("the edit did not reach the totals (cell %s, bill %.2f, totals row %.2f, lines %.2f)",
                 qPrintable(grid->TextMatrix(row, amountCol)), totalShown, totalRow, totalCells));
    return benchdata::ExitCode();
  }
  model.mbChanged = false;
  window.reset();

  // ---- shown: a new window on the bill, shown ------------------------------------------------
  const double shown = staffbench::MedianMs(kRepeats, [&](int) { window.reset(); }, [&](int) { window = OpenWindow(true); });
  const int shownRows = LineRows(window->grdPage());
  window->Model().mbChanged = false;
  window.reset();

  if (shownRows != kLines)
    benchdata::FailResult("window shown", QStringLiteral("%1 lines shown, not %2").arg(shownRows).arg(kLines));
  std::printf("\nSQLite data file, a %d-line purchase receipt (kind 31), median of %d runs (the load: in pairs):\n",
              kLines, kRepeats);
  benchdata::PrintPaired(QStringLiteral("LoadProp into the line grid (cold)"), "window", "bare", load.paired, kLoadGoal);
  benchdata::PrintLimit(QStringLiteral("window shown with the bill"), shown, kShownGoalMs, "ms");
  benchdata::PrintLimit(QStringLiteral("one cell edited, every total recomputed"), edit, kEditGoalMs, "ms");
  if (load.paired.ratio < 0.5)
    std::printf("  the window's load took less than half the bare loop: it does less work or keeps a cache\n");
  return benchdata::ExitCode();
}
