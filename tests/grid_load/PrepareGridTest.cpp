// Preparing a grid for a grid type: layout from the definition, Tag, hidden cost and secret
// columns, built-in drop-down lists.
#include "support/GridLoadFixture.h"
#include "grid/mdlGridOper.h"

namespace {

// Adds no set-up of its own: each test stores the definition it needs, or none, because the
// definition is the input under test.
class PrepareGridTest : public GridLoadTest {};

TEST_F(PrepareGridTest, LaysOutColumnsFromTheDefinition) {
  defineListGrid();
  FlexGrid g;
  // Starts with more rows than a header needs, so that the cut down to one row can be observed.
  g.SetRows(5);
  mdlGridEx::PrepareGrid(&g, 12, true, 1133);

  EXPECT_EQ(g.Cols(), 7);
  EXPECT_EQ(g.FixedCols(), 1);
  EXPECT_EQ(g.Rows(), 1);  // only the header row stays
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_EQ(g.Tag(), "12");
  // This is the starting width of the row-number column; a load that brings rows sets it again
  // from the row count.
  EXPECT_EQ(g.ColWidth(0), 300);
  const QStringList keys = {"ID", "Code", "Name", "Amount", "Qty", "Remark"};
  const QStringList captions = {"ID", "编号", "名称", "金额", "数量", "备注"};
  // Column 0 is taken by the row numbers, so the definition's column i stands at i + 1: ID at 1,
  // Code at 2.
  for (int i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(g.ColKey(i + 1), keys[i]);
    EXPECT_EQ(g.ColIndex(keys[i]), i + 1);
    EXPECT_EQ(g.TextMatrix(0, i + 1), captions[i]);
    EXPECT_EQ(g.ColComboList(i + 1), "");
  }
  EXPECT_EQ(g.ColWidth(g.ColIndex("Code")), 1200);
  EXPECT_EQ(g.ColWidth(g.ColIndex("Name")), 2000);
  EXPECT_TRUE(g.ColHidden(g.ColIndex("ID")));
  EXPECT_FALSE(g.ColHidden(g.ColIndex("Code")));
  EXPECT_EQ(g.ColFormat(g.ColIndex("Amount")), "0.00");
  EXPECT_EQ(g.ColDataType(g.ColIndex("Amount")), 5);
  EXPECT_EQ(g.ColAlignment(g.ColIndex("Amount")), 7);
  EXPECT_EQ(g.ColIndex("NoSuchKey"), -1);
  EXPECT_TRUE(errors.empty());
}

// Type 0 means no preparation at all: columns, rows, Tag and keys set beforehand must all survive,
// even with the caption flag on.
TEST_F(PrepareGridTest, GridTypeZeroLeavesTheGridAlone) {
  defineListGrid();
  FlexGrid g;
  g.SetCols(3);
  g.SetRows(4);
  g.SetTag("x");
  g.SetColKey(1, "Old");
  mdlGridEx::PrepareGrid(&g, 0, true, 0);
  EXPECT_EQ(g.Cols(), 3);
  EXPECT_EQ(g.Rows(), 4);
  EXPECT_EQ(g.Tag(), "x");
  EXPECT_EQ(g.ColKey(1), "Old");
}

TEST_F(PrepareGridTest, DefinitionIsReadOnceAndCached) {
  defineListGrid();
  // The cache key is the grid type followed by K. This check makes sure that the entry found below
  // was made by the first PrepareGrid and not left by an earlier test.
  ASSERT_FALSE(GridDispCache.Exists("12K"));
  FlexGrid a;
  mdlGridEx::PrepareGrid(&a, 12, true, 0);
  ASSERT_TRUE(GridDispCache.Exists("12K"));
  exec("Delete From GridDisp");  // a second preparation must not need the table
  FlexGrid b;
  mdlGridEx::PrepareGrid(&b, 12, true, 0);
  EXPECT_EQ(b.Cols(), 7);
  EXPECT_EQ(b.ColKey(2), "Code");
}

TEST_F(PrepareGridTest, WithoutCaptionFlagRowsStay) {
  defineListGrid();
  FlexGrid g;
  g.SetRows(4);
  g.SetTextMatrix(3, 0, "keep");
  // The false spares the rows and their texts, but the columns are still laid out again, so the
  // text in column 0 survives while column 1 gets the key ID.
  mdlGridEx::PrepareGrid(&g, 12, false, 0);
  EXPECT_EQ(g.Rows(), 4);
  EXPECT_EQ(g.TextMatrix(3, 0), "keep");
  EXPECT_EQ(g.Cols(), 7);
  EXPECT_EQ(g.ColKey(1), "ID");
}

TEST_F(PrepareGridTest, UnknownGridTypeGivesOnlyTheRowNumberColumn) {
  FlexGrid g;
  mdlGridEx::PrepareGrid(&g, 77, true, 0);
  EXPECT_EQ(g.Cols(), 1);
  EXPECT_EQ(g.Rows(), 1);
  // The Tag is set even though no definition was found, so it tells which type was asked for, not
  // that the type exists.
  EXPECT_EQ(g.Tag(), "77");
}

TEST_F(PrepareGridTest, CostColumnsHiddenOnlyWhenRefused) {
  addList(30);
  addCol(30, {.key = "Name", .caption = "n", .orderNo = 1});
  addCol(30, {.key = "CostPrice", .caption = "c", .orderNo = 2});
  addCol(30, {.key = "SumCost", .caption = "s", .orderNo = 3});
  FlexGrid allowed;
  mdlGridEx::PrepareGrid(&allowed, 30, true, 0);
  EXPECT_FALSE(allowed.ColHidden(2));
  EXPECT_FALSE(allowed.ColHidden(3));

  // Type 30 has already been prepared once here. The refusal must still reach the next grid, so
  // the hidden state cannot be taken over from that earlier preparation.
  refuse(1245, 6);
  FlexGrid refused;
  mdlGridEx::PrepareGrid(&refused, 30, true, 0);
  EXPECT_FALSE(refused.ColHidden(1));
  EXPECT_TRUE(refused.ColHidden(refused.ColIndex("CostPrice")));
  EXPECT_TRUE(refused.ColHidden(refused.ColIndex("SumCost")));

  defineListGrid();  // a grid without the cost columns is unchanged
  FlexGrid other;
  mdlGridEx::PrepareGrid(&other, 12, true, 0);
  // Starts at 2 because column 1 is ID, which its own definition hides.
  for (int c = 2; c < other.Cols(); ++c) EXPECT_FALSE(other.ColHidden(c)) << c;
}

TEST_F(PrepareGridTest, SecretColumnsFromTheFieldCryptParameter) {
  addList(12);
  addCol(12, {.key = "Name", .caption = "n", .orderNo = 1});
  addCol(12, {.key = "Tel", .caption = "t", .orderNo = 2});
  addCol(12, {.key = "MobileTel", .caption = "m", .orderNo = 3});
  struct Case {
    QString value;
    bool refused;
    bool telHidden;
    bool mobileHidden;
  };
  // A column is hidden when two things meet: the user is refused and the key is listed with a bar
  // after it. The last two cases each take one of these away.
  const Case cases[] = {
      {"Tel|MobileTel|", true, true, true},
      {"Tel|MobileTel", true, true, false},  // the text after the last bar is no key
      {"", true, false, false},
      {"Tel|MobileTel|", false, false, false},  // allowed: nothing hidden
  };
  for (const Case& c : cases) {
    // Refusals outlast a single pass, so without this the last case would still run with the
    // rights of the cases before it.
    mdlRights::ResetRights();
    if (c.refused) refuse(1133, 11);
    // The parameter name is fieldcrypt followed by the grid type, so the list for type 12 has no
    // effect on other types.
    gParmDict.insert("fieldcrypt12", c.value);
    FlexGrid g;
    mdlGridEx::PrepareGrid(&g, 12, true, 1133);
    EXPECT_FALSE(g.ColHidden(g.ColIndex("Name"))) << c.value.toStdString();
    EXPECT_EQ(g.ColHidden(g.ColIndex("Tel")), c.telHidden) << c.value.toStdString();
    EXPECT_EQ(g.ColHidden(g.ColIndex("MobileTel")), c.mobileHidden) << c.value.toStdString();
  }
}

TEST_F(PrepareGridTest, BuiltInComboLists) {
  // Without a configured list of its own (the shipped data file has one for Sex).
  dataExec("Delete From Pub_TypeList Where Code='Sex'");
  // Lists are kept between calls; without the reset, a list read before the deletion could still
  // be used.
  mdlGridEx::ResetGridComboLists();
  FlexGrid g;
  g.SetCols(7);
  // The odd spellings are deliberate input: SEX has to find its list whatever the case of the
  // letters. Other has no list at all.
  const QStringList keys = {"SEX", "state", "mtltype", "Customer", "CheckFlag", "Other"};
  for (int i = 0; i < keys.size(); ++i) g.SetColKey(i + 1, keys[i]);
  // Customer, in column 4, has no built-in list, so a list set by hand must come through the call
  // unchanged.
  g.SetColComboList(4, "kept");

  mdlGridEx::InitGridComboList(&g, QVariant(), false);
  EXPECT_EQ(g.ColComboList(1), "|男|女");
  EXPECT_EQ(g.ColComboList(2), "|#0;可供|#1;开单|#2;预订|#3;整理清洁|#4;维修|#5;保留|#6;停用");
  const QString mtl = "|#0;一般商品类|#1;人工服务类|#2;房间包房类|#3;菜品类(经营性)|#7;费用杂费类";
  EXPECT_EQ(g.ColComboList(3), mtl);
  EXPECT_EQ(g.ColComboList(4), "kept");
  EXPECT_EQ(g.ColComboList(5), "|#1;已审核|#0;未审核");
  EXPECT_EQ(g.ColComboList(6), "");

  mdlGridEx::InitGridComboList(&g, QVariant(), true);
  // The edit entry is added behind the choices and closed with a bar. A column without a list,
  // like Other below, does not get one.
  EXPECT_EQ(g.ColComboList(1), "|男|女|      编辑...|");
  EXPECT_EQ(g.ColComboList(3), mtl);  // never gets the edit entry
  EXPECT_EQ(g.ColComboList(6), "");
}

TEST_F(PrepareGridTest, ConfiguredLookupListsTakePrecedence) {
  dataExec("Delete From Pub_TypeDetail");
  dataExec("Delete From Pub_TypeList");
  dataExec("Insert Into Pub_TypeList (ID, Code, Name, tblName) Values (901, 'SEX', 's', '')");
  dataExec("Insert Into Pub_TypeList (ID, Code, Name, tblName) Values (902, 'mtltype', 'm', '')");
  dataExec("Insert Into Pub_TypeList (ID, Code, Name, tblName) Values (903, 'certtype', 'c', '')");
  dataExec("Insert Into Pub_TypeList (ID, Code, Name, tblName) Values (904, 'bad', 'b', 'T_Load; Drop')");
  // ObjID ties an entry to its list, here 901 for SEX. This entry is stored first but has OrderNo
  // 2, so it must come out after M.
  dataExec("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name) Values (1, 901, 2, 'F')");
  dataExec("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name) Values (2, 901, 1, 'M')");
  dataExec("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name) Values (3, 902, 1, 'X')");
  dataExec("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name) Values (4, 901, 3, '')");
  mdlGridEx::ResetGridComboLists();

  FlexGrid g;
  g.SetCols(5);
  // No list has the code IDClass; the column is served by certtype, which is set up above without
  // entries.
  const QStringList keys = {"Sex", "mtltype", "IDClass", "bad"};
  for (int i = 0; i < keys.size(); ++i) g.SetColKey(i + 1, keys[i]);
  mdlGridEx::InitGridComboList(&g, QVariant(), false);
  EXPECT_EQ(g.ColComboList(1), "||M|F");  // in entry order, empty names left out
  // For mtltype the built-in list stays in force although list 902 has an entry X.
  EXPECT_TRUE(g.ColComboList(2).startsWith("|#0;一般商品类"));
  EXPECT_EQ(g.ColComboList(3), "");  // a list without entries gives no drop-down
  EXPECT_EQ(g.ColComboList(4), "");  // an odd table name never reaches the SQL
  mdlGridEx::InitGridComboList(&g, QVariant(), true);
  // A list that exists but is empty still offers the edit entry, so a first entry can be made from
  // the grid.
  EXPECT_EQ(g.ColComboList(3), "|      编辑...|");
  EXPECT_EQ(g.ColComboList(4), "");  // the failed query gives an empty text: left alone
  EXPECT_TRUE(errors.empty());
}

TEST_F(PrepareGridTest, FieldPanelGridStyle) {
  FlexGrid g;
  mdlGridEx::InitGridStyle(&g);
  EXPECT_TRUE(g.WordWrap());
  EXPECT_EQ(g.RowHeightMin(), 300);
  EXPECT_EQ(g.Editable(), flexEDKbdMouse);
}

// A field-panel grid is prepared again for every record it shows; the move buttons of the
// previous record stood at the front, where the defined columns go now.
TEST_F(PrepareGridTest, PreparingAgainDropsTheOperationMarkOfEarlierColumns) {
  defineListGrid();
  FlexGrid g;
  mdlGridEx::PrepareGrid(&g, 12, true, 0);
  mdlGridEx::LoadGridByJson(&g, QStringLiteral(R"([{"ID":"1","Code":"a","Name":"x"}])"));
  // Puts three button columns in front of ID and marks their cells as operation cells, which
  // GetGridJson leaves out of its text.
  mdlGridEx::GridAddOperMoveCol(&g);

  // Columns 1 to 3 held the buttons and now become ID, Code and Name. A mark surviving in them
  // would make GetGridJson drop these members.
  mdlGridEx::PrepareGrid(&g, 12, true, 0);
  mdlGridEx::LoadGridByJson(&g, QStringLiteral(R"([{"ID":"2","Code":"b","Name":"y"}])"));
  mdlGridEx::GridAddOperMoveCol(&g);

  // All six defined columns must appear. Amount, Qty and Remark were not in the loaded text and go
  // out as empty strings.
  EXPECT_EQ(mdlGridEx::GetGridJson(&g),
            R"([{"ID":"2","Code":"b","Name":"y","Amount":"","Qty":"","Remark":""}])");
}

}  // namespace
