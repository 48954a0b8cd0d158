#pragma once
// The current record of a record window read from its table, as the detail commands (plans,
// card change, asset scrapping, property tabs) hand it on; its text is
// mdlInputFields::GetTextFromRs.
#include <QString>
#include <QtGlobal>

#include "platform/db/Recordset.h"

class DataLink;

namespace DocCmd {

// "Select * From <table> Where ID=<id>" on db (the current data file when null); null when the
// table cannot be read.
RecordsetPtr GetRsByID(qint32 id, DataLink* db, const QString& table);

}  // namespace DocCmd
