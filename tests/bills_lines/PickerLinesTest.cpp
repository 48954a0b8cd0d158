// Goods lines from the goods picker and the line grid's add and delete commands: the opening
// price by the user's price kind, the discount, the book stock of stock taking, replacing the
// current line, and the add and delete commands with their refusals. Deleting lines changes the
// grid only: the stored lines and the stock stay until the bill is saved.
#include "bills_lines/LinesFixture.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "rights/clsPerm.h"
#include "rights/mdlRights.h"
#include "system/SysSetting.h"

class clsHotel;

namespace {

class PickerLinesTest : public OrderLinesTest {
 protected:
  void TearDown() override {
    mdlRights::ResetRights();
    OrderLinesTest::TearDown();
  }
  // A header for the new bill of the open model.
  clsOrder& header() {
    if (!model->mcOrder) model->mcOrder = std::make_shared<clsOrder>();
    return *model->mcOrder;
  }
  // The logged-in user's rights on the window's rights item.
  void rights(const QString& permString) {
    gSys.PermUserID = 7;
    model->SetMsgID(5001);
    clsPerm p;
    p.UserID = 7;
    // The window asks the item of the kind it shows; 5001 stands only for kinds without one.
    p.MsgID = model->RightsItem();
    p.PermString = permString;
    mdlRights::UserPermDict().insert(p.key(), p);
  }
  // The receipt RK1 into 主仓 (G1 x 5, G2 x 3) stored, opened in the model.
  void openStoredReceipt() {
    clsOrder rk = stocktest::Bill(31, QStringLiteral("RK1"), QStringLiteral("主仓"), QString(), 1);
    ASSERT_TRUE(stocktest::Save(db(), rk, {stocktest::Line("G1", 5, 2), stocktest::Line("G2", 3, 4)}));
    openGoods(31, QStringLiteral("RK1"));
    ASSERT_TRUE(model->mcOrder);
    ASSERT_EQ(lineCount(), 2);
  }
  QString storedLines(const QString& code) {
    return rows(QStringLiteral("Select CLCode, Amount From JXC_IOCKCJB Where BillCode = '") + code +
                QStringLiteral("' Order By OrderNo"))
        .join(QLatin1Char(';'));
  }
  QString stock(const QString& code) {
    return text(QStringLiteral("Select Amount From JXC_CKCJB Where CKName = '主仓' And CLCode = '") + code +
                QStringLiteral("'"));
  }
};

// The venue unit lives above the bills: the model only asks whether one is set.
std::shared_ptr<clsHotel> someVenueUnit() {
  static int unit = 0;
  return std::shared_ptr<clsHotel>(std::shared_ptr<void>(), reinterpret_cast<clsHotel*>(&unit));
}

struct PriceCase {
  const char* name;
  qint32 kind;
  qint32 priceType;
  const char* customer;
  double venueAgio;  // < 0: not in venue mode
  const char* code;
  qint32 isRoom;
  double origin;
  double agio;
  double dealPrice;
  double cess;
};

TEST_P(PickerLinesTest, InsertTakesThePriceOfThePriceKindAndTheDiscountTheGoodsAllow) {
  // 客户甲 bought G1 at 9.5 (list 10) last; 客户乙 never bought it.
  exec(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, Customer, BillDate, FlagE) Values "
                      "(1, 'XS0', 41, '客户甲', '2024-04-01 00:00:00', 0)"));
  exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, Unit, Amount, IOType, Price, CJPrice, OriginPrice, "
                      "Agio, EditFlag) Values (1, 'XS0', 'G1', '个', 1, -1, 9.5, 9.5, 10, 0.95, 0)"));
  const std::vector<PriceCase> cases = {
      {"sale price", 41, 0, "", -1, "G1", 0, 10, 1, 10, 13},
      {"price 1", 41, 1, "", -1, "G1", 0, 8, 1, 8, 13},
      {"price 2", 41, 2, "", -1, "G1", 0, 7, 1, 7, 13},
      {"last price without a customer", 41, 3, "", -1, "G1", 0, 10, 1, 10, 13},
      {"last price of the customer", 41, 3, "客户甲", -1, "G1", 0, 9.5, 1, 9.5, 13},
      {"customer who never bought it", 41, 3, "客户乙", -1, "G1", 0, 10, 1, 10, 13},
      {"unknown price kind", 41, 9, "", -1, "G1", 0, 10, 1, 10, 13},
      {"purchase: cost price, no tax", 31, 1, "", -1, "G1", 0, 5, 1, 5, 0},
      {"venue discount on a discountable item", 41, 0, "", 0.8, "G1", 0, 10, 0.8, 8, 13},
      {"no venue discount on an item without", 41, 0, "", 0.8, "G2", 0, 20, 1, 20, 13},
      {"a room always takes the venue discount", 41, 0, "", 0.8, "G2", 1, 20, 0.8, 16, 13},
      {"venue discount 0 is none", 41, 0, "", 0, "G1", 0, 10, 1, 10, 13},
  };
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(c.name);
    gSet.DftPriceType = c.priceType;
    openGoods(c.kind);
    header().Customer = QString::fromUtf8(c.customer);
    if (c.venueAgio >= 0) {
      model->mbHotelMode = true;
      model->mcHotel = someVenueUnit();
      model->mdHotelAgio = c.venueAgio;
    }
    clsMtl item = picked(QString::fromLatin1(c.code));
    item.IsRoom = c.isRoom;
    model->InsertMtl(item);
    ASSERT_EQ(lineCount(), 1);
    const clsMtlPtr line = lineAt(1);
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->OriginPrice(), c.origin);
    EXPECT_DOUBLE_EQ(line->Agio(), c.agio);
    EXPECT_DOUBLE_EQ(line->CJPrice(), c.dealPrice);
    EXPECT_DOUBLE_EQ(line->Cess, c.cess);
    EXPECT_EQ(cell(1, "CLCode"), QString::fromLatin1(c.code));
    // A line of the grid only: no stored line's ID, the picked item untouched.
    EXPECT_EQ(line->ID, -1);
    EXPECT_FALSE(line->IsSaved);
    EXPECT_EQ(item.ID, QString::fromLatin1(c.code) == "G2" ? 2 : 1);
  }
  EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
}

TEST_P(PickerLinesTest, InsertWithoutANewRowSkipsAGoodsItemAlreadyInTheGrid) {
  openGoods(41);
  model->InsertMtl(picked("G1"));
  model->InsertMtl(picked("g1"), false);
  EXPECT_EQ(lineCount(), 1);
  model->InsertMtl(picked("G1"), true);
  model->InsertMtl(picked("G2"), false);
  EXPECT_EQ(lineCount(), 3);
}

TEST_P(PickerLinesTest, StockTakingCountsAgainstTheBookStockWithoutTheBillItself) {
  // 20 received into 主仓; the stock-taking bill PD1 itself already counted 3 more.
  clsOrder rk = stocktest::Bill(31, QStringLiteral("RK0"), QStringLiteral("主仓"), QString(), 1);
  ASSERT_TRUE(stocktest::Save(db(), rk, {stocktest::Line("G1", 20)}));
  clsOrder pd = stocktest::Bill(56, QStringLiteral("PD1"), QStringLiteral("主仓"), QString(), 1);
  ASSERT_TRUE(stocktest::Save(db(), pd, {stocktest::Line("G2", 3)}));
  exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, Amount, IOType, EditFlag) Values "
                      "(90, 'PD1', '主仓', 'G1', 3, 1, 0)"));
  const QString storedBefore = stock("G1");
  openGoods(56, QStringLiteral("PD1"));
  ControlItem* inCK = headerField(QStringLiteral("InCK"));
  ASSERT_TRUE(inCK);
  inCK->SetText(QStringLiteral("主仓"));
  view->SetText(mdlJxc::OrderText::Code, QStringLiteral("PD1"));
  page()->SetRows(page()->FixedRows());

  model->InsertMtl(picked("G1", 0));  // nothing counted yet: the book stock is the count
  model->InsertMtl(picked("G1", 25));
  ASSERT_EQ(lineCount(), 2);
  EXPECT_DOUBLE_EQ(lineAt(1)->QMAmount, 20);
  EXPECT_DOUBLE_EQ(lineAt(1)->PDAmount, 20);
  EXPECT_DOUBLE_EQ(lineAt(1)->Amount(), 0);
  EXPECT_DOUBLE_EQ(lineAt(2)->PDAmount, 25);
  EXPECT_DOUBLE_EQ(lineAt(2)->Amount(), 5);
  EXPECT_EQ(cell(2, "QMAmount"), "20");
  EXPECT_EQ(cell(2, "PDAmount"), "25");
  EXPECT_EQ(cell(2, "Amount"), "5");
  // Reading the book stock writes nothing.
  EXPECT_EQ(stock("G1"), storedBefore);
}

TEST_P(PickerLinesTest, ReplaceOverwritesTheCurrentLineWithANewLine) {
  openStoredReceipt();
  // The header row is current: nothing to replace.
  page()->SetRow(0);
  model->ReplaceMtl(picked("G2"));
  EXPECT_EQ(told, QStringList{"没有可供替换的行！"});
  EXPECT_EQ(cell(1, "CLCode"), "G1");
  EXPECT_TRUE(model->mRemovedLines.isEmpty());

  const clsMtlPtr old = lineAt(1);
  page()->SetRow(page()->FixedRows());
  model->ReplaceMtl(picked("G2"));
  ASSERT_EQ(lineCount(), 2);
  EXPECT_EQ(cell(1, "CLCode"), "G2");
  const clsMtlPtr line = lineAt(1);
  ASSERT_TRUE(line);
  EXPECT_DOUBLE_EQ(line->OriginPrice(), 12);  // a receipt (stock in) opens at the cost price
  EXPECT_EQ(line->ID, -1);
  EXPECT_EQ(model->mRemovedLines, QList<clsMtlPtr>{old});

  // A sale opens at the sale price.
  openGoods(41);
  model->InsertMtl(picked("G1"));
  model->ReplaceMtl(picked("G2"));
  EXPECT_DOUBLE_EQ(lineAt(1)->OriginPrice(), 20);
}

// The picked item carries its goods master row's ID. Kept as the line's ID it collided with
// another bill's stored line when the bill was saved; the replacing line is a new line.
TEST_P(PickerLinesTest, AReplacedLineIsSavedUnderANewID) {
  clsOrder rk0 = stocktest::Bill(31, QStringLiteral("RK0"), QStringLiteral("主仓"), QString(), 1);
  ASSERT_TRUE(stocktest::Save(db(), rk0, {stocktest::Line("G1", 1), stocktest::Line("G2", 1)}));
  ASSERT_EQ(text("Select Count(*) From JXC_IOCKCJB Where ID = 2 And BillCode = 'RK0'"), "1");
  clsOrder rk1 = stocktest::Bill(31, QStringLiteral("RK1"), QStringLiteral("主仓"), QString(), 1);
  ASSERT_TRUE(stocktest::Save(db(), rk1, {stocktest::Line("G1", 4)}));
  openGoods(31, QStringLiteral("RK1"));
  ASSERT_EQ(lineCount(), 1);
  page()->SetRow(page()->FixedRows());
  model->ReplaceMtl(picked("G2"));  // goods master ID 2
  mdlMtl::MtlMessages messages;
  ASSERT_TRUE(stocktest::Save(db(), rk1, {lineAt(1)})) << messages.Joined().toStdString();
  EXPECT_EQ(storedLines("RK1"), "G2|1");
  EXPECT_EQ(storedLines("RK0"), "G1|1;G2|1");
}

struct RefusalCase {
  const char* name;
  const char* perm;  // the rights string of the window's item
  qint32 checkFlag;
  qint32 flagE;
  qint32 lType;
  bool denied;   // the rights message
  bool audited;  // the audit message
};

TEST_P(PickerLinesTest, AddAndDeleteAreRefusedWithoutTheRightAndOnAuditedOrExecutedBills) {
  const std::vector<RefusalCase> cases = {
      {"no delete right, audited", "AAAXAAA", 1, 0, 4, true, false},
      {"delete right, audited", "AAAAAAA", 1, 0, 4, false, true},
      {"delete right, executed", "AAAAAAA", 0, 1, 4, false, true},
      {"the delete right is asked for 9", "AAAXAAA", 0, 0, 9, true, false},
      {"no add right", "AXAAAAA", 0, 0, 2, true, false},
      {"add right, audited", "AAAAAAA", 1, 0, 2, false, true},
  };
  modal.answer(mdlRights::DenialText(), vbOK).reusable();
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    told.clear();
    // Opening a new bill asks its kind's add right: the case before may have refused it.
    mdlRights::ResetRights();
    const size_t boxes = shown().size();
    openGoods(41);
    rights(QString::fromLatin1(c.perm));
    header().CheckFlag = c.checkFlag;
    header().FlagE = c.flagE;
    model->InsertMtl(picked("G1"));
    model->InsertMtl(picked("G2"));
    select({1, 2});
    model->ProcAddDelMtl(c.lType);
    EXPECT_EQ(lineCount(), 2);
    EXPECT_EQ(cell(1, "CLCode"), "G1");
    const QStringList newBoxes = shown().mid(int(boxes));
    EXPECT_EQ(newBoxes, c.denied ? QStringList{mdlRights::DenialText()} : QStringList{});
    EXPECT_EQ(told, c.audited ? QStringList{"已经审核或者执行的单据,不能再做增加删除操作!"} : QStringList{});
    EXPECT_TRUE(model->mRemovedLines.isEmpty());
  }
}

TEST_P(PickerLinesTest, AddTakesTheHeaderDiscountAndNineOnlyRenumbers) {
  openGoods(41);
  // A grid without a discount column: the new line's discount is not read from an empty cell.
  page()->SetColKey(page()->ColIndex("Agio"), QStringLiteral("AgioShown"));
  header().Agio = 0.9;
  model->InsertMtl(picked("G1"));
  page()->SetRow(page()->FixedRows());
  model->ProcAddDelMtl(2);
  ASSERT_EQ(lineCount(), 2);
  ASSERT_TRUE(lineAt(2));
  EXPECT_DOUBLE_EQ(lineAt(2)->Agio(), 0.9);
  EXPECT_EQ(page()->TextMatrix(page()->FixedRows() + 1, 0), "2");
  header().Agio = 0;
  model->ProcAddDelMtl(2);
  EXPECT_DOUBLE_EQ(lineAt(3)->Agio(), 1);

  page()->SetTextMatrix(page()->FixedRows(), 0, QStringLiteral("x"));
  model->ProcAddDelMtl(9);
  EXPECT_EQ(lineCount(), 3);
  EXPECT_EQ(page()->TextMatrix(page()->FixedRows(), 0), "1");
  EXPECT_TRUE(shown().isEmpty());
}

// Deleting lines of a stored bill removed their stored rows and recounted the stock at once,
// before the bill was saved (and for one line only): discarding the edit still lost them. Now
// only the grid changes; the removed lines wait for the save, which recounts their goods.
TEST_P(PickerLinesTest, DeleteChangesNothingStoredUntilTheSave) {
  openStoredReceipt();
  const QString lines = storedLines("RK1");
  EXPECT_EQ(lines, "G1|5;G2|3");
  EXPECT_EQ(stock("G1"), "5");

  // Refused confirmation: nothing at all.
  select({1, 2});
  modal.answer(QStringLiteral("删除下列行"), vbNo, ModalDriver::Contains);
  model->ProcAddDelMtl(4);
  EXPECT_EQ(lineCount(), 2);
  EXPECT_TRUE(model->mRemovedLines.isEmpty());

  select({1, 2});
  const clsMtlPtr g1 = lineAt(1), g2 = lineAt(2);
  modal.answer(QStringLiteral("删除下列行"), vbYes, ModalDriver::Contains);
  model->ProcAddDelMtl(4);
  EXPECT_EQ(lineCount(), 0);
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 0);
  // Every removed line waits for the save, not only the first selected.
  EXPECT_EQ(model->mRemovedLines.size(), 2);
  EXPECT_TRUE(model->mRemovedLines.contains(g1));
  EXPECT_TRUE(model->mRemovedLines.contains(g2));
  EXPECT_EQ(storedLines("RK1"), lines);
  EXPECT_EQ(stock("G1"), "5");
  EXPECT_EQ(stock("G2"), "3");
}

// The save then rewrites the lines and recounts the stock of the removed lines' goods.
TEST_P(PickerLinesTest, TheSaveMakesTheDeletionStored) {
  gSet.AutoCKTip = 1;
  openGoods(31);
  ASSERT_TRUE(model->mcOrder);
  model->mcOrder->InCK = QStringLiteral("主仓");
  model->mbChanged = false;
  model->InsertMtl(picked("G1", 5));
  // A line handed in is an edit the close asks about.
  EXPECT_TRUE(model->mbChanged);
  model->InsertMtl(picked("G2", 3));
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join('|').toStdString();
  const QString code = model->mcOrder->Code;
  EXPECT_EQ(storedLines(code), "G1|5;G2|3");
  EXPECT_EQ(stock("G1"), "5");

  openGoods(31, code);
  ASSERT_EQ(lineCount(), 2);
  select({1});
  modal.answer(QStringLiteral("删除下列行"), vbYes, ModalDriver::Contains);
  ASSERT_FALSE(model->mbChanged);
  model->ProcAddDelMtl(4);
  EXPECT_EQ(stock("G1"), "5");
  // The deletion waits for the save: until then the bill counts as changed.
  EXPECT_TRUE(model->mbChanged);
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join('|').toStdString();
  EXPECT_EQ(storedLines(code), "G2|3");
  EXPECT_EQ(stock("G1"), "0");
  EXPECT_EQ(stock("G2"), "3");
  EXPECT_TRUE(model->mRemovedLines.isEmpty());
}

TEST_P(PickerLinesTest, DeleteRenumbersTheRemainingLinesAndRefreshesTheTotals) {
  openStoredReceipt();
  select({1});
  modal.answer(QStringLiteral("删除下列行"), vbYes, ModalDriver::Contains);
  model->ProcAddDelMtl(4);
  ASSERT_EQ(lineCount(), 1);
  EXPECT_EQ(cell(1, "CLCode"), "G2");
  EXPECT_EQ(page()->TextMatrix(page()->FixedRows(), 0), "1");
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 12);
  EXPECT_EQ(model->mRemovedLines.size(), 1);
}

TEST_P(PickerLinesTest, AVenueBillKeepsItsSavedConsumption) {
  openGoods(41);
  model->mlngOrderType = 2101;
  model->InsertMtl(picked("G1"));
  model->InsertMtl(picked("G2"));
  lineAt(2)->IsSaved = true;
  select({1, 2});
  model->ProcAddDelMtl(4);
  EXPECT_EQ(told, QStringList{"已经保存的消费信息不能删除，请选择消费退单！"});
  EXPECT_EQ(lineCount(), 2);
  EXPECT_FALSE(page()->IsSelected(page()->FixedRows() + 1));
  EXPECT_TRUE(model->mRemovedLines.isEmpty());
}

TEST_P(PickerLinesTest, SetMtlFillsTheQuickEntryOrTheHeaderGoodsFields) {
  openGoods(41);
  model->mlngQuickPick = 1;
  clsMtl item = picked("G1", 0);
  model->SetMtl(item);
  EXPECT_EQ(view->Text(mdlJxc::OrderText::CLCode), "G1");
  EXPECT_EQ(view->Text(mdlJxc::OrderText::CLName), "品G1");
  EXPECT_EQ(view->Text(mdlJxc::OrderText::Unit), "个");
  EXPECT_EQ(model->mlngQuickPick, 0);
  EXPECT_FALSE(model->mcHeadMtl);

  // Through the header fields without a "CLCode" field: the custom fields, quantity 0 read as 1.
  for (const char* name : {"Custom10", "Custom9", "Custom8", "CLName", "Unit", "Amount", "JGAmount"})
    headerField(QString::fromLatin1(name));
  model->SetMtl(item);
  EXPECT_EQ(headerText("Custom10"), "G1");
  EXPECT_EQ(headerText("Custom9"), "1");
  EXPECT_EQ(headerText("Custom8"), "品G1");
  EXPECT_EQ(headerText("CLName"), "品G1");
  EXPECT_EQ(headerText("Unit"), "个");
  EXPECT_EQ(headerText("Amount"), "1");
  EXPECT_EQ(headerText("JGAmount"), "1");
  ASSERT_TRUE(model->mcHeadMtl);
  EXPECT_EQ(model->mcHeadMtl->Code, "G1");
  EXPECT_DOUBLE_EQ(model->mcHeadMtl->Amount(), 1);
  EXPECT_DOUBLE_EQ(item.Amount(), 1);
  EXPECT_EQ(lineCount(), 0);  // the kind has lines, but G1 has no bill of materials

  // With a "CLCode" field the custom fields stay and the quantity is shown as it came.
  openGoods(41);
  for (const char* name : {"CLCode", "Custom10", "Amount"}) headerField(QString::fromLatin1(name));
  clsMtl none = picked("G2", 0);
  model->SetMtl(none);
  EXPECT_EQ(headerText("CLCode"), "G2");
  EXPECT_EQ(headerText("Custom10"), "");
  EXPECT_EQ(headerText("Amount"), "0");
  EXPECT_DOUBLE_EQ(model->mcHeadMtl->Amount(), 1);
}

TEST_P(PickerLinesTest, SetMtlReplacesTheLinesByTheBillOfMaterials) {
  exec(QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo) Values (1, 'G1', 'G2', 3, 1)"));
  openGoods(58);
  ASSERT_NE(model->mlGridTypeC, 0);
  header();
  model->InsertMtl(picked("R1"));
  clsMtl item = picked("G1", 5);
  model->SetMtl(item);
  ASSERT_EQ(lineCount(), 1);
  EXPECT_EQ(cell(1, "CLCode"), "G2");
  EXPECT_DOUBLE_EQ(lineAt(1)->Amount(), 3);  // per unit of the product
  EXPECT_EQ(lineAt(1)->ID, -1);
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 36);

  // An item without components leaves the lines.
  clsMtl plain = picked("G2", 2);
  model->SetMtl(plain);
  EXPECT_EQ(lineCount(), 1);
  EXPECT_EQ(cell(1, "CLCode"), "G2");
}

INSTANTIATE_TEST_SUITE_P(Engines, PickerLinesTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
