// The lines that take a bill as their source are found through an index on both engines: the
// check before a bill is changed and the executed quantities read them by RelBillCode on files
// of many movements. Files of the release before it get the index from the upgrade.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/mdlUpgrade.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcCheck.h"
#include "platform/db/DataLink.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/PgFixture.h"
#include "support/UpgradeFixture.h"
#include "system/SysGlobals.h"

namespace {

const QString kIndex = QStringLiteral("IX_JXC_IOCKCJB_RelBillCode");

// The plan of a query as one text, lower case (SQLite's EXPLAIN QUERY PLAN details, the
// server's EXPLAIN lines).
QString PlanOf(DataLink& db, const QString& sql) {
  const QString explain = db.OnServer() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ");
  const int column = db.OnServer() ? 0 : 3;
  QStringList lines;
  RecordsetPtr rs = db.OpenRs(explain + sql);
  EXPECT_TRUE(rs) << db.LastError().toStdString();
  for (; rs && !rs->Eof(); rs->MoveNext()) lines << rs->Value(column).toString();
  return lines.join(QLatin1Char('\n')).toLower();
}

// A query to explain and what it is, for the trace.
struct NamedQuery {
  const char* name;
  QString sql;
};

// Every query's plan names each of the indexes.
void ExpectPlansUse(DataLink& db, std::initializer_list<NamedQuery> queries, const QStringList& indexes) {
  for (const NamedQuery& q : queries) {
    SCOPED_TRACE(q.name);
    const QString plan = PlanOf(db, q.sql);
    for (const QString& index : indexes) EXPECT_TRUE(plan.contains(index.toLower())) << plan.toStdString();
  }
}

class RefIndexTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override { QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("refindex")); }
  // 10,000 bills of 20 lines; every fourth line was taken from one of 2,500 orders, the rest
  // from none, as in a trading office's file. The server has gathered its statistics, as it
  // does by itself; the stand-alone file has none (the program never gathers them).
  static void Fill(DataLink& db) {
    const QString n = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    testdb::Exec(db, n.arg(10000) + QStringLiteral("INSERT INTO JXC_IOCK (ID, Code, OrderType, OrderCaption, InOutType, "
                                                   "OutCK, FlagE) SELECT i, 'XS' || i, 41, '销售出库单', -1, '主仓', 0 FROM n"));
    testdb::Exec(db, n.arg(200000) + QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CKName, Amount, "
                                                    "IOType, EditFlag, RelBillCode, RelOrderType) SELECT i, 'XS' || ((i - 1) "
                                                    "/ 20 + 1), (i - 1) % 20 + 1, 'G' || (i % 500), '主仓', 1, -1, 0, CASE "
                                                    "WHEN i % 4 = 0 THEN 'DD' || (i / 80) END, 1 FROM n"));
    testdb::Exec(db, QStringLiteral("INSERT INTO JXC_CKCJB (ID, CKName, CLCode, Amount) VALUES (1, '主仓', 'G160', 0)"));
    if (db.OnServer()) ASSERT_TRUE(db.ExecuteBound(QStringLiteral("ANALYZE"), {})) << db.LastError().toStdString();
  }

  EngineDataFile file;
};

TEST_P(RefIndexTest, TheLinesOfASourceBillAreFoundThroughTheIndexOnALargeFile) {
  DataLink& db = *gSys.DB;
  Fill(db);

  ExpectPlansUse(
      db,
      {{"the reference check", QStringLiteral("Select OrderCaption, Code From v_cjio Where RelBillCode='DD77' Order By ID")},
       {"an order line's executed quantity",
        QStringLiteral("Select Sum(Amount) From JXC_IOCKCJB Where RelBillCode='DD77' And CLCode='G160' And EditFlag>-1")}},
      {kIndex});

  // The check finds the bill that took the order's lines.
  clsOrder order;
  order.SetOrderType(1);
  order.Code = QStringLiteral("DD77");
  QString sMsg;
  EXPECT_EQ(mdlJxc::IsHasYYEx(order, sMsg), mdlJxc::Stored::Yes);
  EXPECT_TRUE(sMsg.startsWith(QStringLiteral("销售出库单:XS308"))) << sMsg.toStdString();
}

// The stock recount sums a goods item's movements from the indexes alone: the lines' (warehouse,
// goods, bill, state, quantity) and the bill headers' (number, kind, void), not one table row
// per line and per bill.
TEST_P(RefIndexTest, TheStockRecountReadsTheMovementsFromTheIndexes) {
  DataLink& db = *gSys.DB;
  Fill(db);
  // The server, with the statistics of a file this small, may hash its 10,000 headers instead of
  // reading their index.
  QStringList indexes{QStringLiteral("IX_JXC_IOCKCJB_StockSum")};
  if (!db.OnServer()) indexes << QStringLiteral("IX_JXC_IOCK_CodeState");
  ExpectPlansUse(
      db,
      {{"the recount of one pair",
        QStringLiteral("Select Sum(Amount*IOType) as SumAmount From v_cjkc Where CkName='主仓' And CLCode='G160'")},
       {"the recount of a bill's pairs",
        QStringLiteral("Update JXC_CKCJB Set GG = '1', Amount = Coalesce((Select Sum(V.Amount*V.IOType) From v_cjkc V Where "
                       "V.CKName = JXC_CKCJB.CKName And V.CLCode = JXC_CKCJB.CLCode), 0) Where ( CKName In ('主仓') And "
                       "CLCode In ('G160','G161'))")}},
      indexes);
}

INSTANTIATE_TEST_SUITE_P(Engines, RefIndexTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

// A data file of the release before the index: offered the upgrade for it, given it, then
// current.
TEST(RefIndexUpgradeTest, AFileWithoutTheIndexGetsItFromTheUpgrade) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("old.sys"));
  const QString shipped = upgradetest::ShippedFile(QStringLiteral("tmpqx.sys"));
  ASSERT_TRUE(QFile::copy(shipped, path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  ASSERT_EQ(upgradetest::ExecOnFile(path, QStringLiteral("DROP INDEX ") + kIndex), QString());
  DataLink db;
  db.DBSource = path;
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  const mdlUpgrade::Result before = mdlUpgrade::Compare(db, mdlUpgrade::DbKind::DataFile, shipped);
  EXPECT_EQ(before.state, mdlUpgrade::State::Older);
  EXPECT_TRUE(before.differences.contains(QStringLiteral("索引 ") + kIndex)) << before.differences.join(", ").toStdString();
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, mdlUpgrade::DbKind::DataFile, &r, shipped)) << r.failure.toStdString();
  EXPECT_EQ(testdb::Column(db, QStringLiteral("Select name From sqlite_master Where type='index' And tbl_name='JXC_IOCKCJB' "
                                              "And name='") + kIndex + QLatin1Char('\'')).size(),
            1);
  EXPECT_EQ(mdlUpgrade::Compare(db, mdlUpgrade::DbKind::DataFile, shipped).state, mdlUpgrade::State::Current);
}

TEST(RefIndexUpgradeTest, AServerDataFileWithoutTheIndexGetsItFromTheUpgrade) {
  QX_REQUIRE_PG_SERVER();
  PgScratchDb scratch(QStringLiteral("refindexupg"), PgScratchDb::ShippedDataFile);
  ASSERT_EQ(scratch.error(), QString());
  ASSERT_EQ(PgScratchConn(scratch.name()).exec(QStringLiteral("DROP INDEX ") + kIndex), QString());
  DataLink db;
  PgServer::FromEnvironment().pointAt(db, scratch.name());
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  const QString shipped = upgradetest::ShippedFile(QStringLiteral("pg/datafile.sql"));
  const mdlUpgrade::Result before = mdlUpgrade::Compare(db, mdlUpgrade::DbKind::DataFile, shipped);
  EXPECT_EQ(before.state, mdlUpgrade::State::Older);
  EXPECT_TRUE(before.differences.contains(QStringLiteral("索引 ") + kIndex)) << before.differences.join(", ").toStdString();
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, mdlUpgrade::DbKind::DataFile, &r, shipped)) << r.failure.toStdString();
  EXPECT_EQ(testdb::Column(db, QStringLiteral("Select indexdef From pg_indexes Where schemaname=current_schema() And "
                                              "indexname=lower('") + kIndex + QStringLiteral("')")).size(),
            1);
  EXPECT_EQ(mdlUpgrade::Compare(db, mdlUpgrade::DbKind::DataFile, shipped).state, mdlUpgrade::State::Current);
}

}  // namespace
