#pragma once
// Adding, copying, editing, approving and viewing one record through the record input dialog:
// the right asked, the record the caller means opened, the dialog configured, shown modally
// over the right owner, its outcome read, and the operation-log row written.
//
// The record input dialog implements IRecordDialog; until it is registered (and in tests, a
// stand-in) the procedures open nothing and return 0.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "platform/db/Recordset.h"

class DataLink;
class FlexGrid;
class clsProp;

// Operation types of a record (the dialog's mlngOperType).
namespace RecordOperType {
inline constexpr qint32 Add = 2;
inline constexpr qint32 Edit = 3;
inline constexpr qint32 Approve = 5;
inline constexpr qint32 CopyAdd = 8;
}  // namespace RecordOperType

// What the record operations ask of the record input dialog.
class IRecordDialog {
 public:
  virtual ~IRecordDialog() = default;
  virtual QDialog* Dialog() = 0;
  virtual void SetDbAdo(DataLink* db) = 0;
  virtual void Init(qint32 lngOperType, qint32 lngGridType, qint32 lParentID, FlexGrid* grid,
                    RecordsetPtr rs, const QString& strObjDetail, Recordset* rsParent,
                    const QString& TableGroup, qint32 lMsgID) = 0;
  virtual void SetNeedAuth(qint32 lNeedAuth) = 0;
  virtual void SetPID(qint32 lPID) = 0;
  virtual void SetRelID(qint32 lRelID) = 0;
  virtual void SetShowSelObj(qint32 lShow) = 0;
  // mRet: 1 a record was saved, 2 cancelled or nothing saved.
  virtual qint32 Ret() const = 0;
};

// A window holding a list grid whose pick-button setting the dialog takes (the record window,
// the partner window).
class IShowSelObjHolder {
 public:
  virtual ~IShowSelObjHolder() = default;
  virtual qint32 GetShowSelObj() = 0;
};

namespace mdlDoc {

using RecordDialogFactory = std::function<std::unique_ptr<IRecordDialog>()>;
// Installed by the record input dialog; an empty factory removes it.
void SetRecordDialogFactory(RecordDialogFactory factory);
// True once a record input dialog is installed.
bool HasRecordDialog();

// The fourteen arguments every caller passes, in their order.
struct ObjectAddEditArgs {
  qint32 lngOperType = RecordOperType::Add;
  qint32 lParentID = 0;
  FlexGrid* grid = nullptr;
  qint32 lngGridType = 0;
  QString strTable;
  QString strObjDetail;
  Recordset* rsParent = nullptr;
  QString TableGroup;
  qint32 lMsgID = 0;
  DataLink* db = nullptr;  // none: gSys.DB
  qint32 lAddChild = 0;
  qint32 lngRelID = 0;
  qint32 lNeedAuth = 0;
  qint32 lngObjID = 0;
};

// The dialog's mRet, or 0 when it stopped before showing the dialog.
qint32 ObjectAddEdit(const ObjectAddEditArgs& a);

// A new record executing the plan row of the grid's current row (repair plans "Equip_WXJH",
// use plans "Equip_JYJH"); another plan table opens nothing (0).
qint32 ObjectAddExec(FlexGrid* grid, const QString& strPlanTable, qint32 lParentID,
                     const QString& strObjDetail, clsProp* prop = nullptr);

// Edits the record named by the grid's current row (columns OrderID, OrderType, ObjID,
// TableName) of a combined list.
qint32 ObjectEditFind(FlexGrid* grid, DataLink* db, qint32 lMsgID);

}  // namespace mdlDoc
