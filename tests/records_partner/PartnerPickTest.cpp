// The partner window as the record picker of the record input dialog, its rights refusals and
// the refusal of a missing definition row.
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QLineEdit>
#include <QTabBar>
#include <QToolBar>

#include "common/CmdIds.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "input/dlgInputEx.h"
#include "objects/mdlObjectAddEdit.h"
#include "system/mdlObjectPick.h"
#include "records_partner/PartnerFixture.h"
#include "support/ModalDriver.h"
#include "support/StandInDesigner.h"
#include "support/TestRights.h"

class PartnerPickTest : public PartnerTest {
 protected:
  void TearDown() override {
    mdlDoc::SetRecordPickerFactory({});
    mdlDoc::SetRecordDialogFactory({});
    PartnerTest::TearDown();
  }
  // A new contract in its entry form, as the contracts' window opens it.
  std::unique_ptr<dlgInputEx> newContract() {
    // Contracts need approval; this form is built without its approval pages, so it is asked
    // for the plain contract form.
    testdb::Exec(*gDbSys, QStringLiteral("Update DBTblList Set NeedAuth=0 Where GridType=4001"));
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From HTB Where ID=0"));
    EXPECT_TRUE(rs) << gSys.DB->LastError().toStdString();
    auto dlg = std::make_unique<dlgInputEx>();
    dlg->Init(RecordOperType::Add, 4001, 0, nullptr, rs, QString(), nullptr, QStringLiteral("HT_Group"), 1212);
    dlg->show();
    QApplication::processEvents();
    EXPECT_TRUE(dlg->mCtrlItems) << "the form was not built";
    return dlg;
  }
  static QPushButton* lookupButton(dlgInputEx& dlg, const QString& field) {
    if (!dlg.mCtrlItems) return nullptr;
    for (ControlItem* item : dlg.mCtrlItems->Items())
      if (item->ControlType == CtrlCommandButton && item->FieldName.compare(field, Qt::CaseInsensitive) == 0)
        return item->cmdButton;
    return nullptr;
  }
};

TEST_P(PartnerPickTest, AContractsCustomerFieldPicksTheCustomerFoundInThePartnerWindow) {
  addCustomer(1, 2, QStringLiteral("华东贸易"));
  addCustomer(2, 3, QStringLiteral("华南物流"));
  addCustomer(3, 3, QStringLiteral("华东物流"));
  dlgCustomer::RegisterRecordPicker();
  bool pickerStillShown = true;
  QString pickerTitle;
  modal.answerDialog(QStringLiteral("dlgCustomer"), [&](QDialog* d) {
    auto* picker = dynamic_cast<dlgCustomer*>(d);
    EXPECT_NE(picker, nullptr);
    if (!picker) return int(QDialog::Rejected);
    picker->show();
    QApplication::processEvents();
    pickerTitle = picker->windowTitle();
    frmDocument* doc = picker->Doc();
    // The user searches the name and double-clicks the row found.
    doc->cmbField->setCurrentIndex(doc->cmbField->findText(QStringLiteral("客户名称")));
    doc->cmbField_Click();
    doc->cmbValue->setEditText(QStringLiteral("华东贸"));
    int key = 13;
    doc->cmbValue_KeyPress(key);
    EXPECT_EQ(listed(doc, "Name"), QStringList{QStringLiteral("华东贸易")});
    doc->grdPage->SetRow(doc->grdPage->FixedRows());
    doc->grdPage_DblClick();
    pickerStillShown = picker->isVisible();
    return picker->result();
  });

  std::unique_ptr<dlgInputEx> contract = newContract();
  QPushButton* button = lookupButton(*contract, QStringLiteral("Customer"));
  ASSERT_NE(button, nullptr);
  button->click();
  QApplication::processEvents();

  // Titled by the field's label.
  EXPECT_EQ(pickerTitle, QStringLiteral("客户"));
  EXPECT_FALSE(pickerStillShown) << "a single hand-over closes the picker";
  EXPECT_EQ(contract->mCtrlItems->GetItem(QStringLiteral("Customer"))->Text(), QStringLiteral("华东贸易"));
}

TEST_P(PartnerPickTest, RefusedOperationsOpenNoRecord) {
  addCustomer(1, 2, QStringLiteral("华东贸易"));
  exec(QStringLiteral("Insert Into Member (ID, GroupID, Code, Name) Values (1, 1, 'HY0001', '王五')"));
  mdlDoc::RegisterRecordInputDialog();
  int forms = 0;
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog*) {
    ++forms;
    return int(QDialog::Rejected);
  }).reusable();
  const QString denial = mdlRights::DenialText();

  // Adding a customer needs the add right of the customers' item (the rights are read when the
  // window opens).
  frmDocument* customers = open([](dlgCustomer& w) { w.Doc()->SetLoadAll(1); });
  RefuseOper(1213, 2);
  modal.answer(denial, vbOK);
  customers->WinCmdMsg(CmdId::Add);
  EXPECT_EQ(forms, 0);

  // Changing a member's card opens the member's record under the members' rights item: a user
  // who may not see members gets no form.
  dlgCustomer members;
  members.Init(3, nullptr);
  members.Doc()->SetLoadAll(1);
  members.show();
  QApplication::processEvents();
  RefuseOper(1189, 1);
  ASSERT_EQ(members.Doc()->grdPage->Rows(), members.Doc()->grdPage->FixedRows() + 1);
  members.Doc()->grdPage->SetRow(members.Doc()->grdPage->FixedRows());
  modal.answer(denial, vbOK);
  members.Doc()->WinCmdMsg(CmdId::CardChange);
  EXPECT_EQ(forms, 0);

  // With the right the card-change form opens.
  mdlRights::ResetRights();
  members.Doc()->WinCmdMsg(CmdId::CardChange);
  EXPECT_EQ(forms, 1);
}

TEST_P(PartnerPickTest, AMissingDefinitionRowIsRefusedAndForgetsThePreviousTable) {
  dlgCustomer w;
  w.Init(2, nullptr);
  ASSERT_EQ(w.Doc()->GetTableName(), QStringLiteral("Pub_Customer"));

  modal.answer(QStringLiteral("DBTblList中没有编号为999的定义，无法打开！"), vbOK);
  w.InitEx(999, QStringLiteral("DBTblList"), nullptr);
  EXPECT_FALSE(w.Doc()->IsDefined());
  EXPECT_EQ(w.Doc()->GetTableName(), QString());
  EXPECT_EQ(w.Doc()->GetTableGroup(), QString());
  EXPECT_EQ(w.Doc()->GetGridTye(), 0);
  // The window does not open: the caller's modal show returns at once.
  EXPECT_EQ(w.exec(), int(QDialog::Rejected));
  EXPECT_FALSE(w.isVisible());

  modal.answer(QStringLiteral("模块99没有定义，无法打开！"), vbOK);
  EXPECT_EQ(dlgCustomer::OpenModule(99), nullptr);

  // A later configuration that finds its row opens again.
  w.Init(2, nullptr);
  EXPECT_TRUE(w.Doc()->IsDefined());
  EXPECT_EQ(w.Doc()->GetTableName(), QStringLiteral("Pub_Customer"));
}

INSTANTIATE_TEST_SUITE_P(File, PartnerPickTest, ::testing::Values(Engine::File), EngineName);

TEST_P(PartnerPickTest, ExitClosesTheWholeWindow) {
  frmDocument* doc = open();
  ASSERT_TRUE(window->isVisible());
  QAction* exit = nullptr;
  for (QToolBar* bar : doc->tbrTop)
    if (!exit) exit = frmDocument::FindButton(bar, QStringLiteral("Exit"));
  ASSERT_NE(exit, nullptr);
  exit->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(window->isVisible());
}

// 设计 on the form page: once the designer closes, the form under the list shows the new layout
// with the current customer, not the layout the window was opened with.
// The navigation pane and 1189 share one partner window; 1213 opens a new one each time.
TEST_P(PartnerPickTest, SharedOpeningsReuseOneWindow) {
  QPointer<dlgCustomer> first = dlgCustomer::OpenModule(2);
  ASSERT_TRUE(first);
  EXPECT_EQ(dlgCustomer::OpenModule(2, QStringLiteral("客户管理")), first.data());
  // Another module takes the shared window's place.
  QPointer<dlgCustomer> members = dlgCustomer::OpenModule(3);
  ASSERT_TRUE(members);
  QApplication::processEvents();
  EXPECT_TRUE(!first || !first->isVisible());
  QPointer<dlgCustomer> a = dlgCustomer::OpenModule(2, QString(), 0, true, false);
  QPointer<dlgCustomer> b = dlgCustomer::OpenModule(2, QString(), 0, true, false);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.data(), b.data());
  EXPECT_NE(a.data(), members.data());
  for (dlgCustomer* w : {members.data(), a.data(), b.data()})
    if (w) w->close();
  QApplication::processEvents();
}

TEST_P(PartnerPickTest, TheFormPageShowsTheLayoutJustDesigned) {
  addCustomer(1, 2, QStringLiteral("华东贸易"));
  frmDocument* doc = open();
  doc->grdPage->SetRow(doc->grdPage->FixedRows());
  QApplication::processEvents();
  ASSERT_FALSE(doc->mColProp.isEmpty());
  doc->mcurProp = doc->mColProp.first();
  auto nameEdit = [doc] {
    return doc->picPropPanel ? doc->picPropPanel->findChild<QLineEdit*>(QStringLiteral("picPropPanelName")) : nullptr;
  };
  ASSERT_NE(nameEdit(), nullptr);
  const int top = nameEdit()->y();
  QStringList log;
  DocServices().LayoutDesigner = [&] { return std::make_unique<StandInDesigner>(1, &log); };
  ModalDriver modal;
  modal.answerDialog(QStringLiteral("StandInDesigner"), [](QDialog*) {
    testdb::Exec(*gDbSys, QStringLiteral("Update DBTblField Set Row=5 Where ObjID=2001 And Code='Name'"));
    return 0;
  });
  doc->tbrPropEx_ButtonClick(QStringLiteral("design"));
  DocServices().LayoutDesigner = nullptr;
  ASSERT_NE(nameEdit(), nullptr);
  EXPECT_GT(nameEdit()->y(), top);
  EXPECT_EQ(nameEdit()->text(), QStringLiteral("华东贸易"));
}

TEST_P(PartnerPickTest, PagesUnderTheListShowTheCurrentCustomer) {
  addCustomer(1, 2, QStringLiteral("华东贸易"));
  addCustomer(2, 2, QStringLiteral("东方物流"));
  frmDocument* doc = open();
  // The form, detail and remark pages, then the bill pages of the customer's sales kinds.
  ASSERT_EQ(doc->mColProp.size(), 12);
  EXPECT_EQ(doc->TabPropEx->tabText(0), QStringLiteral("基本信息"));
  const int row = doc->grdPage->FixedRows() + listed().indexOf(QStringLiteral("2"));
  ASSERT_GE(row, doc->grdPage->FixedRows());
  doc->grdPage->SetRow(row);
  QApplication::processEvents();
  auto* name = doc->picPropPanel ? doc->picPropPanel->findChild<QLineEdit*>(QStringLiteral("picPropPanelName")) : nullptr;
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), QStringLiteral("东方物流"));
}
