#pragma once
// Columns that depend on today's date, kept up to date at most once a day: the ages and years
// of service of the staff (RS_Employee) and the let state of the rental units (HT_ZWB). The
// day of the last run is a data-file parameter ("RSAutoCalcAge", "HT_ZWBCalc"), written as
// "yyyy-MM-dd" and only after a run that went through.
#include <QDate>
#include <QString>
#include <QStringList>

class DataLink;

namespace mdlSystem {

// Whole years and months completed from `from` to `today` (a birthday or anniversary counts
// on its day). Negative when `from` lies after `today`.
qint32 CompletedMonths(const QDate& from, const QDate& today);
qint32 CompletedYears(const QDate& from, const QDate& today);
// "3年:5月" for 41 months.
QString YearMonthText(qint32 months);

// The recalculation of the list window's table when due (today differs from the last run) or
// forced (the window's command). A forced call ends with the information box, unless the
// recalculation failed. Errors reading or writing the parameter go to the caller.
void ProcAutoCalc(const QString& strTableName, bool bForce);
// Staff ages for everyone and years of service for those in service ("在职"), in completed
// years (and months from data-file version 19 on): one statement per duration, computed by
// the engine and writing only the records whose values change, in one transaction, under the
// progress display. False after a logged failure (nothing written).
bool RSAutoCalcAge();
// Those statements for `today`, in the file dialect or the server's (`server`).
QStringList RSAutoCalcAgeSql(const QDate& today, bool withMonths, bool server);
// The same values as one statement for the records of `scope` only ("ID=12"; all when empty).
QString RSAutoCalcAgeOfSql(const QDate& today, bool withMonths, bool server, const QString& scope);
// The columns that statement writes, in a fixed order: Age, WorkYears, then (with months)
// AgeMonths, AgeYearMonth, WorkMonths, WorkYearMonth.
QStringList RSAgeColumns(bool withMonths);
// What that statement gives one record's columns (RSAgeColumns' order) from its Birthday,
// RZDate and ZZState as stored (dates as "yyyy-MM-dd..." text or Null): the values in
// *figures, and in *kept true for each column the statement leaves as the record holds it
// (its figure then not to be stored). False when a date does not read as the statement would
// read it: then only the statement can tell.
bool RSAgeFigures(const QVariant& birthday, const QVariant& rzDate, const QVariant& state, const QDate& today,
                  bool withMonths, QVariantList* figures, QList<bool>* kept);
// Whether the data file's staff table has the month columns (version 19 on).
bool RSAgeWithMonths();
// That statement run inside the caller's transaction, so that a record saved or imported today
// shows its age at once rather than 0 until the next day's run. False with the engine's words
// in *why.
bool RSAutoCalcAgeOf(DataLink& db, const QString& scope, QString* why);
// Every let unit back to "未租", then "出租" for the units of letting contracts (htsftype 1)
// running at this moment. False after a logged failure (nothing written).
bool HTZWAutoCalc();

}  // namespace mdlSystem
