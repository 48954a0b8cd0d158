// The SQL side of the grid formulas: plain items as statements and the rewriting of functions
// between the two dialects that formula texts are written in.
#include <QStringList>

#include "common/Vb.h"
#include "grid/mdlGridFunc.h"
#include "platform/db/SqlTok.h"

namespace mdlGridFunc {

namespace {

using sqltok::Kind;
using sqltok::Node;
using sqltok::Nodes;

// The arguments of a call, each as text without the blanks around it.
QStringList GfArgs(const Node& group) {
  QStringList args;
  if (sqltok::ArgCount(group) == 0) return args;
  for (const auto& part : sqltok::SplitCommas(group.kids, 0, int(group.kids.size())))
    args << sqltok::Render(group.kids, part.first, part.second - 1).trimmed();
  return args;
}

QString GfCall(const QString& name, const QStringList& args) {
  return name + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
}

// datepart units that the stand-alone dialect has a function for.
QString GfDatePartFunction(const QString& unit) {
  const QString u = unit.toLower().remove(QLatin1Char('\''));
  if (u == QLatin1String("yy") || u == QLatin1String("yyyy") || u == QLatin1String("year")) return QStringLiteral("Year");
  if (u == QLatin1String("mm") || u == QLatin1String("m") || u == QLatin1String("month")) return QStringLiteral("Month");
  if (u == QLatin1String("dd") || u == QLatin1String("d") || u == QLatin1String("day")) return QStringLiteral("Day");
  return {};
}

// Server-dialect calls in the stand-alone dialect; false when the call stays as written.
bool GfToStandAlone(const QString& name, const QStringList& a, QString* out) {
  const int n = int(a.size());
  if (name == QLatin1String("charindex") && (n == 2 || n == 3)) {
    *out = n == 2 ? GfCall(QStringLiteral("InStr"), {a[1], a[0]})
                  : GfCall(QStringLiteral("InStr"), {a[2], a[1], a[0]});
  } else if (name == QLatin1String("substring") && n == 3) {
    *out = GfCall(QStringLiteral("Mid"), a);
  } else if (name == QLatin1String("datepart") && n == 2 && !GfDatePartFunction(a[0]).isEmpty()) {
    *out = GfCall(GfDatePartFunction(a[0]), {a[1]});
  } else if (name == QLatin1String("convert") && n == 2) {
    *out = QStringLiteral("Cast(") + a[1] + QStringLiteral(" As ") + a[0] + QLatin1Char(')');
  } else {
    return false;
  }
  return true;
}

// Stand-alone-dialect calls in the server dialect; false when the call stays as written.
bool GfToServer(const QString& name, const QStringList& a, QString* out) {
  const int n = int(a.size());
  if (name == QLatin1String("nz") && (n == 1 || n == 2)) {
    *out = GfCall(QStringLiteral("isnull"), {a[0], n == 2 ? a[1] : QStringLiteral("0")});
  } else if (name == QLatin1String("ucase") && n == 1) {
    *out = GfCall(QStringLiteral("upper"), a);
  } else if (name == QLatin1String("lcase") && n == 1) {
    *out = GfCall(QStringLiteral("lower"), a);
  } else if (name == QLatin1String("mid") && (n == 2 || n == 3)) {
    *out = GfCall(QStringLiteral("substring"), n == 3 ? a : QStringList{a[0], a[1], QStringLiteral("2147483647")});
  } else if (name == QLatin1String("instr") && (n == 2 || n == 3)) {
    *out = n == 2 ? GfCall(QStringLiteral("charindex"), {a[1], a[0]})
                  : GfCall(QStringLiteral("charindex"), {a[2], a[1], a[0]});
  } else if (name == QLatin1String("trim") && n == 1) {
    *out = QStringLiteral("ltrim(rtrim(") + a[0] + QStringLiteral("))");
  } else if (name == QLatin1String("now") && n == 0) {
    *out = QStringLiteral("getdate()");
  } else if (name == QLatin1String("date") && n == 0) {
    *out = QStringLiteral("convert(date,getdate())");
  } else if (name == QLatin1String("cstr") && n == 1) {
    *out = GfCall(QStringLiteral("convert"), {QStringLiteral("varchar(255)"), a[0]});
  } else if (name == QLatin1String("cdbl") && n == 1) {
    *out = GfCall(QStringLiteral("convert"), {QStringLiteral("float"), a[0]});
  } else if ((name == QLatin1String("clng") || name == QLatin1String("cint")) && n == 1) {
    *out = GfCall(QStringLiteral("convert"), {QStringLiteral("int"), a[0]});
  } else {
    return false;
  }
  return true;
}

void GfTranslate(Nodes& nodes, int dbType) {
  for (int i = 0; i < nodes.size(); ++i) {
    Node& n = nodes[i];
    if (n.type == Node::Group) {
      GfTranslate(n.kids, dbType);
      continue;
    }
    if (n.type != Node::Leaf) continue;
    if (dbType == 1 && n.tok.kind == Kind::Date) {
      // #2024-01-31# (or #1/31/2024#) as a date text the server reads.
      bool ok = false;
      const QDateTime dt = vb::CDate(n.tok.text.mid(1, n.tok.text.size() - 2).trimmed(), &ok);
      if (ok) n = Node::MakeText(sqltok::QuoteString(vb::CStr(dt)));
      continue;
    }
    if (dbType == 1 && n.tok.kind == Kind::Op && n.tok.text == QLatin1String("&")) {
      n = Node::MakeText(QStringLiteral("||"));
      continue;
    }
    if (n.tok.kind != Kind::Word) continue;
    const int q = sqltok::NextSig(nodes, i);
    if (q < 0 || nodes[q].type != Node::Group) continue;
    const int p = sqltok::PrevSig(nodes, i);
    if (p >= 0 && nodes[p].isPunct(QLatin1Char('.'))) continue;
    GfTranslate(nodes[q].kids, dbType);
    const QString name = n.tok.text.toLower();
    const QStringList args = GfArgs(nodes[q]);
    QString call;
    const bool rewritten = dbType == 1 ? GfToServer(name, args, &call) : GfToStandAlone(name, args, &call);
    if (rewritten) {
      nodes[i] = Node::MakeText(call);
      nodes.remove(i + 1, q - i);
    } else {
      i = q;
    }
  }
}

// The last node of the operand that starts at k: a literal, a (group), a name (a.b, [x],
// Sum[x]) with the arguments of a call; -1 when no operand starts there.
int GfOperandEnd(const Nodes& nodes, int k) {
  const Node& n = nodes[k];
  if (n.type != Node::Leaf) return k;
  switch (n.tok.kind) {
    case Kind::Number:
    case Kind::String:
    case Kind::Date:
      return k;
    case Kind::Word:
    case Kind::Bracket:
    case Kind::DQuote:
      break;
    default:
      return -1;
  }
  int end = k;
  // "Sum[x]" of a relation item is one operand.
  if (n.tok.kind == Kind::Word && n.tok.text.compare(QLatin1String("sum"), Qt::CaseInsensitive) == 0 &&
      end + 1 < nodes.size() && nodes[end + 1].type == Node::Leaf && nodes[end + 1].tok.kind == Kind::Bracket)
    return end + 1;
  for (;;) {
    const int dot = sqltok::NextSig(nodes, end);
    if (dot < 0 || !nodes[dot].isPunct(QLatin1Char('.'))) break;
    const int part = sqltok::NextSig(nodes, dot);
    if (part < 0 || nodes[part].type != Node::Leaf ||
        (nodes[part].tok.kind != Kind::Word && nodes[part].tok.kind != Kind::Bracket &&
         nodes[part].tok.kind != Kind::DQuote))
      break;
    end = part;
  }
  const int call = sqltok::NextSig(nodes, end);
  if (n.tok.kind == Kind::Word && call >= 0 && nodes[call].type == Node::Group) end = call;
  return end;
}

// Every "/" divides as decimals, also two whole numbers, and a zero divisor refuses the
// statement on both engines (the file engine would divide whole numbers as whole numbers and
// give Null for a zero divisor, so a formula would store 0 or Null over a value). The divisor
// (with its signs) is wrapped: the server gets it as a decimal, the file engine through
// qx_divisor, which raises an error for 0.
void GfDecimalDivisions(Nodes& nodes, int dbType) {
  for (int i = 0; i < nodes.size(); ++i) {
    Node& n = nodes[i];
    if (n.type == Node::Group) {
      GfDecimalDivisions(n.kids, dbType);
      continue;
    }
    if (!n.isOp("/")) continue;
    const int first = sqltok::NextSig(nodes, i);
    int k = first;
    while (k >= 0 && (nodes[k].isOp("-") || nodes[k].isOp("+"))) k = sqltok::NextSig(nodes, k);
    if (k < 0) continue;
    const int last = GfOperandEnd(nodes, k);
    if (last < 0) continue;
    for (int g = k; g <= last; ++g)
      if (nodes[g].type == Node::Group) GfDecimalDivisions(nodes[g].kids, dbType);
    const QString divisor = sqltok::Render(nodes, first, last);
    nodes[first] = Node::MakeText(dbType == 1 ? QStringLiteral("(1.0*(") + divisor + QStringLiteral("))")
                                              : QStringLiteral("qx_divisor(") + divisor + QLatin1Char(')'));
    nodes.remove(first + 1, last - first);
  }
}

}  // namespace

QString TranslateFormula(const QString& text, int dbType) {
  const QVector<sqltok::Token> tokens = sqltok::Tokenize(text);
  if (!sqltok::IsComplete(tokens) || sqltok::TooDeep(tokens, nullptr)) return text;
  bool balanced = false;
  Nodes nodes = sqltok::Nest(tokens, &balanced);
  if (!balanced) return text;
  GfTranslate(nodes, dbType);
  GfDecimalDivisions(nodes, dbType);
  return sqltok::Render(nodes);
}

bool IsRelationItem(const QString& item) { return item.startsWith(QLatin1String("UpdateRel")); }

QString PlainItemSql(const QString& table, const QString& item, qint32 id) {
  // Names fold to lower case as the engines compare them anyway; a literal is data and keeps
  // its case. Only the word "where" outside literals makes the item conditioned (a column
  // named Somewhere does not).
  QVector<sqltok::Token> tokens = sqltok::Tokenize(item);
  bool conditioned = false;
  for (sqltok::Token& t : tokens) {
    if (t.kind == Kind::String || t.kind == Kind::DQuote || t.kind == Kind::Unterminated) continue;
    t.text = t.text.toLower();
    if (t.kind == Kind::Word && t.text == QLatin1String("where")) conditioned = true;
  }
  return QStringLiteral("Update ") + table + QStringLiteral(" Set ") + sqltok::Join(tokens) +
         (conditioned ? QStringLiteral("   And ID=") : QStringLiteral(" Where ID=")) + QString::number(id);
}

}  // namespace mdlGridFunc
