#pragma once
// The statements behind a paged recordset: a count of the query's rows taken apart from the
// rows, and windows of rows read with LIMIT and OFFSET in an order that does not change between
// two fetches. All text here is in the engine's own dialect (after translation); SQLite and
// PostgreSQL both take it.
#include <QString>
#include <functional>
#include <vector>

#include "platform/db/DbBackend.h"

namespace qxdb {

// Rows in one window of a paged recordset: whole pages, and at least about a hundred rows so
// that a small page size does not mean a fetch every few rows.
long PageWindowRows(long pageSize);

// The window statement of the ordered query: its parameters are the number of rows and the
// number skipped (PageWindowParams), so that every window of a list runs one prepared statement.
QString PageWindowSql(Backend& backend, const QString& pageSql);
QVariantList PageWindowParams(long first, long count);

// The count of a list (countSql) and its window (windowSql, with its PageWindowParams) read by
// one statement: on a server, one round trip instead of two. The count comes with each row,
// so an empty window reads as an empty list: for the first window only. *meta and *values are
// the window's alone. False with *error.
bool ReadCountedFirstWindow(Backend& backend, const QString& countSql, const QString& windowSql,
                            const QVariantList& params, std::vector<ColumnMeta>* meta,
                            RowValues* values, long* rows, long* total, QString* error);

// Runs one statement with its parameters and reads its whole result; false with *error.
bool ReadResult(Backend& backend, const QString& sql, std::vector<ColumnMeta>* meta,
                RowValues* values, long* rows, QString* error,
                const QVariantList& params = QVariantList());
// The same for a statement whose columns the caller knows already (the next window of a list):
// they are counted in *columns, not described, which on a server costs a look at every
// column's table. Its rows are taken as the server sends them (Statement::readAsSent); a
// statement that fails part of the way leaves *values empty. `onRow`, when given, is called
// after each row is appended with the position of the row's first value in *values.
bool ReadRows(Backend& backend, const QString& sql, const QVariantList& params, int* columns,
              RowValues* values, long* rows, QString* error,
              const std::function<void(qsizetype)>& onRow = nullptr);

// True when the text holds more than one statement.
bool HoldsSeveralStatements(const QString& text);

// The statement without its trailing ";" and blanks.
QString StatementBody(const QString& statement);

// From one SELECT statement: the query to page (the statement's own ORDER BY kept, followed on
// engines without a stable order of ties by the key of its tables, or every column when the
// result does not show whole keys, so that pages neither skip nor repeat rows; without an
// ORDER BY, that key order) and the statement counting its rows. False with *error when the
// statement cannot be described (a syntax error, a vanished table). *reverseSql is the same
// query in exactly the reverse order, for windows nearer the end of the list than its start;
// empty when the order cannot be reversed with certainty (ties not closed by a key, an order
// term it does not understand).
bool MakePagedSql(Backend& backend, const QString& statement, QString* pageSql,
                  QString* reverseSql, QString* countSql, QString* error);
// The same, with what closes the list's order kept for the connection (Session::pagedOrders)
// while its schema is unchanged: a list opened again, or with another condition, is not
// described by the server again.
bool MakePagedSql(Session& session, const QString& statement, QString* pageSql,
                  QString* reverseSql, QString* countSql, QString* error);

}  // namespace qxdb
