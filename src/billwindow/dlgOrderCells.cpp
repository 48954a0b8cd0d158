// The line grid's cell rules: which cells may be edited, the goods, fee and voucher rules on
// the typed text, and the in-grid date editors. The rules themselves are OrderLineCalc's; the
// window gives them its pickers and its date picker.
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "bills/OrderLineCalc.h"
#include "bills/OrderModel.h"
#include "billwindow/dlgOrder.h"
#include "common/ErrorTrap.h"
#include "common/Twips.h"
#include "fields/ControlItem.h"
#include "goods/mdlMtl.h"
#include "lists/mdlDict.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"
#include "system/mdlObjectPick.h"

namespace {

// The date picker laid over a line cell: a date is typed key by key or picked from its
// calendar; Esc and Enter close it, so does losing the focus (not to its own calendar). While it
// has the focus its keys are its own: F4 opens its calendar, not the window's F4 command.
class ocDatePicker : public DTPicker {
 public:
  explicit ocDatePicker(QWidget* parent) : DTPicker(parent) {}
  std::function<void(int key)> onKey;
  std::function<void()> onFocusOut;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_F4 || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return ||
          k->key() == Qt::Key_Enter) {
        e->accept();
        return true;
      }
    }
    return DTPicker::event(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if ((e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && onKey) {
      onKey(e->key());
      return;
    }
    DTPicker::keyPressEvent(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    DTPicker::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason && onFocusOut) onFocusOut();
  }
};

}  // namespace

void dlgOrder::CellsSetUp() {
  mdlJxc::OrderModel& m = Model();
  FlexGrid* grd = m.View().grdPage();
  cells_ = std::make_unique<mdlJxc::OrderLineCalc>(m);
  cells_->editList = [this](const QString& key, QString& name) {
    const qint32 listId = mdlSystem::GetIDByCode(key, QStringLiteral("Pub_TypeList"));
    std::unique_ptr<IDictPicker> picker = mdlDoc::NewDictPicker();
    if (!picker) return false;
    picker->Init(QString::number(listId) + QLatin1Char('K'), gSys.DB.get(), QStringLiteral("Pub_TypeDetail"), false);
    picker->SetParentInfo(this, nullptr);
    mdlDoc::ShowPicker(picker->Dialog());
    if (picker->ModalResult() != 1) return false;
    name = picker->CurrentName();
    return true;
  };
  cells_->comboNumber = [grd] { return grd->ComboData().toString(); };
  // A changed room price goes to the venue unit's operation log; a window without one logs none.
  cells_->roomPriceLog = [&m](const QString& action) {
    if (m.mcHotel && mdlJxc::OrderModel::HotelLog()) mdlJxc::OrderModel::HotelLog()(*m.mcHotel, action);
  };

  if (!dtPick && grd) {
    auto* picker = new ocDatePicker(grd);
    picker->setObjectName(QStringLiteral("dtPick"));
    picker->hide();
    picker->onKey = [this, picker](int key) {
      if (key == Qt::Key_Escape) CellsRestoreDate();
      picker->hide();
      if (lblTip) lblTip->hide();
    };
    picker->onFocusOut = [picker] { picker->hide(); };
    connect(picker, &QDateTimeEdit::dateChanged, this, &dlgOrder::CellsDatePicked);
    dtPick = picker;
  }
  if (dtpDate && !dtpDateHooked_) {
    dtpDateHooked_ = true;
    connect(dtpDate, &QDateTimeEdit::dateChanged, this, [this](const QDate& date) {
      mdlJxc::OrderModel& mm = Model();
      showBillDateInPanel(date);
      // Only a date the user moved: showing a bill sets the box to the bill's own date.
      if (!mbEventsOn || !mm.mcOrder || mm.mcOrder->BillDate.left(10) == mdlJxc::LineCellDateText(date)) return;
      cells_->BillDateChanged(date);
    });
  }
}

void dlgOrder::CellsBeforeEdit(int row, int col, bool& cancel) {
  mdlJxc::OrderModel& m = Model();
  FlexGrid* grd = m.View().grdPage();
  ErrorTrap(QStringLiteral("dlgOrder"), QStringLiteral("grdPage_BeforeEdit"), [&] {
    if (!grd || row < grd->FixedRows() || row >= grd->Rows()) return;
    const QString key = grd->ColKey(col);
    clsMtlPtr line;
    if (m.mlngPropType == mdlJxc::kPropGoods) {
      line = mdlMtl::MtlOfRowData(grd->RowData(row));
      if (!line) {
        line = std::make_shared<clsMtl>();
        mdlMtl::UpdateGridRowToMtl(grd, row, line.get());
        grd->SetRowData(row, QVariant::fromValue(line));
      }
    }
    if (!mdlJxc::IsLineCellEditable(m.mlngPropType, key, line.get())) {
      cancel = true;
      return;
    }
    if (m.mlngPropType == mdlJxc::kPropVoucher) {
      const QString k = key.toLower();
      if (k == QLatin1String("subname") || k == QLatin1String("subcode") || k == QLatin1String("certmemo"))
        grd->SetColComboList(col, QStringLiteral("..."));
    }
    if (grd->ColDataType(col) == flexDTDate) {
      // Dates are picked, not typed.
      cancel = true;
      CellsOpenDatePicker(row, col);
    }
  });
}

void dlgOrder::CellsValidateEdit(int row, int col, QString& text, bool& cancel) {
  if (!cells_) return;
  cancel = cells_->ValidateEdit(row, col, text) == mdlJxc::CellEdit::Cancelled;
  // Venue lines (page type 3) take the venue rules after the common ones.
  if (!cancel && venue_ && model_->mlngPropType == 3) venue_->ValidateLine(row, col, text, cancel);
}

void dlgOrder::CellsAfterEdit(int row, int col) {
  Q_UNUSED(row);
  Q_UNUSED(col);
}

void dlgOrder::CalcMtlRow(const QString& key, double value) {
  if (cells_) cells_->CalcMtlRow(key, value);
}

void dlgOrder::CellsOpenDatePicker(int row, int col) {
  FlexGrid* grd = Model().View().grdPage();
  if (!dtPick || !grd) return;
  const QString text = grd->TextMatrix(row, col);
  mlEditRow = -1;
  mlEditCol = -1;
  ResumeNext([&] {
    const int x = twips::ToPixels(grd->Cell(flexcpLeft, row, col).toInt());
    const int y = twips::ToPixels(grd->Cell(flexcpTop, row, col).toInt());
    const int w = twips::ToPixels(grd->Cell(flexcpWidth, row, col).toInt());
    const int h = twips::ToPixels(grd->Cell(flexcpHeight, row, col).toInt());
    dtPick->setGeometry(x, y, qMax(w, 90), qMax(h, 20));
  });
  {
    const QSignalBlocker quiet(dtPick);
    dtPick->setDate(mdlJxc::LineCellPickerDate(text, QDate::currentDate()));
  }
  dtPickTag_ = text;
  KeepEditedLine(row, col);
  dtPick->show();
  dtPick->raise();
  dtPick->setFocus();
  mlEditRow = row;
  mlEditCol = col;
  // A typed key that opened the picker is the first of a typed date (the grid hands it on): no
  // calendar then.
  if (!grd->EditOpeningKey().isEmpty()) return;
  // The calendar drops down once the click or key that opened the picker is done. Not by a
  // posted F4: the window's F4 command (to the line's quantity) would take it first.
  QPointer<QDateTimeEdit> picker = dtPick;
  QTimer::singleShot(0, this, [picker] {
    if (auto* p = static_cast<ocDatePicker*>(picker.data()); p && p->isVisible()) p->ShowCalendar();
  });
}

void dlgOrder::CellsDatePicked(const QDate& date) {
  mdlJxc::OrderModel& m = Model();
  FlexGrid* grd = m.View().grdPage();
  if (!grd || mlEditRow < grd->FixedRows() || mlEditRow >= grd->Rows() || mlEditCol < 0) return;
  ResumeNext([&] { grd->SetTextMatrix(mlEditRow, mlEditCol, mdlJxc::LineCellDateText(date)); });
  CellsReadRowToLine(mlEditRow);
  m.mbChanged = true;
}

void dlgOrder::CellsRestoreDate() {
  FlexGrid* grd = Model().View().grdPage();
  if (!grd || mlEditRow < grd->FixedRows() || mlEditRow >= grd->Rows() || mlEditCol < 0) return;
  // The row and its line as they were when the picker opened: reading the cells back into the
  // line would leave it with the rounded figures the cells show.
  if (editRow_ == mlEditRow) {
    RestoreEditedLine();
    return;
  }
  grd->SetTextMatrix(mlEditRow, mlEditCol, dtPickTag_);
  CellsReadRowToLine(mlEditRow);
}

void dlgOrder::CellsReadRowToLine(int row) {
  mdlJxc::OrderModel& m = Model();
  if (m.mlngPropType != mdlJxc::kPropGoods) return;
  FlexGrid* grd = m.View().grdPage();
  ResumeNext([&] {
    clsMtlPtr line = mdlMtl::MtlOfRowData(grd->RowData(row));
    if (!line) {
      line = std::make_shared<clsMtl>();
      grd->SetRowData(row, QVariant::fromValue(line));
    }
    mdlMtl::UpdateGridRowToMtl(grd, row, line.get());
  });
}
