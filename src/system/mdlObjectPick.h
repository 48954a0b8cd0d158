#pragma once
// The lookup pickers behind the field buttons: each opens a fresh chooser window set up for one
// kind of record, shows it, lets the choices flow back into the caller window, and discards it.
//
// The choosers are windows of their own modules (the record picker, the dictionary editor, the
// goods window); each implements one of the small interfaces below and installs a factory.
// Until a factory is installed (and in tests, a stand-in) the pickers that need it open nothing.
// The group picker is dlgTree itself.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class ControlItem;
class ControlItems;
class DataLink;
class FlexGrid;
class QDialog;
class QWidget;
class Recordset;

// The record picker: the record window built as a free-standing window. Init/InitEx reset the
// display, so every further setter is applied after them. The choice goes to the caller window
// (frmP) through its SetControlText, or with SetSelState(1) into SelectedRs().
class IRecordPicker {
 public:
  virtual ~IRecordPicker() = default;
  virtual QDialog* Dialog() = 0;
  // Configured for the module number lType (its SoftParm row).
  virtual void Init(qint32 lType, QWidget* frmP) = 0;
  // Configured from one row (lID) of the definition table strTable ("DBTblList").
  virtual void InitEx(qint32 lID, const QString& strTable, QWidget* frmP) = 0;
  virtual void SetShowNav(bool bShow) = 0;
  virtual void SetShowProp(bool bShow) = 0;
  virtual void SetHideToolBar(qint32 lHideToolBarTop) = 0;
  virtual void SetMulInsert(qint32 lngIsMulInsert) = 0;
  virtual void SetSqlCont(const QString& sqlCont) = 0;
  virtual void SetParm(const QString& sCaption) = 0;
  virtual void SetSelState(qint32 lSelState) = 0;
  virtual void SetBrowState(qint32 lBrowState) = 0;
  virtual void SetShowTree(qint32 bShow) = 0;
  // mAdoRs: the row chosen under SetSelState(1); null or at its end when none was chosen.
  virtual Recordset* SelectedRs() = 0;
};

// The dictionary editor, turned into a picker for one field by SetParentInfo.
class IDictPicker {
 public:
  virtual ~IDictPicker() = default;
  virtual QDialog* Dialog() = 0;
  virtual void Init(const QString& key, DataLink* db, const QString& table, bool bShowNav) = 0;
  virtual void SetParentInfo(QWidget* frm, ControlItem* item) = 0;
  // 1 when an entry was chosen.
  virtual qint32 ModalResult() const = 0;
  // The text of the "Name" column of the entry grid's current row.
  virtual QString CurrentName() const = 0;
  // The dictionary picker of lookup buttons also uses these (a window that lacks one keeps
  // the default: entries not protected, one entry at a time, shown as a grid).
  virtual void SetReadMode() {}
  virtual void SetMulInsert(qint32 lMulInsert) { Q_UNUSED(lMulInsert); }
  virtual void SetGridShowTree(qint32 lShowTree) { Q_UNUSED(lShowTree); }
  virtual qint32 GetGridShowTree() const { return 0; }
  // The text of the selected node of the entry tree ("code|name"); false when none is selected.
  virtual bool SelectedTreeText(QString* text) const {
    Q_UNUSED(text);
    return false;
  }
  // The entry grid (columns keyed "ID", "Name" ...; current row and selected rows).
  virtual FlexGrid* grdPage() { return nullptr; }
};

// The goods window in picker mode: each chosen item goes to the caller's InsertMtl. The window
// is the picker object itself (Dialog() returns it): shown modeless, it deletes itself on close.
class IGoodsPicker {
 public:
  virtual ~IGoodsPicker() = default;
  virtual QDialog* Dialog() = 0;
  virtual void Init(qint32 lType, QWidget* caller, void* line) = 0;
  virtual void SetEditTextBox() = 0;
};

namespace mdlDoc {

// Installed by the chooser windows; an empty factory removes one.
void SetRecordPickerFactory(std::function<std::unique_ptr<IRecordPicker>()> factory);
void SetDictPickerFactory(std::function<std::unique_ptr<IDictPicker>()> factory);
void SetGoodsPickerFactory(std::function<std::unique_ptr<IGoodsPicker>()> factory);
// A fresh dictionary window from the installed factory; null when none is installed.
std::unique_ptr<IDictPicker> NewDictPicker();
// A fresh goods window from the installed factory; null when none is installed.
std::unique_ptr<IGoodsPicker> NewGoodsPicker();
// Shows a chooser modally over the main window, as every picker here is shown.
void ShowPicker(QDialog* picker);

// Record pickers. The multi-pick flag goes to SetMulInsert unchanged (0: the chooser closes
// after the first pick). Arguments the callers pass without effect are not taken.
void SelObj4018(QWidget* frm);
void SelObj4139(QWidget* frm);
void SelEquipment(QWidget* frm, qint32 lMulInsert, const QString& sqlCont);
void SelEmployee(QWidget* frm, qint32 lMulInsert);
void SelUser(QWidget* frm, qint32 lMulInsert);
void SelUserEx(QWidget* frm);
// Members instead of customers once a run of module 22 has used it (gCustomerIsMember).
void SelCustomer(QWidget* frm, qint32 lMulInsert, const QString& sCaption, qint32 lTblID);
void SelObjByTblID(QWidget* frm, qint32 lTblID, qint32 lMulInsert);
void SelVender(QWidget* frm, qint32 lMulInsert, const QString& sCaption);

// A top-level record (ParentID 0) of the definition row lTblID, picked singly; its ID. A
// picker closed without a choice raises an error (ItemNotFound) to the caller.
qint32 SelParentID(qint32 lTblID);

// Dictionary pick for a field of a panel: the field takes the chosen entry's name, and a combo
// field's list is refilled first. The list's ID is looked up once and kept in the field's Tag.
// Without the panel or the field it raises ObjectNotSet and opens nothing.
void SelTypeDetail(ControlItems* ctrls, ControlItem* item);

// Group pick through dlgTree over the group table; the node goes to the caller's
// SetControlText with an empty key.
void SelGroup(QWidget* frm, qint32 lMsgID, qint32 lID, const QString& groupTable, qint32 lSetAllRight);

// Goods pick: lShowMode 1 modal (discarded afterwards), 0 modeless (lives until closed).
void SelMtl(QWidget* frm, qint32 lShowMode);

// Owner-record pick for a record of grid type lngGridType (customers 2001-2998, members
// 3001-3998, projects 4001-4999, equipment 5001-6999, staff 7001-7998); other grid types show
// the picker without a set-up. The pick goes to frm's SetControlText.
void SelOwnerObj(QWidget* frm, qint32 lngGridType);

}  // namespace mdlDoc
