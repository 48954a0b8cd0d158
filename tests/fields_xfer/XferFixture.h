#pragma once
// A temporary installation with its data file open as gSys.DB and its configuration file as
// gDbSys, a host window with a field panel, and the trapped errors recorded.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "common/ErrorTrap.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "grid/GridDispCache.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "rights/mdlRights.h"
#include "support/ModalDriver.h"
#include "support/InstallDbs.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

class FieldPanelTest : public ::testing::Test {
 protected:
  FieldPanelTest() {
    ResetSysGlobals();
    ResetParmGlobals();
    ResetSysSettings();
    mdlRights::ResetRights();
    mdlGridEx::ResetGridDispCache();
    testdb::OpenInstallDbs(install);
    host = std::make_unique<QWidget>();
    host->setObjectName(QStringLiteral("frmHost"));
    host->resize(900, 700);
    panel = std::make_unique<ControlItems>();
    panel->SetForm(host.get());
    panel->SetRemarkTextBox(host.get(), 3);
  }
  ~FieldPanelTest() override {
    panel.reset();
    host.reset();
    mdlGridEx::ResetGridDispCache();
    mdlRights::ResetRights();
    ResetParmGlobals();
    ResetSysSettings();
    ResetSysGlobals();
  }

  void exec(const QString& sql, DataLink* db = nullptr) { testdb::Exec(db ? *db : *gSys.DB, sql); }
  RecordsetPtr open(const QString& sql, DataLink* db = nullptr) {
    DataLink* d = db ? db : gSys.DB.get();
    RecordsetPtr rs = d->OpenRs(sql);
    EXPECT_TRUE(rs) << d->LastError().toStdString();
    return rs;
  }
  // Replaces the definition of a grid type in the configuration database; columns is the
  // VALUES list of GridDisp (GridType, [Key], Caption, Width, OrderNo).
  void defineGridType(int gridType, const QString& table, const QString& caption,
                      const QString& columns) {
    const QString type = QString::number(gridType);
    exec(QStringLiteral("Delete From GridDisp Where GridType=") + type, gDbSys.get());
    exec(QStringLiteral("Delete From GridList Where GridType=") + type, gDbSys.get());
    exec(QStringLiteral("Insert Into GridList (GridType, TblName, ChineseName, SoftID, FixRows) "
                        "Values (%1, '%2', '%3', 0, 1)")
             .arg(type, table, caption),
         gDbSys.get());
    exec(QStringLiteral("Insert Into GridDisp (GridType, [Key], Caption, Width, OrderNo) Values ") +
             columns,
         gDbSys.get());
  }

  // One field of the panel; the item made for it.
  ControlItem* add(int ctrlType, const QString& code, int notNull = 0, int dataType = 0,
                   int isMul = 0) {
    const int top = 300 * (panel->Count() + 1);
    panel->AddCtrl(ctrlType, code, code, 1200, top, 2400, 300, isMul, dataType, notNull, 0);
    ControlItem* item = panel->GetItem(code);
    EXPECT_TRUE(item) << code.toStdString();
    return item;
  }

  TempInstall install;
  std::unique_ptr<QWidget> host;
  std::unique_ptr<ControlItems> panel;
  std::vector<ErrorRecord> errors;

 private:
  ErrorRecorder recorder_{errors};
};
