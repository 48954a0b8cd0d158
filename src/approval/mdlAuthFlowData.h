#pragma once
// Small readers the approval flow code shares: field values as the flow reads them (Null and
// a missing column as the empty text or 0), the record a step works on, the time it writes,
// a record's last history row and the flows a user may start.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/DbRaise.h"
#include "platform/db/Recordset.h"
#include "system/SysGlobals.h"

namespace mdlDoc::authflow {

// The approval procedures log their errors under the module's name.
inline const QString kAuthSource = QStringLiteral("mdlDoc");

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

// The time of a write as the DATETIME columns hold it: whole seconds.
inline QDateTime NowToSecond() {
  QDateTime now = QDateTime::currentDateTime();
  now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
  return now;
}

// The record of a table by ID; raises when the query fails or the record is gone.
inline RecordsetPtr OpenRecord(DataLink& db, const QString& table, qint32 id) {
  RecordsetPtr rs = OpenRsOrRaise(db, QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") +
                                          QString::number(id));
  if (rs->Eof())
    RaiseError(AdoError::NoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has "
                                                         "been deleted. (") +
                                              table + QStringLiteral(" ID=") + QString::number(id) +
                                              QStringLiteral(")"));
  return rs;
}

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
  RecordsetPtr rs = OpenRsOrRaise(db, QStringLiteral("select Top 1 * from OA_AuthStep  where ObjID=") +
                                          QString::number(objID) + QStringLiteral(" And DBID=") +
                                          QString::number(DBID) + QStringLiteral(" And FlowID=") +
                                          QString::number(flowID) + QStringLiteral(" Order By ID Desc"));
  LastStep last;
  if (rs->Eof()) return last;
  last.found = true;
  last.id = rs->Value(QStringLiteral("ID")).toLongLong();
  last.stepNo = Num(*rs, "StepNo");
  last.stepName = Text(*rs, "StepName");
  last.nextAuthMan = Text(*rs, "NextAuthMan");
  return last;
}

// GetCurFlowStep (mdlAuthFlow.h) from the record's last history row as already read.
qint32 CurFlowStep(DataLink& db, const LastStep& last, qint32 flowID, QString& stepName, QString& nextAuthMan);

// The flows of a document type a user may start (name and ID), by StepS: the first is the one
// GetUserFlowID gives. Empty without a data file; failed (with the engine's message) when the
// list could not be read.
struct UserFlows {
  QList<std::pair<QString, qint32>> open;
  bool failed = false;
  QString why;
};
UserFlows ReadUserFlows(DataLink* db, qint32 DBID, const QString& userName);

}  // namespace mdlDoc::authflow
