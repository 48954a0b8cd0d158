#pragma once
// Named periods: the date-range combos of the search panels ("本年至今", "上季" ...) and the
// report date menu of a list window's find button ("daycur", "monthone" ...). Each name turns
// into a from moment and an exclusive end; fields and pickers get the end minus one second.
// Moments are written "yyyy-MM-dd HH:mm:ss", so the receivers and SQL read them the same way.
#include <QDateTime>
#include <QString>

class QAction;
class QComboBox;
class QDateTimeEdit;
class QToolButton;

namespace mdlSystem {

// The current accounting year and period (1 to 12) for the "会计…" ranges. Nothing sets them
// yet; while either is 0 the calendar year / month of today stands in, so those ranges still
// give real dates.
extern qint32 gAccountYear;
extern qint32 gAccountPeriod;

enum ReportDateMenuKind : qint32 { kReportMenuDate = 0, kReportMenuDateOther = 1, kReportMenuPlan = 2 };

// A period: the from text and the text of the last second inside it.
struct DatePeriod {
  QString from;
  QString end;
};

// 1, 4, 7 or 10 for months 1..12; 0 for anything else.
qint32 GetQuarterFirstMonth(qint32 month);

// The period of a range name at the moment `now`. A name outside the list raises (error 13,
// as the end cannot be taken apart).
DatePeriod DateRangePeriod(const QString& name, const QDateTime& now);
// The period of a report menu key (compared lower-cased) at `now`, the reporting day starting
// at `dayStart` ("HH:mm:ss"). An unknown key raises.
DatePeriod ReportMenuPeriod(const QString& key, const QDateTime& now, const QString& dayStart);

// Appends "所有", "本年至今", "本月至今", "自定义" (item data 0, 1, 2, none); does not clear.
void FillDateRangeCombo(QComboBox* cmb);
// Builds the date menu (kind 0/1, once per button: its "Tag" property holds 1) or the plan
// menu (kind 2, rebuilt each time, Tag 2); any other kind makes the button plain.
void InitReportDateMenu(QToolButton* button, qint32 kind);
// Sets the two pickers to the chosen entry's period (its "Key" property, else its object
// name); DayTimeStart is read from the settings on every call. An unknown key is logged and
// the pickers keep their values.
void TbrButtonMenuClick(QAction* entry, QDateTimeEdit* from, QDateTimeEdit* to);

// The server form of a statement: "#" -> "'", "time()", "now()", "date()" -> "getdate()",
// whole names, exact and case-sensitive. The argument receives the same text.
QString ToServerDateSql(QString& sql);

// The clock the procedures above read; tests fix it. An empty function restores the real one.
void SetDateRangeClock(QDateTime (*clock)());
QDateTime DateRangeNow();

}  // namespace mdlSystem
