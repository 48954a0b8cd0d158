// The year and month dialog: the proposal, what OK accepts and refuses, the spin button, and
// that only OK counts as an answer.
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "dialogs/dlgInputDate.h"
#include "support/DialogFixture.h"

namespace {

// Shows the year and month dialog modally and lets each test fill it in and press its buttons
// while it is open. ShowDate queues the test's steps under the dialog's name and then blocks until
// the dialog closes, so the caller can read Modal, mlngYear and mlngMonth straight afterwards.
// Modal is 1 after an accepted OK and 2 otherwise. A test that expects a message must queue its
// answer before calling ShowDate.
void ShowDate(ModalDriver& modal, dlgInputDate& d, std::function<void(dlgInputDate&)> fill) {
  modal.answerDialog(QStringLiteral("dlgInputDate"), [fill](QDialog* dlg) {
    fill(*static_cast<dlgInputDate*>(dlg));
    return dlg->result();
  });
  ShowModal(&d);
}

}  // namespace

using YearMonthDialogTest = DialogTest;

TEST_F(YearMonthDialogTest, ProposesTheCurrentYearAndMonth) {
  ModalDriver modal;
  dlgInputDate d;
  d.SetCaption(QStringLiteral("新增工资月份"));
  const QDate today = QDate::currentDate();
  ShowDate(modal, d, [&](dlgInputDate& r) {
    EXPECT_EQ(r.windowTitle(), QStringLiteral("新增工资月份"));
    EXPECT_EQ(r.txtYear->text(), QString::number(today.year()));
    EXPECT_EQ(r.UpDownYear->value(), today.year());
    EXPECT_EQ(r.cmbPeriod->count(), 12);
    EXPECT_EQ(r.cmbPeriod->itemText(0), QStringLiteral("1"));
    EXPECT_EQ(r.cmbPeriod->currentText(), QString::number(today.month()));
    // The spin button writes the year; a typed year moves the spin button.
    r.UpDownYear->stepUp();
    // Read from the text box, not the spin button, to show that a step in one reaches the other.
    EXPECT_EQ(r.txtYear->text(), QString::number(today.year() + 1));
    r.txtYear->clear();
    r.txtYear->insert(QStringLiteral("2030"));
    EXPECT_EQ(r.UpDownYear->value(), 2030);
    r.cmdOK->click();
  });
  EXPECT_EQ(d.Modal, 1);
  // The results are texts. The year is the one typed last, not the proposal or the stepped value.
  EXPECT_EQ(d.mlngYear, QStringLiteral("2030"));
  EXPECT_EQ(d.mlngMonth, QString::number(today.month()));

  // Without SetCaption the dialog shows its default title.
  dlgInputDate plain;
  ShowDate(modal, plain, [](dlgInputDate& r) {
    EXPECT_EQ(r.windowTitle(), QStringLiteral("时间选择"));
    r.cmdCancel->click();
  });
  EXPECT_EQ(plain.Modal, 2);
}

TEST_F(YearMonthDialogTest, OkTakesTheLeadingNumbersAndRefusesEmptyOrImpossibleValues) {
  struct Case {
    QString year, month;
    // With both parts empty only the year is reported, so the year is checked for emptiness first.
    // Text with no leading digits, such as 六月 or abc, is not empty and gets the range message,
    // just as 0 does. Accepted input is cut to its number: 2021年 gives 2021 and 03 gives 3.
    QString message;  // "" = accepted
    QString outYear, outMonth;
  };
  const std::vector<Case> cases = {
      {" 2021 ", "3", "", "2021", "3"},
      {"2021年", "03", "", "2021", "3"},
      {"1900", "12", "", "1900", "12"},
      {"", "", "年份不能为空!", "", ""},
      {"2021", "", "月份不能为空!", "", ""},
      {"2021", "13", "月份必须在1到12之间!", "", ""},
      {"2021", "0", "月份必须在1到12之间!", "", ""},
      {"2021", "六月", "月份必须在1到12之间!", "", ""},
      {"abc", "5", "年份必须在1900到9999之间!", "", ""},
      {"0", "5", "年份必须在1900到9999之间!", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year.toStdString() + " / " + c.month.toStdString());
    // A new driver for each case keeps shown() to that case's windows, which the count below
    // relies on.
    ModalDriver modal;
    if (!c.message.isEmpty()) modal.answer(c.message, vbOK);
    dlgInputDate d;
    ShowDate(modal, d, [&](dlgInputDate& r) {
      r.txtYear->setText(c.year);
      // Sets free text in the editable box, so values outside the list of 1 to 12 can be tried.
      r.cmbPeriod->setEditText(c.month);
      r.cmdOK->click();
      if (!c.message.isEmpty()) {
        EXPECT_TRUE(r.isVisible());  // stays open for a correction
        // A refused OK must not leave 1 behind while the dialog stays open.
        EXPECT_EQ(r.Modal, 2);
        r.cmdCancel->click();
      }
    });
    if (c.message.isEmpty()) {
      EXPECT_EQ(d.Modal, 1);
      EXPECT_EQ(d.mlngYear, c.outYear);
      EXPECT_EQ(d.mlngMonth, c.outMonth);
    } else {
      EXPECT_EQ(d.Modal, 2);
      // The dialog itself is entry 0 and the message entry 1; a second message would make three.
      ASSERT_EQ(modal.shown().size(), 2u);
      EXPECT_EQ(modal.shown()[1].icon, vbExclamation);
    }
  }
}

TEST_F(YearMonthDialogTest, OnlyOkIsAnAnswer) {
  ModalDriver modal;
  dlgInputDate d;
  // OK on the untouched proposal. The same dialog object is shown again below, so the 1 set here
  // has to be replaced on each later showing.
  ShowDate(modal, d, [](dlgInputDate& r) { r.cmdOK->click(); });
  ASSERT_EQ(d.Modal, 1);
  // The next showing closed with the close box, or with Escape, is no answer.
  ShowDate(modal, d, [](dlgInputDate& r) { r.close(); });
  EXPECT_EQ(d.Modal, 2);
  // Escape takes another way out than the close box, so it is tried separately.
  ShowDate(modal, d, [](dlgInputDate& r) { key(&r, Qt::Key_Escape); });
  EXPECT_EQ(d.Modal, 2);
  EXPECT_FALSE(d.isVisible());
}
