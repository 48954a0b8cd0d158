// The receivables and payables lists of the bill finder: the unpaid amounts and the rules of
// the settlement columns, receipts and payments made per partner on both engines (one
// transaction per bill), and the approval list's decisions and project settlement.
#include <gtest/gtest.h>

#include "bills/BillRules.h"
#include "finder/FinderBuild.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcOrder.h"
#include "bills_model/OrderModelFixture.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"

namespace {

// The column tests fill a bare grid and call the settlement functions on it with no database. The
// build tests first store source bills through the bill model, then put matching rows in a grid,
// turn the rows into groups and the groups into receipts or payments, and read the result back by
// SQL. The order matters, because a group is skipped when its first bill is not stored. The
// approval tests insert their rows by SQL and compare what both tables hold before and after a
// decision.
const QStringList kFbListKeys = {"",        "Code",     "CustomerCode", "Customer", "Vender",  "TotalPrice",
                                 "YSFMoney", "YTMoney", "YUSFK",        "WSFMoney", "SFKFlag", "BCSFMoney"};

// A list grid of the settlement columns; each row "code|partnercode|partner|total|paid|returned|
// advance|unpaid|flag|amount" (the partner fills Customer and Vender alike).
void fbFillList(FlexGrid& grid, const QStringList& rows) {
  // Shrinking to the heading row first drops the rows of an earlier fill; one test fills the same
  // grid twice.
  grid.SetRows(1);
  grid.SetCols(int(kFbListKeys.size()));
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  for (int c = 0; c < kFbListKeys.size(); ++c) grid.SetColKey(c, kFbListKeys[c]);
  grid.SetColDataType(grid.ColIndex("SFKFlag"), flexDTBoolean);
  grid.SetRows(1 + int(rows.size()));
  for (int r = 0; r < rows.size(); ++r) {
    const QStringList cells = rows[r].split('|');
    for (int i = 0; i < cells.size(); ++i) {
      // The row text has no field of its own for Vender (column 4), so the fields after the
      // partner move one further: field 2 goes to column 3, but field 3, the total, goes to column
      // 5.
      const int c = i < 3 ? i + 1 : i + 2;
      grid.SetTextMatrix(r + 1, c, cells[i]);
    }
    grid.SetTextMatrix(r + 1, grid.ColIndex("Vender"), cells[2]);
  }
}

QString fbCellOf(const FlexGrid& grid, int row, const char* key) { return grid.TextMatrix(row, grid.ColIndex(key)); }

// The unpaid amount is the total less paid, returned and advance: 100-30-10-5 = 55, 80-80 = 0 and
// 50.1-0.05 = 50.05. The last one also shows that no binary rounding digits reach the cell.
TEST(FinderBuildColumns, UnpaidAmountsCountAdvanceAndReturnsAndClearTheFlags) {
  FlexGrid grid;
  fbFillList(grid, {"CK1|C1|甲|100|30|10|5||True|55", "CK2|C1|甲|80|80|0|0||True|", "CK3|C2|乙|50.1|0.05|0|0||0|"});
  mdlJxc::UpdateWSFMoney(grid);
  EXPECT_EQ(fbCellOf(grid, 1, "WSFMoney"), "55");
  EXPECT_EQ(fbCellOf(grid, 2, "WSFMoney"), "0");
  EXPECT_EQ(fbCellOf(grid, 3, "WSFMoney"), "50.05");
  const int wsf = grid.ColIndex("WSFMoney");
  // Only a row that still has something unpaid gets the back colour 255; the row paid in full must
  // not have it.
  EXPECT_EQ(grid.Cell(flexcpBackColor, 1, wsf).toInt(), 255);
  EXPECT_NE(grid.Cell(flexcpBackColor, 2, wsf).toInt(), 255);
  // The rows start with True, True and 0 as flags. They are read through SettleFlagTicked, so the
  // check does not depend on how a cleared flag is written.
  for (int r = 1; r <= 3; ++r) EXPECT_FALSE(mdlJxc::SettleFlagTicked(fbCellOf(grid, r, "SFKFlag"))) << r;
}

// Each case edits one cell of a fresh row. The limit is inclusive: 100 against 100 unpaid passes
// and 150 is cancelled. A refused tick still asks for new totals because it blanks the amount,
// while a refused amount leaves the cell and the totals as they were.
TEST(FinderBuildColumns, FlagAndAmountEditsFollowTheUnpaidAmount) {
  const QString none = QStringLiteral("无未收付款金额不能收付！");
  const QString tooMuch = QStringLiteral("收付款金额不能大于未收付金额，请重新输入！");
  struct Case {
    const char* name;
    QString unpaid, key, typed;
    bool cancel;
    QString editText, message, amountAfter;
    bool totals;
  } cases[] = {
      {"tick an open bill", "100", "SFKFlag", "True", false, "True", "", "100", true},
      {"tick a paid bill", "0", "SFKFlag", "True", true, "True", none, "", true},
      {"untick", "100", "SFKFlag", "False", false, "False", "", "", true},
      {"amount above the unpaid", "100", "BCSFMoney", "150", true, "150", tooMuch, "7", false},
      {"the whole unpaid amount", "100", "BCSFMoney", "100", false, "100", "", "7", true},
      {"trailing letters dropped", "100", "BCSFMoney", "80.5元", false, "80.5", "", "7", true},
      {"an empty amount is 0", "100", "BCSFMoney", "", false, "0", "", "7", true},
      {"an amount on a paid bill", "0", "BCSFMoney", "10", false, "", none, "7", false},
      {"other columns pass", "0", "Remark", "x", false, "x", "", "7", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlexGrid grid;
    // The amount starts at 7, a value no case types, so a 7 afterwards proves that the cell was
    // left alone.
    fbFillList(grid, {"CK1|C1|甲|100|0|0|0|" + c.unpaid + "|False|7"});
    const mdlJxc::SettleEdit e = mdlJxc::ValidateSettleEdit(grid, 1, c.key, c.typed);
    EXPECT_EQ(e.cancel, c.cancel);
    EXPECT_EQ(e.editText, c.editText);
    EXPECT_EQ(e.message, c.message);
    EXPECT_EQ(e.refreshTotals, c.totals);
    // The flag sets the amount cell itself; an amount edit stores through the edit text.
    EXPECT_EQ(fbCellOf(grid, 1, "BCSFMoney"), c.amountAfter);
  }
}

// Runs the build on a real data file with the bill rules installed. The grid is a member, so
// build() overwrites the rows of the previous call.
class FinderBuildTest : public OrderModelTest {
 protected:
  FinderBuildTest() : OrderModelTest(QStringLiteral("qx_findbuild")) {}
  void SetUp() override {
    OrderModelTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be asked for again
    // here before anything else is set up.
    if (IsSkipped()) return;
    mdlJxc::InstallBillRules();
  }
  void TearDown() override {
    // The rules are process-wide, so they are taken out before the base fixture is torn down. This
    // also runs after a skipped SetUp, when none were installed here.
    mdlBillLink::SetBillRules(nullptr);
    OrderModelTest::TearDown();
  }

  // A stored delivery (41) or stock receipt (31) of the partner.
  void storeSource(qint32 kind, const QString& code, const QString& partnerCode, const QString& partner, double total,
                   const QString& date) {
    // The partner goes into Customer for a delivery and into Vender for a receipt, and InOutType
    // gives the direction of the stock: -1 out, 1 in. A failed ASSERT leaves only this helper, so
    // the calling test carries on.
    clsOrder bill;
    bill.SetOrderType(kind);
    bill.Code = code;
    bill.CustomerCode = partnerCode;
    (kind == 41 ? bill.Customer : bill.Vender) = partner;
    bill.TotalPrice = total;
    bill.BillDate = date;
    bill.InOutType = kind == 41 ? -1 : 1;
    TransScope t(db());
    ASSERT_TRUE(mdlJxc::AddOrder(bill, [this](const QString& m) { told << m; })) << code.toStdString();
    ASSERT_TRUE(t.Commit());
  }

  // Takes the same path as a list: msgID gives the kind, the kind and the grid give the groups,
  // and each group becomes a bill. The bill date is fixed in June, apart from the May dates of the
  // source bills, so the two cannot be confused.
  mdlJxc::SettleResult build(qint32 msgID, const QStringList& rows) {
    fbFillList(grid, rows);
    mdlJxc::SettleKind kind;
    EXPECT_TRUE(mdlJxc::SettleKindOf(msgID, &kind));
    return mdlJxc::BuildSettleOrders(mdlJxc::SettleGroupsOfGrid(grid, kind), kind, QStringLiteral("2024-06-10"));
  }

  FlexGrid grid;
};

TEST_P(FinderBuildTest, OneBillPerPartnerWithAFeeLinePerSettledBill) {
  struct Case {
    qint32 msgID, kind, relKind;
    const char* account;
  } cases[] = {{1404, 81, 41, "InAccount"}, {1405, 71, 31, "OutAccount"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.msgID);
    // Both passes write to the same data file, so the kind in front of each code keeps their bills
    // apart. The queries that filter by RelBillCode alone rely on it.
    const QString p = QString::number(c.relKind);
    storeSource(c.relKind, p + "-A1", "C1", "甲", 100, "2024-05-01");
    storeSource(c.relKind, p + "-B1", "C2", "乙", 50, "2024-05-02");
    storeSource(c.relKind, p + "-A2", "C1", "甲", 30, "2024-05-03");
    storeSource(c.relKind, p + "-C1", "C3", "丙", 40, "2024-05-04");
    // Partners A, B, A: the second A row joins the first bill. C's row sets no amount.
    const mdlJxc::SettleResult r =
        build(c.msgID, {p + "-A1|C1|甲|100|0|0|0|100|True|100", p + "-B1|C2|乙|50|0|0|0|50||20",
                        p + "-A2|C1|甲|30|0|0|0|30||20.5", p + "-C1|C3|丙|40|0|0|0|40||0"});
    // An ASSERT, because the next lines index saved. The bills come in the order in which their
    // partners first appear in the list.
    ASSERT_EQ(r.saved.size(), 2) << r.failure.toStdString();
    EXPECT_EQ(r.failed, 0);
    EXPECT_TRUE(r.skipped.isEmpty());
    const QString a = r.saved[0], b = r.saved[1];
    // Partner C1 gets 100 + 20.5 = 120.5 on one bill, whose OldCode and remark name only the first
    // settled bill. B's row has no tick but is settled for 20 all the same: the amount decides,
    // not the flag.
    EXPECT_EQ(rows(QStringLiteral("Select Code, OrderType, CustomerCode, %1, OldCode, Remark, TotalPrice, RealSFMoney, "
                                  "BillMan, SKType From JXC_SFB Where OrderType=%2 Order By ID")
                       .arg(c.account)
                       .arg(c.kind)),
              (QStringList{a + "|" + QString::number(c.kind) + "|C1|现金|" + p + "-A1|直接生成[" + p + "-A1]|120.5|120.5|张三|0",
                           b + "|" + QString::number(c.kind) + "|C2|现金|" + p + "-B1|直接生成[" + p + "-B1]|20|20|张三|0"}));
    EXPECT_EQ(text(QStringLiteral("Select %1 From JXC_SFB Where Code=%2")
                       .arg(c.kind == 81 ? "Customer" : "Vender", SqlStr(a))),
              "甲");
    const QString caption = testdb::Scalar(*gDbSys, QStringLiteral("Select Caption From OrderList Where ID=%1").arg(c.kind)).toString();
    // Without this check an empty caption on both sides would pass the comparison below.
    EXPECT_FALSE(caption.isEmpty());
    EXPECT_EQ(text(QStringLiteral("Select OrderCaption From JXC_SFB Where Code=%1").arg(SqlStr(a))), caption);
    // Fee lines in list order, each naming the settled bill with its own date and figures.
    EXPECT_EQ(rows(QStringLiteral("Select BillCode, RelBillCode, RelOrderType, RelTotalPrice, WSFMoney, BCSFMoney "
                                  "From JXC_SFDetail Where BillCode In (%1, %2) Order By ID")
                       .arg(SqlStr(a), SqlStr(b))),
              (QStringList{a + "|" + p + "-A1|" + p + "|100|100|100", a + "|" + p + "-A2|" + p + "|30|30|20.5",
                           b + "|" + p + "-B1|" + p + "|50|50|20"}));
    // A-2 is the second line of its bill, so a date taken from the first settled bill would show 1
    // May, and one taken from the receipt 10 June.
    EXPECT_EQ(testdb::Scalar(db(), QStringLiteral("Select RelBillDate From JXC_SFDetail Where RelBillCode=%1")
                                       .arg(SqlStr(p + "-A2")))
                  .toDateTime()
                  .date(),
              QDate(2024, 5, 3));
    // The settled bills' paid figures follow their fee lines; C's bill is untouched.
    EXPECT_EQ(rows(QStringLiteral("Select Code, YSFMoney From JXC_IOCK Where OrderType=%1 Order By Code").arg(c.relKind)),
              (QStringList{p + "-A1|100", p + "-A2|20.5", p + "-B1|20", p + "-C1|0"}));
  }
}

// Three partners give three groups, and the middle one fails. The bills on either side must be
// complete, and nothing of the middle one may remain in the header, fee line or source bill
// tables.
TEST_P(FinderBuildTest, AFailingBillRollsBackAloneAndTheMessageNamesWhatWasSaved) {
  storeSource(41, "A1", "C1", "甲", 100, "2024-05-01");
  storeSource(41, "B1", "C2", "乙", 50, "2024-05-02");
  storeSource(41, "C1", "C3", "丙", 40, "2024-05-03");
  // B's second fee line names a bill code no column can hold: B's bill fails after its header
  // and first fee line were written. C's bill after it is still made.
  const QString longCode(300, 'x');
  const mdlJxc::SettleResult r = build(
      1404, {"A1|C1|甲|100|0|0|0|100||60", "B1|C2|乙|50|0|0|0|50||50", longCode + "|C2|乙|9|0|0|0|9||9", "C1|C3|丙|40|0|0|0|40||40"});
  ASSERT_EQ(r.saved.size(), 2);
  EXPECT_EQ(r.failed, 1);
  EXPECT_TRUE(r.failure.startsWith("[乙]")) << r.failure.toStdString();
  EXPECT_EQ(rows("Select OldCode, TotalPrice From JXC_SFB Order By ID"), (QStringList{"A1|60", "C1|40"}));
  EXPECT_EQ(rows("Select RelBillCode, BCSFMoney From JXC_SFDetail Order By ID"), (QStringList{"A1|60", "C1|40"}));
  // B1 is back at 0 although its fee line of 50 had been written before the failure.
  EXPECT_EQ(rows("Select Code, YSFMoney From JXC_IOCK Order By Code"), (QStringList{"A1|60", "B1|0", "C1|40"}));
  // The partner's running totals went with the bill that was made, and only with it.
  EXPECT_EQ(num("Select Count(*) From JXC_SFB Where CustomerCode='C2'"), 0);

  mdlJxc::SettleKind kind;
  mdlJxc::SettleKindOf(1404, &kind);
  const QString said = mdlJxc::SettleResultText(r, kind);
  EXPECT_TRUE(said.contains(QStringLiteral("已经成功生成收款单：") + r.saved.join("、"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("收款单生成失败：[乙]"))) << said.toStdString();
}

// The group of C2 starts with a code that is not stored, so the whole group is left out, including
// B2, which does exist and keeps a paid figure of 0. This counts as skipped and not as failed, and
// the next partner is still settled.
TEST_P(FinderBuildTest, AGroupWhoseFirstBillIsGoneIsSkipped) {
  storeSource(41, "A1", "C1", "甲", 100, "2024-05-01");
  storeSource(41, "B2", "C2", "乙", 50, "2024-05-02");
  const mdlJxc::SettleResult r = build(1404, {"B-GONE|C2|乙|50|0|0|0|50||50", "B2|C2|乙|50|0|0|0|50||10", "A1|C1|甲|100|0|0|0|100||100"});
  EXPECT_EQ(r.saved.size(), 1);
  EXPECT_EQ(r.failed, 0);
  ASSERT_EQ(r.skipped.size(), 1);
  EXPECT_TRUE(r.skipped[0].contains("B-GONE")) << r.skipped[0].toStdString();
  EXPECT_EQ(rows("Select OldCode, TotalPrice From JXC_SFB"), QStringList{"A1|100"});
  EXPECT_EQ(rows("Select Code, YSFMoney From JXC_IOCK Order By Code"), (QStringList{"A1|100", "B2|0"}));
}

TEST_P(FinderBuildTest, OnlyTheReceivablesAndPayablesListsSettle) {
  mdlJxc::SettleKind kind;
  for (qint32 msgID : {0, 1203, 1204}) EXPECT_FALSE(mdlJxc::SettleKindOf(msgID, &kind)) << msgID;
  // Nothing set: no group and a total of 0.
  fbFillList(grid, {"A1|C1|甲|100|0|0|0|100||0", "A2|C1|甲|100|0|0|0|100||-5"});
  ASSERT_TRUE(mdlJxc::SettleKindOf(1404, &kind));
  // A negative amount counts as not set, just like 0: the two rows hold 0 and -5, and neither
  // opens a group.
  EXPECT_TRUE(mdlJxc::SettleGroupsOfGrid(grid, kind).isEmpty());
}

// Adds one record (HT_SKB 3) and the approval row that points to it (HT_Auth 5, OrderID 3). The
// cases below reach or miss these two by their IDs.
class FinderAuthTest : public FinderBuildTest {
 protected:
  void SetUp() override {
    FinderBuildTest::SetUp();
    if (IsSkipped()) return;
    exec("Insert Into HT_SKB (ID, AuthResult) Values (3, '')");
    exec("Insert Into HT_Auth (ID, OrderID, OrderType, TableName, AuthResult) Values (5, 3, 7, 'HT_SKB', '')");
  }
  // The letter in front tells the two tables apart, so a decision written to only one of them
  // shows up.
  QStringList decisions() {
    return rows("Select 'S', AuthResult, AuthMan From HT_SKB Union All Select 'A', AuthResult, AuthMan From HT_Auth");
  }
};

TEST_P(FinderAuthTest, ADecisionIsWrittenToBothRowsOrToNeither) {
  // Read from the tables instead of spelled out, so the comparison holds however an unset AuthMan
  // is returned.
  const QStringList untouched = decisions();
  // The last two cases each miss one side: record 99 with approval row 5, then record 3 with
  // approval row 99. In both, the row that does exist must stay unwritten.
  struct Case {
    const char* name;
    QString table;
    qint32 orderID, authID;
    const char* says;
  } cases[] = {
      {"a step without an approval record", "", 0, 0, "还没有提交审核"},
      {"no record ID", "HT_SKB", 0, 5, "还没有提交审核"},
      {"a table the data file lacks", "No_Such", 3, 5, "不存在"},
      {"a table name with SQL in it", "HT_SKB Set AuthMan='x' --", 3, 5, "不存在"},
      {"the record is gone", "HT_SKB", 99, 5, "已不存在"},
      {"the approval row is gone", "HT_SKB", 3, 99, "已不存在"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString why;
    EXPECT_FALSE(mdlJxc::RecordAuthDecision(db(), c.table, c.orderID, c.authID, "同意", "李四", "2024-06-10", &why));
    EXPECT_TRUE(why.contains(QString::fromUtf8(c.says))) << why.toStdString();
    EXPECT_EQ(decisions(), untouched);
  }
  QString why;
  // A decision with a quote in it is stored as typed.
  ASSERT_TRUE(mdlJxc::RecordAuthDecision(db(), "ht_skb", 3, 5, "同意'", "李四", "2024-06-10", &why)) << why.toStdString();
  EXPECT_EQ(decisions(), (QStringList{"S|同意'|李四", "A|同意'|李四"}));
  EXPECT_EQ(testdb::Scalar(db(), "Select AuthDate From HT_Auth Where ID=5").toDateTime().date(), QDate(2024, 6, 10));
}

// A step holds its caption, whether it is required, and its result. "0" lets an empty result pass,
// but an empty requirement is a bad row even when the result is agreed. "同意 " with a trailing
// space is not an agreement, so 合同 blocks and is named before 验收.
TEST_P(FinderAuthTest, SettlementWaitsForEveryRequiredStep) {
  using mdlJxc::SettleCheck;
  struct Case {
    const char* name;
    QString gcType;
    QList<mdlJxc::AuthStep> steps;
    SettleCheck expect;
    QString says;
  } cases[] = {
      {"all agreed", "土建", {{"合同", "1", "同意"}, {"图纸", "0", ""}}, SettleCheck::Ready, ""},
      {"a pipeline project skips tank cleaning", "管线", {{"罐清洗", "1", ""}, {"管线表", "1", "同意"}}, SettleCheck::Ready, ""},
      {"another project skips the pipeline table", "土建", {{"管线表", "1", ""}, {"罐清洗", "1", "同意"}}, SettleCheck::Ready, ""},
      {"the first blocking step is named", "土建", {{"合同", "1", "同意 "}, {"验收", "1", ""}}, SettleCheck::Blocked,
       "[合同]还有未审核的项目，请先审核完毕再进行项目结算！"},
      {"a step that is no whole number", "土建", {{"合同", "", "同意"}}, SettleCheck::BadRow, "[合同]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString message;
    EXPECT_EQ(mdlJxc::CheckProjectSettle(c.steps, c.gcType, &message), c.expect);
    // The text is compared by its beginning and only when the check is not Ready, so the bad row
    // case needs to give no more than the caption.
    if (c.expect != SettleCheck::Ready) EXPECT_TRUE(message.startsWith(c.says)) << message.toStdString();
  }
  exec("Insert Into HTB (ID, Code, Name, WGState) Values (1, 'HT''1', '项目', ''), (2, 'HT2', '项目二', '')");
  QString why;
  // The project code contains a quote, which must reach the database as part of the value. Only
  // that project becomes 完工; HT2 keeps its empty state.
  ASSERT_TRUE(mdlJxc::SettleProject(db(), "HT'1", &why)) << why.toStdString();
  EXPECT_EQ(rows("Select Code, WGState From HTB Order By ID"), (QStringList{"HT'1|完工", "HT2|"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, FinderBuildTest, ::testing::Values(Engine::File, Engine::Server), EngineName);
// GoogleTest instantiates by suite name, so the derived fixture needs its own line to run on both
// engines.
INSTANTIATE_TEST_SUITE_P(Engines, FinderAuthTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
