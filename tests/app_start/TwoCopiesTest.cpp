// Two copies of the program started at the same moment, as real processes: one user logged in
// twice (one home, a runtime folder each) runs one copy and the other says so; two users whose
// settings share one work folder both open the same complete data file, which neither replaced
// under the other. And a work folder where the data file cannot be made says why, once.
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "app/frmLogin.h"
#include "app/frmMain.h"
#include "app/mdlMain.h"
#include "app_start/AppStartFixture.h"
#include "platform/db/DataLink.h"
#include "platform/ui/ModalSeam.h"
#include "support/ChildTest.h"
#include "support/ModalDriver.h"
#include "system/MainLink.h"

namespace {

const char* kTwoApp = "QX_TWO_COPIES_APP";
const char* kTwoRounds = "QX_TWO_COPIES_ROUNDS";
const QString kTwoChild = QStringLiteral("TwoCopiesChild.DISABLED_StartsTheProgram");
const QString kDataFileName = QStringLiteral("qxrecordsData.sys");

// The settings as the program's start-up sets them: the installation's "Config.ini".
void twoCopiesSettingsOf(const QString& appPath) {
  mdlReg::InitRegKeys(QStringLiteral("SOFTWARE\\Tavrix\\") + AppInfo::ExeName(), QStringLiteral("Postion"),
                      QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
  mdlReg::SetSettingIni(appPath + QStringLiteral("/Config.ini"));
}

// The child: the program's start in the folders its environment names, begun when the parent
// says "go"; it tells what it ended with and holds on until the parent has looked.
TEST(TwoCopiesChild, DISABLED_StartsTheProgram) {
  const QString app = qEnvironmentVariable(kTwoApp);
  ASSERT_FALSE(app.isEmpty());
  AppInfo::SetPath(app);
  ResetSysGlobals();
  ResetSystemStartupState();
  mdlRights::ResetRights();
  gSoftID = 17;
  twoCopiesSettingsOf(app);
  mdlMain::SetInstanceKeyForTests(QString());
  mdlMain::SetRawCommandLine(QString());
  QStringList messages;
  SetModalHandler([&messages](const ModalRequest& r) {
    ModalAnswer a;
    if (r.kind == ModalKind::Dialog && r.className == QStringLiteral("frmLogin")) {
      static_cast<frmLogin*>(r.dialog)->cmdOK->click();
      a.result = r.dialog->result();
    } else if (r.kind == ModalKind::MsgBox) {
      messages << r.text;
      a.result = vbOK;
    }
    return a;
  });
  std::string go;
  std::getline(std::cin, go);
  bool ended = false;
  try {
    mdlMain::Main();
  } catch (const ProgramEnd&) {
    ended = true;
  }
  QString file;
  if (gSys.DB && gSys.DB->IsOpen()) {
    // The file answers a read of its own tables: it is a complete data file.
    const RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select Count(*) From Pub_CJB"));
    if (rs) file = gSys.DB->DBSource;
  }
  std::printf("QXTWO %s|%s|%s\n", ended ? "ended" : "running", file.toUtf8().constData(),
              messages.join(QLatin1Char('~')).toUtf8().constData());
  std::fflush(stdout);
  std::string end;
  std::getline(std::cin, end);
  // The parent reads no more; the window and the settings go with the process.
  std::fflush(nullptr);
  ::_exit(0);
}

struct TwoCopiesOutcome {
  bool ended = false;
  QString file;
  QStringList messages;
  QStringList deletedHeld;  // files under the work folder it held open after they were removed
};

class TwoCopiesTest : public ::testing::Test {
 protected:
  // Rounds of two simultaneous starts; each round starts from a fresh home and work folder.
  static int rounds() {
    const int n = qEnvironmentVariableIntValue(kTwoRounds);
    return n > 0 ? n : 10;
  }

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    app = dir.filePath(QStringLiteral("app"));
    ASSERT_TRUE(TempInstall::copyTree(QStringLiteral(QX_BUILD_DATA_DIR), app + QStringLiteral("/Data")));
    const QString sysInfo = QFileInfo(QStringLiteral(QX_BUILD_DATA_DIR)).absolutePath() + QStringLiteral("/SysInfo.ini");
    ASSERT_TRUE(QFile::copy(sysInfo, app + QStringLiteral("/SysInfo.ini")));
    QFile(app + QStringLiteral("/SysInfo.ini")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }

  // The work folder every copy of the installation uses, as the settings of a shared
  // installation keep it.
  void shareWorkFolder(const QString& work) {
    twoCopiesSettingsOf(app);
    ASSERT_TRUE(mdlReg::SaveSettingValue(QStringLiteral("DftPathWork"), work));
    mdlReg::ResetRegState();
  }

  std::unique_ptr<QProcess> start(const QString& home, const QString& runtime) {
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kTwoApp), app);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return StartChildTest(kTwoChild, env);
  }

  // Both copies told to start at once; what each ended with, read while both still run.
  std::vector<TwoCopiesOutcome> race(std::vector<std::unique_ptr<QProcess>>& copies, const QString& work) {
    for (auto& p : copies) p->write("go\n");
    for (auto& p : copies) p->waitForBytesWritten(1000);
    std::vector<TwoCopiesOutcome> out(copies.size());
    for (size_t i = 0; i < copies.size(); ++i) {
      QProcess& p = *copies[i];
      QByteArray seen;
      const QDeadlineTimer deadline(120000);
      while (!seen.contains("QXTWO ") || !seen.mid(seen.indexOf("QXTWO ")).contains('\n')) {
        if (deadline.hasExpired() || p.state() == QProcess::NotRunning) break;
        p.waitForReadyRead(200);
        seen += p.readAll();
      }
      const int at = seen.indexOf("QXTWO ");
      if (at < 0) {
        ADD_FAILURE() << "a copy told nothing:\n" << seen.toStdString();
        continue;
      }
      const QString line = QString::fromUtf8(seen.mid(at + 6, seen.indexOf('\n', at) - at - 6));
      const QStringList parts = line.split(QLatin1Char('|'));
      out[i].ended = parts.value(0) == QStringLiteral("ended");
      out[i].file = parts.value(1);
      out[i].messages = parts.value(2).split(QLatin1Char('~'), Qt::SkipEmptyParts);
      const QDir fds(QStringLiteral("/proc/%1/fd").arg(p.processId()));
      // The system names a descriptor of a removed file by its former path and " (deleted)".
      for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char buf[4096];
        const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), buf, sizeof buf - 1);
        const QString link = n > 0 ? QFile::decodeName(QByteArray(buf, int(n))) : QString();
        if (link.startsWith(work) && link.endsWith(QStringLiteral(" (deleted)"))) out[i].deletedHeld << link;
      }
    }
    for (auto& p : copies) {
      p->write("end\n");
      p->closeWriteChannel();
      if (!p->waitForFinished(30000)) p->kill();
    }
    return out;
  }

  QTemporaryDir dir;
  QString app;
};

// One user logged in twice: whichever copy comes first runs, the other says the program runs
// already and ends, in every round.
TEST_F(TwoCopiesTest, OneHomeTwoRuntimeFoldersRunsOneCopy) {
  for (int round = 0; round < rounds(); ++round) {
    SCOPED_TRACE(round);
    const QString base = dir.filePath(QStringLiteral("r%1").arg(round));
    const QString home = base + QStringLiteral("/home");
    shareWorkFolder(home + QStringLiteral("/work"));
    std::vector<std::unique_ptr<QProcess>> copies;
    copies.push_back(start(home, base + QStringLiteral("/run1")));
    copies.push_back(start(home, base + QStringLiteral("/run2")));
    const std::vector<TwoCopiesOutcome> out = race(copies, home + QStringLiteral("/work"));
    ASSERT_EQ(out.size(), 2u);
    const int running = int(!out[0].ended) + int(!out[1].ended);
    ASSERT_EQ(running, 1) << "both ended or both ran";
    const TwoCopiesOutcome& runs = out[0].ended ? out[1] : out[0];
    const TwoCopiesOutcome& refused = out[0].ended ? out[0] : out[1];
    EXPECT_EQ(runs.file, home + QStringLiteral("/work/") + kDataFileName);
    EXPECT_EQ(runs.messages, QStringList());
    EXPECT_EQ(refused.messages, QStringList{QStringLiteral("程序qxrecords 已经运行！")});
    EXPECT_EQ(refused.file, QString());
  }
}

// Two users with one work folder start at once while the data file is not there yet: both open
// the one complete file that has the name, and neither holds a file that was removed.
TEST_F(TwoCopiesTest, TwoHomesOneWorkFolderOpenTheSameCompleteFile) {
  for (int round = 0; round < rounds(); ++round) {
    SCOPED_TRACE(round);
    const QString base = dir.filePath(QStringLiteral("r%1").arg(round));
    const QString work = base + QStringLiteral("/work");
    shareWorkFolder(work);
    std::vector<std::unique_ptr<QProcess>> copies;
    copies.push_back(start(base + QStringLiteral("/home1"), base + QStringLiteral("/run1")));
    copies.push_back(start(base + QStringLiteral("/home2"), base + QStringLiteral("/run2")));
    const std::vector<TwoCopiesOutcome> out = race(copies, work);
    ASSERT_EQ(out.size(), 2u);
    for (const TwoCopiesOutcome& o : out) {
      EXPECT_FALSE(o.ended);
      EXPECT_EQ(o.file, work + QStringLiteral("/") + kDataFileName);
      EXPECT_EQ(o.messages, QStringList());
      EXPECT_EQ(o.deletedHeld, QStringList());
    }
    // Nothing half made is left under a name the program reads.
    DataLink check;
    check.DBSource = work + QStringLiteral("/") + kDataFileName;
    ASSERT_TRUE(check.Open()) << check.LastError().toStdString();
    EXPECT_TRUE(check.OpenRs(QStringLiteral("Select Count(*) From Pub_CJB")));
    check.Close();
    EXPECT_EQ(QDir(work).entryList({QStringLiteral("*.part*"), QStringLiteral(".*qxpart*")},
                                   QDir::Files | QDir::Hidden),
              QStringList());
  }
}

// The effective rights of a root test process to write anywhere, taken away for the calling
// thread (and the threads it starts) while this lives, so that a folder's mode binds it too.
class WriteAnywhereOff {
 public:
  WriteAnywhereOff() {
    if (::geteuid() != 0 || ::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct data[2];
    std::memcpy(data, saved_, sizeof data);
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
      data[cap / 32].effective &= ~(1u << (cap % 32));
    dropped_ = ::syscall(SYS_capset, &header_, data) == 0;
  }
  ~WriteAnywhereOff() {
    if (dropped_) ::syscall(SYS_capset, &header_, saved_);
  }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false;
};

class UnwritableWorkFolderTest : public AppStartTest {
 protected:
  void SetUp() override {
    AppStartTest::SetUp();
    db.reset();
    ResetSysGlobals();
    ResetSystemStartupState();
    mdlMain::SetInstanceKeyForTests("qxtest-" + QUuid::createUuid().toString(QUuid::WithoutBraces));
  }
  void TearDown() override {
    if (!work.isEmpty()) QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (MainWindow()) delete MainWindow()->Widget();
    mdlMain::SetInstanceKeyForTests(QString());
    mdlMain::SetRawCommandLine(QString());
    AppStartTest::TearDown();
  }
  QString work;
};

// The work folder is there with everything but the data file, and cannot be written: one
// warning names the file and the system's reason, and no connection is tried.
TEST_F(UnwritableWorkFolderTest, SaysOnceWhyTheDataFileCannotBeMade) {
  work = install.root() + QStringLiteral("/work");
  for (const char* sub : {"Data", "Image", "Price", "Output", "Backup"})
    ASSERT_TRUE(QDir().mkpath(work + QStringLiteral("/") + QLatin1String(sub)));
  ASSERT_TRUE(QFile::copy(install.dataPath() + QStringLiteral("/dbmng.sys"), work + QStringLiteral("/Data/dbmng.sys")));
  QFile::setPermissions(work + QStringLiteral("/Data/dbmng.sys"), QFile::ReadOwner | QFile::WriteOwner);
  ASSERT_TRUE(mdlReg::SaveSettingValue(QStringLiteral("DftPathWork"), work));
  ASSERT_TRUE(QFile::setPermissions(work, QFile::ReadOwner | QFile::ExeOwner));

  mdlMain::SetRawCommandLine(QString());
  ModalDriver modal;
  modal.allowUnused();
  modal.on(QStringLiteral("any message"), [](const ModalRequest& r) { return r.kind == ModalKind::MsgBox; },
           [](const ModalRequest&) { return ModalAnswer{vbOK, {}, {}, 0}; })
      .reusable();
  {
    WriteAnywhereOff asEveryone;
    mdlMain::Main();
  }
  ASSERT_EQ(modal.shown().size(), 1u);
  const ModalRequest& said = modal.shown()[0];
  EXPECT_EQ(said.icon, vbExclamation);
  EXPECT_TRUE(said.text.contains(work + QStringLiteral("/") + kDataFileName)) << said.text.toStdString();
  const QString reason = QString::fromLocal8Bit(std::strerror(EACCES));
  EXPECT_TRUE(said.text.contains(reason) || said.text.contains(QCoreApplication::translate("QIODevice", "Permission denied")))
      << said.text.toStdString();
  EXPECT_FALSE(gSys.DB);
  EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/") + kDataFileName));
}

}  // namespace
