#pragma once
// The shipped configuration and data file of a temporary installation, with a small
// department tree and 25 staff records, and record windows of the personnel module opened on
// them as the main window opens them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <memory>
#include <vector>

#include "common/ErrorTrap.h"
#include "grid/GridDispCache.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "trees/mdlIndexNodes.h"
#include "rights/mdlRights.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

class DocTest : public ::testing::Test {
 protected:
  DocTest() {
    ResetSysGlobals();
    mdlReg::ResetRegState();
    mdlGridEx::ResetGridDispCache();
    mdlRights::UserPermDict().clear();
    testdb::InitProgramRegKeys();
    testdb::OpenInstallDbs(install);
    gSoftID = 17;
    gSys.CfgVer = 7;
    gSys.UserID = 1;
    gSys.PermUserID = 1;
    gSys.UserName = QStringLiteral("Admin");
    exec(QStringLiteral("Delete From RS_EmpGroup"));
    exec(QStringLiteral("Delete From RS_Employee"));
    // 1 所有 / 5 Sales (7 East (11 E1)) / 6 Office
    group(1, 0, QStringLiteral("所有"), 1);
    group(5, 1, QStringLiteral("Sales"), 1);
    group(6, 1, QStringLiteral("Office"), 2);
    group(7, 5, QStringLiteral("East"), 1);
    group(11, 7, QStringLiteral("E1"), 1);
    // Staff 1 to 25, aged 21 to 45, in the groups 5, 7, 6, 11, 5, 7 ... by turns.
    static const int kGroups[] = {5, 7, 6, 11};
    for (int i = 1; i <= 25; ++i)
      exec(QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, Age, Birthday) "
                          "Values (%1, %2, 'E%3', 'Staff %1', %4, '1990-01-01 00:00:00')")
               .arg(i).arg(kGroups[(i - 1) % 4]).arg(i, 3, 10, QLatin1Char('0')).arg(20 + i));
  }
  ~DocTest() override {
    docs_.clear();
    ResetSysGlobals();
    mdlReg::ResetRegState();
    mdlGridEx::ResetGridDispCache();
    mdlRights::UserPermDict().clear();
  }

  DataLink& db() { return *gSys.DB; }
  void exec(const QString& sql) { testdb::Exec(db(), sql); }
  void execSys(const QString& sql) { testdb::Exec(*gDbSys, sql); }
  void group(int id, int parent, const QString& name, int order) {
    exec(QStringLiteral("Insert Into RS_EmpGroup (ID, ParentID, Code, Name, OrderNo) Values (%1, %2, 'G%1', '%3', %4)")
             .arg(id).arg(parent).arg(name).arg(order));
  }
  // The user sees only these groups of the department tree ("|6|").
  void allowGroups(const QString& permString) {
    exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (1, 170017, '%1')")
             .arg(permString));
  }

  // A window of the module configured by its SoftParm row, not shown yet.
  frmDocument* configure(qint32 softId = 17) {
    docs_.push_back(std::make_unique<frmDocument>());
    frmDocument* doc = docs_.back().get();
    doc->SetSoftID(softId);
    doc->Init(softId, nullptr);
    return doc;
  }
  // Shown: the set-up runs and the first list load (when there is one) happens.
  frmDocument* open(qint32 softId = 17) {
    frmDocument* doc = configure(softId);
    doc->show();
    return doc;
  }
  // Closes the window as its frame does (the options and sizes are written back).
  void close(frmDocument* doc) { doc->close(); }

  // The list's data rows, as the texts of one column.
  static QStringList column(FlexGrid* grid, const QString& key) {
    QStringList out;
    const int c = grid->ColIndex(key);
    if (c < 0) return out;
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) out << grid->TextMatrix(r, c);
    return out;
  }
  static int dataRows(FlexGrid* grid) { return grid->Rows() - grid->FixedRows(); }

  TempInstall install;
  ModalDriver modal;
  std::vector<ErrorRecord> errors;

 private:
  ErrorRecorder recorder_{errors};
  std::vector<std::unique_ptr<frmDocument>> docs_;
};
