// A file of scanned bar codes into the lines: the checks against the bill's lines and the
// codes' stock history, and the log of refused codes.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "billwindow_scan/ScanFixture.h"

namespace {

class ScanImportTest : public ScanModelTest {
 protected:
  static QList<mdlJxc::OrderScan::ImportRow> rows(std::initializer_list<const char*> codes) {
    QList<mdlJxc::OrderScan::ImportRow> out;
    int n = 0;
    for (const char* c : codes) out.append({++n, QString::fromUtf8(c)});
    return out;
  }
  QStringList barCodes() const {
    QStringList out;
    FlexGrid* g = view->grdPage();
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (const clsMtlPtr l = mdlMtl::MtlOfRowData(g->RowData(r))) out << l->BarCode;
    return out;
  }
};

TEST_P(ScanImportTest, EachNewCodeIsALineOfTheChosenGoods) {
  mdlJxc::OrderScan& s = openScan(57);
  QList<int> stepped;
  const auto r = s.ImportBarCodes(rows({"BC001", "", "BC001", "BC'002", " BC003 "}), QStringLiteral("A01"),
                                   QStringLiteral("1"), QStringLiteral(""),
                                   [&](int index, int imported) { stepped << index << imported; });
  EXPECT_FALSE(r.refused);
  EXPECT_EQ(r.imported, 3);
  EXPECT_EQ(r.log, QStringLiteral("行号[2]条码为空！\r\n已经扫描过该条码[BC001]，请勿重复扫描！\r\n"));
  EXPECT_EQ(stepped, (QList<int>{0, 1, 3, 2, 4, 3}));
  EXPECT_EQ(lines(), (QStringList{"A01:1", "A01:1", "A01:1"}));
  EXPECT_EQ(barCodes(), (QStringList{"BC001", "BC'002", "BC003"}));
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 3 * 2);
  EXPECT_TRUE(errors.empty());
}

TEST_P(ScanImportTest, AReceiptNeedsItsGoodsAndRefusesCodesTakenInBefore) {
  mdlJxc::OrderScan& s = openScan(31);
  auto r = s.ImportBarCodes(rows({"BC001"}), QString(), QStringLiteral("1"), QString());
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(told, QStringList{"请先选择商品，再扫描条码！"});
  EXPECT_TRUE(lines().isEmpty());

  stockLine(701, QStringLiteral("RK1"), QStringLiteral("A01"), 1, 1, QStringLiteral("IN1"));
  r = s.ImportBarCodes(rows({"IN1", "NEW1"}), QStringLiteral("A01"), QStringLiteral("1"), QStringLiteral("2.5"));
  EXPECT_EQ(r.imported, 1);
  EXPECT_EQ(r.log, QStringLiteral("已经扫描过该条码[IN1]，请勿重复扫描！\r\n"));
  ASSERT_EQ(lines(), QStringList{"A01:1"});
  EXPECT_DOUBLE_EQ(line(0)->Price(), 2.5);
}

TEST_P(ScanImportTest, ADeliveryTakesOnlyCodesInStockAsNewLinesOfItsOwn) {
  stockLine(801, QStringLiteral("RK1"), QStringLiteral("B02"), 1, 1, QStringLiteral("S1"));
  stockLine(802, QStringLiteral("RK1"), QStringLiteral("A01"), 1, 1, QStringLiteral("S2"));
  stockLine(803, QStringLiteral("CK1"), QStringLiteral("A01"), 1, -1, QStringLiteral("S2"));
  mdlJxc::OrderScan& s = openScan(41);
  const auto r = s.ImportBarCodes(rows({"S1", "S2", "S'3"}), QString(), QString(), QString());
  EXPECT_EQ(r.imported, 1);
  EXPECT_EQ(r.log, QStringLiteral("条码S2已经扫描出库或者还未扫描入库！\r\n条码S'3还未入库，请先做入库操作，再出库!\r\n"));
  ASSERT_EQ(lines(), QStringList{"B02:1"});
  // A copy of the receipt's line, but a line of this bill: the receipt's row is never touched.
  EXPECT_EQ(line(0)->ID, -1);
  EXPECT_FALSE(line(0)->IsSaved);
  EXPECT_EQ(line(0)->BarCode, QStringLiteral("S1"));
  EXPECT_TRUE(errors.empty());
}

// Lines of voided bills are no stock history: a code of a voided receipt is not in stock and
// may be taken in again; a code whose delivery was voided is in stock again.
TEST_P(ScanImportTest, LinesOfVoidedBillsDoNotCount) {
  stockLine(901, QStringLiteral("RK1"), QStringLiteral("A01"), 1, 1, QStringLiteral("V1"));
  stockLine(902, QStringLiteral("RK2"), QStringLiteral("A01"), 1, 1, QStringLiteral("V2"));
  stockLine(903, QStringLiteral("CK2"), QStringLiteral("A01"), 1, -1, QStringLiteral("V2"));
  exec(QStringLiteral("Update JXC_IOCKCJB Set EditFlag=-1 Where BillCode In ('RK1', 'CK2')"));
  mdlJxc::OrderScan& out = openScan(41);
  auto r = out.ImportBarCodes(rows({"V1", "V2"}), QString(), QString(), QString());
  EXPECT_EQ(r.log, QStringLiteral("条码V1还未入库，请先做入库操作，再出库!\r\n"));
  EXPECT_EQ(barCodes(), QStringList{"V2"});
  mdlJxc::OrderScan& in = openScan(31);
  r = in.ImportBarCodes(rows({"V1"}), QStringLiteral("A01"), QStringLiteral("1"), QString());
  EXPECT_EQ(r.log, QString());
  EXPECT_EQ(barCodes(), QStringList{"V1"});

  // A batch number found only on a voided receipt adds no line; the first live line of the
  // batch is the one taken.
  gSet.AnitCodeMode = 2;
  stockLine(904, QStringLiteral("RK3"), QStringLiteral("A01"), 4, 1, QString(), QStringLiteral("PH000009"));
  exec(QStringLiteral("Update JXC_IOCKCJB Set EditFlag=-1 Where BillCode = 'RK3'"));
  mdlJxc::OrderScan& batch = openScan(31);
  EXPECT_EQ(batch.InsertMtlByCode(QStringLiteral("PH000009"), QStringLiteral("Tab键")), QString());
  EXPECT_TRUE(lines().isEmpty());
  stockLine(905, QStringLiteral("RK4"), QStringLiteral("B02"), 6, 1, QString(), QStringLiteral("PH000009"));
  EXPECT_EQ(batch.InsertMtlByCode(QStringLiteral("PH000009"), QStringLiteral("Tab键")), QString());
  EXPECT_EQ(lines(), QStringList{"B02:6"});
}

TEST_P(ScanImportTest, TheLogIsWrittenInUtf8AndAFolderThatCannotBeIsSaid) {
  QTemporaryDir dir;
  const QDateTime when(QDate(2024, 3, 5), QTime(7, 8, 9));
  QString path;
  const QString folder = QDir(dir.path()).filePath(QStringLiteral("日志/扫描"));
  ASSERT_TRUE(mdlJxc::WriteScanLog(folder, QStringLiteral("条码S2已经扫描出库或者还未扫描入库！\r\n"), when, &path));
  EXPECT_EQ(path, QDir(folder).filePath(QStringLiteral("24-03-05_070809.txt")));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("条码S2已经扫描出库或者还未扫描入库！\r\n\r\n"));

  // A folder under a file cannot be made.
  const QString file = QDir(dir.path()).filePath(QStringLiteral("plain"));
  QFile plain(file);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  EXPECT_FALSE(mdlJxc::WriteScanLog(file + QStringLiteral("/log"), QString(), when, &path));
  EXPECT_FALSE(mdlJxc::WriteScanLog(QString(), QString(), when, &path));
}

INSTANTIATE_TEST_SUITE_P(Engines, ScanImportTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
