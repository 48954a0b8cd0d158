/*
 * Turns a statement written for Access or in SQL Server style into the SQLite statements that do
 * the same work. ToSqlite tokenizes the text, nests it into a tree of nodes, splits an ALTER TABLE
 * that adds several columns, and hands each piece to TranslateOne. The passes there share that one
 * tree and edit it in place, so their order matters: a piece that is finished becomes a Text node,
 * which the token pass skips and the expression parser takes as a single operand. DELETE and
 * UPDATE over joins are written out as new text instead. The result is a list to be run in order,
 * and input that is incomplete or unbalanced comes back unchanged.
 */
#include "platform/db/AccessSql.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QTime>

#include "platform/db/SqlTok.h"

// Access (Jet) SQL to SQLite. The statement is tokenized and nested by parentheses; the passes
// below rewrite only the tokens and shapes they recognise, so everything else (strings,
// comments, SQLite's own syntax) reaches SQLite as written.
//
//   1. DDL column definitions (CREATE TABLE, ALTER TABLE ADD): types unbracketed, defaults
//      that call date()/now() made SQLite expressions, text columns COLLATE NOCASE.
//   2. Token rewrites: [names], #dates#, True/False, Access functions whose names clash
//      with SQLite's own or with its keywords.
//   3. Expressions: "&", "+" on texts, "\" and Mod with Access precedence.
//   4. Statement shapes: TOP, SELECT INTO, DELETE and UPDATE over joins.

namespace AccessSql {
namespace xlate {

using namespace sqltok;

// ---- vocabulary -----------------------------------------------------------------------------

bool IsKeyword(const QString& word) {
  // These words end a name, an alias or an expression, so adding or removing one changes where the
  // parsers below stop. "left" and "right" are in the list although they are functions too; that
  // works because TokenPass renames the calls to qx_left and qx_right before any expression is
  // parsed. "mod" and "null" are left out on purpose of parsing: Mod is picked up as an operator,
  // Null as an operand.
  static const QSet<QString> words = {
      "select",    "distinct", "distinctrow", "all",        "top",     "percent",    "from",    "where",
      "group",     "order",    "by",          "having",     "as",      "on",         "join",    "inner",
      "left",      "right",    "outer",       "full",       "cross",   "natural",    "union",   "except",
      "intersect", "into",     "values",      "insert",     "update",  "delete",     "set",     "and",
      "or",        "not",      "xor",         "eqv",        "imp",     "is",         "like",    "glob",
      "regexp",    "match",    "in",          "between",    "exists",  "case",       "when",    "then",
      "else",      "end",      "asc",         "desc",       "limit",   "offset",     "create",  "alter",
      "drop",      "table",    "default",     "constraint", "primary", "unique",     "foreign", "references",
      "collate",   "escape",   "with",        "transform",  "pivot",   "parameters", "using"};
  return words.contains(word.toLower());
}

// Accepts both bracketed and double-quoted names because it serves on both sides of TokenPass: the
// DDL pass still sees [name], while the expression and statement passes see "name". A bare word
// counts only when it is no keyword, which is what keeps INNER or WHERE from being read as an
// alias.
bool IsNameNode(const Node& n) {
  return n.type == Node::Leaf && ((n.tok.kind == Kind::Word && !IsKeyword(n.tok.text)) ||
                                  n.tok.kind == Kind::DQuote || n.tok.kind == Kind::Bracket);
}

// The Access functions registered on the connection (under these names or a qx_ name).
bool IsAccessFunction(const QString& lowerName) {
  // The lookup is by lower-case name, so the caller must lower it first. Being listed here makes
  // RewriteFunctionCall read double-quoted arguments as text; for a function not listed they stay
  // names.
  static const QSet<QString> names = {
      "iif",  "nz",    "isnull", "now",   "date",      "time",   "datediff", "dateadd", "dateserial",
      "year", "month", "day",    "hour",  "minute",    "second", "weekday",  "format",  "val",
      "cstr", "cint",  "clng",   "cdbl",  "cdate",     "cbool",  "mid",      "left",    "right",
      "len",  "instr", "trim",   "ltrim", "rtrim",     "ucase",  "lcase",    "int",     "fix",
      "abs",  "round", "sgn",    "space", "isnumeric", "isdate", "str",      "replace"};
  return names.contains(lowerName);
}

// Functions whose result is text: a "+" with one of them as operand is Access's text "+".
bool IsTextFunction(const QString& lowerName) {
  // Asked after TokenPass has renamed calls, hence the qx_ names. Plain "left" is missing since it
  // is renamed whatever its arguments, while "trim" stands here twice because only its
  // one-argument form is renamed.
  static const QSet<QString> names = {"cstr",  "str",   "qx_trim", "qx_ltrim",   "qx_rtrim", "trim",
                                      "ltrim", "rtrim", "qx_left", "qx_right",   "mid",      "qx_format",
                                      "ucase", "lcase", "space",   "qx_replace", "qx_cat",   "substr",
                                      "upper", "lower", "printf"};
  return names.contains(lowerName);
}

// DateDiff(d, ...) as the server dialect writes it: the bare interval word.
QString IntervalOfWord(const QString& word) {
  // Returns an empty string for an unknown word, and the caller then leaves the argument alone.
  // The one-letter forms are easy to confuse: "m" is month and "mi" or "n" is minute, "y" is day
  // of the year and "yy" or "yyyy" is year.
  static const QHash<QString, QString> map = {
      {"yyyy", "yyyy"}, {"yy", "yyyy"}, {"year", "yyyy"}, {"q", "q"}, {"qq", "q"}, {"quarter", "q"},
      {"m", "m"},       {"mm", "m"},    {"month", "m"},   {"y", "y"}, {"dy", "y"}, {"dayofyear", "y"},
      {"d", "d"},       {"dd", "d"},    {"day", "d"},     {"w", "w"}, {"dw", "w"}, {"weekday", "w"},
      {"ww", "ww"},     {"wk", "ww"},   {"week", "ww"},   {"h", "h"}, {"hh", "h"}, {"hour", "h"},
      {"n", "n"},       {"mi", "n"},    {"minute", "n"},  {"s", "s"}, {"ss", "s"}, {"second", "s"}};
  return map.value(word.toLower());
}

// DEFAULT expressions must not call functions of ours: other programs open the files too.
QString DdlDateExpr(const QString& lowerName) {
  // The three forms produce the same "yyyy-MM-dd HH:mm:ss" layout that TokenPass writes for a
  // #date# literal, so stored defaults and literals compare correctly as text. A date alone gets
  // midnight, a time alone gets the day 1899-12-30. An empty result means the name is not a date
  // function.
  if (lowerName == QLatin1String("date"))
    return QStringLiteral("strftime('%Y-%m-%d 00:00:00','now','localtime')");
  if (lowerName == QLatin1String("now") || lowerName == QLatin1String("getdate"))
    return QStringLiteral("strftime('%Y-%m-%d %H:%M:%S','now','localtime')");
  if (lowerName == QLatin1String("time"))
    return QStringLiteral("strftime('1899-12-30 %H:%M:%S','now','localtime')");
  return QString();
}

bool IsTextType(const QString& lowerType) {
  static const QSet<QString> types = {
      "char",     "nchar",  "varchar",   "nvarchar", "text",      "ntext", "memo",     "longtext",
      "longchar", "string", "character", "varchar2", "nvarchar2", "clob",  "tinytext", "mediumtext"};
  return types.contains(lowerType);
}

// ---- date literals --------------------------------------------------------------------------

int TwoDigitYear(int y, int digits) {
  // The digits are counted in the text, not in the number: "29" gives 2029 and "30" gives 1930,
  // but "0029" has four digits and stays year 29.
  if (digits > 2) return y;
  return y < 30 ? 2000 + y : 1900 + y;
}

// #...# as Access reads it: ISO y-m-d, or the US order m/d/y; a time with optional AM/PM;
// a time alone is on 1899-12-30.
bool ParseDateLiteral(const QString& literal, QDateTime* out) {
  // Cuts the # at both ends, then takes off AM/PM, then splits date from time at the blank.
  // "#3/4/99 2:05 PM#" becomes the mark P and "3/4/99 2:05", and so 1999-03-04 14:05:00. The
  // output is written only on success; on false the caller keeps the literal as it stood.
  QString body = literal.mid(1, literal.size() - 2).trimmed().toUpper();
  QString ampm;
  static const QRegularExpression ampmRe(QStringLiteral("\\s*(AM|PM|A|P)$"));
  const auto m = ampmRe.match(body);
  if (m.hasMatch()) {
    ampm = m.captured(1).left(1);
    body = body.left(m.capturedStart()).trimmed();
  }
  const QStringList parts = body.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (parts.isEmpty() || parts.size() > 2) return false;
  QString datePart, timePart;
  if (parts.size() == 2) {
    datePart = parts[0];
    timePart = parts[1];
  } else if (parts[0].contains(QLatin1Char(':')) || !ampm.isEmpty()) {
    // "#2 PM#" leaves just "2" here. Without a colon it is the AM/PM mark that makes it an hour
    // and not a broken date.
    timePart = parts[0];
  } else {
    datePart = parts[0];
  }
  QDate date(1899, 12, 30);
  if (!datePart.isEmpty()) {
    static const QRegularExpression sep(QStringLiteral("[-/.]"));
    const QStringList f = datePart.split(sep);
    if (f.size() != 3) return false;
    bool ok1, ok2, ok3;
    const int a = f[0].toInt(&ok1), b = f[1].toInt(&ok2), c = f[2].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3) return false;
    int y, mo, d;
    // The length of the first field decides the order: "2024-3-5" starts with the year, "3/5/2024"
    // with the month.
    if (f[0].size() >= 3) {
      y = a;
      mo = b;
      d = c;
    } else {
      mo = a;
      d = b;
      y = TwoDigitYear(c, f[2].size());
      // A month above 12 can only be a day, so 25/12/2020 is read as 25 December. 3/4/2020 stays 4
      // March, and 13/14/2020 is not swapped and fails the validity check below.
      if (mo > 12 && d <= 12) std::swap(mo, d);
    }
    date = QDate(y, mo, d);
    if (!date.isValid()) return false;
  }
  QTime time(0, 0, 0);
  if (!timePart.isEmpty() || !ampm.isEmpty()) {
    const QStringList f = timePart.split(QLatin1Char(':'));
    if (f.size() > 3) return false;
    // Fields that are not written stay 0, so "2" with PM gives 14:00:00.
    int hms[3] = {0, 0, 0};
    for (int i = 0; i < f.size(); ++i) {
      bool ok;
      hms[i] = f[i].toInt(&ok);
      if (!ok) return false;
    }
    if (!ampm.isEmpty()) {
      // With AM/PM the hour must be 1 to 12. 12 AM becomes 0, 12 PM stays 12, and 2 PM becomes 14;
      // "13:00 PM" is refused.
      if (hms[0] < 1 || hms[0] > 12) return false;
      if (ampm == QLatin1String("A") && hms[0] == 12) hms[0] = 0;
      if (ampm == QLatin1String("P") && hms[0] < 12) hms[0] += 12;
    }
    time = QTime(hms[0], hms[1], hms[2]);
    if (!time.isValid()) return false;
  }
  *out = QDateTime(date, time);
  return true;
}

// ---- pass 1: DDL column definitions ----------------------------------------------------------

constexpr int kDefaultTag = 1;  // the DEFAULT clause of a column definition

// What ProcessColumnDef found out about one definition. A table constraint such as PRIMARY KEY (a)
// leaves both flags false. TranslateOne reads variableDefault to decide whether an added column
// needs the detour through the table's stored definition.
struct ColumnInfo {
  bool isColumn = false;
  bool variableDefault = false;  // the default is an expression SQLite evaluates per row
};

// Replaces date()/now()/getdate()/time() inside a default by SQLite expressions; true when any.
bool ReplaceDefaultDates(Nodes& nodes) {
  // Only calls without arguments are replaced: the name, any blanks and the empty parentheses
  // collapse into one Text node. For "getdate ()" with the name at 0 and the group at 2, two nodes
  // are removed after the name. Being Text, the result is passed over by TokenPass, which would
  // otherwise turn date() into qx_date() inside the stored default.
  bool any = false;
  for (int i = 0; i < nodes.size(); ++i) {
    Node& n = nodes[i];
    if (n.type == Node::Group) {
      any |= ReplaceDefaultDates(n.kids);
      continue;
    }
    if (n.type != Node::Leaf || n.tok.kind != Kind::Word) continue;
    const int g = NextSig(nodes, i);
    if (g < 0 || nodes[g].type != Node::Group || ArgCount(nodes[g]) != 0) continue;
    const QString expr = DdlDateExpr(n.tok.text.toLower());
    if (expr.isEmpty()) continue;
    nodes[i] = Node::MakeText(expr);
    nodes.remove(i + 1, g - i);
    any = true;
  }
  return any;
}

bool HasCall(const Nodes& nodes) {
  // Tells a computed default from a constant one. A Text node is a date call already replaced, and
  // a word in front of a group is another call. "(0)" and "(1 + (2))" have neither and count as
  // constants.
  for (int i = 0; i < nodes.size(); ++i) {
    if (nodes[i].type == Node::Text) return true;
    if (nodes[i].type == Node::Group) {
      if (HasCall(nodes[i].kids)) return true;
      const int p = PrevSig(nodes, i);
      if (p >= 0 && nodes[p].type == Node::Leaf && nodes[p].tok.kind == Kind::Word) return true;
    }
  }
  return false;
}

// One column definition in nodes [b, e): name, type, constraints.
ColumnInfo ProcessColumnDef(Nodes& nodes, int b, int e) {
  // Works on a slice of a list that may hold other columns, and may add or remove nodes in it. The
  // caller's indices after this slice are then stale, so several columns must be handled from the
  // last to the first.
  ColumnInfo info;
  QVector<int> sig = SigIndices(nodes, b, e);
  if (sig.size() < 2) return info;
  const Node& first = nodes[sig[0]];
  static const char* const tableConstraints[] = {"constraint", "primary", "unique", "check",
                                                 "foreign",    "index",   "key"};
  for (const char* w : tableConstraints)
    if (first.isWord(w)) return info;
  if (!IsNameNode(first)) return info;
  info.isColumn = true;

  // The type: "[varchar] (50)" is SQL Server's way of writing varchar(50).
  Node& type = nodes[sig[1]];
  if (type.type != Node::Leaf) return info;
  // Has to happen before TokenPass, which would make [varchar] a quoted name. The text type test
  // on the next line also needs a plain word.
  if (type.tok.kind == Kind::Bracket) type.tok = Token{Kind::Word, NameOf(type.tok)};
  const bool textual = type.tok.kind == Kind::Word && IsTextType(type.tok.text.toLower());
  if (sig.size() > 2 && nodes[sig[2]].type == Node::Group && sig[2] > sig[1] + 1) {
    // "nvarchar (50)" -> "nvarchar(50)", the declared type as the recordset layer reads it.
    const int blanks = sig[2] - sig[1] - 1;
    nodes.remove(sig[1] + 1, blanks);
    // The slice has shrunk, so its end and the significant indices are renewed before they are
    // used again.
    e -= blanks;
    sig = SigIndices(nodes, b, e);
  }

  bool hasCollate = false;
  for (int k = 2; k < sig.size(); ++k) {
    Node& n = nodes[sig[k]];
    if (n.isWord("collate")) hasCollate = true;
    // A plain value such as DEFAULT 0 falls through both branches below and is only tagged. A
    // value in parentheses has its date calls replaced inside, and a call without parentheses is
    // wrapped in them.
    if (!n.isWord("default") || k + 1 >= sig.size()) continue;
    const int vi = sig[k + 1];
    Node& v = nodes[vi];
    int lastTagged = vi;
    if (v.type == Node::Group) {
      ReplaceDefaultDates(v.kids);
      info.variableDefault = HasCall(v.kids);
    } else if (v.type == Node::Leaf && v.tok.kind == Kind::Word && k + 2 < sig.size() &&
               nodes[sig[k + 2]].type == Node::Group) {
      // DEFAULT getdate() without parentheses: SQLite wants an expression in parentheses.
      Nodes call = nodes.mid(vi, sig[k + 2] - vi + 1);
      ReplaceDefaultDates(call);
      // The whole call becomes one Text node, "(strftime(...))" for getdate(). A function that is
      // not a date function is wrapped too, with its name unchanged, and later passes do not look
      // inside.
      nodes[vi] = Node::MakeText(QLatin1Char('(') + Render(call) + QLatin1Char(')'));
      nodes.remove(vi + 1, sig[k + 2] - vi);
      info.variableDefault = true;
      lastTagged = vi;
      // Uses the old indices to count the removed nodes, so it must come before they are rebuilt.
      // For "d datetime DEFAULT getdate()" the nodes run from 0 to 7 with the name at 6 and the
      // group at 7: one node goes and the end drops from 8 to 7.
      e -= sig[k + 2] - vi;
      sig = SigIndices(nodes, b, e);
    }
    // Marks DEFAULT, its value and the blanks between them, so that RenderSkippingTag can later
    // write the column without its default.
    for (int t = sig[k]; t <= lastTagged; ++t) nodes[t].tag = kDefaultTag;
  }
  if (textual && !hasCollate) {
    // Inserted after the last significant node and not at the end of the slice, so trailing blanks
    // and line breaks stay behind it: "name varchar(50) NOT NULL" gains the clause directly after
    // NULL. A COLLATE written in the definition takes precedence and nothing is added.
    const QVector<int> s = SigIndices(nodes, b, e);
    nodes.insert(s.last() + 1, Node::MakeText(QStringLiteral(" COLLATE NOCASE")));
  }
  return info;
}

// CREATE TABLE name ( columns ) [ON [PRIMARY]] [TEXTIMAGE_ON [PRIMARY]]
void ProcessCreateTable(Nodes& nodes) {
  // The first group at the top level is taken as the column list. If AS comes before it, the
  // statement is CREATE TABLE ... AS and has no definitions to change.
  int g = -1;
  for (int i = 0; i < nodes.size(); ++i) {
    if (nodes[i].type == Node::Group) {
      g = i;
      break;
    }
    if (nodes[i].isWord("as")) return;  // CREATE TABLE ... AS SELECT
  }
  if (g < 0) return;
  Nodes& kids = nodes[g].kids;
  const auto parts = SplitCommas(kids, 0, kids.size());
  // Goes backwards because a definition can grow by a COLLATE node or lose blanks; the ranges of
  // the columns before it stay valid that way.
  for (int p = parts.size() - 1; p >= 0; --p) ProcessColumnDef(kids, parts[p].first, parts[p].second);
  // SQL Server's file-group clauses after the column list.
  for (;;) {
    // Each round looks again directly after the column list and removes one clause, so a second
    // one moves up and is found by the next round.
    const int a = NextSig(nodes, g);
    if (a < 0 || !(nodes[a].isWord("on") || nodes[a].isWord("textimage_on"))) break;
    const int b = NextSig(nodes, a);
    if (b < 0 || !IsNameNode(nodes[b])) break;
    nodes.remove(g + 1, b - g);
  }
}

// ---- pass 2: token rewrites -------------------------------------------------------------------

// Inside the arguments of an Access function, "text" is a string as Access reads it.
void DoubleQuotedToStrings(Nodes& nodes) {
  // Two cases keep their quotes because they are names: anything inside a nested SELECT, where "x"
  // is a column or an alias, and a part of a dotted name such as "T"."x".
  for (int i = 0; i < nodes.size(); ++i) {
    Node& n = nodes[i];
    if (n.type == Node::Group) {
      const QVector<int> s = SigIndices(n.kids);
      if (!s.isEmpty() && n.kids[s[0]].isWord("select")) continue;
      DoubleQuotedToStrings(n.kids);
      continue;
    }
    if (n.type != Node::Leaf || n.tok.kind != Kind::DQuote) continue;
    const int p = PrevSig(nodes, i), q = NextSig(nodes, i);
    if ((p >= 0 && nodes[p].isPunct(QLatin1Char('.'))) || (q >= 0 && nodes[q].isPunct(QLatin1Char('.'))))
      continue;
    n.tok = Token{Kind::String, QuoteString(StringValue(n.tok))};
  }
}

// Takes the index of the name and of its argument group. It changes tokens but never the number of
// nodes in the list, so the loop in TokenPass can carry on with its index.
void RewriteFunctionCall(Nodes& nodes, int i, int g) {
  Node& fn = nodes[i];
  Node& group = nodes[g];
  const QString name = fn.tok.text.toLower();
  const int args = ArgCount(group);

  // Must run before TokenPass enters this group, since that turns [City] into "City" and the two
  // could no longer be told apart. In Nz([City], "none") only the second argument becomes a
  // string.
  if (IsAccessFunction(name)) DoubleQuotedToStrings(group.kids);

  // DateDiff(mi, a, b) becomes DateDiff('n', a, b); left bare, the word would be read as a column.
  // An interval written as "d" has already become a string in the step above and is not a word any
  // more.
  if ((name == QLatin1String("datediff") || name == QLatin1String("dateadd")) && args >= 2) {
    const auto parts = SplitCommas(group.kids, 0, group.kids.size());
    const QVector<int> s = SigIndices(group.kids, parts[0].first, parts[0].second);
    if (s.size() == 1 && group.kids[s[0]].type == Node::Leaf && group.kids[s[0]].tok.kind == Kind::Word) {
      const QString iv = IntervalOfWord(group.kids[s[0]].tok.text);
      if (!iv.isEmpty()) group.kids[s[0]].tok = Token{Kind::String, QuoteString(iv)};
    }
  }

  // An empty value means the name is kept. The argument counts separate the Access forms from
  // SQLite's own: date() becomes qx_date(), but date(x, '+1 day') passes, as does trim(x, y).
  // isnull(a) becomes qx_isnull and isnull(a, b) becomes ifnull. Names like left, format and round
  // are replaced with any number of arguments.
  QString to;
  if (args == 0 &&
      (name == QLatin1String("date") || name == QLatin1String("now") || name == QLatin1String("time")))
    to = QLatin1String("qx_") + name;
  else if (args == 0 && name == QLatin1String("getdate"))
    to = QStringLiteral("qx_now");
  else if (name == QLatin1String("left") || name == QLatin1String("right") ||
           name == QLatin1String("format") || name == QLatin1String("instr") ||
           name == QLatin1String("round") || name == QLatin1String("abs"))
    to = QLatin1String("qx_") + name;
  else if (args == 1 && (name == QLatin1String("trim") || name == QLatin1String("ltrim") ||
                         name == QLatin1String("rtrim")))
    to = QLatin1String("qx_") + name;
  else if (args == 3 && name == QLatin1String("replace"))
    to = QStringLiteral("qx_replace");
  else if (name == QLatin1String("isnull"))
    to = args == 2 ? QStringLiteral("ifnull") : QStringLiteral("qx_isnull");  // SQL Server's isnull(a,b)
  if (!to.isEmpty()) fn.tok.text = to;
}

// Walks the tree once and edits tokens in place, looking at the neighbours of a word to decide
// whether it is a column, a table or a call. The node count does not change, so indices taken
// before this pass stay good after it.
void TokenPass(Nodes& nodes) {
  for (int i = 0; i < nodes.size(); ++i) {
    Node& n = nodes[i];
    if (n.type == Node::Group) {
      TokenPass(n.kids);
      continue;
    }
    if (n.type != Node::Leaf) continue;
    switch (n.tok.kind) {
      case Kind::Date: {
        QDateTime dt;
        // A literal that cannot be read is left as written, so no wrong date is put in its place.
        if (ParseDateLiteral(n.tok.text, &dt))
          n.tok = Token{Kind::String, QuoteString(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))};
        break;
      }
      case Kind::Bracket: n.tok = Token{Kind::DQuote, QuoteName(NameOf(n.tok))}; break;
      case Kind::Word: {
        const int p = PrevSig(nodes, i), q = NextSig(nodes, i);
        const bool qualified = p >= 0 && nodes[p].isPunct(QLatin1Char('.'));
        // After a dot the word is a column, so T.Date or T.True keeps its meaning.
        if (qualified) break;
        if (q >= 0 && nodes[q].type == Node::Group) {
          // "INSERT INTO T (a, b)", "CREATE TABLE T (...)": a table, not a call.
          const bool tableName =
              p >= 0 && (nodes[p].isWord("into") || nodes[p].isWord("table") || nodes[p].isWord("from") ||
                         nodes[p].isWord("join") || nodes[p].isWord("update") ||
                         nodes[p].isWord("references") || nodes[p].isWord("view"));
          // Keywords before parentheses, as in x IN (1, 2), come this way as well. They match none
          // of the function names and pass unchanged.
          if (!tableName) RewriteFunctionCall(nodes, i, q);
          break;
        }
        // Here the word is the table part of a name such as True.x and not the constant.
        if (q >= 0 && nodes[q].isPunct(QLatin1Char('.'))) break;
        // Access keeps Yes/No as -1/0.
        if (n.isWord("true"))
          n.tok = Token{Kind::Number, QStringLiteral("-1")};
        else if (n.isWord("false"))
          n.tok = Token{Kind::Number, QStringLiteral("0")};
        break;
      }
      default: break;
    }
  }
}

// ---- pass 3: expressions ----------------------------------------------------------------------

// Access precedence, loosest first: & ; + - ; Mod ; \ ; * / ; unary ; ^
enum Level { LConcat, LAdd, LMod, LIntDiv, LMul, LUnary, LPower };

// One node of the parsed expression. The range holds indices into the node list, not positions
// among the significant nodes. A Chain is flat: a - b - c has three operands and two operators.
// Anything that needs no further splitting is a Prim.
struct Expr {
  enum Type { Prim, Unary, Chain } type = Prim;
  int level = LPower;
  int first = 0, last = 0;  // node range (inclusive)
  QVector<Expr> operands;
  QStringList ops;
  bool textual = false;
};

bool GroupIsTextual(const Node& g);

// Judges by form alone: a string literal, produced text marked as textual, a call of a text
// function, or one of these in parentheses. A column's type is unknown here, so a + b over two
// columns does not count as text and keeps its "+".
bool NodesAreTextual(const Nodes& nodes, const QVector<int>& sig) {
  if (sig.size() == 1) {
    const Node& n = nodes[sig[0]];
    if (n.type == Node::Leaf) return n.tok.kind == Kind::String;
    if (n.type == Node::Text) return n.textual;
    return GroupIsTextual(n);
  }
  if (sig.size() == 2 && nodes[sig[0]].type == Node::Leaf && nodes[sig[0]].tok.kind == Kind::Word &&
      nodes[sig[1]].type == Node::Group)
    return IsTextFunction(nodes[sig[0]].tok.text.toLower());
  return false;
}

bool GroupIsTextual(const Node& g) { return NodesAreTextual(g.kids, SigIndices(g.kids)); }

// Recursive descent with one level per precedence. Each level parses the next tighter one and
// gathers the operators of its own: a & b + c becomes a "&" chain of a and the chain b + c. The
// class keeps references to the nodes and the index list, so neither may change while it is in
// use.
class ExprParser {
 public:
  ExprParser(const Nodes& nodes, const QVector<int>& sig, int end) : n_(nodes), sig_(sig), end_(end) {}

  // Positions count significant nodes, not all nodes. On success the caller learns where the
  // expression stopped; on failure that output is not written.
  bool Parse(int pos, Expr* out, int* next) {
    pos_ = pos;
    if (!ParseLevel(LConcat, out)) return false;
    *next = pos_;
    return true;
  }

 private:
  const Node* At(int k) const { return k < end_ ? &n_[sig_[k]] : nullptr; }

  // Mod is tokenized as a word, so it needs its own test. The empty result belongs to no level and
  // thereby ends the chain being read.
  QString OpAt(int k) const {
    const Node* n = At(k);
    if (!n || n->type != Node::Leaf) return QString();
    if (n->tok.kind == Kind::Op) return n->tok.text;
    if (n->isWord("mod")) return QStringLiteral("mod");
    return QString();
  }

  static bool OpOfLevel(const QString& op, int level) {
    switch (level) {
      case LConcat: return op == QLatin1String("&");
      case LAdd: return op == QLatin1String("+") || op == QLatin1String("-");
      case LMod: return op == QLatin1String("mod");
      case LIntDiv: return op == QLatin1String("\\");
      case LMul: return op == QLatin1String("*") || op == QLatin1String("/") || op == QLatin1String("%");
      case LPower: return op == QLatin1String("^");
      default: return false;
    }
  }

  bool ParseLevel(int level, Expr* out) {
    const int start = pos_;
    // The sign takes a whole power as its operand, so -2 ^ 2 is -(2 ^ 2). Calling the same level
    // again allows several signs in a row.
    if (level == LUnary) {
      const QString op = OpAt(pos_);
      if (op == QLatin1String("-") || op == QLatin1String("+")) {
        ++pos_;
        Expr inner;
        if (!ParseLevel(LUnary, &inner)) return false;
        out->type = Expr::Unary;
        out->level = LUnary;
        out->first = sig_[start];
        out->last = inner.last;
        out->operands = {inner};
        return true;
      }
      return ParseLevel(LPower, out);
    }
    Expr first;
    if (level == LPower ? !ParsePrimary(&first) : !ParseLevel(level + 1, &first)) return false;
    // Without an operator of this level the tighter result is handed up as it is. This avoids
    // chains of one operand, and Wrapped can still see that a lone name needs no parentheses.
    if (!OpOfLevel(OpAt(pos_), level)) {
      *out = first;
      return true;
    }
    out->type = Expr::Chain;
    out->level = level;
    out->operands = {first};
    while (OpOfLevel(OpAt(pos_), level)) {
      out->ops << OpAt(pos_);
      ++pos_;
      Expr next;
      if (level == LPower ? !ParsePrimary(&next) : !ParseLevel(level + 1, &next)) return false;
      out->operands << next;
    }
    out->first = out->operands.first().first;
    out->last = out->operands.last().last;
    return true;
  }

  // A literal, a (group), produced text, or a name: a.b.c, a function call f(...).
  bool ParsePrimary(Expr* out) {
    const int start = pos_;
    const Node* n = At(pos_);
    if (!n) return false;
    if (n->type == Node::Group || n->type == Node::Text) {
      ++pos_;
    } else if (n->tok.kind == Kind::String || n->tok.kind == Kind::Number || n->tok.kind == Kind::Date ||
               (n->tok.kind == Kind::Other && n->tok.text == QLatin1String("?"))) {
      ++pos_;
    } else if (IsNameNode(*n)) {  // also Null, and CAST(...) as a call
      ++pos_;
      // Collects a dotted name such as db.T.x; a star ends it. A group straight after the name is
      // taken as the arguments of a call and belongs to the same operand.
      for (;;) {
        const Node* dot = At(pos_);
        const Node* part = At(pos_ + 1);
        if (!dot || !dot->isPunct(QLatin1Char('.')) || !part) break;
        if (!(IsNameNode(*part) || part->isOp("*"))) break;
        pos_ += 2;
        if (part->isOp("*")) break;
      }
      if (At(pos_) && At(pos_)->type == Node::Group) ++pos_;
    } else {
      return false;
    }
    out->type = Expr::Prim;
    out->level = LPower;
    out->first = sig_[start];
    out->last = sig_[pos_ - 1];
    QVector<int> s;
    for (int k = start; k < pos_; ++k) s << sig_[k];
    out->textual = NodesAreTextual(n_, s);
    return true;
  }

  const Nodes& n_;
  const QVector<int>& sig_;
  int end_;
  int pos_ = 0;
};

// The text of an expression with two findings about it. "changed" rises from any operand to the
// whole and tells ExpressionPass whether to replace nodes at all; "textual" tells an enclosing "+"
// that it joins texts.
struct Emitted {
  QString text;
  bool changed = false;
  bool textual = false;
};

Emitted Emit(const Nodes& nodes, const Expr& e);

// Needed because SQLite gives % and / the same rank as *, while Access does not. 10 Mod 3 * 2
// means 10 Mod 6, which is 4; written as 10 % 3 * 2 SQLite would get 2, so it is written 10 % (3 *
// 2).
QString Wrapped(const Expr& e, const Emitted& em) {
  return e.type == Expr::Prim ? em.text : QLatin1Char('(') + em.text + QLatin1Char(')');
}

Emitted Emit(const Nodes& nodes, const Expr& e) {
  Emitted r;
  if (e.type == Expr::Prim) {
    r.text = Render(nodes, e.first, e.last);
    r.textual = e.textual;
    return r;
  }
  QVector<Emitted> ops;
  for (const Expr& o : e.operands) {
    ops << Emit(nodes, o);
    r.changed |= ops.last().changed;
  }
  if (e.type == Expr::Unary) {
    // Keeps the sign and the blanks behind it as they were written.
    r.text = Render(nodes, e.first, e.operands[0].first - 1) + ops[0].text;
    return r;
  }
  // The commas separate the operands, so even a compound one needs no parentheses: a & b + 1 gives
  // qx_cat(a, b + 1).
  auto joined = [&]() {
    QStringList t;
    for (const Emitted& o : ops) t << o.text.trimmed();
    return t.join(QLatin1String(", "));
  };
  switch (e.level) {
    case LConcat:
      // Access's "&": Null counts as empty text, numbers are written as VB writes them.
      r.text = QLatin1String("qx_cat(") + joined() + QLatin1Char(')');
      r.changed = true;
      r.textual = true;
      return r;
    case LAdd: {
      // One "-" in the chain, or no operand known to be text, leaves the arithmetic as written.
      // 'a' + 1 + b has a text and only "+", so it becomes qx_add('a', 1, b).
      bool allPlus = !e.ops.contains(QLatin1String("-"));
      bool anyText = false;
      for (const Emitted& o : ops) anyText |= o.textual;
      if (allPlus && anyText) {
        // Access's "+" joins two texts; with a number it adds.
        r.text = QLatin1String("qx_add(") + joined() + QLatin1Char(')');
        r.changed = true;
        r.textual = true;
        return r;
      }
      break;
    }
    case LMod: {
      r.text = Wrapped(e.operands[0], ops[0]);
      for (int i = 1; i < ops.size(); ++i) r.text += QLatin1String(" % ") + Wrapped(e.operands[i], ops[i]);
      r.changed = true;
      return r;
    }
    case LIntDiv: {
      r.text = Wrapped(e.operands[0], ops[0]);
      for (int i = 1; i < ops.size(); ++i)
        r.text = QLatin1String("CAST(") + r.text + QLatin1String(" / ") + Wrapped(e.operands[i], ops[i]) +
                 QLatin1String(" AS INTEGER)");
      r.changed = true;
      return r;
    }
    default: break;
  }
  // Unchanged at this level: the original text between the operands.
  r.text = ops[0].text;
  for (int i = 1; i < ops.size(); ++i)
    r.text += Render(nodes, e.operands[i - 1].last + 1, e.operands[i].first - 1) + ops[i].text;
  return r;
}

// Decides how far a run of nodes reaches that the parser may look at. Comparisons, "||", commas
// and keywords end it, so a & b = c is handled as two separate runs. Groups and Text nodes belong
// to a run, their inside being done already.
bool IsExpressionMaterial(const Node& n) {
  if (n.type != Node::Leaf) return true;
  switch (n.tok.kind) {
    case Kind::Word: return !IsKeyword(n.tok.text);
    case Kind::String:
    case Kind::Number:
    case Kind::DQuote:
    case Kind::Bracket:
    case Kind::Date: return true;
    case Kind::Op:
      return n.tok.text != QLatin1String("=") && n.tok.text != QLatin1String("<>") &&
             n.tok.text != QLatin1String("<") && n.tok.text != QLatin1String(">") &&
             n.tok.text != QLatin1String("<=") && n.tok.text != QLatin1String(">=") &&
             n.tok.text != QLatin1String("!=") && n.tok.text != QLatin1String("==") &&
             n.tok.text != QLatin1String("||");
    case Kind::Punct: return n.tok.text == QLatin1String(".");
    case Kind::Other: return n.tok.text == QLatin1String("?");
    default: return false;
  }
}

// Inner groups go first. When an outer expression renders a group as one operand, its content must
// already be in its final form.
void ExpressionPass(Nodes& nodes) {
  for (Node& n : nodes)
    if (n.type == Node::Group) ExpressionPass(n.kids);

  const QVector<int> sig = SigIndices(nodes);
  struct Repl {
    int first, last;
    Node node;
  };
  QVector<Repl> repls;
  int k = 0;
  while (k < sig.size()) {
    if (!IsExpressionMaterial(nodes[sig[k]])) {
      ++k;
      continue;
    }
    int end = k;
    while (end < sig.size() && IsExpressionMaterial(nodes[sig[end]])) ++end;
    int pos = k;
    while (pos < end) {
      ExprParser parser(nodes, sig, end);
      Expr e;
      int next = pos;
      // Where no expression starts, one node is skipped and parsing tries again, so a later
      // expression in the run is still found. The test for no progress keeps the loop from
      // standing still.
      if (!parser.Parse(pos, &e, &next) || next == pos) {
        ++pos;
        continue;
      }
      const Emitted em = Emit(nodes, e);
      if (em.changed) repls.push_back({e.first, e.last, Node::MakeText(em.text, em.textual)});
      // A run can hold more than one expression: in "a & b total" the first ends before the alias,
      // and the loop goes on from there.
      pos = next;
    }
    k = end;
  }
  // The ranges were recorded against the unchanged list, so they are applied from the back. Each
  // one shrinks to a single Text node, which later passes treat as a unit.
  for (int r = repls.size() - 1; r >= 0; --r) {
    nodes[repls[r].first] = repls[r].node;
    nodes.remove(repls[r].first + 1, repls[r].last - repls[r].first);
  }
}

// ---- pass 4: statement shapes ---------------------------------------------------------------

// SELECT ... INTO T FROM ... -> CREATE TABLE T AS SELECT ... FROM ...
void SelectIntoPass(Nodes& nodes, int selectIndex) {
  // INTO is looked for only ahead of the first FROM or UNION.
  const int from = FindWord(nodes, selectIndex + 1, -1, {"from", "union"});
  const int into = FindWord(nodes, selectIndex + 1, from, {"into"});
  if (into < 0) return;
  int last = NextSig(nodes, into);
  if (last < 0 || !IsNameNode(nodes[last])) return;
  const int nameFirst = last;
  while (true) {
    const int dot = NextSig(nodes, last);
    if (dot < 0 || !nodes[dot].isPunct(QLatin1Char('.'))) break;
    const int part = NextSig(nodes, dot);
    if (part < 0 || !IsNameNode(nodes[part])) break;
    last = part;
  }
  // The name must be rendered before its nodes are removed. SELECT a INTO T FROM S loses "INTO T",
  // then one of the two blanks left side by side, and last gets its prefix: CREATE TABLE T AS
  // SELECT a FROM S. Inserting the prefix earlier would shift the indices used for the removal.
  const QString name = Render(nodes, nameFirst, last);
  nodes.remove(into, last + 1 - into);
  if (into < nodes.size() && into > 0 && nodes[into].isBlank() && nodes[into - 1].isBlank())
    nodes.remove(into);
  nodes.insert(selectIndex, Node::MakeText(QLatin1String("CREATE TABLE ") + name + QLatin1String(" AS ")));
}

// Table sources of a FROM (or of an Access UPDATE): tables, aliases, join conditions.
struct SrcRef {
  QVector<int> path;  // group indices leading from the root list to the ref's list
  // The outer range covers the whole reference with its alias, the name range only the table name.
  // Where there is an alias, "last" is the alias node itself. All four are indices into the list
  // that the path leads to and hold only while that list is unchanged.
  int first = 0, last = 0;
  int nameFirst = 0, nameLast = 0;
  QString name, alias;
  bool derived = false;
  QString qualifier() const { return alias.isEmpty() ? name : alias; }
};
struct SrcCond {
  QVector<int> path;
  int first = 0, last = 0;
};
// The tables stand in the order they are written, with those inside nested parentheses in the same
// flat list. Join conditions are kept apart so that an inner join can move them to WHERE.
struct Source {
  QVector<SrcRef> refs;
  QVector<SrcCond> conds;
  bool joined = false;  // more than one table
  bool outer = false;   // a LEFT, RIGHT or FULL join
};

// Follows the path down from the root: {4, 2} means the children of node 2 within the children of
// node 4, and an empty path is the root itself.
const Nodes& ListAt(const Nodes& root, const QVector<int>& path) {
  const Nodes* l = &root;
  for (int g : path) l = &(*l)[g].kids;
  return *l;
}

Nodes& ListAt(Nodes& root, const QVector<int>& path) {
  Nodes* l = &root;
  for (int g : path) l = &(*l)[g].kids;
  return *l;
}

bool IsJoinWord(const Node& n) {
  return n.isWord("inner") || n.isWord("left") || n.isWord("right") || n.isWord("full") ||
         n.isWord("cross") || n.isWord("outer") || n.isWord("join") || n.isWord("natural");
}

// Declared ahead because the two parsers call each other: Access nests its joins in parentheses,
// and each such group is again a full source.
bool ParseSource(const Nodes& root, const QVector<int>& path, int b, int e, Source* src);

// One table reference at or after k; returns the index after it, -1 when it is none.
int ParseSourceItem(const Nodes& root, const QVector<int>& path, int k, int e, Source* src) {
  const Nodes& l = ListAt(root, path);
  k = SkipBlank(l, k);
  if (k >= e) return -1;
  SrcRef ref;
  ref.path = path;
  ref.first = k;
  if (l[k].type == Node::Group) {
    const QVector<int> s = SigIndices(l[k].kids);
    if (s.isEmpty()) return -1;
    // Parentheses without SELECT hold a join, as in (A INNER JOIN B ON ...) INNER JOIN C. Its
    // tables go straight into the same source, with the path longer by this group's index.
    if (!l[k].kids[s[0]].isWord("select")) {
      QVector<int> inner = path;
      inner << k;
      if (!ParseSource(root, inner, 0, l[k].kids.size(), src)) return -1;
      return k + 1;
    }
    ref.derived = true;
    ref.nameFirst = ref.nameLast = ref.last = k;
  } else {
    if (!IsNameNode(l[k])) return -1;
    ref.nameFirst = ref.nameLast = k;
    for (;;) {
      const int dot = NextSig(l, ref.nameLast);
      if (dot < 0 || dot >= e || !l[dot].isPunct(QLatin1Char('.'))) break;
      const int part = NextSig(l, dot);
      if (part < 0 || part >= e || !IsNameNode(l[part])) return -1;
      ref.nameLast = part;
    }
    // Only the last part is kept as the name: for db.T it is T, which is what a qualifier is
    // compared with.
    ref.name = NameOf(l[ref.nameLast].tok);
    ref.last = ref.nameLast;
  }
  int a = NextSig(l, ref.last);
  if (a >= 0 && a < e && l[a].isWord("as")) {
    const int al = NextSig(l, a);
    if (al < 0 || al >= e || !IsNameNode(l[al])) return -1;
    ref.alias = NameOf(l[al].tok);
    ref.last = al;
  } else if (a >= 0 && a < e && IsNameNode(l[a])) {
    // An alias without AS. This relies on IsNameNode refusing keywords, or the INNER after a table
    // would become its alias.
    ref.alias = NameOf(l[a].tok);
    ref.last = a;
  }
  src->refs << ref;
  return ref.last + 1;
}

bool ParseSource(const Nodes& root, const QVector<int>& path, int b, int e, Source* src) {
  const Nodes& l = ListAt(root, path);
  int k = ParseSourceItem(root, path, b, e, src);
  if (k < 0) return false;
  for (;;) {
    const int m = SkipBlank(l, k);
    if (m >= e) return true;
    src->joined = true;
    if (l[m].isPunct(QLatin1Char(','))) {
      k = ParseSourceItem(root, path, m + 1, e, src);
      if (k < 0) return false;
      continue;
    }
    if (!IsJoinWord(l[m])) return false;
    int j = m;
    bool cross = false;
    // Steps over the words before JOIN, as in LEFT OUTER JOIN, noting on the way what kind it is.
    // Any other word makes the source unreadable and the parse fails.
    while (j < e && !l[j].isWord("join")) {
      if (!l[j].isBlank() && !IsJoinWord(l[j])) return false;
      if (l[j].isWord("left") || l[j].isWord("right") || l[j].isWord("full")) src->outer = true;
      if (l[j].isWord("cross")) cross = true;
      ++j;
    }
    if (j >= e) return false;
    k = ParseSourceItem(root, path, j + 1, e, src);
    if (k < 0) return false;
    const int on = SkipBlank(l, k);
    if (on >= e || !l[on].isWord("on")) {
      // Only a CROSS JOIN may go without a condition.
      if (cross) continue;
      return false;
    }
    // The condition reaches to the next join word. A call of Left(...) or Right(...) in it does
    // not end it early, because TokenPass has already given those functions their qx_ names.
    int c = on + 1;
    while (c < e && !IsJoinWord(l[c])) ++c;
    const QVector<int> s = SigIndices(l, on + 1, c);
    if (s.isEmpty()) return false;
    src->conds << SrcCond{path, s.first(), s.last()};
    k = c;
  }
}

QString RenderRef(const Nodes& root, const SrcRef& r) {
  return Render(ListAt(root, r.path), r.first, r.last, LineComments::AsBlock);
}

QString RenderCond(const Nodes& root, const SrcCond& c) {
  return Render(ListAt(root, c.path), c.first, c.last, LineComments::AsBlock);
}

// Two rounds, so that the name visible in the statement wins. In FROM A AS B, B AS C the qualifier
// B means table A; only if no alias or unaliased name fits is the hidden table name tried.
// Subqueries are never found, since they cannot be a target.
int FindRef(const Source& src, const QString& qualifier) {
  for (int i = 0; i < src.refs.size(); ++i)
    if (!src.refs[i].derived && src.refs[i].qualifier().compare(qualifier, Qt::CaseInsensitive) == 0)
      return i;
  for (int i = 0; i < src.refs.size(); ++i)
    if (!src.refs[i].derived && src.refs[i].name.compare(qualifier, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Renames "q." to "to." in the conditions of a source (the target table's second instance).
void RenameQualifier(Nodes& nodes, const QString& q, const QString& to) {
  // Renames only a name that starts a dotted one. In T.T the first part changes and the column
  // stays, and in db.T.x nothing changes because a dot precedes T. Nested groups, subqueries
  // included, are searched too.
  for (int i = 0; i < nodes.size(); ++i) {
    Node& n = nodes[i];
    if (n.type == Node::Group) {
      RenameQualifier(n.kids, q, to);
      continue;
    }
    if (!IsNameNode(n) || NameOf(n.tok).compare(q, Qt::CaseInsensitive) != 0) continue;
    const int p = PrevSig(nodes, i), d = NextSig(nodes, i);
    if (d < 0 || !nodes[d].isPunct(QLatin1Char('.'))) continue;
    if (p >= 0 && nodes[p].isPunct(QLatin1Char('.'))) continue;
    n = Node::MakeText(to);
  }
}

// DELETE [DISTINCTROW] [*|T.*] FROM source [WHERE ...]
bool DeletePass(Nodes& nodes, int del, QString* out) {
  // True means the output holds a finished statement. False means the caller renders the nodes,
  // which may have been edited here or left as they were.
  const int end = StmtEnd(nodes);
  const int from = FindWord(nodes, del + 1, end, {"from"});
  if (from < 0) return false;
  // What stands between DELETE and FROM names the table rows are deleted from.
  QString targetQualifier;
  const QVector<int> spec = SigIndices(nodes, del + 1, from);
  QVector<int> s = spec;
  // Only the copy loses DISTINCTROW. The full list is still needed below to see whether anything
  // stands between DELETE and FROM.
  if (!s.isEmpty() && nodes[s[0]].isWord("distinctrow")) s.removeFirst();
  if (s.size() == 1 && nodes[s[0]].isOp("*")) {
  } else if (s.size() == 3 && IsNameNode(nodes[s[0]]) && nodes[s[1]].isPunct(QLatin1Char('.')) &&
             nodes[s[2]].isOp("*")) {
    targetQualifier = NameOf(nodes[s[0]].tok);
  } else if (!s.isEmpty()) {
    return false;
  }
  const int where = FindWord(nodes, from + 1, end, {"where"});
  const int srcEnd = where < 0 ? end : where;
  Source src;
  if (!ParseSource(nodes, {}, from + 1, srcEnd, &src)) return false;

  if (!src.joined) {
    if (spec.isEmpty()) return false;
    // For one table, DELETE * FROM T and DELETE T.* FROM T both become DELETE FROM T. The removal
    // takes the blanks as well, so one is put back.
    nodes.remove(del + 1, from - del - 1);
    nodes.insert(del + 1, Node::MakeLeaf(Kind::Space, QStringLiteral(" ")));
    return false;  // rendered by the caller
  }
  // If no table is named, the first one of the join is the target. A name that matches no table
  // leaves the statement as it is.
  const int t =
      targetQualifier.isEmpty() ? FindRef(src, src.refs.value(0).qualifier()) : FindRef(src, targetQualifier);
  if (t < 0) return false;
  const SrcRef& target = src.refs[t];
  QString sql = Render(nodes, 0, del) + QLatin1String(" FROM ") +
                Render(nodes, target.nameFirst, target.nameLast) + QLatin1String(" WHERE rowid IN (SELECT ") +
                QuoteName(target.qualifier()) + QLatin1String(".rowid FROM ") +
                RenderMoved(nodes, from + 1, srcEnd);
  // The condition belongs inside the subquery because it may refer to the joined tables, which the
  // outer DELETE does not know.
  if (where >= 0) sql += QLatin1Char(' ') + RenderMoved(nodes, where, end);
  sql += QLatin1Char(')');
  *out = sql.trimmed();
  return true;
}

// UPDATE source SET [q.]col = ... [WHERE ...]
bool UpdatePass(Nodes& nodes, int upd, QString* out) {
  const int end = StmtEnd(nodes);
  const int set = FindWord(nodes, upd + 1, end, {"set"});
  if (set < 0) return false;
  const int where = FindWord(nodes, set + 1, end, {"where"});
  const int setEnd = where < 0 ? end : where;

  // SQLite takes no table name before the column on the left of SET.
  Nodes assigns = nodes.mid(set + 1, setEnd - set - 1);
  QString qualifier;
  bool mixed = false;
  const auto parts = SplitCommas(assigns, 0, assigns.size());
  QVector<QPair<int, int>> strips;
  for (const auto& p : parts) {
    const QVector<int> s = SigIndices(assigns, p.first, p.second);
    if (s.size() >= 4 && IsNameNode(assigns[s[0]]) && assigns[s[1]].isPunct(QLatin1Char('.')) &&
        IsNameNode(assigns[s[2]]) && assigns[s[3]].isOp("=")) {
      const QString q = NameOf(assigns[s[0]].tok);
      // All qualified columns must name the same table, ignoring case. Columns without a qualifier
      // do not count as a conflict.
      if (!qualifier.isEmpty() && q.compare(qualifier, Qt::CaseInsensitive) != 0) mixed = true;
      qualifier = q;
      strips.push_back({s[0], s[2]});
    }
  }
  if (mixed) return false;  // Access may update two tables at once; SQLite cannot
  // Removes the table name and the dot, from the last assignment back so that earlier positions
  // hold: "A.x = 1, A.y = 2" becomes "x = 1, y = 2".
  for (int i = strips.size() - 1; i >= 0; --i)
    assigns.remove(strips[i].first, strips[i].second - strips[i].first);

  Source src;
  if (!ParseSource(nodes, {}, upd + 1, set, &src)) return false;
  if (!src.joined) {
    if (strips.isEmpty()) return false;
    // A qualifier that fits no table is not dropped silently: the statement goes on unchanged.
    if (FindRef(src, qualifier) < 0) return false;
    *out = Render(nodes, 0, set) + Render(assigns) + Render(nodes, setEnd, nodes.size() - 1);
    return true;
  }
  const int t = qualifier.isEmpty() ? 0 : FindRef(src, qualifier);
  if (t < 0 || src.refs[t].derived) return false;
  const SrcRef target = src.refs[t];

  // UPDATE A INNER JOIN B ON A.id = B.id SET A.x = B.y becomes UPDATE A SET x = B.y FROM B WHERE
  // (A.id = B.id). A joined source has at least two tables, so the list after FROM is not empty.
  if (!src.outer) {
    // Inner joins: the other tables go to FROM, the join conditions to WHERE.
    const QString whereBody = where < 0 ? QString() : RenderMoved(nodes, where + 1, end);
    // SQLite's UPDATE takes its target's alias only after AS ("update S1 a ,S2 b set ...").
    const QString targetRef =
        target.alias.isEmpty()
            ? RenderRef(nodes, target)
            : Render(ListAt(nodes, target.path), target.nameFirst, target.nameLast).trimmed() +
                  QLatin1String(" AS ") + Render(ListAt(nodes, target.path), target.last, target.last).trimmed();
    const QString head = Render(nodes, 0, upd) + QLatin1Char(' ') + targetRef +
                         QLatin1String(" SET ") + Render(assigns, LineComments::AsBlock).trimmed();
    QStringList others, conds;
    for (int i = 0; i < src.refs.size(); ++i)
      if (i != t) others << RenderRef(nodes, src.refs[i]).trimmed();
    // Each condition gets its own parentheses; an OR inside one would otherwise mix with the ANDs
    // that join them.
    for (const SrcCond& c : src.conds)
      conds << QLatin1Char('(') + RenderCond(nodes, c).trimmed() + QLatin1Char(')');
    if (!whereBody.isEmpty()) conds << QLatin1Char('(') + whereBody + QLatin1Char(')');
    QString sql = head + QLatin1String(" FROM ") + others.join(QLatin1String(", "));
    if (!conds.isEmpty()) sql += QLatin1String(" WHERE ") + conds.join(QLatin1String(" AND "));
    *out = sql;
    return true;
  }
  // An outer join keeps its meaning (target rows without a match are updated too) only as a
  // join, and SQLite's UPDATE FROM can hold neither its target nor, once the FROM has an outer
  // join, the rowid of a second instance of it. So the join runs in a subquery over a second
  // instance of the target that yields its rowid, the new values and the condition; the
  // UPDATE takes them by rowid.
  const QString self = QStringLiteral("qx_upd");
  // The source is copied and parsed again so that the positions found belong to the copy, which is
  // about to be changed.
  Nodes copy = nodes.mid(upd + 1, set - upd - 1);
  Source csrc;
  if (!ParseSource(copy, {}, 0, copy.size(), &csrc)) return false;
  const int ct = FindRef(csrc, target.qualifier());
  if (ct < 0) return false;
  const SrcRef& cref = csrc.refs[ct];
  Nodes& refList = ListAt(copy, cref.path);
  const QString targetName = Render(refList, cref.nameFirst, cref.nameLast).trimmed();
  // The whole reference, old alias included, becomes one Text node. RenameQualifier runs
  // afterwards and does not touch it, as it looks only at names; it then moves the join conditions
  // over to the new alias.
  refList[cref.first] = Node::MakeText(targetName + QLatin1String(" AS ") + self);
  refList.remove(cref.first + 1, cref.last - cref.first);
  RenameQualifier(copy, target.qualifier(), self);

  QStringList columns, values;
  for (const auto& p : SplitCommas(assigns, 0, assigns.size())) {
    int eq = -1;
    // The first "=" is the assignment. Later ones are comparisons and part of the value.
    for (int i = p.first; i < p.second && eq < 0; ++i)
      if (assigns[i].isOp("=")) eq = i;
    if (eq < 0) return false;
    Nodes value = assigns.mid(eq + 1, p.second - eq - 1);
    RenameQualifier(value, target.qualifier(), self);
    // The number links a column to its value: the first assignment takes qx_j.qx_v1, the second
    // qx_j.qx_v2.
    const QString v = QStringLiteral("qx_v%1").arg(values.size() + 1);
    columns << Render(assigns, p.first, eq - 1).trimmed() + QLatin1String(" = qx_j.") + v;
    values << QLatin1Char('(') + Render(value, LineComments::AsBlock).trimmed() + QLatin1String(") AS ") + v;
  }
  // For UPDATE A LEFT JOIN B ON A.id = B.id SET A.x = B.y the subquery is SELECT qx_upd.rowid AS
  // qx_rowid, (B.y) AS qx_v1 FROM A AS qx_upd LEFT JOIN B ON qx_upd.id = B.id. The outer part sets
  // x = qx_j.qx_v1 where the rowids agree.
  QString inner = QLatin1String("SELECT ") + self + QLatin1String(".rowid AS qx_rowid, ") +
                  values.join(QLatin1String(", ")) + QLatin1String(" FROM ") +
                  Render(copy, LineComments::AsBlock).trimmed();
  if (where >= 0) {
    Nodes w = nodes.mid(where + 1, end - where - 1);
    RenameQualifier(w, target.qualifier(), self);
    inner += QLatin1String(" WHERE ") + Render(w, LineComments::AsBlock).trimmed();
  }
  *out = Render(nodes, 0, upd) + QLatin1Char(' ') + targetName + QLatin1String(" SET ") +
         columns.join(QLatin1String(", ")) + QLatin1String(" FROM (") + inner +
         QLatin1String(") AS qx_j WHERE qx_j.qx_rowid = ") + targetName + QLatin1String(".rowid");
  return true;
}

// ---- one statement --------------------------------------------------------------------------

QString RenderSkippingTag(const Nodes& nodes, int b, int e, int tag) {
  QString s;
  for (int i = b; i < e; ++i)
    if (nodes[i].tag != tag) s += Render(nodes[i]);
  return s;
}

// Takes the nodes by value because the passes rewrite them. Most statements give a list of one;
// only an added column with a computed default gives several, which must run in the order
// returned.
QStringList TranslateOne(const QString& sql, Nodes nodes) {
  const int first = SkipBlank(nodes, 0);
  if (first >= nodes.size()) return {sql};
  const QString head = nodes[first].type == Node::Leaf ? nodes[first].tok.text.toLower() : QString();

  // ALTER TABLE name ADD [COLUMN] definition
  int alterTable = -1, alterCol = -1;
  ColumnInfo alterInfo;
  if (head == QLatin1String("alter")) {
    const int t = NextSig(nodes, first);
    const int name = t >= 0 && nodes[t].isWord("table") ? NextSig(nodes, t) : -1;
    const int add = name >= 0 ? NextSig(nodes, name) : -1;
    if (add >= 0 && nodes[add].isWord("add")) {
      int col = NextSig(nodes, add);
      if (col >= 0 && nodes[col].isWord("column")) col = NextSig(nodes, col);
      if (col >= 0) {
        // These positions are used again after the passes, so no pass may add or remove nodes
        // ahead of them.
        alterTable = name;
        alterCol = col;
        alterInfo = ProcessColumnDef(nodes, col, StmtEnd(nodes));
      }
    }
  } else if (head == QLatin1String("create")) {
    const int t = NextSig(nodes, first);
    if (t >= 0 && nodes[t].isWord("table")) ProcessCreateTable(nodes);
  }

  // This order is needed: the DDL step above must see date() before it is renamed, the expression
  // pass relies on the qx_ names and quoted names made here, and the statement shapes below move
  // expressions that are already translated.
  TokenPass(nodes);
  ExpressionPass(nodes);
  TopToLimit(nodes);

  if (head == QLatin1String("select")) {
    SelectIntoPass(nodes, first);
  } else if (head == QLatin1String("delete")) {
    QString out;
    if (DeletePass(nodes, first, &out)) return {out};
  } else if (head == QLatin1String("update")) {
    QString out;
    if (UpdatePass(nodes, first, &out)) return {out};
  }

  if (alterInfo.variableDefault) {
    // SQLite adds no column whose default is an expression to a table that has rows. The
    // column is added without it (existing rows stay Null, as with Access), and the default
    // is then written into the table's definition, which SQLite documents as a safe change.
    const int end = StmtEnd(nodes);
    const QString table = NameOf(nodes[alterTable].tok);
    const QString plain = RenderSkippingTag(nodes, alterCol, end, kDefaultTag).trimmed();
    const QString full = Render(nodes, alterCol, end - 1).trimmed();
    // The same "plain" text goes into the ALTER and into the search below. If the two differed,
    // the default would not be found and would stay out of the definition.
    const QString alter = Render(nodes, first, alterCol - 1) + plain;
    auto lit = [](const QString& s) { return QuoteString(s); };
    // SQLite appends an added column to the stored text as ", " and the definition. The inner
    // replace handles a column followed by a comma, the outer one the last column before ")". So
    // ", d datetime)" becomes ", d datetime DEFAULT (...))". The closing character keeps a longer
    // definition that starts the same way from matching.
    const QString update = QLatin1String("UPDATE sqlite_master SET sql = replace(replace(sql, ") +
                           lit(QLatin1String(", ") + plain + QLatin1Char(',')) + QLatin1String(", ") +
                           lit(QLatin1String(", ") + full + QLatin1Char(',')) + QLatin1String("), ") +
                           lit(QLatin1String(", ") + plain + QLatin1Char(')')) + QLatin1String(", ") +
                           lit(QLatin1String(", ") + full + QLatin1Char(')')) +
                           QLatin1String(") WHERE type = 'table' AND name = ") + lit(table) +
                           QLatin1String(" COLLATE NOCASE");
    return {alter, QStringLiteral("PRAGMA writable_schema = ON"), update,
            QStringLiteral("PRAGMA writable_schema = RESET")};
  }
  return {Render(nodes)};
}

// "ALTER TABLE T ADD a int, b varchar(50)": one ALTER per column for SQLite.
QStringList SplitAlterAdd(const Nodes& nodes) {
  // An empty result means there is nothing to split: another kind of statement, a single column,
  // or an empty piece between commas. The caller then translates the statement as a whole.
  const int first = SkipBlank(nodes, 0);
  if (first >= nodes.size() || !nodes[first].isWord("alter")) return {};
  const int t = NextSig(nodes, first);
  if (t < 0 || !nodes[t].isWord("table")) return {};
  const int name = NextSig(nodes, t);
  const int add = name >= 0 ? NextSig(nodes, name) : -1;
  if (add < 0 || !nodes[add].isWord("add")) return {};
  const int end = StmtEnd(nodes);
  const auto parts = SplitCommas(nodes, add + 1, end);
  if (parts.size() < 2) return {};
  // The shared start "ALTER TABLE T ADD" is put before each column, so an ADD repeated in front of
  // a later column has to be dropped.
  const QString prefix = Render(nodes, first, add);
  QStringList out;
  for (const auto& p : parts) {
    Nodes piece = nodes.mid(p.first, p.second - p.first);
    const int s = SkipBlank(piece, 0);
    if (s < piece.size() && piece[s].isWord("add")) piece.remove(0, s + 1);  // "ADD a int, ADD b int"
    const QString body = Render(piece).trimmed();
    if (body.isEmpty()) return {};
    out << prefix + QLatin1Char(' ') + body;
  }
  return out;
}

}  // namespace xlate

QStringList ToSqlite(const QString& sql, QString* error) {
  using namespace xlate;
  const QVector<Token> tokens = Tokenize(sql);
  // Nesting and the passes are recursive, so this check comes before them. An empty list is
  // returned here, in contrast to the checks below, which give the text back.
  if (TooDeep(tokens, error)) return {};
  // Unterminated quotes or unbalanced parentheses: SQLite reports the error on the text as
  // written, not on a half-translated one.
  if (!IsComplete(tokens)) return {sql};
  bool balanced = true;
  const Nodes nodes = Nest(tokens, &balanced);
  if (!balanced) return {sql};
  const QStringList pieces = SplitAlterAdd(nodes);
  if (pieces.isEmpty()) return TranslateOne(sql, nodes);
  QStringList out;
  // Each piece is text again and gets its own tree. It was cut from a balanced statement at its
  // commas, so the balance is not checked a second time.
  for (const QString& p : pieces) out += TranslateOne(p, Nest(Tokenize(p)));
  return out;
}

}  // namespace AccessSql
