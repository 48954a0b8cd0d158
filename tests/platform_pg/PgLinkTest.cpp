// Connecting to the server, running statements and the catalogue questions.
#include "support/PgFixture.h"
#include "platform/db/PgBackend.h"

using qxdb::PgBackend;

// StatementEnd gives the position just after the semicolon that ends the statement: for "select 1;
// select 2" it is 9, and left(9) is "select 1;". Semicolons inside quotes, quoted names, comments
// (nested ones too) and dollar-quoted bodies must not count. Without an ending semicolon, or with
// a quote that never closes, the result is the length of the text.
TEST(PgSource, FindsTheEndOfTheFirstStatement) {
  struct Case {
    const char* sql;
    const char* first;  // up to and including its ';'
  } cases[] = {
      {"select 1; select 2", "select 1;"},
      {"select ';' ; x", "select ';' ;"},
      {"select 'it''s;'; x", "select 'it''s;';"},
      {"select \"a;b\" from t; x", "select \"a;b\" from t;"},
      {"select E'\\';' ; x", "select E'\\';' ;"},
      {"select 1 -- not here;\n; x", "select 1 -- not here;\n;"},
      {"select /* a /* nested; */ ; */ 1; x", "select /* a /* nested; */ ; */ 1;"},
      {"create function f() returns int as $$ select 1; $$ language sql; x",
       "create function f() returns int as $$ select 1; $$ language sql;"},
      {"do $body$ begin perform 1; end $body$; x", "do $body$ begin perform 1; end $body$;"},
      {"select $1; select 2", "select $1;"},  // a parameter is no dollar quote
      {"select 'never closed; x", "select 'never closed; x"},
      {"select 1", "select 1"},
  };
  for (const Case& c : cases) {
    const QString sql = QString::fromUtf8(c.sql);
    EXPECT_EQ(sql.left(PgBackend::StatementEnd(sql, 0)), QString::fromUtf8(c.first)) << c.sql;
  }
}

TEST(PgSource, DeclaredTypesOfServerColumns) {
  struct Case {
    const char* type;
    // PostgreSQL's type modifier, which is 4 more than the packed size; -1 means none was
    // declared. VARCHAR(50) arrives as 54. NUMERIC(18,2) arrives as 1179654: minus 4 that is 18 in
    // the upper 16 bits and 2 in the lower.
    int typmod;
    // A length given apart from the modifier: citext with 20 is declared as VARCHAR(20), with 0 as
    // TEXT.
    int checked;
    const char* declared;
  } cases[] = {
      {"int4", -1, 0, "INTEGER"},       {"int2", -1, 0, "SMALLINT"},
      {"int8", -1, 0, "BIGINT"},        {"float8", -1, 0, "DOUBLE"},
      {"float4", -1, 0, "SINGLE"},      {"numeric", ((18 << 16) | 2) + 4, 0, "NUMERIC(18,2)"},
      {"money", -1, 0, "CURRENCY"},     {"currency", -1, 0, "CURRENCY"},
      {"timestamp", -1, 0, "DATETIME"}, {"date", -1, 0, "DATETIME"},
      {"bool", -1, 0, "BOOLEAN"},       {"yesno", -1, 0, "YESNO"},
      {"varchar", 54, 0, "VARCHAR(50)"}, {"varchar", -1, 0, "VARCHAR(MAX)"},
      {"text", -1, 0, "TEXT"},          {"citext", -1, 0, "TEXT"},
      {"citext", -1, 20, "VARCHAR(20)"}, {"bytea", -1, 0, "BLOB"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PgBackend::DeclaredType(QString::fromUtf8(c.type), c.typmod, c.checked),
              QString::fromUtf8(c.declared))
        << c.type;
}

TEST_F(PgTest, OpensTheNamedDatabaseAndReportsWhyNot) {
  // Asks the server which database the session is in, so the check does not rely on the DBName
  // property. A failed query gives an empty text and fails the comparison.
  auto currentDb = [](DataLink& link) {
    auto rs = link.OpenRs("SELECT current_database() AS d");
    return rs ? rs->Value(0).toString() : QString();
  };
  EXPECT_TRUE(db.IsOpen());
  EXPECT_EQ(currentDb(db), PgTestDatabase());
  EXPECT_TRUE(db.Open());  // again: still connected

  // "master" (or no name) is the server's own database; a new name reconnects.
  db.DBName = "master";
  // Open on a connected link notices the changed name and moves to the other database; with an
  // unchanged name it just succeeds, as above.
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  EXPECT_EQ(currentDb(db), "postgres");
  // Databases are made and dropped from there.
  const QString extra = PgTestDatabase() + "_x";
  ASSERT_TRUE(db.Execute("Create Database " + extra)) << db.LastError().toStdString();
  EXPECT_TRUE(db.IsExistDB(extra));
  DataLink other;
  connect(other, extra);
  // PostgreSQL refuses to drop a database while another session is connected to it.
  other.Close();
  ASSERT_TRUE(db.Execute("Drop Database " + extra)) << db.LastError().toStdString();
  EXPECT_FALSE(db.IsExistDB(extra));
  // Names compare without case, as on the original server ("[...]" allowed).
  db.DBName = "[" + PgTestDatabase().toUpper() + "]";
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  EXPECT_EQ(currentDb(db), PgTestDatabase());

  EXPECT_TRUE(db.IsExistDB(PgTestDatabase()));
  EXPECT_TRUE(db.IsExistDB(PgTestDatabase().toUpper()));
  EXPECT_TRUE(db.IsExistDB("[postgres]"));
  EXPECT_FALSE(db.IsExistDB("qx_no_such_db"));
  // "No such database" is a valid answer, so the last question must not leave an error behind.
  EXPECT_TRUE(db.LastError().isEmpty());

  DataLink missing;
  missing.DBType = 1;
  missing.DBSource = server.source();
  missing.DBUser = server.user;
  missing.DBPwd = server.password;
  missing.DBName = "qx_no_such_db";
  EXPECT_FALSE(missing.Open());
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_TRUE(missing.LastError().contains("qx_no_such_db")) << missing.LastError().toStdString();
  // A link that failed to open answers with null or false and a message, and does not try to
  // connect by itself.
  EXPECT_EQ(missing.OpenRs("SELECT 1"), nullptr);
  EXPECT_FALSE(missing.Execute("SELECT 1"));
  EXPECT_FALSE(missing.LastError().isEmpty());

  DataLink noServer;
  noServer.DBType = 1;
  noServer.DBSource = "127.0.0.1:1";  // nothing listens there
  noServer.DBName = PgTestDatabase();
  noServer.DBUser = server.user;
  EXPECT_FALSE(noServer.Open());
  // The message names the address that was tried, so a user can see which setting is wrong.
  EXPECT_TRUE(noServer.LastError().contains("127.0.0.1:1")) << noServer.LastError().toStdString();

  db.Close();
  EXPECT_FALSE(db.IsOpen());
  // After Close a statement fails; it does not reopen the link.
  EXPECT_FALSE(db.Execute("SELECT 1"));
}

TEST_F(PgTest, FailedStatementsReportAndTheNextOneRuns) {
  ASSERT_TRUE(db.Execute("DROP TABLE IF EXISTS stm; CREATE TABLE stm (id int PRIMARY KEY, "
                         "code citext)"));
  EXPECT_TRUE(db.LastError().isEmpty());

  EXPECT_FALSE(db.Execute("Insert Into stm_missing Values (1)"));
  EXPECT_TRUE(db.LastError().contains("stm_missing")) << db.LastError().toStdString();
  // The failed statement follows the server's message in square brackets.
  EXPECT_TRUE(db.LastError().contains("[Insert Into stm_missing Values (1)]"));
  // Autocommit: the failure poisons nothing.
  EXPECT_TRUE(db.Execute("Insert Into stm Values (1, 'a')")) << db.LastError().toStdString();
  EXPECT_TRUE(db.LastError().isEmpty());

  // Several statements stop at the first failure; those before it stay done.
  EXPECT_FALSE(db.Execute("Insert Into stm Values (2, 'b'); Insert Into stm Values (1, 'dup');"
                          " Insert Into stm Values (3, 'c')"));
  EXPECT_TRUE(db.LastError().contains("duplicate key")) << db.LastError().toStdString();
  EXPECT_EQ(PgFixtureScalar("SELECT string_agg(id::text, ',' ORDER BY id) FROM stm"), "1,2");

  EXPECT_EQ(db.OpenRs("Select * From stm Where"), nullptr);
  EXPECT_TRUE(db.LastError().contains("syntax error")) << db.LastError().toStdString();
  // A text with nothing but an empty statement and a comment counts as a failure and sets a
  // message.
  EXPECT_FALSE(db.Execute("  ;  -- nothing\n"));
  EXPECT_FALSE(db.LastError().isEmpty());

  // The rows come from the last statement; the earlier ones run first.
  auto rs = db.OpenRs("Update stm Set code = 'B' Where id = 2; Select code From stm Order By id");
  ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
  EXPECT_EQ(rs->RecordCount(), 2);
  rs->MoveLast();
  // Row 2 held 'b' before and is the last by id, so reading 'B' shows that the update ran ahead of
  // the select.
  EXPECT_EQ(rs->Value("code").toString(), "B");
  // citext: codes compare without case, in = and in LIKE.
  rs = db.OpenRs("Select id From stm Where code = 'A' Or code Like 'b%'");
  ASSERT_NE(rs, nullptr);
  // 'A' finds the stored 'a' and 'b%' finds the stored 'B'.
  EXPECT_EQ(rs->RecordCount(), 2);

  // ExecuteEx takes a table name, in any case and with or without brackets, and empties that
  // table. The table itself stays, as the insert after it shows.
  EXPECT_TRUE(db.ExecuteEx("[STM]"));
  EXPECT_EQ(PgFixtureScalar("SELECT count(*) FROM stm"), "0");
  ASSERT_TRUE(db.Execute("Insert Into stm Values (1, 'a')"));
  EXPECT_TRUE(db.ExecuteEx("Stm")) << db.LastError().toStdString();
  EXPECT_EQ(PgFixtureScalar("SELECT count(*) FROM stm"), "0");
  EXPECT_FALSE(db.ExecuteEx("stm_missing"));
  EXPECT_FALSE(db.LastError().isEmpty());
}

TEST_F(PgTest, TablesAndViewsAreFoundWithoutCase) {
  ASSERT_TRUE(PgFixtureExec("DROP VIEW IF EXISTS v_emp; DROP TABLE IF EXISTS rs_emp;"
                            "CREATE TABLE rs_emp (id int); CREATE VIEW v_emp AS SELECT * FROM rs_emp;"
                            "CREATE SCHEMA IF NOT EXISTS other; CREATE TABLE IF NOT EXISTS other.elsewhere (id int)"));
  // Brackets, letter case and the schema prefix may vary freely. The table was created in the
  // default schema, so dbo has to lead to the same place as public.
  for (const char* name : {"RS_Emp", "rs_emp", "[RS_EMP]", "dbo.RS_Emp", "[dbo].[rs_emp]", "public.rs_emp"})
    EXPECT_TRUE(db.IsExistTable(name)) << name;
  bool exists = false;
  // The return value says whether the question could be asked, the second argument holds the
  // answer; a missing table is therefore true with exists set to false.
  EXPECT_TRUE(db.IsExistTableEx("Rs_Emp", exists));
  EXPECT_TRUE(exists);
  EXPECT_TRUE(db.IsExistTableEx("Rs_Nothing", exists));
  EXPECT_FALSE(exists);
  EXPECT_FALSE(db.IsExistTable("v_emp"));  // a view is no table
  EXPECT_TRUE(db.IsExistView("V_EMP"));
  EXPECT_FALSE(db.IsExistView("rs_emp"));
  // Outside the search path only when the schema is named.
  EXPECT_FALSE(db.IsExistTable("elsewhere"));
  EXPECT_TRUE(db.IsExistTable("other.Elsewhere"));
  // The server's catalogue is reachable without a schema name, but its tables are not reported as
  // the user's own.
  EXPECT_FALSE(db.IsExistTable("pg_class"));
  EXPECT_TRUE(db.LastError().isEmpty());
}

TEST_F(PgTest, StatementsSeeTablesChangedAfterTheyWereFirstRun) {
  ASSERT_TRUE(PgFixtureExec("DROP TABLE IF EXISTS chg; CREATE TABLE chg (id int); INSERT INTO chg VALUES (1)"));
  // Repeated so that the link already holds the statement and its columns when the table changes.
  for (int i = 0; i < 3; ++i) ASSERT_NE(db.OpenRs("Select * From chg"), nullptr);
  // Another connection changes the table under the prepared statement.
  ASSERT_TRUE(PgFixtureExec("ALTER TABLE chg ADD COLUMN code varchar(10) DEFAULT 'x'"));
  // PostgreSQL rejects a prepared statement whose result columns have changed since it was
  // prepared. The link has to prepare it again and read the columns anew, which is why two fields
  // and the size 10 are expected.
  auto rs = db.OpenRs("Select * From chg");
  ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
  EXPECT_EQ(rs->FieldCount(), 2);
  EXPECT_EQ(rs->Value("code").toString(), "x");
  EXPECT_EQ(rs->Fields("code")->DefinedSize(), 10);
  // The same inside a transaction, where the first try fails under its savepoint.
  ASSERT_TRUE(PgFixtureExec("ALTER TABLE chg ADD COLUMN n int DEFAULT 7"));
  ASSERT_TRUE(db.BeginTrans());
  rs = db.OpenRs("Select * From chg");
  ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
  EXPECT_EQ(rs->Value("n").toInt(), 7);
  // Shows that the transaction is still usable. In PostgreSQL an error blocks everything up to the
  // rollback unless a savepoint is rolled back to, so the failed first try must not reach the
  // outer transaction.
  EXPECT_TRUE(db.Execute("Insert Into chg (id) Values (2)"));
  ASSERT_TRUE(db.CommitTrans()) << db.LastError().toStdString();
  // One original row plus the inserted one. The count runs in another session, so it sees the
  // insert only because it was committed.
  EXPECT_EQ(PgFixtureScalar("SELECT count(*) FROM chg"), "2");
}

TEST_F(PgTest, ALostConnectionFailsCleanlyAndOpenConnectsAgain) {
  ASSERT_TRUE(db.Execute("SELECT 1"));
  // The server ends the session (a restart, an administrator).
  ASSERT_TRUE(PgFixtureExec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                           "WHERE datname = '%1' AND pid <> pg_backend_pid()")
                                .arg(PgTestDatabase())));
  // The loss is noticed by the next statement, which fails; from then on IsOpen is false.
  EXPECT_FALSE(db.Execute("SELECT 1"));
  EXPECT_FALSE(db.LastError().isEmpty());
  EXPECT_FALSE(db.IsOpen());
  // Later calls do not reconnect silently, as a transaction or other session state would be gone
  // unnoticed. They name the lost connection until Open is called.
  EXPECT_EQ(db.OpenRs("SELECT 1"), nullptr);
  EXPECT_TRUE(db.LastError().contains("lost")) << db.LastError().toStdString();
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  EXPECT_TRUE(db.Execute("SELECT 1"));
}

TEST_F(PgTest, ARollbackForgetsWhatItReadOfTheTablesOnlyWhereItsTransactionChangedOne) {
  ASSERT_TRUE(PgFixtureExec("DROP TABLE IF EXISTS rbk; CREATE TABLE rbk (id int); INSERT INTO rbk VALUES (1)"));
  // Counts the exchanges with the server that one query needs, as the difference of the link's
  // counter before and after it. Extra trips show that the link had to ask about the table again.
  const auto tripsOf = [&](const char* sql) {
    const quint64 start = db.RoundTrips();
    EXPECT_NE(db.OpenRs(sql), nullptr) << db.LastError().toStdString();
    return db.RoundTrips() - start;
  };
  // The first run may have to ask about the table, so its count is not used; the second gives the
  // figure for a known table.
  tripsOf("Select * From rbk");
  const quint64 known = tripsOf("Select * From rbk");
  // Rows written and rolled back, as a refused save does: the tables read stay known.
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(db.Execute("Insert Into rbk (id) Values (2)"));
  db.RollbackTrans();
  // Had the rollback discarded what was known of rbk, this query would need more trips than the
  // baseline.
  EXPECT_EQ(tripsOf("Select * From rbk"), known);
  // A column added and rolled back: what was read of it is gone with it.
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(db.Execute("Alter Table rbk Add Column code varchar(10)"));
  auto rs = db.OpenRs("Select id, code From rbk");
  ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
  EXPECT_EQ(rs->Fields("code")->DefinedSize(), 10);
  // Lets go of the rows before the transaction they were read in is undone.
  rs.reset();
  db.RollbackTrans();
  // The same column name returns with another size. A description kept from the undone transaction
  // would still say 10 where 20 is now right.
  ASSERT_TRUE(PgFixtureExec("ALTER TABLE rbk ADD COLUMN code varchar(20)"));
  // The columns stand in another order than before, so this is a new statement text, and the
  // result depends on what the link remembers of the table and not on the earlier statement.
  rs = db.OpenRs("Select code, id From rbk");
  ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
  EXPECT_EQ(rs->Fields("code")->DefinedSize(), 20);
}
