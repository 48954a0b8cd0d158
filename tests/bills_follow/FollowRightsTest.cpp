// Follow-ups ask the rights of the kind they make: a user refused its add is told the rights
// message and nothing is written or opened; one who may add but not delete makes the first
// bill and may not replace it. The window opened asks the rights of the kind it shows, and
// opens modal over a modal window.
#include <QDialog>

#include "bills/mdlJxcFollow.h"
#include "bills_follow/FollowFixture.h"
#include "bills_stock/StockFixture.h"
#include "rights/mdlRights.h"
#include "support/TestRights.h"
#include "system/SysGlobals.h"

namespace {

mdlJxc::FollowNotify FollowRightsCollect(QStringList& into) {
  return [&into](const QString& m) { into << m; };
}

}  // namespace

// Each kind a follow-up makes asks its own item's add: refused, the rights message alone, no
// bill, no line, no stock moved, no window.
TEST_P(FollowTest, AFollowUpRefusedItsAddWritesAndOpensNothing) {
  const clsOrder order = salesOrder();
  FlexGrid orderGrid;
  fillGrid(orderGrid, storedLines(QStringLiteral("JXC_OrderCJB"), QStringLiteral("XSDD1")));
  const mdlJxc::FollowResult made =
      mdlJxc::BuildRelOrder(order, 41, &orderGrid, QStringLiteral("2024-05-02"), FollowRightsCollect(told));
  ASSERT_TRUE(made.Saved);
  const clsOrder delivery = stored(41, made.Order->Code);
  FlexGrid deliveryGrid;
  fillGrid(deliveryGrid, storedLines(QStringLiteral("JXC_IOCKCJB"), delivery.Code));
  opened.clear();

  struct Case {
    const char* name;
    const clsOrder* source;
    FlexGrid* grid;
    qint32 target, item;
  } cases[] = {{"delivery from the order", &order, &orderGrid, 41, 1084},
               {"receipt from the order", &order, &orderGrid, 31, 1381},
               {"purchase order from the order", &order, &orderGrid, 1, 1221},
               {"sales return", &delivery, &deliveryGrid, 42, 1086},
               {"purchase return", &delivery, &deliveryGrid, 33, 1080},
               {"requisition", &delivery, &deliveryGrid, 51, 1090}};
  const auto bills = [this] {
    return rows(QStringLiteral("Select Code From JXC_IOCK Union All Select Code From JXC_Order Order By 1"));
  };
  const QStringList billsBefore = bills();
  const QStringList linesBefore = rows(QStringLiteral("Select Count(*) From JXC_IOCKCJB Union All Select Count(*) From "
                                                      "JXC_OrderCJB"));
  const QStringList stockBefore = rows(QStringLiteral("Select CKName, CLCode, Amount From JXC_CKCJB Order By 1, 2"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RightsRestorer restore;
    RefuseOper(c.item, PermOper::Add);
    told.clear();
    const mdlJxc::FollowResult r =
        mdlJxc::BuildRelOrder(*c.source, c.target, c.grid, QStringLiteral("2024-05-03"), FollowRightsCollect(told));
    EXPECT_FALSE(r.Saved);
    EXPECT_EQ(r.Order, nullptr);
    EXPECT_EQ(told, QStringList{mdlRights::DenialText()});
    EXPECT_EQ(bills(), billsBefore);
    EXPECT_EQ(rows(QStringLiteral("Select Count(*) From JXC_IOCKCJB Union All Select Count(*) From JXC_OrderCJB")),
              linesBefore);
    EXPECT_EQ(rows(QStringLiteral("Select CKName, CLCode, Amount From JXC_CKCJB Order By 1, 2")), stockBefore);
    EXPECT_TRUE(opened.empty());
  }

  // The requisition from goods usage asks the add of requisitions.
  RightsRestorer restore;
  RefuseOper(1090, PermOper::Add);
  told.clear();
  FlexGrid usage;
  EXPECT_FALSE(mdlJxc::BuildOrderFromMtlUse(QString(), &usage, FollowRightsCollect(told)).Saved);
  EXPECT_EQ(told, QStringList{mdlRights::DenialText()});
  EXPECT_EQ(bills(), billsBefore);
  EXPECT_TRUE(opened.empty());
}

// A user who may add deliveries but not delete them makes the first delivery, which opens asking
// the deliveries' rights, and may not make it again (that would delete it); with the delete right
// it is replaced.
TEST_P(FollowTest, ReplacingAnEarlierFollowUpAsksItsDelete) {
  const clsOrder order = salesOrder();
  FlexGrid grid;
  fillGrid(grid, storedLines(QStringLiteral("JXC_OrderCJB"), QStringLiteral("XSDD1")));
  RightsRestorer restore;
  RefuseOper(1084, PermOper::Delete);
  const mdlJxc::FollowResult first =
      mdlJxc::BuildRelOrder(order, 41, &grid, QStringLiteral("2024-05-02"), FollowRightsCollect(told));
  ASSERT_TRUE(first.Saved) << told.join('\n').toStdString();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].msgId, 1084);
  const QString stockAfterFirst = scalar(QStringLiteral("Select Amount From JXC_CKCJB Where CKName = '主仓' And CLCode = 'G1'"));

  told.clear();
  const mdlJxc::FollowResult again =
      mdlJxc::BuildRelOrder(order, 41, &grid, QStringLiteral("2024-05-02"), FollowRightsCollect(told));
  EXPECT_FALSE(again.Saved);
  EXPECT_EQ(told, QStringList{mdlRights::DenialText()});
  EXPECT_EQ(rows(QStringLiteral("Select Code From JXC_IOCK Where OrderType = 41")), QStringList{first.Order->Code});
  EXPECT_EQ(scalar(QStringLiteral("Select Amount From JXC_CKCJB Where CKName = '主仓' And CLCode = 'G1'")), stockAfterFirst);
  EXPECT_EQ(opened.size(), 1u);

  mdlRights::UserPermDict().remove(QStringLiteral("%1K1084").arg(gSys.PermUserID));
  const mdlJxc::FollowResult replaced =
      mdlJxc::BuildRelOrder(order, 41, &grid, QStringLiteral("2024-05-02"), FollowRightsCollect(told));
  ASSERT_TRUE(replaced.Saved) << told.join('\n').toStdString();
  EXPECT_EQ(rows(QStringLiteral("Select Code From JXC_IOCK Where OrderType = 41")), QStringList{replaced.Order->Code});
}

// The window a follow-up opens takes the item of the kind it shows, the requisition from goods
// usage too; asked from a modal window, or while one is up, it opens modal on top.
TEST_P(FollowTest, TheFollowUpWindowTakesItsKindsItemAndOpensOverAModalWindow) {
  const clsOrder order = salesOrder();
  FlexGrid grid;
  fillGrid(grid, storedLines(QStringLiteral("JXC_OrderCJB"), QStringLiteral("XSDD1")));
  ASSERT_TRUE(mdlJxc::BuildRelOrder(order, 41, &grid, QStringLiteral("2024-05-02"), FollowRightsCollect(told), true).Saved);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].modal);
  EXPECT_EQ(opened[0].msgId, 1084);

  {
    QDialog orderWindow;
    orderWindow.setWindowModality(Qt::ApplicationModal);
    orderWindow.show();
    ASSERT_TRUE(mdlJxc::BuildRelOrder(order, 1, &grid, QStringLiteral("2024-05-02"), FollowRightsCollect(told)).Saved)
        << told.join('\n').toStdString();
    orderWindow.hide();
  }
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_TRUE(opened[1].modal);
  EXPECT_EQ(opened[1].msgId, 1221);

  FlexGrid usage;
  usage.SetRows(usage.FixedRows());
  mdlJxc::BuildOrderFromMtlUse(QString(), &usage, FollowRightsCollect(told));
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[2].entry, 2451);
  EXPECT_EQ(opened[2].msgId, 1090);
  EXPECT_FALSE(opened[2].modal);
}
