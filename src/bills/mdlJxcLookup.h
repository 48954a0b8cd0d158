#pragma once
// Record lookups of the bill rules: one row by ID or name, one value, sums over a table.
#include <QString>

class DataLink;

namespace mdlJxc {

// Sum(column) over the rows of table that meet `where` (SQL text whose values the caller has
// quoted): "Select Sum(column) From table Where where". A sum over no rows is 0. column is a
// column name, or names and numbers joined by + - * / ("Amount*IOType"); table and column are refused
// unless plain names. On a failure (a refused name, a statement the database refuses):
// with ok given, *ok becomes false and the result is 0; without it the failure is raised as a
// VbError for the caller's trap. *ok is true after a success.
double GetSumByWhere(DataLink& db, const QString& table, const QString& column, const QString& where,
                     bool* ok = nullptr);

// True when text is column names and plain numbers joined by + - * / (blanks allowed around them).
bool IsPlainColumnExpr(const QString& text);

}  // namespace mdlJxc
