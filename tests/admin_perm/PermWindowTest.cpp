/*
 * Drives the rights window on a SQLite data file and checks that the grid, the rows a save stores
 * in Sys_Permission and the answers of mdlRights agree. A test adds users by SQL, loads dlgPerm,
 * clicks a user through select, ticks cells or runs a command, and reads the result back with
 * scalar. Users are inserted before Form_Load, because select looks for their nodes in the loaded
 * tree. The reply to a message box is queued before the call that opens it. Grid column Rn stands
 * for character n of PermString.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "admin/dlgPerm.h"
#include "rights/mdlRights.h"
#include "admin_perm/PermSeed.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"

namespace {
const QString kSaved = QStringLiteral("已经成功保存！");

// The shipped template data file with the small rights tree of PermSeed.h.
class PermWindowTest : public ::testing::Test, protected PermData {
 protected:
  void SetUp() override { openData(Engine::File); }
  void TearDown() override { closeData(); }
  // Finds an item's grid row by the message ID in column 0. The search starts at 2 because row 0
  // is the header and row 1 the select-all row. An item that is not listed gives -1, which tick
  // passes on unchecked, so callers name seeded items.
  int rowOf(dlgPerm& dlg, const QString& msgId) {
    for (int r = 2; r < dlg.grdPage->Rows(); ++r)
      if (dlg.grdPage->TextMatrix(r, 0) == msgId) return r;
    return -1;
  }
  // Sets one rights cell as text, the form in which the grid holds its check marks; col is a
  // column key such as "R3", not an index.
  void tick(dlgPerm& dlg, const QString& msgId, const QString& col, bool on) {
    dlg.grdPage->SetTextMatrix(rowOf(dlg, msgId), dlg.grdPage->ColIndex(col),
                               on ? QStringLiteral("True") : QStringLiteral("False"));
  }

};

TEST_F(PermWindowTest, RightsSavedForANewUserAreWhatHisLoginGets) {
  // Names with a quote and CJK text go through to the tree and the login.
  exec("Insert Into Sys_Users (ID, ParentID, Name, Pwd) Values (20, 0, '财务''组', '')");
  // The doubled quote is SQL escaping: the stored name is 王'五, which the window title and the
  // denial text below must show unchanged.
  exec("Insert Into Sys_Users (ID, ParentID, Name, Pwd) Values (21, 20, '王''五', '')");
  dlgPerm dlg;
  dlg.Form_Load();
  select(dlg, 21);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("权限管理[王'五]"));
  ASSERT_EQ(dlg.grdPage->Rows(), 5);  // header, select-all row, three items
  EXPECT_EQ(dlg.grdPage->TextMatrix(1, 1), QStringLiteral("全选列"));
  // Grant view and edit of 500, then revoke edit again; audit stays "S".
  tick(dlg, "500", "R1", true);
  tick(dlg, "500", "R3", true);
  // Item 500 has S at position 5 of its default "XXXXS", so this tick must not turn into an A when
  // the row is saved.
  tick(dlg, "500", "R5", true);
  tick(dlg, "500", "R3", false);
  modal.answer(kSaved, vbOK);
  dlg.tblSel_ButtonClick(QStringLiteral("Save"));
  // Position 1 is granted, 3 was granted and revoked, 5 keeps its S, and the string is filled up
  // with X to 15 characters.
  EXPECT_EQ(scalar("Select PermString From Sys_Permission Where UserID=21 And RoleID=12"),
            QStringLiteral("AXXXSXXXXXXXXXX"));
  // The save also writes a row for data groups: 100017 is 100000 plus the gSoftID of 17 set by
  // openData, and a lone "|" is a list without any group.
  EXPECT_EQ(scalar("Select PermString From Sys_Permission Where UserID=21 And RoleID=100017"), QStringLiteral("|"));

  // Logs the user in the way openData does for Admin: the globals first, then LoadUserPermission,
  // which reads the rights for them. Without the reload the checks below would still answer for
  // Admin.
  gSys.UserID = 21;
  gSys.UserName = QStringLiteral("王'五");
  mdlRights::LoadUserPermission(0);
  // IsNotValidOper is true for a refusal, so false here means that operation 1 is allowed.
  EXPECT_FALSE(mdlRights::IsNotValidOper(500, 1));
  EXPECT_TRUE(mdlRights::IsNotValidOper(500, 3));
  EXPECT_TRUE(mdlRights::IsNotValidOper(500, 5));
  EXPECT_FALSE(mdlRights::AdminCheck());
  EXPECT_TRUE(mdlRights::DenialText().startsWith(QStringLiteral("用户王'五没有对该操作的权限")));
  EXPECT_TRUE(errors.empty());
}

// An owner without rows holds each item's default: the window shows it, the check for another
// user answers it, and a save at once writes it, so nothing he may do changes.
TEST_F(PermWindowTest, AnOwnerWithoutRowsIsShownTheDefaultsHeHoldsAndSavedAsShown) {
  // The default allows positions 1 to 7 and refuses 8 to 15, which gives the table below an
  // allowed R4 and a refused R10 on the same item.
  exec("Insert Into Sys_Roles (ID, ParentID, Code, Name, PermString, OrderNo) Values (13, 1, '1175', '商品管理', "
       "'AAAAAAAXXXXXXXX', 4)");
  exec("Insert Into Sys_Users (ID, ParentID, Name, Pwd) Values (21, 0, '小李', '')");
  dlgPerm dlg;
  dlg.Form_Load();
  select(dlg, 21);
  const auto cell = [&](const QString& msgId, const QString& col) {
    return dlg.grdPage->TextMatrix(rowOf(dlg, msgId), dlg.grdPage->ColIndex(col));
  };
  struct Shown {
    const char* msgId;
    const char* col;
    int oper;
    const char* text;
  };
  // Each entry pairs a grid column with the operation number of the same right. The three seeded
  // items start with X and so show "False" at R1.
  const Shown shown[] = {{"1175", "R1", 1, "True"},  {"1175", "R4", 4, "True"},  {"1175", "R10", 10, "False"},
                         {"1073", "R1", 1, "False"}, {"1249", "R1", 1, "False"}, {"500", "R1", 1, "False"}};
  for (const Shown& s : shown) {
    SCOPED_TRACE(std::string(s.msgId) + "/" + s.col);
    EXPECT_EQ(cell(QString::fromUtf8(s.msgId), QString::fromUtf8(s.col)), QString::fromUtf8(s.text));
    // The check is asked about user 21 while Admin stays logged in, so it must work from that
    // user's own defaults and not from the rights loaded at login.
    EXPECT_EQ(mdlRights::IsUserValidOper(21, QString::fromUtf8(s.msgId).toInt(), s.oper),
              QString::fromUtf8(s.text) == QStringLiteral("True"));
  }
  // An S is neither granted nor refused; the window marks such a cell by its back colour.
  EXPECT_EQ(dlg.grdPage->Cell(flexcpBackColor, rowOf(dlg, "500"), dlg.grdPage->ColIndex("R5")).toInt(), 0x0000FF);

  modal.answer(kSaved, vbOK);
  dlg.SavePermission();
  EXPECT_EQ(scalar("Select PermString From Sys_Permission Where UserID=21 And RoleID=13"),
            QStringLiteral("AAAAAAAXXXXXXXX"));
  // The seeded default has four characters; the save writes the same rights at the full length of
  // 15.
  EXPECT_EQ(scalar("Select PermString From Sys_Permission Where UserID=21 And RoleID=10"),
            QStringLiteral("XXXXXXXXXXXXXXX"));
  EXPECT_EQ(scalar("Select PermString From Sys_Permission Where UserID=21 And RoleID=12"),
            QStringLiteral("XXXXSXXXXXXXXXX"));
  // Now that user 21 has rows, the same questions are answered from them instead of from the
  // defaults, and the answers must not differ.
  for (const Shown& s : shown)
    EXPECT_EQ(mdlRights::IsUserValidOper(21, QString::fromUtf8(s.msgId).toInt(), s.oper),
              QString::fromUtf8(s.text) == QStringLiteral("True"))
        << s.msgId << "/" << s.col;
  EXPECT_TRUE(errors.empty());
}

// An administrator here is an owner with rights on both 1073 (role 10) and 1249 (role 11). The
// seed gives them to Admin alone.
TEST_F(PermWindowTest, TheLastAdministratorKeepsTheRightsWindow) {
  exec("Insert Into Sys_Users (ID, ParentID, Name, Pwd) Values (21, 0, 'Boss', '')");
  dlgPerm dlg;
  dlg.Form_Load();
  // Stripping Admin while he is the only administrator is refused and writes nothing.
  select(dlg, 1);
  // Clears the ticks in the grid only; the database is not touched until SavePermission.
  dlg.SelectPerm(QStringLiteral("unselall"));
  modal.answer(QStringLiteral("至少要保留一个可以进入用户权限设置的管理员！"), vbOK);
  dlg.SavePermission();
  EXPECT_EQ(scalar("Select PermString From Sys_Permission Where UserID=1 And RoleID=10"), QStringLiteral("AAAA"));
  // With a second administrator the same save goes through.
  exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (21, 10, 'A')");
  // A one-character string is enough to count as administrator, since position 1 is the one that
  // matters.
  exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (21, 11, 'A')");
  modal.answer(kSaved, vbOK);
  // The user is not selected again: the refused save left the cleared grid as it was, and this
  // call stores it.
  dlg.SavePermission();
  EXPECT_EQ(scalar("Select PermString From Sys_Permission Where UserID=1 And RoleID=10"),
            QStringLiteral("XXXXXXXXXXXXXXX"));
  // Now Boss is the last one: deleting him is refused although his name is not "Admin".
  select(dlg, 21);
  modal.answer(QStringLiteral("至少要保留一个可以进入用户权限设置的管理员！"), vbOK);
  // Only the refusal is queued, without a reply to the delete question, so the check has to come
  // before the user is asked to confirm.
  dlg.UserDel(dlg.treeUser, *db, {}, true);
  EXPECT_EQ(scalar("Select Name From Sys_Users Where ID=21"), QStringLiteral("Boss"));
}

TEST_F(PermWindowTest, GroupRightsCopyAndTemplateBinding) {
  exec("Insert Into Sys_Users (ID, ParentID, Name, Pwd) Values (20, 0, '组', '')");
  exec("Insert Into Sys_Users (ID, ParentID, Name, Pwd, IsTemp, UserAuthID) Values (21, 20, '张三', '', 0, 0)");
  exec("Insert Into Sys_Users (ID, ParentID, Name, Pwd, IsTemp, UserAuthID) Values (22, 20, '模板', '', 1, 0)");
  exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (20, 12, 'AAXX')");
  // This row is not among the group's rights, so it shows below whether the copy replaces the
  // user's rows or adds to them.
  exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (21, 11, 'AAAA')");
  dlgPerm dlg;
  dlg.Form_Load();
  select(dlg, 21);
  modal.answer(QStringLiteral("已经成功复制了权限！"), vbOK);
  dlg.OnCommand(11);
  // One row is left: the row for role 11 is gone and the group's single row has taken its place.
  EXPECT_EQ(scalar("Select Count(*) From Sys_Permission Where UserID=21"), QStringLiteral("1"));
  EXPECT_EQ(scalar("Select PermString From Sys_Permission Where UserID=21 And RoleID=12"), QStringLiteral("AAXX"));
  // The grid is refreshed by the command itself; R2 is the second A of "AAXX".
  EXPECT_EQ(dlg.grdPage->TextMatrix(rowOf(dlg, "500"), dlg.grdPage->ColIndex("R2")), QStringLiteral("True"));

  // Bound to the template, the user's own save is refused and his rights are the template's.
  dlg.ChooseTemplateDialog = [](qint32& id) { id = 22; return true; };
  dlg.OnCommand(14);
  EXPECT_EQ(scalar("Select UserAuthID From Sys_Users Where ID=21"), QStringLiteral("22"));
  EXPECT_TRUE(dlg.windowTitle().endsWith(QStringLiteral("-[模板]")));
  modal.answer(QStringLiteral("用户[张三]是取了权限模板[模板]"), vbOK, ModalDriver::Contains);
  dlg.SavePermission();
  // Binding leaves the user's own rows in the table; they are merely not the ones in force while
  // UserAuthID is set.
  EXPECT_EQ(scalar("Select PermString From Sys_Permission Where UserID=21 And RoleID=12"), QStringLiteral("AAXX"));
  // Choosing no entry removes the binding.
  dlg.ChooseTemplateDialog = [](qint32& id) { id = 0; return true; };
  dlg.OnCommand(14);
  EXPECT_EQ(scalar("Select UserAuthID From Sys_Users Where ID=21"), QStringLiteral("0"));
  EXPECT_TRUE(errors.empty());
}
}  // namespace
