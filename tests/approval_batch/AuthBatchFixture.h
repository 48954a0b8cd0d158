#pragma once
// The approval lists, checks and batch approval on a temporary installation: the shipped data
// file, a document table T_Doc with the approval columns, the current user 张三.
#include <QStringList>
#include <QVariant>

#include "common/Vb.h"
#include "platform/db/Recordset.h"
#include "support/DialogFixture.h"

class AuthBatchTest : public DialogTest {
 protected:
  AuthBatchTest() {
    gSys.UserName = QStringLiteral("张三");
    exec(*gSys.DB,
         "Create Table T_Doc (ID INT PRIMARY KEY, Code VARCHAR(50), BILLCODE VARCHAR(50), Name VARCHAR(50), "
         "Title VARCHAR(50), BillMan VARCHAR(50), BillDate DATETIME, FlowID INT DEFAULT 0, AuthStepNo INT, "
         "AuthStepName VARCHAR(50), AuthStatus VARCHAR(50), AuthResult VARCHAR(50), AuthNote VARCHAR(50), "
         "AuthMan VARCHAR(50), AuthTime DATETIME, NextAuthMan VARCHAR(255), AuthEdManList VARCHAR(255), "
         "FlowSDate DATETIME, FlowEDate DATETIME)");
  }

  // The record's row, read as the approval step hands it on.
  RecordsetPtr record(const QString& table, qint32 id) {
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") +
                                      QString::number(id));
    EXPECT_TRUE(rs && !rs->Eof()) << table.toStdString() << " " << id;
    return rs;
  }

  QStringList rows(const QString& sql) { return testdb::Rows(*gSys.DB, sql); }
  QVariant scalar(const QString& sql) { return testdb::Scalar(*gSys.DB, sql); }

  ModalDriver modal;
};
