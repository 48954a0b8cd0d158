#pragma once
// A temporary installation with the settings layer, the default folders and the error sink in
// their process-start state, restored again afterwards.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include "common/ErrorTrap.h"
#include "platform/ui/ModalSeam.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlReg.h"

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { resetAll(); }
  void TearDown() override { resetAll(); }

  static void resetAll() {
    ResetSysGlobals();
    ResetSysSettings();
    mdlReg::ResetRegState();
    SetErrorSink({});
    SetAppTitle(QString());
  }

  // The key paths start-up builds.
  static void initKeys() {
    mdlReg::InitRegKeys(QStringLiteral("SOFTWARE\\Tavrix\\qxrecords"), QStringLiteral("Postion"),
                        QStringLiteral("Setting"), QStringLiteral("WzdFile"),
                        QStringLiteral("RecentFile"));
  }

  static QString readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
  }

  TempInstall install;
};
