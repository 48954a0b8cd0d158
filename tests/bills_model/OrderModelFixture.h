#pragma once
// A bill model over a fake window on a data file of either engine, with the shipped bill kinds
// (OrderList of the configuration database): open the model on a kind (and a stored bill), put
// goods or fee lines into its line grid, store bill headers, and read what the user was told.
//
//   TEST_P(MyTest, X) {
//     storeBill(31, "RK1");
//     openBill(31, "RK1");             // Init + the load step: the bill is shown
//     addLine("G1", 2, 5);             // a goods line in grdPage
//     model->CalcOrderMtlPrice();
//   }
#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <vector>

#include "bills/OrderModel.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcTables.h"
#include "bills_model/FakeOrderView.h"
#include "bills_stock/StockFixture.h"
#include "common/ErrorTrap.h"
#include "goods/mdlMtl.h"
#include "grid/MtlNotifier.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "support/EngineDataFileTest.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"

class OrderModelTest : public EngineDataFileTest {
 protected:
  explicit OrderModelTest(QString prefix = QStringLiteral("qx_model")) : EngineDataFileTest(std::move(prefix)) {}

  void SetUp() override {
    EngineDataFileTest::SetUp();
    if (IsSkipped()) return;
    testdb::OpenSysDb(install);
    gSys.UserName = QStringLiteral("张三");
    gParm.MoneyLen = 2;
    mdlJxc::InstallOrderTables();
  }
  void TearDown() override {
    model.reset();
    view.reset();
    EngineDataFileTest::TearDown();
  }

  DataLink& db() { return *gSys.DB; }

  // A new model on a new fake window, Init on the kind with the bill (none: a new bill), line
  // grid columns for the kind's page type; `load` runs the window's load step.
  mdlJxc::OrderModel& open(qint32 kind, clsOrderPtr bill = nullptr, bool load = true) {
    model.reset();
    view = std::make_unique<FakeOrderView>();
    model = std::make_unique<mdlJxc::OrderModel>(*view, [this](const QString& m) { told << m; });
    model->Init(std::move(bill), kind, 0, 0, QString());
    prepareGrid(mdlJxc::OrderModel::GetPropType(model->mlngOrderType));
    if (load) model->OnLoad();
    return *model;
  }
  // The same on the stored bill of the kind with the code.
  mdlJxc::OrderModel& openBill(qint32 kind, const QString& code, bool load = true) {
    return open(kind, billOf(kind, code), load);
  }
  // The bill of the kind with the code as a window is handed it; none for an empty code.
  static clsOrderPtr billOf(qint32 kind, const QString& code) {
    if (code.isEmpty()) return nullptr;
    auto bill = std::make_shared<clsOrder>();
    bill->SetOrderType(kind);
    bill->Code = code;
    return bill;
  }

  // The line grid's columns: goods lines or fee lines by page type, one fixed row and column.
  void prepareGrid(qint32 propType) {
    FlexGrid* g = view->grdPage();
    static const QStringList numberKeys = {"Amount", "Price", "SumP", "RelTotalPrice", "YSFMoney", "YTMoney",
                                           "WSFMoney", "BCSFMoney"};
    const QStringList keys = propType == mdlJxc::kPropFee
                                 ? QStringList{"", "ID", "BillCode", "RelBillCode", "RelBillDate", "RelTotalPrice",
                                               "YSFMoney", "YTMoney", "WSFMoney", "BCSFMoney", "Remark", "FeeType",
                                               "FeeName"}
                                 : QStringList{"", "Code", "Name", "Unit", "Amount", "Price", "SumP", "CKName"};
    // The totals grid is one row of the same columns; numbers are summed.
    for (FlexGrid* grid : {g, view->grdSum()}) {
      grid->SetCols(int(keys.size()));
      grid->SetFixedCols(1);
      grid->SetFixedRows(grid == g ? 1 : 0);
      grid->SetRows(1);
      for (int c = 0; c < keys.size(); ++c) {
        grid->SetColKey(c, keys[c]);
        if (numberKeys.contains(keys[c])) grid->SetColDataType(c, flexDTDouble);
      }
    }
  }

  // A goods line (ID -1) appended to the line grid.
  clsMtlPtr addLine(const QString& code, double amount, double price = 1) {
    clsMtlPtr line = stocktest::Line(code, amount, price);
    FlexGrid* g = view->grdPage();
    const int row = g->Rows();
    g->SetRows(row + 1);
    g->SetTextMatrix(row, 0, QString::number(row));
    mdlMtl::UpdateMtlToGrid(g, line, row, true);
    return line;
  }

  // Stores a bill header of the kind (no lines) and gives it back as stored.
  clsOrder storeBill(qint32 kind, const QString& code, const QString& billMan = QStringLiteral("张三"),
                     const QString& inCK = {}, const QString& outCK = {}) {
    clsOrder bill;
    bill.SetOrderType(kind);
    bill.Code = code;
    bill.BillMan = billMan;
    bill.BillDate = QStringLiteral("2024-05-01");
    bill.InCK = inCK;
    bill.OutCK = outCK;
    TransScope t(db());
    EXPECT_TRUE(t.Active());
    EXPECT_TRUE(mdlJxc::AddOrder(bill, [this](const QString& m) { told << m; })) << code.toStdString();
    EXPECT_TRUE(t.Commit());
    return bill;
  }

  TempInstall install;
  std::unique_ptr<FakeOrderView> view;
  std::unique_ptr<mdlJxc::OrderModel> model;
  QStringList told;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
  ModalDriver modal;
};
