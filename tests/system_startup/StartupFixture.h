#pragma once
// A temporary installation with the start-up globals reset, trapped errors and program
// launches recorded, and a fixed login user.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/ErrorTrap.h"
#include "platform/os/IniProfile.h"
#include "platform/os/Shell.h"
#include "support/TempInstall.h"

struct LaunchRecord {
  QString what;
  QStringList args;
};

class StartupTest : public ::testing::Test {
 protected:
  StartupTest();
  ~StartupTest() override;

  // Every start-up global back to its process-start state.
  static void ResetAll();
  // What the start procedure runs: the brand, then the initialisation.
  void Start();
  // A new process on the same installation.
  void Restart();

  QString sysInfoPath() const { return install.file(QStringLiteral("SysInfo.ini")); }
  void writeSysInfo(const QString& section, const QString& key, const QString& value) {
    ASSERT_TRUE(IniProfile::WriteString(sysInfoPath(), section, key, value));
  }
  QString readSysInfo(const QString& section, const QString& key) {
    return IniProfile::Find(sysInfoPath(), section, key).value_or(QStringLiteral("<missing>"));
  }
  static QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // Runs SQL on a file of the installation's Data folder before the start.
  void prepareDataFile(const QString& fileName, const QStringList& statements);

  TempInstall install;
  std::vector<ErrorRecord> errors;
  std::vector<LaunchRecord> launches;

 private:
  ErrorSink oldSink_;
  QByteArray oldUser_;
};
