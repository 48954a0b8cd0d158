/*
 * Keeps equipment in step with its repair, inspection, usage and stock records: its state and
 * marks, the dates and state of its plans, and its usage figures. Statistics flow one way:
 * CalcEquipTJ works out one figure from the source records, writes it to the month row in
 * Equip_TJD, sums the month rows into Equip_TJS and Equip_TJY, then does the same for the figures
 * derived from it. A month row must therefore be written before its roll-up. Inner helpers raise
 * on failure, and the bool procedures run them inside RunProc. InstallEquipLinks connects the
 * procedures to the input pages.
 */
#include "reports/mdlEquip.h"

#include <QList>
#include <QPair>
#include <algorithm>

#include "approval/dlgInputExPagesLinks.h"
#include "lists/mdlDateRange.h"
#include "reports/mdlEquipDb.h"
#include "reports/mdlRemind.h"
#include "platform/db/SqlQuote.h"
#include "system/MainLink.h"
#include "system/mdlNewID.h"
#include "system/mdlParm.h"

namespace mdlRpt {

using namespace equipdb;

namespace {

// These two texts are stored in EquipMent.UseState and compared there, so changing one here would
// cut off the rows already written with it.
const QString kGood = QStringLiteral("完好");
const QString kInRepair = QStringLiteral("正在维修或检验");

// Only the two plan tables go into the statements.
QString PlanTable(const QString& sTable) {
  // The result is one of the two literals, not the caller's text, so callers can join it into SQL
  // without quoting.
  const QString t = sTable.trimmed();
  if (t.compare(QLatin1String("Equip_WXJH"), Qt::CaseInsensitive) == 0) return QStringLiteral("Equip_WXJH");
  if (t.compare(QLatin1String("Equip_JYJH"), Qt::CaseInsensitive) == 0) return QStringLiteral("Equip_JYJH");
  RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("没有这样的计划表：") + sTable, Source());
}

// Turns date text into a date or raises, so callers need no check of their own.
QDateTime DateArg(const QString& text) {
  bool ok = false;
  const QDateTime d = vb::CDate(QVariant(text), &ok);
  if (!ok || !d.isValid()) RaiseError(VbErr::TypeMismatch, QStringLiteral("日期[%1]无效").arg(text), Source());
  return d;
}

// Works out the state from the row as it stands in the table, so changed dates must be written
// before the call. Kind 0 is judged by its next date, kind 1 by running hours, and other kinds
// keep their state. It raises instead of reporting, so that UpdatJHAllByID and UndateJHState can
// both run it inside their own RunProc.
void UndateJHStateBody(const QString& table, qint32 lID) {
  RecordsetPtr rs = Open(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") + QString::number(lID));
  if (rs->Eof()) return;
  const qint32 s = qint32(NumOf(Col(rs, QStringLiteral("JHState"))));
  // An ended plan stays ended, whatever its kind.
  if (s == 0) return;
  const qint32 k = qint32(NumOf(Col(rs, QStringLiteral("JHType"))));
  qint32 state = s;
  if (k == 0) {
    bool ok = false;
    const QVariant dn = Col(rs, QStringLiteral("DateN"));
    const QDateTime next = dn.isNull() ? QDateTime() : vb::CDate(dn, &ok);
    // A null date leaves ok false, so an empty next date raises just like an unreadable one.
    if (!ok || !next.isValid()) RaiseError(VbErr::TypeMismatch, QStringLiteral("计划的下次日期为空或无效"), Source());
    // Local calendar days from today.
    state = PlanStateOfDays(mdlSystem::DateRangeNow().date().daysTo(next.date()));
  } else if (k == 1) {
    const double h = GetRunHoursSinceExec(table, qint32(NumOf(Col(rs, QStringLiteral("ObjID")))));
    // The limit itself is not yet overdue: with a Period of 500, 500 hours give state 1 and 500.5
    // hours give 7.
    state = h > NumOf(Col(rs, QStringLiteral("Period"))) ? 7 : 1;
  } else {
    return;
  }
  Exec(QStringLiteral("Update ") + table + QStringLiteral(" Set JHState=") + QString::number(state) +
       QStringLiteral(" Where ID=") + QString::number(lID));
}

// The date interval of a plan unit, empty for a unit without one ("公里").
QString IntervalOfUnit(const QString& unit) {
  // The results are the interval codes of VB's DateAdd, where "m" stands for months and "yyyy" for
  // years.
  const QString u = unit.trimmed();
  if (u == QStringLiteral("年")) return QStringLiteral("yyyy");
  if (u == QStringLiteral("月")) return QStringLiteral("m");
  if (u == QStringLiteral("日")) return QStringLiteral("d");
  if (u == QStringLiteral("小时")) return QStringLiteral("h");
  return QString();
}

// ---- usage statistics --------------------------------------------------------------------

const QStringList& Measures() {
  // The list of statistic columns that may go into SQL text. Being listed does not make a figure
  // computable by CalcEquipTJ: LYDays, XCGZDays and XCWHDays are only derived from others, and
  // asking for them directly raises there.
  static const QStringList m = {QStringLiteral("WHDays"),   QStringLiteral("CKDays"),   QStringLiteral("SYDays"),
                                QStringLiteral("LYDays"),   QStringLiteral("XCGZDays"), QStringLiteral("XCWHDays"),
                                QStringLiteral("YZHours"),  QStringLiteral("XCLYDays")};
  return m;
}

// The column of a measure name given in any case; raises for any other name.
QString MeasureColumn(const QString& name) {
  // Gives back the spelling of the list, not the caller's, because the name goes unquoted into the
  // statements.
  for (const QString& m : Measures())
    if (m.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return m;
  RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("没有这样的统计项：") + name, Source());
}

double ParmNumber(const char* code, double dft) {
  return vb::Val(mdlSystem::GetParmValue(QLatin1String(code), dft));
}

// The base days of a month: its calendar length when the switch is 1, otherwise a fixed parameter.
// February 2023 gives 28 with the switch on, and 22 with it off and ZDDays not set.
qint32 BaseZDDays(const QDate& s) {
  return ParmNumber("UseZRDaysLY", 0) == 1 ? s.daysInMonth() : qint32(ParmNumber("ZDDays", 22));
}
// Same rule as BaseZDDays but with its own switch and its own parameter, so the two bases of one
// month can differ.
qint32 BaseWHDays(const QDate& s) {
  return ParmNumber("UseZRDaysWH", 0) == 1 ? s.daysInMonth() : qint32(ParmNumber("WHDays", 22));
}

// Equipment, year and month together identify a row of Equip_TJD; the leading blank lets the text
// follow a table name or a value directly.
QString MonthWhere(qint32 obj, qint32 year, qint32 month) {
  return QStringLiteral(" Where ObjID=") + QString::number(obj) + QStringLiteral(" And TJYear=") +
         QString::number(year) + QStringLiteral(" And TJMonth=") + QString::number(month);
}

// Null and unreadable values both come back as an invalid date; callers test isValid.
QDate DateOf(const QVariant& v) {
  bool ok = false;
  const QDateTime d = v.isNull() ? QDateTime() : vb::CDate(v, &ok);
  return ok ? d.date() : QDate();
}

// Carries one month's figure up into the quarter and year rows, creating them when they are not
// there. The totals are summed afresh from Equip_TJD instead of adjusted by a difference, so
// running it twice gives the same result, but the month row must already hold the new figure. The
// column name f is joined in as it is and must come from Measures. For CKDays in May, the quarter
// row gets the quarter's sum in CKDays and the month's value in CKDays2; the year row gets the
// year's sum in CKDays and the second quarter's sum in CKDays2.
void CalcEquipTJSeasonYear(qint32 obj, qint32 year, qint32 month, double value, const QString& f) {
  const qint32 q = GetSeasonOfMonth(month);
  const QString o = QString::number(obj), y = QString::number(year), qs = QString::number(q);
  RecordsetPtr qsum = Open(QStringLiteral("Select Sum(ZDDays) as SumZDDays,Sum(WHDays) as SumWHDays, Sum(") + f +
                           QStringLiteral(") As SumDays From Equip_TJD Where ObjID=") + o + QStringLiteral(" And TJYear=") + y +
                           QStringLiteral(" And TJSeason=") + qs);
  const double qZD = WholeDays(NumOf(Col(qsum, QStringLiteral("SumZDDays"))));
  const double qWH = WholeDays(NumOf(Col(qsum, QStringLiteral("SumWHDays"))));
  const double qDays = NumOf(Col(qsum, QStringLiteral("SumDays")));
  const QString qWhere = QStringLiteral(" Where ObjID=") + o + QStringLiteral(" And TJYear=") + y + QStringLiteral(" And TJSeason=") + qs;
  if (Open(QStringLiteral("Select ID From Equip_TJS") + qWhere)->Eof()) {
    // First day of the quarter: for q = 2 the month is 3 * 2 - 2 = 4, so 1 April.
    const QDate first(year, 3 * q - 2, 1);
    Exec(QStringLiteral("Insert Into Equip_TJS (ID, TJYear, ObjID, TJDate, ZDDays, WHDays, TJSeason) Values (") +
         QString::number(mdlIndex::GetNewID(Db(), QStringLiteral("Equip_TJS"))) + QLatin1Char(',') + y + QLatin1Char(',') + o +
         QLatin1Char(',') + DayStart(first) + QLatin1Char(',') + Number(qZD) + QLatin1Char(',') + Number(qWH) + QLatin1Char(',') + qs +
         QLatin1Char(')'));
  }
  // Place of the month within its quarter, 1 to 3: May gives 2, while June has remainder 0 and
  // becomes 3.
  const qint32 k = month % 3 == 0 ? 3 : month % 3;
  Exec(QStringLiteral("Update Equip_TJS Set ") + f + QStringLiteral(" =") + Number(qDays) + QStringLiteral(", ") + f +
       QString::number(k) + QStringLiteral(" =") + Number(value) + qWhere);
  // The base days are written on each call, since a month row added after the quarter row was made
  // changes their sums. When f is WHDays this comes last, so that column ends as the whole number.
  Exec(QStringLiteral("Update Equip_TJS Set ZDDays =") + Number(qZD) + QStringLiteral(",WHDays =") + Number(qWH) + qWhere);
  const QString yWhere = QStringLiteral(" Where ObjID=") + o + QStringLiteral(" And TJYear=") + y;
  RecordsetPtr ysum = Open(QStringLiteral("Select Sum(ZDDays) as SumZDDays,Sum(WHDays) as SumWHDays, Sum(") + f +
                           QStringLiteral(") As SumDays From Equip_TJD") + yWhere);
  if (Open(QStringLiteral("Select ID From Equip_TJY") + yWhere)->Eof())
    Exec(QStringLiteral("Insert Into Equip_TJY (ID, TJYear, ObjID) Values (") +
         QString::number(mdlIndex::GetNewID(Db(), QStringLiteral("Equip_TJY"))) + QLatin1Char(',') + y + QLatin1Char(',') + o +
         QLatin1Char(')'));
  // Year totals are whole numbers, a half to the even neighbour; the quarter columns keep fractions.
  Exec(QStringLiteral("Update Equip_TJY Set ") + f + QStringLiteral(" =") +
       Number(WholeDays(NumOf(Col(ysum, QStringLiteral("SumDays"))))) + QStringLiteral(", ") + f + qs +
       QStringLiteral(" =") + Number(qDays) + yWhere);
  Exec(QStringLiteral("Update Equip_TJY Set ZDDays =") + Number(WholeDays(NumOf(Col(ysum, QStringLiteral("SumZDDays"))))) +
       QStringLiteral(",WHDays =") + Number(WholeDays(NumOf(Col(ysum, QStringLiteral("SumWHDays"))))) + yWhere);
}

// Reads a derived column back after the database has computed it, so the roll-up carries the
// stored value.
double MonthValue(qint32 obj, qint32 year, qint32 month, const QString& column) {
  return FirstNumber(QStringLiteral("Select ") + column + QStringLiteral(" From Equip_TJD") + MonthWhere(obj, year, month));
}

// Brings the columns that depend on f up to date: LYDays is CKDays plus SYDays, and XCWHDays is
// CKDays minus XCGZDays. With CKDays 10, SYDays 4 and XCGZDays 3 that makes 14 and 7. Figures on
// which nothing depends, such as YZHours, pass through without effect. The argument outDays is
// read only for WHDays.
void UpdateEquipTJDerived(qint32 obj, qint32 year, qint32 month, const QString& f, double outDays) {
  const QString m = f.toLower();
  const QString where = MonthWhere(obj, year, month);
  auto ly = [&] {
    Exec(QStringLiteral("Update Equip_TJD Set LYDays=CKDays+SYDays") + where);
    CalcEquipTJSeasonYear(obj, year, month, MonthValue(obj, year, month, QStringLiteral("LYDays")), QStringLiteral("LYDays"));
  };
  // Needs XCGZDays and CKDays already in the month row, which is why the WHDays branch stores
  // XCGZDays before calling it.
  auto xcwh = [&] {
    Exec(QStringLiteral("Update Equip_TJD Set XCWHDays=CKDays-XCGZDays") + where);
    CalcEquipTJSeasonYear(obj, year, month, MonthValue(obj, year, month, QStringLiteral("XCWHDays")), QStringLiteral("XCWHDays"));
  };
  if (m == QLatin1String("whdays")) {
    Exec(QStringLiteral("Update Equip_TJD Set XCGZDays =") + Number(outDays) + where);
    CalcEquipTJSeasonYear(obj, year, month, outDays, QStringLiteral("XCGZDays"));
    xcwh();
  } else if (m == QLatin1String("sydays")) {
    ly();
  } else if (m == QLatin1String("ckdays")) {
    // CKDays is a term of both derived figures, so both are computed again.
    ly();
    xcwh();
  }
}

// A new month starts with the full base as its WHDays, as if no repair had taken place, and LYDays
// at 0. Callers must first make sure that the month has no row yet and that year and month have
// passed CheckMonth.
void AddMonthRow(qint32 obj, qint32 year, qint32 month) {
  const QDate s(year, month, 1);
  Exec(QStringLiteral("Insert Into Equip_TJD (ID, TJYear, ObjID, ZDDays, WHDays, TJMonth, TJSeason, TJDate, LYDays) Values (") +
       QString::number(mdlIndex::GetNewID(Db(), QStringLiteral("Equip_TJD"))) + QLatin1Char(',') + QString::number(year) +
       QLatin1Char(',') + QString::number(obj) + QLatin1Char(',') + QString::number(BaseZDDays(s)) + QLatin1Char(',') +
       QString::number(BaseWHDays(s)) + QLatin1Char(',') + QString::number(month) + QLatin1Char(',') +
       QString::number(GetSeasonOfMonth(month)) + QLatin1Char(',') + DayStart(s) + QStringLiteral(",0)"));
}

// Must come before a QDate is built from the two numbers: month 13 would only give an invalid
// date, and the day counts and SQL limits taken from it would be meaningless.
void CheckMonth(qint32 year, qint32 month) {
  if (month < 1 || month > 12) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("月份[%1]不在1到12之间").arg(month), Source());
  if (year < 1900 || year > 9999) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("年份[%1]无效").arg(year), Source());
}

// Days covered by the intervals, each day once.
qint32 UnionDays(QList<QPair<QDate, QDate>> spans) {
  // Sorting by first day lets one pass do the counting. For 1-5, 3-8 and 20-20 it adds 5 days,
  // then 3 (the 6th to the 8th), then 1, which makes 9.
  std::sort(spans.begin(), spans.end());
  qint32 days = 0;
  QDate covered;  // last day counted
  for (const auto& [a, b] : spans) {
    // Starts after the last counted day when the spans overlap. A span inside an earlier one, such
    // as 3-4 after 1-5, would start on the 6th, after its own end, and adds nothing.
    const QDate from = covered.isValid() && covered >= a ? covered.addDays(1) : a;
    if (from <= b) days += qint32(from.daysTo(b)) + 1;
    // The end only moves forward; taking over the end of an inner span would count days again for
    // the next one.
    if (!covered.isValid() || b > covered) covered = b;
  }
  return days;
}

}  // namespace

// Integer division puts months 1-3 in quarter 1 and 10-12 in quarter 4; a month outside 1 to 12
// gives 0.
qint32 GetSeasonOfMonth(qint32 month) { return month >= 1 && month <= 12 ? (month - 1) / 3 + 1 : 0; }

// ---- equipment state and plans ---------------------------------------------------------------

bool UpdateEquipMentState(const QString& sState, qint32 lID) {
  return RunProc(QStringLiteral("UpdateEquipMentState"), QStringLiteral("设备状态更新"), [&] {
    // Only equipment in good order changes to repair, so an item with another state, a scrapped
    // one for example, is left as it is.
    if (sState == QStringLiteral("在修") || sState == QStringLiteral("在检")) {
      Exec(QStringLiteral("Update EquipMent Set UseState='") + kInRepair + QStringLiteral("' Where ID=") + QString::number(lID) +
           QStringLiteral(" And UseState='") + kGood + QLatin1Char('\''));
    } else {
      // Only equipment under repair (or without a state) returns to good order: a scrapped
      // item stays scrapped.
      Exec(QStringLiteral("Update EquipMent Set UseState='") + kGood + QStringLiteral("' Where ID=") + QString::number(lID) +
           QStringLiteral(" And (UseState='") + kInRepair + QStringLiteral("' Or UseState Is Null Or UseState='')"));
    }
  });
}

// Moves the maintenance mark of a bill onto the running records of its day. In mode 1 the bill
// code and type are looked up from the repair record of that day, and the type found goes back to
// the caller through sBYType; in other modes the caller's values are used.
bool UpdateEquipMentBYMark(qint32 lMode, qint32 lObjID, QString sBillCode, QString& sBYType, const QString& sDate) {
  return RunProc(QStringLiteral("UpdateEquipMentBYMark"), QStringLiteral("保养标记更新"), [&] {
    const QDate day = DateArg(sDate).date();
    const QString obj = QString::number(lObjID);
    if (lMode == 1) {
      RecordsetPtr rs = Open(QStringLiteral("Select * From Equip_WX Where ObjID=") + obj + QStringLiteral(" And WXDate>=") +
                             DayStart(day) + QStringLiteral(" And WXDate<=") + DayEnd(day));
      // Without a repair record on that day there is no bill to mark, so the existing marks stay.
      if (rs->Eof()) return;
      sBillCode = TextOf(Col(rs, QStringLiteral("BillCode")));
      sBYType = TextOf(Col(rs, QStringLiteral("BYType")));
    }
    const QString code = SqlEsc(sBillCode);
    // The bill's old marks are removed from both columns on all days first. If the bill changed
    // from 一保 to 二保 or moved to another day, its former mark would otherwise remain beside the new
    // one.
    Exec(QStringLiteral("Update Equip_YX Set BY1='' Where ObjID=") + obj + QStringLiteral(" And BY1='") + code + QLatin1Char('\''));
    Exec(QStringLiteral("Update Equip_YX Set BY2='' Where ObjID=") + obj + QStringLiteral(" And BY2='") + code + QLatin1Char('\''));
    QString column;
    if (sBYType == QStringLiteral("一保")) column = QStringLiteral("BY1");
    else if (sBYType == QStringLiteral("二保")) column = QStringLiteral("BY2");
    else return;
    // The upper limit is the end of the day, so running records with a time of day are marked too.
    Exec(QStringLiteral("Update Equip_YX Set ") + column + QStringLiteral("='") + code + QStringLiteral("' Where ObjID=") + obj +
         QStringLiteral(" And DateL>=") + DayStart(day) + QStringLiteral(" And DateL<=") + DayEnd(day));
  });
}

// Copies the dates and period of an inspection plan to the equipment row. A plan that does not
// exist changes nothing.
bool UpdateEquipMentJYDate(qint32 lEquipID, qint32 lPlanID) {
  return RunProc(QStringLiteral("UpdateEquipMentJYDate"), QStringLiteral("设备检验日期更新"), [&] {
    RecordsetPtr rs = Open(QStringLiteral("Select * From Equip_JYJH Where ID=") + QString::number(lPlanID));
    if (rs->Eof()) return;
    auto dateOrNull = [&](const char* name) {
      const QDate d = DateOf(Col(rs, QLatin1String(name)));
      // A missing date is written as SQL Null, which clears the old date on the equipment instead
      // of leaving it there.
      return d.isValid() ? DayStart(d) : QStringLiteral("Null");
    };
    // Number and unit are joined into one text: Period 6 with unit 月 is stored as 6月.
    const QString period = TextOf(Col(rs, QStringLiteral("Period"))) + TextOf(Col(rs, QStringLiteral("PeriodUnit")));
    Exec(QStringLiteral("Update EquipMent Set JYDateL=") + dateOrNull("DateL") + QStringLiteral(", JYDateN=") + dateOrNull("DateN") +
         QStringLiteral(", JYPeriod='") + SqlEsc(period) + QStringLiteral("' Where ID=") + QString::number(lEquipID));
  });
}

// Records that a plan was carried out on sDate and moves it on by one period, then brings its
// state up to date.
bool UpdatJHAllByID(const QString& sTable, const QString& sDate, qint32 lID) {
  return RunProc(QStringLiteral("UpdatJHAllByID"), QStringLiteral("计划日期更新"), [&] {
    const QString table = PlanTable(sTable);
    RecordsetPtr rs = Open(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") + QString::number(lID));
    if (rs->Eof()) return;
    // State 0 is an ended plan: neither its dates nor its state may change any more.
    if (qint32(NumOf(Col(rs, QStringLiteral("JHState")))) == 0) return;
    const QString unit = TextOf(Col(rs, QStringLiteral("PeriodUnit")));
    const QString interval = IntervalOfUnit(unit);
    if (interval.isEmpty())
      RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("计划周期单位[%1]不能推算下次日期").arg(unit), Source());
    const QDateTime done = DateArg(sDate);
    const double p = vb::CLng(QVariant(NumOf(Col(rs, QStringLiteral("Period")))));
    bool ok = false;
    // Months and years keep the day of the month or take the month's last day.
    const QDateTime next = vb::DateAdd(interval, p, done, &ok);
    if (!ok) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("下次日期无法推算"), Source());
    // Only date plans (kind 0) carry dates forward. A plan by running hours gets its new state
    // from the latest repair or inspection record, so that record must already be saved.
    if (qint32(NumOf(Col(rs, QStringLiteral("JHType")))) == 0)
      Exec(QStringLiteral("Update ") + table + QStringLiteral(" Set DateL=") + DateLit(done) + QStringLiteral(", DateN=") +
           DateLit(next) + QStringLiteral(" Where ID=") + QString::number(lID));
    // Comes after the update because the state is worked out from the row read again from the
    // table.
    UndateJHStateBody(table, lID);
  });
}

bool UndateJHState(const QString& sTable, qint32 lID) {
  return RunProc(QStringLiteral("UndateJHState"), QStringLiteral("计划状态更新"),
                 [&] { UndateJHStateBody(PlanTable(sTable), lID); });
}

// Sums the running hours since the latest repair or inspection of the equipment. Any table name
// other than Equip_WXJH counts as inspection. Errors are raised to the caller, since there is no
// RunProc here.
double GetRunHoursSinceExec(const QString& sTable, qint32 lObjID) {
  const bool repair = sTable.trimmed().compare(QLatin1String("equip_wxjh"), Qt::CaseInsensitive) == 0;
  // Inspections: the lines of the inspection records, dated by their record.
  const QString source = repair ? QStringLiteral("Equip_WX")
                                : QStringLiteral("(Select D.ObjID, M.JYDate From Equip_JYJLD D Inner Join Equip_JYJLM M On M.ID = D.PID) J");
  const QString column = repair ? QStringLiteral("WXDate") : QStringLiteral("JYDate");
  RecordsetPtr rs = Open(QStringLiteral("Select Top 1 ") + column + QStringLiteral(" From ") + source + QStringLiteral(" Where ObjID=") +
                         QString::number(lObjID) + QStringLiteral(" Order by ") + column + QStringLiteral(" desc "));
  // Equipment with no earlier record counts from 1900, so that its running hours are summed from
  // the beginning.
  QDateTime last(QDate(1900, 1, 1), QTime(0, 0));
  if (!rs->Eof()) {
    bool ok = false;
    const QVariant v = Col(rs, column);
    const QDateTime d = v.isNull() ? QDateTime() : vb::CDate(v, &ok);
    if (ok && d.isValid()) last = d;
  }
  // The comparison includes the moment of the last record itself.
  return FirstNumber(QStringLiteral("Select Sum(Period) As SumHours From Equip_YX Where ObjID=") + QString::number(lObjID) +
                     QStringLiteral(" And DateN >=") + DateLit(last));
}

// ---- usage statistics ------------------------------------------------------------------------

QString GetSBIOState(qint32 lObjID, const QDate& d) {
  // The last movement up to the end of day d decides; among movements with the same date the
  // higher ID wins. Equipment without a movement by then counts as in stock (入库).
  RecordsetPtr rs = Open(QStringLiteral("Select Top 1 ZCIOType From Equip_IO Where ObjID=") + QString::number(lObjID) +
                         QStringLiteral(" And JCDate<=") + DayEnd(d) + QStringLiteral(" Order By JCDate Desc, ID Desc"));
  if (rs->Eof()) return QStringLiteral("入库");
  return TextOf(Col(rs, QStringLiteral("ZCIOType")));
}

// Works out one figure for one item and month, stores it and brings the quarter, the year and the
// dependent figures up to date. On failure the result is 0, which is also a possible figure, so a
// caller who must tell them apart has to pass ok.
double CalcEquipTJ(const QString& sField, qint32 lObjID, qint32 lYear, qint32 lMonth, qint32 lYXID, bool* ok) {
  double value = 0;
  const QString m = sField.trimmed().toLower();
  const QString obj = QString::number(lObjID);
  // The total over all time is only read, not stored, so it is answered before the month check and
  // lYear and lMonth play no part. The running record lYXID is left out of the sum.
  if (m == QLatin1String("ljyzhours")) {
    CaughtError err;
    const bool ran = TryRun([&] {
      value = FirstNumber(QStringLiteral("Select Sum(Period) As SumHours From Equip_YX Where ID<>") + QString::number(lYXID) +
                          QStringLiteral(" And ObjID=") + obj);
    }, &err);
    if (!ran) {
      LogTrappedError(Source(), QStringLiteral("CalcEquipTJ"), QString(), err.number, err.description);
      MsgBox(QStringLiteral("累计运转小时没有能读出：\n") + err.description, vbExclamation);
      value = 0;
    }
    if (ok) *ok = ran;
    return value;
  }
  const bool ran = RunProc(QStringLiteral("CalcEquipTJ"), QStringLiteral("设备使用统计"), [&] {
    CheckMonth(lYear, lMonth);
    const QString column = MeasureColumn(m);
    const QDate s(lYear, lMonth, 1);
    // Last day of the month, leap years included: February 2024 ends on the 29th.
    const QDate e = s.addMonths(1).addDays(-1);
    // Cuts a record down to the month: one from 28 January to 3 February counts in February as the
    // 1st to the 3rd.
    auto bounded = [&](const QVariant& a, const QVariant& b) {
      QDate from = DateOf(a), to = DateOf(b);
      if (to > e) to = e;
      if (from < s) from = s;
      return QPair<QDate, QDate>(from, to);
    };
    double outDays = 0;
    if (m == QLatin1String("whdays")) {
      // Picks the records that overlap the month, ending on or after its first day and starting on
      // or before its last, so repairs running across a month's end count in both months.
      // Maintenance (保养) does not reduce the days in good order.
      RecordsetPtr rs = Open(QStringLiteral("Select * From Equip_WX Where WXType<>'保养' And ObjID=") + obj +
                             QStringLiteral(" And WXEndDate >=") + DayStart(s) + QStringLiteral(" And WXDate<= ") + DayEnd(e) +
                             QStringLiteral(" Order By WXDate"));
      double days = 0;
      for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const auto [from, to] = bounded(Col(rs, QStringLiteral("WXDate")), Col(rs, QStringLiteral("WXEndDate")));
        if (!from.isValid() || !to.isValid() || from > to) continue;
        // Both end days count: the 3rd to the 5th are 3 days.
        const double n = double(from.daysTo(to) + 1);
        days += n;
        // Whether a repair fell in a time of issue is decided once, by the state on its first
        // counted day. These days become XCGZDays.
        if (GetSBIOState(lObjID, from) == QStringLiteral("出库")) outDays += n;
      }
      // Days in good order cannot be fewer than none.
      value = qMax(0.0, double(BaseWHDays(s)) - days);
    } else if (m == QLatin1String("ckdays")) {
      // The stock movements of the month: issues and returns.
      RecordsetPtr rs = Open(QStringLiteral("Select ZCIOType, JCDate As BillDate From Equip_IO Where ObjID=") + obj +
                             QStringLiteral(" And JCDate>=") + DayStart(s) + QStringLiteral(" And JCDate<= ") + DayEnd(e) +
                             QStringLiteral(" Order By JCDate, ID"));
      // Stands at the first of the month, so equipment already out when the month begins is
      // counted from that day. In a month of 30 days, out at the start, returned on the 10th and
      // issued again on the 21st gives 10 + 10 = 20 days.
      QDate open = s;
      // The state the month begins with: the last movement before it.
      QString state = GetSBIOState(lObjID, s.addDays(-1));
      double days = 0;
      for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const QString type = TextOf(Col(rs, QStringLiteral("ZCIOType")));
        const QDate at = DateOf(Col(rs, QStringLiteral("BillDate")));
        if (type == QStringLiteral("出库")) {
          open = at;
        } else if (type == QStringLiteral("入库") && state == QStringLiteral("出库")) {
          days += double(open.daysTo(at) + 1);
        }
        state = type;
      }
      // Still out after the last movement: the open issue runs to the end of the month.
      if (state == QStringLiteral("出库")) days += double(open.daysTo(e) + 1);
      const double cap = ParmNumber("ZDDays", 22);
      // The cap holds only while days are not counted by the calendar: 30 days out become 22 with
      // the default parameter, but stay 30 when UseZRDaysLY is 1.
      value = days > cap && ParmNumber("UseZRDaysLY", 0) == 0 ? cap : days;
    } else if (m == QLatin1String("sydays")) {
      RecordsetPtr rs = Open(QStringLiteral("Select * From Equip_SYD Where ObjID=") + obj + QStringLiteral(" And SYEndDate >=") +
                             DayStart(s) + QStringLiteral(" And SYBeginDate<= ") + DayEnd(e) + QStringLiteral(" Order By SYBeginDate"));
      QList<QPair<QDate, QDate>> spans;
      for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const auto span = bounded(Col(rs, QStringLiteral("SYBeginDate")), Col(rs, QStringLiteral("SYEndDate")));
        if (span.first.isValid() && span.second.isValid() && span.first <= span.second) spans << span;
      }
      // A day in use counts once, however many usage records cover it.
      value = UnionDays(spans);
    } else if (m == QLatin1String("yzhours")) {
      value = FirstNumber(QStringLiteral("Select Sum(Period) As SumHours From Equip_YX Where ObjID=") + obj +
                          QStringLiteral(" And DateN>=") + DayStart(s) + QStringLiteral(" And DateN<= ") + DayEnd(e));
    } else if (m == QLatin1String("xclydays")) {
      value = FirstNumber(QStringLiteral("Select Count(*) From Equip_YX Where ObjID=") + obj + QStringLiteral(" And DateL>=") +
                          DayStart(s) + QStringLiteral(" And DateL<= ") + DayEnd(e));
    } else {
      RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("没有这样的统计项：") + sField, Source());
    }
    // The update below would change nothing without a row, so a missing month is added first.
    if (Open(QStringLiteral("Select ID From Equip_TJD") + MonthWhere(lObjID, lYear, lMonth))->Eof()) AddMonthRow(lObjID, lYear, lMonth);
    // The order matters: the month row is written first, the roll-up sums it, and the dependent
    // figures are then computed from it.
    Exec(QStringLiteral("Update Equip_TJD Set ") + column + QStringLiteral(" =") + Number(value) + MonthWhere(lObjID, lYear, lMonth));
    CalcEquipTJSeasonYear(lObjID, lYear, lMonth, value, column);
    UpdateEquipTJDerived(lObjID, lYear, lMonth, column, outDays);
  });
  if (ok) *ok = ran;
  return ran ? value : 0;
}

// Gives each item of equipment a statistics row for the month where it has none. Months that
// already have a row are not computed again, and the new rows start from the base days without a
// look at the repair records.
bool CalcEquipTJAll(qint32 lYear, qint32 lMonth, const QString&) {
  frmMain::SetProgressOn(QStringLiteral("开始计算完好天数"));
  const bool ran = RunProc(QStringLiteral("CalcEquipTJAll"), QStringLiteral("完好利用天数计算"), [&] {
    CheckMonth(lYear, lMonth);
    // The month is filtered inside the joined query; in an outer Where it would drop just the
    // equipment without a row, which is what is wanted here.
    RecordsetPtr rs = Open(QStringLiteral(" SELECT M.ID As MID, M.Code, M.Name, T.ID As TID FROM EquipMent AS M LEFT JOIN (Select * From Equip_TJD Where TJYear=") +
                           QString::number(lYear) + QStringLiteral(" And TJMonth=") + QString::number(lMonth) +
                           QStringLiteral(") AS T ON M.ID = T.ObjID"));
    const long n = rs->RecordCount();
    // The missing items are collected first, so no rows are inserted while the recordset is still
    // being read.
    QList<qint32> missing;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
      if (NumOf(Col(rs, QStringLiteral("TID"))) == 0) missing << qint32(NumOf(Col(rs, QStringLiteral("MID"))));
    long i = 0;
    for (qint32 obj : missing) {
      AddMonthRow(obj, lYear, lMonth);
      CalcEquipTJSeasonYear(obj, lYear, lMonth, BaseWHDays(QDate(lYear, lMonth, 1)), QStringLiteral("WHDays"));
      // With no repair days outside, XCGZDays becomes 0 and XCWHDays follows from CKDays alone.
      UpdateEquipTJDerived(obj, lYear, lMonth, QStringLiteral("WHDays"), 0);
      frmMain::SetProgressValue(int(Decimal::Round(double(++i) * 100.0 / double(qMax(n, 1L)), 0)));
    }
  });
  // Stands outside the RunProc body, so the progress display is also ended when that body fails.
  frmMain::SetProgressOff();
  return ran;
}

// Puts this file's procedures into the shared link table through which the input pages call them.
// The links for the updates drop the bool result, so a page does not learn from them whether an
// update ran.
void InstallEquipLinks() {
  InputPageLinks& l = PageLinks();
  l.UpdateEquipMentState = [](const QString& state, qint32 equipID) { UpdateEquipMentState(state, equipID); };
  l.UpdatJHAllByID = [](const QString& table, const QString& date, qint32 planID) {
    UpdatJHAllByID(table, date, planID);
  };
  l.UpdateEquipMentBYMark = [](qint32 mode, qint32 equipID, const QString& billCode, const QString& byType,
                               const QString& date) {
    // The procedure may write the type it finds into its argument, so it gets a local copy; the
    // type found is not passed back to the page.
    QString kind = byType;
    UpdateEquipMentBYMark(mode, equipID, billCode, kind, date);
  };
  l.UpdateEquipMentJYDate = [](qint32 equipID, qint32 planID) { UpdateEquipMentJYDate(equipID, planID); };
  // The plan row was written by the save; its state is read back from the data file.
  l.UndateJHState = [](const QString& table, qint32 id, Recordset*) { UndateJHState(table, id); };
  // Passes 0 as the running record to leave out and no ok pointer, so a failed calculation reaches
  // the page as 0.
  l.CalcEquipTJ = [](const QString& kind, qint32 equipID, int year, int month) {
    return CalcEquipTJ(kind, equipID, year, month, 0);
  };
}

}  // namespace mdlRpt
