#pragma once
// What the lower layers ask of the main window (opening a data file, the progress display,
// the owner of pop-ups). The main window registers itself here when it exists; before that
// (and in tests that build no main window) the progress calls do nothing and OpenFile fails.
#include <QString>
#include <functional>

class QWidget;

class IMainWindow {
 public:
  virtual ~IMainWindow() = default;
  // Opens the data file and the module (0 = the running module gSoftID): connection, login,
  // the user's lists and rights, the module's record window. True when all of it succeeded.
  virtual bool OpenFile(int softId) = 0;
  virtual void SetProgressOn(const QString& caption) = 0;
  virtual void SetProgressValue(int value) = 0;
  virtual void SetProgressStep(int step) = 0;
  virtual void SetProgressOff(const QString& text = QString()) = 0;
  virtual QWidget* Widget() = 0;
  // Shows a window the program opened among the main window's child windows; without a main
  // window it is shown on its own.
  virtual void ShowChildWindow(QWidget* form);
};

// The login window over the current data file (gSys.DB): true when a user was accepted, who
// is then the current user (gSys.UserName, UserPwd, UserID). The program installs its login
// window; without one nobody is accepted.
using LoginDialogFn = std::function<bool()>;
void SetLoginDialog(LoginDialogFn fn);
bool ShowLoginDialog();

// Registers (or with nullptr removes) the main window.
void SetMainWindow(IMainWindow* window);
IMainWindow* MainWindow();

// Conveniences over MainWindow() that do nothing when there is none.
namespace frmMain {
bool OpenFile(int softId);
void SetProgressOn(const QString& caption);
void SetProgressValue(int value);
void SetProgressStep(int step);
void SetProgressOff(const QString& text = QString());
QWidget* Widget();
void ShowChildWindow(QWidget* form);
}  // namespace frmMain
