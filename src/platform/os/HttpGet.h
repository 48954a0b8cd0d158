#pragma once
// HTTP(S) downloads for pictures and files kept on a web server. The transfer runs on a worker
// thread while the caller waits in a local event loop, so windows keep painting; user input is
// not processed meanwhile (the caller's state cannot change under it).
#include <QByteArray>
#include <QString>

namespace httpget {

struct Result {
  bool ok = false;     // a 2xx answer was read completely
  long status = 0;     // the final HTTP status, 0 when no answer came
  QByteArray body;
  QString error;       // why it failed, for the log
};

// GET of an http or https address, following up to three redirects; gives up after timeoutMs
// and refuses bodies larger than maxBytes.
Result Get(const QString& url, int timeoutMs, qsizetype maxBytes = 64 * 1024 * 1024);

}  // namespace httpget
