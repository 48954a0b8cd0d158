#include "platform/db/DataLink.h"

#include "platform/db/PagedQuery.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/db/CountAhead.h"
#include "platform/db/PgBackend.h"
#include "platform/db/SqliteBackend.h"
#include "platform/db/SqlQuote.h"

namespace {

std::unique_ptr<qxdb::Backend> DlMakeBackend(int type, QString* error) {
  if (type == 0) return std::make_unique<qxdb::SqliteBackend>();
  if (type == 1) return std::make_unique<qxdb::PgBackend>();
  *error = QStringLiteral("unknown database type %1").arg(type);
  return nullptr;
}

bool DlIsBlank(const QString& text) {
  for (QChar c : text)
    if (!c.isSpace() && c != QLatin1Char(';')) return false;
  return true;
}

// "[Name]" and "\"Name\"" name the same table as "Name".
QString DlBareName(QString name) {
  name = name.trimmed();
  if (name.size() >= 2 && ((name.startsWith('[') && name.endsWith(']')) ||
                           (name.startsWith('"') && name.endsWith('"'))))
    name = name.mid(1, name.size() - 2);
  return name;
}

}  // namespace

DataLink::DataLink() : session_(std::make_shared<qxdb::Session>()) {}

DataLink::~DataLink() { Close(); }

QString DataLink::ConnectString() const {
  if (DBType == 0) return QStringLiteral("Provider=SQLite;Data Source=%1").arg(DBSource);
  return QStringLiteral("Provider=PostgreSQL;Data Source=%1;Initial Catalog=%2;User ID=%3;Password=%4")
      .arg(DBSource, DBName, DBUser, DBPwd);
}

qxdb::ConnectParams DataLink::wanted() const { return {DBType, DBSource, DBName, DBUser, DBPwd}; }

bool DataLink::Open() {
  const qxdb::ConnectParams wanted = this->wanted();
  session_->lastError.clear();
  if (session_->connected() && wanted == connected_) return true;
  Close();
  QString error;
  auto backend = DlMakeBackend(DBType, &error);
  if (!backend) return fail(error);
  if (!backend->open(wanted, &error)) return fail(error);
  session_->backend = std::move(backend);
  connected_ = wanted;
  return true;
}

void DataLink::Close() {
  dropEarlyCount();
  countAhead_.reset();
  if (!session_->backend) return;
  session_->backend->close();
  // A fresh session: recordsets of this connection see theirs expire and refuse to write,
  // even when this object connects again (perhaps to another file).
  auto next = std::make_shared<qxdb::Session>();
  next->lastError = session_->lastError;
  session_ = std::move(next);
  connected_ = qxdb::ConnectParams();
}

bool DataLink::IsOpen() const { return session_->connected(); }
bool DataLink::IsOpenAs(const DataLink& settings) const {
  return session_->connected() && connected_ == wanted() && connected_ == settings.wanted();
}
bool DataLink::OnServer() const { return session_->connected() && connected_.type == 1; }

QString DataLink::LastError() const { return session_->lastError; }

int DataLink::CountAheadConnections() const { return countAhead_ ? countAhead_->ConnectionsOpened() : 0; }

bool DataLink::fail(const QString& message) {
  session_->lastError = message;
  return false;
}

bool DataLink::failStatement(const QString& engineMessage, const QString& original,
                             const QString& translated) {
  session_->noteFailure(engineMessage);
  QString text = QStringLiteral("%1 [%2]").arg(engineMessage, original.trimmed());
  if (translated.trimmed() != original.trimmed())
    text += QStringLiteral(" (as run: %1)").arg(translated.trimmed());
  return fail(text);
}

bool DataLink::failUntranslated(const QString& refusal, const QString& sql) {
  // The statement is quoted only in part: text refused for its size may be very long.
  constexpr int kQuoted = 200;
  if (!refusal.isEmpty()) return fail(QStringLiteral("%1 [%2]").arg(refusal, sql.trimmed().left(kQuoted)));
  return failStatement(QStringLiteral("empty statement"), sql, sql);
}

bool DataLink::begin() {
  session_->lastError.clear();
  if (!session_->connected())
    return fail(session_->backend ? QStringLiteral("the connection to the database was lost")
                                  : QStringLiteral("the database is not open"));
  return true;
}

bool DataLink::beginWork() {
  if (!begin()) return false;
  QString refusal;
  if (!session_->refuseInFailedTrans(&refusal)) return fail(refusal);
  return true;
}

// Ends one level of a failed transaction. Whatever the engine still holds of it is rolled
// back now; the link's count goes down so that the caller's remaining commits and rollbacks
// still pair with its begins, and the last one clears the failure.
void DataLink::dropFailedLevel() {
  QString ignored;  // the engine may have nothing open any more
  for (const QString& sql : session_->backend->rollbackSql(1))
    qxdb::RunStatement(*session_->backend, sql, {}, &ignored);
  if (--session_->transDepth <= 0) {
    session_->transDepth = 0;
    session_->transFailed = false;
    session_->transFailure.clear();
  }
}

// Runs every statement of one translated text to completion.
bool DataLink::runText(const QString& text, const QString& original) {
  qxdb::Backend& b = *session_->backend;
  QString remaining = text;
  bool ranOne = false;
  while (!DlIsBlank(remaining)) {
    QString rest, error;
    auto st = b.prepare(remaining, &rest, &error);
    if (!st) {
      if (!error.isEmpty()) return failStatement(error, original, remaining);
      break;  // only a comment was left
    }
    ranOne = true;
    qxdb::StepResult r;
    while ((r = st->step()) == qxdb::StepResult::Row) {
    }
    if (r == qxdb::StepResult::Error) return failStatement(st->errorMessage(), original, remaining);
    remaining = rest;
  }
  if (!ranOne) return failStatement(QStringLiteral("empty statement"), original, text);
  return true;
}

bool DataLink::Execute(const QString& sql, int) {
  if (!beginWork()) return false;
  QString refusal;
  const QStringList statements = session_->backend->translate(sql, &refusal);
  if (statements.isEmpty()) return failUntranslated(refusal, sql);
  for (const QString& s : statements)
    if (!runText(s, sql)) return false;
  return true;
}

bool DataLink::ExecuteBound(const QString& sql, const QVariantList& params) {
  if (!beginWork()) return false;
  QString text;
  if (!boundText(sql, params, &text)) return false;
  QString error;
  if (!qxdb::RunStatement(*session_, text, params, &error)) return failStatement(error, sql, text);
  return true;
}

namespace {

// Values bound in one multi-row insert: well under the 65,535 parameters a server statement
// can carry.
constexpr qsizetype kValuesPerInsert = 30000;

// A name as the server folds it when written without quotes (ASCII letters to lower case);
// empty when it holds anything but ASCII letters, digits and "_", whose folding differs.
QByteArray FoldedName(const QString& name) {
  QByteArray folded;
  folded.reserve(name.size());
  for (const QChar c : name) {
    const char16_t u = c.unicode();
    const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
    if (!plain) return {};
    folded += char(u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u);
  }
  return folded;
}

// Appends a bound value's text to a JSON document as a string. The document of a long bill
// holds tens of thousands of values: it is written into a plain buffer.
void AppendJsonText(std::string& json, const QByteArray& text) {
  json += '"';
  const char* from = text.constData();
  const char* const end = from + text.size();
  for (const char* p = from; p != end; ++p) {
    const uchar ch = uchar(*p);
    if (ch >= 0x20 && ch != '"' && ch != '\\') continue;
    json.append(from, p);
    from = p + 1;
    if (ch == '"' || ch == '\\') {
      json += '\\';
      json += char(ch);
    } else {
      static const char hex[] = "0123456789abcdef";
      const char escaped[] = {'\\', 'u', '0', '0', hex[ch >> 4], hex[ch & 15]};
      json.append(escaped, 6);
    }
  }
  json.append(from, end);
  json += '"';
}

}  // namespace

bool DataLink::InsertRows(const QString& table, const QStringList& columns, const std::vector<QVariantList>& rows) {
  if (!beginWork()) return false;
  if (rows.empty() || columns.isEmpty()) return true;
  const QString names = columns.join(QLatin1Char(','));
  QStringList marks;
  for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
  const QString rowMarks = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
  const QString head = QStringLiteral("Insert Into ") + table + QStringLiteral(" (") + names + QStringLiteral(") Values ");
  if (!OnServer()) {
    const QString one = head + rowMarks;
    for (const QVariantList& row : rows)
      if (!ExecuteBound(one, row)) return false;
    return true;
  }
  // One JSON document of the rows, keyed by the names the server gives the columns: each
  // value's key written with what goes before it ("{" or ",").
  std::vector<std::string> keys;
  bool asJson = !FoldedName(table).isEmpty();
  for (qsizetype c = 0; c < columns.size(); ++c) {
    const QByteArray folded = FoldedName(columns[c]);
    if (folded.isEmpty()) asJson = false;
    keys.push_back((c ? ",\"" : "{\"") + folded.toStdString() + "\":");
  }
  std::string json;
  if (asJson) {
    json.reserve(rows.size() * size_t(columns.size()) * 24);
    json += '[';
    for (size_t r = 0; asJson && r < rows.size(); ++r) {
      if (r) json += ',';
      const QVariantList& row = rows[r];
      for (qsizetype c = 0; c < columns.size(); ++c) {
        json += keys[size_t(c)];
        static const QVariant missing;
        const qxdb::PgBackend::Param p = qxdb::PgBackend::ParamFor(c < row.size() ? row.at(c) : missing);
        // A text is sent up to its first NUL; bytes go as bytes: both stay bound values.
        if (p.binary || p.data.contains('\0')) {
          asJson = false;
          break;
        }
        if (p.null)
          json += "null";
        else
          AppendJsonText(json, p.data);
      }
      json += '}';
    }
    json += ']';
  }
  if (asJson)
    return ExecuteBound(QStringLiteral("Insert Into ") + table + QStringLiteral(" (") + names + QStringLiteral(") Select ") +
                            names + QStringLiteral(" From json_populate_recordset(Null::") + table +
                            QStringLiteral(", ?::json)"),
                        {QString::fromUtf8(json.data(), qsizetype(json.size()))});
  // Multi-row inserts of bound values, as many rows to one as their values allow.
  const size_t perInsert = size_t(std::max<qsizetype>(1, kValuesPerInsert / columns.size()));
  for (size_t first = 0; first < rows.size(); first += perInsert) {
    const size_t count = std::min(perInsert, rows.size() - first);
    QString sql = head;
    sql.reserve(head.size() + qsizetype(count) * (rowMarks.size() + 1));
    QVariantList values;
    values.reserve(qsizetype(count) * columns.size());
    for (size_t i = first; i < first + count; ++i) {
      if (i > first) sql += QLatin1Char(',');
      sql += rowMarks;
      values += rows[i];
    }
    if (!ExecuteBound(sql, values)) return false;
  }
  return true;
}

RecordsetPtr DataLink::OpenRsBound(const QString& sql, const QVariantList& params) {
  if (!beginWork()) return nullptr;
  QString text;
  if (!boundText(sql, params, &text)) return nullptr;
  std::vector<qxdb::ColumnMeta> meta;
  qxdb::RowValues values;
  long rows = 0;
  QString error;
  if (!qxdb::ReadResult(*session_->backend, text, &meta, &values, &rows, &error, params)) {
    failStatement(error, sql, text);
    return nullptr;
  }
  return Recordset::FromResult(session_, meta, std::move(values), rows);
}

bool DataLink::boundText(const QString& sql, const QVariantList& params, QString* out) {
  qxdb::Backend& b = *session_->backend;
  const QString mark = b.placeholder(1);
  if (bound_.sql != sql || bound_.mark != mark || bound_.sql.isNull()) {
    // The engine's markers are one mark for every parameter ("?") or a prefix and the
    // parameter's number ("$1"): a multi-row insert holds tens of thousands of them, so they are
    // written here digit by digit rather than asked of the engine one string at a time.
    const QString second = b.placeholder(2);
    const bool same = second == mark;
    const qsizetype prefix = mark.size() - 1;
    const bool numbered = !same && prefix >= 0 && mark.endsWith(QLatin1Char('1')) && second.size() == mark.size() &&
                          second.endsWith(QLatin1Char('2')) && QStringView(mark).left(prefix) == QStringView(second).left(prefix);
    QString text;
    text.reserve(sql.size() + 16);
    int n = 0;
    bool quoted = false;
    char digits[16];
    for (const QChar ch : sql) {
      if (ch == QLatin1Char('\'')) quoted = !quoted;
      if (ch != QLatin1Char('?') || quoted) {
        text += ch;
        continue;
      }
      ++n;
      if (same) {
        text += mark;
      } else if (numbered) {
        text += QStringView(mark).left(prefix);
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        text += QLatin1StringView(digits, end - digits);
      } else {
        text += b.placeholder(n);
      }
    }
    bound_ = {sql, mark, text, n};
  }
  if (bound_.params != params.size())
    return fail(QStringLiteral("%1 values for %2 parameters [%3]").arg(params.size()).arg(bound_.params).arg(sql));
  *out = bound_.text;
  return true;
}

bool DataLink::translateForRows(const QString& sql, QString* lastText) {
  if (!beginWork()) return false;
  QString refusal;
  const QStringList statements = session_->backend->translate(sql, &refusal);
  if (statements.isEmpty()) return failUntranslated(refusal, sql);
  for (int i = 0; i + 1 < statements.size(); ++i)
    if (!runText(statements[i], sql)) return false;
  *lastText = statements.last();
  return true;
}

RecordsetPtr DataLink::OpenShape(const QString& table) {
  const QString sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0");
  if (!OnServer()) return OpenRs(sql);
  qxdb::Session& s = *session_;
  const quint64 generation = s.backend->schemaGeneration();
  if (s.shapesGeneration != generation) {
    s.shapes.clear();
    s.shapesGeneration = generation;
  }
  const QString key = table.toLower();
  if (auto kept = s.shapes.constFind(key); kept != s.shapes.cend()) {
    s.lastError.clear();
    return *kept;
  }
  RecordsetPtr rs = OpenRs(sql);
  // A shape read while a table changed under a prepared statement is not kept.
  if (rs && s.backend && s.backend->schemaGeneration() == generation) s.shapes.insert(key, rs);
  return rs;
}

RecordsetPtr DataLink::OpenRs(const QString& sql, int, int, int, int) {
  QString lastText;
  if (!translateForRows(sql, &lastText)) return nullptr;
  qxdb::Backend& b = *session_->backend;

  // The last text may itself hold several statements: the last one that runs gives the rows.
  std::vector<qxdb::ColumnMeta> meta;
  qxdb::RowValues values;
  long rows = 0;
  bool ranOne = false;
  QString remaining = lastText;
  while (!DlIsBlank(remaining)) {
    QString rest, error;
    auto st = b.prepare(remaining, &rest, &error);
    if (!st) {
      if (!error.isEmpty()) {
        failStatement(error, sql, remaining);
        return nullptr;
      }
      break;
    }
    ranOne = true;
    qxdb::StepResult r = st->step();
    if (r == qxdb::StepResult::Error) {
      failStatement(st->errorMessage(), sql, remaining);
      return nullptr;
    }
    meta = st->columns();
    values.clear();
    rows = 0;
    if (const long known = st->rowsKnown(); known > 0) values.reserve(known * qsizetype(meta.size()));
    while (r == qxdb::StepResult::Row) {
      st->appendRow(values);
      ++rows;
      r = st->step();
    }
    if (r == qxdb::StepResult::Error) {
      failStatement(st->errorMessage(), sql, remaining);
      return nullptr;
    }
    remaining = rest;
  }
  if (!ranOne) {
    failStatement(QStringLiteral("empty statement"), sql, lastText);
    return nullptr;
  }
  return Recordset::FromResult(session_, meta, std::move(values), rows);
}

RecordsetPtr DataLink::OpenRsPaged(const QString& sql, long pageSize, PagedCount count) {
  if (pageSize < 1) pageSize = 10;
  // A count started early serves this list only when it pages the very statement counted;
  // whatever way this call ends, one not taken is dropped.
  struct Early {
    EarlyCount taken;
    ~Early() {
      if (taken.job) qxdb::DropCount(taken.job);
    }
  } early{std::exchange(early_, EarlyCount())};
  QString lastText;
  if (!translateForRows(sql, &lastText)) return nullptr;
  qxdb::Backend& b = *session_->backend;
  // The last text may hold several statements: the earlier ones run, the last one is paged.
  QString remaining = lastText;
  QString last;
  if (!qxdb::HoldsSeveralStatements(remaining)) {  // the usual case: no statement to split off
    if (!DlIsBlank(remaining)) last = remaining;
    remaining.clear();
  }
  while (!DlIsBlank(remaining)) {
    QString rest, error;
    auto st = b.prepare(remaining, &rest, &error);
    if (!st) {
      if (!error.isEmpty()) {
        failStatement(error, sql, remaining);
        return nullptr;
      }
      break;
    }
    if (!DlIsBlank(rest)) {
      st.reset();
      const QString one = remaining.left(remaining.size() - rest.size());
      if (!runText(one, sql)) return nullptr;
    } else {
      last = remaining;
    }
    remaining = rest;
  }
  if (last.isEmpty()) {
    failStatement(QStringLiteral("empty statement"), sql, lastText);
    return nullptr;
  }

  QString pageSql, reverseSql, countSql, error;
  if (!qxdb::MakePagedSql(*session_, last, &pageSql, &reverseSql, &countSql, &error)) {
    failStatement(error, sql, last);
    return nullptr;
  }
  std::vector<qxdb::ColumnMeta> meta;
  qxdb::RowValues values;
  long rows = 0;
  const QString windowSql = qxdb::PageWindowSql(b, pageSql);
  const QVariantList firstWindow = qxdb::PageWindowParams(0, qxdb::PageWindowRows(pageSize));
  long total = 0;
  if (!dynamic_cast<qxdb::SqliteBackend*>(&b)) {
    // On a server the count comes with the first window, in one round trip.
    if (!qxdb::ReadCountedFirstWindow(b, countSql, windowSql, firstWindow, &meta, &values, &rows,
                                      &total, &error)) {
      failStatement(error, sql, windowSql);
      return nullptr;
    }
    return Recordset::FromPage(session_, meta, std::move(values), rows, total, pageSql, reverseSql,
                               pageSize);
  }
  std::shared_ptr<qxdb::CountJob> job;
  if (count == PagedCount::Ahead && qxdb::CanCountAhead(b)) {
    if (early.taken.job && early.taken.countSql == countSql) {
      job = std::move(early.taken.job);
    } else {
      if (!countAhead_) countAhead_ = std::make_unique<qxdb::CountAhead>(connected_);
      job = countAhead_->Start(countSql, static_cast<qxdb::SqliteBackend&>(b).totalChanges());
    }
  } else {
    if (!qxdb::ReadResult(b, countSql, &meta, &values, &rows, &error) || rows != 1) {
      failStatement(error.isEmpty() ? QStringLiteral("the rows could not be counted") : error, sql,
                    countSql);
      return nullptr;
    }
    total = static_cast<long>(values.front().toLongLong());
  }
  if (!qxdb::ReadResult(b, windowSql, &meta, &values, &rows, &error, firstWindow)) {
    if (job) qxdb::DropCount(job);
    failStatement(error, sql, windowSql);
    return nullptr;
  }
  // A first window that came back short holds the whole list: its count is known.
  if (job && rows < qxdb::PageWindowRows(pageSize)) {
    qxdb::DropCount(job);
    job.reset();
    total = rows;
  }
  RecordsetPtr rs = Recordset::FromPage(session_, meta, std::move(values), rows, total, pageSql,
                                        reverseSql, pageSize);
  rs->countAhead_ = std::move(job);
  return rs;
}

void DataLink::CountListSoon(const QString& sql) {
  dropEarlyCount();
  if (!session_->connected() || session_->transDepth > 0) return;
  qxdb::Backend& b = *session_->backend;
  auto* file = dynamic_cast<qxdb::SqliteBackend*>(&b);
  if (!file || !qxdb::CanCountAhead(b)) return;
  // Only a list of one statement: one that runs others first is counted when it is opened.
  QString refusal;
  const QStringList statements = b.translate(sql, &refusal);
  if (statements.size() != 1 || qxdb::HoldsSeveralStatements(statements.front()) || DlIsBlank(statements.front()))
    return;
  QString pageSql, reverseSql, countSql, error;
  if (!qxdb::MakePagedSql(*session_, statements.front(), &pageSql, &reverseSql, &countSql, &error)) return;
  if (!countAhead_) countAhead_ = std::make_unique<qxdb::CountAhead>(connected_);
  early_.countSql = countSql;
  early_.job = countAhead_->Start(countSql, file->totalChanges());
}

void DataLink::dropEarlyCount() {
  if (early_.job) qxdb::DropCount(early_.job);
  early_ = EarlyCount();
}

bool DataLink::SumColumns(const QString& sql, const QStringList& columns, QVariantList* sums) {
  sums->clear();
  if (columns.isEmpty()) return begin();
  // Written in the callers' dialect, so that the names find their columns as the callers'
  // own statements do; the list's query keeps its text and becomes the source of the sums.
  QStringList terms;
  for (const QString& column : columns) {
    QString name = DlBareName(column);
    name.replace(QLatin1Char(']'), QLatin1String("]]"));
    terms << QStringLiteral("Sum([%1])").arg(name);
  }
  QString body = sql.trimmed();
  while (body.endsWith(QLatin1Char(';'))) body.chop(1);
  // Each name must be a column of the list: an unknown name in quotes would otherwise be read
  // by SQLite as a text and summed to 0.
  QString lastText;
  if (!translateForRows(body, &lastText)) return false;
  qxdb::Backend& b = *session_->backend;
  const QString probe = QStringLiteral("SELECT * FROM (%1) AS qx_probe LIMIT 0")
                            .arg(qxdb::StatementBody(lastText));
  std::vector<qxdb::ColumnMeta> meta;
  qxdb::RowValues none;
  long rows = 0;
  QString error;
  if (!qxdb::ReadResult(b, probe, &meta, &none, &rows, &error))
    return failStatement(error, sql, probe);
  for (const QString& column : columns) {
    const QString name = DlBareName(column);
    const bool known = std::any_of(meta.begin(), meta.end(), [&](const qxdb::ColumnMeta& m) {
      return m.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (!known) return fail(QStringLiteral("no such column: %1 [%2]").arg(name, sql));
  }
  const QString total =
      QStringLiteral("Select %1 From (%2) As qx_totals").arg(terms.join(QStringLiteral(", ")), body);
  RecordsetPtr rs = OpenRs(total);
  if (!rs) return false;
  for (int i = 0; i < columns.size(); ++i) *sums << (rs->Eof() ? QVariant() : rs->Value(i));
  return true;
}

bool DataLink::ExecuteEx(const QString& tableName, int) {
  if (!beginWork()) return false;
  // Written as the callers write names ("[Name]") and translated like their SQL, so that the
  // name finds the table as their own statements do (PostgreSQL folds unquoted names).
  QString name = DlBareName(tableName);
  name.replace(QLatin1Char(']'), QLatin1String("]]"));
  const QString sql = QStringLiteral("DELETE FROM [") + name + QLatin1Char(']');
  QString refusal;
  const QStringList statements = session_->backend->translate(sql, &refusal);
  if (statements.isEmpty()) return failUntranslated(refusal, sql);
  for (const QString& s : statements) {
    QString error;
    if (!qxdb::RunStatement(*session_, s, {}, &error)) return failStatement(error, sql, s);
  }
  return true;
}

bool DataLink::IsExistTableEx(const QString& name, bool& exists) {
  exists = false;
  if (!begin()) return false;
  QString error;
  if (!session_->backend->objectExists(name, QStringLiteral("table"), &exists, &error))
    return fail(error);
  return true;
}

bool DataLink::TablesWithColumn(const QString& column, QStringList* tables) {
  tables->clear();
  if (!begin()) return false;
  QString error;
  if (!session_->backend->tablesWithColumn(column, tables, &error)) return fail(error);
  return true;
}

bool DataLink::bodyWork(const QString& table, const QString& column, const QString& keyColumn,
                        const std::function<bool(qxdb::Backend&, QString*)>& call) {
  if (!beginWork()) return false;
  if (!IsPlainSqlName(table) || !IsPlainSqlName(column) || !IsPlainSqlName(keyColumn))
    return fail(QStringLiteral("invalid table or column name for a body"));
  QString error;
  if (call(*session_->backend, &error)) return true;
  session_->noteFailure(error);
  return fail(error);
}

bool DataLink::WriteBody(const QString& table, const QString& column, const QString& keyColumn, qint64 key,
                         qint64 length, const qxdb::BlockSource& source) {
  return bodyWork(table, column, keyColumn, [&](qxdb::Backend& backend, QString* error) {
    return backend.writeBody(table, column, keyColumn, key, length, source, error);
  });
}

bool DataLink::ReadBody(const QString& table, const QString& column, const QString& keyColumn, qint64 key,
                        const qxdb::BlockSink& sink, bool* isNull) {
  *isNull = false;
  return bodyWork(table, column, keyColumn, [&](qxdb::Backend& backend, QString* error) {
    return backend.readBody(table, column, keyColumn, key, sink, isNull, error);
  });
}

bool DataLink::DropBody(const QString& table, const QString& column, const QString& keyColumn, qint64 key) {
  return bodyWork(table, column, keyColumn, [&](qxdb::Backend& backend, QString* error) {
    return backend.dropBody(table, column, keyColumn, key, error);
  });
}

bool DataLink::IsExistTable(const QString& name) {
  bool exists = false;
  return IsExistTableEx(name, exists) && exists;
}

bool DataLink::IsExistView(const QString& name) {
  if (!begin()) return false;
  bool exists = false;
  QString error;
  if (!session_->backend->objectExists(name, QStringLiteral("view"), &exists, &error))
    return fail(error);
  return exists;
}

bool DataLink::IsExistDB(const QString& name) {
  if (!begin()) return false;
  bool exists = false;
  QString error;
  if (!session_->backend->databaseExists(name, &exists, &error)) return fail(error);
  return exists;
}

bool DataLink::BeginTrans() { return beginLevel(false); }

bool DataLink::BeginSnapshot() { return beginLevel(true); }

bool DataLink::beginLevel(bool snapshot) {
  if (!beginWork()) return false;
  const int depth = session_->transDepth + 1;
  if (depth == 1) session_->conflict.clear();
  QString sql = session_->backend->beginSql(depth);
  // Every statement of a snapshot reads the data as it stood at its first one. It writes
  // nothing, so the stand-alone file is not locked for writing: its read lock is enough.
  if (snapshot && depth == 1)
    sql = OnServer() ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ") : QStringLiteral("BEGIN DEFERRED");
  QString error;
  if (!qxdb::RunStatement(*session_->backend, sql, {}, &error))
    return failStatement(error, sql, sql);
  session_->transDepth = depth;
  return true;
}

bool DataLink::CommitTrans() {
  if (!begin()) return false;
  const int depth = session_->transDepth;
  if (depth < 1) return fail(QStringLiteral("no transaction is open"));
  if (session_->transFailed) {
    const QString text = session_->failedTransText();
    dropFailedLevel();
    return fail(text);
  }
  const QString sql = session_->backend->commitSql(depth);
  QString error;
  if (!qxdb::RunStatement(*session_->backend, sql, {}, &error)) {
    // Nothing half-saved: the whole transaction goes.
    if (session_->conflict.isEmpty() && qxdb::IsConflictState(qxdb::EngineState(error))) session_->conflict = error;
    QString ignored;
    for (const QString& r : session_->backend->rollbackSql(1))
      qxdb::RunStatement(*session_->backend, r, {}, &ignored);
    session_->transDepth = 0;
    return fail(QStringLiteral("%1 [%2]; the transaction was rolled back").arg(error, sql));
  }
  session_->transDepth = depth - 1;
  return true;
}

bool DataLink::InTransaction() const { return session_->transDepth > 0; }

QString DataLink::TransConflict() const { return session_->conflict; }

quint64 DataLink::RoundTrips() const {
  return session_->backend ? session_->backend->roundTrips() : 0;
}

bool DataLink::RollbackTrans() {
  if (!begin()) return false;
  const int depth = session_->transDepth;
  if (depth < 1) return fail(QStringLiteral("no transaction is open"));
  if (session_->transFailed) {
    dropFailedLevel();
    return true;
  }
  session_->transDepth = depth - 1;
  for (const QString& sql : session_->backend->rollbackSql(depth)) {
    QString error;
    if (!qxdb::RunStatement(*session_->backend, sql, {}, &error)) {
      // The engine may have ended the transaction itself after an error; either way it is over.
      if (depth == 1) session_->transDepth = 0;
      return failStatement(error, sql, sql);
    }
  }
  return true;
}

// --- DataFileLink ----------------------------------------------------------------------------

bool DataFileLink::CompactDatabase(const QString& source, bool) {
  lastError_.clear();
  const QString path = source.isEmpty() ? Source : source;
  if (Kind != 0) {
    lastError_ = QStringLiteral("only file databases are compacted");
    return false;
  }
  sqlite3* db = nullptr;
  if (!qxdb::SqliteBackend::OpenFile(path, &db, &lastError_)) return false;
  char* msg = nullptr;
  const int rc = sqlite3_exec(db, "VACUUM", nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    lastError_ = QStringLiteral("%1 [VACUUM %2]")
                     .arg(msg ? QString::fromUtf8(msg) : QString::fromUtf8(sqlite3_errstr(rc)), path);
    sqlite3_free(msg);
    sqlite3_close_v2(db);
    return false;
  }
  if (sqlite3_close(db) != SQLITE_OK) {
    lastError_ = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close_v2(db);
    return false;
  }
  return true;
}
