// The venue mode's frame: opening (InitEx), the set-up on load, the common start and end of the
// loading, the confirm path, the keys and the left list.
#include "venue/VenueMode.h"

#include "billwindow/BillWidgets.h"
#include "billwindow/dlgOrder.h"
#include "bills/mdlJxcTables.h"
#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "common/Vb.h"
#include "fields/mdlFieldCheck.h"
#include "goods/mdlMtl.h"
#include "grid/clsMtl.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "grid/mdlGridSel.h"
#include "grid/mdlGridTree.h"
#include "lists/mdlCmbList.h"
#include "lists/mdlCode.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "platform/db/DataLink.h"
#include "venue/clsHotel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace mdlHotel {

namespace {
const QString kWinSource = QStringLiteral("dlgOrder");
// What the window's keys do, after its caption.
const QString kShortcutCaption = QStringLiteral(" 【快捷键 F5增加消费 F7开始结账 F8确定 F9保存 F10打印】");
}  // namespace

// The widgets exist from construction on, so InitEx and the set-up calls can use them. Those of
// the checkout stay null where the window has no frameFkType or frameQD, which is why their users
// test for null.
VenueMode::VenueMode(dlgOrder& window) : w_(window) { BuildWidgets(); }

// Only creates and places the widgets. The left list and transfer buttons are connected later in
// LeftListSetUp, the checkout controls in CheckoutSetUp, so nothing built here reacts before
// InitHotelForm has run.
void VenueMode::BuildWidgets() {
  using mdlJxc::BillNamed;
  dlgOrder& w = w_;
  // The tree, the left list and its transfer buttons share the left column of the line area.
  frameLeft = BillNamed(new QWidget, "frameLeft");
  auto* left = new QVBoxLayout(frameLeft);
  left->setContentsMargins(0, 0, 0, 0);
  treeNavigate = BillNamed(new QTreeWidget, "treeNavigate");
  treeNavigate->setHeaderHidden(true);
  left->addWidget(treeNavigate, 1);
  if (FlexGrid* grdLeft = w.grdLeft()) {
    // The frame takes the list's place in the splitter before the list goes into the frame's
    // layout. The other way round, addWidget would already have moved the list to a new parent and
    // it would no longer be found at index 0.
    if (w.elcGrid && w.elcGrid->indexOf(grdLeft) == 0) w.elcGrid->replaceWidget(0, frameLeft);
    left->addWidget(grdLeft, 1);
  }
  // 0 moves rows from the left list into the bill (rightwards), 1 moves them back.
  auto* moves = new QHBoxLayout;
  cmdSelect[0] = BillNamed(new QPushButton(QStringLiteral(">>")), "cmdSelect");
  cmdSelect[1] = BillNamed(new QPushButton(QStringLiteral("<<")), "cmdSelect");
  for (int i = 0; i < 2; ++i) {
    // Both buttons carry the same name; the Index property tells them apart.
    cmdSelect[size_t(i)]->setProperty("Index", i);
    moves->addWidget(cmdSelect[size_t(i)]);
  }
  left->addLayout(moves);

  lblDate = BillNamed(new QLabel, "lblDate");
  lblTipMsg = BillNamed(new QLabel, "lblTipMsg");
  if (w.lblFlag && w.lblFlag->parentWidget())
    if (auto* grid = qobject_cast<QGridLayout*>(w.lblFlag->parentWidget()->layout())) {
      grid->addWidget(lblDate, 0, 6);
      grid->addWidget(lblTipMsg, 1, 6);
    }
  // The window owns the timer, and it is not started here.
  Timer1 = new QTimer(&w);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);

  // The checkout's controls: the payment kinds in frameFkType, the amount on account and the
  // signed bill in frameQD.
  static const char* const kFkTypeCaptions[] = {"签单", "挂账", "免费", "退单", "退押金", "开发票"};
  if (w.frameFkType) {
    auto* fk = new QVBoxLayout(w.frameFkType);
    fk->setContentsMargins(2, 2, 2, 2);
    // The position is the option number that chkFkType_Click hands to the checkout rules, so the
    // order of the captions must match the kFk constants. Reordering them would run another
    // option's rule under the caption.
    for (int i = 0; i < 6; ++i) {
      chkFkType[size_t(i)] = BillNamed(new QCheckBox(QString::fromUtf8(kFkTypeCaptions[i])), "chkFkType");
      chkFkType[size_t(i)]->setProperty("Index", i);
      fk->addWidget(chkFkType[size_t(i)]);
    }
    FrameGZ = BillNamed(new QWidget, "FrameGZ");
    auto* gz = new QVBoxLayout(FrameGZ);
    gz->setContentsMargins(0, 0, 0, 0);
    gz->addWidget(new QLabel(QStringLiteral("请输入挂账金额")));
    txtGZMoney = BillNamed(new QLineEdit, "txtGZMoney");
    gz->addWidget(txtGZMoney);
    // Hidden until the rules report the amount on account as shown; CheckoutShowControls then
    // switches it.
    FrameGZ->setVisible(false);
    fk->addWidget(FrameGZ);
    fk->addStretch(1);
  }
  if (w.frameQD) {
    auto* qd = new QGridLayout(w.frameQD);
    qd->setContentsMargins(2, 2, 2, 2);
    txtUser = BillNamed(new QLineEdit, "txtUser");
    txtPwd = BillNamed(new QLineEdit, "txtPwd");
    txtPwd->setEchoMode(QLineEdit::Password);
    txtQDMoney = BillNamed(new QLineEdit, "txtQDMoney");
    qd->addWidget(new QLabel(QStringLiteral("用户")), 0, 0);
    qd->addWidget(txtUser, 0, 1);
    qd->addWidget(new QLabel(QStringLiteral("密码")), 1, 0);
    qd->addWidget(txtPwd, 1, 1);
    qd->addWidget(new QLabel(QStringLiteral("签单金额")), 2, 0);
    qd->addWidget(txtQDMoney, 2, 1);
    cmdOK = BillNamed(new QPushButton(QStringLiteral("确定")), "cmdOK");
    cmdExit = BillNamed(new QPushButton(QStringLiteral("取消")), "cmdExit");
    qd->addWidget(cmdOK, 3, 0);
    qd->addWidget(cmdExit, 3, 1);
  }
}
VenueMode::~VenueMode() = default;

// Prepares the model and the units but touches no widget. A null unit raises an error before any
// field of the model is set. It has to run before InitHotelForm, which reads the kind, the tables
// and the unit from here.
void VenueMode::InitEx(const HotelPtr& hotel, qint32 orderType, qint32 modal, qint32 objID, const QString& msg) {
  mdlJxc::OrderModel& m = w_.Model();
  ErrorTrap(kWinSource, QStringLiteral("InitEx"), [&] {
    if (!hotel) RaiseError(91, QStringLiteral("No venue unit"));
    // The kind is the window's OrderList ID as well.
    m.mlngID = orderType;
    m.mlngOrderType = orderType;
    m.mlngModal = modal;
    m.mlngObjID = objID;
    m.mbHotelMode = true;
    const QString kindProp = mdlJxc::GetOrderDetailTable(orderType);
    m.mstrTableProp = kindProp;
    m.InitOrderInfo(m.mlngID, m.mlngOrderType, m.mlGridType, m.mlGridTypeC, m.mstrCaption, m.mlngBusinessType,
                    m.mlngOutType, m.mstrPreCode, m.mlRelGridType, m.mstrParentPath, m.mstrRptFileName);
    // Falls back to the detail table of the kind when InitOrderInfo leaves the name empty.
    if (m.mstrTableProp.isEmpty()) m.mstrTableProp = kindProp;
    m.mbChanged = false;
    // Taken from the unit as received, so later changes to the working unit do not affect it.
    mlngFlagF = hotel->FlagF;
    // The window edits the clone; mSrcHotel still points at the caller's own object.
    mHotel = hotel->Clone();
    mSrcHotel = hotel;
    m.mcOrder = std::make_shared<clsOrder>();
    m.mstrMsg = msg;
    // Stays 2 unless RefreshOwnerList saves successfully and sets it to 1, so the result tells a
    // saved bill from one that was closed without saving.
    m.mRet = 2;
    m.mlngRelOper = 0;
    mlngKDModal = hotel->IsHotel;
    // The bill's goods totals go to the working unit, its discount to new lines.
    m.mcHotel = mHotel;
    m.mdHotelAgio = mHotel->Agio;
  }, QStringLiteral("cHotle"));
}

// InitEx sets this value from the unit's IsHotel, so a different mode has to be given after
// InitEx. RefreshOwnerList passes it on to the next window.
void VenueMode::SetKDModal(qint32 lType) { mlngKDModal = lType; }

// Connects the handlers first, then loads the unit for the command, and only then fills the lists
// and the money fields, because the loading can change the amounts they show. Fields the panel
// does not have are skipped.
void VenueMode::InitHotelForm() {
  dlgOrder& w = w_;
  mdlJxc::OrderModel& m = w.Model();
  for (QWidget* hidden : std::initializer_list<QWidget*>{w.lblAuthMan, w.lblAuthDate, w.txtAuthDate, w.txtAuthMan})
    if (hidden) hidden->setVisible(false);
  w.tbrProp->setVisible(false);
  w.tbrRelOper->setVisible(false);
  treeNavigate->setProperty("Tag", m.mstrTableGroup);
  if (!m.mstrTableGroup.isEmpty()) mdlGridEx::PrepareGrid(w.grdLeft(), m.mlRelGridType, true, 0);
  // An amount handed over of 0 counts as not entered yet and starts as the amount to collect. It
  // is worked out again after the loading.
  if (mHotel && mHotel->BKZFMoney == 0) mHotel->BKZFMoney = mHotel->SSMoney();
  LeftListSetUp();
  LinesSetUp();
  CheckoutSetUp();
  LoadOrderEx();

  ControlItems* items = w.CtrlItems();
  if (items) {
    for (const QString& name : {QStringLiteral("inaccount"), QStringLiteral("SKMode")}) {
      ControlItem* item = items->GetItem(name);
      if (!item || !item->cmbBox) continue;
      mdlSystem::LoadCmbList(item->cmbBox, name, true);
      // Each list starts on its first entry; an empty one has nothing to select.
      if (item->cmbBox->count() > 0) item->cmbBox->setCurrentIndex(0);
    }
  }
  w.setWindowTitle(m.mstrCaption + kShortcutCaption);

  ControlItem* handed = items ? items->GetItem(QStringLiteral("BKZFMoney")) : nullptr;
  if (handed && mHotel) {
    // Read again after LoadOrderEx. With 120 to collect, BKZFMoney becomes 120 and the change is
    // left alone; with -80, BKZFMoney becomes 0 and ZLMoney 80.
    const double toCollect = mHotel->SSMoney();
    if (toCollect >= 0) {
      mHotel->BKZFMoney = toCollect;
    } else {
      // The deposit is more than is owed: nothing is handed over and the excess is change.
      mHotel->BKZFMoney = 0;
      mHotel->ZLMoney = std::abs(toCollect);
    }
    handed->SetText(Decimal::NumText(mHotel->BKZFMoney));
    if (handed->txtBox) {
      handed->txtBox->setCursorPosition(0);
      // With the whole amount selected, the first digit typed replaces the proposal instead of
      // being added to it.
      handed->txtBox->selectAll();
      // The amount handed over is where the cashier starts.
      handed->txtBox->setFocus();
    }
    // items needs no test here: handed could only be found through it.
    if (ControlItem* change = items->GetItem(QStringLiteral("ZLMoney")))
      change->SetText(Decimal::NumText(mHotel->ZLMoney));
  }
}

// Modules 21 and 22 ignore isHotel. Module 24 always says 房间 but takes the table Hotel for 1 and
// YL_Hotel otherwise. In the remaining modules isHotel decides both, so module 26 with 0 gives 手牌
// and YL_SP, and with 1 gives 房间 and Hotel.
UnitKind UnitKindFor(qint32 softID, qint32 isHotel) {
  const QString room = QStringLiteral("房间");
  const QString hotelTable = QStringLiteral("Hotel");
  if (softID == 21) return {room, hotelTable};
  if (softID == 22) return {QStringLiteral("餐桌"), QStringLiteral("CY_Table")};
  if (softID == 24) return {room, isHotel == 1 ? hotelTable : QStringLiteral("YL_Hotel")};
  return isHotel == 1 ? UnitKind{room, hotelTable} : UnitKind{QStringLiteral("手牌"), QStringLiteral("YL_SP")};
}

void VenueMode::SetFlagLabel(const QString& text, int fontSize) {
  // Reads the present state first, so the label's other settings survive the change of text and
  // size.
  mdlJxc::OrderLabelState s = w_.Label(mdlJxc::OrderLabel::Flag);
  s.caption = text;
  s.fontSize = fontSize;
  w_.SetLabel(mdlJxc::OrderLabel::Flag, s);
}

void VenueMode::ShowUnitInHeader() {
  // True writes the unit into the controls; the Enter rule of the header uses false for the
  // opposite direction.
  if (mHotel && w_.CtrlItems()) mHotel->SerialControls(true, w_.CtrlItems());
}

// The date comes from dtpDate even while that box is hidden, so LoadOrderEx has to set it before a
// command's loading asks for a code. Without the box the date is passed empty.
QString VenueMode::NewBillCode(const QString& table) {
  mdlJxc::OrderModel& m = w_.Model();
  QString date = w_.dtpDate ? w_.dtpDate->date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
  return mdlSystem::GetOrderCode(QStringLiteral("BillCode"), table.isEmpty() ? m.mstrTable : table, QString(), 0,
                                 m.mstrPreCode, m.mstrFormat, date);
}

// Settles the date, the unit's kind and its table first, because the command's loading builds on
// them, and fills the header boxes last. The return value carries no result.
bool VenueMode::LoadOrderEx() {
  dlgOrder& w = w_;
  mdlJxc::OrderModel& m = w.Model();
  ErrorTrap(kWinSource, QStringLiteral("LoadOrderEx"), [&] {
    if (!mHotel) RaiseError(91, QStringLiteral("No venue unit"));
    w.chkFZUnit->setVisible(false);
    // The box is hidden just below but still supplies the date for NewBillCode.
    w.dtpDate->setDate(QDate::currentDate());
    w.dtpDate->setVisible(false);
    m.mlngPropType = 1;
    lblDate->setText(QStringLiteral("时间:\n") + NowText());
    lblDate->setMinimumHeight(40);
    w.chkShowFZInPut->setVisible(false);

    // A reservation in these modules is always for a room.
    if ((gSoftID == 26 || gSoftID == 27 || gSoftID == 29) && m.mlngMsgID == 1163) {
      // Has to happen before UnitKindFor: with IsHotel 0 these modules would get 手牌 and YL_SP
      // instead of 房间 and Hotel.
      mHotel->IsHotel = 1;
      mlngKDModal = 1;
    }
    const UnitKind kind = UnitKindFor(gSoftID, mHotel->IsHotel);
    mstrUnitName = kind.name;
    mstrHotelTable = kind.table;
    SetFlagLabel(mstrUnitName + QStringLiteral("号：") + mHotel->Code, 11);

    LoadForCommand(m.mlngMsgID);

    // Written after the command's loading, so that the boxes show the code and date it left in the
    // unit.
    w.txtCode->setText(mHotel->BillCode);
    w.txtBillDate->setText(mHotel->BillDate);
    for (QLabel* label : w.findChildren<QLabel*>())
      if (label->text() == QStringLiteral("制单日期")) label->setText(QStringLiteral("制单时间"));
    // The current user replaces whatever name the loading brought along.
    mHotel->BillMan = gSys.UserName;
    w.txtBillMan->setText(mHotel->BillMan);
  }, QStringLiteral("MSGID=") + QString::number(m.mlngMsgID));
  return false;
}

// The confirm path: check the header fields, save, print if asked, close, and for some commands
// open the next window. A failed check or save returns early and leaves the window open with its
// input.
void VenueMode::RefreshOwnerList() {
  dlgOrder& w = w_;
  mdlJxc::OrderModel& m = w.Model();
  if (w.CtrlItems() && !mdlControl::IsValidData(w.CtrlItems())) return;
  if (!SaveOrderEx()) return;
  m.mRet = 1;
  // Cleared before close(), so that the window no longer counts as changed when it closes.
  m.mbChanged = false;
  const qint32 msgID = m.mlngMsgID;
  // Only these two commands go on with another window for the same unit, and only with mlngRelOper
  // at 1.
  const bool next = (msgID == 1162 || msgID == 1164) && m.mlngRelOper == 1;
  // The bill is printed while its window still holds it.
  if ((msgID == 1166 && m.mlngRelOper == 1) || (msgID == 1162 && w.mlPrintOrder == 1))
    w.ProcPrintPreview(0, w.chkPriintDirect->isChecked() ? 1 : 0, 0, 0);
  // The window deletes itself on close and this mode goes with it. What the next window needs is
  // copied into locals first, and the shared pointer keeps the unit alive.
  const HotelPtr unit = mHotel;
  const qint32 kdModal = mlngKDModal;
  w.close();
  if (next && unit) {
    // The next window derives its order type from IsHotel, so the unit gets back the mode this
    // window worked in.
    unit->IsHotel = kdModal;
    ShowHotelOrder(msgID, unit);
  }
}

// True means the key is used up. F5 and F7 return true even when their button is hidden or
// disabled, so the key does not go on to do something else. Combinations with Ctrl or Alt are left
// to others.
bool VenueMode::KeyPressed(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) return false;
  dlgOrder& w = w_;
  auto press = [](QAction* a) {
    if (!a || !a->isVisible() || !a->isEnabled()) return false;
    a->trigger();
    return true;
  };
  switch (key) {
    case Qt::Key_F5:  // add a consumption line, where the window takes them
      if (w.tbrRelOper->isVisible()) press(dlgOrder::FindButton(w.tbrRelOper, QStringLiteral("Add")));
      return true;
    case Qt::Key_F7:  // from adding consumption on to the checkout
      if (w.tbrTop[1]->isVisible()) press(dlgOrder::FindButton(w.tbrTop[1], QStringLiteral("JZ")));
      return true;
    case Qt::Key_F8: w.CmdBarsExecute(1); return true;
    case Qt::Key_F9: w.CmdBarsExecute(2); return true;
    case Qt::Key_F10: w.CmdBarsExecute(3); return true;
    default: return false;
  }
}

void VenueMode::LeftListSetUp() {
  dlgOrder& w = w_;
  FlexGrid* left = w.grdLeft();
  // The property marks the list as connected. A second run would connect the handlers again, and
  // one double click would then move the rows twice.
  if (!left || left->property("VenueConnected").toBool()) return;
  left->setProperty("VenueConnected", true);
  // The list is read-only: a double click moves rows, it never edits.
  QObject::connect(left, &FlexGrid::BeforeEdit, &w, [](int, int, bool& cancel) { cancel = true; });
  // A double click does the same as the ">>" button, including its choice by command.
  QObject::connect(left, &FlexGrid::DblClick, &w, [this] { CmdSelectClick(0); });
  QObject::connect(left, &FlexGrid::MouseDown, &w, [this](int button, int, double, double) {
    if (button == 2) w_.ShowPopupMenu(3);
  });
  QObject::connect(left, &FlexGrid::AfterRowColChange, &w, [this](int oldRow, int, int newRow, int) {
    // Moving between columns of the same row must not filter the bill again.
    if (oldRow == newRow) return;
    LeftRowChanged(newRow);
  });
  QObject::connect(left, &FlexGrid::AfterCollapse, &w, [this](int row, int state) { LeftNodeExpanded(row, state); });
  for (int i = 0; i < 2; ++i)
    QObject::connect(cmdSelect[size_t(i)], &QPushButton::clicked, &w, [this, i] { CmdSelectClick(i); });
  // The window's keys the caption names go through the mode (F5 and F7 are not the confirm here).
  for (QShortcut* sc : w.findChildren<QShortcut*>()) {
    const QKeySequence k = sc->key();
    // Qt treats two enabled shortcuts for one key in the same window as ambiguous and activates
    // neither in the normal way, so the existing ones are switched off. The new ones are created
    // after this loop and are therefore not caught by it.
    if (k == QKeySequence(Qt::Key_F5) || k == QKeySequence(Qt::Key_F7)) sc->setEnabled(false);
  }
  for (int key : {Qt::Key_F5, Qt::Key_F7}) {
    auto* sc = new QShortcut(QKeySequence(key), &w);
    sc->setContext(Qt::WindowShortcut);
    QObject::connect(sc, &QShortcut::activated, &w, [this, key] { KeyPressed(key, Qt::NoModifier); });
  }
}

void VenueMode::LeftRowChanged(int row) {
  ErrorTrap(kWinSource, QStringLiteral("grdLeft_AfterRowColChange"), [&] {
    FlexGrid* left = w_.grdLeft();
    // Only at 1 does the left list hold the stays of the bill. In other commands, selecting a row
    // there must leave the bill lines as they are. Fixed rows and rows past the end are ignored.
    if (mlngLeftList != 1 || row < left->FixedRows() || row >= left->Rows()) return;
    const int idCol = left->ColIndex(QStringLiteral("ID"));
    const int codeCol = left->ColIndex(QStringLiteral("BillCode"));
    // Without an ID column the object number becomes 0.
    w_.Model().mlngObjID = idCol >= 0 ? qint32(vb::Val(left->TextMatrix(row, idCol))) : 0;
    QString code = codeCol >= 0 ? left->TextMatrix(row, codeCol) : QString();
    // A main unit with merged units shows the lines of the whole group.
    if (left->IsSubtotal(row) && left->GetNode(row).Children() > 0) code.clear();
    UpdateGridShow(w_.grdPage(), code);
  });
}

// Loads children on demand. An unread node holds one placeholder row whose row data says what is
// to be read; once real rows stand there, neither marker should match and opening the node again
// reads nothing.
void VenueMode::LeftNodeExpanded(int row, int state) {
  ErrorTrap(kWinSource, QStringLiteral("grdLeft_AfterCollapse"), [&] {
    FlexGrid* left = w_.grdLeft();
    if (state != 0 || row < left->FixedRows() || row >= left->Rows() || !left->IsSubtotal(row)) return;
    const FlexNode node = left->GetNode(row);
    const FlexNode child = node.GetNode(flexNTFirstChild);
    if (!child) return;
    const qint32 placeholder = left->RowData(child.Row()).toInt();
    const mdlJxc::OrderModel& m = w_.Model();
    if (placeholder == mdlGridEx::kTreeNoSubLevel) {
      // This group table links its items through GroupID, the others through ObjID. The name is
      // compared without regard to case.
      const QString key = m.mstrTableGroupEx.toLower() == QLatin1String("pub_cjb") ? QStringLiteral("GroupID")
                                                                                   : QStringLiteral("ObjID");
      mdlGridEx::LoadGridChild(left, gSys.DB.get(), m.mstrTableGroupEx, node, key, QString());
    } else if (placeholder == mdlGridEx::kTreeHasSubLevel) {
      mdlGridEx::LoadGridIndex(left, gSys.DB.get(), m.mstrTableGroup, node);
    }
  });
}

// What the two buttons do depends on the command, and a command not listed here does nothing. In
// 1162, 1163 and 1164 button 0 takes from the tree, in 1167 and 1168 it takes from the left list.
void VenueMode::CmdSelectClick(int index) {
  dlgOrder& w = w_;
  FlexGrid* left = w.grdLeft();
  FlexGrid* page = w.grdPage();
  const qint32 msgID = w.Model().mlngMsgID;
  // A unit or goods item of the tree is taken as a double click on it takes it.
  auto takeTreeItem = [this] {
    // Sending the tree's own signal runs the same handler as a real double click, so both ways
    // follow the same rules. Without a current item nothing happens.
    if (QTreeWidgetItem* item = treeNavigate->currentItem()) emit treeNavigate->itemDoubleClicked(item, 0);
  };
  switch (msgID) {
    case 1162:
    case 1163:
      if (index == 0)
        takeTreeItem();
      else if (!OwnUnitSelected())
        mdlGridEx::GridSelSrcToDst(page, left);
      break;
    case 1164:
      if (index == 0) {
        takeTreeItem();
      } else {
        // Here button 1 also adds to the bill: each selected row of the left list becomes a bill
        // line. A new object per row keeps one row's values out of the next.
        for (int i = 0; i < left->SelectedRows(); ++i) {
          const int row = left->SelectedRow(i);
          if (row < left->FixedRows()) continue;
          auto line = std::make_shared<clsMtl>();
          mdlMtl::UpdateGridRowToMtlEx(left, row, line.get());
          w.Model().InsertMtl(*line, true);
        }
      }
      break;
    case 1167:
      if (index == 0)
        mdlGridEx::GridSelSrcToDst(left, page, true, false);
      else
        mdlGridEx::GridSelSrcToDst(page, left, true, true);
      break;
    // Differs from 1167 only in the two flags for the way into the bill, which are swapped; the
    // way back is identical.
    case 1168:
      if (index == 0)
        mdlGridEx::GridSelSrcToDst(left, page, false, true);
      else
        mdlGridEx::GridSelSrcToDst(page, left, true, true);
      break;
    default: break;
  }
}

// Called before rows leave the bill. True calls off the move for the whole selection, not just for
// the unit's own row. Without a working unit or a Code column there is nothing to compare, and the
// move goes ahead.
bool VenueMode::OwnUnitSelected() {
  FlexGrid* page = w_.grdPage();
  const int codeCol = page ? page->ColIndex(QStringLiteral("Code")) : -1;
  if (!mHotel || codeCol < 0) return false;
  for (int i = 0; i < page->SelectedRows(); ++i) {
    const int row = page->SelectedRow(i);
    if (row < page->FixedRows() || page->TextMatrix(row, codeCol) != mHotel->Code) continue;
    // The bill is opened for this unit: without it the others would hang under a unit never
    // opened.
    MsgBox(QStringLiteral("已经开单的房间不能删除也不能退单！"), vbExclamation);
    // Takes the row out of the selection, so that pressing the button again moves the remaining
    // rows.
    page->SetIsSelected(row, false);
    return true;
  }
  return false;
}

void VenueMode::Closing() {}

namespace {
// The venue window the opener showed last; a new one closes it.
QPointer<dlgOrder>& OpenedVenueWindow() {
  // A QPointer becomes null by itself when the window is deleted, so no dangling pointer is left
  // between two openings.
  static QPointer<dlgOrder> window;
  return window;
}

// Returns null without a unit, or when the earlier venue window is still visible after close(); in
// that case no new window is made.
dlgOrder* OpenVenueWindowOfKind(qint32 msgID, const HotelPtr& hotel, qint32 orderType) {
  if (!hotel) return nullptr;
  if (QPointer<dlgOrder>& old = OpenedVenueWindow(); old) {
    old->close();
    if (old && old->isVisible()) return nullptr;  // the user kept it open
  }
  auto* w = new dlgOrder(frmMain::Widget());
  w->setAttribute(Qt::WA_DeleteOnClose);
  // The loading depends on both the unit and the command number, so InitEx and SetMsgID come
  // before show().
  w->InitEx(hotel, orderType, 1, 0, QString());
  w->SetMsgID(msgID);
  OpenedVenueWindow() = w;
  w->show();
  return w;
}
}  // namespace

// The order type follows from the command and the unit's IsHotel, so IsHotel must be right before
// the call.
dlgOrder* OpenVenueWindow(qint32 msgID, const HotelPtr& hotel) {
  if (!hotel) return nullptr;
  return OpenVenueWindowOfKind(msgID, hotel, GetHotelOrderType(msgID, hotel->IsHotel));
}

// Has to run before the first venue window is wanted, as the bill window gets its mode from this
// factory. Each window receives a mode of its own.
void InstallVenueMode() {
  mdlJxc::VenueModeFactory() = [](dlgOrder& window) -> std::unique_ptr<mdlJxc::IVenueMode> {
    return std::make_unique<VenueMode>(window);
  };
  // The caller supplies the order type here, so it is used as given and not derived from the unit.
  HotelWindowOpener() = [](qint32 msgID, const HotelPtr& hotel, qint32 orderType) {
    OpenVenueWindowOfKind(msgID, hotel, orderType);
  };
}

}  // namespace mdlHotel
