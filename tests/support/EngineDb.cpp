/*
 * Puts gSys.DB on a fresh database of either engine and keeps its owner in pg_ or install_, which
 * secondLink later uses to reach the same data.
 */
#include "support/EngineDb.h"

#include "platform/db/DataLink.h"
#include "support/InstallDbs.h"
#include "system/SysGlobals.h"

std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::File ? "SQLite" : "PostgreSQL";
}

void EngineDataFile::open(Engine engine, const QString& prefix) {
  if (engine == Engine::Server) {
    pg_ = std::make_unique<PgScratchDb>(prefix, PgScratchDb::ShippedDataFile);
    // A failed ASSERT returns from open alone, so the calling macro tests HasFatalFailure
    // afterwards.
    ASSERT_EQ(pg_->error(), QString());
    gSys.DBType = 1;
    gSys.DB = std::make_shared<DataLink>();
    PgServer::FromEnvironment().pointAt(*gSys.DB, pg_->name());
    ASSERT_TRUE(gSys.DB->Open()) << gSys.DB->LastError().toStdString();
  } else {
    install_ = std::make_unique<TempInstall>();
    testdb::OpenDataDb(*install_);
    ASSERT_TRUE(gSys.DB);
  }
}

std::shared_ptr<DataLink> EngineDataFile::secondLink() const {
  // A null pg_ means the file engine; before open both owners are null, and so is the result.
  if (!pg_) return install_ ? testdb::OpenInstallFile(*install_, QStringLiteral("qxrecordsData.sys")) : nullptr;
  auto link = std::make_shared<DataLink>();
  link->DBType = 1;
  PgServer::FromEnvironment().pointAt(*link, pg_->name());
  return link->Open() ? link : nullptr;
}
