/*
 * Serves backup and restore with one window and runs the chosen operation on the connection handed
 * to it. ShowBackRestore creates the window and calls Init, which must come first because it sets
 * the connection and the mode that the later steps read. The click handlers then branch on DBType:
 * 0 copies a data file with the connection closed, 1 passes the work to the server functions in
 * mdlSystem. The folder list and the window position are stored when the window closes, and a
 * successful restore ends the program.
 */
#include "accounts/dlgBackRestore.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/VbErrors.h"
#include "fields/mdlFormUtil.h"
#include "platform/os/Shell.h"
#include "platform/db/DataLink.h"
#include "platform/ui/ModalSeam.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlBackup.h"
#include "system/mdlReg.h"


dlgBackRestore::dlgBackRestore(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgBackRestore"));
  setWindowTitle(QStringLiteral("备份恢复"));

  // Returns the plain QWidget pointer, so the callers cast back to the type they have just
  // created. The names matter beyond display: Init finds lblFolder by its name.
  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
  };
  cmbDB = static_cast<QComboBox*>(named(new QComboBox(this), "cmbDB"));
  cmbFilePath = static_cast<QComboBox*>(named(new QComboBox(this), "cmbFilePath"));
  // A folder may be typed as well as picked, so the handlers read currentText and not the item at
  // the current index.
  cmbFilePath->setEditable(true);
  cmbBrowFilePath = static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("..."), this), "cmbBrowFilePath"));
  txtFileName = static_cast<QLineEdit*>(named(new QLineEdit(this), "txtFileName"));
  cmbBrow = static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("..."), this), "cmbBrow"));
  cmdBackup = static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("备份(&B)"), this), "cmdBackup"));
  cmdRestore = static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("恢复(&R)"), this), "cmdRestore"));
  cmdClose = static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("关闭(&C)"), this), "cmdClose"));
  lblMsg = static_cast<QLabel*>(named(
      new QLabel(QStringLiteral("注意：网络版只能在安装SQL的服务器上执行备份恢复操作"), this), "lblMsg"));
  auto* lblFolder = named(new QLabel(QStringLiteral("文件夹："), this), "lblFolder");
  cmdBrowFolder = static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("打开"), this), "cmdBrowFolder"));
  // Shows the kind of the current database; the user cannot change it here.
  auto* types = new QHBoxLayout;
  types->addWidget(named(new QLabel(QStringLiteral("数据库类别："), this), "fraDbType"));
  for (int i = 0; i < 2; ++i) {
    // The array index follows DBType: button 0 stands for type 0, and Init ticks button 1 for
    // everything else.
    optDbType[i] = new QRadioButton(i == 0 ? QStringLiteral("&1.Access") : QStringLiteral("&2.SQL Server"), this);
    optDbType[i]->setObjectName(QStringLiteral("optDbType%1").arg(i));
    optDbType[i]->setEnabled(false);
    types->addWidget(optDbType[i]);
  }
  types->addStretch();

  auto* grid = new QGridLayout;
  grid->addWidget(named(new QLabel(QStringLiteral("数据库："), this), "Label3"), 0, 0);
  grid->addWidget(cmbDB, 0, 1, 1, 2);
  grid->addWidget(lblFolder, 1, 0);
  grid->addWidget(cmbFilePath, 1, 1);
  grid->addWidget(cmbBrowFilePath, 1, 2);
  grid->addWidget(cmdBrowFolder, 1, 3);
  grid->addWidget(named(new QLabel(QStringLiteral("备份库："), this), "Label1"), 2, 0);
  grid->addWidget(txtFileName, 2, 1);
  grid->addWidget(cmbBrow, 2, 2);
  grid->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdBackup);
  buttons->addWidget(cmdRestore);
  buttons->addWidget(cmdClose);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(types);
  outer->addLayout(grid);
  outer->addWidget(lblMsg);
  outer->addLayout(buttons);

  connect(cmbDB, &QComboBox::currentIndexChanged, this, [this] { proposeFileName(); });
  connect(cmbBrowFilePath, &QPushButton::clicked, this, [this] {
    const QString folder = BrowseForFolder(QStringLiteral("浏览其他文件夹："), cmbFilePath->currentText());
    // An empty result leaves the current folder selected.
    if (folder.isEmpty()) return;
    cmbFilePath->setCurrentIndex(mdlPublic::AddToComboBoxList(cmbFilePath, folder));
  });
  connect(cmdBrowFolder, &QPushButton::clicked, this, [this] { Shell::ShellOpen(cmbFilePath->currentText()); });
  connect(cmbBrow, &QPushButton::clicked, this, [this] {
    txtFileName->setText(GetOpenFileName(QStringLiteral("选用备份文件"),
                                         QStringLiteral("备份文件(*.bak)|*.bak|所有文件(*.*)|*.*"),
                                         gSet.DftPathBackup));
  });
  connect(cmdBackup, &QPushButton::clicked, this, [this] { cmdBackup_Click(); });
  connect(cmdRestore, &QPushButton::clicked, this, [this] { cmdRestore_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
}

// The remembered backup folders (newest first, at most 8) and the last chosen one; without a
// usable entry the default backup folder is offered first.
void dlgBackRestore::loadFolders() {
  cmbFilePath->clear();
  mdlReg::LoadComboMRU(this, cmbFilePath);
  if (cmbFilePath->count() > 0) {
    const int at = mdlReg::GetSettingValue(QStringLiteral("BackFilePathIndex"), 0).toInt();
    // The stored index may no longer fit the list: a saved 5 with three entries gives qMin(5, 2) =
    // 2. A saved -1 stays -1, which empties the text, so the default folder below is used.
    cmbFilePath->setCurrentIndex(qMin(at, cmbFilePath->count() - 1));
  }
  if (cmbFilePath->currentText().isEmpty()) {
    mdlPublic::AddToComboBoxList(cmbFilePath, gSet.DftPathBackup);
    cmbFilePath->setCurrentIndex(0);
  }
}

// Closing through the button or the window frame ends here by way of reject(), so the settings are
// saved in both cases. Without the loaded_ test, a window that never went through Init would
// overwrite the remembered folders with an empty list.
void dlgBackRestore::done(int r) {
  if (loaded_) {
    mdlReg::SaveComboMRU(this, cmbFilePath);
    mdlReg::SaveSettingValue(QStringLiteral("BackFilePathIndex"), cmbFilePath->currentIndex());
    mdlReg::SaveFormPosition(this);
  }
  QDialog::done(r);
}

dlgBackRestore::~dlgBackRestore() = default;

// Connection and mode are stored first because fillDatabases and proposeFileName depend on them.
// loaded_ is set after loadFolders, so that done() does not save a list that was never read.
void dlgBackRestore::Init(std::shared_ptr<DataLink> dbAdo, int lOperType) {
  dbAdo_ = std::move(dbAdo);
  lOperType_ = lOperType;
  const bool backup = lOperType_ == 0;
  // A missing connection also ticks button 1, as does every DBType other than 0.
  optDbType[dbAdo_ && dbAdo_->DBType == 0 ? 0 : 1]->setChecked(true);
  mdlReg::RestoreFormPosition(this, false);
  loadFolders();
  loaded_ = true;
  // The label has no member pointer, so it is looked up by the object name given in the
  // constructor. The two names must stay the same, because the result is used without a null test.
  findChild<QWidget*>(QStringLiteral("lblFolder"))->setVisible(backup);
  cmbFilePath->setVisible(backup);
  cmbBrowFilePath->setVisible(backup);
  cmbBrow->setVisible(!backup);
  cmdBackup->setVisible(backup);
  cmdRestore->setVisible(!backup);
  fillDatabases();
  // Called directly because fillDatabases blocks the signal that would otherwise trigger it.
  proposeFileName();
}

// For type 0 the list holds one item, the full path of the data file, which cmdBackup_Click later
// uses as the copy source. For type 1 it holds the database names read from the server.
void dlgBackRestore::fillDatabases() {
  // Clearing, adding and selecting would each be able to fire currentIndexChanged and propose a
  // name for a half-filled list, so signals stay off until the selection is final.
  cmbDB->blockSignals(true);
  cmbDB->clear();
  if (dbAdo_ && dbAdo_->DBType == 0) {
    cmbDB->addItem(dbAdo_->DBSource);
  } else if (dbAdo_ && dbAdo_->DBType == 1) {
    // A second, local link is used with the same source and login but another database name, so
    // the program's own connection is not switched. If it cannot be opened, the list stays empty.
    DataLink server;
    server.DBType = 1;
    server.DBSource = dbAdo_->DBSource;
    server.DBUser = dbAdo_->DBUser;
    server.DBPwd = dbAdo_->DBPwd;
    server.DBName = QStringLiteral("master");
    if (server.Open()) {
      // The server edition lists its databases from its own catalogue.
      if (RecordsetPtr rs = server.OpenRs(QStringLiteral(
              "select datname from pg_database where not datistemplate order by datname"))) {
        for (; !rs->Eof(); rs->MoveNext()) cmbDB->addItem(rs->Value(0).toString());
      }
    }
  }
  int at = 0;
  if (dbAdo_ && dbAdo_->DBType == 1) at = cmbDB->findText(dbAdo_->DBName, Qt::MatchExactly);
  // findText gives -1 when the current database is not listed; qMax(-1, 0) = 0 then picks the
  // first item. An empty list gets -1, meaning no selection.
  cmbDB->setCurrentIndex(cmbDB->count() > 0 ? qMax(at, 0) : -1);
  cmbDB->blockSignals(false);
}

// Runs again whenever another database is selected, replacing what is in the name box. In restore
// mode, or with no database selected, it empties the box.
void dlgBackRestore::proposeFileName() {
  if (lOperType_ == 0 && !cmbDB->currentText().isEmpty())
    txtFileName->setText(mdlSystem::BackupFileName(cmbDB->currentText()));
  else
    txtFileName->clear();
}

// The returns inside the block leave the lambda and with it the handler, since nothing follows
// ErrorTrap. A null connection or a DBType other than 0 and 1 ends silently before that.
void dlgBackRestore::cmdBackup_Click() {
  if (!dbAdo_ || (dbAdo_->DBType != 0 && dbAdo_->DBType != 1)) return;
  ErrorTrap(QStringLiteral("dlgBackRestore"), QStringLiteral("cmdBackup_Click"), [&] {
    const QString target = PathJoin(cmbFilePath->currentText().trimmed(), txtFileName->text().trimmed());
    if (dbAdo_->DBType == 1) {
      // The server function reports through its text: empty means success, anything else is a
      // failure.
      if (mdlSystem::DBBackupDatabase(target, dbAdo_->DBName, *dbAdo_, false).isEmpty())
        MsgBox(QStringLiteral("数据库") + dbAdo_->DBName + QStringLiteral("备份成功！"), vbInformation);
      else
        MsgBox(QStringLiteral("数据库备份失败！"), vbCritical);
      return;
    }
    const QString source = cmbDB->currentText();
    // isFile is false for a folder and for an empty text too, so an empty list is stopped here as
    // well.
    if (!QFileInfo(source).isFile()) {
      MsgBox(QStringLiteral("所选择的库不存在，请重新选择！"), vbCritical);
      return;
    }
    // The question is asked only when the target exists, and any answer but Yes leaves the old
    // file untouched.
    if (QFileInfo::exists(target) &&
        MsgBox(QStringLiteral("文件[") + target + QStringLiteral("] 已经存在，确实要覆盖吗？"),
               vbYesNo | vbQuestion) != vbYes)
      return;
    // The data file's connection is closed while the engine copies the file (under its lock);
    // the rest of the program goes on with the same connection afterwards.
    dbAdo_->Close();
    const QString error = mdlSystem::BackupDataFile(source, target);
    // Reopened before the error text is looked at, so the program has its connection back after a
    // failed copy too.
    dbAdo_->Open();
    if (!error.isEmpty()) {
      LogTrappedError(QStringLiteral("dlgBackRestore"), QStringLiteral("cmdBackup_Click"), target,
                      VbErr::PathFileAccess, error);
      MsgBox(QStringLiteral("数据库备份失败！"), vbCritical);
      return;
    }
    MsgBox(QStringLiteral("数据库") + source + QStringLiteral("备份成功！"), vbInformation);
  });
}

// Server mode restores into the database selected in cmbDB, file mode writes over the connection's
// own DBSource. Each failed check or restore returns early, so the closing message and EndProgram
// are reached after success alone.
void dlgBackRestore::cmdRestore_Click() {
  if (!dbAdo_ || (dbAdo_->DBType != 0 && dbAdo_->DBType != 1)) return;
  ErrorTrap(QStringLiteral("dlgBackRestore"), QString(), [&] {
    const QString file = txtFileName->text().trimmed();
    if (dbAdo_->DBType == 1) {
      if (!QFileInfo(file).isFile()) {
        MsgBox(QStringLiteral("文件【") + file + QStringLiteral("】不存在，请重新选择！"), vbExclamation);
        return;
      }
      const QString result =
          mdlSystem::DBRestoreDatabase(file, cmbDB->currentText(), QString(), 1, true);
      if (!result.isEmpty()) {
        MsgBox(QStringLiteral("导入数据库失败 失败原因!") + QStringLiteral("\n") + result, vbExclamation);
        return;
      }
    } else {
      if (file.isEmpty()) {
        MsgBox(QStringLiteral("请选需要恢复的库！"), vbExclamation);
        return;
      }
      if (!QFileInfo(file).isFile()) {
        MsgBox(QStringLiteral("所选择的库不存在，请重新选择！"), vbExclamation);
        return;
      }
      // The data file must not be held open while it is replaced. ShowBackRestore has already
      // closed gSys.DB, but this handler can also be called directly.
      dbAdo_->Close();
      const QString error = mdlSystem::RestoreDataFile(file, dbAdo_->DBSource);
      if (!error.isEmpty()) {
        LogTrappedError(QStringLiteral("dlgBackRestore"), QString(), dbAdo_->DBSource, VbErr::PermissionDenied, error);
        MsgBox(QStringLiteral("当前库[") + dbAdo_->DBSource + QStringLiteral("]正在使用，无法恢复，！") + error,
               vbExclamation);
        return;
      }
    }
    MsgBox(QStringLiteral("数据库") + cmbDB->currentText() +
               QStringLiteral("恢复成功！请重新启动系统 使恢复的数据生效！"),
           vbInformation);
    EndProgram(0);
  });
}

namespace {

// Closes the active record window of the main window (its active child window).
void BackupCloseActiveChild() {
  QWidget* main = frmMain::Widget();
  if (!main) return;
  if (auto* area = main->findChild<QMdiArea*>()) {
    if (QMdiSubWindow* child = area->activeSubWindow()) child->close();
  }
}

}  // namespace

namespace mdlSystem {

// Ownership depends on the mode: a modal window is deleted here once ShowModal returns, while a
// modeless one deletes itself on closing. In restore mode the question comes after Init but before
// the window is shown, and a refusal deletes it.
void ShowBackRestore(bool bRestore, int lShowMode) {
  ResumeNext([&] {
    auto* dlg = new dlgBackRestore(frmMain::Widget());
    dlg->Init(gSys.DB, bRestore ? 1 : 0);
    if (bRestore) {
      if (MsgBox(QStringLiteral("恢复必须关掉当前窗口,是否继续恢复？"), vbYesNo | vbQuestion) != vbYes) {
        delete dlg;
        return;
      }
      // The dialog shares this connection object, so its link is closed too. Init has already
      // filled the database list by then.
      if (gSys.DB) gSys.DB->Close();
      BackupCloseActiveChild();
    }
    if (lShowMode == 1) {
      ShowModal(dlg);
      delete dlg;
    } else {
      dlg->setAttribute(Qt::WA_DeleteOnClose);
      dlg->show();
    }
  });
}

}  // namespace mdlSystem
