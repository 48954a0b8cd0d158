#pragma once
// Small readers the approval flow code shares: field values as the flow reads them (Null and
// a missing column as the empty text or 0) and a record's last history row.
#include <QString>
#include <QVariant>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "system/SysGlobals.h"

namespace mdlDoc::authflow {

// The current data file; raises when none is connected.
inline DataLink& Db() {
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable not set"));
  return *gSys.DB;
}

inline QString Text(const QVariant& v) { return v.isNull() ? QString() : vb::CStr(v); }
inline QString Text(const Recordset& rs, const char* name) { return Text(rs.Value(QString::fromLatin1(name))); }

// A value read as a number: its leading numeric part (0 when none), rounded to a whole number.
inline qint32 Num(const QVariant& v) { return vb::CLng(vb::Val(Text(v))); }
inline qint32 Num(const Recordset& rs, const char* name) { return Num(rs.Value(QString::fromLatin1(name))); }

// The record's last history row in a flow.
struct LastStep {
  bool found = false;
  qint64 id = 0;
  qint32 stepNo = 0;
  QString stepName;
  QString nextAuthMan;
};

// Raises when the query fails.
inline LastStep ReadLastStep(DataLink& db, qint32 objID, qint32 DBID, qint32 flowID) {
  RecordsetPtr rs = db.OpenRs(QStringLiteral("select Top 1 * from OA_AuthStep  where ObjID=") + QString::number(objID) +
                              QStringLiteral(" And DBID=") + QString::number(DBID) + QStringLiteral(" And FlowID=") +
                              QString::number(flowID) + QStringLiteral(" Order By ID Desc"));
  if (!rs) RaiseError(VbErr::AdoFailed, db.LastError());
  LastStep last;
  if (rs->Eof()) return last;
  last.found = true;
  last.id = rs->Value(QStringLiteral("ID")).toLongLong();
  last.stepNo = Num(*rs, "StepNo");
  last.stepName = Text(*rs, "StepName");
  last.nextAuthMan = Text(*rs, "NextAuthMan");
  return last;
}

}  // namespace mdlDoc::authflow
