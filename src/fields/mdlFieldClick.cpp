/*
 * Reacts to a click on a panel's combo box, check box or button by changing other fields of the
 * same panel. CtrlItems_Click is the entry: it turns the field's name into a lower-case key and
 * passes combo boxes to a rule from ComboRules, check boxes to CheckBoxRule and buttons to
 * ButtonRule. The combo rules mostly take the chosen entry's number or text, look up a row, and
 * then refill another list, fill in fields or switch them on and off. Apart from the fixed rule
 * table, results are kept in the fields themselves, in their text, tag and load flag.
 */
#include "fields/mdlFieldClick.h"

#include <QComboBox>
#include <QHash>
#include <functional>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "lists/mdlComboFill.h"
#include "fields/mdlFieldCheck.h"
#include "fields/mdlFieldClickUtil.h"
#include "fields/mdlFieldEvents.h"
#include "fields/mdlFieldPick.h"
#include "lists/mdlDict.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "system/SysGlobals.h"

namespace mdlControl {

namespace {

using namespace fieldclick;

using ClickRule = std::function<void(ControlItems*, ControlItem*)>;

// A borrowed pointer, null while no data file is connected. The province and city rules use gDbSys
// instead.
DataLink* ClickDb() { return gSys.DB.get(); }

// Clears a combo list and fills it from a query, the remembered entry chosen again when asked
// (which raises that field's own click through its host).
void ClickRefill(QComboBox* cmb, DataLink* db, const QString& sql, const QString& column, bool remember) {
  cmb->clear();
  LoadComboListBySql(cmb, db, sql, column, QString(), remember);
}

// ---- cascading lists ------------------------------------------------------------------------

void ClickDeptFirst(ControlItems* ctrls, ControlItem* item) {
  // Choosing the entry with number 5 lists the groups whose ParentID is 5. A panel without
  // DeptSecond has nothing to refill.
  ControlItem* second = ctrls->GetItem(QStringLiteral("DeptSecond"));
  if (!second) return;
  qint32 parent = 0;  // no chosen entry: the top-level groups
  Step([&] { parent = SelectedData(item); });
  ClickRefill(ComboOf(second), ClickDb(),
              QStringLiteral("Select * From Sys_UGroup Where ParentID=") + QString::number(parent) +
                  QStringLiteral(" Order By ParentID,ID"),
              QStringLiteral("Name"), true);
}

void ClickCorpProvince(ControlItems* ctrls, ControlItem* item) {
  ControlItem* city = ctrls->GetItem(QStringLiteral("CorpCity"));
  if (!city) return;
  qint32 province = 0;
  Step([&] { province = SelectedData(item); });
  // The city remembered for this list is not chosen again, because it may belong to another
  // province.
  ClickRefill(ComboOf(city), gDbSys.get(),
              QStringLiteral("Select * From AreaCity Where ObjID=") + QString::number(province) +
                  QStringLiteral(" Order By OrderNo"),
              QStringLiteral("City"), false);
}

// Takes the city from the panel, not from the clicked item. The row is found by the chosen entry's
// number, so a typed city that is no entry of the list does not lead to a post code by its name.
void ClickCorpCity(ControlItems* ctrls, ControlItem*) {
  ControlItem* post = ctrls->GetItem(QStringLiteral("CorpPost"));
  if (!post) return;
  ControlItem* province = Required(ctrls, QStringLiteral("CorpProvince"));
  ControlItem* city = ctrls->GetItem(QStringLiteral("CorpCity"));
  if (!city || province->Text().isEmpty() || city->Text().isEmpty()) return;
  qint32 id = 0;
  Step([&] { id = SelectedData(city); });
  RecordsetPtr rs = Query(gDbSys.get(), QStringLiteral("Select * From AreaCity Where ID=") + QString::number(id));
  // The table's first column is the post code.
  if (HasRow(rs.get()) && rs->FieldCount() > 0) post->SetText(vb::CStr(rs->Value(0)));
}

// Does two separate things: it fills deptcode from the type row of that name, and, only when
// UseGroup is 1, narrows the BGMan list to the chosen group. A name without a type row does not
// stop the second part.
void ClickDepartment(ControlItems* ctrls, ControlItem* item) {
  RecordsetPtr rs =
      Query(ClickDb(), QStringLiteral("Select * From Pub_TypeDetail Where Name=") + SqlStr(item->Text()));
  if (HasRow(rs.get()))
    Step([&] { SetIfPresent(ctrls, QStringLiteral("deptcode"), Col(rs.get(), QStringLiteral("Code"))); });
  if (gSys.UseGroup != 1) return;
  ControlItem* custodian = Required(ctrls, QStringLiteral("BGMan"));
  qint32 group = 0;
  Step([&] { group = SelectedData(item); });
  ClickRefill(ComboOf(custodian), ClickDb(),
              QStringLiteral("Select * From v_RS_Employee where GroupID=") + QString::number(group) +
                  QStringLiteral(" And AuthGrade>0"),
              QStringLiteral("Name"), true);
  // Its own first focus must not load the whole staff list over this one.
  custodian->IsLoadList = true;
}

void ClickEquipType(ControlItems* ctrls, ControlItem* item) {
  ControlItem* sub = ctrls->GetItem(QStringLiteral("equiptypex"));
  if (!sub) return;
  // The flag is down while the list is rebuilt and goes up last, even for a blank type. It tells
  // the field's first focus that the list is loaded, so an intentionally empty list is not
  // replaced by the full one.
  sub->IsLoadList = false;
  QComboBox* cmb = ComboOf(sub);
  // Cleared before the type is looked at, so a blank type does not leave the sub-types of the
  // previous one on show.
  cmb->clear();
  // Without a type there are no sub-types to list (a query without a condition would fail).
  const QString type = item->Text();
  if (!type.isEmpty())
    LoadComboListBySql(cmb, ClickDb(), QStringLiteral("Select  * From Equip_TypeX Where  EquipType=") + SqlStr(type),
                       QStringLiteral("Name"), QString(), true);
  sub->IsLoadList = true;
}

// ---- fields switched by a state -------------------------------------------------------------

void ClickZZState(ControlItems* ctrls, ControlItem* item) {
  // The shipped staff form has no leaving date: choosing a state there must not log an error
  // each time, so a form without the field is left as it is (as loading the record does).
  qint32 state = 0;
  Step([&] { state = SelectedData(item); });
  // Only state 1 opens the date; any other state, or no chosen entry, locks it.
  EnableIfPresent(ctrls, QStringLiteral("LZDate"), state == 1);
}

void ClickJHType(ControlItems* ctrls, ControlItem* item) {
  // Kind 2 locks the three fields CalcNextDate works from; every other kind, including no choice
  // (0), opens them.
  qint32 kind = 0;
  Step([&] { kind = SelectedData(item); });
  for (const char* f : {"DateL", "PeriodUnit", "Period"}) EnableIfPresent(ctrls, QString::fromLatin1(f), kind != 2);
}

void ClickWXType(ControlItems* ctrls, ControlItem* item) {
  // Decided by the entry's text, not its number, so the wording in the list has to match exactly.
  const bool upkeep = item->Text() == QStringLiteral("保养");
  for (const char* f : {"BYType", "WXEndDate"}) EnableIfPresent(ctrls, QString::fromLatin1(f), upkeep);
}

// ---- member grades, discounts and cards -----------------------------------------------------

void ClickYHType(ControlItems*, ControlItem* item) {
  qint32 id = 0;
  Step([&] { id = SelectedData(item); });
  // The dictionary key is "K" and the entry's number, so entry 3 is looked up as "K3". When
  // nothing is found the tag keeps its earlier value.
  if (const clsCalcParm* type = mdlSystem::YHTypeDict().Find(QStringLiteral("K") + QString::number(id)))
    item->SetTag(vb::CStr(type->Value));
}

void ClickMemGrade(ControlItems* ctrls, ControlItem* item) {
  qint32 id = 0;
  Step([&] { id = SelectedData(item); });
  RecordsetPtr rs = Query(ClickDb(), QStringLiteral("Select * From Mem_Grade Where ID=") + QString::number(id));
  QString agio = QStringLiteral("1");  // a grade that is gone gives no discount
  if (HasRow(rs.get())) Step([&] { agio = NumCol(rs.get(), QStringLiteral("Agio")); });
  // Written for a missing grade too, so the tag and yhagio do not keep the figure of the grade
  // chosen before.
  item->SetTag(agio);
  SetIfPresent(ctrls, QStringLiteral("yhagio"), agio);
}

// The clicked card type is not read here; the panel is handed on together with the yhtype list to
// be refilled.
void ClickMemCardType(ControlItems* ctrls, ControlItem*) {
  ControlItem* kinds = ctrls->GetItem(QStringLiteral("yhtype"));
  if (!kinds) return;
  LoadCardTypeList(ctrls, ComboOf(kinds));
}

// ---- fill-ins from a looked-up row ----------------------------------------------------------

void ClickPaymentPlan(ControlItems* ctrls, ControlItem* item) {
  qint32 id = 0;
  Step([&] { id = SelectedData(item); });
  RecordsetPtr rs = Query(ClickDb(), QStringLiteral("Select * From HT_SFJH Where ID=") + QString::number(id));
  // Unlike the other lookups, which return quietly, a missing plan is raised as an error and ends
  // in the trap of CtrlItems_Click, before any field was changed.
  if (!HasRow(rs.get())) RaiseError(VbErr::AdoNoCurrentRecord, QStringLiteral("没有收付款计划: ") + QString::number(id));
  Recordset* plan = rs.get();
  // The clicked field itself carries the plan's HTSFType as its tag; the other columns go to
  // fields of the panel. Each fill is a step of its own.
  Step([&] { item->SetTag(NumCol(plan, QStringLiteral("HTSFType"))); });
  Step([&] { SetIfPresent(ctrls, QStringLiteral("YSMoney"), NumCol(plan, QStringLiteral("YSMoney"))); });
  Step([&] { SetIfPresent(ctrls, QStringLiteral("WSFMoney"), NumCol(plan, QStringLiteral("WSFMoney"))); });
  Step([&] {
    if (ControlItem* due = ctrls->GetItem(QStringLiteral("YSDate"))) {
      const QString date = Col(plan, QStringLiteral("YSDate"));
      // A date picker takes only a date; a plan without a due date leaves it as it was.
      if (due->ControlType != CtrlDTPicker || vb::IsDate(date)) due->SetValue(date);
    }
  });
  Step([&] { SetIfPresent(ctrls, QStringLiteral("YiShouMoney"), Col(plan, QStringLiteral("YiShouMoney"))); });
}

// Serves both directions between account code and account name: byColumn is searched for the
// field's text and fromColumn is copied to target. The column name goes into the statement
// unquoted, so callers pass only fixed names; the user's text goes through SqlStr.
void ClickBankBy(ControlItems* ctrls, ControlItem* item, const char* byColumn, const char* target,
                 const char* fromColumn) {
  RecordsetPtr rs = Query(ClickDb(), QStringLiteral("Select * From Pub_Bank Where ") + QLatin1String(byColumn) +
                                         QLatin1Char('=') + SqlStr(item->Text()));
  if (!HasRow(rs.get())) return;
  Step([&] { SetIfPresent(ctrls, QLatin1String(target), Col(rs.get(), QLatin1String(fromColumn))); });
}

// Name and number must both match the row. A typed text without a chosen entry, or a text changed
// after the choice, finds nothing and leaves GCLBCode as it was.
void ClickGCLB(ControlItems* ctrls, ControlItem* item) {
  qint32 id = 0;
  Step([&] { id = SelectedData(item); });
  RecordsetPtr rs = Query(ClickDb(), QStringLiteral("Select * From Pub_TypeDetail Where Name=") + SqlStr(item->Text()) +
                                         QStringLiteral(" And ID=") + QString::number(id) + QStringLiteral("  "));
  if (!HasRow(rs.get())) return;
  // Asked for only after a row was found, so a panel without GCLBCode matters only when there is a
  // code to write.
  ControlItem* code = Required(ctrls, QStringLiteral("GCLBCode"));
  Step([&] { code->SetText(Col(rs.get(), QStringLiteral("Code"))); });
}

void ClickEmpMan(ControlItems* ctrls, ControlItem* item) {
  RecordsetPtr rs = Query(ClickDb(), QStringLiteral("Select NewDepartMent, Tel,MobileTel From RS_Employee Where Name=") +
                                         SqlStr(item->Text()));
  if (!HasRow(rs.get())) return;
  Step([&] { SetIfPresent(ctrls, QStringLiteral("custom3"), Col(rs.get(), QStringLiteral("Tel"))); });
  // Value(0) is NewDepartMent because it is the first column of the Select above; reordering that
  // list would put another column in the field.
  SetIfPresent(ctrls, QStringLiteral("NewDepartMent"), vb::CStr(rs->Value(0)));
}

void ClickProjName(ControlItems* ctrls, ControlItem* item) {
  qint32 id = 0;  // the contract is found by its name
  UpdateCtrlByContract(QStringLiteral("HTB"), ctrls, item->Text(), id);
}

// Every combo key with its rule; a key not listed does nothing.
const QHash<QString, ClickRule>& ComboRules() {
  // Built once on the first click and shared by all panels, so the rules must not hold on to a
  // panel. Keys have to be lower case, because the lookup key is lowered before the search.
  static const QHash<QString, ClickRule> rules = {
      {QStringLiteral("deptfirst"), ClickDeptFirst},
      {QStringLiteral("deptsecond"), [](ControlItems*, ControlItem*) {}},
      {QStringLiteral("corpprovince"), ClickCorpProvince},
      {QStringLiteral("corpcity"), ClickCorpCity},
      {QStringLiteral("department"), ClickDepartment},
      {QStringLiteral("equiptype"), ClickEquipType},
      {QStringLiteral("wxstate"),
       [](ControlItems* c, ControlItem* i) {
         // The field opens only on this exact text; every other state locks it.
         EnableIfPresent(c, QStringLiteral("wxenddate"), i->Text() == QStringLiteral("已结束"));
       }},
      {QStringLiteral("zzstate"), ClickZZState},
      {QStringLiteral("jhtype"), ClickJHType},
      {QStringLiteral("wxtype"), ClickWXType},
      {QStringLiteral("yhtype"), ClickYHType},
      {QStringLiteral("memgrade"), ClickMemGrade},
      {QStringLiteral("memcardtype"), ClickMemCardType},
      {QStringLiteral("flowid"),
       [](ControlItems* c, ControlItem* i) { SetIfPresent(c, QStringLiteral("flowname"), i->Text()); }},
      {QStringLiteral("dbid"), [](ControlItems* c, ControlItem* i) { SetIfPresent(c, QStringLiteral("DBName"), i->Text()); }},
      {QStringLiteral("sfkname"), ClickPaymentPlan},
      {QStringLiteral("accountcode"),
       [](ControlItems* c, ControlItem* i) { ClickBankBy(c, i, "Code", "AccountName", "Name"); }},
      // The account number, not the bank's code.
      {QStringLiteral("accountname"),
       [](ControlItems* c, ControlItem* i) { ClickBankBy(c, i, "Name", "AccountCode", "BANKAccount"); }},
      {QStringLiteral("gclb"), ClickGCLB},
      {QStringLiteral("empman"), ClickEmpMan},
      {QStringLiteral("projname"), ClickProjName},
      {QStringLiteral("period"), [](ControlItems* c, ControlItem*) { CalcNextDate(c); }},
      {QStringLiteral("periodunit"), [](ControlItems* c, ControlItem*) { CalcNextDate(c); }},
  };
  return rules;
}

// Check boxes are matched by their own code.
void CheckBoxRule(ControlItems* ctrls, ControlItem* item, const QString& code) {
  // Only a value of 1 counts as ticked; an empty value reads as 0 and so as not ticked.
  const bool ticked = vb::Val(item->Value()) == 1;
  if (code == QLatin1String("usedaysflag")) {
    Required(ctrls, QStringLiteral("EndDate"))->SetEnabled(ticked);
  } else if (code == QLatin1String("wxcorptype")) {
    // The tick swaps two sets of fields: ticked locks these seven and opens JHEndDate, unticked
    // does the reverse.
    for (const char* f : {"PZMan", "SendDate", "WXCust1", "WXDate", "WXCust3", "ReqMan", "WXEndDate"})
      EnableIfPresent(ctrls, QString::fromLatin1(f), !ticked);
    EnableIfPresent(ctrls, QStringLiteral("JHEndDate"), ticked);
  }
  // A check box coded zzstate has no rule: the leave date follows the state list only.
}

}  // namespace

void CtrlItems_Click(ControlItems* CtrlItems, ControlItem* Item) {
  if (!CtrlItems || !Item) return;
  const int type = Item->ControlType;
  // Other control types are left before any name is worked out, so a click on a text box or grid
  // has no effect here.
  if (type != CtrlComboBox && type != CtrlCheckBox && type != CtrlCommandButton) return;
  const QString code = Item->FieldName.toLower();
  // Combo boxes and buttons go by the standard name of the field, so renamed variants can share
  // one rule. A check box gets an empty key, as its rule compares the field's own code.
  const QString key = type == CtrlCheckBox ? QString() : fieldxfer::GetStdFieldName(code).toLower();
  // The single trap around all rules: an error raised in one of them, such as the missing plan in
  // ClickPaymentPlan, ends here and the rest of that rule is skipped, while fields it already
  // changed stay changed.
  ErrorTrap(
      kSource, QStringLiteral("CtrlItems_Click"),
      [&] {
        if (type == CtrlCheckBox) {
          CheckBoxRule(CtrlItems, Item, code);
        } else if (type == CtrlCommandButton) {
          ButtonRule(CtrlItems, Item, key);
        } else {
          const auto& rules = ComboRules();
          const auto it = rules.constFind(key);
          if (it != rules.constEnd()) it.value()(CtrlItems, Item);
        }
      },
      key);
}

}  // namespace mdlControl
