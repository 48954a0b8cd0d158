#pragma once
// New record IDs: the table's largest ID plus 1 (1 for an empty table).
#include <QString>

class DataLink;

namespace mdlIndex {

// Call it inside the transaction that inserts the row, so that no other writer takes the same
// ID. A query that fails raises VbError with the engine's message.
qint32 GetNewID(DataLink& db, const QString& table);

}  // namespace mdlIndex
