#pragma once
// Access ".mdb" files made elsewhere, read through mdbtools: the tables' names and one table's
// rows. Values come as the other readers give them: numbers as qint64 or double, date-times as
// QDateTime, truth values as bool, text as QString, binary columns left Null. Nothing throws:
// false with *error.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qxfiles {

struct TableRows {
  QStringList columns;
  QList<QVariantList> rows;
  int ColumnIndex(const QString& name) const;  // without regard to case; -1 when missing
};

// True when the file begins as an Access (Jet or ACE) database does.
bool IsAccessFile(const QString& path);
bool ReadAccessTableNames(const QString& path, QStringList* names, QString* error);
// False with *error when the file cannot be read; a table the file lacks gives true with
// *found false.
bool ReadAccessTable(const QString& path, const QString& table, TableRows* out, bool* found, QString* error);

// A Date/Time (8 bytes: days since 1899-12-30 as a double) and a Single (4 bytes) from the
// little-endian bytes the row stores; Null for another length, a date out of range or a Single
// that is no number. A Single comes as the double of its shortest digits (0.15, not 0.15000001).
QVariant AccessStoredDate(const char* stored, int len);
QVariant AccessStoredSingle(const char* stored, int len);

}  // namespace qxfiles
