// VB date arithmetic: DateAdd, DateDiff, DateSerial, TimeSerial, Weekday.
// All arithmetic runs on a plain calendar (date and time of day), never through time zones.
#include <cmath>

#include "common/Vb.h"
#include "common/VbInternal.h"

namespace vb {

namespace {

enum class DateUnit { Bad, Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

DateUnit vbDateUnit(const QString& interval) {
  const QString i = interval.trimmed().toLower();
  if (i == QLatin1String("yyyy")) return DateUnit::Year;
  if (i == QLatin1String("q")) return DateUnit::Quarter;
  if (i == QLatin1String("m")) return DateUnit::Month;
  if (i == QLatin1String("y")) return DateUnit::DayOfYear;
  if (i == QLatin1String("d")) return DateUnit::Day;
  if (i == QLatin1String("w")) return DateUnit::Weekday;
  if (i == QLatin1String("ww")) return DateUnit::Week;
  if (i == QLatin1String("h")) return DateUnit::Hour;
  if (i == QLatin1String("n")) return DateUnit::Minute;
  if (i == QLatin1String("s")) return DateUnit::Second;
  return DateUnit::Bad;
}

// Adds months keeping the time of day; the day is cut to the month's last day.
QDateTime vbAddMonths(const QDateTime& dt, qint64 months) {
  const QDate d = dt.date();
  const qint64 total = qint64(d.year()) * 12 + (d.month() - 1) + months;
  const qint64 y = detail::FloorDiv(total, 12);
  if (!detail::YearInRange(int(std::clamp<qint64>(y, -1, 10000)))) return QDateTime();
  const int m = int(total - y * 12) + 1;
  const QDate first(int(y), m, 1);
  return QDateTime(QDate(int(y), m, std::min(d.day(), first.daysInMonth())), dt.time());
}

QDateTime vbAddMsecs(const QDateTime& dt, double ms) {
  const double total = double(detail::NaiveMsecs(dt)) + ms;
  // Keep far-out values from overflowing the conversion; the year check below rejects them.
  if (!std::isfinite(total) || std::fabs(total) > 9e17) return QDateTime();
  const QDateTime r = detail::FromNaiveMsecs(qint64(total));
  return detail::YearInRange(r.date().year()) ? r : QDateTime();
}

// Sunday on or before the date (the start of its week when weeks begin on Sunday).
qint64 vbWeekStartJulian(const QDate& d) { return d.toJulianDay() - (d.dayOfWeek() % 7); }

}  // namespace

QDateTime DateAdd(const QString& interval, double number, const QDateTime& date, bool* ok) {
  QDateTime r;
  const DateUnit unit = vbDateUnit(interval);
  // The count is cut to a whole number (VB's DateAdd ignores fractions).
  const double n = std::trunc(number);
  if (date.isValid() && unit != DateUnit::Bad && std::isfinite(n) && std::fabs(n) < 1e12) {
    const qint64 k = qint64(n);
    switch (unit) {
      case DateUnit::Year:
        r = vbAddMonths(date, k * 12);
        break;
      case DateUnit::Quarter:
        r = vbAddMonths(date, k * 3);
        break;
      case DateUnit::Month:
        r = vbAddMonths(date, k);
        break;
      case DateUnit::DayOfYear:
      case DateUnit::Day:
      case DateUnit::Weekday:
        r = vbAddMsecs(date, n * 86400000.0);
        break;
      case DateUnit::Week:
        r = vbAddMsecs(date, n * 7 * 86400000.0);
        break;
      case DateUnit::Hour:
        r = vbAddMsecs(date, n * 3600000.0);
        break;
      case DateUnit::Minute:
        r = vbAddMsecs(date, n * 60000.0);
        break;
      case DateUnit::Second:
        r = vbAddMsecs(date, n * 1000.0);
        break;
      case DateUnit::Bad:
        break;
    }
  }
  if (ok) *ok = r.isValid();
  return r;
}

qint64 DateDiff(const QString& interval, const QDateTime& d1, const QDateTime& d2, bool* ok) {
  const DateUnit unit = vbDateUnit(interval);
  const bool good = unit != DateUnit::Bad && d1.isValid() && d2.isValid();
  if (ok) *ok = good;
  if (!good) return 0;
  const QDate a = d1.date(), b = d2.date();
  const qint64 ma = detail::NaiveMsecs(d1) / 1000, mb = detail::NaiveMsecs(d2) / 1000;  // >= 0
  switch (unit) {
    case DateUnit::Year:
      return b.year() - a.year();
    case DateUnit::Quarter:
      return (qint64(b.year()) * 4 + (b.month() - 1) / 3) - (qint64(a.year()) * 4 + (a.month() - 1) / 3);
    case DateUnit::Month:
      return (qint64(b.year()) * 12 + b.month()) - (qint64(a.year()) * 12 + a.month());
    case DateUnit::DayOfYear:
    case DateUnit::Day:
      return a.daysTo(b);
    case DateUnit::Weekday:
      // Whole weeks: the times the first date's weekday comes round, towards zero.
      return a.daysTo(b) / 7;
    case DateUnit::Week:
      return (vbWeekStartJulian(b) - vbWeekStartJulian(a)) / 7;
    case DateUnit::Hour:
      return mb / 3600 - ma / 3600;
    case DateUnit::Minute:
      return mb / 60 - ma / 60;
    case DateUnit::Second:
      return mb - ma;
    case DateUnit::Bad:
      break;
  }
  return 0;
}

QDateTime DateSerial(int year, int month, int day) {
  // Two-digit years as VB reads them: 0-29 are 2000-2029, 30-99 are 1930-1999.
  if (year >= 0 && year <= 29) year += 2000;
  else if (year >= 30 && year <= 99) year += 1900;
  const qint64 total = qint64(year) * 12 + (qint64(month) - 1);
  const qint64 y = detail::FloorDiv(total, 12);
  if (y < 0 || y > 10000) return QDateTime();
  const int m = int(total - y * 12) + 1;
  const QDate first(int(y), m, 1);
  if (!first.isValid()) return QDateTime();
  const QDate d = first.addDays(qint64(day) - 1);
  if (!d.isValid() || !detail::YearInRange(d.year())) return QDateTime();
  return QDateTime(d, QTime(0, 0));
}

QDateTime TimeSerial(int hour, int minute, int second) {
  const qint64 secs = qint64(hour) * 3600 + qint64(minute) * 60 + second;
  const qint64 base = QDate(1899, 12, 30).toJulianDay() * 86400000ll;
  return detail::FromNaiveMsecs(base + secs * 1000);
}

int Weekday(const QDateTime& d, int firstDayOfWeek) {
  if (!d.isValid()) return 0;
  if (firstDayOfWeek < 1 || firstDayOfWeek > 7) firstDayOfWeek = 1;
  const int sundayBased = d.date().dayOfWeek() % 7 + 1;  // Sunday 1 ... Saturday 7
  return (sundayBased - firstDayOfWeek + 7) % 7 + 1;
}

}  // namespace vb
