// Showing a bill in the model's view: the fixed boxes, the state labels, the locks, the header
// panel and the lines by the kind's page type.
#include <QDateTime>
#include <cmath>

#include "bills/OrderModel.h"
#include "bills/mdlJxcAuth.h"
#include "bills/mdlJxcCodes.h"
#include "bills/mdlJxcPanel.h"
#include "bills/mdlJxcTables.h"
#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "fields/ControlItems.h"
#include "goods/mdlMtl.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"

namespace mdlJxc {

namespace {

// What a stored line taken from an order may still carry: the source's open quantity with the
// line's own stored quantity added back, since the source counts it as executed already.
double showOpenOfSource(const clsMtl& line) {
  const QString src = GetOrderDetailTable(line.RelOrderType);
  // The table name is put into the statement as text and cannot be quoted like a value, so
  // anything but a plain name is turned away with 0.
  if (src.isEmpty() || !IsPlainSqlName(src)) return 0;
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select Sum(Amount-AmountExec) From ") + src +
                                    QStringLiteral(" Where BillCode = ") + SqlStr(line.RelBillCode) +
                                    QStringLiteral(" And CLCode = ") + SqlStr(line.Code));
  if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
  const double open = rs->Eof() ? 0 : vb::Val(rs->Value(0));
  // With 100 ordered and 40 executed, 10 of them by this line, the source has 60 open and the line
  // may carry 70. The absolute value makes a line stored with a negative quantity add back as
  // well.
  return open + std::fabs(line.Amount());
}

// The label's state is read, changed and put back, so the parts not named here keep their values.
// The two helpers below work the same way.
void setLabel(IOrderView& view, OrderLabel label, const QString& caption, int color, bool visible) {
  OrderLabelState s = view.Label(label);
  s.caption = caption;
  s.color = color;
  s.visible = visible;
  view.SetLabel(label, s);
}

void setCaption(IOrderView& view, OrderLabel label, const QString& caption) {
  OrderLabelState s = view.Label(label);
  s.caption = caption;
  view.SetLabel(label, s);
}

void setVisible(IOrderView& view, OrderLabel label, bool visible) {
  OrderLabelState s = view.Label(label);
  s.visible = visible;
  view.SetLabel(label, s);
}

}  // namespace

// The order of steps matters: label and lock are first reset from the bill shown before, then the
// states of this bill are applied, and the header panel and the lines come last.
bool OrderModel::LoadUIFromOrder(clsOrderPtr cOrder) {
  if (!cOrder) return false;
  clsOrder& o = *cOrder;
  mbAutoPiHao = false;  // the batch numbers shown belonged to the lines of the bill shown before
  // The current time is written into the bill itself, not just into the box, so the bill carries
  // it from here on.
  if (!vb::IsDate(o.BillDate))
    o.BillDate = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  OrderButtonState del = view_.Button(OrderToolbar::Top, QStringLiteral("Delete"));
  del.enabled = true;
  view_.SetButton(OrderToolbar::Top, QStringLiteral("Delete"), del);

  view_.SetText(OrderText::Code, o.Code);
  view_.SetText(OrderText::BillMan, o.BillMan);
  view_.SetText(OrderText::BillDate, o.BillDate);
  view_.SetText(OrderText::AuthMan, o.AuthMan);
  view_.SetText(OrderText::AuthDate, o.AuthDate);
  view_.SetDateValue(o.BillDate);

  // A voided bill shown before may have left this label red.
  OrderLabelState flag = view_.Label(OrderLabel::Flag);
  flag.color = kOrderButtonTextColor;
  view_.SetLabel(OrderLabel::Flag, flag);
  // The steps below only ever lock. Without this unlock a bill opened after an audited one would
  // stay locked.
  SetOrderLock(false);
  mlngOrderID = mcOrder ? mcOrder->ID : 0;

  if (o.CheckFlag == 1) {
    setCaption(view_, OrderLabel::Flag, QStringLiteral("已审核"));
    SetOrderLock(true);
  } else {
    if (mlngOrderType == 46)
      setVisible(view_, OrderLabel::Flag, false);
    else
      setCaption(view_, OrderLabel::Flag, QStringLiteral("未审核"));
    // The date was put into the box above; a bill that is not audited shows none, even if it still
    // carries one.
    view_.SetText(OrderText::AuthDate, QString());
  }
  OrderButtonState audit = view_.Button(OrderToolbar::Top, QStringLiteral("Audit"));
  // The button names the action it offers, so a bill whose CheckFlag is set gets the word for
  // taking the audit back.
  audit.caption = o.CheckFlag != 0 ? gAuditWord.UnAudit : gAuditWord.Audit;
  view_.SetButton(OrderToolbar::Top, QStringLiteral("Audit"), audit);

  // The void state overrides the audit state: its caption replaces the one set above, and the bill
  // is locked whether it was audited or not.
  if (o.FlagE == -1) {
    OrderLabelState s = view_.Label(OrderLabel::Flag);
    s.caption = QStringLiteral("作废");
    s.color = kOrderRed;
    view_.SetLabel(OrderLabel::Flag, s);
    setVisible(view_, OrderLabel::SFK, false);
    SetOrderLock(true);
  } else {
    // The suffix is added to the caption set by the audit step, giving for example "已审核[已执行]", so
    // it has to come after that step.
    if (o.FlagE > 0) setCaption(view_, OrderLabel::Flag, view_.Label(OrderLabel::Flag).caption + QStringLiteral("[已执行]"));
    const qint32 kind = o.OrderType();
    if (kind == 9) {
      if (o.AuthStatus == QStringLiteral("办理审结")) SetOrderLock(true);
    } else {
      ShowOpenAmount(o);
    }
  }
  setCaption(view_, OrderLabel::FlagF, o.FlagF == 1 ? QStringLiteral("已被引用") : QStringLiteral("未引用"));
  // A separate copy of the bill as loaded, taken after a missing date was filled in, so that this
  // date does not differ between the two.
  if (mcOrder) mcOrderOld = mcOrder->Clone();
  // An error while filling the panel is passed over, so the lines are still loaded.
  ResumeNext([&] { LoadOrderToControls(view_.CtrlItems(), cOrder.get()); });
  // Runs after the panel was filled, so that the filling cannot replace the default warehouse of a
  // new bill.
  if (o.OperType == 2) ResumeNext([&] { ShowDefaultWarehouse(); });
  LoadProp(o, view_.grdPage());
  return false;
}

void OrderModel::ShowOpenAmount(const clsOrder& o) {
  const qint32 kind = o.OrderType();
  if (kind != 31 && kind != 41) {
    setVisible(view_, OrderLabel::SFK, false);
    return;
  }
  const double open = o.WSFMoney();
  // An amount of either sign counts as open; only exactly 0 shows the settled caption.
  if (open != 0)
    setLabel(view_, OrderLabel::SFK, QStringLiteral("未收付款：") + Decimal::RoundedText(open, 2), kOrderRed, true);
  else
    setLabel(view_, OrderLabel::SFK, QStringLiteral("无欠款"), kOrderButtonTextColor, true);
}

void OrderModel::SetOrderLock(bool bLock) {
  // In this mode an unlock request turns into a lock, so the unlock in LoadUIFromOrder leaves the
  // bill read-only.
  if (mlngSeeMode == 1) bLock = true;
  ControlItems* items = view_.CtrlItems();
  if (bLock) {
    if (items) items->LockAll(true);
    view_.grdPage()->SetEditable(flexEDNone);
  } else {
    if (items) {
      items->EnalbleAll(true);
      items->LockAll(false);
    }
    view_.grdPage()->SetEditable(flexEDKbdMouse);
  }
}

void OrderModel::ClearShownBill() {
  if (ControlItems* items = view_.CtrlItems()) items->ClearText();
  for (OrderText box : {OrderText::Code, OrderText::BillMan, OrderText::AuthMan, OrderText::AuthDate,
                        OrderText::Remark0, OrderText::Remark1, OrderText::Remark2})
    view_.SetText(box, QString());
  if (FlexGrid* grid = view_.grdPage()) {
    // Cutting the grid back to its fixed rows drops the lines and keeps the headings.
    grid->SetRows(grid->FixedRows());
    // The totals row is built again for the empty grid, or it would go on showing the sums of the
    // bill that was cleared.
    ResumeNext([&] { mdlGridEx::AddGridTotalRow(grid, view_.grdSum()); });
  }
}

// Changes the caption and nothing else: colour, visibility and lock stay as they are.
void OrderModel::ShowAuditState() {
  if (!mcOrder) return;
  QString caption = mcOrder->CheckFlag == 1 ? QStringLiteral("已审核") : QStringLiteral("未审核");
  if (mcOrder->FlagE > 0) caption += QStringLiteral("[已执行]");
  setCaption(view_, OrderLabel::Flag, caption);
}

void OrderModel::LoadProp(clsOrder& cOrder, FlexGrid* grd) {
  if (!grd) return;
  view_.ProgressStart(QStringLiteral("开始加载商品资料"));
  ErrorTrap(
      QStringLiteral("dlgOrder"), QStringLiteral("LoadProp"),
      [&] {
        // This leaves the lambda only, so the progress display is still ended below.
        if (mstrTableProp.isEmpty()) return;
        // The name goes into the SQL text as it stands, so it is checked before a statement is
        // built from it.
        if (!IsPlainSqlName(mstrTableProp)) RaiseError(3709, QStringLiteral("Not a table name: ") + mstrTableProp);
        grd->SetRows(grd->FixedRows());
        const qint32 kind = mlngOrderType;
        // Kinds above 5100 are vouchers. The kinds 4700 and 5100 themselves read no lines and go
        // straight to the totals row.
        if (kind > 5100) {
          // Voucher lines are read as the save writes them, so a re-saved voucher keeps them.
          mlngPropType = kPropVoucher;
          if (cOrder.OperType != 2) LoadVoucherLines(cOrder, grd);  // a new bill starts without lines, as below
        } else if (kind != 4700 && kind != 5100) {
          loadLines(cOrder, grd);
        }
        mdlGridEx::AddGridTotalRow(grd, view_.grdSum());
        // Has to follow the loading of the lines, which sets mlngPropType.
        if (mlngBarCodeMode == 1 && mlngPropType == kPropGoods && mcOrder) LoadDetail(view_.grdDetail(), *mcOrder);
        if (mlDetailGridType == 92 && mcOrder) LoadOrderAuth(view_.grdDetail(), mlGridType, *mcOrder);
      },
      QStringLiteral("cOrder"));
  view_.ProgressEnd();
}

void OrderModel::loadLines(clsOrder& cOrder, FlexGrid* grd) {
        const qint32 kind = mlngOrderType;
        // Not each line table has all the columns asked for below. This error alone is passed over
        // and the field keeps its value; another error still ends the loading.
        const SkipErrors missingColumn{3265};
        // The code is bound as a literal: bill numbers are typed by users.
        QString sql = QStringLiteral("Select * From ") + mstrTableProp + QStringLiteral("  Where BillCode = ") +
                      SqlStr(cOrder.Code);
        // A new bill starts without lines. Its number is only the next free one: on a data file
        // another copy may store a bill under it between the numbering and this read, and that
        // bill's lines, shown here, would be saved again as this bill's under their stored IDs.
        // The rest runs as for a stored bill without lines (it sets the kind of the grid's lines).
        if (cOrder.OperType == 2) sql += QStringLiteral(" And 1=2");
        // Kind 57 shows only the rows with a negative IOType. Sorting by OrderNo fixes the order
        // of the rows on the grid.
        sql += kind == 57 ? QStringLiteral(" And IOType<0 Order By OrderNo") : QStringLiteral(" Order By OrderNo ");
        RecordsetPtr rs = gSys.DB->OpenRs(sql);
        if (!rs) RaiseError(3709, gSys.DB->LastError());
        // At least 1, because the progress below divides by it and the record count can be 0 or
        // less.
        const long count = rs->RecordCount() > 0 ? rs->RecordCount() : 1;
        int i = grd->FixedRows() - 1;
        long n = 0;
        // The kind decides what object stands behind a row: a clsMtl below 20, from 21 to 59 and
        // from 4701 to 5099, a clsFee from 61 to 4699.
        if (kind < 20) {
          for (; !rs->Eof(); rs->MoveNext()) {
            i = grd->Rows();
            grd->SetRows(i + 1);
            grd->SetTextMatrix(i, 0, QString::number(i));
            auto line = std::make_shared<clsMtl>();
            line->BillCode = cOrder.Code;
            line->Serial(true, rs.get());
            mdlMtl::UpdateMtlToGrid(grd, line, i, true);
            grd->SetRowData(i, QVariant::fromValue(line));
          }
          // Set after the loop and not in it, so a bill without lines gets its line type too.
          mlngPropType = kPropGoods;
        } else if ((kind > 20 && kind < 60) || (kind > 4700 && kind < 5100)) {
          for (; !rs->Eof(); rs->MoveNext()) {
            ++n;
            bool product = false;
            ResumeNext(missingColumn, [&] {
              product = vb::Val(Column(*rs, QStringLiteral("IsZZCX"))) == 1;
            });
            // A row marked as a product gets no grid row here; SerailMtl is called with the bill,
            // not with the record. Where the table lacks the column, product stays false.
            if (product) {
              SerailMtl(cOrder, true);
              continue;
            }
            // The index comes from the grid and not from n: n counts records, and the two part as
            // soon as a product row was met.
            i = grd->Rows();
            grd->SetRows(i + 1);
            grd->SetTextMatrix(i, 0, QString::number(i));
            auto line = std::make_shared<clsMtl>();
            line->Serial(true, rs.get());
            line->BillCode = cOrder.Code;
            ResumeNext(missingColumn, [&] { line->RelBillDate = vb::CStr(Column(*rs, QStringLiteral("RelBillDate"))); });
            ResumeNext(missingColumn, [&] {
              line->RelOrderType = vb::CLng(vb::Val(Column(*rs, QStringLiteral("RelOrderType"))));
            });
            // Only lines taken from another bill have a source to ask. If the query fails, the
            // line is still shown with the open quantity it had.
            if ((kind == 41 || kind == 48) && !line->RelBillCode.isEmpty())
              ResumeNext([&] { line->UnAmountExec = showOpenOfSource(*line); });
            mdlMtl::UpdateMtlToGrid(grd, line, i, true);
            // The row keeps the shared line object itself. FindLineRow recognises a goods line by
            // exactly this stored type, so another pointer type here would make it fall back to
            // the cells.
            grd->SetRowData(i, QVariant::fromValue(line));
            // The third of 12 records gives 25.
            view_.ProgressValue(int(n * 100 / count));
          }
          mlngPropType = kPropGoods;
        } else if (kind > 60 && kind < 4700) {
          for (; !rs->Eof(); rs->MoveNext()) {
            i = grd->Rows();
            grd->SetRows(i + 1);
            grd->SetTextMatrix(i, 0, QString::number(i));
            // Cells are filled by column key, and a column the table does not have is emptied.
            // Starting after the fixed columns protects the row number written above.
            for (int c = grd->FixedCols(); c < grd->Cols(); ++c) {
              const QString key = grd->ColKey(c);
              grd->SetTextMatrix(i, c, rs->HasField(key) ? vb::CStr(rs->Value(key)) : QString());
            }
            auto fee = std::make_shared<clsFee>();
            fee->BillCode = cOrder.Code;
            ResumeNext(missingColumn, [&] {
              fee->RelOrderType = vb::CLng(vb::Val(Column(*rs, QStringLiteral("RelOrderType"))));
            });
            // The stored row's ID: the cells never give it.
            ResumeNext(missingColumn, [&] { fee->ID = vb::CLng(vb::Val(Column(*rs, QStringLiteral("ID")))); });
            // Reads the fee back from the cells, so the loop over the columns must have filled
            // them first.
            GetFeeFromGridByRow(grd, i, *fee);
            grd->SetRowData(i, QVariant::fromValue(fee));
          }
          mlngPropType = kPropFee;
        }
}

}  // namespace mdlJxc
