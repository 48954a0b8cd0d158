#include "app/frmLoginDB.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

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
  setObjectName(QStringLiteral("frmLoginDB"));
  setWindowTitle(QStringLiteral("数据库连接设置"));

  Frame1 = new QGroupBox(QStringLiteral("数据库连接设置"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  auto label = [this](const char* name, const QString& caption) {
    auto* l = new QLabel(caption, Frame1);
    l->setObjectName(QLatin1String(name));
    return l;
  };
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(Frame1);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  Label1 = label("Label1", QStringLiteral("数据库服务器:"));
  txtServer = edit("txtServer");
  lblUserName = label("lblUserName", QStringLiteral("用户名："));
  txtUserName = edit("txtUserName");
  lblPwd = label("lblPwd", QStringLiteral("密码："));
  txtPwd = edit("txtPwd");
  txtPwd->setEchoMode(QLineEdit::Password);
  lblDBName = label("lblDBName", QStringLiteral("数据库："));
  txtDBName = edit("txtDBName");
  Label2 = label("Label2", QStringLiteral("数据库是缺省的工程项目库名称，建议不要随便修改，按缺省即可"));
  Label2->setWordWrap(true);
  lblMsg = label("lblMsg", QStringLiteral("说明：数据库服务器填写那台安装PostgreSQL的机器的机器名称 或者IP地址 "
                                          "用户名和密码填写登陆那台安装PostgreSQL机器登陆 PostgreSQL的用户名及密码    "));
  lblMsg->setWordWrap(true);

  auto* grid = new QGridLayout(Frame1);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(txtServer, 0, 1);
  grid->addWidget(lblUserName, 1, 0);
  grid->addWidget(txtUserName, 1, 1);
  grid->addWidget(lblPwd, 2, 0);
  grid->addWidget(txtPwd, 2, 1);
  grid->addWidget(lblDBName, 3, 0);
  grid->addWidget(txtDBName, 3, 1);
  grid->addWidget(Label2, 4, 0, 1, 2);
  grid->addWidget(lblMsg, 5, 0, 1, 2);

  auto button = [this](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
  };
  cmdTest = button("cmdTest", QStringLiteral("测试连接"));
  cmdApply = button("cmdApply", QStringLiteral("应用(&A)"));
  cmdOK = button("cmdOK", QStringLiteral("确  定"));
  cmdCancel = button("cmdCancel", QStringLiteral("取  消"));
  cmdOK->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdTest);
  buttons->addStretch();
  buttons->addWidget(cmdApply);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame1);
  layout->addLayout(buttons);

  connect(cmdTest, &QPushButton::clicked, this, [this] { cmdTest_Click(); });
  connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmLoginDB::Init(const DataLink& db) { InitEx(db.DBSource, db.DBUser, db.DBPwd, db.DBName); }

void frmLoginDB::InitEx(const QString& strServer, const QString& strUser, const QString& strPwd,
                        const QString& strDBName) {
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
  Modal = 2;
  reject();
}

void RegisterLoginDBDialog() {
  mdlSystem::SetLoginDBDialog([](DataLink& link) {
    frmLoginDB dlg(frmMain::Widget());
    dlg.Init(link);
    ShowModal(&dlg);
    mdlSystem::LoginDBAnswer answer;
    answer.Modal = dlg.Modal;
    answer.txtServer = dlg.txtServer->text();
    answer.txtUserName = dlg.txtUserName->text();
    answer.txtPwd = dlg.txtPwd->text();
    return answer;
  });
}
