#pragma once
// The engine seam under DataLink and Recordset. DataLink speaks to one Backend per connection;
// the SQLite backend serves file databases and a PostgreSQL backend slots in behind the same
// interface for the server edition. Nothing here throws: failures come back as false or null
// with the engine's message in the caller's error string.
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class Recordset;

namespace qxdb {

// What Open needs, copied from DataLink's settings when it connects.
struct ConnectParams {
  int type = 0;  // 0 file database (SQLite), 1 server (PostgreSQL)
  QString source, name, user, password;

  bool operator==(const ConnectParams&) const = default;
};

// One column of a result, as the engine describes it.
struct ColumnMeta {
  QString name;        // the result column's name
  QString declType;    // declared type as written in the schema; empty for expressions
  QString baseSchema;  // schema of the base table ("main" for SQLite); empty for expressions
  QString baseTable;   // table the column comes from, seen through views; empty for expressions
  QString baseColumn;  // its column in that table
  bool primaryKey = false;
  bool autoIncrement = false;  // the engine assigns the value when none is given
};

// A base table, as write-back needs it.
struct TableMeta {
  QString schema, name;
  QStringList columns;
  QStringList primaryKey;  // declared key columns, in key order
  bool hasRowId = true;    // rows can be addressed by Backend::rowIdColumn()
};

enum class StepResult { Row, Done, Error };

// Values of rows, row after row. A QList rather than a std::vector: QVariant is relocatable,
// and QList grows by realloc instead of moving every value, which matters for large results.
using RowValues = QList<QVariant>;

// The texts a statement reads, one column at a time, with a text that repeats within a column
// (a department, a state, a nation on a page of staff) decoded once and shared by the rows
// that hold it: a page of a list then allocates one string for each such text instead of one
// per cell, and frees as few. A column whose recent texts seldom repeat stops being looked up.
// Past the first row the short texts are decoded one after another into blocks of memory that
// the texts of a block share, each text holding its block: a page of a list allocates a few
// blocks instead of one string for every cell. A text changed later is copied out of its block
// first, as any shared text is.
class ColumnTexts {
 public:
  // Called before the texts of each row: the first row's are only decoded (a statement that
  // reads one row remembers nothing and holds no block).
  void startRow() { ++rows_; }
  // The text of the UTF-8 bytes [p, p + len) read from column `col`.
  QString text(int col, const char* p, int len);

 private:
  static constexpr int kMaxBytes = 32;  // longer texts are decoded each time
  static constexpr int kKept = 4;       // distinct texts remembered per column
  // Texts up to this many bytes are decoded into a block. The first block holds kFirstBlock
  // units and each next one twice the last, up to kLastBlock: a result of a few rows keeps
  // little memory, and a text kept long after its result holds one block at most.
  static constexpr int kBlockedBytes = 256;
  static constexpr qsizetype kFirstBlock = 512;
  static constexpr qsizetype kLastBlock = 16384;
  QString decode(const char* p, int len);
  struct Kept {
    int len = -1;
    char bytes[kMaxBytes];
    QString text;
  };
  struct Column {
    Kept kept[kKept];
    int next = 0;   // the slot the next new text takes
    int tries = 0;  // texts looked up, and how many were found
    int found = 0;
    bool off = false;
  };
  std::vector<Column> cols_;
  int rows_ = 0;
  QString block_;       // the block being filled: its units are the texts' own
  qsizetype used_ = 0;  // units of block_ taken
};

// Makes `cell`, an invalid value (it holds nothing to release), hold `text`, taken over rather
// than copied: a value made from a text copies it, and the copy and the dropped original each
// count the text's holders, twice for every text cell of a page.
inline void PutText(QVariant& cell, QString&& text) {
  Q_ASSERT(!cell.isValid());
  // Made holding an empty text (copied without counting), whose place the text then takes: the
  // value holds its text in itself, never shared, so it is this caller's to change.
  new (&cell) QVariant(QString());
  const_cast<QString*>(static_cast<const QString*>(cell.constData()))->swap(text);
}

// A prepared statement. Obtained from Backend::prepare and released by destroying it; a backend
// may keep the compiled statement for reuse.
class Statement {
 public:
  virtual ~Statement() = default;
  // Binds parameter `index` (1-based). A null QVariant binds NULL.
  virtual bool bind(int index, const QVariant& value) = 0;
  virtual StepResult step() = 0;
  virtual int columnCount() const = 0;
  // Appends every column of the current row to out, as stored: integers int (qlonglong when
  // beyond 32 bits), reals double, text QString, blobs QByteArray, NULL a null QVariant.
  virtual void appendRow(RowValues& out) = 0;
  // The number of rows of the whole result when the engine has them all after the first step
  // (a server's result arrives whole), so that a reader can make room at once; -1 otherwise.
  virtual long rowsKnown() const { return -1; }
  // Asks, before the first step, for the rows as the engine sends them: each row is converted
  // while the engine is still producing the next ones, instead of all of them after the whole
  // result has arrived. The caller then steps to the end and asks nothing else of the
  // connection meanwhile (columns() included: describing may ask the engine). An engine that
  // has its rows at hand, or cannot send them so, reads as usual.
  virtual void readAsSent() {}
  // Column descriptions; valid after the first step.
  virtual const std::vector<ColumnMeta>& columns() = 0;
  virtual QString errorMessage() const = 0;
};

// Bodies moved in blocks. A source fills the buffer with up to `max` bytes and gives how many
// (-1 on failure); a sink takes a block and gives false to stop.
using BlockSource = std::function<qint64(char* buffer, qint64 max)>;
using BlockSink = std::function<bool(const char* data, qint64 size)>;
// The size of the blocks bodies move in.
inline constexpr qint64 kBodyBlock = 1 << 20;

// What a text translated to, with its refusal and the names as the caller spelled them.
struct TranslatedText {
  QStringList statements;
  QString error;
  QHash<QString, QString> spellings;
};

// The memory of the short statement texts a dialect translated: a window asks the same short
// statements (rights, settings, the current record) on every open, and translating one costs
// more than running it. A translation depends on the text alone, so the connections of one
// dialect share it: a connection made again (a new session, a reconnect, a second link) finds
// the texts the program asked before already translated. Long texts (an import's batches,
// one-off scripts) are seldom asked twice and would hold memory: they are not kept.
// Connections of other threads ask it too: it is read and filled under its lock, and a text is
// translated outside it.
class TranslationMemory {
 public:
  static constexpr int kTexts = 512;
  static constexpr int kLongestText = 4096;

  // The translation of sql, made by make(sql) unless remembered (its parts are shared, so the
  // copy returned is cheap).
  template <class Make>
  TranslatedText get(const QString& sql, Make make) {
    if (sql.size() > kLongestText) return make(sql);
    {
      QMutexLocker lock(&mutex_);
      auto hit = kept_.constFind(sql);
      if (hit != kept_.constEnd()) return *hit;
    }
    TranslatedText made = make(sql);
    QMutexLocker lock(&mutex_);
    if (kept_.size() >= kTexts) kept_.clear();
    kept_.insert(sql, made);
    return made;
  }

 private:
  QMutex mutex_;
  QHash<QString, TranslatedText> kept_;
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual bool open(const ConnectParams& params, QString* error) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;

  // The caller's dialect to this engine's; usually one statement, sometimes several. Nothing,
  // with the reason in *error, when the text cannot be translated safely (nested too deep).
  virtual QStringList translate(const QString& sql, QString* error) const = 0;

  // Prepares the first statement of `sql`; `rest` receives the text after it. A text holding
  // no statement (blank, only comments) gives nullptr with `error` left empty.
  virtual std::unique_ptr<Statement> prepare(const QString& sql, QString* rest,
                                             QString* error) = 0;

  // Row locator of the last insert on this connection (SQLite's rowid).
  virtual QVariant lastInsertRowId() const = 0;
  // Rows changed by the last INSERT, UPDATE or DELETE.
  virtual qlonglong changes() const = 0;

  // kind is "table" or "view"; names compare without case.
  virtual bool objectExists(const QString& name, const QString& kind, bool* exists,
                            QString* error) = 0;
  virtual bool databaseExists(const QString& name, bool* exists, QString* error) = 0;
  // The base tables having a column of that name (compared without case), in any order.
  virtual bool tablesWithColumn(const QString& column, QStringList* out, QString* error) = 0;
  virtual bool tableInfo(const QString& schema, const QString& table, TableMeta* out,
                         QString* error) = 0;

  virtual QString quoteIdent(const QString& name) const = 0;
  // The hidden row address (rowid, ctid); used only when TableMeta::hasRowId.
  virtual QString rowIdColumn() const = 0;
  // The n-th (1-based) parameter marker in SQL text built by the recordset.
  virtual QString placeholder(int n) const = 0;
  // A condition true when the column holds exactly the parameter's value: Null matches Null,
  // and text compares by its bytes even in a column that ignores case.
  virtual QString matchExact(const QString& column, const QString& marker) const = 0;

  // True when INSERT and UPDATE take "RETURNING columns" and the recordset reads the written
  // row (defaults, new keys) from the statement itself; rows are then addressed by their
  // declared key when the result holds it, by rowIdColumn() otherwise. False: the recordset
  // addresses rows by rowIdColumn() and reads them back by lastInsertRowId().
  virtual bool hasReturning() const { return false; }
  // True when rows that tie on a statement's ORDER BY come in the same order whatever window
  // LIMIT and OFFSET take (SQLite: the order of the plan's scan). False where the engine may
  // order tied rows differently from one window to the next (PostgreSQL's bounded sorts).
  virtual bool stableTies() const { return true; }
  // A number that changes whenever the tables this connection sees may have changed (a
  // statement other than a query ran, a transaction was rolled back, the connection was made
  // again): what is learnt about the schema is kept only while it stays the same. 0 where the
  // backend does not follow its schema, so that nothing is kept.
  virtual quint64 schemaGeneration() const { return 0; }
  // How many times this connection has waited for the server since it was made: one for each
  // exchange of messages (a pipeline of several statements is one). What a network between the
  // program and its server costs is this number times the round trip. 0 for a file database.
  virtual quint64 roundTrips() const { return 0; }
  // The number a yes/no column stores for yes: VB's -1 in data files, 1 (the original
  // server's bit) on the server.
  virtual int trueValue() const { return -1; }

  // The binary column of the row whose keyColumn holds key, in blocks (names already checked
  // as plain). writeBody sets it to `length` bytes from source; readBody hands its bytes to
  // sink (*isNull for a Null value); dropBody frees what the value holds outside the row.
  virtual bool writeBody(const QString& table, const QString& column, const QString& keyColumn,
                         qint64 key, qint64 length, const BlockSource& source, QString* error) = 0;
  virtual bool readBody(const QString& table, const QString& column, const QString& keyColumn,
                        qint64 key, const BlockSink& sink, bool* isNull, QString* error) = 0;
  virtual bool dropBody(const QString& table, const QString& column, const QString& keyColumn,
                        qint64 key, QString* error) = 0;

  // Transaction statements; depth 1 is the outer transaction, deeper levels are savepoints.
  virtual QString beginSql(int depth) const = 0;
  virtual QString commitSql(int depth) const = 0;
  virtual QStringList rollbackSql(int depth) const = 0;

  // True when the transaction this connection opened is no longer there to commit: the engine
  // rolled it back on its own (SQLite after "database or disk is full" and a few other errors)
  // or refuses everything until a rollback (PostgreSQL's aborted transaction). Asked only while
  // a transaction is open.
  virtual bool transactionLost() const = 0;
};

// The server's SQLSTATE travels in the engine's text, after its words, as " [SQLSTATE 40P01]":
// the words are in the server's message language, the state is the same in every one.
QString EngineStateMark(const QString& state);
// The SQLSTATE a text carries (the first mark in it); empty when it carries none (a file
// database's texts, the program's own).
QString EngineState(const QString& text);
// The text without its SQLSTATE marks, for words shown as they are.
QString WithoutEngineState(QString text);
// A deadlock (40P01) or a serialization failure (40001): the server gave up this transaction
// for another one's sake, and the same work tried again normally goes through.
bool IsConflictState(const QString& state);

// One connection as shared between a DataLink and the recordsets it produced. The recordsets
// hold it weakly: when the DataLink closes or goes away, their write-back fails cleanly.
struct Session {
  std::unique_ptr<Backend> backend;
  QString lastError;
  int transDepth = 0;
  // Set when the engine gave up the open transaction: statements are refused until every
  // level is rolled back (or its commit refused), so that nothing after the failure is saved
  // piecemeal outside the transaction. transFailure holds the engine's reason.
  bool transFailed = false;
  QString transFailure;
  // The engine's text of the first deadlock or serialization failure met since the outer
  // transaction began (or, outside one, by the last statement): kept after the rollback, so
  // that the operation can tell it was given up for another client's sake and run again.
  QString conflict;
  // The columns that close the order of a paged list (PagedQuery), by the list's text without
  // its condition, kept while the backend's schemaGeneration() is pagedOrdersGeneration: a
  // list opened again, or with another condition, then asks the server nothing about its
  // columns and keys.
  QHash<QString, QStringList> pagedOrders;
  quint64 pagedOrdersGeneration = 0;
  // The tables' columns as DataLink::OpenShape read them, by lower-case table name, kept while
  // the backend's schemaGeneration() is shapesGeneration.
  QHash<QString, std::shared_ptr<Recordset>> shapes;
  quint64 shapesGeneration = 0;

  bool connected() const { return backend && backend->isOpen(); }

  // False, with the refusal in *error, while the open transaction has failed.
  bool refuseInFailedTrans(QString* error) const;
  // Called after a statement failed with `error`: marks the transaction failed when the
  // engine gave it up.
  void noteFailure(const QString& error);
  // The text that says a transaction failed, with the engine's reason.
  QString failedTransText() const;
};

// The first statement of sql, prepared with params bound; nullptr with *error when it fails.
std::unique_ptr<Statement> PrepareBound(Backend& backend, const QString& sql,
                                        const QVariantList& params, QString* error);
// Runs one statement to completion, with the given parameters; false with `error` set on
// failure. Shared by DataLink and the recordset's write-back.
bool RunStatement(Backend& backend, const QString& sql, const QVariantList& params,
                  QString* error);
// The same for statements of the caller's work (not the transaction statements themselves):
// refused while the transaction has failed, and a failure that ends the transaction marks it.
bool RunStatement(Session& session, const QString& sql, const QVariantList& params,
                  QString* error);

}  // namespace qxdb
