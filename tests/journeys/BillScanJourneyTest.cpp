// A sales counter fills a delivery by scanning: the quick-entry panel shown with "辅助输入",
// bar codes typed with Enter as a scanner sends them, then a pasted list of ten codes; an
// unknown code is told and adds no line. A receiving clerk takes a scanner's file of codes
// (GB18030 text) into a receipt for the goods typed on the manual page, and reads the log of
// the codes refused.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QCheckBox>
#include <QClipboard>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include "billwindow/dlgOrder.h"
#include "common/Gbk.h"
#include "exchange/dlgImpData.h"
#include "platform/os/Shell.h"
#include "fields/ControlItems.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class BillScanJourney : public JourneyTest {
 protected:
  void TearDown() override {
    Shell::SetLauncherForTests({});
    JourneyTest::TearDown();
  }
};

TEST_F(BillScanJourney, ADeliveryFilledByScanningBarCodesAndAPastedList) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(),
           {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '明达商行')"),
            QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, CostPrice, SalePrice, BarCode) Values "
                           "(9001, 1, 'LS01', '螺丝', '个', 2, 3, '6920000000011'), "
                           "(9002, 1, 'LM01', '螺母', '个', 1, 2, '6920000000028'), "
                           "(9003, 1, 'DP01', '垫片', '个', 1, 1, '6920000000035'), "
                           "(9004, 1, 'TZ01', '铁钉', '盒', 4, 5, '6920000000042'), "
                           "(9005, 1, 'JD01', '胶带', '卷', 3, 6, '6920000000059')")});
  frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("明达商行"), QStringLiteral("销售出库单"));
  ASSERT_TRUE(w);

  bool panelBefore = true, panelAfter = false;
  QStringList namesTyped, amountsTyped, names, amounts;
  QString total, boxAfter;
  QStringList told;
  collectMessages(modal, QStringLiteral("条码["), &told);
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    auto* bill = qobject_cast<dlgOrder*>(d);
    if (!bill) return 0;
    FlexGrid* grid = bill->grdPage();
    panelBefore = bill->txtBarCode->isVisible();
    QTest::mouseClick(bill->chkShowFZInPut, Qt::LeftButton);
    panelAfter = bill->txtBarCode->isVisible();

    // Three goods scanned, the screws twice.
    for (const char* code : {"6920000000011", "6920000000028", "6920000000011", "6920000000035"}) {
      bill->txtBarCode->setFocus();
      QTest::keyClicks(bill->txtBarCode, QString::fromLatin1(code));
      QTest::keyClick(bill->txtBarCode, Qt::Key_Return);
    }
    namesTyped = gridColumn(grid, QStringLiteral("商品名称"));
    amountsTyped = gridColumn(grid, QStringLiteral("数量"));

    // Ten codes pasted from a list (one no goods has), then Enter.
    QApplication::clipboard()->setText(QStringLiteral(
        "6920000000042\n6920000000059\n6920000000011\n6920000000028\n6920000000042\n"
        "6999999999999\n6920000000035\n6920000000059\n6920000000042\n6920000000011\n"));
    bill->txtBarCode->setFocus();
    QTest::keyClick(bill->txtBarCode, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(bill->txtBarCode, Qt::Key_Return);
    boxAfter = bill->txtBarCode->toPlainText();
    names = gridColumn(grid, QStringLiteral("商品名称"));
    amounts = gridColumn(grid, QStringLiteral("数量"));
    if (ControlItem* it = bill->CtrlItems()->GetItem(QStringLiteral("TotalPrice"))) total = it->Text();
    modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbNo);
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));

  EXPECT_FALSE(panelBefore);
  EXPECT_TRUE(panelAfter);
  EXPECT_EQ(namesTyped.size(), 3);
  EXPECT_TRUE(namesTyped.contains(QStringLiteral("螺丝")));
  EXPECT_EQ(amountsTyped.at(namesTyped.indexOf(QStringLiteral("螺丝"))), QStringLiteral("2"));
  EXPECT_EQ(amountsTyped.at(namesTyped.indexOf(QStringLiteral("螺母"))), QStringLiteral("1"));

  // Five goods; the unknown code told and left out.
  auto amountOf = [&](const char* name) {
    const int i = names.indexOf(QString::fromUtf8(name));
    return i < 0 ? QString() : amounts.at(i);
  };
  EXPECT_EQ(names.size(), 5);
  EXPECT_EQ(amountOf("螺丝"), QStringLiteral("4"));
  EXPECT_EQ(amountOf("螺母"), QStringLiteral("2"));
  EXPECT_EQ(amountOf("垫片"), QStringLiteral("2"));
  EXPECT_EQ(amountOf("铁钉"), QStringLiteral("3"));
  EXPECT_EQ(amountOf("胶带"), QStringLiteral("2"));
  EXPECT_EQ(told, QStringList{QStringLiteral("条码[6999999999999]没有对应的商品！")});
  EXPECT_EQ(boxAfter, QString());
  // 4 x 3 + 2 x 2 + 2 x 1 + 3 x 5 + 2 x 6.
  EXPECT_EQ(total, QStringLiteral("45"));
  EXPECT_EQ(errorLog(), QString());
}

TEST_F(BillScanJourney, AReceiptTakesAFileOfScannedCodesForTheGoodsTyped) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(),
           {QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values (1, 1, 'GYS0001', '华南五金')"),
            QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, CostPrice, SalePrice) Values "
                           "(9001, 1, 'LS01', '螺丝', '个', 2, 3)")});
  // The scanner's file, in the Chinese code page: numbered rows of codes, one of them without
  // its code, one a repeat.
  const QString csv = QDir(install.root()).filePath(QStringLiteral("扫描卡号.csv"));
  {
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ToGbk(QStringLiteral("序号,条码\r\n1,KH-001\r\n2,KH-002\r\n3,\r\n4,KH-001\r\n5,KH-003\r\n")));
  }
  QStringList opened;
  Shell::SetLauncherForTests([&](const QString& what, const QStringList&) {
    opened << what;
    return true;
  });
  frmDocument* w = openVendorPage(mainWindow(), QStringLiteral("华南五金"), QStringLiteral("采购收货单"));
  ASSERT_TRUE(w);

  QString shownName;
  QStringList names, amounts, summary;
  modal.answerFile(QStringLiteral("选择导入文件"), csv);
  collectMessages(modal, QStringLiteral("成功导入"), &summary);
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    auto* bill = qobject_cast<dlgOrder*>(d);
    if (!bill) return 0;
    // The goods on the manual page: its code and Enter, then one piece a code.
    QTest::mouseClick(bill->chkShowFZInPut, Qt::LeftButton);
    QTest::mouseClick(bill->optInputMode[1], Qt::LeftButton);
    typeInto(bill->txtCLCode, QStringLiteral("LS01"), true);
    shownName = bill->txtCLName->text();
    typeInto(bill->txtAmount, QStringLiteral("1"));

    chooseFromButtonMenu(bill->tbrProp, QStringLiteral("Import"), QStringLiteral("导入卡号"));
    auto* imp = qobject_cast<dlgImpData*>(topLevel(QStringLiteral("dlgImpData")));
    if (!imp) {
      ADD_FAILURE() << "no import window";
      return 0;
    }
    click(imp->optDbType[2]);
    click(imp->cmdBrow);
    clickToolButton(imp->tbrTop, QStringLiteral("导入"));
    clickToolButton(imp->tbrTop, QStringLiteral("退出"));
    names = gridColumn(bill->grdPage(), QStringLiteral("商品名称"));
    amounts = gridColumn(bill->grdPage(), QStringLiteral("数量"));
    modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbNo);
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));

  EXPECT_EQ(shownName, QStringLiteral("螺丝"));
  EXPECT_EQ(summary, QStringList{QStringLiteral("成功导入3条记录!")});
  EXPECT_EQ(names, (QStringList{QStringLiteral("螺丝"), QStringLiteral("螺丝"), QStringLiteral("螺丝")}));
  EXPECT_EQ(amounts, (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
  // The refused codes in the log, opened for the clerk.
  ASSERT_EQ(opened.size(), 1);
  QFile log(QUrl(opened[0]).toLocalFile());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << opened[0].toStdString();
  EXPECT_EQ(QString::fromUtf8(log.readAll()),
            QStringLiteral("行号[3]条码为空！\r\n已经扫描过该条码[KH-001]，请勿重复扫描！\r\n\r\n"));
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
