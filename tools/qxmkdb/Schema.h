#pragma once
// The neutral table definition: a small SQL subset read from the schema files, from which each
// database engine's DDL is generated.
//
//   CREATE TABLE Name (Col TYPE [PRIMARY KEY] [AUTOINCREMENT] [NOT NULL] [DEFAULT value], ...);
//   CREATE VIEW ... ;            CREATE [UNIQUE] INDEX ... ;      (passed through as written)
//
// TYPE is one of INT, SMALLINT, BIGINT, DOUBLE, CURRENCY, DECIMAL(p,s), DATETIME, BOOLEAN,
// VARCHAR(n), TEXT, BLOB. The recordset layer derives the field types from the declared type
// text, so no other spelling is accepted. DEFAULT takes a number, a 'string', NULL or
// CURRENT_TIMESTAMP (the local date and time when the row is inserted; DATETIME columns only).

#include <optional>
#include <string>
#include <vector>

#include "SqlScript.h"

namespace qxmkdb {

enum class TypeKind { Int, SmallInt, BigInt, Double, Currency, Decimal, DateTime, Boolean, VarChar, Text, Blob };

struct ColumnType {
  TypeKind kind = TypeKind::Int;
  int length = 0;     // VARCHAR(n); DECIMAL precision
  int scale = 0;      // DECIMAL scale
  bool isText() const { return kind == TypeKind::VarChar || kind == TypeKind::Text; }
  // The neutral spelling: "INT", "VARCHAR(50)", "DECIMAL(18,4)" ...
  std::string neutral() const;
};

struct DefaultValue {
  enum Kind { Number, String, Null, Now };
  Kind kind = Null;
  std::string text;  // the number as written, or the string's value
};

struct Column {
  std::string name;
  ColumnType type;
  bool primaryKey = false;
  bool autoIncrement = false;
  bool notNull = false;
  std::optional<DefaultValue> defaultValue;
  int line = 0;
};

struct Table {
  std::string name;
  std::vector<Column> columns;
  std::string file;
  int line = 0;
};

// One schema object in file order: a table, or a view or index passed through.
struct SchemaItem {
  std::optional<Table> table;
  Statement passThrough;  // when table is empty
};

struct Schema {
  std::vector<SchemaItem> items;
  const Table* findTable(const std::string& name) const;
};

// Parses the statements of one schema file into the schema; throws InputError.
void ParseSchemaFile(const std::vector<Statement>& statements, Schema& schema);

}  // namespace qxmkdb
