/*
 * Keeps the money and amount totals of a page grid in panel fields and appends equipment rows to
 * that grid. A picked key enters at AddPageRowByID, which reads the record and passes it to
 * InsertSBFromRs; that copies the matching columns, lets PgEquipAmounts work out the amounts for
 * the dialog's kind and stores them in the row. CalcRow then refines the row before CalcPageTotals
 * sums the grid, an order that matters because the totals are taken from the cells. Cells are
 * addressed by column key, so a page that lacks a column goes without it.
 */
#include "input/mdlInputPage.h"

#include "system/mdlDbUtil.h"

#include <QDate>
#include <QSet>
#include <algorithm>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridSel.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "input/mdlInputFields.h"
#include "system/SysGlobals.h"

namespace mdlInputPage {

namespace {

using mdlInputFields::ColText;
using mdlInputFields::ColVal;
using mdlInputFields::FieldText;
using mdlInputFields::HasField;
using mdlInputFields::SetField;

QString PgNum(double v) { return vb::CStr(v); }

// Writes a cell of the column with that key; nothing when the page has no such column.
void PgSetCellByKey(FlexGrid* grid, int row, const QString& key, const QString& text) {
  const int col = grid->ColIndex(key);
  if (col >= 0) grid->SetTextMatrix(row, col, text);
}

// A missing column reads as 0, so sums and differences built on it go on as if the cell were
// empty.
double PgCellByKey(FlexGrid* grid, int row, const QString& key) {
  const int col = grid->ColIndex(key);
  return col >= 0 ? grid->ValueMatrix(row, col) : 0;
}

// Keys whose cells a new equipment row never takes from the picked record: the row's own ID
// (a picked record's ID there would make a delete or an edit of the row act on another
// record's row; the record is named by ObjID), and what this movement does to it.
bool PgIsOwnRowKey(const QString& key) {
  // The keys are stored in lower case because the lookup lowers its argument: ObjID is tested as
  // objid. An entry added with a capital letter would never match, and its cell would be taken
  // from the picked record.
  static const QSet<QString> kKeys{
      QStringLiteral("id"), QStringLiteral("objid"), QStringLiteral("amountex"), QStringLiteral("pdamount"),
      QStringLiteral("amountdiff"), QStringLiteral("amount1"), QStringLiteral("amount2"),
      QStringLiteral("sump1"), QStringLiteral("sump2"), QStringLiteral("memo"),
      QStringLiteral("iostate"), QStringLiteral("sumprice")};
  return kKeys.contains(key.toLower());
}

// InsertSBFromRs writes moved to AmountEx, counted to PDAmount and diff to AmountDiff, and hands
// moved back to its caller.
struct PgAmounts {
  double moved = 0;    // M
  double counted = 0;  // P
  double diff = 0;     // D
};

// Must run after the record's columns were copied into the row: kind 5106 overwrites the copied
// Amount and BillDate, and the last branch reads the row's Amount cell.
PgAmounts PgEquipAmounts(const PageContext& ctx, Recordset* rs, int row, double amount,
                     const QString& panelIOType) {
  // Whatever a branch below leaves alone keeps these values. In kind 5106 with an ioType other
  // than the two tested, the caller's amount is therefore the amount moved.
  PgAmounts a{amount, 0, amount};
  FlexGrid* page = ctx.Page;
  if (ctx.GridType == 5036) {
    // The caller's amount is the counted one here and the record's Amount the one it is compared
    // with: 8 counted against 10 recorded gives moved 10, counted 8 and diff -2.
    a.counted = amount;
    a.moved = ColVal(rs, QStringLiteral("Amount"));
    a.diff = a.counted - a.moved;
  } else if (ctx.GridType == 5106) {
    const QString ioType = ColText(rs, QStringLiteral("ZCIOType"));
    DataLink* db = gSys.DB.get();
    // What Equip_FS already holds for this record is taken off, so that the remainder is proposed:
    // AmountOut 10, booked 4 and AmountCZ 1 give 5. Without a database booked counts as 0.
    const double booked =
        db ? mdlSystem::GetSumByObjID(*db, QStringLiteral("Equip_FS"), qint64(ColVal(rs, QStringLiteral("ID"))),
                           QStringLiteral("AmountEx"))
           : 0;
    if (ioType == QStringLiteral("入库"))
      a.moved = ColVal(rs, QStringLiteral("AmountOut")) - booked - ColVal(rs, QStringLiteral("AmountCZ"));
    else if (ioType == QStringLiteral("直接领用"))
      a.moved = ColVal(rs, QStringLiteral("AmountDJ")) - booked - ColVal(rs, QStringLiteral("AmountCZ"));
    PgSetCellByKey(page, row, QStringLiteral("Amount"), PgNum(a.moved));
    PgSetCellByKey(page, row, QStringLiteral("BillDate"), vb::FormatDateYMD(QDateTime::currentDateTime()));
  } else {
    // The movement type comes from the panel here, while kind 5106 reads it from the record. Any
    // text other than the three below keeps the record's Amount as the starting figure.
    a.moved = ColVal(rs, QStringLiteral("Amount"));
    if (panelIOType == QStringLiteral("入库"))
      a.moved = ColVal(rs, QStringLiteral("Amount")) - ColVal(rs, QStringLiteral("AmountIn"));
    else if (panelIOType == QStringLiteral("直接领用"))
      a.moved = ColVal(rs, QStringLiteral("Amount")) - ColVal(rs, QStringLiteral("AmountOut"));
    else if (panelIOType == QStringLiteral("出库"))
      a.moved = ColVal(rs, QStringLiteral("AmountKC"));
    if (page->ColIndex(QStringLiteral("Amount")) >= 0)
      a.moved -= PgCellByKey(page, row, QStringLiteral("Amount"));
    // A movement never proposes a negative amount: a row taken over as it is would book
    // stock that is not there.
    a.moved = std::max(0.0, a.moved);
  }
  return a;
}

}  // namespace

void CalcPageTotals(const PageContext& ctx) {
  FlexGrid* page = ctx.Page;
  ControlItems* panel = ctx.Panel;
  const auto sum = [page](const char* key) { return mdlGridEx::GetGridColSumAll(page, QLatin1String(key)); };
  const double sumP = sum("SumP");
  const double sumP1 = sum("SumP1");
  const double sumP2 = sum("SumP2");

  SetField(panel, QStringLiteral("TotalPrice"), PgNum(sumP));
  SetField(panel, QStringLiteral("TotalAmount"), PgNum(sum("Amount")));
  SetField(panel, QStringLiteral("TotalPricePD"), PgNum(sum("SumPD")));
  SetField(panel, QStringLiteral("TotalAmountPD"), PgNum(sum("PDAmount")));
  SetField(panel, QStringLiteral("TotalPriceEx"), PgNum(sum("SumPrice")));
  SetField(panel, QStringLiteral("TotalAmountEx"), PgNum(sum("AmountEx")));
  SetField(panel, QStringLiteral("TotalPriceBJ"), PgNum(sum("BJMoney")));

  // All six split fields are emptied first because the branches below fill at most two of them;
  // otherwise a change of JFFrom would leave the former source's figure standing.
  for (const char* f : {"TotalPrice1", "TotalPrice2", "TotalPrice11", "TotalPrice12",
                        "TotalPrice21", "TotalPrice22"})
    SetField(panel, QLatin1String(f), QString());

  if (!HasField(panel, QStringLiteral("JFFrom"))) {
    SetField(panel, QStringLiteral("TotalPrice1"), PgNum(sumP1));
    SetField(panel, QStringLiteral("TotalPrice2"), PgNum(sumP2));
  } else {
    // With 本级自筹 and 供应部队 and a SumP total of 300, TotalPrice2 and TotalPrice21 show 300 and the
    // other four stay empty. A source that is neither of the two texts leaves all six empty.
    const QString source = FieldText(panel, QStringLiteral("JFFrom"));
    const bool supply = FieldText(panel, QStringLiteral("LYType")) == QStringLiteral("供应部队");
    if (source == QStringLiteral("上级调拨")) {
      SetField(panel, QStringLiteral("TotalPrice1"), PgNum(sumP));
      SetField(panel, supply ? QStringLiteral("TotalPrice11") : QStringLiteral("TotalPrice12"), PgNum(sumP));
    } else if (source == QStringLiteral("本级自筹")) {
      SetField(panel, QStringLiteral("TotalPrice2"), PgNum(sumP));
      SetField(panel, supply ? QStringLiteral("TotalPrice21") : QStringLiteral("TotalPrice22"), PgNum(sumP));
    }
  }

  if (ctx.GridTypeC == 6051 && page && page->ColIndex(QStringLiteral("SumP")) >= 0) {
    // Each row's SumP is added to one side by its MtlType, on top of the column sums. SumP1 50 and
    // SumP2 20 with rows of 100 (MtlType 1) and 30 (MtlType 2) give labour 150 and material 50.
    // Without a MtlType column every row counts as material.
    double labour = sumP1;
    double material = sumP2;
    for (int r = page->FixedRows(); r < page->Rows(); ++r) {
      const double v = PgCellByKey(page, r, QStringLiteral("SumP"));
      if (PgCellByKey(page, r, QStringLiteral("MtlType")) == 1) labour += v;
      else material += v;
    }
    SetField(panel, QStringLiteral("WXRGF"), PgNum(labour));
    SetField(panel, QStringLiteral("WXCLF"), PgNum(material));
    SetField(panel, QStringLiteral("BYRGF"), PgNum(labour));
    SetField(panel, QStringLiteral("BYCLF"), PgNum(material));
  }
}

// Each refusal returns before NewGridRow, so a refused record leaves no row behind and the
// caller's amount unchanged.
bool InsertSBFromRs(const PageContext& ctx, Recordset* rs, double& amount) {
  FlexGrid* page = ctx.Page;
  const QString panelIOType = FieldText(ctx.Panel, QStringLiteral("ZCIOType"));
  if (!page || !mdlInputFields::HasRow(rs)) return false;
  const QString code = ColText(rs, QStringLiteral("Code"));
  const qint64 id = qint64(ColVal(rs, QStringLiteral("ID")));

  const int codeCol = page->ColIndex(QStringLiteral("Code"));
  // A page without a Code column skips this check and can list the same record twice.
  if (codeCol >= 0 && page->FindRow(code, -1, codeCol, false, true) >= 0) return false;

  if (ctx.GridType == 4051) {
    const QString state = ColText(rs, QStringLiteral("UseState"));
    if (state == QStringLiteral("已报废")) {
      MsgBox(QStringLiteral("该设备处于[") + state + QStringLiteral("]状态，不能做设备需求引用计划！"),
             vbExclamation | vbOKOnly);
      return false;
    }
  }

  const int row = mdlGridEx::NewGridRow(page, true);
  for (int c = page->FixedCols(); c < page->Cols(); ++c) {
    const QString key = page->ColKey(c);
    // Cells passed over here keep what the new row gave them; a Null column is still copied, as
    // empty text.
    if (key.isEmpty() || PgIsOwnRowKey(key) || !rs->HasField(key)) continue;
    page->SetTextMatrix(row, c, ColText(rs, key));
  }

  const PgAmounts a = PgEquipAmounts(ctx, rs, row, amount, panelIOType);
  PgSetCellByKey(page, row, QStringLiteral("ObjID"), QString::number(id));
  PgSetCellByKey(page, row, QStringLiteral("AmountEx"), PgNum(a.moved));
  PgSetCellByKey(page, row, QStringLiteral("PDAmount"), PgNum(a.counted));
  PgSetCellByKey(page, row, QStringLiteral("AmountDiff"), PgNum(a.diff));
  PgSetCellByKey(page, row, QStringLiteral("IOState"), QStringLiteral("完好"));
  PgSetCellByKey(page, row, QStringLiteral("OutDepartMent"), ColText(rs, QStringLiteral("NewDepartMent")));
  // Keeps the record's ID with the row even where the page has no ObjID column.
  page->SetRowData(row, QString::number(id));

  // Has to come before the totals, which sum the cells it recomputes; a context without CalcRow
  // keeps the amounts as set above.
  if (ctx.CalcRow) ctx.CalcRow(page, row);
  CalcPageTotals(ctx);
  amount = a.moved;
  return true;
}

void AddPageRowByID(const PageContext& ctx, const QString& key, qint32 lID) {
  FlexGrid* page = ctx.Page;
  if (!page) return;
  const int codeCol = page->ColIndex(QStringLiteral("Code"));
  // Testing the picked key first saves the query for a listed record. InsertSBFromRs tests again
  // with the Code of the record read, which need not equal key.
  const bool listed = codeCol >= 0 && page->FindRow(key, -1, codeCol, false, true) >= 0;
  if (!listed) {
    RecordsetPtr rs = mdlInputFields::GetRsByID(lID, gSys.DB.get(), ctx.TableRel);
    // A picked record brings no counted amount, so a row of kind 5036 starts with counted 0 and a
    // diff of minus the record's Amount. The amount handed back is not needed here.
    double amount = 0;
    InsertSBFromRs(ctx, rs.get(), amount);
  }
  // Covers the paths where no row was added; after an insert it sums the same cells again.
  CalcPageTotals(ctx);
}

}  // namespace mdlInputPage
