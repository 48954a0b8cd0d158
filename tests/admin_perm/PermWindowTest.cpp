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
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"

namespace {
const QString kSaved = QStringLiteral("已经成功保存！");

// The shipped template data file with a small rights tree: folder 1 holding the rights window
// (1073), the administrator item (1249) and one business item (500, audit not applicable).
class PermWindowTest : public TempInstallTest {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    mdlRights::ResetRights();
    gSoftID = 17;
    previousSink_ = SetErrorSink([this](const ErrorRecord& r) { errors.push_back(r); });
    const QString path = install.root() + QStringLiteral("/data.sys");
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(install.dataPath() + QStringLiteral("/tmpqx.sys"), path));
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    db = std::make_shared<DataLink>();
    db->DBSource = path;
    ASSERT_TRUE(db->Open()) << db->LastError().toStdString();
    gSys.DB = db;
    gSys.DBVer = 19;
    gSoft.RoleStrIndex = QStringLiteral("1");
    exec("Delete From Sys_Roles");
    exec("Delete From Sys_Permission");
    exec("Insert Into Sys_Roles (ID, ParentID, Code, Name, PermString, OrderNo) Values (1, 0, '0', 'root', '', 1)");
    exec("Insert Into Sys_Roles (ID, ParentID, Code, Name, PermString, OrderNo) Values (10, 1, '1073', '用户', 'AAAA', 1)");
    exec("Insert Into Sys_Roles (ID, ParentID, Code, Name, PermString, OrderNo) Values (11, 1, '1249', '管理', 'AAAA', 2)");
    exec("Insert Into Sys_Roles (ID, ParentID, Code, Name, PermString, OrderNo) Values (12, 1, '500', '单据', 'XXXXS', 3)");
    exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (1, 10, 'AAAA')");
    exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (1, 11, 'AAAA')");
    gSys.UserID = 1;
    gSys.UserName = QStringLiteral("Admin");
    mdlRights::LoadUserPermission(0);
  }
  void TearDown() override {
    SetErrorSink(previousSink_);
    mdlRights::ResetRights();
    db.reset();
    ResetSysGlobals();
  }
  void exec(const QString& sql) { ASSERT_TRUE(db->Execute(sql)) << db->LastError().toStdString(); }
  QString scalar(const QString& sql) {
    RecordsetPtr rs = db->OpenRs(sql);
    return rs && !rs->Eof() ? rs->Value(0).toString() : QStringLiteral("<none>");
  }
  void select(dlgPerm& dlg, qint32 id) {
    QTreeWidgetItem* nd = mdlIndex::NodeByKey(dlg.treeUser, QString::number(id) + QLatin1Char('K'));
    ASSERT_NE(nd, nullptr) << id;
    dlg.treeUser->setCurrentItem(nd);
    dlg.treeUser_NodeClick(nd);
  }
  int rowOf(dlgPerm& dlg, const QString& msgId) {
    for (int r = 2; r < dlg.grdPage->Rows(); ++r)
      if (dlg.grdPage->TextMatrix(r, 0) == msgId) return r;
    return -1;
  }
  void tick(dlgPerm& dlg, const QString& msgId, const QString& col, bool on) {
    dlg.grdPage->SetTextMatrix(rowOf(dlg, msgId), dlg.grdPage->ColIndex(col),
                               on ? QStringLiteral("True") : QStringLiteral("False"));
  }

  std::shared_ptr<DataLink> db;
  std::vector<ErrorRecord> errors;
  ModalDriver modal;

 private:
  ErrorSink previousSink_;
};

TEST_F(PermWindowTest, RightsSavedForANewUserAreWhatHisLoginGets) {
  // Names with a quote and CJK text go through to the tree and the login.
  exec("Insert Into Sys_Users (ID, ParentID, Name, Pwd) Values (20, 0, '财务''组', '')");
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
  tick(dlg, "500", "R5", true);
  tick(dlg, "500", "R3", false);
  modal.answer(kSaved, vbOK);
  dlg.tblSel_ButtonClick(QStringLiteral("Save"));
  EXPECT_EQ(scalar("Select PermString From Sys_Permission Where UserID=21 And RoleID=12"),
            QStringLiteral("AXXXSXXXXXXXXXX"));
  EXPECT_EQ(scalar("Select PermString From Sys_Permission Where UserID=21 And RoleID=100017"), QStringLiteral("|"));

  gSys.UserID = 21;
  gSys.UserName = QStringLiteral("王'五");
  mdlRights::LoadUserPermission(0);
  EXPECT_FALSE(mdlRights::IsNotValidOper(500, 1));
  EXPECT_TRUE(mdlRights::IsNotValidOper(500, 3));
  EXPECT_TRUE(mdlRights::IsNotValidOper(500, 5));
  EXPECT_FALSE(mdlRights::AdminCheck());
  EXPECT_TRUE(mdlRights::DenialText().startsWith(QStringLiteral("用户王'五没有对该操作的权限")));
  EXPECT_TRUE(errors.empty());
}

TEST_F(PermWindowTest, TheLastAdministratorKeepsTheRightsWindow) {
  exec("Insert Into Sys_Users (ID, ParentID, Name, Pwd) Values (21, 0, 'Boss', '')");
  dlgPerm dlg;
  dlg.Form_Load();
  // Stripping Admin while he is the only administrator is refused and writes nothing.
  select(dlg, 1);
  dlg.SelectPerm(QStringLiteral("unselall"));
  modal.answer(QStringLiteral("至少要保留一个可以进入用户权限设置的管理员！"), vbOK);
  dlg.SavePermission();
  EXPECT_EQ(scalar("Select PermString From Sys_Permission Where UserID=1 And RoleID=10"), QStringLiteral("AAAA"));
  // With a second administrator the same save goes through.
  exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (21, 10, 'A')");
  exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (21, 11, 'A')");
  modal.answer(kSaved, vbOK);
  dlg.SavePermission();
  EXPECT_EQ(scalar("Select PermString From Sys_Permission Where UserID=1 And RoleID=10"),
            QStringLiteral("XXXXXXXXXXXXXXX"));
  // Now Boss is the last one: deleting him is refused although his name is not "Admin".
  select(dlg, 21);
  modal.answer(QStringLiteral("至少要保留一个可以进入用户权限设置的管理员！"), vbOK);
  dlg.UserDel(dlg.treeUser, *db, {}, true);
  EXPECT_EQ(scalar("Select Name From Sys_Users Where ID=21"), QStringLiteral("Boss"));
}

TEST_F(PermWindowTest, GroupRightsCopyAndTemplateBinding) {
  exec("Insert Into Sys_Users (ID, ParentID, Name, Pwd) Values (20, 0, '组', '')");
  exec("Insert Into Sys_Users (ID, ParentID, Name, Pwd, IsTemp, UserAuthID) Values (21, 20, '张三', '', 0, 0)");
  exec("Insert Into Sys_Users (ID, ParentID, Name, Pwd, IsTemp, UserAuthID) Values (22, 20, '模板', '', 1, 0)");
  exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (20, 12, 'AAXX')");
  exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (21, 11, 'AAAA')");
  dlgPerm dlg;
  dlg.Form_Load();
  select(dlg, 21);
  modal.answer(QStringLiteral("已经成功复制了权限！"), vbOK);
  dlg.OnCommand(11);
  EXPECT_EQ(scalar("Select Count(*) From Sys_Permission Where UserID=21"), QStringLiteral("1"));
  EXPECT_EQ(scalar("Select PermString From Sys_Permission Where UserID=21 And RoleID=12"), QStringLiteral("AAXX"));
  EXPECT_EQ(dlg.grdPage->TextMatrix(rowOf(dlg, "500"), dlg.grdPage->ColIndex("R2")), QStringLiteral("True"));

  // Bound to the template, the user's own save is refused and his rights are the template's.
  dlg.ChooseTemplateDialog = [](qint32& id) { id = 22; return true; };
  dlg.OnCommand(14);
  EXPECT_EQ(scalar("Select UserAuthID From Sys_Users Where ID=21"), QStringLiteral("22"));
  EXPECT_TRUE(dlg.windowTitle().endsWith(QStringLiteral("-[模板]")));
  modal.answer(QStringLiteral("用户[张三]是取了权限模板[模板]"), vbOK, ModalDriver::Contains);
  dlg.SavePermission();
  EXPECT_EQ(scalar("Select PermString From Sys_Permission Where UserID=21 And RoleID=12"), QStringLiteral("AAXX"));
  // Choosing no entry removes the binding.
  dlg.ChooseTemplateDialog = [](qint32& id) { id = 0; return true; };
  dlg.OnCommand(14);
  EXPECT_EQ(scalar("Select UserAuthID From Sys_Users Where ID=21"), QStringLiteral("0"));
  EXPECT_TRUE(errors.empty());
}
}  // namespace
