/*
 * Asks for a user name and a password typed twice, and adds the user as a new row. Showing the
 * dialog runs Form_Load, which resets the result and sets the table name that NameExists and
 * InsertUser put into their SQL, so neither works before the first show. cmdOK_Click checks the
 * input, then calls InsertUser, and closes the dialog only when the row is committed. The caller
 * reads the outcome from ModalResult and the public members.
 */
#include "rights/dlgAddUser.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/mdlString.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/ModalSeam.h"
#include "system/mdlNewID.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

dlgAddUser::dlgAddUser(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgAddUser"));
  BuildControls();
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The position is saved only if the dialog was shown, so one that was created and dropped does not
// overwrite the stored position.
dlgAddUser::~dlgAddUser() {
  if (loaded_) ResumeNext([&] { mdlReg::SaveFormPosition(this); });
}

// Every control is a child of the dialog, which deletes it. Tab order follows the order of
// creation, so the boxes are created from top to bottom.
void dlgAddUser::BuildControls() {
  setWindowTitle(QStringLiteral("增加用户"));
  auto label = [this](const char* name, const QString& caption) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  auto box = [this](const char* name, bool password) {
    auto* b = new QLineEdit(this);
    b->setObjectName(QString::fromLatin1(name));
    if (password) b->setEchoMode(QLineEdit::Password);
    return b;
  };
  Label1 = label("Label1", QStringLiteral("用 户 名"));
  Label2 = label("Label2", QStringLiteral("密    码"));
  Label3 = label("Label3", QStringLiteral("确认密码"));
  txtUserName = box("txtUserName", false);
  txtPwdNew = box("txtPwdNew", true);
  txtPwdCheck = box("txtPwdCheck", true);
  cmdOK = new QPushButton(QStringLiteral("确定"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("取消"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

  auto* grid = new QGridLayout;
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(txtUserName, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(txtPwdNew, 1, 1);
  grid->addWidget(Label3, 2, 0);
  grid->addWidget(txtPwdCheck, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* main = new QVBoxLayout(this);
  main->addLayout(grid);
  main->addLayout(buttons);
}

// The value is read only when the row is inserted, so it may be set at any time before OK is
// pressed.
void dlgAddUser::Init(qint32 lParentID) { mlngParentID = lParentID; }

// Loading comes before the base call, so the position is in place when the window appears. Hiding
// skips it, which keeps the ModalResult of 1 set just before accept() hides the dialog.
void dlgAddUser::setVisible(bool visible) {
  if (visible) Form_Load();
  QDialog::setVisible(visible);
}

void dlgAddUser::Form_Load() {
  ModalResult = 2;
  // The position is restored on the first show only; later shows leave the window where the user
  // put it.
  if (!loaded_) {
    loaded_ = true;
    ResumeNext([&] { mdlReg::RestoreFormPosition(this, false); });
  }
  mstrTableName = QStringLiteral("Sys_Users");
}

void dlgAddUser::reject() {
  ModalResult = 2;
  QDialog::reject();
}

bool dlgAddUser::NameExists(const QString& name) {
  // Names are matched without regard to case (the engine's Lower knows ASCII letters only).
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select Name From ") + mstrTableName);
  // A failed query raises an error instead of returning false, which would pass for a free name.
  if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
  for (; !rs->Eof(); rs->MoveNext()) {
    const QVariant v = rs->Value(QStringLiteral("Name"));
    if (!v.isNull() && v.toString().compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

// Picks the ID and inserts the row in one transaction. mlngUserID changes only after the commit,
// so a failure leaves it as it was.
bool dlgAddUser::InsertUser(const QString& name, const QString& pwd) {
  DataLink& db = *gSys.DB;
  TransScope t(db);
  if (!t.Active()) return false;
  qint32 id = mdlIndex::GetNewID(db, QStringLiteral("sys_users"));
  // An ID that still owns rights rows (left by a deleted user) or that other users still borrow
  // their rights from is never given again: the newcomer would inherit those rights.
  RecordsetPtr used = db.OpenRs(QStringLiteral("Select (Select max(UserID) From Sys_Permission), "
                                               "(Select max(UserAuthID) From Sys_Users)"));
  if (!used) RaiseError(VbErr::AdoFailed, db.LastError());
  // Lifts the ID above both maxima. If GetNewID gives 12, the highest rights owner is 15 and the
  // highest UserAuthID is 9, the result is 16.
  if (!used->Eof())
    for (int i = 0; i < 2; ++i) id = qMax(id, qint32(vb::Val(used->Value(i))) + 1);
  if (id <= 0) return false;
  const QString sql = QStringLiteral("Insert Into %1 (ID, Name, ParentID, Pwd) Values (%2, %3, %4, %5)")
                          .arg(mstrTableName)
                          .arg(id)
                          .arg(SqlStr(name))
                          .arg(mlngParentID)
                          .arg(SqlStr(mdlString::EncodePwd(pwd)));
  if (!db.Execute(sql) || !t.Commit()) return false;
  mlngUserID = id;
  return true;
}

// A return inside the trapped block leaves only that block, with saved still false, so each
// refused input keeps the dialog open with the focus on the box to correct.
void dlgAddUser::cmdOK_Click() {
  const QString name = vb::Trim(txtUserName->text());
  CaughtError err;
  bool saved = false;
  TryRun([&] {
    // Checked first because NameExists and InsertUser use the connection without testing it.
    if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    if (name.isEmpty()) {
      MsgBox(QStringLiteral("用户名不能为空，请输入用户名！"), vbExclamation);
      txtUserName->setFocus();
      return;
    }
    if (NameExists(name)) {
      MsgBox(QStringLiteral("用户名") + name + QStringLiteral("已经存在，请重新输入！"), vbExclamation);
      txtUserName->setFocus();
      return;
    }
    // The trimmed text goes back into the boxes, so the comparison, the storable check and the
    // insert all see the same password, without outer spaces.
    txtPwdNew->setText(vb::Trim(txtPwdNew->text()));
    txtPwdCheck->setText(vb::Trim(txtPwdCheck->text()));
    if (txtPwdNew->text() != txtPwdCheck->text()) {
      MsgBox(QStringLiteral("校验密码必须和新密码一致！"), vbInformation, AppTitle());
      txtPwdCheck->setFocus();
      return;
    }
    if (!mdlString::IsStorablePwd(txtPwdNew->text())) {
      MsgBox(mdlString::UnstorablePwdText(), vbExclamation, AppTitle());
      txtPwdNew->setFocus();
      return;
    }
    // Set before the insert is known to succeed, so it counts only together with a ModalResult of
    // 1.
    mstrUserName = name;
    saved = InsertUser(name, txtPwdNew->text());
  }, &err);
  // A user that could not be saved is not reported as added: the dialog stays open.
  if (!saved) return;
  // Set before accept(), whose signals may already lead a listener to read it.
  ModalResult = 1;
  accept();
}
