// Goods lines stored into rows and read back, on the stand-alone file and on the server.
#include <gtest/gtest.h>

#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/clsMtl.h"
#include "platform/db/DataLink.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace {

// Passes goods lines through clsMtl::Serial in both directions and checks the columns in the
// database as well as the members loaded back. Serial(false) fills the current record from the
// line and leaves Update to the caller; Serial(true) fills the line from the record. The store and
// load helpers wrap these for one new row and for a query giving one record. SetUp opens a data
// file for the engine given as the test parameter, and the tests reach it through gSys.DB. Columns
// that a line refuses turn up in its SerialErrors and in the recorded errors.
class MtlRowEngineTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    // The globals are reset before the data file is opened, because the tests use the database
    // through gSys.DB.
    ResetSysGlobals();
    ResetParmGlobals();
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_mtlrow"));
    gParm.MoneyLen = 2;
  }
  void TearDown() override {
    ResetParmGlobals();
    ResetSysGlobals();
  }
  void exec(const QString& sql) { testdb::Exec(*gSys.DB, sql); }
  // Stores the line as a new row of the table; false when the line refused a column.
  bool store(clsMtl& line, const QString& table) {
    // The condition matches no record, so the recordset brings only the table's columns, which
    // decide what Serial writes.
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From %1 Where 1=2").arg(table));
    EXPECT_TRUE(rs) << gSys.DB->LastError().toStdString();
    // A fatal assertion needs a void function, so the helpers expect first and then leave by hand.
    if (!rs) return false;
    EXPECT_TRUE(rs->AddNew());
    // Returns before Update, so a line with a refused column is not saved as a new row.
    if (!line.Serial(false, rs.get())) return false;
    EXPECT_TRUE(rs->Update()) << rs->LastError().toStdString();
    return true;
  }
  // The query has to give exactly one record; otherwise the expectation fails and the caller gets
  // a line with its defaults. Serial's own result is not passed on, so callers judge the load by
  // the members.
  clsMtl load(const QString& sql) {
    clsMtl line;
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    EXPECT_TRUE(rs && rs->RecordCount() == 1) << sql.toStdString();
    if (rs && rs->RecordCount() == 1) line.Serial(true, rs.get());
    return line;
  }

  EngineDataFile file;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
  ModalDriver modal;
};

// Prices, discounts, tax in and out and auxiliary units: the same cents stored, read back and
// summed by either engine.
TEST_P(MtlRowEngineTest, LineAmountsAreTheSameCentsOnBothEngines) {
  struct Case {
    const char* what;
    double originPrice, agio, cess, amount, ysfy;
    const char* fzUnit;
    double uAmount2, uAmount1, ubAmount;  // an auxiliary entry (fzUnit set) gives the quantity
    qint64 cents;
  } cases[] = {
      {"plain", 0.335, 1, 0, 3, 0, "", 0, 0, 0, 100},  // 1.005: a half, to the even cent
      {"discount", 19.99, 0.85, 0, 7, 0, "", 0, 0, 0, 11894},        // 118.9405
      {"tax out", 1.15, 1, 13, 3, 0, "", 0, 0, 0, 390},              // 3.8985
      {"tax and extra amount", 100, 1, 13, 2, 10, "", 0, 0, 0, 23600},
      {"tax and discount", 12.5, 0.95, 6, 11, 0, "", 0, 0, 0, 13846},  // 138.45875
      {"auxiliary units", 0.125, 1, 0, 0, 0, "箱=12=144", 2, 1, 3, 3788},  // 303 x 0.125 = 37.875
      {"credit", 1.005, 1, 0, -1, 0, "", 0, 0, 0, -100},
      {"odd cent half", 0.125, 1, 0, 3, 0, "", 0, 0, 0, 38},  // 0.375
  };
  qint64 total = 0;
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clsMtl line;
    line.ID = ++id;
    line.Code = QStringLiteral("G%1").arg(id);
    // The list price comes before the ratio, and the deal price follows from both: 19.99 x 0.85 =
    // 16.9915, times 7 is 118.9405, stored as 118.94.
    line.SetOriginPrice(c.originPrice);
    line.SetAgio(c.agio);
    line.Cess = c.cess;
    line.SetAmount(c.amount);
    // The extra amount enters the sum once, untaxed: 100 x 1.13 x 2 + 10 = 236.00, or 23600 cents.
    line.YSFY = c.ysfy;
    if (*c.fzUnit) {
      line.SetFZUnit(QString::fromUtf8(c.fzUnit));
      line.SetUAmount1(c.uAmount1);
      line.SetUBAmount(c.ubAmount);
      // Has to come last, as this setter joins the parts: 2 x 144 + 1 x 12 + 3 = 303 replaces the
      // quantity of 0 set above.
      line.SetUAmount2(c.uAmount2);
    }
    // The same cents are checked at three points: on the line before storing, in the SumP column,
    // and on the line loaded back. Whole cents keep differences in how an engine returns a float
    // out of the comparison.
    EXPECT_EQ(Decimal::MinorUnits(line.SumP(), 2), c.cents);
    ASSERT_TRUE(store(line, QStringLiteral("JXC_IOCKCJB")));
    const QString row = QStringLiteral("Select * From JXC_IOCKCJB Where ID=%1").arg(id);
    EXPECT_EQ(Decimal::MinorUnits(testdb::Scalar(*gSys.DB, QStringLiteral("Select SumP From JXC_IOCKCJB Where ID=%1").arg(id)).toDouble(), 2),
              c.cents);
    clsMtl back = load(row);
    EXPECT_EQ(Decimal::MinorUnits(back.SumP(), 2), c.cents);
    EXPECT_EQ(back.Amount(), line.Amount());
    total += c.cents;
  }
  // The engine adds the stored floats itself. Turning the result into cents removes the noise of
  // binary addition, so it can be held against the integer total, 53556 for the cases above.
  const double sum = testdb::Scalar(*gSys.DB, QStringLiteral("Select Sum(SumP) From JXC_IOCKCJB")).toDouble();
  EXPECT_EQ(Decimal::MinorUnits(sum, 2), total);
}

// Every column of the mapping, spelled in any case, stored and loaded back.
TEST_P(MtlRowEngineTest, EveryMappedColumnRoundTrips) {
  // The column names differ in case from the members on purpose, such as ORDERNO, objid and
  // CLNAME. AmountOut and Extra are there to show that columns outside the mapping stay untouched.
  exec(QStringLiteral(
      "Create Table MtlRow (ID int primary key, ORDERNO int, AmountOut float, objid int, YSFY float, "
      "CheckFlag int, AuthMan varchar(50), AuthDate varchar(30), BillMan varchar(50), BillDate varchar(30), "
      "RowLevel int, ParentID int, IOType int, ParentCode varchar(50), MtlType int, BarCode varchar(50), "
      "Color varchar(50), SizeEx varchar(50), PinPai varchar(50), PiHao varchar(50), FCode varchar(50), "
      "SNPre varchar(50), SNLen float, PosCode varchar(50), MoneyType varchar(50), SName varchar(50), "
      "GroupID int, GroupName varchar(50), ClCode varchar(50), CLNAME varchar(50), BillCode varchar(50), "
      "RelBillCode varchar(50), RelBillDate varchar(30), RelOrderType int, ProductArea varchar(50), "
      "Provide varchar(50), XHType varchar(50), Unit varchar(50), CodeEx varchar(50), Amount float, "
      "AmountExec float, PDAmount float, UpAmount float, DownAmount float, CJPrice float, OriginPrice float, "
      "BuyPrice float, CostPrice float, SalePrice float, Price float, Price1 float, Price2 float, Agio float, "
      "Cess float, SumCess float, DefaultCK varchar(50), AgioFlag int, TDFlag int, EmpMan varchar(50), "
      "IsRoom int, RateType int, Remark varchar(50), Memos varchar(50), UseDate int, ExpDate varchar(30), "
      "XFDate varchar(30), CKName varchar(50), JF float, CusVal1 float, CusVal2 float, CusVal3 float, "
      "CusText1 varchar(50), CusText2 varchar(50), CusText3 varchar(50), CusText4 varchar(50), "
      "CusText5 varchar(50), XQDate varchar(30), SJJHDate varchar(30), StopJS int, HourJF int, ColorID int, "
      "SizeGroupID int, ColorGroupID int, JS float, FZUnit varchar(50), UAmount1 float, UAmount2 float, "
      "UBAmount float, UPrice1 float, PrintFlag int, EditFlag int, SumP float, SumPEx float, SumJF float, "
      "Extra varchar(10))"));
  clsMtl a;
  a.ID = 7;
  a.OrderNo = 3;
  a.ObjID = 11;
  a.YSFY = 1.5;
  a.CheckFlag = 1;
  a.AuthMan = QStringLiteral("审核人");
  a.AuthDate = QStringLiteral("2024-01-05");
  a.BillMan = QStringLiteral("tom");
  a.BillDate = QStringLiteral("2024-01-04");
  a.RowLevel = 2;
  a.ParentID = 9;
  a.IOType = -1;
  a.ParentCode = QStringLiteral("P1");
  a.MtlType = 3;
  a.BarCode = QStringLiteral("690123");
  a.Color = QStringLiteral("红");
  a.SizeEx = QStringLiteral("XL");
  a.PinPai = QStringLiteral("牌");
  a.PiHao = QStringLiteral("B7");
  a.FCode = QStringLiteral("F1");
  a.SNPre = QStringLiteral("SN");
  // A text member over a float column: it has to come back as the same text, 8.
  a.SNLen = QStringLiteral("8");
  a.PosCode = QStringLiteral("A-1");
  a.MoneyType = QStringLiteral("人民币");
  a.sName = QStringLiteral("LS");
  a.GroupID = 5;
  a.GroupName = QStringLiteral("五金");
  a.Code = QStringLiteral("G1");
  a.name = QStringLiteral("螺丝");
  a.BillCode = QStringLiteral("XS001");
  a.RelBillCode = QStringLiteral("DD001");
  a.RelBillDate = QStringLiteral("2024-01-02");
  a.RelOrderType = 1;
  a.ProductArea = QStringLiteral("上海");
  a.Provide = QStringLiteral("供应商");
  a.XHType = QStringLiteral("M6");
  a.Unit = QStringLiteral("个");
  a.CodeEx = QStringLiteral("X1");
  a.AmountExec = 1;
  a.PDAmount = 4;
  a.UpAmount = 100;
  a.DownAmount = 2;
  a.BuyPrice = 0.8;
  a.CostPrice = 0.9;
  a.SalePrice = 1.2;
  a.Price1 = 1.1;
  a.Price2 = 1.0;
  a.Cess = 13;
  a.DefaultCK = QStringLiteral("主仓");
  // Set to 0 because a new line has 1, so a column that was skipped would otherwise go unnoticed.
  a.AgioFlag = 0;
  a.TDFlag = 1;
  a.EmpMan = QStringLiteral("jack");
  a.IsRoom = 1;
  a.RateType = 2;
  a.Remark = QStringLiteral("备注");
  a.Memos = QStringLiteral("说明");
  a.UseDate = 365;
  a.ExpDate = QStringLiteral("2025-06-30");
  // A new line already carries a date here, so a fixed one is needed to prove the round trip; it
  // also has a time of day, which must survive.
  a.XFDate = QStringLiteral("2024-01-05 10:20:30");
  a.CKName = QStringLiteral("主仓");
  a.JF = 0.5;
  a.CusVal1 = 1;
  a.CusVal2 = 2;
  a.CusVal3 = 3;
  a.CusText1 = QStringLiteral("t1");
  a.CusText2 = QStringLiteral("t2");
  a.CusText3 = QStringLiteral("t3");
  a.CusText4 = QStringLiteral("t4");
  a.CusText5 = QStringLiteral("t5");
  a.XQDate = QStringLiteral("2024-01-06");
  a.SJJHDate = QStringLiteral("2024-01-07");
  a.StopJS = 1;
  a.HourJF = 1;
  a.ColorID = 3;
  a.SizeGroupID = 4;
  a.ColorGroupID = 6;
  a.JS = 2;
  a.PrintFlag = 1;
  a.EditFlag = 1;
  a.SetFZUnit(QStringLiteral("箱=12"));
  // List price 2 and ratio 0.75 make a deal price of 1.5, the figure behind the stored sums
  // checked below.
  a.SetOriginPrice(2);
  a.SetAgio(0.75);
  a.SetAmount(24);
  // Two units of 12 agree with the quantity of 24 set just before, so either reading of the line
  // gives the same amount.
  a.SetUAmount1(2);
  ASSERT_TRUE(store(a, QStringLiteral("MtlRow")));
  EXPECT_TRUE(errors.empty());
  // Storing writes the computed sums, and leaves the columns outside the mapping alone.
  const QStringList sums = testdb::Rows(*gSys.DB, QStringLiteral("Select SumP, SumJF, Extra, AmountOut From MtlRow"));
  // SumP is 1.5 x 1.13 x 24 + 1.5 = 42.18 and SumJF is 0.5 x 24 = 12. The two empty places are
  // Extra and AmountOut, which nothing has written.
  EXPECT_EQ(sums, QStringList{QStringLiteral("42.18|12||")});

  const clsMtl b = load(QStringLiteral("Select * From MtlRow"));
  // The members are gathered into one list in a fixed order, so a single comparison covers them
  // all. A member added to the mapping needs an entry here or in numbers, or its round trip goes
  // unchecked.
  auto texts = [](const clsMtl& l) {
    return QStringList{l.AuthMan, l.AuthDate, l.BillMan, l.BillDate, l.ParentCode, l.BarCode, l.Color, l.SizeEx,
                       l.PinPai, l.PiHao, l.FCode, l.SNPre, l.SNLen, l.PosCode, l.MoneyType, l.sName, l.GroupName,
                       l.Code, l.name, l.BillCode, l.RelBillCode, l.RelBillDate, l.ProductArea, l.Provide, l.XHType,
                       l.Unit, l.CodeEx, l.DefaultCK, l.EmpMan, l.Remark, l.Memos, l.ExpDate, l.XFDate, l.CKName,
                       l.CusText1, l.CusText2, l.CusText3, l.CusText4, l.CusText5, l.XQDate, l.SJJHDate, l.FZUnit()};
  };
  // Whole numbers are widened to double, which holds any 32-bit value exactly, so they can share a
  // list with the prices and quantities.
  auto numbers = [](const clsMtl& l) {
    return QList<double>{double(l.ID), double(l.OrderNo), double(l.ObjID), l.YSFY, double(l.CheckFlag),
                         double(l.RowLevel), double(l.ParentID), double(l.IOType), double(l.MtlType),
                         double(l.GroupID), double(l.RelOrderType), l.Amount(), l.AmountExec, l.PDAmount,
                         l.UpAmount, l.DownAmount, l.CJPrice(), l.OriginPrice(), l.BuyPrice, l.CostPrice,
                         l.SalePrice, l.Price1, l.Price2, l.Agio(), l.Cess, double(l.AgioFlag), double(l.TDFlag),
                         double(l.IsRoom), double(l.RateType), double(l.UseDate), l.JF, l.CusVal1, l.CusVal2,
                         l.CusVal3, double(l.StopJS), double(l.HourJF), double(l.ColorID), double(l.SizeGroupID),
                         double(l.ColorGroupID), l.JS, l.UAmount1(), l.UAmount2(), l.UBAmount(), l.UPrice1(),
                         double(l.PrintFlag), double(l.EditFlag)};
  };
  clsMtl a2 = a;
  EXPECT_EQ(texts(b), texts(a2));
  EXPECT_EQ(numbers(b), numbers(a2));
  // The cast is needed because b is const and SumP is not called on const lines.
  EXPECT_DOUBLE_EQ(const_cast<clsMtl&>(b).SumP(), a2.SumP());
}

TEST_P(MtlRowEngineTest, ColumnOrderAndNamesDecideWhatIsLoaded) {
  // "CLCode" wins over "Code" either way round; the later of "Name" and "CLName" wins; whole
  // members round half to even and refuse what 32 bits cannot hold.
  struct Case {
    const char* select;
    const char* code;
    const char* name;
    qint32 orderNo;
  } cases[] = {
      {"Select 'c1' As Code, 'k1' As CLCode, 'n1' As Name, 'm1' As CLName, '2.5' As OrderNo", "k1", "m1", 2},
      {"Select 'k1' As CLCode, 'c1' As Code, 'm1' As CLName, 'n1' As Name, '3.5' As ORDERNO", "k1", "n1", 4},
      {"Select 'c1' As code, '12.7abc' As orderno", "c1", "", 13},
      {"Select 'c1' As CODE, 'abc' As OrderNo", "c1", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.select);
    // Each select is made of literals and gives one record. The texts show how a whole member is
    // read: '2.5' gives 2 and '3.5' gives 4, '12.7abc' counts up to its last digit and gives 13,
    // and 'abc' gives 0.
    const clsMtl l = load(QString::fromUtf8(c.select));
    EXPECT_EQ(l.Code, QString::fromUtf8(c.code));
    EXPECT_EQ(l.name, QString::fromUtf8(c.name));
    EXPECT_EQ(l.OrderNo, c.orderNo);
  }
  clsMtl l;
  // A mark to show that the refused value leaves the member as it was.
  l.OrderNo = 5;
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select '99999999999' As OrderNo, 'G' As Code"));
  ASSERT_TRUE(rs);
  // 99999999999 is above the 32-bit limit of 2147483647, so the call returns false. It does not
  // stop there: Code comes after OrderNo in the select and is still loaded.
  EXPECT_FALSE(l.Serial(true, rs.get()));
  EXPECT_EQ(l.OrderNo, 5);
  EXPECT_EQ(l.Code, QStringLiteral("G"));
  EXPECT_EQ(l.SerialErrors(), QStringList{QStringLiteral("OrderNo")});
  ASSERT_EQ(errors.size(), 1u);
  // Lower-cased, so the check does not depend on the case in which an engine reports the column
  // name.
  EXPECT_EQ(errors[0].context.toLower(), QStringLiteral("sfiled=orderno"));
}

// A text too long for its column is refused with the column named, never left silently at
// its old value; the date rules fill what the line leaves empty.
TEST_P(MtlRowEngineTest, StoringRefusesTooLongTextsAndFillsEmptyDates) {
  exec(QStringLiteral("Create Table ShortRow (ID int primary key, Code varchar(4), Remark varchar(30), "
                      "SJJHDate varchar(30), BillDate varchar(30), XQDate varchar(30), ExpDate varchar(30), "
                      "RelBillDate varchar(30), XFDate varchar(30))"));
  // The row exists beforehand, so a refused Code can be seen to keep its old value OLD.
  exec(QStringLiteral("Insert Into ShortRow (ID, Code, Remark) Values (1, 'OLD', 'old')"));
  clsMtl l;
  l.ID = 1;
  l.Code = QStringLiteral("TOOLONG");
  l.Remark = QStringLiteral("new");
  // Cleared by hand, as a new line comes with this date filled.
  l.XQDate.clear();
  l.XFDate = QStringLiteral("not a date");
  l.RelBillDate = QStringLiteral("nor this");
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From ShortRow Where ID=1"));
  ASSERT_TRUE(rs);
  // The seven characters of TOOLONG do not fit varchar(4). Only that column is refused; the others
  // are written to the record all the same.
  EXPECT_FALSE(l.Serial(false, rs.get()));
  ASSERT_EQ(l.SerialErrors().size(), 1);
  EXPECT_EQ(l.SerialErrors()[0].toLower(), QStringLiteral("code"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].context.compare(QStringLiteral("sFiled=Code"), Qt::CaseInsensitive) == 0);
  // Saving after a refusal is left to the caller. Here it goes ahead, to show what the record
  // holds by then.
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();
  const QStringList row = testdb::Rows(*gSys.DB, QStringLiteral("Select Code, Remark, SJJHDate, BillDate, ExpDate From ShortRow"));
  // The empty dates are not treated alike: SJJHDate is stored as 1901-01-01, while BillDate and
  // ExpDate stay empty.
  EXPECT_EQ(row, QStringList{QStringLiteral("OLD|new|1901-01-01||")});
  // An empty XQDate and an unreadable RelBillDate are both replaced by a date. Only its being a
  // date is checked, not which one.
  EXPECT_TRUE(vb::IsDate(testdb::Scalar(*gSys.DB, QStringLiteral("Select XQDate From ShortRow"))));
  EXPECT_TRUE(vb::IsDate(testdb::Scalar(*gSys.DB, QStringLiteral("Select RelBillDate From ShortRow"))));
  // For XFDate the replacement also goes back into the line, so line and row agree after storing.
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select XFDate From ShortRow")).toString(), l.XFDate);
  EXPECT_TRUE(vb::IsDate(l.XFDate));
}

// Runs each TEST_P above once per engine, with EngineName supplying the suffix that tells the two
// runs apart.
INSTANTIATE_TEST_SUITE_P(Engines, MtlRowEngineTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
