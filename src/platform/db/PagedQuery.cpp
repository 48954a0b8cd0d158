#include "platform/db/PagedQuery.h"

#include <QSet>
#include <functional>

#include "platform/db/SqlTok.h"

namespace qxdb {

namespace {

constexpr long kPqMinWindowRows = 100;
// Lists whose order is kept per connection; past this many the keeping starts over.
constexpr int kPqKeptPlans = 64;

// One term of an ORDER BY read the other way: ASC and DESC swapped (a term without either
// is ascending), and an explicit NULLS FIRST or LAST swapped with it, so that the flipped order
// is the exact reverse of the term's order on SQLite and PostgreSQL alike (both place NULLs at
// one end by default, the end that flips with the direction). False for what cannot be
// flipped with certainty (USING an operator, a term ending in something unexpected).
bool PqFlipTerm(const sqltok::Nodes& nodes, int b, int e, QString* out) {
  const QVector<int> sig = sqltok::SigIndices(nodes, b, e);
  int last = sig.size() - 1;
  QString nulls;
  if (last >= 1 && nodes[sig[last - 1]].isWord("NULLS")) {
    if (nodes[sig[last]].isWord("FIRST")) nulls = QStringLiteral(" NULLS LAST");
    else if (nodes[sig[last]].isWord("LAST")) nulls = QStringLiteral(" NULLS FIRST");
    else return false;
    last -= 2;
  }
  if (last < 0) return false;
  QString direction = QStringLiteral(" DESC");
  if (nodes[sig[last]].isWord("DESC") || nodes[sig[last]].isWord("ASC")) {
    if (nodes[sig[last]].isWord("DESC")) direction = QStringLiteral(" ASC");
    --last;
  }
  if (last < 0) return false;
  // The ordering words are understood only at the end of the term.
  for (int k = 0; k <= last; ++k)
    if (nodes[sig[k]].isWord("USING") || nodes[sig[k]].isWord("NULLS") ||
        nodes[sig[k]].isWord("ASC") || nodes[sig[k]].isWord("DESC"))
      return false;
  *out = sqltok::Render(nodes, sig.first(), sig[last], sqltok::LineComments::AsBlock) + direction + nulls;
  return true;
}

// Runs one statement and reads its whole result; `onRow`, when given, is called after each
// row is appended with the position of the row's first value. Without `meta` the columns are
// only counted (*columns), not described: the server is asked nothing about their tables.
bool PqReadRows(Backend& backend, const QString& sql, const QVariantList& params,
                std::vector<ColumnMeta>* meta, int* columns, RowValues* values, long* rows, QString* error,
                const std::function<void(qsizetype)>& onRow) {
  auto st = PrepareBound(backend, sql, params, error);
  if (!st) return false;
  // Rows that need no description are converted as the server sends them.
  if (!meta) st->readAsSent();
  StepResult r = st->step();
  if (r == StepResult::Error) {
    *error = st->errorMessage();
    return false;
  }
  if (meta) *meta = st->columns();
  *columns = meta ? int(meta->size()) : st->columnCount();
  values->clear();
  *rows = 0;
  if (const long known = st->rowsKnown(); known > 0) values->reserve(known * qsizetype(*columns));
  while (r == StepResult::Row) {
    const qsizetype start = values->size();
    st->appendRow(*values);
    if (onRow) onRow(start);
    ++*rows;
    r = st->step();
  }
  if (r == StepResult::Error) {
    // A statement that fails on the way leaves no rows: none of a result is half read.
    *error = st->errorMessage();
    values->clear();
    *rows = 0;
    return false;
  }
  return true;
}

// A SELECT statement taken apart for paging.
struct PqParts {
  QString body;       // without its trailing ";" and blanks
  QString unordered;  // the body without its own ORDER BY
  QString shape;      // the body without its condition: the same for every condition
  QStringList flipped;  // its ORDER BY terms read the other way; empty when it cannot be flipped
  bool ordered = false;  // it ends in its own ORDER BY at the top level (not in a subquery)
  bool limited = false;  // it limits its own rows at the top level
};

PqParts PqSplit(const QString& statement) {
  PqParts parts;
  sqltok::Options options;
  options.dateLiterals = false;
  const sqltok::Nodes nodes = sqltok::Nest(sqltok::Tokenize(statement, options));
  const int end = sqltok::StmtEnd(nodes);
  const int order = sqltok::FindWord(nodes, 0, end, {"ORDER"});
  parts.ordered = order >= 0;
  parts.limited = sqltok::FindWord(nodes, 0, end, {"LIMIT", "OFFSET", "FETCH"}) >= 0;
  parts.body = sqltok::Render(nodes, 0, end - 1);
  parts.unordered = sqltok::Render(nodes, 0, (order >= 0 ? order : end) - 1);
  if (order >= 0) {
    const int by = sqltok::NextSig(nodes, order);
    if (by >= 0 && nodes[by].isWord("BY")) {
      for (const auto& [b, e] : sqltok::SplitCommas(nodes, by + 1, end)) {
        QString term;
        if (!PqFlipTerm(nodes, b, e, &term)) {
          parts.flipped.clear();
          break;
        }
        parts.flipped << term;
      }
    }
  }
  // The condition decides which rows, never which columns: lists that differ only in it (a
  // search, another department) share their columns and keys. A compound statement has a
  // condition in each member and keeps its whole text.
  parts.shape = parts.body;
  const int where = sqltok::FindWord(nodes, 0, end, {"WHERE"});
  if (where >= 0 && sqltok::FindWord(nodes, 0, end, {"UNION", "INTERSECT", "EXCEPT"}) < 0) {
    int after = sqltok::FindWord(nodes, where + 1, end,
                                 {"GROUP", "HAVING", "WINDOW", "ORDER", "LIMIT", "OFFSET", "FETCH", "FOR"});
    if (after < 0) after = end;
    parts.shape = sqltok::Render(nodes, 0, where - 1) + QStringLiteral(" WHERE ? ") +
                  sqltok::Render(nodes, after, end - 1);
  }
  return parts;
}

// The positions that make a total order of the result: the key columns of every table it
// shows when it shows each whole key, otherwise every column. A computed column (a looked-up
// name, a figure) adds no row of its own, so it needs no key: ordering by it as well would make
// the engine sort the whole list for a far page instead of walking its index, and fails on
// values that have no order.
bool PqStableOrder(Backend& backend, const QString& body, QStringList* order, QString* error) {
  std::vector<ColumnMeta> meta;
  RowValues none;
  long rows = 0;
  if (!ReadResult(backend, body + QStringLiteral(" LIMIT 0"), &meta, &none, &rows, error))
    return false;
  QStringList positions;
  bool wholeKeys = !meta.empty();
  QSet<QString> tablesSeen;
  for (const ColumnMeta& m : meta) {
    if (m.baseTable.isEmpty()) continue;
    const QString table = (m.baseSchema + QLatin1Char('.') + m.baseTable).toCaseFolded();
    if (tablesSeen.contains(table)) continue;
    tablesSeen.insert(table);
    TableMeta tm;
    QString ignored;
    if (!backend.tableInfo(m.baseSchema, m.baseTable, &tm, &ignored) || tm.primaryKey.isEmpty()) {
      wholeKeys = false;
      break;
    }
    for (const QString& key : tm.primaryKey) {
      int found = -1;
      for (size_t c = 0; c < meta.size() && found < 0; ++c)
        if (meta[c].baseTable.compare(m.baseTable, Qt::CaseInsensitive) == 0 &&
            meta[c].baseSchema.compare(m.baseSchema, Qt::CaseInsensitive) == 0 &&
            meta[c].baseColumn.compare(key, Qt::CaseInsensitive) == 0)
          found = static_cast<int>(c);
      if (found < 0) {
        wholeKeys = false;
        break;
      }
      positions << QString::number(found + 1);
    }
    if (!wholeKeys) break;
  }
  if (tablesSeen.isEmpty()) wholeKeys = false;  // computed columns alone: nothing keys a row
  if (!wholeKeys) {
    positions.clear();
    for (size_t c = 0; c < meta.size(); ++c) positions << QString::number(c + 1);
  }
  *order = positions;
  return true;
}

}  // namespace

QString StatementBody(const QString& statement) { return PqSplit(statement).body; }

long PageWindowRows(long pageSize) {
  if (pageSize < 1) pageSize = 1;
  if (pageSize >= kPqMinWindowRows) return pageSize;
  return (kPqMinWindowRows + pageSize - 1) / pageSize * pageSize;
}

QString PageWindowSql(Backend& backend, const QString& pageSql) {
  return QStringLiteral("%1 LIMIT %2 OFFSET %3")
      .arg(pageSql, backend.placeholder(1), backend.placeholder(2));
}

QVariantList PageWindowParams(long first, long count) {
  return {QVariant(qlonglong(count)), QVariant(qlonglong(first))};
}

bool ReadCountedFirstWindow(Backend& backend, const QString& countSql, const QString& windowSql,
                            const QVariantList& params, std::vector<ColumnMeta>* meta,
                            RowValues* values, long* rows, long* total, QString* error) {
  // The count is a subquery of its own, run once; the window's rows keep their order through
  // the plain scan of the ordered subquery.
  const QString sql = QStringLiteral("SELECT (%1) AS qx_total, qx_window.* FROM (%2) AS qx_window")
                          .arg(countSql, windowSql);
  *total = 0;
  // Each row's count is taken off as the row arrives: the window's values are never copied.
  const auto takeCount = [&](qsizetype rowStart) {
    if (*rows == 0) *total = values->at(rowStart).toLongLong();
    values->remove(rowStart);
  };
  int columns = 0;
  if (!PqReadRows(backend, sql, params, meta, &columns, values, rows, error, takeCount)) return false;
  if (meta->empty()) {
    *error = QStringLiteral("the list's rows could not be counted");
    return false;
  }
  meta->erase(meta->begin());
  return true;
}

bool HoldsSeveralStatements(const QString& text) {
  // A list's statement seldom holds a semicolon at all; tokenizing it to find none costs a
  // list's opening a millisecond.
  if (!text.contains(QLatin1Char(';'))) return false;
  sqltok::Options options;
  options.dateLiterals = false;
  const sqltok::Nodes nodes = sqltok::Nest(sqltok::Tokenize(text, options));
  const int end = sqltok::StmtEnd(nodes);
  for (int i = 0; i < end; ++i)
    if (nodes[i].isPunct(QLatin1Char(';'))) return true;
  return false;
}

bool ReadResult(Backend& backend, const QString& sql, std::vector<ColumnMeta>* meta,
                RowValues* values, long* rows, QString* error, const QVariantList& params) {
  int columns = 0;
  return PqReadRows(backend, sql, params, meta, &columns, values, rows, error, nullptr);
}

bool ReadRows(Backend& backend, const QString& sql, const QVariantList& params, int* columns,
              RowValues* values, long* rows, QString* error, const std::function<void(qsizetype)>& onRow) {
  return PqReadRows(backend, sql, params, nullptr, columns, values, rows, error, onRow);
}

namespace {

// The paging statements of a statement taken apart; *order the positions that close its order,
// worked out unless `kept` gives them.
bool PqMake(Backend& backend, const PqParts& parts, const QStringList* kept, QStringList* order,
            QString* pageSql, QString* reverseSql, QString* countSql, QString* error) {
  // A statement that limits its own rows is paged as a whole; its order is its own.
  const QString body =
      parts.limited ? QStringLiteral("SELECT * FROM (%1) AS qx_paged").arg(parts.body) : parts.body;
  // Where the engine may order tied rows differently in each window, the statement's own
  // order ends with the key; else pages would skip some rows and repeat others. (SQLite keeps
  // its plan's order: adding the key there would only cost a sort on far pages.)
  order->clear();
  if (kept) {
    *order = *kept;
  } else if (!parts.limited && (!parts.ordered || !backend.stableTies()) &&
             !PqStableOrder(backend, parts.unordered, order, error)) {
    return false;
  }
  *pageSql = body;
  if (!order->isEmpty())
    *pageSql += (parts.ordered ? QStringLiteral(", ") : QStringLiteral(" ORDER BY ")) +
                order->join(QLatin1Char(','));
  // The same list from its end: only where the order is total (the key closes it), so that
  // reading it backwards gives exactly the rows forwards in reverse.
  reverseSql->clear();
  if (!order->isEmpty() && (!parts.ordered || !parts.flipped.isEmpty())) {
    QStringList flipped = parts.flipped;
    for (const QString& position : *order) flipped << position + QStringLiteral(" DESC");
    *reverseSql = parts.unordered + QStringLiteral(" ORDER BY ") + flipped.join(QStringLiteral(", "));
  }
  // Counted without the order: an ordered subquery is read row by row, an unordered one lets
  // the engine count from its smallest index.
  *countSql = QStringLiteral("SELECT COUNT(*) FROM (%1) AS qx_counted").arg(parts.limited ? body : parts.unordered);
  return true;
}

}  // namespace

bool MakePagedSql(Backend& backend, const QString& statement, QString* pageSql,
                  QString* reverseSql, QString* countSql, QString* error) {
  QStringList order;
  return PqMake(backend, PqSplit(statement), nullptr, &order, pageSql, reverseSql, countSql, error);
}

bool MakePagedSql(Session& session, const QString& statement, QString* pageSql,
                  QString* reverseSql, QString* countSql, QString* error) {
  Backend& backend = *session.backend;
  const quint64 generation = backend.schemaGeneration();
  if (generation == 0) return MakePagedSql(backend, statement, pageSql, reverseSql, countSql, error);
  if (session.pagedOrdersGeneration != generation) {
    session.pagedOrders.clear();
    session.pagedOrdersGeneration = generation;
  }
  const PqParts parts = PqSplit(statement);
  QStringList order;
  auto kept = session.pagedOrders.constFind(parts.shape);
  if (kept != session.pagedOrders.cend())
    return PqMake(backend, parts, &*kept, &order, pageSql, reverseSql, countSql, error);
  if (!PqMake(backend, parts, nullptr, &order, pageSql, reverseSql, countSql, error)) return false;
  // Describing the statement may itself have met a schema change (a prepared statement made
  // again): only what was learnt under an unchanged schema is kept.
  if (backend.schemaGeneration() != generation) return true;
  if (session.pagedOrders.size() >= kPqKeptPlans) session.pagedOrders.clear();
  session.pagedOrders.insert(parts.shape, order);
  return true;
}

}  // namespace qxdb
