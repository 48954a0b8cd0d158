#pragma once
// The hourglass for the length of a piece of work; the default pointer comes back on every way
// out (an early return, an error). Without a GUI application (command-line tools) it does
// nothing.
#include <QCursor>
#include <QGuiApplication>

class WaitCursor {
 public:
  // `WaitCursor wait(false)` shows nothing until Start(): for work whose start comes later
  // than the scope (after the user has answered a question).
  explicit WaitCursor(bool start = true) {
    if (start) Start();
  }
  ~WaitCursor() { End(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

  void Start() {
    if (active_ || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    active_ = true;
  }
  // The default pointer back before the scope ends (before a window the user works in).
  void End() {
    if (!active_) return;
    QGuiApplication::restoreOverrideCursor();
    active_ = false;
  }

 private:
  bool active_ = false;
};
