/*
 * Prints a set of Access-style statements next to what AccessSql::ToSqlite makes of them, to be
 * read by eye. It holds no expectations, so a changed translation shows only in the printed text
 * and does not fail the test.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "platform/db/AccessSql.h"
TEST(Scratch, Print) {
  // Adjacent literals in the first entry join into one statement, and the doubled backslash
  // reaches the translator as a single one. One entry is a bare condition rather than a whole
  // statement.
  const char* const cases[] = {
    "CREATE TABLE [Pub_ParmSet] ( " " [ParentID] [int] NULL  DEFAULT (0), " " [ID] [int] NULL  DEFAULT (0)," " [Code] [nvarchar] (50) NULL ," " [Name] [nvarchar] (50) NULL ," " [OrderNo] [int] NULL  DEFAULT (0)," " [Value] [decimal](18, 8) NULL  DEFAULT (0)," "  [IsSys] [int] NULL )ON [PRIMARY]",
    "alter table Dept add JoinDate datetime DEFAULT (date())",
    "alter table T add [名称] varchar(100) Default 'x', b int Default(0), c datetime DEFAULT (date()), d float Default(0)",
    "UPDATE Dept LEFT JOIN Emp ON Dept.ID=Emp.Dept AND Emp.ID=2 SET Dept.Boss=Emp.Code & Dept.Boss WHERE Dept.ID > 0",
    "Update Emp Set WorkYearMonth =cstr((WorkMonths- WorkMonths Mod 12)/12) +'年:'+  cstr(WorkMonths Mod 12)+'月' Where  ZZState= '在职'",
    "Update Rs_Employee Set WorkYears =DATEDIFF('yyyy',RZDate,date())  Where  ZZState= '在职'",
    "( datediff('d',date(),Rtrim(year(date()))+'-'+Rtrim(month(X))+'-'+Rtrim(day(X)))<=30 and datediff('d',date(),Rtrim(year(date()))+'-'+Rtrim(month(X))+'-'+Rtrim(day(X)))>=0 )",
    "SELECT code,zlcode,begindate,enddate,htsftype from v_htzlb where now() >begindate and now() < enddate Order  by htsftype",
    "Select top 3000 * From [员工 表] -- x",
    "Select Top 5 a From (Select Top 10 a From T Order By a) Order By a Desc",
    "Select a From T Union All Select Top 2 b From U",
    "Update EquipMent Set WXDateN =DateAdd('m',WXPeriod,BeginDate) Where EditDate is null And ID=5",
    "Select a & b Name, -x & 'y', a & b Mod 3 \\ 2 From T",
    "SELECT * FROM (A INNER JOIN B ON A.ID=B.AID) LEFT JOIN C ON B.ID=C.BID",
    "Delete From A Where ID In (Select Top 3 ID From A)",
    "Update (A INNER JOIN B ON A.ID=B.AID) INNER JOIN C ON B.ID=C.BID Set A.x=C.y Where C.z=1",
  };
  for (const char* c : cases) {
    // The literals hold Chinese names, so they are decoded as UTF-8 here and encoded again for
    // printing.
    const QStringList out = AccessSql::ToSqlite(QString::fromUtf8(c));
    std::printf("IN : %s\n", c);
    // A translation may be several statements, printed one to a line; an empty list leaves the IN
    // line alone. The temporary byte array lives until printf returns, so its pointer stays valid
    // for the call.
    for (const QString& s : out) std::printf("OUT: %s\n", s.toUtf8().constData());
  }
}
