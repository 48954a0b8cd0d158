/*
 * Gives tests scratch databases and roles on a PostgreSQL server named by environment variables,
 * and removes them afterwards. PgScratchConn wraps a libpq connection for setup work, apart from
 * the DataLink that tests exercise. One database is shared by the run: it is made when first asked
 * for, and a global test environment drops it after the last test. Errors travel as texts, where
 * an empty one means success, so each setup step runs only if the one before left none.
 */
#include "support/PgFixture.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QFile>
#include <atomic>
#include <memory>
#include <vector>

#include "platform/db/SqlQuote.h"
#include "platform/db/SqlTok.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

PgServer PgServer::FromEnvironment() {
  PgServer s;
  s.host = qEnvironmentVariable("QX_PG_HOST");
  s.port = qEnvironmentVariable("QX_PG_PORT");
  s.user = qEnvironmentVariable("QX_PG_USER");
  s.password = qEnvironmentVariable("QX_PG_PASSWORD");
  return s;
}

void PgServer::pointAt(DataLink& link, const QString& database) const {
  link.DBType = 1;
  link.DBSource = source();
  link.DBName = database;
  link.DBUser = user;
  link.DBPwd = password;
}

// A missing server fails the test on CI only; elsewhere the caller just gets false and can skip.
bool PgServerGiven() {
  if (PgServer::FromEnvironment().given()) return true;
  if (qEnvironmentVariable("CI") == QLatin1String("true"))
    ADD_FAILURE() << "CI run without a PostgreSQL server (QX_PG_HOST/QX_PG_PORT not set; "
                     "scripts/test.sh starts one)";
  return false;
}

// ---- connections ------------------------------------------------------------------------------

PgScratchConn::PgScratchConn(const QString& database) {
  const PgServer s = PgServer::FromEnvironment();
  // These arrays must live until the connect call below, since the vectors hold bare pointers into
  // them. Values and keys pair up by index, so a new parameter has to be added to both at the same
  // place.
  const QByteArray values[] = {s.host.toUtf8(), s.port.toUtf8(), s.user.toUtf8(),
                               s.password.toUtf8(), database.toUtf8(), QByteArrayLiteral("10")};
  const char* const keys[] = {"host", "port", "user", "password", "dbname", "connect_timeout"};
  std::vector<const char*> k, v;
  for (size_t i = 0; i < std::size(keys); ++i) {
    if (values[i].isEmpty()) continue;  // libpq's default
    k.push_back(keys[i]);
    v.push_back(values[i].constData());
  }
  // libpq finds the end of the two lists by a null key.
  k.push_back(nullptr);
  v.push_back(nullptr);
  conn_ = PQconnectdbParams(k.data(), v.data(), 0);
  if (PQstatus(conn_) != CONNECTION_OK) {
    error_ = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
  } else {
    // Keeps notices, such as those of DROP ... IF EXISTS on a missing object, out of the test
    // output.
    PQclear(PQexec(conn_, "SET client_min_messages = warning"));
  }
}

// libpq needs PQfinish for a failed connection too, so this does not depend on ok().
PgScratchConn::~PgScratchConn() { PQfinish(conn_); }

bool PgScratchConn::ok() const { return PQstatus(conn_) == CONNECTION_OK; }

// Returns the error text, or an empty text on success. Several statements in one call run as a
// single transaction unless they say otherwise, so a failure in a later one undoes the earlier
// ones.
QString PgScratchConn::exec(const QString& sql) {
  if (!ok()) return error_.isEmpty() ? QStringLiteral("not connected") : error_;
  PGresult* r = PQexec(conn_, sql.toUtf8().constData());
  const ExecStatusType st = PQresultStatus(r);
  QString out;
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
    out = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
  PQclear(r);
  return out;
}

// Two rows (1, a) and (2, NULL) give "1,a|2,<null>". Errors come back in the same text, so a
// comparison with expected rows fails and shows the message.
QString PgScratchConn::rows(const QString& sql) {
  if (!ok()) return QStringLiteral("<error: not connected>");
  PGresult* r = PQexec(conn_, sql.toUtf8().constData());
  QString out;
  if (PQresultStatus(r) != PGRES_TUPLES_OK) {
    out = QStringLiteral("<error: %1>").arg(QString::fromUtf8(PQresultErrorMessage(r)).trimmed());
  } else {
    QStringList rowTexts;
    for (int i = 0; i < PQntuples(r); ++i) {
      QStringList cols;
      for (int j = 0; j < PQnfields(r); ++j)
        cols << (PQgetisnull(r, i, j) ? QStringLiteral("<null>") : QString::fromUtf8(PQgetvalue(r, i, j)));
      rowTexts << cols.join(QLatin1Char(','));
    }
    out = rowTexts.join(QLatin1Char('|'));
  }
  PQclear(r);
  return out;
}

// No row, a NULL and a failure all give a null text; only *error tells the failure apart.
QString PgScratchConn::scalar(const QString& sql, QString* error) {
  if (error) error->clear();
  if (!ok()) {
    if (error) *error = error_.isEmpty() ? QStringLiteral("not connected") : error_;
    return QString();
  }
  PGresult* r = PQexec(conn_, sql.toUtf8().constData());
  QString value;
  if (PQresultStatus(r) != PGRES_TUPLES_OK) {
    if (error) *error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
  } else if (PQntuples(r) > 0 && PQnfields(r) > 0 && !PQgetisnull(r, 0, 0)) {
    value = QString::fromUtf8(PQgetvalue(r, 0, 0));
  }
  PQclear(r);
  return value;
}

// ---- databases --------------------------------------------------------------------------------

PgScratchDb::PgScratchDb(const QString& prefix, Content content) {
  static std::atomic<int> counter{0};
  // The process id keeps programs running at once apart, and the counter keeps databases within
  // one process apart: prefix "QXT" in process 4711 gives "qxt_4711_1" first.
  name_ = QStringLiteral("%1_%2_%3").arg(prefix.toLower()).arg(QCoreApplication::applicationPid()).arg(++counter);
  PgDropDatabase(name_);  // left behind by an earlier process of the same id
  {
    // A database cannot be created from inside itself, so this goes through the "postgres" one;
    // the block closes that connection before the new database is used.
    PgScratchConn admin(QStringLiteral("postgres"));
    // template0 accepts an encoding other than the server's default, which template1 may refuse.
    error_ = admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'")
                            .arg(sqltok::QuoteName(name_)));
  }
  if (error_.isEmpty() && content == ServerTypes) {
    PgScratchConn conn(name_);
    error_ = conn.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext;"
                                      "CREATE DOMAIN yesno AS smallint;"
                                      "CREATE DOMAIN currency AS numeric(19,4);"));
  }
  if (error_.isEmpty() && content == ShippedDataFile)
    error_ = PgScratchConn(name_).exec(PgReadText(QStringLiteral(QX_BUILD_DATA_DIR "/pg/datafile.sql")));
}

PgScratchDb::~PgScratchDb() { PgDropDatabase(name_); }

PgScratchRole::PgScratchRole(const QString& prefix, const QString& database) : database_(database) {
  static std::atomic<int> counter{0};
  name_ = QStringLiteral("%1_%2_%3").arg(prefix.toLower()).arg(QCoreApplication::applicationPid()).arg(++counter);
  PgScratchConn admin(QStringLiteral("postgres"));
  // Left behind by an earlier process of the same id (its databases are gone with it).
  admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(sqltok::QuoteName(name_)));
  // On failure the error is kept, and the destructor then leaves the server alone.
  error_ = admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(sqltok::QuoteName(name_)));
}

PgScratchRole::~PgScratchRole() {
  if (!error_.isEmpty()) return;
  // Its rights in the database go first (a role that holds some cannot be dropped); a database
  // dropped already took them with it.
  if (PgDatabaseExists(database_)) PgScratchConn(database_).exec(QStringLiteral("DROP OWNED BY %1").arg(sqltok::QuoteName(name_)));
  // Roles belong to the whole server, so this can run from another database than the one whose
  // rights were just removed.
  PgScratchConn(QStringLiteral("postgres")).exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(sqltok::QuoteName(name_)));
}

QString PgDropDatabase(const QString& name) {
  PgScratchConn admin(QStringLiteral("postgres"));
  // FORCE ends sessions still open on the database, which would otherwise make the drop fail.
  return admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(sqltok::QuoteName(name)));
}

bool PgDatabaseExists(const QString& name) {
  PgScratchConn admin(QStringLiteral("postgres"));
  // A failed connection or query gives an error text, not "1", and so counts as no such database.
  return admin.rows(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = %1").arg(SqlStr(name))) ==
         QLatin1String("1");
}

QString PgReadText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

// ---- the run's database -----------------------------------------------------------------------

namespace {

std::unique_ptr<PgScratchDb> gPgRunDb;

// Drops the run's database after the last test; a program that never asked for it makes none.
class PgRunDatabase : public ::testing::Environment {
 public:
  // Dropped here and not at static destruction, so it happens while the test program is still
  // fully running.
  void TearDown() override { gPgRunDb.reset(); }
};

// Registered during static initialisation, before the tests start; googletest takes ownership of
// the object.
[[maybe_unused]] ::testing::Environment* const kPgRunDatabase =
    ::testing::AddGlobalTestEnvironment(new PgRunDatabase);

PgScratchDb& PgRunDb() {
  // A database whose setup failed is kept with its error and not tried again, so later tests
  // report the same cause at once.
  if (!gPgRunDb) gPgRunDb = std::make_unique<PgScratchDb>(QStringLiteral("qxt"), PgScratchDb::ServerTypes);
  return *gPgRunDb;
}

}  // namespace

QString PgTestDatabase() { return PgRunDb().error().isEmpty() ? PgRunDb().name() : QString(); }

QString PgTestSetupError() {
  const QString error = PgRunDb().error();
  return error.isEmpty() ? error : QStringLiteral("cannot make the test database: ") + error;
}

namespace {

// A connection to the run's database; never to libpq's default one when it was not made.
QString PgRunDbName(QString* error) {
  const QString name = PgTestDatabase();
  if (name.isEmpty()) *error = PgTestSetupError();
  return name;
}

}  // namespace

bool PgFixtureExec(const QString& sql) {
  QString error;
  const QString name = PgRunDbName(&error);
  // The error is set when there is no run database; the statement must not run then, because an
  // empty name would be left out of the connection parameters.
  if (error.isEmpty()) error = PgScratchConn(name).exec(sql);
  if (!error.isEmpty()) ADD_FAILURE() << "fixture SQL failed: " << error.toStdString();
  return error.isEmpty();
}

QString PgFixtureScalar(const QString& sql) {
  QString error, value;
  const QString name = PgRunDbName(&error);
  if (error.isEmpty()) value = PgScratchConn(name).scalar(sql, &error);
  if (!error.isEmpty()) ADD_FAILURE() << "fixture query failed: " << error.toStdString();
  return value;
}

void PgTest::SetUp() {
  QX_REQUIRE_PG_SERVER();
  server = PgServer::FromEnvironment();
  // Checked before connecting, so the failure names the setup error and not a link that cannot
  // open.
  ASSERT_TRUE(PgTestSetupError().isEmpty()) << PgTestSetupError().toStdString();
  connect(db);
}

void PgTest::connect(DataLink& link, const QString& database) {
  // Only a null name picks the run's database; an empty but non-null one is passed on as it is.
  server.pointAt(link, database.isNull() ? PgTestDatabase() : database);
  ASSERT_TRUE(link.Open()) << link.LastError().toStdString();
}

void PgTest::resetProgramState() {
  ResetSysGlobals();
  ResetParmGlobals();
  ResetSysSettings();
}

void PgTest::connectProgramDb() {
  // The link is put into the global before it is opened, so after a failed open gSys.DB is still
  // non-null. The type 1 set below is the one pointAt gives the link, and the two must agree.
  gSys.DB = std::make_shared<DataLink>();
  connect(*gSys.DB);
  gSys.DBType = 1;
}
