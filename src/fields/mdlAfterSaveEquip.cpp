#include "fields/mdlAfterSaveEquip.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>

#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/mdlAfterSaveEquipSql.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "system/SysGlobals.h"

namespace mdlAfterSaveEquip {

using sql::Runner;

namespace {

QString EqOwner(qint64 id) { return QStringLiteral(" Where ID=") + QString::number(id); }

// The cost booking that ends several rules; a delete (ID 0) instead drops the cost rows whose
// source row is gone, so the statistics stop counting deleted repairs.
bool EqBookCost(DataLink& db, const EquipSaveArgs& a, QString& why) {
  if (a.id <= 0) return a.objID <= 0 || EquipDropOrphanCosts(db, a.table, a.objID, why);
  return EquipADDFYMX(db, a.table, a.id, why);
}

// The comma list of IDs of a summary row; false when an item is not a whole number.
bool EqParseIdList(const QString& list, QStringList* ids) {
  for (const QString& part : list.split(QLatin1Char(','))) {
    const QString t = part.trimmed();
    if (t.isEmpty()) continue;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok) return false;
    ids->append(QString::number(n));
  }
  return true;
}

// The handover statements: table, column, old and new name.
struct EqRename {
  const char* table;
  const char* column;
  const char* oldCol;
  const char* newCol;
};
constexpr EqRename kEqRenames[] = {
    {"EquipMent", "BillMan", "OldBillMan", "NewBillMan"},
    {"EquipMent", "BGMan", "OldBGMan", "NewBGMan"},
    {"Equip_ZCIO", "BillMan", "OldBillMan", "NewBillMan"},
    {"Equip_ZCCZ", "BillMan", "OldBillMan", "NewBillMan"},
    {"Equip_ZCBG", "BillMan", "OldBillMan", "NewBillMan"},
};

using EqRule = bool (*)(DataLink&, const EquipSaveArgs&, QString&);
struct EqTrigger {
  const char* name;
  EqRule rule;
};
constexpr EqTrigger kEqTriggers[] = {
    {"EQUIP_DBAUTH", EquipDbAuth}, {"EQUIP_WX", EquipWX},         {"EQUIP_RY", EquipRY},
    {"EQUIP_SG", EquipSG},         {"EQUIP_BY", EquipBY},         {"EQUIP_IO", EquipIO},
    {"EQUIP_DBGL", EquipDBGL},     {"EQUIP_DAYS", EquipDays},     {"EQUIP_FYM", EquipFYM},
    {"EQUIP_ZJDETAIL", EquipZJDetail}, {"EQUIP_LSM", EquipLSM},   {"EQUIP_ZCJJ", EquipZCJJ},
};

EqRule EqFind(const QString& upper) {
  for (const EqTrigger& t : kEqTriggers)
    if (upper == QLatin1String(t.name)) return t.rule;
  return nullptr;
}

}  // namespace

bool IsEquipTrigger(const QString& upperTable) { return EqFind(upperTable) != nullptr; }

bool ProcEquipAfterSave(DataLink& db, const EquipSaveArgs& a, QString& why) {
  const EqRule rule = EqFind(a.table.toUpper());
  return !rule || rule(db, a, why);
}

// The latest approval row of a transfer bill gives the bill its approval state; the bill is
// stamped with the time and the user of this save.
bool EquipDbAuth(DataLink& db, const EquipSaveArgs& a, QString& why) {
  if (!IsPlainSqlName(a.table)) return Runner(db, why).Fail(QStringLiteral("表名无效：") + a.table);
  Runner r(db, why);
  RecordsetPtr rs = r.Open(QStringLiteral("Select Top 1 * From ") + a.table + QStringLiteral(" Where ObjID=") +
                           QString::number(a.objID) +
                           QStringLiteral(" Order By Case When FlowCurNo Is Null Then 1 Else 0 End, FlowCurNo Desc, ID Desc"));
  if (!rs) return false;
  if (!sql::HasRow(rs.get())) return true;
  Recordset* row = rs.get();
  const QString now = vb::FormatDateTimeYMDHMS(QDateTime::currentDateTime());
  return r.Exec(QStringLiteral("Update Equip_DBM Set AuthResult=") + SqlStr(sql::Text(row, QStringLiteral("AuthResult"))) +
                QStringLiteral(", FlowState =") + SqlStr(sql::Text(row, QStringLiteral("FlowState"))) +
                QStringLiteral(",FlowCurStep =") + QString::number(sql::Whole(row, QStringLiteral("FlowCurStep"))) +
                QStringLiteral(" ,FlowCurNo =") + QString::number(sql::Whole(row, QStringLiteral("FlowCurNo"))) +
                EqOwner(a.objID)) &&
         r.Exec(QStringLiteral("Update Equip_DBM Set AuthDate=") + SqlStr(now) + QStringLiteral(", AuthMan=") +
                SqlStr(gSys.UserName) + QStringLiteral(", AuthManList=") +
                SqlStr(sql::Text(row, QStringLiteral("AuthManList"))) + EqOwner(a.objID));
}

// The item's last repair date is its latest repair's date; the next repair is due WXPeriod
// months after it, or after the start of use when the item was never repaired. The database
// adds the months (clamping to the month's end on both kinds); an item without period or
// start date keeps its next date rather than get an empty one.
bool EquipWX(DataLink& db, const EquipSaveArgs& a, QString& why) {
  Runner r(db, why);
  RecordsetPtr rs = r.Open(sql::LatestChildSql(QStringLiteral("Equip_WX"), QStringLiteral("WXDate"), a.objID));
  if (!rs) return false;
  const QString last = sql::DateSql(sql::HasRow(rs.get()) ? rs->Value(QStringLiteral("WXDate")) : QVariant());
  if (!last.isEmpty() &&
      !r.Exec(QStringLiteral("Update EquipMent Set EditDate =") + last + EqOwner(a.objID)))
    return false;
  // The server's DateAdd takes the months as a decimal; a period column of reals is cast to one.
  const QString add = r.IsServer() ? QStringLiteral("DateAdd(Month,Cast(WXPeriod As Decimal(18,4)),")
                                   : QStringLiteral("DateAdd('m',WXPeriod,");
  const QString id = QString::number(a.objID);
  return r.Exec(QStringLiteral("Update EquipMent Set WXDateN =") + add +
                QStringLiteral("BeginDate) Where EditDate is null And BeginDate is not null "
                               "And WXPeriod is not null And ID=") + id) &&
         r.Exec(QStringLiteral("Update EquipMent Set WXDateN =") + add +
                QStringLiteral("EditDate) Where EditDate is not null And WXPeriod is not null And ID=") + id) &&
         EqBookCost(db, a, why);
}

bool EquipRY(DataLink& db, const EquipSaveArgs& a, QString& why) { return EqBookCost(db, a, why); }

bool EquipSG(DataLink& db, const EquipSaveArgs& a, QString& why) {
  Runner r(db, why);
  return r.Exec(QStringLiteral("Update Equip_SG Set SGSumFY=Coalesce(TJFY,0)+Coalesce(SGSHMoney,0)") + EqOwner(a.id)) &&
         EqBookCost(db, a, why);
}

// The saved maintenance row is next due BYPeriod months after the date on the panel; the item
// carries the latest next date of all its maintenance rows.
bool EquipBY(DataLink& db, const EquipSaveArgs& a, QString& why) {
  Runner r(db, why);
  ControlItem* field = a.ctrls ? a.ctrls->GetItem(QStringLiteral("BYDate")) : nullptr;
  bool isDate = false;
  const QDateTime shown = field ? vb::CDate(field->Text(), &isDate) : QDateTime();
  if (isDate && shown.isValid() && a.id > 0) {
    RecordsetPtr item = r.Open(QStringLiteral("Select * From EquipMent") + EqOwner(a.objID));
    if (!item) return false;
    const qint64 months = sql::Whole(item.get(), QStringLiteral("BYPeriod"));
    bool ok = false;
    const QDateTime next = vb::DateAdd(QStringLiteral("m"), double(months), shown, &ok);
    if (ok && next.isValid() &&
        !r.Exec(QStringLiteral("Update Equip_BY Set  BYDateN=") + sql::DateSql(next) + EqOwner(a.id)))
      return false;
  }
  RecordsetPtr rs = r.Open(sql::LatestChildSql(QStringLiteral("Equip_BY"), QStringLiteral("BYDateN"), a.objID));
  if (!rs) return false;
  const QString next = sql::DateSql(sql::HasRow(rs.get()) ? rs->Value(QStringLiteral("BYDateN")) : QVariant());
  return next.isEmpty() || r.Exec(QStringLiteral("Update EquipMent Set BYDateN =") + next + EqOwner(a.objID));
}

// The latest issue or lending row decides the item's use state: issued or lent while such a
// row is the latest, normal after a return.
bool EquipIO(DataLink& db, const EquipSaveArgs& a, QString& why) {
  Runner r(db, why);
  RecordsetPtr rs = r.Open(sql::LatestChildSql(QStringLiteral("Equip_IO"), QStringLiteral("JCDate"), a.objID));
  if (!rs) return false;
  if (!sql::HasRow(rs.get())) return true;
  QString state = sql::Text(rs.get(), QStringLiteral("ZCIOType"));
  if (state != QStringLiteral("出库") && state != QStringLiteral("借出")) state = QStringLiteral("正常");
  return r.Exec(QStringLiteral("Update EquipMent Set UseState =") + SqlStr(state) + EqOwner(a.objID));
}

// The latest transfer gives the item its department, keeper, site, team and project.
bool EquipDBGL(DataLink& db, const EquipSaveArgs& a, QString& why) {
  Runner r(db, why);
  RecordsetPtr rs = r.Open(sql::LatestChildSql(QStringLiteral("Equip_DBGL"), QStringLiteral("DBDate"), a.objID));
  if (!rs) return false;
  if (!sql::HasRow(rs.get())) return true;
  Recordset* row = rs.get();
  return r.Exec(QStringLiteral("Update EquipMent Set UseDepartment =") + SqlStr(sql::Text(row, QStringLiteral("NewDepartment"))) +
                QStringLiteral(" ,BGMan=") + SqlStr(sql::Text(row, QStringLiteral("NewBGMan"))) +
                QStringLiteral(",Address=") + SqlStr(sql::Text(row, QStringLiteral("NewAddress"))) + EqOwner(a.objID)) &&
         r.Exec(QStringLiteral("Update EquipMent Set UseTeam =") + SqlStr(sql::Text(row, QStringLiteral("NewTeam"))) +
                QStringLiteral(" ,ProjName=") + SqlStr(sql::Text(row, QStringLiteral("NewProjName"))) + EqOwner(a.objID));
}

// The ratios of a running-statistics row, in this order because YHJC uses the new YHYX and
// JCJE the new JCRY. A zero divisor leaves its ratio as it was; empty operands count as 0 and
// every division is a real one on both database kinds.
bool EquipDays(DataLink& db, const EquipSaveArgs& a, QString& why) {
  static const char* const kSteps[] = {
      " Set PerCQ = 1.0*Coalesce(CQDays,0)/ZDDays Where ZDDays<>0 And ID=",
      " Set PerWH = 1.0*(ZDDays-Coalesce(WXDays,0))/ZDDays Where ZDDays<>0 And ID=",
      " Set YHYX = 1.0*Coalesce(Amount,0)/LJYZHours Where LJYZHours<>0 And ID=",
      " Set YHJC = Coalesce(YHYX,0)-Coalesce(YHED,0) Where ID=",
      " Set JCRY = Coalesce(YHED,0)*Coalesce(LJYZHours,0)/100.0-Coalesce(Amount,0) Where ID=",
      " Set JCJE = Coalesce(JCRY,0)*Coalesce(Price,0) Where ID=",
      " Set YZMoney = Coalesce(LJYZHours,0)*Coalesce(PriceED,0) Where ID=",
  };
  Runner r(db, why);
  for (const char* step : kSteps)
    if (!r.Exec(QStringLiteral("Update Equip_Days") + QLatin1String(step) + QString::number(a.id))) return false;
  return EqBookCost(db, a, why);
}

bool EquipFYM(DataLink& db, const EquipSaveArgs& a, QString& why) { return EqBookCost(db, a, why); }

bool EquipZJDetail(DataLink& db, const EquipSaveArgs& a, QString& why) { return EqBookCost(db, a, why); }

// Marks every bill a summary lists. The table and the ID list come from a stored row, so they
// are checked to be a plain table name and whole numbers before they reach SQL.
bool EquipLSM(DataLink& db, const EquipSaveArgs& a, QString& why) {
  Runner r(db, why);
  RecordsetPtr rs = r.Open(QStringLiteral("Select * From Equip_LSM") + EqOwner(a.id));
  if (!rs) return false;
  if (!sql::HasRow(rs.get())) return true;
  const QString table = sql::Text(rs.get(), QStringLiteral("tblName")).trimmed();
  QStringList ids;
  if (!EqParseIdList(sql::Text(rs.get(), QStringLiteral("ObjIDList")), &ids))
    return r.Fail(QStringLiteral("汇总单的单据列表不是编号列表：") + sql::Text(rs.get(), QStringLiteral("ObjIDList")));
  if (ids.isEmpty()) return true;
  if (!IsPlainSqlName(table)) return r.Fail(QStringLiteral("汇总单的表名无效：") + table);
  return r.Exec(QStringLiteral("Update ") + table + QStringLiteral(" Set CWFlag=") + QString::number(kSummarisedFlag) +
                QStringLiteral(" Where ID In (") + ids.join(QLatin1Char(',')) + QLatin1Char(')'));
}

// Hands every record of one person over to another, in the items and the asset bills. A pair
// whose old name is empty is passed over: it would hand over every record without a person.
bool EquipZCJJ(DataLink& db, const EquipSaveArgs& a, QString& why) {
  Runner r(db, why);
  RecordsetPtr rs = r.Open(QStringLiteral("Select * From Equip_ZCJJ") + EqOwner(a.id));
  if (!rs) return false;
  if (!sql::HasRow(rs.get())) return true;
  for (const EqRename& s : kEqRenames) {
    const QString oldName = sql::Text(rs.get(), QLatin1String(s.oldCol));
    if (oldName.isEmpty()) continue;
    const QString column = QLatin1String(s.column);
    if (!r.Exec(QStringLiteral("Update ") + QLatin1String(s.table) + QStringLiteral(" Set ") + column + QLatin1Char('=') +
                SqlStr(sql::Text(rs.get(), QLatin1String(s.newCol))) + QStringLiteral(" Where ") + column +
                QLatin1Char('=') + SqlStr(oldName)))
      return false;
  }
  return true;
}

}  // namespace mdlAfterSaveEquip
