#pragma once
// What the bill model asks of the bill window: its grids, its header field panel, the fixed
// boxes, labels, check boxes and toolbar buttons as plain state, and the few things only a
// window can do (toolbar state, focus, progress). The window implements it; tests use a fake
// with real grids that are never shown. Computation over the grids (totals, fee rows) is the
// model's: the view only shows what the model hands it.
#include <QString>
#include <QStringList>
#include <QtGlobal>

class ControlItems;
class FlexGrid;

namespace mdlJxc {

// The fixed text boxes of the window.
enum class OrderText {
  Code,      // txtCode: the bill number
  BillMan,   // txtBillMan
  BillDate,  // txtBillDate
  AuthMan,   // txtAuthMan
  AuthDate,  // txtAuthDate
  BarCode,   // txtBarCode: bar-code entry
  CLCode,    // txtCLCode: quick entry, goods code
  CLName,    // txtCLName: quick entry, goods name
  Unit,      // cmbUnit: quick entry, unit
  Remark0,   // txtRemark(0..2)
  Remark1,
  Remark2,
};

// The state labels.
enum class OrderLabel {
  Flag,      // lblFlag: audit, execution and void state
  FlagF,     // lblFlagF: reference state
  SFK,       // lblSFK: open receipt or payment
  AuthMan,   // lblAuthMan
  AuthDate,  // lblAuthDate
};

// The window's button-text colour (a system colour in VB form) and plain red.
inline constexpr int kOrderButtonTextColor = int(0x80000012u);
inline constexpr int kOrderRed = 255;

struct OrderLabelState {
  QString caption;
  int color = kOrderButtonTextColor;  // VB colour
  int fontSize = 0;                   // 0: the window's own
  bool visible = true;
  bool operator==(const OrderLabelState&) const = default;
};

// tbrTop (buttons "Add", "Edit", "Delete", "Save", "SaveAdd", "OK", "Audit", "Oper", "Auth",
// "First", "Pre", "Next", "Last") and tbrRelOper (button "Auth").
enum class OrderToolbar { Top, RelOper };

struct OrderButtonState {
  bool visible = true;
  bool enabled = true;
  QString caption;
  bool operator==(const OrderButtonState&) const = default;
};

enum class OrderCheck {
  BarCodeMode,  // chkBarCodeMode "带防伪码混合输入"
  ShowFZInPut,  // chkShowFZInPut "辅助输入"
};

class IOrderView {
 public:
  virtual ~IOrderView() = default;

  // The line grid, its totals grid, the lower grid (code rows or approval steps) and the
  // source-bill list.
  virtual FlexGrid* grdPage() = 0;
  virtual FlexGrid* grdSum() = 0;
  virtual FlexGrid* grdDetail() = 0;
  virtual FlexGrid* grdLeft() = 0;

  // The header field panel; null before the first layout.
  virtual ControlItems* CtrlItems() = 0;
  // Drops the panel and gives a new empty one placed in frameLine, with the shared date
  // picker and the three remark boxes taken over, ready for the layout.
  virtual ControlItems* NewCtrlItems() = 0;
  // frameLine, the container of the header fields.
  virtual void SetFrameLineEnabled(bool enabled) = 0;

  virtual QString Text(OrderText box) const = 0;
  virtual void SetText(OrderText box, const QString& text) = 0;
  // dtpDate's value as "yyyy-MM-dd HH:mm:ss" (its text is the date part).
  virtual QString DateValue() const = 0;
  virtual void SetDateValue(const QString& value) = 0;

  virtual OrderLabelState Label(OrderLabel label) const = 0;
  virtual void SetLabel(OrderLabel label, const OrderLabelState& state) = 0;

  virtual bool Checked(OrderCheck box) const = 0;
  virtual void SetChecked(OrderCheck box, bool checked) = 0;

  // A button the toolbar lacks reads as hidden and disabled with no caption; setting it does
  // nothing.
  virtual OrderButtonState Button(OrderToolbar bar, const QString& key) const = 0;
  virtual void SetButton(OrderToolbar bar, const QString& key, const OrderButtonState& state) = 0;

  // The drop-down menu of tbrTop's "Oper" button, items by key.
  virtual void ClearOperMenu() = 0;
  virtual void AddOperMenu(const QString& key, const QString& caption) = 0;
  virtual void SetOperMenuEnabled(const QString& key, bool enabled) = 0;
  virtual QStringList OperMenuKeys() const = 0;

  // Sets the buttons by view mode, bill state and kind.
  virtual void UpdateToolbarState() = 0;
  // The header totals of the bill changed (the model computed them): show them.
  virtual void ShowOrderTotals() = 0;
  // Keyboard focus: the bar-code box; the line grid's cell editor on (row, col).
  virtual void FocusBarCode() = 0;
  virtual void EditCell(int row, int col) = 0;

  // The main window's progress display.
  virtual void ProgressStart(const QString& caption) = 0;
  virtual void ProgressValue(int percent) = 0;
  virtual void ProgressEnd() = 0;

  // Closes the bill window (its work is done, as after the approval step).
  virtual void CloseWindow() = 0;
  // A new bill has just been shown (the header may take what the window knows of its owner).
  virtual void NewBillShown() {}
};

}  // namespace mdlJxc
