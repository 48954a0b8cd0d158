// Saving, deleting and voiding a bill header inside the bill operation's transaction, on both
// engines: the bill is its kind and code, every refused statement rolls the operation back, a
// code is saved once, and the partner figures follow the bills.
#include <gtest/gtest.h>

#include "bills/BillRules.h"
#include "bills/clsOrder.h"
#include "bills_order/BillOpFixture.h"
#include "common/Decimal.h"
#include "grid/MtlNotifier.h"
#include "lists/mdlCode.h"
#include "platform/db/Recordset.h"

namespace {

// Seeds a handful of rows, runs one mdlJxc operation on a clsOrder inside a transaction, and then
// reads the tables back to see what was kept. inTrans returns the operation's own success, and
// rows gives a record as its columns joined with '|'. What the operation tells the user arrives
// through notify() in messages, so a test can count refusals as well as read them. The link the
// operations work on is the global gSys.DB, which is why one test can play a second program by
// swapping it.
class HeaderSaveTest : public BillOpTest {
 protected:
  void SetUp() override { openDataFile(QStringLiteral("qx_order_hdr")); }

  // A header that is accepted as it stands, so a test changes just the fields it is about.
  // CustomerCode stays unset: a test that needs the partner found by code has to fill it,
  // otherwise only the vendor's name links the bill to a partner.
  static clsOrder bill(qint32 kind, const QString& code) {
    clsOrder o;
    o.SetOrderType(kind);
    o.Code = code;
    o.OrderCaption = QStringLiteral("单据%1").arg(kind);
    o.BillDate = QStringLiteral("2024-03-01");
    o.Vender = QStringLiteral("甲供");
    o.TotalPrice = 100;
    return o;
  }
};

// The new ID is one above the highest in the table, whatever the kind of the bill that holds it:
// the seeded row of kind 33 has 7, so the bill of kind 31 gets 8. The quote in the code must
// survive the SQL text, hence R'1 in the record and R''1 in the queries.
TEST_P(HeaderSaveTest, AddTakesANewIDAndEditRewritesTheBillOfItsKind) {
  exec("Insert Into JXC_IOCK (ID, OrderType, Code, TotalPrice) Values (7, 33, 'T-0', 1)");
  clsOrder o = bill(31, QStringLiteral("R'1"));
  o.ID = 99;  // ignored: the table gives the ID
  ASSERT_TRUE(inTrans([&] { return mdlJxc::AddOrder(o, notify()); })) << messages.join("|").toStdString();
  EXPECT_EQ(o.ID, 8);
  EXPECT_EQ(rows("Select ID, OrderType, Code, TotalPrice From JXC_IOCK Where Code='R''1'"),
            QStringList{"8|31|R'1|100"});

  // The edit starts without an ID and has to find the row by kind and code. It then puts the ID it
  // found, 8, into the record.
  clsOrder e = bill(31, QStringLiteral("R'1"));
  e.ID = 0;
  e.TotalPrice = 250;
  ASSERT_TRUE(inTrans([&] { return mdlJxc::EditOrder(e, notify()); }));
  EXPECT_EQ(e.ID, 8);
  EXPECT_EQ(rows("Select ID, TotalPrice From JXC_IOCK Where Code='R''1'"), QStringList{"8|250"});

  // Another kind with the same code is not this bill: nothing is rewritten.
  clsOrder other = bill(33, QStringLiteral("R'1"));
  // An amount different from the stored 250, so that a rewrite by code alone would show up in the
  // next query.
  other.TotalPrice = 5;
  EXPECT_FALSE(inTrans([&] { return mdlJxc::EditOrder(other, notify()); }));
  EXPECT_EQ(rows("Select TotalPrice From JXC_IOCK Where Code='R''1'"), QStringList{"250"});
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_TRUE(messages.last().contains("不存在"));
}

// The code is unique across all kinds and regardless of letter case, so a bill of kind 31 cannot
// take X-1 or x-1 while kind 41 holds X-1. For a text that is too long the message must name the
// column, because the user has many fields to choose from.
TEST_P(HeaderSaveTest, ACodeIsSavedOnceAndBadInputIsRefusedWithNothingWritten) {
  exec("Insert Into JXC_IOCK (ID, OrderType, Code) Values (1, 41, 'X-1')");
  struct Case {
    const char* name;
    qint32 kind;
    QString code;
    QString custom1;
    const char* says;
  } cases[] = {
      {"same code, other kind", 31, "X-1", "", "已经存在"},
      {"same code, other case", 31, "x-1", "", "已经存在"},
      {"blank code", 31, "   ", "", "不能为空"},
      {"NUL in code", 31, QString("A") + QChar(0) + "B", "", "无效字符"},
      {"kind without a table", 20, "K-1", "", "没有单据表"},
      {"text longer than its column", 31, "L-1", QString(10000, 'r'), "Custom1"},
      {"code longer than its column", 31, QString(10000, 'c'), "", "Code"},
  };
  // A refusal gives exactly one message. The cases share one table, and the query after the loop
  // proves that none of them left a row behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    clsOrder o = bill(c.kind, c.code);
    o.Custom1 = c.custom1;
    EXPECT_FALSE(inTrans([&] { return mdlJxc::AddOrder(o, notify()); }));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(c.says)) << messages[0].toStdString();
  }
  EXPECT_EQ(rows("Select ID, OrderType, Code From JXC_IOCK"), QStringList{"1|41|X-1"});
  // Without a message function the text goes to the notifier the bill save collects with.
  mdlMtl::MtlMessages collected;
  clsOrder dup = bill(31, "X-1");
  EXPECT_FALSE(inTrans([&] { return mdlJxc::AddOrder(dup); }));
  ASSERT_EQ(collected.Texts().size(), 1);
  EXPECT_TRUE(collected.Texts()[0].contains("已经存在"));
}

TEST_P(HeaderSaveTest, ASecondClientSavingTheSameCodeIsRefused) {
  std::shared_ptr<DataLink> second = file.secondLink();
  ASSERT_TRUE(second);
  clsOrder mine = bill(31, QStringLiteral("RK-9"));
  ASSERT_TRUE(inTrans([&] { return mdlJxc::AddOrder(mine, notify()); }));
  // The second program saves a bill it numbered the same.
  std::shared_ptr<DataLink> first = gSys.DB;
  // AddOrder takes no link as a parameter, so the second program is played by pointing the global
  // link at its own connection. The transaction below must be opened on that same connection.
  gSys.DB = second;
  clsOrder theirs = bill(41, QStringLiteral("RK-9"));
  theirs.TotalPrice = 7;
  // Starts as true so that the later check can only pass if AddOrder itself returned false.
  bool saved = true;
  {
    // The block ends this transaction before the first link is put back, so nothing of the second
    // program is still open when the table is read.
    TransScope t(*second);
    ASSERT_TRUE(t.Active());
    saved = mdlJxc::AddOrder(theirs, notify());
  }
  gSys.DB = first;
  EXPECT_FALSE(saved);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("RK-9") && messages[0].contains("已经存在"));
  EXPECT_EQ(rows("Select OrderType, TotalPrice From JXC_IOCK"), QStringList{"31|100"});
}

// Lines and opinions are seeded with a BillCode but no kind. The header's kind must therefore be
// checked before they are touched, or a bill of kind 33 could take away the lines of the kind 31
// bill that owns D-1.
TEST_P(HeaderSaveTest, DeleteAndVoidActOnTheBillItsLinesAndOpinionsOnly) {
  exec("Insert Into JXC_IOCK (ID, OrderType, Code, FlagE) Values (3, 31, 'D-1', 0), (4, 41, 'D-2', 0)");
  exec("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, EditFlag) Values (1, 'D-1', 'G1', 0), (2, 'D-1', 'G2', 0), "
       "(3, 'D-2', 'G1', 0)");
  exec("Insert Into JXC_OrderAuth (ID, BillCode, AuthMan) Values (1, 'D-1', 'a'), (2, 'D-2', 'b')");

  // The code of another kind's bill: refused, nothing touched (its lines included).
  clsOrder wrongKind = bill(33, QStringLiteral("D-1"));
  EXPECT_FALSE(inTrans([&] { return mdlJxc::DelOrder(wrongKind, notify()); }));
  EXPECT_FALSE(inTrans([&] { return mdlJxc::VoidOrder(wrongKind, notify()); }));
  EXPECT_EQ(wrongKind.FlagE, 0);
  EXPECT_EQ(rows("Select Count(*) From JXC_IOCKCJB"), QStringList{"3"});

  clsOrder v = bill(41, QStringLiteral("D-2"));
  ASSERT_TRUE(inTrans([&] { return mdlJxc::VoidOrder(v, notify()); }));
  // The value -1 marks a void bill in three places: the record in memory, the header's FlagE and
  // the EditFlag of its lines. The opinions stay on a void and go only with a delete.
  EXPECT_EQ(v.FlagE, -1);
  EXPECT_EQ(rows("Select ID, FlagE From JXC_IOCK Order By ID"), (QStringList{"3|0", "4|-1"}));
  EXPECT_EQ(rows("Select ID, EditFlag From JXC_IOCKCJB Order By ID"), (QStringList{"1|0", "2|0", "3|-1"}));
  EXPECT_EQ(rows("Select Count(*) From JXC_OrderAuth"), QStringList{"2"});

  clsOrder d = bill(31, QStringLiteral("D-1"));
  ASSERT_TRUE(inTrans([&] { return mdlJxc::DelOrder(d, notify()); }));
  EXPECT_EQ(rows("Select ID From JXC_IOCK"), QStringList{"4"});
  EXPECT_EQ(rows("Select ID From JXC_IOCKCJB"), QStringList{"3"});
  EXPECT_EQ(rows("Select ID From JXC_OrderAuth"), QStringList{"2"});
  // The two messages are those of the refused delete and void of the wrong kind. The operations
  // that succeed say nothing.
  EXPECT_TRUE(messages.size() == 2) << messages.join("|").toStdString();
}

TEST_P(HeaderSaveTest, ARefusedStatementRollsTheWholeOperationBack) {
  exec("Insert Into JXC_IOCK (ID, OrderType, Code, FlagE) Values (3, 31, 'F-1', 0)");
  exec("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, EditFlag) Values (1, 'F-1', 'G1', 0)");
  // The approval table is gone: the header and lines were already deleted when its statement fails.
  exec("Drop Table JXC_OrderAuth");
  clsOrder d = bill(31, QStringLiteral("F-1"));
  EXPECT_FALSE(inTrans([&] { return mdlJxc::DelOrder(d, notify()); }));
  EXPECT_EQ(rows("Select ID From JXC_IOCK"), QStringList{"3"});
  EXPECT_EQ(rows("Select ID From JXC_IOCKCJB"), QStringList{"1"});
  ASSERT_EQ(messages.size(), 1);
  // A failing statement is recorded in errors besides the one message for the user.
  EXPECT_FALSE(errors.empty());

  // The line table refuses the void: the header's mark goes back too, and so does the record.
  exec("Alter Table JXC_IOCKCJB Rename Column EditFlag To EditFlagOld");
  clsOrder v = bill(31, QStringLiteral("F-1"));
  EXPECT_FALSE(inTrans([&] { return mdlJxc::VoidOrder(v, notify()); }));
  // A database rollback cannot reach an object in memory, so the operation itself has to see that
  // the record is not left marked void.
  EXPECT_EQ(v.FlagE, 0);
  EXPECT_EQ(rows("Select FlagE From JXC_IOCK"), QStringList{"0"});
}

// The steps build on each other, so their order matters. A2 is dated earlier than A1 and leaves
// 2024-03-01 in place; A3 is later but of kind 33, which does not count as a receipt here; A4 of
// kind 36 moves the date to 2024-04-02. The bills carry no partner code, so the vendor is found by
// name.
TEST_P(HeaderSaveTest, TheVendorsLastReceiptDateNeverMovesBack) {
  exec("Insert Into Pub_Vender (ID, Code, Name) Values (1, 'V1', '甲供'), (2, 'V2', '乙供')");
  struct Step {
    qint32 kind;
    const char* code;
    const char* date;
    const char* stored;
  } steps[] = {{31, "A1", "2024-03-01", "2024-03-01"},
               {31, "A2", "2024-01-15", "2024-03-01"},
               {33, "A3", "2024-05-01", "2024-03-01"},
               {36, "A4", "2024-04-02", "2024-04-02"}};
  for (const Step& s : steps) {
    clsOrder o = bill(s.kind, s.code);
    o.BillDate = s.date;
    ASSERT_TRUE(inTrans([&] { return mdlJxc::AddOrder(o, notify()); }));
    // Read as a date and formatted here, so the comparison does not hang on how an engine writes
    // its dates.
    EXPECT_EQ(testdb::Scalar(db(), "Select LastRKDate From Pub_Vender Where ID=1").toDateTime().date().toString("yyyy-MM-dd"),
              s.stored)
        << s.code;
  }
  EXPECT_FALSE(testdb::Scalar(db(), "Select LastRKDate From Pub_Vender Where ID=2").toDateTime().isValid());
}

TEST_P(HeaderSaveTest, PartnerTotalsRestateTheirLiveBills) {
  exec("Insert Into Pub_Vender (ID, Code, Name) Values (1, 'V1', '甲供')");
  exec("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', '丙客')");
  exec("Insert Into JXC_IOCK (ID, OrderType, Code, CustomerCode, Vender, Customer, TotalPrice, InOutType, FlagE) Values "
       "(1, 31, 'a', 'V1', '甲供', '', 1000, 1, 0), (2, 33, 'b', 'V1', '甲供', '', 200, -1, 0), "
       "(3, 31, 'c', 'V1', '甲供', '', 5000, 1, -1), (4, 41, 'd', 'C1', '', '丙客', 1000, -1, 0)");
  exec("Insert Into JXC_SFB (ID, OrderType, Code, CustomerCode, Vender, Customer, TotalPrice, FlagE) Values "
       "(1, 71, 'e', 'V1', '甲供', '', 500, 0), (2, 81, 'f', 'C1', '', '丙客', 400, 0)");
  clsOrder v = bill(71, "e");
  v.CustomerCode = "V1";
  clsOrder c = bill(81, "f");
  c.CustomerCode = "C1";
  c.Customer = QStringLiteral("丙客");
  ASSERT_TRUE(inTrans([&] { return mdlJxc::UpdateCrmInfoByOrder(v, notify()) && mdlJxc::UpdateCrmInfoByOrder(c, notify()); }));
  // Bills add or subtract by kind and direction: 1000 received less 200 returned is 800, and the
  // void 5000 is left out. With 500 paid, 300 stays open.
  EXPECT_EQ(rows("Select TotalJE, TotalYSFMoney, TotalWSFMoney From Pub_Vender"), QStringList{"800|500|300"});
  EXPECT_EQ(rows("Select TotalJE, TotalYSFMoney, TotalWSFMoney From Pub_Customer"), QStringList{"1000|400|600"});
  // Older files count void bills as well.
  gSys.DBVer = 10;
  // With the older version number the void bill counts too: 800 + 5000 = 5800.
  ASSERT_TRUE(inTrans([&] { return mdlJxc::UpdateCrmInfoByOrder(v, notify()); }));
  EXPECT_EQ(rows("Select TotalJE From Pub_Vender"), QStringList{"5800"});
  // Other kinds change nothing; a sum that cannot be read is reported.
  clsOrder none = bill(1, "g");
  EXPECT_TRUE(mdlJxc::UpdateCrmInfoByOrder(none, notify()));
  exec("Drop View v_ysfb");
  exec("Drop View v_sfbUnion");
  exec("Drop Table JXC_SFB");
  EXPECT_FALSE(inTrans([&] { return mdlJxc::UpdateCrmInfoByOrder(v, notify()); }));
  // The failed recount must leave the last good total standing rather than write a zero.
  EXPECT_EQ(rows("Select TotalJE From Pub_Vender"), QStringList{"5800"});
  EXPECT_EQ(messages.size(), 1);
}

// A renamed customer keeps his code, and his bills under the old name are still his: the
// totals follow the code, whichever of his bills triggers the recount; the name counts only for
// bills without a code.
TEST_P(HeaderSaveTest, PartnerTotalsFollowTheCodeAfterTheCustomerIsRenamed) {
  exec("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', '新名'), (2, 'C2', '别家'), (3, '', '散客')");
  exec("Insert Into JXC_IOCK (ID, OrderType, Code, CustomerCode, Customer, TotalPrice, InOutType, FlagE) Values "
       "(1, 41, 'd1', 'C1', '旧名', 1000, -1, 0), (2, 41, 'd2', 'C1', '新名', 300, -1, 0), "
       "(3, 42, 'r1', 'C1', '旧名', 100, 1, 0), (4, 41, 'd3', '', '新名', 50, -1, 0), "
       "(5, 41, 'd4', '', '旧名', 70, -1, 0), (6, 41, 'd5', 'C2', '新名', 9, -1, 0), "
       "(7, 41, 'd6', 'C1', '旧名', 600, -1, -1), (8, 48, 'd7', '', '散客', 20, -1, 0), "
       "(9, 41, 'd8', 'C1', '散客', 5, -1, 0)");
  exec("Insert Into JXC_SFB (ID, OrderType, Code, CustomerCode, Customer, TotalPrice, FlagE) Values "
       "(1, 81, 's1', 'C1', '旧名', 400, 0), (2, 81, 's2', 'C1', '新名', 500, -1), (3, 81, 's3', '', '散客', 8, 0)");
  // Builds only what a recount needs from its trigger, the kind and the partner's code and name.
  // The record is never saved; the matching rows are already seeded.
  auto customer = [](const char* code, const char* name, const char* bill) {
    clsOrder o;
    o.SetOrderType(81);
    o.Code = QString::fromUtf8(bill);
    o.CustomerCode = QString::fromUtf8(code);
    o.Customer = QString::fromUtf8(name);
    return o;
  };
  // 1000 + 300 - 100 (the return) + 50 (no code, his name now) + 5 (his code, another name).
  const QString renamed = "1255|400|855";
  for (const clsOrder& trigger : {customer("C1", "新名", "s2"), customer("C1", "旧名", "s1")}) {
    // Cleared before each trigger, otherwise the second pass could succeed on the figures the
    // first one wrote.
    exec("Update Pub_Customer Set TotalJE=0, TotalYSFMoney=0, TotalWSFMoney=0");
    ASSERT_TRUE(inTrans([&] { return mdlJxc::UpdateCrmInfoByOrder(trigger, notify()); }));
    EXPECT_EQ(rows("Select TotalJE, TotalYSFMoney, TotalWSFMoney From Pub_Customer Where Code='C1'"),
              QStringList{renamed})
        << trigger.Customer.toStdString();
    EXPECT_EQ(rows("Select TotalJE From Pub_Customer Where ID<>1"), (QStringList{"0", "0"}));
  }
  // A partner without a code: his bills without a code, by his name.
  ASSERT_TRUE(inTrans([&] { return mdlJxc::UpdateCrmInfoByOrder(customer("", "散客", "s3"), notify()); }));
  // Only d7 (20) and s3 (8) belong to him. Bill d8 bears his name but the code C1, and a code
  // outranks the name.
  EXPECT_EQ(rows("Select TotalJE, TotalYSFMoney, TotalWSFMoney From Pub_Customer Where ID=3"), QStringList{"20|8|12"});
  EXPECT_EQ(rows("Select TotalJE From Pub_Customer Where ID=2"), QStringList{"0"});
  // Two bills of one code are one partner, summed once.
  clsOrder a = customer("C1", "旧名", "s1"), b = customer("C1", "新名", "s2");
  ASSERT_TRUE(inTrans([&] { return mdlJxc::UpdateCrmInfoByOrders({&a, &b}, notify()); }));
  EXPECT_EQ(rows("Select TotalWSFMoney From Pub_Customer Where Code='C1'"), QStringList{"855"});
  EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_P(HeaderSaveTest, MoneyComesBackToTheCentAfterSaveAndReload) {
  // Amounts that binary floating point cannot hold exactly, such as 0.1 + 0.2, next to half cents
  // and a tiny remainder. The comparison below goes through NumText, since the decimal value has
  // to survive and not the last bits of the double.
  const double cases[][3] = {{0.1 + 0.2, 0.3, 0}, {1234567.89, 1234567.8, 0.005}, {10.125, 10, 0.125}, {-0.01, 0, 1e-9}};
  int n = 0;
  for (const auto& c : cases) {
    clsOrder o = bill(41, QStringLiteral("M-%1").arg(++n));
    o.TotalSumHK = c[0];
    o.TotalPrice = c[1];
    o.YUSFK = c[2];
    o.Agio = 0.95;
    ASSERT_TRUE(inTrans([&] { return mdlJxc::AddOrder(o, notify()); }));
    clsOrder back;
    back.SetOrderType(41);
    RecordsetPtr rs = db().OpenRs(QStringLiteral("Select * From JXC_IOCK Where Code='M-%1'").arg(n));
    ASSERT_TRUE(HasRow(rs.get()));
    ASSERT_TRUE(back.Serial(true, rs.get()));
    EXPECT_EQ(Decimal::NumText(back.TotalSumHK), Decimal::NumText(o.TotalSumHK)) << n;
    EXPECT_EQ(Decimal::NumText(back.TotalPrice), Decimal::NumText(o.TotalPrice)) << n;
    EXPECT_EQ(Decimal::NumText(back.YUSFK), Decimal::NumText(o.YUSFK)) << n;
    EXPECT_EQ(back.Agio, 0.95) << n;
    // The discount and the open amount are computed from the loaded fields, so they would reveal a
    // drift that the single columns hide.
    EXPECT_EQ(back.YHMoney(), o.YHMoney()) << n;
    EXPECT_EQ(Decimal::NumText(back.WSFMoney()), Decimal::NumText(o.WSFMoney())) << n;
  }
}

// What the record and partner windows reach through the registered bill rules.
TEST_P(HeaderSaveTest, TheRecordWindowsLoadABillAndRefreshItsPartnerThroughTheRules) {
  mdlJxc::InstallBillRules();
  std::shared_ptr<IBillRules> rules = mdlBillLink::BillRules();
  ASSERT_TRUE(rules);
  exec("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', '丙客')");
  exec("Insert Into JXC_IOCK (ID, OrderType, Code, CustomerCode, Customer, TotalPrice, InOutType, FlagE) Values "
       "(5, 41, 'XS-1', 'C1', '丙客', 300, -1, 0)");
  RecordsetPtr rs = rules->GetOrderInfo(OrderRef{"XS-1", 41, 3});
  ASSERT_TRUE(HasRow(rs.get()));
  EXPECT_EQ(rs->Value("ID").toInt(), 5);
  // A lookup with the right code and the wrong kind gives a null recordset, not an empty one.
  EXPECT_FALSE(rules->GetOrderInfo(OrderRef{"XS-1", 42, 3}));  // another kind's code
  rules->UpdateCrmInfoByOrder(OrderRef{"XS-1", 41, 3});
  EXPECT_EQ(rows("Select TotalJE, TotalWSFMoney From Pub_Customer"), QStringList{"300|300"});
  // A failure reaches the window's trap.
  exec("Alter Table Pub_Customer Rename Column TotalJE To TotalJEOld");
  // Through the rules a failed recount is thrown as VbError, whereas the direct mdlJxc call
  // returns false and sends a message.
  EXPECT_THROW(rules->UpdateCrmInfoByOrder(OrderRef{"XS-1", 41, 3}), VbError);
  // The rules and the table resolver are global and would outlive this test, so both are cleared
  // for the tests that follow.
  mdlBillLink::SetBillRules(nullptr);
  mdlSystem::OrderTableResolver() = {};
}

// The tests above run once per engine, so SQL added to them has to be accepted by both.
INSTANTIATE_TEST_SUITE_P(Engines, HeaderSaveTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
