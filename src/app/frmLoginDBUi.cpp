// The controls of the server connection dialog.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/frmLoginDB.h"

// Has to run before anything else in the constructor: the connections made there, and later the
// filling of the boxes, use the pointers set here. The Qt parents own the controls. No tab order
// is set, so Tab follows the order of creation, from the server box to Cancel.
void frmLoginDB::BuildControls() {
  setObjectName(QStringLiteral("frmLoginDB"));
  setWindowTitle(QStringLiteral("数据库连接设置"));

  Frame1 = new QGroupBox(QStringLiteral("数据库连接设置"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  // Both helpers parent to Frame1, so the group box has to exist before they are called.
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
  // Masks the display only; text() still gives the password as typed.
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
  // Row 4, column 0, one row high and two columns wide: the note runs under both captions and
  // boxes.
  grid->addWidget(Label2, 4, 0, 1, 2);
  grid->addWidget(lblMsg, 5, 0, 1, 2);

  auto button = [this](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    // An auto-default button takes over Enter while it has the focus; with that off, Enter goes to
    // OK, the default set below.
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
  // The stretch takes the spare width, keeping Test at the left and the other three at the right.
  buttons->addStretch();
  buttons->addWidget(cmdApply);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame1);
  layout->addLayout(buttons);
}
