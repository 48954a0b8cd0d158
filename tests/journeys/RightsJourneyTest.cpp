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

// 小李 may read staff records but not their protected columns. While he works, an administrator
// at another workstation protects 电话: the staff window 小李 opens next, without logging in
// again, shows no phone number.
TEST_F(RightsJourney, AColumnProtectedDuringASessionIsHiddenInTheNextWindow) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  addStaff(QStringLiteral("YG0001"), QStringLiteral("张三"));
  const QString phone = QStringLiteral("13900001111");
  clickGridCell(w->grdPage, w->grdPage->FixedRows(), gridCol(w->grdPage, QStringLiteral("电话")));
  typeAtFocus(phone);
  pressAtFocus(Qt::Key_Return);
  ASSERT_EQ(fileValue(QStringLiteral("Select Tel From RS_Employee Where Code='YG0001'")).toString(), phone);
  modal.answerDialog(QStringLiteral("dlgPerm"), [this](QDialog* d) {
    EXPECT_GT(addUserWithRights(modal, static_cast<dlgPerm*>(d), QStringLiteral("小李"), QStringLiteral("1192"),
                                {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")}),
              0);
    return d->result();
  });
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("文件"), QStringLiteral("用户设置")}));
  switchUser(modal, mainWindow(), QStringLiteral("小李"));
  // What 小李 reads in a staff window: the list's visible cells.
  auto shown = [](frmDocument* doc) {
    EXPECT_TRUE(clickTreeItem(doc->treeGroup, QStringLiteral("所有")));
    return shownRows(doc->grdPage).join(QLatin1Char('\n'));
  };
  frmDocument* first = recordWindow();
  ASSERT_TRUE(first);
  EXPECT_TRUE(shown(first).contains(phone));

  // The administrator's copy stores the protection as its design command does.
  execFile(dataFile(), {QStringLiteral("Delete From Pub_ParmSet Where Code='fieldcrypt7001'"),
                        QStringLiteral("Insert Into Pub_ParmSet (ParentID, Code, Value) Values (0, 'fieldcrypt7001', 'Tel|')")});
  first->close();
  settle();
  QWidget* pane = findByName(mainWindow(), QStringLiteral("paneDoc"));
  QAbstractButton* staff = pane ? buttonByText(pane, QStringLiteral("人事管理")) : nullptr;
  ASSERT_TRUE(staff);
  click(staff);
  frmDocument* next = recordWindow();
  ASSERT_TRUE(next);
  const QString read = shown(next);
  EXPECT_TRUE(read.contains(QStringLiteral("张三"))) << read.toStdString();
  EXPECT_FALSE(read.contains(phone)) << read.toStdString();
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
