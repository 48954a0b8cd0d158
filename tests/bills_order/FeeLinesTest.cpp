// Fee lines, voucher lines and the advance bill of an order, inside the bill operation's
// transaction on both engines: lines are rewritten whole or not at all, typed numbers keep
// their thousands, a cell that is no date is refused, and an order's advance bill replaces
// only its own earlier one.
#include <gtest/gtest.h>

#include "bills/BillRules.h"
#include "bills/clsFee.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcFee.h"
#include "bills_order/BillOpFixture.h"
#include "lists/mdlCode.h"
#include "platform/ui/FlexGrid.h"

namespace {

class FeeLinesTest : public BillOpTest {
 protected:
  void SetUp() override {
    openDataFile(QStringLiteral("qx_order_fee"));
    mdlJxc::InstallBillRules();
  }
  void TearDown() override {
    mdlBillLink::SetBillRules(nullptr);
    mdlSystem::OrderTableResolver() = {};
    BillOpTest::TearDown();
  }
  // A grid with one header row and the given column keys; each row's cells in key order.
  void fillGrid(const QStringList& keys, const QList<QStringList>& cells, bool withFees) {
    grid.SetRows(1);
    grid.SetCols(keys.size() + 1);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    for (int c = 0; c < keys.size(); ++c) grid.SetColKey(c + 1, keys[c]);
    grid.SetRows(1 + cells.size());
    for (int r = 0; r < cells.size(); ++r) {
      for (int c = 0; c < cells[r].size(); ++c) grid.SetTextMatrix(r + 1, c + 1, cells[r][c]);
      if (withFees) {
        auto fee = std::make_shared<clsFee>();
        fee->FeeType = QStringLiteral("类%1").arg(r);
        fee->FeeName = QStringLiteral("名%1").arg(r);
        fee->RelOrderType = 42;
        // The fee grid's editor keeps the row's object in step with its cells.
        if (const int c = keys.indexOf("RelBillCode"); c >= 0) fee->RelBillCode = cells[r][c];
        grid.SetRowData(r + 1, QVariant::fromValue(fee));
      }
    }
  }

  FlexGrid grid;
};

TEST_P(FeeLinesTest, FeeLinesAreRewrittenFromTheGridWithTypedNumbersAndTheirObjects) {
  exec("Insert Into JXC_SFDetail (ID, BillCode, BCSFMoney, RelBillCode) Values (4, 'SK-1', 1, 'CK-1'), "
       "(5, 'SK-1', 2, ''), (6, 'SK-2', 3, 'CK-1')");
  exec("Insert Into JXC_IOCK (ID, OrderType, Code, TotalPrice, YSFMoney) Values (1, 42, 'CK-1', 5000, 4)");
  fillGrid({"BCSFMoney", "RelBillDate", "Remark", "NoSuchColumn", "RelBillCode"},
           {{"1,234.50", "2024-02-03", "首付", "x", "CK-1"}, {"  12.5", "", "", "y", ""}}, true);
  ASSERT_TRUE(inTrans([&] { return mdlJxc::SaveFee("SK-1", grid, 81, "JXC_SFDetail", notify()); }))
      << messages.join("|").toStdString();
  EXPECT_EQ(rows("Select ID, BillCode, BCSFMoney, Remark, FeeType, FeeName, RelOrderType From JXC_SFDetail "
                 "Where BillCode='SK-1' Order By ID"),
            (QStringList{"7|SK-1|1234.5|首付|类0|名0|42", "8|SK-1|12.5||类1|名1|42"}));
  EXPECT_EQ(testdb::Scalar(db(), "Select RelBillDate From JXC_SFDetail Where ID=7").toDateTime().date(), QDate(2024, 2, 3));
  EXPECT_TRUE(testdb::Scalar(db(), "Select RelBillDate From JXC_SFDetail Where ID=8").isNull());
  EXPECT_EQ(rows("Select ID From JXC_SFDetail Where BillCode='SK-2'"), QStringList{"6"});
  // The delivery the first line settles: every live fee line on it, this bill's included.
  EXPECT_EQ(rows("Select YSFMoney From JXC_IOCK Where Code='CK-1'"), QStringList{"1237.5"});

  // No rows after the header: the bill's lines are gone and none written.
  grid.SetRows(1);
  ASSERT_TRUE(inTrans([&] { return mdlJxc::SaveFee("SK-1", grid, 81, "JXC_SFDetail", notify()); }));
  EXPECT_EQ(rows("Select Count(*) From JXC_SFDetail"), QStringList{"1"});
}

TEST_P(FeeLinesTest, ARefusedRowLeavesTheOldLinesInPlace) {
  exec("Insert Into JXC_SFDetail (ID, BillCode, BCSFMoney) Values (4, 'SK-1', 1), (5, 'SK-1', 2)");
  struct Case {
    const char* name;
    QStringList keys;
    QList<QStringList> cells;
    bool fees;
    const char* says;
  } cases[] = {
      {"a date cell that is no date", {"BCSFMoney", "RelBillDate"}, {{"5", "2024-01-01"}, {"6", "soon"}}, true, "不是日期"},
      {"a row without its fee line", {"BCSFMoney"}, {{"5"}}, false, "没有费用数据"},
      {"a text longer than its column", {"Memos"}, {{QString(300, 'm')}}, true, "Memos"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    fillGrid(c.keys, c.cells, c.fees);
    EXPECT_FALSE(inTrans([&] { return mdlJxc::SaveFee("SK-1", grid, 81, "JXC_SFDetail", notify()); }));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(c.says)) << messages[0].toStdString();
    EXPECT_EQ(rows("Select ID, BCSFMoney From JXC_SFDetail Order By ID"), (QStringList{"4|1", "5|2"}));
  }
  // A table name that is no plain name never reaches the database.
  EXPECT_FALSE(inTrans([&] { return mdlJxc::SaveFee("SK-1", grid, 81, "JXC_SFDetail; Drop Table X", notify()); }));
}

TEST_P(FeeLinesTest, VoucherLinesAreWrittenEvenWhenEmpty) {
  exec("Insert Into CW_CertDetail (ID, BillCode, DebitMoney) Values (1, 'PZ-1', 9)");
  fillGrid({"SubCode", "DebitMoney", "CreditMoney"}, {{"1001", "2,000", ""}, {"", "", ""}}, false);
  ASSERT_TRUE(inTrans([&] { return mdlJxc::SaveCWDetail("PZ-1", grid, 5101, "CW_CertDetail", notify()); }));
  EXPECT_EQ(rows("Select ID, SubCode, DebitMoney, CreditMoney From CW_CertDetail Order By ID"),
            (QStringList{"1|1001|2000|0", "2||0|0"}));
}

TEST_P(FeeLinesTest, AnOrdersAdvanceBillReplacesOnlyItsOwnEarlierOne) {
  // A receipt that settles the order with a fee line of its own, and a payment with a fee line
  // of the kind-1 order: neither is the sales order's advance bill.
  exec("Insert Into JXC_SFB (ID, OrderType, Code, RelBillCode, SKType, TotalPrice) Values "
       "(1, 81, 'SK-7', 'XD-1', 0, 30)");
  exec("Insert Into JXC_SFDetail (ID, BillCode, RelBillCode, BCSFMoney) Values (1, 'SK-7', 'XD-1', 30)");
  clsOrder order;
  order.SetOrderType(2);
  order.Code = QStringLiteral("XD-1");
  order.BillDate = QStringLiteral("2024-03-01");
  order.Customer = QStringLiteral("丙客");
  order.TotalPrice = 800;
  order.YUSFK = 500;
  order.CheckFlag = 1;
  order.AuthMan = QStringLiteral("主管");
  order.AuthDate = QStringLiteral("2024-03-02");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(inTrans([&] { return mdlJxc::BuildAdvanceOrder(order, "2024-03-02", notify()); }))
        << messages.join("|").toStdString();
    EXPECT_EQ(rows("Select OrderType, OrderCaption, TotalPrice, SKType, Remark, RelBillCode, CheckFlag, AuthMan "
                   "From JXC_SFB Where SKType=1"),
              QStringList{"81|销售收款单|500|1|销售订单[XD-1]转预收款|XD-1|0|"});
    const QString code = testdb::Scalar(db(), "Select Code From JXC_SFB Where SKType=1").toString();
    EXPECT_FALSE(code.isEmpty());
    EXPECT_EQ(rows("Select BillCode, BCSFMoney, RelBillCode From JXC_SFDetail Where BillCode<>'SK-7'"),
              QStringList{code + "|500|XD-1"});
    EXPECT_EQ(testdb::Scalar(db(), "Select RelBillDate From JXC_SFDetail Where BillCode<>'SK-7'").toDateTime().date(),
              QDate(2024, 3, 1));
  }
  EXPECT_EQ(rows("Select ID, Code From JXC_SFB Where ID=1"), QStringList{"1|SK-7"});
  EXPECT_EQ(rows("Select ID From JXC_SFDetail Where BillCode='SK-7'"), QStringList{"1"});

  // A purchase order's advance is a payment bill; its remark names the order's date.
  clsOrder purchase = order;
  purchase.SetOrderType(1);
  purchase.Code = QStringLiteral("CG-1");
  purchase.YUSFK = 120;
  ASSERT_TRUE(inTrans([&] { return mdlJxc::BuildAdvanceOrder(purchase, "2024-03-02", notify()); }));
  EXPECT_EQ(rows("Select OrderType, TotalPrice, FKType, Remark From JXC_SFB Where RelBillCode='CG-1'"),
            QStringList{"71|120|1|采购订单[2024-03-01]转预付款"});
  EXPECT_EQ(rows("Select D.BCSFMoney, D.RelBillCode From JXC_SFDetail D Inner Join JXC_SFB H On D.BillCode=H.Code "
                 "Where H.RelBillCode='CG-1'"),
            QStringList{"120|CG-1"});
}

TEST_P(FeeLinesTest, AnAdvanceBillThatCannotBeMadeIsReported) {
  clsOrder order;
  order.Code = QStringLiteral("CG-1");
  order.YUSFK = 100;
  for (qint32 kind : {3, 31}) {
    order.SetOrderType(kind);
    messages.clear();
    EXPECT_FALSE(inTrans([&] { return mdlJxc::BuildAdvanceOrder(order, "2024-03-02", notify()); }));
    EXPECT_EQ(messages.size(), 1);
  }
  // The payment bill's fee line cannot be stored (its remark is too long for the column): the
  // new header goes, the earlier advance bill stays.
  order.SetOrderType(1);
  exec("Drop Table JXC_SFDetail");
  exec("Create Table JXC_SFDetail (ID INT PRIMARY KEY, BillCode VARCHAR(255), RelBillCode VARCHAR(255), "
       "BCSFMoney DOUBLE, Remark VARCHAR(5))");
  exec("Insert Into JXC_SFB (ID, OrderType, Code, RelBillCode, FKType, TotalPrice) Values (1, 71, 'FK-0', 'CG-1', 1, 60)");
  exec("Insert Into JXC_SFDetail (ID, BillCode, RelBillCode, BCSFMoney) Values (1, 'FK-0', 'CG-1', 60)");
  messages.clear();
  EXPECT_FALSE(inTrans([&] { return mdlJxc::BuildAdvanceOrder(order, "2024-03-02", notify()); }));
  EXPECT_EQ(messages.size(), 1);
  EXPECT_EQ(rows("Select Code, TotalPrice From JXC_SFB"), QStringList{"FK-0|60"});
  EXPECT_EQ(rows("Select BillCode From JXC_SFDetail"), QStringList{"FK-0"});
}

INSTANTIATE_TEST_SUITE_P(Engines, FeeLinesTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
