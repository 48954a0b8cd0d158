#include <gtest/gtest.h>

#include "app_start/AppStartFixture.h"
#include "rights/clsPerm.h"
#include "support/ModalDriver.h"

using namespace mdlRights;

namespace {
const QString kDenial = QStringLiteral(
    "用户李四没有对该操作的权限，请联系管理员为您开通权限！\r\r"
    "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
}

// The shipped template: Admin may do everything, a new user gets the defaults.
TEST_F(AppStartTest, ShippedAdministratorHoldsEveryRightAndOthersAreNoAdministrators) {
  loginAs(1, "Admin");
  EXPECT_EQ(gSys.PermUserID, 1);
  EXPECT_TRUE(AdminCheck());
  for (qint32 item : {1073, 1249, 1029, 1184, 1186, 1187, 1193, 1182, 1133})
    for (int oper : {1, 2, 3, 4, 5, 6, 7, 10, 11}) EXPECT_FALSE(IsNotValidOper(item, oper)) << item << "/" << oper;

  exec("Insert Into Sys_Users (ID, ParentID, Name, Pwd) Values (2, 0, '李四', '')");
  loginAs(2, "李四");
  EXPECT_FALSE(AdminCheck());
  EXPECT_TRUE(IsNotValidOper(1184, 1));
  EXPECT_FALSE(IsNotValidOper(1077, 1));
  EXPECT_FALSE(IsNotValidOper(1133, 4));
  EXPECT_TRUE(IsNotValidOper(1133, 10));  // strict fields stay strict for ordinary users
  EXPECT_TRUE(errors.empty());
}

class RightsTreeTest : public AppStartTest {
 protected:
  void SetUp() override {
    AppStartTest::SetUp();
    exec("Delete From Sys_Roles");
    exec("Delete From Sys_Permission");
    // 1 root / 10 item 500; 11 / 12 / 13 item 600 three folders deep; 14 and (in 20) 15 share
    // the code 700; 16 item 800 without a string.
    exec("Insert Into Sys_Roles (ID, ParentID, Code, Name, PermString) Values (1, 0, '0', 'root', '')");
    exec("Insert Into Sys_Roles (ID, ParentID, Code, Name, PermString) Values (10, 1, '500', 'a', 'AXXXXXX')");
    exec("Insert Into Sys_Roles (ID, ParentID, Code, Name, PermString) Values (11, 1, '', 'f1', '')");
    exec("Insert Into Sys_Roles (ID, ParentID, Code, Name, PermString) Values (12, 11, 'x', 'f2', '')");
    exec("Insert Into Sys_Roles (ID, ParentID, Code, Name, PermString) Values (13, 12, '600', 'deep', 'AAAAAAA')");
    exec("Insert Into Sys_Roles (ID, ParentID, Code, Name, PermString) Values (14, 1, '700', 'dup1', 'XAXX')");
    exec("Insert Into Sys_Roles (ID, ParentID, Code, Name, PermString) Values (20, 1, '0', 'f3', '')");
    exec("Insert Into Sys_Roles (ID, ParentID, Code, Name, PermString) Values (15, 20, '700', 'dup2', 'AAAA')");
    exec("Insert Into Sys_Roles (ID, ParentID, Code, Name, PermString) Values (16, 1, '800', 'none', Null)");
    exec("Insert Into Sys_Roles (ID, ParentID, Code, Name, PermString) Values (17, 1, '900', 'sa', 'ASA')");
    exec("Insert Into Sys_PermGroup (ID, Name) Values (9, '会计')");
    exec("Insert Into Sys_Users (ID, ParentID, Name, IsTemp, UserAuthID, PermID) Values (5, 1, '李四', 0, 0, 0)");
    exec("Insert Into Sys_Users (ID, ParentID, Name, IsTemp, UserAuthID, PermID) Values (6, 1, 'Tpl', 1, 0, 0)");
    exec("Insert Into Sys_Users (ID, ParentID, Name, IsTemp, UserAuthID, PermID) Values (7, 1, 'Wang', 0, 6, 0)");
    exec("Insert Into Sys_Users (ID, ParentID, Name, IsTemp, UserAuthID, PermID) Values (8, 1, 'Zhao', 0, 0, 9)");
  }
  void grant(int owner, int roleId, const QString& perm) {
    exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (%1, %2, '%3')")
             .arg(owner)
             .arg(roleId)
             .arg(perm));
  }
};

TEST_F(RightsTreeTest, RightsOwnerFollowsGroupTemplateOrUser) {
  struct Case {
    const char* what;
    int usePermGroup, dbVer, user, owner;
    const char* authName;
    int isTemp;
  } cases[] = {
      {"own owner", 0, 19, 5, 5, "?", 0},
      {"template borrowed", 0, 19, 7, 6, "Tpl", 0},
      {"template user himself", 0, 19, 6, 6, "?", 1},
      {"permission group", 1, 19, 8, 9, "会计", -1},
      {"no permission group", 1, 19, 5, 5, "?", -1},
      {"old data file", 0, 13, 7, 7, "?", -1},
      {"unknown user", 0, 19, 99, 99, "?", -1},
  };
  for (const Case& c : cases) {
    gSys.UsePermGroup = c.usePermGroup;
    gSys.DBVer = c.dbVer;
    qint32 isTemp = -1;
    QString authName = "?";
    EXPECT_EQ(GetPermUserID(c.user, isTemp, authName), c.owner) << c.what;
    EXPECT_EQ(authName, QString::fromUtf8(c.authName)) << c.what;
    EXPECT_EQ(isTemp, c.isTemp) << c.what;
  }
}

TEST_F(RightsTreeTest, DefaultsOverridesAndStringPositions) {
  grant(5, 13, "XAX");       // replaces the whole default of an item three folders deep
  grant(6, 10, "AAAA");      // another owner's row changes nothing for user 5
  loginAs(5, "李四");

  struct Case {
    qint32 item;
    int oper;
    bool refused;
  } cases[] = {
      {500, 1, false}, {500, 2, true},  {500, 7, true}, {500, 8, true},  // A + six X; past the end
      {600, 1, true},  {600, 2, false}, {600, 4, true},                   // override, shorter string
      {700, 1, true},  {700, 2, false},                                   // first item read wins
      {800, 1, true},                                                     // no string: nothing allowed
      {900, 2, true},  {900, 3, false},                                   // "S" refuses like "X"
      {4242, 1, false}, {0, 3, false},                                    // not in the tree: allowed
  };
  for (const Case& c : cases) EXPECT_EQ(IsNotValidOper(c.item, c.oper), c.refused) << c.item << "/" << c.oper;
  EXPECT_EQ(UserPermDict().value("5K600").RoleID, "13");

  // A template user's rights are borrowed whole; the borrower's own rows are ignored.
  grant(7, 10, "XXXX");
  loginAs(7, "Wang");
  EXPECT_EQ(gSys.PermUserID, 6);
  EXPECT_FALSE(IsNotValidOper(500, 4));

  // Loading again gives the same dictionary, and sees rights saved in between.
  const auto before = UserPermDict().keys();
  grant(6, 14, "AAAA");
  loginAs(7, "Wang");
  EXPECT_EQ(UserPermDict().keys().size(), before.size());
  EXPECT_FALSE(IsNotValidOper(700, 1));
  EXPECT_TRUE(errors.empty());
}

TEST_F(RightsTreeTest, RootFoldersOfTheModuleLimitTheTree) {
  gSoft.RoleStrIndex = "11";
  loginAs(5, "李四");
  EXPECT_TRUE(UserPermDict().contains("5K600"));
  EXPECT_FALSE(UserPermDict().contains("5K500"));
  EXPECT_FALSE(IsNotValidOper(500, 2));  // outside the module's tree

  // A root list that is not a list of numbers never reaches the statement.
  gSoft.RoleStrIndex = "11) Or (1=1";
  loginAs(5, "李四");
  EXPECT_TRUE(UserPermDict().isEmpty());
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front().procedure, "InitUserRoles");
}

TEST_F(RightsTreeTest, FailedOverrideStepKeepsDefaultsAndLogsOnce) {
  exec("Drop Table Sys_Permission");
  loginAs(5, "李四");
  EXPECT_FALSE(IsNotValidOper(500, 1));
  EXPECT_TRUE(IsNotValidOper(500, 2));
  // Override step and report step each leave one record.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].source, "mdlSystem");
  EXPECT_EQ(errors[0].procedure, "InitUserPermission");
  EXPECT_EQ(errors[1].procedure, "InitUserRptPerm");
}

TEST_F(RightsTreeTest, DenialMessageIsShownOnceOnRefusalOnly) {
  loginAs(5, "李四");
  ModalDriver modal;
  modal.answer(kDenial, vbOK);
  EXPECT_FALSE(IsNotValidOperMsg(600, 1));
  EXPECT_TRUE(IsNotValidOperMsg(500, 2));
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  EXPECT_EQ(modal.shown()[0].buttons, vbOKOnly);
  // An invalid operation is the caller's error, not a refusal.
  EXPECT_THROW(IsNotValidOper(500, 0), VbError);
}

TEST_F(RightsTreeTest, ReportRights) {
  ModalDriver modal;
  const QString refusal = QStringLiteral(
      "用户李四没有对该报表查询的权限，请联系管理员为您开通权限！\r\r"
      "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
  modal.answer(refusal, vbOK).reusable();

  // Before any login, and for an owner without a report row, every report is refused.
  gSys.UserName = "李四";
  EXPECT_FALSE(IsValidRptPerm(12));
  grant(5, 100017, "|12|20|");
  loginAs(5, "李四");
  EXPECT_TRUE(IsValidRptPerm(12));
  EXPECT_FALSE(IsValidRptPerm(2));
  EXPECT_EQ(modal.shown().size(), 2u);
}

TEST_F(RightsTreeTest, UserRightsFromTablesAndDataGroupLists) {
  // Another user's right is his owner's row for the item, or the item's default where he has
  // none: what his own login holds (the default of 700 is that of the item the login reads).
  grant(5, 10, "XAXXXXX");
  EXPECT_TRUE(IsUserValidOper(5, 500, 2));
  EXPECT_FALSE(IsUserValidOper(5, 500, 1));
  EXPECT_TRUE(IsUserValidOper(5, 600, 1));
  EXPECT_FALSE(IsUserValidOper(5, 999, 1));  // no such item
  EXPECT_FALSE(IsUserValidOper(5, 500, 0));  // any error is a refusal

  loginAs(5, "李四");
  for (int item : {500, 600, 700, 800, 900})
    for (int oper : {1, 2, 3, 4}) EXPECT_EQ(IsUserValidOper(5, item, oper), !IsNotValidOper(item, oper)) << item << "/" << oper;
  EXPECT_EQ(GetPermGroupIDList(0, 0), "");
  EXPECT_EQ(GetPermGroupIDList(170000, 0), "all");
  grant(5, 170017, "|5|");
  grant(5, 110017, "|3|12|");
  grant(5, 120017, "|");
  EXPECT_EQ(GetPermGroupIDList(170000, 0), "5");
  EXPECT_EQ(GetPermGroupIDList(110000, 17), "3,12");
  EXPECT_EQ(GetPermGroupIDList(120000, 0), "");

  // The per-table row replaces an entry of the same key.
  InitUserRptPerm(170000, 5);
  EXPECT_EQ(UserPermDict().value("5K170017").PermString, "|5|");
  exec("Update Sys_Permission Set PermString='|6|' Where RoleID=170017");
  InitUserRptPermEx(170000, 5);
  EXPECT_EQ(UserPermDict().value("5K170017").PermString, "|6|");
}

TEST(RightsNumbers, GroupBasesPagesAndGrids) {
  const struct {
    const char* table;
    qint32 base;
  } bases[] = {{"RS_Employee", 170000}, {"rs_employee", 170000}, {"JXC_CK", 102000}, {"pub_cjb", 105000},
               {"Sys_UGroup", 130000},  {"HT_GCB", 140000},      {"yl_sp", 2740000}, {"OA_FlowGroup", 380000},
               {"RS_Other", 0},         {"", 0}};
  for (const auto& b : bases) EXPECT_EQ(GetGroupPermMsgID(b.table), b.base) << b.table;

  gSoftID = 17;
  EXPECT_EQ(GetPropPageMsgID(4, 0, 305), 0);
  EXPECT_EQ(GetPropPageMsgID(4, 5, 305), 10305);
  EXPECT_EQ(GetPropPageMsgID(4, 6, 305), 10305);
  gSoftID = 82;
  EXPECT_EQ(GetPropPageMsgID(4, 0, 305), 200482);
  gSoftID = 0;
  EXPECT_EQ(GetGridMsgID(305), 10305);
}

TEST(RightsNumbers, PermObject) {
  clsPerm p;
  p.UserID = 3;
  p.MsgID = 1073;
  p.PermString = "AXA";
  EXPECT_EQ(p.key(), "3K1073");
  EXPECT_TRUE(p.IsValidOperByKey("cmd3"));
  EXPECT_FALSE(p.IsValidOperByKey("cmd2"));
  EXPECT_THROW(p.IsValidOper(0), VbError);
  p.PermString = "|3|12|40|";
  EXPECT_TRUE(p.IsValidRpt(12));
  EXPECT_FALSE(p.IsValidRpt(2));
}
