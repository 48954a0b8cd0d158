// The server edition from nothing: a first start pointed at an empty PostgreSQL server offers
// to create the project database and a first account set; the user logs in and adds a record.
// A second computer, set up with the same server, logs in as a second user and sees it.
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QUuid>
#include <optional>

#include "system/dlgInputDB.h"
#include "accounts/dlgWzdFile.h"
#include "app/mdlMain.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/os/IniProfile.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "admin/dlgPerm.h"
#include "rights/mdlRights.h"
#include "support/PgFixture.h"
#include "support/UpgradeFixture.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"
#include "system/mdlSystem.h"

using namespace journey;

namespace {

class ServerJourney : public JourneyTest {
 protected:
  void TearDown() override {
    JourneyTest::TearDown();
    // The databases the journey made are dropped, so that it can run again on the same server.
    PgScratchConn admin(QStringLiteral("postgres"));
    for (const QString& db : {dataFileDb, projectDb})
      if (admin.ok()) admin.exec(QStringLiteral("Drop Database If Exists ") + db + QStringLiteral(" With (Force)"));
  }

  // "SysInfo.ini" [DBSet] of a computer that works on the server, naming this run's project
  // database; the connection trace of the shipped debug setting is left out of the error log.
  void pointAtServer(const TempInstall& computer) {
    const PgServer server = PgServer::FromEnvironment();
    const QString ini = computer.file(QStringLiteral("SysInfo.ini"));
    IniProfile::WriteString(ini, "DBSet", "DBType", "1");
    IniProfile::WriteString(ini, "DBSet", "DBSource", server.source());
    IniProfile::WriteString(ini, "DBSet", "DBUser", server.user.isEmpty() ? QStringLiteral("postgres") : server.user);
    IniProfile::WriteString(ini, "DBSet", "DBProj", projectDb);
    IniProfile::WriteString(ini, "SysInfo", "ShowDebug", "0");
  }

  // The answers of a first start on the empty server: the project database and a first
  // account set created and chosen; the account sets the window listed go to *setsOut.
  void answerFirstStart(QStringList* setsOut) {
    // The empty server: the project database is offered, named and created ...
    modal.answer(QStringLiteral("已经连接上远程PostgreSQL服务器，但是未创建项目库,单击确定创建项目库!"), vbOK);
    modal.answerDialog(QStringLiteral("dlgInputDB"), [this](QDialog* d) {
      auto* dlg = static_cast<dlgInputDB*>(d);
      EXPECT_EQ(dlg->windowTitle(), QStringLiteral("创建项目库"));
      typeInto(dlg->txtCode, projectDb);
      typeInto(dlg->txtName, QStringLiteral("档案室"));
      click(dlg->cmdOK);
      return d->result();
    });
    modal.answer(QStringLiteral("已经成功创建项目库！"), vbOK);
    // ... then a first account set, in the account-set window, which the user opens.
    modal.answer(QStringLiteral("系统检测到您还未创建帐套数据！单击确定将自动创建一个新的帐套！"), vbOK);
    modal.answerDialog(QStringLiteral("dlgInputDB"), [this](QDialog* d) {
      auto* dlg = static_cast<dlgInputDB*>(d);
      typeInto(dlg->txtCode, dataFileDb);
      typeInto(dlg->txtName, QStringLiteral("人事档案"));
      click(dlg->cmdOK);
      return d->result();
    });
    modal.answer(QStringLiteral("帐套") + dataFileDb + QStringLiteral("增加成功"), vbOK);
    modal.answerDialog(QStringLiteral("dlgWzdFile"), [setsOut](QDialog* d) {
      auto* wzd = static_cast<dlgWzdFile*>(d);
      *setsOut = gridColumn(wzd->grdPage, QStringLiteral("帐套名称"));
      clickGridCell(wzd->grdPage, wzd->grdPage->FixedRows(), gridCol(wzd->grdPage, QStringLiteral("帐套名称")));
      clickToolButton(wzd->tbrTop, QStringLiteral("确定"));
      return d->result();
    });
  }

  // Ends the running program as closing it would, leaving the server as it is.
  void endProgram() {
    if (IMainWindow* main = MainWindow()) delete main->Widget();
    settle();
    mdlRights::ResetRights();
    ResetSysGlobals();
    ResetSystemStartupState();
    mdlReg::ResetRegState();
    // Another computer has a single-copy guard of its own.
    mdlMain::SetInstanceKeyForTests(QStringLiteral("qxjourney-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
  }

  // Names of this run, unique on a shared server.
  const QString tag = QStringLiteral("qxj") + QString::number(QCoreApplication::applicationPid());
  const QString projectDb = tag + QStringLiteral("mgr");
  const QString dataFileDb = tag + QStringLiteral("a");
};

TEST_F(ServerJourney, FirstStartCreatesTheDatabasesAndASecondComputerSeesTheRecord) {
  QX_REQUIRE_PG_SERVER();
  pointAtServer(install);

  QStringList sets;
  answerFirstStart(&sets);
  ASSERT_TRUE(startAndLogin());
  EXPECT_EQ(sets, QStringList{QStringLiteral("人事档案")});
  EXPECT_EQ(gSys.DBName, dataFileDb);

  // Admin adds a staff record and a second user for the other computer.
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  addStaff(QStringLiteral("YG0001"), QStringLiteral("张三"));
  modal.answerDialog(QStringLiteral("dlgPerm"), [this](QDialog* d) {
    auto* perm = static_cast<dlgPerm*>(d);
    addUser(modal, perm, QStringLiteral("小王"));
    clickToolButton(perm->tblSel, QStringLiteral("退出"));
    return d->result();
  });
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("文件"), QStringLiteral("用户设置")}));

  PgScratchConn dataFile(dataFileDb);
  ASSERT_TRUE(dataFile.ok()) << dataFile.error().toStdString();
  EXPECT_EQ(dataFile.rows(QStringLiteral("Select Code, Name From RS_Employee")), QStringLiteral("YG0001,张三"));
  endProgram();

  // The second computer: the program copied, the same [DBSet] written, the account set chosen
  // in the account-set window, and 小王 logged in.
  std::optional<TempInstall> second;
  second.emplace();
  pointAtServer(*second);
  modal.answerDialog(QStringLiteral("dlgWzdFile"), [](QDialog* d) {
    auto* wzd = static_cast<dlgWzdFile*>(d);
    clickGridCell(wzd->grdPage, wzd->grdPage->FixedRows(), gridCol(wzd->grdPage, QStringLiteral("帐套名称")));
    clickToolButton(wzd->tbrTop, QStringLiteral("确定"));
    return d->result();
  });
  ASSERT_TRUE(startAndLogin(QStringLiteral("小王")));
  EXPECT_EQ(gSys.UserName, QStringLiteral("小王"));
  w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  EXPECT_EQ(listedNames(), QStringList{QStringLiteral("张三")});
  endProgram();
  QFile log(second->file(QStringLiteral("Log/ErrorOper.log")));
  EXPECT_FALSE(log.exists()) << (log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : std::string());
}

// An account set made by an earlier build on the server, with a user's records, attachments and
// approval rows: the administrator's login upgrades it, and the record window works on it.
TEST_F(ServerJourney, AnEarlierBuildsAccountSetIsUpgradedAtTheLogin) {
  QX_REQUIRE_PG_SERVER();
  pointAtServer(install);
  QStringList sets;
  answerFirstStart(&sets);
  ASSERT_TRUE(startAndLogin());
  endProgram();
  {
    PgScratchConn admin(QStringLiteral("postgres"));
    ASSERT_EQ(admin.exec(QStringLiteral("Drop Database %1 With (Force)").arg(dataFileDb)), QString());
    ASSERT_EQ(admin.exec(QStringLiteral("Create Database %1").arg(dataFileDb)), QString());
    PgScratchConn old(dataFileDb);
    ASSERT_EQ(old.exec(upgradetest::FixtureText(QStringLiteral("middle"), QStringLiteral("datafile.pg.sql"))), QString());
    ASSERT_EQ(old.exec(upgradetest::FixtureText(QStringLiteral("middle"), QStringLiteral("userrows.sql"))), QString());
  }

  modal.answerDialog(QStringLiteral("dlgWzdFile"), [](QDialog* d) {
    auto* wzd = static_cast<dlgWzdFile*>(d);
    clickGridCell(wzd->grdPage, wzd->grdPage->FixedRows(), gridCol(wzd->grdPage, QStringLiteral("帐套名称")));
    clickToolButton(wzd->tbrTop, QStringLiteral("确定"));
    return d->result();
  });
  const QString question = QStringLiteral("数据库升级可能会导致意外的失败，建议您在升级之前做好数据库备份！\r\r"
                                          "单击是备份数据库后再升级，单击否则直接升级数据库，取消则退出升级！");
  modal.answer(question, vbNo);
  modal.answer(QStringLiteral("数据库升级成功！"), vbOK);
  ASSERT_TRUE(startAndLogin());
  EXPECT_TRUE(messages().contains(question));

  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("财务部")));
  EXPECT_EQ(listedNames(), (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));
  addStaff(QStringLiteral("YG0004"), QStringLiteral("赵六"));
  PgScratchConn dataFile(dataFileDb);
  EXPECT_EQ(dataFile.rows(QStringLiteral("Select Name From RS_Employee Where GroupID=2 Order By Code")),
            QStringLiteral("张三|李四|赵六"));
  EXPECT_EQ(dataFile.rows(QStringLiteral("Select FileName From RS_EmpFJ")), QStringLiteral("合同.pdf"));
  EXPECT_EQ(dataFile.rows(QStringLiteral("Select AuthResult From OA_AUTH")), QStringLiteral("同意"));
}

}  // namespace
