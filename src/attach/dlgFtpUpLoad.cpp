/*
 * Runs one dialog in three modes, chosen by mlngOperType: add (2), modify (3) and delete (4). Init
 * must come first because it resets the mode to add; SetEditMode then switches it and hands over
 * the record. FormLoad fills the window once, and cmdOK_Click sends the work to the mode's method.
 * File work goes through the store that Store() picks, row work through gSys.DB. Because the two
 * cannot share a transaction, each method orders its steps so that a failed row write can be
 * undone on the store. Results are left in mRet, mbSuccess, mAdoRs and mdicRetRs.
 */
#include "attach/dlgFtpUpLoad.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "attach/mdlAttach.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/DbRaise.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/ModalSeam.h"
#include "system/mdlWriteFault.h"
#include "trees/mdlIndex.h"
#include "objects/mdlObjectUtil.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"

using namespace mdlFile;
using namespace mdlReg;

// The widgets are children of the dialog and are freed with it, so the raw member pointers are
// never deleted here. Texts and visibility that depend on the mode wait for FormLoad, since the
// mode is not known yet.
dlgFtpUpLoad::dlgFtpUpLoad(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgFtpUpLoad"));
  setWindowTitle(QStringLiteral("增加文件"));
  auto* g = new QGridLayout(this);
  lblMsg = new QLabel(this);
  lblLocal = new QLabel(QStringLiteral("本地路径"), this);
  txtLoaclFile = new QLineEdit(this);
  cmdBrowFile = new QPushButton(QStringLiteral("选择文件"), this);
  txtRemoteFileName = new QLineEdit(this);
  cmbCont = new QComboBox(this);
  txtNoteF = new QLineEdit(this);
  ProgressBar1 = new QProgressBar(this);
  cmdOK = new QPushButton(QStringLiteral("确定"), this);
  cmdCancel = new QPushButton(QStringLiteral("取消"), this);
  cmdGPY = new QPushButton(QStringLiteral("高拍仪"), this);
  g->addWidget(lblMsg, 0, 0, 1, 3);
  g->addWidget(lblLocal, 1, 0);
  g->addWidget(txtLoaclFile, 1, 1);
  g->addWidget(cmdBrowFile, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("文件名"), this), 2, 0);
  g->addWidget(txtRemoteFileName, 2, 1, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("类别"), this), 3, 0);
  g->addWidget(cmbCont, 3, 1, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("备注"), this), 4, 0);
  g->addWidget(txtNoteF, 4, 1, 1, 2);
  g->addWidget(ProgressBar1, 5, 0, 1, 3);
  g->addWidget(cmdGPY, 6, 0);
  g->addWidget(cmdOK, 6, 1);
  g->addWidget(cmdCancel, 6, 2);
  connect(cmdBrowFile, &QPushButton::clicked, this, [this] { cmdBrowFile_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

dlgFtpUpLoad::~dlgFtpUpLoad() = default;

// Prepares add mode. The remote folder starts with the owner's number, so parentID 57 and
// parentPath "a/b" give "57/a/b". In the other modes FormLoad replaces this folder with the one
// saved in the row.
void dlgFtpUpLoad::Init(const QString& tableName, const QString& typeF,
                        const QVariant& colKeyParent, const QString& parentPath,
                        qint32 parentID) {
  mstrTableName = tableName;
  mstrRemotePath = QString::number(parentID) + QLatin1Char('/') + parentPath;
  msColKeyParent = colKeyParent.toString();
  mlngParentID = parentID;
  mlngOperType = 2;
  mstrTypeF = typeF;
  mbSuccess = false;
}

// Call after Init, which would set the mode back to 2. The recordset must already stand on the row
// to edit, because FormLoad reads its current values without moving it.
void dlgFtpUpLoad::SetEditMode(qint32 operType, RecordsetPtr rs) {
  mlngOperType = operType;
  mAdoRs = std::move(rs);
}

void dlgFtpUpLoad::showEvent(QShowEvent* e) {
  FormLoad();
  QDialog::showEvent(e);
}

void dlgFtpUpLoad::closeEvent(QCloseEvent* e) {
  SaveFormPosition(this);
  QDialog::closeEvent(e);
}

void dlgFtpUpLoad::FormLoad() {
  // A second pass would overwrite what the user has typed with the row's values, and cmdOK_Click
  // calls this again on each click.
  if (loaded_) return;
  loaded_ = true;
  cmdGPY->hide();
  cmbCont->clear();
  if (mlngOperType == 2) {
    lblMsg->setText(QStringLiteral("请选择要增加的图片文件！"));
  } else if (mlngOperType == 3) {
    lblMsg->setText(QStringLiteral("修改文件名或者备注信息！"));
    setWindowTitle(QStringLiteral("修改文件"));
  } else if (mlngOperType == 4) {
    txtRemoteFileName->setEnabled(false);
    txtNoteF->setEnabled(false);
    lblMsg->setText(QStringLiteral(
        "确定要删除该文件吗？点击【确定】删除当前文件，点击【取消】退出！"));
    setWindowTitle(QStringLiteral("删除文件"));
  }
  // Two of the types cover a pair of categories and let the user choose; any other type is offered
  // as its own single category.
  if (mstrTypeF == QStringLiteral("学历职称"))
    cmbCont->addItems({QStringLiteral("学历学位"), QStringLiteral("学历职称")});
  else if (mstrTypeF == QStringLiteral("工资任免"))
    cmbCont->addItems({QStringLiteral("工资变动"), QStringLiteral("任免情况")});
  else
    cmbCont->addItem(mstrTypeF);
  cmbCont->setCurrentIndex(0);
  // Modify and delete work on the saved row, so the local file controls go away. The folder and
  // the extension must come from the row too, as RemoteFile builds the stored file's path from
  // them.
  if (mlngOperType != 2) {
    lblLocal->hide();
    txtLoaclFile->hide();
    cmdBrowFile->hide();
    if (mAdoRs && !mAdoRs->Eof()) {
      mlngID = mAdoRs->Value(QStringLiteral("ID")).toInt();
      mstrRemotePath = vb::CStr(mAdoRs->Value(QStringLiteral("FilePath")));
      txtRemoteFileName->setText(vb::CStr(mAdoRs->Value(QStringLiteral("FileName"))));
      txtNoteF->setText(vb::CStr(mAdoRs->Value(QStringLiteral("NoteF"))));
      cmbCont->setCurrentText(vb::CStr(mAdoRs->Value(QStringLiteral("Cont"))));
      mstrFileExt = vb::CStr(mAdoRs->Value(QStringLiteral("FileExt")));
    }
  }
  ProgressBar1->hide();
  RestoreFormPosition(this, false);
}

// The store set by SetStore wins and gets no progress callback from here. Otherwise one FTP store
// is made at first use and kept, so that later files reuse its connection.
material::IMaterialStore* dlgFtpUpLoad::Store() {
  if (store_) return store_;
  if (!ftp_) {
    ftp_ = material::NewFtpStore();
    ftp_->SetProgress([this](double cur, double total) {
      // A total of 0 would divide by zero. 50 of 200 bytes shows as 25.
      if (total > 0) ProgressBar1->setValue(int(cur * 100 / total));
    });
  }
  return ftp_.get();
}

bool dlgFtpUpLoad::EnsureConnected(QString* error) {
  material::IMaterialStore* s = Store();
  if (!s) {
    *error = QStringLiteral("未设置FTP服务器");
    return false;
  }
  // Connects only when there is no session yet, so a batch of files connects once. The error text
  // is filled only when a connection attempt fails.
  return s->IsConnected() || s->Connect(error);
}

void dlgFtpUpLoad::cmdBrowFile_Click() {
  const QString sel = ShowOpenDialog(QString(), QStringLiteral("picex"), true);
  if (sel.isEmpty()) return;
  // The raw selection is kept because AddFtpFiles splits it at the NUL characters. Only the
  // displayed copy has them turned into spaces.
  selection_ = sel;
  QString shown = sel;
  shown.replace(QChar(0), QLatin1Char(' '));
  lblMsg->setText(shown);
  ShowLocalFile(shown);
}

void dlgFtpUpLoad::ShowLocalFile(const QString& path) {
  txtLoaclFile->setText(path);
  const QFileInfo fi(txtLoaclFile->text());
  // Splits at the last dot: "scan.01.jpg" gives the name "scan.01" and the extension "jpg", which
  // RemoteFile joins again with a dot.
  txtRemoteFileName->setText(fi.completeBaseName());
  mstrFileExt = fi.suffix();
}

QString dlgFtpUpLoad::RemoteFile(const QString& name) const {
  return mstrRemotePath + QLatin1Char('/') + name + QLatin1Char('.') + mstrFileExt;
}

void dlgFtpUpLoad::cmdOK_Click() {
  // Covers a caller that triggers the action without showing the dialog first; the modes below
  // rely on the fields it loads.
  FormLoad();
  switch (mlngOperType) {
    case 2: AddFtpFiles(selection_); break;
    case 3: ModifyFtpFile(); break;
    case 4: RemoveFtpFile(); break;
    default: break;
  }
}

void dlgFtpUpLoad::cmdCancel_Click() {
  // 2 stands for cancelled and is also set by failed uploads, renames and deletes; 1 means done.
  mRet = 2;
  reject();
}

// Ends the dialog after failures as well as successes, so an accepted dialog does not prove that
// the work was done: callers have to read mRet. A dialog that was never shown is not accepted.
void dlgFtpUpLoad::Finish() {
  ProgressBar1->hide();
  if (isVisible()) accept();
}

void dlgFtpUpLoad::AddFtpFiles(const QString& selection) {
  const QStringList parts = selection.split(QChar(0));
  // Starts a new result set; AddFtpFile adds one entry for each file it stores.
  mdicRetRs.clear();
  QString stored;
  // One path holds no NUL and gives one part. An empty selection also gives one, empty, part and
  // is refused by AddFtpFile.
  if (parts.size() <= 1) {
    ShowLocalFile(selection);
    // A refusal leaves the dialog open so that the user can choose again.
    if (!AddFtpFile(txtLoaclFile->text(), stored)) return;
    MsgBox(QStringLiteral("已经成功上传并保存到数据库中！"), vbInformation);
    Finish();
    return;
  }
  // With several files the first part is the folder and the rest are names: "D:/in", "a.jpg",
  // "b.jpg" uploads "D:/in/a.jpg" and "D:/in/b.jpg".
  QString folder = parts.first();
  if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
    folder += QLatin1Char('/');
  int count = 0;
  for (int i = 1; i < parts.size(); ++i) {
    if (parts[i].isEmpty()) continue;
    ShowLocalFile(folder + parts[i]);
    // AddFtpFile reads the stored name and extension from what ShowLocalFile has just set, so the
    // two calls belong together. A refused file reports its own reason, is not counted and does
    // not stop the rest.
    if (AddFtpFile(txtLoaclFile->text(), stored)) ++count;
    QCoreApplication::processEvents();
  }
  selection_.clear();
  MsgBox(QStringLiteral("成功上传[") + QString::number(count) + QStringLiteral("[个文件"));
  Finish();
}

// Checks everything first, then uploads, then writes the row, so a row is never inserted for a
// file that failed to upload. The early refusals return without changing mRet; a failed upload or
// row write sets it to 2.
bool dlgFtpUpLoad::AddFtpFile(const QString& localPath, QString& storedName) {
  QString err;
  if (!EnsureConnected(&err)) {
    MsgBox(QStringLiteral("无法正确连接FTP服务器，请确认FTP服务器是否开启？") + err +
               QStringLiteral("无法增加文件"),
           vbExclamation);
    return false;
  }
  const QFileInfo fi(localPath);
  if (localPath.isEmpty()) {
    MsgBox(QStringLiteral("请选择要增加的材料文件！"), vbExclamation);
    return false;
  }
  if (!fi.exists()) {
    MsgBox(QStringLiteral("文件不存在，请重新选择！"), vbExclamation);
    return false;
  }
  if (fi.size() == 0) {
    MsgBox(QStringLiteral("文件长度为0，非法文件！"), vbExclamation);
    return false;
  }
  if (txtRemoteFileName->text().isEmpty()) {
    MsgBox(QStringLiteral("文件名不能为空！"), vbExclamation);
    return false;
  }
  // The typed name and the record's folder become parts of a path on the server.
  if (!mdlDraw::IsSafeFileName(txtRemoteFileName->text()) || mdlDraw::RelPathClimbs(mstrRemotePath)) {
    MsgBox(mdlDraw::kBadNameMsg + RemoteFile(txtRemoteFileName->text()), vbExclamation);
    return false;
  }
  material::IMaterialStore& store = *Store();
  // Handed back only once the name has passed the checks above.
  storedName = txtRemoteFileName->text();
  const QString remote = RemoteFile(storedName);
  // Another row's file of the same name would be overwritten and that row left pointing at
  // this file's bytes.
  if (store.Exists(remote)) {
    MsgBox(QStringLiteral("服务器上已存在同名文件，请修改文件名后再上传：") + remote,
           vbExclamation);
    return false;
  }
  ProgressBar1->show();
  // Creates the remote folder when the store reports it missing, so an owner's first file needs no
  // preparation.
  if (!material::PutWithRetry(store, localPath, mstrRemotePath, remote, &err)) {
    MsgBox(QStringLiteral("上传错误：") + err);
    mRet = 2;
    WriteErrorLog(this, QStringLiteral("AddFtpFile"), remote, err);
    return false;
  }
  DataLink& db = *gSys.DB;
  qint32 newId = 0;
  try {
    // The new ID, the row and the log entry are all made before the one commit, and an error in
    // any of them that arrives as VbError ends in the handler below.
    TransScope trans(db);
    trans.RaiseIfNotActive(QStringLiteral("AddFtpFile"));
    newId = mdlIndex::GetNewID(db, mstrTableName);
    QString cols = QStringLiteral("ID,FileName,FilePath,FileExt,FileLength,FileDate,Cont,NoteF");
    QString vals = QString::number(newId) + QLatin1Char(',') + SqlStr(storedName) +
                   QLatin1Char(',') + SqlStr(mstrRemotePath) + QLatin1Char(',') +
                   SqlStr(mstrFileExt) + QLatin1Char(',') + QString::number(fi.size()) +
                   QLatin1Char(',') +
                   SqlStr(vb::FormatDateTimeYMDHMS(QDateTime::currentDateTime())) +
                   QLatin1Char(',') + SqlStr(cmbCont->currentText()) + QLatin1Char(',') +
                   SqlStr(txtNoteF->text());
    // The link to the owner is optional: with a key column "PID" and parent 57 the lists gain
    // ",PID" and ",57". Column and table names are joined in as they stand, so Init has to be
    // given real identifiers.
    if (!msColKeyParent.isEmpty()) {
      cols += QLatin1Char(',') + msColKeyParent;
      vals += QLatin1Char(',') + QString::number(mlngParentID);
    }
    const QString sql = QStringLiteral("Insert Into ") + mstrTableName + QStringLiteral(" (") +
                        cols + QStringLiteral(") Values (") + vals + QLatin1Char(')');
    ExecuteOrRaise(db, sql);
    mdlDoc::AddLogInfoEx(db, storedName, QStringLiteral("材料上传"), QStringLiteral("增加"), false);
    trans.CommitOrRaise(QStringLiteral("AddFtpFile"));
  } catch (const VbError& e) {
    // The row could not be written: the uploaded file must not stay behind without one.
    QString ignored;
    // Removing by name cannot hit another row's file, because Exists found the name free before
    // the upload. The outcome is ignored so that the database error is the one reported.
    store.Remove(remote, &ignored);
    MsgBox(QStringLiteral("上传错误:AddFtpFile:") + e.Description + QLatin1Char('[') +
           QString::number(e.Number) + QLatin1Char(']'));
    mRet = 2;
    WriteErrorLog(this, QStringLiteral("AddFtpFile"), QString(), e.Description);
    return false;
  }
  mRet = 1;
  // Reads the row back so that the caller gets it as stored.
  mAdoRs = db.OpenRs(QStringLiteral("Select * From ") + mstrTableName +
                     QStringLiteral(" Where ID=") + QString::number(newId));
  // The key is the ID followed by "K", for example "123K".
  mdicRetRs.insert(QString::number(newId) + QLatin1Char('K'), mAdoRs);
  lblMsg->setText(QStringLiteral("已经成功上传并保存到数据库中"));
  return true;
}

// Renames the file first and updates the row second, since a rename can be reversed if the update
// fails. When only the note or category changes, the store is not contacted and no connection is
// needed.
void dlgFtpUpLoad::ModifyFtpFile() {
  ProgressBar1->show();
  DataLink& db = *gSys.DB;
  const QString newName = txtRemoteFileName->text();
  // The old name comes from the row, because the text box already holds the new one.
  const QString oldName = mAdoRs ? vb::CStr(mAdoRs->Value(QStringLiteral("FileName"))) : QString();
  QString err;
  bool renamed = false;
  if (oldName != newName) {
    // Both names are checked, as each becomes part of a path: one as the source of the rename, the
    // other as its target.
    if (!mdlDraw::IsSafeFileName(newName) || !mdlDraw::IsSafeFileName(oldName) ||
        mdlDraw::RelPathClimbs(mstrRemotePath)) {
      MsgBox(mdlDraw::kBadNameMsg + RemoteFile(newName), vbExclamation);
      // Returns without Finish, so the dialog stays open and the name can be corrected. A failed
      // rename or update further down closes it instead.
      return;
    }
    if (!EnsureConnected(&err)) {
      MsgBox(QStringLiteral("连接FTP服务器错误,请确认FTP服务器是否开启！") + err);
      return;
    }
    // Renaming onto another file would replace it and leave its row naming these bytes.
    if (!newName.trimmed().isEmpty() && Store()->Exists(RemoteFile(newName))) {
      MsgBox(QStringLiteral("服务器上已存在同名文件，请换一个文件名：") + RemoteFile(newName), vbExclamation);
      return;
    }
    // A blank name stops before Rename is called, which leaves err empty and selects the message
    // about the empty name.
    if (newName.trimmed().isEmpty() || !Store()->Rename(RemoteFile(oldName), RemoteFile(newName), &err)) {
      MsgBox(err.isEmpty() ? QStringLiteral("文件名不能为空！") : err);
      mRet = 2;
      Finish();
      return;
    }
    renamed = true;
  }
  const QString sql = QStringLiteral("Update ") + mstrTableName + QStringLiteral(" Set FileName=") +
                      SqlStr(newName) + QStringLiteral(", NoteF=") + SqlStr(txtNoteF->text()) +
                      QStringLiteral(", Cont=") + SqlStr(cmbCont->currentText()) +
                      QStringLiteral(" Where ID=") + QString::number(mlngID);
  // Execute reports failure by its result rather than by VbError here, so the rename is undone in
  // this branch and not in a handler.
  if (!db.Execute(sql, 600)) {
    // Keep the row and the file under one name.
    if (renamed) Store()->Rename(RemoteFile(newName), RemoteFile(oldName), &err);
    WriteErrorLog(this, QStringLiteral("ModifyFtpFile"), sql, db.LastError());
    MsgBox(QStringLiteral("修改失败：") + mdlSystem::WriteFailureReason(db.LastError()));
    mRet = 2;
    Finish();
    return;
  }
  mbSuccess = true;
  mdlDoc::AddLogInfoEx(db, newName, QStringLiteral("材料修改"), QStringLiteral("修改"), false);
  MsgBox(QStringLiteral("已经成功更新文件并保存到数据库中！"), vbInformation);
  mRet = 1;
  Finish();
}

void dlgFtpUpLoad::RemoveFtpFile() {
  DataLink& db = *gSys.DB;
  QString err;
  // A missing connection does not end the delete: the user may agree to remove the row alone.
  const bool connected = EnsureConnected(&err);
  if (!connected &&
      MsgBox(QStringLiteral("无法正确连接FTP服务器，") + err +
                 QStringLiteral("点击确定将会从数据库中删除记录"),
             vbOKCancel | vbQuestion) != vbOK)
    return;
  ProgressBar1->show();
  // The box is disabled in delete mode, so it still holds the row's own FileName.
  const QString name = txtRemoteFileName->text();
  // With a name or folder that fails these checks the store is left alone and only the row is
  // deleted.
  const bool safe = mdlDraw::IsSafeFileName(name) && !mdlDraw::RelPathClimbs(mstrRemotePath);
  const QString remote = RemoteFile(name);
  // The file is moved aside first and removed only once the row is gone, so that a refused row
  // delete leaves the row and its file as they were.
  const QString aside = mstrRemotePath + QStringLiteral("/.qxdel") + QString::number(mlngID);
  bool movedAside = false;
  if (connected && safe) {
    // A leftover from an earlier attempt on this row would block the move, since the stores refuse
    // to rename onto an existing name.
    if (Store()->Exists(aside)) Store()->Remove(aside, &err);
    movedAside = Store()->Rename(remote, aside, &err);
    // A file the server still holds after a refused move keeps its row: deleting the row
    // would leave the file with nothing pointing at it.
    if (!movedAside && Store()->Exists(remote)) {
      MsgBox(QStringLiteral("无法删除服务器上的文件，记录未删除：") + err, vbExclamation);
      mRet = 2;
      Finish();
      return;
    }
  }
  const QString sql = QStringLiteral("Delete From ") + mstrTableName + QStringLiteral(" Where ID=") +
                      QString::number(mlngID);
  if (!db.Execute(sql, 600)) {
    QString ignored;
    // Puts the file back under its own name, because the row that names it still exists.
    if (movedAside && !Store()->Rename(aside, remote, &ignored))
      WriteErrorLog(this, QStringLiteral("RemoveFtpFile"), aside, ignored);
    WriteErrorLog(this, QStringLiteral("RemoveFtpFile"), sql, db.LastError());
    MsgBox(QStringLiteral("删除记录失败：") + mdlSystem::WriteFailureReason(db.LastError()));
    mRet = 2;
    Finish();
    return;
  }
  mbSuccess = true;
  // The row is gone by now, so a failure here cannot be undone; it is logged with the name that
  // was left on the store.
  const bool removed = movedAside && Store()->Remove(aside, &err);
  if (movedAside && !removed) WriteErrorLog(this, QStringLiteral("RemoveFtpFile"), aside, err);
  if (removed) {
    mdlDoc::AddLogInfoEx(db, txtRemoteFileName->text(), QStringLiteral("材料删除"),
                         QStringLiteral("删除"), false);
    MsgBox(QStringLiteral("删除文件成功！"), vbInformation);
  } else {
    MsgBox(QStringLiteral("FTP服务器上不存在该文件，已经从数据库中成功删除该记录") +
           QLatin1Char('\r') + err);
  }
  mRet = 1;
  Finish();
}
