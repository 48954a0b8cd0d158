/*
 * Gives each dialog test a fresh process-wide state and helpers to prepare and read the data. The
 * constructor resets the globals and caches, sets the few values the dialogs read, installs the
 * error sink and then opens both data files; the destructor undoes this. The exec and rows
 * overloads without a link work on gSys.DB. setRight plants a right in memory, so a test needs no
 * login or Sys_Permission row.
 */
#pragma once
// A temporary installation with qxcfg.sys open as gDbSys (grid definitions) and the data file
// as gSys.DB, the settings layer on its registry store, a strict modal driver and trapped
// errors recorded.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "common/ErrorTrap.h"
#include "grid/GridDispCache.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "rights/clsPerm.h"
#include "rights/mdlRights.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

// The set-up is in the constructor, not in SetUp, so that the constructor of a derived fixture can
// already run SQL.
class SysDlgTest : public ::testing::Test {
 protected:
  SysDlgTest() {
    ResetSysGlobals();
    mdlSoftParm::ResetSoftParmState();
    mdlGridEx::ResetGridDispCache();
    mdlRights::ResetRights();
    // These values must follow ResetSysGlobals, which would clear them.
    gSys.RunInfo = 0;
    gSys.CfgSysVer = 2;
    gSys.UserName = QStringLiteral("张三");
    mdlReg::ResetRegState();
    mdlReg::InitRegKeys(QStringLiteral("SOFTWARE\\Tavrix\\qxrecords"), QStringLiteral("Postion"),
                        QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
    // Installed before the files are opened, so that errors raised while opening are recorded too.
    oldSink_ = SetErrorSink([this](const ErrorRecord& r) { errors.push_back(r); });
    gDbSys = std::make_shared<DataLink>();
    gDbSys->DBSource = install.dataPath() + QStringLiteral("/qxcfg.sys");
    // An ASSERT cannot be used in a constructor, so a failed open is reported but the test body
    // still runs.
    EXPECT_TRUE(gDbSys->Open()) << gDbSys->LastError().toStdString();
    gSys.DB = std::make_shared<DataLink>();
    gSys.DB->DBSource = install.dataPath() + QStringLiteral("/qxrecordsData.sys");
    EXPECT_TRUE(gSys.DB->Open()) << gSys.DB->LastError().toStdString();
  }
  ~SysDlgTest() override {
    mdlGridEx::ResetGridDispCache();
    mdlRights::ResetRights();
    // The sink captures this and writes to errors, so it has to be replaced before the members are
    // destroyed.
    SetErrorSink(oldSink_);
    ResetSysGlobals();
    mdlSoftParm::ResetSoftParmState();
    mdlReg::ResetRegState();
  }

  static void exec(DataLink& db, const QString& sql) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(db.Execute(sql)) << sql.toStdString() << ": " << db.LastError().toStdString();
  }
  void exec(const QString& sql) { exec(*gSys.DB, sql); }

  // The rows of a query, fields joined by "|".
  static QStringList rows(DataLink& db, const QString& sql) {
    QStringList out;
    RecordsetPtr rs = db.OpenRs(sql);
    EXPECT_TRUE(rs) << db.LastError().toStdString();
    // Without a recordset the loop is skipped and the list stays empty, after the failure reported
    // above.
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      QStringList fields;
      for (int i = 0; i < rs->FieldCount(); ++i) fields << rs->Fields(i)->Value().toString();
      out << fields.join(QLatin1Char('|'));
    }
    return out;
  }
  QStringList rows(const QString& sql) { return rows(*gSys.DB, sql); }

  // The logged-in user's right on an item: "A" allowed, anything else refused, per position.
  static void setRight(qint32 msgId, const QString& permString) {
    clsPerm p;
    p.UserID = gSys.PermUserID;
    p.MsgID = msgId;
    p.PermString = permString;
    // The key is owner, K, item: user 1 and item 1249 give "1K1249". A second call for the same
    // item replaces the right.
    mdlRights::UserPermDict().insert(QStringLiteral("%1K%2").arg(gSys.PermUserID).arg(msgId), p);
  }

  TempInstall install;
  ModalDriver modal;
  std::vector<ErrorRecord> errors;
  ErrorSink oldSink_;
};
