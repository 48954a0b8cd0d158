// The venue window's tree: the goods groups of the consumption window and the units of an
// opening or a booking, loaded a group at a time, and what a double click adds.
#include <QCheckBox>
#include <QTimer>

#include "VenueLinesFixture.h"

namespace {

class VenueLinesTree : public VenueLinesTest {};

// The consumption window lists the goods groups; a group shows its goods with their sale price
// first and its sub-groups after them, once.
TEST_P(VenueLinesTree, GoodsGroupsListTheirGoodsWithPricesAtTheFirstExpansion) {
  exec(QStringLiteral("Insert Into Pub_CJGroup (ID,ParentID,OrderNo,Code,Name,RelKey,IsHide) "
                      "Values (2110,2103,1,'2301','进口酒','',0)"));
  open(1164);
  win->chkShowCode->setChecked(false);
  QTreeWidgetItem* root = node(QStringLiteral("所有"));
  ASSERT_TRUE(root);
  EXPECT_EQ(childTexts(root), (QStringList{QStringLiteral("房费"), QStringLiteral("技师服务"), QStringLiteral("酒水")}));

  QTreeWidgetItem* drinks = node(QStringLiteral("酒水"));
  expand(drinks);
  EXPECT_EQ(childTexts(drinks),
            (QStringList{QStringLiteral("矿泉水[5]"), QStringLiteral("啤酒[12]"), QStringLiteral("进口酒")}));
  EXPECT_EQ(mdlIndex::NodeTag(drinks->child(0)).toString(), QStringLiteral("JD01"));
  drinks->setExpanded(false);
  drinks->setExpanded(true);
  EXPECT_EQ(drinks->childCount(), 3);

  // With codes shown, an item reads "code|name[price]".
  win->chkShowCode->setChecked(true);
  QTreeWidgetItem* service = node(QStringLiteral("技师服务"));
  expand(service);
  EXPECT_EQ(childTexts(service), (QStringList{QStringLiteral("JS01|足疗[128]"), QStringLiteral("JS02|按摩[98]")}));
}

// Double-clicking ordinary goods adds a line of one at the sale price and the totals follow;
// the same goods again adds a second line. A group or a room charge adds nothing.
TEST_P(VenueLinesTree, DoubleClickOnGoodsAddsALineAndTheTotalsFollow) {
  open(1164);
  win->chkShowCode->setChecked(false);
  expand(node(QStringLiteral("酒水")));
  expand(node(QStringLiteral("房费")));
  doubleClick(QStringLiteral("酒水"));
  doubleClick(QStringLiteral("标准间房费[288]"));
  EXPECT_EQ(dataRows(), 0);
  EXPECT_EQ(venue().mstrSelKey, QStringLiteral("fj"));

  doubleClick(QStringLiteral("啤酒[12]"));
  ASSERT_EQ(dataRows(), 1);
  EXPECT_EQ(line(0)->Code, QStringLiteral("JD02"));
  EXPECT_DOUBLE_EQ(line(0)->Amount(), 1);
  EXPECT_DOUBLE_EQ(line(0)->CJPrice(), 12);
  EXPECT_FALSE(line(0)->IsSaved);
  EXPECT_EQ(total("SumP").toDouble(), 12);

  doubleClick(QStringLiteral("啤酒[12]"));
  doubleClick(QStringLiteral("矿泉水[5]"));
  ASSERT_EQ(dataRows(), 3);
  EXPECT_EQ(cell(1, "Code"), QStringLiteral("JD02"));
  EXPECT_EQ(total("SumP").toDouble(), 29);
  EXPECT_TRUE(win->Model().mbChanged);
}

// An opening lists the free and booked rooms of a type, a booking every room; module 21 names
// rooms by number, other modules by name (or code and name with codes shown).
TEST_P(VenueLinesTree, UnitGroupsListTheRoomsTheCommandMayTake) {
  exec(QStringLiteral("Update Hotel Set State=2 Where Code='102'"));
  exec(QStringLiteral("Update Hotel Set State=3 Where Code='103'"));
  struct Case {
    qint32 soft, msg;
    bool showCode;
    QStringList rooms;
  };
  const Case cases[] = {
      {21, 1162, false, {"102", "104"}},
      {21, 1163, false, {"101", "102", "103", "104"}},
      {26, 1162, false, {"102房", "104房"}},
      {26, 1162, true, {"102|102房", "104|104房"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.soft).arg(c.msg).toStdString());
    gSoftID = c.soft;
    open(c.msg, QStringLiteral("104"));
    win->chkShowCode->setChecked(c.showCode);
    QTreeWidgetItem* standard = node(QStringLiteral("标准间"));
    expand(standard);
    EXPECT_EQ(childTexts(standard), c.rooms);
  }
}

// In an opening a double click adds the room as a unit row with its price; a room listed
// already is told and not added twice.
TEST_P(VenueLinesTree, DoubleClickOnARoomAddsItOnce) {
  open(1162, QStringLiteral("104"));
  win->chkShowCode->setChecked(false);
  const int before = dataRows();
  expand(node(QStringLiteral("标准间")));
  doubleClick(QStringLiteral("102"));
  ASSERT_EQ(dataRows(), before + 1);
  EXPECT_EQ(cell(before, "Code"), QStringLiteral("102"));
  EXPECT_EQ(cell(before, "Price").toDouble(), 288);

  modal.answer(QStringLiteral("该房间已经选择！"), vbOK);
  doubleClick(QStringLiteral("102"));
  EXPECT_EQ(dataRows(), before + 1);
}

// Codes are taken as they are written, quotes and all: the goods and the room are found.
TEST_P(VenueLinesTree, PickedCodesReachTheQueriesQuoted) {
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder(errors);
  exec(QStringLiteral("Insert Into Pub_CJB (ID,Code,Name,OrderNo,GroupID,MtlType,Unit,SalePrice,Price,CJPrice,Agio) "
                      "Values (2190,'JD''03','O''Brien啤酒',9,2103,0,'瓶',20,20,20,1)"));
  exec(QStringLiteral("Insert Into Hotel (ID,ObjID,OrderNo,Code,Name,GroupName,State,PriceDay,PriceHour,Agio,IsHotel) "
                      "Values (90,1,9,'1''05','1''05房','标准间',0,300,60,1,1)"));
  open(1164);
  win->chkShowCode->setChecked(false);
  expand(node(QStringLiteral("酒水")));
  doubleClick(QStringLiteral("O'Brien啤酒[20]"));
  ASSERT_EQ(dataRows(), 1);
  EXPECT_EQ(line(0)->Code, QStringLiteral("JD'03"));
  EXPECT_DOUBLE_EQ(line(0)->CJPrice(), 20);

  open(1162, QStringLiteral("104"));
  const int before = dataRows();
  expand(node(QStringLiteral("标准间")));
  doubleClick(QStringLiteral("1'05"));
  ASSERT_EQ(dataRows(), before + 1);
  EXPECT_EQ(cell(before, "Code"), QStringLiteral("1'05"));
  EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();
}

// The clock shows the venue time while the date box is hidden, and nothing while it shows.
TEST_P(VenueLinesTree, TheClockShowsTheTimeWhileTheDateBoxIsHidden) {
  open(1164);
  venue().lblDate->clear();
  win->dtpDate->show();
  venue().TimerTick();
  EXPECT_EQ(venue().lblDate->text(), QString());
  win->dtpDate->hide();
  venue().TimerTick();
  EXPECT_EQ(venue().lblDate->text(), QStringLiteral("时间:\n2026-03-14 09:30:00"));
  EXPECT_TRUE(venue().Timer1->isActive());
}

VENUE_LINES_ENGINES(VenueLinesTree);

}  // namespace
