// The automatic layout: every visible column of a layout's grid type becomes a field, as many
// to a raster row as the layout has column pairs, with a control style chosen from its key.
#include "common/Vb.h"
#include "design/LayoutTrans.h"
#include "design/mdlLayoutStore.h"
#include "fields/mdlFieldEvents.h"
#include "lists/mdlCmbList.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "system/mdlNewID.h"

namespace mdlDesign {

namespace {

// Keys that never become fields: the record's key and owner, and computed columns.
bool AutoSkippedKey(const QString& key) {
  static const QStringList kSkipped = {
      QStringLiteral("ID"),          QStringLiteral("ObjID"),       QStringLiteral("SumYSFMoney"),
      QStringLiteral("SumWSFMoney"), QStringLiteral("SumKPMoney"),  QStringLiteral("SumWKPMoney"),
      QStringLiteral("SumJSMoney"),  QStringLiteral("SumWJSMoney"), QStringLiteral("PerYSF"),
      QStringLiteral("WorkYears"),   QStringLiteral("WorkMonths"),  QStringLiteral("WorkYearMonth")};
  return kSkipped.contains(key);  // the case as written
}

bool AutoIsOneOf(const QString& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == QLatin1String(n)) return true;
  return false;
}

QString AutoLookupName(const QString& key) { return fieldxfer::GetStdFieldName(key.toLower()).toLower(); }

}  // namespace

std::vector<AutoField> PlanAutoFill(const std::vector<GridColumn>& columns, qint32 cols,
                                    const std::function<bool(const QString&)>& hasList) {
  // Whole column pairs only: an odd last grid column has no label cell, so no field goes there.
  const qint32 pairs = std::max<qint32>(1, cols / 2);
  const qint32 lastCol = 2 * pairs;
  std::vector<AutoField> out;
  qint32 R = 1, C = 2;
  bool newLine = false;
  for (const GridColumn& column : columns) {
    if (newLine) {
      ++R;
      C = 2;
    }
    const QString key = column.key.trimmed();
    if (AutoSkippedKey(key)) continue;
    AutoField f;
    f.code = column.key;
    f.caption = column.caption;
    f.row = R;
    f.col = C;
    const QString lookup = AutoLookupName(key);
    if (column.key.contains(QLatin1String("Date"))) f.style = 2;
    if (column.dataType == 7) f.style = 2;
    if (hasList && hasList(fieldxfer::GetStdFieldName(key.toLower()))) f.style = 1;
    if (key.toLower() == QLatin1String("groupid")) f.style = 11;
    newLine = false;
    if (AutoIsOneOf(lookup, {"vender", "customer"})) {
      f.style = 0;
      f.hasButton = 1;
    } else if (AutoIsOneOf(lookup, {"gdflag", "markf", "flagf"})) {
      f.style = 3;
    } else if (AutoIsOneOf(lookup, {"htsftype", "zjmethod"})) {
      f.style = 1;
      f.dataType = 1;
    } else if (lookup == QLatin1String("groupid")) {
      f.style = 11;
    } else if (AutoIsOneOf(lookup, {"cont", "contb", "remark", "remark1", "remark2"})) {
      // A wide text field: a row of its own, three lines high, across every pair.
      if (C != 2) {
        ++R;
        C = 2;
      }
      f.row = R;
      f.col = 2;
      f.rowCount = 3;
      f.colCount = pairs;
      newLine = true;
    }
    out.push_back(f);
    if (C >= lastCol) {
      ++R;
      C = 2;
    } else {
      C += 2;
    }
  }
  return out;
}

StoreResult AutoFillLayout(DataLink& db, const LayoutTables& t, qint32 layoutId, qint32 gridType) {
  RecordsetPtr list = db.OpenRs(QStringLiteral("Select * From ") + t.list + QStringLiteral(" Where ID = ") +
                                QString::number(layoutId));
  if (!list) return StoreResult{false, db.LastError(), 0};
  if (list->Eof()) return StoreResult{false, QStringLiteral("没有找到录入界面[") + QString::number(layoutId) + QStringLiteral("]"), 0};
  const qint32 cols = vb::CLng(vb::Val(list->Value(QStringLiteral("Cols"))));

  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From GridDisp Where GridType =") + QString::number(gridType) +
                              QStringLiteral(" And ((IsHidden = False And Caption <>'' And [Key]<> 'GroupName' And "
                                             "[Key]<>'ID') Or [Key]='GroupID') Order By OrderNo"));
  if (!rs) return StoreResult{false, db.LastError(), 0};
  std::vector<GridColumn> columns;
  for (; !rs->Eof(); rs->MoveNext())
    columns.push_back(GridColumn{rs->Value(QStringLiteral("Key")).toString(), rs->Value(QStringLiteral("Caption")).toString(),
                                 vb::CLng(vb::Val(rs->Value(QStringLiteral("DataType"))))});
  const std::vector<AutoField> plan = PlanAutoFill(columns, cols, [](const QString& name) {
    return mdlSystem::SysComboListDict().contains(name);
  });

  // The old fields go and the new ones come in one transaction: a refused row leaves the layout
  // as it was.
  return StoreInTrans(db, [&](StoreResult& r) {
    if (!db.Execute(QStringLiteral("Delete From ") + t.field + QStringLiteral(" Where ObjID=") + QString::number(layoutId)))
      return false;
    qint32 id = mdlIndex::GetNewIDs(db, t.field, qint32(plan.size()));
    const QString owner = QString::number(layoutId);
    for (const AutoField& f : plan) {
      const QStringList values = {QString::number(id++), owner, owner, SqlStr(f.code), SqlStr(QStringLiteral("@") + f.caption),
                                  SqlStr(f.caption), QString::number(f.row), QString::number(f.col),
                                  QString::number(f.style), QString::number(f.hasButton), QString::number(f.dataType),
                                  QString::number(f.rowCount), QString::number(f.colCount)};
      if (!db.Execute(QStringLiteral("Insert Into ") + t.field +
                      (t.Bill() ? QStringLiteral(" (ID, ObjID, OrderType, ") : QStringLiteral(" (ID, ObjID, GridType, ")) +
                      QStringLiteral("Code, Field, Title, Row, Col, Style, HasButton, DataType, RowCount, ColCount) Values (") +
                      values.join(QLatin1Char(',')) + QLatin1Char(')')))
        return false;
    }
    r.id = qint32(plan.size());
    return true;
  });
}

}  // namespace mdlDesign
