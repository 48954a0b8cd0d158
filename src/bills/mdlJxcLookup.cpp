/*
 * Builds small Select statements, runs them and hands back a record set, a text or a number, and
 * converts between units and between money types through in-memory dictionaries. Table and column
 * names must pass IsPlainSqlName or IsPlainColumnExpr before they are joined into SQL here, while
 * conditions and whole statements go in as the caller wrote them. LookupRaise and LookupLog share
 * one convention: with an ok pointer the failure is only flagged there, and without one the first
 * throws and the second writes the error log.
 */
#include "bills/mdlJxcLookup.h"

#include <QRegularExpression>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "input/mdlInputFields.h"
#include "lists/mdlDict.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "system/SysGlobals.h"

namespace mdlJxc {

namespace {

const QString kLookupSource = QStringLiteral("mdlJXC");
constexpr int kDivisionByZero = 11;

// A failure of a lookup: reported through ok when the caller asked so, else raised.
void LookupRaise(bool* ok, int number, const QString& description) {
  if (ok) {
    *ok = false;
    return;
  }
  // Throws out of the calling lookup, so the "return 0" that follows a LookupRaise call is reached
  // only when ok was given.
  RaiseError(number, description, kLookupSource);
}

// A failure of a lookup: reported through ok when the caller asked so, else logged.
void LookupLog(bool* ok, const QString& proc, const QString& context, const QString& description) {
  if (ok) {
    *ok = false;
    return;
  }
  LogTrappedError(kLookupSource, proc, context, VbErr::AdoFailed, description);
}

QString LookupBadName(const QString& table, const QString& column) {
  return QStringLiteral("不是有效的表名或列名：%1.%2").arg(table, column);
}

// The first row of `sql` on the current data file, or null after LookupLog.
RecordsetPtr LookupRow(const QString& proc, const QString& context, const QString& sql, bool* ok) {
  // Null means a failure that has already been reported. A query that merely finds nothing still
  // gives a record set, which is why LookupValue goes on to test HasRow.
  if (!gSys.DB) {
    LookupLog(ok, proc, context, QStringLiteral("没有打开数据文件"));
    return nullptr;
  }
  RecordsetPtr rs = gSys.DB->OpenRs(sql);
  if (!rs) LookupLog(ok, proc, context, gSys.DB->LastError());
  return rs;
}

QString LookupValue(const QString& proc, const QString& table, const QString& column, const QString& where,
                    bool* ok) {
  // Set before the checks, as no later step sets it true: a missing row then leaves it true beside
  // the empty text, which tells "nothing found" from a failure.
  if (ok) *ok = true;
  if (!IsPlainSqlName(table) || !IsPlainSqlName(column)) {
    LookupLog(ok, proc, {}, LookupBadName(table, column));
    return {};
  }
  RecordsetPtr rs = LookupRow(proc, {}, QStringLiteral("Select * From ") + table + QStringLiteral("  Where ") + where, ok);
  if (!HasRow(rs.get())) return {};
  // The statement selects every column, so an unknown one is noticed on the record and reported by
  // table and column name instead of as an engine error.
  if (!rs->HasField(column)) {
    LookupLog(ok, proc, {}, LookupBadName(table, column));
    return {};
  }
  return vb::CStr(rs->Value(column));
}

double LookupFactor(const OrderedDict<clsUnit>& dict, const QString& name, QString& base) {
  // Entries are looked up with a K appended, 箱 as 箱K. Both outcomes write base, so callers may
  // pass an empty string and compare the bases afterwards.
  if (const clsUnit* u = dict.Find(name + QStringLiteral("K"))) {
    base = u->BaseUnit;
    return u->dXS;
  }
  base = name;
  return 1;
}

}  // namespace

// "Amount*IOType" is cut at the operator and each part checked alone: it must be a plain name or
// an unsigned number such as 12 or 0.5.
bool IsPlainColumnExpr(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
  static const QRegularExpression operators(QStringLiteral("[-+*/]"));
  const QStringList parts = text.split(operators);
  for (const QString& p : parts)
    if (!IsPlainSqlName(p.trimmed()) && !number.match(p.trimmed()).hasMatch()) return false;
  return true;
}

// In x=#d# And n='a#b' the first two marks become quotes and the third stays, because the scan is
// inside a literal there. The replacements are not counted as literal borders.
QString DateDelimitersToQuotes(const QString& sql) {
  QString out = sql;
  bool inText = false;
  for (QChar& c : out) {
    if (c == QLatin1Char('\'')) inText = !inText;  // a doubled quote leaves and re-enters
    else if (c == QLatin1Char('#') && !inText) c = QLatin1Char('\'');
  }
  return out;
}

RecordsetPtr GetRsByID(qint32 id, DataLink*& db, const QString& table) {
  if (!db) db = gSys.DB.get();
  if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"), kLookupSource);
  RecordsetPtr rs = mdlInputFields::GetRsByID(id, db, table);
  // A null record set can come from a refused name or a failed query; the name is tested here to
  // choose which of the two the message reports.
  if (!rs) RaiseError(VbErr::AdoFailed, IsPlainSqlName(table) ? db->LastError() : LookupBadName(table, {}), kLookupSource);
  return rs;
}

RecordsetPtr GetRsByName(const QString& name, const QString& table) {
  const QString proc = QStringLiteral("GetRsByName");
  if (!IsPlainSqlName(table)) {
    LookupLog(nullptr, proc, {}, LookupBadName(table, {}));
    return nullptr;
  }
  return LookupRow(proc, {}, QStringLiteral("Select * From ") + table + QStringLiteral("  Where Name=") + SqlStr(name),
                   nullptr);
}

double GetSumByWhere(DataLink& db, const QString& table, const QString& column, const QString& where, bool* ok) {
  if (ok) *ok = true;
  if (!IsPlainSqlName(table) || !IsPlainColumnExpr(column)) {
    LookupRaise(ok, VbErr::AdoFailed, LookupBadName(table, column));
    return 0;
  }
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select Sum(") + column + QStringLiteral(") From ") + table +
                              QStringLiteral(" Where ") + where);
  if (!rs) {
    LookupRaise(ok, VbErr::AdoFailed, db.LastError());
    return 0;
  }
  return rs->Eof() ? 0.0 : vb::Val(rs->Value(0));
}

double GetSumByObjID(DataLink& db, const QString& table, qint32 objID, const QString& column, QString& condition,
                     bool* ok) {
  condition = condition.trimmed();
  // "IOType=1" becomes " and IOType=1", ready to follow the ObjID test; an empty condition stays
  // empty and adds nothing.
  if (!condition.isEmpty() && condition.left(3).toLower() != QLatin1String("and"))
    condition = QStringLiteral(" and ") + condition;
  // The local flag keeps GetSumByWhere from throwing, so a failure without ok can be logged below
  // with the table as its context.
  bool done = true;
  const double sum = GetSumByWhere(db, table, column, QStringLiteral("ObjID=") + QString::number(objID) +
                                                          QLatin1Char(' ') + condition, &done);
  if (ok) *ok = done;
  if (!done)
    LookupLog(ok, QStringLiteral("GetSumByObjID"), table,
              db.LastError().isEmpty() ? LookupBadName(table, column) : db.LastError());
  return sum;
}

double GetValueBySql(DataLink& db, QString& sql, bool* ok) {
  if (ok) *ok = true;
  if (gSys.DB && gSys.DB->DBType == 1) sql = DateDelimitersToQuotes(sql);
  RecordsetPtr rs = db.OpenRs(sql);
  if (!rs) {
    if (ok) *ok = false;
    return 0;
  }
  // The value is turned into text first and Val then reads its leading number, so "12abc" counts
  // as 12.
  return HasRow(rs.get()) ? vb::Val(vb::CStr(rs->Value(0))) : 0.0;
}

QString GetValueByNameEx(const QString& name, const QString& table, const QString& column, bool* ok) {
  return LookupValue(QStringLiteral("GetValueByNameEx"), table, column, QStringLiteral("Name=") + SqlStr(name), ok);
}

QString GetValueByName(qint32 id, const QString& table, const QString& column, bool* ok) {
  return LookupValue(QStringLiteral("GetValueByName"), table, column, QStringLiteral("ID=") + QString::number(id), ok);
}

QString GetDateInterval(const QString& word) {
  if (word == QStringLiteral("年")) return QStringLiteral("yyyy");
  if (word == QStringLiteral("月")) return QStringLiteral("m");
  if (word == QStringLiteral("日")) return QStringLiteral("d");
  if (word == QStringLiteral("小时")) return QStringLiteral("h");
  return {};
}

double GetUnitRate(const QString& unitA, const QString& unitB, bool* ok) {
  if (ok) *ok = true;
  QString baseA, baseB;
  const double b = GetUnitXS(unitB, baseB);
  const double a = GetUnitXS(unitA, baseA);
  // Compared before the zero test: units of different bases give 0 with ok still true, even when
  // one of their factors is 0.
  if (baseA != baseB) return 0;
  if (a == 0 || b == 0) {
    LookupRaise(ok, kDivisionByZero, QStringLiteral("单位换算系数为0：%1").arg(b == 0 ? unitB : unitA));
    return 0;
  }
  // With 箱 stored as 12 of base 个, and 个 absent and so its own base with factor 1, 箱 to 个 gives 12
  // / 1 = 12.
  return a / b;
}

double GetUnitXS(const QString& unit, QString& base) { return LookupFactor(mdlSystem::UnitTranDict(), unit, base); }

double GetUnitXSEx(const QString& moneyType, QString& base) {
  return LookupFactor(mdlSystem::MoneyTranDict(), moneyType, base);
}

}  // namespace mdlJxc
