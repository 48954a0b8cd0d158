// Follow-up bills: an order delivered and the delivery returned, with the order's executed
// quantities, the stock and the new lines' IDs and directions; regeneration replacing only what
// an earlier generation of the same kind made; the failures the user must hear of.
#include "bills/mdlJxcFollow.h"

#include <QDate>

#include "approval/dlgInputExPagesLinks.h"
#include "bills_follow/FollowFixture.h"
#include "bills_stock/StockFixture.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace {

mdlJxc::FollowNotify Collect(QStringList& into) {
  return [&into](const QString& m) { into << m; };
}

// The (code, amount, executed) of each line of the bill, in order.
QStringList LineFigures(DataLink& db, const QString& table, const QString& code) {
  return testdb::Rows(db, QStringLiteral("Select CLCode, Amount, AmountExec From ") + table +
                              QStringLiteral(" Where BillCode = '") + code + QStringLiteral("' Order By OrderNo"));
}

}  // namespace

// A sales order delivered (the stock bill from the order) and part of the delivery returned:
// each new bill takes new line IDs, the kind's direction and warehouse, names its source; the
// order's executed quantities follow the delivery less the return; the stock follows both;
// the order window's own lines are left as they were.
TEST_P(FollowTest, AnOrderDeliveredAndReturnedKeepsItsExecutedQuantities) {
  const clsOrder order = salesOrder();
  const QList<clsMtlPtr> orderLines = storedLines(QStringLiteral("JXC_OrderCJB"), QStringLiteral("XSDD1"));
  ASSERT_EQ(orderLines.size(), 2);
  FlexGrid orderGrid;
  fillGrid(orderGrid, orderLines);
  const QStringList ownBefore = {QString::number(orderLines[0]->ID) + "|" + orderLines[0]->BillCode + "|" +
                                     QString::number(orderLines[0]->IOType) + "|" + orderLines[0]->CKName,
                                 QString::number(orderLines[1]->ID) + "|" + orderLines[1]->BillCode + "|" +
                                     QString::number(orderLines[1]->IOType) + "|" + orderLines[1]->CKName};
  const QString maxLineId = scalar(QStringLiteral("Select Max(ID) From JXC_IOCKCJB"));

  mdlJxc::FollowResult delivery = mdlJxc::BuildRelOrder(order, 41, &orderGrid, QStringLiteral("2024-05-02"), Collect(told));
  ASSERT_TRUE(delivery.Saved) << told.join("\n").toStdString();
  EXPECT_EQ(told, QStringList{QStringLiteral("已经成功生成[销售出库单]，还有部分信息未完善，请继续完善并保存")});
  const QString ck = delivery.Order->Code;
  EXPECT_TRUE(ck.startsWith(QStringLiteral("XSCK20240502"))) << ck.toStdString();
  EXPECT_EQ(rows(QStringLiteral("Select OrderType, OrderCaption, OldCode, EmpMan, BillMan, CheckFlag, OutCK, InOutType, "
                                "Remark From JXC_IOCK Where Code = '") + ck + "'"),
            QStringList{QStringLiteral("41|销售出库单|XSDD1|张三|张三|0|主仓|-1|销售订单[XSDD1在") + order.BillDate +
                        QStringLiteral("]产生")});
  // New IDs after the stored lines, the delivery's direction and warehouse, the order as source.
  EXPECT_EQ(rows(QStringLiteral("Select ID, CLCode, Amount, IOType, CKName, RelBillCode, RelOrderType From JXC_IOCKCJB "
                                "Where BillCode = '") + ck + "' Order By OrderNo"),
            (QStringList{QString::number(maxLineId.toInt() + 1) + QStringLiteral("|G1|10|-1|主仓|XSDD1|2"),
                         QString::number(maxLineId.toInt() + 2) + QStringLiteral("|G2|5|-1|主仓|XSDD1|2")}));
  EXPECT_EQ(LineFigures(db(), QStringLiteral("JXC_OrderCJB"), QStringLiteral("XSDD1")),
            (QStringList{QStringLiteral("G1|10|10"), QStringLiteral("G2|5|5")}));
  EXPECT_EQ(scalar(QStringLiteral("Select FlagF From JXC_Order Where Code = 'XSDD1'")), QStringLiteral("1"));
  EXPECT_EQ(rows(QStringLiteral("Select CLCode, Amount From JXC_CKCJB Where CKName = '主仓' Order By CLCode")),
            (QStringList{QStringLiteral("G1|10"), QStringLiteral("G2|15")}));
  // The order window's lines are its own: not rekeyed, not redirected.
  EXPECT_EQ((QStringList{QString::number(orderLines[0]->ID) + "|" + orderLines[0]->BillCode + "|" +
                             QString::number(orderLines[0]->IOType) + "|" + orderLines[0]->CKName,
                         QString::number(orderLines[1]->ID) + "|" + orderLines[1]->BillCode + "|" +
                             QString::number(orderLines[1]->IOType) + "|" + orderLines[1]->CKName}),
            ownBefore);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].code, ck);
  EXPECT_EQ(opened[0].entry, 41);
  EXPECT_EQ(opened[0].oper, 3);
  EXPECT_FALSE(opened[0].modal);
  EXPECT_EQ(opened[0].header, nullptr);

  // 4 of G1 come back: the return's lines go into the delivery's warehouse.
  told.clear();
  const clsOrder delivered = stored(41, ck);
  QList<clsMtlPtr> back = storedLines(QStringLiteral("JXC_IOCKCJB"), ck);
  back.removeLast();
  back[0]->SetAmount(4);
  FlexGrid deliveryGrid;
  fillGrid(deliveryGrid, back);
  mdlJxc::FollowResult ret = mdlJxc::BuildRelOrder(delivered, 42, &deliveryGrid, QStringLiteral("2024-05-03"), Collect(told));
  ASSERT_TRUE(ret.Saved) << told.join("\n").toStdString();
  EXPECT_TRUE(told.isEmpty()) << told.join("\n").toStdString();
  const QString th = ret.Order->Code;
  EXPECT_EQ(rows(QStringLiteral("Select InCK, OutCK, InOutType, OldCode, EmpMan, Remark From JXC_IOCK Where Code = '") + th + "'"),
            QStringList{QStringLiteral("主仓||1|") + ck + QStringLiteral("|张三|销售出库单[") + delivered.BillDate +
                        QStringLiteral("]产生")});
  EXPECT_EQ(rows(QStringLiteral("Select CLCode, Amount, IOType, CKName, RelBillCode, RelOrderType From JXC_IOCKCJB Where "
                                "BillCode = '") + th + "'"),
            QStringList{QStringLiteral("G1|4|1|主仓|") + ck + QStringLiteral("|41")});
  EXPECT_EQ(LineFigures(db(), QStringLiteral("JXC_IOCKCJB"), ck), (QStringList{QStringLiteral("G1|10|4"), QStringLiteral("G2|5|0")}));
  EXPECT_EQ(LineFigures(db(), QStringLiteral("JXC_OrderCJB"), QStringLiteral("XSDD1")),
            (QStringList{QStringLiteral("G1|10|6"), QStringLiteral("G2|5|5")}));
  EXPECT_EQ(scalar(QStringLiteral("Select FlagF From JXC_Order Where Code = 'XSDD1'")), QStringLiteral("0"));
  EXPECT_EQ(scalar(QStringLiteral("Select Amount From JXC_CKCJB Where CKName = '主仓' And CLCode = 'G1'")).toDouble(), 14);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1].entry, 42);

  // The return made again with 3: the earlier return gives way, the delivery and the order follow.
  told.clear();
  back[0]->SetAmount(3);
  fillGrid(deliveryGrid, back);
  ret = mdlJxc::BuildRelOrder(delivered, 42, &deliveryGrid, QStringLiteral("2024-05-03"), Collect(told));
  ASSERT_TRUE(ret.Saved) << told.join("\n").toStdString();
  EXPECT_EQ(rows(QStringLiteral("Select Code From JXC_IOCK Where OrderType = 42")), QStringList{ret.Order->Code});
  EXPECT_EQ(LineFigures(db(), QStringLiteral("JXC_OrderCJB"), QStringLiteral("XSDD1")),
            (QStringList{QStringLiteral("G1|10|7"), QStringLiteral("G2|5|5")}));
  EXPECT_EQ(scalar(QStringLiteral("Select Amount From JXC_CKCJB Where CKName = '主仓' And CLCode = 'G1'")).toDouble(), 13);

  // The delivery is returned against: made again from the order, it would orphan the return.
  told.clear();
  delivery = mdlJxc::BuildRelOrder(order, 41, &orderGrid, QStringLiteral("2024-05-04"), Collect(told));
  EXPECT_FALSE(delivery.Saved);
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].contains(QStringLiteral("已被引用"))) << told[0].toStdString();
  EXPECT_TRUE(told[0].startsWith(QStringLiteral("没有生成[销售出库单]"))) << told[0].toStdString();
  EXPECT_EQ(rows(QStringLiteral("Select Code From JXC_IOCK Where OrderType = 41")), QStringList{ck});
  EXPECT_TRUE(stocktest::StockDrift(db()).isEmpty()) << stocktest::StockDrift(db()).join("\n").toStdString();
}

// Made again, a delivery replaces only the delivery made earlier from the same order: a
// requisition that names the order as its origin, and a delivery entered by hand against the
// order, stay, and the order counts what they execute.
TEST_P(FollowTest, RegenerationReplacesOnlyEarlierBillsOfItsKindFromTheSource) {
  const clsOrder order = salesOrder();
  FlexGrid grid;
  fillGrid(grid, storedLines(QStringLiteral("JXC_OrderCJB"), QStringLiteral("XSDD1")));
  const mdlJxc::FollowResult first = mdlJxc::BuildRelOrder(order, 41, &grid, QStringLiteral("2024-05-02"), Collect(told));
  ASSERT_TRUE(first.Saved) << told.join("\n").toStdString();

  clsOrder other = stocktest::Bill(51, QStringLiteral("LL1"), QString(), QStringLiteral("主仓"), -1);
  other.OldCode = QStringLiteral("XSDD1");
  saveBill(other, {stocktest::Line(QStringLiteral("G2"), 1)}, -1, QStringLiteral("主仓"));
  clsOrder byHand = stocktest::Bill(41, QStringLiteral("XSCK9"), QString(), QStringLiteral("主仓"), -1);
  clsMtlPtr handLine = stocktest::Line(QStringLiteral("G1"), 2);
  handLine->RelBillCode = QStringLiteral("XSDD1");
  handLine->RelOrderType = 2;
  saveBill(byHand, {handLine}, -1, QStringLiteral("主仓"));
  EXPECT_EQ(LineFigures(db(), QStringLiteral("JXC_OrderCJB"), QStringLiteral("XSDD1")),
            (QStringList{QStringLiteral("G1|10|12"), QStringLiteral("G2|5|5")}));

  told.clear();
  const mdlJxc::FollowResult second = mdlJxc::BuildRelOrder(order, 41, &grid, QStringLiteral("2024-05-02"), Collect(told));
  ASSERT_TRUE(second.Saved) << told.join("\n").toStdString();
  EXPECT_NE(second.Order->Code, first.Order->Code);
  EXPECT_EQ(rows(QStringLiteral("Select Code From JXC_IOCK Where OrderType In (41, 51) Order By Code")),
            (QStringList{QStringLiteral("LL1"), second.Order->Code, QStringLiteral("XSCK9")}));
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode In ('LL1', 'XSCK9')")), QStringList{"2"});
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode = '") + first.Order->Code + "'"),
            QStringList{"0"});
  EXPECT_EQ(LineFigures(db(), QStringLiteral("JXC_OrderCJB"), QStringLiteral("XSDD1")),
            (QStringList{QStringLiteral("G1|10|12"), QStringLiteral("G2|5|5")}));
  EXPECT_EQ(rows(QStringLiteral("Select CLCode, Amount From JXC_CKCJB Where CKName = '主仓' Order By CLCode")),
            (QStringList{QStringLiteral("G1|8"), QStringLiteral("G2|14")}));
  EXPECT_TRUE(stocktest::StockDrift(db()).isEmpty()) << stocktest::StockDrift(db()).join("\n").toStdString();
}

// A follow-up that cannot be saved leaves nothing behind (not the header, not the earlier bill
// it was to replace), says so instead of announcing success, and opens the unsaved bill for
// the user to complete.
TEST_P(FollowTest, AFollowUpThatCannotBeSavedSaysSoAndOpensUnsaved) {
  const clsOrder order = salesOrder();
  FlexGrid grid;
  QList<clsMtlPtr> lines = storedLines(QStringLiteral("JXC_OrderCJB"), QStringLiteral("XSDD1"));
  fillGrid(grid, lines);
  const mdlJxc::FollowResult first = mdlJxc::BuildRelOrder(order, 41, &grid, QStringLiteral("2024-05-02"), Collect(told));
  ASSERT_TRUE(first.Saved);
  const QStringList before = rows(QStringLiteral("Select Code, OrderType From JXC_IOCK Order By ID"));
  const QStringList orderBefore = LineFigures(db(), QStringLiteral("JXC_OrderCJB"), QStringLiteral("XSDD1"));

  struct Case {
    const char* name;
    std::function<void(clsOrder&, QList<clsMtlPtr>&)> spoil;
    QString reason;
  } cases[] = {
      // The header cannot be stored.
      {"header", [](clsOrder& o, QList<clsMtlPtr>&) { o.Customer = QString(300, QLatin1Char('X')); }, "Customer"},
      // A line names goods the goods master does not hold: refused after the header was added.
      {"lines", [](clsOrder&, QList<clsMtlPtr>& l) { l[0]->Code = QStringLiteral("NOPE"); }, "NOPE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clsOrder source = order;
    QList<clsMtlPtr> copies;
    for (const clsMtlPtr& l : lines) copies << l->Clone();
    c.spoil(source, copies);
    fillGrid(grid, copies);
    told.clear();
    opened.clear();
    const mdlJxc::FollowResult r = mdlJxc::BuildRelOrder(source, 41, &grid, QStringLiteral("2024-05-02"), Collect(told));
    EXPECT_FALSE(r.Saved);
    ASSERT_EQ(told.size(), 1) << told.join("\n").toStdString();
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("没有生成[销售出库单]："))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(c.reason)) << told[0].toStdString();
    EXPECT_FALSE(told[0].contains(QStringLiteral("已经成功生成")));
    EXPECT_EQ(rows(QStringLiteral("Select Code, OrderType From JXC_IOCK Order By ID")), before);
    EXPECT_EQ(LineFigures(db(), QStringLiteral("JXC_OrderCJB"), QStringLiteral("XSDD1")), orderBefore);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].oper, 2);
    ASSERT_NE(opened[0].header, nullptr);
    EXPECT_EQ(opened[0].header, r.Order);
    EXPECT_EQ(opened[0].header->OrderType(), 41);
    EXPECT_EQ(opened[0].header->OldCode, QStringLiteral("XSDD1"));
  }
}

// A source another client deleted after this window showed it: the delivery from the sales order
// and the return from the receipt are refused as an edit naming a deleted source is; a window
// that loaded the order after its deletion shows no lines, and a bill without lines is refused as
// its save is. Nothing is stored and no stock moves.
TEST_P(FollowTest, AFollowUpFromABillAnotherClientDeletedIsRefused) {
  const clsOrder order = salesOrder();
  clsOrder receipt = stocktest::Bill(31, QStringLiteral("RK1"), QStringLiteral("主仓"), QString(), 1);
  saveBill(receipt, {stocktest::Line(QStringLiteral("G1"), 5)}, 1, QStringLiteral("主仓"));
  receipt = stored(31, QStringLiteral("RK1"));
  const QList<clsMtlPtr> orderLines = storedLines(QStringLiteral("JXC_OrderCJB"), QStringLiteral("XSDD1"));
  const QList<clsMtlPtr> receiptLines = storedLines(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("RK1"));
  {
    std::shared_ptr<DataLink> other = file.secondLink();
    ASSERT_TRUE(other);
    for (const char* sql : {"Delete From JXC_OrderCJB Where BillCode = 'XSDD1'", "Delete From JXC_Order Where Code = 'XSDD1'",
                            "Delete From JXC_IOCKCJB Where BillCode = 'RK1'", "Delete From JXC_IOCK Where Code = 'RK1'"})
      testdb::Exec(*other, QString::fromLatin1(sql));
  }
  // What is stored besides RK0, the receipt that stocks 主仓.
  const QString bills = QStringLiteral("Select Code From JXC_IOCK Where Code <> 'RK0' Union All Select Code From JXC_Order");
  const QString lines = QStringLiteral("Select BillCode From JXC_IOCKCJB Where BillCode <> 'RK0'");
  const QString stock = QStringLiteral("Select CKName, CLCode, Amount From JXC_CKCJB Order By CKName, CLCode");
  const QStringList stockBefore = rows(stock);
  ASSERT_EQ(rows(bills), QStringList());

  struct Case {
    const char* name;
    const clsOrder& source;
    QList<clsMtlPtr> shown;
    qint32 target;
    QString told;
  } cases[] = {
      {"delivery from the order shown", order, orderLines, 41,
       QStringLiteral("没有生成[销售出库单]：源单据[XSDD1]已不存在，可能已被删除，不能保存！\r请在打开的单据中完善后保存。")},
      {"delivery from the order loaded after", order, {}, 41,
       QStringLiteral("没有生成[销售出库单]：单据没有数据，将无法保存！\r请在打开的单据中完善后保存。")},
      {"return from the receipt shown", receipt, receiptLines, 33,
       QStringLiteral("没有生成[采购退货单]：源单据[RK1]已不存在，可能已被删除，不能保存！\r请在打开的单据中完善后保存。")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlexGrid grid;
    fillGrid(grid, c.shown);
    told.clear();
    const mdlJxc::FollowResult r = mdlJxc::BuildRelOrder(c.source, c.target, &grid, QStringLiteral("2024-05-02"), Collect(told));
    EXPECT_FALSE(r.Saved);
    EXPECT_EQ(told, QStringList{c.told});
    EXPECT_EQ(rows(bills), QStringList());
    EXPECT_EQ(rows(lines), QStringList());
    EXPECT_EQ(rows(stock), stockBefore);
  }
}

// A requisition: silently from a receipt, with a warning and a modal window from a production
// order, never from a source whose lines are all referenced; pairs without an operation do
// nothing.
TEST_P(FollowTest, RequisitionsAndPairsWithoutAnOperation) {
  clsOrder receipt = stocktest::Bill(31, QStringLiteral("RK1"), QStringLiteral("辅仓"), QString(), 1);
  receipt.OrderCaption = QStringLiteral("采购收货单");
  saveBill(receipt, {stocktest::Line(QStringLiteral("G1"), 6)}, 1, QStringLiteral("辅仓"));
  receipt = stored(31, QStringLiteral("RK1"));
  FlexGrid grid;
  fillGrid(grid, storedLines(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("RK1")));
  mdlJxc::FollowResult r = mdlJxc::BuildRelOrder(receipt, 51, &grid, QStringLiteral("2024-05-02"), Collect(told));
  ASSERT_TRUE(r.Saved) << told.join("\n").toStdString();
  EXPECT_TRUE(told.isEmpty());
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(rows(QStringLiteral("Select OutCK, InCK, InOutType, Remark From JXC_IOCK Where Code = '") + r.Order->Code + "'"),
            QStringList{QStringLiteral("辅仓||-1|直拨领用单由采购入库单[RK1]产生")});
  EXPECT_EQ(rows(QStringLiteral("Select CLCode, Amount, IOType, CKName, RelBillCode, RelOrderType From JXC_IOCKCJB "
                                "Where BillCode = '") + r.Order->Code + "'"),
            QStringList{QStringLiteral("G1|6|-1|辅仓|RK1|31")});
  EXPECT_EQ(scalar(QStringLiteral("Select Amount From JXC_CKCJB Where CKName = '辅仓' And CLCode = 'G1'")).toDouble(), 0);

  clsOrder production;
  production.SetOrderType(6);
  production.Code = QStringLiteral("SCDD1");
  production.InCK = QStringLiteral("主仓");
  production.BillDate = QStringLiteral("2024-05-01");
  saveBill(production, {}, 1, QStringLiteral("主仓"));
  production.FlagF = 1;
  told.clear();
  r = mdlJxc::BuildRelOrder(production, 51, &grid, QStringLiteral("2024-05-02"), Collect(told));
  EXPECT_EQ(r.Order, nullptr);
  EXPECT_EQ(told, QStringList{QStringLiteral("已经引用完毕，不能再生成领料出库单！")});
  production.FlagF = 0;
  told.clear();
  r = mdlJxc::BuildRelOrder(production, 51, &grid, QStringLiteral("2024-05-02"), Collect(told));
  ASSERT_TRUE(r.Saved) << told.join("\n").toStdString();
  EXPECT_EQ(told, QStringList{QStringLiteral("已经成功生成领料单，还有领料仓，领料部门，领料人等信息还未完善，请继续完善")});
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].modal);
  EXPECT_EQ(opened[0].entry, 51);

  const int bills = rows(QStringLiteral("Select ID From JXC_IOCK")).size();
  told.clear();
  for (auto [kind, target] : {std::pair{4, 31}, std::pair{1, 33}, std::pair{2, 51}, std::pair{31, 41}}) {
    clsOrder source;
    source.SetOrderType(kind);
    source.Code = QStringLiteral("X1");
    EXPECT_EQ(mdlJxc::BuildRelOrder(source, target, &grid, QStringLiteral("2024-05-02"), Collect(told)).Order, nullptr)
        << kind << "->" << target;
  }
  EXPECT_TRUE(told.isEmpty());
  EXPECT_EQ(rows(QStringLiteral("Select ID From JXC_IOCK")).size(), bills);

  for (auto [kind, rel] : {std::pair{1, 5}, std::pair{2, 0}, std::pair{4, 7}, std::pair{7, 7}, std::pair{51, 7},
                           std::pair{2451, 7}, std::pair{41, 0}})
    EXPECT_EQ(mdlJxc::GetRelOrderTypeByType(kind), rel) << kind;
}

// A requisition from goods usage: every row's quantity and average price must be numbers, else
// nothing is saved; the usage grid stays as it was; the lines get new IDs and the average price.
TEST_P(FollowTest, ARequisitionFromGoodsUsageRefusesATextThatIsNoNumber) {
  gParm.AllowZeroKC = 1;
  FlexGrid usage;
  usage.SetCols(6);
  usage.SetFixedRows(1);
  const QStringList keys = {"", "Code", "Name", "Unit", "SumAmount", "AvgPrice"};
  for (int c = 0; c < keys.size(); ++c) usage.SetColKey(c, keys[c]);
  usage.SetRows(3);
  usage.SetRowTexts(1, {"1", "G1", "螺丝", "个", "3", "2.5"});
  usage.SetRowTexts(2, {"2", "G2", "螺母", "个", "abc", "1"});
  const int billsBefore = rows(QStringLiteral("Select ID From JXC_IOCK")).size();
  mdlJxc::FollowResult r = mdlJxc::BuildOrderFromMtlUse(QString(), &usage, Collect(told));
  EXPECT_FALSE(r.Saved);
  EXPECT_EQ(told, QStringList{QStringLiteral("第2行的数量[abc]不是数字，不能生成领用单！")});
  EXPECT_EQ(rows(QStringLiteral("Select ID From JXC_IOCK")).size(), billsBefore);
  EXPECT_TRUE(opened.empty());

  usage.SetTextMatrix(2, 4, "2");
  usage.SetTextMatrix(2, 5, "");
  told.clear();
  r = mdlJxc::BuildOrderFromMtlUse(QString(), &usage, Collect(told));
  EXPECT_FALSE(r.Saved);
  EXPECT_EQ(told, QStringList{QStringLiteral("第2行的平均价[]不是数字，不能生成领用单！")});

  usage.SetTextMatrix(2, 5, "1.5");
  told.clear();
  const QString maxLineId = scalar(QStringLiteral("Select Max(ID) From JXC_IOCKCJB"));
  r = mdlJxc::BuildOrderFromMtlUse(QString(), &usage, Collect(told));
  ASSERT_TRUE(r.Saved) << told.join("\n").toStdString();
  EXPECT_TRUE(told.isEmpty());
  EXPECT_EQ(rows(QStringLiteral("Select OrderType, OrderCaption, InOutType, Remark From JXC_IOCK Where Code = '") +
                 r.Order->Code + "'"),
            QStringList{QStringLiteral("51|领料出库单|-1|由货品领用产生")});
  EXPECT_EQ(rows(QStringLiteral("Select ID, CLCode, Amount, CostPrice, Price, IOType From JXC_IOCKCJB Where BillCode = '") +
                 r.Order->Code + "' Order By OrderNo"),
            (QStringList{QString::number(maxLineId.toInt() + 1) + QStringLiteral("|G1|3|2.5|2.5|-1"),
                         QString::number(maxLineId.toInt() + 2) + QStringLiteral("|G2|2|1.5|1.5|-1")}));
  EXPECT_EQ(usage.Rows(), 3);
  EXPECT_FALSE(usage.RowData(1).isValid());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].entry, 2451);
  // The window asks the rights of the requisitions it shows.
  EXPECT_EQ(opened[0].msgId, 1090);
  EXPECT_EQ(opened[0].code, r.Order->Code);
}

// Orders from orders: a production order from a sales order keeps the order as its lines'
// source; a purchase order from a production order gets today as its lines' date and opens
// modally for the vendor to be filled in.
TEST_P(FollowTest, OrdersMadeFromOrders) {
  const clsOrder order = salesOrder();
  FlexGrid grid;
  fillGrid(grid, storedLines(QStringLiteral("JXC_OrderCJB"), QStringLiteral("XSDD1")));
  const mdlJxc::FollowResult production =
      mdlJxc::BuildRelOrder(order, 6, &grid, QStringLiteral("2024-05-02"), Collect(told));
  ASSERT_TRUE(production.Saved) << told.join("\n").toStdString();
  EXPECT_EQ(told, QStringList{QStringLiteral("已经成功生成[生产订单]，还有部分信息未完善，请继续完善并保存")});
  const QString sc = production.Order->Code;
  EXPECT_EQ(rows(QStringLiteral("Select OrderType, OldCode From JXC_Order Where Code = '") + sc + "'"),
            QStringList{QStringLiteral("6|XSDD1")});
  EXPECT_EQ(rows(QStringLiteral("Select CLCode, Amount, RelBillCode, RelOrderType From JXC_OrderCJB Where BillCode = '") +
                 sc + "' Order By OrderNo"),
            (QStringList{QStringLiteral("G1|10|XSDD1|2"), QStringLiteral("G2|5|XSDD1|2")}));
  // An order made from an order executes nothing of it: the sales order stays open.
  EXPECT_EQ(rows(QStringLiteral("Select AmountExec From JXC_OrderCJB Where BillCode = 'XSDD1' Order By OrderNo")),
            (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
  EXPECT_EQ(scalar(QStringLiteral("Select FlagF From JXC_Order Where Code = 'XSDD1'")), QStringLiteral("0"));

  told.clear();
  const clsOrder made = stored(6, sc);
  fillGrid(grid, storedLines(QStringLiteral("JXC_OrderCJB"), sc));
  const mdlJxc::FollowResult purchase = mdlJxc::BuildRelOrder(made, 1, &grid, QStringLiteral("2024-05-03"), Collect(told));
  ASSERT_TRUE(purchase.Saved) << told.join("\n").toStdString();
  EXPECT_EQ(told, QStringList{QStringLiteral("已经成功生成采购订单，还有供应商信息未完善，请继续完善")});
  const QString cg = purchase.Order->Code;
  EXPECT_EQ(rows(QStringLiteral("Select OrderType, InOutType, Remark From JXC_Order Where Code = '") + cg + "'"),
            QStringList{QStringLiteral("1|1|生产订单[") + sc + QStringLiteral("]采购订单")});
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  for (const QString& row : rows(QStringLiteral("Select RelBillCode, RelOrderType, XQDate From JXC_OrderCJB Where BillCode = '") +
                                 cg + "'"))
    EXPECT_TRUE(row.startsWith(sc + QStringLiteral("|6|") + today)) << row.toStdString();
  // Nor does a purchase order made from the production order: it can still be requisitioned.
  EXPECT_EQ(rows(QStringLiteral("Select AmountExec From JXC_OrderCJB Where BillCode = '") + sc + "' Order By OrderNo"),
            (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
  EXPECT_EQ(scalar(QStringLiteral("Select FlagF From JXC_Order Where Code = '") + sc + "'"), QStringLiteral("0"));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_FALSE(opened[0].modal);
  EXPECT_TRUE(opened[1].modal);
  EXPECT_EQ(opened[1].entry, 1);
}

// A repair record's goods lines become a requisition through the record input dialog's link:
// issued from the record's receiving warehouse (none), named after the record, shown modally.
TEST_P(FollowTest, ARepairRecordsGoodsBecomeARequisition) {
  gParm.AllowZeroKC = 1;
  FlexGrid grid;
  fillGrid(grid, {stocktest::Line(QStringLiteral("G1"), 2)});
  modal.answer(QStringLiteral("已经成功生成领料单，还有领料仓，领料部门，领料人等信息还未完善，请继续完善"), vbOK);
  ASSERT_TRUE(PageLinks().BuildRelOrder);
  PageLinks().BuildRelOrder(PageOrderHeader{6003, QStringLiteral("WX1"), QStringLiteral("配件仓库")}, 51, &grid,
                            QStringLiteral("2024-05-02"));
  EXPECT_EQ(rows(QStringLiteral("Select OutCK, InCK, OldCode, Remark From JXC_IOCK Where OrderType = 51")),
            QStringList{QStringLiteral("||WX1|由维修单[WX1]产生")});
  EXPECT_EQ(rows(QStringLiteral("Select L.CLCode, L.Amount, L.RelBillCode, L.RelOrderType From JXC_IOCKCJB L Inner Join "
                                "JXC_IOCK H On H.Code = L.BillCode Where H.OrderType = 51")),
            QStringList{QStringLiteral("G1|2|WX1|6003")});
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].modal);
}

INSTANTIATE_TEST_SUITE_P(Engines, FollowTest, ::testing::Values(Engine::File, Engine::Server), EngineName);
