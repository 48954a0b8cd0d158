/*
 * Builds the bill-list window, decides which of its uses it takes on, and restores and saves what
 * the user set. The constructor creates the widgets and connects events, and a set-up call then
 * leaves the kind, table and mode in plain fields. The first show event reads those fields, so
 * they must be set by then. Loading settles the bill kind and with it the grid type, prepares the
 * list and its totals grid from that type, and then restores the window position. Selecting a kind
 * in cmbType repeats the part that depends on the kind. Closing writes the filters, column widths
 * and position back once.
 */
#include "finder/dlgFindOrder.h"

#include <QApplication>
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
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "billwindow/BillWidgets.h"
#include "bills/mdlJxcTables.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/GridDispCache.h"
#include "grid/mdlGridEx.h"
#include "lists/mdlComboFill.h"
#include "platform/db/DataLink.h"
#include "platform/ui/DateKeys.h"
#include "reports/mdlBillPrint.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"
#include "system/mdlShell.h"
#include "bills/clsOrder.h"
#include "billwindow/dlgOrder.h"
#include "platform/ui/FlexGrid.h"

using mdlJxc::BillNamed;

// buildWidgets has to come first, because the set-up steps connect to widgets it creates.
// Form_Load is left to showEvent, since the mode fields still hold their defaults while the
// constructor runs.
dlgFindOrder::dlgFindOrder(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgFindOrder"));
  setWindowTitle(QStringLiteral("查找订单"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  buildWidgets();
  LoadSetUp();
  QuerySetUp();
  PanelSetUp();
  BuildSetUp();
  CmdsSetUp();
  PrintSetUp();
}

// The destructor body runs before QWidget deletes the child widgets, so the filter panel is
// cleared while the window's widgets still exist.
dlgFindOrder::~dlgFindOrder() {
  if (mCtrlItems) mCtrlItems->Clear();
}

void dlgFindOrder::buildWidgets() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(2, 2, 2, 2);
  root->setSpacing(2);
  // The first text of an entry is its key. ShowToolButtons and the set-up steps find buttons by
  // it, so a renamed key must be changed there too.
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
  if (QAction* b = mdlJxc::BillBarButtonByKey(tbrTop, QStringLiteral("Build"))) b->setToolTip(QStringLiteral("自动生成收付款单"));
  root->addWidget(tbrTop);

  // This layout belongs to no widget until root->addLayout(top) below. The frames added to it
  // without a parent become children of the dialog at that point.
  auto* top = new QHBoxLayout;
  FrameSql = BillNamed(new QGroupBox(QStringLiteral("查询条件")), "FrameSql");
  FrameSql->setProperty("Index", 0);
  auto* fs = new QGridLayout(FrameSql);
  dtpStart = BillNamed(new QDateTimeEdit, "dtpStart");
  dtpEnd = BillNamed(new QDateTimeEdit, "dtpEnd");
  for (QDateTimeEdit* d : {dtpStart, dtpEnd}) {
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    TypeWholeDates(d);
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
  // The three editors share one name and are told apart by their Index property, 0 to 2. They are
  // children of frameLine but are not put into its layout, and they start hidden.
  for (size_t i = 0; i < txtRemark.size(); ++i) {
    txtRemark[i] = BillNamed(new QTextEdit(frameLine), "txtRemark");
    txtRemark[i]->setProperty("Index", int(i));
    txtRemark[i]->hide();
  }
  frameLine->hide();
  root->addWidget(frameLine);

  auto* split = mdlJxc::BillSplitter(Qt::Vertical, "elcMain");
  auto* lists = new QWidget;
  auto* ll = new QVBoxLayout(lists);
  ll->setContentsMargins(0, 0, 0, 0);
  ll->setSpacing(0);
  grdPage = mdlJxc::BillGrid(lists, "grdPage");
  grdSum = mdlJxc::BillGrid(lists, "grdSum");
  // The totals grid sits directly under the list in the same pane. The height cap leaves the
  // remaining space to grdPage, which has the stretch.
  grdSum->setMaximumHeight(48);
  ll->addWidget(grdPage, 1);
  ll->addWidget(grdSum);
  split->addWidget(lists);
  auto* props = new QWidget;
  auto* pl = new QVBoxLayout(props);
  pl->setContentsMargins(0, 0, 0, 0);
  tbrPropEx = mdlJxc::BillToolBar(props, QStringLiteral("tbrPropEx"), {});
  grdProp = mdlJxc::BillGrid(props, "grdProp");
  pl->addWidget(tbrPropEx);
  pl->addWidget(grdProp, 1);
  split->addWidget(props);
  split->setStretchFactor(0, 4);
  split->setStretchFactor(1, 1);
  root->addWidget(split, 1);
  resize(960, 600);
}

// ---- Set-up ---------------------------------------------------------------------------------

namespace {

const QString kFindSource = QStringLiteral("dlgFindOrder");

// Kinds whose related-bills list takes the lines of purchase stock bills.
bool FindListsStockLines(qint32 kind) { return kind == 31 || kind == 36; }

// The open bill window, wherever it was shown.
void FindCloseBillWindow() {
  // findChildren searches below a widget but leaves out the widget itself, so a bill window that
  // is itself top-level has to be matched by its own name first.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top) continue;
    QList<QWidget*> found;
    if (top->objectName() == QLatin1String("dlgOrder")) found << top;
    found << top->findChildren<QWidget*>(QStringLiteral("dlgOrder"));
    // The name alone is not enough: the cast drops a widget of another class with the same name,
    // and hidden windows are left as they are.
    for (QWidget* w : found)
      if (w->isVisible() && qobject_cast<dlgOrder*>(w)) w->close();
  }
}

}  // namespace

// The owner is kept twice, as a plain widget and as a dlgOrder. Both are QPointers, so they turn
// null if the bill window is destroyed first. With mlngModal at 1 and no rights item set, LoadMode
// later replaces the table and grid type given here.
void dlgFindOrder::InitEx(dlgOrder* frmP, qint32 lngOrderType) {
  mfrmParent = frmP;
  mOwnerOrder = frmP;
  mlngOrderType = lngOrderType;
  mstrTable = QStringLiteral("v_cjio");
  mlngModal = 1;
  mlngGridType = 304;
}

// Closes an open bill window before taking on the new kind. It also resets mlngMsgID to 0, so
// SetMsgID has to be called after Init, not before.
void dlgFindOrder::Init(std::shared_ptr<clsOrder> cOrder, qint32 lngOrderType) {
  ErrorTrap(kFindSource, QStringLiteral("Init"), [&] {
    FindCloseBillWindow();
    mlngOrderType = lngOrderType;
    mstrTable = mdlJxc::GetOrderTable(lngOrderType);
    mlngModal = 0;
    mlngMsgID = 0;
    // child goes in holding the present grid type, so that type stands if InitOrderInfo leaves it
    // alone.
    qint32 child = mlngGridType, soft = 0, inOut = 0, rel = 0;
    QString caption, preCode, format;
    mdlJxc::InitOrderInfo(lngOrderType, child, caption, soft, inOut, preCode, format, rel, mstrParentPath, mstrRptFile);
    mlngGridType = child;
    mOrder = std::move(cOrder);
    // The limit is inclusive: kind 9 gives 516, while kinds 10 and 41 give 517.
    mlngPropGridType = lngOrderType >= 10 ? 517 : 516;
  });
}

// Sets mfrmParent but not mOwnerOrder, and leaves mlngModal and mlngMsgID as they are. LoadMode
// therefore chooses the list by whatever those two already hold.
void dlgFindOrder::InitJH(QWidget* frmP, qint32 lngOrderType, const QString& strTable, qint32 lGridType) {
  mfrmParent = frmP;
  mlngOrderType = lngOrderType;
  mstrTable = strTable;
  mlngGridType = lGridType;
}

// mlngAuthMode is what makes Form_Load run ApplyAuthOverlay. That step sets both numbers to 4089
// again, because LoadMode may have changed them by then.
void dlgFindOrder::InitAuth() {
  mstrTable = QStringLiteral("HT_Auth");
  mlngOrderType = 4089;
  mlngGridType = 4089;
  mlngAuthMode = 1;
}

// Takes effect on the list chosen only if called before the window is first shown, since LoadMode
// reads the value during loading.
void dlgFindOrder::SetMsgID(qint32 lMsgID) { mlngMsgID = lMsgID; }

// ---- Load ---------------------------------------------------------------------------------------

void dlgFindOrder::showEvent(QShowEvent* e) {
  // Qt sends a show event each time the window appears, but loading must happen once. The flag is
  // set before Form_Load so that a show event arriving during the load cannot start a second one.
  if (!mbLoaded) {
    mbLoaded = true;
    Form_Load();
  }
  QDialog::showEvent(e);
}

// The order of the later steps matters. LoadMode settles mlngGridType, the approval overlay may
// replace it, and only then do the grids and the position record read it.
void dlgFindOrder::Form_Load() {
  ResumeNext([&] {
    const QSignalBlocker block(cmbAutdit);
    cmbAutdit->clear();
    cmbAutdit->addItems({QStringLiteral("所有"), QStringLiteral("已审核"), QStringLiteral("未审核")});
    // A stored index outside the three entries falls back to 0, the entry for all bills. For
    // example, 5 is not below the count of 3, so 0 is selected.
    const int at = int(vb::Val(vb::CStr(mdlReg::GetSettingValue(QStringLiteral("AuditListIndex"), 0))));
    cmbAutdit->setCurrentIndex(at >= 0 && at < cmbAutdit->count() ? at : 0);
  });
  ResumeNext([&] {
    // Only a stored 1 ticks a box; a missing setting counts as 0. Form_Unload writes the same 1 or
    // 0.
    chkShowWSF->setChecked(vb::Val(vb::CStr(mdlReg::GetSettingValue(QStringLiteral("chkShowWSF"), 0))) == 1);
    chkShowDel->setChecked(vb::Val(vb::CStr(mdlReg::GetSettingValue(QStringLiteral("chkShowDel"), 0))) == 1);
  });
  ResumeNext([&] { mdlJxc::LoadBillMakers(cmbUserID); });
  ResumeNext([&] { mdlSystem::InitToolBarIcons(tbrTop); });
  ResumeNext([&] {
    // The default period runs from 30 days ago to today, both at midnight. On 31 March it starts
    // on 1 March.
    const QDate today = QDate::currentDate();
    dtpEnd->setDateTime(QDateTime(today, QTime(0, 0, 0)));
    dtpStart->setDateTime(QDateTime(today.addDays(-30), QTime(0, 0, 0)));
  });
  ResumeNext([&] { InitDynamicControl(); });
  ResumeNext([&] { LoadMode(); });
  ResumeNext([&] {
    if (mlngAuthMode == 1)
      ApplyAuthOverlay();
    else
      frameHT->hide();
  });
  // cmbType_Click may already have prepared both grids, but LoadMode and the overlay can change
  // the grid type after that, so they are prepared again with the final one.
  ResumeNext([&] {
    mdlGridEx::PrepareGrid(grdPage, mlngGridType, true, 0);
    mdlGridEx::PrepareGrid(grdSum, mlngGridType, false, 0);
  });
  ResumeNext([&] {
    // Grid type 204 in the related-bills list gives "2041". The text is kept because choosing
    // another kind changes mlngGridType, and Form_Unload must save under the same record that was
    // restored here.
    mstrPosSuffix = QString::number(mlngGridType) + QString::number(mlngModal);
    mdlReg::RestoreFormPositionEx(this, mstrPosSuffix, false);
  });
}

// The kind travels as the entry's data, which cmbType_Click reads; the text is just the number.
// cmbType's signals must not be blocked by the caller, or the grid type and templates of the kind
// would not be set.
void dlgFindOrder::SetHiddenKindEntry(qint32 kind) {
  cmbType->clear();
  cmbType->addItem(QString::number(kind), kind);
  cmbType->setCurrentIndex(0);  // runs the kind set-up
  cmbType->hide();
  lblType->hide();
}

// A key that has no button on tbrTop is passed over without an error.
void dlgFindOrder::ShowToolButtons(std::initializer_list<const char*> keys, bool visible) {
  for (const char* k : keys)
    if (QAction* b = mdlJxc::BillBarButtonByKey(tbrTop, QString::fromLatin1(k))) b->setVisible(visible);
}

// The first match wins: a rights item from the table, then the related-bills list, then the
// general list with its visible choice of kinds.
void dlgFindOrder::LoadMode() {
  struct RightsMode {
    qint32 msgID;
    const char* caption;
    qint32 kind;  // 0: the kind as set up
    bool settles;  // the unpaid filter is offered
  };
  // For example, 1404 forces kind 41 and offers the unpaid filter. 1203 keeps the kind from the
  // set-up call, hides that filter and shows Add and Delete.
  static const RightsMode kModes[] = {{1404, "应收管理", 41, true},
                                      {1405, "应付管理", 31, true},
                                      {1203, "维修管理", 0, false},
                                      {1204, "检修管理", 0, false}};
  for (const RightsMode& m : kModes) {
    if (m.msgID != mlngMsgID) continue;
    setWindowTitle(QString::fromUtf8(m.caption));
    // Has to precede SetHiddenKindEntry, which passes the kind on to cmbType_Click. That call also
    // sets mlngGridType, so the loop can return without doing so.
    if (m.kind) mlngOrderType = m.kind;
    SetHiddenKindEntry(mlngOrderType);
    chkShowWSF->setVisible(m.settles);
    ShowToolButtons({"Build"}, true);
    if (!m.settles) ShowToolButtons({"Add", "Delete"}, true);
    return;
  }
  if (mlngModal == 1) {
    SetHiddenKindEntry(mlngOrderType);
    ShowToolButtons({"Build"}, false);
    // The table and grid type are set after SetHiddenKindEntry, because the kind set-up it runs
    // writes mlngGridType itself. Kinds 31 and 36 end with v_cjStock and 204, any other kind, such
    // as 41, with v_cjSale and 319.
    const bool stock = FindListsStockLines(mlngOrderType);
    mstrTable = stock ? QStringLiteral("v_cjStock") : QStringLiteral("v_cjSale");
    mlngGridType = stock ? 204 : 319;
    return;
  }
  // Gives a usable grid type even when LoadOrderList selects nothing. When it does select a kind,
  // cmbType_Click replaces this value.
  mlngGridType = InitOrderKind(mlngOrderType);
  LoadOrderList();
}

// Must run after LoadMode, which would otherwise overwrite the two numbers and could show buttons
// again.
void dlgFindOrder::ApplyAuthOverlay() {
  frameHT->show();
  Frame2->hide();
  mlngGridType = 4089;
  mlngOrderType = 4089;
  ShowToolButtons({"Audit", "PrintPreview", "Set", "Build"}, false);
  tbrTop->hide();
  cmbFile->hide();
  FrameSql->hide();
}

qint32 dlgFindOrder::InitOrderKind(qint32 lngOrderType) {
  RecordsetPtr rs = gDbSys ? gDbSys->OpenRs(QStringLiteral("Select * From OrderList Where ID=") +
                                            QString::number(lngOrderType))
                           : nullptr;
  // Without a row or a system database, the report folder and template keep the values they had
  // before the call.
  if (!rs || rs->Eof()) return 31;
  mstrParentPath = vb::CStr(rs->Value(QStringLiteral("ParentPath")));
  mstrRptFile = vb::CStr(rs->Value(QStringLiteral("RptFileName")));
  return qint32(vb::Val(vb::CStr(rs->Value(QStringLiteral("GridType")))));
}

void dlgFindOrder::LoadOrderList() {
  ErrorTrap(kFindSource, QStringLiteral("LoadOrderList"), [&] {
    // Form_Unload saves the kind last selected, so the general list opens on it again. Kind 41 is
    // used when nothing is stored.
    mlngOrderType = qint32(vb::Val(vb::CStr(mdlReg::GetSettingValue(QStringLiteral("OrderListIndex"), 41))));
    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From OrderList where IsHide=0 Order  By SoftID,ID"));
    if (!rs) return;
    const qint32 wanted = mlngOrderType;
    {
      const QSignalBlocker block(cmbType);
      cmbType->clear();
    }
    int select = -1;
    for (; !rs->Eof(); rs->MoveNext()) {
      const qint32 kind = qint32(vb::Val(vb::CStr(rs->Value(QStringLiteral("OrderType")))));
      // Qt may select the first entry added to an empty combo box by itself. Blocking the signal
      // keeps the kind set-up from running for a kind nobody chose.
      const QSignalBlocker block(cmbType);
      cmbType->addItem(vb::CStr(rs->Value(QStringLiteral("Name"))) + QStringLiteral("[ ") + QString::number(kind) +
                           QStringLiteral("]"),
                       kind);
      // The entry was just appended, so its index is the count less one. If two rows carry the
      // wanted kind, the later one is selected.
      if (kind == wanted) select = cmbType->count() - 1;
    }
    {
      const QSignalBlocker block(cmbType);
      // Clears any selection Qt made during filling. If the wanted kind were the first entry,
      // index 0 would already be current, and setting it below would raise no signal and skip the
      // kind set-up.
      cmbType->setCurrentIndex(-1);
    }
    if (select >= 0) cmbType->setCurrentIndex(select);  // runs the kind set-up
  });
}

// Runs on every unblocked index change, whether by the user or by code; clearing the box gives
// index -1, which is ignored. The filter panel is closed, with its flag and button caption reset
// together.
void dlgFindOrder::cmbType_Click() {
  if (cmbType->currentIndex() < 0) return;
  mlngOrderType = cmbType->currentData().toInt();
  frameLine->hide();
  mbShowSql = false;
  cmdSql->setText(QStringLiteral("设置过滤条件"));
  mlngGridType = InitOrderKind(mlngOrderType);
  mdlGridEx::PrepareGrid(grdPage, mlngGridType, true, 0);
  mdlGridEx::PrepareGrid(grdSum, mlngGridType, false, 0);
  {
    // The list holds the templates of the current kind alone, so that the remembered index
    // counts among them.
    const QSignalBlocker block(cmbFile);
    cmbFile->clear();
    mdlRpt::LoadDefaultReportFiles(mlngOrderType, mstrRptFile, cmbFile);
    if (cmbFile->count() > 0 && cmbFile->currentIndex() < 0) cmbFile->setCurrentIndex(0);
  }
  // Called directly because the combo's signals were blocked, and because its connected signal,
  // activated, is raised by the user's choice and not by setCurrentIndex.
  cmbFile_Click();
}

// With no template listed, mstrRptFile keeps the file name InitOrderKind read. Otherwise the index
// is stored per kind, so the key for kind 41 ends in 41 and kinds do not disturb each other's
// choice.
void dlgFindOrder::cmbFile_Click() {
  if (cmbFile->currentIndex() < 0) return;
  mdlReg::SaveSettingValue(QStringLiteral("dlgFindOrder") + cmbFile->objectName() + QString::number(mlngOrderType),
                           cmbFile->currentIndex());
  mstrRptFile = cmbFile->currentText();
}

// ---- Rows -----------------------------------------------------------------------------------

void dlgFindOrder::grdPage_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol) {
  Q_UNUSED(newCol);
  // Moving sideways within a row changes no bill, so it neither clears a picture nor emits the
  // signal.
  if (oldRow == newRow) return;
  ErrorTrap(kFindSource, QStringLiteral("grdPage_RowColChange"), [&] {
    // The old position is checked against the present size because the grid may have been refilled
    // with fewer rows or other columns since.
    if (oldCol >= 0 && oldCol < grdPage->Cols() && grdPage->ColKey(oldCol) == QLatin1String("Price") &&
        oldRow >= grdPage->FixedRows() && oldRow < grdPage->Rows())
      grdPage->SetCell(flexcpPicture, oldRow, oldCol, QVariant());
    const int idCol = grdPage->ColIndex(QStringLiteral("ID"));
    // On a heading row, or in a grid without an ID column, mlngObjID keeps the last bill's ID.
    if (idCol < 0 || newRow < grdPage->FixedRows() || newRow >= grdPage->Rows()) return;
    mlngObjID = qint32(vb::Val(grdPage->TextMatrix(newRow, idCol)));
    if (mlngObjID > 0) emit CurrentBillChanged(mlngObjID);
  });
}

RecordsetPtr dlgFindOrder::GetRsByID(qint32 lID) {
  // Declared outside the trapped block so that it can still be returned, as null, if the query
  // fails. Callers have to test for that.
  RecordsetPtr rs;
  ErrorTrap(kFindSource, QStringLiteral("GetRsByID"), [&] {
    rs = gSys.DB->OpenRs(QStringLiteral("Select * From Pub_TypeDetail Where ID=") + QString::number(lID));
  });
  return rs;
}

void dlgFindOrder::LoadSetUp() {
  // currentIndexChanged also fires when code changes the selection. SetHiddenKindEntry and
  // LoadOrderList rely on that, and filling the box needs a QSignalBlocker for the same reason.
  connect(cmbType, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { cmbType_Click(); });
  connect(cmbFile, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbFile_Click(); });
  connect(grdPage, &FlexGrid::AfterRowColChange, this, &dlgFindOrder::grdPage_AfterRowColChange);
  // Both grids are prepared from the same grid type, so equal column numbers belong together.
  // Copying the width keeps each total under its column; column 0 is left out.
  connect(grdPage, &FlexGrid::AfterUserResize, this, [this](int, int col) {
    if (col > 0 && col < grdSum->Cols()) grdSum->SetColWidth(col, grdPage->ColWidth(col));
  });
  // Scrolling the totals grid sideways moves the list with it, so the two stay aligned.
  connect(grdSum, &FlexGrid::AfterScroll, this, [this](int, int, int, int newLeftCol) {
    if (newLeftCol >= 0 && newLeftCol < grdPage->Cols()) grdPage->SetLeftCol(newLeftCol);
  });
}

// ---- Close ----------------------------------------------------------------------------------

void dlgFindOrder::Form_Unload() {
  // One closing can pass through both closeEvent and done, so the work is done on the first call.
  // A window that was never shown saves nothing, which keeps its unloaded widgets from overwriting
  // the stored settings.
  if (mbUnloaded || !mbLoaded) return;
  mbUnloaded = true;
  ResumeNext([&] { mdlReg::SaveFormPositionEx(this, mstrPosSuffix); });
  ResumeNext([&] {
    if (mlngGridType != 0) mdlGridEx::SaveGridColWidths(grdPage, mlngGridType);
  });
  ResumeNext([&] {
    mdlReg::SaveSettingValue(QStringLiteral("AuditListIndex"), cmbAutdit->currentIndex());
    // With no kind selected the stored one is left alone, instead of being replaced by the 0 that
    // empty data would give.
    if (cmbType->currentIndex() >= 0) mdlReg::SaveSettingValue(QStringLiteral("OrderListIndex"), cmbType->currentData().toInt());
    mdlReg::SaveSettingValue(QStringLiteral("chkShowWSF"), chkShowWSF->isChecked() ? 1 : 0);
    mdlReg::SaveSettingValue(QStringLiteral("chkShowDel"), chkShowDel->isChecked() ? 1 : 0);
  });
  // Cleared after the saves, so code that reads these fields once the window has closed finds no
  // mode set.
  mlngMsgID = 0;
  mlngModal = 0;
}

void dlgFindOrder::closeEvent(QCloseEvent* e) {
  Form_Unload();
  QDialog::closeEvent(e);
}

// Accepting or rejecting the dialog from code arrives here, so the settings are saved on this path
// as well, before the base class hides the window.
void dlgFindOrder::done(int r) {
  Form_Unload();
  QDialog::done(r);
}
