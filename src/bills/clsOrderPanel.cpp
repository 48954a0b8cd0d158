// The bill header record and its field panel: one binding per field code, in both directions.
#include <QComboBox>
#include <QHash>
#include <QLineEdit>

#include "bills/clsOrder.h"
#include "bills/mdlJxcLookup.h"
#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/ControlTypes.h"
#include "grid/MtlNotifier.h"
#include "grid/mdlGridSel.h"
#include "lists/mdlCmbList.h"
#include "platform/db/Recordset.h"
#include "system/SysGlobals.h"

namespace {

using Notify = std::function<void(const QString&)>;

// Runs one step of the transfer; a step the field cannot take is passed over.
template <class F>
void panelStep(F f) {
  // Only VbError is swallowed; other exceptions pass through. What f did before the throw stays
  // done, so actions that must not block each other need a step of their own.
  try {
    f();
  } catch (const VbError&) {
  }
}

// Plain digits: a field shows no number in a form that reads back as another.
QString panelNumText(double v) { return Decimal::PlainText(v); }

// A number typed into a field, read whole (Decimal::ReadTyped); an empty field is 0. False for
// a text that is not wholly a number or that the column does not keep, with what the user is
// told of it in *refusal, as the grids tell it.
bool panelTyped(const QString& t, Decimal::Column column, double* out, QString* refusal) {
  // *refusal is filled only when the answer is false, so callers can hand it straight to
  // panelRefuse.
  const Decimal::Typed read = Decimal::ReadTyped(t, column, out);
  if (read == Decimal::Typed::Number || read == Decimal::Typed::Empty) return true;
  *refusal = mdlGridEx::TypedNumberRefusal(t, read);
  return false;
}

// *out is written only on success. A blank or unreadable text answers false, and the callers then
// leave the member as it was, without a message.
bool panelStrict(const QString& t, double* out) {
  bool ok = false;
  if (vb::Trim(t).isEmpty()) return false;
  const double v = vb::CDbl(t, &ok);
  if (ok) *out = v;
  return ok;
}

// Takes the first entry whose data equals v. Without a match the earlier selection stays. An entry
// with no data reads as 0, so it matches v = 0.
void panelSelectByData(QComboBox* cmb, qint32 v) {
  if (!cmb) return;
  for (int i = 0; i < cmb->count(); ++i)
    if (cmb->itemData(i).toInt() == v) {
      cmb->setCurrentIndex(i);
      return;
    }
}

// The match is exact, including case, and without one the earlier selection stays.
void panelSelectByText(QComboBox* cmb, const QString& text) {
  if (!cmb) return;
  for (int i = 0; i < cmb->count(); ++i)
    if (cmb->itemText(i) == text) {
      cmb->setCurrentIndex(i);
      return;
    }
}

// cmb must not be null. With nothing selected the answer is 0, which looks like a real number, so
// callers test currentIndex() first.
qint32 panelSelectedData(QComboBox* cmb) { return cmb->itemData(cmb->currentIndex()).toInt(); }

// A date member shown in a field: emptied first, then the member when it holds one.
void panelShowDate(ControlItem* it, const QString& v) {
  // Two separate steps: a field that refuses the empty value can still take the date, and one that
  // refuses the date has already been cleared instead of showing an earlier bill's date.
  panelStep([&] { it->SetValue(QString()); });
  if (!v.isEmpty()) panelStep([&] { it->SetValue(v); });
}

// The lists filled from the lookup lists before the value is shown.
bool panelIsListKey(const QString& key) {
  // Keys are compared in lower case, as panelBoundItems supplies them.
  static const QStringList keys = {"sktype", "fktype", "tktype", "jstype", "inouttype", "zzcxtype", "changetype"};
  return keys.contains(key);
}

// A message to `notify` or, without one, to the goods and bill notifier (a message box unless
// the caller collects).
void panelTell(const QString& message, const Notify& notify) {
  if (notify)
    notify(message);
  else
    mdlMtl::MtlNotify(message);
}

// A refused check: the message, the focus on the field, false.
bool panelRefuse(ControlItem* it, QWidget* focus, const QString& message, const Notify& notify) {
  // The message comes before the focus, so the cursor ends up in the field after a message box has
  // closed. The answer is false in each case, so a check can return this call directly.
  panelTell(message, notify);
  if (focus)
    focus->setFocus();
  else
    panelStep([&] { it->SetFocus(); });
  return false;
}

// The member-grade rule: the grade shown, its discount ratio taken, both fields locked.
void panelMemGrade(clsOrder& o, ControlItems* items, ControlItem* it) {
  // Runs on loading only, yet it changes the record: Agio is replaced by the grade's ratio.
  QComboBox* cmb = it->cmbBox;
  if (!cmb) return;
  panelStep([&] { cmb->setEditText(o.MemGrade); });
  panelSelectByText(cmb, o.MemGrade);
  RecordsetPtr rs;
  // Stays false when the lookup throws or no entry is selected. Both cases then fall back, like a
  // lookup without a row, to the number in the shown text, so an entry "0.95" gives a ratio of
  // 0.95.
  bool looked = false;
  if (cmb->currentIndex() >= 0) {
    panelStep([&] {
      DataLink* db = nullptr;
      rs = mdlJxc::GetRsByID(panelSelectedData(cmb), db, QStringLiteral("Pub_TypeDetail"));
      looked = true;
    });
  }
  if (looked && HasRow(rs.get())) {
    // A row without this column leaves Agio as it was.
    if (rs->HasField(QStringLiteral("YHAgio"))) o.Agio = vb::Val(vb::CStr(rs->Value(QStringLiteral("YHAgio"))));
  } else {
    o.Agio = vb::Val(cmb->currentText());
  }
  // LoadControls has no branch of its own for this key, so the ratio is shown from here. The box
  // is disabled because the ratio follows from the grade.
  if (ControlItem* yh = items->GetItem(QStringLiteral("YHAgio"))) {
    panelStep([&] { yh->SetText(panelNumText(o.Agio)); });
    if (yh->txtBox) yh->txtBox->setEnabled(false);
  }
  cmb->setEnabled(false);
}

// The discount-type rule: the type's name and its discount ratio.
void panelAgioType(clsOrder& o, ControlItem* it) {
  // Without a chosen entry the ratio is set to 1 and AgioType keeps its earlier text.
  QComboBox* cmb = it->cmbBox;
  if (!cmb || cmb->currentIndex() < 0) {
    o.Agio = 1;
    return;
  }
  o.AgioType = cmb->currentText();
  RecordsetPtr rs;
  bool opened = true;
  try {
    DataLink* db = nullptr;
    rs = mdlJxc::GetRsByID(panelSelectedData(cmb), db, QStringLiteral("Pub_TypeDetail"));
  } catch (const VbError&) {
    // A failed lookup is kept apart from one that finds no row: after a failure the ratio is read
    // from the entry's text ("0.9" gives 0.9), while a lookup without a row gives 1. A row lacking
    // the Agio column leaves the ratio unchanged.
    opened = false;
  }
  if (!opened || !rs) {
    o.Agio = vb::Val(cmb->currentText());
  } else if (HasRow(rs.get())) {
    if (rs->HasField(QStringLiteral("Agio"))) o.Agio = vb::Val(vb::CStr(rs->Value(QStringLiteral("Agio"))));
  } else {
    o.Agio = 1;
  }
}

// Members shown and read as the field's text in both directions.
const QHash<QString, QString clsOrder::*>& panelPlainTexts() {
  // Both directions consult this table before their named branches, so a key added here bypasses
  // any branch written for it. Fields that need a check or a code lookup on saving must stay out.
  static const QHash<QString, QString clsOrder::*> texts = {
      {"oldcode", &clsOrder::OldCode},         {"htcode", &clsOrder::HTCode},
      {"projname", &clsOrder::ProjName},       {"relbillcode", &clsOrder::RelBillCode},
      {"checkcode", &clsOrder::CheckCode},     {"moneytype", &clsOrder::MoneyType},
      {"invoicetype", &clsOrder::InvoiceType}, {"ddstate", &clsOrder::DDState},
      {"remark", &clsOrder::Remark},           {"custom1", &clsOrder::Custom1},
      {"custom2", &clsOrder::Custom2},         {"custom3", &clsOrder::Custom3},
      {"custom4", &clsOrder::Custom4},         {"custom5", &clsOrder::Custom5},
      {"custom6", &clsOrder::Custom6},         {"custom7", &clsOrder::Custom7},
      {"custom8", &clsOrder::Custom8},         {"custom9", &clsOrder::Custom9},
      {"custom10", &clsOrder::Custom10},       {"customercode", &clsOrder::CustomerCode},
      {"linkman", &clsOrder::LinkMan},         {"linkcall", &clsOrder::LinkCall},
      {"corpaddress", &clsOrder::CorpAddress}, {"corpfax", &clsOrder::CorpFax},
      {"headship", &clsOrder::HeadShip},       {"jhaddress", &clsOrder::JHAddress},
      {"bgman", &clsOrder::BGMan},             {"ysman", &clsOrder::YSMan},
      {"indepartment", &clsOrder::InDepartMent}, {"outdepartment", &clsOrder::OutDepartMent},
      {"branch", &clsOrder::Branch},           {"fkmode", &clsOrder::FKMode},
      {"sktypet", &clsOrder::SKTypeT},         {"fktypet", &clsOrder::FKTypeT},
      {"tktypet", &clsOrder::TKTypeT},         {"shtype", &clsOrder::SHType}};
  return texts;
}

// Money and ratio members: shown as their number text, read as the text's leading number.
const QHash<QString, double clsOrder::*>& panelNumbers() {
  // On saving these go through panelTyped, so an unreadable number stops the save with a message,
  // unlike the totals below.
  static const QHash<QString, double clsOrder::*> numbers = {
      {"yusfk", &clsOrder::YUSFK}, {"totaljf", &clsOrder::TotalJF}, {"agio", &clsOrder::Agio}, {"cess", &clsOrder::Cess}};
  return numbers;
}

// Totals: read only when the whole text is a number.
const QHash<QString, double clsOrder::*>& panelStrictNumbers() {
  // On saving, a text that is no number leaves the total as it was and the save goes on without a
  // message.
  static const QHash<QString, double clsOrder::*> numbers = {{"totalprice", &clsOrder::TotalPrice},
                                                             {"totalsumhk", &clsOrder::TotalSumHK}};
  return numbers;
}

// The panel's fields in panel order with their keys (lower-case codes), without labels,
// buttons, up-down fields and the bill number, which the window shows itself.
QList<QPair<ControlItem*, QString>> panelBoundItems(ControlItems* items) {
  QList<QPair<ControlItem*, QString>> out;
  // The panel counts its items from 1, so the loop runs up to and including Count().
  for (qint32 i = 1; i <= items->Count(); ++i) {
    ControlItem* it = items->Item(i);
    if (!it || it->ControlType == CtrlUpDown || it->ControlType == CtrlLabel || it->ControlType == CtrlCommandButton)
      continue;
    const QString key = it->FieldName.toLower();
    if (key != QLatin1String("code")) out.append({it, key});
  }
  return out;
}

}  // namespace

// notify matters only for saving; loading refuses nothing and sends no message.
bool clsOrder::SerilaControl(bool bLoad, ControlItems* items, const std::function<void(const QString&)>& notify) {
  return bLoad ? LoadControls(items) : SaveControls(items, notify);
}

// Fields are filled in panel order, and some steps change the record on the way (the member grade,
// the discount), so a later field shows the changed value. The answer is false only for a null
// panel.
bool clsOrder::LoadControls(ControlItems* items) {
  if (!items) return false;
  for (const auto& [it, key] : panelBoundItems(items)) {
    QComboBox* cmb = it->cmbBox;
    // The list must be filled before the value is shown, because selecting needs entries to match.
    // IsLoadList is set only once entries have arrived, so a list that came back empty or failed
    // to load is tried again the next time.
    if (panelIsListKey(key) && it->ControlType == CtrlComboBox && !it->IsLoadList && cmb) {
      panelStep([&] {
        mdlSystem::LoadCmbList(cmb, it->FieldName, true, InOutType);
        if (cmb->count() > 0) it->IsLoadList = true;
      });
    }
    auto text = [&](const QString& v) { panelStep([&] { it->SetText(v); }); };
    // Shown as text on loading only: saving looks codes up or checks them.
    static const QHash<QString, QString clsOrder::*> shownTexts = {
        {"customer", &clsOrder::Customer},   {"vender", &clsOrder::Vender},
        {"empcode", &clsOrder::EmpCode},     {"empman", &clsOrder::EmpMan},
        {"outck", &clsOrder::OutCK},         {"inaccount", &clsOrder::InAccount},
        {"outaccount", &clsOrder::OutAccount}, {"agiotype", &clsOrder::AgioType}};
    // A key missing from a table yields a null member pointer, so each lookup falls through to the
    // next table and finally to the named branches.
    auto m = panelPlainTexts().value(key);
    if (!m) m = shownTexts.value(key);
    auto n = panelNumbers().value(key);
    if (!n) n = panelStrictNumbers().value(key);
    if (m) {
      text(this->*m);
    } else if (n) {
      text(panelNumText(this->*n));
    } else if (key == QLatin1String("billman") || key == QLatin1String("authman")) {
      if (it->txtBox) it->txtBox->setText(key == QLatin1String("billman") ? BillMan : AuthMan);
    } else if (key == QLatin1String("realsfmoney")) {
      if (it->txtBox) it->txtBox->setText(panelNumText(RealSFMoney));
    } else if (key == QLatin1String("inck")) {
      text(InCK);
      // SaveControls moves the warehouse of such a bill from InCK to OutCK, so the one warehouse
      // field has to show OutCK here.
      if (mOrderType == 55 && InOutType == -1) text(OutCK);
    } else if (key == QLatin1String("billdate")) {
      panelShowDate(it, BillDate);
    } else if (key == QLatin1String("authdate")) {
      panelShowDate(it, AuthDate);
    } else if (key == QLatin1String("dhdate")) {
      panelShowDate(it, DHDate);
    } else if (key == QLatin1String("jhdate") || key == QLatin1String("sfkdate")) {
      // Both keys show JHDate, but only "jhdate" is read back on saving.
      panelShowDate(it, JHDate);
    } else if (key == QLatin1String("skmode")) {
      text(SKMode);
      // The text is set first, so a mode that matches no entry can still be seen; the selection
      // follows when an entry has that text.
      panelSelectByText(cmb, SKMode);
    } else if (key == QLatin1String("sktype")) {
      panelSelectByData(cmb, SKType);
    } else if (key == QLatin1String("fktype")) {
      panelSelectByData(cmb, FKType);
    } else if (key == QLatin1String("tktype")) {
      panelSelectByData(cmb, TKType);
    } else if (key == QLatin1String("jstype")) {
      panelSelectByData(cmb, JSType);
    } else if (key == QLatin1String("inouttype")) {
      panelSelectByData(cmb, InOutType);
    } else if (key == QLatin1String("sfktimelimit")) {
      text(QString::number(SFKTimeLimit));
    } else if (key == QLatin1String("changetype")) {
      panelSelectByText(cmb, ChangeType);
    } else if (key == QLatin1String("zzcxtype")) {
      // Anything other than 0 shows the second entry, and a list too short for it is left alone.
      // Saving stores the entry's position, so a 3 shown here comes back as 1.
      if (cmb && cmb->count() > (ZZCXType != 0 ? 1 : 0)) cmb->setCurrentIndex(ZZCXType != 0 ? 1 : 0);
    } else if (key == QLatin1String("yhmoney")) {
      // YHMoney() turns a gross of 0 into the net, so a "totalsumhk" field further down the panel
      // shows that gross.
      text(panelNumText(YHMoney()));
    } else if (key == QLatin1String("memgrade")) {
      panelMemGrade(*this, items, it);
    } else {
      if (HasSCD && mcSCD) mcSCD->SerialCtrlItem(true, it);
      if (HasCW && mCW) mCW->SerialCtrlItem(true, it);
    }
  }
  return true;
}

// Members are written as the fields are read, so a refusal halfway leaves the earlier fields'
// values in the record. After false the caller must not take the record as unchanged.
bool clsOrder::SaveControls(ControlItems* items, const std::function<void(const QString&)>& notify) {
  if (!items) return false;
  for (const auto& [it, key] : panelBoundItems(items)) {
    QComboBox* cmb = it->cmbBox;
    const QString t = it->Text();
    // Read as text on saving only: loading shows them as dates or list choices.
    static const QHash<QString, QString clsOrder::*> readTexts = {{"jhdate", &clsOrder::JHDate},
                                                                  {"skmode", &clsOrder::SKMode}};
    // The type lists: a choice is required, and the member is the chosen entry's number.
    static const QHash<QString, QPair<qint32 clsOrder::*, QString>> choices = {
        {"sktype", {&clsOrder::SKType, QStringLiteral("请选择收款类型")}},
        {"fktype", {&clsOrder::FKType, QStringLiteral("请选择付款类型")}},
        {"tktype", {&clsOrder::TKType, QStringLiteral("请选择退款类型")}},
        {"jstype", {&clsOrder::JSType, QStringLiteral("请选择结算类型")}}};
    double v = 0;
    QString refusal;
    auto m = panelPlainTexts().value(key);
    if (!m) m = readTexts.value(key);
    if (m) {
      this->*m = t;
    } else if (auto n = panelNumbers().value(key)) {
      if (!panelTyped(t, Decimal::Column::Figure, &v, &refusal)) return panelRefuse(it, nullptr, refusal, notify);
      this->*n = v;
    } else if (key == QLatin1String("realsfmoney")) {
      if (!panelTyped(t, Decimal::Column::Figure, &v, &refusal)) return panelRefuse(it, nullptr, refusal, notify);
      RealSFMoney = v;
    } else if (auto s = panelStrictNumbers().value(key)) {
      if (panelStrict(t, &v)) this->*s = v;
    } else if (choices.contains(key)) {
      const auto& c = choices[key];
      // The message differs per list, and the member is assigned only after a choice is certain,
      // since panelSelectedData would answer 0 without one.
      if (!cmb || cmb->currentIndex() < 0) return panelRefuse(it, key == QLatin1String("jstype") ? nullptr : cmb, c.second, notify);
      this->*c.first = panelSelectedData(cmb);
      // The entry's text is kept beside its number. Serial stores it under "jstypeex" but does not
      // load it back into the member.
      if (key == QLatin1String("jstype")) JSTypeEx = t;
    } else if (key == QLatin1String("customer")) {
      if (t.isEmpty()) return panelRefuse(it, nullptr, QStringLiteral("请选择客户！"), notify);
      // No engine stores or looks up a name with a NUL in it.
      if (t.contains(QChar(0))) return panelRefuse(it, nullptr, QStringLiteral("客户名称含有无效字符，请重新输入!"), notify);
      Customer = t;
      // A code already held, such as one read from a "customercode" field earlier in the panel, is
      // kept; the name is looked up only when there is none.
      if (CustomerCode.isEmpty()) CustomerCode = mdlJxc::GetValueByNameEx(Customer, QStringLiteral("Pub_Customer"), QStringLiteral("Code"));
    } else if (key == QLatin1String("vender")) {
      if (t.contains(QChar(0))) return panelRefuse(it, nullptr, QStringLiteral("供应商名称含有无效字符，请重新输入!"), notify);
      Vender = t;
      // Unlike the customer's, this code is looked up each time and replaces the one held, so it
      // follows the name. Both partners share CustomerCode.
      CustomerCode = mdlJxc::GetValueByNameEx(Vender, QStringLiteral("Pub_Vender"), QStringLiteral("Code"));
    } else if (key == QLatin1String("empman")) {
      EmpMan = t;
      // A chosen entry is resolved by its number, which tells employees of the same name apart; a
      // typed name can only be looked up as text.
      if (!cmb || cmb->currentIndex() < 0)
        EmpCode = mdlJxc::GetValueByNameEx(EmpMan, QStringLiteral("RS_Employee"), QStringLiteral("Code"));
      else
        EmpCode = mdlJxc::GetValueByName(panelSelectedData(cmb), QStringLiteral("RS_Employee"), QStringLiteral("Code"));
    } else if (key == QLatin1String("billman")) {
      // The field's text is ignored: saving puts the current user's name in as bill maker.
      BillMan = gSys.UserName;
    } else if (key == QLatin1String("inck") || key == QLatin1String("outck")) {
      if (t.isEmpty()) return panelRefuse(it, nullptr, QStringLiteral("请选择仓库！"), notify);
      (key == QLatin1String("inck") ? InCK : OutCK) = t;
    } else if (key == QLatin1String("inaccount")) {
      InAccount = t;
      // TKType counts as it stands when this field is reached, so a "tktype" field affects the
      // check only if it comes earlier in the panel. With TKType 0 an empty account passes.
      if (InAccount.isEmpty() && TKType != 0) return panelRefuse(it, nullptr, QStringLiteral("请选择收款帐户！"), notify);
    } else if (key == QLatin1String("outaccount")) {
      OutAccount = t;
      if (OutAccount.isEmpty() && TKType != 0) return panelRefuse(it, nullptr, QStringLiteral("请选择付款帐户！"), notify);
    } else if (key == QLatin1String("dhdate")) {
      // Takes the field's value rather than its text; if that cannot be read, DHDate keeps its
      // earlier value.
      panelStep([&] { DHDate = vb::CStr(it->Value()); });
    } else if (key == QLatin1String("sfktimelimit")) {
      if (!panelTyped(t, Decimal::Column::Whole, &v, &refusal)) return panelRefuse(it, nullptr, refusal, notify);
      SFKTimeLimit = qint32(v);
    } else if (key == QLatin1String("inouttype")) {
      // No choice is not refused here; the member keeps its value, which the check for kind 55
      // below then uses.
      if (cmb && cmb->currentIndex() >= 0) InOutType = panelSelectedData(cmb);
    } else if (key == QLatin1String("changetype")) {
      if (!cmb || cmb->currentIndex() < 0) return panelRefuse(it, cmb, QStringLiteral("请选择变动类型"), notify);
      ChangeType = cmb->currentText();
    } else if (key == QLatin1String("zzcxtype")) {
      if (cmb) ZZCXType = cmb->currentIndex();
    } else if (key == QLatin1String("yhmoney")) {
      // With a gross of 200, a typed 20 sets TotalPrice to 180. A "totalprice" field later in the
      // panel overwrites that with its own number.
      if (panelStrict(t, &v)) SetYHMoney(v);
    } else if (key == QLatin1String("agiotype")) {
      // Sets Agio as well, so on a panel that also has an "agio" field, the one later in panel
      // order decides the ratio.
      panelAgioType(*this, it);
    } else if (key == QLatin1String("empcode") || key == QLatin1String("authman") || key == QLatin1String("billdate") ||
               key == QLatin1String("authdate") || key == QLatin1String("sfkdate") || key == QLatin1String("memgrade")) {
      // shown only
    } else {
      if (HasSCD && mcSCD) mcSCD->SerialCtrlItem(false, it);
      if (HasCW && mCW) mCW->SerialCtrlItem(false, it);
    }
  }
  // These rules compare or move members that come from different fields, so they can run only
  // after the whole panel has been read.
  switch (mOrderType) {
    case 47:
      // Overrides whatever a total or discount field has just set.
      TotalPrice = 0;
      break;
    case 55:
      // The panel's one warehouse goes where the direction wants it: with -1, "A" in InCK moves to
      // OutCK and InCK is emptied; with 1 it stays in InCK and OutCK is emptied. Other values
      // change neither.
      if (InOutType == -1) {
        OutCK = InCK;
        InCK.clear();
      } else if (InOutType == 1) {
        OutCK.clear();
      }
      break;
    case 57:
      // Two empty warehouses also count as equal and are refused, which can happen when the panel
      // has neither field.
      if (InCK == OutCK) {
        panelTell(QStringLiteral("调入仓库同调出仓库相同，请重新选择！"), notify);
        return false;
      }
      break;
    case 58:
      // Both members end up the same, with InCK taking precedence: "A" and "B" give "A" twice,
      // while an empty InCK with "B" gives "B" twice. The order of the two lines decides this.
      if (!InCK.isEmpty()) OutCK = InCK;
      if (!OutCK.isEmpty()) InCK = OutCK;
      break;
    case 62:
      // Two empty accounts are equal as well, so they are refused here even when TKType is 0 and
      // the field checks let them pass.
      if (InAccount == OutAccount) {
        panelTell(QStringLiteral("转入帐户跟转出帐户不能相同，请重新选择！"), notify);
        return false;
      }
      break;
    default:
      break;
  }
  return true;
}
