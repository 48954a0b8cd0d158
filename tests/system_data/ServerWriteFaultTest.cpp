// What a user reads when the server will not take a write is told by the server's SQLSTATE, not
// by its words: a server answering in another language (lc_messages, and a rule reporting the
// same states in German) gives the same texts as one in English, and a missing column is known
// as such in either.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/db/DataLink.h"
#include "support/PgFixture.h"
#include "system/mdlWriteFault.h"

using mdlSystem::WriteFault;

namespace {

class ServerWriteFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QX_REQUIRE_PG_SERVER();
    scratch = std::make_unique<PgScratchDb>(QStringLiteral("qx_wfault"));
    ASSERT_TRUE(scratch->error().isEmpty()) << scratch->error().toStdString();
    PgServer::FromEnvironment().pointAt(db, scratch->name());
    ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
    raw("Create Table t (id integer primary key, v integer check (v >= 0))");
    raw("Create Function says(state text, words text) Returns void Language plpgsql As $$ "
        "Begin Raise Exception Using Message = words, Errcode = state; End $$");
  }

  void raw(const char* sql) { ASSERT_TRUE(db.ExecuteBound(QString::fromUtf8(sql), {})) << db.LastError().toStdString(); }
  // The engine's text of a statement that fails.
  QString failure(const QString& sql) {
    EXPECT_FALSE(db.ExecuteBound(sql, {})) << sql.toStdString();
    return db.LastError();
  }

  std::unique_ptr<PgScratchDb> scratch;
  DataLink db;
};

TEST_F(ServerWriteFaultTest, TheUserTextFollowsTheStateWhateverTheLanguage) {
  struct Case {
    const char* name;
    QString sql;
    WriteFault fault;
    bool missingColumn;
  };
  const std::vector<Case> cases = {
      {"deadlock, German words", "Select says('40P01', 'Verklemmung entdeckt')", WriteFault::OtherWriter, false},
      {"serialization failure", "Select says('40001', 'Serialisierung fehlgeschlagen')", WriteFault::OtherWriter, false},
      {"lock not had in time", "Select says('55P03', 'Sperre nicht verfügbar')", WriteFault::OtherWriter, false},
      {"disk full, words of no known kind", "Select says('53100', 'kein Platz')", WriteFault::DiskFull, false},
      {"read-only transaction", "Select says('25006', 'nur lesen')", WriteFault::CannotWrite, false},
      // English words that once meant another user: the state says the record was refused.
      {"a check refused, misleading words", "Select says('23514', 'could not obtain lock')", WriteFault::Refused, false},
      {"a real check refusal", "Insert Into t Values (1, -1)", WriteFault::Refused, false},
      {"a missing column", "Update t Set nosuch = 1", WriteFault::Refused, true},
      {"a missing column, German words", "Select says('42703', 'Spalte »nosuch« existiert nicht')", WriteFault::Refused,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString engine = failure(c.sql);
    EXPECT_EQ(mdlSystem::WriteFaultOf(engine), c.fault) << engine.toStdString();
    EXPECT_EQ(mdlSystem::IsMissingColumn(engine), c.missingColumn) << engine.toStdString();
    const QString shown = mdlSystem::WriteFailureReason(QStringLiteral("源单[S1]没有更新：") + engine);
    EXPECT_EQ(shown, QStringLiteral("源单[S1]没有更新：") + mdlSystem::WriteFaultText(c.fault)) << engine.toStdString();
  }
  // A rule's refusal in the user's words is shown in them, without the state.
  const QString rule = failure(QStringLiteral("Select says('P0001', '积分超过上限')"));
  EXPECT_EQ(mdlSystem::WriteFailureReason(rule), QStringLiteral("积分超过上限"));
}

// The server's own messages in German: the same texts. The test server builds the locale for
// itself (scripts/pgtest.sh); a server without it skips the case, except where the run says it
// must be there (QX_PG_GERMAN=required, as scripts/test.sh sets under CI).
TEST_F(ServerWriteFaultTest, AServerAnsweringInGermanGivesTheSameTexts) {
  if (!db.ExecuteBound(QStringLiteral("Set lc_messages To 'de_DE.UTF-8'"), {})) {
    const std::string why = "the server has no German locale: " + db.LastError().toStdString();
    if (qEnvironmentVariable("QX_PG_GERMAN") == QLatin1String("required")) FAIL() << why;
    GTEST_SKIP() << why;
  }
  const QString missing = failure(QStringLiteral("Update t Set nosuch = 1"));
  EXPECT_FALSE(missing.contains(QLatin1String("does not exist"))) << missing.toStdString();
  EXPECT_TRUE(mdlSystem::IsMissingColumn(missing)) << missing.toStdString();
  const QString check = failure(QStringLiteral("Insert Into t Values (1, -1)"));
  EXPECT_EQ(mdlSystem::WriteFaultOf(check), WriteFault::Refused) << check.toStdString();
  // A real deadlock of two transactions, this one (giving up first) told in German.
  raw("Insert Into t Values (1, 1), (2, 2)");
  DataLink other;
  PgServer::FromEnvironment().pointAt(other, scratch->name());
  ASSERT_TRUE(other.Open()) << other.LastError().toStdString();
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(other.BeginTrans());
  raw("Set Local deadlock_timeout = 100");
  raw("Update t Set v = 10 Where id = 1");
  ASSERT_TRUE(other.ExecuteBound(QStringLiteral("Update t Set v = 20 Where id = 2"), {}));
  bool otherDone = false;
  std::thread waiter([&] { otherDone = other.ExecuteBound(QStringLiteral("Update t Set v = 20 Where id = 1"), {}); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const QString deadlock = failure(QStringLiteral("Update t Set v = 10 Where id = 2"));
  ASSERT_TRUE(db.RollbackTrans());
  waiter.join();
  EXPECT_TRUE(otherDone) << other.LastError().toStdString();
  EXPECT_TRUE(other.CommitTrans());
  EXPECT_FALSE(deadlock.contains(QLatin1String("deadlock detected"))) << deadlock.toStdString();
  EXPECT_EQ(mdlSystem::WriteFaultOf(deadlock), WriteFault::OtherWriter) << deadlock.toStdString();
  EXPECT_EQ(mdlSystem::WriteFailureReason(deadlock), mdlSystem::WriteFaultText(WriteFault::OtherWriter));
  // The link noted it: the operation can tell it was given up for another client's sake.
  EXPECT_FALSE(db.TransConflict().isEmpty());
  EXPECT_TRUE(deadlock.startsWith(db.TransConflict())) << db.TransConflict().toStdString();
}

}  // namespace
