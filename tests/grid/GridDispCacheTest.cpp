// The grid-definition cache: start-up fill, reload, widths written back, default sort order.
#include "support/GridFixture.h"
#include "platform/ui/FlexGrid.h"

namespace {

// Runs the mdlGridEx functions on GridList and GridDisp rows and checks the results in
// GridDispCache, in a FlexGrid and in the stored widths. Most tests add definition rows, fill the
// cache with InitGridDispFromDB and then ask for a sort order or an entry. Rows changed after that
// show whether an answer was remembered or read again, since a remembered order holds until
// ReloadGridDisp rebuilds the entry. SaveGridColWidths works the other way, from grid to table,
// and rebuilds the entry while keeping the order.
class GridDispCacheTest : public GridTest {
 protected:
  // The width stored for a column of a grid type, or -1 when there is no such row.
  int storedWidth(int gridType, const QString& key) {
    // The key goes through SqlStr because one test stores a key with an apostrophe, O'Brien, which
    // would otherwise end the SQL text early.
    RecordsetPtr rs = gDbSys->OpenRs(
        QStringLiteral("Select Width From GridDisp Where GridType=%1 And [Key]=%2")
            .arg(gridType)
            .arg(SqlStr(key)));
    // A query that could not be opened gives -1 too, the same as a missing row.
    if (!rs || rs->Eof()) return -1;
    return rs->Value("Width").toInt();
  }
};

TEST_F(GridDispCacheTest, StartupFillTakesTheModulesGridListsOnly) {
  gSoftID = 17;
  // The module list decides what is loaded: type 12 belongs to 17 and type 3 to 0, so both come
  // in, while type 40 belongs to 20 and stays out.
  gSoft.StrGridListIndex = "0,17";
  gSys.CfgVer = 5;
  addList(12, 17, /*fixRows*/ 2, /*frozen*/ 1, /*wordWrap*/ 1, /*rowHeight*/ 0, "f12");
  addList(3, 0, 1, 0, 0, 420);
  addList(40, 20);  // another module's grid type
  addCol(12, {.key = "Code", .caption = "c", .orderNo = 1});

  mdlGridEx::InitGridDispFromDB();
  QStringList keys = GridDispCache.Keys();
  // Sorting makes the check independent of the cache's own order. It is text order, so "12K" comes
  // before "3K".
  keys.sort();
  EXPECT_EQ(keys, QStringList({"12K", "3K"}));

  const clsGridDispPtr d12 = GridDispCache.Item(GridDispKey(12));
  ASSERT_TRUE(d12);
  EXPECT_EQ(d12->GetFixRows(), 2);
  EXPECT_EQ(d12->GetFrozeCols(), 1);
  EXPECT_EQ(d12->GetWordWrap(), 1);
  EXPECT_EQ(d12->GetRowHeightMin(), 300);  // 0 stands for 300
  EXPECT_EQ(d12->GetFuncList(), "f12");
  EXPECT_EQ(d12->Count(), 0);  // columns wait for the first preparation
  EXPECT_EQ(GridDispCache.Item("3K")->GetRowHeightMin(), 420);
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridDispCacheTest, StartupFillFormulasOnlyFromNewerFilesAndAllModulesForModuleZero) {
  addList(12, 17, 1, 0, 0, 0, "f12");
  addList(40, 20);
  // With module 0 the module list does not filter: the types of modules 17 and 20 are both loaded.
  // At CfgVer 4 the stored "f12" is left unread, while the test above gets it at CfgVer 5.
  gSoftID = 0;
  gSys.CfgVer = 4;
  mdlGridEx::InitGridDispFromDB();
  EXPECT_EQ(GridDispCache.Count(), 2);
  EXPECT_EQ(GridDispCache.Item("12K")->GetFuncList(), "");
}

TEST_F(GridDispCacheTest, StartupFillSurvivesAnOddModuleList) {
  gSoftID = 17;
  // The first piece is a module number with blanks around it; the second would close a bracket and
  // make the condition true for every row if it were pasted into the SQL. Only type 12 may come
  // in, so 17 must still count and the other piece must not widen the choice.
  gSoft.StrGridListIndex = " 17 , x) Or (1=1 ";
  addList(12, 17);
  addList(40, 20);
  mdlGridEx::InitGridDispFromDB();
  EXPECT_EQ(GridDispCache.Keys(), QStringList({"12K"}));
}

TEST_F(GridDispCacheTest, DuplicateGridTypeRowDoesNotStopTheFill) {
  // An older configuration file without a key on GridList.
  exec("Drop Table GridList");
  exec("Create Table GridList (GridType INT, SoftID INT, FixRows INT, FrozenCols INT, "
       "WordWrap INT, RowHeight INT, FuncList TEXT)");
  exec("Insert Into GridList Values (5, 0, 1, 0, 0, 0, '')");
  exec("Insert Into GridList Values (7, 0, 2, 0, 0, 0, '')");
  exec("Insert Into GridList Values (7, 0, 3, 0, 0, 0, '')");
  exec("Insert Into GridList Values (9, 0, 1, 0, 0, 0, '')");
  mdlGridEx::InitGridDispFromDB();
  // Four rows give three entries: 5, 7 and 9. The first row of type 7 wins, with 2 fixed rows
  // rather than 3, and type 9 shows that reading goes on past the duplicate, which is logged once.
  EXPECT_EQ(GridDispCache.Count(), 3);
  ASSERT_TRUE(GridDispCache.Exists("9K"));
  EXPECT_EQ(GridDispCache.Item("7K")->GetFixRows(), 2);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].source, "mdlGridEx");
  EXPECT_EQ(errors[0].procedure, "InitGridDispFromDB");
  EXPECT_EQ(errors[0].number, 457);
}

TEST_F(GridDispCacheTest, StartupFillWithoutTheTableIsLogged) {
  exec("Drop Table GridList");
  mdlGridEx::InitGridDispFromDB();
  EXPECT_EQ(GridDispCache.Count(), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "InitGridDispFromDB");
}

TEST_F(GridDispCacheTest, OrderByWithoutSortedColumns) {
  addList(12);
  // SqlNo 0 and -1 both mean that the column takes no part in the sort, so this grid type has no
  // order of its own.
  addCol(12, {.key = "Code", .caption = "c", .orderNo = 1, .sqlNo = 0});
  addCol(12, {.key = "Name", .caption = "n", .orderNo = 2, .sqlNo = -1});
  mdlGridEx::InitGridDispFromDB();
  // Without sorted columns the second argument decides: true falls back to ID, with the prefix if
  // one is given, and false gives no clause at all.
  EXPECT_EQ(mdlGridEx::BuildGridOrderBy(12, true, ""), " Order By ID");
  EXPECT_EQ(mdlGridEx::BuildGridOrderBy(12, true, "A"), " Order By A.ID");
  EXPECT_EQ(mdlGridEx::BuildGridOrderBy(12, false, "A"), "");
  EXPECT_EQ(mdlGridEx::BuildGridOrderBy(12, false, ""), "");
}

TEST_F(GridDispCacheTest, OrderByColumnsModesAndPrefixes) {
  addList(12);
  addList(13);
  addCol(12, {.key = "Name", .caption = "n", .orderNo = 1, .sqlNo = 2});
  // SqlNo ranks the sort, not OrderNo: Code is the second column shown but the first one sorted
  // by.
  addCol(12, {.key = "Code", .caption = "c", .orderNo = 2, .sqlNo = 1, .sortMode = "'Desc'"});
  addCol(13, {.key = "Code", .caption = "c", .orderNo = 1, .sqlNo = 1});
  mdlGridEx::InitGridDispFromDB();

  EXPECT_EQ(mdlGridEx::BuildGridOrderBy(13, true, ""), " Order By Code");
  EXPECT_EQ(mdlGridEx::BuildGridOrderBy(12, true, "A"), " Order By A.Code Desc,A.Name");
  // Each caller gets its own prefix from the one cached list.
  EXPECT_EQ(mdlGridEx::BuildGridOrderBy(12, true, "B"), " Order By B.Code Desc,B.Name");
  // The false argument only drops the fallback to ID; sorted columns are listed all the same.
  EXPECT_EQ(mdlGridEx::BuildGridOrderBy(12, false, ""), " Order By Code Desc,Name");
  // A grid type not in the cache still gets its order.
  addList(14);
  addCol(14, {.key = "Dt", .caption = "d", .orderNo = 1, .sqlNo = 1, .sortMode = "'Asc'"});
  EXPECT_EQ(mdlGridEx::BuildGridOrderBy(14, true, "T"), " Order By T.Dt Asc");
}

TEST_F(GridDispCacheTest, OrderByIsReadOncePerGridTypeUntilReload) {
  addList(12);
  addCol(12, {.key = "Code", .caption = "c", .orderNo = 1, .sqlNo = 1});
  addCol(12, {.key = "Name", .caption = "n", .orderNo = 2});
  mdlGridEx::InitGridDispFromDB();
  EXPECT_EQ(mdlGridEx::BuildGridOrderBy(12, true, "A"), " Order By A.Code");

  exec("Update GridDisp Set SqlNo=1, SortMode='Desc' Where [Key]='Name'");
  exec("Update GridDisp Set SqlNo=2 Where [Key]='Code'");
  // The order read above is still used after the table has changed; only the prefix is new.
  EXPECT_EQ(mdlGridEx::BuildGridOrderBy(12, true, "B"), " Order By B.Code");

  FlexGrid g;
  GridDispCache.Item("12K")->LoadToGrid(&g, true);
  mdlGridEx::ReloadGridDisp(&g, 12, 0);
  EXPECT_EQ(mdlGridEx::BuildGridOrderBy(12, true, "B"), " Order By B.Name Desc,B.Code");
}

TEST_F(GridDispCacheTest, SavedWidthsKeepTheSortOrderReadButNotTheOldWidths) {
  addList(12);
  addCol(12, {.key = "Code", .caption = "c", .width = "800", .orderNo = 1, .sqlNo = 1});
  addCol(12, {.key = "Name", .caption = "n", .width = "900", .orderNo = 2});
  mdlGridEx::InitGridDispFromDB();
  // This call makes the entry read its order before the table changes, so that the width save
  // below has a remembered order to keep.
  EXPECT_EQ(mdlGridEx::BuildGridOrderBy(12, true, "A"), " Order By A.Code");
  exec("Update GridDisp Set SqlNo=1, SortMode='Desc' Where [Key]='Name'");
  exec("Update GridDisp Set SqlNo=2 Where [Key]='Code'");

  // A window closing writes its widths back: the next list keeps the order it was shown in,
  // with the new widths.
  FlexGrid g;
  // The start-up fill leaves the entry without columns, so they are read here before the grid is
  // laid out from them.
  ASSERT_TRUE(GridDispCache.Item("12K")->CreatePage(12));
  GridDispCache.Item("12K")->LoadToGrid(&g, true);
  ASSERT_GT(g.ColIndex("Name"), 0);
  g.SetColWidth(g.ColIndex("Name"), 1500);
  mdlGridEx::SaveGridColWidths(&g, 12);
  EXPECT_EQ(GridDispCache.Item("12K")->Item("Name")->Width, 1500);
  EXPECT_EQ(mdlGridEx::BuildGridOrderBy(12, true, "A"), " Order By A.Code");

  // The grid's settings reloaded: the order set meanwhile is read.
  mdlGridEx::ReloadGridDisp(&g, 12, 0);
  EXPECT_EQ(mdlGridEx::BuildGridOrderBy(12, true, "A"), " Order By A.Name Desc,A.Code");
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridDispCacheTest, NoSortedColumnIsAlsoReadOnceUntilReload) {
  addList(12);
  addCol(12, {.key = "Code", .caption = "c", .orderNo = 1});
  mdlGridEx::InitGridDispFromDB();
  // The definition cannot be read: nothing is remembered, the next list asks again.
  exec("Alter Table GridDisp Rename To GridDispAway");
  EXPECT_EQ(mdlGridEx::BuildGridOrderBy(12, true, ""), " Order By ID");
  exec("Alter Table GridDispAway Rename To GridDisp");
  // This time the table can be read and has no sorted column. That answer is remembered, which is
  // why the next call still gives ID although Code has SqlNo 1 by then.
  EXPECT_EQ(mdlGridEx::BuildGridOrderBy(12, true, ""), " Order By ID");

  exec("Update GridDisp Set SqlNo=1 Where [Key]='Code'");
  EXPECT_EQ(mdlGridEx::BuildGridOrderBy(12, true, "A"), " Order By A.ID");
  FlexGrid g;
  GridDispCache.Item("12K")->LoadToGrid(&g, true);
  mdlGridEx::ReloadGridDisp(&g, 12, 0);
  EXPECT_EQ(mdlGridEx::BuildGridOrderBy(12, true, "A"), " Order By A.Code");
}

TEST_F(GridDispCacheTest, ReloadReplacesTheEntryAndLaysTheGridOut) {
  addList(12, 0, 1, 0, 0, 0, "old");
  addCol(12, {.key = "Code", .caption = "编码", .width = "800", .orderNo = 1});
  addCol(12, {.key = "Name", .caption = "姓名", .width = "1500", .orderNo = 2});
  // The entry is built by hand so that the test keeps its own pointer to it and can compare it
  // with the one that replaces it.
  auto first = std::make_shared<clsGridDisp>();
  ASSERT_TRUE(first->CreatePage(12));
  GridDispCache.Add("12K", first);
  FlexGrid g;
  first->LoadToGrid(&g, true);
  // Height and wrapping are changed on the grid alone, while the list row holds 0 for both. The
  // rebuilt entry must show 360 and 1, so a reload carries over the grid's present settings.
  g.SetRowHeightMin(360);
  g.SetWordWrap(true);
  g.SetRows(3);
  g.SetTextMatrix(2, 1, "C001");

  // The definition changes: Name moves first, gets a new caption and is hidden.
  exec("Update GridDisp Set OrderNo=0, Caption='名称', IsHidden=-1 Where [Key]='Name'");
  exec("Update GridList Set FuncList='new' Where GridType=12");
  mdlGridEx::ReloadGridDisp(&g, 12, 0);

  const clsGridDispPtr now = GridDispCache.Item("12K");
  ASSERT_TRUE(now);
  EXPECT_NE(now, first);
  EXPECT_EQ(keysOf(*first), QStringList({"Code", "Name"}));  // holders keep the old one
  EXPECT_EQ(keysOf(*now), QStringList({"Name", "Code"}));
  EXPECT_EQ(now->GetFuncList(), "new");
  EXPECT_EQ(now->GetRowHeightMin(), 360);
  EXPECT_EQ(now->GetWordWrap(), 1);
  EXPECT_TRUE(now->SearchSqlString.isEmpty());

  // Name now has OrderNo 0 against 1 for Code, so it takes column 1, the first after the fixed
  // column. The text entered under Code in column 1 is therefore looked for in column 2.
  EXPECT_EQ(g.ColKey(1), "Name");
  EXPECT_EQ(g.TextMatrix(0, 1), "名称");
  EXPECT_TRUE(g.ColHidden(1));
  EXPECT_EQ(g.TextMatrix(2, 2), "C001");  // the rows stay
}

TEST_F(GridDispCacheTest, ReloadOfAGridTypeWithoutDefinition) {
  FlexGrid g;
  g.SetCols(3);
  g.SetColKey(1, "A");
  // Type 77 has no rows in either table. An entry without columns is cached all the same, and the
  // grid keeps the columns it had.
  mdlGridEx::ReloadGridDisp(&g, 77, 0);
  ASSERT_TRUE(GridDispCache.Exists("77K"));
  EXPECT_EQ(GridDispCache.Item("77K")->Count(), 0);
  EXPECT_EQ(g.Cols(), 3);
  EXPECT_EQ(g.ColKey(1), "A");

  // Grid type 0 stands for no type, so nothing is cached for it.
  mdlGridEx::ReloadGridDisp(&g, 0, 0);
  EXPECT_FALSE(GridDispCache.Exists("0K"));
  mdlGridEx::ReloadGridDisp(nullptr, 78, 0);  // no grid: the entry is still rebuilt
  EXPECT_TRUE(GridDispCache.Exists("78K"));
}

TEST_F(GridDispCacheTest, SaveGridColWidthsWritesEveryColumnBack) {
  addList(12);
  addList(13);
  addCol(12, {.key = "Code", .caption = "c", .width = "800", .orderNo = 1});
  addCol(12, {.key = "O'Brien", .caption = "o", .width = "900", .orderNo = 2});
  addCol(12, {.key = "Secret", .caption = "s", .width = "1000", .isHidden = "-1", .orderNo = 3});
  addCol(13, {.key = "Code", .caption = "c", .width = "800", .orderNo = 1});
  auto d = std::make_shared<clsGridDisp>();
  ASSERT_TRUE(d->CreatePage(12));
  GridDispCache.Add("12K", d);
  FlexGrid g;
  d->LoadToGrid(&g, true);
  // A column added at run time has no row to write to.
  g.SetCols(5);
  g.SetColKey(4, "oper");
  g.SetColWidth(1, 1111);
  g.SetColWidth(2, 2222);
  g.SetColWidth(3, 3333);
  g.SetColWidth(4, 4444);
  // Column 0 comes before the defined columns, which start at 1, so its width belongs to none of
  // them.
  g.SetColWidth(0, 999);

  mdlGridEx::SaveGridColWidths(&g, 12);
  EXPECT_EQ(storedWidth(12, "code"), 1111);  // keys match without case
  EXPECT_EQ(storedWidth(12, "O'Brien"), 2222);
  EXPECT_EQ(storedWidth(12, "Secret"), 3333);
  EXPECT_EQ(storedWidth(12, "oper"), -1);
  // Type 13 has a Code column as well, so the write must match the grid type and not the key
  // alone.
  EXPECT_EQ(storedWidth(13, "Code"), 800);  // other grid types untouched
  // The cache was rebuilt from what was written.
  EXPECT_EQ(GridDispCache.Item("12K")->Item("Secret")->Width, 3333);
  EXPECT_TRUE(GridDispCache.Item("12K")->Item("Secret")->Hidden);
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridDispCacheTest, SaveGridColWidthsIgnoresGridTypeZeroAndNoGrid) {
  addList(12);
  addCol(12, {.key = "Code", .caption = "c", .width = "800", .orderNo = 1});
  FlexGrid g;
  g.SetCols(2);
  g.SetColKey(1, "Code");
  // The width differs from the stored 800, so a write by either call below would show.
  g.SetColWidth(1, 1234);
  mdlGridEx::SaveGridColWidths(&g, 0);
  mdlGridEx::SaveGridColWidths(nullptr, 12);
  EXPECT_EQ(storedWidth(12, "Code"), 800);
  // Neither call builds an entry, unlike ReloadGridDisp, which does so even without a grid.
  EXPECT_EQ(GridDispCache.Count(), 0);
}

}  // namespace
