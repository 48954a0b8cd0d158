// The controls of the grouped item editor: the group pane (grid or tree with its toolbar), the
// two item pages (grid and toolbar each), the note under them, and their events.
#include <QAction>
#include <functional>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "dictionaries/dlgTypeSetEx.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysToolbar.h"

namespace {

QToolBar* TseToolbar(QWidget* parent, const QString& name, int index) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(name);
  if (index >= 0) bar->setProperty("Index", index);
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  return bar;
}

FlexGrid* TseGrid(QWidget* parent, const QString& name, int index) {
  auto* grid = new FlexGrid(parent);
  grid->setObjectName(name);
  if (index >= 0) grid->setProperty("Index", index);
  // Empty until a grid type lays it out: a list without configuration shows no cells.
  grid->SetRows(1);
  grid->SetCols(1);
  grid->SetEditable(flexEDKbdMouse);
  grid->SetAllowUserResizing(flexResizeColumns);
  return grid;
}

QWidget* TsePane(QWidget* parent, QToolBar* bar, QWidget* body) {
  auto* pane = new QWidget(parent);
  auto* layout = new QVBoxLayout(pane);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(body, 1);
  return pane;
}

// The buttons of the group and item toolbars; the second one differs (a child group, a copy).
void TseAddButtons(QToolBar* bar, systoolbar::Button second, const std::function<void(const QString&)>& onClick) {
  systoolbar::AddButtons(bar,
                         {{"增加", "Add", nullptr}, second, {"修改", "Edit", nullptr}, {"删除", "Delete", nullptr},
                          {"导出", "Export", "导出到Excel"}, {"顶部", "Top", nullptr}, {"向上", "Up", nullptr},
                          {"向下", "Down", nullptr}, {"底部", "Bottom", nullptr}, {"保存", "Save", nullptr},
                          {"打印", "PrintPreview", nullptr}, {"取消", "Cancel", nullptr}, {"设置", "Set", nullptr},
                          {"退出", "Exit", nullptr}},
                         onClick);
}

}  // namespace

void dlgTypeSetEx::BuildControls() {
  setObjectName(QStringLiteral("dlgTypeSetEx"));
  resize(900, 600);

  tbrGroup = TseToolbar(this, QStringLiteral("tbrGroup"), -1);
  TseAddButtons(tbrGroup, {"下级", "GroupAddChild", "增加子结点"},
                [this](const QString& key) { tbrGroup_ButtonClick(key); });
  // Adding a child and renaming belong to the group tree; loading shows them there.
  for (QAction* a : tbrGroup->actions())
    if (a->objectName() == QLatin1String("GroupAddChild") || a->objectName() == QLatin1String("Edit"))
      a->setVisible(false);

  grdLeft = TseGrid(this, QStringLiteral("grdLeft"), -1);
  treeGroup = new QTreeWidget(this);
  treeGroup->setObjectName(QStringLiteral("treeGroup"));
  treeGroup->setHeaderHidden(true);
  groupStack_ = new QStackedWidget(this);
  groupStack_->addWidget(grdLeft);
  groupStack_->addWidget(treeGroup);

  pageStack_ = new QStackedWidget(this);
  for (int i = 0; i < 2; ++i) {
    tbrTop[i] = TseToolbar(this, QStringLiteral("tbrTop"), i);
    TseAddButtons(tbrTop[i], {"类似", "AddSame", nullptr},
                  [this](const QString& key) { tbrTop_ButtonClick(key); });
    // The tree's item page has no copy button.
    if (i == 1)
      for (QAction* a : tbrTop[i]->actions())
        if (a->objectName() == QLatin1String("AddSame")) delete a;
    grdPage[i] = TseGrid(this, QStringLiteral("grdPage"), i);
    grdPage[i]->SetSelectionMode(flexSelectionListBox);
    pageStack_->addWidget(TsePane(this, tbrTop[i], grdPage[i]));
  }

  elcMain = new QSplitter(this);
  elcMain->setObjectName(QStringLiteral("elcMain"));
  elcMain->setChildrenCollapsible(true);
  elcMain->addWidget(TsePane(this, tbrGroup, groupStack_));
  elcMain->addWidget(pageStack_);

  elcBottom = new QWidget(this);
  elcBottom->setObjectName(QStringLiteral("elcBottom"));
  lblMsg = new QLabel(elcBottom);
  lblMsg->setObjectName(QStringLiteral("lblMsg"));
  lblMsg->setWordWrap(true);
  auto* bottom = new QVBoxLayout(elcBottom);
  bottom->setContentsMargins(4, 2, 4, 2);
  bottom->addWidget(lblMsg);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(2, 2, 2, 2);
  outer->addWidget(elcMain, 1);
  outer->addWidget(elcBottom);

  // ---- events ----
  connect(grdLeft, &FlexGrid::AfterRowColChange, this,
          [this](int, int, int newRow, int) { grdLeft_AfterRowColChange(newRow); });
  connect(grdLeft, &FlexGrid::AfterCollapse, this,
          [this](int row, int state) { grdLeft_AfterCollapse(row, state); });
  // The ID addresses the row: it is never edited, in the group grid either. Without the edit
  // right no cell is.
  connect(grdLeft, &FlexGrid::BeforeEdit, this, [this](int, int col, bool& cancel) {
    if (grdLeft->ColKey(col).compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0 || !mayEditCells())
      cancel = true;
  }, Qt::DirectConnection);
  connect(grdLeft, &FlexGrid::ValidateEdit, this,
          [this](int row, int col, bool& cancel) { grdLeft_ValidateEdit(row, col, cancel); },
          Qt::DirectConnection);
  connect(grdLeft, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(1);
  });
  for (FlexGrid* grid : grdPage) {
    connect(grid, &FlexGrid::BeforeEdit, this, [this, grid](int, int col, bool& cancel) {
      if ((!mstrTableName.isEmpty() &&
           grid->ColKey(col).compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0) ||
          !mayEditCells())
        cancel = true;
    }, Qt::DirectConnection);
    connect(grid, &FlexGrid::ValidateEdit, this,
            [this, grid](int row, int col, bool& cancel) { grdPage_ValidateEdit(grid, row, col, cancel); },
            Qt::DirectConnection);
    connect(grid, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
      if (button == 2) ShowPopupMenu(0);
    });
  }
  connect(treeGroup, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* node, int) { treeGroup_NodeClick(node); });
  connect(treeGroup, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* node) { treeGroup_Expand(node); });
}

// Group-tree mode: the tree beside the items (the tree's width is the first column's);
// group-grid mode: the group grid above the items (the items' height is the second row's).
void dlgTypeSetEx::ArrangePanes() {
  const bool tree = mlngShowType != 0;
  elcMain->setOrientation(tree ? Qt::Horizontal : Qt::Vertical);
  groupStack_->setCurrentWidget(tree ? static_cast<QWidget*>(treeGroup) : grdLeft);
  pageStack_->setCurrentIndex(mlngPageIndex);
  // The items take most of the room until the user's own sizes are restored.
  elcMain->setStretchFactor(0, 1);
  elcMain->setStretchFactor(1, tree ? 3 : 2);
}
