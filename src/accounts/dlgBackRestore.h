#pragma once
// The backup and restore window (caption "备份恢复"): saves a copy of the current data file and
// writes such a copy back. A stand-alone data file is copied as a file; a server database is
// saved and restored with the server's statements (mdlBackup.h). After a successful restore the
// program ends, so that the restored data is read afresh at the next start.
#include <QDialog>
#include <memory>

class DataLink;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class dlgBackRestore : public QDialog {
  Q_OBJECT

 public:
  explicit dlgBackRestore(QWidget* parent = nullptr);
  ~dlgBackRestore() override;

  // The data file's connection and the operation: 0 backup, 1 restore. Fills the controls.
  void Init(std::shared_ptr<DataLink> dbAdo, int lOperType);

  // The buttons' work (callable directly).
  void cmdBackup_Click();
  void cmdRestore_Click();

  QRadioButton* optDbType[2] = {nullptr, nullptr};  // the kind of the current database
  QComboBox* cmbDB = nullptr;        // the database to back up / restore into
  QComboBox* cmbFilePath = nullptr;  // the backup folder
  QPushButton* cmbBrowFilePath = nullptr;
  QLineEdit* txtFileName = nullptr;  // the backup file name (backup) or chosen file (restore)
  QPushButton* cmbBrow = nullptr;
  QPushButton* cmdBackup = nullptr;
  QPushButton* cmdRestore = nullptr;
  QPushButton* cmdClose = nullptr;
  QPushButton* cmdBrowFolder = nullptr;  // opens the backup folder in the file manager
  QLabel* lblMsg = nullptr;

 protected:
  void done(int r) override;

 private:
  void loadFolders();
  void fillDatabases();
  void proposeFileName();

  std::shared_ptr<DataLink> dbAdo_;
  int lOperType_ = 0;
  bool loaded_ = false;
};

namespace mdlSystem {
// Opens the backup window (bRestore false) or the restore window (bRestore true) for gSys.DB,
// modeless (lShowMode 0) or modal (1) over the main window. A restore first asks
// "恢复必须关掉当前窗口,是否继续恢复？"; on Yes it closes gSys.DB and the active record window.
void ShowBackRestore(bool bRestore, int lShowMode);
}  // namespace mdlSystem
