#pragma once
// Server tests run against the PostgreSQL server named by the environment (QX_PG_HOST,
// QX_PG_PORT, QX_PG_USER, optional QX_PG_PASSWORD; scripts/test.sh starts a throwaway one).
// Each run of the test program works in a database of its own, created at the start and
// dropped at the end. Without a server the tests are skipped, except under CI (CI=true),
// where they fail.
#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

#include "platform/db/DataLink.h"

struct PgServer {
  QString host, port, user, password;
  bool given() const { return !host.isEmpty() || !port.isEmpty(); }
  QString source() const { return port.isEmpty() ? host : host + QLatin1Char(':') + port; }
};

PgServer PgServerFromEnv();
// The database of this run; empty when it could not be made.
QString PgTestDatabase();
QString PgTestSetupError();

// Runs SQL (several statements allowed) on the run's database straight through libpq, so that
// fixtures do not depend on the code under test. Adds a test failure and returns false when
// the server refuses.
bool PgFixtureExec(const QString& sql);
// The first column of the first row of a query, as text (Null: a null QString).
QString PgFixtureScalar(const QString& sql);

class PgTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Points a DataLink at the run's database (or another one) and opens it.
  void connect(DataLink& link, const QString& database = QString());

  PgServer server;
  DataLink db;  // connected by SetUp
};
