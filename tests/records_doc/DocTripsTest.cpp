// The record window over a network: after the session's first opening, an opening to the first
// page and a list load ask the server only what another user may have changed, so each costs a
// few round trips (counted by the connection itself); what another user changes still shows
// where it showed before.
#include <functional>

#include "records_doc/DocServerCopy.h"

TEST_F(DocTest, ServerOpeningAndListLoadAskOnlyWhatMayHaveChanged) {
  QX_REQUIRE_PG_SERVER();
  PgScratchDb pg(QStringLiteral("qx_doc_trips"), PgScratchDb::ShippedDataFile);
  ASSERT_EQ(pg.error(), QString());
  ASSERT_TRUE(UseServerCopy(db(), pg));
  PgScratchConn other(pg.name());
  auto openToFirstPage = [&] {
    frmDocument* doc = open();
    doc->txtPageSize->setText(QStringLiteral("10"));
    EXPECT_TRUE(doc->LoadMainRSToGrid(QString(), 0));
    return doc;
  };
  auto trips = [&](const std::function<void()>& action) {
    const quint64 start = db().RoundTrips();
    action();
    return db().RoundTrips() - start;
  };
  openToFirstPage();  // the session's first opening reads what the session keeps

  frmDocument* doc = nullptr;
  EXPECT_LE(trips([&] { doc = openToFirstPage(); }), 4u);
  EXPECT_EQ(doc->lblPageInfo->text(), QStringLiteral("当前页[1]共[3]页：共[25]条记录"));
  // The current record, every field of it, though it came from the page instead of its own query.
  ASSERT_TRUE(doc->mAdoRs);
  const RecordsetPtr queried = db().OpenRs(QStringLiteral("Select * From RS_Employee Where ID=") +
                                           doc->mAdoRs->Value(QStringLiteral("ID")).toString());
  ASSERT_TRUE(queried);
  ASSERT_EQ(doc->mAdoRs->FieldCount(), queried->FieldCount());
  for (int i = 0; i < queried->FieldCount(); ++i)
    EXPECT_EQ(doc->mAdoRs->Value(i), queried->Value(i)) << queried->Fields(i)->Name().toStdString();
  EXPECT_NE(mdlIndex::NodeByKey(doc->treeGroup, QStringLiteral("5K")), nullptr);
  EXPECT_LE(trips([&] { ASSERT_TRUE(doc->LoadMainRSToGrid(QString(), 0)); }), 2u);

  // Another user limits the user to the root and Office: the next list load lists Office's six
  // alone, and the next opening's tree shows no Sales.
  ASSERT_EQ(other.exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (1, 170017, '|1|6|')")),
            QString());
  ASSERT_TRUE(doc->LoadMainRSToGrid(QString(), 0));
  EXPECT_EQ(doc->lblPageInfo->text(), QStringLiteral("当前页[1]共[1]页：共[6]条记录"));
  // An entry another user adds to a list of the navigation tree shows at the next opening.
  ASSERT_EQ(other.exec(QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Code, Name) "
                                      "Values (99001, 1702, 99, 'new', 'Added entry')")),
            QString());
  frmDocument* limited = openToFirstPage();
  EXPECT_EQ(mdlIndex::NodeByKey(limited->treeGroup, QStringLiteral("5K")), nullptr);
  EXPECT_NE(mdlIndex::NodeByKey(limited->treeGroup, QStringLiteral("6K")), nullptr);
  EXPECT_EQ(limited->lblPageInfo->text(), QStringLiteral("当前页[1]共[1]页：共[6]条记录"));
  QTreeWidgetItem* entry = mdlIndex::NodeByKey(limited->treeNavigate, QStringLiteral("1702K99001C"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text(0), QStringLiteral("Added entry"));
  EXPECT_TRUE(modal.shown().empty());
  EXPECT_TRUE(errors.empty());
}

// The current record taken from a page just read keeps the shape of the table's own query: a
// column another user adds shows in the next window's record.
TEST_F(DocTest, TheRecordFromThePageShowsAColumnAddedMeanwhile) {
  frmDocument* first = open();
  ASSERT_TRUE(first->LoadMainRSToGrid(QString(), 0));
  {
    DataLink other;
    other.DBSource = db().DBSource;
    ASSERT_TRUE(other.Open()) << other.LastError().toStdString();
    ASSERT_TRUE(other.Execute(QStringLiteral("Alter Table RS_Employee Add Column qx_added Integer Default 7")));
  }
  frmDocument* next = open();
  ASSERT_TRUE(next->LoadMainRSToGrid(QString(), 0));
  ASSERT_TRUE(next->mAdoRs);
  EXPECT_TRUE(next->mAdoRs->HasField(QStringLiteral("qx_added")));
  EXPECT_EQ(next->mAdoRs->Value(QStringLiteral("qx_added")).toInt(), 7);
}
