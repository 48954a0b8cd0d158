#pragma once
// The hourglass for the length of a piece of work; the default pointer comes back on every way
// out (an early return, an error). Without a GUI application (command-line tools) it does
// nothing.
#include <QCursor>
#include <QGuiApplication>

class WaitCursor {
 public:
  WaitCursor() : active_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (active_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  ~WaitCursor() {
    if (active_) QGuiApplication::restoreOverrideCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool active_;
};
