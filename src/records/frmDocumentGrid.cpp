// The record window's list grid: editing rules, write-back, double click, keys, drag start.
#include <QApplication>
#include <QDrag>
#include <QMimeData>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/mdlGridNav.h"
#include "grid/mdlGridSel.h"
#include "input/mdlInputFields.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/frmDocument.h"
#include "records/frmDocumentCmdRecord.h"
#include "trees/mdlIndex.h"
#include "objects/mdlObjectAddEdit.h"
#include "objects/mdlObjectDel.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"

namespace {

const QString kDocGridSource = QStringLiteral("frmDocument");

// The batch-approval check columns; with the note column they are the only cells a user edits
// in the list.
bool DocGridIsAuthCheck(const QString& key) {
  return key == QLatin1String("@AuthPass") || key == QLatin1String("@AuthNoPass") ||
         key == QLatin1String("@AuthSubmit");
}

}  // namespace

void frmDocument::grdPage_BeforeEdit(int row, int col, bool& cancel) {
  cancel = true;
  ResumeNext([&] {
    const QString k = grdPage->ColKey(col);
    if (DocGridIsAuthCheck(k) || k == QLatin1String("@AuthNote")) {
      const int lockCol = grdPage->ColIndex(QStringLiteral("@IsLock"));
      const QString lock = lockCol >= 0 ? grdPage->TextMatrix(row, lockCol) : QString();
      if (lock.isEmpty()) {
        cancel = false;
        return;
      }
      bool ok = false;
      const bool locked = vb::CBool(lock, &ok);
      cancel = ok && locked;
      return;
    }
    cancel = !listColumnEditable(k);
    // The record's own lock (under approval, or another user's in only-own mode) holds for its
    // list cells as it does for its pages. The editor opens on what the list read of the
    // record: asking the file here would wait while another copy writes, with the keys being
    // typed into the cell held off. The write asks again, holding the row.
    if (!cancel) {
      const QString refusal = listedRecordRefusal(row);
      if (!refusal.isEmpty()) {
        MsgBox(refusal, vbExclamation);
        cancel = true;
      }
    }
  });
}

QString frmDocument::listedRecordRefusal(int row) {
  const int idCol = grdPage->ColIndex(QStringLiteral("ID"));
  const qint32 id = idCol >= 0 ? vb::CLng(grdPage->TextMatrix(row, idCol)) : 0;
  // The record read for the current row; another row's record is known at its write.
  if (id < 1 || !mAdoRs || mAdoRs->Eof() || mAdoRs->Bof() || !mAdoRs->HasField(QStringLiteral("ID")) ||
      vb::CLng(mAdoRs->Value(QStringLiteral("ID"))) != id)
    return QString();
  return mdlDoc::EditDelRefusal(recordRightsItem(), *mAdoRs, mstrTableName);
}

bool frmDocument::listCellsEditable() {
  // Browsing and picking show records, and an approval list shows them to be decided on (a
  // double click there opens the record); editing them in the list needs the edit right.
  if (mlngBrowState == 1 || mlngSelState == 1 || mlngAuthState == 1) return false;
  return !mdlRights::IsNotValidOper(recordRightsItem(), 3);
}

void frmDocument::readListColumns() {
  mstrEditableTable = mstrTableName;
  mEditableCols.clear();
  DataLink* db = listDb();
  RecordsetPtr rs = db && IsPlainSqlName(mstrTableName) ? db->OpenShape(mstrTableName) : nullptr;
  for (int i = 0; rs && i < rs->FieldCount(); ++i) mEditableCols.insert(rs->Fields(i)->Name().toLower(), rs->Fields(i)->Type());
}

int frmDocument::listColumnType(const QString& key) {
  if (mstrEditableTable != mstrTableName) readListColumns();
  return mEditableCols.value(key.toLower(), 0);
}

bool frmDocument::listColumnEditable(const QString& key) {
  // Grid-only columns, the record's key and columns the list shows but the table does not hold
  // (a view's joined or computed columns) have nothing to write to.
  if (key.isEmpty() || key.startsWith(QLatin1Char('@')) || key.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
    return false;
  if (!listCellsEditable()) return false;
  if (mstrEditableTable != mstrTableName) readListColumns();
  return mEditableCols.contains(key.toLower());
}

void frmDocument::grdPage_AfterEdit(int row, int col) {
  ErrorTrap(kDocGridSource, QStringLiteral("grdPage_AfterEdit"), [&] {
    const QString v = grdPage->TextMatrix(row, col);
    const QString k = grdPage->ColKey(col);
    // The text the cell had, when the grid's check before storing saw this cell.
    const bool knowOld = row == mlngEditOldRow && col == mlngEditOldCol;
    const QString old = knowOld ? mstrEditOldText : v;
    mlngEditOldRow = mlngEditOldCol = -1;
    if (DocGridIsAuthCheck(k)) {
      GridAuthSel(grdPage, k, mlngAuthState, row);
      return;
    }
    // Grid-only columns (the approval note and marks) have no table column: the batch approval
    // reads them from the grid.
    if (k.startsWith(QLatin1Char('@'))) return;
    QString literal;
    const QString lower = k.toLower();
    if (lower == QLatin1String("memcardtype") || lower == QLatin1String("yhtype")) {
      // These lists store the entry's number.
      if (!vb::IsNumeric(QVariant(v.trimmed()))) {
        CellWrite refused;
        refused.why = QStringLiteral("“") + v + QStringLiteral("”不是列表中的选项");
        gridRefuseEdit(row, col, old, refused);
        return;
      }
      literal = QString::number(vb::Val(v), 'g', 15);
    } else {
      QString shown;
      QString refusal;
      if (!typedCellValue(v, listColumnType(k), literal, shown, refusal)) {
        // Nothing is written: the cell shows what it showed.
        ResumeNext([&] { grdPage->SetTextMatrix(row, col, old); });
        MsgBox(refusal, vbOKOnly | vbExclamation);
        return;
      }
      // A number shows as it is stored, so that the next edit compares it with the file.
      if (shown != v) ResumeNext([&] { grdPage->SetTextMatrix(row, col, shown); });
    }
    // The cell is written only over what the list showed in it before the edit.
    const CellWrite w = gridWriteCell(row, col, old, literal);
    if (!w.written) gridRefuseEdit(row, col, old, w);
  });
}

void frmDocument::grdPage_ComboCloseUp(int /*row*/, int /*col*/, bool& finishEdit) { finishEdit = true; }

void frmDocument::followColWidth(FlexGrid* grid, FlexGrid* totals, int col) {
  if (col < 1) return;
  ResumeNext([&] {
    if (col < totals->Cols()) totals->SetColWidth(col, grid->ColWidth(col));
  });
}

void frmDocument::grdPage_AfterUserResize(int /*row*/, int col) { followColWidth(grdPage, grdSum, col); }

void frmDocument::grdPage_DblClick() {
  // Each step on its own: a step that fails is passed over.
  if (mfrmParent || mlngSelState == 1) {
    ResumeNext([&] { ProcSelInsert(0); });
    return;
  }
  // Browsing opens nothing; administrators may still correct grid type 5114 from here.
  if (mbShowNav && mlngBrowState == 1) {
    bool admin = false;
    ResumeNext([&] { admin = mlngGridType == 5114 && mdlRights::AdminCheck(); });
    if (!admin) return;
  }
  if (mlngAuthBatch == 1) {
    const int c = grdPage->MouseCol();
    if (c < 0) return;
    const QString k = grdPage->ColKey(c);
    if (DocGridIsAuthCheck(k) || k == QLatin1String("@IsLock")) return;
  }
  openCurrentRecord();
}

void frmDocument::openCurrentRecord() {
  const QString t = mstrViewName.isEmpty() ? mstrTableName : mstrViewName;
  if (mlngMsgID == 0) mlngMsgID = 1133;
  if (mCurGroupIndex == -1) mCurGroupIndex = 0;
  const qint32 oper = mlngAuthState == 1 ? RecordOperType::Approve : RecordOperType::Edit;
  mdlDoc::ObjectAddEditArgs a;
  a.lngOperType = oper;
  a.lParentID = mCurGroupIndex;
  a.grid = grdPage;
  a.lngGridType = mlngGridType;
  a.strTable = t;
  a.TableGroup = mstrTableGroup;
  a.lMsgID = mlngMsgID;
  a.db = gSys.DB.get();
  if (mbShowNav) {
    if (mstrDefTable == QLatin1String("OrderList")) {
      ResumeNext([&] { ProcOpenOrder(oper, mlngOrderType, grdPage); });
      return;
    }
    ResumeNext([&] { mdlDoc::ObjectAddEdit(a); });
    return;
  }
  // A window without group tree lists the records of one parent: the dialog shows that parent.
  ResumeNext([&] {
    if (!mAdoRs) mAdoRs = currentRecordOf(t);
  });
  RecordsetPtr parent;
  QString parentText;
  ResumeNext([&] {
    if (mstrTableGroup.isEmpty() || !mAdoRs || !mdlIndex::IsExistRsField(mAdoRs.get(), QStringLiteral("ObjID")) ||
        !IsPlainSqlName(mstrTableGroup) || !gSys.DB)
      return;
    const qint64 objId = qint64(vb::Val(mAdoRs->Value(QStringLiteral("ObjID"))));
    parent = gSys.DB->OpenRs(QStringLiteral("Select * From ") + mstrTableGroup + QStringLiteral(" Where ID=") +
                             QString::number(objId));
    parentText = mdlInputFields::GetTextFromRs(mlngGridTypeG, parent.get());
  });
  if (mlngAuthStateZH == 1) {
    ResumeNext([&] { ProcAuthZH(5, grdPage); });
    return;
  }
  if (mlngBrowState == 1) {
    ResumeNext([&] { ProcAuthZH(1, grdPage); });
    return;
  }
  if (mstrDefTable == QLatin1String("OrderList")) {
    ResumeNext([&] { ProcOpenOrder(oper, mlngOrderType, grdPage); });
  } else {
    a.strObjDetail = parentText;
    a.rsParent = parent.get();
    ResumeNext([&] { mdlDoc::ObjectAddEdit(a); });
  }
  // An approved record leaves the approval list, or shows its new state.
  if (mlngAuthState == 1) ResumeNext([&] { LoadMainRSToGrid(QString(), 0); });
}

void frmDocument::grdPage_KeyDown(int& keyCode, int shift) {
  mdlGridEx::GridKeyPressClear(grdPage, keyCode, shift);
  grdPage_KeyDownEx(grdPage, keyCode, shift);
}

void frmDocument::grdPage_KeyUp(int& keyCode, int /*shift*/) {
  if (keyCode == 13) mdlGridEx::GridKeyEnter(grdPage, gSet.KeyEnter);
}

void frmDocument::grdPage_OLEStartDrag() { gDragSource = grdPage; }

// ---- dragging rows out of the list ---------------------------------------------------------------
// A press on a row that is already selected may begin a drag: the grid's own press (which would
// change the selection) waits until the mouse comes up without having moved.

void frmDocument::listMouseDown(int button, int shift, bool& cancel) {
  mbDragArmed = false;
  mbDragOrigin = false;
  const int r = grdPage->MouseRow();
  if (button != 1 || shift != 0 || r < grdPage->FixedRows() || grdPage->MouseCol() < grdPage->FixedCols()) return;
  // The approval cells keep their clicks: they tick and edit.
  if (!grdPage->IsSelected(r) || grdPage->ColKey(grdPage->MouseCol()).startsWith(QLatin1Char('@'))) return;
  mbDragArmed = true;
  mlngDragRow = r;
  cancel = true;
}

void frmDocument::listMouseMove(int button, double x, double y) {
  if (!mbDragArmed || button != 1) {
    if (button == 0) mbDragArmed = false;
    return;
  }
  if (!mbDragging) {
    // Remembered at the first move: the press itself carries no position to the handler.
    if (!mbDragOrigin) {
      mbDragOrigin = true;
      mdblDragX = x;
      mdblDragY = y;
      return;
    }
    const double px = FlexGrid::TwipsToPixels(std::abs(x - mdblDragX) + std::abs(y - mdblDragY));
    if (px < QApplication::startDragDistance()) return;
  }
  mbDragArmed = false;
  mbDragging = true;
  mbDragOrigin = false;
  grdPage_OLEStartDrag();
  auto* drag = new QDrag(grdPage);
  auto* mime = new QMimeData;
  mime->setData(QStringLiteral("application/x-qxrecords-rows"), QByteArray());
  drag->setMimeData(mime);
  drag->exec(Qt::MoveAction);
  mbDragging = false;
}

void frmDocument::listMouseUp() {
  if (mbDragArmed && mlngDragRow >= grdPage->FixedRows() && mlngDragRow < grdPage->Rows()) {
    // A press without a drag: the click the grid did not get.
    const int c = std::max(grdPage->FixedCols(), grdPage->MouseCol());
    if (grdPage->SelectionMode() == flexSelectionListBox)
      for (int i = grdPage->FixedRows(); i < grdPage->Rows(); ++i) grdPage->SetIsSelected(i, i == mlngDragRow);
    grdPage->Select(mlngDragRow, c);
  }
  mbDragArmed = false;
  mbDragOrigin = false;
}
