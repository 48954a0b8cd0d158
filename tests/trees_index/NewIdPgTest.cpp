// Two users adding rows to one server table at the same time never draw the same ID.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "trees/mdlIndex.h"
#include "support/PgFixture.h"

namespace {

class NewIdPgTest : public PgTest {};

// Adds n rows, each with its ID taken inside the inserting transaction; counts failures.
void AddRows(DataLink& link, int n, std::atomic<int>& failures) {
  for (int i = 0; i < n; ++i) {
    try {
      TransScope t(link);
      t.RaiseIfNotActive();
      const qint32 id = mdlIndex::GetNewID(link, QStringLiteral("IdRace"));
      if (!link.Execute(QStringLiteral("Insert Into IdRace (ID, Name) Values (%1, 'x')").arg(id))) ++failures;
      else t.CommitOrRaise();
    } catch (const VbError&) {
      ++failures;
    }
  }
}

TEST_F(NewIdPgTest, TwoConnectionsAddingAtOnceGetDistinctIds) {
  ASSERT_TRUE(PgFixtureExec(QStringLiteral("Drop Table If Exists IdRace; Create Table IdRace (ID int primary key, Name text)")));
  DataLink a, b;
  connect(a);
  connect(b);
  std::atomic<int> failures{0};
  std::thread ta([&] { AddRows(a, 300, failures); });
  std::thread tb([&] { AddRows(b, 300, failures); });
  ta.join();
  tb.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select count(*) From IdRace")), QStringLiteral("600"));
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select count(distinct ID) From IdRace")), QStringLiteral("600"));
  PgFixtureExec(QStringLiteral("Drop Table IdRace"));
}

}  // namespace
