// After-save rules of the equipment module.
#include "rules/mdlAfterSaveEquip.h"

#include <QDateTime>
#include <QStringList>

#include "approval/mdlAuthAfter.h"
#include "common/Vb.h"
#include "rules/mdlAfterSave.h"
#include "rules/mdlAfterSaveEquipSql.h"
#include "platform/db/SqlQuote.h"
#include "system/SysGlobals.h"

namespace mdlAfterSave {

using equip::DateSql;
using equip::RsWhole;

namespace {

// The cost booking that ends several rules. A delete from a property page (ID 0) instead drops
// the cost rows whose source row is gone, so the statistics stop counting deleted repairs.
bool EqBookCost(AfterSaveRun& r) {
  return r.ID() > 0 ? mdlControl::EquipBookCost(r, r.Table(), r.ID())
                    : r.ObjID() <= 0 || mdlControl::EquipDropOrphanCosts(r, r.Table(), r.ObjID());
}

// The handover statements: table, column, and the handover row's old and new name.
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

}  // namespace

// The latest approval row of a transfer bill gives the bill its approval state; the bill is
// stamped with the time and the user of this save.
bool Rule_EQUIP_DBAUTH(AfterSaveRun& r) {
  RecordsetPtr rs = r.Latest(r.Table(), r.ObjID(), QStringLiteral("FlowCurNo"));
  if (!rs) return false;
  if (!HasRow(rs.get())) return true;
  Recordset* row = rs.get();
  const QString now = vb::FormatDateTimeYMDHMS(QDateTime::currentDateTime());
  return r.Exec(QStringLiteral("Update Equip_DBM Set AuthResult=") + SqlStr(RsText(row, QStringLiteral("AuthResult"))) +
                QStringLiteral(", FlowState =") + SqlStr(RsText(row, QStringLiteral("FlowState"))) +
                QStringLiteral(",FlowCurStep =") + QString::number(RsWhole(row, QStringLiteral("FlowCurStep"))) +
                QStringLiteral(" ,FlowCurNo =") + QString::number(RsWhole(row, QStringLiteral("FlowCurNo"))) +
                WhereID(r.ObjID())) &&
         r.Exec(QStringLiteral("Update Equip_DBM Set AuthDate=") + SqlStr(now) + QStringLiteral(", AuthMan=") +
                SqlStr(gSys.UserName) + QStringLiteral(", AuthManList=") +
                SqlStr(RsText(row, QStringLiteral("AuthManList"))) + WhereID(r.ObjID()));
}

// The item's last repair date is its latest repair's date; the next repair is due WXPeriod
// months after it, or after the start of use when the item was never repaired. The database
// adds the months (clamping to the month's end on both kinds); an item without period or
// start date keeps its next date rather than get an empty one.
bool Rule_EQUIP_WX(AfterSaveRun& r) {
  RecordsetPtr rs = r.Latest(QStringLiteral("Equip_WX"), r.ObjID(), QStringLiteral("WXDate"));
  if (!rs) return false;
  const QString last = DateSql(HasRow(rs.get()) ? rs->Value(QStringLiteral("WXDate")) : QVariant());
  if (!last.isEmpty() && !r.Exec(QStringLiteral("Update EquipMent Set EditDate =") + last + WhereID(r.ObjID())))
    return false;
  // The server's DateAdd takes the months as a decimal; a period column of reals is cast to one.
  const QString add = r.IsServer() ? QStringLiteral("DateAdd(Month,Cast(WXPeriod As Decimal(18,4)),")
                                   : QStringLiteral("DateAdd('m',WXPeriod,");
  const QString id = QString::number(r.ObjID());
  return r.Exec(QStringLiteral("Update EquipMent Set WXDateN =") + add +
                QStringLiteral("BeginDate) Where EditDate is null And BeginDate is not null "
                               "And WXPeriod is not null And ID=") + id) &&
         r.Exec(QStringLiteral("Update EquipMent Set WXDateN =") + add +
                QStringLiteral("EditDate) Where EditDate is not null And WXPeriod is not null And ID=") + id) &&
         EqBookCost(r);
}

bool Rule_EQUIP_RY(AfterSaveRun& r) { return EqBookCost(r); }

bool Rule_EQUIP_SG(AfterSaveRun& r) {
  return r.Exec(QStringLiteral("Update Equip_SG Set SGSumFY=Coalesce(TJFY,0)+Coalesce(SGSHMoney,0)") +
                WhereID(r.ID())) &&
         EqBookCost(r);
}

// The saved maintenance row is next due BYPeriod months after the date on the panel; the item
// carries the latest next date of all its maintenance rows.
bool Rule_EQUIP_BY(AfterSaveRun& r) {
  bool isDate = false;
  const QDateTime shown = vb::CDate(r.PanelText(QStringLiteral("BYDate")), &isDate);
  if (isDate && shown.isValid() && r.ID() > 0) {
    RecordsetPtr item = r.RsByID(r.ObjID(), QStringLiteral("Equipment"));
    if (!item) return false;
    const QDate next = AddMonths(shown.date(), int(RsWhole(item.get(), QStringLiteral("BYPeriod"))));
    if (!r.Exec(QStringLiteral("Update Equip_BY Set  BYDateN=") + DateSql(QDateTime(next, QTime(0, 0))) +
                WhereID(r.ID())))
      return false;
  }
  RecordsetPtr rs = r.Latest(QStringLiteral("Equip_BY"), r.ObjID(), QStringLiteral("BYDateN"));
  if (!rs) return false;
  const QString next = DateSql(HasRow(rs.get()) ? rs->Value(QStringLiteral("BYDateN")) : QVariant());
  return next.isEmpty() || r.Exec(QStringLiteral("Update EquipMent Set BYDateN =") + next + WhereID(r.ObjID()));
}

// The latest issue or lending row decides the item's use state: issued or lent while such a
// row is the latest, normal after a return.
bool Rule_EQUIP_IO(AfterSaveRun& r) {
  RecordsetPtr rs = r.Latest(QStringLiteral("Equip_IO"), r.ObjID(), QStringLiteral("JCDate"));
  if (!rs) return false;
  if (!HasRow(rs.get())) return true;
  QString state = RsText(rs.get(), QStringLiteral("ZCIOType"));
  if (state != QStringLiteral("出库") && state != QStringLiteral("借出")) state = QStringLiteral("正常");
  return r.Exec(QStringLiteral("Update EquipMent Set UseState =") + SqlStr(state) + WhereID(r.ObjID()));
}

// The latest transfer gives the item its department, keeper, site, team and project.
bool Rule_EQUIP_DBGL(AfterSaveRun& r) {
  RecordsetPtr rs = r.Latest(QStringLiteral("EQUIP_DBGL"), r.ObjID(), QStringLiteral("DBDate"));
  if (!rs) return false;
  if (!HasRow(rs.get())) return true;
  Recordset* row = rs.get();
  return r.Exec(QStringLiteral("Update EquipMent Set UseDepartment =") + SqlStr(RsText(row, QStringLiteral("NewDepartment"))) +
                QStringLiteral(" ,BGMan=") + SqlStr(RsText(row, QStringLiteral("NewBGMan"))) +
                QStringLiteral(",Address=") + SqlStr(RsText(row, QStringLiteral("NewAddress"))) + WhereID(r.ObjID())) &&
         r.Exec(QStringLiteral("Update EquipMent Set UseTeam =") + SqlStr(RsText(row, QStringLiteral("NewTeam"))) +
                QStringLiteral(" ,ProjName=") + SqlStr(RsText(row, QStringLiteral("NewProjName"))) +
                WhereID(r.ObjID()));
}

// The ratios of a running-statistics row, in this order because YHJC uses the new YHYX and
// JCJE the new JCRY. A zero divisor leaves its ratio as it was; empty operands count as 0 and
// every division is a real one on both database kinds.
bool Rule_EQUIP_DAYS(AfterSaveRun& r) {
  static const char* const kSteps[] = {
      " Set PerCQ = 1.0*Coalesce(CQDays,0)/ZDDays Where ZDDays<>0 And ID=",
      " Set PerWH = 1.0*(ZDDays-Coalesce(WXDays,0))/ZDDays Where ZDDays<>0 And ID=",
      " Set YHYX = 1.0*Coalesce(Amount,0)/LJYZHours Where LJYZHours<>0 And ID=",
      " Set YHJC = Coalesce(YHYX,0)-Coalesce(YHED,0) Where ID=",
      " Set JCRY = Coalesce(YHED,0)*Coalesce(LJYZHours,0)/100.0-Coalesce(Amount,0) Where ID=",
      " Set JCJE = Coalesce(JCRY,0)*Coalesce(Price,0) Where ID=",
      " Set YZMoney = Coalesce(LJYZHours,0)*Coalesce(PriceED,0) Where ID=",
  };
  for (const char* step : kSteps)
    if (!r.Exec(QStringLiteral("Update Equip_Days") + QLatin1String(step) + QString::number(r.ID()))) return false;
  return EqBookCost(r);
}

bool Rule_EQUIP_FYM(AfterSaveRun& r) { return EqBookCost(r); }

bool Rule_EQUIP_ZJDETAIL(AfterSaveRun& r) { return EqBookCost(r); }

// Marks every bill a summary lists. The table and the ID list come from a stored row, so they
// are checked to be a plain table name and whole numbers before they reach SQL.
bool Rule_EQUIP_LSM(AfterSaveRun& r) {
  RecordsetPtr rs = r.RsByID(r.ID(), QStringLiteral("Equip_LSM"));
  if (!rs) return false;
  if (!HasRow(rs.get())) return true;
  const QString list = RsText(rs.get(), QStringLiteral("ObjIDList"));
  QList<qint64> parsed;
  if (!mdlDoc::ParseIDList(list, &parsed)) return r.Fail(QStringLiteral("汇总单的单据列表不是编号列表：") + list);
  if (parsed.isEmpty()) return true;
  QStringList ids;
  for (const qint64 id : parsed) ids << QString::number(id);
  const QString table = RsText(rs.get(), QStringLiteral("tblName")).trimmed();
  return r.CheckName(table) &&
         r.Exec(QStringLiteral("Update ") + table + QStringLiteral(" Set CWFlag=") + QString::number(kSummarisedFlag) +
                QStringLiteral(" Where ID In (") + ids.join(QLatin1Char(',')) + QLatin1Char(')'));
}

// Hands every record of one person over to another, in the items and the asset bills. A pair
// whose old name is empty is passed over: it would hand over every record without a person.
bool Rule_EQUIP_ZCJJ(AfterSaveRun& r) {
  RecordsetPtr rs = r.RsByID(r.ID(), QStringLiteral("Equip_ZCJJ"));
  if (!rs) return false;
  if (!HasRow(rs.get())) return true;
  for (const EqRename& s : kEqRenames) {
    const QString oldName = RsText(rs.get(), QLatin1String(s.oldCol));
    if (oldName.isEmpty()) continue;
    const QString column = QLatin1String(s.column);
    if (!r.Exec(QStringLiteral("Update ") + QLatin1String(s.table) + QStringLiteral(" Set ") + column + QLatin1Char('=') +
                SqlStr(RsText(rs.get(), QLatin1String(s.newCol))) + QStringLiteral(" Where ") + column +
                QLatin1Char('=') + SqlStr(oldName)))
      return false;
  }
  return true;
}

}  // namespace mdlAfterSave
