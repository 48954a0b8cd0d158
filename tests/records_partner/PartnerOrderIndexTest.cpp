// The vendor, customer, member and contract lists are ordered by the order their users gave
// them (OrderNo), then by code: on a large file each page, the first and the last alike, is
// read through the table's index of that order on both engines, not by sorting the whole table
// for every page. Files and server databases of the releases before the index get it from the
// upgrade.
#include <QFile>
#include <QTemporaryDir>

#include "app/mdlUpgrade.h"
#include "records_partner/PartnerFixture.h"
#include "support/PgFixture.h"
#include "support/UpgradeFixture.h"

namespace {

struct OrderedList {
  int module;
  int gridType;
  const char* table;
  const char* index;
};

const OrderedList kOrderedLists[] = {{1, 1001, "Pub_Vender", "IX_Pub_Vender_Order"},
                                     {2, 2001, "Pub_Customer", "IX_Pub_Customer_Order"},
                                     {3, 3010, "Member", "IX_Member_Order"},
                                     {4, 4001, "HTB", "IX_HTB_Order"}};

// The plan of a statement in the engine's own SQL, as one text in lower case.
QString PlanOf(DataLink& db, const QString& sql) {
  const QString explain = db.OnServer() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ");
  const int column = db.OnServer() ? 0 : 3;
  QStringList lines;
  RecordsetPtr rs = db.OpenRsBound(explain + sql, {});
  EXPECT_TRUE(rs) << db.LastError().toStdString();
  for (; rs && !rs->Eof(); rs->MoveNext()) lines << rs->Value(column).toString();
  return lines.join(QLatin1Char('\n')).toLower();
}

class PartnerOrderIndexTest : public PartnerTest {};

TEST_P(PartnerOrderIndexTest, EveryPageOfAnOrderedListIsReadThroughTheIndexOfItsOrder) {
  // 20,000 rows a table, every tenth moved by the users; the server has its statistics, as it
  // gathers them by itself, the file none (the program never gathers them).
  const QString n = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) ");
  for (const OrderedList& list : kOrderedLists)
    exec(n + QStringLiteral("INSERT INTO %1 (ID, GroupID, OrderNo, Code, Name) SELECT i, 2, CASE WHEN i % 10 = 0 "
                            "THEN i / 10 ELSE 0 END, 'C' || i, 'N' || i FROM n")
                 .arg(QString::fromLatin1(list.table)));
  if (gSys.DB->OnServer()) ASSERT_TRUE(gSys.DB->ExecuteBound(QStringLiteral("ANALYZE"), {})) << gSys.DB->LastError().toStdString();

  for (const OrderedList& list : kOrderedLists) {
    SCOPED_TRACE(list.table);
    // The whole list: no group chosen before.
    mdlReg::SaveSettingValue(QStringLiteral("dlgCustomerCurGroupIndex%1").arg(list.gridType), -1);
    window = std::make_unique<dlgCustomer>();
    window->Init(list.module, nullptr);
    window->Doc()->SetLoadAll(1);
    window->show();
    QApplication::processEvents();
    RecordsetPtr rs = window->Doc()->mAdoRsPage;
    ASSERT_TRUE(rs && rs->IsPaged());
    EXPECT_EQ(rs->RecordCount(), 20000);
    const QString index = QString::fromLatin1(list.index).toLower();
    const QString first = PlanOf(*gSys.DB, rs->PageSql() + QStringLiteral(" LIMIT 600 OFFSET 0"));
    EXPECT_TRUE(first.contains(index)) << first.toStdString();
    // The last page: on the server read from the list's end (the key closes the order there),
    // on a file with the offset of the list's own order.
    const QString last = gSys.DB->OnServer()
                             ? PlanOf(*gSys.DB, rs->ReverseSql() + QStringLiteral(" LIMIT 402 OFFSET 0"))
                             : PlanOf(*gSys.DB, rs->PageSql() + QStringLiteral(" LIMIT 600 OFFSET 19800"));
    EXPECT_TRUE(last.contains(index)) << last.toStdString();
    window.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, PartnerOrderIndexTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

// A data file, or a server database, of the release before the indexes: offered the upgrade
// for them, given them, then current.
class PartnerOrderIndexUpgradeTest : public ::testing::TestWithParam<Engine> {};

TEST_P(PartnerOrderIndexUpgradeTest, ADataFileWithoutTheIndexesGetsThemFromTheUpgrade) {
  const bool server = GetParam() == Engine::Server;
  if (server) QX_REQUIRE_PG_SERVER();
  QTemporaryDir dir;
  std::unique_ptr<PgScratchDb> scratch;
  DataLink db;
  QString shipped;
  if (server) {
    scratch = std::make_unique<PgScratchDb>(QStringLiteral("orderindexupg"), PgScratchDb::ShippedDataFile);
    ASSERT_EQ(scratch->error(), QString());
    PgServer::FromEnvironment().pointAt(db, scratch->name());
    shipped = upgradetest::ShippedFile(QStringLiteral("pg/datafile.sql"));
  } else {
    const QString path = dir.filePath(QStringLiteral("old.sys"));
    shipped = upgradetest::ShippedFile(QStringLiteral("tmpqx.sys"));
    ASSERT_TRUE(QFile::copy(shipped, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db.DBSource = path;
  }
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  for (const OrderedList& list : kOrderedLists)
    ASSERT_TRUE(db.ExecuteBound(QStringLiteral("DROP INDEX ") + QString::fromLatin1(list.index), {}))
        << db.LastError().toStdString();

  const mdlUpgrade::Result before = mdlUpgrade::Compare(db, mdlUpgrade::DbKind::DataFile, shipped);
  EXPECT_EQ(before.state, mdlUpgrade::State::Older);
  for (const OrderedList& list : kOrderedLists)
    EXPECT_TRUE(before.differences.contains(QStringLiteral("索引 ") + QString::fromLatin1(list.index)))
        << before.differences.join(", ").toStdString();
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, mdlUpgrade::DbKind::DataFile, &r, shipped)) << r.failure.toStdString();
  EXPECT_EQ(mdlUpgrade::Compare(db, mdlUpgrade::DbKind::DataFile, shipped).state, mdlUpgrade::State::Current);
}

INSTANTIATE_TEST_SUITE_P(Engines, PartnerOrderIndexUpgradeTest, ::testing::Values(Engine::File, Engine::Server),
                         EngineName);

}  // namespace
