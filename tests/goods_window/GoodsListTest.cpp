// The goods window's list on both engines: groups choose the goods, the search takes typed
// texts literally (also with the stock filter on), groups with many sub-groups still load, and
// the rights item of a window that was given none.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include "goods_window/GoodsWindowFixture.h"
#include "support/TestRights.h"

TEST_P(GoodsWindowTest, GroupsChooseTheGoodsAndTheSearchIsLiteral) {
  addGoods(4, 3, "D'04", "50% 棉线", 1, 2);
  frmGoods* w = open();
  ASSERT_TRUE(mdlIndex::NodeByKey(w->treeGroup, QStringLiteral("1K")));
  EXPECT_TRUE(listed().isEmpty()) << "the list fills on the first group choice";

  chooseGroup(2);
  EXPECT_EQ(listed(), (QStringList{"A01", "B02"}));
  EXPECT_EQ(w->lblPageInfo->text(), QStringLiteral("当前页[1]共[1]页：共[2]条记录"));
  // The current row is the current goods item.
  ASSERT_TRUE(w->mcMtl);
  EXPECT_EQ(w->mcMtl->Code, QStringLiteral("A01"));
  chooseGroup(1);
  EXPECT_EQ(listed().size(), 4) << "the root lists every group";

  w->cmbField->setCurrentIndex(w->cmbField->findText(QStringLiteral("名称")));
  ASSERT_GE(w->cmbField->currentIndex(), 0);
  w->cmbField->activated(w->cmbField->currentIndex());
  const struct {
    const char* typed;
    QStringList codes;
  } cases[] = {{"%", {"D'04"}}, {"螺", {"A01", "B02"}}, {"' or 1=1 --", {}}, {"_", {}}};
  for (const auto& c : cases) {
    w->txtValue->setText(QString::fromUtf8(c.typed));
    QString cond = w->GetSqlContent();
    w->LoadMainRSToGrid(cond);
    EXPECT_EQ(listed(), c.codes) << c.typed;
  }

  // With the stock filter on, the search still decides.
  exec("Insert Into JXC_CKCJB (ID, CKName, CLCode, UpAmount, DownAmount) Values (1, '总仓', 'A01', 10, 1), "
       "(2, '总仓', 'B02', 5, 0), (3, '总仓', 'C03', 0, 0)");
  w->chkShowCK->click();
  EXPECT_EQ(w->mbShowCK, 1);
  w->txtValue->setText(QStringLiteral("螺母"));
  QString cond = w->GetSqlContent();
  w->LoadMainRSToGrid(cond);
  EXPECT_EQ(listed(), QStringList{"B02"});
  w->txtValue->clear();
  cond = w->GetSqlContent();
  w->LoadMainRSToGrid(cond);
  EXPECT_EQ(listed(), (QStringList{"A01", "B02"})) << "C03 has no limits";
  EXPECT_TRUE(modal.shown().empty());
}

TEST_P(GoodsWindowTest, AGroupWithManySubGroupsLoadsItsGoods) {
  // 25 sub-groups under 五金, one goods item in the last; with the stock filter on.
  for (int i = 0; i < 25; ++i)
    exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (%1, 2, %2, 'S%2', '子%2')")
             .arg(100 + i)
             .arg(i));
  addGoods(9, 124, "Z09", "深处", 1, 1);
  exec("Insert Into JXC_CKCJB (ID, CKName, CLCode, UpAmount) Values (1, '总仓', 'Z09', 3), (2, '总仓', 'C03', 3)");
  mdlReg::SaveSettingValue(QStringLiteral("frmGoodsShowCK"), 1);
  frmGoods* w = open();
  EXPECT_TRUE(w->chkShowCK->isChecked());
  QTreeWidgetItem* node = mdlIndex::NodeByKey(w->treeGroup, QStringLiteral("2K"));
  ASSERT_TRUE(node);
  node->setExpanded(true);
  QApplication::processEvents();
  EXPECT_EQ(node->childCount(), 25);
  chooseGroup(2);
  EXPECT_EQ(listed(), QStringList{"Z09"});
}

TEST_P(GoodsWindowTest, APickerIsCheckedAgainstTheGoodsRightsAndInitForgetsTheLastItem) {
  RefuseOper(frmGoods::kGoodsMsgID, 4);
  frmGoods* w = open(1, nullptr, 0);
  // A window that was given a rights item and is then taken by a picker forgets it.
  w->SetMsgID(2999);
  w->Init(1, nullptr, clsMtlPtr());
  EXPECT_EQ(w->mlngMsgID, 0);
  chooseGroup(2);
  selectCode(QStringLiteral("A01"));
  modal.answer(mdlRights::DenialText(), vbOK);
  w->ProcDelMtlInfo();
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_TRUE(modal.shown()[0].text.contains(QStringLiteral("没有对该操作的权限")));
  EXPECT_EQ(rows("Select Code From Pub_CJB Where ID=1"), QStringList{"A01"});
}

INSTANTIATE_TEST_SUITE_P(Engines, GoodsWindowTest, ::testing::Values(Engine::File, Engine::Server), EngineName);
