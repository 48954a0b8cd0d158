/*
 * Builds the bill search window and stores what it is to search. The constructor creates the
 * widgets and then runs five set-up steps, one defined in each companion source file. A caller
 * afterwards picks one of the Init methods, which record the order type and, except for Init
 * itself, the table and grid type in members the whole class shares. Values stored there therefore
 * do not exist yet while the set-up steps run.
 */
#include "bills/dlgFindOrder.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "bills/BillWidgets.h"
#include "bills/clsOrder.h"
#include "bills/dlgOrder.h"
#include "platform/ui/FlexGrid.h"

using mdlJxc::BillNamed;

dlgFindOrder::dlgFindOrder(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgFindOrder"));
  setWindowTitle(QStringLiteral("查找订单"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  // Comes before the five set-up steps so that each of them finds the widget pointers already
  // assigned.
  buildWidgets();
  QuerySetUp();
  PanelSetUp();
  BuildSetUp();
  CmdsSetUp();
  PrintSetUp();
}

dlgFindOrder::~dlgFindOrder() {
  // The pointer may be null here, so it is tested before the items are cleared.
  if (mCtrlItems) mCtrlItems->Clear();
}

void dlgFindOrder::buildWidgets() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(2, 2, 2, 2);
  root->setSpacing(2);
  // Each entry gives a key, then the caption, then optionally a nested list of sub-entries, as
  // PrintPreview has four and Set has one. Code finds a button by its key, as the Build lookup
  // below does, so a key must not change without its lookups, while captions can.
  tbrTop = mdlJxc::BillToolBar(this, QStringLiteral("tbrTop"),
                               {{"Add", "增加"},
                                {"Edit", "修改"},
                                {"Delete", "删除"},
                                {"FindOrder", "查找"},
                                {"Export", "导出"},
                                {"First", "顶部"},
                                {"Up", "向上"},
                                {"Down", "向下"},
                                {"Last", "底部"},
                                {"Audit", "审核"},
                                {"PrintPreview",
                                 "套打",
                                 {{"PrintList", "打印所有"},
                                  {"PrintAll", "套打所有"},
                                  {"PrintSel", "套打选中"},
                                  {"PrintSet", "报表设置"}}},
                                {"Cancel", "取消"},
                                {"Set", "设置", {{"SetOrderList", "设置显示订单"}}},
                                {"Refresh", "刷新"},
                                {"Build", "生成"},
                                {"Exit", "退出"}});
  // The lookup result is tested because it can be null; the tooltip is then simply not set.
  if (QAction* b = mdlJxc::BillBarButtonByKey(tbrTop, QStringLiteral("Build"))) b->setToolTip(QStringLiteral("自动生成收付款单"));
  root->addWidget(tbrTop);

  auto* top = new QHBoxLayout;
  FrameSql = BillNamed(new QGroupBox(QStringLiteral("查询条件")), "FrameSql");
  FrameSql->setProperty("Index", 0);
  auto* fs = new QGridLayout(FrameSql);
  dtpStart = BillNamed(new QDateTimeEdit, "dtpStart");
  dtpEnd = BillNamed(new QDateTimeEdit, "dtpEnd");
  // Both ends of the range get the same format, which shows no time of day, so the user picks
  // whole days.
  for (QDateTimeEdit* d : {dtpStart, dtpEnd}) {
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
  }
  fs->addWidget(new QLabel(QStringLiteral("起始日期：")), 0, 0);
  fs->addWidget(dtpStart, 0, 1);
  fs->addWidget(new QLabel(QStringLiteral("终止日期：")), 1, 0);
  fs->addWidget(dtpEnd, 1, 1);
  top->addWidget(FrameSql);

  Frame2 = BillNamed(new QWidget, "Frame2");
  auto* f2 = new QGridLayout(Frame2);
  f2->setContentsMargins(2, 2, 2, 2);
  lblType = BillNamed(new QLabel(QStringLiteral("查找订单类型：")), "lblType");
  cmbType = BillNamed(new QComboBox, "cmbType");
  lblAuditStatut = BillNamed(new QLabel(QStringLiteral("审核状态")), "lblAuditStatut");
  cmbAutdit = BillNamed(new QComboBox, "cmbAutdit");
  Label3 = BillNamed(new QLabel(QStringLiteral("制单员")), "Label3");
  cmbUserID = BillNamed(new QComboBox, "cmbUserID");
  // An editable box can hold typed text that matches no entry, so a reader cannot rely on the
  // current index alone.
  cmbUserID->setEditable(true);
  lblCode = BillNamed(new QLabel(QStringLiteral("单号：")), "lblCode");
  txtCode = BillNamed(new QLineEdit, "txtCode");
  chkShowWSF = BillNamed(new QCheckBox(QStringLiteral("仅显示未收付")), "chkShowWSF");
  chkShowDel = BillNamed(new QCheckBox(QStringLiteral("显示作废")), "chkShowDel");
  cmdSql = BillNamed(new QPushButton(QStringLiteral("设置过滤条件")), "cmdSql");
  f2->addWidget(lblType, 0, 0);
  f2->addWidget(cmbType, 0, 1);
  f2->addWidget(lblAuditStatut, 0, 2);
  f2->addWidget(cmbAutdit, 0, 3);
  f2->addWidget(Label3, 0, 4);
  f2->addWidget(cmbUserID, 0, 5);
  f2->addWidget(lblCode, 1, 0);
  f2->addWidget(txtCode, 1, 1);
  f2->addWidget(chkShowWSF, 1, 2);
  f2->addWidget(chkShowDel, 1, 3);
  f2->addWidget(cmdSql, 1, 5);
  // Frame2 and frameHT both get stretch 1 and share the spare width of the row; FrameSql and
  // cmbFile have none and stay near their natural width.
  top->addWidget(Frame2, 1);

  frameHT = BillNamed(new QGroupBox(QStringLiteral("请选择项目")), "frameHT");
  auto* ht = new QHBoxLayout(frameHT);
  cmdSelHT = BillNamed(new QPushButton(QStringLiteral("选择工程项目")), "cmdSelHT");
  cmdAuthTemp = BillNamed(new QPushButton(QStringLiteral("编辑审核模板")), "cmdAuthTemp");
  cmdAudid = BillNamed(new QPushButton(QStringLiteral("允许项目结算")), "cmdAudid");
  lblGCType = BillNamed(new QLabel, "lblGCType");
  ht->addWidget(cmdSelHT);
  ht->addWidget(cmdAuthTemp);
  ht->addWidget(cmdAudid);
  ht->addWidget(lblGCType, 1);
  top->addWidget(frameHT, 1);
  cmbFile = BillNamed(new QComboBox, "cmbFile");
  top->addWidget(cmbFile);
  root->addLayout(top);

  frameLine = BillNamed(new QWidget, "frameLine");
  auto* fl = new QVBoxLayout(frameLine);
  fl->setContentsMargins(0, 0, 0, 0);
  for (size_t i = 0; i < txtRemark.size(); ++i) {
    txtRemark[i] = BillNamed(new QTextEdit(frameLine), "txtRemark");
    // All the boxes are given the same name, so the Index property is what tells them apart.
    txtRemark[i]->setProperty("Index", int(i));
    txtRemark[i]->hide();
  }
  // A hidden widget takes no room in the layout, so the grids move up until frameLine is shown.
  frameLine->hide();
  root->addWidget(frameLine);

  auto* split = mdlJxc::BillSplitter(Qt::Vertical, "elcMain");
  auto* lists = new QWidget;
  auto* ll = new QVBoxLayout(lists);
  ll->setContentsMargins(0, 0, 0, 0);
  ll->setSpacing(0);
  grdPage = mdlJxc::BillGrid(lists, "grdPage");
  grdSum = mdlJxc::BillGrid(lists, "grdSum");
  // The cap keeps the sum grid to a narrow strip, and grdPage with its stretch of 1 takes the
  // remaining height.
  grdSum->setMaximumHeight(48);
  ll->addWidget(grdPage, 1);
  ll->addWidget(grdSum);
  split->addWidget(lists);
  auto* props = new QWidget;
  auto* pl = new QVBoxLayout(props);
  pl->setContentsMargins(0, 0, 0, 0);
  // Starts with an empty button list, unlike tbrTop.
  tbrPropEx = mdlJxc::BillToolBar(props, QStringLiteral("tbrPropEx"), {});
  grdProp = mdlJxc::BillGrid(props, "grdProp");
  pl->addWidget(tbrPropEx);
  pl->addWidget(grdProp, 1);
  split->addWidget(props);
  // Favours the lists over the property pane when height is shared out. Qt scales these factors by
  // each pane's initial size, so the result need not be exactly four to one.
  split->setStretchFactor(0, 4);
  split->setStretchFactor(1, 1);
  root->addWidget(split, 1);
  resize(960, 600);
}

// ---- Set-up ---------------------------------------------------------------------------------

void dlgFindOrder::InitEx(dlgOrder* frmP, qint32 lngOrderType) {
  // The same window is kept twice: mfrmParent is the general parent that InitJH also sets, while
  // mOwnerOrder keeps the dlgOrder type and is left alone by the other Init methods. Table and
  // grid type are fixed here, so the caller chooses only the order type.
  mfrmParent = frmP;
  mOwnerOrder = frmP;
  mlngOrderType = lngOrderType;
  mstrTable = QStringLiteral("v_cjio");
  mlngModal = 1;
  mlngGridType = 304;
}

void dlgFindOrder::Init(std::shared_ptr<clsOrder> cOrder, qint32 lngOrderType) {
  // Moving the by-value parameter hands its share of the order to the member without another
  // reference count change. Table and grid type keep their earlier values.
  mOrder = std::move(cOrder);
  mlngOrderType = lngOrderType;
}

void dlgFindOrder::InitJH(QWidget* frmP, qint32 lngOrderType, const QString& strTable, qint32 lGridType) {
  // Takes table and grid type from the caller, where InitEx and InitAuth fix them; mOwnerOrder and
  // mlngModal are not touched.
  mfrmParent = frmP;
  mlngOrderType = lngOrderType;
  mstrTable = strTable;
  mlngGridType = lGridType;
}

void dlgFindOrder::InitAuth() {
  // Needs no arguments because everything is fixed: order type and grid type share the number
  // 4089, and mlngAuthMode marks this mode.
  mstrTable = QStringLiteral("HT_Auth");
  mlngOrderType = 4089;
  mlngGridType = 4089;
  mlngAuthMode = 1;
}

void dlgFindOrder::SetMsgID(qint32 lMsgID) { mlngMsgID = lMsgID; }

void dlgFindOrder::SetControlText(const QString&, const QString&, qint32) {}

void dlgFindOrder::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Set after the base handler on every show; closing the window does not reset it here.
  mbLoaded = true;
}

void dlgFindOrder::closeEvent(QCloseEvent* e) { QDialog::closeEvent(e); }
