// The venue tables and views on both engines, and data files of earlier builds upgraded to them
// with their rows kept.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/mdlUpgrade.h"
#include "platform/db/DataLink.h"
#include "support/EngineDataFileTest.h"
#include "support/InstallDbs.h"
#include "support/PgFixture.h"
#include "support/UpgradeFixture.h"

namespace {

// Both the shipped data file and an upgraded one are held to this list through
// ExpectVenueStructure, so a table named here must come from the upgrade as well as from a fresh
// install.
const char* const kVenueTables[] = {"Hotel",      "YL_Hotel",   "CY_Table",    "YL_SP",      "hotel_group",
                                    "yl_spgroup", "Hotel_BKKD", "Hotel_XFMX",  "Hotel_YJGL", "Hotel_Order",
                                    "Hotel_YDGL", "YL_JS",      "Hotel_SFB"};
const char* const kVenueViews[] = {"v_Hotel", "v_YL_SP", "v_HotelXF"};

// What the venue rules need of a data file, whichever engine holds it and however it was made.
void ExpectVenueStructure(DataLink& db) {
  // EXPECT rather than ASSERT lets one run report several missing names, and the streamed name
  // tells which one is absent.
  for (const char* t : kVenueTables) EXPECT_TRUE(db.IsExistTable(QLatin1String(t))) << t;
  for (const char* v : kVenueViews) EXPECT_TRUE(db.IsExistView(QLatin1String(v))) << v;
  // The payment row takes every money column a checkout writes.
  testdb::Exec(db, QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, Code, Customer, TotalSumHK, TotalPrice, YJMoney, "
                                  "QDMoney, DJQMoney, SSMoney, YHMoney, EndDate, OrderCaption, SKMode, JSState) Values "
                                  "(801, 'JZ-1', '101', '张三', 120, 100, 50, 0, 10, 40, 20, '2026-12-13 10:00:00', "
                                  "'结账', '现金', '已结账')"));
  // The row is picked by its bill code because an upgraded file may already hold the payment
  // OLD-1. The insert above takes ID 801 and bill code JZ-1, and bill codes are unique in
  // Hotel_SFB, so this check can run only once on a given database.
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select Customer, TotalSumHK, SSMoney, YHMoney, OrderCaption From Hotel_SFB "
                                            "Where BillCode='JZ-1'")),
            QStringList{QStringLiteral("张三|120|40|20|结账")});
}

// Runs once per engine on the data file the base fixture sets up, reached through gSys.DB.
class VenueSchemaTest : public EngineDataFileTest {
 protected:
  VenueSchemaTest() : EngineDataFileTest(QStringLiteral("venueschema")) {}
  // Without the example venue's rows, so that each test's own rows are the only ones.
  void SetUp() override {
    EngineDataFileTest::SetUp();
    // A fatal failure or a skip in the base SetUp ends only that function, not this one. Without
    // the return, the deletes would run on a database that was not set up.
    if (HasFatalFailure() || IsSkipped()) return;
    // The tests insert low IDs and codes such as 101 themselves; rows left in these tables could
    // clash with the unique codes or add to the listed results.
    for (const char* t : {"Hotel", "hotel_group", "YL_JS"}) exec(QStringLiteral("Delete From ") + QLatin1String(t));
  }
};

TEST_P(VenueSchemaTest, TheShippedDataFileHoldsTheVenueTablesAndViews) { ExpectVenueStructure(*gSys.DB); }

// A stay of two rooms under one bill code: each room has its check-in record, the lines of the
// stay are listed once each with the stay's first record, and the rooms' groups name them.
TEST_P(VenueSchemaTest, TheViewsJoinUnitsAndStays) {
  exec(QStringLiteral("Insert Into hotel_group (ID, Name) Values (1, '标准间')"));
  exec(QStringLiteral("Insert Into Hotel (ID, ObjID, Code, Name, State) Values (1, 1, '101', '101房', 1)"));
  exec(QStringLiteral("Insert Into Hotel (ID, ObjID, Code, Name, State) Values (2, 1, '102', '102房', 1)"));
  // Both check-in records carry KF-1, so the bill code alone matches two records for a consumption
  // line. ParentCode 101 on both names the room that stands for the stay.
  exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, ParentCode, BillDate, Customer, RZState) Values "
                      "(1, 'KF-1', '101', '101', '2026-12-13 09:00:00', '张三', '正在消费')"));
  exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, ParentCode, BillDate, Customer, RZState) Values "
                      "(2, 'KF-1', '102', '101', '2026-12-13 09:00:00', '张三', '正在消费')"));
  exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, OrderNo, CLCode, CLName, Amount, OriginPrice, SumP, IsRoom, "
                      "Remark) Values (1, 'KF-1', 1, '101', '主房间费', 1, 200, 180, 1, '')"));
  exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, OrderNo, CLCode, CLName, Amount, OriginPrice, SumP, IsRoom, "
                      "Remark) Values (2, 'KF-1', 2, 'B01', '啤酒', 2, 10, 20, 0, '赠')"));
  // Two lines joined to two check-in records by bill code alone would give four rows; two are
  // expected. The beer line has CLCode B01 yet shows Code 101, so Code comes from the check-in
  // record and not from the line.
  EXPECT_EQ(rows(QStringLiteral("Select CLName, Code, Customer, RZState, XFRemark From v_HotelXF Order By OrderNo")),
            (QStringList{QStringLiteral("主房间费|101|张三|正在消费|"), QStringLiteral("啤酒|101|张三|正在消费|赠")}));
  // 180 + 20 = 200; if the view repeated the lines for the second room, the sum would be 400.
  EXPECT_EQ(num(QStringLiteral("Select Sum(SumP) From v_HotelXF Where BillCode='KF-1'")), 200);
  // The insert gives no consumption date, so the schema has to supply one.
  EXPECT_FALSE(text(QStringLiteral("Select XFDate From v_HotelXF Where ID=1")).isEmpty());
  EXPECT_EQ(rows(QStringLiteral("Select Code, TypeName From v_Hotel Order By Code")),
            (QStringList{QStringLiteral("101|标准间"), QStringLiteral("102|标准间")}));
  exec(QStringLiteral("Insert Into YL_SP (ID, Code, State, ParentID, BillCode, OrderNo) Values (5, 'S01', 1, 0, 'SP-1', 1)"));
  // ObjID is left out of the insert and must still read as 0, not as an empty value.
  EXPECT_EQ(rows(QStringLiteral("Select ID, ParentID, State, BillCode, ObjID, OrderNo From v_YL_SP")),
            QStringList{QStringLiteral("5|0|1|SP-1|0|1")});
}

// Units are found by code, a unit is in a stay once, a deposit receipt and a payment row are
// found by their bill code: a second row under the same key is refused.
TEST_P(VenueSchemaTest, CodesThatFindOneRowAreUnique) {
  struct Case {
    const char* first;
    const char* second;
  };
  // The two statements of a pair differ in ID, so the refusal has to come from the code or bill
  // code and not from the ID. The accepted first rows stay in the database, and the count at the
  // end relies on the Hotel_BKKD one.
  const Case cases[] = {
      {"Insert Into Hotel (ID, Code) Values (1, '101')", "Insert Into Hotel (ID, Code) Values (2, '101')"},
      {"Insert Into YL_Hotel (ID, Code) Values (1, 'K1')", "Insert Into YL_Hotel (ID, Code) Values (2, 'K1')"},
      {"Insert Into CY_Table (ID, Code) Values (1, 'T1')", "Insert Into CY_Table (ID, Code) Values (2, 'T1')"},
      {"Insert Into YL_SP (ID, Code) Values (1, 'S1')", "Insert Into YL_SP (ID, Code) Values (2, 'S1')"},
      {"Insert Into YL_JS (ID, Code) Values (1, 'J1')", "Insert Into YL_JS (ID, Code) Values (2, 'J1')"},
      {"Insert Into Hotel_BKKD (ID, BillCode, Code) Values (1, 'KF-1', '101')",
       "Insert Into Hotel_BKKD (ID, BillCode, Code) Values (2, 'KF-1', '101')"},
      {"Insert Into Hotel_YJGL (ID, BillCode, RelBillCode) Values (1, 'YJ-1', 'KF-1')",
       "Insert Into Hotel_YJGL (ID, BillCode, RelBillCode) Values (2, 'YJ-1', 'KF-1')"},
      {"Insert Into Hotel_SFB (ID, BillCode) Values (1, 'JZ-1')", "Insert Into Hotel_SFB (ID, BillCode) Values (2, 'JZ-1')"},
  };
  for (const Case& c : cases) {
    exec(QString::fromUtf8(c.first));
    // Failure is the wanted result here, so the return value is tested directly.
    EXPECT_FALSE(gSys.DB->ExecuteBound(QString::fromUtf8(c.second), {})) << c.second;
  }
  // Rooms of one stay share its bill code; reservations made together may too.
  exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code) Values (3, 'KF-1', '102')"));
  exec(QStringLiteral("Insert Into Hotel_Order (ID, BillCode, Code) Values (1, 'YD-1', '101')"));
  exec(QStringLiteral("Insert Into Hotel_Order (ID, BillCode, Code) Values (2, 'YD-1', '101')"));
  // The two are room 101 from the cases above and room 102; had the refused duplicate been stored,
  // the count would be 3.
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_BKKD Where BillCode='KF-1'")), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, VenueSchemaTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

using namespace upgradetest;

class VenueTablesUpgradeTest : public ::testing::TestWithParam<QString> {};

// A payment row of the earlier build (the build that had Hotel_SFB without the money columns).
const QString kOldPayment = QStringLiteral(
    "Insert Into Hotel_SFB (ID, BillCode, CustomerCode, SKMode, JSState, TotalPrice) "
    "Values (7, 'OLD-1', 'M01', '现金', '已结账', 88)");

// Shared by the file and the server test. The old payment is read without a Where and must be the
// only row, so this has to happen before ExpectVenueStructure adds its own payment. The money
// columns the old row lacked must read 0, not empty.
void ExpectUpgraded(DataLink& db, const mdlUpgrade::Result& r, bool hadPayment) {
  EXPECT_TRUE(r.steps.contains(QStringLiteral("新表 Hotel_BKKD"))) << r.steps.join(", ").toStdString();
  if (hadPayment)
    EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select BillCode, CustomerCode, TotalPrice, YJMoney, SSMoney From Hotel_SFB")),
              QStringList{QStringLiteral("OLD-1|M01|88|0|0")});
  ExpectVenueStructure(db);
}

TEST_P(VenueTablesUpgradeTest, AnEarlierDataFileGetsTheVenueTablesAndKeepsItsRows) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("old.sys"));
  ASSERT_EQ(MakeOldFile(path, GetParam(), QStringLiteral("datafile"), true), QString());
  DataLink probe;
  probe.DBSource = path;
  ASSERT_TRUE(probe.Open());
  // Has to be asked before the upgrade, since afterwards Hotel_SFB exists whichever build the file
  // came from.
  const bool hadPayment = probe.IsExistTable(QStringLiteral("Hotel_SFB"));
  probe.Close();
  if (hadPayment) ASSERT_EQ(ExecOnFile(path, kOldPayment), QString());
  DataLink db;
  db.DBSource = path;
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  const QString shipped = ShippedFile(QStringLiteral("tmpqx.sys"));
  // Proves that there is something to upgrade; on a file already current, the final check would
  // pass without the upgrade having done anything.
  ASSERT_EQ(mdlUpgrade::Compare(db, mdlUpgrade::DbKind::DataFile, shipped).state, mdlUpgrade::State::Older);
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, mdlUpgrade::DbKind::DataFile, &r, shipped)) << r.failure.toStdString();
  ExpectUpgraded(db, r, hadPayment);
  EXPECT_EQ(mdlUpgrade::Compare(db, mdlUpgrade::DbKind::DataFile, shipped).state, mdlUpgrade::State::Current);
}

TEST_P(VenueTablesUpgradeTest, AnEarlierServerDataFileGetsTheVenueTablesAndKeepsItsRows) {
  QX_REQUIRE_PG_SERVER();
  // Locals are destroyed in reverse order, so the connections declared below go before the scratch
  // database they use.
  PgScratchDb scratch(QStringLiteral("upgvenue"));
  ASSERT_EQ(scratch.error(), QString());
  PgScratchConn conn(scratch.name());
  ASSERT_EQ(conn.exec(FixtureText(GetParam(), QStringLiteral("datafile.pg.sql"))), QString());
  ASSERT_EQ(conn.exec(FixtureText(GetParam(), QStringLiteral("userrows.sql"))), QString());
  // Decided from the text of the build's schema script, by a case-sensitive search for the table
  // name, where the file test asks the database itself.
  const bool hadPayment = FixtureText(GetParam(), QStringLiteral("datafile.pg.sql")).contains(QLatin1String("Hotel_SFB"));
  if (hadPayment) ASSERT_EQ(conn.exec(kOldPayment), QString());
  DataLink db;
  PgServer::FromEnvironment().pointAt(db, scratch.name());
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  const QString shipped = ShippedFile(QStringLiteral("pg/datafile.sql"));
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, mdlUpgrade::DbKind::DataFile, &r, shipped)) << r.failure.toStdString();
  ExpectUpgraded(db, r, hadPayment);
  EXPECT_EQ(mdlUpgrade::Compare(db, mdlUpgrade::DbKind::DataFile, shipped).state, mdlUpgrade::State::Current);
}

// The build name becomes part of the test name, so the names Builds() returns must be unique and
// made of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(EarlierBuilds, VenueTablesUpgradeTest, ::testing::ValuesIn(Builds()),
                         [](const auto& info) { return info.param.toStdString(); });

}  // namespace
