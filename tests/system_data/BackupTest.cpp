#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QLineEdit>
#include <QPushButton>

#include <sqlite3.h>

#include "SystemDataFixture.h"
#include "platform/db/DataLink.h"
#include "support/FileSizeLimit.h"
#include "support/ModalDriver.h"
#include "system/mdlBackup.h"
#include "accounts/dlgBackRestore.h"

using namespace mdlSystem;

using BackupTest = SystemDataTest;

namespace {

// The value of one Sys_Info row in a data file, read through a connection of its own; "" when
// the file does not open or has no such row.
QString InfoCont(const QString& file, int id) {
  DataLink db;
  db.DBSource = file;
  if (!db.Open()) return {};
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select Cont From Sys_Info Where ID=%1").arg(id));
  return rs && !rs->Eof() ? rs->Fields(0)->Value().toString() : QString();
}

// Runs SQL straight through the engine on a raw connection.
void RawExec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

}  // namespace

TEST(BackupFileNameTest, NameTimeAndExtension) {
  const QDateTime at(QDate(2020, 1, 2), QTime(3, 4, 5));
  struct Case {
    const char* entry;
    const char* name;
  } cases[] = {
      {"/w/Data/X.sys", "X.sys20200102030405.bak"},
      {"C:\\W\\Data\\Acme.sys", "Acme.sys20200102030405.bak"},
      {"Acc2", "Acc220200102030405.bak"},  // a server database
  };
  for (const Case& c : cases) EXPECT_EQ(BackupFileName(QString::fromUtf8(c.entry), at), c.name);
  EXPECT_EQ(BackupFileName("X.sys", QDateTime(QDate(2020, 12, 17), QTime(15, 30, 45))),
            "X.sys20201217153045.bak");
}

TEST_F(BackupTest, BackupAndRestoreOfADataFile) {
  exec("Insert Into Sys_Info (ID, Code, Cont) Values (91, 'Mark', 'before')");
  gSys.DB->Close();
  const QString backup = install.file("b/" + BackupFileName(dataFile));
  ASSERT_TRUE(QDir().mkpath(install.file("b")));
  EXPECT_EQ(BackupDataFile(dataFile, backup), "");
  EXPECT_EQ(InfoCont(backup, 91), "before");

  ASSERT_TRUE(gSys.DB->Open());
  exec("Update Sys_Info Set Cont='after' Where ID=91");
  gSys.DB->Close();
  EXPECT_EQ(RestoreDataFile(backup, dataFile), "");
  ASSERT_TRUE(gSys.DB->Open());
  EXPECT_EQ(scalar("Select Cont From Sys_Info Where ID=91").toString(), "before");
  // No temporary file is left beside the data file.
  EXPECT_EQ(QDir(install.dataPath()).entryList({"qxrecordsData*"}, QDir::Files),
            QStringList({"qxrecordsData.sys"}));
}

TEST_F(BackupTest, AFailedRestoreLeavesTheDataFileAsItWas) {
  gSys.DB->Close();
  const QByteArray before = readAll(dataFile);
  const QString notData = install.file("junk.bak");
  ASSERT_TRUE(writeAll(notData, QByteArray(4096, 'x')));
  const QString readOnlyDir = install.file("ro");
  ASSERT_TRUE(QDir().mkpath(readOnlyDir));

  struct Case {
    QString backup;
    QString target;
  } cases[] = {
      {install.file("missing.bak"), dataFile},  // no such backup
      {notData, dataFile},                      // not a data file
      {dataFile, dataFile},                     // the data file itself
      {SysDataFile("tmpqx.sys"), ""},           // no target
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backup.toStdString());
    EXPECT_NE(RestoreDataFile(c.backup, c.target), "");
    EXPECT_EQ(readAll(dataFile), before);
  }
  // A data file with an open transaction's journal beside it is in use.
  ASSERT_TRUE(writeAll(dataFile + "-journal", "j"));
  EXPECT_NE(RestoreDataFile(SysDataFile("tmpqx.sys"), dataFile), "");
  EXPECT_EQ(readAll(dataFile), before);

  EXPECT_NE(BackupDataFile(install.file("missing.sys"), install.file("x.bak")), "");
  EXPECT_TRUE(BackupDataFile(notData, install.file("x.bak")).contains("junk.bak"));
  EXPECT_NE(BackupDataFile(dataFile, install.file("no/such/folder/x.bak")), "");
  EXPECT_FALSE(QFileInfo::exists(install.file("x.bak")));
}

TEST_F(BackupTest, CompactionReportsSuccessOnlyWhenItWorked) {
  exec("Create Table TBig (T TEXT)");
  for (int i = 0; i < 50; ++i) exec("Insert Into TBig Values ('" + QString(2000, QChar('a' + i % 26)) + "')");
  exec("Drop Table TBig");
  const qint64 before = QFileInfo(dataFile).size();
  {
    ModalDriver modal;
    modal.answer("已经成功压缩数据库了！", vbOK);
    EXPECT_TRUE(CompactDataFile(gSys));
    EXPECT_EQ(modal.shown()[0].icon, vbInformation);
  }
  EXPECT_FALSE(gSys.DB);  // the data file stays closed
  EXPECT_LT(QFileInfo(dataFile).size(), before);

  // A file that cannot be compacted says why, and no success is shown.
  gSys.DB = std::make_shared<DataLink>();
  gSys.DB->DBSource = install.file("gone.sys");
  ModalDriver modal;
  modal.answer("压缩数据库失败！", vbOK, ModalDriver::Contains);
  EXPECT_FALSE(CompactDataFile(gSys));
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_TRUE(modal.shown()[0].text.contains("gone.sys"));
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  EXPECT_FALSE(gSys.DB);
}

TEST_F(BackupTest, ServerBackupStatement) {
  // A data file refuses the server's statement; its error names the statement as built.
  DataLink& db = *gSys.DB;
  const QString result = DBBackupDatabase("/b/it's.bak", "Acc]2", db, false);
  EXPECT_FALSE(result.isEmpty());
  EXPECT_TRUE(result.contains("backup database [Acc]]2]\r\nto disk='/b/it''s.bak'\r\n"
                              "with description='qx-backup at:"))
      << result.toStdString();
  EXPECT_TRUE(result.contains(")'\r\n,init")) << result.toStdString();
  EXPECT_FALSE(DBBackupDatabase("/b/x.bak", "Acc", db, true).contains(",init"));
}

TEST_F(BackupTest, ServerRestoreFailsCleanlyWithoutAServer) {
  gSys.DBSource = "127.0.0.1";
  gSys.DBUser = "sa";
  const QString result = DBRestoreDatabase("/b/x.bak", "Acc2", "", 1, true);
  EXPECT_FALSE(result.isEmpty());
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].procedure, "DBRestoreDatabase");
}

TEST_F(BackupTest, RestoreWindowOnlyAfterTheUserAgrees) {
  {
    ModalDriver modal;
    modal.answer("恢复必须关掉当前窗口,是否继续恢复？", vbNo);
    ShowBackRestore(true, 1);
    EXPECT_EQ(modal.shown().size(), 1u);
    EXPECT_TRUE(gSys.DB->IsOpen());
  }
  ModalDriver modal;
  modal.answer("恢复必须关掉当前窗口,是否继续恢复？", vbYes);
  bool dbOpenWhileShown = true;
  modal.answerDialog("dlgBackRestore", [&](QDialog* d) {
    dbOpenWhileShown = gSys.DB->IsOpen();
    auto* dlg = static_cast<dlgBackRestore*>(d);
    EXPECT_TRUE(dlg->cmdRestore->isVisibleTo(dlg));
    EXPECT_FALSE(dlg->cmdBackup->isVisibleTo(dlg));
    EXPECT_EQ(dlg->cmbDB->currentText(), dataFile);
    EXPECT_EQ(dlg->txtFileName->text(), "");
    return int(QDialog::Rejected);
  });
  ShowBackRestore(true, 1);
  EXPECT_FALSE(dbOpenWhileShown);
}

TEST_F(BackupTest, BackupWindowCopiesTheDataFileIntoTheBackupFolder) {
  gSet.DftPathBackup = install.file("Backup");
  ASSERT_TRUE(QDir().mkpath(gSet.DftPathBackup));
  dlgBackRestore dlg;
  dlg.Init(gSys.DB, 0);
  EXPECT_EQ(dlg.cmbFilePath->currentText(), gSet.DftPathBackup);
  const QString name = dlg.txtFileName->text();
  EXPECT_TRUE(name.startsWith("qxrecordsData.sys") && name.endsWith(".bak")) << name.toStdString();

  ModalDriver modal;
  modal.answer("数据库" + dataFile + "备份成功！", vbOK);
  dlg.cmdBackup_Click();
  const QString backup = gSet.DftPathBackup + "/" + name;
  EXPECT_EQ(column(*gSys.DB, "Select Code From Sys_Info Order By ID"),
            [&] {
              DataLink copy;
              copy.DBSource = backup;
              EXPECT_TRUE(copy.Open());
              return column(copy, "Select Code From Sys_Info Order By ID");
            }());
  EXPECT_TRUE(gSys.DB->IsOpen());  // the program goes on with its connection

  // An existing file is replaced only when the user says so.
  ASSERT_TRUE(writeAll(backup, "old"));
  modal.answer("文件[" + backup + "] 已经存在，确实要覆盖吗？", vbNo);
  dlg.cmdBackup_Click();
  EXPECT_EQ(readAll(backup), QByteArray("old"));
}

TEST_F(BackupTest, RestoreWindowPutsTheBackupInPlaceAndEndsTheProgram) {
  const QString backup = install.file("copy.bak");
  gSys.DB->Close();
  ASSERT_TRUE(QFile::copy(dataFile, backup));
  ASSERT_TRUE(gSys.DB->Open());
  exec("Insert Into Sys_Info (ID, Code, Cont) Values (92, 'New', 'x')");

  dlgBackRestore dlg;
  dlg.Init(gSys.DB, 1);
  ModalDriver modal;
  modal.answer("请选需要恢复的库！", vbOK);
  dlg.cmdRestore_Click();

  dlg.txtFileName->setText(backup);
  modal.answer("数据库" + dataFile + "恢复成功！请重新启动系统 使恢复的数据生效！", vbOK);
  EXPECT_THROW(dlg.cmdRestore_Click(), ProgramEnd);
  ASSERT_TRUE(gSys.DB->Open());
  EXPECT_EQ(scalar("Select Count(*) From Sys_Info Where ID=92").toInt(), 0);
}

// A writer cut off mid-transaction leaves pages of its transaction in the data file and the
// old pages in the journal beside it. A byte copy of the file keeps the half-done transaction;
// the backup must hold the data as it was before that transaction.
TEST_F(BackupTest, BackupOfAFileLeftWithAHotJournalHoldsTheCommittedData) {
  exec("Insert Into Sys_Info (ID, Code, Cont) Values (93, 'Hot', 'committed')");
  gSys.DB->Close();
  const QString crashed = install.file("crashed.sys");
  {
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dataFile).constData(), &writer), SQLITE_OK);
    // A tiny page cache makes the engine write changed pages into the file before commit.
    RawExec(writer, "PRAGMA cache_size=1");
    RawExec(writer, "BEGIN IMMEDIATE");
    RawExec(writer, "UPDATE Sys_Info SET Cont='uncommitted' WHERE ID=93");
    RawExec(writer, "CREATE TABLE TFill (T TEXT)");
    for (int i = 0; i < 200; ++i)
      RawExec(writer, "INSERT INTO TFill VALUES (printf('%.2000c', 'x'))");
    // What a killed writer leaves: the file and its journal, no lock held.
    ASSERT_TRUE(QFile::copy(dataFile, crashed));
    ASSERT_TRUE(QFile::copy(dataFile + "-journal", crashed + "-journal"));
    RawExec(writer, "ROLLBACK");
    sqlite3_close(writer);
  }
  // The fixture is what it claims: without its journal the file shows the cut-off transaction.
  const QString bytesOnly = install.file("bytes-only.sys");
  ASSERT_TRUE(QFile::copy(crashed, bytesOnly));
  ASSERT_NE(InfoCont(bytesOnly, 93), "committed");

  // An earlier backup of that name left a journal of its own: it must not be played back
  // into the new one.
  const QString backup = install.file("crashed.bak");
  ASSERT_TRUE(QFile::copy(crashed, backup));
  ASSERT_TRUE(QFile::copy(crashed + "-journal", backup + "-journal"));
  EXPECT_EQ(BackupDataFile(crashed, backup), "");
  EXPECT_EQ(InfoCont(backup, 93), "committed");
  EXPECT_FALSE(QFileInfo::exists(backup + "-journal"));
  EXPECT_EQ(RestoreDataFile(backup, dataFile), "");
  EXPECT_EQ(InfoCont(dataFile, 93), "committed");
}

TEST_F(BackupTest, RestoreRefusesADamagedBackupAndSaysWhy) {
  exec("Insert Into Sys_Info (ID, Code, Cont) Values (94, 'Keep', 'x')");
  gSys.DB->Close();
  const QByteArray before = readAll(dataFile);
  // The header stays intact, so the file still opens; pages after it are overwritten.
  QByteArray bytes = before;
  ASSERT_GT(bytes.size(), 4 * 4096);
  for (int i = bytes.size() / 3; i < bytes.size() / 3 + 8192; ++i) bytes[i] = char(0xA5);
  const QString damaged = install.file("damaged.bak");
  ASSERT_TRUE(writeAll(damaged, bytes));

  EXPECT_NE(RestoreDataFile(damaged, dataFile), "");
  EXPECT_EQ(readAll(dataFile), before);

  // The restore window shows the finding and leaves the data file as it was.
  gSys.DB->Open();
  dlgBackRestore dlg;
  dlg.Init(gSys.DB, 1);
  dlg.txtFileName->setText(damaged);
  ModalDriver modal;
  modal.answer("当前库[" + dataFile + "]正在使用，无法恢复，！", vbOK, ModalDriver::Contains);
  dlg.cmdRestore_Click();
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_TRUE(modal.shown()[0].text.contains("damaged.bak")) << modal.shown()[0].text.toStdString();
  EXPECT_EQ(readAll(dataFile), before);
}

TEST_F(BackupTest, ABackupThatDoesNotFitOnTheDiskFailsWithTheRealCause) {
  gSys.DB->Close();
  ASSERT_GT(QFileInfo(dataFile).size(), 16384);
  const QString backup = install.file("full.bak");
  QString result;
  {
    FileSizeLimit full(8192);
    ASSERT_TRUE(full.Active());
    result = BackupDataFile(dataFile, backup);
  }
  EXPECT_NE(result, "");
  EXPECT_FALSE(result.contains("canceled")) << result.toStdString();
  EXPECT_TRUE(result.contains("full.bak")) << result.toStdString();
  EXPECT_TRUE(QDir(install.appPath()).entryList({"full.bak*"}, QDir::Files).isEmpty());
}

// Part files of backups that were cut off are removed by the next backup into the folder;
// one whose backup still runs (its lock held by a live process) is left alone.
TEST_F(BackupTest, ABackupRemovesPartFilesThatCutOffBackupsLeft) {
  gSys.DB->Close();
  const QString folder = install.file("cut");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString orphan = folder + "/X.sys20200101000000.bak.qxpart";
  const QString killed = folder + "/X.sys20200102000000.bak.qxpart";
  const QString running = folder + "/X.sys20200103000000.bak.qxpart";
  for (const QString& f : {orphan, killed, running}) ASSERT_TRUE(writeAll(f, QByteArray(4096, 'p')));
  ASSERT_TRUE(writeAll(orphan + "-journal", QByteArray(512, 'j')));

  // The lock a killed backup left: it names a process that has ended.
  QProcess gone;
  gone.start("true", {});
  ASSERT_TRUE(gone.waitForFinished());
  const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
  ASSERT_TRUE(writeAll(killed + ".lock", QByteArray::number(deadPid) + "\nqxrecords\n" +
                                             QSysInfo::machineHostName().toUtf8() + "\n"));
  QLockFile live(running + ".lock");
  ASSERT_TRUE(live.tryLock(0));

  const QString backup = folder + "/" + BackupFileName(dataFile);
  EXPECT_EQ(BackupDataFile(dataFile, backup), "");
  QStringList left = QDir(folder).entryList(QDir::Files);
  left.sort();
  QStringList expected = {QFileInfo(backup).fileName(), QFileInfo(running).fileName(),
                          QFileInfo(running).fileName() + ".lock"};
  expected.sort();
  EXPECT_EQ(left, expected);
}
