/*
 * Opens the choosers with which a form picks records, dictionary entries, goods or groups. The
 * pickers come from factories that must be installed before a chooser is asked for. Apart from
 * SelParentID, the record choosers go through PickRecords, which creates a picker, configures it,
 * shows it modally and drops it; the choice is not read here, as the picker was given the calling
 * form. SelParentID and SelTypeDetail read the result themselves, and SelMtl can leave its window
 * open modeless.
 */
#include "system/mdlObjectPick.h"

#include <QComboBox>
#include <QDialog>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/mdlFieldEvents.h"
#include "lists/mdlCmbList.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ModalSeam.h"
#include "objects/dlgTree.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"

namespace mdlDoc {

namespace {

const QString kDefTable = QStringLiteral("DBTblList");

// One slot per picker type, since each T gets its own static. It is built on first use, so a
// factory can be installed even during static initialisation.
template <class T>
std::function<std::unique_ptr<T>()>& PickFactory() {
  static std::function<std::unique_ptr<T>()> factory;
  return factory;
}

// Null while no factory is installed for T, so callers must test the result.
template <class T>
std::unique_ptr<T> PickNew() {
  auto& f = PickFactory<T>();
  return f ? f() : nullptr;
}

// Shows the chooser modally over owner (the main window when none).
void PickShowModal(QDialog* d, QWidget* owner) {
  if (!owner) owner = frmMain::Widget();
  // setParent hides the window and replaces its flags, so it is called only for a new parent and
  // is given the old flags plus Qt::Dialog. Without a window flag the chooser would be embedded in
  // owner as a child.
  if (owner && d->parentWidget() != owner) d->setParent(owner, d->windowFlags() | Qt::Dialog);
  ShowModal(d);
}

// The record-picker protocol: a fresh chooser, set up by `setup`, shown modally over owner and
// discarded when the show returns.
void PickRecords(const std::function<void(IRecordPicker&)>& setup, QWidget* owner = nullptr) {
  std::unique_ptr<IRecordPicker> picker = PickNew<IRecordPicker>();
  if (!picker) return;
  setup(*picker);
  PickShowModal(picker->Dialog(), owner);
}

}  // namespace

void SetRecordPickerFactory(std::function<std::unique_ptr<IRecordPicker>()> factory) {
  PickFactory<IRecordPicker>() = std::move(factory);
}
void SetDictPickerFactory(std::function<std::unique_ptr<IDictPicker>()> factory) {
  PickFactory<IDictPicker>() = std::move(factory);
}
void SetGoodsPickerFactory(std::function<std::unique_ptr<IGoodsPicker>()> factory) {
  PickFactory<IGoodsPicker>() = std::move(factory);
}

std::unique_ptr<IDictPicker> NewDictPicker() { return PickNew<IDictPicker>(); }
std::unique_ptr<IGoodsPicker> NewGoodsPicker() { return PickNew<IGoodsPicker>(); }
// The caller keeps ownership; the picker is not deleted here.
void ShowPicker(QDialog* picker) { PickShowModal(picker, nullptr); }

void SelObj4018(QWidget* frm) {
  PickRecords([&](IRecordPicker& p) {
    p.InitEx(4018, kDefTable, frm);
    p.SetShowNav(true);
    p.SetHideToolBar(1);
    p.SetShowProp(false);
  });
}

void SelObj4139(QWidget* frm) {
  PickRecords([&](IRecordPicker& p) {
    p.InitEx(4139, kDefTable, frm);
    p.SetShowNav(true);
    p.SetShowProp(false);
  });
}

void SelEquipment(QWidget* frm, qint32 lMulInsert, const QString& sqlCont) {
  PickRecords([&](IRecordPicker& p) {
    p.Init(6, frm);
    p.SetHideToolBar(1);
    p.SetMulInsert(lMulInsert);
    p.SetShowProp(false);
    p.SetSqlCont(sqlCont);
  });
}

void SelEmployee(QWidget* frm, qint32 lMulInsert) {
  PickRecords([&](IRecordPicker& p) {
    p.Init(7, frm);
    p.SetShowProp(false);
    p.SetMulInsert(lMulInsert);
  });
}

void SelUser(QWidget* frm, qint32 lMulInsert) {
  PickRecords([&](IRecordPicker& p) {
    // Grouped and plain users are separate list IDs, and navigation is switched on for the grouped
    // one alone.
    const bool grouped = gSys.UseGroup == 1;
    p.InitEx(grouped ? 523 : 533, kDefTable, frm);
    p.SetShowNav(grouped);
    p.SetMulInsert(lMulInsert);
    p.SetHideToolBar(1);
  });
}

// Unlike SelUser, this shows the chooser over frm and not the main window, and its grouped form
// uses another list ID with the tree switched on.
void SelUserEx(QWidget* frm) {
  PickRecords(
      [&](IRecordPicker& p) {
        if (gSys.UseGroup == 1) {
          p.InitEx(5121, kDefTable, frm);
          p.SetShowNav(true);
          p.SetShowTree(1);
        } else {
          p.InitEx(533, kDefTable, frm);
          p.SetShowNav(false);
        }
        p.SetHideToolBar(1);
      },
      frm);
}

void SelCustomer(QWidget* frm, qint32 lMulInsert, const QString& sCaption, qint32 lTblID) {
  // The flag is global and stays set after the call, so other readers of gCustomerIsMember see it
  // too.
  if (gSoftID == 22) fieldxfer::gCustomerIsMember = 1;
  PickRecords([&](IRecordPicker& p) {
    p.Init(fieldxfer::gCustomerIsMember == 1 ? 3 : 2, frm);
    if (lTblID > 0) p.InitEx(lTblID, kDefTable, frm);
    if (!sCaption.isEmpty()) p.SetParm(sCaption);
    p.SetShowNav(true);
    p.SetHideToolBar(1);
    p.SetMulInsert(lMulInsert);
    p.SetShowProp(false);
  });
}

void SelObjByTblID(QWidget* frm, qint32 lTblID, qint32 lMulInsert) {
  PickRecords([&](IRecordPicker& p) {
    p.InitEx(lTblID, kDefTable, frm);
    p.SetShowNav(true);
    p.SetMulInsert(lMulInsert);
    p.SetHideToolBar(1);
  });
}

void SelVender(QWidget* frm, qint32 lMulInsert, const QString& sCaption) {
  PickRecords([&](IRecordPicker& p) {
    p.Init(1, frm);
    if (!sCaption.isEmpty()) p.SetParm(sCaption);
    p.SetHideToolBar(1);
    p.SetShowProp(false);
    p.SetMulInsert(lMulInsert);
  });
}

qint32 SelParentID(qint32 lTblID) {
  // PickRecords is not used because the picker must outlive the show: its selection is read
  // afterwards.
  std::unique_ptr<IRecordPicker> picker = PickNew<IRecordPicker>();
  if (!picker) RaiseError(VbErr::ObjectNotSet, QStringLiteral("No record picker"));
  picker->InitEx(lTblID, kDefTable, nullptr);
  // A bare condition, with neither Where nor And. It asks for top records, so a chosen parent has
  // no parent itself.
  picker->SetSqlCont(QStringLiteral(" ParentID =0 "));
  picker->SetMulInsert(0);
  picker->SetBrowState(1);
  picker->SetSelState(1);
  picker->SetHideToolBar(1);
  PickShowModal(picker->Dialog(), nullptr);
  Recordset* rs = picker->SelectedRs();
  // No current row raises an error instead of returning 0, since ProcSetParent takes 0 as no
  // parent and would clear the links.
  if (!rs || rs->Bof() || rs->Eof())
    RaiseError(VbErr::AdoNoCurrentRecord, QStringLiteral("No record was chosen"));
  const QString id = vb::CStr(rs->Value(QStringLiteral("ID")));
  return static_cast<qint32>(vb::Val(id));
}

void SelTypeDetail(ControlItems* ctrls, ControlItem* item) {
  if (!ctrls || !item) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable not set"));
  // The rest works on the control found under item's FieldName, which need not be item itself.
  ControlItem* field = ctrls->GetItem(item->FieldName);
  if (!field) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable not set"));
  // The list feeding the field is looked up on the first click and kept in its Tag.
  if (vb::Val(field->Tag()) == 0) field->SetTag(mdlSystem::GetFieldTypeListID(field->FieldName));

  std::unique_ptr<IDictPicker> editor = PickNew<IDictPicker>();
  if (!editor) return;
  editor->Init(vb::CStr(field->Tag()) + QLatin1Char('K'), gSys.DB.get(), QStringLiteral("Pub_TypeDetail"),
               false);
  editor->SetParentInfo(ctrls->mForm, field);
  PickShowModal(editor->Dialog(), nullptr);
  // Any result but 1 leaves the field and its list as they are.
  if (editor->ModalResult() != 1) return;
  // Entries added in the editor are offered from now on.
  if (field->cmbBox) {
    field->IsLoadList = false;
    mdlSystem::LoadCmbList(field->cmbBox, field->FieldName, true, 0);
  }
  // Set after the reload, so refilling the list cannot replace the new text.
  field->SetText(editor->CurrentName());
}

void SelGroup(QWidget* frm, qint32 lMsgID, qint32 lID, const QString& groupTable, qint32 lSetAllRight) {
  dlgTree dlg;
  dlg.Init(gSys.DB.get(), frm, groupTable, lMsgID, lID, QString());
  dlg.SetAllRight(lSetAllRight);
  // dlg lives on the stack and goes at return; its destructor takes it off the parent that
  // PickShowModal gave it.
  PickShowModal(&dlg, nullptr);
}

void SelMtl(QWidget* frm, qint32 lShowMode) {
  std::unique_ptr<IGoodsPicker> goods = PickNew<IGoodsPicker>();
  if (!goods) return;
  goods->Init(1, frm, nullptr);
  goods->SetEditTextBox();
  if (lShowMode == 1) {
    PickShowModal(goods->Dialog(), nullptr);
    return;
  }
  // Modeless: the window keeps handing goods to the caller until the user closes it.
  QDialog* d = goods->Dialog();
  QWidget* owner = frmMain::Widget();
  if (owner && d->parentWidget() != owner) d->setParent(owner, d->windowFlags() | Qt::Dialog);
  d->setModal(false);
  // Qt now deletes the window when it closes, so goods must give up ownership before the function
  // ends; otherwise the window would be destroyed at return.
  d->setAttribute(Qt::WA_DeleteOnClose);
  goods.release();  // the window is the picker: it goes when it closes
  d->show();
}

void SelOwnerObj(QWidget* frm, qint32 lngGridType) {
  // Both bounds are included: 2001 takes kind 2, 4999 takes list 4247 and 5001 takes list 5011.
  const auto in = [lngGridType](qint32 lo, qint32 hi) { return lngGridType >= lo && lngGridType <= hi; };
  PickRecords([&](IRecordPicker& p) {
    if (in(2001, 2998)) {
      p.Init(2, frm);
    } else if (in(3001, 3998)) {
      p.Init(3, frm);
    } else if (in(4001, 4999) || in(5001, 6999)) {
      p.InitEx(in(4001, 4999) ? 4247 : 5011, kDefTable, frm);
      p.SetShowNav(true);
      p.SetShowProp(false);
      p.SetHideToolBar(1);
    } else if (in(7001, 7998)) {
      p.Init(7, frm);
    }
  });
}

}  // namespace mdlDoc
