#pragma once
// The loopback FTP server that scripts/ftptest.sh starts (QX_FTP_HOST, QX_FTP_PORT, QX_FTP_USER,
// QX_FTP_PWD, QX_FTP_DIR; the served folder is $QX_FTP_DIR/root). Without one the tests that need
// it are skipped, except under CI (CI=true), where they fail. A second server on the same
// folder can be started and killed to cut a transfer off.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "attach/clsFTP.h"

namespace ftptest {

inline QString Env(const char* name) { return qEnvironmentVariable(name); }
inline bool ServerGiven() { return !Env("QX_FTP_HOST").isEmpty() && !Env("QX_FTP_PORT").isEmpty(); }
inline QString Root() { return Env("QX_FTP_DIR") + QStringLiteral("/root"); }

#define QX_REQUIRE_FTP_SERVER()                                                        \
  do {                                                                                 \
    if (!ftptest::ServerGiven()) {                                                     \
      if (qEnvironmentVariable("CI") == QLatin1String("true"))                         \
        FAIL() << "no FTP server given under CI (scripts/ftptest.sh start)";          \
      GTEST_SKIP() << "no FTP server given (QX_FTP_HOST/QX_FTP_PORT)";                 \
    }                                                                                  \
  } while (0)

// Sets the object up for the test server and connects.
inline qint32 ConnectTo(clsFTP& ftp, qint32 port = 0) {
  ftp.SetHost(Env("QX_FTP_HOST"));
  ftp.SetPort(port ? port : Env("QX_FTP_PORT").toInt());
  ftp.SetUser(Env("QX_FTP_USER"));
  ftp.SetPassword(Env("QX_FTP_PWD"));
  return ftp.Connect();
}

// A folder of its own under the served root for one test, removed afterwards.
class Scratch {
 public:
  explicit Scratch(const QString& name) : name_(name) {
    QDir(Root() + QLatin1Char('/') + name_).removeRecursively();
  }
  ~Scratch() { QDir(Root() + QLatin1Char('/') + name_).removeRecursively(); }
  QString remote(const QString& rest = {}) const { return rest.isEmpty() ? name_ : name_ + QLatin1Char('/') + rest; }
  QString local(const QString& rest = {}) const { return Root() + QLatin1Char('/') + remote(rest); }

 private:
  QString name_;
};

// One more server process on the same folder and user, which a test may kill.
class SecondServer {
 public:
  SecondServer() {
    port_ = loopbackPort(0);
    proc_.setProcessChannelMode(QProcess::MergedChannels);
    proc_.start(Env("QX_FTP_PYTHON").isEmpty() ? QStringLiteral("/usr/bin/python3") : Env("QX_FTP_PYTHON"),
                {"-m", "pyftpdlib", "-i", "127.0.0.1", "-p", QString::number(port_), "-w", "-d", Root(), "-u",
                 Env("QX_FTP_USER"), "-P", Env("QX_FTP_PWD")});
    for (int i = 0; i < 100; ++i) {
      if (loopbackPort(port_) == port_) return;
      QThread::msleep(50);
    }
  }
  ~SecondServer() { Kill(); }
  quint16 Port() const { return port_; }
  void Kill() {
    if (proc_.state() != QProcess::NotRunning) {
      proc_.kill();
      proc_.waitForFinished(5000);
    }
  }

 private:
  // port 0: binds a free loopback port and gives its number; otherwise connects to the port
  // and gives it back when something listens there.
  static quint16 loopbackPort(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    quint16 result = 0;
    if (port == 0) {
      socklen_t len = sizeof a;
      if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
          ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        result = ntohs(a.sin_port);
    } else if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      result = port;
    }
    ::close(fd);
    return result;
  }
  QProcess proc_;
  quint16 port_ = 0;
};

inline QByteArray Bytes(int n, int seed = 7) {
  QByteArray b(n, Qt::Uninitialized);
  for (int i = 0; i < n; ++i) b[i] = char((i * 131 + seed * 17 + i / 251) & 0xFF);
  return b;
}

inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace ftptest
