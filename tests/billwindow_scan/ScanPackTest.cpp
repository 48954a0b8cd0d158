// Pack codes scanned with goods bar codes: the list of codes under the lines and the quantities
// they add, on receipts and deliveries, in both scanning modes.
#include "billwindow_scan/ScanFixture.h"

namespace {

class ScanPackTest : public ScanModelTest {
 protected:
  QString enter(const char* text) { return scan->InsertMtlByCode(QString::fromLatin1(text), QStringLiteral("Tab键")); }
};

TEST_P(ScanPackTest, AReceiptCountsPackCodesIntoTheLineOfTheGoodsScanned) {
  openScan(31);
  model->mlngBarCodeMode = 1;
  // The goods first (a line of 0), then two cartons of 48; the first again changes nothing.
  enter("6901000000017");
  EXPECT_EQ(lines(), QStringList{"A01:0"});
  enter("12345678");
  enter("87654321");
  enter("12345678");
  EXPECT_EQ(lines(), QStringList{"A01:96"});
  EXPECT_EQ(packs(), (QStringList{"12345678:48", "87654321:48"}));
  FlexGrid* d = view->grdDetail();
  EXPECT_EQ(d->TextMatrix(d->FixedRows(), d->ColIndex(QStringLiteral("CLCode"))), QStringLiteral("A01"));
  EXPECT_EQ(d->TextMatrix(d->FixedRows(), d->ColIndex(QStringLiteral("BarCode"))), QStringLiteral("6901000000017"));
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 96 * 2);
  // A goods bar code no goods has adds no line and says so.
  enter("6999999999999");
  EXPECT_EQ(lines(), QStringList{"A01:96"});
  EXPECT_EQ(told, QStringList{"条码[6999999999999]没有对应的商品！"});
}

TEST_P(ScanPackTest, PackCodeModeCountsByPrefixOnAReceipt) {
  gSet.AnitCodeMode = 1;
  openScan(31);
  model->mlngBarCodeMode = 1;
  enter("6901000000017");
  for (const char* code : {"1100000001", "1200000001", "2100000001", "2200000001", "3100000001"}) enter(code);
  EXPECT_EQ(lines(), QStringList{"A01:132"});
  EXPECT_EQ(packs().size(), 5);
  // An empty or blank Enter names nothing: no line, no message.
  told.clear();
  enter("");
  enter("   ");
  EXPECT_EQ(lines(), QStringList{"A01:132"});
  EXPECT_EQ(packs().size(), 5);
  EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
}

TEST_P(ScanPackTest, ADeliveryListsEachPackOnceWithItsGroupAndKeepsTheLineAtTheirSum) {
  gSet.AnitCodeMode = 1;
  openScan(41);
  model->mlngBarCodeMode = 1;
  // Without a goods line a pack code belongs to nothing: not listed.
  enter("123456789000");
  EXPECT_TRUE(packs().isEmpty());
  EXPECT_EQ(told, QStringList{"请先选择商品，再扫描条码！"});

  model->mlngBarCodeMode = 0;
  enter("6901000000017");
  model->mlngBarCodeMode = 1;
  enter("123456789000");  // a box of 12
  enter("123456789012");  // one unit of that box: its group is listed
  enter("55555555");      // a carton of 48
  enter("5555555512");    // starts with the carton's 8 characters
  enter("55555555");
  EXPECT_EQ(packs(), (QStringList{"123456789000:12", "55555555:48"}));
  EXPECT_EQ(lines(), QStringList{"A01:60"});
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 60 * 3);
}

TEST_P(ScanPackTest, ADeliveryFindsThePackCodesGoodsByItsStockInRecord) {
  openScan(41);
  model->mlngBarCodeMode = 1;
  stockLine(601, QStringLiteral("RK9"), QStringLiteral("A01"), 12, 1, QStringLiteral("6901000000017"), {},
            QStringLiteral("产地甲"));
  // Taken in without its last two characters.
  exec(QStringLiteral("Insert Into JXC_IOCKCJBAnti (ID, BillCode, CLCode, BarCode, AntiCode, Amount) Values "
                      "(1, 'RK9', 'A01', '6901000000017', '123456789', 12)"));
  enter("12345678901");
  enter("12345678901");
  enter("99999999");  // no stock-in record
  EXPECT_EQ(lines(), QStringList{"A01:12"});
  EXPECT_EQ(line(0)->CusText1, QStringLiteral("产地甲"));
  EXPECT_EQ(packs(), QStringList{"12345678901:12"});
  EXPECT_TRUE(errors.empty());
}

// A pack taken in on a receipt that was voided is not in stock: a delivery finds no goods for it.
TEST_P(ScanPackTest, APackOfAVoidedReceiptIsNotFoundOnADelivery) {
  openScan(41);
  model->mlngBarCodeMode = 1;
  stockLine(611, QStringLiteral("RK8"), QStringLiteral("A01"), 12, 1, QStringLiteral("6901000000017"));
  exec(QStringLiteral("Insert Into JXC_IOCKCJBAnti (ID, BillCode, CLCode, BarCode, AntiCode, Amount) Values "
                      "(2, 'RK8', 'A01', '6901000000017', '87654321', 12)"));
  exec(QStringLiteral("Update JXC_IOCKCJB Set EditFlag=-1 Where BillCode='RK8'"));
  enter("87654321");
  EXPECT_TRUE(lines().isEmpty());
  EXPECT_TRUE(packs().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, ScanPackTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
