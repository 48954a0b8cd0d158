// The bill's totals from its line grid, fee rows from their cells, the discount tools and the
// quantities the code rows give their goods lines.
#include "bills/OrderTotals.h"

#include "bills/IVenueMode.h"
#include "bills/OrderModel.h"
#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "goods/mdlMtl.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridSel.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

#include <QLineEdit>

namespace mdlJxc {

using mdlGridEx::GetGridColSum;

namespace {

const QString kTotalsSource = QStringLiteral("dlgOrder");

// Plain digits: a total too large for 15 digits still reads back as itself, never as the first
// digits of an exponent form.
QString totalsNumText(double v) { return Decimal::PlainText(v); }

ControlItem* totalsField(ControlItems* items, const char* key) {
  return items ? items->GetItem(QString::fromLatin1(key)) : nullptr;
}

void totalsShow(ControlItems* items, const char* key, double v) {
  if (ControlItem* it = totalsField(items, key)) it->SetText(totalsNumText(v));
}

// The lines' quantities at their list prices. A venue bill's list total: its grids have no
// list-amount column, and a line returned or discounted changes what is charged, not what the
// goods list at.
double ListTotalOfLines(FlexGrid* grd) {
  double total = 0;
  if (!grd) return total;
  for (int r = grd->FixedRows(); r < grd->Rows(); ++r) {
    if (grd->IsSubtotal(r)) continue;
    if (const clsMtlPtr line = mdlMtl::MtlOfRowData(grd->RowData(r))) total += line->Amount() * line->OriginPrice();
  }
  return total;
}

}  // namespace

VenueModeMaker& VenueModeFactory() {
  static VenueModeMaker maker;
  return maker;
}

OrderModel::HotelTotalsFn& OrderModel::HotelTotals() {
  static HotelTotalsFn fn;
  return fn;
}

OrderModel::HotelLogFn& OrderModel::HotelLog() {
  static HotelLogFn fn;
  return fn;
}

OrderModel::HotelRowsValueFn& OrderModel::HotelRowsValue() {
  static HotelRowsValueFn fn;
  return fn;
}

void OrderModel::CalcOrderMtlPrice() {
  ErrorTrap(kTotalsSource, QStringLiteral("CalcOrderMtlPrice"), [&] {
    // Without a header panel (a window not laid out yet) the bill still takes the totals of
    // its lines: a save reads them from the record, never from the fields.
    ControlItems* items = view_.CtrlItems();
    if (!mcOrder) return;
    FlexGrid* grd = view_.grdPage();
    // The totals add the line cells as shown: each line's sums were rounded when it was
    // computed, so the bill's figures are the ones the lines store.
    const double p = GetGridColSum(grd, QStringLiteral("SumP"));
    const double listSum = GetGridColSum(grd, QStringLiteral("SumHK"));
    double h = listSum;
    if (h == 0) h = p;
    mcOrder->TotalPrice = p;
    totalsShow(items, "TotalPrice", p);
    if (ControlItem* it = totalsField(items, "TotalSumHK")) {
      if (it->txtBox) it->txtBox->setText(totalsNumText(h));
      else it->SetText(totalsNumText(h));
    }
    mcOrder->TotalSumHK = h;
    // The header price is the total over the quantity the user typed in the header.
    if (ControlItem* it = totalsField(items, "Price")) {
      double a = 0;
      if (ControlItem* amount = totalsField(items, "Amount")) a = TypedNumber(amount->Text());
      it->SetText(totalsNumText(a != 0 ? p / a : p));
    }
    if (mlngOrderType == 47) {
      const double j = GetGridColSum(grd, QStringLiteral("SumJF"));
      mcOrder->TotalJF = j;
      totalsShow(items, "TotalJF", j);
    }
    if (mbHotelMode && mcHotel && HotelTotals()) HotelTotals()(*mcHotel, p, ListTotalOfLines(grd), items);
    mdlGridEx::AddGridTotalRow(grd, view_.grdSum());
  });
  view_.ShowOrderTotals();
}

void OrderModel::CalcOrderFeePrice(const QString& sKey) {
  ErrorTrap(kTotalsSource, QStringLiteral("CalcOrderFeePrice"), [&] {
    ControlItems* items = view_.CtrlItems();
    if (!mcOrder) return;
    const double s = GetGridColSum(view_.grdPage(), QStringLiteral("BCSFMoney"));
    mcOrder->TotalSumHK = s;
    totalsShow(items, "TotalSumHK", s);
    const QString key = sKey.toLower();
    if (key == u"totalprice") {
      if (ControlItem* it = totalsField(items, "TotalPrice")) {
        // The amount payable is typed by the user: an unreadable one changes nothing further.
        bool ok = false;
        const QString t = it->Text();
        const double v = vb::Trim(t).isEmpty() ? 0 : vb::CDbl(t, &ok);
        if (!ok) RaiseError(VbErr::TypeMismatch, QStringLiteral("Type mismatch: ") + t);
        mcOrder->TotalPrice = v;
      }
      totalsShow(items, "YHMoney", mcOrder->YHMoney());
    } else if (key == u"yhmoney") {
      if (ControlItem* it = totalsField(items, "YHMoney")) mcOrder->SetYHMoney(TypedNumber(it->Text()));
      totalsShow(items, "TotalPrice", mcOrder->TotalPrice);
    } else if (key == u"agio") {
      mcOrder->TotalPrice = mcOrder->Agio * mcOrder->TotalSumHK;
      totalsShow(items, "TotalSumHK", mcOrder->TotalSumHK);
      totalsShow(items, "YHMoney", mcOrder->YHMoney());
      totalsShow(items, "TotalPrice", mcOrder->TotalPrice);
    } else {
      mcOrder->TotalPrice = s;
      totalsShow(items, "TotalPrice", mcOrder->TotalPrice);
      totalsShow(items, "TotalSumHK", mcOrder->TotalSumHK);
      if (ControlItem* it = totalsField(items, "YHMoney")) it->SetText(QStringLiteral("0"));
    }
    mcOrder->RealSFMoney = mcOrder->TotalPrice;
    // The field shows the amount the save stores for it: the payable amount at the bill's
    // discount ratio (none when the ratio is 0), in money decimals.
    if (totalsField(items, "RealSFMoney")) {
      const double ratio = mcOrder->Agio == 0 ? 1 : mcOrder->Agio;
      totalsShow(items, "RealSFMoney", mdlSystem::StoredMoney(ratio * mcOrder->TotalPrice));
    }
  });
  view_.ShowOrderTotals();
}

void OrderModel::GetMtlColSum(const QString& sKey) {
  ErrorTrap(kTotalsSource, QStringLiteral("CalcOrderMtlPrice"), [&] {
    ControlItems* items = view_.CtrlItems();
    if (!items) return;
    if (ControlItem* it = items->GetItem(QStringLiteral("Sum") + sKey))
      it->SetText(totalsNumText(GetGridColSum(view_.grdPage(), sKey)));
  });
}

void OrderModel::GetFeeFromGridByRow(FlexGrid* grd, int row, clsFee& fee) {
  ErrorTrap(kTotalsSource, QStringLiteral("GetFeeFromGridByRow"), [&] {
    if (!grd || row < grd->FixedRows() || row >= grd->Rows()) RaiseError(VbErr::SubscriptOutOfRange, QStringLiteral("row"));
    // Column by column, so that a key given twice ends with its later column.
    for (int c = grd->FixedCols(); c < grd->Cols(); ++c) {
      const QString key = grd->ColKey(c);
      const QString t = grd->TextMatrix(row, c);
      if (key == u"BillCode") fee.BillCode = t;
      else if (key == u"RelBillCode") fee.RelBillCode = t;
      else if (key == u"RelBillDate") fee.RelBillDate = t;
      else if (key == u"RelTotalPrice") fee.RelTotalPrice = TypedNumber(t);
      else if (key == u"YSFMoney") fee.YSFMoney = TypedNumber(t);
      else if (key == u"YTMoney") fee.YTMoney = TypedNumber(t);
      else if (key == u"WSFMoney") fee.WSFMoney = TypedNumber(t);
      else if (key == u"BCSFMoney") fee.BCSFMoney = TypedNumber(t);
      else if (key == u"Remark") fee.Remark = t;
      else if (key == u"FeeType") fee.FeeType = t;
      else if (key == u"FeeName") fee.FeeName = t;
    }
  }, QString::number(row));
}

void OrderModel::UpdateMtlAgio(clsMtl& cMtl, double dAgio, const QString& strAgioList) {
  // Entries are "group:ratio;". A group counts only where its name is a whole entry name
  // (at the start or after a ";"), so that 烟 never takes 香烟's ratio, and only with a ratio
  // that is closed by ";" and reads as a number: anything else keeps dAgio rather than a
  // ratio of 0, which would make the line free.
  const QString& group = cMtl.GroupName;
  double ratio = dAgio;
  if (!group.isEmpty()) {
    const QString needle = group + u':';
    for (int at = strAgioList.indexOf(needle); at >= 0; at = strAgioList.indexOf(needle, at + 1)) {
      if (at > 0 && strAgioList[at - 1] != u';' && !strAgioList[at - 1].isSpace()) continue;
      const int from = at + needle.size();
      const int end = strAgioList.indexOf(u';', from);
      if (end < 0) break;
      bool ok = false;
      const double v = vb::Trim(strAgioList.mid(from, end - from)).toDouble(&ok);
      if (ok) ratio = v;
      break;
    }
  }
  cMtl.SetAgio(ratio);
}

void OrderModel::ProcBacthEdit(const QString& sField) {
  FlexGrid* grd = view_.grdPage();
  if (!grd || grd->SelectedRows() == 0) {
    if (notify_) notify_(QStringLiteral("请选择要打折的数据行！"));
    return;
  }
  if (sField != u"Agio") return;
  ErrorTrap(kTotalsSource, QStringLiteral("ProcBacthEdit"), [&] {
    const QString answer = InputBox(QStringLiteral("请输入打折比例！"), QStringLiteral("打折比例"), QStringLiteral("1"));
    bool ok = false;
    const double ratio = vb::Trim(answer).isEmpty() ? 0 : vb::CDbl(answer, &ok);
    if (!ok) RaiseError(VbErr::TypeMismatch, QStringLiteral("Type mismatch: ") + answer);
    if (ratio == 0) return;
    for (int i = 0; i < grd->SelectedRows(); ++i) {
      const int row = grd->SelectedRow(i);
      const clsMtlPtr line = mdlMtl::MtlOfRowData(grd->RowData(row));
      if (!line) continue;
      line->SetAgio(ratio);
      mdlMtl::UpdateMtlToGrid(grd, line, row, true);
      // The discounted lines are an edit the close and the move to another bill ask about.
      mbChanged = true;
    }
    CalcOrderMtlPrice();
  });
}

void OrderModel::UpdateMtlAmountByDetail(const QString& sCode) {
  FlexGrid* det = view_.grdDetail();
  FlexGrid* grd = view_.grdPage();
  if (!det || !grd) return;
  double q = 0;
  const int dc = det->ColIndex(QStringLiteral("CLCode"));
  const int da = det->ColIndex(QStringLiteral("Amount"));
  if (dc >= 0 && da >= 0)
    for (int r = det->FixedRows(); r < det->Rows(); ++r)
      if (det->TextMatrix(r, dc) == sCode) q += TypedNumber(det->TextMatrix(r, da));
  const int gc = grd->ColIndex(QStringLiteral("CLCode"));
  if (gc < 0) return;
  for (int r = grd->FixedRows(); r < grd->Rows(); ++r) {
    if (grd->TextMatrix(r, gc) != sCode) continue;
    if (const clsMtlPtr line = mdlMtl::MtlOfRowData(grd->RowData(r))) {
      line->SetAmount(q);
      mdlMtl::UpdateMtlToGrid(grd, line, r, true);
    }
    return;
  }
}

}  // namespace mdlJxc
