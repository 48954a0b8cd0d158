// The controls of the pop-up editor.
#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "grid/popParms.h"
#include "platform/ui/ControlTag.h"
#include "platform/ui/FlexGrid.h"

// Creates the controls and wires their signals; it must run once, before loadOptions and the event
// filter loop use them. The controls are parented into the dialog, which deletes them. Those
// belonging to a single mode, apart from the text box, start hidden until Init picks the mode.
void popParms::buildUi() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(3);

  auto* top = new QHBoxLayout;
  lblTil = new QLabel(QStringLiteral("提示！"), this);
  lblTil->setObjectName(QStringLiteral("lblTil"));
  tbrTop = new QToolBar(this);
  tbrTop->setObjectName(QStringLiteral("tbrTop"));
  tbrTop->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Spelling out the first std::pair fixes the element type, so the other entries can be plain
  // braces. The keys must match those tested in ButtonClick.
  for (const auto& [key, caption] : {std::pair{"null", "置空"}, {"find", "查找"}, {"ok", "确定"}, {"close", "取消"}}) {
    QAction* a = tbrTop->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(key));
    const QString k = QString::fromLatin1(key);
    // The key is captured by value because the loop variable is gone when the button is pressed.
    connect(a, &QAction::triggered, this, [this, k] { ButtonClick(k); });
  }
  top->addWidget(lblTil, 1);
  top->addWidget(tbrTop);
  layout->addLayout(top);

  txtParm = new QLineEdit(this);
  txtParm->setObjectName(QStringLiteral("txtParm"));
  layout->addWidget(txtParm);
  lstParm = new QListWidget(this);
  lstParm->setObjectName(QStringLiteral("lstParm"));
  lstParm->hide();
  layout->addWidget(lstParm);
  // The pressed entry is already current when itemClicked arrives, so confirm reads the right one.
  connect(lstParm, &QListWidget::itemClicked, this, [this] { confirm(); });

  // The goods browser: groups beside the goods list, the property tabs below.
  elcMain = new QSplitter(Qt::Vertical, this);
  elcMain->setObjectName(QStringLiteral("elcMain"));
  auto* upper = new QSplitter(Qt::Horizontal, elcMain);
  treeGroup = new QTreeWidget(upper);
  treeGroup->setObjectName(QStringLiteral("treeGroup"));
  treeGroup->setHeaderHidden(true);
  SetControlTag(treeGroup, QStringLiteral("Pub_CJGroup"));
  grdPage = new FlexGrid(upper);
  grdPage->setObjectName(QStringLiteral("grdPage"));
  upper->setStretchFactor(1, 3);
  TabProp = new QTabWidget(elcMain);
  TabProp->setObjectName(QStringLiteral("TabProp"));
  const char* pages[] = {"库存信息", "价格信息", "BOM信息"};
  // The tab index is a shared contract: prepareGoods lays out grdProp by it and LoadProp picks the
  // query by it, 0 for stock, 1 for prices and 2 for the bill of materials. The three grids share
  // one object name and differ by their Index property.
  for (int i = 0; i < 3; ++i) {
    grdProp[i] = new FlexGrid(TabProp);
    grdProp[i]->setObjectName(QStringLiteral("grdProp"));
    grdProp[i]->setProperty("Index", i);
    TabProp->addTab(grdProp[i], QString::fromUtf8(pages[i]));
  }
  elcMain->hide();
  layout->addWidget(elcMain, 1);

  auto* bottom = new QHBoxLayout;
  chkShowCK = new QCheckBox(QStringLiteral("仅显示仓库商品"), this);
  chkShowCK->setObjectName(QStringLiteral("chkShowCK"));
  chkShowProp = new QCheckBox(QStringLiteral("显示属性"), this);
  chkShowProp->setObjectName(QStringLiteral("chkShowProp"));
  cmdExit = new QPushButton(QStringLiteral("退出"), this);
  cmdExit->setObjectName(QStringLiteral("cmdExit"));
  bottom->addWidget(chkShowCK);
  bottom->addWidget(chkShowProp);
  bottom->addStretch(1);
  bottom->addWidget(cmdExit);
  chkShowCK->hide();
  chkShowProp->hide();
  layout->addLayout(bottom);

  connect(cmdExit, &QPushButton::clicked, this, [this] { cancel(); });
  // ShowProp is stored first because applyPropBand reads it. loadOptions also triggers this when
  // it ticks the box.
  connect(chkShowProp, &QCheckBox::toggled, this, [this](bool on) {
    ShowProp = on ? 1 : 0;
    applyPropBand();
  });
  connect(chkShowCK, &QCheckBox::toggled, this, [this](bool on) { ShowCK = on ? 1 : 0; });
  // Opening a node asks for the groups one level below it.
  connect(treeGroup, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* nd) {
    if (PopParmsGoods().LoadGroups) PopParmsGoods().LoadGroups(treeGroup, nd);
  });
  connect(treeGroup, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* nd) { NodeClick(nd); });
  connect(grdPage, &FlexGrid::DblClick, this, [this] { confirm(); });
  connect(grdPage, &FlexGrid::AfterRowColChange, this,
          [this](int oldRow, int, int newRow, int) { rowChanged(oldRow, newRow); });
  connect(TabProp, &QTabWidget::currentChanged, this, [this](int index) { tabSwitched(index); });
  // The text and list modes keep this width and adjust only the height; the goods browser sets its
  // own size.
  resize(260, 70);
}
