#pragma once
// New record IDs and counters: the largest value of a column plus 1, taken inside the
// transaction that inserts the row. Every part of the program that adds rows uses them, so
// they sit low, beside the data-file globals.
#include <QString>

class DataLink;
class Recordset;

namespace mdlIndex {

// The column's largest value plus 1 (strField empty: "ID"); 1 for an empty table. Call it
// inside the transaction that inserts the row: on a file database the transaction already
// holds the write lock; on the server a lock of the transaction named for the table (not a
// lock of the table: other clients' row changes go on) is held until that transaction ends, so
// that no other writer takes the same ID, nor the IDs after it that the caller counts on. A
// query that fails raises VbError with the engine's message (a table that cannot be read must
// not hand out ID 1 again).
qint32 GetNewID(DataLink& db, const QString& table, const QString& strField = {});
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
