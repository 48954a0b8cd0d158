#pragma once
// Scanning on a bill model over a fake window, on a data file of either engine: the line grid
// and the scanned-code list with the shipped columns, a few goods with bar codes, and the lines
// as "code:quantity" in grid order.
#include <QStringList>
#include <memory>

#include "bills/OrderScan.h"
#include "bills_model/OrderModelFixture.h"
#include "grid/mdlGridEx.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysSetting.h"

class ScanModelTest : public OrderModelTest {
 protected:
  explicit ScanModelTest(QString prefix = QStringLiteral("qx_scan")) : OrderModelTest(std::move(prefix)) {}

  void SetUp() override {
    OrderModelTest::SetUp();
    if (IsSkipped()) return;
    gSet.AnitCodeMode = 0;
    gSet.KeyEnter = 0;
    gSet.DftPriceType = 0;
    gParm.StrBarCodeMode.clear();
    exec(QStringLiteral(
        "Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, BarCode) Values "
        "(9001, 'A01', '苹果', '个', 2, 3, '6901000000017'), (9002, 'B02', '香蕉', '斤', 1, 4, '6901000000024'), "
        "(9003, '00123', '散称糖', '斤', 5, 10, ''), (9004, '00777', '赠品', '个', 0, 0, ''), "
        "(9005, '12345', '别的商品', '个', 7, 9, ''), (9006, 'Q01', '引号', '个', 1, 1, '69''01')"));
  }
  void TearDown() override {
    scan.reset();
    gSet.AnitCodeMode = 0;
    gSet.KeyEnter = 0;
    gParm.StrBarCodeMode.clear();
    OrderModelTest::TearDown();
  }

  // The model on the kind with the shipped line and code-list columns, and its scanning.
  mdlJxc::OrderScan& openScan(qint32 kind) {
    open(kind);
    for (FlexGrid* g : {view->grdPage(), view->grdSum()}) {
      g->SetRows(0);
      g->SetCols(0);
    }
    mdlGridEx::PrepareGrid(view->grdPage(), 121, true, 0);
    mdlGridEx::PrepareGrid(view->grdSum(), 121, false, 0);
    mdlGridEx::PrepareGrid(view->grdDetail(), 90, true, 0);
    scan = std::make_unique<mdlJxc::OrderScan>(*model);
    return *scan;
  }

  // The lines in grid order as "code:quantity".
  QStringList lines() const {
    QStringList out;
    FlexGrid* g = view->grdPage();
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (const clsMtlPtr l = mdlMtl::MtlOfRowData(g->RowData(r)))
        out << l->Code + QLatin1Char(':') + QString::number(l->Amount());
    return out;
  }
  clsMtlPtr line(int i) const {
    FlexGrid* g = view->grdPage();
    return mdlMtl::MtlOfRowData(g->RowData(g->FixedRows() + i));
  }
  // The scanned-code list as "code:quantity".
  QStringList packs() const {
    QStringList out;
    FlexGrid* d = view->grdDetail();
    for (int r = d->FixedRows(); r < d->Rows(); ++r)
      out << d->TextMatrix(r, d->ColIndex(QStringLiteral("AntiCode"))) + QLatin1Char(':') +
                 d->TextMatrix(r, d->ColIndex(QStringLiteral("Amount")));
    return out;
  }

  // A stored stock line of a bill (IOType 1 in, -1 out).
  void stockLine(qint32 id, const QString& bill, const QString& goods, double amount, qint32 ioType,
                 const QString& barCode, const QString& batch = {}, const QString& text1 = {}) {
    exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Amount, IOType, BarCode, PiHao, "
                        "CusText1, CostPrice) Values (%1, %2, %3, '', %4, %5, %6, %7, %8, 2)")
             .arg(id)
             .arg(SqlStr(bill), SqlStr(goods))
             .arg(amount)
             .arg(ioType)
             .arg(SqlStr(barCode), SqlStr(batch), SqlStr(text1)));
  }

  std::unique_ptr<mdlJxc::OrderScan> scan;
};
