#pragma once
// The older, flat user list: Sys_Users by its UserName and Grade columns, with add (dlgAddUser),
// delete and password change (dlgPwd, old password required). The list shows the table as read
// when the dialog loads plus the rows it added or removed itself.
//
//   dlgUserSet dlg;
//   dlg.Init(gSys.DB);
//   ShowModal(&dlg);
#include <QDialog>
#include <memory>

class DataLink;
class FlexGrid;
class QPushButton;

class dlgUserSet : public QDialog {
  Q_OBJECT
 public:
  explicit dlgUserSet(QWidget* parent = nullptr);
  ~dlgUserSet() override;

  void Init(std::shared_ptr<DataLink> db);

  qint32 Modal = 0;  // not set by the dialog
  std::shared_ptr<DataLink> gDbAdo;

  FlexGrid* grdUser = nullptr;
  QPushButton* cmdAddUser = nullptr;
  QPushButton* cmdEditPwd = nullptr;
  QPushButton* cmdDelUser = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  void setVisible(bool visible) override;

 private:
  void BuildControls();
  void Form_Load();
  void LoadUsers();
  void cmdAddUser_Click();
  void cmdDelUser_Click();
  void cmdEditPwd_Click();

  bool loaded_ = false;
};
