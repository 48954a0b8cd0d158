#include "lists/mdlAutoCalc.h"

#include <QDateTime>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "lists/mdlDateRange.h"
#include "platform/db/DataLink.h"
#include "platform/db/DbRaise.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "system/ProgressScope.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace mdlSystem {

namespace {

const QString kAutoCalcSource = QStringLiteral("mdlSystem");
const QString kInService = QStringLiteral("在职");
const QString kAutoCalcCaption = QStringLiteral("正在计算年龄和工龄");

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
  ExecuteOrRaise(db, sql);
}

RecordsetPtr Open(DataLink& db, QString& statement, const QString& sql) {
  statement = sql;
  return OpenRsOrRaise(db, sql);
}

// The engine's side of CompletedYears and CompletedMonths for a date column, with today
// written in as numbers, so that a whole table is recalculated by one statement. A column
// without a date gives Null. The file dialect divides whole numbers with a backslash, the
// server's with "/".
class DurationSql {
 public:
  DurationSql(const QDate& today, bool server) : today_(today), server_(server) {}

  QString Years(const QString& col) const {
    // yyyymmdd numbers: up to today, the completed years are the whole ten-thousands between.
    const QString day = QStringLiteral("(Year(%1)*10000+Month(%1)*100+Day(%1))").arg(col);
    const QString todayNo = QString::number(today_.year() * 10000 + today_.month() * 100 + today_.day());
    return QStringLiteral("(CASE WHEN %1<=%2 THEN (%2-%1)%3 ELSE %4-Year(%5) END)")
        .arg(day, todayNo, Div(10000), QString::number(today_.year()), col);
  }
  QString Months(const QString& col) const {
    return QStringLiteral("((%1-Year(%4))*12+%2-Month(%4)-(CASE WHEN Day(%4)>%3 THEN 1 ELSE 0 END))")
        .arg(QString::number(today_.year()), QString::number(today_.month()),
             QString::number(today_.day()), col);
  }
  // YearMonthText of a month count, truncating toward zero as C++ does.
  QString Text(const QString& months) const {
    if (server_)
      return QStringLiteral("convert(varchar(20),%1/12)+'年:'+convert(varchar(20),%1 % 12)+'月'").arg(months);
    return QStringLiteral("CStr(%1\\12) & '年:' & CStr(%1 Mod 12) & '月'").arg(months);
  }

 private:
  QString Div(int n) const { return (server_ ? QStringLiteral("/") : QStringLiteral("\\")) + QString::number(n); }

  QDate today_;
  bool server_;
};

// The three columns of one duration (age or service).
struct DurationColumns {
  const char* since;
  const char* years;
  const char* months;
  const char* text;
  bool textWhenDated;  // service: the text whenever the date is known; age: only for a positive count
};

constexpr DurationColumns kServiceColumns{"RZDate", "WorkYears", "WorkMonths", "WorkYearMonth", true};
constexpr DurationColumns kAgeColumns{"Birthday", "Age", "AgeMonths", "AgeYearMonth", false};

// One column and the value the statement gives it.
struct DurationSet {
  QString column, value;
  bool text;
};

QList<DurationSet> DurationSets(const DurationSql& sql, const DurationColumns& c, bool withMonths) {
  const QString since = QString::fromLatin1(c.since);
  QList<DurationSet> sets{{QString::fromLatin1(c.years), sql.Years(since), false}};
  if (!withMonths) return sets;
  const QString months = sql.Months(since);
  const QString text = QString::fromLatin1(c.text);
  const QString textWhen =
      c.textWhenDated ? months + QStringLiteral(" Is Not Null") : months + QStringLiteral(">0");
  sets.append({QString::fromLatin1(c.months), months, false});
  sets.append({text,
               QStringLiteral("CASE WHEN ") + textWhen + QStringLiteral(" THEN ") + sql.Text(months) +
                   QStringLiteral(" ELSE ") + text + QStringLiteral(" END"),
               true});
  return sets;
}

// "Update RS_Employee Set ..." of the columns, limited to the rows in `scope` (may be empty)
// where one of them changes: on most days few rows reach a new month, and a row rewritten
// with its own values costs as much as a changed one.
QString DurationUpdate(const QList<DurationSet>& sets, const QString& scope) {
  QStringList assign, same;
  for (const DurationSet& d : sets) {
    assign << d.column + QLatin1Char('=') + d.value;
    const QString none = d.text ? QStringLiteral("''") : QStringLiteral("-999999");
    same << QStringLiteral("Coalesce(%1,%3)=Coalesce(%2,%3)").arg(d.column, d.value, none);
  }
  QString where = QStringLiteral("Not (") + same.join(QStringLiteral(" And ")) + QLatin1Char(')');
  if (!scope.isEmpty()) where = scope + QStringLiteral(" And ") + where;
  return QStringLiteral("Update RS_Employee Set ") + assign.join(QLatin1Char(',')) + QStringLiteral(" Where ") + where;
}

}  // namespace

// Each part of a date is worked out from its day number: both dates are taken apart once.
qint32 CompletedMonths(const QDate& from, const QDate& today) {
  int fy = 0, fm = 0, fd = 0, ty = 0, tm = 0, td = 0;
  from.getDate(&fy, &fm, &fd);
  today.getDate(&ty, &tm, &td);
  qint32 months = (ty - fy) * 12 + (tm - fm);
  if (td < fd) --months;  // this month's day not reached yet
  return months;
}

qint32 CompletedYears(const QDate& from, const QDate& today) {
  int fy = 0, fm = 0, fd = 0, ty = 0, tm = 0, td = 0;
  from.getDate(&fy, &fm, &fd);
  today.getDate(&ty, &tm, &td);
  qint32 years = ty - fy;
  const bool before = tm < fm || (tm == fm && td < fd);
  if (years > 0 && before) --years;
  return years;
}

QString YearMonthText(qint32 months) {
  return QString::number(months / 12) + QStringLiteral("年:") + QString::number(months % 12) +
         QStringLiteral("月");
}

QStringList RSAgeColumns(bool withMonths) {
  QStringList columns{QString::fromLatin1(kAgeColumns.years), QString::fromLatin1(kServiceColumns.years)};
  if (withMonths)
    columns << QString::fromLatin1(kAgeColumns.months) << QString::fromLatin1(kAgeColumns.text)
            << QString::fromLatin1(kServiceColumns.months) << QString::fromLatin1(kServiceColumns.text);
  return columns;
}

namespace {
// A stored date as the statement's Year/Month/Day read it; false for a text they might read
// otherwise.
bool AgeStoredDate(const QVariant& value, QDate* date) {
  *date = QDate();
  if (!value.isValid() || value.isNull()) return true;
  const QString text = value.toString();
  if (text.size() < 10 || (text.size() > 10 && text[10] != QLatin1Char(' '))) return false;
  // "yyyy-MM-dd" by hand: a parser by format costs more than the rest of a record's figures.
  int parts[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8}, ends[3] = {4, 7, 10};
  for (int p = 0; p < 3; ++p) {
    if (p > 0 && text[starts[p] - 1] != QLatin1Char('-')) return false;
    for (int i = starts[p]; i < ends[p]; ++i) {
      const int digit = text[i].unicode() - '0';
      if (digit < 0 || digit > 9) return false;
      parts[p] = parts[p] * 10 + digit;
    }
  }
  *date = QDate(parts[0], parts[1], parts[2]);
  return date->isValid();
}
}  // namespace

bool RSAgeFigures(const QVariant& birthday, const QVariant& rzDate, const QVariant& state, const QDate& today,
                  bool withMonths, QVariantList* figures, QList<bool>* kept) {
  QDate born, joined;
  if (!AgeStoredDate(birthday, &born) || !AgeStoredDate(rzDate, &joined)) return false;
  // As the statement: a Null date gives Null figures; the text only for a positive age in
  // months (for service: whenever the date is known); service only while in service.
  const QVariant none;
  const bool inService = !state.isNull() && state.toString() == kInService;
  const qint32 ageMonths = born.isValid() ? CompletedMonths(born, today) : 0;
  const qint32 workMonths = joined.isValid() ? CompletedMonths(joined, today) : 0;
  const auto years = [&](const QDate& d) { return d.isValid() ? QVariant(CompletedYears(d, today)) : none; };
  const auto months = [&](const QDate& d, qint32 m) { return d.isValid() ? QVariant(m) : none; };
  figures->clear();
  kept->clear();
  *figures << years(born) << years(joined);
  *kept << false << !inService;
  if (withMonths) {
    const bool ageText = born.isValid() && ageMonths > 0;
    *figures << months(born, ageMonths) << (ageText ? QVariant(YearMonthText(ageMonths)) : none)
             << months(joined, workMonths) << (joined.isValid() ? QVariant(YearMonthText(workMonths)) : none);
    *kept << false << !ageText << !inService << (!inService || !joined.isValid());
  }
  return true;
}

bool RSAgeWithMonths() { return gSys.DBVer > 18; }

QStringList RSAutoCalcAgeSql(const QDate& today, bool withMonths, bool server) {
  const DurationSql sql(today, server);
  const QString inService = QStringLiteral("ZZState=") + SqlStr(kInService);
  return {
      // Years of service change only while the employee is in service.
      DurationUpdate(DurationSets(sql, kServiceColumns, withMonths), inService),
      DurationUpdate(DurationSets(sql, kAgeColumns, withMonths), QString())};
}

QString RSAutoCalcAgeOfSql(const QDate& today, bool withMonths, bool server, const QString& scope) {
  const DurationSql sql(today, server);
  // Years of service change only while the employee is in service: elsewhere the columns keep
  // their own values, so that a row counts as changed only for its age.
  const QString inService = QStringLiteral("ZZState=") + SqlStr(kInService);
  QList<DurationSet> sets;
  for (DurationSet d : DurationSets(sql, kServiceColumns, withMonths)) {
    d.value = QStringLiteral("CASE WHEN ") + inService + QStringLiteral(" THEN ") + d.value + QStringLiteral(" ELSE ") +
              d.column + QStringLiteral(" END");
    sets.append(d);
  }
  sets.append(DurationSets(sql, kAgeColumns, withMonths));
  return DurationUpdate(sets, scope.isEmpty() ? QString() : QLatin1Char('(') + scope + QLatin1Char(')'));
}

bool RSAutoCalcAgeOf(DataLink& db, const QString& scope, QString* why) {
  // One statement: the rows of a batch are read and rewritten once for both durations.
  if (db.Execute(RSAutoCalcAgeOfSql(DateRangeNow().date(), RSAgeWithMonths(), db.DBType != 0, scope))) return true;
  *why = db.LastError();
  return false;
}

bool RSAutoCalcAge() {
  return AutoCalcTrap(QStringLiteral("RSAutoCalcAge"), [](QString& statement) {
    DataLink& db = CurrentDb();
    const QStringList updates =
        RSAutoCalcAgeSql(DateRangeNow().date(), RSAgeWithMonths(), db.DBType != 0);
    ProgressScope progress(kAutoCalcCaption, updates.size());
    TransScope t(db);
    t.RaiseIfNotActive(kAutoCalcSource);
    for (const QString& sql : updates) {
      Exec(db, statement, sql);
      progress.Step();
    }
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
