#pragma once
// The PostgreSQL server of the server-edition tests, named by the environment (QX_PG_HOST,
// QX_PG_PORT, QX_PG_USER, optional QX_PG_PASSWORD). Without one the tests that need it are
// skipped, except under CI (CI=true), where they fail. Scratch databases are made and dropped
// straight through libpq, so that the fixtures do not depend on the code under test.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

struct pg_conn;

struct PgServerEnv {
  QString host, port, user, password;
  bool given() const { return !host.isEmpty() || !port.isEmpty(); }
  // The server as the program's settings write it: "host:port".
  QString source() const { return port.isEmpty() ? host : host + QLatin1Char(':') + port; }
  static PgServerEnv FromEnvironment();
};

// True when a server is given; without one under CI the test fails here.
bool PgServerGiven();
// Skips the test when no server is given (and fails it under CI).
#define QX_REQUIRE_PG_SERVER()                                                  \
  do {                                                                          \
    if (!PgServerGiven()) {                                                     \
      GTEST_SKIP() << "no PostgreSQL server given (QX_PG_HOST/QX_PG_PORT)";     \
    }                                                                           \
  } while (0)

// One libpq connection to a database of the server.
class PgScratchConn {
 public:
  explicit PgScratchConn(const QString& database);
  ~PgScratchConn();
  PgScratchConn(const PgScratchConn&) = delete;
  PgScratchConn& operator=(const PgScratchConn&) = delete;

  bool ok() const;
  QString error() const { return error_; }
  // Runs SQL text (several statements allowed); empty on success, else the server's message.
  QString exec(const QString& sql);
  // Every row of the last statement of sql: columns joined by ",", rows by "|" (Null as "<null>").
  // "<error: ...>" when it fails.
  QString rows(const QString& sql);

 private:
  pg_conn* conn_ = nullptr;
  QString error_;
};

// A database made for a test (unique name, dropped with the object).
class PgScratchDb {
 public:
  // prefix names it; the name gets the process id and a counter.
  explicit PgScratchDb(const QString& prefix);
  ~PgScratchDb();
  PgScratchDb(const PgScratchDb&) = delete;
  PgScratchDb& operator=(const PgScratchDb&) = delete;

  const QString& name() const { return name_; }
  QString error() const { return error_; }  // empty when it was made

 private:
  QString name_, error_;
};

// Drops a database if it is there (ending its sessions); empty on success.
QString PgDropDatabase(const QString& name);
// True when the server has a database of that name.
bool PgDatabaseExists(const QString& name);
// A file as text (UTF-8).
QString PgReadText(const QString& path);
