// The venue unit and table rows on both engines: a stay written into a new check-in row and read
// back, the write defaults of the dates, the columns read or written one way only, the
// conversions of what a row holds, and the units merged into a unit's bill.
#include <gtest/gtest.h>

#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "support/EngineDataFileTest.h"
#include "support/InstallDbs.h"
#include "venue/clsHotel.h"
#include "venue_unit/HotelClock.h"

namespace {

// addStay and readStay are the two halves of a round trip: the first writes through Serial(false)
// into a new row, the second finds the row by its BillCode and reads it through Serial(true).
// Stays that a test reads back therefore need a BillCode of their own.
class HotelRecordTest : public EngineDataFileTest {
 protected:
  HotelRecordTest() : EngineDataFileTest(QStringLiteral("qx_venue_unit")) {}

  // Writes the unit into a new check-in row with the given ID; true when the row is saved.
  bool addStay(clsHotel& h, qint32 id) {
    // The condition is never true, so this opens an empty recordset that still has the columns of
    // the table, ready for AddNew.
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From Hotel_BKKD Where 1=-1"));
    if (!rs || !rs->AddNew()) return false;
    const bool mapped = h.Serial(false, rs.get());
    // Set after Serial, so the row gets the caller's ID whatever the unit holds: sampleStay
    // carries 7, while its row is stored as 41. In the other order the unit's own ID could replace
    // it.
    rs->SetValue(QStringLiteral("ID"), id);
    // Update stands first so that the row is saved even when a column failed to map; the result is
    // still false then. Swapping the operands would skip the save.
    return rs->Update() && mapped;
  }
  clsHotelPtr readStay(const QString& billCode) {
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From Hotel_BKKD Where BillCode='") + billCode +
                                      QStringLiteral("'"));
    // EXPECT is used because ASSERT returns without a value, which does not compile in a function
    // that returns one. When the row is missing the test fails here, and the caller gets a unit
    // with default values instead of a null pointer.
    EXPECT_TRUE(rs && !rs->Eof());
    auto h = std::make_shared<clsHotel>();
    if (rs && !rs->Eof()) EXPECT_TRUE(h->Serial(true, rs.get()));
    return h;
  }

  // Must stay declared before recorder, which is built with a reference to it.
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
};

// A stay whose amounts are tied together: Price is 288 * 0.8 = 230.4 and TotalSumHK is 2 days at
// 288 = 576. Changing TotalSumHK, TotalPrice, YJMoney or DJQMoney here changes the derived amounts
// that the tests below expect.
clsHotel sampleStay() {
  clsHotel h;
  h.ID = 7;
  h.ParentID = 3;
  h.OrderType = 2102;
  h.ObjID = 2;
  h.ParentCode = QStringLiteral("8100");
  h.GateKeyCode = QStringLiteral("K-8101");
  h.BillCode = QStringLiteral("8101240501100000");
  h.Code = QStringLiteral("8101");
  h.name = QStringLiteral("标准间8101");
  h.GroupName = QStringLiteral("标准间");
  h.State = RoomOpen;
  h.Address = QStringLiteral("八楼");
  h.RoomTel = QStringLiteral("801");
  h.Cess = 0.06;
  h.RateType = 2;
  h.BeginDate = QStringLiteral("2024-05-01 10:00:00");
  h.EndDate = QStringLiteral("2024-05-03 12:00:00");
  h.RemainTimes = QStringLiteral("2024-05-01 18:00:00");
  h.YDLKDate = QStringLiteral("2024-05-03 10:00:00");
  h.YZDays = 2;
  h.XZDays = 1;
  h.EmpMan = QStringLiteral("王五");
  h.BillMan = QStringLiteral("前台");
  h.BillDate = QStringLiteral("2024-05-01 10:00:05");
  h.Remark = QStringLiteral("加床");
  h.FlagF = 1;
  h.PriceDay = 288;
  h.PriceHalf = 150;
  h.PriceHour = 50;
  h.PriceYJ = 200;
  h.OriginPrice = 288;
  h.Price = 230.4;
  h.Agio = 0.8;
  h.TotalSumHK = 576;
  // The half cent carries over into both derived amounts: 460.875 - 300 (YJMoney) - 10 (DJQMoney)
  // = 150.875 to collect, and 576 - 460.875 = 115.125 discount.
  h.TotalPrice = 460.875;
  h.HourJF = 0;
  h.AmountBed = 2;
  h.CanHourJF = 1;
  h.MinConsume = 100;
  h.MaxMans = 3;
  h.InvoiceFlag = QStringLiteral("1");
  h.CustomerCode = QStringLiteral("M001");
  // The apostrophe would end a quoted SQL text early, so this name checks that values reach the
  // row unchanged.
  h.Customer = QStringLiteral("O'Brien");
  h.CorpName = QStringLiteral("甲公司");
  h.Tel = QStringLiteral("139");
  h.Sex = QStringLiteral("女");
  h.CusSource = QStringLiteral("散客");
  h.CusGrade = QStringLiteral("金卡");
  h.CusType = QStringLiteral("会员");
  h.CusAddress = QStringLiteral("北京");
  h.IsHotel = 1;
  h.CusCount = 2;
  h.OrderCaption = QStringLiteral("消费");
  h.IDClass = QStringLiteral("身份证");
  h.IDNumber = QStringLiteral("110");
  h.SKMode = QStringLiteral("现金");
  h.FKMode = QStringLiteral("现金");
  // SKMoney and BKZFMoney have values here although Serial does not write them; a unit read back
  // from the new row must show 0 for both.
  h.SKMoney = 99;
  h.BKZFMoney = 500;
  h.YJMoney = 300;
  h.QDMoney = 0;
  h.DJQMoney = 10;
  h.JSState = QString();
  h.RZState = QStringLiteral("正在消费");
  h.InCK = QStringLiteral("总仓");
  h.OutCK = QStringLiteral("吧台");
  h.InAccount = QStringLiteral("现金户");
  h.OutAccount = QStringLiteral("银行户");
  h.InDepartMent = QStringLiteral("客房部");
  h.OutDepartMent = QStringLiteral("前厅");
  h.AutoCancel = 1;
  h.Custom1 = QStringLiteral("c1");
  h.Custom2 = QStringLiteral("c2");
  h.Custom3 = QStringLiteral("c3");
  h.Custom4 = QStringLiteral("c4");
  h.Custom5 = QStringLiteral("c5");
  return h;
}

TEST_P(HotelRecordTest, AStayWrittenIntoARowReadsBackTheSame) {
  HotelClockScope clock(QStringLiteral("2024-05-01 10:00:00"));
  clsHotel h = sampleStay();
  ASSERT_TRUE(addStay(h, 41));
  EXPECT_TRUE(errors.empty());
  EXPECT_DOUBLE_EQ(h.mSSMoney, 150.875) << "writing the amount to collect refreshes it";

  const clsHotelPtr r = readStay(h.BillCode);
  EXPECT_EQ(r->ID, 41) << "the caller's ID of the new row";
  const clsHotel& s = h;
  EXPECT_EQ(r->ParentID, s.ParentID);
  EXPECT_EQ(r->OrderType, s.OrderType);
  EXPECT_EQ(r->ObjID, s.ObjID);
  EXPECT_EQ(r->ParentCode, s.ParentCode);
  EXPECT_EQ(r->Code, s.Code);
  EXPECT_EQ(r->name, s.name);
  EXPECT_EQ(r->GroupName, s.GroupName);
  EXPECT_EQ(r->State, s.State);
  EXPECT_EQ(r->Address, s.Address);
  EXPECT_EQ(r->RoomTel, s.RoomTel);
  EXPECT_DOUBLE_EQ(r->Cess, s.Cess);
  EXPECT_EQ(r->RateType, s.RateType);
  // The loops compare through pointers to members, so a failure prints the two values but not
  // which member it was. The five dates all differ in sampleStay, which makes the member easy to
  // find.
  for (auto m : {&clsHotel::BeginDate, &clsHotel::EndDate, &clsHotel::RemainTimes, &clsHotel::YDLKDate,
                 &clsHotel::BillDate})
    EXPECT_EQ(r.get()->*m, s.*m) << "dates come back as written, to the second";
  EXPECT_EQ(r->YZDays, s.YZDays);
  EXPECT_EQ(r->EmpMan, s.EmpMan);
  EXPECT_EQ(r->BillMan, s.BillMan);
  EXPECT_EQ(r->Remark, s.Remark);
  EXPECT_EQ(r->FlagF, s.FlagF);
  for (auto m : {&clsHotel::PriceDay, &clsHotel::PriceHalf, &clsHotel::PriceHour, &clsHotel::PriceYJ,
                 &clsHotel::OriginPrice, &clsHotel::Price, &clsHotel::Agio, &clsHotel::TotalSumHK,
                 &clsHotel::TotalPrice, &clsHotel::MinConsume, &clsHotel::MaxMans, &clsHotel::YJMoney,
                 &clsHotel::QDMoney, &clsHotel::DJQMoney})
    EXPECT_DOUBLE_EQ(r.get()->*m, s.*m);
  EXPECT_EQ(r->HourJF, s.HourJF);
  EXPECT_EQ(r->AmountBed, s.AmountBed);
  EXPECT_EQ(r->CanHourJF, s.CanHourJF);
  EXPECT_EQ(r->IsHotel, s.IsHotel);
  EXPECT_EQ(r->CusCount, s.CusCount);
  EXPECT_EQ(r->AutoCancel, s.AutoCancel);
  for (auto m : {&clsHotel::InvoiceFlag, &clsHotel::CustomerCode, &clsHotel::Customer, &clsHotel::CorpName,
                 &clsHotel::Tel, &clsHotel::Sex, &clsHotel::CusSource, &clsHotel::CusGrade, &clsHotel::CusType,
                 &clsHotel::CusAddress, &clsHotel::OrderCaption, &clsHotel::IDClass, &clsHotel::IDNumber,
                 &clsHotel::SKMode, &clsHotel::FKMode, &clsHotel::JSState, &clsHotel::RZState, &clsHotel::InCK,
                 &clsHotel::OutCK, &clsHotel::InAccount, &clsHotel::OutAccount, &clsHotel::InDepartMent,
                 &clsHotel::OutDepartMent, &clsHotel::Custom1, &clsHotel::Custom2, &clsHotel::Custom3,
                 &clsHotel::Custom4, &clsHotel::Custom5})
    EXPECT_EQ(r.get()->*m, s.*m);

  // One way only: the door key is read, never written; the amounts handed over are read, never
  // written; the extension is written, never read; the derived amounts are written, never read.
  EXPECT_EQ(r->GateKeyCode, QString());
  EXPECT_DOUBLE_EQ(r->SKMoney, 0);
  EXPECT_DOUBLE_EQ(r->BKZFMoney, 0);
  EXPECT_EQ(r->XZDays, 0);
  // Reading does not restore the derived amounts: the row holds 150.88 and 115.12, yet both
  // members stay at 0.
  EXPECT_DOUBLE_EQ(r->mSSMoney, 0);
  EXPECT_DOUBLE_EQ(r->mYHMoney, 0);
  // Both amounts are exact halves and go to the even cent, in opposite directions: 150.875 up to
  // 150.88 and 115.125 down to 115.12. XZDays is 1 in the row although the unit read back has 0.
  EXPECT_EQ(rows("Select XZDays, SSMoney, YHMoney From Hotel_BKKD Where ID=41"),
            QStringList{QStringLiteral("1|150.88|115.12")})
      << "the derived amounts are stored to the cent";
  // Serial never writes these three columns, so plain SQL fills them to test the reading side
  // alone.
  exec("Update Hotel_BKKD Set GateKeyCode='K9', SKMoney=12, BKZFMoney=13 Where ID=41");
  const clsHotelPtr again = readStay(h.BillCode);
  EXPECT_EQ(again->GateKeyCode, QStringLiteral("K9"));
  EXPECT_DOUBLE_EQ(again->SKMoney, 12);
  EXPECT_DOUBLE_EQ(again->BKZFMoney, 13);
}

TEST_P(HotelRecordTest, EmptyDatesTakeTheirDefaultsAndAnEmptyEndKeepsTheRowsEnd) {
  HotelClockScope clock(QStringLiteral("2024-05-01 10:00:00"));
  clsHotel h;
  h.BillCode = QStringLiteral("B1");
  h.Code = QStringLiteral("8101");
  // With no start given, the write takes the time of the clock, 1 May 10:00. The hold time becomes
  // one day later, and the leave date is the start plus YZDays: 1 May + 3 = 4 May.
  h.YZDays = 3;
  ASSERT_TRUE(addStay(h, 1));
  // The defaults go into the unit as well as into the row, so a write changes the unit. A second
  // write then finds these members filled and no longer empty.
  EXPECT_EQ(h.BeginDate, QStringLiteral("2024-05-01 10:00:00"));
  EXPECT_EQ(h.RemainTimes, QStringLiteral("2024-05-02 10:00:00"));
  EXPECT_EQ(h.YDLKDate, QStringLiteral("2024-05-04 10:00:00"));
  EXPECT_EQ(readStay("B1")->YDLKDate, QStringLiteral("2024-05-04 10:00:00"));
  EXPECT_EQ(rows("Select ID From Hotel_BKKD Where BeginDate >= '2024-05-01 10:00:00' And "
                 "RemainTimes < '2024-05-02 10:00:01' And EndDate Is Null And BillDate Is Null"),
            QStringList{"1"})
      << "dates compare as dates; empty end and bill dates are not written";

  clsHotel typed;
  typed.BillCode = QStringLiteral("B2");
  // Neither typed date is fully padded and both lack seconds: 2024/5/1 9:05 has to arrive as
  // 2024-05-01 09:05:00.
  typed.BeginDate = QStringLiteral("2024/5/1 9:05");
  typed.EndDate = QStringLiteral("2024-5-3 12:00");
  ASSERT_TRUE(addStay(typed, 2));
  EXPECT_EQ(rows("Select ID From Hotel_BKKD Where BeginDate = '2024-05-01 09:05:00' And EndDate = '2024-05-03 12:00:00'"),
            QStringList{"2"})
      << "dates in another form are stored in the one form";

  // The row gets an end date and a bill date while both are still empty in h. Writing h again must
  // leave them, because an empty EndDate or BillDate means not given, not erase.
  exec("Update Hotel_BKKD Set EndDate='2024-05-05 12:00:00', BillDate='2024-05-01 09:00:00' Where ID=1");
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From Hotel_BKKD Where ID=1"));
  ASSERT_TRUE(rs && !rs->Eof());
  h.Remark = QStringLiteral("改");
  h.Serial(false, rs.get());
  // The unit itself was never given an ID, so the row's ID is set again after Serial to keep it at
  // 1.
  rs->SetValue(QStringLiteral("ID"), 1);
  ASSERT_TRUE(rs->Update());
  const clsHotelPtr r = readStay("B1");
  EXPECT_EQ(r->EndDate, QStringLiteral("2024-05-05 12:00:00"));
  EXPECT_EQ(r->BillDate, QStringLiteral("2024-05-01 09:00:00"));
  EXPECT_EQ(r->Remark, QStringLiteral("改"));
}

TEST_P(HotelRecordTest, ReadingConvertsWhatTheRowHolds) {
  // A select of constants needs no table and lets the test choose the type, the value and the case
  // of each column name freely.
  RecordsetPtr rs = gSys.DB->OpenRs(
      QStringLiteral("Select 'X1' AS Code, NULL AS STATE, 'Room' AS Name, 12.5 AS yzdays, 13.5 AS CusCount, "
                     "'abc' AS AmountBed, ' 7.25x' AS PriceDay, '' AS PriceHour, 150 AS SSMoney, 20 AS YHMoney, "
                     "5 AS ZLMoney, 4 AS XZDays"));
  ASSERT_TRUE(rs && !rs->Eof());
  clsHotel h;
  // Start values other than the expected ones: the null must turn State into free, the empty text
  // must take PriceHour from 9 to 0, and XZDays must stay 2 against the 4 in the row.
  h.State = RoomRepair;
  h.PriceHour = 9;
  h.XZDays = 2;
  EXPECT_TRUE(h.Serial(true, rs.get()));
  EXPECT_EQ(h.Code, QStringLiteral("X1"));
  EXPECT_EQ(h.State, RoomFree) << "a null state is free";
  EXPECT_EQ(h.name, QStringLiteral("Room"));
  // Whole-number members round a half to even, so 12.5 gives 12 and 13.5 gives 14. Text is read as
  // far as it is a number: ' 7.25x' gives 7.25 and 'abc' gives 0.
  EXPECT_EQ(h.YZDays, 12) << "a half goes to the even neighbour";
  EXPECT_EQ(h.CusCount, 14);
  EXPECT_EQ(h.AmountBed, 0);
  EXPECT_DOUBLE_EQ(h.PriceDay, 7.25);
  EXPECT_DOUBLE_EQ(h.PriceHour, 0);
  // The row does have SSMoney, YHMoney and ZLMoney columns, with 150, 20 and 5, but reading passes
  // over them.
  EXPECT_DOUBLE_EQ(h.mSSMoney, 0);
  EXPECT_DOUBLE_EQ(h.mYHMoney, 0);
  EXPECT_DOUBLE_EQ(h.ZLMoney, 0);
  EXPECT_EQ(h.XZDays, 2);
  EXPECT_EQ(h.Agio, 1) << "columns the row lacks are left alone";

  // The largest signed 32-bit number is 2147483647, so 3000000000 does not fit into ID. Unlike
  // text that is no number, which becomes 0 without complaint, this counts as a failed column.
  RecordsetPtr big = gSys.DB->OpenRs(QStringLiteral("Select 3000000000 AS ID, 'X2' AS Code"));
  ASSERT_TRUE(big && !big->Eof());
  h.ID = 5;
  EXPECT_FALSE(h.Serial(true, big.get()));
  // Compared in lower case, so the check does not depend on the case in which the column name is
  // reported.
  EXPECT_EQ(h.SerialErrors().join(QLatin1Char(',')).toLower(), QStringLiteral("id"));
  EXPECT_EQ(h.ID, 5) << "a number beyond 32 bits leaves the member";
  EXPECT_EQ(h.Code, QStringLiteral("X2")) << "and the rest is read";
  // errors collects over the whole test, so a count of 1 also proves that the odd values of the
  // first row were converted without an error being recorded.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, QStringLiteral("Serial"));
}

TEST_P(HotelRecordTest, AValueTheColumnRefusesIsNamedAndTheRestIsWritten) {
  clsHotel h = sampleStay();
  // 60 characters are more than the Sex column takes on either engine. The failure concerns this
  // column alone: the row can still be saved, with Customer written and Sex left empty.
  h.Sex = QString(60, QLatin1Char('x'));
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From Hotel_BKKD Where 1=-1"));
  ASSERT_TRUE(rs && rs->AddNew());
  EXPECT_FALSE(h.Serial(false, rs.get()));
  ASSERT_EQ(h.SerialErrors().size(), 1);
  EXPECT_EQ(h.SerialErrors()[0].toLower(), QStringLiteral("sex"));
  rs->SetValue(QStringLiteral("ID"), 2);
  ASSERT_TRUE(rs->Update());
  EXPECT_EQ(rows("Select Customer, Sex From Hotel_BKKD Where ID=2"), QStringList{"O'Brien|"});
}

TEST_P(HotelRecordTest, APaymentRowTakesOnlyTheColumnsItHas) {
  HotelClockScope clock(QStringLiteral("2024-05-01 10:00:00"));
  clsHotel h = sampleStay();
  // When a check-in row is written, an empty start is filled from the clock. The payment table has
  // no BeginDate column, so here the member must still be empty afterwards.
  h.BeginDate.clear();
  h.EndDate.clear();
  h.JSState = QStringLiteral("挂账");
  // GZMoney lowers the amount to collect: 460.875 - 300 - 10 - 100 = 50.875, stored as 50.88. The
  // discount does not depend on it and stays at 115.12.
  h.GZMoney = 100;
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From Hotel_SFB Where 1=-1"));
  ASSERT_TRUE(rs && rs->AddNew());
  EXPECT_TRUE(h.Serial(false, rs.get()));
  rs->SetValue(QStringLiteral("ID"), 8);
  ASSERT_TRUE(rs->Update());
  // TotalPrice is stored as it is, 460.875, while the two derived amounts beside it are rounded to
  // the cent.
  EXPECT_EQ(rows("Select BillCode, Customer, SKMode, JSState, TotalPrice, SSMoney, YHMoney, OrderType, ObjID From "
                 "Hotel_SFB Where ID=8 And EndDate Is Null"),
            QStringList{"8101240501100000|O'Brien|现金|挂账|460.875|50.88|115.12|2102|2"});
  EXPECT_TRUE(h.BeginDate.isEmpty()) << "a row without the column does not default the member";
}

TEST_P(HotelRecordTest, ReadingAUnitMarksTheEntertainmentRoomsOfModule24) {
  // The two rows differ in IsHotel. Reading sets IsKTV from that value together with the module in
  // force, so of the eight combinations below only IsHotel 0 under module 24 gives true.
  exec("Insert Into Hotel_BKKD (ID, BillCode, Code, IsHotel) Values (1, 'K1', 'V01', 0)");
  exec("Insert Into Hotel_BKKD (ID, BillCode, Code, IsHotel) Values (2, 'K2', '8101', 1)");
  for (qint32 module : {17, 21, 22, 24}) {
    // The scope is made anew in each round, since the module has to be in force before readStay
    // reads the row.
    HotelClockScope clock(QStringLiteral("2024-05-01 10:00:00"), module);
    EXPECT_EQ(readStay("K1")->IsKTV, module == 24) << module;
    EXPECT_FALSE(readStay("K2")->IsKTV) << module;
  }
}

TEST_P(HotelRecordTest, MergedUnitsAreListedSixToALineAndCounted) {
  // Seven units with codes 8102 to 8108 under parent 5, one more than a line takes.
  for (int i = 0; i < 7; ++i)
    exec(QStringLiteral("Insert Into Hotel (ID, Code, ParentID, IsHotel) Values (%1, '%2', 5, 1)").arg(10 + i).arg(8102 + i));
  exec("Insert Into Hotel (ID, Code, ParentID, IsHotel) Values (30, '9001', 6, 1)");
  exec("Insert Into Hotel (ID, Code, ParentID, IsHotel) Values (31, '9002', 6, 1)");
  // The hand token has the same ParentID as the seven rooms, so IsHotel alone decides which of the
  // two tables is listed.
  exec("Insert Into YL_SP (ID, Code, ParentID) Values (1, 'S1', 5)");
  const QChar cr = QChar(13);
  clsHotel h;
  h.ID = 5;
  h.IsHotel = 1;
  // The break comes after the sixth code and its comma; the last code, 8108, has no comma behind
  // it.
  EXPECT_EQ(h.GetChildCodeList(), QStringLiteral("8102,8103,8104,8105,8106,8107,") + cr + QStringLiteral("8108"));
  EXPECT_EQ(h.FJCount, 7);
  h.IsHotel = 0;
  EXPECT_EQ(h.GetChildCodeList(), QStringLiteral("S1")) << "hand tokens";
  EXPECT_EQ(h.FJCount, 1);
  // A parent without units shows that each call sets FJCount afresh: it goes back to 0 and does
  // not keep the 1 from the call before.
  h.ID = 99;
  EXPECT_EQ(h.GetChildCodeList(), QString());
  EXPECT_EQ(h.FJCount, 0);
  // Removes 8108 and leaves exactly six. The comma and the break after the sixth code do not
  // depend on another code following, so the text now ends with both.
  exec("Delete From Hotel Where ID=16");
  h.ID = 5;
  h.IsHotel = 1;
  EXPECT_EQ(h.GetChildCodeList(), QStringLiteral("8102,8103,8104,8105,8106,8107,") + cr);

  // The detail text of an open room counts its merged units from two on.
  HotelClockScope clock(QStringLiteral("2024-05-01 10:00:00"));
  h.State = RoomOpen;
  h.BeginDate = QStringLiteral("2024-05-01 09:00:00");
  // GetDetailText fetches the list itself, so no call to GetChildCodeList has to come first.
  // Parent 6 has two units, which brings up the count line; with one of them deleted, the text
  // ends after the list.
  h.ID = 6;
  EXPECT_TRUE(h.GetDetailText(21).endsWith(QStringLiteral("子房间号:9001,9002") + cr + QStringLiteral("子房间数:2") + cr + cr));
  exec("Delete From Hotel Where ID=31");
  EXPECT_TRUE(h.GetDetailText(21).endsWith(QStringLiteral("子房间号:9001") + cr));
}

// Every test runs once on each engine with the same expected values, so rounding, date forms and
// refused values have to come out alike on both.
INSTANTIATE_TEST_SUITE_P(Engines, HotelRecordTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
