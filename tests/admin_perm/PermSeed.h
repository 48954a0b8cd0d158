#pragma once
// The data of the rights-window tests: the shipped template data file (or a PostgreSQL database
// made from the shipped script) with a small rights tree: folder 1 holding the rights window
// (1073), the administrator item (1249), both refused by default as shipped, and one business
// item (500, audit not applicable), with Admin (1) holding both administrator items and logged
// in.
#include <gtest/gtest.h>

#include <QFile>
#include <QTreeWidget>
#include <memory>
#include <vector>

#include "common/ErrorTrap.h"
#include "trees/mdlIndexNodes.h"
#include "platform/db/DataLink.h"
#include "admin/dlgPerm.h"
#include "rights/mdlRights.h"
#include "support/ModalDriver.h"
#include "support/EngineDb.h"
#include "support/TempInstall.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"

inline void SeedSmallRightsTree(DataLink& db) {
  for (const char* sql : {
           "Delete From Sys_Roles",
           "Delete From Sys_Permission",
           "Insert Into Sys_Roles (ID, ParentID, Code, Name, PermString, OrderNo) Values (1, 0, '0', 'root', '', 1)",
           "Insert Into Sys_Roles (ID, ParentID, Code, Name, PermString, OrderNo) Values (10, 1, '1073', '用户', 'XXXX', 1)",
           "Insert Into Sys_Roles (ID, ParentID, Code, Name, PermString, OrderNo) Values (11, 1, '1249', '管理', 'XXXX', 2)",
           "Insert Into Sys_Roles (ID, ParentID, Code, Name, PermString, OrderNo) Values (12, 1, '500', '单据', 'XXXXS', 3)",
           "Insert Into Sys_Permission (UserID, RoleID, PermString) Values (1, 10, 'AAAA')",
           "Insert Into Sys_Permission (UserID, RoleID, PermString) Values (1, 11, 'AAAA')",
       })
    ASSERT_TRUE(db.Execute(QString::fromUtf8(sql))) << sql << db.LastError().toStdString();
}

// Makes the user-tree node of the ID current, as a click does.
inline void SelectPermUser(dlgPerm& dlg, qint32 id) {
  QTreeWidgetItem* nd = mdlIndex::NodeByKey(dlg.treeUser, QString::number(id) + QLatin1Char('K'));
  ASSERT_NE(nd, nullptr) << id;
  dlg.treeUser->setCurrentItem(nd);
  dlg.treeUser_NodeClick(nd);
}

// Opens the data (server: a data file of the shipped script, skipped without a server) and
// logs Admin in; the test class calls openData from SetUp and closeData from TearDown.
class PermData {
 protected:
  void openData(Engine engine) {
    ResetSysGlobals();
    mdlRights::ResetRights();
    gSoftID = 17;
    previousSink_ = SetErrorSink([this](const ErrorRecord& r) { errors.push_back(r); });
    if (engine == Engine::Server) {
      QX_OPEN_ENGINE_DATA_FILE(serverFile_, engine, QStringLiteral("qx_perm"));
      db = gSys.DB;
    } else {
      const QString path = install.root() + QStringLiteral("/data.sys");
      QFile::remove(path);
      ASSERT_TRUE(QFile::copy(install.dataPath() + QStringLiteral("/tmpqx.sys"), path));
      QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
      db = std::make_shared<DataLink>();
      db->DBSource = path;
      ASSERT_TRUE(db->Open()) << db->LastError().toStdString();
    }
    gSys.DB = db;
    gSys.DBVer = 19;
    gSoft.RoleStrIndex = QStringLiteral("1");
    SeedSmallRightsTree(*db);
    gSys.UserID = 1;
    gSys.UserName = QStringLiteral("Admin");
    mdlRights::LoadUserPermission(0);
  }
  void closeData() {
    SetErrorSink(previousSink_);
    mdlRights::ResetRights();
    if (db) db->Close();
    db.reset();
    ResetSysGlobals();
  }
  void exec(const QString& sql) { ASSERT_TRUE(db->Execute(sql)) << sql.toStdString() << db->LastError().toStdString(); }
  QString scalar(const QString& sql) {
    RecordsetPtr rs = db->OpenRs(sql);
    return rs && !rs->Eof() ? rs->Value(0).toString() : QStringLiteral("<none>");
  }
  void select(dlgPerm& dlg, qint32 id) { SelectPermUser(dlg, id); }

  TempInstall install;
  EngineDataFile serverFile_;
  std::shared_ptr<DataLink> db;
  std::vector<ErrorRecord> errors;
  ModalDriver modal;

 private:
  ErrorSink previousSink_;
};
