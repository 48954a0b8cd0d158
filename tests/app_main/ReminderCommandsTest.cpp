// The main window's reminder commands: the plan commands refresh the plan states and open the
// plan statistics with their marks; the reminder window's command is usable once installed.
#include <QTreeWidget>

#include "app_main/MainFixture.h"
#include "reports/frmReport.h"
#include "reports/mdlRemind.h"
#include "system/RemindLink.h"
#include "system/frmDocumentCmdHooks.h"
#include "trees/mdlIndexNodes.h"

TEST_F(MainWindowTest, PlanCommandRefreshesStatesAndOpensThePlanEntriesMarked) {
  const QDate today = QDate::currentDate();
  prepareDataFile({QStringLiteral("Insert Into EquipMent (ID, Code, Name) Values (1, 'E1', '吊车')"),
                   QStringLiteral("Insert Into Equip_WXJH (ID, ObjID, Name, JHType, JHState, Period, PeriodUnit, DateN) Values "
                                  "(1, 1, '月保', 0, 1, 1, '月', '%1 00:00:00')")
                       .arg(today.addDays(1).toString(QStringLiteral("yyyy-MM-dd")))});
  mdlRpt::InstallStatistics();
  logIn();
  EXPECT_TRUE(main().IsCommandAvailable(1156));
  EXPECT_TRUE(main().IsCommandAvailable(1203));
  main().CmdBarsExecute(1203);
  EXPECT_EQ(rows(QStringLiteral("Select JHState From Equip_WXJH Where ID=1")), QStringList{QStringLiteral("4")});
  frmReport* w = mdlRpt::SharedReportWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->mlngClickSql, 1);
  QStringList texts;
  for (QTreeWidgetItem* nd : mdlIndex::AllNodes(w->treeGroup)) texts << nd->text(0);
  EXPECT_EQ(texts, (QStringList{QStringLiteral("设备计划"), QStringLiteral("维修计划提醒[*]"), QStringLiteral("检验计划提醒")}));
  // The entry it opens on is run on a click: the plan due tomorrow.
  w->treeGroup_NodeClick(mdlIndex::NodeByKey(w->treeGroup, QStringLiteral("6036K")));
  w->treeGroup_NodeClick(mdlIndex::NodeByKey(w->treeGroup, QStringLiteral("6032K")));
  ASSERT_TRUE(w->mAdoRsResult);
  EXPECT_EQ(w->mAdoRsResult->RecordCount(), 1);
  delete w;
  // The installation is the program's: the other tests of this program run without it.
  RemindServices() = {};
  DocServices().ShowReport = nullptr;
}
