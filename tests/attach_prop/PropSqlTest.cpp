// The queries of the pages by bill kind and table: which rows a child-row page lists.
#include <gtest/gtest.h>

#include "common/ErrorTrap.h"
#include "fields/clsProp.h"
#include "attach/mdlProp.h"

namespace {

// The SQL builders are checked as plain text, without a database: each test passes page settings
// and record values and compares the whole statement, blanks included. ChildRowsSql picks its
// condition from the page's table and bill kind, AttachRowsSql its column list from the display
// mode. A change in spacing alone therefore fails these tests.
TEST(PropSqlTest, ChildRowPagesListTheRowsOfTheirBillKind) {
  struct Case {
    const char* name;
    const char* table;
    qint32 orderType;
    const char* view;
    const char* sql;
  };
  // The brackets around the owner and code conditions matter: And binds tighter than Or, so
  // without them the OrderType filter would miss rows found by ObjID. The name counts only for a
  // bill without a code: one with code C02 and name 甲 is not listed for C01 unless its ObjID is 7.
  const Case cases[] = {
      {"customer bills by owner, by code, or by name where a bill has no code", "JXC_IOCK", 3, "",
       "Select (Case When FlagE=-1 Then 0 Else TotalPrice-YSFMoney-YTMoney-YUSFK End) As WSFMoney, * From JXC_IOCK Where (ObjID=7 Or (CustomerCode='C01' Or ((CustomerCode Is Null Or CustomerCode='') And Customer='甲'))) And ( OrderType=3 ) "},
      {"vendor bills", "JXC_IOCK", 31, "",
       "Select (Case When FlagE=-1 Then 0 Else TotalPrice-YSFMoney-YTMoney-YUSFK End) As WSFMoney, * From JXC_IOCK Where (ObjID=7 Or (CustomerCode='C01' Or ((CustomerCode Is Null Or CustomerCode='') And Vender='甲'))) And ( OrderType=31 ) "},
      {"kind 48 takes 41 and 44 along", "JXC_IOCK", 48, "",
       "Select (Case When FlagE=-1 Then 0 Else TotalPrice-YSFMoney-YTMoney-YUSFK End) As WSFMoney, * From JXC_IOCK Where (ObjID=7 Or (CustomerCode='C01' Or ((CustomerCode Is Null Or CustomerCode='') And Customer='甲'))) And ( OrderType=48  Or "
       "OrderType=41  Or OrderType=44 ) "},
      {"kind 3651 lists kind 51", "JXC_IOCK", 3651, "",
       "Select (Case When FlagE=-1 Then 0 Else TotalPrice-YSFMoney-YTMoney-YUSFK End) As WSFMoney, * From JXC_IOCK Where (ObjID=7 Or  OldCode='C01') And ( OrderType=51) "},
      {"another kind by owner", "JXC_IOCK", 12, "", "Select (Case When FlagE=-1 Then 0 Else TotalPrice-YSFMoney-YTMoney-YUSFK End) As WSFMoney, * From JXC_IOCK Where ObjID=7 And OrderType=12"},
      {"Hotel_SFB by the customer's code alone", "Hotel_SFB", 12, "",
       "Select * From Hotel_SFB Where CustomerCode='C01'"},
      {"plain rows from the page's view", "RS_DDGL", 0, "v_RS_DDGL", "Select ID,Name From v_RS_DDGL Where ObjID=7 "},
      {"approval steps of the window's layout only", "oa_authstep", 0, "",
       "Select ID,Name From oa_authstep Where ObjID=7  And DBID=5101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clsProp page;
    page.TableName = QString::fromUtf8(c.table);
    page.OrderType = c.orderType;
    page.ViewName = QString::fromUtf8(c.view);
    // All cases share owner 7, code C01, name 甲, layout 5101 and the columns ID,Name. The JXC_IOCK
    // and Hotel_SFB statements ignore the column list and select *, and 5101 appears only for
    // oa_authstep. With an empty view name the table itself is read.
    EXPECT_EQ(mdlProp::ChildRowsSql(page, 7, QStringLiteral("C01"), QStringLiteral("甲"), 5101,
                                    QStringLiteral("ID,Name")),
              QString::fromUtf8(c.sql));
  }
}

TEST(PropSqlTest, RecordTextsAreQuotedAndOddNamesRefused) {
  clsProp page;
  page.TableName = QStringLiteral("JXC_IOCK");
  page.OrderType = 3;
  // Each quote inside a value is doubled, so C'01 becomes 'C''01' and stays one SQL literal.
  EXPECT_EQ(mdlProp::ChildRowsSql(page, 7, QStringLiteral("C'01"), QStringLiteral("O'Neil"), 0, {}),
            QStringLiteral("Select (Case When FlagE=-1 Then 0 Else TotalPrice-YSFMoney-YTMoney-YUSFK End) As WSFMoney, * From JXC_IOCK Where (ObjID=7 Or (CustomerCode='C''01' Or ((CustomerCode Is Null Or CustomerCode='') And Customer='O''Neil'))) "
                           "And ( OrderType=3 ) "));
  page.OrderType = 0;
  page.ViewName = QStringLiteral("RS_DDGL; Delete From RS_Employee");
  CaughtError err;
  // A view name stands in the From part as a bare name, where doubling quotes cannot help, so a
  // name holding a second statement has to raise an error instead of giving SQL.
  EXPECT_FALSE(TryRun([&] { mdlProp::ChildRowsSql(page, 7, {}, {}, 0, {}); }, &err));
}

TEST(PropSqlTest, AttachmentPagesSelectTheColumnsOfTheirMode) {
  // Mode 2 adds FileDate and NoteF to the columns that mode 0 selects from the same table below.
  EXPECT_EQ(mdlProp::AttachRowsSql(QStringLiteral("RS_EmpFJ"), 3, 2, false),
            QStringLiteral("Select ID , ObjID, OrderNo, FileName, FilePath,FileDate, FileExt, FileLength, Cont,NoteF, "
                           "EmpMan, Remark From RS_EmpFJ Where ObjID=3 "));
  EXPECT_EQ(mdlProp::AttachRowsSql(QStringLiteral("RS_EmpFJ"), 3, 0, false),
            QStringLiteral("Select ID , ObjID, OrderNo, FileName, FilePath, FileExt, FileLength, Cont,  EmpMan, Remark "
                           "From RS_EmpFJ Where ObjID=3 "));
  // With the last argument true the remark column is MemoF instead of Remark; the other columns
  // are those of mode 0.
  EXPECT_EQ(mdlProp::AttachRowsSql(QStringLiteral("HT_IMG"), 3, 1, true),
            QStringLiteral("Select ID , ObjID, OrderNo, FileName, FilePath, FileExt, FileLength, Cont,  EmpMan, MemoF "
                           "From HT_IMG Where ObjID=3 "));
}

}  // namespace
