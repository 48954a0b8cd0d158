// The salary import settings: an account set's months and items, the confirming button's
// check, and an edited item written back to its own row of GZ_ZTDetail (on both engines).
#include <gtest/gtest.h>

#include <QComboBox>

#include "exchange/dlgImpSet.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "system/SysGlobals.h"

namespace {

// Drives the salary import settings dialog on a small set of account sets, months and items.
// Choosing an account set and calling its click handler fills the month list and the item grid;
// the OK button then needs a chosen month, and finishing a cell edit writes the item's name to the
// database. The grid's columns must be laid out before the first click, which prepare does.
class ImpSetTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_impset"));
    testdb::InitProgramRegKeys();
    // Account set 1 has two months and three items, one of them with TypeF 1, which the grid
    // leaves out. Set 2 has one item and no month, so switching to it must empty the month list.
    for (const char* sql : {"Delete From GZ_ZTB", "Delete From GZ_GZZT", "Delete From GZ_ZTDetail",
                            "Insert Into GZ_ZTB (ID, Name, OrderNo) Values (1, '月薪', 1), (2, '计件', 2)",
                            "Insert Into GZ_GZZT (ID, ZTID, Name) Values (5, 1, '2024年3月'), (6, 1, '2024年4月')",
                            "Insert Into GZ_ZTDetail (ID, ObjID, Code, Name, TypeF) Values (10, 1, 'JBGZ', '基本工资', 0), "
                            "(11, 1, 'JJ', '奖金', 0), (12, 1, 'KK', '扣款', 1), (13, 2, 'JS', '计件数', 0)"})
      testdb::Exec(*gSys.DB, QString::fromUtf8(sql));
  }
  void TearDown() override { ResetSysGlobals(); }

  // The dialog with the grid's columns laid out as a grid type would.
  void prepare(dlgImpSet& dlg) {
    dlg.Init(0);
    FlexGrid* g = dlg.grdPage;
    g->SetCols(4);
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    g->SetRows(1);
    const char* keys[] = {"", "ID", "Name", "IsUse"};
    for (int c = 0; c < 4; ++c) g->SetColKey(c, QString::fromLatin1(keys[c]));
    g->SetEditable(2);
  }

  EngineDataFile file;
};

TEST_P(ImpSetTest, AccountSetFillsMonthsAndItemsAndOkNeedsAMonth) {
  ModalDriver modal;
  dlgImpSet dlg;
  prepare(dlg);
  ASSERT_EQ(dlg.cmbZT->count(), 2);
  dlg.cmbZT->setCurrentIndex(0);
  dlg.cmbZT_Click();
  EXPECT_EQ(dlg.cmbGZZT->count(), 2);
  // The header plus items 10 and 11; item 12 has TypeF 1.
  EXPECT_EQ(dlg.grdPage->Rows(), 3);  // the two plain items of 月薪

  modal.answer(QStringLiteral("请选择要导入的工资帐套！"), vbOK);
  // Filling the month list selects no month, so this first OK is refused and mRet is 2 instead of
  // 1.
  dlg.tbrTop_ButtonClick(QStringLiteral("OK"));
  EXPECT_EQ(dlg.mRet, 2);
  dlg.cmbGZZT->setCurrentIndex(1);
  dlg.tbrTop_ButtonClick(QStringLiteral("OK"));
  EXPECT_EQ(dlg.mRet, 1);
  // Index 1 is the second month of the set, whose ID is 6.
  EXPECT_EQ(dlg.mlngGZZTID, 6);

  // Another account set replaces months and items.
  dlg.cmbZT->setCurrentIndex(1);
  dlg.cmbZT_Click();
  EXPECT_EQ(dlg.cmbGZZT->count(), 0);
  EXPECT_EQ(dlg.grdPage->Rows(), 2);
}

TEST_P(ImpSetTest, AnEditedItemIsSavedToItsRow) {
  ModalDriver modal;
  dlgImpSet dlg;
  prepare(dlg);
  dlg.cmbZT->setCurrentIndex(0);
  dlg.cmbZT_Click();
  FlexGrid* g = dlg.grdPage;
  const int row = g->FindRow(QStringLiteral("基本工资"), g->FixedRows(), 2);
  ASSERT_GE(row, 0);
  g->SetRow(row);
  g->SetCol(2);
  ASSERT_TRUE(g->EditCell());
  // The quotes check that the name reaches the database as typed; put unescaped into an SQL text
  // they would end the string early.
  g->SetEditText(QStringLiteral("岗位工资'甲'"));
  ASSERT_TRUE(g->FinishEditing());
  // Item 12 is not on the grid, so reading the whole set also shows that saving leaves it alone.
  EXPECT_EQ(testdb::Rows(*gSys.DB, QStringLiteral("Select ID, Name From GZ_ZTDetail Where ObjID=1 Order By ID")),
            (QStringList{"10|岗位工资'甲'", "11|奖金", "12|扣款"}));
  EXPECT_TRUE(modal.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, ImpSetTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
