// The record window's search bar: search fields, conditions, advanced search, option boxes.
#include <QCheckBox>

#include "records/frmDocument.h"

namespace {
qint32 DocSearchChecked(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }
}  // namespace

void frmDocument::cmbField_Click() {}
QString frmDocument::GetSqlContent() { return QString(); }
void frmDocument::cmbValue_KeyPress(int& /*keyAscii*/) {}
void frmDocument::txtValue_KeyPress(int& /*keyAscii*/) {}
void frmDocument::ProcAdvSearch(qint32 /*lType*/) {}
void frmDocument::FindSameByField(const QString& /*strField*/) {}
void frmDocument::chkSelType_Click() { mlngSelType = DocSearchChecked(chkSelType); }
void frmDocument::chkSqlUnion_Click() { mlngSqlUnion = DocSearchChecked(chkSqlUnion); }
void frmDocument::chkShowSelGroup_Click() { mlngShowSelGroup = DocSearchChecked(chkShowSelGroup); }
void frmDocument::chkShowSum_Click() {
  mlngShowSum = DocSearchChecked(chkShowSum);
  ArrangePanes();
}
void frmDocument::chkShowPropSum_Click() {
  mlngShowPropSum = DocSearchChecked(chkShowPropSum);
  ArrangePanes();
}
void frmDocument::cmdReadCard_Click() {}
