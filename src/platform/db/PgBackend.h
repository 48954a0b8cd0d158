#pragma once
// The PostgreSQL engine behind DataLink for the server edition (DBType 1), over libpq.
//
// Conventions this backend relies on in the databases our schema scripts create:
// - Tables and columns are created unquoted, so they live in lower case in the catalogue and
//   the callers' unquoted SQL finds them in any case. The schema's own spelling of every table
//   and column name ("Code", "RS_Employee") is kept in a table
//       qx_names (lname <text> PRIMARY KEY, name <text>)
//   (lname the lower-case name, name the spelling); result columns are named from it, so a
//   field reads back as "Code", not "code". A name not listed there is spelled as the
//   statement spells it, else as the server returns it.
// - Text columns are citext (equality and LIKE without case). A citext column that stands for
//   VARCHAR(n) carries a check "char_length(col) <= n" (on the column or on a domain over
//   citext); its field then reports VARCHAR with DefinedSize n, else a long text.
// - Yes/no columns are a domain named yesno (over smallint, 1/0 as the original server's bit);
//   money columns a domain named currency (over numeric). The fields report ADO's Boolean and
//   Currency for them.
// (src/platform/db/MsSql.h describes the same conventions from the translation's side.)
//
// Statements run in autocommit. Inside a transaction every statement runs under a savepoint
// of its own, so that a failing statement is undone alone and the transaction goes on, as the
// callers expect from the original engine.
#include <QHash>
#include <list>

#include "platform/db/DbBackend.h"

struct pg_conn;
struct pg_result;

namespace qxdb {

class PgBackend final : public Backend {
 public:
  // How many server-side prepared statements a connection keeps for reuse.
  static constexpr int kStatementCacheSize = 64;
  static constexpr int kConnectTimeoutSeconds = 10;
  // The settings each connection starts with (what setUpSession sends).
  static const char* const kSessionSettings;

  PgBackend() = default;
  ~PgBackend() override;
  PgBackend(const PgBackend&) = delete;
  PgBackend& operator=(const PgBackend&) = delete;

  // source "host", "host:port" or "host,port" (MsSql::SplitServer); name empty or "master"
  // is the server's maintenance database "postgres".
  bool open(const ConnectParams& params, QString* error) override;
  void close() override;
  bool isOpen() const override;

  QStringList translate(const QString& sql, QString* error) const override;
  std::unique_ptr<Statement> prepare(const QString& sql, QString* rest, QString* error) override;
  QVariant lastInsertRowId() const override { return QVariant(); }
  qlonglong changes() const override { return changes_; }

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
  QString rowIdColumn() const override { return QStringLiteral("ctid"); }
  QString placeholder(int n) const override { return QStringLiteral("$%1").arg(n); }
  QString matchExact(const QString& column, const QString& marker) const override;
  bool hasReturning() const override { return true; }
  bool stableTies() const override { return false; }
  quint64 schemaGeneration() const override { return schemaGeneration_; }
  quint64 roundTrips() const override { return roundTrips_; }
  int trueValue() const override { return 1; }
  QString beginSql(int depth) const override;
  QString commitSql(int depth) const override;
  QStringList rollbackSql(int depth) const override;
  bool transactionLost() const override;

  pg_conn* handle() const { return conn_; }

  // Index just past the end of the first statement of sql from `from` (at its ';', or the
  // end of the text); quotes, dollar quotes and comments respected.
  static int StatementEnd(const QString& sql, int from);
  // The declared type reported for a column of the given type (a catalogue type name, the
  // type's modifier, the length a check gives a citext column).
  static QString DeclaredType(const QString& typeName, int typmod, int checkedLength);

  // --- used by PgStatement ----------------------------------------------------------------
  enum class Kind { Query, Transaction, Other };
  struct Cached {
    QString sql;
    QByteArray utf8;
    QByteArray name;  // server-side name; empty: run unnamed every time
    Kind kind = Kind::Other;
    bool commit = false;  // COMMIT / END: the server may answer ROLLBACK
    bool prepared = false;
    int uses = 0;  // times handed out by the statement cache
  };
  // Lower-case name -> a caller's spelling of it.
  using Spellings = QHash<QString, QString>;
  struct Param {
    QByteArray data;
    bool null = true;
    bool binary = false;
  };
  // A caller's value as the text (or, binary, the bytes) a statement binds it as.
  static Param ParamFor(const QVariant& value);
  // Runs the statement; the result (owned by the caller) or nullptr with *error set.
  pg_result* run(Cached& c, const std::vector<Param>& params, QString* error);
  // Runs the statement with its rows sent one result each (Statement::readAsSent): the first
  // row's result (PGRES_SINGLE_TUPLE), then nextSent for each further one. A statement that
  // must travel with others (in a transaction, behind its savepoint; its first preparation)
  // or is no query is run as run() runs it: its whole result comes back at once. nullptr with
  // *error set when it fails.
  pg_result* runSent(Cached& c, const std::vector<Param>& params, QString* error);
  // The next result of a statement runSent started: one row, or (no row) its end, after which
  // the connection is free; nullptr with *error set when it failed on the way.
  pg_result* nextSent(Cached& c, QString* error);
  // Drops what is left of a statement runSent started, so that the connection serves the next.
  void dropSent();
  void describe(const Spellings& caller, pg_result* res, std::vector<ColumnMeta>* out);

 private:
  struct TableColumn {
    QString name;
    QString declType;
    int pkPosition = 0;  // 1-based position in the primary key; 0 not in it
    bool autoIncrement = false;
  };
  struct TableInfo {
    QString schema, name;
    char relkind = 'r';
    QHash<int, TableColumn> columns;  // by attnum
    QList<int> order;                 // attnums in table order
  };

  bool setUpSession(QString* error);
  pg_result* execOnce(Cached& c, const std::vector<Param>& params, bool savepoint,
                      QString* error);
  pg_result* pipeline(Cached& c, const std::vector<Param>& params, bool savepoint,
                      QString* error);
  void rollbackStatementSavepoint();
  // After a statement succeeded: what it may have changed in the catalogue read so far.
  void noteSuccess(const Cached& c);
  // True (the statement to run again) when it failed because a table changed under its
  // prepared plan; the plan is then dropped.
  bool dropChangedPlan(Cached& c, QString* error);
  // The last result of a statement read as sent, the connection drained after it.
  pg_result* endSent(Cached& c, pg_result* last, QString* error);
  void forgetCatalog();
  void flushDeallocations();
  // PQexec of a text, counted as one round trip.
  pg_result* exec(const char* sql);
  std::shared_ptr<Cached> cachedFor(const QString& sql);
  static bool UsesName(const Cached& c);
  const TableInfo* table(unsigned int oid);
  QString typeNameOf(unsigned int oid);
  unsigned int citextOid() const;
  void loadSpellings();
  QString spelled(const Spellings& caller, const QString& name);
  // Runs a catalogue query with text parameters; nullptr with *error on failure.
  pg_result* catalog(const char* sql, const QList<QByteArray>& params, QString* error);

  pg_conn* conn_ = nullptr;
  qlonglong changes_ = 0;
  QByteArray lastState_;  // SQLSTATE of the last failure
  int nextName_ = 0;
  std::list<std::shared_ptr<Cached>> lru_;  // most recently used first
  QHash<QString, std::list<std::shared_ptr<Cached>>::iterator> cache_;
  QList<QByteArray> toDeallocate_;
  // Savepoints and releases of nested transaction levels not sent yet: they go first in the
  // next exchange with the server.
  QList<QByteArray> pending_;

  QHash<unsigned int, TableInfo> tables_;
  QHash<unsigned int, QString> typeNames_;
  quint64 roundTrips_ = 0;        // exchanges with the server (see roundTrips)
  quint64 schemaGeneration_ = 1;  // counted up by forgetCatalog
  mutable int citextOid_ = -1;  // -1 not looked up yet, 0 none
  QHash<QString, QString> names_;  // qx_names
  bool namesLoaded_ = false;
  // A statement of the open transaction may have changed a table: its rollback undoes that
  // change, so the catalogue read since is forgotten then too. A rollback of a transaction that
  // changed no table (a refused or retried save) keeps what was read.
  bool shapesChangedInTransaction_ = false;
  // The names of the statement translated last, as its caller wrote them ("[My Name]" before
  // the translation lowered it): result columns not in qx_names are spelled so.
  mutable Spellings callerSpellings_;
};

}  // namespace qxdb
