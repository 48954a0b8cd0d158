// The controls of the rights window.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "dialogs/dlgInput.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "admin/dlgPerm.h"
#include "admin/dlgPermInternal.h"
#include "system/SysGlobals.h"

namespace {
// The order of the array is the order of the grid's columns, since BuildControls uses an entry's
// index as its column number.
struct PermUiColumn {
  const char* key;
  const char* caption;
  int width;
};
// The number in a key is not a position: R9 stands before R1, so R1 is column 3 and R10 is column
// 10. Code that needs one right's column should look it up by key. The array's size sets the
// column count, 12 here, so a new entry brings its own column.
constexpr PermUiColumn kPermUiColumns[] = {
    {"ID", "MsgID", 732},   {"Name", "功能", 1440}, {"R9", "全选", 792},  {"R1", "浏览", 612},
    {"R2", "新增", 600},    {"R3", "修改", 492},    {"R4", "删除", 552},  {"R5", "审核", 480},
    {"R6", "执行", 528},    {"R7", "打印", 576},    {"R10", "严管", 624}, {"R11", "保密", 648},
};

// A button's key serves twice: as the action's object name and as the text given to onClick, so
// the click handler must know the same spelling.
QToolBar* PermUiToolBar(QWidget* parent, const QString& name,
                        std::initializer_list<std::pair<const char*, const char*>> buttons,
                        const std::function<void(const QString&)>& onClick) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(name);
  for (const auto& [caption, key] : buttons) {
    QAction* a = bar->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromUtf8(key));
    // The lambda keeps its own copies of the callback and the key, because the button list and the
    // references are gone by the time a button is pressed.
    QObject::connect(a, &QAction::triggered, bar, [onClick, k = QString::fromUtf8(key)] { onClick(k); });
  }
  return bar;
}

// The custom policy makes the tree emit customContextMenuRequested instead of handling the menu
// itself; BuildControls connects that signal for treeUser.
QTreeWidget* PermUiTree(QWidget* parent, const QString& name) {
  auto* tv = new QTreeWidget(parent);
  tv->setObjectName(name);
  tv->setHeaderHidden(true);
  tv->setContextMenuPolicy(Qt::CustomContextMenu);
  return tv;
}
}  // namespace

// Creates the controls first, then the connections and the layout that use them. The trees and the
// grid's data rows are not filled here.
void dlgPerm::BuildControls() {
  tbrTop = PermUiToolBar(this, QStringLiteral("tbrTop"),
                         {{"增加用户", "AddUser"}, {"增加权限", "AddPerm"}, {"删除权限组", "DelPerm"},
                          {"删除用户", "DelUser"}, {"修改密码", "EditPwd"}, {"用户设置", "UserSet"}},
                         [this](const QString& k) { tbrTop_ButtonClick(k); });
  tblSel = PermUiToolBar(this, QStringLiteral("tblSel"),
                         {{"全选", "SelAll"}, {"全清", "UnSelAll"}, {"反选", "UnSel"}, {"保存", "Save"}, {"退出", "Exit"}},
                         [this](const QString& k) { tblSel_ButtonClick(k); });
  chkUserPermGorup = new QCheckBox(QStringLiteral("采用权限授权模式"), this);
  chkUserPermGorup->setObjectName(QStringLiteral("chkUserPermGorup"));
  // Qt emits clicked for a user's click but not for setChecked, so code may set the box without
  // running the handler.
  connect(chkUserPermGorup, &QCheckBox::clicked, this, [this] { chkUserPermGorup_Click(); });

  treeUser = PermUiTree(this, QStringLiteral("treeUser"));
  treeRole = PermUiTree(this, QStringLiteral("treeRole"));
  treeRpt = PermUiTree(this, QStringLiteral("treeRpt"));
  Label1 = new QLabel(QStringLiteral("报表查询权限设置"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(QStringLiteral("功能权限设置"), this);
  Label2->setObjectName(QStringLiteral("Label2"));

  grdPage = new FlexGrid(this);
  grdPage->setObjectName(QStringLiteral("grdPage"));
  // The column count must be set before the loop below, which runs up to Cols(). The single row is
  // fixed and holds the captions.
  grdPage->SetCols(static_cast<int>(std::size(kPermUiColumns)));
  grdPage->SetFixedCols(0);
  grdPage->SetRows(1);
  grdPage->SetFixedRows(1);
  grdPage->SetEditable(2);
  for (int c = 0; c < grdPage->Cols(); ++c) {
    grdPage->SetColKey(c, QString::fromUtf8(kPermUiColumns[c].key));
    grdPage->SetTextMatrix(0, c, QString::fromUtf8(kPermUiColumns[c].caption));
    grdPage->SetColWidth(c, kPermUiColumns[c].width);
  }

  connect(treeUser, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* nd) { treeUser_NodeClick(nd); });
  connect(treeUser, &QTreeWidget::customContextMenuRequested, this, [this] { ShowPopupMenu(0); });
  // Children are loaded when a node is opened: LoadIndex gets the node and its ID.
  connect(treeUser, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* nd) {
    mdlIndex::LoadIndex(treeUser, *gSys.DB, nd, mdlIndex::NodeID(nd));
  });
  connect(treeRole, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* nd) { treeRole_NodeClick(nd); });
  // itemChanged also fires for changes made by code, so whoever sets checks in this tree must
  // block its signals, as MakeCheckable does.
  connect(treeRpt, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* nd) { treeRpt_NodeCheck(nd); });
  // cancel is a reference into the emitting call, so the handler's veto counts only because it
  // runs before the signal returns.
  connect(grdPage, &FlexGrid::BeforeEdit, this, [this](int r, int c, bool& cancel) { grdPage_BeforeEdit(r, c, cancel); });
  connect(grdPage, &FlexGrid::AfterEdit, this, [this](int r, int c) { grdPage_AfterEdit(r, c); });
  connect(grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(1);
  });

  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->addWidget(treeUser);
  leftLayout->addWidget(chkUserPermGorup);
  auto* middle = new QWidget(this);
  // ShrinkForGroupSet finds this pane by its object name, as no member points to it; with another
  // name the pane would silently stay visible.
  middle->setObjectName(QStringLiteral("paneRights"));
  auto* middleLayout = new QVBoxLayout(middle);
  middleLayout->addWidget(Label2);
  middleLayout->addWidget(treeRole, 1);
  middleLayout->addWidget(grdPage, 3);
  auto* right = new QWidget(this);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->addWidget(Label1);
  rightLayout->addWidget(treeRpt);
  auto* split = new QSplitter(this);
  split->setObjectName(QStringLiteral("elcMain"));
  split->addWidget(left);
  split->addWidget(middle);
  split->addWidget(right);
  auto* top = new QVBoxLayout(this);
  top->addWidget(tbrTop);
  top->addWidget(split, 1);
  top->addWidget(tblSel);
  resize(900, 600);

  // ProcPermTemplate calls this in mode 1. False means the user backed out and nothing is written;
  // a true result with no entry chosen gives 0, which is then stored as UserAuthID.
  ChooseTemplateDialog = [this](qint32& templateId) {
    dlgInput* dlg = dlgInput::Default();
    dlg->Init(22);
    ShowModal(dlg);
    if (dlg->mRet == 2) return false;
    templateId = dlg->cmbEdit->currentIndex() >= 0 ? dlg->cmbEdit->currentData().toInt() : 0;
    return true;
  };
}

namespace perm_detail {
// Hides or shows the middle pane, with treeRole and the grid in it, and the top toolbar. The user
// tree, treeRpt and tblSel are left as they are.
void ShrinkForGroupSet(dlgPerm* dlg, bool shrink) {
  if (QWidget* middle = dlg->findChild<QWidget*>(QStringLiteral("paneRights"))) middle->setVisible(!shrink);
  dlg->tbrTop->setVisible(!shrink);
}
}  // namespace perm_detail
