// The pages under the customers' partner window when the current customer changes: the record
// read again and its page filled, through the window (the list's row change), side by side with
// the same statements run by a bare sqlite3 loop:
//   remark   the remark page: the customer read, its remark shown
//   rows     a page of the customer's goods lines (20 a customer): the customer read, the rows
//            read into the page grid with their totals
// Goal: a row change shows its page within 5 ms, well inside a frame, so that arrowing through
// the list never waits on the pages; the ratio to the bare statements is printed beside it (the
// window also prepares the page's grids, toolbar and totals on each change).
//
// 20,000 customers with 400,000 goods lines, in a copy of the shipped template kept in
// bench-data/ between runs; the configuration is a copy of the shipped one with the goods page
// added.
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "StaffBench.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

namespace {

const int kRepeats = benchdata::Sized(25, 15);
constexpr double kGoalMs = 5.0;
constexpr long kCustomers = 20000;
constexpr long kLinesEach = 20;

bool EnsurePagesFile(const QString& file) {
  return staffbench::GenerateSqliteFile(
      file,
      {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                      "INSERT INTO Pub_Customer (ID, GroupID, Code, Name, Remark) "
                      "SELECT i, 1, printf('KH%07d', i), '客户' || i, '备注' || i FROM n")
           .arg(kCustomers),
       QStringLiteral("CREATE TABLE T_CusGoods (ID INT PRIMARY KEY, ObjID INT, CLCode VARCHAR(50), "
                      "CLName VARCHAR(50), Amount DOUBLE)"),
       QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                      "INSERT INTO T_CusGoods SELECT i, 1 + (i - 1) / %2, printf('G%05d', i % 5000), "
                      "'商品' || (i % 5000), i % 17 FROM n")
           .arg(kCustomers * kLinesEach)
           .arg(kLinesEach),
       QStringLiteral("CREATE INDEX T_CusGoods_ObjID ON T_CusGoods (ObjID)"), QStringLiteral("ANALYZE")},
      "the customers with their goods lines");
}

bool AddPages(DataLink& cfg) {
  const QStringList sql = {
      QStringLiteral("Insert Into GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, "
                     "RowHeight, FuncList) Values (9201, 'T_CusGoods', '商品', 0, 1, 1, 0, 300, '')"),
      QStringLiteral("Insert Into GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, "
                     "IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) Values "
                     "(9201, 'ID', 'ID', 'ID', 600, 5, 1, '', 0, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0), "
                     "(9201, 'CLCode', '编码', '编码', 1200, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpEdit', 0, 0, 0), "
                     "(9201, 'CLName', '名称', '名称', 1200, 8, 1, '', 0, 0, 3, 0, 0, '', '', 'tpEdit', 0, 0, 0), "
                     "(9201, 'Amount', '数量', '数量', 900, 5, 1, '', 0, 0, 4, 0, 0, '', 'Sum', 'tpEdit', 0, 0, 0)"),
      QStringLiteral("Insert Into TabPropInfo (ID, ObjID, SoftID, OrderNo, TabData, TabCaption, TabVisible, HasToolBar, "
                     "GridType, GridChild, GridChildWidth, ControlType, OrderType, TableName, ChildTableName, ViewName) "
                     "Values (204, 0, 2, 4, 0, '商品', -1, -1, 9201, 0, 0, 5, 0, 'T_CusGoods', '', '')")};
  for (const QString& s : sql)
    if (!cfg.Execute(s)) {
      std::fprintf(stderr, "cannot add the pages: %s\n", qPrintable(cfg.LastError()));
      return false;
    }
  return true;
}

void ShowPage(frmDocument* doc, const QString& caption) {
  for (int i = 0; i < doc->TabPropEx->count(); ++i)
    if (doc->TabPropEx->tabText(i) == caption) doc->TabPropEx->setCurrentIndex(i);
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  staffbench::UseThrowawayHome(home.path());
  QApplication app(argc, argv);
  QDir().mkpath(QStringLiteral(QX_BENCH_CACHE_DIR));
  const QString file = QStringLiteral(QX_BENCH_CACHE_DIR "/customer-pages-%1.sys").arg(kCustomers);
  if (!EnsurePagesFile(file)) return 1;
  if (!staffbench::OpenSession(home.path(), file)) return 1;
  if (!AddPages(*gDbSys)) return 1;
  mdlReg::SaveSettingValue(QStringLiteral("dlgCustomer2PageSize"), 600);
  mdlReg::SaveSettingValue(QStringLiteral("dlgCustomerCurGroupIndex2001"), -1);

  auto window = std::make_unique<dlgCustomer>();
  window->Init(2, nullptr);
  window->Doc()->SetLoadAll(1);
  window->resize(1400, 800);
  window->show();
  frmDocument* doc = window->Doc();
  FlexGrid* list = doc->grdPage;
  const int dataRows = list->Rows() - list->FixedRows();
  if (dataRows < 100) {
    benchdata::FailResult("list", QStringLiteral("the list shows %1 customers").arg(dataRows));
    return benchdata::ExitCode();
  }
  // Each run moves to another row of the list's first page.
  auto moveTo = [&](int i) { list->SetRow(list->FixedRows() + 1 + i % (dataRows - 1)); };
  auto idAt = [&](int i) { return list->TextMatrix(list->FixedRows() + 1 + i % (dataRows - 1), list->ColIndex("ID")); };

  ShowPage(doc, QStringLiteral("备注"));
  const double remark = staffbench::MedianMs(kRepeats, [&](int) { list->SetRow(list->FixedRows()); }, moveTo);
  ShowPage(doc, QStringLiteral("商品"));
  const double rows = staffbench::MedianMs(kRepeats, [&](int) { list->SetRow(list->FixedRows()); }, moveTo);
  if (doc->grdProp->Rows() - doc->grdProp->FixedRows() != kLinesEach)
    benchdata::FailResult("goods page", QStringLiteral("the goods page shows %1 rows").arg(doc->grdProp->Rows() - doc->grdProp->FixedRows()));

  sqlite3* bare = nullptr;
  sqlite3_open_v2(QFile::encodeName(file).constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
  long sink = 0;
  const double remarkBare = staffbench::MedianMs(kRepeats, nullptr, [&](int i) {
    staffbench::SqliteReadAll(bare, "SELECT * FROM Pub_Customer WHERE ID=" + idAt(i).toUtf8(), &sink);
  });
  const double rowsBare = staffbench::MedianMs(kRepeats, nullptr, [&](int i) {
    staffbench::SqliteReadAll(bare, "SELECT * FROM Pub_Customer WHERE ID=" + idAt(i).toUtf8(), &sink);
    staffbench::SqliteReadAll(bare, "SELECT ID, ObjID, CLCode, CLName, Amount FROM T_CusGoods WHERE ObjID=" +
                                        idAt(i).toUtf8() + " ORDER BY ID", &sink);
  });
  sqlite3_close(bare);

  auto line = [](const char* what, double window, double bareMs) {
    benchdata::PrintLimit(QString::fromUtf8(what), window, kGoalMs, "ms");
    std::printf("    (bare %.3f ms, the window %.1f times that)\n", bareMs, bareMs > 0 ? window / bareMs : 0);
  };
  std::printf("\nSQLite data file, %ld customers, %ld goods lines each:\n", kCustomers, kLinesEach);
  line("remark page of the next customer", remark, remarkBare);
  line("goods page of the next customer", rows, rowsBare);
  window.reset();
  gSys.DB.reset();
  gDbSys.reset();
  return benchdata::ExitCode();
}
