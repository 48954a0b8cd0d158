/*
 * Opens the record input dialog for adding, copying, editing or carrying out a plan. The dialog
 * class is not known here: a registered factory creates it, and everything else goes through
 * IRecordDialog. Each procedure works out the record and table, opens a recordset, configures the
 * dialog, shows it modally and returns its outcome. They run inside ErrorTrap with a result that
 * starts at 0, so a stop or error before the dialog closes gives 0. The database, when it is the
 * caller's own, is set before Init.
 */
#include "objects/mdlObjectAddEdit.h"

#include <QMdiSubWindow>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "objects/mdlObjectUtil.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"

namespace mdlDoc {

namespace {

const QString kAddEditSource = QStringLiteral("mdlDoc");

// A function-local static is constructed on first use, so a factory can be registered during
// static initialisation, whatever the order of the source files.
RecordDialogFactory& AddEditFactory() {
  static RecordDialogFactory factory;
  return factory;
}

// Null when no factory is installed; each caller stops on that.
std::unique_ptr<IRecordDialog> AddEditNewDialog() {
  if (!AddEditFactory()) return nullptr;
  return AddEditFactory()();
}

// The rights operation asked: a copy-add is an add; an edit needs only the view right here,
// since the dialog asks the edit right when it saves.
int AddEditRightOf(qint32 operType) {
  if (operType == RecordOperType::CopyAdd) return 2;
  if (operType == RecordOperType::Edit) return 1;
  return operType;
}

// Shows the dialog modally owned by `owner` (the main window when none).
qint32 AddEditShow(IRecordDialog& dlg, QWidget* owner) {
  if (!owner) owner = frmMain::Widget();
  QDialog* d = dlg.Dialog();
  // setParent without flags would clear the window flags and embed the dialog in its parent as a
  // child widget. Passing the old flags plus Qt::Dialog keeps it a separate window.
  if (owner && d->parentWidget() != owner) d->setParent(owner, d->windowFlags() | Qt::Dialog);
  ShowModal(d);
  // The outcome is read after the modal loop ends and while the dialog object still exists; the
  // callers destroy it only afterwards.
  return dlg.Ret();
}

// The owner of the dialog for a grid: the main window for a record window, the partner window,
// an MDI child or no grid; the holding dialog otherwise. A holder with a pick-button setting
// hands it to the dialog.
QWidget* AddEditOwnerFor(FlexGrid* grid, IRecordDialog& dlg) {
  // A null result makes AddEditShow fall back to the main window.
  if (!grid) return nullptr;
  // Climbs from the grid outwards and stops at the first match. The holder test comes first, so a
  // holder that is itself a dialog still passes its setting on and leaves the ownership to the
  // main window.
  for (QWidget* w = grid->parentWidget(); w; w = w->parentWidget()) {
    if (auto* holder = dynamic_cast<IShowSelObjHolder*>(w)) {
      dlg.SetShowSelObj(holder->GetShowSelObj());
      return nullptr;
    }
    if (qobject_cast<QMdiSubWindow*>(w)) return nullptr;
    if (w->isWindow()) return qobject_cast<QDialog*>(w) ? w : nullptr;
  }
  return nullptr;
}

// A missing database gives null without a message. A failed open is logged with its statement, and
// the user is told only when warn is set. The callers pass a null result on to Init.
RecordsetPtr AddEditOpen(DataLink* db, const QString& sql, const QString& procedure, bool warn) {
  if (!db) return nullptr;
  RecordsetPtr rs = db->OpenRs(sql, 2, 3, 3, 300);
  if (rs) return rs;
  LogTrappedError(kAddEditSource, procedure, sql, 0, db->LastError());
  if (warn) MsgBox(QStringLiteral("数据库可能是旧版本的") + sql, vbExclamation);
  return nullptr;
}

}  // namespace

void SetRecordDialogFactory(RecordDialogFactory factory) { AddEditFactory() = std::move(factory); }

bool HasRecordDialog() { return static_cast<bool>(AddEditFactory()); }

qint32 ObjectAddEdit(const ObjectAddEditArgs& a) {
  qint32 result = 0;
  ErrorTrap(kAddEditSource, QStringLiteral("ObjectAddEdit"), [&] {
    // The right is asked before anything is read or opened. A message ID of 0 or less skips the
    // question.
    if (a.lMsgID > 0 && mdlRights::IsNotValidOperMsg(a.lMsgID, AddEditRightOf(a.lngOperType))) return;
    qint32 id = 0;
    int outline = 0;
    QString code;
    if (a.grid) {
      const int row = a.grid->Row();
      // An ID given by the caller wins over the grid's current row. In that case outline stays 0
      // and code stays empty, since the row is not read.
      if (a.lngObjID > 0) {
        id = a.lngObjID;
      } else if (row > 0) {
        const int colId = a.grid->ColIndex(QStringLiteral("ID"));
        if (colId >= 0) id = static_cast<qint32>(vb::Val(a.grid->TextMatrix(row, colId)));
        outline = a.grid->RowOutlineLevel(row);
        const int colCode = a.grid->ColIndex(QStringLiteral("Code"));
        if (colCode > 0) code = a.grid->TextMatrix(row, colCode);
      }
    }
    // The name is joined into the statements below, so a name that is not plain raises here, and
    // ErrorTrap ends the call with 0.
    if (!IsPlainSqlName(a.strTable))
      RaiseError(VbErr::AdoBadArgument, QStringLiteral("Invalid table name: ") + a.strTable, kAddEditSource);
    QString sql, action;
    if (a.lngOperType == RecordOperType::Add) {
      // The condition on ID -1 is meant to match no row: the dialog gets the table's fields
      // without a record.
      sql = QStringLiteral("Select * From ") + a.strTable + QStringLiteral(" Where ID= -1 Order By ID");
      action = QStringLiteral("增加");
    } else {
      // Operations other than a plain add need an existing record, a copy-add included, since it
      // starts from the source row.
      if (id < 1) return;
      sql = QStringLiteral("Select * From ") + a.strTable + QStringLiteral(" Where ID=") + QString::number(id) +
            QStringLiteral(" Order By ID");
      action = QStringLiteral("修改");
    }
    std::unique_ptr<IRecordDialog> dlg = AddEditNewDialog();
    if (!dlg) return;
    DataLink* db = a.db ? a.db : gSys.DB.get();
    RecordsetPtr rs = AddEditOpen(db, sql, QStringLiteral("ObjectAddEdit"), true);
    // Set only when the caller passed its own database; otherwise the dialog is not told of one.
    if (a.db) dlg->SetDbAdo(a.db);
    dlg->Init(a.lngOperType, a.lngGridType, a.lParentID, a.grid, rs, a.strObjDetail, a.rsParent,
              a.TableGroup, a.lMsgID);
    dlg->SetNeedAuth(a.lNeedAuth);
    // Keeps the tree one level deep. On a row with ID 12 at outline level 0 the new record gets
    // parent 12; on a row at level 1 the user is sent to the parent node and nothing opens.
    if (a.lAddChild == 1) {
      if (outline > 0) {
        MsgBox(QStringLiteral("只能增加一个层次的子节点，请移动到该节点的父节点再点击增加子节点！"), vbExclamation);
        return;
      }
      dlg->SetPID(id);
    }
    if (a.lngRelID > 0) dlg->SetRelID(a.lngRelID);
    QWidget* owner = AddEditOwnerFor(a.grid, *dlg);
    result = AddEditShow(*dlg, owner);
    dlg.reset();
    // The log row goes to gSys.DB even when the record lives in the caller's database. code is the
    // value the grid row had before the dialog opened.
    if (DataLink* logDb = gSys.DB.get()) AddLogInfoEx(*logDb, code, QString(), action, false);
  });
  return result;
}

qint32 ObjectAddExec(FlexGrid* grid, const QString& strPlanTable, qint32 lParentID,
                     const QString& strObjDetail, clsProp* prop) {
  Q_UNUSED(prop);
  qint32 result = 0;
  ErrorTrap(kAddEditSource, QStringLiteral("ObjectAddExec"), [&] {
    // Plan table names are compared in lower case, so "Equip_WXJH" and "equip_wxjh" select the
    // same target table and grid type.
    const QString plan = strPlanTable.toLower();
    QString table;
    qint32 gridType = 0;
    if (plan == QLatin1String("equip_wxjh")) {
      table = QStringLiteral("Equip_WX");
      gridType = 6003;
    } else if (plan == QLatin1String("equip_jyjh")) {
      table = QStringLiteral("Equip_JYJLM");
      gridType = 6022;
    } else {
      return;  // no other plan kind executes into a record
    }
    // Stays 0 when there is no grid, no current data row or no ID column; the new record is then
    // related to plan 0.
    qint32 planId = 0;
    if (grid && grid->Row() > 0) {
      const int colId = grid->ColIndex(QStringLiteral("ID"));
      if (colId >= 0) planId = static_cast<qint32>(vb::Val(grid->TextMatrix(grid->Row(), colId)));
    }
    std::unique_ptr<IRecordDialog> dlg = AddEditNewDialog();
    if (!dlg) return;
    RecordsetPtr rs = AddEditOpen(gSys.DB.get(),
                                  QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID= -1 Order By ID"),
                                  QStringLiteral("ObjectAddExec"), false);
    // No grid is passed to the dialog, because the grid lists plans and not records of the target
    // table.
    dlg->Init(RecordOperType::Add, gridType, lParentID, nullptr, rs, strObjDetail, nullptr, QString(), 0);
    dlg->SetRelID(planId);
    result = AddEditShow(*dlg, nullptr);
    dlg.reset();
    if (DataLink* logDb = gSys.DB.get()) AddLogInfoEx(*logDb, QString(), QString(), QStringLiteral("增加"), false);
  });
  return result;
}

qint32 ObjectEditFind(FlexGrid* grid, DataLink* db, qint32 lMsgID) {
  qint32 result = 0;
  ErrorTrap(kAddEditSource, QStringLiteral("ObjectEditFind"), [&] {
    if (!grid || grid->Row() < 1) return;
    // Raises for a missing column instead of reading a wrong cell; the trap around the body then
    // ends the call with 0.
    auto cell = [&](const char* key) {
      const int col = grid->ColIndex(QString::fromLatin1(key));
      if (col < 0) RaiseError(VbErr::ItemNotFound, QStringLiteral("Item not found: ") + QString::fromLatin1(key));
      return grid->TextMatrix(grid->Row(), col);
    };
    const qint32 orderId = static_cast<qint32>(vb::Val(cell("OrderID")));
    if (orderId < 1) return;
    // In a combined list each row carries its own target: OrderType serves as the dialog's grid
    // type and ObjID as its parent ID.
    const qint32 orderType = static_cast<qint32>(vb::Val(cell("OrderType")));
    const qint32 objId = static_cast<qint32>(vb::Val(cell("ObjID")));
    const QString table = cell("TableName");
    // This table name comes from a grid cell, so it is checked before it is joined into the
    // Select.
    if (!IsPlainSqlName(table))
      RaiseError(VbErr::AdoBadArgument, QStringLiteral("Invalid table name: ") + table, kAddEditSource);
    std::unique_ptr<IRecordDialog> dlg = AddEditNewDialog();
    if (!dlg) return;
    RecordsetPtr rs = AddEditOpen(db ? db : gSys.DB.get(),
                                  QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") +
                                      QString::number(orderId) + QStringLiteral(" Order By ID"),
                                  QStringLiteral("ObjectEditFind"), false);
    if (db) dlg->SetDbAdo(db);
    dlg->Init(RecordOperType::Edit, orderType, objId, grid, rs, QString(), nullptr, QString(), lMsgID);
    result = AddEditShow(*dlg, nullptr);
  });
  return result;
}

}  // namespace mdlDoc
