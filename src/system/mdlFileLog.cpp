// The error log ("Log/ErrorOper.log") and the information log ("Log/LogInfo.log") under the
// program folder: one quoted record per call, opened, appended and closed each time.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QObject>

#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "platform/ui/ModalSeam.h"
#include "system/mdlFile.h"

namespace mdlFile {

namespace errlog_detail {

// The program's version, written into every log record.
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 0;
constexpr int kVersionRevision = 0;

struct CurrentErr {
  int number = 0;
  QString description;
};

CurrentErr& currentErr() {
  thread_local CurrentErr err;
  return err;
}

QString objectTypeName(const QObject* source) {
  if (!source) return QString();
  QString cls = QString::fromLatin1(source->metaObject()->className());
  const qsizetype colons = cls.lastIndexOf(QLatin1String("::"));
  if (colons >= 0) cls = cls.mid(colons + 2);
  return cls + u'.';
}

// Builds the record (clearing the current error, as the record takes it over) and appends it.
// Nothing here may escape: a record that cannot be written is dropped.
void appendRecord(const QString& relativeFile, const QString& sourceText, const QString& strProc,
                  const QString& strContext, const QString& strDesc) noexcept {
  try {
    const QString text = BuildLogRecord(sourceText, strProc, strContext, strDesc);
    ClearCurrentError();
    const QString logDir = AppFile(QStringLiteral("Log"));
    QDir().mkpath(logDir);
    QFile f(PathJoin(logDir, relativeFile));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    f.write((u'"' + text + QStringLiteral("\"\r\n")).toUtf8());
    f.close();
  } catch (...) {
  }
}

}  // namespace errlog_detail

QString AppVersionText() {
  return QStringLiteral("%1.%2.%3")
      .arg(errlog_detail::kVersionMajor)
      .arg(errlog_detail::kVersionMinor)
      .arg(errlog_detail::kVersionRevision);
}

void SetCurrentError(int number, const QString& description) {
  errlog_detail::currentErr() = {number, description};
}

void ClearCurrentError() { errlog_detail::currentErr() = {}; }

int CurrentErrorNumber() { return errlog_detail::currentErr().number; }

QString CurrentErrorDescription() { return errlog_detail::currentErr().description; }

QString BuildLogRecord(const QString& sourceText, const QString& strProc,
                       const QString& strContext, const QString& strDesc) {
  const QDateTime now = QDateTime::currentDateTime();
  QString text = AppTitle() + QStringLiteral(".Ver:") + AppVersionText() + u' ' +
                 now.toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
                 now.toString(QStringLiteral("HH:mm:ss")) + u' ' + sourceText + strProc + u'(' +
                 strContext + u')' + QStringLiteral(" Err(") +
                 QString::number(CurrentErrorNumber()) + QStringLiteral("):") + strDesc;
  if (strDesc.isEmpty()) text += QStringLiteral(" : ") + CurrentErrorDescription();
  return text;
}

void WriteErrorLog(const QObject* source, const QString& strProc, const QString& strContext,
                   const QString& strDesc) {
  errlog_detail::appendRecord(QStringLiteral("ErrorOper.log"), errlog_detail::objectTypeName(source),
                              strProc, strContext, strDesc);
}

void WriteErrorLog(const QString& source, const QString& strProc, const QString& strContext,
                   const QString& strDesc) {
  errlog_detail::appendRecord(QStringLiteral("ErrorOper.log"), source, strProc, strContext, strDesc);
}

void WriteInfoLog(const QObject* source, const QString& strProc, const QString& strContext,
                  const QString& strDesc) {
  errlog_detail::appendRecord(QStringLiteral("LogInfo.log"), errlog_detail::objectTypeName(source),
                              strProc, strContext, strDesc);
}

void WriteInfoLog(const QString& source, const QString& strProc, const QString& strContext,
                  const QString& strDesc) {
  errlog_detail::appendRecord(QStringLiteral("LogInfo.log"), source, strProc, strContext, strDesc);
}

void InstallErrorLogSink() {
  SetErrorSink([](const ErrorRecord& r) {
    // Traps name windows and classes by their type name; the log writes those as an object
    // source ("frmMain." + procedure). Module names ("mdl...", "bas...") go as passed.
    QString source = r.source;
    if (!source.isEmpty() && !source.endsWith(u'.') && !source.startsWith(QLatin1String("mdl")) &&
        !source.startsWith(QLatin1String("bas")))
      source += u'.';
    SetCurrentError(r.number, r.description);
    WriteErrorLog(source, r.procedure, r.context, r.description);
  });
}

}  // namespace mdlFile
