#include "app/mdlUpgrade.h"

#include <QString>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "platform/ui/ModalSeam.h"

namespace {

// One structure change: the probe runs on a file that already has it and fails on one that
// does not; the statements make it. They are written so that SQLite and PostgreSQL take them,
// except where a step gives the server statements of its own.
struct UpgradeStep {
  const char* probe;
  const char* statements[2];
  const char* serverStatements[2] = {nullptr, nullptr};
  // A change to a table: a file without the table (this probe fails) has nothing to change.
  const char* needs = nullptr;
};

const UpgradeStep kUpgradeSteps[] = {
    // The user-group flag of the login list (an older file lists only users).
    {"Select IsGroup From Sys_Users Where 1=0",
     {"alter table Sys_Users add IsGroup int Default(0)", "Update Sys_Users Set IsGroup=0"}},
    // The holds of generated codes (files made before them hand out duplicate codes).
    {"Select ID From Sys_CodeReserve Where 1=0",
     {"Create Table Sys_CodeReserve (ID INTEGER PRIMARY KEY AUTOINCREMENT, TableName VARCHAR(64) NOT NULL,"
      " FieldName VARCHAR(64) NOT NULL, Code VARCHAR(255) NOT NULL, ReserveTime DATETIME DEFAULT CURRENT_TIMESTAMP)",
      "Create Unique Index IX_Sys_CodeReserve_Code On Sys_CodeReserve (TableName, FieldName, Code)"},
     {"Create Table Sys_CodeReserve (ID serial PRIMARY KEY, TableName VARCHAR(64) NOT NULL,"
      " FieldName VARCHAR(64) NOT NULL, Code VARCHAR(255) NOT NULL, ReserveTime TIMESTAMP DEFAULT CURRENT_TIMESTAMP)",
      "Create Unique Index IX_Sys_CodeReserve_Code On Sys_CodeReserve (TableName, FieldName, Code)"}},
    // The group trees of customers, members and contracts, each with its root, and the
    // contract's customer.
    {"Select ID From Pub_CusGroup Where 1=0",
     {"Create Table Pub_CusGroup (ID INT PRIMARY KEY, ParentID INT DEFAULT 0, OrderNo INT DEFAULT 0, Code VARCHAR(255),"
      " Name VARCHAR(255), RelKey VARCHAR(255), IsHide INT DEFAULT 0, GridType INT DEFAULT 0)",
      "Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Code, Name, RelKey, IsHide) Values (1, 0, 1, '', '所有', '', 0)"}},
    {"Select ID From Mem_Group Where 1=0",
     {"Create Table Mem_Group (ID INT PRIMARY KEY, ParentID INT DEFAULT 0, OrderNo INT DEFAULT 0, Code VARCHAR(255),"
      " Name VARCHAR(255), RelKey VARCHAR(255), IsHide INT DEFAULT 0, GridType INT DEFAULT 0)",
      "Insert Into Mem_Group (ID, ParentID, OrderNo, Code, Name, RelKey, IsHide) Values (1, 0, 1, '', '所有', '', 0)"}},
    {"Select ID From HT_Group Where 1=0",
     {"Create Table HT_Group (ID INT PRIMARY KEY, ParentID INT DEFAULT 0, OrderNo INT DEFAULT 0, Code VARCHAR(255),"
      " Name VARCHAR(255), RelKey VARCHAR(255), IsHide INT DEFAULT 0, GridType INT DEFAULT 0)",
      "Insert Into HT_Group (ID, ParentID, OrderNo, Code, Name, RelKey, IsHide) Values (1, 0, 1, '', '所有', '', 0)"}},
    {"Select Customer From HTB Where 1=0",
     {"alter table HTB add Customer VARCHAR(255)", nullptr},
     {nullptr, nullptr},
     "Select ID From HTB Where 1=0"},
};

bool UpgradeHasStep(DataLink& db, const UpgradeStep& step) {
  RecordsetPtr rs = db.OpenRs(QString::fromUtf8(step.probe), 2, 3, 3, 300);
  return rs != nullptr;
}

// Runs the missing steps; the failing statement's error is left in db.LastError().
bool UpgradeApply(DataLink& db, int& applied, QString& failure) {
  TransScope t(db);
  if (!t.Active()) {
    failure = db.LastError();
    return false;
  }
  for (const UpgradeStep& step : kUpgradeSteps) {
    if (UpgradeHasStep(db, step)) continue;
    if (step.needs && !db.OpenRs(QString::fromUtf8(step.needs), 2, 3, 3, 300)) continue;
    const bool server = db.DBType == 1 && step.serverStatements[0];
    for (const char* sql : server ? step.serverStatements : step.statements) {
      if (!sql) continue;
      if (!db.Execute(QString::fromUtf8(sql), 600)) {
        failure = db.LastError();
        return false;
      }
    }
    ++applied;
  }
  if (!t.Commit()) {
    failure = db.LastError();
    return false;
  }
  return true;
}

}  // namespace

namespace mdlUpgrade {

bool UpgradeDataFile(DataLink* db, bool bShowResult) {
  if (!db || !db->IsOpen()) {
    if (bShowResult) MsgBox(QStringLiteral("没有打开的数据库，无法升级！"), vbExclamation);
    return false;
  }
  int applied = 0;
  QString failure;
  const bool ok = UpgradeApply(*db, applied, failure);
  if (!ok) {
    LogTrappedError(QStringLiteral("mdlUpgrade"), QStringLiteral("UpgradeDataFile"), QString(), 0,
                    failure);
    if (bShowResult)
      MsgBox(QStringLiteral("数据库升级失败，数据库没有改变！") + QStringLiteral("\r\n") + failure,
             vbExclamation);
    return false;
  }
  if (bShowResult) {
    MsgBox(applied > 0 ? QStringLiteral("数据库升级成功！")
                       : QStringLiteral("数据库已经是最新版本，无需升级！"),
           vbInformation);
  }
  return true;
}

}  // namespace mdlUpgrade
