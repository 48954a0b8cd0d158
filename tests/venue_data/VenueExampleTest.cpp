// The shipped example venue: the venue bill kinds with their tables, header fields and grids in
// the configuration; the lists, rights and room types of every data file; the rooms, goods and
// technicians of the default data file. Configurations and data files of earlier builds get
// them through the upgrade.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "app/mdlUpgrade.h"
#include "lists/mdlCmbList.h"
#include "lists/mdlDict.h"
#include "platform/db/DataLink.h"
#include "support/EngineDataFileTest.h"
#include "support/InstallDbs.h"
#include "support/UpgradeFixture.h"

namespace {

using namespace upgradetest;

// kind, header table, line table
struct Kind {
  int id;
  const char* table;
  const char* prop;
};
const Kind kKinds[] = {{2101, "Hotel_Order", "Hotel_XFMX"}, {2102, "Hotel_BKKD", "Hotel_XFMX"},
                       {2103, "Hotel_BKKD", "Hotel_XFMX"},  {2104, "Hotel_YJGL", "Hotel_XFMX"},
                       {2105, "Hotel_SFB", "Hotel_XFMX"},   {2106, "Hotel", "Hotel_XFMX"},
                       {2107, "Hotel", "Hotel_XFMX"},       {2108, "Hotel_BKKD", "Hotel_XFMX"},
                       {2110, "Hotel_BKKD", "Hotel_XFMX"},  {2113, "Hotel_SFB", "JXC_SFDetail"},
                       {2209, "Hotel_BKKD", "Hotel_XFMX"}};

// The keys a venue unit takes from a header panel (and the fields the venue window addresses).
const QSet<QString> kPanelKeys = {
    "code",       "name",         "groupname",     "begindate",    "enddate",     "empman",     "remark",
    "customercode", "customer",   "corpname",      "tel",          "address",     "cusaddress", "idnumber",
    "fkmode",     "inck",         "outck",         "inaccount",    "outaccount",  "indepartment",
    "outdepartment", "custom1",   "custom2",       "custom3",      "custom4",     "custom5",    "sex",
    "cusgrade",   "custype",      "cussource",     "idclass",      "cusarea",     "billcode",   "billdate",
    "billman",    "parentcode",   "skmode",        "state",        "priceday",    "pricehalf",  "pricehour",
    "amountbed",  "zlmoney",      "yhmoney",       "ssmoney",      "price",       "agio",       "yjmoney",
    "totalprice", "bkzfmoney",    "canhourjf",     "hourjf",       "cuscount",    "skmoney",    "djqmoney",
    "qdmoney",    "minconsume",   "maxmans",       "totalsumhk",   "autocancel",  "id",         "ydlkdate",
    "yzdays",     "xzdays",       "remaintimes"};
// The keys a unit row of a grid shows or gives back, and the keys the opening reads.
const QSet<QString> kUnitGridKeys = {
    "billcode",  "code",       "name",      "groupname", "begindate", "enddate",     "ydlkdate", "billdate",
    "billman",   "remark",     "customercode", "customer", "corpname", "tel",        "address",  "sex",
    "cusgrade",  "cussource",  "idclass",   "idnumber",  "fkmode",    "jsstate",     "skmode",   "cusaddress",
    "parentcode", "invoiceflag", "ordercaption", "rzstate", "priceday", "pricehalf", "pricehour", "originprice",
    "price",     "yjmoney",    "totalprice", "skmoney",  "bkzfmoney", "qdmoney",     "djqmoney", "minconsume",
    "maxmans",   "totalsumhk", "state",     "yzdays",    "canhourjf", "hourjf",      "ratetype", "amountbed",
    "agio",      "cuscount",   "zlmoney",   "yhmoney",   "ssmoney",   "id",          "parentid", "ordertype",
    "objid",     "flagf"};

QStringList Lower(const QStringList& in) {
  QStringList out;
  for (const QString& s : in) out << s.toLower();
  return out;
}

// The configuration as shipped: every kind names tables the data file has, a unit tree, grids
// that are laid out and header fields a venue unit knows.
void ExpectVenueConfiguration(DataLink& cfg, DataLink& data) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.id);
    const QStringList row = testdb::Rows(
        cfg, QStringLiteral("Select OrderType, TableName, TableProp, TableGroup, TableGroupEx, RelGridType, ChildGridType, "
                            "PreCode From OrderList Where ID=%1")
                 .arg(k.id));
    ASSERT_EQ(row.size(), 1);
    const QStringList v = row[0].split(QLatin1Char('|'));
    EXPECT_EQ(v[0].toInt(), k.id);
    EXPECT_EQ(v[1], QLatin1String(k.table));
    EXPECT_EQ(v[2], QLatin1String(k.prop));
    for (int c = 1; c <= 4; ++c) EXPECT_TRUE(data.IsExistTable(v[c])) << v[c].toStdString();
    EXPECT_FALSE(v[7].isEmpty());
    const int child = v[6].toInt();
    for (int grid : {v[5].toInt(), child})
      if (grid != 122)  // fee lines are laid out by the bills
        EXPECT_GT(testdb::Scalar(cfg, QStringLiteral("Select Count(*) From GridDisp Where GridType=%1").arg(grid)).toInt(), 0)
            << grid;
    const QStringList fields = Lower(testdb::Rows(cfg, QStringLiteral("Select Code From OrderListField Where ObjID=%1 "
                                                                     "Order By Row, Col")
                                                          .arg(k.id)));
    EXPECT_FALSE(fields.isEmpty());
    for (const QString& f : fields) EXPECT_TRUE(kPanelKeys.contains(f)) << f.toStdString();
  }
  // The checkout's panel has every field the checkout addresses by name.
  const QStringList checkout = Lower(testdb::Rows(cfg, QStringLiteral("Select Code From OrderListField Where ObjID=2105")));
  for (const char* f : {"bkzfmoney", "ssmoney", "zlmoney", "totalprice", "inaccount", "skmode", "customercode", "yjmoney",
                        "totalsumhk", "yhmoney", "djqmoney", "qdmoney"})
    EXPECT_TRUE(checkout.contains(QLatin1String(f))) << f;
  // The unit grid's keys are those a unit row knows; the opening reads its prices from them.
  const QStringList unitKeys = Lower(testdb::Rows(cfg, QStringLiteral("Select Key From GridDisp Where GridType=2100")));
  for (const QString& key : unitKeys) EXPECT_TRUE(kUnitGridKeys.contains(key)) << key.toStdString();
  for (const char* key : {"code", "name", "groupname", "agio", "originprice", "price", "hourjf", "ratetype", "state",
                          "billcode", "parentid", "id"})
    EXPECT_TRUE(unitKeys.contains(QLatin1String(key))) << key;
  // The technicians' picker lists YL_JS with the columns the pick hands over.
  EXPECT_EQ(testdb::Rows(cfg, QStringLiteral("Select tblName, GridType From DBTblList Where ID=262")),
            QStringList{QStringLiteral("YL_JS|262")});
  const QStringList pickerKeys = Lower(testdb::Rows(cfg, QStringLiteral("Select Key From GridDisp Where GridType=262")));
  for (const char* key : {"code", "name", "jsstate", "orderno"}) EXPECT_TRUE(pickerKeys.contains(QLatin1String(key))) << key;
}

// What every data file holds for the venue: room types, lists, accounts and rights.
void ExpectVenueDataRows(DataLink& db) {
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select Name From hotel_group Order By OrderNo")),
            (QStringList{QStringLiteral("标准间"), QStringLiteral("豪华套房")}));
  for (const char* list : {"ratetype", "SFKMode", "certtype", "cussource", "custype", "cusarea"})
    EXPECT_GT(testdb::Scalar(db, QStringLiteral("Select Count(*) From Pub_TypeDetail D Inner Join Pub_TypeList L "
                                                "On D.ObjID = L.ID Where L.Code='%1'")
                                     .arg(QLatin1String(list)))
                  .toInt(),
              1)
        << list;
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select R.Code, R.Name, P.PermString From Sys_Roles R Inner Join Sys_Permission P "
                                            "On P.RoleID = R.ID And P.UserID = 1 Where R.ParentID = 21 Order By R.OrderNo")),
            (QStringList{QStringLiteral("1162|宾客开单|AAAAAAAXAAAXXXX"), QStringLiteral("1163|宾客预定|AAAAAAAXAAAXXXX"),
                         QStringLiteral("1164|增加消费|AAAAAAAXAAAXXXX"), QStringLiteral("1165|续退押金|AAAAAAAXAAAXXXX"),
                         QStringLiteral("1166|宾客结账|AAAAAAAXAAAXXXX"), QStringLiteral("1167|合并账单|AAAAAAAXAAAXXXX"),
                         QStringLiteral("1168|拆分账单|AAAAAAAXAAAXXXX"), QStringLiteral("1171|更换房间|AAAAAAAXAAAXXXX"),
                         QStringLiteral("1173|更改宾客登记信息|AAAAAAAXAAAXXXX"),
                         QStringLiteral("1180|快餐外卖|AAAAAAAXAAAXXXX"), QStringLiteral("1194|费用开支|AAAAAAAXAAAXXXX")}));
}

class VenueExampleTest : public EngineDataFileTest {
 protected:
  VenueExampleTest() : EngineDataFileTest(QStringLiteral("venueexample")) {}
};

TEST_P(VenueExampleTest, TheConfigurationShipsTheVenueKinds) {
  DataLink cfg;
  cfg.DBSource = ShippedFile(QStringLiteral("qxcfg.ship"));
  ASSERT_TRUE(cfg.Open()) << cfg.LastError().toStdString();
  ExpectVenueConfiguration(cfg, *gSys.DB);
}

TEST_P(VenueExampleTest, EveryDataFileHasTheRoomTypesListsAndRights) { ExpectVenueDataRows(*gSys.DB); }

// The header fields' drop-downs show the shipped lists, the way the venue window fills them.
TEST_P(VenueExampleTest, TheHeaderListsHaveChoices) {
  mdlSystem::InitSysParms();
  const struct {
    const char* field;
    const char* first;
  } cases[] = {{"ratetype", "门市价"}, {"SKMode", "现金"},      {"inaccount", "现金"}, {"sex", "男"},
               {"cussource", "散客"},  {"custype", "散客"},     {"idclass", "身份证"}, {"cusarea", "本市"}};
  for (const auto& c : cases) {
    QComboBox box;
    mdlSystem::LoadCmbList(&box, QLatin1String(c.field), true);
    ASSERT_GT(box.count(), 0) << c.field;
    EXPECT_EQ(box.itemText(0), QString::fromUtf8(c.first)) << c.field;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, VenueExampleTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

// The stand-alone default data file carries the example venue's rooms, goods and technicians.
class VenueSampleTest : public EngineDataFileTest {
 protected:
  VenueSampleTest() : EngineDataFileTest(QStringLiteral("venuesample")) {}
};

TEST_P(VenueSampleTest, TheDefaultDataFileHoldsRoomsGoodsAndTechnicians) {
  EXPECT_EQ(rows(QStringLiteral("Select TypeName, Count(*), Min(PriceDay) From v_Hotel Where State=0 And IsHotel=1 "
                                "And TypeName = GroupName Group By TypeName Order By TypeName")),
            (QStringList{QStringLiteral("标准间|4|288"), QStringLiteral("豪华套房|2|588")}));
  EXPECT_EQ(rows(QStringLiteral("Select MtlType, Count(*) From Pub_CJB Where MtlType In (1, 2) Group By MtlType "
                                "Order By MtlType")),
            (QStringList{QStringLiteral("1|2"), QStringLiteral("2|3")}));
  EXPECT_EQ(rows(QStringLiteral("Select OrderNo, JSState From YL_JS Order By OrderNo")),
            (QStringList{QStringLiteral("1|闲"), QStringLiteral("2|闲"), QStringLiteral("3|闲")}));
}

INSTANTIATE_TEST_SUITE_P(Engines, VenueSampleTest, ::testing::Values(Engine::File), EngineName);

// A configuration of the build before the venue (its release, without the venue's rows) gets the
// venue kinds, fields and grids; a kind row the user changed keeps the user's value.
TEST(VenueConfigUpgradeTest, AnEarlierConfigurationGetsTheVenueKinds) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("qxcfg.sys"));
  ASSERT_TRUE(QFile::copy(ShippedFile(QStringLiteral("qxcfg.ship")), path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  ASSERT_EQ(ExecOnFile(path, QStringLiteral("Delete From OrderList Where ID > 2100 And ID < 2300; "
                                            "Delete From OrderField Where ObjID > 2100 And ObjID < 2300; "
                                            "Delete From GridDisp Where GridType In (2100, 2120, 262); "
                                            "Delete From GridList Where GridType In (2100, 2120, 262); "
                                            "Delete From DBTblList Where ID = 262; "
                                            "Update Sys_SchemaRel Set RelNo = RelNo - 1; "
                                            "Insert Into OrderList (ID, OrderType, Caption, PreCode) "
                                            "Values (2105, 2105, '我的结账单', 'MYJZ')")),
            QString());
  DataLink db;
  db.DBSource = path;
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  const QString shipped = ShippedFile(QStringLiteral("qxcfg.ship"));
  ASSERT_EQ(mdlUpgrade::Compare(db, mdlUpgrade::DbKind::Config, shipped).state, mdlUpgrade::State::Older);
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, mdlUpgrade::DbKind::Config, &r, shipped)) << r.failure.toStdString();
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select Caption, PreCode From OrderList Where ID=2105")),
            QStringList{QStringLiteral("我的结账单|MYJZ")});
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select Caption, TableName From OrderList Where ID=2102")),
            QStringList{QStringLiteral("宾客开单|Hotel_BKKD")});
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select Count(*) From OrderListField Where ObjID=2105")).toInt(),
            testdb::Scalar(db, QStringLiteral("Select Count(*) From OrderField Where ObjID=2105")).toInt());
  EXPECT_GT(testdb::Scalar(db, QStringLiteral("Select Count(*) From OrderField Where ObjID=2105")).toInt(), 10);
  EXPECT_GT(testdb::Scalar(db, QStringLiteral("Select Count(*) From GridDisp Where GridType=2100")).toInt(), 10);
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select tblName From DBTblList Where ID=262")), QStringList{"YL_JS"});
  EXPECT_EQ(mdlUpgrade::Compare(db, mdlUpgrade::DbKind::Config, shipped).state, mdlUpgrade::State::Current);
}

// A data file of the build before the venue gets the venue's lists and rights with its tables.
TEST(VenueDataRowsUpgradeTest, AnEarlierDataFileGetsTheVenueListsAndRights) {
  for (const QString& build : Builds()) {
    SCOPED_TRACE(build.toStdString());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.sys"));
    DataLink db;
    ASSERT_EQ(UpgradedOldDataFile(path, build, db), QString());
    ExpectVenueDataRows(db);
  }
}

}  // namespace
