/*
 * Runs LibreOffice as a child process to convert a workbook, and reads the CSV it writes back into
 * rows of cell texts. SheetAsOfficeSees makes its own output folder, calls Convert, and parses the
 * result with the program's own text decoder and CSV parser.
 */
#include "support/OfficeConvert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/files/WorkbookReader.h"

namespace office {

bool Available() { return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty(); }

QString Convert(const QString& file, const QString& outDir, const QString& filter, QString* error) {
  // A profile of its own, so that conversions running at once do not wait for one another.
  const QString profile = QDir(outDir).filePath(QStringLiteral(".lo-profile"));
  QProcess p;
  p.start(QStringLiteral("soffice"),
          {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
           QStringLiteral("--headless"), QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), outDir,
           file});
  // The limit is three minutes. The wait also returns false when soffice could not be started.
  if (!p.waitForFinished(180000)) {
    p.kill();
    *error = QStringLiteral("soffice did not finish");
    return QString();
  }
  // LibreOffice names the output itself, so the name is worked out here: the filter "csv:Text"
  // gives the extension "csv", and "a.b.xlsx" becomes "a.b.csv". Whether that file exists decides
  // success, not the exit code.
  const QString ext = filter.section(u':', 0, 0);
  const QString out = QDir(outDir).filePath(QFileInfo(file).completeBaseName() + u'.' + ext);
  if (!QFileInfo::exists(out)) {
    *error = QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
    return QString();
  }
  return out;
}

QList<QStringList> SheetAsOfficeSees(const QString& file, const QString& workDir) {
  const QString outDir = QDir(workDir).filePath(QStringLiteral("office-csv"));
  QDir().mkpath(outDir);
  QString error;
  const QString csv = Convert(file, outDir, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), &error);
  EXPECT_FALSE(csv.isEmpty()) << error.toStdString();
  QFile f(csv);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return qxfiles::ParseCsvText(qxfiles::DecodeTextBytes(f.readAll()));
}

}  // namespace office
