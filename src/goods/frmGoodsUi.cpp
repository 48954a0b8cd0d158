// The controls of the goods window: group tree on the left; search bar, list and property tabs
// on the right.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSplitter>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "goods/frmGoods.h"
#include "grid/mdlGridPop.h"
#include "platform/ui/DateKeys.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysToolbar.h"

namespace {

// A drop-down menu under the toolbar's button `key`; each entry reports its key.
void GoodsUiButtonMenu(QToolBar* bar, const QString& key,
                       std::initializer_list<std::pair<const char*, const char*>> entries,
                       const std::function<void(const QString&)>& onClick) {
  // The button is looked up by its action's object name, so the bar must have been filled before
  // this is called. A key the bar does not have gets no menu.
  QAction* act = bar->findChild<QAction*>(key);
  if (!act) return;
  auto* menu = new QMenu(bar);
  for (const auto& [caption, entryKey] : entries) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    const QString k = QString::fromLatin1(entryKey);
    item->setObjectName(k);
    // The handler and the key are captured by value, because the connection outlives this call
    // while onClick is only a reference here.
    QObject::connect(item, &QAction::triggered, bar, [onClick, k] { onClick(k); });
  }
  act->setMenu(menu);
  // In this mode the button keeps its own click and only the arrow beside it opens the menu, so
  // "Open" and "PrintPreview" still report their own keys.
  if (auto* tb = qobject_cast<QToolButton*>(bar->widgetForAction(act))) tb->setPopupMode(QToolButton::MenuButtonPopup);
}

// Several bars share one object name, such as the two called tbrTop, and the Index property tells
// them apart. The default of -1 sets no index.
QToolBar* GoodsUiBar(QWidget* parent, const QString& name, int index = -1) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(name);
  if (index >= 0) bar->setProperty("Index", index);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return bar;
}

// A small drop-down button, raised or pressed, drawn by the style in force.
QLineEdit* GoodsUiReadOnly(QWidget* parent, const QString& name) {
  // Read-only stops typing but still lets code set the text and the user select and copy it, which
  // suits the maker and auditor boxes.
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(true);
  return e;
}

}  // namespace

// Creates all controls of the window and stores them in the members that the event methods use.
// Helper methods build the toolbars and the property tabs, and their place in the sequence matters
// because layouts and splitters take widgets in the order they arrive.
void frmGoods::buildUi() {
  setObjectName(QStringLiteral("frmGoods"));
  setWindowTitle(QStringLiteral("商品管理(注意 自动编码Code不能相同)"));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  resize(1000, 680);
  // Both button pictures are made once here; grdProp_BeforeMouseDown places them in the Code cells
  // of the bill of materials.
  imgBtnUp = mdlGridEx::CellButtonPicture(false);
  imgBtnDn = mdlGridEx::CellButtonPicture(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(2, 2, 2, 2);

  // A widget created with a splitter as its parent becomes its next pane without an addWidget
  // call. The left side must therefore be created before the right one, or the stretch factors and
  // sizes at the end would apply to the wrong panes.
  elcMain = new QSplitter(Qt::Horizontal, this);
  elcMain->setObjectName(QStringLiteral("elcMain"));
  outer->addWidget(elcMain);

  // Left: the group toolbar over the group tree.
  auto* left = new QWidget(elcMain);
  left->setObjectName(QStringLiteral("elcLeft"));
  left->setMinimumWidth(160);
  auto* leftLay = new QVBoxLayout(left);
  leftLay->setContentsMargins(0, 0, 0, 0);
  tbrGroup = GoodsUiBar(left, QStringLiteral("tbrGroup"));
  systoolbar::AddButtons(tbrGroup,
                         {{"同级", "GroupAdd", "增加"},
                          {"下级", "GroupAddChild", nullptr},
                          {"修改", "GroupEdit", "修改"},
                          {"删除", "GroupDel", "删除"},
                          {"打开", "Open", nullptr}},
                         [this](const QString& k) { tbrGroup_ButtonClick(k); });
  // The menu entries report to the same method as the buttons, so "Save" and "ImpMtl" must stay
  // distinct from the button keys above.
  GoodsUiButtonMenu(tbrGroup, QStringLiteral("Open"), {{"另存为商品库", "Save"}, {"导入商品库", "ImpMtl"}},
                    [this](const QString& k) { tbrGroup_ButtonClick(k); });
  leftLay->addWidget(tbrGroup);
  treeGroup = new QTreeWidget(left);
  treeGroup->setObjectName(QStringLiteral("treeGroup"));
  treeGroup->setHeaderHidden(true);
  leftLay->addWidget(treeGroup);

  // Right: toolbars, search bar, list, then the property tabs beside the pictures.
  auto* right = new QWidget(elcMain);
  auto* rightLay = new QVBoxLayout(right);
  rightLay->setContentsMargins(0, 0, 0, 0);
  // Has to come before the next line and before the search row is filled, because it creates
  // tbrTop0 and tbrTop2, which are placed there.
  buildTopBars(right);
  rightLay->addWidget(tbrTop0);
  auto* searchRow = new QHBoxLayout;
  auto* lblField = new QLabel(QStringLiteral("查询字段"), right);
  searchRow->addWidget(lblField);
  cmbField = new QComboBox(right);
  cmbField->setObjectName(QStringLiteral("cmbField"));
  searchRow->addWidget(cmbField);
  // The date range has a frame of its own, apart from the value boxes in frameSql1, so either
  // group can be shown or hidden as a whole.
  frameSql0 = new QFrame(right);
  frameSql0->setObjectName(QStringLiteral("frameSql0"));
  auto* f0 = new QHBoxLayout(frameSql0);
  f0->setContentsMargins(0, 0, 0, 0);
  f0->addWidget(new QLabel(QStringLiteral("起始日期："), frameSql0));
  dtpStart = new QDateEdit(frameSql0);
  dtpStart->setObjectName(QStringLiteral("dtpStart"));
  dtpStart->setCalendarPopup(true);
  dtpStart->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  TypeWholeDates(dtpStart);
  f0->addWidget(dtpStart);
  f0->addWidget(new QLabel(QStringLiteral("终止日期："), frameSql0));
  dtpEnd = new QDateEdit(frameSql0);
  dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
  dtpEnd->setCalendarPopup(true);
  dtpEnd->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  TypeWholeDates(dtpEnd);
  f0->addWidget(dtpEnd);
  searchRow->addWidget(frameSql0);
  frameSql1 = new QFrame(right);
  frameSql1->setObjectName(QStringLiteral("frameSql1"));
  auto* f1 = new QHBoxLayout(frameSql1);
  f1->setContentsMargins(0, 0, 0, 0);
  cmbValue = new QComboBox(frameSql1);
  cmbValue->setObjectName(QStringLiteral("cmbValue"));
  // Editable, so the user can search for a value that the list does not offer.
  cmbValue->setEditable(true);
  cmbValue->setMinimumWidth(140);
  f1->addWidget(cmbValue);
  txtValue = new QLineEdit(frameSql1);
  txtValue->setObjectName(QStringLiteral("txtValue"));
  txtValue->setMinimumWidth(140);
  f1->addWidget(txtValue);
  searchRow->addWidget(frameSql1);
  searchRow->addWidget(tbrTop2);
  chkShowCK = new QCheckBox(QStringLiteral("仅显示仓库商品"), right);
  chkShowCK->setObjectName(QStringLiteral("chkShowCK"));
  searchRow->addWidget(chkShowCK);
  chkShowPiHao = new QCheckBox(QStringLiteral("仅显示批号库存"), right);
  chkShowPiHao->setObjectName(QStringLiteral("chkShowPiHao"));
  searchRow->addWidget(chkShowPiHao);
  // Takes up the spare width and keeps the search controls together on the left.
  searchRow->addStretch(1);
  rightLay->addLayout(searchRow);

  elcRight = new QSplitter(Qt::Vertical, right);
  elcRight->setObjectName(QStringLiteral("elcRight"));
  // The factor of 1 gives the splitter all the height that the toolbar and search row do not need.
  rightLay->addWidget(elcRight, 1);
  // Becomes the upper pane of elcRight; the lower one is added by buildPropTabs, which is why that
  // call comes after it.
  auto* listHost = new QWidget(elcRight);
  auto* listLay = new QVBoxLayout(listHost);
  listLay->setContentsMargins(0, 0, 0, 0);
  grdPage = new FlexGrid(listHost);
  grdPage->setObjectName(QStringLiteral("grdPage"));
  listLay->addWidget(grdPage, 1);
  auto* pageRow = new QHBoxLayout;
  cmdPrevPage = new QToolButton(listHost);
  cmdPrevPage->setObjectName(QStringLiteral("cmdPrevPage"));
  cmdPrevPage->setText(QStringLiteral("上一页"));
  cmdNextPage = new QToolButton(listHost);
  cmdNextPage->setObjectName(QStringLiteral("cmdNextPage"));
  cmdNextPage->setText(QStringLiteral("下一页"));
  lblPageInfo = new QLabel(listHost);
  lblPageInfo->setObjectName(QStringLiteral("lblPageInfo"));
  pageRow->addWidget(cmdPrevPage);
  pageRow->addWidget(cmdNextPage);
  // The page text takes the remaining width, so the two buttons stay at their natural size.
  pageRow->addWidget(lblPageInfo, 1);
  listLay->addLayout(pageRow);
  buildPropTabs(elcRight);
  // Extra height is shared about 3 to 2 between the list and the property tabs; the indexes follow
  // the order in which the panes were created.
  elcRight->setStretchFactor(0, 3);
  elcRight->setStretchFactor(1, 2);

  elcMain->setStretchFactor(0, 1);
  elcMain->setStretchFactor(1, 4);
  // The starting widths add up to the 1000 pixels set by resize above.
  elcMain->setSizes({200, 800});
}

// Only creates and fills the two bars; buildUi puts the first above the search row and the second
// inside it. Both send their keys to tbrTop_ButtonClick.
void frmGoods::buildTopBars(QWidget* host) {
  tbrTop0 = GoodsUiBar(host, QStringLiteral("tbrTop"), 0);
  systoolbar::AddButtons(tbrTop0,
                         {{"增加", "Add", "增加记录"},
                          {"类似", "AddSame", "增加类似记录"},
                          {"修改", "Edit", "修改记录"},
                          {"删除", "Delete", "删除记录"},
                          {"导入", "Import", nullptr},
                          {"导出", "Export", nullptr},
                          {"顶部", "Top", nullptr},
                          {"向上", "Up", nullptr},
                          {"向下", "Down", nullptr},
                          {"底部", "Bottom", nullptr},
                          {"设置", "Set", nullptr},
                          {"重编", "ReCode", nullptr},
                          {"打印", "PrintPreview", nullptr},
                          {"退出", "Exit", nullptr}},
                         [this](const QString& k) { tbrTop_ButtonClick(k); });
  // Entries of this menu go to tbrTop_ButtonMenuClick, while a click on the print button itself
  // goes to tbrTop_ButtonClick.
  GoodsUiButtonMenu(tbrTop0, QStringLiteral("PrintPreview"), {{"报表设置", "printset"}},
                    [this](const QString& k) { tbrTop_ButtonMenuClick(k); });
  tbrTop2 = GoodsUiBar(host, QStringLiteral("tbrTop"), 2);
  systoolbar::AddButtons(tbrTop2, {{"查询", "Find", nullptr}, {"高级查询", "AdvSql", nullptr}},
                         [this](const QString& k) { tbrTop_ButtonClick(k); });
}

// Builds the lower pane: the property tabs on the left and the pictures on the right. The page
// number is also the index into grdProp and dtPick and the tab number LoadProp expects, so
// changing the order of the pages means changing all of these together.
void frmGoods::buildPropTabs(QWidget* host) {
  auto* bottom = new QSplitter(Qt::Horizontal, host);
  bottom->setObjectName(QStringLiteral("elcPic"));
  TabProp = new QTabWidget(bottom);
  TabProp->setObjectName(QStringLiteral("TabProp"));
  const QString captions[4] = {QStringLiteral("库存信息"), QStringLiteral("价格信息"), QStringLiteral("物料结构(BOM)"),
                               QStringLiteral("进出信息")};
  for (int i = 0; i < 4; ++i) {
    auto* page = new QWidget(TabProp);
    auto* lay = new QVBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    if (i == 0) {
      // The toolbar numbers do not follow the pages: tbrProp[1] belongs to the stock page 0 and
      // tbrProp[0] to the bill of materials page 2. setAuditPanel looks for its "Audit" button in
      // tbrProp[0].
      tbrProp[1] = GoodsUiBar(page, QStringLiteral("tbrProp"), 1);
      systoolbar::AddButtons(tbrProp[1], {{"增加仓库", "AddKC", nullptr}, {"删除仓库", "DelKC", nullptr}},
                             [this](const QString& k) { tbrProp_ButtonClick(k); });
      lay->addWidget(tbrProp[1]);
    }
    if (i == 2) {
      tbrProp[0] = GoodsUiBar(page, QStringLiteral("tbrProp"), 0);
      // The keys are the exact texts that tbrProp_ButtonClick compares, upper and lower case
      // included.
      systoolbar::AddButtons(tbrProp[0],
                             {{"增加", "Add", nullptr},
                              {"删除", "Delete", nullptr},
                              {"向上", "Up", nullptr},
                              {"向下", "Down", nullptr},
                              {"保存", "Save", nullptr},
                              {"审核", "Audit", nullptr},
                              {"导入", "Import", nullptr},
                              {"导出", "Export", nullptr},
                              {"打印", "PrintPreview", nullptr}},
                             [this](const QString& k) { tbrProp_ButtonClick(k); });
      GoodsUiButtonMenu(tbrProp[0], QStringLiteral("PrintPreview"), {{"报表设置", "printset"}, {"报表设计", "rptdesign"}},
                        [this](const QString& k) {
                          // Both entries lead to the same call, which differs from the print
                          // button's own ProcPrintPreview(0, 0) in its first argument.
                          if (k == QLatin1String("printset") || k == QLatin1String("rptdesign")) ProcPrintPreview(1, 0);
                        });
      lay->addWidget(tbrProp[0]);
    }
    // The first three pages get a grid and a date picker. The fourth has neither, so code that
    // indexes grdProp by the current tab must check for it, as tbrProp_ButtonClick does.
    if (i < 3) {
      grdProp[i] = new FlexGrid(page);
      grdProp[i]->setObjectName(QStringLiteral("grdProp"));
      grdProp[i]->setProperty("Index", i);
      lay->addWidget(grdProp[i], 1);
      // The picker is a child of its grid, so startDateEdit can place it with the grid's own
      // column and row positions.
      dtPick[i] = new QDateEdit(grdProp[i]);
      dtPick[i]->setObjectName(QStringLiteral("dtPick"));
      dtPick[i]->setProperty("Index", i);
      dtPick[i]->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
      dtPick[i]->setCalendarPopup(true);
      TypeWholeDates(dtPick[i]);
      // Stays hidden until startDateEdit moves it over a date cell.
      dtPick[i]->hide();
    }
    if (i == 2) {
      // This strip under the bill of materials is filled by setAuditPanel, and the maker boxes
      // also by SaveBOM after a first save. Until then the label reads as not audited.
      frameStatus = new QFrame(page);
      frameStatus->setObjectName(QStringLiteral("frameStatus"));
      auto* st = new QGridLayout(frameStatus);
      st->setContentsMargins(2, 2, 2, 2);
      lblFlag = new QLabel(QStringLiteral("未审核"), frameStatus);
      lblFlag->setObjectName(QStringLiteral("lblFlag"));
      // Everything stands in one grid row: the state in column 0, then captions in the odd columns
      // with their boxes in the even column to the right.
      st->addWidget(lblFlag, 0, 0);
      txtBillMan = GoodsUiReadOnly(frameStatus, QStringLiteral("txtBillMan"));
      txtBillDate = GoodsUiReadOnly(frameStatus, QStringLiteral("txtBillDate"));
      txtAuthMan = GoodsUiReadOnly(frameStatus, QStringLiteral("txtAuthMan"));
      txtAuthDate = GoodsUiReadOnly(frameStatus, QStringLiteral("txtAuthDate"));
      st->addWidget(new QLabel(QStringLiteral("操作员"), frameStatus), 0, 1);
      st->addWidget(txtBillMan, 0, 2);
      st->addWidget(new QLabel(QStringLiteral("制单日期"), frameStatus), 0, 3);
      st->addWidget(txtBillDate, 0, 4);
      st->addWidget(new QLabel(QStringLiteral("审核人"), frameStatus), 0, 5);
      st->addWidget(txtAuthMan, 0, 6);
      st->addWidget(new QLabel(QStringLiteral("审核日期"), frameStatus), 0, 7);
      st->addWidget(txtAuthDate, 0, 8);
      lay->addWidget(frameStatus);
    }
    // With no grid to fill the page, the stretch takes its place in the layout.
    if (i == 3) lay->addStretch(1);
    TabProp->addTab(page, captions[i]);
  }

  auto* pic = new QWidget(bottom);
  auto* picLay = new QVBoxLayout(pic);
  picLay->setContentsMargins(0, 0, 0, 0);
  picLay->addWidget(new QLabel(QStringLiteral("图片信息"), pic));
  tbrPropEx = GoodsUiBar(pic, QStringLiteral("tbrPropEx"));
  // These keys may differ in case from those tbrPropEx_ButtonClick compares, since it lowers them
  // first.
  systoolbar::AddButtons(tbrPropEx,
                         {{"增加", "Add", "增加记录"},
                          {"修改", "Edit", "修改记录"},
                          {"更名", "ReName", nullptr},
                          {"删除", "Delete", "删除记录"},
                          {"查看", "Find", "点击查看大图"},
                          {"导出", "Export", "导出到Excel"},
                          {"设计", "Design", "设计输入框形式"}},
                         [this](const QString& k) { tbrPropEx_ButtonClick(k); });
  picLay->addWidget(tbrPropEx);
  lstProp = new QListWidget(pic);
  lstProp->setObjectName(QStringLiteral("lstProp"));
  lstProp->setViewMode(QListView::IconMode);
  // Several pictures can be selected together with Ctrl or Shift.
  lstProp->setSelectionMode(QAbstractItemView::ExtendedSelection);
  picLay->addWidget(lstProp, 1);
  cmbFile = new QComboBox(pic);
  cmbFile->setObjectName(QStringLiteral("cmbFile"));
  picLay->addWidget(cmbFile);
  // Extra width goes about 3 to 1 to the tabs, since the tab widget was created first and is pane
  // 0.
  bottom->setStretchFactor(0, 3);
  bottom->setStretchFactor(1, 1);
}
