// Page totals and page rows of the record input dialog from picked records.
#include "records/dlgInputEx.h"

void dlgInputEx::CalcPageTotals() {}

void dlgInputEx::AddPageRowByID(const QString& key, const QString& sText, qint32 lID) {
  Q_UNUSED(key);
  Q_UNUSED(sText);
  Q_UNUSED(lID);
}

void dlgInputEx::InsertSBFromRs(Recordset* rs, QVariant& amount) {
  Q_UNUSED(rs);
  Q_UNUSED(amount);
}
