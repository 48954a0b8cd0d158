#pragma once
// What the goods module's files share: queries on the current data file that leave a record in
// the error log when they fail.
#include <QString>

#include "platform/db/Recordset.h"

namespace mdlMtl {

// gSys.DB's recordset of the query; nullptr (logged under the procedure) when it fails.
RecordsetPtr OpenMtlRs(const QString& sql, const QString& procedure);
// Runs the statement on gSys.DB; false (logged) when it fails.
bool ExecMtl(const QString& sql, const QString& procedure);

}  // namespace mdlMtl
