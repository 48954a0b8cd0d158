#pragma once
// The current record of a record window read from its table, and its text summary, as the
// detail commands (plans, card change, asset scrapping, property tabs) hand it on.
#include <QString>
#include <QtGlobal>

#include "platform/db/Recordset.h"

class DataLink;

namespace DocCmd {

// "Select * From <table> Where ID=<id>" on db (the current data file when null); null when the
// table cannot be read.
RecordsetPtr GetRsByID(qint32 id, DataLink* db, const QString& table);

// The current record of rs as text: one line per column of the grid type's definition that the
// record has, the caption, ": " and the value (dates as yyyy-MM-dd), lines joined by CR LF.
// "" without a record or a definition.
QString GetTextFromRs(qint32 gridType, Recordset* rs);

}  // namespace DocCmd
