/*
 * Builds the SQL text of the bill finder's list from its filters and works out the date range of a
 * period entry; nothing here runs a query. FinderPanelFields copies the panel's controls into
 * plain values, FinderFilterSql turns these and the fixed filters into conditions, and
 * FinderListSql sets them behind the table, order type and dates. A refusal travels back in the
 * FinderSql result, so callers must test ok before using sql.
 */
#include "finder/FinderQuery.h"

#include <QComboBox>
#include <cmath>

#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/mdlFieldSearch.h"
#include "platform/db/SqlQuote.h"

namespace mdlJxc {

namespace {

const QString kAnd = QStringLiteral(" And ");

// The message starts with the caption, or the field name when there is none, then the typed text
// and the reason; sql stays empty, so conditions already gathered are dropped.
FinderSql FinderRefuse(const FinderField& f, const QString& why) {
  FinderSql r;
  r.ok = false;
  r.field = f.fieldName;
  r.message = (f.caption.isEmpty() ? f.fieldName : f.caption) + QStringLiteral("：") + f.text + why;
  return r;
}

// Texts compare without case on both engines: both sides lowered by the engine itself, so
// the letters it folds are the same on either side.
QString FinderEqualsNoCase(const QString& field, const QString& text) {
  return QStringLiteral("lower(") + field + QStringLiteral(")=lower(") + SqlStr(text) + QLatin1Char(')');
}

QString FinderContainsNoCase(const QString& field, const QString& text) {
  // The typed text is escaped before the outer percent signs are added; the other way round those
  // would lose their wildcard meaning. The ESCAPE clause names the backslash as the escape
  // character.
  return QStringLiteral("lower(") + field + QStringLiteral(") like lower(") +
         SqlStr(QLatin1Char('%') + LikePatternBody(text) + QLatin1Char('%')) + QStringLiteral(") ESCAPE '\\'");
}

bool FinderNumber(const QVariant& v, double* out) {
  bool ok = false;
  const double d = vb::CDbl(v.toString().trimmed(), &ok);
  // Infinity and NaN parse as doubles but have no SQL literal, so they are refused; *out is then
  // untouched.
  if (!ok || !std::isfinite(d)) return false;
  *out = d;
  return true;
}

QString FinderDateLiteral(const QDateTime& d, qint32 dbType) {
  const QString t = vb::FormatDateTimeYMDHMS(d);
  // Type 1 takes the date as a quoted text, other engines take it between # signs.
  return dbType == 1 ? SqlStr(t) : QLatin1Char('#') + t + QLatin1Char('#');
}

}  // namespace

bool IsFinderNumberField(const QString& fieldName) {
  // Entries must be in lower case, because the name is lowered before the lookup.
  static const QStringList kNumbers = {"fktype",     "sktype",  "tktype",      "sfktimelimit", "agio",
                                       "cess",       "inouttype", "invoicetype", "zzcxtype"};
  return kNumbers.contains(fieldName.toLower());
}

FinderSql FinderFilterSql(const FinderFilter& filter, const QString& table) {
  FinderSql r;
  QString& s = r.sql;
  if (filter.audit == 1)
    s += QStringLiteral(" And CheckFlag>0");
  else if (filter.audit == 2)
    s += QStringLiteral(" And CheckFlag=0");
  const QString man = filter.billMan.trimmed();
  if (!man.isEmpty() && man != QStringLiteral("所有")) s += kAnd + FinderEqualsNoCase(QStringLiteral("BillMan"), man);
  QString code = filter.code;
  // Line breaks are removed inside the code as well, so "AB", a line break and "12" search for
  // AB12.
  code.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
  code = code.trimmed();
  if (!code.isEmpty()) s += kAnd + FinderEqualsNoCase(QStringLiteral("Code"), code);
  // The unpaid part of a bill is what neither the payments, the returns nor the advance cover.
  if (filter.unpaidOnly && table.toUpper() == QLatin1String("JXC_IOCK"))
    s += QStringLiteral(" And (TotalPrice-YSFMoney-YTMoney-YUSFK)>0");
  // One of the two conditions is always present, so voided and valid bills never share a list.
  s += filter.voided ? QStringLiteral(" And FlagE=-1") : QStringLiteral(" And FlagE>-1");
  if (!filter.panelShown) return r;
  for (const FinderField& f : filter.fields) {
    if (f.ctrlType != 0 && f.ctrlType != 1) continue;
    if (f.text.isEmpty()) continue;
    // The name goes into the statement unquoted, hence the check before either branch uses it.
    if (!IsPlainSqlName(f.fieldName)) return FinderRefuse(f, QStringLiteral(" 不是有效的字段，不能查询！"));
    if (f.text.contains(QChar(0))) return FinderRefuse(f, QStringLiteral(" 含有空字符(NUL)，不能查询！"));
    const bool number = IsFinderNumberField(f.fieldName);
    // Text fields match anywhere in the value, for a combo box too: its shown text is used and not
    // the entry's data.
    if (!number) {
      s += kAnd + FinderContainsNoCase(f.fieldName, f.text);
      continue;
    }
    double v = 0;
    if (f.ctrlType == 0) {
      if (!FinderNumber(f.text, &v)) return FinderRefuse(f, QStringLiteral(" 不是有效的数字，请重新输入！"));
    } else {
      // Text in a combo box without a selected entry adds no condition for a number field.
      if (!f.hasSelection) continue;
      if (!FinderNumber(f.itemData, &v)) return FinderRefuse(f, QStringLiteral(" 不在列表中，请从列表中选择！"));
    }
    // Written from the parsed number and not from the typed text.
    s += kAnd + f.fieldName + QStringLiteral("= ") + mdlControl::SearchNumberLiteral(v);
  }
  return r;
}

FinderSql FinderListSql(const FinderQueryArgs& a, const FinderFilter& filter) {
  FinderSql r;
  if (!IsPlainSqlName(a.table)) {
    r.ok = false;
    r.message = QStringLiteral("无效的数据表：") + a.table;
    return r;
  }
  const QString range = QStringLiteral(" BillDate>=") + FinderDateLiteral(a.start, a.dbType) +
                        QStringLiteral(" And BillDate<=") + FinderDateLiteral(a.end, a.dbType);
  // The approvals list ignores the order type and every filter, so a bad panel entry cannot refuse
  // it.
  if (a.authMode) {
    r.sql = QStringLiteral("Select * From ") + a.table + QStringLiteral(" Where ") + range +
            QStringLiteral("  Order By BillDate Desc");
    return r;
  }
  const FinderSql cond = FinderFilterSql(filter, a.table);
  if (!cond.ok) return cond;
  // The filter conditions bring their own leading And, so they follow the range directly.
  r.sql = QStringLiteral("Select * From ") + a.table + QStringLiteral(" Where OrderType=") +
          QString::number(a.orderType) + kAnd + range + cond.sql;
  if (a.msgID != 0) r.sql += QStringLiteral(" Order By CustomerCode, Customer,Vender, BillDate");
  return r;
}

// Each branch sets a to the first day and b to the day after the last; one second is then taken
// off b. For "week" on 15 March 2024, a is 9 March and b 16 March, giving 9 March 00:00:00 to 15
// March 23:59:59.
bool FinderDateRange(const QString& key, const QDate& today, QDateTime* start, QDateTime* end) {
  const QString k = key.toLower();
  const int y = today.year();
  QDate a, b;  // b: the first day after the period
  if (k == QLatin1String("daycur")) {
    a = today, b = today.addDays(1);
  } else if (k == QLatin1String("daypre")) {
    a = today.addDays(-1), b = today;
  } else if (k == QLatin1String("dayprepre")) {
    a = today.addDays(-2), b = today.addDays(-1);
  } else if (k == QLatin1String("daythree")) {
    a = today.addDays(-2), b = today.addDays(1);
  } else if (k == QLatin1String("week")) {
    a = today.addDays(-6), b = today.addDays(1);
  } else if (k == QLatin1String("monthcur")) {
    a = QDate(y, today.month(), 1), b = today.addDays(1);
  } else if (k == QLatin1String("monthone")) {
    // b must be set first, since a is counted back from it; in January this reaches December of
    // the year before.
    b = QDate(y, today.month(), 1), a = b.addMonths(-1);
  } else if (k == QLatin1String("halfyear")) {
    // Both halves are fixed calendar halves and may end after today, unlike "year", which stops
    // with today.
    a = QDate(y, 1, 1), b = QDate(y, 7, 1);
  } else if (k == QLatin1String("halfyearnext")) {
    a = QDate(y, 7, 1), b = QDate(y + 1, 1, 1);
  } else if (k == QLatin1String("year")) {
    a = QDate(y, 1, 1), b = today.addDays(1);
  } else {
    // The key is unknown, and *start and *end keep their old values.
    return false;
  }
  *start = QDateTime(a, QTime(0, 0, 0));
  *end = QDateTime(b, QTime(0, 0, 0)).addSecs(-1);
  return true;
}

QList<FinderField> FinderPanelFields(const ControlItems& panel) {
  QList<FinderField> out;
  for (ControlItem* it : panel.Items()) {
    if (!it) continue;
    FinderField f;
    f.fieldName = it->FieldName;
    f.caption = it->Caption;
    f.ctrlType = it->ControlType;
    f.text = it->Text();
    if (it->ControlType == 1 && it->cmbBox) {
      const int at = it->cmbBox->currentIndex();
      // Qt gives -1 as the current index when no entry is selected.
      f.hasSelection = at >= 0;
      if (at >= 0) {
        // A FieldComboBox is asked through its own ItemData; the cast gives null for a plain combo
        // box, which uses Qt's item data.
        if (auto* fc = qobject_cast<FieldComboBox*>(it->cmbBox.data()))
          f.itemData = fc->ItemData(at);
        else
          f.itemData = it->cmbBox->itemData(at);
      }
    }
    out << f;
  }
  return out;
}

}  // namespace mdlJxc
