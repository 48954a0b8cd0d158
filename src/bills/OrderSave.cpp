// The bill model's save checks, the save and the bill operations (new bill, edit-save, delete,
// void), and the writers of the line pages.
//
// Each operation works on a copy of the bill and runs all its writes in one transaction: when
// a check refuses or a write fails, the transaction rolls back and the window's bill, its
// changed flag and its lines stay as they were, so the user's edits survive and can be saved
// again. Only after the commit is the copy taken over.
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "bills/OrderModel.h"
#include "bills/OrderRefs.h"
#include "bills/clsFee.h"
#include "bills/mdlJxcCheck.h"
#include "bills/mdlJxcCodes.h"
#include "bills/mdlJxcFee.h"
#include "bills/mdlJxcFollow.h"
#include "bills/mdlJxcLines.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcPanel.h"
#include "bills/mdlJxcRel.h"
#include "bills/mdlJxcStock.h"
#include "bills/mdlJxcTables.h"
#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItems.h"
#include "fields/mdlFieldCheck.h"
#include "goods/mdlMtl.h"
#include "grid/MtlNotifier.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridSel.h"
#include "lists/mdlCode.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

namespace mdlJxc {

namespace {

const QString kSaveSource = QStringLiteral("dlgOrder");

// The back colour of a line whose stock passes a warehouse limit (VB colour: red 250, green
// 139, blue 181).
constexpr int kSaveLimitColor = 0xB58BFA;

// A new number is drawn this often when the bill's number was taken meanwhile.
constexpr int kSaveCodeTries = 20;

// The goods line of a line-grid row; a row of cells only gets a new line read from them.
clsMtlPtr saveLineOfRow(FlexGrid* grid, int row) {
  clsMtlPtr line = mdlMtl::MtlOfRowData(grid->RowData(row));
  if (line) return line;
  line = std::make_shared<clsMtl>();
  line->ID = -1;
  mdlMtl::UpdateGridRowToMtl(grid, row, line.get());
  grid->SetRowData(row, QVariant::fromValue(line));
  return line;
}

// The goods codes of the grid's lines that the goods master holds, lower case: asked in one
// query, so that a bill of any number of lines costs a server one round trip for it. A failed
// query (logged) knows none.
QSet<QString> saveKnownCodes(FlexGrid* grid) {
  QSet<QString> asked, known;
  QStringList quoted;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
    const clsMtlPtr line = saveLineOfRow(grid, r);
    const QString lower = line->Code.toLower();
    if (line->Code.isEmpty() || asked.contains(lower)) continue;
    asked.insert(lower);
    quoted << SqlStr(line->Code);
  }
  if (quoted.isEmpty() || !gSys.DB) return known;
  const QString sql = QStringLiteral("Select Code From Pub_CJB Where Code In (") + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
  RecordsetPtr rs = gSys.DB->OpenRs(sql);
  if (!rs) {
    mdlMtl::LogMtlError(QStringLiteral("mdlMtl"), QStringLiteral("IsExistMtlCode"), sql, gSys.DB->LastError());
    return known;
  }
  for (; !rs->Eof(); rs->MoveNext()) known.insert(rs->Value(0).toString().toLower());
  return known;
}

// What the line writers change on the grid's lines, to put back when the save rolls back (a
// line must not keep an ID its rolled-back row had).
struct SaveLineState {
  clsMtlPtr line;
  qint32 ID, PreID, OrderNo, IOType;
  QString CKName, BillCode;
  double AmountExec, CostPrice;
};

// The goods lines of the grid's rows.
QList<clsMtlPtr> saveGridMtls(FlexGrid* grid) {
  QList<clsMtlPtr> lines;
  if (grid)
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
      if (clsMtlPtr l = mdlMtl::MtlOfRowData(grid->RowData(r))) lines << l;
  return lines;
}

QList<SaveLineState> saveLineStates(FlexGrid* grid) {
  QList<SaveLineState> states;
  for (const clsMtlPtr& l : saveGridMtls(grid))
    states.append({l, l->ID, l->PreID, l->OrderNo, l->IOType, l->CKName, l->BillCode, l->AmountExec, l->CostPrice});
  return states;
}

void saveRestoreLines(const QList<SaveLineState>& states) {
  for (const SaveLineState& s : states) {
    s.line->ID = s.ID;
    s.line->PreID = s.PreID;
    s.line->OrderNo = s.OrderNo;
    s.line->IOType = s.IOType;
    s.line->CKName = s.CKName;
    s.line->BillCode = s.BillCode;
    s.line->AmountExec = s.AmountExec;
    s.line->CostPrice = s.CostPrice;
  }
}

// Runs the writes of a save in one transaction, gathering what the rules tell into `told`. On a
// failure the lines get back what the writes gave them (a rolled-back row's ID) and the user
// reads why: a refusal of the checks made again inside (`refused`, when the writes set it) in
// the checks' own words. True when committed.
// `explain`, after a failed transaction has rolled back, may name the cause in the user's words
// (a number another client stored meanwhile reaches the engine as a duplicate-key error).
// A transaction the server gave up for another client's sake (a deadlock) runs again whole, a
// few times: `again` first puts back what the failed try changed besides the lines (the
// caller's copy of the bill, what the writes gave out); only then is the user told another user
// is saving.
bool saveInTransaction(DataLink& db, FlexGrid* grid, QStringList& told,
                       const std::function<bool(const OrderNotify&)>& writes,
                       const std::function<void(const QString&)>& tell, const QString* refused = nullptr,
                       const std::function<QString()>& explain = {}, const std::function<void()>& again = {}) {
  const QList<SaveLineState> states = saveLineStates(grid);
  bool ok = false;
  QString engine;  // the engine's text of a failure no rule told
  for (int tried = 1;; ++tried) {
    // A try the server gave up and that runs again leaves nothing in the error log.
    ErrorLogHold logged;
    told.clear();
    engine.clear();
    {
      mdlMtl::MtlNotifierScope collect([&told](const QString& t) { told << t; });
      const OrderNotify gather = [&told](const QString& t) { told << t; };
      // The file may be held by another copy's write: the wait shows the busy pointer.
      WaitCursor wait;
      TransScope t(db);
      ok = t.Active() && writes(gather) && t.Commit();
      if (!ok) engine = db.LastError();
      if (!ok && told.isEmpty() && !engine.isEmpty())
        LogTrappedError(kSaveSource, QStringLiteral("ProcSaveOrder"), QString(), VbErr::AdoFailed, engine);
    }
    if (ok || !RunAgainAfterConflict(db, tried)) break;
    logged.Drop();
    saveRestoreLines(states);
    if (again) again();
  }
  if (!ok) {
    saveRestoreLines(states);
    const bool busy = !db.TransConflict().isEmpty();
    QString why = refused && !busy ? *refused : QString();
    if (why.isEmpty() && explain && !busy) why = explain();
    tell(!why.isEmpty() ? why : QStringLiteral("保存失败：") + FailureTold(told, ConflictOr(db, engine)));
  }
  return ok;
}

// The source bills the grid's goods or fee lines count against, for HoldSourceOrders.
QList<SourceBill> saveSourcesOf(FlexGrid* grid) {
  QList<SourceBill> sources;
  if (!grid) return sources;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
    const QVariant data = grid->RowData(r);
    if (clsMtlPtr l = mdlMtl::MtlOfRowData(data); l && !l->RelBillCode.isEmpty())
      sources.append({l->RelBillCode, l->RelOrderType});
    else if (data.canConvert<clsFeePtr>())
      if (const clsFeePtr fee = data.value<clsFeePtr>(); fee && !fee->RelBillCode.isEmpty())
        sources.append({fee->RelBillCode, fee->RelOrderType});
  }
  return sources;
}

// The goods lines stored for the bill in the line table, as they are before this operation.
bool saveStoredLines(DataLink& db, const QString& table, const QString& code, QList<clsMtlPtr>* lines) {
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where BillCode = ") + SqlStr(code));
  if (!rs) return false;
  for (; HasRow(rs.get()); rs->MoveNext()) {
    auto line = std::make_shared<clsMtl>();
    line->Serial(true, rs.get());
    lines->append(line);
  }
  return true;
}

// The goods lines of the grid's rows, as the stock writers take them.
QList<clsMtl*> saveGridLines(FlexGrid* grid) { return mdlMtl::RawMtls(saveGridMtls(grid)); }

// Sum of the numbers of a grid column (by key) over the line rows, as a decimal figure.
double saveColumnSum(FlexGrid* grid, const QString& key, bool* found) {
  const int col = grid->ColIndex(key);
  *found = col >= 0;
  double sum = 0;
  if (col < 0) return 0;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) sum += grid->ValueMatrix(r, col);
  return sum;
}

// The owner (ObjID) stored with the bill; 0 when it has none or the table keeps none. The
// header record never loads it, so a save keeps it from here.
qint32 saveStoredObjID(const clsOrder& order) {
  const QString table = GetOrderTable(order.OrderType());
  if (!gSys.DB || table.isEmpty() || !IsPlainSqlName(table)) return 0;
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code = ") + SqlStr(order.Code));
  if (!HasRow(rs.get()) || !rs->HasField(QStringLiteral("ObjID"))) return 0;
  return qint32(vb::Val(rs->Value(QStringLiteral("ObjID"))));
}

// The edit-save rewrites the row holding the number: it must be the bill's own row, never
// another bill whose number was typed over this one's. False (told) when another bill holds it.
QString saveNumberTakenText(const QString& code) {
  return QStringLiteral("单据编号[%1]已被另一张单据使用，不能保存！请换一个编号。").arg(code.left(100));
}

bool saveNumberIsOwn(const clsOrder& work, const OrderNotify& tell) {
  if (work.ID == 0) return true;
  const Stored other = IsCodeTaken(work.OrderType(), work.Code, work.ID);
  if (other == Stored::No) return true;
  tell(other == Stored::Yes ? saveNumberTakenText(work.Code)
                            : QStringLiteral("保存失败：无法读取单据表，原因已写入错误日志。"));
  return false;
}

// After a failed save: the number held by another bill now, in the user's words; empty when
// the number is still free (the failure had another cause).
QString saveNumberTakenSince(const clsOrder& work) {
  return IsCodeTaken(work.OrderType(), work.Code, work.ID) == Stored::Yes ? saveNumberTakenText(work.Code) : QString();
}

// The source bills named by the lines of a bill being deleted or voided: the stored lines, the
// lines shown and those removed from the grid since (goods pages of stock and production kinds),
// or the stored and shown fee lines (fee pages).
QList<RelSource> saveEndSources(DataLink& db, const clsOrder& work, const QList<clsMtlPtr>& stored, FlexGrid* grid,
                                const QList<clsMtlPtr>& removed, qint32 propType) {
  QList<RelSource> sources;
  const qint32 kind = work.OrderType();
  if (propType == kPropGoods && kind > 20) {
    for (const QList<clsMtlPtr>* list : {&stored, &removed})
      for (const clsMtlPtr& l : *list)
        if (l) sources.append({l->RelBillCode, l->RelOrderType});
    if (grid)
      for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
        if (clsMtlPtr l = mdlMtl::MtlOfRowData(grid->RowData(r))) sources.append({l->RelBillCode, l->RelOrderType});
  } else if (propType == kPropFee) {
    const QString table = GetOrderDetailTable(kind);
    if (!table.isEmpty() && !FeeSettledBills(db, work.Code, table, &sources)) RaiseError(VbErr::AdoFailed, db.LastError());
    if (grid)
      for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
        const QVariant data = grid->RowData(r);
        if (data.canConvert<clsFeePtr>())
          if (const clsFeePtr fee = data.value<clsFeePtr>()) sources.append({fee->RelBillCode, fee->RelOrderType});
      }
  }
  return sources;
}

// On the server, the source bills the stored bill's lines named before an edit (the stored goods
// lines, the stored fee rows), so that they are held in the one order with those of the lines
// saved: the save recounts them too. The stored lines, when not read yet, are read here. A read
// that fails is logged and holds none of them: the writes after it meet the same failure.
QList<SourceBill> saveSourcesBefore(DataLink& db, const clsOrder& work, std::optional<QList<clsMtlPtr>>& storedLines,
                                    qint32 propType) {
  QList<SourceBill> sources;
  if (!db.OnServer()) return sources;
  ErrorTrap(kSaveSource, QStringLiteral("EditSaveOrder"), [&] {
    const QString lineTable = GetOrderDetailTable(work.OrderType());
    if (propType == kPropGoods && work.OrderType() > 20 && !storedLines && !lineTable.isEmpty()) {
      QList<clsMtlPtr> read;
      if (!saveStoredLines(db, lineTable, work.Code, &read)) RaiseError(VbErr::AdoFailed, db.LastError());
      storedLines = read;
    }
    for (const RelSource& r :
         saveEndSources(db, work, storedLines ? *storedLines : QList<clsMtlPtr>(), nullptr, {}, propType))
      sources.append({r.Code, r.Kind});
  }, QStringLiteral("cOrder"));
  return sources;
}

// The rights operation a save of the bill asks: 2 (add) when it adds a bill, a new one or a
// stored one under a number its kind does not hold; 3 (edit) when it rewrites a stored bill.
int saveRightsOper(const clsOrder& order, qint32 orderType, const QString& typedCode) {
  if (order.OperType == 2) return 2;
  clsOrder typed;
  typed.SetOrderType(orderType);
  typed.Code = typedCode.isEmpty() ? order.Code : typedCode;  // an empty number is refused later
  return IsExistOrder(typed) == Stored::No ? 2 : 3;
}

// Every line of the grid to be written as a new row.
void saveNewLineIDs(FlexGrid* grid) {
  if (!grid) return;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
    if (clsMtlPtr l = mdlMtl::MtlOfRowData(grid->RowData(r))) l->ID = -1;
}

}  // namespace

// ---- Save checks ---------------------------------------------------------------------------

bool OrderModel::CheckOrderBeforeSave(clsOrder& cOrder) {
  IOrderView& view = View();
  if (mbNeedCalc) {
    CalcOrderFeePrice(QString());
    CalcOrderMtlPrice();
  }
  cOrder.SetOrderType(mlngOrderType);
  cOrder.InOutType = mlngOutType;
  const QString code = view.Text(OrderText::Code);
  if (code.isEmpty()) {
    Tell(QStringLiteral("单据号为空无法保存，可能是因为网络不畅通导致！"));
    return false;
  }
  if (code.contains(QChar(0))) {
    Tell(QStringLiteral("单据编号含有无效字符，请重新输入!"));
    return false;
  }
  cOrder.Code = code;
  if (cOrder.ID == 0) cOrder.BillDate = view.DateValue();
  // A bill opened without an owner keeps the owner it was stored with (the edit-save reads it).
  if (mlngObjID != 0) cOrder.ObjID = mlngObjID;
  if (cOrder.Agio == 0) cOrder.Agio = 1;
  cOrder.BillMan = gSys.UserName;
  cOrder.Branch = gSys.LoginDeptName;
  cOrder.OrderCaption = mstrCaption;
  if (cOrder.AuthStatus.isEmpty()) cOrder.AuthStatus = QStringLiteral("未提交/未通过");
  ControlItems* items = view.CtrlItems();
  bool ok = true;
  if (items) ok = SaveControlsToOrder(items, &cOrder, [this](const QString& m) { Tell(m); });
  if (!ok) return false;
  // A partner's name with a NUL in it can be neither stored nor looked up.
  if (cOrder.Customer.contains(QChar(0)) || cOrder.Vender.contains(QChar(0))) {
    Tell(cOrder.Customer.contains(QChar(0)) ? QStringLiteral("客户名称含有无效字符，请重新输入!")
                                             : QStringLiteral("供应商名称含有无效字符，请重新输入!"));
    return false;
  }
  SaveTotalsFromLines(cOrder);
  // The amount received is the bill's payable amount, as the totals set it, rounded as money:
  // the field's text (the payable amount at the bill's ratio) is what the window shows, not a
  // figure of its own to store.
  if (items && items->GetItem(QStringLiteral("RealSFMoney"))) cOrder.RealSFMoney = mdlSystem::StoredMoney(cOrder.TotalPrice);
  if (cOrder.TotalPrice == 0 && ok) {
    if (mlngOrderType == 71) {
      Tell(QStringLiteral("付款金额不能为零！"));
      return false;
    }
    if (mlngOrderType == 81) {
      Tell(QStringLiteral("收款金额不能为零！"));
      return false;
    }
  }
  return ok;
}

void OrderModel::SaveTotalsFromLines(clsOrder& cOrder) {
  if (mlGridTypeC == 0 || !View().grdPage()) return;
  if (mlngPropType != kPropGoods && mlngPropType != kPropFee) return;
  // The model's own sums, taken into the copy being saved (the window's bill stays as it is
  // until the save went through), then rounded once as money is stored.
  if (mlngPropType == kPropFee) {
    // The lines give the amount before the discount; the amount payable is the header's (a
    // discount or a typed payable amount), unless the lines changed after it was set.
    const double lines = mdlSystem::StoredMoney(mdlGridEx::GetGridColSum(View().grdPage(), QStringLiteral("BCSFMoney")));
    if (mdlSystem::StoredMoney(cOrder.TotalSumHK) != lines) cOrder.TotalPrice = lines;
    cOrder.TotalSumHK = lines;
    cOrder.TotalPrice = mdlSystem::StoredMoney(cOrder.TotalPrice);
    cOrder.RealSFMoney = cOrder.TotalPrice;
    return;
  }
  auto sums = std::make_shared<clsOrder>(cOrder);
  const clsOrderPtr shown = std::exchange(mcOrder, sums);
  CalcOrderMtlPrice();
  mcOrder = shown;
  cOrder = *sums;
  // Kind 47's lines carry points: its amount payable stays 0.
  cOrder.TotalPrice = mlngOrderType == 47 ? 0 : mdlSystem::StoredMoney(cOrder.TotalPrice);
  cOrder.TotalSumHK = mdlSystem::StoredMoney(cOrder.TotalSumHK);
}

bool OrderModel::IsValidMtl() { return mcOrder ? IsValidMtlFor(*mcOrder, nullptr) : false; }

bool OrderModel::IsValidMtlFor(clsOrder& cOrder, QStringList* notes) {
  IOrderView& view = View();
  FlexGrid* grid = view.grdPage();
  view.ProgressStart(QStringLiteral("开始检验数据！"));
  const qint32 kind = mlngOrderType;
  const bool checked = ((kind > 10 && kind < 60) || mlngMsgID == 1164) && kind != 56 && kind != 58 && grid;
  bool answer = true;
  if (checked) {
    answer = false;
    // The stock check's texts: a refusal is always told; the limit warnings only when the
    // user wants stock reminders (AutoCKTip).
    QStringList warnings;
    ErrorTrap(kSaveSource, QStringLiteral("IsValidMtl"), [&] {
      for (int r = grid->Rows() - 1; r >= grid->FixedRows(); --r) {
        const clsMtlPtr line = saveLineOfRow(grid, r);
        if (!line->Code.isEmpty() && line->Amount() == 0) {
          Tell(QStringLiteral("商品[") + line->Code + QStringLiteral("]数量为0,请输入数量或者删除！"));
          grid->SetRow(r);
          return;
        }
        if (line->Code.isEmpty() && line->name.isEmpty()) grid->RemoveItem(r);
      }
      // Goods the goods master does not hold are named before any stock is checked for them.
      // The venue's consumption lines also carry its rooms and tables, which are no goods.
      const QSet<QString> known = mlngMsgID != 1164 ? saveKnownCodes(grid) : QSet<QString>();
      for (int r = grid->FixedRows(); mlngMsgID != 1164 && r < grid->Rows(); ++r) {
        const clsMtlPtr line = saveLineOfRow(grid, r);
        if (line->Code.isEmpty() || known.contains(line->Code.toLower())) continue;
        Tell(QStringLiteral("第%1行的商品编码[%2]在商品资料中不存在，无法保存！").arg(r - grid->FixedRows() + 1).arg(line->Code));
        grid->SetRow(r);
        return;
      }
      // The warehouses each line's stock is checked in, and the direction.
      auto checksOf = [&](const clsMtl& line) {
        QList<QPair<QString, qint32>> checks;
        if (kind == 55) {
          ControlItems* items = view.CtrlItems();
          ControlItem* inck = items ? items->GetItem(QStringLiteral("InCK")) : nullptr;
          if (cOrder.InOutType == -1) {
            if (inck) cOrder.OutCK = inck->Text();
            checks.append({cOrder.OutCK, -1});
          } else if (cOrder.InOutType == 1) {
            if (inck) cOrder.InCK = inck->Text();
            checks.append({cOrder.InCK, 1});
          }
        } else if (kind == 57) {
          checks.append({cOrder.InCK, 1});
          checks.append({cOrder.OutCK, -1});
        } else if (kind == 2103 || kind == 2203 || kind == 2403) {
          if (!line.IsSaved) checks.append({gSet.DftCK, -1});
        } else if (cOrder.InOutType == 1) {
          checks.append({cOrder.InCK, 1});
        } else {
          checks.append({cOrder.OutCK, -1});
        }
        return checks;
      };
      // The figures of the lines going out, read for all of them at once per warehouse: a bill
      // of any number of lines costs a server the same round trips. A warehouse whose figures
      // could not be read is checked line by line.
      QHash<QString, QStringList> outCodes;
      QSet<QString> outSeen;
      for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
        const clsMtlPtr line = saveLineOfRow(grid, r);
        for (const auto& [ck, dir] : checksOf(*line)) {
          const QString key = ck + QChar(31) + line->Code.toLower();
          if (dir != -1 || line->Code.isEmpty() || outSeen.contains(key)) continue;
          outSeen.insert(key);
          outCodes[ck] << line->Code;
        }
      }
      QHash<QString, mdlMtl::StockOutFigures> outFigures;
      for (auto it = outCodes.cbegin(); it != outCodes.cend(); ++it) {
        mdlMtl::StockOutFigures figures;
        if (mdlMtl::ReadStockOutFigures(it.key(), it.value(), cOrder.Code, &figures)) outFigures.insert(it.key(), figures);
      }
      const int rows = grid->Rows();
      for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
        const clsMtlPtr line = saveLineOfRow(grid, r);
        line->BillCode = cOrder.Code;
        const QList<QPair<QString, qint32>> checks = checksOf(*line);
        for (const auto& [ck, dir] : checks) {
          QStringList told;
          bool valid = false;
          {
            mdlMtl::MtlNotifierScope collect([&told](const QString& t) { told << t; });
            const auto read = outFigures.constFind(ck);
            valid = read != outFigures.cend() && !line->Code.isEmpty() ? mdlMtl::IsValidMtlEx(ck, *line, dir, *read)
                                                                       : mdlMtl::IsValidMtlEx(ck, *line, dir);
          }
          if (!valid) {
            for (const QString& t : told) Tell(t);
            return;
          }
          warnings << told;
        }
        if (line->KCFlag != 0 && grid->Cols() > grid->FixedCols())
          grid->SetCell(flexcpBackColor, r, grid->FixedCols(), r, grid->Cols() - 1, kSaveLimitColor);
        if (rows > 1) view.ProgressValue(int(std::lround(r * 100.0 / (rows - 1))));
      }
      answer = true;
    }, QStringLiteral("cOrder"));
    if (notes)
      *notes << warnings;
    else if (gSet.AutoCKTip != 0)
      for (const QString& w : warnings) Tell(w);
  }
  view.ProgressEnd();
  return answer;
}

// ---- Saving a bill -------------------------------------------------------------------------

bool OrderModel::ProcSaveOrder(bool bAddNew) {
  if (mbHotelMode) {
    // The venue save belongs to the venue mode of the window.
    if (mVenueSave) return mVenueSave();
    LogTrappedError(kSaveSource, QStringLiteral("ProcSaveOrder"), QStringLiteral("cOrder"), VbErr::AdoFailed,
                    QStringLiteral("venue bills are saved by the venue window"));
    return false;
  }
  if (!mcOrder) {
    Tell(QStringLiteral("还未选定单据修改，请先选择！"));
    return false;
  }
  // The save asks the right of what it will write, as the toolbar's commands do, before any
  // check: a refusal leaves the bill and the window's edits as they are.
  if (mdlRights::IsNotValidOperMsg(RightsItem(), saveRightsOper(*mcOrder, mlngOrderType, View().Text(OrderText::Code))))
    return false;
  if (mcOrder->CheckFlag == 1) {
    Inform(QStringLiteral("单据已经审核过，不能修改!"));
    return false;
  }
  bool saved = false;
  QStringList notes;  // stock reminders of the checks, told once the save went through
  ErrorTrap(kSaveSource, QStringLiteral("ProcSaveOrder"), [&] {
    auto work = std::make_shared<clsOrder>(*mcOrder);
    if (!CheckOrderBeforeSave(*work)) return;
    FlexGrid* grid = View().grdPage();
    if (mlGridTypeC > 0 && grid && grid->FixedRows() >= grid->Rows()) {
      Tell(BillWithoutLinesText());
      return;
    }
    // A stored bill typed with another bill's number is refused for the number, before the
    // stock check, which leaves out the lines stored under the typed number.
    if (!saveNumberIsOwn(*work, [this](const QString& m) { Tell(m); })) return;
    if (mlngPropType == kPropGoods && !IsValidMtlFor(*work, &notes)) return;
    if (mlngPropType == kPropVoucher && mlngOrderType == 5101 && grid) {
      bool f1 = false, f2 = false;
      // Compared as the decimal figures the cells hold: a difference of any size refuses, the
      // binary drift of adding doubles does not.
      const double debit = saveColumnSum(grid, QStringLiteral("DebitMoney"), &f1);
      const double credit = saveColumnSum(grid, QStringLiteral("CreditMoney"), &f2);
      if (!(Decimal::FromDouble(debit) == Decimal::FromDouble(credit))) {
        Tell(QStringLiteral("借贷不平衡，请重新输入借方或者贷方金额！"));
        return;
      }
    }
    if (ControlItems* items = View().CtrlItems(); items && !mdlControl::IsValidData(items)) return;
    const Stored exists = IsExistOrder(*work);
    if (exists == Stored::Failed) {
      Tell(QStringLiteral("保存失败：无法读取单据表，原因已写入错误日志。"));
      return;
    }
    // A new bill is always added: it never goes to the edit-save, which would write over the
    // bill that holds its number. A stored bill given a number no bill holds is added as a new
    // bill too; given another bill's number it is refused (by the edit-save's check).
    if (work->OperType == 2 || exists == Stored::No)
      saved = SaveNewOrder(work, notes);
    else
      saved = EditSaveOrder(work, false, notes);
  }, QStringLiteral("cOrder"));
  if (saved && bAddNew) ProcOrder(2, true);
  return saved;
}

bool OrderModel::SaveNewOrder(const clsOrderPtr& work, const QStringList& notes) {
  if (!gSys.DB) return false;
  DataLink& db = *gSys.DB;
  // A stored bill saved under a number of its own: its lines become the new bill's, under new
  // IDs (the stored bill keeps its rows).
  const bool renumbered = work->ID != 0;
  QStringList told;
  QString refused;
  std::optional<QString> written;
  const clsOrder before = *work;
  const bool ok = saveInTransaction(
      db, View().grdPage(), told,
      [&](const OrderNotify& gather) {
        if (!SaveHoldNewIds(db, *work, BillIdUse::Adds)) return false;
        if (renumbered) {
          // The number was typed for a stored bill and was free when the save began: taken
          // since by another client's bill, it is refused rather than swapped for another.
          if (!saveNumberIsOwn(*work, [&refused](const QString& m) { refused = m; })) return false;
          saveNewLineIDs(View().grdPage());
        }
        return HoldSourceOrders(db, saveSourcesOf(View().grdPage()), gather) && SaveNewOrderIn(*work, gather) &&
               SaveProp(*work, View().grdPage()) && BillRowsWritten(db, *work, &written);
      },
      [this](const QString& m) { Tell(m); }, &refused, [&work] { return saveNumberTakenSince(*work); },
      [&] {
        *work = before;
        refused.clear();
        written.reset();
      });
  if (!ok) return false;
  SaveTellNotes(notes + told);
  // Stored now: a second save rewrites it.
  work->OperType = 3;
  SaveTakeOver(work);
  mReadRows = written;
  View().SetText(OrderText::Code, mcOrder->Code);
  mbSaved = true;
  mbSaveAdded = true;
  Inform(QStringLiteral("已经成功保存到数据库中!"));
  return true;
}

bool OrderModel::SaveHoldNewIds(DataLink& db, const clsOrder& work, BillIdUse use) {
  const qint32 kind = work.OrderType();
  QList<std::pair<qint32, BillIdUse>> bills{{kind, use}};
  QStringList more;
  // The requisition the save of a receipt makes with it (SaveProp), in the same transaction.
  if ((kind == 31 || kind == 53) && gParm.AutoBuildLLD == 1 && !work.InDepartMent.isEmpty())
    bills.append({51, BillIdUse::Adds});
  if (mlngBarCodeMode == 1 && mlngShowTMInput == 1 && mlngPropType == kPropGoods) more << CodesTable();
  return HoldBillNewIdLocks(db, bills, more);
}

bool OrderModel::SaveNewOrderIn(clsOrder& work, const OrderNotify& notify) {
  // Another bill took the number meanwhile: a fresh one from the kind's numbering.
  for (int tries = 0;; ++tries) {
    const Stored taken = IsCodeTaken(work.OrderType(), work.Code);
    if (taken == Stored::Failed) {
      notify(QStringLiteral("无法读取单据表，原因已写入错误日志。"));
      return false;
    }
    if (taken == Stored::No) break;
    if (tries >= kSaveCodeTries) {
      notify(QStringLiteral("单据编号[%1]已经存在，无法取得新的单据编号！").arg(work.Code.left(100)));
      return false;
    }
    QString noDate;
    const QString fresh = mdlSystem::GetOrderCodeWithDept(mlngOrderType, mstrPreCode, mstrFormat, noDate);
    if (fresh.isEmpty() || fresh == work.Code) {
      notify(QStringLiteral("单据编号[%1]已经存在，无法取得新的单据编号！").arg(work.Code.left(100)));
      return false;
    }
    work.Code = fresh;
  }
  return AddOrder(work, notify);
}

bool OrderModel::EditSaveOrder(const clsOrderPtr& work, bool bCheck, const QStringList& notes) {
  if (!gSys.DB) return false;
  DataLink& db = *gSys.DB;
  work->OperType = 3;
  // The number, the references and the stored state are checked once, inside the transaction
  // on the bill's held row: asked before it too, each would only cost the server another
  // round trip. The window's own marks refuse at once.
  if (const QString refusal = OrderStateRefusal(work->CheckFlag, work->FlagE, OrderChange::Edit); !refusal.isEmpty()) {
    Tell(refusal);
    return false;
  }
  if (bCheck && !CheckOrderBeforeSave(*work)) return false;
  if (work->ObjID == 0) work->ObjID = saveStoredObjID(*work);
  QStringList told;
  QString later, refused;
  std::optional<QString> written;
  const clsOrder before = *work;
  const bool ok = saveInTransaction(
      db, View().grdPage(), told,
      [&](const OrderNotify& gather) {
        // The checks again, on the bill as stored with its row held: another client may have
        // taken its number, referenced, audited or executed it since. Then its sources, before
        // the lines go.
        clsOrder stored;
        RecordsetPtr heldRow;
        std::optional<QList<clsMtlPtr>> storedLines;
        KeptLineColumns kept;
        if (!SaveHoldNewIds(db, *work, BillIdUse::Rewrites) ||
            !saveNumberIsOwn(*work, [&refused](const QString& m) { refused = m; }) ||
            !HoldOrderForChange(db, *work, OrderChange::Edit, &stored, [&refused](const QString& m) { refused = m; },
                                &heldRow) ||
            !BillRowsUnchanged(db, *work, mReadRows, [&refused](const QString& m) { refused = m; }, &storedLines,
                               heldRow.get(), &kept) ||
            !HoldSourceOrders(db, saveSourcesOf(View().grdPage()), [&refused](const QString& m) { refused = m; }, true,
                              saveSourcesBefore(db, *work, storedLines, mlngPropType)))
          return false;
        // What other bills keep on this one (settled and returned money, the reference mark)
        // stays as they left it, not as the window read it.
        work->YSFMoney = stored.YSFMoney;
        work->YTMoney = stored.YTMoney;
        work->FlagF = stored.FlagF;
        // So do the line figures other bills write (accepted quantities, delivery dates), from the
        // lines the comparison read when it read them.
        if (!storedLines && !ReadKeptLineColumns(db, work->OrderType(), work->Code, &kept)) return false;
        // A bill moved to another partner: the old partner's row too, before the stock's.
        if (!HoldCrmPartners({work.get(), &stored}, gather) || !EditOrder(*work, gather, heldRow.get())) return false;
        if (!IsHasNextOrder(*work, later)) later.clear();
        return SaveProp(*work, View().grdPage(), &stored, storedLines ? &*storedLines : nullptr) &&
               PutBackKeptLineColumns(db, kept) &&
               BillRowsWritten(db, *work, &written);
      },
      [this](const QString& m) { Tell(m); }, &refused, [&work] { return saveNumberTakenSince(*work); },
      [&] {
        *work = before;
        later.clear();
        refused.clear();
        written.reset();
      });
  if (!ok) return false;
  SaveTellNotes(notes + told);
  if (!later.isEmpty()) Tell(later);
  SaveTakeOver(work);
  mReadRows = written;
  Inform(QStringLiteral("保存或修改单据成功！"));
  return true;
}

bool OrderModel::SaveStateAllows(const clsOrder& work, OrderChange op, const clsOrder& stored) {
  // The stored state counts too: another client may have audited or executed the bill since
  // it was shown here.
  qint32 checkFlag = std::max(work.CheckFlag, stored.CheckFlag), flagE = work.FlagE;
  if (stored.FlagE > 0) flagE = stored.FlagE;
  const QString refusal = OrderStateRefusal(checkFlag, flagE, op);
  if (refusal.isEmpty()) return true;
  Tell(refusal);
  return false;
}

void OrderModel::SaveTellNotes(QStringList told) {
  // Stock reminders of a save that went through (the checks and the writer may both give
  // one): shown once each, unless the user turned them off.
  if (gSet.AutoCKTip == 0) return;
  told.removeDuplicates();
  for (const QString& t : told) Tell(t);
}

void OrderModel::ReadBillRows(const QString& code) {
  mReadRows.reset();
  if (!gSys.DB || code.isEmpty()) return;
  QString rows;
  if (BillOwnRows(*gSys.DB, mlngOrderType, code, &rows) == Stored::Yes) mReadRows = rows;
}

void OrderModel::SaveTakeOver(const clsOrderPtr& work) {
  // The caller's object stays the window's bill: it takes the saved values.
  if (mcOrder)
    *mcOrder = *work;
  else
    mcOrder = work;
  mcOrderOld = std::make_shared<clsOrder>(*mcOrder);
  mlngOrderID = mcOrder->ID;
  mbChanged = false;
  mbNeedCalc = false;
  mbAutoPiHao = false;
  mbCKEdited = false;
  mRemovedLines.clear();
  mbSaveAdded = false;
  View().ShowOrderTotals();
  // What is left to pay or receive follows the saved total.
  if (mcOrder->FlagE != -1) ShowOpenAmount(*mcOrder);
}

// ---- The bill operations -------------------------------------------------------------------

void OrderModel::ProcOrder(qint32 OperType, bool bCheck) {
  if (mdlRights::IsNotValidOperMsg(RightsItem(), OperType == 9 ? 4 : OperType)) return;
  ErrorTrap(kSaveSource, QStringLiteral("ProcOrder"), [&] {
    switch (OperType) {
      case 2: ProcNewOrder(); break;
      case 3:
        mlngOperType = 3;
        if (!mcOrder) {
          Tell(QStringLiteral("还未选定单据修改，请先选择！"));
          return;
        }
        mcOrder->OperType = 3;
        EditSaveOrder(std::make_shared<clsOrder>(*mcOrder), bCheck, {});
        break;
      case 4: ProcDeleteOrder(); break;
      case 9: ProcVoidOrder(); break;
      default: break;
    }
  }, QStringLiteral("cOrder"));
}

void OrderModel::ProcNewOrder() {
  if (mcOrder && !mcOrder->Code.isEmpty() && IsExistOrder(*mcOrder) == Stored::No) return;
  if (mbChanged &&
      MsgBox(QStringLiteral("单据已经改变，是否保存当前单据?"), vbYesNo | vbQuestion) == vbYes &&
      !ProcSaveOrder(false))
    return;  // the save was refused: the edits stay on screen
  auto order = std::make_shared<clsOrder>();
  order->SetOrderType(mlngOrderType);
  order->OperType = 2;
  mlngOperType = 2;
  QString noDate;
  order->Code = mdlSystem::GetOrderCodeWithDept(mlngOrderType, mstrPreCode, mstrFormat, noDate);
  order->BillMan = gSys.UserName;
  order->Branch = gSys.LoginDeptName;
  order->BillDate = vb::FormatDateTimeYMDHMS(QDateTime::currentDateTime());
  order->InOutType = mlngOutType;
  order->EmpMan = gSys.UserName;
  mcOrder = order;
  mReadRows.reset();
  if (FlexGrid* grid = View().grdPage()) grid->SetRows(grid->FixedRows());
  mRemovedLines.clear();
  // The form is emptied first: fields no header member fills keep nothing of the last bill.
  if (ControlItems* items = View().CtrlItems()) items->ClearText();
  LoadUIFromOrder(mcOrder);
  View().NewBillShown();
  OrderLabelState flag = View().Label(OrderLabel::Flag);
  flag.caption = QStringLiteral("未审核");
  View().SetLabel(OrderLabel::Flag, flag);
  if (FlexGrid* grid = View().grdPage()) grid->SetRows(grid->FixedRows());
  mbChanged = false;
}

bool OrderModel::SaveEndChecks(clsOrder& work, bool voiding, clsOrder* stored) {
  // The stored state says whether the bill is stored as well: one question for both.
  stored->SetOrderType(work.OrderType());
  stored->Code = work.Code;
  const Stored exists = work.Code.isEmpty() ? Stored::No : GetOrderState(*stored, work.OrderType());
  if (exists == Stored::Failed) {
    Tell(QStringLiteral("无法读取单据表，原因已写入错误日志。"));
    return false;
  }
  if (exists == Stored::No) {
    Tell(voiding ? QStringLiteral("单据还未增加到数据库，无法作废！") : QStringLiteral("单据还未增加到数据库，无法删除！"));
    return false;
  }
  return CheckOrderNotReferenced(work, voiding, [this](const QString& m) { Tell(m); });
}

bool OrderModel::SaveEndOrder(clsOrder& work, bool voiding) {
  if (!gSys.DB) return false;
  DataLink& db = *gSys.DB;
  FlexGrid* grid = View().grdPage();
  QStringList told;
  QString refused;
  QString engine;  // the engine's text of a failure no rule told
  bool ok = false;
  const clsOrder before = work;
  // A transaction the server gave up for another client's sake runs again whole, from the bill
  // as it was before the try.
  for (int tried = 1;; ++tried) {
    ErrorLogHold logged;
    told.clear();
    refused.clear();
    engine.clear();
    {
      mdlMtl::MtlNotifierScope collect([&told](const QString& t) { told << t; });
      const OrderNotify gather = [&told](const QString& t) { told << t; };
      WaitCursor wait;
      TransScope t(db);
      if (!t.Active()) engine = db.LastError();
      CaughtError err;
      ok = t.Active() && TryRun([&] {
        // The checks made before the question, made again on the bill as stored with its row
        // held: a bill referenced, audited or executed meanwhile stays.
        clsOrder asStored;
        if (!HoldOrderForChange(db, work, voiding ? OrderChange::Void : OrderChange::Delete, &asStored,
                                [&refused](const QString& m) { refused = m; }))
          return;
        // The stored lines, read before they go: their warehouses are recounted below, also
        // those of lines removed from the grid and not saved since.
        QList<clsMtlPtr> stored;
        const QString lineTable = GetOrderDetailTable(work.OrderType());
        const bool goods = mlngPropType == kPropGoods && work.OrderType() > 10 && !lineTable.isEmpty();
        if (goods && !saveStoredLines(db, lineTable, work.Code, &stored)) RaiseError(VbErr::AdoFailed, db.LastError());
        const QList<RelSource> sources = saveEndSources(db, work, stored, grid, mRemovedLines, mlngPropType);
        // On the server the source bills are held before anything is written, in the one order
        // of every client (a data file's transaction holds the whole file).
        QList<SourceBill> held;
        for (const RelSource& r : sources) held.append({r.Code, r.Kind});
        if (db.OnServer() && !HoldSourceOrders(db, {}, [&refused](const QString& m) { refused = m; }, false, held)) return;
        // The partner's row before the stock's, as every writer takes them.
        if (!HoldCrmPartners({&asStored}, gather)) RaiseError(VbErr::AdoFailed, QStringLiteral("HoldCrmPartners"));
        // The stock (and goods) rows of every line recounted below, before the first write.
        QList<clsMtl*> lines;
        if (goods) lines = mdlMtl::RawMtls(stored) + saveGridLines(grid);
        mdlMtl::StockHold stockHold(db);
        if (goods && db.OnServer() && !HoldBillStock(stockHold, work, lines, work, {}))
          RaiseError(VbErr::AdoFailed, QStringLiteral("the stock could not be locked"));
        // The header row is the one held above: its ID is not looked up again.
        if (!(voiding ? VoidOrder(work, gather, asStored.ID) : DelOrder(work, gather, asStored.ID)))
          RaiseError(VbErr::AdoFailed, QStringLiteral("DelOrder"));
        // Source bills: each recounted once from the live lines, as the save recounts them, the
        // lines of this bill no longer counting (void and delete alike).
        if (!UpdateRelSources(&db, work, sources, gather)) RaiseError(VbErr::AdoFailed, QStringLiteral("UpdateRelSources"));
        if (goods) {
          // Stock recounted and cost taken afresh from the movements that remain.
          if (!UpdateStockByLines(db, work, lines)) RaiseError(VbErr::AdoFailed, QStringLiteral("UpdateStockByLines"));
        }
        // The partner the bill is stored under, which the window may show changed.
        if (!UpdateCrmInfoByOrder(asStored, gather)) RaiseError(VbErr::AdoFailed, QStringLiteral("UpdateCrmInfoByOrder"));
        if (!t.Commit()) RaiseError(VbErr::AdoFailed, db.LastError());
      }, &err) && refused.isEmpty();
      if (err.number != 0) {
        LogTrappedError(kSaveSource, QStringLiteral("ProcOrder"), QStringLiteral("cOrder"), err.number, err.description);
        // A rule that failed on the engine may have raised its own name: the engine's text is the
        // link's, while no later call cleared it.
        engine = db.LastError().isEmpty() ? err.description : db.LastError();
      } else if (!engine.isEmpty()) {
        LogTrappedError(kSaveSource, QStringLiteral("ProcOrder"), QStringLiteral("cOrder"), VbErr::AdoFailed, engine);
      }
    }
    if (ok || !RunAgainAfterConflict(db, tried)) break;
    logged.Drop();
    work = before;
  }
  if (!ok) {
    const bool busy = !db.TransConflict().isEmpty();
    Tell(!refused.isEmpty() && !busy
             ? refused
             : (voiding ? QStringLiteral("作废失败：") : QStringLiteral("删除失败：")) + FailureTold(told, ConflictOr(db, engine)));
    return false;
  }
  return true;
}

void OrderModel::ProcDeleteOrder() {
  if (!mcOrder) {
    Tell(QStringLiteral("还未选定单据删除，请先选择！"));
    return;
  }
  clsOrder work = *mcOrder;
  work.OperType = 4;
  clsOrder stored;
  if (!SaveEndChecks(work, false, &stored)) return;
  if (!SaveStateAllows(work, OrderChange::Delete, stored)) return;
  if (MsgBox(QStringLiteral("确实要删除单据【编号=") + work.Code + QStringLiteral("】的单据吗？"), vbYesNo | vbQuestion) != vbYes)
    return;
  if (!SaveEndOrder(work, false)) return;
  ClearShownBill();
  mbChanged = false;
  mRemovedLines.clear();
  mcOrder.reset();
  if (!mbStayAfterDelete) FindOrder(2);
}

void OrderModel::ProcVoidOrder() {
  if (!mcOrder) {
    Tell(QStringLiteral("还未选定单据修改，请先选择！"));
    return;
  }
  // The void writes only the void marks: the header fields on screen are not taken into the
  // bill (nothing would store them, and a later audit would).
  clsOrder work = *mcOrder;
  clsOrder stored;
  if (!SaveEndChecks(work, true, &stored)) return;
  if (MsgBox(QStringLiteral("单据作废后将无法恢复，确实要作废单据【编号=") + work.Code + QStringLiteral("】的单据吗？"),
             vbYesNo | vbQuestion) != vbYes)
    return;
  work.OperType = 9;
  if (!SaveEndOrder(work, true)) return;
  mcOrder->OperType = 9;
  mcOrder->FlagE = -1;
  mcOrderOld = std::make_shared<clsOrder>(*mcOrder);
  OrderLabelState flag = View().Label(OrderLabel::Flag);
  flag.caption = QStringLiteral("作废");
  flag.color = kOrderRed;
  View().SetLabel(OrderLabel::Flag, flag);
  SetOrderLock(true);
  mbChanged = false;
  mRemovedLines.clear();
}

// ---- Saving the line pages -----------------------------------------------------------------

bool OrderModel::SaveProp(clsOrder& cOrder, FlexGrid* grd, const clsOrder* storedBefore,
                          const QList<clsMtlPtr>* storedLines) {
  if (mlGridTypeC == 0) return true;
  // Kinds without a line table (20, 60, production plans) keep no lines: nothing to delete.
  if (mstrTableProp.isEmpty()) return true;
  if (!gSys.DB || !grd) return false;
  DataLink& db = *gSys.DB;
  // The rules' reasons go where the goods writer's go: the operation running the save gathers
  // them and tells them after its transaction ended.
  const OrderNotify tell = [](const QString& m) { mdlMtl::MtlNotify(m); };
  bool done = false;
  const bool ran = ErrorTrap(kSaveSource, QStringLiteral("SaveProp"), [&] {
    if (!IsPlainSqlName(mstrTableProp) || !IsPlainSqlName(mstrTable))
      RaiseError(VbErr::AdoFailed, QStringLiteral("table name ") + mstrTableProp);
    const qint32 kind = cOrder.OrderType();
    const bool stockKind = kind > 20 && kind < 60;
    // The lines as stored before this save, under the header as stored: after the new lines
    // are written, the stock of every warehouse and goods item they moved is recounted, so a
    // line removed from the grid or a warehouse changed leaves no stale figure.
    QList<clsMtlPtr> oldLines;
    clsOrder oldHeader;
    bool hadOld = false;
    if (mlngPropType == kPropGoods && kind > 10) {
      if (storedLines && mstrTableProp.compare(GetOrderDetailTable(kind), Qt::CaseInsensitive) == 0)
        oldLines = *storedLines;
      else if (!saveStoredLines(db, mstrTableProp, cOrder.Code, &oldLines))
        RaiseError(VbErr::AdoFailed, db.LastError());
      if (storedBefore && storedBefore->OrderType() == kind &&
          storedBefore->Code.compare(cOrder.Code, Qt::CaseInsensitive) == 0) {
        // The edit-save read its header, held, before it rewrote it.
        oldHeader = *storedBefore;
        hadOld = true;
      } else {
        oldHeader.SetOrderType(kind);
        oldHeader.Code = cOrder.Code;
        RecordsetPtr rs;
        const Stored s = GetOrderInfo(oldHeader, kind, rs);
        if (s == Stored::Failed) RaiseError(VbErr::AdoFailed, QStringLiteral("GetOrderInfo"));
        hadOld = s == Stored::Yes;
      }
    }
    // The stock and goods rows of the lines written and of the lines left, locked once, in the
    // one order, before the first line is removed or written (see mdlMtl::StockHold).
    mdlMtl::StockHold stockHold(db);
    if (mlngPropType == kPropGoods && kind > 10 && kind != 54 && db.OnServer() &&
        !HoldBillStock(stockHold, cOrder, saveGridLines(grd), hadOld ? oldHeader : cOrder,
                       hadOld ? mdlMtl::RawMtls(oldLines) : QList<clsMtl*>{}))
      RaiseError(VbErr::AdoFailed, QStringLiteral("the stock could not be locked"));
    // The fee and voucher writers delete the old rows themselves, after reading which bills
    // the fee rows settled.
    const bool writerDeletes = kind == 5101 || (kind > 60 && !(kind > 4700 && kind < 4705));
    if (!writerDeletes &&
        !db.ExecuteBound(QStringLiteral("Delete From ") + mstrTableProp + QStringLiteral(" Where BillCode = ?"), {cOrder.Code}))
      RaiseError(VbErr::AdoFailed, db.LastError());
    TakeAutoPiHao(*this, db, cOrder.Code, grd);
    qint32 newID = 0;
    bool writerPosted = false;  // the grid's lines were written and their stock posted by the writer
    auto lines = [&](qint32 dir, const QString& ck) {
      if (!SaveMtls(db, cOrder, grd, dir, ck, newID)) RaiseError(VbErr::AdoFailed, QStringLiteral("SaveMtls"));
      writerPosted = kind > 10;
    };
    if (kind < 20) {
      lines(cOrder.InOutType, QString());
      if (kind == 7) {
        RecordsetPtr rs = db.OpenRs(QStringLiteral("Select Count(*) From ") + mstrTableProp + QStringLiteral(" Where BillCode = ") +
                                    SqlStr(cOrder.Code) + QStringLiteral(" And (CusText5 Is Null Or CusText5 = '')"));
        if (!rs) RaiseError(VbErr::AdoFailed, db.LastError());
        const QString state = vb::Val(rs->Value(0)) == 0 ? QStringLiteral("已分") : QString();
        if (!db.ExecuteBound(QStringLiteral("Update ") + mstrTable + QStringLiteral(" Set DDState=? Where Code=?"), {state, cOrder.Code}))
          RaiseError(VbErr::AdoFailed, db.LastError());
        cOrder.DDState = state;
      }
    } else if (stockKind) {
      const QString ck = cOrder.InOutType == 1 ? cOrder.InCK : cOrder.OutCK;
      if (kind == 36 || kind == 44) {
        if (!db.ExecuteBound(QStringLiteral("Update ") + mstrTable + QStringLiteral(" Set YSFMoney=TotalPrice Where Code=?"),
                             {cOrder.Code}))
          RaiseError(VbErr::AdoFailed, db.LastError());
        cOrder.YSFMoney = cOrder.TotalPrice;
      }
      if (kind == 54) {
        if (!SavePDCJB(cOrder, grd, cOrder.InCK)) RaiseError(VbErr::AdoFailed, QStringLiteral("SavePDCJB"));
      } else if (kind == 56) {
        cOrder.InOutType = 1;
        lines(1, cOrder.InCK);
      } else if (kind == 57) {
        lines(-1, cOrder.OutCK);
        // The receiving half: copies of the lines under new row keys, so the grid keeps the
        // issuing lines it shows when the bill is loaded again.
        QList<clsMtlPtr> in;
        for (int r = grd->FixedRows(); r < grd->Rows(); ++r)
          if (clsMtlPtr l = mdlMtl::MtlOfRowData(grd->RowData(r))) {
            clsMtlPtr c = l->Clone();
            c->ID = -1;
            c->RelBillCode = l->RelBillCode;
            c->RelOrderType = l->RelOrderType;
            in << c;
          }
        qint32 inID = 1;
        if (!SaveMtlLines(db, cOrder, in, 1, cOrder.InCK, inID)) RaiseError(VbErr::AdoFailed, QStringLiteral("SaveMtls"));
      } else if (kind == 58) {
        if (!SerailMtlWrite(cOrder)) RaiseError(VbErr::AdoFailed, QStringLiteral("SerailMtl"));
        lines(cOrder.ZZCXType == 0 ? -1 : 1, cOrder.InCK);
      } else {
        lines(cOrder.InOutType, ck);
      }
      if ((kind == 31 || kind == 53) && gParm.AutoBuildLLD == 1 && !cOrder.InDepartMent.isEmpty()) {
        // A requisition that was planned but could not be saved fails the whole save.
        const FollowResult made = BuildRelOrder(cOrder, 51, grd, View().DateValue(), tell);
        if (made.Order && !made.Saved) RaiseError(VbErr::AdoFailed, QStringLiteral("BuildRelOrder"));
      }
      if (mbCKEdited && !db.Execute(QStringLiteral("Delete From JXC_CKCJB Where CKName='' or CKName is null ")))
        RaiseError(VbErr::AdoFailed, db.LastError());
    } else if (kind > 4700 && kind < 4705) {
      lines(cOrder.InOutType, cOrder.InCK);
      if (kind == 4702 && !UpdateRelOrderExec(cOrder.RelBillCode, mlngOrderType, 0, &cOrder, tell))
        RaiseError(VbErr::AdoFailed, QStringLiteral("UpdateRelOrderExec"));
    } else if (kind == 5101) {
      if (!SaveCWDetail(cOrder.Code, *grd, mlngOrderType, mstrTableProp, tell)) RaiseError(VbErr::AdoFailed, QStringLiteral("SaveCWDetail"));
    } else if (kind > 60) {
      if (!SaveFee(cOrder.Code, *grd, mlngOrderType, mstrTableProp, tell)) RaiseError(VbErr::AdoFailed, QStringLiteral("SaveFee"));
    }
    if (hadOld && !oldLines.isEmpty()) {
      QList<clsMtl*> written;
      if (writerPosted)
        for (int r = grd->FixedRows(); r < grd->Rows(); ++r)
          if (clsMtlPtr l = mdlMtl::MtlOfRowData(grd->RowData(r))) written << l.get();
      if (!UpdateStockByOldLines(db, cOrder, written, oldHeader, mdlMtl::RawMtls(oldLines)))
        RaiseError(VbErr::AdoFailed, QStringLiteral("UpdateStockByLines"));
    }
    // Source bills only the old lines named (a line removed or re-pointed) no longer count
    // this bill's lines; the writer recomputed the sources of the lines written.
    QSet<QString> sources;
    for (int r = grd->FixedRows(); r < grd->Rows(); ++r)
      if (clsMtlPtr l = mdlMtl::MtlOfRowData(grd->RowData(r))) sources.insert(l->RelBillCode);
    for (const clsMtlPtr& old : std::as_const(oldLines)) {
      if (old->RelBillCode.isEmpty() || sources.contains(old->RelBillCode)) continue;
      sources.insert(old->RelBillCode);
      if (!UpdateRelOrderExec(&db, old->RelBillCode, kind, old->RelOrderType, &cOrder, tell) ||
          !UpdateRelOrderFlag(&db, old->RelBillCode, old->RelOrderType, kind, tell))
        RaiseError(VbErr::AdoFailed, QStringLiteral("source bill ") + old->RelBillCode);
    }
    // A bill moved to another partner leaves the old one's totals as well.
    if (!UpdateCrmInfoByOrders({&cOrder, storedBefore}, tell)) RaiseError(VbErr::AdoFailed, QStringLiteral("UpdateCrmInfoByOrder"));
    if (mlngBarCodeMode == 1 && mlngShowTMInput == 1 && mlngPropType == kPropGoods &&
        !SaveDetail(View().grdDetail(), cOrder, tell))
      RaiseError(VbErr::AdoFailed, QStringLiteral("SaveDetail"));
    done = true;
  }, QStringLiteral("cOrder"));
  return ran && done;
}

bool OrderModel::SavePDCJB(clsOrder& cOrder, FlexGrid* grd, const QString& strCK) {
  if (!gSys.DB || !grd || !IsPlainSqlName(mstrTableProp)) return false;
  DataLink& db = *gSys.DB;
  return ErrorTrap(kSaveSource, QStringLiteral("SavePDCJB"), [&] {
    RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From ") + mstrTableProp + QStringLiteral(" Where 1=2"));
    if (!rs) RaiseError(VbErr::AdoFailed, db.LastError());
    for (int r = grd->FixedRows(); r < grd->Rows(); ++r) {
      const clsMtlPtr line = saveLineOfRow(grd, r);
      if (!rs->AddNew()) RaiseError(VbErr::AdoFailed, rs->LastError());
      for (int c = grd->FixedCols(); c < grd->Cols(); ++c) {
        const QString key = grd->ColKey(c);
        Field* f = key.isEmpty() ? nullptr : rs->Fields(key);
        if (!f) continue;  // a column the line table does not have
        const QString text = grd->TextMatrix(r, c);
        if (adotypes::IsNumFieldType(f->Type()))
          f->SetValue(vb::Val(text));
        else
          f->SetValue(text);
      }
      const qint32 id = mdlMtl::NewRowId(db, mstrTableProp);
      if (!rs->SetValue(QStringLiteral("ID"), id) || !rs->SetValue(QStringLiteral("BillCode"), cOrder.Code) ||
          (rs->HasField(QStringLiteral("CKName")) && !rs->SetValue(QStringLiteral("CKName"), strCK)) || !rs->Update()) {
        const QString why = rs->LastError();
        rs->CancelUpdate();
        RaiseError(VbErr::AdoFailed, why);
      }
      line->ID = id;
      // Goods are keyed by their code.
      if (cOrder.OrderType() == 54 &&
          !db.ExecuteBound(QStringLiteral("Update Pub_CJB Set SalePrice = ? Where Code = ?"), {line->PriceNew, line->Code}))
        RaiseError(VbErr::AdoFailed, db.LastError());
    }
  }, QStringLiteral("cOrder"));
}

// ---- The product row of an assembly bill ---------------------------------------------------

void OrderModel::SerailMtl(clsOrder& cOrder, bool bLoad) {
  if (mlngOrderType != 58 || !gSys.DB) return;
  if (!bLoad) {
    SerailMtlWrite(cOrder);
    return;
  }
  ErrorTrap(kSaveSource, QStringLiteral("SerailMtl"), [&] {
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From JXC_IOCKCJB Where BillCode=") + SqlStr(cOrder.Code) +
                                      QStringLiteral(" And IsZZCX=1 "));
    if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
    if (!HasRow(rs.get())) RaiseError(VbErr::AdoNoCurrentRecord, QStringLiteral("no product row of ") + cOrder.Code);
    auto line = std::make_shared<clsMtl>();
    line->Code = vb::CStr(rs->Value(QStringLiteral("CLCode")));
    line->name = vb::CStr(rs->Value(QStringLiteral("CLName")));
    line->Unit = vb::CStr(rs->Value(QStringLiteral("Unit")));
    line->Color = vb::CStr(rs->Value(QStringLiteral("Color")));
    line->SizeEx = vb::CStr(rs->Value(QStringLiteral("SizeEx")));
    line->SetAmount(vb::Val(rs->Value(QStringLiteral("Amount"))));
    line->SetOriginPrice(vb::Val(rs->Value(QStringLiteral("Price"))));
    if (ControlItems* items = View().CtrlItems())
      for (qint32 i = 1; i <= items->Count(); ++i) {
        ControlItem* item = items->Item(i);
        if (!item) continue;
        const QString f = item->FieldName.toLower();
        if (f == QLatin1String("clcode")) item->SetText(line->Code);
        else if (f == QLatin1String("clname")) item->SetText(line->name);
        else if (f == QLatin1String("unit")) item->SetText(line->Unit);
        else if (f == QLatin1String("color")) item->SetText(line->Color);
        else if (f == QLatin1String("sizeex")) item->SetText(line->SizeEx);
        else if (f == QLatin1String("amount")) item->SetText(vb::CStr(line->Amount()));
        else if (f == QLatin1String("price")) {
          item->SetText(vb::CStr(line->Price()));
          item->SetEnabled(false);
        }
      }
    mcHeadMtl = line;
  }, QStringLiteral("cOrder"));
}

bool OrderModel::SerailMtlWrite(clsOrder& cOrder) {
  if (cOrder.OrderType() != 58 || !gSys.DB) return true;
  DataLink& db = *gSys.DB;
  ControlItems* items = View().CtrlItems();
  ControlItem* codeItem = items ? items->GetItem(QStringLiteral("CLCode")) : nullptr;
  // Without a product there is no product row: an empty one would only hide the fault.
  if (!codeItem || vb::Trim(codeItem->Text()).isEmpty()) return true;
  clsMtlPtr line = mdlMtl::GetMtlFromDBByCode(codeItem->Text(), mlngBusinessType, QString(), QStringLiteral("Code"));
  if (!line || line->Code.isEmpty()) {
    Tell(QStringLiteral("成品[%1]在商品资料中不存在，无法保存！").arg(codeItem->Text().left(40)));
    return false;
  }
  TakeGoodsAgio(*line);
  for (qint32 i = 1; i <= items->Count(); ++i) {
    ControlItem* item = items->Item(i);
    if (!item) continue;
    const QString f = item->FieldName.toLower();
    if (f == QLatin1String("amount")) line->SetAmount(vb::Val(item->Text()));
    else if (f == QLatin1String("price")) line->SetCJPrice(vb::Val(item->Text()));
  }
  line->ID = -1;
  line->BillCode = cOrder.Code;
  // Written like a line (stock posted and checked, source updated), then marked as the product.
  qint32 newID = 1;
  if (!SaveMtlLines(db, cOrder, {line}, cOrder.ZZCXType == 0 ? 1 : -1, cOrder.InCK, newID)) return false;
  if (!db.ExecuteBound(QStringLiteral("Update JXC_IOCKCJB Set IsZZCX=1 Where ID=?"), {line->ID})) {
    LogTrappedError(kSaveSource, QStringLiteral("SerailMtl"), QStringLiteral("cOrder"), VbErr::AdoFailed, db.LastError());
    return false;
  }
  mcHeadMtl = line;
  return true;
}

// ---- Voucher lines -------------------------------------------------------------------------

void OrderModel::LoadVoucherLines(clsOrder& cOrder, FlexGrid* grd) {
  if (!grd || !gSys.DB || mstrTableProp.isEmpty() || !IsPlainSqlName(mstrTableProp)) return;
  ErrorTrap(kSaveSource, QStringLiteral("LoadProp"), [&] {
    grd->SetRows(grd->FixedRows());
    // Rows come back in the order the save wrote them (new IDs in grid order), each grid
    // column from the table column its key names.
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From ") + mstrTableProp + QStringLiteral(" Where BillCode = ") +
                                      SqlStr(cOrder.Code) + QStringLiteral(" Order By ID"));
    if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
    for (int i = 1; HasRow(rs.get()); rs->MoveNext(), ++i) {
      const int r = grd->Rows();
      grd->SetRows(r + 1);
      grd->SetTextMatrix(r, 0, QString::number(i));
      for (int c = grd->FixedCols(); c < grd->Cols(); ++c) {
        const QString key = grd->ColKey(c);
        if (key.isEmpty() || !rs->HasField(key)) continue;
        grd->SetTextMatrix(r, c, vb::CStr(rs->Value(key)));
      }
    }
  }, QStringLiteral("cOrder"));
}

}  // namespace mdlJxc
