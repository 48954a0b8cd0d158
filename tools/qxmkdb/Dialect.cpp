#include "Dialect.h"

namespace qxmkdb {

std::string SqlStringLiteral(const std::string& value) {
  std::string out = "'";
  for (char c : value) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

std::string Dialect::createTable(const Table& table) const {
  std::string sql = "CREATE TABLE " + quoteName(table.name) + " (";
  for (size_t i = 0; i < table.columns.size(); ++i) {
    const Column& c = table.columns[i];
    sql += i ? ",\n  " : "\n  ";
    sql += quoteName(c.name) + " ";
    if (c.autoIncrement) {
      sql += autoKey(c);
      continue;
    }
    sql += columnType(c.type);
    if (c.primaryKey) sql += " PRIMARY KEY";
    if (c.notNull) sql += " NOT NULL";
    if (c.defaultValue) sql += " DEFAULT " + defaultValue(*c.defaultValue);
  }
  return sql + "\n)";
}

std::string Dialect::statement(const SchemaItem& item) const {
  return item.table ? createTable(*item.table) : item.passThrough.text;
}

namespace {

class SqliteDialect : public Dialect {
 protected:
  std::string quoteName(const std::string& name) const override {
    // Quoted names stay case-insensitive in SQLite; quoting keeps words such as Left or Key
    // usable as column names.
    return "\"" + name + "\"";
  }
  std::string columnType(const ColumnType& type) const override {
    // The declared type is kept as written: the recordset layer reads it back through
    // sqlite3_column_decltype. Codes and names compare without case, as they did before.
    return type.neutral() + (type.isText() ? " COLLATE NOCASE" : "");
  }
  std::string autoKey(const Column&) const override {
    // The only spelling SQLite accepts for an auto-numbered key.
    return "INTEGER PRIMARY KEY AUTOINCREMENT";
  }
  std::string defaultValue(const DefaultValue& value) const override {
    switch (value.kind) {
      case DefaultValue::Number: return value.text;
      case DefaultValue::String: return SqlStringLiteral(value.text);
      case DefaultValue::Null: return "NULL";
      // Dates are stored as local-time text 'yyyy-MM-dd HH:mm:ss'; CURRENT_TIMESTAMP would be UTC.
      case DefaultValue::Now: return "(datetime('now','localtime'))";
    }
    return "NULL";
  }
};

}  // namespace

std::unique_ptr<Dialect> MakeDialect(const std::string& name) {
  if (name == "sqlite") return std::make_unique<SqliteDialect>();
  return nullptr;
}

}  // namespace qxmkdb
