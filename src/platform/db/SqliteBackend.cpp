#include "platform/db/SqliteBackend.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <climits>
#include <iterator>

#include "platform/db/AccessSql.h"
#include "platform/db/BusyWait.h"

namespace qxdb {

namespace {

QString SqliteErrText(sqlite3* db) {
  return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

std::atomic<int> sqliteBusyWaitMs{SqliteBackend::kBusyTimeoutMs};
std::atomic<BusyWaitHook*> sqliteBusyHook{nullptr};

// While the hook keeps the windows alive, the wait sleeps no longer than this at a time: a
// repaint or a click on the notice's button is never kept waiting for longer.
constexpr int kHookedSliceMs = 25;

// Refused while the waiting connection's hook runs: the text the engine gives a lock it waited
// for in vain, so that the user reads the same reason.
const QString kSqliteBusyText = QStringLiteral("database is locked (a statement of this connection is waiting)");

bool SqliteOnMainThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

qint64 SqliteNowMs() { return QDeadlineTimer::current().deadline(); }

// Ends, when a call that runs the engine directly returns, a wait the hook was told of.
struct SqliteBusyEnd {
  SqliteBackend* backend;
  ~SqliteBusyEnd() { backend->busyWaitOver(); }
};

// SQLite's own busy timeout, reading the wait in force at each call: short sleeps first, so
// that a short write of the other copy costs little, then a tenth of a second at a time.
int SqliteBusyWait(void*, int count) {
  static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
  static constexpr int kTotals[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
  constexpr int kSteps = int(std::size(kDelays));
  const int limit = sqliteBusyWaitMs.load();
  int delay = kDelays[kSteps - 1];
  int waited = 0;
  if (count < kSteps) {
    delay = kDelays[count];
    waited = kTotals[count];
  } else {
    waited = kTotals[kSteps - 1] + (count - (kSteps - 1)) * delay;
  }
  if (waited >= limit) return 0;
  sqlite3_sleep(std::min(delay, limit - waited));
  return 1;
}

// Text goes in as UTF-8, the file's own encoding, so that the engine stores it without turning
// it over again. The UTF-8 is kept in `keep` while the statement is leased, so that the engine
// need not copy it. A null QString is still a text (an empty one), never NULL.
int SqliteBindText(sqlite3_stmt* st, int i, const QString& text, std::vector<QByteArray>& keep) {
  if (text.isEmpty()) return sqlite3_bind_text(st, i, "", 0, SQLITE_STATIC);
  keep.push_back(text.toUtf8());
  const QByteArray& utf8 = keep.back();
  return sqlite3_bind_text64(st, i, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()), SQLITE_STATIC,
                             SQLITE_UTF8);
}

// How the database layer writes values SQLite has no type for: dates always as ISO text with
// the time, so that text order is date order; booleans as VB's -1/0.
int SqliteBindValue(sqlite3_stmt* st, int i, const QVariant& v, std::vector<QByteArray>& keep) {
  if (!v.isValid() || v.isNull()) return sqlite3_bind_null(st, i);
  switch (v.typeId()) {
    case QMetaType::Bool:
      return sqlite3_bind_int64(st, i, v.toBool() ? -1 : 0);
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
      return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::ULongLong:
      return sqlite3_bind_int64(st, i, static_cast<sqlite3_int64>(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
      return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      if (b.isEmpty()) return sqlite3_bind_zeroblob(st, i, 0);
      return sqlite3_bind_blob64(st, i, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                 SQLITE_TRANSIENT);
    }
    default:
      break;
  }
  if (v.typeId() == QMetaType::QString) return SqliteBindText(st, i, *static_cast<const QString*>(v.constData()), keep);
  QString text;
  if (v.typeId() == QMetaType::QDateTime)
    text = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  else if (v.typeId() == QMetaType::QDate)
    text = v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
  else if (v.typeId() == QMetaType::QTime)
    text = v.toTime().toString(QStringLiteral("HH:mm:ss"));
  else
    text = v.toString();
  return SqliteBindText(st, i, text, keep);
}

class SqliteStatement final : public Statement {
 public:
  SqliteStatement(std::shared_ptr<SqliteBackend::CachedStmt> entry, SqliteBackend* owner)
      : e_(std::move(entry)), owner_(owner) {}

  ~SqliteStatement() override {
    if (!e_->stmt) return;
    sqlite3_reset(e_->stmt);
    sqlite3_clear_bindings(e_->stmt);
    e_->boundTexts.clear();
    e_->inUse = false;
    if (e_->detached) {
      sqlite3_finalize(e_->stmt);
      e_->stmt = nullptr;
    }
  }

  bool bind(int index, const QVariant& value) override {
    const int rc = SqliteBindValue(e_->stmt, index, value, e_->boundTexts);
    if (rc != SQLITE_OK) {
      error_ = SqliteErrText(e_->db);
      return false;
    }
    return true;
  }

  StepResult step() override {
    const int rc = sqlite3_step(e_->stmt);
    owner_->busyWaitOver();
    if (rc == SQLITE_ROW) return StepResult::Row;
    if (rc == SQLITE_DONE) return StepResult::Done;
    error_ = SqliteErrText(e_->db);
    return StepResult::Error;
  }

  int columnCount() const override { return sqlite3_column_count(e_->stmt); }

  void appendRow(RowValues& out) override {
    sqlite3_stmt* st = e_->stmt;
    const int n = sqlite3_column_count(st);
    texts_.startRow();
    for (int c = 0; c < n; ++c) {
      // The column's value taken once and read through: each sqlite3_column_* call takes the
      // connection's lock, three of them a text, and a list reads millions of values. A
      // connection is used on one thread at a time, so the value is read unlocked safely.
      sqlite3_value* v = sqlite3_column_value(st, c);
      switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: {
          const sqlite3_int64 i = sqlite3_value_int64(v);
          if (i >= INT_MIN && i <= INT_MAX)
            out.emplace_back(static_cast<int>(i));
          else
            out.emplace_back(static_cast<qlonglong>(i));
          break;
        }
        case SQLITE_FLOAT:
          out.emplace_back(sqlite3_value_double(v));
          break;
        case SQLITE_TEXT: {
          const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
          PutText(out.emplace_back(), texts_.text(c, p, sqlite3_value_bytes(v)));
          break;
        }
        case SQLITE_BLOB: {
          const char* p = static_cast<const char*>(sqlite3_value_blob(v));
          const int len = sqlite3_value_bytes(v);
          out.emplace_back(len > 0 ? QByteArray(p, len) : QByteArray(""));
          break;
        }
        default:
          out.emplace_back();
          break;
      }
    }
  }

  const std::vector<ColumnMeta>& columns() override {
    if (e_->metaReprepares != sqlite3_stmt_status(e_->stmt, SQLITE_STMTSTATUS_REPREPARE, 0) ||
        static_cast<int>(e_->meta.size()) != sqlite3_column_count(e_->stmt))
      owner_->buildColumnMeta(*e_);
    return e_->meta;
  }

  QString errorMessage() const override { return error_; }

 private:
  std::shared_ptr<SqliteBackend::CachedStmt> e_;
  SqliteBackend* owner_;  // outlives the statement: leases end within one DataLink call
  ColumnTexts texts_;
  QString error_;
};

QString SqliteSavepointName(int depth) { return QStringLiteral("qx_sp%1").arg(depth); }

// "[Name]" and "\"Name\"" name the same table as "Name".
QString SqliteBareName(QString name) {
  name = name.trimmed();
  if (name.size() >= 2 && ((name.startsWith('[') && name.endsWith(']')) ||
                           (name.startsWith('"') && name.endsWith('"')) ||
                           (name.startsWith('`') && name.endsWith('`'))))
    name = name.mid(1, name.size() - 2);
  return name;
}

}  // namespace

SqliteBackend::~SqliteBackend() { close(); }

BusyWaitHook* SetBusyWaitHook(BusyWaitHook* hook) { return sqliteBusyHook.exchange(hook); }

int SqliteBackend::BusyHandler(void* arg, int count) {
  auto* self = static_cast<SqliteBackend*>(arg);
  BusyWaitHook* hook = sqliteBusyHook.load();
  if (!self || !hook || self->inBusyHook_ || !SqliteOnMainThread()) return SqliteBusyWait(nullptr, count);
  const qint64 now = SqliteNowMs();
  if (count == 0 || !self->busyHooked_) {
    self->busySinceMs_ = now;
    self->busyHooked_ = true;
  }
  const qint64 waited = now - self->busySinceMs_;
  const int limit = sqliteBusyWaitMs.load();
  if (waited >= limit) return 0;
  self->inBusyHook_ = true;
  const bool goOn = hook->Waiting(int(waited));
  self->inBusyHook_ = false;
  if (!goOn) return 0;
  const qint64 left = limit - (SqliteNowMs() - self->busySinceMs_);
  if (left <= 0) return 0;
  sqlite3_sleep(int(std::min<qint64>(kHookedSliceMs, left)));
  return 1;
}

void SqliteBackend::busyWaitOver() {
  if (!busyHooked_) return;
  busyHooked_ = false;
  if (BusyWaitHook* hook = sqliteBusyHook.load()) hook->WaitEnded();
}

void SqliteBackend::SetBusyWaitForTests(int ms) { sqliteBusyWaitMs.store(ms > 0 ? ms : kBusyTimeoutMs); }

int SqliteBackend::BusyWaitMs() { return sqliteBusyWaitMs.load(); }

bool SqliteBackend::OpenFile(const QString& path, sqlite3** out, QString* error) {
  *out = nullptr;
  if (path.trimmed().isEmpty()) {
    *error = QStringLiteral("no data file given");
    return false;
  }
  const QFileInfo fi(path);
  if (!fi.exists()) {
    *error = QStringLiteral("data file not found: %1").arg(path);
    return false;
  }
  if (!fi.isFile()) {
    *error = QStringLiteral("not a data file: %1").arg(path);
    return false;
  }
  // Read-write without CREATE: a missing file is an error, never a new empty database.
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE,
                           nullptr);
  if (rc != SQLITE_OK) {
    *error = QStringLiteral("%1: %2").arg(SqliteErrText(db), path);
    sqlite3_close_v2(db);
    return false;
  }
  sqlite3_busy_handler(db, SqliteBusyWait, nullptr);
  // SQLite reads the header only on first use: ask something now so that a file that is not a
  // database fails here rather than at the first query.
  char* msg = nullptr;
  rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    *error = QStringLiteral("%1: %2").arg(msg ? QString::fromUtf8(msg) : SqliteErrText(db), path);
    sqlite3_free(msg);
    sqlite3_close_v2(db);
    return false;
  }
  *out = db;
  return true;
}

bool SqliteBackend::open(const ConnectParams& params, QString* error) {
  close();
  if (params.type != 0) {
    *error = QStringLiteral("the SQLite backend serves file databases only");
    return false;
  }
  sqlite3* db = nullptr;
  if (!OpenFile(params.source, &db, error)) return false;
  // The schema of the shipped files declares no foreign keys to enforce; the rollback journal
  // stays SQLite's default, a file beside the database.
  char* msg = nullptr;
  if (sqlite3_exec(db, "PRAGMA foreign_keys=OFF", nullptr, nullptr, &msg) != SQLITE_OK) {
    *error = msg ? QString::fromUtf8(msg) : SqliteErrText(db);
    sqlite3_free(msg);
    sqlite3_close_v2(db);
    return false;
  }
  if (!AccessSql::RegisterFunctions(db)) {
    *error = QStringLiteral("cannot register the Access functions: %1").arg(SqliteErrText(db));
    sqlite3_close_v2(db);
    return false;
  }
  // The program's own connections wait through the hook, which keeps the windows alive.
  sqlite3_busy_handler(db, &SqliteBackend::BusyHandler, this);
  db_ = db;
  path_ = params.source;
  return true;
}

void SqliteBackend::close() {
  for (auto& e : lru_) {
    if (e->inUse) {
      e->detached = true;  // finalized when its user lets go; sqlite3_close_v2 waits for it
    } else if (e->stmt) {
      sqlite3_finalize(e->stmt);
      e->stmt = nullptr;
    }
  }
  lru_.clear();
  cache_.clear();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  path_.clear();
}

QStringList SqliteBackend::translate(const QString& sql, QString* error) const {
  // One memory for every connection of the dialect, as its translations are the text's alone.
  static TranslationMemory translations;
  const TranslatedText t = translations.get(sql, [](const QString& text) {
    TranslatedText made;
    made.statements = AccessSql::ToSqlite(text, &made.error);
    return made;
  });
  if (error && !t.error.isEmpty()) *error = t.error;
  return t.statements;
}

void SqliteBackend::evictIfNeeded() {
  auto it = lru_.end();
  while (static_cast<int>(lru_.size()) > kStatementCacheSize && it != lru_.begin()) {
    --it;
    if ((*it)->inUse) continue;
    cache_.remove((*it)->sql);
    sqlite3_finalize((*it)->stmt);
    (*it)->stmt = nullptr;
    it = lru_.erase(it);
  }
}

std::unique_ptr<Statement> SqliteBackend::prepare(const QString& sql, QString* rest,
                                                  QString* error) {
  rest->clear();
  error->clear();
  if (!db_) {
    *error = QStringLiteral("the database is not open");
    return nullptr;
  }
  if (inBusyHook_) {
    *error = kSqliteBusyText;
    return nullptr;
  }
  bool busyDuplicate = false;
  auto hit = cache_.find(sql);
  if (hit != cache_.end()) {
    std::shared_ptr<CachedStmt> e = **hit;
    if (!e->inUse) {
      lru_.splice(lru_.begin(), lru_, *hit);
      e->inUse = true;
      *rest = e->rest;
      return std::make_unique<SqliteStatement>(e, this);
    }
    busyDuplicate = true;  // the same text is running right now: compile a private copy
  }

  const QByteArray utf8 = sql.toUtf8();
  sqlite3_stmt* st = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v3(db_, utf8.constData(), static_cast<int>(utf8.size()) + 1,
                                    SQLITE_PREPARE_PERSISTENT, &st, &tail);
  busyWaitOver();  // reading the schema may have waited
  if (rc != SQLITE_OK) {
    *error = SqliteErrText(db_);
    sqlite3_finalize(st);
    return nullptr;
  }
  if (tail) *rest = QString::fromUtf8(tail, utf8.constData() + utf8.size() - tail);
  if (!st) return nullptr;  // blank or only a comment

  auto e = std::make_shared<CachedStmt>();
  e->sql = sql;
  e->rest = *rest;
  e->stmt = st;
  e->db = db_;
  e->inUse = true;
  if (busyDuplicate) {
    e->detached = true;
  } else {
    lru_.push_front(e);
    cache_.insert(sql, lru_.begin());
    evictIfNeeded();
  }
  return std::make_unique<SqliteStatement>(e, this);
}

void SqliteBackend::buildColumnMeta(CachedStmt& e) {
  sqlite3_stmt* st = e.stmt;
  const int n = sqlite3_column_count(st);
  e.meta.assign(n, ColumnMeta());
  // Per base table: whether a lone INTEGER key column is the rowid (which SQLite numbers).
  QHash<QString, bool> singleKeyRowid;
  for (int i = 0; i < n; ++i) {
    ColumnMeta& m = e.meta[i];
    m.name = QString::fromUtf8(sqlite3_column_name(st, i));
    if (const char* d = sqlite3_column_decltype(st, i)) m.declType = QString::fromUtf8(d);
    const char* schema = sqlite3_column_database_name(st, i);
    const char* table = sqlite3_column_table_name(st, i);
    const char* origin = sqlite3_column_origin_name(st, i);
    if (!table || !origin) continue;
    m.baseSchema = QString::fromUtf8(schema ? schema : "main");
    m.baseTable = QString::fromUtf8(table);
    m.baseColumn = QString::fromUtf8(origin);
    const char* declared = nullptr;
    const char* collation = nullptr;
    int notNull = 0, primaryKey = 0, autoInc = 0;
    if (sqlite3_table_column_metadata(db_, schema, table, origin, &declared, &collation,
                                      &notNull, &primaryKey, &autoInc) != SQLITE_OK)
      continue;
    m.primaryKey = primaryKey != 0;
    m.autoIncrement = autoInc != 0;
    if (!m.autoIncrement && m.primaryKey && declared && qstricmp(declared, "INTEGER") == 0) {
      const QString key = m.baseSchema + QLatin1Char('.') + m.baseTable;
      auto it = singleKeyRowid.find(key);
      if (it == singleKeyRowid.end()) {
        TableMeta tm;
        QString err;
        const bool alias =
            tableInfo(m.baseSchema, m.baseTable, &tm, &err) && tm.hasRowId && tm.primaryKey.size() == 1;
        it = singleKeyRowid.insert(key, alias);
      }
      m.autoIncrement = *it;
    }
  }
  e.metaReprepares = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
}

QVariant SqliteBackend::lastInsertRowId() const {
  return db_ ? QVariant(static_cast<qlonglong>(sqlite3_last_insert_rowid(db_))) : QVariant();
}

qlonglong SqliteBackend::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

qlonglong SqliteBackend::totalChanges() const { return db_ ? sqlite3_total_changes64(db_) : 0; }

bool SqliteBackend::objectExists(const QString& name, const QString& kind, bool* exists,
                                 QString* error) {
  *exists = false;
  QString rest;
  auto st = prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type=? AND name=? "
                                   "COLLATE NOCASE LIMIT 1"),
                    &rest, error);
  if (!st) return false;
  st->bind(1, kind);
  st->bind(2, SqliteBareName(name));
  const StepResult r = st->step();
  if (r == StepResult::Error) {
    *error = st->errorMessage();
    return false;
  }
  *exists = r == StepResult::Row;
  return true;
}

bool SqliteBackend::tablesWithColumn(const QString& column, QStringList* out, QString* error) {
  out->clear();
  QString rest;
  auto st = prepare(QStringLiteral("SELECT m.name FROM sqlite_master m WHERE m.type='table' AND EXISTS "
                                   "(SELECT 1 FROM pragma_table_info(m.name) p WHERE p.name=? COLLATE NOCASE)"),
                    &rest, error);
  if (!st) return false;
  st->bind(1, SqliteBareName(column));
  for (;;) {
    const StepResult r = st->step();
    if (r == StepResult::Done) return true;
    if (r == StepResult::Error) {
      *error = st->errorMessage();
      return false;
    }
    RowValues row;
    st->appendRow(row);
    out->append(row.value(0).toString());
  }
}

namespace {

// One statement run on the raw handle; finalized when it goes.
struct SqliteOneShot {
  sqlite3_stmt* st = nullptr;
  ~SqliteOneShot() { sqlite3_finalize(st); }
};

QString sqliteErr(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// The rowid of the row whose key column holds key; 0 with *error when there is none.
bool sqliteRowIdOf(sqlite3* db, const QString& table, const QString& keyColumn, qint64 key, sqlite3_int64* rowid,
                   QString* error) {
  SqliteOneShot q;
  const QByteArray sql = ("SELECT rowid FROM \"" + table + "\" WHERE \"" + keyColumn + "\"=?").toUtf8();
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &q.st, nullptr) != SQLITE_OK) {
    *error = sqliteErr(db);
    return false;
  }
  sqlite3_bind_int64(q.st, 1, key);
  const int rc = sqlite3_step(q.st);
  if (rc == SQLITE_ROW) {
    *rowid = sqlite3_column_int64(q.st, 0);
    return true;
  }
  *error = rc == SQLITE_DONE ? QStringLiteral("no row %1=%2 in %3").arg(keyColumn).arg(key).arg(table) : sqliteErr(db);
  return false;
}

}  // namespace

bool SqliteBackend::writeBody(const QString& table, const QString& column, const QString& keyColumn, qint64 key,
                              qint64 length, const BlockSource& source, QString* error) {
  if (!db_) {
    *error = QStringLiteral("the database is not open");
    return false;
  }
  if (inBusyHook_) {
    *error = kSqliteBusyText;
    return false;
  }
  const SqliteBusyEnd over{this};
  const qint64 limit = sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, -1);
  if (length < 0 || length > limit) {
    *error = QStringLiteral("文件有%1字节，超过了数据文件中一个内容最多%2字节的限制").arg(length).arg(limit);
    return false;
  }
  {
    // The value's room is made first, then filled a block at a time.
    SqliteOneShot u;
    const QByteArray sql =
        ("UPDATE \"" + table + "\" SET \"" + column + "\"=zeroblob(?) WHERE \"" + keyColumn + "\"=?").toUtf8();
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &u.st, nullptr) != SQLITE_OK) {
      *error = sqliteErr(db_);
      return false;
    }
    sqlite3_bind_int64(u.st, 1, length);
    sqlite3_bind_int64(u.st, 2, key);
    if (sqlite3_step(u.st) != SQLITE_DONE) {
      *error = sqliteErr(db_);
      return false;
    }
  }
  sqlite3_int64 rowid = 0;
  if (!sqliteRowIdOf(db_, table, keyColumn, key, &rowid, error)) return false;
  sqlite3_blob* blob = nullptr;
  if (sqlite3_blob_open(db_, "main", table.toUtf8().constData(), column.toUtf8().constData(), rowid, 1, &blob) !=
      SQLITE_OK) {
    *error = sqliteErr(db_);
    sqlite3_blob_close(blob);
    return false;
  }
  QByteArray block(int(kBodyBlock), Qt::Uninitialized);
  bool ok = true;
  for (qint64 at = 0; ok && at < length;) {
    const qint64 n = source(block.data(), qMin<qint64>(kBodyBlock, length - at));
    if (n <= 0) {
      *error = QStringLiteral("读取文件失败");
      ok = false;
    } else if (sqlite3_blob_write(blob, block.constData(), int(n), int(at)) != SQLITE_OK) {
      *error = sqliteErr(db_);
      ok = false;
    } else {
      at += n;
    }
  }
  if (sqlite3_blob_close(blob) != SQLITE_OK && ok) {
    *error = sqliteErr(db_);
    ok = false;
  }
  return ok;
}

bool SqliteBackend::readBody(const QString& table, const QString& column, const QString& keyColumn, qint64 key,
                             const BlockSink& sink, bool* isNull, QString* error) {
  *isNull = false;
  if (!db_) {
    *error = QStringLiteral("the database is not open");
    return false;
  }
  if (inBusyHook_) {
    *error = kSqliteBusyText;
    return false;
  }
  const SqliteBusyEnd over{this};
  sqlite3_int64 rowid = 0;
  int type = SQLITE_NULL;
  {
    SqliteOneShot q;
    const QByteArray sql = ("SELECT rowid, typeof(\"" + column + "\") FROM \"" + table + "\" WHERE \"" + keyColumn +
                            "\"=?")
                               .toUtf8();
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &q.st, nullptr) != SQLITE_OK) {
      *error = sqliteErr(db_);
      return false;
    }
    sqlite3_bind_int64(q.st, 1, key);
    const int rc = sqlite3_step(q.st);
    if (rc != SQLITE_ROW) {
      *error = rc == SQLITE_DONE ? QStringLiteral("no row %1=%2 in %3").arg(keyColumn).arg(key).arg(table)
                                 : sqliteErr(db_);
      return false;
    }
    rowid = sqlite3_column_int64(q.st, 0);
    const QByteArray t(reinterpret_cast<const char*>(sqlite3_column_text(q.st, 1)));
    type = t == "null" ? SQLITE_NULL : t == "blob" ? SQLITE_BLOB : SQLITE_TEXT;
  }
  if (type == SQLITE_NULL) {
    *isNull = true;
    return true;
  }
  if (type != SQLITE_BLOB) {
    // A value stored as text (older rows) is read whole: such values are small.
    SqliteOneShot q;
    const QByteArray sql =
        ("SELECT CAST(\"" + column + "\" AS BLOB) FROM \"" + table + "\" WHERE rowid=?").toUtf8();
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &q.st, nullptr) != SQLITE_OK ||
        (sqlite3_bind_int64(q.st, 1, rowid), sqlite3_step(q.st)) != SQLITE_ROW) {
      *error = sqliteErr(db_);
      return false;
    }
    const int n = sqlite3_column_bytes(q.st, 0);
    return n == 0 || sink(static_cast<const char*>(sqlite3_column_blob(q.st, 0)), n);
  }
  sqlite3_blob* blob = nullptr;
  if (sqlite3_blob_open(db_, "main", table.toUtf8().constData(), column.toUtf8().constData(), rowid, 0, &blob) !=
      SQLITE_OK) {
    *error = sqliteErr(db_);
    sqlite3_blob_close(blob);
    return false;
  }
  const qint64 total = sqlite3_blob_bytes(blob);
  QByteArray block(int(kBodyBlock), Qt::Uninitialized);
  bool ok = true;
  for (qint64 at = 0; ok && at < total;) {
    const int n = int(qMin<qint64>(kBodyBlock, total - at));
    if (sqlite3_blob_read(blob, block.data(), n, int(at)) != SQLITE_OK) {
      *error = sqliteErr(db_);
      ok = false;
    } else if (!sink(block.constData(), n)) {
      *error = QStringLiteral("写入文件失败");
      ok = false;
    } else {
      at += n;
    }
  }
  sqlite3_blob_close(blob);
  return ok;
}

// Nothing of a data file's value lies outside its row.
bool SqliteBackend::dropBody(const QString&, const QString&, const QString&, qint64, QString*) { return true; }

// A file database holds one database: the name asked for must be the open file's, by its
// base name ("qxdata"), file name ("qxdata.sys") or full path.
bool SqliteBackend::databaseExists(const QString& name, bool* exists, QString* error) {
  *exists = false;
  if (!db_) {
    *error = QStringLiteral("the database is not open");
    return false;
  }
  const QFileInfo fi(path_);
  const QString n = SqliteBareName(name);
  *exists = !n.isEmpty() && (n.compare(fi.completeBaseName(), Qt::CaseInsensitive) == 0 ||
                             n.compare(fi.fileName(), Qt::CaseInsensitive) == 0 ||
                             QFileInfo(n).absoluteFilePath() == fi.absoluteFilePath());
  return true;
}

bool SqliteBackend::tableInfo(const QString& schema, const QString& table, TableMeta* out,
                              QString* error) {
  *out = TableMeta();
  const QString qualified =
      quoteIdent(schema.isEmpty() ? QStringLiteral("main") : schema) + QLatin1Char('.');
  QString rest;
  auto st = prepare(QStringLiteral("PRAGMA %1table_info(%2)").arg(qualified, quoteIdent(table)),
                    &rest, error);
  if (!st) return false;
  std::vector<std::pair<int, QString>> keys;
  RowValues row;
  StepResult r;
  while ((r = st->step()) == StepResult::Row) {
    row.clear();
    st->appendRow(row);
    if (row.size() < 6) break;
    out->columns << row[1].toString();
    if (row[5].toInt() > 0) keys.emplace_back(row[5].toInt(), row[1].toString());
  }
  if (r == StepResult::Error) {
    *error = st->errorMessage();
    return false;
  }
  st.reset();
  if (out->columns.isEmpty()) {
    *error = QStringLiteral("no such table: %1").arg(table);
    return false;
  }
  std::sort(keys.begin(), keys.end());
  for (const auto& k : keys) out->primaryKey << k.second;
  out->schema = schema.isEmpty() ? QStringLiteral("main") : schema;
  out->name = table;
  // WITHOUT ROWID tables refuse the rowid column.
  QString ignored;
  out->hasRowId = prepare(QStringLiteral("SELECT rowid FROM %1%2 LIMIT 0").arg(qualified, quoteIdent(table)),
                          &rest, &ignored) != nullptr;
  return true;
}

QString SqliteBackend::quoteIdent(const QString& name) const {
  QString s = name;
  s.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + s + QLatin1Char('"');
}

QString SqliteBackend::matchExact(const QString& column, const QString& marker) const {
  return quoteIdent(column) + QStringLiteral(" IS ") + marker + QStringLiteral(" COLLATE BINARY");
}

QString SqliteBackend::beginSql(int depth) const {
  // IMMEDIATE takes the write lock at once, so that a new ID read inside the transaction stays
  // unique until the row is written.
  return depth <= 1 ? QStringLiteral("BEGIN IMMEDIATE")
                    : QStringLiteral("SAVEPOINT ") + SqliteSavepointName(depth);
}

QString SqliteBackend::commitSql(int depth) const {
  return depth <= 1 ? QStringLiteral("COMMIT")
                    : QStringLiteral("RELEASE ") + SqliteSavepointName(depth);
}

QStringList SqliteBackend::rollbackSql(int depth) const {
  if (depth <= 1) return {QStringLiteral("ROLLBACK")};
  return {QStringLiteral("ROLLBACK TO ") + SqliteSavepointName(depth),
          QStringLiteral("RELEASE ") + SqliteSavepointName(depth)};
}

bool SqliteBackend::transactionLost() const {
  // Back in autocommit mode while the link counts a transaction: SQLite ended it itself.
  return !db_ || sqlite3_get_autocommit(db_) != 0;
}

}  // namespace qxdb
