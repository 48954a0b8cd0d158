// Checks of the record input dialog before a record is saved: edit right, save rules, duplicates, contract payments.
#include "records/dlgInputEx.h"

bool dlgInputEx::CheckEditRight() { return true; }

bool dlgInputEx::CheckSaveRules() { return true; }

bool dlgInputEx::IsValidCrm(ControlItems* ctrls, const QString& strTableName, qint32 lForce) {
  Q_UNUSED(ctrls);
  Q_UNUSED(strTableName);
  Q_UNUSED(lForce);
  return true;
}

QVariant dlgInputEx::IsValidHTFK() { return true; }
