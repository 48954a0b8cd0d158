// The venue procedures: bill kinds, totals, the consumption-line rewrite, the make-up line,
// the technician rota and the timing stop.
#include "VenueOpsFixture.h"
#include "platform/db/TransScope.h"
#include "venue/VenueMode.h"

using namespace mdlHotel;

namespace {

// Checks the venue procedures by seeding units, stays and lines, running one procedure and reading
// the rows back with plain queries. The first test needs only the global module number; the others
// share a database fixture and run most writing procedures through inTrans, which commits on
// success and otherwise leaves the change to be rolled back. Totals appear in two places, on the
// unit object handed in and in the stay's row, so tests look at either or both. Grids carry line
// and unit objects as row data, and it is those objects that the procedures save or load.
TEST(VenueKinds, CommandToKindByModule) {
  struct Case {
    qint32 soft, msg, hotel, kind;
  };
  // Under 26 and 17 the hotel flag changes the family of the kind: 26 with command 1162 gives 2602
  // for flag 0 and 2102 for flag 1. Command 1180 does not follow the module prefix: it gives 2209
  // in these cases, except 2609 for module 26 with flag 0. Commands 1169 and 1170 have no kind
  // here and give 0.
  const Case cases[] = {
      {21, 1162, 0, 2102}, {22, 1162, 0, 2202}, {24, 1162, 0, 2402}, {26, 1162, 0, 2602}, {17, 1162, 0, 2602},
      {26, 1162, 1, 2102}, {17, 1166, 1, 2105}, {22, 1171, 0, 2210}, {24, 1173, 0, 2408}, {26, 1194, 0, 2613},
      {21, 1180, 0, 2209}, {22, 1180, 0, 2209}, {24, 1180, 0, 2209}, {26, 1180, 0, 2609}, {26, 1180, 1, 2209},
      {21, 1169, 0, 0},    {21, 1170, 1, 0},    {21, 1163, 0, 2101}, {22, 1165, 0, 2204}, {24, 1167, 0, 2406},
      {29, 1168, 0, 2607},
  };
  // The module number is global, so it must be put back for later tests. The loop uses EXPECT,
  // which does not leave the function, so a wrong kind still reaches the restore below.
  const qint32 saved = gSoftID;
  for (const Case& c : cases) {
    gSoftID = c.soft;
    EXPECT_EQ(GetHotelOrderType(c.msg, c.hotel), c.kind) << c.soft << " " << c.msg << " " << c.hotel;
  }
  gSoftID = saved;
  EXPECT_EQ(NextVenueCommand(1162), 1164);
  EXPECT_EQ(NextVenueCommand(1164), 1166);
  EXPECT_EQ(NextVenueCommand(1166), 0);
}

class VenueProc : public VenueOpsTest {
 protected:
  // Runs op inside one transaction and returns true only if it started, op succeeded and the
  // commit worked. When op returns false the commit is skipped and the scope ends uncommitted,
  // which the failed-save tests rely on to find the old rows.
  template <class Op>
  bool inTrans(Op op) {
    TransScope t(*gSys.DB);
    if (!t.Active() || !op()) return false;
    return t.Commit();
  }
};

TEST_P(VenueProc, StayTotalsComeFromItsLinesAndGroupTotalsFromItsOpenUnits) {
  addStay(1, QStringLiteral("B1"), QStringLiteral("801"), 300);
  // 2 x 10.125 is 20.25, and the negative line takes 5 off, giving 15.25.
  addLine(1, QStringLiteral("B1"), QStringLiteral("C1"), 2, 10.125);
  addLine(2, QStringLiteral("B1"), QStringLiteral("C2"), -1, 5);
  addStay(2, QStringLiteral("B0"), QStringLiteral("802"));
  auto h = unit(QStringLiteral("801"), QStringLiteral("B1"));
  // B0 has no lines and is passed without a unit object: its row must still get 0, and the null
  // pointer must be accepted.
  ASSERT_TRUE(inTrans([&] { return CalcHotel(QStringLiteral("B1"), h.get()) && CalcHotel(QStringLiteral("B0"), nullptr); }));
  EXPECT_DOUBLE_EQ(h->TotalPrice, 15.25);
  EXPECT_DOUBLE_EQ(h->TotalSumHK, 15.25);
  EXPECT_EQ(rows(QStringLiteral("Select TotalPrice,TotalSumHK From Hotel_BKKD Order By ID")),
            (QStringList{QStringLiteral("15.25|15.25"), QStringLiteral("0|0")}));

  // A merged group: main token 1 with tokens 2 (open) and 3 (not open) merged into it.
  exec(QStringLiteral("Insert Into YL_SP (ID,Code,State,BillCode,ParentID) Values (1,'S1',1,'B1',0)"));
  exec(QStringLiteral("Insert Into YL_SP (ID,Code,State,BillCode,ParentID) Values (2,'S2',1,'B2',1)"));
  exec(QStringLiteral("Insert Into YL_SP (ID,Code,State,BillCode,ParentID) Values (3,'S3',3,'B3',1)"));
  addStay(3, QStringLiteral("B2"), QStringLiteral("S2"), 0.005);
  addLine(3, QStringLiteral("B2"), QStringLiteral("C1"), 1, 0.005);
  // Token 3 has state 3, so neither its 1000 of consumption nor its YJMoney of 1000 may reach the
  // group figures.
  addStay(4, QStringLiteral("B3"), QStringLiteral("S3"), 1000);
  addLine(4, QStringLiteral("B3"), QStringLiteral("C1"), 1, 1000);
  // The total is asked for from a merged token, not the main one, so the group has to be found
  // through ParentID 1. B1 gives 15.25 and 300, B2 gives 0.005 and 0.005.
  auto merged = unit(QStringLiteral("S2"), QStringLiteral("B2"));
  merged->ID = 2;
  merged->ParentID = 1;
  ASSERT_TRUE(inTrans([&] { return CalcHotels(*merged, true, QStringLiteral("YL_SP")); }));
  EXPECT_DOUBLE_EQ(merged->TotalPrice, 15.26);  // 15.255 to cents, a half to the even neighbour
  EXPECT_DOUBLE_EQ(merged->YJMoney, 300.005);
  EXPECT_DOUBLE_EQ(merged->TotalSumHK, 15.255);
}

// Dining tables and entertainment rooms total their group from their own unit table, not from
// the hand tokens, even where a hand token has the same ID.
TEST_P(VenueProc, GroupTotalsReadTheWindowsOwnUnitTable) {
  // This hand token is the decoy: it has ID 1 like the main unit below, and its open bill holds
  // 999. Reading the group from YL_SP would bring that 999 in.
  exec(QStringLiteral("Insert Into YL_SP (ID,Code,State,BillCode,ParentID) Values (1,'S1',1,'T9',0)"));
  addStay(9, QStringLiteral("T9"), QStringLiteral("S1"), 999);
  addLine(9, QStringLiteral("T9"), QStringLiteral("C9"), 1, 999);
  for (const char* table : {"CY_Table", "YL_Hotel"}) {
    SCOPED_TRACE(table);
    const QString units = QString::fromLatin1(table);
    exec(QStringLiteral("Delete From ") + units);
    addUnit(units, 1, QStringLiteral("A1"), QStringLiteral("大厅"), 1, QStringLiteral("T1"));
    addUnit(units, 2, QStringLiteral("A2"), QStringLiteral("大厅"), 1, QStringLiteral("T2"));
    exec(QStringLiteral("Update ") + units + QStringLiteral(" Set ParentID=1,ParentCode='A1' Where Code='A2'"));
    // Both rounds use the bills T1 and T2 with the same row IDs, so the stays and lines of the
    // previous round have to go first.
    exec(QStringLiteral("Delete From Hotel_BKKD Where BillCode In ('T1','T2')"));
    exec(QStringLiteral("Delete From Hotel_XFMX Where BillCode In ('T1','T2')"));
    addStay(1, QStringLiteral("T1"), QStringLiteral("A1"), 100);
    addStay(2, QStringLiteral("T2"), QStringLiteral("A2"), 50);
    addLine(1, QStringLiteral("T1"), QStringLiteral("C1"), 2, 40);
    addLine(2, QStringLiteral("T2"), QStringLiteral("C2"), 1, 25.5);
    auto merged = unit(QStringLiteral("A2"), QStringLiteral("T2"));
    merged->ID = 2;
    merged->ParentID = 1;
    ASSERT_TRUE(inTrans([&] { return CalcHotels(*merged, true, units); }));
    // 2 x 40 from T1 plus 25.5 from T2. The same sum is expected below when the main unit asks, so
    // it must not matter which unit of the group starts the calculation.
    EXPECT_DOUBLE_EQ(merged->TotalPrice, 105.5);
    EXPECT_DOUBLE_EQ(merged->YJMoney, 150);
    auto main = unit(QStringLiteral("A1"), QStringLiteral("T1"));
    main->ID = 1;
    ASSERT_TRUE(inTrans([&] { return CalcHotels(*main, false, units); }));
    EXPECT_DOUBLE_EQ(main->TotalPrice, 105.5);
  }
}

TEST_P(VenueProc, SaveXfmxRewritesTheStayAndOpensFreeRoomsOfTheVenuesOwnUnitTable) {
  addUnit(QStringLiteral("Hotel"), 1, QStringLiteral("801"), QStringLiteral("标准间"), 1, QStringLiteral("B1"));
  addUnit(QStringLiteral("Hotel"), 2, QStringLiteral("802"), QStringLiteral("标准间"));
  addUnit(QStringLiteral("YL_Hotel"), 1, QStringLiteral("802"), QStringLiteral("包厢"));
  addStay(1, QStringLiteral("B1"), QStringLiteral("801"));
  // Saving replaces the lines of the bill, so OLD must be gone afterwards.
  addLine(7, QStringLiteral("B1"), QStringLiteral("OLD"), 1, 9);
  // A line keeps its print mark: one whose ticket printed, one saved before but never printed.
  auto printed = newLine(QStringLiteral("C1"), 2, 15);
  printed->IsSaved = true;
  printed->PrintFlag = 1;
  auto unprinted = newLine(QStringLiteral("C2"), 1, 0);
  unprinted->IsSaved = true;
  // The last argument makes this a room line: its code names a unit, and saving it opens that unit
  // under the stay's bill. Its 288 joins 2 x 15 and 1 x 0 in the total of 318.
  auto room = newLine(QStringLiteral("802"), 1, 288, 2);
  auto h = unit(QStringLiteral("801"), QStringLiteral("B1"));
  auto grid = lineGrid({printed, unprinted, room});
  ASSERT_TRUE(inTrans([&] { return SaveXFMX(grid.get(), h.get(), QStringLiteral("Hotel")); }));
  EXPECT_EQ(rows(QStringLiteral("Select CLCode,OrderNo,PrintFlag,BillMan From Hotel_XFMX Order By OrderNo")),
            (QStringList{QStringLiteral("C1|1|1|收银员"), QStringLiteral("C2|2|0|收银员"), QStringLiteral("802|3|0|收银员")}));
  EXPECT_EQ(text(QStringLiteral("Select TotalPrice From Hotel_BKKD Where BillCode='B1'")), QStringLiteral("318"));
  EXPECT_EQ(rows(QStringLiteral("Select State,BillCode From Hotel Where Code='802'")), QStringList{QStringLiteral("1|B1")});
  // The entertainment rooms of the same code are another venue's units.
  EXPECT_EQ(rows(QStringLiteral("Select State From YL_Hotel Where Code='802'")), QStringList{QStringLiteral("0")});
}

TEST_P(VenueProc, AFailedSaveOfTheLinesLeavesTheOldLinesOnceRolledBack) {
  addStay(1, QStringLiteral("B1"), QStringLiteral("801"));
  // ID 7 lets the check below tell the untouched old row from one written again.
  addLine(7, QStringLiteral("B1"), QStringLiteral("OLD"), 1, 9);
  auto room = newLine(QStringLiteral("802"), 1, 288, 2);
  auto h = unit(QStringLiteral("801"), QStringLiteral("B1"));
  auto grid = lineGrid({newLine(QStringLiteral("C1"), 1, 5), room});
  // The room step fails: the unit table does not exist.
  EXPECT_FALSE(inTrans([&] { return SaveXFMX(grid.get(), h.get(), QStringLiteral("NoSuchUnits")); }));
  EXPECT_EQ(rows(QStringLiteral("Select ID,CLCode From Hotel_XFMX")), QStringList{QStringLiteral("7|OLD")});
  EXPECT_FALSE(errors.empty());
}

TEST_P(VenueProc, ATechnicianCalledByRotaGoesLastOnceAndIsBusyAndNoOtherStayCallsHim) {
  // The third argument is the place in the rota, so J1 to J5 start in places 1 to 5.
  for (int i = 1; i <= 5; ++i) addTech(i, QStringLiteral("J%1").arg(i), i);
  addStay(1, QStringLiteral("B1"), QStringLiteral("801"));
  auto tech = newLine(QStringLiteral("SV1"), 1, 100, 1);
  tech->CodeEx = QStringLiteral("J3");
  tech->CusText1 = kCallByRota;
  // J3 stands third. Once called he goes to place 5, while J4 and J5 move up to 3 and 4.
  tech->OrderNo = 3;
  auto h = unit(QStringLiteral("801"), QStringLiteral("B1"));
  auto grid = lineGrid({tech});
  ASSERT_TRUE(inTrans([&] { return SaveXFMX(grid.get(), h.get(), QStringLiteral("YL_Hotel")); }));
  const QStringList rota = {QStringLiteral("J1|1|闲"), QStringLiteral("J2|2|闲"), QStringLiteral("J4|3|闲"),
                            QStringLiteral("J5|4|闲"), QStringLiteral("J3|5|忙")};
  EXPECT_EQ(rows(QStringLiteral("Select Code,OrderNo,JSState From YL_JS Order By OrderNo")), rota);
  // Written again before it is reloaded (printing with saving, then the save): nobody moves.
  ASSERT_TRUE(inTrans([&] { return SaveXFMX(grid.get(), h.get(), QStringLiteral("YL_Hotel")); }));
  EXPECT_EQ(rows(QStringLiteral("Select Code,OrderNo,JSState From YL_JS Order By OrderNo")), rota);

  // Another stay cannot call the busy technician: its save fails and changes nothing.
  addStay(2, QStringLiteral("B2"), QStringLiteral("802"));
  // This line carries no rota mark, so the refusal comes from the technician being busy with
  // another bill and not from the rota step.
  auto other = newLine(QStringLiteral("SV1"), 1, 100, 1);
  other->CodeEx = QStringLiteral("J3");
  auto grid2 = lineGrid({other});
  auto h2 = unit(QStringLiteral("802"), QStringLiteral("B2"));
  EXPECT_FALSE(inTrans([&] { return SaveXFMX(grid2.get(), h2.get(), QStringLiteral("YL_Hotel")); }));
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode='B2'")), 0);
  EXPECT_TRUE(messages.Joined().contains(QStringLiteral("正忙"))) << messages.Joined().toStdString();

  // Stopping his line sets him free.
  LoadPropMtlRs(grid.get(), QStringLiteral("Hotel_XFMX"), QStringLiteral("B1"), true);
  grid->SetRow(1);
  ModalDriver modal;
  modal.answer(QStringLiteral("停止计时后，将不再自动计算消费时间，确定要停止吗？"), vbOK);
  modal.answer(QStringLiteral("信息修改成功!"), vbOK);
  ASSERT_TRUE(ProcEditStopJS(grid.get(), 1));
  EXPECT_EQ(text(QStringLiteral("Select JSState From YL_JS Where Code='J3'")), QStringLiteral("闲"));
  EXPECT_EQ(num(QStringLiteral("Select StopJS From Hotel_XFMX Where BillCode='B1'")), 1);
}

TEST_P(VenueProc, StoppingALineNotSavedYetOnlyWarns) {
  auto grid = lineGrid({newLine(QStringLiteral("SV1"), 1, 100, 1)});
  grid->SetRow(1);
  ModalDriver modal;
  modal.answer(QStringLiteral("还未保存，不能停止计费！"), vbOK);
  EXPECT_FALSE(ProcEditStopJS(grid.get(), 1));
}

// The make-up line fills the gap between consumption and MinConsume. With 60 consumed it is 40.
// After 30 more, consumption is 90 and the line must be 10; counting the old 40 as consumption
// would give 130 and wrongly drop the line. With 20 more, 110 exceeds 100 and no line is left.
TEST_P(VenueProc, TheMakeUpLineIsTakenFromTheTotalWithoutTheOldOne) {
  exec(QStringLiteral("Insert Into YL_SP (ID,Code,State,BillCode,ParentID) Values (1,'S1',1,'B1',0)"));
  addStay(1, QStringLiteral("B1"), QStringLiteral("S1"));
  addLine(1, QStringLiteral("B1"), QStringLiteral("C1"), 1, 60);
  auto h = unit(QStringLiteral("S1"), QStringLiteral("B1"));
  h->ID = 1;
  h->MinConsume = 100;
  ASSERT_TRUE(inTrans([&] { return ApplyMinConsume(*h, QStringLiteral("YL_SP")); }));
  EXPECT_DOUBLE_EQ(h->TotalPrice, 100);
  // A second checkout opening after more consumption: one make-up line, the new difference.
  addLine(10, QStringLiteral("B1"), QStringLiteral("C2"), 1, 30);
  ASSERT_TRUE(inTrans([&] { return ApplyMinConsume(*h, QStringLiteral("YL_SP")); }));
  EXPECT_EQ(rows(QStringLiteral("Select SumP From Hotel_XFMX Where CLName='最低消费补差价'")), QStringList{QStringLiteral("10")});
  EXPECT_DOUBLE_EQ(h->TotalPrice, 100);
  // Consumption above the minimum: the line goes and the total is the consumption.
  addLine(60, QStringLiteral("B1"), QStringLiteral("C3"), 1, 20);
  ASSERT_TRUE(inTrans([&] { return ApplyMinConsume(*h, QStringLiteral("YL_SP")); }));
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_XFMX Where CLName='最低消费补差价'")), 0);
  EXPECT_DOUBLE_EQ(h->TotalPrice, 110);
  // Under module 17 there is no minimum charge.
  gSoftID = 17;
  // With 110 consumed, a minimum of 500 would need a line of 390, so finding none shows that the
  // module alone decides.
  h->MinConsume = 500;
  ASSERT_TRUE(inTrans([&] { return ApplyMinConsume(*h, QStringLiteral("YL_SP")); }));
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_XFMX Where CLName='最低消费补差价'")), 0);
}

TEST_P(VenueProc, DelMinConsumeRowKeepsARoomLineOfThatName) {
  addLine(1, QStringLiteral("B1"), QStringLiteral("S1"), 1, 10);
  // The name alone must not decide what is deleted: a line with IsRoom set stays even when it has
  // the make-up line's name.
  exec(QStringLiteral("Update Hotel_XFMX Set CLName='最低消费补差价',IsRoom=1"));
  auto h = unit(QStringLiteral("S1"), QStringLiteral("B1"));
  ASSERT_TRUE(inTrans([&] { return DelMinConsumeRow(*h); }));
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_XFMX")), 1);
}

TEST_P(VenueProc, LinesLoadAsSavedAndShowPerStay) {
  addStay(1, QStringLiteral("B1"), QStringLiteral("801"));
  addStay(2, QStringLiteral("B2"), QStringLiteral("802"));
  // The last argument is OrderNo. C1 gets 2 and C2 gets 1, so loading in ID order would show up as
  // C1 before C2.
  addLine(1, QStringLiteral("B1"), QStringLiteral("C1"), 1, 10, 0, {}, 2);
  addLine(2, QStringLiteral("B1"), QStringLiteral("C2"), 1, 10, 0, {}, 1);
  addLine(3, QStringLiteral("B2"), QStringLiteral("C3"), 1, 10);
  exec(QStringLiteral("Update Hotel_XFMX Set Remark='备注'"));
  auto grid = lineGrid({});
  ASSERT_TRUE(LoadPropMtlRs(grid.get(), QStringLiteral("v_HotelXF"), QStringLiteral("B1"), true));
  ASSERT_TRUE(LoadPropMtlRs(grid.get(), QStringLiteral("v_HotelXF"), QStringLiteral("B2"), false));
  // One heading row, two lines of B1 and one of B2: the second load, called with false, adds to
  // the rows of the first.
  ASSERT_EQ(grid->Rows(), 4);
  QStringList codes;
  for (int r = 1; r < 4; ++r) {
    const clsMtlPtr l = mdlMtl::MtlOfRowData(grid->RowData(r));
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->IsSaved);
    EXPECT_EQ(l->Remark, QStringLiteral("备注"));
    codes << l->Code;
  }
  EXPECT_EQ(codes, (QStringList{QStringLiteral("C2"), QStringLiteral("C1"), QStringLiteral("C3")}));
  // Row 1 belongs to B1 and row 3 to B2, so filtering on B2 hides the first and keeps the last. An
  // empty bill code shows the rows again.
  UpdateGridShow(grid.get(), QStringLiteral("B2"));
  EXPECT_TRUE(grid->RowHidden(1));
  EXPECT_FALSE(grid->RowHidden(3));
  UpdateGridShow(grid.get(), {});
  EXPECT_FALSE(grid->RowHidden(1));
}

TEST_P(VenueProc, AUnitByCodeFromATableOrAQuery) {
  // The quote in the code would break a query that pasted it in unescaped.
  addUnit(QStringLiteral("YL_Hotel"), 4, QStringLiteral("O'K"), QStringLiteral("包厢"));
  auto h = GetHotelByCode(QStringLiteral("O'K"), QStringLiteral("YL_Hotel"), QStringLiteral("Code"));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->ID, 4);
  EXPECT_EQ(h->GroupName, QStringLiteral("包厢"));
  // The source may also be a whole query with its own Where, to which the code condition has to be
  // added correctly.
  h = GetHotelByCode(QStringLiteral("O'K"), QStringLiteral("SELECT * FROM YL_Hotel WHERE State=0"), QStringLiteral("Code"));
  ASSERT_TRUE(h);
  EXPECT_FALSE(GetHotelByCode(QStringLiteral("none"), QStringLiteral("YL_Hotel"), QStringLiteral("Code")));
}

TEST_P(VenueProc, UnitRowsLoadPricedAndTheNextWindowFollowsAnOpening) {
  addUnit(QStringLiteral("YL_Hotel"), 1, QStringLiteral("801"), QStringLiteral("包厢"));
  addUnit(QStringLiteral("YL_Hotel"), 2, QStringLiteral("802"), QStringLiteral("包厢"), 1, QStringLiteral("B2"));
  exec(QStringLiteral("Update YL_Hotel Set Agio=0.8"));
  auto grid = keyedGrid({QStringLiteral("Code"), QStringLiteral("Price")});
  ASSERT_TRUE(LoadHotelInfo(grid.get(), *gSys.DB, QStringLiteral("Select * From YL_Hotel Order By ID")));
  ASSERT_EQ(grid->Rows(), 3);
  const clsHotelPtr second = HotelOfRowData(grid->RowData(2));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Code, QStringLiteral("802"));
  // The loaded price is already discounted: 288 x 0.8 is 230.4.
  EXPECT_DOUBLE_EQ(second->Price, 288 * 0.8);

  std::vector<std::pair<qint32, qint32>> opened;
  // The opener is a replaceable global function. This one records what would have been opened; it
  // captures a local by reference, so it must be replaced before the test ends.
  HotelWindowOpener() = [&](qint32 msg, const HotelPtr&, qint32 kind) { opened.emplace_back(msg, kind); };
  second->IsHotel = 1;
  gSoftID = 26;
  // The call names the command just finished, and the window opened is the next one: 1162 leads to
  // 1164 and 1164 to 1166. After 1166 nothing follows, and a null unit opens nothing. IsHotel 1
  // under module 26 gives the 21xx kinds.
  ShowHotelOrder(1162, second);
  ShowHotelOrder(1164, second);
  ShowHotelOrder(1166, second);
  ShowHotelOrder(1162, nullptr);
  InstallVenueMode();  // the program's opener again
  EXPECT_EQ(opened, (std::vector<std::pair<qint32, qint32>>{{1164, 2103}, {1166, 2105}}));
}

// TEST_P bodies run only through an instantiation, so without this line none of the VenueProc
// tests above would be executed.
VENUE_OPS_ENGINES(VenueProc);

}  // namespace
