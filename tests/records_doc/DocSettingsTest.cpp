// Options of the record window remembered per module and restored when it opens again.
#include "records_doc/DocFixture.h"

TEST_F(DocTest, OptionsAndTheGroupAreRestoredWhenTheModuleOpensAgain) {
  frmDocument* first = open();
  first->txtPageSize->setText(QStringLiteral("50"));
  first->chkShowSum->setChecked(true);
  first->chkSelType->setChecked(false);
  first->chkShowSelGroup->setChecked(true);
  ASSERT_GT(first->cmbField->count(), 3);
  first->cmbField->setCurrentIndex(3);
  // A group below the opened levels of the tree.
  first->mCurGroupIndex = 11;
  close(first);

  frmDocument* again = open();
  EXPECT_EQ(again->txtPageSize->text(), "50");
  EXPECT_TRUE(again->chkShowSum->isChecked());
  EXPECT_FALSE(again->chkSelType->isChecked());
  EXPECT_TRUE(again->chkShowSelGroup->isChecked());
  EXPECT_EQ(again->cmbField->currentIndex(), 3);
  EXPECT_EQ(again->mCurGroupIndex, 11);
  EXPECT_EQ(column(again->grdPage, "Code"),
            QStringList({"E004", "E008", "E012", "E016", "E020", "E024"}));
  ASSERT_NE(again->treeGroup->currentItem(), nullptr);
  EXPECT_EQ(mdlIndex::NodeKey(again->treeGroup->currentItem()), "11K");
}

TEST_F(DocTest, TwoModulesKeepTheirOwnOptions) {
  execSys(QStringLiteral("Delete From SoftParm Where SoftID=3"));
  execSys(QStringLiteral("Insert Into SoftParm (SoftID, Caption, GridType, TableGroup, TableName, ViewName, ParentKey) "
                         "Values (3, '会员', 7001, 'RS_EmpGroup', 'RS_Employee', 'RS_Employee', 'GroupID')"));
  // A value stored under the window's name alone, as earlier versions stored it, stands for
  // a module until it has its own.
  mdlReg::SaveSettingValue(QStringLiteral("frmDocumentPageSize"), 80);

  frmDocument* members = open(3);
  EXPECT_EQ(members->txtPageSize->text(), "80");
  members->txtPageSize->setText(QStringLiteral("30"));
  members->chkShowSum->setChecked(true);
  close(members);

  frmDocument* staff = open(17);
  EXPECT_EQ(staff->txtPageSize->text(), "80");
  EXPECT_FALSE(staff->chkShowSum->isChecked());
  staff->txtPageSize->setText(QStringLiteral("50"));
  close(staff);

  EXPECT_EQ(open(3)->txtPageSize->text(), "30");
  EXPECT_EQ(open(17)->txtPageSize->text(), "50");
}

TEST_F(DocTest, AStoredOptionThatIsNoNumberIsToldAndTheDefaultStays) {
  mdlReg::SaveSettingValue(QStringLiteral("frmDocument17PageSize"), QStringLiteral("many"));
  modal.answer(QStringLiteral("类型不匹配"), vbOK);
  frmDocument* doc = open();
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  EXPECT_EQ(doc->txtPageSize->text(), "200");  // the box's own value
  EXPECT_TRUE(doc->IsLoaded());
}
