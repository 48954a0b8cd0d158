#pragma once
// The bill model's line operations on both engines: goods in the goods master, a line grid with
// the columns the operations read and write, stored bills to take lines from, and what the user
// was told or asked.
#include <QStringList>

#include "bills_model/OrderModelFixture.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/ControlTypes.h"
#include "platform/ui/FlexGrid.h"

class OrderLinesTest : public OrderModelTest {
 protected:
  OrderLinesTest() : OrderModelTest(QStringLiteral("qx_lines")) {}

  void SetUp() override {
    OrderModelTest::SetUp();
    if (IsSkipped()) return;
    // The bills are entered in the model's record, not in the shipped kinds' header fields.
    testdb::Exec(*gDbSys, QStringLiteral("Delete From OrderField"));
    // G1 may be discounted, G2 may not; R1 is a room.
    exec(QStringLiteral(
        "Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, Price1, Price2, CostPrice, AgioFlag) Values "
        "(1, 'G1', '螺丝', '个', 10, 8, 7, 5, 1), (2, 'G2', '螺母', '个', 20, 18, 17, 12, 0), "
        "(3, 'R1', '标间', '间', 200, 0, 0, 0, 0)"));
  }

  // Opens the kind (and the stored bill) with the goods-line columns below, then the load step.
  mdlJxc::OrderModel& openGoods(qint32 kind, const QString& code = {}) {
    open(kind, billOf(kind, code), false);
    goodsColumns(view->grdPage());
    goodsColumns(view->grdSum());
    view->grdSum()->SetRows(2);
    view->grdPage()->SetEditable(flexEDKbdMouse);
    model->OnLoad();
    return *model;
  }
  // Opens a fee kind with the fixture's fee columns.
  mdlJxc::OrderModel& openFee(qint32 kind) {
    open(kind);
    view->grdPage()->SetEditable(flexEDKbdMouse);
    return *model;
  }

  // A text field of the header panel (the shipped kinds have no header layout).
  ControlItem* headerField(const QString& name) {
    ControlItems* items = view->CtrlItems() ? view->CtrlItems() : view->NewCtrlItems();
    items->AddCtrl(CtrlTextBox, name, name, 1200, 300 * (items->Count() + 1), 2400, 300, 0, 0, 0, 0);
    return items->GetItem(name);
  }
  QString headerText(const QString& name) {
    ControlItem* item = view->CtrlItems() ? view->CtrlItems()->GetItem(name) : nullptr;
    return item ? item->Text() : QStringLiteral("<none>");
  }

  static void goodsColumns(FlexGrid* g) {
    const QStringList keys{"",         "ID",    "CLCode", "CLName",  "Unit",        "Amount",      "PDAmount",
                           "QMAmount", "Price", "Agio",   "CJPrice", "OriginPrice", "RelBillCode", "SumP"};
    g->SetCols(int(keys.size()));
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    g->SetRows(1);
    for (int c = 0; c < keys.size(); ++c) g->SetColKey(c, keys[c]);
  }

  // A goods item as the goods picker hands it over (the goods master row's ID and prices).
  static clsMtl picked(const QString& code, double amount = 1) {
    clsMtl m;
    m.ID = code == QLatin1String("G2") ? 2 : 1;
    m.Code = code;
    m.name = QStringLiteral("品") + code;
    m.Unit = QStringLiteral("个");
    m.SalePrice = code == QLatin1String("G2") ? 20 : 10;
    m.Price1 = code == QLatin1String("G2") ? 18 : 8;
    m.Price2 = code == QLatin1String("G2") ? 17 : 7;
    m.CostPrice = code == QLatin1String("G2") ? 12 : 5;
    m.Cess = 13;
    m.SetAmount(amount);
    return m;
  }

  FlexGrid* page() { return view->grdPage(); }
  int lineCount() { return page()->Rows() - page()->FixedRows(); }
  // A source list as the reference picker shows it (the view's left grid), its rows selected.
  FlexGrid* sourceList(const QList<QPair<QString, int>>& bills) {
    FlexGrid* g = view->grdLeft();
    g->SetCols(3);
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    g->SetRows(1);
    g->SetColKey(1, QStringLiteral("Code"));
    g->SetColKey(2, QStringLiteral("OrderType"));
    for (const auto& [code, kind] : bills) {
      const int row = g->Rows();
      g->SetRows(row + 1);
      g->SetTextMatrix(row, 1, code);
      g->SetTextMatrix(row, 2, QString::number(kind));
      g->SetIsSelected(row, true);
    }
    return g;
  }
  // The cell of the data row (1-based) under the key.
  QString cell(int line, const QString& key) {
    return page()->TextMatrix(page()->FixedRows() + line - 1, page()->ColIndex(key));
  }
  clsMtlPtr lineAt(int line) { return mdlMtl::MtlOfRowData(page()->RowData(page()->FixedRows() + line - 1)); }
  clsFeePtr feeAt(int line) {
    const QVariant d = page()->RowData(page()->FixedRows() + line - 1);
    return d.canConvert<clsFeePtr>() ? d.value<clsFeePtr>() : nullptr;
  }
  // Selects the data rows (1-based) as the user's selection.
  void select(std::initializer_list<int> lines) {
    for (int r = page()->FixedRows(); r < page()->Rows(); ++r) page()->SetIsSelected(r, false);
    bool first = true;
    for (int l : lines) {
      const int row = page()->FixedRows() + l - 1;
      if (first) page()->SetRow(row);
      first = false;
      page()->SetIsSelected(row, true);
    }
  }
  // The message boxes shown so far.
  QStringList shown() const {
    QStringList out;
    for (const ModalRequest& r : modal.shown())
      if (r.kind == ModalKind::MsgBox) out << r.text;
    return out;
  }
};
