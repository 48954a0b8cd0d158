// The line price editor: each editable box recomputes the copy of the line, the line itself
// stays as it was until the caller takes the confirmed copy.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "billwindow/dlgPrice.h"
#include "bills_model/OrderModelFixture.h"

namespace {

class PriceDialogTest : public OrderModelTest {
 protected:
  PriceDialogTest() : OrderModelTest(QStringLiteral("qx_price")) {}

  static clsMtl line(double origin, double agio, double amount, double cess, double ysfy) {
    clsMtl m;
    m.Code = QStringLiteral("G1");
    m.name = QStringLiteral("可乐");
    m.Unit = QStringLiteral("箱");
    m.SetAmount(amount);
    m.SetAgio(agio);
    m.SetOriginPrice(origin);
    m.Cess = cess;
    m.YSFY = ysfy;
    return m;
  }
  // Types into a box as a user does and leaves it with Enter.
  static void type(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
  }
};

TEST_P(PriceDialogTest, EachBoxRecomputesTheCopy) {
  struct Case {
    double origin, agio, amount, cess, ysfy;
    QLineEdit* mdlJxc::dlgPrice::*box;
    const char* typed;
    double cj, originAfter, agioAfter;
    const char* price, *hk, *sumCess, *sumP;
  } cases[] = {
      {10, 0.8, 5, 0, 0, &mdlJxc::dlgPrice::txtOriginPrice, "20", 16, 20, 0.8, "16", "80", "0", "80"},
      // A ratio of 0 counts as 1 for the price, the line total is 0.
      {10, 0.8, 5, 0, 0, &mdlJxc::dlgPrice::txtAgio, "0", 10, 10, 0, "10", "50", "0", "0"},
      // A deal price with no origin price: the origin price follows from the ratio.
      {0, 0.8, 5, 0, 0, &mdlJxc::dlgPrice::txtCJPrice, "8", 8, 10, 0.8, "8", "40", "0", "40"},
      {10, 0.8, 5, 0, 0, &mdlJxc::dlgPrice::txtCJPrice, "0", 0, 0, 0.8, "0", "0", "0", "0"},
      {10, 0.8, 5, 0, 0, &mdlJxc::dlgPrice::txtCJPrice, "5", 5, 10, 0.5, "5", "25", "0", "25"},
      {10, 1, 5, 0, 0, &mdlJxc::dlgPrice::txtCess, "13", 10, 10, 1, "11.3", "50", "6.5", "56.5"},
      // Price with tax at quantity 0: no extra charge taken off.
      {10, 1, 0, 25, 0, &mdlJxc::dlgPrice::txtPrice, "25", 20, 10, 2, "25", "0", "0", "0"},
      // An extra charge of 10 on 5 pieces is 2 a piece, inside the price with tax.
      {10, 1, 5, 0, 10, &mdlJxc::dlgPrice::txtPrice, "12", 10, 10, 1, "12", "50", "0", "60"},
      {10, 1, 5, 25, 10, &mdlJxc::dlgPrice::txtPrice, "27", 20, 10, 2, "27", "100", "25", "135"},
      // Letters read as 0; a thousands comma is read as one.
      {10, 1, 5, 13, 0, &mdlJxc::dlgPrice::txtCess, "abc", 10, 10, 1, "10", "50", "0", "50"},
      {10, 1, 2, 0, 0, &mdlJxc::dlgPrice::txtOriginPrice, "1,000.5", 1000.5, 1000.5, 1, "1000.5", "2001", "0", "2001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const clsMtl original = line(c.origin, c.agio, c.amount, c.cess, c.ysfy);
    mdlJxc::dlgPrice dlg;
    dlg.Init(original);
    EXPECT_EQ(dlg.txtName->text(), "可乐");
    EXPECT_EQ(dlg.txtUnit->text(), "箱");
    type(dlg.*(c.box), QString::fromUtf8(c.typed));
    EXPECT_DOUBLE_EQ(dlg.mcMtl->CJPrice(), c.cj);
    EXPECT_DOUBLE_EQ(dlg.mcMtl->OriginPrice(), c.originAfter);
    EXPECT_DOUBLE_EQ(dlg.mcMtl->Agio(), c.agioAfter);
    EXPECT_EQ(dlg.txtPrice->text(), c.price);
    EXPECT_EQ(dlg.txtHK->text(), c.hk);
    EXPECT_EQ(dlg.txtSumCess->text(), c.sumCess);
    EXPECT_EQ(dlg.txtSumP->text(), c.sumP);
    EXPECT_EQ(dlg.mRet, 2);
  }
}

TEST_P(PriceDialogTest, RoundedBoxesKeepTheFigureBehindThem) {
  clsMtl m = line(0, 1, 3, 0, 0);
  m.SetCJPrice(1.234567);
  mdlJxc::dlgPrice dlg;
  dlg.Init(m);
  EXPECT_EQ(dlg.txtCJPrice->text(), "1.2346");
  // Enter in a box the user did not change reads nothing back.
  QTest::keyClick(dlg.txtCJPrice, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(dlg.mcMtl->CJPrice(), 1.234567);
}

TEST_P(PriceDialogTest, OnlyAConfirmedCopyLeavesTheDialog) {
  for (bool confirm : {true, false}) {
    SCOPED_TRACE(confirm);
    const clsMtl original = line(10, 1, 5, 0, 0);
    mdlJxc::dlgPrice dlg;
    dlg.Init(original);
    type(dlg.txtAgio, "0.5");
    type(dlg.txtCess, "10");
    dlg.show();
    QTest::mouseClick(confirm ? dlg.cmdOK : dlg.cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.mRet, confirm ? 1 : 2);
    EXPECT_DOUBLE_EQ(dlg.mcMtl->CJPrice(), 5);
    EXPECT_DOUBLE_EQ(dlg.mcMtl->Cess, 10);
    EXPECT_DOUBLE_EQ(original.CJPrice(), 10);
    EXPECT_DOUBLE_EQ(original.Agio(), 1);
  }
  // Esc closes as cancel.
  mdlJxc::dlgPrice dlg;
  dlg.Init(line(10, 1, 5, 0, 0));
  dlg.show();
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.mRet, 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, PriceDialogTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
