/*
 * Builds SQL text from values passed in; nothing here opens a database or keeps state between
 * calls. One group of functions serves reading: the search settings become a condition, which the
 * list query then combines with the group, rights and stock limits. The other group writes the
 * updates that copy goods columns into bill and component rows, and a query for duplicates. An
 * empty condition means "no restriction", so callers can pass a search result straight on to the
 * list query.
 */
#include "goods/GoodsSql.h"

#include "platform/db/SqlQuote.h"

namespace goodssql {

namespace {

// " And <condition>" for a condition that may begin with "and" itself.
QString GoodsSqlAndCondition(const QString& w) {
  // Blank input gives "", so the caller's "1=1" stands alone. "and Price>5" gains only a leading
  // blank, while "Price>5" becomes " And Price>5".
  const QString t = w.trimmed();
  if (t.isEmpty()) return {};
  if (t.left(3).compare(QLatin1String("and"), Qt::CaseInsensitive) == 0) return QLatin1Char(' ') + t;
  return QStringLiteral(" And ") + t;
}

}  // namespace

// A search condition takes precedence over the chosen group: nodeIndexs is used only when the
// trimmed condition is empty.
QString ListSql(const ListQuery& q, const QString& condition) {
  const QString W = condition.trimmed();
  QString sql;
  if (!q.showCK) {
    if (!W.isEmpty() && W.left(3).compare(QLatin1String("and"), Qt::CaseInsensitive) == 0)
      // A blank after "1=1": the engines read "1=1and" as one bad token.
      sql = QStringLiteral("Select * From ") + q.view + QStringLiteral(" Where 1=1 ") + W;
    else if (!W.isEmpty())
      sql = QStringLiteral("Select * From ") + q.view + QStringLiteral(" Where ") + W;
    else if (!q.nodeIndexs.isEmpty())
      sql = QStringLiteral("Select * From ") + q.view + QStringLiteral(" where GroupID In(") + q.nodeIndexs +
            QStringLiteral(")");
    else
      sql = QStringLiteral("Select * From ") + q.view + QStringLiteral(" Where 1=1 ");
    // Each branch above has already written a Where with a condition, so " and " can follow
    // directly.
    if (!q.rightsFilter.isEmpty()) sql += QStringLiteral(" and ") + q.rightsFilter;
    return sql + q.orderBy;
  }
  // Goods with a stock limit in a warehouse the user may see. The search applies as it does
  // without the filter; without a search the chosen group (any number of sub-groups) does.
  QString where;
  if (!W.isEmpty())
    where = QStringLiteral("1=1") + GoodsSqlAndCondition(W);
  else if (!q.nodeIndexs.isEmpty())
    where = QStringLiteral(" GroupID In(") + q.nodeIndexs + QStringLiteral(")");
  else
    where = QStringLiteral("1=1");
  if (!q.rightsFilter.isEmpty()) where += QStringLiteral(" and ") + q.rightsFilter;
  // Either limit being non-zero is enough. The brackets keep the Or together when the warehouse
  // test is added.
  const QString stock =
      q.userCKList.isEmpty()
          ? QStringLiteral(" (DownAmount<>0 Or UpAmount<>0) ")
          : QStringLiteral(" ( DownAmount<>0 Or UpAmount<>0 )  And  CKName In (") + q.userCKList + QStringLiteral(")");
  // Group By leaves one row per goods code, so goods with limits in several warehouses appear once
  // in the join.
  return QStringLiteral("SELECT C.*, J.CLCode FROM v_PubCJB AS C INNER JOIN (Select CLCode From JXC_CKCJB  Where ") +
         stock + QStringLiteral(" Group By CLCode ) AS J ON C.Code = J.CLCode Where ") + where + q.orderBy;
}

QString SearchCondition(const Search& s) {
  // The field name goes into the SQL unquoted, so a name that fails this check yields no
  // condition.
  if (!IsPlainSqlName(s.field)) return {};
  if (s.kind == 1) {
    if (s.comboShown) {
      if (s.comboText == QStringLiteral("所有")) return {};
      // This field is compared by the number in comboData, not by the caption: "12" gives
      // memcardtype=12, and data that is not a number gives "".
      if (s.field.compare(QLatin1String("memcardtype"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const qint64 id = s.comboData.toLongLong(&ok);
        return ok ? s.field + QStringLiteral("=") + QString::number(id) : QString();
      }
      if (s.comboText.isEmpty()) return {};
      return LikeContains(s.field, s.comboText);
    }
    if (s.text.isEmpty()) return {};
    return LikeContains(s.field, s.text);
  }
  if (s.kind == 0) {
    if (!s.start.isValid() || !s.end.isValid()) return {};
    // Both days count in full: 2024-03-05 as start and end covers 00:00:00 to 23:59:59 of that
    // day.
    const QString S = s.start.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    const QString E = s.end.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
    // dbType 0 takes date literals between # signs; other values take quoted text.
    if (s.dbType == 0)
      return QStringLiteral(" ") + s.field + QStringLiteral(">= #") + S + QStringLiteral("# And ") + s.field +
             QStringLiteral("<=#") + E + QStringLiteral("# ");
    return QStringLiteral(" ") + s.field + QStringLiteral(">= '") + S + QStringLiteral("' And ") + s.field +
           QStringLiteral("<='") + E + QStringLiteral("' ");
  }
  return {};
}

// Rows are found by oldCode and receive code, so a changed goods code carries over too.
QString BomDescriptionSql(const QString& oldCode, const QString& code, const QString& name, const QString& model,
                          const QString& codeEx, const QString& unit, const QString& barCode) {
  return QStringLiteral("Update SC_BOM Set Code=") + SqlStr(code) + QStringLiteral(", Name=") + SqlStr(name) +
         QStringLiteral(" ,XHType=") + SqlStr(model) + QStringLiteral(",CodeEx=") + SqlStr(codeEx) +
         QStringLiteral(",Unit=") + SqlStr(unit) + QStringLiteral(",BarCode=") + SqlStr(barCode) +
         QStringLiteral(" Where Code=") + SqlStr(oldCode);
}

// The code only selects rows here and is not rewritten, so the lines must already hold it.
QString BillLineDescriptionSql(const QString& table, const QString& code, const QString& name, const QString& model,
                               const QString& codeEx, const QString& brand, const QString& colour) {
  return QStringLiteral("Update ") + table + QStringLiteral(" Set CLName=") + SqlStr(name) + QStringLiteral(",XHType=") +
         SqlStr(model) + QStringLiteral(", CodeEx=") + SqlStr(codeEx) + QStringLiteral(",PinPai=") + SqlStr(brand) +
         QStringLiteral(",Color=") + SqlStr(colour) + QStringLiteral(" Where CLCode=") + SqlStr(code);
}

QString BillLineUnitSql(const QString& table, const QString& code, const QString& unit) {
  return QStringLiteral("Update ") + table + QStringLiteral(" Set Unit=") + SqlStr(unit) + QStringLiteral(" Where CLCode=") +
         SqlStr(code);
}

// The inner query keeps values that occur more than once, and the outer one returns all their
// rows. Rows with NULL in the column are left out, as In never matches NULL.
QString SameValueSql(const QString& view, const QString& column) {
  return QStringLiteral("  select * from ") + view + QStringLiteral("  where ") + column + QStringLiteral(" in ( select ") +
         column + QStringLiteral("  from ") + view + QStringLiteral(" group by ") + column +
         QStringLiteral("   having(count(*))>1 )");
}

}  // namespace goodssql
