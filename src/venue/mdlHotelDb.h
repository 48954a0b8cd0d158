#pragma once
// The database steps the venue procedures and saves share (internal to src/venue): each write
// counts as one statement of the current save (VenueStatementHook), each failure is logged under
// "mdlHotel" and, where a message is given, told to the notifier.
#include <QString>
#include <QVariantList>

#include "platform/db/Recordset.h"

namespace mdlHotel {

// Logs the failure and tells the user `message` (nothing when empty). Always false.
bool HotelFail(const QString& proc, const QString& context, const QString& why, const QString& message);
// A database failure: logged and told as "数据库操作失败：" and the reason. Always false.
bool HotelDbFail(const QString& proc, const QString& context, const QString& why);
// One bound statement on gSys.DB.
bool HotelExec(const QString& proc, const QString& sql, const QVariantList& params);
// Stores the pending row of rs.
bool HotelStore(const QString& proc, Recordset& rs, const QString& context);
// A query on gSys.DB; null (logged) when it fails.
RecordsetPtr HotelOpen(const QString& proc, const QString& sql);
bool HotelNewID(const QString& proc, const QString& table, qint32* id);
// False (logged and told) unless the table name is a plain name.
bool CheckTableName(const QString& proc, const QString& table);
// A number read from a row: Null (an empty sum) is 0.
double NumOf(const QVariant& v);
// Counts one written statement and calls the statement hook.
void StatementDone();

}  // namespace mdlHotel
