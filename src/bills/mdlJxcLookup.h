#pragma once
// Record lookups of the bill rules: one row by ID or name, one value, sums over a table, the
// interval code of a date unit, and the conversion of quantities between units and of amounts
// between money types (through the unit and money-type dictionaries filled at login).
//
// Table and column names are joined into the statements only when they are plain names;
// values the caller puts into a condition are its to quote (SqlStr). Where a lookup takes
// `ok`, a failure (a refused name, a statement the database refuses) sets *ok false and gives
// 0 or "", and a success sets it true; without `ok` the failure is handled as each function
// says.
#include <QString>

#include "platform/db/Recordset.h"

class DataLink;

namespace mdlJxc {

// "Select * From table Where ID=id" on db; a null db means the current data file, and db is
// then set to it. A refused name or a failed query is raised (VbError) for the caller's trap.
RecordsetPtr GetRsByID(qint32 id, DataLink*& db, const QString& table);
// The rows of table named `name` on the current data file; null (written to the error log)
// when the table cannot be read.
RecordsetPtr GetRsByName(const QString& name, const QString& table);

// Sum(column) over the rows of table that meet `where`: "Select Sum(column) From table Where
// where". A sum over no rows is 0. column is a column name, or names and numbers joined by
// + - * / ("Amount*IOType"). Without ok a failure is raised as a VbError.
double GetSumByWhere(DataLink& db, const QString& table, const QString& column, const QString& where,
                     bool* ok = nullptr);
// Sum(column) over the rows of table owned by objID, and meeting condition when it is not
// empty. condition is trimmed and gets a leading "and" when it has none; the caller's text
// receives that form. Without ok a failure is written to the error log.
double GetSumByObjID(DataLink& db, const QString& table, qint32 objID, const QString& column, QString& condition,
                     bool* ok = nullptr);
// The number the first column of the first row of sql begins with; 0 without a row. On a
// server data file the date delimiters "#" of the file dialect become "'" (in the caller's
// text too); a "#" inside a text literal stays as it is.
double GetValueBySql(DataLink& db, QString& sql, bool* ok = nullptr);

// The text of column in the first row of table named `name` (by ID for GetValueByName); ""
// when there is none. Without ok a failure is written to the error log.
QString GetValueByNameEx(const QString& name, const QString& table, const QString& column, bool* ok = nullptr);
QString GetValueByName(qint32 id, const QString& table, const QString& column, bool* ok = nullptr);

// The interval code of a date-unit word: "年" "yyyy", "月" "m", "日" "d", "小时" "h"; "" for any
// other word.
QString GetDateInterval(const QString& word);

// How many of unitB one of unitA is (箱 of 12 个 to 个: 12; 个 to 箱: 1/12); 0 when their base
// units differ. A unit the dictionary lacks is its own base with factor 1. A factor of 0 in
// the dictionary is refused, never divided by: without ok it is raised (VbError 11).
double GetUnitRate(const QString& unitA, const QString& unitB, bool* ok = nullptr);
// The factor of a unit to its base unit (base receives it); a unit the dictionary lacks is its
// own base with factor 1. GetUnitXSEx does the same for money types.
double GetUnitXS(const QString& unit, QString& base);
double GetUnitXSEx(const QString& moneyType, QString& base);

// True when text is column names and plain numbers joined by + - * / (blanks allowed around them).
bool IsPlainColumnExpr(const QString& text);

// sql with every "#" outside its text literals turned into "'".
QString DateDelimitersToQuotes(const QString& sql);

}  // namespace mdlJxc
