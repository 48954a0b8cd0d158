#include "support/ZbarDecode.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace zbar {

bool Available() { return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty(); }

namespace {

QByteArray ZbarRun(const QString& path, const QString& symbology, bool* found, bool binary) {
  if (found) *found = false;
  // -Sbinary keeps the bytes as the symbol holds them: without it zbar guesses a character
  // set for byte segments, and it reads GBK as Big5.
  QStringList args{QStringLiteral("--quiet"), QStringLiteral("--raw")};
  if (binary) args << QStringLiteral("-Sbinary");
  if (!symbology.isEmpty())
    args << QStringLiteral("-Sdisable") << QStringLiteral("-S%1.enable").arg(symbology);
  args << path;
  QProcess p;
  p.start(QStringLiteral("zbarimg"), args);
  if (!p.waitForFinished(60000)) return {};
  const QByteArray out = p.readAllStandardOutput();
  // Exit status 4: no symbol found.
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
  if (found) *found = true;
  return out;
}

QByteArray ZbarPicture(const QImage& image, const QString& symbology, bool* found, bool binary) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("code.png"));
  if (!image.save(file, "PNG")) {
    if (found) *found = false;
    return {};
  }
  return ZbarRun(file, symbology, found, binary);
}

}  // namespace

QByteArray DecodeFile(const QString& path, const QString& symbology, bool* found) {
  return ZbarRun(path, symbology, found, true);
}

QByteArray Decode(const QImage& image, const QString& symbology, bool* found) {
  return ZbarPicture(image, symbology, found, true);
}

QString DecodeText(const QImage& image, const QString& symbology, bool* found) {
  QByteArray out = ZbarPicture(image, symbology, found, false);
  if (out.endsWith('\n')) out.chop(1);  // plain output ends the symbol with a line break
  return QString::fromUtf8(out);
}

}  // namespace zbar
