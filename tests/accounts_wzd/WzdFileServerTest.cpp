#include <QCoreApplication>

#include "accounts_wzd/WzdFileFixture.h"
#include "platform/ui/ModalSeam.h"
#include "support/PgFixture.h"
#include "system/mdlBackup.h"

// The server edition end to end: the manager database made from the program's script, a data
// database created from the template script, opened and logged into, then deleted while
// another session is still connected to it.
TEST_F(WzdFileTest, ServerDataFileIsCreatedOpenedLoggedIntoAndDeleted) {
  QX_REQUIRE_PG_SERVER();
  const PgServer server = PgServer::FromEnvironment();
  const QString pid = QString::number(QCoreApplication::applicationPid());
  const QString manager = "qxt_wzdmng_" + pid;
  const QString code = "qxt_wzdacct_" + pid;
  PgScratchConn admin{QString()};
  ASSERT_TRUE(admin.ok()) << admin.error().toStdString();
  const auto dropAll = [&] {
    admin.exec("drop database if exists " + manager + " with (force)");
    admin.exec("drop database if exists " + code + " with (force)");
  };
  dropAll();

  gSys.DBMng->Close();
  gSys.DBType = 1;
  gSys.DBSource = server.source();
  gSys.DBUser = server.user;
  gSys.DBPwd = server.password;
  gSys.ComputerIP = "192.0.2.10";
  ASSERT_EQ(mdlSystem::DBRestoreDatabase(SysDataFile("pg/dbmng.sql"), manager, QString(), 1, true),
            QString());
  gSys.DBMng = std::make_shared<DataLink>();
  server.pointAt(*gSys.DBMng, manager);
  ASSERT_TRUE(gSys.DBMng->Open()) << gSys.DBMng->LastError().toStdString();

  dlgWzdFile w;
  {
    ModalDriver modal;
    modal.answer("系统检测到您还未创建帐套数据！单击确定将自动创建一个新的帐套！", vbOK);
    answerInputDB(modal, code, "服务器帐套");
    modal.answer("帐套" + code + "增加成功", vbOK);
    w.show();
  }
  EXPECT_EQ(listRows(), QStringList{code + "|服务器帐套|0"});
  ASSERT_TRUE(gSys.DBMng->IsExistDB(code));

  w.grdPage->SetRow(rowOf(w, code));
  {
    ModalDriver modal;
    answerLogin(modal, "Admin");
    w.ProcOpenFile();
  }
  EXPECT_EQ(w.ModalResult, 2);
  EXPECT_EQ(gSys.UserName, "Admin");
  ASSERT_TRUE(gSys.DB && gSys.DB->IsOpen());
  EXPECT_EQ(gSys.DB->DBName, code);

  // Someone else is still working in the data file: the deletion ends that session first.
  PgScratchConn other(code);
  ASSERT_TRUE(other.ok());
  {
    ModalDriver modal;
    modal.answer("只能在安装SQL Server的机器上删除帐套，在删除帐套前，请先备份该帐套，然后再删除该帐"
                 "套，点击确定开始备份帐套",
                 vbOK);
    modal.answerDialog("dlgBackRestore", [](QDialog*) { return int(QDialog::Rejected); });
    modal.answer("删除帐套需要有该帐套管理员权限", vbYes, ModalDriver::Contains);
    answerLogin(modal, "Admin");
    modal.answer("删除下列行：", vbYes, ModalDriver::Contains);
    w.ProcAddDelFile(4);
  }
  EXPECT_FALSE(gSys.DBMng->IsExistDB(code));
  EXPECT_TRUE(listRows().isEmpty());
  EXPECT_EQ(rowOf(w, code), -1);

  gSys.DB.reset();
  gSys.DBMng->Close();
  dropAll();
}
