#pragma once
// DDL of one database engine generated from the neutral definition. An engine is a type
// mapping plus a few spellings; the assembly of a CREATE TABLE statement is shared.

#include <memory>
#include <string>
#include <vector>

#include "Schema.h"

namespace qxmkdb {

class Dialect {
 public:
  virtual ~Dialect() = default;

  std::string createTable(const Table& table) const;
  // The statement text of a schema item (table DDL, or a view or index as written).
  std::string statement(const SchemaItem& item) const;
  // Statements that follow a table's CREATE TABLE (triggers ...).
  virtual std::vector<std::string> tableExtras(const Table&) const { return {}; }
  // Statements that follow the rows of every table, putting values the row files write in
  // the neutral form into this engine's form.
  virtual std::vector<std::string> rowFixups(const Table&) const { return {}; }
  // Statements that follow the whole schema.
  virtual std::vector<std::string> schemaExtras(const Schema&) const { return {}; }

 protected:
  virtual std::string quoteName(const std::string& name) const = 0;
  // The column's type as declared in this engine, with its collation where it has one.
  virtual std::string columnType(const ColumnType& type) const = 0;
  // The whole definition (after the name) of an auto-numbered key column.
  virtual std::string autoKey(const Column& column) const = 0;
  virtual std::string defaultValue(const DefaultValue& value) const = 0;
  // A CHECK clause for the column, or empty.
  virtual std::string columnCheck(const Column&) const { return {}; }
};

// "sqlite" or "pg"; nullptr for a name this tool does not know.
std::unique_ptr<Dialect> MakeDialect(const std::string& name);

std::string SqlStringLiteral(const std::string& value);

}  // namespace qxmkdb
