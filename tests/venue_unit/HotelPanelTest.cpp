// The venue unit and the header panel, grid rows and its working copy: what each field shows,
// what it takes back, a field that cannot be taken stopping the read-back with the field named,
// the expected leave date following the booked days from the start of the stay.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <memory>

#include "common/ErrorTrap.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/ControlTypes.h"
#include "platform/ui/FlexGrid.h"
#include "support/EngineDataFileTest.h"
#include "support/InstallDbs.h"
#include "support/TestFieldPanel.h"
#include "venue/clsHotel.h"
#include "venue_unit/HotelClock.h"

namespace {

// A panel test first calls panel() with its fields, then fills them with type() or fillList(), and
// only then calls SerialControls: true writes the unit into the fields, false reads the fields
// into the unit. Errors recorded on the way collect in errors.
class HotelPanelTest : public EngineDataFileTest {
 protected:
  HotelPanelTest() : EngineDataFileTest(QStringLiteral("qx_venue_panel")) {}

  // A panel of the given fields (code, control type) in this order.
  ControlItems* panel(const std::vector<std::pair<const char*, int>>& fields) { return panel_.build(fields); }
  // textOf and type use the result without a null check, so pass only codes that the test gave to
  // panel().
  ControlItem* field(const char* code) { return panel_.field(code); }
  QString textOf(const char* code) { return field(code)->Text(); }
  void type(const char* code, const QString& text) { field(code)->SetText(text); }
  // A drop-down whose list is already filled.
  void fillList(const char* code, const QStringList& entries) {
    ControlItem* it = field(code);
    // Adding entries to an empty QComboBox selects the first one. Index -1 takes that selection
    // away, so a test that finds the first entry shown knows that SerialControls chose it.
    it->cmbBox->addItems(entries);
    it->cmbBox->setCurrentIndex(-1);
    it->IsLoadList = true;
  }

  TestFieldPanel panel_;
  // errors must stay declared before recorder: members are built in declaration order, and the
  // initializer of recorder takes errors by reference. Destruction runs the other way round, so
  // the vector outlives the recorder.
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
};

TEST_P(HotelPanelTest, FieldsShowTheUnitByTheirKeys) {
  HotelClockScope clock(QStringLiteral("2024-05-01 10:00:00"));
  panel({{"CODE", CtrlTextBox}, {"ordertype", CtrlTextBox}, {"jsstate", CtrlTextBox}, {"Remark", CtrlLabel},
         {"sex", CtrlComboBox}, {"cusgrade", CtrlComboBox}, {"totalsumhk", CtrlTextBox}, {"skmode", CtrlTextBox},
         {"state", CtrlTextBox}, {"ssmoney", CtrlTextBox}, {"yhmoney", CtrlTextBox}, {"agio", CtrlTextBox},
         {"yzdays", CtrlTextBox}, {"remaintimes", CtrlTextBox}, {"billcode", CtrlTextBox}, {"parentcode", CtrlTextBox},
         {"priceday", CtrlTextBox}});
  fillList("sex", {"男", "女"});
  fillList("cusgrade", {"普通", "金卡"});
  // The text keep is a marker: a field that still holds it afterwards was not written at all,
  // whereas an empty field could not be told from one that was written empty. The unit has values
  // for ordertype, jsstate and parentcode, and still none of them may reach the panel.
  type("ordertype", "keep");
  type("jsstate", "keep");
  // SKMode stays empty in the unit below, so this text must survive the write.
  type("skmode", "刷卡");
  type("parentcode", "keep");
  // With DateType 0 the field holds a number of hours counted from BeginDate; with 2, set further
  // down, it holds the full date and time.
  field("remaintimes")->DateType = 0;

  clsHotel h;
  h.Code = QStringLiteral("8101");
  h.OrderType = 2102;
  h.JSState = QStringLiteral("已结账");
  h.Remark = QStringLiteral("加床");
  h.CusGrade = QStringLiteral("金卡");
  // The discount shown in yhmoney is derived from this and TotalPrice: 12.346 - 10 = 2.346, shown
  // as 2.35.
  h.TotalSumHK = 12.346;
  h.TotalPrice = 10;
  // 4.125 is exact in binary, so 10 - 4.125 gives exactly 5.875 and the half-cent case is really
  // hit. A value such as 4.115 has no exact binary form and would not give a true half.
  h.YJMoney = 4.125;
  h.State = RoomOpen;
  h.Agio = 0.85;
  h.YZDays = 3;
  // From 10:59 to 13:01 only 2 hours and 2 minutes elapse, but the clock passes 11:00, 12:00 and
  // 13:00, so the field shows 3. Dividing the elapsed time by an hour would give 2.
  h.BeginDate = QStringLiteral("2024-05-01 10:59:00");
  h.RemainTimes = QStringLiteral("2024-05-01 13:01:00");
  h.BillCode = QStringLiteral("B1");
  h.ParentCode = QStringLiteral("8100");
  h.PriceDay = 288;
  ASSERT_TRUE(h.SerialControls(true, panel_.get()));
  EXPECT_EQ(textOf("CODE"), QStringLiteral("8101")) << "keys in any case";
  EXPECT_EQ(textOf("ordertype"), QStringLiteral("keep"));
  EXPECT_EQ(textOf("jsstate"), QStringLiteral("keep"));
  EXPECT_EQ(textOf("sex"), QStringLiteral("男")) << "an empty choice shows the first entry";
  EXPECT_EQ(textOf("cusgrade"), QStringLiteral("金卡"));
  EXPECT_EQ(textOf("totalsumhk"), QStringLiteral("12.35"));
  EXPECT_EQ(textOf("skmode"), QStringLiteral("刷卡")) << "an empty way of payment leaves the field";
  EXPECT_EQ(textOf("state"), QStringLiteral("1"));
  EXPECT_EQ(textOf("ssmoney"), QStringLiteral("5.88")) << "10 - 4.125 is 5.875, a half to the even cent";
  // The member keeps the unrounded amount; only the text shown is rounded to cents.
  EXPECT_DOUBLE_EQ(h.mSSMoney, 5.875);
  EXPECT_EQ(textOf("yhmoney"), QStringLiteral("2.35"));
  EXPECT_EQ(textOf("agio"), QStringLiteral("0.85"));
  EXPECT_EQ(textOf("yzdays"), QStringLiteral("3"));
  EXPECT_EQ(textOf("remaintimes"), QStringLiteral("3")) << "hours held, as clock hours passed";
  EXPECT_EQ(textOf("billcode"), QStringLiteral("B1"));
  EXPECT_EQ(textOf("parentcode"), QStringLiteral("keep")) << "read back only";
  EXPECT_EQ(textOf("priceday"), QStringLiteral("288"));

  // 0.125 is again an exact half and goes down to the even cent, 0.12, where 5.875 went up to
  // 5.88. Together the two cases rule out both plain rounding up and plain cutting off.
  h.TotalSumHK = 0.125;
  h.Sex = QStringLiteral("女");
  field("remaintimes")->DateType = 2;
  ASSERT_TRUE(h.SerialControls(true, panel_.get()));
  EXPECT_EQ(textOf("totalsumhk"), QStringLiteral("0.12"));
  EXPECT_EQ(textOf("sex"), QStringLiteral("女"));
  EXPECT_EQ(textOf("remaintimes"), QStringLiteral("2024-05-01 13:01:00"));
  // Without a panel there is nothing to write, and that counts as success rather than as an error.
  EXPECT_TRUE(h.SerialControls(true, nullptr));
}

TEST_P(HotelPanelTest, BookedDaysMoveTheExpectedLeaveDateFromTheStartOfTheStay) {
  // The clock is a month later than the stay: a leave date counted from now would show it.
  HotelClockScope clock(QStringLiteral("2024-06-01 08:00:00"));
  // The days come before the start date in the panel, so the leave date must not be worked out
  // from a start that has not been read yet. The typed leave date of 9 May is overruled as well: 1
  // May plus 3 days gives 4 May.
  panel({{"yzdays", CtrlTextBox}, {"begindate", CtrlTextBox}, {"ydlkdate", CtrlTextBox}});
  clsHotel h;
  type("yzdays", "3");
  type("begindate", "2024-05-01 10:00:00");
  type("ydlkdate", "2024-05-09 10:00:00");
  ASSERT_TRUE(h.SerialControls(false, panel_.get()));
  EXPECT_EQ(h.YZDays, 3);
  EXPECT_EQ(h.BeginDate, QStringLiteral("2024-05-01 10:00:00"));
  EXPECT_EQ(h.YDLKDate, QStringLiteral("2024-05-04 10:00:00"));

  // Here the start date comes from the unit, as the panel has no begindate field. The leave date
  // is 1 May + 3 booked days + 2 extension days = 6 May, although the extension is listed before
  // the booked days.
  panel({{"xzdays", CtrlTextBox}, {"yzdays", CtrlTextBox}});
  clsHotel e;
  e.BeginDate = QStringLiteral("2024-05-01 10:00:00");
  type("yzdays", "3");
  type("xzdays", "2");
  ASSERT_TRUE(e.SerialControls(false, panel_.get()));
  EXPECT_EQ(e.XZDays, 2);
  EXPECT_EQ(e.YDLKDate, QStringLiteral("2024-05-06 10:00:00")) << "the extension adds to the booked days";

  panel({{"yzdays", CtrlTextBox}});
  // Day counts are read leniently: a leading number is taken and the rest ignored, text without
  // one gives 0, and a half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. None of
  // these refuses the field, unlike bad text in a money field.
  struct {
    const char* typed;
    qint32 days;
  } days[] = {{"2.5", 2}, {"3.5", 4}, {"abc", 0}, {"", 0}, {" 5天", 5}};
  for (const auto& d : days) {
    clsHotel n;
    // An extension left in the unit must not count, since the panel has no xzdays field. With 2.5
    // typed the leave date is 3 June; adding the 7 would make it 10 June.
    n.XZDays = 7;
    type("yzdays", QString::fromUtf8(d.typed));
    ASSERT_TRUE(n.SerialControls(false, panel_.get())) << d.typed;
    EXPECT_EQ(n.YZDays, d.days) << d.typed;
    EXPECT_EQ(n.YDLKDate, QDateTime::fromString("2024-06-01 08:00:00", "yyyy-MM-dd HH:mm:ss")
                              .addDays(d.days)
                              .toString("yyyy-MM-dd HH:mm:ss"))
        << "a stay not yet started counts from now, without an extension not typed";
  }
}

TEST_P(HotelPanelTest, MoneyFieldsReadAsNumbersAndAFieldThatIsNoNumberStopsTheReadBack) {
  // The order of the fields matters: code, skmoney, yjmoney and minconsume stand before djqmoney,
  // which is refused, and customer and qdmoney stand after it.
  panel({{"code", CtrlTextBox}, {"skmoney", CtrlTextBox}, {"yjmoney", CtrlTextBox}, {"minconsume", CtrlTextBox},
         {"djqmoney", CtrlTextBox}, {"customer", CtrlTextBox}, {"qdmoney", CtrlTextBox}});
  type("code", "8101");
  type("skmoney", "");
  type("yjmoney", "");
  // Blanks around a number are accepted, but a currency word behind it is not, as djqmoney shows.
  type("minconsume", " 300 ");
  type("djqmoney", "12元");
  type("customer", "张三");
  type("qdmoney", "5");
  clsHotel h;
  // Start values that differ from the typed ones, so each member shows whether it was read:
  // SKMoney and YJMoney must change to 0, Customer and QDMoney must stay.
  h.SKMoney = 9;
  h.YJMoney = 9;
  h.Customer = QStringLiteral("old");
  h.QDMoney = 1;
  EXPECT_FALSE(h.SerialControls(false, panel_.get()));
  EXPECT_EQ(h.SerialControlsField(), QStringLiteral("djqmoney"));
  // There is no rollback: members read before the refused field keep their new values although the
  // call returned false. A caller that must not go on with a half-read unit has to check the
  // result.
  EXPECT_EQ(h.Code, QStringLiteral("8101"));
  EXPECT_DOUBLE_EQ(h.SKMoney, 0) << "an empty money field is 0";
  EXPECT_DOUBLE_EQ(h.YJMoney, 0);
  EXPECT_DOUBLE_EQ(h.MinConsume, 300);
  EXPECT_EQ(h.Customer, QStringLiteral("old")) << "fields after the refused one are not read";
  EXPECT_DOUBLE_EQ(h.QDMoney, 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, QStringLiteral("SerialControls"));
  EXPECT_TRUE(errors[0].description.contains(QStringLiteral("djqmoney")));

  // The same unit can be read again after a correction, and the successful pass clears the field
  // name left by the failed one.
  type("djqmoney", "12.5");
  EXPECT_TRUE(h.SerialControls(false, panel_.get()));
  EXPECT_TRUE(h.SerialControlsField().isEmpty());
  EXPECT_DOUBLE_EQ(h.DJQMoney, 12.5);
  EXPECT_EQ(h.Customer, QStringLiteral("张三"));
  EXPECT_DOUBLE_EQ(h.QDMoney, 5);
}

TEST_P(HotelPanelTest, DatesAndHeldHoursAreReadAsDates) {
  HotelClockScope clock(QStringLiteral("2024-05-01 08:00:00"));
  panel({{"begindate", CtrlTextBox}, {"remaintimes", CtrlTextBox}, {"ydlkdate", CtrlTextBox}, {"id", CtrlTextBox},
         {"ordertype", CtrlTextBox}, {"jsstate", CtrlTextBox}});
  field("remaintimes")->DateType = 0;
  type("begindate", "2024/5/1 10:59");
  // Hours are turned into a date from the start of the stay: 10:59 + 4 hours = 14:59. Counting
  // from the clock, which stands at 08:00, would give 12:00.
  type("remaintimes", "4");
  type("ydlkdate", "2024/5/3 12:00");
  type("id", "12");
  // ordertype and jsstate are on the panel and filled, yet the unit keeps 2102 and an empty state:
  // these two are neither shown nor read back.
  type("ordertype", "9");
  type("jsstate", "免费");
  clsHotel h;
  h.OrderType = 2102;
  ASSERT_TRUE(h.SerialControls(false, panel_.get()));
  EXPECT_EQ(h.BeginDate, QStringLiteral("2024-05-01 10:59:00")) << "a typed date in the stored form";
  EXPECT_EQ(h.RemainTimes, QStringLiteral("2024-05-01 14:59:00"));
  EXPECT_EQ(h.YDLKDate, QStringLiteral("2024-05-03 12:00:00")) << "rewritten to the stored form";
  EXPECT_EQ(h.ID, 12);
  EXPECT_EQ(h.OrderType, 2102);
  EXPECT_TRUE(h.JSState.isEmpty());

  type("ydlkdate", "下周");
  EXPECT_FALSE(h.SerialControls(false, panel_.get()));
  EXPECT_EQ(h.SerialControlsField(), QStringLiteral("ydlkdate"));
  type("ydlkdate", "");  // not given yet (a new stay): no leave date, nothing refused
  EXPECT_TRUE(h.SerialControls(false, panel_.get()));
  EXPECT_TRUE(h.YDLKDate.isEmpty());
  // Each refused field is made valid again before the next one is tried, so that the field named
  // is the one under test.
  type("ydlkdate", "2024-05-03 12:00:00");
  type("remaintimes", "x");
  EXPECT_FALSE(h.SerialControls(false, panel_.get()));
  EXPECT_EQ(h.SerialControlsField(), QStringLiteral("remaintimes"));
  type("remaintimes", "1");
  type("id", "");
  EXPECT_FALSE(h.SerialControls(false, panel_.get())) << "an ID must be a number";
  EXPECT_EQ(h.SerialControlsField(), QStringLiteral("id"));
}

TEST_P(HotelPanelTest, GridRowsShowTheUnitAndKeepIt) {
  FlexGrid grid;
  // Columns 0 and 1 carry the same key in different case. Column 0 is fixed and keeps its text;
  // column 1 shows the code, which also proves that keys match in any case.
  const QStringList keys = {"code", "CODE", "agio", "totalsumhk", "ssmoney", "skmode", "cusaddress", "ratetype",
                            "parentcode", "state", "jsstate", "objid"};
  grid.SetCols(keys.size());
  grid.SetRows(3);
  grid.SetFixedCols(1);
  for (int c = 0; c < keys.size(); ++c) grid.SetColKey(c, keys[c]);
  grid.SetTextMatrix(1, 0, QStringLiteral("fixed"));
  // Column 5 is skmode and column 8 is parentcode. Both are filled beforehand to show that the
  // write leaves them: the first because SKMode is empty in the unit, the second because that
  // column is only read back.
  grid.SetTextMatrix(1, 5, QStringLiteral("现金"));
  grid.SetTextMatrix(1, 8, QStringLiteral("keep"));

  // The unit must be owned by a shared pointer, because the row data takes a share in it. The last
  // check of this test shows that a unit on the stack is refused.
  auto h = std::make_shared<clsHotel>();
  h->Code = QStringLiteral("8101");
  h->Agio = 0;
  h->TotalSumHK = 12.346;
  h->TotalPrice = 10;
  h->YJMoney = 4.125;
  h->CusAddress = QStringLiteral("北京");
  h->RateType = 2;
  h->ParentCode = QStringLiteral("8100");
  h->State = RoomOpen;
  h->ObjID = 4;
  h->SerialGridRow(true, &grid, 1);
  EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("fixed")) << "fixed columns are never written";
  EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("8101"));
  EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("1")) << "a ratio of 0 shows as 1";
  EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("12.35"));
  EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("5.88"));
  EXPECT_EQ(grid.TextMatrix(1, 5), QStringLiteral("现金"));
  EXPECT_EQ(grid.TextMatrix(1, 6), QStringLiteral("北京"));
  EXPECT_EQ(grid.TextMatrix(1, 7), QStringLiteral("2"));
  EXPECT_EQ(grid.TextMatrix(1, 8), QStringLiteral("keep"));
  EXPECT_EQ(grid.TextMatrix(1, 11), QString()) << "the group is read back only";
  EXPECT_EQ(HotelOfRowData(grid.RowData(1)).get(), h.get()) << "the row keeps the unit itself";
  h->Agio = 0.85;
  h->SerialGridRow(true, &grid, 1);
  EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("0.85"));

  clsHotel back;
  // The cells are changed so that a value read back can be told from one the unit wrote. The new
  // address must be ignored, 2.5 must become state 2 (a half goes to the even number), and the
  // group must be taken as 7.
  grid.SetTextMatrix(1, 6, QStringLiteral("上海"));
  grid.SetTextMatrix(1, 9, QStringLiteral("2.5"));
  grid.SetTextMatrix(1, 10, QStringLiteral("挂账"));
  grid.SetTextMatrix(1, 11, QStringLiteral("7"));
  back.SerialGridRow(false, &grid, 1);
  EXPECT_EQ(back.Code, QStringLiteral("8101"));
  // The cell holds 0.85, but back still has its default ratio of 1.
  EXPECT_DOUBLE_EQ(back.Agio, 1) << "the shown ratio is not read back";
  // The grid holds only the rounded text, so a trip through a row turns 12.346 into 12.35. Rows do
  // not preserve exact amounts.
  EXPECT_DOUBLE_EQ(back.TotalSumHK, 12.35);
  EXPECT_EQ(back.CusAddress, QString());
  EXPECT_EQ(back.RateType, 2);
  EXPECT_EQ(back.ParentCode, QStringLiteral("keep"));
  EXPECT_EQ(back.State, 2);
  EXPECT_EQ(back.JSState, QStringLiteral("挂账"));
  EXPECT_EQ(back.ObjID, 7);
  EXPECT_FALSE(grid.RowData(2).isValid()) << "reading back keeps the row data";

  // A numeral written as a word is not parsed. The failure is thrown here, whereas SerialControls
  // reports a bad field by returning false.
  grid.SetTextMatrix(1, 7, QStringLiteral("二"));
  EXPECT_THROW(back.SerialGridRow(false, &grid, 1), VbError) << "a rate type that is no number";
  // The grid has 3 rows, so the valid indexes end at 2.
  EXPECT_THROW(h->SerialGridRow(true, &grid, 5), VbError) << "a row the grid does not have";
  clsHotel loose;
  EXPECT_THROW(loose.SerialGridRow(true, &grid, 2), VbError) << "a row can only keep a shared unit";
}

TEST_P(HotelPanelTest, TheWorkingCopyTakesTheStayButNotTheCheckoutOptions) {
  clsHotel s;
  s.ID = 3;
  s.OrderNo = 4;
  s.Code = QStringLiteral("8101");
  s.GateKeyCode = QStringLiteral("K1");
  // The derived discount is 150 - 130 = 20, set against a stored 5 so that the copy shows which of
  // the two it took.
  s.TotalSumHK = 150;
  s.TotalPrice = 130;
  s.mYHMoney = 5;
  s.XZDays = 2;
  s.Grade = QStringLiteral("A");
  s.AgioType = QStringLiteral("会员价");
  // 0 differs from the default ratio of 1, so finding 0 in the copy proves that the member was
  // taken over.
  s.Agio = 0;
  // From here to ZLMoney, the members are ones that Clone leaves at their defaults. Each gets some
  // other value in the source, so a member carried over by mistake would show.
  s.IsKTV = true;
  s.RateType = 3;
  s.GZMoney = 50;
  s.mbTYJ = 1;
  s.InCK = QStringLiteral("总仓");
  s.ObjID = 9;
  s.CusArea = QStringLiteral("华北");
  s.FJCount = 2;
  s.Cess = 0.06;
  s.ZLMoney = 7;
  const clsHotelPtr c = s.Clone();
  EXPECT_EQ(c->ID, 3);
  EXPECT_EQ(c->OrderNo, 4);
  EXPECT_EQ(c->Code, QStringLiteral("8101"));
  EXPECT_EQ(c->GateKeyCode, QStringLiteral("K1"));
  EXPECT_DOUBLE_EQ(c->TotalPrice, 130);
  EXPECT_DOUBLE_EQ(c->TotalSumHK, 150);
  EXPECT_DOUBLE_EQ(c->mYHMoney, 20) << "the source's derived discount, not its stored one";
  EXPECT_EQ(c->XZDays, 2);
  EXPECT_EQ(c->Grade, QStringLiteral("A"));
  EXPECT_EQ(c->AgioType, QStringLiteral("会员价"));
  EXPECT_DOUBLE_EQ(c->Agio, 0);
  EXPECT_FALSE(c->IsKTV);
  EXPECT_EQ(c->RateType, 0);
  EXPECT_DOUBLE_EQ(c->GZMoney, 0);
  EXPECT_EQ(c->mbTYJ, 0);
  EXPECT_TRUE(c->InCK.isEmpty());
  EXPECT_EQ(c->ObjID, 0);
  EXPECT_TRUE(c->CusArea.isEmpty());
  EXPECT_EQ(c->FJCount, 0);
  EXPECT_DOUBLE_EQ(c->Cess, 0);
  EXPECT_DOUBLE_EQ(c->ZLMoney, 0);
  c->Code = QStringLiteral("8102");
  EXPECT_EQ(s.Code, QStringLiteral("8101")) << "the source is not changed through the copy";
}

// Runs on the file engine only; the tests here send no SQL of their own.
INSTANTIATE_TEST_SUITE_P(Engines, HotelPanelTest, ::testing::Values(Engine::File), EngineName);

}  // namespace
