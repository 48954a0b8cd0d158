/*
 * Drives the group picker dialog without showing it: a receiver records what the dialog hands
 * back, while a replaceable filter decides which groups the user may use. The filter is applied
 * when the tree loads and again when a group is picked, so a node already shown can still be
 * refused.
 */
#include "objects/dlgTree.h"
#include "trees_index/IndexFixture.h"

namespace {
struct Receiver : QWidget, IControlTextReceiver {
  void SetControlText(const QString& key, const QString& text, qint32 id) override {
    got << QStringLiteral("%1|%2|%3").arg(key, text).arg(id);
  }
  QStringList got;
};
}  // namespace

TEST_F(IndexTest, GroupPickerOpensPresetAndHonoursRights) {
  standardTree();
  Receiver caller;
  dlgTree dlg;
  dlg.Init(gSys.DB.get(), &caller, QStringLiteral("RS_EmpGroup"), 1192, 12);
  // The preset 12 is reached through 1, 5 and 7, which are allowed too; 8 is left out.
  dlg.GroupFilter = [](const QString&, qint32, bool) { return QStringLiteral("ID In (1,5,7,12,0)"); };
  dlg.Form_Load();
  ASSERT_NE(dlg.treeGroup->currentItem(), nullptr);
  EXPECT_EQ(mdlIndex::NodeKey(dlg.treeGroup->currentItem()), QStringLiteral("12K"));
  EXPECT_EQ(mdlIndex::NodeByKey(dlg.treeGroup, QStringLiteral("8K")), nullptr);  // not allowed: not shown

  dlg.treeGroup->setCurrentItem(mdlIndex::NodeByKey(dlg.treeGroup, QStringLiteral("5K")));
  dlg.tbrGroup_ButtonClick(QStringLiteral("SEL"));
  EXPECT_EQ(caller.got, QStringList{QStringLiteral("|Sales|5")});
  EXPECT_EQ(dlg.lID, 5);

  // A group outside the rights is refused and the dialog stays.
  dlg.GroupFilter = [](const QString&, qint32, bool) { return QStringLiteral("ID In (12,35,0)"); };
  // Group 7 is still in the tree from the first filter, but the new list 12, 35, 0 lacks it.
  dlg.treeGroup->setCurrentItem(mdlIndex::NodeByKey(dlg.treeGroup, QStringLiteral("7K")));
  modal.answer(QStringLiteral("用户无法操作分组[East],请选择该分组子节点，重试！"), vbOK);
  dlg.Pick();
  EXPECT_EQ(caller.got.size(), 1);

  dlg.SetAllRight(1);
  // With the all-groups right set, picking with nothing selected hands back an empty name and ID
  // 0.
  dlg.treeGroup->setCurrentItem(nullptr);
  dlg.Pick();
  EXPECT_EQ(caller.got.last(), QStringLiteral("||0"));
}
