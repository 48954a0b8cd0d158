#pragma once
// What the equipment, asset and user procedures share: statements on the current data file
// that raise on failure, date literals both engines take, and one frame per procedure that
// runs its writes in one transaction and tells the user when it failed.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cmath>

#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "platform/ui/ModalSeam.h"
#include "reports/mdlAnlySql.h"
#include "system/SysGlobals.h"

namespace mdlRpt::equipdb {

inline const QString& Source() {
  static const QString s = QStringLiteral("mdlRpt");
  return s;
}

inline DataLink& Db() {
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"), Source());
  return *gSys.DB;
}

// The statement for the engine: "#...#" dates become quoted texts on the server.
inline QString ForDb(const QString& sql) { return mdlAnlySql::ForEngine(sql, Db().DBType); }

inline void Exec(const QString& sql) {
  if (!Db().Execute(ForDb(sql))) RaiseError(AdoError::Failed, Db().LastError(), Source());
}

inline RecordsetPtr Open(const QString& sql) {
  RecordsetPtr rs = Db().OpenRs(ForDb(sql));
  if (!rs) RaiseError(AdoError::Failed, Db().LastError(), Source());
  return rs;
}

// A column of the current row; Null when the row lacks it.
inline QVariant Col(const RecordsetPtr& rs, const QString& name) {
  return rs && rs->HasField(name) && !rs->Eof() ? rs->Value(name) : QVariant();
}
inline double NumOf(const QVariant& v) { return v.isNull() ? 0.0 : vb::Val(v); }
inline QString TextOf(const QVariant& v) { return v.isNull() ? QString() : vb::CStr(v); }

// The first column of the first row as a number, 0 when empty.
inline double FirstNumber(const QString& sql) {
  RecordsetPtr rs = Open(sql);
  return rs->Eof() || rs->FieldCount() < 1 ? 0.0 : NumOf(rs->Value(0));
}

inline QString DateLit(const QDateTime& d) { return QLatin1Char('#') + mdlAnlySql::DateText(d) + QLatin1Char('#'); }
inline QString DayStart(const QDate& d) { return DateLit(d.startOfDay()); }
inline QString DayEnd(const QDate& d) { return DateLit(QDateTime(d, QTime(23, 59, 59))); }
inline QString Number(double v) { return QString::number(v, 'g', 15); }

// A whole number of days, a half to the even neighbour, as every rounded total is.
inline double WholeDays(double x) { return Decimal::Round(x, 0); }

// Runs body in one transaction under the procedure's error trap: a failure rolls the run
// back, is logged with the procedure's name and is shown to the user. True when it ran.
template <class F>
bool RunProc(const QString& procedure, const QString& caption, F&& body) {
  CaughtError err;
  const bool ran = TryRun([&] {
    TransScope trans(Db());
    trans.RaiseIfNotActive(Source());
    body();
    trans.CommitOrRaise(Source());
  }, &err);
  if (ran) return true;
  LogTrappedError(Source(), procedure, QString(), err.number, err.description);
  MsgBox(caption + QStringLiteral("没有完成，已做的修改没有保存：\n") + err.description, vbExclamation);
  return false;
}

}  // namespace mdlRpt::equipdb
