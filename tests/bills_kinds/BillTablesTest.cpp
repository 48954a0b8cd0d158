// The bill tables on both engines: every kind's header and line table, one bill per code, the
// movement views, and the sums the bill rules read.
#include <gtest/gtest.h>

#include "bills/clsOrder.h"
#include "bills/mdlJxcLookup.h"
#include "bills/mdlJxcTables.h"
#include "common/ErrorTrap.h"
#include "lists/mdlCode.h"
#include "platform/db/DataLink.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "system/SysGlobals.h"

namespace {

class BillTablesTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_bill_tables"));
  }
  void TearDown() override { ResetSysGlobals(); }
  DataLink& db() { return *gSys.DB; }
  static clsOrder bill(qint32 kind, const QString& code) {
    clsOrder o;
    o.SetOrderType(kind);
    o.Code = code;
    return o;
  }
  void exec(const QString& sql) { testdb::Exec(db(), sql); }
  QStringList rows(const QString& sql) { return testdb::Rows(db(), sql); }
  // The stock bills' header table gone (and the views over it): every question of it fails.
  void dropStockHeaders() {
    for (const char* view : {"v_cjio", "v_cjkc", "v_cjStock", "v_cjSale", "v_ysfb", "v_cjMoneyType"})
      exec(QStringLiteral("Drop View ") + QLatin1String(view));
    exec("Drop Table JXC_IOCK");
  }

  EngineDataFile file;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
};

TEST(BillKindTables, EachKindHasItsHeaderAndLineTable) {
  const struct {
    qint32 kind;
    const char* header;
    const char* lines;
  } cases[] = {{-5, "JXC_Order", "JXC_OrderCJB"}, {0, "JXC_Order", "JXC_OrderCJB"}, {19, "JXC_Order", "JXC_OrderCJB"},
               {20, "", ""},                       {21, "JXC_IOCK", "JXC_IOCKCJB"},  {59, "JXC_IOCK", "JXC_IOCKCJB"},
               {60, "", ""},                       {61, "JXC_SFB", "JXC_SFDetail"},  {100, "JXC_SFB", "JXC_SFDetail"},
               {101, "JXC_SQD", "JXC_SQDetail"},   {102, "JXC_SFB", "JXC_SFDetail"}, {4700, "JXC_SFB", "JXC_SFDetail"},
               {4701, "SC_JHD", ""},               {4702, "SC_JGD", "SC_JGDetail"},  {4703, "SC_FYD", "SC_FYDetail"},
               {4704, "SC_YSD", "SC_YSDetail"},    {4705, "JXC_SFB", "JXC_SFDetail"}, {5100, "JXC_SFB", "JXC_SFDetail"},
               {5101, "CW_Cert", "CW_CertDetail"}, {2101, "JXC_SFB", "JXC_SFDetail"}};
  for (const auto& c : cases) {
    EXPECT_EQ(mdlJxc::GetOrderTable(c.kind), QLatin1String(c.header)) << c.kind;
    EXPECT_EQ(mdlJxc::GetOrderDetailTable(c.kind), QLatin1String(c.lines)) << c.kind;
  }
}

// Every header table takes a bill with the header record's columns and refuses a second bill
// of the same code (in any case), while bills without a code stay allowed.
TEST_P(BillTablesTest, EveryHeaderTableHoldsOneBillPerCode) {
  for (qint32 kind : {1, 31, 101, 4701, 4702, 4703, 4704, 5101, 71}) {
    const QString t = mdlJxc::GetOrderTable(kind);
    SCOPED_TRACE(t.toStdString());
    exec(QStringLiteral("Insert Into %1 (ID, OrderType, Code, OrderCaption, Customer, TotalSumHK, TotalPrice, YHMoney, "
                        "FlagE, FlagF, CheckFlag, Agio, Cess, FKType, SKType, TKType, InOutType, ZZCXType, FlowID, "
                        "AuthStatus, BillDate, AuthDate, Remark, Custom10) Values (1, %2, 'B-1', '单据', '甲', 100, 90, "
                        "10, 0, 0, 0, 1, 0.13, 0, 0, 0, 1, 0, 0, '', '2024-01-05 00:00:00', NULL, '备注', 'x')")
             .arg(t)
             .arg(kind));
    EXPECT_FALSE(db().ExecuteBound(QStringLiteral("Insert Into %1 (ID, OrderType, Code) Values (2, ?, ?)").arg(t),
                                   {kind + 1, QStringLiteral("b-1")}));
    EXPECT_TRUE(db().ExecuteBound(QStringLiteral("Insert Into %1 (ID, OrderType) Values (3, ?)").arg(t), {kind}));
    EXPECT_TRUE(db().ExecuteBound(QStringLiteral("Insert Into %1 (ID, OrderType) Values (4, ?)").arg(t), {kind}));
    EXPECT_EQ(rows(QStringLiteral("Select Count(*) From %1").arg(t)), QStringList{"3"});
  }
  for (const char* t : {"JXC_OrderCJB", "JXC_IOCKCJB", "JXC_SQDetail", "SC_JGDetail", "SC_FYDetail", "SC_YSDetail"})
    exec(QStringLiteral("Insert Into %1 (ID, BillCode, CLCode, Amount, AmountExec, RelBillCode, RelOrderType, EditFlag, "
                        "SumP, IOType) Values (1, 'B-1', 'A01', 2, 0, '', 0, 0, 5, 1)")
             .arg(QLatin1String(t)));
  exec("Insert Into JXC_SFDetail (ID, BillCode, RelBillCode, RelOrderType, BCSFMoney, EditFlag) Values (1, 'B-1', 'R', 31, 5, 0)");
  exec("Insert Into CW_CertDetail (ID, BillCode, SubCode, SubName, CertMemo, DebitMoney, CreditMoney) "
       "Values (1, 'B-1', '1001', '现金', '摘要', 5, 0)");
  exec("Insert Into JXC_OrderAuth (ID, BillCode, AuthMan, AuthDate, AuthCont) Values (1, 'B-1', 'Admin', '2024-01-05 10:00:00', '同意')");
  exec("Insert Into TP_OrderCode (ID, OrderType, OrderNumber) Values (1, 31, 2)");
  EXPECT_FALSE(db().ExecuteBound(QStringLiteral("Insert Into TP_OrderCode (ID, OrderType, OrderNumber) Values (2, 31, 1)"), {}));
  // The print join of the receipt, payment and refund types finds a bill that names none.
  EXPECT_EQ(rows("Select T.Code From ((JXC_SFB T INNER JOIN Pub_SFType AS S ON T.SKType = S.SKType) INNER JOIN "
                 "Pub_SFType AS F ON T.FKType = F.FKType) INNER JOIN Pub_SFType AS T2 ON T.TKType = T2.TKType "
                 "WHERE (((T.Code)='B-1'))"),
            QStringList{"B-1"});
  EXPECT_EQ(rows("Select Name From Pub_VenGroup Where ParentID=0"), QStringList{"所有"});
}

// The movement views list the lines of live stock bills (kinds 21 to 59) by the bill's code,
// with the bill's data; voided lines and bills, and lines of other kinds, stay out.
TEST_P(BillTablesTest, TheMovementViewsListTheLiveLinesOfStockBillsByCode) {
  exec("Insert Into JXC_IOCK (ID, OrderType, Code, OrderCaption, BillDate, Customer, FlagE) Values "
       "(1, 31, 'R1', '采购入库', '2024-01-05 00:00:00', '甲', 0), (2, 41, 'S1', '销售出库', '2024-01-06 00:00:00', '乙', 1), "
       "(3, 41, 'S2', '销售出库', '2024-01-07 00:00:00', '丙', -1)");
  exec("Insert Into JXC_Order (ID, OrderType, Code, FlagE) Values (1, 1, 'O1', 0)");
  // ObjID is not what ties a line to its bill.
  exec("Insert Into JXC_IOCKCJB (ID, ObjID, BillCode, CKName, CLCode, PiHao, Amount, IOType, SumP, RelBillCode, "
       "RelOrderType, EditFlag) Values (1, 0, 'R1', '总仓', 'A01', 'P1', 10, 1, 100, 'O1', 1, 0), "
       "(2, 1, 'S1', '总仓', 'A01', 'P1', 3, -1, 45, '', 0, 0), (3, 2, 'S2', '总仓', 'A01', 'P1', 4, -1, 60, '', 0, 0), "
       "(4, 0, 'S1', '总仓', 'A01', 'P1', 9, -1, 1, '', 0, -1), (5, 0, 'O1', '总仓', 'A01', 'P1', 7, 1, 1, '', 0, 0)");
  for (const char* view : {"v_cjio", "v_cjkc"}) {
    SCOPED_TRACE(view);
    EXPECT_EQ(rows(QStringLiteral("Select ID, OrderType, Code, OrderCaption, Customer, BillCode, PiHao, RelOrderType From %1 "
                                  "Order By ID")
                       .arg(QLatin1String(view))),
              (QStringList{"1|31|R1|采购入库|甲|R1|P1|1", "2|41|S1|销售出库|乙|S1|P1|0"}));
    EXPECT_EQ(rows(QStringLiteral("Select Sum(Amount*IOType) From %1 Where CKName='总仓' And CLCode='a01'").arg(QLatin1String(view))),
              QStringList{"7"});
  }
  exec("Insert Into JXC_OrderCJB (ID, BillCode, CLCode, Amount, EditFlag) Values (1, 'O1', 'A01', 12, 0)");
  EXPECT_EQ(rows("Select Code, CLCode, Amount From v_cjdd"), QStringList{"O1|A01|12"});
  exec("Insert Into JXC_SQD (ID, OrderType, Code, Customer, FlagE) Values (1, 101, 'Q1', '甲', 0)");
  exec("Insert Into JXC_SQDetail (ID, BillCode, OrderNo, RelBillCode, RelOrderType, BCSFMoney, EditFlag) Values "
       "(1, 'Q1', 1, 'R1', 31, 20, 0), (2, 'Q1', 2, 'S1', 41, 5, -1)");
  EXPECT_EQ(rows("Select BillCode, OrderType, Customer, RelBillCode, RelOrderType, BCSFMoney From v_JXC_SQDetail"),
            QStringList{"Q1|101|甲|R1|31|20"});
}

TEST_P(BillTablesTest, SumsOverNoRowsAreZeroAndFailuresAreReported) {
  exec("Insert Into SC_JGD (ID, OrderType, Code, RelBillCode, JGAmount) Values (1, 4702, 'J1', 'P1', 4), (2, 4702, 'J2', 'P1', 2.5)");
  bool ok = false;
  EXPECT_EQ(mdlJxc::GetSumByWhere(db(), "SC_JGD", "JGAmount", "RelBillCode='P1'", &ok), 6.5);
  EXPECT_TRUE(ok);
  EXPECT_EQ(mdlJxc::GetSumByWhere(db(), "SC_JGD", "JGAmount * 2", "RelBillCode='P1'", &ok), 13.0);
  EXPECT_EQ(mdlJxc::GetSumByWhere(db(), "SC_JGD", "JGAmount", "RelBillCode='none'", &ok), 0.0);
  EXPECT_TRUE(ok);
  // A statement the database refuses, and names that are not plain, are failures, never 0.
  const struct {
    const char* table;
    const char* column;
  } bad[] = {{"SC_JGD", "NoSuchColumn"}, {"SC_JGD;Drop Table SC_JGD", "JGAmount"}, {"SC_JGD", "JGAmount) From SC_JGD --"},
             {"", "JGAmount"}};
  for (const auto& b : bad) {
    ok = true;
    EXPECT_EQ(mdlJxc::GetSumByWhere(db(), b.table, b.column, "1=1", &ok), 0.0) << b.table << b.column;
    EXPECT_FALSE(ok) << b.table << " " << b.column;
  }
  // Without ok, the failure reaches the caller's trap.
  EXPECT_FALSE(ResumeNext([&] { mdlJxc::GetSumByWhere(db(), "SC_JGD", "NoSuchColumn", "1=1"); }));
  EXPECT_EQ(rows("Select Count(*) From SC_JGD"), QStringList{"2"});
}

// A bill is its kind and its code: another kind's bill of the same code in the same table is
// not it, though it holds the code; a failed question is reported, never taken for "no".
TEST_P(BillTablesTest, ABillIsFoundByItsKindAndCodeAndAFailureIsNoAnswer) {
  using mdlJxc::Stored;
  exec("Insert Into JXC_IOCK (ID, OrderType, Code, Customer, TotalSumHK, TotalPrice, YHMoney, FlagE) Values "
       "(1, 31, 'R''1', '甲', 100, 90, 10, 0), (2, 41, 'S1', '乙', 0, 50, 0, 0)");
  clsOrder r = bill(31, "R'1");
  RecordsetPtr rs;
  EXPECT_EQ(mdlJxc::GetOrderInfo(r, 31, rs), Stored::Yes);
  ASSERT_TRUE(rs);
  EXPECT_EQ(r.ID, 1);
  EXPECT_EQ(r.Customer, "甲");
  EXPECT_EQ(r.TotalPrice, 90.0);
  EXPECT_EQ(r.YHMoney(), 10.0);
  // S1 is a bill of kind 41, not of 31.
  clsOrder s = bill(31, "S1");
  EXPECT_EQ(mdlJxc::GetOrderInfo(s, 31, rs), Stored::No);
  ASSERT_TRUE(rs);
  EXPECT_TRUE(rs->Eof());
  EXPECT_TRUE(s.Customer.isEmpty());
  EXPECT_EQ(mdlJxc::IsExistOrder(bill(31, "S1")), Stored::No);
  EXPECT_EQ(mdlJxc::IsExistOrder(bill(41, "S1")), Stored::Yes);
  EXPECT_EQ(mdlJxc::IsExistOrder(bill(41, "s1")), Stored::Yes);
  EXPECT_EQ(mdlJxc::IsExistOrder(bill(41, "")), Stored::No);
  // A very long code no bill has; a code with a NUL, which no statement takes, is no answer
  // (and never taken for the stored code it begins like).
  EXPECT_EQ(mdlJxc::IsExistOrder(bill(41, QString(10000, 'x'))), Stored::No);
  EXPECT_EQ(mdlJxc::IsExistOrder(bill(41, QStringLiteral("S1") + QChar(0) + QStringLiteral("2"))), Stored::Failed);
  errors.clear();
  // Kinds 20 and 60 have no table: no statement, no bill.
  for (qint32 kind : {20, 60}) {
    EXPECT_EQ(mdlJxc::IsExistOrder(bill(kind, "S1")), Stored::No);
    EXPECT_EQ(mdlJxc::GetOrderInfo(s, kind, rs), Stored::No);
    EXPECT_FALSE(rs);
    EXPECT_EQ(mdlJxc::IsCodeTaken(kind, "S1"), Stored::No);
  }
  // The code is taken in the table whatever the kind, but not by the bill's own row.
  EXPECT_EQ(mdlJxc::IsCodeTaken(31, "S1"), Stored::Yes);
  EXPECT_EQ(mdlJxc::IsCodeTaken(41, "S1", 2), Stored::No);
  EXPECT_EQ(mdlJxc::IsCodeTaken(31, "R2"), Stored::No);
  EXPECT_EQ(mdlJxc::IsCodeTaken(1, "S1"), Stored::No);
  EXPECT_TRUE(errors.empty());

  // The table cannot be read: every question fails and says so.
  dropStockHeaders();
  EXPECT_EQ(mdlJxc::IsExistOrder(bill(41, "S1")), Stored::Failed);
  EXPECT_EQ(mdlJxc::IsCodeTaken(41, "S1"), Stored::Failed);
  EXPECT_EQ(mdlJxc::GetOrderInfo(s, 41, rs), Stored::Failed);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].procedure, "IsExistOrder");
  EXPECT_EQ(errors[0].context, "S1");
  EXPECT_EQ(errors[2].procedure, "GetOrderInfo");
}

// The audit and execution marks read alone are those of the whole row, in every header table
// (those without a narrow read too); another kind's bill of the code is not the bill.
TEST_P(BillTablesTest, ABillsMarksAreThoseOfItsWholeRow) {
  using mdlJxc::Stored;
  exec("Insert Into JXC_IOCK (ID, OrderType, Code, CheckFlag, FlagE) Values (1, 41, 'S1', 1, 2), (2, 31, 'R1', 0, -1)");
  exec("Insert Into JXC_Order (ID, OrderType, Code, CheckFlag, FlagE) Values (1, 1, 'D1', 1, 0)");
  exec("Insert Into JXC_SFB (ID, OrderType, Code, CheckFlag, FlagE) Values (1, 81, 'F1', 0, 1)");
  exec("Insert Into SC_JGD (ID, OrderType, Code, CheckFlag, FlagE) Values (1, 4702, 'J1', 1, 1)");
  const struct {
    qint32 kind;
    const char* code;
    Stored found;
  } cases[] = {{41, "S1", Stored::Yes}, {31, "R1", Stored::Yes}, {1, "D1", Stored::Yes}, {81, "F1", Stored::Yes},
               {4702, "J1", Stored::Yes}, {31, "S1", Stored::No}, {41, "S2", Stored::No}, {20, "S1", Stored::No}};
  for (const auto& c : cases) {
    clsOrder marks = bill(c.kind, c.code), whole = bill(c.kind, c.code);
    RecordsetPtr rs;
    EXPECT_EQ(mdlJxc::GetOrderState(marks, c.kind), c.found) << c.kind << c.code;
    EXPECT_EQ(mdlJxc::GetOrderInfo(whole, c.kind, rs), c.found) << c.kind << c.code;
    EXPECT_EQ(marks.CheckFlag, whole.CheckFlag) << c.kind << c.code;
    EXPECT_EQ(marks.FlagE, whole.FlagE) << c.kind << c.code;
  }
  EXPECT_TRUE(errors.empty());
  dropStockHeaders();
  clsOrder gone = bill(41, "S1");
  EXPECT_EQ(mdlJxc::GetOrderState(gone, 41), Stored::Failed);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "GetOrderState");
}

// New bill codes continue the codes of the kind's own header table.
TEST_P(BillTablesTest, BillCodesAreNumberedInTheKindsTable) {
  mdlJxc::InstallOrderTables();
  exec("Insert Into JXC_IOCK (ID, OrderType, Code) Values (1, 41, 'CGSH20240305001')");
  exec("Insert Into JXC_Order (ID, OrderType, Code) Values (1, 1, 'CGSH20240305007')");
  QString date = "2024-03-05";
  EXPECT_EQ(mdlSystem::GetOrderCodeWithDept(31, "CGSH", "yyyymmdd", date), "CGSH20240305002");
  EXPECT_EQ(mdlSystem::GetOrderCodeWithDept(1, "CGSH", "yyyymmdd", date), "CGSH20240305008");
  mdlSystem::OrderTableResolver() = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Engines, BillTablesTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
