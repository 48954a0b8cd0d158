#pragma once
// The values formula cells of an .xls workbook show: the result each formula record keeps with
// it (a number, a text, a truth value or an error), by sheet name, row and column. The .xls
// reader's library hands formula cells out empty; this reads the compound file's workbook
// stream itself for them. Numbers in a date format come as dates (the workbook's 1900 or 1904
// date system). A file it cannot follow gives false and nothing, never a guess.
#include <QHash>
#include <QString>
#include <QVariant>

namespace qxfiles {

// Key: row << 16 | column (both 0-based).
using XlsFormulaCells = QHash<quint64, QVariant>;

bool ReadXlsFormulaValues(const QString& path, QHash<QString, XlsFormulaCells>* bySheet);

// Whether the file is a compound file with a stream of that name in its root storage (an
// .xlsx protected by a password is one holding "EncryptedPackage").
bool CompoundFileHasStream(const QString& path, const QString& name);

}  // namespace qxfiles
