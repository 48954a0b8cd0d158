// The server dialect on PostgreSQL: every row is translated and run on a real server, in a
// database made from the shipped data-file script, inside a transaction that is rolled back.

#include <gtest/gtest.h>

#include <cctype>
#include <memory>

#include "platform/db/DataLink.h"
#include "platform/db/MsSql.h"
#include "support/PgFixture.h"

namespace {

// Rows every case starts from (after the case's own seed, in the same transaction).
const char* const kStaffRows =
    "INSERT INTO RS_Employee (ID, Code, Name, DepartMent, Birthday, RZDate, WorkMonths, ZZState) VALUES "
    "(1, 'A1', '张三', '财务部', '1990-06-15', '2018-03-01', 27, '在职'), "
    "(2, 'b2', '李四', '销售部', '1985-12-31', '2020-12-31', 5, '离职'), "
    "(3, 'C3', '王五', NULL, '2000-02-29', NULL, 0, '在职');"
    "CREATE TABLE t_grp (ID integer, GroupName citext);"
    "INSERT INTO t_grp VALUES (1, '一组'), (2, '二组');";

// One row of the test table, filled by position, so the order of the fields is part of the format.
// RunsOnTheServer plays a row as seed, translated input, then either the check query or the
// input's own last result, and compares the outcome with the expected text.
struct Case {
  const char* name;
  // Sent untranslated and may hold several statements. Nothing is added to it by default: a case
  // that needs the staff and group rows names kStaffRows here, and a case with null sees just the
  // tables of the shipped script.
  const char* seed;      // PostgreSQL, run before the input (may be null)
  // May hold several statements split by semicolons. The translator returns them one by one, and
  // they run in that order.
  const char* input;     // the server dialect
  // With null, the last translated statement is the one whose rows are read, so the input has to
  // end in a query, or in a statement that is expected to fail. UPDATE, DELETE and DDL cases need
  // a query here to show their effect.
  const char* check;     // PostgreSQL query whose rows are compared; null: the input's own rows
  // The comparison is on exact text, so row order counts and a query that returns several rows
  // should carry its own ORDER BY. A Null column shows as "<null>".
  const char* expected;  // rows (columns ",", rows "|"), or "<error>" when the input must fail
};

// Expected values can be worked out from the seed. WorkMonths 27 gives 27%12 = 3 and (27-3)/12 =
// 2, hence "2年:3月". From 2020-03-01 back to 2020-01-01 is 29 + 31 days, hence -60. In the
// anniversary case the birthdays moved to 2024 lie 14, 213 and -93 days from 2024-06-01, so one
// name falls within 0 to 30. The "period's out" join does not compare ckname, so a single s3 row
// updates both A01 warehouses, while the "period's in" join does and updates one.
const Case kMsSqlCases[] = {
    // ---- names ----
    {"bracketed and reserved names",
     "CREATE TABLE t1 (id integer, \"left\" integer, \"key\" citext, \"user\" citext, \"notnull\" integer)",
     "Insert Into [t1] ([ID], [Left], [Key], [User], NotNull) Values (1, 2, N'钥匙', 'u', 3)",
     "SELECT id, \"left\", \"key\", \"user\", \"notnull\" FROM t1", "1,2,钥匙,u,3"},
    {"names in a query, dbo and aliases",
     "CREATE TABLE t1 (id integer, \"left\" integer, \"key\" citext, \"notnull\" integer);"
     "INSERT INTO t1 VALUES (1, 2, 'k', 3)",
     "Select [Left] + [NotNull] As [Sum], t.[Key] From [dbo].[t1] t Where t.NotNull = 3", nullptr, "5,k"},
    {"system table of databases", nullptr,
     "Select [name] From master..sysdatabases Where name = 'postgres'", nullptr, "postgres"},

    // ---- dates ----
    {"getdate is now to the second", nullptr, "Select datediff(ss, getdate(), localtimestamp)", nullptr, "0"},
    {"datediff yy counts year boundaries", nullptr, "Select datediff(yy, '2020-12-31', '2021-01-01')", nullptr, "1"},
    {"datediff yyyy within a year", nullptr, "Select datediff(yyyy, '2021-01-01', '2021-12-31')", nullptr, "0"},
    {"datediff m counts month boundaries", nullptr, "Select datediff(m, '2020-01-31', '2020-02-01')", nullptr, "1"},
    {"datediff mm within a month", nullptr, "Select datediff(mm, '2020-01-01', '2020-01-31')", nullptr, "0"},
    {"datediff d across midnight", nullptr,
     "Select datediff(d, '2020-01-01 23:59:59', '2020-01-02 00:00:01')", nullptr, "1"},
    {"datediff dd backwards over a leap day", nullptr, "Select datediff(dd, '2020-03-01', '2020-01-01')", nullptr,
     "-60"},
    {"datediff hh", nullptr, "Select datediff(hh, '2020-01-01 10:59:59', '2020-01-01 11:00:00')", nullptr, "1"},
    {"datediff mi", nullptr, "Select datediff(mi, '2020-01-01 10:00:59', '2020-01-01 10:01:00')", nullptr, "1"},
    {"datediff ss", nullptr, "Select datediff(ss, '2020-01-01 10:00:00', '2020-01-01 10:01:30')", nullptr, "90"},
    {"datediff on columns", kStaffRows, "Select datediff(yyyy, Birthday, RZDate) From RS_Employee Where ID = 1",
     nullptr, "28"},
    {"datediff with the stand-alone unit left by text replacement", nullptr,
     "Select datediff('d', '2024-01-01', '2024-03-01')", nullptr, "60"},
    {"datediff with an unknown unit fails", nullptr, "Select datediff(zz, '2020-01-01', '2020-01-02')", nullptr,
     "<error>"},
    {"age in years from today", kStaffRows,
     "Update Rs_Employee Set WorkYears =DATEDIFF(yyyy,RZDate,getdate())  Where  ZZState= '在职'",
     "SELECT WorkYears = extract(year FROM localtimestamp)::int - 2018 FROM RS_Employee WHERE ID = 1", "t"},
    {"anniversaries within 30 days: date text built with plus and Rtrim", kStaffRows,
     "Select Name From RS_Employee Where ( datediff(d,'2024-06-01',Rtrim(year('2024-06-01'))+'-'+"
     "Rtrim(month(Birthday))+'-'+Rtrim(day(Birthday)))<=30  and datediff(d,'2024-06-01',"
     "Rtrim(year('2024-06-01'))+'-'+Rtrim(month(Birthday))+'-'+Rtrim(day(Birthday)))>=0 )",
     nullptr, "张三"},
    {"dateadd month keeps the month's last day", nullptr,
     "Select convert(varchar(10), dateadd(Month, 1, '2021-01-31'), 120)", nullptr, "2021-02-28"},
    {"dateadd hours into the next year", nullptr,
     "Select convert(varchar(19), dateadd(hh, 25, '2020-12-31 00:00:00'), 120)", nullptr, "2021-01-01 01:00:00"},
    {"dateadd on a column in a condition", kStaffRows,
     "Select count(*) From RS_Employee Where dateadd(Month, 3, RZDate) <= '2018-06-01'", nullptr, "1"},
    {"datepart weekday counts Sunday as 1", nullptr, "Select datepart(dw, '2024-06-02')", nullptr, "1"},
    {"a date and a number of days", nullptr,
     "Select convert(varchar(10), convert(datetime, '2024-05-06') + 1, 120)", nullptr, "2024-05-07"},
    {"assets past their years of use", "CREATE TABLE t_eq (ID integer, BeginDate timestamp(0), UseYears integer);"
     "INSERT INTO t_eq VALUES (1, '2010-03-01', 5), (2, '2100-01-01', 1)",
     "select ID from t_eq where getdate()>(begindate+UseYears*365)", nullptr, "1"},
    {"dates compare with date texts", kStaffRows,
     "Select count(*) From RS_Employee Where Birthday >= '1990-06-15' And Birthday < '1990-06-16 00:00:00'",
     nullptr, "1"},

    // ---- convert, isnull, text functions ----
    {"convert style 120", nullptr,
     "Select convert(varchar(19), cast('2024-05-06 07:08:09' as datetime), 120)", nullptr, "2024-05-06 07:08:09"},
    {"convert style 120 cut to the date", nullptr,
     "Select convert(varchar(10), cast('2024-05-06 07:08:09' as datetime), 120)", nullptr, "2024-05-06"},
    {"convert style 111 with the default length", nullptr,
     "Select convert(varchar, cast('2024-05-06 07:08:09' as datetime), 111)", nullptr, "2024/05/06"},
    {"convert styles 112, 108, 23, 102", nullptr,
     "Select convert(char(8), [D], 112), convert(varchar(8), [D], 108), convert(varchar(10), [D], 23), "
     "convert(nvarchar(10), [D], 102) From (Select cast('2024-05-06 07:08:09' as datetime) As D) x",
     nullptr, "20240506,07:08:09,2024-05-06,2024.05.06"},
    {"convert to a number", nullptr, "Select convert(int, '42') + 1", nullptr, "43"},
    {"work years and months as text", kStaffRows,
     "Update Rs_Employee Set WorkYearMonth =convert(varchar(20),(WorkMonths- WorkMonths%12)/12) +'年:'+  "
     "convert(varchar(20),(WorkMonths%12))+'月' Where  ZZState= '在职'",
     "SELECT WorkYearMonth FROM RS_Employee ORDER BY ID", "2年:3月|<null>|0年:0月"},
    {"isnull", kStaffRows, "Select isnull(DepartMent, '未分') From RS_Employee Order By ID", nullptr,
     "财务部|销售部|未分"},
    {"len ignores trailing blanks and counts characters", nullptr, "Select len('ab  '), len(N'汉字')", nullptr,
     "2,2"},
    {"left, right and plus of their texts", nullptr, "Select left('abcdef', 2) + right('abcdef', 2)", nullptr, "abef"},
    {"charindex ignores case", nullptr, "Select charindex('C', 'abc'), charindex('x', 'abc'), charindex('a', 'abca', 2)",
     nullptr, "3,0,4"},
    {"iif", kStaffRows, "Select iif(WorkMonths > 12, '老', '新') From RS_Employee Order By ID", nullptr, "老|新|新"},

    // ---- "+" on texts and numbers ----
    {"plus joins a text column and literals", kStaffRows, "Select Code + '-' + Name From RS_Employee Where ID = 1",
     nullptr, "A1-张三"},
    {"plus joins two text columns", kStaffRows, "Select Code + Name From RS_Employee Where ID = 1", nullptr, "A1张三"},
    {"plus joins a converted number", kStaffRows,
     "Select N'第' + ltrim(WorkMonths) + '月', Name + convert(varchar(10), WorkMonths) From RS_Employee Where ID = 1",
     nullptr, "第27月,张三27"},
    {"plus with a Null text is Null", kStaffRows, "Select Code + DepartMent From RS_Employee Where ID = 3", nullptr,
     "<null>"},
    {"plus adds numbers, a number text included", nullptr, "Select 1 + 2, '1' + 2", nullptr, "3,3"},

    // ---- TOP, SELECT INTO ----
    {"top with order, texts ordered without case", kStaffRows,
     "Select Top 2 Code From RS_Employee Order By Code Desc", nullptr, "C3|b2"},
    {"top in parentheses", kStaffRows, "Select Top (1) Name From RS_Employee Order By ID", nullptr, "张三"},
    {"top in the members of a union", kStaffRows,
     "Select Top 1 Code From RS_Employee Where ID = 1 Union All Select Top 1 Code From RS_Employee Where ID = 3 "
     "Order By Code",
     nullptr, "A1|C3"},
    {"select into makes a table", kStaffRows, "Select   *   into   T007   From   RS_Employee Where ZZState = '在职'",
     "SELECT count(*) FROM t007", "2"},

    // ---- UPDATE and DELETE over joins ----
    {"update from a comma join, target by alias", kStaffRows,
     "UPDATE a SET a.DepartMent = b.GroupName  FROM RS_Employee a , t_grp b WHERE a.ID = b.ID",
     "SELECT DepartMent FROM RS_Employee ORDER BY ID", "一组|二组|<null>"},
    {"update from a comma join, target by table name",
     "CREATE TABLE s1 (clcode citext, unit citext, bqamountin numeric);"
     "CREATE TABLE s2 (clcode citext, unit citext, bqamountin numeric);"
     "INSERT INTO s1 VALUES ('a', 'kg', 0), ('b', 'kg', 0); INSERT INTO s2 VALUES ('A', 'KG', 5)",
     "update s1 set BQAmountIn=b.BQAmountIn From s1 a ,s2 b where a.clcode=b.clcode and a.unit=b.unit",
     "SELECT clcode, bqamountin FROM s1 ORDER BY clcode", "a,5|b,0"},
    {"stock balance: the period's in, by warehouse",
     "CREATE TABLE s1 (ckname citext, clcode citext, unit citext, xhtype citext, bqamountin numeric DEFAULT 0, "
     "bqsumpricein numeric DEFAULT 0, bqcusvalin1 numeric DEFAULT 0, bqcusvalin2 numeric DEFAULT 0, "
     "bqcusvalin3 numeric DEFAULT 0, bqamountout numeric DEFAULT 0, bqsumpriceout numeric DEFAULT 0, "
     "bqcusvalout1 numeric DEFAULT 0, bqcusvalout2 numeric DEFAULT 0, bqcusvalout3 numeric DEFAULT 0);"
     "CREATE TABLE s2 (LIKE s1 INCLUDING DEFAULTS);"
     "INSERT INTO s1 (ckname, clcode, unit, xhtype) VALUES ('主仓', 'A01', '个', ''), ('分仓', 'A01', '个', ''), "
     "('主仓', 'B02', '包', '');"
     "INSERT INTO s2 (ckname, clcode, unit, xhtype, bqamountin, bqsumpricein, bqcusvalin3) VALUES "
     "('主仓', 'a01', '个', '', 5, 10, 3)",
     "update s1 set BQAmountIn=b.BQAmountIn,BQSumPriceIn=b.BQSumPriceIn,BQCusValIn1=b.BQCusValIn1,"
     "BQCusValIn2=b.BQCusValIn2,BQCusValIn3=b.BQCusValIn3 From s1 a ,s2 b where a.clcode=b.clcode and "
     "a.unit=b.unit and a.xhtype=b.xhtype and a.ckname= b.ckname",
     "SELECT ckname, clcode, bqamountin, bqsumpricein, bqcusvalin3 FROM s1 ORDER BY clcode, ckname",
     "主仓,A01,5,10,3|分仓,A01,0,0,0|主仓,B02,0,0,0"},
    {"stock balance: the period's out",
     "CREATE TABLE s1 (ckname citext, clcode citext, unit citext, xhtype citext, bqamountout numeric DEFAULT 0, "
     "bqsumpriceout numeric DEFAULT 0, bqcusvalout1 numeric DEFAULT 0, bqcusvalout2 numeric DEFAULT 0, "
     "bqcusvalout3 numeric DEFAULT 0);"
     "CREATE TABLE s3 (LIKE s1 INCLUDING DEFAULTS);"
     "INSERT INTO s1 (ckname, clcode, unit, xhtype) VALUES ('主仓', 'A01', '个', ''), ('分仓', 'A01', '个', ''), "
     "('主仓', 'B02', '包', '');"
     "INSERT INTO s3 (ckname, clcode, unit, xhtype, bqamountout, bqsumpriceout, bqcusvalout3) VALUES "
     "('分仓', 'A01', '个', '', 2, 4, 1)",
     "update s1  set BQAmountOut=b.BQAmountOut,BQSumPriceOut=b.BQSumPriceOut,BQCusValOut1=b.BQCusValOut1,"
     "BQCusValOut2=b.BQCusValOut2,BQCusValOut3=b.BQCusValOut3 From s1 a ,s3 b where a.clcode=b.clcode and "
     "a.unit=b.unit and a.xhtype=b.xhtype",
     "SELECT ckname, clcode, bqamountout, bqsumpriceout, bqcusvalout3 FROM s1 ORDER BY clcode, ckname",
     "主仓,A01,2,4,1|分仓,A01,2,4,1|主仓,B02,0,0,0"},
    {"update from an inner join", kStaffRows,
     "UPDATE A Set A.Name=B.GroupName From RS_Employee As A INNER JOIN t_grp As B ON A.ID = B.ID Where B.ID = 2",
     "SELECT Name FROM RS_Employee ORDER BY ID", "张三|二组|王五"},
    {"update from a left join keeps unmatched rows", kStaffRows,
     "UPDATE a SET a.DepartMent = isnull(b.GroupName, '无') FROM RS_Employee a LEFT JOIN t_grp b ON a.ID = b.ID",
     "SELECT DepartMent FROM RS_Employee ORDER BY ID", "一组|二组|无"},
    {"update with a qualified column and no join", kStaffRows,
     "Update RS_Employee Set RS_Employee.Age = 7 Where ID = 2", "SELECT Age FROM RS_Employee ORDER BY ID", "0|7|0"},
    {"delete over an inner join", kStaffRows,
     "DELETE a FROM RS_Employee a INNER JOIN t_grp b ON a.ID = b.ID WHERE b.GroupName = '一组'",
     "SELECT ID FROM RS_Employee ORDER BY ID", "2|3"},
    {"delete over a left join", kStaffRows,
     "DELETE RS_Employee FROM RS_Employee LEFT JOIN t_grp ON RS_Employee.ID = t_grp.ID WHERE t_grp.ID IS NULL",
     "SELECT ID FROM RS_Employee ORDER BY ID", "1|2"},
    {"delete * from", kStaffRows, "Delete * From RS_Employee Where ID = 1", "SELECT ID FROM RS_Employee ORDER BY ID",
     "2|3"},
    {"delete without from", kStaffRows, "DELETE RS_Employee WHERE ID = 2", "SELECT ID FROM RS_Employee ORDER BY ID",
     "1|3"},
    {"delete every row", kStaffRows, "Delete  From RS_Employee", "SELECT count(*) FROM RS_Employee", "0"},

    // ---- DDL ----
    {"alter table add with a date default: rows already there stay empty",
     "CREATE TABLE t_alt (id integer); INSERT INTO t_alt VALUES (1)",
     "alter table t_alt add F datetime DEFAULT (getdate()); Insert Into t_alt (id) Values (2)",
     "SELECT id, f IS NULL FROM t_alt ORDER BY id", "1,t|2,f"},
    {"alter table add several columns with a constant default",
     "CREATE TABLE t_alt (id integer); INSERT INTO t_alt VALUES (1)",
     "alter table t_alt add A int Default(0), B varchar(10); Insert Into t_alt (B) Values ('0123456789')",
     "SELECT a, b FROM t_alt ORDER BY id", "0,<null>|0,0123456789"},
    {"a text column keeps its length", "CREATE TABLE t_alt (id integer)",
     "alter table t_alt add B varchar(10); Insert Into t_alt (B) Values ('01234567890')", nullptr, "<error>"},
    {"alter column widens a text column", "CREATE TABLE t_ac (name citext CHECK (char_length(name) <= 5))",
     "Alter Table t_ac Alter Column Name nvarchar(20) NOT NULL; Insert Into t_ac (Name) Values ('abcdefghij')",
     "SELECT name FROM t_ac", "abcdefghij"},
    {"true and false are 1 and 0 of a yes/no column",
     "CREATE TABLE t_yn (id integer, flag yesno DEFAULT 0); INSERT INTO t_yn (id) VALUES (1), (2)",
     "Update t_yn Set Flag = True Where ID = 1; Update t_yn Set Flag = False Where Flag = True And ID = 2",
     "SELECT id, flag FROM t_yn ORDER BY id", "1,1|2,0"},
    {"the parameter table as the data-file check creates it", "DROP TABLE Pub_ParmSet",
     "CREATE TABLE [Pub_ParmSet] (  [ParentID] [int] NULL  DEFAULT (0),  [ID] [int] NULL  DEFAULT (0), "
     "[Code] [nvarchar] (50) NULL , [Name] [nvarchar] (50) NULL , [OrderNo] [int] NULL  DEFAULT (0), "
     "[Value] [decimal](18, 8) NULL  DEFAULT (0),   [IsSys] [int] NULL )ON [PRIMARY]",
     "SELECT string_agg(column_name || ':' || coalesce(domain_name, udt_name), ',' ORDER BY ordinal_position) "
     "FROM information_schema.columns WHERE table_name = 'pub_parmset'",
     "parentid:int4,id:int4,code:citext,name:citext,orderno:int4,value:numeric,issys:int4"},
    {"create table with identity, bit, money, image, max texts and file groups", nullptr,
     "CREATE TABLE [t_ddl] ([ID] [int] IDENTITY(1,1) NOT NULL, [Flag] [bit] NULL DEFAULT (0), [M] [money] NULL, "
     "[Pic] [image] NULL, [Memo] [varchar](max) NULL, [D] [datetime] NULL DEFAULT (getdate()), "
     "[Name] [nvarchar](20) COLLATE Chinese_PRC_CI_AS NULL, "
     "CONSTRAINT [PK_t_ddl] PRIMARY KEY CLUSTERED ([ID] ASC) WITH (PAD_INDEX = OFF) ON [PRIMARY]"
     ") ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]; Insert Into t_ddl (Name) Values (N'甲')",
     "SELECT (SELECT string_agg(column_name || ':' || coalesce(domain_name, udt_name), ',' ORDER BY "
     "ordinal_position) FROM information_schema.columns WHERE table_name = 't_ddl') || '/' || "
     "(SELECT id || ',' || flag || ',' || (d IS NOT NULL) FROM t_ddl)",
     "id:int4,flag:yesno,m:currency,pic:bytea,memo:citext,d:timestamp,name:citext/1,0,true"},

    // ---- comparisons without case, what passes through ----
    {"equality and LIKE ignore case on text columns", kStaffRows,
     "Select count(*) From RS_Employee Where Code Like 'a%' Or Code = 'B2'", nullptr, "2"},
    {"PostgreSQL's own syntax passes", nullptr, "Select pg_typeof(1)::text", nullptr, "integer"},
    {"an open quote reaches the server as written", nullptr, "Select 'abc From T", nullptr, "<error>"},
};

// The cases share one scratch database and one connection, held in static members because gtest
// builds a new fixture object for each case. What keeps the cases apart is the transaction each
// one opens and rolls back, not a fresh database. Connection() builds the pair on first use and
// TearDownTestSuite() releases it after the last case.
class MsSqlTranslateTest : public ::testing::TestWithParam<Case> {
 protected:
  static void TearDownTestSuite() {
    // The connection goes first: PostgreSQL refuses to drop a database while a session is still
    // open on it.
    conn_.reset();
    // A null db_ also makes Connection() build everything again, should the suite run once more in
    // the same process.
    db_.reset();
  }

  // The database of this program's run, made once from the shipped script.
  static PgScratchConn* Connection() {
    // db_ is set by the first attempt whether or not it works, so it doubles as the "already
    // tried" mark. A failed setup is not repeated for each case; later calls go straight to the
    // return at the end.
    if (!db_) {
      db_ = std::make_unique<PgScratchDb>(QStringLiteral("qx_mssql_xl"));
      // Leaves conn_ null, so later calls also end in nullptr, and the reason stays readable
      // through db_->error().
      if (!db_->error().isEmpty()) return nullptr;
      conn_ = std::make_unique<PgScratchConn>(db_->name());
      // Runs outside any case's transaction, so the tables and functions the script makes outlast
      // every ROLLBACK. exec() answers with an empty text on success and with the error otherwise.
      setupError_ = conn_->exec(PgReadText(QStringLiteral(QX_BUILD_DATA_DIR "/pg/datafile.sql")));
    }
    // conn_ is tested first because it is null when the database could not be made. A connection
    // that opened but whose script failed is withheld too, or the cases would run against a
    // half-built schema.
    return conn_ && conn_->ok() && setupError_.isEmpty() ? conn_.get() : nullptr;
  }

  static std::unique_ptr<PgScratchDb> db_;
  static std::unique_ptr<PgScratchConn> conn_;
  // Kept beside the connection so that each later case can report why the setup failed, not just
  // the case that ran it.
  static QString setupError_;
};

// Statics of one file are destroyed in reverse order of definition. With db_ defined before conn_,
// the connection is closed before the database object goes, even if TearDownTestSuite() has not
// run.
std::unique_ptr<PgScratchDb> MsSqlTranslateTest::db_;
std::unique_ptr<PgScratchConn> MsSqlTranslateTest::conn_;
QString MsSqlTranslateTest::setupError_;

// Runs one row of the table: open a transaction, seed, translate, run the statements, read the
// result, roll back, and only then judge. Failures are collected in a string instead of being
// asserted on the spot, because some rows expect one and the rollback has to come first.
TEST_P(MsSqlTranslateTest, RunsOnTheServer) {
  // Stands before Connection(), which needs a server to create its database on.
  QX_REQUIRE_PG_SERVER();
  const Case& c = GetParam();
  PgScratchConn* conn = Connection();
  // Both possible reasons are printed: the database could not be created, or the script failed on
  // it. The test ends here before BEGIN, so there is no transaction to undo.
  ASSERT_TRUE(conn) << (db_ ? db_->error() : QString()).toStdString() << setupError_.toStdString();

  // PostgreSQL's DDL is transactional, so tables that a case creates, alters or drops (one case
  // drops Pub_ParmSet) are back to the shipped state after the ROLLBACK. That is why many cases
  // can reuse names such as t1, s1 and t_alt.
  ASSERT_EQ(conn->exec(QStringLiteral("BEGIN")), QString());
  if (c.seed) {
    ASSERT_EQ(conn->exec(QString::fromUtf8(c.seed)), QString()) << "seed";
  }
  // One input can give more statements than it was written with. "alter table t_alt add F datetime
  // DEFAULT (getdate()); Insert ..." gives three: add the column, set its default, insert.
  const QStringList statements = MsSql::ToPostgres(QString::fromUtf8(c.input));
  QString got, failure;
  // Stops at the first failure. After an error PostgreSQL refuses further commands until the
  // transaction ends, so going on would only replace the real message with that refusal.
  for (int i = 0; i < statements.size() && failure.isEmpty(); ++i) {
    // Without a check query the last statement goes through rows(), which returns its result as
    // text. All statements before it, and all of them when there is a check, are run for their
    // effect alone.
    if (!c.check && i == statements.size() - 1)
      got = conn->rows(statements[i]);
    else
      failure = conn->exec(statements[i]);
  }
  // rows() reports an error inside its result, as text that starts with "<error:". Moving it to
  // failure lets both ways of running a statement meet in one variable. The marker "<error>" in
  // the table has no colon, so the two cannot be mixed up.
  if (got.startsWith(QLatin1String("<error:"))) failure = got;
  // The check goes out untranslated, and inside the same transaction, since the changes it looks
  // at are never committed. If the check itself fails, its error text stays in got and shows up as
  // a mismatch in the last comparison.
  if (failure.isEmpty() && c.check) got = conn->rows(QString::fromUtf8(c.check));
  // Has to come before the judging below, which can leave the function early. The connection is
  // shared, so a transaction left open, or aborted by an expected error, would break the next
  // case.
  conn->exec(QStringLiteral("ROLLBACK"));

  // The translated SQL is added to the messages below, because a failing case is usually explained
  // by what was sent and not by the input.
  const QString as = QStringLiteral("\n  as run: ") + statements.join(QStringLiteral("\n          "));
  // Any error will do; its text is not compared. An input that translates to nothing or runs
  // through leaves failure empty and fails the case.
  if (QLatin1String(c.expected) == QLatin1String("<error>")) {
    EXPECT_FALSE(failure.isEmpty()) << "expected the server to refuse it" << as.toStdString();
    // Skips the assertion below, which demands that there was no failure.
    return;
  }
  ASSERT_EQ(failure, QString()) << as.toStdString();
  EXPECT_EQ(got, QString::fromUtf8(c.expected)) << as.toStdString();
}

// gtest accepts only letters, digits and underscores in a parameter name and wants each name once
// per suite. Everything else becomes "_", so "delete * from" turns into "delete___from". Two case
// names that differ in punctuation alone would therefore collide.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string out;
  // The cast to unsigned char is needed because std::isalnum is undefined for negative values,
  // which a plain char can hold for bytes outside ASCII.
  for (const char* p = info.param.name; *p; ++p)
    out += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
  return out;
}

// A new row in kMsSqlCases becomes a test of its own without further code. The full name, for use
// in a filter, reads like Table/MsSqlTranslateTest.RunsOnTheServer/isnull.
INSTANTIATE_TEST_SUITE_P(Table, MsSqlTranslateTest, ::testing::ValuesIn(kMsSqlCases), CaseName);

// What needs no server: the shape of what comes back.
TEST(MsSqlTranslateShape, StatementsAndNames) {
  // Several statements come back one by one; an ALTER with an expression default as two.
  EXPECT_EQ(MsSql::ToPostgres("Select 1; Select 2").size(), 2);
  // The split matters for rows already in the table. PostgreSQL fills them when ADD COLUMN carries
  // a default, whereas SET DEFAULT touches later inserts only, so the old rows stay Null. The
  // "rows already there stay empty" case above checks that effect on the server.
  EXPECT_EQ(MsSql::ToPostgres("alter table T add F datetime DEFAULT (getdate())"),
            QStringList({"alter table T ADD COLUMN F timestamp(0)",
                         "alter table T ALTER COLUMN F SET DEFAULT (getdate())"}));
  // A database keeps its name's exact spelling: connections name it so.
  EXPECT_EQ(MsSql::ToPostgres("Drop Database [Acme]"), QStringList{"Drop Database \"Acme\""});
  // A name that already stands in double quotes passes unchanged, capitals included.
  EXPECT_EQ(MsSql::ToPostgres("ALTER DATABASE \"A_x\" RENAME TO \"Acme\""),
            QStringList{"ALTER DATABASE \"A_x\" RENAME TO \"Acme\""});
  // Text that does not tokenise comes back untouched.
  EXPECT_EQ(MsSql::ToPostgres("Select [a From T"), QStringList{"Select [a From T"});

  // An ordinary name needs no quotes, and its capitals do no harm because the server folds
  // unquoted names to lower case.
  EXPECT_EQ(MsSql::PgIdent("Code"), "Code");
  // A reserved word must be quoted, and quoting switches the folding off. It is therefore put in
  // lower case first, to match the column as the server stores it.
  EXPECT_EQ(MsSql::PgIdent("Left"), "\"left\"");
  // The blank forces the quotes here, and the same lowering applies.
  EXPECT_EQ(MsSql::PgIdent("Unit Price"), "\"unit price\"");
  // PostgreSQL allows letters outside ASCII in unquoted names, so this one stays bare.
  EXPECT_EQ(MsSql::PgIdent("单价"), "单价");
}

// Pins how a server setting is split into host and port. Colon and comma both introduce a port,
// blanks around either part are dropped, an instance name after a backslash is ignored, and an
// empty setting, "." and "(local)" all mean 127.0.0.1.
TEST(MsSqlTranslateShape, ServerSetting) {
  // The last column is the expected return value. Ports run from 1 to 65535, so 0 and 65536 are
  // the nearest refused values on either side. " srv , 1 " is accepted while "54 32" is not:
  // blanks are tolerated around the number but not inside it.
  struct Row {
    const char* source;
    const char* host;
    int port;
    bool ok;
  } rows[] = {{"db.example", "db.example", 5432, true},  {"10.0.0.5:6543", "10.0.0.5", 6543, true},
              {"10.0.0.5,6543", "10.0.0.5", 6543, true}, {".", "127.0.0.1", 5432, true},
              {"(local)", "127.0.0.1", 5432, true},      {"srv\\SQLEXPRESS", "srv", 5432, true},
              {"", "127.0.0.1", 5432, true},             {" srv , 1 ", "srv", 1, true},
              {"host:notaport", "host", 5432, false},    {"host:0", "host", 5432, false},
              {"host:65536", "host", 5432, false},       {"host,", "host", 5432, false},
              {"host:-1", "host", 5432, false},          {"host:54 32", "host", 5432, false}};
  for (const Row& r : rows) {
    QString host, error;
    // Starts at a value no row expects, so a 5432 found afterwards must have been written by
    // SplitServer and not left over.
    int port = 0;
    EXPECT_EQ(MsSql::SplitServer(r.source, &host, &port, &error), r.ok) << r.source;
    // Checked for the refused rows too: a bad port still yields the host, with the port set to
    // 5432. Callers have to go by the return value, since the outputs look usable either way.
    EXPECT_EQ(host, r.host) << r.source;
    EXPECT_EQ(port, r.port) << r.source;
    // The error text is filled exactly when the call returns false.
    EXPECT_EQ(error.isEmpty(), r.ok) << r.source;
  }
}

// Follows the same rule through DataLink. Open() has to fail on the setting, so no server is
// required for this test.
TEST(MsSqlTranslateShape, ABadPortFailsTheConnectionAndIsNamed) {
  DataLink db;
  db.DBType = 1;
  db.DBSource = "127.0.0.1:54x";
  db.DBName = "master";
  EXPECT_FALSE(db.Open());
  EXPECT_TRUE(db.LastError().contains("\"54x\"")) << db.LastError().toStdString();
}

}  // namespace
