/*
 * Turns a bill kind into its header and line tables and answers questions about stored bills from
 * them. Lookups on the data file get the table name first, put the kind or code into the SQL text
 * and pass it to TablesAsk, which separates a missing row from a failed read and logs the failure.
 * InitOrderInfo reads the configuration database instead and does its own error handling. The
 * ID-lock functions only collect table names; mdlIndex takes the locks.
 */
#include "bills/mdlJxcTables.h"

#include "bills/clsOrder.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "lists/mdlCode.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "reports/mdlBillPrint.h"
#include "system/SysGlobals.h"
#include "system/mdlNewID.h"

namespace mdlJxc {

namespace {

const QString kTablesSource = QStringLiteral("mdlJXC");

void TablesFail(const QString& proc, const QString& context, const QString& description) {
  LogTrappedError(kTablesSource, proc, context, VbErr::AdoFailed, description);
}

// The rows of `sql` on the current data file: No without a row, Failed (logged) when the
// question could not be asked. rs keeps the recordset.
Stored TablesAsk(const QString& proc, const QString& context, const QString& sql, RecordsetPtr* rs) {
  // No open data file is Failed rather than No, so that a caller never takes an unasked question
  // for a bill that is not stored.
  if (!gSys.DB) {
    TablesFail(proc, context, QStringLiteral("没有打开数据文件"));
    return Stored::Failed;
  }
  RecordsetPtr found = gSys.DB->OpenRs(sql);
  // Handed over before the null check, so after a failed open the caller's rs is null too and not
  // an older recordset.
  if (rs) *rs = found;
  if (!found) {
    TablesFail(proc, context, gSys.DB->LastError());
    return Stored::Failed;
  }
  return HasRow(found.get()) ? Stored::Yes : Stored::No;
}

}  // namespace

// The map is the one the bill prints use, which sit below the bill rules.
QString GetOrderTable(qint32 orderType) { return mdlRpt::GetOrderTable(orderType); }

QString GetOrderDetailTable(qint32 orderType) { return mdlRpt::GetOrderDetailTable(orderType); }

QStringList BillNewIdTables(qint32 orderType, BillIdUse use) {
  QStringList tables;
  if (use == BillIdUse::Adds) tables << GetOrderTable(orderType);
  tables << GetOrderDetailTable(orderType);
  // The stock rows a recount adds are not here: their ID locks go with the stock's own hold
  // (mdlMtl::LockStock), and only where a row is missing.
  tables.removeAll(QString());
  // A kind without a table contributed an empty name, dropped above: rewriting a bill of kind
  // 4701, which has no line table, gives an empty list, while adding one gives just its header
  // table.
  return tables;
}

// All names go to mdlIndex in a single call. Kinds that share tables repeat them: adding bills of
// kinds 31 and 41 lists JXC_IOCK twice, and the list is passed on as it is.
bool HoldBillNewIdLocks(DataLink& db, const QList<std::pair<qint32, BillIdUse>>& bills, const QStringList& more) {
  QStringList tables = more;
  for (const auto& [kind, use] : bills) tables += BillNewIdTables(kind, use);
  return mdlIndex::HoldNewIdLocks(db, tables);
}

void InstallOrderTables() { mdlSystem::OrderTableResolver() = GetOrderTable; }

QString InitOrderInfo(qint32 ID, qint32& ChildGridType, QString& Caption, qint32& SoftID, qint32& InOutType,
                      QString& PreCode, QString& Format, qint32& RelGridType, QString& ParentPath,
                      QString& RptFileName) {
  const QString proc = QStringLiteral("InitOrderInfo");
  if (!gDbSys) {
    TablesFail(proc, {}, QStringLiteral("没有打开系统配置库"));
    return {};
  }
  RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From OrderList Where ID =") + QString::number(ID));
  if (!rs) {
    TablesFail(proc, {}, gDbSys->LastError());
    return {};
  }
  if (!HasRow(rs.get())) return {};
  enum Kind { Strict, Lenient, Text };
  // One of the two pointers is set and the other null: Text writes through text, Strict and
  // Lenient through number, so a new entry must pair its kind with the right pointer.
  struct Column {
    const char* name;
    Kind kind;
    qint32* number;
    QString* text;
  };
  const Column columns[] = {{"ChildGridType", Strict, &ChildGridType, nullptr}, {"Caption", Text, nullptr, &Caption},
                            {"SoftID", Strict, &SoftID, nullptr},               {"InOutType", Strict, &InOutType, nullptr},
                            {"RelGridType", Lenient, &RelGridType, nullptr},    {"PreCode", Text, nullptr, &PreCode},
                            {"RptFileName", Text, nullptr, &RptFileName},       {"ParentPath", Text, nullptr, &ParentPath},
                            {"Format", Text, nullptr, &Format}};
  // Values are written as the loop goes, so the array's order decides what a bad number leaves
  // behind: an empty SoftID ends the reading with ChildGridType and Caption already set and
  // InOutType onwards untouched.
  for (const Column& c : columns) {
    const QString name = QLatin1String(c.name);
    if (!rs->HasField(name)) continue;
    const QString text = vb::CStr(rs->Value(name));
    if (c.kind == Text) {
      *c.text = text;
      continue;
    }
    bool ok = false;
    // Strict converts the whole text; Lenient goes through Val first, so "12abc" gives 12 and an
    // empty text 0.
    const qint32 n = c.kind == Strict ? vb::CLng(text, &ok) : vb::CLng(vb::Val(text), &ok);
    if (!ok) {
      LogTrappedError(kTablesSource, proc, {}, VbErr::TypeMismatch,
                      QStringLiteral("OrderList.%1 不是数字：%2").arg(name, text));
      return {};
    }
    *c.number = n;
  }
  return {};
}

Stored GetOrderInfo(clsOrder& cOrder, qint32 orderType, RecordsetPtr& rs) {
  // Cleared first because a kind without a table returns before TablesAsk could replace what the
  // caller's rs held.
  rs.reset();
  const QString table = GetOrderTable(orderType);
  if (table.isEmpty()) return Stored::No;
  const Stored found =
      TablesAsk(QStringLiteral("GetOrderInfo"), cOrder.Code,
                QStringLiteral("Select * From ") + table + QStringLiteral(" where OrderType =") + QString::number(orderType) +
                    QStringLiteral(" And Code =") + SqlStr(cOrder.Code),
                &rs);
  // Loaded only on Yes; after No or Failed cOrder is as the caller passed it.
  if (found == Stored::Yes) cOrder.Serial(true, rs.get());
  return found;
}

Stored GetOrderState(clsOrder& cOrder, qint32 orderType) {
  const QString table = GetOrderTable(orderType);
  // The goods, order and money bills' tables carry both marks; other kinds' tables are read
  // whole.
  static const QStringList marked = {QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_Order"), QStringLiteral("JXC_SFB")};
  // A kind without a table also lands here, and GetOrderInfo answers No for it.
  if (!marked.contains(table, Qt::CaseInsensitive)) {
    RecordsetPtr whole;
    return GetOrderInfo(cOrder, orderType, whole);
  }
  RecordsetPtr rs;
  const Stored found =
      TablesAsk(QStringLiteral("GetOrderState"), cOrder.Code,
                QStringLiteral("Select CheckFlag, FlagE From ") + table + QStringLiteral(" where OrderType =") +
                    QString::number(orderType) + QStringLiteral(" And Code =") + SqlStr(cOrder.Code),
                &rs);
  if (found == Stored::Yes) cOrder.Serial(true, rs.get());
  return found;
}

Stored IsExistOrder(const clsOrder& cOrder) {
  const QString table = GetOrderTable(cOrder.OrderType());
  if (cOrder.Code.isEmpty() || table.isEmpty()) return Stored::No;
  return TablesAsk(QStringLiteral("IsExistOrder"), cOrder.Code,
                   QStringLiteral("Select ID From ") + table + QStringLiteral(" Where OrderType =") +
                       QString::number(cOrder.OrderType()) + QStringLiteral(" And Code =") + SqlStr(cOrder.Code),
                   nullptr);
}

// Unlike IsExistOrder, the query has no OrderType condition: a code used by a bill of kind 41 is
// taken for kind 31 as well, since both are rows of JXC_IOCK.
Stored IsCodeTaken(qint32 orderType, const QString& code, qint32 exceptID) {
  const QString table = GetOrderTable(orderType);
  if (code.isEmpty() || table.isEmpty()) return Stored::No;
  return TablesAsk(QStringLiteral("IsCodeTaken"), code,
                   QStringLiteral("Select ID From ") + table + QStringLiteral(" Where Code =") + SqlStr(code) +
                       QStringLiteral(" And ID <> ") + QString::number(exceptID),
                   nullptr);
}

}  // namespace mdlJxc
