#pragma once
// Tests that run the same statements on both engines: gSys.DB on a fresh stand-alone data file
// (a temporary installation's qxrecordsData.sys) or on a fresh server data file (the shipped
// script in a scratch database; skipped without a server). Parameterise a fixture with
// Engine and name the instances with EngineName.
#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <string>

#include "support/PgFixture.h"
#include "support/TempInstall.h"

class DataLink;

enum class Engine { File, Server };

std::string EngineName(const ::testing::TestParamInfo<Engine>& info);

// Holds what the data file needs while it lives.
class EngineDataFile {
 public:
  // Points gSys.DB (and gSys.DBType) at a new data file of the engine; a failure fails the
  // test. Call from SetUp through QX_OPEN_ENGINE_DATA_FILE, which also skips without a server.
  void open(Engine engine, const QString& prefix);
  bool server() const { return pg_ != nullptr; }
  // Another connection to the same data, as a second user's program has.
  std::shared_ptr<DataLink> secondLink() const;
  const TempInstall* install() const { return install_.get(); }

 private:
  std::unique_ptr<TempInstall> install_;
  std::unique_ptr<PgScratchDb> pg_;
};

#define QX_OPEN_ENGINE_DATA_FILE(file, engine, prefix)                 \
  do {                                                                 \
    if ((engine) == Engine::Server) QX_REQUIRE_PG_SERVER();            \
    (file).open((engine), (prefix));                                   \
    if (::testing::Test::HasFatalFailure()) return;                    \
  } while (0)
