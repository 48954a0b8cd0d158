#pragma once
// The shipped structure of a database (the template file the build makes, or the server
// script) and a file's own structure, as the upgrade compares them: tables with their columns,
// indexes and views, each with the statement that makes it.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class DataLink;

namespace upgrade_detail {

struct ShippedTable {
  QString name;
  QString sql;              // the statement that makes the table
  QStringList columns;      // column names, in order
  QStringList columnDefs;   // the text after each column's name (type, default ...)
};

struct ShippedObject {
  QString name;
  QString table;  // indexes: the table they are on
  QString sql;
};

// A shipped row table: the column names and every row's values.
struct ShippedRows {
  QStringList columns;
  QList<QVariantList> rows;
  int indexOf(const QString& column) const;
};

struct Shipped {
  int engine = 0;  // 0 SQLite template file, 1 server script
  QString source;
  QString error;   // why it could not be read; empty when it was
  QList<ShippedTable> tables;
  QList<ShippedObject> indexes;
  QList<ShippedObject> views;
  QList<ShippedObject> triggers;         // server script: a table's triggers
  QStringList prelude;                   // server script: the functions and types, rerun
  QHash<QString, QStringList> inserts;   // server script: lower-case table -> INSERT statements
  int release = 0;                       // the schema release the shipped rows carry
  std::shared_ptr<DataLink> link;        // SQLite template, open for its rows

  const ShippedTable* table(const QString& name) const;
  // The rows the template or the script ships for the table; through `work` (the file being
  // upgraded) on the server, where they are laid into a scratch table there.
  bool rowsOf(const QString& table, DataLink& work, ShippedRows* out, QString* error) const;
};

// Reads the shipped structure from a SQLite template file or a server script (".sql").
Shipped LoadShipped(const QString& source);

// The statements of a server script, split at the semicolons outside quotes, dollar quotes
// and comments, each without its leading comments.
QStringList SplitSqlScript(const QString& text);

// Parses "CREATE TABLE name (col def, ...)" into the table; false when it is not one.
bool ParseCreateTable(const QString& sql, ShippedTable* table);

// A file's structure as far as the comparison needs it (names compared without case).
struct FileSchema {
  QHash<QString, QStringList> columns;  // lower-case table -> lower-case column names
  QHash<QString, QString> views;        // lower-case view -> its statement (SQLite), "" (server)
  QStringList indexes;                  // lower-case names
  QStringList triggers;                 // lower-case names (server)
  QString error;
};
FileSchema ReadFileSchema(DataLink& db, const Shipped& shipped);

// The differences of the file from the shipped structure, one line each ("表 X", "列 X.Y",
// "索引 I", "视图 V"). Views count only where the statement can be compared (SQLite).
QStringList Differences(const Shipped& shipped, const FileSchema& file);

// "name" quoted for the engine (the server folds unquoted names to lower case).
QString QuoteName(const DataLink& db, const QString& name);

}  // namespace upgrade_detail
