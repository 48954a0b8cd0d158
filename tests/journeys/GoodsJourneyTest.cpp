// Goods kept in the goods window: 商品管理 opened from the 操作 menu, a goods group made, a goods
// item with its price added into it, a picture added to it, the item dragged into another
// group, found again by the search bar, and its label printed and exported to PDF.
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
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

  typeInto(w->txtValue, QStringLiteral("%"), true);
  EXPECT_TRUE(gridColumn(w->grdPage, QStringLiteral("编码")).isEmpty());
  w->close();
}

}  // namespace
