// A user made in the rights window who may only look at staff records: he is refused an add
// and a delete with the rights message, and the data file keeps its records.
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "admin/dlgPerm.h"

using namespace journey;

namespace {

class RightsJourney : public JourneyTest {};

TEST_F(RightsJourney, UserWhoMayOnlyViewIsRefusedAnAddAndADelete) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  addStaff(QStringLiteral("YG0001"), QStringLiteral("张三"));

  // 文件 → 用户设置: a new user under Admin, given the right to view staff records and no other.
  modal.answerDialog(QStringLiteral("dlgPerm"), [this](QDialog* d) {
    EXPECT_GT(addViewOnlyUser(modal, static_cast<dlgPerm*>(d), QStringLiteral("小李"), QStringLiteral("1192")), 0);
    return d->result();
  });
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("文件"), QStringLiteral("用户设置")}));
  EXPECT_EQ(fileValue("Select P.PermString From Sys_Permission P Inner Join Sys_Users U On U.ID=P.UserID "
                      "Inner Join Sys_Roles R On R.ID=P.RoleID Where U.Name='小李' And R.Code='1192'")
                .toString()
                .left(5),
            QStringLiteral("AXXXX"));

  switchUser(modal, mainWindow(), QStringLiteral("小李"));
  EXPECT_EQ(listedNames(), QStringList{QStringLiteral("张三")});

  // 增加: refused before the input dialog opens.
  modal.answer(rightsDenial(QStringLiteral("小李")), vbOK);
  clickToolButton(w->tbrTop[1], QStringLiteral("增加"));
  // 删除 on the listed record: refused before anything is asked or deleted.
  clickGridCell(w->grdPage, w->grdPage->FixedRows(), gridCol(w->grdPage, QStringLiteral("姓名")));
  modal.answer(rightsDenial(QStringLiteral("小李")), vbOK);
  clickToolButton(w->tbrTop[1], QStringLiteral("删除"));

  EXPECT_EQ(messages(), (QStringList{QStringLiteral("已经成功保存！"), rightsDenial(QStringLiteral("小李")),
                                     rightsDenial(QStringLiteral("小李"))}));
  EXPECT_EQ(fileValue("Select Count(*) From RS_Employee").toInt(), 1);
  EXPECT_EQ(listedNames(), QStringList{QStringLiteral("张三")});
}

}  // namespace

namespace {

// In permission-group mode the rights window's "用户设置" lists the users by permission group:
// a click on a group shows the users in it.
TEST_F(RightsJourney, UserSetListsTheUsersOfAPermissionGroup) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {"Insert Into Sys_PermGroup (ID, ParentID, OrderNo, Name) Values (1, 0, 1, '录入员')",
                        "Insert Into Sys_PermGroup (ID, ParentID, OrderNo, Name) Values (2, 0, 2, '审核员')",
                        "Insert Into Sys_Users (ID, ParentID, OrderNo, Code, Name, Pwd, PermID) "
                        "Values (5, 0, 5, 'li', '小李', '', 1)"});
  // The mode is switched with the check box and holds from the next opening.
  modal.answerDialog(QStringLiteral("dlgPerm"), [](QDialog* d) {
    auto* perm = static_cast<dlgPerm*>(d);
    // On the box itself, where a user clicks it.
    QStyleOptionButton box;
    box.initFrom(perm->chkUserPermGorup);
    clickAt(perm->chkUserPermGorup,
            perm->chkUserPermGorup->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box,
                                                           perm->chkUserPermGorup).center());
    EXPECT_TRUE(perm->chkUserPermGorup->isChecked());
    clickToolButton(perm->tblSel, QStringLiteral("退出"));
    return d->result();
  });
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("文件"), QStringLiteral("用户设置")}));
  QStringList listed;
  modal.answerDialog(QStringLiteral("dlgPerm"), [this, &listed](QDialog* d) {
    auto* perm = static_cast<dlgPerm*>(d);
    modal.answerDialog(QStringLiteral("dlgCustomer"), [&listed](QDialog* u) {
      EXPECT_EQ(u->windowTitle(), QStringLiteral("用户设置"));
      auto* users = u->findChild<frmDocument*>();
      EXPECT_TRUE(users && clickTreeItem(users->treeGroup, QStringLiteral("录入员")));
      if (users) listed = gridColumn(users->grdPage, QStringLiteral("用户名"));
      return int(QDialog::Rejected);
    });
    clickToolButton(perm->tbrTop, QStringLiteral("用户设置"));
    clickToolButton(perm->tblSel, QStringLiteral("退出"));
    return d->result();
  });
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("文件"), QStringLiteral("用户设置")}));
  EXPECT_EQ(listed, QStringList{QStringLiteral("小李")});
}

}  // namespace
