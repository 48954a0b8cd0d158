#pragma once
// The material upload dialog: adds files to the attachment store's server (one or several at a
// time), renames one stored file and changes its note and category, or deletes one. The file's
// row in the owner's attachment table is kept in step with the server: a row is written only
// for a file that reached the server whole, and a row is removed only when its file is gone.
//
// Use: construct, Init, for modify / delete also SetEditMode, show modally, read mRet,
// mbSuccess, mAdoRs and mdicRetRs.
#include <QDialog>
#include <QMap>
#include <memory>

#include "platform/db/Recordset.h"
#include "attach/dlgFtpUpLoadStore.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class dlgFtpUpLoad : public QDialog {
  Q_OBJECT
 public:
  explicit dlgFtpUpLoad(QWidget* parent = nullptr);
  ~dlgFtpUpLoad() override;

  void Init(const QString& tableName, const QString& typeF, const QVariant& colKeyParent,
            const QString& parentPath, qint32 parentID);
  void SetEditMode(qint32 operType, RecordsetPtr rs);
  // Uses this store instead of the FTP server (not owned); call before the dialog loads.
  void SetStore(material::IMaterialStore* store) { store_ = store; }

  // The window set-up; runs once, at the first show or the first action.
  void FormLoad();
  void cmdBrowFile_Click();
  void cmdOK_Click();
  void cmdCancel_Click();

  // Adds one local file under the stored name (the add mode's work per file).
  bool AddFtpFile(const QString& localPath, QString& storedName);
  void ModifyFtpFile();
  void RemoveFtpFile();
  // Adds the kept selection (one path, or a folder and names separated by NUL characters).
  void AddFtpFiles(const QString& selection);

  QString mstrRemotePath;
  QString mstrTableName;
  QString msColKeyParent;
  qint32 mlngParentID = 0;
  qint32 mlngOperType = 2;
  RecordsetPtr mAdoRs;
  QString mstrFileExt;
  qint32 mlngID = 0;
  qint32 mRet = 0;
  bool mbSuccess = false;
  QString mstrTypeF;
  QMap<QString, RecordsetPtr> mdicRetRs;

  QLabel* lblMsg = nullptr;
  QLabel* lblLocal = nullptr;
  QLineEdit* txtLoaclFile = nullptr;
  QPushButton* cmdBrowFile = nullptr;
  QLineEdit* txtRemoteFileName = nullptr;
  QComboBox* cmbCont = nullptr;
  QLineEdit* txtNoteF = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdGPY = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  bool EnsureConnected(QString* error);
  // Shows path as the local file and proposes its base name and extension for the stored one.
  void ShowLocalFile(const QString& path);
  // The stored file of that name in the remote folder.
  QString RemoteFile(const QString& name) const;
  void Finish();
  material::IMaterialStore* Store();

  QString selection_;
  bool loaded_ = false;
  material::IMaterialStore* store_ = nullptr;
  std::unique_ptr<material::IMaterialStore> ftp_;
};
