// The venue tickets' print data: the header row of each venue window's ticket and the
// consumption rows it prints, read back from the data file of either engine.
#include "bills/mdlJxcPrint.h"
#include "venue_ops/VenueOpsFixture.h"

namespace {

// Each test runs the statement a mdlJxc builder returns and compares the rows that come back, so a
// builder may change its wording as long as the data file still answers with the same cells.
class VenuePrintData : public VenueOpsTest {
 protected:
  void SetUp() override {
    VenueOpsTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so without this
    // check the inserts below would still run.
    if (IsSkipped() || HasFatalFailure()) return;
    // 801 (stay B1, deposit 300) heads a checkout with 802 (stay B2); 8'01 is a unit whose
    // code needs quoting.
    addStay(1, QStringLiteral("B1"), QStringLiteral("801"), 300);
    addStay(2, QStringLiteral("B2"), QStringLiteral("802"));
    // The doubled quotes are SQL's escape: the row stores B'3 and 8'01, the codes the quoting test
    // looks up.
    exec(QStringLiteral("Insert Into Hotel_BKKD (ID,BillCode,Code) Values (3,'B''3','8''01')"));
    exec(QStringLiteral("Update Hotel_BKKD Set BeginDate='2026-03-14 08:00:00'"));
    exec(QStringLiteral("Insert Into Hotel_YJGL (ID,BillCode,Code,TotalPrice) Values (1,'B1','801',300)"));
    // The payment row is filed under JZ1, not under the stay's B1, so a lookup by the stay's bill
    // does not meet it.
    exec(QStringLiteral("Insert Into Hotel_SFB (ID,BillCode,Code,TotalPrice) Values (1,'JZ1','801',130)"));
  }

  // The named columns of the rows of sql, "|"-joined; numbers as plain numbers.
  static QStringList pick(const QString& sql, const QStringList& names) {
    QStringList out;
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    EXPECT_TRUE(rs) << sql.toStdString() << ": " << gSys.DB->LastError().toStdString();
    // EXPECT_TRUE above does not stop the function, so a statement that failed has to be caught
    // here; it gives an empty list, which the caller's comparison then reports.
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      QStringList cells;
      for (const QString& n : names) {
        const QVariant v = rs->Value(n);
        bool number = false;
        const double d = v.toString().toDouble(&number);
        // Text that looks like a number stays as stored, so a code would keep leading zeros. A
        // numeric value goes through QString::number, so 300 reads the same whichever numeric type
        // the engine returned.
        cells << (number && v.typeId() != QMetaType::QString ? QString::number(d) : v.toString());
      }
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }

  // The setup's own statements name neither TotalSumHK nor GZMoney, so the cells 150 and 20.5 in
  // the header rows show figures taken from this unit.
  static mdlJxc::VenuePrintUnit unit801(qint32 msgID) {
    mdlJxc::VenuePrintUnit u;
    u.MsgID = msgID;
    u.Code = QStringLiteral("801");
    u.BillCode = QStringLiteral("B1");
    u.OpenedBillCode = QStringLiteral("B1");
    u.ChildCodes = QStringLiteral("802");
    u.BeginDate = QStringLiteral("2026-03-14 08:00:00");
    u.YJMoney = 300;
    u.TotalPrice = 130;
    u.TotalSumHK = 150;
    u.GZMoney = 20.5;
    u.ZLMoney = 0;
    return u;
  }
};

}  // namespace

TEST_P(VenuePrintData, EachVenueWindowsTicketHeadsWithItsOwnRecord) {
  struct Case {
    const char* what;
    qint32 msgID;
    qint32 flagF;
    bool saved;
    QStringList left;
    QString headerTable;
    QStringList columns;
    QStringList expected;
  };
  // Both bills of the checkout are listed, yet one row is expected, that of 801; a filter on the
  // bills alone would bring in 802's as well.
  const QStringList merged{QStringLiteral("B1"), QStringLiteral("B2")};
  const Case cases[] = {
      {"open-bill record", 1164, 0, false, {}, QStringLiteral("Hotel_BKKD"),
       {QStringLiteral("CodeList"), QStringLiteral("Code"), QStringLiteral("BillCode")}, {QStringLiteral("802|801|B1")}},
      {"deposits", 1165, 0, false, {}, QStringLiteral("Hotel_YJGL"),
       {QStringLiteral("CodeList"), QStringLiteral("YJMoney"), QStringLiteral("Code")}, {QStringLiteral("802|300|801")}},
      // The unit's own row of one of the checkout's bills, never another unit's row.
      {"merged checkout", 1166, 3, false, merged, QStringLiteral("Hotel_SFB"),
       {QStringLiteral("Code"), QStringLiteral("BillCode"), QStringLiteral("GZMoney")}, {QStringLiteral("801|B1|20.5")}},
      {"merged checkout, no bill listed", 1166, 3, false, {}, QStringLiteral("Hotel_SFB"),
       {QStringLiteral("Code"), QStringLiteral("BillCode")}, {QStringLiteral("801|B1")}},
      {"saved checkout", 1166, 0, true, {}, QStringLiteral("Hotel_SFB"),
       {QStringLiteral("BillCode"), QStringLiteral("TotalPrice"), QStringLiteral("BeginDate"), QStringLiteral("GZMoney")},
       {QStringLiteral("JZ1|130|2026-03-14 08:00:00|20.5")}},
      {"checkout", 1166, 0, false, {}, QStringLiteral("Hotel_SFB"),
       {QStringLiteral("Code"), QStringLiteral("BillCode"), QStringLiteral("TotalSumHK"), QStringLiteral("TotalPrice"),
        QStringLiteral("YJMoney")},
       {QStringLiteral("801|B1|150|130|300")}},
      {"another venue window", 1171, 0, false, {}, QStringLiteral("Hotel_BKKD"),
       {QStringLiteral("YJMoney"), QStringLiteral("CodeList"), QStringLiteral("Code")}, {QStringLiteral("300|C1,C2|801")}},
  };
  for (const Case& c : cases) {
    mdlJxc::VenuePrintUnit u = unit801(c.msgID);
    u.FlagF = c.flagF;
    u.Saved = c.saved;
    u.LeftBillCodes = c.left;
    // Set in each case, though the 1171 case alone expects C1,C2 as its CodeList; 1164 and 1165
    // expect the child unit 802 there.
    u.LineCodes = {QStringLiteral("C1"), QStringLiteral("C2")};
    // The saved checkout's header row is the payment JZ1.
    if (c.saved) u.BillCode = QStringLiteral("JZ1");
    EXPECT_EQ(pick(mdlJxc::VenueOrderPrintSql(u, c.headerTable), c.columns), c.expected) << c.what;
  }
}

TEST_P(VenuePrintData, CodesWithQuotesReachTheirRows) {
  mdlJxc::VenuePrintUnit u;
  u.MsgID = 1164;
  // A quote in the code, the bill or the child code would end its SQL literal early if it went in
  // unescaped; the expected row shows all three coming back intact.
  u.Code = QStringLiteral("8'01");
  u.BillCode = QStringLiteral("B'3");
  u.ChildCodes = QStringLiteral("8'02");
  EXPECT_EQ(pick(mdlJxc::VenueOrderPrintSql(u, QStringLiteral("Hotel_BKKD")),
                 {QStringLiteral("CodeList"), QStringLiteral("Code"), QStringLiteral("BillCode")}),
            QStringList{QStringLiteral("8'02|8'01|B'3")});
  // A header table that is no plain name never reaches the statement.
  EXPECT_THROW(mdlJxc::VenueOrderPrintSql(unit801(1171), QStringLiteral("Hotel_BKKD;Drop")), VbError);
}

TEST_P(VenuePrintData, TicketLinesAreTheStaysRowsNewOnesWithoutRoomsAndByGroupOnRequest) {
  addLine(1, QStringLiteral("B1"), QStringLiteral("JD01"), 2, 5, 0, {}, 1);
  addLine(2, QStringLiteral("B1"), QStringLiteral("FF01"), 1, 288, 2, {}, 2);
  addLine(3, QStringLiteral("B1"), QStringLiteral("JS01"), 1, 128, 1, {}, 3);
  addLine(4, QStringLiteral("B2"), QStringLiteral("JD02"), 1, 12, 0, {}, 1);
  exec(QStringLiteral("Update Hotel_XFMX Set GroupName='3酒水' Where CLCode Like 'JD%'"));
  exec(QStringLiteral("Update Hotel_XFMX Set GroupName='1房费' Where CLCode='FF01'"));
  // The price is set to 100 against the 128 the line was added with, which is where the expected
  // SumYH of 28 comes from, while SumHK stays at 128.
  exec(QStringLiteral("Update Hotel_XFMX Set GroupName='2技师服务', Price=100 Where CLCode='JS01'"));
  // Marks JD01 as printed. With the room charge FF01 left out too, JS01 is the one row of the
  // new-rows statement below.
  exec(QStringLiteral("Update Hotel_XFMX Set PrintFlag=1 Where ID=1"));
  const QString table = QStringLiteral("Hotel_XFMX");
  const QStringList cols{QStringLiteral("CLCode"), QStringLiteral("SumHK"), QStringLiteral("SumYH")};

  mdlJxc::VenuePrintUnit u = unit801(1164);
  EXPECT_EQ(pick(mdlJxc::VenueOrderLinesPrintSql(u, table, false, false), cols),
            (QStringList{QStringLiteral("JD01|10|0"), QStringLiteral("FF01|288|0"), QStringLiteral("JS01|128|28")}));
  EXPECT_EQ(pick(mdlJxc::VenueOrderLinesPrintSql(u, table, true, false), cols), QStringList{QStringLiteral("JS01|128|28")});
  // Sorted by GroupName, whose leading digits put 1房费 before 2技师服务 and 3酒水, unlike the order of
  // the lines on the bill.
  EXPECT_EQ(pick(mdlJxc::VenueOrderLinesPrintSql(u, table, false, true), {QStringLiteral("CLCode")}),
            (QStringList{QStringLiteral("FF01"), QStringLiteral("JS01"), QStringLiteral("JD01")}));

  // The settlement prints the rows of every bill of the checkout; without a list, its own.
  u = unit801(1166);
  u.LeftBillCodes = {QStringLiteral("B1"), QStringLiteral("B2")};
  EXPECT_EQ(pick(mdlJxc::VenueOrderLinesPrintSql(u, table, false, false), {QStringLiteral("CLCode")}).size(), 4);
  u.LeftBillCodes.clear();
  // With the list and the opened bill both empty, BillCode B1 is what remains to select by: three
  // rows instead of four.
  u.OpenedBillCode.clear();
  EXPECT_EQ(pick(mdlJxc::VenueOrderLinesPrintSql(u, table, false, false), {QStringLiteral("CLCode")}).size(), 3);
}

VENUE_OPS_ENGINES(VenuePrintData);
