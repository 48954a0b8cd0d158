// State colours: loading, the settings grid, picking, saving, resetting; row colours of lists.
#include <QFile>

#include "grid/mdlColor.h"
#include "grid/mdlGridEx.h"
#include "grid_style/StyleFixture.h"
#include "platform/ui/FlexGrid.h"
#include "system/mdlReg.h"

namespace {

// The cast makes the value a negative int, the form in which the grid cells and the arrays return
// it.
constexpr int kWindow = int(0x80000005u);

class StateColorTest : public StyleTest {
 protected:
  StateColorTest() {
    exec(*gSys.DB, QStringLiteral("Create Table T_StateColor (ID INT, ObjID INT, OrderNo INT, Name VARCHAR(50), "
                                  "Name1 VARCHAR(50), RowOutlineLevel INT, ForeColor INT, BackColor INT)"));
    // The loader takes its table and module from gSoft, so both have to be set before a test calls
    // InitGridColorDispFromDB.
    gSoft.TableColor = QStringLiteral("T_StateColor");
    gSoft.ColorObjID = 3;
    // Entries of module 3 (out of display order on purpose) and one of another module.
    addEntry(0, 3, 1, "新建", 0, 11, 12);
    // OrderNo puts entry 5 behind entry 9. In the filled settings grid, row 1 is entry -1, row 2
    // entry 0, row 3 entry 9 and row 4 entry 5; the tests address rows by these numbers.
    addEntry(5, 3, 3, "审核", 1, 51, 52);
    addEntry(9, 3, 2, "作废", 1, 91, 92);
    addEntry(-1, 3, 0, "全部", 0, 101, 102);
    // Shares ID 5 with module 3. A load or save that looked at the ID alone would show 999 or
    // overwrite it.
    addEntry(5, 4, 1, "other", 0, 999, 999);
  }

  // %4 stands twice in the statement and arg() replaces both places, so "审核" is stored as Name
  // "审核" and as Name1 "审核-1".
  void addEntry(int id, int obj, int order, const char* name, int level, int fore, int back) {
    exec(*gSys.DB, QStringLiteral("Insert Into T_StateColor Values (%1, %2, %3, '%4', '%4-1', %5, %6, %7)")
                       .arg(id)
                       .arg(obj)
                       .arg(order)
                       .arg(QString::fromUtf8(name))
                       .arg(level)
                       .arg(fore)
                       .arg(back));
  }

  // The settings grid as the dialog lays it out.
  static void layOut(FlexGrid& g) {
    // Columns 1 and 2 take the two captions, 3 and 4 the colour swatches. Just the header row
    // exists until InitSetting adds the entries.
    g.SetCols(5);
    g.SetFixedRows(1);
    g.SetRows(1);
    g.SetColKey(3, QStringLiteral("ForeColor"));
    g.SetColKey(4, QStringLiteral("BackColor"));
  }
  static int cell(const FlexGrid& g, int setting, int row, int col) { return g.Cell(setting, row, col).toInt(); }
};

TEST_F(StateColorTest, LoadTakesTheModuleRowsAndEntryNineFromTheOption) {
  mdlColor::InitGridColorDispFromDB();
  EXPECT_EQ(mdlColor::StateForeColors(-1), 101);
  EXPECT_EQ(mdlColor::StateBackColors(0), 12);
  EXPECT_EQ(mdlColor::StateForeColors(5), 51);  // not module 4's row
  EXPECT_EQ(mdlColor::StateForeColors(9), 91);
  EXPECT_EQ(mdlColor::StateBackColors(9), kWindow);  // option default, whatever the table holds
  // No row has ID 1; an entry the table lacks reads as 0.
  EXPECT_EQ(mdlColor::StateForeColors(1), 0);

  // The option is read during loading, so the new value shows after the second
  // InitGridColorDispFromDB.
  mdlReg::SaveSettingValue(QStringLiteral("ObjBackColor9"), 4242);
  mdlColor::InitGridColorDispFromDB();
  EXPECT_EQ(mdlColor::StateBackColors(9), 4242);
  EXPECT_TRUE(errors.empty());
}

TEST_F(StateColorTest, ModuleWithoutColoursLeavesArraysAndGridEmpty) {
  // No entry belongs to module 0, so there is nothing to load.
  gSoft.ColorObjID = 0;
  mdlColor::InitGridColorDispFromDB();
  FlexGrid g;
  layOut(g);
  g.SetRows(3);  // rows of an earlier fill go
  mdlColor::InitSetting(&g);
  EXPECT_EQ(g.Rows(), 1);
  // The OR is 0 only when both colours are 0. That covers entry 9 too: without a module its
  // background does not get the option default, which is not 0.
  for (int i = -1; i <= 20; ++i) EXPECT_EQ(mdlColor::StateForeColors(i) | mdlColor::StateBackColors(i), 0) << i;
}

TEST_F(StateColorTest, EntryOutsideTheArraysStopsLoadingAndFilling) {
  // ID 25 lies beyond the arrays. Its OrderNo 9 places it after the four good entries and before
  // entry 7, which shows where the loop stops.
  addEntry(25, 3, 9, "bad", 0, 1, 1);
  addEntry(7, 3, 10, "after", 0, 71, 72);
  mdlColor::InitGridColorDispFromDB();
  EXPECT_EQ(mdlColor::StateForeColors(5), 51);  // loaded before the bad row
  EXPECT_EQ(mdlColor::StateForeColors(7), 0);   // not reached
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, QStringLiteral("InitGridColorDispFromDB"));

  FlexGrid g;
  layOut(g);
  mdlColor::InitSetting(&g);
  // Header plus the four entries before the bad one: filling stops at the same entry as loading
  // did.
  EXPECT_EQ(g.Rows(), 1 + 4);
  // InitSetting records an error of its own behind the one from loading.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1].source, QStringLiteral("mdlColor"));
}

TEST_F(StateColorTest, SettingsGridShowsEntriesWithTheArrayColours) {
  mdlColor::InitGridColorDispFromDB();
  // StateForeColors returns a reference, so the array changes while the table keeps 51.
  mdlColor::StateForeColors(5) = 555;  // the grid shows the arrays, not the table
  FlexGrid g;
  layOut(g);
  mdlColor::InitSetting(&g);
  ASSERT_EQ(g.Rows(), 5);
  // In OrderNo order: -1, 0, 9, 5.
  EXPECT_EQ(g.RowData(1).toInt(), -1);
  EXPECT_EQ(g.RowData(4).toInt(), 5);
  EXPECT_EQ(g.TextMatrix(4, 1), QStringLiteral("审核-1"));
  EXPECT_EQ(g.TextMatrix(4, 2), QStringLiteral("审核"));
  EXPECT_EQ(g.RowOutlineLevel(4), 1);
  EXPECT_TRUE(g.IsSubtotal(4));
  for (int col : {1, 2}) {
    EXPECT_EQ(cell(g, flexcpForeColor, 4, col), 555);
    EXPECT_EQ(cell(g, flexcpBackColor, 4, col), 52);
  }
  // A swatch shows its colour as cell background, even in the ForeColor column: column 3 is filled
  // with the text colour 555.
  EXPECT_EQ(cell(g, flexcpBackColor, 4, 3), 555);
  EXPECT_EQ(cell(g, flexcpBackColor, 4, 4), 52);
  EXPECT_EQ(cell(g, flexcpBackColor, 3, 4), kWindow);  // entry 9
}

TEST_F(StateColorTest, PickingRecoloursCaptionsAndSwatch) {
  mdlColor::InitGridColorDispFromDB();
  FlexGrid g;
  layOut(g);
  mdlColor::InitSetting(&g);

  // The dialog title depends on the column: column 3 asks for the text colour, column 4 for the
  // background.
  modal.answerColor(QStringLiteral("字体颜色"), 255);
  qint32 color = 0;
  // Row 2 is entry 0, loaded with text 11 and background 12.
  EXPECT_TRUE(mdlColor::PickGridColor(&g, 2, 3, color));
  EXPECT_EQ(color, 255);
  EXPECT_EQ(modal.shown().back().color, 11);  // starts at the swatch
  EXPECT_EQ(cell(g, flexcpForeColor, 2, 1), 255);
  EXPECT_EQ(cell(g, flexcpForeColor, 2, 2), 255);
  EXPECT_EQ(cell(g, flexcpBackColor, 2, 3), 255);
  // Picking a text colour leaves the caption's background at 12.
  EXPECT_EQ(cell(g, flexcpBackColor, 2, 1), 12);

  modal.answerColor(QStringLiteral("背景颜色"), 65535);
  EXPECT_TRUE(mdlColor::PickGridColor(&g, 2, 4, color));
  EXPECT_EQ(cell(g, flexcpBackColor, 2, 1), 65535);
  EXPECT_EQ(cell(g, flexcpBackColor, 2, 4), 65535);

  modal.cancelColor();
  // Cleared from the last pick's 65535, so that the check after the cancel shows whether the
  // output argument was written.
  color = 0;
  EXPECT_FALSE(mdlColor::PickGridColor(&g, 2, 4, color));
  EXPECT_EQ(color, 0);
  EXPECT_EQ(cell(g, flexcpBackColor, 2, 4), 65535);
}

TEST_F(StateColorTest, SaveWritesTableArraysAndOptionButNoEntryOutsideTheArrays) {
  mdlColor::InitGridColorDispFromDB();
  FlexGrid g;
  layOut(g);
  mdlColor::InitSetting(&g);
  // Only caption column 1 is set, and these values get stored: SaveColor reads the caption colours
  // there, not the swatches in columns 3 and 4.
  g.SetCell(flexcpForeColor, 4, 1, 777);  // entry 5
  g.SetCell(flexcpBackColor, 4, 1, 888);
  // The grid has rows 0 to 4, so the added row gets index 5. Its RowData 25 lies outside the
  // arrays.
  g.AddItem(QString());
  g.SetRowData(5, 25);  // a row naming no entry
  g.SetCell(flexcpForeColor, 5, 1, 1);
  // A table row with this ID must exist, or a wrong update for entry 25 would match nothing and go
  // unseen.
  exec(*gSys.DB, QStringLiteral("Insert Into T_StateColor Values (25, 3, 99, 'x', 'x', 0, 5, 5)"));
  // The grid's own background is what SaveColor stores as option ObjBackColor9, the source of
  // entry 9's background on the next load.
  g.SetBackColorBkg(4321);

  mdlColor::SaveColor(&g);
  // Entry 5 changes in module 3 alone: module 4's row with the same ID keeps 999, and row 25 keeps
  // 5.
  EXPECT_EQ(rows(*gSys.DB, QStringLiteral("Select ID, ObjID, ForeColor, BackColor From T_StateColor "
                                          "Where ID In (5, 25) Order By ObjID, ID")),
            (QStringList{QStringLiteral("5|3|777|888"), QStringLiteral("25|3|5|5"),
                         QStringLiteral("5|4|999|999")}));
  EXPECT_EQ(mdlColor::StateForeColors(5), 777);
  EXPECT_EQ(mdlColor::StateBackColors(5), 888);
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("ObjBackColor9"), 0).toInt(), 4321);
  EXPECT_TRUE(errors.empty());
}

TEST_F(StateColorTest, AFailedColourWriteIsReportedAndLeavesThatEntryAsItWas) {
  mdlColor::InitGridColorDispFromDB();
  FlexGrid g;
  layOut(g);
  mdlColor::InitSetting(&g);  // rows: -1, 0, 9, 5
  // Entry 5 refuses its second statement: its first must not stay written either.
  exec(*gSys.DB, QStringLiteral("Create Trigger trNoBack Before Update Of BackColor On T_StateColor "
                                "When new.ID = 5 Begin Select Raise(Abort, 'locked'); End"));
  // Row 4 is entry 5. The trigger lets the ForeColor statement pass and aborts the one for
  // BackColor, so 777 has to be rolled back.
  g.SetCell(flexcpForeColor, 4, 1, 777);
  g.SetCell(flexcpBackColor, 4, 1, 888);
  g.SetCell(flexcpForeColor, 2, 1, 1111);  // entry 0
  g.SetCell(flexcpBackColor, 2, 1, 2222);

  // False reports that at least one entry failed. The others are kept: entry 0 is stored with its
  // new colours, so each entry stands or falls by itself.
  EXPECT_FALSE(mdlColor::SaveColor(&g));
  EXPECT_EQ(rows(*gSys.DB, QStringLiteral("Select ID, ForeColor, BackColor From T_StateColor "
                                          "Where ObjID=3 And ID In (0, 5) Order By ID")),
            (QStringList{QStringLiteral("0|1111|2222"), QStringLiteral("5|51|52")}));
  // The arrays follow the table: the refused entry keeps 51 and 52 there as well, or lists would
  // show colours that were not stored.
  EXPECT_EQ(mdlColor::StateForeColors(5), 51);
  EXPECT_EQ(mdlColor::StateBackColors(5), 52);
  EXPECT_EQ(mdlColor::StateForeColors(0), 1111);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, QStringLiteral("SaveColor"));
  // The description carries the database's own message, and the context names the statement that
  // was refused.
  EXPECT_TRUE(errors[0].description.contains(QStringLiteral("locked"))) << errors[0].description.toStdString();
  EXPECT_TRUE(errors[0].context.contains(QStringLiteral("BackColor"))) << errors[0].context.toStdString();
}

TEST_F(StateColorTest, ResetTakesSysInfoColoursForEntriesZeroToTen) {
  mdlColor::InitGridColorDispFromDB();
  FlexGrid g;
  layOut(g);
  mdlColor::InitSetting(&g);
  g.SetBackColorBkg(1234);
  QFile ini(install.appPath() + QStringLiteral("/SysInfo.ini"));
  // Appended, so the settings already in the file stay. The leading line break starts the section
  // on a new line even if the last one was not ended.
  ASSERT_TRUE(ini.open(QIODevice::Append));
  ini.write("\n[Color]\nForeColor=255\nBackColor=abc\n");
  ini.close();

  mdlColor::ResetColors(&g);
  // The whole range is set, including IDs such as 1 that have no row in the table.
  for (int i = 0; i <= 10; ++i) {
    EXPECT_EQ(mdlColor::StateForeColors(i), 255) << i;
    EXPECT_EQ(mdlColor::StateBackColors(i), 0) << i;  // not a number: no colour
  }
  // Entry -1 lies below the range and keeps its loaded colour.
  EXPECT_EQ(mdlColor::StateForeColors(-1), 101);
  // The background goes from 1234 back to the default, not to a colour from the ini file.
  EXPECT_EQ(g.BackColorBkg(), kWindow);
  // The captions turn to 0 while the arrays hold 255, so after a reset grid and arrays differ on
  // purpose in what they show.
  EXPECT_EQ(cell(g, flexcpForeColor, 1, 1), 0);
  EXPECT_EQ(cell(g, flexcpForeColor, 4, 2), 0);
  EXPECT_EQ(cell(g, flexcpBackColor, 4, 4), 52);  // swatches stay

  // Saving afterwards stores black text for every entry.
  mdlColor::SaveColor(&g);
  // SaveColor takes the captions' 0 and not the arrays' 255, for the entries -1, 0, 9 and 5 alike.
  EXPECT_EQ(rows(*gSys.DB, QStringLiteral("Select Distinct ForeColor From T_StateColor Where ObjID=3")),
            QStringList{QStringLiteral("0")});
}

// ---- row colours of lists ---------------------------------------------------------------

class GridRowColorTest : public StyleTest {
 protected:
  GridRowColorTest() {
    // The lists are emptied first, so the entries added below are the complete set and their IDs
    // cannot collide with existing rows.
    exec(*gSys.DB, QStringLiteral("Delete From Pub_TypeDetail"));
    exec(*gSys.DB, QStringLiteral("Delete From Pub_TypeList"));
    // Covers two special entries: a colour of 0 counts as no colour, and the second "新" with 999
    // must lose against the first with 100.
    addList(1, "State", {{"新", 100}, {"旧", 0}, {"新", 999}});  // first by OrderNo wins
    addList(2, "Grade", {{"A", 200}});
    addList(3, "Kind", {});
  }

  // Detail IDs are the list ID times 100 plus the position, so list 1 gets 101 to 103 and list 2
  // gets 201. They stay unique while a list has fewer than 100 entries.
  void addList(int id, const char* code, std::vector<std::pair<const char*, int>> entries) {
    exec(*gSys.DB, QStringLiteral("Insert Into Pub_TypeList (ID, Code) Values (%1, '%2')").arg(id).arg(QString::fromUtf8(code)));
    int order = 0;
    for (const auto& [name, color] : entries) {
      ++order;
      exec(*gSys.DB, QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name, BackColor) "
                                    "Values (%1, %2, %3, '%4', %5)")
                         .arg(id * 100 + order)
                         .arg(id)
                         .arg(order)
                         .arg(QString::fromUtf8(name))
                         .arg(color));
    }
  }

  // Colour columns of a grid type, in GridDisp order.
  void colourColumns(int gridType, const QStringList& keys) {
    // FlagC 1 marks a colour column, and OrderNo counts from 1 in the order of the keys. That
    // order decides which column paints last.
    int order = 0;
    for (const QString& k : keys)
      exec(*gDbSys, QStringLiteral("Insert Into GridDisp (GridType, [Key], OrderNo, FlagC) Values (%1, '%2', %3, 1)")
                        .arg(gridType)
                        .arg(k)
                        .arg(++order));
  }

  // A loaded grid: fixed column 0, then the given keys; one row per list of cell texts.
  static void fill(FlexGrid& g, const QStringList& keys, const std::vector<QStringList>& data) {
    // One column more than keys: key i sits in column i + 1, behind the fixed column, and data row
    // r in grid row r + 1.
    g.SetCols(keys.size() + 1);
    g.SetFixedCols(1);
    g.SetFixedRows(1);
    g.SetRows(1 + int(data.size()));
    for (int c = 0; c < keys.size(); ++c) g.SetColKey(c + 1, keys[c]);
    for (size_t r = 0; r < data.size(); ++r)
      for (int c = 0; c < data[r].size(); ++c) g.SetTextMatrix(int(r) + 1, c + 1, data[r][c]);
  }
  // Returned as QVariant, not int, so an unpainted cell can be compared with its earlier state
  // without assuming what an unset background looks like.
  static QVariant back(const FlexGrid& g, int row, int col) { return g.Cell(flexcpBackColor, row, col); }
};

TEST_F(GridRowColorTest, PaintsRowsByTheirColourColumns) {
  // "Kind" has no coloured entries: it paints nothing and the next column is still handled.
  colourColumns(500, {QStringLiteral("State"), QStringLiteral("Kind"), QStringLiteral("Grade")});
  FlexGrid g;
  fill(g, {QStringLiteral("State"), QStringLiteral("Kind"), QStringLiteral("Grade")},
       {{"新", "", ""}, {"旧", "", ""}, {"新", "", "A"}, {"无", "", ""}});
  // The background before any painting, the yardstick for rows that must stay as they were.
  const QVariant plain = back(g, 2, 1);

  mdlGridEx::GridSetColor(&g, 500);
  // One coloured entry paints every data column of its row, not just the State cell.
  for (int col = 1; col <= 3; ++col) EXPECT_EQ(back(g, 1, col).toInt(), 100) << col;
  EXPECT_EQ(back(g, 2, 1), plain);           // entry without colour
  EXPECT_EQ(back(g, 3, 2).toInt(), 200);     // later colour column paints over
  EXPECT_EQ(back(g, 4, 1), plain);           // no such entry
  EXPECT_EQ(back(g, 1, 0), g.Cell(flexcpBackColor, 1, 0));  // fixed column untouched
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridRowColorTest, AColourColumnTheGridLacksEndsThePainting) {
  // "Missing" is in the definition but not in the grid, and it stands between the two usable
  // columns.
  colourColumns(4251, {QStringLiteral("State"), QStringLiteral("Missing"), QStringLiteral("Grade")});
  FlexGrid g;
  fill(g, {QStringLiteral("State"), QStringLiteral("Grade"), QStringLiteral("FlagE")},
       {{"新", "A", "1"}, {"新", "A", "0"}});
  mdlGridEx::GridSetColor(&g, 4251);
  // State painted; Grade, the executed green and the cost-view column not reached.
  EXPECT_EQ(back(g, 1, 1).toInt(), 100);
  // Grade holds "A", which would have painted 200 over the 100 had the loop gone on.
  EXPECT_EQ(back(g, 2, 2).toInt(), 100);
  // A negative index means there is no such key: the operation column this grid type otherwise
  // gets was not added.
  EXPECT_LT(g.ColIndex(QStringLiteral("opergcjd")), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, QStringLiteral("GridSetColor"));
}

TEST_F(GridRowColorTest, ExecutedRowsOfCostGridsShowGreen) {
  colourColumns(4251, {QStringLiteral("State")});
  FlexGrid g;
  // The four rows pair a coloured or uncoloured entry with FlagE as 1, not a number, 1 and 0.
  fill(g, {QStringLiteral("State"), QStringLiteral("FlagE")}, {{"新", "1"}, {"新", "x"}, {"旧", "1"}, {"新", "0"}});
  mdlGridEx::GridSetColor(&g, 4251);
  // The cost-view column goes in front of the data columns: find them by key.
  const int state = g.ColIndex(QStringLiteral("State"));
  const int flagE = g.ColIndex(QStringLiteral("FlagE"));
  EXPECT_EQ(back(g, 1, state).toInt(), 0xFF00);  // executed wins over the entry colour
  EXPECT_EQ(back(g, 2, state).toInt(), 100);     // not a number: not executed, painting goes on
  // "旧" has no colour of its own, so the green does not depend on an entry colour; it reaches the
  // FlagE cell too.
  EXPECT_EQ(back(g, 3, flagE).toInt(), 0xFF00);
  EXPECT_EQ(back(g, 4, state).toInt(), 100);

  // Other grid types take no notice of FlagE.
  FlexGrid h;
  fill(h, {QStringLiteral("State"), QStringLiteral("FlagE")}, {{"旧", "1"}});
  const QVariant plain = back(h, 1, 1);
  // 4247 also gets the cost-view column, so State may have moved and is looked up again by key
  // below.
  mdlGridEx::GridSetColor(&h, 4247);
  EXPECT_EQ(back(h, 1, h.ColIndex(QStringLiteral("State"))), plain);
}

TEST_F(GridRowColorTest, CostAndExecuteGridsReceiveTheirOperationColumn) {
  colourColumns(4251, {QStringLiteral("State")});
  // 4249 lies between two cost types and gets neither column: the types are picked one by one, not
  // as a range.
  const struct {
    int type;
    bool cost;
    bool exec;
  } cases[] = {{4247, true, false}, {4251, true, false}, {4249, false, false},
               {6042, false, true}, {6045, false, true}, {500, false, false}};
  for (const auto& c : cases) {
    FlexGrid g;
    fill(g, {QStringLiteral("State"), QStringLiteral("FlagE")}, {{"新", "1"}, {"旧", "0"}});
    mdlGridEx::GridSetColor(&g, c.type);
    // Greater than 0 means present behind the fixed column 0; a missing key gives a negative
    // index.
    EXPECT_EQ(g.ColIndex(QStringLiteral("opergcjd")) > 0, c.cost) << c.type;
    EXPECT_EQ(g.ColIndex(QStringLiteral("operexec")) > 0, c.exec) << c.type;
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridRowColorTest, ColourColumnsOfAPreparedGridAreReadOnceUntilReload) {
  colourColumns(500, {QStringLiteral("State")});
  FlexGrid g;
  mdlGridEx::PrepareGrid(&g, 500, true, 0);
  // Each call fills a new list, so paint from an earlier call cannot remain. "旧" has no colour,
  // which leaves Grade's "A" as the one possible source of 200.
  auto paint = [&] {
    FlexGrid list;
    fill(list, {QStringLiteral("State"), QStringLiteral("Grade")}, {{"旧", "A"}});
    mdlGridEx::GridSetColor(&list, 500);
    return back(list, 1, 1).toInt();
  };
  // Not just a check: this first call reads the colour columns, so they are already kept when the
  // next one is inserted.
  EXPECT_NE(paint(), 200);
  // Grade becomes a colour column: lists keep the columns read until the definition is
  // reloaded, as after the grid settings.
  exec(*gDbSys, QStringLiteral("Insert Into GridDisp (GridType, [Key], OrderNo, FlagC) Values (500, 'Grade', 2, 1)"));
  EXPECT_NE(paint(), 200);
  // Reloading the definition drops the kept columns as well, and the next list sees Grade.
  mdlGridEx::ReloadGridDisp(&g, 500, 0);
  EXPECT_EQ(paint(), 200);
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridRowColorTest, ListColoursAreReadOnceAndCodesAreQuoted) {
  auto first = mdlGridEx::GetDicColorKey(QStringLiteral("State"));
  ASSERT_TRUE(first);
  // Keys are the entry name with "K" appended. "旧" is left out for its colour 0, and the second
  // "新" does not replace 100 with 999.
  EXPECT_EQ(*first, (mdlGridEx::ColorDictionary{{QStringLiteral("新K"), 100}}));
  exec(*gSys.DB, QStringLiteral("Delete From Pub_TypeDetail"));
  // The same pointer comes back although the table is now empty, so the second call was answered
  // from the cache.
  EXPECT_EQ(mdlGridEx::GetDicColorKey(QStringLiteral("State")), first);

  // An unescaped apostrophe would end the SQL text early and raise an error. An unknown code gives
  // an empty dictionary, not a null pointer.
  auto quoted = mdlGridEx::GetDicColorKey(QStringLiteral("it's"));
  ASSERT_TRUE(quoted);
  EXPECT_TRUE(quoted->isEmpty());
  EXPECT_TRUE(errors.empty());

  // A failure returns nothing and caches nothing.
  gSys.DB.reset();
  // Grade was not asked for before, so no cached dictionary can hide the missing connection.
  EXPECT_FALSE(mdlGridEx::GetDicColorKey(QStringLiteral("Grade")));
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
