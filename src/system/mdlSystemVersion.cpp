/*
 * Reads two version numbers through one shared helper; the SQL picks the row with the maximum, and
 * a null link, unopened recordset or failed conversion gives 0.
 */
#include "system/mdlSystemVersion.h"

#include "common/Vb.h"
#include "platform/db/DataLink.h"

namespace mdlSystem {

namespace {
qint32 ReadHighestCfgVersion(const std::shared_ptr<DataLink>& db, const QString& sql,
                          const QString& field) {
  if (!db) return 0;
  RecordsetPtr rs = db->OpenRs(sql, 2, 3, 3, 300);
  // On an empty table Max is null and equals no row, so this returns 0.
  if (!rs || rs->RecordCount() < 1) return 0;
  rs->MoveFirst();
  bool ok = false;
  // CLng rounds half to even, so 2.5 becomes 2.
  const qint32 v = vb::CLng(QVariant(vb::Val(rs->Value(field))), &ok);
  rs->Close();
  return ok ? v : 0;
}
}  // namespace

qint32 GetCfgSysVer(const std::shared_ptr<DataLink>& db) {
  return ReadHighestCfgVersion(
      db, QStringLiteral("Select * From DBInfo Where DBSysVer=(select Max(DBSysVer) from DBInfo) "),
      QStringLiteral("DBSysVer"));
}

qint32 GetCfgVer(const std::shared_ptr<DataLink>& db) {
  return ReadHighestCfgVersion(
      db, QStringLiteral("Select * From SysVer Where ValueF=(select Max(ValueF) from SysVer) "),
      QStringLiteral("ValueF"));
}

}  // namespace mdlSystem
