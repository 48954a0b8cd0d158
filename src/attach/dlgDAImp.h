#pragma once
// The archive-material import: walks a folder tree of scanned files, finds for every file the
// person it belongs to from the key at the start of its name (8 characters: RS_Employee.Code,
// 11: RS_Employee.GZBankNumber), stores the file in the chosen category's attachment store
// (a target folder, or the FTP server) and writes its attachment row.
//
// Each file is imported whole or not at all: its stored copy and its row are written together,
// and a file that cannot be stored or recorded leaves neither behind. The log box names every
// file imported and every file refused with the reason; it ends with a summary and is written
// to "outlog.txt" in the user's work folder.
#include <QDialog>
#include <QSet>
#include <QVector>
#include <memory>

#include "attach/dlgFtpUpLoadStore.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class dlgDAImp : public QDialog {
  Q_OBJECT
 public:
  struct Category {
    QString caption;
    QString table;
  };

  explicit dlgDAImp(QWidget* parent = nullptr);
  ~dlgDAImp() override;

  // Uses this store in FTP mode instead of the FTP server (not owned).
  void SetFtpStore(material::IMaterialStore* store) { ftpStore_ = store; }

  void cmdOk_Click();
  void cmdBrow_Click(int index);
  void chkUseFTP_Click();

  // Imports every file of the folder, then of its sub-folders.
  void ProcImp(const QString& folder);
  // Imports one file matched by the key at the start of its name; true when imported.
  bool AddFile2(const QString& filePath);
  // Imports one file named "name_yyyymmdd_category_any"; true when imported.
  bool AddFile(const QString& filePath);
  // A file name not yet used among the owner's rows of the table.
  QString GetNewFileName(const QString& baseName, const QString& table, qint32 ownerId);

  int mlngUseFTP = 0;
  QVector<Category> mCats;
  int imported = 0;
  int refused = 0;

  QLineEdit* txtSrcFolder[2] = {};
  QPushButton* cmdBrow[2] = {};
  QLabel* Label2 = nullptr;
  QComboBox* cmbType = nullptr;
  QCheckBox* chkUseFTP = nullptr;
  QPlainTextEdit* txtMsg = nullptr;
  QLabel* lblMsg = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* cmdOk = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void FormLoad();
  void AddMsg(const QString& text);
  qint32 GetEmpIDByKey(const QString& column, const QString& key);
  qint32 GetEmpIDByNameBirth(const QString& name, const QString& birth);
  material::IMaterialStore* Store();
  // Stores the file and writes its row in one step; false (with the reason) leaves nothing.
  bool StoreAndRecord(const QString& filePath, qint32 ownerId, const Category& cat,
                      const QString& relFolder, bool ownerInDelete, QString* why);
  void MoveFileEx(const QString& filePath);
  void Progress();

  material::IMaterialStore* ftpStore_ = nullptr;
  std::unique_ptr<material::IMaterialStore> ftp_;
  std::unique_ptr<material::FolderStore> folder_;
  QSet<QString> done_;  // "owner|table|base name" stored by this run
  QSet<QString> visited_;  // folders walked by this run, by their resolved path
};
