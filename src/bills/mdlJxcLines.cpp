// The goods-line writer of a bill.
#include "bills/mdlJxcLines.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <vector>

#include "bills/clsOrder.h"
#include "bills/mdlJxcRel.h"
#include "bills/mdlJxcStock.h"
#include "bills/mdlJxcTables.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "goods/mdlMtl.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"
#include "system/mdlNewID.h"

namespace mdlJxc {

namespace {

const QString kLinesSource = QStringLiteral("mdlJXC");

// A quantity beyond this is no quantity anyone stocks: a typing slip or a broken import.
constexpr double kLinesMaxQuantity = 1e12;

// The executed quantities and the completion flag of one source bill, on the writer's link.
bool linesUpdateSourceBill(DataLink& db, const clsOrder& cOrder, const clsMtl& line) {
  const RelNotify notify = [](const QString& text) { mdlMtl::MtlNotify(text); };
  return UpdateRelOrderExec(&db, line.RelBillCode, cOrder.OrderType(), line.RelOrderType, &cOrder, notify) &&
         UpdateRelOrderFlag(&db, line.RelBillCode, line.RelOrderType, cOrder.OrderType(), notify);
}

// A code or name as a message shows it: long texts cut.
QString linesShown(const QString& text) { return text.size() > 40 ? text.left(40) + QStringLiteral("…") : text; }

// The line at position `no` of the grid as its messages name it.
QString linesLineName(int no, const clsMtl& line) {
  return QStringLiteral("第%1行商品[%2]").arg(no).arg(linesShown(line.Code.isEmpty() ? line.name : line.Code));
}

// Refuses (with a message) a quantity that is no quantity.
bool linesCheckQuantity(qint32 kind, int no, const clsMtl& line) {
  const double amount = line.Amount();
  if (std::isfinite(amount) && std::fabs(amount) <= kLinesMaxQuantity && (amount >= 0 || kind == 56)) return true;
  mdlMtl::MtlNotify(linesLineName(no, line) + QStringLiteral("的数量[%1]不正确，无法保存！").arg(vb::CStr(amount)));
  return false;
}

// Refuses (with a message) a price or rate that is no number (NaN or infinite): no engine
// stores it as a price, and the cost the goods take from it would be lost.
bool linesCheckPrices(int no, clsMtl& line) {
  const std::pair<const char*, double> figures[] = {
      {"OriginPrice", line.OriginPrice()}, {"Agio", line.Agio()}, {"CJPrice", line.CJPrice()},
      {"Price", line.Price()},             {"Cess", line.Cess},   {"YSFY", line.YSFY},
      {"CostPrice", line.CostPrice}};
  for (const auto& [key, value] : figures)
    if (!std::isfinite(value)) {
      mdlMtl::MtlNotify(linesLineName(no, line) + QStringLiteral("的[%1]不是有效的数字，无法保存！").arg(QLatin1String(key)));
      return false;
    }
  return true;
}

// The goods codes of the lines that the goods master does not hold (without regard to case).
QStringList linesUnknownCodes(DataLink& db, const std::vector<clsMtlPtr>& lines) {
  QStringList wanted;
  QSet<QString> seen;
  for (const clsMtlPtr& line : lines) {
    const QString lower = line->Code.toLower();
    if (line->Code.isEmpty() || seen.contains(lower)) continue;
    seen.insert(lower);
    wanted << SqlStr(line->Code);
  }
  if (wanted.isEmpty()) return {};
  // The column compares without case on both engines; lower(Code) would hide it from its index.
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select Code From Pub_CJB Where Code In (") +
                              wanted.join(QLatin1Char(',')) + QLatin1Char(')'));
  if (!rs) RaiseError(VbErr::AdoFailed, db.LastError());
  for (; !rs->Eof(); rs->MoveNext()) seen.remove(rs->Value(0).toString().toLower());
  QStringList missing;
  for (const clsMtlPtr& line : lines)
    if (!line->Code.isEmpty() && seen.contains(line->Code.toLower())) missing << line->Code;
  return missing;
}

// One prepared insert of the columns of the line table that a line stores, each column's
// name, type, size and value found once for all lines.
struct LinesColumn {
  QString name;
  int type = 0;
  long size = 0;
  clsMtl::Store store = nullptr;
};
struct LinesInsert {
  QString table;
  std::vector<LinesColumn> columns;  // the columns written, in the table's order
  QStringList names;                 // their names
};

LinesInsert linesPrepareInsert(DataLink& db, const QString& table) {
  LinesInsert ins;
  ins.table = table;
  // The table's columns (no rows): names, types and sizes.
  const RecordsetPtr shape = db.OpenShape(table);
  if (!shape) RaiseError(VbErr::AdoFailed, db.LastError());
  for (int i = 0; i < shape->FieldCount(); ++i) {
    Field* f = shape->Fields(i);
    const QString name = f->Name();
    // Columns the line does not store keep their defaults, as a record added and stored
    // column by column would.
    const clsMtl::Store store = clsMtl::StoreOf(name);
    if (!store || !IsPlainSqlName(name)) continue;
    ins.columns.push_back({name, f->Type(), f->DefinedSize(), store});
    ins.names << name;
  }
  return ins;
}

// Refuses (with a message) a text of the line holding a NUL character, which no engine stores
// as typed.
bool linesCheckNul(const LinesInsert& ins, int no, clsMtl& line) {
  for (const LinesColumn& c : ins.columns) {
    const QVariant v = c.store(line);
    if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0))) {
      mdlMtl::MtlNotify(linesLineName(no, line) + QStringLiteral("的[%1]中含有无法保存的字符（NUL），请修改后再保存！").arg(c.name));
      return false;
    }
  }
  return true;
}

// The values of the line for the insert; false (after a message) when one cannot be stored.
bool linesValues(const LinesInsert& ins, int no, clsMtl& line, QVariantList* values) {
  values->clear();
  values->reserve(qsizetype(ins.columns.size()));
  for (const LinesColumn& c : ins.columns) {
    QVariant v = c.store(line);
    const QString refusal = mdlMtl::ColumnRefusal(c.type, c.size, v);
    if (!refusal.isEmpty()) {
      mdlMtl::MtlNotify(linesLineName(no, line) + QStringLiteral("的[%1]无法保存（%2），请修改后再保存！").arg(c.name, refusal));
      return false;
    }
    values->append(std::move(v));
  }
  return true;
}

}  // namespace

bool SaveMtls(clsOrder& cOrder, FlexGrid* grid, qint32 lIOType, const QString& sCKName, qint32& lNewID) {
  return SaveMtls(*gSys.DB, cOrder, grid, lIOType, sCKName, lNewID);
}

bool SaveMtls(DataLink& db, clsOrder& cOrder, FlexGrid* grid, qint32 lIOType, const QString& sCKName,
              qint32& lNewID) {
  if (GetOrderDetailTable(cOrder.OrderType()).isEmpty()) return SaveMtlLines(db, cOrder, {}, lIOType, sCKName, lNewID);
  if (!grid) return true;
  QList<clsMtlPtr> lines;
  const bool cleared = ErrorTrap(kLinesSource, QStringLiteral("SaveMtls"), [&] {
    // Clearing pass: every row holds its line; rows without goods or without a quantity go.
    const int amountCol = grid->ColIndex(QStringLiteral("Amount"));
    for (int r = grid->Rows() - 1; r >= grid->FixedRows(); --r) {
      const QVariant data = grid->RowData(r);
      clsMtlPtr line;
      if (!data.isValid() || data.isNull()) {
        line = std::make_shared<clsMtl>();
        // A row of cells is a new line unless its "ID" cell names a stored one: several such
        // rows under one ID 0 would collide.
        line->ID = -1;
        mdlMtl::UpdateGridRowToMtl(grid, r, line.get());
        grid->SetRowData(r, QVariant::fromValue(line));
      } else {
        line = mdlMtl::MtlOfRowData(data);
        if (!line) RaiseError(VbErr::TypeMismatch, QStringLiteral("row %1 holds no goods line").arg(r));
      }
      if ((line->Code.isEmpty() && line->name.isEmpty()) || (amountCol > 0 && line->Amount() == 0)) grid->RemoveItem(r);
    }
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) lines << mdlMtl::MtlOfRowData(grid->RowData(r));
  }, QStringLiteral("cOrder"));
  if (!cleared) {
    mdlMtl::MtlNotify(QStringLiteral("保存商品明细失败，原因已写入错误日志。"));
    return false;
  }
  return SaveMtlLines(db, cOrder, lines, lIOType, sCKName, lNewID);
}

bool SaveMtlLines(DataLink& db, clsOrder& cOrder, const QList<clsMtlPtr>& all, qint32 lIOType, const QString& sCKName,
                  qint32& lNewID) {
  const qint32 kind = cOrder.OrderType();
  const QString table = GetOrderDetailTable(kind);
  if (table.isEmpty()) {
    mdlMtl::LogMtlError(kLinesSource, QStringLiteral("SaveMtls"), QStringLiteral("cOrder"),
                        QStringLiteral("bill kind %1 has no line table").arg(kind));
    return false;
  }
  bool refused = false;
  const bool ran = ErrorTrap(kLinesSource, QStringLiteral("SaveMtls"), [&] {
    std::vector<clsMtlPtr> lines;
    for (int i = 0; i < all.size(); ++i) {
      const clsMtlPtr& line = all[i];
      if (!line) RaiseError(VbErr::ObjectNotSet, QStringLiteral("line %1 is not set").arg(i + 1));
      line->OrderNo = i + 1;
      line->PreID = line->ID;
      if (line->Code.isEmpty() && line->name.isEmpty()) continue;
      lines.push_back(line);
    }
    if (lines.empty()) return;

    // Input that cannot be stored is refused before anything is written.
    LinesInsert ins = linesPrepareInsert(db, table);
    for (const clsMtlPtr& line : lines)
      if (!linesCheckNul(ins, line->OrderNo, *line) || !linesCheckQuantity(kind, line->OrderNo, *line) ||
          !linesCheckPrices(line->OrderNo, *line)) {
        refused = true;
        return;
      }
    if (kind > 20 && kind < 60) {
      const QStringList missing = linesUnknownCodes(db, lines);
      if (!missing.isEmpty()) {
        for (const clsMtlPtr& line : lines)
          if (line->Code == missing.front()) {
            mdlMtl::MtlNotify(QStringLiteral("第%1行的商品编码[%2]在商品资料中不存在，无法保存！")
                                  .arg(line->OrderNo)
                                  .arg(linesShown(line->Code)));
            break;
          }
        refused = true;
        return;
      }
    }

    // The members this save sets, before a row is written.
    for (const clsMtlPtr& line : lines) {
      if (lIOType == 1 && kind != 42) line->CostPrice = line->Price();
      if (kind > 10) {
        line->IOType = lIOType;
        line->CKName = sCKName;
      }
      line->AmountExec = 0;
      line->BillCode = cOrder.Code;
    }
    // Stock of the lines' warehouses and goods: locked before any movement is written or any
    // ID drawn, so the recount below and the stock check see every other client's movements.
    QList<clsMtl*> posted;
    if (kind > 10) {
      QList<QPair<QString, clsMtl*>> stockLines;
      for (const clsMtlPtr& line : lines) {
        posted << line.get();
        for (const QString& ck : StockWarehouses(cOrder, *line)) stockLines.append({ck, line.get()});
      }
      if (!mdlMtl::LockStock(db, stockLines)) RaiseError(VbErr::AdoFailed, QStringLiteral("the stock could not be locked"));
    }
    std::vector<QVariantList> rows(lines.size());
    qint32 nextId = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      clsMtl& line = *lines[i];
      if (line.ID < 0 || lNewID == 1) {
        // This line and every one after it take new IDs, as one block. The earlier lines of
        // this save are not in the table yet: the block lies past their IDs.
        if (nextId == 0) {
          qint32 above = 0;
          for (size_t k = 0; k < i; ++k) above = std::max(above, lines[k]->ID);
          nextId = mdlIndex::GetNewIDs(db, table, qint32(lines.size() - i), above);
        }
        line.ID = nextId++;
        lNewID = 1;
      }
      if (!linesValues(ins, line.OrderNo, line, &rows[i])) {
        refused = true;
        return;
      }
    }
    // One statement for all rows on a server, one prepared insert per row on a data file.
    if (!db.InsertRows(ins.table, ins.names, rows)) RaiseError(VbErr::AdoFailed, db.LastError());

    if (kind > 10) {
      // The check reads the stock rows the recount has just read back.
      mdlMtl::StockFigures figures;
      if (!UpdateStockByLockedLines(db, cOrder, posted, &figures))
        RaiseError(VbErr::AdoFailed, QStringLiteral("UpdateStockByLines"));
      QList<QPair<QString, clsMtl*>> ownWarehouse;
      for (clsMtl* line : std::as_const(posted)) ownWarehouse.append({sCKName, line});
      if (!mdlMtl::IsValidBillStock(db, ownWarehouse, &figures)) {
        refused = true;
        return;
      }
    }

    // Source bills, once each, in the order the lines first name them.
    QSet<QString> sources;
    for (const clsMtlPtr& line : lines) {
      if (line->RelBillCode.isEmpty() || sources.contains(line->RelBillCode)) continue;
      sources.insert(line->RelBillCode);
      if (!linesUpdateSourceBill(db, cOrder, *line)) RaiseError(VbErr::AdoFailed, QStringLiteral("source bill ") + line->RelBillCode);
    }
  }, QStringLiteral("cOrder"));
  if (!ran) mdlMtl::MtlNotify(QStringLiteral("保存商品明细失败，原因已写入错误日志。"));
  return ran && !refused;
}

}  // namespace mdlJxc
