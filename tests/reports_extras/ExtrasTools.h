#pragma once
// The outside programs these tests check output with: pdftoppm for a page picture (PDF text:
// support/PdfText.h; zbarimg: support/ZbarDecode.h). A test skips with a message when one is missing
// (outside CI, where the test set-up installs them).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace extras {

inline QString Tool(const QString& name) { return QStandardPaths::findExecutable(name); }

#define QX_REQUIRE_TOOL(name)                                                        \
  do {                                                                               \
    if (::extras::Tool(QStringLiteral(name)).isEmpty()) {                            \
      if (qgetenv("CI") == "true") FAIL() << name " is not installed";               \
      GTEST_SKIP() << name " is not installed";                                      \
    }                                                                                \
  } while (0)

// Runs a tool and gives its standard output (UTF-8); empty when it fails to run.
inline QString RunTool(const QString& name, const QStringList& args, int* exitCode = nullptr) {
  QProcess proc;
  proc.start(Tool(name), args);
  if (!proc.waitForFinished(60000)) return QString();
  if (exitCode) *exitCode = proc.exitCode();
  return QString::fromUtf8(proc.readAllStandardOutput());
}

}  // namespace extras
