#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/frmLogin.h"
#include "app_start/AppStartFixture.h"
#include "common/mdlString.h"
#include "support/ModalDriver.h"
#include "support/PgFixture.h"

class LoginDialogTest : public AppStartTest {
 protected:
  // Shows the dialog as its callers do and lets `fill` work it while it is open.
  int showLogin(frmLogin& dlg, const std::function<void(frmLogin&)>& fill) {
    ModalDriver modal;
    modal.answerDialog("frmLogin", [&](QDialog* d) {
      fill(static_cast<frmLogin&>(*d));
      return d->result();
    });
    return ShowModal(&dlg);
  }

  static QString option(const QString& name) {
    return mdlReg::GetSettingValue(name, QStringLiteral("<missing>")).toString();
  }
};

TEST_F(LoginDialogTest, FirstStartLogsTheShippedAdministratorInWithAnEmptyPassword) {
  frmLogin dlg;
  showLogin(dlg, [](frmLogin& d) {
    EXPECT_EQ(d.windowTitle(), "登录");
    EXPECT_EQ(d.cmbUserID->currentText(), "Admin");
    EXPECT_EQ(d.txtPwd->text(), "");
    EXPECT_TRUE(d.chkIsSave->isChecked());
    EXPECT_TRUE(d.chkLoadDB->isChecked());
    EXPECT_FALSE(d.cmdClear->isVisible());
    EXPECT_NE(d.cmbUserID->findText("Admin"), -1);  // the user list comes from the data file
    d.cmdOK->click();
  });
  EXPECT_EQ(dlg.Modal, 1);
  EXPECT_EQ(dlg.mstrUserName, "Admin");
  EXPECT_EQ(dlg.mstrUserPwd, "");
  EXPECT_EQ(dlg.mlngLoginID, "1");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(option("aliceUserName"), "Admin");
  EXPECT_TRUE(errors.empty());
}

TEST_F(LoginDialogTest, WrongPasswordOrUnknownNameKeepsTheDialogOpen) {
  exec("Insert Into Sys_Users (ID, ParentID, Name, Pwd) Values (2, 1, '李四', '" +
       mdlString::EncodePwd("s3cret") + "')");
  frmLogin dlg;
  ModalDriver modal;
  modal.answer("用户李四不存在或者密码错误，输入错误，请重新输入", vbOK);
  modal.answer("用户王五不存在！请重新输入", vbOK);
  modal.answerDialog("frmLogin", [&](QDialog*) {
    dlg.cmbUserID->setEditText("李四");
    dlg.txtPwd->setText("S3CRET");  // case counts
    dlg.cmdOK->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.Modal, 0);
    dlg.cmbUserID->setEditText("王五");
    dlg.cmdOK->click();
    EXPECT_TRUE(dlg.isVisible());
    // Blanks around name and password are not part of them.
    dlg.cmbUserID->setEditText(" 李四 ");
    dlg.txtPwd->setText("s3cret ");
    dlg.cmdOK->click();
    return dlg.result();
  });
  ShowModal(&dlg);
  ASSERT_EQ(modal.shown().size(), 3u);  // the dialog and its two warnings
  EXPECT_EQ(modal.shown()[1].icon, vbExclamation);
  EXPECT_EQ(dlg.Modal, 1);
  EXPECT_EQ(dlg.mstrUserName, "李四");
  EXPECT_EQ(dlg.mstrUserPwd, "s3cret");
  EXPECT_EQ(dlg.mlngLoginID, "2");
  // Remembered as typed (the INI file itself drops blanks around a value).
  EXPECT_EQ(option("aliceUserName"), "李四");
  EXPECT_EQ(mdlString::DecodePwd(option("aliceUserPwd 李四 ")), "s3cret ");
}

TEST_F(LoginDialogTest, NameWithQuoteFindsExactlyItsRow) {
  exec("Insert Into Sys_Users (ID, ParentID, Name, Pwd) Values (3, 1, 'O''Brien', '" +
       mdlString::EncodePwd("pw") + "')");
  frmLogin dlg;
  ModalDriver modal;
  modal.answer("用户x' Or '1'='1不存在！请重新输入", vbOK);
  modal.answerDialog("frmLogin", [&](QDialog*) {
    dlg.cmbUserID->setEditText("x' Or '1'='1");
    dlg.cmdOK->click();
    dlg.cmbUserID->setEditText("O'Brien");
    dlg.txtPwd->setText("pw");
    dlg.cmdOK->click();
    return dlg.result();
  });
  ShowModal(&dlg);
  EXPECT_EQ(dlg.Modal, 1);
  EXPECT_EQ(dlg.mlngLoginID, "3");
}

// A server database whose sessions read backslashes in quoted literals as escapes: the
// program's session reads them as ordinary characters, and a name made to end the quoted name
// early logs nobody in.
TEST_F(LoginDialogTest, ACraftedNameLogsNobodyInOnAServerThatReadsBackslashEscapes) {
  QX_REQUIRE_PG_SERVER();
  PgScratchDb pg(QStringLiteral("qx_login"), PgScratchDb::ShippedDataFile);
  ASSERT_EQ(pg.error(), QString());
  ASSERT_EQ(PgScratchConn(pg.name()).exec(QStringLiteral("ALTER DATABASE ") + pg.name() +
                                          QStringLiteral(" SET standard_conforming_strings = off")),
            QString());
  auto server = std::make_shared<DataLink>();
  PgServer::FromEnvironment().pointAt(*server, pg.name());
  ASSERT_TRUE(server->Open()) << server->LastError().toStdString();
  gSys.DB = server;
  gSys.DBType = 1;
  RecordsetPtr rs = server->OpenRsBound(QStringLiteral("SHOW standard_conforming_strings"), {});
  ASSERT_TRUE(rs && !rs->Eof()) << server->LastError().toStdString();
  EXPECT_EQ(rs->Value(0).toString(), QStringLiteral("on"));

  const QString crafted =
      QStringLiteral("\\' union select 1,null,null,null,null,null,null,null,null,null,null,null,null,null --");
  frmLogin dlg;
  ModalDriver modal;
  modal.answer(QStringLiteral("用户") + crafted + QStringLiteral("不存在！请重新输入"), vbOK);
  modal.answerDialog("frmLogin", [&](QDialog*) {
    dlg.cmbUserID->setEditText(crafted);
    dlg.txtPwd->setText(QString());
    dlg.cmdOK->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.Modal, 0);
    dlg.cmbUserID->setEditText(QStringLiteral("Admin"));
    dlg.cmdOK->click();
    return dlg.result();
  });
  ShowModal(&dlg);
  EXPECT_EQ(modal.shown().size(), 2u);  // the dialog and the one warning
  EXPECT_EQ(dlg.Modal, 1);
  EXPECT_EQ(dlg.mstrUserName, QStringLiteral("Admin"));
  EXPECT_EQ(dlg.mlngLoginID, QStringLiteral("1"));
  gSys.DB = db;
  server->Close();
}

TEST_F(LoginDialogTest, CancelAndCloseBoxNeverConfirm) {
  frmLogin dlg;
  showLogin(dlg, [](frmLogin& d) { d.cmdOK->click(); });
  ASSERT_EQ(dlg.Modal, 1);

  // Shown again and closed with the close box: the earlier login is not reported again.
  showLogin(dlg, [](frmLogin& d) { d.close(); });
  EXPECT_EQ(dlg.Modal, 0);
  EXPECT_EQ(dlg.mstrUserName, "");

  showLogin(dlg, [](frmLogin& d) { d.cmdCancel->click(); });
  EXPECT_EQ(dlg.Modal, 2);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);

  showLogin(dlg, [](frmLogin& d) {
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &esc);
  });
  EXPECT_EQ(dlg.Modal, 2);
}

TEST_F(LoginDialogTest, NameAndPasswordAreRememberedPerLoginUser) {
  exec("Insert Into Sys_Users (ID, ParentID, Name, Pwd) Values (2, 1, '李四', '" +
       mdlString::EncodePwd("pw4") + "')");
  {
    frmLogin dlg;
    showLogin(dlg, [](frmLogin& d) {
      d.chkLoadDB->click();  // the remembered list instead of the data file's users
      d.cmbUserID->setEditText("李四");
      d.txtPwd->setText("pw4");
      d.cmdOK->click();
    });
    ASSERT_EQ(dlg.Modal, 1);
  }
  // The same login user sees his name and password again, and his remembered list.
  {
    frmLogin dlg;
    showLogin(dlg, [](frmLogin& d) {
      EXPECT_FALSE(d.chkLoadDB->isChecked());
      EXPECT_TRUE(d.cmdClear->isVisible());
      EXPECT_EQ(d.cmbUserID->currentText(), "李四");
      EXPECT_EQ(d.txtPwd->text(), "pw4");
      EXPECT_NE(d.cmbUserID->findText("李四"), -1);
      // Not remembering the password any more.
      d.chkIsSave->setChecked(false);
      d.cmdOK->click();
    });
    ASSERT_EQ(dlg.Modal, 1);
  }
  EXPECT_EQ(option("aliceIsSave"), "0");
  {
    frmLogin dlg;
    showLogin(dlg, [](frmLogin& d) {
      EXPECT_FALSE(d.chkIsSave->isChecked());
      EXPECT_EQ(d.txtPwd->text(), "");
      // Ticking it again shows no password: the stored one was forgotten.
      d.chkIsSave->setChecked(true);
      const int index = d.cmbUserID->findText("李四");
      emit d.cmbUserID->activated(index);
      EXPECT_EQ(d.txtPwd->text(), "");
      d.cmdCancel->click();
    });
  }

  // Another login user of the computer starts from the defaults.
  gSys.ComputerUser = "bob";
  frmLogin dlg;
  showLogin(dlg, [](frmLogin& d) {
    EXPECT_EQ(d.cmbUserID->currentText(), "Admin");
    EXPECT_TRUE(d.chkLoadDB->isChecked());
    EXPECT_TRUE(d.chkIsSave->isChecked());
    d.cmdCancel->click();
  });
}

TEST_F(LoginDialogTest, ChoosingAUserShowsHisRememberedPassword) {
  exec("Insert Into Sys_Users (ID, ParentID, Name, Pwd) Values (2, 1, '李四', '')");
  mdlReg::SaveSettingValue("aliceUserPwd李四", mdlString::EncodePwd("pw4"));
  frmLogin dlg;
  showLogin(dlg, [](frmLogin& d) {
    const int index = d.cmbUserID->findText("李四");
    ASSERT_NE(index, -1);
    d.cmbUserID->setCurrentIndex(index);
    emit d.cmbUserID->activated(index);
    EXPECT_EQ(d.txtPwd->text(), "pw4");
    d.cmdCancel->click();
  });
}

TEST_F(LoginDialogTest, WithoutADataFileTheErrorIsLoggedAndTheDialogStays) {
  gSys.DB.reset();
  frmLogin dlg;
  showLogin(dlg, [](frmLogin& d) {
    d.cmdOK->click();
    EXPECT_TRUE(d.isVisible());
    d.cmdCancel->click();
  });
  EXPECT_EQ(dlg.Modal, 2);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back().procedure, "cmdOK_Click");
  EXPECT_EQ(errors.back().context, "Select * From Sys_Users Where Name = ?");
}
