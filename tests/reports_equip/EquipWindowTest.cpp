// The statistics window runs the equipment analyses by their entries' grid types and offers
// the month commands of the usage and log-in entries on its result grid.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "reports/frmReport.h"
#include "rights/clsPerm.h"
#include "rights/mdlRights.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "trees/mdlIndexNodes.h"

class EquipWindowTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    mdlRights::ResetRights();
    testdb::OpenSysDb(install);
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_equip_win"));
    gSoftID = 17;
    gSys.PermUserID = 1;
    gSys.UserName = QStringLiteral("Admin");
    clsPerm rpt;
    rpt.UserID = 1;
    rpt.MsgID = 100017;
    rpt.PermString = QStringLiteral("|6122|6065|519|6097|");
    mdlRights::UserPermDict().insert(QStringLiteral("1K100017"), rpt);
    window = new frmReport();
    window->Init(-1, QStringLiteral("AnlyList"), QString(), true);
    window->Form_Load();
  }
  void TearDown() override {
    delete window;
    mdlRights::ResetRights();
    ResetSysGlobals();
  }
  void exec(const QString& sql) { testdb::Exec(*gSys.DB, sql); }
  void pick(int id) {
    window->InitAnlyInfo(id, true);
    ASSERT_EQ(window->mlngAnlyType, id);
  }
  QStringList popup() {
    QStringList texts;
    QMenu* menu = window->BuildPopupMenu(0);
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) texts << a->text();
    delete menu;
    return texts;
  }

  TempInstall install;
  EngineDataFile file;
  frmReport* window = nullptr;
};

TEST_P(EquipWindowTest, CostEntryRunsTheAnalysisOverThePickedPeriod) {
  exec(QStringLiteral("Insert Into EquipMent (ID, Code, Name) Values (1, 'E1', '挖掘机')"));
  exec(QStringLiteral("Insert Into Equip_Days (ID, ObjID, MonthN, YZMoney, LJYZHours) Values (1, 1, '2021-03-31 00:00:00', 800, 4)"));
  exec(QStringLiteral("Insert Into Equip_FY (ID, ObjID, TJDate, WXF) Values (1, 1, '2021-03-01 00:00:00', 200)"));
  pick(6122);
  const int k = window->mlngSqlConType;
  window->dtpStart[k]->setDateTime(QDateTime(QDate(2021, 3, 1), QTime(0, 0)));
  window->dtpEnd[k]->setDateTime(QDateTime(QDate(2021, 3, 31), QTime(0, 0)));
  window->LoadRsToGrid(6122);
  ASSERT_TRUE(window->mAdoRsResult);
  EXPECT_EQ(window->mAdoRsResult->RecordCount(), 1);
  FlexGrid* g = window->grdPage;
  ASSERT_GT(g->Rows(), g->FixedRows());
  QStringList first;
  for (int c = g->FixedCols(); c < g->Cols(); ++c) first << g->TextMatrix(g->FixedRows(), c);
  EXPECT_EQ(first.mid(0, 6), (QStringList{"E1", "挖掘机", "4", "800", "200", "600"}));
}

TEST_P(EquipWindowTest, MonthCommandsSitOnTheirEntriesAndRunForTheChosenMonth) {
  pick(6065);
  EXPECT_TRUE(popup().contains(QStringLiteral("重新计算完好利用天数")));
  EXPECT_FALSE(popup().contains(QStringLiteral("初始化未上线用户次数")));
  exec(QStringLiteral("Insert Into EquipMent (ID, Code, Name) Values (1, 'E1', '挖掘机')"));
  const int k = window->mlngSqlConType;
  window->txtYear[k]->setText(QStringLiteral("2021"));
  window->cmbPeriod[k]->setCurrentIndex(window->cmbPeriod[k]->findData(5));
  window->CmdBars_Execute(18);
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select WHDays From Equip_TJD Where ObjID=1 And TJYear=2021 And TJMonth=5"));
  ASSERT_TRUE(rs && !rs->Eof());
  EXPECT_EQ(rs->Value(0).toDouble(), 22);

  pick(519);
  EXPECT_TRUE(popup().contains(QStringLiteral("初始化未上线用户次数")));
  // Without a month nothing is added, and the user is told what is missing.
  ModalDriver modal;
  modal.answer(QStringLiteral("请先输入年份并选择月份！"), vbOK);
  window->cmbPeriod[window->mlngSqlConType]->setCurrentIndex(-1);
  window->CmdBars_Execute(19);
  rs = gSys.DB->OpenRs(QStringLiteral("Select Count(*) From Sys_Log"));
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->Value(0).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, EquipWindowTest, ::testing::Values(Engine::File, Engine::Server), EngineName);
