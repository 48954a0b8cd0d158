#pragma once
// What the benchmarks share: the benchmark table (a SQLite file with one table T of 100,000
// rows: ID, 4 INTEGER, 5 DOUBLE, 5 VARCHAR(50), 5 DATETIME columns), a reporter that keeps
// each benchmark's time so that main can print the ratio of two, sides taken in alternating
// pairs with the median of their ratios, a file dropped from the page cache, and the mark of a
// wrong result that makes the run fail.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cerrno>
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

// A part of a benchmark that cannot run here (a tool or a peer library missing), said in the
// one form the check reads: "SKIPPED: <why>".
inline void Skipped(const QString& why) { std::printf("SKIPPED: %s\n", why.toUtf8().constData()); }

// The quick setting of `scripts/bench.sh --check` (QX_BENCH_QUICK=1): smaller files and fewer
// repetitions, with the same goals.
inline bool Quick() { return qEnvironmentVariableIntValue("QX_BENCH_QUICK") != 0; }
inline int Sized(int full, int quick) { return Quick() ? quick : full; }

// Every figure of every benchmark is printed in one form, the one the check reads:
//   "  <label>: <detail>, ratio R (goal <= G) OK"  (or "TOO SLOW" when R is over G)
// A comparison's ratio is its time over the bare work's; an absolute goal is a ratio to it
// ("ratio 0.53 (goal <= 1.00, that is 150 MB)"). A comparison without a time on either side
// did not measure the work: a wrong result.
inline void PrintFigure(const QString& label, const QString& detail, double ratio, double goal,
                        const QString& goalNote = QString()) {
  std::printf("  %s: %s%sratio %.2f (goal <= %.2f%s) %s\n", label.toUtf8().constData(), detail.toUtf8().constData(),
              detail.isEmpty() ? "" : ", ", ratio, goal, goalNote.toUtf8().constData(),
              ratio <= goal ? "OK" : "TOO SLOW");
}

// "<label>: <ours> t ms, <bare> t ms, ratio R (goal <= G)": a time beside the bare work's.
inline void PrintComparison(const QString& label, const char* ours, double oursMs, const char* bare, double bareMs,
                            double goal) {
  if (!(oursMs > 0) || !(bareMs > 0))
    FailResult(label.toUtf8().constData(), QStringLiteral("a side has no time (%1 ms, %2 ms)").arg(oursMs).arg(bareMs));
  PrintFigure(label, QStringLiteral("%1 %2 ms, %3 %4 ms").arg(QLatin1String(ours)).arg(oursMs, 0, 'f', oursMs < 1 ? 4 : 2)
                         .arg(QLatin1String(bare)).arg(bareMs, 0, 'f', bareMs < 1 ? 4 : 2),
              bareMs > 0 ? oursMs / bareMs : 0, goal);
}

// "<label>: v <unit>, ratio v/limit (goal <= 1.00, that is <limit> <unit>)": a figure with a
// limit of its own (a time, a memory growth).
inline void PrintLimit(const QString& label, double value, double limit, const char* unit) {
  PrintFigure(label, QStringLiteral("%1 %2").arg(value, 0, 'f', 2).arg(QLatin1String(unit)), value / limit, 1.0,
              QStringLiteral(", that is %1 %2").arg(limit).arg(QLatin1String(unit)));
}

// "<label>: round trips N (goal <= G) OK" (or "TOO MANY"): the server round trips of one
// action, counted by the connection itself (DataLink::RoundTrips), so no load of the machine
// moves the figure. The check reads it as it reads a ratio.
inline void PrintRoundTrips(const QString& label, quint64 trips, quint64 goal) {
  std::printf("  %s: round trips %llu (goal <= %llu) %s\n", label.toUtf8().constData(),
              static_cast<unsigned long long>(trips), static_cast<unsigned long long>(goal),
              trips <= goal ? "OK" : "TOO MANY");
}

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

// A file of /proc as text (empty when it cannot be read).
inline std::string ProcText(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
  }
  return text;
}

// A process's parent ("pid (comm) state ppid ..."; the name may hold spaces), -1 when unknown.
inline int ProcParent(int pid) {
  const std::string stat = ProcText("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close == std::string::npos || close + 3 >= stat.size() ? -1 : std::atoi(stat.c_str() + close + 3);
}

// The server process of conn's session when it runs on this machine, else 0 with *why saying
// why not. The session's number as the server names it (PQbackendPID) is a process of this
// machine only when the server runs here beside the benchmark, not on another computer nor in
// a container (whose process numbers are its own): the number must name a postgres process
// that holds the server's end of conn itself. On a socket file the server's end is its
// postmaster's (the peer's credentials) and the session is its child; on TCP the session holds
// the socket whose ports are conn's, the other way round.
inline int LocalServerProcess(PGconn* conn, std::string* why) {
  const int pid = PQbackendPID(conn);
  const std::string proc = "/proc/" + std::to_string(pid);
  if (pid <= 0 || ProcText(proc + "/comm") != "postgres\n") {
    *why = "the server's session is no postgres process of this machine";
    return 0;
  }
  const int fd = PQsocket(conn);
  sockaddr_storage ours{}, peer{};
  socklen_t oursLen = sizeof ours, peerLen = sizeof peer;
  if (fd < 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&ours), &oursLen) != 0 ||
      getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) {
    *why = "the connection's socket cannot be read";
    return 0;
  }
  if (peer.ss_family == AF_UNIX) {
    ucred cred{};
    socklen_t credLen = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &credLen) == 0 && cred.pid > 0 && cred.pid == ProcParent(pid))
      return pid;
    *why = "the server on the socket file is not the parent of a session process of this machine";
    return 0;
  }
  auto portOf = [](const sockaddr_storage& a) {
    return a.ss_family == AF_INET6 ? ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port)
                                   : ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
  };
  // The sockets whose local port is the server's and whose remote port is ours ("sl local rem
  // st ... uid timeout inode" in hexadecimal ports), and then whether the session holds one.
  const unsigned serverPort = portOf(peer), ourPort = portOf(ours);
  std::vector<std::string> inodes;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    const std::string text = ProcText(table);
    size_t at = text.find('\n');
    while (at != std::string::npos && at + 1 < text.size()) {
      const size_t end = text.find('\n', at + 1);
      char local[64] = {}, remote[64] = {};
      unsigned long inode = 0;
      if (std::sscanf(text.c_str() + at + 1, " %*s %63s %63s %*s %*s %*s %*s %*s %*s %lu", local, remote, &inode) == 3) {
        const char* lp = std::strrchr(local, ':');
        const char* rp = std::strrchr(remote, ':');
        if (lp && rp && std::strtoul(lp + 1, nullptr, 16) == serverPort && std::strtoul(rp + 1, nullptr, 16) == ourPort)
          inodes.push_back("socket:[" + std::to_string(inode) + "]");
      }
      at = end;
    }
  }
  if (DIR* dir = opendir((proc + "/fd").c_str())) {
    bool held = false;
    while (dirent* e = readdir(dir)) {
      char target[128] = {};
      const std::string link = proc + "/fd/" + e->d_name;
      if (readlink(link.c_str(), target, sizeof target - 1) > 0 &&
          std::find(inodes.begin(), inodes.end(), std::string(target)) != inodes.end())
        held = true;
    }
    closedir(dir);
    if (held) return pid;
  }
  *why = inodes.empty() ? "the server's end of the connection is not on this machine"
                        : "the server's end of the connection is not held by its session's process";
  return 0;
}

// Puts the server's sessions of conn's database (the program's and the bare loop's, opened
// before this) on one CPU, for the pairs measured next. On a virtual machine a CPU's pace moves
// with what the host runs beside it, and a session keeps to the CPU it runs on: two sessions of
// one server were seen 1.5 x apart in pace for a whole run (the same far page 52 ms on one, 34 ms
// on the other), one way round in one run and the other way round in the next, so that a pair's
// ratio was the two CPUs' and not the program's. On one CPU both sides of a pair, moments apart,
// meet the same pace. The CPU is one the server may run on (its session's CPU set) and, where it
// has another, not the one the benchmark runs on. Only processes of this machine's server of
// conn are moved (see LocalServerProcess): a server elsewhere names numbers that are other
// processes here. Moving them needs the right to (root). A line says where the sessions went, or
// why nothing was moved. Parallel workers, started per statement, are not moved.
inline void PinServerSessions(PGconn* conn) {
  auto notMoved = [](const std::string& why) {
    std::printf("  (the server's sessions were not moved to one CPU: %s)\n", why.c_str());
  };
  std::string why;
  const int own = LocalServerProcess(conn, &why);
  if (own == 0) return notMoved(why);
  // The sessions of the database that are children of the same server as conn's.
  const int server = ProcParent(own);
  PGresult* r = PQexec(conn,
                       "select pid from pg_stat_activity where datname = current_database() "
                       "and backend_type = 'client backend'");
  std::vector<int> pids;
  if (PQresultStatus(r) == PGRES_TUPLES_OK)
    for (int i = 0; i < PQntuples(r); ++i) {
      const int pid = std::atoi(PQgetvalue(r, i, 0));
      if (pid == own || (server > 0 && ProcParent(pid) == server)) pids.push_back(pid);
    }
  PQclear(r);
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(own, sizeof allowed, &allowed) != 0) return notMoved(std::strerror(errno));
  const int here = sched_getcpu();
  // The first of the server's CPUs from half the machine round from the benchmark's on; the
  // benchmark's own only when the server has no other.
  int chosen = -1;
  const int count = std::min(int(sysconf(_SC_NPROCESSORS_CONF)), CPU_SETSIZE);
  for (int step = 0; step < count && chosen < 0; ++step) {
    const int cpu = (std::max(here, 0) + count / 2 + step) % count;
    if (CPU_ISSET(cpu, &allowed) && cpu != here) chosen = cpu;
  }
  if (chosen < 0 && here >= 0 && CPU_ISSET(here, &allowed)) chosen = here;
  if (chosen < 0) return notMoved("the server's CPU set is empty");
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(chosen, &one);
  for (size_t i = 0; i < pids.size(); ++i)
    if (sched_setaffinity(pids[i], sizeof one, &one) != 0) {
      if (i == 0) return notMoved(std::strerror(errno));
      std::printf("  (%zu of the server's %zu sessions put on CPU %d, the others not: %s)\n", i, pids.size(), chosen,
                  std::strerror(errno));
      return;
    }
  std::printf("  (the server's %zu sessions put on CPU %d)\n", pids.size(), chosen);
}

// The IDs of this process's threads.
inline std::vector<int> OwnThreads() {
  std::vector<int> tids;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* e = readdir(dir))
      if (const int tid = std::atoi(e->d_name); tid > 0) tids.push_back(tid);
    closedir(dir);
  }
  std::sort(tids.begin(), tids.end());
  return tids;
}

// A list window on a data file counts its list on a thread of its own (its data link's count
// thread) while the page is read and shown on the window's thread; the bare loop counts and reads
// on its one thread. On a virtual machine CPUs differ in pace for the same reads, and which ones
// changes from minute to minute (two of eight read a cached data file 1.4 x slower than the rest,
// later two others), while a thread keeps to its CPU: with the count thread on a slow CPU and the
// benchmark's thread on a fast one a pair's ratio was the two CPUs' (the same code: 1.51 in one
// run, 0.59 in the next). So the benchmark's thread keeps to one CPU, the count thread to
// another, and the bare loop counts on the count thread's CPU and reads its page on its own: each
// part of the work meets one CPU on both sides, moments apart, and the window keeps its count
// beside its page.
class CountCpus {
 public:
  // Runs start, which opens the first list counted ahead (the count thread starts with it), and
  // puts the threads it started on one CPU and this thread on another. A line says where they
  // went, or why nothing was moved.
  void Place(const std::function<void()>& start) {
    const std::vector<int> before = OwnThreads();
    start();
    std::vector<int> started;
    for (const int tid : OwnThreads())
      if (!std::binary_search(before.begin(), before.end(), tid)) started.push_back(tid);
    auto notMoved = [](const char* why) { std::printf("  (the count thread was not given a CPU of its own: %s)\n", why); };
    if (started.empty()) return notMoved("the first list started no thread");
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return notMoved(std::strerror(errno));
    const int here = sched_getcpu();
    int other = -1;
    for (int step = 1; step < CPU_SETSIZE && other < 0; ++step)
      if (const int cpu = (std::max(here, 0) + step) % CPU_SETSIZE; CPU_ISSET(cpu, &allowed) && cpu != here) other = cpu;
    if (here < 0 || other < 0) return notMoved("fewer than two CPUs");
    for (const int tid : started)
      if (!Keep(tid, other)) return notMoved(std::strerror(errno));
    if (!Keep(0, here)) return notMoved(std::strerror(errno));
    page_ = here;
    count_ = other;
    std::printf("  (the benchmark's thread kept to CPU %d; the list's count thread, and the bare loop's counts, to CPU %d)\n",
                page_, count_);
  }

  // Runs a bare count on the count thread's CPU, then comes back (as it is where nothing was
  // placed).
  void OnCountCpu(const std::function<void()>& count) const {
    if (count_ < 0) return count();
    Keep(0, count_);
    count();
    Keep(0, page_);
  }

 private:
  static bool Keep(int tid, int cpu) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    return sched_setaffinity(tid, sizeof one, &one) == 0;
  }

  int page_ = -1, count_ = -1;
};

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

// A program side ("ours") and its bare side measured in alternating pairs. Pair i runs setup(i)
// untimed, then both sides, ours first in odd pairs and the bare side first in even ones; each
// side times its own run and returns milliseconds, so that work it does untimed stays outside.
// The figure is the median of the pairs' ratios (ours / bare): the two runs of a pair are
// moments apart and share the machine's and the server's state of that moment, so a busy
// moment moves one ratio of many instead of one side's median alone, as medians of the sides
// taken apart let it.
//
// Pairs are added until the median is known closely enough that another run gives the same
// figure: until the ratios at ranks n/2 -+ sqrt(n)/2 (a sample median's standard error in ranks,
// whatever the spread of the ratios) lie within `tolerance` on either side of it: two runs' medians
// on a machine in the same state then differ by 0.1 less than once in a hundred. At least
// minPairs, at most maxPairs, and no more once budgetMs went by (a busy machine may stop a
// figure there, its range printed wider). The first warmPairs pairs warm both sides alike (first statements,
// plans, caches, the server's buffers) and are not kept.
struct PairPlan {
  int minPairs = 11;
  int maxPairs = 61;
  double budgetMs = 15000;
  double tolerance = 0.025;
  int warmPairs = 1;
};

// Pairs until the median settles: at least minPairs, at most maxPairs or budgetMs.
inline PairPlan SettlingPairs(int minPairs, int maxPairs, double budgetMs) {
  PairPlan plan;
  plan.minPairs = minPairs;
  plan.maxPairs = maxPairs;
  plan.budgetMs = budgetMs;
  return plan;
}

struct PairedFigure {
  double ours = 0, bare = 0;  // the sides' medians, in milliseconds
  double ratio = 0;           // the median of the pairs' ratios
  double low = 0, high = 0;   // the ratios a standard error below and above the median
  int pairs = 0;              // pairs kept
};

inline double MedianOf(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The ratios a standard error of the median below and above it (see PairPlan).
inline void MedianBounds(std::vector<double> r, double* low, double* high) {
  std::sort(r.begin(), r.end());
  const int n = int(r.size());
  const int reach = int(std::ceil(std::sqrt(double(n)) / 2));
  *low = n ? r[size_t(std::max(0, (n - 1) / 2 - reach))] : 0;
  *high = n ? r[size_t(std::min(n - 1, n / 2 + reach))] : 0;
}

// The paired figure of the two sides' times and their pairs' ratios, pair by pair.
inline PairedFigure PairedOf(const std::vector<double>& ours, const std::vector<double>& bare,
                             const std::vector<double>& ratios) {
  PairedFigure f;
  f.ours = MedianOf(ours);
  f.bare = MedianOf(bare);
  f.ratio = MedianOf(ratios);
  MedianBounds(ratios, &f.low, &f.high);
  f.pairs = int(ratios.size());
  return f;
}

// The same with more than one other side: each round runs ours and every other side, the order
// turning round by round (the last side of one round is the first of the next, the others
// following in turn; two sides alternate, the bare side first in even rounds), and each
// other side gets the median of its rounds' ratios with ours. Rounds are added until every figure
// is known as closely as the plan asks.
// The rounds' times kept (each side's, ours first) go to *rounds when given; only the first
// `settling` other sides' figures are waited for.
inline std::vector<PairedFigure> MeasureInTurns(const PairPlan& plan, const std::function<void(int)>& setup,
                                                const std::function<double(int)>& ours,
                                                const std::vector<std::function<double(int)>>& others,
                                                std::vector<std::vector<double>>* rounds = nullptr,
                                                size_t settling = SIZE_MAX) {
  const size_t sides = others.size() + 1;
  std::vector<std::vector<double>> ms(sides), ratios(others.size());
  std::vector<PairedFigure> figures(others.size());
  QElapsedTimer spent;
  spent.start();
  std::vector<double> t(sides);
  for (int i = 0;; ++i) {
    if (setup) setup(i);
    for (size_t k = 0; k < sides; ++k) {
      const size_t side = (sides - size_t(i) % sides + k + 1) % sides;
      t[side] = side == 0 ? ours(i) : others[side - 1](i);
    }
    if (i < plan.warmPairs) continue;
    for (size_t s = 0; s < sides; ++s) ms[s].push_back(t[s]);
    bool close = true;
    for (size_t o = 0; o < others.size(); ++o) {
      ratios[o].push_back(t[o + 1] > 0 ? t[0] / t[o + 1] : 0);
      MedianBounds(ratios[o], &figures[o].low, &figures[o].high);
      close = close && (o >= settling || figures[o].high - figures[o].low <= 2 * plan.tolerance);
    }
    const int n = int(ms[0].size());
    if (n >= plan.minPairs && (close || n >= plan.maxPairs || spent.elapsed() >= plan.budgetMs)) break;
  }
  for (size_t o = 0; o < others.size(); ++o) figures[o] = PairedOf(ms[0], ms[o + 1], ratios[o]);
  if (rounds) *rounds = ms;
  return figures;
}

inline PairedFigure MeasurePairs(const PairPlan& plan, const std::function<void(int)>& setup,
                                 const std::function<double(int)>& ours, const std::function<double(int)>& bare) {
  return MeasureInTurns(plan, setup, ours, {bare}).front();
}

// A part of ours that has no run of its own (a window's list load, without the window's build):
// each round runs ours whole, ours without the part ("rest") and the bare side, in turns, and
// the part's figure takes the rounds' differences (whole less rest) and their ratios to the
// round's bare time, each a median of the rounds'. A difference of two medians taken apart
// carries each side's busy moments alone, and on a loaded machine came out below zero. Rounds
// are added until the whole's figure settles.
struct WholeAndPart {
  PairedFigure whole;  // ours whole against the bare side
  PairedFigure part;   // its ours: the median of the rounds' differences
  double rest = 0;     // the median of the rest's times
};

inline WholeAndPart MeasureWithPart(const PairPlan& plan, const std::function<void(int)>& setup,
                                    const std::function<double(int)>& whole, const std::function<double(int)>& rest,
                                    const std::function<double(int)>& bare) {
  std::vector<std::vector<double>> rounds;
  WholeAndPart f;
  f.whole = MeasureInTurns(plan, setup, whole, {bare, rest}, &rounds, 1).front();
  std::vector<double> part, ratios;
  for (size_t i = 0; i < rounds[0].size(); ++i) {
    part.push_back(rounds[0][i] - rounds[2][i]);
    ratios.push_back(rounds[1][i] > 0 ? part.back() / rounds[1][i] : 0);
  }
  f.part = PairedOf(part, rounds[1], ratios);
  f.rest = MedianOf(rounds[2]);
  return f;
}

// "<label>: <ours> t ms, <bare> t ms, n pairs, ratio R (goal <= G)": a paired figure, its ratio
// the median of the pairs' (not the ratio of the two medians printed beside it). A part's
// figure (ours a difference, see MeasureWithPart) may be at or below zero when the part costs
// less than the rounds' spread; a run without a time is a wrong result.
inline void PrintPaired(const QString& label, const char* ours, const char* bare, const PairedFigure& f, double goal,
                        bool part = false) {
  if (!(part || f.ours > 0) || !(f.bare > 0))
    FailResult(label.toUtf8().constData(), QStringLiteral("a side has no time (%1 ms, %2 ms)").arg(f.ours).arg(f.bare));
  PrintFigure(label,
              QStringLiteral("%1 %2 ms, %3 %4 ms, %5 pairs (ratios %6-%7 around the median)")
                  .arg(QLatin1String(ours))
                  .arg(f.ours, 0, 'f', f.ours < 1 ? 4 : 2)
                  .arg(QLatin1String(bare))
                  .arg(f.bare, 0, 'f', f.bare < 1 ? 4 : 2)
                  .arg(f.pairs)
                  .arg(f.low, 0, 'f', 2)
                  .arg(f.high, 0, 'f', 2),
              f.ratio, goal);
}

// Remembers each benchmark's time per iteration so that main can print the ratio; a run that
// stopped with an error (a failed operation, a wrong result) is a wrong result of the run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.error_occurred) FailResult(r.benchmark_name().c_str(), QString::fromStdString(r.error_message));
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
  // for two runs (with withCpu, the CPU-time ratio on a second line, without a goal). A run
  // that did not finish is a wrong result.
  void PrintRatio(const char* slowRun, const char* slowLabel, const char* fastRun,
                  const char* fastLabel, double goal, int rows, int cols, bool withCpu,
                  const char* where = "") const {
    const auto slow = times.find(slowRun);
    const auto fast = times.find(fastRun);
    std::printf("\n");
    PrintComparison(QStringLiteral("%1 rows x %2 columns%3").arg(rows).arg(cols).arg(QString::fromUtf8(where)), slowLabel,
                    slow == times.end() ? 0 : slow->second, fastLabel, fast == times.end() ? 0 : fast->second, goal);
    if (!withCpu) return;
    const auto cpuSlow = cpuTimes.find(slowRun);
    const auto cpuFast = cpuTimes.find(fastRun);
    if (cpuSlow != cpuTimes.end() && cpuFast != cpuTimes.end() && cpuFast->second > 0)
      std::printf("CPU time: %s %.1f ms, %s %.1f ms, CPU ratio %.2f\n", slowLabel, cpuSlow->second,
                  fastLabel, cpuFast->second, cpuSlow->second / cpuFast->second);
  }
};

}  // namespace benchdata
