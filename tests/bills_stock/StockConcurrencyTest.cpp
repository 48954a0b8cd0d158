// Two clients of one server database moving the same stock at once: the stock check holds and
// stored stock stays equal to the movements.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "bills_stock/StockFixture.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace {

using stocktest::Bill;
using stocktest::Line;

// A suite of its own, so that it can be instantiated for Engine::Server alone while the
// StockBillTest tests run on both engines.
class StockClientsTest : public StockBillTest {};

TEST_P(StockClientsTest, OfTwoBillsTakingTheLastStockOneIsRefused) {
  clsOrder in = Bill(31, QStringLiteral("R1"), QStringLiteral("甲仓"), QString(), 1);
  ASSERT_TRUE(stocktest::Save(*gSys.DB, in, {Line(QStringLiteral("G1"), 10)}));
  std::shared_ptr<DataLink> second = file.secondLink();
  ASSERT_TRUE(second);
  // The first client has taken the stock of 10 and not committed yet.
  TransScope first(*gSys.DB);
  clsOrder a = Bill(41, QStringLiteral("S1"), QString(), QStringLiteral("甲仓"), -1);
  // The header IDs 100 and 200 are given because SaveIn would otherwise take Max(ID) + 1, and two
  // open transactions could arrive at the same number.
  ASSERT_TRUE(stocktest::SaveIn(*gSys.DB, a, {Line(QStringLiteral("G1"), 10)}, 100));
  // Atomic because it is read while the other thread may still run; saved and said are plain and
  // may be read only after join().
  std::atomic<bool> done{false};
  bool saved = true;
  QStringList said;
  std::thread other([&] {
    mdlMtl::MtlMessages messages;
    clsOrder b = Bill(41, QStringLiteral("S2"), QString(), QStringLiteral("甲仓"), -1);
    saved = stocktest::Save(*second, b, {Line(QStringLiteral("G1"), 10)}, 200);
    said = messages.Texts();
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  const bool waited = !done;  // the second client waits for the first one's stock lock
  // The commit must come before join(), or both sides would wait for each other. A failure here
  // must not return from the test either: destroying a thread that is still joinable ends the
  // process.
  EXPECT_TRUE(first.Commit());
  other.join();
  EXPECT_TRUE(waited);
  EXPECT_FALSE(saved);
  ASSERT_EQ(said.size(), 1);
  // 10 came in and S1 took 10, so the refusal must quote a stock of 0 and a result of 0 - 10 =
  // -10.
  EXPECT_TRUE(said[0].contains(QStringLiteral("中当前库存为 [ 0],将出现负库存-10小于零!"))) << said[0].toStdString();
  EXPECT_EQ(stock(QStringLiteral("甲仓"), QStringLiteral("G1")), QStringLiteral("0"));
  EXPECT_EQ(rows("Select Count(*) From JXC_IOCK Where Code = 'S2'"), QStringList{QStringLiteral("0")});
  EXPECT_EQ(stocktest::StockDrift(*gSys.DB), QStringList());
  EXPECT_TRUE(errors.empty());
}

TEST_P(StockClientsTest, TwoClientsSavingOverTheSameGoodsLeaveTheStockOfAllMovements) {
  // Stock may go below zero here, so a random issue is not refused for shortage and each false
  // result counts as a real failure.
  gParm.AllowZeroKC = 1;
  std::shared_ptr<DataLink> links[2] = {file.secondLink(), file.secondLink()};
  ASSERT_TRUE(links[0] && links[1]);
  std::atomic<int> failures{0};
  auto client = [&](int n) {
    mdlMtl::MtlMessages messages;  // this client's own messages
    std::mt19937 rng(57 + n);
    for (int i = 0; i < 25; ++i) {
      const bool in = rng() % 2 == 0;
      const QString code = QStringLiteral("C%1-%2").arg(n).arg(i);
      // Both warehouses are the same because SaveIn takes InCK for receipts and OutCK for issues;
      // either way the two clients meet on the same stock rows.
      clsOrder bill = Bill(in ? 31 : 41, code, QStringLiteral("甲仓"), QStringLiteral("甲仓"), in ? 1 : -1);
      QList<clsMtlPtr> lines;
      for (const char* goods : {"G1", "G2", "G3"})
        if (rng() % 3 != 0) lines << Line(QString::fromLatin1(goods), 1 + rng() % 7, 2, rng() % 2 ? QStringLiteral("P1") : QString());
      // Client 0 uses the header IDs 1000 to 1024 and client 1 uses 2000 to 2024, so they cannot
      // collide.
      if (!stocktest::Save(*links[n], bill, lines, 1000 * (n + 1) + i)) ++failures;
      // Now and then an earlier bill voided.
      if (i % 5 == 4 && !stocktest::Void(*links[n], QStringLiteral("C%1-%2").arg(n).arg(i - 2))) ++failures;
    }
  };
  std::thread a(client, 0), b(client, 1);
  a.join();
  b.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(stocktest::StockDrift(*gSys.DB), QStringList());
  // Two clients with 25 bills each; a voided bill keeps its header row, so it still counts.
  EXPECT_EQ(rows("Select Count(*) From JXC_IOCK"), QStringList{QStringLiteral("50")});
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, StockClientsTest, ::testing::Values(Engine::Server), EngineName);

}  // namespace
