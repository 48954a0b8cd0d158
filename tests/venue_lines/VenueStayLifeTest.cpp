// A stay's life through the venue windows, each opened on the room's row alone as a room list
// hands it over: opened with a deposit, consumption added, moved to another room, merged with
// a room that has its own merged room, a line returned at checkout, checked out. Afterwards no
// money is lost: every deposit is credited or refunded in a payment row, each payment row's
// amount collected and the change make up what was handed over, and every room is free again.
// Besides, the money of an opening of several rooms (one bill code), the registration kept by
// the windows opened on the room's row, the list total of payment rows and the refund of a
// merged group's deposits.
#include <QCheckBox>

#include "VenueLinesFixture.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "venue/VenueCheckout.h"

namespace {

class VenueStayLife : public VenueLinesTest {
 protected:
  void SetUp() override {
    VenueLinesTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Every room free, no stay: the life starts at the opening.
    exec(QStringLiteral("Update Hotel Set State=0, BillCode='', ParentID=0, ParentCode=''"));
    exec(QStringLiteral("Delete From Hotel_BKKD"));
    modal.answer(QStringLiteral("合并账单后，主单将负责支付所有子单的消费款项！"), vbYes).reusable();
    modal.answer(QStringLiteral("新房间跟原房间号类型相同，房价相同，确认要换房吗？"), vbYes).reusable();
  }

  void save() { ASSERT_TRUE(venue().SaveOrderEx()); }
  void typeField(const char* name, const QString& text) {
    ControlItem* it = win->CtrlItems() ? win->CtrlItems()->GetItem(QString::fromLatin1(name)) : nullptr;
    ASSERT_TRUE(it) << name;
    it->SetText(text);
  }
  QString shownField(const char* name) {
    ControlItem* it = win->CtrlItems() ? win->CtrlItems()->GetItem(QString::fromLatin1(name)) : nullptr;
    return it ? it->Text() : QStringLiteral("<none>");
  }
  void TearDown() override {
    mdlHotel::InstallVenueMode();  // the opener of the next window, as the program has it
    VenueLinesTest::TearDown();
  }

  // An opening of the room with the deposit its window proposes.
  void openRoom(const QString& code) {
    open(1162, code);
    save();
  }
  // An opening of the room with other rooms double-clicked in the tree: one bill for all, the
  // deposit the window proposes, the guest typed.
  void openTogether(const QString& own, const QStringList& others, const QString& guest) {
    open(1162, own);
    win->chkShowCode->setChecked(false);
    expand(node(QStringLiteral("标准间")));
    for (const QString& room : others) doubleClick(room);
    typeField("Customer", guest);
  }
  // The window the saved one leads to (ShowHotelOrder), opened on the saved window's unit.
  void showNext(qint32 savedCommand) {
    mdlHotel::HotelWindowOpener() = [this](qint32 msgID, const mdlHotel::HotelPtr& unit, qint32) {
      dlgOrder* next = mdlHotel::OpenVenueWindow(msgID, unit);
      delete win.data();
      win = next;
    };
    const mdlHotel::HotelPtr unit = venue().mHotel;
    const qint32 before = win->Model().mlngMsgID;
    mdlHotel::ShowHotelOrder(savedCommand, unit);
    ASSERT_TRUE(win);
    ASSERT_NE(win->Model().mlngMsgID, before);
  }
  // The drinks picked in the open consumption window.
  void pickDrinks(const QStringList& items) {
    win->chkShowCode->setChecked(false);
    expand(node(QStringLiteral("酒水")));
    for (const QString& item : items) doubleClick(item);
  }
  // The line of the goods returned in the open checkout window.
  void returnLine(const QString& goods) {
    const int row = lineOf(goods);
    ASSERT_GE(row, 0) << goods.toStdString();
    grid()->SetRow(row);
    win->CmdBarsExecute(dlgOrder::kCmdReturnXF);
  }
  // The payment rows: amount, list total, discount, deposit, collected.
  static QStringList payments() {
    return rows(QStringLiteral("Select TotalPrice,TotalSumHK,YHMoney,YJMoney,SSMoney From Hotel_SFB Order By ID"));
  }
  // Every stay's deposit, by room.
  static QString stayDeposits() {
    return rows(QStringLiteral("Select Code,YJMoney From Hotel_BKKD Order By Code")).join(u' ');
  }
  // Goods of the drinks group added to the room's stay.
  void addDrinks(const QString& room, const QStringList& items) {
    open(1164, room);
    win->chkShowCode->setChecked(false);
    expand(node(QStringLiteral("酒水")));
    for (const QString& item : items) doubleClick(item);
    save();
  }
  // The room rows of the merge or checkout, as ">>" moves them from the left list.
  void unitRows(const QStringList& codes) {
    FlexGrid* g = grid();
    g->SetRows(g->FixedRows());
    for (const QString& code : codes) {
      const int r = g->Rows();
      g->SetRows(r + 1);
      g->SetTextMatrix(r, g->ColIndex(QStringLiteral("Code")), code);
    }
  }
  // The room's row of the left list chosen and taken into the bill with ">>".
  void takeFromLeft(const QString& code) {
    FlexGrid* left = win->grdLeft();
    const int c = left->ColIndex(QStringLiteral("Code"));
    for (int r = left->FixedRows(); r < left->Rows(); ++r)
      if (left->TextMatrix(r, c) == code) {
        left->SetRow(r);
        left->SetRowSel(r);
        venue().CmdSelectClick(0);
        return;
      }
    FAIL() << code.toStdString() << " not in the left list";
  }
  // The saves so far charged every line once and credited every deposit once, and no room is
  // left open to be charged again.
  void everythingChargedOnce() {
    EXPECT_EQ(num(QStringLiteral("Select Sum(TotalPrice) From Hotel_SFB")), num(QStringLiteral("Select Sum(SumP) From Hotel_XFMX")));
    EXPECT_EQ(num(QStringLiteral("Select Sum(YJMoney) From Hotel_SFB")), num(QStringLiteral("Select Sum(TotalPrice) From Hotel_YJGL")));
    EXPECT_EQ(rows(QStringLiteral("Select Code From Hotel Where State<>0 Or BillCode<>'' Or ParentID<>0")), QStringList{});
    EXPECT_EQ(rows(QStringLiteral("Select Code From Hotel_BKKD Where RZState<>'已经离店'")), QStringList{});
  }
  // The rooms of the checkout's left list.
  QStringList leftCodes() {
    FlexGrid* g = win->grdLeft();
    QStringList out;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) out << g->TextMatrix(r, g->ColIndex(QStringLiteral("Code")));
    return out;
  }
  // The row of the line grid showing the goods.
  int lineOf(const QString& goods) {
    const int c = grid()->ColIndex(QStringLiteral("Code"));
    for (int r = grid()->FixedRows(); r < grid()->Rows(); ++r)
      if (grid()->TextMatrix(r, c) == goods) return r;
    return -1;
  }
};

TEST_P(VenueStayLife, NoMoneyIsLostFromOpeningToCheckout) {
  // The guest's room and another party's two rooms, the second merged under the first.
  openRoom(QStringLiteral("101"));
  openRoom(QStringLiteral("102"));
  openRoom(QStringLiteral("103"));
  ASSERT_EQ(rows(QStringLiteral("Select TotalPrice From Hotel_YJGL")).join(u' ').toStdString(), "200 200 200");
  open(1167, QStringLiteral("102"));
  unitRows({QStringLiteral("102"), QStringLiteral("103")});
  save();

  addDrinks(QStringLiteral("101"), {QStringLiteral("啤酒[12]"), QStringLiteral("矿泉水[5]")});
  addDrinks(QStringLiteral("103"), {QStringLiteral("矿泉水[5]")});

  open(1171, QStringLiteral("101"));
  typeField("Code", QStringLiteral("104"));
  save();

  // The guest's group takes the other party's: 102, with 103 under it.
  open(1167, QStringLiteral("104"));
  unitRows({QStringLiteral("104"), QStringLiteral("102")});
  save();
  EXPECT_EQ(rows(QStringLiteral("Select Code, ParentCode From Hotel Where State=1 Order By Code")).join(u' ').toStdString(),
            "102|104 103|104 104|");

  // The checkout of the group, the beer returned, 300 handed over.
  open(1166, QStringLiteral("104"));
  EXPECT_EQ(leftCodes().join(u' ').toStdString(), "104 102 103");
  const int beer = lineOf(QStringLiteral("JD02"));
  ASSERT_GE(beer, 0);
  grid()->SetRow(beer);
  win->CmdBarsExecute(dlgOrder::kCmdReturnXF);
  // Rooms 3 x 288, water 2 x 5, less the deposits of 600.
  EXPECT_EQ(shownField("TotalPrice"), QStringLiteral("874"));
  EXPECT_EQ(shownField("SSMoney"), QStringLiteral("274"));
  typeField("BKZFMoney", QStringLiteral("300"));
  const double handed = 300;
  save();
  const double change = venue().mHotel->GetZLMoney();
  EXPECT_DOUBLE_EQ(change, 26);

  // Every deposit is credited in the payment row of the stays it was taken for.
  const QStringList pays = rows(QStringLiteral("Select BillCode, TotalPrice, YJMoney, SSMoney From Hotel_SFB"));
  ASSERT_EQ(pays.size(), 1) << pays.join(u' ').toStdString();
  const QStringList pay = pays[0].split(u'|');
  EXPECT_EQ(pay[1].toDouble(), 874);
  EXPECT_EQ(num(QStringLiteral("Select Sum(y.TotalPrice) From Hotel_YJGL y Inner Join Hotel_BKKD s On s.BillCode=y.RelBillCode "
                               "Where s.RelBillCode=") +
                SqlStr(pay[0])),
            pay[2].toDouble());
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_YJGL y Where Not Exists (Select 1 From Hotel_BKKD s Where "
                               "s.BillCode=y.RelBillCode And s.RelBillCode=") +
                SqlStr(pay[0]) + QLatin1Char(')')),
            0);
  // What was collected and the change make up what was handed over.
  EXPECT_DOUBLE_EQ(pay[3].toDouble() + change, handed);
  // The returned beer lists at nothing: no discount was given. Each stay keeps its deposit.
  EXPECT_EQ(payments(), QStringList{QStringLiteral("874|874|0|600|274")});
  EXPECT_EQ(stayDeposits(), QStringLiteral("102|200 103|200 104|200"));
  // The stays closed under the payment, their lines as charged, every room free.
  EXPECT_EQ(rows(QStringLiteral("Select Code, RZState From Hotel_BKKD Where RelBillCode=") + SqlStr(pay[0]) +
                 QStringLiteral(" Order By Code"))
                .join(u' ')
                .toStdString(),
            "102|已经离店 103|已经离店 104|已经离店");
  EXPECT_EQ(num(QStringLiteral("Select Sum(SumP) From Hotel_XFMX")), 874);
  EXPECT_EQ(rows(QStringLiteral("Select Code From Hotel Where State<>0 Or BillCode<>'' Or ParentID<>0")), QStringList{});
}

// An opening of two rooms is one bill: each window the one before leads to keeps the rooms'
// stays apart, and the checkout charges the bill and credits its deposit once.
TEST_P(VenueStayLife, AnOpeningOfTwoRoomsIsOneBillFromOpeningToCheckout) {
  openTogether(QStringLiteral("104"), {QStringLiteral("102")}, QStringLiteral("张先生"));
  save();
  showNext(1162);
  EXPECT_EQ(win->Model().mlngMsgID, 1164);
  pickDrinks({QStringLiteral("矿泉水[5]"), QStringLiteral("矿泉水[5]")});
  save();
  addDrinks(QStringLiteral("102"), {QStringLiteral("啤酒[12]")});
  open(1173, QStringLiteral("102"));
  typeField("Customer", QStringLiteral("李女士"));
  save();
  open(1164, QStringLiteral("104"));
  EXPECT_EQ(shownField("Customer"), QStringLiteral("张先生"));
  save();
  showNext(1164);
  EXPECT_EQ(win->Model().mlngMsgID, 1166);

  EXPECT_EQ(leftCodes().join(u' ').toStdString(), "104 102");
  EXPECT_EQ(dataRows(), 5);
  EXPECT_EQ(shownField("TotalPrice"), QStringLiteral("598"));
  returnLine(QStringLiteral("JD02"));
  EXPECT_EQ(shownField("TotalPrice"), QStringLiteral("586"));
  EXPECT_EQ(shownField("YJMoney"), QStringLiteral("200"));
  EXPECT_EQ(shownField("SSMoney"), QStringLiteral("386"));
  typeField("BKZFMoney", QStringLiteral("400"));
  save();
  EXPECT_DOUBLE_EQ(venue().mHotel->GetZLMoney(), 14);

  EXPECT_EQ(payments(), QStringList{QStringLiteral("586|586|0|200|386")});
  EXPECT_EQ(stayDeposits(), QStringLiteral("102|0 104|200"));
  EXPECT_EQ(num(QStringLiteral("Select Sum(TotalPrice) From Hotel_YJGL")), 200);
  EXPECT_EQ(rows(QStringLiteral("Select Code,Customer,RZState From Hotel_BKKD Order By Code")).join(u' ').toStdString(),
            "102|张先生|已经离店 104|张先生|已经离店");
  // The stays count the bill once: at 586, on the opening's own room.
  EXPECT_EQ(rows(QStringLiteral("Select Code,TotalPrice From Hotel_BKKD Order By Code")).join(u' ').toStdString(),
            "102|0 104|586");
  EXPECT_EQ(num(QStringLiteral("Select Sum(SumP) From Hotel_XFMX")), 586);
  EXPECT_EQ(rows(QStringLiteral("Select Code From Hotel Where State<>0 Or BillCode<>'' Or ParentID<>0")), QStringList{});
}

// A merged group checked out free with its deposits refunded: each stay gets back what it paid,
// under its own code, and the payment row holds no deposit.
TEST_P(VenueStayLife, AFreeMergedCheckoutGivesEveryStayItsOwnDepositBack) {
  openRoom(QStringLiteral("101"));
  open(1165, QStringLiteral("101"));
  typeField("YJMoney", QStringLiteral("300"));
  save();
  openRoom(QStringLiteral("102"));
  open(1167, QStringLiteral("101"));
  unitRows({QStringLiteral("101"), QStringLiteral("102")});
  save();
  ASSERT_EQ(stayDeposits(), QStringLiteral("101|500 102|200"));

  open(1166, QStringLiteral("101"));
  EXPECT_EQ(leftCodes().join(u' ').toStdString(), "101 102");
  EXPECT_EQ(shownField("YJMoney"), QStringLiteral("700"));
  venue().chkFkType[mdlHotel::kFkFree]->setChecked(true);
  ASSERT_TRUE(venue().chkFkType[mdlHotel::kFkRefund]->isChecked());
  typeField("Remark", QStringLiteral("老客户"));
  save();

  EXPECT_EQ(rows(QStringLiteral("Select s.Code,y.TotalPrice From Hotel_YJGL y Inner Join Hotel_BKKD s On "
                                "s.BillCode=y.RelBillCode Where y.TotalPrice<0 Order By s.Code"))
                .join(u' ')
                .toStdString(),
            "101|-500 102|-200");
  EXPECT_EQ(stayDeposits(), QStringLiteral("101|0 102|0"));
  EXPECT_EQ(payments(), QStringList{QStringLiteral("576|576|0|0|0")});
  EXPECT_EQ(text(QStringLiteral("Select JSState From Hotel_SFB")), QStringLiteral("免费"));
}

// Two rooms opened together are one bill. Split apart, each room's checkout would charge the
// whole bill and credit its deposit: the split is refused, and the one checkout charges it once.
TEST_P(VenueStayLife, ARoomOfAJointOpeningIsNotSplitOffItsBill) {
  openTogether(QStringLiteral("104"), {QStringLiteral("102")}, QStringLiteral("张先生"));
  save();
  addDrinks(QStringLiteral("102"), {QStringLiteral("啤酒[12]")});

  open(1168, QStringLiteral("104"));
  takeFromLeft(QStringLiteral("102"));
  modal.answer(QStringLiteral("房间102与房间104是同一次开单的账单，不能拆分，只能一起结账！"), vbOK);
  EXPECT_FALSE(venue().SaveOrderEx());
  EXPECT_EQ(rows(QStringLiteral("Select Code,ParentCode From Hotel Where State=1 Order By Code")).join(u' ').toStdString(),
            "102|104 104|");

  open(1166, QStringLiteral("104"));
  EXPECT_EQ(leftCodes().join(u' ').toStdString(), "104 102");
  save();
  EXPECT_EQ(payments(), QStringList{QStringLiteral("588|588|0|200|388")});
  everythingChargedOnce();
}

// A room of a joint opening merged into another bill goes there with the rest of its opening,
// or not at all; once there, it is not split off again.
TEST_P(VenueStayLife, ARoomOfAJointOpeningIsMergedOnlyWithItsOpening) {
  openRoom(QStringLiteral("101"));
  openTogether(QStringLiteral("104"), {QStringLiteral("102")}, QStringLiteral("张先生"));
  save();
  addDrinks(QStringLiteral("102"), {QStringLiteral("啤酒[12]")});
  const QString shape = QStringLiteral("Select Code,ParentCode From Hotel Where State=1 Order By Code");

  open(1167, QStringLiteral("101"));
  takeFromLeft(QStringLiteral("102"));
  modal.answer(QStringLiteral("房间102与房间104是同一次开单的账单，只能一起合并！"), vbOK);
  EXPECT_FALSE(venue().SaveOrderEx());
  EXPECT_EQ(rows(shape).join(u' ').toStdString(), "101| 102|104 104|");

  open(1167, QStringLiteral("101"));
  takeFromLeft(QStringLiteral("104"));
  save();
  EXPECT_EQ(rows(shape).join(u' ').toStdString(), "101| 102|101 104|101");

  open(1168, QStringLiteral("101"));
  takeFromLeft(QStringLiteral("102"));
  modal.answer(QStringLiteral("房间102与房间104是同一次开单的账单，不能拆分，只能一起结账！"), vbOK);
  EXPECT_FALSE(venue().SaveOrderEx());
  EXPECT_EQ(rows(shape).join(u' ').toStdString(), "101| 102|101 104|101");

  // The three rooms and the beer, less both openings' deposits.
  open(1166, QStringLiteral("101"));
  save();
  EXPECT_EQ(payments(), QStringList{QStringLiteral("876|876|0|400|476")});
  everythingChargedOnce();
}

VENUE_LINES_ENGINES(VenueStayLife);

// ---- the money of single windows opened on the room's row ----

using VenueRoomRowMoney = VenueStayLife;

// Two rooms opened together share the bill code: the checkout lists both rooms but their lines,
// charge and deposit once, a beer on either is charged once, and each room's own windows show
// and save that room's stay.
TEST_P(VenueRoomRowMoney, AnOpeningOfTwoRoomsIsChargedOnceWithItsDeposit) {
  openTogether(QStringLiteral("104"), {QStringLiteral("102")}, QStringLiteral("张先生"));
  save();
  open(1173, QStringLiteral("102"));
  typeField("Customer", QStringLiteral("李女士"));
  save();

  open(1166, QStringLiteral("104"));
  EXPECT_EQ(leftCodes().join(u' ').toStdString(), "104 102");
  EXPECT_EQ(dataRows(), 2);
  EXPECT_EQ(shownField("TotalPrice"), QStringLiteral("576"));
  EXPECT_EQ(shownField("YJMoney"), QStringLiteral("200"));
  EXPECT_EQ(shownField("BKZFMoney"), QStringLiteral("376"));
  delete win.data();

  addDrinks(QStringLiteral("102"), {QStringLiteral("啤酒[12]")});
  EXPECT_EQ(num(QStringLiteral("Select Sum(TotalPrice) From Hotel_BKKD")), 588);
  open(1164, QStringLiteral("104"));
  EXPECT_EQ(shownField("Customer"), QStringLiteral("张先生"));
  save();
  EXPECT_EQ(rows(QStringLiteral("Select Code,Customer From Hotel_BKKD Order By Code")).join(u' ').toStdString(),
            "102|李女士 104|张先生");

  open(1166, QStringLiteral("104"));
  EXPECT_EQ(shownField("TotalPrice"), QStringLiteral("588"));
  save();
  EXPECT_EQ(payments(), QStringList{QStringLiteral("588|588|0|200|388")});
  EXPECT_EQ(stayDeposits(), QStringLiteral("102|0 104|200"));
}

// Adding consumption and changing the registration on the room's row write back the stay as
// it was, with only what the window changed.
TEST_P(VenueRoomRowMoney, WindowsOnTheRoomRowKeepTheRegistration) {
  openRoom(QStringLiteral("101"));
  exec(QStringLiteral("Update Hotel_BKKD Set Customer='王先生',Tel='13900000000',IDNumber='110',IDClass='身份证',Sex='女',"
                      "CusGrade='金卡',Remark='VIP',CusCount=2,YZDays=3,YDLKDate='2026-03-17 09:30:00',Agio=0.8,Price=188"));
  const QString registration = QStringLiteral(
      "Select Customer,Tel,IDNumber,IDClass,Sex,CusGrade,Remark,CusCount,YZDays,YDLKDate,Agio,Price,RZState,BeginDate,"
      "YJMoney From Hotel_BKKD");
  const QStringList before = rows(registration);
  ASSERT_EQ(before.size(), 1);

  addDrinks(QStringLiteral("101"), {QStringLiteral("矿泉水[5]")});
  EXPECT_EQ(rows(registration), before);
  EXPECT_EQ(rows(QStringLiteral("Select TotalPrice,TotalSumHK From Hotel_BKKD")), QStringList{QStringLiteral("293|293")});

  open(1173, QStringLiteral("101"));
  EXPECT_EQ(shownField("Tel"), QStringLiteral("13900000000"));
  EXPECT_EQ(shownField("IDNumber"), QStringLiteral("110"));
  EXPECT_EQ(shownField("YZDays"), QStringLiteral("3"));
  save();
  EXPECT_EQ(rows(registration), before);
  EXPECT_EQ(rows(QStringLiteral("Select TotalPrice,TotalSumHK From Hotel_BKKD")), QStringList{QStringLiteral("293|293")});
}

// The payment row's list total is what its lines list at: a takeaway's, and a checkout's with a
// line returned, whose discount is then 0.
TEST_P(VenueRoomRowMoney, PaymentRowsKeepTheListTotalOfTheirLines) {
  delete win.data();
  win = mdlHotel::OpenVenueWindow(1180, std::make_shared<clsHotel>());
  ASSERT_TRUE(win);
  pickDrinks({QStringLiteral("啤酒[12]")});
  save();
  EXPECT_EQ(payments(), QStringList{QStringLiteral("12|12|0|0|12")});

  exec(QStringLiteral("Delete From Hotel_SFB"));
  openRoom(QStringLiteral("101"));
  addDrinks(QStringLiteral("101"), {QStringLiteral("啤酒[12]"), QStringLiteral("矿泉水[5]")});
  open(1166, QStringLiteral("101"));
  returnLine(QStringLiteral("JD02"));
  EXPECT_EQ(shownField("TotalPrice"), QStringLiteral("293"));
  save();
  EXPECT_EQ(payments(), QStringList{QStringLiteral("293|293|0|200|93")});
}

VENUE_LINES_ENGINES(VenueRoomRowMoney);

}  // namespace
