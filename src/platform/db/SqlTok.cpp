/*
 * Splits SQL text into tokens, folds them into a tree by round brackets, and turns either form
 * back into text. Tokenize keeps each character of its input, blanks and comments included, so
 * Join gives the same text back. NestingDepth and IsComplete judge the flat list before Nest
 * builds groups from it. The remaining helpers walk one list of sibling nodes at a time and see a
 * bracketed group as a single node, so a comma or keyword inside brackets does not match outside
 * them. TopToLimit is the one rewriter: it works on that tree in place, changing TOP into LIMIT.
 */
#include "platform/db/SqlTok.h"

#include <QHash>

#include <algorithm>

namespace sqltok {

namespace tokscan {

// "@" may start a word, so "@id" comes out as one Word token. Beyond ASCII, a character that is
// neither a letter nor a blank, punctuation or symbol is taken as part of a name too.
bool IsWordStart(QChar c) {
  return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@') ||
         (c.unicode() > 127 && !c.isSpace() && !c.isPunct() && !c.isSymbol());
}

// Combining marks are accepted after the first character, so a name written with separate accents
// is not cut in two.
bool IsWordChar(QChar c) { return IsWordStart(c) || c.isDigit() || c == QLatin1Char('$') || c.isMark(); }

// Narrower than QChar::isDigit, which also accepts the digits of other scripts; a Number token
// therefore holds ASCII digits only.
bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The text between two '#' is taken as a date literal only when it is made of what dates and
// times are written with: digits, separators, blanks and AM/PM.
bool LooksLikeDate(QStringView body) {
  if (body.isEmpty()) return false;
  bool digit = false;
  for (QChar c : body) {
    if (IsAsciiDigit(c)) {
      digit = true;
      continue;
    }
    const char16_t u = c.unicode();
    if (u == '-' || u == '/' || u == ':' || u == '.' || u == ' ') continue;
    switch (QChar(c).toUpper().unicode()) {
      case 'A':
      case 'P':
      case 'M': continue;
      default: return false;
    }
  }
  // At least one digit is required, so "#AM#" is no date while "#10:30 AM#" is.
  return digit;
}

// Length of the quoted run starting at i (quote character q, doubled q inside); -1 when it
// never closes.
int QuotedLength(const QString& s, int i, QChar open, QChar close, bool doubled) {
  // The length counts both quotes. For 'it''s' the doubled quote at offsets 3 and 4 is stepped
  // over as a pair and the quote at offset 6 closes the run, giving 7.
  const int n = s.size();
  int j = i + 1;
  while (j < n) {
    if (s[j] == close) {
      if (doubled && j + 1 < n && s[j + 1] == close) {
        j += 2;
        continue;
      }
      return j + 1 - i;
    }
    ++j;
  }
  Q_UNUSED(open);
  return -1;
}

}  // namespace tokscan

// One pass in which the order of the tests matters: comment openers come before the operators that
// share their first character, and ".5" is tried as a number before "." becomes punctuation. An
// opener that never closes takes the rest of the text as one Unterminated token. Each branch
// consumes at least one character, so the loop ends on any input.
QVector<Token> Tokenize(const QString& s, const Options& options) {
  using namespace tokscan;
  QVector<Token> out;
  const int n = s.size();
  int i = 0;
  // Emits the next len characters and advances i by as many, which is what keeps the tokens free
  // of gaps and overlaps.
  auto push = [&](Kind k, int len) {
    out.push_back(Token{k, s.mid(i, len)});
    i += len;
  };
  while (i < n) {
    const QChar c = s[i];
    const QChar c1 = i + 1 < n ? s[i + 1] : QChar();
    if (c.isSpace()) {
      int j = i + 1;
      while (j < n && s[j].isSpace()) ++j;
      push(Kind::Space, j - i);
    } else if (c == QLatin1Char('-') && c1 == QLatin1Char('-')) {
      // The newline is left out of the comment and starts the Space token after it. Code that
      // drops or trims that blank must supply another end for the comment.
      int j = i + 2;
      while (j < n && s[j] != QLatin1Char('\n')) ++j;
      push(Kind::Comment, j - i);
    } else if (c == QLatin1Char('/') && c1 == QLatin1Char('*')) {
      const int end = s.indexOf(QLatin1String("*/"), i + 2);
      if (end < 0)
        push(Kind::Unterminated, n - i);
      else
        push(Kind::Comment, end + 2 - i);
    } else if (c == QLatin1Char('\'')) {
      const int len = QuotedLength(s, i, c, c, true);
      push(len < 0 ? Kind::Unterminated : Kind::String, len < 0 ? n - i : len);
    } else if (c == QLatin1Char('"')) {
      const int len = QuotedLength(s, i, c, c, true);
      push(len < 0 ? Kind::Unterminated : Kind::DQuote, len < 0 ? n - i : len);
    } else if (c == QLatin1Char('[') && options.brackets) {
      const int len = QuotedLength(s, i, c, QLatin1Char(']'), true);
      push(len < 0 ? Kind::Unterminated : Kind::Bracket, len < 0 ? n - i : len);
    } else if (c == QLatin1Char('#') && options.dateLiterals) {
      int j = i + 1;
      while (j < n && s[j] != QLatin1Char('#') && s[j] != QLatin1Char('\n')) ++j;
      // When the text up to the next "#" is no date, the "#" alone becomes Other and scanning
      // resumes right after it, so "#temp" still yields the word "temp".
      if (j < n && s[j] == QLatin1Char('#') && LooksLikeDate(QStringView(s).mid(i + 1, j - i - 1)))
        push(Kind::Date, j + 1 - i);
      else
        push(Kind::Other, 1);
    } else if (IsAsciiDigit(c) || (c == QLatin1Char('.') && IsAsciiDigit(c1))) {
      int j = i;
      while (j < n && IsAsciiDigit(s[j])) ++j;
      if (j < n && s[j] == QLatin1Char('.')) {
        ++j;
        while (j < n && IsAsciiDigit(s[j])) ++j;
      }
      if (j < n && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
        // The exponent is looked at through k and accepted only when a digit follows: "1e+5" is
        // one Number, while "1e" gives the Number "1" and the Word "e".
        int k = j + 1;
        if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-'))) ++k;
        if (k < n && IsAsciiDigit(s[k])) {
          while (k < n && IsAsciiDigit(s[k])) ++k;
          j = k;
        }
      }
      push(Kind::Number, j - i);
    } else if (IsWordStart(c)) {
      int j = i + 1;
      while (j < n && IsWordChar(s[j])) ++j;
      push(Kind::Word, j - i);
    } else if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',') ||
               c == QLatin1Char(';') || c == QLatin1Char('.')) {
      push(Kind::Punct, 1);
    } else {
      static const char* const twoChar[] = {"<>", "<=", ">=", "!=", "==", "||", "::"};
      bool done = false;
      if (!c1.isNull()) {
        for (const char* op : twoChar) {
          if (c == QLatin1Char(op[0]) && c1 == QLatin1Char(op[1])) {
            push(Kind::Op, 2);
            done = true;
            break;
          }
        }
      }
      if (!done) {
        static const QString singleOps = QStringLiteral("+-*/\\%&|^=<>~!");
        push(singleOps.contains(c) ? Kind::Op : Kind::Other, 1);
      }
    }
  }
  return out;
}

// Measures the deepest point as open brackets plus the operators and NOTs waiting for an operand
// there. In "-(-(-1))" the last "-" stands under two brackets and two earlier signs, so the result
// is 2 + 2 + 1 = 5. An operand ends the run, so a long chain such as "a + b + c" stays at 1.
int NestingDepth(const QVector<Token>& tokens) {
  // A prefix run stays open while the group after it is read: "-(-(-1))" is as deep as
  // "- - -1" plus its brackets.
  QVector<int> enclosingRuns;
  int run = 0, runsAbove = 0, deepest = 0;
  for (const Token& t : tokens) {
    if (IsBlank(t)) continue;
    if (t.kind == Kind::Op || IsWord(t, "not")) {
      ++run;
    } else if (t.kind == Kind::Punct && t.text == QLatin1String("(")) {
      enclosingRuns.push_back(run);
      // runsAbove is the running sum of enclosingRuns, kept so that no token needs the whole stack
      // added up again.
      runsAbove += run;
      run = 0;
    } else {
      // A ")" without an open bracket only ends the run; Nest is the one that reports it.
      if (t.kind == Kind::Punct && t.text == QLatin1String(")") && !enclosingRuns.isEmpty())
        runsAbove -= enclosingRuns.takeLast();
      run = 0;
    }
    deepest = std::max(deepest, int(enclosingRuns.size()) + runsAbove + run);
  }
  return deepest;
}

// A depth of exactly kMaxNesting still passes. The error text is written only on refusal, and
// error may be null.
bool TooDeep(const QVector<Token>& tokens, QString* error) {
  const int depth = NestingDepth(tokens);
  if (depth <= kMaxNesting) return false;
  if (error)
    *error = QStringLiteral("the statement nests %1 levels deep (brackets and signs); at most %2 "
                            "are accepted")
                 .arg(depth)
                 .arg(kMaxNesting);
  return true;
}

// Unterminated comes from Tokenize for a string, quoted name, bracketed name or block comment that
// never closes. Round brackets are not looked at here; Nest reports those.
bool IsComplete(const QVector<Token>& tokens) {
  for (const Token& t : tokens)
    if (t.kind == Kind::Unterminated) return false;
  return true;
}

QString Join(const QVector<Token>& tokens) {
  QString s;
  for (const Token& t : tokens) s += t.text;
  return s;
}

bool IsWord(const Token& t, const char* keyword) {
  return t.kind == Kind::Word && t.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool IsBlank(const Token& t) { return t.kind == Kind::Space || t.kind == Kind::Comment; }

// The bare name behind a quoted token: [a]]b] gives a]b. Cutting one character from each end
// relies on the token being closed, which Tokenize ensures by giving unclosed ones another kind.
QString NameOf(const Token& t) {
  switch (t.kind) {
    case Kind::Bracket: {
      QString s = t.text.mid(1, t.text.size() - 2);
      s.replace(QLatin1String("]]"), QLatin1String("]"));
      return s;
    }
    case Kind::DQuote: {
      QString s = t.text.mid(1, t.text.size() - 2);
      s.replace(QLatin1String("\"\""), QLatin1String("\""));
      return s;
    }
    default: return t.text;
  }
}

QString QuoteName(const QString& name) {
  QString s = name;
  s.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + s + QLatin1Char('"');
}

// Accepts double-quoted text as well, undoing whichever quote character the token starts with.
// Other kinds come back as written.
QString StringValue(const Token& t) {
  if (t.kind != Kind::String && t.kind != Kind::DQuote) return t.text;
  const QChar q = t.text.at(0);
  QString s = t.text.mid(1, t.text.size() - 2);
  s.replace(QString(2, q), QString(q));
  return s;
}

QString QuoteString(const QString& text) {
  QString s = text;
  s.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// ---- nodes ----------------------------------------------------------------------------------

Node Node::MakeLeaf(Kind kind, const QString& text) {
  Node n;
  n.type = Leaf;
  n.tok = Token{kind, text};
  return n;
}

// A Text node holds finished SQL that Append writes out unchanged. It is not tokenized, so isPunct
// and isOp are false for it whatever it contains.
Node Node::MakeText(const QString& text, bool textual) {
  Node n;
  n.type = Text;
  n.text = text;
  n.textual = textual;
  return n;
}

Node Node::MakeGroup(QVector<Node> kids) {
  Node n;
  n.type = Group;
  n.kids = std::move(kids);
  return n;
}

bool Node::isPunct(QChar c) const {
  return type == Leaf && tok.kind == Kind::Punct && tok.text.size() == 1 && tok.text[0] == c;
}

bool Node::isOp(const char* op) const {
  return type == Leaf && tok.kind == Kind::Op && tok.text == QLatin1String(op);
}

// The stack holds one list per bracket still open, with the top level at the bottom. A ")" closes
// the newest list into a Group, and one with nothing to close stays a plain token. Unbalanced
// input thus still gives a tree that renders to the same text, with *balanced false.
Nodes Nest(const QVector<Token>& tokens, bool* balanced) {
  bool ok = true;
  QVector<Nodes> stack;
  stack.push_back(Nodes());
  for (const Token& t : tokens) {
    if (t.kind == Kind::Punct && t.text == QLatin1String("(")) {
      stack.push_back(Nodes());
    } else if (t.kind == Kind::Punct && t.text == QLatin1String(")") && stack.size() > 1) {
      Nodes kids = stack.takeLast();
      stack.last().push_back(Node::MakeGroup(std::move(kids)));
    } else {
      if (t.kind == Kind::Punct && t.text == QLatin1String(")")) ok = false;
      Node n;
      n.tok = t;
      stack.last().push_back(n);
    }
  }
  // Groups that never close: put their "(" back as a plain token so the text is unchanged.
  while (stack.size() > 1) {
    ok = false;
    // Unwinding goes from the innermost list outwards, which keeps the order: "a(b(c" first joins
    // c to b, then both to a, each behind its own "(".
    Nodes kids = stack.takeLast();
    stack.last().push_back(Node::MakeLeaf(Kind::Punct, QStringLiteral("(")));
    stack.last() += kids;
  }
  if (balanced) *balanced = ok;
  return stack.takeFirst();
}

namespace tokrender {

// Recurses once per bracket level and puts back the brackets that Nest removed.
void Append(QString& out, const Node& node, LineComments comments) {
  switch (node.type) {
    case Node::Leaf:
      if (comments == LineComments::AsBlock && node.tok.kind == Kind::Comment &&
          node.tok.text.startsWith(QLatin1String("--"))) {
        QString body = node.tok.text.mid(2);
        body.replace(QLatin1String("*/"), QLatin1String("* /"));
        out += QLatin1String("/*") + body + QLatin1String(" */");
      } else {
        out += node.tok.text;
      }
      break;
    case Node::Group:
      out += QLatin1Char('(');
      for (const Node& k : node.kids) Append(out, k, comments);
      // A line comment right before ")" would swallow it.
      if (comments == LineComments::Keep && !node.kids.isEmpty() && node.kids.last().type == Node::Leaf &&
          node.kids.last().tok.kind == Kind::Comment &&
          node.kids.last().tok.text.startsWith(QLatin1String("--")))
        out += QLatin1Char('\n');
      out += QLatin1Char(')');
      break;
    case Node::Text: out += node.text; break;
  }
}

}  // namespace tokrender

QString Render(const Node& node, LineComments comments) {
  QString s;
  tokrender::Append(s, node, comments);
  return s;
}

QString Render(const Nodes& nodes, LineComments comments) {
  QString s;
  for (const Node& n : nodes) tokrender::Append(s, n, comments);
  return s;
}

// Here last is included, unlike the end index e of the helpers below, which is one past the range.
QString Render(const Nodes& nodes, int first, int last, LineComments comments) {
  QString s;
  for (int i = std::max(first, 0); i <= last && i < nodes.size(); ++i)
    tokrender::Append(s, nodes[i], comments);
  return s;
}

// Starts after i, so passing -1 searches from the first node. -1 also means that nothing was
// found, so test the result before using it as an index or passing it on.
int NextSig(const Nodes& nodes, int i) {
  for (int j = i + 1; j < nodes.size(); ++j)
    if (!nodes[j].isBlank()) return j;
  return -1;
}

// Starts before i; passing the list's size finds the last node that is not blank.
int PrevSig(const Nodes& nodes, int i) {
  for (int j = std::min(i, int(nodes.size())) - 1; j >= 0; --j)
    if (!nodes[j].isBlank()) return j;
  return -1;
}

// Unlike NextSig, this tests node i itself and returns the list's size when only blanks remain.
int SkipBlank(const Nodes& nodes, int i) {
  while (i < nodes.size() && nodes[i].isBlank()) ++i;
  return i;
}

QVector<int> SigIndices(const Nodes& nodes, int b, int e) {
  if (e < 0 || e > nodes.size()) e = nodes.size();
  QVector<int> out;
  for (int i = std::max(b, 0); i < e; ++i)
    if (!nodes[i].isBlank()) out.push_back(i);
  return out;
}

// Half-open ranges without the commas, blanks left in. "a, f(b, c)" gives two parts because the
// inner comma is inside a Group. An empty range still gives one empty part.
QVector<QPair<int, int>> SplitCommas(const Nodes& nodes, int b, int e) {
  QVector<QPair<int, int>> parts;
  int start = b;
  for (int i = b; i < e; ++i) {
    if (nodes[i].isPunct(QLatin1Char(','))) {
      parts.push_back({start, i});
      start = i + 1;
    }
  }
  parts.push_back({start, e});
  return parts;
}

int ArgCount(const Node& group) {
  // Tested first because SplitCommas would report one part for "()".
  if (SigIndices(group.kids).isEmpty()) return 0;
  return SplitCommas(group.kids, 0, group.kids.size()).size();
}

// Returns the earliest node that matches any of the words; their order in the list does not
// matter. A negative e means the end of the list.
int FindWord(const Nodes& nodes, int i, int e, std::initializer_list<const char*> words) {
  if (e < 0 || e > nodes.size()) e = nodes.size();
  for (int j = std::max(i, 0); j < e; ++j)
    for (const char* w : words)
      if (nodes[j].isWord(w)) return j;
  return -1;
}

int StmtEnd(const Nodes& nodes) {
  int e = nodes.size();
  while (e > 0 && (nodes[e - 1].isBlank() || nodes[e - 1].isPunct(QLatin1Char(';')))) --e;
  return e;
}

// Line comments become blocks because the text may land in front of other code on the same line,
// where "--" would hide what follows.
QString RenderMoved(const Nodes& nodes, int b, int e) {
  return Render(nodes, b, e - 1, LineComments::AsBlock).trimmed();
}

// Turns "select top 5 a from t" into "select a from t LIMIT 5" at each bracket level. Groups are
// done first, because a member of a compound is rendered to text below and its subqueries must be
// translated by then.
void TopToLimit(Nodes& nodes, const QString& subqueryAlias) {
  for (Node& n : nodes)
    if (n.type == Node::Group) TopToLimit(n.kids, subqueryAlias);
  // The result is built in a new list in one pass: editing the list in place would move its
  // tail once per SELECT, which a long compound (thousands of members) cannot afford.
  Nodes out;
  out.reserve(nodes.size());
  QHash<int, QString> limitAfter;  // index of a SELECT's last node -> " LIMIT n" to follow it
  // Moves the node out, so nodes before i must not be read again; that is why the look back for a
  // compound operator searches out instead.
  auto copyNode = [&](int k) {
    out.push_back(std::move(nodes[k]));
    const auto limit = limitAfter.constFind(k);
    if (limit != limitAfter.constEnd()) out.push_back(Node::MakeText(*limit));
  };
  for (int i = 0; i < nodes.size(); ++i) {
    if (!nodes[i].isWord("select")) {
      copyNode(i);
      continue;
    }
    int t = NextSig(nodes, i);
    while (t >= 0 && (nodes[t].isWord("distinct") || nodes[t].isWord("all"))) t = NextSig(nodes, t);
    // The count is a plain number or a bracketed expression. With anything else after TOP, such as
    // "@n", count stays empty and the SELECT is copied as it stands.
    const int c = t >= 0 && nodes[t].isWord("top") ? NextSig(nodes, t) : -1;
    QString count;
    if (c >= 0 && nodes[c].type == Node::Leaf && nodes[c].tok.kind == Kind::Number)
      count = nodes[c].tok.text;
    else if (c >= 0 && nodes[c].type == Node::Group)
      count = Render(nodes[c].kids).trimmed();
    const int after = count.isEmpty() ? -1 : NextSig(nodes, c);
    // TOP n PERCENT and TOP n WITH are left untouched, since a plain row LIMIT does not mean the
    // same.
    if (count.isEmpty() || (after >= 0 && (nodes[after].isWord("percent") || nodes[after].isWord("with")))) {
      copyNode(i);
      continue;
    }
    // The SELECT without "TOP n" (and the blank after it): nodes i..t-1, then rest..lastSig.
    int rest = c + 1;
    if (rest < nodes.size() && nodes[rest].isBlank()) ++rest;
    // The SELECT ends at a compound operator, a ";" or the end of its list; the last member
    // of a compound SELECT ends before the ORDER BY, which belongs to the compound.
    int before = PrevSig(out, int(out.size()));
    // Steps over the ALL of "UNION ALL" to reach the operator itself.
    if (before >= 0 && out[before].isWord("all")) before = PrevSig(out, before);
    const bool member = before >= 0 && (out[before].isWord("union") || out[before].isWord("except") ||
                                        out[before].isWord("intersect"));
    bool compound = member;
    int end = nodes.size();
    for (int j = rest; j < nodes.size(); ++j) {
      if (nodes[j].isWord("union") || nodes[j].isWord("except") || nodes[j].isWord("intersect")) {
        compound = true;
        end = j;
        break;
      }
      if (nodes[j].isPunct(QLatin1Char(';')) || (member && nodes[j].isWord("order"))) {
        end = j;
        break;
      }
    }
    // The LIMIT goes after the last node that is not blank, so blanks and comments trailing the
    // SELECT stay behind it.
    const int lastSig = PrevSig(nodes, end);
    if (compound) {
      // A member of a compound SELECT: LIMIT at its end would apply to the whole compound.
      Nodes select;
      for (int k = i; k < t; ++k) select.push_back(std::move(nodes[k]));
      for (int k = rest; k <= lastSig; ++k) select.push_back(std::move(nodes[k]));
      QString wrapped = QLatin1String("SELECT * FROM (") + Render(select, LineComments::AsBlock) +
                        QLatin1String(" LIMIT ") + count + QLatin1Char(')');
      // The alias names the derived table; an empty subqueryAlias leaves it out.
      if (!subqueryAlias.isEmpty()) wrapped += QLatin1String(" AS ") + subqueryAlias;
      out.push_back(Node::MakeText(wrapped));
      // Resumes after the wrapped nodes. With nothing behind the count, lastSig lies before rest,
      // and the maximum keeps the dropped TOP from being read again.
      i = std::max(lastSig, rest - 1);
      continue;
    }
    // Not a member: its nodes still pass through this loop (a later SELECT among them is
    // translated too), without "TOP n"; the LIMIT follows its last node.
    limitAfter.insert(lastSig < rest ? PrevSig(nodes, t) : lastSig, QLatin1String(" LIMIT ") + count);
    for (int k = i; k < t; ++k) copyNode(k);
    for (int k = t; k < rest; ++k)  // dropped, but a LIMIT due after one of them stays
      if (limitAfter.contains(k)) out.push_back(Node::MakeText(limitAfter.value(k)));
    i = rest - 1;
  }
  nodes = std::move(out);
}

}  // namespace sqltok
