#pragma once
// After-save rules: once a record has been written, the rule registered for its table brings
// the totals, states and dates of related records up to date (a member's balance after a
// payment, a contract's approval state after an approval row, an employee's department after a
// transfer ...). The rules are fixed in code; each recomputes from what the database holds
// now, so an add, an edit, a copy-add and a delete of child rows all end in the same state.
//
// The rules run inside the caller's transaction, each rule's statements in a nested one. The
// first statement that fails ends the run, undoes the rule's earlier statements and is
// reported: the record input dialog rolls its save back with it, so a record and its related
// totals are stored together or not at all. A query that succeeds without rows is no failure; each rule
// says what it does then.
//
// SQL is written once, in the dialect of the data file's DBType as DataLink expects it
// ("Select Top 1", "Year(...)" ...); every value taken from a record or a field goes in through
// the quoting helpers, every table name given by a caller is checked to be a plain name.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <initializer_list>

#include "platform/db/Recordset.h"
#include "input/dlgInputExServices.h"

class DataLink;

namespace mdlAfterSave {

// One sum of a multi-sum query: the expression summed and where its value goes.
struct SumInto {
  QString expr;
  double* into;
};

// One run of the rules for one saved record, with the helpers the rules share. Every helper
// that touches the database records the first failure; a rule returns Fail() or the helper's
// false at once, so nothing after a failed step runs.
class AfterSaveRun {
 public:
  AfterSaveRun(DataLink& db, const AfterSaveArgs& args);

  DataLink& Db() const { return db_; }
  const AfterSaveArgs& Args() const { return args_; }
  // The table name as the caller passed it (rules that read "the saved table" use this one).
  const QString& Table() const { return args_.table; }
  QString UpperTable() const { return args_.table.toUpper(); }
  qint32 ObjID() const { return args_.objID; }
  qint32 ID() const { return args_.id; }
  bool IsServer() const;

  // Records why the run failed (the first reason stays) and returns false.
  bool Fail(const QString& why);
  bool Failed() const { return failed_; }
  const QString& Why() const { return why_; }

  // A query; nullptr (failure recorded) when the database refused it.
  RecordsetPtr Open(const QString& sql);
  // A statement; false (failure recorded) when the database refused it.
  bool Exec(const QString& sql);
  // "Select * From <table> Where ID=<id>".
  RecordsetPtr RsByID(qint32 id, const QString& table);
  // The owner's newest child row by a date column; the earliest when newest is false. Rows
  // without a date come last and the ID breaks ties, alike on both engines.
  RecordsetPtr Latest(const QString& table, qint32 owner, const QString& dateColumn, bool newest = true);
  // "Select Sum(<expr>) From <table> Where ObjID=<owner> [and <condition>]": 0 when there are no
  // rows or the sum is empty. False (failure recorded) when the query failed.
  bool SumByObjID(const QString& table, qint32 owner, const QString& expr, const QString& condition, double* sum);
  // "Select Sum(<expr>) From <table> Where <where>", likewise.
  bool SumByWhere(const QString& table, const QString& expr, const QString& where, double* sum);
  // Several sums over the same rows in one query ("Select Sum(<e1>),Sum(<e2>) ... From <table>
  // Where <where>"), each 0 when empty; SumIf narrows one of them to some of the rows.
  bool Sums(const QString& table, const QString& where, std::initializer_list<SumInto> sums);
  // Checks a table name that came from the caller before it goes into SQL.
  bool CheckName(const QString& table);

  // The text a field of the saving panel shows; empty when there is no panel or no such field.
  QString PanelText(const QString& field, bool* found = nullptr) const;

 private:
  DataLink& db_;
  const AfterSaveArgs& args_;
  bool failed_ = false;
  QString why_;
};

// ---- values into SQL text --------------------------------------------------------------------

// An expression that counts only on the rows meeting the condition, for one sum of Sums:
// "Case When <condition> Then <expr> End" (the other rows give Null, which a sum skips).
QString SumIf(const QString& condition, const QString& expr);

// A computed number as SQL text: "." as the decimal point, no grouping, "0" for zero. A value
// that is no finite number (a division by zero) has no text: NumOk tells it apart.
QString Num(double value);
bool NumOk(double value);
using ::HasRow;
// The text of a column of the current row; empty when the value is Null or the column is
// missing (found, when given, says which).
QString RsText(Recordset* rs, const QString& column, bool* found = nullptr);
// The leading number of a column's text (0 when empty, Null or missing).
double RsNum(Recordset* rs, const QString& column);
// A column's value as an SQL literal to copy into another row: the quoted text (a date as
// 'yyyy-MM-dd HH:mm:ss'), or NULL when a date or number column holds nothing (an empty text is
// neither on the server).
QString RsLiteral(Recordset* rs, const QString& column);
// " Where ID=<id>", the row condition of the rules' updates.
QString WhereID(qint64 id);
// A date plus months, a day past the end of the target month becoming its last day
// (2021-01-31 plus one month is 2021-02-28).
QDate AddMonths(const QDate& date, int months);

// One column a rule copies from a child row into its owner: the owner's column, the child's.
struct CopyColumn {
  const char* target;
  const char* source;
};
// Copies columns of the owner's (ObjID's) newest child row by a date column, as Latest picks it,
// into the owner row of the owner table, each value as it is (RsLiteral: an empty date stays
// Null). An owner without child rows keeps what it has.
bool CopyLatest(AfterSaveRun& r, const QString& child, const QString& dateColumn, const QString& owner,
                std::initializer_list<CopyColumn> columns);

// ---- the rules ----------------------------------------------------------------------------

using RuleFunc = bool (*)(AfterSaveRun&);

struct RuleEntry {
  QStringList names;  // upper-case table names the rule is registered for
  RuleFunc rule = nullptr;
};

// Every rule in the order tables are matched; the first equal name wins.
const QList<RuleEntry>& Registry();

// Runs body on a run of its own on db. Its statements stand or fall together, also for a caller
// without a transaction of its own (inside one it is a savepoint, and the caller decides about
// the rest). False with the first failure's reason in *why (when given) when a step failed; a
// body that answers false without a reason fails as "未知错误".
bool RunScoped(DataLink& db, const AfterSaveArgs& a, const std::function<bool(AfterSaveRun&)>& body, QString* why);

// Runs the rule of a.table (upper-cased, otherwise as given: " HTB" matches nothing) on the
// current data file. True when there is no rule, or the rule ran through; false with the reason
// in why when a step failed, the caller then rolls its save back.
bool ProcAfterSave(const AfterSaveArgs& a, QString& why);
// The same on a given database.
bool ProcAfterSave(DataLink& db, const AfterSaveArgs& a, QString& why);

// Member, stock-bill and venue-bill rows: the member's balance, points, consumption and grade.
bool Rule_Member(AfterSaveRun& r);
// Stock movement rows of a customer: the customer's three stock values.
bool Rule_CRM_STOCK(AfterSaveRun& r);

// Contract summaries kept from the contract's child tables.
bool Rule_OA_AUTH(AfterSaveRun& r);
bool Rule_HT_SCS(AfterSaveRun& r);
bool Rule_HT_CBG(AfterSaveRun& r);
bool Rule_HT_GD(AfterSaveRun& r);
bool Rule_HT_ZLZW(AfterSaveRun& r);
bool Rule_HT_SBZL(AfterSaveRun& r);

// Personnel, customer and vendor summaries.
bool Rule_RS_DDGL(AfterSaveRun& r);
bool Rule_RS_KQB(AfterSaveRun& r);
bool Rule_RS_DAIO(AfterSaveRun& r);
bool Rule_CRM_NOTE(AfterSaveRun& r);
bool Rule_CRM_SALEBY(AfterSaveRun& r);
bool Rule_CRM_SALEBY2(AfterSaveRun& r);
bool Rule_VEN_GRADE(AfterSaveRun& r);

}  // namespace mdlAfterSave
