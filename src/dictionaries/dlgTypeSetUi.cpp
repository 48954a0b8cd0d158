// The controls of the dictionary editor and the wiring of their events.
#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "dictionaries/dlgTypeSet.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysToolbar.h"

// Builds the toolbar and a splitter with the navigation tree on the left and, on the right, the
// grid and the entry tree in one layout, where loadEntries shows one and hides the other. The
// signals of these widgets are then connected to the handlers, which needs the widgets to exist,
// so buildUi has to run before wireEvents. Toolbar actions and the entries of the add menu are
// found again by their "Key" property, so the key strings given here must match those used by the
// other methods.
void dlgTypeSet::buildUi() {
  setObjectName(QStringLiteral("dlgTypeSet"));
  setWindowTitle(QStringLiteral("类别维护"));
  resize(760, 520);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);

  tbrTop = new QToolBar(this);
  tbrTop->setObjectName(QStringLiteral("tbrTop"));
  tbrTop->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  systoolbar::AddButtons(tbrTop,
                         {{"增加", "Add", nullptr},        {"修改", "Edit", nullptr},   {"删除", "Delete", nullptr},
                          {"导入", "Import", nullptr},     {"导出", "Export", "导出到Excel"},
                          {"顶部", "Top", nullptr},        {"向左", "Left", nullptr},   {"向右", "Right", nullptr},
                          {"向上", "Up", nullptr},         {"向下", "Down", nullptr},   {"底部", "Bottom", nullptr},
                          {"保存", "Save", nullptr},       {"打印", "PrintPreview", nullptr},
                          {"取消", "Cancel", nullptr},     {"设置", "Set", nullptr},    {"确定", "OK", nullptr},
                          {"选择", "Select", nullptr},     {"退出", "Exit", nullptr}},
                         [this](const QString& key) { tbrTop_ButtonClick(key); });
  // The menu of "Add", offered in tree presentation.
  auto* addMenu = new QMenu(this);
  // AddMenuEntry and setToolbarForTree find the menu by this object name. It is not attached to
  // the button here; setToolbarForTree does that for tree lists.
  addMenu->setObjectName(QStringLiteral("mnuAdd"));
  for (const auto& [key, caption] : {std::pair{"Add", "增加同级"}, std::pair{"AddChild", "增加下级"}}) {
    QAction* m = addMenu->addAction(QString::fromUtf8(caption));
    m->setObjectName(QStringLiteral("mnu") + QString::fromLatin1(key));
    m->setProperty("Key", QString::fromLatin1(key));
    // The lambda runs long after the loop has ended, so it captures its own copy of the key by
    // value.
    const QString k = QString::fromLatin1(key);
    connect(m, &QAction::triggered, this, [this, k] { tbrTop_ButtonMenuClick(k); });
  }
  // Outside check-box mode there is nothing to confirm.
  ToolButton(QStringLiteral("OK"))->setVisible(false);
  // The result is used without a null test, so these keys must be among the buttons added above.
  for (const char* key : {"Save", "Cancel", "Set", "PrintPreview"})
    ToolButton(QString::fromLatin1(key))->setVisible(false);
  layout->addWidget(tbrTop);

  elcMain = new QSplitter(Qt::Horizontal, this);
  elcMain->setObjectName(QStringLiteral("elcMain"));
  treeNavigate = new QTreeWidget(elcMain);
  treeNavigate->setObjectName(QStringLiteral("treeNavigate"));
  treeNavigate->setHeaderHidden(true);
  treeNavigate->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* right = new QWidget(elcMain);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  grdPage_ = new FlexGrid(right);
  grdPage_->setObjectName(QStringLiteral("grdPage"));
  grdPage_->SetEditable(flexEDKbdMouse);
  // Empty until a list is chosen.
  grdPage_->SetRows(1);
  // The single row is a fixed one, so a loop from FixedRows() to Rows() goes from 1 to 1 and finds
  // no entry.
  grdPage_->SetFixedRows(1);
  treeRight = new QTreeWidget(right);
  treeRight->setObjectName(QStringLiteral("treeRight"));
  treeRight->setHeaderHidden(true);
  treeRight->setContextMenuPolicy(Qt::CustomContextMenu);
  treeRight->hide();
  rightLayout->addWidget(grdPage_);
  rightLayout->addWidget(treeRight);
  elcMain->addWidget(treeNavigate);
  elcMain->addWidget(right);
  elcMain->setStretchFactor(1, 1);
  // The two widths add up to the 760 the dialog opens with; the stretch factor gives extra width
  // to the right pane when it grows.
  elcMain->setSizes({220, 540});
  layout->addWidget(elcMain, 1);
}

void dlgTypeSet::wireEvents() {
  // Direct connections run the handler before the grid's emit returns, so its outcome is known
  // while the edit is still being decided.
  connect(grdPage_, &FlexGrid::BeforeEdit, this, &dlgTypeSet::grdPage_BeforeEdit, Qt::DirectConnection);
  connect(grdPage_, &FlexGrid::ValidateEdit, this, &dlgTypeSet::grdPage_ValidateEdit, Qt::DirectConnection);
  connect(grdPage_, &FlexGrid::CellButtonClick, this, &dlgTypeSet::grdPage_CellButtonClick);
  connect(grdPage_, &FlexGrid::AfterUserResize, this, &dlgTypeSet::grdPage_AfterUserResize);
  connect(grdPage_, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(0);
  });
  // itemClicked comes from the mouse; moving through the tree with the arrow keys does not load a
  // list.
  connect(treeNavigate, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* nd, int) { treeNavigate_NodeClick(nd); });
  connect(treeNavigate, &QTreeWidget::itemExpanded, this, &dlgTypeSet::treeNavigate_Expand);
  connect(treeRight, &QTreeWidget::itemExpanded, this, &dlgTypeSet::treeRight_Expand);
  // Qt emits this signal only under the CustomContextMenu policy that buildUi sets on both trees.
  connect(treeNavigate, &QTreeWidget::customContextMenuRequested, this, [this] { ShowPopupMenu(2); });
  connect(treeRight, &QTreeWidget::customContextMenuRequested, this, [this] { ShowPopupMenu(3); });
  connect(treeRight, &QTreeWidget::itemDoubleClicked, this, [this] { treeRight_DblClick(); });
}

QAction* dlgTypeSet::ToolButton(const QString& key) const {
  for (QAction* a : tbrTop->actions())
    if (a->property("Key").toString() == key) return a;
  return nullptr;
}

// Returns null when the menu or the key is not found, and setToolbarForTree tests for that.
QAction* dlgTypeSet::AddMenuEntry(const QString& key) const {
  auto* menu = findChild<QMenu*>(QStringLiteral("mnuAdd"));
  if (!menu) return nullptr;
  for (QAction* a : menu->actions())
    if (a->property("Key").toString() == key) return a;
  return nullptr;
}
