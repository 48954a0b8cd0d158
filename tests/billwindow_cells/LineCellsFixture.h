#pragma once
// The line grid's cell rules on a bill model over a grid that is never shown, on both engines:
// goods in the goods master, unit conversions, a line grid with the columns the rules read and
// write, and the cell edited as the window's edit cycle does it (the rule, then the grid storing
// the edit text unless the rule cancelled).
#include <QStringList>

#include "bills/OrderLineCalc.h"
#include "bills_model/OrderModelFixture.h"
#include "lists/mdlDict.h"
#include "platform/ui/FlexGrid.h"

class LineCellsTest : public OrderModelTest {
 protected:
  LineCellsTest() : OrderModelTest(QStringLiteral("qx_cells")) {}

  void SetUp() override {
    OrderModelTest::SetUp();
    if (IsSkipped()) return;  // no server for the server edition's run
    // GOODS00001 and GOODS00002 differ only in their tenth character; G2 allows no discount.
    exec(QStringLiteral(
        "Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, Price1, Price2, CostPrice, AgioFlag) Values "
        "(1, 'G1', '螺丝', '个', 10, 8, 7, 5, 1), (2, 'G2', '螺母', '个', 20, 18, 17, 12, 0), "
        "(3, 'GOODS00001', '垫片甲', '个', 3, 0, 0, 2, 1), (4, 'GOODS00002', '垫片乙', '个', 4, 0, 0, 3, 1)"));
    // The unit conversions the data file's settings give.
    auto& units = mdlSystem::UnitTranDict();
    units.Clear();
    units.Add("箱K", {"个", "箱", 12});
    units.Add("个K", {"个", "个", 1});
    units.Add("千克K", {"克", "千克", 1000});
  }
  void TearDown() override {
    mdlSystem::UnitTranDict().Clear();
    calc.reset();
    OrderModelTest::TearDown();
  }

  // Opens the kind (a new bill, or the stored one with the code) with the goods or fee columns
  // below.
  mdlJxc::OrderLineCalc& openKind(qint32 kind, const QString& code = {}) {
    open(kind, billOf(kind, code), false);
    const qint32 prop = mdlJxc::OrderModel::GetPropType(model->mlngOrderType);
    const QStringList keys =
        prop == mdlJxc::kPropFee
            ? QStringList{"", "RelBillCode", "WSFMoney", "BCSFMoney", "BCJHMoney", "Remark"}
        : prop == mdlJxc::kPropVoucher
            ? QStringList{"", "SubCode", "SubName", "DebitMoney", "CreditMoney", "CertMemo"}
            : QStringList{"",     "CLCode", "CLName",  "Unit",     "Amount",   "OriginPrice", "Agio",
                          "CJPrice", "Cess", "Price",  "CostPrice", "SumP",    "SumCess",     "QMAmount",
                          "PDAmount", "RelBillCode", "UseDate"};
    for (FlexGrid* g : {view->grdPage(), view->grdSum()}) {
      g->SetCols(int(keys.size()));
      g->SetFixedCols(1);
      g->SetFixedRows(g == view->grdPage() ? 1 : 0);
      g->SetRows(g == view->grdPage() ? 1 : 2);
      for (int c = 0; c < keys.size(); ++c) g->SetColKey(c, keys[c]);
    }
    model->OnLoad();
    calc = std::make_unique<mdlJxc::OrderLineCalc>(*model);
    calc->pickCode = [this](QString& code, const QString&) {
      ++picks;
      if (pickAnswer.isEmpty()) return false;
      code = pickAnswer;
      return true;
    };
    return *calc;
  }

  // A goods line of the goods item in a new row: quantity, list price, tax rate.
  clsMtlPtr addGoods(const QString& code, double amount, double originPrice, double cess = 0) {
    auto line = std::make_shared<clsMtl>();
    line->Code = code;
    line->Unit = QStringLiteral("个");
    line->SetAmount(amount);
    line->Cess = cess;
    line->SetAgio(1);
    line->SetOriginPrice(originPrice);
    FlexGrid* g = view->grdPage();
    const int row = g->Rows();
    g->SetRows(row + 1);
    mdlMtl::UpdateMtlToGrid(g, line, row, true);
    model->CalcOrderMtlPrice();
    return line;
  }

  // The edit cycle's commit: the rule, then the grid keeps the edit text unless it cancelled.
  mdlJxc::CellEdit edit(int row, const QString& key, const QString& typed) {
    FlexGrid* g = view->grdPage();
    const int col = g->ColIndex(key);
    EXPECT_GE(col, 0) << key.toStdString();
    QString text = typed;
    const mdlJxc::CellEdit r = calc->ValidateEdit(row, col, text);
    if (r != mdlJxc::CellEdit::Cancelled) g->SetTextMatrix(row, col, text);
    return r;
  }
  QString cell(int row, const QString& key) const {
    return view->grdPage()->TextMatrix(row, view->grdPage()->ColIndex(key));
  }

  std::unique_ptr<mdlJxc::OrderLineCalc> calc;
  QString pickAnswer;
  int picks = 0;
};
