#include "grid/mdlGridFunc.h"

#include <QStringList>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/GridDispCache.h"
#include "grid/clsGridDisp.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/ModalSeam.h"
#include "system/mdlDbUtil.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"

namespace mdlGridFunc {

namespace {

const QString kGfSource = QStringLiteral("mdlControl");

// The items of a list: every piece before the last ";".
QStringList GfItems(const QString& list) {
  QStringList items = list.split(QLatin1Char(';'));
  items.removeLast();
  return items;
}

// A relation item cut into its owner table and its assignments; false when it has no "(...)"
// or no ":".
bool GfSplitRelation(const QString& item, QString* owner, QString* assignments) {
  const int open = item.indexOf(QLatin1Char('('));
  const int close = item.indexOf(QLatin1Char(')'));
  const int colon = item.indexOf(QLatin1Char(':'));
  if (open < 0 || close < open || colon < 0) return false;
  *owner = item.mid(open + 1, close - open - 1).trimmed();
  *assignments = item.mid(colon + 1);
  return true;
}

// Runs one statement in its own savepoint. With keep false the statement is always rolled back
// (a test run). False, with the database's reason, when it was refused.
bool GfExecute(DataLink& db, const QString& sql, bool keep, QString* why) {
  TransScope t(db);
  if (!t.Active() || !db.Execute(sql, 600) || (keep && !t.Commit())) {
    *why = db.LastError();
    return false;
  }
  return true;
}

// How the value of a record's column goes into the assignments: numbers and dates as plain
// text, texts with their apostrophes doubled inside a literal and as a quoted literal outside
// one. Null is Null outside a literal (left out, "[JE]+1" would read "+1" and store 1) and
// nothing inside one.
QString GfValueText(Recordset& rs, const QString& col, bool insideLiteral) {
  const QVariant v = rs.Value(col);
  if (v.isNull()) return insideLiteral ? QString() : QStringLiteral("Null");
  const Field* f = rs.Fields(col);
  const int type = f ? f->Type() : 0;
  if (type == AdoType::Boolean) return vb::CBool(v) ? QStringLiteral("1") : QStringLiteral("0");
  const QString text = vb::CStr(v);
  if (adotypes::IsNumFieldType(type) || adotypes::IsDateFieldType(type)) return text;
  return insideLiteral ? SqlEsc(text) : SqlStr(text);
}

bool GfInsideLiteral(const QString& text, int pos) {
  return text.left(pos).count(QLatin1Char('\'')) % 2 == 1;
}

// What the reference resolver found that the caller reports.
struct GfRefIssues {
  QString missing;      // "字段<col>没有指定" for each column the record lacks
  bool broken = false;  // a "[" without "]", or a plain reference with no record to read
};

// Replaces the references of the assignments from left to right. record: the row plain
// references read (nullptr or at its end: none). A reference that cannot be resolved stays as
// written. Each occurrence is resolved on its own, so "[JE]" never touches "Sum[JE]".
QString GfResolve(DataLink& db, QString set, const QString& table, Recordset* record,
                  qint32 owner, GfRefIssues* issues) {
  const bool hasRow = record && !record->Eof() && !record->Bof();
  int pos = 0;
  for (;;) {
    const int lb = set.indexOf(QLatin1Char('['), pos);
    if (lb < 0) break;
    const int rb = set.indexOf(QLatin1Char(']'), lb);
    if (rb < 0) {
      issues->broken = true;
      break;
    }
    const QString col = set.mid(lb + 1, rb - lb - 1);
    const bool isSum = lb >= 3 && set.mid(lb - 3, 3).compare(QLatin1String("Sum"), Qt::CaseInsensitive) == 0;
    QString value;
    int from = lb;
    if (isSum) {
      from = lb - 3;
      value = vb::CStr(QVariant(mdlSystem::GetSumByObjID(db, table, owner, col)));
    } else if (!hasRow) {
      issues->broken = true;
      pos = lb + 1;
      continue;
    } else if (!record->HasField(col)) {
      issues->missing += QStringLiteral("字段") + col + QStringLiteral("没有指定");
      pos = lb + 1;
      continue;
    } else {
      value = GfValueText(*record, col, GfInsideLiteral(set, lb));
    }
    set.replace(from, rb + 1 - from, value);
    pos = from + int(value.size());
  }
  return set;
}

QString GfRelationSql(const QString& owner, const QString& set, qint32 ownerID) {
  return QStringLiteral("Update ") + owner + QStringLiteral("  Set ") + set + QStringLiteral(" Where ID=") +
         QString::number(ownerID);
}

// Runs a relation item; the message for the user when it was not run or was refused.
QString GfApplyRelation(DataLink& db, const QString& item, const QString& table, qint32 id, qint32& objID) {
  // The stand-alone file database needs no reconnect here: the statements of this save share
  // its connection and transaction.
  const RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") +
                                    QString::number(id));
  const bool hasRow = rs && !rs->Eof();
  if (objID == 0 && hasRow && rs->HasField(QStringLiteral("ObjID")))
    objID = vb::CLng(vb::Val(rs->Value(QStringLiteral("ObjID"))));
  QString owner, set;
  if (!GfSplitRelation(item, &owner, &set)) return {};
  GfRefIssues issues;
  set = GfResolve(db, TranslateFormula(set, db.DBType), table, hasRow ? rs.get() : nullptr, objID, &issues);
  const QString sql = GfRelationSql(owner, set, objID);
  QString why;
  // A reference left unresolved never reaches the database: the file database would take a
  // bracketed unknown name for a text and store it.
  if (!issues.missing.isEmpty())
    why = issues.missing;
  else if (issues.broken)
    why = QStringLiteral("'[' without ']'");
  else if (GfExecute(db, sql, true, &why))
    return {};
  return QStringLiteral("公式设置错误，请重新设置或者删除错误的公式！") + sql + why;
}

void GfApplyPlain(DataLink& db, const QString& item, const QString& table, qint32 id) {
  const QString sql = PlainItemSql(table, TranslateFormula(item, db.DBType), id);
  QString why;
  if (!GfExecute(db, sql, true, &why)) mdlFile::WriteErrorLog(kGfSource, QStringLiteral("UpdateGridFunc"), sql, why);
}

}  // namespace

void ApplyFuncList(DataLink& db, const QString& funcList, const QString& table, qint32 id, qint32& objID,
                   QString* failures) {
  for (const QString& item : GfItems(funcList)) {
    // Whatever fails in one item, the next one runs.
    ResumeNext([&] {
      if (!IsRelationItem(item)) {
        GfApplyPlain(db, item, table, id);
        return;
      }
      const QString failure = GfApplyRelation(db, item, table, id, objID);
      if (failure.isEmpty()) return;
      if (failures)
        *failures += (failures->isEmpty() ? QString() : QStringLiteral("\r")) + failure;
      else
        MsgBox(failure, vbExclamation);
    });
  }
}

void UpdateGridFunc(const QString& table, qint32 id, qint32 gridType, const QString& unused, qint32& objID,
                    QString* failures) {
  Q_UNUSED(unused);
  const QString key = GridDispKey(gridType);
  if (!GridDispCache.Exists(key)) return;
  const clsGridDispPtr disp = GridDispCache.Item(key);
  DataLink* db = gSys.DB.get();
  if (!disp || !db) return;
  const QString list = disp->GetFuncList();
  if (list.isEmpty()) return;
  ApplyFuncList(*db, list, table, id, objID, failures);
}

QString CheckGridFunc(const QString& table, qint32 id, qint32 gridType, const QString& funcText, qint32 objID,
                      bool report) {
  Q_UNUSED(gridType);
  const QString proc = QStringLiteral("CheckGridFunc");
  QString failures;
  DataLink* db = gSys.DB.get();
  QString stopped;  // why the check ended early; nothing is shown then
  RecordsetPtr first;  // the table's first row, read for the first relation item
  for (const QString& item : GfItems(funcText)) {
    if (!db) {
      stopped = QStringLiteral("No data file is open");
      break;
    }
    QString sql;
    if (IsRelationItem(item)) {
      if (!first) first = db->OpenRs(QStringLiteral("Select top 1 * From ") + table + QLatin1Char(' '));
      QString owner, set;
      if (!GfSplitRelation(item, &owner, &set)) {
        stopped = QStringLiteral("UpdateRel without (table) or ':': ") + item;
        break;
      }
      GfRefIssues issues;
      set = GfResolve(*db, TranslateFormula(set, db->DBType), table, first.get(), objID, &issues);
      if (issues.broken) {
        stopped = QStringLiteral("A reference cannot be resolved (no row in the table, or '[' without ']'): ") + item;
        break;
      }
      failures += issues.missing;
      sql = GfRelationSql(owner, set, objID);
    } else {
      sql = PlainItemSql(table, TranslateFormula(item, db->DBType), id);
    }
    QString why;
    if (!GfExecute(*db, sql, false, &why)) {
      mdlFile::WriteErrorLog(kGfSource, proc, sql, why);
      failures += QStringLiteral("\r\n") + sql + why;
    }
  }
  if (!stopped.isEmpty()) {
    mdlFile::WriteErrorLog(kGfSource, proc, table, stopped);
    return stopped;
  }
  if (report) {
    if (!failures.isEmpty())
      MsgBox(QStringLiteral("公式有错误：请仔细检查") + failures, vbExclamation);
    else
      MsgBox(QStringLiteral("公式完全正确"), vbInformation);
  }
  return failures;
}

}  // namespace mdlGridFunc
