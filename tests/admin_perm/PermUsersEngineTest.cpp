// Users and their rights rows in the rights window, on a SQLite data file and on a PostgreSQL
// database made from the shipped script (skipped without a server): a deleted user takes his
// rights rows with him, a new user never takes an ID that still has rights attached, and no
// operation of the window strips the last administrator.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "rights/dlgAddUser.h"
#include "admin/dlgPerm.h"
#include "rights/mdlRights.h"
#include "admin_perm/PermSeed.h"
#include "support/ModalDriver.h"
#include "support/PgFixture.h"
#include "support/TempInstall.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"

namespace {

const QString kLastAdmin = QStringLiteral("至少要保留一个可以进入用户权限设置的管理员！");

// The small rights tree of PermSeed.h.
class PermUsersEngineTest : public ::testing::TestWithParam<Engine>, protected PermData {
 protected:
  void SetUp() override { openData(GetParam()); }
  void TearDown() override { closeData(); }
  void grantAdmin(qint32 owner) {
    exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (%1, 10, 'AAAA')").arg(owner));
    exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (%1, 11, 'AAAA')").arg(owner));
  }
  void addUser(qint32 id, qint32 parent, const QString& name) {
    exec(QStringLiteral("Insert Into Sys_Users (ID, ParentID, Name, Pwd, IsTemp, UserAuthID, PermID) "
                        "Values (%1, %2, '%3', '', 0, 0, 0)")
             .arg(id)
             .arg(parent)
             .arg(name));
  }
  void select(dlgPerm& dlg, qint32 id) { SelectPermUser(dlg, id); }
  // Adds a user through the add-user dialog; its new ID.
  qint32 addThroughDialog(const QString& name) {
    dlgAddUser dlg;
    modal.answerDialog(QStringLiteral("dlgAddUser"), [&](QDialog* d) {
      auto* a = static_cast<dlgAddUser*>(d);
      a->txtUserName->setText(name);
      a->cmdOK->click();
      if (a->isVisible()) a->cmdCancel->click();
      return d->result();
    });
    ShowModal(&dlg);
    EXPECT_EQ(dlg.ModalResult, 1);
    return dlg.mlngUserID;
  }

};

TEST_P(PermUsersEngineTest, ADeletedUsersRightsGoWithHimAndTheNextUserGetsNone) {
  addUser(22, 0, QStringLiteral("Keep"));
  addUser(23, 0, QStringLiteral("Old"));
  grantAdmin(23);
  exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (23, 12, 'AAAA')");
  dlgPerm dlg;
  dlg.Form_Load();
  select(dlg, 23);
  modal.answer(QStringLiteral("确实要删除用户：\r\n\r\nOld"), vbOK);
  dlg.UserDel(dlg.treeUser, *db, {}, true);
  EXPECT_EQ(scalar("Select Count(*) From Sys_Users Where ID=23"), QStringLiteral("0"));
  EXPECT_EQ(scalar("Select Count(*) From Sys_Permission Where UserID=23"), QStringLiteral("0"));
  EXPECT_EQ(mdlIndex::NodeByKey(dlg.treeUser, QStringLiteral("23K")), nullptr);

  // The newcomer takes the freed ID, and with it nothing: no administrator, no item rows.
  const qint32 id = addThroughDialog(QStringLiteral("Newcomer"));
  EXPECT_EQ(id, 23);
  EXPECT_EQ(scalar("Select Count(*) From Sys_Permission Where UserID=23"), QStringLiteral("0"));
  EXPECT_FALSE(mdlRights::IsUserValidOper(23, 1073, 1));
  EXPECT_TRUE(errors.empty());
}

TEST_P(PermUsersEngineTest, ANewUserNeverTakesAnIdThatStillHasRightsAttached) {
  // Administrator rows left behind by user 30, deleted before, while the users go up to 29;
  // and a user still bound to the deleted template 40.
  addUser(29, 0, QStringLiteral("Last"));
  grantAdmin(30);
  addUser(24, 0, QStringLiteral("Bound"));
  exec("Update Sys_Users Set UserAuthID=40 Where ID=24");
  const qint32 first = addThroughDialog(QStringLiteral("Newcomer"));
  EXPECT_EQ(first, 41);
  EXPECT_FALSE(mdlRights::IsUserValidOper(first, 1073, 1));
  // Without such leftovers the IDs follow on as before.
  EXPECT_EQ(addThroughDialog(QStringLiteral("Second")), 42);
}

TEST_P(PermUsersEngineTest, NoCommandOfTheWindowStripsTheLastAdministrator) {
  // Boss, in a group without rights, is the only administrator; 模板 is a template without rights.
  exec("Delete From Sys_Permission Where UserID=1");
  addUser(20, 0, QStringLiteral("组"));
  addUser(21, 20, QStringLiteral("Boss"));
  addUser(22, 20, QStringLiteral("模板"));
  exec("Update Sys_Users Set IsTemp=1 Where ID=22");
  grantAdmin(21);
  struct Case {
    const char* what;
    int command;
  };
  const Case cases[] = {{"copy the group's rights", 11}, {"bind to a template", 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dlgPerm dlg;
    dlg.ChooseTemplateDialog = [](qint32& id) { id = 22; return true; };
    dlg.Form_Load();
    select(dlg, 21);
    modal.answer(kLastAdmin, vbOK);
    dlg.OnCommand(c.command);
    EXPECT_EQ(scalar("Select Count(*) From Sys_Permission Where UserID=21"), QStringLiteral("2"));
    EXPECT_EQ(scalar("Select UserAuthID From Sys_Users Where ID=21"), QStringLiteral("0"));
    EXPECT_TRUE(mdlRights::IsUserValidOper(21, 1249, 1));
  }
  // With a second administrator both go through.
  grantAdmin(1);
  dlgPerm dlg;
  dlg.ChooseTemplateDialog = [](qint32& id) { id = 22; return true; };
  dlg.Form_Load();
  select(dlg, 21);
  modal.answer(QStringLiteral("已经成功复制了权限！"), vbOK);
  dlg.OnCommand(11);
  EXPECT_EQ(scalar("Select Count(*) From Sys_Permission Where UserID=21"), QStringLiteral("0"));
  grantAdmin(21);
  dlg.OnCommand(14);
  EXPECT_EQ(scalar("Select UserAuthID From Sys_Users Where ID=21"), QStringLiteral("22"));
  EXPECT_FALSE(mdlRights::IsUserValidOper(21, 1249, 1));
  EXPECT_TRUE(errors.empty());
}

TEST_P(PermUsersEngineTest, DeletingAPermissionGroupFreesItsMembersAndItsRows) {
  gSys.UsePermGroup = 1;
  exec("Insert Into Sys_PermGroup (ID, ParentID, OrderNo, Name) Values (5, 0, 1, '财务')");
  exec("Insert Into Sys_PermGroup (ID, ParentID, OrderNo, Name) Values (6, 5, 1, '出纳')");
  addUser(21, 0, QStringLiteral("Cashier"));
  exec("Update Sys_Users Set PermID=6 Where ID=21");
  exec("Insert Into Sys_Permission (ID, UserID, RoleID, PermString) Values (900, 6, 12, 'AAAA')");
  // Only the group's member is an administrator: the group stays.
  exec("Insert Into Sys_Permission (ID, UserID, RoleID, PermString) Values (901, 6, 10, 'AAAA')");
  exec("Insert Into Sys_Permission (ID, UserID, RoleID, PermString) Values (902, 6, 11, 'AAAA')");
  exec("Delete From Sys_Permission Where UserID=1");
  dlgPerm dlg;
  dlg.Form_Load();
  select(dlg, 6);
  modal.answer(QStringLiteral("确实要删除用户：\r\n\r\n出纳"), vbOK);
  modal.answer(kLastAdmin, vbOK);
  dlg.OnCommand(1037);
  EXPECT_EQ(scalar("Select Count(*) From Sys_PermGroup Where ID=6"), QStringLiteral("1"));
  EXPECT_EQ(scalar("Select Count(*) From Sys_Permission Where UserID=6"), QStringLiteral("3"));
  ASSERT_NE(mdlIndex::NodeByKey(dlg.treeUser, QStringLiteral("6K")), nullptr);

  // The toolbar's delete goes the same way.
  grantAdmin(1);
  modal.answer(QStringLiteral("确实要删除用户：\r\n\r\n出纳"), vbOK);
  dlg.tbrTop_ButtonClick(QStringLiteral("DelPerm"));
  EXPECT_EQ(scalar("Select Count(*) From Sys_PermGroup Where ID=6"), QStringLiteral("0"));
  EXPECT_EQ(scalar("Select Count(*) From Sys_Permission Where UserID=6"), QStringLiteral("0"));
  EXPECT_EQ(scalar("Select PermID From Sys_Users Where ID=21"), QStringLiteral("0"));
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, PermUsersEngineTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
