/*
 * Asks for a user name and password, checks them against the table Sys_Users and leaves the
 * outcome in Modal, with the name, password and ID in members beside it. Each new showing runs
 * from showEvent into Form_Load, and each ending passes through done into Form_Unload; mUnloaded
 * keeps the two paired. Form_Load restores the remembered choices, most of which are written back
 * only after an accepted login. The window on show is also registered, so that other code can find
 * it and bring it to the front.
 */
#include "app/frmLogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "common/Vb.h"
#include "platform/os/mdlMachine.h"
#include "common/mdlString.h"
#include "platform/db/DataLink.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/mdlFont.h"
#include "system/mdlLanguage.h"
#include "system/mdlLogin.h"
#include "system/mdlReg.h"

namespace {

// Returned by reference so that callers can set it as well as read it. The QPointer turns null by
// itself when the dialog is destroyed.
QPointer<frmLogin>& openLogin() {
  static QPointer<frmLogin> dlg;
  return dlg;
}

QString loginText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

// Only builds and connects the controls. The remembered values are loaded on showing, so one
// object can be shown several times and starts afresh each time.
frmLogin::frmLogin(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmLogin"));
  setWindowTitle(QStringLiteral("登录"));
  setModal(true);

  lblUser = new QLabel(QStringLiteral("用户名："), this);
  lblUser->setObjectName(QStringLiteral("lblUser"));
  cmbUserID = new QComboBox(this);
  cmbUserID->setObjectName(QStringLiteral("cmbUserID"));
  cmbUserID->setEditable(true);
  // Pressing Enter in the field does not add the typed name to the list; cmdOK_Click adds it once
  // the login has been accepted.
  cmbUserID->setInsertPolicy(QComboBox::NoInsert);
  cmbUserID->setEditText(QStringLiteral("Admin"));
  cmbUserID->setMinimumWidth(180);
  lblPwd = new QLabel(QStringLiteral("密  码："), this);
  lblPwd->setObjectName(QStringLiteral("lblPwd"));
  txtPwd = new QLineEdit(this);
  txtPwd->setObjectName(QStringLiteral("txtPwd"));
  txtPwd->setEchoMode(QLineEdit::Password);
  txtPwd->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
  chkIsSave = new QCheckBox(QStringLiteral("记住密码"), this);
  chkIsSave->setObjectName(QStringLiteral("chkIsSave"));
  chkLoadDB = new QCheckBox(QStringLiteral("从帐套中读用户名"), this);
  chkLoadDB->setObjectName(QStringLiteral("chkLoadDB"));
  cmdClear = new QPushButton(QStringLiteral("清空"), this);
  cmdClear->setObjectName(QStringLiteral("cmdClear"));
  cmdClear->setAutoDefault(false);
  cmdOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setAutoDefault(false);
  lblNote = new QLabel(
      QStringLiteral("第一次登录用户名Admin，密码为空，为了安全请在成功登录后设置用户及密码"), this);
  lblNote->setObjectName(QStringLiteral("lblNote"));
  lblNote->setWordWrap(true);
  imgBanner = new QLabel(this);
  imgBanner->setObjectName(QStringLiteral("imgBanner"));
  imgBanner->hide();

  auto* grid = new QGridLayout;
  grid->addWidget(lblUser, 0, 0);
  grid->addWidget(cmbUserID, 0, 1, 1, 2);
  grid->addWidget(lblPwd, 1, 0);
  grid->addWidget(txtPwd, 1, 1, 1, 2);
  grid->addWidget(chkIsSave, 2, 1);
  grid->addWidget(chkLoadDB, 2, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdClear);
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* main = new QVBoxLayout(this);
  main->addWidget(imgBanner);
  main->addLayout(grid);
  main->addWidget(lblNote);
  main->addLayout(buttons);

  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
  // clicked and activated report only what the user does. The setChecked and setCurrentIndex calls
  // made while loading therefore do not run these handlers.
  connect(chkLoadDB, &QCheckBox::clicked, this, [this] { chkLoadDB_Click(); });
  connect(cmbUserID, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { cmbUserID_Click(index); });
}

frmLogin::~frmLogin() {
  // Only the dialog's own registration is cleared; that of another instance stays.
  if (openLogin() == this) openLogin() = nullptr;
}

frmLogin* frmLogin::OpenInstance() { return openLogin().data(); }

// Returns false when no login window is registered, which tells the caller that nothing was
// brought forward.
bool frmLogin::BringOpenInstanceToFront() {
  frmLogin* dlg = OpenInstance();
  if (!dlg) return false;
  dlg->setWindowState(dlg->windowState() & ~Qt::WindowMinimized);
  dlg->showNormal();
  dlg->raise();
  dlg->activateWindow();
  return true;
}

QString frmLogin::OptionPrefix() {
  // Options are kept per login user of the computer; an unknown user still gets a prefix of
  // his own rather than sharing the empty one.
  if (!gSys.ComputerUser.isEmpty()) return gSys.ComputerUser;
  return mdlMachine::GetLoginUserName();
}

void frmLogin::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!mUnloaded) return;  // a restore from minimised is not a new showing
  // Cleared before loading, so that any later end of this showing runs Form_Unload.
  mUnloaded = false;
  openLogin() = this;
  Form_Load();
}

void frmLogin::keyPressEvent(QKeyEvent* event) {
  // Escape is the Cancel button, as the dialog's cancel button.
  if (event->key() == Qt::Key_Escape) {
    // Left to the base class, Escape would close the dialog with Modal still 0 instead of 2.
    cmdCancel_Click();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The common way out for OK, Cancel and the close box. The flag makes the unloading run once per
// showing, even if done is called again.
void frmLogin::done(int r) {
  if (!mUnloaded) {
    mUnloaded = true;
    Form_Unload();
    if (openLogin() == this) openLogin() = nullptr;
  }
  QDialog::done(r);
}

// The order matters. chkLoadDB decides where the names come from, so it is read first. The name is
// set after the list is filled, because filling can change the text of the field. The password
// comes after the name and chkIsSave, as it depends on both. mLoaded stays false meanwhile, which
// makes chkLoadDB_Click do nothing.
void frmLogin::Form_Load() {
  const QString u = OptionPrefix();
  // Every showing starts without a result: only OK or Cancel of this showing set one.
  Modal = 0;
  mlngLoginID.clear();
  mstrUserName.clear();
  mstrUserPwd.clear();

  mLoaded = false;
  // A new showing starts from the remembered options, as a freshly loaded form.
  cmbUserID->clear();
  ResumeNext([&] {
    chkLoadDB->setChecked(vb::Val(mdlReg::GetSettingValue(u + QStringLiteral("chkLoadDB"), 1)) != 0);
  });
  ResumeNext([&] {
    if (chkLoadDB->isChecked()) {
      AddUsersFromSql(QStringLiteral("Select * From Sys_Users  Order By Name"), true);
      if (cmbUserID->count() == 0 && gSys.DB)
        gSys.DB->Execute(QStringLiteral("alter table Sys_Users add IsGroup int Default(0)"));
      cmdClear->hide();
    } else {
      cmdClear->show();
      mdlReg::LoadComboMRU(this, cmbUserID);
    }
  });
  ResumeNext([&] {
    cmbUserID->setEditText(
        vb::CStr(mdlReg::GetSettingValue(u + QStringLiteral("UserName"), QStringLiteral("Admin"))));
  });
  ResumeNext([&] {
    chkIsSave->setChecked(vb::Val(mdlReg::GetSettingValue(u + QStringLiteral("IsSave"), 1)) != 0);
  });
  ResumeNext([&] {
    // Cleared first, so that a password from an earlier showing does not remain when none is to be
    // remembered.
    txtPwd->clear();
    if (chkIsSave->isChecked()) ShowRememberedPassword(cmbUserID->currentText());
  });
  imgBanner->hide();
  lblNote->show();
  mLoaded = true;
  ResumeNext([&] { mdlReg::ApplyFormLanguage(this, objectName(), windowTitle()); });
  ResumeNext([&] { mdlReg::LoadCtrlFont(this); });
}

// Runs for every ending, Cancel included, so the choice of the name source is kept even without a
// login.
void frmLogin::Form_Unload() {
  ResumeNext([&] {
    mdlReg::SaveSettingValue(OptionPrefix() + QStringLiteral("chkLoadDB"), chkLoadDB->isChecked() ? 1 : 0);
  });
}

// The key joins the computer user, "UserPwd" and the login name: for computer user "pc1" and name
// "Li" it is "pc1UserPwdLi". cmdOK_Click must build the same key when it saves.
void frmLogin::ShowRememberedPassword(const QString& userName) {
  const QString stored = vb::CStr(
      mdlReg::GetSettingValue(OptionPrefix() + QStringLiteral("UserPwd") + userName, QString()));
  txtPwd->setText(mdlString::DecodePwd(stored));
}

// Appends one item per record, showing the name and carrying the numeric ID as its data. With
// bRemember it then selects the remembered position.
void frmLogin::AddUsersFromSql(const QString& sql, bool bRemember) {
  ErrorTrap(QStringLiteral("mdlControl"), QStringLiteral("LoadComboListBySql"), [&] {
    if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
    // Leaves only the lambda; an empty result leaves the list and the selection as they were.
    if (rs->RecordCount() < 1) return;
    while (!rs->Eof()) {
      cmbUserID->addItem(loginText(rs->Value(QStringLiteral("Name"))),
                         vb::CLng(vb::Val(rs->Value(QStringLiteral("ID")))));
      rs->MoveNext();
    }
    if (bRemember && cmbUserID->count() > 0) {
      int index = int(vb::Val(mdlReg::GetSettingValue(objectName() + cmbUserID->objectName(), 0)));
      // The table may have shrunk since the position was stored, so it is brought into range: 7
      // with five names becomes 4, and -1 becomes 0.
      if (index < 0) index = 0;
      if (index >= cmbUserID->count()) index = cmbUserID->count() - 1;
      cmbUserID->setCurrentIndex(index);
    }
  }, QStringLiteral("Name|") + sql);
}

// Takes the name from the chosen item. When passwords are not remembered, the password field is
// left as it is.
void frmLogin::cmbUserID_Click(int index) {
  ResumeNext([&] {
    if (chkIsSave->isChecked()) ShowRememberedPassword(cmbUserID->itemText(index));
  });
}

void frmLogin::chkLoadDB_Click() {
  if (!mLoaded) return;
  ResumeNext([&] {
    if (chkLoadDB->isChecked()) {
      // Override cursors are stacked, so each one set needs exactly one restore.
      QApplication::setOverrideCursor(Qt::WaitCursor);
      AddUsersFromSql(QStringLiteral("Select * From Sys_Users Where ParentID<>0 Order By Name"), true);
      QApplication::restoreOverrideCursor();
    } else {
      cmbUserID->clear();
      mdlReg::LoadComboMRU(this, cmbUserID);
    }
  });
  ResumeNext([&] {
    // Filling the list can change the text of the field, so the remembered name is put back for
    // either source.
    cmbUserID->setEditText(vb::CStr(
        mdlReg::GetSettingValue(OptionPrefix() + QStringLiteral("UserName"), QStringLiteral("Admin"))));
  });
}

void frmLogin::cmdClear_Click() {
  ResumeNext([&] { mdlReg::ClearComboMRU(this, cmbUserID); });
}

void frmLogin::cmdCancel_Click() {
  // Set before done, which ends the modal showing; the caller then reads Modal.
  Modal = 2;
  done(QDialog::Rejected);
}

// Each refusal returns from the lambda with accepted still false, so the dialog stays open for
// another try. The record is looked up with the trimmed name, while the settings are stored under
// the name as typed.
void frmLogin::cmdOK_Click() {
  const QString typedName = cmbUserID->currentText();
  const QString name = vb::Trim(typedName);
  // The name is bound as a value: nothing typed here becomes part of the statement.
  const QString sql = QStringLiteral("Select * From Sys_Users Where Name = ?");
  bool accepted = false;
  ErrorTrap(QStringLiteral("frmLogin"), QStringLiteral("cmdOK_Click"), [&] {
    if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    RecordsetPtr rs = gSys.DB->OpenRsBound(sql, {name});
    if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
    if (rs->RecordCount() < 1) {
      MsgBox(QStringLiteral("用户") + name + QStringLiteral("不存在！请重新输入"), vbExclamation);
      return;
    }
    const QString stored =
        mdlString::DecodePwd(vb::Trim(loginText(rs->Value(QStringLiteral("Pwd")))));
    // Blanks around the typed password are ignored, but upper and lower case count: " abc "
    // matches a stored "abc", "ABC" does not.
    if (vb::Trim(txtPwd->text()) != stored) {
      MsgBox(QStringLiteral("用户") + name +
                 QStringLiteral("不存在或者密码错误，输入错误，请重新输入"),
             vbExclamation);
      return;
    }
    mstrUserName = name;
    mstrUserPwd = stored;
    mlngLoginID = QString::number(vb::CLng(vb::Val(rs->Value(QStringLiteral("ID")))));
    // At this point the name, password and ID are already filled in although the login may still
    // be refused. Callers must go by Modal, not by these members.
    if (!mdlSystem::IsAllowLogin(mstrUserName, gSys.ComputerIP)) return;
    Modal = 1;
    mdlSystem::SetLoginResult(mstrUserName, 1);

    const QString u = OptionPrefix();
    mdlReg::SaveSettingValue(u + QStringLiteral("UserName"), typedName);
    mdlReg::SaveSettingValue(u + QStringLiteral("IsSave"), chkIsSave->isChecked() ? 1 : 0);
    // The key uses the name as typed, because Form_Load looks the password up under the remembered
    // text of the field. Without the tick, an empty value replaces any password stored earlier for
    // this name.
    mdlReg::SaveSettingValue(u + QStringLiteral("UserPwd") + typedName,
                             chkIsSave->isChecked() ? mdlString::EncodePwd(txtPwd->text()) : QString());
    if (!chkLoadDB->isChecked()) {
      // The list of recent names is kept only when the names do not come from the table. A name
      // already listed in exactly this spelling is not added twice.
      if (cmbUserID->findText(typedName, Qt::MatchExactly) < 0) cmbUserID->addItem(typedName);
      mdlReg::SaveComboMRU(this, cmbUserID);
    }
    accepted = true;
  }, sql);
  // Called after the trap has finished, so the dialog closes only when every step, including the
  // saving, has been reached.
  if (accepted) done(QDialog::Accepted);
}
