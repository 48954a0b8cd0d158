// 自动盘点 of a stock-taking bill: the line grid becomes the book stock of the header's warehouse.
#include <algorithm>

#include <QDate>

#include "billwindow/dlgOrder.h"
#include "billwindow_window/OrderWindowFixture.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "support/AnlyHistoryFixture.h"

namespace {

const char* const kStockTakingAsk = "自动盘点将用账面库存替换现有的明细，是否继续？";

class AnlyStockTakingTest : public OrderWindowFixture {
 protected:
  AnlyStockTakingTest() : OrderWindowFixture(QStringLiteral("qx_stocktaking")) {}
  void SetUp() override {
    OrderWindowFixture::SetUp();
    if (IsSkipped()) return;
    // The stock-taking kind with its warehouse field, and a line grid that shows the book and
    // the counted quantity.
    // A layout of the test's own, in place of the shipped header and stock-taking grid: the
    // goods line grid with the book and counted quantities beside the origin price.
    testdb::Exec(*gDbSys, "DELETE FROM OrderField WHERE OrderType=56");
    testdb::Exec(*gDbSys, "UPDATE OrderList SET ChildGridType=121 WHERE OrderType=56");
    testdb::Exec(*gDbSys,
                 "INSERT INTO OrderField (ID, ObjID, OrderType, GridType, Row, Col, Code, Field, Title, Style, RowCount, "
                 "ColCount, HasButton, CmbStyle, IsLocked, \"notnull\", DataType, DataFormat) VALUES (5604, 56, 56, 0, 1, "
                 "2, 'InCK', 'InCK', '盘点仓库', 1, 1, 1, 0, 0, 0, 0, 0, 0)");
    testdb::Exec(*gDbSys,
                 "INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, "
                 "OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES "
                 "(121, 'QMAmount', '账面数量', '账面数量', 900, 5, 7, '', 0, 0, 20, 0, 0, '', '', 'tpRead', 0, 0, 0), "
                 "(121, 'PDAmount', '盘点数量', '盘点数量', 900, 5, 7, '', 0, 0, 21, 0, 0, '', '', 'tpEdit', 0, 0, 0)");
    anlyhistory::WriteHistory(db());
  }
  // A bill of one line (warehouse, code, quantity) into stock, dated `date`.
  void receive(const char* code, const QString& date, const char* ck, const char* item, double amount) {
    const QByteArray d = date.toUtf8();
    anlyhistory::Bill b{code, 31, d.constData(), ck, "", "", "", 0, {{item, "品", "个", "", ck, 1, amount, 1, amount}}};
    anlyhistory::WriteBill(db(), b, ++headerID_, &lineID_);
  }
  dlgOrder& openStockTaking(const QString& warehouse) {
    dlgOrder& w = openWindow(56);
    ControlItem* ck = w.CtrlItems()->GetItem(QStringLiteral("InCK"));
    EXPECT_TRUE(ck);
    if (ck) ck->SetText(warehouse);
    return w;
  }
  // "code|book|counted|difference|origin price" of each line, in code order.
  QStringList lines() {
    FlexGrid* g = win->grdPage();
    auto cell = [&](int r, const char* key) { return g->TextMatrix(r, g->ColIndex(QString::fromLatin1(key))); };
    QStringList out;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      out << QStringList{cell(r, "CLCode"), cell(r, "QMAmount"), cell(r, "PDAmount"), cell(r, "Amount"),
                         cell(r, "OriginPrice")}
                 .join(QLatin1Char('|'));
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  int headerID_ = 9500, lineID_ = 9500;
};

// The book quantity of each item and unit of the warehouse before today: other warehouses, voided
// bills and today's movements stay out; a negative book quantity is listed too; the difference
// starts at 0 and the prices are the goods' cost price (none for an item the goods list lacks).
TEST_P(AnlyStockTakingTest, TheLinesBecomeTheBookStockOfTheWarehouse) {
  const QString today = QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" 08:00:00");
  const QString earlier = QDate::currentDate().addDays(-3).toString(Qt::ISODate) + QStringLiteral(" 08:00:00");
  receive("T-1", today, "主仓", "A01", 7);
  dlgOrder& w = openStockTaking(QStringLiteral("主仓"));
  w.CmdBarsExecute(33);
  EXPECT_EQ(lines(), (QStringList{"A01|10|10|0|2", "B02|5|5|0|3", "C03|-4|-4|0|5", "D04|9|9|0|1", "E05|7|7|0|2",
                                  "F06|-5|-5|0|2", "F06|2|2|0|2"}));
  for (int r = w.grdPage()->FixedRows(); r < w.grdPage()->Rows(); ++r) {
    clsMtlPtr line = mdlMtl::MtlOfRowData(w.grdPage()->RowData(r));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->ID, -1);
    EXPECT_FALSE(line->IsSaved);
  }
  EXPECT_TRUE(w.Model().mbChanged);
  EXPECT_TRUE(modal.shown().empty()) << "an empty bill is filled without a question";

  // A warehouse and an item whose names hold a quote.
  receive("T-2", earlier, "主'仓", "B'02", 4);
  receive("T-3", today, "主'仓", "B'02", 1);
  openStockTaking(QStringLiteral("主'仓")).CmdBarsExecute(33);
  EXPECT_EQ(lines(), QStringList{"B'02|4|4|0|0"});
  // A warehouse without movements before today leaves no lines.
  openStockTaking(QStringLiteral("空仓")).CmdBarsExecute(33);
  EXPECT_TRUE(lines().isEmpty());
}

// Lines already typed are replaced only when the user agrees; without a warehouse the user is
// asked for one and the lines stay.
TEST_P(AnlyStockTakingTest, TypedLinesAreReplacedOnlyWhenTheUserAgrees) {
  dlgOrder& w = openStockTaking(QString());
  FlexGrid* g = w.grdPage();
  clsMtlPtr typed = stocktest::Line(QStringLiteral("B'02"), 9, 1);
  g->SetRows(g->FixedRows() + 1);
  mdlMtl::UpdateMtlToGrid(g, typed, g->FixedRows(), true);
  modal.answer(QStringLiteral("请选择要盘点的仓库！"), vbOK);
  w.CmdBarsExecute(33);
  EXPECT_EQ(lines(), QStringList{"B'02|-9|0|9|1"});

  w.CtrlItems()->GetItem(QStringLiteral("InCK"))->SetText(QStringLiteral("分仓"));
  modal.answer(QString::fromUtf8(kStockTakingAsk), vbNo);
  w.CmdBarsExecute(33);
  EXPECT_EQ(lines(), QStringList{"B'02|-9|0|9|1"});

  modal.answer(QString::fromUtf8(kStockTakingAsk), vbYes);
  w.CmdBarsExecute(33);
  EXPECT_EQ(lines(), QStringList{"D04|3|3|0|1"});
  // The replaced line goes to the save, which recounts its stock.
  EXPECT_TRUE(w.Model().mRemovedLines.contains(typed));
  modal.expectAllUsed();
}

INSTANTIATE_TEST_SUITE_P(Engines, AnlyStockTakingTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
