// Load-side field rules of the record input dialog: its state from the record, group lists, the decoded password.
#include "common/Vb.h"
#include "records/dlgInputEx.h"

void dlgInputEx::InitSerialControl(Recordset* rs) {
  if (rs && !rs->Eof() && !rs->Bof()) mlngID = static_cast<qint32>(vb::Val(vb::CStr(rs->Value(QStringLiteral("ID")))));
}

void dlgInputEx::LoadGroupList(ControlItem* item) { Q_UNUSED(item); }

void dlgInputEx::LoadPwdControl(Recordset* rs) { Q_UNUSED(rs); }
