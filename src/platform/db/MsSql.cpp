#include "platform/db/MsSql.h"

#include <QHash>
#include <algorithm>
#include <QRegularExpression>
#include <QSet>

#include "platform/db/MsSqlReserved.h"
#include "platform/db/SqlTok.h"

// SQL Server's dialect to PostgreSQL. The statement is tokenized and nested by parentheses;
// the passes below rewrite only what they recognise, so strings, comments and everything
// PostgreSQL already accepts reach the server as written.
//
//   1. DDL: column types, IDENTITY, file-group clauses, ALTER TABLE ADD and ALTER COLUMN.
//   2. Tokens: [names] and "names", N'...', True/False, dbo. and master.., the system table
//      sysdatabases, and the calls PostgreSQL cannot parse or resolve as written (the unit
//      word of datediff/dateadd/datepart, convert, cast's types, isnull).
//   3. Expressions: "+" between texts becomes "||".
//   4. Statement shapes: TOP, UPDATE ... FROM and DELETE ... FROM over joins, DELETE without
//      FROM or with Access's "*".

namespace MsSql {
namespace xlate {

using namespace sqltok;

// ---- vocabulary -------------------------------------------------------------------------------

bool IsKeyword(const QString& word) {
  static const QSet<QString> words = {
      "select",  "distinct", "all",     "top",       "percent",  "from",      "where",   "group",
      "order",   "by",       "having",  "as",        "on",       "join",      "inner",   "left",
      "right",   "outer",    "full",    "cross",     "union",    "except",    "intersect", "into",
      "values",  "insert",   "update",  "delete",    "set",      "and",       "or",      "not",
      "is",      "like",     "in",      "between",   "exists",   "case",      "when",    "then",
      "else",    "end",      "asc",     "desc",      "create",   "alter",     "drop",    "table",
      "default", "constraint", "primary", "unique",  "foreign",  "references", "collate", "escape",
      "with",    "null",     "add",     "column",    "identity", "check",     "index",   "view",
      "clustered", "nonclustered", "limit", "offset", "returning", "using"};
  return words.contains(word.toLower());
}

bool IsNameNode(const Node& n) {
  return n.type == Node::Leaf && ((n.tok.kind == Kind::Word && !IsKeyword(n.tok.text)) ||
                                  n.tok.kind == Kind::DQuote || n.tok.kind == Kind::Bracket);
}

// Words that PostgreSQL reserves and the original server does not: written bare, they can
// only be names there, so they are quoted here. (The standard's niladic functions such as
// localtimestamp stay what they are.)
bool IsPgOnlyReserved(const QString& lower) {
  static const QSet<QString> words = {
      "analyse",   "analyze",   "array",    "asymmetric", "both",     "collation", "concurrently",
      "deferrable", "do",       "freeze",   "ilike",      "initially", "isnull",   "lateral",
      "leading",   "limit",     "notnull",  "offset",     "only",     "overlaps",  "placing",
      "returning", "similar",   "symmetric", "trailing",  "variadic", "verbose",   "window"};
  return words.contains(lower);
}

// The unit of datediff/dateadd/datepart written as a bare word.
QString UnitOfWord(const QString& word) {
  static const QHash<QString, QString> map = {
      {"year", "year"},       {"yy", "year"},       {"yyyy", "year"},   {"quarter", "quarter"},
      {"qq", "quarter"},      {"q", "quarter"},     {"month", "month"}, {"mm", "month"},
      {"m", "month"},         {"dayofyear", "dayofyear"}, {"dy", "dayofyear"}, {"y", "dayofyear"},
      {"day", "day"},         {"dd", "day"},        {"d", "day"},       {"week", "week"},
      {"wk", "week"},         {"ww", "week"},       {"weekday", "weekday"}, {"dw", "weekday"},
      {"w", "weekday"},       {"hour", "hour"},     {"hh", "hour"},     {"minute", "minute"},
      {"mi", "minute"},       {"n", "minute"},      {"second", "second"}, {"ss", "second"},
      {"s", "second"}};
  return map.value(word.toLower());
}

// Functions whose result is a text: a "+" with one of them as operand joins texts.
bool IsTextFunction(const QString& lower) {
  static const QSet<QString> names = {"ltrim", "rtrim",  "left",  "right", "substring", "upper",
                                      "lower", "replace", "reverse", "space", "replicate", "str",
                                      "char", "nchar",  "chr",   "concat", "to_char", "trim",
                                      "substr", "lpad", "rpad", "btrim"};
  return names.contains(lower);
}

// Functions whose result is a number: a "+" with one of them as operand adds.
bool IsNumberFunction(const QString& lower) {
  static const QSet<QString> names = {"len",   "charindex", "datediff", "datepart", "year",
                                      "month", "day",       "count",    "sum",      "avg",
                                      "abs",   "round",     "floor",    "ceiling",  "isnumeric",
                                      "length", "strpos",   "ascii",    "power",    "sqrt"};
  return names.contains(lower);
}

Nodes Parse(const QString& text) { return Nest(Tokenize(text, Options{false, true})); }

constexpr int kTextCall = 1;    // a call tagged as yielding text (cast/convert to a text type)
constexpr int kNumberCall = 2;  // ... as yielding a number

// ---- types ------------------------------------------------------------------------------------

enum class TypeUse { Column, Cast };

struct PgType {
  QString text;
  int length = 0;  // a text column's length limit (VARCHAR(n))
  bool textual = false;
  bool numeric = false;
};

// A type of the dialect (lower-case name, the text between its parentheses) in PostgreSQL.
PgType MapType(const QString& lower, const QString& args, TypeUse use) {
  PgType t;
  const QString a = args.trimmed().toLower();
  const bool column = use == TypeUse::Column;
  static const QSet<QString> texts = {"char", "nchar", "varchar", "nvarchar", "text", "ntext",
                                      "character", "string", "memo", "longtext", "sysname"};
  if (texts.contains(lower)) {
    t.textual = true;
    bool ok = false;
    const int n = a.toInt(&ok);
    const bool fixed = lower == QLatin1String("char") || lower == QLatin1String("nchar") ||
                       lower == QLatin1String("character");
    if (column) {
      t.text = QStringLiteral("citext");
      if (ok && n > 0) t.length = n;
    } else if (a == QLatin1String("max") || lower.endsWith(QLatin1String("text")) ||
               lower == QLatin1String("memo") || lower == QLatin1String("string")) {
      t.text = QStringLiteral("text");
    } else {
      // The original server's length when none is given: 30 in a conversion.
      t.text = QStringLiteral("%1(%2)").arg(fixed ? QStringLiteral("char") : QStringLiteral("varchar"))
                   .arg(ok && n > 0 ? n : 30);
    }
    return t;
  }
  t.numeric = true;
  if (lower == QLatin1String("int") || lower == QLatin1String("integer") || lower == QLatin1String("long"))
    t.text = QStringLiteral("integer");
  else if (lower == QLatin1String("smallint") || lower == QLatin1String("tinyint") ||
           lower == QLatin1String("byte"))
    t.text = QStringLiteral("smallint");
  else if (lower == QLatin1String("bigint"))
    t.text = QStringLiteral("bigint");
  else if (lower == QLatin1String("bit") || lower == QLatin1String("yesno") ||
           lower == QLatin1String("logical"))
    t.text = column ? QStringLiteral("yesno") : QStringLiteral("smallint");
  else if (lower == QLatin1String("float") || lower == QLatin1String("double"))
    t.text = QStringLiteral("double precision");
  else if (lower == QLatin1String("real") || lower == QLatin1String("single"))
    t.text = QStringLiteral("real");
  else if (lower == QLatin1String("decimal") || lower == QLatin1String("numeric") ||
           lower == QLatin1String("dec"))
    t.text = QStringLiteral("numeric(%1)").arg(a.isEmpty() ? QStringLiteral("18,0") : a.simplified().remove(' '));
  else if (lower == QLatin1String("money") || lower == QLatin1String("smallmoney") ||
           lower == QLatin1String("currency"))
    t.text = column ? QStringLiteral("currency") : QStringLiteral("numeric(19,4)");
  else {
    t.numeric = false;
    if (lower == QLatin1String("datetime") || lower == QLatin1String("smalldatetime") ||
        lower == QLatin1String("datetime2"))
      t.text = column ? QStringLiteral("timestamp(0)") : QStringLiteral("timestamp");
    else if (lower == QLatin1String("date"))
      t.text = QStringLiteral("date");
    else if (lower == QLatin1String("time"))
      t.text = QStringLiteral("time");
    else if (lower == QLatin1String("image") || lower == QLatin1String("varbinary") ||
             lower == QLatin1String("binary") || lower == QLatin1String("blob"))
      t.text = QStringLiteral("bytea");
    else if (lower == QLatin1String("uniqueidentifier"))
      t.text = QStringLiteral("uuid");
    else
      t.text = QString();  // unknown: left as written
  }
  return t;
}

// The type written at nodes[i] (a word or a [bracketed] word, perhaps followed by its
// parenthesised arguments). *last receives the index of its last node.
bool ReadType(const Nodes& nodes, int i, QString* lower, QString* args, int* last) {
  if (i < 0 || i >= nodes.size() || nodes[i].type != Node::Leaf) return false;
  const Token& t = nodes[i].tok;
  if (t.kind != Kind::Word && t.kind != Kind::Bracket) return false;
  *lower = NameOf(t).toLower();
  *args = QString();
  *last = i;
  const int g = NextSig(nodes, i);
  if (g >= 0 && nodes[g].type == Node::Group) {
    *args = Render(nodes[g].kids);
    *last = g;
  }
  // "double precision", "character varying"
  if (*lower == QLatin1String("double")) {
    const int p = NextSig(nodes, i);
    if (p >= 0 && nodes[p].isWord("precision")) *last = p;
  }
  return true;
}

// ---- date styles of convert --------------------------------------------------------------------

QString DateStyleFormat(int style) {
  switch (style) {
    case 0:
    case 100: return QStringLiteral("Mon DD YYYY HH12:MIAM");
    case 1: return QStringLiteral("MM/DD/YY");
    case 101: return QStringLiteral("MM/DD/YYYY");
    case 2: return QStringLiteral("YY.MM.DD");
    case 102: return QStringLiteral("YYYY.MM.DD");
    case 3: return QStringLiteral("DD/MM/YY");
    case 103: return QStringLiteral("DD/MM/YYYY");
    case 4: return QStringLiteral("DD.MM.YY");
    case 104: return QStringLiteral("DD.MM.YYYY");
    case 5: return QStringLiteral("DD-MM-YY");
    case 105: return QStringLiteral("DD-MM-YYYY");
    case 8:
    case 108: return QStringLiteral("HH24:MI:SS");
    case 10: return QStringLiteral("MM-DD-YY");
    case 110: return QStringLiteral("MM-DD-YYYY");
    case 11: return QStringLiteral("YY/MM/DD");
    case 111: return QStringLiteral("YYYY/MM/DD");
    case 12: return QStringLiteral("YYMMDD");
    case 112: return QStringLiteral("YYYYMMDD");
    case 20:
    case 120: return QStringLiteral("YYYY-MM-DD HH24:MI:SS");
    case 21:
    case 121: return QStringLiteral("YYYY-MM-DD HH24:MI:SS.MS");
    case 23: return QStringLiteral("YYYY-MM-DD");
    case 126: return QStringLiteral("YYYY-MM-DD\"T\"HH24:MI:SS.MS");
    default: return QString();
  }
}

// ---- pass 1: DDL --------------------------------------------------------------------------------

struct ColumnDef {
  bool isColumn = false;
  QString name;          // as written
  int defaultAt = -1;    // the DEFAULT word
  int defaultLast = -1;  // the last node of its value
  bool defaultIsExpr = false;  // the value calls a function (getdate() ...)
};

bool HasCall(const Nodes& nodes) {
  for (int i = 0; i < nodes.size(); ++i) {
    if (nodes[i].type != Node::Group) continue;
    if (HasCall(nodes[i].kids)) return true;
    const int p = PrevSig(nodes, i);
    if (p >= 0 && nodes[p].type == Node::Leaf && nodes[p].tok.kind == Kind::Word) return true;
  }
  return false;
}

// One column definition in nodes [b, e), rewritten in place: the type mapped, IDENTITY made
// an identity column, collations and index kinds dropped, a text column's length a check.
// Runs before the token pass (the type may be written [int]).
ColumnDef ProcessColumnDef(Nodes& nodes, int b, int& e) {
  ColumnDef def;
  QVector<int> sig = SigIndices(nodes, b, e);
  if (sig.size() < 2) return def;
  const Node& first = nodes[sig[0]];
  static const char* const tableConstraints[] = {"constraint", "primary", "unique", "check",
                                                 "foreign",    "index",   "key"};
  for (const char* w : tableConstraints)
    if (first.isWord(w)) return def;
  if (!IsNameNode(first)) return def;
  def.isColumn = true;
  def.name = NameOf(first.tok);

  QString lower, args;
  int typeLast = -1;
  if (!ReadType(nodes, sig[1], &lower, &args, &typeLast)) return def;
  const PgType type = MapType(lower, args, TypeUse::Column);
  if (!type.text.isEmpty()) {
    nodes[sig[1]] = Node::MakeText(type.text);
    nodes.remove(sig[1] + 1, typeLast - sig[1]);
    e -= typeLast - sig[1];
  }

  // Constraints after the type.
  for (int i = sig[1] + 1; i < e; ++i) {
    Node& n = nodes[i];
    if (n.isBlank()) continue;
    if (n.isWord("identity")) {
      QString spec = QStringLiteral("GENERATED BY DEFAULT AS IDENTITY");
      int last = i;
      const int g = NextSig(nodes, i);
      if (g >= 0 && g < e && nodes[g].type == Node::Group) {
        const auto parts = SplitCommas(nodes[g].kids, 0, nodes[g].kids.size());
        if (parts.size() == 2)
          spec += QStringLiteral(" (START WITH %1 INCREMENT BY %2)")
                      .arg(Render(nodes[g].kids, parts[0].first, parts[0].second - 1).trimmed(),
                           Render(nodes[g].kids, parts[1].first, parts[1].second - 1).trimmed());
        last = g;
      }
      n = Node::MakeText(spec);
      nodes.remove(i + 1, last - i);
      e -= last - i;
    } else if (n.isWord("collate") || n.isWord("rowguidcol") || n.isWord("clustered") ||
               n.isWord("nonclustered")) {
      // The original server's collations mean nothing here; text columns ignore case anyway.
      int last = i;
      if (n.isWord("collate")) {
        const int c = NextSig(nodes, i);
        if (c >= 0 && c < e) last = c;
      }
      nodes.remove(i, last - i + 1);
      e -= last - i + 1;
      --i;
    } else if (n.isWord("default")) {
      const int v = NextSig(nodes, i);
      if (v < 0 || v >= e) continue;
      def.defaultAt = i;
      def.defaultLast = v;
      // DEFAULT getdate() without parentheses around the call.
      if (nodes[v].type == Node::Leaf && nodes[v].tok.kind == Kind::Word) {
        const int g = NextSig(nodes, v);
        if (g >= 0 && g < e && nodes[g].type == Node::Group) def.defaultLast = g;
      }
      def.defaultIsExpr = HasCall(nodes.mid(i + 1, def.defaultLast - i));
      i = def.defaultLast;
    }
  }

  if (type.length > 0) {
    const int last = SigIndices(nodes, b, e).last();
    nodes.insert(last + 1, Node::MakeText(QStringLiteral(" CHECK (char_length(%1) <= %2)")
                                              .arg(PgIdent(def.name))
                                              .arg(type.length)));
    ++e;
  }
  return def;
}

// CREATE TABLE name ( columns ) [ON [PRIMARY]] [TEXTIMAGE_ON [PRIMARY]]
void ProcessCreateTable(Nodes& nodes) {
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
  for (int p = parts.size() - 1; p >= 0; --p) {
    int e = parts[p].second;
    const ColumnDef def = ProcessColumnDef(kids, parts[p].first, e);
    if (def.isColumn) continue;
    // A table constraint: index kinds, the order of key columns and storage options go.
    for (int i = parts[p].first; i < e; ++i) {
      if (kids[i].type == Node::Group) {
        Nodes& cols = kids[i].kids;
        for (int c = cols.size() - 1; c >= 0; --c)
          if (cols[c].isWord("asc") || cols[c].isWord("desc")) cols.remove(c);
        continue;
      }
      if (kids[i].isWord("clustered") || kids[i].isWord("nonclustered")) {
        kids.remove(i);
        --e;
        --i;
      } else if (kids[i].isWord("with") || kids[i].isWord("on")) {
        const int n = NextSig(kids, i);
        if (n < 0 || n >= e) continue;
        if (kids[i].isWord("with") && kids[n].type == Node::Group) {
          kids.remove(i, n - i + 1);
          e -= n - i + 1;
          --i;
        } else if (kids[i].isWord("on") && IsNameNode(kids[n])) {
          kids.remove(i, n - i + 1);
          e -= n - i + 1;
          --i;
        }
      }
    }
  }
  for (;;) {
    const int a = NextSig(nodes, g);
    if (a < 0 || !(nodes[a].isWord("on") || nodes[a].isWord("textimage_on"))) break;
    const int b = NextSig(nodes, a);
    if (b < 0 || !IsNameNode(nodes[b])) break;
    nodes.remove(g + 1, b - g);
  }
}

// ---- pass 2: tokens ----------------------------------------------------------------------------

void TokenPass(Nodes& nodes);
void ExpressionPass(Nodes& nodes);

// Every pass that works inside an expression, for nodes that a rewrite moves into new text.
void ExpressionPasses(Nodes& nodes) {
  TokenPass(nodes);
  ExpressionPass(nodes);
  TopToLimit(nodes, QStringLiteral("qx_top"));
}

// convert(type, expr [, style]) -> CAST(expr AS type), or to_char for a date style.
bool RewriteConvert(Nodes& nodes, int i, int g) {
  Nodes& kids = nodes[g].kids;
  const auto parts = SplitCommas(kids, 0, kids.size());
  if (parts.size() < 2 || parts.size() > 3) return false;
  const QVector<int> ts = SigIndices(kids, parts[0].first, parts[0].second);
  if (ts.isEmpty()) return false;
  QString lower, args;
  int typeLast = -1;
  if (!ReadType(kids, ts[0], &lower, &args, &typeLast) || typeLast != ts.last()) return false;
  PgType type = MapType(lower, args, TypeUse::Cast);
  if (type.text.isEmpty()) type.text = Render(kids, ts[0], typeLast).trimmed();

  Nodes expr = kids.mid(parts[1].first, parts[1].second - parts[1].first);
  ExpressionPasses(expr);
  QString format;
  if (parts.size() == 3 && type.textual) {
    bool ok = false;
    const int style = Render(kids, parts[2].first, parts[2].second - 1).trimmed().toInt(&ok);
    if (ok) format = DateStyleFormat(style);
  }
  QString value = Render(expr, LineComments::AsBlock).trimmed();
  if (!format.isEmpty())
    value = QStringLiteral("to_char(CAST(%1 AS timestamp), %2)").arg(value, QuoteString(format));
  if (!format.isEmpty() && type.text == QLatin1String("text"))
    nodes[i] = Node::MakeText(value, true);
  else
    nodes[i] = Node::MakeText(QStringLiteral("CAST(%1 AS %2)").arg(value, type.text), type.textual);
  nodes[i].tag = type.textual ? kTextCall : (type.numeric ? kNumberCall : 0);
  nodes.remove(i + 1, g - i);
  return true;
}

// cast(expr AS type): the type in PostgreSQL's words. Runs before the token pass on the
// arguments (the type may be written [varchar]).
void RewriteCastType(Node& fn, Node& group) {
  Nodes& kids = group.kids;
  int as = -1;
  for (int k = 0; k < kids.size(); ++k)
    if (kids[k].isWord("as")) as = k;
  if (as < 0) return;
  const int t = NextSig(kids, as);
  QString lower, args;
  int last = -1;
  if (!ReadType(kids, t, &lower, &args, &last)) return;
  const PgType type = MapType(lower, args, TypeUse::Cast);
  if (type.textual) fn.tag = kTextCall;
  if (type.numeric) fn.tag = kNumberCall;
  if (type.text.isEmpty()) return;
  kids[t] = Node::MakeText(type.text);
  kids.remove(t + 1, last - t);
}

// The call nodes[i](nodes[g]) with its arguments translated. Returns the index of the last
// node of the call afterwards.
int RewriteCall(Nodes& nodes, int i, int g) {
  const QString name = nodes[i].tok.text.toLower();
  const int args = ArgCount(nodes[g]);
  if (name == QLatin1String("convert") && RewriteConvert(nodes, i, g)) return i;
  if (name == QLatin1String("cast")) RewriteCastType(nodes[i], nodes[g]);
  if ((name == QLatin1String("datediff") || name == QLatin1String("dateadd") ||
       name == QLatin1String("datepart") || name == QLatin1String("datename")) &&
      args >= 2) {
    Nodes& kids = nodes[g].kids;
    const auto parts = SplitCommas(kids, 0, kids.size());
    const QVector<int> s = SigIndices(kids, parts[0].first, parts[0].second);
    if (s.size() == 1 && kids[s[0]].type == Node::Leaf &&
        (kids[s[0]].tok.kind == Kind::Word || kids[s[0]].tok.kind == Kind::Bracket)) {
      const QString unit = UnitOfWord(NameOf(kids[s[0]].tok));
      if (!unit.isEmpty()) kids[s[0]] = Node::MakeText(QuoteString(unit));
    }
  }
  TokenPass(nodes[g].kids);
  QString to;
  if (name == QLatin1String("isnull") && args == 2)
    to = QStringLiteral("coalesce");
  else if (name == QLatin1String("char") && args == 1)
    to = QStringLiteral("chr");
  else if (name == QLatin1String("datalength"))
    to = QStringLiteral("octet_length");
  else if (name == QLatin1String("newid") && args == 0)
    to = QStringLiteral("gen_random_uuid");
  if (!to.isEmpty()) nodes[i].tok.text = to;
  return g;
}

// [master..]sysdatabases in a FROM: the server's list of databases. Returns the index of the
// new text, or -1 when nodes[i] is no such table.
int RewriteSystemTable(Nodes& nodes, int i) {
  if (!nodes[i].isWord("sysdatabases")) return -1;
  int p = PrevSig(nodes, i);
  // master..sysdatabases, master.dbo.sysdatabases
  int first = i;
  while (p >= 0 && (nodes[p].isPunct(QLatin1Char('.')) || nodes[p].isWord("master") ||
                    nodes[p].isWord("dbo") || nodes[p].isWord("sys"))) {
    first = p;
    p = PrevSig(nodes, p);
  }
  if (p < 0 || !(nodes[p].isWord("from") || nodes[p].isWord("join") || nodes[p].isPunct(QLatin1Char(','))))
    return -1;
  const int next = NextSig(nodes, i);
  const bool aliased = next >= 0 && (nodes[next].isWord("as") || IsNameNode(nodes[next]));
  QString sql = QStringLiteral(
      "(SELECT datname AS name, oid AS dbid FROM pg_catalog.pg_database WHERE datallowconn)");
  if (!aliased) sql += QStringLiteral(" AS sysdatabases");
  nodes[first] = Node::MakeText(sql);
  nodes.remove(first + 1, i - first);
  return first;
}

void TokenPass(Nodes& nodes) {
  for (int i = 0; i < nodes.size(); ++i) {
    if (nodes[i].type == Node::Group) {
      TokenPass(nodes[i].kids);
      continue;
    }
    if (nodes[i].type != Node::Leaf) continue;
    const int p = PrevSig(nodes, i), q = NextSig(nodes, i);
    const bool qualified = p >= 0 && nodes[p].isPunct(QLatin1Char('.'));
    Node& n = nodes[i];
    const bool quoted = n.tok.kind == Kind::Bracket || n.tok.kind == Kind::DQuote;
    if (!quoted && n.tok.kind != Kind::Word) continue;
    const QString lower = NameOf(n.tok).toLower();
    // [dbo].T, dbo.T, master..T: one database and one schema here.
    if (!qualified && q >= 0 && nodes[q].isPunct(QLatin1Char('.')) &&
        (lower == QLatin1String("dbo") || lower == QLatin1String("master"))) {
      const int r = NextSig(nodes, q);
      const bool twoDots = r >= 0 && nodes[r].isPunct(QLatin1Char('.'));
      const int after = NextSig(nodes, twoDots ? r : q);
      const bool systemTable = after >= 0 && (nodes[after].isWord("sysdatabases") || nodes[after].isWord("dbo"));
      if (!systemTable && (lower == QLatin1String("dbo") || twoDots)) {
        nodes.remove(i, (twoDots ? r : q) - i + 1);
        --i;
        continue;
      }
    }
    if (quoted) {
      n = Node::MakeText(PgIdent(NameOf(n.tok)));
      continue;
    }
    // N'text': the original server's Unicode strings; every text is Unicode here.
    if (lower == QLatin1String("n") && i + 1 < nodes.size() && nodes[i + 1].type == Node::Leaf &&
        nodes[i + 1].tok.kind == Kind::String) {
      nodes.remove(i);
      continue;
    }
    const int system = RewriteSystemTable(nodes, i);
    if (system >= 0) {
      i = system;
      continue;
    }
    if (q >= 0 && nodes[q].type == Node::Group) {
      // "INSERT INTO T (a, b)", "CREATE TABLE T (...)": a table, not a call.
      const bool table =
          p >= 0 && (nodes[p].isWord("into") || nodes[p].isWord("table") || nodes[p].isWord("from") ||
                     nodes[p].isWord("join") || nodes[p].isWord("update") || nodes[p].isWord("references") ||
                     nodes[p].isWord("view") || nodes[p].isWord("on"));
      if (!table && !qualified) i = RewriteCall(nodes, i, q);
      continue;
    }
    if (qualified) continue;  // PostgreSQL takes any word after "."
    if (q >= 0 && nodes[q].isPunct(QLatin1Char('.'))) {
      if (IsPgOnlyReserved(lower)) n = Node::MakeText(PgIdent(n.tok.text));
      continue;
    }
    if (lower == QLatin1String("true"))
      n = Node::MakeLeaf(Kind::Number, QStringLiteral("1"));
    else if (lower == QLatin1String("false"))
      n = Node::MakeLeaf(Kind::Number, QStringLiteral("0"));
    else if (IsPgOnlyReserved(lower))
      n = Node::MakeText(PgIdent(n.tok.text));
  }
}

// ---- pass 3: "+" between texts -----------------------------------------------------------------

bool IsExpressionMaterial(const Node& n) {
  if (n.type != Node::Leaf) return true;
  switch (n.tok.kind) {
    case Kind::Word: return !IsKeyword(n.tok.text);
    case Kind::String:
    case Kind::Number:
    case Kind::DQuote:
    case Kind::Bracket: return true;
    case Kind::Op:
      return n.tok.text == QLatin1String("+") || n.tok.text == QLatin1String("-") ||
             n.tok.text == QLatin1String("*") || n.tok.text == QLatin1String("/") ||
             n.tok.text == QLatin1String("%");
    case Kind::Punct: return n.tok.text == QLatin1String(".");
    default: return false;
  }
}

enum class Kindness { Unknown, Text, Number };

Kindness KindOfGroup(const Node& g);

// The kind of one operand: nodes[first..last] (significant nodes only), without operators.
Kindness KindOfPrimary(const Nodes& nodes, const QVector<int>& s) {
  if (s.size() == 1) {
    const Node& n = nodes[s[0]];
    if (n.type == Node::Text) {
      if (n.textual || n.tag == kTextCall) return Kindness::Text;
      if (n.tag == kNumberCall) return Kindness::Number;
      return Kindness::Unknown;
    }
    if (n.type == Node::Group) return KindOfGroup(n);
    if (n.tok.kind == Kind::String) return Kindness::Text;
    if (n.tok.kind == Kind::Number) return Kindness::Number;
    return Kindness::Unknown;
  }
  // name(...)
  if (s.size() == 2 && nodes[s[0]].type == Node::Leaf && nodes[s[0]].tok.kind == Kind::Word &&
      nodes[s[1]].type == Node::Group) {
    const Node& fn = nodes[s[0]];
    if (fn.tag == kTextCall) return Kindness::Text;
    if (fn.tag == kNumberCall) return Kindness::Number;
    const QString lower = fn.tok.text.toLower();
    if (IsTextFunction(lower)) return Kindness::Text;
    if (IsNumberFunction(lower)) return Kindness::Number;
  }
  return Kindness::Unknown;
}

Kindness KindOfGroup(const Node& g) {
  const QVector<int> s = SigIndices(g.kids);
  if (s.isEmpty() || g.kids[s[0]].isWord("select")) return Kindness::Unknown;
  for (int k : s)
    if (!IsExpressionMaterial(g.kids[k])) return Kindness::Unknown;
  for (int k : s)
    if (g.kids[k].isOp("*") || g.kids[k].isOp("/") || g.kids[k].isOp("%") || g.kids[k].isOp("-"))
      return Kindness::Number;
  if (s.size() > 1 && std::any_of(s.begin(), s.end(), [&](int k) { return g.kids[k].isOp("+"); }))
    return Kindness::Unknown;  // a "+" that stayed: its operands were not known to be texts
  return KindOfPrimary(g.kids, s);
}

// An expression in one run of expression material, read as SQL Server reads it:
// term (("+" | "-") term)*, term = factor (("*" | "/" | "%") factor)*, factor = sign* primary.
class ChainReader {
 public:
  ChainReader(const Nodes& nodes, const QVector<int>& run) : n_(nodes), run_(run) {}

  struct Term {
    int first = -1, last = -1;  // node indices
    Kindness kind = Kindness::Unknown;
  };

  // Reads a chain from position pos of the run; false when no operand starts there.
  bool read(int pos, QVector<Term>* terms, QStringList* ops, int* next) {
    pos_ = pos;
    terms->clear();
    ops->clear();
    Term t;
    if (!term(&t)) return false;
    *terms << t;
    while (pos_ < run_.size() && (at(pos_).isOp("+") || at(pos_).isOp("-"))) {
      const int save = pos_;
      const QString op = at(pos_).tok.text;
      ++pos_;
      if (!term(&t)) {
        pos_ = save;
        break;
      }
      *ops << op;
      *terms << t;
    }
    *next = pos_;
    return true;
  }

 private:
  const Node& at(int k) const { return n_[run_[k]]; }

  bool term(Term* out) {
    const int start = pos_;
    Kindness kind = Kindness::Unknown;
    if (!factor(&kind)) return false;
    while (pos_ < run_.size() && (at(pos_).isOp("*") || at(pos_).isOp("/") || at(pos_).isOp("%"))) {
      ++pos_;
      Kindness ignored;
      if (!factor(&ignored)) return false;
      kind = Kindness::Number;
    }
    out->first = run_[start];
    out->last = run_[pos_ - 1];
    out->kind = kind;
    return true;
  }

  bool factor(Kindness* kind) {
    bool signed_ = false;
    while (pos_ < run_.size() && (at(pos_).isOp("+") || at(pos_).isOp("-"))) {
      signed_ = true;
      ++pos_;
    }
    if (pos_ >= run_.size()) return false;
    const int start = pos_;
    const Node& n = at(pos_);
    if (n.type == Node::Group || n.type == Node::Text ||
        (n.type == Node::Leaf && (n.tok.kind == Kind::String || n.tok.kind == Kind::Number))) {
      ++pos_;
    } else if (IsNameNode(n)) {
      ++pos_;
      while (pos_ + 1 < run_.size() && at(pos_).isPunct(QLatin1Char('.')) &&
             (IsNameNode(at(pos_ + 1)) || at(pos_ + 1).type == Node::Text))
        pos_ += 2;
      if (pos_ < run_.size() && at(pos_).type == Node::Group) ++pos_;
    } else {
      return false;
    }
    QVector<int> s;
    for (int k = start; k < pos_; ++k) s << run_[k];
    *kind = signed_ ? Kindness::Number : KindOfPrimary(n_, s);
    return true;
  }

  const Nodes& n_;
  const QVector<int>& run_;
  int pos_ = 0;
};

// Chains a + b + c whose operands include a text and no number become (a || b || c). A text
// column is not known here: for those the server's "+" on two texts (functions script) joins.
void RewriteChains(Nodes& nodes, const QVector<int>& run) {
  struct Repl {
    int first, last;
    QString text;
  };
  QVector<Repl> repls;
  ChainReader reader(nodes, run);
  int pos = 0;
  while (pos < run.size()) {
    QVector<ChainReader::Term> terms;
    QStringList ops;
    int next = pos;
    if (!reader.read(pos, &terms, &ops, &next) || next == pos) {
      ++pos;
      continue;
    }
    pos = next;
    if (ops.isEmpty() || ops.contains(QLatin1String("-"))) continue;
    bool anyText = false, anyNumber = false;
    for (const auto& t : terms) {
      anyText |= t.kind == Kindness::Text;
      anyNumber |= t.kind == Kindness::Number;
    }
    if (!anyText || anyNumber) continue;
    QStringList parts;
    for (const auto& t : terms) parts << Render(nodes, t.first, t.last).trimmed();
    repls.push_back({terms.first().first, terms.last().last,
                     QLatin1Char('(') + parts.join(QLatin1String(" || ")) + QLatin1Char(')')});
  }
  for (int r = repls.size() - 1; r >= 0; --r) {
    nodes[repls[r].first] = Node::MakeText(repls[r].text, true);
    nodes.remove(repls[r].first + 1, repls[r].last - repls[r].first);
  }
}

void ExpressionPass(Nodes& nodes) {
  for (Node& n : nodes)
    if (n.type == Node::Group) ExpressionPass(n.kids);
  const QVector<int> sig = SigIndices(nodes);
  QVector<QVector<int>> runs;
  QVector<int> run;
  for (int k : sig) {
    if (IsExpressionMaterial(nodes[k])) {
      run << k;
    } else {
      if (!run.isEmpty()) runs << run;
      run.clear();
    }
  }
  if (!run.isEmpty()) runs << run;
  for (int r = runs.size() - 1; r >= 0; --r) RewriteChains(nodes, runs[r]);
}

// ---- pass 4: statement shapes -------------------------------------------------------------------

// The text of a name node for comparison (a rewritten name is Text).
QString NodeName(const Node& n) {
  if (n.type == Node::Text) {
    QString t = n.text;
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
      t = t.mid(1, t.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return t;
  }
  return NameOf(n.tok);
}

bool IsNameLike(const Node& n) { return IsNameNode(n) || (n.type == Node::Text && !n.text.contains(QLatin1Char(' '))); }

// The tables of a FROM: "T a, U b" or "T a INNER JOIN U b ON ..." (one level, no groups).
struct SourceRef {
  int first = 0, last = 0;  // the whole reference, alias included
  int nameFirst = 0, nameLast = 0;
  QString name, alias;
  QString qualifier() const { return alias.isEmpty() ? name : alias; }
};
struct SourceCond {
  int first = 0, last = 0;
};
struct Source {
  QVector<SourceRef> refs;
  QVector<SourceCond> conds;
  bool outer = false;  // a LEFT, RIGHT or FULL join
};

bool IsJoinWord(const Node& n) {
  return n.isWord("inner") || n.isWord("left") || n.isWord("right") || n.isWord("full") ||
         n.isWord("cross") || n.isWord("outer") || n.isWord("join");
}

int ParseRef(const Nodes& l, int k, int e, Source* src) {
  k = SkipBlank(l, k);
  if (k >= e) return -1;
  SourceRef ref;
  ref.first = k;
  if (l[k].type == Node::Group) return -1;  // derived tables and nested joins: not handled
  if (!IsNameLike(l[k])) return -1;
  ref.nameFirst = ref.nameLast = k;
  for (;;) {
    const int dot = NextSig(l, ref.nameLast);
    if (dot < 0 || dot >= e || !l[dot].isPunct(QLatin1Char('.'))) break;
    const int part = NextSig(l, dot);
    if (part < 0 || part >= e || !IsNameLike(l[part])) return -1;
    ref.nameLast = part;
  }
  ref.name = NodeName(l[ref.nameLast]);
  ref.last = ref.nameLast;
  const int a = NextSig(l, ref.last);
  if (a >= 0 && a < e && l[a].isWord("as")) {
    const int al = NextSig(l, a);
    if (al < 0 || al >= e || !IsNameLike(l[al])) return -1;
    ref.alias = NodeName(l[al]);
    ref.last = al;
  } else if (a >= 0 && a < e && IsNameLike(l[a])) {
    ref.alias = NodeName(l[a]);
    ref.last = a;
  }
  src->refs << ref;
  return ref.last + 1;
}

bool ParseSourceList(const Nodes& l, int b, int e, Source* src) {
  int k = ParseRef(l, b, e, src);
  if (k < 0) return false;
  for (;;) {
    const int m = SkipBlank(l, k);
    if (m >= e) return true;
    if (l[m].isPunct(QLatin1Char(','))) {
      k = ParseRef(l, m + 1, e, src);
      if (k < 0) return false;
      continue;
    }
    if (!IsJoinWord(l[m])) return false;
    int j = m;
    bool cross = false;
    while (j < e && !l[j].isWord("join")) {
      if (!l[j].isBlank() && !IsJoinWord(l[j])) return false;
      if (l[j].isWord("left") || l[j].isWord("right") || l[j].isWord("full")) src->outer = true;
      if (l[j].isWord("cross")) cross = true;
      ++j;
    }
    if (j >= e) return false;
    k = ParseRef(l, j + 1, e, src);
    if (k < 0) return false;
    const int on = SkipBlank(l, k);
    if (on >= e || !l[on].isWord("on")) {
      if (cross) continue;
      return false;
    }
    int c = on + 1;
    while (c < e && !IsJoinWord(l[c]) && !l[c].isPunct(QLatin1Char(','))) ++c;
    const QVector<int> s = SigIndices(l, on + 1, c);
    if (s.isEmpty()) return false;
    src->conds << SourceCond{s.first(), s.last()};
    k = c;
  }
}

QString NameText(const Nodes& l, int first, int last) { return Render(l, first, last).trimmed(); }

QString QualifierText(const SourceRef& r, const Nodes& l) {
  if (!r.alias.isEmpty()) return NameText(l, r.last, r.last);
  return NameText(l, r.nameLast, r.nameLast);
}

// The reference the statement's target names: by alias first, then by table name.
int FindTarget(const Source& src, const QString& target) {
  for (int i = 0; i < src.refs.size(); ++i)
    if (src.refs[i].alias.compare(target, Qt::CaseInsensitive) == 0) return i;
  for (int i = 0; i < src.refs.size(); ++i)
    if (src.refs[i].alias.isEmpty() && src.refs[i].name.compare(target, Qt::CaseInsensitive) == 0) return i;
  for (int i = 0; i < src.refs.size(); ++i)
    if (src.refs[i].name.compare(target, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The other tables of an inner-join source and its join conditions, for FROM/USING and WHERE.
void SplitSource(const Nodes& l, const Source& src, int target, QStringList* others, QStringList* conds) {
  for (int i = 0; i < src.refs.size(); ++i)
    if (i != target) *others << RenderMoved(l, src.refs[i].first, src.refs[i].last + 1);
  for (const SourceCond& c : src.conds) *conds << QLatin1Char('(') + RenderMoved(l, c.first, c.last + 1) + QLatin1Char(')');
}

QString TargetText(const Nodes& l, const SourceRef& r) {
  QString s = NameText(l, r.nameFirst, r.nameLast);
  if (!r.alias.isEmpty()) s += QLatin1String(" AS ") + NameText(l, r.last, r.last);
  return s;
}

// DELETE [*] [FROM] target [FROM source] [WHERE ...]
bool DeletePass(const Nodes& nodes, int del, QString* out) {
  const int end = StmtEnd(nodes);
  int k = NextSig(nodes, del);
  if (k < 0) return false;
  bool changed = false;
  if (nodes[k].isOp("*")) {  // Access's "Delete * From"
    k = NextSig(nodes, k);
    changed = true;
  }
  if (k < 0) return false;
  if (nodes[k].isWord("top")) return false;
  bool firstFrom = false;
  if (nodes[k].isWord("from")) {
    firstFrom = true;
    k = NextSig(nodes, k);
  }
  if (k < 0 || !IsNameLike(nodes[k])) return false;
  int targetLast = k;
  for (;;) {
    const int dot = NextSig(nodes, targetLast);
    if (dot < 0 || !nodes[dot].isPunct(QLatin1Char('.'))) break;
    const int part = NextSig(nodes, dot);
    if (part < 0 || !IsNameLike(nodes[part])) return false;
    targetLast = part;
  }
  const QString target = NodeName(nodes[targetLast]);
  const int from2 = FindWord(nodes, targetLast + 1, end, {"from"});
  const int where = FindWord(nodes, targetLast + 1, end, {"where"});
  const QString head = Render(nodes, 0, del - 1) + QLatin1String("DELETE FROM ");
  if (from2 < 0) {
    if (firstFrom && !changed) return false;
    *out = head + Render(nodes, k, nodes.size() - 1).trimmed();
    return true;
  }
  const int srcEnd = where < 0 || where < from2 ? end : where;
  Source src;
  if (!ParseSourceList(nodes, from2 + 1, srcEnd, &src)) return false;
  const int t = FindTarget(src, target);
  const QString whereBody = where > from2 ? RenderMoved(nodes, where + 1, end) : QString();
  QStringList conds;
  QString sql;
  if (t < 0) {
    // The target is not among the sources: they only filter it.
    sql = head + NameText(nodes, k, targetLast) + QLatin1String(" USING ") + RenderMoved(nodes, from2 + 1, srcEnd);
  } else if (!src.outer) {
    QStringList others;
    SplitSource(nodes, src, t, &others, &conds);
    sql = head + TargetText(nodes, src.refs[t]);
    if (!others.isEmpty()) sql += QLatin1String(" USING ") + others.join(QLatin1String(", "));
  } else {
    // An outer join keeps its meaning only as a join: the target's rows are found by their
    // row address in a second instance of it.
    const SourceRef& r = src.refs[t];
    sql = head + NameText(nodes, r.nameFirst, r.nameLast) + QLatin1String(" AS qx_del USING ") +
          RenderMoved(nodes, from2 + 1, srcEnd);
    conds << QLatin1String("qx_del.ctid = ") + QualifierText(r, nodes) + QLatin1String(".ctid");
  }
  if (!whereBody.isEmpty()) conds << QLatin1Char('(') + whereBody + QLatin1Char(')');
  if (!conds.isEmpty()) sql += QLatin1String(" WHERE ") + conds.join(QLatin1String(" AND "));
  *out = sql;
  return true;
}

// UPDATE target SET [q.]col = ... [FROM source] [WHERE ...]
bool UpdatePass(const Nodes& nodes, int upd, QString* out) {
  const int end = StmtEnd(nodes);
  const int set = FindWord(nodes, upd + 1, end, {"set"});
  if (set < 0) return false;
  const QVector<int> ts = SigIndices(nodes, upd + 1, set);
  if (ts.isEmpty()) return false;
  const int from = FindWord(nodes, set + 1, end, {"from"});
  const int where = FindWord(nodes, std::max(set, from) + 1, end, {"where"});
  const int setEnd = from >= 0 ? from : (where >= 0 ? where : end);

  // The target: "T", "a", "dbo.T" (no alias here in the original dialect).
  const QString target = NodeName(nodes[ts.last()]);

  // PostgreSQL takes no table name before the column on the left of SET.
  Nodes assigns = nodes.mid(set + 1, setEnd - set - 1);
  QVector<QPair<int, int>> strips;
  for (const auto& p : SplitCommas(assigns, 0, assigns.size())) {
    const QVector<int> s = SigIndices(assigns, p.first, p.second);
    if (s.size() >= 4 && IsNameLike(assigns[s[0]]) && assigns[s[1]].isPunct(QLatin1Char('.')) &&
        IsNameLike(assigns[s[2]]) && assigns[s[3]].isOp("="))
      strips.push_back({s[0], s[2]});
  }
  for (int i = strips.size() - 1; i >= 0; --i) assigns.remove(strips[i].first, strips[i].second - strips[i].first);
  const QString setText = Render(assigns, LineComments::AsBlock).trimmed();

  if (from < 0) {
    if (strips.isEmpty()) return false;
    *out = Render(nodes, 0, set) + QLatin1Char(' ') + setText +
           (where >= 0 ? QLatin1Char(' ') + Render(nodes, where, nodes.size() - 1) : QString());
    return true;
  }
  const int srcEnd = where >= 0 ? where : end;
  const QString whereBody = where >= 0 ? RenderMoved(nodes, where + 1, end) : QString();
  Source src;
  const bool parsed = ParseSourceList(nodes, from + 1, srcEnd, &src);
  const int t = parsed ? FindTarget(src, target) : -1;
  const QString head = Render(nodes, 0, upd) + QLatin1Char(' ');
  QString sql;
  QStringList conds;
  if (t < 0) {
    if (parsed || strips.isEmpty()) {
      // The target is not among the sources (or they are beyond this pass): as written.
      sql = head + RenderMoved(nodes, upd + 1, set) + QLatin1String(" SET ") + setText + QLatin1String(" FROM ") +
            RenderMoved(nodes, from + 1, srcEnd);
      if (!whereBody.isEmpty()) conds << whereBody;
    } else {
      return false;
    }
  } else if (!src.outer) {
    QStringList others;
    SplitSource(nodes, src, t, &others, &conds);
    sql = head + TargetText(nodes, src.refs[t]) + QLatin1String(" SET ") + setText;
    if (!others.isEmpty()) sql += QLatin1String(" FROM ") + others.join(QLatin1String(", "));
    if (!whereBody.isEmpty()) conds << QLatin1Char('(') + whereBody + QLatin1Char(')');
  } else {
    const SourceRef& r = src.refs[t];
    sql = head + NameText(nodes, r.nameFirst, r.nameLast) + QLatin1String(" AS qx_upd SET ") + setText +
          QLatin1String(" FROM ") + RenderMoved(nodes, from + 1, srcEnd);
    conds << QLatin1String("qx_upd.ctid = ") + QualifierText(r, nodes) + QLatin1String(".ctid");
    if (!whereBody.isEmpty()) conds << QLatin1Char('(') + whereBody + QLatin1Char(')');
  }
  if (!conds.isEmpty()) sql += QLatin1String(" WHERE ") + conds.join(QLatin1String(" AND "));
  *out = sql;
  return true;
}

// ---- one statement ------------------------------------------------------------------------------

// ALTER TABLE t ADD [COLUMN] def [, def ...]: one ADD COLUMN per definition; a default that
// is an expression is set afterwards, so that rows already there keep Null as they did on the
// original server (PostgreSQL would fill them with the expression's value).
QStringList AlterAdd(Nodes& nodes, int first, int name, int add) {
  const int end = StmtEnd(nodes);
  const int col = NextSig(nodes, add);
  if (col < 0) return {};
  static const char* const constraints[] = {"constraint", "primary", "unique", "foreign", "check"};
  for (const char* w : constraints)
    if (nodes[col].isWord(w)) return {};
  Nodes head = nodes.mid(first, name - first + 1);
  TokenPass(head);
  const QString prefix = Render(head).trimmed();
  QStringList adds, after;
  for (const auto& part : SplitCommas(nodes, add + 1, end)) {
    Nodes piece = nodes.mid(part.first, part.second - part.first);
    int s = SkipBlank(piece, 0);
    if (s < piece.size() && piece[s].isWord("add")) piece.remove(0, s + 1);
    s = SkipBlank(piece, 0);
    if (s < piece.size() && piece[s].isWord("column")) piece.remove(0, s + 1);
    int e = piece.size();
    const ColumnDef def = ProcessColumnDef(piece, 0, e);
    if (!def.isColumn) return {};
    if (def.defaultIsExpr) {
      Nodes value = piece.mid(def.defaultAt + 1, def.defaultLast - def.defaultAt);
      piece.remove(def.defaultAt, def.defaultLast - def.defaultAt + 1);
      ExpressionPasses(value);
      Nodes colName = {piece[SkipBlank(piece, 0)]};
      TokenPass(colName);
      after << prefix + QLatin1String(" ALTER COLUMN ") + Render(colName).trimmed() + QLatin1String(" SET DEFAULT ") +
                   Render(value).trimmed();
    }
    ExpressionPasses(piece);
    adds << QLatin1String("ADD COLUMN ") + Render(piece).simplified();
  }
  return QStringList{prefix + QLatin1Char(' ') + adds.join(QLatin1String(", "))} + after;
}

// ALTER TABLE t ALTER COLUMN c type [NULL | NOT NULL]
QStringList AlterColumn(Nodes& nodes, int first, int name, int alter) {
  const int end = StmtEnd(nodes);
  int col = NextSig(nodes, alter);
  if (col >= 0 && nodes[col].isWord("column")) col = NextSig(nodes, col);
  if (col < 0 || !IsNameNode(nodes[col])) return {};
  const int typeAt = NextSig(nodes, col);
  QString lower, args;
  int typeLast = -1;
  if (!ReadType(nodes, typeAt, &lower, &args, &typeLast)) return {};
  if (lower == QLatin1String("set") || lower == QLatin1String("drop") || lower == QLatin1String("type"))
    return {};  // already PostgreSQL's form
  const PgType type = MapType(lower, args, TypeUse::Column);
  if (type.text.isEmpty()) return {};
  const QString tableName = NameOf(nodes[name].tok);
  const QString colName = NameOf(nodes[col].tok);
  const QString table = PgIdent(tableName), column = PgIdent(colName);
  const QString prefix = Render(nodes, first, name - 1) + table;
  QStringList out;
  // The text column's former length goes with its former type.
  const QString check = QString(tableName + QLatin1Char('_') + colName + QLatin1String("_check")).toLower().left(63);
  out << prefix + QLatin1String(" DROP CONSTRAINT IF EXISTS ") + QuoteName(check);
  QString sql = prefix + QLatin1String(" ALTER COLUMN ") + column + QLatin1String(" TYPE ") + type.text +
                QLatin1String(" USING ") + column + QLatin1String("::") + type.text;
  const QVector<int> rest = SigIndices(nodes, typeLast + 1, end);
  if (rest.size() == 2 && nodes[rest[0]].isWord("not") && nodes[rest[1]].isWord("null"))
    sql += QLatin1String(", ALTER COLUMN ") + column + QLatin1String(" SET NOT NULL");
  else if (rest.size() == 1 && nodes[rest[0]].isWord("null"))
    sql += QLatin1String(", ALTER COLUMN ") + column + QLatin1String(" DROP NOT NULL");
  else if (!rest.isEmpty())
    return {};
  out << sql;
  if (type.length > 0)
    out << prefix + QLatin1String(" ADD CONSTRAINT ") + QuoteName(check) + QLatin1String(" CHECK (char_length(") +
               column + QLatin1String(") <= ") + QString::number(type.length) + QLatin1Char(')');
  return out;
}

// CREATE / DROP / ALTER DATABASE: a database's name keeps its exact spelling, since that is
// what connections name; [Name] and "Name" are quoted as they are, a bare name too.
bool DatabaseStatement(Nodes& nodes, int first) {
  int k = NextSig(nodes, first);
  if (k < 0 || !nodes[k].isWord("database")) return false;
  auto quoteAt = [&](int i) {
    if (i < 0 || nodes[i].type != Node::Leaf) return;
    const Kind kind = nodes[i].tok.kind;
    if (kind == Kind::Bracket || kind == Kind::DQuote || kind == Kind::Word)
      nodes[i] = Node::MakeText(QuoteName(NameOf(nodes[i].tok)));
  };
  k = NextSig(nodes, k);
  if (k >= 0 && nodes[k].isWord("if")) {
    k = NextSig(nodes, k);
    if (k >= 0 && nodes[k].isWord("not")) k = NextSig(nodes, k);
    if (k >= 0 && nodes[k].isWord("exists")) k = NextSig(nodes, k);
  }
  quoteAt(k);
  const int rename = FindWord(nodes, k + 1, -1, {"rename"});
  if (rename >= 0) {
    const int to = NextSig(nodes, rename);
    if (to >= 0 && nodes[to].isWord("to")) quoteAt(NextSig(nodes, to));
  }
  return true;
}

QStringList TranslateOne(const QString& sql, Nodes nodes) {
  const int first = SkipBlank(nodes, 0);
  if (first >= nodes.size()) return {sql};
  const QString head = nodes[first].type == Node::Leaf ? nodes[first].tok.text.toLower() : QString();
  if ((head == QLatin1String("create") || head == QLatin1String("drop") || head == QLatin1String("alter")) &&
      DatabaseStatement(nodes, first))
    return {Render(nodes)};

  if (head == QLatin1String("alter")) {
    const int t = NextSig(nodes, first);
    const int name = t >= 0 && nodes[t].isWord("table") ? NextSig(nodes, t) : -1;
    const int verb = name >= 0 ? NextSig(nodes, name) : -1;
    if (verb >= 0 && nodes[verb].isWord("add")) {
      const QStringList out = AlterAdd(nodes, first, name, verb);
      if (!out.isEmpty()) return out;
    } else if (verb >= 0 && nodes[verb].isWord("alter")) {
      const QStringList out = AlterColumn(nodes, first, name, verb);
      if (!out.isEmpty()) return out;
    }
  } else if (head == QLatin1String("create")) {
    int t = NextSig(nodes, first);
    if (t >= 0 && nodes[t].isWord("table")) {
      ProcessCreateTable(nodes);
    } else if (t >= 0 && (nodes[t].isWord("clustered") || nodes[t].isWord("nonclustered"))) {
      nodes.remove(t);
      if (t < nodes.size() && nodes[t].isBlank()) nodes.remove(t);
    }
  }

  TokenPass(nodes);
  ExpressionPass(nodes);
  TopToLimit(nodes, QStringLiteral("qx_top"));

  if (head == QLatin1String("delete")) {
    QString out;
    if (DeletePass(nodes, first, &out)) return {out};
  } else if (head == QLatin1String("update")) {
    QString out;
    if (UpdatePass(nodes, first, &out)) return {out};
  }
  return {Render(nodes)};
}

}  // namespace xlate

QStringList ToPostgres(const QString& sql, QString* error) {
  using namespace xlate;
  const QVector<Token> tokens = Tokenize(sql, Options{false, true});
  if (TooDeep(tokens, error)) return {};
  // An open quote or unbalanced parentheses: the server reports the error on the caller's
  // text, not on a half-translated one.
  if (!IsComplete(tokens)) return {sql};
  bool balanced = true;
  const Nodes nodes = Nest(tokens, &balanced);
  if (!balanced) return {sql};
  // Statements separated by ";" one by one.
  QVector<Nodes> statements(1);
  for (const Node& n : nodes) {
    statements.last() << n;
    if (n.isPunct(QLatin1Char(';'))) statements.push_back({});
  }
  QStringList out;
  for (const Nodes& st : statements) {
    const QString text = Render(st);
    if (SigIndices(st).isEmpty() || (SigIndices(st).size() == 1 && st[SigIndices(st)[0]].isPunct(QLatin1Char(';')))) {
      if (!out.isEmpty() && !text.trimmed().isEmpty()) out.last() += text;
      continue;
    }
    out += TranslateOne(text, st);
  }
  if (out.isEmpty()) return {sql};
  return out;
}

QString PgIdent(const QString& name) {
  return QString::fromStdString(mssql_reserved::PgIdentUtf8(name.toStdString()));
}

QString PgDatabaseName(const QString& name) {
  if (name.isEmpty() || name.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("postgres");
  return name;
}

bool SplitServer(const QString& source, QString* host, int* port, QString* error) {
  QString s = source.trimmed();
  *port = kDefaultPgPort;
  QString portText;
  int sep = s.lastIndexOf(QLatin1Char(','));
  if (sep < 0 && s.count(QLatin1Char(':')) == 1) sep = s.indexOf(QLatin1Char(':'));
  if (sep >= 0) {
    portText = s.mid(sep + 1).trimmed();
    s = s.left(sep).trimmed();
  }
  // host\instance: instances are the original server's; the host is what counts.
  const int slash = s.indexOf(QLatin1Char('\\'));
  if (slash >= 0) s = s.left(slash);
  if (s.isEmpty() || s == QLatin1String(".") || s.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
    s = QStringLiteral("127.0.0.1");
  *host = s;
  if (sep < 0) return true;
  // A port that is given must be one: connecting to the default port instead would reach
  // another server than the one the setting names.
  bool ok = false;
  const int p = portText.toInt(&ok);
  if (!ok || p < 1 || p > kMaxPort) {
    if (error)
      *error = QStringLiteral("the server setting \"%1\" has a bad port \"%2\": give a number "
                              "from 1 to %3")
                   .arg(source.trimmed(), portText)
                   .arg(kMaxPort);
    return false;
  }
  *port = p;
  return true;
}

}  // namespace MsSql
