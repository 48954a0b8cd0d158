#pragma once
// The database side of tests on a temporary installation: its configuration file and data file
// opened as the program opens them, statements run and queries read with failures reported as
// test failures, and trapped errors recorded.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "support/TempInstall.h"

namespace testdb {

// A link on a file of the installation's Data folder, opened; a failed open fails the test.
std::shared_ptr<DataLink> OpenInstallFile(const TempInstall& install, const QString& file);
// gDbSys on the installation's qxcfg.sys.
void OpenSysDb(const TempInstall& install);
// gSys.DB on the installation's data file qxrecordsData.sys.
void OpenDataDb(const TempInstall& install);
// Both of them.
void OpenInstallDbs(const TempInstall& install);

// The settings keys a started program sets (positions, settings, wizard files, recent files).
void InitProgramRegKeys();
// The program's globals, parameters, settings, registry state, grid definitions and rights as
// a fresh start has them, with the settings keys of InitProgramRegKeys; the window fixtures
// call it before a test and ClearProgramState after.
void ResetProgramState();
void ClearProgramState();

// Runs a statement; a failure fails the test with the statement and the engine's message.
void Exec(DataLink& db, const QString& sql);
// The rows of a query as "a|b|c" texts, one per row; a failed query fails the test.
QStringList Rows(DataLink& db, const QString& sql);
// The first column of a query's rows as texts.
QStringList Column(DataLink& db, const QString& sql);
// The first value of a query; an invalid QVariant when it returns no row.
QVariant Scalar(DataLink& db, const QString& sql);
// Removes the default data file's example goods and their goods groups, for tests whose
// goods are their own.
void RemoveExampleGoods(DataLink& db);

}  // namespace testdb

// Records the trapped errors into a vector while it lives; the former sink comes back after.
class ErrorRecorder {
 public:
  explicit ErrorRecorder(std::vector<ErrorRecord>& into);
  ~ErrorRecorder();
  ErrorRecorder(const ErrorRecorder&) = delete;
  ErrorRecorder& operator=(const ErrorRecorder&) = delete;

 private:
  ErrorSink old_;
};
