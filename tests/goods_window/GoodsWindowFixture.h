#pragma once
// The goods window on a temporary installation, its data file on either engine, with a small
// goods tree: 五金 (group 2) holding 螺丝 A01 and 螺母 B02, 电料 (group 3) holding 电线 C03.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <memory>

#include "goods/frmGoods.h"
#include "grid/GridDispCache.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "rights/mdlRights.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"

class GoodsWindowTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    testdb::ResetProgramState();
    testdb::OpenSysDb(install);
    QX_OPEN_ENGINE_DATA_FILE(data, GetParam(), QStringLiteral("qx_goodswin"));
    testdb::RemoveExampleGoods(*gSys.DB);
    gSoftID = 17;
    gSys.CfgVer = 7;
    gSys.UserName = QStringLiteral("tom");
    exec("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (2, 1, 1, '01', '五金'), (3, 1, 2, '02', '电料')");
    addGoods(1, 2, "A01", "螺丝", 0.5, 1.2);
    addGoods(2, 2, "B02", "螺母", 0.3, 0.8);
    addGoods(3, 3, "C03", "电线", 2, 3.5);
  }
  void TearDown() override {
    if (window) window->close();
    window.reset();
    testdb::ClearProgramState();
  }

  void exec(const char* sql) { testdb::Exec(*gSys.DB, QString::fromUtf8(sql)); }
  void exec(const QString& sql) { testdb::Exec(*gSys.DB, sql); }
  QStringList rows(const char* sql) { return testdb::Rows(*gSys.DB, QString::fromUtf8(sql)); }
  void addGoods(int id, int group, const char* code, const char* name, double cost, double sale) {
    exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, CostPrice, SalePrice) Values "
                        "(%1, %2, %3, %4, '个', %5, %6)")
             .arg(id)
             .arg(group)
             .arg(SqlStr(QString::fromUtf8(code)), SqlStr(QString::fromUtf8(name)))
             .arg(cost)
             .arg(sale));
  }

  // The goods window as the main window opens it, shown.
  frmGoods* open(qint32 type = 0, QWidget* caller = nullptr, qint32 msgId = frmGoods::kGoodsMsgID) {
    window = std::make_unique<frmGoods>();
    window->Init(type, caller, clsMtlPtr());
    if (msgId) window->SetMsgID(msgId);
    window->show();
    QApplication::processEvents();
    return window.get();
  }
  // Chooses the group node with the ID, as a click does.
  void chooseGroup(qint64 id) {
    QTreeWidgetItem* node = mdlIndex::NodeByKey(window->treeGroup, QString::number(id) + QLatin1Char('K'));
    ASSERT_TRUE(node) << id;
    window->treeGroup->setCurrentItem(node);
    window->treeGroup_NodeClick(node);
  }
  // The list's data rows as the texts of one column.
  static QStringList listed(FlexGrid* g, const char* key = "Code") {
    QStringList out;
    const int c = g->ColIndex(QString::fromLatin1(key));
    if (c < 0) return out;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) out << g->TextMatrix(r, c);
    return out;
  }
  QStringList listed(const char* key = "Code") const { return listed(window->grdPage, key); }
  // Makes the list row with the code current (and the only selected row).
  void selectCode(const QString& code) {
    FlexGrid* g = window->grdPage;
    const int r = g->FindRow(code, g->FixedRows(), g->ColIndex(QStringLiteral("Code")), false);
    ASSERT_GE(r, g->FixedRows()) << code.toStdString();
    g->SetRow(r);
    for (int i = g->FixedRows(); i < g->Rows(); ++i) g->SetIsSelected(i, i == r);
  }

  TempInstall install;
  EngineDataFile data;
  ModalDriver modal;
  std::unique_ptr<frmGoods> window;
};
