/*
 * Performs one blocking libcurl GET and returns its outcome as a Result. Get picks the thread:
 * with no QCoreApplication the transfer runs on the caller's, otherwise on a worker while a local
 * loop spins. Perform gathers the body in a Transfer through WriteBody and hands it over only on a
 * 2xx status.
 */
#include "platform/os/HttpGet.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <mutex>

namespace httpget {
namespace {

void EnsureCurlGlobal() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  QByteArray body;
  qsizetype maxBytes = 0;
  bool tooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // A body of exactly maxBytes passes: with a limit of 10 and 8 held, 2 more bytes fit but 3 stop
  // the transfer.
  if (t->body.size() + qsizetype(n) > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  t->body.append(data, qsizetype(n));
  return n;
}

Result Perform(const QByteArray& url, int timeoutMs, qsizetype maxBytes) {
  Result r;
  EnsureCurlGlobal();
  CURL* curl = curl_easy_init();
  if (!curl) {
    r.error = QStringLiteral("curl_easy_init failed");
    return r;
  }
  Transfer t;
  t.maxBytes = maxBytes;
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
  // Zero would mean no timeout to curl, so non-positive values become 1 ms.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeoutMs > 0 ? timeoutMs : 1));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
  curl_easy_cleanup(curl);
  // Tested before rc, which in this case holds only curl's generic write error.
  if (t.tooLarge) {
    r.error = QStringLiteral("answer larger than %1 bytes").arg(maxBytes);
  } else if (rc != CURLE_OK) {
    r.error = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
  } else if (r.status < 200 || r.status > 299) {
    r.error = QStringLiteral("HTTP status %1").arg(r.status);
  } else {
    r.ok = true;
    r.body = std::move(t.body);
  }
  return r;
}

}  // namespace

Result Get(const QString& url, int timeoutMs, qsizetype maxBytes) {
  const QByteArray encoded = url.toUtf8();
  if (!QCoreApplication::instance()) return Perform(encoded, timeoutMs, maxBytes);
  Result result;
  QEventLoop loop;
  std::atomic<bool> finished{false};
  QThread* worker = QThread::create([&] {
    result = Perform(encoded, timeoutMs, maxBytes);
    finished = true;
  });
  QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  // The quit is queued to this thread, so a worker ending just after this test still ends the
  // loop.
  if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
  // The flag is set before the thread has ended, and deleting a running QThread aborts the
  // program.
  worker->wait();
  delete worker;
  return result;
}

}  // namespace httpget
