// The property tabs of the goods window: stock per warehouse, prices and the bill of materials of
// the current goods item, its audit panel and pictures, and the editing of those tabs.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QToolBar>

#include "attach/mdlAttach.h"
#include "attach/mdlAttachOpen.h"
#include "attach/mdlPicture.h"
#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "dialogs/dlgInput.h"
#include "exchange/mdlIO.h"
#include "goods/frmGoods.h"
#include "goods/mdlMtl.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridPop.h"
#include "grid/mdlGridRows.h"
#include "grid/mdlGridSel.h"
#include "grid/mdlGridSetting.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlNewID.h"
#include "system/mdlWriteFault.h"

namespace {

// Source name passed to ErrorTrap, LogWriteFailure and the transaction calls below; the procedure
// name goes along separately, so a logged entry names both.
const QString kPropSource = QStringLiteral("frmGoods");
// The component chooser's button: drawn right-centred in the Code cell, pressed within this
// many twips of the cell's right edge.
constexpr int kChooserPictureAlign = 7;
// At the 15 twips per pixel that startDateEdit divides by, 300 twips make a strip 20 pixels wide.
constexpr double kChooserButtonTwips = 300;

// The number a cell's text starts with, as plain decimal text ("12.50" gives "12.5").
QString PropNumberText(const QVariant& v) { return vb::CStr(QVariant(vb::Val(v.toString()))); }

// A null goods item yields an empty code, so LoadProp can still build its queries when nothing is
// selected instead of reading through a null pointer.
QString PropCode(const clsMtlPtr& m) { return m ? m->Code : QString(); }

}  // namespace

// Fills the grid of one tab from the database and then, whichever tab it is, the picture list. The
// item is remembered in mcPropMtl and mlngPropID before anything is read, because later stock
// edits, added warehouses and added pictures are written for that remembered item and not for the
// list row current at that time. A null item counts as ID 0 with an empty code. Tab 3 has no grid,
// so only the pictures are reloaded for it.
void frmGoods::LoadProp(qint32 lngTab, const clsMtlPtr& cMtl) {
  ErrorTrap(kPropSource, QStringLiteral("LoadProp"), [&] {
    mcPropMtl = cMtl;
    mlngPropID = cMtl ? cMtl->ID : 0;
    const QString code = PropCode(cMtl);
    if (!mDB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
    if (lngTab == 1) {
      mlngPropGridType = 22;
      mdlGridEx::LoadGridBySQL(grdProp[1], mDB,
                               QStringLiteral("Select * From Pub_CJPrice Where Code=") + SqlStr(code) +
                                   QStringLiteral(" Order By OrderNo, ID"));
    } else if (lngTab == 2) {
      mstrPropTitle = QStringLiteral("物料结构清单");
      mlngPropGridType = 154;
      FlexGrid* g = grdProp[2];
      mdlGridEx::LoadGridBySQL(g, mDB,
                               QStringLiteral("Select * From SC_BOM Where ParentCode=") + SqlStr(code) +
                                   QStringLiteral(" Order By OrderNo"));
      // Each loaded line gets its own clsMtl, built from the cells and stored as row data. Cell
      // edits change that object and SaveBOM writes it back. IsSaved also matters for the mouse:
      // grdProp_BeforeMouseDown offers the component chooser only on rows where it is false.
      for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        auto line = std::make_shared<clsMtl>();
        mdlMtl::UpdateGridRowToMtl(g, r, line.get());
        line->IsSaved = true;
        g->SetRowData(r, QVariant::fromValue(line));
      }
      // The panel shows the audit state of mcMtl, the same object that tbrProp_ButtonClick and
      // SaveBOM test before they let the bill be changed.
      if (mcMtl) setAuditPanel(*mcMtl);
    } else if (lngTab == 0) {
      FlexGrid* g = grdProp[0];
      mlngPropGridType = 21;
      mdlGridEx::PrepareGrid(g, 21, true, 0);
      // Cutting the grid back to its header rows drops the previous item's stock; the loop below
      // then appends one row per record, and no records leave the grid empty.
      g->SetRows(g->FixedRows());
      RecordsetPtr rs = mDB->OpenRs(QStringLiteral("Select * From JXC_CKCJB Where CLCode = ") + SqlStr(code) +
                                    QStringLiteral(" Order By CKName"));
      if (!rs) return;
      const int cName = g->ColIndex(QStringLiteral("CKName"));
      const int cCode = g->ColIndex(QStringLiteral("CLCode"));
      while (!rs->Eof()) {
        const int r = g->Rows();
        g->SetRows(r + 1);
        // Column 0 carries a running number that starts at 1 below the headers: with one fixed
        // row, grid row 1 shows 1 - 1 + 1 = 1.
        g->SetTextMatrix(r, 0, QString::number(r - g->FixedRows() + 1));
        // Column 0 is taken by the running number, so only an index above 0 is accepted as a data
        // column, here and in the loops below.
        if (cName > 0) g->SetTextMatrix(r, cName, rs->Value(QStringLiteral("CKName")).toString());
        // ProcAddDelMtl reads this cell back to find the stock row it deletes, so it must hold the
        // item's real code.
        if (cCode > 0) g->SetTextMatrix(r, cCode, code);
        for (const char* key : {"Amount", "UpAmount", "DownAmount"}) {
          const int c = g->ColIndex(QLatin1String(key));
          if (c > 0) g->SetTextMatrix(r, c, PropNumberText(rs->Value(QLatin1String(key))));
        }
        for (const char* key : {"BeginDate", "BuildDate", "EndDate"}) {
          const int c = g->ColIndex(QLatin1String(key));
          // The first ten characters are the date part: "yyyy-MM-dd 00:00:00", the form
          // dtPick_Change stores, is shown as "yyyy-MM-dd".
          if (c > 0) g->SetTextMatrix(r, c, rs->Value(QLatin1String(key)).toString().left(10));
        }
        // The row keeps its stock row's ID, so that a date edit writes that row and no other.
        auto line = std::make_shared<clsMtl>();
        // dtPick_Change ignores a stock row whose ID is not above 0, so without this assignment
        // its dates could not be saved.
        line->ID = qint32(vb::Val(rs->Value(QStringLiteral("ID"))));
        line->CKName = rs->Value(QStringLiteral("CKName")).toString();
        line->Code = code;
        g->SetRowData(r, QVariant::fromValue(line));
        rs->MoveNext();
      }
    }
    // Pictures belong to the item and not to a tab, so the list is emptied and read again on each
    // load, by mlngPropID.
    lstProp->clear();
    RecordsetPtr pics = mDB->OpenRs(QStringLiteral("Select * From Pub_CJImg Where ObjID=") + QString::number(mlngPropID) +
                                    QStringLiteral(" Order By ID"));
    if (pics) mdlDraw::LoadListViewPic(lstProp, pics.get());
  });
}

// Shows whether the bill of materials is audited, and by whom. Here a CheckFlag other than 0
// counts as audited and disables the whole grid, which blocks cell edits as well as the component
// chooser.
void frmGoods::setAuditPanel(const clsMtl& mtl) {
  const bool audited = mtl.CheckFlag != 0;
  grdProp[2]->setEnabled(!audited);
  // The button names what the next press will do, while lblFlag names the present state: an
  // audited item shows 反审 on the button and 已审核 on the label.
  if (QAction* a = tbrProp[0]->findChild<QAction*>(QStringLiteral("Audit"))) a->setText(audited ? QStringLiteral("反审") : QStringLiteral("审核"));
  lblFlag->setText(audited ? QStringLiteral("已审核") : QStringLiteral("未审核"));
  txtBillMan->setText(mtl.BillMan);
  txtBillDate->setText(mtl.BillDate);
  txtAuthMan->setText(mtl.AuthMan);
  txtAuthDate->setText(mtl.AuthDate);
}

// Tabs are loaded when the user turns to them, from the list row current at that moment. With no
// list row the new tab keeps what it showed before.
void frmGoods::TabProp_Switch(qint32 oldTab, qint32 newTab) {
  if (newTab == oldTab) return;
  // Set ahead of the load, so that tbrProp_ButtonClick picks the grid of the visible tab even when
  // no row is selected or the load raises an error.
  mlngCurTab = newTab;
  ErrorTrap(kPropSource, QStringLiteral("TabProp_Switch"), [&] {
    if (!hasListRow()) return;
    clsMtlPtr mtl = rowMtl(grdPage, grdPage->Row(), false);
    LoadProp(newTab, mtl);
  });
}

// Opens the selected picture for viewing; the picture toolbar's "Find" and "Edit" buttons come
// here as well.
void frmGoods::lstProp_DblClick() {
  if (mDB) mdlDraw::ListViewViewPic(lstProp, *mDB, QStringLiteral("Pub_CJImg"));
}

// Runs the picture toolbar. Keys are compared in lower case because the buttons carry mixed case:
// "ReName" arrives here and matches "rename".
void frmGoods::tbrPropEx_ButtonClick(const QString& key) {
  if (!mDB) return;
  const QString k = key.toLower();
  const QString table = QStringLiteral("Pub_CJImg");
  if (k == QLatin1String("rename")) {
    mdlDraw::ListViewReNamePic(lstProp, *mDB, table);
  } else if (k == QLatin1String("find") || k == QLatin1String("edit")) {
    lstProp_DblClick();
  } else if (k == QLatin1String("add")) {
    // A true result from refusedMsg stops the action before anything is written; the delete branch
    // asks the same question.
    if (refusedMsg(3)) return;
    // The new picture is tied to mlngPropID, the item LoadProp loaded last, so it lands with the
    // pictures now on show.
    mdlDraw::ListViewAddPic(lstProp, *mDB, table, QStringLiteral("ContB"), QStringLiteral("ObjID"), mlngPropID, QString(), 0, 0);
  } else if (k == QLatin1String("delete")) {
    if (refusedMsg(3)) return;
    mdlDraw::ListViewDelPic(lstProp, *mDB, table);
  }
}

// Decides whether a cell may be edited in place. Header rows are refused on every grid, the stock
// grid opens only its limits and dates, and date columns are handed to the date picker.
void frmGoods::grdProp_BeforeEdit(int index, int row, int col, bool& cancel) {
  FlexGrid* g = grdProp[index];
  if (row < g->FixedRows()) {
    cancel = true;
    return;
  }
  if (index == 0) {
    static const QStringList editable = {QStringLiteral("UpAmount"), QStringLiteral("DownAmount"), QStringLiteral("BeginDate"),
                                         QStringLiteral("BuildDate"), QStringLiteral("EndDate")};
    // The warehouse name and item code stay read-only because the update of a limit and the delete
    // of a stock row find their record by these cells or values; the stock amount is not typed
    // here either.
    if (!editable.contains(g->ColKey(col), Qt::CaseInsensitive)) {
      cancel = true;
      return;
    }
  }
  if (g->ColDataType(col) == flexDTDate) {
    // Cancelling stops the grid's own editor, and the picker opens over the cell instead. A date
    // therefore reaches the database through dtPick_Change and not through grdProp_ValidateEdit.
    cancel = true;
    startDateEdit(index, row, col);
  }
}

// Checks a typed value before the grid accepts it. Stock limits (0) and prices (1) are written to
// the database at once, whereas bill of materials cells (2) change only the row's object until
// SaveBOM runs. Setting cancel refuses the value.
void frmGoods::grdProp_ValidateEdit(int index, int row, int col, bool& cancel) {
  if (!hasListRow()) return;
  FlexGrid* g = grdProp[index];
  const QString key = g->ColKey(col);
  ErrorTrap(kPropSource, QStringLiteral("grdProp_ValidateEdit"), [&] {
    if (index == 0) {
      if (key.compare(QLatin1String("UpAmount"), Qt::CaseInsensitive) != 0 &&
          key.compare(QLatin1String("DownAmount"), Qt::CaseInsensitive) != 0)
        return;
      // The range check comes before the conversion, so CellNumber is given only text that has
      // passed it.
      if (mdlGridEx::RefuseOutOfRangeNumber(g->EditText())) {
        cancel = true;
        return;
      }
      // Read whole as checked (full-width digits, an exponent), shown in plain digits.
      const double x = mdlGridEx::CellNumber(g->EditText());
      g->SetEditText(Decimal::PlainText(x));
      // The limit of the goods item whose stock is shown, in the edited warehouse only.
      const QString ck = g->TextMatrix(row, g->ColIndex(QStringLiteral("CKName")));
      // mcPropMtl is the item LoadProp filled this grid for; the list may have moved on to another
      // item since then.
      const QString code = PropCode(mcPropMtl);
      // The key can stand in the statement as a column name because the test above lets only
      // UpAmount and DownAmount through.
      if (!mDB->Execute(QStringLiteral("Update JXC_CKCJB Set ") + key + QStringLiteral(" = ") + mdlGridSetting::SqlNumber(x) +
                        QStringLiteral(" Where CKName=") + SqlStr(ck) + QStringLiteral(" And CLCode = ") + SqlStr(code))) {
        // Refusing the edit after a failed write keeps the cell from showing a limit that the
        // database does not hold.
        cancel = true;
        MsgBox(QStringLiteral("库存上下限没有保存：") +
                   mdlSystem::LogWriteFailure(mDB->LastError(), kPropSource, QStringLiteral("grdProp_ValidateEdit")),
               vbExclamation);
        return;
      }
      // The conditional picks one of the two members and the assignment goes to that one. It is
      // reached only once the database has taken the value.
      if (mcPropMtl) (key.compare(QLatin1String("UpAmount"), Qt::CaseInsensitive) == 0 ? mcPropMtl->UpAmount : mcPropMtl->DownAmount) = x;
    } else if (index == 1) {
      const QString text = g->EditText();
      // Leaving a cell without changing its text causes no write.
      if (text == g->TextMatrix(row, col)) return;
      // The key goes into the statement unquoted as a column name, so one that is not a plain name
      // raises an error here, before any SQL is built.
      if (!IsPlainSqlName(key)) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("column ") + key);
      const int idCol = g->ColIndex(QStringLiteral("ID"));
      const qint64 id = idCol > 0 ? qint64(vb::Val(g->TextMatrix(row, idCol))) : 0;
      const int type = g->ColDataType(col);
      QString value;
      if (type == flexDTLong || type == flexDTDouble || type == 3 || type == 5) {
        // The whole text is the number ("NaN", "12abc" and what the column does not keep are
        // none); an empty cell is 0.
        double n = 0;
        // Long columns accept whole numbers only and the other numeric columns accept fractions.
        // Text read as neither a number nor empty is refused with a message.
        const Decimal::Typed read = Decimal::ReadTyped(
            text, type == flexDTLong ? Decimal::Column::Whole : Decimal::Column::Figure, &n);
        if (read != Decimal::Typed::Number && read != Decimal::Typed::Empty) {
          MsgBox(QStringLiteral("请输入数字！"), vbExclamation);
          cancel = true;
          return;
        }
        value = mdlGridSetting::SqlNumber(n);
      } else {
        value = SqlStr(text);
      }
      if (!mDB->Execute(QStringLiteral("Update Pub_CJPrice Set ") + key + QStringLiteral(" = ") + value +
                        QStringLiteral(" Where ID=") + QString::number(id))) {
        cancel = true;
        MsgBox(QStringLiteral("价格没有保存：") +
                   mdlSystem::LogWriteFailure(mDB->LastError(), kPropSource, QStringLiteral("grdProp_ValidateEdit")),
               vbExclamation);
      }
    } else if (index == 2) {
      // This is the object held by the row itself, so the assignments below are what SaveBOM later
      // writes; nothing goes to the database here.
      clsMtlPtr line = rowMtl(g, row, true);
      const QString lk = key.toLower();
      if (lk == QLatin1String("code")) {
        const QString code = g->EditText().trimmed();
        const int c = g->ColIndex(QStringLiteral("Code"));
        // A component may appear once in a bill. The comparison ignores case and skips the edited
        // row itself: typing "ab01" is refused if another row holds "AB01", but accepted if only
        // this row does.
        for (int r = g->FixedRows(); r < g->Rows(); ++r) {
          if (r != row && g->TextMatrix(r, c).compare(code, Qt::CaseInsensitive) == 0) {
            MsgBox(QStringLiteral("编码【") + code + QStringLiteral("】 已经存在！请重新输入!"), vbExclamation);
            cancel = true;
            return;
          }
        }
        // A goods item must not be listed as a component of itself.
        if (mcMtl && mcMtl->Code.compare(code, Qt::CaseInsensitive) == 0) {
          MsgBox(QStringLiteral("编码【") + code + QStringLiteral("】 跟主编码相同，请重新选择!"), vbExclamation);
          cancel = true;
          return;
        }
        clsMtlPtr fetched = mdlMtl::GetMtlFromDBByCode(code, 0, QString(), QStringLiteral("Code"));
        // A code that names no goods item would be saved as an empty component.
        if (!fetched || fetched->Code.isEmpty()) {
          MsgBox(QStringLiteral("编码【") + code + QStringLiteral("】 不存在！请重新输入!"), vbExclamation);
          cancel = true;
          return;
        }
        // A newly chosen component starts with an amount of 1 and counts as unsaved, which keeps
        // the chooser button available on its row until SaveBOM marks it saved.
        fetched->SetAmount(1);
        fetched->IsSaved = false;
        mdlMtl::UpdateMtlToGrid(g, fetched, row, true);
        // The cell takes the code as stored in the database and not as typed, so blanks around the
        // typed text do not get into the grid.
        g->SetEditText(fetched->Code);
      } else if (lk == QLatin1String("amount")) {
        // Val reads the leading number, so "12.50" sets 12.5, and text that starts with no number
        // sets 0.
        line->SetAmount(vb::Val(g->EditText()));
      } else if (lk == QLatin1String("barcode")) {
        line->BarCode = g->EditText();
      } else if (lk == QLatin1String("codeex")) {
        line->CodeEx = g->EditText();
      } else if (lk == QLatin1String("custext1")) {
        line->CusText1 = g->EditText();
      } else if (lk == QLatin1String("custext2")) {
        line->CusText2 = g->EditText();
      } else if (lk == QLatin1String("custext3")) {
        line->CusText3 = g->EditText();
      } else if (lk == QLatin1String("remark")) {
        line->Remark = g->EditText();
      }
    }
  });
}

// Opens the component chooser from the Code cell of a bill of materials row. The first press
// anywhere in the cell draws the button; a press inside the button's strip then opens the list.
void frmGoods::grdProp_BeforeMouseDown(int index, int button, double x, double y, bool& cancel) {
  Q_UNUSED(y);
  if (index != 2 || button != 1) return;
  FlexGrid* g = grdProp[2];
  const int row = g->MouseRow();
  const int col = g->MouseCol();
  if (row < g->FixedRows() || row >= g->Rows() || col < 0 || g->ColKey(col).compare(QLatin1String("Code"), Qt::CaseInsensitive) != 0)
    return;
  ErrorTrap(kPropSource, QStringLiteral("Grid_BeforeMouseDown"), [&] {
    clsMtlPtr line = rowMtl(g, row, true);
    // Lines already saved show no button, so the chooser works only on new or replaced components.
    if (line->IsSaved) return;
    // The chooser's button shows at the right end of the cell; a press elsewhere leaves it
    // there, so the user sees where to press.
    g->SetCell(flexcpPictureAlignment, row, col, kChooserPictureAlign);
    g->SetCell(flexcpPicture, row, col, imgBtnUp);
    g->update();
    // Positions are in twips. With the column at 1500 and 1200 wide the right edge is 2700: a
    // press at 2450 is 250 away and opens the chooser, while one at 2300 is 400 away and only
    // leaves the button showing.
    const double right = g->ColPos(col) + g->ColWidth(col);
    if (right - x > kChooserButtonTwips) return;
    // The grid must not also handle this press as an ordinary click, since the chooser takes it
    // over.
    cancel = true;
    // The pressed picture stays while chooseComponent runs and is removed after it returns.
    g->SetCell(flexcpPicture, row, col, imgBtnDn);
    chooseComponent(g, row, col);
    g->SetCell(flexcpPicture, row, col, QVariant());
  });
}

// Lets the user pick a component for one row. The pop-up gives back a code, an empty text that
// blanks the row, or the word "Find" that leads on to the full search; closing it without a choice
// changes nothing.
void frmGoods::chooseComponent(FlexGrid* g, int row, int col) {
  g->SetRow(row);
  g->SetCol(col);
  QString value;
  if (!mdlGridEx::ShowPopEditor(g, QStringLiteral("Code"), QStringLiteral("请选择商品"), value, 2)) return;
  if (value.isEmpty()) {
    // The row stays in the grid with an empty item. SaveBOM refuses a row without a code, so it
    // has to be filled or deleted before the bill can be saved.
    mdlMtl::UpdateMtlToGrid(g, std::make_shared<clsMtl>(), row, true);
    return;
  }
  if (value == QLatin1String("Find")) {
    ProcSelMtl(g);
    return;
  }
  clsMtlPtr fetched = mdlMtl::GetMtlFromDBByCode(value, 0, QString(), QStringLiteral("Code"));
  const int c = g->ColIndex(QStringLiteral("Code"));
  // A result below the first data row means the code was not found. The current row is searched
  // too, so picking the code it already holds is also answered as a duplicate.
  if (g->FindRow(value, g->FixedRows(), c, false) >= g->FixedRows()) {
    MsgBox(QStringLiteral("编码【") + value + QStringLiteral("】 已经存在！请重新选择!"), vbExclamation);
    return;
  }
  if (mcMtl && mcMtl->Code.compare(value, Qt::CaseInsensitive) == 0) {
    MsgBox(QStringLiteral("编码【") + value + QStringLiteral("】 跟主编码相同，请重新选择!"), vbExclamation);
    return;
  }
  // A code that brings back no goods item leaves the row as it was.
  if (!fetched || fetched->Code.isEmpty()) return;
  fetched->SetAmount(1);
  fetched->IsSaved = false;
  mdlMtl::UpdateMtlToGrid(g, fetched, row, true);
  g->SetRow(row);
}

// Handles both property toolbars, that of the stock tab and that of the bill of materials. Because
// they share this method, the warehouse buttons have their own keys AddKC and DelKC beside the
// bill's Add and Delete.
void frmGoods::tbrProp_ButtonClick(const QString& key) {
  // The fourth tab has no grid, so moving and exporting fall back to the stock grid there instead
  // of indexing past the array.
  FlexGrid* cur = (mlngCurTab >= 0 && mlngCurTab < 3) ? grdProp[mlngCurTab] : grdProp[0];
  const bool audited = mcMtl && mcMtl->CheckFlag == 1;
  ResumeNext([&] {
    if (key == QLatin1String("Add")) {
      if (audited) {
        MsgBox(QStringLiteral("已经审核不能再增加"));
        return;
      }
      if (refusedMsg(3)) return;
      // Type 2 adds a row and type 4 deletes the selected ones, both here and in ProcAddDelMtl.
      // Bill rows change in the grid only and reach SC_BOM with Save.
      ProcAddDelBOM(grdProp[2], 2);
    } else if (key == QLatin1String("Delete")) {
      if (audited) {
        MsgBox(QStringLiteral("已经审核不能再删除"));
        return;
      }
      if (refusedMsg(3)) return;
      ProcAddDelBOM(grdProp[2], 4);
    } else if (key == QLatin1String("AddKC")) {
      ProcAddDelMtl(grdProp[0], 2);
    } else if (key == QLatin1String("DelKC")) {
      ProcAddDelMtl(grdProp[0], 4);
    } else if (key == QLatin1String("First") || key == QLatin1String("Top")) {
      mdlGridEx::GridGotoPosLocal(cur, QStringLiteral("first"));
    } else if (key == QLatin1String("Up")) {
      mdlGridEx::GridGotoPosLocal(cur, QStringLiteral("pre"));
    } else if (key == QLatin1String("Down")) {
      mdlGridEx::GridGotoPosLocal(cur, QStringLiteral("next"));
    } else if (key == QLatin1String("Last") || key == QLatin1String("Bottom")) {
      mdlGridEx::GridGotoPosLocal(cur, QStringLiteral("bottom"));
    } else if (key == QLatin1String("PrintPreview")) {
      ProcPrintPreview(0, 0);
    } else if (key == QLatin1String("Export") || key == QLatin1String("Excel")) {
      mdlIO::ProcExport(this, cur, TabProp->tabText(TabProp->currentIndex()), nullptr);
    } else if (key == QLatin1String("Audit")) {
      if (!mcMtl) return;
      // Pressing the button flips the state: a CheckFlag of 1 asks for 0, and any other value asks
      // for 1.
      ProcAudit(mcMtl->CheckFlag == 1 ? 0 : 1);
    } else if (key == QLatin1String("Save")) {
      if (!hasListRow()) {
        MsgBox(QStringLiteral("表格上方还未选择货品！"), vbExclamation);
        return;
      }
      // Only success is announced here; SaveBOM shows its own message when it meets an unknown
      // code or when the write fails.
      if (SaveBOM(grdProp[2], rowMtl(grdPage, grdPage->Row(), true))) MsgBox(QStringLiteral("已经成功保存！"), vbExclamation);
    }
  });
}

// Replaces the stored bill of materials of cMtl with the rows of the grid. Everything is checked
// first; then the old lines are deleted and the grid's lines inserted in one transaction. True is
// returned only after the commit, once the grid has been brought up to date.
bool frmGoods::SaveBOM(FlexGrid* grid, const clsMtlPtr& cMtl) {
  if (!cMtl || !mDB) return false;
  // An audited bill of materials stays as it was audited.
  if (mcMtl && mcMtl->CheckFlag == 1) {
    MsgBox(QStringLiteral("已经审核不能再保存"), vbExclamation);
    return false;
  }
  if (refusedMsg(3)) return false;
  if (!mdlMtl::IsValidBOM(grid, mcMtl ? mcMtl->Code : cMtl->Code)) return false;
  const int codeCol = grid->ColIndex(QStringLiteral("Code"));
  // All codes are checked before the transaction starts, so a single unknown code ends the save
  // while the stored bill is still untouched. The visible cell is preferred to the row object's
  // code when the grid has a Code column.
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
    clsMtlPtr line = rowMtl(grid, r, true);
    const QString code = codeCol > 0 ? grid->TextMatrix(r, codeCol).trimmed() : line->Code;
    if (code.isEmpty() || !mdlMtl::IsExistMtlCode(code)) {
      MsgBox(QStringLiteral("编码【") + code + QStringLiteral("】 不存在！请重新输入!"), vbExclamation);
      return false;
    }
  }
  WaitCursor wait;
  bool saved = false;
  ErrorTrap(kPropSource, QStringLiteral("SaveBOM"), [&] {
    TransScope t(*mDB);
    t.RaiseIfNotActive(kPropSource);
    // Deleting every line of the parent first means that rows removed in the grid need no
    // tracking: whatever is not inserted again below is gone.
    if (!mDB->Execute(QStringLiteral("Delete From SC_BOM Where ParentCode=") + SqlStr(cMtl->Code)))
      RaiseError(AdoError::Failed, mDB->LastError());
    // Opened after the delete, so the recordset holds no old lines of this parent and serves to
    // take the new ones.
    RecordsetPtr rs = mDB->OpenRs(QStringLiteral("Select * From SC_BOM Where ParentCode=") + SqlStr(cMtl->Code));
    if (!rs) RaiseError(AdoError::Failed, mDB->LastError());
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
      clsMtlPtr line = rowMtl(grid, r, true);
      // Every line gets a fresh ID, including lines that were loaded with one, because their old
      // records have just been deleted.
      line->ID = mdlIndex::GetNewID(*mDB, QStringLiteral("SC_BOM"));
      line->ParentCode = cMtl->Code;
      // The order follows the grid, counted from 1: with one fixed row, grid rows 1, 2 and 3 are
      // stored as 1, 2 and 3. LoadProp sorts by this number.
      line->OrderNo = r - grid->FixedRows() + 1;
      if (!rs->AddNew()) RaiseError(AdoError::Failed, mDB->LastError());
      if (!line->Serial(false, rs.get())) RaiseError(AdoError::Failed, line->SerialErrors().join(QLatin1Char(',')));
      if (!rs->Update()) RaiseError(AdoError::Failed, mDB->LastError());
    }
    clsMtlPtr owner = mcMtl ? mcMtl : cMtl;
    // The maker and date are recorded on the first save only; an item that already has a maker
    // keeps both.
    const bool first = owner->BillMan.isEmpty();
    if (first) {
      // UpdateMtl is given the changed item together with this copy of its earlier state, so the
      // copy has to be taken before BillMan and BillDate are set.
      const clsMtlPtr shown = owner->Clone();
      shown->ID = owner->ID;
      owner->BillMan = gSys.UserName;
      owner->BillDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
      // Runs inside the transaction, and a failure raises before the commit, so the maker is not
      // committed apart from the lines or the lines apart from the maker.
      if (!UpdateMtl(*owner, shown.get())) RaiseError(AdoError::Failed, QStringLiteral("UpdateMtl"));
    }
    // The saved marks, ID cells and maker boxes are set only after this call. If the commit
    // raises, the grid does not present its lines as saved.
    t.CommitOrRaise(kPropSource);
    // The rows carry their new IDs: the context menu's delete and reorder find them by these.
    const int idCol = grid->ColIndex(QStringLiteral("ID"));
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
      clsMtlPtr line = rowMtl(grid, r, true);
      line->IsSaved = true;
      if (idCol > 0) grid->SetTextMatrix(r, idCol, QString::number(line->ID));
    }
    if (first) {
      txtBillMan->setText(owner->BillMan);
      txtBillDate->setText(owner->BillDate);
    }
    // Last step inside the trap: an error raised anywhere above leaves saved false, which brings
    // up the message below and a false result.
    saved = true;
  });
  if (!saved) MsgBox(QStringLiteral("物料清单没有保存，原因已写入错误日志。"), vbExclamation);
  return saved;
}

// Adds or deletes bill of materials rows in the grid alone; the database is left as it is until
// SaveBOM.
void frmGoods::ProcAddDelBOM(FlexGrid* grid, qint32 type) {
  ErrorTrap(kPropSource, QStringLiteral("ProcAddDelMtl"), [&] {
    if (type == 2) {
      // The new row gets a clsMtl with an amount of 1 as its data, the object that cell edits and
      // SaveBOM work on.
      const int row = mdlGridEx::NewGridRow(grid, true);
      auto line = std::make_shared<clsMtl>();
      line->SetAmount(1);
      grid->SetRowData(row, QVariant::fromValue(line));
    } else if (type == 4) {
      mdlGridEx::GridDelSelRows(grid, QString(), 0);
    }
    // Adding and deleting both disturb the running numbers in the first column, so they are
    // counted again in either case.
    mdlGridEx::NumberGridRows(grid);
  });
}

// Adds a warehouse to the shown item or deletes the selected ones. Unlike the bill's rows, these
// changes go to JXC_CKCJB at once, and the grid follows only after the commit.
void frmGoods::ProcAddDelMtl(FlexGrid* grid, qint32 type) {
  ErrorTrap(kPropSource, QStringLiteral("ProcAddDelMtl"), [&] {
    if (!mDB) return;
    if (type == 2) {
      if (refusedMsg(3)) return;
      // The warehouse goes to the goods item the list shows; the pages may still hold an item
      // the list no longer shows (a search that found nothing, another group).
      if (!shownGoodsIsPropGoods()) {
        MsgBox(QStringLiteral("表格上方还未选择货品！"), vbExclamation);
        return;
      }
      QString name;
      // Asks again until the name is one this item does not have yet. Cancelling the dialog or
      // leaving the name empty ends the whole action.
      for (;;) {
        dlgInput dlg(this);
        dlg.Init(23, QVariant(), QString());
        ShowModal(&dlg);
        if (dlg.mRet != 1) return;
        name = dlg.cmbEdit ? dlg.cmbEdit->currentText().trimmed() : QString();
        if (name.isEmpty()) return;
        if (!mcPropMtl) return;
        RecordsetPtr rs = mDB->OpenRs(QStringLiteral("Select * From JXC_CKCJB Where CKName=") + SqlStr(name) +
                                      QStringLiteral(" And CLCode = ") + SqlStr(mcPropMtl->Code));
        if (!rs) RaiseError(AdoError::Failed, mDB->LastError());
        // No record for this warehouse and item means the name is free, and the loop ends.
        if (rs->Eof()) break;
        MsgBox(QStringLiteral("仓库") + name + QStringLiteral("已经存在，请从新选择！"), vbExclamation);
      }
      {
        TransScope t(*mDB);
        t.RaiseIfNotActive(kPropSource);
        // The same ID goes into the inserted record and into the new row's object, which lets
        // dtPick_Change save dates for the row without a reload.
        const qint32 id = mdlIndex::GetNewID(*mDB, QStringLiteral("JXC_CKCJB"));
        if (!mDB->Execute(QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode) Values (") + QString::number(id) +
                          QStringLiteral(", ") + SqlStr(name) + QStringLiteral(", ") + SqlStr(mcPropMtl->Code) +
                          QStringLiteral(")")))
          RaiseError(AdoError::Failed, mDB->LastError());
        t.CommitOrRaise(kPropSource);
        const int row = mdlGridEx::NewGridRow(grid, true);
        auto line = std::make_shared<clsMtl>();
        line->ID = id;
        line->CKName = name;
        line->Code = mcPropMtl->Code;
        grid->SetRowData(row, QVariant::fromValue(line));
        const int cName = grid->ColIndex(QStringLiteral("CKName"));
        const int cCode = grid->ColIndex(QStringLiteral("CLCode"));
        if (cName > 0) grid->SetTextMatrix(row, cName, name);
        if (cCode > 0) grid->SetTextMatrix(row, cCode, mcPropMtl->Code);
      }
      mdlGridEx::NumberGridRows(grid);
      return;
    }
    if (type != 4) return;
    if (!grid->isEnabled() || grid->SelectedRows() < 1) return;
    if (grid->Row() < grid->FixedRows()) {
      MsgBox(QStringLiteral("请选定要删除的行！"), vbExclamation);
      return;
    }
    if (refusedMsg(3)) return;
    QString prompt = QStringLiteral("删除下列行：                         \r\r");
    QList<int> rows;
    // The selected row numbers are copied first, because the selection may shift once the message
    // box opens or rows are removed.
    for (int i = 0; i < grid->SelectedRows(); ++i) rows << grid->SelectedRow(i);
    for (int i = 0; i < rows.size(); ++i) {
      // The question lists eight rows at most. With ten selected, the first eight are shown
      // followed by "...", yet all ten are deleted on Yes.
      if (i == 8) {
        prompt += QStringLiteral("...\r");
        break;
      }
      QStringList cells;
      // Starts at column 1 to leave the running number out of the question.
      for (int c = 1; c < grid->Cols(); ++c) cells << grid->TextMatrix(rows[i], c);
      prompt += cells.join(QLatin1Char(' ')) + QLatin1Char('\r');
    }
    if (MsgBox(prompt, vbYesNo + vbQuestion) == vbYes) {
      const int cName = grid->ColIndex(QStringLiteral("CKName"));
      const int cCode = grid->ColIndex(QStringLiteral("CLCode"));
      // All selected warehouses are deleted in one transaction, and the rows leave the grid only
      // after the commit, so a failure leaves the grid complete.
      TransScope t(*mDB);
      t.RaiseIfNotActive(kPropSource);
      for (int r : rows)
        if (!mDB->Execute(QStringLiteral("Delete From JXC_CKCJB Where CKName=") + SqlStr(grid->TextMatrix(r, cName)) +
                          QStringLiteral(" And CLCode=") + SqlStr(grid->TextMatrix(r, cCode))))
          RaiseError(AdoError::Failed, mDB->LastError());
      t.CommitOrRaise(kPropSource);
      // Rows are removed from the highest number down, since each removal moves the rows below it
      // up. With rows 3 and 5 chosen, removing 3 first would turn old row 6 into row 5 and take
      // the wrong one.
      std::sort(rows.begin(), rows.end(), std::greater<int>());
      for (int r : rows) grid->RemoveItem(r);
    }
    grid->setFocus();
    mdlGridEx::NumberGridRows(grid);
  });
}

// Recounts the stock of each warehouse in the stock grid for the current item, then reloads that
// grid. The two steps are guarded separately, so the reload is tried even when the recount fails.
void frmGoods::ReCalcPiHao() {
  if (mbShowPiHao == 1)
    MsgBox(QStringLiteral("重算批次号，将自动清除批号库存为0的批号信息，更方便查看哪些批次货还未出完货！"), vbInformation);
  // The stored stock of every listed warehouse is counted again from the movements first.
  ResumeNext([&] {
    if (!mcMtl) return;
    FlexGrid* g = grdProp[0];
    const int cName = g->ColIndex(QStringLiteral("CKName"));
    // Each entry pairs a warehouse name with a plain pointer to the current item; mcMtl keeps that
    // object alive during the call.
    QList<QPair<QString, clsMtl*>> lines;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (cName > 0) lines.append({g->TextMatrix(r, cName), mcMtl.get()});
    if (!lines.isEmpty() && !mdlMtl::ReCalcCKKC(lines, 41)) MsgBox(QStringLiteral("库存重算失败，原因已写入错误日志。"), vbExclamation);
  });
  ResumeNext([&] { LoadProp(0, mcMtl); });
}

// Opens the date picker over one cell. The row and column are kept as properties of the picker,
// because dtPick_Change receives only the grid's index and reads the target cell from them.
void frmGoods::startDateEdit(int index, int row, int col) {
  FlexGrid* g = grdProp[index];
  QDateEdit* d = dtPick[index];
  const QDate cur = QDate::fromString(g->TextMatrix(row, col).left(10), QStringLiteral("yyyy-MM-dd"));
  d->setProperty("Tag", g->TextMatrix(row, col));
  d->setProperty("Row", row);
  d->setProperty("Col", col);
  // Signals are held back while the starting date is set; otherwise merely opening the picker on
  // an empty cell could save today's date.
  d->blockSignals(true);
  d->setDate(cur.isValid() ? cur : QDate::currentDate());
  d->blockSignals(false);
  // The grid measures in twips and the widget in pixels, 15 to 1. A cell 1200 wide and 300 high
  // gives 80 by 20, which the lower limits raise to 100 by 22.
  const int x = g->ColPos(col) / 15;
  const int y = g->RowPos(row) / 15;
  d->setGeometry(x, y, qMax(100, g->ColWidth(col) / 15), qMax(22, g->RowHeight(row) / 15));
  d->show();
  d->setFocus();
}

// Stores the picked date. Stock and price dates are written to the database at once, found by the
// row's ID; on the third grid only the cell is changed.
void frmGoods::dtPick_Change(int index) {
  FlexGrid* g = grdProp[index];
  QDateEdit* d = dtPick[index];
  const int row = d->property("Row").toInt();
  const int col = d->property("Col").toInt();
  // Rows may have been removed or reloaded since the picker was opened, so the remembered row is
  // checked against the present grid.
  if (row < g->FixedRows() || row >= g->Rows()) return;
  const QString text = d->date().toString(QStringLiteral("yyyy-MM-dd"));
  if (text == g->TextMatrix(row, col)) return;
  const QString key = g->ColKey(col);
  if (!IsPlainSqlName(key) || !mDB) return;
  QString sql;
  if (index == 0) {
    // Stock rows keep their own ID (the grid has no ID column).
    clsMtlPtr line = mdlMtl::MtlOfRowData(g->RowData(row));
    if (!line || line->ID <= 0) return;
    // The database receives the date with a midnight time, while the cell shows the date alone,
    // just as LoadProp displays it.
    sql = QStringLiteral("Update JXC_CKCJB Set ") + key + QStringLiteral(" = ") + SqlStr(text + QStringLiteral(" 00:00:00")) +
          QStringLiteral(" Where ID=") + QString::number(line->ID);
  } else if (index == 1) {
    const int idCol = g->ColIndex(QStringLiteral("ID"));
    const qint64 id = idCol > 0 ? qint64(vb::Val(g->TextMatrix(row, idCol))) : 0;
    // A price row without a stored ID has no record to update, so nothing is written.
    if (id <= 0) return;
    sql = QStringLiteral("Update Pub_CJPrice Set ") + key + QStringLiteral(" = ") + SqlStr(text + QStringLiteral(" 00:00:00")) +
          QStringLiteral(" Where ID=") + QString::number(id);
  } else {
    g->SetTextMatrix(row, col, text);
    return;
  }
  // The cell takes the new date only after the write has succeeded; on failure it keeps the old
  // one and the reason is shown.
  if (mDB->Execute(sql))
    g->SetTextMatrix(row, col, text);
  else
    MsgBox(QStringLiteral("日期没有保存：") + mdlSystem::LogWriteFailure(mDB->LastError(), kPropSource, QStringLiteral("dtPick")),
           vbExclamation);
}
