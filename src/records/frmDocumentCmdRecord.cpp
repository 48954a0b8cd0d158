#include "records/frmDocumentCmdRecord.h"

#include <QStringList>

#include "common/Vb.h"
#include "grid/GridDispCache.h"
#include "grid/clsGridCol.h"
#include "grid/clsGridDisp.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/DataLink.h"
#include "system/SysGlobals.h"

namespace DocCmd {

RecordsetPtr GetRsByID(qint32 id, DataLink* db, const QString& table) {
  if (!db) db = gSys.DB.get();
  if (!db || table.isEmpty()) return nullptr;
  return db->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") +
                    QString::number(id));
}

QString GetTextFromRs(qint32 gridType, Recordset* rs) {
  if (!rs || rs->RecordCount() < 1 || rs->Eof()) return QString();
  clsGridDispPtr disp = GridDispCache.Item(GridDispKey(gridType));
  if (!disp) {
    // A grid type no grid has shown yet: read its definition without caching it.
    disp = std::make_shared<clsGridDisp>();
    if (!disp->CreatePage(gridType)) return QString();
  }
  QStringList lines;
  for (const clsGridColPtr& col : *disp) {
    if (!col || !rs->HasField(col->key)) continue;
    const QVariant v = rs->Value(col->key);
    QString text;
    if (!v.isNull() && adotypes::IsDateFieldType(rs->Fields(col->key)->Type())) {
      text = vb::CDate(v).toString(QStringLiteral("yyyy-MM-dd"));
    } else {
      text = vb::CStr(v);
    }
    lines << col->Caption + QStringLiteral(": ") + text;
  }
  return lines.join(QStringLiteral("\r\n"));
}

}  // namespace DocCmd
