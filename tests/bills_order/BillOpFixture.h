#pragma once
// A data file of either engine for the bill rules, with the messages they tell the user and the
// errors they log, and the bill window's way of running a rule: inside one transaction,
// committed when the rule answers true, rolled back otherwise.
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "bills/mdlJxcOrder.h"
#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "system/SysGlobals.h"

class BillOpTest : public ::testing::TestWithParam<Engine> {
 protected:
  void openDataFile(const QString& prefix) {
    ResetSysGlobals();
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), prefix);
    gSys.DBVer = 19;
  }
  void TearDown() override { ResetSysGlobals(); }
  DataLink& db() { return *gSys.DB; }
  void exec(const QString& sql) { testdb::Exec(db(), sql); }
  QStringList rows(const QString& sql) { return testdb::Rows(db(), sql); }
  mdlJxc::OrderNotify notify() {
    return [this](const QString& m) { messages << m; };
  }
  template <class Op>
  bool inTrans(Op op) {
    TransScope t(db());
    if (!t.Active()) return false;
    if (!op()) return false;
    return t.Commit();
  }

  EngineDataFile file;
  QStringList messages;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
};
