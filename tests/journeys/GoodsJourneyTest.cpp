// Goods kept in the goods window: 商品管理 opened from the 操作 menu, a goods group made, a goods
// item with its price added into it, a picture added to it, the item dragged into another
// group, found again by the search bar, and its label printed and exported to PDF. A code another
// item holds refused in the entry form; a component deleted from the bill-of-materials tab.
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "goods/frmGoods.h"
#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"
#include "reports_extras/ExtrasTools.h"
#include "support/PdfText.h"
#include "support/ZbarDecode.h"
#include "system/SoftParm.h"
#include "system/dlgInputDB.h"

using namespace journey;

namespace {

class GoodsJourney : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    // The shipped templates, the goods labels among them.
    ASSERT_TRUE(installShippedReports());
  }
  // The group tree shows codes before the names ("01|五金"): the node whose name is `name`.
  static QString groupText(QTreeWidget* tree, const QString& name) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->text(0).section(QLatin1Char('|'), -1) == name) return (*it)->text(0);
    return name;
  }
};

TEST_F(GoodsJourney, GoodsItemWithPriceAddedIntoANewGroupAndFoundAgain) {
  ASSERT_TRUE(startAndLogin());
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("操作"), QStringLiteral("商品管理")}));
  auto* w = qobject_cast<frmGoods*>(topLevel(QStringLiteral("frmGoods")));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("商品管理(注意 自动编码Code不能相同)"));

  // A group 五金 under the top group.
  ASSERT_TRUE(clickTreeItem(w->treeGroup, groupText(w->treeGroup, QStringLiteral("所有"))));
  modal.answerDialog(QStringLiteral("dlgInputDB"), [](QDialog* d) {
    auto* dlg = static_cast<dlgInputDB*>(d);
    typeInto(dlg->txtName, QStringLiteral("五金"));
    click(dlg->cmdOK);
    return d->result();
  });
  ASSERT_TRUE(clickToolButton(w->tbrGroup, QStringLiteral("下级")));
  ASSERT_TRUE(clickTreeItem(w->treeGroup, groupText(w->treeGroup, QStringLiteral("五金"))));

  // A goods item with its sale price, added through the entry form.
  modal.answerDialog(QStringLiteral("dlgInputEx"), [](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    expectInsideScreen(dlg);
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Code"))->txtBox, QStringLiteral("LS-01"));
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox, QStringLiteral("不锈钢螺丝"));
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Unit"))->txtBox, QStringLiteral("盒"));
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("SalePrice"))->txtBox, QStringLiteral("12.5"));
    clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
    return d->result();
  });
  ASSERT_TRUE(clickToolButton(w->tbrTop0, QStringLiteral("增加")));
  EXPECT_EQ(fileValue("Select SalePrice From Pub_CJB Where Code='LS-01'").toDouble(), 12.5);
  EXPECT_EQ(fileValue("Select G.Name From Pub_CJB C, Pub_CJGroup G Where G.ID=C.GroupID And C.Code='LS-01'").toString(),
            QStringLiteral("五金"));
  EXPECT_EQ(gridColumn(w->grdPage, QStringLiteral("名称")), QStringList{QStringLiteral("不锈钢螺丝")});
  EXPECT_EQ(w->lblPageInfo->text(), QStringLiteral("当前页[1]共[1]页：共[1]条记录"));

  // A picture of the item, chosen in the file dialog.
  clickGridCell(w->grdPage, gridRow(w->grdPage, QStringLiteral("名称"), QStringLiteral("不锈钢螺丝")),
                gridCol(w->grdPage, QStringLiteral("名称")));
  const QString pic = install.root() + QStringLiteral("/screw.png");
  QImage img(16, 16, QImage::Format_RGB32);
  img.fill(Qt::gray);
  ASSERT_TRUE(img.save(pic));
  modal.answerFiles(QString(), {pic});
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("增加")));
  EXPECT_EQ(w->lstProp->count(), 1);
  EXPECT_EQ(fileValue("Select Count(*) From Pub_CJImg I, Pub_CJB C Where I.ObjID=C.ID And C.Code='LS-01'").toInt(), 1);

  // A second group, 电料, and the item dragged into it from the list of 五金.
  ASSERT_TRUE(clickTreeItem(w->treeGroup, groupText(w->treeGroup, QStringLiteral("所有"))));
  modal.answerDialog(QStringLiteral("dlgInputDB"), [](QDialog* d) {
    auto* dlg = static_cast<dlgInputDB*>(d);
    typeInto(dlg->txtName, QStringLiteral("电料"));
    click(dlg->cmdOK);
    return d->result();
  });
  ASSERT_TRUE(clickToolButton(w->tbrGroup, QStringLiteral("下级")));
  ASSERT_TRUE(clickTreeItem(w->treeGroup, groupText(w->treeGroup, QStringLiteral("五金"))));
  dragGridRowToTreeItem(w->grdPage, gridRow(w->grdPage, QStringLiteral("名称"), QStringLiteral("不锈钢螺丝")),
                        gridCol(w->grdPage, QStringLiteral("名称")), w->treeGroup,
                        groupText(w->treeGroup, QStringLiteral("电料")), frmGoods::RowsMimeFormat());
  EXPECT_EQ(fileValue("Select G.Name From Pub_CJB C, Pub_CJGroup G Where G.ID=C.GroupID And C.Code='LS-01'").toString(),
            QStringLiteral("电料"));
  EXPECT_EQ(gridColumn(w->grdPage, QStringLiteral("名称")), QStringList{QStringLiteral("不锈钢螺丝")});

  // Found again from the top group by a part of its name.
  ASSERT_TRUE(clickTreeItem(w->treeGroup, groupText(w->treeGroup, QStringLiteral("所有"))));
  ASSERT_TRUE(pickComboItem(w->cmbField, QStringLiteral("名称")));
  typeInto(w->txtValue, QStringLiteral("螺丝"), true);
  EXPECT_EQ(gridColumn(w->grdPage, QStringLiteral("编码")), QStringList{QStringLiteral("LS-01")});
  EXPECT_EQ(w->lblPageInfo->text(), QStringLiteral("当前页[1]共[1]页：共[1]条记录"));

  // Its label: the row chosen, 打印, and the label exported from the report window to PDF.
  clickGridCell(w->grdPage, gridRow(w->grdPage, QStringLiteral("名称"), QStringLiteral("不锈钢螺丝")),
                gridCol(w->grdPage, QStringLiteral("名称")));
  const QString pdf = install.file(QStringLiteral("label.pdf"));
  QStringList shown;
  modal.answerDialog(QStringLiteral("frmPreview"), [&](QDialog* d) {
    auto* preview = qobject_cast<frmPreview*>(d);
    EXPECT_TRUE(preview && preview->isVisible());
    if (!preview) return int(QDialog::Rejected);
    const ReportSheet* sheet = preview->Sheet();
    for (int r = 1; r <= sheet->RowCount(); ++r)
      for (int c = 1; c <= sheet->ColumnCount(); ++c)
        if (!sheet->CellText(r, c).isEmpty()) shown << sheet->CellText(r, c);
    modal.answerFile(QString(), pdf);
    clickToolButton(preview->tbPreview, QStringLiteral("导出PDF"));
    clickToolButton(preview->tbPreview, QStringLiteral("关闭"));
    return preview->result();
  });
  ASSERT_TRUE(clickToolButton(w->tbrTop0, QStringLiteral("打印")));
  EXPECT_TRUE(shown.contains(QStringLiteral("不锈钢螺丝"))) << shown.join(QLatin1Char(',')).toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("12.50")));
  ASSERT_TRUE(QFileInfo::exists(pdf));
  if (zbar::Available() && !extras::Tool(QStringLiteral("pdftoppm")).isEmpty()) {
    extras::RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                                 QStringLiteral("-singlefile"), pdf, install.file(QStringLiteral("label"))});
    const QString png = install.file(QStringLiteral("label.png"));
    EXPECT_EQ(zbar::DecodeFile(png, QStringLiteral("code128")).trimmed(), QByteArray("LS-01"));
    EXPECT_EQ(zbar::DecodeFile(png, QStringLiteral("qrcode")).trimmed(), QByteArray("LS-01"));
  } else if (qgetenv("CI") == "true") {
    ADD_FAILURE() << "zbarimg or pdftoppm is missing on CI";
  }
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();

  // Closed and opened again from the menu: the list its label counts is there.
  ASSERT_TRUE(clickToolButton(w->tbrTop0, QStringLiteral("退出")));
  ASSERT_FALSE(w->isVisible());
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("操作"), QStringLiteral("商品管理")}));
  w = qobject_cast<frmGoods*>(topLevel(QStringLiteral("frmGoods")));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->lblPageInfo->text(), QStringLiteral("当前页[1]共[1]页：共[1]条记录"));
  EXPECT_EQ(gridColumn(w->grdPage, QStringLiteral("编码")), QStringList{QStringLiteral("LS-01")});

  typeInto(w->txtValue, QStringLiteral("%"), true);
  EXPECT_TRUE(gridColumn(w->grdPage, QStringLiteral("编码")).isEmpty());
  w->close();
}

TEST_F(GoodsJourney, ACodeAnotherItemHoldsIsRefusedAndAComponentIsDeletedFromTheMenu) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (2, 1, 1, '01', '五金')"),
                        QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit) Values (1, 2, 'A01', '螺丝', '个'), "
                                       "(2, 2, 'B02', '螺母', '个'), (3, 2, 'C03', '螺栓套件', '套')"),
                        QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (1, '总仓', 'B02', 40)"),
                        QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, Name, Amount, OrderNo) Values "
                                       "(1, 'C03', 'A01', '螺丝', 2, 1), (2, 'C03', 'B02', '螺母', 1, 2)")});
  // This build hides the bill-of-materials tab (a brand switch set at start-up); a build that
  // shows it is what the tab's part of this journey stands for.
  gHideBOM = 0;
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("操作"), QStringLiteral("商品管理")}));
  auto* w = qobject_cast<frmGoods*>(topLevel(QStringLiteral("frmGoods")));
  ASSERT_TRUE(w);
  ASSERT_TRUE(clickTreeItem(w->treeGroup, groupText(w->treeGroup, QStringLiteral("五金"))));
  const int nameCol = gridCol(w->grdPage, QStringLiteral("名称"));

  // 螺丝 given the code of 螺母: the form says so and stays open; nothing is stored.
  clickGridCell(w->grdPage, gridRow(w->grdPage, QStringLiteral("名称"), QStringLiteral("螺丝")), nameCol);
  bool stayedOpen = false;
  modal.answer(QStringLiteral("记录没有保存：编码B02已经存在，请重新输入!"), vbOK);
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    QLineEdit* code = dlg->mCtrlItems->GetItem(QStringLiteral("Code"))->txtBox;
    code->selectAll();
    typeInto(code, QStringLiteral("B02"));
    clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
    stayedOpen = d->isVisible();
    clickToolButton(dlg->tbrTop, QStringLiteral("Cancel"));
    return d->result();
  });
  ASSERT_TRUE(clickToolButton(w->tbrTop0, QStringLiteral("修改")));
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(messages().contains(QStringLiteral("记录没有保存：编码B02已经存在，请重新输入!")));
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select Code From Pub_CJB Order By ID")),
            (QStringList{QStringLiteral("A01"), QStringLiteral("B02"), QStringLiteral("C03")}));
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select CLCode, Amount From JXC_CKCJB")), QStringList{QStringLiteral("B02|40")});
  EXPECT_EQ(gridColumn(w->grdPage, QStringLiteral("编码")),
            (QStringList{QStringLiteral("A01"), QStringLiteral("B02"), QStringLiteral("C03")}));

  // 螺栓套件's bill of materials: 螺母 deleted from the tab's context menu.
  clickGridCell(w->grdPage, gridRow(w->grdPage, QStringLiteral("名称"), QStringLiteral("螺栓套件")), nameCol);
  QTabBar* tabs = w->TabProp->tabBar();
  clickAt(tabs, tabs->tabRect(2).center());
  FlexGrid* bom = w->grdProp[2];
  ASSERT_EQ(gridColumn(bom, QStringLiteral("物料名称")), (QStringList{QStringLiteral("螺丝"), QStringLiteral("螺母")}));
  const int bomName = gridCol(bom, QStringLiteral("物料名称"));
  const GridSpot nut = gridCell(bom, gridRow(bom, QStringLiteral("物料名称"), QStringLiteral("螺母")), bomName);
  ASSERT_TRUE(nut.widget);
  QTest::mouseClick(nut.widget, Qt::LeftButton, Qt::NoModifier, nut.pos);
  QTest::mouseClick(nut.widget, Qt::RightButton, Qt::NoModifier, nut.pos);
  settle();
  QMenu* menu = nullptr;
  for (QMenu* m : w->findChildren<QMenu*>(QStringLiteral("Popup")))
    if (m->isVisible()) menu = m;
  ASSERT_TRUE(menu);
  QAction* del = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == QStringLiteral("删除")) del = a;
  ASSERT_TRUE(del);
  modal.answer(QStringLiteral("删除"), vbYes, ModalDriver::Contains);
  clickAt(menu, menu->actionGeometry(del).center());
  EXPECT_EQ(gridColumn(bom, QStringLiteral("物料名称")), QStringList{QStringLiteral("螺丝")});
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select Code From SC_BOM Where ParentCode='C03'")),
            QStringList{QStringLiteral("A01")});

  // A new component row shows the chooser's button at the right of its code cell once pressed.
  ASSERT_TRUE(clickToolButton(w->tbrProp[0], QStringLiteral("Add")));
  const int added = bom->Rows() - 1;
  const int codeCol = bom->ColIndex(QStringLiteral("Code"));
  clickGridCell(bom, added, codeCol);
  EXPECT_TRUE(bom->Cell(flexcpPicture, added, codeCol).isValid());
  EXPECT_EQ(bom->Cell(flexcpPictureAlignment, added, codeCol).toInt(), 7);
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

}  // namespace

