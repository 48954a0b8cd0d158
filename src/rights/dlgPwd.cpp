/*
 * Runs the password dialog from showing it to writing the new value. Init has to come before the
 * dialog is shown, because setVisible calls Form_Load, which builds the title and the
 * administrator note from the stored user name and mode. cmdOK_Click reads the user's row, decodes
 * the stored password into mstrPwd, puts the typed values through its checks and hands the new
 * password to SavePwd. The dialog closes only after a successful write; a refused check or a
 * failure shows a message and leaves it open.
 */
#include "rights/dlgPwd.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "common/mdlString.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"

namespace {

QLineEdit* PwdBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setEchoMode(QLineEdit::Password);
  return box;
}

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& caption) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

// Cancel goes straight to reject, so ModalResult keeps the 0 that Form_Load gave it.
dlgPwd::dlgPwd(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgPwd"));
  BuildControls();
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The controls and the main layout get this dialog as parent, so Qt deletes them with it and the
// raw pointers need no cleanup.
void dlgPwd::BuildControls() {
  Label1 = NamedLabel(this, "Label1", QStringLiteral("原  密  码"));
  Label2 = NamedLabel(this, "Label2", QStringLiteral("新  密  码"));
  Label3 = NamedLabel(this, "Label3", QStringLiteral("确认新密码"));
  txtPwdOld = PwdBox(this, "txtPwdOld");
  txtPwdNew = PwdBox(this, "txtPwdNew");
  txtPwdCheck = PwdBox(this, "txtPwdCheck");
  lblNote = NamedLabel(this, "lblNote",
                       QStringLiteral("原密码为当前用户登陆密码，如果输入的新密码为空，则表示取消密码"));
  lblNote->setWordWrap(true);
  lblNote2 = NamedLabel(this, "lblNote2", QStringLiteral("对于具有用户设置管理员权限的无需输入原密码"));
  lblNote2->setWordWrap(true);
  cmdOK = new QPushButton(QStringLiteral("确定"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("取消"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

  auto* boxes = new QGridLayout;
  boxes->addWidget(Label1, 0, 0);
  boxes->addWidget(txtPwdOld, 0, 1);
  boxes->addWidget(Label2, 1, 0);
  boxes->addWidget(txtPwdNew, 1, 1);
  boxes->addWidget(Label3, 2, 0);
  boxes->addWidget(txtPwdCheck, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* main = new QVBoxLayout(this);
  main->addLayout(boxes);
  main->addWidget(lblNote);
  main->addWidget(lblNote2);
  main->addLayout(buttons);
}

void dlgPwd::Init(std::shared_ptr<DataLink> db, const QString& strUsrName, qint32 lPermType) {
  mDbAdo = std::move(db);
  mstrUserName = strUsrName;
  mlngPermType = lPermType;
}

// Form_Load runs on each show, before the base class makes the window visible, so title, note and
// ModalResult are already right when it appears. Hiding skips it.
void dlgPwd::setVisible(bool visible) {
  if (visible) Form_Load();
  QDialog::setVisible(visible);
}

void dlgPwd::Form_Load() {
  ModalResult = 0;
  setWindowTitle(QStringLiteral("修改密码") + mstrUserName);
  lblNote2->setVisible(mlngPermType == 1);
}

// A return inside the lambda leaves only the lambda, so changed and failed carry the outcome out.
// Both stay false when a check refused the input and has already shown its own message.
void dlgPwd::cmdOK_Click() {
  CaughtError err;
  bool changed = false;
  bool failed = false;
  QString failure;
  TryRun([&] {
    if (!mDbAdo) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    RecordsetPtr rs = mDbAdo->OpenRs(QStringLiteral("Select * From Sys_users Where Name =") + SqlStr(mstrUserName));
    if (!rs) RaiseError(VbErr::AdoFailed, mDbAdo->LastError());
    const bool found = !rs->Eof();
    const QVariant stored = found ? rs->Value(QStringLiteral("Pwd")) : QVariant();
    // A missing row or a Null password is read as empty text before decoding.
    mstrPwd = stored.isNull() ? QString() : vb::CStr(stored);
    rs->Close();
    mstrPwd = mdlString::DecodePwd(mstrPwd);

    // Only the typed text is trimmed, not the decoded password it is compared with.
    if (mlngPermType == 0 && vb::Trim(txtPwdOld->text()) != mstrPwd) {
      MsgBox(QStringLiteral("原密码不正确！"), vbExclamation, AppTitle());
      return;
    }
    // Both boxes are compared trimmed, so "abc " and "abc" count as equal, and the same trimmed
    // text is later checked and saved.
    if (vb::Trim(txtPwdNew->text()) != vb::Trim(txtPwdCheck->text())) {
      MsgBox(QStringLiteral("校验密码必须和新密码一致！"), vbExclamation, AppTitle());
      txtPwdCheck->setFocus();
      return;
    }
    if (!mdlString::IsStorablePwd(vb::Trim(txtPwdNew->text()))) {
      MsgBox(mdlString::UnstorablePwdText(), vbExclamation, AppTitle());
      txtPwdNew->setFocus();
      return;
    }
    // No such user: nothing would be written, so nothing is reported as changed.
    if (!found) {
      failed = true;
      failure = QStringLiteral("用户") + mstrUserName + QStringLiteral("不存在。");
      return;
    }
    changed = SavePwd(vb::Trim(txtPwdNew->text()));
    if (!changed) {
      failed = true;
      failure = mDbAdo->LastError();
    }
  }, &err);
  // An error raised inside the lambda replaces the failure text; SavePwd had not returned then, so
  // changed is still false.
  if (err.number != 0) {
    failed = true;
    failure = err.description;
  }
  // The dialog stays open for another try, and says why this one did not count.
  if (failed) MsgBox(QStringLiteral("修改密码失败：") + failure, vbExclamation, AppTitle());
  if (!changed) return;
  // accept hides the dialog through setVisible(false), which does not run Form_Load, so this 1
  // survives for the caller.
  ModalResult = 1;
  accept();
  MsgBox(QStringLiteral("修改密码成功！"), vbInformation, AppTitle());
}

// Leaves the encoded form in mstrPwd, which held the decoded old password until here. mDbAdo must
// be set; cmdOK_Click checks that first.
bool dlgPwd::SavePwd(const QString& newPwd) {
  mstrPwd = mdlString::EncodePwd(newPwd);
  return mDbAdo->Execute(QStringLiteral("Update Sys_users Set Pwd=") + SqlStr(mstrPwd) +
                         QStringLiteral(" Where Name =") + SqlStr(mstrUserName));
}
