#include "system/mdlWriteFault.h"

#include <QRegularExpression>

#include "common/ErrorTrap.h"
#include "platform/db/DbBackend.h"

namespace mdlSystem {

namespace {

bool WfContainsAny(const QString& text, std::initializer_list<const char*> needles) {
  for (const char* needle : needles)
    if (text.contains(QLatin1String(needle), Qt::CaseInsensitive)) return true;
  return false;
}

// The data link quotes the failed statement in brackets after the engine's message, and has a
// few texts of its own for a connection or transaction that is gone.
const QRegularExpression& WfStatement() {
  static const QRegularExpression statement(
      QStringLiteral(R"(\[\s*(select|insert|update|delete|begin|commit|rollback|savepoint|release|create|alter|)"
                     R"(drop|with|pragma|replace|lock|set|vacuum)(\s|\]))"),
      QRegularExpression::CaseInsensitiveOption);
  return statement;
}

bool WfIsEngineText(const QString& text) {
  return WfStatement().match(text).hasMatch() || !qxdb::EngineState(text).isEmpty() ||
         WfContainsAny(text, {"the transaction failed", "no transaction is open", "the database is not open",
                              "the connection to the database was lost", "no data file"});
}

// A refusal in the user's own words (a rule's trigger raising "积分超过上限"): the words before
// the quoted statement, when the engine's part of them holds Chinese; empty otherwise.
QString WfRuleWords(const QString& text) {
  const auto m = WfStatement().match(text);
  const QString head = qxdb::WithoutEngineState(m.hasMatch() ? text.left(m.capturedStart()) : text).trimmed();
  const QString engine = head.mid(head.lastIndexOf(QChar(u'：')) + 1);
  static const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
  return chinese.match(engine).hasMatch() ? head : QString();
}

// The fault of a server's text by its SQLSTATE, whatever language its words are in.
WriteFault WfFaultOfState(const QString& state) {
  // Another client's transaction: a deadlock, a serialization failure, a lock not had in time.
  if (qxdb::IsConflictState(state) || state == QLatin1String("55P03")) return WriteFault::OtherWriter;
  if (state == QLatin1String("53100")) return WriteFault::DiskFull;
  // A read-only transaction or server, no right to write, the server's own file failing.
  if (state == QLatin1String("25006") || state == QLatin1String("42501") || state.startsWith(QLatin1String("58")))
    return WriteFault::CannotWrite;
  return WriteFault::Refused;
}

}  // namespace

WriteFault WriteFaultOf(const QString& text) {
  if (text.trimmed().isEmpty()) return WriteFault::Refused;
  if (const QString state = qxdb::EngineState(text); !state.isEmpty()) return WfFaultOfState(state);
  // SQLite's texts for SQLITE_FULL, SQLITE_BUSY, SQLITE_READONLY, SQLITE_IOERR and
  // SQLITE_CANTOPEN; the server's and the system's (strerror) for the same causes.
  if (WfContainsAny(text, {"database or disk is full", "No space left on device", "disk full", "File too large",
                           "Disk quota exceeded"}))
    return WriteFault::DiskFull;
  if (WfContainsAny(text, {"database is locked", "database table is locked", "lock timeout",
                           "could not obtain lock"}))
    return WriteFault::OtherWriter;
  if (WfContainsAny(text, {"readonly database", "read-only", "disk I/O error", "Input/output error",
                           "unable to open database file", "Permission denied"}))
    return WriteFault::CannotWrite;
  return WfIsEngineText(text) ? WriteFault::Refused : WriteFault::None;
}

QString WriteFaultText(WriteFault fault) {
  switch (fault) {
    case WriteFault::None:
      return {};
    case WriteFault::DiskFull:
      return QStringLiteral("磁盘已满，数据没有写入。请腾出磁盘空间后再试。");
    case WriteFault::CannotWrite:
      return QStringLiteral("文件无法写入（文件只读、没有写入权限或磁盘出错），数据没有写入。");
    case WriteFault::OtherWriter:
      return QStringLiteral("其他用户正在保存数据，本次没有写入任何内容，请稍后再试。");
    case WriteFault::Refused:
      return QStringLiteral("数据库拒绝了这条记录，详细原因已写入错误日志。");
  }
  return {};
}

QString WriteFailureReason(const QString& text) {
  const WriteFault fault = WriteFaultOf(text);
  if (fault == WriteFault::None) return text;
  if (fault == WriteFault::Refused) {
    const QString words = WfRuleWords(text);
    if (!words.isEmpty()) return words;
  }
  // The program's own words before the engine's ("明细表不能打开：<engine text>") stay in
  // front of the reason.
  const int colon = text.indexOf(QChar(u'：'));
  if (colon > 0 && WriteFaultOf(text.mid(colon + 1)) == fault && WriteFaultOf(text.left(colon)) == WriteFault::None)
    return text.left(colon + 1) + WriteFaultText(fault);
  return WriteFaultText(fault);
}

bool IsMissingColumn(const QString& text) {
  const QString state = qxdb::EngineState(text);
  return state.isEmpty() ? text.contains(QLatin1String("no such column"), Qt::CaseInsensitive)
                         : state == QLatin1String("42703");
}

QString LogWriteFailure(const QString& text, const QString& source, const QString& procedure) {
  if (WriteFaultOf(text) != WriteFault::None && !text.trimmed().isEmpty())
    LogTrappedError(source, procedure, QString(), VbErr::AdoFailed, text);
  return WriteFailureReason(text);
}

}  // namespace mdlSystem
