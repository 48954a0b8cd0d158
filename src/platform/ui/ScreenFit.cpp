/*
 * Keeps top-level windows inside the available area of their screen. An event filter on the
 * application watches widgets being shown or resized and queues a fit for the next pass of the
 * event loop, where FitIntoScreen shrinks the window if needed and then moves it. InstallScreenFit
 * sets up the filter and needs an existing application object.
 */
#include "platform/ui/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

void FitIntoScreen(QWidget* window) {
  if (!window || !window->isWindow()) return;
  if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
  const Qt::WindowType type = window->windowType();
  if (type != Qt::Window && type != Qt::Dialog) return;
  QScreen* screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  if (area.isEmpty()) return;
  // The frame's decorations (title bar, borders) count against the area too.
  const QSize decorations = window->frameGeometry().size() - window->size();
  QSize size = window->size().boundedTo(area.size() - decorations);
  // The minimum size wins over the area, so such a window may still stick out.
  size = size.expandedTo(window->minimumSize());
  if (size != window->size()) window->resize(size);
  const QRect frame = window->frameGeometry();
  // QRect::right() is inclusive, hence the + 1. On an area 0..1919, a frame 800 wide at 1500 moves
  // to 1120. One wider than the area is aligned to its left edge, as qMax is applied last.
  const int x = qMax(area.left(), qMin(frame.left(), area.right() + 1 - frame.width()));
  const int y = qMax(area.top(), qMin(frame.top(), area.bottom() + 1 - frame.height()));
  if (x != frame.left() || y != frame.top()) window->move(x, y);
}

namespace {

class ScreenFitFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type t = event->type();
    if ((t == QEvent::Show || t == QEvent::Resize) && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      // Shown, or grown while shown (a layout that needed more room for a moment keeps the
      // window at that size): fitted once the window's own handling is over.
      if (w->isWindow() && w->isVisible() && (t == QEvent::Show || !fits(w))) queueFit(w);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static bool fits(const QWidget* w) {
    const QScreen* screen = w->screen();
    return !screen || screen->availableGeometry().contains(w->frameGeometry());
  }
  void queueFit(QWidget* w) {
    static const char* const kQueued = "qxScreenFitQueued";
    // The property on the widget merges several events into one queued fit.
    if (w->property(kQueued).toBool()) return;
    w->setProperty(kQueued, true);
    // The window may be deleted before the timer fires; the guard is then null.
    QPointer<QWidget> guarded(w);
    QTimer::singleShot(0, this, [guarded] {
      if (!guarded) return;
      guarded->setProperty(kQueued, false);
      if (guarded->isVisible()) FitIntoScreen(guarded);
    });
  }
};

}  // namespace

void InstallScreenFit() {
  // The pointer turns null when the application deletes the filter, so a repeated call installs
  // nothing while one is alive.
  static QPointer<ScreenFitFilter> installed;
  if (installed || !qApp) return;
  installed = new ScreenFitFilter(qApp);
  qApp->installEventFilter(installed);
}
