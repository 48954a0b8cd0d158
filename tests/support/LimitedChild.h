#pragma once
// Memory tests: a body run in a forked child whose address space may grow only by a given
// amount, so that a reader that would take gigabytes fails there (bad_alloc, a crash) instead
// of exhausting the machine. Meaningless under AddressSanitizer, which reserves terabytes.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <functional>

// True when the child's body returned true; a crash, an exception or running out of memory is
// false. The limit is `bytes` beyond what the process maps when it forks.
inline bool RunInLimitedChild(qint64 bytes, const std::function<bool()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    QFile statm(QStringLiteral("/proc/self/statm"));
    qint64 mapped = 0;
    if (statm.open(QIODevice::ReadOnly)) mapped = statm.readAll().split(' ').value(0).toLongLong() * getpagesize();
    rlimit limit{rlim_t(mapped + bytes), rlim_t(mapped + bytes)};
    setrlimit(RLIMIT_AS, &limit);
    bool ok = false;
    try {
      ok = body();
    } catch (...) {
      ok = false;
    }
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
