#pragma once
// A bill window that shows nothing and is closed unchanged: for runs that drive the bill model
// alone, where a follow-up would open the window it made for completing.
#include <QDialog>

#include "records/BillLink.h"

class QuietBillWindow : public IBillWindow {
 public:
  QDialog* Dialog() override { return &dialog_; }
  void Init(const OrderRef*, qint32, qint32, qint32, const QString&) override {}
  void SetNeedAuth(qint32) override {}
  void SetMsgID(qint32) override {}
  qint32 Ret() const override { return 0; }

 private:
  QDialog dialog_;
};
