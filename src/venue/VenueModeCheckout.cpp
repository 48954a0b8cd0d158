// The checkout of the venue mode: the payment options, the amount on account, the signed bill,
// the stored-value card check and the header checkout fields.
#include "venue/VenueMode.h"

#include "billwindow/dlgOrder.h"
#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "dialogs/dlgInput.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "venue/VenueCheckout.h"
#include "venue/clsHotel.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <limits>

namespace mdlHotel {

// ---- The option rules ----------------------------------------------------------------------

void CheckoutOptions::setBox(int index, bool ticked) {
  if (ticked_[size_t(index)] == ticked) return;
  ticked_[size_t(index)] = ticked;
  runOption(index);
}

void CheckoutOptions::SetOption(int index, bool ticked) {
  if (index < 0 || index >= kCheckoutOptions) return;
  setBox(index, ticked);
}

bool CheckoutOptions::RefundEnabled() const { return !unit_->JSState.isEmpty(); }

void CheckoutOptions::runOption(int index) {
  clsHotel& h = *unit_;
  const bool on = ticked_[size_t(index)];
  switch (index) {
    case kFkSigned:
      signedShown_ = on;
      if (on) {
        setBox(kFkFree, false);
        setBox(kFkReturn, false);
        h.BKZFMoney = 0;
      } else {
        h.JSState.clear();
      }
      break;
    case kFkAccount:
      if (on) {
        // The boxes this one excludes go first: their rules empty the state, which this box
        // then sets.
        setBox(kFkFree, false);
        setBox(kFkReturn, false);
        h.JSState = kJsOnAccount;
        h.BKZFMoney = 0;
        SetAccountText(Decimal::NumText(h.TotalPrice - h.YJMoney - h.QDMoney - h.DJQMoney));
        accountShown_ = true;
      } else {
        setBox(kFkRefund, false);
        h.JSState.clear();
        SetAccountText(QStringLiteral("0"));
        accountShown_ = false;
      }
      h.BKZFMoney = h.SSMoney();
      break;
    case kFkFree:
    case kFkReturn:
      if (on) {
        setBox(kFkAccount, false);
        setBox(index == kFkFree ? kFkReturn : kFkFree, false);
        setBox(kFkRefund, true);
        if (index == kFkFree) {
          h.JSState = kJsFreeOfCharge;
          h.SKMode = kJsFreeOfCharge;
        } else {
          h.JSState = kJsReturned;
        }
        h.BKZFMoney = 0;
      } else {
        setBox(kFkRefund, false);
        h.JSState.clear();
        // A bill no longer free is paid: without a way of payment chosen it is paid in cash.
        if (index == kFkFree) h.SKMode.clear();
      }
      break;
    case kFkRefund:
      h.mbTYJ = on ? 1 : 0;
      h.BKZFMoney = h.SSMoney();
      break;
    case kFkInvoice:
      h.InvoiceFlag = on ? QStringLiteral("是") : QStringLiteral("否");
      break;
    default:
      return;
  }
  showOptionMoney();
}

void CheckoutOptions::showOptionMoney() {
  clsHotel& h = *unit_;
  shown_ = CheckoutShown{};
  shown_.rewritePanel = true;
  shown_.ssMoney = h.SSMoney();
  shown_.bkzfMoney = h.BKZFMoney;
  shown_.zlMoney = h.GetZLMoney();
}

void CheckoutOptions::SetAccountText(const QString& text) {
  clsHotel& h = *unit_;
  accountText_ = text;
  h.GZMoney = vb::Val(text);
  const double rest = h.TotalPrice - h.YJMoney - h.GZMoney;
  shown_ = CheckoutShown{};
  shown_.ssMoney = rest;
  shown_.bkzfMoney = rest;
  if (h.mbTYJ != 0) shown_.zlMoney = h.GetZLMoney();
}

int CheckoutOptions::AccountKey(int keyAscii) const {
  // Once the amount exceeds the bill, every key takes a character away.
  if (vb::Val(accountText_) > unit_->TotalPrice) keyAscii = 8;
  const bool digit = keyAscii >= '0' && keyAscii <= '9';
  if (keyAscii != 8 && !digit && keyAscii != '.') return 0;
  return keyAscii;
}

void CheckoutOptions::ConfirmSigned(const QString& amountText) {
  clsHotel& h = *unit_;
  signedShown_ = false;
  h.QDMoney = vb::Val(amountText);
  shown_ = CheckoutShown{};
  shown_.ssMoney = h.SSMoney();
  shown_.zlMoney = h.GetZLMoney();
}

void CheckoutOptions::ExitSigned() {
  signedShown_ = false;
  shown_ = CheckoutShown{};
}

// ---- The window's controls -----------------------------------------------------------------

namespace {

// The keys typed into the amount on account go through the rules first; a key they turn into a
// backspace removes the character before the cursor instead.
class CheckoutAccountKeys : public QObject {
 public:
  CheckoutAccountKeys(QLineEdit* box, std::function<int(int)> rule) : QObject(box), box_(box), rule_(std::move(rule)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != box_ || event->type() != QEvent::KeyPress) return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    // Shortcuts (select all, copy, paste) and the moving and deleting keys type no character.
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    int key = 0;
    if (ke->key() == Qt::Key_Backspace) {
      key = 8;
    } else if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
      key = 13;
    } else {
      const QString text = ke->text();
      if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7f) return false;
      key = text.at(0).unicode() < 0x80 ? text.at(0).unicode() : 0xFFFF;
    }
    const int result = rule_(key);
    if (result == key) return false;
    if (result == 8) box_->backspace();
    return true;
  }

 private:
  QLineEdit* box_;
  std::function<int(int)> rule_;
};

QString checkoutFieldText(ControlItems* items, const char* name) {
  ControlItem* it = items ? items->GetItem(QString::fromLatin1(name)) : nullptr;
  return it ? it->Text() : QString();
}

void checkoutShowNumber(ControlItems* items, const char* name, double value) {
  if (ControlItem* it = items ? items->GetItem(QString::fromLatin1(name)) : nullptr) it->SetText(Decimal::NumText(value));
}

}  // namespace

void VenueMode::CheckoutSetUp() {
  if (mHotel) mCheckout = std::make_shared<CheckoutOptions>(*mHotel);
  for (int i = 0; i < kCheckoutOptions; ++i) {
    QCheckBox* box = chkFkType[size_t(i)];
    if (!box) continue;
    // Every change of a box, clicked or set by code, runs its handler once.
    QObject::connect(box, &QCheckBox::toggled, &w_, [this, i](bool ticked) { chkFkType_Click(i, ticked); });
  }
  if (txtGZMoney) {
    QObject::connect(txtGZMoney, &QLineEdit::textChanged, &w_, [this] { txtGZMoney_Change(); });
    txtGZMoney->installEventFilter(new CheckoutAccountKeys(txtGZMoney, [this](int key) {
      if (!mCheckout || !mHotel) return key;
      mCheckout->Bind(*mHotel);
      return mCheckout->AccountKey(key);
    }));
  }
  if (cmdOK) QObject::connect(cmdOK, &QPushButton::clicked, &w_, [this] { cmdOK_Click(); });
  if (cmdExit) QObject::connect(cmdExit, &QPushButton::clicked, &w_, [this] { CmdExitClick(); });
  CheckoutRefresh();
  // The loading that follows may settle the unit's state anew (a bill on account starts a new
  // settlement): the boxes follow it once the window is up.
  QTimer::singleShot(0, &w_, [this] { CheckoutRefresh(); });
}

bool VenueMode::CheckoutReady() {
  if (!mHotel || mbCheckoutBusy) return false;
  if (!mCheckout) mCheckout = std::make_shared<CheckoutOptions>(*mHotel);
  mCheckout->Bind(*mHotel);
  return true;
}

void VenueMode::chkFkType_Click(int index, bool ticked) {
  if (!CheckoutReady()) return;
  mbCheckoutBusy = true;
  mCheckout->SetOption(index, ticked);
  CheckoutShow();
  mbCheckoutBusy = false;
}

void VenueMode::txtGZMoney_Change() {
  if (!txtGZMoney || !CheckoutReady()) return;
  mbCheckoutBusy = true;
  mCheckout->SetAccountText(txtGZMoney->text());
  CheckoutShow();
  mbCheckoutBusy = false;
}

void VenueMode::cmdOK_Click() {
  if (!CheckoutReady()) return;
  mbCheckoutBusy = true;
  mCheckout->ConfirmSigned(txtQDMoney ? txtQDMoney->text() : QString());
  CheckoutShow();
  mbCheckoutBusy = false;
}

void VenueMode::CmdExitClick() {
  if (!CheckoutReady()) return;
  mbCheckoutBusy = true;
  mCheckout->ExitSigned();
  CheckoutShow();
  mbCheckoutBusy = false;
}

void VenueMode::CheckoutRefresh() {
  if (!CheckoutReady()) return;
  mbCheckoutBusy = true;
  CheckoutShowControls();
  mbCheckoutBusy = false;
}

void VenueMode::CheckoutShowControls() {
  const CheckoutOptions& c = *mCheckout;
  for (int i = 0; i < kCheckoutOptions; ++i)
    if (QCheckBox* box = chkFkType[size_t(i)]) {
      const QSignalBlocker quiet(box);
      box->setChecked(c.Ticked(i));
    }
  if (QCheckBox* refund = chkFkType[size_t(kFkRefund)]) refund->setEnabled(c.RefundEnabled());
  if (FrameGZ) FrameGZ->setVisible(c.AccountShown());
  if (w_.frameQD) {
    const bool wasHidden = w_.frameQD->isHidden();
    w_.frameQD->setVisible(c.SignedShown());
    if (c.SignedShown()) {
      w_.frameQD->raise();
      if (wasHidden) CheckoutWidenSigned();
    }
  }
  if (txtGZMoney && txtGZMoney->text() != c.AccountText() && !c.AccountText().isNull()) {
    const QSignalBlocker quiet(txtGZMoney);
    txtGZMoney->setText(c.AccountText());
  }
}

void VenueMode::CheckoutWidenSigned() {
  // The lower splitter laid its columns out while the frame was hidden: it gets its width from
  // the widest column.
  QSplitter* bottom = w_.elcBottom;
  const int at = bottom ? bottom->indexOf(w_.frameQD) : -1;
  if (at < 0) return;
  QList<int> sizes = bottom->sizes();
  const int want = std::max(w_.frameQD->sizeHint().width(), 200);
  if (sizes[at] >= want) return;
  const auto widest = std::max_element(sizes.begin(), sizes.end());
  const int take = std::min(want - sizes[at], std::max(*widest - 100, 0));
  *widest -= take;
  sizes[at] += take;
  bottom->setSizes(sizes);
}

void VenueMode::CheckoutShow() {
  CheckoutShowControls();
  ControlItems* items = w_.CtrlItems();
  if (!items) return;
  const CheckoutShown& shown = mCheckout->Shown();
  if (shown.rewritePanel) {
    // The panel is written anew from the unit; what the user typed into the free fields stays.
    static const char* const kFree[] = {"Custom1", "Custom2", "Custom3", "Custom4"};
    QStringList kept;
    for (const char* name : kFree) kept << checkoutFieldText(items, name);
    mHotel->SerialControls(true, items);
    for (int i = 0; i < 4; ++i)
      if (ControlItem* it = items->GetItem(QString::fromLatin1(kFree[i]))) it->SetText(kept[i]);
    // An emptied way of payment leaves its list empty too (the panel write keeps a list's entry
    // for an empty value), so the save does not read 免费 back.
    if (mHotel->SKMode.isEmpty())
      if (ControlItem* mode = items->GetItem(QStringLiteral("SKMode"))) mode->SetText(QString());
  }
  if (shown.ssMoney) checkoutShowNumber(items, "SSMoney", *shown.ssMoney);
  if (shown.bkzfMoney) checkoutShowNumber(items, "BKZFMoney", *shown.bkzfMoney);
  if (shown.zlMoney) checkoutShowNumber(items, "ZLMoney", *shown.zlMoney);
}

// ---- The stored-value card ----------------------------------------------------------------

bool VenueMode::IsCanJZ() {
  ControlItems* items = w_.CtrlItems();
  const QString card = checkoutFieldText(items, "customercode");
  if (checkoutFieldText(items, "SKMode") != QStringLiteral("储值卡扣除")) return true;
  if (card.isEmpty()) {
    MsgBox(QStringLiteral("储值卡扣除时，卡号不能为空！"), vbExclamation);
    return false;
  }
  if (!gSys.DB) return false;
  // The card number is the user's text: it reaches the query only as a quoted literal.
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From Member Where Code=") + SqlStr(card));
  if (!rs) return false;
  if (rs->Eof()) {
    MsgBox(QStringLiteral("编号") + card + QStringLiteral("不存在，请重新输入!"), vbExclamation);
    return false;
  }
  if (vb::CStr(rs->Value(QStringLiteral("UseFlag"))) != QStringLiteral("可用")) {
    MsgBox(QStringLiteral("卡片处于不可用状态，不能结账！"), vbExclamation);
    return false;
  }
  const double balance = vb::Val(vb::CStr(rs->Value(QStringLiteral("TotalJE"))));
  const double total = mHotel ? mHotel->TotalPrice : 0;
  if (total > balance) {
    MsgBox(QStringLiteral("卡内余额为[") + Decimal::NumText(balance) + QStringLiteral("]<当前消费金额[") +
               Decimal::NumText(total) + QStringLiteral("]"),
           vbExclamation);
    return false;
  }
  const QString pwd = vb::CStr(rs->Value(QStringLiteral("Pwd")));
  if (!pwd.isEmpty()) {
    // Asked over the bill window, which may itself be modal.
    dlgInput dlg(&w_);
    dlg.Init(2, QStringLiteral("输入正确的密码才能从储值卡扣除！"));
    ShowModal(&dlg);
    const bool answered = dlg.mRet == 1;
    const QString typed = dlg.txtEdit ? dlg.txtEdit->text() : QString();
    dlg.Unload();
    if (!answered) return false;
    if (typed != pwd) {
      MsgBox(QStringLiteral("密码不正确，请重新输入,无法结账!"), vbExclamation);
      return false;
    }
  }
  return true;
}

// ---- The header's checkout fields ---------------------------------------------------------

void VenueMode::HeaderToUnit() {
  // A field the unit cannot take stops the copy there; the rule still runs.
  if (mHotel) mHotel->SerialControls(false, w_.CtrlItems());
}

void VenueMode::GuestPicked(Recordset* rs, bool fromVendor) {
  if (!mHotel) return;
  clsHotel& h = *mHotel;
  ControlItems* items = w_.CtrlItems();
  const bool found = rs && !rs->Eof() && !rs->Bof();
  if (found) {
    auto take = [rs](const char* column, QString& member) {
      const QString name = QString::fromLatin1(column);
      if (rs->HasField(name)) member = vb::CStr(rs->Value(name));
    };
    take("Code", h.CustomerCode);
    take("Name", h.Customer);
    take("MemGrade", h.CusGrade);
    take("HomeAddress", h.CusAddress);
    take("IDNumber", h.IDNumber);
    take("IDClass", h.IDClass);
    take("Phone", h.Tel);
    take("Sex", h.Sex);
    if (rs->HasField(QStringLiteral("YHAgio"))) {
      // A guest without a discount pays the full price: 0 would price every line at nothing.
      const double agio = vb::Val(vb::CStr(rs->Value(QStringLiteral("YHAgio"))));
      h.Agio = agio == 0 ? 1 : agio;
    }
  }
  // The lines take the discount; then the unit shows itself in the header. The Enter rule
  // copied the header into the unit first, so nothing typed is lost, and the save reads the
  // guest back from the header.
  FlexGrid* page = w_.grdPage();
  const int agioCol = page ? page->ColIndex(QStringLiteral("Agio")) : -1;
  if (found && agioCol >= (fromVendor ? 1 : 0)) w_.CalcMtlRow(QStringLiteral("Agio"), h.Agio);
  h.SerialControls(true, items);
  if (!found || fromVendor) return;
  if (ControlItem* agio = items ? items->GetItem(QStringLiteral("Agio")) : nullptr)
    ResumeNext([&] { agio->SetText(Decimal::NumText(h.Agio)); });
}

bool VenueMode::HeaderClick(const QString& fieldName, bool ticked) {
  if (!mHotel || fieldName.compare(QLatin1String("hourjf"), Qt::CaseInsensitive) != 0) return false;
  clsHotel& h = *mHotel;
  h.HourJF = ticked ? 1 : 0;
  h.OriginPrice = h.HourJF == 1 ? h.PriceHour : h.PriceDay;
  if (h.Agio == 0) h.Agio = 1;
  h.Price = h.OriginPrice * h.Agio;
  if (ControlItems* items = w_.CtrlItems())
    if (ControlItem* price = items->GetItem(QStringLiteral("Price"))) {
      ResumeNext([&] { price->SetText(Decimal::NumText(h.Price)); });
      price->SetEnabled(false);
    }
  // An opening saves the prices of its unit rows: the window's own row follows the box.
  HourChargeToRow();
  return true;
}

bool VenueMode::HeaderEnter(const QString& fieldName) {
  ControlItems* items = w_.CtrlItems();
  if (!mHotel || !items) return false;
  clsHotel& h = *mHotel;
  // The rule starts from what the panel shows. A field the unit cannot take stops the copy
  // there; the rule still runs.
  h.SerialControls(false, items);
  const QString name = fieldName.toLower();
  ControlItem* item = items->GetItem(fieldName);
  const QString text = item ? item->Text() : QString();
  const double value = vb::Val(text);
  auto show = [&](const char* field, double v) { checkoutShowNumber(items, field, v); };
  auto days = [&](qint32& member) {
    double whole = 0;
    if (!Decimal::Whole(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), &whole)) return;
    member = qint32(whole);
    // The days typed are the ones the deposit pays for: on the opening the whole stay, on an
    // extension the days it adds (the deposit row books them onto the stay).
    h.TotalPrice = h.PriceYJ * member;
    show("TotalPrice", h.TotalPrice);
    h.YJMoney = h.PriceYJ * member;
    show("YJMoney", h.YJMoney);
  };

  if (name == QLatin1String("yzdays")) {
    days(h.YZDays);
  } else if (name == QLatin1String("xzdays")) {
    days(h.XZDays);
  } else if (name == QLatin1String("bkzfmoney") || name == QLatin1String("djqmoney")) {
    (name == QLatin1String("bkzfmoney") ? h.BKZFMoney : h.DJQMoney) = value;
    show("ZLMoney", h.GetZLMoney());
    show("SSMoney", h.SSMoney());
  } else if (name == QLatin1String("begindate")) {
    bool isDate = false;
    const QDateTime begin = vb::CDate(text, &isDate);
    // The hold time runs 0.02 of a day (28.8 minutes) from the start typed.
    if (ControlItem* remain = items->GetItem(QStringLiteral("RemainTimes")); remain && isDate)
      ResumeNext([&] { remain->SetValue(vb::FormatDateTimeYMDHMS(begin.addMSecs(1728000))); });
  } else if (name == QLatin1String("agio")) {
    h.Agio = value;
    h.OriginPrice = h.HourJF == 1 ? h.PriceHour : h.PriceDay;
    h.Price = h.OriginPrice * h.Agio;
    show("Price", h.Price);
    w_.CalcMtlRow(QStringLiteral("Agio"), h.Agio);
  } else if (name == QLatin1String("yhagio") || name == QLatin1String("yhmoney")) {
    h.SetYHMoney(value);
    h.SerialControls(true, items);
  } else if (name == QLatin1String("price") || name == QLatin1String("totalprice")) {
    h.TotalPrice = value;
    h.SerialControls(true, items);
  } else {
    return false;
  }
  return true;
}

}  // namespace mdlHotel
