#pragma once
// The PostgreSQL server of the server-edition tests, named by the environment (QX_PG_HOST,
// QX_PG_PORT, QX_PG_USER, optional QX_PG_PASSWORD; scripts/test.sh starts a throwaway one).
// Without one the tests that need it are skipped, except under CI (CI=true), where they fail.
// Databases are made, filled and dropped straight through libpq, so that the fixtures do not
// depend on the code under test.
#include <gtest/gtest.h>

#include <QString>

#include "platform/db/DataLink.h"

struct pg_conn;

struct PgServer {
  QString host, port, user, password;
  bool given() const { return !host.isEmpty() || !port.isEmpty(); }
  // The server as the program's settings write it: "host:port".
  QString source() const { return port.isEmpty() ? host : host + QLatin1Char(':') + port; }
  // Points a server-edition DataLink at one of the server's databases (empty: the server's
  // own); does not open it.
  void pointAt(DataLink& link, const QString& database) const;
  static PgServer FromEnvironment();
};

// True when a server is given; without one under CI the test fails here.
bool PgServerGiven();
// Skips the test when no server is given (and fails it under CI).
#define QX_REQUIRE_PG_SERVER()                                              \
  do {                                                                      \
    if (!PgServerGiven()) {                                                 \
      GTEST_SKIP() << "no PostgreSQL server given (QX_PG_HOST/QX_PG_PORT)"; \
    }                                                                       \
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
  // The first column of the first row as text (Null or no row: a null QString); sets *error
  // (when given) to the server's message on failure, else clears it.
  QString scalar(const QString& sql, QString* error = nullptr);

 private:
  pg_conn* conn_ = nullptr;
  QString error_;
};

// A database made for a test (unique lower-case name, dropped with the object).
class PgScratchDb {
 public:
  enum Content {
    Empty,
    // What the server edition's schema scripts put in every database first: the citext
    // extension and the yesno and currency domains.
    ServerTypes,
    // A server data file as the data-file manager makes one: the shipped data-file script.
    ShippedDataFile,
  };
  // prefix names it; the name gets the process id and a counter.
  explicit PgScratchDb(const QString& prefix, Content content = Empty);
  ~PgScratchDb();
  PgScratchDb(const PgScratchDb&) = delete;
  PgScratchDb& operator=(const PgScratchDb&) = delete;

  const QString& name() const { return name_; }
  QString error() const { return error_; }  // empty when it was made

 private:
  QString name_, error_;
};

// A login role made for a test, named per run as the test databases are (the prefix, the
// process id and a counter: two suites on one server never share one), dropped with the object
// (also when the test failed), with what it was granted in `database`.
class PgScratchRole {
 public:
  PgScratchRole(const QString& prefix, const QString& database);
  ~PgScratchRole();
  PgScratchRole(const PgScratchRole&) = delete;
  PgScratchRole& operator=(const PgScratchRole&) = delete;

  const QString& name() const { return name_; }
  QString error() const { return error_; }  // empty when it was made

 private:
  QString name_, database_, error_;
};

// Drops a database if it is there (ending its sessions); empty on success.
QString PgDropDatabase(const QString& name);
// True when the server has a database of that name.
bool PgDatabaseExists(const QString& name);
// A file as text (UTF-8).
QString PgReadText(const QString& path);

// The run's database: made (with the server types) when a test first asks for it, dropped
// after the last test of the program. Empty when it could not be made.
QString PgTestDatabase();
QString PgTestSetupError();

// Runs SQL (several statements allowed) on the run's database. Adds a test failure and returns
// false when the server refuses.
bool PgFixtureExec(const QString& sql);
// The first column of the first row of a query on the run's database, as text (Null: a null
// QString); a failing query adds a test failure.
QString PgFixtureScalar(const QString& sql);

// A test on the run's database: skipped without a server, `db` connected by SetUp.
class PgTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Points a DataLink at the run's database (or another one) and opens it.
  void connect(DataLink& link, const QString& database = QString());
  // The program's globals, parameters and settings as at its start.
  void resetProgramState();
  // gSys.DB: a new link to the run's database, opened, with the program on the server edition
  // (gSys.DBType 1), as a server login leaves them.
  void connectProgramDb();

  PgServer server;
  DataLink db;  // connected by SetUp
};
