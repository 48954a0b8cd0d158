/*
 * Holds the main window and the login function in function-local statics, which exist from their
 * first use, and forwards the calls of the lower layers to them.
 */
#include "system/MainLink.h"

#include <QWidget>

namespace {
IMainWindow*& registeredMainWindow() {
  static IMainWindow* window = nullptr;
  return window;
}
LoginDialogFn& registeredLoginDialog() {
  static LoginDialogFn fn;
  return fn;
}
}  // namespace

void SetLoginDialog(LoginDialogFn fn) { registeredLoginDialog() = std::move(fn); }
// The empty function is tested first, as calling it would throw.
bool ShowLoginDialog() { return registeredLoginDialog() && registeredLoginDialog()(); }

void IMainWindow::ShowChildWindow(QWidget* form) {
  if (form) form->show();
}

// Only the pointer is kept, so the window must be removed with nullptr before it is destroyed, or
// later calls would reach a dead object.
void SetMainWindow(IMainWindow* window) { registeredMainWindow() = window; }
IMainWindow* MainWindow() { return registeredMainWindow(); }

namespace frmMain {
bool OpenFile(int softId) { return MainWindow() && MainWindow()->OpenFile(softId); }
void SetProgressOn(const QString& caption) {
  if (MainWindow()) MainWindow()->SetProgressOn(caption);
}
void SetProgressValue(int value) {
  if (MainWindow()) MainWindow()->SetProgressValue(value);
}
void SetProgressStep(int step) {
  if (MainWindow()) MainWindow()->SetProgressStep(step);
}
void SetProgressOff(const QString& text) {
  if (MainWindow()) MainWindow()->SetProgressOff(text);
}
QWidget* Widget() { return MainWindow() ? MainWindow()->Widget() : nullptr; }
void ShowChildWindow(QWidget* form) {
  if (MainWindow())
    MainWindow()->ShowChildWindow(form);
  else if (form)
    form->show();
}
}  // namespace frmMain
