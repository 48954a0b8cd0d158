// Customers' pages and in-place work in the partner window: a customer's remark written on its
// page under the list, a company name corrected in the list's own cell, and the list's context
// menu listing the customers whose names occur twice.
#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class PartnerPagesJourney : public JourneyTest {
 protected:
  dlgCustomer* openCustomers() {
    QWidget* pane = findByName(mainWindow(), QStringLiteral("paneDoc"));
    QAbstractButton* line = pane ? buttonByText(pane, QStringLiteral("客户管理")) : nullptr;
    EXPECT_TRUE(line);
    if (!line) return nullptr;
    click(line);
    return qobject_cast<dlgCustomer*>(topLevel(QStringLiteral("dlgCustomer")));
  }
  // A right click on the cell, then the entry of the menu it opens.
  static bool chooseFromCellMenu(frmDocument* w, FlexGrid* grid, int row, int col, const QString& entry) {
    const GridSpot spot = gridCell(grid, row, col);
    if (!spot.widget) return false;
    QTest::mouseClick(spot.widget, Qt::RightButton, Qt::NoModifier, spot.pos);
    settle();
    QMenu* menu = w->CommandBars.data();
    if (!menu || !menu->isVisible()) return false;
    for (QAction* a : menu->actions()) {
      if (a->text() != entry) continue;
      if (!a->isEnabled()) return false;
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
      settle();
      return true;
    }
    return false;
  }
};

TEST_F(PartnerPagesJourney, RemarkOnItsPageCompanyInItsCellAndTwinNamesFromTheMenu) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values "
                                       "(1, 1, 'KH0001', '华东贸易'), (2, 1, 'KH0002', '东方物流'), "
                                       "(3, 1, 'KH0003', '华东贸易')")});
  dlgCustomer* partners = openCustomers();
  ASSERT_TRUE(partners);
  frmDocument* w = partners->Doc();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  const int nameCol = gridCol(w->grdPage, QStringLiteral("客户名称"));
  ASSERT_GT(nameCol, 0);
  ASSERT_EQ(gridColumn(w->grdPage, QStringLiteral("客户名称")).size(), 3);

  // The customer's remark, on its page under the list, saved with the page's button.
  const int row = gridRow(w->grdPage, QStringLiteral("客户名称"), QStringLiteral("东方物流"));
  clickGridCell(w->grdPage, row, nameCol);
  ASSERT_TRUE(clickTab(w->TabPropEx, QStringLiteral("备注")));
  ASSERT_TRUE(w->rtfProp->isVisible());
  const QString remark = QStringLiteral("O'Neil 说：下周回访");
  click(w->rtfProp);
  typeKeys(w->rtfProp, remark);
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("保存修改")));
  EXPECT_EQ(fileValue("Select Remark From Pub_Customer Where ID=2").toString(), remark);
  // Another customer's page shows that customer's remark, and back again.
  clickGridCell(w->grdPage, gridRow(w->grdPage, QStringLiteral("客户名称"), QStringLiteral("华东贸易")), nameCol);
  EXPECT_EQ(w->rtfProp->toPlainText(), QString());
  clickGridCell(w->grdPage, row, nameCol);
  EXPECT_EQ(w->rtfProp->toPlainText(), remark);

  // The company name corrected in the list's own cell.
  const int corpCol = gridCol(w->grdPage, QStringLiteral("公司名称"));
  ASSERT_GT(corpCol, 0);
  clickGridCell(w->grdPage, row, corpCol);
  pressKey(focused(w->grdPage), Qt::Key_F2);
  QWidget* editor = focused(w->grdPage);
  ASSERT_TRUE(editor) << "no cell editor opened";
  typeInto(editor, QStringLiteral("O'Neil & Co"), true);
  EXPECT_EQ(w->grdPage->TextMatrix(row, corpCol), QStringLiteral("O'Neil & Co"));
  EXPECT_EQ(fileValue("Select CorpName From Pub_Customer Where ID=2").toString(), QStringLiteral("O'Neil & Co"));

  // The list's menu finds the customers entered twice.
  ASSERT_TRUE(chooseFromCellMenu(w, w->grdPage, row, nameCol, QStringLiteral("查找名称相同")));
  EXPECT_EQ(gridColumn(w->grdPage, QStringLiteral("客户名称")),
            (QStringList{QStringLiteral("华东贸易"), QStringLiteral("华东贸易")}));
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
