// Lines of the bill: goods lines from the goods picker and the window's add and delete commands,
// goods lines from the open lines of source bills, fee lines from unpaid bills and requisitions,
// and the fee page's add and delete commands.
//
// Lines live in the line grid until the bill is saved: nothing here writes to the data file.
// Deleted goods lines are kept in mRemovedLines, so that the save recounts the stock of their
// goods in the same transaction as it rewrites the lines.
#include <QSet>

#include "bills/OrderModel.h"
#include "bills/OrderRefs.h"
#include "bills/RelOrderList.h"
#include "bills/mdlJxcTables.h"
#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "goods/mdlMtl.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlNewID.h"

namespace mdlJxc {

namespace {

const QString kOrderLinesSource = QStringLiteral("dlgOrder");
const QString kOlAuditedText = QStringLiteral("已经审核或者执行的单据,不能再做增加删除操作!");
const QString kOlTwiceText = QStringLiteral("不能重复引用单据！");

// The data row of the grid whose cell under the column key equals the text (without case);
// -1 when there is none or the grid lacks the column.
int olFindCell(FlexGrid* grid, const QString& key, const QString& text) {
  const int col = grid->ColIndex(key);
  if (col < 0) return -1;
  const int row = grid->FindRow(text, grid->FixedRows(), col, false, true);
  return row >= grid->FixedRows() ? row : -1;
}

void olSetCell(FlexGrid* grid, int row, const QString& key, const QString& text) {
  const int col = grid->ColIndex(key);
  if (col < 0) RaiseError(VbErr::BadIndex, QStringLiteral("the grid has no column \"%1\"").arg(key));
  grid->SetTextMatrix(row, col, text);
}

// A new row at the end of the grid.
int olAppendRow(FlexGrid* grid) {
  grid->SetRows(grid->Rows() + 1);
  return grid->Rows() - 1;
}

bool olAudited(const clsOrderPtr& order) { return order && (order->CheckFlag == 1 || order->FlagE == 1); }

// Runs one statement of a line operation: the listed errors are written to the error log under
// the operation's name and the next statement runs; any other error ends the operation.
template <class F>
void olStep(const QString& procedure, std::initializer_list<int> skip, F&& step) {
  try {
    std::forward<F>(step)();
  } catch (const VbError& e) {
    bool passed = false;
    for (int n : skip) passed = passed || n == e.Number;
    if (!passed) throw;
    LogTrappedError(kOrderLinesSource, procedure, QString(), e.Number, e.Description);
  }
}

// The read column's value as text; a column the row lacks raises 3265. Of columns with the
// same name the last one counts: the source queries name their computed figures (RelBillCode,
// WSFMoney ...) after "*", whose stored columns of those names hold something else.
QString olColumnText(Recordset& rs, const QString& name) {
  for (int i = rs.FieldCount() - 1; i >= 0; --i)
    if (rs.Fields(i)->Name().compare(name, Qt::CaseInsensitive) == 0) return vb::CStr(rs.Value(i));
  return vb::CStr(OrderModel::Column(rs, name));
}

}  // namespace

// ---- goods lines from the picker ------------------------------------------------------------

void OrderModel::SetMtl(clsMtl& tMtl) {
  // Every step on its own: a failing one is passed over.
  if (mlngQuickPick == 1) {
    ResumeNext([&] { view_.SetText(OrderText::CLCode, tMtl.Code); });
    ResumeNext([&] { view_.SetText(OrderText::CLName, tMtl.name); });
    ResumeNext([&] { view_.SetText(OrderText::Unit, tMtl.Unit); });
    mlngQuickPick = 0;
    return;
  }
  ControlItems* items = view_.CtrlItems();
  auto field = [&](const char* name) -> ControlItem* {
    return items ? items->GetItem(QString::fromLatin1(name)) : nullptr;
  };
  auto put = [&](const char* name, const QString& text) {
    if (ControlItem* item = field(name)) ResumeNext([&] { item->SetText(text); });
  };
  if (field("CLCode")) {
    put("CLCode", tMtl.Code);
  } else {
    put("Custom10", tMtl.Code);
    if (tMtl.Amount() == 0) tMtl.SetAmount(1);
    put("Custom9", Decimal::NumText(tMtl.Amount()));
    put("Custom8", tMtl.name);
  }
  put("CLName", tMtl.name);
  put("Unit", tMtl.Unit);
  put("XHType", tMtl.XHType);
  put("Color", tMtl.Color);
  put("SizeEx", tMtl.SizeEx);
  put("JGAmount", Decimal::NumText(tMtl.Amount()));
  put("Amount", Decimal::NumText(tMtl.Amount()));

  tMtl.SetAmount(1);
  mcHeadMtl = tMtl.Clone();
  if (mlGridTypeC != 0) {
    // The components of one unit of the item replace the lines; an item without a bill of
    // materials leaves them as they were.
    ResumeNext([&] { mdlMtl::ProcBacthEditEx(view_.grdPage(), tMtl); });
    ResumeNext([&] { CalcOrderMtlPrice(); });
  }
}

void OrderModel::InsertMtl(const clsMtl& tMtl, bool bAddRow) {
  const QString proc = QStringLiteral("InsertMtl");
  ErrorTrap(kOrderLinesSource, proc, [&] {
    FlexGrid* grd = view_.grdPage();
    if (!grd) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no line grid"));
    // A line of the grid only, not stored until the bill is saved.
    clsMtlPtr line = tMtl.Clone();
    line->ID = -1;
    line->IsSaved = false;
    const QString customer = mcOrder ? mcOrder->Customer : QString();

    if (mlngBusinessType == 2) {
      switch (gSet.DftPriceType) {
        case 1:
          line->SalePrice = line->Price1;
          break;
        case 2:
          line->SalePrice = line->Price2;
          break;
        default:
          break;
      }
      line->SetOriginPrice(line->SalePrice);
      if (gSet.DftPriceType == 3 && !customer.isEmpty()) mdlMtl::GetLastMtlPrice(customer, *line);
    } else {
      line->Cess = 0;
      line->SetOriginPrice(line->CostPrice);
    }

    if (!bAddRow && olFindCell(grd, QStringLiteral("CLCode"), line->Code) >= 0) return;
    const int row = mdlGridEx::NewGridRow(grd, bAddRow);
    // A line handed in is an edit of the bill: closing or moving on must ask before it is lost.
    mbChanged = true;

    TakeGoodsAgio(*line);

    auto step = [&](auto&& f) { ResumeNext(SkipErrors{VbErr::BadIndex}, f); };
    step([&] { mdlMtl::UpdateMtlToGrid(grd, line, row, true); });
    step([&] { mdlMtl::UpdatePHByMtl(grd, line->CKName, line.get(), row, mlngOrderType, QString()); });
    if (mlngOrderType == 56) {
      // Stock taking: the picked quantity is the counted one.
      line->PDAmount = line->Amount();
      step([&] { TakeBookStock(*line, row); });
    }
    step([&] { mdlMtl::UpdateTailGridByRow(grd, row); });
    step([&] { NumberNewLine(row); });
  });
}

void OrderModel::TakeGoodsAgio(clsMtl& line) const {
  line.AgioFlag = mdlMtl::GetMtlAgioFlag(line.Code);
  double agio = 1;
  if (mbHotelMode && mcHotel) {
    agio = mdHotelAgio == 0 ? 1 : mdHotelAgio;
    if (line.IsRoom == 1) line.AgioFlag = 1;
  }
  line.SetAgio(line.AgioFlag == 1 ? agio : 1);
}

void OrderModel::TakeBookStock(clsMtl& line, int row) {
  QString ck;
  if (ControlItems* items = view_.CtrlItems())
    if (ControlItem* item = items->GetItem(QStringLiteral("InCK"))) ck = item->Text();
  mdlMtl::UpdateCKKC(view_.grdPage(), ck, line, row, view_.Text(OrderText::Code));
}

void OrderModel::TakeCurrentBookStock(const QString& warehouse) {
  FlexGrid* grd = view_.grdPage();
  if (!grd) return;
  // A stored count's own movement is the difference it posted, not book stock: counted
  // against it, the count would come out as no difference.
  mdlMtl::UpdateCKKCAll(grd, warehouse, view_.Text(OrderText::Code));
  for (int row = grd->FixedRows(); row < grd->Rows(); ++row)
    if (mdlMtl::MtlOfRowData(grd->RowData(row))) mdlMtl::UpdateTailGridByRow(grd, row);
  ResumeNext([&] { CalcOrderMtlPrice(); });
  mbChanged = true;
}

void OrderModel::NumberNewLine(int row) {
  FlexGrid* grd = view_.grdPage();
  if (!mbAutoPiHao || !grd || !mcOrder || !gSys.DB) return;
  const clsMtlPtr line = mdlMtl::MtlOfRowData(grd->RowData(row));
  if (!line || !line->PiHao.isEmpty() || mTypedPiHao.contains(line)) return;
  // After the kind's stored numbers and the numbers the other rows show; the save takes the
  // numbers again under the kind's lock, in the same order.
  qint64 last = LastPiHao(*gSys.DB, mlngOrderType, mcOrder->Code);
  for (int r = grd->FixedRows(); r < grd->Rows(); ++r) {
    const clsMtlPtr other = mdlMtl::MtlOfRowData(grd->RowData(r));
    if (r == row || !other || mTypedPiHao.contains(other)) continue;
    bool ok = false;
    const qint64 n = other->PiHao.toLongLong(&ok);
    if (ok && n > last) last = n;
  }
  line->PiHao = PiHaoText(last + 1);
  olSetCell(grd, row, QStringLiteral("PiHao"), line->PiHao);
}

void OrderModel::ReplaceMtl(const clsMtl& tMtl) {
  const QString proc = QStringLiteral("ReplaceMtl");
  ErrorTrap(kOrderLinesSource, proc, [&] {
    FlexGrid* grd = view_.grdPage();
    if (!grd) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no line grid"));
    const int row = grd->Row();
    if (row < grd->FixedRows()) {
      Tell(QStringLiteral("没有可供替换的行！"));
      return;
    }
    // The picked item's ID is its goods master row's, no line's: the replacing line is a new
    // line of the grid, and the line it replaces leaves the bill at the next save.
    clsMtlPtr line = tMtl.Clone();
    line->ID = -1;
    line->IsSaved = false;
    line->SetOriginPrice(mlngOutType == 1 ? line->CostPrice : line->SalePrice);
    const clsMtlPtr old = mdlMtl::MtlOfRowData(grd->RowData(row));
    ResumeNext(SkipErrors{VbErr::BadIndex}, [&] { mdlMtl::UpdateMtlToGrid(grd, line, row, false); });
    if (mcOrder && old && old != line && mdlMtl::MtlOfRowData(grd->RowData(row)) == line) mRemovedLines << old;
  });
}

void OrderModel::ProcAddDelMtl(qint32 lType) {
  const QString proc = QStringLiteral("ProcAddDelMtl");
  ErrorTrap(kOrderLinesSource, proc, [&] {
    FlexGrid* grd = view_.grdPage();
    if (!grd) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no line grid"));
    if (mdlRights::IsNotValidOperMsg(RightsItem(), lType == 9 ? 4 : lType)) return;
    if (olAudited(mcOrder)) {
      Tell(kOlAuditedText);
      return;
    }
    auto step = [&](auto&& f) { olStep(proc, {VbErr::BadIndex, VbErr::ItemNotFound}, f); };
    if (lType == 2) {
      const int row = mdlGridEx::NewGridRow(grd, true);
      auto line = std::make_shared<clsMtl>();
      const double agio = mcOrder ? mcOrder->Agio : 0;
      line->SetAgio(agio == 0 ? 1 : agio);
      step([&] { mdlMtl::UpdateGridRowToMtl(grd, row, line.get()); });
      grd->SetRowData(row, QVariant::fromValue(line));
      step([&] { NumberNewLine(row); });
    } else if (lType == 4) {
      QList<clsMtlPtr> selected;
      QSet<QString> codes;
      for (int i = grd->SelectedRows() - 1; i >= 0; --i) {
        const int row = grd->SelectedRow(i);
        const clsMtlPtr line = mdlMtl::MtlOfRowData(grd->RowData(row));
        if (!line) continue;
        if (mlngOrderType > 2000 && line->IsSaved) {
          Tell(QStringLiteral("已经保存的消费信息不能删除，请选择消费退单！"));
          grd->SetIsSelected(row, false);
          return;
        }
        selected << line;
        codes.insert(line->Code.toLower());
      }
      if (!codes.isEmpty()) {
        if (!mdlGridEx::GridDelSelRows(grd, QString())) return;
        // The stored lines go only at the save: until then closing must ask, or the deletion
        // is lost and the line stays stored with its stock.
        mbChanged = true;
        step([&] { CalcOrderMtlPrice(); });
        // Only the grid changed: the lines go to the save, which rewrites the stored lines and
        // recounts the stock of these lines' goods in its transaction.
        if (mcOrder) {
          QSet<const clsMtl*> kept;
          for (int r = grd->FixedRows(); r < grd->Rows(); ++r)
            if (const clsMtlPtr l = mdlMtl::MtlOfRowData(grd->RowData(r))) kept.insert(l.get());
          for (const clsMtlPtr& line : std::as_const(selected))
            if (!kept.contains(line.get()) && !mRemovedLines.contains(line)) mRemovedLines << line;
        }
      }
    }
    step([&] { mdlGridEx::NumberGridRows(grd); });
    step([&] { mdlGridEx::AddGridTotalRow(grd, view_.grdSum()); });
  });
}

// ---- lines from source bills ----------------------------------------------------------------

bool OrderModel::InsertRelOrderInfo(FlexGrid* grdSrc) {
  const QString proc = QStringLiteral("InsertRelOrderInfo");
  bool stopped = false;
  const bool ran = ErrorTrap(kOrderLinesSource, proc, [&] {
    if (!grdSrc) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no source list"));
    auto step = [&](auto&& f) { olStep(proc, {VbErr::BadIndex, VbErr::ItemNotFound}, f); };
    // The refusal of one source bill (told to the user) does not stop the others; a bill that
    // cannot be taken stops the walk, telling which and how many went before.
    int done = 0;
    auto taken = [&](bool ok, const QString& code) {
      if (ok || mbRelRefused) {
        ++done;
        return true;
      }
      Tell(RelOrderStopText(QStringLiteral("单据") + code, done));
      stopped = true;
      return false;
    };
    for (int i = 0; i < grdSrc->SelectedRows(); ++i) {
      const int row = grdSrc->SelectedRow(i);
      QString code;
      qint32 kind = 0;
      step([&] { code = grdSrc->TextMatrix(row, grdSrc->ColIndex(QStringLiteral("Code"))); });
      step([&] {
        kind = qint32(vb::Val(grdSrc->TextMatrix(row, grdSrc->ColIndex(QStringLiteral("OrderType")))));
      });
      mbRelRefused = false;
      if (mlngOrderType <= 59) {
        if (!taken(InsertMtlByRelOrder(code, kind), code)) return;
      } else if (kind != 101) {
        if (!taken(InsertFeeByRelOrder(code, kind), code)) return;
      } else {
        RecordsetPtr rs =
            gSys.DB->OpenRs(QStringLiteral("Select * From v_JXC_SQDetail Where BillCode =") + SqlStr(code));
        if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
        QList<QPair<QString, qint32>> listed;
        for (; !rs->Eof(); rs->MoveNext()) {
          QPair<QString, qint32> bill;
          step([&] { bill.first = olColumnText(*rs, QStringLiteral("RelBillCode")); });
          step([&] { bill.second = qint32(vb::Val(olColumnText(*rs, QStringLiteral("RelOrderType")))); });
          listed << bill;
        }
        for (const auto& [relCode, relKind] : std::as_const(listed)) {
          mbRelRefused = false;
          if (!taken(InsertFeeBySQD(relCode, relKind), relCode)) return;
        }
      }
    }
  });
  return ran && !stopped;
}

bool OrderModel::InsertMtlByRelOrder(const QString& sCode, qint32 lngOrderType, const QString& sCLCode, qint32 lID) {
  const QString proc = QStringLiteral("InsertMtlByRelOrder");
  bool taken = false;
  ErrorTrap(kOrderLinesSource, proc, [&] {
    FlexGrid* grd = view_.grdPage();
    if (!grd) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no line grid"));
    auto step = [&](auto&& f) { olStep(proc, {VbErr::BadIndex, VbErr::ItemNotFound}, f); };
    const QString table = GetOrderDetailTable(lngOrderType);
    if (table.isEmpty()) RaiseError(VbErr::AdoFailed, QStringLiteral("bill kind %1 has no lines").arg(lngOrderType));
    if (olFindCell(grd, QStringLiteral("RelBillCode"), sCode) >= 0) {
      if (lID == 0) {
        Tell(kOlTwiceText);
        mbRelRefused = true;
        return;
      }
      if (olFindCell(grd, QStringLiteral("CLCode"), sCLCode) >= 0) {
        Tell(QStringLiteral("不能重复引用商品资料！"));
        mbRelRefused = true;
        return;
      }
    }
    // Only the open quantities; the alias follows the table's own RelBillCode, so the line's
    // source is this bill.
    QString sql = QStringLiteral("Select *,Amount-AmountExec As UnAmountExec, BillCode As RelBillCode From ") + table +
                  QStringLiteral(" Where (Amount-AmountExec>0) And BillCode =") + SqlStr(sCode);
    if (lID != 0) sql += QStringLiteral(" And ID=") + QString::number(lID);
    sql += QStringLiteral(" Order By OrderNo, ID");
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());

    // New lines are numbered below every line of the own line table.
    qint32 nextId = mstrTableProp.isEmpty() ? 0 : mdlIndex::GetMinID(*gSys.DB, mstrTableProp);
    if (nextId > 0) nextId = 0;
    --nextId;
    for (; !rs->Eof(); rs->MoveNext()) {
      const int row = olAppendRow(grd);
      auto line = std::make_shared<clsMtl>();
      line->Serial(true, rs.get());
      const double open = vb::Val(olColumnText(*rs, QStringLiteral("UnAmountExec")));
      line->SetAmount(open);
      // Every line taken is a new line of this bill, also from the production bills, whose
      // rows' IDs (another table's) would meet the own table's lines when the bill is saved.
      line->ID = nextId--;
      step([&] { mdlMtl::UpdateMtlToGrid(grd, line, row, true); });
      if (lngOrderType <= 59) {
        step([&] { olSetCell(grd, row, QStringLiteral("Amount"), Decimal::NumText(line->Amount())); });
        step([&] { olSetCell(grd, row, QStringLiteral("ID"), QString::number(line->ID)); });
        line->RelOrderType = lngOrderType;
        line->RelBillCode = sCode;
        line->UnAmountExec = open;
        step([&] { mdlMtl::UpdateGridRowToMtl(grd, row, line.get()); });
        grd->SetRowData(row, QVariant::fromValue(line));
      }
    }
    step([&] { CalcOrderMtlPrice(); });
    if (mcOrder) mcOrder->HasRelOrder = true;
    taken = true;
  });
  return taken;
}

bool OrderModel::InsertFeeByRelOrder(const QString& sCode, qint32 lngOrderType) {
  const QString table = GetOrderTable(lngOrderType);
  // Paid so far counts the advance.
  return insertFeeRows(QStringLiteral("InsertFeeByRelOrder"),
                       table.isEmpty() ? QString()
                                       : QStringLiteral("Select  * ,YUSFK+YSFMoney As SYSFMoney, Code As RelBillCode,"
                                                        "BillDate As RelBillDate,TotalPrice As RelTotalPrice,  "
                                                        "YSFMoney,YTMoney,(TotalPrice-YUSFK-YSFMoney-YTMoney) As WSFMoney From ") +
                                             table + QStringLiteral(" Where Code =") + SqlStr(sCode),
                       sCode, lngOrderType, QStringLiteral("SYSFMoney"));
}

bool OrderModel::InsertFeeBySQD(const QString& sCode, qint32 lngOrderType) {
  return insertFeeRows(QStringLiteral("InsertFeeBySQD"),
                       QStringLiteral("Select  *  From v_JXC_SQDetail Where RelBillCode =") + SqlStr(sCode), sCode,
                       lngOrderType, QStringLiteral("YSFMoney"));
}

bool OrderModel::insertFeeRows(const QString& proc, const QString& sql, const QString& sCode, qint32 relOrderType,
                               const QString& paidColumn) {
  bool taken = false;
  ErrorTrap(kOrderLinesSource, proc, [&] {
    FlexGrid* grd = view_.grdPage();
    if (!grd) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no line grid"));
    if (sql.isEmpty()) RaiseError(VbErr::AdoFailed, QStringLiteral("bill kind %1 has no table").arg(relOrderType));
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError());
    if (olFindCell(grd, QStringLiteral("RelBillCode"), sCode) >= 0) {
      Tell(kOlTwiceText);
      mbRelRefused = true;
      return;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
      const int row = olAppendRow(grd);
      // Every column by its key; the amount paid now is the user's to enter.
      for (int c = grd->FixedCols(); c < grd->Cols(); ++c) {
        const QString key = grd->ColKey(c);
        if (key.compare(QStringLiteral("BCSFMoney"), Qt::CaseInsensitive) == 0) continue;
        const QString column = key.compare(QStringLiteral("YSFMoney"), Qt::CaseInsensitive) == 0 ? paidColumn : key;
        // Columns of the fee line alone (its fee name, its type) stay empty: no error.
        if (!rs->HasField(column)) continue;
        olStep(proc, {VbErr::BadIndex, VbErr::ItemNotFound},
               [&] { grd->SetTextMatrix(row, c, olColumnText(*rs, column)); });
      }
      addFeeLineOfRow(grd, row, relOrderType);
    }
    CalcOrderFeePrice();
    taken = true;
  });
  return taken;
}

void OrderModel::ProcAddDelFee(qint32 lType) {
  ErrorTrap(kOrderLinesSource, QStringLiteral("ProcAddDelFee"), [&] {
    FlexGrid* grd = view_.grdPage();
    if (!grd) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no line grid"));
    if (olAudited(mcOrder)) {
      Tell(kOlAuditedText);
      return;
    }
    if (lType == 2) {
      const int row = mdlGridEx::NewGridRow(grd, true);
      addFeeLineOfRow(grd, row, 0);
    } else if (lType == 4) {
      mdlGridEx::GridDelSelRows(grd, QString());
      CalcOrderFeePrice();
    }
    mdlGridEx::NumberGridRows(grd);
  });
}

void OrderModel::addFeeLineOfRow(FlexGrid* grd, int row, qint32 relOrderType) {
  auto fee = std::make_shared<clsFee>();
  fee->RelOrderType = relOrderType;
  GetFeeFromGridByRow(grd, row, *fee);
  grd->SetRowData(row, QVariant::fromValue(fee));
}

}  // namespace mdlJxc
