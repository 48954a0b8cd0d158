// The bill window's widgets, its set-up when first shown, its close, the options per kind, and
// the view interface the bill model works through.
#include "billwindow/dlgOrder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSplitter>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QStyle>
#include <QVBoxLayout>
#include <tuple>

#include "bills/mdlJxcPanel.h"
#include "bills/mdlJxcTables.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/mdlFormUtil.h"
#include "grid/GridDispCache.h"
#include "goods/frmGoods.h"
#include "grid/mdlGridEx.h"
#include "lists/mdlCode.h"
#include "platform/db/DataLink.h"
#include "platform/ui/DateKeys.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "reports/mdlBillPrint.h"
#include "billwindow/BillWidgets.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"

namespace {

const QString kWinSource = QStringLiteral("dlgOrder");

// A VB colour (0x00BBGGRR, or a system colour) as a style sheet colour; empty for the system one.
QString ordStyleColor(int vbColor) {
  // The low byte is red: 0x000080FF gives 255, 128, 0. System colours have the top bit set, which
  // makes them negative as an int.
  if (vbColor < 0) return {};
  const int r = vbColor & 0xFF, g = (vbColor >> 8) & 0xFF, b = (vbColor >> 16) & 0xFF;
  return QStringLiteral("color: rgb(%1,%2,%3);").arg(r).arg(g).arg(b);
}

}  // namespace

dlgOrder::dlgOrder(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgOrder"));
  // Closing hides the window and leaves the object to its owner, so Ret() can still be read
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  // The model must exist before the widgets, because handlers connected in buildWidgets use
  // model_. It is handed this window as its view at a time when no widget has been made yet.
  model_ = std::make_unique<mdlJxc::OrderModel>(*this);
  buildWidgets();
}

dlgOrder::~dlgOrder() {
  // The bar-code box's key filter reads this window's members: it goes first, so that the
  // focus moving on while the child widgets are deleted reaches no destroyed window.
  delete scanKeys_;
  // The field items are cleared while their widgets still exist: the QWidget base deletes the
  // child widgets only after this body and the members are done.
  if (items_) items_->Clear();
}

// Makes the whole widget tree without any bill data; Form_Load fills it later. Widgets created
// without a parent get one when their layout or splitter is attached. The handlers are connected
// near the end, so the starting values set on the way, such as the first input mode, do not run
// them.
void dlgOrder::buildWidgets() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(2, 2, 2, 2);
  root->setSpacing(2);

  tbrTop[0] = mdlJxc::BillToolBar(
      this, QStringLiteral("tbrTop"),
      {{"Card", "房卡", {{"BuildCard", "制作房卡"}, {"Buzzer", "蜂鸣"}, {"LogoutCard", "注销卡片"}, {"ReadCard", "读卡"}}},
       {"Add", "增加"},
       {"Edit", "修改"},
       {"Delete", "删除"},
       {"First", "首项"},
       {"Pre", "前项"},
       {"Next", "后项"},
       {"Last", "末项"},
       {nullptr, nullptr, {}, "sep1"},
       {"Excel", "导出"},
       {"PrintPreview", "打印"},
       {"Cancel", "取消"},
       {"Audit", "审核", {{"auth", "评审"}}},
       {"Auth", "审核"},
       {"Oper", "操作", {{"Exec", "执行"}, {"UnExec", "反执行"}, {"ExecF", "引用完成"}, {"UnExecF", "反引用"}}},
       {nullptr, nullptr, {}, "sep2"},
       {"Set", "设置"},
       {"Design", "设计",
        {{"styleexp", "导出设计样式"}, {"styleimp", "导入设计样式"}, {"setcryptfield", "设计网格保密字段"}}},
       {"Save", "保存"},
       {"OK", "确定"},
       {"Exit", "退出"}},
      0);
  tbrTop[1] = mdlJxc::BillToolBar(this, QStringLiteral("tbrTop"), {{"SaveAdd", "保存并增加"}, {"JZ", "结账"}}, 1);
  // The three command bars share one object name, as a control array does, and differ in their
  // Index property. "PrintPreview" exists on bar 0 as well as here, so a search for that key has
  // to name the bar.
  tbrTop[2] = mdlJxc::BillToolBar(
      this, QStringLiteral("tbrTop"),
      {{"PrintPreview", "打印", {{"PrintDirect", "直接打印"}, {"PrintSet", "报表设置"}, {"PrintWord", "打印Word"}}}}, 2);
  // Checkout belongs to the venue mode, which shows it.
  if (QAction* a = FindButton(tbrTop[1], QStringLiteral("JZ"))) a->setVisible(false);
  // "Auth" (the approval step) belongs to kind 9 only.
  if (QAction* a = FindButton(tbrTop[0], QStringLiteral("Auth"))) a->setVisible(false);
  tbrRelOper = mdlJxc::BillToolBar(this, QStringLiteral("tbrRelOper"),
                           {{"relorder",
                             "引用订单  ",
                             {{"preorder", "引用出入库商品"},
                              {"relcgjh", "引用采购计划"},
                              {"relcgsq", "引用采购申请单"},
                              {"relxsdd", "引用销售订单"},
                              {"relfksq", "引用付款申请"}}},
                            {"Auth", "评审"},
                            {"sizecols", "尺码显示"},
                            {"sizeset", "尺码组设置"},
                            {"colorset", "颜色组设置"},
                            {"testamount", "输入数量"}},
                           -1);
  if (QAction* a = FindButton(tbrRelOper, QStringLiteral("Auth"))) a->setToolTip(QStringLiteral("审核意见"));
  // The line toolbar and the attachment toolbar: their commands are the line bar's (LineBarSetUp).
  tbrProp = mdlJxc::BillToolBar(this, QStringLiteral("tbrProp"),
                       {{"Add", "增加"},
                        {"AddLike", "消费退单"},
                        {"Edit", "修改"},
                        {"Delete", "删除"},
                        {"Import", "导入", {{"ImpPrice", "导入单价"}, {"ImpBarCode", "导入卡号"}}},
                        {"Excel", "导出", {{"ExpPrice", "导出单价"}}}},
                       -1);
  tbrPropEx = mdlJxc::BillToolBar(this, QStringLiteral("tbrPropEx"),
                         {{"Add", "增加"},
                          {"Edit", "修改"},
                          {"ReName", "更名"},
                          {"Delete", "删除"},
                          {"Find", "查看"},
                          {"Export", "导出"},
                          {"Design", "设计"}},
                         -1);

  auto* bars = new QHBoxLayout;
  bars->setSpacing(0);
  for (QToolBar* b : tbrTop) bars->addWidget(b);
  bars->addStretch(1);
  root->addLayout(bars);
  // BillToolBar makes the bar the parent of a button's action, while an entry's action belongs to
  // its menu; the parent test below relies on that. The Index property tells the click handler
  // which of the three bars was used.
  for (QToolBar* b : tbrTop)
    connect(b, &QToolBar::actionTriggered, this, [this, b](QAction* a) {
      // A drop-down entry arrives here too (its menu is the button's): tell them apart.
      if (a->parent() == b)
        tbrTop_ButtonClick(b->property("Index").toInt(), a);
      else
        tbrTop_ButtonMenuClick(a);
    });

  // Header: kind caption, state labels, the fixed boxes and the field panel.
  elcMain = mdlJxc::BillSplitter(Qt::Vertical, "elcMain");
  elcTop = mdlJxc::BillSplitter(Qt::Horizontal, "elcTop");
  auto* head = new QWidget;
  auto* hg = new QGridLayout(head);
  hg->setContentsMargins(2, 2, 2, 2);
  lblOrderName = mdlJxc::BillNamed(new QLabel, "lblOrderName");
  QFont f = lblOrderName->font();
  f.setPointSize(14);
  f.setBold(true);
  lblOrderName->setFont(f);
  lblOrderName->setAlignment(Qt::AlignCenter);
  lblFlag = mdlJxc::BillNamed(new QLabel, "lblFlag");
  lblFlagF = mdlJxc::BillNamed(new QLabel, "lblFlagF");
  lblSFK = mdlJxc::BillNamed(new QLabel, "lblSFK");
  dtpDate = mdlJxc::BillNamed(new QDateTimeEdit(QDateTime::currentDateTime()), "dtpDate");
  dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  dtpDate->setCalendarPopup(true);
  TypeWholeDates(dtpDate);
  txtCode = mdlJxc::BillNamed(new QLineEdit, "txtCode");
  txtBillMan = mdlJxc::BillNamed(new QLineEdit, "txtBillMan");
  txtBillDate = mdlJxc::BillNamed(new QLineEdit, "txtBillDate");
  txtAuthMan = mdlJxc::BillNamed(new QLineEdit, "txtAuthMan");
  txtAuthDate = mdlJxc::BillNamed(new QLineEdit, "txtAuthDate");
  for (QLineEdit* e : {txtBillMan, txtBillDate, txtAuthMan, txtAuthDate}) e->setReadOnly(true);
  lblAuthMan = mdlJxc::BillNamed(new QLabel(QStringLiteral("审核人")), "lblAuthMan");
  lblAuthDate = mdlJxc::BillNamed(new QLabel(QStringLiteral("审核日期")), "lblAuthDate");
  hg->addWidget(lblFlag, 0, 0);
  hg->addWidget(lblOrderName, 0, 1, 1, 4);
  hg->addWidget(lblFlagF, 0, 5);
  hg->addWidget(new QLabel(QStringLiteral("日期")), 1, 0);
  hg->addWidget(dtpDate, 1, 1);
  hg->addWidget(new QLabel(QStringLiteral("单号")), 1, 2);
  hg->addWidget(txtCode, 1, 3);
  hg->addWidget(lblSFK, 1, 5);
  frameLine = mdlJxc::BillNamed(new QWidget, "frameLine");
  frameLine->setMinimumHeight(60);
  hg->addWidget(frameLine, 2, 0, 1, 6);
  elcTop->addWidget(head);
  frameFkType = mdlJxc::BillNamed(new QWidget, "frameFkType");
  frameFkType->setVisible(false);
  elcTop->addWidget(frameFkType);
  // The order in which panes are added fixes the indexes that ArrangeLayout uses: 0 is the header,
  // 1 the line area and 2 the lower area. A pane inserted between them would shift those numbers.
  elcMain->addWidget(elcTop);

  // Lines: quick entry above, then left list | lines | tip | detail | codes.
  elcGridRows = mdlJxc::BillSplitter(Qt::Vertical, "elcGridRows");
  frameInput = mdlJxc::BillNamed(new QWidget, "frameInputRow");
  auto* ig = new QHBoxLayout(frameInput);
  ig->setContentsMargins(2, 2, 2, 2);
  txtBarCode = mdlJxc::BillNamed(new QTextEdit, "txtBarCode");
  txtBarCode->setMaximumHeight(28);
  txtBarCode->setAcceptRichText(false);
  txtCLCode = mdlJxc::BillNamed(new QLineEdit, "txtCLCode");
  txtCLName = mdlJxc::BillNamed(new QLineEdit, "txtCLName");
  cmbUnit = mdlJxc::BillNamed(new QComboBox, "cmbUnit");
  cmbUnit->setEditable(true);
  txtAmount = mdlJxc::BillNamed(new QLineEdit, "txtAmount");
  txtPrice = mdlJxc::BillNamed(new QLineEdit, "txtPrice");
  cmdBrow = mdlJxc::BillNamed(new QPushButton(QStringLiteral("...")), "cmdBrow");
  cmdBrow->setMaximumWidth(28);
  // Enter in the panel's boxes is theirs: it must not press the button as a dialog's default.
  cmdBrow->setAutoDefault(false);
  optInputMode[0] = mdlJxc::BillNamed(new QRadioButton(QStringLiteral("条码扫描模式")), "optInputMode");
  optInputMode[1] = mdlJxc::BillNamed(new QRadioButton(QStringLiteral("手工模式")), "optInputMode");
  optInputMode[0]->setProperty("Index", 0);
  optInputMode[1]->setProperty("Index", 1);
  optInputMode[0]->setChecked(true);
  cmbSep = mdlJxc::BillNamed(new QComboBox, "cmbSep");
  cmbSep->addItems({QStringLiteral("Tab键"), QStringLiteral("逗号")});
  chkBarCodeMode = mdlJxc::BillNamed(new QCheckBox(QStringLiteral("带防伪码混合输入")), "chkBarCodeMode");
  ig->addWidget(optInputMode[0]);
  ig->addWidget(optInputMode[1]);
  // The two pages: bar codes, and goods code, quantity and price typed by hand.
  const std::array<const char*, 2> pageTitles = {"F3定位条码输入,F4定位数量", "条码输入 请将光标移动到条码框"};
  for (int i = 0; i < 2; ++i) {
    frameInputPage[size_t(i)] = mdlJxc::BillNamed(new QGroupBox(QString::fromUtf8(pageTitles[size_t(i)])), "frameInput");
    frameInputPage[size_t(i)]->setProperty("Index", i);
    ig->addWidget(frameInputPage[size_t(i)], 1);
  }
  auto* p0 = new QHBoxLayout(frameInputPage[0]);
  p0->setContentsMargins(2, 0, 2, 0);
  p0->addWidget(mdlJxc::BillNamed(new QLabel(QStringLiteral("条码")), "lblTXM"));
  p0->addWidget(txtBarCode, 1);
  p0->addWidget(mdlJxc::BillNamed(new QLabel(QStringLiteral("条码数量分隔符：")), "lblMsg"));
  p0->addWidget(cmbSep);
  p0->addWidget(chkBarCodeMode);
  auto* p1 = new QHBoxLayout(frameInputPage[1]);
  p1->setContentsMargins(2, 0, 2, 0);
  // A null label adds the box alone, which puts the browse button directly behind the goods code
  // box. The order of the table is the order on screen.
  for (const auto& [label, name, box] : std::initializer_list<std::tuple<const char*, const char*, QWidget*>>{
           {"商品编码", "lblCLCode", txtCLCode}, {nullptr, nullptr, cmdBrow}, {"名称", "lblCLName", txtCLName},
           {"单位", "lblUnit", cmbUnit}, {"数量", "lblAmount", txtAmount}, {"单价", "lblPrice", txtPrice}}) {
    if (label) p1->addWidget(mdlJxc::BillNamed(new QLabel(QString::fromUtf8(label)), name));
    p1->addWidget(box);
  }
  // Page 0 is the one shown at first, in step with the radio button checked above.
  frameInputPage[1]->setVisible(false);
  elcGridRows->addWidget(frameInput);

  elcGrid = mdlJxc::BillSplitter(Qt::Horizontal, "elcGrid");
  grdLeft_ = mdlJxc::BillGrid(nullptr, "grdLeft");
  elcGrid->addWidget(grdLeft_);
  auto* lines = new QWidget;
  auto* lv = new QVBoxLayout(lines);
  lv->setContentsMargins(0, 0, 0, 0);
  lv->setSpacing(0);
  // The line bars were created on the window itself; attaching this layout moves them under the
  // lines widget, so they share the pane of the line grid and move with it.
  auto* lineBars = new QHBoxLayout;
  lineBars->addWidget(tbrProp);
  lineBars->addWidget(tbrRelOper);
  lineBars->addWidget(tbrPropEx);
  lineBars->addStretch(1);
  lv->addLayout(lineBars);
  grdPage_ = mdlJxc::BillGrid(nullptr, "grdPage");
  grdSum_ = mdlJxc::BillGrid(nullptr, "grdSum");
  grdSum_->setMaximumHeight(48);
  lv->addWidget(grdPage_, 1);
  lv->addWidget(grdSum_);
  elcGrid->addWidget(lines);
  lblTip = mdlJxc::BillNamed(new QLabel, "lblTip");
  elcGrid->addWidget(lblTip);
  auto* detail = new QWidget;
  auto* dv = new QVBoxLayout(detail);
  dv->setContentsMargins(0, 0, 0, 0);
  dv->setSpacing(0);
  grdDetail_ = mdlJxc::BillGrid(nullptr, "grdDetail");
  grdDetailSum = mdlJxc::BillGrid(nullptr, "grdDetailSum");
  grdDetailSum->setMaximumHeight(48);
  dv->addWidget(grdDetail_, 1);
  dv->addWidget(grdDetailSum);
  elcGrid->addWidget(detail);
  // An empty pane with index 4, which ArrangeLayout holds at width 0. The others are 0 for the
  // left list, 1 for the lines, 2 for the tip and 3 for the detail grid.
  elcGrid->addWidget(new QWidget);
  elcGridRows->addWidget(elcGrid);
  elcMain->addWidget(elcGridRows);

  // Lower area: remarks, options, makers.
  elcBottom = mdlJxc::BillSplitter(Qt::Horizontal, "elcBottom");
  // Pane 0 is an empty filler that ArrangeLayout closes outside the venue mode; the remarks,
  // makers and options are in pane 1.
  elcBottom->addWidget(new QWidget);
  auto* bottom = new QWidget;
  auto* bg = new QGridLayout(bottom);
  bg->setContentsMargins(2, 2, 2, 2);
  // Box i takes grid columns 2i and 2i + 1, so the third lies in columns 4 and 5 of the eight that
  // the makers' row below uses. The boxes start hidden.
  for (int i = 0; i < 3; ++i) {
    txtRemarkBox[size_t(i)] = mdlJxc::BillNamed(new QTextEdit, "txtRemark");
    txtRemarkBox[size_t(i)]->setProperty("Index", i);
    txtRemarkBox[size_t(i)]->setMaximumHeight(40);
    txtRemarkBox[size_t(i)]->setVisible(false);
    bg->addWidget(txtRemarkBox[size_t(i)], 0, i * 2, 1, 2);
  }
  bg->addWidget(new QLabel(QStringLiteral("制单人")), 1, 0);
  bg->addWidget(txtBillMan, 1, 1);
  bg->addWidget(new QLabel(QStringLiteral("制单日期")), 1, 2);
  bg->addWidget(txtBillDate, 1, 3);
  bg->addWidget(lblAuthMan, 1, 4);
  bg->addWidget(txtAuthMan, 1, 5);
  bg->addWidget(lblAuthDate, 1, 6);
  bg->addWidget(txtAuthDate, 1, 7);
  auto* opts = new QHBoxLayout;
  chkShowFZInPut = mdlJxc::BillNamed(new QCheckBox(QStringLiteral("辅助输入")), "chkShowFZInPut");
  chkPriintDirect = mdlJxc::BillNamed(new QCheckBox(QStringLiteral("直接到打印机")), "chkPriintDirect");
  chkMergeCode = mdlJxc::BillNamed(new QCheckBox(QStringLiteral("编码相同打印合并")), "chkMergeCode");
  chkPrintGroup = mdlJxc::BillNamed(new QCheckBox(QStringLiteral("按照商品类别打印")), "chkPrintGroup");
  chkBCard = mdlJxc::BillNamed(new QCheckBox(QStringLiteral("开单时制作门卡")), "chkBCard");
  chkShowCode = mdlJxc::BillNamed(new QCheckBox(QStringLiteral("显示编码")), "chkShowCode");
  chkPrintOrder = mdlJxc::BillNamed(new QCheckBox(QStringLiteral("确定后打印")), "chkPrintOrder");
  chkGCLInPutType = mdlJxc::BillNamed(new QCheckBox(QStringLiteral("显示尺码")), "chkGCLInPutType");
  chkFZUnit = mdlJxc::BillNamed(new QCheckBox(QStringLiteral("多单位")), "chkFZUnit");
  chkRelOper = mdlJxc::BillNamed(new QCheckBox(QStringLiteral("开单后添加消费")), "chkRelOper");
  cmbFile = mdlJxc::BillNamed(new QComboBox, "cmbFile");
  for (QWidget* w : std::initializer_list<QWidget*>{chkShowFZInPut, chkPriintDirect, chkMergeCode,
                                                    chkPrintGroup, chkBCard, chkShowCode, chkPrintOrder,
                                                    chkGCLInPutType, chkFZUnit, chkRelOper, cmbFile})
    opts->addWidget(w);
  opts->addStretch(1);
  // The venue options show only in the venue mode.
  for (QWidget* w : std::initializer_list<QWidget*>{chkBCard, chkShowCode, chkPrintOrder, chkRelOper})
    w->setVisible(false);
  bg->addLayout(opts, 2, 0, 1, 8);
  elcBottom->addWidget(bottom);
  frameQD = mdlJxc::BillNamed(new QWidget, "frameQD");
  frameQD->setVisible(false);
  elcBottom->addWidget(frameQD);
  elcMain->addWidget(elcBottom);
  root->addWidget(elcMain, 1);

  auto* bar = new QProgressBar(this);
  bar->setObjectName(QStringLiteral("prgOrder"));
  bar->setVisible(false);
  root->addWidget(bar);
  // ProgressStart and ProgressValue cast this pointer back to QProgressBar without a check, so
  // nothing but a progress bar may be stored here.
  progress_ = bar;

  // Options: each click copies the value into its variable; two do more.
  connect(chkPriintDirect, &QCheckBox::toggled, this, [this](bool v) { mlPrintDirect = v ? 1 : 0; });
  connect(chkMergeCode, &QCheckBox::toggled, this, [this](bool v) { mlPrintMergeCode = v ? 1 : 0; });
  connect(chkPrintOrder, &QCheckBox::toggled, this, [this](bool v) { mlPrintOrder = v ? 1 : 0; });
  connect(chkBCard, &QCheckBox::toggled, this, [this](bool v) { mlBCard = v ? 1 : 0; });
  connect(chkShowCode, &QCheckBox::toggled, this, [this](bool v) { mlShowCode = v ? 1 : 0; });
  connect(chkPrintGroup, &QCheckBox::toggled, this, [this](bool v) { mlPrintGroup = v ? 1 : 0; });
  connect(chkBarCodeMode, &QCheckBox::toggled, this, [this](bool v) {
    model_->mlngBarCodeMode = v ? 1 : 0;
    // mbLoaded is set at the very start of Form_Load, so a value restored by readOptions can
    // already arrange the panes here; Form_Load arranges them again at its end.
    if (mbLoaded) ArrangeLayout();
  });
  connect(chkRelOper, &QCheckBox::toggled, this, [this](bool v) { model_->mlngRelOper = v ? 1 : 0; });
  connect(chkGCLInPutType, &QCheckBox::toggled, this, [](bool v) { mdlJxc::gGCLInPutType = v ? 1 : 0; });
  connect(chkShowFZInPut, &QCheckBox::toggled, this, [this] { chkShowFZInPut_Click(); });
  connect(chkFZUnit, &QCheckBox::toggled, this, [this] { chkFZUnit_Click(); });
  for (QRadioButton* o : optInputMode)
    connect(o, &QRadioButton::toggled, this, [this, o](bool on) {
      // A change of mode emits toggled from both buttons, once for the one going off. The one
      // going on carries the new mode.
      if (on) mlInputMode = o->property("Index").toInt();
    });

  // The line grid's edit cycle.
  connect(grdPage_, &FlexGrid::BeforeEdit, this, &dlgOrder::grdPage_BeforeEdit);
  // The grid's handlers answer through reference parameters, cancel here and the key code in
  // KeyDown, so these connections have to stay direct calls.
  connect(grdPage_, &FlexGrid::ValidateEdit, this, &dlgOrder::grdPage_ValidateEdit);
  connect(grdPage_, &FlexGrid::AfterEdit, this, &dlgOrder::grdPage_AfterEdit);
  connect(grdPage_, &FlexGrid::CellButtonClick, this, &dlgOrder::grdPage_CellButtonClick);
  connect(grdPage_, &FlexGrid::KeyDown, this, [this](int& k, int s) { grdPage_KeyDownEx(grdPage_, k, s); });

  // Keys of the command bar.
  const std::initializer_list<std::pair<QKeySequence, int>> keys = {
      {QKeySequence(Qt::Key_F3), 5},  {QKeySequence(Qt::Key_F4), 6},  {QKeySequence(Qt::Key_F5), 1},
      {QKeySequence(Qt::Key_F7), 1},  {QKeySequence(Qt::Key_F8), 1},  {QKeySequence(Qt::Key_F9), 2},
      {QKeySequence(Qt::Key_F10), 3}, {QKeySequence(Qt::CTRL | Qt::Key_P), 8}};
  // Several keys may share a command number: F5, F7 and F8 all run command 1. The shortcuts act
  // only while this window is the active one.
  for (const auto& [seq, id] : keys) {
    auto* sc = new QShortcut(seq, this);
    sc->setContext(Qt::WindowShortcut);
    // A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
    const int cmd = id;
    connect(sc, &QShortcut::activated, this, [this, cmd] { runCommand(cmd); });
  }
  resize(980, 640);
}

// ---- IBillWindow ---------------------------------------------------------------------------

void dlgOrder::Init(const OrderRef* bill, qint32 orderType, qint32 modal, qint32 objID, const QString& msg) {
  // A reference whose Header carries a clsOrder passes that very object on, shared with the
  // caller. Otherwise a new order is made that holds just the type, code and operation type.
  // Without a reference the order stays null and goes to the model as null.
  clsOrderPtr order;
  if (bill) {
    if (bill->Header.canConvert<clsOrderPtr>()) order = bill->Header.value<clsOrderPtr>();
    if (!order) {
      order = std::make_shared<clsOrder>();
      order->SetOrderType(bill->OrderType);
      order->Code = bill->Code;
      order->OperType = bill->OperType;
    }
  }
  InitOrder(std::move(order), orderType, modal, objID, msg);
}

void dlgOrder::InitOrder(clsOrderPtr bill, qint32 lngID, qint32 modal, qint32 objID, const QString& msg) {
  model_->Init(std::move(bill), lngID, modal, objID, msg);
}

void dlgOrder::SetNeedAuth(qint32 lNeedAuth) { model_->SetNeedAuth(lNeedAuth); }
void dlgOrder::SetMsgID(qint32 lMsgID) { model_->SetMsgID(lMsgID); }
qint32 dlgOrder::Ret() const { return model_->mRet; }
// Deletes the window's bill without the window having to be shown, and tells whether it really
// went. True needs a bill that was stored beforehand and is afterwards either gone or, where bills
// are voided, marked with FlagE -1. A missing bill or an empty code gives false before anything is
// tried.
bool dlgOrder::DeleteBill() {
  // The window may never have been shown, and then the model has not loaded its bill yet. For a
  // window already set up this returns at once.
  Form_Load();
  // This copy of the pointer keeps the bill alive and the later check on the same bill, even if
  // the model changes its mcOrder while deleting.
  const clsOrderPtr bill = model_->mcOrder;
  if (!bill || bill->Code.isEmpty()) return false;
  // Asked before the deletion, since afterwards a bill that was never stored would look the same
  // as one that has just been deleted.
  const bool stored = mdlJxc::IsExistOrder(*bill) == mdlJxc::Stored::Yes;
  model_->mbStayAfterDelete = true;
  // Where bills are not deleted (自动作废) the page's delete voids the bill: it stays, marked
  // void, and its stock is given back.
  if (gParm.DelState == 1) {
    model_->ProcOrder(9, true);
    return stored && model_->mcOrder && model_->mcOrder->FlagE == -1;
  }
  model_->ProcOrder(4, true);
  if (!stored) return false;
  // The data file tells whether the bill went: a refusal and a "no" leave it.
  return mdlJxc::IsExistOrder(*bill) == mdlJxc::Stored::No;
}

// Switches the window to venue mode and lets the venue part take over the set-up. That part is
// made once, at the first call, from the registered factory; if no factory is registered the
// method ends after setting the flag, and the other venue calls do nothing because they test
// venue_.
void dlgOrder::InitEx(const std::shared_ptr<clsHotel>& hotel, qint32 orderType, qint32 modal, qint32 objID,
                      const QString& msg) {
  mdlJxc::OrderModel& m = *model_;
  m.mbHotelMode = true;
  if (!venue_ && mdlJxc::VenueModeFactory()) venue_ = mdlJxc::VenueModeFactory()(*this);
  if (!venue_) return;
  // The model's save of a venue bill is the venue save.
  m.mVenueSave = [this] { return venue_->SaveOrderEx(); };
  venue_->InitEx(hotel, orderType, modal, objID, msg);
}

void dlgOrder::SetKDModal(qint32 lType) {
  if (venue_) venue_->SetKDModal(lType);
}
bool dlgOrder::IsCanJZ() { return venue_ ? venue_->IsCanJZ() : false; }
void dlgOrder::InsertMtlEx(const QString& code, const QString& name, const QVariant& param) {
  if (venue_) venue_->InsertMtlEx(code, name, param);
}
// The explicit QVariant picks the overload that does the work; passing the string itself would
// select this overload again and recurse without end.
void dlgOrder::InsertMtlEx(const QString& code, const QString& name, const QString& orderNo) {
  InsertMtlEx(code, name, QVariant(orderNo));
}
// An invalid QVariant stands for a call without an extra parameter.
void dlgOrder::InsertMtlEx(const QString& code, const QString& name) { InsertMtlEx(code, name, QVariant()); }
void dlgOrder::HotelAddYJ(const QString& billCode) {
  if (venue_) venue_->HotelAddYJ(billCode);
}

void dlgOrder::SetSeeMode(qint32 lSeeMode) { model_->SetSeeMode(lSeeMode); }
void dlgOrder::SetModal() { model_->SetModal(); }
void dlgOrder::SetParentForm(IBillOwner* owner) { model_->SetParentForm(owner); }

// Builds the settings name of an option kept per window kind: "BCard" with mlngID 12 gives
// "dlgOrderBCard12".
QString dlgOrder::OptionKey(const QString& name) const {
  return QStringLiteral("dlgOrder") + name + QString::number(model_->mlngID);
}

// A window opened in a see mode remembers its position apart from the normal one: mlngID 12 gives
// "12" normally and "12_1" in a see mode.
QString dlgOrder::positionSuffix() const {
  return model_->mlngSeeMode != 0 ? QString::number(model_->mlngID) + QStringLiteral("_1")
                                  : QString::number(model_->mlngID);
}

// ---- Set-up ---------------------------------------------------------------------------------

void dlgOrder::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The set-up waits for the first show because it reads the kind, caption and modes from the
  // model, which Init has to supply first.
  if (!mbLoaded) Form_Load();
}

// Sets the window up once, in an order that matters: the grids are prepared, the helpers attach
// their handlers, the header fields are fitted, the bill is loaded, the options are read, and the
// window's position and panes come last. mbLoaded is set before the work, so a nested call returns
// at once and a set-up that fails part-way is not started again.
void dlgOrder::Form_Load() {
  if (mbLoaded) return;
  mbLoaded = true;
  mdlJxc::OrderModel& m = *model_;
  WaitCursor wait;
  ErrorTrap(kWinSource, QStringLiteral("Form_Load"), [&] {
    // Stays off until the bill and the options are in place; it is switched on again further down,
    // just before the changed mark is cleared.
    mbEventsOn = false;
    lblOrderName->setText(m.mstrCaption);
    m.mbSaved = false;

    QString relCaption;
    const bool hasRel = mdlJxc::GetRelOperCaption(m.mlngOrderType, relCaption);
    // The caption made for this kind replaces the general one, except when LanKind and LanMul are
    // both 1: then the button keeps the text it has.
    if (QAction* rel = FindButton(tbrRelOper, QStringLiteral("relorder"))) {
      rel->setVisible(hasRel);
      const bool multiLanguage = vb::Val(vb::CStr(gSys.LanKind)) == 1 && vb::Val(vb::CStr(gSys.LanMul)) == 1;
      if (hasRel && !multiLanguage) rel->setText(relCaption);
    }
    setTabOrder(dtpDate, txtCode);
    chkFZUnit->setVisible(false);
    {
      // The box only shows the stored setting here. Without the blocker its handler would run, and
      // that one is meant for a user's choice: it can write the setting and update the column
      // definitions.
      const QSignalBlocker block(chkFZUnit);
      chkFZUnit->setChecked(gSet.UseFZUnit == 1);
    }

    // A grid type of 0 means a kind without lines: no grid is prepared, the line bars are hidden
    // here, and ArrangeLayout closes the lower area.
    if (m.mlGridTypeC != 0) {
      msCryptFields = vb::CStr(mdlSystem::GetParmValueDB(QStringLiteral("fieldcrypt") + QString::number(m.mlGridTypeC),
                                                         QString()));
      // The sum grid is prepared from the same type as the line grid, so that both are built from
      // one column definition.
      mdlGridEx::PrepareGrid(grdPage_, m.mlGridTypeC, true, m.RightsItem());
      mdlGridEx::PrepareGrid(grdSum_, m.mlGridTypeC, false, m.RightsItem());
      QAction* audit = FindButton(tbrTop[0], QStringLiteral("Audit"));
      // Kind 9 uses detail grid 92 and shows "Auth" in place of "Audit". Other kinds use detail
      // grid 90 and keep "Audit". ArrangeLayout tests for 92 again to open the detail pane.
      if (m.mlngOrderType == 9) {
        mlGridTypeD = 92;
        if (audit) audit->setVisible(false);
        if (QAction* auth = FindButton(tbrTop[0], QStringLiteral("Auth"))) auth->setVisible(true);
      } else {
        // A plain button: its drop-down entry stays but is not offered.
        if (audit) {
          if (auto* tb = qobject_cast<QToolButton*>(tbrTop[0]->widgetForAction(audit)))
            tb->setPopupMode(QToolButton::DelayedPopup);
        }
        mlGridTypeD = 90;
      }
      mdlGridEx::PrepareGrid(grdDetail_, mlGridTypeD, true, 0);
      mdlGridEx::PrepareGrid(grdDetailSum, mlGridTypeD, false, 0);
      mdlGridEx::InitGridComboList(grdPage_, m.mlGridTypeC, true);
    } else {
      mlGridTypeD = 0;
      tbrProp->setVisible(false);
      tbrRelOper->setVisible(false);
    }
    m.mlDetailGridType = mlGridTypeD;
    CellsSetUp();
    ToolsSetUp();
    GridKeysSetUp();
    HeaderKeysSetUp();
    LineBarSetUp();
    RefsSetUp();
    MenusSetUp();
    PrintSetUp();
    ScanSetUp();

    mdlRpt::LoadDefaultReportFiles(m.mlngOrderType, m.mstrRptFileName, cmbFile);
    m.InitDynamicControl();
    HeaderFitSideButtons();
    // The height is taken from the children as they stand, so this comes after the dynamic fields
    // and the side-button fit. The panel keeps at least 60 pixels.
    mdlJxc::FitPanelHeight(frameLine, 60);
    // The venue set-up arranges the buttons per command, over the command state.
    if (!m.mbHotelMode) {
      LoadOrder();
      UpdateToolbarState();
    } else if (venue_) {
      UpdateToolbarState();
      venue_->InitHotelForm();
    }
    readOptions();

    chkMergeCode->setVisible(m.mlngPropType == mdlJxc::kPropGoods);
    chkPrintGroup->setVisible(gSoftID == 22);
    mbEventsOn = true;
    // Loading the bill and setting the options may have marked the bill as changed. Without this
    // reset Form_Unload could ask to save a bill the user never touched.
    m.mbChanged = false;

    if (QAction* s = FindButton(tbrRelOper, QStringLiteral("sizecols"))) s->setVisible(false);
    chkGCLInPutType->setVisible(false);
    // The four entries are first hidden for every kind, then the fitting one is shown again:
    // "relxsdd" for kind 1 and "relcgjh" for kind 31. "relcgsq" and "relfksq" stay hidden here.
    for (const char* key : {"relxsdd", "relcgjh", "relcgsq", "relfksq"})
      if (QAction* item = FindMenuItem(tbrRelOper, QStringLiteral("relorder"), QString::fromLatin1(key)))
        item->setVisible(false);
    if (m.mlngOrderType == 1)
      if (QAction* item = FindMenuItem(tbrRelOper, QStringLiteral("relorder"), QStringLiteral("relxsdd")))
        item->setVisible(true);
    if (m.mlngOrderType == 31)
      if (QAction* item = FindMenuItem(tbrRelOper, QStringLiteral("relorder"), QStringLiteral("relcgjh")))
        item->setVisible(true);

    QString caption = m.mstrCaption;
    if (m.mlngSeeMode == 1) caption += QStringLiteral("[查看模式]");
    if (m.mlngSeeMode == 2) caption += QStringLiteral("[查找模式]");
    // A venue window's caption is set by its mode (with the keys it takes).
    if (!m.mbHotelMode) setWindowTitle(caption);
    mdlReg::RestoreFormPositionEx(this, positionSuffix(), false);
    // Comes after the window's position is restored, because the pane sizes have to be shared out
    // within the final window size.
    ArrangeLayout();
  });
}

void dlgOrder::LoadOrder() {
  mdlJxc::OrderModel& m = *model_;
  if (m.mlngOrderType == 3 || (m.mlngOrderType >= 46 && m.mlngOrderType <= 48)) {
    // Hides just the two boxes, not their labels. A later SetLabel for the auditor or the audit
    // date sets the visibility of label and box together and so overrides this.
    txtAuthDate->setVisible(false);
    txtAuthMan->setVisible(false);
  }
  m.LoadOrder();
  mdlJxc::InitOperMenu(*this, m.mlngOrderType);
  // The finish flag of processing bills has no source in this system yet: unfinished.
  mdlJxc::UpdateOperMenuState(*this, m.mlngOrderType, 0);
}

// Reads the stored values into locals first, then assigns the variables, and sets the boxes last.
// Setting a box emits a signal only when its state changes, so the direct assignments are what
// make a variable right when the box already shows the stored value. The locals also keep the
// handlers from altering a value that is still to be applied.
void dlgOrder::readOptions() {
  auto perKind = [this](const char* name, qint32 def) {
    return static_cast<qint32>(vb::Val(vb::CStr(mdlReg::GetSettingValue(OptionKey(QString::fromLatin1(name)), def))));
  };
  mdlJxc::OrderModel& m = *model_;
  const qint32 showTM = perKind("ShowTMInput", 0);
  const qint32 printDirect = perKind("PrintDirect", 0);
  const qint32 mergeCode = perKind("PrintMergeCode", 0);
  const qint32 barCodeMode = perKind("BarCodeMode", 0);
  mlInputMode = perKind("InputMode", 0);
  const qint32 printGroup = perKind("PrintGroup", 0);
  // The separator and the size-column choice below are kept under one name for every kind, unlike
  // the options read through perKind.
  msBarCodeSep = vb::CStr(mdlReg::GetSettingValue(QStringLiteral("BarCodeSep"), QStringLiteral("Tab键")));
  // The stored value is the entry's visible text, since saveOptions writes currentText. If the
  // texts in the list were changed, an older stored choice would match nothing and the box would
  // keep its present entry.
  if (msBarCodeSep == QStringLiteral("Tab键")) cmbSep->setCurrentIndex(0);
  if (msBarCodeSep == QStringLiteral("逗号")) cmbSep->setCurrentIndex(1);
  // The test keeps a stray stored number from indexing past the two buttons; the buttons then stay
  // as they are.
  if (mlInputMode == 0 || mlInputMode == 1) optInputMode[size_t(mlInputMode)]->setChecked(true);
  const qint32 bCard = perKind("BCard", 0);
  mdlJxc::gGCLInPutType = static_cast<qint32>(vb::Val(vb::CStr(mdlReg::GetSettingValue(QStringLiteral("GCLInPutType"), 1))));
  const qint32 showCode = perKind("ShowCode", 1);

  m.mlngShowTMInput = showTM;
  m.mlngBarCodeMode = barCodeMode;
  mlPrintDirect = printDirect;
  mlPrintMergeCode = mergeCode;
  mlPrintGroup = printGroup;
  mlBCard = bCard;
  mlShowCode = showCode;
  // Setting a box runs its handler when the value changes, as a click would.
  chkPriintDirect->setChecked(printDirect == 1);
  chkShowFZInPut->setChecked(showTM == 1);
  chkPrintGroup->setChecked(printGroup == 1);
  chkMergeCode->setChecked(mergeCode == 1);
  chkGCLInPutType->setChecked(mdlJxc::gGCLInPutType == 1);
  chkBCard->setChecked(bCard == 1);
  chkShowCode->setChecked(showCode == 1);
  chkBarCodeMode->setChecked(barCodeMode == 1);
}

// Reached through saveWindowState, so these options are stored when the window closes and not at
// each click. For an option that readOptions restores, the name must be spelled alike in both
// methods, or the default comes back next time. The multi-unit box is not among them:
// chkFZUnit_Click stores it at once.
void dlgOrder::saveOptions() {
  mdlJxc::OrderModel& m = *model_;
  auto save = [this](const char* name, qint32 v) { mdlReg::SaveSettingValue(OptionKey(QString::fromLatin1(name)), v); };
  save("ShowTMInput", m.mlngShowTMInput);
  save("PrintDirect", chkPriintDirect->isChecked() ? 1 : 0);
  save("PrintMergeCode", chkMergeCode->isChecked() ? 1 : 0);
  save("PrintGroup", chkPrintGroup->isChecked() ? 1 : 0);
  save("chkPrintOrder", mlPrintOrder);
  save("BCard", mlBCard);
  save("ShowCode", mlShowCode);
  save("BarCodeMode", m.mlngBarCodeMode);
  mdlReg::SaveSettingValue(QStringLiteral("BarCodeSep"), cmbSep->currentText());
  mdlReg::SaveSettingValue(QStringLiteral("GCLInPutType"), chkGCLInPutType->isChecked() ? 1 : 0);
  save("InputMode", optInputMode[1]->isChecked() ? 1 : 0);
}

// Decides which panes are open from the model's modes and the kind's grids, restoring stored sizes
// where a pane is open. It can run again at any time after loading, as it does when the bar-code
// mode box changes, so each pane gets its size anew from the present state.
void dlgOrder::ArrangeLayout() {
  mdlJxc::OrderModel& m = *model_;
  const QString id = QString::number(m.mlngID);
  qint32 state = 0;
  mdlControl::RegLoadSaveElasticPos(QStringLiteral("dlgOrderelcRight") + id, elcMain, mdlControl::kElasticRowHeight, 1,
                                    state);
  // Changes one pane and leaves the others as they were; an index past the last pane is ignored.
  // The splitter keeps its overall size and shares any difference among the panes, so px is a
  // request and not an exact result. A size of 0 closes a pane, which BillSplitter allows by
  // making children collapsible.
  auto setSize = [](QSplitter* s, int index, int px) {
    QList<int> sizes = s->sizes();
    if (index >= sizes.size()) return;
    sizes[index] = px;
    s->setSizes(sizes);
  };
  if (m.mbHotelMode) {
    mdlControl::RegLoadSaveElasticPos(QStringLiteral("dlgOrderelcBottom") + id, elcBottom,
                                      mdlControl::kElasticColWidth, 0, state);
    setSize(elcTop, 1, frameFkType->isVisible() ? 120 : 0);
  } else {
    setSize(elcBottom, 0, 0);
    setSize(elcTop, 1, 0);
  }
  // A kind without a line grid has no use for the remarks and options, so the lower area is closed
  // and hidden as well.
  if (m.mlGridTypeC == 0) {
    setSize(elcMain, 2, 0);
    elcBottom->setVisible(false);
  }
  // The detail pane, index 3, opens when the bar-code mode and the quick-entry bar are both on;
  // otherwise it is closed.
  if (m.mlngBarCodeMode == 1 && m.mlngShowTMInput == 1)
    mdlControl::RegLoadSaveElasticPos(QStringLiteral("dlgOrderelcGrid") + id, elcGrid, mdlControl::kElasticColWidth, 3,
                                      state);
  else
    setSize(elcGrid, 3, 0);
  setSize(elcGrid, 4, 0);
  // Kind 9 needs its detail grid whatever the entry modes are. This has to follow the test above,
  // which may just have closed the pane.
  if (mlGridTypeD == 92)
    mdlControl::RegLoadSaveElasticPos(QStringLiteral("dlgOrderelcGrid") + id, elcGrid, mdlControl::kElasticColWidth, 3,
                                      state);
  // The left list and the tip column show only when something puts them there (the venue
  // mode's tree and left list, where its command shows them).
  QWidget* left = elcGrid->widget(0);
  // isHidden is asked instead of isVisible, because the latter is false for every child as long as
  // the window is not on screen.
  setSize(elcGrid, 0, m.mbHotelMode && left && !left->isHidden() ? 240 : 0);
  setSize(elcGrid, 2, 0);
  FitEntryBar();
}

void dlgOrder::chkShowFZInPut_Click() {
  // The model's value has to be set first: FitEntryBar reads it, not the box.
  model_->mlngShowTMInput = chkShowFZInPut->isChecked() ? 1 : 0;
  FitEntryBar();
}

// Opens or closes the quick-entry bar above the lines and fits the grid's minimum height to it. It
// runs after each arrangement of the panes and each click on the option.
void dlgOrder::FitEntryBar() {
  const bool on = model_->mlngShowTMInput == 1;
  // While the bar is there the line grid keeps room for several lines: the window grows (or
  // the header gives way) rather than the grid shrinking to a row.
  constexpr int kLinesKept = 5;
  // Takes the first line's height, or row 0 when there are only title rows. A RowHeight of 300
  // gives 300 / 15 = 20 pixels, so the minimum below becomes 20 * 6 = 120 plus the scroll bar and
  // 4; rows lower than 16 pixels count as 16.
  const int rowPx = std::max(grdPage_->RowHeight(grdPage_->FixedRows() < grdPage_->Rows() ? grdPage_->FixedRows() : 0) / 15, 16);
  // The column titles, the lines and the horizontal scroll bar.
  grdPage_->setMinimumHeight(on ? rowPx * (kLinesKept + 1) + grdPage_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4
                                : 0);
  QList<int> sizes = elcGridRows->sizes();
  if (sizes.size() < 2) return;
  // The bar's height comes out of the lines' own room, the grid keeps the rest; giving the bar
  // a height on top of the others would let the splitter share the loss out by its own rule.
  const int total = sizes[0] + sizes[1];
  const int bar = on ? std::max(67, frameInput->minimumSizeHint().height()) : 0;
  // A total of 0 means the splitter has not been laid out, so there is nothing to share and just
  // the bar's size is requested. Otherwise a total of 400 with a bar of 67 leaves 333 for the
  // lines, and with the bar off the lines get all 400.
  if (total <= 0) {
    sizes[0] = bar;
  } else {
    sizes[0] = std::min(bar, total);
    sizes[1] = total - sizes[0];
  }
  elcGridRows->setSizes(sizes);
}

// Switches the multi-unit columns for the whole program: the setting is stored, the column
// definitions are changed in the database and this window's line grid is rebuilt.
void dlgOrder::chkFZUnit_Click() {
  const qint32 v = chkFZUnit->isChecked() ? 1 : 0;
  // Setting the box to the value already in force must not write to the settings or the database.
  if (v == gSet.UseFZUnit) return;
  gSet.UseFZUnit = v;
  mdlReg::SaveSettingValue(QStringLiteral("UseFZUnit"), v);
  if (gDbSys) {
    // IsHidden is the reverse of the option: 1 for the option writes 0 here. The condition names
    // just column keys and no grid type, so the change reaches every grid definition that has
    // these columns.
    gDbSys->Execute(QStringLiteral("Update GridDisp Set IsHidden=%1 Where \"Key\" ='FZUnit' Or \"Key\"='UAmount1' Or "
                                   "\"Key\"='UAmount2' Or \"Key\"= 'UPrice1' Or \"Key\"='UPrice2' Or \"Key\"='UBAmount'")
                        .arg(v == 1 ? 0 : 1));
  }
  // Has to follow the update, so that the grid is rebuilt from the changed definitions. Other open
  // windows are not refreshed from here.
  mdlGridEx::ReloadGridDisp(grdPage_, model_->mlGridTypeC, model_->RightsItem());
}

// Opens the shared goods picker for this window. If the current row is a goods line, that line
// goes along; a title row, a fee line or an empty row passes null. Kinds that take no goods lines
// do nothing.
void dlgOrder::ShowGoodsPicker() {
  if (!model_->TakesGoodsLines()) return;
  clsMtlPtr line;
  const int row = grdPage_->Row();
  if (row >= grdPage_->FixedRows() && row < grdPage_->Rows()) {
    const QVariant data = grdPage_->RowData(row);
    if (data.canConvert<clsMtlPtr>()) line = data.value<clsMtlPtr>();
  }
  frmGoods* picker = frmGoods::Shared();
  if (!picker) return;
  picker->Init(1, this, line);
  // A window with mlngModal 1 runs the picker modally as well; otherwise the picker stays open
  // beside the bill and the user can go on working in both.
  if (model_->mlngModal == 1)
    ShowModal(picker);
  else
    picker->show();
}

// ---- Closing --------------------------------------------------------------------------------

void dlgOrder::closeEvent(QCloseEvent* event) {
  // True means the window has to stay open, as in the Cancel argument of a VB unload event.
  if (Form_Unload())
    event->ignore();
  else
    QDialog::closeEvent(event);
}

void dlgOrder::keyPressEvent(QKeyEvent* event) {
  // Esc is the command bar's close (command 7): it goes through the save prompt.
  if (venue_ && venue_->KeyPressed(event->key(), event->modifiers())) return;
  if (event->key() == Qt::Key_Escape) {
    // During a cell edit Esc must not close the bill, so it ends here. It is not passed on either,
    // since QDialog's own handler rejects the dialog on Esc.
    if (grdPage_->IsEditing()) return;
    runCommand(7);
    return;
  }
  QDialog::keyPressEvent(event);
}

// Decides whether the window may close and does the final saving and clearing. Returns true to
// keep it open. The result travels in a variable, because a return inside the trapped block leaves
// just that block and not the method.
bool dlgOrder::Form_Unload() {
  mdlJxc::OrderModel& m = *model_;
  bool cancel = false;
  WaitCursor wait;
  ErrorTrap(kWinSource, QStringLiteral("Form_Unload"), [&] {
    // Bills of these kinds close without the question, even when changed.
    static const QList<qint32> noPrompt = {2105, 2109, 2110, 2205, 2210};
    if (m.mcOrder && m.mcOrder->CheckFlag == 0 && m.mbChanged && !noPrompt.contains(m.mlngOrderType) &&
        m.mlngSeeMode == 0) {
      // A "yes" saves and then keeps the window open in every case, so a save that was refused
      // loses nothing and the user closes again afterwards. A "no" goes on with the closing and
      // drops the changes.
      if (MsgBox(QStringLiteral("单据已经改变，是否保存当前单据?"), vbYesNo | vbQuestion) == vbYes) {
        m.ProcSaveOrder(false);
        cancel = true;
        return;
      }
    }
    // Reached only when the window really closes; a close that turned into a save stores neither
    // positions nor options.
    saveWindowState();
    if (venue_) venue_->Closing();
    // The number a new bill took is given back only when that bill was never stored: a stored
    // one keeps it, and giving it back would hand the same code to the next bill.
    if (m.mlngOperType == 2 && !m.mbSaved) mdlSystem::UpdateOrderCodeFlag(m.mlngOrderType, -1);
    if (items_) items_->Clear();
  });
  return cancel;
}

// Stores the position, column widths, pane sizes and options. The names and pane indexes must
// match those that ArrangeLayout reads back, or a stored size would no longer be found.
void dlgOrder::saveWindowState() {
  const mdlJxc::OrderModel& m = *model_;
  mdlReg::SaveFormPositionEx(this, positionSuffix());
  // Widths are saved only for grids that were prepared: a type of 0 means the grid was left unused
  // for this kind.
  if (m.mlGridTypeC != 0) mdlGridEx::SaveGridColWidths(grdPage_, m.mlGridTypeC);
  if (mlGridTypeD > 0) mdlGridEx::SaveGridColWidths(grdDetail_, mlGridTypeD);
  const QString id = QString::number(m.mlngID);
  mdlControl::RegSaveElasticPos(QStringLiteral("dlgOrderelcRight") + id, elcMain, mdlControl::kElasticRowHeight, 1, 1);
  mdlControl::RegSaveElasticPos(QStringLiteral("dlgOrderelcGrid") + id, elcGrid, mdlControl::kElasticColWidth, 3, 1);
  mdlControl::RegSaveElasticPos(QStringLiteral("dlgOrderelcGrid") + id, elcGrid, mdlControl::kElasticColWidth, 4, 1);
  saveOptions();
  if (m.mbHotelMode)
    mdlControl::RegSaveElasticPos(QStringLiteral("dlgOrderelcBottom") + id, elcBottom, mdlControl::kElasticColWidth,
                                  0, 1);
}

void dlgOrder::CloseWindow() { close(); }

// ---- IFieldPanelHost / IOrderView ------------------------------------------------------------

QTextEdit* dlgOrder::txtRemark(int index) {
  return index >= 0 && index < 3 ? txtRemarkBox[size_t(index)] : nullptr;
}

// Replaces the set of header fields with a fresh one on the same panel. The old set is cleared
// before the new one exists, so pointers to earlier items must not be kept across this call. The
// window owns the returned object, and the key and date-pick handlers are attached anew because
// they belong to the new items.
ControlItems* dlgOrder::NewCtrlItems() {
  if (items_) items_->Clear();
  items_.reset();
  for (QWidget* w : findChildren<QWidget*>(QStringLiteral("dtPickMainEx"))) {
    // deleteLater leaves the old picker alive until the event loop runs. Clearing its name keeps
    // searches by name from finding it in place of the new one.
    w->setObjectName(QString());
    w->deleteLater();
  }
  items_ = std::make_unique<ControlItems>();
  items_->SetForm(this, frameLine);
  // The shared header date picker lies over a date field only while it is being picked.
  if (QWidget* picker = items_->AddDTPickerMain()) picker->hide();
  items_->SetRemarkTextBox(this, 3);
  HeaderKeysConnect(items_.get());
  HeaderPickConnect();
  return items_.get();
}

void dlgOrder::SetFrameLineEnabled(bool enabled) { frameLine->setEnabled(enabled); }

// Maps the single-line boxes only. For the others it returns null, which sends Text and SetText on
// to their own switch for the text areas and the unit list.
QLineEdit* dlgOrder::textBox(mdlJxc::OrderText box) const {
  using mdlJxc::OrderText;
  switch (box) {
    case OrderText::Code: return txtCode;
    case OrderText::BillMan: return txtBillMan;
    case OrderText::BillDate: return txtBillDate;
    case OrderText::AuthMan: return txtAuthMan;
    case OrderText::AuthDate: return txtAuthDate;
    case OrderText::CLCode: return txtCLCode;
    case OrderText::CLName: return txtCLName;
    default: return nullptr;
  }
}

namespace {
// A kind whose header fields hold the bill number ("Code") shows it there: that field is the
// one the user sees, edits and the required-field check reads.
ControlItem* ordCodeField(ControlItems* items) {
  ControlItem* it = items ? items->GetItem(QStringLiteral("Code")) : nullptr;
  // An item without a control counts as no field, so the callers fall back on txtCode alone.
  return it && it->mCtrl ? it : nullptr;
}
}  // namespace

QString dlgOrder::Text(mdlJxc::OrderText box) const {
  using mdlJxc::OrderText;
  if (box == OrderText::Code)
    if (ControlItem* it = ordCodeField(items_.get())) return it->Text();
  if (QLineEdit* e = textBox(box)) return e->text();
  switch (box) {
    case OrderText::BarCode: return txtBarCode->toPlainText();
    case OrderText::Unit: return cmbUnit->currentText();
    case OrderText::Remark0: return txtRemarkBox[0]->toPlainText();
    case OrderText::Remark1: return txtRemarkBox[1]->toPlainText();
    case OrderText::Remark2: return txtRemarkBox[2]->toPlainText();
    default: return {};
  }
}

void dlgOrder::SetText(mdlJxc::OrderText box, const QString& text) {
  using mdlJxc::OrderText;
  if (box == OrderText::Code) {
    // The field gets the number here and txtCode gets it further down, so both hold the same code.
    if (ControlItem* it = ordCodeField(items_.get())) it->SetText(text);
    // Every bill shown sets its code: its attachments follow.
    LineBarShowAttachments();
  }
  if (QLineEdit* e = textBox(box)) {
    e->setText(text);
    return;
  }
  switch (box) {
    case OrderText::BarCode: txtBarCode->setPlainText(text); break;
    case OrderText::Unit: cmbUnit->setCurrentText(text); break;
    case OrderText::Remark0: txtRemarkBox[0]->setPlainText(text); break;
    case OrderText::Remark1: txtRemarkBox[1]->setPlainText(text); break;
    case OrderText::Remark2: txtRemarkBox[2]->setPlainText(text); break;
    default: break;
  }
}

// The box displays just the day, but the text returned carries its time part as well.
QString dlgOrder::DateValue() const { return dtpDate->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

void dlgOrder::SetDateValue(const QString& value) {
  // Tries the full date and time first, then the first ten characters as a day at midnight. If
  // neither can be read, for instance with an empty text, the box keeps its present value.
  QDateTime dt = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!dt.isValid()) dt = QDateTime(QDate::fromString(value.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
  if (dt.isValid()) dtpDate->setDateTime(dt);
}

QLabel* dlgOrder::labelOf(mdlJxc::OrderLabel label) const {
  using mdlJxc::OrderLabel;
  switch (label) {
    case OrderLabel::Flag: return lblFlag;
    case OrderLabel::FlagF: return lblFlagF;
    case OrderLabel::SFK: return lblSFK;
    case OrderLabel::AuthMan: return lblAuthMan;
    case OrderLabel::AuthDate: return lblAuthDate;
  }
  return nullptr;
}

// Gives back what SetLabel stored, so the model can read a state, alter one part and set it again.
// The colour comes from labelColor_ and the size from a property, because neither can be read
// simply from the style sheet. An unknown label gives a default state.
mdlJxc::OrderLabelState dlgOrder::Label(mdlJxc::OrderLabel label) const {
  mdlJxc::OrderLabelState s;
  QLabel* l = labelOf(label);
  if (!l) return s;
  s.caption = l->text();
  auto it = labelColor_.find(label);
  if (it != labelColor_.end()) s.color = it->second;
  const int size = l->property("FontSize").toInt();
  s.fontSize = size;
  // Tells whether the label itself was hidden; isVisible would also be false while the window is
  // not shown.
  s.visible = !l->isHidden();
  return s;
}

void dlgOrder::SetLabel(mdlJxc::OrderLabel label, const mdlJxc::OrderLabelState& state) {
  QLabel* l = labelOf(label);
  if (!l) return;
  l->setText(state.caption);
  labelColor_[label] = state.color;
  // The sheet is built afresh and replaces the earlier one, so nothing of the former look remains.
  // Colour 0x0000FF with size 12 gives "color: rgb(255,0,0);font-size: 12pt;"; a system colour
  // with size 0 gives an empty sheet and thus the standard look.
  QString sheet = ordStyleColor(state.color);
  if (state.fontSize > 0) sheet += QStringLiteral("font-size: %1pt;").arg(state.fontSize);
  l->setProperty("FontSize", state.fontSize);
  l->setStyleSheet(sheet);
  l->setVisible(state.visible);
  // The auditor and audit date boxes follow their labels, so the model has to switch just the
  // label.
  if (label == mdlJxc::OrderLabel::AuthMan) txtAuthMan->setVisible(state.visible);
  if (label == mdlJxc::OrderLabel::AuthDate) txtAuthDate->setVisible(state.visible);
}

bool dlgOrder::Checked(mdlJxc::OrderCheck box) const {
  return box == mdlJxc::OrderCheck::BarCodeMode ? chkBarCodeMode->isChecked() : chkShowFZInPut->isChecked();
}

// A real change runs the box's handler just as a click does, so the model's variable and the
// layout follow without further calls.
void dlgOrder::SetChecked(mdlJxc::OrderCheck box, bool checked) {
  (box == mdlJxc::OrderCheck::BarCodeMode ? chkBarCodeMode : chkShowFZInPut)->setChecked(checked);
}

QToolBar* dlgOrder::barOf(mdlJxc::OrderToolbar bar) const {
  return bar == mdlJxc::OrderToolbar::Top ? tbrTop[0] : tbrRelOper;
}

// A key of the top bar is looked for on bar 0 and then on bar 1, which holds "SaveAdd" and "JZ".
// Bar 2 is not searched. An unknown key reads as hidden, disabled and without a caption.
mdlJxc::OrderButtonState dlgOrder::Button(mdlJxc::OrderToolbar bar, const QString& key) const {
  QAction* a = FindButton(barOf(bar), key);
  if (!a && bar == mdlJxc::OrderToolbar::Top) a = FindButton(tbrTop[1], key);
  if (!a) return {false, false, {}};
  return {a->isVisible(), a->isEnabled(), a->text()};
}

// Searches the bars as Button does and ignores an unknown key. An empty caption leaves the text as
// it is, so a caller can switch a button without knowing its wording.
void dlgOrder::SetButton(mdlJxc::OrderToolbar bar, const QString& key, const mdlJxc::OrderButtonState& state) {
  QAction* a = FindButton(barOf(bar), key);
  if (!a && bar == mdlJxc::OrderToolbar::Top) a = FindButton(tbrTop[1], key);
  if (!a) return;
  a->setVisible(state.visible);
  a->setEnabled(state.enabled);
  if (!state.caption.isEmpty()) a->setText(state.caption);
}

void dlgOrder::FocusBarCode() {
  if (!frameInput->isVisible()) chkShowFZInPut->setChecked(true);
  txtBarCode->setFocus();
}

// Title rows and rows past the end are ignored. The grid's EditCell takes no position, so the row
// and column have to be made current first, and the grid needs the focus for typing to reach the
// cell.
void dlgOrder::EditCell(int row, int col) {
  if (row < grdPage_->FixedRows() || row >= grdPage_->Rows()) return;
  grdPage_->SetRow(row);
  grdPage_->SetCol(col);
  grdPage_->setFocus();
  grdPage_->EditCell();
}

void dlgOrder::ProgressStart(const QString& caption) {
  auto* bar = static_cast<QProgressBar*>(progress_);
  bar->setFormat(caption + QStringLiteral(" %p%"));
  bar->setValue(0);
  bar->setVisible(true);
  // An invalid timer makes the first value of the new run paint at once, however recently the
  // previous run painted.
  progressPainted_.invalidate();
}

void dlgOrder::ProgressValue(int percent) {
  auto* bar = static_cast<QProgressBar*>(progress_);
  // The bar paints itself at once for each step it grows: a 500-line bill spent half its load
  // painting it. Between paints at most every 100 ms the value changes without painting.
  if (progressPainted_.isValid() && !progressPainted_.hasExpired(100)) {
    // With updates off, setValue cannot paint; switching them on again merely schedules a repaint
    // for the event loop. The timer restarts only after a real paint, so with steps 30 ms apart
    // those at 30, 60 and 90 ms stay silent and the one at 120 ms paints.
    bar->setUpdatesEnabled(false);
    bar->setValue(percent);
    bar->setUpdatesEnabled(true);
    return;
  }
  bar->setValue(percent);
  progressPainted_.start();
}

void dlgOrder::ProgressEnd() { progress_->setVisible(false); }

// ---- The line grid's edit cycle ----------------------------------------------------------

void dlgOrder::grdPage_BeforeEdit(int row, int col, bool& cancel) { CellsBeforeEdit(row, col, cancel); }

// Records the row's cell texts and a copy of its line object, for RestoreEditedLine to undo an
// edit. There is room for one row, so a new call replaces the earlier record.
void dlgOrder::KeepEditedLine(int row, int col) {
  editRow_ = row;
  editCol_ = col;
  editOldRow_.clear();
  for (int c = 0; c < grdPage_->Cols(); ++c) editOldRow_ << grdPage_->TextMatrix(row, c);
  // Emptied first, so that a row with neither goods nor fee does not keep the line of an earlier
  // edit.
  editOldLine_ = QVariant();
  const QVariant data = grdPage_->RowData(row);
  if (data.canConvert<clsMtlPtr>()) {
    // The row holds a shared pointer, and an edit may change the object behind it. Keeping the
    // pointer would keep the changed values, hence a copy here and for fees below.
    if (const clsMtlPtr line = data.value<clsMtlPtr>()) editOldLine_ = QVariant::fromValue(line->Clone());
  } else if (data.canConvert<clsFeePtr>()) {
    if (const clsFeePtr fee = data.value<clsFeePtr>()) editOldLine_ = QVariant::fromValue(std::make_shared<clsFee>(*fee));
  }
}

void dlgOrder::grdPage_ValidateEdit(int row, int col, bool& cancel) {
  // A question asked by a rule can move the focus and end the edit a second time: that second
  // end is not a commit of its own.
  if (inValidate_) {
    cancel = true;
    return;
  }
  inValidate_ = true;
  QString text = grdPage_->EditText();
  // CellsValidateEdit takes the text by reference and may rewrite it. The typed text is kept to
  // tell whether the editor has to be updated.
  const QString typed = text;
  CellsValidateEdit(row, col, text, cancel);
  // A rule may itself have ended the edit, for example by asking a question, so the rewritten text
  // goes back only while the editor is still open.
  if (!cancel && text != typed && grdPage_->IsEditing()) grdPage_->SetEditText(text);
  inValidate_ = false;
}

void dlgOrder::grdPage_AfterEdit(int row, int col) { CellsAfterEdit(row, col); }

void dlgOrder::grdPage_CellButtonClick(int row, int col) { ToolsCellButtonClick(row, col); }

// Puts back what KeepEditedLine recorded, the cell texts as well as the values of the line object.
void dlgOrder::RestoreEditedLine() {
  // A row of -1 marks that nothing is recorded and fails this test, so a second call does nothing.
  // A recorded row that has since been removed from the end of the grid is skipped too.
  if (editRow_ < grdPage_->FixedRows() || editRow_ >= grdPage_->Rows()) return;
  for (int c = 0; c < editOldRow_.size() && c < grdPage_->Cols(); ++c) grdPage_->SetTextMatrix(editRow_, c, editOldRow_[c]);
  const QVariant data = grdPage_->RowData(editRow_);
  if (editOldLine_.canConvert<clsMtlPtr>() && data.canConvert<clsMtlPtr>()) {
    const clsMtlPtr now = data.value<clsMtlPtr>();
    const clsMtlPtr old = editOldLine_.value<clsMtlPtr>();
    // Assigns the old values into the existing object and does not swap the pointer, so whoever
    // else shares this line sees it restored too. Nothing is copied if the row now holds another
    // type than the one recorded.
    if (now && old) *now = *old;
  } else if (editOldLine_.canConvert<clsFeePtr>() && data.canConvert<clsFeePtr>()) {
    const clsFeePtr now = data.value<clsFeePtr>();
    const clsFeePtr old = editOldLine_.value<clsFeePtr>();
    if (now && old) *now = *old;
  }
  // Marks the record as used, so it cannot be written over later values of the same row.
  editRow_ = editCol_ = -1;
}

// ---- Goods from the picker --------------------------------------------------------------------

void dlgOrder::SetMtl(const clsMtlPtr& mtl) {
  // The model takes the line by reference, so a null pointer has to be dropped before it is
  // dereferenced; the two methods below do the same.
  if (mtl) model_->SetMtl(*mtl);
}
void dlgOrder::InsertMtl(const clsMtlPtr& mtl) {
  if (mtl) model_->InsertMtl(*mtl);
}
void dlgOrder::ReplaceMtl(const clsMtlPtr& mtl) {
  if (mtl) model_->ReplaceMtl(*mtl);
}
