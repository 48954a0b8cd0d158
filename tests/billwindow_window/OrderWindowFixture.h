#pragma once
// A bill window on a data file of either engine, with the shipped bill kinds: opened on a kind
// (and a stored bill) and set up as when it is first shown.
//
//   TEST_P(MyTest, X) {
//     storeBill(31, "RK1");
//     dlgOrder& w = openWindow(31, "RK1");
//   }
#include <memory>

#include "billwindow/dlgOrder.h"
#include "bills_model/OrderModelFixture.h"

class OrderWindowFixture : public OrderModelTest {
 protected:
  explicit OrderWindowFixture(QString prefix) : OrderModelTest(std::move(prefix)) {}
  void SetUp() override {
    OrderModelTest::SetUp();
    if (IsSkipped()) return;
    testdb::InitProgramRegKeys();
  }
  void TearDown() override {
    win.reset();
    OrderModelTest::TearDown();
  }

  // A bill window on the kind (and the stored bill with the code), set up as when shown.
  dlgOrder& openWindow(qint32 kind, const QString& code = {}, qint32 modal = 0, qint32 seeMode = 0) {
    win = std::make_unique<dlgOrder>();
    OrderRef ref;
    ref.Code = code;
    ref.OrderType = kind;
    ref.OperType = 3;
    win->Init(code.isEmpty() ? nullptr : &ref, kind, modal, 0, QString());
    if (seeMode != 0) win->SetSeeMode(seeMode);
    win->Form_Load();
    return *win;
  }

  std::unique_ptr<dlgOrder> win;
};
