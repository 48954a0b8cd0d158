// Header save, delete and void, and the partner figures that follow the bills.
#include "bills/mdlJxcOrder.h"

#include <QMap>
#include <QThread>
#include <optional>
#include <random>

#include "bills/clsOrder.h"
#include "bills/mdlJxcCodes.h"
#include "bills/mdlJxcLog.h"
#include "bills/mdlJxcLookup.h"
#include "bills/mdlJxcTables.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/MtlNotifier.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "system/PartnerBills.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"
#include "system/mdlNewID.h"
#include "system/mdlWriteFault.h"

namespace mdlJxc {

namespace {

bool orderFail(const OrderNotify& notify, const QString& proc, const QString& context, const QString& description,
               const QString& message) {
  return ReportRuleFailure(notify, proc, context, description, message);
}

bool orderDbFail(const OrderNotify& notify, const QString& proc, const clsOrder& o) {
  return ReportDbFailure(notify, proc, o.Code, gSys.DB ? gSys.DB->LastError() : QStringLiteral("no data file"));
}

// The header table of the bill's kind, checked as a plain name; empty (after the message) when
// the kind has none.
QString orderTableOf(const clsOrder& o, const QString& proc, const OrderNotify& notify) {
  const QString table = GetOrderTable(o.OrderType());
  if (table.isEmpty() || !IsPlainSqlName(table)) {
    orderFail(notify, proc, o.Code, QStringLiteral("单据类型%1没有单据表").arg(o.OrderType()),
              QStringLiteral("单据类型%1没有单据表，不能保存！").arg(o.OrderType()));
    return {};
  }
  return table;
}

// Whether the table has the column; false with *ok false when the table cannot be read.
bool orderTableHasColumn(DataLink& db, const QString& table, const QString& column, bool* ok) {
  RecordsetPtr rs = db.OpenShape(table);
  *ok = rs != nullptr;
  return rs && rs->HasField(column);
}

// The condition naming the bill in its header table: its code, and its kind where the table
// holds several kinds.
bool orderWhere(DataLink& db, const QString& table, const clsOrder& o, QString* where) {
  bool ok = false;
  const bool byKind = orderTableHasColumn(db, table, QStringLiteral("OrderType"), &ok);
  if (!ok) return false;
  *where = QStringLiteral(" Where Code=") + SqlStr(o.Code);
  if (byKind) *where += QStringLiteral(" And OrderType=") + QString::number(o.OrderType());
  return true;
}

// The ID of the bill's header row; 0 when there is none, -1 when the table cannot be read.
qint32 orderRowID(DataLink& db, const QString& table, const clsOrder& o) {
  QString where;
  if (!orderWhere(db, table, o, &where)) return -1;
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select ID From ") + table + where);
  if (!rs) return -1;
  return HasRow(rs.get()) ? qint32(vb::Val(rs->Value(0))) : 0;
}

bool orderCodeUsable(const clsOrder& o, const QString& proc, const OrderNotify& notify) {
  if (vb::Trim(o.Code).isEmpty())
    return orderFail(notify, proc, o.Code, QStringLiteral("empty bill code"), QStringLiteral("单据编号不能为空！"));
  if (o.Code.contains(QChar(0)))
    return orderFail(notify, proc, o.Code, QStringLiteral("NUL in bill code"),
                     QStringLiteral("单据编号含有无效字符，请重新输入!"));
  return true;
}

QString duplicateMessage(const clsOrder& o) {
  return QStringLiteral("单据编号[%1]已经存在，请重新输入!").arg(o.Code.left(100));
}

// A refusal of the unique index on the code (another client saved the same code meanwhile).
bool isDuplicateKey(const QString& error) {
  return error.contains(QLatin1String("unique"), Qt::CaseInsensitive) ||
         error.contains(QLatin1String("duplicate"), Qt::CaseInsensitive);
}

void orderLog(const clsOrder& o, const QString& action) { AddLogInfo(o, action); }

}  // namespace

bool ReportRuleFailure(const OrderNotify& notify, const QString& proc, const QString& context,
                       const QString& description, const QString& message) {
  LogTrappedError(QStringLiteral("mdlJXC"), proc, context, VbErr::AdoFailed, description);
  if (notify)
    notify(message);
  else
    mdlMtl::MtlNotify(message);
  return false;
}

bool ReportDbFailure(const OrderNotify& notify, const QString& proc, const QString& context, const QString& engine) {
  return ReportRuleFailure(notify, proc, context, engine, mdlSystem::WriteFailureReason(engine));
}

QString FailureTold(const QStringList& told, const QString& engine) {
  // A full disk, a file that cannot be written or another user's write is the cause of
  // whatever the rules then told.
  const mdlSystem::WriteFault fault = mdlSystem::WriteFaultOf(engine);
  if (told.isEmpty() || fault == mdlSystem::WriteFault::DiskFull || fault == mdlSystem::WriteFault::CannotWrite ||
      fault == mdlSystem::WriteFault::OtherWriter)
    return mdlSystem::WriteFailureReason(engine);
  QStringList shown;
  for (const QString& t : told) {
    const QString reason = mdlSystem::WriteFailureReason(t);
    if (!shown.contains(reason)) shown << reason;
  }
  return shown.join(QLatin1Char('\r'));
}

bool RunAgainAfterConflict(DataLink& db, int tried) {
  // Inside another operation's transaction the whole of that one is to run again, not this part.
  if (tried >= kConflictTries || db.InTransaction() || db.TransConflict().isEmpty()) return false;
  // The two clients that met are kept from meeting again at the same moment.
  thread_local std::mt19937 spread{std::random_device{}()};
  QThread::msleep(20 * tried + spread() % 50);
  return true;
}

QString ConflictOr(DataLink& db, const QString& engine) {
  const QString conflict = db.TransConflict();
  return conflict.isEmpty() ? engine : conflict;
}

bool AddOrder(clsOrder& cOrder, const OrderNotify& notify) { return AddEditOrder(cOrder, 2, notify); }

bool EditOrder(clsOrder& cOrder, const OrderNotify& notify, Recordset* heldRow) {
  return AddEditOrder(cOrder, 3, notify, heldRow);
}

bool AddEditOrder(clsOrder& cOrder, qint32 lngOperType, const OrderNotify& notify, Recordset* heldRow) {
  const QString proc = QStringLiteral("AddEditOrder");
  if (!gSys.DB) return orderDbFail(notify, proc, cOrder);
  DataLink& db = *gSys.DB;
  if (!orderCodeUsable(cOrder, proc, notify)) return false;
  const QString table = orderTableOf(cOrder, proc, notify);
  if (table.isEmpty()) return false;
  const bool adding = lngOperType == 2;
  // The partner's row before the bill's lines touch the stock, as every writer takes them.
  if (!HoldCrmPartners({&cOrder}, notify)) return false;
  RecordsetPtr read;
  Recordset* rs = nullptr;
  if (adding) {
    // A code stored by another client meanwhile is refused by the table's unique index when the
    // row is written (the duplicate's message below).
    qint32 newID = 0;
    try {
      newID = mdlIndex::GetNewID(db, table);
    } catch (const VbError& e) {
      return ReportDbFailure(notify, proc, cOrder.Code, e.Description);
    }
    const Stored taken = IsCodeTaken(cOrder.OrderType(), cOrder.Code);
    if (taken == Stored::Failed) return orderDbFail(notify, proc, cOrder);
    if (taken == Stored::Yes)
      return orderFail(notify, proc, cOrder.Code, QStringLiteral("bill code in use"), duplicateMessage(cOrder));
    read = db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=2"));
    rs = read.get();
    if (!rs || !rs->AddNew() || !rs->SetValue(QStringLiteral("ID"), newID)) return orderDbFail(notify, proc, cOrder);
  } else {
    // The row the hold read, held since, is the row as stored: on a server, where a second read
    // would cost a round trip, it is rewritten as read.
    if (heldRow && db.OnServer() && heldRow->MoveFirst()) rs = heldRow;
    if (!rs) {
      // The row of the code, of the bill's kind where the table holds several kinds: the kind
      // is checked on the rows read, so the table's columns need no question of their own.
      read = db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code=") + SqlStr(cOrder.Code));
      rs = read.get();
      if (!rs) return orderDbFail(notify, proc, cOrder);
    }
    const int kindField = rs->FieldIndex(QStringLiteral("OrderType"));
    const int codeField = rs->FieldIndex(QStringLiteral("Code"));
    while (HasRow(rs) && ((kindField >= 0 && vb::Val(rs->Value(kindField)) != cOrder.OrderType()) ||
                          (codeField >= 0 && vb::CStr(rs->Value(codeField)).compare(cOrder.Code, Qt::CaseInsensitive) != 0)))
      rs->MoveNext();
    if (!HasRow(rs))
      return orderFail(notify, proc, cOrder.Code, QStringLiteral("no such bill"),
                       QStringLiteral("单据[%1]不存在，可能已被删除！").arg(cOrder.Code.left(100)));
  }
  if (!cOrder.Serial(false, rs)) {
    rs->CancelUpdate();
    return orderFail(notify, proc, cOrder.Code, cOrder.SerialErrors().join(QLatin1Char(',')),
                     QStringLiteral("单据内容不能保存（字段：%1），请检查输入！").arg(cOrder.SerialErrors().join(QLatin1Char(','))));
  }
  if (!rs->Update()) {
    const QString why = rs->LastError();
    rs->CancelUpdate();
    if (isDuplicateKey(why)) return orderFail(notify, proc, cOrder.Code, why, duplicateMessage(cOrder));
    return ReportDbFailure(notify, proc, cOrder.Code, why);
  }
  cOrder.ID = qint32(vb::Val(rs->Value(QStringLiteral("ID"))));
  if (!UpdateVenderCus(cOrder, notify)) return false;
  orderLog(cOrder, adding ? QStringLiteral("增加操作") : QStringLiteral("修改操作"));
  return true;
}

bool UpdateVenderCus(const clsOrder& cOrder, const OrderNotify& notify) {
  if (cOrder.OrderType() != 31 && cOrder.OrderType() != 36) return true;
  bool isDate = false;
  const QDateTime date = vb::CDate(cOrder.BillDate, &isDate);
  if (!isDate) return true;  // the header save refuses a bill date that is no date
  // The date never moves back: an older bill saved later leaves a later date in place.
  if (!gSys.DB->ExecuteBound(QStringLiteral("Update Pub_Vender Set LastRKDate=? Where Name=? And "
                                            "(LastRKDate Is Null Or LastRKDate<?)"),
                             {date, cOrder.Vender, date}))
    return orderDbFail(notify, QStringLiteral("UpdateVenderCus"), cOrder);
  return true;
}

namespace {

// A partner whose totals follow its bills: the vendor of kinds 31, 33 and 71, the customer of
// kinds 41, 42, 48 and 81. A bill with the partner's code names the partner by it, whatever
// name the bill kept (a partner renamed since keeps his code and his bills); only a bill without
// a code names him by its name.
struct CrmPartner {
  bool vendor = false;
  QString code, name;  // the bill's partner code and name
  QString current;     // the coded partner's name as his row reads now (crmHold)
  const clsOrder* bill = nullptr;  // a bill of the partner, named in failures

  QString table() const { return vendor ? QStringLiteral("Pub_Vender") : QStringLiteral("Pub_Customer"); }
  QString nameColumn() const { return vendor ? QStringLiteral("Vender") : QStringLiteral("Customer"); }
  // Sorts every client's partners alike, so that two operations holding several never wait
  // for each other in a circle.
  QString key() const {
    return (vendor ? QStringLiteral("V") : QStringLiteral("C")) + QChar(31) + code + QChar(31) +
           (code.isEmpty() ? name : QString());
  }
  // The partner's row.
  QString rowWhere() const {
    return code.isEmpty() ? QStringLiteral(" Where (Code Is Null Or Code='') And Name=?") : QStringLiteral(" Where Code=?");
  }
  QVariantList rowKey() const { return {code.isEmpty() ? name : code}; }
  // The partner's bills: by his code, and a bill without a code by his present name; without a
  // code of his own, the bills without a code that carry his name.
  QString billsWhere() const { return mdlPartner::BillsOf(nameColumn(), code, current.isEmpty() ? name : current); }
};

std::optional<CrmPartner> crmPartnerOf(const clsOrder& o) {
  const qint32 k = o.OrderType();
  const bool vendor = k == 31 || k == 33 || k == 71;
  const bool customer = k == 41 || k == 42 || k == 48 || k == 81;
  if (!vendor && !customer) return std::nullopt;
  return CrmPartner{vendor, o.CustomerCode, vendor ? o.Vender : o.Customer, {}, &o};
}

// Holds the partner's row until the transaction ends, so that a second client recomputing the
// same partner waits and then sums this one's bills too (the file's write transaction already
// holds the whole file), and reads the coded partner's present name.
bool crmHold(DataLink& db, CrmPartner& p) {
  const QString lock = db.OnServer() ? QStringLiteral(" For Update") : QString();
  RecordsetPtr rs = db.OpenRsBound(QStringLiteral("Select Name From ") + p.table() + p.rowWhere() + lock, p.rowKey());
  if (!rs) return false;
  if (!p.code.isEmpty() && !rs->Eof()) p.current = vb::CStr(rs->Value(0));
  return true;
}

bool crmRecompute(DataLink& db, const CrmPartner& p) {
  const QString partner = QStringLiteral(" And ") + p.billsWhere();
  // The kinds as one list: the server then finds the partner's bills, coded or by name, through
  // the index of kind and partner code; kinds joined by Or leave it every bill of the kinds to
  // read and compare.
  QString stockWhere = p.vendor ? QStringLiteral("OrderType In (31,33)") : QStringLiteral("OrderType In (41,48,42)");
  QString payWhere = p.vendor ? QStringLiteral("OrderType=71") : QStringLiteral("OrderType=81");
  stockWhere += partner;
  payWhere += partner;
  if (gSys.DBVer > 10) {
    stockWhere += QStringLiteral(" And FlagE>-1 ");
    payWhere += QStringLiteral(" And FlagE>-1 ");
  }
  // The bills' and the payments' sums in one query: one round trip on a server.
  RecordsetPtr sums = db.OpenRs(QStringLiteral("Select (Select Sum(TotalPrice*InOutType) From JXC_IOCK Where ") + stockWhere +
                                QStringLiteral("), (Select Sum(TotalPrice) From JXC_SFB Where ") + payWhere +
                                QStringLiteral(")"));
  if (!sums) return false;
  const double sign = p.vendor ? 1 : -1;
  const double totalJE = sign * (sums->Eof() ? 0.0 : vb::Val(sums->Value(0)));
  const double paid = sums->Eof() ? 0.0 : vb::Val(sums->Value(1));
  // Sums of stored money, kept as money: the open amount is 1.38, not 10 - 8.62's binary drift.
  const double amount = mdlSystem::StoredMoney(totalJE), settled = mdlSystem::StoredMoney(paid);
  return db.ExecuteBound(QStringLiteral("Update ") + p.table() +
                             QStringLiteral(" Set TotalJE=?,TotalYSFMoney=?,TotalWSFMoney=?") + p.rowWhere(),
                         QVariantList{amount, settled, mdlSystem::StoredMoney(amount - settled)} + p.rowKey());
}

}  // namespace

bool UpdateCrmInfoByOrder(const clsOrder& cOrder, const OrderNotify& notify) {
  return UpdateCrmInfoByOrders({&cOrder}, notify);
}

namespace {

// The bills' partners by key: the order every client holds them in.
QMap<QString, CrmPartner> crmPartnersOf(const QList<const clsOrder*>& bills) {
  QMap<QString, CrmPartner> partners;
  for (const clsOrder* bill : bills)
    if (bill)
      if (const std::optional<CrmPartner> p = crmPartnerOf(*bill)) partners.insert(p->key(), *p);
  return partners;
}

}  // namespace

bool HoldCrmPartners(const QList<const clsOrder*>& bills, const OrderNotify& notify) {
  if (!gSys.DB || !gSys.DB->OnServer()) return true;
  for (CrmPartner& p : crmPartnersOf(bills))
    if (!crmHold(*gSys.DB, p)) return orderDbFail(notify, QStringLiteral("HoldCrmPartners"), *p.bill);
  return true;
}

bool UpdateCrmInfoByOrders(const QList<const clsOrder*>& bills, const OrderNotify& notify) {
  QMap<QString, CrmPartner> partners = crmPartnersOf(bills);
  if (partners.isEmpty()) return true;
  const QString proc = QStringLiteral("UpdateCrmInfoByOrder");
  if (!gSys.DB) return orderDbFail(notify, proc, *bills.front());
  DataLink& db = *gSys.DB;
  for (CrmPartner& p : partners)
    if (!crmHold(db, p)) return orderDbFail(notify, proc, *p.bill);
  for (const CrmPartner& p : std::as_const(partners))
    if (!crmRecompute(db, p)) return orderDbFail(notify, proc, *p.bill);
  return true;
}

namespace {

// Runs the statements that delete or void the bill, each checked.
bool orderLinesAndHeader(clsOrder& o, const QString& proc, const OrderNotify& notify, bool voiding, qint32 heldID) {
  if (!gSys.DB) return orderDbFail(notify, proc, o);
  DataLink& db = *gSys.DB;
  const QString table = orderTableOf(o, proc, notify);
  if (table.isEmpty()) return false;
  const qint32 id = heldID > 0 ? heldID : orderRowID(db, table, o);
  if (id < 0) return orderDbFail(notify, proc, o);
  if (id == 0)
    return orderFail(notify, proc, o.Code, QStringLiteral("no such bill"),
                     QStringLiteral("单据[%1]不存在，可能已被删除！").arg(o.Code.left(100)));
  const QString header = voiding ? QStringLiteral("Update %1 Set FlagE=-1 Where ID=?").arg(table)
                                 : QStringLiteral("Delete From %1 Where ID=?").arg(table);
  if (!db.ExecuteBound(header, {id})) return orderDbFail(notify, proc, o);
  // The code names one bill of the header table, so its lines are the line table's rows of
  // that code.
  const QString lines = GetOrderDetailTable(o.OrderType());
  if (!lines.isEmpty()) {
    if (!IsPlainSqlName(lines)) return orderFail(notify, proc, o.Code, lines, QStringLiteral("单据明细表名无效！"));
    const QString sql = voiding ? QStringLiteral("Update %1 Set EditFlag=-1 Where BillCode=?").arg(lines)
                                : QStringLiteral("Delete From %1 Where BillCode=?").arg(lines);
    if (!db.ExecuteBound(sql, {o.Code})) return orderDbFail(notify, proc, o);
  }
  if (!voiding && OwnsCodeRows(o)) {
    // The bill's scanned codes go with it: on the stand-alone file a deleted last bill's number
    // comes again, and the next bill would load them. Another kind's bill of the same number
    // leaves them to the stock bill that owns them.
    if (!db.ExecuteBound(QStringLiteral("Delete From JXC_IOCKCJBAnti Where BillCode=?"), {o.Code}))
      return orderDbFail(notify, proc, o);
  }
  if (!voiding) {
    // Approval opinions are kept for every kind in one table: only this kind's, where the
    // table records the kind.
    bool ok = false;
    const bool byKind = orderTableHasColumn(db, QStringLiteral("JXC_OrderAuth"), QStringLiteral("OrderType"), &ok);
    if (!ok) return orderDbFail(notify, proc, o);
    const bool done = byKind ? db.ExecuteBound(QStringLiteral("Delete From JXC_OrderAuth Where BillCode=? And OrderType=?"),
                                               {o.Code, o.OrderType()})
                             : db.ExecuteBound(QStringLiteral("Delete From JXC_OrderAuth Where BillCode=?"), {o.Code});
    if (!done) return orderDbFail(notify, proc, o);
  }
  o.ID = id;
  return true;
}

}  // namespace

bool DelOrder(clsOrder& cOrder, const OrderNotify& notify, qint32 heldID) {
  if (!orderLinesAndHeader(cOrder, QStringLiteral("DelOrder"), notify, false, heldID)) return false;
  orderLog(cOrder, QStringLiteral("删除操作"));
  return true;
}

bool VoidOrder(clsOrder& cOrder, const OrderNotify& notify, qint32 heldID) {
  if (!orderLinesAndHeader(cOrder, QStringLiteral("VoidOrder"), notify, true, heldID)) return false;
  cOrder.FlagE = -1;
  orderLog(cOrder, QStringLiteral("作废操作"));
  return true;
}

}  // namespace mdlJxc
