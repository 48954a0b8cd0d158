/*
 * Imports a folder tree into one chosen category: each accepted file is copied to a store and
 * recorded as a row in the category's table. cmdOk_Click checks the input, gets the store,
 * connects it in FTP mode and starts ProcImp, which calls AddFile2 for each file. AddFile2 finds
 * the owner from the file name and leaves the copy and the row to StoreAndRecord. visited_ and
 * done_ hold the folders walked and the names imported during one run, and mlngUseFTP decides
 * between the FTP server and a target folder.
 */
#include "attach/dlgDAImp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "common/AppInfo.h"
#include "common/Paths.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/DbRaise.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/ModalSeam.h"
#include "attach/mdlAttachWeb.h"
#include "trees/mdlIndex.h"
#include "objects/mdlObjectUtil.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"
#include "system/SysSetting.h"

namespace {
// What the import writes goes to the user's work folder: the program folder may be read-only.
// (The work folder is known once the settings are read at start-up.)
QString DAImpWorkFile(const QString& relative) {
  return PathJoin(gSet.DftPathWork.isEmpty() ? AppInfo::Path() : gSet.DftPathWork, relative);
}
}  // namespace

using namespace mdlFile;
using namespace mdlReg;

dlgDAImp::dlgDAImp(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgDAImp"));
  setWindowTitle(QStringLiteral("智能导入材料"));
  auto* g = new QGridLayout(this);
  const char* labels[2] = {"请选择导入文件夹", "请选择目标文件夹"};
  for (int i = 0; i < 2; ++i) {
    auto* l = new QLabel(QString::fromUtf8(labels[i]), this);
    if (i == 1) Label2 = l;
    txtSrcFolder[i] = new QLineEdit(this);
    cmdBrow[i] = new QPushButton(QStringLiteral("..."), this);
    g->addWidget(l, i, 0);
    g->addWidget(txtSrcFolder[i], i, 1);
    g->addWidget(cmdBrow[i], i, 2);
    connect(cmdBrow[i], &QPushButton::clicked, this, [this, i] { cmdBrow_Click(i); });
  }
  cmbType = new QComboBox(this);
  g->addWidget(new QLabel(QStringLiteral("请选择导入分组"), this), 2, 0);
  g->addWidget(cmbType, 2, 1, 1, 2);
  chkUseFTP = new QCheckBox(QStringLiteral("使用FTP模式上传(注意仅在客户端上传时勾选这个)"), this);
  g->addWidget(chkUseFTP, 3, 0, 1, 3);
  lblMsg = new QLabel(this);
  lblMsg->setWordWrap(true);
  g->addWidget(lblMsg, 4, 0, 1, 3);
  txtMsg = new QPlainTextEdit(this);
  txtMsg->setReadOnly(true);
  txtMsg->setPlainText(QStringLiteral("导入信息\n"));
  g->addWidget(txtMsg, 5, 0, 1, 3);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setRange(0, 10);
  g->addWidget(ProgressBar1, 6, 0, 1, 3);
  cmdOk = new QPushButton(QStringLiteral("开始导入"), this);
  cmdCancel = new QPushButton(QStringLiteral("取消"), this);
  g->addWidget(cmdOk, 7, 1);
  g->addWidget(cmdCancel, 7, 2);
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(chkUseFTP, &QCheckBox::toggled, this, [this] { chkUseFTP_Click(); });
  FormLoad();
}

dlgDAImp::~dlgDAImp() = default;

void dlgDAImp::FormLoad() {
  mlngUseFTP = GetSettingValue(QStringLiteral("UseFTP"), 0).toInt();
  chkUseFTP->setChecked(mlngUseFTP == 1);
  // Called directly as well, because setChecked raises toggled only when the state changes; a box
  // that stays unticked would otherwise skip the setup of the target controls.
  chkUseFTP_Click();
  cmbType->clear();
  if (gDbSys) {
    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From TabPropInfo Where SoftID=") +
                                     QString::number(gSoftID) +
                                     QStringLiteral(" And TabVisible=1 Order By OrderNo"));
    for (; rs && !rs->Eof() && mCats.size() < 11; rs->MoveNext()) {
      mCats.push_back({vb::CStr(rs->Value(QStringLiteral("TabCaption"))),
                       vb::CStr(rs->Value(QStringLiteral("TableName")))});
      cmbType->addItem(mCats.back().caption, int(mCats.size() - 1));
    }
  }
  // A combo box selects its first item by itself when it is filled. Clearing that forces a
  // deliberate choice, which cmdOk_Click checks for.
  cmbType->setCurrentIndex(-1);
  for (int i = 0; i < 2; ++i)
    txtSrcFolder[i]->setText(
        GetSettingValue(QStringLiteral("txtSrcFolder") + QString::number(i), QString()).toString());
  lblMsg->setText(QStringLiteral("请选择好要导入的文件夹和目标文件夹！\r") +
                  QStringLiteral("导入文件夹为存放材料的文件夹，目标文件夹为FTP对应的文件目录,"
                                 "导入只能在服务器上进行操作，需要单独增加材料请选择材料类别后增加材料！"));
  RestoreFormPosition(this, false);
  ProgressBar1->hide();
}

void dlgDAImp::closeEvent(QCloseEvent* e) {
  SaveFormPosition(this);
  SaveSettingValue(QStringLiteral("UseFtp"), mlngUseFTP);
  QDialog::closeEvent(e);
}

void dlgDAImp::chkUseFTP_Click() {
  mlngUseFTP = chkUseFTP->isChecked() ? 1 : 0;
  const bool target = mlngUseFTP != 1;
  txtSrcFolder[1]->setEnabled(target);
  txtSrcFolder[1]->setVisible(target);
  cmdBrow[1]->setVisible(target);
  Label2->setVisible(target);
}

void dlgDAImp::cmdBrow_Click(int index) {
  const QString f = BrowseFolderEx(this, txtSrcFolder[index]->text());
  if (f.isEmpty() || f == txtSrcFolder[index]->text()) return;
  txtSrcFolder[index]->setText(f);
  SaveSettingValue(QStringLiteral("txtSrcFolder") + QString::number(index), f);
}

// Whatever stands in txtMsg is later written to outlog.txt, so these lines are also the log,
// including those of earlier runs in the same window.
void dlgDAImp::AddMsg(const QString& text) {
  txtMsg->setPlainText(txtMsg->toPlainText() + QLatin1Char('\n') + text);
}

// Picks the destination for the current mode. In FTP mode ftpStore_ wins when it is set; otherwise
// one store is made on first use and kept in ftp_, so its connection can serve the whole run.
// Callers test the result for null. In folder mode the store is rebuilt once the target folder's
// text has changed, which destroys the one before, so do not hold the pointer across such a
// change.
material::IMaterialStore* dlgDAImp::Store() {
  if (mlngUseFTP == 1) {
    if (ftpStore_) return ftpStore_;
    if (!ftp_) ftp_ = material::NewFtpStore();
    return ftp_.get();
  }
  const QString root = txtSrcFolder[1]->text();
  if (!folder_ || folder_->Local(QString()) != QDir(root).filePath(QString()))
    folder_ = std::make_unique<material::FolderStore>(root);
  return folder_.get();
}

void dlgDAImp::cmdOk_Click() {
  const QString src = txtSrcFolder[0]->text().trimmed();
  if (src.isEmpty()) {
    MsgBox(QStringLiteral("导入文件夹不能为空!"), vbExclamation);
    return;
  }
  if (!chkUseFTP->isChecked() && txtSrcFolder[1]->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("目标文件夹不能为空!"), vbExclamation);
    return;
  }
  if (cmbType->currentIndex() < 0) {
    MsgBox(QStringLiteral("请选择要导入的分组类型"), vbExclamation);
    return;
  }
  // A folder that is not there would otherwise end in "导入完毕" with nothing done.
  if (!QFileInfo(src).isDir()) {
    MsgBox(QStringLiteral("导入文件夹不存在：") + src, vbExclamation);
    return;
  }
  if (mlngUseFTP != 1 && !QFileInfo(txtSrcFolder[1]->text()).isDir()) {
    MsgBox(QStringLiteral("目标文件夹不存在：") + txtSrcFolder[1]->text(), vbExclamation);
    return;
  }
  ProgressBar1->show();
  material::IMaterialStore* store = Store();
  if (mlngUseFTP == 1 && !(store && store->IsConnected())) {
    AddMsg(QStringLiteral("开始连接FTP服务器，请耐心等待"));
    QString err = QStringLiteral("未设置FTP服务器");
    if (store && store->Connect(&err)) {
      AddMsg(QStringLiteral("已成功连接FTP服务器，开始导入文件"));
    } else {
      MsgBox(QStringLiteral("无法正确连接FTP服务器，请确认FTP服务器是否开启？") + err +
                 QStringLiteral("无法增加文件"),
             vbExclamation);
      ProgressBar1->hide();
      return;
    }
  }
  // These belong to one run. A left-over visited_ would make a second import of the same folder
  // walk nothing, and a left-over done_ would refuse files that may now replace their earlier
  // rows.
  imported = refused = 0;
  done_.clear();
  visited_.clear();
  ProcImp(src);
  ProgressBar1->hide();
  AddMsg(QStringLiteral("导入完毕：成功导入%1个文件，未导入%2个文件").arg(imported).arg(refused));
  mdlDoc::AddLogInfoEx(*gSys.DB, QStringLiteral("智能导入"), QStringLiteral("批量导入"),
                       QStringLiteral("导入"), false);
  MsgBox(QStringLiteral("导入完毕"), vbInformation);
  const QString logPath = DAImpWorkFile(QStringLiteral("outlog.txt"));
  QDir().mkpath(QFileInfo(logPath).path());
  QFile log(logPath);
  if (log.open(QIODevice::WriteOnly | QIODevice::Truncate))
    log.write((txtMsg->toPlainText() + QLatin1Char('\n')).toUtf8());
}

void dlgDAImp::ProcImp(const QString& folder) {
  // A symbolic link back up the tree (or two links to one folder) must not walk it again.
  const QString resolved = QFileInfo(folder).canonicalFilePath();
  if (resolved.isEmpty() || visited_.contains(resolved)) return;
  visited_.insert(resolved);
  const QDir dir(folder);
  // The list is complete before the first import, so files that MoveFileEx takes out of the folder
  // do not disturb the loop.
  for (const QFileInfo& fi : dir.entryInfoList(QDir::Files, QDir::Name)) {
    AddFile2(fi.filePath());
    QCoreApplication::processEvents();
  }
  for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    ProcImp(sub.filePath());
}

// Gives the first matching ID, or 0 when there is none or the query gave no result. Only the key
// is quoted; column becomes SQL text as it stands, so pass fixed column names, as AddFile2 does.
qint32 dlgDAImp::GetEmpIDByKey(const QString& column, const QString& key) {
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select ID From  RS_Employee Where ") + column +
                                    QLatin1Char('=') + SqlStr(key));
  return rs && !rs->Eof() ? rs->Value(0).toInt() : 0;
}

// Asks for a one-day range so that a Birthday with a time of day matches too: 2001-05-03 becomes
// >= 2001-05-03 and < 2001-05-04. A text that is no date, such as 2001-13-40, gives 0 without a
// query.
qint32 dlgDAImp::GetEmpIDByNameBirth(const QString& name, const QString& birth) {
  const QDate d = QDate::fromString(birth, QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) return 0;
  RecordsetPtr rs = gSys.DB->OpenRs(
      QStringLiteral("Select ID From  RS_Employee Where Name=") + SqlStr(name) +
      QStringLiteral(" And Birthday>=") + SqlStr(d.toString(Qt::ISODate)) +
      QStringLiteral(" And Birthday<") + SqlStr(d.addDays(1).toString(Qt::ISODate)));
  return rs && !rs->Eof() ? rs->Value(0).toInt() : 0;
}

// Shows activity, not a share of the work, since the number of files is not counted beforehand.
// From 10 the bar drops to 1 and is raised to 2 at once.
void dlgDAImp::Progress() {
  if (ProgressBar1->value() >= 10) ProgressBar1->setValue(1);
  ProgressBar1->setValue(ProgressBar1->value() + 1);
}

// Stores the file first and writes its row afterwards, so a committed row has a stored file behind
// it. The delete of the earlier row and the insert of the new one share a transaction. On false,
// why holds the reason for the caller to report.
bool dlgDAImp::StoreAndRecord(const QString& filePath, qint32 ownerId, const Category& cat,
                              const QString& relFolder, bool ownerInDelete, QString* why) {
  const QFileInfo fi(filePath);
  const QString base = fi.completeBaseName(), ext = fi.suffix();
  QFile probe(filePath);
  if (!fi.isReadable() || !probe.open(QIODevice::ReadOnly)) {
    *why = QStringLiteral("文件无法读取");
    return false;
  }
  probe.close();
  // The extension is left out because the Delete below matches FileName without it: 20230001_a.jpg
  // and 20230001_a.pdf share one base name, and the second would remove the row just written for
  // the first.
  const QString clashKey = QString::number(ownerId) + QLatin1Char('|') + cat.table +
                           QLatin1Char('|') + base;
  if (done_.contains(clashKey)) {
    *why = QStringLiteral("与本次已导入的文件重名");
    return false;
  }
  material::IMaterialStore* store = Store();
  if (!store) {
    *why = QStringLiteral("未设置FTP服务器");
    return false;
  }
  const QString remote = relFolder + QLatin1Char('/') + base + QLatin1Char('.') + ext;
  // Must be asked before the upload, which would itself make the answer true; the cleanup after a
  // database failure depends on it.
  const bool existed = store->Exists(remote);
  if (!material::PutWithRetry(*store, filePath, relFolder, remote, why)) return false;
  QString rowFolder = relFolder;
  if (mlngUseFTP != 1) rowFolder.replace(QLatin1Char('/'), QLatin1Char('\\'));
  DataLink& db = *gSys.DB;
  QString sql;
  try {
    TransScope trans(db);
    trans.RaiseIfNotActive(QStringLiteral("AddFile2"));
    const qint32 newId = mdlIndex::GetNewID(db, cat.table);
    // An earlier import of the same file for the same person is replaced.
    sql = QStringLiteral("Delete From ") + cat.table + QStringLiteral("  Where FileName=") +
          SqlStr(base);
    // Without this part the Delete would also take rows of other owners that have the same
    // FileName.
    if (ownerInDelete) sql += QStringLiteral("  And ObjID=") + QString::number(ownerId);
    ExecuteOrRaise(db, sql);
    sql = QStringLiteral("Insert Into ") + cat.table +
          QStringLiteral(" (ID,ObjID,Cont,FilePath,FileName,FileExt) Values(") +
          QString::number(newId) + QLatin1Char(',') + QString::number(ownerId) + QLatin1Char(',') +
          SqlStr(cat.caption) + QLatin1Char(',') + SqlStr(rowFolder) + QLatin1Char(',') +
          SqlStr(base) + QLatin1Char(',') + SqlStr(ext) + QLatin1Char(')');
    ExecuteOrRaise(db, sql);
    trans.CommitOrRaise(QStringLiteral("AddFile2"));
  } catch (const VbError& e) {
    // No row for this file: take back the stored copy unless it was there before.
    QString ignored;
    if (!existed) store->Remove(remote, &ignored);
    WriteErrorLog(this, QStringLiteral("AddFile2"), sql, e.Description);
    *why = QStringLiteral("写入数据库失败：") + e.Description;
    return false;
  }
  // Entered only after the commit, so a file that failed does not block a later one with the same
  // name.
  done_.insert(clashKey);
  return true;
}

// The text before the first underscore is the key, and its length selects the column:
// 20230001_photo has an 8-character key and is looked up in Code, an 11-character key in
// GZBankNumber. Other lengths leave owner at 0 and the file is refused. A name without an
// underscore is the key as a whole. A missing category or an empty key returns false without a
// message or a count.
bool dlgDAImp::AddFile2(const QString& filePath) {
  const QFileInfo fi(filePath);
  const QString base = fi.completeBaseName();
  const int cat = cmbType->currentData().isValid() ? cmbType->currentData().toInt() : -1;
  if (cat < 0 || cat >= mCats.size()) return false;
  const int us = base.indexOf(QLatin1Char('_'));
  const QString key = us >= 0 ? base.left(us) : base;
  if (key.isEmpty()) return false;
  qint32 owner = 0;
  if (key.size() == 8) owner = GetEmpIDByKey(QStringLiteral("Code"), key);
  else if (key.size() == 11) owner = GetEmpIDByKey(QStringLiteral("GZBankNumber"), key);
  Progress();
  if (owner <= 0) {
    AddMsg(base + QStringLiteral("文件未找到主表对应的学号或者报名号无法导入，可下次再导入"));
    ++refused;
    return false;
  }
  const QString rel = mdlDraw::JoinFtpPath(QString::number(owner), mCats[cat].caption, 0);
  QString why;
  if (!StoreAndRecord(filePath, owner, mCats[cat], rel, true, &why)) {
    AddMsg(QStringLiteral("导入文件") + filePath + QStringLiteral("失败：") + why);
    ++refused;
    return false;
  }
  ++imported;
  // In FTP mode the source is moved out of the import folder, so that the next run does not upload
  // it again. In folder mode it stays where it is.
  if (mlngUseFTP == 1) {
    AddMsg(QStringLiteral("成功导入并上传文件") + filePath);
    MoveFileEx(filePath);
  } else {
    AddMsg(QStringLiteral("成功导入文件") + filePath);
  }
  return true;
}

// Reads owner and category from the file name instead of the combo box: NAME_20010503_2_1 gives
// the birth date 2001-05-03 and mCats[2], counted from 0. The fourth part must be present but
// selects nothing. Empty files and names without exactly four parts return false at once. The
// counters and txtMsg are left alone; a bad category or a failed import goes to the error log.
bool dlgDAImp::AddFile(const QString& filePath) {
  const QFileInfo fi(filePath);
  const QStringList parts = fi.completeBaseName().split(QLatin1Char('_'));
  if (fi.size() <= 0 || parts.size() != 4) return false;
  const QString d = parts[1];
  const QString birth = d.mid(0, 4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6, 2);
  bool ok = false;
  const int cat = parts[2].toInt(&ok);
  if (!ok || cat < 0 || cat >= mCats.size()) {
    WriteErrorLog(this, QStringLiteral("AddFile"), filePath, QStringLiteral("无效的分组序号"));
    return false;
  }
  const qint32 owner = GetEmpIDByNameBirth(parts[0], birth);
  if (owner <= 0) return false;
  const QString rel = mdlDraw::GetFtpFileName(parts[0], birth, mCats[cat].caption, gParm.ImgPath);
  QString why;
  // The earlier row of the file is replaced only for this person: other people's rows of the
  // same file name stay.
  if (!StoreAndRecord(filePath, owner, mCats[cat], rel, true, &why)) {
    WriteErrorLog(this, QStringLiteral("AddFile"), filePath, why);
    return false;
  }
  Progress();
  return true;
}

// Returns baseName while the owner has no row with it, otherwise the first free numbered name. The
// numbering starts at the count of rows found: with one row named scan it tries scan_1, then
// scan_2.
QString dlgDAImp::GetNewFileName(const QString& baseName, const QString& table, qint32 ownerId) {
  DataLink& db = *gSys.DB;
  const QString owner = QStringLiteral("  And ObjID=") + QString::number(ownerId);
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select Count(*) From ") + table +
                              QStringLiteral("  Where FileName=") + SqlStr(baseName) + owner);
  const int n = rs && !rs->Eof() ? rs->Value(0).toInt() : 0;
  if (n <= 0) return baseName;
  for (int k = n;; ++k) {
    const QString cand = baseName + QLatin1Char('_') + QString::number(k);
    RecordsetPtr hit = db.OpenRs(QStringLiteral("Select FileName From ") + table +
                                 QStringLiteral("  Where FileName=") + SqlStr(cand) + owner);
    // A failed lookup has to end the search here, as the loop has no upper bound.
    if (!hit) {
      WriteErrorLog(this, QStringLiteral("GetNewFileName"), QString(), db.LastError());
      return cand;
    }
    if (hit->Eof()) {
      AddMsg(QStringLiteral("发现文件名[") + baseName + QStringLiteral("]有重复，已经自动重命名为[") +
             cand + QLatin1Char(']'));
      return cand;
    }
  }
}

// A file imported in May 2024 goes to outPut/202405. Its import is already complete by then, so a
// failure here is logged and changes neither the counters nor the result.
void dlgDAImp::MoveFileEx(const QString& filePath) {
  // The month folders of uploaded sources live under "outPut" in the user's work folder.
  const QString month =
      DAImpWorkFile(QStringLiteral("outPut/") + QDate::currentDate().toString(QStringLiteral("yyyyMM")));
  if (!QDir().mkpath(month)) {
    WriteErrorLog(this, QStringLiteral("MoveFileEx"), month, QStringLiteral("无法创建文件夹"));
    return;
  }
  const QString dest = QDir(month).filePath(QFileInfo(filePath).fileName());
  // A file of that name from the same month is not overwritten; the source then stays in the
  // import folder.
  if (QFileInfo::exists(dest)) return;
  if (!QFile::rename(filePath, dest))
    WriteErrorLog(this, QStringLiteral("MoveFileEx"), filePath, QStringLiteral("无法移动文件"));
}
