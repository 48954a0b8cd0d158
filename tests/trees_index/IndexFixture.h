#pragma once
// The shipped data file open as gSys.DB, its department table RS_EmpGroup filled with a small
// tree, a tree view on it, and the modal seam answered by the test.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <vector>

#include "system/dlgInputDB.h"
#include "common/ErrorTrap.h"
#include "fields/ControlItem.h"
#include "platform/db/DataLink.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

class IndexTest : public ::testing::Test {
 protected:
  IndexTest() {
    ResetSysGlobals();
    mdlReg::ResetRegState();
    testdb::InitProgramRegKeys();
    testdb::OpenInstallDbs(install);
    exec(QStringLiteral("Delete From RS_EmpGroup"));
    SetControlTag(&tree, QStringLiteral("RS_EmpGroup"));
  }
  ~IndexTest() override {
    ResetSysGlobals();
    mdlReg::ResetRegState();
  }

  DataLink& db() { return *gSys.DB; }
  void exec(const QString& sql) { testdb::Exec(db(), sql); }
  QStringList rows(const QString& sql) { return testdb::Rows(db(), sql); }
  // A group row: ID, ParentID, Name, OrderNo.
  void group(int id, int parent, const QString& name, int order = 0) {
    exec(QStringLiteral("Insert Into RS_EmpGroup (ID, ParentID, Code, Name, OrderNo) Values (%1, %2, 'C%1', '%3', %4)")
             .arg(id).arg(parent).arg(name).arg(order));
  }
  // 1 所有 / 5 Sales (7 East (11, 12), 8 West) / 6 Office
  void standardTree() {
    group(1, 0, QStringLiteral("所有"), 1);
    group(5, 1, QStringLiteral("Sales"), 0);
    group(6, 1, QStringLiteral("Office"), 1);
    group(7, 5, QStringLiteral("East"), 0);
    group(8, 5, QStringLiteral("West"), 1);
    group(11, 7, QStringLiteral("E1"), 0);
    group(12, 7, QStringLiteral("E2"), 1);
  }
  QStringList keys() {
    QStringList out;
    for (QTreeWidgetItem* nd : mdlIndex::AllNodes(&tree)) out << mdlIndex::NodeKey(nd).replace(QLatin1Char('\r'), QLatin1Char('^'));
    return out;
  }
  QTreeWidgetItem* node(const QString& key) { return mdlIndex::NodeByKey(&tree, key); }
  // Answers the name dialog once with a code and a name.
  void answerName(const QString& code, const QString& name) {
    modal.answerDialog(QStringLiteral("dlgInputDB"), [code, name](QDialog* d) {
      auto* dlg = static_cast<dlgInputDB*>(d);
      dlg->txtCode->setText(code);
      dlg->txtName->setText(name);
      dlg->cmdOK->click();
      return int(QDialog::Accepted);
    });
  }

  TempInstall install;
  ModalDriver modal;
  std::vector<ErrorRecord> errors;
  QTreeWidget tree;

 private:
  ErrorRecorder recorder_{errors};
};
