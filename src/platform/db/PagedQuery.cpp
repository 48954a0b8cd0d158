#include "platform/db/PagedQuery.h"

#include <QSet>

#include "platform/db/SqlTok.h"

namespace qxdb {

namespace {

constexpr long kPqMinWindowRows = 100;

// The statement without its trailing ";" and blanks, and whether it ends in its own ORDER BY
// or LIMIT at the top level (not inside a subquery). *unordered (when given) is the statement
// without that ORDER BY.
QString PqStatementBody(const QString& statement, bool* ordered, bool* limited,
                        QString* unordered = nullptr) {
  sqltok::Options options;
  options.dateLiterals = false;
  const sqltok::Nodes nodes = sqltok::Nest(sqltok::Tokenize(statement, options));
  const int end = sqltok::StmtEnd(nodes);
  const int order = sqltok::FindWord(nodes, 0, end, {"ORDER"});
  *ordered = order >= 0;
  *limited = sqltok::FindWord(nodes, 0, end, {"LIMIT", "OFFSET", "FETCH"}) >= 0;
  if (unordered) *unordered = sqltok::Render(nodes, 0, (order >= 0 ? order : end) - 1);
  return sqltok::Render(nodes, 0, end - 1);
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

QString StatementBody(const QString& statement) {
  bool ordered = false, limited = false;
  return PqStatementBody(statement, &ordered, &limited);
}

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

bool HoldsSeveralStatements(const QString& text) {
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
  auto st = PrepareBound(backend, sql, params, error);
  if (!st) return false;
  StepResult r = st->step();
  if (r == StepResult::Error) {
    *error = st->errorMessage();
    return false;
  }
  *meta = st->columns();
  values->clear();
  *rows = 0;
  while (r == StepResult::Row) {
    st->appendRow(*values);
    ++*rows;
    r = st->step();
  }
  if (r == StepResult::Error) {
    *error = st->errorMessage();
    return false;
  }
  return true;
}

bool MakePagedSql(Backend& backend, const QString& statement, QString* pageSql,
                  QString* countSql, QString* error) {
  bool ordered = false, limited = false;
  QString unordered;
  QString body = PqStatementBody(statement, &ordered, &limited, &unordered);
  // A statement that limits its own rows is paged as a whole; its order is its own.
  if (limited) body = QStringLiteral("SELECT * FROM (%1) AS qx_paged").arg(body);
  // Where the engine may order tied rows differently in each window, the statement's own
  // order ends with the key; else pages would skip some rows and repeat others. (SQLite keeps
  // its plan's order: adding the key there would only cost a sort on far pages.)
  QStringList order;
  if (!limited && (!ordered || !backend.stableTies()) && !PqStableOrder(backend, unordered, &order, error))
    return false;
  *pageSql = body;
  if (!order.isEmpty())
    *pageSql += (ordered ? QStringLiteral(", ") : QStringLiteral(" ORDER BY ")) + order.join(QLatin1Char(','));
  // Counted without the order: an ordered subquery is read row by row, an unordered one lets
  // the engine count from its smallest index.
  *countSql = QStringLiteral("SELECT COUNT(*) FROM (%1) AS qx_counted").arg(limited ? body : unordered);
  return true;
}

}  // namespace qxdb
