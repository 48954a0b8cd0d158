// Page rows of the input dialog: loading, the confirmations before equipment goes out or comes
// back, the rewrite on save and the delete of selected rows; automatic stock-taking rows and
// the record dialog of a new child row.
//
// The rows live in the page grid while the dialog is open. A save rewrites the owner's rows
// inside the record's own transaction: a row that cannot be written refuses the whole save,
// so the record and its rows are stored together or not at all.
#include <QAction>
#include <QDateTime>
#include <QHash>
#include <QToolBar>
#include <vector>

#include "approval/dlgInputExPages.h"
#include "approval/mdlInputPagesCells.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "input/dlgInputEx.h"
#include "trees/mdlIndex.h"
#include "input/mdlInputFields.h"
#include "objects/mdlObjectAddEdit.h"
#include "objects/mdlObjectDel.h"
#include "objects/mdlObjectInfo.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"

namespace {

using inputpages::kInputPagesSource;
using inputpages::PageCell;

// Page kinds whose rows move equipment.
constexpr qint32 kPageEquipIO = 6028;      // equipment issued and received
constexpr qint32 kPageEquipReturn = 6073;  // return of all equipment
// Records whose page rows each name an asset that is recounted when they are saved.
constexpr qint32 kRecordEquipAsset = 5106;

// The owner's ID as the record holds it; 0 when it has none yet.
qint32 PageRowsOwnerID(const dlgInputEx& d) {
  if (!d.mAdoRs) return 0;
  QVariant id;
  ResumeNext([&] { id = d.mAdoRs->Value(QStringLiteral("ID")); });
  return static_cast<qint32>(vb::Val(id));
}

// "第2行[L2 螺丝]": a row as the user sees it, for messages.
QString PageRowsName(FlexGrid* grid, int row) {
  QString name = QStringLiteral("第") + QString::number(row - grid->FixedRows() + 1) + QStringLiteral("行");
  const QString code = vb::Trim(PageCell(grid, row, QStringLiteral("Code")));
  const QString title = vb::Trim(PageCell(grid, row, QStringLiteral("Name")));
  const QString label = vb::Trim(code + QLatin1Char(' ') + title);
  if (!label.isEmpty()) name += QLatin1Char('[') + label + QLatin1Char(']');
  return name;
}

// The value a cell's text is stored as, by the class of the column's type. An invalid
// QVariant: the column is left to the database.
QVariant PageRowsStoredValue(const Field& f, const QString& text) {
  switch (mdlDoc::GetFieldTypeClass(f.Type())) {
    case 1:
      if (f.IsAutoIncrement()) return {};
      if (vb::Trim(text).isEmpty()) return QVariant(QMetaType(QMetaType::Double));
      return vb::Val(text);
    case 2:
      if (!vb::IsDate(text)) return QVariant(QMetaType(QMetaType::QDateTime));
      return vb::CDate(text);
    case 3:
      return mdlDoc::StrToBool(text);
    default:
      return text;
  }
}

// The ID cells of the grid, to put back when a save is refused.
QStringList PageRowsIDs(FlexGrid* grid, int colID) {
  QStringList ids;
  if (colID < 0) return ids;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) ids << grid->TextMatrix(r, colID);
  return ids;
}

void PageRowsRestoreIDs(FlexGrid* grid, int colID, const QStringList& ids) {
  if (colID < 0) return;
  for (int i = 0; i < ids.size() && grid->FixedRows() + i < grid->Rows(); ++i)
    grid->SetTextMatrix(grid->FixedRows() + i, colID, ids[i]);
}

// One grid column stored into one field of the page table.
struct PageRowsColumn {
  int col;
  Field* field;
};

// Writes every data row of the grid as a new row of the owner; false with `why` naming the
// first row that could not be written. The caller's transaction takes the rows back then.
bool PageRowsWrite(dlgInputEx& d, DataLink& db, qint32 owner, QString& why) {
  FlexGrid* grid = d.grdPage;
  const QString& table = d.mstrTableSub;
  const QString& rel = d.mstrRelField;
  const QString where = QStringLiteral(" Where ") + rel + QStringLiteral("=") + QString::number(owner);
  // A row the page toolbar's child dialog stored on its own has no owner yet; it is written
  // again under the owner below, so its ownerless copy goes.
  QStringList stray;
  if (const int colStored = grid->ColIndex(QStringLiteral("ID")); colStored >= 0)
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
      if (const qint64 id = qint64(vb::Val(grid->TextMatrix(r, colStored))); id > 0) stray << QString::number(id);
  if (!stray.isEmpty() &&
      !db.Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID In (") +
                      stray.join(QLatin1Char(',')) + QStringLiteral(") And (") + rel + QStringLiteral(" Is Null Or ") +
                      rel + QStringLiteral("=0)"),
                  600)) {
    why = QStringLiteral("原有的明细行不能删除：") + db.LastError();
    return false;
  }
  if (!db.Execute(QStringLiteral("Delete From ") + table + where, 600)) {
    why = QStringLiteral("原有的明细行不能删除：") + db.LastError();
    return false;
  }
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From ") + table + where, 2, 3, 3, 300);
  if (!rs) {
    why = QStringLiteral("明细表不能打开：") + db.LastError();
    return false;
  }
  // Grid columns without a column of the table (those of a view) are shown, not stored.
  std::vector<PageRowsColumn> cols;
  for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
    const QString key = grid->ColKey(c);
    if (key.isEmpty()) continue;
    if (Field* f = rs->Fields(key)) cols.push_back({c, f});
  }
  Field* idField = rs->Fields(QStringLiteral("ID"));
  const bool autoID = idField && idField->IsAutoIncrement();
  const int colID = grid->ColIndex(QStringLiteral("ID"));
  const int colRel = grid->ColIndex(rel);
  // Each asset is recounted once, after all its rows are written: a recount sees only the
  // asset's own rows, so one at the end gives what one after each of them would.
  QList<qint32> assets;

  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
    const QString rowName = PageRowsName(grid, r);
    qint32 asset = 0;
    if (d.mlngGridType == kRecordEquipAsset) {
      asset = inputpages::PageCellID(grid, r, QStringLiteral("ObjID"));
      if (asset < 1) {
        why = rowName + QStringLiteral("没有选择设备，不能保存。");
        return false;
      }
    }
    CaughtError err;
    const bool written = TryRun([&] {
      const auto check = [&](bool ok) {
        if (!ok) RaiseError(rs->LastErrorNumber(), rs->LastError(), kInputPagesSource);
      };
      check(rs->AddNew());
      for (const PageRowsColumn& pc : cols) {
        const QVariant v = PageRowsStoredValue(*pc.field, grid->TextMatrix(r, pc.col));
        if (v.isValid()) check(pc.field->SetValue(v));
      }
      if (!autoID) check(rs->SetValue(QStringLiteral("ID"), mdlIndex::GetNewID(db, table)));
      // Last, so that a grid column of the same name cannot give the row another owner.
      check(rs->SetValue(rel, owner));
      check(rs->Update());
    }, &err);
    if (!written) {
      ResumeNext([&] { rs->CancelUpdate(); });
      why = rowName + QStringLiteral("不能保存：") + err.description;
      return false;
    }
    // The grid now names the stored row, so that a later delete or save acts on it.
    if (colID >= 0) grid->SetTextMatrix(r, colID, vb::CStr(rs->Value(QStringLiteral("ID"))));
    if (colRel >= 0) grid->SetTextMatrix(r, colRel, QString::number(owner));
    if (asset > 0 && !assets.contains(asset)) assets << asset;
  }
  for (const qint32 asset : assets) mdlDoc::CalcEquipSBAmount(asset, kRecordEquipAsset);
  return true;
}

// An issue page going out: refused when equipment already out at another project would go.
bool PageRowsConfirmIssue(dlgInputEx& d) {
  FlexGrid* grid = d.grdPage;
  const QString project = mdlInputFields::FieldText(d.mCtrlItems, QStringLiteral("ProjName"));
  if (MsgBox(QStringLiteral("是否已经认真检查过出库的设备，单击确定则开始出库，取消后可以继续检查再出库！"),
             vbOKCancel | vbQuestion) != vbOK)
    return false;
  const int colAddr = grid->ColIndex(QStringLiteral("Address"));
  const QString base = QStringLiteral("基地");
  if (colAddr < 0 || grid->FindRow(base, grid->FixedRows(), colAddr, true, true) < 0) return true;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
    const QString addr = grid->TextMatrix(r, colAddr);
    if (addr == base || addr.isEmpty() || addr == project) continue;
    MsgBox(QStringLiteral("设备[") + PageCell(grid, r, QStringLiteral("Name")) + QStringLiteral("]已经出库到项目[") +
               addr + QStringLiteral("]！"),
           vbExclamation | vbOKOnly);
    return false;
  }
  return true;
}

// The order numbers the table now holds into the grid's OrderNo cells, so that the next save
// writes them and does not undo a renumbering.
void PageRowsShowStoredOrder(dlgInputEx& d, DataLink& db) {
  FlexGrid* grid = d.grdPage;
  const int colID = grid->ColIndex(QStringLiteral("ID"));
  const int colOrder = grid->ColIndex(QStringLiteral("OrderNo"));
  const qint32 owner = PageRowsOwnerID(d);
  if (colID < 0 || colOrder < 0 || owner < 1) return;
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select ID, OrderNo From ") + d.mstrTableSub + QStringLiteral(" Where ") +
                              d.mstrRelField + QStringLiteral("=") + QString::number(owner));
  if (!rs) return;
  QHash<QString, QString> order;
  for (; !rs->Eof(); rs->MoveNext()) order.insert(vb::CStr(rs->Value(0)), vb::CStr(rs->Value(1)));
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
    const auto it = order.constFind(vb::Trim(grid->TextMatrix(r, colID)));
    if (it != order.constEnd()) grid->SetTextMatrix(r, colOrder, it.value());
  }
}

}  // namespace

void dlgInputExPages::LoadProp(dlgInputEx& d) {
  ErrorTrap(kInputPagesSource, QStringLiteral("LoadProp"), [&] {
    mbPropLoadFailed = false;
    d.mlngID = PageRowsOwnerID(d);
    if (d.mlngID < 1) return;
    if (d.mstrTableSubView.isEmpty()) d.mstrTableSubView = d.mstrTableSub;
    const QString sql = QStringLiteral("Select * From ") + d.mstrTableSubView + QStringLiteral(" Where ") +
                        d.mstrRelField + QStringLiteral("=") + QString::number(d.mlngID);
    // Rows that were never shown must not be replaced by an empty page on save.
    if (!mdlGridEx::LoadGridBySQL(d.grdPage, gSys.DB.get(), sql, true)) mbPropLoadFailed = true;
  });
}

bool dlgInputExPages::ConfirmPropIO(dlgInputEx& d) {
  bool answer = true;
  ErrorTrap(kInputPagesSource, QStringLiteral("ConfirmPropIO"), [&] {
    FlexGrid* grid = d.grdPage;
    if (d.mlngGridTypeC == kPageEquipIO) {
      if (grid->Rows() <= grid->FixedRows()) {
        MsgBox(QStringLiteral("必须要选择相应的设备！"), vbOKOnly);
        answer = false;
        return;
      }
      ControlItem* io = d.mCtrlItems ? d.mCtrlItems->GetItem(QStringLiteral("ZCIOType")) : nullptr;
      if (!io) return;
      const QString kind = io->Text();
      if (kind == QStringLiteral("入库")) {
        answer = MsgBox(QStringLiteral("是否确认入库设备，请再仔细检查一遍，单击确定入库？"), vbOKCancel | vbQuestion) == vbOK;
      } else if (kind == QStringLiteral("出库")) {
        answer = PageRowsConfirmIssue(d);
      }
    } else if (d.mlngGridTypeC == kPageEquipReturn) {
      answer = MsgBox(QStringLiteral("是否确认还入所有设备，请再仔细检查一遍，单击确定还入？"), vbOKCancel | vbQuestion) == vbOK;
    }
  });
  return answer;
}

bool dlgInputExPages::SaveProp(dlgInputEx& d, QString& why) {
  bool saved = false;
  FlexGrid* grid = d.grdPage;
  const int colID = grid ? grid->ColIndex(QStringLiteral("ID")) : -1;
  const QStringList keptIDs = grid ? PageRowsIDs(grid, colID) : QStringList();
  const bool ran = ErrorTrap(kInputPagesSource, QStringLiteral("SaveProp"), [&] {
    const qint32 owner = PageRowsOwnerID(d);
    d.mlngID = owner > 0 ? owner : d.mlngID;
    if (owner < 1 || !grid) {
      saved = true;
      return;
    }
    if (mbPropLoadFailed) {
      why = QStringLiteral("明细行没有读出，保存会替换掉已有的明细行。请关闭后重新打开这条记录。");
      return;
    }
    DataLink* db = gSys.DB.get();
    if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件。"), kInputPagesSource);
    if (!IsPlainSqlName(d.mstrTableSub) || !IsPlainSqlName(d.mstrRelField)) {
      why = QStringLiteral("明细表[") + d.mstrTableSub + QStringLiteral("]或关联字段[") + d.mstrRelField +
            QStringLiteral("]的名字不能用。");
      return;
    }
    saved = PageRowsWrite(d, *db, owner, why);
  });
  if (!ran && why.isEmpty()) why = QStringLiteral("明细行没有保存。");
  if (!saved && grid) PageRowsRestoreIDs(grid, colID, keptIDs);
  return saved;
}

// Page rows are deleted only where the record may change: not in a record shown for reading,
// not while its approval locks the page (its toolbar, or the toolbar's "删除", is switched off
// then: submitted, under way or approved), and with the right to change a stored record. The
// page grid's menu comes here as the toolbar does.
namespace {
bool PageRowsDeletable(dlgInputEx& d) {
  if (d.IsViewOnly()) return false;
  const QAction* del = d.PropButton(QStringLiteral("Delete"));
  if (!d.tbrProp->isEnabled() || (del && !del->isEnabled())) {
    MsgBox(QStringLiteral("该记录已提交审批或已审批通过，不能删除明细！"), vbExclamation);
    return false;
  }
  if (d.mlngOperType == RecordOperType::Add || d.mlngOperType == RecordOperType::CopyAdd || d.mlngID <= 0)
    return true;
  if (d.mlngMsgID > 0 && mdlRights::IsNotValidOperMsg(d.mlngMsgID, PermOper::Edit)) return false;
  return d.mlngNeedAuth != 1 || mdlDoc::IsCanEditDelRs(d.mlngMsgID, d.mlngID, d.mstrTableName);
}
}  // namespace

void dlgInputExPages::DelProp(dlgInputEx& d) {
  if (!PageRowsDeletable(d)) return;
  ErrorTrap(kInputPagesSource, QStringLiteral("DelProp"), [&] {
    DataLink* db = gSys.DB.get();
    const int before = d.grdPage->Rows();
    mdlGridEx::GridDelFromDB(d.grdPage, db, d.mstrTableSub, true, false, 0);
    if (db && d.grdPage->Rows() < before) PageRowsShowStoredOrder(d, *db);
  });
  ErrorTrap(kInputPagesSource, QStringLiteral("DelProp"), [&] { d.CalcPageTotals(); });
}

void dlgInputExPages::AutoEquipPD(dlgInputEx& d) {
  ErrorTrap(kInputPagesSource, QStringLiteral("AutoEquipPD"), [&] {
    ControlItem* dept = d.mCtrlItems ? d.mCtrlItems->GetItem(QStringLiteral("DepartMent")) : nullptr;
    if (!dept) {
      MsgBox(QStringLiteral("无部门设置字段，无法自动盘点！"), vbOKOnly);
      return;
    }
    const QString sql = QStringLiteral("Select *, Amount As AmountEx,Amount*1 As PDAmount,  ID as ObjID From "
                                       "v_EquipMent Where UseDepartment =") +
                        SqlStr(vb::Trim(dept->Text()));
    DataLink* db = gSys.DB.get();
    if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件。"), kInputPagesSource);
    // Opened first, so that a query that fails leaves the counted rows as they are.
    RecordsetPtr rs = db->OpenRs(sql, 2, 3, 3, 300);
    if (!rs) {
      LogTrappedError(kInputPagesSource, QStringLiteral("AutoEquipPD"), QStringLiteral("[数据库应该升级]") + sql,
                      AdoError::Failed, db->LastError());
      return;
    }
    FlexGrid* grid = d.grdPage;
    mdlGridEx::LoadGridByRs(grid, rs.get(), true);
    // The view's ID is the equipment's (kept in ObjID); the counting rows are not stored yet,
    // and a delete must not take a stored row of that ID for one of them.
    const int colID = grid->ColIndex(QStringLiteral("ID"));
    if (colID >= 0)
      for (int r = grid->FixedRows(); r < grid->Rows(); ++r) grid->SetTextMatrix(r, colID, QString());
  });
}

void dlgInputExPages::ProcProp(dlgInputEx& d, qint32 operType) {
  ErrorTrap(kInputPagesSource, QStringLiteral("ProcProp"), [&] {
    mdlDoc::ObjectAddEditArgs a;
    a.lngOperType = operType;
    a.lParentID = 0;
    a.grid = d.grdPage;
    a.lngGridType = d.mlngGridTypeC;
    a.strTable = d.mstrTableSub;
    a.TableGroup = d.mstrTableGroup;
    a.lMsgID = 0;
    mdlDoc::ObjectAddEdit(a);
  });
}
