#pragma once
// A bill window on a data file of either engine, opened on a new bill of a kind as when shown,
// for the line grid's keys, pickers and row events.
#include <memory>

#include "bills/dlgOrder.h"
#include "bills_model/OrderModelFixture.h"
#include "platform/ui/FlexGrid.h"

class GridKeysWindowTest : public OrderModelTest {
 protected:
  GridKeysWindowTest() : OrderModelTest(QStringLiteral("qx_gridkeys")) {}
  void SetUp() override {
    OrderModelTest::SetUp();
    if (IsSkipped()) return;
    testdb::InitProgramRegKeys();
  }
  void TearDown() override {
    win.reset();
    OrderModelTest::TearDown();
  }

  // A new bill of the kind in a new window, set up as when shown.
  dlgOrder& openWindow(qint32 kind, qint32 modal = 0) {
    win = std::make_unique<dlgOrder>();
    win->Init(nullptr, kind, modal, 0, QString());
    win->Form_Load();
    return *win;
  }

  std::unique_ptr<dlgOrder> win;
};
