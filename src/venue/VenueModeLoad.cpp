// The venue mode's loading per command (the branches of LoadOrderEx): what the command's unit
// gets (codes, dates, prices), which grids and trees are filled, and which options show.
#include "venue/VenueMode.h"

#include "billwindow/dlgOrder.h"
#include "common/Decimal.h"
#include "common/Vb.h"
#include "common/ErrorTrap.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridTree.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ControlTag.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"
#include "system/mdlNewID.h"
#include "system/mdlReg.h"
#include "trees/mdlIndex.h"
#include "venue/clsHotel.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QToolBar>
#include <QTreeWidget>

namespace mdlHotel {

namespace {

// The venue clock moved on by a number of days (fractions too), as a unit keeps its dates.
QString DaysFromNow(double days) {
  return clsHotel::Now().addMSecs(qint64(days * 86400000.0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool InModules(std::initializer_list<qint32> modules) {
  for (qint32 m : modules)
    if (gSoftID == m) return true;
  return false;
}

DataLink& Db() {
  if (!gSys.DB) RaiseError(3704, QStringLiteral("The data file is not open"));
  return *gSys.DB;
}

// The units of `table` that the condition picks, as roots of a tree of units: the tree loader
// reads the merged units of a root that says it has some (HasChild 1), which unit tables do not
// keep, so the query works it out.
QString UnitRootsSql(const QString& table, const QString& condition) {
  return QStringLiteral("Select %1.*, Case When Exists (Select 1 From %1 m Where m.ParentID=%1.ID) Then 1 Else 0 "
                        "End As HasChild From %1 Where ")
             .arg(table) +
         condition + QStringLiteral(" Order By ObjID,OrderNo ");
}

// The stay's own members into the unit: its dates and state, its guest, its deal and its
// money. The unit keeps what is the unit's (its identity and merge link, its list prices and
// minimum) and the checkout's settlement.
void TakeStay(clsHotel& unit, const clsHotel& stay) {
  unit.BeginDate = stay.BeginDate;
  unit.EndDate = stay.EndDate;
  unit.YZDays = stay.YZDays;
  unit.XZDays = stay.XZDays;
  unit.YDLKDate = stay.YDLKDate;
  unit.BillMan = stay.BillMan;
  unit.BillDate = stay.BillDate;
  unit.RemainTimes = stay.RemainTimes;
  unit.RZState = stay.RZState;
  unit.AutoCancel = stay.AutoCancel;
  unit.OutDepartMent = stay.OutDepartMent;
  unit.InDepartMent = stay.InDepartMent;
  unit.Remark = stay.Remark;
  unit.FlagF = stay.FlagF;
  unit.EmpMan = stay.EmpMan;
  unit.OrderCaption = stay.OrderCaption;
  unit.OriginPrice = stay.OriginPrice;
  unit.Price = stay.Price;
  unit.Agio = stay.Agio;
  unit.AgioType = stay.AgioType;
  unit.HourJF = stay.HourJF;
  unit.RateType = stay.RateType;
  unit.TotalSumHK = stay.TotalSumHK;
  unit.TotalPrice = stay.TotalPrice;
  unit.YJMoney = stay.YJMoney;
  unit.Sex = stay.Sex;
  unit.CusSource = stay.CusSource;
  unit.CusType = stay.CusType;
  unit.CusGrade = stay.CusGrade;
  unit.CusArea = stay.CusArea;
  unit.Grade = stay.Grade;
  unit.CustomerCode = stay.CustomerCode;
  unit.Customer = stay.Customer;
  unit.CorpName = stay.CorpName;
  unit.CusCount = stay.CusCount;
  unit.CusAddress = stay.CusAddress;
  unit.Tel = stay.Tel;
  unit.IDClass = stay.IDClass;
  unit.IDNumber = stay.IDNumber;
  unit.IDCard = stay.IDCard;
  unit.Custom1 = stay.Custom1;
  unit.Custom2 = stay.Custom2;
  unit.Custom3 = stay.Custom3;
  unit.Custom4 = stay.Custom4;
  unit.Custom5 = stay.Custom5;
}

// An option of the settings layer as a whole number.
qint32 SettingNumber(const QString& name, qint32 def) {
  return qint32(vb::Val(vb::CStr(mdlReg::GetSettingValue(name, def))));
}

}  // namespace

void VenueMode::AddConsumptionButtons(bool addingConsumption) {
  QToolBar* bar = w_.tbrRelOper;
  struct Button {
    const char* key;
    QString caption;
  };
  const QList<Button> buttons = {
      {"Add", QStringLiteral("增加消费")},
      {"AddLike", QStringLiteral("消费退单")},
      {"Delete", addingConsumption ? QStringLiteral("删除消费") : QStringLiteral("删除")},
  };
  auto add = [bar](const char* key, const QString& caption) {
    QAction* a = dlgOrder::FindButton(bar, QString::fromLatin1(key));
    if (!a) {
      a = new QAction(caption, bar);
      a->setObjectName(QString::fromLatin1(key));
      a->setProperty("Key", QString::fromLatin1(key));
      bar->addAction(a);
    }
    a->setText(caption);
    a->setVisible(true);
    return a;
  };
  for (const Button& b : buttons) add(b.key, b.caption);
  if (addingConsumption) add("PrintNew", QStringLiteral("打印"))->setToolTip(QStringLiteral("打印新增加的消费(Ctrl+P)"));
  if (QAction* rel = dlgOrder::FindButton(bar, QStringLiteral("relorder"))) rel->setVisible(false);
}

void VenueMode::LoadUnitTree(bool topOnly) {
  treeNavigate->clear();
  mdlJxc::OrderModel& m = w_.Model();
  SetControlTag(treeNavigate, m.mstrTableGroup);
  if (m.mstrTableGroup.isEmpty()) return;
  if (topOnly) {
    mdlIndex::LoadIndexEx(treeNavigate, Db(), nullptr, 0);
    return;
  }
  mdlIndex::LoadIndex(treeNavigate, Db(), nullptr, 0);
  if (QTreeWidgetItem* first = treeNavigate->topLevelItem(0)) first->setExpanded(true);
}

void VenueMode::SetLeftList(bool tree, bool list) {
  treeNavigate->setVisible(tree);
  w_.grdLeft()->setVisible(list);
  frameLeft->setVisible(tree || list);
}

void VenueMode::LoadStayOfUnit() {
  if (!mHotel || !mSrcHotel || mHotel->BillCode.isEmpty() || !mHotel->BeginDate.isEmpty()) return;
  // A unit row of the unit table names its stay by BillCode and carries nothing of it (every
  // stay has a start). The window shows, and its save writes back, the unit's own check-in
  // record: every stay and guest field is read from it. The units of one opening share the
  // code, so the record is the one of this unit's code.
  RecordsetPtr rs = Db().OpenRs(QStringLiteral("Select * From Hotel_BKKD Where BillCode=") + SqlStr(mHotel->BillCode) +
                                QStringLiteral(" And Code=") + SqlStr(mHotel->Code));
  if (!rs || rs->Eof()) return;
  clsHotel stay;
  stay.Serial(true, rs.get());
  const HotelPtr src = mSrcHotel->Clone();
  for (clsHotel* h : {mHotel.get(), src.get()}) TakeStay(*h, stay);
  // The caller's unit stays as it was handed over; the window's source is the unit with its stay.
  mSrcHotel = src;
}

void VenueMode::LoadForCommand(qint32 msgID) {
  if (msgID == 1164 || msgID == 1165 || msgID == 1166 || msgID == 1173) LoadStayOfUnit();
  switch (msgID) {
    case 1162: LoadOpening(); break;
    case 1163: LoadReservation(); break;
    case 1164: LoadConsumption(); break;
    case 1165: LoadDeposit(); break;
    case 1166: LoadCheckout(); break;
    case 1167: LoadMerge(); break;
    case 1168: LoadSplit(); break;
    case 1171: LoadUnitChange(); break;
    case 1173:
      ShowUnitInHeader();
      SetLeftList(false, false);
      break;
    case 1180: LoadFastFood(); break;
    case 1194: LoadExpense(); break;
    default: SetLeftList(false, false); break;
  }
}

void VenueMode::LoadOpening() {
  dlgOrder& w = w_;
  mdlJxc::OrderModel& m = w.Model();
  clsHotel& h = *mHotel;
  m.mlngPropType = 3;
  if (h.State == RoomReserved) {
    // A reserved unit opens at the prices its row holds now.
    const HotelPtr stored = GetHotelByCode(h.Code, m.mstrTableGroupEx, QStringLiteral("Code"));
    if (!stored) RaiseError(3021, QStringLiteral("The reserved unit is no longer in ") + m.mstrTableGroupEx);
    h.PriceYJ = stored->PriceYJ;
    h.PriceDay = stored->PriceDay;
  }
  h.BillCode = NewBillCode();
  h.BillDate = NowText();
  h.EndDate = DaysFromNow(1);
  if (h.IsHotel != 0 || gSoftID == 21) {
    h.YZDays = 1;
    h.YJMoney = h.YZDays * h.PriceYJ;
  }
  // Only hotel rooms charged by the day open at the day price; every other unit is timed.
  h.OriginPrice = (gSoftID != 21 || h.HourJF != 0) ? h.PriceHour : h.PriceDay;
  h.Price = h.OriginPrice;
  h.Agio = 1;
  h.CusCount = 1;
  ShowUnitInHeader();
  SetLeftList(true, false);
  LoadUnitTree(true);
  LoadHotelInfo(w.grdPage(), Db(),
                QStringLiteral("Select * From ") + m.mstrTableGroupEx + QStringLiteral("  Where Code=") + SqlStr(h.Code));
  if (InModules({22, 24, 26, 27, 29})) {
    w.chkRelOper->setText(QStringLiteral("开单后立即增加消费"));
    w.chkRelOper->setVisible(true);
    m.mlngRelOper = SettingNumber(QStringLiteral("chkRelOper1162"), 1);
    w.chkRelOper->setChecked(m.mlngRelOper == 1);
  }
  w.chkPrintOrder->setText(QStringLiteral("开单后立即打印单据"));
  w.chkPrintOrder->setVisible(true);
  w.mlPrintOrder = SettingNumber(w.OptionKey(QStringLiteral("chkPrintOrder")), 0);
  w.chkPrintOrder->setChecked(w.mlPrintOrder == 1);
}

void VenueMode::LoadReservation() {
  dlgOrder& w = w_;
  mdlJxc::OrderModel& m = w.Model();
  clsHotel& h = *mHotel;
  m.mlngPropType = 3;
  if (h.FlagF != 3) {
    h.BillCode = NewBillCode();
    h.BillDate = NowText();
    h.BeginDate = DaysFromNow(1);
    h.EndDate = DaysFromNow(2);
    // Hotels hold a reservation until the next day; other venues for about half an hour.
    h.RemainTimes = DaysFromNow(InModules({21, 29}) ? 1.2 : 0.02);
    h.CusCount = 1;
  }
  ShowUnitInHeader();
  const QString table = h.OrderType == 2 ? m.mstrTable : m.mstrTableGroupEx;
  mdlGridEx::LoadGridBySQL(w.grdPage(), gSys.DB.get(),
                           QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code=") + SqlStr(h.Code));
  SetLeftList(true, false);
  LoadUnitTree(true);
}

void VenueMode::LoadConsumption() {
  dlgOrder& w = w_;
  mdlJxc::OrderModel& m = w.Model();
  clsHotel& h = *mHotel;
  w.tbrTop[1]->setVisible(true);
  if (QAction* a = dlgOrder::FindButton(w.tbrTop[1], QStringLiteral("SaveAdd"))) a->setVisible(false);
  if (QAction* a = dlgOrder::FindButton(w.tbrTop[1], QStringLiteral("JZ"))) a->setVisible(true);
  w.chkShowCode->setVisible(true);
  w.chkShowFZInPut->setVisible(true);
  AddConsumptionButtons(true);
  SetLeftList(true, false);
  w.tbrProp->setVisible(false);
  w.tbrRelOper->setVisible(true);
  SetFlagLabel(mstrUnitName + QStringLiteral("号：") + h.Code, 11);
  // The make-up line is written again at checkout; it never shows while consumption is added.
  if (InModules({21, 22, 24})) DelMinConsumeRow(h);
  CalcHotel(h.BillCode, mHotel.get());
  ShowUnitInHeader();
  LoadPropMtlRs(w.grdPage(), m.mstrTableProp, h.BillCode, true);
  mdlGridEx::AddGridTotalRow(w.grdPage(), w.grdSum());
  LoadUnitTree(false);
}

void VenueMode::LoadDeposit() {
  clsHotel& h = *mHotel;
  SetFlagLabel(mstrUnitName + QStringLiteral("号：") + h.Code, 11);
  h.YJMoney = 0;
  h.XZDays = 0;
  h.BillCode = NewBillCode(QStringLiteral("Hotel_YJGL"));
  h.TotalPrice = 0;
  SetLeftList(false, false);
  ShowUnitInHeader();
}

void VenueMode::LoadCheckoutGroup(const QString& table, qint32 rootID, bool merged) {
  FlexGrid* left = w_.grdLeft();
  const QString root = UnitRootsSql(table, QStringLiteral("State=1 And ID=") + QString::number(rootID));
  const QString child = merged ? QStringLiteral("Select * From ") + table + QStringLiteral(" ")
                               : QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID<>") +
                                     QString::number(mHotel->ID);
  mdlGridEx::LoadGridIndexBySQL(table, left, gSys.DB.get(), root, child, QStringLiteral("ParentID"),
                                QStringLiteral("ID"));
}

void VenueMode::LoadCheckout() {
  dlgOrder& w = w_;
  mdlJxc::OrderModel& m = w.Model();
  clsHotel& h = *mHotel;
  FlexGrid* left = w.grdLeft();
  mlngLeftList = 1;
  w.chkRelOper->setText(QStringLiteral("结帐后立刻打印账单"));
  w.chkRelOper->setVisible(true);
  m.mlngRelOper = SettingNumber(QStringLiteral("chkRelOper1166"), 0);
  w.chkRelOper->setChecked(m.mlngRelOper == 1);
  w.frameFkType->setVisible(true);
  for (QPushButton* b : cmdSelect) b->setVisible(false);
  SetFlagLabel(w.lblFlag->text(), 9);
  if (QAction* ok = dlgOrder::FindButton(w.tbrTop[0], QStringLiteral("OK"))) ok->setText(QStringLiteral("结账"));
  SetLeftList(false, true);

  if (h.JSState.isEmpty()) h.FlagF = 0;
  if (h.JSState == kJsSettled) h.FlagF = 3;
  const QString table = m.mstrTableGroupEx;
  if (h.JSState != kJsOnAccount && h.FlagF != 3) {
    // The stays of the merged group: the main unit (when it is still open) with its units.
    if (h.ParentID != 0)
      LoadCheckoutGroup(table, h.ParentID, true);
    else
      LoadCheckoutGroup(table, h.ID, false);
    // A merged unit whose main unit is no longer open is checked out on its own (the tree
    // loader would bring the closed main unit back as the parent of its row).
    if (left->Rows() == left->FixedRows())
      mdlGridEx::LoadGridBySQL(left, gSys.DB.get(),
                               QStringLiteral("Select * From ") + table + QStringLiteral(" Where State=1 And ID=") +
                                   QString::number(h.ID));
    CalcHotels(h, true, mstrHotelTable);
    if (RunsMinConsume()) ApplyMinConsume(h, mstrHotelTable);
    SetFlagLabel(QStringLiteral("消费金额：") + Decimal::NumText(h.TotalSumHK), 9);
  } else {
    // On account or settled: the stays settled under this bill, settled again.
    if (chkFkType[1]) chkFkType[1]->setEnabled(false);
    mdlGridEx::LoadGridBySQL(left, gSys.DB.get(),
                             QStringLiteral("Select * From Hotel_BKKD Where RelBillCode=") + SqlStr(h.BillCode));
    SetFlagLabel(QStringLiteral("结账单号：") + h.BillCode, 9);
    h.JSState.clear();
  }

  FlexGrid* page = w.grdPage();
  page->SetRows(page->FixedRows());
  const int codeCol = left->ColIndex(QStringLiteral("BillCode"));
  // The units of one opening list their shared code each: its lines are one bill's, loaded once.
  QSet<QString> loaded;
  for (int r = left->FixedRows(); r < left->Rows() && codeCol >= 0; ++r) {
    const QString code = left->TextMatrix(r, codeCol);
    if (code.isEmpty() || loaded.contains(code)) continue;
    loaded.insert(code);
    LoadPropMtlRs(page, QStringLiteral("v_HotelXF"), code, false);
  }
  mdlGridEx::AddGridTotalRow(page, w.grdSum());

  if (h.FlagF == 3) {
    if (ControlItem* total = w.CtrlItems() ? w.CtrlItems()->GetItem(QStringLiteral("TotalPrice")) : nullptr) {
      if (total->txtBox) total->txtBox->setReadOnly(false);
      total->SetEnabled(true);
    }
  }
  // The checkout's own record and code are drawn by its save, not here: two checkout windows
  // open at once would otherwise take the same code. Until then the header shows the stay's.
  w.chkBCard->setText(QStringLiteral("结账时自动退房卡"));
  ShowUnitInHeader();
}

void VenueMode::LoadMerge() {
  dlgOrder& w = w_;
  mdlJxc::OrderModel& m = w.Model();
  clsHotel& h = *mHotel;
  if (h.IsHotel == 0 && gSoftID == 24) m.mstrTable = QStringLiteral("YL_Hotel");
  ShowUnitInHeader();
  cmdSelect[1]->setVisible(true);
  SetLeftList(false, true);
  w.lblFlag->setVisible(false);
  const QString table = m.mstrTableGroupEx;
  mdlGridEx::LoadGridIndexBySQL(table, w.grdLeft(), gSys.DB.get(),
                                UnitRootsSql(table, QStringLiteral("State=1 And ParentID=0 And Code<>") + SqlStr(h.Code)),
                                QStringLiteral("Select * From ") + table, QStringLiteral("ParentID"),
                                QStringLiteral("ID"));
}

void VenueMode::LoadSplit() {
  dlgOrder& w = w_;
  mdlJxc::OrderModel& m = w.Model();
  if (mHotel->IsHotel == 0 && gSoftID == 24) m.mstrTable = QStringLiteral("YL_Hotel");
  SetLeftList(false, true);
  const QString table = m.mstrTableGroupEx;
  mdlGridEx::LoadGridIndexBySQL(table, w.grdLeft(), gSys.DB.get(),
                                UnitRootsSql(table, QStringLiteral("State=1 And ParentID=0")),
                                QStringLiteral("Select * From ") + table, QStringLiteral("ParentID"),
                                QStringLiteral("ID"));
  // Only main units with units merged into them can be split.
  mdlGridEx::GridDelNoChild(w.grdLeft());
  cmdSelect[1]->setVisible(false);
}

void VenueMode::LoadUnitChange() {
  const clsHotel& h = *mHotel;
  SetFlagLabel(QStringLiteral("原") + mstrUnitName + QStringLiteral("号：") + h.Code + QStringLiteral("类型：") +
                   h.GroupName,
               9);
  SetLeftList(false, false);
  lblTipMsg->setVisible(w_.Model().mlngOrderType == 2110);
  lblTipMsg->setText(QStringLiteral("注意：调换同类型房间时，房价更改无效！\n类型不同时，不输入房价则目标房价同原房间相同！"));
}

void VenueMode::LoadFastFood() {
  dlgOrder& w = w_;
  mdlJxc::OrderModel& m = w.Model();
  clsHotel& h = *mHotel;
  if (QAction* ok = dlgOrder::FindButton(w.tbrTop[0], QStringLiteral("OK"))) ok->setText(QString());
  if (QAction* save = dlgOrder::FindButton(w.tbrTop[0], QStringLiteral("Save"))) save->setVisible(true);
  AddConsumptionButtons(false);
  SetLeftList(true, false);
  w.tbrProp->setVisible(false);
  w.tbrRelOper->setVisible(true);
  SetFlagLabel(QString(), 11);
  m.mlngPropType = 1;
  h.BillCode = NewBillCode();
  h.BillDate = NowText();
  h.BeginDate = NowText();
  h.EndDate = DaysFromNow(0.1);
  ShowUnitInHeader();
  LoadUnitTree(false);
}

void VenueMode::LoadExpense() {
  dlgOrder& w = w_;
  mdlJxc::OrderModel& m = w.Model();
  m.mlngPropType = 2;
  if (QAction* audit = dlgOrder::FindButton(w.tbrTop[0], QStringLiteral("Audit"))) audit->setVisible(false);
  // The code shown is kept by the save unless another client's bill took it meanwhile; the
  // row's ID is taken by the save. The unit's own ID is no ID of an expense row.
  mHotel->ID = 0;
  mHotel->BillCode = NewBillCode();
  SetLeftList(false, false);
  ShowUnitInHeader();
}

}  // namespace mdlHotel
