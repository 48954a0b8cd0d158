/*
 * Gives each start-up test clean global state, a fixed user name, and lists that collect logged
 * errors and program launches. Launches are only recorded and reported as successful. The
 * destructor restores the hooks and USER, then clears the globals again.
 */
#include "StartupFixture.h"

#include "platform/db/DataLink.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"
#include "system/mdlSystem.h"

StartupTest::StartupTest() {
  ResetAll();
  oldSink_ = SetErrorSink([this](const ErrorRecord& r) { errors.push_back(r); });
  Shell::SetLauncherForTests([this](const QString& what, const QStringList& args) {
    launches.push_back({what, args});
    return true;
  });
  oldUser_ = qgetenv("USER");
  qputenv("USER", "tester");
}

StartupTest::~StartupTest() {
  Shell::SetLauncherForTests({});
  SetErrorSink(oldSink_);
  // A null value means USER was not set at all, which differs from set but empty.
  if (oldUser_.isNull()) qunsetenv("USER");
  else qputenv("USER", oldUser_);
  ResetAll();
}

void StartupTest::ResetAll() {
  ResetSysGlobals();
  mdlReg::ResetRegState();
  ResetSystemStartupState();
}

void StartupTest::Start() {
  mdlSoftParm::InitBrand();
  mdlSystem::InitSysInfo();
}

// Clears only state in memory; files written by the previous start remain.
void StartupTest::Restart() {
  ResetAll();
  Start();
}

void StartupTest::prepareDataFile(const QString& fileName, const QStringList& statements) {
  DataLink db;
  db.DBSource = install.dataPath() + "/" + fileName;
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  for (const QString& sql : statements) ASSERT_TRUE(db.Execute(sql)) << db.LastError().toStdString();
  db.Close();
}
