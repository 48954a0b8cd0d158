// The finder's list query: the conditions of its filters, the periods of its toolbar entries,
// and the statement run on both engines over stored bills.
#include <gtest/gtest.h>

#include "finder/FinderQuery.h"
#include "platform/db/DataLink.h"
#include "support/EngineDataFileTest.h"

namespace {

using mdlJxc::FinderField;
using mdlJxc::FinderFilter;

// The caption copies the field name, so a test that checks a message wording must set its own
// caption afterwards. The control type stays at its default, which the query code treats as a
// typed text.
FinderField FinderTestText(const char* name, const QString& text) {
  FinderField f;
  f.fieldName = QString::fromLatin1(name);
  f.caption = f.fieldName;
  f.text = text;
  return f;
}

// Control type 1 is a choice list. Its condition is built from the item data and not from the
// shown text: 现金 with data 3 becomes FKType= 3. Without a selection the field adds no condition,
// whatever text and data it holds.
FinderField FinderTestCombo(const char* name, const QString& text, bool selected, const QVariant& data) {
  FinderField f = FinderTestText(name, text);
  f.ctrlType = 1;
  f.hasSelection = selected;
  f.itemData = data;
  return f;
}

// Compares the exact condition text, blanks included. The audit, maker, code and unpaid conditions
// come before the one on FlagE, and the panel fields follow it in their list order.
TEST(FinderQueryTest, FiltersGiveTheirConditionsInOrder) {
  struct Case {
    const char* what;
    FinderFilter filter;
    QString table;
    QString sql;
  };
  FinderFilter all;
  FinderFilter audited;
  audited.audit = 1;
  FinderFilter notAudited;
  // Audit 2 asks for CheckFlag=0, while 1 asks for CheckFlag>0. The voided flag replaces the usual
  // FlagE>-1 by FlagE=-1, so a list holds either live or voided bills and not both.
  notAudited.audit = 2;
  notAudited.voided = true;
  FinderFilter maker;
  maker.billMan = QStringLiteral("张三");
  // The entry 所有 stands for every maker and must add no condition; taken as a name it would look
  // for a maker called that.
  FinderFilter anyMaker;
  anyMaker.billMan = QStringLiteral("所有");
  FinderFilter code;
  code.code = QStringLiteral(" xs-1\r\n");
  FinderFilter unpaid;
  unpaid.unpaidOnly = true;
  // Agio is a number field, so its 8 is compared unquoted, while Remark becomes a case-blind
  // search for a part of the text. The unselected SKType and the blank Empty field leave no trace
  // in the expected text.
  FinderFilter panel;
  panel.panelShown = true;
  panel.fields = {FinderTestText("Agio", QStringLiteral("8")), FinderTestText("Remark", QStringLiteral("ab")),
                  FinderTestCombo("FKType", QStringLiteral("现金"), true, 3),
                  FinderTestCombo("SKType", QStringLiteral("x"), false, 4), FinderTestText("Empty", QString())};
  // A panel field of control type 2 adds no condition even with a text in it.
  FinderField date = FinderTestText("BillDate", QStringLiteral("2026-01-01"));
  date.ctrlType = 2;
  panel.fields << date;
  // Copied after the date field was added, so it differs from the shown panel only in its flag.
  // All its fields must then be ignored.
  FinderFilter hiddenPanel = panel;
  hiddenPanel.panelShown = false;
  // In both texts the quote is doubled and # stays as it is. Only the search by part also escapes
  // % and _ with a backslash, so that they match themselves; the exact comparison on Code needs no
  // such escape.
  FinderFilter quoted;
  quoted.panelShown = true;
  quoted.code = QStringLiteral("a'b#1");
  quoted.fields = {FinderTestText("Remark", QStringLiteral("50%_#'x"))};

  // Every case but the voided one carries this condition, which keeps bills with FlagE -1 out of
  // the list.
  const QString live = QStringLiteral(" And FlagE>-1");
  const Case cases[] = {
      {"nothing set", all, "JXC_IOCK", live},
      {"audited", audited, "JXC_IOCK", " And CheckFlag>0" + live},
      {"not audited, voided only", notAudited, "JXC_IOCK", " And CheckFlag=0 And FlagE=-1"},
      {"maker", maker, "JXC_IOCK", " And lower(BillMan)=lower('张三')" + live},
      {"any maker", anyMaker, "JXC_IOCK", live},
      {"code without blanks and breaks", code, "JXC_IOCK", " And lower(Code)=lower('xs-1')" + live},
      {"unpaid on stock bills counts the advance", unpaid, "jxc_iock",
       " And (TotalPrice-YSFMoney-YTMoney-YUSFK)>0" + live},
      {"unpaid elsewhere", unpaid, "JXC_Order", live},
      {"panel",
       panel,
       "JXC_IOCK",
       live + " And Agio= 8 And lower(Remark) like lower('%ab%') ESCAPE '\\' And FKType= 3"},
      {"hidden panel", hiddenPanel, "JXC_IOCK", live},
      {"user texts stay literals", quoted, "JXC_IOCK",
       " And lower(Code)=lower('a''b#1')" + live + " And lower(Remark) like lower('%50\\%\\_#''x%') ESCAPE '\\'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const mdlJxc::FinderSql r = mdlJxc::FinderFilterSql(c.filter, c.table);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.sql, c.sql);
  }
}

// Number values go into the statement without quotes, so a text that is no number must be refused
// as a whole. The names are matched without regard to case, as fktype and cess show.
TEST(FinderQueryTest, NumberFieldsRefuseWhatIsNoNumber) {
  FinderFilter f;
  f.panelShown = true;
  for (const char* name : {"fktype", "SKType", "TKType", "SFKTimeLimit", "Agio", "cess", "InOutType", "InvoiceType",
                           "ZZCXType"})
    EXPECT_TRUE(mdlJxc::IsFinderNumberField(QString::fromLatin1(name))) << name;
  EXPECT_FALSE(mdlJxc::IsFinderNumberField(QStringLiteral("TotalPrice")));

  // The text starts with a digit but is not a number throughout. The result names the field by its
  // real name, while the message uses the caption.
  FinderField agio = FinderTestText("Agio", QStringLiteral("8 or 1=1"));
  agio.caption = QStringLiteral("折扣");
  f.fields = {agio};
  mdlJxc::FinderSql r = mdlJxc::FinderFilterSql(f, QStringLiteral("JXC_IOCK"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.field, QStringLiteral("Agio"));
  EXPECT_EQ(r.message, QStringLiteral("折扣：8 or 1=1 不是有效的数字，请重新输入！"));

  // For a choice list the item data is what gets checked, since that is what enters the statement.
  f.fields = {FinderTestCombo("FKType", QStringLiteral("现金"), true, QStringLiteral("3;drop"))};
  EXPECT_FALSE(mdlJxc::FinderFilterSql(f, QStringLiteral("JXC_IOCK")).ok);

  // The field name becomes part of the statement too, so a name with blanks in it is refused
  // although its text is harmless.
  f.fields = {FinderTestText("Remark or 1", QStringLiteral("x"))};
  EXPECT_FALSE(mdlJxc::FinderFilterSql(f, QStringLiteral("JXC_IOCK")).ok);
}

// Periods start at midnight and end at 23:59:59. With 14 May as today, week means seven days
// including today, 8 to 14 May. monthcur and year stop today, but halfyear runs on to 30 June. The
// monthone cases cross a year end and meet a leap February.
TEST(FinderQueryTest, PeriodsOfTheToolbarEntries) {
  struct Case {
    const char* key;
    QDate today;
    QString start, end;
  };
  const QDate mid(2026, 5, 14);
  const Case cases[] = {
      {"daycur", mid, "2026-05-14 00:00:00", "2026-05-14 23:59:59"},
      {"DayPre", mid, "2026-05-13 00:00:00", "2026-05-13 23:59:59"},
      {"dayprepre", mid, "2026-05-12 00:00:00", "2026-05-12 23:59:59"},
      {"daythree", mid, "2026-05-12 00:00:00", "2026-05-14 23:59:59"},
      {"week", mid, "2026-05-08 00:00:00", "2026-05-14 23:59:59"},
      {"monthcur", mid, "2026-05-01 00:00:00", "2026-05-14 23:59:59"},
      {"monthone", mid, "2026-04-01 00:00:00", "2026-04-30 23:59:59"},
      {"monthone", QDate(2026, 1, 20), "2025-12-01 00:00:00", "2025-12-31 23:59:59"},
      {"monthone", QDate(2024, 3, 2), "2024-02-01 00:00:00", "2024-02-29 23:59:59"},
      {"halfyear", mid, "2026-01-01 00:00:00", "2026-06-30 23:59:59"},
      {"halfyearnext", mid, "2026-07-01 00:00:00", "2026-12-31 23:59:59"},
      {"year", mid, "2026-01-01 00:00:00", "2026-05-14 23:59:59"},
      {"daypre", QDate(2026, 3, 1), "2026-02-28 00:00:00", "2026-02-28 23:59:59"},
  };
  const QString f = QStringLiteral("yyyy-MM-dd HH:mm:ss");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    QDateTime s, e;
    ASSERT_TRUE(mdlJxc::FinderDateRange(QString::fromLatin1(c.key), c.today, &s, &e));
    EXPECT_EQ(s.toString(f), c.start);
    EXPECT_EQ(e.toString(f), c.end);
  }
  // PrintList is a key that names no period, so the function answers false.
  QDateTime s, e;
  EXPECT_FALSE(mdlJxc::FinderDateRange(QStringLiteral("PrintList"), mid, &s, &e));
}

// The arguments are changed step by step, so each statement keeps the earlier settings. Database
// type 0 writes dates between # signs, type 1 between quotes, and message 1404 adds the customer
// order.
TEST(FinderQueryTest, TheStatementByMode) {
  mdlJxc::FinderQueryArgs a;
  a.table = QStringLiteral("JXC_IOCK");
  a.orderType = 41;
  a.start = QDateTime(QDate(2026, 5, 1), QTime(0, 0));
  a.end = QDateTime(QDate(2026, 5, 31), QTime(23, 59, 59));
  FinderFilter f;
  f.audit = 1;
  const QString range = QStringLiteral(" BillDate>=#2026-05-01 00:00:00# And BillDate<=#2026-05-31 23:59:59#");
  EXPECT_EQ(mdlJxc::FinderListSql(a, f).sql,
            "Select * From JXC_IOCK Where OrderType=41 And " + range + " And CheckFlag>0 And FlagE>-1");
  a.msgID = 1404;
  a.dbType = 1;
  EXPECT_EQ(mdlJxc::FinderListSql(a, f).sql,
            "Select * From JXC_IOCK Where OrderType=41 And  BillDate>='2026-05-01 00:00:00' And "
            "BillDate<='2026-05-31 23:59:59' And CheckFlag>0 And FlagE>-1 Order By CustomerCode, Customer,Vender, "
            "BillDate");
  // In this mode the kind and the filter drop out, though orderType is still 41 and audit still 1.
  // The order is by date descending, even with message 1404 still set.
  a.authMode = true;
  a.dbType = 0;
  a.table = QStringLiteral("HT_Auth");
  EXPECT_EQ(mdlJxc::FinderListSql(a, f).sql, "Select * From HT_Auth Where " + range + "  Order By BillDate Desc");
  // The table name stands in the statement as it is, so anything beyond a plain name is refused.
  a.table = QStringLiteral("HT_Auth; Delete From HTB");
  EXPECT_FALSE(mdlJxc::FinderListSql(a, f).ok);
}

// The statement run over stored bills.
class FinderQueryDbTest : public EngineDataFileTest {
 protected:
  FinderQueryDbTest() : EngineDataFileTest(QStringLiteral("qx_finderq")) {}

  // The values are bound in column order, skipping the fixed customer code, CheckFlag and maker. A
  // failed insert ends only this helper, and the test goes on with the bill absent.
  void bill(const QString& code, qint32 kind, const QString& date, const QString& customer, double total,
            double paid = 0, double returned = 0, double advance = 0, qint32 flagE = 0, const QString& remark = {}) {
    QVariantList v{++lastID_, code, kind, QDateTime::fromString(date, QStringLiteral("yyyy-MM-dd HH:mm:ss")), customer, total, paid, returned, advance, flagE, remark};
    ASSERT_TRUE(gSys.DB->ExecuteBound(
        QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate, Customer, CustomerCode, TotalPrice, "
                       "YSFMoney, YTMoney, YUSFK, FlagE, CheckFlag, Remark, BillMan) Values (?, ?, ?, ?, ?, 'C1', ?, ?, ?, "
                       "?, ?, 0, ?, '张三')"),
        v))
        << gSys.DB->LastError().toStdString();
  }
  // Takes whole days from the first to the last date and passes the engine's own type, so the date
  // literals suit it. The codes are sorted here, so callers compare which bills are listed and not
  // their order.
  QStringList listed(const FinderFilter& f, const QDate& from, const QDate& to, qint32 kind = 41) {
    mdlJxc::FinderQueryArgs a;
    a.table = QStringLiteral("JXC_IOCK");
    a.orderType = kind;
    a.start = QDateTime(from, QTime(0, 0));
    a.end = QDateTime(to, QTime(23, 59, 59));
    a.dbType = gSys.DB->DBType;
    a.msgID = 1404;
    const mdlJxc::FinderSql s = mdlJxc::FinderListSql(a, f);
    EXPECT_TRUE(s.ok) << s.message.toStdString();
    RecordsetPtr rs = gSys.DB->OpenRs(s.sql);
    EXPECT_TRUE(rs) << gSys.DB->LastError().toStdString();
    QStringList codes;
    for (; rs && !rs->Eof(); rs->MoveNext()) codes << rs->Value(QStringLiteral("Code")).toString();
    codes.sort();
    return codes;
  }
  int lastID_ = 0;
};

// The first two bills lie exactly on the limits, the next two one second outside them. The last is
// within the period but of another kind.
TEST_P(FinderQueryDbTest, TheRangeTakesBothEndsWholeAndTheKindAlone) {
  bill(QStringLiteral("A-start"), 41, QStringLiteral("2026-05-01 00:00:00"), QStringLiteral("甲"), 10);
  bill(QStringLiteral("B-end"), 41, QStringLiteral("2026-05-31 23:59:59"), QStringLiteral("甲"), 10);
  bill(QStringLiteral("C-before"), 41, QStringLiteral("2026-04-30 23:59:59"), QStringLiteral("甲"), 10);
  bill(QStringLiteral("D-after"), 41, QStringLiteral("2026-06-01 00:00:00"), QStringLiteral("甲"), 10);
  bill(QStringLiteral("E-kind31"), 31, QStringLiteral("2026-05-10 10:00:00"), QStringLiteral("甲"), 10);
  EXPECT_EQ(listed({}, QDate(2026, 5, 1), QDate(2026, 5, 31)), QStringList({"A-start", "B-end"}));
}

// XS-003 still owes 100 - 40 - 10 = 50 and XS-001 nothing. XS-004 owes its full 100 but is voided,
// so the unpaid list must leave it out.
TEST_P(FinderQueryDbTest, FiltersMatchStoredBills) {
  const QString day = QStringLiteral("2026-05-10 10:00:00");
  bill(QStringLiteral("XS-001"), 41, day, QStringLiteral("Acme 公司"), 100, 100, 0, 0, 0, QStringLiteral("Rush ORDER"));
  bill(QStringLiteral("XS-002"), 41, day, QStringLiteral("acme 分部"), 100, 40, 10, 50, 0, QStringLiteral("50% off"));
  bill(QStringLiteral("XS-003"), 41, day, QStringLiteral("Beta"), 100, 40, 10, 0, 0, QStringLiteral("O'Neil #7"));
  bill(QStringLiteral("XS-004"), 41, day, QStringLiteral("Beta"), 100, 0, 0, 0, -1, QStringLiteral("voided"));
  const QDate d(2026, 5, 10);

  FinderFilter code;
  code.code = QStringLiteral(" xs-002\n");
  EXPECT_EQ(listed(code, d, d), QStringList({"XS-002"}));

  // The advance counts as paid: XS-002 (100 - 40 - 10 - 50) owes nothing.
  FinderFilter unpaid;
  unpaid.unpaidOnly = true;
  EXPECT_EQ(listed(unpaid, d, d), QStringList({"XS-003"}));

  FinderFilter voided;
  voided.voided = true;
  EXPECT_EQ(listed(voided, d, d), QStringList({"XS-004"}));

  struct PanelCase {
    const char* field;
    QString text;
    QStringList codes;
  };
  // A lone % finds only the remark that contains one; as a wildcard it would list all three live
  // bills. The text with the Delete matches nothing, being searched for as plain text.
  const PanelCase panel[] = {
      {"Customer", QStringLiteral("ACME"), {"XS-001", "XS-002"}},
      {"Remark", QStringLiteral("rush order"), {"XS-001"}},
      {"Remark", QStringLiteral("50%"), {"XS-002"}},
      {"Remark", QStringLiteral("%"), {"XS-002"}},
      {"Remark", QStringLiteral("O'Neil #7"), {"XS-003"}},
      {"Remark", QStringLiteral("'; Delete From JXC_IOCK; --"), {}},
  };
  for (const PanelCase& c : panel) {
    SCOPED_TRACE(c.text.toStdString());
    FinderFilter f;
    f.panelShown = true;
    f.fields = {FinderTestText(c.field, c.text)};
    EXPECT_EQ(listed(f, d, d), c.codes);
  }
  // All four bills, the voided one included, must still be stored after the searches above.
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From JXC_IOCK")), 4);
}

INSTANTIATE_TEST_SUITE_P(Engines, FinderQueryDbTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
