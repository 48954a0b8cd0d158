/*
 * Turns tokenized schema statements into Table structures and spells column types back as text.
 * ParseSchemaFile looks at the first words of each statement: a CREATE TABLE goes through a Parser
 * made for that statement, while views and indexes are stored unparsed. Inside the Parser, table()
 * calls column(), which calls type() and defaultValue(), all moving one shared token position
 * forward. Errors are thrown as InputError with a file and line, so parsing stops at the first
 * one.
 */
#include "Schema.h"

#include <cstdlib>

namespace qxmkdb {

// Only DECIMAL and VARCHAR carry numbers: length 18 and scale 4 give "DECIMAL(18,4)". The words
// are the ones Parser::type() accepts. The empty result after the switch is reached only by a
// value outside the enum.
std::string ColumnType::neutral() const {
  switch (kind) {
    case TypeKind::Int: return "INT";
    case TypeKind::SmallInt: return "SMALLINT";
    case TypeKind::BigInt: return "BIGINT";
    case TypeKind::Double: return "DOUBLE";
    case TypeKind::Currency: return "CURRENCY";
    case TypeKind::Decimal: return "DECIMAL(" + std::to_string(length) + "," + std::to_string(scale) + ")";
    case TypeKind::DateTime: return "DATETIME";
    case TypeKind::Boolean: return "BOOLEAN";
    case TypeKind::VarChar: return "VARCHAR(" + std::to_string(length) + ")";
    case TypeKind::Text: return "TEXT";
    case TypeKind::Blob: return "BLOB";
  }
  return {};
}

// Compares names without case and returns nullptr when no table matches. The pointer refers into
// the items vector, so adding an item may invalidate it.
const Table* Schema::findTable(const std::string& name) const {
  for (const SchemaItem& item : items)
    if (item.table && EqualsNoCase(item.table->name, name)) return &*item.table;
  return nullptr;
}

namespace {

// A recursive-descent parser for one statement. It holds a reference to the Statement, which must
// outlive it, but owns the tokens.
class Parser {
 public:
  explicit Parser(const Statement& st) : st_(st), tokens_(Tokenize(st)) {}

  // Looking past the end gives the last token again, so callers can look ahead without checking
  // the length; the token list must not be empty.
  const Token& peek(size_t ahead = 0) const {
    const size_t i = pos_ + ahead;
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
  }
  // The position never moves beyond the last token. The returned reference stays valid after the
  // step because the token list does not change once built.
  const Token& next() {
    const Token& t = peek();
    if (pos_ < tokens_.size() - 1) ++pos_;
    return t;
  }
  // Consumes the token only on a match; on false the position is unchanged and the caller can try
  // another word.
  bool accept(const char* word) {
    if (!peek().is(word)) return false;
    next();
    return true;
  }
  bool acceptPunct(char c) {
    if (peek().kind != Token::Punct || peek().text[0] != c) return false;
    next();
    return true;
  }
  [[noreturn]] void fail(const Token& at, const std::string& message) const {
    throw InputError(st_.file, at.line, message);
  }
  [[noreturn]] void expected(const std::string& what) const {
    const Token& t = peek();
    fail(t, "expected " + what + (t.kind == Token::End ? " at the end of the statement"
                                                       : " near '" + t.text + "'"));
  }
  void expect(const char* word) {
    if (!accept(word)) expected(std::string("'") + word + "'");
  }
  void expectPunct(char c) {
    if (!acceptPunct(c)) expected(std::string("'") + c + "'");
  }
  std::string name(const char* what) {
    if (peek().kind != Token::Word) expected(what);
    return next().text;
  }
  // Rejects anything but a number without a decimal point. Zero passes, as DECIMAL(10,0) needs it;
  // the callers check the ranges.
  int positiveNumber(const char* what) {
    const Token& t = peek();
    if (t.kind != Token::Number || t.text.find('.') != std::string::npos) expected(what);
    next();
    return std::atoi(t.text.c_str());
  }

  Table table();

 private:
  ColumnType type();
  DefaultValue defaultValue();
  Column column();

  const Statement& st_;
  std::vector<Token> tokens_;
  size_t pos_ = 0;
};

ColumnType Parser::type() {
  // Kept past the next() below so that a bad length, precision or unknown word is reported at the
  // line of the type itself.
  const Token& t = peek();
  if (t.kind != Token::Word) expected("a column type");
  const std::string word = Upper(next().text);
  ColumnType ct;
  if (word == "INT") ct.kind = TypeKind::Int;
  else if (word == "SMALLINT") ct.kind = TypeKind::SmallInt;
  else if (word == "BIGINT") ct.kind = TypeKind::BigInt;
  else if (word == "DOUBLE") ct.kind = TypeKind::Double;
  else if (word == "CURRENCY") ct.kind = TypeKind::Currency;
  else if (word == "DATETIME") ct.kind = TypeKind::DateTime;
  else if (word == "BOOLEAN") ct.kind = TypeKind::Boolean;
  else if (word == "TEXT") ct.kind = TypeKind::Text;
  else if (word == "BLOB") ct.kind = TypeKind::Blob;
  else if (word == "VARCHAR") {
    ct.kind = TypeKind::VarChar;
    expectPunct('(');
    ct.length = positiveNumber("the length of VARCHAR");
    if (ct.length < 1) fail(t, "VARCHAR needs a length of at least 1");
    expectPunct(')');
  } else if (word == "DECIMAL") {
    ct.kind = TypeKind::Decimal;
    expectPunct('(');
    ct.length = positiveNumber("the precision of DECIMAL");
    expectPunct(',');
    ct.scale = positiveNumber("the scale of DECIMAL");
    expectPunct(')');
    // DECIMAL(18,4) passes; DECIMAL(4,18) fails because the scale exceeds the precision.
    if (ct.length < 1 || ct.length > 38 || ct.scale > ct.length)
      fail(t, "DECIMAL(p,s) needs 1 <= p <= 38 and s <= p");
  } else {
    fail(t, "unknown column type '" + t.text +
                "' (use INT, SMALLINT, BIGINT, DOUBLE, CURRENCY, DECIMAL(p,s), DATETIME, BOOLEAN, "
                "VARCHAR(n), TEXT or BLOB)");
  }
  return ct;
}

DefaultValue Parser::defaultValue() {
  DefaultValue d;
  std::string sign;
  // The minus sign is a token of its own and is joined to the number's text, so DEFAULT -1 is
  // stored as "-1". Before anything but a number it is an error.
  if (acceptPunct('-')) sign = "-";
  const Token& t = peek();
  if (t.kind == Token::Number) {
    d.kind = DefaultValue::Number;
    d.text = sign + t.text;
  } else if (!sign.empty()) {
    expected("a number after '-'");
  } else if (t.kind == Token::String) {
    d.kind = DefaultValue::String;
    d.text = t.text;
  } else if (t.is("NULL")) {
    d.kind = DefaultValue::Null;
  } else if (t.is("CURRENT_TIMESTAMP")) {
    d.kind = DefaultValue::Now;
  } else {
    expected("a number, a 'string', NULL or CURRENT_TIMESTAMP after DEFAULT");
  }
  // One step consumes the value token for every accepted form; the other branches have already
  // thrown.
  next();
  return d;
}

Column Parser::column() {
  Column c;
  c.line = peek().line;
  c.name = name("a column name");
  c.type = type();
  // Column clauses may come in any order. The first token that starts none of them ends the loop
  // unconsumed, and table() then requires it to be a comma or closing parenthesis.
  for (;;) {
    // Taken before accept() moves on, so a repeated clause is reported at its own keyword.
    const Token& t = peek();
    if (accept("PRIMARY")) {
      expect("KEY");
      if (c.primaryKey) fail(t, "PRIMARY KEY given twice");
      c.primaryKey = true;
    } else if (accept("AUTOINCREMENT")) {
      c.autoIncrement = true;
    } else if (accept("NOT")) {
      expect("NULL");
      c.notNull = true;
    } else if (accept("DEFAULT")) {
      if (c.defaultValue) fail(t, "DEFAULT given twice");
      c.defaultValue = defaultValue();
    } else {
      break;
    }
  }
  // These combinations can be judged only after the loop, since AUTOINCREMENT may be written
  // before PRIMARY KEY.
  if (c.autoIncrement && (!c.primaryKey || c.type.kind != TypeKind::Int))
    throw InputError(st_.file, c.line, "column " + c.name + ": AUTOINCREMENT needs an INT PRIMARY KEY");
  if (c.autoIncrement && c.defaultValue)
    throw InputError(st_.file, c.line, "column " + c.name + ": an AUTOINCREMENT key takes no DEFAULT");
  if (c.defaultValue && c.defaultValue->kind == DefaultValue::Now && c.type.kind != TypeKind::DateTime)
    throw InputError(st_.file, c.line, "column " + c.name + ": DEFAULT CURRENT_TIMESTAMP needs a DATETIME column");
  return c;
}

Table Parser::table() {
  Table t;
  t.file = st_.file;
  t.line = st_.line;
  expect("CREATE");
  expect("TABLE");
  t.name = name("a table name");
  expectPunct('(');
  bool hasKey = false;
  // The body runs before the comma test, so a table needs at least one column, and a comma right
  // before the closing parenthesis fails for want of a column name.
  do {
    Column c = column();
    for (const Column& other : t.columns)
      if (EqualsNoCase(other.name, c.name))
        throw InputError(st_.file, c.line, "column " + c.name + " defined twice in " + t.name);
    if (c.primaryKey) {
      if (hasKey) throw InputError(st_.file, c.line, "table " + t.name + " has two primary keys");
      hasKey = true;
    }
    t.columns.push_back(std::move(c));
  } while (acceptPunct(','));
  expectPunct(')');
  // Without this check, text after the closing parenthesis would be silently ignored.
  if (peek().kind != Token::End) expected("the end of the statement");
  return t;
}

}  // namespace

// Appends to the given schema, so files parsed into the same one share the duplicate-table check
// and keep their order. If a statement throws, the items added before it remain.
void ParseSchemaFile(const std::vector<Statement>& statements, Schema& schema) {
  for (const Statement& st : statements) {
    Parser p(st);
    const Token& first = p.peek();
    if (first.is("CREATE") && p.peek(1).is("TABLE")) {
      Table t = p.table();
      // Must come before the push_back, which moves the table and would otherwise make it find
      // itself.
      if (schema.findTable(t.name))
        throw InputError(st.file, st.line, "table " + t.name + " defined twice");
      schema.items.push_back({std::move(t), {}});
    } else if (first.is("CREATE") &&
               (p.peek(1).is("VIEW") || p.peek(1).is("INDEX") ||
                (p.peek(1).is("UNIQUE") && p.peek(2).is("INDEX")))) {
      // The empty table marks the item as passed through. Names of views and indexes are not
      // compared with those of earlier items.
      schema.items.push_back({std::nullopt, st});
    } else {
      throw InputError(st.file, st.line,
                       "a schema file holds only CREATE TABLE, CREATE VIEW and CREATE INDEX "
                       "statements");
    }
  }
}

}  // namespace qxmkdb
