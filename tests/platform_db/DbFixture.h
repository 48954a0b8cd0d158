#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/db/DataLink.h"

// Creates a SQLite file with the given SQL straight through the C API, so that the fixture
// does not depend on the code under test.
inline bool MakeDbFile(const QString& path, const char* sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  char* msg = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) ADD_FAILURE() << "fixture SQL failed: " << (msg ? msg : "?");
  sqlite3_free(msg);
  sqlite3_close(db);
  return rc == SQLITE_OK;
}

// A temporary folder with one data file, opened in `db`.
class DbTest : public ::testing::Test {
 protected:
  void open(const char* sql) {
    path = dir.filePath("data.sys");
    ASSERT_TRUE(MakeDbFile(path, sql));
    db.DBType = 0;
    db.DBSource = path;
    ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  }

  // The first column of the first row, read straight from the file.
  QVariant scalar(const QString& sql) {
    auto rs = db.OpenRs(sql);
    if (!rs) {
      ADD_FAILURE() << db.LastError().toStdString();
      return {};
    }
    return rs->Eof() ? QVariant() : rs->Value(0);
  }

  QTemporaryDir dir;
  QString path;
  DataLink db;
};
