/*
 * Runs a small pop-up editor that acts as a text box, a pick list or a goods browser, depending on
 * the type given to Init. The constructor builds the controls and reads the saved options, Init
 * then prepares one mode, and showing the window clears the previous answer. Enter and list clicks
 * go to confirm, which closes the window only if readValue finds a value; Escape goes to cancel.
 * In the browser, a group click queries the goods list, and a row or tab change loads just the
 * property tab in view. The destructor writes the options back.
 */
#include "grid/popParms.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "common/Twips.h"
#include "common/Vb.h"
#include "grid/clsMtl.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "rights/mdlGroupFilter.h"
#include "system/SoftParm.h"
#include "system/mdlReg.h"

// The links live in a function-local static, so they exist from the first call on, however early
// registration happens. An unregistered link is an empty std::function, which throws when called;
// the callers therefore test each one first.
PopParmsGoodsLinks& PopParmsGoods() {
  static PopParmsGoodsLinks links;
  return links;
}

namespace {

const QString kPopSource = QStringLiteral("popParms.");

QString popOption(const char* name) { return QStringLiteral("popParms") + QLatin1String(name); }

// Takes the goods code from the "Code" column when its index is above 0, otherwise from the goods
// line behind the row data. Without either the result is empty. readValue and LoadProp both depend
// on it, so the code handed back is the one the property tabs were loaded for.
QString popCodeOf(FlexGrid* grid, int row) {
  const int c = grid->ColIndex(QStringLiteral("Code"));
  if (c > 0) return grid->TextMatrix(row, c);
  const clsMtlPtr line = mdlMtl::MtlOfRowData(grid->RowData(row));
  return line ? line->Code : QString();
}

}  // namespace

popParms::popParms(QWidget* parent) : QDialog(parent, Qt::Popup) {
  setObjectName(QStringLiteral("popParms"));
  buildUi();
  // Window load: an empty goods list, no answer yet, the saved options.
  grdPage->SetRows(grdPage->FixedRows());
  ModalResult = 0;
  loadOptions();
  // The window sees every key before its controls.
  installEventFilter(this);
  // This has to come after buildUi, since findChildren only reaches controls that already exist; a
  // widget created later would not pass its keys through eventFilter.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// The child controls are still alive in this body, so saveOptions can read the splitter sizes;
// QWidget's own destructor deletes them afterwards.
popParms::~popParms() { saveOptions(); }

void popParms::loadOptions() {
  ResumeNext([&] { ShowProp = vb::CLng(vb::Val(mdlReg::GetSettingValue(popOption("ShowProp"), 1))); });
  ResumeNext([&] { ShowCK = vb::CLng(vb::Val(mdlReg::GetSettingValue(popOption("ShowCK"), 0))); });
  ResumeNext([&] { GridHeight = vb::CLng(vb::Val(mdlReg::GetSettingValue(popOption("GridHeight"), 1500))); });
  chkShowProp->setChecked(ShowProp == 1);
  chkShowCK->setChecked(ShowCK == 1);
  applyPropBand();
  // mCurTab is clamped to the three tabs and set before the tab widget, so the resulting
  // currentChanged signal finds the index unchanged in tabSwitched and loads nothing.
  mCurTab = qBound(0, vb::CLng(vb::Val(mdlReg::GetSettingValue(popOption("TabPropCurTab"), 0))), 2);
  TabProp->setCurrentIndex(mCurTab);
  if (gHideBOM == 1) TabProp->setTabVisible(2, false);
}

void popParms::saveOptions() {
  // Each option on its own, so that one that cannot be written does not keep the others.
  ResumeNext([&] { mdlReg::SaveSettingValue(popOption("ShowProp"), ShowProp); });
  ResumeNext([&] { mdlReg::SaveSettingValue(popOption("ShowCK"), ShowCK); });
  ResumeNext([&] {
    // A collapsed band keeps the height saved before; a band never shown keeps its height.
    const QList<int> sizes = elcMain->sizes();
    int height = GridHeight;
    if (ShowProp != 1)
      height = 1;
    else if (mShown && sizes.size() > 1)
      height = twips::FromPixels(sizes.at(1));
    // A collapsed band arrives here as 1 and fails the test against 15, which is what preserves
    // the stored height. The other modes never show the band and leave the option alone.
    if (mlngType == 2 && height > 15) mdlReg::SaveSettingValue(popOption("GridHeight"), height);
  });
  ResumeNext([&] { mdlReg::SaveSettingValue(popOption("TabPropCurTab"), mCurTab); });
}

// Splits the browser between the goods area and the property band. Assuming 96 dpi, 1500 twips
// give a band of 100 pixels; if the splitter is only 50 high, the total becomes 220 and the sizes
// 120 and 100, so the upper part never gets less than 120 in the request. QSplitter then scales
// both to its real height.
void popParms::applyPropBand() {
  const int band = ShowProp == 1 ? std::max(1, twips::ToPixels(GridHeight)) : 1;
  const int total = std::max(elcMain->height(), band + 120);
  elcMain->setSizes({total - band, band});
}

void popParms::Init(const QString& sTitle, const QString& sResult, qint32 lType, DataLink* db) {
  lblTil->setText(sTitle);
  setWindowTitle(sTitle);
  mlngType = lType;
  mDb = db;
  txtParm->hide();
  lstParm->hide();
  switch (lType) {
    case 0:
      txtParm->setText(sResult);
      txtParm->show();
      resize(width(), txtParm->y() + txtParm->height() + 40);
      break;
    case 1:
    case 4:
      fillList(sResult, false);
      break;
    case 3:
      fillList(sResult, true);
      break;
    case 2:
      prepareGoods();
      break;
    default:
      break;
  }
}

void popParms::fillList(const QString& sResult, bool numbered) {
  lstParm->clear();
  for (const QString& piece : vb::Split(sResult, QStringLiteral(","))) {
    QString caption = piece;
    qint32 number = 0;
    // Only the first blank separates number and caption: "3 Red box" gives number 3 and caption
    // "Red box". A piece without a blank keeps its whole text and number 0, which readValue hands
    // back as an empty string.
    const int blank = numbered ? piece.indexOf(QLatin1Char(' ')) : -1;
    if (blank >= 0) {
      caption = piece.mid(blank + 1);
      bool ok = false;
      number = vb::CLng(vb::Val(piece.left(blank)), &ok);
      if (!ok) number = 0;
    }
    auto* item = new QListWidgetItem(caption, lstParm);
    item->setData(Qt::UserRole, number);
  }
  // Preselecting the first entry lets Enter confirm at once, because readValue needs a current
  // item.
  if (lstParm->count() > 0) lstParm->setCurrentRow(0);
  lstParm->show();
  resize(width(), lstParm->y() + std::max(lstParm->sizeHint().height(), 80) + 40);
}

void popParms::prepareGoods() {
  elcMain->show();
  chkShowCK->show();
  chkShowProp->show();
  mdlGridEx::PrepareGrid(grdPage, 4, true, 0);
  grdPage->SetFixedRows(1);
  grdPage->SetRows(1);
  const qint32 types[] = {21, 22, 154};
  for (int i = 0; i < 3; ++i) mdlGridEx::PrepareGrid(grdProp[i], types[i], true, 0);
  resize(640, 460);
  if (PopParmsGoods().LoadGroups) {
    PopParmsGoods().LoadGroups(treeGroup, nullptr);
    int nodes = 0;
    for (QTreeWidgetItemIterator it(treeGroup); *it; ++it) ++nodes;
    // Small trees open fully: 19 nodes are expanded, 20 are left as loaded. The iterator counts
    // nodes at every depth, not just the top level.
    if (nodes < 20) treeGroup->expandAll();
  }
  // Comes last because the split is computed from the splitter's height, after the window has been
  // shown its controls and resized.
  applyPropBand();
}

bool popParms::readValue(QString* value) const {
  switch (mlngType) {
    case 0:
      *value = txtParm->text().trimmed();
      return true;
    case 1:
      if (!lstParm->currentItem()) return false;
      *value = lstParm->currentItem()->text();
      return true;
    case 2: {
      const int row = grdPage->Row();
      // Only data rows count. An empty list has one row, the fixed one, so row 0 is refused and
      // confirm keeps the window open.
      if (row < grdPage->FixedRows() || row >= grdPage->Rows()) return false;
      *value = popCodeOf(grdPage, row);
      return true;
    }
    case 3: {
      if (!lstParm->currentItem()) return false;
      const qint32 n = lstParm->currentItem()->data(Qt::UserRole).toInt();
      *value = n == 0 ? QString() : QString::number(n);
      return true;
    }
    case 4:
      if (lstParm->currentRow() < 0) return false;
      *value = QString::number(lstParm->currentRow());
      return true;
    default:
      *value = ResultText;
      return true;
  }
}

void popParms::confirm() {
  // Nothing to hand back (no entry chosen, no goods row): the window stays open rather than
  // answering yes with an earlier value.
  QString value;
  if (!readValue(&value)) return;
  ResultText = value;
  ModalResult = 1;
  // Calls done directly because accept() is overridden to call confirm; going through accept()
  // would recurse. The result fields are set first, so they are ready when the modal loop ends.
  done(QDialog::Accepted);
}

// ResultText keeps whatever it held, so a caller must look at ModalResult before using it.
void popParms::cancel() {
  ModalResult = 2;
  done(QDialog::Rejected);
}

void popParms::ButtonClick(const QString& key) {
  const QString k = key.toLower();
  // "null" and "find" skip readValue and therefore close the window in any mode, even with nothing
  // chosen.
  if (k == QLatin1String("null")) {
    ResultText.clear();
    ModalResult = 1;
    done(QDialog::Accepted);
  } else if (k == QLatin1String("find")) {
    ResultText = QStringLiteral("Find");
    ModalResult = 1;
    done(QDialog::Accepted);
  } else if (k == QLatin1String("ok")) {
    confirm();
  } else if (k == QLatin1String("close")) {
    cancel();
  }
}

bool popParms::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && isVisible()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The key is swallowed even when confirm finds no value, so a focused button or grid does not
    // act on it as well. Enter on the exit button thus confirms instead of cancelling.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      confirm();
      return true;
    }
    if (key == Qt::Key_Escape) {
      cancel();
      return true;
    }
  }
  // Queued so that the selection is made after the line edit has finished its own focus handling,
  // which could otherwise replace it.
  if (watched == txtParm && event->type() == QEvent::FocusIn) QMetaObject::invokeMethod(txtParm, &QLineEdit::selectAll, Qt::QueuedConnection);
  return QDialog::eventFilter(watched, event);
}

void popParms::setVisible(bool visible) {
  // Each showing starts without an answer.
  if (visible && !isVisible()) ModalResult = 0;
  QDialog::setVisible(visible);
  // From now on the splitter has real sizes, which saveOptions may store as the band height.
  if (visible && mlngType == 2) mShown = true;
  if (visible && mlngType == 0) {
    txtParm->setFocus();
    txtParm->selectAll();
  }
}

void popParms::NodeClick(QTreeWidgetItem* node) {
  if (!node || !PopParmsGoods().GroupID) return;
  const qint64 id = PopParmsGoods().GroupID(node);
  // Clicking the group already loaded does not run the query again.
  if (id == mlngGroupID) return;
  mlngGroupID = id;
  LoadMtlList();
}

void popParms::LoadMtlList() {
  ErrorTrap(kPopSource, QStringLiteral("LoadMtlList"), [&] {
    QString sql;
    // Group 0 (nothing chosen yet) and group 1 both mean all goods, without a group condition; the
    // stored ID becomes 1.
    const bool root = mlngGroupID == 0 || mlngGroupID == 1;
    if (!root)
      sql = QStringLiteral("Select * From Pub_CJB where GroupID=") + QString::number(mlngGroupID);
    else {
      mlngGroupID = 1;
      sql = QStringLiteral("Select * From Pub_CJB ");
    }
    sql += QStringLiteral(" Order By Code ");
    if (ShowCK == 1) {
      QString group = QStringLiteral("1=1");
      if (!root) {
        group = QStringLiteral(" GroupID=") + QString::number(mlngGroupID);
      } else if (QTreeWidgetItem* nd = treeGroup->currentItem(); nd && nd->childCount() > 20) {
        // With all goods and stock only, a current node with more than 20 children skips the query
        // and the list keeps its rows; 20 children still load.
        return;
      }
      const QString& cks = mdlSystem::gUserCKList();
      const QString stock = cks.isEmpty()
                                ? QStringLiteral(" (DownAmount<>0 Or UpAmount<>0) ")
                                : QStringLiteral(" (DownAmount<>0 Or UpAmount<>0)   And  CKName In (") + cks + QLatin1Char(')');
      // Grouping by CLCode leaves one row per code, so goods with three matching stock rows still
      // appear once after the join. For all goods, "1=1" keeps the Where clause valid.
      sql = QStringLiteral("SELECT C.*, J.CLCode FROM v_PubCJB AS C INNER JOIN (Select CLCode From JXC_CKCJB  Where ") +
            stock + QStringLiteral(" Group By CLCode ) AS J ON C.Code = J.CLCode Where ") + group +
            QStringLiteral(" Order By C.Code");
    }
    if (PopParmsGoods().LoadGoods) PopParmsGoods().LoadGoods(grdPage, sql);
  });
}

void popParms::rowChanged(int oldRow, int newRow) {
  // Row 0 is the header, and a move between columns of one row needs no new query.
  if (newRow < 1 || newRow >= grdPage->Rows() || newRow == oldRow) return;
  LoadProp(mCurTab, newRow);
}

void popParms::tabSwitched(int index) {
  if (index == mCurTab) return;
  // Stored before loading, so later row changes fill this tab; the tabs out of view are not
  // loaded.
  mCurTab = index;
  const int row = grdPage->Row();
  if (row >= grdPage->FixedRows() && row < grdPage->Rows()) LoadProp(index, row);
}

void popParms::LoadProp(int tab, int row) {
  if (!mDb) return;
  ErrorTrap(kPopSource, QStringLiteral("LoadProp"), [&] {
    const QString code = popCodeOf(grdPage, row);
    switch (tab) {
      case 0: {
        FlexGrid* g = grdProp[0];
        // Cleared before the query, so a failed one leaves an empty tab rather than the previous
        // goods' stock.
        g->SetRows(g->FixedRows());
        RecordsetPtr rs = mDb->OpenRs(QStringLiteral("Select * From JXC_CKCJB Where   CLCode = ") + SqlStr(code) + QLatin1Char(' '));
        if (!rs) return;
        for (; !rs->Eof(); rs->MoveNext()) {
          g->SetRows(g->Rows() + 1);
          const int r = g->Rows() - 1;
          auto put = [&](const char* key, const QString& text) {
            const int c = g->ColIndex(QString::fromLatin1(key));
            // Fields whose column is absent from the grid's layout are skipped.
            if (c >= 0) g->SetTextMatrix(r, c, text);
          };
          put("CKName", vb::CStr(rs->Value(QStringLiteral("CKName"))));
          put("CLCode", code);
          for (const char* key : {"Amount", "UpAmount", "DownAmount"})
            put(key, vb::CStr(vb::Val(rs->Value(QString::fromLatin1(key)))));
        }
        break;
      }
      case 1:
        mdlGridEx::LoadGridBySQL(grdProp[1], mDb, QStringLiteral("Select * From Pub_CJPrice Where Code=") + SqlStr(code));
        break;
      case 2:
        if (gHideBOM != 1)
          mdlGridEx::LoadGridBySQL(grdProp[2], mDb, QStringLiteral("Select * From SC_Bom Where ParentCode=") + SqlStr(code));
        break;
      default:
        break;
    }
  });
}
