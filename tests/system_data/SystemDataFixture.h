#pragma once
// A temporary installation whose shipped data file is connected as gSys.DB.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "support/InstallDbs.h"
#include "support/TempInstall.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"

class SystemDataTest : public TempInstallTest {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    mdlSoftParm::ResetSoftParmState();
    ResetSysSettings();
    gSys.RunInfo = 0;
    dataFile = SysDataFile(QStringLiteral("qxrecordsData.sys"));
    gSys.DB = std::make_shared<DataLink>();
    gSys.DB->DBType = 0;
    gSys.DB->DBSource = dataFile;
    ASSERT_TRUE(gSys.DB->Open()) << gSys.DB->LastError().toStdString();
    previousSink_ = SetErrorSink([this](const ErrorRecord& r) { logged.push_back(r); });
  }

  void TearDown() override {
    SetErrorSink(previousSink_);
    ResetSysGlobals();
    mdlSoftParm::ResetSoftParmState();
    ResetSysSettings();
  }

  // Runs SQL on a database and fails the test when it does not run.
  static void exec(DataLink& db, const QString& sql) { testdb::Exec(db, sql); }
  void exec(const QString& sql) { exec(*gSys.DB, sql); }

  // The first column of the first row; a null variant when there is no row.
  static QVariant scalar(DataLink& db, const QString& sql) { return testdb::Scalar(db, sql); }
  QVariant scalar(const QString& sql) { return scalar(*gSys.DB, sql); }

  // The values of one column, row after row, as texts.
  static QStringList column(DataLink& db, const QString& sql) { return testdb::Column(db, sql); }

  static QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  }

  QString dataFile;
  std::vector<ErrorRecord> logged;

 private:
  ErrorSink previousSink_;
};
