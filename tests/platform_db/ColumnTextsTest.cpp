// Texts shared between the rows of a column: every text read must be the one its bytes spell,
// whatever was remembered before it.
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "platform/db/DbBackend.h"

namespace {

struct ColumnTextCell {
  int col;
  QByteArray bytes;
};

// Reads the cells a row of `perRow` at a time, as a statement does, and checks each text.
void ExpectSpelled(const std::vector<ColumnTextCell>& cells, int perRow) {
  qxdb::ColumnTexts texts;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i % size_t(perRow) == 0) texts.startRow();
    const ColumnTextCell& c = cells[i];
    EXPECT_EQ(texts.text(c.col, c.bytes.constData(), int(c.bytes.size())), QString::fromUtf8(c.bytes))
        << "cell " << i << " of column " << c.col;
  }
}

}  // namespace

TEST(ColumnTexts, EachTextIsTheOneItsBytesSpell) {
  // Texts of the same length (男/女, 3 bytes each), more distinct texts than a column keeps,
  // the same text in two columns, multi-byte and four-byte characters, the length limit and
  // one past it, empty texts between.
  const QByteArray kept32(32, 'a'), long33(33, 'a');
  const std::vector<QByteArray> column0 = {"男", "女", "男", "汉族", "满族", "壮族", "回族", "男", "女", "😀x", "😀y",
                                           kept32, long33, kept32, "", "男"};
  const std::vector<QByteArray> column1 = {"女", "男", "在职", "离职", "", "在职", "部门 Ünïcode", "女", "男",
                                           "😀y", "😀x", long33, kept32, "", "在职", "女"};
  std::vector<ColumnTextCell> cells;
  for (int round = 0; round < 6; ++round)
    for (size_t r = 0; r < column0.size(); ++r) {
      cells.push_back({0, column0[r]});
      cells.push_back({1, column1[(r + size_t(round)) % column1.size()]});
    }
  ExpectSpelled(cells, 2);
}

TEST(ColumnTexts, AColumnThatStopsLookingStillReadsEveryText) {
  // Unique codes for a hundred rows (the column stops looking up), then texts it remembered
  // before, in a column that kept repeating beside it.
  std::vector<ColumnTextCell> cells;
  for (int r = 0; r < 100; ++r) {
    cells.push_back({0, "E" + QByteArray::number(1000 + r)});
    cells.push_back({1, r % 2 ? "男" : "女"});
  }
  for (int r = 0; r < 10; ++r) {
    cells.push_back({0, "E1000"});
    cells.push_back({1, r % 3 ? "男" : "女"});
  }
  ExpectSpelled(cells, 2);
}

TEST(ColumnTexts, AChangedTextLeavesTheOthersAlone) {
  qxdb::ColumnTexts texts;
  texts.startRow();
  texts.startRow();
  QString first = texts.text(0, "在职", 6);
  const QString second = texts.text(0, "在职", 6);
  first[0] = QLatin1Char('x');
  EXPECT_EQ(second, QStringLiteral("在职"));
  EXPECT_EQ(texts.text(0, "在职", 6), QStringLiteral("在职"));
}
