// The contract rules: a saved (or deleted) row of each contract table and the owner rows it
// brings up to date, on both engines.
#include <vector>

#include "rules/mdlAfterSave.h"
#include "rules_aftersaveht/HtFixture.h"

namespace {

// One query with its result. A case can hold several, so each related table is checked on its own
// and a failure names the query that differs.
struct HtCheck {
  // Needs an Order By as soon as it can return more than one row, because the result is compared
  // as one text and neither engine promises an order without it.
  const char* query;
  const char* expected;  // rows joined by ";"
};

// Describes one save: the rows present afterwards, the arguments the caller passes, and the owner
// rows as they should look. The texts are plain UTF-8 literals that are turned into QString only
// when the case runs.
struct HtCase {
  const char* name;
  // Run in this order after the tables were emptied. It includes the saved row itself, because a
  // rule starts when the save has already written it; after a delete that row is simply missing.
  std::vector<const char*> setup;
  const char* table;  // as the caller names it
  // objID is the contract or other owner of the saved row, 0 where the saved row is itself the
  // contract or project. id is the saved row, 0 after a delete.
  qint32 objID, id;
  // Field code and text, as a user would see them in the form. The receipt plan and seal cases
  // depend on them: the receipt plan's text "5000元" has to arrive as the number 5000, and the
  // field "projname" has to fill ProjName although the case differs.
  std::vector<std::pair<const char*, const char*>> panel;  // none when empty
  // Columns that must stay unchanged are listed too, such as PerYFCLF with its old 7 where the
  // base amount CLF is 0 and no percentage can be worked out.
  std::vector<HtCheck> checks;
};

// An approved amount of 0.05 counts as none, so that contract settles against its price: 1000 -
// 300 = 700 open; with 800 approved, 800 - 300 = 500 is open. Receipts of 3000 + 2000 against
// 20000 give 25 percent. Of the payments 300 and 200 only the one with FlagE 1 counts as paid, so
// 300 of 1000 is 30 percent. The parent takes the child's price 4000 as cost, leaving 10000 - 4000
// = 6000, or 60 percent. A project shows execution in ten-thousands: 30000 becomes 3, and 2 of 4
// planned is 50 percent.
const HtCase kHtCases[] = {
    {"ProjectCopiedIntoItsContracts",
     {"Insert Into HT_XMB (ID, Name, HTCust1, HTCust5, XMVal1, XMVal3, YearJHExec) "
      "Values (5, 'O''Neil 项目', '甲', '戊', 12.5, NULL, 4)",
      "Insert Into HTB (ID, XMID, XMName, HTCust1, XMVal3, SumExec, CurYearExec) Values (1, 5, '', '', 9, 30000, 20000)",
      "Insert Into HTB (ID, XMID, XMName, HTCust1, XMVal3) Values (2, 6, '旧', '乙', 9)"},
     "ht_xmb", 0, 5, {},
     {{"Select XMName, HTCust1, HTCust5, XMVal1, XMVal3 From HTB Order By ID", "O'Neil 项目|甲|戊|12.5|0;旧|乙||0|9"},
      {"Select SumExec, YearSJExec, PerYearExec From HT_XMB Where ID=5", "3|2|50"}}},
    {"ProjectGoneLeavesContractsAlone",
     {"Insert Into HTB (ID, XMID, XMName) Values (1, 0, '留')"},
     "HT_XMB", 0, 0, {},
     {{"Select XMName From HTB", "留"}}},
    {"ContractWithoutApprovedAmountSettlesAgainstItsPrice",
     {"Insert Into HTB (ID, TotalPrice, AuthMoney, ParentID, GCJSQK) Values (1, 1000, 0.05, 12, '手填')",
      "Insert Into HTB (ID, TotalPrice) Values (12, 5000)", "Insert Into HTB (ID, TotalPrice) Values (13, 5000)",
      "Insert Into HT_YJS (ID, ObjID, JSDate, JSMoney, GCJSQK) Values (1, 1, '2020-05-01 00:00:00', 100, '结算中')",
      "Insert Into HT_YJS (ID, ObjID, JSDate, JSMoney, GCJSQK) Values (2, 1, '2020-03-01 00:00:00', 200, '初审')"},
     "HTB", 0, 1, {},
     {{"Select SumJSMoney, SumWJSMoney, GCJSQK From HTB Where ID=1", "300|700|结算中"},
      {"Select ID, HasChild From HTB Where ID>1 Order By ID", "12|1;13|0"},
      {"Select SumCostReal, LR From HTB Where ID=12", "1000|4000"}}},
    {"ContractWithApprovedAmountKeepsItsOwnStateWithoutSettlements",
     {"Insert Into HTB (ID, TotalPrice, AuthMoney, GCJSQK) Values (1, 1000, 800, '手填')"},
     "HTB", 0, 1, {},
     {{"Select SumJSMoney, SumWJSMoney, GCJSQK, SumWSFMoney From HTB", "0|800|手填|800"}}},
    {"SettlementStateFromTheLatestRow",
     {"Insert Into HTB (ID, TotalPrice, AuthMoney) Values (1, 1000, 800)",
      "Insert Into HT_YJS (ID, ObjID, JSDate, JSMoney, GCJSQK) Values (1, 1, '2020-03-01 00:00:00', 100, '初审')",
      "Insert Into HT_YJS (ID, ObjID, JSDate, JSMoney, GCJSQK) Values (2, 1, '2020-05-01 00:00:00', 200, '终审')",
      "Insert Into HT_YJS (ID, ObjID, JSDate, JSMoney, GCJSQK) Values (3, 1, NULL, 0, '无日期')"},
     "Ht_Yjs", 1, 2, {},
     {{"Select SumJSMoney, SumWJSMoney, GCJSQK From HTB", "300|500|终审"}}},
    {"ReceiptPlanAmountIntoTheReceiptsOfItsItem",
     {"Insert Into HT_SFB (ID, ObjID, SFKName, YSMoney) Values (1, 1, '首付''款', 0)",
      "Insert Into HT_SFB (ID, ObjID, SFKName, YSMoney) Values (2, 1, '尾款', 1)",
      "Insert Into HT_SFB (ID, ObjID, SFKName, YSMoney) Values (3, 2, '首付''款', 2)"},
     "HT_SFJH", 1, 9, {{"SFKName", "首付'款"}, {"YSMoney", "5000元"}},
     {{"Select YSMoney From HT_SFB Order By ID", "5000;1;2"}}},
    {"ReceiptPlanWithoutPanelChangesNothing",
     {"Insert Into HT_SFB (ID, ObjID, SFKName, YSMoney) Values (1, 1, '', 3)"},
     "HT_SFJH", 1, 0, {},
     {{"Select YSMoney From HT_SFB", "3"}}},
    {"CostRowsSumIntoTheContract",
     {"Insert Into HTB (ID, TotalPrice, SumCost) Values (1, 1000, 7)",
      "Insert Into HT_COST (ID, ObjID, CBMoney) Values (1, 1, 100)", "Insert Into HT_COST (ID, ObjID, CBMoney) Values (2, 1, 50)",
      "Insert Into HT_COST (ID, ObjID, CBMoney) Values (3, 2, 900)"},
     "ht_cost", 1, 1, {},
     {{"Select SumCost From HTB", "150"}}},
    {"LastCostRowDeletedGivesZero",
     {"Insert Into HTB (ID, TotalPrice, SumCost) Values (1, 1000, 7)"},
     "HT_COST", 1, 0, {},
     {{"Select SumCost From HTB", "0"}}},
    {"ProductRowsSumIntoTheContract",
     {"Insert Into HTB (ID, SumCost) Values (1, 7)", "Insert Into HT_PRODUCT (ID, ObjID, SumP) Values (1, 1, 40.5)"},
     "HT_PRODUCT", 1, 1, {},
     {{"Select SumCost From HTB", "40.5"}}},
    {"ReceiptsByPlanItem",
     {"Insert Into HTB (ID, TotalPrice, AuthMoney) Values (1, 20000, 0)",
      "Insert Into HT_SFJH (ID, ObjID, SFKName, YSMoney) Values (1, 1, 'A', 10000)",
      "Insert Into HT_SFJH (ID, ObjID, SFKName, YSMoney, YiShouMoney) Values (2, 1, 'B', 7000, 99)",
      "Insert Into HT_SFB (ID, ObjID, SFKName, SSMoney, SSDate, GCJSState) Values (1, 1, 'A', 3000, '2020-01-01 00:00:00', '早')",
      "Insert Into HT_SFB (ID, ObjID, SFKName, SSMoney, SSDate, GCJSState) Values (2, 1, 'A', 2000, '2020-02-01 00:00:00', '晚')",
      "Insert Into HT_SFB (ID, ObjID, SFKName, SSMoney, SSDate) Values (3, 2, 'B', 500, '2020-02-01 00:00:00')"},
     "HT_SFB", 1, 2, {},
     {{"Select SFKName, YiShouMoney, WSFMoney From HT_SFJH Order By ID", "A|5000|5000;B|0|7000"},
      {"Select GCJSState, SumYSFMoney, SumWSFMoney, PerYSF From HTB", "晚|5000|15000|25"}}},
    {"PaymentsOfAChildContractAndItsParent",
     {"Insert Into HTB (ID, ParentID, TotalPrice) Values (1, 0, 10000)",
      "Insert Into HTB (ID, ParentID, TotalPrice, FBF, CLF, PerYFCLF) Values (2, 1, 4000, 1000, 0, 7)",
      "Insert Into HT_FKB (ID, ObjID, FKFBF, FKCLF, FKMoneySQ, FKMoneySJ, FlagE) Values (1, 2, 300, 0, 500, 300, 1)",
      "Insert Into HT_FKB (ID, ObjID, FKFBF, FKCLF, FKMoneySQ, FKMoneySJ, FlagE) Values (2, 2, 200, 0, 200, 200, 0)",
      "Insert Into HT_SKB (ID, ObjID, SSMoney) Values (1, 2, 1500)"},
     "HT_FKB", 2, 2, {},
     {{"Select SumYSMoney, SumWSMoney, SumFKMoneySQ, SumFKMoneySJ, SumYFFBF, SumWFFBF, PerYFFBF, PerYFCLF From HTB Where ID=2",
       "1500|2500|700|500|300|700|30|7"},
      {"Select SumFKMoneySQ, SumFKMoneySJ, SumYFMoney, SumWFMoney, PerYF, SumCostReal, LR, LRL From HTB Where ID=1",
       "700|300|300|9700|3|4000|6000|60"}}},
    {"PaymentDetailsSumIntoTheProjectItem",
     {"Insert Into HT_GCB (ID, CusVal1, CusVal2, CusVal10) Values (4, 1, 1, 1)",
      "Insert Into HT_FKMX (ID, ObjID, CusVal1, CusVal2) Values (1, 4, 10, NULL)",
      "Insert Into HT_FKMX (ID, ObjID, CusVal1, CusVal2) Values (2, 4, 5.5, NULL)"},
     "HT_FKMX", 4, 2, {},
     {{"Select CusVal1, CusVal2, CusVal10 From HT_GCB", "15.5|0|0"}}},
    {"SupplierOfTheLatestSupply",
     {"Insert Into HTB (ID) Values (1)",
      "Insert Into HT_CLGY (ID, ObjID, CLDate, CLGY, SumP) Values (1, 1, '2021-01-05 00:00:00', '甲厂', 100)",
      "Insert Into HT_CLGY (ID, ObjID, CLDate, CLGY, SumP) Values (2, 1, '2021-03-05 00:00:00', '乙厂', 20)"},
     "HT_CLGY", 1, 1, {},
     {{"Select CLGY, SumCLCB From HTB", "乙厂|120"}}},
    {"LastSupplyDeletedKeepsTheSupplierAndZeroesTheSum",
     {"Insert Into HTB (ID, CLGY, SumCLCB) Values (1, '乙厂', 120)"},
     "HT_CLGY", 1, 0, {},
     {{"Select CLGY, SumCLCB From HTB", "乙厂|0"}}},
    {"SettlementSheetValuesOfTheLatestRow",
     {"Insert Into HTB (ID) Values (1)",
      "Insert Into HT_JSGL (ID, ObjID, BookinDate, CusVal1, CusVal2) Values (1, 1, '2021-05-01 00:00:00', 1, 2)",
      "Insert Into HT_JSGL (ID, ObjID, BookinDate, CusVal1, CusVal2) Values (2, 1, '2021-01-01 00:00:00', 3, 4)"},
     "HT_JSGL", 1, 2, {},
     {{"Select CusVal1, CusVal2 From HTB", "1|2"}}},
    {"CostItemsWithAnEmptyColumn",
     {"Insert Into HTB (ID, TotalPrice, SumFBF) Values (1, 1000, 9)",
      "Insert Into HT_CBF (ID, ObjID, RGF, CLF, FBF) Values (1, 1, 100, 30, NULL)",
      "Insert Into HT_CBF (ID, ObjID, RGF, CLF, FBF) Values (2, 1, 50, NULL, NULL)"},
     "HT_CBF", 1, 1, {},
     {{"Select SumRGF, SumCLF, SumFBF, SumCost From HTB", "150|30|0|180"}}},
    {"ProgressOfTheLatestReportAndStartOfTheFirst",
     {"Insert Into HTB (ID, WGDate, SumExec) Values (1, NULL, 99)",
      "Insert Into HT_JDGL (ID, ObjID, JDDate, SDate, EDate, GCState, JDMemo, CurExec, PerExec, CurCont, LJCont) "
      "Values (1, 1, '2021-02-01 00:00:00', '2021-01-10 00:00:00', NULL, '施工', '开工', 100, 10, 1000, 1000)",
      "Insert Into HT_JDGL (ID, ObjID, JDDate, SDate, EDate, GCState, JDMemo, CurExec, PerExec, CurCont, LJCont) "
      "Values (2, 1, '2021-07-01 00:00:00', '2021-03-01 00:00:00', '2021-06-30 00:00:00', '竣工', '完成', 50, 100, 500, 1500)",
      "Insert Into HT_JDGL (ID, ObjID, JDDate, SDate, GCState, CurExec) Values (3, 1, NULL, NULL, '无日期', 1)"},
     "HT_JDGL", 1, 2, {},
     {{"Select GCState, PerExec, CurCont, CurExec, SumCont, WGDate, KGDate, JDMemo, SumExec From HTB",
       "竣工|100|500|50|1500|2021-06-30|2021-01-10|开工|151"}}},
    {"ProgressNotFinishedLeavesTheEndDate",
     {"Insert Into HTB (ID, WGDate) Values (1, '2020-01-01 00:00:00')",
      "Insert Into HT_FJ_GZZB (ID, ObjID, JDDate, SDate, EDate, GCState) "
      "Values (1, 1, '2021-02-01 00:00:00', '2021-01-10 00:00:00', '2021-06-30 00:00:00', '施工')"},
     "HT_FJ_GZZB", 1, 1, {},
     {{"Select GCState, WGDate, KGDate From HTB", "施工|2020-01-01|2021-01-10"}}},
    {"ProgressWithoutDatesKeepsTheContractDates",
     {"Insert Into HTB (ID, KGDate, WGDate) Values (1, '2021-01-10 00:00:00', '2020-01-01 00:00:00')",
      "Insert Into HT_JDGL (ID, ObjID, GCState, JDMemo) Values (1, 1, '竣工', '补录')"},
     "HT_JDGL", 1, 1, {},
     {{"Select GCState, KGDate, WGDate, JDMemo From HTB", "竣工|2021-01-10|2020-01-01|补录"}}},
    {"LastProgressDeletedKeepsTheStateAndZeroesTheSums",
     {"Insert Into HTB (ID, GCState, KGDate, SumExec, CurYearExec) Values (1, '施工', '2021-01-10 00:00:00', 99, 9)"},
     "HT_JDGL", 1, 0, {},
     {{"Select GCState, KGDate, SumExec, CurYearExec From HTB", "施工|2021-01-10|0|0"}}},
    {"SixPassedApprovalsAreNotEnough",
     {"Insert Into HTB (ID, WGState) Values (1, '完工')", "Insert Into HT_XMJS (ID, ObjID, AuthResult) Values (1, 1, '通过')",
      "Insert Into HT_XMJS (ID, ObjID, AuthResult) Values (2, 1, '通过')", "Insert Into HT_XMJS (ID, ObjID, AuthResult) Values (3, 1, '通过')",
      "Insert Into HT_XMJS (ID, ObjID, AuthResult) Values (4, 1, '通过')", "Insert Into HT_XMJS (ID, ObjID, AuthResult) Values (5, 1, '通过')",
      "Insert Into HT_XMJS (ID, ObjID, AuthResult) Values (6, 1, '通过')", "Insert Into HT_XMJS (ID, ObjID, AuthResult) Values (7, 1, '未通过')"},
     "HT_XMJS", 1, 7, {},
     {{"Select WGState From HTB", ""}}},
    {"SevenPassedApprovalsFinishTheProject",
     {"Insert Into HTB (ID, WGState) Values (1, '')", "Insert Into HT_XMJS (ID, ObjID, AuthResult) Values (1, 1, '通过')",
      "Insert Into HT_XMJS (ID, ObjID, AuthResult) Values (2, 1, '通过')", "Insert Into HT_XMJS (ID, ObjID, AuthResult) Values (3, 1, '通过')",
      "Insert Into HT_XMJS (ID, ObjID, AuthResult) Values (4, 1, '通过')", "Insert Into HT_XMJS (ID, ObjID, AuthResult) Values (5, 1, '通过')",
      "Insert Into HT_XMJS (ID, ObjID, AuthResult) Values (6, 1, '通过')", "Insert Into HT_XMJS (ID, ObjID, AuthResult) Values (7, 1, '通过')"},
     "ht_xmjs", 1, 7, {},
     {{"Select WGState From HTB", "完工"}}},
    {"EquipmentSettlementBalancesCarryByRowOrder",
     {"Insert Into HT_SB (ID, TotalPrice) Values (3, 0)",
      "Insert Into HT_SBJS (ID, ObjID, BQAmount, BQSumP, SumJS) Values (10, 3, 5, 50, 100)",
      "Insert Into HT_SBJS (ID, ObjID, BQAmount, BQSumP, SumJS) Values (11, 3, 3, 30, 60)",
      "Insert Into HT_SBJS (ID, ObjID, BQAmount, BQSumP, SumJS, SQAmount, SYKK, QMSYKK) Values (12, 3, 4, 40, 80, 99, NULL, 5)",
      "Insert Into HT_SBJS (ID, ObjID, BQAmount, SumJS) Values (13, 4, 1000, 1000)"},
     "HT_SBJS", 3, 12, {},
     {{"Select SQAmount, QMAmount, SQSumP, QMSumP, SQSumJS, QMSumJS, QMSYKK From HT_SBJS Where ID=12", "8|12|80|120|160|240|0"},
      {"Select SQAmount, QMAmount From HT_SBJS Where ID=10", "0|0"},
      {"Select TotalPrice From HT_SB", "240"}}},
    {"SealLentWhenTheRequestIsDone",
     {"Insert Into HT_YZB (ID, Code, YZState) Values (1, 'YZ''1', '正常')", "Insert Into HT_YZB (ID, Code, YZState) Values (2, 'YZ2', '正常')"},
     "HT_FJ_YZSP", 0, 1,
     {{"ZCIOType", "出库"}, {"YZCode", "YZ'1"}, {"DepartMent", "财务处"}, {"JCState", "已完成"},
      {"JCDate", "2021-03-05"}, {"LYMan", "张三"}, {"projname", "滨江"}},
     {{"Select YZState, DepartMent, JCDate, LYMan, ProjName From HT_YZB Order By ID", "借出|财务处|2021-03-05|张三|滨江;正常||||"}}},
    {"SealNotLentWhileTheRequestIsOpen",
     {"Insert Into HT_YZB (ID, Code, YZState) Values (1, 'YZ1', '正常')"},
     "HT_FJ_YZSP", 0, 1, {{"ZCIOType", "出库"}, {"YZCode", "YZ1"}, {"JCState", "审批中"}},
     {{"Select YZState From HT_YZB", "正常"}}},
    {"SealReturned",
     {"Insert Into HT_YZB (ID, Code, YZState, DepartMent, ProjName) Values (1, 'YZ1', '借出', '财务处', '滨江')"},
     "HT_FJ_YZSP", 0, 1, {{"ZCIOType", "入库"}, {"YZCode", "YZ1"}},
     {{"Select YZState, DepartMent, ProjName From HT_YZB", "正常||"}}},
    {"InvoicesDivideAsDecimals",
     {"Insert Into HTB (ID, TotalPrice, AuthMoney, SumYSFMoney) Values (1, 3, 0, 0)",
      "Insert Into HT_FPGL (ID, ObjID, KPDate, KPMoney) Values (1, 1, '2020-01-01 00:00:00', 1)"},
     "HT_FPGL", 1, 1, {},
     {{"Select SumKPMoney, PerKP, SumKPWSFMoney, SumWKPMoney From HTB", "1|33.3333333333333|1|2"}}},
};

// A suite name of its own, so that the instantiation at the end of the file runs these cases and
// does not touch other tests built on HtTest.
class HtRuleCaseTest : public HtTest {};

// Undated rows show two rules at once. In the progress case row 3 has no date, so it never counts
// as the latest and the state stays that of row 2, but its amount is still summed: 100 + 50 + 1 =
// 151. The end date is taken over only in the state 竣工; with 施工 the contract keeps its old one.
// Where no rows remain, sums fall to 0 while texts and dates keep their last value.
TEST_P(HtRuleCaseTest, RelatedRowsAfterTheSave) {
  // All cases use the one database that the fixture made, so the loop itself has to give each case
  // a clean start.
  for (const HtCase& c : kHtCases) {
    SCOPED_TRACE(c.name);
    // Without it SQLite would commit, and write to disk, after each single statement, which adds
    // up over some twenty deletes for every case.
    ASSERT_TRUE(db().BeginTrans());  // one write for the whole fixture
    // Lists all tables the cases write to. One that is forgotten here would carry rows into later
    // cases, and since most cases use contract 1, they would be added to its sums. HT_FJ_YZSP is
    // not needed, as the seal rule is tested from the panel alone.
    for (const char* table : {"HTB", "HT_XMB", "HT_YJS", "HT_SFB", "HT_SFJH", "HT_COST", "HT_PRODUCT", "HT_FKB", "HT_SKB",
                              "HT_GCB", "HT_FKMX", "HT_CLGY", "HT_JSGL", "HT_CBF", "HT_JDGL", "HT_FJ_GZZB", "HT_XMJS",
                              "HT_SB", "HT_SBJS", "HT_YZB", "HT_FPGL"})
      exec(QStringLiteral("Delete From ") + QLatin1String(table));
    for (const char* sql : c.setup) exec(QString::fromUtf8(sql));
    // Committed before the rule runs, so the rule meets stored rows and no transaction left open
    // by the caller.
    ASSERT_TRUE(db().CommitTrans());
    // Made anew for each case, so a panel from the case before can't be handed to a rule that
    // should run without one.
    AfterSaveArgs saved;
    // Passed in the spelling of the case, for example "ht_xmb" or "Ht_Yjs", because rules have to
    // be found whatever the letter case.
    saved.table = QString::fromUtf8(c.table);
    saved.objID = c.objID;
    saved.id = c.id;
    // The fixture owns the panel and replaces it at the next call, so the pointer is good only
    // until then; it is used just within this turn of the loop. Without fields the pointer stays
    // as AfterSaveArgs sets it up, which is what the case of a receipt plan without a panel needs.
    if (!c.panel.empty()) saved.ctrls = panel(c.panel);
    QString why;
    // This overload takes no link, so the rule has to reach the tables through the program's own
    // connection; the checks below read through gSys.DB. A failure is reported and the loop goes
    // on, so one run shows all broken rules.
    EXPECT_TRUE(mdlAfterSave::ProcAfterSave(saved, why)) << why.toStdString();
    // Rows are joined by ";" and cells by "|": two plan items come out as "A|5000|5000;B|0|7000".
    // The IDs in these results come from the setup and not from the engine, so the same text holds
    // for SQLite and PostgreSQL. In the equipment settlement case row 12 opens with 5 + 3 = 8 and
    // closes with 8 + 4 = 12, while row 10 stays as it was.
    for (const HtCheck& check : c.checks)
      EXPECT_EQ(rows(QString::fromUtf8(check.query)).join(QLatin1Char(';')), QString::fromUtf8(check.expected))
          << check.query;
  }
}

// Runs the whole table once for each engine. Both must give the same text, which matters most for
// division: an invoice of 1 on a price of 3 has to be 33.3333333333333 on both, not 33 or 0.
INSTANTIATE_TEST_SUITE_P(Dialects, HtRuleCaseTest, ::testing::Values(HtDialect::Sqlite, HtDialect::Pg), HtDialectName);

}  // namespace
