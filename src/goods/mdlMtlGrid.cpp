// Goods lines between the rows of a goods-line grid and line objects, and the recalculation of a
// row's derived columns.
#include <QDateTime>
#include <functional>

#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "goods/mdlMtl.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "system/ProgressScope.h"
#include "system/mdlFile.h"
#include "system/mdlParm.h"

namespace mdlMtl {

namespace {

const QString kMtlSource = QStringLiteral("mdlMtl");
constexpr int kNewLineGreen = 0x3AE480;
// The value is above the largest signed int, so the cast to int is written out; the constant
// becomes negative with the same bits.
constexpr int kShadowGrey = int(0x80000010u);

using MtlText = QString (*)(clsMtl&);
// One column the writer can fill: the column key and the function that turns the line into the
// cell's text. Two keys may show the same field, as Code and CLCode do, so a grid can carry either
// name.
struct MtlWriteKey {
  const char* key;
  MtlText text;
};

QString mtlW(qint32 v) { return QString::number(v); }
// Numbers show in plain digits: a cell's text is read back as the line's number (an exponent
// form is a text a person cannot type back into the cell).
QString mtlD(double v) { return Decimal::PlainText(v); }

// Each entry's lambda captures nothing, which is what lets it convert to the plain function
// pointer of MtlText. The expression must call the line l, and a comma in it must stand inside
// parentheses.
#define W(k, expr) {k, [](clsMtl& l) { return expr; }}
// The writer's keys in the order it tests them.
const MtlWriteKey kMtlWriteKeys[] = {
    W("ID", mtlW(l.ID)), W("OrderNo", mtlW(l.OrderNo)), W("MtlType", mtlW(l.MtlType)), W("Code", l.Code),
    W("CodeEx", l.CodeEx), W("BarCode", l.BarCode), W("Color", l.Color), W("SizeEx", l.SizeEx),
    W("PinPai", l.PinPai), W("PiHao", l.PiHao), W("FCode", l.FCode), W("PosCode", l.PosCode),
    W("EmpMan", l.EmpMan), W("MoneyType", l.MoneyType), W("SName", l.sName), W("Name", l.name),
    W("CLCode", l.Code), W("CLName", l.name), W("GroupName", l.GroupName), W("ProductArea", l.ProductArea),
    W("Unit", l.Unit), W("XHType", l.XHType), W("Amount", mtlD(l.Amount())), W("AmountExec", mtlD(l.AmountExec)),
    W("AmountOut", mtlD(l.AmountOut)), W("KCAmount", mtlD(l.KCAmount())), W("PDAmount", mtlD(l.PDAmount)),
    W("QMAmount", mtlD(l.PDAmount - l.Amount())), W("OriginPrice", mtlD(l.OriginPrice())),
    W("CJPrice", mtlD(l.CJPrice())), W("RateType", mtlW(l.RateType)), W("Price", mtlD(l.Price())),
    W("Price1", mtlD(l.Price1)), W("Price2", mtlD(l.Price2)), W("Agio", mtlD(l.Agio())),
    W("AgioFlag", mtlW(l.AgioFlag)), W("CostPrice", mtlD(l.CostPrice)), W("BuyPrice", mtlD(l.BuyPrice)),
    W("SalePrice", mtlD(l.SalePrice)), W("JF", mtlD(l.JF)), W("Remark", l.Remark), W("Memos", l.Memos),
    W("UseDate", mtlW(l.UseDate)), W("ExpDate", l.ExpDate), W("XFDate", l.XFDate),
    W("ColorGroupID", mtlW(l.ColorGroupID)), W("SizeGroupID", mtlW(l.SizeGroupID)), W("JS", mtlD(l.JS)),
    W("PerJS", mtlD(l.PerJS())), W("FZUnit", l.FZUnit()), W("UBAmount", mtlD(l.UBAmount())),
    W("UAmount1", mtlD(l.UAmount1())), W("UAmount2", mtlD(l.UAmount2())), W("YSFY", mtlD(l.YSFY)),
    W("CusVal1", mtlD(l.CusVal1)), W("CusVal2", mtlD(l.CusVal2)), W("CusVal3", mtlD(l.CusVal3)),
    W("CusText1", l.CusText1), W("CusText2", l.CusText2), W("CusText3", l.CusText3), W("CusText4", l.CusText4),
    W("CusText5", l.CusText5), W("XQDate", l.XQDate), W("SJJHDate", l.SJJHDate), W("RelBillCode", l.RelBillCode),
    W("RelBillDate", l.RelBillDate), W("RelOrderType", mtlW(l.RelOrderType)),
};
#undef W

using MtlRead = void (*)(clsMtl&, const QString&);
// One column the reader takes in: the column key and the function that stores the cell's text in
// the line. Where two keys feed one field, the later entry wins: with both Code and CLCode in the
// grid, the line keeps the text of CLCode.
struct MtlReadKey {
  const char* key;
  MtlRead read;
};

// The number in a cell as a whole number; when the conversion reports failure, for instance
// because the number does not fit 32 bits, the result is 0 and no error is raised.
qint32 mtlWholeCell(const QString& t) {
  bool ok = false;
  const qint32 v = vb::CLng(vb::Val(t), &ok);
  return ok ? v : 0;
}

// The second argument is a statement, not an expression, so an entry can guard its own assignment:
// ID is stored only when the cell holds a number above 0. An empty cell, or a provisional ID such
// as the -1 that ProcBacthEditEx hands out, leaves the line's ID as it was.
#define R(k, stmt) {k, [](clsMtl& l, const QString& t) { stmt; }}
// The reader's keys in the order of their positions; OrderNo follows "Name".
const MtlReadKey kMtlReadKeys[] = {
    R("ID", if (vb::Val(t) > 0) l.ID = mtlWholeCell(t)), R("Code", l.Code = t), R("CLName", l.name = t),
    R("CLCode", l.Code = t), R("CodeEx", l.CodeEx = t), R("BarCode", l.BarCode = t), R("Color", l.Color = t),
    R("SizeEx", l.SizeEx = t), R("PinPai", l.PinPai = t), R("PiHao", l.PiHao = t), R("ExpDate", l.ExpDate = t),
    R("FCode", l.FCode = t), R("PosCode", l.PosCode = t), R("EmpMan", l.EmpMan = t),
    R("MoneyType", l.MoneyType = t), R("SName", l.sName = t), R("Name", l.name = t),
    R("CostPrice", l.CostPrice = vb::Val(t)), R("Price1", l.Price1 = vb::Val(t)),
    R("Price2", l.Price2 = vb::Val(t)), R("Price", l.SalePrice = vb::Val(t)),
    R("OriginPrice", l.SetOriginPrice(vb::Val(t))), R("CJPrice", l.SetCJPrice(vb::Val(t))),
    R("Cess", l.Cess = vb::Val(t)), R("Amount", l.SetAmount(vb::Val(t))), R("JS", l.JS = vb::Val(t)),
    R("Agio", l.SetAgio(vb::Val(t))), R("AgioFlag", l.AgioFlag = mtlWholeCell(t)), R("JF", l.JF = vb::Val(t)),
    R("XHType", l.XHType = t), R("Unit", l.Unit = t), R("ProductArea", l.ProductArea = t),
    R("Remark", l.Remark = t), R("Memos", l.Memos = t), R("UseDate", l.UseDate = mtlWholeCell(t)),
    R("CusVal1", l.CusVal1 = vb::Val(t)), R("CusVal2", l.CusVal2 = vb::Val(t)),
    R("CusVal3", l.CusVal3 = vb::Val(t)), R("CusText1", l.CusText1 = t), R("CusText2", l.CusText2 = t),
    R("CusText3", l.CusText3 = t), R("CusText4", l.CusText4 = t), R("CusText5", l.CusText5 = t),
    R("SJJHDate", l.SJJHDate = t), R("XQDate", l.XQDate = t),
};

// The short read: the first six keys are required.
struct MtlShortKey {
  const char* key;
  // When set, a grid without this column ends the read with an error; otherwise the field keeps
  // its value. Four entries are required here, and Code and Name, which are read ahead of the
  // table, make up the six.
  bool required;
  MtlRead read;
};
const MtlShortKey kMtlShortKeys[] = {
    {"CostPrice", false, [](clsMtl& l, const QString& t) { l.CostPrice = vb::Val(t); }},
    {"OriginPrice", false, [](clsMtl& l, const QString& t) { l.SetOriginPrice(vb::Val(t)); }},
    {"CJPrice", false, [](clsMtl& l, const QString& t) { l.SetCJPrice(vb::Val(t)); }},
    {"Cess", false, [](clsMtl& l, const QString& t) { l.Cess = vb::Val(t); }},
    {"Amount", true, [](clsMtl& l, const QString& t) { l.SetAmount(vb::Val(t)); }},
    {"Agio", false, [](clsMtl& l, const QString& t) { l.SetAgio(vb::Val(t)); }},
    {"JF", false, [](clsMtl& l, const QString& t) { l.JF = vb::Val(t); }},
    {"XHType", true, [](clsMtl& l, const QString& t) { l.XHType = t; }},
    {"Unit", true, [](clsMtl& l, const QString& t) { l.Unit = t; }},
    {"ProductArea", true, [](clsMtl& l, const QString& t) { l.ProductArea = t; }},
    {"UseDate", false, [](clsMtl& l, const QString& t) { l.UseDate = mtlWholeCell(t); }},
};
#undef R

// The column of a key, -1 when the grid does not carry it in a data column.
int mtlCol(FlexGrid* grid, const char* key) {
  const int c = grid->ColIndex(QString::fromLatin1(key));
  // Column 0 counts as missing because UpdateMtlToGrid puts the running row number there; a key
  // found at 0 therefore gives -1, just like an unknown key.
  return c > 0 ? c : -1;
}

// Fixed rows are headings, not goods lines: with 1 fixed row and 4 rows in all, rows 1 to 3 pass.
bool mtlIsDataRow(FlexGrid* grid, qint32 row) { return row >= grid->FixedRows() && row < grid->Rows(); }

// The recalculation's columns in their order: 0 general text, -1 rounded to 4 places, -2 to
// MoneyLen places, 1 plain text.
struct MtlTailKey {
  const char* key;
  int form;
  // Returns a QVariant so that numbers and the text of ExpDate fit one table; form decides how it
  // is turned into the cell's text.
  std::function<QVariant(clsMtl&)> value;
};

// Built on first use and kept until the program ends. MtlCols::tail holds one column per entry in
// this same order, so the list must not change while the program runs.
const std::vector<MtlTailKey>& mtlTailKeys() {
  static const std::vector<MtlTailKey> keys = {
      {"Amount", 0, [](clsMtl& l) { return QVariant(l.Amount()); }},
      {"UBAmount", 0,
       [](clsMtl& l) {
         // The auxiliary units are recounted here, before the entries for UAmount1 and UAmount2
         // are read, so this entry has to stay ahead of them. UpdateTailGridByRow calls an entry
         // only when the grid has its column, so a grid without UBAmount does not start the
         // recount from here.
         l.IsNeedCalcUnit = true;
         l.CalcFJAmount();
         return QVariant(l.UBAmount());
       }},
      {"UAmount1", 0, [](clsMtl& l) { return QVariant(l.UAmount1()); }},
      {"UAmount2", 0, [](clsMtl& l) { return QVariant(l.UAmount2()); }},
      {"UPrice1", 0, [](clsMtl& l) { return QVariant(l.UPrice1()); }},
      {"Agio", 0, [](clsMtl& l) { return QVariant(l.Agio()); }},
      {"Cess", 0, [](clsMtl& l) { return QVariant(l.Cess); }},
      {"OriginPrice", 0, [](clsMtl& l) { return QVariant(l.OriginPrice()); }},
      {"CostPrice", 0, [](clsMtl& l) { return QVariant(l.CostPrice); }},
      {"CJPrice", 0, [](clsMtl& l) { return QVariant(l.CJPrice()); }},
      {"Price", -1, [](clsMtl& l) { return QVariant(l.Price()); }},
      {"SumCess", -2, [](clsMtl& l) { return QVariant(l.SumCess()); }},
      {"SumP", -2, [](clsMtl& l) { return QVariant(l.SumP()); }},
      {"SumPrice", -2, [](clsMtl& l) { return QVariant(l.SumPrice()); }},
      {"SumJF", 0, [](clsMtl& l) { return QVariant(l.SumJF()); }},
      {"SumYH", 0, [](clsMtl& l) { return QVariant(l.SumYH()); }},
      {"SumHK", 0, [](clsMtl& l) { return QVariant(l.SumHK()); }},
      {"SumPEx", 0, [](clsMtl& l) { return QVariant(l.SumPEx()); }},
      {"SumLR", 0, [](clsMtl& l) { return QVariant(l.SumLR()); }},
      {"SumLRRate", 0, [](clsMtl& l) { return QVariant(l.SumLRRate()); }},
      {"SumCost", 0, [](clsMtl& l) { return QVariant(l.SumCost()); }},
      {"ExpDate", 1, [](clsMtl& l) { return QVariant(l.ExpDate); }},
  };
  return keys;
}

// The grid's columns of the writer's, the reader's and the recalculation's keys (-1 where it
// has none), found once per layout of the grid's columns rather than once per cell.
struct MtlCols {
  quint64 version = 0;
  // Each list runs parallel to its key table: write[i] is the column of kMtlWriteKeys[i], and
  // likewise for the reader and the recalculation.
  std::vector<int> write, read, tail;
};

// One cache per thread serves all grids and is refilled whenever the version differs. Only the
// version is compared, not the grid, so two grids with different columns must not report the same
// one. The reference stays valid, but its contents change once a grid with another version is
// asked for; do not hold it across work on another grid.
const MtlCols& mtlCols(FlexGrid* grid) {
  thread_local MtlCols cols;
  if (cols.version != grid->ColKeysVersion()) {
    cols.write.clear();
    cols.read.clear();
    cols.tail.clear();
    // The lists are filled in table order, with -1 for a missing column rather than a gap; leaving
    // an entry out would shift all later keys to the wrong column.
    for (const MtlWriteKey& k : kMtlWriteKeys) cols.write.push_back(mtlCol(grid, k.key));
    for (const MtlReadKey& k : kMtlReadKeys) cols.read.push_back(mtlCol(grid, k.key));
    for (const MtlTailKey& k : mtlTailKeys()) cols.tail.push_back(mtlCol(grid, k.key));
    cols.version = grid->ColKeysVersion();
  }
  return cols;
}

}  // namespace

bool UpdateMtlToGrid(FlexGrid* grid, const clsMtlPtr& mtl, qint32 row, bool bRecalc) {
  if (!grid || !mtl) return false;
  bool written = false;
  ErrorTrap(kMtlSource, QStringLiteral("UpdateMtlToGrid"), [&] {
    // A row outside the grid writes nothing, and says so rather than answering yes.
    if (!mtlIsDataRow(grid, row)) RaiseError(VbErr::BadIndex, QStringLiteral("row %1 is outside the grid").arg(row));
    // The row stores the shared pointer, not a copy of the line, so the caller and the grid go on
    // working with one object. It is bound before the recalculation, which fetches its line from
    // the row data.
    grid->SetRowData(row, QVariant::fromValue(mtl));
    // The number shown starts at 1 below the fixed rows: with 2 fixed rows, grid row 3 shows 2.
    grid->SetTextMatrix(row, 0, QString::number(row - grid->FixedRows() + 1));
    const std::vector<int>& cols = mtlCols(grid).write;
    for (size_t i = 0; i < cols.size(); ++i)
      if (cols[i] > 0) grid->SetTextMatrix(row, cols[i], kMtlWriteKeys[i].text(*mtl));
    // State colours cover the first four columns, 0 to 3, or fewer in a narrow grid: with 2
    // columns the last one coloured is 1.
    const int lastCol = std::min(3, grid->Cols() - 1);
    // The three tests run from weakest to strongest, and a later colour paints over an earlier
    // one. An unsaved line with a negative quantity ends up grey in the first columns, and
    // EditFlag 1 then turns the whole row green.
    if (!mtl->IsSaved) grid->SetCell(flexcpBackColor, row, 0, row, lastCol, kNewLineGreen);
    if (mtl->Amount() < 0 || mtl->TDFlag != 0) grid->SetCell(flexcpBackColor, row, 0, row, lastCol, kShadowGrey);
    if (mtl->EditFlag == 1) grid->SetCell(flexcpBackColor, row, 0, row, grid->Cols() - 1, kNewLineGreen);
    written = true;
  });
  // The recalculation runs after the writing because it replaces some of the same cells with
  // rounded text: a Price of 1.23456 is first written in full and then shown as 1.2346. It has its
  // own error trap, and its failure does not change the result returned here.
  if (written && bRecalc) UpdateTailGridByRow(grid, row);
  return written;
}

// The line filled here need not be the one bound to the row. Fields whose column is missing keep
// their values, and after an error the fields read so far stay changed.
void UpdateGridRowToMtl(FlexGrid* grid, qint32 row, clsMtl* mtl) {
  if (!grid || !mtl) return;
  ErrorTrap(
      kMtlSource, QStringLiteral("UpdateGridRowToMtl"),
      [&] {
        // Unlike the writer, this accepts fixed rows too; only a row outside the grid is an error.
        if (row < 0 || row >= grid->Rows())
          RaiseError(VbErr::BadIndex, QStringLiteral("row %1 is outside the grid").arg(row));
        const std::vector<int>& cols = mtlCols(grid).read;
        for (size_t i = 0; i < cols.size(); ++i) {
          const MtlReadKey& k = kMtlReadKeys[i];
          if (cols[i] > 0) k.read(*mtl, grid->TextMatrix(row, cols[i]));
          // The test is on the key, not on the column, so OrderNo is set even when the grid has no
          // Name column. It gets the grid's row index, not the running number shown in column 0.
          if (qstrcmp(k.key, "Name") == 0) mtl->OrderNo = row;
        }
      },
      QString::number(row));
}

void UpdateGridRowToMtlEx(FlexGrid* grid, qint32 row, clsMtl* mtl) {
  if (!grid || !mtl) return;
  ErrorTrap(
      kMtlSource, QStringLiteral("UpdateGridRowToMtlEx"),
      [&] {
        if (row < 0 || row >= grid->Rows())
          RaiseError(VbErr::BadIndex, QStringLiteral("row %1 is outside the grid").arg(row));
        // Raising inside the lambda leaves the whole read through the error trap. Nothing is
        // rolled back: if Name is missing, Code has already been stored in the line.
        auto required = [&](const char* key) {
          const int c = mtlCol(grid, key);
          if (c < 0) RaiseError(VbErr::BadIndex, QStringLiteral("the grid has no column \"%1\"").arg(QLatin1String(key)));
          return grid->TextMatrix(row, c);
        };
        mtl->Code = required("Code");
        mtl->name = required("Name");
        mtl->OrderNo = row;
        // The setters run in table order, prices before the quantity and the quantity before the
        // discount.
        for (const MtlShortKey& k : kMtlShortKeys) {
          if (k.required) {
            k.read(*mtl, required(k.key));
          } else if (const int c = mtlCol(grid, k.key); c > 0) {
            k.read(*mtl, grid->TextMatrix(row, c));
          }
        }
      },
      QString::number(row));
}

bool LoadMtlRsToGrid(FlexGrid* grid, DataLink* db, const QString& sql) {
  if (!grid) return false;
  ProgressScope progress(QStringLiteral("正在加载分部分项数据到网格"));
  bool loaded = false;
  // The grid is emptied before the query runs, so a failed query leaves no rows of an earlier load
  // behind.
  grid->SetRows(grid->FixedRows());
  grid->SetRedraw(false);
  ErrorTrap(kMtlSource, QStringLiteral("LoadMtlRsToGrid"), [&] {
    RecordsetPtr rs = db ? db->OpenRs(sql, 2, 3, 3, 300) : nullptr;
    // A missing link, a failed query and a query without records end alike: an empty grid and the
    // result false.
    if (!rs || rs->RecordCount() < 1) {
      grid->SetRows(grid->FixedRows());
      return;
    }
    progress.SetTotal(rs->RecordCount());
    while (!rs->Eof()) {
      // The row has to exist before the line is written, since UpdateMtlToGrid refuses a row
      // outside the grid.
      grid->SetRows(grid->Rows() + 1);
      const qint32 row = grid->Rows() - 1;
      auto line = std::make_shared<clsMtl>();
      line->Serial(true, rs.get());
      // Set before the row is written; otherwise the writer would colour the row as a new line.
      line->IsSaved = true;
      // Without recalculation the cells keep the line's unrounded values, and columns known only
      // to the recalculation, such as SumPrice, are not filled.
      UpdateMtlToGrid(grid, line, row, false);
      progress.Step();
      rs->MoveNext();
    }
    if (grid->Rows() > grid->FixedRows()) {
      grid->SetRow(grid->FixedRows());
      grid->ShowCell(grid->Row(), grid->Col());
    }
    // Reached only when the loop ran to the end; after an error midway the result is false, though
    // the rows added so far stay in the grid.
    loaded = true;
  });
  // Placed after the trap so that drawing is switched on again when the loading ended early or
  // with an error.
  grid->SetRedraw(true);
  return loaded;
}

void UpdateTailGridByRow(FlexGrid* grid, qint32 row) {
  if (!grid) return;
  ErrorTrap(
      kMtlSource, QStringLiteral("UpdateTailGridByRow"),
      [&] {
        if (row < 0 || row >= grid->Rows())
          RaiseError(VbErr::BadIndex, QStringLiteral("row %1 is outside the grid").arg(row));
        // The figures come from the line bound to the row, not from the cells: an edited cell must
        // be carried into that line before this is called, or its text is replaced by the old
        // value.
        const clsMtlPtr line = MtlOfRowData(grid->RowData(row));
        if (!line) RaiseError(VbErr::ObjectRequired, QStringLiteral("the row holds no goods line"));
        const std::vector<MtlTailKey>& keys = mtlTailKeys();
        const std::vector<int>& cols = mtlCols(grid).tail;
        for (size_t i = 0; i < cols.size(); ++i) {
          const MtlTailKey& k = keys[i];
          const int c = cols[i];
          // A missing column skips the calculation as well as the writing.
          if (c <= 0) continue;
          const QVariant v = k.value(*line);
          QString text;
          // Only the cell's text is rounded; the line keeps its full value. With MoneyLen 2, a
          // SumPrice of 10.126 shows as 10.13. ExpDate needs the text form, since a date text
          // converted to a number would show as 0.
          switch (k.form) {
            case 1: text = v.toString(); break;
            case -1: text = mtlD(Decimal::Round(v.toDouble(), 4)); break;
            case -2: text = mtlD(Decimal::Round(v.toDouble(), gParm.MoneyLen)); break;
            default: text = mtlD(v.toDouble()); break;
          }
          grid->SetTextMatrix(row, c, text);
        }
      },
      QString::number(row));
}

}  // namespace mdlMtl
