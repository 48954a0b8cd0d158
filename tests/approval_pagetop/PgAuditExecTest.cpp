// Audit and execute on the server edition (runs when QX_PG_HOST/QX_PG_PORT name a PostgreSQL
// server; skipped otherwise): the same scenarios as on a data file.
#include <memory>

#include "PageTopFixture.h"
#include "support/PgFixture.h"

namespace {

class PgMarkTest : public PageTopTest, public ::testing::WithParamInterface<const MarkCase*> {
 protected:
  void SetUp() override {
    QX_REQUIRE_PG_SERVER();
    pg = std::make_unique<PgScratchDb>(QStringLiteral("qx_pagetop"), PgScratchDb::ShippedDataFile);
    ASSERT_EQ(pg->error(), QString());
    auto link = std::make_shared<DataLink>();
    PgServer::FromEnvironment().pointAt(*link, pg->name());
    link->DBType = 1;
    ASSERT_TRUE(link->Open()) << link->LastError().toStdString();
    sqliteDb = gSys.DB;
    gSys.DB = link;
    gSys.DBType = 1;
  }
  void TearDown() override {
    if (sqliteDb) {
      gSys.DB->Close();
      gSys.DB = sqliteDb;
      gSys.DBType = 0;
    }
    pg.reset();
  }

  std::unique_ptr<PgScratchDb> pg;
  std::shared_ptr<DataLink> sqliteDb;
};

TEST_P(PgMarkTest, SetsRefusesTwiceAndClears) { SetAndClear(*GetParam()); }

TEST_P(PgMarkTest, AnUpdateTheDatabaseRefusesChangesNothingShown) { RefusedUpdate(*GetParam()); }

INSTANTIATE_TEST_SUITE_P(BothMarks, PgMarkTest, ::testing::Values(&AuditCase(), &ExecCase()),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
