// The bill header record and the fee line: the row transfer on both engines, the computed
// money values and the copy.
#include <gtest/gtest.h>

#include <QDate>
#include <vector>

#include "bills/clsFee.h"
#include "bills/clsOrder.h"
#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "system/SysGlobals.h"

namespace {

// Moves bill headers and fee lines between objects and table rows through Serial, where true loads
// the object from the current row and false fills the row from the object. Filling alone stores
// nothing; the tests call Update on the recordset and then read the table again. The fixture opens
// a fresh data file on the chosen engine and resets the system globals before and after. The tests
// at the end need no database and check the computed money values and the copies.
class OrderRecordTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_order_rec"));
  }
  void TearDown() override { ResetSysGlobals(); }
  void exec(const QString& sql) { testdb::Exec(*gSys.DB, sql); }
  RecordsetPtr open(const QString& sql) {
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    EXPECT_TRUE(rs && rs->IsOpen()) << sql.toStdString();
    return rs;
  }

  EngineDataFile file;
  std::vector<ErrorRecord> errors;
  // Writes into errors, so errors must stay declared before it: members are destroyed in reverse
  // order, and the list has to outlive its recorder.
  ErrorRecorder recorder{errors};
};

// Columns in the order that makes "later wins" and yhmoney's effect visible.
const char* kHdrTable =
    "Create Table T_OrdHdr (ID integer, OrderType integer, Code varchar(20), TotalSumHK float, "
    "TotalPrice float, YHMoney float, Reamrk varchar(50), Remark varchar(50), YHAgio float, Agio float, "
    "CheckFlag float, FlagE integer, JHQX varchar(20), FKType varchar(20), TKType varchar(20), "
    "TKTypeT varchar(20), Cess varchar(20), ObjID integer, JSTypeEx varchar(20), BillDate varchar(20), "
    "DHDate varchar(20), AuthDate varchar(20), FlowID integer, Extra varchar(20))";

// The outcome depends on the order of the columns in the row. Reamrk and Remark feed the same
// member, as do YHAgio and Agio, so the later column decides: 'new' and 0.9.
TEST_P(OrderRecordTest, LoadTakesColumnsInRowOrderWithEachConversion) {
  exec(kHdrTable);
  exec("Insert Into T_OrdHdr (ID, OrderType, Code, TotalSumHK, TotalPrice, YHMoney, Reamrk, Remark, YHAgio, Agio, "
       "CheckFlag, FlagE, JHQX, FKType, TKType, TKTypeT, Cess, ObjID, JSTypeEx, Extra) Values (7, 4702, 'A''1', 0, 90, "
       "10, 'old', 'new', 0.8, 0.9, 2.5, 3, '5 days', '', '3.5', 'x7', 'abc', 44, 'cash', 'z')");
  RecordsetPtr rs = open("Select * From T_OrdHdr");
  clsOrder o;
  // Set beforehand to show that text which is no number leaves the member alone: '5 days' must not
  // turn 9 into 5, and 'abc' must not turn 13 into 0.
  o.JHQX = 9;
  o.Cess = 13;
  EXPECT_TRUE(o.Serial(true, rs.get()));
  EXPECT_EQ(o.ID, 7);
  EXPECT_EQ(o.OrderType(), 4702);
  EXPECT_TRUE(o.HasSCD);
  EXPECT_EQ(o.Code, "A'1");
  // totalsumhk 0, totalprice 90, then yhmoney 10: the discount is added back to the gross.
  EXPECT_DOUBLE_EQ(o.TotalSumHK, 100);
  EXPECT_DOUBLE_EQ(o.TotalPrice, 90);
  EXPECT_EQ(o.Remark, "new");
  EXPECT_DOUBLE_EQ(o.Agio, 0.9);
  EXPECT_EQ(o.CheckFlag, 2);  // a half to the even neighbour
  EXPECT_EQ(o.JHQX, 9);       // strict: "5 days" is no number
  EXPECT_EQ(o.FKType, 0);
  // 3.5 rounds to 4 while the 2.5 above rounds to 2, because a half goes to the even neighbour.
  EXPECT_EQ(o.TKType, 4);
  EXPECT_EQ(o.TKTypeT, "x7");
  EXPECT_DOUBLE_EQ(o.Cess, 13);
  EXPECT_EQ(o.ObjID, 0);  // never loaded
  EXPECT_TRUE(o.JSTypeEx.isEmpty());
  // Unreadable text in a column is skipped silently on load and does not count as an error.
  EXPECT_TRUE(errors.empty());

  // Only "yhagio" (no "agio" after it) and a remark only in "reamrk".
  RecordsetPtr rs2 = open("Select YHAgio, Reamrk, TotalPrice As totalprice From T_OrdHdr");
  clsOrder p;
  EXPECT_TRUE(p.Serial(true, rs2.get()));
  EXPECT_DOUBLE_EQ(p.Agio, 0.8);
  EXPECT_EQ(p.Remark, "old");
}

// Loading and saving do not use the same columns. ID, Reamrk and YHAgio are read but not written,
// while ObjID and JSTypeEx are written but not read.
TEST_P(OrderRecordTest, SaveWritesOnlySavingColumnsAndTodayForAnEmptyBillDate) {
  exec(kHdrTable);
  exec("Insert Into T_OrdHdr (ID, Reamrk, YHAgio, DHDate, AuthDate, Extra) Values (1, 'keep', 0.5, 'dh', 'ad', 'z')");
  RecordsetPtr rs = open("Select * From T_OrdHdr");
  clsOrder o;
  o.SetOrderType(31);
  o.ID = 99;
  o.ObjID = 12;
  o.Code = "B1";
  o.TotalSumHK = 120;
  o.TotalPrice = 100;
  o.Remark = "r";
  o.Agio = 0.7;
  o.JSTypeEx = "card";
  o.FlowID = 3;
  ASSERT_TRUE(o.Serial(false, rs.get()));
  ASSERT_TRUE(rs->Update());
  const QString today = QDate::currentDate().toString("yyyy-MM-dd");
  // The default date is put into the object as well as the row, so both agree after the save.
  EXPECT_EQ(o.BillDate, today);
  RecordsetPtr back = open("Select * From T_OrdHdr");
  // The row keeps its own ID although the object holds 99.
  EXPECT_EQ(back->Value("ID").toInt(), 1);
  EXPECT_EQ(back->Value("OrderType").toInt(), 31);
  EXPECT_EQ(back->Value("Code").toString(), "B1");
  // Computed while saving from gross and net, 120 - 100.
  EXPECT_DOUBLE_EQ(back->Value("YHMoney").toDouble(), 20);
  EXPECT_EQ(back->Value("Reamrk").toString(), "keep");
  EXPECT_EQ(back->Value("Remark").toString(), "r");
  EXPECT_DOUBLE_EQ(back->Value("YHAgio").toDouble(), 0.5);
  EXPECT_DOUBLE_EQ(back->Value("Agio").toDouble(), 0.7);
  EXPECT_EQ(back->Value("ObjID").toInt(), 12);
  EXPECT_EQ(back->Value("JSTypeEx").toString(), "card");
  EXPECT_EQ(back->Value("BillDate").toString(), today);
  EXPECT_EQ(back->Value("DHDate").toString(), "dh");  // empty members leave these alone
  EXPECT_EQ(back->Value("AuthDate").toString(), "ad");
  EXPECT_EQ(back->Value("Extra").toString(), "z");
  EXPECT_EQ(back->Value("FlowID").toInt(), 3);
}

TEST_P(OrderRecordTest, AValueAColumnRefusesIsReportedAndTheRestIsWritten) {
  exec(kHdrTable);
  exec("Insert Into T_OrdHdr (ID, Code) Values (1, 'old')");
  RecordsetPtr rs = open("Select * From T_OrdHdr");
  clsOrder o;
  o.Code = QString(10000, QLatin1Char('x'));
  o.Remark = "fine";
  // One refused column makes the whole call return false, yet the other columns are already
  // filled. It is left to the caller whether to go on to Update, as done here, or give up;
  // SerialErrors names the columns that failed.
  EXPECT_FALSE(o.Serial(false, rs.get()));
  EXPECT_EQ(o.SerialErrors(), QStringList{"Code"});
  ASSERT_FALSE(errors.empty());
  ASSERT_TRUE(rs->Update());
  RecordsetPtr back = open("Select Code, Remark From T_OrdHdr");
  EXPECT_EQ(back->Value("Code").toString(), "old");
  EXPECT_EQ(back->Value("Remark").toString(), "fine");
}

TEST_P(OrderRecordTest, FeeLineRoundTripsAndTakesNowForAnUndatedReference) {
  exec("Create Table T_Fee (id integer, BillCode varchar(20), RelBillDate varchar(30), RelOrderType varchar(10), "
       "BCSFMoney float, EditFlag integer)");
  exec("Insert Into T_Fee (id, BillCode, RelBillDate, RelOrderType, BCSFMoney, EditFlag) Values "
       "(1, 'S1', 'soon', '13.5', 1234.5, 7), (2, 'S2', '2024-03-01', '12.5', Null, 7), "
       "(3, 'S3', Null, 'abc', 0, 7)");
  RecordsetPtr rs = open("Select * From T_Fee Order By id");
  const QString today = QDate::currentDate().toString("yyyy-MM-dd");
  // Expected results in the order of the ids. The kinds 13.5 and 12.5 become 14 and 12, a half
  // going to the even neighbour, and 'abc' becomes 0. Both 'soon' and a null date are replaced by
  // the current time, and null money reads as 0.
  struct Want {
    const char* code;
    int relType;
    bool now;
    double money;
  } wants[] = {{"S1", 14, true, 1234.5}, {"S2", 12, false, 0}, {"S3", 0, true, 0}};
  for (const Want& w : wants) {
    clsFee f;
    ASSERT_TRUE(f.Serial(true, rs.get()));
    EXPECT_EQ(f.BillCode, w.code);
    EXPECT_EQ(f.RelOrderType, w.relType);
    EXPECT_DOUBLE_EQ(f.BCSFMoney, w.money);
    if (w.now)
      EXPECT_TRUE(f.RelBillDate.startsWith(today)) << f.RelBillDate.toStdString();
    else
      EXPECT_EQ(f.RelBillDate, "2024-03-01");
    rs->MoveNext();
  }
  // Saving writes the members it has columns for and leaves EditFlag.
  rs->MoveFirst();
  clsFee f;
  // Unlike the bill header, a fee line writes its ID: the row that was 1 is found again as 5.
  f.ID = 5;
  f.BillCode = "N";
  f.RelOrderType = 31;
  f.BCSFMoney = 2.25;
  // A member without a column in the table is passed over and does not make the save fail.
  f.FeeName = "no column";
  ASSERT_TRUE(f.Serial(false, rs.get()));
  ASSERT_TRUE(rs->Update());
  RecordsetPtr back = open("Select * From T_Fee Where id = 5");
  ASSERT_TRUE(HasRow(back.get()));
  EXPECT_EQ(back->Value("BillCode").toString(), "N");
  EXPECT_EQ(back->Value("EditFlag").toInt(), 7);
  EXPECT_DOUBLE_EQ(back->Value("BCSFMoney").toDouble(), 2.25);
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderRecordTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

// ---- engine-free: the money values, the kind flags, the copy ---------------------------------

TEST(OrderMoneyTest, DiscountChangeAndOpenAmount) {
  // The discount comes without a sign: a gross of 100 against a net of 120 gives 20.
  clsOrder o;
  o.TotalSumHK = 100;
  o.TotalPrice = 120;
  EXPECT_DOUBLE_EQ(o.YHMoney(), 20);
  // YHMoney() is not a pure read. With a gross of 0 it takes the net as the gross, so TotalSumHK
  // becomes 50 and the discount 0.
  o.TotalSumHK = 0;
  o.TotalPrice = 50;
  EXPECT_DOUBLE_EQ(o.YHMoney(), 0);
  EXPECT_DOUBLE_EQ(o.TotalSumHK, 50);
  o.TotalSumHK = 100;
  // Setting the discount keeps the gross and moves the net: 100 - 10 = 90.
  o.SetYHMoney(10);
  EXPECT_DOUBLE_EQ(o.TotalPrice, 90);
  o.TotalSumHK = 10.125;
  o.TotalPrice = 0.0;
  EXPECT_DOUBLE_EQ(o.YHMoney(), 10.12);  // a half to the even neighbour

  // The change is BKZFMoney less SSMoney and keeps its sign, so 50 - 80 gives -30.
  o.BKZFMoney = 100;
  o.SSMoney = 87.5;
  EXPECT_DOUBLE_EQ(o.GetZLMoney(), 12.5);
  o.BKZFMoney = 50;
  o.SSMoney = 80;
  EXPECT_DOUBLE_EQ(o.GetZLMoney(), -30);

  // The open amount is 100 - 30 - 10 - 20 = 40. It is not cut off at zero: with 90 in YSFMoney it
  // falls to -20.
  o.TotalPrice = 100;
  o.YSFMoney = 30;
  o.YTMoney = 10;
  o.YUSFK = 20;
  EXPECT_DOUBLE_EQ(o.WSFMoney(), 40);
  o.YSFMoney = 90;
  EXPECT_LT(o.WSFMoney(), 0);
}

TEST(OrderCloneTest, CopyTakesTheBillNotItsStates) {
  clsOrder o;
  // HasSCD is switched on by kind 4702 and stays on when the kind changes to 31. The copy only
  // ever sees kind 31, so its flag is off.
  o.SetOrderType(4702);
  o.SetOrderType(31);
  EXPECT_TRUE(o.HasSCD);
  o.Code = "C1";
  o.FlagE = -1;
  o.CheckFlag = 1;
  o.FlowID = 4;
  o.AuthStatus = "办理审结";
  o.FlagF = 1;
  o.AuthMan = "boss";
  o.AuthDate = "2024-01-02";
  o.TotalSumHK = 120;
  o.TotalPrice = 100;
  o.RelBillCode = "R";
  o.Custom5 = "c5";
  o.Custom6 = "c6";
  clsOrderPtr c = o.Clone();
  EXPECT_EQ(c->OrderType(), 31);
  EXPECT_FALSE(c->HasSCD);
  EXPECT_EQ(c->Code, "C1");
  EXPECT_EQ(c->FlagE, 0);
  EXPECT_EQ(c->CheckFlag, 0);
  EXPECT_EQ(c->FlowID, 0);
  EXPECT_TRUE(c->AuthStatus.isEmpty());
  // Not all approval data is dropped: FlagF, AuthMan and AuthDate travel with the copy, while
  // AuthStatus, CheckFlag and FlowID start afresh.
  EXPECT_EQ(c->FlagF, 1);
  EXPECT_EQ(c->AuthMan, "boss");
  EXPECT_EQ(c->AuthDate, "2024-01-02");
  EXPECT_TRUE(c->RelBillCode.isEmpty());
  EXPECT_EQ(c->Custom5, "c5");
  EXPECT_TRUE(c->Custom6.isEmpty());
  EXPECT_DOUBLE_EQ(c->YHMoney(), 0);
  // The gross of 120 is not carried over. The copy's gross equals its net of 100, so no discount
  // is left.
  EXPECT_DOUBLE_EQ(c->TotalSumHK, 100);
  c->Code = "changed";
  EXPECT_EQ(o.Code, "C1");

  clsRelInfo r;
  r.ID = 3;
  r.name = "n";
  r.RelMan = "m";
  auto rc = r.Clone();
  EXPECT_EQ(rc->RelMan, "m");
  rc->name = "x";
  EXPECT_EQ(r.name, "n");
}

}  // namespace
