// The statistics window runs the equipment analyses by their entries' grid types and offers
// the month commands of the usage and log-in entries on its result grid.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include "objects/mdlObjectAddEdit.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "reports/frmReport.h"
#include "rights/clsPerm.h"
#include "rights/mdlRights.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "support/TestRights.h"
#include "system/SysGlobals.h"
#include "trees/mdlIndexNodes.h"

// Drives the statistics window as a user would: choose an entry, fill in its controls, then load
// the grid or run a popup command. Each test runs on both engines.
class EquipWindowTest : public ::testing::TestWithParam<Engine> {
 protected:
  // The rights have to be in place before the window is built and loaded. Entries outside this
  // list need their rights added by the test itself, as the plan test does.
  void SetUp() override {
    ResetSysGlobals();
    mdlRights::ResetRights();
    testdb::OpenSysDb(install);
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_equip_win"));
    AllowReports(QStringLiteral("|6122|6065|519|6097|"));
    window = new frmReport();
    window->Init(-1, QStringLiteral("AnlyList"), QString(), true);
    window->Form_Load();
  }
  // The window goes first, while the rights and globals it works with still exist.
  void TearDown() override {
    delete window;
    mdlRights::ResetRights();
    ResetSysGlobals();
  }
  void exec(const QString& sql) { testdb::Exec(*gSys.DB, sql); }
  // An ASSERT inside a helper leaves only the helper, so a failed choice is recorded but the
  // calling test carries on.
  void pick(int id) {
    window->InitAnlyInfo(id, true);
    ASSERT_EQ(window->mlngAnlyType, id);
  }
  // Collects the command texts of a freshly built popup menu. The caller owns the menu, hence the
  // delete; separators have no text to compare and are skipped.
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

// The cost lies on the first day of the period and the income on the last, so both end days must
// count for 800 - 200 = 600 to appear.
TEST_P(EquipWindowTest, CostEntryRunsTheAnalysisOverThePickedPeriod) {
  exec(QStringLiteral("Insert Into EquipMent (ID, Code, Name) Values (1, 'E1', '挖掘机')"));
  exec(QStringLiteral("Insert Into Equip_Days (ID, ObjID, MonthN, YZMoney, LJYZHours) Values (1, 1, '2021-03-31 00:00:00', 800, 4)"));
  exec(QStringLiteral("Insert Into Equip_FY (ID, ObjID, TJDate, WXF) Values (1, 1, '2021-03-01 00:00:00', 200)"));
  pick(6122);
  // Index of the control set that belongs to the chosen entry. It is valid only after pick and has
  // to be read again after another entry is chosen.
  const int k = window->mlngSqlConType;
  window->dtpStart[k]->setDateTime(QDateTime(QDate(2021, 3, 1), QTime(0, 0)));
  window->dtpEnd[k]->setDateTime(QDateTime(QDate(2021, 3, 31), QTime(0, 0)));
  window->LoadRsToGrid(6122);
  ASSERT_TRUE(window->mAdoRsResult);
  EXPECT_EQ(window->mAdoRsResult->RecordCount(), 1);
  FlexGrid* g = window->grdPage;
  ASSERT_GT(g->Rows(), g->FixedRows());
  QStringList first;
  // Reads the first data row from behind the fixed columns. Only the first six cells are compared:
  // code, name, hours, income, costs and the difference.
  for (int c = g->FixedCols(); c < g->Cols(); ++c) first << g->TextMatrix(g->FixedRows(), c);
  EXPECT_EQ(first.mid(0, 6), (QStringList{"E1", "挖掘机", "4", "800", "200", "600"}));
}

// Command 18 recalculates the usage days and command 19 adds the log placeholders. Each must be
// offered only for its own entry and take year and month from that entry's controls.
TEST_P(EquipWindowTest, MonthCommandsSitOnTheirEntriesAndRunForTheChosenMonth) {
  pick(6065);
  EXPECT_TRUE(popup().contains(QStringLiteral("重新计算完好利用天数")));
  EXPECT_FALSE(popup().contains(QStringLiteral("初始化未上线用户次数")));
  exec(QStringLiteral("Insert Into EquipMent (ID, Code, Name) Values (1, 'E1', '挖掘机')"));
  const int k = window->mlngSqlConType;
  window->txtYear[k]->setText(QStringLiteral("2021"));
  // Looks the month up by its item data, so the test does not depend on its position in the list.
  window->cmbPeriod[k]->setCurrentIndex(window->cmbPeriod[k]->findData(5));
  window->CmdBars_Execute(18);
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select WHDays From Equip_TJD Where ObjID=1 And TJYear=2021 And TJMonth=5"));
  ASSERT_TRUE(rs && !rs->Eof());
  // No repairs are entered, so May keeps the full 22 days.
  EXPECT_EQ(rs->Value(0).toDouble(), 22);

  pick(519);
  EXPECT_TRUE(popup().contains(QStringLiteral("初始化未上线用户次数")));
  // Without a month nothing is added, and the user is told what is missing.
  ModalDriver modal;
  modal.answer(QStringLiteral("请先输入年份并选择月份！"), vbOK);
  // Index -1 means that no month is chosen. The control set is looked up anew because the entry
  // has changed since k was read.
  window->cmbPeriod[window->mlngSqlConType]->setCurrentIndex(-1);
  window->CmdBars_Execute(19);
  rs = gSys.DB->OpenRs(QStringLiteral("Select Count(*) From Sys_Log"));
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->Value(0).toInt(), 0);
}

namespace {

// The record dialog as a plan execution opens it: operation, layout, equipment and plan row.
class PlanRecordDialog : public QDialog, public IRecordDialog {
 public:
  // The object name is what the modal driver looks for when it closes the dialog.
  explicit PlanRecordDialog(QStringList& log) : log_(log) { setObjectName(QStringLiteral("dlgInputEx")); }
  QDialog* Dialog() override { return this; }
  void SetDbAdo(DataLink*) override {}
  // Notes the operation, layout and equipment it is opened with; together with SetRelID this
  // leaves two log lines for each dialog.
  void Init(qint32 op, qint32 gridType, qint32 parent, FlexGrid*, RecordsetPtr, const QString&, Recordset*,
            const QString&, qint32) override {
    log_ << QStringLiteral("%1|%2|%3").arg(op).arg(gridType).arg(parent);
  }
  void SetNeedAuth(qint32) override {}
  void SetPID(qint32) override {}
  void SetRelID(qint32 id) override { log_ << QStringLiteral("plan %1").arg(id); }
  void SetShowSelObj(qint32) override {}
  qint32 Ret() const override { return 2; }

 private:
  // Belongs to the test. The dialog is created and destroyed by the calling code, so the notes
  // must live outside it.
  QStringList& log_;
};

}  // namespace

// The plan entries execute the plan of the chosen row in a new repair or inspection record.
TEST_P(EquipWindowTest, PlanEntriesExecuteTheChosenRowsPlan) {
  // Two entries of the plan lists, made from a shipped one.
  for (int id : {6041, 6051})
    for (const QString& sql : {QStringLiteral("Drop Table If Exists PlanEntry"),
                               QStringLiteral("Create Temp Table PlanEntry As Select * From AnlyList Where ID=6065"),
                               QStringLiteral("Update PlanEntry Set ID=%1").arg(id),
                               QStringLiteral("Insert Into AnlyList Select * From PlanEntry")})
      testdb::Exec(*gDbSys, sql);
  // Adds the two new entries to the rights given in SetUp, before either of them is picked.
  mdlRights::UserPermDict()[QStringLiteral("1K100017")].PermString += QStringLiteral("6041|6051|");
  pick(6041);
  EXPECT_TRUE(popup().contains(QStringLiteral("执行维修计划")));
  EXPECT_FALSE(popup().contains(QStringLiteral("执行检验计划")));
  FlexGrid* g = window->grdPage;
  // An empty grid has no chosen plan, so the command must ask for one and open no dialog.
  g->SetRows(g->FixedRows());
  ModalDriver modal;
  modal.answer(QStringLiteral("请选定要执行的计划"), vbOK);
  window->CmdBars_Execute(15);

  QStringList opened;
  // The factory holds a reference to the local list, which is why it is cleared again before the
  // test ends.
  mdlDoc::SetRecordDialogFactory([&opened] { return std::make_unique<PlanRecordDialog>(opened); });
  modal.answerDialog(QStringLiteral("dlgInputEx"), [](QDialog*) { return int(QDialog::Rejected); }).reusable();
  // One plan row: its ID and its equipment.
  auto planRow = [g](const char* row) {
    // Choosing an entry can change the grid, so rows, columns and keys are set up anew on each
    // call. The keys let the command find ID and ObjID by name, and SetRow makes the new row the
    // chosen one.
    g->SetRows(g->FixedRows());
    g->SetCols(3);
    g->SetColKey(1, QStringLiteral("ID"));
    g->SetColKey(2, QStringLiteral("ObjID"));
    g->AddItem(QString::fromLatin1(row));
    g->SetRow(g->FixedRows());
  };
  // The leading tab leaves column 0 empty, so 12 lands under ID and 7 under ObjID.
  planRow("\t12\t7");
  window->CmdBars_Execute(15);
  pick(6051);
  EXPECT_TRUE(popup().contains(QStringLiteral("执行检验计划")));
  planRow("\t13\t8");
  window->CmdBars_Execute(16);
  mdlDoc::SetRecordDialogFactory({});
  // Command 15 opens layout 6003 for repairs and command 16 layout 6022 for inspections. The
  // parent is the equipment, not the plan; the plan's ID follows through SetRelID after Init.
  EXPECT_EQ(opened, (QStringList{"2|6003|7", "plan 12", "2|6022|8", "plan 13"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, EquipWindowTest, ::testing::Values(Engine::File, Engine::Server), EngineName);
