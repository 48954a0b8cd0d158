/*
 * Reads a single record by its ID, querying the database afresh on each call.
 */
#include "records/frmDocumentCmdRecord.h"

#include "platform/db/DataLink.h"
#include "system/SysGlobals.h"

namespace DocCmd {

// An empty table name yields null before any query; an ID without a row is a separate case, so
// callers also test RecordCount.
RecordsetPtr GetRsByID(qint32 id, DataLink* db, const QString& table) {
  if (!db) db = gSys.DB.get();
  if (!db || table.isEmpty()) return nullptr;
  return db->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") +
                    QString::number(id));
}

}  // namespace DocCmd
