// The not-null check of a panel, the next due date and the employee looked up by code.
#include <QApplication>

#include "fields/mdlFieldCheck.h"
#include "fields_click/ClickFixture.h"

using mdlControl::CalcNextDate;
using mdlControl::IsValidData;
using mdlControl::UpdateCtrlByEmpCode;

namespace {

using PanelCheckTest = FieldClickTest;

TEST_F(PanelCheckTest, OnlyTheFirstEmptyEnabledRequiredFieldIsReported) {
  add(CtrlTextBox, QStringLiteral("Remark"));                               // not required
  add(CtrlTextBox, QStringLiteral("Locked"), 1, true)->SetEnabled(false);    // disabled
  add(CtrlDTPicker, QStringLiteral("BirthDay"), 1, true);                    // a picker holds a date
  add(CtrlCheckBox, QStringLiteral("Flag"), 1, true);
  ControlItem* typed = add(CtrlComboBox, QStringLiteral("Nation"), 1, true);
  typed->cmbBox->setEditText(QStringLiteral("未列出的民族"));             // typed, not chosen: filled
  EXPECT_TRUE(IsValidData(panel.get()));

  ControlItem* name = add(CtrlTextBox, QStringLiteral("Name"), 1, true);
  name->SetText(QStringLiteral("   "));
  add(CtrlComboBox, QStringLiteral("Sex"), 1, true);
  host->show();
  modal.answer(QStringLiteral("Name*不能为空"), vbOK);
  EXPECT_FALSE(IsValidData(panel.get()));
  EXPECT_EQ(modal.shown().back().icon, vbExclamation);
  EXPECT_EQ(host->focusWidget(), name->mCtrl.data());

  name->SetText(QStringLiteral("张三"));
  modal.answer(QStringLiteral("Sex*不能为空"), vbOK);
  EXPECT_FALSE(IsValidData(panel.get()));
  EXPECT_TRUE(errors.empty());
}

// A required field laid out without a label is still named, and the save still stops.
TEST_F(PanelCheckTest, AFieldWithoutALabelIsNamedByItsCaption) {
  add(CtrlTextBox, QStringLiteral("Code"), 1);
  modal.answer(QStringLiteral("Code不能为空"), vbOK);
  EXPECT_FALSE(IsValidData(panel.get()));
}

TEST_F(PanelCheckTest, NextDateFromTheLastDateAndThePeriod) {
  ControlItem* last = add(CtrlTextBox, QStringLiteral("DateL"));
  ControlItem* period = add(CtrlTextBox, QStringLiteral("Period"));
  ControlItem* unit = add(CtrlTextBox, QStringLiteral("PeriodUnit"));
  ControlItem* next = add(CtrlTextBox, QStringLiteral("DateN"));
  const struct {
    const char* last;
    const char* period;
    const char* unit;
    const char* next;  // "-": unchanged
  } cases[] = {
      {"2024-01-31", "1", "月", "2024-02-29"},
      {"2023-02-28", "1", "年", "2024-02-28"},
      {"2024-02-29", "1", "年", "2025-02-28"},
      {"2024-12-30", "3", "日", "2025-01-02"},
      {"2024-01-01", "30", "小时", "2024-01-02 06:00:00"},
      {"2024-01-01", "2月", "月", "2024-03-01"},  // the leading number of the text
      {"2024-01-01", "0", "月", "-"},
      {"2024-01-01", "-2", "月", "-"},
      {"2024-01-01", "abc", "月", "-"},
      {"2024-01-01", "1", "周", "-"},
      {"", "1", "月", "-"},
      {"2024-13-01", "1", "月", "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.last) + " " + c.period + " " + c.unit);
    last->SetText(QString::fromUtf8(c.last));
    period->SetText(QString::fromUtf8(c.period));
    unit->SetText(QString::fromUtf8(c.unit));
    next->SetText(QStringLiteral("-"));
    CalcNextDate(panel.get());
    EXPECT_EQ(next->Text(), QString::fromUtf8(c.next));
  }
  // A panel without DateN is left alone.
  panel->Remove(QStringLiteral("DateN"));
  last->SetText(QStringLiteral("2024-01-01"));
  period->SetText(QStringLiteral("1"));
  unit->SetText(QStringLiteral("月"));
  CalcNextDate(panel.get());
}

TEST_F(PanelCheckTest, EmployeeCodeFillsNameAndDepartment) {
  exec(QStringLiteral("Delete From RS_Employee"));
  exec(QStringLiteral("Insert Into RS_Employee (ID, Code, Name, DepartMent, NewDepartMent) Values "
                      "(1, 'E01', '张三', '旧部门', '财务处'), (2, 'O''1', '李四', '', NULL)"));
  EXPECT_TRUE(UpdateCtrlByEmpCode(panel.get(), QStringLiteral("E01")));  // a panel without the fields
  ControlItem* man = add(CtrlTextBox, QStringLiteral("EmpMan"));
  ControlItem* dept = add(CtrlTextBox, QStringLiteral("DepartMent"));
  EXPECT_TRUE(UpdateCtrlByEmpCode(panel.get(), QStringLiteral("E01")));
  EXPECT_EQ(man->Text(), QStringLiteral("张三"));
  EXPECT_EQ(dept->Text(), QStringLiteral("财务处"));

  EXPECT_FALSE(UpdateCtrlByEmpCode(panel.get(), QStringLiteral("E99")));
  EXPECT_EQ(man->Text(), QStringLiteral("张三"));
  // A code with an apostrophe is looked up as typed; a Null department empties the field.
  EXPECT_TRUE(UpdateCtrlByEmpCode(panel.get(), QStringLiteral("O'1")));
  EXPECT_EQ(man->Text(), QStringLiteral("李四"));
  EXPECT_EQ(dept->Text(), QString());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
