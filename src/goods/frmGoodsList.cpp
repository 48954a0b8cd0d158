// The goods list: its query, paged into the grid; the search bar; positioning on a goods item;
// writing a goods line back; the list's row events.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "design/dlgAdvSql.h"
#include "goods/GoodsSql.h"
#include "goods/frmGoods.h"
#include "fields/mdlRecordMerge.h"
#include "goods/mdlMtl.h"
#include "grid/GridDispCache.h"
#include "grid/clsGridDisp.h"
#include "grid/mdlGridEx.h"
#include "lists/mdlCmbList.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "rights/mdlGroupFilter.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"

// Fills the goods grid one page at a time and keeps the window's current goods item in step with
// it. Text search, advanced search and group clicks end in LoadMainRSToGrid, which builds the
// query, opens it paged and lets loadListPage show the first page. The recordset stays in
// mAdoRsPage and its SQL in mLastListSql, so ShowListPage can turn pages and recountList can run
// the same query again. UpdateMtl writes a goods line back in a transaction that spans reading,
// merging and writing.
bool frmGoods::LoadMainRSToGrid(QString& W) {
  WaitCursor wait;
  // W is a reference that is trimmed in place, so callers pass a variable of their own, even for
  // an empty condition.
  W = W.trimmed();
  goodssql::ListQuery q;
  q.view = mstrViewName;
  q.nodeIndexs = mstrNodeIndexs;
  q.showCK = mbShowCK == 1;
  q.userCKList = mdlSystem::gUserCKList();
  QString sql;
  bool loaded = false;
  const bool ran = ErrorTrap(
      QStringLiteral("frmGoods"), QStringLiteral("LoadMainRSToGrid"),
      [&] {
        q.rightsFilter = mdlSystem::GetGroupFilterSql(mstrTableGroup, QStringLiteral("GroupID"), 0, 0, 0);
        q.orderBy = mdlGridEx::BuildGridOrderBy(mlngGridType, true);
        sql = goodssql::ListSql(q, W);
        if (!mDB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
        RecordsetPtr rs = mDB->OpenRsPaged(sql, kPageSize);
        if (!rs) RaiseError(AdoError::Failed, mDB->LastError());
        // The members are set only after the query has opened, so a failed query leaves the former
        // recordset and SQL in place for paging and recounting.
        mAdoRsPage = rs;
        mLastListSql = sql;
        mlngPageNo = 1;
        loaded = loadListPage();
      },
      sql);
  if (!ran) {
    MsgBox(QStringLiteral("查询错误，列表的记录没有能读出，原因已写入错误日志。"), vbExclamation);
    return false;
  }
  // An empty result is no error: it returns false without a message, whereas a failed query has
  // returned above with one.
  return loaded;
}

// Shows page mlngPageNo of mAdoRsPage. Returns true only if a row got into the grid; the first row
// is then current and its properties are loaded. Otherwise mcMtl stays empty.
bool frmGoods::loadListPage() {
  grdPage->SetRows(grdPage->FixedRows());
  mcMtl.reset();
  Recordset* rs = mAdoRsPage.get();
  if (!rs) return false;
  const long count = rs->RecordCount();
  // Rounds up to whole pages. If kPageSize were 50, 100 rows would give 149 / 50 = 2 pages and 101
  // rows 150 / 50 = 3.
  mlngPageCount = count <= 0 ? 0 : qint32((count + kPageSize - 1) / kPageSize);
  // Brings the page number back into range when the list has become shorter. With no rows the page
  // count is 0, but the page number is 1.
  if (mlngPageNo > mlngPageCount) mlngPageNo = qMax(1, mlngPageCount);
  if (count > 0) {
    rs->SetPageSize(kPageSize);
    rs->SetAbsolutePage(mlngPageNo);
    grdPage->SetRedraw(false);
    // The last page can be shorter than kPageSize, so the end of the recordset has to stop the
    // loop too.
    for (long i = 0; i < kPageSize && !rs->Eof(); ++i) {
      auto mtl = std::make_shared<clsMtl>();
      // True reads the item from the record; UpdateMtl calls the same method with false to write
      // the item into one.
      mtl->Serial(true, rs);
      mtl->IsSaved = true;
      const int row = grdPage->Rows();
      grdPage->SetRows(row + 1);
      mdlMtl::UpdateMtlToGrid(grdPage, mtl, row, false);
      rs->MoveNext();
    }
    grdPage->SetRedraw(true);
  }
  lblPageInfo->setText(mdlGridEx::PageInfoText(mlngPageNo, mlngPageCount, count));
  cmdPrevPage->setEnabled(mlngPageNo > 1);
  cmdNextPage->setEnabled(mlngPageNo < mlngPageCount);
  if (grdPage->Rows() <= grdPage->FixedRows()) return false;
  grdPage->SetRow(grdPage->FixedRows());
  grdPage->ShowCell(grdPage->FixedRows(), 0);
  mcMtl = rowMtl(grdPage, grdPage->FixedRows(), true);
  if (mcMtl) LoadProp(mlngCurTab, mcMtl);
  return true;
}

void frmGoods::recountList() {
  if (mLastListSql.isEmpty() || !mDB) return;
  // The list's query counted again: rows added or deleted in the window are in the label
  // without the page being read again.
  ErrorTrap(QStringLiteral("frmGoods"), QStringLiteral("recountList"), [&] {
    RecordsetPtr rs = mDB->OpenRsPaged(mLastListSql, kPageSize);
    if (!rs) RaiseError(AdoError::Failed, mDB->LastError());
    // The recounted recordset takes the place of the old one, so the next page turn reads from the
    // same result as the label.
    mAdoRsPage = rs;
    const long count = rs->RecordCount();
    mlngPageCount = count <= 0 ? 0 : qint32((count + kPageSize - 1) / kPageSize);
    lblPageInfo->setText(mdlGridEx::PageInfoText(mlngPageNo, mlngPageCount, count));
    // The page number doesn't change here, so the state of the previous-page button still holds
    // and only this one is set.
    cmdNextPage->setEnabled(mlngPageNo < mlngPageCount);
  });
}

void frmGoods::ShowListPage(qint32 page) {
  // The page buttons pass the page number plus or minus 1 unchecked and rely on this test.
  if (!mAdoRsPage || page < 1 || page > mlngPageCount) return;
  mlngPageNo = page;
  ErrorTrap(QStringLiteral("frmGoods"), QStringLiteral("ShowListPage"), [&] { loadListPage(); });
}

// Collects the state of all the search controls and leaves it to SearchCondition to pick what
// applies. kind and field are those that cmbField_Click stored for the chosen column.
QString frmGoods::GetSqlContent() const {
  goodssql::Search s;
  s.kind = mlngSearchKind;
  s.field = cmbField->property("Tag").toString();
  // isVisibleTo tells whether the combo would be visible once the window is, so the answer doesn't
  // depend on the window being on screen.
  s.comboShown = cmbValue->isVisibleTo(this);
  s.comboText = cmbValue->currentText();
  s.comboData = cmbValue->currentData().toString();
  s.text = txtValue->text();
  s.start = dtpStart->date();
  s.end = dtpEnd->date();
  s.dbType = mDB ? mDB->DBType : 0;
  return goodssql::SearchCondition(s);
}

// Works in two steps, and their order matters. The first finds the column by its caption, sets up
// the search frame and stores the column's key in Tag; the second reads that key to choose between
// text box and combo.
void frmGoods::cmbField_Click() {
  const QString chosen = cmbField->currentText();
  ResumeNext([&] {
    clsGridDispPtr disp = GridDispCache.Item(GridDispKey(mlngGridType));
    if (!disp) return;
    for (const clsGridColPtr& col : *disp) {
      if (col->Caption != chosen) continue;
      cmbValue->clear();
      cmbValue->addItem(QStringLiteral("所有"));
      if (col->DataType == 7) {
        frameSql0->show();
        frameSql1->hide();
        // The kind must change together with the frame, since GetSqlContent hands it to the query
        // builder and not the frame's visibility.
        mlngSearchKind = 0;
      } else {
        // If the value list can't be loaded, the inner ResumeNext still lets the frames, the kind
        // and the key be set.
        ResumeNext([&] { mdlSystem::LoadCmbList(cmbValue, col->key, false, 0); });
        frameSql0->hide();
        frameSql1->show();
        mlngSearchKind = 1;
      }
      cmbField->setProperty("Tag", col->key);
      break;
    }
  });
  ResumeNext([&] {
    const QString key = cmbField->property("Tag").toString();
    if (!gDbSys || key.isEmpty()) return;
    RecordsetPtr rs = gDbSys->OpenRs(
        QStringLiteral("SELECT DBTblList.*, DBTblField.* FROM DBTblList INNER JOIN DBTblField ON DBTblList.ID = "
                       "DBTblField.ObjID  Where DBTblField.ObjID=") +
        QString::number(mlngGridType) + QStringLiteral(" And Code=") + SqlStr(key) + QStringLiteral(" Order By Row,Col"));
    // A field without a layout row is searched as text.
    const bool text = !rs || rs->Eof() || vb::Val(rs->Value(QStringLiteral("Style"))) == 0;
    txtValue->setVisible(text);
    cmbValue->setVisible(!text);
    // Text typed for the former field must not go into a search on the new one.
    if (text) txtValue->clear();
  });
}

void frmGoods::txtValue_KeyPress(int keyAscii) {
  // Only Enter starts the search. eventFilter passes 13 for both the Return and the keypad Enter
  // key.
  if (keyAscii != 13) return;
  QString w = GetSqlContent();
  LoadMainRSToGrid(w);
}

void frmGoods::ProcAdvSearch() {
  ErrorTrap(QStringLiteral("frmGoods"), QStringLiteral("ProcAdvSearch"), [&] {
    if (!mAdoRsCur && hasListRow() && mDB) {
      const int c = grdPage->ColIndex(QStringLiteral("ID"));
      const qint64 id = c > 0 ? qint64(vb::Val(grdPage->TextMatrix(grdPage->Row(), c))) : 0;
      mAdoRsCur = mDB->OpenRs(QStringLiteral("Select * From ") + mstrTableName + QStringLiteral(" Where ID=") +
                              QString::number(id));
    }
    dlgAdvSql dlg(this);
    dlg.Init(mlngGridType, rightsItem(), mAdoRsCur.get(), mstrTableGroup);
    ShowModal(&dlg);
    // Any other result leaves the list as it is.
    if (dlg.mRet == 1) {
      QString w = dlg.mstrSqlCont;
      LoadMainRSToGrid(w);
    }
  });
}

// Looks up the group of the goods code, selects that group in the tree, which loads its list, and
// then searches the grid. The result is true only if LocateRow finds the code among the rows
// loaded by then.
bool frmGoods::FindPos(const clsMtlPtr& cMtl, const QString& sColKey, bool bShowFindMsg) {
  if (!cMtl || cMtl->Code.isEmpty()) return false;
  bool found = false;
  ErrorTrap(
      QStringLiteral("frmGoods"), QStringLiteral("FindPos"),
      [&] {
        if (sColKey != QLatin1String("Code")) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("no query for ") + sColKey);
        if (!mDB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
        // G.* makes the ID read below the group's and not the goods item's; the goods code gets
        // the name CodeF to keep it apart from the group's columns.
        RecordsetPtr rs = mDB->OpenRs(QStringLiteral("SELECT C.Code AS CodeF, G.* FROM ") + mstrTableName +
                                      QStringLiteral(" AS C INNER JOIN ") + mstrTableGroup +
                                      QStringLiteral(" AS G ON C.GroupID = G.ID WHERE C.Code=") + SqlStr(cMtl->Code));
        if (!rs) RaiseError(AdoError::Failed, mDB->LastError());
        if (rs->Eof()) {
          if (bShowFindMsg) MsgBox(QStringLiteral("没有可查询的数据！"), vbExclamation);
          return;
        }
        const qint64 groupId = qint64(vb::Val(rs->Value(QStringLiteral("ID"))));
        // Tree keys are the group ID with a K behind it: group 12 is found as "12K".
        QTreeWidgetItem* node = mdlIndex::NodeByKey(treeGroup, QString::number(groupId) + QLatin1Char('K'));
        if (!node) RaiseError(VbErr::ItemNotFound, QStringLiteral("group node not loaded: ") + QString::number(groupId));
        treeGroup->setCurrentItem(node);
        // Selecting a node in code doesn't emit itemClicked, which is what loads the list, so the
        // handler is called directly.
        treeGroup_NodeClick(node);
        found = LocateRow(grdPage, QStringLiteral("Code"), cMtl->Code);
      },
      QStringLiteral("clsMtl"));
  return found;
}

bool frmGoods::LocateRow(FlexGrid* grid, const QString& key, const QString& value) {
  bool found = false;
  ResumeNext([&] {
    const int c = grid->ColIndex(key);
    if (c < 0) return;
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
      // Letter case is ignored, and the first matching row wins.
      if (grid->TextMatrix(r, c).compare(value, Qt::CaseInsensitive) != 0) continue;
      grid->SetRow(r);
      grid->ShowCell(r, grid->Col() > 0 ? grid->Col() : c);
      // A match close to the lower edge is moved to the top: with BottomRow at 20, this applies
      // from row 18 on.
      if (r + 2 >= grid->BottomRow()) grid->SetTopRow(r);
      found = true;
      return;
    }
  });
  return found;
}

// With asShown, the values the window read are compared with the row as it is now, so that changes
// made by others in the meantime are kept or the write is refused. Without it, cMtl is written
// with no such comparison. A refusal or an error returns false.
bool frmGoods::UpdateMtl(clsMtl& cMtl, const clsMtl* asShown) {
  bool ok = false;
  QString refusal;
  ErrorTrap(
      QStringLiteral("frmGoods"), QStringLiteral("UpdateMtl"),
      [&] {
        // The goods row of the window's database: the data file, or the library file that is
        // open in the window, never the other one. Held from this read to the write.
        if (!mDB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
        TransScope t(*mDB);
        t.RaiseIfNotActive();
        RecordsetPtr rs = mdlRecordMerge::OpenHeld(*mDB, QStringLiteral("Pub_CJB"), cMtl.ID);
        if (!rs) RaiseError(AdoError::Failed, mDB->LastError());
        if (rs->Eof()) RaiseError(VbErr::AdoNoCurrentRecord, QStringLiteral("no goods row ") + QString::number(cMtl.ID));
        mdlRecordMerge::ReadRecord shownRow;
        if (asShown) {
          // The row as the window's item would write it: what the window read.
          const clsMtlPtr shown = asShown->Clone();
          shown->ID = asShown->ID;
          if (!shown->Serial(false, rs.get())) RaiseError(AdoError::Failed, shown->SerialErrors().join(QLatin1Char(',')));
          shownRow.row = rs->RowAsRead();
          // This first write only served to obtain shownRow. It must be cancelled before cMtl goes
          // into the same record.
          rs->CancelUpdate();
        }
        if (!cMtl.Serial(false, rs.get())) RaiseError(AdoError::Failed, cMtl.SerialErrors().join(QLatin1Char(',')));
        // Needs the new values in the record already and must come before Update, while the record
        // can still be changed or cancelled.
        if (asShown) refusal = mdlRecordMerge::KeepOthersChanges(*rs, shownRow, nullptr);
        if (!refusal.isEmpty()) {
          rs->CancelUpdate();
          return;
        }
        if (!rs->Update()) RaiseError(AdoError::Failed, mDB->LastError());
        t.CommitOrRaise();
        ok = true;
      },
      QStringLiteral("cOrder"));
  // Shown only after the transaction has ended, so the goods row isn't held while the message
  // waits for the user.
  if (!refusal.isEmpty()) MsgBox(refusal, vbExclamation);
  return ok;
}

void frmGoods::grdPage_AfterRowColChange(int oldRow, int newRow) {
  // A move within the same row or onto a fixed row changes no goods item, so the properties aren't
  // loaded again.
  if (newRow <= 0 || newRow >= grdPage->Rows() || newRow < grdPage->FixedRows() || newRow == oldRow) return;
  clsMtlPtr mtl;
  ResumeNext([&] { mtl = rowMtl(grdPage, newRow, false); });
  // Set even when the row couldn't be read, so that mcMtl doesn't go on naming the former row's
  // item.
  mcMtl = mtl;
  if (mtl) ErrorTrap(QStringLiteral("frmGoods"), QStringLiteral("grdPage_AfterRowColChange"), [&] { LoadProp(mlngCurTab, mtl); });
}

void frmGoods::grdPage_DblClick() {
  if (!hasListRow()) return;
  // With type 1 and a parent window, the list serves for choosing: the item goes to the parent's
  // receiver and isn't opened for editing. If the parent has no receiver, nothing happens.
  if (mlngType == 1 && mfrmParent) {
    ResumeNext([&] {
      clsMtlPtr mtl = rowMtl(grdPage, grdPage->Row(), true);
      mtl->SetOriginPrice(mtl->SalePrice);
      std::shared_ptr<IGoodsReceiver> to = GoodsReceiverFor(mfrmParent);
      if (!to) return;
      // The edit-box case comes first, whoever the receiver is. After that, another goods window
      // takes the item as a component and any other receiver as an ordinary line.
      if (mbEditTextBox == 1)
        to->SetMtl(mtl);
      else if (to->ReceiverName() == QLatin1String("frmGoods"))
        to->InsertMtlBom(mtl);
      else
        to->InsertMtl(mtl);
    });
    return;
  }
  ProcEditMtl();
}
