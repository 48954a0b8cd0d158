// Editing cells of the page grid: which cells may be edited, the date editor, the quantity
// limits of asset movements and the recomputation of a row.
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTimer>
#include <cmath>
#include <memory>

#include "approval/dlgInputExPages.h"
#include "approval/mdlInputPagesCells.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/clsMtl.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "input/dlgInputEx.h"
#include "input/mdlInputFields.h"
#include "objects/mdlObjectInfo.h"
#include "system/SysGlobals.h"

namespace pageedit_detail {

using inputpages::kInputPagesSource;
using inputpages::PageCellNum;
using inputpages::PlainNum;
using inputpages::SetPageCellNum;

constexpr qint32 kGridEveryCellEditable = 6091;
constexpr qint32 kGridDisposal = 5106;
constexpr qint32 kPropGoods = 1;
constexpr qint32 kPropAssets = 6;

// The leading number of a cell the computation needs: a missing column is an error.
double RequiredCellNum(const FlexGrid* g, int row, const QString& key) {
  return vb::Val(g->TextMatrix(row, g->ColIndex(key)));
}

void SetRequiredCell(FlexGrid* g, int row, const QString& key, double v) {
  g->SetTextMatrix(row, g->ColIndex(key), PlainNum(v));
}

// The record's movement kind: the panel field ZCIOType when the layout has one.
QString MovementKind(const dlgInputEx& d) {
  return mdlInputFields::FieldText(d.mCtrlItems, QStringLiteral("ZCIOType"));
}

void Warn(const QString& text) { MsgBox(text, vbOKOnly | vbExclamation); }

// The quantity limit of a movement row by the record's kind; "" when the quantity is allowed.
QString MovementRefusal(const QString& kind, const FlexGrid* g, int row, double n) {
  const double amount = PageCellNum(g, row, QStringLiteral("Amount"));
  const double in = PageCellNum(g, row, QStringLiteral("AmountIn"));
  const double out = PageCellNum(g, row, QStringLiteral("AmountOut"));
  const double kc = PageCellNum(g, row, QStringLiteral("AmountKC"));
  if (kind == QStringLiteral("入库") && n > amount - in)
    return QStringLiteral("已入库") + PlainNum(in) + QStringLiteral("本次入库不能大于 (") + PlainNum(amount - in) +
           QLatin1Char(')');
  if (kind == QStringLiteral("直接领用") && n > amount - out)
    return QStringLiteral("资产登记是") + PlainNum(amount) + QStringLiteral("已经出库 ") + PlainNum(out) +
           QStringLiteral(",本次直接领用不能大于 (") + PlainNum(amount - out) + QLatin1Char(')');
  if (kind == QStringLiteral("出库") && n > kc)
    return QStringLiteral("库存只有") + PlainNum(kc) + QStringLiteral("本次出库不能大于 (") + PlainNum(kc) +
           QLatin1Char(')');
  return {};
}

// Holds the asset's row until the transaction ends, so that two users disposing of one asset
// check and store one after the other. The stand-alone file's transaction already holds the
// whole file.
void HoldAsset(DataLink& db, qint32 assetID) {
  if (!db.OnServer()) return;
  if (!db.OpenRs(QStringLiteral("Select ID From EquipMent Where ID=") + QString::number(assetID) +
                 QStringLiteral(" For Update")))
    RaiseError(VbErr::AdoFailed, db.LastError());
}

// Some cells of a grid row, put back as they were unless released.
class RowCells {
 public:
  RowCells(FlexGrid* g, int row, const QStringList& keys, int col) : g_(g), row_(row) {
    for (const QString& k : keys)
      if (const int c = g->ColIndex(k); c >= 0) cells_.append({c, g->TextMatrix(row, c)});
    if (col >= 0) cells_.append({col, g->TextMatrix(row, col)});
  }
  ~RowCells() {
    if (!g_) return;
    for (const auto& [c, text] : cells_) g_->SetTextMatrix(row_, c, text);
  }
  void release() { g_ = nullptr; }

 private:
  FlexGrid* g_;
  int row_;
  QList<QPair<int, QString>> cells_;
};

// What an asset may still have disposed of and the message when a quantity exceeds it.
struct DisposalLimit {
  double limit = 0;
  QString message;
  double price = 0;
};

DisposalLimit AssetDisposalLimit(DataLink& db, qint32 assetID, qint32 rowID) {
  double in = 0, out = 0, kc = 0, bg = 0, cz = 0, hb = 0;
  {
    // The totals without this row are only the measure of the check: the recount stores them,
    // so it runs in a transaction that is rolled back and a refused quantity changes nothing.
    TransScope probe(db);
    probe.RaiseIfNotActive(kInputPagesSource);
    mdlDoc::CalcEquipSBAmount(assetID, kGridDisposal, rowID, in, out, kc, bg, cz, hb);
  }
  QString zcType;
  double registered = 0;
  DisposalLimit r;
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From EquipMent Where ID=") + QString::number(assetID));
  if (rs && !rs->Eof()) {
    zcType = vb::CStr(rs->Value(QStringLiteral("ZCIOType")));
    registered = vb::Val(vb::CStr(rs->Value(QStringLiteral("AmountDJ"))));
    r.price = vb::Val(vb::CStr(rs->Value(QStringLiteral("Price"))));
  }
  const QString done = QStringLiteral("]已处置[") + PlainNum(cz) + QStringLiteral("]已验收[") + PlainNum(hb) +
                       QStringLiteral("]本次处置数量不能大于 (");
  if (zcType == QStringLiteral("入库")) {
    r.limit = out - cz - hb;
    r.message = QStringLiteral("该资产出库[") + PlainNum(out) + done + PlainNum(r.limit) + QLatin1Char(')');
  } else if (zcType == QStringLiteral("直接领用")) {
    r.limit = registered - cz - hb;
    r.message = QStringLiteral("该资产登记[") + PlainNum(registered) + done + PlainNum(r.limit) + QLatin1Char(')');
  } else {
    // Only assets taken in or issued directly are disposed of here.
    r.limit = 0;
    r.message =
        QStringLiteral("该资产登记方式为[") + zcType + QStringLiteral("]，不能在此处置，本次处置数量不能大于 (0)");
  }
  return r;
}

// The date editor floats over one cell: while it is shown the grid does not scroll under it.
// The grid's scroll bars (which also take the wheel) are off until the editor hides again.
class DateEditScrollLock : public QObject {
 public:
  DateEditScrollLock(QWidget* picker, FlexGrid* grid) : QObject(picker), grid_(grid) {
    setObjectName(QStringLiteral("pageDateScrollLock"));
    picker->installEventFilter(this);
  }
  void Engage() {
    QAbstractScrollArea* view = grid_ ? grid_->View() : nullptr;
    if (!view || engaged_) return;
    engaged_ = true;
    for (QScrollBar* bar : {view->verticalScrollBar(), view->horizontalScrollBar()}) {
      wasEnabled_.append(bar->isEnabled());
      bar->setEnabled(false);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide) Release();
    return QObject::eventFilter(watched, event);
  }

 private:
  void Release() {
    QAbstractScrollArea* view = grid_ ? grid_->View() : nullptr;
    if (engaged_ && view) {
      QScrollBar* bars[] = {view->verticalScrollBar(), view->horizontalScrollBar()};
      for (int i = 0; i < 2 && i < wasEnabled_.size(); ++i) bars[i]->setEnabled(wasEnabled_[i]);
    }
    engaged_ = false;
    wasEnabled_.clear();
  }
  QPointer<FlexGrid> grid_;
  bool engaged_ = false;
  QList<bool> wasEnabled_;
};

void LockScrollingUnder(dlgInputEx& d) {
  if (!d.dtPick || !d.dtPick->isVisible()) return;
  auto* lock =
      d.dtPick->findChild<DateEditScrollLock*>(QStringLiteral("pageDateScrollLock"), Qt::FindDirectChildrenOnly);
  if (!lock) lock = new DateEditScrollLock(d.dtPick, d.grdPage);
  lock->Engage();
}

// Drops the picker's calendar down as a click on its arrow does (the date editor has no key
// that opens it). Queued, so that the picker has taken the focus first.
void DropDownCalendar(QDateTimeEdit* picker) {
  QPointer<QDateTimeEdit> p = picker;
  QTimer::singleShot(0, picker, [p] {
    if (!p || !p->isVisible() || !p->calendarPopup()) return;
    QStyleOptionComboBox opt;
    opt.initFrom(p);
    opt.editable = true;
    opt.subControls = QStyle::SC_All;
    const QPointF at = p->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, p).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, p->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(p, &press);
  });
}

// A refused quantity leaves the cell's editor open on the number that replaced the typed
// text. The grid closes its editor once the check is over, so it is opened again right after.
void ReopenEditor(FlexGrid* g, int row, int col, const QString& text) {
  QTimer::singleShot(0, g, [g, row, col, text] {
    ResumeNext([&] {
      if (g->IsEditing() || row >= g->Rows() || col >= g->Cols()) return;
      g->Select(row, col);
      if (g->EditCell()) g->SetEditText(text);
    });
  });
}

}  // namespace pageedit_detail

// The file's helpers, named in full: sources are compiled together in batches.
namespace ped = pageedit_detail;

void dlgInputExPages::PageBeforeEdit(dlgInputEx& d, int row, int col, bool& cancel) {
  Q_UNUSED(row);
  if (!d.grdPage || d.mlngGridType == ped::kGridEveryCellEditable) return;
  ResumeNext([&] {
    const QString key = d.grdPage->ColKey(col);
    if (d.mlngPropType == ped::kPropAssets) {
      static const QStringList editable{QStringLiteral("PDAmount"),  QStringLiteral("AmountEx"),
                                        QStringLiteral("ISState"),   QStringLiteral("Memo"),
                                        QStringLiteral("DelReason"), QStringLiteral("BJMoney")};
      cancel = !editable.contains(key);
      return;
    }
    // The inspection result columns open once the inspection state has left "在检".
    if ((key == QStringLiteral("ZSCode") || key == QStringLiteral("JYCost")) && !d.mlngJYDone) cancel = true;
  });
}

void dlgInputExPages::PageStartEdit(dlgInputEx& d, int row, int col, bool& cancel) {
  if (!d.grdPage) return;
  bool isDate = false;
  ResumeNext([&] { isDate = d.grdPage->ColDataType(col) == flexDTDate; });
  if (!isDate) return;
  cancel = true;
  d.StartPageDateEdit(row, col);
  // A typed key that opened the editor is the first of a typed date (the grid hands it on): no
  // calendar then.
  if (d.dtPick && d.dtPick->isVisible() && d.grdPage->EditOpeningKey().isEmpty()) ped::DropDownCalendar(d.dtPick);
  ped::LockScrollingUnder(d);
}

void dlgInputExPages::PageValidateEdit(dlgInputEx& d, int row, int col, bool& cancel) {
  FlexGrid* g = d.grdPage;
  if (!g) return;
  const QString kind = ped::MovementKind(d);
  g->SetRedraw(false);
  ErrorTrap(ped::kInputPagesSource, QStringLiteral("grdPage_ValidateEdit"), [&] {
    const QString key = g->ColKey(col);
    // The typed number replaces the typed text, so the row, the totals and what is saved agree.
    const double n = vb::Val(g->EditText());
    const auto takeNumber = [&] {
      g->SetEditText(ped::PlainNum(n));
      g->SetTextMatrix(row, col, ped::PlainNum(n));
    };
    if (key == QStringLiteral("IOState")) {
      g->SetTextMatrix(row, col, g->EditText());
    } else if (key == QStringLiteral("Amount")) {
      takeNumber();
      if (g->ColIndex(QStringLiteral("Price")) >= 0 && g->ColIndex(QStringLiteral("SumP")) >= 0)
        ped::SetRequiredCell(g, row, QStringLiteral("SumP"), ped::PageCellNum(g, row, QStringLiteral("Price")) * n);
      if (d.mlngPropType == ped::kPropGoods)
        if (const clsMtlPtr line = mdlMtl::MtlOfRowData(g->RowData(row)))
          mdlMtl::UpdateGridRowToFields(g, row, line.get());
    } else if (key == QStringLiteral("AmountEx") || key == QStringLiteral("PDAmount")) {
      g->SetEditText(ped::PlainNum(n));
      const QString refusal = ped::MovementRefusal(kind, g, row, n);
      if (!refusal.isEmpty()) {
        ped::Warn(refusal);
        cancel = true;
      }
      if (d.mlngGridType == ped::kGridDisposal) {
        DataLink* db = gSys.DB.get();
        if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件。"));
        const qint32 assetID = inputpages::PageCellID(g, row, QStringLiteral("ObjID"));
        const qint32 rowID = inputpages::PageCellID(g, row, QStringLiteral("ID"));
        // Check and store in one transaction that holds the asset: another user's disposal of
        // the same asset waits until this one is stored or refused, and then counts it.
        ped::DisposalLimit lim;
        {
          TransScope trans(*db);
          trans.RaiseIfNotActive(inputpages::kInputPagesSource);
          ped::HoldAsset(*db, assetID);
          lim = ped::AssetDisposalLimit(*db, assetID, rowID);
          if (n <= lim.limit && !cancel) {
            // The row follows the accepted quantity before it is stored, so that a page lacking
            // one of its money columns stops here with nothing written; a write that fails puts
            // the row back as it was.
            ped::RowCells kept(g, row, {QStringLiteral("Amount"), QStringLiteral("SumP"), QStringLiteral("SumPrice")}, col);
            ped::SetRequiredCell(g, row, QStringLiteral("Amount"), n);
            g->SetTextMatrix(row, col, ped::PlainNum(n));
            ped::SetRequiredCell(g, row, QStringLiteral("SumP"), lim.price * n);
            ped::SetPageCellNum(g, row, QStringLiteral("SumPrice"), lim.price * n);
            // The disposal row holds the quantity at once, and the asset is recounted with it.
            if (!db->Execute(QStringLiteral("Update ") + d.mstrTableSub + QStringLiteral(" Set AmountEx=") +
                                 ped::PlainNum(n) + QStringLiteral("  Where ID=") + QString::number(rowID),
                             600))
              RaiseError(VbErr::AdoFailed, db->LastError());
            mdlDoc::CalcEquipSBAmount(assetID, ped::kGridDisposal, 0);
            trans.CommitOrRaise(inputpages::kInputPagesSource);
            kept.release();
          }
        }
        if (n > lim.limit) {
          ped::Warn(lim.message);
          cancel = true;
        }
      } else if (!cancel) {
        g->SetTextMatrix(row, col, ped::PlainNum(n));
        CalcEquipAmount(d, g, row);
      }
    } else if (key == QStringLiteral("BJMoney")) {
      takeNumber();
      CalcEquipAmount(d, g, row);
    } else if (key == QStringLiteral("Price")) {
      takeNumber();
      CalcEquipAmount(d, g, row);
      if (d.mlngPropType == ped::kPropGoods) {
        clsMtlPtr line = mdlMtl::MtlOfRowData(g->RowData(row));
        if (!line) {
          line = std::make_shared<clsMtl>();
          mdlMtl::UpdateGridRowToFields(g, row, line.get());
        }
        // The line's amount follows its unit price.
        const double sumP = vb::Val(line->Field(QStringLiteral("Amount"))) * n;
        line->SetField(QStringLiteral("Price"), ped::PlainNum(n));
        line->SetField(QStringLiteral("SumP"), ped::PlainNum(sumP));
        ped::SetPageCellNum(g, row, QStringLiteral("SumP"), sumP);
      }
    }
  });
  ResumeNext([&] { d.CalcPageTotals(); });
  g->SetRedraw(true);
  if (cancel) ped::ReopenEditor(g, row, col, g->EditText());
}

void dlgInputExPages::PageBeforeUserResize(dlgInputEx& d, int row, int col, bool& cancel) {
  Q_UNUSED(row);
  Q_UNUSED(col);
  if (d.dtPick && d.dtPick->isVisible()) cancel = true;
}

void dlgInputExPages::CalcEquipAmount(dlgInputEx& d, FlexGrid* grid, int row) {
  if (!grid) return;
  ErrorTrap(ped::kInputPagesSource, QStringLiteral("CalcEquipAmount"), [&] {
    QString kind;
    switch (d.mlngGridType) {
      case 5036:
        kind = QStringLiteral("清查盘点");
        break;
      case 6027:
        kind = QStringLiteral("出库");
        break;
      case 6038:
        kind = QStringLiteral("直接领用");
        break;
      case 6073:
        kind = QStringLiteral("入库");
        break;
      default:
        break;
    }
    // The movement's quantity must be a number as a whole: anything else stops the row here.
    bool ok = false;
    const QString exText = grid->TextMatrix(row, grid->ColIndex(QStringLiteral("AmountEx")));
    const double amountEx = vb::Trim(exText).isEmpty() ? 0 : vb::CDbl(QVariant(exText), &ok);
    if (!ok) RaiseError(VbErr::TypeMismatch, QStringLiteral("类型不匹配: AmountEx=") + exText);
    const double amount = ped::PageCellNum(grid, row, QStringLiteral("Amount"));
    const double price = ped::RequiredCellNum(grid, row, QStringLiteral("Price"));
    ped::SetPageCellNum(grid, row, QStringLiteral("AmountDiff"), amount - amountEx);
    double in = 0, out = 0, pd = 0;
    if (kind == QStringLiteral("入库")) {
      in = amountEx;
    } else if (kind == QStringLiteral("出库")) {
      out = amountEx;
    } else if (kind == QStringLiteral("直接领用")) {
      in = amountEx;
      out = amountEx;
    } else if (kind == QStringLiteral("清查盘点")) {
      const double counted = ped::RequiredCellNum(grid, row, QStringLiteral("PDAmount"));
      const double diff = counted - amountEx;
      if (diff > 0)
        in = diff;
      else
        out = std::fabs(diff);
      ped::SetPageCellNum(grid, row, QStringLiteral("AmountDiff"), diff);
      pd = price * counted;
    }
    ped::SetPageCellNum(grid, row, QStringLiteral("Amount1"), in);
    ped::SetPageCellNum(grid, row, QStringLiteral("Amount2"), out);
    ped::SetPageCellNum(grid, row, QStringLiteral("SumP1"), price * in);
    ped::SetPageCellNum(grid, row, QStringLiteral("SumP2"), price * out);
    ped::SetPageCellNum(grid, row, QStringLiteral("SumP"), price * amount);
    ped::SetPageCellNum(grid, row, QStringLiteral("SumPrice"), price * amountEx);
    ped::SetPageCellNum(grid, row, QStringLiteral("SumPD"), pd);
  });
}
