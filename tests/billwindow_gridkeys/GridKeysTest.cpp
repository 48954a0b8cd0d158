// The line grid's keys, pickers and row events: Insert and the down arrow add the line the bill
// takes; the cell buttons open the goods pop-up and the price editor; Backspace and Delete open
// a cell empty, Enter moves on; the tip over the grid; the grid held still while the date picker
// is open; the sum grid's widths; the consumption window's line buttons; the colour choice.
#include <QAction>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "bills/clsFee.h"
#include "billwindow/dlgPrice.h"
#include "billwindow_gridkeys/GridKeysFixture.h"
#include "dialogs/dlgInput.h"
#include "goods/GoodsLinks.h"
#include "goods/frmGoods.h"
#include "goods/mdlMtl.h"
#include "grid/popParms.h"
#include "lists/mdlDict.h"

namespace {

using GridKeysInsertTest = GridKeysWindowTest;

// One rule decides the line Insert adds: fee bills a fee line, goods bills (production kinds
// included) a goods line, and bills of other page types (vouchers) none.
TEST_P(GridKeysInsertTest, InsertAddsTheLineTheBillTakes) {
  enum Line { Goods, Fee, None };
  struct Case {
    qint32 kind;
    Line line;
  } cases[] = {{41, Goods}, {56, Goods}, {4702, Goods}, {71, Fee}, {101, Fee}, {5101, None}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    dlgOrder& w = openShown(c.kind);
    EXPECT_EQ(w.Model().TakesGoodsLines(), c.line == Goods);
    EXPECT_EQ(w.Model().TakesFeeLines(), c.line == Fee);
    FlexGrid* grid = w.grdPage();
    const int rows = grid->Rows();
    w.grdPage_KeyDownEx(grid, 45, 0);
    if (c.line == None) {
      EXPECT_EQ(grid->Rows(), rows);
      continue;
    }
    ASSERT_EQ(grid->Rows(), rows + 1);
    const QVariant data = grid->RowData(rows);
    if (c.line == Goods)
      EXPECT_TRUE(mdlMtl::MtlOfRowData(data));
    else
      EXPECT_TRUE(data.canConvert<clsFeePtr>() && data.value<clsFeePtr>());
  }
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, GridKeysInsertTest, ::testing::Values(Engine::File, Engine::Server), EngineName);


class GridRowEventsTest : public GridKeysWindowTest {
 protected:
  // A shown sale delivery with `lines` goods lines from Insert, the first named 螺丝.
  dlgOrder& openDelivery(int lines = 1) {
    dlgOrder& w = openShown(41, 0, true);
    for (int i = 0; i < lines; ++i) w.grdPage_KeyDownEx(w.grdPage(), 45, 0);
    auto first = std::make_shared<clsMtl>();
    first->Code = QStringLiteral("LS01");
    first->name = QStringLiteral("螺丝");
    first->SetAmount(2);
    first->SetAgio(1);
    mdlMtl::UpdateMtlToGrid(w.grdPage(), first, row(), true);
    return w;
  }
  int row() const { return win->grdPage()->FixedRows(); }
  int col(const char* key) const { return win->grdPage()->ColIndex(QString::fromLatin1(key)); }
  QWidget* gridView() const { return win->grdPage()->View(); }
};

// Backspace, or Delete without a shift key, opens the current cell's editor with no text.
TEST_P(GridRowEventsTest, BackspaceAndDeleteOpenTheCellEmpty) {
  dlgOrder& w = openDelivery();
  FlexGrid* g = w.grdPage();
  g->SetTextMatrix(row(), col("Remark"), QStringLiteral("加急"));
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    bool opens;
  } cases[] = {{Qt::Key_Backspace, Qt::NoModifier, true},
               {Qt::Key_Delete, Qt::NoModifier, true},
               {Qt::Key_Delete, Qt::ShiftModifier, false},
               {Qt::Key_Delete, Qt::ControlModifier, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.mods.toInt());
    g->Select(row(), col("Remark"));
    QTest::keyClick(gridView(), c.key, c.mods);
    EXPECT_EQ(g->IsEditing(), c.opens);
    if (!g->IsEditing()) continue;
    EXPECT_EQ(g->EditText(), "");
    g->FinishEditing(true);
  }
  EXPECT_EQ(g->TextMatrix(row(), col("Remark")), QStringLiteral("加急"));
}

// Enter moves on by the user's option: code to quantity (0), one cell right (2), nowhere (3).
TEST_P(GridRowEventsTest, EnterMovesOnByTheUsersOption) {
  dlgOrder& w = openDelivery();
  FlexGrid* g = w.grdPage();
  const struct {
    qint32 mode;
    const char* to;
  } cases[] = {{0, "Amount"}, {2, "CLName"}, {3, "CLCode"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    gSet.KeyEnter = c.mode;
    g->Select(row(), col("CLCode"));
    QTest::keyClick(gridView(), Qt::Key_Return);
    EXPECT_EQ(g->Row(), row());
    EXPECT_EQ(g->Col(), col(c.to));
  }
}

TEST_P(GridRowEventsTest, TheTipShowsTheStockOfTheGoodsAndTheWholeRemark) {
  exec(QStringLiteral("Insert Into JXC_CK (ID, OrderNo, Code, Name) Values (1, 1, '01', '一号仓')"));
  exec(QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (1, '一号仓', 'LS01', 7)"));
  mdlMtl::InitCKInfo();
  dlgOrder& w = openDelivery();
  FlexGrid* g = w.grdPage();
  QLabel* tip = w.lblTip;
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->parentWidget(), g) << "the tip lies over the grid";
  // An empty remark shows nothing.
  g->Select(row(), col("Remark"));
  EXPECT_FALSE(tip->isVisible());
  g->Select(row(), col("CLName"));
  ASSERT_TRUE(tip->isVisible());
  EXPECT_TRUE(tip->text().contains(QStringLiteral("仓库:一号仓|当前库存：7"))) << tip->text().toStdString();
  // Its left edge is the cell's right edge.
  EXPECT_EQ(tip->x(), FlexGrid::TwipsToPixels(g->ColPos(col("CLName")) + g->ColWidth(col("CLName"))));
  // While it is open no column is resized.
  bool refused = false;
  emit g->BeforeUserResize(-1, col("Amount"), refused);
  EXPECT_TRUE(refused);
  g->Select(row(), col("Unit"));
  EXPECT_FALSE(tip->isVisible());

  const QString remark = QStringLiteral("请在周五前送到三号门，联系王先生");
  g->SetTextMatrix(row(), col("Remark"), remark);
  g->Select(row(), col("Remark"));
  ASSERT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->text(), remark);
  EXPECT_EQ(tip->x(), FlexGrid::TwipsToPixels(g->ColPos(col("Remark"))));
  EXPECT_EQ(tip->width(), FlexGrid::TwipsToPixels(g->ColWidth(col("Remark"))));
  // A row without a goods line leaves the tip as it is.
  g->SetRowData(row(), QVariant());
  g->Select(row(), col("CLName"));
  EXPECT_EQ(tip->text(), remark);
  EXPECT_TRUE(errors.empty());
  // The warehouses are kept for the process: the next test reads its own.
  exec(QStringLiteral("Delete From JXC_CK"));
  mdlMtl::InitCKInfo();
}

// While the date picker is open the grid neither scrolls nor lets rows or columns be resized.
TEST_P(GridRowEventsTest, TheOpenDatePickerHoldsTheGridStill) {
  dlgOrder& w = openDelivery(40);
  FlexGrid* g = w.grdPage();
  ASSERT_TRUE(w.dtPick);
  w.dtPick->show();
  ASSERT_TRUE(w.dtPick->isVisible());
  const int top = g->TopRow();
  g->SetTopRow(20);
  EXPECT_EQ(g->TopRow(), top);
  for (const auto& [r, c] : {std::pair{-1, col("Amount")}, {row(), -1}}) {
    bool refused = false;
    emit g->BeforeUserResize(r, c, refused);
    EXPECT_TRUE(refused);
  }
  w.dtPick->hide();
  g->SetTopRow(20);
  EXPECT_EQ(g->TopRow(), 20);
  bool refused = false;
  emit g->BeforeUserResize(-1, col("Amount"), refused);
  EXPECT_FALSE(refused);
}

// A column the user widened gives the sum grid the same width; column 0 and rows do not.
TEST_P(GridRowEventsTest, AResizedColumnResizesTheSumGrid) {
  dlgOrder& w = openDelivery();
  FlexGrid* g = w.grdPage();
  FlexGrid* sum = w.grdSum();
  const int amount = col("Amount");
  g->SetColWidth(amount, 2345);
  emit g->AfterUserResize(-1, amount);
  EXPECT_EQ(sum->ColWidth(amount), 2345);
  const int sum0 = sum->ColWidth(0);
  g->SetColWidth(0, sum0 + 600);
  emit g->AfterUserResize(-1, 0);
  emit g->AfterUserResize(row(), -1);
  EXPECT_EQ(sum->ColWidth(0), sum0);
}

// In the consumption window a saved line may be repeated when it has a quantity, and only an
// unsaved line may be deleted.
TEST_P(GridRowEventsTest, TheConsumptionWindowsLineButtonsFollowTheCurrentLine) {
  dlgOrder& w = openDelivery(2);
  FlexGrid* g = w.grdPage();
  QAction* addLike = w.tbrRelOper->addAction(QStringLiteral("类似"));
  addLike->setProperty("Key", QStringLiteral("AddLike"));
  QAction* del = w.tbrRelOper->addAction(QStringLiteral("删除"));
  del->setProperty("Key", QStringLiteral("Delete"));
  const struct {
    bool saved;
    double amount;
    bool addLike, del;
  } cases[] = {{true, 2, true, false}, {true, 0, false, false}, {false, 2, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.saved << " " << c.amount);
    clsMtlPtr line = mdlMtl::MtlOfRowData(g->RowData(row()));
    ASSERT_TRUE(line);
    line->IsSaved = c.saved;
    line->SetAmount(c.amount);
    addLike->setEnabled(!c.addLike);
    del->setEnabled(!c.del);
    // Other windows leave the buttons alone.
    w.Model().SetMsgID(0);
    g->Select(row() + 1, col("Amount"));
    g->Select(row(), col("Amount"));
    EXPECT_EQ(addLike->isEnabled(), !c.addLike);
    w.Model().SetMsgID(1164);
    g->Select(row() + 1, col("Amount"));
    g->Select(row(), col("Amount"));
    EXPECT_EQ(addLike->isEnabled(), c.addLike);
    EXPECT_EQ(del->isEnabled(), c.del);
  }
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, GridRowEventsTest, ::testing::Values(Engine::File, Engine::Server), EngineName);


class GridPickersTest : public GridKeysWindowTest {
 protected:
  void SetUp() override {
    GridKeysWindowTest::SetUp();
    if (IsSkipped()) return;
    exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values "
                        "(9001, 'LS01', '螺丝', '个', 2, 3), (9002, 'LM01', '螺母', '个', 1, 2)"));
    // The pop-up's goods browser reads the goods as the program's start-up lets it.
    mdlMtl::RegisterGoodsLookups();
  }

  // A new sale delivery in a shown window with one goods line from Insert.
  dlgOrder& openDelivery() {
    dlgOrder& w = openShown(41, 0, true);
    w.grdPage_KeyDownEx(w.grdPage(), 45, 0);
    return w;
  }

  // The goods pop-up answered by picking the code in its list (or by a toolbar button:
  // "null", "find", "close").
  void answerPopup(const QString& codeOrButton) {
    modal.answerDialog(QStringLiteral("popParms"), [this, codeOrButton](QDialog* d) {
      auto* pop = static_cast<popParms*>(d);
      popTitle = pop->windowTitle() + pop->lblTil->text();
      popKind = pop->EditorKind();
      if (codeOrButton == u"null" || codeOrButton == u"find" || codeOrButton == u"close") {
        pop->ButtonClick(codeOrButton);
      } else {
        pop->LoadMtlList();
        const int row = pop->grdPage->FindRow(codeOrButton, -1, pop->grdPage->ColIndex(QStringLiteral("Code")));
        EXPECT_GE(row, pop->grdPage->FixedRows()) << "no " << codeOrButton.toStdString() << " in the list";
        pop->grdPage->SetRow(row);
        pop->ButtonClick(QStringLiteral("ok"));
      }
      return pop->ModalResult == 1 ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
  }

  int row() const { return win->grdPage()->FixedRows(); }
  QVariant picture(const char* key) const {
    return win->grdPage()->Cell(flexcpPicture, row(), win->grdPage()->ColIndex(QString::fromLatin1(key)));
  }
  clsMtlPtr line() const { return mdlMtl::MtlOfRowData(win->grdPage()->RowData(row())); }

  QString popTitle;
  qint32 popKind = -1;
};

TEST_P(GridPickersTest, TheGoodsButtonPutsThePickedGoodsIntoTheLine) {
  dlgOrder& w = openDelivery();
  ASSERT_EQ(w.Model().mcOrder->Agio, 0);
  w.Model().mbChanged = false;
  answerPopup(QStringLiteral("LS01"));
  pressCell(row(), "CLCode", true);
  EXPECT_TRUE(popTitle.contains(QStringLiteral("请选择商品")));
  EXPECT_EQ(popKind, 2);
  ASSERT_TRUE(line());
  EXPECT_EQ(line()->Code, "LS01");
  EXPECT_EQ(cell(row(), "CLName"), QStringLiteral("螺丝"));
  // A header discount of 0 counts as none.
  EXPECT_EQ(line()->Agio(), 1);
  EXPECT_EQ(line()->Amount(), 1);
  EXPECT_EQ(cell(row(), "SumP"), "3");
  EXPECT_EQ(w.Model().mcOrder->TotalPrice, 3);
  EXPECT_TRUE(w.Model().mbChanged);
  EXPECT_FALSE(picture("CLCode").isValid() && !picture("CLCode").isNull()) << "no picture after the picker";
  // The press was the picker's: the grid does not open the cell's editor after it.
  EXPECT_FALSE(w.grdPage()->IsEditing());

  // The header's discount goes to the next goods picked.
  w.Model().mcOrder->Agio = 0.5;
  answerPopup(QStringLiteral("LM01"));
  pressCell(row(), "CLCode", true);
  EXPECT_EQ(line()->Code, "LM01");
  EXPECT_EQ(line()->Agio(), 0.5);

  // "置空" empties the line; the totals follow.
  answerPopup(QStringLiteral("null"));
  pressCell(row(), "CLCode", true);
  EXPECT_TRUE(line()->Code.isEmpty());
  EXPECT_EQ(cell(row(), "CLName"), "");
  EXPECT_EQ(w.Model().mcOrder->TotalPrice, 0);
  EXPECT_TRUE(errors.empty());
}

TEST_P(GridPickersTest, APressBesideTheButtonOpensNothingAndKeepsTheButtonDrawn) {
  dlgOrder& w = openDelivery();
  pressCell(row(), "CLCode", false);
  EXPECT_TRUE(modal.shown().empty());
  EXPECT_TRUE(picture("CLCode").isValid() && !picture("CLCode").isNull());
  // The right button opens nothing either.
  pressCell(row(), "CLCode", true, Qt::RightButton);
  pressCell(row(), "Price", true, Qt::RightButton);
  EXPECT_TRUE(modal.shown().empty());
  // A saved line keeps its goods: no pop-up, no picture.
  line()->IsSaved = true;
  pressCell(row(), "CLCode", true);
  EXPECT_TRUE(modal.shown().empty());
  EXPECT_FALSE(picture("CLCode").isValid() && !picture("CLCode").isNull());
  (void)w;
  EXPECT_TRUE(errors.empty());
}

// "查找" goes on to the goods window (over the main window when the bill window is modal); the
// totals are recomputed all the same.
TEST_P(GridPickersTest, TheFindButtonOpensTheGoodsWindow) {
  dlgOrder& w = openShown(41, 1, true);
  w.grdPage_KeyDownEx(w.grdPage(), 45, 0);
  w.Model().mcOrder->TotalPrice = 999;
  answerPopup(QStringLiteral("find"));
  int opened = 0;
  modal.answerDialog(QStringLiteral("frmGoods"), [&](QDialog*) {
    ++opened;
    return 0;
  });
  pressCell(row(), "CLCode", true);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(w.Model().mcOrder->TotalPrice, 0);
  EXPECT_TRUE(errors.empty());
  delete frmGoods::Shared();
}

// A press on a cell of another column takes its picture away; quantity and colour cells keep
// theirs.
TEST_P(GridPickersTest, OtherCellsLoseTheirPictureExceptQuantityAndColour) {
  dlgOrder& w = openDelivery();
  FlexGrid* g = w.grdPage();
  const QPixmap mark(8, 8);
  for (const char* key : {"Amount", "PiHao", "Remark"})
    g->SetCell(flexcpPicture, row(), g->ColIndex(QString::fromLatin1(key)), mark);
  for (const char* key : {"Amount", "PiHao", "Remark"}) pressCell(row(), key, true);
  EXPECT_FALSE(picture("Amount").isNull());
  EXPECT_TRUE(picture("PiHao").isNull());
  EXPECT_TRUE(picture("Remark").isNull());
  EXPECT_TRUE(modal.shown().empty());
}

// A stock-taking line picked from the pop-up takes the book stock of the bill's warehouse.
TEST_P(GridPickersTest, AStockTakingLineTakesTheBookStockOfTheWarehouse) {
  exec(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, InCK, FlagE) Values (1, 31, 'RK1', '一号仓', 0)"));
  exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, Amount, IOType, EditFlag) Values "
                      "(1, 'RK1', '一号仓', 'LS01', 7, 1, 0), (2, 'RK1', '二号仓', 'LS01', 5, 1, 0)"));
  dlgOrder& w = openShown(56, 0, true);
  w.grdPage_KeyDownEx(w.grdPage(), 45, 0);
  w.Model().mcOrder->InCK = QStringLiteral("一号仓");
  // The kind's header carries the warehouse field the line reads the book stock of.
  if (ControlItem* ck = w.CtrlItems() ? w.CtrlItems()->GetItem(QStringLiteral("InCK")) : nullptr)
    ck->SetText(QStringLiteral("一号仓"));
  answerPopup(QStringLiteral("LS01"));
  pressCell(row(), "CLCode", true);
  ASSERT_TRUE(line());
  EXPECT_EQ(line()->Code, "LS01");
  // The stock-taking grid shows the book stock, counts it as found until the user types the
  // count, and so shows no difference yet.
  EXPECT_EQ(cell(row(), "QMAmount"), "7");
  EXPECT_EQ(line()->PDAmount, 7);
  EXPECT_EQ(line()->Amount(), 0);
  EXPECT_TRUE(errors.empty());
}

// A bill that takes no goods lines opens no goods picker: neither the goods code's button nor
// the goods window (modal here, so that it would be seen).
TEST_P(GridPickersTest, ABillWithoutGoodsLinesOpensNoGoodsPicker) {
  dlgOrder& w = openShown(41, 1, true);
  w.grdPage_KeyDownEx(w.grdPage(), 45, 0);
  w.Model().mlngPropType = mdlJxc::kPropFee;
  pressCell(row(), "CLCode", true);
  w.ShowGoodsPicker();
  EXPECT_TRUE(modal.shown().empty());
  EXPECT_TRUE(line()->Code.isEmpty());
}

TEST_P(GridPickersTest, ThePriceButtonEditsTheLinesPriceAndTheTotalsFollow) {
  dlgOrder& w = openDelivery();
  answerPopup(QStringLiteral("LS01"));
  pressCell(row(), "CLCode", true);
  clsMtlPtr before = line();
  before->SetAmount(4);
  mdlMtl::UpdateTailGridByRow(w.grdPage(), row());
  w.Model().mcOrder->TotalPrice = 999;  // stale: the cancelled editor still recomputes
  modal.answerDialog(QStringLiteral("dlgPrice"), [](QDialog* d) {
    auto* p = static_cast<mdlJxc::dlgPrice*>(d);
    // The price typed and taken into the editor's copy (Tab), then the editor cancelled.
    typeBox(p->txtCJPrice, QStringLiteral("1"), Qt::Key_Tab);
    QTest::mouseClick(p->cmdCancel, Qt::LeftButton);
    return p->result();
  });
  pressCell(row(), "Price", true);
  EXPECT_EQ(line(), before);
  EXPECT_EQ(cell(row(), "Price"), "3");
  EXPECT_EQ(w.Model().mcOrder->TotalPrice, 12);

  QString shownName;
  modal.answerDialog(QStringLiteral("dlgPrice"), [&](QDialog* d) {
    auto* p = static_cast<mdlJxc::dlgPrice*>(d);
    shownName = p->txtName->text();
    // Enter confirms the editor.
    typeBox(p->txtCJPrice, QStringLiteral("2.5"));
    return p->result();
  });
  pressCell(row(), "Price", true);
  EXPECT_EQ(shownName, QStringLiteral("螺丝"));
  ASSERT_TRUE(line());
  EXPECT_NE(line(), before) << "the confirmed copy replaces the line";
  EXPECT_EQ(line()->CJPrice(), 2.5);
  EXPECT_EQ(cell(row(), "Price"), "2.5");
  EXPECT_EQ(cell(row(), "SumP"), "10");
  EXPECT_EQ(w.Model().mcOrder->TotalPrice, 10);
  EXPECT_FALSE(picture("Price").isValid() && !picture("Price").isNull());
  EXPECT_TRUE(errors.empty());
}

// The colour list holds the group's colours in order; the line's colour is chosen first, the
// first colour when it has none of them (the later of two with its ID).
TEST_P(GridPickersTest, TheColourChoiceOffersTheGroupsColours) {
  dlgOrder& w = openShown(41);
  auto& dict = mdlSystem::ColorDict();
  dict.Clear();
  OrderedDict<clsCalcParm> colours;
  for (const auto& [id, name] : {std::pair{"3", "红"}, {"5", "蓝"}, {"7", "白"}, {"5K", "藏青"}}) {
    clsCalcParm c;
    c.key = QString::fromUtf8(id).remove(u'K');
    c.name = QString::fromUtf8(name);
    colours.Add(QString::fromUtf8(id) + QStringLiteral("K"), c);
  }
  dict.Add(QStringLiteral("K2"), colours);
  struct Case {
    qint32 colorId;
    const char* preselected;
    bool confirm;
    const char* color;
    qint32 colorIdAfter;
  } cases[] = {{7, "白", true, "白", 7}, {9, "红", true, "红", 3}, {5, "藏青", true, "藏青", 5}, {7, "白", false, "旧", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colorId);
    clsMtl m;
    m.Code = QStringLiteral("LS01");
    m.name = QStringLiteral("螺丝");
    m.ColorGroupID = 2;
    m.ColorID = c.colorId;
    m.Color = QStringLiteral("旧");
    QString prompt, current;
    QStringList offered;
    modal.answerDialog(QStringLiteral("dlgInput"), [&](QDialog* d) {
      auto* in = static_cast<dlgInput*>(d);
      prompt = in->lblInput->text();
      for (int i = 0; i < in->lstBox->count(); ++i) offered << in->lstBox->item(i)->text();
      if (in->lstBox->currentItem()) current = in->lstBox->currentItem()->text();
      (c.confirm ? in->cmdOK : in->cmdCancel)->click();
      return c.confirm ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    w.CheckMtlColor(m);
    EXPECT_EQ(prompt, QStringLiteral("请为商品[LS01 螺丝] 选定颜色"));
    EXPECT_EQ(offered, (QStringList{"红", "蓝", "白", "藏青"}));
    EXPECT_EQ(current, QString::fromUtf8(c.preselected));
    EXPECT_EQ(m.Color, QString::fromUtf8(c.color));
    EXPECT_EQ(m.ColorID, c.colorIdAfter);
  }
  dict.Clear();
}

INSTANTIATE_TEST_SUITE_P(Engines, GridPickersTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
