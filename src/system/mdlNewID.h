#pragma once
// New record IDs and counters: past the largest value of a column, taken inside the
// transaction that inserts the row. Every part of the program that adds rows uses them, so
// they sit low, beside the data-file globals.
#include <QString>
#include <QStringList>

class DataLink;
class Recordset;

namespace mdlIndex {

// New IDs of a table's column (strField empty: "ID"), taken inside the transaction that inserts
// the rows. GetNewIDs hands out `count` consecutive IDs, first, first + 1, ..., all of them past
// `above` (a caller's own rows not yet stored) and past the column's largest stored value; a
// caller numbering several rows takes them as one block. On a file database the first is the
// largest plus 1 (1 for an empty table): the transaction holds the file's write lock, so no one
// else takes them. On the server the block comes from a counter of the table's column that the
// server keeps (made on first use, moved past the column's largest value whenever that is
// larger), so two clients never get the same ID and never wait for each other for one; where
// nothing else writes the table, the first is still its largest plus 1. IDs of a rolled-back
// save or of deleted rows are not handed out again there. Where the counter cannot be made
// (a login without the right to create it), the largest plus 1 is read under a lock named for
// the table held to the end of the transaction. A query that fails raises VbError with the
// engine's message (a table that cannot be read must not hand out ID 1 again).
qint32 GetNewIDs(DataLink& db, const QString& table, qint32 count, qint32 above = 0, const QString& strField = {});
// One new ID: GetNewIDs(db, table, 1, 0, strField).
qint32 GetNewID(DataLink& db, const QString& table, const QString& strField = {});
// Takes, for the transaction that is going to add rows to the tables (new IDs of their ID
// column), what taking those IDs will wait for, before the transaction holds any row: where a
// table's IDs are read under the table's lock held to the end of the transaction (a login that
// may not draw from the table's counter, see GetNewIDs), that lock is taken here, for all the
// tables at once, in one order. A transaction that held rows first (partners, stock, goods,
// bills) and asked for an ID after would wait for the ID lock of another that holds it and
// waits for those rows. Where the counter serves, nothing is taken (its draws wait for no
// transaction); nothing on a file database, whose transaction holds the file. Only inside a
// transaction, before its first row lock; every operation that holds rows and then adds rows
// takes its tables' ID locks here. False (the engine's message in LastError) when the server
// refused.
bool HoldNewIdLocks(DataLink& db, const QStringList& tables);
// The server's lock of a whole table for writers: other writers of the table wait until the
// current transaction ends, while readers go on. Only inside a transaction, and before the
// transaction's first write; false (the engine's message in LastError) when the server
// refused it.
bool LockTableForWriters(DataLink& db, const QString& table);
// The largest / smallest value of the column, 0 when there is none or it cannot be read.
qint32 GetMaxID(DataLink& db, const QString& table, const QString& strField = {});
qint32 GetMinID(DataLink& db, const QString& table, const QString& strField = {});
// The current accounting period read by GetNewMonthNo (0/0 until something sets it).
extern qint32 gAccYear;
extern qint32 gAccMonth;
// The next number of the column within the current accounting month (by BillDate); 1 for a
// month without bills or a table that cannot be read.
qint32 GetNewMonthNo(DataLink& db, const QString& table, const QString& strField = {});
// True when gSys.DB holds a row of the table with that ID; failures are logged and answer false.
bool IsExistID(const QString& table, qint32 lngID);
// True when the recordset has a column of that name (without case); false for no recordset.
bool IsExistRsField(const Recordset* rs, const QString& strField);

}  // namespace mdlIndex
