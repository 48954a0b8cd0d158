#include <gtest/gtest.h>

#include <QDockWidget>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUuid>

#include "app/frmAbout.h"
#include "system/SysGlobals.h"
#include "app/frmLogin.h"
#include "app/frmMain.h"
#include "records/paneDoc.h"
#include "common/CmdIds.h"
#include "app/frmSplash.h"
#include "app/mdlMain.h"
#include "app/mdlMainInstance.h"
#include "app_start/AppStartFixture.h"
#include "platform/os/Shell.h"
#include "support/ModalDriver.h"
#include "system/MainLink.h"

TEST(CommandLine, ArgumentRules) {
  const struct {
    const char* raw;
    const char* arg;
  } cases[] = {
      {"", ""},
      {"    ", ""},
      {"\"C:\\data\\file.sys\"", "C:\\data\\file.sys"},
      {"  /safe", ""},
      {"\t/x file.sys", ""},
      {"file.sys\t/x", "file.sys"},
      {"data.sys /debug", "data.sys"},
      {"\"my data.sys\" /x", "my data.sys"},
      {"a\"b\"c", "abc"},
      {"\" \"", ""},
      {"/home/me/data.sys", ""},  // a slash cuts, wherever it stands
  };
  for (const auto& c : cases) EXPECT_EQ(mdlMain::GetCommandLineArg(QString::fromUtf8(c.raw)), c.arg) << c.raw;

  mdlMain::SetRawCommandLine(" \"x.sys\" ");
  EXPECT_EQ(mdlMain::GetCommandLineArg(), "x.sys");
  mdlMain::SetRawCommandLine(QString());
}

TEST(StartChecks, NetworkFolderAndMessages) {
  EXPECT_TRUE(mdlMain::IsNetworkPath("\\\\server\\share\\app"));
  EXPECT_TRUE(mdlMain::IsNetworkPath("//server/share/app"));
  EXPECT_FALSE(mdlMain::IsNetworkPath("\\\\"));
  EXPECT_FALSE(mdlMain::IsNetworkPath(QDir::tempPath()));
  EXPECT_EQ(mdlMain::NetworkPathMessage("\\\\srv\\app"),
            "系统检测到软件实在局域网\\\\srv\\app运行，为了数据安全，不允许在局域网上运行，请在本机运行！");
  EXPECT_EQ(mdlMain::AlreadyRunningMessage(), "程序qxrecords 已经运行！");
}

// The guard is held by a running copy in another process, and let go when that copy is killed:
// the next start runs at once, although the killed copy left its lock file behind.
TEST(StartChecks, ACopyInAnotherProcessHoldsTheGuardUntilItEnds) {
  if (QStandardPaths::findExecutable("flock").isEmpty()) GTEST_SKIP() << "no flock program";
  const QString key = "qxtest-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
  AppInstanceGuard probe(key);
  const QString folder = probe.Folder();
  ASSERT_TRUE(QDir().mkpath(folder));
  QProcess other;
  // Without a fork: the process that holds the lock is the one killed below.
  other.start("flock", {"--nonblock", "--no-fork", folder + "/instance.lock", "sleep", "30"});
  ASSERT_TRUE(other.waitForStarted());
  // The other copy has its lock once the file is there and its sleep runs.
  const QDeadlineTimer deadline(5000);
  while (!QFileInfo::exists(folder + "/instance.lock") && !deadline.hasExpired()) QThread::msleep(10);
  QThread::msleep(200);
  EXPECT_FALSE(probe.TryAcquire());
  other.kill();
  other.waitForFinished();
  EXPECT_TRUE(QFileInfo::exists(folder + "/instance.lock"));
  {
    AppInstanceGuard next(key);
    EXPECT_TRUE(next.TryAcquire());
  }
  QDir(folder).removeRecursively();
}

TEST(StartChecks, SecondCopyIsRefusedAndRaisesTheFirst) {
  const QString key = "qxtest-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
  int raised = 0;
  {
    AppInstanceGuard first(key);
    ASSERT_TRUE(first.TryAcquire());
    first.SetOnRaiseRequest([&] { ++raised; });

    AppInstanceGuard second(key);
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_TRUE(second.NotifyRunningCopy());
    const QDeadlineTimer deadline(3000);
    while (raised == 0 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(raised, 1);
  }
  // Once the first copy is gone, a new one may run.
  AppInstanceGuard later(key);
  EXPECT_TRUE(later.TryAcquire());
}

// The environment variables the search reads, put back as they were.
class SavedEnvironment {
 public:
  SavedEnvironment() {
    for (const char* name : kNames) saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
  }
  ~SavedEnvironment() {
    for (const Saved& s : saved_) {
      if (s.set) qputenv(s.name, s.value);
      else qunsetenv(s.name);
    }
  }

 private:
  static constexpr const char* kNames[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "PATH"};
  struct Saved {
    const char* name;
    bool set;
    QByteArray value;
  };
  std::vector<Saved> saved_;
};

// The search for a session bus is skipped only where none can be reached: wherever a bus is
// named, has its socket in the runtime folder or dbus-launch can find or start one, the
// screen-reader bridge must still look for it.
TEST(StartChecks, TheSessionBusSearchIsSkippedOnlyWhereNoBusCanBeReached) {
  SavedEnvironment keep;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString runtimeWithBus = dir.filePath("run-with-bus");
  const QString runtimeEmpty = dir.filePath("run-empty");
  const QString pathWithLauncher = dir.filePath("bin-with-launcher");
  const QString pathEmpty = dir.filePath("bin-empty");
  for (const QString& d : {runtimeWithBus, runtimeEmpty, pathWithLauncher, pathEmpty}) ASSERT_TRUE(QDir().mkpath(d));
  auto touch = [](const QString& file, bool executable) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
  };
  touch(runtimeWithBus + "/bus", false);
  touch(pathWithLauncher + "/dbus-launch", true);
  const QString installedLauncher = dir.filePath("installed/dbus-launch");
  ASSERT_TRUE(QDir().mkpath(dir.filePath("installed")));
  touch(installedLauncher, true);
  const QString missingLauncher = dir.filePath("missing/dbus-launch");

  struct Case {
    const char* what;
    const char* address;  // nullptr: not set
    QString runtimeDir;
    QString path;
    QString launcher;
    bool skipped;
  } cases[] = {
      {"a bus named", "unix:path=/run/user/1000/bus", runtimeEmpty, pathEmpty, missingLauncher, false},
      {"the runtime folder's bus", nullptr, runtimeWithBus, pathEmpty, missingLauncher, false},
      {"dbus-launch where it is installed", nullptr, runtimeEmpty, pathEmpty, installedLauncher, false},
      {"dbus-launch on the PATH", nullptr, runtimeEmpty, pathWithLauncher, missingLauncher, false},
      {"an empty address and nothing else", "", runtimeEmpty, pathEmpty, missingLauncher, true},
      {"nothing at all", nullptr, QString(), pathEmpty, missingLauncher, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.address) qputenv("DBUS_SESSION_BUS_ADDRESS", c.address);
    else qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (c.runtimeDir.isNull()) qunsetenv("XDG_RUNTIME_DIR");
    else qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.runtimeDir));
    qputenv("PATH", QFile::encodeName(c.path));
    const QByteArray before = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_EQ(mdlMain::SkipSessionBusSearch({c.launcher}), c.skipped);
    if (c.skipped) {
      EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "disabled:");
      mdlMain::EndSessionBusSkip();
      // Programs opened later look for a bus themselves.
      EXPECT_FALSE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
    } else {
      EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), before);
      mdlMain::EndSessionBusSkip();
      EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), before);
    }
  }
}

TEST(Splash, TitleFitsItsWidth) {
  // Widths in twips: 100 per character.
  const auto width = [](const QString& s) { return int(s.size()) * 100; };
  using Fit = frmSplash::TitleFit;

  Fit f = frmSplash::FitTitle("启序zazuzuzi", "启序软件", "zazuzuzi", width);  // 1000
  EXPECT_EQ(f.text, "启序zazuzuzi");
  EXPECT_EQ(f.fontSize, 0);

  f = frmSplash::FitTitle(QString(22, 'x'), "B", "C", width);  // 2200
  EXPECT_EQ(f.fontSize, 20);
  EXPECT_EQ(f.text, QString(22, 'x'));

  // Wider than 2500: two lines, the second indented by (brand - module) / 360 blanks.
  f = frmSplash::FitTitle(QString(26, 'x'), QString(20, 'b'), QString(2, 'c'), width);
  EXPECT_EQ(f.fontSize, 16);
  EXPECT_EQ(f.text, QString(20, 'b') + "\n" + QString(5, ' ') + "cc");  // 1800 / 360 = 5

  // A module title wider than the brand keeps the one-line title.
  f = frmSplash::FitTitle(QString(26, 'x'), "启序软件", "zazuzuzi", width);
  EXPECT_EQ(f.fontSize, 16);
  EXPECT_EQ(f.text, QString(26, 'x'));
}

TEST_F(AppStartTest, SplashAndAboutShowTheProgram) {
  SetAppTitle("启序zazuzuzi");
  frmSplash splash;
  EXPECT_EQ(splash.lblTilte->text(), "启序zazuzuzi");
  EXPECT_EQ(splash.lblVersion->text(), "版本：1.0.0");
  EXPECT_EQ(splash.lblStatus->text(), "系统正在初始化，请稍候...");
  EXPECT_TRUE(splash.picSplash->isHidden());
  EXPECT_TRUE(splash.lblLog[0]->isHidden());
  EXPECT_TRUE(splash.imgLogin[1]->isHidden());

  gSys.Url = "";
  gSys.TelePhone = "400-1";
  gSys.Mobile = "139";
  gMinorVersion = 6;
  QStringList opened;
  Shell::SetLauncherForTests([&](const QString& what, const QStringList&) {
    opened << what;
    return true;
  });
  {
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), "关于 启序zazuzuzi");
    EXPECT_EQ(about.lblVersion->text(), "版本：1.0.0 小版本号：6");
    EXPECT_TRUE(about.lblTelePhone->text().contains("400-1"));
    EXPECT_TRUE(about.lblTelePhone->text().contains("139"));
    about.lblUrl_MouseDown();  // an empty link opens nothing
    about.lblUrl_MouseMove();
    EXPECT_TRUE(about.IsLinkHot());
    about.Form_MouseMove();
    EXPECT_FALSE(about.IsLinkHot());
  }
  gSys.Url = " http://www.example.com ";
  {
    frmAbout about;
    about.lblUrl_MouseDown();
    EXPECT_EQ(about.lblUrl->text(), " http://www.example.com ");
  }
  Shell::SetLauncherForTests({});
  EXPECT_EQ(opened, QStringList{"http://www.example.com"});
  SetAppTitle(QString());
}

class StartUpTest : public AppStartTest {
 protected:
  void SetUp() override {
    AppStartTest::SetUp();
    // Main starts from nothing: no data file, no settings layer.
    db.reset();
    ResetSysGlobals();
    ResetSystemStartupState();
    mdlMain::SetInstanceKeyForTests("qxtest-" + QUuid::createUuid().toString(QUuid::WithoutBraces));
  }
  // The main window's navigation pane, menus and toolbar, which the start-up makes once the
  // login is shown.
  static void expectCommandBars() {
    auto* main = qobject_cast<frmMainWindow*>(MainWindow() ? MainWindow()->Widget() : nullptr);
    ASSERT_NE(main, nullptr);
    auto* pane = main->findChild<QDockWidget*>(QStringLiteral("DockPane2"));
    ASSERT_NE(pane, nullptr);
    EXPECT_NE(qobject_cast<paneDoc*>(pane->widget()), nullptr);
    QStringList menus;
    for (QAction* a : frmMainWindow::Controls(main->MenuBarControl())) menus << a->text();
    EXPECT_GE(menus.size(), 5) << menus.join(' ').toStdString();
    ASSERT_NE(main->ToolBarControl(), nullptr);
    QStringList buttons;
    for (QAction* a : frmMainWindow::Controls(main->ToolBarControl())) buttons << a->text();
    EXPECT_TRUE(buttons.contains("关于")) << buttons.join(' ').toStdString();
    QAction* about = main->FindControl(CmdId::About);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), "关于");
  }
  void TearDown() override {
    if (MainWindow()) delete MainWindow()->Widget();
    mdlMain::SetInstanceKeyForTests(QString());
    mdlMain::SetRawCommandLine(QString());
    AppStartTest::TearDown();
  }
};

TEST_F(StartUpTest, EmptyCommandLineOpensTheDataFileAndAsksForTheLogin) {
  mdlMain::SetRawCommandLine("  ");
  ModalDriver modal;
  modal.allowUnused();
  modal.answerDialog("frmLogin", [](QDialog* d) {
    auto* login = static_cast<frmLogin*>(d);
    EXPECT_EQ(login->cmbUserID->currentText(), "Admin");
    // The login stands over the main window, which is on the screen already.
    EXPECT_TRUE(MainWindow() && MainWindow()->Widget()->isVisible());
    EXPECT_TRUE(MainWindow() && login->parentWidget() == MainWindow()->Widget());
    login->cmdOK->click();
    return d->result();
  });
  mdlMain::Main();
  ASSERT_NE(MainWindow(), nullptr);
  EXPECT_TRUE(MainWindow()->Widget()->isVisible());
  expectCommandBars();
  EXPECT_EQ(gSoftID, 17);
  EXPECT_EQ(gSys.UserName, "Admin");
  EXPECT_EQ(gSys.UserID, 1);
  // The administrator's rights are in force.
  EXPECT_TRUE(mdlRights::AdminCheck());
  EXPECT_EQ(gSys.PermUserID, 1);
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<frmSplash*>(w) && w->isVisible());
  for (const ErrorRecord& e : errors) ADD_FAILURE() << e.procedure.toStdString() << ": " << e.description.toStdString();
}

// The login is drawn before the main window's first drawing, which then follows while the
// login is still up, ahead of the menus and the toolbar.
TEST_F(StartUpTest, TheLoginIsDrawnFirstAndTheMainWindowRightBehindIt) {
  struct FirstDrawings : QObject {
    QStringList order;  // "login", "main" by the first drawing of each
    bool barsAtMainDrawing = true;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
      QWidget* window = static_cast<QWidget*>(watched)->window();
      const QString who = qobject_cast<frmLogin*>(window) ? "login" : qobject_cast<frmMainWindow*>(window) ? "main" : "";
      if (who.isEmpty() || order.contains(who)) return false;
      order << who;
      if (who == "main")
        barsAtMainDrawing = static_cast<frmMainWindow*>(window)->IsWindowComplete();
      return false;
    }
  } drawings;
  qApp->installEventFilter(&drawings);
  mdlMain::SetRawCommandLine("");
  ModalDriver modal;
  modal.answerDialog("frmLogin", [&](QDialog* d) {
    // The login stays up until the main window has had its first drawing.
    QDeadlineTimer deadline(5000);
    while (!drawings.order.contains("main") && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    static_cast<frmLogin*>(d)->cmdOK->click();
    return d->result();
  });
  mdlMain::Main();
  qApp->removeEventFilter(&drawings);
  EXPECT_EQ(drawings.order.join(QLatin1Char(' ')), "login main");
  EXPECT_FALSE(drawings.barsAtMainDrawing);
  expectCommandBars();
  for (const ErrorRecord& e : errors) ADD_FAILURE() << e.procedure.toStdString() << ": " << e.description.toStdString();
}

TEST_F(StartUpTest, ArgumentOnTheCommandLineSkipsTheConnection) {
  mdlMain::SetRawCommandLine("\"other.sys\"");
  mdlMain::Main();  // no modal may come up
  ASSERT_NE(MainWindow(), nullptr);
  EXPECT_TRUE(MainWindow()->Widget()->isVisible());
  // Without a login the window still gets its menus and toolbar.
  expectCommandBars();
  EXPECT_FALSE(gSys.DB);
  EXPECT_EQ(gSys.UserName, "");
}
