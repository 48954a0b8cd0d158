#pragma once
// Changes the password of one user in Sys_Users.Pwd, stored scrambled (mdlString::EncodePwd).
// Mode 0: the user changes his own password and must type the old one. Mode 1: an administrator
// resets another user's password without it. An empty new password removes the password.
//
//   dlgPwd dlg;
//   dlg.Init(gSys.DB, gSys.UserName, 0);
//   ShowModal(&dlg);
//   if (dlg.ModalResult == 1) ...changed...
//
// A wrong old password, a confirmation that differs or a new password with characters the
// stored form cannot hold keeps the dialog open with its contents; a change that cannot be
// written (or an unknown user) is reported as failed and keeps the dialog open too.
#include <QDialog>
#include <QString>
#include <memory>

class DataLink;
class QLabel;
class QLineEdit;
class QPushButton;

class dlgPwd : public QDialog {
  Q_OBJECT
 public:
  explicit dlgPwd(QWidget* parent = nullptr);

  void Init(std::shared_ptr<DataLink> db, const QString& strUsrName, qint32 lPermType);

  qint32 ModalResult = 0;  // 1 after a successful change (reset each time the dialog is shown)
  std::shared_ptr<DataLink> mDbAdo;
  QString mstrUserName;
  QString mstrPwd;           // working copy of the stored password
  qint32 mlngPermType = 0;   // 0: the old password is required; 1: administrator mode

  QLabel* Label1 = nullptr;
  QLineEdit* txtPwdOld = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* txtPwdNew = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* txtPwdCheck = nullptr;
  QLabel* lblNote = nullptr;
  QLabel* lblNote2 = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  void setVisible(bool visible) override;

 private:
  void BuildControls();
  void Form_Load();
  void cmdOK_Click();
  // Writes the new password; false when the user's row could not be read or written.
  bool SavePwd(const QString& newPwd);
};
