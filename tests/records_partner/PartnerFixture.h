#pragma once
// The customers' partner window (module 2 as shipped) on a temporary installation, its data
// file on either engine, with a few customer groups and customers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <memory>

#include "grid/GridDispCache.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"
#include "rights/mdlRights.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlReg.h"

class PartnerTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    ResetSysSettings();
    mdlReg::ResetRegState();
    mdlGridEx::ResetGridDispCache();
    mdlRights::ResetRights();
    testdb::InitProgramRegKeys();
    testdb::OpenSysDb(install);
    QX_OPEN_ENGINE_DATA_FILE(data, GetParam(), QStringLiteral("qx_partner"));
    gSoftID = 17;
    gSys.CfgVer = 7;
    gSys.UserName = QStringLiteral("tom");
    // The groups: 华东 with 上海 under it, and 华南.
    exec(QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Code, Name) Values "
                        "(2, 1, 1, '01', '华东'), (3, 1, 2, '02', '华南'), (4, 2, 1, '0101', '上海')"));
  }
  void TearDown() override {
    window.reset();
    mdlRights::ResetRights();
    mdlGridEx::ResetGridDispCache();
    mdlReg::ResetRegState();
    ResetSysGlobals();
  }

  void exec(const QString& sql) { testdb::Exec(*gSys.DB, sql); }
  void addCustomer(int id, int group, const QString& name, const QString& mobile = QString(), double total = 0) {
    exec(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name, Mobile, TotalJE) Values "
                        "(%1, %2, 'KH%1', %3, %4, %5)")
             .arg(id)
             .arg(group)
             .arg(SqlStr(name), SqlStr(mobile))
             .arg(total));
  }

  // The customers' window as the main window opens it, set up by `setup` before it is shown.
  frmDocument* open(const std::function<void(dlgCustomer&)>& setup = {}) {
    window = std::make_unique<dlgCustomer>();
    window->Init(2, nullptr);
    if (setup) setup(*window);
    window->show();
    QApplication::processEvents();
    return window->Doc();
  }

  // The list's data rows, as the texts of one column.
  QStringList listed(const char* key = "ID") const { return listed(window->Doc(), key); }
  static QStringList listed(frmDocument* doc, const char* key) {
    QStringList out;
    FlexGrid* g = doc->grdPage;
    const int c = g->ColIndex(QString::fromLatin1(key));
    if (c < 0) return out;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) out << g->TextMatrix(r, c);
    return out;
  }
  QStringList sortedIds() const {
    QStringList ids = listed();
    std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return ids;
  }

  TempInstall install;
  EngineDataFile data;
  ModalDriver modal;
  std::unique_ptr<dlgCustomer> window;
};
