/*
 * Checks the translation of Access SQL to SQLite both as text and by what it does. Each row of a
 * case table goes through AccessSql::ToSqlite, is compared with an expected text where one is
 * given, runs on a freshly built sample schema, and is judged by the rows that come back, directly
 * or through follow-up statements. The text alone would not show that SQLite accepts a statement,
 * and the rows alone would not show which form was chosen. Two further tests run nothing: they
 * require statements the translator does not handle to come back exactly as they went in.
 */
#include <gtest/gtest.h>

#include "SqliteTestDb.h"
#include "platform/db/AccessSql.h"

namespace {

// A small schema as the shipped files declare it: dates as text, yes/no as -1/0, text columns
// without case.
const char* const kTranslateFixture = R"(
CREATE TABLE Emp (ID INT, Code VARCHAR(20) COLLATE NOCASE, Name VARCHAR(50) COLLATE NOCASE,
                  Dept INT, Birthday DATETIME, Salary FLOAT, IsOn INT);
INSERT INTO Emp VALUES (1, 'A01', '张三', 1, '1990-05-01 00:00:00', 1000.5, -1),
                       (2, 'A02', '李四', 2, '1985-12-31 00:00:00', 2000, 0),
                       (3, 'B01', NULL, 1, NULL, NULL, 0);
CREATE TABLE Dept (ID INT, Name VARCHAR(50) COLLATE NOCASE, Boss VARCHAR(50) COLLATE NOCASE,
                   PRIMARY KEY (ID));
INSERT INTO Dept VALUES (1, '销售', 'X'), (2, '财务', NULL), (3, '空', NULL);
CREATE TABLE 人员 (编号 INT, 姓名 VARCHAR(20));
INSERT INTO 人员 VALUES (1, '王五');
CREATE TABLE S1 (CKName VARCHAR(20) COLLATE NOCASE, CLCode VARCHAR(20) COLLATE NOCASE, Unit VARCHAR(20) COLLATE NOCASE,
                 XHType VARCHAR(20) COLLATE NOCASE, BQAmountIn INT DEFAULT 0, BQSumPriceIn INT DEFAULT 0,
                 BQCusValIn1 INT DEFAULT 0, BQCusValIn2 INT DEFAULT 0, BQCusValIn3 INT DEFAULT 0,
                 BQAmountOut INT DEFAULT 0, BQSumPriceOut INT DEFAULT 0, BQCusValOut1 INT DEFAULT 0,
                 BQCusValOut2 INT DEFAULT 0, BQCusValOut3 INT DEFAULT 0);
CREATE TABLE S2 AS SELECT * FROM S1;
CREATE TABLE S3 AS SELECT * FROM S1;
INSERT INTO S1 (CKName, CLCode, Unit, XHType) VALUES ('主仓', 'A01', '个', ''), ('分仓', 'A01', '个', ''), ('主仓', 'B02', '包', '');
INSERT INTO S2 (CKName, CLCode, Unit, XHType, BQAmountIn, BQSumPriceIn, BQCusValIn3) VALUES ('主仓', 'a01', '个', '', 5, 10, 3);
INSERT INTO S3 (CKName, CLCode, Unit, XHType, BQAmountOut, BQSumPriceOut, BQCusValOut3) VALUES ('分仓', 'A01', '个', '', 2, 4, 1);
)";

// A row holds two separate checks: `sqlite` pins the wording and may be left out where only the
// effect counts, while `expected` is compared in every case. In `expected`, "|" parts columns, ";"
// parts rows, NULL stands for SQL Null, and a result without rows is empty text. So "X;NULL;none"
// is three rows of one column and "A012|1" is one row of two.
struct TranslateCase {
  const char* name;
  const char* access;  // the statement as the callers write it
  // There can be several statements because SQLite adds one column per ALTER TABLE: `ADD a int, b
  // varchar(50)` becomes two, written here with "\n" between them. Spacing and letter case count
  // too. Words the translator leaves alone keep the caller's spelling, while rewritten parts have
  // their own, as in `Delete FROM Emp WHERE rowid IN`.
  const char* sqlite;  // the translation, statements joined by "\n"; nullptr: not checked
  const char* check;   // statements run afterwards, the rows of the last compared; nullptr:
                       // the rows of the translated statement itself
  const char* expected;
};

const TranslateCase kCases[] = {
    // Date literals become the stored text form.
    {"date literal", "Update Emp Set Birthday=#2024-5-1# Where ID=1",
     "Update Emp Set Birthday='2024-05-01 00:00:00' Where ID=1", "Select Birthday From Emp Where ID=1",
     "2024-05-01 00:00:00"},
    {"date literal with time", "Select ID From Emp Where Birthday < #1990-05-01 09:00:00# Order By ID",
     "Select ID From Emp Where Birthday < '1990-05-01 09:00:00' Order By ID", nullptr, "1;2"},
    {"US date literal is month/day/year", "Select Name From Emp Where Birthday = #12/31/1985#", nullptr,
     nullptr, "李四"},
    {"US date literal with AM/PM", "Select #5/1/2024 9:05 PM#", "Select '2024-05-01 21:05:00'", nullptr,
     "2024-05-01 21:05:00"},

    // "&": Null is empty text; looser than arithmetic, tighter than comparison.
    {"& concatenation with Null", "Select Code & '-' & Name From Emp Order By ID",
     "Select qx_cat(Code, '-', Name) From Emp Order By ID", nullptr, "A01-张三;A02-李四;B01-"},
    {"& below + and above =", "Select Code & ID + 1, Code & Name = 'A01张三' From Emp Where ID=1", nullptr,
     nullptr, "A012|1"},
    {"& writes numbers as VB does", "Select Salary & '元' From Emp Where ID=2", nullptr, nullptr, "2000元"},
    {"& inside function arguments and LIKE",
     "Select Count(*) From Emp Where Code Like '%' & Mid('x0y', 2, 1) & '%'", nullptr, nullptr, "3"},

    // TOP n.
    {"TOP", "Select Top 2 Code From Emp Order By ID Desc", "Select Code From Emp Order By ID Desc LIMIT 2",
     nullptr, "B01;A02"},
    {"TOP with DISTINCT", "Select Distinct Top 1 Dept From Emp Order By Dept Desc",
     "Select Distinct Dept From Emp Order By Dept Desc LIMIT 1", nullptr, "2"},
    {"TOP in a subquery", "Select Name From Emp Where ID In (Select Top 1 ID From Emp Order By ID)", nullptr,
     nullptr, "张三"},
    {"TOP in the first member of a UNION",
     "Select Top 1 Code From Emp Union Select Name From Dept Where ID=3",
     "SELECT * FROM (Select Code From Emp LIMIT 1) Union Select Name From Dept Where ID=3", nullptr,
     "A01;空"},
    {"TOP in the last member of a UNION",
     "Select Name From Dept Where ID=3 Union Select Top 1 Code From Emp Order By 1",
     "Select Name From Dept Where ID=3 Union SELECT * FROM (Select Code From Emp LIMIT 1) Order By 1",
     nullptr, "A01;空"},

    // DELETE forms.
    {"Delete * From", "Delete * From Dept", "Delete From Dept", "Select Count(*) From Dept", "0"},
    {"Delete T.* From T Where", "Delete Emp.* From Emp Where ID=3", "Delete From Emp Where ID=3",
     "Select ID From Emp Order By ID", "1;2"},
    {"DELETE over a join", "Delete Emp.* From Emp Inner Join Dept On Emp.Dept=Dept.ID Where Dept.Name='财务'",
     "Delete FROM Emp WHERE rowid IN (SELECT \"Emp\".rowid FROM Emp Inner Join Dept On Emp.Dept=Dept.ID "
     "Where Dept.Name='财务')",
     "Select ID From Emp Order By ID", "1;3"},
    {"DELETE over a join with aliases",
     "Delete e.* From Emp AS e Inner Join Dept AS d On e.Dept=d.ID Where d.ID=1", nullptr,
     "Select ID From Emp Order By ID", "2"},

    // SELECT INTO.
    {"SELECT INTO", "Select * Into EmpCopy From Emp Where Dept=1",
     "CREATE TABLE EmpCopy AS Select * From Emp Where Dept=1", "Select Count(*) From EmpCopy", "2"},

    // ALTER TABLE.
    {"ALTER with several columns", "ALTER TABLE Emp ADD a int, b varchar(50)",
     "ALTER TABLE Emp ADD a int\nALTER TABLE Emp ADD b varchar(50) COLLATE NOCASE",
     "Update Emp Set b='Abc' Where ID=1\nSelect a, Count(*) From Emp Where b='ABC'", "NULL|1"},
    {"ALTER ADD COLUMN with a default", "Alter Table Emp Add Column IsGroup int Default(0)", nullptr,
     "Select IsGroup From Emp Where ID=1", "0"},
    {"ALTER ADD text column", "Alter Table Emp Add Name2 Varchar(250)",
     "Alter Table Emp Add Name2 Varchar(250) COLLATE NOCASE", nullptr, ""},
    {"ALTER ADD with DEFAULT (date()) to a table with rows",
     "alter table Dept add JoinDate datetime DEFAULT (date())", nullptr,
     "Insert Into Dept (ID) Values (9)\n"
     "Select JoinDate = strftime('%Y-%m-%d 00:00:00','now','localtime'), "
     "(Select JoinDate Is Null From Dept Where ID=1), (Select Count(*) From pragma_table_info('Dept')), "
     "(Select integrity_check From pragma_integrity_check) From Dept Where ID=9",
     "1|1|4|ok"},
    {"ALTER ADD with DEFAULT (getdate())", "alter table Emp add Stamp datetime DEFAULT (getdate())", nullptr,
     "Insert Into Emp (ID) Values (9)\nSelect length(Stamp), Stamp Like '____-__-__ __:__:__' From Emp Where "
     "ID=9",
     "19|1"},
    {"ALTER DROP COLUMN", "alter table Emp drop column  Salary ", nullptr,
     "Select Count(*) From pragma_table_info('Emp') Where name='Salary'", "0"},

    // SQL Server DDL that runs in both modes.
    {"SQL Server CREATE TABLE",
     "CREATE TABLE [Pub_ParmSet] ( "
     " [ParentID] [int] NULL  DEFAULT (0), "
     " [ID] [int] NULL  DEFAULT (0),"
     " [Code] [nvarchar] (50) NULL ,"
     " [Name] [nvarchar] (50) NULL ,"
     " [OrderNo] [int] NULL  DEFAULT (0),"
     " [Value] [decimal](18, 8) NULL  DEFAULT (0),"
     "  [IsSys] [int] NULL )ON [PRIMARY]",
     "CREATE TABLE \"Pub_ParmSet\" (  \"ParentID\" int NULL  DEFAULT (0),  \"ID\" int NULL  DEFAULT (0),"
     " \"Code\" nvarchar(50) NULL COLLATE NOCASE , \"Name\" nvarchar(50) NULL COLLATE NOCASE ,"
     " \"OrderNo\" int NULL  DEFAULT (0), \"Value\" decimal(18, 8) NULL  DEFAULT (0),  \"IsSys\" int NULL )",
     "Insert Into Pub_ParmSet (Code) Values ('AbC')\n"
     "Select ParentID, ID, OrderNo, Value, IsSys From Pub_ParmSet Where Code='abc'",
     "0|0|0|0|NULL"},
    {"CREATE TABLE with a date default", "Create Table Log ([At] datetime Default getdate(), [Msg] [text])",
     nullptr, "Insert Into Log (Msg) Values ('x')\nSelect length(At), Msg = 'X' From Log", "19|1"},

    // UPDATE over joins.
    {"UPDATE A, B", "Update Emp, Dept Set Emp.Code=Dept.Name Where Emp.Dept=Dept.ID And Dept.ID=2",
     "Update Emp SET Code=Dept.Name FROM Dept WHERE (Emp.Dept=Dept.ID And Dept.ID=2)",
     "Select Code From Emp Order By ID", "A01;财务;B01"},
    {"UPDATE INNER JOIN",
     "UPDATE Emp INNER JOIN Dept ON Emp.Dept=Dept.ID SET Emp.Name=Dept.Boss WHERE Dept.Boss Is Not Null",
     "UPDATE Emp SET Name=Dept.Boss FROM Dept WHERE (Emp.Dept=Dept.ID) AND (Dept.Boss Is Not Null)",
     "Select Name From Emp Order By ID", "X;李四;X"},
    {"UPDATE INNER JOIN whose target is the joined table, with aliases",
     "UPDATE Dept AS B INNER JOIN Emp AS A ON B.ID=A.Dept SET A.Code = B.Name, A.IsOn = True",
     "UPDATE Emp AS A SET Code = B.Name, IsOn = -1 FROM Dept AS B WHERE (B.ID=A.Dept)",
     "Select Code, IsOn From Emp Order By ID", "销售|-1;财务|-1;销售|-1"},
    {"UPDATE LEFT JOIN reaches rows without a match",
     "UPDATE Dept LEFT JOIN Emp ON Dept.ID=Emp.Dept SET Dept.Boss='none' WHERE Emp.ID Is Null", nullptr,
     "Select Boss From Dept Order By ID", "X;NULL;none"},
    {"UPDATE LEFT JOIN sets Null where nothing matches",
     "UPDATE Dept LEFT JOIN Emp ON Dept.ID=Emp.Dept AND Emp.ID=2 SET Dept.Boss=Emp.Code", nullptr,
     "Select Boss From Dept Order By ID", "NULL;A02;NULL"},
    {"UPDATE over nested joins",
     "Update (Emp INNER JOIN Dept ON Emp.Dept=Dept.ID) INNER JOIN [人员] ON [人员].[编号]=Emp.ID "
     "Set Emp.Name=[人员].[姓名] Where Dept.ID=1",
     "Update Emp SET Name=\"人员\".\"姓名\" FROM Dept, \"人员\" "
     "WHERE (Emp.Dept=Dept.ID) AND (\"人员\".\"编号\"=Emp.ID) AND (Dept.ID=1)",
     "Select Name From Emp Order By ID", "王五;李四;NULL"},
    {"UPDATE of a stock balance with the period's in, by warehouse",
     "update S1 a ,S2 b set a.BQAmountIn=b.BQAmountIn,a.BQSumPriceIn=b.BQSumPriceIn,a.BQCusValIn1=b.BQCusValIn1,"
     "a.BQCusValIn2=b.BQCusValIn2,a.BQCusValIn3=b.BQCusValIn3  where a.clcode=b.clcode and a.unit=b.unit and "
     "a.xhtype=b.xhtype and a.ckname= b.ckname",
     nullptr, "Select CKName, CLCode, BQAmountIn, BQSumPriceIn, BQCusValIn3 From S1 Order By CLCode, CKName",
     "主仓|A01|5|10|3;分仓|A01|0|0|0;主仓|B02|0|0|0"},
    {"UPDATE of a stock balance with the period's out",
     "update S1 a ,S3 b set a.BQAmountOut=b.BQAmountOut,a.BQSumPriceOut=b.BQSumPriceOut,"
     "a.BQCusValOut1=b.BQCusValOut1,a.BQCusValOut2=b.BQCusValOut2,a.BQCusValOut3=b.BQCusValOut3  where "
     "a.clcode=b.clcode and a.unit=b.unit and a.xhtype=b.xhtype",
     nullptr, "Select CKName, CLCode, BQAmountOut, BQSumPriceOut, BQCusValOut3 From S1 Order By CLCode, CKName",
     "主仓|A01|2|4|1;分仓|A01|2|4|1;主仓|B02|0|0|0"},
    {"UPDATE with a qualified SET column", "Update Emp Set Emp.Name='x' Where ID=3",
     "Update Emp Set Name='x' Where ID=3", "Select Name From Emp Where ID=3", "x"},
    {"UPDATE with an alias", "Update Emp AS e Set e.Name='y' Where e.ID=3", nullptr,
     "Select Name From Emp Where ID=3", "y"},

    // Names, booleans, operators.
    {"bracket names", "Update Emp Set [Name]='[x]' Where [ID]=1",
     "Update Emp Set \"Name\"='[x]' Where \"ID\"=1", "Select Name From Emp Where ID=1", "[x]"},
    {"Chinese names in brackets", "Select [人员].[姓名] From [人员] Where [编号]=1", nullptr, nullptr,
     "王五"},
    {"True and False", "Update Emp Set IsOn=True Where ID=2", "Update Emp Set IsOn=-1 Where ID=2",
     "Select Count(*) From Emp Where IsOn=-1", "2"},
    {"False in a condition", "Select Count(*) From Emp Where IsOn=False", nullptr, nullptr, "2"},
    {"Mod with Access precedence", "Select 17 Mod 5, 2 + 7 Mod 4 * 2", nullptr, nullptr, "2|9"},
    {"integer division", "Select 17 \\ 5, -7 \\ 2, 10 \\ 3 * 2, ID \\ 2 From Emp Where ID=3", nullptr,
     nullptr, "3|-3|1|1"},
    {"<>, Is Null, Like, In, Between",
     "Select (Select Count(*) From Emp Where Dept <> 1), (Select Count(*) From Emp Where Name Is Null), "
     "(Select Count(*) From Emp Where Code Like 'a%'), "
     "(Select Count(*) From Emp Where ID In (1,3) And Birthday Between #1980-1-1# And #1995-1-1#)",
     nullptr, nullptr, "1|1|2|1"},
    {"Where 1=-1", "Select * From Emp Where 1=-1", "Select * From Emp Where 1=-1", nullptr, ""},

    // "+" with a text operand joins texts, as Access does.
    {"+ on texts", "Select CStr(Dept) + '部' + Code, ID + Dept From Emp Where ID=2", nullptr, nullptr,
     "2部A02|4"},
    {"anniversary text built with +",
     "Select Rtrim(Year(Birthday)+1) + '-' + Rtrim(Month(Birthday)) + '-' + Rtrim(Day(Birthday)) From Emp "
     "Where ID=1",
     "Select qx_add(qx_rtrim(Year(Birthday)+1), '-', qx_rtrim(Month(Birthday)), '-', "
     "qx_rtrim(Day(Birthday))) "
     "From Emp Where ID=1",
     nullptr, "1991-5-1"},
    {"years and months text",
     "Update Emp Set Name =cstr((ID- ID Mod 12)/12) +'年:'+  cstr(ID Mod 12)+'月' Where ID=2", nullptr,
     "Select Name From Emp Where ID=2", "0年:2月"},

    // Functions whose names SQLite already uses, or that are SQLite keywords.
    {"Date(), Now(), Time(), getdate()",
     "Select Date() = strftime('%Y-%m-%d 00:00:00','now','localtime'), length(Now()), "
     "substr(Now(), 1, 10) = date('now','localtime'), Time() Like '1899-12-30 __:__:__', length(getdate())",
     nullptr, nullptr, "1|19|1|1|19"},
    {"Left( and Right( beside LEFT JOIN",
     "Select Left(A.Code,1), Right(A.Code,2), D.Name From Emp A Left Join Dept D On A.Dept=D.ID Where A.ID=2",
     "Select qx_left(A.Code,1), qx_right(A.Code,2), D.Name From Emp A Left Join Dept D On A.Dept=D.ID Where "
     "A.ID=2",
     nullptr, "A|02|财务"},
    {"Replace, Trim, Round, Abs, InStr, Format with VB meaning",
     "Select Replace('aXbx','x','-'), Trim('  a  '), Round(2.5), Round(0.125, 2), Abs(-3), "
     "InStr('abcABC','C'), "
     "Format(1234.5, '#,##0.00')",
     nullptr, nullptr, "a-b-|a|2|0.12|3|3|1,234.50"},
    {"DateDiff with a double-quoted interval", "Select DateDiff(\"yyyy\", #2023-12-31#, #2024-01-01#)",
     "Select DateDiff('yyyy', '2023-12-31 00:00:00', '2024-01-01 00:00:00')", nullptr, "1"},
    {"DateDiff as the server dialect writes it",
     "Select datediff(d, '2024-01-01', Birthday) From Emp Where ID=1",
     "Select datediff('d', '2024-01-01', Birthday) From Emp Where ID=1", nullptr, "-12298"},
    {"Format with a double-quoted pattern", "Select Format(Birthday, \"yyyy年mm月\") From Emp Where ID=1",
     nullptr, nullptr, "1990年05月"},
    {"IsNull with one and with two arguments",
     "Select Count(*), IsNull(Max(Name), '?') From Emp Where IsNull(Name)", nullptr, nullptr, "1|?"},
    {"days to the anniversary",
     "Select "
     "datediff('d',#2024-03-01#,Rtrim(Year(#2024-03-01#))+'-'+Rtrim(Month(Birthday))+'-'+Rtrim(Day(Birthday))"
     ") "
     "From Emp Where ID=1",
     nullptr, nullptr, "61"},

    // What is inside strings and comments is never touched.
    {"strings untouched",
     "Insert Into Dept (ID, Name, Boss) Values (4, 'R&D #1/2/2024# [c] -- x /* y */ Top 3 True Date() "
     "it''s', 'a\\b Mod 2')",
     "Insert Into Dept (ID, Name, Boss) Values (4, 'R&D #1/2/2024# [c] -- x /* y */ Top 3 True Date() "
     "it''s', 'a\\b Mod 2')",
     "Select Name, Boss From Dept Where ID=4",
     "R&D #1/2/2024# [c] -- x /* y */ Top 3 True Date() it's|a\\b Mod 2"},
    {"string operands of &", "Select 'a&b' & [Name] & '[c]' From Dept Where ID=1",
     "Select qx_cat('a&b', \"Name\", '[c]') From Dept Where ID=1", nullptr, "a&b销售[c]"},
    {"comments untouched", "Select Name From Dept -- Top 1 & [x] True\nWhere ID=1",
     "Select Name From Dept -- Top 1 & [x] True\nWhere ID=1", nullptr, "销售"},
};

}  // namespace

// The joins show why the rows are checked as well as the text. The table an UPDATE changes is the
// one whose columns are set, not the one named first: `UPDATE Dept AS B INNER JOIN Emp AS A ...
// SET A.Code` turns into `UPDATE Emp AS A ... FROM Dept AS B`. A LEFT JOIN must also reach rows
// without a match: with `Emp.ID=2` in the On clause only Dept 2 finds a partner, so Boss ends as
// NULL;A02;NULL and the old 'X' of Dept 1 is gone.
TEST(AccessSqlTranslateTest, EachConstructRunsOnSqlite) {
  for (const TranslateCase& c : kCases) {
    // Adds the case name to failures raised within this pass of the loop, since the assertions
    // below mostly show only SQL text.
    SCOPED_TRACE(c.name);
    // A new database for each case, because cases change the data and the schema: one empties
    // Dept, another drops Emp.Salary, and later cases count on both.
    SqliteTestDb db;
    // An empty text from exec() means success. S2 and S3 are made by CREATE TABLE AS, which copies
    // neither the defaults nor the collation of S1: columns left out of an Insert are Null there
    // and not 0. The stock updates still match 'A01' with 'a01' because the S1 column stands on
    // the left of `a.clcode=b.clcode`, and SQLite takes the collation of the left column first.
    ASSERT_EQ(db.exec(QString::fromUtf8(kTranslateFixture)), QString());
    const QString access = QString::fromUtf8(c.access);
    const QStringList statements = AccessSql::ToSqlite(access);
    if (c.sqlite) {
      // EXPECT lets the case go on after a wrong text, so the report also shows whether the
      // differing statement still gives the right rows.
      EXPECT_EQ(statements.join(QLatin1Char('\n')), QString::fromUtf8(c.sqlite));
    }
    // Lives outside both loops so that the last statement run, translated or check, decides what
    // is compared. When that statement returns no rows, as with `Alter Table Emp Add Name2`, the
    // result is empty text.
    QString result;
    for (const QString& s : statements) {
      // The statements run in list order and go to query() as they are, being translated already.
      result = db.query(s);
      // ASSERT leaves the whole test function, so the first statement SQLite refuses also ends the
      // run of the cases after it. Going on would compare rows of a database the statement never
      // changed.
      ASSERT_FALSE(result.startsWith(QLatin1String("ERROR"))) << result.toStdString() << "\n"
                                                              << s.toStdString();
    }
    if (c.check) {
      // Splitting at line breaks means that a check statement must not contain one itself, not
      // even inside a string. `Update Emp Set b='Abc' Where ID=1\nSelect a, Count(*) ...` becomes
      // two statements.
      const QStringList checks = QString::fromUtf8(c.check).split(QLatin1Char('\n'));
      for (const QString& s : checks) {
        // Each check overwrites the result of the one before, so the statement whose rows matter
        // has to come last: for the added columns the Update only prepares the data, and the
        // Select supplies "NULL|1".
        result = db.query(s);
        // An error in an early check would otherwise be lost when the next one overwrites
        // `result`.
        ASSERT_FALSE(result.startsWith(QLatin1String("ERROR"))) << result.toStdString() << "\n"
                                                                << s.toStdString();
      }
    }
    // Row order is part of the comparison, which is why checks that return several rows carry an
    // Order By.
    EXPECT_EQ(result, QString::fromUtf8(c.expected));
  }
}

// Guards statements already written for SQLite: the translator must not take their syntax for
// Access syntax. Nothing is executed, so the tables named here, such as T, need not exist.
TEST(AccessSqlTranslateTest, WhatTheTranslatorDoesNotKnowPassesUnchanged) {
  // These look close to things that are rewritten elsewhere. Double quotes around "ID" mark a name
  // here, while DateDiff("yyyy", ...) has them turned into a text literal. `date('now')` and
  // trim() with two arguments stay SQLite's own, although Rtrim( with one argument becomes
  // qx_rtrim(. The doubled backslash is C++ spelling for a single one, which sits inside a string
  // and so is no integer division.
  const char* const cases[] = {
      // SQLite's own statements, as other layers write them.
      "INSERT INTO \"Emp\" (\"ID\", \"Name\") VALUES (?, ?)",
      "UPDATE \"Emp\" SET \"Name\" = ? WHERE rowid = ?",
      "SELECT name FROM sqlite_master WHERE type='table' AND name LIKE 'E%' ESCAPE '\\'",
      "Select a || b, date('now'), trim(x, '-'), coalesce(a, 0) From T",
      // Unsupported: TOP n PERCENT has no LIMIT equivalent.
      "Select Top 10 Percent * From Emp",
  };
  for (const char* c : cases) {
    const QString sql = QString::fromUtf8(c);
    // The result must be a list of exactly one statement, equal to the input down to its spacing;
    // an empty list or a split statement fails as well.
    EXPECT_EQ(AccessSql::ToSqlite(sql), QStringList{sql}) << c;
  }
}

// The counterpart of the case "UPDATE A, B", which names two tables but sets columns of Emp alone
// and can therefore become UPDATE ... FROM. Here the Set list names columns of Emp and of Dept,
// and one SQLite UPDATE changes a single table.
TEST(AccessSqlTranslateTest, UpdateOfTwoTablesAtOnceIsLeftForSqliteToRefuse) {
  // Access can set columns of both joined tables; SQLite cannot, so nothing is guessed.
  const QString sql =
      QStringLiteral("Update Emp, Dept Set Emp.Code='a', Dept.Name='b' Where Emp.Dept=Dept.ID");
  // The whole statement has to stay as it was. Translating only the Emp part would run without an
  // error and silently leave Dept.Name unchanged.
  EXPECT_EQ(AccessSql::ToSqlite(sql), QStringList{sql});
}
