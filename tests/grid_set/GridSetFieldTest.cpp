// Adding and dropping data-table columns through the settings dialog, the field check behind
// DBNotExist, and the same column operations on a PostgreSQL data file when a test server is
// given (QX_PG_HOST / QX_PG_PORT / QX_PG_USER).

#include "GridSetFixture.h"
#include "grid/mdlGridSetting.h"
#include "platform/db/SqlQuote.h"
#include "support/PgFixture.h"

namespace {

bool HasColumn(DataLink& db, const QString& table, const QString& column) {
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
  return rs && rs->HasField(column);
}

TEST_F(GridSetTest, AddsAndDropsDataTableColumnsAndKeepsTheMissingMark) {
  auto dlg = open();
  struct AddCase {
    const char* field;
    int type;
    const char* table;
    bool added;
  } cases[] = {
      {"Memo", 200, "T_GS", true},       {"Qty", 3, "t_gs", true},        {"Rate", 14, "T_GS", true},
      {"Born", 7, "T_GS", true},         {"Memo", 200, "T_GS", false},    // already there
      {"Other", 11, "T_GS", false},      // no column type for a Boolean
      {"GroupName", 200, "T_GS", false}, {"X", 3, "JXC_Order", false},    // bill tables are fixed
      {"X", 3, "", false},               {"X", 3, "No_Such_Table", false},
      {"a b", 3, "T_GS", false},         {"x];drop table T_GS;--", 3, "T_GS", false},
  };
  for (const AddCase& c : cases)
    EXPECT_EQ(dlg->RsFieldAdd(QString::fromUtf8(c.field), c.type, QString::fromUtf8(c.table)), c.added)
        << c.field << " on " << c.table;
  for (const char* col : {"Memo", "Qty", "Rate", "Born"}) EXPECT_TRUE(HasColumn(*gSys.DB, "T_GS", col)) << col;
  EXPECT_TRUE(HasColumn(*gSys.DB, "T_GS", "Code"));  // the refused names did nothing

  // The new column is a field now: no notice, but the mark Memo carried is only ever set.
  ASSERT_TRUE(edit(*dlg, rowOf(*dlg, "Memo"), "Caption", "说明"));
  ASSERT_TRUE(dlg->ApplyGridSetting());
  EXPECT_EQ(rows(*gDbSys, "Select DBNotExist From GridDisp Where ID=9005"), QStringList{"1"});

  EXPECT_TRUE(dlg->RsFeildDelete("Memo", "T_GS"));
  EXPECT_FALSE(HasColumn(*gSys.DB, "T_GS", "Memo"));
  EXPECT_FALSE(dlg->RsFeildDelete("Memo", "T_GS"));  // gone already
  EXPECT_FALSE(dlg->RsFeildDelete("Code", ""));
  EXPECT_FALSE(dlg->RsFeildDelete("Code;x", "T_GS"));
  EXPECT_TRUE(HasColumn(*gSys.DB, "T_GS", "Code"));

  // A key that is no field is marked at the next save, with the notice.
  exec(*gDbSys, "Update GridDisp Set DBNotExist=0 Where ID=9005");
  modal.answer(missingNotice("Memo"), vbOK);
  ASSERT_TRUE(dlg->ApplyGridSetting());
  EXPECT_EQ(rows(*gDbSys, "Select DBNotExist From GridDisp Where ID=9005"), QStringList{"1"});
}

TEST_F(GridSetTest, FieldCheckIgnoresCaseAndKnowsTheComputedKeys) {
  exec(*gDbSys, "Insert Into GridDisp (ID, GridType, [Key], Caption, OrderNo) Values (9010, 901, 'SumCost', 'c', 6)");
  exec(*gDbSys, "Insert Into GridDisp (ID, GridType, [Key], Caption, OrderNo) Values (9011, 901, 'AMOUNT2', 'd', 7)");
  auto dlg = open();
  RecordsetPtr rs = gSys.DB->OpenRs("Select * From T_GS Where 1=-1");
  EXPECT_TRUE(dlg->IsExistField("amount", rs.get()));
  EXPECT_TRUE(dlg->IsExistField("GROUPNAME", rs.get()));
  EXPECT_FALSE(dlg->IsExistField("Memo", rs.get()));
  ASSERT_TRUE(edit(*dlg, rowOf(*dlg, "Code"), "Caption", "代码"));
  // SumCost is marked but not listed; the plain missing keys are listed in row order.
  modal.answer(missingNotice("Memo,AMOUNT2"), vbOK);
  ASSERT_TRUE(dlg->ApplyGridSetting());
  EXPECT_EQ(rows(*gDbSys, "Select ID, DBNotExist From GridDisp Where GridType=901 And ID>=9005 Order By ID"),
            (QStringList{"9005|1", "9010|1", "9011|1"}));
}

TEST_F(GridSetTest, WithoutADataTableNothingIsMarkedOrListed) {
  exec(*gDbSys, "Update GridList Set TblName='' Where GridType=901");
  exec(*gDbSys, "Update GridDisp Set DBNotExist=0 Where GridType=901");
  auto dlg = open();
  EXPECT_TRUE(dlg->IsExistField("Anything", nullptr));
  ASSERT_TRUE(edit(*dlg, rowOf(*dlg, "Memo"), "Caption", "x"));
  ASSERT_TRUE(dlg->ApplyGridSetting());  // no notice expected: the strict driver fails on one
  EXPECT_EQ(rows(*gDbSys, "Select Sum(DBNotExist) From GridDisp Where GridType=901"), QStringList{"0"});
}

TEST(GridSetIdentifiers, PlainNamesOnly) {
  struct Case {
    const char* name;
    bool plain;
  } cases[] = {{"Memo", true},  {"_x1", true},  {"备注", true},   {"1abc", false},
               {"", false},     {"a b", false}, {"a]b", false},  {"a'b", false},
               {"a;b", false},  {"a-b", false}};
  for (const Case& c : cases)
    EXPECT_EQ(IsPlainSqlName(QString::fromUtf8(c.name)), c.plain) << c.name;
  EXPECT_EQ(mdlGridSetting::QuoteIdentifier("a]b"), QStringLiteral("[a]]b]"));
  EXPECT_EQ(mdlGridSetting::SqlNumber(1500), QStringLiteral("1500"));
  EXPECT_EQ(mdlGridSetting::SqlNumber(12.5), QStringLiteral("12.5"));
  EXPECT_EQ(mdlGridSetting::NumberOfText("abc"), 0);
  EXPECT_EQ(mdlGridSetting::NumberOfText(" 42 "), 42);
}

// The server edition: the same column operations on a PostgreSQL data file.
TEST_F(GridSetTest, AddsAndDropsColumnsOnAServerDataFile) {
  QX_REQUIRE_PG_SERVER();
  // A database of this test, with the text type the server edition's tables use.
  const PgScratchDb database(QStringLiteral("qx_gridset"), PgScratchDb::ServerTypes);
  ASSERT_EQ(database.error(), QString());
  auto pg = std::make_shared<DataLink>();
  PgServer::FromEnvironment().pointAt(*pg, database.name());
  ASSERT_TRUE(pg->Open()) << pg->LastError().toStdString();
  // A server data file is made with the program's functions; getdate() is the one needed here.
  exec(*pg, "CREATE OR REPLACE FUNCTION getdate() RETURNS timestamp LANGUAGE sql STABLE AS "
            "$$ SELECT date_trunc('second', localtimestamp) $$");
  const QString table = QStringLiteral("gs_cols");
  exec(*pg, QStringLiteral("create table ") + table + QStringLiteral(" (ID int, Code varchar(50))"));
  exec(*gDbSys, QStringLiteral("Update GridList Set TblName='") + table + QStringLiteral("' Where GridType=901"));

  auto dlg = open();
  gSys.DB = pg;
  EXPECT_TRUE(dlg->RsFieldAdd("Memo", 200, table)) << pg->LastError().toStdString();
  EXPECT_TRUE(dlg->RsFieldAdd("Qty", 3, table)) << pg->LastError().toStdString();
  EXPECT_TRUE(dlg->RsFieldAdd("BDate", 134, table)) << pg->LastError().toStdString();
  EXPECT_TRUE(HasColumn(*pg, table, "bdate"));
  EXPECT_FALSE(dlg->RsFieldAdd("Memo", 200, table));
  EXPECT_TRUE(HasColumn(*pg, table, "memo"));
  exec(*pg, QStringLiteral("insert into ") + table + QStringLiteral(" (ID, Code) values (1, 'a')"));
  EXPECT_EQ(rows(*pg, QStringLiteral("select Qty from ") + table), QStringList{"0"});
  EXPECT_TRUE(dlg->RsFeildDelete("Memo", table));
  EXPECT_FALSE(HasColumn(*pg, table, "memo"));
  EXPECT_FALSE(dlg->RsFeildDelete("Memo", table));
  gSys.DB.reset();
  pg->Close();
}

}  // namespace
