/*
 * Builds the record window's search statements as text and runs none of them. Column names are
 * checked as plain SQL names before they are joined in, and typed values are parsed or quoted
 * first. The condition builders return a SearchCondition that carries either SQL or a message for
 * the user, whereas GroupPart and FindSameSql answer with an empty string when they cannot build.
 * The factory for the advanced dialog is the one piece of state kept between calls.
 */
#include "records/mdlDocSearch.h"

#include <QDateTime>
#include <cmath>

#include "common/Vb.h"
#include "fields/mdlFieldSearch.h"
#include "platform/db/SqlQuote.h"

namespace mdlDocSearch {

namespace {

// Holds the installed factory for the whole run; it is created empty on first use.
AdvSearchDialogFactory& DocSearchAdvFactory() {
  static AdvSearchDialogFactory factory;
  return factory;
}

const QString kDocSearchAll = QStringLiteral("所有");

// A refused value: ok is false and sql stays empty, so only a look at ok tells this from "no
// restriction".
SearchCondition DocSearchFail(const QString& caption, const QString& text, const QString& what) {
  SearchCondition c;
  c.ok = false;
  c.message = caption + QStringLiteral("：“") + text + QStringLiteral("”") + what;
  return c;
}

SearchCondition DocSearchBadName(const QString& caption, const QString& field) {
  SearchCondition c;
  c.ok = false;
  c.message = QStringLiteral("查询字段[") + (caption.isEmpty() ? field : caption) +
              QStringLiteral("]的列名无效，无法查询！");
  return c;
}

// A bound of a date range as "yyyy-MM-dd HH:mm:ss": a day alone (shorter than 12 characters)
// gets the given time of day, a text with a time keeps it.
bool DocSearchDateBound(const QString& text, const QString& dayTime, QString* out) {
  const QString t = text.trimmed();
  bool ok = false;
  const QDateTime d = vb::CDate(t, &ok);
  // On failure *out is left untouched.
  if (!ok || t.isEmpty()) return false;
  // "2024-03-05" has 10 characters, so as an end bound it becomes "2024-03-05 23:59:59";
  // "2024-03-05 14:30" has 16 and keeps its 14:30.
  if (t.size() < 12)
    *out = vb::FormatDateYMD(d) + QLatin1Char(' ') + dayTime;
  else
    *out = vb::FormatDateTimeYMDHMS(d);
  return true;
}

// A number the user typed, whole: "12abc", "" and "1 or 1=1" are none.
bool DocSearchNumber(const QString& text, double* value) {
  bool ok = false;
  const double v = vb::CDbl(text.trimmed(), &ok);
  // Infinity and NaN can come out of a number parse but have no place in a SQL literal, so they
  // are refused too.
  if (!ok || !std::isfinite(v)) return false;
  *value = v;
  return true;
}


}  // namespace

SearchKind KindOfDataType(int dataType) {
  if (dataType == 3 || dataType == 5) return SearchKind::Number;
  if (dataType == 7) return SearchKind::Date;
  return SearchKind::Text;
}

SearchCondition DateRangeCondition(const QString& field, const QString& caption,
                                   const QString& startText, const QString& endText, int dbType) {
  // No field means no restriction, which is a success; a field with a bad name is a failure.
  if (field.isEmpty()) return {};
  // The name goes into the statement unquoted, so this check has to come before any SQL is joined.
  if (!IsPlainSqlName(field)) return DocSearchBadName(caption, field);
  const QString name = caption.isEmpty() ? field : caption;
  QString s, e;
  if (!DocSearchDateBound(startText, QStringLiteral("00:00:00"), &s))
    return DocSearchFail(name, startText, QStringLiteral("不是有效的日期，请重新输入！"));
  if (!DocSearchDateBound(endText, QStringLiteral("23:59:59"), &e))
    return DocSearchFail(name, endText, QStringLiteral("不是有效的日期，请重新输入！"));
  SearchCondition c;
  // Both bounds are inclusive. s and e are dates formatted anew, not the typed text, so no quote
  // mark from the user can get in here.
  if (dbType != 0)
    c.sql = QStringLiteral(" ") + field + QStringLiteral(">= '") + s + QStringLiteral("' And ") + field +
            QStringLiteral("<='") + e + QStringLiteral("' ");
  else
    c.sql = QStringLiteral(" ") + field + QStringLiteral(">= #") + s + QStringLiteral("# And ") + field +
            QStringLiteral("<=#") + e + QStringLiteral("# ");
  return c;
}

SearchCondition ValueCondition(const ValueInput& in) {
  if (in.text == kDocSearchAll || in.text.isEmpty() || in.field.isEmpty()) return {};
  if (!IsPlainSqlName(in.field)) return DocSearchBadName(in.caption, in.field);
  const QString name = in.caption.isEmpty() ? in.field : in.caption;
  SearchCondition c;
  // A coded list: only an entry of the list names a code.
  if (in.field.toLower() == QLatin1String("memcardtype")) {
    bool ok = false;
    const double code = vb::CDbl(in.itemData, &ok);
    // Entry 0 is the "all" entry and -1 means free text, so neither stands for a code. An entry
    // whose item data is no finite number is refused as well.
    if (in.listIndex < 1 || !ok || !std::isfinite(code))
      return DocSearchFail(name, in.text, QStringLiteral("不在列表中，请从列表中选择！"));
    c.sql = in.field + QLatin1Char('=') + mdlControl::SearchNumberLiteral(code);
    return c;
  }
  switch (in.kind) {
    case SearchKind::Number: {
      double v = 0;
      // A chosen entry is searched by its item data, not its caption: caption "Gold" with item
      // data 3 gives "field=3". Typed text, or entry 0, is parsed as a number instead.
      if (in.listIndex >= 1) {
        bool ok = false;
        v = vb::CDbl(in.itemData, &ok);
        if (!ok || !std::isfinite(v))
          return DocSearchFail(name, in.text, QStringLiteral("不在列表中，请从列表中选择！"));
      } else if (!DocSearchNumber(in.text, &v)) {
        return DocSearchFail(name, in.text, QStringLiteral("不是有效的数字，请重新输入！"));
      }
      c.sql = in.field + QLatin1Char('=') + mdlControl::SearchNumberLiteral(v);
      return c;
    }
    case SearchKind::Date: {
      // A date column searched by value: that whole day.
      QString s, e;
      if (!DocSearchDateBound(in.text, QStringLiteral("00:00:00"), &s) ||
          !DocSearchDateBound(in.text, QStringLiteral("23:59:59"), &e))
        return DocSearchFail(name, in.text, QStringLiteral("不是有效的日期，请重新输入！"));
      // A text with a time means that one moment: "2024-03-05 14:30" gives 14:30:00 for both
      // bounds, while "2024-03-05" runs from 00:00:00 to 23:59:59.
      if (in.text.trimmed().size() >= 12) e = s;
      c.sql = in.field + QStringLiteral(">=") + SqlStr(s) + QStringLiteral(" And ") + in.field +
              QStringLiteral("<=") + SqlStr(e);
      return c;
    }
    case SearchKind::Text:
      // A NUL ends the statement's text on either engine.
      if (in.text.contains(QChar(0)))
        return DocSearchFail(name, QString(in.text).remove(QChar(0)), QStringLiteral("含有空字符(NUL)，不能查询！"));
      // The text is passed on untrimmed, so blanks the user typed are part of what is searched
      // for.
      c.sql = LikeContains(in.field, in.text);
      return c;
  }
  return c;
}

// The result starts with " and ", so it can only follow a condition already in the statement:
// "GroupID" with "3,7" gives " and  GroupID In (3,7)".
QString GroupPart(const QString& parentKey, const QString& nodeIndexs) {
  if (nodeIndexs.isEmpty() || !IsPlainSqlName(parentKey)) return {};
  // The list comes from the group tree; anything but IDs and commas would not be one.
  for (const QChar ch : nodeIndexs)
    if (!(ch.isDigit() || ch == QLatin1Char(',') || ch == QLatin1Char('-'))) return {};
  return QStringLiteral(" and  ") + parentKey + QStringLiteral(" In (") + nodeIndexs + QLatin1Char(')');
}

// The inner query groups the rows by field and keeps values counted more than once; the outer one
// lists the rows holding such a value. With values A, A and B, both A rows come back and B does
// not.
QString FindSameSql(const QString& table, const QString& field, const QString& rightsCond) {
  if (!IsPlainSqlName(table) || !IsPlainSqlName(field)) return {};
  // A condition of blanks counts as none; otherwise a bare "Where" would break the statement.
  const QString inner = rightsCond.trimmed().isEmpty()
                            ? QString()
                            : QStringLiteral(" Where ") + rightsCond.trimmed();
  // The brackets keep an Or inside the condition from undoing the duplicate test before it. The
  // inner query has nothing else in its Where and needs none.
  const QString outer = rightsCond.trimmed().isEmpty()
                            ? QString()
                            : QStringLiteral(" And (") + rightsCond.trimmed() + QLatin1Char(')');
  // The outer table is named M, as the list's own query names it, so that conditions the list
  // adds to the statement (" M.GroupID In ...") find their column.
  return QStringLiteral("SELECT * From ") + table + QStringLiteral(" As M WHERE (((") + field +
         QStringLiteral(") In (SELECT [") + field + QStringLiteral("] FROM [") + table +
         QStringLiteral("] As Tmp") + inner + QStringLiteral(" GROUP BY [") + field +
         QStringLiteral("] HAVING Count(*)>1 )))") + outer + QStringLiteral("  Order By  ") + field;
}

void SetAdvSearchDialogFactory(AdvSearchDialogFactory factory) { DocSearchAdvFactory() = std::move(factory); }

std::unique_ptr<IAdvSearchDialog> NewAdvSearchDialog() {
  // The factory is called anew each time, and the caller owns the dialog it returns.
  return DocSearchAdvFactory() ? DocSearchAdvFactory()() : nullptr;
}

}  // namespace mdlDocSearch
