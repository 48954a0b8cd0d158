#pragma once
// Databases as earlier builds of the program shipped them (fixtures/<build>/*.sql, the SQL text
// of those builds' shipped databases) with a user's rows in them, made into files for the
// upgrade tests.
#include <QString>
#include <QStringList>

class DataLink;

namespace upgradetest {

// The builds the fixtures come from.
inline const QStringList& Builds() {
  static const QStringList builds{QStringLiteral("early"), QStringLiteral("middle")};
  return builds;
}

// A fixture file's text.
QString FixtureText(const QString& build, const QString& file);
// The build's shipped database `name` ("datafile", "qxcfg", "dbmng") as a new file at path,
// with the build's user rows (userrows.sql) too when withUserRows. Empty on success, else why.
QString MakeOldFile(const QString& path, const QString& build, const QString& name, bool withUserRows);
// The build's shipped data file with its user rows as a new file at path, opened on db and
// upgraded to this build's schema and rows. Empty on success, else why.
QString UpgradedOldDataFile(const QString& path, const QString& build, DataLink& db);
// The build's server data file with its user rows made in the server database (the scratch
// database of a test) and opened on db. Empty on success, else why.
QString OpenOldServerDataFile(const QString& database, const QString& build, DataLink& db);
// Runs SQL text on a file straight through SQLite; empty on success, else the message.
QString ExecOnFile(const QString& path, const QString& sql);
// The schema release this build's data files carry.
int ShippedRelease();
// A file of the build folder's Data (the shipped databases of this build).
QString ShippedFile(const QString& name);
// The open data file (of the server when `server`) compares older than this build's shipped
// one, upgrades to it and then compares current; each step is a test assertion.
void UpgradeDataFileToShipped(DataLink& db, bool server);

}  // namespace upgradetest
