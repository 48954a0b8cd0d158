// Field click rules of the record input dialog: a chosen list entry, a ticked or cleared box, a
// pressed lookup button or a chosen tree entry. What the dialog does not handle itself goes to
// the click rules shared by every field panel.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/ControlTypes.h"
#include "lists/mdlComboFill.h"
#include "fields/mdlFieldClickUtil.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "input/dlgInputEx.h"
#include "attach/mdlAttachOpen.h"
#include "trees/mdlIndex.h"
#include "input/mdlInputRules.h"
#include "system/mdlObjectPick.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"

void dlgInputEx::mCtrlItems_Click(ControlItem* item) {
  if (!mbElcInit || !item) return;
  bool changed = false;
  ErrorTrap(QStringLiteral("dlgInputEx"), QStringLiteral("mCtrlItems_Click"), [&] {
    const QString key = item->FieldName.toLower();
    switch (item->ControlType) {
      case CtrlComboBox: changed = ClickComboRule(item, key); break;
      case CtrlCheckBox: changed = ClickCheckRule(item, key); break;
      case CtrlCommandButton: changed = ClickButtonRule(item, key); break;
      case CtrlImageCombo: changed = ClickTreeRule(item, key); break;
      // A click into a text box or a date picker changes nothing by itself; what is typed or
      // picked there marks the record through its change event.
      default: break;
    }
  });
  if (changed) mbChanged = true;
}

bool dlgInputEx::ClickComboRule(ControlItem* item, const QString& key) {
  if (inputrules::IsFormulaField(mstrFieldListCalc, key)) {
    inputrules::CalcFuncList(mCtrlItems, mAdoRs.get(), key, mstrFuncList);
    if (mlngGridType == 4179) GridCalcField(mCtrlItems, grdPage);
  }
  if (key == QLatin1String("jystate")) {
    mlngJYDone = item->Text() == QStringLiteral("在检") ? 0 : 1;
  } else if (key == QLatin1String("groupid")) {
    mlngGroupID = fieldclick::SelectedData(item);
    if (mlngGridType == 5107 && gSys.UseGroup == 1) {
      ControlItem* staff = inputrules::ItemOrRaise(mCtrlItems, QStringLiteral("BGMan"));
      if (staff->cmbBox) staff->cmbBox->clear();
      mdlControl::LoadComboListBySql(staff->cmbBox, gSys.DB.get(),
                                     QStringLiteral("Select * From v_Sys_users where GroupID=") +
                                         QString::number(mlngGroupID) + QStringLiteral(" And AuthGrade>0"),
                                     QStringLiteral("Name"), QString(), true);
      staff->IsLoadList = true;
    }
  } else if (key == QLatin1String("zciotype")) {
    if (mlngGridType == 6027 && cmdAddLike) {
      const bool confirmIn = item->Text() != QStringLiteral("出库");
      cmdAddLike->setVisible(confirmIn);
      if (QAction* ok = TopButton(QStringLiteral("OK"))) ok->setEnabled(!confirmIn);
    }
  } else if (inputrules::KeyIn(key, {"jffrom", "lytype"})) {
    CalcPageTotals();
  }
  inputrules::CtrlItemsClick(mCtrlItems, item);
  return true;
}

bool dlgInputEx::ClickCheckRule(ControlItem* item, const QString& key) {
  const bool ticked = vb::Val(item->Value()) == 1;
  auto refusedExecute = [this] { return mdlRights::IsNotValidOper(mlngMsgID, PermOper::Execute); };
  if (key == QLatin1String("dbtype")) {
    if (ticked && grdPage && grdPage->Rows() > 2) {
      MsgBox(QStringLiteral("多台设备不能做部门级之间调拨！"), vbExclamation);
      item->SetValue(0);
      return false;
    }
    return true;
  }
  if (key == QLatin1String("dbtype1")) {
    ControlItem* group = inputrules::ItemOrRaise(mCtrlItems, QStringLiteral("groupid"));
    if (ticked) {
      group->SetText(QString());
      group->SetEnabled(false);
      return true;
    }
    // The text asks whether to end the temporary transfer: the user may say no, and the box
    // is ticked again with nothing copied.
    if (MsgBox(QStringLiteral("是否取消临时调拨，取消后，调入单位自动变成为调拨来源了"), vbYesNo | vbQuestion) ==
        vbNo) {
      item->SetValue(1);
      return false;
    }
    ControlItem* oldDept = inputrules::ItemOrRaise(mCtrlItems, QStringLiteral("olddepartment"));
    inputrules::ItemOrRaise(mCtrlItems, QStringLiteral("newdepartment"))->SetText(oldDept->Text());
    return true;
  }
  if (key == QLatin1String("delflag")) {
    if (ticked && grdPage) {
      const int col = grdPage->ColIndex(QStringLiteral("UseState"));
      if (col < 0) RaiseError(VbErr::BadIndex, QStringLiteral("UseState"));
      for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r)
        grdPage->SetTextMatrix(r, col, QStringLiteral("已报废"));
    }
    return true;
  }
  if (key == QLatin1String("cwflag")) {
    double stored = 0;
    ResumeNext([&] {
      if (mAdoRs && !mAdoRs->Eof()) stored = vb::Val(mAdoRs->Value(QStringLiteral("cwflag")));
    });
    if (!ticked && stored == 1 && refusedExecute()) {
      item->SetValue(1);
      MsgBox(QStringLiteral("需要取得财务核销执行权限，才能反核销操作!"), vbExclamation);
      return false;
    }
    return true;
  }
  if (key == QLatin1String("flage")) {
    if (ticked && refusedExecute()) {
      MsgBox(QStringLiteral("需要取得财务付款执行权限，才能执行付款执行操作!"), vbExclamation);
      item->SetEnabled(false);
      item->SetValue(0);
      return false;
    }
    return true;
  }
  inputrules::CtrlItemsClick(mCtrlItems, item);
  return true;
}

bool dlgInputEx::ClickButtonRule(ControlItem* item, const QString& key) {
  // Pickers write their choice into the field whose button was pressed.
  mstrSelField = key;
  mstrPickField = key;
  if (inputrules::KeyIn(key, {"objid", "objname"})) {
    mdlDoc::SelOwnerObj(this, mlngGridType);
  } else if (key == QLatin1String("filepathopen")) {
    // A copy: the opener may read the row afresh, and the dialog keeps the record it edits.
    RecordsetPtr rs = mAdoRs;
    mdlDraw::OpenFileByRs(rs, mstrTableName);
  } else if (inputrules::KeyIn(key, {"authmanlist", "userlistsee", "userlistperm"})) {
    mdlDoc::SelUser(this, 1);
  } else if (inputrules::KeyIn(key, {"groupid", "oldgroupid"})) {
    mdlDoc::SelGroup(this, mlngMsgID, mlngObjID, mstrTableGroup, 0);
  } else if (key == QLatin1String("lbsubject")) {
    mdlDoc::SelUserEx(this);
  } else {
    inputrules::CtrlItemsClick(mCtrlItems, item);
  }
  return true;
}

bool dlgInputEx::ClickTreeRule(ControlItem* item, const QString& key) {
  ImageCombo* tree = item->cmbTree;
  const int sel = tree ? tree->SelectedIndex() : 0;
  if (sel < 1) return true;
  const QString text = tree->ItemText(sel);
  if (key == QLatin1String("groupid")) {
    mlngGroupID = qint32(vb::Val(tree->ItemKey(sel)));
    // The top row of a group tree stands at depth 0; the two levels under it name the first
    // and second group of the record.
    const int level = tree->ItemIndentation(sel) + 1;
    QString first, second;
    if (level <= 2) {
      first = text;
    } else if (level == 3) {
      if (gSys.DB) first = mdlIndex::GetParentName(*gSys.DB, mlngGroupID, mstrTableGroup);
      second = text;
    }
    if (mCtrlItems->GetItem(QStringLiteral("GroupFirst"))) {
      mCtrlItems->GetItem(QStringLiteral("GroupFirst"))->SetText(first);
      inputrules::ItemOrRaise(mCtrlItems, QStringLiteral("GroupSecond"))->SetText(second);
    }
    if (gSys.MergeDeptGroup == 1) {
      inputrules::SetFieldText(mCtrlItems, QStringLiteral("Department"), text);
      inputrules::SetFieldText(mCtrlItems, QStringLiteral("NewDepartment"), text);
    }
  } else if (key == QLatin1String("newgroupid")) {
    if (gSys.MergeDeptGroup == 1) inputrules::SetFieldText(mCtrlItems, QStringLiteral("NewDepartment"), text);
  }
  return true;
}
