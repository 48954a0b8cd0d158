// The record window's list on the server edition: the same statements on a PostgreSQL data
// database, with the server's date literals.
#include "common/CmdIds.h"
#include "records_doc/DocFixture.h"
#include "support/PgFixture.h"

TEST_F(DocTest, ListOnTheServer) {
  QX_REQUIRE_PG_SERVER();
  PgScratchDb pg(QStringLiteral("qx_doc_list"), PgScratchDb::ShippedDataFile);
  ASSERT_EQ(pg.error(), QString());
  {
    PgScratchConn conn(pg.name());
    // The staff and groups of the file fixture, copied.
    QStringList sql{QStringLiteral("DELETE FROM RS_EmpGroup")};
    for (const QString& row : testdb::Rows(db(), "Select ID, ParentID, Code, Name, OrderNo From RS_EmpGroup")) {
      const QStringList c = row.split('|');
      sql << QStringLiteral("INSERT INTO RS_EmpGroup (ID, ParentID, Code, Name, OrderNo) VALUES (%1, %2, '%3', '%4', %5)")
                 .arg(c[0], c[1], c[2], c[3], c[4]);
    }
    for (const QString& row : testdb::Rows(db(), "Select ID, GroupID, Code, Name, Age From RS_Employee")) {
      const QStringList c = row.split('|');
      sql << QStringLiteral("INSERT INTO RS_Employee (ID, GroupID, Code, Name, Age, Birthday) "
                            "VALUES (%1, %2, '%3', '%4', %5, '1990-01-01 00:00:00')")
                 .arg(c[0], c[1], c[2], c[3], c[4]);
    }
    sql << QStringLiteral("UPDATE RS_Employee SET Name = 'a#1990-01-01#b' WHERE ID = 1");
    ASSERT_EQ(conn.exec(sql.join(";\n")), QString());
  }
  gSys.DB = std::make_shared<DataLink>();
  PgServer::FromEnvironment().pointAt(*gSys.DB, pg.name());
  ASSERT_TRUE(gSys.DB->Open()) << gSys.DB->LastError().toStdString();
  gSys.DBType = 1;

  frmDocument* doc = open();
  doc->txtPageSize->setText(QStringLiteral("10"));
  doc->chkShowSum->setChecked(true);
  struct Case {
    const char* cont;
    int rows;
    const char* label;
  } cases[] = {
      {"", 10, "当前页[1]共[3]页：共[25]条记录"},
      {"Birthday >= #1990-01-01# and Birthday <= #1990-01-01 23:59:59#", 10, "当前页[1]共[3]页：共[25]条记录"},
      {"Name = 'a#1990-01-01#b'", 1, "当前页[1]共[1]页：共[1]条记录"},
      {"AND Age > 40", 5, "当前页[1]共[1]页：共[5]条记录"},
      {"Name = 'nobody'", 0, "当前页[1]共[0]页：共[0]条记录"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(doc->LoadMainRSToGrid(QString::fromUtf8(c.cont), 0)) << c.cont;
    EXPECT_EQ(dataRows(doc->grdPage), c.rows) << c.cont;
    EXPECT_EQ(doc->lblPageInfo->text(), QString::fromUtf8(c.label)) << c.cont;
  }
  ASSERT_TRUE(doc->LoadMainRSToGrid(QString(), 0));
  EXPECT_EQ(doc->grdSum->TextMatrix(0, doc->grdSum->ColIndex("Age")), "825");
  ASSERT_TRUE(doc->ShowListPage(3));
  EXPECT_EQ(dataRows(doc->grdPage), 5);
  EXPECT_TRUE(modal.shown().empty());

  // A record deleted with the window's command: the list is counted again on the server.
  ASSERT_TRUE(doc->LoadMainRSToGrid(QString(), 0));
  doc->grdPage->SetRow(2);
  modal.answer(QStringLiteral("是否删除下列行"), vbYes, ModalDriver::Contains);
  doc->WinCmdMsg(CmdId::Delete);
  EXPECT_EQ(dataRows(doc->grdPage), 9);
  EXPECT_EQ(doc->lblPageInfo->text(), QStringLiteral("当前页[1]共[3]页：共[24]条记录"));
  // The table's columns edit in place, its key does not.
  bool cancel = false;
  doc->grdPage_BeforeEdit(1, doc->grdPage->ColIndex(QStringLiteral("Name")), cancel);
  EXPECT_FALSE(cancel);
  doc->grdPage_BeforeEdit(1, doc->grdPage->ColIndex(QStringLiteral("ID")), cancel);
  EXPECT_TRUE(cancel);
}
