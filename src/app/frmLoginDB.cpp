/*
 * Lets the user edit the server settings, test them and store them, and hands the outcome to the
 * manager connection. Values given to Init wait in members until the first show copies them into
 * the boxes; from then on the boxes hold the current values, and the buttons read them there.
 * Apply stores and leaves the dialog open, OK stores and then closes it, and Modal tells the
 * caller how it ended.
 */
#include "app/frmLoginDB.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/Vb.h"
#include "common/mdlString.h"
#include "platform/db/DataLink.h"
#include "platform/ui/ModalSeam.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/clsIniFile.h"
#include "system/mdlConnect.h"
#include "system/mdlReg.h"
#include "system/mdlSystem.h"

frmLoginDB::frmLoginDB(QWidget* parent) : QDialog(parent) {
  BuildControls();
  connect(cmdTest, &QPushButton::clicked, this, [this] { cmdTest_Click(); });
  connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmLoginDB::Init(const DataLink& db) { InitEx(db.DBSource, db.DBUser, db.DBPwd, db.DBName); }

void frmLoginDB::InitEx(const QString& strServer, const QString& strUser, const QString& strPwd,
                        const QString& strDBName) {
  // Before the first show the values are only kept here; Form_Load puts them into the boxes.
  server_ = strServer;
  user_ = strUser;
  password_ = strPwd;
  database_ = strDBName;
  // Shown again after a load: the boxes show the new values at once.
  if (loaded_) {
    txtServer->setText(server_);
    txtUserName->setText(user_);
    txtPwd->setText(password_);
    txtDBName->setText(database_);
  }
}

void frmLoginDB::showEvent(QShowEvent* event) {
  // A spontaneous show comes from the window system, such as a restore after minimising, and must
  // not wipe Modal; only a show made by the program starts a new round.
  if (!event->spontaneous()) {
    Modal = 0;
    if (!loaded_) Form_Load();
  }
  QDialog::showEvent(event);
}

void frmLoginDB::Form_Load() {
  loaded_ = true;
  txtServer->setText(server_);
  txtUserName->setText(user_);
  txtPwd->setText(password_);
  txtDBName->setText(database_);
  // No unload handler: the place is never saved, the dialog opens where it first opened.
  ResumeNext([this] { mdlReg::RestoreFormPosition(this, false); });
}

void frmLoginDB::cmdTest_Click() {
  mdlSystem::TestServerConnection(txtServer->text(), txtUserName->text(), txtPwd->text(),
                                  txtDBName->text(), QStringLiteral("连接服务器和数据库成功!"));
}

void frmLoginDB::cmdApply_Click() {
  ResumeNext([] {
    if (!gSysIni) {
      gSysIni = std::make_shared<clsIniFile>();
      gSysIni->SpecifyIni(AppFile(QStringLiteral("SysInfo.ini")), true);
    }
  });
  // A failed write stays in the INI object's error text; nothing is said.
  const QString section = QStringLiteral("DBSet");
  // Each write has its own trap, so one that throws does not keep the later ones from running.
  ResumeNext([&] { gSysIni->WriteString(section, QStringLiteral("DBSource"), vb::Trim(txtServer->text())); });
  ResumeNext([&] { gSysIni->WriteString(section, QStringLiteral("DBUser"), vb::Trim(txtUserName->text())); });
  ResumeNext([&] {
    gSysIni->WriteString(section, QStringLiteral("DBPwd"), mdlString::EncodePwd(vb::Trim(txtPwd->text())));
  });
  ResumeNext([&] { gSysIni->WriteString(section, QStringLiteral("DBProj"), vb::Trim(txtDBName->text())); });
  ResumeNext([] { mdlSystem::InitDBSetIni(); });
}

void frmLoginDB::cmdOK_Click() {
  Modal = 1;
  cmdApply_Click();
  // Hidden, not unloaded: the caller still reads the boxes.
  accept();
}

void frmLoginDB::cmdCancel_Click() {
  // The close box and Escape reach reject() without passing here, which leaves Modal at 0.
  Modal = 2;
  reject();
}

void RegisterLoginDBDialog() {
  mdlSystem::SetLoginDBDialog([](DataLink& link) {
    frmLoginDB dlg(frmMain::Widget());
    dlg.Init(link);
    ShowModal(&dlg);
    // dlg lives only for this call, so the texts are copied out before it is destroyed. They are
    // copied after Cancel too: the caller must look at Modal before using them.
    mdlSystem::LoginDBAnswer answer;
    answer.Modal = dlg.Modal;
    answer.txtServer = dlg.txtServer->text();
    answer.txtUserName = dlg.txtUserName->text();
    answer.txtPwd = dlg.txtPwd->text();
    return answer;
  });
}
