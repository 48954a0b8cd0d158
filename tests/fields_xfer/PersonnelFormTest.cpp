// The shipped personnel entry form: its coded combos show their lookup lists when they first get
// the focus, and the chosen entries are saved into the employee record and shown again.
#include <gtest/gtest.h>

#include <QComboBox>
#include <map>

#include "XferFixture.h"
#include "fields/mdlFieldEvents.h"
#include "fields/mdlFieldLayout.h"
#include "fields/mdlFieldXfer.h"
#include "lists/mdlCmbList.h"

namespace {

class PersonnelFormTest : public FieldPanelTest {
 protected:
  PersonnelFormTest() {
    exec(QStringLiteral("Delete From RS_Employee"));
    exec(QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (1, 1, 'E01', '张三')"));
    // Departments are the user's own: the shipped file has none.
    exec(QStringLiteral("Delete From Sys_UGroup"));
    exec(QStringLiteral("Insert Into Sys_UGroup (ID, ParentID, Code, Name) Values "
                        "(1, 0, '01', '总部'), (2, 1, '0101', '人事部')"));
    mdlSystem::InitSysComboList(gSys.DB.get());
  }

  // The form as the record window builds it from the shipped layout rows.
  void buildForm(ControlItems* form) {
    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral(
        "SELECT DBTblList.*, DBTblField.* FROM DBTblList INNER JOIN DBTblField ON "
        "DBTblList.ID = DBTblField.ObjID  Where DBTblField.ObjID=7001 Order By Row,Col"));
    ASSERT_TRUE(rs) << gDbSys->LastError().toStdString();
    mdlControl::InitControls(form, rs);
  }
  // The codes of the form's combo boxes, as the layout rows give them.
  QStringList comboCodes() {
    QStringList codes;
    RecordsetPtr rs = gDbSys->OpenRs(
        QStringLiteral("Select Code From DBTblField Where ObjID=7001 And Style=1 Order By Row,Col"));
    for (; rs && !rs->Eof(); rs->MoveNext()) codes << rs->Value(0).toString();
    return codes;
  }
  int focus(ControlItem* item) {
    qint32 parm = 0;
    mdlControl::CtrlItems_GotFocus(panel.get(), item, parm);
    return item->cmbBox->count();
  }
  static QStringList textsOf(const QComboBox* cmb) {
    QStringList t;
    for (int i = 0; i < cmb->count(); ++i) t << cmb->itemText(i);
    return t;
  }
  RecordsetPtr record() { return open(QStringLiteral("Select * From RS_Employee Where ID=1")); }
};

TEST_F(PersonnelFormTest, CodedCombosShowTheirListsAndSaveTheChosenEntry) {
  buildForm(panel.get());
  ASSERT_TRUE(errors.empty()) << errors.front().description.toStdString();
  const QStringList codes = comboCodes();
  ASSERT_EQ(codes.size(), 9);

  // Every combo is empty until its first focus, then shows its whole list.
  std::map<QString, QString> chosen;
  for (const QString& code : codes) {
    ControlItem* item = panel->GetItem(code);
    ASSERT_TRUE(item && item->cmbBox) << code.toStdString();
    EXPECT_EQ(item->cmbBox->count(), 0) << code.toStdString();
    EXPECT_GE(focus(item), 2) << code.toStdString();
    // A second focus does not add the entries again.
    const int n = item->cmbBox->count();
    EXPECT_EQ(focus(item), n) << code.toStdString();
    item->cmbBox->setCurrentIndex(n - 1);
    chosen[code] = item->cmbBox->itemText(n - 1);
  }
  // Lists of the catalogue and of the data file's dictionaries.
  EXPECT_EQ(textsOf(panel->GetItem(QStringLiteral("Sex"))->cmbBox),
            (QStringList{"男", "女"}));
  EXPECT_EQ(textsOf(panel->GetItem(QStringLiteral("ZZState"))->cmbBox),
            (QStringList{"在职", "离职", "复职"}));
  QComboBox headShip;
  mdlSystem::LoadCmbList(&headShip, QStringLiteral("HeadShip"), true);
  EXPECT_EQ(textsOf(panel->GetItem(QStringLiteral("HeadShip"))->cmbBox), textsOf(&headShip));

  RecordsetPtr rs = record();
  ASSERT_TRUE(mdlControl::SerialAdoRs(panel.get(), rs, false));
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();
  RecordsetPtr back = record();
  for (const auto& [code, text] : chosen)
    EXPECT_EQ(back->Value(code).toString(), text) << code.toStdString();

  // A fresh form shows the stored entries again, in lists loaded for that purpose.
  QWidget host2;
  host2.setObjectName(QStringLiteral("frmHost2"));
  ControlItems form;
  form.SetForm(&host2);
  form.SetRemarkTextBox(&host2, 3);
  buildForm(&form);
  ASSERT_TRUE(mdlControl::SerialAdoRs(&form, record(), true));
  for (const auto& [code, text] : chosen)
    EXPECT_EQ(form.GetItem(code)->Text(), text) << code.toStdString();
}

}  // namespace
