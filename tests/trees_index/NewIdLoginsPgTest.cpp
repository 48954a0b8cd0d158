// New IDs of one server table taken by several logins and clients at once: two logins never take
// one ID, whatever rights each has on the table's counter, and blocks drawn beside each other
// are each one run of values.
#include <gtest/gtest.h>

#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "support/PgFixture.h"
#include "trees/mdlIndex.h"

namespace {

class NewIdLoginsPgTest : public PgTest {
 protected:
  // Runs `work` on a thread of its own and waits until it either ended or waits for a lock of
  // another session of the test's database; then `meanwhile`, and the thread is joined.
  static void beside(const std::function<void()>& work, const std::function<void()>& meanwhile) {
    std::atomic<bool> ended{false};
    std::thread other([&] {
      work();
      ended = true;
    });
    for (int polls = 0; !ended && polls < 500; ++polls) {
      if (PgFixtureScalar(QStringLiteral("Select Count(*) From pg_stat_activity Where wait_event_type = 'Lock' And "
                                         "datname = current_database()")) != QStringLiteral("0"))
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    meanwhile();
    other.join();
  }
};

// A clerk login with rights on the table but none on its counter, and the owner login, each
// adding a row while the other's row is not committed yet, in either order: the two rows take
// two IDs and both are stored.
TEST_F(NewIdLoginsPgTest, TwoLoginsAddingToOneTableAtOnceTakeTwoIds) {
  for (const bool ownerFirst : {true, false}) {
    SCOPED_TRACE(ownerFirst ? "the owner first" : "the clerk first");
    const PgScratchRole login(QStringLiteral("qx_idlogin"), PgTestDatabase());
    ASSERT_TRUE(login.error().isEmpty()) << login.error().toStdString();
    ASSERT_TRUE(PgFixtureExec(QStringLiteral(
        "Drop Table If Exists IdLogins; Create Table IdLogins (ID int primary key); Insert Into IdLogins Values (3); "
        "Grant Select, Insert On IdLogins To %1").arg(login.name())));
    DataLink owner, clerk;
    connect(owner);
    server.pointAt(clerk, PgTestDatabase());
    clerk.DBUser = login.name();
    ASSERT_TRUE(clerk.Open()) << clerk.LastError().toStdString();
    DataLink& first = ownerFirst ? owner : clerk;
    DataLink& second = ownerFirst ? clerk : owner;
    auto add = [](DataLink& link, qint32* id, QString* error) {
      try {
        *id = mdlIndex::GetNewID(link, QStringLiteral("IdLogins"));
        if (link.Execute(QStringLiteral("Insert Into IdLogins Values (%1)").arg(*id))) return true;
        *error = link.LastError();
      } catch (const VbError& e) {
        *error = e.Description;
      }
      return false;
    };
    qint32 firstId = 0, secondId = 0;
    QString firstError, secondError;
    bool secondStored = false;
    {
      TransScope t(first);
      ASSERT_TRUE(t.Active());
      ASSERT_TRUE(add(first, &firstId, &firstError)) << firstError.toStdString();
      beside(
          [&] {
            TransScope t2(second);
            secondStored = t2.Active() && add(second, &secondId, &secondError) && t2.Commit();
            if (!secondStored && secondError.isEmpty()) secondError = second.LastError();
          },
          [&] { EXPECT_TRUE(t.Commit()) << first.LastError().toStdString(); });
    }
    EXPECT_TRUE(secondStored) << secondError.toStdString();
    EXPECT_NE(firstId, secondId);
    EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select count(*) From IdLogins")), QStringLiteral("3"));
    clerk.Close();
    PgFixtureExec(QStringLiteral("Drop Table IdLogins"));
  }
}

// Once the clerk login may draw from the counter as well, neither login waits for the other's
// open transaction: both draw from the counter.
TEST_F(NewIdLoginsPgTest, ALoginGrantedTheCounterDrawsWithoutWaiting) {
  const PgScratchRole login(QStringLiteral("qx_idgranted"), PgTestDatabase());
  ASSERT_TRUE(login.error().isEmpty()) << login.error().toStdString();
  ASSERT_TRUE(PgFixtureExec(QStringLiteral("Drop Table If Exists IdGranted; Create Table IdGranted (ID int primary key); "
                                           "Grant Select, Insert On IdGranted To %1")
                                .arg(login.name())));
  EXPECT_EQ(mdlIndex::GetNewID(db, QStringLiteral("IdGranted")), 1);  // the owner's draw makes the counter
  ASSERT_TRUE(PgFixtureExec(QStringLiteral("Grant Usage, Update On Sequence qx_newid_idgranted_id To %1").arg(login.name())));
  DataLink clerk;
  server.pointAt(clerk, PgTestDatabase());
  clerk.DBUser = login.name();
  ASSERT_TRUE(clerk.Open()) << clerk.LastError().toStdString();
  ASSERT_TRUE(clerk.Execute(QStringLiteral("Set lock_timeout = '200ms'")));
  {
    TransScope t(db);
    ASSERT_TRUE(t.Active());
    const qint32 owners = mdlIndex::GetNewID(db, QStringLiteral("IdGranted"));
    ASSERT_TRUE(db.Execute(QStringLiteral("Insert Into IdGranted Values (%1)").arg(owners)));
    TransScope c(clerk);
    ASSERT_TRUE(c.Active());
    qint32 clerks = 0;
    ASSERT_NO_THROW(clerks = mdlIndex::GetNewID(clerk, QStringLiteral("IdGranted")));
    EXPECT_NE(clerks, owners);
    EXPECT_TRUE(clerk.Execute(QStringLiteral("Insert Into IdGranted Values (%1)").arg(clerks))) << clerk.LastError().toStdString();
    EXPECT_TRUE(c.Commit()) << clerk.LastError().toStdString();
    EXPECT_TRUE(t.Commit()) << db.LastError().toStdString();
  }
  clerk.Close();
  PgFixtureExec(QStringLiteral("Drop Table IdGranted"));
}

// One program connected under two logins, a clerk that may add rows to a table but may not make
// its counter, and the table's owner: the clerk takes the largest plus one, and the program
// remembers the refusal for the clerk's login only (so that it does not ask again at every ID
// of the clerk's), not for the owner, whose first ID makes the counter and is drawn from it.
TEST_F(NewIdLoginsPgTest, ACounterRefusedToOneLoginIsStillMadeByAnotherOfTheSameProgram) {
  const PgScratchRole login(QStringLiteral("qx_idnomake"), PgTestDatabase());
  ASSERT_TRUE(login.error().isEmpty()) << login.error().toStdString();
  ASSERT_TRUE(PgFixtureExec(QStringLiteral("Drop Table If Exists IdTwoLogins; Create Table IdTwoLogins (ID int primary key); "
                                           "Insert Into IdTwoLogins Values (7); Grant Select, Insert On IdTwoLogins To %1")
                                .arg(login.name())));
  const QString counterMade = QStringLiteral("Select (to_regclass('qx_newid_idtwologins_id') Is Not Null)::int");
  DataLink clerk;
  server.pointAt(clerk, PgTestDatabase());
  clerk.DBUser = login.name();
  ASSERT_TRUE(clerk.Open()) << clerk.LastError().toStdString();
  EXPECT_EQ(mdlIndex::GetNewID(clerk, QStringLiteral("IdTwoLogins")), 8);
  EXPECT_EQ(PgFixtureScalar(counterMade), QStringLiteral("0"));
  EXPECT_EQ(mdlIndex::GetNewID(db, QStringLiteral("IdTwoLogins")), 8);
  EXPECT_EQ(PgFixtureScalar(counterMade), QStringLiteral("1"));
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select last_value From qx_newid_idtwologins_id")), QStringLiteral("8"));
  clerk.Close();
  PgFixtureExec(QStringLiteral("Drop Table IdTwoLogins"));
}

// Eight clients drawing blocks of one table's IDs at once, 100 blocks of 200 each: every block
// is drawn in one go, its values following each other, so the counter hands out exactly the
// values the clients take. (Draws beside each other without the counter's brief lock take
// values among each other's, and each broken block is drawn again, its values lost.)
TEST_F(NewIdLoginsPgTest, ClientsDrawingAtOnceTakeEachBlockInOneDraw) {
  ASSERT_TRUE(PgFixtureExec(QStringLiteral("Drop Table If Exists IdDraw; Create Table IdDraw (ID int primary key)")));
  ASSERT_EQ(mdlIndex::GetNewID(db, QStringLiteral("IdDraw")), 1);  // the counter is made, 1 drawn
  constexpr int kClients = 8, kBlocks = 100, kBlock = 200;
  std::vector<std::unique_ptr<DataLink>> links;
  for (int i = 0; i < kClients; ++i) {
    links.push_back(std::make_unique<DataLink>());
    connect(*links.back());
  }
  std::atomic<int> failures{0};
  std::vector<std::thread> clients;
  for (auto& link : links)
    clients.emplace_back([&failures, l = link.get()] {
      for (int b = 0; b < kBlocks; ++b) try {
          mdlIndex::GetNewIDs(*l, QStringLiteral("IdDraw"), kBlock);
        } catch (const VbError&) {
          ++failures;
        }
    });
  for (std::thread& t : clients) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select last_value From qx_newid_iddraw_id")),
            QString::number(1 + kClients * kBlocks * kBlock));
  links.clear();
  PgFixtureExec(QStringLiteral("Drop Table IdDraw"));
}

}  // namespace
