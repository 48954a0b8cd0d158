// A delaying relay for benchmarks: a server "in another room" on loopback.
//
// Listens on a loopback port of its own and forwards every connection to a target port on
// loopback (the throwaway server's). Each chunk read from one side is held back for half the
// wanted round trip before it is written to the other side, so a statement and its answer
// together cost one round trip more than loopback does. Chunks keep their order in each
// direction, and a chunk that arrives while an earlier one waits keeps its own due time, as on a
// real link: the delay is latency, not a limit on bandwidth.
//
// One thread and poll(); no privileges and no traffic control, so it runs where netem does not.
// Destroying the object stops the thread and closes every connection.
//
// Header only: every .cpp in bench/ is a benchmark program of its own.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <list>
#include <string>
#include <thread>
#include <vector>

namespace qxbench {

class DelayRelay {
 public:
  // Forwards 127.0.0.1:port() to 127.0.0.1:targetPort, each direction delayed by half of
  // roundTripMs. port() is 0 when the listening socket could not be made.
  explicit DelayRelay(int targetPort, double roundTripMs = 10.0)
      : target_(targetPort), roundTripMs_(roundTripMs),
        half_(std::chrono::nanoseconds(static_cast<long long>(roundTripMs * 1e6 / 2))) {
    if (!listenOnLoopback() || ::pipe(wake_) != 0) {
      closeAll();
      return;
    }
    setNonBlocking(wake_[0]);
    thread_ = std::thread([this] { run(); });
  }

  ~DelayRelay() {
    stop_ = true;
    if (wake_[1] >= 0) {
      const char c = 0;
      [[maybe_unused]] const ssize_t n = ::write(wake_[1], &c, 1);
    }
    if (thread_.joinable()) thread_.join();
    closeAll();
  }

  DelayRelay(const DelayRelay&) = delete;
  DelayRelay& operator=(const DelayRelay&) = delete;

  int port() const { return port_; }
  double roundTripMs() const { return roundTripMs_; }

 private:
  using Clock = std::chrono::steady_clock;

  // One direction of a connection: what was read from `from`, waiting to be written to `to`.
  struct Chunk {
    Clock::time_point due;
    std::string bytes;  // empty: the sender closed its side (passed on when due)
    size_t sent = 0;
  };
  struct Direction {
    int from = -1, to = -1;
    std::deque<Chunk> queue;
    bool readDone = false;   // `from` said end of file; nothing more is read
    bool writeDone = false;  // the end was passed on to `to`
  };
  struct Pair {
    Direction up, down;  // client to server, server to client
    bool broken = false;
  };

  static void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }
  static void noDelay(int fd) {
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  static sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
  }

  bool listenOnLoopback() {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listen_ < 0) return false;
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 64) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return false;
    setNonBlocking(listen_);
    port_ = ntohs(a.sin_port);
    return true;
  }

  void closeAll() {
    for (Pair& p : pairs_) closePair(p);
    pairs_.clear();
    for (int* fd : {&listen_, &wake_[0], &wake_[1]})
      if (*fd >= 0) {
        ::close(*fd);
        *fd = -1;
      }
  }
  static void closePair(Pair& p) {
    if (p.up.from >= 0) ::close(p.up.from);
    if (p.up.to >= 0) ::close(p.up.to);
    p.up.from = p.up.to = p.down.from = p.down.to = -1;
  }

  void accept() {
    for (;;) {
      const int client = ::accept(listen_, nullptr, nullptr);
      if (client < 0) return;
      const int server = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a = loopback(target_);
      // A blocking connect: on loopback it answers at once, and the relay has nothing else due
      // that a moment's wait would move noticeably.
      if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(client);
        if (server >= 0) ::close(server);
        continue;
      }
      for (int fd : {client, server}) {
        setNonBlocking(fd);
        noDelay(fd);
      }
      Pair p;
      p.up.from = p.down.to = client;
      p.up.to = p.down.from = server;
      pairs_.push_back(std::move(p));
    }
  }

  // Reads what `d.from` has; false when the connection broke.
  bool readSide(Direction& d) {
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(d.from, buf, sizeof buf);
      if (n > 0) {
        d.queue.push_back({Clock::now() + half_, std::string(buf, static_cast<size_t>(n))});
        continue;
      }
      if (n == 0) {
        d.readDone = true;
        d.queue.push_back({Clock::now() + half_, std::string()});
        return true;
      }
      return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }
  }

  // Writes the chunks that are due, in order; false when the connection broke.
  bool writeSide(Direction& d, Clock::time_point now) {
    while (!d.queue.empty() && d.queue.front().due <= now) {
      Chunk& c = d.queue.front();
      if (c.bytes.empty()) {
        ::shutdown(d.to, SHUT_WR);
        d.writeDone = true;
        d.queue.pop_front();
        continue;
      }
      const ssize_t n = ::send(d.to, c.bytes.data() + c.sent, c.bytes.size() - c.sent, MSG_NOSIGNAL);
      if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
      c.sent += static_cast<size_t>(n);
      if (c.sent < c.bytes.size()) return true;  // the socket is full: wait for POLLOUT
      d.queue.pop_front();
    }
    return true;
  }

  static bool blockedOnWrite(const Direction& d, Clock::time_point now) {
    return !d.queue.empty() && d.queue.front().due <= now;
  }

  void run() {
    std::vector<pollfd> fds;
    std::vector<Direction*> dirs;  // the direction each entry after the first two reads or writes
    while (!stop_) {
      const Clock::time_point now = Clock::now();
      Clock::time_point next = Clock::time_point::max();
      fds.clear();
      dirs.clear();
      fds.push_back({listen_, POLLIN, 0});
      fds.push_back({wake_[0], POLLIN, 0});
      for (Pair& p : pairs_)
        for (Direction* d : {&p.up, &p.down}) {
          if (!d->readDone) {
            fds.push_back({d->from, POLLIN, 0});
            dirs.push_back(d);
          }
          if (blockedOnWrite(*d, now)) {
            fds.push_back({d->to, POLLOUT, 0});
            dirs.push_back(d);
          } else if (!d->queue.empty()) {
            next = std::min(next, d->queue.front().due);
          }
        }
      timespec wait{1, 0};
      if (next != Clock::time_point::max()) {
        const auto ns = std::max<long long>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(next - now).count());
        wait = {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
      }
      if (::ppoll(fds.data(), fds.size(), &wait, nullptr) < 0 && errno != EINTR) break;
      if (stop_) break;
      if (fds[0].revents & POLLIN) accept();
      for (size_t i = 2; i < fds.size(); ++i) {
        Direction* d = dirs[i - 2];
        if (fds[i].events == POLLIN && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) && !readSide(*d))
          markBroken(d);
      }
      const Clock::time_point after = Clock::now();
      for (Pair& p : pairs_)
        if (!p.broken && (!writeSide(p.up, after) || !writeSide(p.down, after))) p.broken = true;
      for (auto it = pairs_.begin(); it != pairs_.end();) {
        const bool done = it->up.writeDone && it->down.writeDone;
        if (it->broken || done) {
          closePair(*it);
          it = pairs_.erase(it);
        } else {
          ++it;
        }
      }
    }
  }

  void markBroken(Direction* d) {
    for (Pair& p : pairs_)
      if (&p.up == d || &p.down == d) p.broken = true;
  }

  int target_;
  double roundTripMs_;
  Clock::duration half_;
  int port_ = 0;
  int listen_ = -1;
  int wake_[2] = {-1, -1};
  std::list<Pair> pairs_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace qxbench
