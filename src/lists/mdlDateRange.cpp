/*
 * Turns the name of a period, or the key of a report menu entry, into a pair of begin and end
 * texts. Both resolvers work with an exclusive end, and ToPeriod alone converts it to the last
 * second inside the period. The menu builder stores a key on each entry, and the click handler
 * reads it back, resolves it against the replaceable clock and sets the two date editors.
 * ToServerDateSql stands apart and rewrites date syntax in SQL text.
 */
#include "lists/mdlDateRange.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <QVariant>

#include "common/ErrorTrap.h"
#include "system/mdlReg.h"

namespace mdlSystem {

qint32 gAccountYear = 0;
// A value outside 1 to 12 counts as not set, and the calendar month is used.
qint32 gAccountPeriod = 0;

namespace {

QDateTime (*gClock)() = nullptr;

const QString kMoment = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// Tells which entries the button's menu holds: 1 for the date entries, 2 for the plan entries,
// unset before the first fill.
const char* const kTagProperty = "Tag";
const char* const kKeyProperty = "Key";
const char* const kMenuProperty = "ReportDateMenu";

// Half-open span, so that neighbouring periods share a boundary without overlapping: the end of
// one month is simply the first of the next, with no month lengths to work out.
struct Bounds {
  QDateTime from;
  QDateTime end;  // exclusive
};

QDateTime Midnight(const QDate& d) { return QDateTime(d, QTime(0, 0)); }
QDate FirstOfMonth(int y, int m) { return QDate(y, m, 1); }
// Qt numbers the days from Monday 1 to Sunday 7, so a Monday stays where it is and a Sunday goes
// back six days.
QDate MondayOf(const QDate& d) { return d.addDays(-(d.dayOfWeek() - 1)); }

[[noreturn]] void RaiseNoPeriod(const QString& name) {
  RaiseError(VbErr::TypeMismatch, QStringLiteral("类型不匹配: ") + name);
}

// Takes one second off the exclusive end: 1 May 00:00:00 becomes 30 April 23:59:59. Only the end
// is checked for validity; a caller that passes fromText may leave b.from invalid, since it is
// then not read.
DatePeriod ToPeriod(const Bounds& b, const QString& fromText = {}) {
  if (!b.end.isValid()) RaiseError(VbErr::TypeMismatch, QStringLiteral("类型不匹配"));
  return {fromText.isEmpty() ? b.from.toString(kMoment) : fromText,
          b.end.addSecs(-1).toString(kMoment)};
}

// The accounting year and period, with the calendar standing in while none is set.
int AccountYear(const QDate& today) { return gAccountYear > 0 ? gAccountYear : today.year(); }
int AccountPeriod(const QDate& today) {
  return gAccountPeriod >= 1 && gAccountPeriod <= 12 ? gAccountPeriod : today.month();
}

}  // namespace

// Passing nullptr brings back the system clock.
void SetDateRangeClock(QDateTime (*clock)()) { gClock = clock; }
QDateTime DateRangeNow() { return gClock ? gClock() : QDateTime::currentDateTime(); }

// Integer division drops the month's place in its quarter: for 8, 7 / 3 is 2, and 2 * 3 + 1 gives
// 7. A month out of range gives 0.
qint32 GetQuarterFirstMonth(qint32 month) {
  if (month < 1 || month > 12) return 0;
  return (month - 1) / 3 * 3 + 1;
}

DatePeriod DateRangePeriod(const QString& name, const QDateTime& now) {
  const QDate d = now.date();
  const int y = d.year();
  const QDate tomorrow = d.addDays(1);
  const QDate quarter = FirstOfMonth(y, GetQuarterFirstMonth(d.month()));
  const int a = AccountYear(d);
  const int p = AccountPeriod(d);
  const QDate accountMonth = FirstOfMonth(a, p);
  const QDate accountQuarter = FirstOfMonth(y, GetQuarterFirstMonth(p));
  auto span = [](const QDate& from, const QDate& end) {
    return ToPeriod({Midnight(from), Midnight(end)});
  };

  // addMonths carries over the year: in February the quarter starts on 1 January, so this span
  // starts on 1 October of the year before.
  if (name == QStringLiteral("上季")) return span(quarter.addMonths(-3), quarter);
  if (name == QStringLiteral("上年")) return span(QDate(y - 1, 1, 1), QDate(y, 1, 1));
  if (name == QStringLiteral("本周至今")) return span(MondayOf(d), tomorrow);
  if (name == QStringLiteral("本月至今")) return span(FirstOfMonth(y, d.month()), tomorrow);
  if (name == QStringLiteral("本年至今")) return span(QDate(y, 1, 1), tomorrow);
  if (name == QStringLiteral("会计本期")) return span(accountMonth, accountMonth.addMonths(1));
  if (name == QStringLiteral("会计本季")) return span(accountQuarter, accountQuarter.addMonths(3));
  if (name == QStringLiteral("会计本年")) return span(QDate(a, 1, 1), QDate(a + 1, 1, 1));
  if (name == QStringLiteral("会计上期")) return span(accountMonth.addMonths(-1), accountMonth);
  if (name == QStringLiteral("会计上季")) return span(accountQuarter.addMonths(-3), accountQuarter);
  if (name == QStringLiteral("会计上年")) return span(QDate(a - 1, 1, 1), QDate(a, 1, 1));
  // The start is a bare date without a time, unlike the other periods, and the end is one second
  // before now.
  if (name == QStringLiteral("所有") || name == QStringLiteral("自定义"))
    return ToPeriod({QDateTime(), now}, QStringLiteral("1900-01-01"));
  RaiseNoPeriod(name);
}

// Only the date of now counts; dayStart moves the boundaries of the day. With "06:00:00", daycur
// on the 10th runs from the 10th 06:00:00 to the 11th 05:59:59. The Monday boundaries of thisweek
// and lastweek stay at midnight. An unknown key or a dayStart that does not parse raises a type
// mismatch.
DatePeriod ReportMenuPeriod(const QString& key, const QDateTime& now, const QString& dayStart) {
  const QTime t = QTime::fromString(dayStart, QStringLiteral("HH:mm:ss"));
  if (!t.isValid()) RaiseNoPeriod(dayStart);
  const QDate d = now.date();
  const int y = d.year();
  auto at = [&t](const QDate& day) { return QDateTime(day, t); };
  const QString k = key.toLower();

  Bounds b;
  if (k == QStringLiteral("daycur")) b = {at(d), at(d.addDays(1))};
  else if (k == QStringLiteral("daypre")) b = {at(d.addDays(-1)), at(d)};
  else if (k == QStringLiteral("dayprepre")) b = {at(d.addDays(-2)), at(d.addDays(-1))};
  else if (k == QStringLiteral("daythree")) b = {at(d.addDays(-2)), at(d.addDays(1))};
  else if (k == QStringLiteral("thisweek")) b = {Midnight(MondayOf(d)), at(d.addDays(1))};
  else if (k == QStringLiteral("lastweek"))
    b = {Midnight(MondayOf(d).addDays(-7)), Midnight(MondayOf(d))};
  else if (k == QStringLiteral("week")) b = {at(d.addDays(-6)), at(d.addDays(1))};
  else if (k == QStringLiteral("monthcur")) b = {at(FirstOfMonth(y, d.month())), at(d.addDays(1))};
  else if (k == QStringLiteral("monthone"))
    b = {at(FirstOfMonth(y, d.month()).addMonths(-1)), at(FirstOfMonth(y, d.month()))};
  else if (k == QStringLiteral("halfyear")) b = {at(QDate(y, 1, 1)), at(QDate(y, 7, 1))};
  else if (k == QStringLiteral("halfyearnext")) b = {at(QDate(y, 7, 1)), at(QDate(y + 1, 1, 1))};
  else if (k == QStringLiteral("year")) b = {at(QDate(y, 1, 1)), at(d.addDays(1))};
  else if (k == QStringLiteral("alldate")) b = {at(QDate(2000, 1, 1)), at(d.addDays(1))};
  else RaiseNoPeriod(key);
  return ToPeriod(b);
}

// The texts are names DateRangePeriod accepts, so they must change together. The last entry has no
// item data, which also converts to 0, so only its text tells it from the first.
void FillDateRangeCombo(QComboBox* cmb) {
  if (!cmb) return;
  cmb->addItem(QStringLiteral("所有"), 0);
  cmb->addItem(QStringLiteral("本年至今"), 1);
  cmb->addItem(QStringLiteral("本月至今"), 2);
  cmb->addItem(QStringLiteral("自定义"));
}

void InitReportDateMenu(QToolButton* button, qint32 kind) {
  if (!button) return;
  struct Entry {
    const char* key;
    const char* caption;
  };
  static const Entry kDateEntries[] = {
      {"daycur", "当日报表"},     {"daypre", "昨日报表"},   {"dayprepre", "前日报表"},
      {"daythree", "近三日报表"}, {"thisweek", "本周至今"}, {"lastweek", "上周报表"},
      {"week", "最近一周"},       {"monthcur", "本月至今"}, {"monthone", "上月"},
      {"halfyear", "上半年"},     {"halfyearnext", "下半年"}, {"year", "本年至今"},
      {"alldate", "建账至今"}};
  // ReportMenuPeriod has no case for these keys and raises on them, so they need a click handler
  // other than TbrButtonMenuClick.
  static const Entry kPlanEntries[] = {{"onemonth", "本月内计划"},
                                       {"threemonth", "三个月内计划"},
                                       {"sixmonth", "半年内计划"},
                                       {"twelvemonth", "一年内付款计划"}};

  // The menu stays with the button while it is shown plain, so the tag keeps telling the truth.
  auto* menu = button->property(kMenuProperty).value<QMenu*>();
  // Created once and kept in a property; as a child of the button it is deleted with it.
  if (!menu) {
    menu = new QMenu(button);
    button->setProperty(kMenuProperty, QVariant::fromValue(menu));
  }
  // Clearing deletes the old actions, so pointers to earlier entries must not be kept across a
  // change of kind.
  auto fill = [menu](const Entry* begin, const Entry* end) {
    menu->clear();
    for (const Entry* e = begin; e != end; ++e) {
      QAction* a = menu->addAction(QString::fromUtf8(e->caption));
      a->setObjectName(QString::fromLatin1(e->key));
      a->setProperty(kKeyProperty, QString::fromLatin1(e->key));
    }
  };

  if (kind == kReportMenuDate || kind == kReportMenuDateOther) {
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    // The menu is attached above this test because the plain kind detaches it while leaving the
    // tag at 1.
    if (button->property(kTagProperty).toInt() == 1) return;
    fill(std::begin(kDateEntries), std::end(kDateEntries));
    button->setProperty(kTagProperty, 1);
  } else if (kind == kReportMenuPlan) {
    fill(std::begin(kPlanEntries), std::end(kPlanEntries));
    button->setMenu(menu);
    button->setProperty(kTagProperty, 2);
  } else {
    button->setMenu(nullptr);
    button->setPopupMode(QToolButton::DelayedPopup);
  }
}

void TbrButtonMenuClick(QAction* entry, QDateTimeEdit* from, QDateTimeEdit* to) {
  ErrorTrap(QStringLiteral("mdlSystem"), QStringLiteral("TbrButtonMenuClick"), [&] {
    if (!entry) RaiseError(VbErr::ObjectNotSet, QStringLiteral("对象变量未设置"));
    QString key = entry->property(kKeyProperty).toString();
    // Entries without the Key property are resolved by their object name.
    if (key.isEmpty()) key = entry->objectName();
    const QString dayStart =
        mdlReg::GetSettingValue(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00")).toString();
    // Resolved before either editor is touched, so an error leaves both dates as they were.
    const DatePeriod p = ReportMenuPeriod(key, DateRangeNow(), dayStart);
    if (from) from->setDateTime(QDateTime::fromString(p.from, kMoment));
    if (to) to->setDateTime(QDateTime::fromString(p.end, kMoment));
  });
}

// Changes the caller's string in place and also returns it. Every # becomes a quote, wherever it
// stands. The function names match in lower case only and as whole words, so "mydate()" is left
// alone.
QString ToServerDateSql(QString& sql) {
  sql.replace(QLatin1Char('#'), QLatin1Char('\''));
  // One pass over whole function names: replacing one after the other would turn the
  // "getdate()" made from "now()" into "getgetdate()".
  static const QRegularExpression kToday(QStringLiteral("(?<![A-Za-z0-9_])(time|now|date)\\(\\)"));
  sql.replace(kToday, QStringLiteral("getdate()"));
  return sql;
}

}  // namespace mdlSystem
