// The record window's controls: containers, grids, trees, toolbars, the search bar, the page
// bar and the property panel, each under its own object name, and the wiring of their events
// to the window's handlers.
#include <QAction>
#include <QActionEvent>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "common/ErrorTrap.h"
#include "fields/clsProp.h"
#include "platform/ui/DateKeys.h"
#include "records/mdlAttachPage.h"
#include "common/Twips.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/StyleIcons.h"
#include "records/frmDocument.h"
#include "rights/mdlRights.h"
#include "system/mdlShellIcons.h"

namespace {

struct DocButton {
  const char* key;       // nullptr: a separator (sepKey names it when given)
  const char* caption;
  const char* tooltip;
  bool hidden = false;
  bool dropDown = false;  // the menu opens from an arrow beside the button
  std::initializer_list<std::pair<const char*, const char*>> menu = {};
  const char* sepKey = nullptr;
};

template <class W>
W* DocNamed(W* w, const char* name, int index = -1) {
  w->setObjectName(QString::fromLatin1(name));
  if (index >= 0) w->setProperty("Index", index);
  return w;
}

// A band the window starts with hidden (the record commands while the main window carries them,
// the search bar's second band) makes its buttons once it is first laid out or shown: a toolbar
// makes a button, with its connections, for every action added to it, and most windows never
// show these bands. Its actions are there from the start, so the set-up and the commands find,
// hide and change them as on any toolbar.
class DocLazyToolBar : public QToolBar {
 public:
  using QToolBar::QToolBar;
  QSize sizeHint() const override {
    wake();
    return QToolBar::sizeHint();
  }
  QSize minimumSizeHint() const override {
    wake();
    return QToolBar::minimumSizeHint();
  }

 protected:
  void actionEvent(QActionEvent* event) override {
    if (awake_) QToolBar::actionEvent(event);
  }
  bool event(QEvent* event) override {
    if (event->type() == QEvent::Show) wake();
    return QToolBar::event(event);
  }

 private:
  void wake() const {
    if (awake_) return;
    auto* self = const_cast<DocLazyToolBar*>(this);
    self->awake_ = true;
    for (QAction* a : actions()) {
      QActionEvent added(QEvent::ActionAdded, a);
      self->QToolBar::actionEvent(&added);
      // A button with its menu beside it, as DocToolBar gives a drop-down action.
      if (a->menu())
        if (auto* tb = qobject_cast<QToolButton*>(widgetForAction(a))) tb->setPopupMode(QToolButton::MenuButtonPopup);
    }
  }
  bool awake_ = false;
};

QToolBar* DocToolBar(QWidget* parent, const char* name, std::initializer_list<DocButton> buttons,
                     int index = -1, bool startsHidden = false) {
  auto* bar = DocNamed(startsHidden ? new DocLazyToolBar(parent) : new QToolBar(parent), name, index);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bar->setIconSize(QSize(16, 16));
  for (const DocButton& b : buttons) {
    if (!b.key) {
      QAction* sep = bar->addSeparator();
      if (b.sepKey) {
        sep->setObjectName(QString::fromLatin1(b.sepKey));
        sep->setProperty("Key", QString::fromLatin1(b.sepKey));
      }
      continue;
    }
    const QString key = QString::fromLatin1(b.key);
    auto* a = new QAction(QString::fromUtf8(b.caption), bar);
    a->setObjectName(key);
    a->setData(key);
    a->setProperty("Key", key);
    if (b.tooltip) a->setToolTip(QString::fromUtf8(b.tooltip));
    // The action is whole before it joins the bar: each change to an action on a bar makes its
    // button take the action over again. The set-up gives the same shared picture again, which
    // then changes nothing.
    a->setIcon(ToolbarIcons::Icon(key));
    a->setVisible(!b.hidden);
    if (b.menu.size() > 0) {
      auto* menu = new QMenu(bar);
      menu->setObjectName(key + QStringLiteral("Menu"));
      for (const auto& [itemKey, itemCaption] : b.menu) {
        QAction* item = menu->addAction(QString::fromUtf8(itemCaption));
        item->setObjectName(QString::fromLatin1(itemKey));
        item->setData(QString::fromLatin1(itemKey));
        item->setProperty("Key", QString::fromLatin1(itemKey));
      }
      // A plain button keeps its menu items without offering them.
      a->setProperty("ButtonMenu", QVariant::fromValue<QObject*>(menu));
      if (b.dropDown) a->setMenu(menu);
    }
    bar->addAction(a);
    if (b.dropDown && a->menu())
      if (auto* tb = qobject_cast<QToolButton*>(bar->widgetForAction(a))) tb->setPopupMode(QToolButton::MenuButtonPopup);
  }
  return bar;
}

FlexGrid* DocGrid(QWidget* parent, const char* name) {
  auto* g = DocNamed(new FlexGrid(parent), name);
  g->SetRows(1);
  g->SetFixedRows(1);
  g->SetCols(2);
  g->SetFixedCols(1);
  return g;
}

QSplitter* DocSplitter(Qt::Orientation o, const char* name, int index = -1) {
  auto* s = DocNamed(new QSplitter(o), name, index);
  s->setChildrenCollapsible(true);
  s->setHandleWidth(4);
  return s;
}

// An editable box as setEditable makes it (its line, the line's completion from the entries),
// save that its drop-down list is made when first dropped down, not with the box: the list is a
// view of its own, as costly to make as the line, and setEditable makes it at once only to set
// its scroll bar, which a list made for an editable box has already.
void DocEditable(QComboBox* cmb) {
  auto* edit = new QLineEdit(cmb);
  edit->setPalette(cmb->palette());
  cmb->setLineEdit(edit);
}

QTreeWidget* DocTree(const char* name) {
  auto* t = DocNamed(new QTreeWidget, name);
  t->setHeaderHidden(true);
  t->setColumnCount(1);
  return t;
}

}  // namespace

frmDocument::frmDocument(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmDocument"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Each of the window's toolbars asks the style for its overflow button's icon.
  styleicons::RememberIcons();
  buildControls();
  connectControls();
  mdlDraw::ConnectAttachPage(this);
}

frmDocument::~frmDocument() {
  // A window destroyed without a close still writes its options back once.
  if (mbLoaded && !mbUnloaded) ResumeNext([this] { Form_Unload(); });
  qDeleteAll(mColProp);
  mColProp.clear();
}

void frmDocument::buildControls() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  // ---- top band: the record commands (collapsed while the main window carries them) ----
  picTop = DocNamed(new QWidget(this), "picTop");
  auto* topRow = new QHBoxLayout(picTop);
  topRow->setContentsMargins(0, 0, 0, 0);
  topRow->setSpacing(0);
  tbrTop[0] = DocToolBar(picTop, "tbrTop",
      {{"BatchSubmit", "批量提交", "对当前表格内容自定义排序顺序", true},
       {"SearchOrder", "排序设置", nullptr},
       {"ReCode", "重新编码", "按一定规律重新编码"},
       {"PrintPreview", "打印", nullptr, false, true, {{"PrintSet", "报表设置"}}}},
      0, true);
  tbrTop[1] = DocToolBar(picTop, "tbrTop",
      {{"Add", "增加", "增加"},
       {"AddLike", "类似", "增加相似记录"},
       {"Edit", "修改", "修改记录"},
       {"Delete", "删除", "删除"},
       {"DelNull", "删空", "删除姓名为空"},
       {nullptr, nullptr, nullptr},
       {"First", "首项", nullptr, true},
       {"Pre", "前项", nullptr, true},
       {"Next", "下项", nullptr, true},
       {"Last", "末项", nullptr, true},
       {"Top", "顶部", nullptr},
       {"Up", "向上", nullptr},
       {"Down", "向下", nullptr},
       {"Bottom", "底部", nullptr},
       {nullptr, nullptr, nullptr, false, false, {}, "impSep"},
       {"Import", "导入", nullptr},
       {"Export", "导出", "导出到Excel", false, false,
        {{"Export", "导出所有"}, {"ExportField", "导出选定字段"}, {"PrintList", "打印列表"}}},
       {"Cancel", "取消", nullptr, true},
       {"Audit", "审核", nullptr, true},
       {"UnAudit", "反审", nullptr, true},
       {nullptr, nullptr, nullptr},
       {"Set", "设置", nullptr, true},
       {"Design", "设计", nullptr},
       {"Exit", "退出", nullptr}},
      1, true);
  topRow->addWidget(tbrTop[0]);
  topRow->addWidget(tbrTop[1]);
  topRow->addStretch(1);
  root->addWidget(picTop);

  // ---- main container: left pane | working area ----
  elcMain = DocSplitter(Qt::Horizontal, "elcMain");
  root->addWidget(elcMain, 1);

  // left pane: group toolbar, group tree, navigation
  TabNav = DocNamed(new QTabWidget, "TabNav");
  TabNav->setDocumentMode(true);
  elcLeft[0] = DocSplitter(Qt::Vertical, "elcLeft", 0);
  tbrGroup = DocToolBar(nullptr, "tbrGroup",
      {{"GroupAdd", "同级", "增加同级分组"},
       {"GroupAddChild", "下级", "增加下级分组"},
       {"GroupEdit", "修改", "修改分组名称"},
       {"GroupDel", "删除", "删除分组"},
       {"Design", "设计", nullptr, true}});
  tbrGroup->setToolButtonStyle(Qt::ToolButtonTextOnly);
  treeGroup = DocTree("treeGroup");
  treeGroup->setDragDropMode(QAbstractItemView::DropOnly);
  treeGroup->setAcceptDrops(true);
  auto* navBox = new QWidget;
  auto* navLayout = new QVBoxLayout(navBox);
  navLayout->setContentsMargins(0, 0, 0, 0);
  navLayout->setSpacing(2);
  chkSqlUnion = DocNamed(new QCheckBox(QStringLiteral("导航自动组合分组查询")), "chkSqlUnion");
  treeNavigate = DocTree("treeNavigate");
  treeNavigate->setEditTriggers(QAbstractItemView::NoEditTriggers);
  navLayout->addWidget(chkSqlUnion);
  navLayout->addWidget(treeNavigate, 1);
  elcLeft[0]->addWidget(tbrGroup);
  elcLeft[0]->addWidget(treeGroup);
  elcLeft[0]->addWidget(navBox);
  elcLeft[0]->setStretchFactor(1, 3);
  elcLeft[0]->setStretchFactor(2, 1);
  TabNav->addTab(elcLeft[0], QStringLiteral("分类"));
  TabNav->tabBar()->hide();
  elcMain->addWidget(TabNav);

  // working area: search bar, list, property panel
  elcRight[0] = DocSplitter(Qt::Vertical, "elcRight", 0);
  elcMain->addWidget(elcRight[0]);
  elcMain->setStretchFactor(0, 0);
  elcMain->setStretchFactor(1, 1);
  elcMain->setSizes({twips::ToPixels(3000), twips::ToPixels(12000)});

  // ---- search bar ----
  auto* picSearch = DocNamed(new QWidget, "picSearch");
  auto* search = new QHBoxLayout(picSearch);
  search->setContentsMargins(4, 2, 4, 2);
  search->setSpacing(4);
  lblField = DocNamed(new QLabel(QStringLiteral("查询字段")), "lblField");
  cmbField = DocNamed(new QComboBox, "cmbField");
  cmbField->setMinimumWidth(twips::ToPixels(1500));
  // The date pair is made when a date field is first searched (ensureDateRange).
  FrameSql[0] = DocNamed(new QGroupBox(QStringLiteral("查询条件")), "FrameSql", 0);
  auto* dates = new QHBoxLayout(FrameSql[0]);
  dates->setContentsMargins(4, 0, 4, 0);
  FrameSql[0]->hide();
  FrameSql[1] = DocNamed(new QGroupBox(QStringLiteral("查询条件")), "FrameSql", 1);
  auto* values = new QHBoxLayout(FrameSql[1]);
  values->setContentsMargins(4, 0, 4, 0);
  txtValue = DocNamed(new QLineEdit, "txtValue");
  txtValue->setMinimumWidth(twips::ToPixels(2000));
  cmbValue = DocNamed(new QComboBox, "cmbValue");
  DocEditable(cmbValue);
  cmbValue->setMinimumWidth(twips::ToPixels(2000));
  cmbValue->hide();
  values->addWidget(txtValue);
  values->addWidget(cmbValue);
  tbrTop[2] = DocToolBar(picSearch, "tbrTop",
      {{"Find", "查询", nullptr, false, true, {{"AdvSql", "高级查询"}}},
       // Its arrow offers the import of an exchange file's tables.
       {"AdvSql", "高级", "高级查询", false, true,
        {{"ImpGroup", "导入主表信息"}, {"ImpTable", "导入数据"}}},
       {"FindProjIO", "历史工程", nullptr}},
      2);
  tbrTop[3] = DocToolBar(picSearch, "tbrTop", {{"AdvSqlFind", "按选定条件查询", nullptr}}, 3, true);
  tbrTop[3]->hide();
  chkSelType = DocNamed(new QCheckBox(QStringLiteral("模糊查询")), "chkSelType");
  chkShowSelGroup = DocNamed(new QCheckBox(QStringLiteral("仅显示选定组")), "chkShowSelGroup");
  chkShowSum = DocNamed(new QCheckBox(QStringLiteral("显示汇总")), "chkShowSum");
  cmdReadCard = DocNamed(new QPushButton(QStringLiteral("读取卡号")), "cmdReadCard");
  cmbFile = DocNamed(new QComboBox, "cmbFile");
  cmbFile->setMinimumWidth(twips::ToPixels(1500));
  search->addWidget(lblField);
  search->addWidget(cmbField);
  search->addWidget(FrameSql[0]);
  search->addWidget(FrameSql[1]);
  search->addWidget(tbrTop[2]);
  search->addWidget(tbrTop[3]);
  search->addWidget(chkSelType);
  search->addWidget(chkShowSelGroup);
  search->addWidget(chkShowSum);
  search->addWidget(cmdReadCard);
  search->addStretch(1);
  search->addWidget(cmbFile);
  picSearch->setMaximumHeight(picSearch->sizeHint().height());
  elcRight[0]->addWidget(picSearch);

  // ---- list: grid and totals, page bar ----
  auto* picList = DocNamed(new QWidget, "picList");
  auto* list = new QVBoxLayout(picList);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(0);
  elcGridEx = DocSplitter(Qt::Vertical, "elcGridEx");
  grdPage = DocGrid(nullptr, "grdPage");
  // Cells are edited in place by keyboard and mouse; grdPage_BeforeEdit decides which.
  grdPage->SetEditable(flexEDKbdMouse);
  grdSum = DocGrid(nullptr, "grdSum");
  // Its pane decides its height (one row and a scroll bar).
  grdSum->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  grdSum->setMinimumHeight(0);
  elcGridEx->addWidget(grdPage);
  elcGridEx->addWidget(grdSum);
  elcGridEx->setStretchFactor(0, 1);
  elcGridEx->setStretchFactor(1, 0);
  // The totals start collapsed; the set-up opens them when the module shows totals.
  elcGridEx->setSizes({1, 0});
  list->addWidget(elcGridEx, 1);
  auto* pageBar = new QHBoxLayout;
  pageBar->setContentsMargins(2, 0, 2, 0);
  tbrPage = DocToolBar(picList, "tbrPage",
      {{"First", "首页", "跳转到首项"},
       {"Pre", "前页", "跳转到前项"},
       {"Next", "后页", "跳转到下项"},
       {"Last", "末页", "跳转到最后项"},
       {nullptr, nullptr, nullptr, false, false, {}, "sep1"}});
  tbrPage->addAction(new QAction(tbrPage));  // the design's button without caption or key
  lblPageInfo = DocNamed(new QLabel, "lblPageInfo");
  txtPageSize = DocNamed(new QLineEdit(QStringLiteral("200")), "txtPageSize");
  txtPageSize->setMaximumWidth(twips::ToPixels(900));
  txtPageSize->setToolTip(QStringLiteral("每页记录数"));
  pageBar->addWidget(tbrPage);
  pageBar->addWidget(lblPageInfo);
  pageBar->addStretch(1);
  pageBar->addWidget(new QLabel(QStringLiteral("每页")));
  pageBar->addWidget(txtPageSize);
  list->addLayout(pageBar);
  elcRight[0]->addWidget(picList);

  // ---- property panel ----
  auto* picPropPanel = DocNamed(new QWidget, "picPropPanel");
  auto* prop = new QVBoxLayout(picPropPanel);
  prop->setContentsMargins(0, 0, 0, 0);
  prop->setSpacing(0);
  auto* tabs = new QHBoxLayout;
  TabProp = DocNamed(new QTabBar, "TabProp");
  TabPropEx = DocNamed(new QTabBar, "TabPropEx");
  TabPropM = DocNamed(new QTabBar, "TabPropM");
  TabPropEx->hide();
  TabPropM->hide();
  tbrTab = DocToolBar(picPropPanel, "tbrTab", {{"Set", "", "显示隐藏 属性页面 设置"}});
  tabs->addWidget(TabProp);
  tabs->addWidget(TabPropEx);
  tabs->addWidget(TabPropM);
  tabs->addStretch(1);
  tabs->addWidget(tbrTab);
  prop->addLayout(tabs);
  tbrPropEx = DocToolBar(picPropPanel, "tbrPropEx",
      {{"Add", "增加", "增加记录", false, true, {{"AddGPY", "高拍仪"}}},
       {"AddGPY", "高拍仪", nullptr, true},
       {"Edit", "修改", "修改记录"},
       {"ReName", "更名", nullptr},
       {"Delete", "删除", "删除记录"},
       {"Find", "查看", "点击查看大图", false, false,
        {{"FindHttp", "网页模式浏览"}, {"FindGrid", "表格式浏览"}}},
       {"Import", "导入", nullptr},
       {"Export", "导出", "导出到Excel"},
       {"Design", "设计", "设计输入框形式"}});
  prop->addWidget(tbrPropEx);
  picProp = DocNamed(new QStackedWidget, "picProp");
  // The panel's sizer decides its height, not the controls of its pages.
  picProp->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  elcGrid = DocSplitter(Qt::Vertical, "elcGrid");
  grdPropEx = DocGrid(nullptr, "grdPropEx");
  grdProp = DocGrid(nullptr, "grdProp");
  grdPropSum = DocGrid(nullptr, "grdPropSum");
  elcGrid->addWidget(grdPropEx);
  elcGrid->addWidget(grdProp);
  elcGrid->addWidget(grdPropSum);
  elcGrid->setSizes({0, 1000, 0});
  picProp->addWidget(elcGrid);
  elcLstPic = DocSplitter(Qt::Vertical, "elcLstPic");
  tbrProp = DocToolBar(nullptr, "tbrProp",
      {{"AddSame", "", "添加图片", true},
       {"Open", "打开", "选择图片文件"},
       {"Preview", "预览", nullptr}});
  lstProp = DocNamed(new QListWidget, "lstProp");
  lstProp->setViewMode(QListView::IconMode);
  grdPropPic = DocGrid(nullptr, "grdPropPic");
  elcLstPic->addWidget(tbrProp);
  elcLstPic->addWidget(lstProp);
  elcLstPic->addWidget(grdPropPic);
  picProp->addWidget(elcLstPic);
  picPropFields = DocNamed(new QWidget, "picPropFields");
  picProp->addWidget(picPropFields);
  // The set-up picks the page of the record's first tab; until then the stack shows this page,
  // which holds nothing shown, so that the grids of the row pages make no views for a window
  // whose pages are fields.
  picProp->setCurrentWidget(picPropFields);
  prop->addWidget(picProp, 1);
  chkShowPropSum = DocNamed(new QCheckBox(QStringLiteral("显示汇总")), "chkShowPropSum");
  prop->addWidget(chkShowPropSum);
  elcRight[0]->addWidget(picPropPanel);
  elcRight[0]->setStretchFactor(0, 0);
  elcRight[0]->setStretchFactor(1, 3);
  elcRight[0]->setStretchFactor(2, 1);
  elcRight[0]->setCollapsible(0, false);
}

// The search bar's date pair, shown only while a date field is searched: most lists are never
// searched by a date, so the pair is made on the first search that needs it, starting on the
// last year up to today.
void frmDocument::ensureDateRange() {
  if (dtpStart[0]) return;
  auto* dates = static_cast<QHBoxLayout*>(FrameSql[0]->layout());
  lblStart[0] = DocNamed(new QLabel(QStringLiteral("起始日期")), "lblStart", 0);
  dtpStart[0] = DocNamed(new QDateEdit, "dtpStart", 0);
  lblEnd[0] = DocNamed(new QLabel(QStringLiteral("终止日期")), "lblEnd", 0);
  dtpEnd[0] = DocNamed(new QDateEdit, "dtpEnd", 0);
  for (QDateEdit* d : {dtpStart[0], dtpEnd[0]}) {
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    TypeWholeDates(d);
  }
  dtpStart[0]->setDate(QDate::currentDate().addDays(-365));
  dtpEnd[0]->setDate(QDate::currentDate());
  dates->addWidget(lblStart[0]);
  dates->addWidget(dtpStart[0]);
  dates->addWidget(lblEnd[0]);
  dates->addWidget(dtpEnd[0]);
}

void frmDocument::connectControls() {
  for (int i = 0; i < 4; ++i) {
    // A drop-down button reports its menu items through the toolbar too: those go to the
    // menu handler alone.
    connect(tbrTop[i], &QToolBar::actionTriggered, this, [this, i](QAction* a) {
      if (tbrTop[i]->actions().contains(a)) tbrTop_ButtonClick(i, a);
    });
    for (QAction* a : tbrTop[i]->actions()) {
      auto* menu = qobject_cast<QMenu*>(a->property("ButtonMenu").value<QObject*>());
      if (!menu) continue;
      connect(menu, &QMenu::triggered, this, [this, i](QAction* item) {
        tbrTop_ButtonMenuClick(i, item);
      });
    }
  }
  connect(tbrGroup, &QToolBar::actionTriggered, this, [this](QAction* a) { tbrGroup_ButtonClick(a); });
  connect(tbrPage, &QToolBar::actionTriggered, this, [this](QAction* a) { tbrPage_ButtonClick(a); });
  connect(tbrTab, &QToolBar::actionTriggered, this, [this](QAction* a) { tbrTab_ButtonClick(a); });

  connect(treeGroup, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* node, int) { treeGroup_NodeClick(node); });
  connect(treeGroup, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* node) { treeGroup_Expand(node); });
  connect(treeNavigate, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* node, int) { treeNavigate_NodeClick(node); });

  connect(cmbField, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbField_Click(); });
  connect(cmbFile, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbFile_Click(); });
  connect(txtValue, &QLineEdit::returnPressed, this, [this] {
    int key = 13;
    txtValue_KeyPress(key);
  });
  wireValueEnter();
  connect(txtPageSize, &QLineEdit::returnPressed, this, [this] {
    int key = 13;
    txtPageSize_KeyPress(key);
  });
  connect(txtPageSize, &QLineEdit::textChanged, this, [this] { txtPageSize_Change(); });
  connect(chkSelType, &QCheckBox::stateChanged, this, [this](int) { chkSelType_Click(); });
  connect(chkSqlUnion, &QCheckBox::stateChanged, this, [this](int) { chkSqlUnion_Click(); });
  connect(chkShowSelGroup, &QCheckBox::stateChanged, this, [this](int) { chkShowSelGroup_Click(); });
  connect(chkShowSum, &QCheckBox::stateChanged, this, [this](int) { chkShowSum_Click(); });
  connect(chkShowPropSum, &QCheckBox::stateChanged, this, [this](int) { chkShowPropSum_Click(); });
  connect(cmdReadCard, &QPushButton::clicked, this, [this] { cmdReadCard_Click(); });

  connect(grdPage, &FlexGrid::BeforeEdit, this,
          [this](int r, int c, bool& cancel) { grdPage_BeforeEdit(r, c, cancel); });
  connect(grdPage, &FlexGrid::AfterEdit, this, [this](int r, int c) { grdPage_AfterEdit(r, c); });
  connect(grdPage, &FlexGrid::ComboCloseUp, this,
          [this](int r, int c, bool& finish) { grdPage_ComboCloseUp(r, c, finish); });
  connect(grdPage, &FlexGrid::AfterUserResize, this,
          [this](int r, int c) { grdPage_AfterUserResize(r, c); });
  connect(grdPage, &FlexGrid::DblClick, this, [this] { grdPage_DblClick(); });
  connect(grdPage, &FlexGrid::KeyDown, this, [this](int& k, int s) { grdPage_KeyDown(k, s); });
  connect(grdPage, &FlexGrid::KeyUp, this, [this](int& k, int s) { grdPage_KeyUp(k, s); });

  // With totals shown the list has no horizontal scroll bar: the totals grid's bar moves both.
  connect(grdSum, &FlexGrid::AfterScroll, this, [this](int, int, int, int newLeftCol) {
    if (grdPage->LeftCol() != newLeftCol) grdPage->SetLeftCol(newLeftCol);
  });
  connect(grdPage, &FlexGrid::AfterScroll, this, [this](int, int, int, int newLeftCol) {
    if (grdSum->LeftCol() != newLeftCol) grdSum->SetLeftCol(newLeftCol);
  });

  // Context menus: the right mouse button over the property grid; the list's and the trees'
  // with their other events.
  connect(grdProp, &FlexGrid::MouseUp, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(2);
  });
  connectGridTreeEvents();
  wireGroupDrop();
}

QAction* frmDocument::FindButton(QToolBar* bar, const QString& key) {
  if (!bar) return nullptr;
  for (QAction* a : bar->actions()) {
    if (a->objectName().compare(key, Qt::CaseInsensitive) == 0) return a;
  }
  return nullptr;
}

void frmDocument::holdOpeningRights() {
  if (mOpeningRights) return;
  mOpeningRights = std::make_shared<mdlRights::PermHold>();
  QTimer::singleShot(0, this, [this] { mOpeningRights.reset(); });
}

void frmDocument::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!mbSetupDone) {
    mbSetupDone = true;
    // The set-up and the load that follows it ask each rights row once.
    holdOpeningRights();
    Form_Load();
  }
}

void frmDocument::setVisible(bool visible) {
  if (visible && !isVisible()) {
    // Shown now (a window of its own, or a child window in a window on screen): set up before
    // its first layout, then placed on what the set-up made. The set-up before the show and
    // the one inside it ask each rights row once.
    if (!mbSetupDone && (isWindow() || window()->isVisible())) {
      holdOpeningRights();
      SetUpBeforeFirstShow();
    }
    PlaceBeforeFirstShow();
  }
  QWidget::setVisible(visible);
}

void frmDocument::closeEvent(QCloseEvent* event) {
  if (!mbUnloaded) Form_Unload();
  event->accept();
}
