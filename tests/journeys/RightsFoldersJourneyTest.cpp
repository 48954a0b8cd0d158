// Users made in 用户设置 who may only look at staff records, or at customers: the goods, the
// bills and the stock bills are refused to them with the rights message, the navigation pane
// asks the customers' view right as the menus do, the stock stays where it was, and Admin
// still does each of these.
#include <QApplication>
#include <QToolBar>
#include <QTreeWidget>

#include "admin/dlgPerm.h"
#include "billwindow/dlgOrder.h"
#include "goods/frmGoods.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class RightsFoldersJourney : public JourneyTest {
 protected:

  // A customer with one delivery of 10 screws out of 一号仓, which a receipt of 50 filled: 40
  // are left.
  void customerWithADelivery() {
    execFile(dataFile(), journey::customerWithADelivery());
  }

  double stock() const {
    return fileValue(QStringLiteral("Select Amount From JXC_CKCJB Where CKName='一号仓' And CLCode='LS01'")).toDouble();
  }

  // 文件 → 用户设置, where `work` is done in the rights window; the captions of the rights tree's
  // folders, as the window listed them.
  QStringList inRightsWindow(const std::function<void(dlgPerm*)>& work) {
    QStringList folders;
    modal.answerDialog(QStringLiteral("dlgPerm"), [&](QDialog* d) {
      auto* perm = static_cast<dlgPerm*>(d);
      for (int i = 0; i < perm->treeRole->topLevelItemCount(); ++i) folders << perm->treeRole->topLevelItem(i)->text(0);
      work(perm);
      return d->result();
    });
    EXPECT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("文件"), QStringLiteral("用户设置")}));
    return folders;
  }

  // A visible window of the class whose caption holds the text; nullptr when none.
  static QWidget* shownWindow(const char* className, const QString& caption = QString()) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->inherits(className) && w->windowTitle().contains(caption)) return w;
    return nullptr;
  }

  // A click on the navigation pane's line of the caption.
  void clickPaneLine(const QString& caption) {
    QWidget* pane = findByName(mainWindow(), QStringLiteral("paneDoc"));
    QAbstractButton* line = pane ? buttonByText(pane, caption) : nullptr;
    ASSERT_TRUE(line) << "no line " << caption.toStdString() << " in the navigation pane";
    click(line);
  }
};

TEST_F(RightsFoldersJourney, AStaffViewerIsRefusedBillsTransfersAndGoodsAndAdminIsNot) {
  ASSERT_TRUE(startAndLogin());
  customerWithADelivery();
  const int goods = fileValue(QStringLiteral("Select Count(*) From Pub_CJB")).toInt();

  // 小李 may view staff records and nothing else; 小张 may besides view the customers and the
  // goods. The rights window lists the goods, bill and venue folders beside the staff ones.
  const QStringList folders = inRightsWindow([this](dlgPerm* perm) {
    EXPECT_GT(addViewOnlyUser(modal, perm, QStringLiteral("小李"), QStringLiteral("1192")), 0);
  });
  for (const char* folder : {"人事档案", "商品资料", "进销存单据", "客房餐饮"})
    EXPECT_TRUE(folders.contains(QString::fromUtf8(folder))) << folder << " is not in " << folders.join(',').toStdString();
  inRightsWindow([this](dlgPerm* perm) {
    const QList<int> rows = addUserWithItemRights(
        modal, perm, QStringLiteral("小张"),
        {{QStringLiteral("1192"), {QStringLiteral("R1")}}, {QStringLiteral("1213"), {QStringLiteral("R1")}},
         {QStringLiteral("1175"), {QStringLiteral("R1")}}});
    EXPECT_EQ(rows.count(-1), 0);
  });

  // 小李: 商品管理 and 调拨单 each end in the rights message, no window.
  switchUser(modal, mainWindow(), QStringLiteral("小李"));
  modal.answer(rightsDenial(QStringLiteral("小李")), vbOK);
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("操作"), QStringLiteral("商品管理")}));
  EXPECT_FALSE(shownWindow("frmGoods"));
  modal.answer(rightsDenial(QStringLiteral("小李")), vbOK);
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("操作"), QStringLiteral("调拨单")}));
  EXPECT_FALSE(shownWindow("dlgCustomer", QStringLiteral("调拨单")));

  // 小张 reads the customer's deliveries but may neither add nor delete one, nor open the
  // transfers, and the goods window refuses him an item.
  switchUser(modal, mainWindow(), QStringLiteral("小张"));
  frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("星光商贸"), QStringLiteral("销售出库单"));
  ASSERT_TRUE(w);
  modal.answer(rightsDenial(QStringLiteral("小张")), vbOK);
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  const int billRow = gridRow(w->grdProp, QStringLiteral("单据编号"), QStringLiteral("XSCK0001"));
  ASSERT_GE(billRow, w->grdProp->FixedRows());
  clickGridCell(w->grdProp, billRow, gridCol(w->grdProp, QStringLiteral("单据编号")));
  modal.answer(rightsDenial(QStringLiteral("小张")), vbOK);
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Delete")));
  w->window()->close();
  modal.answer(rightsDenial(QStringLiteral("小张")), vbOK);
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("操作"), QStringLiteral("调拨单")}));
  EXPECT_FALSE(shownWindow("dlgCustomer", QStringLiteral("调拨单")));
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("操作"), QStringLiteral("商品管理")}));
  auto* goodsWindow = qobject_cast<frmGoods*>(topLevel(QStringLiteral("frmGoods")));
  ASSERT_TRUE(goodsWindow);
  modal.answer(rightsDenial(QStringLiteral("小张")), vbOK);
  ASSERT_TRUE(clickToolButton(goodsWindow->tbrTop0, QStringLiteral("增加")));
  goodsWindow->close();

  const QString li = rightsDenial(QStringLiteral("小李")), zhang = rightsDenial(QStringLiteral("小张"));
  EXPECT_EQ(messages().filter(QStringLiteral("没有对该操作的权限")), (QStringList{li, li, zhang, zhang, zhang, zhang}));
  EXPECT_EQ(fileValue(QStringLiteral("Select Count(*) From JXC_IOCK Where Code='XSCK0001'")).toInt(), 1);
  EXPECT_EQ(fileValue(QStringLiteral("Select Count(*) From Pub_CJB")).toInt(), goods);
  EXPECT_DOUBLE_EQ(stock(), 40);

  // Admin adds and deletes the customer's deliveries, opens the transfers and adds goods.
  switchUser(modal, mainWindow(), QStringLiteral("Admin"));
  w = customerBillPage(mainWindow(), QStringLiteral("星光商贸"), QStringLiteral("销售出库单"));
  ASSERT_TRUE(w);
  bool billOpened = false;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    billOpened = billWindow(d) != nullptr;
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  EXPECT_TRUE(billOpened);
  clickGridCell(w->grdProp, gridRow(w->grdProp, QStringLiteral("单据编号"), QStringLiteral("XSCK0001")),
                gridCol(w->grdProp, QStringLiteral("单据编号")));
  modal.answer(QStringLiteral("确实要删除单据【编号=XSCK0001】的单据吗？"), vbYes);
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Delete")));
  EXPECT_EQ(fileValue(QStringLiteral("Select Count(*) From JXC_IOCK Where Code='XSCK0001'")).toInt(), 0);
  EXPECT_DOUBLE_EQ(stock(), 50);
  w->window()->close();
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("操作"), QStringLiteral("调拨单")}));
  EXPECT_TRUE(shownWindow("dlgCustomer", QStringLiteral("调拨单")));
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("操作"), QStringLiteral("商品管理")}));
  goodsWindow = qobject_cast<frmGoods*>(topLevel(QStringLiteral("frmGoods")));
  ASSERT_TRUE(goodsWindow);
  bool entryOpened = false;
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    entryOpened = true;
    d->reject();
    return int(QDialog::Rejected);
  });
  ASSERT_TRUE(clickToolButton(goodsWindow->tbrTop0, QStringLiteral("增加")));
  EXPECT_TRUE(entryOpened);
  EXPECT_EQ(messages().filter(QStringLiteral("没有对该操作的权限")).size(), 6);
}

// A user who may only view the deliveries opens a stored one from the customer's page (the view
// right opens the window) and saves neither a quantity changed from 10 to 3 nor the bill under
// a free number typed over 单据编号: each 确定 ends in the rights message, the window stays with
// what he typed, and the file keeps its bills, lines and stock. Admin saves both.
TEST_F(RightsFoldersJourney, AViewerOfDeliveriesSavesNoChangeAndNoCopyAndAdminSavesBoth) {
  ASSERT_TRUE(startAndLogin());
  customerWithADelivery();
  inRightsWindow([this](dlgPerm* perm) {
    const QList<int> rows =
        addUserWithItemRights(modal, perm, QStringLiteral("小李"),
                              {{QStringLiteral("1192"), {QStringLiteral("R1")}},
                               {QStringLiteral("1213"), {QStringLiteral("R1")}},
                               {QStringLiteral("1084"), {QStringLiteral("R1")}}});
    EXPECT_EQ(rows.count(-1), 0);
  });
  const auto stored = [this] {
    return fileRows(dataFile(), QStringLiteral("Select H.Code, L.Amount From JXC_IOCK H Inner Join JXC_IOCKCJB L On "
                                               "L.BillCode=H.Code Where H.OrderType=41 Order By H.Code"));
  };
  // The delivery XSCK0001 opened with 修改 from the customer's page, where `work` is done.
  const auto inDelivery = [this](const std::function<void(QDialog*, dlgOrder*)>& work) {
    frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("星光商贸"), QStringLiteral("销售出库单"));
    ASSERT_TRUE(w);
    const int row = gridRow(w->grdProp, QStringLiteral("单据编号"), QStringLiteral("XSCK0001"));
    ASSERT_GE(row, w->grdProp->FixedRows());
    bool opened = false;
    modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
      if (dlgOrder* bill = billWindow(d)) {
        opened = true;
        work(d, bill);
      }
      return d->result();
    });
    clickGridCell(w->grdProp, row, gridCol(w->grdProp, QStringLiteral("单据编号")));
    ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Edit")));
    EXPECT_TRUE(opened);
    w->window()->close();
  };
  const auto typeQuantity = [](dlgOrder* bill, const char* quantity) {
    FlexGrid* grid = bill->grdPage();
    typeCells(grid, gridRow(grid, QStringLiteral("商品编码"), QStringLiteral("LS01")), {{"数量", quantity}});
    return gridColumn(grid, QStringLiteral("数量"));
  };
  const auto codeField = [](dlgOrder* bill) { return headerField(bill, "Code"); };

  switchUser(modal, mainWindow(), QStringLiteral("小李"));
  const QString denial = rightsDenial(QStringLiteral("小李"));
  QStringList quantities;
  QString typedCode;
  bool openAfterEdit = false, openAfterCopy = false;
  inDelivery([&](QDialog* d, dlgOrder* bill) {
    quantities = typeQuantity(bill, "3");
    modal.answer(denial, vbOK);
    clickWindowToolButton(d, QStringLiteral("OK"));
    openAfterEdit = d->isVisible();
    QWidget* code = codeField(bill);
    if (!code) return;
    typeInto(code, QStringLiteral("XSCK0009"));
    modal.answer(denial, vbOK);
    clickWindowToolButton(d, QStringLiteral("OK"));
    openAfterCopy = d->isVisible();
    typedCode = code->property("text").toString();
    quantities << gridColumn(bill->grdPage(), QStringLiteral("数量"));
    modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbNo);
    clickWindowToolButton(d, QStringLiteral("Exit"));
  });
  EXPECT_TRUE(openAfterEdit);
  EXPECT_TRUE(openAfterCopy);
  EXPECT_EQ(quantities, (QStringList{QStringLiteral("3"), QStringLiteral("3")}));
  EXPECT_EQ(typedCode, QStringLiteral("XSCK0009"));
  EXPECT_EQ(messages().filter(QStringLiteral("没有对该操作的权限")), (QStringList{denial, denial}));
  EXPECT_EQ(stored(), QStringList{QStringLiteral("XSCK0001|10")});
  EXPECT_EQ(fileValue(QStringLiteral("Select Count(*) From JXC_IOCK")).toInt(), 2);
  EXPECT_EQ(fileValue(QStringLiteral("Select Count(*) From JXC_IOCKCJB")).toInt(), 2);
  EXPECT_DOUBLE_EQ(stock(), 40);

  // Admin: the quantity saved on the bill, then the bill saved again under the free number.
  switchUser(modal, mainWindow(), QStringLiteral("Admin"));
  inDelivery([&](QDialog* d, dlgOrder* bill) {
    typeQuantity(bill, "3");
    modal.answer(QStringLiteral("保存或修改单据成功！"), vbOK);
    clickWindowToolButton(d, QStringLiteral("OK"));
  });
  EXPECT_EQ(stored(), QStringList{QStringLiteral("XSCK0001|3")});
  EXPECT_DOUBLE_EQ(stock(), 47);
  inDelivery([&](QDialog* d, dlgOrder* bill) {
    if (QWidget* code = codeField(bill)) typeInto(code, QStringLiteral("XSCK0009"));
    modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
    clickWindowToolButton(d, QStringLiteral("OK"));
  });
  EXPECT_EQ(stored(), (QStringList{QStringLiteral("XSCK0001|3"), QStringLiteral("XSCK0009|3")}));
  EXPECT_DOUBLE_EQ(stock(), 44);
  EXPECT_EQ(messages().filter(QStringLiteral("没有对该操作的权限")).size(), 2);
  EXPECT_EQ(errorLog(), QString());
}

// The navigation pane opens the customers, members and contracts only for a user who may view
// them: the rights message and no window for one who may not; Admin as before. (A user who may
// only view the customers gets the list and is refused 增加: PartnerJourney.)
TEST_F(RightsFoldersJourney, TheNavigationPaneAsksTheViewRightOfItsModules) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '星光商贸')")});
  inRightsWindow([this](dlgPerm* perm) {
    EXPECT_GT(addViewOnlyUser(modal, perm, QStringLiteral("小李"), QStringLiteral("1192")), 0);
  });

  switchUser(modal, mainWindow(), QStringLiteral("小李"));
  for (const char* line : {"客户管理", "会员管理", "合同管理"}) {
    modal.answer(rightsDenial(QStringLiteral("小李")), vbOK);
    clickPaneLine(QString::fromUtf8(line));
    EXPECT_FALSE(shownWindow("dlgCustomer")) << line;
  }
  EXPECT_EQ(messages().filter(QStringLiteral("没有对该操作的权限")).size(), 3);

  switchUser(modal, mainWindow(), QStringLiteral("Admin"));
  frmDocument* w = choosePartner(mainWindow(), QStringLiteral("客户管理"), QStringLiteral("客户名称"), QStringLiteral("星光商贸"));
  ASSERT_TRUE(w);
  EXPECT_EQ(gridColumn(w->grdPage, QStringLiteral("客户名称")), QStringList{QStringLiteral("星光商贸")});
  EXPECT_EQ(messages().filter(QStringLiteral("没有对该操作的权限")).size(), 3);
}

}  // namespace
