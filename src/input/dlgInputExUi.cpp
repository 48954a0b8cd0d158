// The controls of the record input dialog, as designed; the configuration changes some of
// them when the dialog loads.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "fields/ControlItem.h"
#include "platform/ui/FlexGrid.h"
#include "input/dlgInputEx.h"

namespace {

// Hands back the pointer it was given, so that a control can be created, named and stored in its
// member in one expression. An index of 0 or more is kept in the dynamic property "Index", which
// tells apart controls sharing one name, such as the three called txtRemark; with the default -1
// the property is not set.
template <class W>
W* InputExNamed(W* w, const char* name, int index = -1) {
  w->setObjectName(QString::fromLatin1(name));
  if (index >= 0) w->setProperty("Index", index);
  return w;
}

QLabel* InputExLabel(const char* name, const QString& caption) {
  return InputExNamed(new QLabel(caption), name);
}

// One toolbar button: its key is the action's object name; menu items become a drop-down.
QAction* InputExButton(QToolBar* bar, const QString& caption, const char* key, const QString& tip = {},
                       const QList<QPair<QString, const char*>>& menu = {}) {
  QAction* a = bar->addAction(caption);
  a->setObjectName(QString::fromLatin1(key));
  if (!tip.isEmpty()) a->setToolTip(tip);
  // A QAction does not take ownership of its menu; the toolbar is made the menu's parent and
  // deletes it. The keys of the entries are object names too, so InputExFind finds them like
  // buttons.
  if (!menu.isEmpty()) {
    auto* m = new QMenu(bar);
    for (const auto& [text, itemKey] : menu) m->addAction(text)->setObjectName(QString::fromLatin1(itemKey));
    a->setMenu(m);
    // The tool button exists only after addAction has put the action on the bar. With
    // MenuButtonPopup a click on the button still triggers its own action and only the arrow opens
    // the menu, so Print stays a command of its own beside PrintDirect.
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
      b->setPopupMode(QToolButton::MenuButtonPopup);
  }
  return a;
}

// Looks in bar order, at each action first and then at the entries of its menu, one level deep,
// ignoring case: "printset" gives the PrintSet entry under Print. The first match wins; null means
// that the bar is missing or has no such key, so callers have to test the answer.
QAction* InputExFind(QToolBar* bar, const QString& key) {
  if (!bar) return nullptr;
  for (QAction* a : bar->actions()) {
    if (a->objectName().compare(key, Qt::CaseInsensitive) == 0) return a;
    if (a->menu())
      for (QAction* m : a->menu()->actions())
        if (m->objectName().compare(key, Qt::CaseInsensitive) == 0) return m;
  }
  return nullptr;
}

}  // namespace

// The two bars are searched apart because keys repeat between them: Print is a button of both
// tbrTop and tbrProp.
QAction* dlgInputEx::TopButton(const QString& key) const { return InputExFind(tbrTop, key); }
QAction* dlgInputEx::PropButton(const QString& key) const { return InputExFind(tbrProp, key); }

// Has to run before the rest of the building: BuildUi puts tbrTop into the main layout and
// BuildPages puts tbrProp above the page grid. The keys given here are what TopButton and
// PropButton search for, so a renamed key is no longer found under its old name.
void dlgInputEx::BuildToolbars() {
  tbrTop = InputExNamed(new QToolBar(this), "tbrTop");
  tbrTop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  InputExButton(tbrTop, QStringLiteral("打印"), "Print", QStringLiteral("打印预览单据"),
                {{QStringLiteral("直接打印"), "PrintDirect"},
                 {QStringLiteral("报表设置"), "PrintSet"},
                 {QStringLiteral("打印Word"), "PrintWord"}});
  InputExButton(tbrTop, QStringLiteral("导出"), "Excel");
  InputExButton(tbrTop, QStringLiteral("设置"), "Set", QStringLiteral("报表设置"));
  InputExButton(tbrTop, QStringLiteral("设计"), "Design", QStringLiteral("设计输入表格形式"),
                {{QStringLiteral("导出设计样式"), "styleexp"},
                 {QStringLiteral("导入设计样式"), "styleimp"},
                 {QStringLiteral("设置校验字段"), "SetField"},
                 {QStringLiteral("设置保密字段"), "setcryptfield"},
                 {QStringLiteral("设置严管字段"), "setfieldstrict"},
                 {QStringLiteral("设置分级录入权限"), "setfieldpermgrade"}});
  InputExButton(tbrTop, QStringLiteral("审核"), "Audit");
  InputExButton(tbrTop, QStringLiteral("执行"), "Exec");
  InputExButton(tbrTop, QStringLiteral("确定"), "OK", QStringLiteral("确定操作"));
  InputExButton(tbrTop, QStringLiteral("提交"), "BatchSubmit");
  InputExButton(tbrTop, QStringLiteral("取消"), "Cancel", QStringLiteral("取消操作"));

  // Made without a parent, unlike tbrTop: the layout of the first page takes it over in
  // BuildPages.
  tbrProp = InputExNamed(new QToolBar, "tbrProp");
  tbrProp->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  InputExButton(tbrProp, QStringLiteral("增加"), "Add");
  InputExButton(tbrProp, QStringLiteral("新增"), "AddNew");
  InputExButton(tbrProp, QStringLiteral("引用"), "Sel");
  InputExButton(tbrProp, QStringLiteral("修改"), "Edit");
  InputExButton(tbrProp, QStringLiteral("更名"), "ReName");
  InputExButton(tbrProp, QStringLiteral("删除"), "Delete");
  InputExButton(tbrProp, QStringLiteral("查看"), "Find", {},
                {{QStringLiteral("网页模式浏览"), "FindHttp"}, {QStringLiteral("表格式浏览"), "FindGrid"}});
  InputExButton(tbrProp, QStringLiteral("引用"), "Import");
  InputExButton(tbrProp, QStringLiteral("导出"), "Export");
  InputExButton(tbrProp, QStringLiteral("打印"), "Print");
}

// Needs tbrProp from BuildToolbars and leaves two results for BuildUi: elcProp, which has no
// parent until it enters the splitter, and grdPage, which becomes the parent of a date picker.
void dlgInputEx::BuildPages() {
  TabProp = InputExNamed(new QTabWidget, "TabProp");

  auto* page0 = new QWidget;
  auto* p0 = new QVBoxLayout(page0);
  p0->setContentsMargins(2, 2, 2, 2);
  auto* barRow = new QHBoxLayout;
  barRow->addWidget(tbrProp, 1);
  lblTXM = InputExLabel("lblTXM", QStringLiteral("条码"));
  txtBarCode = InputExNamed(new QLineEdit, "txtBarCode");
  barRow->addWidget(lblTXM);
  barRow->addWidget(txtBarCode);
  // barRow was made without a widget; joining p0 makes page0 the parent of the bar, the label and
  // the box in it.
  p0->addLayout(barRow);
  grdPage = InputExNamed(new FlexGrid, "grdPage");
  // Page cells are edited in place, opened by a click, F2 or a typed key; the page service
  // decides which cells open (its BeforeEdit) and lays the date editor over date cells.
  grdPage->SetEditable(flexEDKbdMouse);
  p0->addWidget(grdPage, 1);
  TabProp->addTab(page0, QStringLiteral("相关属性"));

  auto* page1 = new QWidget;
  auto* p1 = new QVBoxLayout(page1);
  p1->setContentsMargins(2, 2, 2, 2);
  elcRight = InputExNamed(new QWidget, "elcRight");
  auto* flowRow = new QHBoxLayout(elcRight);
  flowRow->setContentsMargins(0, 0, 0, 0);
  lblFlow = InputExLabel("lblFlow", QStringLiteral("流程选择"));
  cmbFlow = InputExNamed(new QComboBox, "cmbFlow");
  lblFlowInfo = InputExLabel("lblFlowInfo", QStringLiteral("流程信息"));
  flowRow->addWidget(lblFlow);
  flowRow->addWidget(cmbFlow, 1);
  flowRow->addWidget(lblFlowInfo, 1);
  p1->addWidget(elcRight);
  grdAuthStep = InputExNamed(new FlexGrid, "grdAuthStep");
  // This grid and grdAuth below have the same stretch of 1, so the height left over by the other
  // rows is shared between them.
  p1->addWidget(grdAuthStep, 1);
  lblAuthed = InputExLabel("lblAuthed", QStringLiteral("已审核步骤"));
  p1->addWidget(lblAuthed);
  grdAuth = InputExNamed(new FlexGrid, "grdAuth");
  p1->addWidget(grdAuth, 1);
  frameAuth = InputExNamed(new QFrame, "frameAuth");
  auto* fa = new QGridLayout(frameAuth);
  lblAuthResult = InputExLabel("lblAuthResult", QStringLiteral("审核结果"));
  cmbAuthResult = InputExNamed(new QComboBox, "cmbAuthResult");
  lblAuthsug = InputExLabel("lblAuthsug", QStringLiteral("审核意见"));
  cmbAuthNote = InputExNamed(new QComboBox, "cmbAuthNote");
  cmbAuthNote->setEditable(true);
  lblAuthManList = InputExLabel("lblAuthManList", QStringLiteral("本阶段审核人"));
  txtAuthManList = InputExNamed(new QLineEdit, "txtAuthManList");
  lblAuthManListNext = InputExLabel("lblAuthManListNext", QStringLiteral("下阶段审核人"));
  txtNextAuthManList = InputExNamed(new QLineEdit, "txtNextAuthManList");
  cmdSelAuth = InputExNamed(new QPushButton(QStringLiteral("...")), "cmdSelAuth");
  lblAuthing = InputExLabel("lblAuthing", QStringLiteral("当前正在审核 如果不通过会自动返回上一个审核步骤"));
  lblAuthStatus = InputExLabel("lblAuthStatus", QStringLiteral("流程状态"));
  lblStepNo = InputExLabel("lblStepNo", QStringLiteral("流程步骤"));
  // Five columns: the note box spans columns 3 and 4 and so ends level with cmdSelAuth in the row
  // below, while lblAuthing covers columns 0 to 2 of the last row.
  fa->addWidget(lblAuthResult, 0, 0);
  fa->addWidget(cmbAuthResult, 0, 1);
  fa->addWidget(lblAuthsug, 0, 2);
  fa->addWidget(cmbAuthNote, 0, 3, 1, 2);
  fa->addWidget(lblAuthManList, 1, 0);
  fa->addWidget(txtAuthManList, 1, 1);
  fa->addWidget(lblAuthManListNext, 1, 2);
  fa->addWidget(txtNextAuthManList, 1, 3);
  fa->addWidget(cmdSelAuth, 1, 4);
  fa->addWidget(lblAuthing, 2, 0, 1, 3);
  fa->addWidget(lblAuthStatus, 2, 3);
  fa->addWidget(lblStepNo, 2, 4);
  p1->addWidget(frameAuth);
  TabProp->addTab(page1, QStringLiteral("审批流程"));

  elcProp = InputExNamed(new QWidget, "elcProp");
  auto* pl = new QVBoxLayout(elcProp);
  pl->setContentsMargins(0, 0, 0, 0);
  pl->addWidget(TabProp);
}

// Builds the widget tree from the outside in. The toolbars come first, then the frame and the
// field area, then the pages, and after them the floating controls, whose parents FrameParent and
// grdPage must exist by then.
void dlgInputEx::BuildUi() {
  setObjectName(QStringLiteral("dlgInputEx"));
  setWindowTitle(QStringLiteral("增加对象窗口"));
  resize(640, 520);
  BuildToolbars();

  elcMain = InputExNamed(new QWidget(this), "elcMain");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(elcMain);
  auto* main = new QVBoxLayout(elcMain);
  main->setContentsMargins(2, 2, 2, 2);
  main->addWidget(tbrTop);

  optionsRow = InputExNamed(new QWidget, "optionsRow");
  auto* opts = new QHBoxLayout(optionsRow);
  opts->setContentsMargins(0, 0, 0, 0);
  cmbFile = InputExNamed(new QComboBox, "cmbFile");
  cmbFile->setEditable(true);
  lblFlag = InputExLabel("lblFlag", QStringLiteral("审核标志"));
  lblExec = InputExLabel("lblExec", QStringLiteral("执行标志"));
  chkAddType = InputExNamed(new QCheckBox(QStringLiteral("连续增加")), "chkAddType");
  chkCheckCode = InputExNamed(new QCheckBox(QStringLiteral("编码校验")), "chkCheckCode");
  cmdAddLike = InputExNamed(new QPushButton(QStringLiteral("复制增加")), "cmdAddLike");
  cmdSelObj = InputExNamed(new QPushButton(QStringLiteral("选择设备")), "cmdSelObj");
  cmdReadCard = InputExNamed(new QPushButton(QStringLiteral("读取卡号")), "cmdReadCard");
  opts->addWidget(cmbFile, 1);
  opts->addWidget(lblFlag);
  opts->addWidget(lblExec);
  opts->addStretch(1);
  opts->addWidget(chkAddType);
  opts->addWidget(chkCheckCode);
  opts->addWidget(cmdAddLike);
  opts->addWidget(cmdSelObj);
  opts->addWidget(cmdReadCard);
  main->addWidget(optionsRow);

  // The top area: the owner's detail text on the left, the field panel with its scroll bar
  // beside it; the page area below.
  elcTop = InputExNamed(new QSplitter(Qt::Vertical), "elcTop");
  elcTopCols = InputExNamed(new QSplitter(Qt::Horizontal), "elcTopCols");
  txtDetail = InputExNamed(new QTextEdit, "txtDetail");
  txtDetail->setReadOnly(true);
  elcTopCols->addWidget(txtDetail);
  // A splitter column holds one widget, so the panel and its scroll bar are wrapped in fieldArea.
  // VScrollFrame is a separate bar, not that of a scroll area: moving the panel's content with it
  // is left to the code that handles its signals.
  auto* fieldArea = new QWidget;
  auto* fl = new QHBoxLayout(fieldArea);
  fl->setContentsMargins(0, 0, 0, 0);
  fl->setSpacing(0);
  FrameParent = InputExNamed(new QWidget, "FrameParent");
  FrameParent->setMinimumSize(200, 120);
  VScrollFrame = InputExNamed(new QScrollBar(Qt::Vertical), "VScrollFrame");
  fl->addWidget(FrameParent, 1);
  fl->addWidget(VScrollFrame);
  elcTopCols->addWidget(fieldArea);
  // Column 1 is the field area; the detail text keeps its stretch of 0, so extra width goes to the
  // fields when the window grows.
  elcTopCols->setStretchFactor(1, 1);
  // The owner's detail takes a narrow column until the user widens it (the width is kept).
  elcTopCols->setSizes({120, 640});
  elcTop->addWidget(elcTopCols);
  BuildPages();
  elcTop->addWidget(elcProp);
  // Hidden until the layout asks for pages or approval: shown while the window is placed at
  // its saved size, its minimum height would be added to the window's, which then kept it.
  elcProp->hide();
  // Index 0 is elcTopCols, the first widget added: extra height goes to the field area and not to
  // the pages.
  elcTop->setStretchFactor(0, 1);
  main->addWidget(elcTop, 1);

  // Remark boxes and grid fields the field panel takes over; the date pickers float over
  // the fields and cells they serve.
  for (int i = 0; i < 3; ++i) {
    // Parented to the panel but in no layout, so position and size come from whoever places them.
    // They are hidden explicitly because a child created before its parent is shown would
    // otherwise appear with it.
    txtRemarkBoxes[size_t(i)] = InputExNamed(new QTextEdit(FrameParent), "txtRemark", i);
    txtRemarkBoxes[size_t(i)]->hide();
    GridMainGrids[size_t(i)] = InputExNamed(new FlexGrid(FrameParent), "GridMain", i);
    GridMainGrids[size_t(i)]->hide();
  }
  dtPickMain = InputExNamed(new DTPicker(FrameParent), "dtPickMain");
  dtPickMain->hide();
  // A child of the grid itself, so its position counts from the corner of grdPage, as that of
  // dtPickMain counts from FrameParent.
  dtPick = InputExNamed(new DTPicker(grdPage), "dtPick");
  dtPick->hide();

  mnuEdit = InputExNamed(new QMenu(this), "mnuEdit");
  mnuEditCut = mnuEdit->addAction(QStringLiteral("剪切"));
  mnuEditCut->setObjectName(QStringLiteral("mnuEditCut"));
  mnuEditCopy = mnuEdit->addAction(QStringLiteral("复制"));
  mnuEditCopy->setObjectName(QStringLiteral("mnuEditCopy"));
  mnuEditPaste = mnuEdit->addAction(QStringLiteral("粘贴"));
  mnuEditPaste->setObjectName(QStringLiteral("mnuEditPaste"));
}

// Valid indexes are 0 to 2, the same numbers as in the Index property; others give null instead of
// reading past the array.
QTextEdit* dlgInputEx::txtRemark(int index) {
  return index >= 0 && index < 3 ? txtRemarkBoxes[size_t(index)] : nullptr;
}

FlexGrid* dlgInputEx::GridMain(int index) {
  return index >= 0 && index < 3 ? GridMainGrids[size_t(index)] : nullptr;
}
