// The equipment after-save rules on the shipped data-file schema, on a SQLite data file and on a
// PostgreSQL database (skipped without a server): each case writes a few rows, runs the rule of
// one table as a save would and reads back the rows the rule keeps up to date.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>

#include "fields/ControlItems.h"
#include "rules/mdlAfterSave.h"
#include "rules_aftersaveht/HtFixture.h"
#include "platform/db/TransScope.h"

namespace {

// Adds three things to the base fixture for the equipment rules: a signed-in user name, a way to
// run whole statement lists, and run(), which calls a rule as a save would. HtTest::SetUp makes a
// new database for each test, so tables that one test drops and row numbers it uses up don't reach
// the next.
class EquipRulesTest : public HtTest {
 protected:
  // The base part goes first because it opens gSys.DB for the engine under test, and the
  // statements of the tests all go through that link.
  void SetUp() override {
    HtTest::SetUp();
    // The approval case reads this name back: EQUIP_DBAUTH has to stamp it into AuthMan of the
    // bill, so the text here and in that case's expected row must stay the same.
    gSys.UserName = QStringLiteral("审批人");
  }
  void TearDown() override {
    HtTest::TearDown();
    // gSys is global and outlives the fixture, so the name is taken back lest a later test in the
    // same process run under it.
    gSys.UserName.clear();
  }

  using HtTest::exec;
  // Declaring exec here hides the base class's overloads by C++ name lookup; the using line above
  // brings them back. Without it the inner call with a single QString could not reach the base
  // version that runs one statement.
  void exec(const QStringList& statements) {
    for (const QString& s : statements) exec(s);
  }
  // Packs the arguments as a save does and returns the rule's own result. The text of a failure
  // lands in *why, so why must point to a string, while panel may be null for a save without a
  // field panel. The link is passed explicitly, so the rule works on the connection on which the
  // test opened its transactions.
  bool run(const QString& table, qint32 objID, qint32 id, ControlItems* panel, QString* why) {
    AfterSaveArgs a;
    a.ctrls = panel;
    a.table = table;
    // The owner of the saved row, usually the equipment item; a row moved to another item is run
    // with its new owner.
    a.objID = objID;
    // 0 tells the rule that no single saved row exists, as after a delete, and it then has to work
    // from the rows that remain.
    a.id = id;
    return mdlAfterSave::ProcAfterSave(db(), a, *why);
  }
};

// Two items: 1 started on a month's last day with monthly periods, 2 with half-year repairs and
// no maintenance period; both with a person in charge and a keeper.
const QStringList kItems = {
    "Insert Into EquipMent (ID, Code, BeginDate, WXPeriod, BYPeriod, UseState, BillMan, BGMan) "
    "Values (1, 'E1', '2020-01-31 00:00:00', 1, 1, '正常', '张三', '李四')",
    "Insert Into EquipMent (ID, Code, BeginDate, WXPeriod, BYPeriod, UseState, BillMan, BGMan) "
    "Values (2, 'E2', '2019-05-10 00:00:00', 6, 0, '正常', '王五', '')",
};

// One row of the table below: what to write, which rule to run and what to read back. A case
// relies on nothing from the cases before it, since the loop empties the tables first.
struct RuleCase {
  const char* label;
  QStringList setup;
  const char* table;  // as the caller passes it
  // Item 1 or 2 from kItems, or the bill's ID in the approval case; 0 for tables whose rows belong
  // to no single item, such as EQUIP_FYM or EQUIP_ZCJJ.
  qint32 objID;
  qint32 id;
  const char* panelBYDate;  // nullptr: no panel
  const char* query;  // queries separated by ";", their rows one after another
  // One string for each row, its cells joined by "|". An empty or null cell leaves nothing between
  // the bars, so "二车间||O'Brien||新项目" has an empty site and team.
  QStringList expected;
};

// Month steps clamp to the end of the month: 2020-01-31 plus 1 month is 2020-02-29, and 2021-01-31
// gives 2021-02-28. In running statistics row 50, 120 / 40 gives YHYX 3, less the norm 2 gives
// YHJC 1, and 40 * 10 gives YZMoney 400; ZDDays 0 leaves 0.5 and 0.25 alone. Row 51 gets 20 / 30 =
// 0.667 and (30 - 3) / 30 = 0.9, where whole-number division would give 0. The allocation of 300
// over three rows gives 100 each, and row 4 of another sheet keeps its 5.
const RuleCase kRuleCases[] = {
    {"never repaired: next repair from the start of use, clamped to February's end",
     {},
     "Equip_WX", 1, 0, nullptr,
     "Select EditDate, WXDateN From EquipMent Where ID=1",
     {"|2020-02-29"}},
    {"first repair: last and next repair date, one cost row",
     {"Update EquipMent Set WXPeriod=6 Where ID=1",
      "Insert Into Equip_WX (ID, ObjID, WXDate, TotalPrice) Values (10, 1, '2020-03-15 00:00:00', 350)"},
     "EQUIP_WX", 1, 10, nullptr,
     "Select 'item', EditDate, WXDateN From EquipMent Where ID=1; "
     "Select FYLY, WXID, WXF From Equip_FY Where ObjID=1",
     {"item|2020-03-15|2020-09-15", "维修费|10|350"}},
    {"latest repair on a month's end; an undated repair is never the latest",
     {"Insert Into Equip_WX (ID, ObjID, WXDate, TotalPrice) Values (10, 1, '2020-12-01 00:00:00', 5)",
      "Insert Into Equip_WX (ID, ObjID, WXDate, TotalPrice) Values (11, 1, '2021-01-31 00:00:00', 5)",
      "Insert Into Equip_WX (ID, ObjID, TotalPrice) Values (12, 1, 5)"},
     "equip_wx", 1, 11, nullptr,
     "Select EditDate, WXDateN From EquipMent Where ID=1",
     {"2021-01-31|2021-02-28"}},
    {"maintenance: the saved row is due a month after the panel's date, the item takes the latest",
     {"Insert Into Equip_BY (ID, ObjID, BYDate, BYDateN) Values (20, 1, '2021-01-31 00:00:00', Null)",
      "Insert Into Equip_BY (ID, ObjID, BYDate, BYDateN) Values (21, 1, '2021-05-30 00:00:00', '2021-06-30 00:00:00')"},
     "EQUIP_BY", 1, 20, "2021-01-31",
     "Select ID, BYDateN From Equip_BY Order By ID; Select 0, BYDateN From EquipMent Where ID=1",
     {"20|2021-02-28", "21|2021-06-30", "0|2021-06-30"}},
    {"maintenance without a period: due on its own date",
     {"Insert Into Equip_BY (ID, ObjID, BYDate) Values (20, 2, '2021-03-10 00:00:00')"},
     "EQUIP_BY", 2, 20, "2021-03-10",
     "Select BYDateN From Equip_BY Where ID=20; Select BYDateN From EquipMent Where ID=2",
     {"2021-03-10", "2021-03-10"}},
    {"maintenance after a property-page delete (no panel): the item from its remaining rows",
     {"Insert Into Equip_BY (ID, ObjID, BYDate, BYDateN) Values (21, 1, '2021-01-01 00:00:00', '2021-02-01 00:00:00')"},
     "EQUIP_BY", 1, 0, nullptr,
     "Select BYDateN From EquipMent Where ID=1",
     {"2021-02-01"}},
    {"lent out while the latest row lends it",
     {"Insert Into Equip_IO (ID, ObjID, ZCIOType, JCDate) Values (30, 1, '借出', '2021-03-01 00:00:00')"},
     "EQUIP_IO", 1, 30, nullptr,
     "Select UseState From EquipMent Where ID=1",
     {"借出"}},
    {"a later return makes it normal",
     {"Insert Into Equip_IO (ID, ObjID, ZCIOType, JCDate) Values (30, 1, '借出', '2021-03-01 00:00:00')",
      "Insert Into Equip_IO (ID, ObjID, ZCIOType, JCDate) Values (31, 1, '归还', '2021-04-01 00:00:00')"},
     "EQUIP_IO", 1, 31, nullptr,
     "Select UseState From EquipMent Where ID=1",
     {"正常"}},
    {"transfer: department, keeper, site, team and project of the latest transfer, empty ones too",
     {"Insert Into Equip_DBGL (ID, ObjID, DBDate, NewDepartment, NewAddress, NewBGMan, NewTeam, NewProjName) "
      "Values (40, 1, '2021-01-01 00:00:00', '一车间', '老库', '赵六', '一班', '旧项目')",
      "Insert Into Equip_DBGL (ID, ObjID, DBDate, NewDepartment, NewAddress, NewBGMan, NewTeam, NewProjName) "
      "Values (41, 1, '2021-02-01 00:00:00', '二车间', '', 'O''Brien', Null, '新项目')"},
     "EQUIP_DBGL", 1, 41, nullptr,
     "Select UseDepartMent, Address, BGMan, UseTeam, ProjName From EquipMent Where ID=1",
     {"二车间||O'Brien||新项目"}},
    {"running statistics: real ratios; a zero day count keeps the day ratios",
     {"Insert Into Equip_Days (ID, ObjID, MonthL, SumP, PerCQ, CQDays, ZDDays, PerWH, WXDays, Amount, LJYZHours, "
      "YHED, Price, PriceED) Values (50, 1, '2021-01-01 00:00:00', 30, 0.5, 20, 0, 0.25, 3, 120, 40, 2, 7, 10)",
      "Insert Into Equip_Days (ID, ObjID, CQDays, ZDDays, WXDays, Amount, LJYZHours) Values (51, 1, 20, 30, 3, 10, 0)"},
     "EQUIP_DAYS", 1, 50, nullptr,
     "Select PerCQ, PerWH, YHYX, YHJC, JCRY, JCJE, YZMoney From Equip_Days Where ID=50",
     {"0.5|0.25|3|1|-119.2|-834.4|400"}},
    {"running statistics: whole day counts divide as reals; no hours keeps the consumption",
     {"Insert Into Equip_Days (ID, ObjID, CQDays, ZDDays, WXDays, Amount, LJYZHours, YHYX) "
      "Values (51, 1, 20, 30, 3, 10, 0, 4)"},
     "EQUIP_DAYS", 1, 51, nullptr,
     "Select PerCQ, PerWH, YHYX From Equip_Days Where ID=51",
     {"0.666666666666667|0.9|4"}},
    {"accident: total of the costs, an empty part counting 0, booked as an accident cost",
     {"Insert Into Equip_SG (ID, ObjID, SGDate, TJFY, SGSHMoney) Values (60, 2, '2021-07-08 00:00:00', 100, Null)"},
     "EQUIP_SG", 2, 60, nullptr,
     "Select SGSumFY, '' From Equip_SG; Select SGF, FYLY From Equip_FY Where SGID=60",
     {"100|", "100|事故费"}},
    {"fuel and daily use with the same number keep one cost row each",
     {"Insert Into Equip_RY (ID, ObjID, JYDate, SumP) Values (5, 1, '2021-02-02 00:00:00', 80)",
      "Insert Into Equip_Days (ID, ObjID, MonthL, SumP) Values (5, 2, '2021-02-01 00:00:00', 30)",
      "Insert Into Equip_FY (ID, RYID, ObjID, RANYOU, FYLY, SrcTable) Values (1, 5, 1, 80, '燃油费', '')"},
     "EQUIP_DAYS", 2, 5, nullptr,
     "Select ID, ObjID, RYID, RANYOU, FYLY, TJDate From Equip_FY Order By ID",
     {"1|1|5|80|燃油费|", "2|2|5|30|燃油费|2021-02-01"}},
    {"a deleted fuel row takes its cost row along, not the daily-use row's of the same number",
     {"Insert Into Equip_Days (ID, ObjID, SumP) Values (5, 1, 30)",
      "Insert Into Equip_FY (ID, RYID, ObjID, RANYOU, SrcTable) Values (1, 5, 1, 80, '')",
      "Insert Into Equip_FY (ID, RYID, ObjID, RANYOU, SrcTable) Values (2, 5, 1, 30, 'EQUIP_DAYS')"},
     "Equip_RY", 1, 0, nullptr,
     "Select ID, RANYOU From Equip_FY Order By ID",
     {"2|30"}},
    {"allocation: equal shares over its cost rows, an empty amount shares 0",
     {"Insert Into Equip_FYM (ID, TJDate, RYFY, GPSF, QGF) Values (7, '2021-09-30 00:00:00', 300, 100, Null)",
      "Insert Into Equip_FY (ID, PID, ObjID, QGF) Values (1, 7, 1, 9)",
      "Insert Into Equip_FY (ID, PID, ObjID) Values (2, 7, 2)",
      "Insert Into Equip_FY (ID, PID, ObjID) Values (3, 7, 1)",
      "Insert Into Equip_FY (ID, PID, ObjID, RYFY) Values (4, 8, 1, 5)"},
     "EQUIP_FYM", 0, 7, nullptr,
     "Select ID, RYFY, GPSF, QGF, FYLY, TJDate, IOType From Equip_FY Order By ID",
     {"1|100|33.3333333333333|0|费用分摊|2021-09-30|-1", "2|100|33.3333333333333|0|费用分摊|2021-09-30|-1",
      "3|100|33.3333333333333|0|费用分摊|2021-09-30|-1", "4|5|0|0|||0"}},
    {"allocation without cost rows changes nothing",
     {"Insert Into Equip_FYM (ID, RYFY) Values (7, 300)", "Insert Into Equip_FY (ID, PID, RYFY) Values (1, 8, 5)"},
     "EQUIP_FYM", 0, 7, nullptr,
     "Select ID, PID, RYFY From Equip_FY",
     {"1|8|5"}},
    {"depreciation: cost row and the item's depreciation total",
     {"Insert Into Equip_ZJDetail (ID, ObjID, ZJDate, CurMonthZJVal) Values (70, 1, '2021-01-31 00:00:00', 10)",
      "Insert Into Equip_ZJDetail (ID, ObjID, ZJDate, CurMonthZJVal) Values (71, 1, '2021-02-28 00:00:00', 15.5)"},
     "EQUIP_ZJDETAIL", 1, 71, nullptr,
     "Select ZJID, ZJF, FYLY From Equip_FY; Select ID, SumZJVal, Code From EquipMent Where ID=1",
     {"71|15.5|折旧费", "1|25.5|E1"}},
    {"summary: the listed bills are marked, the others not",
     {"Insert Into Equip_ZCIO (ID, CWFlag) Values (1, 0)", "Insert Into Equip_ZCIO (ID, CWFlag) Values (2, 0)",
      "Insert Into Equip_ZCIO (ID, CWFlag) Values (3, 0)",
      "Insert Into Equip_LSM (ID, tblName, ObjIDList) Values (9, 'Equip_ZCIO', '1, 3,')"},
     "EQUIP_LSM", 0, 9, nullptr,
     "Select ID, CWFlag From Equip_ZCIO Order By ID",
     {"1|1", "2|0", "3|1"}},
    {"handover: every record of the old person; an empty old keeper hands nothing over",
     {"Insert Into Equip_ZCIO (ID, BillMan) Values (1, '张三')", "Insert Into Equip_ZCBG (ID, BillMan) Values (1, '王五')",
      "Insert Into Equip_ZCJJ (ID, OldBillMan, NewBillMan, OldBGMan, NewBGMan) Values (1, '张三', '孙七', '', '周八')"},
     "EQUIP_ZCJJ", 0, 1, nullptr,
     "Select Code, BillMan, BGMan From EquipMent Order By ID; Select 'ZCIO', BillMan, '' From Equip_ZCIO; "
     "Select 'ZCBG', BillMan, '' From Equip_ZCBG",
     {"E1|孙七|李四", "E2|王五|", "ZCIO|孙七|", "ZCBG|王五|"}},
    {"approval: the bill takes the latest approval row and is stamped by this user",
     {"Insert Into Equip_DBM (ID, Code) Values (3, 'DB1')",
      "Insert Into Equip_DBAUTH (ID, ObjID, FlowCurNo, FlowCurStep, FlowState, AuthResult, AuthManList) "
      "Values (1, 3, 1, 1, '审批中', '同意', 'a')",
      "Insert Into Equip_DBAUTH (ID, ObjID, FlowCurNo, FlowCurStep, FlowState, AuthResult, AuthManList) "
      "Values (2, 3, 2, 2, '已审结', '通过', 'a,b')"},
     "EQUIP_DBAUTH", 3, 2, nullptr,
     "Select AuthResult, FlowState, FlowCurStep, FlowCurNo, AuthMan, AuthManList From Equip_DBM",
     {"通过|已审结|2|2|审批人|a,b"}},
    {"a name with a trailing blank matches no rule and changes nothing",
     {"Insert Into Equip_WX (ID, ObjID, WXDate, TotalPrice) Values (10, 1, '2020-03-15 00:00:00', 350)"},
     "EQUIP_WX ", 1, 10, nullptr,
     "Select Count(*) From Equip_FY",
     {"0"}},
};

// All cases share one database, because making one for each case would be slow on the server. The
// price is the clean-up at the top of the loop, and that row numbers the server hands out go on
// rising from case to case.
TEST_P(EquipRulesTest, EachRuleKeepsItsRelatedRows) {
  for (const RuleCase& c : kRuleCases) {
    SCOPED_TRACE(c.label);
    // Holds each table that a case fills or a rule adds rows to. A new case that touches another
    // table needs it added here, or its rows stay behind and change the results of the cases after
    // it.
    for (const char* t : {"Equip_FY", "Equip_FYM", "Equip_WX", "Equip_BY", "Equip_IO", "Equip_DBGL", "Equip_Days",
                          "Equip_SG", "Equip_RY", "Equip_ZJDetail", "Equip_LSM", "Equip_ZCJJ", "Equip_ZCIO",
                          "Equip_ZCBG", "Equip_DBM", "Equip_DBAUTH", "EquipMent"})
      testdb::Exec(db(), QStringLiteral("Delete From ") + QLatin1String(t));
    // The items come before the case's own statements, because some of those update them: the
    // first-repair case sets WXPeriod to 6 on item 1 and so expects 2020-09-15 from 2020-03-15.
    exec(kItems);
    exec(c.setup);
    // Declared before the panel, so it is destroyed after it. The line edit is a child of this
    // widget and therefore exists as long as the panel that refers to it.
    QWidget host;
    ControlItems panel;
    // Having no panel is a case of its own, not the same as an empty date: the maintenance rule
    // then leaves the saved row alone and only brings the item up to date.
    if (c.panelBYDate) {
      auto* box = new QLineEdit(QString::fromUtf8(c.panelBYDate), &host);
      box->setObjectName(QStringLiteral("txtBYDate"));
      // The last argument is the field name under which the maintenance rule finds the date. With
      // 2021-01-31 in the box and a period of 1 month, row 20 becomes due on 2021-02-28.
      panel.Add(box, {}, QStringLiteral("BYDate"));
    }
    QString why;
    // EXPECT, not ASSERT, so that one failing rule does not keep the remaining cases from running;
    // the label above tells which case it was.
    EXPECT_TRUE(run(QString::fromUtf8(c.table), c.objID, c.id, c.panelBYDate ? &panel : nullptr, &why))
        << why.toStdString();
    QStringList got;
    // Rows of several queries run together without a mark between them, which is why some queries
    // select a constant such as 'item' or 'ZCIO' first. The text is cut at every semicolon, so
    // none may stand inside a literal or at the end, where an empty query would be run.
    for (const QString& q : QString::fromUtf8(c.query).split(QLatin1Char(';'))) got << rows(q);
    // A copy, because the table is const and the first cell may have to be cut off on both sides.
    QStringList expected = c.expected;
    // The server hands no ID out twice: a row a rule adds after the cases before emptied the
    // table has an ID past theirs, not the largest plus 1 of this case's rows. There the IDs of
    // the rows are left out.
    if (db().OnServer() && QString::fromUtf8(c.query).startsWith(QLatin1String("Select ID,")))
      for (QStringList* list : {&got, &expected})
        for (QString& r : *list) r = r.section(QLatin1Char('|'), 1);
    // On the server "2|2|5|30|燃油费|2021-02-01" is compared as "2|5|30|燃油费|2021-02-01". The cut
    // depends on how the whole text begins, so it also takes the first cell from the rows of a
    // second query after the semicolon; the order of the rows still counts.
    EXPECT_EQ(got, expected);
  }
}

// Saving a source row again overwrites its cost row (amount, item, date) instead of adding one;
// deleting it from a property page (ID 0) drops the cost row and keeps the item's repair date.
TEST_P(EquipRulesTest, CostRowFollowsItsSourceRow) {
  // The IDs 1 and 2 of the cost rows are checked here on both engines. That works because the
  // fixture's database is new and no earlier row has used up a number.
  exec(kItems);
  exec({"Insert Into Equip_WX (ID, ObjID, WXDate, TotalPrice) Values (10, 1, '2020-03-15 00:00:00', 350)",
        "Insert Into Equip_WX (ID, ObjID, WXDate, TotalPrice) Values (11, 2, '2020-04-01 00:00:00', 20)"});
  QString why;
  ASSERT_TRUE(run("Equip_WX", 1, 10, nullptr, &why)) << why.toStdString();
  ASSERT_TRUE(run("Equip_WX", 2, 11, nullptr, &why)) << why.toStdString();
  // Changes amount, owner and date at once, so a rule that refreshed only some columns of the cost
  // row would show.
  exec({"Update Equip_WX Set TotalPrice=400, ObjID=2, WXDate='2020-05-06 00:00:00' Where ID=10"});
  // Runs with the new owner 2, as a save after the move would; the rule has to find the cost row
  // by the repair's ID 10, not by the item.
  ASSERT_TRUE(run("Equip_WX", 2, 10, nullptr, &why)) << why.toStdString();
  // Cost row 1 still has ID 1, which proves it was updated in place and not deleted and added
  // again.
  EXPECT_EQ(rows("Select ID, WXID, ObjID, WXF, TJDate From Equip_FY Order By ID"),
            (QStringList{"1|10|2|400|2020-05-06", "2|11|2|20|2020-04-01"}));

  exec({"Delete From Equip_WX Where ID=11"});
  // With ID 0 the rule isn't told which repair went away. It has to find the cost rows whose
  // repair no longer exists, here the one with WXID 11.
  ASSERT_TRUE(run("Equip_WX", 2, 0, nullptr, &why)) << why.toStdString();
  EXPECT_EQ(rows("Select WXID From Equip_FY"), QStringList{"10"});
  // Repair 10 is now the only one of item 2, and the item's period is 6 months: 2020-05-06 gives
  // 2020-11-06.
  EXPECT_EQ(rows("Select EditDate, WXDateN From EquipMent Where ID=2"), QStringList{"2020-05-06|2020-11-06"});
}

// A depreciation row moved to another item leaves both items with their own totals; deleting it
// drops its cost row and its share of the total.
TEST_P(EquipRulesTest, DepreciationTotalsFollowTheirRows) {
  exec(kItems);
  exec({"Insert Into Equip_ZJDetail (ID, ObjID, ZJDate, CurMonthZJVal) Values (70, 1, '2021-01-31 00:00:00', 10)",
        "Insert Into Equip_ZJDetail (ID, ObjID, ZJDate, CurMonthZJVal) Values (71, 2, '2021-01-31 00:00:00', 4)"});
  QString why;
  ASSERT_TRUE(run("Equip_ZJDetail", 1, 70, nullptr, &why)) << why.toStdString();
  ASSERT_TRUE(run("Equip_ZJDetail", 2, 71, nullptr, &why)) << why.toStdString();
  // Only the row's owner changes; the total of item 1 still holds the 10 that the first run put
  // there.
  exec({"Update Equip_ZJDetail Set ObjID=2 Where ID=70"});
  // The caller names just the new owner, yet item 1 must lose the amount too, so the rule can't
  // limit itself to the item it is given.
  ASSERT_TRUE(run("Equip_ZJDetail", 2, 70, nullptr, &why)) << why.toStdString();
  // Item 1 falls from 10 to 0, not to an empty value, and item 2 rises from 4 to 4 + 10 = 14.
  EXPECT_EQ(rows("Select ID, SumZJVal From EquipMent Order By ID"), (QStringList{"1|0", "2|14"}));
  EXPECT_EQ(rows("Select ZJID, ObjID, ZJF From Equip_FY Order By ZJID"), (QStringList{"70|2|10", "71|2|4"}));

  exec({"Delete From Equip_ZJDetail Where ID=70"});
  // Again no row ID: the total comes from the rows left, so item 2 goes from 14 back to 4, and the
  // cost row of 70 goes with its source.
  ASSERT_TRUE(run("Equip_ZJDetail", 2, 0, nullptr, &why)) << why.toStdString();
  EXPECT_EQ(rows("Select ID, SumZJVal From EquipMent Order By ID"), (QStringList{"1|0", "2|4"}));
  EXPECT_EQ(rows("Select ZJID From Equip_FY"), QStringList{"71"});
}

// A rule that fails part-way reports why; the save's transaction then keeps none of its writes.
TEST_P(EquipRulesTest, FailingRuleLeavesNothingHalfUpdated) {
  // Two cases drop a table that the rule needs late, so that it fails after earlier writes went
  // through. The third gives a list of IDs that holds other text; pasted into a condition it could
  // match every bill, so the rule has to refuse it.
  const struct {
    const char* label;
    QStringList setup;
    const char* table;
    qint32 objID, id;
    const char* query;
  } cases[] = {
      {"repair dates written, then the cost ledger is missing",
       {"Insert Into Equip_WX (ID, ObjID, WXDate, TotalPrice) Values (10, 1, '2020-03-15 00:00:00', 350)",
        "Drop Table Equip_FY"},
       "EQUIP_WX", 1, 10, "Select EditDate, WXDateN From EquipMent Order By ID"},
      {"four handovers written, the fifth table is missing",
       {"Insert Into Equip_ZCIO (ID, BillMan) Values (1, '张三')",
        "Insert Into Equip_ZCJJ (ID, OldBillMan, NewBillMan, OldBGMan, NewBGMan) Values (1, '张三', '孙七', '李四', '周八')",
        "Drop Table Equip_ZCBG"},
       "EQUIP_ZCJJ", 0, 1, "Select BillMan, BGMan From EquipMent Order By ID; Select BillMan, '' From Equip_ZCIO"},
      {"a summary whose list is not a list of numbers",
       {"Insert Into Equip_ZCIO (ID, CWFlag) Values (1, 0)",
        "Insert Into Equip_LSM (ID, tblName, ObjIDList) Values (9, 'Equip_ZCIO', '1) Or (1=1')"},
       "EQUIP_LSM", 0, 9, "Select ID, CWFlag From Equip_ZCIO"},
  };
  // Written outside the transactions below, so the items survive the rollback at the end of each
  // case.
  exec(kItems);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Never committed, so its end undoes the case's setup. That includes Drop Table, which both
    // SQLite and PostgreSQL can roll back, and the next case finds all tables again.
    TransScope outer(db());
    ASSERT_TRUE(outer.Active());
    exec(c.setup);
    const auto read = [&] {
      QStringList got;
      for (const QString& q : QString::fromUtf8(c.query).split(QLatin1Char(';'))) got << rows(q);
      return got;
    };
    // Read after the setup and before the save, so the comparison covers just what the rule wrote
    // and not the rows of the case itself.
    const QStringList before = read();
    {
      // Stands for the transaction of the save and is left without a commit, as a save does when
      // its rule fails. Nested in the outer scope, it must take back its own writes and leave the
      // setup in place.
      TransScope save(db());
      ASSERT_TRUE(save.Active());
      QString why;
      EXPECT_FALSE(run(QString::fromUtf8(c.table), c.objID, c.id, nullptr, &why));
      // The reason is checked as well as the result, since a caller has nothing else to show the
      // user.
      EXPECT_FALSE(why.isEmpty());
    }
    // Must come after the inner scope has ended. Until then the rule's first writes could still be
    // seen, and PostgreSQL refuses further statements after an error until the failed part is
    // rolled back.
    EXPECT_EQ(read(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, EquipRulesTest, ::testing::Values(HtDialect::Sqlite, HtDialect::Pg),
                         [](const ::testing::TestParamInfo<HtDialect>& i) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names; they become the last part of the test name, as in
                           // Engines/EquipRulesTest.CostRowFollowsItsSourceRow/SQLite.
                           return i.param == HtDialect::Sqlite ? std::string("SQLite") : std::string("PostgreSQL");
                         });

}  // namespace
