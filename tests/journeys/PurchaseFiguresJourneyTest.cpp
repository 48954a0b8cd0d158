// The purchase side of a trading office's day, as a buyer and a bookkeeper meet it: a vendor
// added in 操作 → 供应商管理, a receipt of three goods made on the vendor's 采购收货单 page into a
// warehouse picked from its list, the goods window's stock tab reading each good's quantity, a
// payment on the vendor's 付款单 page settling part of the receipt, and 应付款余额表 reading what
// is still owed to the vendor.
#include <QDate>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

#include "billwindow/dlgOrder.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "goods/frmGoods.h"
#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"
#include "reports/frmReport.h"
#include "system/SysSetting.h"

using namespace journey;

namespace {

class PurchaseFiguresJourney : public JourneyTest {
 protected:
  // 操作 → 供应商管理, the group 所有, and a vendor added with 增加: its name and contact typed into
  // the entry form, confirmed with 确定. The vendors' window, the new vendor its current row.
  frmDocument* addVendor(const QString& name) {
    if (!chooseMenu(mainWindow(), {QStringLiteral("操作"), QStringLiteral("供应商管理")})) return nullptr;
    auto* vendors = qobject_cast<dlgCustomer*>(topLevel(QStringLiteral("dlgCustomer")));
    if (!vendors) {
      ADD_FAILURE() << "no vendors' window";
      return nullptr;
    }
    frmDocument* w = vendors->Doc();
    if (!clickTreeItem(w->treeGroup, QStringLiteral("所有"))) return nullptr;
    modal.answerDialog(QStringLiteral("dlgInputEx"), [name](QDialog* d) {
      auto* dlg = static_cast<dlgInputEx*>(d);
      typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox, name);
      typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("LinkMan"))->txtBox, QStringLiteral("陈经理"));
      clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
      return d->result();
    });
    if (!clickToolButton(w->tbrTop[1], QStringLiteral("增加"))) return nullptr;
    const int row = gridRow(w->grdPage, QStringLiteral("供应商名称"), name);
    if (row < 0) {
      ADD_FAILURE() << "the vendor is not listed: " << shownRows(w->grdPage).join('\n').toStdString();
      return nullptr;
    }
    clickGridCell(w->grdPage, row, gridCol(w->grdPage, QStringLiteral("供应商名称")));
    return w;
  }

  // The statistics entry of 进销存分析, over yesterday to tomorrow, queried.
  frmReport* runStats(const QString& entry) {
    frmReport* stats = openStatsEntry(mainWindow(), QStringLiteral("进销存分析"), entry);
    if (!stats) return nullptr;
    const QDate today = QDate::currentDate();
    typeDateTime(stats->dtpStart[0], QDateTime(today.addDays(-1), QTime(0, 0, 0)));
    typeDateTime(stats->dtpEnd[0], QDateTime(today.addDays(1), QTime(23, 59, 59)));
    EXPECT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));
    return stats;
  }
};

// Ten at 2.50, twenty at 1.20 and four at 12.35 come to 98.40 on the receipt, of which the
// payment settles 60, leaving 38.40 owed.
TEST_F(PurchaseFiguresJourney, AReceiptFromANewVendorStocksTheGoodsAndIsPaidInPart) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, CostPrice, SalePrice) Values "
                                       "(9001, 1, 'LS01', '螺丝', '个', 2, 3), (9002, 1, 'LM01', '螺母', '个', 1, 2), "
                                       "(9003, 1, 'BS01', '扳手', '把', 9, 12)"),
                        warehouses()});
  frmDocument* w = addVendor(QStringLiteral("华南五金"));
  ASSERT_TRUE(w);
  EXPECT_EQ(fileValue("Select Code From Pub_Vender Where Name='华南五金'").toString(), QStringLiteral("GYS0001"));
  ASSERT_TRUE(clickTab(w->TabPropEx, QStringLiteral("采购收货单")));

  // 增加 on the page: the receiving warehouse picked from its list, three goods picked from the
  // goods pop-up, their quantities and prices typed, and 确定.
  const qint32 keyDownAppend = gSet.KeyDownAppend;
  gSet.KeyDownAppend = 1;  // the user's option: the down arrow on the last line adds one
  QString code, vender, warehouse, total;
  QStringList offered;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    vender = bill->CtrlItems()->GetItem(QStringLiteral("Vender"))->Text();
    ControlItem* ck = bill->CtrlItems()->GetItem(QStringLiteral("InCK"));
    if (!ck || !ck->cmbBox) {
      ADD_FAILURE() << "the receipt has no warehouse list";
      return 0;
    }
    click(ck->cmbBox);
    for (int i = 0; i < ck->cmbBox->count(); ++i) offered << ck->cmbBox->itemText(i);
    pickComboItem(ck->cmbBox, QStringLiteral("二号仓"));
    warehouse = ck->Text();
    FlexGrid* grid = bill->grdPage();
    if (!insertFirstLine(grid)) return 0;
    const struct {
      const char* name;
      const char* amount;
      const char* price;
    } lines[] = {{"螺丝", "10", "2.5"}, {"螺母", "20", "1.2"}, {"扳手", "4", "12.35"}};
    for (int i = 0; i < 3; ++i) {
      const int row = grid->FixedRows() + i;
      if (i > 0) pressKey(focused(grid), Qt::Key_Down);
      answerGoodsPopup(modal, QString::fromUtf8(lines[i].name));
      clickCellButton(grid, row, QStringLiteral("商品编码"));
      typeCells(grid, row, {{"数量", lines[i].amount}, {"原价", lines[i].price}});
    }
    code = bill->txtCode->text();
    total = bill->CtrlItems()->GetItem(QStringLiteral("TotalPrice"))->Text();
    modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
    clickWindowToolButton(d, QStringLiteral("OK"));
    return d->result();
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  gSet.KeyDownAppend = keyDownAppend;
  EXPECT_EQ(vender, QStringLiteral("华南五金"));
  EXPECT_EQ(offered, (QStringList{QStringLiteral("一号仓"), QStringLiteral("二号仓")}));
  EXPECT_EQ(warehouse, QStringLiteral("二号仓"));
  EXPECT_EQ(vb::Val(total), 98.4);
  ASSERT_FALSE(code.isEmpty());
  EXPECT_EQ(gridColumn(w->grdProp, QStringLiteral("单据编号")), QStringList{code});
  EXPECT_EQ(fileValue(QStringLiteral("Select TotalPrice From JXC_IOCK Where Code='%1'").arg(code)).toDouble(), 98.4);
  // The row the save wrote back reads the whole receipt open at once.
  const QStringList open = gridColumn(w->grdProp, QStringLiteral("未结金额"));
  ASSERT_EQ(open.size(), 1);
  EXPECT_EQ(vb::Val(open.front()), 98.4);

  // The goods window's stock tab: each good's quantity in the warehouse, read by its name.
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("操作"), QStringLiteral("商品管理")}));
  auto* goods = qobject_cast<frmGoods*>(topLevel(QStringLiteral("frmGoods")));
  ASSERT_TRUE(goods);
  ASSERT_TRUE(clickTreeItem(goods->treeGroup, QStringLiteral("所有")));
  const struct {
    const char* name;
    const char* stock;
  } stocked[] = {{"螺丝", "10"}, {"螺母", "20"}, {"扳手", "4"}};
  for (const auto& s : stocked) {
    const int row = gridRow(goods->grdPage, QStringLiteral("名称"), QString::fromUtf8(s.name));
    ASSERT_GE(row, goods->grdPage->FixedRows()) << s.name;
    clickGridCell(goods->grdPage, row, gridCol(goods->grdPage, QStringLiteral("名称")));
    ASSERT_TRUE(clickTab(goods->TabProp->tabBar(), QStringLiteral("库存信息")));
    FlexGrid* kc = goods->grdProp[0];
    const int at = gridRow(kc, QStringLiteral("仓库"), QStringLiteral("二号仓"));
    ASSERT_GE(at, kc->FixedRows()) << s.name << ": " << shownRows(kc).join('\n').toStdString();
    EXPECT_EQ(kc->TextMatrix(at, gridCol(kc, QStringLiteral("当前库存"))), QString::fromUtf8(s.stock)) << s.name;
    EXPECT_EQ(gridRow(kc, QStringLiteral("仓库"), QStringLiteral("一号仓")), -1) << s.name;
  }

  // 60 paid through a payment on the vendor's page, settling the receipt.
  ASSERT_TRUE(clickTab(w->TabPropEx, QStringLiteral("付款单")));
  const ReceiptSeen payment = addReceipt(modal, w, {{code.toUtf8().constData(), "60"}});
  EXPECT_EQ(payment.listed, QStringList{code});
  ASSERT_TRUE(payment.saved);
  EXPECT_EQ(fileValue(QStringLiteral("Select YSFMoney From JXC_IOCK Where Code='%1'").arg(code)).toDouble(), 60);

  // The receipt page reads what was paid and what is open; 应付款余额表 what is still owed.
  ASSERT_TRUE(clickTab(w->TabPropEx, QStringLiteral("采购收货单")));
  const int listed = gridRow(w->grdProp, QStringLiteral("单据编号"), code);
  ASSERT_GE(listed, 0) << shownRows(w->grdProp).join('\n').toStdString();
  EXPECT_EQ(vb::Val(w->grdProp->TextMatrix(listed, gridCol(w->grdProp, QStringLiteral("未结金额")))), 38.4);
  frmReport* stats = runStats(QStringLiteral("应付款余额表"));
  ASSERT_TRUE(stats);
  FlexGrid* g = stats->grdPage;
  const int owed = gridRow(g, QStringLiteral("供应商"), QStringLiteral("华南五金"));
  ASSERT_GE(owed, 0) << shownRows(g).join('\n').toStdString();
  EXPECT_EQ(vb::Val(g->TextMatrix(owed, gridCol(g, QStringLiteral("本期应付")))), 98.4);
  EXPECT_EQ(vb::Val(g->TextMatrix(owed, gridCol(g, QStringLiteral("本期已付")))), 60);
  EXPECT_EQ(vb::Val(g->TextMatrix(owed, gridCol(g, QStringLiteral("期末应付")))), 38.4);
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

// Three vendors listed by code; the third moved to the top with 顶部 stays there when the list
// is opened again.
TEST_F(PurchaseFiguresJourney, AVendorMovedToTheTopStaysThereWhenTheListIsOpenedAgain) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values (9101, 1, 'GYS0001', '甲五金'), "
                                       "(9102, 1, 'GYS0002', '乙五金'), (9103, 1, 'GYS0003', '丙五金')")});
  const auto openVendors = [this]() -> frmDocument* {
    if (!chooseMenu(mainWindow(), {QStringLiteral("操作"), QStringLiteral("供应商管理")})) return nullptr;
    auto* vendors = qobject_cast<dlgCustomer*>(topLevel(QStringLiteral("dlgCustomer")));
    if (!vendors || !clickTreeItem(vendors->Doc()->treeGroup, QStringLiteral("所有"))) return nullptr;
    return vendors->Doc();
  };
  const QString name = QStringLiteral("供应商名称");
  frmDocument* w = openVendors();
  ASSERT_TRUE(w);
  ASSERT_EQ(gridColumn(w->grdPage, name),
            (QStringList{QStringLiteral("甲五金"), QStringLiteral("乙五金"), QStringLiteral("丙五金")}));
  clickGridCell(w->grdPage, gridRow(w->grdPage, name, QStringLiteral("丙五金")), gridCol(w->grdPage, name));
  ASSERT_TRUE(clickToolButton(w->tbrTop[1], QStringLiteral("顶部")));
  const QStringList moved = {QStringLiteral("丙五金"), QStringLiteral("甲五金"), QStringLiteral("乙五金")};
  EXPECT_EQ(gridColumn(w->grdPage, name), moved);
  // Closed as its title bar's close button closes it, then opened again from the menu.
  QWidget* vendors = topLevel(QStringLiteral("dlgCustomer"));
  ASSERT_TRUE(vendors);
  vendors->close();
  ASSERT_FALSE(vendors->isVisible());

  w = openVendors();
  ASSERT_TRUE(w);
  EXPECT_EQ(gridColumn(w->grdPage, name), moved);
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

}  // namespace
