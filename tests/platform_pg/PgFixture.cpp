/*
 * Provides the tests with a PostgreSQL database that lives for one run of the program. A global
 * test environment creates and prepares it before the first test and drops it after the last; two
 * file-wide strings carry its name and any setup error to PgTest::SetUp, which skips, fails or
 * connects accordingly. The SQL helpers open a libpq connection for each call and close it again,
 * so what they do happens in a session apart from the DataLink being tested.
 */
#include "PgFixture.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>

namespace {

// Stays empty until the database really exists, so TearDown uses it to decide whether there is
// anything to drop.
QString gPgFixtureDb;
// Can be set together with the name, when the database was created but could not be prepared.
QString gPgFixtureError;

PGconn* PgFixtureConnect(const QString& database) {
  const PgServer s = PgServerFromEnv();
  // These lists own the bytes that k and v point into, so they must live until the connect call
  // has returned.
  QList<QByteArray> keys{"host", "port", "user", "password", "dbname"};
  QList<QByteArray> values{s.host.toUtf8(), s.port.toUtf8(), s.user.toUtf8(), s.password.toUtf8(),
                           database.toUtf8()};
  std::vector<const char*> k, v;
  for (int i = 0; i < keys.size(); ++i) {
    // A parameter that is left out makes libpq use its own default, for example port 5432.
    if (values[i].isEmpty()) continue;
    k.push_back(keys[i].constData());
    v.push_back(values[i].constData());
  }
  // libpq finds the end of both arrays by a null entry.
  k.push_back(nullptr);
  v.push_back(nullptr);
  // The caller must check PQstatus and pass the connection to PQfinish, even when connecting
  // failed.
  return PQconnectdbParams(k.data(), v.data(), 0);
}

bool PgFixtureRun(const QString& database, const QString& sql, QString* error) {
  PGconn* conn = PgFixtureConnect(database);
  bool ok = PQstatus(conn) == CONNECTION_OK;
  if (ok) {
    // Drops notices, such as those of DROP ... IF EXISTS for a missing table, which libpq would
    // otherwise print to stderr.
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    PGresult* r = PQexec(conn, sql.toUtf8().constData());
    ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    // The message belongs to the result, so it is copied before PQclear frees it.
    if (!ok) *error = QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
  } else {
    *error = QString::fromUtf8(PQerrorMessage(conn));
  }
  PQfinish(conn);
  return ok;
}

// The run's database: made before the first test, dropped after the last.
class PgRunDatabase : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!PgServerFromEnv().given()) return;
    // Process id and random number keep runs on one server apart. A name like qxt_4711_90210 has
    // only lower-case letters, digits and underscores, so it needs no quoting in SQL.
    const QString name = QStringLiteral("qxt_%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate() % 1000000);
    QString error;
    if (!PgFixtureRun(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(name),
                      &error)) {
      gPgFixtureError = QStringLiteral("cannot create the test database: ") + error;
      return;
    }
    // Recorded before the preparation, so that TearDown drops the database even if that step
    // fails.
    gPgFixtureDb = name;
    // What the schema scripts of the server edition put in every database.
    if (!PgFixtureRun(name,
                      QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext;"
                                     "CREATE DOMAIN yesno AS smallint;"
                                     "CREATE DOMAIN currency AS numeric(19,4);"),
                      &error))
      gPgFixtureError = QStringLiteral("cannot prepare the test database: ") + error;
  }

  void TearDown() override {
    if (gPgFixtureDb.isEmpty()) return;
    QString error;
    // Sent from the postgres database, because a session cannot drop the one it is connected to.
    // FORCE ends sessions that are still open there.
    PgFixtureRun(QStringLiteral("postgres"),
                 QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(gPgFixtureDb), &error);
    gPgFixtureDb.clear();
  }
};

// Registered during static initialization, before the tests start; GoogleTest takes ownership and
// deletes the object.
[[maybe_unused]] ::testing::Environment* const kPgRunDatabase =
    ::testing::AddGlobalTestEnvironment(new PgRunDatabase);

}  // namespace

PgServer PgServerFromEnv() {
  PgServer s;
  s.host = qEnvironmentVariable("QX_PG_HOST");
  s.port = qEnvironmentVariable("QX_PG_PORT");
  s.user = qEnvironmentVariable("QX_PG_USER");
  s.password = qEnvironmentVariable("QX_PG_PASSWORD");
  return s;
}

QString PgTestDatabase() { return gPgFixtureDb; }
QString PgTestSetupError() { return gPgFixtureError; }

bool PgFixtureExec(const QString& sql) {
  QString error;
  if (!PgFixtureRun(gPgFixtureDb, sql, &error)) {
    ADD_FAILURE() << "fixture SQL failed: " << error.toStdString();
    return false;
  }
  return true;
}

// A query without rows gives a null QString too, just like a Null value.
QString PgFixtureScalar(const QString& sql) {
  PGconn* conn = PgFixtureConnect(gPgFixtureDb);
  QString value;
  PGresult* r = PQexec(conn, sql.toUtf8().constData());
  // A failed connection also ends here, since PQexec then yields no rows result; the connection's
  // own message is therefore added.
  if (PQresultStatus(r) != PGRES_TUPLES_OK)
    ADD_FAILURE() << "fixture query failed: " << PQresultErrorMessage(r) << PQerrorMessage(conn);
  else if (PQntuples(r) > 0 && !PQgetisnull(r, 0, 0))
    value = QString::fromUtf8(PQgetvalue(r, 0, 0));
  PQclear(r);
  PQfinish(conn);
  return value;
}

void PgTest::SetUp() {
  server = PgServerFromEnv();
  if (!server.given()) {
    if (qEnvironmentVariable("CI") == QLatin1String("true"))
      FAIL() << "no PostgreSQL server: QX_PG_HOST/QX_PG_PORT are not set (scripts/test.sh starts one)";
    GTEST_SKIP() << "no PostgreSQL server given (QX_PG_HOST/QX_PG_PORT)";
  }
  // The first check reports a database that was never created, the second one that exists but
  // lacks its extension or domains. A fatal failure here keeps the test body from running.
  ASSERT_FALSE(PgTestDatabase().isEmpty()) << PgTestSetupError().toStdString();
  ASSERT_TRUE(PgTestSetupError().isEmpty()) << PgTestSetupError().toStdString();
  connect(db);
}

void PgTest::connect(DataLink& link, const QString& database) {
  link.DBType = 1;
  link.DBSource = server.source();
  // Only an omitted name selects the run's database; an empty but non-null one is passed on as it
  // is.
  link.DBName = database.isNull() ? PgTestDatabase() : database;
  link.DBUser = server.user;
  link.DBPwd = server.password;
  ASSERT_TRUE(link.Open()) << link.LastError().toStdString();
}
