// Stored stock equals the movements of the live lines after every step of bill sequences, on
// both engines: a table of sequences with the figures a user reads, and a seeded random run.
#include <gtest/gtest.h>

#include <random>

#include "bills_stock/StockFixture.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace {

using stocktest::Bill;
using stocktest::Line;

// One row of the table. A void or delete step uses only what, code and expect; its kind,
// warehouses, direction and lines are placeholders.
struct SeqStep {
  const char* what;  // "save", "void", "delete"
  qint32 kind;
  const char* code;
  const char* in;
  const char* out;
  qint32 inOut;
  std::vector<std::tuple<const char*, double, const char*>> lines;  // goods, quantity, batch
  // Stock after the step: warehouse|goods=amount ...
  std::vector<const char*> expect;
};

TEST_P(StockBillTest, EveryKindKeepsStoredStockEqualToItsMovements) {
  // Needed because some steps go below zero: Z1 takes out 7 of G4, which never came in.
  gParm.AllowZeroKC = 1;
  // The steps build on one another, so moving or changing one shifts the figures after it. G1 in
  // 甲仓 runs 10, 6 after S1, 4 after T1, 6 when T1 is saved without it, 0 after D1, 4 when S1 is
  // voided and 10 when D1 is deleted.
  const std::vector<SeqStep> steps = {
      {"save", 31, "R1", "甲仓", "", 1, {{"G1", 10, "P1"}, {"G2", 4, ""}}, {"甲仓|G1=10", "甲仓|G2=4"}},
      // Two lines of one item in one bill count together.
      {"save", 41, "S1", "", "甲仓", -1, {{"G1", 3, "P1"}, {"G1", 1, "P1"}}, {"甲仓|G1=6"}},
      {"save", 57, "T1", "乙仓", "甲仓", 1, {{"G1", 2, "P1"}}, {"甲仓|G1=4", "乙仓|G1=2"}},
      // Re-saved with other quantities and another item: the goods that left the bill too.
      {"save", 57, "T1", "乙仓", "甲仓", 1, {{"G2", 1, ""}}, {"甲仓|G1=6", "乙仓|G1=0", "甲仓|G2=3", "乙仓|G2=1"}},
      {"save", 44, "S2", "", "乙仓", -1, {{"G2", 1, ""}}, {"乙仓|G2=0"}},
      {"save", 42, "B1", "乙仓", "", 1, {{"G3", 5, ""}}, {"乙仓|G3=5"}},
      {"save", 56, "C1", "乙仓", "", 1, {{"G3", -2, ""}}, {"乙仓|G3=3"}},  // counted 3 of 5
      {"save", 58, "Z1", "甲仓", "", 1, {{"G4", 7, ""}}, {"甲仓|G4=-7"}},  // assembly: ZZCXType 0 takes out
      {"save", 51, "D1", "", "甲仓", -1, {{"G1", 6, "P1"}}, {"甲仓|G1=0"}},
      {"void", 41, "S1", "", "", 0, {}, {"甲仓|G1=4"}},
      {"delete", 57, "T1", "", "", 0, {}, {"甲仓|G2=4", "乙仓|G2=-1"}},
      {"save", 36, "R2", "乙仓", "", 1, {{"G2", 1, ""}}, {"乙仓|G2=0"}},
      {"delete", 51, "D1", "", "", 0, {}, {"甲仓|G1=10"}},
  };
  int n = 0;
  for (const SeqStep& step : steps) {
    SCOPED_TRACE(::testing::Message() << "step " << ++n << ": " << step.what << " " << step.code);
    const QString code = QString::fromUtf8(step.code);
    bool ok = false;
    if (qstrcmp(step.what, "save") == 0) {
      clsOrder bill = Bill(step.kind, code, QString::fromUtf8(step.in), QString::fromUtf8(step.out), step.inOut);
      QList<clsMtlPtr> lines;
      for (const auto& [goods, amount, batch] : step.lines)
        lines << Line(QString::fromUtf8(goods), amount, 2, QString::fromUtf8(batch));
      ok = stocktest::Save(*gSys.DB, bill, lines);
    } else if (qstrcmp(step.what, "void") == 0) {
      ok = stocktest::Void(*gSys.DB, code);
    } else {
      ok = stocktest::Delete(*gSys.DB, code);
    }
    // Stops the test, since the figures of later steps depend on this one.
    ASSERT_TRUE(ok);
    for (const char* e : step.expect) {
      // "甲仓|G1=10" becomes stock("甲仓", "G1") compared with "10". The comparison is on text, so the
      // expected figure must be written as the database returns it.
      const QStringList kv = QString::fromUtf8(e).split(QLatin1Char('='));
      const QStringList pair = kv[0].split(QLatin1Char('|'));
      EXPECT_EQ(stock(pair[0], pair[1]), kv[1]) << e;
    }
    EXPECT_EQ(stocktest::StockDrift(*gSys.DB), QStringList());
  }
  // Every G1 line above carries batch P1, so the batch must end at the same 10 as the goods.
  EXPECT_EQ(rows("Select Amount From JXC_CKCJBPH Where CKName = '甲仓' And CLCode = 'G1' And PiHao = 'P1'"),
            QStringList{QStringLiteral("10")});
  EXPECT_TRUE(errors.empty());
}

TEST_P(StockBillTest, ARandomRunOfSavesVoidsAndDeletesNeverLetsStockDrift) {
  gParm.AllowZeroKC = 1;
  // The fixed seed repeats the run, so a reported step number can be reached again.
  std::mt19937 rng(57);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  const QStringList goods{QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3"), QStringLiteral("A'01")};
  const QStringList warehouses{QStringLiteral("甲仓"), QStringLiteral("乙仓")};
  const qint32 kinds[] = {31, 33, 36, 41, 42, 44, 51, 53, 56, 57, 58};
  // Codes stored and not yet voided or deleted. An ended bill leaves the list, so it is neither
  // ended twice nor saved again.
  QStringList live;
  int saved = 0, ended = 0;
  for (int step = 0; step < 240; ++step) {
    SCOPED_TRACE(::testing::Message() << "step " << step);
    // Out of ten, 0 to 4 store a new bill, 5 and 6 save a live one again, 7 voids, and 8 and 9
    // delete. With nothing live the only choice is a new bill.
    const int action = live.isEmpty() ? 0 : pick(10);
    bool ok = true;
    if (action < 7) {
      // A new bill, or a stored one saved again with other lines.
      const bool again = action >= 5 && !live.isEmpty();
      const QString code = again ? live[pick(int(live.size()))] : QStringLiteral("B%1").arg(step);
      qint32 kind = kinds[pick(int(std::size(kinds)))];
      // The stored kind replaces the random one because SaveIn keeps the existing header row, and
      // StockDrift reads the kind from there.
      if (again) kind = testdb::Scalar(*gSys.DB, QStringLiteral("Select OrderType From JXC_IOCK Where Code = '%1'").arg(code)).toInt();
      const bool in = kind == 31 || kind == 36 || kind == 42 || kind == 53 || kind == 56;
      // b never equals a: it is either the other warehouse or a third one whose name is the two
      // joined, 甲仓乙仓.
      const QString a = warehouses[pick(2)], b = warehouses[pick(2)] == a ? warehouses[0] + warehouses[1] : warehouses[1 - warehouses.indexOf(a)];
      clsOrder bill = Bill(kind, code, a, b, in || kind == 57 ? 1 : -1, kind == 58 ? pick(2) : 0);
      QList<clsMtlPtr> lines;
      // Quantities are quarters from 0.25 to 10, shifted to -2.75 to 7 for kind 56 so that counts
      // go both ways. Goods may repeat within a bill.
      for (int i = 0, n = 1 + pick(4); i < n; ++i)
        lines << Line(goods[pick(int(goods.size()))], (kind == 56 ? -3 : 0) + 0.25 * (1 + pick(40)), 1.5,
                      pick(3) == 0 ? QStringLiteral("P%1").arg(pick(2)) : QString());
      ok = stocktest::Save(*gSys.DB, bill, lines);
      if (!again) live << code;
      ++saved;
    } else {
      const QString code = live.takeAt(pick(int(live.size())));
      ok = action == 7 ? stocktest::Void(*gSys.DB, code) : stocktest::Delete(*gSys.DB, code);
      ++ended;
    }
    ASSERT_TRUE(ok);
    // Checked after each step and fatal, so the trace names the step that first caused a drift.
    ASSERT_EQ(stocktest::StockDrift(*gSys.DB), QStringList());
  }
  // With 240 steps and about seven saves in ten, some 168 saves and 72 ends are expected; the
  // bounds catch a run that hardly exercised one side.
  EXPECT_GT(saved, 150);
  EXPECT_GT(ended, 30);
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, StockBillTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
