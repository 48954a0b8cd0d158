// Translating long machine-made statements: a compound SELECT of Top-1 members grows with
// its member count. The time per member stays flat when the translation is linear.
#include <benchmark/benchmark.h>

#include <QStringList>

#include "platform/db/AccessSql.h"
#include "platform/db/MsSql.h"

namespace {

QString BenchUnionOfTops(int members) {
  QStringList parts;
  parts.reserve(members);
  for (int i = 0; i < members; ++i)
    parts << QStringLiteral("Select Top 1 a, %1 As n From T Where a > %1").arg(i);
  return parts.join(QStringLiteral(" Union All "));
}

void BM_AccessUnionOfTops(benchmark::State& state) {
  const QString sql = BenchUnionOfTops(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(AccessSql::ToSqlite(sql));
  state.SetComplexityN(state.range(0));
}

void BM_ServerUnionOfTops(benchmark::State& state) {
  const QString sql = BenchUnionOfTops(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(MsSql::ToPostgres(sql));
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_AccessUnionOfTops)->RangeMultiplier(4)->Range(625, 10000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerUnionOfTops)->RangeMultiplier(4)->Range(625, 10000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
