#pragma once
// The bill model's save and operations on a data file of either engine: goods in stock, a bill
// entered in the model as the window enters it, and what the data file then holds.
#include <QLineEdit>

#include "bills/mdlJxcFollow.h"
#include "bills_model/OrderModelFixture.h"
#include "bills_stock/StockFixture.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

class OrderSaveTest : public OrderModelTest {
 protected:
  OrderSaveTest() : OrderModelTest(QStringLiteral("qx_save")) {}

  void SetUp() override {
    OrderModelTest::SetUp();
    if (IsSkipped()) return;
    // These bills are entered in the model's record, as a window without header fields would:
    // the shipped kinds' header fields (partner, warehouse) would be read over them at save.
    testdb::Exec(*gDbSys, QStringLiteral("Delete From OrderField"));
    gParm.AllowZeroKC = 0;
    gParm.GoodsPriceCalcType = 0;
    gSet.AutoCKTip = 1;
    exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values "
                        "(1, 'G1', '螺丝', '个', 0, 0), (2, 'G2', '螺母', '个', 0, 0), (3, 'P1', '成品', '套', 0, 0)"));
  }

  // A new bill of the kind in a new model, with its warehouses; the lines follow with addLine.
  mdlJxc::OrderModel& newBill(qint32 kind, const QString& inCK = {}, const QString& outCK = {}) {
    mdlJxc::OrderModel& m = open(kind);
    EXPECT_TRUE(m.mcOrder);
    m.mcOrder->InCK = inCK;
    m.mcOrder->OutCK = outCK;
    m.mbChanged = true;
    return m;
  }
  // The code of the model's bill.
  QString code() const { return model->mcOrder ? model->mcOrder->Code : QString(); }

  // A stock-in of the goods into the warehouse, saved through the model; its code.
  QString stockIn(const QString& ck, const QString& goods, double amount, double price = 1) {
    newBill(31, ck);
    addLine(goods, amount, price);
    EXPECT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    return code();
  }

  // A sales order of the goods out of W1, saved through the model; its code.
  QString salesOrder(const QString& goods, double amount, double price) {
    newBill(2, {}, QStringLiteral("W1"));
    addLine(goods, amount, price);
    EXPECT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    return code();
  }

  QString stock(const QString& ck, const QString& goods) {
    const QStringList r = rows(QStringLiteral("Select Amount From JXC_CKCJB Where CKName = ") + SqlStr(ck) +
                               QStringLiteral(" And CLCode = ") + SqlStr(goods));
    return r.isEmpty() ? QStringLiteral("0") : r.join(QLatin1Char(','));
  }
  // The stored header and lines of a stock bill, as texts to compare.
  QStringList storedBill(const QString& code) {
    QStringList all = rows(QStringLiteral("Select Code, OrderType, InOutType, InCK, OutCK, ObjID, TotalPrice, TotalSumHK, "
                                          "FlagE, CheckFlag, BillMan, BillDate From JXC_IOCK Where Code = ") +
                           SqlStr(code));
    all << rows(QStringLiteral("Select ID, OrderNo, CLCode, Amount, Price, SumP, IOType, CKName, IsZZCX, EditFlag From "
                               "JXC_IOCKCJB Where BillCode = ") +
                SqlStr(code) + QStringLiteral(" Order By ID"));
    return all;
  }
  int count(const QString& sql) { return int(num(sql)); }

  // The follow-up of the kind `target` made from the stored bill `source` (of kind `kind`) with
  // all its lines, as the follow-up command makes it; nothing when the source is not stored.
  mdlJxc::FollowResult followUp(const QString& source, qint32 kind, qint32 target) {
    clsOrder header;
    header.SetOrderType(kind);
    header.Code = source;
    RecordsetPtr rs;
    if (mdlJxc::GetOrderInfo(header, kind, rs) != mdlJxc::Stored::Yes) return {};
    FlexGrid grid;
    grid.SetCols(2);
    grid.SetFixedRows(1);
    grid.SetRows(1);
    RecordsetPtr lines = db().OpenRs(QStringLiteral("Select * From ") + mdlJxc::GetOrderDetailTable(kind) +
                                     QStringLiteral(" Where BillCode = ") + SqlStr(source));
    for (; lines && !lines->Eof(); lines->MoveNext()) {
      auto l = std::make_shared<clsMtl>();
      l->Serial(true, lines.get());
      grid.SetRows(grid.Rows() + 1);
      grid.SetRowData(grid.Rows() - 1, QVariant::fromValue(l));
    }
    return mdlJxc::BuildRelOrder(header, target, &grid, QStringLiteral("2024-06-01"),
                                 [this](const QString& m) { told << m; });
  }

  // A text field of the header panel, by its field name.
  void addField(const QString& field, const QString& text) {
    auto* edit = new QLineEdit(view.get());
    edit->setObjectName(field);
    edit->setText(text);
    ControlItems* items = view->CtrlItems() ? view->CtrlItems() : view->NewCtrlItems();
    items->Add(edit, field, field);
  }
};
