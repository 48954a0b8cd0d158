#include "platform/db/PgBackend.h"

#include <libpq-fe.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <utility>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <climits>
#include <cmath>

#include "platform/db/SqlTok.h"

#include "platform/db/MsSql.h"

namespace qxdb {

namespace {

// Built-in type OIDs (fixed in every PostgreSQL server).
enum PgOid : Oid {
  kPgBool = 16, kPgBytea = 17, kPgChar = 18, kPgName = 19, kPgInt8 = 20, kPgInt2 = 21,
  kPgInt4 = 23, kPgText = 25, kPgOid = 26, kPgFloat4 = 700, kPgFloat8 = 701,
  kPgUnknown = 705, kPgMoney = 790, kPgBpchar = 1042, kPgVarchar = 1043, kPgDate = 1082,
  kPgTime = 1083, kPgTimestamp = 1114, kPgTimestampTz = 1184, kPgTimeTz = 1266,
  kPgNumeric = 1700,
  // Types made after the server was set up (extensions' too, citext among them) number from here.
  kPgFirstUserOid = 16384,
};

const char* const kPgStatementSavepoint = "qx_stmt";

QString PgConnError(PGconn* conn) {
  QString s = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed()
                   : QStringLiteral("out of memory");
  return s.isEmpty() ? QStringLiteral("unknown error") : s;
}

// The engine's message of a failed result: the primary text, with its detail when there is
// one, and the SQLSTATE marked after them (see EngineState), since the words follow the
// server's message language and only the state tells the cause for sure; the SQLSTATE also
// goes to *state.
QString PgResultError(PGresult* res, PGconn* conn, QByteArray* state) {
  if (state) state->clear();
  if (!res) return PgConnError(conn);
  const char* primary = PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY);
  const char* code = PQresultErrorField(res, PG_DIAG_SQLSTATE);
  if (state && code) *state = code;
  QString text;
  if (!primary) {
    text = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
    if (text.isEmpty()) text = PgConnError(conn);
  } else {
    text = QString::fromUtf8(primary);
    if (const char* detail = PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL))
      text += QStringLiteral(" (%1)").arg(QString::fromUtf8(detail));
  }
  if (code && *code) text += EngineStateMark(QString::fromLatin1(code));
  return text;
}

bool PgResultOk(PGresult* res) {
  if (!res) return false;
  switch (PQresultStatus(res)) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_EMPTY_QUERY:
      return true;
    default:
      return false;
  }
}

bool PgIsIdentChar(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
         c.unicode() > 127;
}

// Length of a dollar-quote tag ("$$", "$body$") starting at i, or 0 when none starts there.
int PgDollarTag(const QString& s, int i) {
  const int n = s.size();
  if (s[i] != QLatin1Char('$')) return 0;
  if (i > 0 && PgIsIdentChar(s[i - 1])) return 0;  // a$b is a name, not a quote
  int j = i + 1;
  if (j < n && s[j].isDigit()) return 0;  // $1 is a parameter
  while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_') || s[j].unicode() > 127))
    ++j;
  if (j < n && s[j] == QLatin1Char('$')) return j + 1 - i;
  return 0;
}

// Skips the quoted text, comment or dollar-quoted body starting at i; returns the index after
// it, or i when nothing of the kind starts there.
int PgSkipQuoted(const QString& s, int i) {
  const int n = s.size();
  const QChar c = s[i];
  if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
    const int nl = s.indexOf(QLatin1Char('\n'), i);
    return nl < 0 ? n : nl + 1;
  }
  if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
    int depth = 1, j = i + 2;
    while (j < n && depth > 0) {
      if (s[j] == QLatin1Char('/') && j + 1 < n && s[j + 1] == QLatin1Char('*')) {
        ++depth;
        j += 2;
      } else if (s[j] == QLatin1Char('*') && j + 1 < n && s[j + 1] == QLatin1Char('/')) {
        --depth;
        j += 2;
      } else {
        ++j;
      }
    }
    return j;
  }
  if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
    // E'...' strings take backslash escapes.
    const bool escapes = c == QLatin1Char('\'') && i > 0 &&
                         (s[i - 1] == QLatin1Char('E') || s[i - 1] == QLatin1Char('e')) &&
                         (i < 2 || !PgIsIdentChar(s[i - 2]));
    int j = i + 1;
    while (j < n) {
      if (escapes && s[j] == QLatin1Char('\\')) {
        j += 2;
        continue;
      }
      if (s[j] == c) {
        if (j + 1 < n && s[j + 1] == c) {
          j += 2;
          continue;
        }
        return j + 1;
      }
      ++j;
    }
    return n;
  }
  if (c == QLatin1Char('$')) {
    const int tag = PgDollarTag(s, i);
    if (tag == 0) return i;
    const QStringView tagText = QStringView(s).mid(i, tag);
    const int close = s.indexOf(tagText, i + tag);
    return close < 0 ? n : close + tag;
  }
  return i;
}

// True when the text holds nothing but blanks, comments and semicolons.
bool PgIsBlank(const QString& s) {
  int i = 0;
  const int n = s.size();
  while (i < n) {
    if (s[i].isSpace() || s[i] == QLatin1Char(';')) {
      ++i;
      continue;
    }
    const bool comment = i + 1 < n && ((s[i] == QLatin1Char('-') && s[i + 1] == QLatin1Char('-')) ||
                                       (s[i] == QLatin1Char('/') && s[i + 1] == QLatin1Char('*')));
    if (!comment) return false;
    i = PgSkipQuoted(s, i);
  }
  return true;
}

// The first word of a statement, lower case, comments and blanks skipped.
QString PgFirstWord(const QString& s) {
  int i = 0;
  const int n = s.size();
  while (i < n) {
    if (s[i].isSpace() || s[i] == QLatin1Char('(')) {
      ++i;
      continue;
    }
    const int skipped = PgSkipQuoted(s, i);
    if (skipped != i && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('/'))) {
      i = skipped;
      continue;
    }
    break;
  }
  int j = i;
  while (j < n && s[j].isLetter()) ++j;
  return s.mid(i, j - i).toLower();
}

// True for a rollback (of the transaction or to a savepoint): what ran since may be undone.
bool PgUndoes(const QString& statement) {
  const QString word = PgFirstWord(statement);
  return word == QLatin1String("rollback") || word == QLatin1String("abort");
}

// True for the savepoints of nested transaction levels and their releases: they wait to go to
// the server with the next statement, in its round trip (see PgBackend::run).
bool PgDefersLevel(const QString& statement) {
  return statement.startsWith(QLatin1String("SAVEPOINT qx_sp")) ||
         statement.startsWith(QLatin1String("RELEASE SAVEPOINT qx_sp"));
}

// True for the start of a transaction: it too waits for the next statement (see PgBackend::run).
bool PgDefersBegin(const QString& statement) { return PgFirstWord(statement) == QLatin1String("begin"); }

// True for a statement that is neither a query nor transaction control and still cannot add,
// drop or change a table, a column or a type: the catalogue read so far stays true after it.
// A bill save locks its tables every time, and reading the catalogue again after each lock
// would cost more round trips than the save itself.
bool PgKeepsShapes(const QString& statement) {
  static const QSet<QString> words = {QStringLiteral("lock"),    QStringLiteral("set"),
                                      QStringLiteral("show"),    QStringLiteral("reset"),
                                      QStringLiteral("listen"),  QStringLiteral("unlisten"),
                                      QStringLiteral("notify"),  QStringLiteral("analyze"),
                                      QStringLiteral("vacuum"),  QStringLiteral("checkpoint")};
  return words.contains(PgFirstWord(statement));
}

bool PgIsDomainYesNo(const QString& lower) {
  return lower == QLatin1String("yesno") || lower == QLatin1String("bit") ||
         lower == QLatin1String("logical");
}

bool PgIsDomainCurrency(const QString& lower) {
  return lower == QLatin1String("currency") || lower == QLatin1String("smallmoney");
}

// A length limit in a check constraint: "char_length((code)::text) <= 50".
int PgCheckedLength(const QString& checks) {
  if (checks.isEmpty()) return 0;
  static const QRegularExpression re(
      QStringLiteral(R"((?:char_length|character_length|length)\s*\(.*?\)\s*(<=|<)\s*\(?\s*(\d+))"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = re.match(checks);
  if (!m.hasMatch()) return 0;
  const int n = m.captured(2).toInt();
  return m.captured(1) == QLatin1String("<") ? n - 1 : n;
}

// Strips the quotes or brackets of one name part.
QString PgBareName(QString name) {
  name = name.trimmed();
  if (name.size() >= 2 && ((name.startsWith('[') && name.endsWith(']')) ||
                           (name.startsWith('"') && name.endsWith('"')) ||
                           (name.startsWith('`') && name.endsWith('`'))))
    name = name.mid(1, name.size() - 2);
  return name;
}

// --- values ----------------------------------------------------------------------------------

enum class PgConv : char { Text, Int, Int8, Float, Numeric, Bool, Bytea, Date, TimestampTz, Money };

PgConv PgConvFor(Oid type) {
  switch (type) {
    case kPgInt2:
    case kPgInt4:
      return PgConv::Int;
    case kPgInt8:
    case kPgOid:
      return PgConv::Int8;
    case kPgFloat4:
    case kPgFloat8:
      return PgConv::Float;
    case kPgNumeric:
      return PgConv::Numeric;
    case kPgBool:
      return PgConv::Bool;
    case kPgBytea:
      return PgConv::Bytea;
    case kPgDate:
      return PgConv::Date;
    case kPgTimestampTz:
      return PgConv::TimestampTz;
    case kPgMoney:
      return PgConv::Money;
    default:
      return PgConv::Text;
  }
}

// Makes `cell`, an invalid value fresh from the row's resize, hold v. An invalid value holds
// nothing to release, so the value is made in its place: a row's cells are made at once and
// then set one by one, where appending them one by one costs a capacity check and a call per
// cell on pages of thousands of cells. A text is taken by the value's own text constructor,
// which only takes a reference to it (the generic construction of an empty text value and a
// move into it cost several times that).
template <typename T>
void PgPut(QVariant& cell, T&& v) {
  Q_ASSERT(!cell.isValid());
  new (&cell) QVariant(std::forward<T>(v));
}

double PgParseDouble(const char* p, int len, bool* ok) {
  double d = 0;
  const auto r = std::from_chars(p, p + len, d);
  *ok = r.ec == std::errc() && r.ptr == p + len;
  if (!*ok) {
    // "Infinity", "-Infinity", "NaN" as the server writes them.
    const QByteArray t = QByteArray(p, len).toLower();
    if (t == "infinity") d = HUGE_VAL, *ok = true;
    else if (t == "-infinity") d = -HUGE_VAL, *ok = true;
    else if (t == "nan") d = std::nan(""), *ok = true;
  }
  return d;
}

// Sets `cell` (invalid) to the value of the text [p, p + len) of a column read as `conv`.
void PgSetValue(PgConv conv, const char* p, int len, QVariant& cell, ColumnTexts& texts, int col) {
  switch (conv) {
    case PgConv::Int: {
      int v = 0;
      const auto r = std::from_chars(p, p + len, v);
      if (r.ec == std::errc() && r.ptr == p + len) {
        PgPut(cell, v);
        return;
      }
      break;
    }
    case PgConv::Int8: {
      qlonglong v = 0;
      const auto r = std::from_chars(p, p + len, v);
      if (r.ec == std::errc() && r.ptr == p + len) {
        PgPut(cell, v);
        return;
      }
      break;
    }
    case PgConv::Float: {
      bool ok = false;
      const double d = PgParseDouble(p, len, &ok);
      if (ok) {
        PgPut(cell, d);
        return;
      }
      break;
    }
    case PgConv::Numeric: {
      // Whole numbers (sums of integers, numeric(n,0) keys) stay integers; others are doubles.
      if (!memchr(p, '.', len) && !memchr(p, 'e', len) && !memchr(p, 'E', len)) {
        qlonglong v = 0;
        const auto r = std::from_chars(p, p + len, v);
        if (r.ec == std::errc() && r.ptr == p + len) {
          if (v >= INT_MIN && v <= INT_MAX)
            PgPut(cell, static_cast<int>(v));
          else
            PgPut(cell, v);
          return;
        }
      }
      bool ok = false;
      const double d = PgParseDouble(p, len, &ok);
      if (ok) {
        PgPut(cell, d);
        return;
      }
      break;
    }
    case PgConv::Bool:
      PgPut(cell, len > 0 && (p[0] == 't' || p[0] == 'T'));
      return;
    case PgConv::Bytea:
      if (len >= 2 && p[0] == '\\' && p[1] == 'x') {
        QByteArray bytes = QByteArray::fromHex(QByteArray::fromRawData(p + 2, len - 2));
        if (bytes.isNull()) bytes = QByteArray("");  // an empty value is not Null
        PgPut(cell, bytes);
        return;
      }
      PgPut(cell, QByteArray(p, len));
      return;
    case PgConv::Date:
      // Dates read as this layer writes them: ISO text with the time.
      if (len == 10) {
        static constexpr char kMidnight[] = " 00:00:00";
        QString text(19, Qt::Uninitialized);
        QChar* d = text.data();
        for (int i = 0; i < 10; ++i) d[i] = QLatin1Char(p[i]);
        for (int i = 0; i < 9; ++i) d[10 + i] = QLatin1Char(kMidnight[i]);
        PgPut(cell, text);
        return;
      }
      break;
    case PgConv::TimestampTz: {
      // "2024-05-01 09:30:15.5+08" in the caller's local time.
      QString s = QString::fromLatin1(p, len);
      if (s.size() > 19 && s[10] == QLatin1Char(' ')) {
        s[10] = QLatin1Char('T');
        const int sign = std::max(s.lastIndexOf(QLatin1Char('+')), s.lastIndexOf(QLatin1Char('-')));
        if (sign > 10 && s.size() - sign == 3) s += QLatin1String(":00");
        const QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        if (dt.isValid()) {
          const QDateTime local = dt.toLocalTime();
          PgPut(cell, local.toString(local.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                         : QStringLiteral("yyyy-MM-dd HH:mm:ss")));
          return;
        }
      }
      break;
    }
    case PgConv::Money: {
      QByteArray digits;
      digits.reserve(len);
      bool negative = false;
      for (int i = 0; i < len; ++i) {
        const char c = p[i];
        if ((c >= '0' && c <= '9') || c == '.') digits += c;
        else if (c == '-' || c == '(') negative = true;
      }
      bool ok = false;
      const double d = digits.toDouble(&ok);
      if (ok) {
        PgPut(cell, negative ? -d : d);
        return;
      }
      break;
    }
    case PgConv::Text:
      break;
  }
  PutText(cell, texts.text(col, p, len));
}

// A caller's value as the text (or bytes) the server reads.
PgBackend::Param PgParamFor(const QVariant& v) {
  PgBackend::Param p;
  if (!v.isValid() || v.isNull()) return p;
  p.null = false;
  switch (v.typeId()) {
    case QMetaType::Bool:
      p.data = v.toBool() ? "true" : "false";
      break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
      p.data = QByteArray::number(v.toLongLong());
      break;
    case QMetaType::ULongLong:
      p.data = QByteArray::number(v.toULongLong());
      break;
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = v.toDouble();
      if (std::isnan(d)) p.data = "NaN";
      else if (std::isinf(d)) p.data = d > 0 ? "Infinity" : "-Infinity";
      else p.data = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
      break;
    }
    case QMetaType::QByteArray:
      p.data = v.toByteArray();
      p.binary = true;
      break;
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      p.data = dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                            : QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                   .toLatin1();
      break;
    }
    case QMetaType::QDate:
      p.data = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
      break;
    case QMetaType::QTime:
      p.data = v.toTime().toString(QStringLiteral("HH:mm:ss")).toLatin1();
      break;
    default:
      p.data = v.toString().toUtf8();
      break;
  }
  // A non-null pointer even for an empty text: an empty text is not Null.
  if (p.data.isNull()) p.data = QByteArray("");
  return p;
}

void PgSwallowNotice(void*, const char*) {}

// A statement's parameters as libpq takes them.
struct PgParamArrays {
  explicit PgParamArrays(const std::vector<PgBackend::Param>& params)
      : n(static_cast<int>(params.size())), values(n), lengths(n), formats(n) {
    for (int i = 0; i < n; ++i) {
      values[i] = params[i].null ? nullptr : params[i].data.constData();
      lengths[i] = static_cast<int>(params[i].data.size());
      formats[i] = params[i].binary ? 1 : 0;
    }
  }
  int n;
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
};

// Sends a statement without waiting for its result: by its server-side name when given,
// else by its text.
bool PgSend(PGconn* conn, const QByteArray& text, const QByteArray* name, const PgParamArrays& a) {
  return name ? PQsendQueryPrepared(conn, name->constData(), a.n, a.values.data(), a.lengths.data(),
                                    a.formats.data(), 0)
              : PQsendQueryParams(conn, text.constData(), a.n, nullptr, a.values.data(), a.lengths.data(),
                                  a.formats.data(), 0);
}

// --- statement -------------------------------------------------------------------------------

class PgStatement final : public Statement {
 public:
  PgStatement(std::shared_ptr<PgBackend::Cached> cached, PgBackend* owner,
              PgBackend::Spellings spellings)
      : c_(std::move(cached)), owner_(owner), spellings_(std::move(spellings)) {}
  ~PgStatement() override {
    PQclear(res_);
    if (sending_) owner_->dropSent();
  }

  bool bind(int index, const QVariant& value) override {
    if (index < 1 || index > 65535) {
      error_ = QStringLiteral("parameter %1 is out of range").arg(index);
      return false;
    }
    if (static_cast<int>(params_.size()) < index) params_.resize(index);
    params_[index - 1] = PgParamFor(value);
    return true;
  }

  StepResult step() override {
    if (!executed_) {
      executed_ = true;
      res_ = asSent_ ? owner_->runSent(*c_, params_, &error_) : owner_->run(*c_, params_, &error_);
      return took();
    }
    if (sending_) {
      // Each row sent is a result of its own, the statement's end one without rows.
      PQclear(std::exchange(res_, nullptr));
      res_ = owner_->nextSent(*c_, &error_);
      return took();
    }
    if (row_ < rows_) ++row_;
    return row_ < rows_ ? StepResult::Row : StepResult::Done;
  }

  int columnCount() const override { return res_ ? PQnfields(res_) : 0; }
  long rowsKnown() const override { return res_ && !sending_ ? rows_ : -1; }
  void readAsSent() override { asSent_ = true; }

  void appendRow(RowValues& out) override {
    if (!res_ || row_ >= rows_) return;
    const int n = PQnfields(res_);
    if (static_cast<int>(conv_.size()) != n) {
      conv_.resize(n);
      for (int c = 0; c < n; ++c) conv_[c] = PgConvFor(PQftype(res_, c));
    }
    texts_.startRow();
    const qsizetype at = out.size();
    out.resize(at + n);  // Null values, each set in its place below
    QVariant* cells = out.data() + at;
    for (int c = 0; c < n; ++c) {
      // A value in text form ends at its terminating zero (no type's text holds one): one
      // call to the library per cell instead of three, on pages of thousands of cells. Only
      // an empty value may be Null.
      const char* p = PQgetvalue(res_, row_, c);
      if (!*p) {
        if (!PQgetisnull(res_, row_, c)) PgSetValue(conv_[c], p, 0, cells[c], texts_, c);
        continue;
      }
      PgSetValue(conv_[c], p, int(std::strlen(p)), cells[c], texts_, c);
    }
  }

  const std::vector<ColumnMeta>& columns() override {
    if (!described_ && res_) {
      owner_->describe(spellings_, res_, &meta_);
      described_ = true;
    }
    return meta_;
  }

  QString errorMessage() const override { return error_; }

 private:
  // The step's answer for the result just taken into res_ (nullptr: the statement failed).
  StepResult took() {
    row_ = 0;
    rows_ = res_ ? PQntuples(res_) : 0;
    sending_ = res_ && PQresultStatus(res_) == PGRES_SINGLE_TUPLE;
    if (!res_) return StepResult::Error;
    return rows_ > 0 ? StepResult::Row : StepResult::Done;
  }

  std::shared_ptr<PgBackend::Cached> c_;
  PgBackend* owner_;  // outlives the statement: leases end within one DataLink call
  PgBackend::Spellings spellings_;
  std::vector<PgBackend::Param> params_;
  PGresult* res_ = nullptr;
  int rows_ = 0;
  int row_ = 0;
  bool executed_ = false;
  bool described_ = false;
  bool asSent_ = false;   // readAsSent asked for
  bool sending_ = false;  // the server is still sending this statement's rows
  std::vector<PgConv> conv_;
  ColumnTexts texts_;
  std::vector<ColumnMeta> meta_;
  QString error_;
};

}  // namespace

// --- connection ------------------------------------------------------------------------------

PgBackend::Param PgBackend::ParamFor(const QVariant& value) { return PgParamFor(value); }

PgBackend::~PgBackend() { close(); }

bool PgBackend::open(const ConnectParams& params, QString* error) {
  close();
  if (params.type != 1) {
    *error = QStringLiteral("the PostgreSQL backend serves server databases only");
    return false;
  }
  QString host;
  int port = 0;
  if (!MsSql::SplitServer(params.source, &host, &port, error)) return false;
  const QString db = MsSql::PgDatabaseName(PgBareName(params.name));

  auto connect = [&](const QString& database) {
    QList<QByteArray> keys, values;
    auto add = [&](const char* k, const QString& v) {
      if (v.isEmpty()) return;
      keys << k;
      values << v.toUtf8();
    };
    add("host", host);
    add("port", QString::number(port));
    add("dbname", database);
    add("user", params.user);
    add("password", params.password);
    add("connect_timeout", QString::number(kConnectTimeoutSeconds));
    add("client_encoding", QStringLiteral("UTF8"));
    add("application_name", QStringLiteral("qxrecords"));
    std::vector<const char*> k, v;
    for (int i = 0; i < keys.size(); ++i) {
      k.push_back(keys[i].constData());
      v.push_back(values[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    return PQconnectdbParams(k.data(), v.data(), 0);
  };
  PGconn* conn = connect(db);
  if ((!conn || PQstatus(conn) != CONNECTION_OK) && db != db.toLower()) {
    // Database names compared without case on the original server; ours are created
    // unquoted, so they are stored in lower case.
    PGconn* lower = connect(db.toLower());
    if (lower && PQstatus(lower) == CONNECTION_OK) {
      PQfinish(conn);
      conn = lower;
    } else {
      PQfinish(lower);
    }
  }
  if (!conn || PQstatus(conn) != CONNECTION_OK) {
    *error = QStringLiteral("cannot connect to database %1 on %2: %3")
                 .arg(db, params.source.trimmed().isEmpty() ? QStringLiteral("the local server")
                                                            : params.source.trimmed(),
                      PgConnError(conn));
    PQfinish(conn);
    return false;
  }
  PQsetNoticeProcessor(conn, PgSwallowNotice, nullptr);
  conn_ = conn;
  if (!setUpSession(error)) {
    close();
    return false;
  }
  return true;
}

// Dates as ISO text (what the recordset reads), shortest exact floats, hex bytea, and no
// notices ("table does not exist, skipping") in the way. A backslash in a quoted literal is an
// ordinary character whatever the server or database is set to: texts enter statements with
// their quotes doubled, and a server reading backslashes as escapes would let a text end its
// literal.
// The analyses group a few hundred thousand movements by item in one pass: with 32 MB a pass
// keeps its groups in memory where the server's default (4 MB) sorts them on disk, and no
// statement is compiled to machine code, which for such a pass takes longer (a tenth to half a
// second, in each parallel worker) than it saves.
const char* const PgBackend::kSessionSettings =
    "SET DateStyle = 'ISO, YMD'; SET IntervalStyle = 'postgres';"
    "SET extra_float_digits = 1; SET bytea_output = 'hex';"
    "SET client_min_messages = 'warning'; SET standard_conforming_strings = on;"
    "SET work_mem = '32MB'; SET jit = off";

bool PgBackend::setUpSession(QString* error) {
  PGresult* r = exec(kSessionSettings);
  const bool ok = PgResultOk(r);
  if (!ok) *error = PgResultError(r, conn_, nullptr);
  PQclear(r);
  return ok;
}

void PgBackend::close() {
  if (conn_) PQfinish(conn_);
  conn_ = nullptr;
  changes_ = 0;
  for (auto& e : lru_) {
    e->prepared = false;
    e->name.clear();
  }
  lru_.clear();
  cache_.clear();
  toDeallocate_.clear();
  pending_.clear();
  forgetCatalog();
}

bool PgBackend::isOpen() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

QStringList PgBackend::translate(const QString& sql, QString* error) const {
  // One memory for every connection of the dialect, as its translations are the text's alone.
  static TranslationMemory translations;
  const TranslatedText t = translations.get(sql, [](const QString& text) {
    TranslatedText made;
    sqltok::Options options;
    options.dateLiterals = false;
    for (const sqltok::Token& tok : sqltok::Tokenize(text, options)) {
      if (tok.kind != sqltok::Kind::Word && tok.kind != sqltok::Kind::Bracket &&
          tok.kind != sqltok::Kind::DQuote)
        continue;
      const QString name = sqltok::NameOf(tok);
      const QString lower = name.toLower();
      if (lower != name && !made.spellings.contains(lower)) made.spellings.insert(lower, name);
    }
    made.statements = MsSql::ToPostgres(text, &made.error);
    return made;
  });
  callerSpellings_ = t.spellings;
  if (error && !t.error.isEmpty()) *error = t.error;
  return t.statements;
}

void PgBackend::forgetCatalog() {
  ++schemaGeneration_;
  tables_.clear();
  typeNames_.clear();
  citextOid_ = -1;
  names_.clear();
  namesLoaded_ = false;
}

// --- statements ------------------------------------------------------------------------------

int PgBackend::StatementEnd(const QString& sql, int from) {
  const int n = sql.size();
  int i = from;
  while (i < n) {
    if (sql[i] == QLatin1Char(';')) return i + 1;
    const int skipped = PgSkipQuoted(sql, i);
    i = skipped == i ? i + 1 : skipped;
  }
  return n;
}

// A statement is prepared on the server the second time it runs: statements built with
// literal values mostly run once, and preparing them would only cost a deallocation later.
bool PgBackend::UsesName(const Cached& c) { return !c.name.isEmpty() && (c.prepared || c.uses > 1); }

std::shared_ptr<PgBackend::Cached> PgBackend::cachedFor(const QString& sql) {
  auto hit = cache_.find(sql);
  if (hit != cache_.end()) {
    lru_.splice(lru_.begin(), lru_, *hit);
    ++lru_.front()->uses;
    return lru_.front();
  }
  auto c = std::make_shared<Cached>();
  c->sql = sql;
  c->utf8 = sql.toUtf8();
  c->kind = Kind::Query;
  c->name = "qxs" + QByteArray::number(++nextName_);
  c->uses = 1;
  lru_.push_front(c);
  cache_.insert(sql, lru_.begin());
  while (static_cast<int>(lru_.size()) > kStatementCacheSize) {
    auto& last = lru_.back();
    if (last->prepared) toDeallocate_ << last->name;
    // A statement still running from it goes on unnamed.
    last->prepared = false;
    last->name.clear();
    cache_.remove(last->sql);
    lru_.pop_back();
  }
  return c;
}

PGresult* PgBackend::exec(const char* sql) {
  ++roundTrips_;
  if (pending_.isEmpty()) return PQexec(conn_, sql);
  const QByteArray text = pending_.join(';') + ';' + sql;
  pending_.clear();
  return PQexec(conn_, text.constData());
}

void PgBackend::flushDeallocations() {
  if (toDeallocate_.isEmpty() || !conn_) return;
  QByteArray sql;
  for (const QByteArray& name : toDeallocate_) sql += "DEALLOCATE " + name + ";";
  toDeallocate_.clear();
  PQclear(exec(sql.constData()));
}

std::unique_ptr<Statement> PgBackend::prepare(const QString& sql, QString* rest, QString* error) {
  rest->clear();
  error->clear();
  if (!conn_) {
    *error = QStringLiteral("the database is not open");
    return nullptr;
  }
  // The first statement that holds something; empty ones (";;", comments) are passed over.
  int start = 0;
  QString text;
  while (start < sql.size()) {
    const int end = StatementEnd(sql, start);
    QString piece = sql.mid(start, end - start);
    start = end;
    if (piece.endsWith(QLatin1Char(';'))) piece.chop(1);
    if (!PgIsBlank(piece)) {
      text = piece.trimmed();
      break;
    }
  }
  if (text.isEmpty()) return nullptr;
  *rest = sql.mid(start);

  const QString word = PgFirstWord(text);
  std::shared_ptr<Cached> c;
  if (word == QLatin1String("select") || word == QLatin1String("insert") ||
      word == QLatin1String("update") || word == QLatin1String("delete") ||
      word == QLatin1String("with") || word == QLatin1String("values")) {
    c = cachedFor(text);
  } else {
    c = std::make_shared<Cached>();
    c->sql = text;
    c->utf8 = text.toUtf8();
    if (word == QLatin1String("begin") || word == QLatin1String("start") ||
        word == QLatin1String("commit") || word == QLatin1String("end") ||
        word == QLatin1String("rollback") || word == QLatin1String("abort") ||
        word == QLatin1String("savepoint") || word == QLatin1String("release")) {
      c->kind = Kind::Transaction;
      c->commit = word == QLatin1String("commit") || word == QLatin1String("end");
    } else {
      c->kind = Kind::Other;
    }
  }
  return std::make_unique<PgStatement>(std::move(c), this, callerSpellings_);
}

void PgBackend::rollbackStatementSavepoint() {
  PQclear(exec("ROLLBACK TO SAVEPOINT qx_stmt; RELEASE SAVEPOINT qx_stmt"));
}

// Sends the savepoint, the preparation, the statement and the release in one round trip.
PGresult* PgBackend::pipeline(Cached& c, const std::vector<Param>& params, bool savepoint,
                              QString* error) {
  const bool named = UsesName(c);
  const bool needPrepare = named && !c.prepared;
  const PgParamArrays a(params);
  if (!PQenterPipelineMode(conn_)) {
    *error = PgConnError(conn_);
    return nullptr;
  }
  const QByteArray spSql = QByteArray("SAVEPOINT ") + kPgStatementSavepoint;
  const QByteArray relSql = QByteArray("RELEASE SAVEPOINT ") + kPgStatementSavepoint;
  enum Part { Savepoint, Prepare, Main, Release };
  std::vector<Part> sent;
  bool ok = true;
  // The nested levels' savepoints and releases waiting for this statement go first.
  const QList<QByteArray> pending = std::exchange(pending_, {});
  for (const QByteArray& text : pending)
    if (ok) ok = PQsendQueryParams(conn_, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
  if (ok && savepoint) {
    ok = PQsendQueryParams(conn_, spSql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    sent.push_back(Savepoint);
  }
  if (ok && needPrepare) {
    ok = PQsendPrepare(conn_, c.name.constData(), c.utf8.constData(), 0, nullptr);
    sent.push_back(Prepare);
  }
  if (ok) {
    ok = PgSend(conn_, c.utf8, named ? &c.name : nullptr, a);
    sent.push_back(Main);
  }
  if (ok && savepoint) {
    ok = PQsendQueryParams(conn_, relSql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    sent.push_back(Release);
  }
  if (ok) ok = PQpipelineSync(conn_);
  ++roundTrips_;
  if (!ok) {
    *error = PgConnError(conn_);
    // Drain what was sent so the connection can leave pipeline mode.
    PQpipelineSync(conn_);
    for (int guard = 0; guard < 64 && PQpipelineStatus(conn_) != PQ_PIPELINE_OFF; ++guard) {
      PGresult* r = PQgetResult(conn_);
      if (r) {
        PQclear(r);
      } else if (PQexitPipelineMode(conn_) || PQstatus(conn_) != CONNECTION_OK) {
        break;
      }
    }
    return nullptr;
  }

  QString pendingFailure;
  for (qsizetype i = 0; i < pending.size(); ++i) {
    PGresult* r;
    PGresult* first = nullptr;
    while ((r = PQgetResult(conn_)) != nullptr) {
      if (!first)
        first = r;
      else
        PQclear(r);
    }
    if (pendingFailure.isEmpty() && !PgResultOk(first)) pendingFailure = PgResultError(first, conn_, &lastState_);
    PQclear(first);
  }
  PGresult* results[4] = {nullptr, nullptr, nullptr, nullptr};
  for (Part part : sent) {
    PGresult* r;
    while ((r = PQgetResult(conn_)) != nullptr) {
      if (!results[part])
        results[part] = r;
      else
        PQclear(r);
    }
  }
  // The sync point; then out of pipeline mode.
  for (int guard = 0; guard < 64; ++guard) {
    PGresult* r = PQgetResult(conn_);
    if (!r) {
      if (PQexitPipelineMode(conn_) || PQstatus(conn_) != CONNECTION_OK) break;
      continue;
    }
    const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
    PQclear(r);
    if (sync && PQexitPipelineMode(conn_)) break;
  }

  QString failure = pendingFailure;
  bool savepointTaken = false;
  if (failure.isEmpty() && savepoint) {
    if (!PgResultOk(results[Savepoint]))
      failure = PgResultError(results[Savepoint], conn_, nullptr);
    else
      savepointTaken = true;
  }
  if (failure.isEmpty() && needPrepare) {
    if (PgResultOk(results[Prepare]))
      c.prepared = true;
    else
      failure = PgResultError(results[Prepare], conn_, &lastState_);
  }
  if (failure.isEmpty() && !PgResultOk(results[Main]))
    failure = PgResultError(results[Main], conn_, &lastState_);
  if (failure.isEmpty() && savepoint && !PgResultOk(results[Release]))
    failure = PgResultError(results[Release], conn_, nullptr);

  PGresult* main = results[Main];
  results[Main] = nullptr;
  for (PGresult* r : results) PQclear(r);
  if (!failure.isEmpty()) {
    PQclear(main);
    if (savepointTaken) rollbackStatementSavepoint();
    *error = failure;
    return nullptr;
  }
  return main;
}

PGresult* PgBackend::execOnce(Cached& c, const std::vector<Param>& params, bool savepoint,
                              QString* error) {
  lastState_.clear();
  const bool named = UsesName(c);
  if (savepoint || (named && !c.prepared) || !pending_.isEmpty()) return pipeline(c, params, savepoint, error);
  const PgParamArrays a(params);
  ++roundTrips_;
  PGresult* r = !named ? PQexecParams(conn_, c.utf8.constData(), a.n, nullptr, a.values.data(),
                                      a.lengths.data(), a.formats.data(), 0)
                       : PQexecPrepared(conn_, c.name.constData(), a.n, a.values.data(), a.lengths.data(),
                                        a.formats.data(), 0);
  if (!PgResultOk(r)) {
    *error = PgResultError(r, conn_, &lastState_);
    PQclear(r);
    return nullptr;
  }
  return r;
}

PGresult* PgBackend::run(Cached& c, const std::vector<Param>& params, QString* error) {
  if (!conn_) {
    *error = QStringLiteral("the database is not open");
    return nullptr;
  }
  if (PQstatus(conn_) != CONNECTION_OK) {
    *error = QStringLiteral("the connection to the server is lost: %1").arg(PgConnError(conn_));
    return nullptr;
  }
  if (PQtransactionStatus(conn_) == PQTRANS_IDLE && pending_.isEmpty()) flushDeallocations();
  // A transaction's BEGIN waits in pending_ until its first statement: the connection is then
  // idle with a statement pending, and counts as in the transaction.
  const bool inTransaction = PQtransactionStatus(conn_) == PQTRANS_INTRANS ||
                             (PQtransactionStatus(conn_) == PQTRANS_IDLE && !pending_.isEmpty());
  if (c.kind == Kind::Transaction && PQtransactionStatus(conn_) == PQTRANS_IDLE && pending_.isEmpty() &&
      PgDefersBegin(c.sql)) {
    // BEGIN cannot fail on a sound connection and takes no lock: it goes with the transaction's
    // first statement, in the same round trip.
    pending_ << c.utf8;
    changes_ = 0;
    return PQmakeEmptyPGresult(conn_, PGRES_COMMAND_OK);
  }
  if (c.kind == Kind::Transaction && inTransaction && PgDefersLevel(c.sql)) {
    // A nested level's savepoint or release in a sound transaction cannot fail: it goes with
    // the next statement, in the same round trip, so that a nested level costs the server no
    // round trip of its own.
    pending_ << c.utf8;
    changes_ = 0;
    return PQmakeEmptyPGresult(conn_, PGRES_COMMAND_OK);
  }
  // Inside a transaction each statement gets a savepoint, so that its failure undoes it alone.
  const bool savepoint = c.kind != Kind::Transaction && inTransaction;
  PGresult* r = execOnce(c, params, savepoint, error);
  if (!r && dropChangedPlan(c, error)) r = execOnce(c, params, savepoint, error);
  if (!r) return nullptr;

  const char* tuples = PQcmdTuples(r);
  changes_ = tuples && *tuples ? QByteArray(tuples).toLongLong() : 0;
  if (c.commit && qstrcmp(PQcmdStatus(r), "ROLLBACK") == 0) {
    // COMMIT of a transaction that had failed: the server rolled it back instead.
    PQclear(r);
    *error = QStringLiteral("the transaction had failed and was rolled back");
    return nullptr;
  }
  noteSuccess(c);
  return r;
}

bool PgBackend::dropChangedPlan(Cached& c, QString* error) {
  if (lastState_ != "0A000" || !c.prepared) return false;
  // "cached plan must not change result type": a table changed under a prepared statement.
  // Prepare it again (once; any other refusal of this class comes back the same way).
  const QByteArray sql = "DEALLOCATE " + c.name;
  PQclear(exec(sql.constData()));
  c.prepared = false;
  error->clear();
  forgetCatalog();
  return true;
}

void PgBackend::noteSuccess(const Cached& c) {
  if (c.kind == Kind::Other && !PgKeepsShapes(c.sql)) {
    // A statement that may change tables.
    forgetCatalog();
    shapesChangedInTransaction_ = true;
  } else if (c.kind == Kind::Transaction && PgUndoes(c.sql)) {
    // A rollback undoes only what its transaction changed.
    if (shapesChangedInTransaction_) forgetCatalog();
  } else if (c.kind == Kind::Query && namesLoaded_ &&
             c.sql.contains(QLatin1String("qx_names"), Qt::CaseInsensitive) &&
             PgFirstWord(c.sql) != QLatin1String("select")) {
    namesLoaded_ = false;
    shapesChangedInTransaction_ = true;  // a rollback takes the written names back
  }
  // Outside a transaction nothing is left to undo.
  if (PQtransactionStatus(conn_) == PQTRANS_IDLE) shapesChangedInTransaction_ = false;
}

PGresult* PgBackend::runSent(Cached& c, const std::vector<Param>& params, QString* error) {
  // Only a query that goes to the server alone is read row by row: in a transaction a
  // statement travels behind its savepoint, and a statement's first preparation travels with
  // it, in exchanges whose results are read whole.
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK || c.kind != Kind::Query ||
      PQtransactionStatus(conn_) != PQTRANS_IDLE || !pending_.isEmpty() || (UsesName(c) && !c.prepared))
    return run(c, params, error);
  flushDeallocations();
  lastState_.clear();
  const PgParamArrays a(params);
  ++roundTrips_;
  if (!PgSend(conn_, c.utf8, UsesName(c) ? &c.name : nullptr, a)) {
    *error = PgConnError(conn_);
    return nullptr;
  }
  // Refused only when no query waits for its result: the result then comes whole.
  PQsetSingleRowMode(conn_);
  PGresult* first = PQgetResult(conn_);
  if (PQresultStatus(first) == PGRES_SINGLE_TUPLE) return first;
  PGresult* r = endSent(c, first, error);
  if (!r && dropChangedPlan(c, error)) return run(c, params, error);
  return r;
}

PGresult* PgBackend::nextSent(Cached& c, QString* error) {
  PGresult* r = PQgetResult(conn_);
  if (PQresultStatus(r) == PGRES_SINGLE_TUPLE) return r;
  return endSent(c, r, error);
}

PGresult* PgBackend::endSent(Cached& c, PGresult* last, QString* error) {
  // The statement's results end with a null one; only then does the connection take the next
  // statement. A failure on the way (a row that cannot be computed, a lost connection) is the
  // last result before it.
  dropSent();
  if (!PgResultOk(last)) {
    *error = PgResultError(last, conn_, &lastState_);
    PQclear(last);
    return nullptr;
  }
  const char* tuples = PQcmdTuples(last);
  changes_ = tuples && *tuples ? QByteArray(tuples).toLongLong() : 0;
  noteSuccess(c);
  return last;
}

void PgBackend::dropSent() {
  if (!conn_) return;
  while (PGresult* r = PQgetResult(conn_)) PQclear(r);
}

PGresult* PgBackend::catalog(const char* sql, const QList<QByteArray>& params, QString* error) {
  std::vector<Param> p;
  for (const QByteArray& b : params) {
    Param x;
    x.null = false;
    x.data = b.isNull() ? QByteArray("") : b;
    p.push_back(x);
  }
  auto c = cachedFor(QString::fromUtf8(sql));
  return run(*c, p, error);
}

// --- names and types -------------------------------------------------------------------------

QString PgBackend::DeclaredType(const QString& typeName, int typmod, int checkedLength) {
  const QString t = typeName.toLower();
  if (PgIsDomainYesNo(t) || t == QLatin1String("bool") || t == QLatin1String("boolean"))
    return t == QLatin1String("bool") || t == QLatin1String("boolean") ? QStringLiteral("BOOLEAN")
                                                                       : QStringLiteral("YESNO");
  if (PgIsDomainCurrency(t) || t == QLatin1String("money")) return QStringLiteral("CURRENCY");
  if (t == QLatin1String("int2")) return QStringLiteral("SMALLINT");
  if (t == QLatin1String("int4")) return QStringLiteral("INTEGER");
  if (t == QLatin1String("int8") || t == QLatin1String("oid")) return QStringLiteral("BIGINT");
  if (t == QLatin1String("float4")) return QStringLiteral("SINGLE");
  if (t == QLatin1String("float8")) return QStringLiteral("DOUBLE");
  if (t == QLatin1String("numeric")) {
    if (typmod >= 4) {
      const int m = typmod - 4;
      return QStringLiteral("NUMERIC(%1,%2)").arg((m >> 16) & 0xffff).arg(m & 0xffff);
    }
    return QStringLiteral("NUMERIC");
  }
  if (t == QLatin1String("timestamp") || t == QLatin1String("timestamptz") ||
      t == QLatin1String("date"))
    return QStringLiteral("DATETIME");
  if (t == QLatin1String("time") || t == QLatin1String("timetz")) return QStringLiteral("TIME");
  if (t == QLatin1String("varchar"))
    return typmod >= 4 ? QStringLiteral("VARCHAR(%1)").arg(typmod - 4) : QStringLiteral("VARCHAR(MAX)");
  if (t == QLatin1String("bpchar"))
    return typmod >= 4 ? QStringLiteral("CHAR(%1)").arg(typmod - 4) : QStringLiteral("CHAR(1)");
  if (t == QLatin1String("text")) return QStringLiteral("TEXT");
  if (t == QLatin1String("citext"))
    return checkedLength > 0 ? QStringLiteral("VARCHAR(%1)").arg(checkedLength) : QStringLiteral("TEXT");
  if (t == QLatin1String("bytea")) return QStringLiteral("BLOB");
  if (t == QLatin1String("name")) return QStringLiteral("VARCHAR(63)");
  if (t == QLatin1String("char")) return QStringLiteral("CHAR(1)");
  return QString();
}

QString PgBackend::typeNameOf(unsigned int oid) {
  switch (oid) {
    case kPgBool: return QStringLiteral("bool");
    case kPgBytea: return QStringLiteral("bytea");
    case kPgChar: return QStringLiteral("char");
    case kPgName: return QStringLiteral("name");
    case kPgInt8: return QStringLiteral("int8");
    case kPgInt2: return QStringLiteral("int2");
    case kPgInt4: return QStringLiteral("int4");
    case kPgText: return QStringLiteral("text");
    case kPgOid: return QStringLiteral("oid");
    case kPgFloat4: return QStringLiteral("float4");
    case kPgFloat8: return QStringLiteral("float8");
    case kPgUnknown: return QStringLiteral("text");
    case kPgMoney: return QStringLiteral("money");
    case kPgBpchar: return QStringLiteral("bpchar");
    case kPgVarchar: return QStringLiteral("varchar");
    case kPgDate: return QStringLiteral("date");
    case kPgTime: return QStringLiteral("time");
    case kPgTimestamp: return QStringLiteral("timestamp");
    case kPgTimestampTz: return QStringLiteral("timestamptz");
    case kPgTimeTz: return QStringLiteral("timetz");
    case kPgNumeric: return QStringLiteral("numeric");
    default: break;
  }
  auto it = typeNames_.find(oid);
  if (it != typeNames_.end()) return *it;
  QString name, error;
  if (PGresult* r = catalog("SELECT typname FROM pg_catalog.pg_type WHERE oid = $1::oid",
                            {QByteArray::number(oid)}, &error)) {
    if (PQntuples(r) > 0) name = QString::fromUtf8(PQgetvalue(r, 0, 0));
    PQclear(r);
  }
  typeNames_.insert(oid, name);
  return name;
}

unsigned int PgBackend::citextOid() const {
  if (citextOid_ < 0) {
    auto* self = const_cast<PgBackend*>(this);
    citextOid_ = 0;
    QString error;
    if (PGresult* r = self->catalog(
            "SELECT oid FROM pg_catalog.pg_type WHERE typname = 'citext' ORDER BY oid LIMIT 1", {},
            &error)) {
      if (PQntuples(r) > 0) citextOid_ = QByteArray(PQgetvalue(r, 0, 0)).toInt();
      PQclear(r);
    }
  }
  return static_cast<unsigned int>(citextOid_);
}

const PgBackend::TableInfo* PgBackend::table(unsigned int oid) {
  auto it = tables_.find(oid);
  if (it != tables_.end()) return &*it;
  QString error;
  PGresult* r = catalog(R"(
    SELECT n.nspname, c.relname, c.relkind, a.attnum, a.attname, t.typname, t.typtype,
           bt.typname,
           CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END,
           -- indkey numbers its elements from 0: the key position is counted from 1.
           (SELECT array_position(x.indkey::int2[], a.attnum) - array_lower(x.indkey::int2[], 1) + 1
              FROM pg_catalog.pg_index x
             WHERE x.indrelid = c.oid AND x.indisprimary),
           a.attidentity <> '' OR coalesce(pg_catalog.pg_get_expr(d.adbin, d.adrelid)
                                           LIKE 'nextval(%', false),
           (SELECT string_agg(pg_catalog.pg_get_constraintdef(k.oid), ' ')
              FROM pg_catalog.pg_constraint k
             WHERE k.contype = 'c' AND ((k.conrelid = c.oid AND k.conkey = ARRAY[a.attnum])
                                        OR (t.typtype = 'd' AND k.contypid = t.oid)))
      FROM pg_catalog.pg_class c
      JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
      JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
      JOIN pg_catalog.pg_type t ON t.oid = a.atttypid
      LEFT JOIN pg_catalog.pg_type bt ON bt.oid = t.typbasetype
      LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum
     WHERE c.oid = $1::oid
     ORDER BY a.attnum)",
                        {QByteArray::number(oid)}, &error);
  if (!r) return nullptr;
  TableInfo info;
  const int rows = PQntuples(r);
  for (int i = 0; i < rows; ++i) {
    auto text = [&](int col) { return QString::fromUtf8(PQgetvalue(r, i, col)); };
    if (i == 0) {
      info.schema = text(0);
      info.name = text(1);
      info.relkind = PQgetvalue(r, i, 2)[0];
    }
    const int attnum = text(3).toInt();
    TableColumn col;
    col.name = text(4);
    const QString typeName = text(5);
    const bool domain = PQgetvalue(r, i, 6)[0] == 'd';
    const int typmod = text(8).toInt();
    const int checked = PgCheckedLength(text(11));
    QString decl = DeclaredType(typeName, typmod, checked);
    if (domain && !PgIsDomainYesNo(typeName.toLower()) && !PgIsDomainCurrency(typeName.toLower()))
      decl = DeclaredType(text(7), typmod, checked);
    col.declType = decl.isEmpty() ? QStringLiteral("VARCHAR") : decl;
    col.pkPosition = PQgetisnull(r, i, 9) ? 0 : text(9).toInt();
    col.autoIncrement = PQgetvalue(r, i, 10)[0] == 't';
    info.columns.insert(attnum, col);
    info.order << attnum;
  }
  PQclear(r);
  if (rows == 0) return nullptr;
  return &*tables_.insert(oid, info);
}

void PgBackend::loadSpellings() {
  if (namesLoaded_) return;
  namesLoaded_ = true;
  names_.clear();
  QString error;
  PGresult* r = catalog("SELECT pg_catalog.to_regclass('qx_names') IS NOT NULL", {}, &error);
  const bool exists = r && PQntuples(r) > 0 && PQgetvalue(r, 0, 0)[0] == 't';
  PQclear(r);
  if (!exists) return;
  r = catalog("SELECT lname, name FROM qx_names", {}, &error);
  if (!r) return;
  for (int i = 0; i < PQntuples(r); ++i) {
    const QString spelling = QString::fromUtf8(PQgetvalue(r, i, 1));
    if (!spelling.isEmpty())
      names_.insert(QString::fromUtf8(PQgetvalue(r, i, 0)).toLower(), spelling);
  }
  PQclear(r);
  namesLoaded_ = true;
}

QString PgBackend::spelled(const Spellings& caller, const QString& name) {
  // A quoted alias keeps the spelling it was given.
  if (name != name.toLower()) return name;
  loadSpellings();
  auto it = names_.find(name);
  if (it != names_.end()) return *it;
  return caller.value(name, name);
}

void PgBackend::describe(const Spellings& caller, PGresult* res, std::vector<ColumnMeta>* out) {
  const int n = PQnfields(res);
  out->assign(n, ColumnMeta());
  for (int i = 0; i < n; ++i) {
    ColumnMeta& m = (*out)[i];
    m.name = spelled(caller, QString::fromUtf8(PQfname(res, i)));
    const Oid tableOid = PQftable(res, i);
    const int attnum = PQftablecol(res, i);
    if (tableOid != InvalidOid && attnum > 0) {
      if (const TableInfo* t = table(tableOid)) {
        auto col = t->columns.find(attnum);
        if (col != t->columns.end()) {
          m.declType = col->declType;
          m.primaryKey = col->pkPosition > 0;
          m.autoIncrement = col->autoIncrement;
          // Views are read, not written back: only tables name a base.
          if (t->relkind == 'r' || t->relkind == 'p') {
            m.baseSchema = t->schema;
            m.baseTable = t->name;
            m.baseColumn = col->name;
          }
        }
      }
    }
    if (m.declType.isEmpty()) {
      const Oid type = PQftype(res, i);
      QString typeName = typeNameOf(type);
      // A built-in type is no citext: the question is asked only of the others.
      if (type >= kPgFirstUserOid && type == citextOid()) typeName = QStringLiteral("citext");
      m.declType = DeclaredType(typeName, PQfmod(res, i), 0);
      if (m.declType.isEmpty()) m.declType = QStringLiteral("VARCHAR");
    }
  }
}

// --- catalogue questions ---------------------------------------------------------------------

bool PgBackend::objectExists(const QString& name, const QString& kind, bool* exists,
                             QString* error) {
  *exists = false;
  // "dbo.T", "[dbo].[T]", "public.t": the last part is the name; a schema other than the
  // original server's default "dbo" narrows the search.
  QStringList parts;
  int start = 0;
  const QString trimmed = name.trimmed();
  for (int i = 0; i <= trimmed.size(); ++i) {
    if (i == trimmed.size() || trimmed[i] == QLatin1Char('.')) {
      parts << PgBareName(trimmed.mid(start, i - start));
      start = i + 1;
    } else if (trimmed[i] == QLatin1Char('[') || trimmed[i] == QLatin1Char('"')) {
      const QChar close = trimmed[i] == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
      const int j = trimmed.indexOf(close, i + 1);
      if (j > 0) i = j;
    }
  }
  const QString bare = parts.isEmpty() ? QString() : parts.last();
  QString schema = parts.size() > 1 ? parts[parts.size() - 2] : QString();
  if (schema.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0) schema.clear();
  const char* sql =
      kind == QLatin1String("view")
          ? "SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
            "ON n.oid = c.relnamespace WHERE lower(c.relname) = lower($1) "
            "AND c.relkind IN ('v', 'm') AND (CASE WHEN $2 = '' THEN "
            "n.nspname = ANY (pg_catalog.current_schemas(false)) OR n.oid = pg_my_temp_schema() "
            "ELSE lower(n.nspname) = lower($2) END) LIMIT 1"
          : "SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
            "ON n.oid = c.relnamespace WHERE lower(c.relname) = lower($1) "
            "AND c.relkind IN ('r', 'p', 'f') AND (CASE WHEN $2 = '' THEN "
            "n.nspname = ANY (pg_catalog.current_schemas(false)) OR n.oid = pg_my_temp_schema() "
            "ELSE lower(n.nspname) = lower($2) END) LIMIT 1";
  PGresult* r = catalog(sql, {bare.toUtf8(), schema.toUtf8()}, error);
  if (!r) return false;
  *exists = PQntuples(r) > 0;
  PQclear(r);
  return true;
}

bool PgBackend::tablesWithColumn(const QString& column, QStringList* out, QString* error) {
  out->clear();
  PGresult* r = catalog(
      "SELECT DISTINCT c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
      "ON n.oid = c.relnamespace JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid "
      "WHERE c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped "
      "AND lower(a.attname) = lower($1) AND (n.nspname = ANY (pg_catalog.current_schemas(false)) "
      "OR n.oid = pg_my_temp_schema())",
      {PgBareName(column).toUtf8()}, error);
  if (!r) return false;
  for (int i = 0; i < PQntuples(r); ++i) out->append(QString::fromUtf8(PQgetvalue(r, i, 0)));
  PQclear(r);
  return true;
}

// --- bodies in blocks --------------------------------------------------------------------------
//
// A body written here lives in a large object; the row's bytea value then holds only a short
// reference to it: kPgBodyRef followed by the object's number in decimal. Values written
// before (the bytes themselves) are read in blocks as they are.

namespace {

const QByteArray kPgBodyRef = QByteArray("\0qxlo:", 6);
constexpr int kPgBodyRefMax = 32;

// The large object a value refers to; 0 when the value holds its bytes itself.
qint64 pgBodyRefOid(const QByteArray& value) {
  if (!value.startsWith(kPgBodyRef) || value.size() > kPgBodyRefMax) return 0;
  bool ok = false;
  const qint64 oid = value.mid(kPgBodyRef.size()).toLongLong(&ok);
  return ok ? oid : 0;
}

// Runs one statement and gives its first row's values (none for a statement without rows).
bool pgRunRow(Backend& backend, const QString& sql, const QVariantList& params, RowValues* row, QString* error) {
  auto st = PrepareBound(backend, sql, params, error);
  if (!st) return false;
  StepResult r = st->step();
  if (r == StepResult::Error) {
    *error = st->errorMessage();
    return false;
  }
  if (r == StepResult::Row && row) st->appendRow(*row);
  while (r == StepResult::Row) r = st->step();
  if (r == StepResult::Error) {
    *error = st->errorMessage();
    return false;
  }
  return true;
}

}  // namespace

bool PgBackend::writeBody(const QString& table, const QString& column, const QString& keyColumn, qint64 key,
                          qint64 length, const BlockSource& source, QString* error) {
  // The value the row held before (a reference) is replaced: its object goes with it.
  if (!dropBody(table, column, keyColumn, key, error)) return false;
  RowValues row;
  if (!pgRunRow(*this, QStringLiteral("SELECT lo_create(0)"), {}, &row, error)) return false;
  const qint64 oid = row.value(0).toLongLong();
  if (oid <= 0) {
    *error = QStringLiteral("the server made no large object");
    return false;
  }
  QByteArray block(int(kBodyBlock), Qt::Uninitialized);
  for (qint64 at = 0; at < length;) {
    const qint64 n = source(block.data(), qMin<qint64>(kBodyBlock, length - at));
    if (n <= 0) {
      *error = QStringLiteral("读取文件失败");
      return false;
    }
    if (!pgRunRow(*this, QStringLiteral("SELECT lo_put($1::oid, $2::int8, $3::bytea)"),
                  {oid, at, QByteArray::fromRawData(block.constData(), int(n))}, nullptr, error))
      return false;
    at += n;
  }
  const QByteArray ref = kPgBodyRef + QByteArray::number(oid);
  return pgRunRow(*this,
                  QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column + QStringLiteral(" = $1 WHERE ") +
                      keyColumn + QStringLiteral(" = $2"),
                  {ref, key}, nullptr, error);
}

bool PgBackend::readBody(const QString& table, const QString& column, const QString& keyColumn, qint64 key,
                         const BlockSink& sink, bool* isNull, QString* error) {
  *isNull = false;
  RowValues row;
  // The length, and the value itself only when it is short enough to be a reference.
  if (!pgRunRow(*this,
                QStringLiteral("SELECT octet_length(") + column + QStringLiteral("), CASE WHEN octet_length(") + column +
                    QStringLiteral(") <= %1 THEN ").arg(kPgBodyRefMax) + column + QStringLiteral(" END FROM ") + table +
                    QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" = $1"),
                {key}, &row, error))
    return false;
  if (row.isEmpty()) {
    *error = QStringLiteral("no row %1=%2 in %3").arg(keyColumn).arg(key).arg(table);
    return false;
  }
  if (row.value(0).isNull()) {
    *isNull = true;
    return true;
  }
  const qint64 oid = pgBodyRefOid(row.value(1).toByteArray());
  const qint64 total = oid ? -1 : row.value(0).toLongLong();
  for (qint64 at = 0; total < 0 || at < total;) {
    RowValues part;
    const bool ok = oid ? pgRunRow(*this, QStringLiteral("SELECT lo_get($1::oid, $2::int8, $3::int4)"),
                                   {oid, at, qint32(kBodyBlock)}, &part, error)
                        : pgRunRow(*this,
                                   QStringLiteral("SELECT substring(") + column +
                                       QStringLiteral(" from $2::int4 for $3::int4) FROM ") + table +
                                       QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" = $1"),
                                   {key, qint32(at + 1), qint32(kBodyBlock)}, &part, error);
    if (!ok) return false;
    const QByteArray bytes = part.value(0).toByteArray();
    if (bytes.isEmpty()) break;
    if (!sink(bytes.constData(), bytes.size())) {
      *error = QStringLiteral("写入文件失败");
      return false;
    }
    at += bytes.size();
  }
  return true;
}

bool PgBackend::dropBody(const QString& table, const QString& column, const QString& keyColumn, qint64 key,
                         QString* error) {
  RowValues row;
  if (!pgRunRow(*this,
                QStringLiteral("SELECT CASE WHEN octet_length(") + column + QStringLiteral(") <= %1 THEN ").arg(kPgBodyRefMax) +
                    column + QStringLiteral(" END FROM ") + table + QStringLiteral(" WHERE ") + keyColumn +
                    QStringLiteral(" = $1"),
                {key}, &row, error))
    return false;
  const qint64 oid = pgBodyRefOid(row.value(0).toByteArray());
  if (!oid) return true;
  // An object already gone (removed by hand) is no reason to keep the row.
  RowValues gone;
  if (!pgRunRow(*this, QStringLiteral("SELECT count(*) FROM pg_catalog.pg_largeobject_metadata WHERE oid = $1::oid"),
                {oid}, &gone, error))
    return false;
  if (gone.value(0).toLongLong() == 0) return true;
  return pgRunRow(*this, QStringLiteral("SELECT lo_unlink($1::oid)"), {oid}, nullptr, error);
}

bool PgBackend::databaseExists(const QString& name, bool* exists, QString* error) {
  *exists = false;
  const QString bare = PgBareName(name);
  if (bare.isEmpty()) return true;  // no name: no such database
  PGresult* r = catalog(
      "SELECT 1 FROM pg_catalog.pg_database WHERE lower(datname) = lower($1) LIMIT 1",
      {bare.toUtf8()}, error);
  if (!r) return false;
  *exists = PQntuples(r) > 0;
  PQclear(r);
  return true;
}

bool PgBackend::tableInfo(const QString& schema, const QString& table, TableMeta* out,
                          QString* error) {
  *out = TableMeta();
  unsigned int oid = 0;
  for (auto it = tables_.cbegin(); it != tables_.cend(); ++it) {
    if (it->name == table && (schema.isEmpty() || it->schema == schema)) {
      oid = it.key();
      break;
    }
  }
  if (oid == 0) {
    PGresult* r = catalog(
        schema.isEmpty()
            ? "SELECT c.oid FROM pg_catalog.pg_class c WHERE c.relname = $1 AND "
              "pg_catalog.pg_table_is_visible(c.oid) AND $2 = '' LIMIT 1"
            : "SELECT c.oid FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
              "ON n.oid = c.relnamespace WHERE c.relname = $1 AND n.nspname = $2 LIMIT 1",
        {table.toUtf8(), schema.toUtf8()}, error);
    if (!r) return false;
    if (PQntuples(r) > 0) oid = QByteArray(PQgetvalue(r, 0, 0)).toUInt();
    PQclear(r);
  }
  const TableInfo* t = oid ? this->table(oid) : nullptr;
  if (!t) {
    if (error->isEmpty()) *error = QStringLiteral("no such table: %1").arg(table);
    return false;
  }
  out->schema = t->schema;
  out->name = t->name;
  std::vector<std::pair<int, QString>> keys;
  for (int attnum : t->order) {
    const TableColumn& col = t->columns[attnum];
    out->columns << col.name;
    if (col.pkPosition > 0) keys.emplace_back(col.pkPosition, col.name);
  }
  std::sort(keys.begin(), keys.end());
  for (const auto& k : keys) out->primaryKey << k.second;
  // Only plain tables have a stable ctid to address a row by.
  out->hasRowId = t->relkind == 'r';
  return true;
}

// --- SQL pieces ------------------------------------------------------------------------------

QString PgBackend::quoteIdent(const QString& name) const {
  QString s = name;
  s.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + s + QLatin1Char('"');
}

QString PgBackend::matchExact(const QString& column, const QString& marker) const {
  // "=" rather than IS NOT DISTINCT FROM, so that a key finds its row through the index; the
  // parameter's type comes from the column at its first use.
  const QString c = quoteIdent(column);
  QString equal = c + QStringLiteral(" = ") + marker;
  if (const unsigned int citext = citextOid()) {
    // citext ignores case: compare its text as well, so "abc" does not find "ABC".
    equal = QStringLiteral("(%1 AND (pg_catalog.pg_typeof(%2)::oid <> %3 OR %2::text = %4::text))")
                .arg(equal, c)
                .arg(citext)
                .arg(marker);
  }
  return QStringLiteral("(%1 OR (%2 IS NULL AND %3 IS NULL))").arg(equal, c, marker);
}

QString PgBackend::beginSql(int depth) const {
  return depth <= 1 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT qx_sp%1").arg(depth);
}

QString PgBackend::commitSql(int depth) const {
  return depth <= 1 ? QStringLiteral("COMMIT")
                    : QStringLiteral("RELEASE SAVEPOINT qx_sp%1").arg(depth);
}

QStringList PgBackend::rollbackSql(int depth) const {
  if (depth <= 1) return {QStringLiteral("ROLLBACK")};
  return {QStringLiteral("ROLLBACK TO SAVEPOINT qx_sp%1").arg(depth),
          QStringLiteral("RELEASE SAVEPOINT qx_sp%1").arg(depth)};
}

bool PgBackend::transactionLost() const {
  const PGTransactionStatusType st = PQtransactionStatus(conn_);
  // A transaction whose BEGIN still waits to be sent is open.
  if (st == PQTRANS_IDLE && !pending_.isEmpty()) return false;
  return st == PQTRANS_IDLE || st == PQTRANS_INERROR || st == PQTRANS_UNKNOWN;
}

}  // namespace qxdb
