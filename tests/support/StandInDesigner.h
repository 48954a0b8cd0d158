#pragma once
// A layout designer that records what it is asked ("InitEx|grid type|module|table",
// "SetGroupType|grid type|current|group name") and answers a given result and chosen layout.
// Its dialog is named "StandInDesigner" for the modal seam.
#include <QDialog>
#include <QString>
#include <QStringList>

#include "system/frmDocumentCmdHooks.h"

class StandInDesigner : public ILayoutDesigner {
 public:
  StandInDesigner(qint32 ret, QStringList* log, qint32 selObj = 0) : ret_(ret), selObj_(selObj), log_(log) {
    dlg_.setObjectName(QStringLiteral("StandInDesigner"));
  }
  QDialog* Dialog() override { return &dlg_; }
  void InitEx(qint32 gridType, qint32 softId, const QString& table) override {
    *log_ << QStringLiteral("InitEx|%1|%2|%3").arg(gridType).arg(softId).arg(table);
  }
  void SetGroupType(qint32 gridTypeDB, qint32 current, const QString& name) override {
    *log_ << QStringLiteral("SetGroupType|%1|%2|%3").arg(gridTypeDB).arg(current).arg(name);
  }
  qint32 Ret() const override { return ret_; }
  qint32 GetSelObj() const override { return selObj_; }

 private:
  QDialog dlg_;
  qint32 ret_;
  qint32 selObj_;
  QStringList* log_;
};
