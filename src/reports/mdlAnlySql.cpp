/*
 * Turns a stored SELECT and the user's date choices into SQL text for the file database or the
 * server. DateCondition yields a date fragment or a failure message; CompleteStatement takes ready
 * condition text, adds the data-group filter and grid order, and has Splice put them in.
 * SplitStatement underlies this by cutting the statement into clauses at its own nesting level.
 * Fragments keep Access date literals until ForEngine converts them as the last step, so text
 * added after that step would miss the conversion.
 */
#include "reports/mdlAnlySql.h"

#include <QStringList>

#include "common/ErrorTrap.h"
#include "grid/GridDispCache.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlTok.h"
#include "system/SysGlobals.h"
#include "rights/mdlGroupFilter.h"

namespace mdlAnlySql {

namespace {

using sqltok::Nodes;

// Both bounds are inclusive, so a caller wanting whole days must pass an end with a late time of
// day. The # marks are Access date literals, which ForEngine rewrites for the server.
QString RangeCondition(const QString& x, const QString& a, const QString& b) {
  return QLatin1Char(' ') + x + QStringLiteral(">= #") + a + QStringLiteral("# And ") + x +
         QStringLiteral("<=#") + b + QStringLiteral("# ");
}

Built Fail(const QString& message) {
  Built b;
  b.ok = false;
  b.message = message;
  return b;
}

// Success with an empty sql means "no date condition", which callers must keep apart from a
// failure, where ok is false and message is set.
Built Ok(const QString& sql) {
  Built b;
  b.sql = sql;
  return b;
}

// The year box as a year, or 0 when its text is not one.
int YearOf(const QString& text) {
  bool ok = false;
  const int y = text.trimmed().toInt(&ok);
  // 0 can stand for "not a year" because the accepted range starts at 1; empty text also ends
  // here, since toInt reports failure for it.
  return ok && y >= 1 && y <= 9999 ? y : 0;
}

QString BadYear(const QString& text) {
  return QStringLiteral("年份[%1]不是有效的年份，请重新输入！").arg(text);
}

// First top-level word `w` (followed by `w2` when given) at or after i; -1 when none.
int FindTop(const Nodes& nodes, int i, const char* w, const char* w2 = nullptr) {
  for (int j = qMax(i, 0); j < nodes.size(); ++j) {
    if (!nodes[j].isWord(w)) continue;
    if (!w2) return j;
    // The second word must be the next significant node, so a column called "order" without "by"
    // after it is passed over and the search goes on.
    const int k = sqltok::NextSig(nodes, j);
    if (k >= 0 && nodes[k].isWord(w2)) return j;
  }
  return -1;
}

}  // namespace

QString DateText(const QDateTime& d) { return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
QString DateOnlyText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QString AnniversaryCondition(const QString& x, qint32 n, qint32 dbType, const QDate& today) {
  // The anniversary is X moved by whole years, so that 29 February falls on 28 February in a
  // year without it (both engines' year arithmetic does so), instead of a date text naming a
  // day that does not exist.
  const QString days = QString::number(n);
  const QString t = !today.isValid() ? (dbType == 0 ? QStringLiteral("Date()") : QStringLiteral("getdate()"))
                    : dbType == 0    ? QLatin1Char('#') + DateText(today.startOfDay()) + QLatin1Char('#')
                                     : QLatin1Char('\'') + DateText(today.startOfDay()) + QLatin1Char('\'');
  // Two candidates are needed because the window can cross New Year. With today 2024-12-20, n = 30
  // and X = 1990-01-05, this year's anniversary is 350 days past and fails, while "+1" gives
  // 2025-01-05, 16 days ahead, and matches.
  auto one = [&](const QString& yearsAhead) {
    // The three-argument arg() fills all markers in one pass, so a percent sign inside x is not
    // taken for a marker.
    const QString diff =
        dbType == 0
            ? QStringLiteral("DateDiff('d',%3,DateAdd('yyyy',Year(%3)%1-Year(%2),%2))").arg(yearsAhead, x, t)
            : QStringLiteral("datediff(d,%3,dateadd(yy,year(%3)%1-year(%2),%2))").arg(yearsAhead, x, t);
    return QStringLiteral("( ") + diff + QStringLiteral("<=") + days + QStringLiteral(" and ") +
           diff + QStringLiteral(">=0 )");
  };
  // The outer parentheses hold the Or together once this text is joined to other conditions with
  // And.
  return QStringLiteral("(") + one(QString()) + QStringLiteral(" Or ") + one(QStringLiteral("+1")) +
         QStringLiteral(" )");
}

Built DateCondition(const DateInput& in, qint32* quarterChosen) {
  const QString x = in.dateCode;
  const int n = in.tipDays;
  switch (in.sqlConType) {
    case 0:
    case 2:
    case 4: {
      const QString lx = x.trimmed().toLower();
      // These early returns come before the picker checks: an empty column needs no condition, and
      // the anniversary columns depend on today and n, not on the pickers.
      if (lx.isEmpty()) return Ok(QString());
      if (lx == QLatin1String("birthday") || lx == QLatin1String("comday"))
        return Ok(AnniversaryCondition(x, n, in.dbType, in.today));
      if (!in.start.isValid() || !in.end.isValid())
        return Fail(QStringLiteral("查询条件的日期无效，请重新选择！"));
      // A picker without a time counts from the shift start, the end bound as well.
      auto bound = [&](const QDateTime& d) {
        if (in.pickerHasTime) return d;
        return QDateTime(d.date(), QTime::fromString(in.dayTimeStart, QStringLiteral("HH:mm:ss")));
      };
      const QDateTime s = bound(in.start), e = bound(in.end);
      if (!s.isValid() || !e.isValid())
        return Fail(QStringLiteral("班次时间[%1]无效，请重新设置！").arg(in.dayTimeStart));
      const QString eAhead = DateText(e.addDays(n));
      static const QStringList dueDates = {QStringLiteral("enddate"), QStringLiteral("bydaten"),
                                           QStringLiteral("wxdaten"), QStringLiteral("yjghdate"),
                                           QStringLiteral("expdate")};
      // Due-date columns get an upper bound alone, so rows already overdue stay in the result. The
      // tip days count here whatever isTip says: an end of 2024-03-01 with n = 30 gives
      // 2024-03-31.
      if (dueDates.contains(lx))
        return Ok(QLatin1Char(' ') + x + QStringLiteral("<= #") + eAhead + QStringLiteral("# "));
      return Ok(RangeCondition(x, DateText(s), in.isTip == 1 ? eAhead : DateText(e)));
    }
    case 1: {
      const int y = YearOf(in.yearText);
      // The year is checked before the month, so a bad year fails even when no month is chosen.
      if (y == 0) return Fail(BadYear(in.yearText));
      // No month chosen: no date condition (the panel's conditions still apply).
      if (in.period < 1 || in.period > 12) return Ok(QString());
      // Going one month on and one day back finds the month's length: year 2024 with period 2 runs
      // from 2024-02-01 00:00:00 to 2024-02-29 23:59:59.
      const QDate a(y, in.period, 1);
      // The last day counts whole: its rows carry times of day.
      const QDateTime b(a.addMonths(1).addDays(-1), QTime(23, 59, 59));
      return Ok(RangeCondition(x, DateText(a.startOfDay()), DateText(b)));
    }
    case 3: {
      if (!in.start.isValid() || !in.end.isValid())
        return Fail(QStringLiteral("查询条件的日期无效，请重新选择！"));
      // The column is compared as a year-month number, and the day is ignored. November 2023 to
      // February 2024 becomes 202311 to 202402; the year's weight of 100 keeps numeric order equal
      // to calendar order.
      const int p = in.start.date().year() * 100 + in.start.date().month();
      const int q = in.end.date().year() * 100 + in.end.date().month();
      return Ok(x + QStringLiteral(" >= ") + QString::number(p) + QStringLiteral(" And ") + x +
                QStringLiteral("<=") + QString::number(q) + QStringLiteral("  "));
    }
    case 5: {
      const int y = YearOf(in.yearText);
      if (y == 0) return Fail(BadYear(in.yearText));
      return Ok(QLatin1Char(' ') + x + QStringLiteral("= ") + QString::number(y) +
                QStringLiteral("   "));
    }
    case 6: {
      const int y = YearOf(in.yearText);
      if (y == 0) return Fail(BadYear(in.yearText));
      int q = in.period;
      // Without a valid quarter the current month decides, for example August: (8 - 1) / 3 + 1 =
      // 3. The year still comes from the year box, and *quarterChosen is left untouched when the
      // user did pick a quarter.
      if (q < 1 || q > 4) {
        const QDate t = in.today.isValid() ? in.today : QDate::currentDate();
        q = (t.month() - 1) / 3 + 1;
        if (quarterChosen) *quarterChosen = q;
      }
      // Quarter 3 starts in month 3 * 3 - 2 = 7, so the range is 1 July to 30 September 23:59:59.
      const QDate a(y, 3 * q - 2, 1);
      const QDateTime b(a.addMonths(3).addDays(-1), QTime(23, 59, 59));
      return Ok(RangeCondition(x, DateText(a.startOfDay()), DateText(b)));
    }
    default:
      return Ok(QString());
  }
}

// The cut points are settled from the back: a missing clause takes the position of the one after
// it, which makes its own range empty. For "select a from t order by a", group and where both land
// on "order", so base ends just before it.
Parts SplitStatement(const QString& sql) {
  const Nodes nodes = sqltok::Nest(sqltok::Tokenize(sql));
  Parts p;
  const int end = nodes.size();
  const int iFrom = FindTop(nodes, 0, "from");
  if (iFrom >= 0) {
    const int t = sqltok::NextSig(nodes, iFrom);
    // Only a plain or quoted name is taken. Anything else after "from", such as a sub-query in
    // parentheses, leaves mainTable empty, and CompleteStatement then adds no data-group
    // condition.
    if (t >= 0 && nodes[t].type == sqltok::Node::Leaf &&
        (nodes[t].tok.kind == sqltok::Kind::Word || nodes[t].tok.kind == sqltok::Kind::Bracket ||
         nodes[t].tok.kind == sqltok::Kind::DQuote))
      p.mainTable = sqltok::NameOf(nodes[t].tok);
  }
  const int after = qMax(iFrom, 0);
  int iOrder = FindTop(nodes, after, "order", "by");
  if (iOrder < 0) iOrder = end;
  int iGroup = FindTop(nodes, after, "group", "by");
  // A "group by" found behind "order by" is not accepted as the clause, which keeps the cut points
  // in ascending order.
  if (iGroup < 0 || iGroup > iOrder) iGroup = iOrder;
  int iWhere = FindTop(nodes, after, "where");
  if (iWhere < 0 || iWhere > iGroup) iWhere = iGroup;
  p.base = sqltok::Render(nodes, 0, iWhere - 1);
  p.where = sqltok::Render(nodes, iWhere, iGroup - 1);
  if (iGroup < iOrder) p.groupBy = QLatin1Char(' ') + sqltok::Render(nodes, iGroup, iOrder - 1);
  if (iOrder < end) p.orderBy = QLatin1Char(' ') + sqltok::Render(nodes, iOrder, end - 1);
  return p;
}

QString Splice(const QString& sql, const QString& c, const QString& orderBy) {
  const Parts p = SplitStatement(sql);
  const QString cond = c.trimmed();
  // The character after "and" is tested so that a column such as "android" is not mistaken for the
  // operator; the size test keeps at(3) within the text.
  const bool leadingAnd = cond.left(3).compare(QLatin1String("and"), Qt::CaseInsensitive) == 0 &&
                          (cond.size() == 3 || cond.at(3).isSpace() || cond.at(3) == QLatin1Char('('));
  QString w = p.where.trimmed();
  if (!cond.isEmpty()) {
    // A leading "and" needs something on its left. With no where part, "and a=1" becomes "Where
    // 1=1 and a=1"; with one, it is appended without a second And.
    if (!w.isEmpty())
      w += leadingAnd ? QLatin1Char(' ') + cond : QStringLiteral(" And ") + cond;
    else
      w = leadingAnd ? QStringLiteral("Where 1=1 ") + cond : QStringLiteral("Where  ") + cond;
  }
  QString out = p.base;
  while (out.endsWith(QLatin1Char(' '))) out.chop(1);
  const QString order = orderBy.isEmpty() ? p.orderBy : orderBy;
  for (const QString& part : {w, p.groupBy.trimmed(), order.trimmed()})
    if (!part.isEmpty()) out += QLatin1Char(' ') + part;
  return out;
}

// "select distinct a from t" with n = 5 becomes "select distinct Top 5 a from t". The result is
// also empty when Top directly follows SELECT, so callers must be ready for that too.
QString WithTop(const QString& sql, qint32 n) {
  const Nodes nodes = sqltok::Nest(sqltok::Tokenize(sql));
  const int first = sqltok::SkipBlank(nodes, 0);
  if (first >= nodes.size() || !nodes[first].isWord("select")) return QString();
  int at = first;
  const int next = sqltok::NextSig(nodes, first);
  if (next >= 0 && (nodes[next].isWord("distinct") || nodes[next].isWord("top"))) {
    if (nodes[next].isWord("top")) return QString();  // it has its own limit
    at = next;
  }
  return sqltok::Render(nodes, 0, at) + QStringLiteral(" Top ") + QString::number(n) +
         sqltok::Render(nodes, at + 1, nodes.size() - 1);
}

QString MergedDeptView(const QString& sql) {
  QVector<sqltok::Token> tokens = sqltok::Tokenize(sql);
  bool changed = false;
  for (sqltok::Token& t : tokens) {
    // The whole name is compared, so the replacement name does not match again and a second run
    // changes nothing. A bracketed name is replaced by the bare one.
    if ((t.kind == sqltok::Kind::Word || t.kind == sqltok::Kind::Bracket) &&
        sqltok::NameOf(t).compare(QLatin1String("v_rs_employee"), Qt::CaseInsensitive) == 0) {
      t.text = QStringLiteral("v_rs_employeeex");
      changed = true;
    }
  }
  return changed ? sqltok::Join(tokens) : sql;
}

QString ForEngine(const QString& sql, qint32 dbType) {
  if (dbType != 1) return sql;
  QVector<sqltok::Token> tokens = sqltok::Tokenize(sql);
  bool changed = false;
  for (int i = 0; i < tokens.size(); ++i) {
    sqltok::Token& t = tokens[i];
    if (t.kind == sqltok::Kind::Date) {
      // The first and last characters are the # marks: #2024-03-01 00:00:00# becomes '2024-03-01
      // 00:00:00'.
      t.text = QLatin1Char('\'') + t.text.mid(1, t.text.size() - 2) + QLatin1Char('\'');
      changed = true;
    } else if (sqltok::IsWord(t, "now") || sqltok::IsWord(t, "date")) {
      // A call without arguments: "(" then ")" with nothing but blanks between.
      int j = i + 1;
      while (j < tokens.size() && sqltok::IsBlank(tokens[j])) ++j;
      // Without an empty pair of parentheses the word is left alone, so a column named date or a
      // call with an argument keeps its text.
      if (j >= tokens.size() || tokens[j].text != QLatin1String("(")) continue;
      int k = j + 1;
      while (k < tokens.size() && sqltok::IsBlank(tokens[k])) ++k;
      if (k >= tokens.size() || tokens[k].text != QLatin1String(")")) continue;
      // Only the name is swapped; the parentheses and blanks that follow remain as they were.
      t.text = QStringLiteral("GetDate");
      changed = true;
    }
  }
  return changed ? sqltok::Join(tokens) : sql;
}

QString GetDataGroupCondition(const QString& tableName) {
  static const QStringList grouped = {QStringLiteral("pub_customer"), QStringLiteral("equipment"),
                                      QStringLiteral("member"),       QStringLiteral("htb"),
                                      QStringLiteral("rs_employee"),  QStringLiteral("pub_cjb")};
  // The name is matched without regard to case or outer blanks, and an empty name gives no
  // condition.
  if (!grouped.contains(tableName.trimmed().toLower())) return QString();
  return mdlSystem::GetGroupFilterSql(tableName, QStringLiteral("GroupID"), 0, 0, 0);
}

Built CompleteStatement(const QString& t, const QString& c, qint32 gridType) {
  Built out;
  const Parts parts = SplitStatement(t);
  QString cond = c;
  QString group;
  CaughtError failure;
  // An error raised while reading the rights is turned into a failed Built, so no statement goes
  // out without its group filter.
  if (!TryRun([&] { group = GetDataGroupCondition(parts.mainTable); }, &failure)) {
    out.ok = false;
    out.message = QStringLiteral("读取数据分组权限失败：") + failure.description;
    return out;
  }
  // When c is empty, cond now starts with And, a form that Splice accepts.
  if (!group.isEmpty()) cond += QStringLiteral(" And ") + group;
  const QString order = mdlGridEx::BuildGridOrderBy(gridType, false);
  // Conversion comes last so that the # literals inside c are covered as well. An empty grid order
  // leaves the statement's own order by in place.
  out.sql = ForEngine(Splice(t, cond, order), gSys.DB ? gSys.DB->DBType : gSys.DBType);
  return out;
}

}  // namespace mdlAnlySql
