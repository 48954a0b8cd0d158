#pragma once
// The database steps the venue procedures and saves share (internal to src/venue): each write
// counts as one statement of the current save (VenueStatementHook), each failure is logged under
// "mdlHotel" and, where a message is given, told to the notifier.
#include <QString>
#include <QStringList>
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

// An opening of several units gives all their stays one bill code. Each unit's own stay is
// found by the code and the unit's code; the code's money (its totals and its deposit) is kept
// on its first stay, the one with the lowest ID (the opening's own unit), and the other stays
// of the code hold 0, so that every sum over stays counts the code once. The condition picks
// that first stay; its one parameter is the bill code.
inline const QString kFirstStayOfCode = QStringLiteral("ID=(Select Min(ID) From Hotel_BKKD Where BillCode=?)");
// The statements that keep money columns of a code by that rule: the first sets them on the
// code's first stay (parameters: the values, then the code twice), the second sets them to 0
// on the code's other stays (parameters: the code twice).
QStringList CodeMoneySql(const QStringList& columns);

}  // namespace mdlHotel
