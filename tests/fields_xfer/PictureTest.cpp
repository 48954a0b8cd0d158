// Picture fields: files, web addresses of stored files (a small local server), timeouts.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "XferFixture.h"
#include "fields/mdlFieldXfer.h"

namespace {

// Serves one answer per connection on 127.0.0.1 until stopped; keeps the request lines. With
// silent it accepts and never answers.
class TinyHttpServer {
 public:
  // Port 0 lets the system pick a free port, which getsockname then reads back. The socket already
  // listens before the thread starts, so a client may connect as soon as the constructor returns.
  TinyHttpServer(QByteArray answer, bool silent = false) : answer_(std::move(answer)), silent_(silent) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  // The flag is set first, so that both the accept loop and the silent wait see it; the shutdown
  // then wakes a blocked accept. The join must come before the members go, since the thread uses
  // them.
  ~TinyHttpServer() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  int port() const { return port_; }
  QString base() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
  // Returns a copy made under the lock, because the server thread may be appending at the same
  // moment.
  QList<QByteArray> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  // Handles one connection at a time. The request line is stored before the answer is sent, so a
  // client that has its answer can rely on finding the request in requests().
  void run() {
    while (!stop_) {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      QByteArray req;
      char buf[4096];
      // A header can arrive in several pieces; reading goes on to the blank line that ends it, or
      // until the peer closes or an error occurs.
      while (!req.contains("\r\n\r\n")) {
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, n);
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_ << req.left(req.indexOf("\r\n"));
      }
      // Keeps the connection open without a byte until the server is stopped, so the client can
      // only end the wait by its own timeout.
      if (silent_) {
        while (!stop_) ::usleep(10000);
      } else {
        ::send(c, answer_.constData(), size_t(answer_.size()), MSG_NOSIGNAL);
      }
      ::close(c);
    }
  }

  QByteArray answer_;
  bool silent_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  // Mutable because the const requests() has to lock it.
  mutable std::mutex mutex_;
  QList<QByteArray> requests_;
};

// The unequal sides, 3 by 2, let a test recognise the decoded picture by its size.
QByteArray PngBytes() {
  QImage img(3, 2, QImage::Format_RGB32);
  img.fill(Qt::blue);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

QByteArray OkAnswer(const QByteArray& body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
         QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

TEST(PictureAddress, OnlyThePathIsEncoded) {
  // Pairs of input and expected address. 照 is E7 85 A7 in UTF-8 and becomes %E7%85%A7; a backslash
  // turns into a slash, the query stays as it is, and an existing %20 must not become %2520.
  const std::pair<const char*, const char*> cases[] = {
      {"http://srv:8080/upload/照片 1.png", "http://srv:8080/upload/%E7%85%A7%E7%89%87%201.png"},
      {"http://srv/a%20b.png", "http://srv/a%20b.png"},  // already encoded
      {"http://srv/dir\\x.png?v=1&w=2", "http://srv/dir/x.png?v=1&w=2"},
      {"http://srv", "http://srv"},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(fieldxfer::EncodeUrlPath(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(PictureAddress, ServerAddressOfAStoredFile) {
  ResetParmGlobals();
  for (const auto& [server, want] : std::initializer_list<std::pair<const char*, const char*>>{
           {"files.example:81/", "http://files.example:81/img/a.png"},
           {"https://files.example", "https://files.example/img/a.png"}}) {
    gParmDict.insert(QStringLiteral("ServerHTTP"), QString::fromLatin1(server));
    EXPECT_EQ(fieldxfer::GetHttpUrl(QStringLiteral("img/a.png")), QString::fromLatin1(want));
  }
  ResetParmGlobals();
}

TEST(PictureLoad, FromALocalServerAndWithTimeout) {
  const QByteArray png = PngBytes();
  {
    TinyHttpServer server(OkAnswer(png));
    // Starts as the opposite of the expected result here and in the blocks below, so a loader that
    // never sets the flag fails.
    bool loaded = false;
    const QPixmap pm = fieldxfer::LoadPicturePath(
        QStringLiteral("http://%1/up/%E5%9B%BE.png").arg(server.base()), loaded, 5000);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(pm.size(), QSize(3, 2));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0], QByteArray("GET /up/%E5%9B%BE.png HTTP/1.1"));
  }
  {
    TinyHttpServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    bool loaded = true;
    EXPECT_TRUE(fieldxfer::LoadPicturePath(QStringLiteral("http://%1/x.png").arg(server.base()),
                                           loaded, 5000)
                    .isNull());
    EXPECT_FALSE(loaded);
  }
  {
    // The loader may wait 300 ms; the limit of 4000 ms leaves room for a slow machine and still
    // catches a wait that ignores the timeout.
    TinyHttpServer server({}, true);
    QElapsedTimer t;
    t.start();
    bool loaded = true;
    fieldxfer::LoadPicturePath(QStringLiteral("http://%1/slow.png").arg(server.base()), loaded, 300);
    EXPECT_FALSE(loaded);
    EXPECT_LT(t.elapsed(), 4000);
  }
}

// The record holds a relative path. With ImgSaveMode 1 it is joined to the ServerHTTP address and
// fetched; without that setting these tests expect it to be treated as a file path.
class PictureFieldTest : public FieldPanelTest {
 protected:
  PictureFieldTest() {
    exec(QStringLiteral("Create Table T_Pic (ID INT PRIMARY KEY, ImgUrl VARCHAR(255))"));
    exec(QStringLiteral("Insert Into T_Pic Values (1, 'up/人像.png')"));
    item = add(CtrlPictureBox, "ImgUrl");
  }
  RecordsetPtr record() { return open(QStringLiteral("Select * From T_Pic Where ID=1")); }
  ControlItem* item = nullptr;
};

TEST_F(PictureFieldTest, StoredOnTheServer) {
  TinyHttpServer server(OkAnswer(PngBytes()));
  gParm.ImgSaveMode = 1;
  gParmDict.insert(QStringLiteral("ServerHTTP"), server.base());
  ASSERT_TRUE(mdlControl::SerialAdoRs(panel.get(), record(), true));
  EXPECT_TRUE(item->picBox->HasPicture());
  ASSERT_EQ(server.requests().size(), 1);
  // One load makes exactly one request, with the stored path encoded: 人像 becomes
  // %E4%BA%BA%E5%83%8F.
  EXPECT_EQ(server.requests()[0], QByteArray("GET /up/%E4%BA%BA%E5%83%8F.png HTTP/1.1"));
}

// The two failures differ on purpose: a missing file leaves the old picture, a server error clears
// it. In both cases SerialAdoRs still returns true, so a picture that cannot be had does not fail
// the record's load.
TEST_F(PictureFieldTest, ServerFailureEmptiesTheBoxMissingFileKeepsIt) {
  QPixmap old(2, 2);
  old.fill(Qt::green);
  item->picBox->SetPicture(old);
  // A file path that does not exist: the picture stays.
  ASSERT_TRUE(mdlControl::SerialAdoRs(panel.get(), record(), true));
  EXPECT_TRUE(item->picBox->HasPicture());

  TinyHttpServer server("HTTP/1.0 500 Error\r\n\r\n");
  gParm.ImgSaveMode = 1;
  gParmDict.insert(QStringLiteral("ServerHTTP"), server.base());
  ASSERT_TRUE(mdlControl::SerialAdoRs(panel.get(), record(), true));
  EXPECT_FALSE(item->picBox->HasPicture());
}

}  // namespace
