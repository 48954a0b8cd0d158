// The print data of a bill on both engines: the header row with its kind texts, the lines in
// print order with their filters and the merged summary, and the report parameters.
#include <gtest/gtest.h>

#include "bills/mdlJxcPrint.h"
#include "bills_related/BillsRelatedFixture.h"
#include "common/Vb.h"
#include "reports/mdlBillPrint.h"

namespace {

using mdlJxc::BillPrintOptions;
using mdlJxc::BuildRptParm;
using mdlJxc::GetOrderLinesPrintSql;
using mdlJxc::GetOrderPrintSql;

class BillPrintDataTest : public BillsRelatedTest {
 protected:
  // The rows of a query as "a|b" texts of the named fields.
  static QStringList fields(const RecordsetPtr& rs, const QStringList& names) {
    QStringList out;
    if (!rs) return {QStringLiteral("no recordset")};
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
      QStringList row;
      for (const QString& n : names) row << vb::CStr(rs->Value(n));
      out << row.join(QLatin1Char('|'));
    }
    return out;
  }
  static QStringList lines(const QString& sql, const QStringList& names) {
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    EXPECT_TRUE(rs) << gSys.DB->LastError().toStdString();
    return fields(rs, names);
  }
  // Bill CK'1 (kind 41) of customer 东方 with three lines numbered out of order: two of goods A
  // (one of them coming back in) and the assembled product B. The goods table has line columns
  // of its own (OriginPrice, BillCode ...).
  void deliveryFixture(int kind = 41) {
    exec("Insert Into Pub_CJGroup (ID, ParentID, Code, Name) Values (7, 0, 'G7', '五金')");
    exec("Insert Into Pub_CJB (ID, GroupID, Code, Name, OriginPrice, BillCode, IOType, SumP) Values "
         "(1, 7, 'A', '螺丝', 99, 'X', 1, 99), (2, 0, 'B', '螺母', 99, 'X', 1, 99)");
    header("JXC_IOCK", 1, kind, "CK'1", "Customer, SKType, FKType, TKType", "'东方', 1, 0, 7");
    exec("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, Unit, Amount, IOType, OriginPrice, Price, "
         "CJPrice, Cess, SumP, SumCess, IsZZCX, PDAmount) Values "
         "(1, 'CK''1', 2, 'A', '螺丝', '个', 3, -1, 1.25, 1.005, 1, 13, 3.02, 0.02, 0, 10), "
         "(2, 'CK''1', 1, 'B', '螺母', '个', 2, -1, 5, 5.65, 5, 13, 11.3, 1.3, 1, 2), "
         "(3, 'CK''1', 3, 'A', '螺丝', '个', 2, 1, 1.25, 1.005, 1, 13, 2.01, 0.01, 0, 0)");
  }
};

TEST_P(BillPrintDataTest, TheHeaderRowCarriesItsKindTextsAndAKindWithoutTextStillPrints) {
  deliveryFixture();
  exec("Insert Into Pub_SFType (ID, SKType, SKTypeEx, FKType, FKTypeEx, TKType, TKTypeEx) Values "
       "(11, 1, '预收款', 5, '现付', 9, '退货款')");
  clsOrder ck = order(41, "CK'1");
  // TKType 7 has no Pub_SFType row.
  EXPECT_EQ(fields(GetOrderPrintSql(ck, "JXC_IOCK", 41), {"Code", "Customer", "SKTypeEx", "TKTypeEx"}),
            QStringList{"CK'1|东方|预收款|"});
  // A stock-taking prints its header alone; so do production and voucher bills.
  exec("Update JXC_IOCK Set OrderType=56 Where ID=1");
  RecordsetPtr taking = GetOrderPrintSql(ck, "JXC_IOCK", 56);
  EXPECT_EQ(fields(taking, {"Code"}), QStringList{"CK'1"});
  EXPECT_FALSE(taking->HasField("SKTypeEx"));
  header("SC_JGD", 1, 4702, "JG1");
  EXPECT_EQ(fields(GetOrderPrintSql(order(4702, "JG1"), "SC_JGD", 4702), {"Code"}), QStringList{"JG1"});
  // A table name that is no plain name never reaches the SQL text.
  EXPECT_THROW(GetOrderPrintSql(ck, "JXC_IOCK; Drop Table Pub_CJB", 41), VbError);
}

TEST_P(BillPrintDataTest, LinesComeInPrintOrderWithTheFiltersOfTheirKind) {
  deliveryFixture();
  const clsOrder ck = order(41, "CK'1");
  const QStringList cols{"CLCode", "OrderNo", "SumHK", "GroupName"};
  EXPECT_EQ(lines(GetOrderLinesPrintSql(ck, 41, "JXC_IOCKCJB"), cols),
            (QStringList{"B|1|10|", "A|2|3.75|五金", "A|3|2.5|五金"}));
  EXPECT_EQ(lines(GetOrderLinesPrintSql(ck, 57, "JXC_IOCKCJB"), {"OrderNo"}), (QStringList{"1", "2"}));
  EXPECT_EQ(lines(GetOrderLinesPrintSql(ck, 58, "JXC_IOCKCJB"), {"OrderNo"}), (QStringList{"2", "3"}));
  EXPECT_EQ(lines(GetOrderLinesPrintSql(ck, 56, "JXC_IOCKCJB"), {"OrderNo", "QMAmount", "SumHK"}),
            (QStringList{"1|0|10", "2|7|3", "3|-2|2"}));
}

TEST_P(BillPrintDataTest, TheMergedSummaryAddsTheLinesCells) {
  deliveryFixture();
  const BillPrintOptions merge{true};
  // Every kind's filter gives way to the summary; the amount and tax are sums of the lines' own
  // (rounded) cells: 3.02 + 2.01, not 5 x 1.005.
  for (int kind : {41, 56, 57, 58})
    EXPECT_EQ(lines(GetOrderLinesPrintSql(order(kind, "CK'1"), kind, "JXC_IOCKCJB", merge),
                    {"CLCode", "Amount", "SumHK", "SumP", "SumCess"}),
              (QStringList{"A|5|6.25|5.03|0.03", "B|2|10|11.3|1.3"}))
        << kind;
}

TEST_P(BillPrintDataTest, OtherLineTablesAndKindsWithoutLines) {
  header("JXC_SFB", 1, 81, "SK1");
  exec("Insert Into JXC_SFDetail (ID, BillCode, OrderNo, RelBillCode) Values (1, 'SK1', 2, 'R2'), (2, 'SK1', 1, 'R1')");
  EXPECT_EQ(lines(GetOrderLinesPrintSql(order(81, "SK1"), 81, "JXC_SFDetail"), {"RelBillCode"}),
            (QStringList{"R1", "R2"}));
  header("JXC_SQD", 1, 101, "SQ1", "Customer", "'东方'");
  exec("Insert Into JXC_SQDetail (ID, BillCode, OrderNo, CLCode) Values (1, 'SQ1', 1, 'A')");
  EXPECT_EQ(lines(GetOrderLinesPrintSql(order(101, "SQ1"), 101, "JXC_SQDetail"), {"CLCode", "Customer"}),
            QStringList{"A|东方"});
  EXPECT_EQ(GetOrderLinesPrintSql(order(4701, "JH1"), 4701, QString()), QString());
}

TEST_P(BillPrintDataTest, ReportParametersOfPartnersCompanyAndAssembly) {
  deliveryFixture(58);
  exec("Insert Into Pub_Vender (ID, Code, Name, LinkMan) Values (1, 'V1', '南方', '王五')");
  exec("Insert Into Pub_Customer (ID, Code, Name, CorpName, Phone) Values (1, 'C1', '东方', '东方有限公司', '555')");
  exec("Insert Into Sys_Info (ID, Code, Cont) Values (91, 'Bank', '工行'), (92, 'BANK', '农行')");
  clsOrder zz = order(58, "CK'1");
  zz.Vender = "南方";
  zz.Customer = "东方";
  zz.ZZCXType = 1;
  QVariantMap parms{{"stale", "x"}};
  ASSERT_TRUE(BuildRptParm(parms, zz, 58, "JXC_IOCKCJB"));
  EXPECT_FALSE(parms.contains("stale"));
  EXPECT_EQ(parms.value("v_code").toString(), "V1");
  EXPECT_EQ(parms.value("v_corpcode").toString(), "V1");
  EXPECT_EQ(parms.value("v_corpname").toString(), "南方");
  EXPECT_EQ(parms.value("v_linkman").toString(), "王五");
  // The customer table has a CorpName of its own: it comes first and stays.
  EXPECT_EQ(parms.value("c_corpname").toString(), "东方有限公司");
  EXPECT_EQ(parms.value("c_phone").toString(), "555");
  // Codes that differ in case only: the first stays and the filling goes on.
  EXPECT_EQ(parms.value("l_bank").toString(), "工行");
  EXPECT_EQ(parms.value("l_corpname").toString(), "示范公司");
  // The assembled product (IsZZCX 1) of an assembly bill.
  EXPECT_EQ(parms.value("zz_clcode").toString(), "B");
  EXPECT_EQ(parms.value("zz_sumhk").toString(), "10");
  EXPECT_EQ(parms.value("zz_zzcxtype").toString(), "拆卸单");
  EXPECT_TRUE(errors.empty());

  // No partner rows, another kind: the company values alone.
  clsOrder other = order(41, "CK'1");
  other.Vender = "无此厂商";
  ASSERT_TRUE(BuildRptParm(parms, other, 41, "JXC_IOCKCJB"));
  for (auto it = parms.cbegin(); it != parms.cend(); ++it) EXPECT_TRUE(it.key().startsWith("l_")) << it.key().toStdString();

  // A query that fails ends the filling, logged; what was added stays.
  exec("Alter Table Pub_Customer Rename To Pub_CustomerOld");
  EXPECT_FALSE(BuildRptParm(parms, zz, 58, "JXC_IOCKCJB"));
  EXPECT_EQ(parms.value("v_code").toString(), "V1");
  EXPECT_FALSE(parms.contains("l_bank"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "BuildRptParm");
}

TEST_P(BillPrintDataTest, TheReportModulePrintsBillsWithTheseParameters) {
  deliveryFixture();
  exec("Insert Into Pub_Customer (ID, Code, Name, Phone) Values (1, 'C1', '东方', '555')");
  mdlJxc::InstallBillPrint();
  const QVariantMap parms = mdlRpt::BuildBillParms({41, "CK'1"}, "JXC_IOCKCJB");
  mdlRpt::SetBillParmBuilder({});
  EXPECT_EQ(parms.value("c_phone").toString(), "555");
  EXPECT_EQ(parms.value("l_corpname").toString(), "示范公司");
}

INSTANTIATE_TEST_SUITE_P(Engines, BillPrintDataTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
