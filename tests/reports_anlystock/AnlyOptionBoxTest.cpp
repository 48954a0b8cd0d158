// The statistics window's option boxes as they reach the stock analyses, on the shared stock
// history of January 2024: a box the entry shows does what it says, and a box it does not show
// counts as unticked, whatever tick it kept from another entry.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTimeEdit>

#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "reports/frmReport.h"
#include "rights/clsPerm.h"
#include "rights/mdlRights.h"
#include "support/AnlyHistoryFixture.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/TempInstall.h"
#include "support/TestRights.h"
#include "system/SysGlobals.h"

namespace {

class AnlyOptionBoxTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    mdlRights::ResetRights();
    testdb::OpenSysDb(install);
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_anly_boxes"));
    gSys.UserID = 1;
    AllowReports(QStringLiteral("|73|413|423|"));
    anlyhistory::WriteHistory(*gSys.DB);
    if (HasFatalFailure()) return;
    // Z09 (文具): two bought before the period at 3, both sold in it for 10. It ends with no
    // stock but with money (-4 at the line amounts).
    testdb::Exec(*gSys.DB, QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, GroupID, CostPrice, SalePrice) "
                                          "Values (9100, 'Z09', '尺', 901, 3, 5)"));
    int line = 9800;
    anlyhistory::WriteBill(*gSys.DB, {"Z-1", 31, "2023-12-20 09:00:00", "主仓", "", "", "甲供应商", 0,
                                      {{"Z09", "尺", "个", "", "主仓", 1, 2, 3, 6}}},
                           9800, &line);
    anlyhistory::WriteBill(*gSys.DB, {"Z-2", 41, "2024-01-18 09:00:00", "", "主仓", "丙客户", "", 0,
                                      {{"Z09", "尺", "个", "", "主仓", -1, 2, 5, 10}}},
                           9801, &line);
    window = new frmReport();
    window->Init(-1, QStringLiteral("AnlyList"), QString(), true);
    window->Form_Load();
  }
  void TearDown() override {
    delete window;
    mdlRights::ResetRights();
    ResetSysGlobals();
  }
  // The entry picked in the tree.
  void pick(int id) {
    window->InitAnlyInfo(id, true);
    ASSERT_EQ(window->mlngAnlyType, id);
  }
  // The picked entry run over January 2024.
  void run(int id) {
    const int k = window->mlngSqlConType;
    window->dtpStart[k]->setDateTime(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    window->dtpEnd[k]->setDateTime(QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59)));
    window->LoadRsToGrid(id);
  }
  // The column of the result grid by key, row by row.
  QStringList column(const char* key) const {
    FlexGrid* g = window->grdPage;
    const int c = g->ColIndex(QLatin1String(key));
    QStringList out;
    if (c < 0) return out;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) out << g->TextMatrix(r, c);
    return out;
  }
  // The figure under `key` in the row whose `byKey` reads `value`.
  QString cell(const char* byKey, const QString& value, const char* key) const {
    const QStringList keys = column(byKey), values = column(key);
    const int r = int(keys.indexOf(value));
    return r < 0 ? QStringLiteral("<none>") : values.value(r);
  }
  bool shown(QCheckBox* box) const { return box->isVisibleTo(window); }

  TempInstall install;
  EngineDataFile file;
  frmReport* window = nullptr;
};

// 本期发生额为0不显示 on the movement detail: A01, which only has stock from before the period,
// is listed until the box is ticked; the items that moved stay either way.
TEST_P(AnlyOptionBoxTest, HideIdleItemsOnTheMovementDetail) {
  pick(413);
  run(413);
  ASSERT_TRUE(shown(window->chkShowZero));
  EXPECT_TRUE(column("CLCode").contains(QStringLiteral("A01")));
  window->chkShowZero->setChecked(true);
  run(413);
  const QStringList codes = column("CLCode");
  EXPECT_FALSE(codes.contains(QStringLiteral("A01")));
  EXPECT_TRUE(codes.contains(QStringLiteral("C03")));
  EXPECT_TRUE(codes.contains(QStringLiteral("Z09")));
}

// 不显示期末数量为0的商品 on the stock balance drops Z09, which ends the period without stock.
// The entries that do not show the box take it as unticked: the movement detail still lists
// the idle A01, and the group sums of 分类库存汇总表 still hold Z09's money.
TEST_P(AnlyOptionBoxTest, HideZeroClosingOnlyWhereTheEntryShowsIt) {
  pick(73);
  run(73);
  ASSERT_TRUE(shown(window->chkQMShowZero));
  EXPECT_EQ(cell("CLCode", QStringLiteral("Z09"), "QMAmount"), QStringLiteral("0"));
  window->chkQMShowZero->setChecked(true);
  run(73);
  EXPECT_FALSE(column("CLCode").contains(QStringLiteral("Z09")));
  EXPECT_TRUE(column("CLCode").contains(QStringLiteral("A01")));

  pick(413);
  run(413);
  ASSERT_FALSE(shown(window->chkQMShowZero));
  ASSERT_TRUE(window->chkQMShowZero->isChecked());
  EXPECT_TRUE(column("CLCode").contains(QStringLiteral("A01")));

  // 文具 closes with A01 10 (20), B02 5 (15), D04 9+3 (7) and Z09 0 (-4).
  pick(423);
  run(423);
  ASSERT_FALSE(shown(window->chkQMShowZero));
  EXPECT_EQ(vb::Val(cell("GroupName", QStringLiteral("文具"), "SumQMSumPrice")), 38.0);
}

INSTANTIATE_TEST_SUITE_P(Engines, AnlyOptionBoxTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
