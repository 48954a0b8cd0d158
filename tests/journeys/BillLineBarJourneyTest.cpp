// The line toolbar of a purchase receipt as a clerk uses it: lines added and deleted with its
// buttons, then goods lines imported from a CSV file of codes and quantities through the import
// window, read back in the line grid with the bill's total, and saved.
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include "billwindow/dlgOrder.h"
#include "exchange/dlgImpData.h"
#include "fields/ControlItems.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class BillLineBarJourney : public JourneyTest {};

TEST_F(BillLineBarJourney, AReceiptsLinesAddedDeletedAndImportedFromAFile) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values (1, 1, 'GYS0001', '华南五金')"),
                        screwAndNutGoods(), warehouses()});
  const QString csv = QDir(install.root()).filePath(QStringLiteral("到货清单.csv"));
  {
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("商品编码,数量\nLS01,10\nLM01,20\nXX99,5\n");
  }
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("操作"), QStringLiteral("供应商管理")}));
  auto* vendors = qobject_cast<dlgCustomer*>(topLevel(QStringLiteral("dlgCustomer")));
  ASSERT_TRUE(vendors);
  frmDocument* w = vendors->Doc();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  clickGridCell(w->grdPage, gridRow(w->grdPage, QStringLiteral("供应商名称"), QStringLiteral("华南五金")),
                gridCol(w->grdPage, QStringLiteral("供应商名称")));
  ASSERT_TRUE(clickTab(w->TabPropEx, QStringLiteral("采购收货单")));

  int afterAdd = -1, afterDelete = -1;
  QStringList names, amounts, previewTitles;
  QString total;
  QStringList summary;
  modal.answer(QStringLiteral("删除下列行："), vbYes, ModalDriver::Contains);
  modal.answerFile(QStringLiteral("选择导入文件"), csv);
  collectMessages(modal, QStringLiteral("成功导入"), &summary);
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    auto* bill = qobject_cast<dlgOrder*>(d);
    if (!bill) return 0;
    if (QWidget* vender = headerField(bill, "Vender")) typeInto(vender, QStringLiteral("华南五金"));
    if (QWidget* ck = headerField(bill, "InCK")) chooseWarehouse(ck, QStringLiteral("一号仓"));
    FlexGrid* grid = bill->grdPage();

    // 增加 gives a line; the line chosen, 删除 takes it away after asking.
    clickToolButton(bill->tbrProp, QStringLiteral("增加"));
    afterAdd = grid->Rows() - grid->FixedRows();
    clickGridCell(grid, grid->FixedRows(), gridCol(grid, QStringLiteral("商品编码")));
    clickToolButton(bill->tbrProp, QStringLiteral("删除"));
    afterDelete = grid->Rows() - grid->FixedRows();

    // 导入: the import window, a CSV file chosen with its browse button, then its 导入.
    clickToolButton(bill->tbrProp, QStringLiteral("导入"));
    auto* imp = qobject_cast<dlgImpData*>(topLevel(QStringLiteral("dlgImpData")));
    if (!imp) {
      ADD_FAILURE() << "no import window";
      return 0;
    }
    click(imp->optDbType[2]);
    click(imp->cmdBrow);
    for (int c = imp->grdTbl->FixedCols(); c < imp->grdTbl->Cols(); ++c) previewTitles << imp->grdTbl->TextMatrix(0, c);
    clickToolButton(imp->tbrTop, QStringLiteral("导入"));
    clickToolButton(imp->tbrTop, QStringLiteral("退出"));

    names = gridColumn(grid, QStringLiteral("商品名称"));
    amounts = gridColumn(grid, QStringLiteral("数量"));
    if (ControlItem* it = bill->CtrlItems()->GetItem(QStringLiteral("TotalPrice"))) total = it->Text();
    clickWindowToolButton(d, QStringLiteral("OK"));
    return d->result();
  });
  modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));

  EXPECT_EQ(afterAdd, 1);
  EXPECT_EQ(afterDelete, 0);
  // The file's titles are the line grid's captions: matched as read.
  EXPECT_EQ(previewTitles, (QStringList{QStringLiteral("商品编码"), QStringLiteral("数量")}));
  EXPECT_EQ(summary, QStringList{QStringLiteral("成功导入2条记录!\r以下编码 XX99 在系统中的基本商品资料不存在，无法导入!")});
  EXPECT_EQ(names, (QStringList{QStringLiteral("螺丝"), QStringLiteral("螺母")}));
  EXPECT_EQ(amounts, (QStringList{QStringLiteral("10"), QStringLiteral("20")}));
  // Received at cost: 10 x 2 + 20 x 1.
  EXPECT_EQ(total, QStringLiteral("40"));
  EXPECT_EQ(fileValue(QStringLiteral("Select Count(*) From JXC_IOCKCJB")).toInt(), 2);
  EXPECT_DOUBLE_EQ(fileValue(QStringLiteral("Select Amount From JXC_CKCJB Where CLCode='LM01'")).toDouble(), 20);
  EXPECT_DOUBLE_EQ(fileValue(QStringLiteral("Select TotalPrice From JXC_IOCK Where OrderType=31")).toDouble(), 40);
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
