/*
 * Runs a frameless chooser whose grid fills the whole window. Each way out stores ModalResult
 * first and then hides through HideWith, so the answer is ready when the modal call returns.
 * Showing the window resets the answer to 2, while hiding leaves it alone. Choose and Dismiss keep
 * the window loaded; Unload also clears loaded_, so the next showing runs Form_Load again.
 */
#include "dialogs/popBillCode.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

#include "common/ErrorTrap.h"
#include "common/Twips.h"
#include "platform/ui/FlexGrid.h"

namespace popbillcode_detail {
// VB key codes the grid reports.
constexpr int kKeyReturn = 13;
constexpr int kKeyEscape = 27;
}  // namespace popbillcode_detail

popBillCode::popBillCode(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  using namespace popbillcode_detail;
  setObjectName(QStringLiteral("popBillCode"));

  // The grid covers the whole window; the exit button lies under it.
  cmdExit = new QPushButton(this);
  cmdExit->setObjectName(QStringLiteral("cmdExit"));
  cmdExit->setAutoDefault(false);
  cmdExit->setFocusPolicy(Qt::NoFocus);
  cmdExit->setGeometry(0, 0, 1, 1);
  grdPage = new FlexGrid(this);
  grdPage->setObjectName(QStringLiteral("grdPage"));
  grdPage->setGeometry(0, 0, twips::ToPixels(9012), twips::ToPixels(3492));

  connect(grdPage, &FlexGrid::KeyDown, this, [this](int& keyCode, int shift) {
    if (shift != 0) return;
    if (keyCode == kKeyReturn) {
      keyCode = 0;
      Choose();
    } else if (keyCode == kKeyEscape) {
      keyCode = 0;
      Dismiss();
    }
  });
  connect(grdPage, &FlexGrid::DblClick, this, [this] { ResumeNext([&] { Choose(); }); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { Unload(); });

  resize(grdPage->size());
}

popBillCode::~popBillCode() = default;

void popBillCode::Form_Load() {
  loaded_ = true;
  // The window takes the grid's size at this point, so a size given to grdPage before the first
  // showing decides the window's.
  resize(grdPage->size());
}

void popBillCode::setVisible(bool visible) {
  if (visible) {
    if (!loaded_) Form_Load();
    ModalResult = 2;
  }
  QDialog::setVisible(visible);
  if (visible) grdPage->View()->setFocus();
}

void popBillCode::HideWith(int result) {
  // An Unload after a choice finds the window hidden already and must not finish the dialog twice.
  if (!isVisible()) return;
  // The window loses the focus while it hides: that is not the user leaving it.
  hiding_ = true;
  // Without hiding_ set around this call, a deactivation during the hide would reach Unload and
  // turn a chosen 1 into 2.
  done(result);
  hiding_ = false;
}

void popBillCode::Choose() {
  ModalResult = 1;
  HideWith(QDialog::Accepted);
}

void popBillCode::Dismiss() {
  ModalResult = 2;
  HideWith(QDialog::Rejected);
}

void popBillCode::Unload() {
  ModalResult = 2;
  loaded_ = false;
  HideWith(QDialog::Rejected);
}

void popBillCode::reject() { Dismiss(); }

bool popBillCode::event(QEvent* event) {
  // Clicking elsewhere dismisses the list. A window that hides itself loses the focus too;
  // only a visible one counts.
  if (event->type() == QEvent::WindowDeactivate && isVisible() && !hiding_)
    ResumeNext([&] { Unload(); });
  return QDialog::event(event);
}

void popBillCode::keyPressEvent(QKeyEvent* event) {
  // The numeric keypad's Enter arrives with KeypadModifier set, so both modifier states are
  // accepted.
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        Choose();
        return;
      case Qt::Key_Escape:
        Dismiss();
        return;
      default:
        break;
    }
  }
  QDialog::keyPressEvent(event);
}

void popBillCode::resizeEvent(QResizeEvent* event) {
  // Later resizes go the other way: the grid follows the window.
  QDialog::resizeEvent(event);
  grdPage->setGeometry(rect());
}
