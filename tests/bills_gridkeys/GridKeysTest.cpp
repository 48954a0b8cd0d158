// The line grid's keys: Insert and the down arrow add the line the bill takes.
#include "bills/clsFee.h"
#include "bills_gridkeys/GridKeysFixture.h"
#include "goods/mdlMtl.h"

namespace {

using GridKeysInsertTest = GridKeysWindowTest;

// One rule decides the line Insert adds: fee bills a fee line, goods bills (production kinds
// included) a goods line, and bills of other page types (vouchers) none.
TEST_P(GridKeysInsertTest, InsertAddsTheLineTheBillTakes) {
  enum Line { Goods, Fee, None };
  struct Case {
    qint32 kind;
    Line line;
  } cases[] = {{41, Goods}, {56, Goods}, {4702, Goods}, {71, Fee}, {101, Fee}, {5101, None}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    dlgOrder& w = openWindow(c.kind);
    EXPECT_EQ(w.Model().TakesGoodsLines(), c.line == Goods);
    EXPECT_EQ(w.Model().TakesFeeLines(), c.line == Fee);
    FlexGrid* grid = w.grdPage();
    const int rows = grid->Rows();
    w.grdPage_KeyDownEx(grid, 45, 0);
    if (c.line == None) {
      EXPECT_EQ(grid->Rows(), rows);
      continue;
    }
    ASSERT_EQ(grid->Rows(), rows + 1);
    const QVariant data = grid->RowData(rows);
    if (c.line == Goods)
      EXPECT_TRUE(mdlMtl::MtlOfRowData(data));
    else
      EXPECT_TRUE(data.canConvert<clsFeePtr>() && data.value<clsFeePtr>());
  }
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, GridKeysInsertTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
