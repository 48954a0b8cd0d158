#include "records/mdlIndex.h"

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"

namespace mdlIndex {

qint32 GetNewID(DataLink& db, const QString& table) {
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select Max(ID) As MaxID From ") + table);
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  qint32 maxId = 0;
  if (!rs->Eof()) maxId = vb::CLng(vb::Val(rs->Value(0)));
  rs->Close();
  return maxId + 1;
}

}  // namespace mdlIndex
