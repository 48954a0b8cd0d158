// What the reference picker lists for each caller kind, and how the user's dates and field
// filters narrow it, run on both engines over a data file holding bills of many kinds and
// partners (one of them named with a quote and "#").
#include <algorithm>

#include "attach/mdlProp.h"
#include "bills/RelOrderList.h"
#include "common/Vb.h"
#include "fields/clsProp.h"
#include "grid/mdlGridEx.h"
#include "platform/ui/FlexGrid.h"
#include "support/AnlyResults.h"
#include "platform/db/SqlQuote.h"
#include "support/EngineDataFileTest.h"

namespace {

using mdlJxc::RelOrderFilterContext;
using mdlJxc::RelOrderFilterSlot;
using mdlJxc::RelOrderListOptions;
using mdlJxc::RelOrderSource;

const QString kOdd = QStringLiteral("O'Brien #1#");

class RelOrderListTest : public EngineDataFileTest {
 protected:
  RelOrderListTest() : EngineDataFileTest(QStringLiteral("qx_relorder")) {}

  void SetUp() override {
    EngineDataFileTest::SetUp();
    if (IsSkipped()) return;
    // Orders: code, kind, vendor, customer, FlagF, AuthStatus, bill date, maker.
    const struct {
      const char* code;
      int kind;
      const char* vender;
      QString customer;
      int flagF;
      const char* auth;
      const char* date;
      const char* man;
    } orders[] = {
        {"BJ1", 3, "", kOdd, 0, "", "2026-03-01 00:00:00", "Admin"},
        {"BJ2", 3, "", QStringLiteral("远东"), 0, "", "2026-03-02 00:00:00", "Admin"},
        {"CG1", 1, "V1", {}, 0, "", "2026-03-03 00:00:00", "Admin"},
        {"CG2", 1, "V2", {}, 0, "", "2026-03-04 00:00:00", "Admin"},
        {"JH1", 4, "V2", {}, 0, "", "2026-03-05 00:00:00", "Admin"},
        {"XQ1", 5, "V1", {}, 0, "", "2026-03-06 00:00:00", "Admin"},
        {"ZX1", 7, "", {}, 0, "", "2026-03-07 00:00:00", "Admin"},
        {"XS1", 2, "", QStringLiteral("C1"), 0, "", "2026-03-10 00:00:00", "Admin"},
        {"XS2", 2, "", QStringLiteral("C1"), 1, "", "2026-03-10 00:00:00", "Admin"},
        {"XS3", 2, "", QStringLiteral("C1"), 0, "", "2026-03-10 23:59:59", "李四"},
        {"XS4", 2, "", QStringLiteral("C1"), 0, "", "2026-03-11 00:00:00", "Admin"},
        {"SQ1", 9, "", {}, 0, "办理审结", "2026-03-12 00:00:00", "Admin"},
        {"SQ2", 9, "", {}, 0, "审核中", "2026-03-12 00:00:00", "Admin"},
    };
    int id = 1;
    for (const auto& o : orders)
      exec(QStringLiteral("Insert Into JXC_Order (ID, OrderType, Code, Vender, Customer, FlagF, FlagE, CheckFlag, "
                          "AuthStatus, BillDate, BillMan) Values (%1, %2, '%3', '%4', %5, %6, 0, 0, '%7', '%8', %9)")
               .arg(id++)
               .arg(o.kind)
               .arg(QLatin1String(o.code), QLatin1String(o.vender), SqlStr(o.customer))
               .arg(o.flagF)
               .arg(QString::fromUtf8(o.auth), QLatin1String(o.date), SqlStr(QString::fromUtf8(o.man))));
    // Stock bills: code, kind, partner, total, paid, advance.
    const struct {
      const char* code;
      int kind;
      const char* vender;
      const char* customer;
      double total, paid, advance;
    } stock[] = {
        {"SH1", 31, "V1", "", 100, 0, 0},  {"SH2", 31, "V1", "", 50, 50, 0},  {"SH3", 31, "V2", "", 70, 0, 0},
        {"TH1", 36, "V1", "", 20, 20, 0},  {"CK1", 41, "", "C1", 80, 0, 80},  {"CK2", 41, "", "C1", 30, 0, 0},
        {"DX1", 45, "", "C1", 40, 10, 0},  {"LS1", 44, "", "C1", 5, 5, 0},    {"CK3", 41, "", "C2", 60, 0, 0},
    };
    for (const auto& b : stock)
      exec(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, Vender, Customer, TotalPrice, YSFMoney, "
                          "YTMoney, YUSFK, FlagF, FlagE, CheckFlag, BillDate) Values (%1, %2, '%3', '%4', '%5', %6, "
                          "%7, 0, %8, 0, 0, 0, '2026-03-01 00:00:00')")
               .arg(id++)
               .arg(b.kind)
               .arg(QLatin1String(b.code), QLatin1String(b.vender), QLatin1String(b.customer))
               .arg(b.total)
               .arg(b.paid)
               .arg(b.advance));
    exec(QStringLiteral("Insert Into JXC_SQD (ID, OrderType, Code, Vender, FlagF, FlagE, CheckFlag, BillDate) "
                        "Values (%1, 101, 'FKSQ1', 'V1', 0, 0, 0, '2026-03-01 00:00:00')")
             .arg(id++));
  }

  // The codes the statement lists, in its order.
  QStringList codes(const QString& sql) {
    return testdb::Column(*gSys.DB, QStringLiteral("Select Code From (") + sql + QStringLiteral(") As Q"));
  }
  static QStringList sorted(QStringList l) {
    l.sort();
    return l;
  }
};

TEST_P(RelOrderListTest, EachCallerKindListsItsSourceBills) {
  const struct {
    qint32 kind, requested;
    const char* vender;
    QString customer;
    QStringList listed;
    qint32 relKind, lineGrid, requestedAfter;
  } cases[] = {
      // Purchase orders take demands of their vendor, or what the menu asked for.
      {1, 0, "V1", {}, {"XQ1"}, 5, 120, 0},
      {1, 4, "V1", {}, {"JH1"}, 4, 120, 4},
      {1, 9, "", {}, {"SQ1"}, 9, 120, 9},
      // Sales orders take the customer's quotations: the quote and "#" in the name are data.
      {2, 0, "", kOdd, {"BJ1"}, 3, 120, 0},
      {4, 0, "", {}, {"ZX1"}, 7, 120, 0},
      {5, 0, "", {}, {"ZX1"}, 7, 120, 0},
      {5, 4, "", {}, {"JH1"}, 4, 120, 4},
      // Receipts take the vendor's orders; plans come without a vendor, as orders all the same.
      {31, 0, "V1", {}, {"CG1"}, 1, 120, 0},
      {31, 4, "V1", {}, {"JH1"}, 1, 120, 4},
      // Purchase returns take every receipt and return of the vendor, paid or not.
      {33, 0, "V1", {}, {"SH1", "SH2", "TH1"}, 31, 120, 0},
      // Deliveries take the customer's open sales orders (a closed one is left out).
      {41, 0, "", QStringLiteral("C1"), {"XS1", "XS3", "XS4"}, 2, 120, 0},
      {42, 0, "", QStringLiteral("C1"), {"CK1", "CK2", "LS1"}, 41, 120, 0},
      {45, 0, "", {}, {}, 43, 120, 0},
      // Payments take the vendor's unpaid receipts and turn the request into receipts.
      {71, 0, "V1", {}, {"SH1"}, 31, 120, 31},
      {71, 101, "V1", {}, {"FKSQ1"}, 101, 37, 101},
      // Receipts of money take unpaid deliveries and consignments; an advance counts as paid.
      {81, 0, "", QStringLiteral("C1"), {"CK2", "DX1"}, 41, 120, 0},
      {101, 0, "", {}, {"SH1", "SH3"}, 31, 120, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("kind %1 asking %2").arg(c.kind).arg(c.requested).toStdString());
    qint32 requested = c.requested;
    const RelOrderSource s =
        mdlJxc::RelOrderSourceOf(c.kind, requested, QLatin1String(c.vender), c.customer, QString());
    ASSERT_TRUE(s.listed);
    EXPECT_EQ(s.relKind, c.relKind);
    EXPECT_EQ(s.lineGridType, c.lineGrid);
    EXPECT_EQ(requested, c.requestedAfter);
    EXPECT_EQ(sorted(codes(mdlJxc::RelOrderListSql(s, QString(), {}))), c.listed);
  }
}

// What is still open on a delivery (its total less what was paid, returned and paid ahead) is
// what the customer's bill page and the receipt's picker show as 未结金额: the stored column of
// that name is never written. A voided delivery owes nothing on the page and is not offered.
TEST_P(RelOrderListTest, PagesAndPickerShowWhatIsStillOpen) {
  exec(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, Customer, CustomerCode, ObjID, TotalPrice, YSFMoney, "
                      "YTMoney, YUSFK, WSFMoney, FlagF, FlagE, CheckFlag, BillDate) Values (90, 41, 'CK9', 'C3', 'K3', "
                      "3, 61.56, 30, 0, 0, 0, 0, 0, 0, '2026-03-01 00:00:00'), (91, 41, 'CK8', 'C3', 'K3', 3, 50, 10, "
                      "5, 15, 0, 0, 0, 0, '2026-03-02 00:00:00'), (92, 41, 'CK7', 'C3', 'K3', 3, 38.3, 0, 0, 0, 0, "
                      "0, -1, 0, '2026-03-03 00:00:00')"));
  const QStringList cols{"Code", "TotalPrice", "YSFMoney", "WSFMoney"};
  auto shown = [&](const QString& sql) {
    FlexGrid g;
    anlytest::KeyedGrid(g, cols, cols.mid(1));
    EXPECT_TRUE(mdlGridEx::LoadGridBySQL(&g, gSys.DB.get(), sql)) << sql.toStdString();
    QStringList rows;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
      QStringList cells;
      for (int c = 1; c < g.Cols(); ++c) cells << QString::number(vb::Val(g.TextMatrix(r, c)), 'f', 2);
      rows << g.TextMatrix(r, 1) + QLatin1Char('|') + cells.mid(1).join(QLatin1Char('|'));
    }
    rows.sort();
    return rows;
  };
  clsProp page;
  page.TableName = QStringLiteral("JXC_IOCK");
  page.OrderType = 41;
  EXPECT_EQ(shown(mdlProp::ChildRowsSql(page, 3, QStringLiteral("K3"), QStringLiteral("C3"), 0, {})),
            (QStringList{"CK7|38.30|0.00|0.00", "CK8|50.00|10.00|20.00", "CK9|61.56|30.00|31.56"}));
  qint32 requested = 0;
  const RelOrderSource s = mdlJxc::RelOrderSourceOf(81, requested, {}, QStringLiteral("C3"), {}, {}, QStringLiteral("K3"));
  RelOrderListOptions current;
  current.dbVer = 11;
  EXPECT_EQ(shown(mdlJxc::RelOrderListSql(s, QString(), current)),
            (QStringList{"CK8|50.00|10.00|20.00", "CK9|61.56|30.00|31.56"}));
}

// A customer renamed since keeps his code: his bills under the former name are found by it, and
// so are his bills without a code under the name he has now; a bill of another code is another
// customer's whatever name it carries. The pages and the picker alike.
TEST_P(RelOrderListTest, ARenamedPartnersBillsAreFoundByHisCode) {
  exec(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, Customer, CustomerCode, Vender, ObjID, TotalPrice, "
                      "YSFMoney, YTMoney, YUSFK, FlagF, FlagE, CheckFlag, BillDate) Values "
                      "(80, 41, 'R1', '旧名', 'K5', '', 0, 10, 0, 0, 0, 0, 0, 0, '2026-03-01 00:00:00'), "
                      "(81, 41, 'R2', '新名', 'K5', '', 0, 20, 0, 0, 0, 0, 0, 0, '2026-03-01 00:00:00'), "
                      "(82, 41, 'R3', '新名', '', '', 0, 30, 0, 0, 0, 0, 0, 0, '2026-03-01 00:00:00'), "
                      "(83, 41, 'R4', '新名', 'K6', '', 0, 40, 0, 0, 0, 0, 0, 0, '2026-03-01 00:00:00'), "
                      "(84, 41, 'R5', '旧名', '', '', 0, 50, 0, 0, 0, 0, 0, 0, '2026-03-01 00:00:00'), "
                      "(85, 48, 'R6', '旧名', 'K5', '', 0, 60, 0, 0, 0, 0, 0, 0, '2026-03-01 00:00:00'), "
                      "(86, 31, 'R7', '', 'G5', '旧供', 0, 70, 0, 0, 0, 0, 0, 0, '2026-03-01 00:00:00')"));
  qint32 requested = 0;
  const RelOrderSource receipt =
      mdlJxc::RelOrderSourceOf(81, requested, {}, QStringLiteral("新名"), {}, {}, QStringLiteral("K5"));
  EXPECT_EQ(sorted(codes(mdlJxc::RelOrderListSql(receipt, QString(), {}))), (QStringList{"R1", "R2", "R3"}));
  const RelOrderSource payment =
      mdlJxc::RelOrderSourceOf(71, requested, QStringLiteral("新供"), {}, {}, QStringLiteral("G5"), {});
  EXPECT_EQ(sorted(codes(mdlJxc::RelOrderListSql(payment, QString(), {}))), QStringList{"R7"});
  // Without a code of his own a partner has the bills of his name that carry no code.
  requested = 0;
  const RelOrderSource uncoded = mdlJxc::RelOrderSourceOf(81, requested, {}, QStringLiteral("旧名"), {});
  EXPECT_EQ(sorted(codes(mdlJxc::RelOrderListSql(uncoded, QString(), {}))), QStringList{"R5"});

  clsProp page;
  page.TableName = QStringLiteral("JXC_IOCK");
  page.OrderType = 48;
  EXPECT_EQ(sorted(codes(mdlProp::ChildRowsSql(page, 77, QStringLiteral("K5"), QStringLiteral("新名"), 0, {}))),
            (QStringList{"R1", "R2", "R3", "R6"}));
}

TEST_P(RelOrderListTest, KindsWithoutSourcesAndConfiguredTablesOutsideNamesListNothing) {
  for (qint32 kind : {3, 6, 44, 56, 5101}) {
    qint32 requested = 0;
    EXPECT_FALSE(mdlJxc::RelOrderSourceOf(kind, requested, {}, {}, {}).listed) << kind;
  }
  qint32 requested = -1;
  const RelOrderSource related = mdlJxc::RelOrderSourceOf(-1, requested, {}, {}, QStringLiteral("JXC_SQD"));
  EXPECT_EQ(codes(mdlJxc::RelOrderListSql(related, QString(), {})), QStringList{QStringLiteral("FKSQ1")});
  EXPECT_EQ(related.lineGridType, 0);
  EXPECT_FALSE(mdlJxc::RelOrderSourceOf(-1, requested, {}, {}, QStringLiteral("JXC_SQD; Drop Table X")).listed);
}

TEST_P(RelOrderListTest, TheDateRangeTakesWholeDaysAndTheMakerAndAuditNarrowIt) {
  qint32 requested = 0;
  const RelOrderSource s = mdlJxc::RelOrderSourceOf(41, requested, {}, QStringLiteral("C1"), {});
  const QDate day(2026, 3, 10);
  const QString dates = mdlJxc::RelOrderDateSql(QStringLiteral("BillDate"), day, day);
  // Midnight and the last second of the day are in, the next midnight out.
  EXPECT_EQ(sorted(codes(mdlJxc::RelOrderListSql(s, mdlJxc::RelOrderFilterSql(dates, QString()), {}))),
            (QStringList{QStringLiteral("XS1"), QStringLiteral("XS3")}));
  RelOrderListOptions byMan;
  byMan.billMan = QStringLiteral("李四");
  EXPECT_EQ(codes(mdlJxc::RelOrderListSql(s, QString(), byMan)), QStringList{QStringLiteral("XS3")});
  byMan.billMan = kOdd;
  EXPECT_EQ(codes(mdlJxc::RelOrderListSql(s, QString(), byMan)), QStringList());
  exec(QStringLiteral("Update JXC_Order Set CheckFlag=1 Where Code='XS4'"));
  exec(QStringLiteral("Update JXC_Order Set FlagE=-1 Where Code='XS1'"));
  RelOrderListOptions audited;
  audited.auditedOnly = true;
  EXPECT_EQ(codes(mdlJxc::RelOrderListSql(s, QString(), audited)), QStringList{QStringLiteral("XS4")});
  // Voided bills go from structure version 11 on.
  RelOrderListOptions current;
  current.dbVer = 19;
  EXPECT_EQ(sorted(codes(mdlJxc::RelOrderListSql(s, QString(), current))),
            (QStringList{QStringLiteral("XS3"), QStringLiteral("XS4")}));
  // Without a date column nothing is filtered, the field filters neither.
  EXPECT_EQ(mdlJxc::RelOrderDateSql(QString(), day, day), QString());
  EXPECT_EQ(mdlJxc::RelOrderFilterSql(QString(), QStringLiteral(" And Code='XS1'")), QString());
}

TEST_P(RelOrderListTest, FieldFiltersMatchTheUsersTextLiterally) {
  qint32 requested = 0;
  const RelOrderSource quotes = mdlJxc::RelOrderSourceOf(4, requested, {}, {}, {});
  RelOrderSource all = quotes;
  all.condition = QStringLiteral("(OrderType = 3 Or OrderType = 2)");
  auto listed = [&](const QList<RelOrderFilterSlot>& fields, bool partial) {
    RelOrderFilterContext context;
    context.partial = partial;
    const QString dates =
        mdlJxc::RelOrderDateSql(QStringLiteral("BillDate"), QDate(2026, 1, 1), QDate(2026, 12, 31));
    return sorted(codes(mdlJxc::RelOrderListSql(
        all, mdlJxc::RelOrderFilterSql(dates, mdlJxc::RelOrderFieldSql(fields, context)), {})));
  };
  auto slot = [](const char* key, const QString& text) {
    RelOrderFilterSlot s;
    s.visible = true;
    s.key = QLatin1String(key);
    s.text = text;
    return s;
  };
  // A quote and "#" in the text are the customer's name, exactly or in part.
  EXPECT_EQ(listed({slot("Customer", kOdd)}, false), QStringList{QStringLiteral("BJ1")});
  EXPECT_EQ(listed({slot("Customer", QStringLiteral("'Brien #"))}, true), QStringList{QStringLiteral("BJ1")});
  EXPECT_EQ(listed({slot("Customer", QStringLiteral("'Brien #"))}, false), QStringList());
  // Wildcards typed by the user are characters like any other.
  EXPECT_EQ(listed({slot("Customer", QStringLiteral("%"))}, true), QStringList());
  // ";" gives one group of partial matches per slot, whatever "模糊查询" says; two slots
  // must both hold.
  EXPECT_EQ(listed({slot("Code", QStringLiteral("BJ;XS1"))}, false),
            (QStringList{QStringLiteral("BJ1"), QStringLiteral("BJ2"), QStringLiteral("XS1")}));
  EXPECT_EQ(listed({slot("Code", QStringLiteral("BJ;XS1")), slot("Customer", QStringLiteral("远;C1"))}, false),
            (QStringList{QStringLiteral("BJ2"), QStringLiteral("XS1")}));
  // "所有", an empty text and a hidden slot filter nothing.
  RelOrderFilterSlot hidden = slot("Code", QStringLiteral("BJ1"));
  hidden.visible = false;
  EXPECT_EQ(listed({slot("Code", QStringLiteral("所有")), slot("Code", QString()), hidden}, false).size(), 5);
  // A key that is no column name of the configuration is passed over.
  EXPECT_EQ(listed({slot("Code='BJ1' Or 1", QStringLiteral("x"))}, false).size(), 5);
}

// The production listings join headers and lines. The shipped data file lacks the open quantity
// of order lines and the workshop of acceptances; with them, the header's filters apply without
// ambiguity, a row's Code is its bill's and the rows come in the bills' order.
TEST_P(RelOrderListTest, ProductionListingsJoinHeadersAndLinesUnambiguously) {
  exec(QStringLiteral("Alter Table JXC_OrderCJB Add Column YXDAmount FLOAT"));
  exec(QStringLiteral("Alter Table SC_YSD Add Column SCCJ VARCHAR(50)"));
  exec(QStringLiteral("Insert Into JXC_OrderCJB (ID, BillCode, CLCode, Amount, YXDAmount, BillMan, CheckFlag, BillDate) "
                      "Values (31, 'XS1', 'G1', 5, 1, 'Nobody', 0, '2020-01-01 00:00:00'), "
                      "(32, 'XS4', 'G1', 2, 2, 'Admin', 1, '2026-03-11 00:00:00'), "
                      "(33, 'XS3', 'G2', 3, 0, 'Admin', 1, '2026-03-10 00:00:00')"));
  exec(QStringLiteral("Update JXC_Order Set CheckFlag=1 Where Code In ('XS1', 'XS4')"));
  qint32 requested = 0;
  const RelOrderSource lines = mdlJxc::RelOrderSourceOf(4702, requested, {}, {}, {});
  RelOrderListOptions options;
  options.auditedOnly = true;
  options.billMan = QStringLiteral("Admin");
  options.dbVer = 19;
  const QString day = mdlJxc::RelOrderDateSql(QStringLiteral("BillDate"), QDate(2026, 3, 10), QDate(2026, 3, 10));
  // XS1's line is the one open line of an audited order of Admin's made that day.
  EXPECT_EQ(rows(QStringLiteral("Select Code, CLCode, BCAmount From (") +
                 mdlJxc::RelOrderListSql(lines, mdlJxc::RelOrderFilterSql(day, QString()), options) +
                 QStringLiteral(") As Q")),
            QStringList{QStringLiteral("XS1|G1|4")});

  exec(QStringLiteral("Insert Into SC_YSD (ID, OrderType, Code, SCCJ, FlagF, FlagE) Values "
                      "(60, 4703, 'YS1', '一车间', 0, 0), (50, 4703, 'YS2', '一车间', 0, 0), (70, 4703, 'YS3', '二车间', 0, 0)"));
  exec(QStringLiteral("Insert Into SC_YSDetail (ID, BillCode, CLCode) Values (1, 'YS1', 'G1'), (2, 'YS1', 'G2'), "
                      "(3, 'YS2', 'G3'), (4, 'YS3', 'G4')"));
  const RelOrderSource accepted = mdlJxc::RelOrderSourceOf(4703, requested, {}, QStringLiteral("一车间"), {});
  const QStringList listed = rows(QStringLiteral("Select Code, CLCode From (") +
                                  mdlJxc::RelOrderListSql(accepted, QString(), {}) + QStringLiteral(") As Q"));
  ASSERT_EQ(listed.size(), 3);
  EXPECT_EQ(listed[0], QStringLiteral("YS2|G3"));
  EXPECT_EQ(QStringList(listed.mid(1)).join(',').count(QStringLiteral("YS1|")), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, RelOrderListTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

// Filter texts that run no statement: numbers by the chosen entry, code ranges, departments.
TEST(RelOrderFieldSql, NumbersTakeTheChosenEntryAndDepartmentsFallBackToTheUsersOwn) {
  RelOrderFilterSlot number;
  number.visible = true;
  number.key = QStringLiteral("GroupID");
  number.text = QStringLiteral("五金");
  number.dataType = 3;
  number.data = 7;
  RelOrderFilterSlot typed = number;
  typed.data = QVariant();  // typed text that matches no entry
  RelOrderFilterSlot yesNo = number;
  yesNo.dataType = 11;
  RelOrderFilterContext context;
  EXPECT_EQ(mdlJxc::RelOrderFieldSql({number, typed, yesNo}, context), QStringLiteral(" And GroupID=7  "));

  RelOrderFilterSlot code;
  code.visible = true;
  code.key = QStringLiteral("BarCode");
  code.text = QStringLiteral("69'01");
  context.codeRanges = true;
  EXPECT_EQ(mdlJxc::RelOrderFieldSql({code}, context),
            QStringLiteral(" And CusText1<='69''01' And  CusText2>='69''01'"));

  RelOrderFilterSlot dept;
  dept.visible = true;
  dept.key = QStringLiteral("OutDepartMent");
  dept.text = QStringLiteral("销售部");
  context.defaultDepartment = QStringLiteral("仓库");
  bool refused = false;
  EXPECT_EQ(mdlJxc::RelOrderFieldSql({dept}, context, &refused),
            QStringLiteral(" And OutDepartMent like '%仓库%' ESCAPE '\\' "));
  EXPECT_TRUE(refused);
  context.anyDepartment = true;
  EXPECT_EQ(mdlJxc::RelOrderFieldSql({dept}, context, &refused),
            QStringLiteral(" And OutDepartMent like '%销售部%' ESCAPE '\\' "));
  EXPECT_FALSE(refused);
  context.anyDepartment = false;
  context.defaultDepartment.clear();
  mdlJxc::RelOrderFieldSql({dept}, context, &refused);
  EXPECT_FALSE(refused);
}

}  // namespace
