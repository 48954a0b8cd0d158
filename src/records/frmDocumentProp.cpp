// The record window's property pages: the group and page strips built from the page rows of
// the module, the page loader by page kind, the page set-up and its toolbars, the page
// commands (rows added, edited and deleted through the record input dialog, attachments, the
// field panel and the remark saved), the copy of child rows to other records, and the events
// of the page grids, the field panel and the remark box.
#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "common/ErrorTrap.h"
#include "common/Twips.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/clsProp.h"
#include "fields/mdlFieldClick.h"
#include "fields/mdlFieldEvents.h"
#include "fields/mdlFieldLayout.h"
#include "fields/mdlFieldSecret.h"
#include "fields/mdlFieldXfer.h"
#include "grid/GridDispCache.h"
#include "grid/clsMtl.h"
#include "grid/mdlColor.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "lists/mdlDict.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/os/Shell.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "input/dlgInputExServices.h"
#include "records/frmDocument.h"
#include "system/frmDocumentCmdHooks.h"
#include "records/mdlAttachPage.h"
#include "fields/mdlRecordMerge.h"
#include "objects/mdlObjectAddEdit.h"
#include "objects/mdlObjectDel.h"
#include "objects/mdlObjectInfo.h"
#include "objects/mdlObjectPlan.h"
#include "attach/mdlProp.h"
#include "attach/wndThumbPage.h"
#include "rights/mdlGroupFilter.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/mdlWriteFault.h"
#include "trees/mdlIndex.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlFile.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"

namespace {

const QString kPropBuilderSource = QStringLiteral("mdlControl");

// The page commands reach the window through the command handler's entries.
void PropInstallCommands() {
  DocCommandServices& s = DocServices();
  if (!s.ProcProp)
    s.ProcProp = [](frmDocument& doc, qint32 oper, const QVariant& value) { doc.ProcProp(oper, value); };
  if (!s.PropPropCopy) s.PropPropCopy = [](frmDocument& doc) { doc.PropPropCopy(); };
}
const bool kPropCommandsInstalled = (PropInstallCommands(), true);

// Runs `lost` when the watched widget loses the focus (a Validate event).
class PropFocusOut : public QObject {
 public:
  PropFocusOut(QObject* parent, std::function<void()> lost) : QObject(parent), lost_(std::move(lost)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut && lost_) lost_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> lost_;
};

// The value of a setting as a whole number (0 when it is none).
qint32 PropSettingIndex(const QString& name) {
  qint32 value = 0;
  ResumeNext([&] { value = vb::CLng(QVariant(vb::Val(mdlReg::GetSettingValue(name, 0)))); });
  return value;
}

// The record's column as text, "" without the column or a row.
QString PropRsText(const RecordsetPtr& rs, const QString& column) {
  if (!rs || rs->Eof() || rs->Bof() || !rs->HasField(column)) return QString();
  return vb::CStr(rs->Value(column));
}

bool PropIsRowKind(qint32 kind) { return kind == mdlProp::kPropRows; }

// Pages of contact records (CRM_RelInfo), by the page's TabData.
bool PropIsContactPage(qint32 tabData) { return tabData == 9 || tabData == 10 || tabData == 11; }
bool PropIsContactDate(const QString& lowerKey) {
  return lowerKey == QLatin1String("relbegintime") || lowerKey == QLatin1String("nextreldate") ||
         lowerKey == QLatin1String("bookindate");
}

// Empties a strip without its switch handler seeing the tabs go.
void PropClearTabs(QTabBar* bar) {
  const QSignalBlocker block(bar);
  while (bar->count() > 0) bar->removeTab(0);
}

// A tab bar lays all its tabs out again, measuring every caption, for each tab it is given: a
// strip's tabs join it without their captions, which are given once all have joined and are
// measured once, at the strip's next layout.
void PropCaptionTabs(QTabBar* bar, const QList<clsProp*>& pages) {
  for (int i = 0; i < pages.size() && i < bar->count(); ++i) bar->setTabText(i, pages[i]->TabCaption);
}

// The strip's tab remembered under the setting: the first when out of range, the next when the
// remembered one is hidden, the last when that runs past the end.
qint32 PropRestoredTab(const QTabBar* bar, const QString& setting) {
  qint32 restored = PropSettingIndex(setting);
  if (restored < 0 || restored >= bar->count()) restored = 0;
  if (!bar->isTabVisible(restored)) restored += 1;
  if (restored >= bar->count()) restored = bar->count() - 1;
  return restored;
}

QString PropCell(FlexGrid* grid, int row, const QString& key) {
  if (!grid || row < 0 || row >= grid->Rows()) return QString();
  const int col = grid->ColIndex(key);
  return col < 0 ? QString() : grid->TextMatrix(row, col);
}

}  // namespace

// ---- the page controls --------------------------------------------------------------------

void frmDocument::ensurePropControls() {
  if (mbPropBuilt) return;
  mbPropBuilt = true;
  PropInstallCommands();
  // The pages' own stack (picProp) shows the page of the kind; the tab bar that stood for it
  // takes no room.
  TabProp->hide();

  // The field page (kind 0): the panel is laid out on a frame that scrolls.
  auto* area = new QScrollArea;
  area->setObjectName(QStringLiteral("picPropPanelArea"));
  area->setWidgetResizable(false);
  picPropPanel = new QWidget;
  picPropPanel->setObjectName(QStringLiteral("picPropPanel"));
  area->setWidget(picPropPanel);
  mPropPanelArea = area;
  picProp->addWidget(area);

  lblTip = new QLabel(grdProp);
  lblTip->setObjectName(QStringLiteral("lblTip"));
  lblTip->setFrameShape(QFrame::Box);
  lblTip->setAutoFillBackground(true);
  lblTip->hide();

  // The find button offers its browse modes from an arrow beside it.
  if (QAction* find = FindButton(tbrPropEx, QStringLiteral("Find"))) {
    if (auto* menu = qobject_cast<QMenu*>(find->property("ButtonMenu").value<QObject*>())) {
      find->setMenu(menu);
      if (auto* tb = qobject_cast<QToolButton*>(tbrPropEx->widgetForAction(find)))
        tb->setPopupMode(QToolButton::MenuButtonPopup);
    }
  }

  // ---- events
  connect(TabPropEx, &QTabBar::currentChanged, this, [this](int index) {
    const qint32 old = mlngPropTabShown;
    mlngPropTabShown = index;
    TabPropEx_Switch(old, index);
  });
  connect(TabPropM, &QTabBar::currentChanged, this, [this](int index) {
    const qint32 old = mlngPropMTabShown;
    mlngPropMTabShown = index;
    TabPropM_Switch(old, index);
  });
  TabPropEx->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TabPropEx, &QWidget::customContextMenuRequested, this, [this] { ShowPopupMenu(6); });
  connect(tbrPropEx, &QToolBar::actionTriggered, this, [this](QAction* a) {
    // Menu items of a drop-down button come here too: they go to the menu handler alone.
    if (tbrPropEx->actions().contains(a)) tbrPropEx_ButtonClick(a->objectName());
  });
  for (QAction* a : tbrPropEx->actions()) {
    auto* menu = qobject_cast<QMenu*>(a->property("ButtonMenu").value<QObject*>());
    if (!menu) continue;
    connect(menu, &QMenu::triggered, this, [this](QAction* item) { tbrPropEx_ButtonMenuClick(item->objectName()); });
  }
  connect(tbrProp, &QToolBar::actionTriggered, this, [this](QAction* a) { tbrProp_ButtonClick(a->objectName()); });
  connect(grdPage, &FlexGrid::AfterRowColChange, this,
          [this](int oldRow, int, int newRow, int) { grdPage_PropRowChange(oldRow, newRow); });
  connect(grdProp, &FlexGrid::AfterRowColChange, this,
          [this](int oldRow, int oldCol, int newRow, int newCol) {
            grdProp_AfterRowColChange(oldRow, oldCol, newRow, newCol);
          });
  connect(grdProp, &FlexGrid::MouseMove, this,
          [this](int button, int shift, double x, double y) { grdProp_MouseMove(button, shift, x, y); });
  connect(grdProp, &FlexGrid::Click, this, [this] { grdProp_Click(); });
  connect(grdProp, &FlexGrid::AfterSelChange, this,
          [this](int, int, int newRowSel, int newColSel) { grdProp_AfterSelChange(newRowSel, newColSel); });
  connect(grdProp, &FlexGrid::AfterUserResize, this, [this](int row, int col) { grdProp_AfterUserResize(row, col); });
  // The page grid is edited in place only on contact-record pages; other pages change their
  // rows through the page commands.
  connect(grdProp, &FlexGrid::BeforeEdit, this, [this](int, int col, bool& cancel) {
    cancel = !propCellEditable(col);
  });
  connect(grdProp, &FlexGrid::ValidateEdit, this,
          [this](int row, int col, bool& cancel) { grdProp_ValidateEdit(row, col, cancel); });
  connect(grdProp, &FlexGrid::DblClick, this, [this] { ProcProp(3, 0); });
  connect(grdPropEx, &FlexGrid::MouseUp, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(9);
  });
  connect(grdPropSum, &FlexGrid::AfterScroll, this, [this](int, int, int, int newLeftCol) {
    if (grdProp->LeftCol() != newLeftCol) ResumeNext([&] { grdProp->SetLeftCol(newLeftCol); });
  });
}

// The pages of the other kinds are made when a record's tab of that kind is first shown (most
// modules show the field page or the row grids alone).
void frmDocument::ensureDetailPage() {
  if (txtDetail) return;
  // Detail text (kind 4): two read-only boxes side by side.
  auto* detail = new QSplitter(Qt::Horizontal);
  detail->setObjectName(QStringLiteral("picPropDetail"));
  txtDetail = new QTextEdit(detail);
  txtDetail->setObjectName(QStringLiteral("txtDetail"));
  txtDetailEx = new QTextEdit(detail);
  txtDetailEx->setObjectName(QStringLiteral("txtDetailEx"));
  for (QTextEdit* t : {txtDetail, txtDetailEx}) {
    t->setReadOnly(true);
    t->setAcceptRichText(false);
    detail->addWidget(t);
  }
  picProp->addWidget(detail);
}

void frmDocument::ensureRemarkPage() {
  if (rtfProp) return;
  // The remark (kind 7).
  rtfProp = new QTextEdit;
  rtfProp->setObjectName(QStringLiteral("rtfProp"));
  rtfProp->setAcceptRichText(false);
  picProp->addWidget(rtfProp);
  mPropRemarkFilter = new PropFocusOut(rtfProp, [this] { rtfProp_Validate(); });
  rtfProp->installEventFilter(mPropRemarkFilter);
}

void frmDocument::ensureFilePage() {
  if (TabPropPic) return;
  // Attachments (kind 6): the display-mode strip, the thumbnail page and the record's picture.
  TabPropPic = new QTabBar;
  TabPropPic->setObjectName(QStringLiteral("TabPropPic"));
  TabPropPic->addTab(QStringLiteral("传统模式"));
  TabPropPic->addTab(QStringLiteral("预览模式"));
  TabPropPic->addTab(QStringLiteral("列表模式"));
  auto* browser = new wndThumbPage;
  browser->setObjectName(QStringLiteral("WebBrowser1"));
  browser->setOpenLinks(false);
  WebBrowser1 = browser;
  picPhoto = new QLabel;
  picPhoto->setObjectName(QStringLiteral("picPhoto"));
  picPhoto->hide();
  elcLstPic->insertWidget(1, TabPropPic);
  elcLstPic->addWidget(WebBrowser1);
  elcLstPic->addWidget(picPhoto);
  WebBrowser1->hide();
  connect(TabPropPic, &QTabBar::currentChanged, this, [this](int index) {
    // The display-mode strip: the preview is loaded at once, the other modes show their
    // control and are filled at the page's next load.
    const int old = mlngPicTabShown;
    mlngPicTabShown = index;
    if (index < 0) return;
    bool reload = false;
    ResumeNext([&] { reload = mdlDraw::SwitchImgBrowMode(old, index); });
    showPicPane(index);
    if (reload) {
      qint32 page = mcurPropPage;
      LoadProp(page, mlngCurID, false);
    }
  });
  if (mbPicModeWanted) applyPicMode();
}

void frmDocument::applyPicMode() {
  ensureFilePage();
  const QSignalBlocker block(TabPropPic);
  if (gParm.ImgSaveMode != 0) {
    TabPropPic->setTabVisible(0, false);
    if (gSet.ImgBrowMode == 1) {
      if (TabPropPic->currentIndex() < 0 || TabPropPic->currentIndex() == 0) TabPropPic->setCurrentIndex(1);
    } else {
      TabPropPic->setCurrentIndex(2);
    }
  } else {
    TabPropPic->setTabVisible(0, true);
    TabPropPic->setCurrentIndex(0);
  }
  mlngPicTabShown = TabPropPic->currentIndex();
  showPicPane(mlngPicTabShown);
}

void frmDocument::showPicPane(int tab) {
  ensureFilePage();
  // The picture-folder mode has the icon list alone.
  if (gParm.ImgSaveMode == 0) tab = 0;
  lstProp->setVisible(tab == 0);
  WebBrowser1->setVisible(tab == 1);
  grdPropPic->setVisible(tab == 2);
}

QWidget* frmDocument::propPageWidget(qint32 kind) {
  // picProp holds the row grids (0), the attachments (1), the field page and, made when first
  // shown, the detail text and the remark.
  switch (kind) {
    case mdlProp::kPropRows: return elcGrid;
    case mdlProp::kPropFiles:
      ensureFilePage();
      return elcLstPic;
    case mdlProp::kPropRemark:
      ensureRemarkPage();
      return rtfProp;
    case mdlProp::kPropDetail:
    case 9:
      ensureDetailPage();
      return txtDetail->parentWidget();
    case 0:
    case 1:
    case 2:
    case 3: return mPropPanelArea;
    default: return nullptr;
  }
}

frmDocument::PropGroupOwner::~PropGroupOwner() {
  // The remark box loses its focus while the window's controls go: nothing is saved then.
  delete w->mPropRemarkFilter.data();
  qDeleteAll(w->mColPropM);
  w->mColPropM.clear();
}

void frmDocument::clearPropPages(QList<clsProp*>& pages) {
  if (mcurProp && pages.contains(mcurProp)) mcurProp = nullptr;
  // A page made later may be given a deleted one's address.
  mPropDispShown = {};
  qDeleteAll(pages);
  pages.clear();
}

// ---- the strips ---------------------------------------------------------------------------

void frmDocument::InitTabProp(qint32 /*lType*/) {
  ensurePropControls();
  if (mlngPropID == 0) mlngPropID = mlngSoftID;
  if (mlngSoftID == 4213) mlngPropID = 34;
  mlngHasPropM = 0;
  bool groups = false;
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        if (!gDbSys) return;
        RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From TabPropM  Where SoftID= ") +
                                             QString::number(mlngPropID) + QStringLiteral(" Order By  OrderNo"),
                                         2, 3, 3, 300);
        // A failed query is a module without group tabs.
        if (!rs || rs->RecordCount() < 1) return;
        groups = true;
        mlngHasPropM = 1;
        clearPropPages(mColPropM);
        PropClearTabs(TabPropM);
        {
          const QSignalBlocker block(TabPropM);
          {
            const auto captions = qScopeGuard([&] { PropCaptionTabs(TabPropM, mColPropM); });
            for (qint32 index = 0; !rs->Eof(); rs->MoveNext(), ++index) {
              auto* group = new clsProp(clsProp::FromPageRow(*rs, index));
              mColPropM << group;
              const int tab = TabPropM->addTab(QString());
              TabPropM->setTabData(tab, group->TabData);
              TabPropM->setTabVisible(tab, group->TabVisible);
            }
          }
          TabPropM->setCurrentIndex(0);
          mlngPropMTabShown = TabPropM->currentIndex();
        }
        TabPropM->show();
        const qint32 restored = PropRestoredTab(TabPropM, QStringLiteral("CurTabPropM") + QString::number(mlngSoftID));
        // The group's pages are built whether or not the strip's tab changes.
        if (restored == TabPropM->currentIndex())
          TabPropM_Switch(-1, restored);
        else
          TabPropM->setCurrentIndex(restored);
      },
      &err);
  if (!ran) mdlFile::WriteErrorLog(kPropBuilderSource, QStringLiteral("InitTabProp"), QString(), err.description);
  if (!groups) {
    ResumeNext([&] { TabPropM->hide(); });
    InitTabPropEx(0);
  }
  // A module without pages shows the row grids' page, the first of the stack.
  if (picProp->currentWidget() == picPropFields) picProp->setCurrentWidget(elcGrid);
}

void frmDocument::InitTabPropEx(qint32 lObjID) {
  ensurePropControls();
  clearPropPages(mColProp);
  mcurProp = nullptr;
  // The pages are new: no page of them is being left when the strip shows the restored one.
  mcurPropPage = -1;
  const bool idList = mlngPropID == -1;
  QString sql;
  if (idList) {
    // The pages of a definition row: its DBTblList rows, listed by ID (numbers only).
    static const QRegularExpression kIds(QStringLiteral("^\\s*\\d+(\\s*,\\s*\\d+)*\\s*$"));
    if (!kIds.match(mstrPropIDList).hasMatch()) return;
    sql = QStringLiteral("Select * From DBTblList  Where ID IN ( ") + mstrPropIDList + QStringLiteral(") Order By  ID");
  } else if (!IsPlainSqlName(mstrTabPropTable)) {
    mdlFile::WriteErrorLog(kPropBuilderSource, QStringLiteral("InitTabPropEx"), mstrTabPropTable,
                           QStringLiteral("Invalid table name"));
    return;
  } else if (lObjID < 1) {
    sql = QStringLiteral("Select * From ") + mstrTabPropTable + QStringLiteral("  Where SoftID= ") +
          QString::number(mlngPropID) + QStringLiteral(" Order By  OrderNo");
  } else {
    sql = QStringLiteral("Select * From ") + mstrTabPropTable + QStringLiteral("  Where ObjID=") +
          QString::number(lObjID) + QStringLiteral(" And  SoftID= ") + QString::number(mlngPropID) +
          QStringLiteral(" Order By  OrderNo");
  }
  qint32 restored = 0;
  bool built = false;
  CaughtError err;
  const bool ran = TryRun(
      [&] {
        if (!gDbSys) RaiseError(VbErr::ObjectNotSet, QStringLiteral("系统数据库没有打开"));
        RecordsetPtr rs = gDbSys->OpenRs(sql, 2, 3, 3, 300);
        if (!rs) RaiseError(VbErr::AdoFailed, gDbSys->LastError());
        // No pages: the strip keeps what it showed and no page loads.
        if (rs->RecordCount() < 1) return;
        if (idList) tbrTab->hide();
        PropClearTabs(TabPropEx);
        const QSignalBlocker block(TabPropEx);
        {
          const auto captions = qScopeGuard([&] { PropCaptionTabs(TabPropEx, mColProp); });
          for (qint32 index = 0; !rs->Eof(); rs->MoveNext(), ++index) {
            auto* page = new clsProp(idList ? clsProp::FromTblListRow(*rs, index) : clsProp::FromPageRow(*rs, index));
            mColProp << page;
            const int tab = TabPropEx->addTab(QString());
            TabPropEx->setTabVisible(tab, page->TabVisible);
          }
        }
        TabPropEx->setCurrentIndex(0);
        mlngPropTabShown = TabPropEx->currentIndex();
        restored = PropRestoredTab(TabPropEx, QStringLiteral("CurTabPropEx") + QString::number(mlngSoftID));
        built = true;
      },
      &err);
  if (!ran) {
    mdlFile::WriteErrorLog(kPropBuilderSource, QStringLiteral("InitTabPropEx"), QString(), err.description);
    return;
  }
  TabPropEx->setVisible(TabPropEx->count() > 0);
  if (!built) return;
  if (restored == TabPropEx->currentIndex()) {
    mcurPropPage = restored;
    LoadProp(mcurPropPage, mlngCurID, true);
  } else {
    TabPropEx->setCurrentIndex(restored);
  }
}

void frmDocument::TabPropEx_Switch(qint32 oldTab, qint32 newTab) {
  if (oldTab == newTab) return;
  clsProp* leaving = nullptr;
  bool found = false;
  if (mcurPropPage >= 0) {
    if (mcurPropPage < mColProp.size()) leaving = mColProp.at(mcurPropPage);
    found = leaving != nullptr;
  }
  if (leaving && PropIsRowKind(leaving->ControlType) && grdProp->Cols() > 2) {
    ResumeNext([&] { mdlGridEx::SaveGridColWidths(grdProp, leaving->GridType); });
    ResumeNext([&] { mdlGridEx::SaveGridColWidths(grdPropEx, leaving->GridChild); });
    ResumeNext([&] {
      if (leaving->GridChild == 0) return;
      const QList<int> sizes = elcGrid->sizes();
      if (sizes.isEmpty()) return;
      leaving->GridChildWidth = twips::FromPixels(sizes.at(0));
      // The width belongs to the page's own definition row.
      if (gDbSys && mlngPropID != -1 && IsPlainSqlName(mstrTabPropTable))
        gDbSys->Execute(QStringLiteral("Update ") + mstrTabPropTable + QStringLiteral(" Set GridChildWidth =") +
                            QString::number(leaving->GridChildWidth) + QStringLiteral(" Where ID=") +
                            QString::number(leaving->ID),
                        600);
    });
  }
  if (mcurPropPage < 0 || found) {
    ResumeNext([&] {
      if (mlngCurID >= 1) return;
      const int row = grdPage->Row();
      if (row >= grdPage->FixedRows() && row < grdPage->Rows()) {
        const int col = grdPage->ColIndex(QStringLiteral("ID"));
        if (col >= 0) mlngCurID = vb::CLng(QVariant(grdPage->ValueMatrix(row, col)));
      }
    });
  }
  mcurPropPage = newTab;
  if (mcurPropPage >= 0) ResumeNext([&] { LoadProp(mcurPropPage, mlngCurID, true); });
}

void frmDocument::TabPropM_Switch(qint32 oldTab, qint32 newTab) {
  if (mlngHasPropM <= 0 || oldTab == newTab || newTab < 0) return;
  qint32 group = 0;
  ResumeNext([&] { group = vb::CLng(QVariant(vb::Val(TabPropM->tabData(newTab)))); });
  if (group > 0) {
    ResumeNext([&] { InitTabPropEx(group); });
  } else {
    ResumeNext([&] {
      PropClearTabs(TabPropEx);
      mlngPropTabShown = -1;
    });
  }
}

// ---- loading a page -----------------------------------------------------------------------

namespace {

// True when a page just read shows as many columns of the shape's table as the shape has: a
// column another user added since the shape was read then shows here and not in the shape
// (one dropped or changed, RowShapedAs refuses by itself).
bool DocPageShowsWholeShape(Recordset& page, Recordset& shape) {
  if (shape.FieldCount() < 1 || !shape.Fields(0)) return false;
  const QString table = shape.Fields(0)->BaseTable();
  if (table.isEmpty()) return false;
  int shown = 0;
  for (int i = 0; i < page.FieldCount(); ++i)
    if (Field* f = page.Fields(i); f && f->BaseTable().compare(table, Qt::CaseInsensitive) == 0) ++shown;
  return shown == shape.FieldCount();
}

}  // namespace

void frmDocument::readCurrentRecord(qint32 lID, bool fromView) {
  const QString source = fromView && !mstrViewName.isEmpty() ? mstrViewName : mstrTableName;
  mAdoRs.reset();
  if (!gSys.DB || !IsPlainSqlName(source)) return;
  // A page just read from the database already holds the record as its query reads it, when
  // the page shows every column of it: asking again would only cost a round trip.
  if (mbPageRowsFresh && mAdoRsPage) {
    if (mRecordShape && mRecordShapeSource == source) {
      mAdoRs = mAdoRsPage->RowShapedAs(*mRecordShape, QStringLiteral("ID"), lID);
      if (mAdoRs) return;
    } else if (RecordsetPtr kept = gSys.DB->OpenShape(source); kept && DocPageShowsWholeShape(*mAdoRsPage, *kept)) {
      // The table's columns as the connection keeps them (on a server, read once a session).
      mAdoRs = mAdoRsPage->RowShapedAs(*kept, QStringLiteral("ID"), lID);
      if (mAdoRs) {
        mRecordShape = kept;
        mRecordShapeSource = source;
        return;
      }
    }
  }
  mAdoRs = gSys.DB->OpenRs(QStringLiteral("Select * From ") + source + QStringLiteral(" Where ID=") +
                           QString::number(lID));
  if (!mAdoRs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
  mRecordShape = mAdoRs;
  mRecordShapeSource = source;
}

void frmDocument::LoadProp(qint32& lPage, qint32& lID, bool bDisp) {
  ensurePropControls();
  ErrorTrap(this->objectName(), QStringLiteral("LoadProp"), [&] {
    // A window being built has no current record yet, and no row has an ID below 1: the list
    // load that follows reads the real one. Every user of mAdoRs takes none as no record.
    if (lID < 1 && !mbLoaded)
      mAdoRs.reset();
    else
      readCurrentRecord(lID, true);
    if (lPage < 0 || lPage >= mColProp.size()) return;
    clsProp* prop = mColProp.at(lPage);
    if (!prop) return;
    mcurPropType = prop->TabData;
    mcurProp = prop;
    if (bDisp) LoadPropDisp(*prop);
    // A page the user may not view keeps what it showed.
    if (mdlRights::IsNotValidOper(mdlRights::GetPropPageMsgID(*prop), 1)) return;
    switch (prop->ControlType) {
      case 0:
        // Without a record the field page shows empty fields: a window being opened builds
        // them once it is on screen, not before (a record made current first builds them then).
        if (lID < 1 && !mCtrlItems) {
          // Waits for the end of the window's set-up, whose own event pass comes first.
          struct BuildLater {
            QPointer<frmDocument> doc;
            int turns;
            void operator()() const {
              frmDocument* d = doc;
              if (!d || d->mCtrlItems || !d->mcurProp || d->mcurProp->ControlType != 0) return;
              if (!d->mbLoaded && turns > 0) {
                QTimer::singleShot(0, d, BuildLater{doc, turns - 1});
                return;
              }
              d->LoadPropControls();
            }
          };
          QTimer::singleShot(0, this, BuildLater{this, 2});
          break;
        }
        LoadPropControls();
        break;
      case mdlProp::kPropDetail:
        ensureDetailPage();
        if (prop->ViewName.isEmpty()) {
          mdlDoc::FillDetailInfo(mAdoRs.get(), 0, mlngGridType, txtDetail, txtDetailEx, hiddenSecretFields());
        } else {
          if (!mAdoRs || !gSys.DB) return;
          if (!IsPlainSqlName(prop->TableName))
            RaiseError(VbErr::AdoBadArgument, QStringLiteral("Invalid table name: ") + prop->TableName);
          const QString name = PropRsText(mAdoRs, prop->ViewName);
          RecordsetPtr named = gSys.DB->OpenRs(QStringLiteral("Select * From ") + prop->TableName +
                                               QStringLiteral("  Where Name=") + SqlStr(name));
          if (!named) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
          mdlDoc::FillDetailInfo(named.get(), 0, prop->GridType, txtDetail, txtDetailEx);
        }
        break;
      case mdlProp::kPropRows: {
        grdPropEx->SetRows(grdPropEx->FixedRows());
        if (lID < 1) {
          grdProp->SetRows(grdProp->FixedRows());
          return;
        }
        QString fields;
        if (prop->OrderType == 0) {
          const QString source = prop->ViewName.isEmpty() ? prop->TableName : prop->ViewName;
          if (prop->SqlFieldList.isEmpty()) prop->SqlFieldList = mdlSystem::GetTableFieldList(source);
          if (prop->SqlFieldList.isEmpty()) prop->SqlFieldList = QStringLiteral("*");
          fields = prop->SqlFieldList;
        }
        const QString sql = mdlProp::ChildRowsSql(*prop, lID, PropRsText(mAdoRs, QStringLiteral("Code")),
                                                  PropRsText(mAdoRs, QStringLiteral("Name")), mlngGridType, fields) +
                            mdlGridEx::BuildGridOrderBy(prop->GridType, true);
        mdlGridEx::LoadGridBySQL(grdProp, gSys.DB.get(), sql, true, 0, false);
        mdlGridEx::AddGridTotalRow(grdProp, grdPropSum);
        mdlGridEx::GridSetColor(grdProp, prop->GridType);
        // The first row is current after a load, with its sub-rows beside it.
        if (grdProp->Rows() > grdProp->FixedRows()) {
          if (grdProp->Row() < grdProp->FixedRows())
            grdProp->SetRow(grdProp->FixedRows());
          else
            loadSubRows(grdProp->Row());
        }
        break;
      }
      case mdlProp::kPropFiles:
        loadAttachPage(*prop, lID);
        break;
      case mdlProp::kPropRemark:
        ensureRemarkPage();
        rtfProp->setPlainText(mAdoRs && !mAdoRs->Eof() ? PropRsText(mAdoRs, QStringLiteral("Remark")) : QString());
        rtfProp->document()->setModified(false);
        break;
      default:
        break;
    }
  });
}

qint32 frmDocument::attachOwnerID(qint32 recordID) const {
  // A payment row shows and takes the attachments of its contract; the window's current record
  // stays the payment, so that its other pages and its list row keep to it.
  if (mstrTableName.compare(QLatin1String("HT_FKB"), Qt::CaseInsensitive) != 0) return recordID;
  return vb::CLng(QVariant(vb::Val(mAdoRs ? PropRsText(mAdoRs, QStringLiteral("ObjID")) : QString())));
}

void frmDocument::loadAttachPage(const clsProp& prop, qint32 recordID) {
  ensureFilePage();
  const qint32 lID = attachOwnerID(recordID);
  const qint32 orderType = prop.GridType == 0 ? mdlProp::kAttachGridType : prop.GridType;
  const QString order = mdlGridEx::BuildGridOrderBy(orderType, true);
  QString sql = mdlProp::AttachRowsSql(prop.TableName, lID, gSet.ImgBrowMode, false) + order;
  RecordsetPtr rs = gSys.DB->OpenRs(sql);
  if (!rs) {
    // Tables whose remark column is MemoF.
    sql = mdlProp::AttachRowsSql(prop.TableName, lID, gSet.ImgBrowMode, true);
    rs = gSys.DB->OpenRs(sql);
    if (!rs) mdlFile::WriteErrorLog(this, QStringLiteral("LoadProp"), sql, gSys.DB->LastError());
  }
  const mdlProp::PropAttachServices& files = mdlProp::PropAttach();
  if (gParm.ImgSaveMode != 0) {
    if (lID != 0) {
      if (files.LoadHttpPic) files.LoadHttpPic(WebBrowser1, grdPropPic, rs.get());
    } else {
      grdPropPic->SetRows(grdPropPic->FixedRows());
    }
    return;
  }
  if (files.LoadListViewPic) {
    files.LoadListViewPic(lstProp, rs.get());
    return;
  }
  // Without the picture side the files are listed by name.
  lstProp->clear();
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    QString text = PropRsText(rs, QStringLiteral("FileName"));
    const QString ext = PropRsText(rs, QStringLiteral("FileExt"));
    if (!ext.isEmpty()) text += QLatin1Char('.') + ext;
    auto* item = new QListWidgetItem(text, lstProp);
    item->setData(Qt::UserRole, rs->Value(QStringLiteral("ID")));
  }
}

void frmDocument::loadSubRows(int row) {
  ErrorTrap(this->objectName(), QStringLiteral("grdProp_AfterRowColChange"), [&] {
    if (!mcurProp) return;
    QString sql;
    if (mcurProp->OrderType != 0) {
      // Bill pages show the lines of the current bill (their line tables come with the bills).
      return;
    }
    if (mcurProp->GridChild == 0 || row < grdProp->FixedRows()) return;
    const QString table = mcurProp->TableSubView.isEmpty() ? mcurProp->ChildTableName : mcurProp->TableSubView;
    if (!IsPlainSqlName(table)) return;
    const qint32 pid = vb::CLng(QVariant(vb::Val(PropCell(grdProp, row, QStringLiteral("ID")))));
    sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where PID=") + QString::number(pid) +
          QStringLiteral(" ");
    mdlGridEx::LoadGridBySQL(grdPropEx, listDb(), sql, true, 0, false);
  });
  unsetCursor();
}

void frmDocument::LoadPropControls() {
  if (!mCtrlItems && !buildPropPanel()) return;
  // The fields protected from this user read as they do in the record's input dialog; decided
  // for each record shown, since the panel outlives a change of user (切换用户).
  mdlFieldSecret::MaskFields(mCtrlItems, hiddenSecretFields());
  mPropReadRow.Clear();
  mPropReadID = 0;
  if (!mAdoRs || mAdoRs->Eof() || mAdoRs->Bof()) {
    ResumeNext([&] { mCtrlItems->ClearText(); });
    return;
  }
  mdlControl::SerialAdoRs(mCtrlItems, mAdoRs.get(), true);
  mPropReadRow = mdlRecordMerge::TakeRead(*mAdoRs, mCtrlItems);
  mPropReadID = qint32(vb::Val(mAdoRs->Value(QStringLiteral("ID"))));
}

bool frmDocument::buildPropPanel() {
  if (mCtrlItems || !gDbSys || !picPropPanel) return mCtrlItems != nullptr;
  RecordsetPtr rs = mdlControl::OpenLayoutRows(*gDbSys, mlngGridType);
  if (!rs || rs->RecordCount() < 1) return false;
  rs->MoveFirst();
  mCtrlItems = new ControlItems(this);
  mCtrlItems->SetForm(this, picPropPanel);
  // The fields are made on the panel hidden and shown with it at once: each field shown on a
  // panel on screen would ask the panel to lay out anew.
  const bool panelShown = !picPropPanel->isHidden();
  if (panelShown) picPropPanel->hide();
  const auto showPanel = qScopeGuard([&] {
    if (panelShown) picPropPanel->show();
  });
  mdlControl::InitControls(mCtrlItems, rs);
  const QRect all = picPropPanel->childrenRect();
  picPropPanel->resize(all.right() + 8, all.bottom() + 8);
  connect(mCtrlItems, &ControlItems::Click, this, [this](ControlItem* item) {
    if (!item) return;
    mstrSelField = item->FieldName;  // a picker answering through SetControlText fills it
    mdlControl::CtrlItems_Click(mCtrlItems, item);
  });
  connect(mCtrlItems, &ControlItems::GotFocus, this, [this](ControlItem* item) {
    qint32 parm = 0;
    if (item) mdlControl::CtrlItems_GotFocus(mCtrlItems, item, parm);
  });
  connect(mCtrlItems, &ControlItems::Validate, this, [this](ControlItem* item, FieldCancelArgs&) {
    // The edited value is shown in the list at once; the record is stored by the page's save.
    if (!item) return;
    const int col = grdPage->ColIndex(item->FieldName);
    const int row = grdPage->Row();
    if (col <= 0 || row < grdPage->FixedRows() || row >= grdPage->Rows()) return;
    if (item->ControlType == 0 || item->ControlType == 1 || item->ControlType == 2)
      grdPage->SetTextMatrix(row, col, item->Text());
  });
  return true;
}

void frmDocument::rebuildPropPanel() {
  if (!mCtrlItems) return;
  mCtrlItems->Clear();
  delete mCtrlItems;
  mCtrlItems = nullptr;
  LoadPropControls();
}

bool frmDocument::SavePropControls() {
  bool saved = false;
  ErrorTrap(this->objectName(), QStringLiteral("SerialControls"), [&] {
    if (!mCtrlItems || !gSys.DB || !IsPlainSqlName(mstrTableName) || mlngCurID < 1) return;
    TransScope trans(gSys.DB.get());
    trans.RaiseIfNotActive();
    // Read again with the row held until the commit; the page's fields go in, and only those
    // the user changed since the page showed the record are written.
    RecordsetPtr rs = mdlRecordMerge::OpenHeld(*gSys.DB, mstrTableName, mlngCurID);
    if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
    if (rs->Eof()) {
      MsgBox(QStringLiteral("这条记录已被其他用户删除。"), vbExclamation);
      return;
    }
    // The panel has told the user which field it could not take.
    if (!mdlControl::SerialAdoRs(mCtrlItems, rs.get(), false)) return;
    if (mPropReadID == mlngCurID && !mPropReadRow.IsEmpty()) {
      const QString refusal = mdlRecordMerge::KeepOthersChanges(*rs, mPropReadRow, mCtrlItems);
      if (!refusal.isEmpty()) {
        rs->CancelUpdate();
        MsgBox(refusal, vbExclamation);
        return;
      }
    }
    if (!rs->Update()) RaiseError(VbErr::AdoFailed, rs->LastError());
    trans.CommitOrRaise();
    mPropReadRow = mdlRecordMerge::TakeRead(*rs, mCtrlItems);
    mPropReadID = mlngCurID;
    saved = true;
  });
  return saved;
}

// ---- set-up and toolbars ------------------------------------------------------------------

frmDocument::PropDispShown frmDocument::propDispKey(const clsProp& prop) const {
  return {&prop,          prop.ControlType,   prop.GridType,     prop.GridChild,   prop.GridChildWidth,
          prop.TabData,   prop.HasToolBar,    gSys.RunInfo,      gSet.ImgBrowMode, gParm.ImgSaveMode};
}

void frmDocument::LoadPropDisp(clsProp& prop) {
  // A field page shown again for the next record: its set-up is what the last one left (the
  // grids it prepares are not on the page, and only this set-up moves its buttons).
  const PropDispShown key = propDispKey(prop);
  if (key.kind >= 0 && key.kind <= 3 && key == mPropDispShown) return;
  mPropDispShown = {};
  ErrorTrap(this->objectName(), QStringLiteral("LoadPropDisp"), [&] {
    auto button = [this](const char* key) { return FindButton(tbrPropEx, QString::fromLatin1(key)); };
    auto show = [&](const char* key, bool visible) {
      if (QAction* a = button(key)) a->setVisible(visible);
    };
    // 1. The page grid and its totals.
    mdlGridEx::PrepareGrid(grdProp, prop.GridType, true, 0);
    mdlGridEx::PrepareGrid(grdPropSum, prop.GridType, false, 0);
    grdPropSum->SetFixedRows(0);
    mdlGridEx::InitGridComboList(grdProp, prop.GridType, false);
    // A page of bills shows each bill's state in words: a voided one reads 作废, not -1.
    if (prop.ControlType == mdlProp::kPropRows && prop.OrderType != 0) mdlProp::ShowBillStates(grdProp);
    // Contact records are corrected in their cells, from the keyboard; a double click still
    // opens the row in its dialog.
    grdProp->SetEditable(PropIsContactPage(prop.TabData) ? flexEDKbd : flexEDNone);
    // 2. The sub-row grid above it.
    // The sub-row pane is the splitter's first; its size is the page's GridChildWidth.
    const QList<int> shown = elcGrid->sizes();
    if (shown.size() >= 3) {
      QList<int> panes = shown;
      const int total = qMax(panes.at(0) + panes.at(1), 2);
      const int child = prop.GridChild != 0 ? qBound(1, twips::ToPixels(prop.GridChildWidth), total - 1) : 0;
      panes[0] = child;
      panes[1] = total - child;
      // Each record made current shows its page again: the splitter lays out anew only when
      // the panes move.
      if (panes != shown) elcGrid->setSizes(panes);
    }
    if (prop.GridChild != 0) {
      mdlGridEx::PrepareGrid(grdPropEx, prop.GridChild, true, 0);
      mdlGridEx::InitGridComboList(grdPropEx, prop.GridChild, false);
    }
    // 3. and 4. The toolbar row and the attachment display.
    if (prop.HasToolBar) {
      tbrPropEx->show();
      // The attachment display follows the settings; a window that has not made its
      // attachment page yet applies them when it makes it.
      mbPicModeWanted = true;
      if (TabPropPic || prop.ControlType == mdlProp::kPropFiles) applyPicMode();
    } else if (gSys.RunInfo == 0) {
      tbrPropEx->hide();
    }
    // 5. Reset.
    for (const char* key : {"Add", "Edit", "Delete"})
      if (QAction* a = button(key)) a->setEnabled(true);
    show("ReName", false);
    show("AddGPY", false);
    show("Find", false);
    if (QAction* edit = button("Edit")) edit->setText(QStringLiteral("修改"));
    if (QAction* add = button("Add")) {
      if (add->menu<QMenu*>()) add->setMenu(nullptr);
      if (auto* tb = qobject_cast<QToolButton*>(tbrPropEx->widgetForAction(add)))
        tb->setPopupMode(QToolButton::DelayedPopup);
    }
    // 6. The buttons of the page kind.
    switch (prop.ControlType) {
      case 0:
      case 1:
      case 2:
      case 3:
        show("Add", false);
        show("Edit", true);
        show("Delete", false);
        show("Export", false);
        show("Design", true);
        tbrPropEx->show();
        break;
      case mdlProp::kPropDetail:
      case 9:
        tbrPropEx->hide();
        break;
      case mdlProp::kPropRows:
        for (const char* key : {"Add", "Edit", "Delete", "Export", "Design"}) show(key, true);
        switch (prop.GridType) {
          case 4002:
          case 4020: show("Import", true); break;
          case 3004:
          case 3034:
          case 4006: break;
          default: show("Import", false); break;
        }
        chkShowPropSum->show();
        // Until the bill window is part of the build, a bill page only lists its bills.
        for (const char* key : {"Add", "Edit", "Delete"})
          if (QAction* a = button(key)) {
            const bool waiting = propBillPageWaiting(&prop);
            a->setEnabled(!waiting);
            a->setToolTip(waiting ? QStringLiteral("本系统没有单据窗口") : QString());
          }
        break;
      case mdlProp::kPropFiles:
        show("Add", true);
        show("Edit", true);
        show("Delete", true);
        show("Export", false);
        show("Design", false);
        show("Import", false);
        if (gSet.ImgBrowMode == 0) show("ReName", true);
        show("Find", true);
        lstProp->setProperty("Tag", QString::number(prop.ID));
        chkShowPropSum->hide();
        break;
      case mdlProp::kPropRemark:
        show("Add", false);
        show("Edit", true);
        if (QAction* edit = button("Edit")) edit->setText(QStringLiteral("保存修改"));
        show("Delete", false);
        show("Export", false);
        show("Design", false);
        show("Import", false);
        tbrPropEx->show();
        chkShowPropSum->hide();
        break;
      default:
        break;
    }
    // 7. The page of the kind.
    if (QWidget* page = propPageWidget(prop.ControlType)) picProp->setCurrentWidget(page);
    mPropDispShown = key;
  });
}

void frmDocument::tbrPropEx_ButtonClick(const QString& key) {
  ErrorTrap(this->objectName(), QStringLiteral("tbrPropEx_ButtonClick"), [&] {
    const QString k = key.toLower();
    const mdlProp::PropAttachServices& files = mdlProp::PropAttach();
    const QString table = mcurProp ? mcurProp->TableName : QString();
    if (k == QLatin1String("rename")) {
      // The rights of the same rename through the page's menu (1125).
      if (!propChangeAllowed(mcurProp, PermOper::Edit, false)) return;
      if (files.ListViewReNamePic) files.ListViewReNamePic(lstProp, gSys.DB.get(), table);
    } else if (k == QLatin1String("find")) {
      if (gSet.ImgBrowMode == 2)
        WinCmdMsg(1131);
      else if (files.ListViewViewPic)
        files.ListViewViewPic(lstProp, gSys.DB.get(), table);
    } else if (k == QLatin1String("add")) {
      WinCmdMsg(1124);
    } else if (k == QLatin1String("edit")) {
      WinCmdMsg(1125);
    } else if (k == QLatin1String("delete")) {
      WinCmdMsg(1126);
    } else if (k == QLatin1String("export")) {
      WinCmdMsg(1129);
    } else if (k == QLatin1String("design")) {
      if (!mcurProp || !DocServices().LayoutDesigner) return;
      std::unique_ptr<ILayoutDesigner> designer = DocServices().LayoutDesigner();
      if (!designer) return;
      designer->InitEx(mcurProp->GridType, mlngSoftID, QStringLiteral("DBTblDftRpt"));
      cmdShowModal(designer->Dialog());
      // The page's grids are prepared from the layout just designed.
      mPropDispShown = {};
      // The record's own form shows the layout just designed, not the one it was built with.
      if (mcurProp && mcurProp->GridType == mlngGridType) rebuildPropPanel();
    } else if (k == QLatin1String("import")) {
      if (!mcurProp || !DocServices().ImportProp) return;
      // A page over the list's own table holds the record itself, not rows under it: records
      // are imported from the list.
      if (mcurProp->TableName.compare(mstrTableName, Qt::CaseInsensitive) == 0) {
        MsgBox(QStringLiteral("本页是记录本身的信息，不能导入明细行；请在列表的【导入】中导入记录！"), vbExclamation);
        return;
      }
      if (!propChangeAllowed(mcurProp, PermOper::Add, false)) return;
      DocServices().ImportProp(this, mlngCurID, mcurProp->GridType, mstrTableName, mcurProp->TableName, grdPage,
                           mcurProp->TabCaption);
    } else if (k == QLatin1String("addgpy")) {
      WinCmdMsg(1124, 1);
    }
  });
}

void frmDocument::tbrPropEx_ButtonMenuClick(const QString& key) {
  ErrorTrap(this->objectName(), QStringLiteral("tbrPropEx_ButtonMenuClick"), [&] {
    if (key == QLatin1String("FindHttp") || key == QLatin1String("FindGrid")) {
      gSet.ImgBrowMode = key == QLatin1String("FindHttp") ? 1 : 2;
      mdlReg::SaveSettingValue(QStringLiteral("ImgBrowMode"), gSet.ImgBrowMode);
      qint32 page = mcurPropPage;
      LoadProp(page, mlngCurID, true);
    } else if (key == QLatin1String("AddGPY")) {
      WinCmdMsg(1124, 1);
    }
  });
}

void frmDocument::tbrProp_ButtonClick(const QString& key) {
  ErrorTrap(this->objectName(), QStringLiteral("tbrProp_ButtonClick"), [&] {
    const int row = grdPage->Row();
    if (row <= 0 || row >= grdPage->Rows()) return;
    const mdlProp::PropAttachServices& files = mdlProp::PropAttach();
    ensureFilePage();
    if (key == QLatin1String("Open")) {
      if (files.SavePicFile)
        files.SavePicFile(picPhoto, gSys.DB.get(), mstrTableName, QStringLiteral("ContB"), QStringLiteral("ObjID"),
                          mlngCurID);
    } else if (key == QLatin1String("Preview")) {
      if (gSet.ImgBrowMode == 2) {
        if (DocServices().OpenFileByGrid) DocServices().OpenFileByGrid(grdPropPic, QString(), mstrTableName);
      } else {
        const QString path = picPhoto->property("Tag").toString();
        if (!path.isEmpty() && !Shell::ShellOpen(path))
          MsgBox(QStringLiteral("无法打开文件：") + path, vbExclamation);
      }
    }
  });
}

// ---- page commands ------------------------------------------------------------------------

namespace {
// The page kinds whose commands write: the field panel, child rows, attachments, the remark.
bool PropKindWrites(qint32 kind) { return (kind >= 0 && kind <= 3) || kind == 5 || kind == 6 || kind == 7; }
// The field panel and the remark have no rights item of their own: they edit the record.
bool PropKindEditsRecord(qint32 kind) { return (kind >= 0 && kind <= 3) || kind == 7; }
}  // namespace

bool frmDocument::propChangeAllowed(const clsProp* prop, int oper, bool editsRecord) {
  if (prop && mdlRights::IsNotValidOperMsg(mdlRights::GetPropPageMsgID(*prop), oper)) return false;
  const qint32 recordItem = recordRightsItem();
  if (editsRecord && mdlRights::IsNotValidOperMsg(recordItem, PermOper::Edit)) return false;
  // A record under approval, or another user's in only-own mode, keeps its pages too.
  return mlngCurID < 1 || mdlDoc::IsCanEditDelRs(recordItem, mlngCurID, mstrTableName);
}

void frmDocument::ProcProp(qint32 lngOper, const QVariant& value) {
  if (mcurPropPage < 0 || mcurPropPage >= mColProp.size() || !mColProp.at(mcurPropPage)) return;
  clsProp* prop = mColProp.at(mcurPropPage);
  const QString table = prop->TableName;
  const qint32 msgId = mdlRights::GetPropPageMsgID(*prop);
  if (lngOper >= 1) {
    if (!PropKindWrites(prop->ControlType)) {
      if (mdlRights::IsNotValidOperMsg(msgId, lngOper)) return;
    } else if (!propChangeAllowed(prop, lngOper, PropKindEditsRecord(prop->ControlType))) {
      return;
    }
  }
  ErrorTrap(this->objectName(), QStringLiteral("ProcProp"), [&] {
    const int listRow = grdPage->Row();
    if (listRow < grdPage->FixedRows() || listRow >= grdPage->Rows()) {
      MsgBox(QStringLiteral("没有选择主表内容！"), vbExclamation);
      return;
    }
    const QString name = PropCell(grdPage, listRow, QStringLiteral("Name"));
    const QString detail = GetDetailInfo();
    if (!mAdoRs || mAdoRs->Eof()) readCurrentRecord(mlngCurID, false);
    switch (prop->ControlType) {
      case 0:
      case 1:
      case 2:
      case 3:
        if (SavePropControls()) RefreshAfterProp(table);
        break;
      case mdlProp::kPropRows: {
        if (propBillPageWaiting(prop) && (lngOper == 2 || lngOper == 3 || lngOper == 4)) {
          MsgBox(QStringLiteral("本系统没有单据窗口，不能在此增加、修改或删除单据！"), vbExclamation);
        } else if (prop->OrderType != 0 && (lngOper == 2 || lngOper == 3 || lngOper == 4)) {
          procPropBill(*prop, lngOper);
        } else if (lngOper == 2 || lngOper == 3) {
          mdlDoc::ObjectAddEditArgs a;
          a.lngOperType = lngOper;
          a.lParentID = mlngCurID;
          a.grid = grdProp;
          a.lngGridType = prop->GridType;
          a.strTable = prop->ViewName.isEmpty() ? table : prop->ViewName;
          a.strObjDetail = detail;
          a.rsParent = mAdoRs.get();
          a.lMsgID = msgId;
          if (mdlDoc::ObjectAddEdit(a) == 1) RefreshAfterProp(table);
        } else if (lngOper == 4) {
          const int before = grdProp->Rows();
          // The page table's after-save rule runs with each deleted row, inside its
          // transaction: a rule that fails keeps the row, and the user is told why.
          mdlDoc::AfterRecordDelFn afterEach;
          if (const std::shared_ptr<IRecordAfterSave> after = mdlDoc::RecordAfterSave()) {
            afterEach = [after, table, owner = mlngCurID](QString& why) {
              AfterSaveArgs args;
              args.table = table;
              args.objID = owner;
              return after->ProcAfterSave(args, why);
            };
          }
          mdlDoc::ObjectDel(prop->GridType, msgId, grdProp, table, true, nullptr,
                            prop->OrderType == 0 ? prop->ChildTableName : QString(), afterEach);
          if (grdProp->Rows() != before) RefreshAfterProp(table);
        }
        mdlGridEx::AddGridTotalRow(grdProp, grdPropSum);
        break;
      }
      case mdlProp::kPropFiles: {
        const mdlProp::PropAttachServices& files = mdlProp::PropAttach();
        const qint32 owner = attachOwnerID(mlngCurID);
        QString fileName = name;
        const bool web = gParm.ImgSaveMode == 1;
        if (web && files.GetFtpFileName)
          fileName = files.GetFtpFileName(name, QString(), prop->TabCaption, gParm.ImgPath);
        if (lngOper == 2) {
          if (!web) {
            if (files.ListViewAddPic)
              files.ListViewAddPic(lstProp, gSys.DB.get(), table, QStringLiteral("ContB"), QStringLiteral("ObjID"),
                                   owner, QString(), mcurPropGroupID, vb::CLng(QVariant(vb::Val(value))));
          } else {
            if (files.FtpAddFile)
              files.FtpAddFile(grdPropPic, gSys.DB.get(), table, prop->TabCaption, QStringLiteral("ObjID"), owner,
                               fileName);
            if (TabPropPic && TabPropPic->currentIndex() == 1) {
              qint32 page = mcurPropPage;
              LoadProp(page, mlngCurID, false);
            }
          }
          RefreshAfterProp(table);
        } else if (lngOper == 3 || lngOper == 4) {
          if (!web) {
            if (lngOper == 3 && files.ListViewReNamePic) files.ListViewReNamePic(lstProp, gSys.DB.get(), prop->TableName);
            if (lngOper == 4 && files.ListViewDelPic) files.ListViewDelPic(lstProp, gSys.DB.get(), table);
          } else if (gSet.ImgBrowMode != 2) {
            MsgBox(QStringLiteral("请切换预览模式为列表模式执行此操作！"), vbExclamation);
          } else if (lngOper == 3) {
            if (files.FtpEditFile)
              files.FtpEditFile(grdPropPic, gSys.DB.get(), table, prop->TabCaption, QStringLiteral("ObjID"), owner,
                                fileName);
          } else if (files.FtpDelFile) {
            files.FtpDelFile(grdPropPic, gSys.DB.get(), table);
          }
        }
        break;
      }
      case mdlProp::kPropRemark:
        rtfProp_Validate();
        break;
      default:
        break;
    }
  });
}

bool frmDocument::propBillPageWaiting(const clsProp* prop) const {
  return prop && PropIsRowKind(prop->ControlType) && prop->OrderType != 0 && !mdlBillLink::HasBillWindow();
}

void frmDocument::procPropBill(const clsProp& prop, qint32 lngOper) {
  const qint32 rightsItem = mdlSystem::GetOrderTypeMsgID(prop.OrderType);
  OrderRef order;
  order.OrderType = prop.OrderType;
  order.OperType = lngOper;
  const int row = grdProp->Row();
  const bool pageRow = row >= grdProp->FixedRows() && row < grdProp->Rows();
  // A page of sales, returns and exchanges (48) adds the kind of the row it stands on.
  if (prop.OrderType == 48 && row > 0 && pageRow)
    order.OrderType = vb::CLng(QVariant(vb::Val(PropCell(grdProp, row, QStringLiteral("OrderType")))));
  if (lngOper == 3 || lngOper == 4) {
    if (!pageRow) return;
    order.Code = PropCell(grdProp, row, QStringLiteral("Code"));
    if (order.OrderType == 3651) order.OrderType = 51;
  }
  if (lngOper == 4) {
    if (!DeleteBillInWindow(order, mlngCurID, rightsItem)) return;
    qint32 page = mcurPropPage;
    qint32 id = mlngCurID;
    LoadProp(page, id, false);
    RefreshAfterProp(prop.TableName);
    return;
  }
  std::unique_ptr<IBillWindow> bill = mdlBillLink::NewBillWindow();
  if (!bill) return;
  bill->Init(lngOper == 3 ? &order : nullptr, order.OrderType, 1, mlngCurID, QString());
  bill->SetOwnerTable(mstrTableName);
  if (ShowBillDialog(std::move(bill), rightsItem, grdProp) == 1) RefreshAfterBill(prop.TableName, order);
}

void frmDocument::RefreshAfterProp(const QString& strTable) {
  Q_UNUSED(strTable);
  QStringList failures;
  refreshCurrentRecord(failures);
  reportRefreshFailures(failures);
}

void frmDocument::refreshCurrentRecord(QStringList& failures) {
  // Each step runs whatever the one before did; what failed is collected for the user.
  auto step = [&failures](const QString& what, auto&& body) {
    CaughtError err;
    if (!TryRun(body, &err)) failures << what + QStringLiteral("：") + err.description;
  };
  step(QStringLiteral("计算公式"), [&] {
    const std::shared_ptr<IRecordAfterSave> after = mdlDoc::RecordAfterSave();
    if (!after || mlngCurID < 1) return;
    AfterSaveArgs args;
    args.table = mstrTableName;
    args.id = mlngCurID;
    args.gridType = mlngGridType;
    args.page = grdPage;
    qint32 owner = 0;
    QString why;
    if (!after->UpdateGridFunc(args, owner, why) && !why.isEmpty()) RaiseError(VbErr::AdoFailed, why);
  });
  // The table, never the view: what was just written is read back.
  step(QStringLiteral("读取当前记录"), [&] { readCurrentRecord(mlngCurID, false); });
  step(QStringLiteral("刷新列表行"), [&] {
    const int row = grdPage->Row();
    if (!mAdoRs || mAdoRs->Eof() || row < grdPage->FixedRows() || row >= grdPage->Rows()) return;
    mdlGridEx::RefreshGridRowByRs(grdPage, mAdoRs.get(), row);
  });
}

void frmDocument::reportRefreshFailures(const QStringList& failures) {
  if (failures.isEmpty()) return;
  const QString text = failures.join(QStringLiteral("\r\n"));
  mdlFile::WriteErrorLog(this, QStringLiteral("RefreshMainRow"), QString(), text);
  MsgBox(QStringLiteral("修改已保存，但当前记录没有刷新：\r\n") + text, vbExclamation);
}

void frmDocument::PropPropCopy() {
  ErrorTrap(this->objectName(), QStringLiteral("PropPropCopy"), [&] {
    if (!mcurProp || !gSys.DB) return;
    QList<qint32> sources;
    const int idCol = grdProp->ColIndex(QStringLiteral("ID"));
    for (int i = 0; idCol >= 0 && i < grdProp->SelectedRows(); ++i) {
      const int row = grdProp->SelectedRow(i);
      if (row < grdProp->FixedRows()) continue;
      const qint32 id = vb::CLng(QVariant(grdProp->ValueMatrix(row, idCol)));
      if (id > 0) sources << id;
    }
    QList<qint32> owners;
    const int listIdCol = grdPage->ColIndex(QStringLiteral("ID"));
    for (int i = 0; listIdCol >= 0 && i < grdPage->SelectedRows(); ++i) {
      const int row = grdPage->SelectedRow(i);
      if (row >= grdPage->FixedRows()) owners << vb::CLng(QVariant(grdPage->ValueMatrix(row, listIdCol)));
    }
    // Nothing chosen on either side: nothing to copy and nothing to report.
    if (sources.isEmpty() || owners.isEmpty()) return;
    // The copies are new page rows of the other records, each of which must be open to change.
    if (mdlRights::IsNotValidOperMsg(mdlRights::GetPropPageMsgID(*mcurProp), PermOper::Add)) return;
    const qint32 recordItem = recordRightsItem();
    for (qint32 owner : owners)
      if (owner != mlngCurID && !mdlDoc::IsCanEditDelRs(recordItem, owner, mstrTableName)) return;
    frmMain::SetProgressOn(QStringLiteral("开始拷贝属性内容"));
    int written = 0;
    QString why;
    const int count = owners.size();
    const bool ok = mdlProp::CopyRowsToOwners(
        *gSys.DB, mcurProp->TableName, sources, owners, mlngCurID,
        [count](int i) { frmMain::SetProgressValue(int(std::lround(double(i) * 100.0 / count))); }, &written, &why);
    frmMain::SetProgressOff(QString());
    if (ok && written > 0) {
      MsgBox(QStringLiteral("拷贝成功!"), vbInformation);
    } else if (ok) {
      // Only the current record was chosen in the list: there was no other record to copy to.
      MsgBox(QStringLiteral("没有拷贝任何内容：请在列表中选定要拷贝到的其他记录！"), vbExclamation);
    } else {
      mdlFile::WriteErrorLog(this, QStringLiteral("PropPropCopy"), QString(), why);
      MsgBox(QStringLiteral("拷贝失败，没有拷贝任何内容：") + mdlSystem::WriteFailureReason(why), vbExclamation);
    }
  });
}

void frmDocument::InsertMtl(clsMtl* mtl) {
  if (!mtl) return;
  // A picked goods line is a new row of the current record's page: without a record to own
  // it, or on a page that holds no rows, nothing is stored and the page keeps its rows.
  if (!cmdHasDataRow() || mlngCurID < 1) {
    MsgBox(QStringLiteral("没有选择主表内容！"), vbExclamation);
    return;
  }
  clsProp* prop = mcurProp;
  if (!prop || !PropIsRowKind(prop->ControlType) || prop->OrderType != 0 || !IsPlainSqlName(prop->TableName)) return;
  if (!propChangeAllowed(prop, PermOper::Add, false)) return;
  clsMtlPtr line = mtl->Clone();
  line->SetOriginPrice(line->SalePrice);
  const QString code = line->Code.isEmpty() ? line->FieldCode() : line->Code;
  const int codeCol = grdProp->ColIndex(QStringLiteral("CLCode"));
  if (codeCol >= 0)
    for (int r = grdProp->FixedRows(); r < grdProp->Rows(); ++r)
      if (grdProp->TextMatrix(r, codeCol) == code) return;
  RecordsetPtr stored;
  CaughtError err;
  const bool ok = TryRun(
      [&] {
        DataLink* db = gSys.DB.get();
        if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
        TransScope trans(*db);
        trans.RaiseIfNotActive();
        // The record's row of the same goods is rewritten, any other goods gets a new row.
        RecordsetPtr rs = db->OpenRs(QStringLiteral("Select * From ") + prop->TableName + QStringLiteral(" Where ObjID=") +
                                     QString::number(mlngCurID) + QStringLiteral(" And CLCode=") + SqlStr(code));
        if (!rs) RaiseError(VbErr::AdoFailed, db->LastError());
        if (!rs->HasField(QStringLiteral("CLCode")))
          RaiseError(VbErr::ItemNotFound, prop->TableName + QStringLiteral("没有商品编码列 CLCode"));
        if (rs->Eof()) {
          line->ID = mdlIndex::GetNewID(*db, prop->TableName);
          if (!rs->AddNew()) RaiseError(VbErr::AdoFailed, rs->LastError());
        } else {
          line->ID = vb::CLng(rs->Value(QStringLiteral("ID")));
        }
        line->ObjID = mlngCurID;
        line->Code = code;
        if (!line->Serial(false, rs.get()))
          RaiseError(VbErr::AdoFailed, QStringLiteral("列不能保存：") + line->SerialErrors().join(QStringLiteral("，")));
        rs->SetValue(QStringLiteral("ID"), line->ID);
        rs->SetValue(QStringLiteral("ObjID"), mlngCurID);
        if (!rs->Update()) RaiseError(VbErr::AdoFailed, rs->LastError());
        trans.CommitOrRaise();
        stored = db->OpenRs(QStringLiteral("Select * From ") + prop->TableName + QStringLiteral(" Where ID=") +
                            QString::number(line->ID));
      },
      &err);
  if (!ok) {
    mdlFile::WriteErrorLog(this, QStringLiteral("InsertMtl"), QString(), err.description);
    MsgBox(QStringLiteral("商品没有保存：") + mdlSystem::WriteFailureReason(err.description), vbExclamation);
    return;
  }
  // Only a stored line gets its row, showing what was stored.
  ResumeNext([&] {
    if (stored && !stored->Eof()) line->Serial(true, stored.get());
    const qint32 row = mdlGridEx::NewGridRow(grdProp, true);
    mdlMtl::UpdateFieldsToGrid(grdProp, line, row, true);
    mdlGridEx::AddGridTotalRow(grdProp, grdPropSum);
  });
}

// ---- events -------------------------------------------------------------------------------

void frmDocument::grdPage_PropRowChange(int oldRow, int newRow) {
  if (oldRow == newRow) return;
  showRowInPages(newRow);
}

void frmDocument::showRowInPages(int row) {
  if (row < grdPage->FixedRows() || row >= grdPage->Rows()) return;
  const int col = grdPage->ColIndex(QStringLiteral("ID"));
  if (col < 0) return;
  mlngCurID = vb::CLng(QVariant(grdPage->ValueMatrix(row, col)));
  // Only the current page is read again for the record, never the list.
  if (mlngCurID > 0) LoadProp(mcurPropPage, mlngCurID, true);
}

void frmDocument::grdProp_AfterRowColChange(int oldRow, int /*oldCol*/, int newRow, int /*newCol*/) {
  if (oldRow == newRow) return;
  if (newRow < 0) {
    unsetCursor();
    return;
  }
  loadSubRows(newRow);
}

void frmDocument::grdProp_MouseMove(int /*button*/, int /*shift*/, double x, double /*y*/) {
  trackOperLink(grdProp, x, true);
}

void frmDocument::grdProp_Click() {
  // The page shows what the plan changed.
  if (runOperLink(grdProp, true)) ResumeNext([&] { LoadProp(mcurPropPage, mlngCurID, true); });
}

void frmDocument::grdProp_AfterSelChange(int newRowSel, int newColSel) {
  if (newColSel < 0) return;
  if (grdProp->ColKey(newColSel).compare(QLatin1String("CLName"), Qt::CaseInsensitive) != 0) {
    lblTip->hide();
    return;
  }
  // Stock figures of goods come with the goods side; the tip stays as it was.
  Q_UNUSED(newRowSel);
}

bool frmDocument::propCellEditable(int col) {
  if (!mcurProp || !PropIsContactPage(mcurPropType) || col < 0 || col >= grdProp->Cols()) return false;
  const QString key = grdProp->ColKey(col);
  if (!IsPlainSqlName(key) || key.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 ||
      key.compare(QLatin1String("ObjID"), Qt::CaseInsensitive) == 0)
    return false;
  // Browsing and picking show records; editing a contact needs the page's edit right.
  if (mlngBrowState == 1 || mlngSelState == 1 || mlngAuthState == 1) return false;
  return !mdlRights::IsNotValidOper(mdlRights::GetPropPageMsgID(*mcurProp), PermOper::Edit);
}

int frmDocument::contactColumnType(const QString& key) {
  DataLink* db = gSys.DB.get();
  RecordsetPtr shape = db ? db->OpenShape(QStringLiteral("CRM_RelInfo")) : nullptr;
  const int field = shape ? shape->FieldIndex(key) : -1;
  return field >= 0 ? shape->Fields(field)->Type() : 0;
}

void frmDocument::grdProp_ValidateEdit(int row, int col, bool& cancel) {
  if (!mcurProp || !PropIsContactPage(mcurPropType)) return;
  const QString key = grdProp->ColKey(col);
  const QString text = grdProp->EditText().trimmed();
  QString literal = text.isEmpty() ? QStringLiteral("Null") : SqlStr(text);
  if (PropIsContactDate(key.toLower())) {
    // Not a date: the cell keeps its value.
    if (!text.isEmpty() && !vb::IsDate(QVariant(text))) {
      cancel = true;
      return;
    }
    if (!text.isEmpty()) literal = SqlStr(vb::FormatDateYMD(vb::CDate(QVariant(text))));
  } else if (const int type = contactColumnType(key); adotypes::IsNumFieldType(type)) {
    // A number column takes only a number, stored and shown as its plain digits.
    QString shown;
    QString refusal;
    if (!typedCellValue(text, type, literal, shown, refusal)) {
      cancel = true;
      MsgBox(refusal, vbOKOnly | vbExclamation);
      return;
    }
    grdProp->SetEditText(shown);
  }
  const qint32 id = vb::CLng(QVariant(vb::Val(PropCell(grdProp, row, QStringLiteral("ID")))));
  CellWrite w;
  if (!propCellEditable(col)) {
    w.why = QStringLiteral("没有修改权限");
  } else {
    // Written over what the cell shows (it still holds the text from before the edit) only.
    w = writeRecordCell(gSys.DB.get(), QStringLiteral("CRM_RelInfo"), id, key, grdProp->TextMatrix(0, col),
                        grdProp->TextMatrix(row, col), literal, QStringLiteral("grdProp_ValidateEdit"));
    if (w.written) return;
  }
  // The cell keeps what the table keeps.
  cancel = true;
  if (w.changed) {
    grdProp->SetTextMatrix(row, col, w.stored);
    MsgBox(w.why, vbExclamation);
    return;
  }
  MsgBox(QStringLiteral("保存失败：") + mdlSystem::WriteFailureReason(w.why), vbExclamation);
}

void frmDocument::grdProp_AfterUserResize(int /*row*/, int col) { followColWidth(grdProp, grdPropSum, col); }

void frmDocument::rtfProp_Validate() {
  if (!rtfProp) return;
  ErrorTrap(this->objectName(), QStringLiteral("rtfProp_Validate"), [&] {
    const int row = grdPage->Row();
    if (row < grdPage->FixedRows() || row >= grdPage->Rows() || mlngCurID < 1) return;
    if (!gSys.DB || !IsPlainSqlName(mstrTableName)) return;
    // The text is stored through the record, whatever quotes or line breaks it holds.
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From ") + mstrTableName + QStringLiteral(" Where ID=") +
                                      QString::number(mlngCurID));
    if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
    if (rs->Eof()) return;
    const QString stored = vb::CStr(rs->Value(QStringLiteral("Remark")));
    if (stored == rtfProp->toPlainText()) return;
    // Leaving the box saves: a user who may not edit the record gets the stored text back.
    if (!propChangeAllowed(mcurProp, PermOper::Edit, true)) {
      rtfProp->setPlainText(stored);
      rtfProp->document()->setModified(false);
      return;
    }
    if (!rs->SetValue(QStringLiteral("Remark"), rtfProp->toPlainText()) || !rs->Update()) {
      const QString why = rs->LastError();
      rs->CancelUpdate();
      MsgBox(QStringLiteral("备注没有保存：") +
                 mdlSystem::LogWriteFailure(why, this->objectName(), QStringLiteral("rtfProp_Validate")),
             vbExclamation);
      return;
    }
    mAdoRs = rs;
    rtfProp->document()->setModified(false);
  });
}
