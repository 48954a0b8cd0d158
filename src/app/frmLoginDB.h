#pragma once
// The database-server connection dialog: the server, the login and password, and the name of
// the data-file manager database. It tests the entries against the server and stores them in
// "SysInfo.ini" [DBSet], from which start-up reads them. Shown by the manager connection (its
// registered dialog, RegisterLoginDBDialog) and by the account-set window's server button.
#include <QDialog>
#include <QString>

class DataLink;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmLoginDB : public QDialog {
  Q_OBJECT

 public:
  explicit frmLoginDB(QWidget* parent = nullptr);

  // The values shown when the dialog loads: from a database object (its DBSource, DBUser,
  // DBPwd and DBName), or given one by one.
  void Init(const DataLink& db);
  void InitEx(const QString& strServer, const QString& strUser, const QString& strPwd,
              const QString& strDBName);

  // 1 after OK, 2 after Cancel, 0 when the window was closed in any other way. Reset each
  // time the dialog is shown.
  int Modal = 0;

  QGroupBox* Frame1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* txtServer = nullptr;
  QLabel* lblUserName = nullptr;
  QLineEdit* txtUserName = nullptr;
  QLabel* lblPwd = nullptr;
  QLineEdit* txtPwd = nullptr;
  QLabel* lblDBName = nullptr;
  QLineEdit* txtDBName = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* lblMsg = nullptr;
  QPushButton* cmdTest = nullptr;
  QPushButton* cmdApply = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  // The buttons' work (also reachable by clicking them).
  void cmdTest_Click();
  void cmdApply_Click();
  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Builds the controls (frmLoginDBUi.cpp).
  void BuildControls();
  void Form_Load();
  bool loaded_ = false;
  QString server_, user_, password_, database_;
};

// Registers the dialog as the manager connection's server dialog (mdlSystem::SetLoginDBDialog).
// Called once at start-up.
void RegisterLoginDBDialog();
