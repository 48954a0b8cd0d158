// A stand-in for libFuzzer's driver where it is not available (gcc): runs every input file
// given (folders are read through), then feeds random mutations of them to the target until
// -max_total_time=N seconds have passed. Understands the few libFuzzer options the sanitizer
// script passes; the others are ignored.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Given by the sanitizer runtime when the program is built with a sanitizer.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

// Above the smallest .xls compound file (about 5.5 KB): a mutation cut shorter loses the file's
// directory and never reaches the records inside.
constexpr size_t kMaxLength = 16384;

// The input being run, written to "crash-input" in the working folder when the run dies, so
// that the failure can be replayed by passing that file.
const QByteArray* gFuzzCurrent = nullptr;

void fuzzDumpInput() {
  if (!gFuzzCurrent) return;
  const int fd = ::open("crash-input", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  if (::write(fd, gFuzzCurrent->constData(), size_t(gFuzzCurrent->size())) < 0) {
  }
  ::close(fd);
  static const char note[] = "the failing input is in ./crash-input\n";
  if (::write(2, note, sizeof note - 1) < 0) {
  }
}

void fuzzOnSignal(int sig) {
  fuzzDumpInput();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void fuzzRun(const QByteArray& input) {
  gFuzzCurrent = &input;
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
  gFuzzCurrent = nullptr;
}

QByteArray fuzzMutate(QByteArray s, const std::vector<QByteArray>& pool, std::mt19937& rng) {
  const int steps = 1 + int(rng() % 8);
  for (int k = 0; k < steps; ++k) {
    const size_t n = size_t(s.size());
    switch (rng() % 6) {
      case 0:  // flip a byte
        if (n) s[int(rng() % n)] = char(rng());
        break;
      case 1:  // insert a byte
        s.insert(n ? int(rng() % (n + 1)) : 0, char(rng()));
        break;
      case 2:  // drop a run
        if (n) s.remove(int(rng() % n), int(1 + rng() % 8));
        break;
      case 3: {  // repeat a run
        if (!n) break;
        const int at = int(rng() % n);
        const QByteArray run = s.mid(at, int(1 + rng() % 16));
        s.insert(at, run.repeated(int(1 + rng() % 64)));
        break;
      }
      case 4: {  // splice in part of another input
        const QByteArray& other = pool[rng() % pool.size()];
        if (other.isEmpty()) break;
        const int from = int(rng() % size_t(other.size()));
        s.insert(n ? int(rng() % (n + 1)) : 0, other.mid(from, int(1 + rng() % 32)));
        break;
      }
      default: {  // a character that often means something to the readers
        static const char special[] = "()[]{}'\"#,;:=-+*/\\\r\n\t 0123456789.eE&%@!<>";
        s.insert(n ? int(rng() % (n + 1)) : 0, special[rng() % (sizeof special - 1)]);
      }
    }
  }
  return s.left(int(kMaxLength));
}

}  // namespace

int main(int argc, char** argv) {
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(fuzzDumpInput);
  for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, fuzzOnSignal);
  int seconds = 0;
  std::vector<QByteArray> pool;
  for (int i = 1; i < argc; ++i) {
    const QByteArray arg = argv[i];
    if (arg.startsWith("-max_total_time=")) {
      seconds = arg.mid(16).toInt();
      continue;
    }
    if (arg.startsWith('-')) continue;
    const QString path = QString::fromLocal8Bit(arg);
    QStringList files;
    if (QFileInfo(path).isDir()) {
      QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) files << it.next();
    } else {
      files << path;
    }
    for (const QString& f : files) {
      QFile file(f);
      if (file.open(QIODevice::ReadOnly)) pool.push_back(file.readAll());
    }
  }
  if (pool.empty()) pool.push_back(QByteArray());
  for (const QByteArray& input : pool) fuzzRun(input);
  std::printf("ran %zu inputs\n", pool.size());

  std::mt19937 rng(std::random_device{}());
  QElapsedTimer timer;
  timer.start();
  long runs = 0;
  while (timer.elapsed() < seconds * 1000LL) {
    fuzzRun(fuzzMutate(pool[rng() % pool.size()], pool, rng));
    ++runs;
  }
  std::printf("ran %ld mutations in %d s\n", runs, seconds);
  return 0;
}
