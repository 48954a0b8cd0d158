// The field rules and pre-save checks of the record input dialog, driven through its widgets.
#include <QDate>
#include <QGuiApplication>
#include <QClipboard>

#include "records_inputrules/InputDialogSupport.h"
#include "support/InstallDbs.h"

namespace {

// The birthday of an identity-card number, and its age today in completed years.
QString AgeToday(const QDate& birth) {
  const QDate today = QDate::currentDate();
  int years = today.year() - birth.year();
  if (today < birth.addYears(years)) --years;
  return QString::number(years);
}

}  // namespace

TEST_F(InputDialogTest, IdCardOnTheStaffFormFillsSexBirthdayAndAge) {
  dlgInputEx& d = open(RecordOperType::Add, 0, 7001, QStringLiteral("RS_Employee"));
  QLineEdit* id = box(QStringLiteral("IDCard"));
  ASSERT_NE(id, nullptr);
  focus(id);
  id->setText(QStringLiteral("11010119851203003X"));
  enter(id);
  EXPECT_EQ(text(QStringLiteral("Sex")), QStringLiteral("男"));
  EXPECT_EQ(text(QStringLiteral("Birthday")), QStringLiteral("1985-12-03"));
  EXPECT_EQ(text(QStringLiteral("Age")), AgeToday(QDate(1985, 12, 3)));
  QApplication::processEvents();
  EXPECT_FALSE(id->hasFocus());  // Enter moved on to the next field
  EXPECT_TRUE(d.mbChanged);
}

TEST_F(InputDialogTest, AFaultyIdCardIsRefusedAndKeepsTheFocus) {
  open(RecordOperType::Add, 0, 7001, QStringLiteral("RS_Employee"));
  QLineEdit* id = box(QStringLiteral("IDCard"));
  focus(id);
  const QString sexBefore = text(QStringLiteral("Sex"));
  const QString ageBefore = text(QStringLiteral("Age"));
  id->setText(QStringLiteral("110101198512030049"));  // wrong check digit
  modal.answer(QStringLiteral("身份证号校验位不正确，请核对后重新输入"), vbOK);
  enter(id);
  QApplication::processEvents();
  EXPECT_EQ(text(QStringLiteral("Birthday")), QString());
  EXPECT_EQ(text(QStringLiteral("Age")), ageBefore);
  EXPECT_EQ(text(QStringLiteral("Sex")), sexBefore);
  EXPECT_TRUE(id->hasFocus());
}
