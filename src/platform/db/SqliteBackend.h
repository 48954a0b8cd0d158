#pragma once
// The SQLite engine behind DataLink for file databases.
#include <QHash>
#include <list>

#include "platform/db/DbBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qxdb {

class SqliteBackend final : public Backend {
 public:
  // How many compiled statements a connection keeps for reuse.
  static constexpr int kStatementCacheSize = 64;
  // How long a statement waits for another connection's lock before it fails: as long as a
  // person waits on a save that another copy of the program is writing meanwhile (the window
  // shows the busy pointer), not the few seconds after which a save used to fail.
  static constexpr int kBusyTimeoutMs = 30000;
  // Tests shorten the wait (milliseconds; 0 or less puts kBusyTimeoutMs back). Open
  // connections follow at their next wait.
  static void SetBusyWaitForTests(int ms);
  static int BusyWaitMs();

  SqliteBackend() = default;
  ~SqliteBackend() override;
  SqliteBackend(const SqliteBackend&) = delete;
  SqliteBackend& operator=(const SqliteBackend&) = delete;

  bool open(const ConnectParams& params, QString* error) override;
  void close() override;
  bool isOpen() const override { return db_ != nullptr; }

  QStringList translate(const QString& sql, QString* error) const override;
  std::unique_ptr<Statement> prepare(const QString& sql, QString* rest, QString* error) override;
  QVariant lastInsertRowId() const override;
  qlonglong changes() const override;
  // Rows changed by this connection since it opened (sqlite3_total_changes).
  qlonglong totalChanges() const;

  bool objectExists(const QString& name, const QString& kind, bool* exists,
                    QString* error) override;
  bool databaseExists(const QString& name, bool* exists, QString* error) override;
  bool tablesWithColumn(const QString& column, QStringList* out, QString* error) override;
  bool writeBody(const QString& table, const QString& column, const QString& keyColumn, qint64 key,
                 qint64 length, const BlockSource& source, QString* error) override;
  bool readBody(const QString& table, const QString& column, const QString& keyColumn, qint64 key,
                const BlockSink& sink, bool* isNull, QString* error) override;
  bool dropBody(const QString& table, const QString& column, const QString& keyColumn, qint64 key,
                QString* error) override;
  bool tableInfo(const QString& schema, const QString& table, TableMeta* out,
                 QString* error) override;

  QString quoteIdent(const QString& name) const override;
  QString rowIdColumn() const override { return QStringLiteral("rowid"); }
  QString placeholder(int) const override { return QStringLiteral("?"); }
  QString matchExact(const QString& column, const QString& marker) const override;
  QString beginSql(int depth) const override;
  QString commitSql(int depth) const override;
  QStringList rollbackSql(int depth) const override;
  bool transactionLost() const override;

  sqlite3* handle() const { return db_; }
  QString filePath() const { return path_; }

  // Opens an existing SQLite file read-write (never creates it) and checks that it really is a
  // database. On success *db is open and must be closed by the caller.
  static bool OpenFile(const QString& path, sqlite3** db, QString* error);

  // One compiled statement, possibly lent out to a caller at the moment.
  struct CachedStmt {
    QString sql;
    QString rest;  // text after the first statement
    sqlite3_stmt* stmt = nullptr;
    sqlite3* db = nullptr;
    bool inUse = false;
    bool detached = false;  // no longer in the cache: finalize when the caller is done
    std::vector<ColumnMeta> meta;
    int metaReprepares = -1;  // the statement's re-prepare count when meta was built
    std::vector<QByteArray> boundTexts;  // the texts bound while leased, as UTF-8
  };

  // Describes the result columns of a compiled statement into entry.meta.
  void buildColumnMeta(CachedStmt& entry);

  // After a call into the engine returned: tells the busy-wait hook that a wait it was told
  // of is over.
  void busyWaitOver();

 private:
  // The engine's busy handler for this connection (arg: the backend).
  static int BusyHandler(void* arg, int count);
  bool busyHooked_ = false;  // the hook was told of a wait not yet over
  bool inBusyHook_ = false;  // the hook runs: new statements on this connection are refused
  qint64 busySinceMs_ = 0;   // when the wait began, on the monotonic clock
  void evictIfNeeded();

  sqlite3* db_ = nullptr;
  QString path_;
  std::list<std::shared_ptr<CachedStmt>> lru_;  // most recently used first
  QHash<QString, std::list<std::shared_ptr<CachedStmt>>::iterator> cache_;
};

}  // namespace qxdb
