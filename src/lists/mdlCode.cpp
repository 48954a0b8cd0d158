#include "lists/mdlCode.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <cmath>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "system/SysGlobals.h"
#include "system/mdlDbUtil.h"
#include "system/mdlFile.h"

namespace mdlSystem {

namespace code_detail {

const QString kCodeSource = QStringLiteral("mdlSystem");

QDate ParseDate(const QString& text) {
  const QString day = text.trimmed().section(QLatin1Char(' '), 0, 0);
  for (const char* f : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d", "yyyy.M.d", "yyyyMMdd"}) {
    const QDate d = QDate::fromString(day, QLatin1String(f));
    if (d.isValid()) return d;
  }
  return QDate();
}

// The counter written with a pattern of "0"s: at least as many digits as the pattern has.
QString FormatCounter(qint64 n, const QString& pattern) {
  return QStringLiteral("%1").arg(n, int(pattern.size()), 10, QLatin1Char('0'));
}

bool IsNumberText(const QString& s) {
  if (s.trimmed().isEmpty()) return false;
  bool ok = false;
  s.trimmed().toDouble(&ok);
  return ok;
}

// The Code of the group row, "" when there is none.
QString GroupCode(const QString& table, qint32 id) {
  QString code;
  if (table.isEmpty() || !IsPlainSqlName(table)) {
    mdlFile::WriteErrorLog(kCodeSource, QStringLiteral("GetValueByName"), table, QStringLiteral("表名无效"));
    return code;
  }
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select Code From ") + table +
                                    QStringLiteral(" Where ID=") + QString::number(id));
  if (rs && !rs->Eof()) code = vb::CStr(rs->Value(0));
  return code;
}

// Codes handed out on the server and not yet known to be saved. A code is held here until its
// row is stored (or the hold runs out), so that two users asking at once get different codes.
const QString kReserveTable = QStringLiteral("Sys_CodeReserve");
constexpr int kReserveDays = 2;

// Only the server holds codes, and only once its file has the table of holds.
bool HoldsCodes(DataLink& db) { return db.DBType == 1 && db.IsExistTable(kReserveTable); }

// " From Sys_CodeReserve Where ..." naming the hold of one code.
QString ReserveOfCode(const QString& table, const QString& field, const QString& code) {
  return QStringLiteral(" From ") + kReserveTable + QStringLiteral(" Where TableName=") + SqlStr(table) +
         QStringLiteral(" And FieldName=") + SqlStr(field) + QStringLiteral(" And Code=") + SqlStr(code);
}

// The first number of the server's two-number locks that stand for a code being held: one no
// other lock takes (7301 and 7302 stand for the new IDs of a table), so that a code's hold never
// meets a draw of IDs whose name hashes to the same number.
constexpr int kHoldLockClass = 7303;

// Holds candidate for this user: true when it was free, false when it is stored already, or
// another user holds it or is taking it at this moment. One statement: a lock of the
// transaction named for the code, tried and not waited for (the other user's transaction may be
// a whole bill's save), then the hold's row (stamped by the server's clock) unless the code is
// stored or a hold of it is. Both last to the end of the caller's transaction, so a user asking
// meanwhile steps over the code without waiting, and after it finds the hold.
bool HoldCode(DataLink& db, const QString& table, const QString& field, const QString& candidate) {
  RecordsetPtr rs = db.OpenRsBound(
      QStringLiteral("Insert Into %1 (TableName, FieldName, Code) Select ?, ?, ? Where Not Exists (Select 1 From %2 "
                     "Where %3 = ?) And pg_try_advisory_xact_lock(%4, hashtext(?)) On Conflict Do Nothing Returning ID")
          .arg(kReserveTable, table, field)
          .arg(kHoldLockClass),
      {table, field, candidate, candidate, (table + QLatin1Char('.') + field + QLatin1Char('.') + candidate).toLower()});
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  const bool held = !rs->Eof();
  rs->Close();
  return held;
}

// The codes held from low to high (by the column's order) for the table's field, in lower case:
// those the walk need not try. With many users numbering bills of one kind at once, the codes
// just above the largest stored one are mostly held by bills still being written, and each
// user stepped over all of them, two round trips a code. Only a guide: a code missed here (the
// column's order is not the counter's) is tried and refused as before.
QSet<QString> HeldBetween(DataLink& db, const QString& table, const QString& field, const QString& low,
                          const QString& high) {
  RecordsetPtr rs = db.OpenRsBound(QStringLiteral("Select Code From ") + kReserveTable +
                                       QStringLiteral(" Where TableName = ? And FieldName = ? And Code >= ? And Code <= ?"),
                                   {table, field, low, high});
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  QSet<QString> held;
  for (; !rs->Eof(); rs->MoveNext()) held.insert(vb::CStr(rs->Value(0)).toLower());
  rs->Close();
  return held;
}

// How many candidates one look at the holds covers.
constexpr int kCandidatesAtOnce = 32;

// The uniqueness walk from n + 1: the first candidate neither stored nor held. On the server
// the hold of the result is written in the same transaction, so a second user steps over the
// code the first one got. Nothing is locked that another user would wait for: when the walk runs
// inside a bill's save, the hold lasts as long as that save's transaction and other users'
// walks go on past it meanwhile.
QString WalkToFreeCode(DataLink& db, const QString& table, const QString& field, const QString& stem,
                       const QString& pattern, double n) {
  if (!HoldsCodes(db)) {
    for (;;) {
      n += 1;
      if (n > 2147483647.0) RaiseError(VbErr::Overflow, QStringLiteral("溢出"));
      const QString candidate = stem + FormatCounter(qint64(n), pattern);
      if (!IsExistRs(table, candidate, field)) return candidate;
    }
  }
  TransScope trans(db);
  trans.RaiseIfNotActive(kCodeSource);
  // Holds run out after some days; rows another user is deleting now are left to that user.
  const QString cutoff =
      QDateTime::currentDateTime().addDays(-kReserveDays).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!db.Execute(QStringLiteral("Delete From ") + kReserveTable + QStringLiteral(" Where ID In (Select ID From ") +
                  kReserveTable + QStringLiteral(" Where ReserveTime<") + SqlStr(cutoff) +
                  QStringLiteral(" For Update Skip Locked)")))
    RaiseError(AdoError::Failed, db.LastError());
  for (;;) {
    QStringList candidates;
    for (int k = 1; k <= kCandidatesAtOnce && n + k <= 2147483647.0; ++k)
      candidates << stem + FormatCounter(qint64(n + k), pattern);
    if (candidates.isEmpty()) RaiseError(VbErr::Overflow, QStringLiteral("溢出"));
    const QSet<QString> held = HeldBetween(db, table, field, candidates.first(), candidates.last());
    for (const QString& candidate : candidates) {
      if (held.contains(candidate.toLower()) || !HoldCode(db, table, field, candidate)) continue;
      trans.CommitOrRaise(kCodeSource);
      return candidate;
    }
    n += double(candidates.size());
  }
}

}  // namespace code_detail

QString GetOrderCode(const QString& strField, const QString& strTable, const QString& strTableGroup,
                     qint32 lngGroupID, const QString& strPreCode, const QString& strFormat,
                     QString& strDate, const QString& /*strDateField*/) {
  using namespace code_detail;
  QString result;
  ErrorTrap(kCodeSource, QStringLiteral("GetOrderCode"), [&] {
    DataLink* db = gSys.DB.get();
    if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置"));
    // Column and table names come from configuration: only plain names enter SQL text.
    if (!IsPlainSqlName(strTable) || !IsPlainSqlName(strField))
      RaiseError(VbErr::AdoBadArgument, QStringLiteral("表名或字段名无效"));

    // 1. The date.
    QDate date;
    if (strDate.isEmpty()) {
      date = QDate::currentDate();
      strDate = date.toString(QStringLiteral("yyyy-MM-dd"));
    } else if (!strDate.at(0).isDigit()) {
      int start = 5;
      for (int i = 0; i < qMin(5, int(strDate.size())); ++i)
        if (strDate.at(i).isDigit()) { start = i; break; }
      date = ParseDate(strDate.mid(start));
      if (!date.isValid()) RaiseError(VbErr::TypeMismatch, QStringLiteral("类型不匹配"));
      strDate = date.toString(QStringLiteral("yyyy-MM-dd"));
    } else {
      date = ParseDate(strDate);
      if (!date.isValid()) RaiseError(VbErr::TypeMismatch, QStringLiteral("类型不匹配"));
    }
    const QString yyyy = date.toString(QStringLiteral("yyyy"));
    const QString yymmdd = date.toString(QStringLiteral("yyMMdd"));
    const QString yyyymm = date.toString(QStringLiteral("yyyyMM"));
    const QString yyyymmdd = date.toString(QStringLiteral("yyyyMMdd"));

    // 2-3. The prefix.
    QString p = strPreCode;
    if (strPreCode.toLower().contains(QLatin1String("[deptcode]"))) p = GroupCode(strTableGroup, lngGroupID);
    if (strField == QLatin1String("BarCode") && !IsNumberText(p)) p.clear();

    // 4. Stem and counter pattern.
    QString pattern = QStringLiteral("000");
    QString s;
    const QString f = strFormat.toLower();
    if (f.isEmpty() || f == QLatin1String("yyyymmdd")) s = p + yyyymmdd;
    else if (f == QLatin1String("yyyymmdd_") || f == QLatin1String("yyyymmdd-") ||
             f == QLatin1String("yyyymmdd-0000"))
      s = p + yyyymmdd + QLatin1Char('-');
    else if (f == QLatin1String("_yyyymmdd_")) s = p + QLatin1Char('-') + yyyymmdd + QLatin1Char('-');
    else if (f == QLatin1String("yymmdd")) s = p + yymmdd;
    else if (f == QLatin1String("yyyy0000")) s = p + yyyy;
    else if (f == QLatin1String("yyyymm0000") || f == QLatin1String("yyyymm-0000")) s = p + yyyymm;
    else {
      s = p;
      if (IsNumberText(strFormat)) pattern = strFormat.trimmed();
    }

    // 5-6. The highest stored code under the search stem.
    const QString t = strFormat.contains(QLatin1String("yyyy")) ? p + yyyy : p;
    QString sql = QStringLiteral("Select Top 1 * From ") + strTable + QStringLiteral(" Where ") + strField +
                  QStringLiteral(" like '") + SqlEsc(t) + QStringLiteral("%' Order By ") + strField +
                  QStringLiteral(" Desc");
    RecordsetPtr rs = db->OpenRs(sql);
    if (!rs) RaiseError(VbErr::AdoBadArgument, db->LastError());

    // 7. Its number.
    double n = 0;
    if (!rs->Eof()) {
      QString v = vb::CStr(rs->Value(strField));
      if (v.size() > s.size()) v = v.mid(s.size());
      n = std::round(vb::Val(v));
    }
    rs->Close();

    // 8. The first unused candidate.
    result = WalkToFreeCode(*db, strTable, strField, s, pattern, n);
  });
  return result;
}

void ReleaseOrderCode(const QString& strField, const QString& strTable, const QString& strCode) {
  using namespace code_detail;
  ErrorTrap(kCodeSource, QStringLiteral("ReleaseOrderCode"), [&] {
    DataLink* db = gSys.DB.get();
    if (!db || strCode.isEmpty() || !HoldsCodes(*db)) return;
    if (!db->Execute(QStringLiteral("Delete") + ReserveOfCode(strTable, strField, strCode)))
      RaiseError(AdoError::Failed, db->LastError());
  }, strCode);
}

std::function<QString(qint32)>& OrderTableResolver() {
  static std::function<QString(qint32)> resolver;
  return resolver;
}

QString GetOrderCodeWithDept(qint32 lngOrderType, const QString& strPreCode, const QString& strFormat,
                             QString& strDate) {
  const QString table = OrderTableResolver() ? OrderTableResolver()(lngOrderType) : QString();
  QString prefix = strPreCode;
  // The placeholder is written in any case; one left in would make the prefix the group's code.
  prefix.replace(QLatin1String("[deptcode]"), gSys.DeptCode, Qt::CaseInsensitive);
  return GetOrderCode(QStringLiteral("Code"), table, QString(), 0, prefix, strFormat, strDate, QString());
}

void UpdateOrderCodeFlag(qint32 lngOrderType, qint32 lngDir) {
  ErrorTrap(code_detail::kCodeSource, QStringLiteral("UpdateOrderCodeFlag"), [&] {
    DataLink* db = gSys.DB.get();
    if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置"));
    const QString sql =
        (lngDir == 1 ? QStringLiteral("Update TP_OrderCode Set OrderNumber = OrderNumber+1 Where OrderNumber>0 And  OrderType =")
                     : QStringLiteral("Update TP_OrderCode Set OrderNumber = OrderNumber-1  Where OrderNumber>0 And  OrderType =")) +
        QString::number(lngOrderType);
    if (!db->Execute(sql)) RaiseError(VbErr::AdoBadArgument, db->LastError());
  });
}

}  // namespace mdlSystem
