// The grid's shape, cells, columns and rows, driven headless through its members.
#include <gtest/gtest.h>

#include <QPixmap>
#include <array>
#include <functional>
#include <string>

#include "common/ErrorTrap.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridModel.h"

namespace flexcells {

// A grid of `rows` x `cols` whose cell texts name their position ("r,c").
void FillGrid(FlexGrid& g, int rows, int cols) {
  g.SetCols(cols);
  g.SetRows(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) g.SetTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
}

int ErrorNumberOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const VbError& e) {
    return e.Number;
  }
  return 0;
}

TEST(FlexGridShape, ResizingKeepsTheOtherTextsAndDropsOnlyAtTheEnd) {
  FlexGrid g;
  FillGrid(g, 4, 3);
  g.SetRows(6);
  g.SetCols(5);
  EXPECT_EQ(g.TextMatrix(3, 2), "3,2");
  EXPECT_EQ(g.TextMatrix(5, 4), "");
  g.SetRows(2);
  g.SetCols(2);
  EXPECT_EQ(g.Rows(), 2);
  EXPECT_EQ(g.Cols(), 2);
  EXPECT_EQ(g.TextMatrix(1, 1), "1,1");
  // columns and rows that come back start empty: nothing of what was cut off returns
  g.SetRows(4);
  g.SetCols(3);
  EXPECT_EQ(g.TextMatrix(3, 2), "");
  EXPECT_EQ(g.TextMatrix(1, 2), "");
}

TEST(FlexGridShape, ARemovedColumnLeavesNothingBehindForTheNextOne) {
  // The column after a removal reuses storage: no text, colour or cell data may leak into it.
  FlexGrid g;
  FillGrid(g, 3, 4);
  g.SetCell(flexcpBackColor, 1, 3, 0xFF);
  g.SetCell(flexcpData, 1, 3, QStringLiteral("oper"));
  g.SetCols(3);
  g.SetCols(4);
  EXPECT_EQ(g.TextMatrix(1, 3), "");
  EXPECT_EQ(g.Cell(flexcpBackColor, 1, 3).toInt(), g.BackColor());
  EXPECT_FALSE(g.Cell(flexcpData, 1, 3).isValid());
}

TEST(FlexGridShape, FixedRowsAndColsFollowTheShape) {
  FlexGrid g;
  EXPECT_EQ(g.Rows(), 50);
  EXPECT_EQ(g.Cols(), 10);
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_EQ(g.FixedCols(), 1);
  g.SetFixedRows(3);
  g.SetRows(2);  // fewer rows than fixed rows: the fixed rows shrink with them
  EXPECT_EQ(g.FixedRows(), 2);
  g.SetRows(0);
  g.SetFixedRows(2);  // more fixed rows than rows: the rows grow
  EXPECT_EQ(g.Rows(), 2);
  g.SetFrozenCols(20);
  EXPECT_EQ(g.FrozenCols(), g.Cols() - g.FixedCols());
}

TEST(FlexGridShape, IndexesOutsideTheGridRaise381) {
  FlexGrid g;
  FillGrid(g, 3, 3);
  const int missing = g.ColIndex(QStringLiteral("NoSuchKey"));
  EXPECT_EQ(missing, -1);
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  const std::vector<Case> cases = {
      {"text of a missing key's column", [&] { (void)g.TextMatrix(1, missing); }},
      {"row past the end", [&] { g.SetTextMatrix(3, 0, "x"); }},
      {"negative row", [&] { (void)g.RowData(-1); }},
      {"cell range end", [&] { g.SetCell(flexcpBackColor, 1, 1, 5, 1, 0); }},
      {"hidden of column -1", [&] { g.SetColHidden(-1, true); }},
      {"AddItem past the end", [&] { g.AddItem("x", 5); }},
      {"RemoveItem", [&] { g.RemoveItem(3); }},
      {"Row", [&] { g.SetRow(3); }},
      {"SelectedRow", [&] { (void)g.SelectedRow(7); }},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorNumberOf(c.call), 381) << c.what;
  // the engine's way of passing over such a statement
  EXPECT_FALSE(ResumeNext(SkipErrors{381, 3265}, [&] { g.SetTextMatrix(1, missing, "x"); }));
}

TEST(FlexGridCells, ValueMatrixReadsTheNumberOfTheText) {
  FlexGrid g;
  g.SetRows(2);
  g.SetCols(2);
  const struct {
    const char* text;
    double value;
  } cases[] = {{"12.50kg", 12.5}, {"1,234.5", 1234.5}, {"-3", -3}, {"True", -1}, {"False", 0},
               {"", 0},           {"abc", 0},          {" 7 ", 7}, {"1e3", 1000}};
  for (const auto& c : cases) {
    g.SetTextMatrix(1, 1, QString::fromUtf8(c.text));
    EXPECT_DOUBLE_EQ(g.ValueMatrix(1, 1), c.value) << c.text;
  }
}

TEST(FlexGridCells, SettingsOverARangeAndWhatUnsetCellsRead) {
  FlexGrid g;
  FillGrid(g, 5, 4);
  g.SetCell(flexcpBackColor, 1, 1, 3, 2, 0x00FF00);
  g.SetCell(flexcpForeColor, 3, 2, 1, 1, QVariant(qlonglong(0xFF0000)));  // corners in any order
  g.SetCell(flexcpFontUnderline, 2, 1, 2, 3, true);
  for (int r = 1; r <= 3; ++r) {
    for (int c = 1; c <= 2; ++c) {
      EXPECT_EQ(g.Cell(flexcpBackColor, r, c).toInt(), 0x00FF00) << r << "," << c;
      EXPECT_EQ(g.Cell(flexcpForeColor, r, c).toInt(), 0xFF0000) << r << "," << c;
    }
  }
  EXPECT_EQ(g.Cell(flexcpBackColor, 4, 1).toInt(), g.BackColor());
  EXPECT_EQ(g.Cell(flexcpBackColor, 0, 1).toInt(), g.BackColorFixed());
  EXPECT_EQ(g.BackColor(), flexSysColorWindow);
  EXPECT_TRUE(g.Cell(flexcpFontUnderline, 2, 3).toBool());
  EXPECT_FALSE(g.Cell(flexcpFontUnderline, 1, 3).toBool());
  // a system colour read from a database field arrives as a large positive number
  g.SetCell(flexcpBackColor, 1, 1, QVariant(qlonglong(0x80000018u)));
  EXPECT_EQ(g.Cell(flexcpBackColor, 1, 1).toInt(), flexSysColorInfoBackground);
  // a text range reads as tab- and CR-separated texts
  EXPECT_EQ(g.Cell(flexcpText, 1, 1, 2, 3).toString(), "1,1\t1,2\t1,3\r2,1\t2,2\t2,3");
  // read-only settings refuse a write
  EXPECT_EQ(ErrorNumberOf([&] { g.SetCell(flexcpTextDisplay, 1, 1, "x"); }), 383);
}

TEST(FlexGridCells, PicturesAndCellDataAreKeptPerCellAndCleared) {
  FlexGrid g;
  FillGrid(g, 3, 3);
  QPixmap pix(8, 8);
  pix.fill(Qt::red);
  g.SetCell(flexcpPicture, 1, 0, pix);
  g.SetCell(flexcpData, 1, 1, 2, 2, QStringLiteral("oper"));
  EXPECT_FALSE(g.Cell(flexcpPicture, 1, 0).isNull());
  EXPECT_TRUE(g.Cell(flexcpPicture, 2, 0).isNull());
  g.SetCell(flexcpPicture, 1, 0, QVariant());
  EXPECT_TRUE(g.Cell(flexcpPicture, 1, 0).isNull());
  // cell data survives text edits of the cell
  g.SetTextMatrix(2, 2, "changed");
  EXPECT_EQ(g.Cell(flexcpData, 2, 2).toString(), "oper");
  g.Clear(flexClearScrollable, flexClearData);
  EXPECT_FALSE(g.Cell(flexcpData, 2, 2).isValid());
  EXPECT_EQ(g.TextMatrix(2, 2), "changed");
  g.Clear(flexClearScrollable, flexClearText);
  EXPECT_EQ(g.TextMatrix(2, 2), "");
  EXPECT_EQ(g.TextMatrix(0, 2), "0,2");  // fixed cells stay
}

TEST(FlexGridColumns, KeysAreFoundWithoutCaseAndFollowTheirColumn) {
  FlexGrid g;
  FillGrid(g, 3, 4);
  g.SetColKey(1, QStringLiteral("Code"));
  g.SetColKey(2, QStringLiteral("Name"));
  g.SetColKey(3, QStringLiteral("ID"));
  EXPECT_EQ(g.ColIndex("code"), 1);
  EXPECT_EQ(g.ColIndex("NAME"), 2);
  EXPECT_EQ(g.ColIndex(""), -1);
  g.SetColWidth(3, 555);
  g.SetColHidden(3, true);
  g.SetCell(flexcpData, 2, 3, 42);
  // ColPosition: the column with its key, width, hidden state, texts and cell data
  g.SetColPosition(3, 1);
  EXPECT_EQ(g.ColIndex("ID"), 1);
  EXPECT_EQ(g.ColIndex("Code"), 2);
  EXPECT_EQ(g.ColWidth(1), 555);
  EXPECT_TRUE(g.ColHidden(1));
  EXPECT_EQ(g.TextMatrix(2, 1), "2,3");
  EXPECT_EQ(g.TextMatrix(2, 2), "2,1");
  EXPECT_EQ(g.Cell(flexcpData, 2, 1).toInt(), 42);
  // and back to the end
  g.SetColPosition(1, 3);
  EXPECT_EQ(g.ColIndex("ID"), 3);
  EXPECT_EQ(g.TextMatrix(1, 3), "1,3");
  // A key set again, a key twice (the first column answers), columns gone and come back keyless
  g.SetColKey(1, QStringLiteral("Remark"));
  EXPECT_EQ(g.ColIndex("code"), -1);
  EXPECT_EQ(g.ColIndex("remark"), 1);
  g.SetColKey(3, QStringLiteral("NAME"));
  EXPECT_EQ(g.ColIndex("Name"), 2);
  g.SetColKey(2, QString());
  EXPECT_EQ(g.ColIndex("Name"), 3);
  g.SetCols(2);
  EXPECT_EQ(g.ColIndex("Name"), -1);
  g.SetCols(4);
  EXPECT_EQ(g.ColIndex("Name"), -1);
  EXPECT_EQ(g.ColIndex("Remark"), 1);
}

TEST(FlexGridColumns, WidthsAreTwipsAndDefaultsReadBack) {
  FlexGrid g;
  g.SetCols(3);
  const int dflt = g.ColWidth(1);
  EXPECT_GT(dflt, 0);
  g.SetColWidth(1, 1500);
  EXPECT_EQ(g.ColWidth(1), 1500);
  g.SetColWidth(1, -1);
  EXPECT_EQ(g.ColWidth(1), dflt);
  EXPECT_EQ(FlexGrid::TwipsToPixels(1500), 100);
  EXPECT_EQ(FlexGrid::PixelsToTwips(20), 300);
  // a hidden column keeps its width (widths of hidden columns are saved as well)
  g.SetColWidth(2, 900);
  g.SetColHidden(2, true);
  EXPECT_EQ(g.ColWidth(2), 900);
}

TEST(FlexGridRows, AddItemSplitsTabsAndInsertsWhereAsked) {
  FlexGrid g;
  g.SetCols(3);
  g.SetRows(1);
  g.AddItem("1\ta\tb");
  g.AddItem("2\tc");
  g.AddItem("0\tfirst", 1);
  g.AddItem("x\ty\tz\textra is cut");
  ASSERT_EQ(g.Rows(), 5);
  EXPECT_EQ(g.RowTexts(1), (QStringList{"0", "first", ""}));
  EXPECT_EQ(g.RowTexts(2), (QStringList{"1", "a", "b"}));
  EXPECT_EQ(g.RowTexts(3), (QStringList{"2", "c", ""}));
  EXPECT_EQ(g.RowTexts(4), (QStringList{"x", "y", "z"}));
  g.RemoveItem(1);
  EXPECT_EQ(g.TextMatrix(1, 1), "a");
  EXPECT_EQ(g.Rows(), 4);
}

TEST(FlexGridRows, BulkLoadingMatchesCellByCellLoading) {
  FlexGrid bulk, single, packed, units;
  for (FlexGrid* g : {&bulk, &single, &packed, &units}) {
    g->SetCols(4);
    g->SetRows(1);
    g->SetColKey(1, "A");
    g->SetColKey(3, "C");
    g->SetColPosition(3, 1);  // columns no longer in their creation order
  }
  const QList<QStringList> rows = {{"1", "c1", "a1", "b1"}, {"2", "c2"}, {"3", "c3", "a3", "b3", "cut"}};
  bulk.AddRows(rows);
  std::vector<FlexRowTexts> packs;
  for (const QStringList& r : rows) packs.push_back(FlexRowTexts::Packed(r));
  packed.AddPackedRows(std::move(packs));
  // The same rows packed from their characters written one after another.
  for (const QStringList& r : rows) {
    std::u16string chars;
    std::vector<quint32> ends;
    for (const QString& t : r) {
      chars.append(QStringView(t).utf16(), size_t(t.size()));
      ends.push_back(quint32(chars.size()));
    }
    packs.push_back(FlexRowTexts::Packed(chars, ends));
  }
  units.AddPackedRows(std::move(packs));
  for (const QStringList& r : rows) {
    single.SetRows(single.Rows() + 1);
    for (int c = 0; c < r.size() && c < single.Cols(); ++c) single.SetTextMatrix(single.Rows() - 1, c, r[c]);
  }
  ASSERT_EQ(bulk.Rows(), single.Rows());
  ASSERT_EQ(packed.Rows(), single.Rows());
  ASSERT_EQ(units.Rows(), single.Rows());
  for (int r = 0; r < bulk.Rows(); ++r) {
    EXPECT_EQ(bulk.RowTexts(r), single.RowTexts(r)) << r;
    EXPECT_EQ(packed.RowTexts(r), single.RowTexts(r)) << r;
    EXPECT_EQ(units.RowTexts(r), single.RowTexts(r)) << r;
  }
  EXPECT_EQ(bulk.TextMatrix(1, bulk.ColIndex("C")), "c1");
  // A cell read in place follows the moved columns as well, packed or not.
  for (FlexGrid* g : {&bulk, &packed, &units}) {
    EXPECT_EQ(g->TextView(1, g->ColIndex("C")), u"c1");
    EXPECT_EQ(g->TextView(3, g->ColIndex("A")), u"a3");
    EXPECT_TRUE(g->TextView(2, g->ColIndex("A")).isEmpty());
  }
  bulk.SetRowTexts(2, {"x", "y"}, 2);
  EXPECT_EQ(bulk.RowTexts(2), (QStringList{"2", "c2", "x", "y"}));
}

// Rows kept packed read back every kind of text, as stored and as shown; a text written into
// one, a column removed or added, and rows moved leave the others as they were; a long text
// shared by many rows stays one string.
TEST(FlexGridRows, PackedRowsReadBackAndChangeLikeOthers) {
  FlexGrid g;
  g.SetCols(6);
  g.SetRows(1);
  g.SetColFormat(4, "0.00");
  const QString shared(5000, QChar(0x5171));
  const QList<QStringList> rows = {
      {"1", "", QString(300, QChar('x')) + "end", QStringLiteral("张三 李四"), "12", shared},
      {"2", QStringLiteral("北京"), "", "", "-0.5", shared},
      {"3"},
      {},
  };
  std::vector<FlexRowTexts> packs;
  for (const QStringList& r : rows) packs.push_back(FlexRowTexts::Packed(r));
  g.AddPackedRows(std::move(packs));
  ASSERT_EQ(g.Rows(), 5);
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < g.Cols(); ++c) {
      EXPECT_EQ(g.TextMatrix(r + 1, c), rows[r].value(c)) << r << "," << c;
      EXPECT_EQ(g.TextView(r + 1, c), rows[r].value(c)) << r << "," << c;
    }
  EXPECT_EQ(static_cast<const void*>(g.TextView(2, 5).data()), shared.constData());  // the shared text, not a copy
  EXPECT_EQ(g.Cell(flexcpTextDisplay, 1, 4).toString(), "12.00");
  EXPECT_EQ(g.Cell(flexcpTextDisplay, 2, 4).toString(), "-0.50");
  EXPECT_EQ(g.TextMatrix(1, 5).constData(), shared.constData());
  EXPECT_EQ(g.TextMatrix(2, 5).constData(), shared.constData());

  g.SetTextMatrix(1, 1, QStringLiteral("新"));
  g.SetTextMatrix(2, 1, QString());
  EXPECT_EQ(g.RowTexts(1), (QStringList{"1", QStringLiteral("新"), rows[0][2], rows[0][3], "12", shared}));
  EXPECT_EQ(g.RowTexts(2), (QStringList{"2", "", "", "", "-0.5", shared}));
  EXPECT_EQ(g.TextView(1, 1), QStringLiteral("新"));  // a row written into reads from its list
  EXPECT_EQ(g.TextView(1, 3), QStringLiteral("张三 李四"));
  g.SetCols(5);
  g.SetCols(6);
  EXPECT_EQ(g.TextMatrix(2, 5), "");
  EXPECT_EQ(g.TextMatrix(2, 4), "-0.5");
  g.SetRowPosition(3, 1);
  EXPECT_EQ(g.TextMatrix(1, 0), "3");
  EXPECT_EQ(g.TextMatrix(2, 3), QStringLiteral("张三 李四"));
}

// Rows packed through one pool share its blocks: enough rows for several blocks, and one too
// long for a block's share that gets its own. Each row still reads its own texts; a text
// written into a row, or into a copy of one, changes that row only, also after the rows around
// it were dropped and the pool packed the next ones.
TEST(FlexGridRows, RowsPackedInOnePoolKeepTheirOwnTexts) {
  auto texts = [](int page, int r) {
    const QString tail = r == 7 ? QString(9000, QChar('L')) : QString(40, QChar('a' + r % 26));
    return QStringList{QString::number(r + 1), QStringLiteral("页%1行%2").arg(page).arg(r), tail};
  };
  FlexRowPool pool;
  auto pack = [&](const QStringList& cells) {
    std::u16string units;
    std::vector<quint32> ends;
    for (const QString& t : cells) {
      units.append(QStringView(t).utf16(), size_t(t.size()));
      ends.push_back(quint32(units.size()));
    }
    return FlexRowTexts::Packed(units, ends, &pool);
  };
  FlexGrid g;
  g.SetCols(3);
  g.SetRows(1);
  const int n = 1200;  // about 60 units a row: several blocks
  for (int page = 1; page <= 2; ++page) {
    g.SetRows(1);
    std::vector<FlexRowTexts> rows;
    for (int r = 0; r < n; ++r) rows.push_back(pack(texts(page, r)));
    FlexRowTexts copy = rows[5];
    copy.list()[1] = "copy";
    EXPECT_EQ(rows[5].at(1), texts(page, 5)[1]);
    g.AddPackedRows(std::move(rows));
    ASSERT_EQ(g.Rows(), n + 1);
    g.SetTextMatrix(3, 2, "edited");
    g.SetTextMatrix(n, 1, QString());
    for (int r = 0; r < n; ++r) {
      QStringList want = texts(page, r);
      if (r == 2) want[2] = "edited";
      if (r == n - 1) want[1] = QString();
      ASSERT_EQ(g.RowTexts(r + 1), want) << page << "," << r;
    }
    EXPECT_EQ(copy.at(1), "copy");
    EXPECT_EQ(copy.at(2), texts(page, 5)[2]);
  }
}

TEST(FlexGridRows, RowDataSettingsAndTextsMoveTogether) {
  FlexGrid g;
  FillGrid(g, 6, 3);
  for (int r = 1; r < 6; ++r) g.SetRowData(r, r * 10);
  g.SetCell(flexcpBackColor, 4, 1, 0xFF);
  g.SetRowHeight(4, 600);
  g.SetRowPosition(4, 1);  // rows 1..3 shift down by one
  EXPECT_EQ(g.RowData(1).toInt(), 40);
  EXPECT_EQ(g.TextMatrix(1, 2), "4,2");
  EXPECT_EQ(g.Cell(flexcpBackColor, 1, 1).toInt(), 0xFF);
  EXPECT_EQ(g.RowHeight(1), 600);
  EXPECT_EQ(g.RowData(2).toInt(), 10);
  EXPECT_EQ(g.RowData(4).toInt(), 30);
  g.SetRowPosition(1, 5);
  EXPECT_EQ(g.RowData(5).toInt(), 40);
  EXPECT_EQ(g.RowData(4).toInt(), 50);
  // a new row's data is empty, read as 0 by callers
  g.AddItem("");
  EXPECT_FALSE(g.RowData(6).isValid());
  EXPECT_EQ(g.RowData(6).toInt(), 0);
}

TEST(FlexGridRows, HeightsAndHiddenRows) {
  FlexGrid g;
  g.SetRows(4);
  g.SetRowHeightMin(450);
  EXPECT_EQ(g.RowHeight(2), 450);
  g.SetRowHeight(2, 2);  // a placeholder row: an explicit height wins over the minimum
  EXPECT_EQ(g.RowHeight(2), 2);
  g.SetRowHeight(2, -1);
  EXPECT_EQ(g.RowHeight(2), 450);
  g.SetRowHidden(3, true);
  EXPECT_TRUE(g.RowHidden(3));
  g.SetRowHidden(3, false);
  EXPECT_FALSE(g.RowHidden(3));
}

TEST(FlexGridRows, FindRowInAColumnOrInRowData) {
  FlexGrid g;
  g.SetCols(3);
  g.SetRows(1);
  g.AddRows({{"1", "A01", "Apple"}, {"2", "b02", "Banana"}, {"3", "A01", "apple pie"}, {"4", "7", ""}});
  for (int r = 1; r < g.Rows(); ++r) g.SetRowData(r, r == 4 ? QVariant(7) : QVariant(r * 100));
  const struct {
    QVariant item;
    int start, col;
    bool caseSensitive, full;
    int want;
  } cases[] = {
      {"A01", -1, 1, false, true, 1},          // from the first data row
      {"A01", 2, 1, false, true, 3},           // from a later row
      {"B02", -1, 1, false, true, 2},          // case ignored by default
      {"B02", -1, 1, true, true, -1},          // unless asked
      {"apple", -1, 2, false, true, 1},        // full match
      {"pie", -1, 2, false, false, 3},         // part of the text
      {"Cherry", -1, 2, false, true, -1},      //
      {200, -1, -1, false, true, 2},           // col -1: row data
      {"300", -1, -1, false, true, 3},         // numbers compare as numbers
      {7, -1, -1, false, true, 4},             //
      {7, -1, 1, false, true, 4},              // the text "7" in column 1
      {999, -1, -1, false, true, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(g.FindRow(c.item, c.start, c.col, c.caseSensitive, c.full), c.want) << c.item.toString().toStdString();
}

TEST(FlexGridSelection, SelectedRowsFromTheRangeAndFromSingleRows) {
  FlexGrid g;
  FillGrid(g, 10, 4);
  g.Select(5, 1, 3, 2);
  ASSERT_EQ(g.SelectedRows(), 3);
  EXPECT_EQ(g.SelectedRow(0), 3);
  EXPECT_EQ(g.SelectedRow(2), 5);
  g.SetIsSelected(8, true);  // added to the range, order stays ascending
  ASSERT_EQ(g.SelectedRows(), 4);
  EXPECT_EQ(g.SelectedRow(3), 8);
  EXPECT_TRUE(g.IsSelected(4));
  EXPECT_FALSE(g.IsSelected(6));
  // a new current cell replaces the selection
  g.SetRow(2);
  ASSERT_EQ(g.SelectedRows(), 1);
  EXPECT_EQ(g.SelectedRow(0), 2);
  // list-box mode: only the rows picked one by one
  g.SetSelectionMode(flexSelectionListBox);
  g.SetIsSelected(7, true);
  g.SetIsSelected(4, true);
  g.SetRow(1);
  ASSERT_EQ(g.SelectedRows(), 2);
  EXPECT_EQ(g.SelectedRow(0), 4);
  EXPECT_EQ(g.SelectedRow(1), 7);
  // selected rows follow their rows when rows go
  g.RemoveItem(5);
  EXPECT_EQ(g.SelectedRow(1), 6);
}

TEST(FlexGridSelection, ClipReadsAndWritesTheSelectedRange) {
  FlexGrid g;
  FillGrid(g, 5, 4);
  g.Select(2, 3, 1, 2);
  EXPECT_EQ(g.Clip(), "1,2\t1,3\r2,2\t2,3");
  g.SetClip("a\tb\r\nc\td\te\rf");
  EXPECT_EQ(g.Clip(), "a\tb\rc\td");  // only the selected range takes the texts
  EXPECT_EQ(g.TextMatrix(3, 2), "3,2");
  // a selection with no other end clears nothing
  g.Select(2, 2);
  g.SetRowSel(-1);
  g.Clear(flexClearSelection, flexClearText);
  EXPECT_EQ(g.TextMatrix(2, 2), "c");
}

TEST(FlexGridSelection, CurrentCellEventsFireOncePerChange) {
  FlexGrid g;
  FillGrid(g, 5, 4);
  std::vector<std::array<int, 4>> moves;
  QObject::connect(&g, &FlexGrid::AfterRowColChange,
                   [&](int oldRow, int oldCol, int newRow, int newCol) { moves.push_back({oldRow, oldCol, newRow, newCol}); });
  g.SetRow(3);
  g.SetRow(3);
  g.SetCol(2);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0], (std::array<int, 4>{1, 1, 3, 1}));
  EXPECT_EQ(moves[1], (std::array<int, 4>{3, 1, 3, 2}));
  // shrinking below the current row leaves no current row once no data row is left
  g.SetRows(1);
  EXPECT_EQ(g.Row(), -1);
}

TEST(FlexGridScroll, TopAndBottomRowsOfAGridThatWasNeverShown) {
  FlexGrid g;
  g.resize(400, 300);
  g.SetRows(1001);
  g.SetRowHeightMin(300);  // 20 px rows
  EXPECT_EQ(g.TopRow(), 1);
  const int visible = g.BottomRow() - g.TopRow() + 1;
  EXPECT_GE(visible, 12);
  EXPECT_LE(visible, 15);
  g.ShowCell(1000, 1);
  EXPECT_EQ(g.BottomRow(), 1000);
  EXPECT_GT(g.TopRow(), 980);
  g.ShowCell(5, 1);
  EXPECT_EQ(g.TopRow(), 5);
  g.SetTopRow(1000);  // never past the end: the last row stays at the bottom
  EXPECT_EQ(g.BottomRow(), 1000);
  EXPECT_LT(g.TopRow(), 1000);
  // RowPos: the top edge below the fixed row and the rows above in view
  g.SetTopRow(10);
  EXPECT_EQ(g.RowPos(11) - g.RowPos(10), 300);
  EXPECT_LT(g.RowPos(9), g.RowPos(10));
}

}  // namespace flexcells
