/*
 * Runs three batch commands on the asset tables: marking assets as scrapped, recalculating rent
 * and creating detail rows. Each command does its work inside Trapped, which turns an error into a
 * log entry and -1, and makes its changes in one transaction that is committed only after the last
 * row. The user is told the outcome by message box, but an error is only logged. All of them need
 * an open data file; creating detail rows also needs the configuration database, which names the
 * target table.
 */
#include "lists/mdlEquip.h"

#include <QDateTime>
#include <cmath>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "lists/ListsDb.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "system/mdlNewID.h"
#include "system/SysGlobals.h"

namespace mdlSystem {

namespace equip_detail {

using lists_detail::ExecOrRaise;
using lists_detail::OpenOrRaise;

const QString kEquipSource = QStringLiteral("mdlSystem");
const QString kScrapped = QStringLiteral("已报废");

// Raises instead of returning null, so a command started without a data file ends as a logged
// error with -1.
DataLink& DataFile() {
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置"));
  return *gSys.DB;
}

// Runs body; an error is logged with the statement being worked on and gives -1.
template <class F>
int Trapped(const QString& procedure, QString& context, F&& body) {
  int result = -1;
  CaughtError err;
  if (!TryRun([&] { result = body(); }, &err)) {
    LogTrappedError(kEquipSource, procedure, context, err.number, err.description);
    return -1;
  }
  return result;
}

// Raising on a value that is no date ends the whole command before its commit, so one bad date
// stops the batch for all assets.
QDateTime DateOrRaise(const QVariant& v) {
  bool ok = false;
  const QDateTime d = vb::CDate(v, &ok);
  if (!ok) RaiseError(VbErr::TypeMismatch, QStringLiteral("类型不匹配"));
  return d;
}

}  // namespace equip_detail

// Each field is read in its own ResumeNext, so a column that cannot be read leaves just that field
// empty and the others are still filled.
TableAutoCodeInfo GetTableAutoCodeInfo(qint32 lngGridType) {
  TableAutoCodeInfo info;
  ResumeNext([&] {
    if (!gDbSys) return;
    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From DBTblList Where ID= ") + QString::number(lngGridType));
    if (!rs || rs->Eof()) return;
    ResumeNext([&] { info.tblName = vb::CStr(rs->Value(QStringLiteral("tblName"))); });
    ResumeNext([&] { info.AutoCode = vb::CStr(rs->Value(QStringLiteral("AutoCode"))); });
    ResumeNext([&] { info.PreCode = vb::CStr(rs->Value(QStringLiteral("PreCode"))); });
    ResumeNext([&] { info.Format = vb::CStr(rs->Value(QStringLiteral("Format"))); });
    ResumeNext([&] { info.DateField = vb::CStr(rs->Value(QStringLiteral("DateField"))); });
  });
  return info;
}

int EquipAutoBF() {
  using namespace equip_detail;
  WaitCursor busy;
  QString context;
  QString report;
  const int count = Trapped(QStringLiteral("EquipAutoBF"), context, [&] {
    DataLink& db = DataFile();
    // The end of the service life is worked out here, the same way for both engines: a file
    // data file compares with today's date, the server with the current moment. An asset
    // whose state was never set counts as in use.
    const QDateTime now = db.DBType == 1 ? QDateTime::currentDateTime() : QDateTime(QDate::currentDate(), QTime(0, 0));
    // The Null test is needed because in SQL a Null state compared with <> is not true, and such
    // assets would drop out of the selection.
    context = QStringLiteral("select ID,Code,Name,BeginDate,UseYears from EquipMent where (UseState Is Null Or UseState<>") +
              SqlStr(kScrapped) + QStringLiteral(") Order By ID");
    RecordsetPtr rs = OpenOrRaise(db, context);
    TransScope trans(db);
    trans.RaiseIfNotActive(kEquipSource);
    int n = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
      // An asset without a start date has no end of service life and is passed over, not treated
      // as an error.
      if (vb::CStr(rs->Value(QStringLiteral("BeginDate"))).isEmpty()) continue;
      const QDateTime begin = DateOrRaise(rs->Value(QStringLiteral("BeginDate")));
      // Years are counted as 365 days and may be fractional: 1.5 years gives 547.5 days, or
      // 47304000 seconds. Leap days are not added, so one year from 2020-01-01 ends on 2020-12-31.
      const double days = vb::CDbl(rs->Value(QStringLiteral("UseYears"))) * 365;
      // The end itself does not count as past. With today's date at midnight as the reference, an
      // asset ending on 2020-12-31 at 00:00 is scrapped from 2021-01-01 on.
      if (!(now > begin.addSecs(qint64(std::llround(days * 86400))))) continue;
      context = QStringLiteral("Update EquipMent Set UseState=") + SqlStr(kScrapped) + QStringLiteral(" Where ID=") +
                QString::number(vb::CLng(rs->Value(QStringLiteral("ID"))));
      ExecOrRaise(db, context);
      ++n;
      report += QLatin1Char('[') + vb::CStr(rs->Value(QStringLiteral("Code"))) + QLatin1Char(']') +
                vb::CStr(rs->Value(QStringLiteral("Name"))) + QLatin1Char('\n');
    }
    trans.CommitOrRaise(kEquipSource);
    return n;
  });
  // The message boxes come after the trapped part, so no transaction is open while the user reads
  // them.
  if (count < 0) return count;
  if (count == 0)
    MsgBox(QStringLiteral("无有效的报废资产信息！"), vbExclamation);
  else
    MsgBox(QStringLiteral("自动报废成功，共报废 ") + QString::number(count) + QStringLiteral("个资产！\n") + report,
           vbExclamation);
  return count;
}

// SumRent is overwritten with a figure worked out from the lending date, not increased, so running
// the command twice on one day gives the same result.
int EquipAutoCalcRent() {
  using namespace equip_detail;
  WaitCursor busy;
  QString context;
  const int count = Trapped(QStringLiteral("EquipAutoCalcRent"), context, [&] {
    DataLink& db = DataFile();
    context = QStringLiteral(
        "Select M.DayRent,P.ObjID,P.ID,P.JCDate From v_EquipMent As M Inner Join Equip_IO As P On M.ID=P.ObjID "
        "Where P.ZCIOType='借出'");
    RecordsetPtr rs = OpenOrRaise(db, context);
    const QDate today = QDate::currentDate();
    TransScope trans(db);
    trans.RaiseIfNotActive(kEquipSource);
    int n = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
      // Only the calendar dates count. Lent on 3 March at 23:00 and calculated on 5 March at 08:00
      // makes 2 days, so a day rent of 15 gives 30; on the day of lending the rent is 0.
      const qint64 days = DateOrRaise(rs->Value(QStringLiteral("JCDate"))).date().daysTo(today);
      const double rent = double(days) * vb::CDbl(rs->Value(QStringLiteral("DayRent")));
      context = QStringLiteral("Update Equip_IO Set SumRent=") + vb::CStr(rent) + QStringLiteral(" Where ID=") +
                QString::number(vb::CLng(rs->Value(QStringLiteral("ID")))) + QStringLiteral(" And ObjID=") +
                QString::number(vb::CLng(rs->Value(QStringLiteral("ObjID"))));
      ExecOrRaise(db, context);
      ++n;
    }
    trans.CommitOrRaise(kEquipSource);
    return n;
  });
  if (count < 0) return count;
  if (count == 0)
    MsgBox(QStringLiteral("无有效的资产借出信息！"), vbExclamation);
  else
    MsgBox(QStringLiteral("自动计算日租金成功，共有 ") + QString::number(count) + QStringLiteral("个资产！"), vbExclamation);
  return count;
}

// All refusals are decided before the transaction starts, so a message to the user never holds one
// open. The order is: selected row, asset record, approval status, code, table name, then the
// inserts.
int EquipAutoBuildFS(FlexGrid* grdList, qint32 lngGridType) {
  using namespace equip_detail;
  if (!grdList) return 0;
  WaitCursor busy;
  QString context;
  // Set before each refusal message so that the command returns 0 for a refusal even if an error
  // follows inside the trapped part.
  bool refused = false;
  const int count = Trapped(QStringLiteral("EquipAutoBuildFS"), context, [&]() -> int {
    // With the current row in the fixed heading rows there is no asset to work on, and the command
    // ends without a message.
    if (grdList->Row() < grdList->FixedRows()) return 0;
    const qint32 assetID = qint32(vb::Val(grdList->TextMatrix(grdList->Row(), grdList->ColIndex(QStringLiteral("ID")))));
    if (assetID < 1) {
      refused = true;
      MsgBox(QStringLiteral("请选定资产！"), vbExclamation);
      return 0;
    }
    const QString table = GetTableAutoCodeInfo(lngGridType).tblName;
    DataLink& db = DataFile();
    RecordsetPtr asset = OpenOrRaise(db, QStringLiteral("Select * From EquipMent Where ID=") + QString::number(assetID));
    if (asset->Eof()) RaiseError(VbErr::AdoNoCurrentRecord, QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前记录已被删除"));
    // In the default rounding mode halves go to the even number, so 2.5 makes 2 rows and 3.5 makes
    // 4.
    const qint64 amount = qint64(std::nearbyint(vb::CDbl(asset->Value(QStringLiteral("Amount")))));
    if (vb::CStr(asset->Value(QStringLiteral("AuthStatus"))) != QStringLiteral("未提交/未通过")) {
      refused = true;
      MsgBox(QStringLiteral("只有未提交未审核状态才能做生成操作,切勿重复生成资产明细！"), vbExclamation);
      return 0;
    }
    const QString code = vb::CStr(asset->Value(QStringLiteral("Code")));
    if (code.isEmpty()) {
      refused = true;
      MsgBox(QStringLiteral("资产编码不能为空！"), vbExclamation);
      return 0;
    }
    context = QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1");
    // The table name comes from configuration: only a plain name enters SQL text.
    if (!IsPlainSqlName(table)) RaiseError(VbErr::AdoBadArgument, QStringLiteral("表名无效: ") + table);
    // Opening the table without rows shows that it can be read before any IDs are requested for
    // it.
    OpenOrRaise(db, context);
    TransScope trans(db);
    trans.RaiseIfNotActive(kEquipSource);
    // One call requests the whole block, and the loop counts on the numbers being consecutive:
    // with first 501 and an amount of 3, the rows get 501, 502 and 503.
    const qint32 first = mdlIndex::GetNewIDs(db, table, qint32(amount));
    for (qint64 k = 1; k <= amount; ++k) {
      // Every row stands for one unit, hence the fixed Amount of 1. The running number is padded
      // to at least three digits: code A01 gives A01007 for the seventh unit, and the thousandth
      // gets four digits, A011000.
      ExecOrRaise(db, QStringLiteral("Insert Into ") + table +
                          QStringLiteral(" (ID, ObjID, Code, BarCode, Address, CKName, Amount, LYType, DBState) Values (") +
                          QString::number(first + k - 1) + QStringLiteral(", ") + QString::number(assetID) +
                          QStringLiteral(", ") + SqlStr(code) + QStringLiteral(", ") +
                          SqlStr(code + QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0'))) + QStringLiteral(", ") +
                          SqlStr(vb::CStr(asset->Value(QStringLiteral("Address")))) + QStringLiteral(", ") +
                          SqlStr(vb::CStr(asset->Value(QStringLiteral("CKName")))) +
                          QStringLiteral(", 1, '入库', '调拨中')"));
    }
    trans.CommitOrRaise(kEquipSource);
    if (amount < 0)
      MsgBox(QStringLiteral("无有效生成资产！"), vbExclamation);
    else
      MsgBox(QStringLiteral("自动生成，共有 ") + QString::number(amount) + QStringLiteral("个资产！"), vbExclamation);
    // A negative amount is returned as 0, because callers read -1 as an error.
    return int(qMax<qint64>(amount, 0));
  });
  return refused ? 0 : count;
}

}  // namespace mdlSystem
