// Fee lines, voucher lines and advance bills.
#include "bills/mdlJxcFee.h"

#include <QSet>

#include "bills/clsFee.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcRel.h"
#include "bills/mdlJxcTables.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/clsMtl.h"
#include "lists/mdlCode.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"
#include "system/mdlNewID.h"

namespace mdlJxc {

namespace {

// Lets a failed step report and leave in one statement: the callers return its result directly as
// their own false.
bool feeDbFail(const OrderNotify& notify, const QString& proc, const QString& context, const QString& why) {
  return ReportDbFailure(notify, proc, context, why);
}

// Deletes the bill's lines and opens an empty recordset of the table to append to.
RecordsetPtr feeRewriteStart(DataLink& db, const QString& billCode, const QString& table, const QString& proc,
                             const OrderNotify& notify) {
  // The table name is joined into the SQL text, since a name cannot be bound as a parameter, so
  // only a plain name may go further. Later uses of the table in the rewrite rely on this check.
  if (!IsPlainSqlName(table)) {
    ReportRuleFailure(notify, proc, billCode, QStringLiteral("table name ") + table, QStringLiteral("单据明细表名无效！"));
    return {};
  }
  // From here the stored lines are gone within the caller's transaction. Every later refusal
  // therefore needs the caller's rollback to bring them back.
  if (!db.ExecuteBound(QStringLiteral("Delete From ") + table + QStringLiteral(" Where BillCode=?"), {billCode})) {
    feeDbFail(notify, proc, billCode, db.LastError());
    return {};
  }
  // The condition matches no row: the recordset brings only the columns, and its rows come from
  // AddNew.
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=2"));
  if (!rs) feeDbFail(notify, proc, billCode, db.LastError());
  return rs;
}

// Turns the VbError of the numbering into false and a reason, so that the callers handle it like
// their other failures. Exceptions of other types pass through.
bool feeNewID(DataLink& db, const QString& table, qint32* id, QString* why) {
  try {
    *id = mdlIndex::GetNewID(db, table);
    return true;
  } catch (const VbError& e) {
    *why = e.Description;
    return false;
  }
}

// The cell of row r, column c into its field: numbers as the grid reads a typed number
// (thousands separators left out), dates only when the text is one (empty: no date), other
// columns the text. An empty text is the refusal's reason otherwise.
QString feeCellInto(const FlexGrid& grid, int r, int c, Field* f) {
  const int type = f->Type();
  const QString text = grid.TextMatrix(r, c);
  QVariant v;
  // The field's type decides, not the cell's look: a number column takes the grid's parsed value,
  // so "1,234.50" is stored as 1234.5.
  if (adotypes::IsNumFieldType(type)) {
    v = grid.ValueMatrix(r, c);
  } else if (adotypes::IsDateFieldType(type)) {
    // An empty date cell leaves v invalid, which is what the field then gets in place of a date.
    if (!vb::Trim(text).isEmpty()) {
      bool ok = false;
      const QDateTime d = vb::CDate(text, &ok);
      // Row numbers in messages count data rows from 1: with two fixed rows, grid row 3 is
      // reported as 3 - 2 + 1 = 2. The key and the text go into one arg call, so a "%1" typed in
      // the cell is not taken for a placeholder.
      if (!ok) return QStringLiteral("第%1行的[%2]不是日期：%3").arg(r - grid.FixedRows() + 1).arg(grid.ColKey(c), text.left(50));
      v = d;
    }
  } else {
    v = text;
    // Asked before the field is set, because a refused SetValue below gives no reason to show.
    const QString refusal = mdlMtl::ColumnRefusal(f, v);
    if (!refusal.isEmpty())
      return QStringLiteral("第%1行的[%2]不能保存：%3").arg(r - grid.FixedRows() + 1).arg(grid.ColKey(c), refusal);
  }
  if (!f->SetValue(v)) return QStringLiteral("第%1行的[%2]不能保存").arg(r - grid.FixedRows() + 1).arg(grid.ColKey(c));
  return {};
}

// A column the table lacks counts as success, so one rewrite serves line tables with different
// columns. False means that an existing column refused the value.
bool feeSetIf(Recordset& rs, const char* column, const QVariant& v) {
  Field* f = rs.Fields(QString::fromLatin1(column));
  return !f || f->SetValue(v);
}

// The rewrite shared by fee and voucher lines; fee lines take their object's data as well.
bool feeRewriteGrid(const QString& billCode, const FlexGrid& grid, qint32 orderType, const QString& table,
                    const OrderNotify& notify, bool fees) {
  const QString proc = fees ? QStringLiteral("SaveFee") : QStringLiteral("SaveCWDetail");
  if (!gSys.DB) return feeDbFail(notify, proc, billCode, QStringLiteral("no data file"));
  DataLink& db = *gSys.DB;
  // The bills the old rows settled: a row removed or pointed elsewhere no longer pays them.
  QList<RelSource> settled;
  // Must run before feeRewriteStart: its delete removes the rows that name these bills. Voucher
  // lines skip it, and settled stays empty for them.
  if (fees && !FeeSettledBills(db, billCode, table, &settled)) return feeDbFail(notify, proc, billCode, db.LastError());
  RecordsetPtr rs = feeRewriteStart(db, billCode, table, proc, notify);
  if (!rs) return false;
  QSet<QString> named;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
    clsFeePtr fee;
    if (fees) {
      // The row data must hold a clsFeePtr that is not null. One row without it refuses the whole
      // save, not just that row.
      const QVariant data = grid.RowData(r);
      if (data.canConvert<clsFeePtr>()) fee = data.value<clsFeePtr>();
      if (!fee)
        return ReportRuleFailure(notify, proc, billCode, QStringLiteral("row %1 holds no fee line").arg(r),
                       QStringLiteral("第%1行没有费用数据，不能保存！").arg(r - grid.FixedRows() + 1));
    }
    if (!rs->AddNew()) return feeDbFail(notify, proc, billCode, rs->LastError());
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
      const QString key = grid.ColKey(c);
      // Columns are matched by key, not position, so the user's column order does not matter; a
      // column without a key is display only.
      Field* f = key.isEmpty() ? nullptr : rs->Fields(key);
      if (!f) continue;  // a column the table does not have
      const QString refusal = feeCellInto(grid, r, c, f);
      if (!refusal.isEmpty()) {
        rs->CancelUpdate();
        return ReportRuleFailure(notify, proc, billCode, refusal, refusal);
      }
    }
    qint32 id = 0;
    QString why;
    if (!feeNewID(db, table, &id, &why)) return feeDbFail(notify, proc, billCode, why);
    // Written after the cells, so a grid column keyed "BillCode" or "ID" cannot override the
    // bill's code or the new number.
    bool ok = feeSetIf(*rs, "BillCode", billCode) && feeSetIf(*rs, "ID", id);
    // These come from the line object and likewise replace what a cell of the same key put there.
    if (fee)
      ok = ok && feeSetIf(*rs, "FeeType", fee->FeeType) && feeSetIf(*rs, "FeeName", fee->FeeName) &&
           feeSetIf(*rs, "RelOrderType", fee->RelOrderType);
    if (!ok || !rs->Update()) {
      // The reason is read before the pending row is cancelled, so that the cancel cannot replace
      // it.
      const QString e = rs->LastError();
      rs->CancelUpdate();
      return feeDbFail(notify, proc, billCode, e);
    }
    // Comes after Update, so the new line is already in the table when the bill it settles is
    // brought up to date.
    if (fee && !fee->RelBillCode.isEmpty()) {
      named.insert(fee->RelBillCode);
      if (!UpdateRelOrderByFee(fee->RelBillCode, orderType, fee->RelOrderType, fee->Remark, notify)) return false;
    }
  }
  // Old lines settling A and B, replaced by lines settling B and C, leave only A here: B and C
  // were updated in the loop. The new lines are in place by now, so A is updated without its
  // former payment.
  QList<RelSource> dropped;
  for (const RelSource& s : std::as_const(settled))
    if (!named.contains(s.Code)) dropped << s;
  // A bare header, kind and code only, that tells UpdateRelSources which bill the change belongs
  // to.
  clsOrder self;
  self.SetOrderType(orderType);
  self.Code = billCode;
  return UpdateRelSources(&db, self, dropped, notify);
}

}  // namespace

bool FeeSettledBills(DataLink& db, const QString& billCode, const QString& table, QList<RelSource>* settled) {
  if (!IsPlainSqlName(table)) return true;  // refused with its message by the rewrite
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select RelBillCode, RelOrderType From ") + table +
                              QStringLiteral(" Where BillCode = ") + SqlStr(billCode));
  if (!rs) return false;
  // One entry per stored row, without merging: two lines settling the same bill give two entries.
  for (; !rs->Eof(); rs->MoveNext()) settled->append({vb::CStr(rs->Value(0)), qint32(vb::Val(rs->Value(1)))});
  return true;
}

bool SaveFee(const QString& billCode, const FlexGrid& grid, qint32 orderType, const QString& table,
             const OrderNotify& notify) {
  return feeRewriteGrid(billCode, grid, orderType, table, notify, true);
}

bool SaveCWDetail(const QString& billCode, const FlexGrid& grid, qint32 orderType, const QString& table,
                  const OrderNotify& notify) {
  // Without the fee flag no row needs a clsFee, and no earlier bill is updated: the cells alone
  // make the line.
  return feeRewriteGrid(billCode, grid, orderType, table, notify, false);
}

// Whatever lines the bill had are replaced by this one. Unlike SaveFee, it does not update the
// bill that fee.RelBillCode names.
bool AddFee(const QString& billCode, clsFee& fee, qint32 /*orderType*/, const QString& table,
            const OrderNotify& notify) {
  const QString proc = QStringLiteral("AddFee");
  if (!gSys.DB) return feeDbFail(notify, proc, billCode, QStringLiteral("no data file"));
  DataLink& db = *gSys.DB;
  RecordsetPtr rs = feeRewriteStart(db, billCode, table, proc, notify);
  if (!rs) return false;
  QString why;
  qint32 id = 0;
  if (!feeNewID(db, table, &id, &why)) return feeDbFail(notify, proc, billCode, why);
  // The caller's object is changed here, and keeps the new code and ID even when a later step
  // fails.
  fee.BillCode = billCode;
  fee.ID = id;
  if (!rs->AddNew()) return feeDbFail(notify, proc, billCode, rs->LastError());
  // With false, Serial writes the object into the row; true would read it from there.
  if (!fee.Serial(false, rs.get())) {
    rs->CancelUpdate();
    return ReportRuleFailure(notify, proc, billCode, fee.Error(), QStringLiteral("费用明细不能保存：") + fee.Error());
  }
  if (!rs->Update()) {
    const QString e = rs->LastError();
    rs->CancelUpdate();
    return feeDbFail(notify, proc, billCode, e);
  }
  return true;
}

bool BuildAdvanceOrder(const clsOrder& order, const QString& dateText, const OrderNotify& notify) {
  const QString proc = QStringLiteral("BuildAdvanceOrder");
  const qint32 kind = order.OrderType();
  if (kind != 1 && kind != 2)
    return ReportRuleFailure(notify, proc, order.Code, QStringLiteral("kind %1 has no advance bill").arg(kind),
                   QStringLiteral("只有采购订单和销售订单能产生预收付款单！"));
  if (!gSys.DB) return feeDbFail(notify, proc, order.Code, QStringLiteral("no data file"));
  DataLink& db = *gSys.DB;
  const bool purchase = kind == 1;
  const qint32 advKind = purchase ? 71 : 81;

  // The order's earlier advance bill: the payment or receipt of the advance type made from
  // it. Other bills that name the order (fee lines settling it) stay.
  RecordsetPtr old = db.OpenRs(QStringLiteral("Select ID, Code, Vender, Customer, CustomerCode From JXC_SFB Where OrderType=%1 And %2=1 And RelBillCode=")
                                   .arg(advKind)
                                   .arg(purchase ? QStringLiteral("FKType") : QStringLiteral("SKType")) +
                               SqlStr(order.Code));
  if (!old) return feeDbFail(notify, proc, order.Code, db.LastError());
  // The partners of the bills removed, whose totals follow with the new bill's.
  QList<clsOrder> removed;
  // Each removed bill is remembered as a small header before its rows go, since its partner can no
  // longer be read afterwards. The order's partner may have changed since that bill was made.
  for (; HasRow(old.get()); old->MoveNext()) {
    const QString oldCode = vb::CStr(old->Value(1));
    clsOrder& gone = removed.emplace_back();
    gone.SetOrderType(advKind);
    gone.Code = oldCode;
    gone.Vender = vb::CStr(old->Value(2));
    gone.Customer = vb::CStr(old->Value(3));
    gone.CustomerCode = vb::CStr(old->Value(4));
    if (!db.ExecuteBound(QStringLiteral("Delete From JXC_SFDetail Where BillCode=?"), {oldCode}) ||
        !db.ExecuteBound(QStringLiteral("Delete From JXC_SFB Where ID=?"), {old->Value(0)}))
      return feeDbFail(notify, proc, order.Code, db.LastError());
  }

  // The clone brings the partner and the other header data of the order; what must differ in a
  // payment or receipt is set below.
  clsOrderPtr adv = order.Clone();
  // A new bill: nobody has audited or referenced it yet.
  adv->AuthMan.clear();
  adv->AuthDate.clear();
  adv->FlagF = 0;
  // The bill is for the advance, not the order's value: an order of 10000 with YUSFK 3000 gives a
  // bill with a total of 3000, and its one line below carries the same 3000.
  adv->TotalPrice = order.YUSFK;
  adv->RealSFMoney = order.RealSFMoney;
  adv->SetOrderType(advKind);
  // Together with FKType or SKType 1 below, this is what the search above finds when the order's
  // advance bill is built again. Without either, the earlier bill would stay beside the new one.
  adv->RelBillCode = order.Code;
  qint32 childGridType = 0, softID = 0, inOutType = 0, relGridType = 0;
  QString caption, preCode, format, parentPath, rptFileName;
  InitOrderInfo(advKind, childGridType, caption, softID, inOutType, preCode, format, relGridType, parentPath,
                rptFileName);
  if (purchase) {
    adv->OrderCaption = caption;
    adv->FKType = 1;
    adv->Remark = QStringLiteral("采购订单[") + order.BillDate + QStringLiteral("]转预付款");
  } else {
    adv->OrderCaption = QStringLiteral("销售收款单");
    adv->SKType = 1;
    adv->Remark = QStringLiteral("销售订单[") + order.Code + QStringLiteral("]转预收款");
  }
  QString date = dateText;
  adv->Code = mdlSystem::GetOrderCodeWithDept(advKind, preCode, QString(), date);
  if (!AddOrder(*adv, notify)) return false;
  clsFee fee;
  fee.BCSFMoney = order.YUSFK;
  fee.RelBillCode = order.Code;
  if (!purchase) fee.RelBillDate = order.BillDate;
  fee.Remark = adv->Remark;
  // Needs adv->Code, which ties the line to the header just added.
  if (!AddFee(adv->Code, fee, advKind, QStringLiteral("JXC_SFDetail"), notify)) return false;
  // Runs last, with the old bills gone and the new one stored. The list holds pointers into adv
  // and removed, so removed must not grow or go away before the call returns.
  QList<const clsOrder*> partners = {adv.get()};
  for (const clsOrder& gone : std::as_const(removed)) partners << &gone;
  return UpdateCrmInfoByOrders(partners, notify);
}

}  // namespace mdlJxc
