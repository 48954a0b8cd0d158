#pragma once
// A temporary installation with its configuration (qxcfg.sys) open as gDbSys and its data file
// open as gSys.DB, layout tables emptied, trapped errors recorded, and a strict modal driver.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "common/ErrorTrap.h"
#include "grid/GridDispCache.h"
#include "grid/mdlColor.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

class StyleTest : public ::testing::Test {
 protected:
  StyleTest() {
    ResetSysGlobals();
    mdlSoftParm::ResetSoftParmState();
    mdlGridEx::ResetGridDispCache();
    mdlGridEx::ResetColorCache();
    mdlColor::ResetStateColors();
    gSys.RunInfo = 0;  // the Data folder lies in the program folder
    mdlReg::ResetRegState();
    testdb::InitProgramRegKeys();
    testdb::OpenInstallDbs(install);
    for (const char* t : {"GridDisp", "GridList", "OrderField", "OrderList", "DBTblField", "DBTblList"})
      exec(*gDbSys, QStringLiteral("Delete From ") + QString::fromLatin1(t));
  }
  ~StyleTest() override {
    mdlGridEx::ResetGridDispCache();
    mdlGridEx::ResetColorCache();
    mdlColor::ResetStateColors();
    ResetSysGlobals();
    mdlSoftParm::ResetSoftParmState();
    mdlReg::ResetRegState();
  }

  static void exec(DataLink& db, const QString& sql) { testdb::Exec(db, sql); }

  // The rows of a query as "a|b|c" texts, one per row.
  static QStringList rows(DataLink& db, const QString& sql) { return testdb::Rows(db, sql); }

  // A grid type with columns named by keys, in the order given.
  void addGrid(DataLink& db, int gridType, const QStringList& keys, int softId = 0) {
    exec(db, QStringLiteral("Insert Into GridList (GridType, ChineseName, SoftID, FixRows) "
                            "Values (%1, 'G%1', %2, 1)")
                 .arg(gridType)
                 .arg(softId));
    int order = 0;
    for (const QString& k : keys)
      exec(db, QStringLiteral("Insert Into GridDisp (GridType, [Key], Caption, Width, OrderNo) "
                              "Values (%1, '%2', '%2 of %1', 900, %3)")
                   .arg(gridType)
                   .arg(k)
                   .arg(++order));
  }

  QString styleFile(const QString& name) const { return install.root() + QStringLiteral("/") + name; }

  // Opens a style file as the code does.
  static std::unique_ptr<DataLink> openFile(const QString& path) {
    auto db = std::make_unique<DataLink>();
    db->DBType = 0;
    db->DBSource = path;
    EXPECT_TRUE(db->Open()) << db->LastError().toStdString();
    return db;
  }

  TempInstall install;
  ModalDriver modal;
  std::vector<ErrorRecord> errors;

 private:
  ErrorRecorder recorder_{errors};
};
