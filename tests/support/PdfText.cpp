/*
 * Runs pdftotext on a PDF and returns its standard output as text, from which pages are counted.
 */
#include "support/PdfText.h"

#include <QProcess>
#include <QStandardPaths>

namespace pdftext {
namespace {

QString PdfTool() { return QStandardPaths::findExecutable(QStringLiteral("pdftotext")); }

}  // namespace

// True on CI even without the tool: the tests then run, get null texts from Read and fail.
bool Available() { return !PdfTool().isEmpty() || qgetenv("CI") == "true"; }

QString Read(const QString& pdf, int page) {
  const QString tool = PdfTool();
  if (tool.isEmpty()) return QString();
  QStringList args;
  // Page 3 gives "-f 3 -l 3"; page 0 gives no range and so the whole file.
  if (page > 0) args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
  args << pdf << QStringLiteral("-");
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString Compact(const QString& text) {
  QString out;
  for (const QChar c : text)
    if (!c.isSpace()) out += c;
  return out;
}

int PageCount(const QString& pdf) {
  const QString text = Read(pdf);
  // pdftotext ends each page with a form feed, so three pages give three.
  return text.isNull() ? 0 : int(text.count(QChar(0x0C)));
}

}  // namespace pdftext
