/*
 * Works out the next free record ID and fills tree drop-downs from tables whose rows point to
 * their parent. LoadIndexAllEx takes the table name from the control's tag and starts a recursion
 * that adds a row, then its children, before the next sibling.
 */
#include "records/mdlIndex.h"

#include <QSet>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"

namespace mdlIndex {

qint32 GetNewID(DataLink& db, const QString& table) {
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select Max(ID) As MaxID From ") + table);
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  qint32 maxId = 0;
  // Max over an empty table still yields one row, holding null; that counts as 0, so the first ID
  // is 1.
  if (!rs->Eof()) maxId = vb::CLng(vb::Val(rs->Value(0)));
  rs->Close();
  return maxId + 1;
}

namespace {

void IndexAddTreeLevel(ImageCombo* cmb, DataLink& db, const QString& table, qint32 level,
                       qint64 parentId, const QString& strWhere, bool showCode, QSet<qint64>& seen) {
  QString sql = QStringLiteral("Select * From ") + table;
  if (strWhere.isEmpty())
    sql += QStringLiteral(" Where ParentID = ") + QString::number(parentId) + QStringLiteral(" Order By OrderNo");
  else
    sql += QStringLiteral(" Where ") + strWhere + QStringLiteral(" And ParentID = ") + QString::number(parentId) +
           QStringLiteral("  Order By ParentID, OrderNo");
  RecordsetPtr rs = db.OpenRs(sql);
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  for (; !rs->Eof(); rs->MoveNext()) {
    const qint64 id = qint64(vb::Val(rs->Value(QStringLiteral("ID"))));
    if (seen.contains(id)) continue;
    // Marked before descending: if 5 lies under 6 and 6 under 5, the walk meets 5 again and skips
    // it.
    seen.insert(id);
    QString text = vb::CStr(rs->Value(QStringLiteral("Name")));
    if (showCode) text = vb::CStr(rs->Value(QStringLiteral("Code"))) + text;
    // Row 5 at level 1 becomes "5K" with indentation 0, its child 6 "6K" with indentation 1.
    cmb->AddItem(QString::number(id) + QLatin1Char('K'), text, level - 1);
    // The set is shared by reference through all levels, while condition and codes are dropped
    // here.
    IndexAddTreeLevel(cmb, db, table, level + 1, id, QString(), false, seen);
  }
  rs->Close();
}

}  // namespace

void LoadIndexAllEx(ImageCombo* cmbIndex, DataLink& db, qint32 lngLevel, qint64 lngParentID,
                    const QString& strWhere, bool bShowCode) {
  if (!cmbIndex) return;
  QSet<qint64> seen;
  IndexAddTreeLevel(cmbIndex, db, ControlTag(cmbIndex), lngLevel, lngParentID, strWhere, bShowCode, seen);
}

}  // namespace mdlIndex
