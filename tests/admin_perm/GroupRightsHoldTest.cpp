// An operation (a window opening, a group click) asks each data-group rights row once; a change
// made in this program (the rights window's save) or a new login counts at once, a change made
// elsewhere from the next operation on, on both engines.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "admin_perm/PermSeed.h"
#include "rights/mdlGroupFilter.h"
#include "rights/mdlRights.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"

namespace {

class GroupRightsHoldTest : public ::testing::TestWithParam<Engine>, protected PermData {
 protected:
  void SetUp() override {
    openData(GetParam());
    // Without a server the case is skipped: nothing is set up.
    if (IsSkipped() || HasFatalFailure()) return;
    base = mdlRights::GetGroupPermMsgID(QStringLiteral("RS_EmpGroup"));
    ASSERT_NE(base, 0);
    setRow(1, QStringLiteral("|5|7|"));
  }
  void TearDown() override { closeData(); }
  void setRow(qint32 owner, const QString& perm) {
    exec(QStringLiteral("Delete From Sys_Permission Where UserID=%1 And RoleID=%2").arg(owner).arg(base + gSoftID));
    exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (%1, %2, '%3')")
             .arg(owner)
             .arg(base + gSoftID)
             .arg(perm));
  }
  // The staff list's condition.
  static QString filter() {
    return mdlSystem::GetGroupFilterSql(QStringLiteral("RS_EmpGroup"), QStringLiteral("GroupID"), 0, 0, 0);
  }
  // The rights window's save of the group rights of user 1 with the given groups checked.
  void saveThroughRightsWindow(const QList<int>& checked) {
    QTreeWidget users, groups;
    QTreeWidgetItem* user = mdlIndex::AddNode(&users, nullptr, QStringLiteral("1K"), QStringLiteral("Admin"), 1);
    users.setCurrentItem(user);
    for (int id : {5, 7, 9}) {
      QTreeWidgetItem* nd = mdlIndex::AddNode(&groups, nullptr, QStringLiteral("%1K").arg(id), QString::number(id), 1);
      nd->setCheckState(0, checked.contains(id) ? Qt::Checked : Qt::Unchecked);
    }
    modal.answer(QStringLiteral("已经成功保存！"), vbOK);
    mdlIndex::SaveUserGroupPerm(&users, &groups, base, 0);
  }

  qint32 base = 0;
};

TEST_P(GroupRightsHoldTest, AnOperationAsksOnceAndSeesChangesMadeMeanwhile) {
  {
    const mdlRights::PermHold opening;
    EXPECT_EQ(filter(), QStringLiteral("GroupID In (5,7,0)"));
    // Within the operation the row is not asked again, also by a nested hold.
    setRow(1, QStringLiteral("|9|"));
    const mdlRights::PermHold nested;
    EXPECT_EQ(filter(), QStringLiteral("GroupID In (5,7,0)"));
  }
  // The next operation, and any call without a hold, reads the rights as they are now.
  EXPECT_EQ(filter(), QStringLiteral("GroupID In (9,0)"));
  const mdlRights::PermHold click;
  EXPECT_EQ(filter(), QStringLiteral("GroupID In (9,0)"));

  // The administrator's save in this program counts at once, also inside an operation.
  saveThroughRightsWindow({7, 9});
  EXPECT_EQ(scalar(QStringLiteral("Select PermString From Sys_Permission Where UserID=1 And RoleID=%1")
                       .arg(base + gSoftID)),
            QStringLiteral("|7|9|"));
  EXPECT_EQ(filter(), QStringLiteral("GroupID In (7,9,0)"));

  // A new login (another rights owner) never sees the rows read for the one before.
  exec("Insert Into Sys_Users (ID, ParentID, Name, Pwd, IsTemp, UserAuthID, PermID) Values (30, 0, 'Clerk', '', 0, 0, 0)");
  setRow(30, QStringLiteral("|5|"));
  gSys.UserID = 30;
  mdlRights::LoadUserPermission(0);
  ASSERT_EQ(gSys.PermUserID, 30);
  EXPECT_EQ(filter(), QStringLiteral("GroupID In (5,0)"));
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, GroupRightsHoldTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
