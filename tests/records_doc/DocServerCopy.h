#pragma once
// The record window's fixture on the server edition: its staff and groups copied to a server
// data database.
#include "records_doc/DocFixture.h"
#include "support/PgFixture.h"

// The staff and groups of the file fixture copied to a server data database, and the
// program's data link pointed at it; false (with the failure reported) when it cannot be.
inline ::testing::AssertionResult UseServerCopy(DataLink& file, const PgScratchDb& pg) {
  {
    PgScratchConn conn(pg.name());
    QStringList sql{QStringLiteral("DELETE FROM RS_EmpGroup")};
    for (const QString& row : testdb::Rows(file, "Select ID, ParentID, Code, Name, OrderNo From RS_EmpGroup")) {
      const QStringList c = row.split('|');
      sql << QStringLiteral("INSERT INTO RS_EmpGroup (ID, ParentID, Code, Name, OrderNo) VALUES (%1, %2, '%3', '%4', %5)")
                 .arg(c[0], c[1], c[2], c[3], c[4]);
    }
    for (const QString& row : testdb::Rows(file, "Select ID, GroupID, Code, Name, Age From RS_Employee")) {
      const QStringList c = row.split('|');
      sql << QStringLiteral("INSERT INTO RS_Employee (ID, GroupID, Code, Name, Age, Birthday) "
                            "VALUES (%1, %2, '%3', '%4', %5, '1990-01-01 00:00:00')")
                 .arg(c[0], c[1], c[2], c[3], c[4]);
    }
    const QString error = conn.exec(sql.join(";\n"));
    if (!error.isEmpty()) return ::testing::AssertionFailure() << error.toStdString();
  }
  gSys.DB = std::make_shared<DataLink>();
  PgServer::FromEnvironment().pointAt(*gSys.DB, pg.name());
  if (!gSys.DB->Open()) return ::testing::AssertionFailure() << gSys.DB->LastError().toStdString();
  gSys.DBType = 1;
  return ::testing::AssertionSuccess();
}
