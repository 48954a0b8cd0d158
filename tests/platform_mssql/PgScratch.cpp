/*
 * Opens libpq connections to the PostgreSQL server that the environment names, and creates, looks
 * up and drops databases on it. Work on whole databases goes through a short-lived connection to
 * "postgres", since PostgreSQL refuses to drop the database a session is in. PgScratchDb ties a
 * database to an object's lifetime: its constructor clears the name and creates the database, its
 * destructor drops it. Failures come back as text, not as exceptions, so a caller has to look at
 * error() or the returned string.
 */
#include "platform_mssql/PgScratch.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QFile>
#include <atomic>

#include "platform/db/SqlQuote.h"
#include "platform/db/SqlTok.h"

PgServerEnv PgServerEnv::FromEnvironment() {
  PgServerEnv s;
  s.host = qEnvironmentVariable("QX_PG_HOST");
  s.port = qEnvironmentVariable("QX_PG_PORT");
  s.user = qEnvironmentVariable("QX_PG_USER");
  s.password = qEnvironmentVariable("QX_PG_PASSWORD");
  return s;
}

bool PgServerGiven() {
  if (PgServerEnv::FromEnvironment().given()) return true;
  if (qEnvironmentVariable("CI") == QLatin1String("true"))
    ADD_FAILURE() << "CI run without a PostgreSQL server (QX_PG_HOST/QX_PG_PORT not set)";
  return false;
}

namespace {

QByteArray PgScratchConnInfo(const QString& database) {
  const PgServerEnv s = PgServerEnv::FromEnvironment();
  // Backslashes are doubled before quotes are escaped; the other way round, the backslash added
  // for a quote would be doubled too. A value a'b becomes 'a\'b'.
  auto quote = [](const QString& v) {
    QString t = v;
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
  };
  QString info = QStringLiteral("connect_timeout=10 dbname=") + quote(database);
  // An empty setting is left out, so libpq applies its own default for it.
  if (!s.host.isEmpty()) info += QStringLiteral(" host=") + quote(s.host);
  if (!s.port.isEmpty()) info += QStringLiteral(" port=") + quote(s.port);
  if (!s.user.isEmpty()) info += QStringLiteral(" user=") + quote(s.user);
  if (!s.password.isEmpty()) info += QStringLiteral(" password=") + quote(s.password);
  return info.toUtf8();
}

}  // namespace

PgScratchConn::PgScratchConn(const QString& database) {
  conn_ = PQconnectdb(PgScratchConnInfo(database).constData());
  if (PQstatus(conn_) != CONNECTION_OK) {
    // A failed connection object is kept: the message is read from it here, and PQfinish must
    // still free it.
    error_ = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
  } else {
    // Keeps notices out of the test output, such as the one DROP DATABASE IF EXISTS gives for an
    // absent database.
    PQclear(PQexec(conn_, "SET client_min_messages = warning"));
  }
}

PgScratchConn::~PgScratchConn() { PQfinish(conn_); }

bool PgScratchConn::ok() const { return PQstatus(conn_) == CONNECTION_OK; }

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

PgScratchDb::PgScratchDb(const QString& prefix) {
  static std::atomic<int> counter{0};
  // Prefix "t" in process 812 gives t_812_1, then t_812_2.
  name_ = QStringLiteral("%1_%2_%3").arg(prefix).arg(QCoreApplication::applicationPid()).arg(++counter);
  // An earlier process with the same id may have left this name behind.
  PgDropDatabase(name_);
  PgScratchConn admin(QStringLiteral("postgres"));
  // PostgreSQL accepts an encoding other than the template's only with template0.
  error_ = admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'")
                          .arg(sqltok::QuoteName(name_)));
}

PgScratchDb::~PgScratchDb() { PgDropDatabase(name_); }

QString PgDropDatabase(const QString& name) {
  PgScratchConn admin(QStringLiteral("postgres"));
  // Without FORCE a session still open on the database would make the drop fail.
  return admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(sqltok::QuoteName(name)));
}

bool PgDatabaseExists(const QString& name) {
  PgScratchConn admin(QStringLiteral("postgres"));
  // A failed query gives "<error: ...>", so it counts as "does not exist" here.
  return admin.rows(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = %1").arg(SqlStr(name))) ==
         QLatin1String("1");
}

QString PgReadText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}
