#pragma once
// A fixture over a fresh data file of the test's engine (gSys.DB), with the program's globals,
// parameters and settings reset around each test, and shorthands for statements and figures.
#include <gtest/gtest.h>

#include <QStringList>

#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

class EngineDataFileTest : public ::testing::TestWithParam<Engine> {
 protected:
  explicit EngineDataFileTest(QString prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override {
    ResetSysGlobals();
    ResetParmGlobals();
    ResetSysSettings();
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), prefix_);
    gSys.DBVer = 19;
  }
  void TearDown() override {
    ResetSysSettings();
    ResetParmGlobals();
    ResetSysGlobals();
  }

  static void exec(const QString& sql) { testdb::Exec(*gSys.DB, sql); }
  static double num(const QString& sql) { return testdb::Scalar(*gSys.DB, sql).toDouble(); }
  static QString text(const QString& sql) { return testdb::Scalar(*gSys.DB, sql).toString(); }
  static QStringList rows(const QString& sql) { return testdb::Rows(*gSys.DB, sql); }

  EngineDataFile file;

 private:
  QString prefix_;
};
