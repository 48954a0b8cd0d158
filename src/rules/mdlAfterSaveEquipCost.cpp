// The equipment cost ledger Equip_FY: one cost row per repair, fuel, daily-use, accident and
// depreciation row, and the equal shares of a cost allocation over its cost rows.
#include <QStringList>

#include "common/ErrorTrap.h"
#include "rules/mdlAfterSave.h"
#include "rules/mdlAfterSaveEquip.h"
#include "rules/mdlAfterSaveEquipSql.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "system/mdlNewID.h"
#include "system/SysGlobals.h"

namespace mdlControl {

using mdlAfterSave::AfterSaveRun;
using mdlAfterSave::HasRow;
using mdlAfterSave::Num;
using mdlAfterSave::RsNum;
using mdlAfterSave::RsText;
using mdlAfterSave::equip::RsWhole;

namespace {

// One kind of source row. Fuel and daily-use rows both key their cost row by RYID; the daily-use
// cost rows carry their source table in SrcTable, so neither kind takes over the other's row
// with the same number.
struct CostKind {
  const char* table;   // upper-cased source table
  const char* amount;  // source columns: amount, date
  const char* date;
  const char* key;     // Equip_FY column holding the source row's ID
  const char* target;  // Equip_FY column of the amount
  const char* kind;    // FYLY
  const char* srcTag;  // SrcTable, or nullptr
};

constexpr CostKind kCostKinds[] = {
    {"EQUIP_WX", "TotalPrice", "WXDate", "WXID", "WXF", "维修费", nullptr},
    {"EQUIP_RY", "SumP", "JYDate", "RYID", "RANYOU", "燃油费", nullptr},
    {"EQUIP_DAYS", "SumP", "MonthL", "RYID", "RANYOU", "燃油费", "EQUIP_DAYS"},
    {"EQUIP_SG", "SGSumFY", "SGDate", "SGID", "SGF", "事故费", nullptr},
    {"EQUIP_ZJDETAIL", "CurMonthZJVal", "ZJDate", "ZJID", "ZJF", "折旧费", nullptr},
};

const CostKind* CostKindOf(const QString& table) {
  const QString upper = table.toUpper();
  for (const CostKind& k : kCostKinds)
    if (upper == QLatin1String(k.table)) return &k;
  return nullptr;
}

bool SharesRYID(const CostKind& k) { return QLatin1String(k.key) == QLatin1String("RYID"); }

// The condition that keeps fuel and daily-use cost rows apart (empty for the other kinds).
QString CostSrcFilter(const CostKind& k) {
  if (!SharesRYID(k)) return {};
  if (k.srcTag) return QStringLiteral(" And SrcTable=") + SqlStr(QLatin1String(k.srcTag));
  return QStringLiteral(" And Coalesce(SrcTable,'')<>'EQUIP_DAYS'");
}

// The allocation amounts, each spread as an equal share.
constexpr const char* kAllocColumns[] = {"WXCLF", "RYFY", "RGF1", "RGF2", "WXJJF", "RHYF", "QGF", "GPSF"};

// A run of the shared after-save helpers on its own, for callers outside a rule.
struct CostRun {
  explicit CostRun(DataLink& db) : run(db, args) {}
  // The run's result, its reason copied to *why.
  bool Done(bool ok, QString* why) const {
    if (ok && !run.Failed()) return true;
    if (why) *why = run.Why();
    return false;
  }
  AfterSaveArgs args;
  AfterSaveRun run;
};

// EquipMent.SumZJVal of the item from its depreciation rows.
bool SumDepreciation(AfterSaveRun& r, qint32 equipID) {
  double total = 0;
  return r.SumByObjID(QStringLiteral("Equip_ZJDetail"), equipID, QStringLiteral("CurMonthZJVal"), QString(), &total) &&
         r.Exec(QStringLiteral("Update EquipMent Set SumZJVal=") + Num(total) + mdlAfterSave::WhereID(equipID));
}

bool BookSourceRow(AfterSaveRun& r, const CostKind& k, const QString& strTable, qint32 lID) {
  const QString id = QString::number(lID);
  RecordsetPtr src = r.RsByID(lID, strTable);
  if (!src) return false;
  if (!HasRow(src.get())) return true;
  const double amount = RsNum(src.get(), QLatin1String(k.amount));
  const qint64 equip = RsWhole(src.get(), QStringLiteral("ObjID"));
  const QString date = RsText(src.get(), QLatin1String(k.date));

  const QString key = QLatin1String(k.key);
  RecordsetPtr cost = r.Open(QStringLiteral("Select * From Equip_FY Where ") + key + QStringLiteral(" =") + id +
                             CostSrcFilter(k) + QStringLiteral(" Order By ID"));
  if (!cost) return false;
  qint64 costID = 0;
  qint64 formerEquip = 0;
  if (HasRow(cost.get())) {
    costID = RsWhole(cost.get(), QStringLiteral("ID"));
    formerEquip = RsWhole(cost.get(), QStringLiteral("ObjID"));
  } else {
    CaughtError err;
    if (!TryRun([&] { costID = mdlIndex::GetNewID(r.Db(), QStringLiteral("Equip_FY")); }, &err))
      return r.Fail(err.description);
    const QString tag = k.srcTag ? SqlStr(QLatin1String(k.srcTag)) : QStringLiteral("''");
    if (!r.Exec(QStringLiteral("Insert Into Equip_FY (ID, ") + key + QStringLiteral(", SrcTable) Values (") +
                QString::number(costID) + QStringLiteral(", ") + id + QStringLiteral(", ") + tag + QLatin1Char(')')))
      return false;
  }
  if (!r.Exec(QStringLiteral("Update Equip_FY Set ObjID=") + QString::number(equip) + QStringLiteral(", TJDate=") +
              SqlStr(date) + QStringLiteral(", ") + QLatin1String(k.target) + QLatin1Char('=') + Num(amount) +
              QStringLiteral(", FYLY=") + SqlStr(QString::fromUtf8(k.kind)) +
              QStringLiteral(", IOType=-1") + mdlAfterSave::WhereID(costID)))
    return false;
  if (QLatin1String(k.table) != QLatin1String("EQUIP_ZJDETAIL")) return true;
  // A depreciation row moved to another item leaves the former item's total to recompute too.
  if (formerEquip > 0 && formerEquip != equip && !SumDepreciation(r, qint32(formerEquip))) return false;
  return SumDepreciation(r, qint32(equip));
}

bool SpreadAllocation(AfterSaveRun& r, qint32 lID) {
  const QString where = QStringLiteral(" Where PID =") + QString::number(lID);
  RecordsetPtr count = r.Open(QStringLiteral("Select Count(*) As N From Equip_FY") + where);
  if (!count) return false;
  const double rows = RsNum(count.get(), QStringLiteral("N"));
  if (rows <= 0) return true;
  RecordsetPtr fym = r.RsByID(lID, QStringLiteral("Equip_FYM"));
  if (!fym) return false;
  if (!HasRow(fym.get())) return true;
  QStringList sets;
  for (const char* column : kAllocColumns)
    sets << QLatin1String(column) + QLatin1Char('=') + Num(RsNum(fym.get(), QLatin1String(column)) / rows);
  sets << QStringLiteral("FYLY='费用分摊'")
       << QStringLiteral("TJDate=") + SqlStr(RsText(fym.get(), QStringLiteral("TJDate")))
       << QStringLiteral("IOType=-1");
  return r.Exec(QStringLiteral("Update Equip_FY Set ") + sets.join(QStringLiteral(", ")) + where);
}

}  // namespace

bool EquipBookCost(AfterSaveRun& r, const QString& table, qint32 id) {
  if (table.toUpper() == QLatin1String("EQUIP_FYM")) return SpreadAllocation(r, id);
  const CostKind* k = CostKindOf(table);
  if (!k) return true;
  return r.CheckName(table) && BookSourceRow(r, *k, table, id);
}

bool EquipDropOrphanCosts(AfterSaveRun& r, const QString& table, qint32 equipID) {
  const CostKind* k = CostKindOf(table);
  if (!k || equipID <= 0) return true;
  const QString key = QLatin1String(k->key);
  return r.CheckName(table) &&
         r.Exec(QStringLiteral("Delete From Equip_FY Where ObjID=") + QString::number(equipID) +
                QStringLiteral(" And ") + key + QStringLiteral("<>0") + CostSrcFilter(*k) + QStringLiteral(" And ") +
                key + QStringLiteral(" Not In (Select ID From ") + table + QLatin1Char(')')) &&
         (QLatin1String(k->table) != QLatin1String("EQUIP_ZJDETAIL") || SumDepreciation(r, equipID));
}

bool EquipADDFYMX(DataLink& db, const QString& table, qint32 id, QString* why) {
  CostRun c(db);
  return c.Done(EquipBookCost(c.run, table, id), why);
}

bool EquipADDFYMX(const QString& table, qint32 id, QString* why) {
  DataLink* db = gSys.DB.get();
  if (!db) {
    if (why) *why = QStringLiteral("没有打开数据文件。");
    return false;
  }
  return EquipADDFYMX(*db, table, id, why);
}

bool UpdateEquipSumZJF(DataLink& db, qint32 equipID, QString* why) {
  CostRun c(db);
  return c.Done(SumDepreciation(c.run, equipID), why);
}

}  // namespace mdlControl
