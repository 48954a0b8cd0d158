/*
 * Checks queries about the machine against the live system, and the process launcher both through
 * a recording hook and with real programs. While a CapturedLaunches object exists, launches end up
 * in its list and report the result the test chose; its destructor clears the hook, which lets the
 * last test start real programs. Environment variables and the current directory belong to the
 * whole process, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QUrl>
#include <vector>

#include "platform/os/MachineInfo.h"
#include "platform/os/Shell.h"

TEST(MachineInfo, NamesAndAddress) {
  const QByteArray oldUser = qgetenv("USER");
  qputenv("USER", "tester");
  EXPECT_EQ(MachineInfo::OsUserName(), QStringLiteral("tester"));
  qunsetenv("USER");
  EXPECT_FALSE(MachineInfo::OsUserName().isEmpty());  // from the password database
  // A null array means USER was not set at all, which differs from set but empty, so it is removed
  // again instead of being set to an empty text.
  if (oldUser.isNull()) qunsetenv("USER");
  else qputenv("USER", oldUser);

  EXPECT_FALSE(MachineInfo::ComputerName().isEmpty());

  const QString ip = MachineInfo::FirstIPv4();
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral(R"(^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$)")).match(ip);
  // The pattern still admits numbers up to 999, hence the range check below. Stopping here
  // matters: without a match the captures are empty, convert to 0 and would pass it.
  ASSERT_TRUE(m.hasMatch()) << ip.toStdString();
  for (int i = 1; i <= 4; ++i) EXPECT_LE(m.captured(i).toInt(), 255);
}

namespace {

struct LaunchCall {
  QString what;
  QStringList args;
};

// Routes every launch to a list for one test.
class CapturedLaunches {
 public:
  explicit CapturedLaunches(bool result) {
    // The hook keeps a pointer to this object, so the object must stay where it is for as long as
    // the hook is installed.
    Shell::SetLauncherForTests([this, result](const QString& what, const QStringList& args) {
      calls.push_back({what, args});
      return result;
    });
  }
  ~CapturedLaunches() { Shell::SetLauncherForTests({}); }
  std::vector<LaunchCall> calls;
};

}  // namespace

TEST(Shell, TheTestHookReceivesEveryLaunch) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString report = dir.filePath(QStringLiteral("报表 1.xlsx"));
  QFile(report).open(QIODevice::WriteOnly);
  ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Log"))));
  QFile(dir.filePath(QStringLiteral("Log/ErrorOper.log"))).open(QIODevice::WriteOnly);
  const QString oldCurrent = QDir::currentPath();
  // The relative Log paths below are resolved against the current directory.
  QDir::setCurrent(dir.path());

  CapturedLaunches launches(true);
  EXPECT_TRUE(Shell::ShellOpen(report));
  EXPECT_TRUE(Shell::ShellOpen(QStringLiteral("https://example.com/help?p=1")));
  EXPECT_TRUE(Shell::ShellOpen(QStringLiteral("Log\\ErrorOper.log")));
  EXPECT_FALSE(Shell::ShellOpen(QStringLiteral("Log\\Missing.log")));  // never reaches the desktop
  EXPECT_FALSE(Shell::ShellOpen(QString()));
  EXPECT_TRUE(Shell::StartProcess(QStringLiteral("qxtool"), {QStringLiteral("a b"), QStringLiteral("\"c\"")}));
  EXPECT_EQ(Shell::RunProcess(QStringLiteral("qxtool"), {QStringLiteral("-x")}, 1000), 0);
  QDir::setCurrent(oldCurrent);

  // Seven calls were made but five arrive: the missing file and the empty name are refused before
  // the hook. The indexes below follow that order.
  ASSERT_EQ(launches.calls.size(), 5u);
  EXPECT_EQ(launches.calls[0].what, QUrl::fromLocalFile(report).toString());
  EXPECT_TRUE(launches.calls[0].what.startsWith(QStringLiteral("file:///")));
  EXPECT_EQ(launches.calls[1].what, QStringLiteral("https://example.com/help?p=1"));
  // The current directory is reported with symbolic links resolved, so the expected path has to be
  // canonical too.
  EXPECT_EQ(launches.calls[2].what,
            QUrl::fromLocalFile(QDir(dir.path()).canonicalPath() + QStringLiteral("/Log/ErrorOper.log")).toString());
  EXPECT_EQ(launches.calls[3].what, QStringLiteral("qxtool"));
  EXPECT_EQ(launches.calls[3].args, (QStringList{QStringLiteral("a b"), QStringLiteral("\"c\"")}));
  EXPECT_EQ(launches.calls[4].args, QStringList{QStringLiteral("-x")});

  // Replaces the first hook while its object still lives; both destructors merely clear the hook,
  // so their order does not matter.
  CapturedLaunches refusing(false);
  EXPECT_FALSE(Shell::StartProcess(QStringLiteral("qxtool"), {}));
  // RunProcess turns the hook's answer into an exit code: true gave 0 above, false gives -1.
  EXPECT_EQ(Shell::RunProcess(QStringLiteral("qxtool"), {}, 1000), -1);
}

TEST(Shell, RunProcessWaitsAndReportsTheExitCode) {
  QString out;
  // With sh -c, the argument after the script becomes $0 and the next one $1, so the second "sh"
  // only fills the $0 place.
  EXPECT_EQ(Shell::RunProcess(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo \"$1\"; exit 3"),
                                                     QStringLiteral("sh"), QStringLiteral("a b;c")},
                              10000, &out),
            3);
  EXPECT_EQ(out, QStringLiteral("a b;c\n"));  // the argument reached the program unsplit
  // The limit of 200 ms ends the wait long before the 5 seconds are over; a timeout gives the same
  // -1 as a program that cannot start.
  EXPECT_EQ(Shell::RunProcess(QStringLiteral("sleep"), {QStringLiteral("5")}, 200), -1);
  EXPECT_EQ(Shell::RunProcess(QStringLiteral("/nonexistent/program"), {}, 1000), -1);
}
