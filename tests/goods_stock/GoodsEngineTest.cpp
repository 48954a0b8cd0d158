// Goods lookups, stock checks and recounts, goods master writes and bills of materials on the
// shipped data file, stand-alone and on the server.
#include <gtest/gtest.h>

#include "goods/mdlMtl.h"
#include "grid/clsMtl.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "system/SysGlobals.h"
#include "lists/mdlDict.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

namespace {

// Checks the goods functions of mdlMtl against a real data file, with each test run once per
// Engine value. SetUp opens the file, removes the example goods and stores three known ones; the
// tests add bills and stock rows, call a function and compare the tables through rows(), which
// gives one text per row with its columns joined by "|". The functions read the globals gSys,
// gParm and gSet, so these are reset before and after each test. Unexpected errors land in errors,
// and message boxes are answered through modal.
class GoodsEngineTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    ResetParmGlobals();
    ResetSysSettings();
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_goods"));
    testdb::RemoveExampleGoods(*gSys.DB);
    gParm.MoneyLen = 2;
    mdlSystem::gMoneyType() = QStringLiteral("人民币");
    // The IDs leave a gap, so the next one after the highest is 6. The doubled quote stores the
    // code B'02, which makes the tests cover codes that need escaping in SQL.
    exec("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, Price1, Price2, AgioFlag) Values "
         "(1, 'A01', '螺丝', '个', 0.5, 1.2, 1.1, 1.0, 1), (2, 'B''02', '螺母', '个', 0.3, 0.8, 0.7, 0.6, 0), "
         "(5, 'P', '组件', '套', 4, 9, 8, 7, 1)");
  }
  void TearDown() override {
    ResetSysSettings();
    ResetParmGlobals();
    ResetSysGlobals();
  }
  void exec(const char* sql) { testdb::Exec(*gSys.DB, QString::fromUtf8(sql)); }
  QStringList rows(const char* sql) { return testdb::Rows(*gSys.DB, QString::fromUtf8(sql)); }
  // One stock bill of kind `kind` with one line per (warehouse, code, amount, direction).
  void bill(int id, int kind, const char* date, const char* customer,
            std::initializer_list<std::tuple<const char*, const char*, double, int>> lines, int editFlag = 0) {
    // The bill's code is B followed by its ID, and its lines repeat that text in BillCode: bill 2
    // is B2 in both tables.
    testdb::Exec(*gSys.DB, QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, BillDate, Customer) Values "
                                          "(%1, %2, 'B%1', '%3 00:00:00', '%4')")
                               .arg(id)
                               .arg(kind)
                               .arg(QLatin1String(date), QString::fromUtf8(customer)));
    // Line IDs are the bill's ID times 100 plus a running number, so the first line of bill 2 is
    // 201; a bill must stay under 100 lines to keep clear of the next one. The prices also follow
    // the ID: bill 2 gets a Price of 1.02 and a CJPrice of 1.01.
    int n = 0;
    for (const auto& [ck, code, amount, dir] : lines)
      testdb::Exec(*gSys.DB,
                   QStringLiteral("Insert Into JXC_IOCKCJB (ID, ObjID, BillCode, CKName, CLCode, Unit, Amount, IOType, "
                                  "Price, CJPrice, EditFlag) Values (%1, %2, 'B%2', '%3', '%4', '个', %5, %6, %7, %8, %9)")
                       .arg(id * 100 + ++n)
                       .arg(id)
                       .arg(QString::fromUtf8(ck), SqlEsc(QString::fromUtf8(code)))
                       .arg(amount)
                       .arg(dir)
                       .arg(1.0 + id / 100.0)
                       .arg(1.0 + id / 200.0)
                       .arg(editFlag));
  }

  // Lives until the fixture object is destroyed, which is after TearDown has reset the globals
  // that use the data file.
  EngineDataFile file;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
  ModalDriver modal;
};

TEST_P(GoodsEngineTest, RecountGivesTheStockOfTheKnownHistory) {
  // Together with the next two bills this leaves 100 - 30.5 - 0.25 + 5 = 74.25 of A01 in 主仓 and 20
  // - 20 = 0 in 分仓.
  bill(1, 41, "2024-01-01", "", {{"主仓", "A01", 100, 1}, {"分仓", "A01", 20, 1}});
  bill(2, 44, "2024-01-02", "", {{"主仓", "A01", 30.5, -1}, {"主仓", "A01", 0.25, -1}});
  bill(3, 51, "2024-01-03", "", {{"主仓", "A01", 5, 1}, {"分仓", "A01", 20, -1}});
  bill(4, 44, "2024-01-04", "", {{"主仓", "A01", 1000, -1}}, -1);  // voided: no movement
  bill(5, 41, "2024-01-05", "", {{"分仓", "B'02", 0.1, 1}, {"分仓", "B'02", 0.2, 1}});
  exec("Update JXC_IOCKCJB Set PiHao = 'P1' Where ID In (101, 201)");
  // Two stored rows for one item; only the second carries the limits. A stale batch row twice.
  exec("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount, UpAmount, DownAmount) Values "
       "(1, '主仓', 'A01', 9, 0, 0), (2, '主仓', 'A01', 9, 500, 10)");
  exec("Insert Into JXC_CKCJBPH (ID, CKName, CLCode, PiHao, Amount) Values (1, '主仓', 'A01', 'P1', 3), "
       "(2, '主仓', 'A01', 'P1', 4)");
  clsMtl line;
  line.Code = QStringLiteral("A01");
  line.PiHao = QStringLiteral("P1");
  // The blanks around the warehouse name must not matter: the recount has to find the movements
  // stored under 主仓.
  EXPECT_TRUE(mdlMtl::ReCalcCKKC(QStringLiteral(" 主仓 "), line, 44));
  EXPECT_EQ(line.CurCkSumAmount, 74.25);
  // The two stale batch rows of 3 and 4 are replaced by a single row with the recounted figure,
  // not added up.
  EXPECT_EQ(rows("Select CKName, CLCode, PiHao, Amount From JXC_CKCJBPH"), QStringList{QStringLiteral("主仓|A01|P1|69.5")});
  line.PiHao.clear();
  clsMtl tenths;
  tenths.Code = QStringLiteral("B'02");
  EXPECT_TRUE(mdlMtl::ReCalcCKKC(QStringLiteral("分仓"), tenths, 41));
  // 0.1 and 0.2 have no exact binary form, so the stored figure is compared in SQL with the sum of
  // the same movements rather than with a literal 0.3.
  EXPECT_EQ(rows("Select Count(*) From JXC_CKCJB S Where S.Amount <> (Select Sum(V.Amount*V.IOType) From v_cjkc V "
                 "Where V.CKName = S.CKName And V.CLCode = S.CLCode)"),
            QStringList{QStringLiteral("0")});
  // Takes the B'02 row away so that the ordered read below sees A01 alone.
  exec("Delete From JXC_CKCJB Where CLCode = 'B''02'");
  EXPECT_TRUE(mdlMtl::ReCalcCKKC(QStringLiteral("分仓"), line, 41));
  // The two rows for 主仓 have become one that keeps the limits 500 and 10, though only one of them
  // had any. 分仓 had no A01 row before and gets one even though its sum is 0.
  EXPECT_EQ(rows("Select CKName, Amount, UpAmount, DownAmount, GG From JXC_CKCJB Order By ID"),
            (QStringList{QStringLiteral("主仓|74.25|500|10|1"), QStringLiteral("分仓|0|0|0|1")}));
  // Other kinds leave the stored stock as it is.
  exec("Update JXC_CKCJB Set Amount = 1");
  clsMtl other;
  other.Code = QStringLiteral("A01");
  // These kinds still return true, but neither the stored rows nor the line's CurCkSumAmount are
  // touched, so a caller cannot take true to mean that a recount took place.
  for (int kind : {0, 31, 42}) EXPECT_TRUE(mdlMtl::ReCalcCKKC(QStringLiteral("主仓"), other, kind));
  EXPECT_EQ(other.CurCkSumAmount, 0);
  EXPECT_EQ(testdb::Column(*gSys.DB, QStringLiteral("Select Amount From JXC_CKCJB")),
            (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
  EXPECT_TRUE(errors.empty());
}

TEST_P(GoodsEngineTest, RecountOfManyLinesAtOnceGivesTheSameStock) {
  bill(1, 41, "2024-01-01", "", {{"主仓", "A01", 100, 1}, {"分仓", "A01", 20, 1}, {"主仓", "B'02", 7, 1}});
  bill(2, 44, "2024-01-02", "", {{"主仓", "A01", 30.5, -1}, {"主仓", "A01", 0.25, -1}});
  bill(3, 51, "2024-01-03", "", {{"主仓", "A01", 5, 1}, {"分仓", "A01", 20, -1}});
  bill(4, 44, "2024-01-04", "", {{"主仓", "A01", 1000, -1}}, -1);
  exec("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount, UpAmount, DownAmount) Values "
       "(1, '主仓', 'A01', 9, 0, 0), (2, '主仓', 'A01', 9, 500, 10), (7, '分仓', 'B''02', 3, 0, 0)");
  // Each pair needs its own line object, because the recount writes the pair's result into it: a
  // and a2 share a code but receive 74.25 and 0.
  clsMtl a, a2, b, p;
  a.Code = a2.Code = QStringLiteral("A01");
  b.Code = QStringLiteral("B'02");
  p.Code = QStringLiteral("P");  // no movement anywhere: a stored row of 0
  EXPECT_TRUE(mdlMtl::ReCalcCKKC({{QStringLiteral("主仓"), &a}, {QStringLiteral("分仓"), &a2},
                                  {QStringLiteral("主仓"), &b}, {QStringLiteral("主仓"), &p}},
                                 44));
  EXPECT_EQ(a.CurCkSumAmount, 74.25);
  EXPECT_EQ(a2.CurCkSumAmount, 0);
  EXPECT_EQ(b.CurCkSumAmount, 7);
  // The pair 分仓 and B'02 is not in the list, yet its 3 becomes 0, because its warehouse and its
  // code are both named in other pairs; RecountStock, tested next, leaves such a pair alone. Row
  // IDs are not kept either: A01 in 主仓 started with IDs below 7 and now sorts after that row.
  EXPECT_EQ(rows("Select CKName, CLCode, Amount, UpAmount, DownAmount, GG From JXC_CKCJB Order By ID"),
            (QStringList{QStringLiteral("分仓|B'02|0|0|0|1"), QStringLiteral("主仓|A01|74.25|500|10|1"),
                         QStringLiteral("分仓|A01|0|0|0|1"), QStringLiteral("主仓|B'02|7|0|0|1"),
                         QStringLiteral("主仓|P|0|0|0|1")}));
  // Each stored figure is the sum of its movements.
  EXPECT_EQ(rows("Select S.CKName, S.CLCode From JXC_CKCJB S Where S.Amount <> Coalesce((Select Sum(V.Amount*V.IOType) "
                 "From v_cjkc V Where V.CKName = S.CKName And V.CLCode = S.CLCode), 0)"),
            QStringList());
  EXPECT_TRUE(errors.empty());
}

// A bill's recount rewrites the pairs its lines name and no other: warehouses naming the same
// goods are recounted together, one naming other goods apart, and a pair no line names keeps
// its stored figure even where its warehouse and its code are both named elsewhere.
TEST_P(GoodsEngineTest, BillRecountRewritesOnlyTheNamedPairs) {
  bill(1, 41, "2024-01-01", "",
       {{"主仓", "A01", 10, 1}, {"分仓", "A01", 4, 1}, {"三仓", "A01", 2, 1}, {"三仓", "B'02", 3, 1}, {"分仓", "B'02", 6, 1}});
  // The figure 99 matches no real sum, so a pair that still shows it was not recounted.
  exec("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (1, '主仓', 'A01', 99), (2, '分仓', 'A01', 99), "
       "(3, '三仓', 'A01', 99), (4, '三仓', 'B''02', 99), (5, '分仓', 'B''02', 99)");
  clsMtl a, a2, a3, b3;
  a.Code = a2.Code = a3.Code = QStringLiteral("A01");
  b3.Code = QStringLiteral("B'02");
  // B'02 is named for 三仓 only. Its movements in 分仓 add up to 6, so the 99 that stays there shows
  // that the pair was left out, not that it happened to agree.
  EXPECT_TRUE(mdlMtl::RecountStock(*gSys.DB, {{QStringLiteral("主仓"), &a}, {QStringLiteral("分仓"), &a2},
                                              {QStringLiteral("三仓"), &a3}, {QStringLiteral("三仓"), &b3}}));
  EXPECT_EQ(rows("Select CKName, CLCode, Amount From JXC_CKCJB Order By ID"),
            (QStringList{QStringLiteral("主仓|A01|10"), QStringLiteral("分仓|A01|4"), QStringLiteral("三仓|A01|2"),
                         QStringLiteral("三仓|B'02|3"), QStringLiteral("分仓|B'02|99")}));
  EXPECT_EQ(a2.CurCkSumAmount, 4);
  EXPECT_EQ(b3.CurCkSumAmount, 3);
  EXPECT_TRUE(errors.empty());
}

TEST_P(GoodsEngineTest, StockOutIsRefusedBelowZeroAndWarnsAtItsLimits) {
  bill(1, 41, "2024-01-01", "", {{"主仓", "A01", 10, 1}});
  exec("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount, UpAmount, DownAmount) Values (1, '主仓', 'A01', 10, 0, 4)");
  // Builds a line of A01 for a bill that is not stored yet, so its amount is not part of the 10
  // already in stock.
  auto out = [](double amount, int mtlType = 0) {
    clsMtl l;
    l.Code = QStringLiteral("A01");
    l.name = QStringLiteral("螺丝");
    l.BillCode = QStringLiteral("NEW");
    l.MtlType = mtlType;
    l.SetAmount(amount);
    return l;
  };
  // Stock in needs no check; exactly 0 left passes (with the lower-limit warning).
  clsMtl in = out(50);
  EXPECT_TRUE(mdlMtl::IsValidMtlEx(QStringLiteral("主仓"), in, 1));
  // Taking 10 from 10 leaves 0, which is below the lower limit of 4 but not negative: the box is
  // shown, KCFlag becomes -1 and the line still passes.
  modal.answer(QStringLiteral("商品[A01]在仓库 [主仓]中下限是4新库存量0"), vbOK);
  clsMtl all = out(10);
  EXPECT_TRUE(mdlMtl::IsValidMtlEx(QStringLiteral("主仓"), all, -1));
  EXPECT_EQ(all.KCFlag, -1);

  // 10 - 10.5 = -0.5, so the line is refused, and the figure it would have led to is left in
  // CurCkSumAmount.
  modal.answer(QStringLiteral("],将出现负库存-0.5小于零!\r\r"), vbOK, ModalDriver::Contains);
  clsMtl over = out(10.5);
  EXPECT_FALSE(mdlMtl::IsValidMtlEx(QStringLiteral("主仓"), over, -1));
  EXPECT_EQ(over.CurCkSumAmount, -0.5);
  EXPECT_TRUE(modal.shown().back().text.startsWith(QStringLiteral("  商品[A01  螺丝]在仓库 [主仓]中当前库存为 [ 10],将出现负库存")));

  // Services are never refused; a file that allows negative stock only warns.
  modal.answer(QStringLiteral("下限是4"), vbOK, ModalDriver::Contains).reusable();
  clsMtl service = out(12, 1);
  EXPECT_TRUE(mdlMtl::IsValidMtlEx(QStringLiteral("主仓"), service, -1));
  // The next line is ordinary goods, so it passes only because of this setting. It is put back to
  // 0 below so that the last check refuses again.
  gParm.AllowZeroKC = 1;
  clsMtl allowed = out(12);
  EXPECT_TRUE(mdlMtl::IsValidMtlEx(QStringLiteral("主仓"), allowed, -1));
  // Under a notifier (a bill being saved) the texts are collected: no box is shown.
  gParm.AllowZeroKC = 0;
  // Remembers how many boxes have been shown, to prove that the refusal inside the block adds
  // none.
  const qsizetype boxes = modal.shown().size();
  {
    // Collects the texts for as long as it exists, so the block sets how far the collecting
    // reaches.
    mdlMtl::MtlMessages messages;
    clsMtl refused = out(11);
    EXPECT_FALSE(mdlMtl::IsValidMtlEx(QStringLiteral("主仓"), refused, -1));
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].contains(QStringLiteral("将出现负库存-1小于零!")));
  }
  EXPECT_EQ(modal.shown().size(), boxes);
  EXPECT_TRUE(errors.empty());
}

TEST_P(GoodsEngineTest, StockTextsAndStockTakingQuantities) {
  // OrderNo runs against the IDs, so the expected list, 分仓 before 主仓, can only come from sorting
  // by OrderNo.
  exec("Insert Into JXC_CK (ID, Code, Name, OrderNo) Values (1, '01', '主仓', 2), (2, '02', '分仓', 1)");
  exec("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (1, '主仓', 'A01', 12.5), (2, '分仓', 'A01', 0), "
       "(3, '外仓', 'A01', 9)");
  clsMtl line;
  line.Code = QStringLiteral("A01");
  line.name = QStringLiteral("螺丝");
  mdlMtl::InitCKInfo();
  EXPECT_EQ(mdlMtl::CKInfoNames(), (QStringList{QStringLiteral("分仓"), QStringLiteral("主仓")}));
  // Warehouses outside the list and empty stock rows are left out.
  EXPECT_EQ(mdlMtl::GetMtlKCInfoText(line, true), QStringLiteral("A01|螺丝\r\n仓库:主仓|当前库存：12.5\r\n"));
  exec("Update JXC_CKCJB Set Amount = 3 Where ID = 1");
  // With false the text still says 12.5 although the table now holds 3: the figure comes from what
  // the earlier call with true had read. Callers that need current stock must pass true.
  EXPECT_EQ(mdlMtl::GetMtlKCInfoText(line, false), QStringLiteral("A01|螺丝\r\n仓库:主仓|当前库存：12.5\r\n"));

  // Stock taking: the book quantity, the counted one (the book's when none) and the difference.
  bill(1, 41, "2024-01-01", "", {{"主仓", "A01", 10, 1}});
  // A bill of this kind counts towards the book quantity as well, which gives 10 + 4 = 14 for both
  // rows of the grid.
  bill(2, 56, "2024-01-02", "", {{"主仓", "A01", 4, 1}});
  FlexGrid grid;
  grid.SetCols(4);
  grid.SetFixedCols(1);
  grid.SetFixedRows(1);
  grid.SetRows(3);
  grid.SetColKey(1, QStringLiteral("QMAmount"));
  grid.SetColKey(2, QStringLiteral("PDAmount"));
  grid.SetColKey(3, QStringLiteral("Amount"));
  // The grid row holds a shared pointer, so the update changes this same object, and its Amount
  // can be checked afterwards.
  auto counted = std::make_shared<clsMtl>();
  counted->Code = QStringLiteral("A01");
  counted->PDAmount = 8;
  auto uncounted = std::make_shared<clsMtl>();
  uncounted->Code = QStringLiteral("A01");
  grid.SetRowData(1, QVariant::fromValue(counted));
  grid.SetRowData(2, QVariant::fromValue(uncounted));
  mdlMtl::UpdateCKKCAll(&grid, QStringLiteral("主仓"));
  // The difference is the counted quantity less the book quantity, 8 - 14 = -6, so a shortage is
  // negative. mid(1) leaves out the fixed column.
  EXPECT_EQ(grid.RowTexts(1).mid(1), (QStringList{QStringLiteral("14"), QStringLiteral("8"), QStringLiteral("-6")}));
  EXPECT_EQ(grid.RowTexts(2).mid(1), (QStringList{QStringLiteral("14"), QStringLiteral("14"), QStringLiteral("0")}));
  EXPECT_EQ(counted->Amount(), -6);
  // The stored stock is the recount's: the book quantity is not written into it.
  EXPECT_EQ(rows("Select Amount From JXC_CKCJB Where ID = 1"), QStringList{QStringLiteral("3")});
  EXPECT_TRUE(errors.empty());
}

TEST_P(GoodsEngineTest, LookupsFindGoodsAndTheCustomersLastPrice) {
  EXPECT_TRUE(mdlMtl::IsExistMtlCode(QStringLiteral("A01")));
  EXPECT_TRUE(mdlMtl::IsExistMtlCode(QStringLiteral("B'02")));
  // The quote is part of the code being looked for, so the text matches no goods instead of
  // changing the query's condition.
  EXPECT_FALSE(mdlMtl::IsExistMtlCode(QStringLiteral("X' Or '1'='1")));
  EXPECT_EQ(mdlMtl::GetMtlAgioFlag(QStringLiteral("A01")), 1);
  EXPECT_EQ(mdlMtl::GetMtlAgioFlag(QStringLiteral("B'02")), 0);
  // An unknown code gives 0, the same as goods whose flag is off; the result does not tell the two
  // apart.
  EXPECT_EQ(mdlMtl::GetMtlAgioFlag(QStringLiteral("none")), 0);

  // With this setting a sale line takes Price1, 1.1, in place of the goods' own SalePrice of 1.2.
  gSet.DftPriceType = 1;
  clsMtlPtr sale = mdlMtl::GetMtlFromDBByCode(QStringLiteral("A01"), 2, QString(), QStringLiteral("Code"));
  EXPECT_EQ(sale->Code, QStringLiteral("A01"));
  EXPECT_EQ(sale->SalePrice, 1.1);
  EXPECT_EQ(sale->OriginPrice(), 1.1);
  // The line does not take over the ID of the goods row, which is 1. A code that is not found
  // still gives a line object, with an empty Code and an ID of 0, so callers test Code and not the
  // pointer.
  EXPECT_EQ(sale->ID, -1);
  EXPECT_EQ(sale->MoneyType, QStringLiteral("人民币"));
  // The second argument picks the side of the trade: 1 fills the price from CostPrice, 0.5, where
  // 2 used the sale price.
  clsMtlPtr buy = mdlMtl::GetMtlFromDBByCode(QStringLiteral("A01"), 1, QString(), QStringLiteral("Code"));
  EXPECT_EQ(buy->OriginPrice(), 0.5);
  clsMtlPtr none = mdlMtl::GetMtlFromDBByCode(QStringLiteral("zz"), 2, QString(), QStringLiteral("Code"));
  EXPECT_TRUE(none->Code.isEmpty());
  EXPECT_EQ(none->ID, 0);
  // A caller's column name is a plain name or nothing is looked up.
  clsMtlPtr odd = mdlMtl::GetMtlFromDBByCode(QStringLiteral("A01"), 2, QString(), QStringLiteral("Code='A01' Or 1"));
  EXPECT_TRUE(odd->Code.isEmpty());
  // Empties the list after the refused column name, so the check at the end covers only what
  // follows.
  errors.clear();

  // The last price: the customer's newest sale of the item in the same unit. The sale line with
  // ID 1 (the goods row's ID) counts like any other.
  gSet.DftPriceType = 3;
  // Only bill 2 may win. Bill 1 is older, bill 3 belongs to another customer, bill 4 is newer but
  // is stock in, and bill 9 is the newest but sold in the unit 箱.
  bill(1, 41, "2024-01-01", "王", {{"主仓", "A01", 1, -1}});
  bill(2, 44, "2024-03-01", "王", {{"主仓", "A01", 1, -1}});
  bill(3, 41, "2024-05-01", "李", {{"主仓", "A01", 1, -1}});
  bill(4, 31, "2024-06-01", "王", {{"主仓", "A01", 1, 1}});
  // Gives the winning line the ID 1 and prices that no other line has, so 2.26 and 2 can come from
  // nowhere else.
  exec("Update JXC_IOCKCJB Set ID = 1, Price = 2.26, CJPrice = 2 Where ObjID = 2");
  exec("Insert Into JXC_IOCK (ID, OrderType, Code, BillDate, Customer) Values (9, 41, 'B9', '2024-09-01 00:00:00', '王')");
  exec("Insert Into JXC_IOCKCJB (ID, ObjID, BillCode, CKName, CLCode, Unit, Amount, IOType, Price, CJPrice) Values "
       "(901, 9, 'B9', '主仓', 'A01', '箱', 1, -1, 50, 45)");
  clsMtlPtr last = mdlMtl::GetMtlFromDBByCode(QStringLiteral("A01"), 2, QStringLiteral("王"), QStringLiteral("Code"));
  EXPECT_EQ(last->SalePrice, 2.26);
  EXPECT_DOUBLE_EQ(last->CJPrice(), 2);
  EXPECT_EQ(last->OriginPrice(), 2.26);
  clsMtlPtr stranger = mdlMtl::GetMtlFromDBByCode(QStringLiteral("A01"), 2, QStringLiteral("赵"), QStringLiteral("Code"));
  // A customer with no earlier sales falls back to the SalePrice of the goods, 1.2.
  EXPECT_EQ(stranger->SalePrice, 1.2);

  exec("Update JXC_IOCKCJB Set PiHao = BillCode");
  // AC1 belongs to bill B4, whose line is stock in, and AC2 to B1, whose line is stock out. Only
  // the first may lead to a goods code.
  exec("Insert Into JXC_IOCKCJBAnti (ID, BillCode, CLCode, BarCode, AntiCode) Values (1, 'B4', 'A01', '690', 'AC1'), "
       "(2, 'B1', 'A01', '691', 'AC2')");
  QString barCode;
  clsMtlPtr anti;
  EXPECT_EQ(mdlMtl::GetMtlCodeByAntiCode(QStringLiteral("AC1"), barCode, anti), QStringLiteral("A01"));
  EXPECT_EQ(barCode, QStringLiteral("690"));
  ASSERT_TRUE(anti);
  EXPECT_EQ(mdlMtl::GetMtlCodeByAntiCode(QStringLiteral("AC2"), barCode, anti), QString());  // a stock-out line
  EXPECT_TRUE(errors.empty());
}

TEST_P(GoodsEngineTest, SumsByBarCode) {
  exec("Insert Into JXC_IOCKCJB (ID, CLCode, BarCode, Amount, IOType) Values (1, 'A01', '690', 5, 1), "
       "(2, 'A01', '690', 2, -1), (3, 'A01', '690', 1.5, -1)");
  // The last argument limits the sum to one direction and the sign stays in: -2 - 1.5 = -3.5. The
  // Ex form takes both directions, 5 - 2 - 1.5 = 1.5.
  EXPECT_EQ(mdlMtl::GetSumAmountByBarCode(QStringLiteral("690"), QStringLiteral("JXC_IOCKCJB"), -1), -3.5);
  EXPECT_EQ(mdlMtl::GetSumAmountByBarCodeEx(QStringLiteral("690"), QStringLiteral("JXC_IOCKCJB")), 1.5);
  EXPECT_EQ(mdlMtl::GetSumAmountByBarCodeEx(QStringLiteral("none"), QStringLiteral("JXC_IOCKCJB")), 0);
}

TEST_P(GoodsEngineTest, MasterWritesKeepTheRowsIdAndRefuseWhatCannotBeStored) {
  // Rewriting an existing code keeps its row's ID, whatever ID the line carries.
  clsMtl edit;
  edit.ID = 99;
  edit.Code = QStringLiteral("A01");
  edit.name = QStringLiteral("长螺丝");
  edit.SalePrice = 1.5;
  ASSERT_TRUE(mdlMtl::AddEditMtl(edit, 2));
  // The ID is also written back into the line, so after a save the caller holds the row's real ID
  // and not the 99 it came with.
  EXPECT_EQ(edit.ID, 1);
  EXPECT_EQ(rows("Select ID, Name, SalePrice From Pub_CJB Where Code = 'A01'"), QStringList{QStringLiteral("1|长螺丝|1.5")});

  clsMtl added;
  added.Code = QStringLiteral("C03");
  added.name = QStringLiteral("垫片");
  ASSERT_TRUE(mdlMtl::AddEditMtl(added, 2));
  // New goods get the highest ID plus one, 5 + 1 = 6; the free IDs 3 and 4 are not filled.
  EXPECT_EQ(added.ID, 6);
  EXPECT_EQ(rows("Select ID, Name From Pub_CJB Where Code = 'C03'"), QStringList{QStringLiteral("6|垫片")});

  // A text too long for its column refuses the whole row; nothing changes.
  clsMtl tooLong;
  tooLong.Code = QStringLiteral("A01");
  tooLong.name = QString(300, QLatin1Char('x'));
  // This text would fit its column. It is set to show that one refused field keeps the others from
  // being stored as well.
  tooLong.Remark = QStringLiteral("new remark");
  EXPECT_FALSE(mdlMtl::AddEditMtl(tooLong, 2));
  EXPECT_EQ(rows("Select Name, Remark From Pub_CJB Where Code = 'A01'"), QStringList{QStringLiteral("长螺丝|")});
  ASSERT_FALSE(errors.empty());
  EXPECT_TRUE(errors.front().context.compare(QStringLiteral("sFiled=Name"), Qt::CaseInsensitive) == 0);
  errors.clear();

  // Any table: the missing columns are named; a table lacking most of them is refused.
  exec("Create Table GoodsTab (ID int primary key, Code varchar(20), Name varchar(20), Unit varchar(20), "
       "SalePrice float, CostPrice float, BuyPrice float, GroupID int, XHType varchar(20), ProductArea varchar(20), "
       "Remark varchar(20), AgioFlag int, UpAmount float)");
  clsMtl tab;
  tab.Code = QStringLiteral("A01");
  tab.name = QStringLiteral("螺丝");
  tab.SalePrice = 1.2;
  EXPECT_TRUE(mdlMtl::AddEditRsMtl(tab, 2, QStringLiteral("GoodsTab")));
  EXPECT_EQ(rows("Select ID, Code, Name, SalePrice From GoodsTab"), QStringList{QStringLiteral("1|A01|螺丝|1.2")});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].description.contains(QStringLiteral("CustomerID, JF, DefaultCK")));
  // With only three of the goods columns the table counts as unfit: the call fails and no row is
  // left behind.
  exec("Create Table NotGoods (ID int primary key, Code varchar(20), Name varchar(20))");
  EXPECT_FALSE(mdlMtl::AddEditRsMtl(tab, 2, QStringLiteral("NotGoods")));
  EXPECT_EQ(rows("Select Count(*) From NotGoods"), QStringList{QStringLiteral("0")});
}

TEST_P(GoodsEngineTest, BillOfMaterialsCyclesAreFoundAndLinesExpand) {
  // Builds a component grid with one code per row. The leading tab skips the fixed column, so the
  // code lands in column 1, the one keyed Code.
  auto components = [](std::initializer_list<const char*> codes) {
    auto grid = std::make_unique<FlexGrid>();
    grid->SetCols(2);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetColKey(1, QStringLiteral("Code"));
    grid->SetRows(1);
    for (const char* c : codes) grid->AddItem(QStringLiteral("\t") + QString::fromUtf8(c));
    return grid;
  };
  // A and B contain each other and S contains itself, while A01 with its component X is an
  // ordinary chain without a cycle.
  exec("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo) Values (1, 'A', 'B', 1, 1), (2, 'B', 'A', 1, 1), "
       "(3, 'S', 'S', 1, 1), (4, 'A01', 'X', 1, 1)");
  // The code 01 is the tail of A01 and must not be taken for a match. For A the loop runs through
  // B, but the text names only the repeated code, P->A->A. The last case lists the parent among
  // its own components, which is found without any stored row.
  struct Case {
    std::initializer_list<const char*> grid;
    const char* shown;  // "" when no cycle
  } cases[] = {
      {{"A01", "01"}, ""},
      {{"A"}, "该物料清单存在循环引用问题！\rP->A->A"},
      {{"S"}, "该物料清单存在循环引用问题！\rP->S->S"},
      {{"P", "A01"}, "该物料清单存在循环引用问题！\rP->P"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    if (*c.shown) modal.answer(QString::fromUtf8(c.shown), vbOK);
    auto grid = components(c.grid);
    EXPECT_EQ(mdlMtl::IsValidBOM(grid.get(), QStringLiteral("P")), *c.shown == 0);
    // Fails when a queued answer was not used, so a cycle that is refused without its message is
    // noticed too.
    modal.expectAllUsed();
  }

  // Expansion: a line of 3 sets becomes its components, 2.5 and 1 per set, priced at cost.
  exec("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo) Values (5, 'P', 'B''02', 1, 2), "
       "(6, 'P', 'A01', 2.5, 1)");
  FlexGrid lines;
  lines.SetCols(4);
  lines.SetFixedRows(1);
  lines.SetFixedCols(1);
  lines.SetColKey(1, QStringLiteral("Code"));
  lines.SetColKey(2, QStringLiteral("Amount"));
  lines.SetColKey(3, QStringLiteral("CJPrice"));
  lines.SetRows(1);
  // Adds an empty row first and then writes the line into it, because UpdateMtlToGrid is given the
  // index of a row that already exists.
  auto put = [&](const char* code, double amount) {
    auto l = std::make_shared<clsMtl>();
    l->Code = QString::fromUtf8(code);
    l->SetAmount(amount);
    l->IsSaved = true;
    lines.SetRows(lines.Rows() + 1);
    mdlMtl::UpdateMtlToGrid(&lines, l, lines.Rows() - 1, false);
  };
  put("P", 3);
  put("B'02", 4);
  mdlMtl::ProcBacthEdit(&lines);
  QStringList shown;
  for (int r = 1; r < lines.Rows(); ++r)
    shown << lines.TextMatrix(r, 1) + QLatin1Char(' ') +
                 lines.TextMatrix(r, 2) + QLatin1Char(' ') + lines.TextMatrix(r, 3);
  // The P line is gone and its components stand at the end: 3 x 2.5 = 7.5 of A01 at cost 0.5, and
  // 3 x 1 = 3 of B'02 at cost 0.3. The earlier line of 4 B'02 is not merged with the new one, and
  // its price is 0 because put sets none.
  EXPECT_EQ(shown, (QStringList{QStringLiteral("B'02 4 0"), QStringLiteral("A01 7.5 0.5"),
                                QStringLiteral("B'02 3 0.3")}));
  mdlMtl::ProcBacthEdit(&lines);  // nothing has components now
  EXPECT_EQ(lines.Rows(), 4);

  clsMtl header;
  header.Code = QStringLiteral("P");
  header.SetAmount(2);
  // Replaces the lines already in the grid by the components of the header goods, so three rows
  // remain: the fixed one, A01 and B'02. Row 2 is B'02 with 2 x 1 = 2.
  mdlMtl::ProcBacthEditEx(&lines, header);
  ASSERT_EQ(lines.Rows(), 3);
  EXPECT_EQ(mdlMtl::MtlOfRowData(lines.RowData(1))->ID, -1);
  EXPECT_EQ(lines.TextMatrix(2, 2), QStringLiteral("2"));
  EXPECT_TRUE(errors.empty());
}

// Runs every test of the fixture on both engines, so an expected text has to hold for the data
// file and the server alike.
INSTANTIATE_TEST_SUITE_P(Engines, GoodsEngineTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
