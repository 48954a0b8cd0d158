// The approval-list rows on a server data file: dates and their absence in timestamp columns,
// new keys taken while the caller's transaction is open.
#include "AuthBatchFixture.h"
#include "approval/mdlAuthList.h"
#include "platform/db/TransScope.h"
#include "support/PgFixture.h"

namespace {

// The base fixture builds its tables on its own database first. SetUp then puts a server link in
// gSys.DB, so record() and the functions under test work on the server tables made here.
class ApprovalListPgTest : public AuthBatchTest {
 protected:
  void SetUp() override {
    QX_REQUIRE_PG_SERVER();
    // Dropping first lets the test start over tables left by an interrupted run. Record 7 has Null
    // in both BillDate and AuthTime, the two absent dates the test follows into the list rows.
    ASSERT_TRUE(PgFixtureExec(QStringLiteral(
        "Drop Table If Exists OA_FlowAuthList; Drop Table If Exists HT_Auth; Drop Table If Exists T_PgDoc;"
        "Create Table OA_FlowAuthList (ID integer primary key, ObjID integer default 0, DBID integer default 0,"
        " FlowID integer default 0, FlowSDate timestamp(0), FlowEDate timestamp(0), Code citext, Name citext,"
        " OrderCaption citext, AuthStepName citext, AuthStepNo integer default 0, BillMan citext,"
        " BillDate timestamp(0), AuthTime timestamp(0), AuthMan citext, AuthResult citext, AuthStatus citext,"
        " NextAuthMan citext, AuthEdManList citext);"
        "Create Unique Index IX_PgList On OA_FlowAuthList (ObjID, DBID, FlowID);"
        "Create Table HT_Auth (ID integer primary key, OrderNo integer default 0, OrderID integer default 0,"
        " ObjID double precision default 0, HTCode citext, Cont citext, TableName citext, BillCode citext,"
        " BillMan citext, BillDate timestamp(0), FileLength double precision default 0, OrderType integer default 0,"
        " OrderCaption citext);"
        "Create Table T_PgDoc (ID integer primary key, Code citext, BillCode citext, Title citext, BillMan citext,"
        " BillDate timestamp(0), ObjID integer, AuthStepNo integer, AuthStepName citext, AuthStatus citext,"
        " AuthResult citext, AuthMan citext, AuthTime timestamp(0), NextAuthMan citext);"
        "Insert Into T_PgDoc (ID, Code, BillCode, Title, BillMan, BillDate, ObjID, AuthStepNo, AuthStatus, AuthTime,"
        " NextAuthMan) Values (7, 'C7', 'B7', '标题', '李四', Null, 4, 1, '等待办理', Null, '张三,')")));
    auto link = std::make_shared<DataLink>();
    PgServer::FromEnvironment().pointAt(*link, PgTestDatabase());
    // The link is opened before it replaces gSys.DB; a failed assertion leaves SetUp with the
    // previous link still in place.
    ASSERT_TRUE(link->Open()) << link->LastError().toStdString();
    gSys.DB = link;
    gSys.DBType = 1;
  }
  void TearDown() override {
    // GoogleTest runs TearDown even when SetUp ended early, so the drop is attempted only if a
    // server was given.
    if (PgServerGiven())
      PgFixtureExec(QStringLiteral("Drop Table If Exists OA_FlowAuthList; Drop Table If Exists HT_Auth; "
                                   "Drop Table If Exists T_PgDoc"));
  }
};

TEST_F(ApprovalListPgTest, BothRowsAreWrittenInsideTheCallersTransaction) {
  {
    // The inner block ends the scope object's life before the rows are read back. Both list writes
    // use the same link as this transaction, so their new keys are taken inside it.
    TransScope step(*gSys.DB);
    ASSERT_TRUE(step.Active());
    RecordsetPtr rs = record(QStringLiteral("T_PgDoc"), 7);
    ASSERT_TRUE(mdlDoc::AddEditOAAuth(rs.get(), QStringLiteral("合同"), 6001, 3, QStringLiteral("张三,")));
    ASSERT_TRUE(mdlDoc::AddEditAuthList(6001, QStringLiteral("合同"), QStringLiteral("T_PgDoc"), rs.get()));
    EXPECT_TRUE(step.Commit());
  }
  // In PostgreSQL, joining text with Null gives Null, so coalesce keeps one empty date from
  // blanking the whole line. The start time varies from run to run and is tested only for
  // presence. B7 shows that the bill code is preferred to the code C7.
  EXPECT_EQ(PgFixtureScalar(QStringLiteral(
                "Select ID || '|' || Code || '|' || Name || '|' || AuthStepNo || '|' || AuthStatus || '|' ||"
                " coalesce(AuthTime::text, 'null') || '|' || coalesce(FlowEDate::text, 'null') ||"
                " '|' || (FlowSDate Is Not Null) From OA_FlowAuthList")),
            QStringLiteral("1|B7|标题|1|等待办理|null|null|true"));
  // The record's BillDate is Null, yet the layout row must have one, unlike AuthTime above, which
  // stays Null. OrderID 7 is the record's ID and 4 its ObjID.
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select ID || '|' || OrderID || '|' || ObjID || '|' || BillCode || '|' ||"
                                           " (BillDate Is Not Null) From HT_Auth")),
            QStringLiteral("1|7|4|B7|true"));
  // The final pass: the end is stamped, the rows keep their keys.
  ASSERT_TRUE(gSys.DB->Execute(QStringLiteral("Update T_PgDoc Set AuthStatus='办理审结' Where ID=7")));
  // Read again after the update, because the status that ends the flow is taken from the recordset
  // passed in.
  RecordsetPtr rs = record(QStringLiteral("T_PgDoc"), 7);
  // This time no transaction is opened by the caller, so the same two calls are also covered on
  // their own.
  ASSERT_TRUE(mdlDoc::AddEditOAAuth(rs.get(), QStringLiteral("合同"), 6001, 3, QStringLiteral("张三,")));
  ASSERT_TRUE(mdlDoc::AddEditAuthList(6001, QStringLiteral("合同"), QStringLiteral("T_PgDoc"), rs.get()));
  // Key 1 with an end date shows that the existing row was updated; a second row would have needed
  // another key.
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select ID || '|' || (FlowEDate Is Not Null) From OA_FlowAuthList")),
            QStringLiteral("1|true"));
  // Count and highest key together show that saving again neither added a row nor replaced the
  // first under a new key.
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select Count(*) || '|' || Max(ID) From HT_Auth")), QStringLiteral("1|1"));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
