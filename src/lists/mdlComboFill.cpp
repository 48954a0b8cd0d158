/*
 * Fills combo boxes in a chain: the table fillers build a Select, the SQL fillers open it, and
 * LoadComboListByRs turns its rows into entries. The restore step comes last because it selects by
 * index, which means something only once the rows are in. In the SQL and table fillers a failure
 * is logged and the box keeps the entries it has.
 */
#include "lists/mdlComboFill.h"

#include <QComboBox>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlReg.h"

namespace mdlControl {

namespace combofill_detail {

const QString kModule = QStringLiteral("mdlControl");
const QString kProcBySql = QStringLiteral("LoadComboListBySql");

// A whole number from a field value: its leading number, 0 when it has none.
qint32 WholeNumberOf(const QVariant& v) {
  bool ok = false;
  const qint32 n = vb::CLng(vb::Val(v), &ok);
  return ok ? n : 0;
}

// The text column's value of the current row; false when the column cannot be read.
bool ColumnText(Recordset& rs, const QVariant& textColumn, QString* text) {
  // A column given as text is taken as a name even when it reads like a number: the string "2"
  // looks up a field called 2, the integer 2 reads the third column.
  const bool byOrdinal = textColumn.typeId() != QMetaType::QString &&
                         textColumn.canConvert<int>() && !textColumn.isNull();
  if (byOrdinal) {
    const int index = textColumn.toInt();
    if (index < 0 || index >= rs.FieldCount()) return false;
    *text = vb::CStr(rs.Value(index));
    return true;
  }
  const QString name = textColumn.toString();
  if (!rs.HasField(name)) return false;
  *text = vb::CStr(rs.Value(name));
  return true;
}

}  // namespace combofill_detail

void LoadComboListByRs(QComboBox* cmb, Recordset* rs, const QVariant& textColumn,
                       QString& memoryKey, bool restore) {
  using namespace combofill_detail;
  if (!cmb || !rs) return;
  const bool hasId = rs->HasField(QStringLiteral("ID"));
  for (; !rs->Eof(); rs->MoveNext()) {
    QString text;
    // The loop header still moves on, so an unreadable row is passed over without ending the fill.
    if (!ColumnText(*rs, textColumn, &text)) continue;
    const qint32 id = hasId ? WholeNumberOf(rs->Value(QStringLiteral("ID"))) : 0;
    cmb->addItem(text, id);
  }
  if (!restore) return;
  if (memoryKey.isEmpty()) memoryKey = mdlReg::FormName(cmb->window()) + cmb->objectName();
  qint32 index = 0;
  // A settings read that raises leaves index at 0, the first entry.
  ResumeNext([&] { index = WholeNumberOf(mdlReg::GetSettingValue(memoryKey, 0)); });
  if (index < 0) index = 0;
  // Must come before the clamp, which would give -1 for an empty box. With 5 entries a remembered
  // 7 becomes 4.
  if (cmb->count() == 0) return;
  if (index >= cmb->count()) index = cmb->count() - 1;
  cmb->setCurrentIndex(index);
}

void LoadComboListBySql(QComboBox* cmb, DataLink* db, const QString& strSQL,
                        const QVariant& textColumn, QString& memoryKey, bool restore) {
  using namespace combofill_detail;
  if (!cmb) return;
  const QString context = textColumn.toString() + QLatin1Char('|') + strSQL;
  if (!db) {
    mdlFile::WriteErrorLog(kModule, kProcBySql, context, QStringLiteral("没有打开数据库"));
    return;
  }
  RecordsetPtr rs = db->OpenRs(strSQL, 2, 3, 3, 300);
  if (!rs) {
    mdlFile::WriteErrorLog(kModule, kProcBySql, context, db->LastError());
    return;
  }
  // Returns before the restore step, so memoryKey does not receive its default key either.
  if (rs->RecordCount() < 1) return;
  ErrorTrap(kModule, kProcBySql,
            [&] { LoadComboListByRs(cmb, rs.get(), textColumn, memoryKey, restore); }, context);
}

void LoadComboListBySql(QComboBox* cmb, DataLink* db, const QString& strSQL,
                        const QVariant& textColumn, const QString& memoryKey, bool restore) {
  // The non-const copy makes the call below pick the QString& overload; passing memoryKey itself
  // would call this function again without end. A default key written into the copy is dropped on
  // return.
  QString key = memoryKey;
  LoadComboListBySql(cmb, db, strSQL, textColumn, key, restore);
}

void LoadComboListByTable(QComboBox* cmb, DataLink* db, const QString& strTable,
                          const QVariant& textColumn, QString& memoryKey, bool restore) {
  using namespace combofill_detail;
  if (!cmb) return;
  // The name is pasted into the SQL text, so it is checked before the query is built.
  if (!IsPlainSqlName(strTable)) {
    mdlFile::WriteErrorLog(kModule, kProcBySql, textColumn.toString() + QLatin1Char('|') + strTable,
                           QStringLiteral("表名无效"));
    return;
  }
  LoadComboListBySql(cmb, db, QStringLiteral("Select * From ") + strTable + QStringLiteral(" Order By OrderNo"),
                     textColumn, memoryKey, restore);
}

void LoadComboListByTable(QComboBox* cmb, DataLink* db, const QString& strTable,
                          const QVariant& textColumn, const QString& memoryKey, bool restore) {
  QString key = memoryKey;
  LoadComboListByTable(cmb, db, strTable, textColumn, key, restore);
}

}  // namespace mdlControl
