#include "Dialect.h"

#include "../../src/platform/db/MsSqlReserved.h"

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
    const std::string check = columnCheck(c);
    if (!check.empty()) sql += " " + check;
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

// PostgreSQL for the server edition. Names follow the program's convention (unquoted, so they
// fold to lower case; reserved words quoted in lower case); texts are citext so that codes
// and names compare without case as on the original server; yes/no and money columns use the
// domains yesno and currency of the functions script, by which the program recognises them.
class PgDialect : public Dialect {
 public:
  std::vector<std::string> tableExtras(const Table& table) const override {
    std::vector<std::string> out;
    for (const Column& c : table.columns) {
      if (!c.autoIncrement) continue;
      // Keys given by the program (largest + 1) must not collide with numbered ones.
      out.push_back("CREATE TRIGGER " + quoteName("qx_identity_" + table.name) +
                    " AFTER INSERT ON " + quoteName(table.name) +
                    " FOR EACH STATEMENT EXECUTE FUNCTION qx_identity_sync(" +
                    SqlStringLiteral(storedName(c.name)) + ")");
    }
    return out;
  }
  std::vector<std::string> rowFixups(const Table& table) const override {
    // Row files write yes as -1 (the stand-alone engine's true); the server's yes is 1.
    std::vector<std::string> out;
    for (const Column& c : table.columns)
      if (c.type.kind == TypeKind::Boolean)
        out.push_back("UPDATE " + quoteName(table.name) + " SET " + quoteName(c.name) + " = 1 WHERE " +
                      quoteName(c.name) + " <> 0 AND " + quoteName(c.name) + " <> 1");
    return out;
  }
  std::vector<std::string> schemaExtras(const Schema& schema) const override {
    // The schema's spelling of every table and column name: the server keeps them in lower
    // case, and the program's fields read back as the schema spells them. The first spelling
    // of a name wins.
    std::vector<std::string> out = {
        "CREATE TABLE IF NOT EXISTS qx_names (lname text PRIMARY KEY, name text NOT NULL)"};
    std::string values;
    auto add = [&](const std::string& name) {
      values += values.empty() ? "\n  (" : ",\n  (";
      values += SqlStringLiteral(storedName(name)) + ", " + SqlStringLiteral(name) + ")";
    };
    for (const SchemaItem& item : schema.items) {
      if (!item.table) continue;
      add(item.table->name);
      for (const Column& c : item.table->columns) add(c.name);
    }
    if (!values.empty())
      out.push_back("INSERT INTO qx_names (lname, name) VALUES" + values + "\nON CONFLICT (lname) DO NOTHING");
    return out;
  }

 protected:
  std::string quoteName(const std::string& name) const override {
    return mssql_reserved::PgIdentUtf8(name);
  }
  std::string columnCheck(const Column& c) const override {
    // The length of a VARCHAR(n) column, which citext does not carry: the program reads it
    // back from this check as the field's size.
    if (c.type.kind != TypeKind::VarChar) return {};
    return "CHECK (char_length(" + quoteName(c.name) + ") <= " + std::to_string(c.type.length) + ")";
  }
  std::string columnType(const ColumnType& type) const override {
    switch (type.kind) {
      case TypeKind::Int: return "integer";
      case TypeKind::SmallInt: return "smallint";
      case TypeKind::BigInt: return "bigint";
      case TypeKind::Double: return "double precision";
      case TypeKind::Currency: return "currency";
      case TypeKind::Decimal:
        return "numeric(" + std::to_string(type.length) + "," + std::to_string(type.scale) + ")";
      // Dates are kept to the second, as the stand-alone data files keep them.
      case TypeKind::DateTime: return "timestamp(0)";
      case TypeKind::Boolean: return "yesno";
      case TypeKind::VarChar:
      case TypeKind::Text: return "citext";
      case TypeKind::Blob: return "bytea";
    }
    return "text";
  }
  std::string autoKey(const Column&) const override {
    // BY DEFAULT: the program may still give a key itself.
    return "integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
  }
  std::string defaultValue(const DefaultValue& value) const override {
    switch (value.kind) {
      case DefaultValue::Number: return value.text;
      case DefaultValue::String: return SqlStringLiteral(value.text);
      case DefaultValue::Null: return "NULL";
      case DefaultValue::Now: return "LOCALTIMESTAMP(0)";
    }
    return "NULL";
  }

 private:
  // The name as the server stores it: quoted names keep their lowered form, plain ones fold.
  static std::string storedName(std::string name) {
    for (char& ch : name)
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return name;
  }
};

}  // namespace

std::unique_ptr<Dialect> MakeDialect(const std::string& name) {
  if (name == "sqlite") return std::make_unique<SqliteDialect>();
  if (name == "pg") return std::make_unique<PgDialect>();
  return nullptr;
}

}  // namespace qxmkdb
