/*
 * Checks the approval columns and the size columns that are inserted into a list grid after it has
 * been laid out. Both are found by key, and the data columns move right with their contents, so
 * the tests compare key order as well as captions and cells. The approval state decides which
 * approval columns appear. Size columns come from the shared SizeGroupDict, which must be filled
 * before GridUpdateSizeColList is called, and switching groups hides columns instead of removing
 * them.
 */
#include <gtest/gtest.h>

#include "GridOperFixture.h"
#include "grid/mdlGridAuth.h"

using namespace mdlGridEx;

TEST(AuthColumns, ApprovalStateOneGivesLockPassNoPassNote) {
  // Two fixed rows, because the approval captions have to be written into each of them.
  auto g = MakeKeyedGrid({"Code", "Name"}, 2, {{"c", "n"}});
  GridAddAuthCols(g.get(), 1);
  EXPECT_EQ(ColKeys(g.get()), (QStringList{"", "@IsLock", "@AuthPass", "@AuthNoPass", "@AuthNote",
                                           "Code", "Name"}));
  EXPECT_TRUE(g->ColHidden(1));
  EXPECT_EQ(g->ColWidth(1), 1);
  const QStringList captions{"审核\r通过", "审核\r未通过", "审核\r建议"};
  for (int i = 0; i < 3; ++i) {
    // Column 0 holds row numbers and column 1 the hidden @IsLock, so the captioned columns start
    // at 2.
    const int c = i + 2;
    EXPECT_FALSE(g->ColHidden(c));
    EXPECT_EQ(g->TextMatrix(0, c), captions[i]);
    EXPECT_EQ(g->TextMatrix(1, c), captions[i]);
    EXPECT_EQ(g->ColAlignment(c), flexAlignCenterCenter);
  }
  EXPECT_EQ(g->ColDataType(2), flexDTBoolean);
  EXPECT_EQ(g->ColDataType(3), flexDTBoolean);
  EXPECT_EQ(g->ColDataType(4), 4);
  // Code stood in column 1; four columns inserted in front of it put it at 5.
  EXPECT_EQ(g->TextMatrix(2, 5), QStringLiteral("c"));  // data moved along

  // The note column takes free text.
  g->SetTextMatrix(2, g->ColIndex("@AuthNote"), QStringLiteral("补充材料后再审"));
  EXPECT_EQ(g->TextMatrix(2, 4), QStringLiteral("补充材料后再审"));

  GridHideAuthSubmit(g.get(), true);  // no submit column: nothing changes
  for (int c = 2; c <= 6; ++c) EXPECT_FALSE(g->ColHidden(c)) << c;
}

TEST(AuthColumns, OtherStateGivesSubmitColumnThatCanBeHidden) {
  auto g = MakeKeyedGrid({"Code"}, 1);
  GridAddAuthCols(g.get(), 0);
  EXPECT_EQ(ColKeys(g.get()), (QStringList{"", "@IsLock", "@AuthSubmit", "Code"}));
  EXPECT_EQ(g->TextMatrix(0, 2), QStringLiteral("是否提交审核"));
  EXPECT_EQ(g->TextMatrix(0, 1), QStringLiteral("锁定"));
  GridHideAuthSubmit(g.get(), true);
  EXPECT_TRUE(g->ColHidden(2));
  GridHideAuthSubmit(g.get(), false);
  EXPECT_FALSE(g->ColHidden(2));
}

// The batch-approval code may run after the window's list grid is gone.
TEST(AuthColumns, NoGridIsLeftAlone) {
  GridAddAuthCols(nullptr, 1);
  GridHideAuthSubmit(nullptr, true);
  GridUpdateSizeColList(1, nullptr, false);
}

// Fills the global size groups before each test and empties them afterwards, so no group leaks
// into other tests. A group is looked up by its number followed by K, and its sizes carry keys of
// the same form.
class SizeColumns : public ::testing::Test {
 protected:
  SizeColumns() {
    SizeGroupDict.clear();
    SizeGroupDict.insert("1K", {{"1K", "S", "S"}, {"2K", "M", "M"}, {"3K", "L", "L"}});
    SizeGroupDict.insert("2K", {{"12K", "M2", "M2"}, {"13K", "L2", "L2"}});
  }
  ~SizeColumns() override { SizeGroupDict.clear(); }

  static QStringList Visible(FlexGrid* g) {
    QStringList keys;
    // Starts at 1 to leave out the row-number column, which has no key.
    for (int c = 1; c < g->Cols(); ++c)
      if (!g->ColHidden(c)) keys << g->ColKey(c);
    return keys;
  }
};

TEST_F(SizeColumns, GroupsSwitchBeforeSizeExAndKeepTheirPlaces) {
  auto g = MakeKeyedGrid({"Code", "SizeEx", "Qty"}, 1);
  GridUpdateSizeColList(1, g.get(), false);
  EXPECT_EQ(ColKeys(g.get()), (QStringList{"", "Code", "1K", "2K", "3K", "SizeEx", "Qty"}));
  EXPECT_EQ(g->TextMatrix(0, 2), QStringLiteral("尺码\rS"));
  // The header cell keeps the size number without its K: key 2K gives 2.
  EXPECT_EQ(g->Cell(flexcpData, 0, 3).toInt(), 2);
  EXPECT_EQ(g->ColWidth(2), 200);

  GridUpdateSizeColList(2, g.get(), false);
  EXPECT_EQ(Visible(g.get()), (QStringList{"Code", "12K", "13K", "SizeEx", "Qty"}));
  // The width goes with the length of the size name: 200 for S, 400 for M2.
  EXPECT_EQ(g->ColWidth(g->ColIndex("12K")), 400);

  // Includes the hidden columns. An equal list after switching back shows that the columns of
  // group 1 were shown again and not inserted twice.
  const QStringList before = ColKeys(g.get());
  GridUpdateSizeColList(1, g.get(), false);
  EXPECT_EQ(ColKeys(g.get()), before);
  EXPECT_EQ(Visible(g.get()), (QStringList{"Code", "1K", "2K", "3K", "SizeEx", "Qty"}));

  GridUpdateSizeColList(99, g.get(), false);  // unknown group: unchanged
  EXPECT_EQ(Visible(g.get()), (QStringList{"Code", "1K", "2K", "3K", "SizeEx", "Qty"}));
}

TEST_F(SizeColumns, TotalGridWithoutCaptionsHidesNothing) {
  auto g = MakeKeyedGrid({"Code", "SizeEx"}, 0);
  g->SetRows(1);  // row 0 holds totals
  GridUpdateSizeColList(1, g.get(), true);
  // In a total grid the second group is added beside the first, so the totals of both remain
  // visible.
  GridUpdateSizeColList(2, g.get(), true);
  EXPECT_EQ(Visible(g.get()), (QStringList{"Code", "1K", "2K", "3K", "12K", "13K", "SizeEx"}));
  // Row 0 is a data row here, so a caption written into it would overwrite a total.
  EXPECT_EQ(g->TextMatrix(0, 2), QString());
}
