// The goods list query and the search condition, as text: a table of window states and the
// statement each gives.
#include <gtest/gtest.h>

#include "goods/GoodsSql.h"

namespace {

TEST(GoodsListSql, ConditionGroupRightsAndStockFilter) {
  goodssql::ListQuery plain;
  goodssql::ListQuery group;
  group.nodeIndexs = QStringLiteral("5,7");
  goodssql::ListQuery rights = group;
  rights.rightsFilter = QStringLiteral("GroupID In (5,0)");
  goodssql::ListQuery stock;
  stock.showCK = true;
  stock.nodeIndexs = QStringLiteral("5,7");
  goodssql::ListQuery stockRoot;
  stockRoot.showCK = true;
  stockRoot.userCKList = QStringLiteral("'总仓'");
  const struct {
    const goodssql::ListQuery* q;
    const char* w;
    const char* sql;
  } cases[] = {
      // The advanced search's "and ..." follows "1=1", whatever its case.
      {&plain, "  AND Code='x' ", "Select * From v_Pub_CJB Where 1=1 AND Code='x' Order By ID"},
      {&plain, "Name like '%a%'", "Select * From v_Pub_CJB Where Name like '%a%' Order By ID"},
      // An empty condition lists the chosen group; the root (no IDs) lists all.
      {&group, "", "Select * From v_Pub_CJB where GroupID In(5,7) Order By ID"},
      {&plain, "", "Select * From v_Pub_CJB Where 1=1  Order By ID"},
      // A search covers all groups; the rights filter comes after it.
      {&rights, "Code='x'", "Select * From v_Pub_CJB Where Code='x' and GroupID In (5,0) Order By ID"},
      // With the stock filter the search still applies, and the group without one.
      {&stock, "Code='x'",
       "SELECT C.*, J.CLCode FROM v_PubCJB AS C INNER JOIN (Select CLCode From JXC_CKCJB  Where  (DownAmount<>0 Or "
       "UpAmount<>0)  Group By CLCode ) AS J ON C.Code = J.CLCode Where 1=1 And Code='x' Order By ID"},
      {&stock, "",
       "SELECT C.*, J.CLCode FROM v_PubCJB AS C INNER JOIN (Select CLCode From JXC_CKCJB  Where  (DownAmount<>0 Or "
       "UpAmount<>0)  Group By CLCode ) AS J ON C.Code = J.CLCode Where  GroupID In(5,7) Order By ID"},
      {&stockRoot, "",
       "SELECT C.*, J.CLCode FROM v_PubCJB AS C INNER JOIN (Select CLCode From JXC_CKCJB  Where  ( DownAmount<>0 Or "
       "UpAmount<>0 )  And  CKName In ('总仓') Group By CLCode ) AS J ON C.Code = J.CLCode Where 1=1 Order By ID"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(goodssql::ListSql(*c.q, QString::fromUtf8(c.w)), QString::fromUtf8(c.sql)) << c.w;
}

TEST(GoodsSearchCondition, TextsAreLiteralAndDatesCoverWholeDays) {
  auto text = [](const char* field, const char* typed) {
    goodssql::Search s;
    s.field = QString::fromLatin1(field);
    s.text = QString::fromUtf8(typed);
    return goodssql::SearchCondition(s);
  };
  EXPECT_EQ(text("Name", "O'B%"), QStringLiteral("Name like '%O''B\\%%' ESCAPE '\\'"));
  EXPECT_EQ(text("Name", ""), QString());
  // A field key that is not a plain column name gives no condition at all.
  EXPECT_EQ(text("Name;drop", "x"), QString());

  goodssql::Search combo;
  combo.field = QStringLiteral("Unit");
  combo.comboShown = true;
  combo.comboText = QStringLiteral("所有");
  EXPECT_EQ(goodssql::SearchCondition(combo), QString());
  combo.comboText = QStringLiteral("个");
  EXPECT_EQ(goodssql::SearchCondition(combo), QStringLiteral("Unit like '%个%' ESCAPE '\\'"));
  combo.field = QStringLiteral("MemCardType");
  combo.comboData = QStringLiteral("3 or 1=1");
  EXPECT_EQ(goodssql::SearchCondition(combo), QString());
  combo.comboData = QStringLiteral("3");
  EXPECT_EQ(goodssql::SearchCondition(combo), QStringLiteral("MemCardType=3"));

  goodssql::Search dates;
  dates.kind = 0;
  dates.field = QStringLiteral("BillDate");
  dates.start = QDate(2026, 1, 5);
  dates.end = QDate(2026, 1, 6);
  EXPECT_EQ(goodssql::SearchCondition(dates),
            QStringLiteral(" BillDate>= #2026-01-05 00:00:00# And BillDate<=#2026-01-06 23:59:59# "));
  dates.dbType = 1;
  EXPECT_EQ(goodssql::SearchCondition(dates),
            QStringLiteral(" BillDate>= '2026-01-05 00:00:00' And BillDate<='2026-01-06 23:59:59' "));
}

}  // namespace
