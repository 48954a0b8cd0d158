// Whole dates typed key by key into a date edit, with their separators, the calendar shut or
// dropped down: the edit holds the date typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QTest>
#include <QWidget>

#include "platform/ui/DateKeys.h"

namespace {

class DateKeys : public ::testing::Test {
 protected:
  DateKeys() {
    host.resize(400, 200);
    edit = new QDateTimeEdit(&host);
    edit->setGeometry(10, 10, 200, 24);
    edit->setCalendarPopup(true);
    other = new QWidget(&host);
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(10, 50, 100, 24);
    TypeWholeDates(edit);
    host.show();
    host.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
  }
  // Keys typed where the keyboard focus is (an open calendar first), as a keyboard does.
  static void typeAtFocus(const QString& text) {
    for (const QChar ch : text) {
      QTest::keyClick(static_cast<QWidget*>(nullptr), ch.toLatin1());
      QApplication::processEvents();
    }
  }
  bool calendarOpen() const { return edit->calendarWidget()->window()->isVisible(); }

  enum class Start { TabbedIn, CalendarClicked };
  // The edit entered as a clerk enters it: tabbed into (its first part selected), or its
  // calendar dropped down by a click on its arrow from another field.
  void enter(Start how) {
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (how == Start::TabbedIn) {
      edit->setFocus(Qt::TabFocusReason);
    } else {
      QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 6, edit->height() / 2));
      ASSERT_TRUE(calendarOpen());
    }
    QApplication::processEvents();
  }

  QWidget host;
  QDateTimeEdit* edit = nullptr;
  QWidget* other = nullptr;
};

TEST_F(DateKeys, WholeDatesTypedKeyByKeyAreTheDates) {
  const struct {
    const char* format;
    QDateTime shown;
    const char* typed;
    QDateTime meant;
  } cases[] = {
      // The year moves on by itself; the "-" after it is that move, and so after "12".
      {"yyyy-MM-dd", QDateTime(QDate(2026, 12, 17), {}), "2026-12-16", QDateTime(QDate(2026, 12, 16), {})},
      // A short month: the "-" moves on to the day.
      {"yyyy-MM-dd", QDateTime(QDate(2026, 12, 17), {}), "2026-1-5", QDateTime(QDate(2026, 1, 5), {})},
      // Other separators than the shown one.
      {"yyyy-MM-dd", QDateTime(QDate(2026, 12, 17), {}), "2026/12/16", QDateTime(QDate(2026, 12, 16), {})},
      {"yyyy-MM-dd", QDateTime(QDate(2026, 12, 17), {}), "1990.7.25", QDateTime(QDate(1990, 7, 25), {})},
      // No separators at all.
      {"yyyy-MM-dd", QDateTime(QDate(2026, 12, 17), {}), "20261216", QDateTime(QDate(2026, 12, 16), {})},
      // The day shown is no day of the month typed on the way.
      {"yyyy-MM-dd", QDateTime(QDate(2026, 1, 31), {}), "2026-2-28", QDateTime(QDate(2026, 2, 28), {})},
      // Date and time: every full part moves on, the separator after it is that move.
      {"yyyy-MM-dd HH:mm:ss", QDateTime(QDate(2026, 12, 17), QTime(0, 0)), "2024-3-1 8:30:00",
       QDateTime(QDate(2024, 3, 1), QTime(8, 30))},
      {"yyyy-MM-dd HH:mm:ss", QDateTime(QDate(2026, 12, 17), QTime(0, 0)), "2024-03-31 23:59:59",
       QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59))},
  };
  for (const Start how : {Start::TabbedIn, Start::CalendarClicked}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + (how == Start::TabbedIn ? " tabbed in" : " over the calendar"));
      edit->setDisplayFormat(QString::fromLatin1(c.format));
      edit->setDateTime(c.shown);
      enter(how);
      typeAtFocus(QString::fromLatin1(c.typed));
      EXPECT_FALSE(calendarOpen());
      EXPECT_TRUE(edit->hasFocus());
      EXPECT_EQ(edit->dateTime(), c.meant);
      // Left, the edit shows the date typed in its own form.
      other->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      EXPECT_EQ(edit->dateTime(), c.meant);
      EXPECT_EQ(edit->text(), c.meant.toString(QString::fromLatin1(c.format)));
    }
  }
}

// Parts typed one after the other: each separator after a part the edit left by itself is that
// move, one in the last part changes nothing, and the arrows still step the part they are in.
TEST_F(DateKeys, PartsTypedAloneKeepTheOtherParts) {
  edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  edit->setDateTime(QDateTime(QDate(2026, 12, 17), {}));
  enter(Start::TabbedIn);
  typeAtFocus(QStringLiteral("2025"));
  EXPECT_EQ(edit->date(), QDate(2025, 12, 17));
  typeAtFocus(QStringLiteral("-3"));
  EXPECT_EQ(edit->date(), QDate(2025, 3, 17));
  // A separator in the last part moves nowhere and changes nothing.
  typeAtFocus(QStringLiteral("-9-"));
  EXPECT_EQ(edit->date(), QDate(2025, 3, 9));
  QTest::keyClick(edit, Qt::Key_Up);
  EXPECT_EQ(edit->date(), QDate(2025, 3, 10));
}

}  // namespace
