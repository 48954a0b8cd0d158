#pragma once
// The statement of a statistics entry: the stored SELECT (Access dialect) completed with the
// date condition of the entry's condition layout, the field-panel conditions, the open-quantity
// filter, the user's data-group filter and the grid's sort order, and made ready for the engine.
//
// Everything here works on tokens: keywords are found at the statement's own level (never
// inside a sub-query, a word or a quoted value), and quoted values pass through unchanged.
// A condition that cannot be built is an error the caller must show; it is never dropped.
#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace mdlAnlySql {

// What the date condition of one run depends on: the entry, the shown condition layout's
// controls and the shift start.
struct DateInput {
  qint32 sqlConType = -1;  // condition layout 0..6; any other: no date condition
  QString dateCode;        // X: the column (or expression) the dates test
  qint32 isTip = 0;        // reminder entry: ranges widened by tipDays
  qint32 tipDays = 30;     // N
  QDateTime start, end;    // the layout's pickers (kinds 0, 2, 3, 4)
  bool pickerHasTime = true;           // the pickers show a time of day
  QString dayTimeStart = QStringLiteral("00:00:00");
  QString yearText;        // the year box (kinds 1, 5, 6)
  qint32 period = 0;       // the period list's item data (month or quarter); 0: none chosen
  QDate today;             // for the current quarter when none is chosen (kind 6)
  qint32 dbType = 0;       // 0 file database (Access dialect), 1 server (SQL Server dialect)
};

struct Built {
  bool ok = true;
  QString sql;
  QString message;  // why it failed, for the user
};

// The date condition D of the layout (without the panel conditions). Kind 6 with no quarter
// chosen takes the current one and reports it in *quarterChosen.
Built DateCondition(const DateInput& in, qint32* quarterChosen = nullptr);

// The anniversary condition: rows whose anniversary of X (same month and day; 29 February
// falls on 28 February in other years) lies 0 to N days ahead, this year or next. The days
// count from `today`, the user's local date, on both engines; without it from the database's
// own date.
QString AnniversaryCondition(const QString& x, qint32 n, qint32 dbType, const QDate& today = QDate());

// The parts a stored statement is cut into at its own level.
struct Parts {
  QString base;       // up to "where" (or to "group by" / "order by")
  QString where;      // "where ..." or empty
  QString groupBy;    // " group by ..." (with "having") or empty
  QString orderBy;    // " order by ..." or empty
  QString mainTable;  // the first table after the statement's own "from"
};
Parts SplitStatement(const QString& sql);

// Joins the statement with the condition text c (fragments joined by "and"; may begin with
// "and") and, when orderBy is not empty, replaces the statement's order part by it.
QString Splice(const QString& sql, const QString& c, const QString& orderBy);

// The statement limited to its first n rows ("Top n" after its own SELECT [DISTINCT]), or the
// empty text when it does not begin with SELECT.
QString WithTop(const QString& sql, qint32 n);

// The personnel view with merged department groups in place of the plain one (whole names
// only).
QString MergedDeptView(const QString& sql);

// A stored statement for the engine: unchanged for the file database; for the server, date
// literals "#...#" become quoted texts and now() / date() become GetDate(). Quoted values are
// never touched.
QString ForEngine(const QString& sql, qint32 dbType);

// The data-group condition of a main table: "GroupID In (...)" for the tables that carry the
// user's group rights, "" for any other table or when every group is allowed. Errors raise.
QString GetDataGroupCondition(const QString& tableName);

// The stored statement t completed for the current data file: the condition c, the user's
// data-group condition of its main table, the grid's sort order, the engine's dialect. A
// data-group condition that cannot be read fails the whole statement.
Built CompleteStatement(const QString& t, const QString& c, qint32 gridType);

// Fixed date forms, which both engines accept.
QString DateText(const QDateTime& d);
QString DateOnlyText(const QDate& d);

}  // namespace mdlAnlySql
