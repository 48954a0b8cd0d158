// Page date editor, remark paste guard and panel scrolling of the record input dialog.
#include <QMenu>
#include <QScrollBar>
#include <QTextEdit>

#include "common/ErrorTrap.h"
#include "common/Twips.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "grid/clsMtl.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/VbKeys.h"
#include "input/dlgInputEx.h"
#include "rights/mdlRights.h"

namespace {

constexpr int kRemarkEditOper = 3;  // the edit operation of the dialog's rights item

}  // namespace

// ---- page date editor --------------------------------------------------------------------

void dlgInputEx::RefreshPageLine() {
  const int row = grdPage->Row();
  if (clsMtlPtr line = mdlMtl::MtlOfRowData(grdPage->RowData(row)))
    mdlMtl::UpdateGridRowToFields(grdPage, row, line.get());
}

void dlgInputEx::StartPageDateEdit(qint32 row, qint32 col) {
  ResumeNext([&] {
    const QString text = grdPage->TextMatrix(row, col);
    const auto px = [&](int setting) { return twips::ToPixels(grdPage->Cell(setting, row, col).toInt()); };
    const QRect cell(px(flexcpLeft), px(flexcpTop), px(flexcpWidth), px(flexcpHeight));
    grdPage->Select(row, col);
    mlngEditRow = row;
    mlngEditCol = col;
    SetControlTag(dtPick, text);
    // Placing the editor is no change of the cell: the date is set while it is still hidden.
    dtPick->hide();
    // A cell without a date opens on the day before today, the empty date on today.
    QDateTime shown = vb::IsDate(text) ? vb::CDate(text) : QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0));
    if (shown.date() == DTPicker::EmptyDate()) shown = QDateTime(QDate::currentDate(), QTime(0, 0));
    dtPick->SetValue(shown);
    dtPick->setGeometry(cell);
    dtPick->show();
    dtPick->raise();
    dtPick->setFocus(Qt::OtherFocusReason);
  });
}

void dlgInputEx::dtPick_Change() {
  if (mlngEditRow < 0 || mlngEditCol < 0) return;
  ResumeNext([&] {
    grdPage->SetTextMatrix(mlngEditRow, mlngEditCol, vb::FormatDateYMD(dtPick->dateTime()));
  });
  if (mlngPropType == 1) ResumeNext([&] { RefreshPageLine(); });
}

void dlgInputEx::dtPick_KeyDown(int KeyCode, int Shift) {
  Q_UNUSED(Shift);
  if (KeyCode == 27) {
    ResumeNext([&] { grdPage->SetText(ControlTag(dtPick)); });
    // The goods line follows the cell back, so a cancelled date is not saved with the line.
    if (mlngPropType == 1) ResumeNext([&] { RefreshPageLine(); });
    dtPick->hide();
  } else if (KeyCode == 13) {
    dtPick->hide();
  }
}

void dlgInputEx::dtPick_LostFocus() { dtPick->hide(); }

// ---- remark paste guard ------------------------------------------------------------------

bool dlgInputEx::RemarkLocked() const { return mdlRights::IsNotValidOper(mlngMsgID, kRemarkEditOper); }

void dlgInputEx::ShowRemarkMenu(QWidget* box, int x, int y) {
  if (!box) return;
  box->setEnabled(false);
  box->setEnabled(true);
  box->setFocus(Qt::OtherFocusReason);
  mnuEdit->popup(box->mapToGlobal(QPoint(x, y)));
}

void dlgInputEx::GuardRemarkBoxes() {
  if (!RemarkLocked()) return;
  for (QTextEdit* box : txtRemarkBoxes) {
    if (!box || box->property("remarkGuarded").toBool()) continue;
    box->setProperty("remarkGuarded", true);
    // Neither the box's own menu nor a drop may bring text in.
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this,
            [this, box](const QPoint& at) { ShowRemarkMenu(box, at.x(), at.y()); });
    box->setAcceptDrops(false);
    box->viewport()->setAcceptDrops(false);
  }
}

void dlgInputEx::txtRemark_KeyDown(int Index, int& KeyCode, int Shift) {
  if (!RemarkLocked()) return;
  // The key code may come as VB's or as Qt's; the menu key has no VB name to map from.
  const int code = KeyCode == Qt::Key_Menu ? 93 : KeyCode > 0xFFFF ? vbkeys::VbKeyCode(KeyCode) : KeyCode;
  if ((code == 45 && (Shift & 1)) || (code == 86 && (Shift & 2))) {
    // Shift+Insert, and Ctrl+V where it arrives as a key rather than as a typed character.
    KeyCode = 0;
  } else if (code == 93) {
    KeyCode = 0;
    if (Index >= 0 && Index < int(txtRemarkBoxes.size()))
      ShowRemarkMenu(txtRemarkBoxes[size_t(Index)], 0, 0);
  }
}

void dlgInputEx::txtRemark_KeyPress(int Index, int& KeyAscii) {
  Q_UNUSED(Index);
  if (KeyAscii == 22 && RemarkLocked()) KeyAscii = 0;
}

void dlgInputEx::txtRemark_MouseDown(int Index, int Button, int Shift, int X, int Y) {
  Q_UNUSED(Shift);
  if (Button != 2 || !RemarkLocked()) return;
  if (Index >= 0 && Index < int(txtRemarkBoxes.size()))
    ShowRemarkMenu(txtRemarkBoxes[size_t(Index)], X, Y);
}

void dlgInputEx::mnuEditCopy_Click() {
  MsgBox(QStringLiteral("您没有该操作的权限，请联系管理员授予相应修改的权限！"), vbExclamation);
}

// ---- panel scrolling ---------------------------------------------------------------------

void dlgInputEx::VScrollFrame_Change() {
  if (!mCtrlItems) return;
  const qint32 value = VScrollFrame->value();
  mCtrlItems->MoveStep(mlngScrollValue - value);
  mlngScrollValue = value;
}
