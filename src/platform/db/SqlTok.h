#pragma once
#include <QPair>
#include <initializer_list>
// SQL tokenizer shared by the dialect translators. It splits a statement into tokens without
// losing a character (joining the token texts gives the statement back), so a translator
// changes only the tokens it understands and everything else passes through as written.
// Tokens can be nested by parentheses into a small tree for translators that need structure.
#include <QString>
#include <QVector>

namespace sqltok {

enum class Kind {
  Space,         // blanks, tabs, line breaks
  Comment,       // "-- ..." to the end of the line, "/* ... */"
  Word,          // identifier or keyword: letters (any script), digits, '_', '$', '@'
  Bracket,       // [name]; "]]" inside stands for one ']'
  DQuote,        // "text"; "" inside stands for one '"'
  String,        // 'text'; '' inside stands for one '\''
  Date,          // #...# (an Access date literal); only when the text between looks like a date
  Number,        // 12, 1.5, .5, 1e-3
  Op,            // operators: + - * / \ % & | ^ = < > ~ ! and <> <= >= != == || ::
  Punct,         // ( ) , ; .
  Other,         // any other single character (?, :, '#' that starts no date ...)
  Unterminated,  // a string, name or block comment that never closes: the rest of the text
};

struct Token {
  Kind kind = Kind::Other;
  QString text;
};

struct Options {
  bool dateLiterals = true;  // '#' starts an Access date literal
  bool brackets = true;      // '[' starts a bracketed name
};

// Splits sql into tokens. Never fails: an unterminated string, name or comment becomes one
// Unterminated token holding the rest of the text.
QVector<Token> Tokenize(const QString& sql, const Options& options = Options());

// Nesting the translators accept. They descend into parenthesised groups and into runs of
// prefix operators ("- - -x", "Not Not x") one level at a time; far deeper text (thousands of
// levels, never written by hand) would exhaust the stack, so it is refused before that.
constexpr int kMaxNesting = 256;

// The deepest nesting in the tokens: open parentheses plus the run of prefix operators.
int NestingDepth(const QVector<Token>& tokens);
// True when the tokens nest deeper than kMaxNesting; *error then says so.
bool TooDeep(const QVector<Token>& tokens, QString* error);

// True when the tokens hold no Unterminated token.
bool IsComplete(const QVector<Token>& tokens);

QString Join(const QVector<Token>& tokens);

// Case-insensitive comparison of a Word token with a keyword.
bool IsWord(const Token& t, const char* keyword);
// Space or Comment.
bool IsBlank(const Token& t);

// The name a Word, Bracket or DQuote token stands for (quotes and brackets removed).
QString NameOf(const Token& t);
// A name as an SQL "double quoted" identifier.
QString QuoteName(const QString& name);
// The text of a String token without its quotes, or a text as a 'single quoted' literal.
QString StringValue(const Token& t);
QString QuoteString(const QString& text);

// ---- the nested form ----------------------------------------------------------------------
// A statement as a list of nodes: tokens, parenthesised groups (their content as child nodes)
// and text that a translator has already produced.
struct Node {
  enum Type { Leaf, Group, Text };
  Type type = Leaf;
  Token tok;             // Leaf
  QVector<Node> kids;    // Group: the nodes between "(" and ")"
  QString text;          // Text
  bool textual = false;  // Text: the produced expression yields text (not a number)
  int tag = 0;           // free for a translator to mark nodes

  static Node MakeLeaf(Kind kind, const QString& text);
  static Node MakeText(const QString& text, bool textual = false);
  static Node MakeGroup(QVector<Node> kids);

  bool isBlank() const { return type == Leaf && IsBlank(tok); }
  bool isWord(const char* keyword) const { return type == Leaf && IsWord(tok, keyword); }
  bool isPunct(QChar c) const;
  bool isOp(const char* op) const;
};
using Nodes = QVector<Node>;

// Nests tokens by parentheses. balanced is false when a ")" has no "(" or a "(" never closes;
// the nodes then still render to the original text.
Nodes Nest(const QVector<Token>& tokens, bool* balanced = nullptr);

// How line comments are written by Render: as they are, or as block comments (for text that
// a translator moves around, where a "--" comment would swallow what comes after it).
enum class LineComments { Keep, AsBlock };

QString Render(const Node& node, LineComments comments = LineComments::Keep);
QString Render(const Nodes& nodes, LineComments comments = LineComments::Keep);
// Renders nodes [first, last] (inclusive); nothing when first > last.
QString Render(const Nodes& nodes, int first, int last, LineComments comments = LineComments::Keep);

// Index of the next / previous node that is not blank, starting after / before i; -1 when
// there is none.
int NextSig(const Nodes& nodes, int i);
int PrevSig(const Nodes& nodes, int i);
// Index of the first node at or after i that is not blank (nodes.size() when none).
int SkipBlank(const Nodes& nodes, int i);

// ---- helpers the dialect translators share ---------------------------------------------------
// Indices of the nodes in [b, e) that are not blank (e < 0: to the end).
QVector<int> SigIndices(const Nodes& nodes, int b = 0, int e = -1);
// Ranges [b, e) of the comma-separated parts of nodes [b, e).
QVector<QPair<int, int>> SplitCommas(const Nodes& nodes, int b, int e);
// The number of arguments in a parenthesised group (0 for "()").
int ArgCount(const Node& group);
// Index of the first top-level word among words at or after i (before e); -1 when none.
int FindWord(const Nodes& nodes, int i, int e, std::initializer_list<const char*> words);
// End of the statement proper: after the last node that is neither blank nor a ";".
int StmtEnd(const Nodes& nodes);
// Nodes [b, e) as text to be moved elsewhere in the statement.
QString RenderMoved(const Nodes& nodes, int b, int e);

// SELECT [DISTINCT] TOP n | TOP (n) ... -> SELECT [DISTINCT] ... LIMIT n, in every SELECT of
// the tree; a member of a compound SELECT becomes a subquery (named subqueryAlias when the
// engine needs a name). TOP n PERCENT and WITH TIES pass unchanged.
void TopToLimit(Nodes& nodes, const QString& subqueryAlias = QString());

}  // namespace sqltok
