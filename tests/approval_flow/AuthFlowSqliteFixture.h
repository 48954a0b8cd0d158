/*
 * Opens a temporary installation's databases, creates the record table, seeds the approval flows
 * and leaves 赵六 as the current user, so a test can submit at once. The globals are reset before
 * and after each test.
 */
#pragma once
// The approval world on the shipped stand-alone data file of a temporary installation.
#include <gtest/gtest.h>

#include <vector>

#include "approval/mdlAuthStep.h"
#include "common/ErrorTrap.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"
#include "approval_flow/AuthFlowFixture.h"

class AuthFlowSqliteTest : public ::testing::Test {
 protected:
  AuthFlowSqliteTest() {
    ResetSysGlobals();
    mdlReg::ResetRegState();
    testdb::InitProgramRegKeys();
    testdb::OpenInstallDbs(install);
    testdb::Exec(db(), authtest::RecordTableDdl(authtest::kTable, QStringLiteral("DATETIME")));
    authtest::SeedFlowWorld(db());
    authtest::AddRecords(db());
    gSys.UserName = QStringLiteral("赵六");
  }
  ~AuthFlowSqliteTest() override {
    mdlDoc::SetAuthStepBeforeLockHook({});
    ResetSysGlobals();
    mdlReg::ResetRegState();
  }

  DataLink& db() { return *gSys.DB; }

  TempInstall install;
  ModalDriver modal;
  std::vector<ErrorRecord> errors;

 private:
  // Declared after errors, which it refers to, so it is destroyed before that list goes.
  ErrorRecorder recorder_{errors};
};
