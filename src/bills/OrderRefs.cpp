#include "bills/OrderRefs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "bills/OrderModel.h"
#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/ControlTypes.h"
#include "goods/mdlMtl.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"

namespace mdlJxc {

// ---- References ---------------------------------------------------------------------------

bool IsRelOrderKind(qint32 orderType) {
  switch (orderType) {
    case 1: case 2: case 4: case 5: case 7: case 9: case 31: case 33: case 41: case 42: case 45: case 48:
    case 51: case 71: case 81: case 101: case 4702: case 4703: case 4704:
      return true;
    default:
      return false;
  }
}

RelOrderCheck CheckRelOrder(ControlItems* items, qint32 orderType, qint32 relType, const QString& buttonCaption) {
  RelOrderCheck out;
  out.relType = relType;
  // Only the default reference takes its source kind from the header and the button: a source
  // the user chose from the menu stays the one chosen.
  const bool byDefault = relType == 0;
  auto refuse = [&out](const QString& why, ControlItem* field) {
    out.refusal = why;
    out.field = field;
    return out;
  };
  for (qint32 i = 1; items && i <= items->Count(); ++i) {
    ControlItem* item = items->Item(i);
    if (!item || item->ControlType == CtrlLabel || item->ControlType == CtrlCommandButton) continue;
    const QString field = item->FieldName.toLower();
    const QString text = item->Text();
    if (field == QLatin1String("vender")) {
      if (out.relType != 0 || orderType == 1 || orderType == 5) continue;
      if (orderType != 71 && text.isEmpty()) return refuse(QStringLiteral("请选择供应商！"), item);
      out.vender = text;
    } else if (field == QLatin1String("customer")) {
      if (out.relType == 2) continue;
      if (text.isEmpty()) return refuse(QStringLiteral("请选择客户！"), item);
      out.customer = text;
    } else if (field == QLatin1String("sccj")) {
      if (orderType == 4703 || orderType == 4704) {
        if (text.isEmpty()) return refuse(QStringLiteral("请选择生产车间！"), item);
        out.customer = text;
      }
      if (byDefault) out.relType = 4701;
    }
  }
  if (byDefault) {
    if (buttonCaption == QStringLiteral("引用生产订单")) out.relType = 6;
    else if (buttonCaption == QStringLiteral("引用采购申请单")) out.relType = 9;
    else if (buttonCaption == QStringLiteral("引用领料申请单")) out.relType = 11;
  }
  out.open = true;
  return out;
}

RelOrderPickers& RelOrderPickerLinks() {
  static RelOrderPickers links;
  return links;
}

// ---- Batch numbers ------------------------------------------------------------------------

namespace {

const QString kPiHaoSource = QStringLiteral("dlgOrder");

// Numbers past this many digits no longer count exactly as doubles.
constexpr double kPiHaoMax = 1e15;

}  // namespace

QString PiHaoText(qint64 number) { return QString::number(number).rightJustified(8, QLatin1Char('0')); }

qint64 LastPiHao(DataLink& db, qint32 orderType, const QString& billCode) {
  // Every number of the kind is read: the database's text order would put a number typed with
  // fewer digits ("9") or a text ("A1") above "00000041", and numbering after it would repeat
  // numbers already given.
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select Distinct PiHao From v_cjio Where OrderType=") +
                              QString::number(orderType) + QStringLiteral(" And BillCode<>") + SqlStr(billCode) +
                              QStringLiteral(" And PiHao Is Not Null And PiHao<>''"));
  if (!rs) RaiseError(VbErr::AdoFailed, db.LastError(), QStringLiteral("LastPiHao"));
  qint64 last = 0;
  for (; HasRow(rs.get()); rs->MoveNext()) {
    bool ok = false;
    const double v = rs->Value(0).toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v <= 0 || v >= kPiHaoMax) continue;
    last = std::max(last, qint64(std::llround(v)));
  }
  return last;
}

qint64 LastPiHaoLocked(DataLink& db, qint32 orderType, const QString& billCode) {
  // A file database's writer already holds the whole file; a server's transactions would each
  // read the same greatest number without this lock.
  if (db.OnServer() &&
      !db.ExecuteBound(QStringLiteral("Select pg_advisory_xact_lock(hashtext(?))"),
                       {QStringLiteral("qx.pihao.%1").arg(orderType)}))
    RaiseError(VbErr::AdoFailed, db.LastError(), QStringLiteral("LastPiHao"));
  return LastPiHao(db, orderType, billCode);
}

void NumberPiHao(FlexGrid* grid, qint64 last, bool rowsOfCells, const QList<clsMtlPtr>& typed, bool byShownNumber) {
  if (!grid) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no line grid"));
  const int col = grid->ColIndex(QStringLiteral("PiHao"));
  struct Row {
    int row;
    clsMtlPtr line;
    qint64 shown;  // the number the row shows; past every number when it shows none
  };
  std::vector<Row> rows;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
    const clsMtlPtr line = mdlMtl::MtlOfRowData(grid->RowData(r));
    if (!line && !rowsOfCells) RaiseError(VbErr::ObjectNotSet, QStringLiteral("row %1 holds no goods line").arg(r));
    if (line && typed.contains(line)) continue;
    bool ok = false;
    const QString text = line ? line->PiHao : (col >= 0 ? grid->TextMatrix(r, col) : QString());
    const qint64 n = text.trimmed().toLongLong(&ok);
    rows.push_back({r, line, ok ? n : std::numeric_limits<qint64>::max()});
  }
  // The save keeps the order of the numbers shown, so a row added above keeps the number it showed.
  if (byShownNumber)
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.shown < b.shown; });
  for (const Row& r : rows) {
    const QString number = PiHaoText(++last);
    if (r.line) r.line->PiHao = number;
    if (col >= 0) grid->SetTextMatrix(r.row, col, number);
  }
}

void AutoPiHao(OrderModel& model) {
  if (!model.mcOrder) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no bill"));
  FlexGrid* grid = model.View().grdPage();
  if (!grid || grid->Rows() <= grid->FixedRows()) return;
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no data file"));
  const qint64 last = LastPiHao(*gSys.DB, model.mlngOrderType, model.mcOrder->Code);
  // Shown now; the save numbers the lines again once it holds the kind's numbering.
  model.mbAutoPiHao = true;
  model.mTypedPiHao.clear();
  model.mbChanged = true;
  NumberPiHao(grid, last, false);
}

void TakeAutoPiHao(OrderModel& model, DataLink& db, const QString& billCode, FlexGrid* grid) {
  if (!model.mbAutoPiHao || !grid) return;
  // A row of typed cells becomes its line when the lines are written, from its cells.
  NumberPiHao(grid, LastPiHaoLocked(db, model.mlngOrderType, billCode), true, model.mTypedPiHao, true);
}

}  // namespace mdlJxc
