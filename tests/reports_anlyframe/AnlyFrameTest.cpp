// The frame the goods analyses share: condition joining, per-user TEMP work tables, statements
// run and checked, the result loaded or emptied, and the unit merge, on both engines.
#include <QStringList>

#include "lists/mdlDict.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "reports/mdlRptAnly.h"
#include "support/AnlyResults.h"
#include "support/EngineDataFileTest.h"
#include "support/GridRows.h"

using namespace mdlRpt;

// A blank condition gives an empty text. One that already begins with the word "and" gets two
// blanks in front, another gets " and ", and the blanks around it are dropped. The word has to end
// there: a bracket ends it, a further letter does not. The flag lower-cases the whole text, quoted
// values included.
TEST(AnlyFrameText, ConditionsAreJoinedAfterTheDates) {
  struct Case {
    const char* in;
    bool lower;
    const char* out;
  } cases[] = {
      {"", false, ""},
      {"   ", false, ""},
      {"CKName='A'", false, " and CKName='A'"},
      {"  AND CKName='A' ", false, "  AND CKName='A'"},
      {"and CKName='A'", true, "  and ckname='a'"},
      {"And(Amount>0)", false, "  And(Amount>0)"},
      {"Android=1", false, " and Android=1"},  // a column, not the word
  };
  for (const Case& c : cases) EXPECT_EQ(JoinCondition(QString::fromUtf8(c.in), c.lower), QString::fromUtf8(c.out)) << c.in;

  EXPECT_EQ(GoodsFieldList(false, false), "CLCode,Unit,CLName,XHType ");
  EXPECT_EQ(GoodsFieldList(true, true), "CLCode,Unit,CLName,XHType,Color,SizeEx ,PiHao");
}

TEST(AnlyFrameText, DispatchKnowsTheGoodsAnalysesOnly) {
  for (qint32 t : {73, 74, 76, 420, 423, 65, 405, 413, 71, 72, 505, 51, 61, 83, 84, 52, 62, 53, 63, 64, 519})
    EXPECT_TRUE(IsGoodsAnalysis(t)) << t;
  for (qint32 t : {0, 6122, 5117}) EXPECT_FALSE(IsGoodsAnalysis(t)) << t;

  FlexGrid grid;
  grid.SetCols(2);
  grid.SetRows(3);
  // Old text and extra rows go in first, so the last check shows that a refused type still empties
  // the grid down to its fixed rows.
  grid.SetTextMatrix(1, 1, "old");
  RecordsetPtr result;
  AnlyArgs a;
  a.gridType = 6122;
  a.grid = &grid;
  a.result = &result;
  EXPECT_FALSE(RunGoodsAnalysis(a));
  EXPECT_FALSE(a.message.isEmpty());
  EXPECT_EQ(grid.Rows(), grid.FixedRows());
}

namespace {

class AnlyFrameTest : public EngineDataFileTest {
 protected:
  AnlyFrameTest() : EngineDataFileTest(QStringLiteral("qx_anlyframe")) {}
  void SetUp() override {
    EngineDataFileTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    exec("CREATE TABLE Anly_FrameT (CLCode VARCHAR(50), Unit VARCHAR(20), CLName VARCHAR(50), XHType VARCHAR(50), "
         "QCAmount DECIMAL(18,4) DEFAULT 0, QMAmount DECIMAL(18,4) DEFAULT 0, QMSumPrice DECIMAL(18,4) DEFAULT 0, "
         "Mark INT DEFAULT 7)");
  }
};

TEST_P(AnlyFrameTest, WorkTablesArePrivateEmptyCopiesUnderTheUsersName) {
  exec("INSERT INTO Anly_FrameT (CLCode, Unit) VALUES ('base', '个')");
  AnlyArgs a;
  // The name is the base name, the user ID padded to three digits, then the suffix: user 1 with
  // suffix 1 gives 001 and 1, so 0011, while 1234 is already longer and stays whole.
  struct Case {
    qint32 user;
    const char* suffix;
    const char* name;
  } cases[] = {{1, "1", "Anly_FrameT0011"}, {1234, "", "Anly_FrameT1234"}, {7, "", "Anly_FrameT007"}};
  for (const Case& c : cases) {
    gSys.UserID = c.user;
    AnlyRun run(a, "FrameTest", "");
    EXPECT_EQ(run.WorkTable("Anly_FrameT", c.suffix), QString::fromLatin1(c.name));
    // The base holds one row by now, so a count of 0 shows that the copy was made without the
    // rows.
    EXPECT_EQ(num(QStringLiteral("Select Count(*) From ") + c.name), 0);
  }
  EXPECT_TRUE(a.message.isEmpty()) << a.message.toStdString();

  // Defaults and case-insensitive text are kept.
  exec("INSERT INTO Anly_FrameT007 (CLCode, Unit) VALUES ('A01', 'Box')");
  // The insert names neither QCAmount nor Mark, so 0 and 7 come from the defaults carried over to
  // the copy.
  EXPECT_EQ(rows("Select QCAmount, Mark From Anly_FrameT007 Where CLCode='a01' And Unit='BOX'"),
            QStringList({"0|7"}));

  // Another connection (another user's program) sees none of it and makes its own.
  std::shared_ptr<DataLink> other = file.secondLink();
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->OpenRs("Select * From Anly_FrameT007"));
  ASSERT_TRUE(other->Execute(file.server() ? "CREATE TEMP TABLE Anly_FrameT007 (LIKE Anly_FrameT INCLUDING DEFAULTS)"
                                           : "CREATE TEMP TABLE Anly_FrameT007 (CLCode TEXT)"))
      << other->LastError().toStdString();
  EXPECT_EQ(num("Select Count(*) From Anly_FrameT007"), 1);
  EXPECT_EQ(num("Select Count(*) From Anly_FrameT"), 1);  // the base keeps its rows

  // A base that is not there fails the run with a message; later statements do not run.
  gSys.UserID = 7;
  AnlyRun run(a, "FrameTest", "");
  EXPECT_TRUE(run.WorkTable("Anly_NoSuch").isEmpty());
  EXPECT_TRUE(run.failed());
  // The statement is valid and its table exists, so false comes from the earlier failure, and the
  // row still counted below shows that nothing was deleted.
  EXPECT_FALSE(run.Exec("DELETE FROM Anly_FrameT007"));
  EXPECT_EQ(num("Select Count(*) From Anly_FrameT007"), 1);
}

TEST_P(AnlyFrameTest, AFailedStatementGivesAMessageAndAnEmptyResult) {
  FlexGrid grid;
  anlytest::KeyedGrid(grid, {"CLCode", "QMAmount"}, {"QMAmount"});
  RecordsetPtr result;
  AnlyArgs a;
  a.grid = &grid;
  a.result = &result;
  // Later blocks write the work table's name out as Anly_FrameT002, which holds only for this user
  // ID.
  gSys.UserID = 2;
  {
    AnlyRun run(a, "FrameTest", "");
    const QString t = run.WorkTable("Anly_FrameT");
    ASSERT_TRUE(run.Exec("INSERT INTO " + t + " (CLCode, Unit, QMAmount) VALUES ('A01', '个', 3), ('B02', '个', 4)"));
    ASSERT_TRUE(run.Finish("Select * From " + t + " Order By CLCode", false, true));
  }
  // The grid gets a total row, 3 + 4 = 7, that the recordset does not have: its count stays 2.
  EXPECT_EQ(testgrid::ShownRows(&grid), QStringList({"A01|3", "B02|4", "合计：|7"}));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->RecordCount(), 2);

  // An empty result empties the grid.
  {
    AnlyRun run(a, "FrameTest", "");
    EXPECT_TRUE(run.Finish("Select * From Anly_FrameT002 Where 1=0", false, true));
  }
  EXPECT_EQ(grid.Rows(), 1);
  EXPECT_TRUE(a.message.isEmpty());

  // A statement that fails: a message, no result, no rows, and nothing after it runs.
  exec("INSERT INTO Anly_FrameT002 (CLCode) VALUES ('C03')");
  {
    // Row C03 is there to be found, so the missing result and the empty grid come from the failed
    // insert having stopped the run, not from an empty table.
    AnlyRun run(a, "FrameTest", "");
    EXPECT_FALSE(run.Exec("INSERT INTO Anly_FrameT002 (NoSuchColumn) VALUES (1)"));
    EXPECT_FALSE(run.Finish("Select * From Anly_FrameT002", false, true));
  }
  EXPECT_FALSE(a.message.isEmpty());
  EXPECT_FALSE(result);
  EXPECT_EQ(grid.Rows(), 1);
}

TEST_P(AnlyFrameTest, UnitMergeTurnsQuantitiesIntoBaseUnitsAndSumsTheRows) {
  // The dictionary is shared program state taken by reference, so it is cleared before use, and
  // again after the merge to keep these units out of other tests.
  OrderedDict<clsUnit>& units = mdlSystem::UnitTranDict();
  units.Clear();
  units.Add("箱K", clsUnit{"个", "箱", 12});
  units.Add("打K", clsUnit{"箱", "打", 3});  // a base with an entry of its own converts once
  gSys.UserID = 3;
  AnlyArgs a;
  AnlyRun run(a, "FrameTest", "");
  const QString t = run.WorkTable("Anly_FrameT");
  ASSERT_TRUE(run.Exec("INSERT INTO " + t + " (CLCode, Unit, CLName, XHType, QCAmount, QMAmount, QMSumPrice) VALUES "
                       "('A01', '箱', '笔', '', 2, 1, 100), ('A01', '个', '笔', '', 5, 0, 7), "
                       "('B02', '打', '纸', '', 1, 2, 30), ('B02', '箱', '纸', '', 1, 1, 5), "
                       "('C03', '瓶', '水', '', 4, 4, 8)"));
  // The columns of the fourth argument are multiplied by the unit's factor, those of the fifth are
  // only added up. A01 gets 2 x 12 + 5 = 29 and 100 + 7 = 107. B02 is converted one step: 1 打
  // becomes 3 箱 and stays apart from the 1 箱 that became 12 个. C03's unit has no entry and is left
  // as it is.
  ASSERT_TRUE(MergeUnits(run, t, GoodsFieldList(false, false), {"QCAmount", "QMAmount"}, {"QMSumPrice"}))
      << a.message.toStdString();
  units.Clear();
  EXPECT_EQ(rows("Select CLCode, Unit, QCAmount, QMAmount, QMSumPrice From " + t + " Order By CLCode, Unit"),
            QStringList({"A01|个|29|12|107", "B02|个|12|12|5", "B02|箱|3|6|30", "C03|瓶|4|4|8"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, AnlyFrameTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
