// Equipment picked or scanned into the page grid.
#include <vector>

#include "InputFieldsFixture.h"

#include "platform/ui/ModalSeam.h"
#include "input/mdlInputPage.h"

namespace {

using mdlInputPage::PageContext;

// Runs equipment picks against a real EquipMent table and checks the grid row each one leaves. The
// tests differ mainly in the grid type given to ctx(), which decides how the amounts are worked
// out, and in the columns the page has. Record 1 is in use and record 2 is scrapped.
class EquipRowTest : public InputFieldsTest {
 protected:
  EquipRowTest() {
    // Dropped first so that the columns below replace whatever table of this name the base fixture
    // may have made.
    exec("Drop Table If Exists EquipMent");
    exec("Create Table EquipMent (ID INT PRIMARY KEY, Code VARCHAR(50), Name VARCHAR(50), "
         "UseState VARCHAR(50), Amount FLOAT, AmountDJ FLOAT, AmountCZ FLOAT, AmountOut FLOAT, "
         "AmountIn FLOAT, AmountKC FLOAT, ZCIOType VARCHAR(50), NewDepartMent VARCHAR(50), "
         "Memo VARCHAR(50))");
    exec("Create Table Equip_FS (ID INT PRIMARY KEY, ObjID INT, AmountEx FLOAT)");
    // The six amounts all differ, so a value taken from the wrong column shows up in the checks.
    exec("Insert Into EquipMent Values (1, 'SB001', '发电机', '在用', 5, 6, 1, 10, 2, 7, '入库', "
         "'工程部', 'note')");
    exec("Insert Into EquipMent Values (2, 'SB002', '旧车', '已报废', 1, 0, 0, 0, 0, 0, '', '', '')");
    // Two bookings for record 1 add up to 4. The 9 further down belongs to record 2 and must stay
    // out of that sum.
    exec("Insert Into Equip_FS Values (1, 1, 3)");
    exec("Insert Into Equip_FS Values (2, 1, 1)");
    exec("Insert Into Equip_FS Values (3, 2, 9)");
  }
  PageContext ctx(qint32 gridType) {
    return PageContext{page, panel.get(), gridType, 0, QStringLiteral("EquipMent"), {}};
  }
  // The returned pointer is a temporary that lives until the end of the calling statement, so
  // equip(1).get() is valid for the duration of the call it is passed to.
  RecordsetPtr equip(int id) { return open(QString("Select * From EquipMent Where ID=%1").arg(id)); }
  // Header rows are left out; the first data row is row 1 in the cell() checks.
  int dataRows() const { return page->Rows() - page->FixedRows(); }
};

TEST_F(EquipRowTest, PickedRowCopiesItsColumnsButNotTheMovementOnes) {
  pageColumns({"ID", "Code", "Name", "ObjID", "AmountEx", "PDAmount", "AmountDiff", "IOState",
               "OutDepartMent", "Memo"});
  addText({"TotalAmountEx"});
  double amount = 0;
  ASSERT_TRUE(mdlInputPage::InsertSBFromRs(ctx(6027), equip(1).get(), amount));
  ASSERT_EQ(dataRows(), 1);
  // The row is new: the equipment's ID is its ObjID, never its own ID, which would make a
  // delete or an edit of the row act on another record's row of that ID.
  EXPECT_EQ(cell(1, "ID"), "");
  EXPECT_EQ(cell(1, "Code"), "SB001");
  EXPECT_EQ(cell(1, "Name"), "发电机");
  EXPECT_EQ(cell(1, "Memo"), "");  // never taken from the picked record
  EXPECT_EQ(cell(1, "ObjID"), "1");
  EXPECT_EQ(cell(1, "IOState"), "完好");
  EXPECT_EQ(cell(1, "OutDepartMent"), "工程部");
  EXPECT_EQ(page->RowData(1).toString(), "1");
  EXPECT_EQ(cell(1, "AmountEx"), "5");  // no movement type on the form: the booked amount
  EXPECT_EQ(amount, 5);
  EXPECT_EQ(text("TotalAmountEx"), "5");  // totals follow the new row
}

TEST_F(EquipRowTest, SameCodeTwiceAddsOneRowAndMissingRecordsAddNone) {
  pageColumns({"Code", "ObjID"});
  const PageContext c = ctx(6027);
  mdlInputPage::AddPageRowByID(c, "SB001", 1);
  mdlInputPage::AddPageRowByID(c, "sb001", 1);  // codes compare without case
  mdlInputPage::AddPageRowByID(c, "SB999", 999);
  double amount = 0;
  // A null recordset is answered with false and adds no row.
  EXPECT_FALSE(mdlInputPage::InsertSBFromRs(c, nullptr, amount));
  EXPECT_EQ(dataRows(), 1);
}

TEST_F(EquipRowTest, DemandPlanRefusesScrappedEquipment) {
  // With Code as the only column, the insert also has to cope with a page that lacks ID, ObjID and
  // the amounts.
  pageColumns({"Code"});
  ModalDriver modal;
  modal.answer("该设备处于[已报废]状态，不能做设备需求引用计划！", vbOK);
  double amount = 0;
  EXPECT_FALSE(mdlInputPage::InsertSBFromRs(ctx(4051), equip(2).get(), amount));
  EXPECT_EQ(dataRows(), 0);
  EXPECT_TRUE(mdlInputPage::InsertSBFromRs(ctx(4051), equip(1).get(), amount));
  // Still one message after the second pick: equipment in use passes without a question.
  EXPECT_EQ(modal.shown().size(), 1u);
}

TEST_F(EquipRowTest, StockTakingComparesCountedWithBooked) {
  pageColumns({"Code", "AmountEx", "PDAmount", "AmountDiff", "Amount1", "Amount2"});
  // The amount goes in as the counted quantity, 3, and comes back as the booked one, 5, so the
  // difference is 3 - 5 = -2.
  double amount = 3;
  // The surplus and shortage of the new row are the page's own recomputation.
  std::vector<int> recomputed;
  mdlInputPage::PageContext c = ctx(5036);
  // Captures the vector by reference, so it is declared before the context that holds the
  // callback.
  c.CalcRow = [&](FlexGrid*, int row) { recomputed.push_back(row); };
  ASSERT_TRUE(mdlInputPage::InsertSBFromRs(c, equip(1).get(), amount));
  EXPECT_EQ(cell(1, "PDAmount"), "3");
  EXPECT_EQ(cell(1, "AmountEx"), "5");
  EXPECT_EQ(cell(1, "AmountDiff"), "-2");
  EXPECT_EQ(recomputed, std::vector<int>{1});
  EXPECT_EQ(amount, 5);
}

TEST_F(EquipRowTest, IssueNoteSubtractsWhatOtherNotesAlreadyBooked) {
  pageColumns({"Code", "Amount", "AmountEx", "PDAmount", "BillDate"});
  double amount = 0;
  // 入库: AmountOut 10 - booked 4 - AmountCZ 1
  ASSERT_TRUE(mdlInputPage::InsertSBFromRs(ctx(5106), equip(1).get(), amount));
  EXPECT_EQ(cell(1, "Amount"), "5");
  EXPECT_EQ(cell(1, "AmountEx"), "5");
  EXPECT_EQ(cell(1, "PDAmount"), "0");
  EXPECT_EQ(cell(1, "BillDate"), QDate::currentDate().toString("yyyy-MM-dd"));

  exec("Update EquipMent Set ZCIOType='出库' Where ID=2");
  // Reset because the call may overwrite it, and for this record the incoming value is what ends
  // up in AmountEx; the 9 booked for it plays no part.
  amount = 0;
  ASSERT_TRUE(mdlInputPage::InsertSBFromRs(ctx(5106), equip(2).get(), amount));
  EXPECT_EQ(cell(2, "AmountEx"), "0");  // what the caller brought
}

// An Amount column on the page takes a further 5 off the result, again stopping at 0: 入库 gives 5 -
// 2 = 3 without it, and 3 - 5 = -2, stored as 0, with it.
TEST_F(EquipRowTest, OtherPagesTakeTheAmountByTheFormsMovementType) {
  struct Case {
    const char* ioType;
    bool amountColumn;
    const char* moved;
  };
  const Case cases[] = {
      {"出库", false, "7"},      // AmountKC
      {"出库", true, "2"},       // AmountKC 7 - Amount 5
      {"直接领用", false, "0"},   // Amount 5 - AmountOut 10: never below 0
      {"直接领用", true, "0"},
      {"入库", false, "3"},      // Amount 5 - AmountIn 2
      {"入库", true, "0"},
  };
  add(1, "ZCIOType")->cmbBox->addItems({"出库", "直接领用", "入库"});
  for (const Case& c : cases) {
    // Every pass reads row 1, so it relies on pageColumns starting the grid afresh.
    if (c.amountColumn) pageColumns({"Code", "Amount", "AmountEx"});
    else pageColumns({"Code", "AmountEx"});
    panel->GetItem("ZCIOType")->SetText(QString::fromUtf8(c.ioType));
    double amount = 0;
    ASSERT_TRUE(mdlInputPage::InsertSBFromRs(ctx(6038), equip(1).get(), amount));
    EXPECT_EQ(cell(1, "AmountEx"), c.moved) << c.ioType << " " << c.amountColumn;
  }
}

}  // namespace
