#pragma once
// DataLink: the one door to a database. DBType 0 is a SQLite data file, DBType 1 a PostgreSQL
// server database. Callers pass SQL in the Access dialect (file databases) or the SQL Server
// dialect (server); it is translated before it runs.
//
// Nothing throws out of this class. A failure is a false result or a null recordset, and
// LastError holds the engine's message and the statement, e.g.
// "no such table: X [Select * From X]". Every call that can fail clears LastError first, so
// after a successful call it is empty.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/DbBackend.h"
#include "platform/db/Recordset.h"

namespace qxdb {
class CountAhead;
class CountJob;
}

class DataLink {
 public:
  // Settings, written before Open and read at any time.
  int DBType = 0;    // 0 file database (SQLite), 1 server (PostgreSQL)
  QString DBSource;  // the data file's path, or host[:port]
  QString DBName;    // database on the server; empty or "master": the server's own ("postgres")
  QString DBUser;
  QString DBPwd;  // file databases accept it and do not use it

  DataLink();
  ~DataLink();
  DataLink(const DataLink&) = delete;
  DataLink& operator=(const DataLink&) = delete;

  // For the report preview: "Provider=SQLite;Data Source=<path>" for a file database.
  QString ConnectString() const;

  // True when connected. Again on an open object: true, unless a setting changed since, in
  // which case it reconnects with the new settings. A file database must exist: a missing
  // file is a failure, never a new empty file.
  bool Open();
  void Close();
  bool IsOpen() const;
  // True when open on what `settings` names (type, source, name, user, password) and its own
  // settings still name it: Open, on it or on `settings`, would keep that connection.
  bool IsOpenAs(const DataLink& settings) const;
  // True when the open connection is to a server (PostgreSQL), whatever DBType says since.
  bool OnServer() const;

  // Runs a query and reads its whole result. nullptr when it fails. When the text translates
  // to several statements, the earlier ones are executed and the last one's rows returned.
  // The cursor, lock, option and timeout numbers of the callers are accepted and ignored.
  RecordsetPtr OpenRs(const QString& sql, int cursorType = 2, int lockType = 3, int options = 3,
                      int timeout = 300);
  // The same query as a paged recordset, for lists shown page by page: the rows are counted
  // apart and read a window at a time as moves reach them, so an open list costs what its
  // window costs. The query's ORDER BY is kept (on the server followed by the key of its
  // tables, so that tied rows never shift between fetches); without one the rows come in the
  // order of their key. nullptr when the query cannot be counted or paged.
  //
  // How the rows of a data file's list are counted: First, before the recordset is returned;
  // Ahead, on a second connection to the file by a thread of its own while the caller reads
  // and shows the first rows (RecordCount and whatever needs the total then wait for it, and
  // Recordset::FinishCount tells whether the count failed). On a server both are First.
  enum class PagedCount { First, Ahead };
  RecordsetPtr OpenRsPaged(const QString& sql, long pageSize = 10, PagedCount count = PagedCount::First);
  // A list the caller will open with PagedCount::Ahead shortly (a window about to show it,
  // still building its widgets): on a data file its count starts now on the second
  // connection, and the next OpenRsPaged takes that answer when it pages the same statement,
  // or drops it. It says nothing and sets no LastError: a list that cannot be counted so is
  // counted when it is opened, as without it. Ignored on a server and inside a transaction.
  void CountListSoon(const QString& sql);
  // Totals of whole lists: one aggregate query over the rows of `sql` giving the sum of each
  // named column (Null when the list is empty or the column holds only Nulls). False, with
  // LastError, when the query fails.
  bool SumColumns(const QString& sql, const QStringList& columns, QVariantList* sums);
  // The columns of a table (names, types, sizes) and no rows, as "Select * From <table> Where
  // 1=0" reads them. On a server they are read once per connection and table, and again only
  // after a statement of this connection may have changed a table: the recordset is then
  // shared, so read its fields and write nothing into it. A data file, which answers at once,
  // is asked each time. nullptr, with LastError, when the table cannot be read.
  RecordsetPtr OpenShape(const QString& table);
  // Runs the statement(s); true on success. Stops at the first failing statement.
  bool Execute(const QString& sql, int timeout = 600);
  // One statement with values bound to its parameters: each "?" outside quotes is the next
  // value (a null QVariant binds NULL). The text is not translated, so write SQL that both
  // engines take; values never become SQL text. The engine keeps the statement prepared, so a
  // loop over many rows of one shape pays the parse once.
  bool ExecuteBound(const QString& sql, const QVariantList& params);
  // The rows of one such statement, read whole as OpenRs reads them: a query run again and
  // again with other values keeps one prepared statement. nullptr, with LastError, on failure.
  RecordsetPtr OpenRsBound(const QString& sql, const QVariantList& params);
  // Inserts rows, each giving one value per column in the columns' order, into the table (a
  // plain name, as are the columns): on a data file, which answers at once, one prepared
  // insert run row by row; on a server, which waits a round trip for each statement, one
  // statement that carries every row as one JSON document. Each value reaches its column as
  // the text a bound value is sent as and is read by the column type's input, as a bound value
  // is, so the rows stored are the same; values a JSON text cannot carry as bound (bytes, a
  // text holding NUL) go in multi-row inserts of bound values instead. False, with LastError,
  // on failure (the rows of a failing call are then undone with the caller's transaction).
  bool InsertRows(const QString& table, const QStringList& columns, const std::vector<QVariantList>& rows);
  // Deletes every row of the table.
  bool ExecuteEx(const QString& tableName, int timeout = 600);

  // Names compare without case; "[Name]" is the same as "Name". False also when the question
  // could not be asked (LastError set).
  bool IsExistTable(const QString& name);
  bool IsExistView(const QString& name);
  // A file database holds one database: true when name is the open file's base name, file
  // name or path. On a server: a database of that name (without case) exists there.
  bool IsExistDB(const QString& name);
  // True when the question could be asked; `exists` tells the answer.
  bool IsExistTableEx(const QString& name, bool& exists);
  // The tables having a column of that name (without case). False, with LastError, when the
  // question could not be asked.
  bool TablesWithColumn(const QString& column, QStringList* tables);

  // Bodies of binary columns moved in blocks, so that a file of any size is never held whole
  // in memory: the column of the row whose keyColumn holds key. WriteBody stores `length`
  // bytes taken from source (SQLite: incremental blob I/O, within the engine's limit for one
  // value; PostgreSQL: a large object the value refers to). ReadBody hands the bytes to sink,
  // block by block, whichever form the value has (bytes kept in the row are read a block at a
  // time too); a Null value sets *isNull and gives no bytes. DropBody frees what a value keeps
  // outside its row (call it in the transaction that deletes the row). False, with LastError,
  // on failure.
  bool WriteBody(const QString& table, const QString& column, const QString& keyColumn, qint64 key,
                 qint64 length, const qxdb::BlockSource& source);
  bool ReadBody(const QString& table, const QString& column, const QString& keyColumn, qint64 key,
                const qxdb::BlockSink& sink, bool* isNull);
  bool DropBody(const QString& table, const QString& column, const QString& keyColumn, qint64 key);

  // Transactions nest: the outer BeginTrans starts one (taking the write lock at once), inner
  // ones are savepoints. A failed commit rolls the whole transaction back and says so.
  // When the engine gives up an open transaction after an error (SQLite after "database or
  // disk is full", an I/O error ...; PostgreSQL's aborted transaction), the transaction has
  // failed: Execute, OpenRs, BeginTrans and recordset writes are refused, each CommitTrans is
  // refused and RollbackTrans succeeds, until every level is closed; then the link works again.
  bool BeginTrans();
  // A transaction whose statements all read one state of the data, whatever others write
  // meanwhile (a savepoint when one is open already). Closed by CommitTrans or RollbackTrans.
  bool BeginSnapshot();
  bool CommitTrans();
  bool RollbackTrans();
  // True while a transaction (of any level) is open on this link.
  bool InTransaction() const;
  // The engine's text when a statement since the last outer BeginTrans (read after that
  // transaction's end too) was given up in a deadlock or a serialization failure with another
  // client (SQLSTATE 40P01, 40001); empty otherwise. Work that failed so is worth running again
  // whole.
  QString TransConflict() const;
  // The round trips to the server this connection has made since it connected (a pipeline of
  // statements is one); 0 on a file database or when closed. Benchmarks and tests take the
  // difference around an action to see what it costs over a network.
  quint64 RoundTrips() const;

  QString LastError() const;
  // How many times this link's counting worker opened its own connection to the file (tests).
  int CountAheadConnections() const;

 private:
  bool begin();  // clears LastError; false (with LastError) when not connected
  bool beginLevel(bool snapshot);
  bool beginWork();  // begin(), and false while the open transaction has failed
  void dropFailedLevel();
  bool fail(const QString& message);
  bool failStatement(const QString& engineMessage, const QString& original,
                     const QString& translated);
  bool runText(const QString& text, const QString& original);
  bool failUntranslated(const QString& refusal, const QString& sql);
  // sql with the engine's placeholders written in for its "?"; false (LastError set) when
  // params does not give one value for each.
  bool boundText(const QString& sql, const QVariantList& params, QString* out);
  // Translates a query, runs every statement but the last and gives the last one's text.
  bool translateForRows(const QString& sql, QString* lastText);
  // A body operation on the backend: the names checked as plain first, a failure noted on the
  // session (as a failed statement is) and kept as LastError.
  bool bodyWork(const QString& table, const QString& column, const QString& keyColumn,
                const std::function<bool(qxdb::Backend&, QString*)>& call);

  // The connection the settings name.
  qxdb::ConnectParams wanted() const;

  std::shared_ptr<qxdb::Session> session_;
  qxdb::ConnectParams connected_;
  // The counting worker of a data file's lists, made with the first list counted ahead and
  // dropped (its connection closed) when this link closes or connects elsewhere.
  std::unique_ptr<qxdb::CountAhead> countAhead_;
  // The count CountListSoon started, for the next paged list.
  struct EarlyCount {
    QString countSql;
    std::shared_ptr<qxdb::CountJob> job;
  } early_;
  void dropEarlyCount();
  // The last bound statement with the engine's placeholders written in: an import runs one
  // text for every row.
  struct BoundText {
    QString sql, mark, text;
    int params = 0;
  } bound_;
};

// Compaction of a file database.
class DataFileLink {
 public:
  int Kind = 0;  // 0 file database
  QString Source;
  QString Password;  // accepted, not used

  // Rebuilds the file in place (SQLite's VACUUM), giving the free pages back. `source` empty
  // means Source. SQLite always compacts into the file itself, so `overwrite` changes nothing.
  // False, with LastError, when the file is missing, is not a database, or is locked.
  bool CompactDatabase(const QString& source, bool overwrite);
  QString LastError() const { return lastError_; }

 private:
  QString lastError_;
};
