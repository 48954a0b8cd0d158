// The equipment register brought up to date after a record with page rows was saved: state
// words, location, keeper, inspection data, monthly statistics and plan states of the pieces of
// equipment a repair, inspection, use, issue, return, transfer, running or disposal record
// names. The rule is chosen by the record's grid type; a grid type without a rule changes
// nothing.
//
// It runs inside the save's transaction. A failing statement or rule is logged and the save
// goes on: the record itself is what the user asked to keep, and the register can be
// recomputed. Values from fields and cells are quoted (SqlStr), equipment IDs are numbers.
#include <QComboBox>
#include <QDateTime>

#include "approval/dlgInputExPages.h"
#include "approval/dlgInputExPagesLinks.h"
#include "approval/mdlInputPagesCells.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "grid/clsMtl.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "input/dlgInputEx.h"
#include "input/mdlInputFields.h"
#include "objects/mdlObjectInfo.h"
#include "objects/mdlObjectUtil.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"

namespace {

using inputpages::kInputPagesSource;
using inputpages::PageCell;
using inputpages::PageCellID;
const QString kEqProcedure = QStringLiteral("CalcProp");
constexpr qint32 kEqDisposalType = 6074;

// Whether disposed equipment is to leave the register.
bool AskRemoveDisposed() {
  return MsgBox(QStringLiteral("以下报废设备将从主设备表中删除，删除后可以在报废查询中查询这些报废的设备,"
                               "是否从主设备表中移除这些设备？"),
                vbOKCancel | vbQuestion) == vbOK;
}


// One run of the recalculation: the dialog's record, its page grid and its field panel.
class EqRun {
 public:
  // removeAnswer: the disposal question's answer when the save asked it before writing
  // (1 remove, 0 keep), -1 when it is to be asked here.
  EqRun(dlgInputEx& d, FlexGrid* grid, ControlItems* ctrls, qint32 removeAnswer)
      : d_(d), grid_(grid), ctrls_(ctrls), removeAnswer_(removeAnswer) {}

  void Run();

 private:
  // ---- the rules by grid type ----
  void Repair();
  void PlanRow();
  void Inspection();
  void Use();
  void IssueReceipt();
  void Return();
  void Transfer();
  void Running();
  void Disposal();

  // ---- panel fields ----
  // A field the rule cannot do without; its absence ends the recalculation.
  ControlItem* Required(const QString& name) const { return inputpages::RequiredField(ctrls_, name); }
  QString OptionalText(const QString& name) const { return mdlInputFields::FieldText(ctrls_, name); }
  // The field's value as a number: check boxes 0/1, other fields the leading number of their text.
 public:
  static double Number(const ControlItem* item) {
    const QVariant v = item->Value();
    return vb::Val(v.isNull() ? QVariant(item->Text()) : v);
  }
 private:
  static QDate Date(const ControlItem* item) {
    const QVariant v = item->Value();
    bool ok = false;
    const QDateTime dt = vb::CDate(v.isNull() || v.toString().isEmpty() ? QVariant(item->Text()) : v, &ok);
    if (!ok) RaiseError(VbErr::TypeMismatch, QStringLiteral("类型不匹配：") + item->FieldName);
    return dt.date();
  }
  // The group chosen in the GroupID field; -1 without the field or without a choice.
  qint32 ChosenGroup() const;

  // ---- page rows ----
  int FirstRow() const { return grid_ ? grid_->FixedRows() : 0; }
  int EndRow() const { return grid_ ? grid_->Rows() : 0; }
  bool HasDataRows() const { return EndRow() > FirstRow(); }
  // A cell by column key; a column the grid lacks reads as empty, and the rule goes on.
  QString Cell(int row, const QString& key) const { return PageCell(grid_, row, key); }
  qint32 CellID(int row, const QString& key) const { return PageCellID(grid_, row, key); }
  void Progress(int row) const {
    if (EndRow() > 0) frmMain::SetProgressValue(qRound(row * 100.0 / EndRow()));
  }

  // ---- statements and services ----
  // The register's statements are independent; a failing one is logged and the next runs.
  static void Exec(const QString& sql) {
    if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
    if (!gSys.DB->Execute(sql, 600))
      LogTrappedError(kInputPagesSource, kEqProcedure, sql, VbErr::AdoFailed, gSys.DB->LastError());
  }
  static QString WhereID(qint32 id) { return QStringLiteral(" Where ID=") + QString::number(id); }
  static void CalcTJ(const QString& kind, qint32 equipID, const QDate& month) {
    if (PageLinks().CalcEquipTJ) PageLinks().CalcEquipTJ(kind, equipID, month.year(), month.month());
  }
  static void EquipState(const QString& state, qint32 equipID) {
    if (PageLinks().UpdateEquipMentState) PageLinks().UpdateEquipMentState(state, equipID);
  }
  static void PlanExecuted(const QString& table, const QString& date, qint32 planID) {
    if (PageLinks().UpdatJHAllByID) PageLinks().UpdatJHAllByID(table, date, planID);
  }
  static void MaintenanceMarks(qint32 mode, qint32 equipID, const QString& billCode, const QString& kind,
                               const QString& date) {
    if (PageLinks().UpdateEquipMentBYMark) PageLinks().UpdateEquipMentBYMark(mode, equipID, billCode, kind, date);
  }

  dlgInputEx& d_;
  FlexGrid* grid_;
  ControlItems* ctrls_;
  qint32 removeAnswer_;
};

void EqRun::Run() {
  switch (d_.mlngGridType) {
    case 6003: Repair(); break;
    case 6021:
    case 6025: PlanRow(); break;
    case 6022: Inspection(); break;
    case 6026: Use(); break;
    case 6027:
    case 6038: IssueReceipt(); break;
    case 6073: Return(); break;
    case 6053:
    case 6082: Transfer(); break;
    case 6060: Running(); break;
    case kEqDisposalType: Disposal(); break;
    default: break;
  }
}

// Repair days of the owner for each month the repair touches, the plan it carries out, its
// state words and maintenance marks, and the issue bill of the spare parts on its page.
void EqRun::Repair() {
  const qint32 owner = d_.mlngObjID;
  ControlItem* wxDate = Required(QStringLiteral("WXDate"));
  ControlItem* wxState = Required(QStringLiteral("WXState"));
  ControlItem* billCode = Required(QStringLiteral("BillCode"));
  ControlItem* wxEnd = Required(QStringLiteral("WXEndDate"));
  // Every field is read before anything is written, so a record lacking one changes nothing.
  const QDate start = Date(wxDate);
  const QDate end = Date(wxEnd);
  CalcTJ(QStringLiteral("WHDays"), owner, start);
  // Year and month both: a repair from January to January of the next year touches two months.
  if (end.month() != start.month() || end.year() != start.year()) CalcTJ(QStringLiteral("WHDays"), owner, end);
  if (d_.mlngRelID != 0) PlanExecuted(QStringLiteral("Equip_WXJH"), wxEnd->Text(), d_.mlngRelID);
  EquipState(wxState->Text(), owner);
  Exec(QStringLiteral("Update EquipMent Set WXState=") + SqlStr(wxState->Text()) + WhereID(owner) + QLatin1Char(' '));
  MaintenanceMarks(0, owner, billCode->Text(), OptionalText(QStringLiteral("BYType")), wxEnd->Text());

  ControlItem* corp = ctrls_->GetItem(QStringLiteral("WXCorpType"));
  if ((corp ? Number(corp) : 0) != 0 || !HasDataRows()) return;
  PageOrderHeader header;
  header.OrderType = 6003;
  header.Code = billCode->Text();
  header.OutCK = QStringLiteral("配件仓库");
  bool anyLive = false;
  for (int row = FirstRow(); row < EndRow() && !anyLive; ++row) {
    const clsMtlPtr mtl = mdlMtl::MtlOfRowData(grid_->RowData(row));
    anyLive = mtl && vb::Val(mtl->Field(QStringLiteral("EditFlag"))) == 0;
  }
  if (anyLive && PageLinks().BuildRelOrder)
    PageLinks().BuildRelOrder(header, 51, grid_, vb::FormatDateYMD(QDateTime::currentDateTime()));
}

// A plan record is itself a plan row: its state follows its dates.
void EqRun::PlanRow() {
  if (PageLinks().UndateJHState) PageLinks().UndateJHState(d_.mstrTableName, d_.mlngID, d_.mAdoRs.get());
}

void EqRun::Inspection() {
  ControlItem* jyDate = Required(QStringLiteral("JYDate"));
  ControlItem* jyState = Required(QStringLiteral("JYState"));
  for (int row = FirstRow(); row < EndRow(); ++row) {
    const qint32 equip = CellID(row, QStringLiteral("ObjID"));
    const qint32 plan = CellID(row, QStringLiteral("RelID"));
    if (plan != 0) PlanExecuted(QStringLiteral("Equip_JYJH"), jyDate->Text(), plan);
    EquipState(jyState->Text(), equip);
    Exec(QStringLiteral("Update EquipMent Set JYZSCode=") + SqlStr(Cell(row, QStringLiteral("ZSCode"))) +
         WhereID(equip));
    Exec(QStringLiteral("Update EquipMent Set JYState=") + SqlStr(jyState->Text()) + QStringLiteral(",JYResult=") +
         SqlStr(Cell(row, QStringLiteral("JYResult"))) + QStringLiteral(" ") + WhereID(equip));
    if (PageLinks().UpdateEquipMentJYDate) PageLinks().UpdateEquipMentJYDate(equip, plan);
  }
}

void EqRun::Use() {
  const QDate begin = Date(Required(QStringLiteral("SYBeginDate")));
  for (int row = FirstRow(); row < EndRow(); ++row) {
    CalcTJ(QStringLiteral("SYDays"), CellID(row, QStringLiteral("ObjID")), begin);
    Progress(row);
  }
}

void EqRun::IssueReceipt() {
  for (int row = FirstRow(); row < EndRow(); ++row) {
    mdlDoc::CalcEquipSBAmount(CellID(row, QStringLiteral("ObjID")), 0);
    Progress(row);
  }
}

// Returned equipment is back at the base, in the state the return names.
void EqRun::Return() {
  for (int row = FirstRow(); row < EndRow(); ++row) {
    const qint32 equip = CellID(row, QStringLiteral("ObjID"));
    mdlDoc::CalcEquipSBAmount(equip, 0);
    Exec(QStringLiteral("Update EquipMent Set ProjName='基地',Address='基地',UseState=") +
         SqlStr(Cell(row, QStringLiteral("IOState"))) + WhereID(equip));
    Progress(row);
  }
}

qint32 EqRun::ChosenGroup() const {
  ControlItem* group = ctrls_->GetItem(QStringLiteral("GroupID"));
  if (!group) return -1;
  if (group->cmbBox) {
    const int i = group->cmbBox->currentIndex();
    return i < 0 ? -1 : qint32(vb::Val(group->cmbBox->itemData(i)));
  }
  const QVariant v = group->Value();  // a group tree: the chosen node's ID
  return v.isNull() ? -1 : qint32(vb::Val(v));
}

// A completed transfer hands the equipment to its new keeper, department and group; every
// transfer records its state on the equipment.
void EqRun::Transfer() {
  ControlItem* dbState = Required(QStringLiteral("DBState"));
  const QString newDept = OptionalText(QStringLiteral("NewDepartMent"));
  const QString newKeeper = OptionalText(QStringLiteral("NewBGMan"));
  const qint32 newGroup = ChosenGroup();
  const QString state = dbState->Text();
  for (int row = FirstRow(); row < EndRow(); ++row) {
    const qint32 equip = CellID(row, QStringLiteral("ObjID"));
    if (state == QStringLiteral("已完成")) {
      QString sql = QStringLiteral("Update EquipMent Set  BGMan =") + SqlStr(newKeeper);
      if (!newDept.isEmpty()) sql += QStringLiteral(",UseDepartMent=") + SqlStr(newDept);
      Exec(sql + WhereID(equip));
      if (newGroup >= 1)
        Exec(QStringLiteral("Update EquipMent Set  GroupID =") + QString::number(newGroup) + WhereID(equip));
    }
    Exec(QStringLiteral("Update EquipMent Set DBState=") + SqlStr(state) + QStringLiteral(" ") + WhereID(equip));
    Progress(row);
  }
}

// Running hours and days of the owner's month; the maintenance marks of that day follow the
// repair record of the day.
void EqRun::Running() {
  const qint32 owner = d_.mlngObjID;
  ControlItem* dateL = Required(QStringLiteral("DateL"));
  const QDate day = Date(dateL);
  CalcTJ(QStringLiteral("yzhours"), owner, day);
  CalcTJ(QStringLiteral("xclydays"), owner, day);
  MaintenanceMarks(1, owner, QString(), QString(), dateL->Text());
}

// Disposed equipment is marked with its reason, state and date, in the register and in the
// disposal list; on request it then leaves the register (the disposal list keeps it).
void EqRun::Disposal() {
  const bool remove = Number(Required(QStringLiteral("DelFlag"))) == 1;
  if (remove && (removeAnswer_ >= 0 ? removeAnswer_ == 0 : !AskRemoveDisposed())) return;
  const QString now = SqlStr(vb::FormatDateTimeYMDHMS(QDateTime::currentDateTime()));
  for (int row = FirstRow(); row < EndRow(); ++row) {
    const qint32 equip = CellID(row, QStringLiteral("ObjID"));
    QString state = Cell(row, QStringLiteral("UseState"));
    if (state == QStringLiteral("完好")) state = QStringLiteral("待报废");
    const QString marks = QStringLiteral(" Set DelReason=") + SqlStr(Cell(row, QStringLiteral("DelReason"))) +
                          QStringLiteral(", UseState=") + SqlStr(state);
    const QString byObj = QStringLiteral(" Where ObjID=") + QString::number(equip);
    Exec(QStringLiteral("Update   EquipMent") + marks + WhereID(equip));
    Exec(QStringLiteral("Update   EquipMent Set DelDate=") + now + WhereID(equip));
    Exec(QStringLiteral("Update   Equip_BF") + marks + byObj);
    Exec(QStringLiteral("Update   Equip_BF Set DelDate=") + now + byObj);
    if (remove) {
      Exec(QStringLiteral("Delete  From EquipMent") + WhereID(equip));
      mdlDoc::AddLogInfoEx(*gSys.DB, Cell(row, QStringLiteral("Code")), QStringLiteral("报废设备"),
                           QStringLiteral("报废"), true);
    }
    Progress(row);
  }
}

}  // namespace

void dlgInputExPages::AskBeforeWrite(dlgInputEx& d) {
  mlngRemoveDisposed = -1;
  ResumeNext([&] {
    if (d.mlngGridType != kEqDisposalType || !d.mCtrlItems) return;
    ControlItem* flag = d.mCtrlItems->GetItem(QStringLiteral("DelFlag"));
    if (flag && EqRun::Number(flag) == 1) mlngRemoveDisposed = AskRemoveDisposed() ? 1 : 0;
  });
}

bool dlgInputExPages::CalcProp(dlgInputEx& d, FlexGrid* grdPage, ControlItems* ctrls, QString& why) {
  Q_UNUSED(why);
  frmMain::SetProgressOn(QStringLiteral("开始计算"));
  ErrorTrap(kInputPagesSource, kEqProcedure, [&] { EqRun(d, grdPage, ctrls, mlngRemoveDisposed).Run(); });
  mlngRemoveDisposed = -1;
  frmMain::SetProgressOff(QString());
  // The record and its rows are saved whatever became of the register.
  return true;
}
