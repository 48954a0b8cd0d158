// Dates typed into a staff record as a user types them: the birth date key by key into the empty
// field (its calendar drops down as the field is entered), the hire date over the date the
// required field shows, and a date corrected in the list's date editor. What is stored is what
// was typed, and the list and the detail page show it. The form fits the screen and keeps its
// size each time it opens, and the list shows the phone number whole.
#include <QDate>
#include <QLineEdit>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class StaffDatesJourney : public JourneyTest {};

TEST_F(StaffDatesJourney, TypedDatesAreTheStoredDates) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  makeGroup(QStringLiteral("下级"), QStringLiteral("人事部"));
  // No code typed for the department: none is stored.
  EXPECT_EQ(fileValue("Select Coalesce(Code, '') || '|' From RS_EmpGroup Where Name='人事部'").toString(), QStringLiteral("|"));

  QString birthShown, hireShown, hireBefore;
  QSize firstSize;
  bool birthIsText = false;
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    expectInsideScreen(dlg);
    firstSize = dlg->size();
    ControlItem* code = dlg->mCtrlItems->GetItem(QStringLiteral("Code"));
    ControlItem* name = dlg->mCtrlItems->GetItem(QStringLiteral("Name"));
    ControlItem* birth = dlg->mCtrlItems->GetItem(QStringLiteral("Birthday"));
    ControlItem* hire = dlg->mCtrlItems->GetItem(QStringLiteral("RZDate"));
    typeInto(code->txtBox, QStringLiteral("YG0001"));
    typeInto(name->txtBox, QStringLiteral("李娜"));
    chooseEmploymentState(dlg->mCtrlItems);
    if (ControlItem* tel = dlg->mCtrlItems->GetItem(QStringLiteral("Tel")))
      typeInto(tel->txtBox, QStringLiteral("0755-12345678"));
    // The birth date is not required: a text box, the calendar laid over it when entered.
    birthIsText = birth->txtBox != nullptr;
    if (!birthIsText) return int(QDialog::Rejected);

    // Something that is no date is refused, naming the field, and the field stays empty.
    click(birth->txtBox);
    modal.answer(QStringLiteral("出生日期：“1990-13-45”不是日期"), vbOK, ModalDriver::Contains);
    typeAtFocus(QStringLiteral("1990-13-45"));
    pressAtFocus(Qt::Key_Return);
    EXPECT_EQ(birth->Text(), QString());

    click(name->txtBox);
    click(birth->txtBox);
    typeAtFocus(QStringLiteral("1990-07-25"));
    // On to the hire date, a required field that shows today's date: a click on it and the
    // date typed over the one shown.
    hireBefore = hire->dtp ? hire->dtp->text() : QString();
    if (hire->dtp) {
      click(hire->dtp);
      typeAtFocus(QStringLiteral("2015-06-01"));
    }
    click(name->txtBox);
    birthShown = birth->Text();
    hireShown = hire->dtp ? hire->dtp->text() : QString();
    clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
    return d->result();
  });
  clickToolButton(w->tbrTop[1], QStringLiteral("增加"));
  ASSERT_TRUE(birthIsText) << "出生日期 is laid out as a picker";
  EXPECT_EQ(hireBefore, QDate::currentDate().toString(Qt::ISODate));
  EXPECT_EQ(birthShown, QStringLiteral("1990-07-25"));
  EXPECT_EQ(hireShown, QStringLiteral("2015-06-01"));

  // Stored as typed, as the text every date of the file is stored as (with the time).
  EXPECT_EQ(fileValue("Select Birthday || '' From RS_Employee Where Code='YG0001'").toString(),
            QStringLiteral("1990-07-25 00:00:00"));
  EXPECT_EQ(fileValue("Select RZDate || '' From RS_Employee Where Code='YG0001'").toString(),
            QStringLiteral("2015-06-01 00:00:00"));
  EXPECT_EQ(gridColumn(w->grdPage, QStringLiteral("出生日期")), QStringList{QStringLiteral("1990-07-25")});
  EXPECT_EQ(gridColumn(w->grdPage, QStringLiteral("入职日期")), QStringList{QStringLiteral("2015-06-01")});
  // The phone number is read whole in the list, not cut by its column.
  const int telCol = gridCol(w->grdPage, QStringLiteral("电话"));
  EXPECT_EQ(w->grdPage->TextMatrix(1, telCol), QStringLiteral("0755-12345678"));
  EXPECT_TRUE(cellShownWhole(w->grdPage, 1, telCol));

  // The detail page under the list shows the record's dates.
  clickGridCell(w->grdPage, 1, gridCol(w->grdPage, QStringLiteral("姓名")));
  auto* shownBirth = find<QLineEdit>(w->picPropPanel, QStringLiteral("picPropPanelBirthday"));
  ASSERT_TRUE(shownBirth);
  EXPECT_EQ(shownBirth->text().left(10), QStringLiteral("1990-07-25"));
  auto* shownHire = find<QDateTimeEdit>(w->picPropPanel, QStringLiteral("picPropPanelRZDate"));
  ASSERT_TRUE(shownHire);
  EXPECT_EQ(shownHire->date(), QDate(2015, 6, 1));

  // Corrected in the list: the date editor over the cell, its calendar open, the date typed
  // with slashes and Enter. Stored the way the form stores it.
  const int birthCol = gridCol(w->grdPage, QStringLiteral("出生日期"));
  clickGridCell(w->grdPage, 1, birthCol);
  pressKey(focused(w->grdPage), Qt::Key_F2);
  ASSERT_TRUE(w->dtPick->isVisible());
  typeAtFocus(QStringLiteral("1985/3/12"));
  pressAtFocus(Qt::Key_Return);
  EXPECT_FALSE(w->dtPick->isVisible());
  EXPECT_EQ(w->grdPage->TextMatrix(1, birthCol), QStringLiteral("1985-03-12"));
  EXPECT_EQ(fileValue("Select Birthday || '' From RS_Employee Where Code='YG0001'").toString(),
            QStringLiteral("1985-03-12 00:00:00"));

  // Opened again, the form has the size it was left with: it does not grow each time.
  QSize secondSize;
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&secondSize](QDialog* d) {
    expectInsideScreen(d);
    secondSize = d->size();
    auto* dlg = static_cast<dlgInputEx*>(d);
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox, QStringLiteral("李娜娜"));
    clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
    return d->result();
  });
  clickGridCell(w->grdPage, 1, gridCol(w->grdPage, QStringLiteral("姓名")));
  clickToolButton(w->tbrTop[1], QStringLiteral("修改"));
  EXPECT_EQ(secondSize, firstSize);
  EXPECT_EQ(listedNames(), QStringList{QStringLiteral("李娜娜")});
  EXPECT_EQ(messages(), QStringList{QStringLiteral("出生日期：“1990-13-45”不是日期，请按 1990-07-25 的样式输入。")});
}

}  // namespace
