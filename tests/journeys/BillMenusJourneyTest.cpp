// The bill window's menus as a clerk uses them: the line grid's context menu opened with the
// right mouse button on a line of a purchase receipt, its 删除 taking that line away, and the
// save key (F9) storing what is left.
#include <QMenu>
#include <QTest>

#include "billwindow/dlgOrder.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "system/SysSetting.h"

using namespace journey;

namespace {

class BillMenusJourney : public JourneyTest {};

TEST_F(BillMenusJourney, TheLineMenuDeletesALineAndF9SavesWhatIsLeft) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values (3, 1, 'GYS0003', '北方电器')"),
                        QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values "
                                       "(9101, 'DX01', '电线', '卷', 2, 3), (9102, 'CZ01', '插座', '个', 1, 2)"),
                        warehouses()});
  const qint32 keyDownAppend = gSet.KeyDownAppend;
  gSet.KeyDownAppend = 1;
  frmDocument* w = openVendorPage(mainWindow(), QStringLiteral("北方电器"), QStringLiteral("采购收货单"));
  ASSERT_TRUE(w);

  QStringList namesBefore, namesAfter, amountsAfter;
  QString totalBefore, totalAfter, question;
  QStringList sumsBefore;
  bool chosen = false;
  modal.on(QStringLiteral("the delete question"),
           [](const ModalRequest& r) { return r.text.contains(QStringLiteral("删除下列行")); },
           [&](const ModalRequest& r) {
             question = r.text;
             return ModalAnswer{vbYes};
           });
  modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    auto* bill = qobject_cast<dlgOrder*>(d);
    if (!bill) return 0;
    if (QWidget* vender = headerField(bill, "Vender")) typeInto(vender, QStringLiteral("北方电器"));
    if (QWidget* ck = headerField(bill, "InCK")) chooseWarehouse(ck, QStringLiteral("一号仓"));
    FlexGrid* grid = bill->grdPage();
    const int codeCol = gridCol(grid, QStringLiteral("商品编码"));
    // The first line by Insert in the empty grid, the second by the down arrow on the last line.
    if (!insertFirstLine(grid)) return 0;
    const int first = grid->FixedRows();
    typeCells(grid, first, {{"商品编码", "DX01"}, {"数量", "10"}, {"原价", "2"}, {"折扣", "1"}});
    clickGridCell(grid, first, codeCol);
    pressKey(focused(grid), Qt::Key_Down);
    typeCells(grid, first + 1, {{"商品编码", "CZ01"}, {"数量", "20"}, {"原价", "2"}, {"折扣", "1"}});
    namesBefore = gridColumn(grid, QStringLiteral("商品名称"));
    if (QWidget* sum = headerField(bill, "TotalPrice")) totalBefore = sum->property("text").toString();
    sumsBefore = gridColumn(grid, QStringLiteral("金额"));

    // The first line chosen, then its context menu's 删除.
    const int nameCol = gridCol(grid, QStringLiteral("商品名称"));
    clickGridCell(grid, first, nameCol);
    chosen = chooseFromCellMenu(d, grid, first, nameCol, QStringLiteral("删除"));
    namesAfter = gridColumn(grid, QStringLiteral("商品名称"));
    amountsAfter = gridColumn(grid, QStringLiteral("数量"));
    if (QWidget* sum = headerField(bill, "TotalPrice")) totalAfter = sum->property("text").toString();

    // F9 saves the bill; then the window is left.
    pressKey(focused(grid), Qt::Key_F9);
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  gSet.KeyDownAppend = keyDownAppend;

  EXPECT_EQ(namesBefore, (QStringList{QStringLiteral("电线"), QStringLiteral("插座")}));
  EXPECT_EQ(sumsBefore, (QStringList{QStringLiteral("20"), QStringLiteral("40")}));
  EXPECT_EQ(totalBefore, QStringLiteral("60"));
  EXPECT_TRUE(chosen) << "no 删除 in the line grid's context menu";
  EXPECT_FALSE(question.isEmpty());
  EXPECT_EQ(namesAfter, QStringList{QStringLiteral("插座")});
  EXPECT_EQ(amountsAfter, QStringList{QStringLiteral("20")});
  EXPECT_EQ(totalAfter, QStringLiteral("40"));
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select CLCode, Amount From JXC_IOCKCJB")),
            QStringList{QStringLiteral("CZ01|20")});
  EXPECT_DOUBLE_EQ(fileValue(QStringLiteral("Select Amount From JXC_CKCJB Where CLCode='CZ01'")).toDouble(), 20);
  EXPECT_FALSE(fileValue(QStringLiteral("Select Amount From JXC_CKCJB Where CLCode='DX01'")).isValid());
  modal.expectAllUsed();
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
