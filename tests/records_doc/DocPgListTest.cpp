// The record window's list on the server edition: the same statements on a PostgreSQL data
// database, with the server's date literals.
#include <functional>

#include "common/CmdIds.h"
#include "records_doc/DocServerCopy.h"

TEST_F(DocTest, ListOnTheServer) {
  QX_REQUIRE_PG_SERVER();
  PgScratchDb pg(QStringLiteral("qx_doc_list"), PgScratchDb::ShippedDataFile);
  ASSERT_EQ(pg.error(), QString());
  ASSERT_TRUE(UseServerCopy(db(), pg));
  {
    PgScratchConn conn(pg.name());
    ASSERT_EQ(conn.exec(QStringLiteral("UPDATE RS_Employee SET Name = 'a#1990-01-01#b' WHERE ID = 1")), QString());
  }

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

// A department clicked in the group tree lists the records of the department and of every
// section below it, counted, a page at a time, with the first row's record read for the panel; a
// section another user adds, and a rights row another user changes, count at the next click.
// The same on both engines; `other` runs statements through a connection of its own.
class DocClickTest : public DocTest {
 protected:
  // Runs a statement as another user, through a connection of its own.
  using Other = std::function<void(const QString&)>;

  void onTheDataFile(const std::function<void(const Other&)>& run) {
    DataLink other;
    other.DBSource = db().DBSource;
    ASSERT_TRUE(other.Open()) << other.LastError().toStdString();
    run([&](const QString& sql) { ASSERT_TRUE(other.Execute(sql)) << other.LastError().toStdString(); });
  }

  // The records copied to a server database made for the test, the program pointed at it.
  void onTheServer(const char* name, const std::function<void(const Other&)>& run) {
    PgScratchDb pg(QString::fromLatin1(name), PgScratchDb::ShippedDataFile);
    ASSERT_EQ(pg.error(), QString());
    ASSERT_TRUE(UseServerCopy(db(), pg));
    PgScratchConn conn(pg.name());
    run([&](const QString& sql) { ASSERT_EQ(conn.exec(sql), QString()) << sql.toStdString(); });
  }

  void clickThroughTheTree(const Other& other) {
    frmDocument* doc = open();
    doc->txtPageSize->setText(QStringLiteral("10"));
    auto click = [&](const char* key) {
      QTreeWidgetItem* node = mdlIndex::NodeByKey(doc->treeGroup, QString::fromLatin1(key));
      ASSERT_NE(node, nullptr) << key;
      doc->treeGroup_NodeClick(node);
    };
    auto codes = [](std::initializer_list<int> ids) {
      QStringList out;
      for (int id : ids) out << QStringLiteral("E%1").arg(id, 3, 10, QLatin1Char('0'));
      return out;
    };
    // Sales (5) with East (7) and its E1 (11): every staff record but Office's (3, 7, 11, ...).
    click("5K");
    EXPECT_EQ(doc->lblPageInfo->text(), QStringLiteral("当前页[1]共[2]页：共[19]条记录"));
    EXPECT_EQ(column(doc->grdPage, "Code"), codes({1, 2, 4, 5, 6, 8, 9, 10, 12, 13}));
    ASSERT_TRUE(doc->mAdoRs);
    EXPECT_EQ(doc->mAdoRs->Value(QStringLiteral("Name")).toString(), QStringLiteral("Staff 1"));
    ASSERT_TRUE(doc->ShowListPage(2));
    EXPECT_EQ(column(doc->grdPage, "Code"), codes({14, 16, 17, 18, 20, 21, 22, 24, 25}));

    // A section below E1 and a record in it, added by another user.
    other(QStringLiteral("Insert Into RS_EmpGroup (ID, ParentID, Code, Name, OrderNo) Values (30, 11, 'G30', 'E1a', 1)"));
    other(QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, Age) Values (26, 30, 'E026', 'Staff 26', 46)"));
    click("6K");
    EXPECT_EQ(column(doc->grdPage, "Code"), codes({3, 7, 11, 15, 19, 23}));
    click("5K");
    EXPECT_EQ(doc->lblPageInfo->text(), QStringLiteral("当前页[1]共[2]页：共[20]条记录"));
    ASSERT_TRUE(doc->ShowListPage(2));
    EXPECT_EQ(column(doc->grdPage, "Code"), codes({14, 16, 17, 18, 20, 21, 22, 24, 25, 26}));

    // The user is limited to Office by another user: the next click lists none of Sales.
    other(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (1, 170017, '|6|')"));
    click("6K");
    click("5K");
    EXPECT_EQ(doc->lblPageInfo->text(), QStringLiteral("当前页[1]共[0]页：共[0]条记录"));
    EXPECT_EQ(dataRows(doc->grdPage), 0);
    EXPECT_TRUE(modal.shown().empty());
  }

  // A far page's first row is the current record, every field as its own query reads it, and
  // a page shown again from the rows kept of an earlier visit reads the record afresh, with
  // what another user changed since.
  void firstRowOfAFarPage(const Other& other) {
    for (int i = 26; i <= 230; ++i)
      exec(QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, Age, Birthday) "
                          "Values (%1, 6, 'E%2', 'Staff %1', 30, '1991-02-03 00:00:00')")
               .arg(i).arg(i, 3, 10, QLatin1Char('0')));
    frmDocument* doc = open();
    doc->txtPageSize->setText(QStringLiteral("100"));
    ASSERT_TRUE(doc->LoadMainRSToGrid(QString(), 0));
    ASSERT_TRUE(doc->ShowListPage(3));
    EXPECT_EQ(column(doc->grdPage, "Code").first(), QStringLiteral("E201"));
    ASSERT_TRUE(doc->mAdoRs);
    const RecordsetPtr queried = db().OpenRs(QStringLiteral("Select * From RS_Employee Where ID=201"));
    ASSERT_TRUE(queried);
    ASSERT_EQ(doc->mAdoRs->FieldCount(), queried->FieldCount());
    for (int i = 0; i < queried->FieldCount(); ++i) {
      EXPECT_EQ(doc->mAdoRs->Fields(i)->Name(), queried->Fields(i)->Name());
      EXPECT_EQ(doc->mAdoRs->Value(i), queried->Value(i)) << queried->Fields(i)->Name().toStdString();
    }
    other(QStringLiteral("Update RS_Employee Set Name = 'Renamed' Where ID = 201"));
    ASSERT_TRUE(doc->ShowListPage(1));
    ASSERT_TRUE(doc->ShowListPage(3));
    ASSERT_TRUE(doc->mAdoRs);
    EXPECT_EQ(doc->mAdoRs->Value(QStringLiteral("Name")).toString(), QStringLiteral("Renamed"));
    EXPECT_TRUE(modal.shown().empty());
  }
};

TEST_F(DocClickTest, FarPageOnTheDataFile) { onTheDataFile([&](const Other& other) { firstRowOfAFarPage(other); }); }

TEST_F(DocClickTest, FarPageOnTheServer) {
  QX_REQUIRE_PG_SERVER();
  onTheServer("qx_doc_far", [&](const Other& other) { firstRowOfAFarPage(other); });
}

TEST_F(DocClickTest, DepartmentClickOnTheDataFile) {
  onTheDataFile([&](const Other& other) { clickThroughTheTree(other); });
}

TEST_F(DocClickTest, DepartmentClickOnTheServer) {
  QX_REQUIRE_PG_SERVER();
  onTheServer("qx_doc_click", [&](const Other& other) { clickThroughTheTree(other); });
}
