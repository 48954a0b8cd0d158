// The field rules and pre-save checks of the record input dialog, driven through its widgets.
#include <QDate>
#include <QGuiApplication>
#include <QClipboard>
#include <QMouseEvent>

#include "input_rules/InputDialogSupport.h"
#include "support/InstallDbs.h"

namespace {

// The birthday of an identity-card number, and its age today in completed years.
QString AgeToday(const QDate& birth) {
  // The plain year difference is one too high while this year's birthday is still ahead, so it is
  // then taken back by one. Born 1985-12-03 and asked on 2026-06-15, 41 becomes 40. The real clock
  // is read because the dialog test passes no date of its own to the rule.
  const QDate today = QDate::currentDate();
  int years = today.year() - birth.year();
  if (today < birth.addYears(years)) --years;
  return QString::number(years);
}

}  // namespace

// Digits 7 to 14 of the number are the birthday, and the 17th tells the sex: odd for a man. Here
// they are 19851203 and 3, hence the expected values below.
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
  // The focus is looked at after pending events have run, so a move that Enter leaves in the event
  // queue has taken place by then.
  QApplication::processEvents();
  EXPECT_FALSE(id->hasFocus());  // Enter moved on to the next field
  EXPECT_TRUE(d.mbChanged);
}

// The number differs from a valid one in its last digit alone: 11010119851203004 takes the check
// digit 8, not 9. Length, characters and birthday are in order, so nothing else can be the reason
// for the refusal.
TEST_F(InputDialogTest, AFaultyIdCardIsRefusedAndKeepsTheFocus) {
  open(RecordOperType::Add, 0, 7001, QStringLiteral("RS_Employee"));
  QLineEdit* id = box(QStringLiteral("IDCard"));
  focus(id);
  // Sex and age are compared with what the new form started with instead of with blanks, so the
  // test holds even when the form opens with values in them.
  const QString sexBefore = text(QStringLiteral("Sex"));
  const QString ageBefore = text(QStringLiteral("Age"));
  id->setText(QStringLiteral("110101198512030049"));  // wrong check digit
  // The answer has to be registered before Enter, because the message comes up while Enter is
  // being handled.
  modal.answer(QStringLiteral("身份证号校验位不正确，请核对后重新输入"), vbOK);
  enter(id);
  QApplication::processEvents();
  EXPECT_EQ(text(QStringLiteral("Birthday")), QString());
  EXPECT_EQ(text(QStringLiteral("Age")), ageBefore);
  EXPECT_EQ(text(QStringLiteral("Sex")), sexBefore);
  EXPECT_TRUE(id->hasFocus());
}

// ---- the changed flag ------------------------------------------------------------------------

TEST_F(InputDialogTest, PassingThroughFieldsLeavesTheRecordUnchanged) {
  layout({{"Code"}, {"Name"}, {"debitmoney", 0, 1}, {"creditmoney", 0, 1}, {"BeginDate", 2}, {"useyears", 0, 1},
          {"usemonths", 0, 1}, {"RZDate", 2, 0, 1}});
  // The row is deliberately out of step with the rules: two years would give 24 months, but
  // usemonths is stored empty. A rule that ran during loading would therefore show up in the
  // checks below.
  exec(*gSys.DB, QStringLiteral("INSERT INTO T_InputRules (ID, Code, Name, debitmoney, creditmoney, useyears, usemonths) "
                                "VALUES (1, 'A001', '甲', '', '25', '2', '')"));
  dlgInputEx& d = open(RecordOperType::Edit, 1);
  ASSERT_FALSE(d.mbChanged);
  EXPECT_EQ(text(QStringLiteral("useyears")), QStringLiteral("2"));
  EXPECT_EQ(text(QStringLiteral("usemonths")), QString());  // loading the record runs no rule
  // Name comes a second time at the end so that focus also leaves BeginDate. That covers both ways
  // in which the floating picker could write to the field, on entering and on leaving.
  for (const char* key : {"Code", "Name", "debitmoney", "creditmoney", "BeginDate", "Name"})
    focus(box(QString::fromLatin1(key)));
  EXPECT_FALSE(d.mbChanged);
  EXPECT_EQ(text(QStringLiteral("creditmoney")), QStringLiteral("25"));  // an empty debit clears nothing
  EXPECT_EQ(text(QStringLiteral("BeginDate")), QString());  // the date picker wrote nothing
  // A click into a date picker is no change either.
  QWidget* picker = field(QStringLiteral("RZDate"))->dtp;
  ASSERT_NE(picker, nullptr);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  // sendEvent delivers the release before it returns, so the flag can be checked at once without
  // running the event loop.
  QApplication::sendEvent(picker, &release);
  EXPECT_FALSE(d.mbChanged);

  // The counter-check: without it, the expectations above would also pass with a flag that is
  // never set.
  typeText(box(QStringLiteral("Name")), QStringLiteral("乙"));
  EXPECT_TRUE(d.mbChanged);
}

// The later entry wins: 25 stands in creditmoney until 10 is typed into debitmoney. The result is
// read after focus has left debitmoney, so the test does not pin down whether typing or leaving
// does the clearing.
TEST_F(InputDialogTest, AnAmountOnOneSideClearsTheOther) {
  layout({{"debitmoney", 0, 1}, {"creditmoney", 0, 1}});
  dlgInputEx& d = open(RecordOperType::Add);
  focus(box(QStringLiteral("creditmoney")));
  typeText(box(QStringLiteral("creditmoney")), QStringLiteral("25"));
  focus(box(QStringLiteral("debitmoney")));
  typeText(box(QStringLiteral("debitmoney")), QStringLiteral("10"));
  focus(box(QStringLiteral("creditmoney")));
  EXPECT_EQ(text(QStringLiteral("creditmoney")), QString());
  EXPECT_EQ(text(QStringLiteral("debitmoney")), QStringLiteral("10"));
  EXPECT_TRUE(d.mbChanged);
}

// ---- keys ------------------------------------------------------------------------------------

TEST_F(InputDialogTest, NumbersTakeAMinusSignAndTheClipboardKeys) {
  layout({{"Amount", 0, 1}, {"period"}, {"Remark"}});
  open(RecordOperType::Add);
  QLineEdit* amount = box(QStringLiteral("Amount"));
  focus(amount);
  // The text is typed key by key, so the filter judges single characters: a, the blank and x are
  // dropped, and what remains is -12.5.
  typeText(amount, QStringLiteral("-12a .5x"));
  EXPECT_EQ(amount->text(), QStringLiteral("-12.5"));
  // The editing keys carry control codes as their text: 8 here, then 3, 24 and 22 for copy, cut
  // and paste. The numeric filter has to let these codes through, or a number field could be
  // filled but not corrected.
  type(amount, Qt::Key_Backspace, QStringLiteral("\b"));
  EXPECT_EQ(amount->text(), QStringLiteral("-12."));

  // Copy and cut work on the selection, so it is made first. Copy leaves it in place, which lets
  // the cut that follows empty the field.
  amount->selectAll();
  type(amount, Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("-12."));
  type(amount, Qt::Key_X, QStringLiteral("\x18"), Qt::ControlModifier);
  EXPECT_EQ(amount->text(), QString());
  // The clipboard gets a new text so that the paste cannot pass on the -12. left there by the cut.
  QGuiApplication::clipboard()->setText(QStringLiteral("3.25"));
  type(amount, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
  EXPECT_EQ(amount->text(), QStringLiteral("3.25"));

  // Letters still go into text fields.
  typeText(box(QStringLiteral("Remark")), QStringLiteral("a-b"));
  EXPECT_EQ(text(QStringLiteral("Remark")), QStringLiteral("a-b"));
}

// The limit must stop further characters without locking the field: 12345 stays at 1234, Backspace
// makes 123, and 9 then fits again as 1239.
TEST_F(InputDialogTest, APeriodHoldsFourCharactersAndCanStillBeCorrected) {
  layout({{"period"}});
  open(RecordOperType::Add);
  QLineEdit* period = box(QStringLiteral("period"));
  focus(period);
  typeText(period, QStringLiteral("12345"));
  EXPECT_EQ(period->text(), QStringLiteral("1234"));
  type(period, Qt::Key_Backspace, QStringLiteral("\b"));
  typeText(period, QStringLiteral("9"));
  EXPECT_EQ(period->text(), QStringLiteral("1239"));
  // The field is full at this point, but the typed 7 replaces the selection and so makes the text
  // shorter. A limit that looked at the present length alone would swallow the key.
  period->selectAll();
  typeText(period, QStringLiteral("7"));
  EXPECT_EQ(period->text(), QStringLiteral("7"));
}

// Enter on price multiplies 3 by 2.5 and writes the product to both sump and totalprice. The focus
// checks then make sure that one key press causes one move.
TEST_F(InputDialogTest, EnterComputesAndMovesOn) {
  layout({{"amount", 0, 1}, {"price", 0, 1}, {"sump", 0, 1}, {"totalprice", 0, 1}});
  dlgInputEx& d = open(RecordOperType::Add);
  focus(box(QStringLiteral("amount")));
  typeText(box(QStringLiteral("amount")), QStringLiteral("3"));
  enter(box(QStringLiteral("amount")));
  QApplication::processEvents();
  EXPECT_TRUE(box(QStringLiteral("price"))->hasFocus());
  typeText(box(QStringLiteral("price")), QStringLiteral("2.5"));
  enter(box(QStringLiteral("price")));
  EXPECT_EQ(text(QStringLiteral("sump")), QStringLiteral("7.5"));
  EXPECT_EQ(text(QStringLiteral("totalprice")), QStringLiteral("7.5"));
  // Pending events run before the check so that a second, queued move would be noticed too.
  QApplication::processEvents();
  EXPECT_TRUE(box(QStringLiteral("sump"))->hasFocus());  // one field on, not two
  EXPECT_EQ(text(QStringLiteral("price")), QStringLiteral("2.5"));  // Enter typed nothing
  // In a Qt dialog Enter can also press a default button, so the test makes sure that the window
  // is still open.
  EXPECT_TRUE(d.isVisible());
}

// ---- leaving a field ---------------------------------------------------------------------------

TEST_F(InputDialogTest, ProgressOutsideZeroToHundredKeepsTheFocus) {
  // Both limits belong to the range: 101 and -1 lie just outside and are refused, while 100 and 0
  // pass.
  layout({{"perexec", 0, 1}, {"Remark"}});
  open(RecordOperType::Add);
  QLineEdit* progress = box(QStringLiteral("perexec"));
  for (const char* value : {"101", "-1"}) {
    SCOPED_TRACE(value);
    focus(progress);
    progress->setText(QString::fromLatin1(value));
    modal.answer(QStringLiteral("进度描述在0到100之间，请正确输入！"), vbOK);
    // Moving the focus away is what sets off the check; setText alone brings up no message here.
    focus(box(QStringLiteral("Remark")));
    QApplication::processEvents();
    EXPECT_TRUE(progress->hasFocus());
    ASSERT_FALSE(modal.shown().empty());
    // Icon 0 means that this message carries no icon, unlike the warnings for a faulty identity
    // card.
    EXPECT_EQ(modal.shown().back().icon, 0);
  }
  for (const char* value : {"100", "0"}) {
    SCOPED_TRACE(value);
    focus(progress);
    progress->setText(QString::fromLatin1(value));
    focus(box(QStringLiteral("Remark")));
    EXPECT_TRUE(box(QStringLiteral("Remark"))->hasFocus());
  }
}

// ---- the floating date picker ------------------------------------------------------------------

TEST_F(InputDialogTest, EnteringADateFieldShowsThePickerWithoutWritingTheField) {
  layout({{"Remark"}, {"BeginDate", 2}, {"EndDate", 2}});
  exec(*gSys.DB, QStringLiteral("INSERT INTO T_InputRules (ID, BeginDate, EndDate) VALUES (1, '', '2024-03-05')"));
  dlgInputEx& d = open(RecordOperType::Edit, 1);
  ASSERT_EQ(field(QStringLiteral("BeginDate"))->ControlTypeEx, 2);
  QLineEdit* begin = box(QStringLiteral("BeginDate"));
  focus(begin);
  ASSERT_TRUE(d.dtPickMain->isVisible());
  EXPECT_EQ(d.mstrSelField, QStringLiteral("begindate"));
  // The picker has to cover the text box exactly. Its geometry is relative to its own parent, so
  // the corner of the box is mapped into that parent first.
  EXPECT_EQ(d.dtPickMain->geometry(), QRect(begin->mapTo(d.dtPickMain->parentWidget(), QPoint()), begin->size()));
  // An empty field makes the picker start at yesterday, and that date must stay in the picker: the
  // field itself is still empty on the next line.
  EXPECT_EQ(d.dtPickMain->date(), QDate::currentDate().addDays(-1));
  EXPECT_EQ(begin->text(), QString());

  // The text is taken before the focus arrives, so that a picker writing the same date back in
  // another format would also be caught.
  const QString stored = text(QStringLiteral("EndDate"));
  focus(box(QStringLiteral("EndDate")));
  EXPECT_EQ(d.dtPickMain->date(), QDate(2024, 3, 5));
  EXPECT_EQ(text(QStringLiteral("EndDate")), stored);
  EXPECT_FALSE(d.mbChanged);
}

TEST_F(InputDialogTest, RunningHoursAddThisRecordToTheOthers) {
  layout({{"period", 0, 1}, {"LJYZHours", 0, 1}, {"Remark"}}, QString(), QStringLiteral("Equip_YX"));
  exec(*gSys.DB, QStringLiteral("INSERT INTO Equip_YX (ID, Code, period) VALUES (1, 'a', '10'), (2, 'b', '5')"));
  // ObjID ties both rows to owner 7, the number that open receives as its last argument.
  exec(*gSys.DB, QStringLiteral("ALTER TABLE Equip_YX ADD ObjID INT"));
  exec(*gSys.DB, QStringLiteral("UPDATE Equip_YX SET ObjID=7"));
  // Editing record 2: the hours of the other records and this one's new figure.
  open(RecordOperType::Edit, 2, kGridType, QStringLiteral("Equip_YX"), QString(), 7);
  dialog->mlngID = 2;
  QLineEdit* period = box(QStringLiteral("period"));
  focus(period);
  period->setText(QStringLiteral("8"));
  focus(box(QStringLiteral("Remark")));
  // 10 from record 1 plus the new 8. Counting the stored 5 of record 2 as well would give 23.
  EXPECT_EQ(text(QStringLiteral("LJYZHours")), QStringLiteral("18"));
}

TEST_F(InputDialogTest, ANewRecordStartsWithTheHoursBookedSoFar) {
  layout({{"period", 0, 1}, {"LJYZHours", 0, 1}, {"Remark"}}, QString(), QStringLiteral("Equip_YX"));
  exec(*gSys.DB, QStringLiteral("INSERT INTO Equip_YX (ID, Code, period) VALUES (1, 'a', '10'), (2, 'b', '5')"));
  exec(*gSys.DB, QStringLiteral("ALTER TABLE Equip_YX ADD ObjID INT"));
  exec(*gSys.DB, QStringLiteral("UPDATE Equip_YX SET ObjID=7"));
  open(RecordOperType::Add, -1, kGridType, QStringLiteral("Equip_YX"), QString(), 7);
  // A new record has no row of its own to leave out, so the sum is 10 + 5. It is there as soon as
  // the form opens, before any field has had the focus.
  EXPECT_EQ(text(QStringLiteral("LJYZHours")), QStringLiteral("15"));
}

TEST_F(InputDialogTest, PaymentPlansOfTheOwnerAreListedOnFirstFocus) {
  layout({{"SFKName", 1}, {"Remark"}});
  exec(*gSys.DB, QStringLiteral("Drop Table HT_SFJH"));  // the shipped table, made again as this test needs it
  exec(*gSys.DB, QStringLiteral("CREATE TABLE HT_SFJH (ID INT PRIMARY KEY, ObjID INT, SFKName VARCHAR(50))"));
  exec(*gSys.DB, QStringLiteral("INSERT INTO HT_SFJH VALUES (1, 5, '首付'), (2, 5, '尾款'), (3, 6, '别的合同')"));
  exec(*gSys.DB, QStringLiteral("CREATE TABLE HTB_O (ID INT PRIMARY KEY)"));
  exec(*gSys.DB, QStringLiteral("INSERT INTO HTB_O VALUES (5)"));
  // open is given the bare pointer, so this local variable has to keep the recordset alive while
  // the combo box is used.
  RecordsetPtr owner = gSys.DB->OpenRs(QStringLiteral("Select * From HTB_O"));
  open(RecordOperType::Add, 0, kGridType, QStringLiteral("T_InputRules"), QStringLiteral("RS_EmpGroup"), 5, owner.get());
  QComboBox* plans = field(QStringLiteral("SFKName"))->cmbBox;
  focus(plans);
  EXPECT_EQ(itemsOf(plans), (QStringList{"首付", "尾款"}));
  // The item data holds the ID of the plan, which ties a chosen name to its row. Plan 3 belongs to
  // owner 6 and is therefore not in the list.
  EXPECT_EQ(plans->itemData(1).toInt(), 2);
  focus(box(QStringLiteral("Remark")));
  focus(plans);
  EXPECT_EQ(plans->count(), 2);  // read once
}

TEST_F(InputDialogTest, HalfTypedInputStillCountsAsAChange) {
  layout({{"BeginDate", 2}, {"EndDate", 2}, {"GCDays", 0, 1}});
  dlgInputEx& d = open(RecordOperType::Add);
  ASSERT_FALSE(d.mbChanged);
  // The text has changed, so the record counts as changed, although the rule cannot work out a
  // number of days from 2020-0.
  field(QStringLiteral("EndDate"))->SetText(QStringLiteral("2020-0"));  // no date yet: the day count waits
  EXPECT_TRUE(d.mbChanged);
  EXPECT_EQ(text(QStringLiteral("GCDays")), QString());
  field(QStringLiteral("BeginDate"))->SetText(QStringLiteral("2020-01-01"));
  field(QStringLiteral("EndDate"))->SetText(QStringLiteral("2020-01-31"));
  // The count is the plain difference between the two dates, 31 - 1 = 30, so the first day is not
  // included.
  EXPECT_EQ(text(QStringLiteral("GCDays")), QStringLiteral("30"));
  EXPECT_TRUE(errors.empty());  // half-typed input is no fault worth a log line
}
