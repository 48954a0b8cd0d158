// Venue procedures: kinds, totals, consumption lines, make-up line, technicians, timing.
#include "venue/mdlHotel.h"

#include <QDateTime>
#include <QSet>
#include <cmath>

#include "bills/OrderModel.h"
#include "bills/mdlJxcLog.h"
#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "goods/mdlMtl.h"
#include "grid/MtlNotifier.h"
#include "grid/clsMtl.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlNewID.h"
#include "system/mdlWriteFault.h"
#include "venue/clsHotel.h"
#include "venue/mdlHotelDb.h"

namespace mdlHotel {

namespace {

const QString kHotelSource = QStringLiteral("mdlHotel");

// HotelExec and HotelStore raise this through StatementDone after a success; opening a recordset
// does not.
int gStatementCount = 0;

}  // namespace

// ---- shared database steps of the venue procedures and saves ----

bool HotelFail(const QString& proc, const QString& context, const QString& why, const QString& message) {
  // Logs the failure and returns false, so a caller can report and leave in one statement. An
  // empty message means log only, with no notice to the user.
  LogTrappedError(kHotelSource, proc, context, VbErr::AdoFailed, why);
  if (!message.isEmpty()) mdlMtl::MtlNotify(message);
  return false;
}

// The raw reason goes to the log, while the user gets the text that WriteFailureReason makes of
// it.
bool HotelDbFail(const QString& proc, const QString& context, const QString& why) {
  return HotelFail(proc, context, why, mdlSystem::WriteFailureReason(why));
}

// Values are bound to the question marks in list order. The connection must exist, as it is
// dereferenced without a test.
bool HotelExec(const QString& proc, const QString& sql, const QVariantList& params) {
  DataLink& db = *gSys.DB;
  if (!db.ExecuteBound(sql, params)) return HotelDbFail(proc, sql, db.LastError());
  StatementDone();
  return true;
}

bool HotelStore(const QString& proc, Recordset& rs, const QString& context) {
  if (!rs.Update()) return HotelDbFail(proc, context, rs.LastError());
  StatementDone();
  return true;
}

// A null result has already been logged and reported, so callers just return false and must not
// report it again.
RecordsetPtr HotelOpen(const QString& proc, const QString& sql) {
  DataLink& db = *gSys.DB;
  RecordsetPtr rs = db.OpenRs(sql);
  if (!rs) HotelDbFail(proc, sql, db.LastError());
  return rs;
}

// Turns the VbError exception into the false result the other steps use; on failure the target id
// is left as it was.
bool HotelNewID(const QString& proc, const QString& table, qint32* id) {
  try {
    *id = mdlIndex::GetNewID(*gSys.DB, table);
    return true;
  } catch (const VbError& e) {
    return HotelDbFail(proc, table, e.Description);
  }
}

// Table names cannot be bound as parameters and are joined into the SQL text, so they must pass
// this test first.
bool CheckTableName(const QString& proc, const QString& table) {
  if (IsPlainSqlName(table)) return true;
  return HotelFail(proc, table, QStringLiteral("table name ") + table, QStringLiteral("表名无效：") + table);
}

// A Sum over no rows is NULL in SQL; it counts as 0 here.
double NumOf(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// The count rises before the hook runs, so the hook sees 1 for the first statement after a reset.
void StatementDone() {
  ++gStatementCount;
  if (VenueStatementHook()) VenueStatementHook()(gStatementCount);
}

// Builds a pair of updates: the first writes the money to the first stay of a code, the second
// zeroes it on the code's other stays. Columns A and B give "A=?,B=?" and "A=0,B=0". CalcHotel
// binds the bill code twice per statement, once for BillCode and once for the first-stay
// condition.
QStringList CodeMoneySql(const QStringList& columns) {
  QStringList set, zero;
  for (const QString& c : columns) {
    set << c + QStringLiteral("=?");
    zero << c + QStringLiteral("=0");
  }
  const QString update = QStringLiteral("Update Hotel_BKKD Set ");
  return {update + set.join(QLatin1Char(',')) + QStringLiteral(" Where BillCode=? And ") + kFirstStayOfCode,
          update + zero.join(QLatin1Char(',')) + QStringLiteral(" Where BillCode=? And Not ") + kFirstStayOfCode};
}

// ---- public procedures ----

StatementHook& VenueStatementHook() {
  // Created on first use and returned by reference, so a caller installs a hook by assigning to
  // the result.
  static StatementHook hook;
  return hook;
}

void ResetStatementCount() { gStatementCount = 0; }

QString NowText() { return clsHotel::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Adds a tail chosen by the command to a base chosen by the product: command 1164 with gSoftID 22
// and no hotel flag gives 2203. An unlisted command gives 0, which callers must not take for a
// kind.
qint32 GetHotelOrderType(qint32 msgID, qint32 hotelFlag) {
  // Last two digits of the kind by command; 1180 has its own column values.
  qint32 tail = 0;
  switch (msgID) {
    case 1162: tail = 2; break;
    case 1163: tail = 1; break;
    case 1164: tail = 3; break;
    case 1165: tail = 4; break;
    case 1166: tail = 5; break;
    case 1167: tail = 6; break;
    case 1168: tail = 7; break;
    case 1171: tail = 10; break;
    case 1173: tail = 8; break;
    case 1180: tail = 9; break;
    case 1194: tail = 13; break;
    default: return 0;
  }
  qint32 base = 2600;
  // A nonzero hotel flag wins over gSoftID, so a product 22 or 24 unit with the flag set still
  // gets the 2100 base.
  if (gSoftID == 21 || hotelFlag != 0)
    base = 2100;
  else if (gSoftID == 22)
    base = 2200;
  else if (gSoftID == 24)
    base = 2400;
  // Command 1180 gives 2209 for the 2100, 2200 and 2400 bases alike; only the 2600 base reaches
  // the sum below, giving 2609.
  if (msgID == 1180 && base != 2600) return 2209;
  return base + tail;
}

// Sums the bill's consumption lines again and stores the result on the code's first stay. The
// passed unit is optional and changes only after both updates succeed. No transaction is opened
// here, so a caller that needs the two updates to stand or fall together must hold one.
bool CalcHotel(const QString& billCode, clsHotel* hotel) {
  const QString proc = QStringLiteral("CalcHotel");
  RecordsetPtr rs = HotelOpen(proc, QStringLiteral("Select Sum(SumP) as SumPrice,Sum(Amount*OriginPrice) As SumHK "
                                                   "From v_HotelXF Where BillCode=") +
                                        SqlStr(billCode));
  if (!rs) return false;
  double sumPrice = 0, sumHK = 0;
  // A Sum without grouping returns one row even when the bill has no lines, so a bill whose lines
  // were all deleted is written back as zero.
  if (!rs->Eof()) {
    sumPrice = NumOf(rs->Value(QStringLiteral("SumPrice")));
    sumHK = NumOf(rs->Value(QStringLiteral("SumHK")));
    const QStringList sql = CodeMoneySql({QStringLiteral("TotalSumHK"), QStringLiteral("TotalPrice")});
    if (!HotelExec(proc, sql[0], {sumHK, sumPrice, billCode, billCode}) || !HotelExec(proc, sql[1], {billCode, billCode}))
      return false;
  }
  if (hotel) {
    hotel->TotalPrice = sumPrice;
    hotel->TotalSumHK = sumHK;
  }
  return true;
}

// Totals the open units linked to this one and puts the sums into the passed unit. Its fields are
// set after the loop, so a failed read or recalculation leaves them unchanged.
bool CalcHotels(clsHotel& hotel, bool recalcEach, const QString& unitTable) {
  const QString proc = QStringLiteral("CalcHotels");
  if (!CheckTableName(proc, unitTable)) return false;
  const QString id = QString::number(hotel.ID);
  QString sql;
  if (hotel.ParentID != 0) {
    const QString parent = QString::number(hotel.ParentID);
    // For unit 12 under parent 5 this finds 5, 12 and the children of either, so a child unit
    // yields the family's total. Units whose State is not 1 are left out, including the passed
    // one.
    sql = QStringLiteral("Select * From %3 Where State=1 And (ParentID=%1 Or ParentID=%2 Or ID=%1 Or ID=%2) "
                         "Order By ObjID,OrderNo")
              .arg(id, parent, unitTable);
  } else {
    sql = QStringLiteral("Select * From %2 Where State=1 And (ParentID=%1 Or ID=%1) Order By ObjID,OrderNo").arg(id, unitTable);
  }
  RecordsetPtr units = HotelOpen(proc, sql);
  if (!units) return false;
  double sumYJ = 0, sumPrice = 0, sumHK = 0;
  // The units of one opening share their code: its money counts once, read from the code's
  // first stay, which keeps it.
  QSet<QString> counted;
  for (; !units->Eof(); units->MoveNext()) {
    const QString billCode = units->Value(QStringLiteral("BillCode")).toString();
    // Three units sharing a code with a stored total of 300 add 300, not 900.
    if (counted.contains(billCode)) continue;
    counted.insert(billCode);
    // Must run before the stay is read below, or the sums would use the old stored totals.
    if (recalcEach && !CalcHotel(billCode, nullptr)) return false;
    RecordsetPtr stay = HotelOpen(proc, QStringLiteral("Select YJMoney,TotalPrice,TotalSumHK From Hotel_BKKD Where BillCode=") +
                                            SqlStr(billCode) + QStringLiteral(" Order By ID"));
    if (!stay) return false;
    if (stay->Eof()) continue;
    sumYJ += NumOf(stay->Value(QStringLiteral("YJMoney")));
    sumPrice += NumOf(stay->Value(QStringLiteral("TotalPrice")));
    sumHK += NumOf(stay->Value(QStringLiteral("TotalSumHK")));
  }
  hotel.TotalPrice = Decimal::Round(sumPrice, 2);
  hotel.YJMoney = sumYJ;
  hotel.TotalSumHK = sumHK;
  return true;
}

// Fills the grid from the bill's stored lines, after the rows already there unless clear is set.
bool LoadPropMtlRs(FlexGrid* grid, const QString& table, const QString& billCode, bool clear) {
  const QString proc = QStringLiteral("LoadPropMtlRs");
  if (!grid || !CheckTableName(proc, table)) return false;
  RecordsetPtr rs =
      HotelOpen(proc, QStringLiteral("Select * From ") + table + QStringLiteral(" Where BillCode=") + SqlStr(billCode) +
                          QStringLiteral(" Order By OrderNo"));
  if (!rs) return false;
  // The clearing waits until the query has opened, so a failed read keeps the rows the user had.
  if (clear) grid->SetRows(grid->FixedRows());
  // XFDate and XFRemark are asked for only when reading this view; other tables need not have
  // those columns.
  const bool fromView = table == QLatin1String("v_HotelXF");
  for (; !rs->Eof(); rs->MoveNext()) {
    const int row = grid->Rows();
    grid->SetRows(row + 1);
    auto mtl = std::make_shared<clsMtl>();
    mtl->Serial(true, rs.get());
    if (fromView && !rs->Value(QStringLiteral("XFDate")).toString().isEmpty())
      mtl->Remark = rs->Value(QStringLiteral("XFRemark")).toString();
    // SaveXFMX calls no technician for a line marked as saved, and ProcEditStopJS refuses a line
    // without this mark.
    mtl->IsSaved = true;
    // The amounts are written too: the line shows and totals what it was charged.
    mdlMtl::UpdateMtlToGrid(grid, mtl, row, true);
  }
  return true;
}

// Filters by hiding rows, not removing them, so SaveXFMX still sees the hidden lines. An empty
// code shows the rows again.
void UpdateGridShow(FlexGrid* grid, const QString& billCode) {
  if (!grid) return;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
    // Rows from the first subtotal on keep their visibility.
    if (grid->IsSubtotal(r)) break;
    if (billCode.isEmpty()) {
      grid->SetRowHidden(r, false);
      continue;
    }
    const clsMtlPtr mtl = mdlMtl::MtlOfRowData(grid->RowData(r));
    // While a filter is on, a row without a line object is hidden too.
    grid->SetRowHidden(r, !mtl || mtl->BillCode != billCode);
  }
}

// Returns null both when nothing matches and when the query fails; a failure is logged without a
// notice. With several matches the first record is taken.
HotelPtr GetHotelByCode(const QString& code, const QString& tableOrSql, const QString& codeColumn) {
  const QString proc = QStringLiteral("GetHotelByCode");
  if (!IsPlainSqlName(codeColumn)) {
    HotelFail(proc, codeColumn, QStringLiteral("column name ") + codeColumn, {});
    return {};
  }
  QString sql;
  // Text containing "select" is treated as a finished query. It must already have a Where clause
  // and no Order By, because the code condition is appended with And.
  if (tableOrSql.contains(QLatin1String("select"), Qt::CaseInsensitive)) {
    sql = tableOrSql + QStringLiteral(" And ") + codeColumn + QStringLiteral(" =") + SqlStr(code);
  } else {
    if (!IsPlainSqlName(tableOrSql)) {
      HotelFail(proc, tableOrSql, QStringLiteral("table name ") + tableOrSql, {});
      return {};
    }
    sql = QStringLiteral("Select * From ") + tableOrSql + QStringLiteral(" Where ") + codeColumn + QStringLiteral(" =") +
          SqlStr(code);
  }
  DataLink& db = *gSys.DB;
  RecordsetPtr rs = db.OpenRs(sql);
  if (!rs) {
    HotelFail(proc, sql, db.LastError(), {});
    return {};
  }
  if (rs->Eof()) return {};
  auto hotel = std::make_shared<clsHotel>();
  hotel->Serial(true, rs.get());
  return hotel;
}

// Appends to the rows present, so a caller wanting a fresh list clears the grid first. The query
// text runs as given, on the connection passed in.
bool LoadHotelInfo(FlexGrid* grid, DataLink& db, const QString& sql) {
  const QString proc = QStringLiteral("LoadHotelInfo");
  if (!grid) return false;
  RecordsetPtr rs = db.OpenRs(sql);
  if (!rs) return HotelFail(proc, sql, db.LastError(), {});
  for (; !rs->Eof(); rs->MoveNext()) {
    const int row = grid->Rows();
    grid->SetRows(row + 1);
    auto hotel = std::make_shared<clsHotel>();
    hotel->Serial(true, rs.get());
    // Prices are worked out before the row is written, so the grid shows the updated values.
    hotel->UpdatePrice();
    hotel->SerialGridRow(true, grid, row);
  }
  return true;
}

bool DelMinConsumeRow(const clsHotel& hotel) {
  return HotelExec(QStringLiteral("DelMinConsumeRow"),
                   QStringLiteral("Delete From Hotel_XFMX Where CLCode=? And BillCode=? And IsRoom=0 And CLName=?"),
                   {hotel.Code, hotel.BillCode, kMinConsumeName});
}

// TotalPrice must be current and must not include an earlier make-up line. With a minimum of 200
// and a total of 150, the new line carries 50.
bool AddMinConsumeRow(const clsHotel& hotel) {
  const QString proc = QStringLiteral("AddMinConsumeRow");
  // One make-up line per stay: the earlier one goes, the new one takes a new ID.
  if (!HotelExec(proc, QStringLiteral("Delete From Hotel_XFMX Where CLCode=? And BillCode=? And CLName=?"),
                 {hotel.Code, hotel.BillCode, kMinConsumeName}))
    return false;
  // The condition is never true, so this opens an empty recordset that serves just to add a row.
  RecordsetPtr rs = HotelOpen(proc, QStringLiteral("Select * From Hotel_XFMX Where 1=-1"));
  if (!rs) return false;
  clsMtl line;
  if (!HotelNewID(proc, QStringLiteral("Hotel_XFMX"), &line.ID)) return false;
  const double diff = hotel.MinConsume - hotel.TotalPrice;
  line.Code = hotel.Code;
  line.name = kMinConsumeName;
  line.BillCode = hotel.BillCode;
  line.BillMan = gSys.UserName;
  line.SetAgio(1);
  line.SetOriginPrice(diff);
  line.SetCJPrice(diff);
  // With amount 1, the Amount*OriginPrice sum in CalcHotel grows by exactly the shortfall.
  line.SetAmount(1);
  rs->AddNew();
  if (!line.Serial(false, rs.get())) return HotelDbFail(proc, hotel.BillCode, line.SerialErrors().join(QLatin1Char(',')));
  return HotelStore(proc, *rs, hotel.BillCode);
}

bool RunsMinConsume() { return gSoftID == 21 || gSoftID == 22 || gSoftID == 24 || gSoftID == 29; }

// The old make-up line must go before the totals are compared. With a minimum of 200, an old line
// of 50 and consumption now 180, deleting first gives 180 and a new line of 20; keeping the old
// line would give 230. Products outside RunsMinConsume return true with nothing recalculated.
bool ApplyMinConsume(clsHotel& hotel, const QString& unitTable) {
  if (!RunsMinConsume()) return true;
  if (!DelMinConsumeRow(hotel) || !CalcHotels(hotel, true, unitTable)) return false;
  if (hotel.TotalPrice < hotel.MinConsume) {
    if (!AddMinConsumeRow(hotel)) return false;
    // The second pass brings the new line into the stored totals and the unit's fields.
    return CalcHotels(hotel, true, unitTable);
  }
  return true;
}

// Refuses a technician who is already busy. A call by rota also sends the technician to the end of
// the order; other kinds of call leave the order alone.
bool SetJSBusy(const QString& code, qint32 position, const QString& callKind) {
  const QString proc = QStringLiteral("SetJSBusy");
  RecordsetPtr rs = HotelOpen(proc, QStringLiteral("Select JSState,OrderNo From YL_JS Where Code=") + SqlStr(code));
  if (!rs) return false;
  if (rs->Eof()) return true;  // no such technician: nothing to move or mark
  if (rs->Value(QStringLiteral("JSState")).toString() == kJsBusy)
    return HotelFail(proc, code, QStringLiteral("technician busy"),
                     QStringLiteral("技师") + code + QStringLiteral("正忙，不能重复上钟！"));
  if (callKind == kCallByRota) {
    // The rota as stored now decides, not the position the picker saw.
    const QVariant stored = rs->Value(QStringLiteral("OrderNo"));
    // The caller's position is used only when no position is stored.
    if (!stored.isNull()) position = stored.toInt();
    RecordsetPtr count = HotelOpen(proc, QStringLiteral("Select Count(*) As N From YL_JS"));
    if (!count) return false;
    const qint32 n = count->Value(QStringLiteral("N")).toInt();
    // Closes the gap, then takes the last place: of five technicians, calling number 2 turns 3, 4
    // and 5 into 2, 3 and 4, and the called one becomes 5. In the reverse order the shift would
    // also pull the called one back to 4.
    if (!HotelExec(proc, QStringLiteral("Update YL_JS Set OrderNo=OrderNo-1 Where OrderNo>?"), {position}) ||
        !HotelExec(proc, QStringLiteral("Update YL_JS Set OrderNo=? Where Code=?"), {n, code}))
      return false;
  }
  return HotelExec(proc, QStringLiteral("Update YL_JS Set JSState=? Where Code=? And JSState<>?"), {kJsBusy, code, kJsBusy});
}

// The state condition limits the change to busy technicians; one in some other state keeps it.
bool SetJSFree(const QString& code) {
  return HotelExec(QStringLiteral("SetJSFree"), QStringLiteral("Update YL_JS Set JSState=? Where Code=? And JSState=?"),
                   {kJsFree, code, kJsBusy});
}

// Replaces the bill's stored lines with those of the grid, then recalculates the totals. The old
// lines are deleted first and no transaction is opened here, so the caller must hold one for a
// failure midway to be undone. A null unit counts as nothing to save.
bool SaveXFMX(FlexGrid* grid, const clsHotel* hotel, const QString& hotelTable) {
  const QString proc = QStringLiteral("SaveXFMX");
  if (!hotel) return true;
  // A bill without a unit (takeaway) has no unit table: its room lines open nothing.
  if (!grid || (!hotelTable.isEmpty() && !CheckTableName(proc, hotelTable))) return false;
  const QString billCode = hotel->BillCode;
  // Technicians this stay has called already: writing their lines again calls nobody.
  QSet<QString> called;
  {
    // Must be read before the Delete below, which removes the rows that show who was called.
    RecordsetPtr rs = HotelOpen(proc, QStringLiteral("Select CodeEx From Hotel_XFMX Where MtlType=1 And BillCode=") +
                                          SqlStr(billCode));
    if (!rs) return false;
    for (; !rs->Eof(); rs->MoveNext()) called.insert(rs->Value(QStringLiteral("CodeEx")).toString());
  }
  if (!HotelExec(proc, QStringLiteral("Delete From Hotel_XFMX Where BillCode=?"), {billCode})) return false;
  RecordsetPtr rs = HotelOpen(proc, QStringLiteral("Select * From Hotel_XFMX Where 1=-1"));
  if (!rs) return false;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
    clsMtlPtr line = mdlMtl::MtlOfRowData(grid->RowData(r));
    // A row without a line object gets one built from its cells, and the object stays attached to
    // the row for later use.
    if (!line) {
      line = std::make_shared<clsMtl>();
      mdlMtl::UpdateGridRowToMtl(grid, r, line.get());
      grid->SetRowData(r, QVariant::fromValue(line));
    }
    if (line->Code.isEmpty()) continue;  // the empty entry row
    // A line keeps its print mark: only a ticket that printed sets it, so a line saved twice
    // but never printed still prints as new.
    const qint32 pickedPosition = line->OrderNo;
    qint32 id = 0;
    // Lines get new IDs on each save. The ID is put on the grid's own object, so ProcEditStopJS
    // still finds the stored row.
    if (!HotelNewID(proc, QStringLiteral("Hotel_XFMX"), &id)) return false;
    line->ID = id;
    line->BillCode = billCode;
    line->BillMan = gSys.UserName;
    line->CKName = gSet.DftCK;
    // Storing the row number lets LoadPropMtlRs, which sorts by OrderNo, bring the lines back in
    // grid order.
    line->OrderNo = r;
    rs->AddNew();
    if (!line->Serial(false, rs.get()))
      return HotelFail(proc, billCode, line->SerialErrors().join(QLatin1Char(',')),
                       QStringLiteral("第%1行消费明细不能保存！").arg(r));
    if (!HotelStore(proc, *rs, billCode)) return false;
    // A technician on two new lines is called once: the first line adds the code to the set.
    // Without that, the second call would find the technician busy and fail the save.
    if (line->MtlType == 1 && !line->IsSaved && !line->CodeEx.isEmpty() && !called.contains(line->CodeEx)) {
      if (!SetJSBusy(line->CodeEx, pickedPosition, line->CusText1)) return false;
      called.insert(line->CodeEx);
    }
    // Opens the unit named by a room line under this bill. The State=0 condition keeps a unit that
    // is already open on its own bill.
    if (line->MtlType == 2 && !hotelTable.isEmpty() &&
        !HotelExec(proc, QStringLiteral("Update ") + hotelTable + QStringLiteral(" Set State=1,BillCode=? Where Code=? And State=0"),
                   {billCode, line->Code}))
      return false;
  }
  return CalcHotel(billCode, nullptr);
}

// Returns true when there is nothing to change, such as no selected line, and false when the line
// is unsaved, the user cancels or a write fails.
bool ProcEditStopJS(FlexGrid* grid, qint32 stopFlag) {
  const QString proc = QStringLiteral("ProcEditStopJS");
  if (!grid || grid->Row() < grid->FixedRows()) return true;
  const clsMtlPtr line = mdlMtl::MtlOfRowData(grid->RowData(grid->Row()));
  if (!line) return true;
  if (!line->IsSaved) {
    MsgBox(QStringLiteral("还未保存，不能停止计费！"), vbExclamation);
    return false;
  }
  const QString question = stopFlag == 1 ? QStringLiteral("停止计时后，将不再自动计算消费时间，确定要停止吗？")
                                         : QStringLiteral("重新计时后，30秒后将会计算消费时间，确定要重新计时吗？");
  if (MsgBox(question, vbOKCancel | vbQuestion) == vbCancel) return false;
  if (line->MtlType != 1 && line->MtlType != 2 && line->MtlType != 6) return true;
  // The stop mark and the technician's state are written in one transaction, committed after both
  // steps succeed.
  TransScope t(*gSys.DB);
  if (!t.Active()) return HotelDbFail(proc, {}, gSys.DB->LastError());
  if (!HotelExec(proc, QStringLiteral("Update Hotel_XFMX Set StopJS=? Where ID=?"), {stopFlag, line->ID})) return false;
  if (line->MtlType == 1 && !SetJSFree(line->CodeEx)) return false;
  if (!t.Commit()) return HotelDbFail(proc, {}, gSys.DB->LastError());
  // Set after the commit, so the line in memory does not show a change the database refused.
  line->StopJS = stopFlag;
  MsgBox(QStringLiteral("信息修改成功!"), vbInformation);
  return true;
}

// The chain runs from 1162 to 1164 to 1166; 0 means no further window.
qint32 NextVenueCommand(qint32 msgID) {
  if (msgID == 1162) return 1164;
  if (msgID == 1164) return 1166;
  return 0;
}

// Holds the function that opens the window. Until one is assigned, ShowHotelOrder does nothing.
VenueWindowOpener& HotelWindowOpener() {
  static VenueWindowOpener opener;
  return opener;
}

void ShowHotelOrder(qint32 msgID, const HotelPtr& hotel) {
  const qint32 next = NextVenueCommand(msgID);
  if (!hotel || next == 0 || !HotelWindowOpener()) return;
  // The kind is worked out for the next command, not the one just finished.
  HotelWindowOpener()(next, hotel, GetHotelOrderType(next, hotel->IsHotel));
}

// Splits the balance into two amounts that are not negative: with -30 from SSMoney, BKZFMoney
// becomes 0 and ZLMoney 30. The controls are refreshed last, so they show the final values.
void ApplyBillTotals(clsHotel& hotel, double totalPrice, double totalSumHK, ControlItems* items) {
  hotel.TotalPrice = totalPrice;
  hotel.TotalSumHK = totalSumHK;
  const double toCollect = hotel.SSMoney();
  if (toCollect >= 0) {
    hotel.BKZFMoney = toCollect;
    hotel.ZLMoney = std::abs(hotel.GetZLMoney());
  } else {
    hotel.BKZFMoney = 0;
    hotel.ZLMoney = std::abs(toCollect);
  }
  if (items) hotel.SerialControls(true, items);
}

// After the general total row is made, both price totals are written again from the unit objects,
// because a Price cell may hold a value rounded to four places.
void UnitTotalsRow(FlexGrid* grd, FlexGrid* sum) {
  if (!grd || !sum) return;
  mdlGridEx::AddGridTotalRow(grd, sum);
  const std::pair<const char*, double clsHotel::*> prices[] = {{"OriginPrice", &clsHotel::OriginPrice},
                                                               {"Price", &clsHotel::Price}};
  for (const auto& [key, price] : prices) {
    const int col = grd->ColIndex(QString::fromLatin1(key));
    const int sumCol = sum->ColIndex(QString::fromLatin1(key));
    // A price column missing from either grid is skipped.
    if (col < 0 || sumCol < 0) continue;
    double total = 0;
    for (int r = grd->FixedRows(); r < grd->Rows(); ++r)
      if (HotelPtr unit = HotelOfRowData(grd->RowData(r))) total += (*unit).*price;
    sum->SetTextMatrix(0, sumCol, vb::CStr(QVariant(total)));
  }
}

// Sets Cess or Agio on the rows that hold a unit, then renews the totals. Any other key returns at
// the first such row, before a value changes.
void ApplyRowsValue(FlexGrid* grd, FlexGrid* sum, const QString& key, double value) {
  if (!grd) return;
  const int col = grd->ColIndex(key);
  const int priceCol = grd->ColIndex(QStringLiteral("Price"));
  for (int row = grd->FixedRows(); row < grd->Rows(); ++row) {
    const HotelPtr unit = HotelOfRowData(grd->RowData(row));
    if (!unit) continue;
    if (key == QLatin1String("Cess")) {
      unit->Cess = value;
    } else if (key == QLatin1String("Agio")) {
      unit->Agio = value;
      unit->UpdatePrice();
      // The cell shows four decimals, while the unit keeps its unrounded price for the totals.
      if (priceCol >= 0) grd->SetTextMatrix(row, priceCol, Decimal::NumText(Decimal::Round(unit->Price, 4)));
    } else {
      return;
    }
    if (col >= 0) grd->SetTextMatrix(row, col, Decimal::NumText(value));
  }
  UnitTotalsRow(grd, sum);
}

// Fills the order model's function slots with the venue versions, so it must run before a bill
// relies on them. Running it again just assigns the same functions.
void InstallBillTotals() {
  mdlJxc::OrderModel::HotelTotals() = ApplyBillTotals;
  mdlJxc::OrderModel::HotelLog() = [](clsHotel& hotel, const QString& action) { mdlJxc::AddLogInfo(hotel, action); };
  mdlJxc::OrderModel::HotelRowsValue() = ApplyRowsValue;
}

}  // namespace mdlHotel
