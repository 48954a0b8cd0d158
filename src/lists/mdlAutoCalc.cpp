#include "lists/mdlAutoCalc.h"

#include <QDateTime>
#include <vector>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "lists/mdlDateRange.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace mdlSystem {

namespace {

const QString kAutoCalcSource = QStringLiteral("mdlSystem");
const QString kInService = QStringLiteral("在职");

// Runs a batch under the trap: a failure is logged with the statement being run at the time.
template <class F>
bool AutoCalcTrap(const QString& procedure, F&& body) {
  WaitCursor busy;
  QString statement;
  CaughtError err;
  if (TryRun([&] { body(statement); }, &err)) return true;
  LogTrappedError(kAutoCalcSource, procedure, statement, err.number, err.description);
  return false;
}

DataLink& CurrentDb() {
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("对象变量未设置"));
  return *gSys.DB;
}

void Exec(DataLink& db, QString& statement, const QString& sql) {
  statement = sql;
  if (!db.Execute(sql)) RaiseError(AdoError::Failed, db.LastError());
}

RecordsetPtr Open(DataLink& db, QString& statement, const QString& sql) {
  statement = sql;
  RecordsetPtr rs = db.OpenRs(sql);
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  return rs;
}

// An empty date reads as none.
bool ReadDate(const QVariant& v, QDate& out) {
  if (v.isNull() || v.toString().trimmed().isEmpty()) return false;
  bool ok = false;
  const QDateTime dt = vb::CDate(v, &ok);
  if (!ok) return false;
  out = dt.date();
  return true;
}

// The three columns of one duration (age or service).
struct DurationColumns {
  const char* years;
  const char* months;
  const char* text;
  bool textWhenDated;  // service: the text whenever the date is known; age: only for a positive count
};

// "Col=value" for a count of completed years or months; NULL when the date is missing.
QString CountSet(const char* column, bool known, qint32 value) {
  return QString::fromLatin1(column) + QLatin1Char('=') +
         (known ? QString::number(value) : QStringLiteral("NULL"));
}

void AppendDurationSets(QStringList& sets, const DurationColumns& c, const QVariant& since,
                        const QDate& today, bool withMonths) {
  QDate from;
  const bool known = ReadDate(since, from);
  sets << CountSet(c.years, known, known ? CompletedYears(from, today) : 0);
  if (!withMonths) return;
  const qint32 months = known ? CompletedMonths(from, today) : 0;
  sets << CountSet(c.months, known, months);
  if (c.textWhenDated ? known : months > 0)
    sets << QString::fromLatin1(c.text) + QLatin1Char('=') + SqlStr(YearMonthText(months));
}

}  // namespace

qint32 CompletedMonths(const QDate& from, const QDate& today) {
  qint32 months = (today.year() - from.year()) * 12 + (today.month() - from.month());
  if (today.day() < from.day()) --months;  // this month's day not reached yet
  return months;
}

qint32 CompletedYears(const QDate& from, const QDate& today) {
  qint32 years = today.year() - from.year();
  const bool before = today.month() < from.month() ||
                      (today.month() == from.month() && today.day() < from.day());
  if (years > 0 && before) --years;
  return years;
}

QString YearMonthText(qint32 months) {
  return QString::number(months / 12) + QStringLiteral("年:") + QString::number(months % 12) +
         QStringLiteral("月");
}

bool RSAutoCalcAge() {
  return AutoCalcTrap(QStringLiteral("RSAutoCalcAge"), [](QString& statement) {
    DataLink& db = CurrentDb();
    const QDate today = DateRangeNow().date();
    const bool withMonths = gSys.DBVer > 18;
    RecordsetPtr rs = Open(db, statement,
                           QStringLiteral("Select ID,RZDate,Birthday,ZZState From RS_Employee"));
    std::vector<QString> updates;
    for (; !rs->Eof(); rs->MoveNext()) {
      QStringList sets;
      AppendDurationSets(sets, {"Age", "AgeMonths", "AgeYearMonth", false},
                         rs->Value(QStringLiteral("Birthday")), today, withMonths);
      // Years of service change only while the employee is in service.
      if (rs->Value(QStringLiteral("ZZState")).toString() == kInService)
        AppendDurationSets(sets, {"WorkYears", "WorkMonths", "WorkYearMonth", true},
                           rs->Value(QStringLiteral("RZDate")), today, withMonths);
      updates.push_back(QStringLiteral("Update RS_Employee Set ") + sets.join(QLatin1Char(',')) +
                        QStringLiteral(" Where ID=") +
                        QString::number(vb::Val(rs->Value(QStringLiteral("ID")))));
    }
    rs->Close();
    TransScope t(db);
    t.RaiseIfNotActive(kAutoCalcSource);
    for (const QString& sql : updates) Exec(db, statement, sql);
    t.CommitOrRaise(kAutoCalcSource);
  });
}

bool HTZWAutoCalc() {
  return AutoCalcTrap(QStringLiteral("HTZWAutoCalc"), [](QString& statement) {
    DataLink& db = CurrentDb();
    const QString now = SqlStr(vb::FormatDateTimeYMDHMS(DateRangeNow()));
    RecordsetPtr rs =
        Open(db, statement,
             QStringLiteral("SELECT code,zlcode,begindate,enddate,htsftype from v_htzlb where ") +
                 now + QStringLiteral(" >begindate and ") + now +
                 QStringLiteral(" < enddate Order by htsftype"));
    QStringList let;
    for (; !rs->Eof(); rs->MoveNext())
      if (vb::Val(rs->Value(QStringLiteral("htsftype"))) == 1)
        let << rs->Value(QStringLiteral("zlcode")).toString();
    rs->Close();
    TransScope t(db);
    t.RaiseIfNotActive(kAutoCalcSource);
    Exec(db, statement,
         QStringLiteral("Update HT_ZWB Set ZLState='未租' Where ZLState='出租' Or ZLState='承租'"));
    for (const QString& code : let)
      Exec(db, statement, QStringLiteral("Update HT_ZWB Set ZLState='出租' Where Code=") + SqlStr(code));
    t.CommitOrRaise(kAutoCalcSource);
  });
}

void ProcAutoCalc(const QString& strTableName, bool bForce) {
  const QString table = strTableName.toLower();
  QString parm;
  bool (*recalc)() = nullptr;
  if (table == QStringLiteral("rs_employee")) {
    parm = QStringLiteral("RSAutoCalcAge");
    recalc = RSAutoCalcAge;
  } else if (table == QStringLiteral("ht_zwb")) {
    parm = QStringLiteral("HT_ZWBCalc");
    recalc = HTZWAutoCalc;
  }
  bool ok = true;
  if (recalc) {
    const QDate today = DateRangeNow().date();
    const QString todayText = today.toString(Qt::ISODate);
    bool isDate = false;
    const QDate last = vb::CDate(GetParmValue(parm, todayText), &isDate).date();
    if (bForce || !isDate || last != today) {
      ok = recalc();
      // A failed run is not recorded, so the next opening tries again.
      if (ok) SetParmValue(parm, todayText);
    }
  }
  if (bForce && ok)
    MsgBox(QStringLiteral("重算成功，请重新加载！\n注意：系统会每天自动计算一次，所以不必每次点击这个自动重算按钮！"),
           vbInformation);
}

}  // namespace mdlSystem
