// Every branch of the venue save, through the one transaction the window opens, on both engines
// and under the personnel build's module (17) and the hotel module (21).
#include "VenueOpsFixture.h"
#include "bills/clsFee.h"

using namespace mdlHotel;

namespace {

// Runs the venue save from end to end: a test seeds units and stays, fills a VenueSave record and
// a grid, calls SaveVenueBill and compares the tables and messages that result. The command number
// in the record selects the branch, from opening and reserving to moving, takeaway and checkout.
// The tests are written as macros and expanded for two suite names that are aliases of this one
// fixture, which reads the name to set the module. The grids belong to the fixture because the
// record refers to them by plain pointer, so they must live until the last save.
class VenueSave_ : public VenueOpsTest {
 protected:
  // Sets the module before the test body runs, because the outcome depends on it: an opening under
  // 21 writes a room line for each of its three rooms, under 17 it writes none, and the expense
  // test derives its OrderType from it. GoogleTest names a suite after the word given to TEST_P,
  // not after the class, so the two aliases become two suites with one shared SetUp. The name is
  // therefore the only thing that tells them apart here.
  void SetUp() override {
    // The base goes first: the helpers that seed and read tables belong to it, and the module
    // chosen below has to be the last value set before the test starts.
    VenueOpsTest::SetUp();
    // A skip or a failed ASSERT inside the base SetUp returns only from that function, so control
    // comes back here as if all were well. Checking both states stops this SetUp from going on
    // with a half-prepared fixture. GoogleTest itself leaves out the test body in either case, so
    // nothing else is needed.
    if (IsSkipped() || HasFatalFailure()) return;
    // The suite name of a parameterized test holds the instantiation's prefix and a slash before
    // the name given to TEST_P. An exact comparison with Module17 would therefore fail once a
    // prefix is there, which is why the next line searches within the name. The test info is
    // available here because SetUp runs as part of a test.
    const std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    // A name such as X/Module17 contains the word and gives 17; X/Module21 does not and gives 21.
    // Every name without Module17 falls to 21, so a third alias for another module would silently
    // run as 21 until a case for it is added here. Keep the alias names and this search text the
    // same.
    gSoftID = suite.find("Module17") != std::string::npos ? 17 : 21;
  }

  // The window of command msgID on unit `code` with bill `billCode`, its tables as the shipped
  // kinds name them.
  VenueSave save(qint32 msgID, const clsHotelPtr& h, const clsHotelPtr& src) {
    // Only what the commands have in common is filled in below. A test adds the rest: Page for the
    // commands that work from a grid, PreCode, Format and DateText for a reservation, OrderType
    // for an expense bill. A move sets no Page at all, since the source unit and the target unit
    // say everything it needs.
    VenueSave s;
    // The command number picks the branch, and one record can serve two commands in turn. The
    // merge test saves with 1167, which puts 802 and 803 under 801 with ParentID 1, then changes
    // the number to 1168 and cuts the grid to the single row 803. Only 803 loses its link then;
    // 802 stays merged, and the merge itself left states and bill codes as they were.
    s.MsgID = msgID;
    // This is the unit as the window leaves it, with the figures to be written. An opening with
    // YJMoney 200 books one Hotel_YJGL row of 200 under K1 and puts the same amount on the stay. A
    // move into another group, answered with No, keeps the old line of 100 and adds a room line at
    // Price 160, not at OriginPrice 200. The pointer is shared, so a later change through s.Hotel
    // is seen by the save.
    s.Hotel = h;
    // This is where the command started from. In a move it is the old room, whose stay and room
    // line go over from 801 to 802 while line C1 stays as it is. In an opening its bill code names
    // the reservation being used: the row YD1 goes, and YD9 for the same room stays. In a checkout
    // with the bill code GZ1 and the on-account state it names the earlier payment row, which is
    // replaced, so that one row under JZ1 is left and not two.
    s.SrcHotel = src;
    // The table whose units change state. Takeaway clears it, having no unit. One checkout test
    // replaces it with yl_sp in lower case: the hand tokens must end in state 0, while rooms of
    // YL_Hotel end in state 3 after a checkout, so the table name has to be recognised whatever
    // its case. That test also settles the bill as a returned one, which removes the lines of both
    // stays in the group.
    s.HotelTable = QStringLiteral("YL_Hotel");
    // The table of the bill's lines. Adding consumption rewrites them from the grid: C1 at 10
    // keeps its print mark, the new C2 is 3 x 12.5 = 37.5, and the stay's total becomes 47.5. An
    // expense bill uses JXC_SFDetail instead; saving FY1 twice must leave one line of 120.5, so
    // the old lines of the bill are replaced and not added to.
    s.TableProp = QStringLiteral("Hotel_XFMX");
    // The table of the bill itself. A reservation sets Hotel_Order here and a merge sets the unit
    // table, since it changes only links. In the reservation test both rooms get a row with its
    // own bill code starting with YD. Free room 801 goes to state 2, but 802 is open under B7, so
    // it keeps its state and bill and the user is told so.
    s.TableName = QStringLiteral("Hotel_BKKD");
    // The record is returned by value, so a test can change it without affecting another. Several
    // tests pass the same record to SaveVenueBill twice, and the second call has to succeed and
    // leave the same rows. For that the save must take units already open under its own bill as
    // its own, and replace stays, lines and payment rows instead of adding more.
    return s;
  }

  // Builds the record for closing a merged group and takes over the grids that belong to it. The
  // tests call SeedCheckout first, so that the stays, lines and units are in the tables, and then
  // change the returned record or the lines in the page grid before saving. Calling it again in
  // one test would destroy the grids of the first record, which must not be saved after that.
  VenueSave checkout() {
    // The seeded group has bill B1 with line C1, 2 for 100, and bill B2 with line C2 for 30, so
    // the payment row and the member's TotalXF both come to 130. B1 also has a Hotel_YJGL row of
    // 300. With mbTYJ set, the checkout adds a row of -300 under JZ1 for B1 and YJMoney goes to 0;
    // without it that table keeps its single row.
    CheckoutCase c = MakeCheckout();
    // Moving the pointer leaves the grid at the same address, so the record's pointer to it still
    // holds. The return test edits this grid: row 1 is C1 of B1, row 2 is C2 of B2. A copy of C1
    // with amount -2 keeps ID 1 and is not marked as saved, so it is inserted as a new row 3 with
    // -100. The original keeps its 100, B1 totals 0, and B2 does too once its line is given away
    // at price 0.
    page = std::move(c.page);
    // The tests do not touch this second grid themselves. It is kept because it came with the
    // record, and letting it go with the local case at the end of this method would leave anything
    // that still points to it without a grid.
    left = std::move(c.left);
    // The record is copied out of the local case, since a member of a local object is not moved by
    // a return. Its units are shared pointers, so the copy refers to the same objects, and its
    // grids now belong to the fixture. The rest of the case is destroyed here, which is why both
    // moves have to come before this line.
    return c.save;
  }

  // Owns the grid that a record's Page points to. Assigning a new grid destroys the old one, so
  // Page must be set again after each assignment, and the record must not be used once the fixture
  // is gone. GoogleTest builds a new fixture for each test, so no grid passes from one test to
  // another. The cells hold text and are parsed by the save: one that is no number, such as 六十 in
  // OriginPrice, stops the whole save, including the good row above it.
  std::unique_ptr<FlexGrid> page;
  // Filled only by checkout(); in the other tests it stays null.
  std::unique_ptr<FlexGrid> left;
};

using Module17 = VenueSave_;
using Module21 = VenueSave_;

// ---- opening ----

#define OPENING_TESTS(Suite)                                                                                     \
  TEST_P(Suite, OpeningThreeRoomsWritesOneStayPerRoomUnderOneBill) {                                             \
    for (int i = 1; i <= 3; ++i)                                                                                 \
      addUnit(QStringLiteral("YL_Hotel"), i, QStringLiteral("80%1").arg(i), QStringLiteral("包厢"), i == 2 ? 2 : 0); \
    exec(QStringLiteral("Insert Into Hotel_Order (ID,Code,BillCode) Values (1,'801','YD1')"));                  \
    exec(QStringLiteral("Insert Into Hotel_Order (ID,Code,BillCode) Values (2,'801','YD9')"));                  \
    auto h = unit(QStringLiteral("801"), QStringLiteral("K1"), QStringLiteral("包厢"));                         \
    h->ID = 1;                                                                                                   \
    auto src = unit(QStringLiteral("801"), QStringLiteral("YD1"), QStringLiteral("包厢"));                      \
    VenueSave s = save(1162, h, src);                                                                            \
    page = unitGrid();                                                                                           \
    addRow(*page, {"801", "大包", "包厢", "0.8", "100", "80", "0", "2"});                                        \
    addRow(*page, {"802", "中包", "中包厢", "1", "60", "60", "1", "0"});                                         \
    addRow(*page, {"803", "小包", "小包厢", "0", "40", "40", "False", "0"});                                     \
    s.Page = page.get();                                                                                         \
    ASSERT_TRUE(SaveVenueBill(s)) << messages.Joined().toStdString();                                           \
    ASSERT_TRUE(SaveVenueBill(s)) << messages.Joined().toStdString(); /* saved again: still three */            \
    EXPECT_EQ(rows(QStringLiteral("Select Code,GroupName,RZState,BeginDate,YJMoney,RateType From Hotel_BKKD "  \
                                  "Where BillCode='K1' Order By Code")),                                         \
              (QStringList{QStringLiteral("801|包厢|正在消费|2026-03-14T09:30:00.000|0|2"),                          \
                           QStringLiteral("802|中包厢|正在消费|2026-03-14T09:30:00.000|0|0"),                        \
                           QStringLiteral("803|小包厢|正在消费|2026-03-14T09:30:00.000|0|0")}));                     \
    EXPECT_EQ(rows(QStringLiteral("Select Code,State,BillCode,ParentID,ParentCode From YL_Hotel Order By Code")), \
              (QStringList{QStringLiteral("801|1|K1|0|"), QStringLiteral("802|1|K1|1|801"),                      \
                           QStringLiteral("803|1|K1|1|801")}));                                                  \
    EXPECT_EQ(rows(QStringLiteral("Select BillCode From Hotel_Order")), QStringList{QStringLiteral("YD9")});    \
    const QStringList lines = rows(QStringLiteral(                                                               \
        "Select CLCode,CLName,Amount,IsRoom,MtlType,SumP From Hotel_XFMX Where BillCode='K1' Order By CLCode")); \
    if (gSoftID == 21)                                                                                           \
      EXPECT_EQ(lines, (QStringList{QStringLiteral("801|主房间费|1|1|6|80"), QStringLiteral("802|钟点房|1|1|6|60"), \
                                    QStringLiteral("803|主房间费|1|1|6|0")})); /* ratio 0 on the line: free */                                  \
    else                                                                                                         \
      EXPECT_TRUE(lines.isEmpty()) << lines.join(u' ').toStdString();                                            \
  }                                                                                                              \
                                                                                                                 \
  TEST_P(Suite, OpeningAUnitThatIsNoLongerFreeIsRefusedAndWritesNothing) {                                       \
    addUnit(QStringLiteral("YL_Hotel"), 1, QStringLiteral("801"), QStringLiteral("包厢"));                      \
    addUnit(QStringLiteral("YL_Hotel"), 2, QStringLiteral("802"), QStringLiteral("包厢"), 1, QStringLiteral("X9")); \
    auto h = unit(QStringLiteral("801"), QStringLiteral("K1"), QStringLiteral("包厢"));                         \
    VenueSave s = save(1162, h, unit(QStringLiteral("801"), {}));                                                \
    page = unitGrid();                                                                                           \
    addRow(*page, {"801", "大包", "包厢", "1", "100", "100", "0", "0"});                                         \
    addRow(*page, {"802", "中包", "包厢", "1", "60", "60", "0", "0"});                                           \
    s.Page = page.get();                                                                                         \
    EXPECT_FALSE(SaveVenueBill(s));                                                                              \
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("房间802已经被占用，不能开单！")});                   \
    EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_BKKD")), 0);                                       \
    EXPECT_EQ(rows(QStringLiteral("Select Code,State,BillCode From YL_Hotel Order By Code")),                   \
              (QStringList{QStringLiteral("801|0|"), QStringLiteral("802|1|X9")}));                              \
  }                                                                                                              \
                                                                                                                 \
  TEST_P(Suite, AnOpeningCellThatIsNoNumberStopsTheWholeSave) {                                                  \
    addUnit(QStringLiteral("YL_Hotel"), 1, QStringLiteral("801"), QStringLiteral("包厢"));                      \
    addUnit(QStringLiteral("YL_Hotel"), 2, QStringLiteral("802"), QStringLiteral("包厢"));                      \
    VenueSave s = save(1162, unit(QStringLiteral("801"), QStringLiteral("K1")), unit(QStringLiteral("801"), {})); \
    page = unitGrid();                                                                                           \
    addRow(*page, {"801", "大包", "包厢", "1", "100", "100", "0", "0"});                                         \
    addRow(*page, {"802", "中包", "包厢", "1", "六十", "60", "0", "0"});                                         \
    s.Page = page.get();                                                                                         \
    EXPECT_FALSE(SaveVenueBill(s));                                                                              \
    EXPECT_TRUE(messages.Joined().contains(QStringLiteral("[OriginPrice]不是数字"))) << messages.Joined().toStdString(); \
    EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_BKKD")), 0);                                       \
    EXPECT_EQ(num(QStringLiteral("Select Count(*) From YL_Hotel Where State<>0")), 0);                          \
  }

// Grid rows hold the code, name, group, original price, ratio and price among others. Room 801 at
// 100 with ratio 0.8 is charged 80, 802 is charged 60 as an hourly room because its flag is 1, and
// 803 has ratio 0 and is charged 0 although its price cells say 40. The first room becomes the
// main unit and the others are linked to it. A unit in state 2 may be opened, but one in state 1
// under another bill refuses the whole opening, so 801 stays free although its row comes first.
OPENING_TESTS(Module17)
OPENING_TESTS(Module21)

// ---- reservation, merge, split, move, consumption, takeaway, expenses ----

#define OTHER_TESTS(Suite)                                                                                       \
  TEST_P(Suite, ReservingAUnitThatIsNotFreeWritesTheReservationAndSaysTheUnitKeepsItsState) {                   \
    addUnit(QStringLiteral("YL_Hotel"), 1, QStringLiteral("801"), QStringLiteral("包厢"));                      \
    addUnit(QStringLiteral("YL_Hotel"), 2, QStringLiteral("802"), QStringLiteral("包厢"), 1, QStringLiteral("B7")); \
    auto h = unit(QStringLiteral("801"), {}, QStringLiteral("包厢"));                                           \
    h->Customer = QStringLiteral("D'Arcy");                                                                      \
    VenueSave s = save(1163, h, unit(QStringLiteral("801"), {}));                                                \
    s.TableName = QStringLiteral("Hotel_Order");                                                                 \
    s.PreCode = QStringLiteral("YD");                                                                            \
    s.Format = QStringLiteral("yyyymmdd");                                                                       \
    s.DateText = QStringLiteral("2026-03-14");                                                                   \
    page = unitGrid();                                                                                           \
    addRow(*page, {"801", "大包", "大包厢", "1", "0", "0", "0", "0"});                                           \
    addRow(*page, {"802", "中包", "中包厢", "1", "0", "0", "0", "0"});                                           \
    s.Page = page.get();                                                                                         \
    ASSERT_TRUE(SaveVenueBill(s)) << messages.Joined().toStdString();                                           \
    const QStringList res = rows(QStringLiteral("Select Code,GroupName,Customer,BillCode From Hotel_Order Order By Code")); \
    ASSERT_EQ(res.size(), 2);                                                                                    \
    EXPECT_TRUE(res[0].startsWith(QStringLiteral("801|大包厢|D'Arcy|YD"))) << res[0].toStdString();              \
    EXPECT_TRUE(res[1].startsWith(QStringLiteral("802|中包厢|D'Arcy|YD"))) << res[1].toStdString();              \
    EXPECT_NE(res[0].section(u'|', 3), res[1].section(u'|', 3));                                                 \
    EXPECT_EQ(rows(QStringLiteral("Select Code,State From YL_Hotel Order By Code")),                            \
              (QStringList{QStringLiteral("801|2"), QStringLiteral("802|1")}));                                  \
    EXPECT_EQ(text(QStringLiteral("Select BillCode From YL_Hotel Where Code='802'")), QStringLiteral("B7"));     \
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("房间802当前为开单状态，预订已登记，房间保持原状态！")}); \
  }                                                                                                              \
                                                                                                                 \
  TEST_P(Suite, MergingAndSplittingChangeOnlyTheLinks) {                                                         \
    for (int i = 1; i <= 3; ++i)                                                                                 \
      addUnit(QStringLiteral("YL_Hotel"), i, QStringLiteral("80%1").arg(i), QStringLiteral("包厢"), 1, QStringLiteral("B%1").arg(i)); \
    auto h = unit(QStringLiteral("801"), QStringLiteral("B1"));                                                  \
    h->ID = 1;                                                                                                   \
    VenueSave s = save(1167, h, unit(QStringLiteral("801"), QStringLiteral("B1")));                              \
    s.TableName = QStringLiteral("YL_Hotel");                                                                    \
    page = keyedGrid({QStringLiteral("Code")});                                                                  \
    addRow(*page, {"801"});                                                                                      \
    addRow(*page, {"802"});                                                                                      \
    addRow(*page, {"803"});                                                                                      \
    s.Page = page.get();                                                                                         \
    ASSERT_TRUE(SaveVenueBill(s));                                                                               \
    EXPECT_EQ(rows(QStringLiteral("Select Code,ParentID,ParentCode,State,BillCode From YL_Hotel Order By Code")), \
              (QStringList{QStringLiteral("801|0||1|B1"), QStringLiteral("802|1|801|1|B2"),                      \
                           QStringLiteral("803|1|801|1|B3")}));                                                  \
    s.MsgID = 1168;                                                                                              \
    page->SetRows(2);                                                                                            \
    page->SetTextMatrix(1, 1, QStringLiteral("803"));                                                            \
    ASSERT_TRUE(SaveVenueBill(s));                                                                               \
    EXPECT_EQ(rows(QStringLiteral("Select Code,ParentID,ParentCode From YL_Hotel Order By Code")),              \
              (QStringList{QStringLiteral("801|0|"), QStringLiteral("802|1|801"), QStringLiteral("803|0|")}));   \
  }                                                                                                              \
                                                                                                                 \
  TEST_P(Suite, MovingToARoomOfTheSameGroupTakesTheStayAndItsLinesAlong) {                                       \
    addUnit(QStringLiteral("YL_Hotel"), 1, QStringLiteral("801"), QStringLiteral("包厢"), 1, QStringLiteral("B1")); \
    addUnit(QStringLiteral("YL_Hotel"), 2, QStringLiteral("802"), QStringLiteral("包厢"));                      \
    addStay(1, QStringLiteral("B1"), QStringLiteral("801"));                                                     \
    addLine(1, QStringLiteral("B1"), QStringLiteral("801"), 1, 100);                                             \
    addLine(2, QStringLiteral("B1"), QStringLiteral("C1"), 1, 10);                                               \
    VenueSave s = save(1171, unit(QStringLiteral("802"), {}, QStringLiteral("包厢")),                           \
                       unit(QStringLiteral("801"), QStringLiteral("B1"), QStringLiteral("包厢")));              \
    ASSERT_TRUE(SaveVenueBill(s));                                                                               \
    EXPECT_EQ(text(QStringLiteral("Select Code From Hotel_BKKD Where BillCode='B1'")), QStringLiteral("802"));   \
    EXPECT_EQ(rows(QStringLiteral("Select CLCode From Hotel_XFMX Order By ID")),                                 \
              (QStringList{QStringLiteral("802"), QStringLiteral("C1")}));                                       \
  }                                                                                                              \
                                                                                                                 \
  TEST_P(Suite, MovingToAnotherGroupAsksFirstAndAddsARoomLine) {                                                 \
    addUnit(QStringLiteral("YL_Hotel"), 1, QStringLiteral("801"), QStringLiteral("包厢"), 1, QStringLiteral("B1")); \
    addUnit(QStringLiteral("YL_Hotel"), 2, QStringLiteral("901"), QStringLiteral("豪华"));                      \
    addStay(1, QStringLiteral("B1"), QStringLiteral("801"));                                                     \
    addLine(1, QStringLiteral("B1"), QStringLiteral("801"), 1, 100);                                             \
    auto h = unit(QStringLiteral("901"), {}, QStringLiteral("豪华"));                                           \
    h->OriginPrice = 200;                                                                                        \
    h->Price = 160;                                                                                              \
    h->Agio = 0;                                                                                                 \
    VenueSave s = save(1171, h, unit(QStringLiteral("801"), QStringLiteral("B1"), QStringLiteral("包厢")));     \
    ModalDriver modal;                                                                                           \
    modal.answer(QStringLiteral("您已经选择了不同类型的房间，是否删除原房间的开房及消费信息？"), vbNo);         \
    ASSERT_TRUE(SaveVenueBill(s));                                                                               \
    EXPECT_EQ(rows(QStringLiteral("Select Code,BeginDate From Hotel_BKKD")),                                     \
              QStringList{QStringLiteral("901|2026-03-14T09:30:00.000")});                                           \
    EXPECT_EQ(rows(QStringLiteral("Select CLCode,CLName,BillCode,IsRoom,MtlType,SumP From Hotel_XFMX Order By ID")), \
              (QStringList{QStringLiteral("801|801品|B1|0|0|100"), QStringLiteral("901|房间费|B1|1|6|160")}));  \
  }                                                                                                              \
                                                                                                                 \
  TEST_P(Suite, MovingToARoomTakenMeanwhileIsRefused) {                                                          \
    addUnit(QStringLiteral("YL_Hotel"), 1, QStringLiteral("801"), QStringLiteral("包厢"), 1, QStringLiteral("B1")); \
    addUnit(QStringLiteral("YL_Hotel"), 2, QStringLiteral("802"), QStringLiteral("包厢"), 2, QStringLiteral("YD1")); \
    addStay(1, QStringLiteral("B1"), QStringLiteral("801"));                                                     \
    VenueSave s = save(1171, unit(QStringLiteral("802"), {}, QStringLiteral("包厢")),                           \
                       unit(QStringLiteral("801"), QStringLiteral("B1"), QStringLiteral("包厢")));              \
    bool stageRan = false;                                                                                       \
    EXPECT_FALSE(SaveVenueBill(s, [&] { return stageRan = true; }));                                             \
    EXPECT_FALSE(stageRan);                                                                                      \
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("房间802已经被占用，不能换房！")});                   \
    EXPECT_EQ(text(QStringLiteral("Select Code From Hotel_BKKD")), QStringLiteral("801"));                       \
  }                                                                                                              \
                                                                                                                 \
  TEST_P(Suite, AddingConsumptionRewritesTheLinesOfTheStay) {                                                    \
    addStay(1, QStringLiteral("B1"), QStringLiteral("801"));                                                     \
    addLine(1, QStringLiteral("B1"), QStringLiteral("C1"), 1, 10);                                               \
    exec(QStringLiteral("Update Hotel_XFMX Set PrintFlag=1 Where ID=1"));                                        \
    VenueSave s = save(1164, unit(QStringLiteral("801"), QStringLiteral("B1")), unit(QStringLiteral("801"), QStringLiteral("B1"))); \
    page = lineGrid({});                                                                                         \
    LoadPropMtlRs(page.get(), QStringLiteral("Hotel_XFMX"), QStringLiteral("B1"), true);                         \
    const int r = page->Rows();                                                                                  \
    page->SetRows(r + 1);                                                                                        \
    page->SetRowData(r, QVariant::fromValue(newLine(QStringLiteral("C2"), 3, 12.5)));                            \
    s.Page = page.get();                                                                                         \
    ASSERT_TRUE(SaveVenueBill(s));                                                                               \
    EXPECT_EQ(rows(QStringLiteral("Select CLCode,SumP,PrintFlag From Hotel_XFMX Order By OrderNo")),             \
              (QStringList{QStringLiteral("C1|10|1"), QStringLiteral("C2|37.5|0")}));                            \
    EXPECT_EQ(text(QStringLiteral("Select TotalPrice From Hotel_BKKD")), QStringLiteral("47.5"));                \
  }                                                                                                              \
                                                                                                                 \
  TEST_P(Suite, TakeawayWritesItsStayLinesAndOneSettledPaymentRow) {                                             \
    auto h = unit({}, QStringLiteral("WM1"));                                                                    \
    h->Customer = QStringLiteral("O'Hara");                                                                      \
    h->TotalPrice = 25;                                                                                          \
    h->YJMoney = 50;                                                                                             \
    h->mbTYJ = 1;                                                                                                \
    VenueSave s = save(1180, h, unit({}, {}));                                                                   \
    s.HotelTable.clear();                                                                                        \
    page = lineGrid({newLine(QStringLiteral("C1"), 1, 25)});                                                     \
    s.Page = page.get();                                                                                         \
    ASSERT_TRUE(SaveVenueBill(s)) << messages.Joined().toStdString();                                           \
    ASSERT_TRUE(SaveVenueBill(s)) << messages.Joined().toStdString();                                           \
    EXPECT_EQ(rows(QStringLiteral("Select BillCode,JSState,YJMoney,Customer,TotalPrice From Hotel_SFB")),        \
              QStringList{QStringLiteral("WM1|已结账|0|O'Hara|25")});                                            \
    EXPECT_EQ(rows(QStringLiteral("Select CLCode,SumP From Hotel_XFMX Where BillCode='WM1'")),                   \
              QStringList{QStringLiteral("C1|25")});                                                             \
  }                                                                                                              \
                                                                                                                 \
  TEST_P(Suite, AnExpenseBillRewritesItsFeeLines) {                                                              \
    VenueSave s = save(1194, unit({}, QStringLiteral("FY1")), unit({}, {}));                                    \
    s.TableProp = QStringLiteral("JXC_SFDetail");                                                                \
    s.OrderType = GetHotelOrderType(1194, 0);                                                                    \
    page = keyedGrid({QStringLiteral("Remark"), QStringLiteral("BCSFMoney")});                                   \
    addRow(*page, {QStringLiteral("水电"), QStringLiteral("120.5")});                                            \
    page->SetRowData(1, QVariant::fromValue(std::make_shared<clsFee>()));                                        \
    s.Page = page.get();                                                                                         \
    ASSERT_TRUE(SaveVenueBill(s)) << messages.Joined().toStdString();                                           \
    ASSERT_TRUE(SaveVenueBill(s)) << messages.Joined().toStdString();                                           \
    EXPECT_EQ(rows(QStringLiteral("Select BillCode,Remark,BCSFMoney From JXC_SFDetail")),                        \
              QStringList{QStringLiteral("FY1|水电|120.5")});                                                    \
  }                                                                                                              \
                                                                                                                 \
  TEST_P(Suite, TheOpeningDepositIsBookedForTheWindowsOwnRoom) {                                                 \
    addUnit(QStringLiteral("YL_Hotel"), 1, QStringLiteral("801"), QStringLiteral("包厢"));                      \
    auto h = unit(QStringLiteral("801"), QStringLiteral("K1"), QStringLiteral("包厢"));                         \
    h->YJMoney = 200;                                                                                            \
    VenueSave s = save(1162, h, unit(QStringLiteral("801"), {}));                                                \
    page = unitGrid();                                                                                           \
    addRow(*page, {QStringLiteral("801"), QStringLiteral("大包"), QStringLiteral("包厢"), QStringLiteral("1"),    \
                   QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("0")});    \
    s.Page = page.get();                                                                                         \
    ASSERT_TRUE(SaveVenueBill(s)) << messages.Joined().toStdString();                                           \
    EXPECT_EQ(rows(QStringLiteral("Select BillCode,RelBillCode,TotalPrice From Hotel_YJGL")),                    \
              QStringList{QStringLiteral("K1|K1|200")});                                                         \
    EXPECT_EQ(text(QStringLiteral("Select YJMoney From Hotel_BKKD Where BillCode='K1'")), QStringLiteral("200")); \
  }

OTHER_TESTS(Module17)
OTHER_TESTS(Module21)

// ---- checkout ----

#define CHECKOUT_TESTS(Suite)                                                                                    \
  TEST_P(Suite, CheckoutOfAMergedGroupClosesEveryStayAndWritesOnePaymentRow) {                                   \
    SeedCheckout();                                                                                              \
    VenueBillingTexts = {};                                                                                      \
    VenueBillingTexts[8] = QStringLiteral("20");                                                                 \
    VenueSave s = checkout();                                                                                    \
    ASSERT_TRUE(SaveVenueBill(s)) << messages.Joined().toStdString();                                           \
    ASSERT_TRUE(SaveVenueBill(s)) << messages.Joined().toStdString(); /* saved twice: one row */                \
    EXPECT_EQ(rows(QStringLiteral("Select BillCode,JSState,Customer,TotalPrice,BillMan,SKMode From Hotel_SFB")), \
              QStringList{QStringLiteral("JZ1|已结账|O'Brien|130|收银员|现金")});                                \
    EXPECT_EQ(rows(QStringLiteral("Select Code,State,BillCode,ParentID,ParentCode From YL_Hotel Order By Code")), \
              (QStringList{QStringLiteral("801|3||0|"), QStringLiteral("802|3||0|")}));                          \
    EXPECT_EQ(rows(QStringLiteral("Select BillCode,RZState,Customer,RelBillCode,EndDate From Hotel_BKKD Order By ID")), \
              (QStringList{QStringLiteral("B1|已经离店|O'Brien|JZ1|2026-03-14T09:30:00.000"),                        \
                           QStringLiteral("B2|已经离店|O'Brien|JZ1|2026-03-14T09:30:00.000")}));                     \
    EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_XFMX")), 2);                                       \
    EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_YJGL")), 1); /* no refund ticked */                 \
  }                                                                                                              \
                                                                                                                 \
  TEST_P(Suite, AHandTokenIsNeverCleanedAndAReturnedBillLosesTheLinesOfEveryStay) {                              \
    SeedCheckout();                                                                                              \
    exec(QStringLiteral("Insert Into YL_SP (ID,Code,State,BillCode) Select ID,Code,State,BillCode From YL_Hotel")); \
    VenueBillingTexts.fill(QStringLiteral("20"));                                                                \
    VenueSave s = checkout();                                                                                    \
    s.HotelTable = QStringLiteral("yl_sp");                                                                      \
    s.Hotel->JSState = QStringLiteral("退单");                                                                   \
    ASSERT_TRUE(SaveVenueBill(s)) << messages.Joined().toStdString();                                           \
    EXPECT_EQ(rows(QStringLiteral("Select Code,State From YL_SP Order By Code")),                                \
              (QStringList{QStringLiteral("801|0"), QStringLiteral("802|0")}));                                  \
    EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_XFMX")), 0);                                       \
    EXPECT_EQ(text(QStringLiteral("Select JSState From Hotel_SFB")), QStringLiteral("退单"));                    \
  }                                                                                                              \
                                                                                                                 \
  TEST_P(Suite, AReturnsNegativeCopyIsInsertedUnderItsStayAndTheOriginalKeepsItsFigures) {                       \
    SeedCheckout();                                                                                              \
    VenueSave s = checkout();                                                                                    \
    /* The window's return: the original line marked, a negative copy (same ID) below it. */                     \
    const clsMtlPtr original = mdlMtl::MtlOfRowData(page->RowData(1));                                           \
    ASSERT_EQ(original->ID, 1);                                                                                  \
    original->TDFlag = 1;                                                                                        \
    clsMtlPtr copy = original->Clone();                                                                          \
    copy->ID = original->ID;                                                                                     \
    copy->BillCode = original->BillCode;                                                                         \
    copy->SetAmount(-2);                                                                                         \
    copy->Remark = QStringLiteral("退单");                                                                       \
    copy->IsSaved = false;                                                                                       \
    /* and a gift on the merged stay's line: saved row, deal price 0 */                                          \
    const clsMtlPtr gift = mdlMtl::MtlOfRowData(page->RowData(2));                                               \
    gift->SetCJPrice(0);                                                                                         \
    gift->IsSaved = false;                                                                                       \
    const int r = page->Rows();                                                                                  \
    page->SetRows(r + 1);                                                                                        \
    page->SetRowData(r, QVariant::fromValue(copy));                                                              \
    ASSERT_TRUE(SaveVenueBill(s)) << messages.Joined().toStdString();                                           \
    EXPECT_EQ(rows(QStringLiteral("Select ID,BillCode,CLCode,Amount,SumP,StopJS From Hotel_XFMX Order By ID")),  \
              (QStringList{QStringLiteral("1|B1|C1|2|100|0"), QStringLiteral("2|B2|C2|1|0|1"),                   \
                           QStringLiteral("3|B1|C1|-2|-100|1")}));                                               \
    EXPECT_EQ(rows(QStringLiteral("Select BillCode,TotalPrice From Hotel_BKKD Order By ID")),                    \
              (QStringList{QStringLiteral("B1|0"), QStringLiteral("B2|0")}));                                    \
  }                                                                                                              \
                                                                                                                 \
  TEST_P(Suite, SettlingAnOnAccountBillWithADepositLeavesOnePaymentRow) {                                        \
    SeedCheckout();                                                                                              \
    exec(QStringLiteral("Insert Into Hotel_SFB (ID,BillCode,JSState,TotalPrice,CustomerCode) "                   \
                        "Values (1,'GZ1','挂账',130,'')"));                                                     \
    VenueSave s = checkout();                                                                                    \
    s.SrcHotel->BillCode = QStringLiteral("GZ1");                                                                \
    s.SrcHotel->JSState = QStringLiteral("挂账");                                                                \
    s.SrcHotel->YJMoney = 300;                                                                                   \
    s.Hotel->SKMode = QStringLiteral("银行卡");                                                                  \
    ASSERT_TRUE(SaveVenueBill(s)) << messages.Joined().toStdString();                                           \
    EXPECT_EQ(rows(QStringLiteral("Select BillCode,JSState,SKMode From Hotel_SFB")),                             \
              QStringList{QStringLiteral("JZ1|已结账|银行卡")});                                                  \
  }                                                                                                              \
                                                                                                                 \
  TEST_P(Suite, TheDepositGoesBackWheneverTheRefundIsTickedAndAMemberCheckoutCountsForTheMember) {               \
    SeedCheckout();                                                                                              \
    exec(QStringLiteral("Insert Into Member (ID,Code,Name) Values (1,'M1','会员')"));                           \
    VenueSave s = checkout();                                                                                    \
    s.Hotel->mbTYJ = 1; /* settled in full, nothing on account */                                                \
    s.Hotel->CustomerCode = QStringLiteral("M1");                                                                \
    ASSERT_TRUE(SaveVenueBill(s)) << messages.Joined().toStdString();                                           \
    EXPECT_EQ(rows(QStringLiteral("Select BillCode,RelBillCode,TotalPrice From Hotel_YJGL Order By ID")),        \
              (QStringList{QStringLiteral("B1|B1|300"), QStringLiteral("JZ1|B1|-300")}));                        \
    EXPECT_EQ(text(QStringLiteral("Select YJMoney From Hotel_BKKD Where BillCode='B1'")), QStringLiteral("0"));  \
    EXPECT_EQ(text(QStringLiteral("Select YJMoney From Hotel_SFB")), QStringLiteral("0"));                       \
    EXPECT_EQ(text(QStringLiteral("Select TotalXF From Member")), QStringLiteral("130"));                        \
  }

CHECKOUT_TESTS(Module17)
CHECKOUT_TESTS(Module21)

VENUE_OPS_ENGINES(Module17);
// Each suite name needs its own instantiation, even though both are aliases of one class, because
// GoogleTest registers parameterized tests by suite name. Without this line the tests for module
// 21 would be compiled but not run, and with them the only check of the room lines written by an
// opening. A further module needs an alias, a case in SetUp, the three test macros and a line like
// this one.
VENUE_OPS_ENGINES(Module21);

}  // namespace
