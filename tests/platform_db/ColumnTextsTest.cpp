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

TEST(ColumnTexts, TextsDecodedIntoBlocksReadAsFromUtf8ReadsThem) {
  // Past the first row short texts share blocks: each must still be the text QString::fromUtf8
  // makes of its bytes, invalid and cut-off sequences and a byte order mark included, on both
  // sides of the length a block takes, and over several blocks.
  const std::vector<QByteArray> bytes = {"Code", "部门 Ünïcode 😀", "\xEF\xBB\xBF" "bom", "a\xFF" "b", "\xC3",
                                         "\xE4\xBD", "x\xF0\x9F\x98", QByteArray(256, 'k'), QByteArray(257, 'l'),
                                         QByteArray(85, 'z') + "长", "", "2024-05-01 00:00:00"};
  std::vector<QString> read, want;
  {
    qxdb::ColumnTexts texts;
    for (int row = 0; row < 300; ++row) {
      texts.startRow();
      for (size_t c = 0; c < bytes.size(); ++c) {
        const QByteArray cell = bytes[c] + (row % 3 ? QByteArray::number(row) : QByteArray());
        read.push_back(texts.text(int(c), cell.constData(), int(cell.size())));
        want.push_back(QString::fromUtf8(cell));
        ASSERT_EQ(read.back(), want.back()) << "row " << row << " column " << c;
        ASSERT_EQ(read.back().utf16()[read.back().size()], u'\0') << "row " << row << " column " << c;
      }
    }
  }
  // The texts outlive their reader, and each changes alone: a text changed, lengthened or cut
  // leaves its neighbours in the block as they were.
  for (size_t i = 0; i < read.size(); ++i) {
    if (read[i].isEmpty()) continue;
    if (i % 3 == 0) read[i][0] = QLatin1Char('#'), want[i][0] = QLatin1Char('#');
    if (i % 3 == 1) read[i].append(QStringLiteral("tail")), want[i].append(QStringLiteral("tail"));
    if (i % 5 == 2) read[i].chop(1), want[i].chop(1);
  }
  for (size_t i = 0; i < read.size(); ++i) ASSERT_EQ(read[i], want[i]) << "text " << i;
}
