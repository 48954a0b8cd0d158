/*
 * Builds databases of earlier builds from SQL text and runs them through mdlUpgrade. Local files
 * are filled through SQLite itself and server databases through PgScratchConn; only then is a
 * DataLink opened on the result. The building steps hand the first error text up to the caller.
 */
#include "support/UpgradeFixture.h"

#include <sqlite3.h>

#include <QFile>
#include <gtest/gtest.h>

#include "app/mdlUpgrade.h"
#include "platform/db/DataLink.h"
#include "support/PgFixture.h"

namespace upgradetest {

QString FixtureText(const QString& build, const QString& file) {
  QFile f(QStringLiteral(QX_TEST_SOURCE_DIR "/app_upgrade/fixtures/%1/%2").arg(build, file));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

QString UpgradedOldDataFile(const QString& path, const QString& build, DataLink& db) {
  const QString made = MakeOldFile(path, build, QStringLiteral("datafile"), true);
  if (!made.isEmpty()) return made;
  db.DBSource = path;
  if (!db.Open()) return db.LastError();
  mdlUpgrade::Result r;
  // A failure without a reason still needs a text, as an empty return would read as success.
  if (!mdlUpgrade::Upgrade(db, mdlUpgrade::DbKind::DataFile, &r, ShippedFile(QStringLiteral("tmpqx.sys"))))
    return r.failure.isEmpty() ? QStringLiteral("the upgrade failed") : r.failure;
  return QString();
}

QString OpenOldServerDataFile(const QString& database, const QString& build, DataLink& db) {
  PgScratchConn conn(database);
  // The schema goes first because the user rows need its tables; the first error ends the loop.
  for (const char* file : {"datafile.pg.sql", "userrows.sql"})
    if (const QString why = conn.exec(FixtureText(build, QLatin1String(file))); !why.isEmpty()) return why;
  PgServer::FromEnvironment().pointAt(db, database);
  return db.Open() ? QString() : db.LastError();
}

QString ExecOnFile(const QString& path, const QString& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the message until it is closed.
    const QString error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return error;
  }
  char* message = nullptr;
  QString error;
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
    error = QString::fromUtf8(message ? message : "failed");
    sqlite3_free(message);
  }
  sqlite3_close(db);
  return error;
}

QString MakeOldFile(const QString& path, const QString& build, const QString& name, bool withUserRows) {
  QFile::remove(path);
  const QString schema = FixtureText(build, name + QStringLiteral(".sql"));
  if (schema.isEmpty()) return QStringLiteral("no fixture %1/%2.sql").arg(build, name);
  // If a statement fails, execution stops before COMMIT and closing the connection rolls the
  // schema back. The line break keeps COMMIT out of a "--" comment that may end the text.
  QString error = ExecOnFile(path, QStringLiteral("BEGIN;") + schema + QStringLiteral("\nCOMMIT;"));
  if (error.isEmpty() && withUserRows) error = ExecOnFile(path, FixtureText(build, QStringLiteral("userrows.sql")));
  return error;
}

int ShippedRelease() {
  sqlite3* db = nullptr;
  int release = -1;
  if (sqlite3_open_v2(ShippedFile(QStringLiteral("tmpqx.sys")).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    // Max over an empty table still yields one row, whose Null reads as 0; -1 remains when the
    // file cannot be opened or queried.
    if (sqlite3_prepare_v2(db, "Select Max(RelNo) From Sys_SchemaRel", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      release = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return release;
}

QString ShippedFile(const QString& name) { return QStringLiteral(QX_BUILD_DATA_DIR "/") + name; }

void UpgradeDataFileToShipped(DataLink& db, bool server) {
  const QString shipped = ShippedFile(server ? QStringLiteral("pg/datafile.sql") : QStringLiteral("tmpqx.sys"));
  // A failed ASSERT leaves only this function, so the calling test runs on unless it checks for a
  // fatal failure.
  ASSERT_EQ(mdlUpgrade::Compare(db, mdlUpgrade::DbKind::DataFile, shipped).state, mdlUpgrade::State::Older);
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, mdlUpgrade::DbKind::DataFile, &r, shipped)) << r.failure.toStdString();
  EXPECT_EQ(mdlUpgrade::Compare(db, mdlUpgrade::DbKind::DataFile, shipped).state, mdlUpgrade::State::Current);
}

}  // namespace upgradetest
