// QR symbols per second: our encoder against libqrencode on the same texts, a version 10-M
// symbol (213 bytes) and a version 40-H symbol (1,273 bytes). The goal: ours within 2x.
#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <QByteArray>

#include <cstdio>

#include "BenchSupport.h"
#include "platform/files/QrEncoder.h"

namespace {

// Mostly lower-case words, numbers and punctuation: byte segments with a few numeric runs.
QByteArray BenchQrText(int bytes) {
  static const char words[] =
      "equipment no. 20240117 projector room 3, serial sn-88412907, owner dept. of finance; ";
  QByteArray s;
  while (s.size() < bytes) s += words;
  return s.left(bytes);
}

struct BenchQrCase {
  const char* name;
  int version;
  int level;  // 0 L .. 3 H
  int bytes;
};
constexpr BenchQrCase kBenchQr10M{"10-M", 10, 1, 213};
constexpr BenchQrCase kBenchQr40H{"40-H", 40, 3, 1273};

void BM_OursQr(benchmark::State& state, BenchQrCase c) {
  const QByteArray text = BenchQrText(c.bytes);
  clsQRCode coder;
  QrMatrix m;
  for (auto _ : state) {
    if (!coder.EncodeToMatrix(text, c.version, c.level + 1, 0, m)) {
      state.SkipWithError("does not fit");
      return;
    }
    benchmark::DoNotOptimize(m.modules.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_QrencodeQr(benchmark::State& state, BenchQrCase c) {
  const QByteArray text = BenchQrText(c.bytes);
  const QRecLevel levels[4] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
  for (auto _ : state) {
    QRcode* q = QRcode_encodeString(text.constData(), c.version, levels[c.level], QR_MODE_8, 1);
    if (!q || q->version != c.version) {
      if (q) QRcode_free(q);
      state.SkipWithError("libqrencode chose another version");
      return;
    }
    benchmark::DoNotOptimize(q->data);
    QRcode_free(q);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(BM_OursQr, v10M, kBenchQr10M)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_QrencodeQr, v10M, kBenchQr10M)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OursQr, v40H, kBenchQr40H)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_QrencodeQr, v40H, kBenchQr40H)->Unit(benchmark::kMicrosecond);

void BenchQrPrint(const benchdata::RatioReporter& r, const char* label, const char* ours,
                  const char* peer) {
  const auto a = r.cpuTimes.find(ours);
  const auto b = r.cpuTimes.find(peer);
  if (a == r.cpuTimes.end() || b == r.cpuTimes.end() || a->second <= 0 || b->second <= 0) return;
  // Times are in microseconds per symbol.
  const double ratio = a->second / b->second;
  std::printf("version %s: ours %.0f symbols/s, libqrencode %.0f symbols/s, time ratio %.2f (goal <= 2.00) %s\n",
              label, 1e6 / a->second, 1e6 / b->second, ratio, ratio <= 2.0 ? "OK" : "TOO SLOW");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchdata::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\n");
  BenchQrPrint(reporter, "10-M", "BM_OursQr/v10M", "BM_QrencodeQr/v10M");
  BenchQrPrint(reporter, "40-H", "BM_OursQr/v40H", "BM_QrencodeQr/v40H");
  return 0;
}
