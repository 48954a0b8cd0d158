// Goods master writes: a goods item given as a line, added under its code or written over the
// first row that has the code.
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "goods/mdlMtl.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"
#include "system/mdlNewID.h"

namespace mdlMtl {

namespace {

const QString kMasterSource = QStringLiteral("clsMtl.");

// Opens the rows of the code for writing and positions on the row to fill: the first row with
// the code, or a new row with the table's next ID (which the line takes). An existing row keeps
// its ID: the line takes the row's ID rather than writing its own over it.
RecordsetPtr masterRow(DataLink& db, const QString& table, clsMtl& mtl) {
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code =") + SqlStr(mtl.Code));
  if (!rs) RaiseError(VbErr::AdoFailed, db.LastError());
  if (rs->RecordCount() >= 1) {
    rs->MoveFirst();
    if (rs->HasField(QStringLiteral("ID"))) {
      bool ok = false;
      const qint32 id = vb::CLng(rs->Value(QStringLiteral("ID")), &ok);
      if (ok) mtl.ID = id;
    }
    return rs;
  }
  if (!rs->AddNew()) RaiseError(VbErr::AdoFailed, rs->LastError());
  mtl.ID = mdlIndex::GetNewID(db, table);
  if (rs->HasField(QStringLiteral("ID")) && !rs->SetValue(QStringLiteral("ID"), mtl.ID))
    RaiseError(VbErr::AdoFailed, rs->LastError());
  return rs;
}

}  // namespace

bool AddEditMtl(clsMtl& mtl, qint32) {
  DataLink* db = gSys.DB.get();
  if (!db) return false;
  const qint32 idBefore = mtl.ID;
  const bool ok = ErrorTrap(kMasterSource, QStringLiteral("AddEditMtl"), [&] {
    TransScope t(*db);
    t.RaiseIfNotActive(kMasterSource);
    RecordsetPtr rs = masterRow(*db, QStringLiteral("Pub_CJB"), mtl);
    // A refused column (too long, not a date) refuses the row: nothing is saved with a stale
    // value in that column.
    if (!mtl.Serial(false, rs.get()))
      RaiseError(VbErr::AdoFailed, QStringLiteral("字段内容无法保存: ") + mtl.SerialErrors().join(QStringLiteral(", ")));
    if (!rs->Update()) RaiseError(VbErr::AdoFailed, rs->LastError());
    t.CommitOrRaise(kMasterSource);
  });
  if (!ok) mtl.ID = idBefore;
  return ok;
}

bool AddEditRsMtl(clsMtl& mtl, qint32, const QString& strTable) {
  DataLink* db = gSys.DB.get();
  if (!db || !IsPlainSqlName(strTable)) {
    mdlMtl::LogMtlError(kMasterSource, QStringLiteral("AddEditRsMtl"), strTable, QStringLiteral("not a table name"));
    return false;
  }
  const struct {
    const char* column;
    QVariant (*value)(const clsMtl&);
  } columns[] = {
      {"CustomerID", [](const clsMtl& l) { return QVariant(l.CustomerID); }},
      {"Code", [](const clsMtl& l) { return QVariant(l.Code); }},
      {"Name", [](const clsMtl& l) { return QVariant(l.name); }},
      {"ProductArea", [](const clsMtl& l) { return QVariant(l.ProductArea); }},
      {"XHType", [](const clsMtl& l) { return QVariant(l.XHType); }},
      {"GroupID", [](const clsMtl& l) { return QVariant(l.GroupID); }},
      {"Unit", [](const clsMtl& l) { return QVariant(l.Unit); }},
      {"BuyPrice", [](const clsMtl& l) { return QVariant(l.BuyPrice); }},
      {"SalePrice", [](const clsMtl& l) { return QVariant(l.SalePrice); }},
      {"CostPrice", [](const clsMtl& l) { return QVariant(l.CostPrice); }},
      {"JF", [](const clsMtl& l) { return QVariant(l.JF); }},
      {"UpAmount", [](const clsMtl& l) { return QVariant(l.UpAmount); }},
      {"DefaultCK", [](const clsMtl& l) { return QVariant(l.DefaultCK); }},
      {"Remark", [](const clsMtl& l) { return QVariant(l.Remark); }},
      {"AgioFlag", [](const clsMtl& l) { return QVariant(l.AgioFlag); }},
  };
  const qint32 idBefore = mtl.ID;
  QStringList missing;
  const bool ok = ErrorTrap(kMasterSource, QStringLiteral("AddEditRsMtl"), [&] {
    TransScope t(*db);
    t.RaiseIfNotActive(kMasterSource);
    RecordsetPtr rs = masterRow(*db, strTable, mtl);
    // Without a code column the row could never be found again by its code.
    if (!rs->HasField(QStringLiteral("Code")))
      RaiseError(VbErr::ItemNotFound, QStringLiteral("%1 has no column Code").arg(strTable));
    for (const auto& c : columns) {
      const QString name = QString::fromLatin1(c.column);
      if (!rs->HasField(name)) {
        missing << name;
        continue;
      }
      const QVariant v = c.value(mtl);
      const QString refusal = ColumnRefusal(rs->Fields(name), v);
      if (!refusal.isEmpty()) RaiseError(VbErr::AdoFailed, name + QStringLiteral(": ") + refusal);
      if (!rs->SetValue(name, v)) RaiseError(VbErr::AdoFailed, rs->LastError());
    }
    // A table that lacks most of the master-data columns is not a goods table: writing the
    // few it has would pass for a goods item that is not there.
    if (missing.size() * 2 > int(std::size(columns)))
      RaiseError(VbErr::ItemNotFound, strTable + QStringLiteral(" 中没有这些字段: ") + missing.join(QStringLiteral(", ")));
    if (!rs->Update()) RaiseError(VbErr::AdoFailed, rs->LastError());
    t.CommitOrRaise(kMasterSource);
  });
  // The columns the table lacks are written nowhere: the log says which, so that a goods tab
  // whose table lost its price columns does not pass for a complete write.
  if (ok && !missing.isEmpty())
    mdlMtl::LogMtlError(kMasterSource, QStringLiteral("AddEditRsMtl"), strTable,
                  QStringLiteral("表中没有这些字段: ") + missing.join(QStringLiteral(", ")));
  if (!ok) mtl.ID = idBefore;
  return ok;
}

}  // namespace mdlMtl
