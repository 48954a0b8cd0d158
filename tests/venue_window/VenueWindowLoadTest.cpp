// What a venue window loads for its command: the opening's code, dates and price by module, the
// reservation's forced room, the consumption window's buttons and lines, the checkout of a merged
// group (its left list, its lines, the headline, the money handed over and the change) without
// drawing the checkout's own code, and unit codes that reach the queries quoted.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>

#include "system/mdlReg.h"
#include "venue_window/VenueWindowFixture.h"

namespace {

// Each test reads a loaded window through the widgets and the unit it holds, with the fixture's
// clock fixed at 2026-03-14 09:30, so dates can be compared as exact text. The two toolbar helpers
// answer a missing button differently, which decides what an expectation built on them proves.
class VenueWindowLoadTest : public VenueWindowFixture {
 protected:
  QString unitTable(dlgOrder& w) { return mode(w).mstrHotelTable; }
  // False for a hidden button and for one the bar does not have, so an EXPECT_FALSE on it accepts
  // either.
  static bool shown(QToolBar* bar, const char* key) {
    QAction* a = dlgOrder::FindButton(bar, QString::fromLatin1(key));
    return a && a->isVisible();
  }
  static QString caption(QToolBar* bar, const char* key) {
    QAction* a = dlgOrder::FindButton(bar, QString::fromLatin1(key));
    return a ? a->text() : QStringLiteral("<none>");
  }
};

TEST_P(VenueWindowLoadTest, AnOpeningTakesANewCodeTheDepositAndThePriceOfItsModule) {
  struct Case {
    qint32 softID, hourJF;
    double price;
    bool relOperShown;
  };
  // Rooms charged by the day open at the day price only in the hotel module; every other venue
  // times its units.
  const Case cases[] = {{21, 0, 288, false}, {21, 1, 58, false}, {24, 0, 58, true}};
  // gSoftID and HourJF are set before the window opens, because the load picks the price from
  // them. TearDown puts gSoftID back to 17, so the loop may leave it changed.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.softID << "/" << c.hourJF);
    gSoftID = c.softID;
    exec(QStringLiteral("Update Hotel Set HourJF=%1 Where Code='101'").arg(c.hourJF));
    dlgOrder& w = open(1162, room(QStringLiteral("101")));
    // The window's own unit, not the one room() returned: the references stay good only while the
    // window lives, so they are read before the loop moves on.
    const clsHotel& h = *mode(w).mHotel;
    EXPECT_EQ(h.OriginPrice, c.price);
    EXPECT_EQ(h.Price, c.price);
    EXPECT_EQ(h.YJMoney, 200);
    EXPECT_EQ(h.YZDays, 1);
    EXPECT_EQ(h.BillDate, QStringLiteral("2026-03-14 09:30:00"));
    // YZDays is 1, so the end is the fixed clock plus one day: 03-14 09:30 becomes 03-15 09:30.
    EXPECT_EQ(h.EndDate, QStringLiteral("2026-03-15 09:30:00"));
    EXPECT_TRUE(h.BillCode.startsWith(QStringLiteral("KD"))) << h.BillCode.toStdString();
    EXPECT_EQ(w.txtCode->text(), h.BillCode);
    EXPECT_EQ(w.Model().mlngPropType, 3);
    EXPECT_EQ(field(w, "YJMoney"), QStringLiteral("200"));
    EXPECT_EQ(column(w.grdPage(), "Code"), QStringList{QStringLiteral("101")});
    EXPECT_EQ(w.chkRelOper->isVisible(), c.relOperShown);
    EXPECT_TRUE(w.chkPrintOrder->isVisible());
    EXPECT_EQ(w.chkPrintOrder->text(), QStringLiteral("开单后立即打印单据"));
    EXPECT_TRUE(mode(w).treeNavigate->isVisible());
    EXPECT_FALSE(w.grdLeft()->isVisible());
    w.close();
  }
}

// The tree column shows where the command picks from the tree or the left list, and goes
// where it does not.
TEST_P(VenueWindowLoadTest, ADepositStartsEmptyUnderAReceiptCodeWithoutTheTreeColumn) {
  // The stay already holds a deposit of 200 under KD1, so the zero and the new code expected below
  // cannot simply be what the stay had.
  openStay(QStringLiteral("101"), QStringLiteral("KD1"), 200);
  dlgOrder& opening = open(1162, room(QStringLiteral("102")));
  // An opening is checked first to show that the splitter's first pane does take up width; without
  // it, the zero width of the deposit window could be a pane that was never laid out.
  EXPECT_GT(opening.elcGrid->sizes().value(0), 0);
  dlgOrder& w = open(1165, room(QStringLiteral("101")));
  const clsHotel& h = *mode(w).mHotel;
  EXPECT_EQ(h.YJMoney, 0);
  EXPECT_EQ(h.XZDays, 0);
  EXPECT_EQ(h.TotalPrice, 0);
  EXPECT_TRUE(h.BillCode.startsWith(QStringLiteral("YJ"))) << h.BillCode.toStdString();
  EXPECT_EQ(w.txtCode->text(), h.BillCode);
  EXPECT_EQ(w.lblFlag->text(), QStringLiteral("房间号：101"));
  EXPECT_EQ(w.elcGrid->sizes().value(0), 0);
  // The window works on mHotel and keeps the caller's unit as mSrcHotel. The receipt code goes
  // into the first only, so the link to the stay survives in the second.
  EXPECT_EQ(mode(w).mSrcHotel->BillCode, QStringLiteral("KD1")) << "the stay's code stays with the caller's unit";
}

TEST_P(VenueWindowLoadTest, AnOpeningAfterTheOptionWasTurnedOffLeavesItOff) {
  // In the opening test above, module 24 is the case in which this check box is shown; the module
  // 21 cases hide it.
  gSoftID = 24;
  EXPECT_TRUE(open(1162, room(QStringLiteral("101"))).chkRelOper->isChecked()) << "on by default";
  // The setting's key is the box's name followed by the command's number, 1162 here. It is written
  // between the two openings, so the second window has to read it afresh at load.
  mdlReg::SaveSettingValue(QStringLiteral("chkRelOper1162"), 0);
  dlgOrder& w = open(1162, room(QStringLiteral("102")));
  EXPECT_FALSE(w.chkRelOper->isChecked());
  // The model's flag must follow the box, not just the box the setting.
  EXPECT_EQ(w.Model().mlngRelOper, 0);
}

TEST_P(VenueWindowLoadTest, AUnitCodeWithAQuoteReachesTheQueriesQuoted) {
  // Inside the SQL literal the doubled quote stands for one, so the stored code is 10'1. Any query
  // that pastes it in unquoted ends its literal early and fails.
  exec(QStringLiteral("Update Hotel Set Code='10''1' Where Code='101'"));
  dlgOrder& w = open(1162, room(QStringLiteral("10'1")));
  EXPECT_EQ(column(w.grdPage(), "Code"), QStringList{QStringLiteral("10'1")});
  // The message after << is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();

  // The merge lists the other open units, not this one.
  openStay(QStringLiteral("10'1"), QStringLiteral("KD1"));
  // openStay can take the quoted code because it passes the room code through SqlStr. The
  // fixture's merge() pastes its codes in as they are, so it does not suit such a room.
  openStay(QStringLiteral("102"), QStringLiteral("KD2"));
  dlgOrder& m = open(1167, room(QStringLiteral("10'1")));
  EXPECT_EQ(column(m.grdLeft(), "Code"), QStringList{QStringLiteral("102")});
  EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();
}

TEST_P(VenueWindowLoadTest, AReservationInTheBathModulesIsAlwaysForARoom) {
  gSoftID = 26;
  mdlHotel::HotelPtr token = room(QStringLiteral("101"));
  // The unit comes in marked as not a room; the load has to turn this back to 1 and settle the
  // unit name and table to match.
  token->IsHotel = 0;
  auto* w = new dlgOrder;
  // Registered before it is loaded, so TearDown deletes the window even if a later step ends the
  // test.
  windows.push_back(w);
  // The steps are taken by hand instead of through open(): the unit and order type go in first,
  // then the command, and Form_Load comes last because it loads for the command already set.
  w->InitEx(token, 2101, 1, 0, QString());
  w->SetMsgID(1163);
  w->Form_Load();
  mdlHotel::VenueMode& v = mode(*w);
  EXPECT_EQ(v.mHotel->IsHotel, 1);
  EXPECT_EQ(v.mlngKDModal, 1);
  EXPECT_EQ(v.mstrUnitName, QStringLiteral("房间"));
  EXPECT_EQ(v.mstrHotelTable, QStringLiteral("Hotel"));
  // A reservation begins a day after the clock and ends a day after that, unlike an opening, which
  // begins at once.
  EXPECT_EQ(v.mHotel->BeginDate, QStringLiteral("2026-03-15 09:30:00"));
  EXPECT_EQ(v.mHotel->EndDate, QStringLiteral("2026-03-16 09:30:00"));
  // Outside the hotel modules a reservation is held for 0.02 of a day.
  EXPECT_EQ(v.mHotel->RemainTimes, QStringLiteral("2026-03-14 09:58:48"));
  EXPECT_EQ(column(w->grdPage(), "Code"), QStringList{QStringLiteral("101")});
}

TEST_P(VenueWindowLoadTest, TheConsumptionWindowOffersItsButtonsAndLoadsTheLinesWithoutTheMakeUp) {
  openStay(QStringLiteral("101"), QStringLiteral("KD1"));
  addLine(QStringLiteral("KD1"), QStringLiteral("JD01"), 2, 5, 1);
  addLine(QStringLiteral("KD1"), QStringLiteral("JS01"), 1, 128, 2);
  // The make-up line carries the room's code and 62 as its sum. It is stored beside two real lines
  // so the load has something to take out; ID 99 keeps it clear of the IDs addLine gives.
  exec(QStringLiteral("Insert Into Hotel_XFMX (ID,BillCode,CLCode,CLName,Amount,OriginPrice,Price,Agio,SumP,IsRoom,"
                      "OrderNo) Values (99,'KD1','101','最低消费补差价',1,62,62,1,62,0,3)"));
  dlgOrder& w = open(1164, room(QStringLiteral("101")));
  EXPECT_EQ(w.lblFlag->text(), QStringLiteral("房间号：101"));
  EXPECT_EQ(column(w.grdPage(), "Code"), (QStringList{QStringLiteral("JD01"), QStringLiteral("JS01")}));
  // Counted in the table and not in the grid: the load deletes the make-up line rather than just
  // leaving it out of view.
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode='KD1'")), 2);
  // 2 x 5 + 1 x 128 = 138. With the make-up line still counted it would be 200.
  EXPECT_EQ(mode(w).mHotel->TotalPrice, 138);
  EXPECT_TRUE(w.tbrRelOper->isVisible());
  EXPECT_EQ(caption(w.tbrRelOper, "Add"), QStringLiteral("增加消费"));
  EXPECT_EQ(caption(w.tbrRelOper, "AddLike"), QStringLiteral("消费退单"));
  EXPECT_EQ(caption(w.tbrRelOper, "Delete"), QStringLiteral("删除消费"));
  EXPECT_EQ(caption(w.tbrRelOper, "PrintNew"), QStringLiteral("打印"));
  EXPECT_FALSE(shown(w.tbrRelOper, "relorder"));
  EXPECT_TRUE(w.tbrTop[1]->isVisible());
  EXPECT_TRUE(shown(w.tbrTop[1], "JZ"));
  EXPECT_FALSE(shown(w.tbrTop[1], "SaveAdd"));
  EXPECT_TRUE(mode(w).treeNavigate->isVisible());
  EXPECT_GT(mode(w).treeNavigate->topLevelItemCount(), 0);
}

TEST_P(VenueWindowLoadTest, AMoveAFastSaleAndAnExpenseBillLoadWhatEachNeeds) {
  // Only the move needs an open stay. The fast sale and the expense bill below are opened on 102,
  // which has none.
  openStay(QStringLiteral("101"), QStringLiteral("KD1"));
  dlgOrder& move = open(1171, room(QStringLiteral("101")));
  EXPECT_EQ(move.Model().mlngOrderType, 2110);
  EXPECT_EQ(move.lblFlag->text(), QStringLiteral("原房间号：101类型：标准间"));
  EXPECT_TRUE(mode(move).lblTipMsg->isVisible());
  EXPECT_EQ(mode(move).lblTipMsg->text(),
            QStringLiteral("注意：调换同类型房间时，房价更改无效！\n类型不同时，不输入房价则目标房价同原房间相同！"));

  dlgOrder& sale = open(1180, room(QStringLiteral("102")));
  EXPECT_EQ(sale.Model().mlngOrderType, 2209);
  EXPECT_EQ(sale.Model().mlngPropType, 1);
  EXPECT_EQ(caption(sale.tbrTop[0], "OK"), QString());
  EXPECT_TRUE(shown(sale.tbrTop[0], "Save"));
  EXPECT_EQ(caption(sale.tbrRelOper, "Delete"), QStringLiteral("删除"));
  // Asks for the button itself, since shown() could not tell a removed button from a hidden one.
  EXPECT_EQ(dlgOrder::FindButton(sale.tbrRelOper, QStringLiteral("PrintNew")), nullptr);
  EXPECT_TRUE(sale.lblFlag->text().isEmpty());
  EXPECT_EQ(mode(sale).mHotel->BeginDate, QStringLiteral("2026-03-14 09:30:00"));
  // 2 hours 24 minutes after the beginning, a tenth of a day.
  EXPECT_EQ(mode(sale).mHotel->EndDate, QStringLiteral("2026-03-14 11:54:00"));
  EXPECT_FALSE(mode(sale).mHotel->BillCode.isEmpty());

  dlgOrder& expense = open(1194, room(QStringLiteral("102")));
  EXPECT_EQ(expense.Model().mlngOrderType, 2113);
  EXPECT_EQ(expense.Model().mlngPropType, 2);
  EXPECT_FALSE(shown(expense.tbrTop[0], "Audit"));
  EXPECT_EQ(mode(expense).mHotel->ID, 0) << "the expense bill is a record of its own, whose ID its save takes";
}

// A checkout of room 102, merged into 101: 101 (KD1, deposit 500, 2 x 50), 102 (KD2, 1 x 30).
class VenueWindowCheckoutTest : public VenueWindowLoadTest {
 protected:
  // The base SetUp can return early on a skip or a failure, and that return does not stop this
  // one. The same check is repeated here so that no rows are written to a database that was not
  // set up.
  void SetUp() override {
    VenueWindowLoadTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // 101 is opened before 102 because openStay gives each stay the largest ID plus one. The tests
    // below compare IDs 1 and 2, so swapping these lines would break them.
    openStay(QStringLiteral("101"), QStringLiteral("KD1"), 500);
    openStay(QStringLiteral("102"), QStringLiteral("KD2"));
    merge(QStringLiteral("102"), QStringLiteral("101"));
    addLine(QStringLiteral("KD1"), QStringLiteral("JD01"), 2, 50);
    addLine(QStringLiteral("KD2"), QStringLiteral("JD02"), 1, 30);
  }
};

TEST_P(VenueWindowCheckoutTest, TheCheckoutOfAMergedUnitGathersItsGroup) {
  // Opened on the merged room, not on its main room: the load has to go up to 101 first and gather
  // the group from there.
  dlgOrder& w = open(1166, room(QStringLiteral("102")));
  mdlHotel::VenueMode& v = mode(w);
  EXPECT_EQ(v.mlngLeftList, 1);
  EXPECT_EQ(column(w.grdLeft(), "Code"), (QStringList{QStringLiteral("101"), QStringLiteral("102")}));
  EXPECT_EQ(column(w.grdPage(), "Code"), (QStringList{QStringLiteral("JD01"), QStringLiteral("JD02")}));
  // 2 x 50 from KD1 and 1 x 30 from KD2 make 130. Less the deposit of 500 this leaves -370, which
  // SSMoney shows with its sign, while the amount to hand over stops at 0 and the change takes the
  // 370.
  EXPECT_EQ(w.lblFlag->text(), QStringLiteral("消费金额：130"));
  // The deposit is more than the bill: nothing to hand over, the rest is change.
  EXPECT_EQ(field(w, "SSMoney"), QStringLiteral("-370"));
  EXPECT_EQ(field(w, "BKZFMoney"), QStringLiteral("0"));
  EXPECT_EQ(field(w, "ZLMoney"), QStringLiteral("370"));
  EXPECT_EQ(v.mHotel->BKZFMoney, 0);
  EXPECT_EQ(v.mHotel->ZLMoney, 370);
  EXPECT_EQ(caption(w.tbrTop[0], "OK"), QStringLiteral("结账"));
  EXPECT_TRUE(w.frameFkType->isVisible());
  EXPECT_TRUE(w.chkRelOper->isVisible());
  EXPECT_EQ(w.chkRelOper->text(), QStringLiteral("结帐后立刻打印账单"));
  // Off unless chosen, unlike the same box in an opening, which starts checked.
  EXPECT_FALSE(w.chkRelOper->isChecked());
  EXPECT_EQ(w.chkBCard->text(), QStringLiteral("结账时自动退房卡"));
  // The left list only chooses whose lines are shown here, so the buttons that move units stay
  // hidden.
  EXPECT_FALSE(v.cmdSelect[0]->isVisible());
  EXPECT_FALSE(v.cmdSelect[1]->isVisible());
  EXPECT_TRUE(w.grdLeft()->isVisible());
  EXPECT_FALSE(v.treeNavigate->isVisible());
}

TEST_P(VenueWindowCheckoutTest, ChoosingAStayInTheLeftListShowsItsLines) {
  dlgOrder& w = open(1166, room(QStringLiteral("102")));
  FlexGrid* left = w.grdLeft();
  const int r101 = left->FixedRows();
  const int r102 = r101 + 1;
  // The main unit comes first in the list. This is asserted because the rest of the test picks its
  // rows by position.
  ASSERT_EQ(left->TextMatrix(r102, left->ColIndex(QStringLiteral("Code"))), QStringLiteral("102"));
  left->SetRow(r102);
  // The third argument leaves out hidden rows. The lines of the other stay are hidden, not
  // removed, which is how the main unit can bring them back below.
  EXPECT_EQ(column(w.grdPage(), "Code", true), QStringList{QStringLiteral("JD02")});
  EXPECT_EQ(w.Model().mlngObjID, 2);
  left->SetCol(left->Col() == 1 ? 2 : 1);  // another column of the same row changes nothing
  EXPECT_EQ(column(w.grdPage(), "Code", true), QStringList{QStringLiteral("JD02")});
  // The main unit shows the lines of the whole group.
  left->SetRow(r101);
  EXPECT_EQ(column(w.grdPage(), "Code", true), (QStringList{QStringLiteral("JD01"), QStringLiteral("JD02")}));
  EXPECT_EQ(w.Model().mlngObjID, 1);
}

TEST_P(VenueWindowCheckoutTest, AMergedUnitWhoseMainUnitClosedIsCheckedOutAlone) {
  // 102 still names 101 as its parent, and KD1 and its line are still stored. Only the closed
  // state of 101 may keep them out of the checkout.
  exec(QStringLiteral("Update Hotel Set State=0 Where Code='101'"));
  dlgOrder& w = open(1166, room(QStringLiteral("102")));
  EXPECT_EQ(column(w.grdLeft(), "Code"), QStringList{QStringLiteral("102")});
  EXPECT_EQ(column(w.grdPage(), "Code"), QStringList{QStringLiteral("JD02")});
}

// The checkout's own record and code come with its save: two checkouts open at once keep the
// stay's code and ID and take nothing from the numbering.
TEST_P(VenueWindowCheckoutTest, TwoOpenCheckoutsDrawNoCodeAtLoad) {
  gParm.DelState = 0;
  dlgOrder& a = open(1166, room(QStringLiteral("101")));
  EXPECT_EQ(mode(a).mHotel->BillCode, QStringLiteral("KD1"));
  EXPECT_EQ(mode(a).mHotel->ID, 1);
  EXPECT_EQ(a.txtCode->text(), QStringLiteral("KD1"));
  auto* b = new dlgOrder;
  windows.push_back(b);
  // 2105 is the order type that goes with command 1166. This window is set up by hand so that it
  // loads while the first checkout is still open.
  b->InitEx(room(QStringLiteral("102")), 2105, 1, 0, QString());
  b->SetMsgID(1166);
  b->Form_Load();
  EXPECT_EQ(mode(*b).mHotel->BillCode, QStringLiteral("KD2"));
  EXPECT_EQ(mode(*b).mHotel->ID, 2);
  // An empty Hotel_SFB shows that neither load stored a record there.
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_SFB")), 0);
}

TEST_P(VenueWindowCheckoutTest, ASettledBillIsSettledAgainWithItsStaysAndAnEditableTotal) {
  // Both stays point to the settled bill through RelBillCode, and it is by this code that the
  // window finds them again.
  exec(QStringLiteral("Update Hotel_BKKD Set RelBillCode='JZ9' Where BillCode In ('KD1','KD2')"));
  mdlHotel::HotelPtr settled = room(QStringLiteral("101"));
  // The bill code and the settled state are set only on the unit in memory. The room's row keeps
  // KD1, so a window that read the room again would load the wrong bill.
  settled->BillCode = QStringLiteral("JZ9");
  settled->JSState = QStringLiteral("已结账");
  dlgOrder& w = open(1166, settled);
  mdlHotel::VenueMode& v = mode(w);
  EXPECT_EQ(v.mHotel->FlagF, 3);
  // Cleared on the window's own unit, so the bill can pass through settling once more, while its
  // code JZ9 stays.
  EXPECT_TRUE(v.mHotel->JSState.isEmpty());
  EXPECT_EQ(v.mHotel->BillCode, QStringLiteral("JZ9"));
  EXPECT_EQ(w.lblFlag->text(), QStringLiteral("结账单号：JZ9"));
  EXPECT_FALSE(v.chkFkType[1]->isEnabled());
  // Read by BillCode, not by room code, to show that the list holds the stays of the bill and not
  // the bill itself.
  EXPECT_EQ(column(w.grdLeft(), "BillCode"), (QStringList{QStringLiteral("KD1"), QStringLiteral("KD2")}));
  EXPECT_EQ(column(w.grdPage(), "Code"), (QStringList{QStringLiteral("JD01"), QStringLiteral("JD02")}));
  ControlItem* total = w.CtrlItems()->GetItem(QStringLiteral("TotalPrice"));
  // Stops the test here if the field or its text box is missing, because the next lines
  // dereference both.
  ASSERT_TRUE(total && total->txtBox);
  EXPECT_FALSE(total->txtBox->isReadOnly());
  EXPECT_TRUE(total->Enabled());
}

// Tests written for a base fixture are not run again for a class derived from it, so each of the
// two suites needs its own instantiation to run on both engines.
INSTANTIATE_TEST_SUITE_P(Engines, VenueWindowLoadTest, ::testing::Values(Engine::File, Engine::Server), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, VenueWindowCheckoutTest, ::testing::Values(Engine::File, Engine::Server),
                         EngineName);

}  // namespace
