#pragma once
// Follow-up bills on both engines: the shipped bill kinds, goods, a stocked warehouse, bills
// saved as the bill window saves them, the bill window as a fake that records what it was asked
// to open, and the messages the rules tell.
#include <gtest/gtest.h>

#include <QDialog>
#include <QList>
#include <QStringList>
#include <memory>
#include <vector>

#include "bills/clsOrder.h"
#include "bills/mdlJxcTables.h"
#include "grid/clsMtl.h"
#include "platform/ui/FlexGrid.h"
#include "records/BillLink.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"

// What the fake bill window was asked to open.
struct FollowOpened {
  QString code;
  qint32 kind = 0;    // the bill's kind
  qint32 entry = 0;   // the OrderList entry the window was opened on
  qint32 oper = 0;
  qint32 msgId = 0;
  clsOrderPtr header;  // the unsaved header handed over
  bool modal = false;
};

class FollowFakeBillWindow : public IBillWindow {
 public:
  explicit FollowFakeBillWindow(std::vector<FollowOpened>* opened) : opened_(opened) {
    dialog_.setObjectName(QStringLiteral("dlgOrder"));
  }
  QDialog* Dialog() override { return &dialog_; }
  void Init(const OrderRef* bill, qint32 orderType, qint32, qint32, const QString&) override {
    FollowOpened o;
    if (bill) {
      o.code = bill->Code;
      o.kind = bill->OrderType;
      o.oper = bill->OperType;
      if (bill->Header.canConvert<clsOrderPtr>()) o.header = bill->Header.value<clsOrderPtr>();
    }
    o.entry = orderType;
    opened_->push_back(o);
  }
  void SetNeedAuth(qint32) override {}
  void SetMsgID(qint32 id) override { opened_->back().msgId = id; }
  qint32 Ret() const override { return 0; }

 private:
  std::vector<FollowOpened>* opened_;
  QDialog dialog_;
};

class FollowTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override;
  void TearDown() override;
  DataLink& db();
  void exec(const QString& sql);
  QStringList rows(const QString& sql);
  QString scalar(const QString& sql);
  // The stored header of the bill of the kind with the code, as the bill window loads it.
  clsOrder stored(qint32 kind, const QString& code);
  // The stored lines of the bill, as the bill window's line grid holds them (one header row).
  QList<clsMtlPtr> storedLines(const QString& table, const QString& code);
  void fillGrid(FlexGrid& grid, const QList<clsMtlPtr>& lines);
  // Saves a new bill with the lines, as the bill window saves it (header, lines, stock, source).
  void saveBill(clsOrder& bill, const QList<clsMtlPtr>& lines, qint32 direction, const QString& ck);
  // The sales order XSDD1 of G1 x 10 and G2 x 5, from warehouse 主仓, which holds 20 of each.
  clsOrder salesOrder();

  TempInstall install;
  EngineDataFile file;
  std::vector<FollowOpened> opened;
  QStringList told;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
  ModalDriver modal;
};
