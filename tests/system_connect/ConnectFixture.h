#pragma once
// A temporary installation with the globals of connection and login reset, a main window
// double that records what it was asked, and helpers that make data files from the shipped
// ones.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/db/DataLink.h"
#include "support/InstallDbs.h"
#include "support/TempInstall.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlConnect.h"
#include "system/mdlParm.h"
#include "system/mdlSystem.h"

class FakeMainWindow : public IMainWindow {
 public:
  bool OpenFile(int softId) override {
    openFileCalls << softId;
    return openFileResult;
  }
  void SetProgressOn(const QString& caption) override {
    progress << caption;
    progressVisible = true;
  }
  void SetProgressValue(int) override {}
  void SetProgressStep(int) override {}
  void SetProgressOff(const QString&) override { progressVisible = false; }
  QWidget* Widget() override { return nullptr; }

  QList<int> openFileCalls;
  bool openFileResult = true;
  QStringList progress;
  bool progressVisible = false;
};

class ConnectTest : public TempInstallTest {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    ResetParmGlobals();
    ResetSystemStartupState();
    gSys.RunInfo = 0;
    gSet.DftPathWork = install.root() + QStringLiteral("/work");
    SetMainWindow(&main);
  }
  void TearDown() override {
    SetMainWindow(nullptr);
    mdlSystem::SetLoginDBDialog({});
    mdlSystem::SetWzdFileDialog({});
    // Every connection is closed before the temporary folder goes.
    ResetSysGlobals();
    ResetParmGlobals();
  }

  // A copy of a shipped database of the Data folder, under a name of its own.
  QString copyShipped(const QString& shipped, const QString& name) {
    const QString path = install.root() + QStringLiteral("/") + name;
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(install.dataPath() + QStringLiteral("/") + shipped, path))
        << shipped.toStdString();
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    return path;
  }

  static std::shared_ptr<DataLink> openFile(const QString& path) {
    auto link = std::make_shared<DataLink>();
    link->DBType = 0;
    link->DBSource = path;
    EXPECT_TRUE(link->Open()) << link->LastError().toStdString();
    return link;
  }

  // gSys.DB on a fresh copy of the template data file.
  std::shared_ptr<DataLink> connectDataFile(const QString& name = QStringLiteral("data.sys")) {
    gSys.DB = openFile(copyShipped(QStringLiteral("tmpqx.sys"), name));
    return gSys.DB;
  }

  static void exec(DataLink& db, const QString& sql) { testdb::Exec(db, sql); }

  // The first column of every row of a query, as texts.
  static QStringList column(DataLink& db, const QString& sql) {
    QStringList out;
    RecordsetPtr rs = db.OpenRs(sql);
    EXPECT_TRUE(rs) << db.LastError().toStdString();
    if (!rs) return out;
    while (!rs->Eof()) {
      out << (rs->Value(0).isNull() ? QStringLiteral("<null>") : rs->Value(0).toString());
      rs->MoveNext();
    }
    return out;
  }

  FakeMainWindow main;
};
