#pragma once
// A SQLite file in a temporary folder with the Access functions registered, driven through the
// C API. Results come back as text: columns joined by "|", rows by ";", Null as "NULL",
// a failure as "ERROR: " and SQLite's message.
#include <sqlite3.h>

#include <QStringList>
#include <QTemporaryDir>

#include "platform/db/AccessSql.h"

class SqliteTestDb {
 public:
  SqliteTestDb() {
    const QByteArray path = dir_.filePath(QStringLiteral("test.sys")).toUtf8();
    sqlite3_open_v2(path.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    registered_ = AccessSql::RegisterFunctions(db_);
  }
  ~SqliteTestDb() { sqlite3_close_v2(db_); }
  SqliteTestDb(const SqliteTestDb&) = delete;
  SqliteTestDb& operator=(const SqliteTestDb&) = delete;

  bool registered() const { return registered_; }
  sqlite3* handle() const { return db_; }

  // Runs one or several statements (SQLite's own dialect); the error message or "".
  QString exec(const QString& sql) {
    char* err = nullptr;
    sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    const QString msg = err ? QString::fromUtf8(err) : QString();
    sqlite3_free(err);
    return msg;
  }

  // Runs one statement and renders the rows it returns.
  QString query(const QString& sql) {
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, u.constData(), int(u.size()), &st, nullptr) != SQLITE_OK)
      return QLatin1String("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(db_));
    QStringList rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      QStringList cols;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        if (sqlite3_column_type(st, i) == SQLITE_NULL) {
          cols << QStringLiteral("NULL");
        } else {
          const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
          cols << QString::fromUtf8(p, sqlite3_column_bytes(st, i));
        }
      }
      rows << cols.join(QLatin1Char('|'));
    }
    QString out = rows.join(QLatin1Char(';'));
    if (rc != SQLITE_DONE) out = QLatin1String("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_finalize(st);
    return out;
  }

  // Translates an Access statement and runs what comes out in order; the rows of the last.
  QString access(const QString& sql) {
    const QStringList statements = AccessSql::ToSqlite(sql);
    QString out;
    for (const QString& s : statements) {
      out = query(s);
      if (out.startsWith(QLatin1String("ERROR"))) return out;
    }
    return out;
  }

 private:
  QTemporaryDir dir_;
  sqlite3* db_ = nullptr;
  bool registered_ = false;
};
