// The step decision dialog: items in from JSON, decisions by clicking the link cells, the
// overall result, the names that did not pass and the JSON handed back.
#include <gtest/gtest.h>

#include <QPushButton>

#include "common/Json.h"
#include "approval/dlgExec.h"
#include "platform/ui/FlexGrid.h"
#include "support/DialogFixture.h"

namespace {

class ExecTest : public DialogTest {
 protected:
  // Each call replaces the dialog with a new one, so a test can load several times without earlier
  // decisions carrying over.
  void load(const QString& json) {
    dlg = std::make_unique<dlgExec>();
    dlg->Init(0, json);
  }
  FlexGrid& grid() { return *dlg->grdPage; }
  int col(const char* key) { return grid().ColIndex(QString::fromLatin1(key)); }
  // Hovering over the link text of the row's cell, then clicking it.
  void decide(int item, const char* operKey) {
    // The hover must come first: ClickAt gets no x position, so whether the click hits the link
    // text depends on the last hover. 15 to the right of the column's left edge lies on the text.
    const int r = grid().FixedRows() + item;
    dlg->HoverAt(r, col(operKey), grid().ColPos(col(operKey)) + 15);
    dlg->ClickAt(r, col(operKey));
  }
  // Dereferences the result of Find directly, so the key must exist; call it only after OK has
  // filled mObjRet.
  QString ret(const char* key) { return *dlg->mObjRet.Find(QString::fromLatin1(key)); }

  std::unique_ptr<dlgExec> dlg;
};

// Two undecided items and one that arrives already passed. The escaped quotes in the second remark
// check that text survives both reading and writing the JSON.
const char* const kItems = R"([{"Name":"核对证件","Result":"","Remark":"原件"},)"
                           R"({"Name":"签字","Result":"","Remark":"带\"引号\""},)"
                           R"({"Name":"归档","Result":"通过","Remark":""}])";

TEST_F(ExecTest, ItemsLoadBehindTwoLinkColumns) {
  load(QString::fromUtf8(kItems));
  EXPECT_EQ(dlg->windowTitle(), "输入框");
  ASSERT_EQ(grid().Rows() - grid().FixedRows(), 3);
  EXPECT_EQ(col("operpass"), grid().FixedCols());
  EXPECT_EQ(col("opernopass"), grid().FixedCols() + 1);
  EXPECT_EQ(grid().TextMatrix(grid().FixedRows(), col("operpass")), "通过");
  EXPECT_EQ(grid().TextMatrix(grid().FixedRows() + 1, col("Remark")), "带\"引号\"");
}

// Item 0 is left undecided and item 1 refused. Both count as not passed, yet item 0 keeps its
// empty Result in the JSON. Each name in NoPass is followed by a space, the last one too.
TEST_F(ExecTest, UndecidedAndRefusedItemsAreNamedInRowOrder) {
  load(QString::fromUtf8(kItems));
  decide(1, "opernopass");
  dlg->cmdOK_Click();
  EXPECT_EQ(dlg->mRet, 1);
  EXPECT_EQ(dlg->mResutlt, "不通过");
  QStringList keys;
  for (const auto& kv : dlg->mObjRet) keys << kv.first;
  EXPECT_EQ(keys, QStringList({"Result", "NoPass", "JsonGrid"}));
  EXPECT_EQ(ret("Result"), "不通过");
  EXPECT_EQ(ret("NoPass"), "核对证件 签字 ");
  EXPECT_EQ(ret("JsonGrid"), QString::fromUtf8(R"([{"Name":"核对证件","Result":"","Remark":"原件"},)"
                                               R"({"Name":"签字","Result":"不通过","Remark":"带\"引号\""},)"
                                               R"({"Name":"归档","Result":"通过","Remark":""}])"));
}

TEST_F(ExecTest, AllPassedGivesPassWithNoNames) {
  load(QString::fromUtf8(kItems));
  decide(0, "operpass");
  decide(1, "operpass");
  dlg->cmdOK_Click();
  EXPECT_EQ(dlg->mResutlt, "通过");
  EXPECT_EQ(ret("NoPass"), "");
  // Decided again: a new dictionary, no doubled entries.
  decide(2, "opernopass");
  dlg->cmdOK_Click();
  EXPECT_EQ(dlg->mObjRet.Count(), 3);
  EXPECT_EQ(ret("NoPass"), "归档 ");
}

TEST_F(ExecTest, ClicksAwayFromALinkTextChangeNothing) {
  load(QString::fromUtf8(kItems));
  const int r = grid().FixedRows();
  struct Miss {
    int row;
    int col;
    double x;
  };
  // Each entry breaks one condition for a hit: a data row, a link column, and a position on the
  // text.
  const Miss misses[] = {
      {0, col("operpass"), double(grid().ColPos(col("operpass")) + 15)},  // a fixed row
      {r, col("Name"), double(grid().ColPos(col("Name")) + 15)},          // another column
      {r, col("opernopass"), double(grid().ColPos(col("opernopass")) + 3000)},  // right of the text
  };
  for (const Miss& m : misses) {
    dlg->HoverAt(m.row, m.col, m.x);
    EXPECT_EQ(grid().MousePointer(), flexDefault);
    dlg->ClickAt(m.row, m.col);
  }
  EXPECT_EQ(grid().TextMatrix(r, col("Result")), "");
}

// Text that is empty, malformed or an object instead of an array gives an empty grid. With no item
// left unpassed, OK reports a pass.
TEST_F(ExecTest, NoJsonLoadsNoItemsAndPasses) {
  for (const char* json : {"", "not json", "{}"}) {
    load(QString::fromLatin1(json));
    EXPECT_EQ(grid().Rows(), grid().FixedRows()) << json;
    dlg->cmdOK_Click();
    EXPECT_EQ(ret("Result"), "通过") << json;
    EXPECT_EQ(ret("JsonGrid"), "[]") << json;
  }
}

// mRet tells the ways out apart: 1 for OK, 2 for Cancel and 0 for the close box. The second load
// is needed so that the 2 from Cancel is gone.
TEST_F(ExecTest, CancelAndTheCloseBoxReturnNoDecision) {
  load(QString::fromUtf8(kItems));
  dlg->cmdCancel_Click();
  EXPECT_EQ(dlg->mRet, 2);
  load(QString::fromUtf8(kItems));
  dlg->reject();  // the close box
  EXPECT_EQ(dlg->mRet, 0);
  EXPECT_EQ(dlg->mObjRet.Count(), 0);
}

}  // namespace
