#include "platform/db/DbBackend.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>

#include "common/StringBlocks.h"

namespace qxdb {

QString ColumnTexts::decode(const char* p, int len) {
  if (rows_ < 2 || len <= 0 || len > kBlockedBytes) return QString::fromUtf8(p, len);
  // A text takes at most one unit per byte, and one more for the zero that ends it: a text's
  // units are read as a zero-terminated string too.
  const qsizetype next = block_.isNull() ? kFirstBlock : std::min(block_.size() * 2, kLastBlock);
  char16_t* at = strblock::Room(&block_, &used_, qsizetype(len) + 1, next);
  // Plain ASCII, each byte its own unit, is widened here; the rest of a text holding anything
  // else is decoded from its start.
  qsizetype n = 0;
  while (n < len && static_cast<unsigned char>(p[n]) < 0x80) {
    at[n] = char16_t(static_cast<unsigned char>(p[n]));
    ++n;
  }
  if (n < len) {
    // Decoded as QString::fromUtf8 decodes: a leading byte order mark dropped, an invalid
    // byte one replacement character.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QChar* start = reinterpret_cast<QChar*>(at);
    n = utf8.appendToBuffer(start, QByteArrayView(p, len)) - start;
  }
  at[n] = u'\0';
  used_ += n + 1;
  return strblock::Slice(&block_, at, n);
}

QString ColumnTexts::text(int col, const char* p, int len) {
  // An empty text costs no allocation; a long one is seldom repeated.
  if (rows_ < 2 || len <= 0 || len > kMaxBytes || col < 0) return decode(p, len);
  if (col >= static_cast<int>(cols_.size())) cols_.resize(size_t(col) + 1);
  Column& c = cols_[size_t(col)];
  if (c.off) return decode(p, len);
  ++c.tries;
  for (const Kept& k : c.kept)
    if (k.len == len && std::memcmp(k.bytes, p, size_t(len)) == 0) {
      ++c.found;
      return k.text;
    }
  // Past the first rows, a column that found fewer than one text in eight (codes, names,
  // numbers) is read without looking.
  if (c.tries >= 64 && c.found * 8 < c.tries) {
    c.off = true;
    for (Kept& k : c.kept) k = Kept();
    return decode(p, len);
  }
  Kept& k = c.kept[c.next];
  c.next = (c.next + 1) % kKept;
  k.len = len;
  std::memcpy(k.bytes, p, size_t(len));
  k.text = decode(p, len);
  return k.text;
}

std::unique_ptr<Statement> PrepareBound(Backend& backend, const QString& sql,
                                        const QVariantList& params, QString* error) {
  QString rest;
  auto st = backend.prepare(sql, &rest, error);
  if (!st) {
    if (error->isEmpty()) *error = QStringLiteral("empty statement");
    return nullptr;
  }
  for (int i = 0; i < params.size(); ++i) {
    if (!st->bind(i + 1, params[i])) {
      *error = st->errorMessage();
      return nullptr;
    }
  }
  return st;
}

bool RunStatement(Backend& backend, const QString& sql, const QVariantList& params,
                  QString* error) {
  auto st = PrepareBound(backend, sql, params, error);
  if (!st) return false;
  StepResult r;
  while ((r = st->step()) == StepResult::Row) {
  }
  if (r == StepResult::Error) {
    *error = st->errorMessage();
    return false;
  }
  return true;
}

bool RunStatement(Session& session, const QString& sql, const QVariantList& params,
                  QString* error) {
  if (!session.refuseInFailedTrans(error)) return false;
  if (RunStatement(*session.backend, sql, params, error)) return true;
  session.noteFailure(*error);
  return false;
}

QString Session::failedTransText() const {
  return QStringLiteral("the transaction failed and is rolled back (%1); nothing of it is "
                        "saved, and nothing more runs in it")
      .arg(transFailure);
}

bool Session::refuseInFailedTrans(QString* error) const {
  if (!transFailed) return true;
  *error = failedTransText();
  return false;
}

QString EngineStateMark(const QString& state) { return QStringLiteral(" [SQLSTATE ") + state + QLatin1Char(']'); }

namespace {
const QLatin1String kStateMark("[SQLSTATE ");
}  // namespace

QString EngineState(const QString& text) {
  const qsizetype at = text.indexOf(kStateMark);
  if (at < 0) return {};
  const qsizetype from = at + kStateMark.size();
  const qsizetype end = text.indexOf(QLatin1Char(']'), from);
  return end < 0 ? QString() : text.mid(from, end - from);
}

QString WithoutEngineState(QString text) {
  for (qsizetype at = text.indexOf(kStateMark); at >= 0; at = text.indexOf(kStateMark, at)) {
    const qsizetype end = text.indexOf(QLatin1Char(']'), at);
    if (end < 0) break;
    const qsizetype from = at > 0 && text[at - 1] == QLatin1Char(' ') ? at - 1 : at;
    text.remove(from, end + 1 - from);
    at = from;
  }
  return text;
}

bool IsConflictState(const QString& state) {
  return state == QLatin1String("40P01") || state == QLatin1String("40001");
}

void Session::noteFailure(const QString& error) {
  if (conflict.isEmpty() && IsConflictState(EngineState(error))) conflict = error;
  if (transDepth < 1 || transFailed || !backend || !backend->transactionLost()) return;
  transFailed = true;
  transFailure = error;
}

}  // namespace qxdb
