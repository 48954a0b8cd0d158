#pragma once
// A temporary installation with the settings layer switched to its "Config.ini", the running
// module 17, and gSys.DB on a fresh copy of the shipped template data file (which carries the
// default administrator and the rights tree). Trapped errors are collected.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "rights/mdlRights.h"
#include "support/TempInstall.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"
#include "system/mdlSystem.h"

class AppStartTest : public TempInstallTest {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    ResetSystemStartupState();
    mdlRights::ResetRights();
    gSoftID = 17;
    gSys.ComputerUser = QStringLiteral("alice");
    gSys.ComputerIP = QStringLiteral("10.0.0.1");
    gSys.StartTime = QStringLiteral("2024-05-01 09:00:00");
    mdlReg::InitRegKeys(QStringLiteral("SOFTWARE\\Tavrix\\") + AppInfo::ExeName(), QStringLiteral("Postion"),
                        QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
    mdlReg::SetSettingIni(install.file(QStringLiteral("Config.ini")));
    previousSink_ = SetErrorSink([this](const ErrorRecord& r) { errors.push_back(r); });

    const QString path = install.root() + QStringLiteral("/data.sys");
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(install.dataPath() + QStringLiteral("/tmpqx.sys"), path));
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    db = std::make_shared<DataLink>();
    db->DBSource = path;
    ASSERT_TRUE(db->Open()) << db->LastError().toStdString();
    gSys.DB = db;
    gSys.DBVer = 19;
  }

  void TearDown() override {
    SetErrorSink(previousSink_);
    mdlRights::ResetRights();
    db.reset();
    ResetSysGlobals();
    ResetSystemStartupState();
  }

  void exec(const QString& sql) { ASSERT_TRUE(db->Execute(sql)) << db->LastError().toStdString(); }

  // Logs `userId` in as far as the rights go.
  void loginAs(qint32 userId, const QString& name) {
    gSys.UserID = userId;
    gSys.UserName = name;
    mdlRights::LoadUserPermission(0);
  }

  std::shared_ptr<DataLink> db;
  std::vector<ErrorRecord> errors;

 private:
  ErrorSink previousSink_;
};
