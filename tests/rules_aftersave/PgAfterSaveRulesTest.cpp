// After-save rules on the server edition: the same table of rule cases on a database made from
// the shipped server schema, and a refused step inside a save's transaction.
#include <gtest/gtest.h>

#include "AfterSaveCases.h"
#include "rules/mdlAfterSave.h"
#include "platform/db/TransScope.h"
#include "support/PgFixture.h"

namespace {

using namespace aftersavetest;

class PgAfterSaveRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QX_REQUIRE_PG_SERVER();
    pg = std::make_unique<PgScratchDb>(QStringLiteral("qx_aftersave"), PgScratchDb::ShippedDataFile);
    ASSERT_EQ(pg->error(), QString());
    PgServer::FromEnvironment().pointAt(db, pg->name());
    db.DBType = 1;
    ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
    EnsureOwnedElsewhere(db, true);
  }
  void TearDown() override {
    db.Close();
    pg.reset();
  }

  std::unique_ptr<PgScratchDb> pg;
  DataLink db;
};

TEST_F(PgAfterSaveRulesTest, EachRuleBringsItsRelatedRowUpToDate) { RunCases(db); }

TEST_F(PgAfterSaveRulesTest, ARefusedStepFailsTheRunAndRollsBackWithTheSave) {
  testdb::Exec(db, QStringLiteral("Insert Into Member (ID, Code, TotalJE, TotalXFCZK) Values (1, 'M1', 7, 8)"));
  {
    PgScratchConn conn(pg->name());
    ASSERT_EQ(conn.exec(QStringLiteral(
                  "CREATE FUNCTION no_card() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'card spending is fixed'; "
                  "END $$ LANGUAGE plpgsql; CREATE TRIGGER t_no_card BEFORE UPDATE OF TotalXFCZK ON Member "
                  "FOR EACH ROW EXECUTE FUNCTION no_card();")),
              QString());
  }
  AfterSaveArgs a;
  a.table = QStringLiteral("jxc_iock");
  a.objID = 1;
  QString why;
  {
    TransScope t(db);
    ASSERT_TRUE(t.Active());
    testdb::Exec(db, QStringLiteral("Insert Into JXC_IOCK (ID, ObjID, InOutType, TotalPrice) Values (1, 1, -1, 40)"));
    EXPECT_FALSE(mdlAfterSave::ProcAfterSave(db, a, why));
  }
  EXPECT_TRUE(why.contains(QStringLiteral("card spending is fixed"))) << why.toStdString();
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select TotalJE, TotalXF, TotalXFCZK From Member")),
            QStringList{QStringLiteral("7|0|8")});
  EXPECT_TRUE(testdb::Rows(db, QStringLiteral("Select ID From JXC_IOCK")).isEmpty());

  // A caller that keeps its own change after a failed rule (and reports the failure) can still
  // commit it: only the rule's statements are undone.
  {
    TransScope t(db);
    ASSERT_TRUE(t.Active());
    testdb::Exec(db, QStringLiteral("Insert Into JXC_IOCK (ID, ObjID, InOutType, TotalPrice) Values (2, 1, -1, 60)"));
    EXPECT_FALSE(mdlAfterSave::ProcAfterSave(db, a, why));
    testdb::Exec(db, QStringLiteral("Update JXC_IOCK Set Remark='kept' Where ID=2"));
    EXPECT_TRUE(t.Commit()) << db.LastError().toStdString();
  }
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select TotalJE, TotalXF, TotalXFCZK From Member")),
            QStringList{QStringLiteral("7|0|8")});
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select ID, Remark From JXC_IOCK")), QStringList{QStringLiteral("2|kept")});
}

}  // namespace
