#include "platform/ui/DateKeys.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>

namespace {

class WholeDateKeys : public QObject {
 public:
  explicit WholeDateKeys(QDateTimeEdit* edit) : QObject(edit), edit_(edit) {
    setObjectName(QStringLiteral("wholeDateKeys"));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool editKey(const QKeyEvent* ke);
  bool calendarKey(QKeyEvent* ke);
  void hookCalendar();

  QDateTimeEdit* edit_;
  // The part a digit was just typed into; -1 when the last key was no digit. A part after it
  // being current at the next key means the edit moved on by itself.
  int partBeforeDigit_ = -1;
  bool calendarHooked_ = false;
};

bool DkIsSeparator(QChar c) { return c.isPrint() && !c.isLetterOrNumber(); }

QChar DkTypedChar(const QKeyEvent* ke) {
  if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
  const QString t = ke->text();
  return t.size() == 1 ? t.at(0) : QChar();
}

bool WholeDateKeys::eventFilter(QObject* watched, QEvent* e) {
  const QEvent::Type t = e->type();
  if (watched == edit_) {
    switch (t) {
      case QEvent::KeyPress:
        hookCalendar();
        return editKey(static_cast<QKeyEvent*>(e));
      case QEvent::MouseButtonPress:
        // The calendar is made on the first click on its arrow: hooked before it shows.
        hookCalendar();
        partBeforeDigit_ = -1;
        break;
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        partBeforeDigit_ = -1;
        break;
      default:
        break;
    }
    return false;
  }
  if (t == QEvent::KeyPress) return calendarKey(static_cast<QKeyEvent*>(e));
  return false;
}

bool WholeDateKeys::editKey(const QKeyEvent* ke) {
  const int before = partBeforeDigit_;
  partBeforeDigit_ = -1;
  if (edit_->isReadOnly()) return false;
  const QChar c = DkTypedChar(ke);
  if (c.isDigit()) {
    partBeforeDigit_ = edit_->currentSectionIndex();
    return false;
  }
  if (c.isNull() || !DkIsSeparator(c)) return false;
  const int part = edit_->currentSectionIndex();
  // Moved on by itself after the digit before: this separator is that move.
  if (before >= 0 && part > before) return true;
  if (part >= 0 && part + 1 < edit_->sectionCount()) edit_->setSelectedSection(edit_->sectionAt(part + 1));
  return true;
}

bool WholeDateKeys::calendarKey(QKeyEvent* ke) {
  if (edit_->isReadOnly() || !DkTypedChar(ke).isDigit()) return false;
  QCalendarWidget* cal = edit_->calendarWidget();
  if (!cal || !cal->window()->isVisible()) return false;
  // A date typed over the calendar: the calendar goes and the edit takes the date from its
  // first part.
  cal->window()->hide();
  if (!edit_->hasFocus()) edit_->setFocus(Qt::PopupFocusReason);
  edit_->setSelectedSection(edit_->sectionAt(0));
  QCoreApplication::sendEvent(edit_, ke);
  return true;
}

void WholeDateKeys::hookCalendar() {
  if (calendarHooked_ || !edit_->calendarPopup()) return;
  QCalendarWidget* cal = edit_->calendarWidget();
  if (!cal) return;
  calendarHooked_ = true;
  // The keys reach the calendar's inner view first, which would take digits as a date of its own.
  cal->window()->installEventFilter(this);
  cal->installEventFilter(this);
  for (QWidget* w : cal->findChildren<QWidget*>()) w->installEventFilter(this);
}

}  // namespace

void TypeWholeDates(QDateTimeEdit* edit) {
  if (!edit || edit->findChild<QObject*>(QStringLiteral("wholeDateKeys"), Qt::FindDirectChildrenOnly)) return;
  edit->installEventFilter(new WholeDateKeys(edit));
}
