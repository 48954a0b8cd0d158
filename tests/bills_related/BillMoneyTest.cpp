// Money of bills on both engines, saved as the bill window saves them (header, goods lines, fee
// and voucher lines in one transaction) and read back: only a line's SumP is rounded (to
// MoneyLen, a half to the even neighbour; 0 for a gift of discount 0), prices show at 4 places,
// and header totals, settled money and voucher sides are the sums of the stored cells.
#include <gtest/gtest.h>

#include <QList>
#include <tuple>
#include <memory>

#include "bills/clsFee.h"
#include "bills/mdlJxcFee.h"
#include "bills/mdlJxcLines.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcTables.h"
#include "bills_related/BillsRelatedFixture.h"
#include "common/Decimal.h"
#include "common/Vb.h"
#include "grid/MtlNotifier.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"

namespace {

// One goods line of the table and what it must come to.
struct MoneyLine {
  const char* code;
  double amount;  // base units; with a box factor the boxes and loose units below
  double originPrice;
  double agio;
  double cess;
  double ysfy;
  const char* fzUnit;  // "" or "箱=12"
  double boxes;
  double loose;
  const char* price4;  // the unit price with tax at 4 places
  const char* sumP;    // the line amount at MoneyLen places
};

const MoneyLine kReceipt[] = {
    // discount and tax in: 10.05 x 0.9 x 1.13 = 10.22085, a half that goes down to the 8
    {"G1", 3, 10.05, 0.9, 13, 0, "", 0, 0, "10.2208", "30.66"},
    // auxiliary units: 2 boxes of 12 and 5 loose = 29; 29 x 0.325 = 9.425 goes down to 9.42
    {"G2", 0, 0.325, 1, 0, 0, "箱=12", 2, 5, "0.325", "9.42"},
    // a gift (discount 0) is worth nothing on the bill
    {"G3", 2, 5, 0, 0, 0, "", 0, 0, "5", "0"},
    // an extra amount of 1.1 spread over 4 units
    {"G4", 4, 2.5, 1, 0, 1.1, "", 0, 0, "2.775", "11.1"},
};
const MoneyLine kDelivery[] = {
    // tax out: 19.99 x 0.95 x 1.17 = 22.218885
    {"G1", 1.5, 19.99, 0.95, 17, 0, "", 0, 0, "22.2189", "33.33"},
    // 2.125 goes down to 2.12, not up to 2.13 as SQL's ROUND would
    {"G5", 1, 2.125, 1, 0, 0, "", 0, 0, "2.125", "2.12"},
};

clsMtlPtr BmLine(const MoneyLine& m) {
  auto l = std::make_shared<clsMtl>();
  l->ID = -1;
  l->Code = QString::fromUtf8(m.code);
  l->name = l->Code;
  l->Unit = QStringLiteral("个");
  l->Cess = m.cess;
  l->YSFY = m.ysfy;
  l->SetAgio(m.agio);
  l->SetOriginPrice(m.originPrice);
  if (*m.fzUnit) {
    l->SetFZUnit(QString::fromUtf8(m.fzUnit));
    l->SetUAmount1(m.boxes);
    l->SetUBAmount(m.loose);
    l->CalcSumAmount();
  } else {
    l->SetAmount(m.amount);
  }
  return l;
}

class BillMoneyTest : public BillsRelatedTest {
 protected:
  void SetUp() override {
    BillsRelatedTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    gParm.MoneyLen = 2;
    gParm.AllowZeroKC = 1;
    exec("Insert Into Pub_CJB (ID, Code, Name, Unit) Values (1, 'G1', 'G1', '个'), (2, 'G2', 'G2', '个'), "
         "(3, 'G3', 'G3', '个'), (4, 'G4', 'G4', '个'), (5, 'G5', 'G5', '个')");
  }

  // A stock bill: header with the sum of its lines' SumP cells as its total, then its lines.
  template <size_t N>
  bool saveStockBill(clsOrder& bill, const MoneyLine (&lines)[N], qint32 dir, const QString& ck) {
    FlexGrid grid;
    grid.SetCols(2);
    grid.SetRows(1 + int(N));
    grid.SetFixedRows(1);
    double total = 0;
    for (size_t i = 0; i < N; ++i) {
      clsMtlPtr l = BmLine(lines[i]);
      total += l->SumP();
      grid.SetRowData(int(i) + 1, QVariant::fromValue(l));
    }
    bill.TotalPrice = total;
    qint32 newId = 0;
    return mdlJxc::AddOrder(bill, notify) && mdlJxc::SaveMtls(*gSys.DB, bill, &grid, dir, ck, newId);
  }

  // A grid of the given column keys, one row per list of cells, each row holding its object.
  static void fillGrid(FlexGrid& grid, const QStringList& keys, const QList<QStringList>& cells,
                       const std::function<QVariant(int)>& rowData) {
    grid.SetRows(1);
    grid.SetCols(keys.size() + 1);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    for (int c = 0; c < keys.size(); ++c) grid.SetColKey(c + 1, keys[c]);
    grid.SetRows(1 + cells.size());
    for (int r = 0; r < cells.size(); ++r) {
      for (int c = 0; c < cells[r].size(); ++c) grid.SetTextMatrix(r + 1, c + 1, cells[r][c]);
      if (rowData) grid.SetRowData(r + 1, rowData(r));
    }
  }

  static qint64 cents(double v) { return Decimal::MinorUnits(v, 2); }

  // The stored lines of a bill, read back as the bill window loads them, against the table.
  template <size_t N>
  void expectReloaded(const QString& code, const MoneyLine (&lines)[N]) {
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From JXC_IOCKCJB Where BillCode=") + SqlStr(code) +
                                      QStringLiteral(" Order By OrderNo"));
    ASSERT_TRUE(rs) << gSys.DB->LastError().toStdString();
    ASSERT_EQ(rs->RecordCount(), long(N)) << code.toStdString();
    double stored = 0;
    for (size_t i = 0; i < N; ++i, rs->MoveNext()) {
      const MoneyLine& m = lines[i];
      clsMtl l;
      l.Serial(true, rs.get());
      SCOPED_TRACE(code.toStdString() + " " + m.code);
      EXPECT_EQ(Decimal::NumText(vb::Val(rs->Value(QStringLiteral("SumP")))), QString::fromUtf8(m.sumP));
      EXPECT_EQ(Decimal::NumText(l.SumP()), QString::fromUtf8(m.sumP));
      EXPECT_EQ(Decimal::RoundedText(l.Price(), 4), QString::fromUtf8(m.price4));
      if (*m.fzUnit) EXPECT_EQ(l.Amount(), m.boxes * 12 + m.loose);
      stored += vb::Val(rs->Value(QStringLiteral("SumP")));
    }
    // The header total is the sum of the cells, to the cent, and so is the engine's own sum.
    EXPECT_EQ(cents(num(QStringLiteral("Select TotalPrice From JXC_IOCK Where Code=") + SqlStr(code))), cents(stored));
    EXPECT_EQ(cents(num(QStringLiteral("Select Sum(SumP) From JXC_IOCKCJB Where BillCode=") + SqlStr(code))),
              cents(stored));
  }
};

TEST_P(BillMoneyTest, BillsKeepTheirCentsThroughSaveAndReload) {
  clsOrder receipt = order(31, "RK-M");
  receipt.InOutType = 1;
  receipt.InCK = "总仓";
  receipt.Vender = "甲供";
  receipt.BillDate = "2024-05-01";
  receipt.TotalSumHK = 55;  // the gross before the header's discount
  clsOrder delivery = order(41, "CK-M");
  delivery.InOutType = -1;
  delivery.OutCK = "总仓";
  delivery.Customer = "乙方";
  delivery.BillDate = "2024-05-02";
  clsOrder fees = order(81, "SK-M");
  fees.Customer = "乙方";
  fees.BillDate = "2024-05-03";
  clsOrder voucher = order(5101, "PZ-M");
  voucher.BillDate = "2024-05-03";

  FlexGrid feeGrid, voucherGrid;
  // Typed amounts as a user types them, one with thousands; the fee lines settle the delivery.
  fillGrid(feeGrid, {"RelBillCode", "BCSFMoney", "Remark"}, {{"CK-M", "20.005", "首付"}, {"CK-M", "1,015.445", "尾款"}},
           [](int) {
    auto fee = std::make_shared<clsFee>();
    fee->RelBillCode = "CK-M";
    fee->RelOrderType = 41;
    return QVariant::fromValue(fee);
  });
  fillGrid(voucherGrid, {"SubCode", "SubName", "DebitMoney", "CreditMoney"},
           {{"1122", "应收账款", "1,035.45", ""}, {"6001", "主营业务收入", "", "1035.45"}}, {});
  {
    mdlMtl::MtlMessages messages;
    TransScope t(*gSys.DB);
    ASSERT_TRUE(t.Active());
    ASSERT_TRUE(saveStockBill(receipt, kReceipt, 1, receipt.InCK)) << told.join("|").toStdString()
                                                                  << messages.Joined().toStdString();
    ASSERT_TRUE(saveStockBill(delivery, kDelivery, -1, delivery.OutCK)) << told.join("|").toStdString()
                                                                      << messages.Joined().toStdString();
    fees.TotalPrice = 1035.45;
    ASSERT_TRUE(mdlJxc::AddOrder(fees, notify)) << told.join("|").toStdString();
    ASSERT_TRUE(mdlJxc::SaveFee("SK-M", feeGrid, 81, "JXC_SFDetail", notify)) << told.join("|").toStdString();
    ASSERT_TRUE(mdlJxc::AddOrder(voucher, notify)) << told.join("|").toStdString();
    ASSERT_TRUE(mdlJxc::SaveCWDetail("PZ-M", voucherGrid, 5101, "CW_CertDetail", notify)) << told.join("|").toStdString();
    ASSERT_TRUE(t.Commit()) << gSys.DB->LastError().toStdString();
  }
  expectReloaded("RK-M", kReceipt);
  expectReloaded("CK-M", kDelivery);
  EXPECT_EQ(Decimal::NumText(num("Select TotalPrice From JXC_IOCK Where Code='RK-M'")), "51.18");
  EXPECT_EQ(Decimal::NumText(num("Select TotalPrice From JXC_IOCK Where Code='CK-M'")), "35.45");
  // Headers reloaded as the bill window loads them.
  for (auto [kind, code, total] : {std::tuple{31, "RK-M", 5118}, std::tuple{41, "CK-M", 3545}, std::tuple{81, "SK-M", 103545}}) {
    clsOrder again = order(kind, code);
    RecordsetPtr rs;
    ASSERT_EQ(mdlJxc::GetOrderInfo(again, kind, rs), mdlJxc::Stored::Yes) << code;
    EXPECT_EQ(cents(again.TotalPrice), total) << code;
    if (kind == 31) EXPECT_EQ(Decimal::NumText(again.YHMoney()), "3.82");
  }

  // Fee lines keep the typed figures unrounded; the delivery's settled money is their sum.
  EXPECT_EQ(rows("Select BCSFMoney From JXC_SFDetail Where BillCode='SK-M' Order By ID"),
            (QStringList{"20.005", "1015.445"}));
  EXPECT_EQ(Decimal::NumText(num("Select YSFMoney From JXC_IOCK Where Code='CK-M'")), "1035.45");
  // The voucher's two sides agree to the cent.
  EXPECT_EQ(cents(num("Select Sum(DebitMoney) From CW_CertDetail Where BillCode='PZ-M'")), 103545);
  EXPECT_EQ(cents(num("Select Sum(CreditMoney) From CW_CertDetail Where BillCode='PZ-M'")), 103545);
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, BillMoneyTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
