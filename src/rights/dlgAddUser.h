#pragma once
// Adds one user with a password to Sys_Users (ID, Name, ParentID, Pwd scrambled). A name that
// exists already, matched without regard to case, is refused; so are an empty name, a
// confirmation that differs from the password and a password the stored form cannot hold.
// An empty password is allowed. The new ID is never one that rights rows or template bindings
// still name.
//
//   dlgAddUser dlg;
//   dlg.Init(parentId);                  // optional: the ParentID of the new row (else 0)
//   ShowModal(&dlg);
//   if (dlg.ModalResult == 1) ...dlg.mlngUserID, dlg.mstrUserName...
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class dlgAddUser : public QDialog {
  Q_OBJECT
 public:
  explicit dlgAddUser(QWidget* parent = nullptr);
  ~dlgAddUser() override;

  void Init(qint32 lParentID);

  qint32 ModalResult = 2;  // 1 added; 2 cancelled (reset each time the dialog is shown)
  QString mstrUserName;    // the added name
  qint32 mlngUserID = 0;   // the new ID
  QString mstrPwd;         // not set by the dialog
  qint32 mlngGrade = 0;    // not set by the dialog

  QLabel* Label1 = nullptr;
  QLineEdit* txtUserName = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* txtPwdNew = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* txtPwdCheck = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  void setVisible(bool visible) override;

 public slots:
  void reject() override;  // Escape, the close box, cmdCancel

 private:
  void BuildControls();
  void Form_Load();
  void cmdOK_Click();
  bool NameExists(const QString& name);
  // Inserts the row; the new ID is taken inside the same transaction. False when nothing saved.
  bool InsertUser(const QString& name, const QString& pwd);

  QString mstrTableName;
  qint32 mlngParentID = 0;
  bool loaded_ = false;
};
