// The record stage of venue saves and the one transaction around it.
#include "venue/mdlHotelSave.h"

#include <QHash>
#include <QSet>

#include "bills/mdlJxcFee.h"
#include "common/Vb.h"
#include "grid/MtlNotifier.h"
#include "grid/clsMtl.h"
#include "lists/mdlCode.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/VenueBilling.h"
#include "venue/clsHotel.h"
#include "venue/mdlHotelDb.h"
#include "venue/mdlHotelMember.h"
#include "venue/mdlHotelYJ.h"

namespace mdlHotel {

namespace {

const QString kSaveProc = QStringLiteral("SavePropEx");

// A grid cell by column key; empty when the grid has no such column.
QString cell(const FlexGrid& g, int row, const QString& key) {
  const int c = g.ColIndex(key);
  return c < 0 ? QString() : g.TextMatrix(row, c);
}

bool hasCol(const FlexGrid& g, const QString& key) { return g.ColIndex(key) >= 0; }

// A number cell of a unit row; a text that is no number stops the save naming the cell.
bool numCell(const FlexGrid& g, int row, const QString& key, double* out) {
  const QString text = cell(g, row, key).trimmed();
  bool ok = false;
  const double v = vb::CDbl(text, &ok);
  if (!ok)
    return HotelFail(kSaveProc, key, QStringLiteral("not a number: ") + text,
                     QStringLiteral("第%1行的[%2]不是数字：%3").arg(row).arg(key, text.left(50)));
  *out = v;
  return true;
}

bool checkTables(const VenueSave& s, bool header, bool lines, bool units) {
  return (!header || CheckTableName(kSaveProc, s.TableName)) && (!lines || CheckTableName(kSaveProc, s.TableProp)) &&
         (!units || CheckTableName(kSaveProc, s.HotelTable));
}

// Appends the unit to an empty recordset of the table: one new row written through Serial.
bool appendUnit(clsHotel& unit, const QString& table, bool takeNewID) {
  RecordsetPtr rs = HotelOpen(kSaveProc, QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
  if (!rs) return false;
  if (takeNewID && !HotelNewID(kSaveProc, table, &unit.ID)) return false;
  rs->AddNew();
  if (!unit.Serial(false, rs.get()))
    return HotelDbFail(kSaveProc, table, unit.SerialErrors().join(QLatin1Char(',')));
  return HotelStore(kSaveProc, *rs, unit.BillCode);
}

// A room-charge line of a unit into the line table. The setters run in the order the line's
// own price rules expect: the deal price derives from list price and ratio.
bool appendRoomLine(const VenueSave& s, const clsHotel& unit, const QString& name, bool opening) {
  RecordsetPtr rs = HotelOpen(kSaveProc, QStringLiteral("Select * From ") + s.TableProp + QStringLiteral(" Where 1=-1"));
  if (!rs) return false;
  clsMtl line;
  if (!HotelNewID(kSaveProc, s.TableProp, &line.ID)) return false;
  line.Code = unit.Code;
  line.name = name;
  line.BillCode = unit.BillCode;
  line.GroupName = unit.GroupName;
  if (opening) line.RateType = unit.RateType;
  line.SetAmount(1);
  line.SetAgio(unit.Agio == 0 ? 1 : unit.Agio);
  line.BillMan = gSys.UserName;
  line.IsRoom = 1;
  line.MtlType = 6;
  line.SetOriginPrice(unit.OriginPrice);
  line.SetCJPrice(unit.Price);
  if (opening) line.SetAgio(unit.Agio);
  rs->AddNew();
  if (!line.Serial(false, rs.get())) return HotelDbFail(kSaveProc, s.TableProp, line.SerialErrors().join(QLatin1Char(',')));
  return HotelStore(kSaveProc, *rs, unit.BillCode);
}

// The unit's row locked for this transaction, then its state and bill code. A unit that is
// not in the table answers false for `found`.
bool lockedUnitState(const QString& table, const QString& code, bool* found, qint32* state, QString* billCode) {
  // An update that changes nothing takes the row lock on the server; a file database holds
  // the write lock since the transaction began.
  if (!HotelExec(kSaveProc, QStringLiteral("Update ") + table + QStringLiteral(" Set State=State Where Code=?"), {code}))
    return false;
  RecordsetPtr rs =
      HotelOpen(kSaveProc, QStringLiteral("Select State,BillCode From ") + table + QStringLiteral(" Where Code=") + SqlStr(code));
  if (!rs) return false;
  *found = !rs->Eof();
  if (*found) {
    *state = rs->Value(QStringLiteral("State")).toInt();
    *billCode = rs->Value(QStringLiteral("BillCode")).toString();
  }
  return true;
}

// ---- 1162 open a bill ----
bool saveOpen(VenueSave& s) {
  if (!checkTables(s, true, true, true)) return false;
  FlexGrid& g = *s.Page;
  clsHotel& h = *s.Hotel;
  const clsHotel& src = *s.SrcHotel;
  h.ParentCode = h.Code;
  const HotelPtr unitPtr = h.Clone();
  clsHotel& unit = *unitPtr;
  unit.RateType = h.RateType;
  const QString billCode = unit.BillCode;
  // Rows an earlier save of this bill left go once, before any unit is written, so that the
  // units of this save never remove each other's rows.
  if (!HotelExec(kSaveProc, QStringLiteral("Delete From ") + s.TableName + QStringLiteral(" Where BillCode=?"), {billCode}) ||
      !HotelExec(kSaveProc, QStringLiteral("Delete From ") + s.TableProp + QStringLiteral(" Where BillCode=?"), {billCode}))
    return false;
  const bool roomLine = gSoftID == 21 || gSoftID == 24 ||
                        ((gSoftID == 26 || gSoftID == 27 || gSoftID == 29) && s.KDModal != 0);
  for (int r = g.FixedRows(); r < g.Rows(); ++r) {
    unit.Code = cell(g, r, QStringLiteral("Code"));
    if (unit.Code.isEmpty()) continue;  // the empty entry row
    if (hasCol(g, QStringLiteral("Name"))) unit.name = cell(g, r, QStringLiteral("Name"));
    // Each unit keeps its own group.
    if (hasCol(g, QStringLiteral("GroupName"))) unit.GroupName = cell(g, r, QStringLiteral("GroupName"));
    if (!numCell(g, r, QStringLiteral("Agio"), &unit.Agio) || !numCell(g, r, QStringLiteral("OriginPrice"), &unit.OriginPrice) ||
        !numCell(g, r, QStringLiteral("Price"), &unit.Price))
      return false;
    bool ok = false;
    const QString hourText = cell(g, r, QStringLiteral("HourJF")).trimmed();
    const bool hourly = vb::CBool(hourText, &ok);
    if (!ok)
      return HotelFail(kSaveProc, hourText, QStringLiteral("HourJF not a truth value"),
                       QStringLiteral("第%1行的[HourJF]不是是否值：%2").arg(r).arg(hourText.left(50)));
    unit.HourJF = hourly ? 1 : 0;
    unit.BillMan = gSys.UserName;
    unit.RZState = QStringLiteral("正在消费");
    unit.BillDate = NowText();
    unit.BeginDate = unit.BillDate;
    unit.OrderCaption = QStringLiteral("消费");
    if (hasCol(g, QStringLiteral("RateType"))) {
      const QString rt = cell(g, r, QStringLiteral("RateType")).trimmed();
      const qint32 v = vb::CLng(rt, &ok);
      if (!ok)
        return HotelFail(kSaveProc, rt, QStringLiteral("RateType not a number"),
                         QStringLiteral("第%1行的[RateType]不是数字：%2").arg(r).arg(rt.left(50)));
      unit.RateType = v;
    }
    if (!HotelNewID(kSaveProc, s.TableName, &unit.ID)) return false;
    if (!HotelExec(kSaveProc, QStringLiteral("Delete From Hotel_Order Where Code=? And BillCode=?"), {unit.Code, src.BillCode}))
      return false;
    unit.YJMoney = 0;
    if (roomLine &&
        !appendRoomLine(s, unit, hourly ? QStringLiteral("钟点房") : QStringLiteral("主房间费"), true))
      return false;
    unit.EndDate.clear();
    if (!appendUnit(unit, s.TableName, false)) return false;
    if (!HotelExec(kSaveProc, QStringLiteral("Update ") + s.HotelTable + QStringLiteral(" Set ParentID=0,BillCode=?,State=1 Where Code=?"),
                   {billCode, unit.Code}))
      return false;
    if (unit.Code == src.Code) {
      if (!HotelExec(kSaveProc, QStringLiteral("Update ") + s.HotelTable + QStringLiteral(" Set ParentCode='',ParentID=0 Where Code=?"),
                     {unit.Code}))
        return false;
      if (h.YJMoney > 0 && !HotelAddYJ(h, billCode)) return false;
    } else if (!HotelExec(kSaveProc, QStringLiteral("Update ") + s.HotelTable + QStringLiteral(" Set ParentCode=?,ParentID=? Where Code=?"),
                          {h.Code, h.ID, unit.Code})) {
      return false;
    }
    if (!CalcHotel(billCode, nullptr)) return false;
  }
  return true;
}

// ---- 1163 reserve ----
bool saveReserve(VenueSave& s) {
  if (!checkTables(s, true, false, true)) return false;
  FlexGrid& g = *s.Page;
  const HotelPtr unitPtr = s.Hotel->Clone();
  clsHotel& unit = *unitPtr;
  unit.FlagF = s.Hotel->FlagF;
  for (int r = g.FixedRows(); r < g.Rows(); ++r) {
    unit.Code = cell(g, r, QStringLiteral("Code"));
    if (unit.Code.isEmpty()) continue;
    if (hasCol(g, QStringLiteral("Name"))) unit.name = cell(g, r, QStringLiteral("Name"));
    unit.GroupName = cell(g, r, QStringLiteral("GroupName"));
    unit.BillMan = gSys.UserName;
    if (unit.FlagF != 3) {
      unit.BillCode = DrawVenueBillCode(s, s.TableName);
      if (unit.BillCode.isEmpty())
        return HotelFail(kSaveProc, s.TableName, QStringLiteral("no bill code"), QStringLiteral("不能生成预订单号！"));
    }
    if (!HotelExec(kSaveProc, QStringLiteral("Delete From ") + s.TableName + QStringLiteral(" Where Code=? And ID=?"),
                   {unit.Code, s.SrcHotel->ID}))
      return false;
    bool found = false;
    qint32 state = 0;
    QString current;
    if (!lockedUnitState(s.HotelTable, unit.Code, &found, &state, &current)) return false;
    if (!HotelExec(kSaveProc, QStringLiteral("Update ") + s.HotelTable + QStringLiteral(" Set BillCode=?,State=2 Where Code=? And State=0"),
                   {unit.BillCode, unit.Code}))
      return false;
    if (found && state != RoomFree)
      s.Notes << QStringLiteral("房间%1当前为%2状态，预订已登记，房间保持原状态！").arg(unit.Code, clsHotel::StateText(state));
    if (!appendUnit(unit, s.TableName, true)) return false;
  }
  return true;
}

// ---- 1167 merge / 1168 split ----
bool saveMerge(VenueSave& s, bool merge) {
  if (!checkTables(s, true, false, false)) return false;
  FlexGrid& g = *s.Page;
  const clsHotel& h = *s.Hotel;
  for (int r = g.FixedRows(); r < g.Rows(); ++r) {
    const QString code = cell(g, r, QStringLiteral("Code"));
    if (code.isEmpty()) continue;
    bool ok;
    if (!merge || code == h.Code)
      ok = HotelExec(kSaveProc, QStringLiteral("Update ") + s.TableName + QStringLiteral(" Set ParentID=0,ParentCode='' Where Code=?"),
                     {code});
    else
      ok = HotelExec(kSaveProc, QStringLiteral("Update ") + s.TableName + QStringLiteral(" Set ParentID=?,ParentCode=? Where Code=?"),
                     {h.ID, h.Code, code}) &&
           // The units merged under it hang under the new main unit too: one level of units
           // under a main unit is all a checkout gathers.
           HotelExec(kSaveProc,
                     QStringLiteral("Update ") + s.TableName + QStringLiteral(" Set ParentID=?,ParentCode=? Where ID<>? And ParentID In (Select ID From ") +
                         s.TableName + QStringLiteral(" Where Code=?)"),
                     {h.ID, h.Code, h.ID, code});
    if (!ok) return false;
  }
  return true;
}

// ---- 1171 move to another unit ----
bool saveMove(VenueSave& s) {
  if (!checkTables(s, true, true, false)) return false;
  clsHotel& h = *s.Hotel;
  const clsHotel& src = *s.SrcHotel;
  // Only the moved unit's own stay moves: the other units opened under the code keep theirs.
  if (h.GroupName == src.GroupName) {
    return HotelExec(kSaveProc, QStringLiteral("Update ") + s.TableName + QStringLiteral(" Set Code=? Where BillCode=? And Code=?"),
                     {h.Code, src.BillCode, src.Code}) &&
           HotelExec(kSaveProc, QStringLiteral("Update ") + s.TableProp + QStringLiteral(" Set CLCode=? Where BillCode=? And CLCode=?"),
                     {h.Code, src.BillCode, src.Code});
  }
  if (s.DropOldLines &&
      !HotelExec(kSaveProc, QStringLiteral("Delete From ") + s.TableProp + QStringLiteral(" Where BillCode=? And CLCode=?"),
                 {src.BillCode, src.Code}))
    return false;
  if (!HotelExec(kSaveProc, QStringLiteral("Update ") + s.TableName + QStringLiteral(" Set Code=?,BeginDate=? Where BillCode=? And Code=?"),
                 {h.Code, NowText(), src.BillCode, src.Code}))
    return false;
  h.BillCode = src.BillCode;
  return appendRoomLine(s, h, QStringLiteral("房间费"), false);
}

// ---- 1180 fast food and takeaway ----
bool saveTakeaway(VenueSave& s) {
  clsHotel& h = *s.Hotel;
  h.BillMan = gSys.UserName;
  h.BillDate = NowText();
  // Saved again, the bill's stay record is replaced, as its payment row is below.
  if (!HotelExec(kSaveProc, QStringLiteral("Delete From Hotel_BKKD Where BillCode=?"), {h.BillCode}) ||
      !appendUnit(h, QStringLiteral("Hotel_BKKD"), true))
    return false;
  if (!SaveXFMX(s.Page, &h, s.HotelTable)) return false;
  if (h.mbTYJ != 0) h.YJMoney = 0;
  if (h.JSState.isEmpty()) h.JSState = kJsSettled;
  if (s.SrcHotel->JSState == kJsOnAccount) h.JSState = kJsSettled;
  if (!HotelExec(kSaveProc, QStringLiteral("Delete From Hotel_SFB Where BillCode=?"), {h.BillCode})) return false;
  return appendUnit(h, QStringLiteral("Hotel_SFB"), true);
}

// Checkout step for the lines added or changed in the checkout window (gifts, the negative
// copies of returns): a line that owns a stored row gets its final figures there; a line
// without one is inserted under its stay. A copy carries the ID of the line it was made
// from; the first line of the grid holding an ID owns it, so a copy never overwrites its
// original.
bool finishCheckoutLines(VenueSave& s, bool linesDeleted) {
  FlexGrid& g = *s.Page;
  const clsHotel& src = *s.SrcHotel;
  QSet<qint32> owned;
  QSet<QString> stays;
  for (int r = g.FixedRows(); r < g.Rows(); ++r) {
    const clsMtlPtr line = mdlMtl::MtlOfRowData(g.RowData(r));
    if (!line) continue;
    const bool firstWithID = line->ID != 0 && !owned.contains(line->ID);
    if (line->ID != 0) owned.insert(line->ID);
    if (line->IsSaved) continue;
    if (line->BillCode.isEmpty()) line->BillCode = src.BillCode;
    bool stored = false;
    if (firstWithID) {
      RecordsetPtr rs = HotelOpen(kSaveProc, QStringLiteral("Select ID From ") + s.TableProp + QStringLiteral(" Where ID=") +
                                             QString::number(line->ID) + QStringLiteral(" And CLCode=") + SqlStr(line->Code) +
                                             QStringLiteral(" And BillCode=") + SqlStr(line->BillCode));
      if (!rs) return false;
      stored = !rs->Eof();
    }
    if (stored) {
      if (!HotelExec(kSaveProc,
                     QStringLiteral("Update ") + s.TableProp +
                         QStringLiteral(" Set StopJS=1,Amount=?,Agio=?,OriginPrice=?,CJPrice=?,Price=?,SumP=? "
                                        "Where ID=? And CLCode=? And BillCode=?"),
                     {line->Amount(), line->Agio(), line->OriginPrice(), line->CJPrice(), line->Price(), line->SumP(),
                      line->ID, line->Code, line->BillCode}))
        return false;
    } else {
      if (linesDeleted) continue;  // a returned bill keeps no lines
      RecordsetPtr rs = HotelOpen(kSaveProc, QStringLiteral("Select * From ") + s.TableProp + QStringLiteral(" Where 1=-1"));
      if (!rs) return false;
      qint32 id = 0;
      if (!HotelNewID(kSaveProc, s.TableProp, &id)) return false;
      line->ID = id;
      owned.insert(id);
      line->StopJS = 1;
      line->BillMan = gSys.UserName;
      line->OrderNo = r;
      rs->AddNew();
      if (!line->Serial(false, rs.get()))
        return HotelFail(kSaveProc, line->BillCode, line->SerialErrors().join(QLatin1Char(',')),
                         QStringLiteral("第%1行消费明细不能保存！").arg(r));
      if (!HotelStore(kSaveProc, *rs, line->BillCode)) return false;
    }
    stays.insert(line->BillCode);
  }
  // The stays whose lines changed keep totals equal to their lines.
  for (const QString& stay : std::as_const(stays))
    if (!CalcHotel(stay, nullptr)) return false;
  return true;
}

// The checkout's refund: every stay of the group gets back what its own deposit rows hold, under
// its own code, so no stay is left with a negative deposit and another with one never refunded.
// The window's own stay's refund takes the checkout's code as its receipt, another stay's the
// checkout's code and its own; a checkout saved again replaces its refunds. The unit's deposit
// becomes what the group's stays still hold.
bool refundDeposits(VenueSave& s) {
  clsHotel& h = *s.Hotel;
  const clsHotel& src = *s.SrcHotel;
  QStringList stays{src.BillCode};
  if (s.Left)
    for (int r = s.Left->FixedRows(); r < s.Left->Rows(); ++r) {
      const QString stay = cell(*s.Left, r, QStringLiteral("BillCode"));
      if (!stay.isEmpty() && !stays.contains(stay)) stays << stay;
    }
  double left = 0;
  for (const QString& stay : std::as_const(stays)) {
    clsHotel refund = h;
    refund.BillCode = stay == src.BillCode ? h.BillCode : h.BillCode + QLatin1Char('-') + stay;
    if (stay != src.BillCode) refund.XZDays = 0;  // days typed at checkout extend the window's stay
    RecordsetPtr rs = HotelOpen(kSaveProc, QStringLiteral("Select Sum(TotalPrice) As Held From Hotel_YJGL Where RelBillCode=") +
                                               SqlStr(stay) + QStringLiteral(" And BillCode<>") + SqlStr(refund.BillCode));
    if (!rs) return false;
    const double held = rs->Eof() ? 0 : NumOf(rs->Value(QStringLiteral("Held")));
    if (held <= 0) continue;
    refund.YJMoney = -held;
    if (!HotelAddYJ(refund, stay)) return false;
    left += refund.YJMoney;
  }
  h.YJMoney = left;
  return true;
}

// ---- 1166 check out ----
bool saveCheckout(VenueSave& s) {
  if (!checkTables(s, true, true, true)) return false;
  clsHotel& h = *s.Hotel;
  const clsHotel& src = *s.SrcHotel;
  const QString delPay = QStringLiteral("Delete From ") + s.TableName + QStringLiteral(" Where BillCode=?");
  if (!HotelExec(kSaveProc, delPay, {h.BillCode})) return false;
  if (!HotelNewID(kSaveProc, s.TableName, &h.ID)) return false;
  // The deposit goes back whenever the refund is ticked, whatever way the bill is settled.
  if (h.mbTYJ != 0 && h.YJMoney > 0 && !refundDeposits(s)) return false;
  if (h.JSState.isEmpty()) h.JSState = kJsSettled;
  if (src.JSState == kJsOnAccount) h.JSState = kJsSettled;
  if (!s.HasSKModeItem) h.SKMode.clear();
  // Settling an on-account bill replaces its payment row: one payment row per bill, so the
  // member's totals count it once.
  if ((src.YJMoney == 0 || src.JSState == kJsOnAccount) && !HotelExec(kSaveProc, delPay, {src.BillCode})) return false;
  h.BillMan = gSys.UserName;
  h.BillDate = s.FlagF == 3 ? src.BillDate : NowText();
  if (!appendUnit(h, s.TableName, false)) return false;

  // The minutes a released unit stays in cleaning (the billing settings' last text box).
  const double cleaning = vb::Val(VenueBillingTexts[8]);
  qint32 state = cleaning > 0 ? RoomCleaning : RoomFree;
  if (s.HotelTable.compare(QLatin1String("YL_SP"), Qt::CaseInsensitive) == 0) state = RoomFree;
  const bool returned = h.JSState == kJsReturned;
  if (s.Left) {
    const FlexGrid& left = *s.Left;
    const QString now = NowText();
    for (int r = left.FixedRows(); r < left.Rows(); ++r) {
      const QString code = cell(left, r, QStringLiteral("Code"));
      const QString stay = cell(left, r, QStringLiteral("BillCode"));
      if (s.FlagF != 3 &&
          !HotelExec(kSaveProc, QStringLiteral("Update ") + s.HotelTable +
                                QStringLiteral(" Set ParentID=0,ParentCode='',BillCode='',State=? Where Code=?"),
                     {state, code}))
        return false;
      if (!HotelExec(kSaveProc, QStringLiteral("Update Hotel_BKKD Set RZState=?,CustomerCode=?,Customer=?,RelBillCode=?,EndDate=? "
                                           "Where BillCode=? And Code=?"),
                     {QStringLiteral("已经离店"), h.CustomerCode, h.Customer, h.BillCode, now, stay, code}))
        return false;
      if (returned && !HotelExec(kSaveProc, QStringLiteral("Delete From Hotel_XFMX Where BillCode=?"), {stay})) return false;
    }
  }
  if (src.JSState == kJsOnAccount &&
      !HotelExec(kSaveProc, QStringLiteral("Update ") + s.TableName + QStringLiteral(" Set JSState=?,SKMode=? Where BillCode=?"),
                 {kJsSettled, h.SKMode, src.BillCode}))
    return false;
  if (!finishCheckoutLines(s, returned)) return false;
  if (src.JSState.isEmpty() && !h.CustomerCode.isEmpty() && !SaveMemTotal(QStringLiteral("jxc_iock"), h.CustomerCode))
    return false;
  return true;
}

// The units opened together share one bill code, and the opening's lines and deposit are one
// bill's: whichever group checks out one of them charges them all and closes only the stays of
// its own units. A merge or split that leaves two units of one opening in different groups
// would charge the opening at each group's checkout, so it is refused, naming the two units.
// The groups are worked out as the checkout gathers them after the save's changes: a unit
// under an open main unit belongs to that main unit's group, any other open unit heads its own.
bool keepsOpeningsTogether(const VenueSave& s) {
  if (!CheckTableName(kSaveProc, s.TableName)) return false;
  struct Unit {
    QString code;
    QString bill;
    qint32 parent = 0;
  };
  QHash<qint32, Unit> units;
  QHash<QString, qint32> idOf;
  RecordsetPtr rs =
      HotelOpen(kSaveProc, QStringLiteral("Select ID,Code,ParentID,BillCode From ") + s.TableName + QStringLiteral(" Where State=1"));
  if (!rs) return false;
  for (; !rs->Eof(); rs->MoveNext()) {
    const qint32 id = rs->Value(QStringLiteral("ID")).toInt();
    const QString code = rs->Value(QStringLiteral("Code")).toString();
    units.insert(id, {code, rs->Value(QStringLiteral("BillCode")).toString(), rs->Value(QStringLiteral("ParentID")).toInt()});
    idOf.insert(code, id);
  }
  const bool merge = s.MsgID == 1167;
  const qint32 mainID = s.Hotel->ID;
  QList<qint32> touched;
  const FlexGrid& g = *s.Page;
  for (int r = g.FixedRows(); r < g.Rows(); ++r) {
    const QString code = cell(g, r, QStringLiteral("Code"));
    if (code.isEmpty() || !idOf.contains(code)) continue;
    const qint32 id = idOf.value(code);
    touched << id;
    if (!merge || code == s.Hotel->Code) {
      units[id].parent = 0;
      continue;
    }
    units[id].parent = mainID;
    for (auto it = units.begin(); it != units.end(); ++it)
      if (it.key() != mainID && it->parent == id) {
        it->parent = mainID;
        touched << it.key();
      }
  }
  const auto groupOf = [&units](qint32 id) {
    const qint32 parent = units.value(id).parent;
    return parent != 0 && units.contains(parent) ? parent : id;
  };
  for (const qint32 id : std::as_const(touched)) {
    const Unit& u = units.value(id);
    if (u.bill.isEmpty()) continue;
    for (auto it = units.cbegin(); it != units.cend(); ++it) {
      if (it.key() == id || it->bill != u.bill || groupOf(it.key()) == groupOf(id)) continue;
      // A refusal, not a failure: told, not logged.
      mdlMtl::MtlNotify(QStringLiteral("房间%1与房间%2是同一次开单的账单，%3")
                            .arg(u.code, it->code,
                                 merge ? QStringLiteral("只能一起合并！") : QStringLiteral("不能拆分，只能一起结账！")));
      return false;
    }
  }
  return true;
}

}  // namespace

bool AskVenueQuestions(VenueSave& s) {
  if (s.MsgID == 1171 && s.Hotel && s.SrcHotel && s.Hotel->GroupName != s.SrcHotel->GroupName)
    s.DropOldLines = MsgBox(QStringLiteral("您已经选择了不同类型的房间，是否删除原房间的开房及消费信息？"),
                            vbYesNo | vbQuestion) == vbYes;
  return true;
}

bool RecheckTargetUnits(VenueSave& s) {
  if ((s.MsgID == 1167 || s.MsgID == 1168) && s.Page) return keepsOpeningsTogether(s);
  if (s.MsgID != 1162 && s.MsgID != 1171) return true;
  if (!CheckTableName(kSaveProc, s.HotelTable)) return false;
  QStringList codes;
  if (s.MsgID == 1171) {
    codes << s.Hotel->Code;
  } else if (s.Page) {
    for (int r = s.Page->FixedRows(); r < s.Page->Rows(); ++r) {
      const QString code = cell(*s.Page, r, QStringLiteral("Code"));
      if (!code.isEmpty()) codes << code;
    }
  }
  for (const QString& code : std::as_const(codes)) {
    bool found = false;
    qint32 state = 0;
    QString billCode;
    if (!lockedUnitState(s.HotelTable, code, &found, &state, &billCode)) return false;
    bool free;
    if (s.MsgID == 1171)
      free = found && state == RoomFree;
    else
      free = found && (state == RoomFree || state == RoomReserved ||
                       (state == RoomOpen && !billCode.isEmpty() && billCode == s.Hotel->BillCode));
    if (!free)
      return HotelFail(kSaveProc, code, QStringLiteral("unit not free, state %1").arg(state),
                       QStringLiteral("房间%1已经被占用，%2").arg(code, s.MsgID == 1171 ? QStringLiteral("不能换房！")
                                                                                  : QStringLiteral("不能开单！")));
  }
  return true;
}

QString DrawVenueBillCode(const VenueSave& s, const QString& table) {
  QString date = s.DateText;
  return mdlSystem::GetOrderCode(QStringLiteral("BillCode"), table, QString(), 0, s.PreCode, s.Format, date);
}

bool SavePropEx(VenueSave& s) {
  if (!s.Hotel || !s.SrcHotel) return HotelFail(kSaveProc, {}, QStringLiteral("no unit"), QStringLiteral("没有房间信息，不能保存！"));
  const bool needsPage = s.MsgID == 1162 || s.MsgID == 1163 || s.MsgID == 1164 || s.MsgID == 1166 || s.MsgID == 1167 ||
                         s.MsgID == 1168 || s.MsgID == 1180 || s.MsgID == 1194;
  if (needsPage && !s.Page) return HotelFail(kSaveProc, {}, QStringLiteral("no line grid"), QStringLiteral("没有明细表格，不能保存！"));
  switch (s.MsgID) {
    case 1162: return saveOpen(s);
    case 1163: return saveReserve(s);
    case 1164: return SaveXFMX(s.Page, s.Hotel.get(), s.HotelTable);
    case 1166: return saveCheckout(s);
    case 1167: return saveMerge(s, true);
    case 1168: return saveMerge(s, false);
    case 1171: return saveMove(s);
    case 1180: return saveTakeaway(s);
    case 1194:
      return CheckTableName(kSaveProc, s.TableProp) &&
             mdlJxc::SaveFee(s.Hotel->BillCode, *s.Page, s.OrderType, s.TableProp, [](const QString& m) { mdlMtl::MtlNotify(m); });
    default: return true;
  }
}

bool SaveVenueBill(VenueSave& s, const std::function<bool()>& commandStage) {
  if (!AskVenueQuestions(s)) return false;
  s.Notes.clear();
  ResetStatementCount();
  bool ok = false;
  QStringList messages;
  {
    // The save's messages wait until its transaction has ended.
    mdlMtl::MtlMessages collected;
    TransScope t(*gSys.DB);
    if (!t.Active()) {
      HotelDbFail(QStringLiteral("SaveVenueBill"), {}, gSys.DB->LastError());
    } else {
      ok = RecheckTargetUnits(s) && (!commandStage || commandStage()) && SavePropEx(s);
      if (ok && !t.Commit()) ok = HotelDbFail(QStringLiteral("SaveVenueBill"), {}, gSys.DB->LastError());
    }
    messages = collected.Texts();
  }
  for (const QString& m : std::as_const(messages)) mdlMtl::MtlNotify(m);
  if (ok)
    for (const QString& n : std::as_const(s.Notes)) mdlMtl::MtlNotify(n);
  return ok;
}

}  // namespace mdlHotel
