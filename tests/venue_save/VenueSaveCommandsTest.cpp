// The save of each venue command from its window: the checks and questions that stop it before
// anything is written, the command's own writes, and the answer the window gets.
#include <QCheckBox>

#include "system/mdlReg.h"

#include "venue_save/VenueSaveFixture.h"

using namespace mdlHotel;

namespace {

// An empty subclass gives these tests a suite name of their own, instantiated apart from the
// checkout tests further down.
class VenueSaveCmd : public VenueSaveWindowTest {};

// ---- the answer follows the save ----

TEST_P(VenueSaveCmd, TheAnswerIsTheSavesOwnAndARefusedSaveLeavesTheWindowChanged) {
  addRoom(1, QStringLiteral("101"));
  addRoom(2, QStringLiteral("102"), QStringLiteral("标准间"), 1, QStringLiteral("X9"));
  dlgOrder& w = open(1162, room(QStringLiteral("101")));
  VenueMode& v = venue(w);
  // The unit grid names a room another client opened meanwhile: the record stage refuses.
  FlexGrid* g = w.grdPage();
  // Rows counts the fixed rows too, so the old count is the index of the row appended next; it is
  // also the row removed before the second save.
  const int r = g->Rows();
  g->SetRows(r + 1);
  g->SetTextMatrix(r, g->ColIndex(QStringLiteral("Code")), QStringLiteral("102"));
  // Set by hand so the refused save has a flag to leave standing; the save that succeeds must
  // clear it.
  w.Model().mbChanged = true;
  EXPECT_FALSE(v.SaveOrderEx());
  EXPECT_TRUE(w.Model().mbChanged);
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("房间102已经被占用，不能开单！")});
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_BKKD Where Code='101'")), 0);

  // With the occupied room gone the same window saves, so a refusal must leave its model fit for
  // another try.
  g->RemoveItem(r);
  EXPECT_TRUE(v.SaveOrderEx()) << messages.Joined().toStdString();
  EXPECT_FALSE(w.Model().mbChanged);
  EXPECT_TRUE(w.Model().mbSaved);
  EXPECT_EQ(rows(QStringLiteral("Select Code,State From Hotel Order By Code")),
            (QStringList{QStringLiteral("101|1"), QStringLiteral("102|1")}));
}

TEST_P(VenueSaveCmd, TwoOpeningsThatShowedTheSameCodeKeepEachTheirOwnBill) {
  addRoom(1, QStringLiteral("101"));
  addRoom(2, QStringLiteral("102"));
  dlgOrder& a = open(1162, room(QStringLiteral("101")));
  dlgOrder& b = openElsewhere(1162, room(QStringLiteral("102")));
  // Another client's window drew its code before this client saved: both show the same one.
  venue(b).mHotel->BillCode = venue(a).mHotel->BillCode;
  // Copied before the saves, because a save may replace the code held by the unit.
  const QString shownCode = venue(a).mHotel->BillCode;
  // The order decides who keeps the code: a is saved first and stays with the one shown, b finds
  // it used and gets another.
  ASSERT_TRUE(venue(a).SaveOrderEx()) << messages.Joined().toStdString();
  ASSERT_TRUE(venue(b).SaveOrderEx()) << messages.Joined().toStdString();
  const QStringList stays = rows(QStringLiteral("Select Code,BillCode From Hotel_BKKD Order By Code"));
  ASSERT_EQ(stays.size(), 2) << stays.join(u' ').toStdString();
  EXPECT_EQ(stays[0], QStringLiteral("101|") + shownCode);
  EXPECT_NE(stays[1].section(u'|', 1), shownCode);
  EXPECT_EQ(b.txtCode->text(), stays[1].section(u'|', 1));
  EXPECT_EQ(rows(QStringLiteral("Select Code,BillCode From Hotel Order By Code")), stays);
  // Saved again, each window rewrites its own bill.
  ASSERT_TRUE(venue(b).SaveOrderEx()) << messages.Joined().toStdString();
  EXPECT_EQ(rows(QStringLiteral("Select Code,BillCode From Hotel_BKKD Order By Code")), stays);
}

// ---- merge ----

TEST_P(VenueSaveCmd, AMergeUnderAMainRoomNoRoomHasIsRefusedBeforeAnythingIsWritten) {
  addRoom(1, QStringLiteral("101"), QStringLiteral("标准间"), 1, QStringLiteral("K1"));
  addRoom(2, QStringLiteral("102"), QStringLiteral("标准间"), 1, QStringLiteral("K2"));
  dlgOrder& w = open(1167, room(QStringLiteral("101")));
  VenueMode& v = venue(w);
  // Kept to compare the pointer after the refusal: the window must still hold the same unit
  // object, not one put in its place for the main room looked up.
  const HotelPtr before = v.mHotel;
  FlexGrid* g = w.grdPage();
  for (const char* code : {"101", "102"}) {
    const int r = g->Rows();
    g->SetRows(r + 1);
    g->SetTextMatrix(r, g->ColIndex(QStringLiteral("Code")), QString::fromLatin1(code));
  }
  // Both saves below come to this question, so one answer has to serve twice.
  modal.answer(QStringLiteral("合并账单后，主单将负责支付所有子单的消费款项！"), vbYes).reusable();
  // The quote also tests the lookup: it must end in the not-found message, and the empty error
  // list below shows that no statement broke on it.
  type(w, "Code", QStringLiteral("9'9"));
  modal.answer(QStringLiteral("房间号9'9 不存在，请重新输入！"), vbOK);
  EXPECT_FALSE(v.SaveOrderEx());
  EXPECT_EQ(v.mHotel, before);
  EXPECT_EQ(rows(QStringLiteral("Select Code,ParentID,ParentCode From Hotel Order By Code")),
            (QStringList{QStringLiteral("101|0|"), QStringLiteral("102|0|")}));
  EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();

  // The main room typed: the other rooms of the grid hang under it.
  type(w, "Code", QStringLiteral("102"));
  ASSERT_TRUE(v.SaveOrderEx()) << messages.Joined().toStdString();
  // 102 has ID 2, so 101 gets ParentID 2 and ParentCode 102, while the main room keeps 0 and an
  // empty code.
  EXPECT_EQ(rows(QStringLiteral("Select Code,ParentID,ParentCode From Hotel Order By Code")),
            (QStringList{QStringLiteral("101|2|102"), QStringLiteral("102|0|")}));
}

TEST_P(VenueSaveCmd, AMainRoomMergedWithItsOwnMergedRoomsBringsThemUnderTheNewMainRoom) {
  addRoom(1, QStringLiteral("101"), QStringLiteral("标准间"), 1, QStringLiteral("K1"));
  addRoom(2, QStringLiteral("102"), QStringLiteral("标准间"), 1, QStringLiteral("K2"));
  addRoom(3, QStringLiteral("103"), QStringLiteral("标准间"), 1, QStringLiteral("K3"));
  addRoom(4, QStringLiteral("104"), QStringLiteral("标准间"), 1, QStringLiteral("K4"));
  // 103 already hangs under 102 when the merge starts and is not put into the grid, so the save
  // has to find it through 102.
  exec(QStringLiteral("Update Hotel Set ParentID=2,ParentCode='102' Where ID=3"));
  dlgOrder& w = open(1167, room(QStringLiteral("101")));
  FlexGrid* g = w.grdPage();
  for (const char* code : {"101", "102"}) {
    const int r = g->Rows();
    g->SetRows(r + 1);
    g->SetTextMatrix(r, g->ColIndex(QStringLiteral("Code")), QString::fromLatin1(code));
  }
  modal.answer(QStringLiteral("合并账单后，主单将负责支付所有子单的消费款项！"), vbYes);
  // The group stays one level deep: 103 moves from ParentID 2 to 1 rather than being left under
  // 102, which is itself a child from now on.
  ASSERT_TRUE(venue(w).SaveOrderEx()) << messages.Joined().toStdString();
  // 103 hangs under 101 with 102, so 101's checkout gathers it; 104 was never in the group.
  EXPECT_EQ(rows(QStringLiteral("Select Code,ParentID,ParentCode From Hotel Order By Code")),
            (QStringList{QStringLiteral("101|0|"), QStringLiteral("102|1|101"), QStringLiteral("103|1|101"),
                         QStringLiteral("104|0|")}));
}

// ---- expense bill ----

TEST_P(VenueSaveCmd, AnExpenseBillSavedTwiceKeepsOnePaymentRowWithItsLastFigures) {
  dlgOrder& w = open(1194, std::make_shared<clsHotel>());
  VenueMode& v = venue(w);
  // A fixed code lets the result name the row; the second save must find the FY1 row and replace
  // 120 by 150 instead of adding a row.
  v.mHotel->BillCode = QStringLiteral("FY1");
  type(w, "TotalPrice", QStringLiteral("120"));
  ASSERT_TRUE(v.SaveOrderEx()) << messages.Joined().toStdString();
  type(w, "TotalPrice", QStringLiteral("150"));
  ASSERT_TRUE(v.SaveOrderEx()) << messages.Joined().toStdString();
  EXPECT_EQ(rows(QStringLiteral("Select BillCode,OrderCaption,TotalPrice From Hotel_SFB")),
            QStringList{QStringLiteral("FY1|费用开支|150")});
}

// ---- move to another room ----

TEST_P(VenueSaveCmd, AMoveIsRefusedForTheSameARoomNoneHasOrARoomNotFreeAndWritesNothing) {
  addRoom(1, QStringLiteral("101"), QStringLiteral("标准间"), 1, QStringLiteral("K1"));
  addRoom(2, QStringLiteral("102"), QStringLiteral("标准间"), RoomCleaning);
  const struct {
    QString typed, told;
  } cases[] = {
      {QStringLiteral("101"), QStringLiteral("新房间号跟原房间号相同！")},
      {QStringLiteral("999"), QStringLiteral("房间号999 不存在，请重新输入！")},
      {QStringLiteral("1'01"), QStringLiteral("房间号1'01 不存在，请重新输入！")},
      {QStringLiteral("102"), QStringLiteral("新房间是非可供状态，请选择可供的房间！")},
  };
  // One window takes all four entries in turn, so each refusal must leave it able to check the
  // next code.
  dlgOrder& w = open(1171, room(QStringLiteral("101")));
  for (const auto& c : cases) {
    type(w, "Code", c.typed);
    // The answer is queued before the save because the box opens inside SaveOrderEx and is
    // answered there.
    modal.answer(c.told, vbOK);
    EXPECT_FALSE(venue(w).SaveOrderEx()) << c.typed.toStdString();
  }
  // One box for each entry: the refusals come before the question that confirms a move, which
  // would have added more.
  EXPECT_EQ(boxes().size(), 4);
  EXPECT_EQ(rows(QStringLiteral("Select Code,State,BillCode From Hotel Order By Code")),
            (QStringList{QStringLiteral("101|1|K1"), QStringLiteral("102|3|")}));
  EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();
}

TEST_P(VenueSaveCmd, AMoveTakesTheBillItsMergedRoomsAndStopsTheTimingOfItsLines) {
  addRoom(1, QStringLiteral("101"), QStringLiteral("标准间"), 1, QStringLiteral("K1"));
  addRoom(2, QStringLiteral("102"));
  addRoom(3, QStringLiteral("103"), QStringLiteral("标准间"), 1, QStringLiteral("K3"));
  addRoom(4, QStringLiteral("104"), QStringLiteral("标准间"), 1, QStringLiteral("K4"));
  exec(QStringLiteral("Update Hotel Set ParentID=1,ParentCode='101' Where ID In (3,4)"));
  addLine(1, QStringLiteral("K1"), QStringLiteral("C1"), 1, 10);
  addLine(2, QStringLiteral("K1"), QStringLiteral("C2"), 2, 5);
  dlgOrder& w = open(1171, room(QStringLiteral("101")));
  type(w, "Code", QStringLiteral("102"));
  // The wording depends on the two rooms: 102 is created with the default type, which the question
  // reports as equal to 101's, like the price.
  modal.answer(QStringLiteral("新房间跟原房间号类型相同，房价相同，确认要换房吗？"), vbYes);
  ASSERT_TRUE(venue(w).SaveOrderEx()) << messages.Joined().toStdString();
  // 101 is free again with no bill, 102 carries K1, and the two merged rooms now point to ID 2 and
  // code 102 with K3 and K4 unchanged.
  EXPECT_EQ(rows(QStringLiteral("Select Code,State,BillCode,ParentID,ParentCode From Hotel Order By Code")),
            (QStringList{QStringLiteral("101|0||0|"), QStringLiteral("102|1|K1|0|"), QStringLiteral("103|1|K3|2|102"),
                         QStringLiteral("104|1|K4|2|102")}));
  EXPECT_EQ(rows(QStringLiteral("Select Code From Hotel_BKKD Where BillCode='K1'")), QStringList{QStringLiteral("102")});
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_XFMX Where StopJS=1")), 2);
}

TEST_P(VenueSaveCmd, AMoveTheUserDeclinesWritesNothing) {
  addRoom(1, QStringLiteral("101"), QStringLiteral("标准间"), 1, QStringLiteral("K1"));
  addRoom(2, QStringLiteral("102"));
  // Module 24 asks the plain question expected below, without the comparison of type and price
  // seen in the move above.
  gSoftID = 24;
  dlgOrder& w = open(1171, room(QStringLiteral("101")));
  type(w, "Code", QStringLiteral("102"));
  modal.answer(QStringLiteral("确认要换房间吗？"), vbNo);
  EXPECT_FALSE(venue(w).SaveOrderEx());
  EXPECT_EQ(rows(QStringLiteral("Select Code,State From Hotel Order By Code")),
            (QStringList{QStringLiteral("101|1"), QStringLiteral("102|0")}));
}

// ---- checkout ----

// A checkout window on the room, by this client or by another one.
class VenueSaveCheckout : public VenueSaveWindowTest {
 protected:
  // openElsewhere stands for the other client, so two checkout windows can be open at the same
  // time.
  dlgOrder& checkoutWindow(const QString& code, bool elsewhere = false) {
    return elsewhere ? openElsewhere(1166, room(code)) : open(1166, room(code));
  }
};

TEST_P(VenueSaveCheckout, TwoCheckoutWindowsOpenAtOnceEachWriteTheirOwnPaymentRow) {
  addRoom(1, QStringLiteral("101"), QStringLiteral("标准间"), 1, QStringLiteral("K1"));
  addRoom(2, QStringLiteral("102"), QStringLiteral("标准间"), 1, QStringLiteral("K2"));
  addLine(1, QStringLiteral("K1"), QStringLiteral("C1"), 2, 50);
  addLine(2, QStringLiteral("K2"), QStringLiteral("C2"), 1, 30);
  dlgOrder& a = checkoutWindow(QStringLiteral("101"));
  dlgOrder& b = checkoutWindow(QStringLiteral("102"), true);
  ASSERT_TRUE(venue(a).SaveOrderEx()) << messages.Joined().toStdString();
  ASSERT_TRUE(venue(b).SaveOrderEx()) << messages.Joined().toStdString();
  const QStringList pay = rows(QStringLiteral("Select Code,TotalPrice,BillCode From Hotel_SFB Order By Code"));
  ASSERT_EQ(pay.size(), 2) << pay.join(u' ').toStdString();
  // The rest of the payment code is drawn by the program, so the test fixes just its JZ prefix;
  // that the two codes differ is checked separately.
  EXPECT_TRUE(pay[0].startsWith(QStringLiteral("101|100|JZ"))) << pay[0].toStdString();
  EXPECT_TRUE(pay[1].startsWith(QStringLiteral("102|30|JZ"))) << pay[1].toStdString();
  EXPECT_NE(pay[0].section(u'|', 2), pay[1].section(u'|', 2));
  // Each window shows the code its payment row has; each stay points to its own.
  EXPECT_EQ(a.txtCode->text(), pay[0].section(u'|', 2));
  // RelBillCode ties the stay to its payment; the stay of b must have the code its own row was
  // saved with, not that of a.
  EXPECT_EQ(text(QStringLiteral("Select RelBillCode From Hotel_BKKD Where BillCode='K2'")), pay[1].section(u'|', 2));
  // Saved again, a window rewrites its own row.
  ASSERT_TRUE(venue(a).SaveOrderEx()) << messages.Joined().toStdString();
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_SFB")), 2);
}

TEST_P(VenueSaveCheckout, TheChecksOfACheckoutStopItBeforeAnythingIsWritten) {
  addRoom(1, QStringLiteral("101"), QStringLiteral("标准间"), 1, QStringLiteral("K1"));
  exec(QStringLiteral("Update Hotel Set MinConsume=100 Where ID=1"));
  // 80 against a minimum of 100, so the minimum question comes up in each case; 80 handed over
  // would otherwise pay the line in full.
  addLine(1, QStringLiteral("K1"), QStringLiteral("C1"), 1, 80);
  gSoftID = 26;  // a module whose checkout window books no make-up line for the minimum
  struct Case {
    const char* name;
    QString jsState, remark, handedOver, onAccount;
    QString told;
    int answer;
  };
  // The first case answers No to the minimum itself. The others answer Yes and then meet their own
  // check: a free bill with no remark, 0 on account, or 50 handed over for 80.
  const Case cases[] = {
      {"below the minimum, not confirmed", {}, {}, QStringLiteral("80"), {},
       QStringLiteral("当前消费小于最低消费[100]，是否确定结账？"), vbNo},
      {"free without a reason", QStringLiteral("免费"), {}, QStringLiteral("80"), {},
       QStringLiteral("请在备注处输入免费或退单的原因!"), vbOK},
      {"on account of nothing", QStringLiteral("挂账"), {}, QStringLiteral("80"), QStringLiteral("0"),
       QStringLiteral("挂账金额必须大于0，否则没必要挂账操作!"), vbOK},
      {"paid short", {}, {}, QStringLiteral("50"), {}, QStringLiteral("付款金额不足!"), vbOK},
  };
  for (const Case& c : cases) {
    dlgOrder& w = checkoutWindow(QStringLiteral("101"));
    VenueMode& v = venue(w);
    v.mHotel->JSState = c.jsState;
    v.mHotel->Remark = c.remark;
    // Carries the state and remark set on the unit over to the controls. The typed amount follows,
    // so this pass cannot overwrite it.
    v.mHotel->SerialControls(true, w.CtrlItems());
    type(w, "BKZFMoney", c.handedOver);
    v.txtGZMoney->setText(c.onAccount);
    if (std::string(c.name) != "below the minimum, not confirmed")
      modal.answer(QStringLiteral("当前消费小于最低消费[100]，是否确定结账？"), vbYes);
    modal.answer(c.told, c.answer);
    EXPECT_FALSE(v.SaveOrderEx()) << c.name;
    // Nothing may be half done after a refusal: no payment row, the room still occupied, and the
    // unit still under its stay's bill.
    EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_SFB")), 0) << c.name;
    EXPECT_EQ(text(QStringLiteral("Select State From Hotel Where ID=1")), QStringLiteral("1")) << c.name;
    EXPECT_EQ(v.mHotel->BillCode, QStringLiteral("K1")) << c.name;  // no code taken
  }
}

TEST_P(VenueSaveCheckout, AFreeCheckoutWithItsReasonIsPaidAsFreeAndAnEmptyWayOfPaymentIsCash) {
  addRoom(1, QStringLiteral("101"), QStringLiteral("标准间"), 1, QStringLiteral("K1"));
  addRoom(2, QStringLiteral("102"), QStringLiteral("标准间"), 1, QStringLiteral("K2"));
  addLine(1, QStringLiteral("K1"), QStringLiteral("C1"), 1, 80);
  addLine(2, QStringLiteral("K2"), QStringLiteral("C1"), 1, 20);
  dlgOrder& a = checkoutWindow(QStringLiteral("101"));
  // 免费 goes in as the state; the save must also enter it as the way of payment, so both columns
  // read 免费.
  venue(a).mHotel->JSState = QStringLiteral("免费");
  venue(a).mHotel->SerialControls(true, a.CtrlItems());
  type(a, "Remark", QStringLiteral("老客户"));
  ASSERT_TRUE(venue(a).SaveOrderEx()) << messages.Joined().toStdString();
  dlgOrder& b = checkoutWindow(QStringLiteral("102"));
  // An emptied way of payment is not refused: the save fills in 现金 and the state becomes 已结账.
  type(b, "SKMode", QString());
  ASSERT_TRUE(venue(b).SaveOrderEx()) << messages.Joined().toStdString();
  EXPECT_EQ(rows(QStringLiteral("Select Code,JSState,SKMode,Remark From Hotel_SFB Order By Code")),
            (QStringList{QStringLiteral("101|免费|免费|老客户"), QStringLiteral("102|已结账|现金|")}));
}

TEST_P(VenueSaveCheckout, ALineReturnedAtCheckoutIsNotCharged) {
  addRoom(1, QStringLiteral("101"), QStringLiteral("标准间"), 1, QStringLiteral("K1"));
  addLine(1, QStringLiteral("K1"), QStringLiteral("C1"), 2, 50);
  addLine(2, QStringLiteral("K1"), QStringLiteral("C2"), 1, 30);
  dlgOrder& w = checkoutWindow(QStringLiteral("101"));
  FlexGrid* g = w.grdPage();
  const int codeCol = g->ColIndex(QStringLiteral("Code"));
  // The returning command works on the grid's current row, so the test has to select C1 first; the
  // assert after the loop stops it if no such line was found.
  for (int r = g->FixedRows(); r < g->Rows(); ++r)
    if (g->TextMatrix(r, codeCol) == QLatin1String("C1")) g->SetRow(r);
  ASSERT_EQ(g->TextMatrix(g->Row(), codeCol), QStringLiteral("C1"));
  w.CmdBarsExecute(dlgOrder::kCmdReturnXF);
  // The total falls from 2*50+30=130 to 30 as soon as the line is returned, before the save, which
  // then books the same 30 in the payment row and the stay.
  EXPECT_DOUBLE_EQ(venue(w).mHotel->TotalPrice, 30);
  ASSERT_TRUE(venue(w).SaveOrderEx()) << messages.Joined().toStdString();
  EXPECT_EQ(rows(QStringLiteral("Select TotalPrice,SSMoney From Hotel_SFB")), QStringList{QStringLiteral("30|30")});
  EXPECT_EQ(text(QStringLiteral("Select TotalPrice From Hotel_BKKD Where BillCode='K1'")), QStringLiteral("30"));
}

// What is put on account is already left out of the amount to collect: the rest must be paid
// in full.
TEST_P(VenueSaveCheckout, AnOnAccountCheckoutCollectsAllThatIsNotOnAccount) {
  addRoom(1, QStringLiteral("101"), QStringLiteral("标准间"), 1, QStringLiteral("K1"));
  addLine(1, QStringLiteral("K1"), QStringLiteral("C1"), 1, 550);
  // 550 less 150 on account leaves 400 to collect. 250 is what would be left if the 150 were taken
  // off twice, so that amount must be refused and 400 accepted.
  const struct {
    QString handedOver;
    bool saved;
  } cases[] = {{QStringLiteral("250"), false}, {QStringLiteral("400"), true}};
  for (const auto& c : cases) {
    dlgOrder& w = checkoutWindow(QStringLiteral("101"));
    VenueMode& v = venue(w);
    v.chkFkType[1]->setChecked(true);
    v.txtGZMoney->setText(QStringLiteral("150"));
    // Makes sure the text reached the unit; otherwise the payment check would be tested with
    // nothing on account.
    ASSERT_DOUBLE_EQ(v.mHotel->GZMoney, 150);
    type(w, "BKZFMoney", c.handedOver);
    if (!c.saved) modal.answer(QStringLiteral("付款金额不足!"), vbOK);
    EXPECT_EQ(v.SaveOrderEx(), c.saved) << c.handedOver.toStdString() << messages.Joined().toStdString();
  }
  EXPECT_EQ(rows(QStringLiteral("Select JSState,TotalPrice,SSMoney From Hotel_SFB")).join(u' ').toStdString(), "挂账|550|400");
}

// ---- deposit, consumption, opening options ----

TEST_P(VenueSaveCmd, ADepositTypedAsTheTotalIsBookedAndTwoDepositWindowsKeepTheirReceipts) {
  addRoom(1, QStringLiteral("101"), QStringLiteral("标准间"), 1, QStringLiteral("K1"));
  addRoom(2, QStringLiteral("102"), QStringLiteral("标准间"), 1, QStringLiteral("K2"));
  dlgOrder& a = open(1165, room(QStringLiteral("101")));
  dlgOrder& b = openElsewhere(1165, room(QStringLiteral("102")));
  // Set after both windows were opened. Window b then adds 2 days and ends at 3, window a adds
  // none and stays at 1, so the save must build on the stored days.
  exec(QStringLiteral("Update Hotel_BKKD Set YZDays=1"));
  // Both windows were given the same receipt code when they opened.
  for (dlgOrder* w : {&a, &b}) {
    venue(*w).mHotel->YJMoney = 0;
    venue(*w).mHotel->BillCode = QStringLiteral("YJ1");
  }
  venue(a).mHotel->TotalPrice = 300;  // the amount typed into the total, the deposit left at 0
  type(a, "YJMoney", QStringLiteral("0"));
  type(b, "YJMoney", QStringLiteral("200"));
  type(b, "XZDays", QStringLiteral("2"));
  ASSERT_TRUE(venue(a).SaveOrderEx()) << messages.Joined().toStdString();
  ASSERT_TRUE(venue(b).SaveOrderEx()) << messages.Joined().toStdString();
  // The receipt of a is booked with 300 although its deposit field says 0: the total stands in for
  // it. RelBillCode, the stay's bill, tells the two rows apart whatever receipt codes they were
  // given.
  EXPECT_EQ(rows(QStringLiteral("Select RelBillCode,TotalPrice From Hotel_YJGL Order By RelBillCode")),
            (QStringList{QStringLiteral("K1|300"), QStringLiteral("K2|200")}));
  EXPECT_EQ(rows(QStringLiteral("Select BillCode,YJMoney,YZDays From Hotel_BKKD Order By BillCode")),
            (QStringList{QStringLiteral("K1|300|1"), QStringLiteral("K2|200|3")}));
  // At least one window had to take a new code, as both started with YJ1.
  EXPECT_NE(a.txtCode->text(), b.txtCode->text());
}

TEST_P(VenueSaveCmd, AddingConsumptionRewritesTheStayRecordUnderItsOwnID) {
  addRoom(1, QStringLiteral("101"), QStringLiteral("标准间"), 1, QStringLiteral("K1"));
  // 77 differs from the room's ID 1, so a save that wrote the unit's ID into the stay record would
  // show up in the row read back.
  exec(QStringLiteral("Update Hotel_BKKD Set ID=77 Where BillCode='K1'"));
  dlgOrder& w = open(1164, room(QStringLiteral("101")));
  type(w, "Customer", QStringLiteral("O'Neil"));
  ASSERT_TRUE(venue(w).SaveOrderEx()) << messages.Joined().toStdString();
  EXPECT_EQ(rows(QStringLiteral("Select ID,Code,Customer From Hotel_BKKD")), QStringList{QStringLiteral("77|101|O'Neil")});
}

// A room map hands a window the unit row alone: the stay's guest, start and deposit come from
// the stay record, and a save of the window keeps them.
TEST_P(VenueSaveCmd, WindowsOpenedOnTheUnitRowKeepTheStaysGuestStartAndDeposit) {
  for (const int cmd : {1164, 1173, 1165, 1166}) {
    SCOPED_TRACE(cmd);
    // Each command starts from emptied tables, so bill K1 and the row IDs can be used again.
    for (const char* t : {"Hotel", "Hotel_BKKD", "Hotel_XFMX", "Hotel_YJGL", "Hotel_SFB"})
      exec(QStringLiteral("Delete From ") + QString::fromLatin1(t));
    addRoom(1, QStringLiteral("101"), QStringLiteral("标准间"), 1, QStringLiteral("K1"));
    exec(QStringLiteral("Update Hotel_BKKD Set Customer='王先生',CustomerCode='M1',BeginDate='2026-03-14 08:00:00',"
                        "YJMoney=300 Where BillCode='K1'"));
    exec(QStringLiteral("Insert Into Hotel_YJGL (ID,BillCode,RelBillCode,TotalPrice) Values (1,'YJ0','K1',300)"));
    addLine(1, QStringLiteral("K1"), QStringLiteral("C1"), 1, 500);
    dlgOrder& w = open(cmd, room(QStringLiteral("101")));
    // The deposit window books 100 on top of the 300 already paid, which makes the 400 expected
    // for this command alone.
    if (cmd == 1165) type(w, "YJMoney", QStringLiteral("100"));
    ASSERT_TRUE(venue(w).SaveOrderEx()) << messages.Joined().toStdString();
    EXPECT_EQ(rows(QStringLiteral("Select Customer,CustomerCode,YJMoney From Hotel_BKKD Where BillCode='K1'")),
              QStringList{QStringLiteral("王先生|M1|") + (cmd == 1165 ? QStringLiteral("400") : QStringLiteral("300"))});
    // Just the time is looked for, so the check does not depend on how an engine formats the whole
    // date.
    EXPECT_TRUE(text(QStringLiteral("Select BeginDate From Hotel_BKKD Where BillCode='K1'")).contains(QStringLiteral("08:00")));
    if (cmd == 1166) {
      // The deposit counts towards the payment: 500 consumed less 300 leaves 200 received.
      EXPECT_EQ(rows(QStringLiteral("Select Customer,CustomerCode,TotalPrice,SSMoney From Hotel_SFB")),
                QStringList{QStringLiteral("王先生|M1|500|200")});
    }
  }
}

TEST_P(VenueSaveCmd, OpeningKeepsTheFollowUpOptionWhereTheModuleOffersIt) {
  for (const int module : {24, 26}) {
    exec(QStringLiteral("Delete From Hotel"));
    exec(QStringLiteral("Delete From Hotel_BKKD"));
    addRoom(1, QStringLiteral("101"));
    gSoftID = module;
    // The setting outlives a window, so it is put back to 0 before each round; otherwise the 1
    // saved under module 24 would still be there for module 26.
    mdlReg::SaveSettingValue(QStringLiteral("chkRelOper1162"), 0);
    dlgOrder& w = open(1162, room(QStringLiteral("101")));
    w.chkRelOper->setChecked(true);
    ASSERT_TRUE(venue(w).SaveOrderEx()) << module << messages.Joined().toStdString();
    // Module 26 leaves the setting at 0 although the box was ticked; the stay itself is saved with
    // IsHotel 1 under both.
    EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("chkRelOper1162"), 0).toInt(), module == 24 ? 1 : 0) << module;
    EXPECT_EQ(text(QStringLiteral("Select IsHotel From Hotel_BKKD")), QStringLiteral("1")) << module;
  }
}

// gtest runs a parameterized suite once it is instantiated, and the two suites have separate
// names, so each needs its own line.
VENUE_OPS_ENGINES(VenueSaveCmd);
VENUE_OPS_ENGINES(VenueSaveCheckout);

}  // namespace
