// Contract totals by period and a failing rule that leaves nothing behind, on both engines.
#include "approval/mdlAuthAfter.h"
#include "rules/mdlAfterSave.h"
#include "rules/mdlAfterSaveHT.h"
#include "rules_aftersaveht/HtFixture.h"
#include "platform/db/TransScope.h"

namespace {

// Seeds a few contracts with progress, receipt, invoice and payment rows, runs the totals
// procedures and compares the columns they wrote, read back by row() as text joined with "|". Most
// tests reach the totals through updateJDFK, which pins the current time so that month and year
// sums don't depend on the clock, or through mdlControl::UpdateHTLR. Two go in from further out:
// one by the final approval of a payment, the other by ProcAfterSave inside a transaction. The
// tests are parameterized by database engine, so one set of expected texts has to hold for both.
class HtTotalsTest : public HtTest {
 protected:
  // UpdateJDFK on the contract as of 2026-01-15 noon.
  bool updateJDFK(const QString& table, qint32 contract) {
    const AfterSaveArgs args;
    mdlAfterSave::AfterSaveRun run(db(), args);
    const bool ok = mdlAfterSave::HtUpdateJDFK(run, table, contract, QDateTime(QDate(2026, 1, 15), QTime(12, 0)));
    // An error text left in the run fails the test even when the call itself returned true.
    EXPECT_EQ(run.Why(), QString());
    return ok;
  }
  // Each source has rows on both sides of a period border, so a wrong comparison changes a sum.
  // Receipt 2 also carries an invoice amount of 50, which differs from the 430 in HT_FPGL and so
  // shows which table the invoices were read from.
  void seedPeriods() {
    exec({"Insert Into HT_XMB (ID, YearJHExec, YearJHTZ, PerYearExec) Values (5, 0, 10, 7)",
          "Insert Into HTB (ID, XMID, TotalPrice, AuthMoney) Values (1, 5, 1000, 0)",
          // The first second of the year, the last second of the year before, after now.
          "Insert Into HT_JDGL (ID, ObjID, JDDate, CurExec) Values (1, 1, '2026-01-01 00:00:00', 10)",
          "Insert Into HT_JDGL (ID, ObjID, JDDate, CurExec) Values (2, 1, '2025-12-31 23:59:59', 100)",
          "Insert Into HT_JDGL (ID, ObjID, JDDate, CurExec) Values (3, 1, '2026-01-16 00:00:00', 1000)",
          "Insert Into HT_SFB (ID, ObjID, SSDate, SSMoney, KPDate, KPMoney) Values (1, 1, '2026-01-01 00:00:00', 200, NULL, 0)",
          "Insert Into HT_SFB (ID, ObjID, SSDate, SSMoney, KPDate, KPMoney) Values (2, 1, '2025-06-01 00:00:00', 300, "
          "'2026-01-02 00:00:00', 50)",
          "Insert Into HT_FPGL (ID, ObjID, KPDate, KPMoney) Values (1, 1, '2026-01-10 00:00:00', 400)",
          "Insert Into HT_FPGL (ID, ObjID, KPDate, KPMoney) Values (2, 1, '2025-01-10 00:00:00', 30)"});
  }
};

TEST_P(HtTotalsTest, ContractTotalsByPeriodAndItsProject) {
  seedPeriods();
  ASSERT_TRUE(updateJDFK(QStringLiteral("htb"), 1));
  // The total takes all three rows, 10 + 100 + 1000 = 1110, including the one dated after now.
  // Month and year take just the 10: midnight of January 1 is inside, one second earlier is
  // outside.
  EXPECT_EQ(row("Select SumExec, CurMonExec, CurYearExec From HTB"), QStringLiteral("1110|10|10"));
  // Received is 200 + 300 = 500, which leaves 1000 - 500 = 500 open and makes 50 percent. The 300
  // from June 2025 stays out of the month and the year.
  EXPECT_EQ(row("Select SumYSFMoney, SumWSFMoney, CurMonYSF, CurYearYSF, PerYSF From HTB"), QStringLiteral("500|500|200|200|50"));
  // Invoiced is 400 + 30 = 430, or 43 percent of 1000. Invoiced but not received is 430 - 500 =
  // -70, so this column may go negative, and 1000 - 430 = 570 is still to be invoiced.
  EXPECT_EQ(row("Select SumKPMoney, PerKP, SumKPWSFMoney, SumWKPMoney, CurMonKP, CurYearKP From HTB"),
            QStringLiteral("430|43|-70|570|400|400"));
  // The project in ten thousands; a plan of 0 keeps its percentage.
  EXPECT_EQ(row("Select SumExec, MonthExec, YearSJExec, YearSJTZ, SumYSF, PerYearTZ, PerYearExec From HT_XMB"),
            QStringLiteral("0.111|0.001|0.001|0.02|0.05|0.2|7"));
}

TEST_P(HtTotalsTest, TableNameChoosesTheBlocks) {
  seedPeriods();
  // The -1 marks a column as untouched, since no sum of the seeded rows gives it.
  exec("Update HTB Set SumExec=-1, SumYSFMoney=-1, SumKPMoney=-1");
  struct Case {
    const char* table;
    const char* expected;  // SumExec, SumYSFMoney, SumKPMoney
  } cases[] = {{"HT_FJ_GZZB", "-1|-1|-1"}, {"HT_FPGL", "-1|-1|430"}, {"HT_JDGL", "1110|-1|430"}, {"ht_sfb", "1110|500|430"}};
  // The cases build on each other: nothing is reset between them, so a column written by an
  // earlier table name keeps its value in the later rows. The order of the array is therefore part
  // of the expectation. The last name is in lower case and must still be recognised.
  for (const Case& c : cases) {
    ASSERT_TRUE(updateJDFK(QString::fromUtf8(c.table), 1)) << c.table;
    EXPECT_EQ(row("Select SumExec, SumYSFMoney, SumKPMoney From HTB"), QString::fromUtf8(c.expected)) << c.table;
  }
  // Structure version 13 keeps the invoices with the receipts.
  gSys.DBVer = 13;
  ASSERT_TRUE(updateJDFK(QStringLiteral("HT_FPGL"), 1));
  // The 50 comes from KPMoney of receipt 2 in HT_SFB, dated January 2, 2026; the 430 of HT_FPGL no
  // longer counts.
  EXPECT_EQ(row("Select SumKPMoney, CurYearKP From HTB"), QStringLiteral("50|50"));
}

TEST_P(HtTotalsTest, AmountsOfZeroDivideNothing) {
  // The percentages start at 9 so that a value left alone can be told from one set to 0.
  exec({"Insert Into HTB (ID, TotalPrice, AuthMoney, PerYSF, PerKP, PerYF, LRL) Values (1, 0, 0, 9, 9, 9, 9)",
        "Insert Into HT_SFB (ID, ObjID, SSDate, SSMoney) Values (1, 1, '2025-06-01 00:00:00', 300)",
        "Insert Into HT_FKB (ID, ObjID, FKFBF, FKCLF, FKMoneySQ, FKMoneySJ, FlagE) Values (1, 1, 10, 0, 10, 10, 1)"});
  ASSERT_TRUE(updateJDFK(QStringLiteral("HTB"), 1));
  QString why;
  ASSERT_TRUE(mdlControl::UpdateHTLR(QStringLiteral("HTB"), 1, QStringLiteral("HT_FKB"), 1, &why)) << why.toStdString();
  // With a price of 0 the open amount is 0 - 300 = -300. PerYSF is set to 0, while PerKP, PerYF
  // and LRL keep their 9.
  EXPECT_EQ(row("Select PerYSF, SumWSFMoney, PerKP, PerYF, LRL, PerYFFBF From HTB"), QStringLiteral("0|-300|9|9|9|0"));
}

TEST_P(HtTotalsTest, ApprovedAmountBelowTheThresholdCountsOnlyWhereAnyPositiveAmountDoes) {
  exec({"Insert Into HTB (ID, TotalPrice, AuthMoney) Values (1, 1000, 0.05)",
        "Insert Into HT_SFB (ID, ObjID, SSDate, SSMoney) Values (1, 1, '2025-06-01 00:00:00', 100)",
        "Insert Into HT_SKB (ID, ObjID, SSMoney) Values (1, 1, 0.01)"});
  ASSERT_TRUE(updateJDFK(QStringLiteral("HT_SFB"), 1));
  ASSERT_TRUE(mdlControl::UpdateHTLR(QStringLiteral("HTB"), 1, QString(), 0));
  // The two procedures treat the approved 0.05 differently. UpdateJDFK works from the price: 1000
  // - 100 = 900 open, 10 percent received. UpdateHTLR takes the approved amount although it is so
  // small: 0.05 - 0.01 = 0.04 open, and LR is 0.05.
  EXPECT_EQ(row("Select SumWSFMoney, PerYSF, SumWSMoney, LR From HTB"), QStringLiteral("900|10|0.04|0.05"));
}

// A payment's final approval recomputes the totals of its contract and of the parent, as its
// execution flag now counts.
TEST_P(HtTotalsTest, FinalApprovalOfAPaymentRecomputesItsContract) {
  exec({"Insert Into HTB (ID, ParentID, TotalPrice) Values (1, 0, 10000)",
        "Insert Into HTB (ID, ParentID, TotalPrice, FBF) Values (2, 1, 4000, 1000)",
        "Insert Into HT_FKB (ID, ObjID, FKFBF, FKCLF, FKMoneySQ, FKMoneySJ, FlagE) Values (7, 2, 250, 50, 300, 300, 1)"});
  mdlControl::InstallContractTotalsUpdater();
  const bool ok = mdlDoc::SaveAuthInfoOneAfter(mdlDoc::AuthDocType::ContractPayment, QStringLiteral("HT_FKB"), 7);
  // The updater outlives the test, so it is taken out before the first ASSERT, which would leave
  // the function on failure and keep it installed for later tests.
  mdlDoc::SetContractTotalsUpdater({});
  ASSERT_TRUE(ok);
  // The payment of 300 splits into 250 and 50, and 250 of the FBF amount 1000 is 25 percent.
  EXPECT_EQ(row("Select SumFKMoneySJ, SumYFFBF, SumYFCLF, PerYFFBF From HTB Where ID=2"), QStringLiteral("300|250|50|25"));
  // The parent has no payment of its own; the 300 comes up from contract 2, leaving 10000 - 300 =
  // 9700 and making 3 percent.
  EXPECT_EQ(row("Select SumFKMoneySJ, SumYFMoney, SumWFMoney, PerYF From HTB Where ID=1"), QStringLiteral("300|300|9700|3"));
}

// The record's transaction around the rule: a step that fails midway (here the payments view
// is gone after the settled sums were written) rolls every earlier step back with the save.
TEST_P(HtTotalsTest, FailingRuleLeavesNothingHalfUpdated) {
  // The stored sums start at 7, a value the settlement of 300 and the receipt of 50 can't produce,
  // so a surviving update would be seen.
  exec({"Insert Into HTB (ID, TotalPrice, SumJSMoney, SumWJSMoney, SumYSMoney) Values (1, 1000, 7, 7, 7)",
        "Insert Into HT_YJS (ID, ObjID, JSDate, JSMoney) Values (1, 1, '2020-01-01 00:00:00', 300)",
        "Insert Into HT_SKB (ID, ObjID, SSMoney) Values (1, 1, 50)", "Drop View v_HT_FKB"});
  AfterSaveArgs args;
  args.table = QStringLiteral("HTB");
  args.id = 1;
  QString why;
  {
    // The scope is never committed, so leaving the block rolls back. The columns have to be read
    // after the closing brace; inside it the uncommitted changes would still be visible.
    TransScope t(db());
    ASSERT_TRUE(t.Active());
    exec("Update HTB Set Name='保存的合同' Where ID=1");
    EXPECT_FALSE(mdlAfterSave::ProcAfterSave(db(), args, why));
  }
  EXPECT_TRUE(why.contains(QStringLiteral("HTB"))) << why.toStdString();
  EXPECT_TRUE(why.contains(QStringLiteral("v_HT_FKB"), Qt::CaseInsensitive)) << why.toStdString();
  // The name is empty again as well: the save itself went back along with the sums of the rule.
  EXPECT_EQ(row("Select Name, SumJSMoney, SumWJSMoney, SumYSMoney From HTB"), QStringLiteral("|7|7|7"));

  // Called on its own, outside any transaction, the procedure keeps its statements together.
  why.clear();
  EXPECT_FALSE(mdlControl::UpdateHTLR(QStringLiteral("HTB"), 1, QString(), 0, &why));
  EXPECT_TRUE(why.contains(QStringLiteral("v_HT_FKB"), Qt::CaseInsensitive)) << why.toStdString();
  EXPECT_EQ(row("Select SumYSMoney From HTB"), QStringLiteral("7"));
}

INSTANTIATE_TEST_SUITE_P(Dialects, HtTotalsTest, ::testing::Values(HtDialect::Sqlite, HtDialect::Pg), HtDialectName);

}  // namespace
