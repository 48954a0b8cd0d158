#pragma once
// What the benchmarks share: the benchmark table (a SQLite file with one table T of 100,000
// rows: ID, 4 INTEGER, 5 DOUBLE, 5 VARCHAR(50), 5 DATETIME columns), a reporter that keeps
// each benchmark's time so that main can print the ratio of two, runs taken in turns, a file
// dropped from the page cache, and the mark of a wrong result that makes the run fail.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace benchdata {

// Set when a side of a benchmark gave a wrong result: main returns non-zero, so that a run that
// measured the wrong work cannot pass for a figure.
inline bool& WrongResult() {
  static bool wrong = false;
  return wrong;
}

// Says what was wrong on stderr and marks the run as failed.
inline void FailResult(const char* side, const QString& why) {
  std::fprintf(stderr, "WRONG RESULT (%s): %s\n", side, why.toUtf8().constData());
  WrongResult() = true;
}

// The exit code of a benchmark's main: 1 after a wrong result.
inline int ExitCode() { return WrongResult() ? 1 : 0; }

constexpr int kBenchRows = 100000;
constexpr int kBenchCols = 20;

// Drops a file's pages from the page cache (written back first), so that the next read of it
// comes from the disk as the first read after a start does: both sides of a comparison start
// from the same page-cache state.
inline bool DropFromPageCache(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  if (fd < 0) return false;
  ::fdatasync(fd);
  const bool ok = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
  ::close(fd);
  return ok;
}

// ID, 4 INTEGER, 5 DOUBLE, 5 VARCHAR(50), 5 DATETIME: 20 columns.
inline bool MakeBenchFile(const QString& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return false;
  const char* sql = R"(
    CREATE TABLE T (ID INTEGER PRIMARY KEY,
      I1 INTEGER, I2 INTEGER, I3 INTEGER, I4 INTEGER,
      D1 DOUBLE, D2 DOUBLE, D3 DOUBLE, D4 DOUBLE, D5 DOUBLE,
      S1 VARCHAR(50), S2 VARCHAR(50), S3 VARCHAR(50), S4 VARCHAR(50), S5 VARCHAR(50),
      T1 DATETIME, T2 DATETIME, T3 DATETIME, T4 DATETIME, T5 DATETIME);
    BEGIN;
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
    INSERT INTO T SELECT i, i, i * 2, i % 97, -i, i * 0.5, i / 3.0, i * 1.25, 1.0 / i, i % 13 + 0.1,
      printf('CODE%06d', i), printf('名称%d', i), printf('备注 %d 行', i % 1000), 'fixed text',
      printf('%x', i * 7919),
      strftime('%Y-%m-%d %H:%M:%S', '2020-01-01', '+' || i || ' minutes'),
      strftime('%Y-%m-%d %H:%M:%S', '2021-06-01', '+' || i || ' seconds'),
      '1901-01-01 00:00:00',
      strftime('%Y-%m-%d %H:%M:%S', '2024-01-01', '+' || (i % 365) || ' days'),
      strftime('%Y-%m-%d %H:%M:%S', '2000-02-29', '+' || i || ' hours')
    FROM n;
    COMMIT;
  )";
  char* msg = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) std::fprintf(stderr, "cannot build the bench file: %s\n", msg ? msg : "?");
  sqlite3_free(msg);
  sqlite3_close(db);
  return rc == SQLITE_OK;
}

// A libpq connection with the parameters given (empty ones left out).
inline PGconn* PgConnect(const QString& host, const QString& port, const QString& user, const QString& password,
                         const QString& database) {
  const QByteArray h = host.toUtf8(), p = port.toUtf8(), u = user.toUtf8(), w = password.toUtf8(), d = database.toUtf8();
  std::vector<const char*> k, v;
  auto add = [&](const char* key, const QByteArray& value) {
    if (value.isEmpty()) return;
    k.push_back(key);
    v.push_back(value.constData());
  };
  add("host", h);
  add("port", p);
  add("user", u);
  add("password", w);
  add("dbname", d);
  k.push_back(nullptr);
  v.push_back(nullptr);
  return PQconnectdbParams(k.data(), v.data(), 0);
}

// The medians of several runs taken in turns (a, b, c, a, b, c, ...) after one warming round, in
// milliseconds: the sides of a comparison share the machine's load of the moment, so that a busy
// machine moves their ratio little.
inline std::vector<double> InterleavedMediansMs(int repeats, const std::vector<std::function<void()>>& runs) {
  std::vector<std::vector<double>> ms(runs.size());
  for (int i = 0; i <= repeats; ++i)
    for (size_t r = 0; r < runs.size(); ++r) {
      QElapsedTimer t;
      t.start();
      runs[r]();
      if (i > 0) ms[r].push_back(t.nsecsElapsed() / 1e6);
    }
  std::vector<double> medians;
  for (std::vector<double>& m : ms) {
    std::sort(m.begin(), m.end());
    medians.push_back(m.empty() ? 0 : m[m.size() / 2]);
  }
  return medians;
}

// Remembers each benchmark's time per iteration so that main can print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
        times[r.run_name.function_name] = r.GetAdjustedRealTime();
        cpuTimes[r.run_name.function_name] = r.GetAdjustedCPUTime();
      }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
  // CPU time per iteration: steadier than the wall clock on a busy machine.
  std::map<std::string, double> cpuTimes;

  // Prints "<rows> rows x <cols> columns<where>: <slow> t ms, <fast> t ms, ratio r (goal <= g) OK"
  // for two runs that both finished (with withCpu, the CPU-time ratio on a second line).
  void PrintRatio(const char* slowRun, const char* slowLabel, const char* fastRun,
                  const char* fastLabel, double goal, int rows, int cols, bool withCpu,
                  const char* where = "") const {
    const auto slow = times.find(slowRun);
    const auto fast = times.find(fastRun);
    if (slow == times.end() || fast == times.end() || fast->second <= 0) return;
    const double ratio = slow->second / fast->second;
    std::printf("\n%d rows x %d columns%s: %s %.1f ms, %s %.1f ms, ratio %.2f (goal <= %.2f) %s\n",
                rows, cols, where, slowLabel, slow->second, fastLabel, fast->second, ratio, goal,
                ratio <= goal ? "OK" : "TOO SLOW");
    if (!withCpu) return;
    const auto cpuSlow = cpuTimes.find(slowRun);
    const auto cpuFast = cpuTimes.find(fastRun);
    if (cpuSlow != cpuTimes.end() && cpuFast != cpuTimes.end() && cpuFast->second > 0)
      std::printf("CPU time: %s %.1f ms, %s %.1f ms, ratio %.2f\n", slowLabel, cpuSlow->second,
                  fastLabel, cpuFast->second, cpuSlow->second / cpuFast->second);
  }
};

}  // namespace benchdata
