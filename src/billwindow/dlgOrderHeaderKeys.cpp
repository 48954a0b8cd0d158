// The header fields' Enter lookups and the goods, amount and money fields of the header: Enter
// in a header field runs the field's rule (a partner, member or employee looked up and filled
// in; a discount, tax rate or header quantity given to the lines; a goods item in the header
// expanded into its components) and moves the focus on, as a clerk types a bill top to bottom.
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "bills/OrderLineCalc.h"
#include "bills/OrderModel.h"
#include "billwindow/dlgOrder.h"
#include "billwindow/BillWidgets.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/mdlFieldCheck.h"
#include "fields/mdlFieldEvents.h"
#include "goods/mdlMtl.h"
#include "grid/mdlGridPop.h"
#include "grid/mdlGridSel.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"
#include "rights/mdlGroupFilter.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"

namespace {

const QString kHkSource = QStringLiteral("dlgOrder");

// The text of a field as typed: a text box's own text (a numeric field's text box holds what
// the user typed, whatever the item shows).
QString hkTyped(const ControlItem* item) {
  if (item->txtBox) return item->txtBox->text();
  return item->Text();
}

// A number into a panel field: plain decimal text, no grouping, no trailing zeros.
void hkPutNumber(ControlItems* items, const char* field, double value) {
  if (!items) return;
  if (ControlItem* it = items->GetItem(QString::fromLatin1(field))) it->SetText(vb::CStr(QVariant(value)));
}

void hkPutText(ControlItems* items, const char* field, const QString& text) {
  if (!items) return;
  if (ControlItem* it = items->GetItem(QString::fromLatin1(field))) it->SetText(text);
}

// The numeric value of a panel field's text; 0 without the field.
double hkFieldNumber(ControlItems* items, const char* field) {
  ControlItem* it = items ? items->GetItem(QString::fromLatin1(field)) : nullptr;
  return it ? mdlJxc::TypedNumber(it->Text()) : 0.0;
}

}  // namespace

void dlgOrder::HeaderKeysSetUp() { HeaderKeysConnect(items_.get()); }

void dlgOrder::HeaderKeysConnect(ControlItems* items) {
  if (!items) return;
  // Direct connections: the handlers change the key code the panel hands by reference.
  connect(items, &ControlItems::KeyPress, this, &dlgOrder::mCtrlItems_KeyPress,
          Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
  connect(items, &ControlItems::LostFocus, this, &dlgOrder::mCtrlItems_LostFocus,
          Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
}

bool dlgOrder::HeaderAgioRefused() {
  const qint32 msgId = model_->RightsItem();
  if (!mdlRights::IsNotValidOper(msgId, PermOper::Edit)) return false;
  const QString text = QStringLiteral("用户") + gSys.UserName +
                       QStringLiteral("没有对该操作的权限，执行该操作需要有结账修改的权限 ,请联系管理员为您开通权限！") +
                       QStringLiteral("\r\r") + QStringLiteral("是否以其他用户登录？");
  if (MsgBox(text, vbYesNo | vbExclamation) != vbYes) return true;
  // Another user logs in; the key goes through when he holds the right.
  if (!ShowLoginDialog()) return true;
  ResumeNext([] { mdlRights::LoadUserPermission(0); });
  return mdlRights::IsNotValidOper(msgId, PermOper::Edit);
}

void dlgOrder::mCtrlItems_KeyPress(ControlItem* item, FieldKeyPressArgs& args) {
  if (!mbEventsOn || !item) return;
  ErrorTrap(kHkSource, QStringLiteral("mCtrlItems_KeyPress"), [&] {
    if (fieldxfer::GetStdFieldName(item->FieldName).compare(QLatin1String("agio"), Qt::CaseInsensitive) == 0 &&
        HeaderAgioRefused()) {
      // No character reaches the field.
      args.KeyAscii = 0;
      return;
    }
    if (args.KeyAscii != 13) return;
    const qint32 type = item->ControlType;
    if (type != CtrlTextBox && type != CtrlComboBox && type != CtrlDTPicker) return;
    const QString name = item->FieldName.toLower();
    if (!HeaderEnterRule(item, name, args.KeyAscii)) return;
    HeaderQueueTab();
    model_->mbChanged = true;
  });
}

void dlgOrder::mCtrlItems_LostFocus(ControlItem* item) {
  if (!item || item->ControlType == CtrlTextBox) return;
  ErrorTrap(kHkSource, QStringLiteral("mCtrlItems_LostFocus"), [&] {
    qint32 parm = 0;
    mdlControl::CtrlItems_GotFocus(items_.get(), item, parm);
  });
}

void dlgOrder::HeaderQueueTab() {
  // From wherever the focus is when the queued step runs: two queued steps move two fields.
  QTimer::singleShot(0, this, [self = QPointer<dlgOrder>(this)] {
    if (!self) return;
    QWidget* from = self->focusWidget();
    if (from) fieldxfer::SendTab(from);
  });
}

bool dlgOrder::HeaderEnterRule(ControlItem* item, const QString& name, int& keyAscii) {
  mdlJxc::OrderModel& m = *model_;
  ControlItems* items = items_.get();
  const bool fees = m.mlngPropType == mdlJxc::kPropFee;
  auto is = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (name == QLatin1String(n)) return true;
    return false;
  };

  // A venue rule starts from the panel as shown: what was typed before reaches the unit.
  if (m.mbHotelMode && venue_) venue_->HeaderToUnit();
  // A number typed beyond any number stays in its field, refused, rather than count as its
  // first digits in the lines and totals.
  if (is({"cess", "amount", "jgamount", "custom9", "realsfmoney", "agio", "yhagio"}) &&
      mdlGridEx::RefuseOutOfRangeNumber(hkTyped(item)))
    return false;

  if (is({"customercode"})) {
    UpdateByCustomerCode(item->Text());
  } else if (is({"empcode"})) {
    mdlControl::UpdateCtrlByEmpCode(items, item->Text());
  } else if (is({"customer", "vender"})) {
    std::shared_ptr<Recordset> byCode;
    if (!HeaderPartnerLookup(item, name, byCode)) return false;
    const bool found = byCode && !byCode->Eof();
    if (name == QLatin1String("customer")) {
      UpdateCtrlByRs(byCode.get());
    } else {
      // A venue unit takes the guest; a bill takes the vendor.
      if (m.mbHotelMode && venue_) {
        venue_->GuestPicked(found ? byCode.get() : nullptr, true);
      } else if (found && m.mcOrder) {
        Recordset& rs = *byCode;
        ResumeNext([&] { m.mcOrder->CustomerCode = vb::CStr(mdlJxc::OrderModel::Column(rs, QStringLiteral("Code"))); });
        ResumeNext([&] { m.mcOrder->Vender = vb::CStr(mdlJxc::OrderModel::Column(rs, QStringLiteral("Name"))); });
        ResumeNext([&] { m.mcOrder->JHAddress = vb::CStr(mdlJxc::OrderModel::Column(rs, QStringLiteral("HomeAddress"))); });
      }
      FillVenderFields(items);
    }
  } else if (is({"empman"})) {
    mdlControl::CtrlItems_KeyPress(items, item, keyAscii);
  } else if (is({"cess"})) {
    CalcMtlRow(QStringLiteral("Cess"), mdlJxc::TypedNumber(hkTyped(item)));
  } else if (is({"amount", "jgamount", "custom9"})) {
    if (!HeaderQuantityRule(item)) return false;
  } else if (is({"clcode", "custom10"})) {
    HeaderGoodsRule(item);
  } else if (is({"realsfmoney"})) {
    if (m.mcOrder) {
      m.mcOrder->RealSFMoney = mdlJxc::TypedNumber(item->Text());
      if (items && items->GetItem(QStringLiteral("TotalPrice")))
        m.mcOrder->TotalPrice = hkFieldNumber(items, "TotalPrice");
    }
  } else if (m.mbHotelMode) {
    // The discount and money fields of a venue bill follow the venue checkout.
    if (venue_) venue_->HeaderEnter(name);
  } else if (is({"agio", "yhagio"})) {
    if (m.mcOrder) {
      m.mcOrder->Agio = mdlJxc::TypedNumber(item->Text());
      CalcMtlRow(QStringLiteral("Agio"), m.mcOrder->Agio);
      if (fees && name == QLatin1String("yhagio")) m.CalcOrderFeePrice(QStringLiteral("yhmoney"));
    }
  } else if (is({"yhmoney"})) {
    // A money amount is no discount ratio: only the fee totals take it.
    if (m.mcOrder && fees) m.CalcOrderFeePrice(QStringLiteral("yhmoney"));
  } else if (is({"price", "totalprice"})) {
    if (m.mcOrder && fees) m.CalcOrderFeePrice(QStringLiteral("totalprice"));
  }
  return true;
}

bool dlgOrder::HeaderPartnerLookup(ControlItem* item, const QString& name, std::shared_ptr<Recordset>& byCode) {
  DataLink* db = gSys.DB.get();
  if (!db) return false;
  const mdlJxc::OrderModel& m = *model_;
  QString table, groupTable;
  if (name == QLatin1String("vender")) {
    table = QStringLiteral("Pub_Vender");
    groupTable = QStringLiteral("Pub_VenGroup");
  } else if (m.mbHotelMode || fieldxfer::gCustomerIsMember == 1) {
    table = QStringLiteral("Member");
    groupTable = QStringLiteral("Mem_Group");
  } else {
    table = QStringLiteral("Pub_Customer");
    groupTable = QStringLiteral("Pub_CusGroup");
  }
  QString text = item->Text();
  QString cond = mdlSystem::GetGroupFilterSql(groupTable, QStringLiteral("GroupID"), 0, 0, 0);
  if (cond.isEmpty()) cond = QStringLiteral(" 1=1");

  RecordsetPtr byName = db->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where Name=") +
                                   SqlStr(text) + QStringLiteral(" And ") + cond);
  if (!byName) return false;
  if (byName->Eof()) {
    // The list opens under the field: its list box, or the text box of a field typed by hand.
    QWidget* anchor = item->cmbBox ? static_cast<QWidget*>(item->cmbBox.data()) : item->txtBox.data();
    if (!anchor) anchor = item->mCtrl.data();
    QString picked;
    if (!mdlGridEx::ShowPopCodeListByKey(anchor, text, table, picked, cond)) return false;
    item->SetText(picked);
  }
  byCode = db->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code=") + SqlStr(text));
  if (!byCode) return false;
  // A text that is a name and no code: on past the next field as well.
  if (byCode->Eof()) HeaderQueueTab();
  return true;
}

bool dlgOrder::HeaderQuantityRule(ControlItem* item) {
  mdlJxc::OrderModel& m = *model_;
  ControlItems* items = items_.get();
  if (!m.mcHeadMtl) m.mcHeadMtl = std::make_shared<clsMtl>();
  clsMtl& head = *m.mcHeadMtl;
  const double typed = mdlJxc::TypedNumber(hkTyped(item));
  const double before = head.Amount();
  head.SetAmount(typed);
  if (head.Code.isEmpty()) {
    ControlItem* code = items ? items->GetItem(QStringLiteral("CLCode")) : nullptr;
    if (!code && m.mlngOrderType == 6 && items) code = items->GetItem(QStringLiteral("Custom10"));
    if (!code) return false;
    head.Code = code->Text();
  }
  // The lines change in the proportion of the header quantity; over no quantity there is no
  // proportion, and the lines keep theirs.
  if (before != 0) CalcMtlRow(QStringLiteral("Amount"), typed / before);
  if (m.mlngOrderType == 58 && items) {
    double amount = hkFieldNumber(items, "Amount");
    if (amount == 0) amount = 1;
    hkPutNumber(items, "Price", hkFieldNumber(items, "TotalPrice") / amount);
  }
  if (m.mlngOrderType == 6 || m.mlngOrderType == 58 || m.mlngOrderType == 4702) {
    mdlMtl::ProcBacthEditEx(grdPage_, head);
    m.CalcOrderMtlPrice();
  }
  return true;
}

void dlgOrder::HeaderGoodsRule(ControlItem* item) {
  mdlJxc::OrderModel& m = *model_;
  ControlItems* items = items_.get();
  if (!mdlMtl::IsExistMtlCode(item->Text())) {
    QString code = item->Text();
    QWidget* anchor = item->txtBox ? static_cast<QWidget*>(item->txtBox.data()) : item->mCtrl.data();
    if (mdlGridEx::ShowPopCodeListByTextBox(anchor, code, item->Text())) item->SetText(code);
  }
  const QString customer = m.mcOrder ? m.mcOrder->Customer : QString();
  clsMtlPtr goods = mdlMtl::GetMtlFromDBByCode(item->Text(), 1, customer, QStringLiteral("Code"));
  if (!goods || goods->Code.isEmpty()) return;
  hkPutText(items, "clname", goods->name);
  hkPutText(items, "xhtype", goods->XHType);
  hkPutText(items, "unit", goods->Unit);
  if (goods->Amount() == 0) goods->SetAmount(1);
  for (const char* f : {"JGAmount", "Amount", "Custom9"}) hkPutNumber(items, f, goods->Amount());
  hkPutText(items, "Custom8", goods->name);
  m.mcHeadMtl = goods->Clone();
  if (m.mlGridTypeC > 0) {
    mdlMtl::ProcBacthEditEx(grdPage_, *goods);
    m.CalcOrderMtlPrice();
  }
}

void dlgOrder::HeaderFitSideButtons() { mdlJxc::FitSideButtons(frameLine); }
