// Deposit rows of a stay and the stay's deposit total.
#include "venue/mdlHotelYJ.h"

#include "bills/mdlJxcLookup.h"
#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "system/SysGlobals.h"
#include "system/mdlNewID.h"
#include "venue/clsHotel.h"
#include "venue/mdlHotelDb.h"

namespace mdlHotel {

namespace {

const QString yjProc = QStringLiteral("HotelAddYJ");

// The reason goes out twice: bare as the failure's detail, and behind a "deposit not saved" prefix
// as the text for the user. Callers return its result directly as their own answer.
bool yjFail(const mdlJxc::OrderNotify& notify, const QString& stay, const QString& why) {
  return mdlJxc::ReportRuleFailure(notify, yjProc, stay, why, QStringLiteral("押金没有保存：") + why);
}

}  // namespace

// mHotel.YJMoney changes meaning here: on entry it is the amount of this one receipt, on success
// it is the stay's whole deposit. Booking the same object again without resetting it would
// therefore book the total as a new deposit. Each early return leaves before t.Commit(), so the
// delete and insert are not kept.
bool HotelAddYJ(clsHotel& mHotel, const QString& stayBillCode, const mdlJxc::OrderNotify& notify) {
  if (!gSys.DB) return yjFail(notify, stayBillCode, QStringLiteral("没有打开数据文件"));
  DataLink& db = *gSys.DB;
  TransScope t(db);
  if (!t.Active()) return yjFail(notify, stayBillCode, db.LastError());

  // Must run before the sum below, or a rebooked receipt would count its own earlier amount. With
  // 200 in other rows and an old refund of -50 under this code, a new refund of -200 sees 200 held
  // and passes; with the old row still there it would see 150 and be refused.
  if (!db.ExecuteBound(QStringLiteral("Delete From Hotel_YJGL Where BillCode=?"), {mHotel.BillCode}))
    return yjFail(notify, stayBillCode, db.LastError());
  if (mHotel.YJMoney < 0) {
    bool ok = false;
    const double held = mdlJxc::GetSumByWhere(db, QStringLiteral("Hotel_YJGL"), QStringLiteral("TotalPrice"),
                                              QStringLiteral("RelBillCode=") + SqlStr(stayBillCode), &ok);
    if (!ok) return yjFail(notify, stayBillCode, db.LastError());
    // Cents decide: a refund of the whole deposit passes whatever the binary sum says.
    if (Decimal::Round(held + mHotel.YJMoney, 2) < 0)
      return mdlJxc::ReportRuleFailure(notify, yjProc, stayBillCode, QStringLiteral("refund above the deposit"),
                                       QStringLiteral("退押金金额不能大于已交押金[") + Decimal::NumText(held) +
                                           QStringLiteral("]！"));
  }
  // The condition is never true, so this fetches no rows and just supplies the columns for AddNew.
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From Hotel_YJGL Where 1=-1"));
  if (!rs) return yjFail(notify, stayBillCode, db.LastError());
  qint32 id = 0;
  // GetNewID reports failure by throwing; it is turned into the false answer the other steps give.
  try {
    id = mdlIndex::GetNewID(db, QStringLiteral("Hotel_YJGL"));
  } catch (const VbError& e) {
    return yjFail(notify, stayBillCode, e.Description);
  }
  if (!rs->AddNew()) return yjFail(notify, stayBillCode, rs->LastError());
  if (!mHotel.Serial(false, rs.get())) {
    rs->CancelUpdate();
    return yjFail(notify, stayBillCode, mHotel.SerialErrors().join(QStringLiteral("、")));
  }
  // A refund is recorded as cash whatever the unit's payment mode; mHotel.SKMode itself stays
  // unchanged.
  const bool cash = mHotel.SKMode.isEmpty() || mHotel.YJMoney < 0;
  const QList<std::pair<QString, QVariant>> set{
      {QStringLiteral("ID"), id},
      {QStringLiteral("RelBillCode"), stayBillCode},
      {QStringLiteral("TotalPrice"), mHotel.YJMoney},
      {QStringLiteral("SKMode"), cash ? QStringLiteral("现金") : mHotel.SKMode},
      {QStringLiteral("BillDate"), clsHotel::NowText()},
  };
  // Written after Serial so that these values win over whatever the unit put in the same columns.
  for (const auto& [column, value] : set) {
    Field* f = rs->Fields(column);
    if (!f || !f->SetValue(value)) {
      rs->CancelUpdate();
      return yjFail(notify, stayBillCode, QStringLiteral("Hotel_YJGL.") + column + QStringLiteral(" ") + rs->LastError());
    }
  }
  if (!rs->Update()) {
    // Read before CancelUpdate, which could otherwise replace the error text.
    const QString why = rs->LastError();
    rs->CancelUpdate();
    return yjFail(notify, stayBillCode, why);
  }

  if (!db.ExecuteBound(QStringLiteral("Update Hotel_BKKD Set YZDays=YZDays+? Where BillCode=?"),
                       {mHotel.XZDays, stayBillCode}))
    return yjFail(notify, stayBillCode, db.LastError());
  bool ok = false;
  // Summed afresh from the rows, now including the new one: rows of 300 and -100 give 200.
  const double total = mdlJxc::GetSumByWhere(db, QStringLiteral("Hotel_YJGL"), QStringLiteral("TotalPrice"),
                                             QStringLiteral("RelBillCode=") + SqlStr(stayBillCode), &ok);
  if (!ok) return yjFail(notify, stayBillCode, db.LastError());
  // The deposit of a code several units were opened under is kept on its first stay.
  const QStringList keep = CodeMoneySql({QStringLiteral("YJMoney")});
  if (!db.ExecuteBound(keep[0], {total, stayBillCode, stayBillCode}) ||
      !db.ExecuteBound(keep[1], {stayBillCode, stayBillCode}) || !t.Commit())
    return yjFail(notify, stayBillCode, db.LastError());
  // Assigned after the commit, so a failed booking leaves the caller's amount as it was.
  mHotel.YJMoney = total;
  return true;
}

}  // namespace mdlHotel
