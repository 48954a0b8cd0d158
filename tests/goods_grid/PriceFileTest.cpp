// Price-list files: the grid's lines exported into a copy of the template and their prices
// taken back into another bill's lines.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "goods/mdlMtl.h"
#include "grid/clsMtl.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace {

// Runs price-list export and import over real files, then fills a grid from a query. In the first
// fixture, add puts a goods line and its row into the grid, mdlMtl writes or reads the file at
// path, and stored reads that file back through a link of its own. Answers to message boxes and
// file dialogs are queued on the modal driver before the call that raises them. The second fixture
// needs an open data database and a recorder standing in as main window. Global state is reset
// around each test.
class PriceFileTest : public TempInstallTest {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    ResetParmGlobals();
    gParm.MoneyLen = 2;
    grid.SetCols(5);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    grid.SetRows(1);
    const char* keys[] = {"CLCode", "Unit", "CJPrice", "SumP"};
    // Column 0 is the fixed one, so the keys take columns 1 to 4 and SumP is the column 4 read
    // after an import.
    for (int c = 0; c < 4; ++c) grid.SetColKey(c + 1, QString::fromLatin1(keys[c]));
    path = install.root() + QStringLiteral("/prices.mtl");
  }
  void TearDown() override {
    ResetParmGlobals();
    ResetSysGlobals();
  }
  // Grows the grid by one row and writes the line into it. The caller gets the same object that
  // the row holds, so an import's price change shows through the returned pointer.
  clsMtlPtr add(const char* code, const char* unit, double cjPrice, double amount, double cess = 0) {
    auto l = std::make_shared<clsMtl>();
    l->Code = QString::fromUtf8(code);
    l->Unit = QString::fromUtf8(unit);
    l->SetCJPrice(cjPrice);
    l->SetAmount(amount);
    l->Cess = cess;
    grid.SetRows(grid.Rows() + 1);
    mdlMtl::UpdateMtlToGrid(&grid, l, grid.Rows() - 1, false);
    return l;
  }
  QStringList stored() {
    DataLink link;
    link.DBSource = path;
    EXPECT_TRUE(link.Open());
    return testdb::Rows(link, QStringLiteral("Select Code, Unit, CJPrice, Cess From Pub_CJPrice Order By ID"));
  }
  // Checked after a finished and after a failed export: neither may leave the .part file beside
  // the target.
  bool leftovers() { return QFile::exists(path + QStringLiteral(".part")); }

  FlexGrid grid;
  QString path;
  std::vector<ErrorRecord> errors;
  // Bound to errors, which therefore has to be declared first.
  ErrorRecorder recorder{errors};
  ModalDriver modal;
};

TEST_F(PriceFileTest, ExportWritesTheLinesIntoACompleteFileOrLeavesTheOldOne) {
  add("A01", "个", 2.5, 3, 13);
  add("B02", "箱", 10, 1);
  modal.answer(QStringLiteral("已经成功导出！"), vbOK);
  modal.answerFile(QString(), path);
  // -1 exports and 1 imports; both ask for the file name.
  mdlMtl::LoadProp(&grid, -1);
  EXPECT_EQ(stored(), (QStringList{QStringLiteral("A01|个|2.5|13"), QStringLiteral("B02|箱|10|0")}));
  EXPECT_FALSE(leftovers());

  // A line that cannot be stored fails the export part-way: the earlier file stays whole.
  grid.SetRows(1);
  // A line that can be stored goes first, so the failure comes after the export has begun writing.
  add("C03", "个", 1, 1);
  add(std::string(300, 'x').c_str(), "个", 1, 1);
  EXPECT_FALSE(mdlMtl::ExportPriceFile(&grid, path));
  EXPECT_EQ(stored(), (QStringList{QStringLiteral("A01|个|2.5|13"), QStringLiteral("B02|箱|10|0")}));
  EXPECT_FALSE(leftovers());
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back().procedure, QStringLiteral("LoadProp"));

  // An empty grid empties the file's list.
  grid.SetRows(1);
  modal.answer(QStringLiteral("已经成功导出！"), vbOK);
  EXPECT_TRUE(mdlMtl::ExportPriceFile(&grid, path));
  EXPECT_EQ(stored(), QStringList());
}

TEST_F(PriceFileTest, ImportTakesPricesByCodeAndUnit) {
  add("A01", "个", 2.5, 3);
  add("A01", "个", 9, 1);  // a second line of the same key: the first one's prices count
  add("B02", "箱", 10, 1);
  modal.answer(QStringLiteral("已经成功导出！"), vbOK);
  ASSERT_TRUE(mdlMtl::ExportPriceFile(&grid, path));

  grid.SetRows(1);
  // The import replaces price 1 by the 2.5 of the first A01 record and keeps the quantity 4, so
  // the row's sum becomes 2.5 x 4 = 10.
  const clsMtlPtr a = add("A01", "个", 1, 4);
  const clsMtlPtr other = add("B02", "个", 7, 2);  // same code, other unit
  const clsMtlPtr none = add("Z", "个", 3, 1);
  modal.answer(QStringLiteral("已经成功导入！"), vbOK);
  modal.answerFile(QString(), path);
  mdlMtl::LoadProp(&grid, 1);
  EXPECT_EQ(a->CJPrice(), 2.5);
  EXPECT_EQ(a->Amount(), 4);
  EXPECT_EQ(other->CJPrice(), 7);
  EXPECT_EQ(none->CJPrice(), 3);
  // Every row is recalculated, matched or not.
  EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("10"));
  EXPECT_EQ(grid.TextMatrix(2, 4), QStringLiteral("14"));
  EXPECT_TRUE(errors.empty());
}

}  // namespace

namespace {

// What a grid load shows on the main window's progress display.
class GoodsProgressRecorder : public IMainWindow {
 public:
  bool OpenFile(int) override { return false; }
  void SetProgressOn(const QString& caption) override { shown << QStringLiteral("on ") + caption; }
  void SetProgressValue(int value) override { shown << QString::number(value); }
  void SetProgressStep(int) override {}
  void SetProgressOff(const QString&) override { shown << QStringLiteral("off"); }
  QWidget* Widget() override { return nullptr; }
  QStringList shown;
};

class GoodsLoadTest : public TempInstallTest {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    testdb::OpenDataDb(install);
    // Without the example goods, the query returns just the three records inserted by the test.
    testdb::RemoveExampleGoods(*gSys.DB);
    SetMainWindow(&main);
  }
  void TearDown() override {
    // The window pointer is cleared here because main is destroyed after TearDown.
    SetMainWindow(nullptr);
    ResetSysGlobals();
  }
  GoodsProgressRecorder main;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
};

TEST_F(GoodsLoadTest, AQueryFillsTheGridWithOneSavedLinePerRecord) {
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, SalePrice) Values (1, 'A01', '螺丝', 1.2), "
                                        "(2, 'A02', '螺母', 0.8), (3, 'A03', '垫片', 0.1)"));
  FlexGrid grid;
  grid.SetCols(3);
  grid.SetFixedCols(1);
  grid.SetFixedRows(1);
  grid.SetRows(5);  // rows of an earlier load go first
  grid.SetColKey(1, QStringLiteral("Code"));
  grid.SetColKey(2, QStringLiteral("SalePrice"));
  ASSERT_TRUE(mdlMtl::LoadMtlRsToGrid(&grid, gSys.DB.get(), QStringLiteral("Select * From Pub_CJB Order By Code")));
  ASSERT_EQ(grid.Rows(), 4);
  // The fixed column carries the row number.
  EXPECT_EQ(grid.RowTexts(3), (QStringList{QStringLiteral("3"), QStringLiteral("A03"), QStringLiteral("0.1")}));
  EXPECT_EQ(grid.Row(), 1);
  for (int r = 1; r < 4; ++r) {
    const clsMtlPtr line = mdlMtl::MtlOfRowData(grid.RowData(r));
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->IsSaved);
  }
  EXPECT_NE(mdlMtl::MtlOfRowData(grid.RowData(1)), mdlMtl::MtlOfRowData(grid.RowData(2)));
  // Progress is the rounded percentage of records done: 1 of 3 gives 33, 2 of 3 gives 67.
  EXPECT_EQ(main.shown, (QStringList{QStringLiteral("on 正在加载分部分项数据到网格"), QStringLiteral("0"), QStringLiteral("33"),
                                     QStringLiteral("67"), QStringLiteral("100"), QStringLiteral("off")}));

  // A query without records returns false and cuts the grid to its heading row, but records no
  // error.
  EXPECT_FALSE(mdlMtl::LoadMtlRsToGrid(&grid, gSys.DB.get(), QStringLiteral("Select * From Pub_CJB Where 1=2")));
  EXPECT_EQ(grid.Rows(), 1);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
