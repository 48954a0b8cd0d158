// Record delete on the server edition (runs when QX_PG_HOST/QX_PG_PORT name a PostgreSQL
// server; skipped otherwise): a shipped server data file, the configuration file of a
// temporary installation.
#include <gtest/gtest.h>

#include <memory>

#include "objects_ops/ObjectDelRuleCase.h"
#include "rights/mdlRights.h"
#include "support/PgFixture.h"
#include "support/TempInstall.h"
#include "system/SysSetting.h"

namespace {

TEST(ObjectDelPgTest, AFailingRuleOfTheRecordKeepsItAndSaysWhy) {
  QX_REQUIRE_PG_SERVER();
  ResetSysGlobals();
  ResetSysSettings();
  mdlRights::ResetRights();
  TempInstall install;
  testdb::OpenInstallDbs(install);
  PgScratchDb pg(QStringLiteral("qx_objdel"), PgScratchDb::ShippedDataFile);
  ASSERT_EQ(pg.error(), QString());
  gSys.DB = std::make_shared<DataLink>();
  PgServer::FromEnvironment().pointAt(*gSys.DB, pg.name());
  ASSERT_TRUE(gSys.DB->Open()) << gSys.DB->LastError().toStdString();
  gSys.DBType = 1;
  gSys.UserName = QStringLiteral("tom");
  {
    ModalDriver modal;
    objdelcase::DeleteWithAFailingRule(modal);
  }
  gSys.DB->Close();
  ResetSysGlobals();
}

}  // namespace
