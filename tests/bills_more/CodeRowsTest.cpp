// The code rows of a bill: saved from the code grid under the header's code, replaced as a
// whole, read back in the order written; refused before anything changes when a row cannot be
// stored, and never half replaced.
#include "BillsMoreFixture.h"
#include "bills/mdlJxcCodes.h"
#include "platform/db/TransScope.h"

namespace {

using CodeRowsTest = BillsMoreTest;

const QStringList kCodeKeys = {"BillCode", "CLCode", "BarCode", "AntiCode", "Amount"};

QStringList Stored(const QString& bill) {
  return testdb::Rows(*gSys.DB, QStringLiteral("Select BillCode, CLCode, BarCode, AntiCode, Amount From "
                                               "JXC_IOCKCJBAnti Where BillCode='%1' Order By ID")
                                    .arg(bill));
}

TEST_P(CodeRowsTest, RoundTripReplacesTheBillsRowsOnly) {
  exec("Insert Into JXC_IOCKCJBAnti (ID, BillCode, CLCode, AntiCode, Amount) Values (1, 'CGSH-1', 'OLD', 'A0', 1), "
       "(2, 'CGSH-2', 'G9', 'Z9', 3)");
  const clsOrder bill = order(31, QStringLiteral("CGSH-1"));
  FlexGrid grid;
  keyed(grid, kCodeKeys);
  // The row's own bill-code cell is not what counts; an empty row is stored too.
  addRow(grid, {"ELSEWHERE", "G1", "690001", "A1", "2.5"});
  addRow(grid, {"", "G2", "690002", "A2", "1"});
  addRow(grid, {"", "", "", "", ""});
  ASSERT_TRUE(mdlJxc::SaveDetail(&grid, bill));
  EXPECT_EQ(Stored("CGSH-1"), (QStringList{"CGSH-1|G1|690001|A1|2.5", "CGSH-1|G2|690002|A2|1", "CGSH-1||||0"}));
  EXPECT_EQ(Stored("CGSH-2"), QStringList{"CGSH-2|G9||Z9|3"});

  // Saved again with fewer rows: exactly the grid's rows, once.
  grid.SetRows(3);
  ASSERT_TRUE(mdlJxc::SaveDetail(&grid, bill));
  ASSERT_TRUE(mdlJxc::SaveDetail(&grid, bill));
  EXPECT_EQ(Stored("CGSH-1"), (QStringList{"CGSH-1|G1|690001|A1|2.5", "CGSH-1|G2|690002|A2|1"}));

  FlexGrid shown;
  keyed(shown, kCodeKeys);
  addRow(shown, {"stale", "x", "x", "x", "x"});
  ASSERT_TRUE(mdlJxc::LoadDetail(&shown, bill));
  EXPECT_EQ(gridRows(shown), (QStringList{"CGSH-1|G1|690001|A1|2.5", "CGSH-1|G2|690002|A2|1"}));

  // No rows in the grid: the bill keeps none; a bill without rows loads as header rows only.
  grid.SetRows(1);
  ASSERT_TRUE(mdlJxc::SaveDetail(&grid, bill));
  EXPECT_TRUE(Stored("CGSH-1").isEmpty());
  ASSERT_TRUE(mdlJxc::LoadDetail(&shown, bill));
  EXPECT_EQ(shown.Rows(), 1);
  EXPECT_EQ(Stored("CGSH-2"), QStringList{"CGSH-2|G9||Z9|3"});
  // Null values show empty and the rows after them still load (a Null once ended the load, and
  // the next save then dropped the rows not shown).
  exec("Insert Into JXC_IOCKCJBAnti (ID, BillCode, CLCode, AntiCode, Amount) Values (9, 'CGSH-2', 'G8', Null, Null)");
  ASSERT_TRUE(mdlJxc::LoadDetail(&shown, order(31, QStringLiteral("CGSH-2"))));
  EXPECT_EQ(gridRows(shown), (QStringList{"CGSH-2|G9||Z9|3", "CGSH-2|G8|||"}));
  EXPECT_TRUE(told.Texts().isEmpty());
}

// A row that cannot be stored refuses the save before the old rows are touched.
TEST_P(CodeRowsTest, RefusalsKeepTheStoredRows) {
  exec("Insert Into JXC_IOCKCJBAnti (ID, BillCode, CLCode, AntiCode, Amount) Values (1, 'XS-1', 'G1', 'A1', 1)");
  const clsOrder bill = order(41, QStringLiteral("XS-1"));
  FlexGrid grid;
  keyed(grid, kCodeKeys);
  addRow(grid, {"", "G2", "", "A2", "两个"});
  EXPECT_FALSE(mdlJxc::SaveDetail(&grid, bill));
  FlexGrid noAmount;
  keyed(noAmount, {"BillCode", "CLCode", "BarCode", "AntiCode"});
  addRow(noAmount, {"", "G2", "", "A2"});
  EXPECT_FALSE(mdlJxc::SaveDetail(&noAmount, bill));
  EXPECT_EQ(told.Texts(), (QStringList{"防伪码[A2]的数量[两个]不是数字，防伪码没有保存！",
                                       "防伪码列表缺少列[Amount]，防伪码没有保存！"}));
  EXPECT_EQ(Stored("XS-1"), QStringList{"XS-1|G1||A1|1"});
}

// A bill without a code, or of a kind whose lines are not stock lines, owns no code rows: the
// rows stored without a code stay, and a sales order, a payment or a kind without lines typed
// with a receipt's number neither replaces nor shows the receipt's codes.
TEST_P(CodeRowsTest, OnlyAStockBillWritesOrReadsTheRowsOfItsCode) {
  exec("Insert Into JXC_IOCKCJBAnti (ID, BillCode, CLCode, AntiCode, Amount) Values (1, '', 'G1', 'A1', 1), "
       "(2, 'PD-1', 'G2', 'A2', 1)");
  FlexGrid empty;
  keyed(empty, kCodeKeys);
  EXPECT_TRUE(mdlJxc::SaveDetail(&empty, order(31, QString())));
  for (const qint32 kind : {2, 71, 60}) {
    SCOPED_TRACE(kind);
    FlexGrid grid;
    keyed(grid, kCodeKeys);
    addRow(grid, {"", "G7", "", "A7", "1"});
    EXPECT_TRUE(mdlJxc::SaveDetail(&grid, order(kind, QStringLiteral("PD-1"))));
    ASSERT_TRUE(mdlJxc::LoadDetail(&grid, order(kind, QStringLiteral("PD-1"))));
    EXPECT_EQ(grid.Rows(), grid.FixedRows());
  }
  EXPECT_EQ(num("Select Count(*) From JXC_IOCKCJBAnti"), 2);
  EXPECT_EQ(Stored("PD-1"), QStringList{"PD-1|G2||A2|1"});
}

// The rows belong to the operation: when the bill's save is rolled back, so are they.
TEST_P(CodeRowsTest, RolledBackWithTheCallersTransaction) {
  exec("Insert Into JXC_IOCKCJBAnti (ID, BillCode, CLCode, AntiCode, Amount) Values (1, 'XS-1', 'G1', 'A1', 1)");
  FlexGrid grid;
  keyed(grid, kCodeKeys);
  addRow(grid, {"", "G5", "", "A5", "4"});
  {
    TransScope save(*gSys.DB);
    ASSERT_TRUE(mdlJxc::SaveDetail(&grid, order(41, QStringLiteral("XS-1"))));
    EXPECT_EQ(Stored("XS-1"), QStringList{"XS-1|G5||A5|4"});
  }
  EXPECT_EQ(Stored("XS-1"), QStringList{"XS-1|G1||A1|1"});
}

INSTANTIATE_TEST_SUITE_P(Engines, CodeRowsTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

// An insert the database refuses half way leaves the bill's old rows as they were (the rows were
// once deleted first and written one by one, so such a save lost them).
TEST(CodeRowsFileTest, AFailedInsertKeepsTheOldRows) {
  ResetSysGlobals();
  EngineDataFile file;
  QX_OPEN_ENGINE_DATA_FILE(file, Engine::File, QStringLiteral("qx_bills_codes"));
  mdlMtl::MtlMessages told;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
  testdb::Exec(*gSys.DB, "Insert Into JXC_IOCKCJBAnti (ID, BillCode, CLCode, AntiCode, Amount) Values "
                         "(1, 'XS-1', 'G1', 'A1', 1), (2, 'XS-1', 'G2', 'A2', 1)");
  testdb::Exec(*gSys.DB, "Create Trigger RefuseBad Before Insert On JXC_IOCKCJBAnti When NEW.AntiCode='BAD' "
                         "Begin Select Raise(Abort, 'refused code'); End");
  FlexGrid grid;
  BillsMoreTest::keyed(grid, kCodeKeys);
  BillsMoreTest::addRow(grid, {"", "G3", "", "A3", "1"});
  BillsMoreTest::addRow(grid, {"", "G4", "", "BAD", "1"});
  clsOrder bill;
  bill.SetOrderType(41);
  bill.Code = QStringLiteral("XS-1");
  EXPECT_FALSE(mdlJxc::SaveDetail(&grid, bill));
  EXPECT_EQ(Stored("XS-1"), (QStringList{"XS-1|G1||A1|1", "XS-1|G2||A2|1"}));
  ASSERT_EQ(told.Texts().size(), 1);
  EXPECT_TRUE(told.Texts()[0].startsWith(QStringLiteral("单据[XS-1]的防伪码没有保存：")));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, QStringLiteral("SaveDetail"));
  ResetSysGlobals();
}

}  // namespace
