#include "dialogs/dlgInputLists.h"

#include <QComboBox>

#include "common/Vb.h"
#include "fields/mdlComboFill.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"

namespace inputlists {

namespace inputlists_detail {

// A whole number from a field value: its leading number, 0 when it has none.
qint32 WholeNumber(const QVariant& v) {
  bool ok = false;
  const qint32 n = vb::CLng(vb::Val(v), &ok);
  return ok ? n : 0;
}

}  // namespace inputlists_detail

void LoadComboListBySql(QComboBox* cmb, DataLink* db, const QString& sql,
                        const QString& textColumn, const QString& memoryKey, bool restore) {
  mdlControl::LoadComboListBySql(cmb, db, sql, textColumn, memoryKey, restore);
}

void LoadCmbList(QComboBox* cmb, const QString& strField, bool bClear, int /*lngParm*/) {
  if (!cmb) return;
  if (bClear) cmb->clear();
  DataLink* db = gSys.DB.get();
  if (!db) return;

  if (strField.compare(QLatin1String("empman"), Qt::CaseInsensitive) == 0) {
    LoadComboListBySql(cmb, db,
                       QStringLiteral("Select Top 80 ID,Code,Name  From Sys_Users Order By ID"),
                       QStringLiteral("Name"), QString(), true);
    return;
  }

  // The dictionary list named by the field.
  RecordsetPtr list =
      db->OpenRs(QStringLiteral("Select * From Pub_TypeList Where Code =") + SqlStr(strField));
  if (!list || list->RecordCount() < 1) return;
  list->MoveFirst();
  const QString tblName = vb::Trim(vb::CStr(list->Value(QStringLiteral("tblName"))));
  const bool detailRows =
      tblName.isEmpty() || tblName.compare(QLatin1String("pub_typedetail"), Qt::CaseInsensitive) == 0;

  QString sql;
  if (tblName.isEmpty()) {
    sql = QStringLiteral("SELECT D.*, L.Code FROM Pub_TypeDetail AS D INNER JOIN Pub_TypeList AS L "
                         "ON D.ObjID = L.ID  Where L.Code =") +
          SqlStr(strField) + QStringLiteral(" Order By L.OrderNo,D.OrderNo");
  } else if (IsPlainSqlName(tblName)) {  // names come from records: only plain ones
    sql = QStringLiteral("SELECT * From ") + tblName + QStringLiteral(" Order By  OrderNo");
  } else {
    mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), QStringLiteral("LoadCmbList"), tblName,
                  QStringLiteral("表名无效"));
    return;
  }
  RecordsetPtr rs = db->OpenRs(sql);
  if (!rs) {
    mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), QStringLiteral("LoadCmbList"), sql, db->LastError());
    return;
  }
  const bool byData = strField.compare(QLatin1String("memcerttype"), Qt::CaseInsensitive) == 0;
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString text = vb::CStr(rs->Value(QStringLiteral("Name")));
    qint32 number = 0;
    if (detailRows)
      number = inputlists_detail::WholeNumber(
          rs->Value(byData ? QStringLiteral("Data") : QStringLiteral("ID")));
    cmb->addItem(text, number);
  }
}

}  // namespace inputlists
