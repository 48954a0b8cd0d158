// Code lists searched by what the user typed, the value editor, and the placement of pop-ups.
#include <QLabel>
#include <QLineEdit>

#include "support/GridEditFixture.h"
#include "support/InstallDbs.h"
#include "dialogs/popBillCode.h"
#include "grid/mdlGridPop.h"
#include "grid/popParms.h"

namespace {

// Runs the code lists and the value editor against three goods and a grid with two data rows, with
// a scripted user in place of the dialogs. A search text goes in by reference; the list opens if
// something matches, and the same variable returns the chosen code or, after a dismissal, the text
// to restore. answerList queues one reply per opening, so it must be called before the search.
// Errors of the caller are logged and give false. The placement tests at the end need no database
// or dialog.
class CodeListTest : public GridEditTest {
 protected:
  CodeListTest() {
    // The shipped data file holds the goods table; these goods are its only ones.
    testdb::RemoveExampleGoods(*gSys.DB);
    dataExec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, SName, CostPrice) Values (1, 'ABC01', '苹果', 'PG', 3.5)"));
    // The doubled quote is SQL for a single one, so the stored name is Pear's.
    dataExec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, SName, CostPrice) Values (2, 'XY02', 'Pear''s', 'LI', 2)"));
    dataExec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, SName, CostPrice) Values (3, 'ZZ03', '香蕉', 'XJ', 1)"));
    // Grid type 4 describes the columns of the goods list; the tests find Code and CostPrice in it
    // by key.
    addList(4);
    addCol(4, {.key = "Code", .caption = "编码", .orderNo = 1});
    addCol(4, {.key = "Name", .caption = "名称", .orderNo = 2});
    addCol(4, {.key = "CostPrice", .caption = "成本", .dataType = "5", .orderNo = 3});
    shapeGrid(grid, {"CLCode", "Amount"});
    grid.SetRows(3);
  }

  // Answers the code list: records the codes it offers and chooses the row (0 = the first data
  // row), or dismisses it with row -1.
  void answerList(int row, QStringList* offered = nullptr, bool* costHidden = nullptr) {
    // Captured by value because the handler runs after answerList has returned. The pointers are
    // copied, so the variables they point to must live until the list closes.
    modal.answerDialog("popBillCode", [=](QDialog* d) {
      auto* pop = static_cast<popBillCode*>(d);
      FlexGrid* list = pop->grdPage;
      const int code = list->ColIndex("Code");
      if (offered)
        for (int r = list->FixedRows(); r < list->Rows(); ++r)
          *offered << list->TextMatrix(r, code);
      if (costHidden) *costHidden = list->ColHidden(list->ColIndex("CostPrice"));
      if (row < 0) {
        pop->reject();
        return int(QDialog::Rejected);
      }
      // Skips the header rows, so row 0 means the first entry offered.
      list->SetRow(list->FixedRows() + row);
      // The choice is handed over as this result together with the list's current row; without a
      // click, both must be set here.
      pop->ModalResult = 1;
      return int(QDialog::Accepted);
    });
  }

  ModalDriver modal;
  FlexGrid grid;
};

TEST_F(CodeListTest, CodeListTableByNameWithoutCase) {
  // Case does not matter in the table name, and two tables may share a grid type. An unlisted or
  // empty name gives 0.
  const std::vector<std::pair<QString, int>> cases = {
      {"member", 3001},   {"Pub_Customer", 2013}, {"PUB_VENDER", 1001}, {"pub_typedetail", 12},
      {"Equip_Type", 12}, {"RS_Employee", 7001},  {"Pub_CJB", 0},       {"", 0}};
  for (const auto& [table, type] : cases)
    EXPECT_EQ(mdlGridEx::GetCodeListTable(table), type) << table.toStdString();
}

TEST_F(CodeListTest, SearchMatchesCodeNameOrInitialsWithoutCase) {
  struct Case {
    QString typed;
    QStringList offered;
  };
  // The text may stand anywhere in the code, name or initials: 0 is inside ABC01, XY02 and ZZ03,
  // so it offers all three goods.
  const std::vector<Case> cases = {
      {"abc", {"ABC01"}},  // code, other case
      {"pg", {"ABC01"}},   // pinyin initials, other case
      {"香", {"ZZ03"}},    // name
      {"0", {"ABC01", "XY02", "ZZ03"}},
      {"pear's", {"XY02"}},  // a quote in the typed text is a plain character
  };
  for (const Case& c : cases) {
    QStringList offered;
    answerList(0, &offered);
    QString code = c.typed;
    EXPECT_TRUE(mdlGridEx::ShowPopCodeList(&grid, code, "old")) << c.typed.toStdString();
    EXPECT_EQ(offered, c.offered) << c.typed.toStdString();
    // Row 0 was chosen, so the result is the first code offered; value(0) gives empty text instead
    // of failing on an empty list.
    EXPECT_EQ(code, c.offered.value(0));
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(CodeListTest, NoMatchShowsNothingAndKeepsTheTypedText) {
  QString code = "nothing' like this";
  EXPECT_FALSE(mdlGridEx::ShowPopCodeList(&grid, code, "old"));
  EXPECT_EQ(code, "nothing' like this");
  // No reply was queued: without a match the list must not open at all.
  EXPECT_TRUE(modal.shown().empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(CodeListTest, DismissingRestoresTheGivenText) {
  answerList(-1);
  QString code = "ab";
  EXPECT_FALSE(mdlGridEx::ShowPopCodeList(&grid, code, "ABC01-old"));
  // The third argument comes back, not the typed ab, so a caller passes the cell's former text
  // there.
  EXPECT_EQ(code, "ABC01-old");
}

TEST_F(CodeListTest, ChosenCodeThatIsGoneShowsTheListAgain) {
  modal.answerDialog("popBillCode", [&](QDialog* d) {
    auto* pop = static_cast<popBillCode*>(d);
    // The goods is deleted while the list is open.
    EXPECT_TRUE(gSys.DB->Execute("Delete From Pub_CJB Where Code='ABC01'"));
    pop->grdPage->SetRow(pop->grdPage->FixedRows());
    pop->ModalResult = 1;
    return int(QDialog::Accepted);
  });
  QStringList second;
  // Queued for the second opening. After the first one closes, the chosen ABC01 is no longer
  // found, and the search for 0 runs again over the goods that are left.
  answerList(0, &second);
  QString code = "0";
  EXPECT_TRUE(mdlGridEx::ShowPopCodeList(&grid, code, "old"));
  EXPECT_EQ(second, QStringList({"XY02", "ZZ03"}));
  EXPECT_EQ(code, "XY02");
}

TEST_F(CodeListTest, CostPriceHiddenOnlyInTheGridCellListForRefusedUsers) {
  refuse(1245, 5);
  // Both start with the opposite of the expected value, so a handler that never ran would fail the
  // test.
  bool hiddenInGridList = false, hiddenInTextBoxList = true;
  answerList(0, nullptr, &hiddenInGridList);
  QString code = "abc";
  EXPECT_TRUE(mdlGridEx::ShowPopCodeList(&grid, code, ""));
  EXPECT_TRUE(hiddenInGridList);

  QLineEdit box;
  answerList(0, nullptr, &hiddenInTextBoxList);
  code = "abc";
  EXPECT_TRUE(mdlGridEx::ShowPopCodeListByTextBox(&box, code, ""));
  EXPECT_FALSE(hiddenInTextBoxList);
  EXPECT_EQ(code, "ABC01");
}

TEST_F(CodeListTest, GridWithoutCurrentRowGetsItsFirstDataRow) {
  // Row 0 is the header; the search moves the current row to 1, so the chosen code has a data row
  // to go to.
  grid.SetRow(0);
  answerList(0);
  QString code = "xy";
  EXPECT_TRUE(mdlGridEx::ShowPopCodeList(&grid, code, ""));
  EXPECT_EQ(grid.Row(), 1);
}

TEST_F(CodeListTest, LookupTableListGivesCodeAndName) {
  dataExec("Drop Table If Exists member");
  dataExec("Create Table member (ID INT, Code VARCHAR(20), Name VARCHAR(50), Stop INT)");
  dataExec("Insert Into member Values (1, 'K1', 'Kunming', 0)");
  // Matches K by code and name but has Stop 1, so the condition Stop=0 leaves it out of the first
  // list.
  dataExec("Insert Into member Values (2, 'K2', 'kaifeng', 1)");
  dataExec("Insert Into member Values (3, 'B3', 'Beijing', 0)");
  addList(3001);
  addCol(3001, {.key = "Code", .caption = "编号", .orderNo = 1});
  addCol(3001, {.key = "Name", .caption = "名称", .orderNo = 2});
  QLineEdit box;
  QStringList offered;
  answerList(0, &offered);
  // name goes both ways: it brings the text to restore and takes the name of the chosen entry.
  QString code = "K", name = "before";
  EXPECT_TRUE(mdlGridEx::ShowPopCodeListByKey(&box, code, "Member", name, "Stop=0"));
  EXPECT_EQ(offered, QStringList({"K1"}));
  EXPECT_EQ(code, "K1");
  EXPECT_EQ(name, "Kunming");

  answerList(-1);
  code = "k";
  name = "kept name";
  EXPECT_FALSE(mdlGridEx::ShowPopCodeListByKey(&box, code, "Member", name, "1=1"));
  // On dismissal the code variable receives the old name, replacing the typed k.
  EXPECT_EQ(code, "kept name");
  EXPECT_EQ(name, "kept name");
}

TEST_F(CodeListTest, LookupTableListRefusesMissingConditionOrOddTableName) {
  QLineEdit box;
  QString code = "K", name = "n";
  // An empty condition is refused; a caller who wants no limit passes 1=1, as above.
  EXPECT_FALSE(mdlGridEx::ShowPopCodeListByKey(&box, code, "Pub_CJB", name, ""));
  EXPECT_FALSE(
      mdlGridEx::ShowPopCodeListByKey(&box, code, "Pub_CJB; Drop Table Pub_CJB", name, "1=1"));
  EXPECT_EQ(code, "K");
  ASSERT_EQ(errors.size(), 2u);
  // The log names the text box variant although ShowPopCodeListByKey was called, which matters
  // when searching the log.
  EXPECT_EQ(errors[0].procedure, "ShowPopCodeListByTextBox");
  EXPECT_EQ(storedColumn("Pub_CJB", "Code").size(), 3);
}

TEST_F(CodeListTest, ValueEditorHandsBackTheTakenValue) {
  grid.SetRow(2);
  modal.answerDialog("popParms", [](QDialog* d) {
    auto* pop = static_cast<popParms*>(d);
    EXPECT_EQ(pop->lblTil->text(), "数量");
    EXPECT_EQ(pop->txtParm->text(), "3");
    pop->txtParm->setText("5");
    pop->accept();
    return int(QDialog::Accepted);
  });
  QString value = "3";
  EXPECT_TRUE(mdlGridEx::ShowPopEditor(&grid, "Amount", "数量", value, 0));
  EXPECT_EQ(value, "5");
  // The editor also moves the grid's current column to the edited one.
  EXPECT_EQ(grid.Col(), grid.ColIndex("Amount"));

  modal.answerDialog("popParms", [](QDialog* d) {
    static_cast<popParms*>(d)->txtParm->setText("9");
    d->reject();
    return int(QDialog::Rejected);
  });
  // The 9 typed before the rejection is dropped and value keeps the 5 taken earlier.
  EXPECT_FALSE(mdlGridEx::ShowPopEditor(&grid, "Amount", "数量", value, 0));
  EXPECT_EQ(value, "5");

  // A key the grid lacks is an error of the caller: logged, nothing shown.
  EXPECT_FALSE(mdlGridEx::ShowPopEditor(&grid, "NoSuchKey", "x", value, 1));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].source, "mdlSystem");
  EXPECT_EQ(errors[0].procedure, "ShowPopEditor");
}

// ---- placement ------------------------------------------------------------------------------

TEST(PopPlacementTest, UnderAboveOrUnderAfterAllForACell) {
  mdlGridEx::PopScreen screen;
  screen.screenBottomPx = 768;
  struct Case {
    const char* what;
    int rowTopTw, popHeightTw, gridTopPx;
    QPoint expected;  // twips
  };
  // Column left 1500 twips = 100 px; grid origin x 50 px; row height 300 twips = 20 px.
  const std::vector<Case> cases = {
      // room below: starts at the cell's bottom edge (row top 600 + 300 = 60 px)
      {"below", 600, 1500, 100, {150 * 15, (100 + 60) * 15 + 70}},
      // no room below (100 + (4500+9000+300)/15 = 1020 > 768): ends at the cell's top edge
      {"above", 9000, 4500, 100, {150 * 15, (100 + 300) * 15 + 70}},
      // no room below and none above inside the grid: under the cell after all
      {"below after all", 600, 4500, 700, {150 * 15, (700 + 60) * 15 + 70}},
  };
  for (const Case& c : cases) {
    const QPoint p = mdlGridEx::PopPosUnderCell(1500, c.rowTopTw, 300, c.popHeightTw,
                                                QPoint(50, c.gridTopPx), screen);
    EXPECT_EQ(p, c.expected) << c.what;
  }
}

TEST(PopPlacementTest, UnderOrAboveATextBox) {
  mdlGridEx::PopScreen screen;
  // Two positions are tried against this bottom edge. The division by 15 drops the fraction,
  // 213.33 to 213, before the result is turned back into twips, so the order of the steps affects
  // the expected value.
  screen.screenBottomPx = 768;
  // fits: 400 + 3000/15 = 600 <= 768
  EXPECT_EQ(mdlGridEx::PopPosUnderTextBox(QPoint(20, 400), 300, 3000, screen),
            QPoint(300, 400 * 15 + 300));
  // does not fit: 700 + 200 > 768; y = 700 - (300 + 3000 - 100) / 15 = 700 - 213 = 487
  EXPECT_EQ(mdlGridEx::PopPosUnderTextBox(QPoint(20, 700), 300, 3000, screen),
            QPoint(300, 487 * 15 + 300));
}

}  // namespace
