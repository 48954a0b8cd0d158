#pragma once
// Statement helpers of the contract totals and the contract after-save rules. Each raises a
// VbError on failure, so that the save or approval around a rule is rolled back with the
// engine's message instead of leaving totals half recomputed.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include "platform/db/Recordset.h"

class DataLink;

namespace htsql {

// The current data file (gSys.DB); raises when none is connected.
DataLink& Db();
void Exec(DataLink& db, const QString& sql);
RecordsetPtr Open(DataLink& db, const QString& sql);
// The name of a table passed in by a caller, when it may stand in SQL; raises otherwise.
QString TableName(const QString& table);

// A computed amount as SQL text ("1234.5", "-20", "0").
QString Num(double value);
// A column of the current row: its leading number (Null, empty or missing: 0), its text.
double ColNum(const Recordset& rs, const QString& column);
QString ColText(const Recordset& rs, const QString& column);
// A date value as an SQL literal: 'yyyy-MM-dd HH:mm:ss', or NULL when the value is empty
// (a server database refuses '' in a date column). A text that is not a date goes in quoted.
QString DateLit(const QVariant& value);

// "Select Sum(<expr>) From <table> Where ObjID=<owner>" and " And <cond>" when given; 0 when
// no row adds up to anything.
double SumByObjID(DataLink& db, const QString& table, qint32 owner, const QString& expr,
                  const QString& cond = {});
// The owner's child row that comes first by a date column: the latest (latest true) or the
// earliest. Rows without a date sort after the dated ones whatever the engine's habit with
// Null, and rows of the same date by their ID, so both dialects pick the same row.
RecordsetPtr FirstChild(DataLink& db, const QString& table, qint32 owner, const QString& dateCol, bool latest);
// The first column of the first row as a number (0 for none or Null).
double ScalarNum(DataLink& db, const QString& sql);

// A date bound of a filter in the dialect of the link: "#...#" on a data file, '...' on a
// server.
QString DateBound(const DataLink& db, const QDateTime& at);

}  // namespace htsql
