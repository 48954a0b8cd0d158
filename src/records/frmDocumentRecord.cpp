// The record window's own record work: a record added in the list itself, the field page moved
// to and from the current record, bills opened from the list and the rows a saved bill
// refreshes, asset scrapping, picked values, the page-size box and the picture page's reload.
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <algorithm>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "fields/ControlItems.h"
#include "fields/mdlFieldEvents.h"
#include "fields/mdlFieldXfer.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridFunc.h"
#include "grid/mdlGridRows.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/BillLink.h"
#include "attach/IWebView.h"
#include "input/dlgInputExServices.h"
#include "records/frmDocument.h"
#include "records/frmDocumentCmdRecord.h"
#include "trees/mdlIndex.h"
#include "objects/mdlObjectInfo.h"
#include "objects/mdlObjectUtil.h"
#include "rights/mdlGroupFilter.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"

namespace {

// The grid type of the asset scrapping form.
constexpr qint32 kRecScrapGridType = 5010;

// The owner of a modal window opened for a grid: the main window when the grid's window is a
// child window of the main window (or there is no grid), otherwise the grid's window.
QWidget* RecModalOwner(FlexGrid* grid) {
  QWidget* window = grid ? grid->window() : nullptr;
  if (!window) return frmMain::Widget();
  for (QWidget* w = grid; w; w = w->parentWidget())
    if (qobject_cast<QMdiSubWindow*>(w)) return frmMain::Widget() ? frmMain::Widget() : window;
  return window;
}

int RecShowBillWindow(IBillWindow& bill, FlexGrid* grid) {
  QDialog* d = bill.Dialog();
  if (QWidget* owner = RecModalOwner(grid); owner && owner != d && d->parentWidget() != owner)
    d->setParent(owner, d->windowFlags() | Qt::Dialog);
  return ShowModal(d);
}

// One asset value as the scrap table takes it, by the class of the asset column's type.
QVariant RecScrapValue(const QVariant& value, int adoType) {
  const QString text = value.isNull() ? QString() : vb::CStr(value);
  switch (mdlDoc::GetFieldTypeClass(adoType)) {
    case 1:
      return text.trimmed().isEmpty() ? QVariant() : QVariant(vb::Val(text));
    case 2:
      return vb::IsDate(QVariant(text)) ? QVariant(vb::CDate(QVariant(text))) : QVariant();
    case 3:
      return QVariant(mdlDoc::StrToBool(text));
    default:
      return value.isNull() ? QVariant() : QVariant(text);
  }
}

}  // namespace

// ---- adding in the list ---------------------------------------------------------------------

void frmDocument::ObjectAddDel(qint32 lMode) {
  if (lMode != 2) return;
  // Adding in the list is adding a record: never in a window that only shows or picks records
  // (its add keys are hidden), and only with the right the add command asks.
  if (mlngBrowState >= 1 || mfrmParent || mlngSelState == 1) return;
  if (mdlRights::IsNotValidOperMsg(recordRightsItem(), 2)) return;
  DataLink* db = gSys.DB.get();
  const int oldRow = grdPage->Row();
  const qint32 oldCurID = mlngCurID;
  int newRow = -1;
  bool rowAdded = false;
  const bool ok = ErrorTrap(objectName(), QStringLiteral("ObjectAddDel"), [&] {
    if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
    if (!IsPlainSqlName(mstrTableName))
      RaiseError(VbErr::AdoBadArgument, QStringLiteral("Invalid table name: ") + mstrTableName);
    // The record, its grid row and the renumbering stand or fall together: a later failure
    // must not leave a half-made row in the table or in the list.
    TransScope trans(*db);
    trans.RaiseIfNotActive();
    RecordsetPtr rs = db->OpenRs(QStringLiteral("Select * From ") + mstrTableName + QStringLiteral(" Where 1=-1"));
    if (!rs) RaiseError(VbErr::AdoFailed, db->LastError());
    // Below the current data row; after the last row when no data row is current.
    const int fixed = grdPage->FixedRows();
    newRow = (grdPage->Row() < fixed || grdPage->Rows() == fixed || grdPage->Row() >= grdPage->Rows())
                 ? grdPage->Rows()
                 : grdPage->Row() + 1;
    const qint32 id = mdlIndex::GetNewID(*db, mstrTableName);
    if (!rs->AddNew()) RaiseError(VbErr::AdoFailed, rs->LastError());
    rs->SetValue(QStringLiteral("ID"), id);
    // No group selected (-1) files the record under no group (0).
    if (rs->HasField(QStringLiteral("GroupID")))
      rs->SetValue(QStringLiteral("GroupID"), qMax<qint32>(0, mCurGroupIndex));
    if (!rs->Update()) RaiseError(VbErr::AdoFailed, rs->LastError());
    grdPage->AddItem(QString(), newRow);
    rowAdded = true;
    grdPage->SetTextMatrix(newRow, 0, QString::number(newRow - fixed + 1));
    const int colId = grdPage->ColIndex(QStringLiteral("ID"));
    if (colId >= 0) grdPage->SetTextMatrix(newRow, colId, QString::number(id));
    grdPage->SetRowData(newRow, id);
    grdPage->ShowCell(newRow, qMin(1, grdPage->Cols() - 1));
    grdPage->SetRow(newRow);
    mlngCurID = id;
    qint32 first = 0;
    qint32 last = 0;
    QString table = mstrTableName;
    if (!mdlGridEx::RefreshOrderNo(grdPage, first, last, true, db, table))
      RaiseError(VbErr::AdoFailed, db->LastError().isEmpty() ? QStringLiteral("序号保存失败") : db->LastError());
    trans.CommitOrRaise();
  });
  if (ok) return;
  // The list's side goes too: the row is removed and the old current row comes back (the
  // failed renumbering has left the other rows' numbers as they were).
  if (rowAdded && newRow < grdPage->Rows()) grdPage->RemoveItem(newRow);
  if (oldRow < grdPage->Rows()) grdPage->SetRow(oldRow);
  mlngCurID = oldCurID;
}

// ---- the field page ---------------------------------------------------------------------------

bool frmDocument::SerialControls(bool bDirection, qint32& lOperType) {
  bool done = false;
  ErrorTrap(objectName(), QStringLiteral("SerialControls"), [&] {
    if (bDirection) {
      // The field page's own loader builds the panel when it is missing.
      LoadPropControls();
      done = mCtrlItems != nullptr;
      return;
    }
    if (!mCtrlItems || !mAdoRs) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有当前记录"));
    DataLink* db = listDb();
    if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
    TransScope trans(*db);
    trans.RaiseIfNotActive();
    if (lOperType == 2) {
      const qint32 id = mdlIndex::GetNewID(*db, mstrTableName);
      if (!mAdoRs->AddNew()) RaiseError(VbErr::AdoFailed, mAdoRs->LastError());
      mAdoRs->SetValue(QStringLiteral("ID"), id);
    } else if (!mAdoRs->MoveFirst()) {
      RaiseError(VbErr::AdoNoCurrentRecord, mAdoRs->LastError());
    }
    // The panel has told the user which value it could not take.
    if (!mdlControl::SerialAdoRs(mCtrlItems, mAdoRs, false)) {
      mAdoRs->CancelUpdate();
      return;
    }
    if (!mAdoRs->Update()) {
      const QString why = mAdoRs->LastError();
      mAdoRs->CancelUpdate();
      RaiseError(VbErr::AdoFailed, why);
    }
    trans.CommitOrRaise();
    done = true;
  });
  return done;
}

void frmDocument::ShowFieldPage() { LoadPropControls(); }

// ---- bills ----------------------------------------------------------------------------------

void frmDocument::OpenBillWindow(qint32 eOper, qint32 lOrderType, FlexGrid* grid) {
  mdlBillLink::UnloadBillWindows();
  if (mdlRights::IsNotValidOperMsg(lOrderType, 1)) return;
  std::unique_ptr<IBillWindow> bill = mdlBillLink::NewBillWindow();
  if (!bill) return;
  if (eOper == 3 || eOper == 5) {
    if (!grid || grid->Row() < grid->FixedRows()) return;
    OrderRef order;
    const int colCode = grid->ColIndex(QStringLiteral("Code"));
    if (colCode >= 0) order.Code = grid->TextMatrix(grid->Row(), colCode);
    order.OrderType = mlngOrderType;
    order.OperType = eOper;
    bill->Init(&order, lOrderType, 1, 0, QString());
  } else {
    bill->Init(nullptr, lOrderType, 1, 0, QString());
  }
  bill->SetNeedAuth(mlngNeedAuth);
  // The bill window refreshes the list itself, through LoadOrderToGridByRow.
  RecShowBillWindow(*bill, grid);
}

qint32 frmDocument::ShowBillDialog(std::unique_ptr<IBillWindow> bill, qint32 lMsgID, FlexGrid* grid) {
  mdlBillLink::UnloadBillWindows(bill ? bill->Dialog() : nullptr);
  if (mdlRights::IsNotValidOperMsg(lMsgID, 1)) return 0;
  if (!bill) return 2;
  bill->SetMsgID(lMsgID);
  RecShowBillWindow(*bill, grid);
  return bill->Ret() == 1 ? 1 : 2;
}

bool frmDocument::DeleteBillInWindow(const OrderRef& order, qint32 objID, qint32 lMsgID) {
  std::unique_ptr<IBillWindow> bill = mdlBillLink::NewBillWindow();
  if (!bill) return false;
  // The window opens the bill as for an edit and is never shown; it is dropped without its
  // close, which would keep positions and options of a window nobody saw.
  OrderRef edit = order;
  edit.OperType = 3;
  bill->Init(&edit, edit.OrderType, 1, objID, QString());
  bill->SetOwnerTable(mstrTableName);
  bill->SetNeedAuth(mlngNeedAuth);
  bill->SetMsgID(lMsgID);
  return bill->DeleteBill();
}

void frmDocument::cmdDeleteListBill() {
  if (!cmdHasDataRow()) return;
  const int row = grdPage->Row();
  const int colCode = grdPage->ColIndex(QStringLiteral("Code"));
  OrderRef order;
  order.OrderType = mlngOrderType;
  if (colCode >= 0) order.Code = grdPage->TextMatrix(row, colCode);
  if (order.Code.isEmpty() || !DeleteBillInWindow(order, 0, mdlSystem::GetOrderTypeMsgID(mlngOrderType))) return;
  // A voided bill stays listed, read again; a deleted one leaves the list.
  RecordsetPtr stored;
  if (std::shared_ptr<IBillRules> rules = mdlBillLink::BillRules()) stored = rules->GetOrderInfo(order);
  if (stored && stored->RecordCount() > 0) {
    mdlGridEx::RefreshGridRowByRs(grdPage, stored.get(), row);
    return;
  }
  grdPage->RemoveItem(row);
  if (grdPage->Rows() > grdPage->FixedRows()) grdPage->SetRow(std::min(row, grdPage->Rows() - 1));
}

void frmDocument::LoadOrderToGridByRow(const OrderRef& order, qint32 lMode) {
  ErrorTrap(objectName(), QStringLiteral("LoadOrderToGridByRow"), [&] {
    // A list of bills of its own (操作 → 盘点单, 调拨单) holds the bill in its main grid; a
    // partner's bills are in the page under the partner list.
    const bool ownList = mstrDefTable == QLatin1String("OrderList");
    FlexGrid* grid = ownList ? grdPage : grdProp;
    if (grid->Rows() < grid->FixedRows()) return;
    const qint32 row = lMode == 2 ? mdlGridEx::NewGridRow(grid, false) : grid->Row();
    if (std::shared_ptr<IBillRules> rules = mdlBillLink::BillRules()) {
      if (RecordsetPtr rs = rules->GetOrderInfo(order))
        mdlGridEx::RefreshGridRowByRs(grid, rs.get(), row);
    }
    // In a list of bills the row is the record: the saved bill becomes the current one, or the
    // refresh below would write the bill current before over its row.
    if (ownList) showRowInPages(row);
    RefreshAfterBill(QStringLiteral("jxc_iock"), order);
  });
}

void frmDocument::RefreshAfterBill(const QString& strTable, const OrderRef& order) {
  QStringList failures;
  if (strTable.toLower() == QLatin1String("jxc_iock")) {
    CaughtError err;
    if (!TryRun(
            [&] {
              if (std::shared_ptr<IBillRules> rules = mdlBillLink::BillRules()) rules->UpdateCrmInfoByOrder(order);
            },
            &err))
      failures << QStringLiteral("往来单位合计：") + err.description;
    err = {};
    if (!TryRun(
            [&] {
              std::shared_ptr<IRecordAfterSave> after = mdlDoc::RecordAfterSave();
              if (!after) return;
              AfterSaveArgs a;
              a.table = strTable;
              a.objID = mlngCurID;
              QString why;
              if (!after->ProcAfterSave(a, why)) RaiseError(VbErr::AdoFailed, why);
            },
            &err))
      failures << QStringLiteral("保存后处理：") + err.description;
  }
  refreshCurrentRecord(failures);
  reportRefreshFailures(failures);
}

// ---- asset scrapping ------------------------------------------------------------------------

void frmDocument::EquipBF() {
  if (!mAdoRs || mAdoRs->Eof() || mAdoRs->Bof() || mAdoRs->RecordCount() < 1) {
    MsgBox(QStringLiteral("请选定要报废的资产设备！"), vbExclamation);
    return;
  }
  if (mdlRights::IsNotValidOperMsg(mlngMsgID, 4)) return;
  if (mCurGroupIndex == -1) mCurGroupIndex = 0;
  const qint32 id = vb::CLng(mAdoRs->Value(QStringLiteral("ID")));
  QString detail;
  ResumeNext([&] { detail = GetDetailInfo(); });
  mdlDoc::ObjectAddEditArgs a;
  a.lngOperType = 3;
  a.lParentID = mCurGroupIndex;
  a.grid = grdPage;
  a.lngGridType = kRecScrapGridType;
  a.strTable = mstrTableName;
  a.strObjDetail = detail;
  a.TableGroup = mstrTableGroup;
  // A cancelled scrapping form scraps nothing.
  if (mdlDoc::ObjectAddEdit(a) != 1) return;
  DataLink* db = gSys.DB.get();
  if (!db) return;
  const QString sid = QString::number(id);
  // The earlier copy and the new one go together: the scrap table never loses the asset.
  ErrorTrap(objectName(), QStringLiteral("EquipBF"), [&] {
    TransScope trans(*db);
    trans.RaiseIfNotActive();
    if (!db->Execute(QStringLiteral("Delete From Equip_BF Where ID=") + sid, 600))
      RaiseError(VbErr::AdoFailed, db->LastError());
    RecordsetPtr asset = db->OpenRs(QStringLiteral("Select * From EquipMent Where ID=") + sid);
    if (!asset) RaiseError(VbErr::AdoFailed, db->LastError());
    if (asset->Eof()) return;
    RecordsetPtr scrap = db->OpenRs(QStringLiteral("Select * From Equip_BF Where ID=") + sid);
    if (!scrap) RaiseError(VbErr::AdoFailed, db->LastError());
    if (!scrap->AddNew()) RaiseError(VbErr::AdoFailed, scrap->LastError());
    // A column the scrap table lacks, or a value it refuses, leaves that column empty.
    for (int i = 0; i < asset->FieldCount(); ++i) {
      auto* f = asset->Fields(i);
      if (!scrap->HasField(f->Name())) continue;
      scrap->SetValue(f->Name(), RecScrapValue(f->Value(), f->Type()));
    }
    if (!scrap->Update()) RaiseError(VbErr::AdoFailed, scrap->LastError());
    trans.CommitOrRaise();
  });
}

// ---- small handlers -------------------------------------------------------------------------

void frmDocument::txtPageSize_Change() {
  // The next list query takes it (and applies its own minimum); the list is not reloaded here.
  mlngPageSize = vb::CLng(QVariant(vb::Val(txtPageSize->text())));
}

void frmDocument::WebBrowser1_DocumentComplete(IWebView* browser) {
  if (!browser || !mbLoaded) return;
  // Reloading raises this event again: the page is read once more per navigation, not forever.
  if (mbBrowserReloading) {
    mbBrowserReloading = false;
    return;
  }
  mbBrowserReloading = true;
  browser->Refresh2();
}
