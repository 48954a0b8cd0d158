#pragma once
// The login dialog: a user name and password checked against Sys_Users of the connected data
// file (gSys.DB). Remembers, per login user of the computer, the last name, whether the
// password is remembered, the password itself (scrambled) and where the name list comes from.
//
//   frmLogin dlg(owner);
//   ShowModal(&dlg);
//   if (dlg.Modal == 1) { gSys.UserName = dlg.mstrUserName; ... }
//
// The results are cleared every time the dialog is shown, so a dialog closed with its close
// box (or Escape) never reports the previous login as a confirmation.
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmLogin : public QDialog {
  Q_OBJECT

 public:
  explicit frmLogin(QWidget* parent = nullptr);
  ~frmLogin() override;

  // Results: Modal 1 after a successful check, 2 after Cancel, 0 otherwise.
  int Modal = 0;
  QString mlngLoginID;   // Sys_Users.ID of the accepted user, as text
  QString mstrUserName;  // the accepted name, trimmed
  QString mstrUserPwd;   // the accepted user's password in clear

  // The login dialog that is open right now (shown and not yet closed), or nullptr. A second
  // start of the program brings it to the front.
  static frmLogin* OpenInstance();
  // Restores and raises the open login dialog; false when none is open.
  static bool BringOpenInstanceToFront();

  // Controls (object names as designed).
  QLabel* lblUser = nullptr;
  QComboBox* cmbUserID = nullptr;
  QLabel* lblPwd = nullptr;
  QLineEdit* txtPwd = nullptr;
  QCheckBox* chkIsSave = nullptr;
  QCheckBox* chkLoadDB = nullptr;
  QPushButton* cmdClear = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QLabel* lblNote = nullptr;
  QLabel* imgBanner = nullptr;

  // The prefix of the remembered options: the login user of the computer.
  static QString OptionPrefix();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 public:
  void done(int r) override;

 private:
  void Form_Load();
  void Form_Unload();
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdClear_Click();
  void chkLoadDB_Click();
  void cmbUserID_Click(int index);

  // Appends the Name column of a query to the user list; with bRemember the entry whose index
  // is remembered for this box is selected.
  void AddUsersFromSql(const QString& sql, bool bRemember);
  void ShowRememberedPassword(const QString& userName);

  bool mLoaded = false;  // keeps chkLoadDB's click handler quiet while the load sets the box
  bool mUnloaded = true;
};
