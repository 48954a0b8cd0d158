#pragma once
// The upgrade of a database made by an earlier build of the program: its structure is compared
// with the structure the program ships (the template data file, the configuration file, the
// data-file manager, or the server scripts), and what came since is added: tables with their
// shipped rows, columns, indexes and views, and the shipped configuration rows. Nothing of the
// user's rows is dropped; a shipped row the user changed is kept and listed.
#include <QString>
#include <QStringList>
#include <functional>

class DataLink;

namespace mdlUpgrade {

enum class DbKind { DataFile, Config, Manager };

enum class State {
  Current,  // nothing to add
  Older,    // made by an earlier build: the upgrade adds what it lacks
  Newer,    // made by a later build than this program: refused
  Unknown,  // the shipped structure could not be read; the file is left alone
};

struct Result {
  State state = State::Unknown;
  QStringList differences;  // what the file lacks, one line each
  QStringList steps;        // what the upgrade did, one line each
  QStringList kept;         // shipped rows the user changed, kept as they are
  QString failure;          // why the upgrade stopped (nothing of it is saved)
};

// The shipped structure of a kind of database for an engine (0 file, 1 server).
QString ShippedSource(DbKind kind, int dbType);

// Compares the database with the shipped structure (shipped empty: ShippedSource).
Result Compare(DataLink& db, DbKind kind, const QString& shipped = QString());

// Adds what the database lacks, all in one transaction: a failure rolls everything back and
// leaves the database as it was. True when the database is current afterwards.
bool Upgrade(DataLink& db, DbKind kind, Result* result, const QString& shipped = QString());

// The databases of the current login (the data file, the configuration file and, when one is
// open, the data-file manager) compared at once: Newer when any is newer, else Older when any
// is older. differences lists what each lacks.
State CompareAtLogin(QStringList* differences = nullptr);

// Command 1193's step: upgrades the data file db and, with it, the configuration file and the
// data-file manager of this login. With bShowResult the outcome is told to the user. True when
// every one of them is current afterwards.
bool UpgradeDataFile(DataLink* db, bool bShowResult);

// Called with each step's name as the upgrade reaches it (tests stop the program there).
void SetStepHook(std::function<void(const QString& step)> hook);

}  // namespace mdlUpgrade
