#pragma once
// A temporary installation with the globals, the settings layer ("Config.ini" in the program
// folder), the skin state and the launch seams in their process-start state, restored again
// afterwards.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <vector>

#include "app/CSystrayIcon.h"
#include "app/mdlSkin.h"
#include "common/ErrorTrap.h"
#include "platform/os/IniProfile.h"
#include "platform/os/Shell.h"
#include "platform/ui/ModalSeam.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlReg.h"

class AppShellTest : public ::testing::Test {
 protected:
  struct Launch {
    QString what;
    QStringList args;
  };

  void SetUp() override {
    resetAll();
    // The settings layer as start-up leaves it: options in the program folder's "Config.ini".
    mdlReg::InitRegKeys(QStringLiteral("SOFTWARE\\Tavrix\\qxrecords"), QStringLiteral("Postion"),
                        QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
    mdlReg::SetSettingIni(install.file(QStringLiteral("Config.ini")));
    Shell::SetLauncherForTests([this](const QString& what, const QStringList& args) {
      launches.push_back({what, args});
      return launcherAnswer;
    });
  }

  void TearDown() override { resetAll(); }

  static void resetAll() {
    ResetSysGlobals();
    ResetSysSettings();
    mdlReg::ResetRegState();
    mdlSkin::ResetSkinState();
    SetErrorSink({});
    SetAppTitle(QString());
    Shell::SetLauncherForTests({});
    CSystrayIcon::SetShellForTests({});
  }

  // An option as "Config.ini" holds it, or "<missing>".
  QString storedOption(const QString& name) const {
    return IniProfile::Find(install.file(QStringLiteral("Config.ini")),
                            QStringLiteral("SOFTWARE\\Tavrix\\qxrecords\\Setting"), name)
        .value_or(QStringLiteral("<missing>"));
  }

  static bool writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(content) == content.size();
  }

  TempInstall install;
  std::vector<Launch> launches;
  bool launcherAnswer = true;
};
