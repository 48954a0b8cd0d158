// The bill model's set-up: the kind and its tables, the page type, the header field panel, the
// copy between a panel and a row, keyboard focus, the load step and the header totals.
#include "bills/OrderModel.h"

#include <QTextEdit>

#include "bills/mdlJxcTables.h"
#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/ControlTypes.h"
#include "fields/mdlFieldLayout.h"
#include "grid/MtlNotifier.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ControlTag.h"
#include "platform/ui/FlexGrid.h"
#include "rights/mdlGroupFilter.h"
#include "system/SysGlobals.h"

namespace mdlJxc {

namespace {

const QString kSource = QStringLiteral("dlgOrder");

// A whole-number column read strictly: an empty or non-numeric value raises 13.
qint32 wholeColumn(Recordset& rs, const QString& name) {
  // CLng's own verdict and the blank test both have to pass, so an empty OrderType or GridType
  // raises 13 and cannot slip through as 0.
  const QString t = vb::CStr(OrderModel::Column(rs, name));
  bool ok = false;
  const qint32 v = vb::CLng(t, &ok);
  if (!ok || vb::Trim(t).isEmpty()) RaiseError(13, QStringLiteral("Type mismatch: ") + name);
  return v;
}

// The leading number of a column, rounded to a whole number (empty: 0).
qint32 leadingWholeColumn(Recordset& rs, const QString& name) {
  bool ok = false;
  // Val stops at the first character that is not part of a number, so "12abc" gives 12 and text
  // without a leading number gives 0. What is left to fail is a number too large for a Long, hence
  // error 6 and not 13.
  const qint32 v = vb::CLng(vb::Val(vb::CStr(OrderModel::Column(rs, name))), &ok);
  if (!ok) RaiseError(6, QStringLiteral("Overflow: ") + name);
  return v;
}

}  // namespace

QVariant OrderModel::Column(Recordset& rs, const QString& name) {
  // Raising 3265 keeps a column the table lacks apart from one that is merely empty, which the
  // callers' CStr would otherwise turn into the same text.
  if (!rs.HasField(name)) RaiseError(3265, QStringLiteral("Item not found: ") + name);
  return rs.Value(name);
}

OrderModel::OrderModel(IOrderView& view, OrderNotify notify) : view_(view), notify_(std::move(notify)) {}

// A notify_ handed to the constructor replaces the message channel for both Tell and Inform; the
// two differ only without one, when Tell goes to MtlNotify and Inform to MtlInform.
void OrderModel::Tell(const QString& message) const {
  if (notify_)
    notify_(message);
  else
    mdlMtl::MtlNotify(message);
}

void OrderModel::Inform(const QString& message) const {
  if (notify_)
    notify_(message);
  else
    mdlMtl::MtlInform(message);
}

// Has to run before OnLoad, which works from the kind, ID and modal state set here. The trap
// covers the whole body, so an error part way leaves the members after that point with their
// former values.
void OrderModel::Init(clsOrderPtr cOrder, qint32 lngID, qint32 lngModal, qint32 lngObjID, const QString& strMsg) {
  ErrorTrap(
      kSource, QStringLiteral("Init"),
      [&] {
        mlngModal = lngModal;
        mlngObjID = lngObjID;
        mlngID = lngID;
        mlngSeeMode = 0;
        // The members themselves are passed as the reference arguments, so mlngOrderType already
        // holds the kind read from OrderList when the table lookups and GetPropType below use it.
        InitOrderInfo(lngID, mlngOrderType, mlGridType, mlGridTypeC, mstrCaption, mlngBusinessType, mlngOutType,
                      mstrPreCode, mlRelGridType, mstrParentPath, mstrRptFileName);
        // The kind decides the tables, whatever the OrderList row names.
        mstrTable = GetOrderTable(mlngOrderType);
        mstrTableProp = GetOrderDetailTable(mlngOrderType);
        mbChanged = false;
        mcOrder = std::move(cOrder);
        mstrMsg = strMsg;
        mlngPropType = GetPropType(mlngOrderType);
        mRet = 2;
        mlngRelOper = 0;
        // Tests mcOrder, since cOrder has been moved from by now. With mlngViewOpen at 1,
        // SaveAuthInfo asks for a review opinion; otherwise it asks for an approval flow.
        if (mcOrder && mcOrder->OperType == 5) mlngViewOpen = 1;
      },
      QStringLiteral("cOrder"));
}

// Results come back through the references and several members; the returned string is always
// empty. The reading is split over two traps that share rs, and the grid type is adjusted between
// them: 5 under module 19 becomes 5 + 19 * 1000 = 19005. That value is not among the adjusted
// kinds, so a repeated call would not add to it again.
QString OrderModel::InitOrderInfo(qint32 lngID, qint32& lngOrderType, qint32& lGridType, qint32& lGridTypeC,
                                  QString& sCaption, qint32& lngBusinessType, qint32& lngOutType, QString& sPreCode,
                                  qint32& lRelGridType, QString& strParentPath, QString& strRptFileName) {
  RecordsetPtr rs;
  // Each column is taken as it is read: a failing one ends the reading, the earlier ones stay.
  ErrorTrap(kSource, QStringLiteral("InitOrderInfo"), [&] {
    if (!gDbSys) RaiseError(3704, QStringLiteral("The configuration database is not open"));
    rs = gDbSys->OpenRs(QStringLiteral("Select * From OrderList Where ID =") + QString::number(lngID));
    if (!rs) RaiseError(3709, gDbSys->LastError());
    // An ID without a row raises nothing here and leaves the caller's values untouched; the Format
    // step below then raises 3021.
    if (!rs->Eof()) {
      Recordset& r = *rs;
      lngOrderType = wholeColumn(r, QStringLiteral("OrderType"));
      lGridType = wholeColumn(r, QStringLiteral("GridType"));
      lGridTypeC = wholeColumn(r, QStringLiteral("ChildGridType"));
      sCaption = vb::CStr(OrderModel::Column(r, QStringLiteral("Caption")));
      lngBusinessType = wholeColumn(r, QStringLiteral("BusinessType"));
      lngOutType = wholeColumn(r, QStringLiteral("InOutType"));
      // Read leniently, as SoftID is: an empty value counts as 0, where an empty OrderType or
      // GridType would end the reading.
      lRelGridType = leadingWholeColumn(r, QStringLiteral("RelGridType"));
      sPreCode = vb::CStr(OrderModel::Column(r, QStringLiteral("PreCode")));
      strRptFileName = vb::CStr(OrderModel::Column(r, QStringLiteral("RptFileName")));
      mstrTableGroup = vb::CStr(OrderModel::Column(r, QStringLiteral("TableGroup")));
      mstrTableGroupEx = vb::CStr(OrderModel::Column(r, QStringLiteral("TableGroupEx")));
      mstrTable = vb::CStr(OrderModel::Column(r, QStringLiteral("TableName")));
      mstrTableProp = vb::CStr(OrderModel::Column(r, QStringLiteral("TableProp")));
      mstrTableSubView = vb::CStr(OrderModel::Column(r, QStringLiteral("TableSubView")));
      mlngSoftID = leadingWholeColumn(r, QStringLiteral("SoftID"));
      // The member is set as well because a caller may pass another variable for lngOrderType;
      // when called from Init both are the same one.
      mlngOrderType = wholeColumn(r, QStringLiteral("OrderType"));
      strParentPath = vb::CStr(OrderModel::Column(r, QStringLiteral("ParentPath")));
    }
  });
  // The program modules 19 and 20 keep the flow grids of these kinds apart.
  if ((lGridType == 5 || lGridType == 6 || lGridType == 9 || lGridType == 19 || lGridType == 20) &&
      (gSoftID == 19 || gSoftID == 20))
    lGridType += gSoftID * 1000;
  // Format has its own trap, so it is still tried when an earlier column failed, and its own
  // failure costs none of the values already taken.
  ErrorTrap(kSource, QStringLiteral("InitOrderInfo"), [&] {
    if (!rs || rs->Eof()) RaiseError(3021, QStringLiteral("No current record"));
    mstrFormat = vb::CStr(OrderModel::Column(*rs, QStringLiteral("Format")));
  });
  return {};
}

// The bill kind's own rights item wins; mlngMsgID serves only kinds for which the lookup gives 0.
// The audit, execution and reference checks all ask for rights on this item.
qint32 OrderModel::RightsItem() const {
  const qint32 own = mdlSystem::GetOrderTypeMsgID(mlngOrderType);
  return own != 0 ? own : mlngMsgID;
}

// The limits are exclusive: 60, 4700 and 5100 themselves fall through to kPropNone. For example 1
// and 4701 are goods, 71 is a fee and 5101 a voucher.
qint32 OrderModel::GetPropType(qint32 lngOrderType) {
  if (lngOrderType < 60 || (lngOrderType > 4700 && lngOrderType < 5100)) return kPropGoods;
  if (lngOrderType > 60 && lngOrderType < 4700) return kPropFee;
  if (lngOrderType > 5100) return kPropVoucher;
  return kPropNone;
}

void OrderModel::InitDynamicControl() {
  ErrorTrap(kSource, QStringLiteral("InitDynamicControl"), [&] {
    // Emptied before anything is read, so an error or a kind without field rows leaves an empty
    // panel and not the fields of the kind shown before.
    if (ControlItems* old = view_.CtrlItems()) old->Clear();
    if (!gDbSys) RaiseError(3704, QStringLiteral("The configuration database is not open"));
    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From OrderListField ") + QStringLiteral(" Where ObjID=") +
                                     QString::number(mlngID) + QStringLiteral(" Order By Row,Col"));
    if (!rs) RaiseError(3709, gDbSys->LastError());
    if (rs->Eof()) return;
    ControlItems* items = view_.NewCtrlItems();
    if (!items) return;
    mdlControl::InitControls(items, rs.get());
  });
}

// With bLoad the row fills the panel, without it the panel fills the row. False means there was no
// current row or the copy stopped at an error; fields handled before the error keep their new
// values.
bool OrderModel::SerialOrderEx(ControlItems* items, Recordset* rs, bool bLoad) {
  if (!items || !rs || rs->Eof() || rs->Bof()) return false;
  return ErrorTrap(kSource, QStringLiteral("SerialOrderEx"), [&] {
    // Items count from 1, while the remark boxes below count from 0.
    for (int i = 1; i <= items->Count(); ++i) {
      ControlItem* item = items->Item(i);
      if (!item) continue;
      const qint32 type = item->ControlType;
      if (type != CtrlTextBox && type != CtrlComboBox && type != CtrlDTPicker) continue;
      if (bLoad) {
        const QString v = vb::CStr(OrderModel::Column(*rs, item->FieldName));
        if (type == CtrlDTPicker)
          item->SetValue(v);
        else
          item->SetText(v);
      } else {
        const QString v = type == CtrlDTPicker ? vb::CStr(item->Value()) : item->Text();
        // Checked before SetValue so that a missing column (3265) is told apart from a value the
        // column refuses (3421).
        if (!rs->HasField(item->FieldName)) RaiseError(3265, QStringLiteral("Item not found: ") + item->FieldName);
        if (!rs->SetValue(item->FieldName, v)) RaiseError(3421, QStringLiteral("The value does not fit: ") + item->FieldName);
      }
    }
    for (int i = 0; i < items->RemarkCount(); ++i) {
      QTextEdit* box = items->txtRemark(i);
      if (!box) continue;
      // A remark box carries the name of its column in its tag; a box without a tag belongs to no
      // column and is skipped.
      const QString tag = ControlTag(box);
      if (tag.isEmpty()) continue;
      if (bLoad) {
        box->setPlainText(vb::CStr(OrderModel::Column(*rs, tag)));
      } else {
        if (!rs->HasField(tag)) RaiseError(3265, QStringLiteral("Item not found: ") + tag);
        if (!rs->SetValue(tag, box->toPlainText())) RaiseError(3421, QStringLiteral("The value does not fit: ") + tag);
      }
    }
  });
}

// Command 5 empties the bar code box for the next scan, 6 opens the Amount cell of the current row
// for editing, and other commands do nothing.
void OrderModel::SetInputFocus(qint32 lCmdID) {
  if (lCmdID == 5) {
    view_.SetText(OrderText::BarCode, QString());
    view_.FocusBarCode();
  } else if (lCmdID == 6) {
    FlexGrid* grd = view_.grdPage();
    const int col = grd->ColIndex(QStringLiteral("Amount"));
    if (col < 0) return;
    grd->SetCol(col);
    view_.EditCell(grd->Row(), col);
  }
}

// Needs Init first, for mlngID and mlngOrderType. The field panel is built before the bill is
// loaded, and the toolbar is refreshed last, also in hotel mode, where no bill is loaded here.
void OrderModel::OnLoad() {
  mlDetailGridType = mlngOrderType == 9 ? 92 : 90;
  InitDynamicControl();
  if (!mbHotelMode) LoadOrder();
  view_.UpdateToolbarState();
}

// Ends with a bill on screen by one of three ways: a new one when none was given, the stored one
// when it is found, or a new one that takes over the given partner.
void OrderModel::LoadOrder() {
  if (mlngOrderType == 3 || (mlngOrderType >= 46 && mlngOrderType <= 48)) {
    for (OrderLabel l : {OrderLabel::Flag, OrderLabel::AuthMan, OrderLabel::AuthDate}) {
      OrderLabelState s = view_.Label(l);
      s.visible = false;
      view_.SetLabel(l, s);
    }
  }
  if (!mcOrder) {
    ProcOrder(2, false);
  } else {
    ReadBillRows(mcOrder->Code);
    RecordsetPtr rs;
    const Stored found = GetOrderInfo(*mcOrder, mlngOrderType, rs);
    if (found == Stored::Yes) {
      // A separate copy, so that later edits to mcOrder do not reach the kept state of the stored
      // bill.
      mcOrderOld = mcOrder->Clone();
    } else {
      // Not stored: a new bill for the same partner.
      const clsOrderPtr given = mcOrder;
      ProcOrder(2, false);
      // Copies only when ProcOrder really put another bill in place; given keeps the former object
      // alive for that. Of the old bill just the partner, grade and discount fields go over.
      if (mcOrder && mcOrder != given) {
        mcOrder->Customer = given->Customer;
        mcOrder->Vender = given->Vender;
        mcOrder->CustomerCode = given->CustomerCode;
        mcOrder->MemGrade = given->MemGrade;
        mcOrder->Agio = given->Agio;
      }
    }
  }
  LoadUIFromOrder(mcOrder);
  // Set after LoadUIFromOrder so that the caller's message has the last word on this label. Only
  // font size and caption change, so a label hidden above for kinds 3 and 46 to 48 is not shown
  // again by this step.
  if (mlngModal == 1) {
    OrderLabelState s = view_.Label(OrderLabel::Flag);
    s.fontSize = 9;
    s.caption = mstrMsg;
    view_.SetLabel(OrderLabel::Flag, s);
  }
}

}  // namespace mdlJxc
