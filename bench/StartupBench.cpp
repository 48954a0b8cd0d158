// Start-up to the login window: the built program started with a fresh home folder on a virtual
// display until a window titled 登录 is there, side by side with the bare floor of a Qt program
// on the same display (this benchmark started again with --bare: an application that shows one
// dialog of that title). The sides run in turns, QX_STARTUP_REPEATS times (default 7) after a
// warming round, and the medians are compared. A side whose window does not come within 20 s
// fails the run (a non-zero exit).
// Goal: the program's window within 0.25 s.
//
// Needs Xvfb and xdotool; without them it says so and stops. `scripts/bench.sh StartupBench`
// runs it.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"

namespace {

constexpr double kGoalSeconds = 0.25;
const QString kTitle = QStringLiteral("登录");

// True once a window of the title is on the display.
bool WindowShown(const QString& display) {
  QProcess search;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  search.setProcessEnvironment(env);
  search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), QLatin1Char('^') + kTitle + QLatin1Char('$')});
  search.waitForFinished(5000);
  return search.exitCode() == 0 && !search.readAllStandardOutput().trimmed().isEmpty();
}

// Seconds from the start of `program` until its window is shown; -1 when it does not come.
double TimeToWindow(const QString& display, const QString& program, const QStringList& args) {
  QTemporaryDir home;
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QElapsedTimer t;
  t.start();
  p.start(program, args);
  double seconds = -1;
  while (t.elapsed() < 20000) {
    if (WindowShown(display)) {
      seconds = t.nsecsElapsed() / 1e9;
      break;
    }
    if (p.state() == QProcess::NotRunning) break;
    QThread::msleep(5);
  }
  p.kill();
  p.waitForFinished(5000);
  return seconds;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

int Bare(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dlg;
  dlg.setWindowTitle(kTitle);
  dlg.resize(400, 260);
  return dlg.exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && QByteArray(argv[1]) == "--bare") return Bare(argc, argv);
  QCoreApplication app(argc, argv);
  if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
    benchdata::Skipped(QStringLiteral("Xvfb or xdotool is not installed"));
    return 0;
  }
  const QString program = QStringLiteral(QX_BENCH_PROGRAM);
  // Xvfb picks a free display itself and writes its number once it accepts connections: a
  // number chosen here may be taken, or locked by a server killed earlier.
  QProcess xvfb;
  xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                     QStringLiteral("0"), QStringLiteral("1440x900x24")});
  QString display;
  QElapsedTimer waited;
  waited.start();
  while (display.isEmpty() && waited.elapsed() < 20000 && xvfb.state() != QProcess::NotRunning) {
    xvfb.waitForReadyRead(500);
    const QByteArray out = xvfb.readAllStandardOutput().trimmed();
    if (!out.isEmpty()) display = QStringLiteral(":") + QString::fromLatin1(out);
  }
  if (display.isEmpty()) {
    benchdata::FailResult("display", QStringLiteral("the virtual display did not start within 20 s"));
    xvfb.kill();
    xvfb.waitForFinished(5000);
    return benchdata::ExitCode();
  }
  const int repeats = qEnvironmentVariableIsEmpty("QX_STARTUP_REPEATS") ? 7 : qEnvironmentVariableIntValue("QX_STARTUP_REPEATS");
  std::vector<double> ours, bare;
  for (int i = 0; i <= repeats; ++i) {
    const double a = TimeToWindow(display, program, {});
    const double b = TimeToWindow(display, QCoreApplication::applicationFilePath(), {QStringLiteral("--bare")});
    if (a < 0) benchdata::FailResult("program", QStringLiteral("no login window within 20 s"));
    if (b < 0) benchdata::FailResult("bare", QStringLiteral("no window within 20 s"));
    if (a < 0 || b < 0) break;
    if (i == 0) continue;  // the warming round
    ours.push_back(a);
    bare.push_back(b);
  }
  // Ended so that it removes its lock file.
  xvfb.terminate();
  if (!xvfb.waitForFinished(5000)) {
    xvfb.kill();
    xvfb.waitForFinished(5000);
  }
  if (benchdata::WrongResult()) return benchdata::ExitCode();
  const double mOurs = Median(ours), mBare = Median(bare);
  std::printf("start-up to the login window, medians of %d starts:\n", repeats);
  std::printf("  program %.3f s, bare Qt dialog %.3f s: the program %.2f times the bare dialog\n", mOurs, mBare,
              mOurs / mBare);
  benchdata::PrintLimit(QStringLiteral("start-up to the login window"), mOurs, kGoalSeconds, "s");
  return benchdata::ExitCode();
}
