// After-save rules: the dispatch by table name and the helpers every rule shares.
#include "rules/mdlAfterSave.h"

#include <QDateTime>
#include <cmath>

#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "rules/mdlAfterSaveEquip.h"
#include "rules/mdlAfterSaveHT.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "system/SysGlobals.h"

namespace mdlAfterSave {

// ---- one run ---------------------------------------------------------------------------------

AfterSaveRun::AfterSaveRun(DataLink& db, const AfterSaveArgs& args) : db_(db), args_(args) {}

bool AfterSaveRun::IsServer() const { return db_.DBType == 1; }

// Records the first failure and ignores later reasons, which are often just its consequences.
// Returning false lets callers end with "return Fail(...)".
bool AfterSaveRun::Fail(const QString& why) {
  if (!failed_) {
    failed_ = true;
    why_ = why;
  }
  return false;
}

// After a failure no further query is sent. Null therefore means that the run has failed; a query
// that finds no rows is told apart with HasRow. When the connection gives no error text, the
// statement itself becomes the reason.
RecordsetPtr AfterSaveRun::Open(const QString& sql) {
  if (failed_) return nullptr;
  RecordsetPtr rs = db_.OpenRs(sql, 2, 3, 3, 300);
  if (!rs) Fail(db_.LastError().isEmpty() ? sql : db_.LastError());
  return rs;
}

bool AfterSaveRun::Exec(const QString& sql) {
  // Once the run has failed, later statements are skipped, so a rule may call several in a row;
  // RunScoped still sees the failure at the end.
  if (failed_) return false;
  if (db_.Execute(sql, 600)) return true;
  return Fail(db_.LastError().isEmpty() ? sql : db_.LastError());
}

// Table names are joined into the SQL text as they are, so the helpers that build a query from one
// check it here first. A refused name fails the whole run.
bool AfterSaveRun::CheckName(const QString& table) {
  if (IsPlainSqlName(table)) return true;
  return Fail(QStringLiteral("表名[") + table + QStringLiteral("]不是有效的名称。"));
}

RecordsetPtr AfterSaveRun::RsByID(qint32 id, const QString& table) {
  if (!CheckName(table)) return nullptr;
  return Open(QStringLiteral("Select * From ") + table + WhereID(id));
}

// Fetches one child row of the owner: the one with the latest date when newest is set, else the
// earliest. If rows 7 and 9 share the latest date, newest picks 9. An owner without child rows
// gives an empty recordset, not a failure.
RecordsetPtr AfterSaveRun::Latest(const QString& table, qint32 owner, const QString& dateColumn, bool newest) {
  if (!CheckName(table)) return nullptr;
  // The engines sort Null dates at opposite ends; rows without a date come last either way,
  // and the ID breaks ties, so both pick the same row.
  const QString dir = newest ? QStringLiteral(" Desc") : QStringLiteral(" Asc");
  return Open(QStringLiteral("Select Top 1 * From ") + table + QStringLiteral(" Where ObjID=") +
              QString::number(owner) + QStringLiteral(" Order By Case When ") + dateColumn +
              QStringLiteral(" Is Null Then 1 Else 0 End, ") + dateColumn + dir + QStringLiteral(", ID") + dir);
}

// Computes several sums in one query. The select list is built in the order of the list and read
// back by position in the same order. The targets are set to 0 before anything can fail, so they
// hold no stale numbers when false is returned.
bool AfterSaveRun::Sums(const QString& table, const QString& where, std::initializer_list<SumInto> sums) {
  QStringList columns;
  for (const SumInto& s : sums) {
    *s.into = 0;
    columns << QStringLiteral("Sum(") + s.expr + QLatin1Char(')');
  }
  if (!CheckName(table)) return false;
  RecordsetPtr rs = Open(QStringLiteral("Select ") + columns.join(QLatin1Char(',')) + QStringLiteral(" From ") + table +
                         QStringLiteral(" Where ") + where);
  if (!rs) return false;
  if (!HasRow(rs.get())) return true;
  int column = 0;
  for (const SumInto& s : sums) *s.into = vb::Val(rs->ValueText(column++));
  return true;
}

bool AfterSaveRun::SumByObjID(const QString& table, qint32 owner, const QString& expr, const QString& condition,
                              double* sum) {
  QString cond = condition.trimmed();
  // The condition may come with or without its leading "and": for owner 5, both "Kind=2" and "and
  // Kind=2" end up as ObjID=5 and Kind=2. An empty condition sums all rows of the owner.
  if (!cond.isEmpty() && cond.left(3).toLower() != QStringLiteral("and")) cond = QStringLiteral(" and ") + cond;
  return Sums(table, QStringLiteral("ObjID=") + QString::number(owner) + QLatin1Char(' ') + cond, {{expr, sum}});
}

bool AfterSaveRun::SumByWhere(const QString& table, const QString& expr, const QString& where, double* sum) {
  return Sums(table, where, {{expr, sum}});
}

// Reads a field of the panel being saved. An absent field and an empty one both give empty text;
// found tells them apart. A run without controls counts as having no such field.
QString AfterSaveRun::PanelText(const QString& field, bool* found) const {
  const ControlItem* item = args_.ctrls ? args_.ctrls->GetItem(field) : nullptr;
  if (found) *found = item != nullptr;
  return item ? item->Text() : QString();
}

// ---- values into SQL text --------------------------------------------------------------------

QString SumIf(const QString& condition, const QString& expr) {
  // There is no Else, so rows that miss the condition give Null, which Sum leaves out. This lets
  // one query total several conditions side by side.
  return QStringLiteral("Case When ") + condition + QStringLiteral(" Then ") + expr + QStringLiteral(" End");
}

bool NumOk(double value) { return std::isfinite(value); }

// A number that is not finite has no SQL form and gives empty text, which would break the
// statement around it; test with NumOk first where that can happen.
QString Num(double value) {
  if (!NumOk(value)) return {};
  // Negative zero also compares equal to 0 and is written as plain "0".
  if (value == 0) return QStringLiteral("0");
  return vb::CStr(QVariant(value));
}


// Empty text can mean no row, no such column or an empty value; found is true only in the last of
// these cases.
QString RsText(Recordset* rs, const QString& column, bool* found) {
  const bool has = HasRow(rs) && rs->HasField(column);
  if (found) *found = has;
  return has ? vb::CStr(rs->Value(column)) : QString();
}

double RsNum(Recordset* rs, const QString& column) { return vb::Val(RsText(rs, column)); }

// Turns a column value into SQL text that can be assigned to another column. The source column's
// type decides the form, and numbers go through SqlStr like text.
QString RsLiteral(Recordset* rs, const QString& column) {
  const QString text = RsText(rs, column);
  const Field* f = HasRow(rs) && rs->HasField(column) ? rs->Fields(column) : nullptr;
  const bool date = f && adotypes::IsDateFieldType(f->Type());
  // An empty string is no valid number or date, so these types get NULL; an empty text column
  // stays an empty string.
  if (text.isEmpty() && f && (date || adotypes::IsNumFieldType(f->Type()))) return QStringLiteral("NULL");
  // Stored dates always carry their time, so that they compare as text with other dates.
  if (date) {
    // A date without a time becomes, for example, 2024-03-05 00:00:00. A value that does not
    // convert falls through to its plain text below.
    const QDateTime when = vb::CDate(rs->Value(column));
    if (when.isValid()) return SqlStr(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  }
  return SqlStr(text);
}

// Starts with a blank, so it can be appended directly to a table name or a Set list.
QString WhereID(qint64 id) { return QStringLiteral(" Where ID=") + QString::number(id); }

// Count from the original date rather than month by month: 31 January 2024 plus two months is 31
// March, but going through 29 February gives 29 March.
QDate AddMonths(const QDate& date, int months) {
  // QDate clamps a day past the end of the target month to its last day.
  return date.addMonths(months);
}

// Copies columns of the child row chosen by Latest into the owner row with a single Update. The
// run's ObjID serves as both the child's ObjID and the owner's ID.
bool CopyLatest(AfterSaveRun& r, const QString& child, const QString& dateColumn, const QString& owner,
                std::initializer_list<CopyColumn> columns) {
  RecordsetPtr rs = r.Latest(child, r.ObjID(), dateColumn);
  if (!rs) return false;
  // Without a child row the owner keeps its present values, and this counts as success.
  if (!HasRow(rs.get())) return true;
  QStringList sets;
  for (const CopyColumn& c : columns)
    sets << QLatin1String(c.target) + QLatin1Char('=') + RsLiteral(rs.get(), QLatin1String(c.source));
  return r.Exec(QStringLiteral("Update ") + owner + QStringLiteral(" Set ") + sets.join(QLatin1Char(',')) +
                WhereID(r.ObjID()));
}

// ---- dispatch --------------------------------------------------------------------------------

const QList<RuleEntry>& Registry() {
  // Built once, on the first call. Names must be in upper case, because ProcAfterSave looks up the
  // upper-cased table name with an exact comparison. The first entry that holds the name is used,
  // so a second entry for the same table would not run.
  static const QList<RuleEntry> rules = {
      {{QStringLiteral("MEM_PAY"), QStringLiteral("JXC_IOCK"), QStringLiteral("HOTEL_SFB")}, &Rule_Member},
      {{QStringLiteral("HT_XMB")}, &Rule_HT_XMB},
      {{QStringLiteral("HT_FJ_YZSP")}, &Rule_HT_FJ_YZSP},
      {{QStringLiteral("HTB")}, &Rule_HTB},
      {{QStringLiteral("HT_YJS")}, &Rule_HT_YJS},
      {{QStringLiteral("HT_SFJH")}, &Rule_HT_SFJH},
      {{QStringLiteral("HT_COST")}, &Rule_HT_COST},
      {{QStringLiteral("HT_PRODUCT")}, &Rule_HT_PRODUCT},
      {{QStringLiteral("HT_FPGL")}, &Rule_HT_FPGL},
      {{QStringLiteral("HT_SFB")}, &Rule_HT_SFB},
      {{QStringLiteral("HT_SKB"), QStringLiteral("HT_FKB")}, &Rule_HT_SKB_FKB},
      {{QStringLiteral("HT_FKMX")}, &Rule_HT_FKMX},
      {{QStringLiteral("HT_CLGY")}, &Rule_HT_CLGY},
      {{QStringLiteral("HT_JSGL")}, &Rule_HT_JSGL},
      {{QStringLiteral("HT_CBF")}, &Rule_HT_CBF},
      {{QStringLiteral("HT_JDGL"), QStringLiteral("HT_FJ_GZZB")}, &Rule_HT_JDGL},
      {{QStringLiteral("HT_XMJS")}, &Rule_HT_XMJS},
      {{QStringLiteral("HT_SBJS")}, &Rule_HT_SBJS},
      {{QStringLiteral("OA_AUTH")}, &Rule_OA_AUTH},
      {{QStringLiteral("HT_SCS")}, &Rule_HT_SCS},
      {{QStringLiteral("HT_CBG")}, &Rule_HT_CBG},
      {{QStringLiteral("HT_GD")}, &Rule_HT_GD},
      {{QStringLiteral("EQUIP_DBAUTH")}, &Rule_EQUIP_DBAUTH},
      {{QStringLiteral("HT_ZLZW")}, &Rule_HT_ZLZW},
      {{QStringLiteral("HT_SBZL")}, &Rule_HT_SBZL},
      {{QStringLiteral("EQUIP_WX")}, &Rule_EQUIP_WX},
      {{QStringLiteral("EQUIP_RY")}, &Rule_EQUIP_RY},
      {{QStringLiteral("EQUIP_SG")}, &Rule_EQUIP_SG},
      {{QStringLiteral("EQUIP_BY")}, &Rule_EQUIP_BY},
      {{QStringLiteral("EQUIP_IO")}, &Rule_EQUIP_IO},
      {{QStringLiteral("EQUIP_DBGL")}, &Rule_EQUIP_DBGL},
      {{QStringLiteral("EQUIP_DAYS")}, &Rule_EQUIP_DAYS},
      {{QStringLiteral("EQUIP_FYM")}, &Rule_EQUIP_FYM},
      {{QStringLiteral("EQUIP_ZJDETAIL")}, &Rule_EQUIP_ZJDETAIL},
      {{QStringLiteral("RS_DDGL")}, &Rule_RS_DDGL},
      {{QStringLiteral("RS_KQB")}, &Rule_RS_KQB},
      {{QStringLiteral("RS_DAIO")}, &Rule_RS_DAIO},
      {{QStringLiteral("CRM_NOTE")}, &Rule_CRM_NOTE},
      {{QStringLiteral("CRM_SALEBY")}, &Rule_CRM_SALEBY},
      {{QStringLiteral("CRM_SALEBY2")}, &Rule_CRM_SALEBY2},
      {{QStringLiteral("VEN_GRADE")}, &Rule_VEN_GRADE},
      {{QStringLiteral("EQUIP_LSM")}, &Rule_EQUIP_LSM},
      {{QStringLiteral("EQUIP_ZCJJ")}, &Rule_EQUIP_ZCJJ},
      {{QStringLiteral("CRM_STOCK")}, &Rule_CRM_STOCK},
  };
  return rules;
}

// Runs the body inside one transaction and reports the outcome. The run is declared outside the
// scope so that its state can still be read after the transaction has ended. An exception from the
// body is not caught here; ProcAfterSave turns it into a failure itself.
bool RunScoped(DataLink& db, const AfterSaveArgs& a, const std::function<bool(AfterSaveRun&)>& body, QString* why) {
  AfterSaveRun run(db, a);
  {
    TransScope t(db);
    if (!t.Active()) {
      run.Fail(db.LastError());
    } else {
      if (!body(run)) run.Fail(QStringLiteral("未知错误"));  // the first recorded reason stays
      // Failed is asked as well as the body's result: a rule that ignored a failed statement and
      // returned true is still not committed.
      if (!run.Failed() && !t.Commit()) run.Fail(db.LastError());
    }
  }
  if (!run.Failed()) return true;
  if (why) *why = run.Why();
  return false;
}

// Runs the rule registered for the saved table. A table without a rule is a success and leaves why
// untouched.
bool ProcAfterSave(DataLink& db, const AfterSaveArgs& a, QString& why) {
  const QString upper = a.table.toUpper();
  for (const RuleEntry& entry : Registry()) {
    if (!entry.names.contains(upper)) continue;
    QString reason;
    const bool ok = RunScoped(
        db, a,
        [&entry](AfterSaveRun& run) {
          try {
            return entry.rule(run);
          } catch (const std::exception& e) {
            return run.Fail(QString::fromUtf8(e.what()));
          }
        },
        &reason);
    if (ok) return true;
    // The reason can be empty when the connection reported a failure without any text.
    why = QStringLiteral("保存后更新相关记录失败（") + upper + QStringLiteral("）：") +
          (reason.isEmpty() ? QStringLiteral("未知错误") : reason);
    return false;
  }
  return true;
}

bool ProcAfterSave(const AfterSaveArgs& a, QString& why) {
  DataLink* db = gSys.DB.get();
  // Without a connection no rule runs, and the call reports success.
  if (!db) return true;
  return ProcAfterSave(*db, a, why);
}

}  // namespace mdlAfterSave
