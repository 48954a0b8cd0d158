/*
 * Checks the exchange of grid rows as JSON text in both directions. GetGridJson writes one object
 * per data row with the column keys as member names, and LoadGridByJson appends such rows by
 * matching those names to keys. Cells marked as operation cells stay out of the text, so button
 * columns do not travel with the data.
 */
#include <gtest/gtest.h>

#include "GridOperFixture.h"
#include "grid/mdlGridOper.h"

using namespace mdlGridEx;

TEST(GridJson, WritesCompactObjectsPerRowAndEmptyArray) {
  auto g = MakeKeyedGrid({"Code", "Amount"}, 1, {{"a", "1"}});
  // Values go out as strings, numbers included, and the row-number column is left out.
  EXPECT_EQ(GetGridJson(g.get()), QStringLiteral(R"([{"Code":"a","Amount":"1"}])"));
  g->SetRows(3);
  g->SetRowTexts(2, {"b", ""}, 1);
  EXPECT_EQ(GetGridJson(g.get()),
            QStringLiteral(R"([{"Code":"a","Amount":"1"},{"Code":"b","Amount":""}])"));
  EXPECT_EQ(GetGridJson(MakeKeyedGrid({"Code"}, 1).get()), QStringLiteral("[]"));
}

TEST(GridJson, RoundTripKeepsAwkwardTextsAndLeavesOperationCellsOut) {
  const QStringList texts{QStringLiteral("say \"hi\""), QStringLiteral(R"(C:\dir\f)"),
                          QStringLiteral("两行\n文本\t制表")};
  auto src = MakeKeyedGrid({"Code", "Name", "Note"}, 1, {texts, {"x", "", "中文"}});
  GridAddOperMoveCol(src.get());
  // A row added after painting is not marked: its button cells go out as empty members.
  src->SetRows(src->Rows() + 1);
  src->SetTextMatrix(3, src->ColIndex("Code"), QStringLiteral("late"));

  const QString json = GetGridJson(src.get());
  const QString unpainted = QStringLiteral(R"("delete":"","moveup":"","movedown":"",)");
  // Rows 1 and 2 were marked when the buttons were painted and omit these members, so the single
  // hit comes from row 3.
  EXPECT_EQ(json.count(QStringLiteral("delete")), 1) << json.toStdString();
  EXPECT_EQ(json.count(QStringLiteral("moveup")), 1) << json.toStdString();
  EXPECT_TRUE(json.contains(unpainted + QStringLiteral(R"("Code":"late")"))) << json.toStdString();

  auto dst = MakeKeyedGrid({"Code", "Name", "Note"}, 1);
  LoadGridByJson(dst.get(), json);
  ASSERT_EQ(dst->Rows(), 4);
  EXPECT_EQ(dst->RowTexts(1).mid(1), texts);
  EXPECT_EQ(dst->RowTexts(2).mid(1), (QStringList{"x", "", "中文"}));
  EXPECT_EQ(dst->TextMatrix(3, 1), QStringLiteral("late"));
  // The target grid has no button columns, so the three empty members of the late row found no
  // place and are missing when it is written again.
  EXPECT_EQ(GetGridJson(dst.get()), QString(json).remove(unpainted));
}

TEST(GridJson, LoadAppendsRowsByKeyAsOutlineNodes) {
  auto g = MakeKeyedGrid({"Code", "Amount"}, 1, {{"old", "9"}});
  // The lower-case code still finds the column Code, and X, which has no column, is dropped
  // without an error.
  LoadGridByJson(g.get(), QStringLiteral(R"([{"Amount":"2"},{"code":"c","Amount":5,"X":"y"}])"));
  ASSERT_EQ(g->Rows(), 4);
  EXPECT_EQ(g->RowTexts(1), (QStringList{"", "old", "9"}));  // not cleared
  EXPECT_EQ(g->RowTexts(2), (QStringList{"", "", "2"}));     // missing member: empty cell
  EXPECT_EQ(g->RowTexts(3), (QStringList{"", "c", "5"}));    // number member as its text
  EXPECT_TRUE(g->IsSubtotal(2));
  EXPECT_TRUE(g->IsSubtotal(3));
}

// A lone object counts as no rows too: it has to stand inside an array to be loaded.
TEST(GridJson, TextsThatAreNoArrayOfRowsAddNothing) {
  for (const char* text : {"", "   ", "[]", R"({"Code":"a"})", "not json"}) {
    auto g = MakeKeyedGrid({"Code"}, 1);
    LoadGridByJson(g.get(), QString::fromUtf8(text));
    EXPECT_EQ(g->Rows(), 1) << text;
  }
}
