// Dates typed into a date picker: every common way of writing a date is taken as typed, a year
// alone replaces the year shown, with the calendar open or shut; anything else is refused with
// a message naming the field and the date shown before stays.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "fields/ControlItem.h"
#include "platform/ui/ModalSeam.h"
#include "support/ModalDriver.h"

namespace {

class DatePickerTyping : public ::testing::Test {
 protected:
  DatePickerTyping() {
    host.resize(400, 200);
    picker = new DTPicker(&host);
    picker->setGeometry(10, 10, 160, 24);
    other = new QWidget(&host);
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(10, 50, 100, 24);
    picker->SetFieldCaption(QStringLiteral("入职日期*"));
    picker->SetValue(QDateTime(QDate(2026, 12, 13), QTime(0, 0)));
    host.show();
    host.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
    picker->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
  }
  // Keys typed where the keyboard focus is (an open calendar first), as a keyboard does.
  static void typeAtFocus(const QString& text) {
    for (const QChar ch : text) {
      QTest::keyClick(static_cast<QWidget*>(nullptr), ch.toLatin1());
      QApplication::processEvents();
    }
  }
  bool calendarOpen() const { return picker->calendarWidget()->window()->isVisible(); }

  QWidget host;
  DTPicker* picker = nullptr;
  QWidget* other = nullptr;
  ModalDriver modal;
};

TEST_F(DatePickerTyping, TypedDatesAreTakenWithTheCalendarOpenOrShut) {
  const struct {
    const char* typed;
    QDate stored;
  } cases[] = {{"1990-07-25", QDate(1990, 7, 25)}, {"1990/7/25", QDate(1990, 7, 25)},
               {"19900725", QDate(1990, 7, 25)},   {"1990.7.5", QDate(1990, 7, 5)},
               {"2015", QDate(2015, 12, 13)}};  // a year over the date shown
  for (const bool open : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + (open ? " calendar open" : " calendar shut"));
      picker->SetValue(QDateTime(QDate(2026, 12, 13), QTime(0, 0)));
      picker->setFocus(Qt::MouseFocusReason);
      if (open) {
        QTest::keyClick(picker, Qt::Key_F4);
        ASSERT_TRUE(calendarOpen());
      }
      QSignalSpy typed(picker, &DTPicker::DateTyped);
      typeAtFocus(QString::fromLatin1(c.typed));
      EXPECT_FALSE(calendarOpen());
      QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
      EXPECT_FALSE(picker->IsTyping());
      EXPECT_EQ(picker->date(), c.stored);
      EXPECT_EQ(picker->text(), c.stored.toString(Qt::ISODate));
      EXPECT_GE(typed.count(), 1);
    }
  }
  EXPECT_TRUE(modal.shown().empty());
}

TEST_F(DatePickerTyping, LeavingThePickerTakesTheTypedDate) {
  typeAtFocus(QStringLiteral("1985-03-12"));
  other->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_FALSE(picker->IsTyping());
  EXPECT_EQ(picker->date(), QDate(1985, 3, 12));
}

// Keys the typed text has no use for (function keys) pressed in the middle of a date: the
// typing goes on and the date typed is taken; the program does not hand the key round forever.
TEST_F(DatePickerTyping, KeysTheTypedTextIgnoresLeaveTheTypingAsItWas) {
  typeAtFocus(QStringLiteral("1990-07"));
  ASSERT_TRUE(picker->IsTyping());
  for (const Qt::Key key : {Qt::Key_F4, Qt::Key_F2, Qt::Key_F9}) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), key);
    QApplication::processEvents();
  }
  EXPECT_TRUE(picker->IsTyping());
  typeAtFocus(QStringLiteral("-25"));
  QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
  EXPECT_FALSE(picker->IsTyping());
  EXPECT_EQ(picker->date(), QDate(1990, 7, 25));
  EXPECT_TRUE(modal.shown().empty());
}

TEST_F(DatePickerTyping, WhatIsNoDateIsRefusedNamingTheField) {
  for (const char* typed : {"1990-13-45", "abc", "2015-06", "1990-02-30"}) {
    SCOPED_TRACE(typed);
    modal.answer(QStringLiteral("入职日期：“") + QString::fromLatin1(typed) + QStringLiteral("”不是日期，请按 1990-07-25 的样式输入。"),
                 vbOK);
    picker->setFocus(Qt::MouseFocusReason);
    typeAtFocus(QString::fromLatin1(typed));
    QTest::keyClick(picker, Qt::Key_Return);
    EXPECT_FALSE(picker->IsTyping());
    EXPECT_EQ(picker->date(), QDate(2026, 12, 13));
  }
  ASSERT_EQ(modal.shown().size(), 4u);
  // Escape drops a typing without a word.
  typeAtFocus(QStringLiteral("1999-01-01"));
  QTest::keyClick(picker, Qt::Key_Escape);
  EXPECT_EQ(picker->date(), QDate(2026, 12, 13));
  EXPECT_EQ(modal.shown().size(), 4u);
}

TEST_F(DatePickerTyping, EmptyDateOpensTheCalendarOnTodaysMonthAndStaysEmpty) {
  picker->SetValue(QDateTime(DTPicker::EmptyDate(), QTime(0, 0)));
  QTest::keyClick(picker, Qt::Key_F4);
  ASSERT_TRUE(calendarOpen());
  const QDate today = QDate::currentDate();
  EXPECT_EQ(picker->calendarWidget()->yearShown(), today.year());
  EXPECT_EQ(picker->calendarWidget()->monthShown(), today.month());
  EXPECT_TRUE(picker->IsEmptyDate());
  EXPECT_EQ(picker->text(), QString());
  QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
  EXPECT_TRUE(picker->IsEmptyDate());
}

// The calendar is made when first reached for; reached by the mouse, it behaves as by F4.
TEST_F(DatePickerTyping, ClickedCalendarOpensOnTodaysMonthAndTakesTypedKeys) {
  EXPECT_EQ(picker->findChild<QCalendarWidget*>(), nullptr);  // shown, never opened
  picker->SetValue(QDateTime(DTPicker::EmptyDate(), QTime(0, 0)));
  QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
  QApplication::processEvents();
  ASSERT_TRUE(calendarOpen());
  const QDate today = QDate::currentDate();
  EXPECT_EQ(picker->calendarWidget()->yearShown(), today.year());
  EXPECT_EQ(picker->calendarWidget()->monthShown(), today.month());
  EXPECT_TRUE(picker->IsEmptyDate());
  typeAtFocus(QStringLiteral("1990-07-25"));
  EXPECT_FALSE(calendarOpen());
  QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
  EXPECT_EQ(picker->date(), QDate(1990, 7, 25));
  EXPECT_TRUE(modal.shown().empty());
}

TEST(DatePickerParse, TimesOnlyWhereTheFormatHasThem) {
  const QDateTime shown(QDate(2026, 12, 13), QTime(8, 30));
  EXPECT_EQ(DTPicker::ParseTyped(QStringLiteral("2015-06-01 08:30"), shown, true),
            QDateTime(QDate(2015, 6, 1), QTime(8, 30)));
  EXPECT_EQ(DTPicker::ParseTyped(QStringLiteral("2015-06-01 08:30:15"), shown, true),
            QDateTime(QDate(2015, 6, 1), QTime(8, 30, 15)));
  EXPECT_FALSE(DTPicker::ParseTyped(QStringLiteral("2015-06-01 08:30"), shown, false).isValid());
  EXPECT_FALSE(DTPicker::ParseTyped(QStringLiteral("2015-06-01 25:00"), shown, true).isValid());
  EXPECT_EQ(DTPicker::ParseTyped(QStringLiteral("2015"), shown, true), QDateTime(QDate(2015, 12, 13), QTime(8, 30)));
  // A year alone has no month and day to go with over the empty date.
  EXPECT_FALSE(DTPicker::ParseTyped(QStringLiteral("2015"), QDateTime(DTPicker::EmptyDate(), QTime(0, 0)), false).isValid());
  EXPECT_FALSE(DTPicker::ParseTyped(QStringLiteral("1990-07/25"), shown, false).isValid());
}

}  // namespace
