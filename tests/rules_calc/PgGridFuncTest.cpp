// Grid formulas on the server edition: texts written in the stand-alone dialect run there, and
// a refused statement inside a save's transaction leaves the save able to commit.
#include <gtest/gtest.h>

#include <QDate>
#include <memory>

#include "grid/mdlGridFunc.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "support/ModalDriver.h"
#include "support/PgFixture.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"

namespace {

// Holds the same receipts and owners as the data file tests, so results of both databases can be
// compared directly.
class PgGridFuncTest : public PgTest {
 protected:
  void SetUp() override {
    PgTest::SetUp();
    // A skip or fatal failure in the base SetUp only leaves that function. Without this test the
    // lines below would go on without a usable server.
    if (IsSkipped() || HasFatalFailure()) return;
    install = std::make_unique<TempInstall>(false);
    // Translated formulas call functions such as isnull and charindex, which PostgreSQL does not
    // have built in, so the script is run before any formula.
    ASSERT_TRUE(PgFixtureExec(PgReadText(QStringLiteral(QX_TEST_SOURCE_DIR "/../data/pg/functions.sql"))));
    // Record 7 gets no Code, which lets Nz(Code,'x') show its substitute. PayDate is a timestamp
    // here, unlike the text column in the data file.
    ASSERT_TRUE(PgFixtureExec(QStringLiteral(
        "DROP TABLE IF EXISTS GF_Own; DROP TABLE IF EXISTS GF_Pay;"
        "CREATE TABLE GF_Own (ID integer PRIMARY KEY, SumJE double precision DEFAULT 0, LastDate citext, "
        "Note citext);"
        "CREATE TABLE GF_Pay (ID integer PRIMARY KEY, ObjID integer, Code citext, JE double precision, "
        "Qty integer, Price double precision, Amount double precision, PayDate timestamp(0), Name citext, "
        "State citext, Flag integer, Note citext);"
        "INSERT INTO GF_Own (ID) VALUES (3), (4);"
        "INSERT INTO GF_Pay (ID, ObjID, JE, Qty, Price, PayDate, Name) VALUES "
        "(7, 3, 100, 2, 1.5, '2026-12-01', 'O''Brien'), (8, 3, 50, 1, 1, '2026-11-01', 'B'), "
        "(9, 4, 5, 1, 1, '2026-10-01', 'C');")));
  }
  // Returns a single value, so the queries join columns with "||". One Null among them would make
  // the whole text Null, which means every joined column must have been filled.
  QString row(const QString& sql) { return PgFixtureScalar(sql); }

  std::unique_ptr<TempInstall> install;
  ModalDriver modal;
};

// For O'Brien the first two characters are O' and the missing Code gives x, hence O'-x. The r
// stands at 4, and 100+1.5=101.5. The timestamp reaches LastDate as a bare date without its time.
TEST_F(PgGridFuncTest, StandAloneDialectFormulasRunOnTheServer) {
  qint32 owner = 0;
  mdlGridFunc::ApplyFuncList(
      db,
      QStringLiteral("Note=UCase(Mid(Name,1,2)) & '-' & Nz(Code,'x');Flag=InStr(Name,'r');State=Trim('  q  ');"
                     "Amount=Nz(JE)+CDbl('1.5');UpdateRel(GF_Own):SumJE=Sum[JE],LastDate='[PayDate]',Note='[Name]';"),
      QStringLiteral("GF_Pay"), 7, owner);
  EXPECT_EQ(owner, 3);
  EXPECT_TRUE(modal.shown().empty());
  EXPECT_EQ(row(QStringLiteral("SELECT Note || '|' || Flag || '|' || State || '|' || Amount FROM GF_Pay WHERE ID=7")),
            QStringLiteral("O'-x|4|q|101.5"));
  EXPECT_EQ(row(QStringLiteral("SELECT SumJE || '|' || LastDate || '|' || Note FROM GF_Own WHERE ID=3")),
            QStringLiteral("150|2026-12-01|O'Brien"));

  // LCase('AB') joined with Qty 2 gives ab2. CLng(2.4) is 2, and no O is found from position 2, so
  // Flag stays 2.
  mdlGridFunc::ApplyFuncList(db,
                             QStringLiteral("State=LCase('AB') & CStr(Qty);Flag=CLng(2.4)+InStr(2,Name,'O');"
                                            "PayDate=#2027-01-02#;Code=CStr(Year(Now()));"),
                             QStringLiteral("GF_Pay"), 7, owner);
  EXPECT_EQ(row(QStringLiteral("SELECT State || '|' || Flag || '|' || PayDate || '|' || Code FROM GF_Pay WHERE ID=7")),
            QStringLiteral("ab2|2|2027-01-02 00:00:00|") + QString::number(QDate::currentDate().year()));
  EXPECT_TRUE(modal.shown().empty());
}

TEST_F(PgGridFuncTest, DivisionsAndNullReferencesGiveTheSameResultsAsOnTheFile) {
  // The 5 must survive the refused division by zero in the first case.
  ASSERT_TRUE(PgFixtureExec(QStringLiteral("UPDATE GF_Pay SET Amount=5")));
  const struct {
    const char* list;
    const char* query;
    const char* result;
  } cases[] = {
      {"Amount=Qty/0;", "SELECT Amount FROM GF_Pay WHERE ID=8", "5"},
      {"Amount=Qty/3;", "SELECT Round(Amount::numeric, 4) FROM GF_Pay WHERE ID=8", "0.3333"},
      {"Amount=Qty/Qty/4;", "SELECT Amount FROM GF_Pay WHERE ID=8", "0.25"},
      {"Amount=(Qty+2)/-(Qty*2);", "SELECT Amount FROM GF_Pay WHERE ID=8", "-1.5"},
      {"UpdateRel(GF_Own):SumJE=[Qty]/3;", "SELECT Round(SumJE::numeric, 4) FROM GF_Own WHERE ID=3", "0.3333"},
      {"UpdateRel(GF_Own):SumJE=[State]+1;", "SELECT Coalesce(SumJE, -1) FROM GF_Own WHERE ID=3", "-1"},
  };
  for (const auto& c : cases) {
    // Starts at 0 for each case, so the owner is found from receipt 8 again and not carried over
    // from the case before.
    qint32 owner = 0;
    mdlGridFunc::ApplyFuncList(db, QString::fromUtf8(c.list), QStringLiteral("GF_Pay"), 8, owner);
    EXPECT_EQ(row(QString::fromUtf8(c.query)), QString::fromUtf8(c.result)) << c.list;
  }
  EXPECT_TRUE(modal.shown().empty());
}

// After a failed statement PostgreSQL refuses everything else in the transaction until it is
// rolled back, at least to a savepoint. The commit can keep Code and Amount only if each refused
// item was undone by itself.
TEST_F(PgGridFuncTest, ARefusedItemInsideASaveLeavesItAbleToCommit) {
  modal.answer(QStringLiteral("公式设置错误，请重新设置或者删除错误的公式！"), vbOK, ModalDriver::Contains);
  {
    TransScope save(db);
    ASSERT_TRUE(save.Active());
    ASSERT_TRUE(db.Execute(QStringLiteral("Update GF_Pay Set Code='S7' Where ID=7")));
    qint32 owner = 0;
    mdlGridFunc::ApplyFuncList(db, QStringLiteral("Nope=1;UpdateRel(GF_Own):Nope=[JE];Amount=Qty*Price;"),
                               QStringLiteral("GF_Pay"), 7, owner);
    ASSERT_TRUE(save.Commit()) << db.LastError().toStdString();
  }
  EXPECT_EQ(row(QStringLiteral("SELECT Code || '|' || Amount FROM GF_Pay WHERE ID=7")), QStringLiteral("S7|3"));
  // The relation item alone speaks to the user; the refused plain item adds no message.
  EXPECT_EQ(modal.shown().size(), 1u);
}

TEST_F(PgGridFuncTest, TheCheckRollsEverythingBack) {
  modal.answer(QStringLiteral("公式完全正确"), vbOK);
  // The check runs on the current data file's link.
  auto keep = gSys.DB;
  // The link belongs to the fixture, so the shared pointer gets a deleter that does nothing.
  // Otherwise putting the old link back would destroy db.
  gSys.DB = std::shared_ptr<DataLink>(&db, [](DataLink*) {});
  EXPECT_EQ(mdlGridFunc::CheckGridFunc(QStringLiteral("GF_Pay"), 7, 0,
                                       QStringLiteral("Amount=99;UpdateRel(GF_Own):SumJE=Sum[JE]+[Qty];"), 3),
            QString());
  gSys.DB = keep;
  // -1 stands for Null, the value before the check, so the tried 99 is gone. SumJE is likewise
  // back at its default 0.
  EXPECT_EQ(row(QStringLiteral("SELECT coalesce(Amount, -1) FROM GF_Pay WHERE ID=7")), QStringLiteral("-1"));
  EXPECT_EQ(row(QStringLiteral("SELECT SumJE FROM GF_Own WHERE ID=3")), QStringLiteral("0"));
}

}  // namespace
