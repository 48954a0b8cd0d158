// The search bar of the personnel window: the controls a field brings up, and the conditions
// and refusals its values give.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "DocWindowFixture.h"
#include "fields/ControlItem.h"
#include "grid/GridDispCache.h"
#include "grid/mdlGridEx.h"
#include "lists/mdlCmbList.h"
#include "support/ModalDriver.h"

namespace {

// Drives the search bar through its controls and checks the condition text that GetSqlContent
// makes of them, without running it. The constructor prepares the grid and combo lists and then
// fills the field box. A test picks a field with chooseField before it sets a value, because that
// click decides which controls are up and which column the condition names. The controls keep
// their state between checks, so later steps of a test build on earlier ones.
class DocSearchBarTest : public DocWindowTest {
 protected:
  DocSearchBarTest() {
    // The display cache outlives the fixture, so it is reset here and again in the destructor;
    // otherwise one test's grid layout could reach the next.
    mdlGridEx::ResetGridDispCache();
    mdlSystem::InitSysComboList(gSys.DB.get());
    mdlGridEx::PrepareGrid(doc->grdPage, 7001, true, 0);
    for (const char* caption : {"姓名", "出生日期", "学历", "年龄"}) doc->cmbField->addItem(QString::fromUtf8(caption));
  }
  ~DocSearchBarTest() override { mdlGridEx::ResetGridDispCache(); }
  // The caption must already be in the box: for an unknown one findText gives -1, which clears the
  // selection without failing the test.
  void chooseField(const char* caption) {
    doc->cmbField->setCurrentIndex(doc->cmbField->findText(QString::fromUtf8(caption)));
    doc->cmbField_Click();
  }
  void typeValue(const QString& text) { doc->cmbValue->setEditText(text); }
};

TEST_F(DocSearchBarTest, AFieldBringsUpTheControlsOfItsKind) {
  chooseField("出生日期");
  EXPECT_EQ(ControlTag(doc->cmbField), QStringLiteral("Birthday"));
  // isHidden reports the control's own state; isVisible would also depend on the window being
  // open, and this test does not open it.
  EXPECT_FALSE(doc->FrameSql[0]->isHidden());
  EXPECT_TRUE(doc->FrameSql[1]->isHidden());
  EXPECT_TRUE(doc->txtValue->isHidden());
  EXPECT_TRUE(doc->cmdReadCard->isHidden());
  // The date pair starts on the last year up to today, inside the condition's frame.
  ASSERT_NE(doc->dtpStart[0], nullptr);
  EXPECT_EQ(doc->dtpStart[0]->date(), QDate::currentDate().addDays(-365));
  EXPECT_EQ(doc->dtpEnd[0]->date(), QDate::currentDate());
  EXPECT_EQ(doc->dtpStart[0]->parentWidget(), doc->FrameSql[0]);
  EXPECT_EQ(doc->dtpStart[0]->displayFormat(), QStringLiteral("yyyy-MM-dd"));
  doc->dtpStart[0]->setDate(QDate(2020, 1, 1));
  doc->dtpEnd[0]->setDate(QDate(2020, 12, 31));
  // Only the end date gets 23:59:59, so the closing day counts in full. The blanks at both ends
  // belong to the expected text.
  EXPECT_EQ(doc->GetSqlContent(), QStringLiteral(" Birthday>= #2020-01-01 00:00:00# And Birthday<=#2020-12-31 23:59:59# "));

  chooseField("学历");
  EXPECT_EQ(ControlTag(doc->cmbField), QStringLiteral("Education"));
  EXPECT_TRUE(doc->FrameSql[0]->isHidden());
  EXPECT_FALSE(doc->FrameSql[1]->isHidden());
  EXPECT_FALSE(doc->cmbValue->isHidden());
  // "所有" first, then the list's entries.
  ASSERT_GT(doc->cmbValue->count(), 1);
  EXPECT_EQ(doc->cmbValue->itemText(0), QStringLiteral("所有"));
  EXPECT_NE(doc->cmbValue->findText(QStringLiteral("本科")), -1);
  doc->cmbValue->setCurrentIndex(0);
  EXPECT_EQ(doc->GetSqlContent(), QString());
  typeValue(QStringLiteral("本_科%"));
  // The typed _ and % each get a backslash and the whole is wrapped in wildcards: 本_科% becomes
  // %本\_科\%%, where only the first and the last % still match anything. The doubled backslashes
  // are C++ notation for single ones.
  EXPECT_EQ(doc->GetSqlContent(), QStringLiteral("Education like '%本\\_科\\%%' ESCAPE '\\'"));
}

TEST_F(DocSearchBarTest, TheSelectedGroupBoundsASearchWhenAsked) {
  doc->mstrNodeIndexs = QStringLiteral("2,12");
  chooseField("姓名");
  typeValue(QStringLiteral("张"));
  // Group IDs alone do not narrow the search; they count only once chkShowSelGroup is ticked.
  EXPECT_EQ(doc->GetSqlContent(), QStringLiteral("Name like '%张%' ESCAPE '\\'"));
  doc->chkShowSelGroup->setChecked(true);
  EXPECT_EQ(doc->GetSqlContent(), QStringLiteral("Name like '%张%' ESCAPE '\\' and  GroupID In (2,12)"));
  typeValue(QStringLiteral("所有"));
  // Without a value the group part stands alone and still begins with its and, so whoever puts the
  // condition into a statement must allow for that.
  EXPECT_EQ(doc->GetSqlContent(), QStringLiteral(" and  GroupID In (2,12)"));
}

TEST_F(DocSearchBarTest, ANumberFieldRefusesWhatIsNoNumber) {
  chooseField("年龄");
  typeValue(QStringLiteral("30"));
  EXPECT_EQ(doc->GetSqlContent(), QStringLiteral("Age=30"));
  ModalDriver modal;
  // The answer is queued before GetSqlContent is called, because the message box opens inside that
  // call.
  modal.answer(QStringLiteral("年龄：“12abc”不是有效的数字，请重新输入！"), vbOK);
  typeValue(QStringLiteral("12abc"));
  // A refused search must not show the whole list: it matches nothing.
  EXPECT_EQ(doc->GetSqlContent(), QStringLiteral(" 1=0 "));
}

}  // namespace
