#pragma once
// Combo boxes filled from the database: one entry per record, the record's ID as the entry's
// item data, and optionally the entry the user chose last time selected afterwards.
//
// None of the fillers clears the box first: entries are appended to what it holds. Callers
// that reload a list clear it themselves.
#include <QString>
#include <QVariant>

class DataLink;
class QComboBox;
class Recordset;

namespace mdlControl {

// Appends one entry per row of the query on db: the text is the row's textColumn (a column
// name, or an ordinal as a number; Null gives the empty text), the item data the row's ID as
// a whole number (0 when the row has none). A query without rows leaves the box as it was and
// selects nothing. A query that cannot be run is written to the error log (source
// "mdlControl", context "<text column>|<SQL>") and the box keeps what it had.
//
// With restore the remembered index is selected after filling: the settings value under
// memoryKey, or, when that is empty, under the name of the box's window followed by the box's
// name (that default key is written back into memoryKey). A negative index selects the first
// entry, one past the end the last.
void LoadComboListBySql(QComboBox* cmb, DataLink* db, const QString& strSQL,
                        const QVariant& textColumn, QString& memoryKey, bool restore);
// The same for callers that have no key variable to receive the default key.
void LoadComboListBySql(QComboBox* cmb, DataLink* db, const QString& strSQL,
                        const QVariant& textColumn, const QString& memoryKey = {},
                        bool restore = false);

// All rows of one table, in their OrderNo order. A table name that is not a plain name is
// refused (logged) and the box is left alone.
void LoadComboListByTable(QComboBox* cmb, DataLink* db, const QString& strTable,
                          const QVariant& textColumn, QString& memoryKey, bool restore);
void LoadComboListByTable(QComboBox* cmb, DataLink* db, const QString& strTable,
                          const QVariant& textColumn, const QString& memoryKey = {},
                          bool restore = false);

// Appends the rows of an open recordset from its current position to its end; then selects
// the remembered entry as above. A row whose text column cannot be read adds no entry. The
// recordset is left at its end, not closed.
void LoadComboListByRs(QComboBox* cmb, Recordset* rs, const QVariant& textColumn,
                       QString& memoryKey, bool restore);

}  // namespace mdlControl
