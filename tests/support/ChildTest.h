#pragma once
// A test that needs a second process (killed at a chosen moment, or run under limits the test
// program itself must not take) runs one of its own program's tests as that process. The child
// test is named DISABLED_... so that it runs only when asked for, and reads what to do from the
// environment the parent gives it.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <memory>

// Starts `suite.DISABLED_name` of this program with `env` added to the environment; the child's
// output is read through the process (standard error merged into standard output).
inline std::unique_ptr<QProcess> StartChildTest(const QString& test, const QProcessEnvironment& env) {
  auto p = std::make_unique<QProcess>();
  QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
  all.insert(env);
  p->setProcessEnvironment(all);
  p->setProcessChannelMode(QProcess::MergedChannels);
  p->start(QCoreApplication::applicationFilePath(),
           {QStringLiteral("--gtest_filter=") + test, QStringLiteral("--gtest_also_run_disabled_tests")});
  p->waitForStarted();
  return p;
}
