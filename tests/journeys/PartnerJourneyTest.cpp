// Customers kept in their own window: 客户管理 opened from the navigation pane, a customer
// added and found again by the search bar, then picked into a new contract's customer field
// through the field's lookup button; a user who may only view customers is refused an add; with
// only own records open to change, another user's customer stays shut in the list's cells.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "input/dlgInputEx.h"
#include "admin/dlgPerm.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"
#include "system/dlgInputDB.h"

using namespace journey;

namespace {

class PartnerJourney : public JourneyTest {
 protected:
  // A line of the navigation pane's module bar.
  bool openModule(const QString& caption) { return clickModuleLine(mainWindow(), caption); }
  // Searches the partner list by a field the bar offers, with Enter.
  static void search(frmDocument* w, const QString& field, const QString& text) {
    ASSERT_TRUE(pickComboItem(w->cmbField, field));
    QWidget* box = w->cmbValue->isVisible() ? static_cast<QWidget*>(w->cmbValue) : w->txtValue;
    typeInto(box, text, true);
  }
  // The record window of the module among the main window's children.
  frmDocument* moduleWindow(qint32 softId) const {
    for (frmDocument* doc : mainWindow()->findChildren<frmDocument*>())
      if (doc->isVisible() && doc->SoftID() == softId) return doc;
    return nullptr;
  }
  // Adds a customer with "增加", its name and contact typed into the input dialog; the customer
  // just added is the current row, its form under the list.
  void addCustomer(frmDocument* w, const QString& name) {
    modal.answerDialog(QStringLiteral("dlgInputEx"), [name](QDialog* d) {
      auto* dlg = static_cast<dlgInputEx*>(d);
      typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox, name);
      typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("LinkMan"))->txtBox, QStringLiteral("王经理"));
      clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
      return d->result();
    });
    ASSERT_TRUE(clickToolButton(w->tbrTop[1], QStringLiteral("增加")));
    auto* shown = find<QLineEdit>(w->picPropPanel, QStringLiteral("picPropPanelName"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(), name);
  }
  // 客户管理 opened from the module bar and 华东贸易公司 added under 所有; the window.
  dlgCustomer* openWithOneCustomer() {
    if (!openModule(QStringLiteral("客户管理"))) return nullptr;
    auto* partners = qobject_cast<dlgCustomer*>(topLevel(QStringLiteral("dlgCustomer")));
    EXPECT_TRUE(partners);
    if (!partners) return nullptr;
    EXPECT_TRUE(clickTreeItem(partners->Doc()->treeGroup, QStringLiteral("所有")));
    addCustomer(partners->Doc(), QStringLiteral("华东贸易公司"));
    return partners;
  }
  static QPushButton* lookupButton(dlgInputEx* dlg, const QString& field) {
    for (ControlItem* item : dlg->mCtrlItems->Items())
      if (item->ControlType == CtrlCommandButton && item->FieldName.compare(field, Qt::CaseInsensitive) == 0)
        return item->cmdButton;
    return nullptr;
  }
};

TEST_F(PartnerJourney, CustomerAddedFoundAndPickedIntoAContract) {
  ASSERT_TRUE(startAndLogin());

  // 客户管理 opens the customers in a window of their own beside the staff list.
  ASSERT_TRUE(openModule(QStringLiteral("客户管理")));
  auto* partners = qobject_cast<dlgCustomer*>(topLevel(QStringLiteral("dlgCustomer")));
  ASSERT_TRUE(partners);
  EXPECT_EQ(partners->windowTitle(), QStringLiteral("客户管理"));
  frmDocument* w = partners->Doc();
  EXPECT_TRUE(recordWindow()) << "the running module's window stays";
  // Chosen again in the navigation pane, 客户管理 brings the same window forward.
  ASSERT_TRUE(openModule(QStringLiteral("客户管理")));
  int partnerWindows = 0;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t->objectName() == QStringLiteral("dlgCustomer") && t->isVisible()) ++partnerWindows;
  EXPECT_EQ(partnerWindows, 1);
  EXPECT_EQ(topLevel(QStringLiteral("dlgCustomer")), partners);

  // A region under the top group, and two customers filed under it.
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  modal.answerDialog(QStringLiteral("dlgInputDB"), [](QDialog* d) {
    auto* dlg = static_cast<dlgInputDB*>(d);
    typeInto(dlg->txtName, QStringLiteral("华东"));
    click(dlg->cmdOK);
    return d->result();
  });
  ASSERT_TRUE(clickToolButton(w->tbrGroup, QStringLiteral("下级")));
  ASSERT_TRUE(treeItem(w->treeGroup, QStringLiteral("华东")));
  for (const QString& name : {QStringLiteral("华东贸易公司"), QStringLiteral("东方物流")}) addCustomer(w, name);
  EXPECT_EQ(fileValue("Select Code From Pub_Customer Where Name='华东贸易公司'").toString(), QStringLiteral("KH0001"));
  EXPECT_EQ(fileValue("Select G.Name From Pub_Customer C, Pub_CusGroup G Where G.ID=C.GroupID And C.Name='东方物流'")
                .toString(),
            QStringLiteral("华东"));
  EXPECT_EQ(gridColumn(w->grdPage, QStringLiteral("客户名称")).size(), 2);
  // The chosen customer's form under the list.
  for (const QString& name : {QStringLiteral("华东贸易公司"), QStringLiteral("东方物流")}) {
    clickGridCell(w->grdPage, gridRow(w->grdPage, QStringLiteral("客户名称"), name),
                  gridCol(w->grdPage, QStringLiteral("客户名称")));
    auto* shown = find<QLineEdit>(w->picPropPanel, QStringLiteral("picPropPanelName"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(), name);
  }

  // Found by a part of its name.
  search(w, QStringLiteral("客户名称"), QStringLiteral("贸易"));
  EXPECT_EQ(gridColumn(w->grdPage, QStringLiteral("客户名称")), QStringList{QStringLiteral("华东贸易公司")});
  EXPECT_EQ(w->lblPageInfo->text(), QStringLiteral("当前页[1]共[1]页：共[1]条记录"));

  // A new contract in 合同管理: its customer comes from the partner window's list.
  partners->close();
  settle();
  ASSERT_TRUE(openModule(QStringLiteral("合同管理")));
  frmDocument* contracts = moduleWindow(4);
  ASSERT_TRUE(contracts);
  EXPECT_EQ(contracts->windowTitle(), QStringLiteral("合同管理"));
  ASSERT_TRUE(clickTreeItem(contracts->treeGroup, QStringLiteral("所有")));
  QString pickerTitle;
  modal.answerDialog(QStringLiteral("dlgCustomer"), [&pickerTitle](QDialog* d) {
    auto* picker = static_cast<dlgCustomer*>(d);
    pickerTitle = picker->windowTitle();
    frmDocument* list = picker->Doc();
    // The list is empty until a group or a search chooses records.
    search(list, QStringLiteral("客户名称"), QStringLiteral("东方"));
    const int row = gridRow(list->grdPage, QStringLiteral("客户名称"), QStringLiteral("东方物流"));
    EXPECT_GE(row, 1);
    doubleClickGridCell(list->grdPage, row, gridCol(list->grdPage, QStringLiteral("客户名称")));
    return d->result();
  });
  QString picked;
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox, QStringLiteral("仓储合同"));
    QPushButton* button = lookupButton(dlg, QStringLiteral("Customer"));
    EXPECT_TRUE(button);
    if (button) click(button);
    picked = dlg->mCtrlItems->GetItem(QStringLiteral("Customer"))->Text();
    clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
    return d->result();
  });
  ASSERT_TRUE(clickToolButton(contracts->tbrTop[1], QStringLiteral("增加")));
  EXPECT_EQ(pickerTitle, QStringLiteral("客户"));
  EXPECT_EQ(picked, QStringLiteral("东方物流"));
  EXPECT_EQ(fileValue("Select Customer From HTB Where Name='仓储合同'").toString(), QStringLiteral("东方物流"));
  EXPECT_EQ(gridColumn(contracts->grdPage, QStringLiteral("客户")), QStringList{QStringLiteral("东方物流")});
  EXPECT_EQ(errorLog(), QString());
}

// 小王 may view customers but not their protected columns. While he works, an administrator at
// another workstation protects 联系人 (the setting already protects 电话): the customer window
// 小王 opens next, without logging in again, shows no contact, though he read it in the window
// he opened before.
TEST_F(PartnerJourney, AColumnProtectedDuringASessionIsHiddenInTheNextWindow) {
  ASSERT_TRUE(startAndLogin());
  dlgCustomer* partners = openWithOneCustomer();
  ASSERT_TRUE(partners);
  const QString protectedCode = QStringLiteral("fieldcrypt") + QString::number(partners->Doc()->GetGridTye());
  partners->close();
  settle();
  execFile(dataFile(), {QStringLiteral("Delete From Pub_ParmSet Where Code='") + protectedCode + QLatin1Char('\''),
                        QStringLiteral("Insert Into Pub_ParmSet (ParentID, Code, Value) Values (0, '") + protectedCode +
                            QStringLiteral("', 'Tel|')")});
  modal.answerDialog(QStringLiteral("dlgPerm"), [this](QDialog* d) {
    EXPECT_GT(addViewOnlyUser(modal, static_cast<dlgPerm*>(d), QStringLiteral("小王"), QStringLiteral("1213")), 0);
    return d->result();
  });
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("文件"), QStringLiteral("用户设置")}));
  closeProgram();
  ASSERT_TRUE(startAndLogin(QStringLiteral("小王")));

  // What 小王 reads in the customer window he opens from the module bar: its list's visible cells.
  auto openAndRead = [&] {
    EXPECT_TRUE(openModule(QStringLiteral("客户管理")));
    auto* window = qobject_cast<dlgCustomer*>(topLevel(QStringLiteral("dlgCustomer")));
    EXPECT_TRUE(window && clickTreeItem(window->Doc()->treeGroup, QStringLiteral("所有")));
    const QString read = window ? shownRows(window->Doc()->grdPage).join(QLatin1Char('\n')) : QString();
    if (window) window->close();
    settle();
    return read;
  };
  EXPECT_TRUE(openAndRead().contains(QStringLiteral("王经理")));
  // The administrator's copy stores the protection as its design command does.
  execFile(dataFile(), {QStringLiteral("Update Pub_ParmSet Set Value='Tel|LinkMan|' Where Code='") + protectedCode +
                        QLatin1Char('\'')});
  const QString read = openAndRead();
  EXPECT_TRUE(read.contains(QStringLiteral("华东贸易公司"))) << read.toStdString();
  EXPECT_FALSE(read.contains(QStringLiteral("王经理"))) << read.toStdString();
}

TEST_F(PartnerJourney, UserWhoMayOnlyViewCustomersIsRefusedAnAdd) {
  ASSERT_TRUE(startAndLogin());
  // 文件 → 用户设置: a new user who may view customers and do nothing else.
  modal.answerDialog(QStringLiteral("dlgPerm"), [this](QDialog* d) {
    EXPECT_GT(addViewOnlyUser(modal, static_cast<dlgPerm*>(d), QStringLiteral("小王"), QStringLiteral("1213")), 0)
        << "客户管理 is an item of the rights tree";
    return d->result();
  });
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("文件"), QStringLiteral("用户设置")}));
  switchUser(modal, mainWindow(), QStringLiteral("小王"));

  ASSERT_TRUE(openModule(QStringLiteral("客户管理")));
  auto* partners = qobject_cast<dlgCustomer*>(topLevel(QStringLiteral("dlgCustomer")));
  ASSERT_TRUE(partners);
  const QString denial = QStringLiteral("用户小王没有对该操作的权限，请联系管理员为您开通权限！\r\r") +
                         QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
  modal.answer(denial, vbOK);
  ASSERT_TRUE(clickToolButton(partners->Doc()->tbrTop[1], QStringLiteral("增加")));
  EXPECT_EQ(messages().value(messages().size() - 1), denial);
  EXPECT_EQ(fileValue("Select Count(*) From Pub_Customer").toInt(), 0);
}

// With "无审核权限仅能修改删除自己的单据" on, a user without the audit right cannot rename another
// user's customer in the list's own cell: the cell stays shut with the owner's name and the data
// file keeps the old name. His own customer he renames there.
TEST_F(PartnerJourney, OnlyOwnCustomersAreRenamedInTheList) {
  ASSERT_TRUE(startAndLogin());
  dlgCustomer* partners = openWithOneCustomer();
  ASSERT_TRUE(partners);
  EXPECT_EQ(fileValue("Select BillMan From Pub_Customer Where Name='华东贸易公司'").toString(), QStringLiteral("Admin"));
  partners->close();
  settle();

  // 文件 → 用户设置: 小王 may view, add and change customers, but not approve them.
  modal.answerDialog(QStringLiteral("dlgPerm"), [this](QDialog* d) {
    EXPECT_GT(addUserWithRights(modal, static_cast<dlgPerm*>(d), QStringLiteral("小王"), QStringLiteral("1213"),
                                {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")}),
              0);
    return d->result();
  });
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("文件"), QStringLiteral("用户设置")}));
  // The option is a parameter row of the data file, as the options window stores it (the
  // window's tree leads to no page that shows its box); the program reads it when it starts.
  execFile(dataFile(), {"Delete From Pub_ParmSet Where Code='OnlyOperMe'",
                        "Insert Into Pub_ParmSet (ParentID, ID, Code, Value) Values (0, 0, 'OnlyOperMe', '1')"});
  closeProgram();
  ASSERT_TRUE(startAndLogin(QStringLiteral("小王")));

  ASSERT_TRUE(openModule(QStringLiteral("客户管理")));
  partners = qobject_cast<dlgCustomer*>(topLevel(QStringLiteral("dlgCustomer")));
  ASSERT_TRUE(partners);
  frmDocument* w = partners->Doc();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  addCustomer(w, QStringLiteral("东方物流"));
  EXPECT_EQ(fileValue("Select BillMan From Pub_Customer Where Name='东方物流'").toString(), QStringLiteral("小王"));
  const int nameCol = gridCol(w->grdPage, QStringLiteral("客户名称"));
  ASSERT_GT(nameCol, 0);

  // Admin's customer: neither F2 nor a typed letter opens its cell, and Enter stores nothing.
  const QString locked = QStringLiteral("该单据由[Admin]制作，只有具有审核权限能够修改其他人的信息，无审核权限只能修改自己的信息！");
  const int shown = int(messages().size());
  int row = gridRow(w->grdPage, QStringLiteral("客户名称"), QStringLiteral("华东贸易公司"));
  ASSERT_GT(row, 0);
  clickGridCell(w->grdPage, row, nameCol);
  modal.answer(locked, vbOK);
  pressKey(focused(w->grdPage), Qt::Key_F2);
  modal.answer(locked, vbOK);
  typeKeys(focused(w->grdPage), QStringLiteral("X"));
  pressKey(focused(w->grdPage), Qt::Key_Return);
  EXPECT_EQ(messages().mid(shown), (QStringList{locked, locked}));
  EXPECT_EQ(w->grdPage->TextMatrix(row, nameCol), QStringLiteral("华东贸易公司"));
  EXPECT_EQ(fileValue("Select Name From Pub_Customer Where BillMan='Admin'").toString(), QStringLiteral("华东贸易公司"));

  // His own customer: F2, the new name, Enter.
  row = gridRow(w->grdPage, QStringLiteral("客户名称"), QStringLiteral("东方物流"));
  ASSERT_GT(row, 0);
  clickGridCell(w->grdPage, row, nameCol);
  pressKey(focused(w->grdPage), Qt::Key_F2);
  QWidget* editor = focused(w->grdPage);
  ASSERT_TRUE(editor) << "no cell editor opened";
  typeInto(editor, QStringLiteral("东方物流集团"), true);
  EXPECT_EQ(w->grdPage->TextMatrix(row, nameCol), QStringLiteral("东方物流集团"));
  EXPECT_EQ(fileValue("Select Name From Pub_Customer Where BillMan='小王'").toString(), QStringLiteral("东方物流集团"));
  EXPECT_EQ(messages().mid(shown), (QStringList{locked, locked}));
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
