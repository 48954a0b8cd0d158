// QR symbols per second: our encoder against libqrencode on the same texts, a version 10-M
// symbol (213 bytes) and a version 40-H symbol (1,273 bytes). The goal: ours within 2x.
//
// Ours writes the mask it is given and scores none, so the peer it is measured against does the
// same work: a fixed version, mask 0, its own optimal split of the text, Reed-Solomon, placement
// and the format and version words (QRcode_encodeMask, which the Debian library exports
// without declaring it). libqrencode's usual call, which places and scores all eight masks, is
// measured too, for reference only.
#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <QByteArray>

#include <cstdio>

#include "BenchSupport.h"
#include "platform/files/QrEncoder.h"

// Exported by libqrencode but left out of its header: the calls QRcode_encodeString makes,
// with the mask as a parameter (-1 scores all eight).
extern "C" {
int Split_splitStringToQRinput(const char* string, QRinput* input, QRencodeMode hint, int casesensitive);
QRcode* QRcode_encodeMask(QRinput* input, int mask);
}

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

// libqrencode's symbol of the text: with mask -1 its usual call (all eight masks placed and
// scored), else with that mask fixed; null when it fails or picks another version.
QRcode* BenchQrPeer(const QByteArray& text, BenchQrCase c, int mask) {
  const QRecLevel levels[4] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
  QRcode* q = nullptr;
  if (mask < 0) {
    q = QRcode_encodeString(text.constData(), c.version, levels[c.level], QR_MODE_8, 1);
  } else if (QRinput* in = QRinput_new2(c.version, levels[c.level])) {
    if (Split_splitStringToQRinput(text.constData(), in, QR_MODE_8, 1) == 0) q = QRcode_encodeMask(in, mask);
    QRinput_free(in);
  }
  if (q && q->version != c.version) {
    QRcode_free(q);
    q = nullptr;
  }
  return q;
}

void BenchQrPeerLoop(benchmark::State& state, BenchQrCase c, int mask) {
  const QByteArray text = BenchQrText(c.bytes);
  for (auto _ : state) {
    QRcode* q = BenchQrPeer(text, c, mask);
    if (!q) {
      state.SkipWithError("libqrencode failed or chose another version");
      return;
    }
    benchmark::DoNotOptimize(q->data);
    QRcode_free(q);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_QrencodeQr(benchmark::State& state, BenchQrCase c) { BenchQrPeerLoop(state, c, -1); }

// The peer with its mask fixed to 0, like ours.
void BM_QrencodeMask0Qr(benchmark::State& state, BenchQrCase c) { BenchQrPeerLoop(state, c, 0); }

BENCHMARK_CAPTURE(BM_OursQr, v10M, kBenchQr10M)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_QrencodeMask0Qr, v10M, kBenchQr10M)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_QrencodeQr, v10M, kBenchQr10M)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OursQr, v40H, kBenchQr40H)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_QrencodeMask0Qr, v40H, kBenchQr40H)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_QrencodeQr, v40H, kBenchQr40H)->Unit(benchmark::kMicrosecond);

void BenchQrPrint(const benchdata::RatioReporter& r, const char* label, const char* ours,
                  const char* peer, const char* peerAuto) {
  const auto a = r.cpuTimes.find(ours);
  const auto b = r.cpuTimes.find(peer);
  // Times are in microseconds per symbol.
  const double oursUs = a == r.cpuTimes.end() ? 0 : a->second, peerUs = b == r.cpuTimes.end() ? 0 : b->second;
  benchdata::PrintComparison(QStringLiteral("version %1, mask 0 on both sides, a symbol").arg(QLatin1String(label)), "ours",
                             oursUs / 1000, "libqrencode", peerUs / 1000, 2.0);
  const auto c = r.cpuTimes.find(peerAuto);
  if (c != r.cpuTimes.end() && c->second > 0)
    std::printf("  (libqrencode scoring all eight masks: %.0f symbols/s)\n", 1e6 / c->second);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchdata::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\n");
  BenchQrPrint(reporter, "10-M", "BM_OursQr/v10M", "BM_QrencodeMask0Qr/v10M", "BM_QrencodeQr/v10M");
  BenchQrPrint(reporter, "40-H", "BM_OursQr/v40H", "BM_QrencodeMask0Qr/v40H", "BM_QrencodeQr/v40H");
  return benchdata::ExitCode();
}
