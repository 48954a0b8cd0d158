// Pickers in the cells of the page grid, the approval-step grid's cell buttons, the context
// menus of the dialog's grids and the row pictures of the panel's grid fields.
#include <QCursor>
#include <QMenu>
#include <QPointer>

#include "approval/dlgInputExPages.h"
#include "approval/mdlInputPagesCells.h"
#include "approval/mdlInputPagesPick.h"
#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "grid/mdlGridRows.h"
#include "approval/dlgExec.h"
#include "platform/ui/CmdMenu.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "input/dlgInputEx.h"
#include "system/mdlObjectPick.h"
#include "system/MainLink.h"

using mdlInputPagesPick::CellButtonPicture;
using mdlInputPagesPick::PickerCell;

namespace {

using inputpages::kInputPagesSource;
constexpr int kPickLeftButton = 1;
constexpr int kPickRightButton = 2;
// Where the dialog's pick callbacks put a picked user while the approver cell of the
// approval-step grid has the picker open.
constexpr qint32 kPickUserToAuthCell = 3;

// One outcome of the check-list dialog into a cell of the row, found by its column key. A
// missing column is logged and the other outcomes are still written.
void PickPutOutcome(FlexGrid* grid, int row, const QString& key, const QString* value) {
  const int col = grid->ColIndex(key);
  if (col < 0) {
    LogTrappedError(kInputPagesSource, QStringLiteral("grdPage_BeforeMouseDown"), key, VbErr::BadIndex,
                    QStringLiteral("Invalid Col value"));
    return;
  }
  grid->SetTextMatrix(row, col, value ? *value : QString());
}

// The check list of an "execcont" cell, decided in the check-list dialog; after "OK" the cell
// keeps the decided list and the row's Result and NoPass cells the outcome.
void PickCheckList(FlexGrid* grid, int row, int col) {
  dlgExec dlg(frmMain::Widget());
  dlg.Init(0, grid->TextMatrix(row, col));
  ShowModal(&dlg);
  if (dlg.mRet != 1) return;
  const QString* json = dlg.mObjRet.Find(QStringLiteral("JsonGrid"));
  grid->SetTextMatrix(row, col, json ? *json : QString());
  PickPutOutcome(grid, row, QStringLiteral("Result"), dlg.mObjRet.Find(QStringLiteral("Result")));
  PickPutOutcome(grid, row, QStringLiteral("NoPass"), dlg.mObjRet.Find(QStringLiteral("NoPass")));
}

}  // namespace

void dlgInputExPages::PageBeforeMouseDown(dlgInputEx& d, int button, int shift, double x, double y, bool& cancel) {
  Q_UNUSED(shift);
  Q_UNUSED(y);
  // The grid's own handling of the click goes on: the cell becomes current as usual.
  Q_UNUSED(cancel);
  ErrorTrap(kInputPagesSource, QStringLiteral("grdPage_BeforeMouseDown"), [&] {
    if (button != kPickLeftButton) return;
    FlexGrid* grid = d.grdPage;
    const int row = grid->MouseRow();
    const int col = grid->MouseCol();
    if (row < grid->FixedRows() || col < 0) return;
    const QString key = grid->ColKey(col).toLower();
    const PickerCell kind = mdlInputPagesPick::PickerCellOf(key);
    if (kind == PickerCell::None) return;
    d.mstrCurField = key;
    grid->SetCell(flexcpPicture, row, col, CellButtonPicture(false));
    // The picks go to the current row's cell.
    grid->SetRow(row);
    const QPixmap pressed = CellButtonPicture(true);
    const double right = grid->Cell(flexcpLeft, row, col).toDouble() + grid->Cell(flexcpWidth, row, col).toDouble();
    if (right - x > FlexGrid::PixelsToTwips(pressed.width())) return;
    grid->SetCell(flexcpPicture, row, col, pressed);
    // The button comes up again however the picker ends.
    struct ButtonUp {
      FlexGrid* grid;
      int row, col;
      ~ButtonUp() {
        ResumeNext([&] { grid->SetCell(flexcpPicture, row, col, QVariant()); });
      }
    } up{grid, row, col};
    if (kind == PickerCell::UserList)
      d.SelUsersInto(1);
    else
      PickCheckList(grid, row, col);
  });
}

void dlgInputExPages::PageMouseDown(dlgInputEx& d, int button, int shift, double x, double y) {
  Q_UNUSED(shift);
  Q_UNUSED(x);
  Q_UNUSED(y);
  if (button == kPickRightButton) ShowPopupMenu(d, 0, 0);
}

void dlgInputExPages::AuthBeforeEdit(dlgInputEx& d, int row, int col, bool& cancel) {
  Q_UNUSED(row);
  Q_UNUSED(cancel);
  ErrorTrap(kInputPagesSource, QStringLiteral("grdAuth_BeforeEdit"), [&] {
    const QString key = d.grdAuth->ColKey(col).toLower();
    if (key == QLatin1String("authmanlist") || key == QLatin1String("uselist") || key == QLatin1String("uselistperm"))
      d.grdAuth->SetColComboList(col, QStringLiteral("..."));
  });
}

void dlgInputExPages::AuthCellButtonClick(dlgInputEx& d, int row, int col) {
  ErrorTrap(kInputPagesSource, QStringLiteral("grdAuth_CellButtonClick"), [&] {
    FlexGrid* grid = d.grdAuth;
    if (row < grid->FixedRows()) return;
    const QString key = grid->ColKey(col).toLower();
    if (key != QLatin1String("authmanlist")) return;
    // The picked approvers join the cell by the rule of the dialog's other user lists. The
    // field key also keeps the pick callbacks from taking a picked user for a page row.
    d.mstrCurField = key;
    d.SelUsersInto(kPickUserToAuthCell);
  });
}

void dlgInputExPages::AuthMouseDown(dlgInputEx& d, int button, int shift, double x, double y) {
  Q_UNUSED(shift);
  Q_UNUSED(x);
  Q_UNUSED(y);
  if (button == kPickRightButton) ShowPopupMenu(d, 1, 0);
}

void dlgInputExPages::GridMainBeforeMouseDown(dlgInputEx& d, int index, int button, int shift, double x, double y,
                                              bool& cancel) {
  Q_UNUSED(shift);
  Q_UNUSED(x);
  Q_UNUSED(y);
  if (button != kPickLeftButton) return;
  FlexGrid* grid = d.GridMain(index);
  if (!grid) return;
  const int row = grid->MouseRow();
  const int col = grid->MouseCol();
  if (row < 0 || col < 0) return;
  ResumeNext([&] { grid->ShowCell(row, col); });
  ResumeNext([&] { grid->SetRow(row); });
  // The operation column's cells carry their pictures; a row added after the column was
  // painted has none and does nothing.
  ResumeNext([&] {
    if (grid->Cell(flexcpPicture, row, col).isNull()) return;
    const QString key = grid->ColKey(col).toLower();
    if (key == QLatin1String("moveup"))
      mdlGridEx::ProcGridMove(grid, 2, false, nullptr, QString());
    else if (key == QLatin1String("movedown"))
      mdlGridEx::ProcGridMove(grid, 3, false, nullptr, QString());
    else if (key == QLatin1String("delete"))
      mdlGridEx::GridDelSelRows(grid);
  });
  // These grids are edited through their pictures and the panel, never by the mouse.
  cancel = true;
}

void dlgInputExPages::GridMainMouseDown(dlgInputEx& d, int index, int button, int shift, double x, double y) {
  Q_UNUSED(shift);
  Q_UNUSED(x);
  Q_UNUSED(y);
  if (button == kPickRightButton) ShowPopupMenu(d, 3, index);
}

void dlgInputExPages::ShowPopupMenu(dlgInputEx& d, qint32 kind, qint32 index) {
  ErrorTrap(kInputPagesSource, QStringLiteral("ShowPopupMenu"), [&] {
    QList<std::pair<int, QString>> entries;
    if (kind == 0) {
      entries = {{1124, QStringLiteral("插入")}, {1126, QStringLiteral("删除")}, {3, QStringLiteral("显示隐藏列")}};
      if (d.mlngGridType == 5036) entries.append({-4, QStringLiteral("自动盘点资产")});
    } else if (kind == 1) {
      entries = {{4, QStringLiteral("显示隐藏列")}};
    } else if (kind == 3) {
      d.mintGridMainIndex = qint16(index);
      entries = {{5, QStringLiteral("删除")}};
    }
    if (entries.isEmpty()) return;
    if (auto* old = d.findChild<QMenu*>(QStringLiteral("Popup"), Qt::FindDirectChildrenOnly)) {
      // The menu shown before goes at the next turn of the event loop.
      old->setObjectName(QString());
      old->deleteLater();
    }
    QPointer<dlgInputEx> self(&d);
    QMenu* menu = MakeCmdMenu(&d, entries, 0, [self](int id) {
      if (self) self->CmdBarsExecute(id);
    });
    menu->setObjectName(QStringLiteral("Popup"));
    menu->popup(QCursor::pos());
  });
}
