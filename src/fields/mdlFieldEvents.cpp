/*
 * Reacts to focus and Enter in a panel's fields: it fills choice lists on focus and resolves typed
 * text to a record on Enter. CtrlItems_GotFocus sends tree drop-downs to LoadCmbTreeList and combo
 * boxes to LoadFocusList, and IsLoadList on the item marks a list that need not be filled again.
 * CtrlItems_KeyPress either recalculates the total or runs RunLookup, whose result decides whether
 * the focus moves on and whether FillVenderBank copies bank data. Both handlers wrap their working
 * steps in ResumeNext, so a step that raises is dropped and the following ones still run.
 */
#include "fields/mdlFieldEvents.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QSet>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "lists/mdlComboFill.h"
#include "grid/mdlGridPop.h"
#include "lists/mdlCmbList.h"
#include "rights/mdlGroupFilter.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "trees/mdlIndex.h"

namespace fieldxfer {

// Walks the focus chain once, starting after w, and focuses the first widget of the same window
// that Tab could reach. The chain is circular, so arriving back at w means there is no candidate
// and the focus stays where it is.
void SendTab(QWidget* w) {
  if (!w) return;
  QWidget* next = w->nextInFocusChain();
  while (next && next != w) {
    const bool inside = w->isAncestorOf(next);  // an editable combo's own line edit
    // A widget with a focus proxy would hand the focus to another widget, possibly back into w, so
    // it is passed over.
    if (!inside && next->isEnabled() && next->isVisibleTo(w->window()) &&
        (next->focusPolicy() & Qt::TabFocus) && next->window() == w->window() &&
        !next->focusProxy()) {
      next->setFocus(Qt::TabFocusReason);
      return;
    }
    next = next->nextInFocusChain();
  }
}

}  // namespace fieldxfer

namespace mdlControl {

// Fills a tree drop-down once, and only when its field code maps to "department"; other trees are
// left as they are. IsLoadList is set last, so a missing database or a load that raises leaves it
// false and the next focus tries again.
void LoadCmbTreeList(ControlItem* item) {
  if (!item || item->IsLoadList || item->ControlType != CtrlImageCombo || !item->cmbTree) return;
  if (fieldxfer::GetStdFieldName(item->FieldName.toLower()) != QLatin1String("department")) return;
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
  const QString table = QStringLiteral("sys_ugroup");
  SetControlTag(item->cmbTree, table);
  mdlIndex::LoadIndexAllEx(item->cmbTree, *gSys.DB, 1, 0);
  item->IsLoadList = true;
}

namespace fieldevents_detail {

const QString kRestoreNone;

// The data-group condition on "GroupID" for a list or lookup of groupTable's records. Rights
// that cannot be read show none of the restricted groups rather than all of them.
QString GroupCondition(const QString& groupTable) {
  QString cond;
  // Callers read an empty condition as "no restriction", so a failure must not return cond, which
  // may still be empty and would then list every group.
  if (!ResumeNext([&] {
        cond = mdlSystem::GetGroupFilterSql(groupTable, QStringLiteral("GroupID"), 0, 0, 0);
      }))
    return QStringLiteral("GroupID In (0)");
  return cond;
}

// The list of a first-focus field; true when the field's text is given back afterwards.
bool LoadFocusList(ControlItem* item, QComboBox* cmb, const QString& listKey, qint32 lParm) {
  const QString k = listKey;
  auto is = [&k](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (k == QLatin1String(n)) return true;
    return false;
  };
  // The area lists are read from gDbSys, unlike the record lists further down, which use gSys.DB.
  // Rows with ParentID 0 serve corpcountry, and rows with ParentID 1 serve corpprovince and
  // jiguan.
  if (is({"corpcountry"})) {
    LoadComboListBySql(cmb, gDbSys.get(),
                       QStringLiteral("Select * From AreaGroup Where ParentID=0 Order By OrderNo"),
                       QStringLiteral("Name"), kRestoreNone, false);
    return true;
  }
  if (is({"corpprovince", "jiguan"})) {
    LoadComboListBySql(cmb, gDbSys.get(),
                       QStringLiteral("Select * From AreaGroup Where ParentID=1 Order By OrderNo"),
                       QStringLiteral("Name"), kRestoreNone, false);
    return true;
  }
  // Several field keys share one list here, so a fixed list name is passed instead of the field's
  // own key.
  if (is({"corptype", "corpkind"})) {
    mdlSystem::LoadCmbList(cmb, QStringLiteral("CorpKind"), true, 0);
    return true;
  }
  if (is({"primarybusiness", "trade", "corpindustry"})) {
    mdlSystem::LoadCmbList(cmb, QStringLiteral("trade"), true, 0);
    return true;
  }
  if (is({"nation"})) {
    mdlSystem::LoadCmbList(cmb, QStringLiteral("nation"), true, 0);
    return true;
  }
  // The list is capped at 50 rows, so a name absent from it may still exist; for empman, Enter
  // searches the table through RunLookup without that cap.
  if (is({"empman", "pzempman", "oldempman", "newempman"})) {
    QString memoryKey;
    LoadComboListBySql(cmb, gSys.DB.get(),
                       QStringLiteral("Select Top 50 * From RS_Employee Where ") +
                           QStringLiteral(" 1=1"),
                       QStringLiteral("Name"), memoryKey, true);
    return true;
  }
  if (is({"customer"})) {
    QString sql;
    // The Member source takes no group condition; Pub_Customer is restricted by the condition for
    // Pub_CusGroup.
    if (fieldxfer::gCustomerIsMember == 1) {
      sql = QStringLiteral("Select Top 50 * From Member Where  1=1");
    } else {
      QString cond = GroupCondition(QStringLiteral("Pub_CusGroup"));
      // An empty condition is replaced by one that is true for each row, since the SQL text
      // already ends in "Where" and needs something after it.
      if (cond.isEmpty()) cond = QStringLiteral(" 1=1");
      sql = QStringLiteral("Select Top 50 * From Pub_Customer Where ") + cond;
    }
    LoadComboListBySql(cmb, gSys.DB.get(), sql, QStringLiteral("Name"), kRestoreNone, false);
    return true;
  }
  if (is({"vender"})) {
    QString cond = GroupCondition(QStringLiteral("Pub_VenGroup"));
    if (cond.isEmpty()) cond = QStringLiteral(" 1=1");
    LoadComboListBySql(cmb, gSys.DB.get(),
                       QStringLiteral("Select Top 50 * From Pub_Vender") +
                           QStringLiteral(" Where ") + cond,
                       QStringLiteral("Name"), kRestoreNone, false);
    return true;
  }
  if (is({"dbid"})) {
    // Loaded by the field's own name, not the mapped key; returning false keeps whatever the load
    // leaves in the combo instead of putting the earlier text back.
    mdlSystem::LoadCmbList(cmb, item->FieldName, true, 0);
    return false;
  }
  // Any remaining field uses its mapped key as the list name. This is the one branch that hands
  // lParm on.
  mdlSystem::LoadCmbList(cmb, listKey, true, lParm);
  return true;
}

struct LookupSpec {
  QString table;
  QString firstColumn;  // the column the typed text is matched against first
  QString groupTable;   // "" : no group restriction
  // Lets a plain text box anchor the pick list, and makes the key handler try the bank fields once
  // a record is found.
  bool vendor = false;
};

// What a lookup on Enter ended with: the record that identifies the field's text (null when
// the lookup stopped without one) and whether the text names no record by its code.
struct LookupResult {
  RecordsetPtr record;
  bool noCodeMatch = false;
};

// Enter in a reference field: finds the record, or lets the user pick one from the table's
// code list, then looks the text up by its code.
LookupResult RunLookup(ControlItem* item, const LookupSpec& spec) {
  // Each early return below hands back these defaults, a null record and noCodeMatch false, so the
  // key handler neither moves the focus nor fills bank fields.
  LookupResult result;
  DataLink* db = gSys.DB.get();
  if (!db) return result;
  QString text = item->Text();
  QString cond = spec.groupTable.isEmpty()
                     ? QString()
                     : GroupCondition(spec.groupTable);
  if (cond.isEmpty()) cond = QStringLiteral(" 1=1");

  RecordsetPtr found = db->OpenRs(QStringLiteral("Select * From ") + spec.table +
                                      QStringLiteral(" Where ") + spec.firstColumn +
                                      QStringLiteral("=") + SqlStr(text) +
                                      QStringLiteral(" And ") + cond,
                                  2, 3, 3, 300);
  if (!found) return result;
  if (found->RecordCount() < 1) {
    QWidget* anchor = item->cmbBox.data();
    if (!anchor && spec.vendor) anchor = item->txtBox.data();
    // A plain text box of an employee or equipment type offers no pick list.
    if (!anchor) return result;
    QString chosenName;
    if (!mdlGridEx::ShowPopCodeListByKey(anchor, text, spec.table, chosenName, cond))
      return result;
    item->SetText(chosenName);
    found.reset();
  }
  RecordsetPtr byCode = db->OpenRs(QStringLiteral("Select * From ") + spec.table +
                                       QStringLiteral(" Where Code=") + SqlStr(text),
                                   2, 3, 3, 300);
  if (!byCode) return result;
  result.noCodeMatch = byCode->RecordCount() < 1;
  // A vendor accepted by its name is no code: its own record still identifies it.
  result.record = result.noCodeMatch ? found : byCode;
  // A record kept here has at least one row: byCode matched, or found was not reset because its
  // own query had rows.
  if (result.record) result.record->MoveFirst();
  return result;
}

// net amount × (1 + tax rate / 100) into "TotalPrice".
void CalcTotalPrice(ControlItems* ctrls) {
  ControlItem* net = ctrls->GetItem(QStringLiteral("SumNoTax"));
  if (!net) return;
  ControlItem* cess = ctrls->GetItem(QStringLiteral("Cess"));
  ControlItem* total = ctrls->GetItem(QStringLiteral("TotalPrice"));
  const double amount = vb::Val(net->Text());
  const double rate = cess ? vb::Val(cess->Text()) : 0.0;
  if (!total) return;
  // With 200 in SumNoTax and 25 in Cess this gives 200 × (0.25 + 1) = 250. A missing or empty Cess
  // counts as 0, so the total then equals the net amount.
  total->SetText(vb::CStr(amount * (rate / 100.0 + 1.0)));
}

}  // namespace fieldevents_detail

// Rebuilds the combo's list from the card type currently shown in memcardtype. One type empties
// and disables the combo and the password fields, two others load a list and enable them, and any
// other text changes nothing.
void LoadCardTypeList(ControlItems* ctrls, QComboBox* cmb) {
  ControlItem* card = ctrls->GetItem(QStringLiteral("memcardtype"));
  if (!card || !card->cmbBox) return;
  const QString kind = card->cmbBox->currentText();
  auto enablePwd = [ctrls](bool on) {
    // Each field has its own ResumeNext, so a failure on pwd does not keep pwdex from being
    // switched.
    for (const char* f : {"pwd", "pwdex"})
      if (ControlItem* p = ctrls->GetItem(QString::fromLatin1(f))) ResumeNext([&] { p->SetEnabled(on); });
  };
  if (kind == QStringLiteral("折扣卡")) {
    cmb->clear();
    cmb->setEnabled(false);
    enablePwd(false);
    return;
  }
  QString sql;
  // The two card types split one table by YHType, value 3 against the other values, so their lists
  // share no row.
  if (kind == QStringLiteral("储值卡"))
    sql = QStringLiteral("Select * From Mem_YHType Where YHType<>3 Order By OrderNo");
  else if (kind == QStringLiteral("计次卡"))
    sql = QStringLiteral("Select * From Mem_YHType Where YHType=3 Order By OrderNo");
  else
    return;
  cmb->clear();
  cmb->setEnabled(true);
  // A load that raises is dropped here, so the password fields are still enabled afterwards.
  ResumeNext([&] {
    QString memoryKey;
    LoadComboListBySql(cmb, gSys.DB.get(), sql, QStringLiteral("Name"), memoryKey, true);
  });
  enablePwd(true);
}

void CtrlItems_GotFocus(ControlItems* ctrls, ControlItem* item, qint32& lParm) {
  using namespace fieldevents_detail;
  if (!ctrls || !item) return;
  if (item->ControlType == CtrlImageCombo) {
    ResumeNext([&] { LoadCmbTreeList(item); });
    return;
  }
  if (item->ControlType != CtrlComboBox || !item->cmbBox) return;
  QComboBox* cmb = item->cmbBox;
  // Taken before any list is loaded, because refilling a combo can change its text; it is written
  // back at the end.
  const QString text = item->Text();
  const QString listKey = fieldxfer::GetStdFieldName(item->FieldName).toLower();

  if (listKey == QLatin1String("corpcity")) return;  // follows the chosen province
  // Tested ahead of IsLoadList because this list depends on another field's choice, so it has to
  // be rebuilt on each focus.
  if (listKey == QLatin1String("yhtype")) {
    ResumeNext([&] { LoadCardTypeList(ctrls, cmb); });
    return;
  }
  if (item->IsLoadList) return;
  // Stays true when LoadFocusList raises, so the text is given back after a failed load too.
  bool textBack = true;
  ResumeNext([&] { textBack = LoadFocusList(item, cmb, listKey, lParm); });
  // Set after a failed load as well, so the same query is not repeated at each focus. Code that
  // wants the list filled again on focus has to clear the flag.
  item->IsLoadList = true;
  if (textBack) ResumeNext([&] { item->SetText(text); });
}

// Acts only on Enter (13) in text boxes, combo boxes and date pickers. KeyAscii is read but not
// changed, so the caller gets the same key back.
void CtrlItems_KeyPress(ControlItems* ctrls, ControlItem* item, int& KeyAscii) {
  using namespace fieldevents_detail;
  if (!ctrls || !item) return;
  const QString stdKey = fieldxfer::GetStdFieldName(item->FieldName).toLower();
  if (KeyAscii != 13) return;
  const int t = item->ControlType;
  if (t != CtrlTextBox && t != CtrlComboBox && t != CtrlDTPicker) return;

  // The rule is chosen by the plain lower-cased code. The mapped stdKey goes only to
  // FillVenderBank, which tests it again, so a field can be looked up as a vendor and still get no
  // bank data.
  const QString code = item->FieldName.toLower();
  if (code == QLatin1String("sumnotax") || code == QLatin1String("cess")) {
    ResumeNext([&] { CalcTotalPrice(ctrls); });
    return;
  }
  LookupSpec spec;
  // Employees are matched by Code first, vendors and equipment types by Name. Equipment types name
  // no group table, so no group condition applies to them.
  if (code == QLatin1String("empman")) {
    spec = {QStringLiteral("RS_Employee"), QStringLiteral("Code"), QStringLiteral("RS_EmpGroup")};
  } else if (code == QLatin1String("vender") || code == QLatin1String("skcorp") ||
             code == QLatin1String("factory")) {
    spec = {QStringLiteral("Pub_Vender"), QStringLiteral("Name"), QStringLiteral("Pub_VenGroup"),
            true};
  } else if (code == QLatin1String("equiptype")) {
    spec = {QStringLiteral("Equip_Type"), QStringLiteral("Name"), QString()};
  } else {
    return;
  }

  LookupResult found;
  // If the lookup raises, found keeps its defaults and neither of the two steps below runs.
  ResumeNext([&] { found = RunLookup(item, spec); });
  // A text that names no record by its code was accepted by name: on to the next field.
  if (found.noCodeMatch) ResumeNext([&] { fieldxfer::SendTab(item->mCtrl); });
  if (spec.vendor && found.record)
    ResumeNext([&] { FillVenderBank(stdKey, ctrls, found.record.get()); });
}

// Copies bank columns from the record's current row, so the caller must have placed it on a row;
// RunLookup does this with MoveFirst. Keys other than vender and skcorp, and a record at either
// end, write nothing.
bool FillVenderBank(const QString& strKey, ControlItems* ctrls, Recordset* rs) {
  const QString key = strKey.toLower();
  if (key != QLatin1String("vender") && key != QLatin1String("skcorp")) return false;
  if (!ctrls || !rs || rs->Eof() || rs->Bof()) return false;
  // CorpBankName feeds two fields, and whichever of them the panel has receives it.
  static const std::pair<const char*, const char*> kBank[] = {
      {"SKCode", "CorpBankNumber"}, {"SKBankName", "CorpBankName"}, {"CusText1", "CorpBankName"}};
  for (const auto& [field, column] : kBank) {
    ControlItem* item = ctrls->GetItem(QString::fromLatin1(field));
    // A field the panel lacks or a column the record lacks skips just this pair.
    if (!item || !rs->HasField(QString::fromLatin1(column))) continue;
    item->SetText(vb::CStr(rs->Value(QString::fromLatin1(column))));
  }
  return false;
}

// Gives 1 when the code is in the set, in any letter case, and 0 otherwise. The code is not mapped
// through GetStdFieldName, so one that merely maps to a listed code yields 0. ButtonRule chooses
// its action from a separate list of keys, so adding a rule there does not extend this set.
qint32 HasLookupButton(const QString& fieldCode) {
  static const QSet<QString> kCodes = {
      QStringLiteral("filepath"),   QStringLiteral("gdpath"),      QStringLiteral("customer"),
      QStringLiteral("vender"),     QStringLiteral("y_corpname"),  QStringLiteral("j_corpname"),
      QStringLiteral("clcode"),     QStringLiteral("clname"),      QStringLiteral("htcode"),
      QStringLiteral("projname"),   QStringLiteral("xmname"),      QStringLiteral("zlcode"),
      QStringLiteral("zlname"),     QStringLiteral("empman"),      QStringLiteral("userlistsee"),
      QStringLiteral("subname"),    QStringLiteral("groupid"),     QStringLiteral("department")};
  return kCodes.contains(fieldCode.toLower()) ? 1 : 0;
}

}  // namespace mdlControl
