#include "support/PdfText.h"

#include <QHash>
#include <QProcess>
#include <QStandardPaths>

namespace pdftext {
namespace {

QString PdfTool() { return QStandardPaths::findExecutable(QStringLiteral("pdftotext")); }

// Radicals of the supplement block that have no compatibility mapping, as the simplified
// characters that share their glyphs. (The Kangxi radicals fold through NFKC.)
const QHash<QChar, QChar>& SupplementRadicals() {
  static const QHash<QChar, QChar> map = {
      {QChar(0x2EC5), QChar(0x89C1)}, {QChar(0x2EC6), QChar(0x89D2)}, {QChar(0x2EC8), QChar(0x8BA0)},
      {QChar(0x2EC9), QChar(0x8D1D)}, {QChar(0x2ECB), QChar(0x8F66)}, {QChar(0x2ED0), QChar(0x9485)},
      {QChar(0x2ED3), QChar(0x957F)}, {QChar(0x2ED4), QChar(0x95E8)}, {QChar(0x2ED7), QChar(0x96E8)},
      {QChar(0x2ED8), QChar(0x9752)}, {QChar(0x2EDA), QChar(0x9875)}, {QChar(0x2EDB), QChar(0x98CE)},
      {QChar(0x2EDC), QChar(0x98DE)}, {QChar(0x2EDD), QChar(0x98DF)}, {QChar(0x2EDF), QChar(0x9963)},
      {QChar(0x2EE2), QChar(0x9A6C)}, {QChar(0x2EE5), QChar(0x9C7C)}, {QChar(0x2EE6), QChar(0x9E1F)},
      {QChar(0x2EE9), QChar(0x9EC4)}, {QChar(0x2EEC), QChar(0x9F50)}, {QChar(0x2EEE), QChar(0x9F7F)},
      {QChar(0x2EF0), QChar(0x9F99)}, {QChar(0x2EF3), QChar(0x9F9F)}};
  return map;
}

QString FoldRadicals(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const ushort u = c.unicode();
    if (u >= 0x2F00 && u <= 0x2FDF)
      out += QString(c).normalized(QString::NormalizationForm_KC);
    else
      out += SupplementRadicals().value(c, c);
  }
  return out;
}

}  // namespace

bool Available() { return !PdfTool().isEmpty() || qgetenv("CI") == "true"; }

QString Read(const QString& pdf, int page) {
  const QString tool = PdfTool();
  if (tool.isEmpty()) return QString();
  QStringList args;
  if (page > 0) args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
  args << pdf << QStringLiteral("-");
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
  return FoldRadicals(QString::fromUtf8(p.readAllStandardOutput()));
}

QString Compact(const QString& text) {
  QString out;
  for (const QChar c : text)
    if (!c.isSpace()) out += c;
  return out;
}

int PageCount(const QString& pdf) {
  const QString text = Read(pdf);
  return text.isNull() ? 0 : int(text.count(QChar(0x0C)));
}

}  // namespace pdftext
