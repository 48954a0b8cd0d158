// The layout tables as the designer changes them, on the shipped configuration: raster edits,
// duplicate report, automatic layout, derived layouts, settings and formulas. Each edit is one
// transaction, and every text reaches SQL quoted.
#include <gtest/gtest.h>

#include "design/mdlLayoutStore.h"
#include "rules/mdlFormula.h"
#include "support/DialogFixture.h"

using namespace mdlDesign;

namespace {

// The rows are added in the constructor, so the base class must have opened gDbSys in its own.
// Tests change layout 900 through the store functions and read the tables back with plain SQL,
// which keeps the check independent of the code under test.
class LayoutStoreTest : public DialogTest {
 protected:
  LayoutStoreTest() {
    // A small layout of our own beside the shipped ones: layout 900 over grid type 900.
    exec(*gDbSys, QStringLiteral("Insert Into GridList (GridType, TblName, ChineseName, SoftID) Values (900, 'T900', 'T', 17)"));
    // ID is the one hidden column, and automatic layout is expected to leave it out. The four rows
    // are also the count that a copied grid must have.
    exec(*gDbSys, QStringLiteral("Insert Into GridDisp (GridType, Key, Caption, DataType, IsHidden, OrderNo) Values "
                                 "(900, 'ID', 'ID', 3, -1, 1), (900, 'Name', '姓名', 8, 0, 2), "
                                 "(900, 'Tel', '电话', 8, 0, 3), (900, 'Remark', '备注', 8, 0, 4)"));
    // Four columns make two pairs of label and field, which the automatic layout below depends on.
    exec(*gDbSys, QStringLiteral("Insert Into DBTblList (ID, GridType, ParentID, SoftID, tblName, Caption, Rows, Cols) "
                                 "Values (900, 900, 0, 17, 'T900', '测试', 5, 4)"));
    exec(*gDbSys, QStringLiteral("Insert Into DBTblDftRpt (ID, ObjID, GridType, OrderNo, FileName) Values (90001, 900, 900, 1, 'r')"));
  }
  // One text per field row, its values joined by "|" and ordered by position: "1|2|Name|姓名" is row
  // 1, column 2.
  QStringList fields(const char* cols = "Row, Col, Code, Title") {
    return testdb::Rows(*gDbSys, QStringLiteral("Select %1 From DBTblField Where ObjID=900 Order By Row, Col")
                                     .arg(QString::fromLatin1(cols)));
  }
  // An empty key asks for the remark entry. An unknown key is reported as a failure, and an empty
  // entry is returned so that the test can go on.
  FieldEntry entry(const char* key) {
    for (const FieldEntry& e : ReadFieldEntries(*gDbSys, 900))
      if (e.code == QLatin1String(key) || (!*key && e.Remark())) return e;
    ADD_FAILURE() << key;
    return {};
  }
  // A refusal the engine raises for rows that match, standing in for any failing statement.
  void refuse(const char* when, const char* event = "INSERT") {
    // Raise(Abort) undoes the failing statement alone and leaves an open transaction open, so
    // undoing the earlier statements of an edit is up to the store. The condition uses NEW for an
    // insert and OLD for a delete. The trigger's name is fixed, so drop it before creating
    // another.
    exec(*gDbSys, QStringLiteral("Create Trigger refuse_it Before %1 On DBTblField When %2 Begin Select Raise(Abort, "
                                 "'refused'); End")
                      .arg(QLatin1String(event), QLatin1String(when)));
  }
  const LayoutTables t = LayoutTables::ForTables();
};

TEST_F(LayoutStoreTest, RasterEditsStoreOneFieldRowPerCell) {
  // Taken over the whole table and not just layout 900, because field IDs are numbered across the
  // layouts.
  const qint32 maxId = testdb::Scalar(*gDbSys, QStringLiteral("Select Max(ID) From DBTblField")).toInt();
  // A field placed in an empty cell: a new row, one cell high and wide, so that the form shows it.
  StoreResult r = PlaceField(*gDbSys, t, 900, 0, 1, 2, entry("Name"), QStringLiteral("姓名"));
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.id, maxId + 1);
  EXPECT_EQ(fields("Row, Col, Code, Field, Title, GridType, RowCount, ColCount, Style"),
            QStringList{QStringLiteral("1|2|Name|@姓名|姓名|900|1|1|0")});
  // The property sheet's settings stay when another field replaces it in the same cell.
  exec(*gDbSys, QStringLiteral("Update DBTblField Set Style=2, RowCount=3 Where ID=%1").arg(r.id));
  // Passing the ID of the existing field, where the first call passed 0, changes that row in
  // place: ID, Style 2 and RowCount 3 stay, and the code becomes Tel.
  const StoreResult again = PlaceField(*gDbSys, t, 900, r.id, 1, 2, entry("Tel"), QStringLiteral("电话"));
  EXPECT_EQ(again.id, r.id);
  EXPECT_EQ(fields("Code, Style, RowCount"), QStringList{QStringLiteral("Tel|2|3")});

  // The edit to run and the complete field list expected after it.
  struct Step {
    const char* what;
    std::function<StoreResult()> edit;
    QStringList after;
  };
  // The steps build on one another and must keep their order. The remark line gets its code from
  // the cell where it was placed, row 4 and column 4, and keeps rem_ark44 when the deleted rows
  // move it up to row 2. Deleting row 1 takes the Tel field with it.
  const std::vector<Step> steps = {
      {"a title with quotes and SQL in it is stored as typed",
       [&] { return SetFieldTitle(*gDbSys, t, r.id, QStringLiteral("O'Neil'); Delete From DBTblField; --")); },
       {QStringLiteral("1|2|Tel|O'Neil'); Delete From DBTblField; --")}},
      {"a second field on row 3",
       [&] { return PlaceField(*gDbSys, t, 900, 0, 3, 4, entry("Name"), QStringLiteral("姓名")); },
       {QStringLiteral("1|2|Tel|O'Neil'); Delete From DBTblField; --"), QStringLiteral("3|4|Name|姓名")}},
      {"a row inserted below row 1 moves row 3 down",
       [&] { return InsertRasterRow(*gDbSys, t, 900, 1); },
       {QStringLiteral("1|2|Tel|O'Neil'); Delete From DBTblField; --"), QStringLiteral("4|4|Name|姓名")}},
      {"the remark line replaces what stood in its cell",
       [&] { return PlaceField(*gDbSys, t, 900, 0, 4, 4, entry(""), QStringLiteral("备注说明行")); },
       {QStringLiteral("1|2|Tel|O'Neil'); Delete From DBTblField; --"), QStringLiteral("4|4|rem_ark44|备注说明行")}},
      {"deleting rows 1 and 2 moves row 4 up twice",
       [&] { return DeleteRasterRows(*gDbSys, t, 900, {1, 2}); },
       {QStringLiteral("2|4|rem_ark44|备注说明行")}},
      {"deleting the field of a cell", [&] { return DeleteCellField(*gDbSys, t, 900, 2, 4); }, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const StoreResult res = s.edit();
    // Stops at the first failed step, since the later ones start from its result.
    ASSERT_TRUE(res.ok) << res.error.toStdString();
    EXPECT_EQ(fields(), s.after);
  }
  // No field is left in layout 900, so there is no row to read and the value is an invalid
  // QVariant.
  EXPECT_EQ(testdb::Scalar(*gDbSys, QStringLiteral("Select Style From DBTblField Where ObjID=900")), QVariant());
  // A shipped layout keeps its 29 fields: the edits stayed inside layout 900, and the Delete typed
  // into a title was not run.
  EXPECT_EQ(testdb::Scalar(*gDbSys, QStringLiteral("Select Count(*) From DBTblField Where ObjID=7001")).toInt(), 29);
}

TEST_F(LayoutStoreTest, ARefusedEditLeavesTheLayoutAsItWasAndSaysWhy) {
  ASSERT_TRUE(PlaceField(*gDbSys, t, 900, 0, 1, 2, entry("Name"), QStringLiteral("姓名")).ok);
  ASSERT_TRUE(PlaceField(*gDbSys, t, 900, 0, 2, 2, entry("Tel"), QStringLiteral("电话")).ok);
  // Refuses the delete of the Tel field in row 2 and lets the one of the Name field in row 1
  // through.
  refuse("OLD.Code = 'Tel'", "DELETE");
  // Row 1's delete runs, row 2's is refused: row 1 comes back with it.
  const StoreResult r = DeleteRasterRows(*gDbSys, t, 900, {1, 2});
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains(QStringLiteral("refused"))) << r.error.toStdString();
  // Both fields are back in their old cells, so neither the delete nor a move of the rows below it
  // was kept.
  EXPECT_EQ(fields(), (QStringList{QStringLiteral("1|2|Name|姓名"), QStringLiteral("2|2|Tel|电话")}));
}

TEST_F(LayoutStoreTest, DuplicatesAreReportedPerCopyButRemarkLinesNever) {
  ASSERT_TRUE(PlaceField(*gDbSys, t, 900, 0, 1, 2, entry("Name"), QStringLiteral("姓名")).ok);
  // A field that occurs once gives an empty report, which is how a caller can tell that there is
  // nothing to show.
  EXPECT_EQ(DuplicateReport(*gDbSys, t, 900), QString());
  ASSERT_TRUE(PlaceField(*gDbSys, t, 900, 0, 2, 4, entry("Name"), QStringLiteral("姓名")).ok);
  // Row 1, column 12 and row 11, column 2 both make rem_ark112.
  ASSERT_TRUE(PlaceField(*gDbSys, t, 900, 0, 1, 12, entry(""), QString()).ok);
  ASSERT_TRUE(PlaceField(*gDbSys, t, 900, 0, 11, 2, entry(""), QString()).ok);
  // Both cells that hold Name are listed, the first one included, by row and column and with a
  // line break after each. The two remark lines share a code and still do not appear.
  EXPECT_EQ(DuplicateReport(*gDbSys, t, 900),
            QStringLiteral(" 在第[1行，第2列]字段[Name姓名] ！\r\n 在第[2行，第4列]字段[Name姓名] ！\r\n"));
}

TEST_F(LayoutStoreTest, AutomaticLayoutPlacesFieldsByColumnPairs) {
  // Uses the key as the caption too. The data type is 8 unless given, and birth is the one column
  // with 7.
  const auto col = [](const char* key, int dataType = 8) {
    return GridColumn{QString::fromLatin1(key), QString::fromLatin1(key), dataType};
  };
  const std::vector<GridColumn> cols = {col("Name"), col("Tel"), col("BillDate"), col("Remark"), col("WorkYears"),
                                        col("Sex"),  col("GroupID"), col("birth", 7)};
  const auto plan = [&](qint32 c) {
    QStringList out;
    // Writes a field as code@row,column, then its style and its height x width: "Remark@2,2 s0
    // 3x3". The callback compares with "sex" in lower case, so the planner has to ask with a
    // lowered key; the column it accepts, Sex, is the one that gets style 1.
    for (const AutoField& f : PlanAutoFill(cols, c, [](const QString& n) { return n == QLatin1String("sex"); }))
      out << QStringLiteral("%1@%2,%3 s%4 %5x%6").arg(f.code).arg(f.row).arg(f.col).arg(f.style).arg(f.rowCount).arg(f.colCount);
    return out.join(QLatin1Char(' '));
  };
  // Three pairs; a wide remark takes a row of its own and the skipped key after it one more.
  EXPECT_EQ(plan(6).toStdString(),
            "Name@1,2 s0 1x1 Tel@1,4 s0 1x1 BillDate@1,6 s2 1x1 Remark@2,2 s0 3x3 Sex@4,2 s1 1x1 "
            "GroupID@4,4 s11 1x1 birth@4,6 s2 1x1");
  // An odd count: two whole pairs, the last grid column stays empty.
  EXPECT_EQ(plan(5).toStdString(),
            "Name@1,2 s0 1x1 Tel@1,4 s0 1x1 BillDate@2,2 s2 1x1 Remark@3,2 s0 3x2 Sex@5,2 s1 1x1 "
            "GroupID@5,4 s11 1x1 birth@6,2 s2 1x1");
  // Three columns hold a single pair, so every field starts a row of its own in column 2. The
  // width of Remark follows the number of pairs: 3, 2 and here 1. BillDate has data type 8 and
  // still gets style 2, as birth does with 7.
  EXPECT_EQ(plan(3).toStdString(),
            "Name@1,2 s0 1x1 Tel@2,2 s0 1x1 BillDate@3,2 s2 1x1 Remark@4,2 s0 3x1 Sex@7,2 s1 1x1 "
            "GroupID@8,2 s11 1x1 birth@9,2 s2 1x1");
}

TEST_F(LayoutStoreTest, AutomaticLayoutReplacesTheFieldsInOneTransaction) {
  ASSERT_TRUE(PlaceField(*gDbSys, t, 900, 0, 5, 2, entry("Name"), QStringLiteral("旧")).ok);
  // Remark is the last column of the grid, so the refusal comes when the old field has to be gone
  // and others may already be in.
  refuse("NEW.Code = 'Remark'");
  StoreResult r = AutoFillLayout(*gDbSys, t, 900, 900);
  EXPECT_FALSE(r.ok);
  // The field in row 5 is the old one with its own title, and no newly placed field stands beside
  // it.
  EXPECT_EQ(fields(), QStringList{QStringLiteral("5|2|Name|旧")});
  exec(*gDbSys, QStringLiteral("Drop Trigger refuse_it"));
  r = AutoFillLayout(*gDbSys, t, 900, 900);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  // Name and Tel fill the two pairs of row 1. Remark takes row 2, three rows high and two pairs
  // wide. The hidden ID gets no cell.
  EXPECT_EQ(fields("Row, Col, Code, Field, GridType, RowCount, ColCount"),
            (QStringList{QStringLiteral("1|2|Name|@姓名|900|1|1"), QStringLiteral("1|4|Tel|@电话|900|1|1"),
                         QStringLiteral("2|2|Remark|@备注|900|3|2")}));
  // A layout number without a row changes nothing.
  EXPECT_FALSE(AutoFillLayout(*gDbSys, t, 901, 900).ok);
}

TEST_F(LayoutStoreTest, DerivedLayoutsAreNumberedAndCopiedWhole) {
  struct Case {
    const char* source;
    const char* taken;  // numbers already in the list
    qint32 expected;
  };
  // Layout 115 is a base layout without a parent, which gives the third case a source with a
  // number of another length.
  exec(*gDbSys, QStringLiteral("Insert Into DBTblList (ID, GridType, ParentID, SoftID) Values (115, 115, 0, 0)"));
  // The cases share one database, so their order counts. The first creates 900001; the second
  // finds it there, adds 900002 by hand and must get 900003.
  for (const Case& c : {Case{"900", "", 900001}, Case{"900", "900002", 900003}, Case{"115", "", 115001},
                        Case{"70010", "", 0}}) {
    SCOPED_TRACE(c.source);
    // The row added by hand has no ParentID, so it is missing from the copies of 900 listed
    // further down.
    if (*c.taken)
      exec(*gDbSys, QStringLiteral("Insert Into DBTblList (ID, GridType, SoftID) Values (%1, %1, 99)").arg(QLatin1String(c.taken)));
    QString why;
    // Creates the layout and returns its number: 900 becomes 900001 and 115 becomes 115001. A
    // return of 0 means that no layout was made, and then why must give the reason.
    EXPECT_EQ(GenNewType(*gDbSys, QStringLiteral("DBTblList"), QString::fromLatin1(c.source), &why), c.expected);
    if (c.expected == 0) EXPECT_FALSE(why.isEmpty());
  }
  // The copy: its own number, the base as parent, the base's settings and grid columns, no
  // fields and no GridDisp IDs of the base.
  EXPECT_EQ(testdb::Rows(*gDbSys, QStringLiteral("Select ID, GridType, ParentID, tblName, Cols From DBTblList Where ParentID=900 Order By ID")),
            (QStringList{QStringLiteral("900001|900001|900|T900|4"), QStringLiteral("900003|900003|900|T900|4")}));
  EXPECT_EQ(testdb::Column(*gDbSys, QStringLiteral("Select Key From GridDisp Where GridType=900003 Order By OrderNo")),
            (QStringList{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Tel"), QStringLiteral("Remark")}));
  // The copied grid columns need IDs of their own; a shared one would let a change by ID reach the
  // base as well.
  EXPECT_EQ(testdb::Scalar(*gDbSys, QStringLiteral("Select Count(*) From GridDisp Where GridType=900003 And ID In "
                                                   "(Select ID From GridDisp Where GridType=900)")).toInt(), 0);
  EXPECT_EQ(testdb::Scalar(*gDbSys, QStringLiteral("Select TblName From GridList Where GridType=900003")).toString(), QStringLiteral("T900"));
  EXPECT_EQ(testdb::Scalar(*gDbSys, QStringLiteral("Select Count(*) From DBTblField Where ObjID=900003")).toInt(), 0);
}

TEST_F(LayoutStoreTest, RemovedLayoutsTakeTheirFieldsGridsAndReportsAlongAtOnce) {
  // Works on a derived layout, so that the base it was copied from can be checked for side effects
  // at the end.
  const qint32 n = GenNewType(*gDbSys, QStringLiteral("DBTblList"), QStringLiteral("900"));
  ASSERT_EQ(n, 900001);
  ASSERT_TRUE(PlaceField(*gDbSys, t, n, 0, 1, 2, entry("Name"), QStringLiteral("姓名")).ok);
  exec(*gDbSys, QStringLiteral("Insert Into DBTblDftRpt (ID, ObjID, OrderNo, FileName) Values (90002, 900001, 1, 'r')"));
  // The counts stand in the order layout, fields, grid, grid columns, reports, so "1,1,1,4,1"
  // means that everything is still there.
  const auto left = [&] {
    QStringList out;
    for (const char* sql : {"Select Count(*) From DBTblList Where ID=900001", "Select Count(*) From DBTblField Where ObjID=900001",
                            "Select Count(*) From GridList Where GridType=900001", "Select Count(*) From GridDisp Where GridType=900001",
                            "Select Count(*) From DBTblDftRpt Where ObjID=900001"})
      out << testdb::Scalar(*gDbSys, QString::fromLatin1(sql)).toString();
    return out.join(QLatin1Char(','));
  };
  // Written out because refuse() makes its trigger on DBTblField. It has no condition, so the
  // delete in GridList fails for whichever row comes first.
  exec(*gDbSys, QStringLiteral("Create Trigger refuse_it Before Delete On GridList Begin Select Raise(Abort, 'refused'); End"));
  EXPECT_FALSE(RemoveLayouts(*gDbSys, t, {n}).ok);
  // The same counts as before the attempt: whatever was deleted ahead of GridList has come back.
  EXPECT_EQ(left(), QStringLiteral("1,1,1,4,1"));
  exec(*gDbSys, QStringLiteral("Drop Trigger refuse_it"));
  ASSERT_TRUE(RemoveLayouts(*gDbSys, t, {n}).ok);
  EXPECT_EQ(left(), QStringLiteral("0,0,0,0,0"));
  // The base layout is untouched.
  EXPECT_EQ(testdb::Scalar(*gDbSys, QStringLiteral("Select Count(*) From GridDisp Where GridType=900")).toInt(), 4);
  // The report of layout 900 was added by the fixture and must survive the removal of its copy.
  EXPECT_EQ(testdb::Scalar(*gDbSys, QStringLiteral("Select FileName From DBTblDftRpt Where ObjID=900")).toString(), QStringLiteral("r"));
}

TEST_F(LayoutStoreTest, SettingsAreWrittenAsTheirKindAndRefusedTextsWriteNothing) {
  struct Case {
    const char* key;
    const char* text;
    bool ok;
    const char* stored;  // the column afterwards
  };
  // The cases run on one row, so a refused text shows the value an earlier case stored: Rows stays
  // 12 after the empty text and after the one with SQL behind the number. AutoCode takes "1" as
  // true and "2" as false. ID and GridType are refused although 5 is a valid number.
  const Case cases[] = {
      {"AutoCode", "1", true, "true"},
      {"AutoCode", "2", true, "false"},
      {"Rows", "12", true, "12"},
      {"Rows", "", false, "12"},
      {"Rows", "12; Delete From DBTblField", false, "12"},
      {"Caption", "O'Neil' --", true, "O'Neil' --"},
      {"PreCode", "%_[DeptCode]", true, "%_[DeptCode]"},
      {"ID", "5", false, "900"},
      {"GridType", "5", false, "900"},
      {"Rows] = 1; --", "1", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " := " + c.text);
    const StoreResult r = UpdateLayoutSetting(*gDbSys, t, 900, QString::fromUtf8(c.key), QString::fromUtf8(c.text));
    EXPECT_EQ(r.ok, c.ok) << r.error.toStdString();
    // The last key is not a column name and cannot be used to read a value back, so there only the
    // refusal is checked.
    if (c.stored)
      EXPECT_EQ(testdb::Scalar(*gDbSys, QStringLiteral("Select %1 From DBTblList Where ID=900").arg(QLatin1String(c.key))).toString(),
                QString::fromUtf8(c.stored));
  }
  ASSERT_TRUE(PlaceField(*gDbSys, t, 900, 0, 1, 2, entry("Name"), QStringLiteral("姓名")).ok);
  const qint32 id = testdb::Scalar(*gDbSys, QStringLiteral("Select ID From DBTblField Where ObjID=900")).toInt();
  // For a setting chosen from a list the number passed last is stored and not the text shown: 是
  // becomes 1 and 上传图片型 becomes 5. Title is free text and is stored as typed.
  EXPECT_TRUE(UpdateFieldSetting(*gDbSys, t, id, QStringLiteral("NotNull"), QStringLiteral("是"), 1).ok);
  EXPECT_TRUE(UpdateFieldSetting(*gDbSys, t, id, QStringLiteral("Style"), QStringLiteral("上传图片型"), 5).ok);
  EXPECT_TRUE(UpdateFieldSetting(*gDbSys, t, id, QStringLiteral("Title"), QStringLiteral("a'b"), 0).ok);
  // The code is changed on the raster only.
  EXPECT_TRUE(UpdateFieldSetting(*gDbSys, t, id, QStringLiteral("Code"), QStringLiteral("Other"), 0).ok);
  // notnull is quoted because NOTNULL is an operator in SQLite. Code is still Name although the
  // call that set it to Other returned ok.
  EXPECT_EQ(testdb::Rows(*gDbSys, QStringLiteral("Select \"notnull\", Style, Title, Code From DBTblField Where ID=%1").arg(id)),
            QStringList{QStringLiteral("1|5|a'b|Name")});
}

TEST_F(LayoutStoreTest, FormulasAreSavedTogetherOrNotAtAll) {
  // The formula text contains doubled quotes of its own, and these must come back still doubled.
  const QString funcs = QStringLiteral("Amount=Qty*Price where [Kind]='O''Neil';");
  ASSERT_TRUE(SaveFormulas(*gDbSys, t, 900, funcs, QStringLiteral("Qty,Price")).ok);
  Formulas f = ReadFormulas(*gDbSys, t, 900);
  EXPECT_EQ(f.funcList, funcs);
  EXPECT_EQ(f.fieldListCalc, QStringLiteral("Qty,Price"));
  // Fires only when FieldListCalc is written, so a formula text stored in a separate statement
  // before it has to be undone as well.
  exec(*gDbSys, QStringLiteral("Create Trigger refuse_it Before Update Of FieldListCalc On DBTblList Begin "
                               "Select Raise(Abort, 'refused'); End"));
  EXPECT_FALSE(SaveFormulas(*gDbSys, t, 900, QStringLiteral("x=1;"), QStringLiteral("y")).ok);
  f = ReadFormulas(*gDbSys, t, 900);
  // The old formulas are still there and not "x=1;", so the two texts were not saved apart.
  EXPECT_EQ(f.funcList, funcs);
}

TEST(FormulaCheckTest, ChecksEachFormulaWithTheCalculator) {
  const QStringList fields = {QStringLiteral("Qty"), QStringLiteral("Price"), QStringLiteral("Kind"), QStringLiteral("a")};
  struct Case {
    const char* funcs;
    const char* fault;  // a text the message holds, "" when it passes
  };
  // Names match without regard to case, and a formula may use the result of an earlier one, as
  // Total does with Amount. Qty/(Price-Qty) must pass although equal values would make the divisor
  // 0. In the last case Rest is unknown, and the message has to name formula 2.
  const Case cases[] = {
      {"", ""},
      {"Amount=Qty*Price;", ""},
      {"amount = qty * (price - 1);Total=Amount*2;", ""},
      {"x=Qty/(Price-Qty);", ""},
      {"y=a;", ""},
      {"Amount=Qty*Price where [Kind]='A';", ""},
      {"Amount=Qty*Price", "没有以;结束"},
      {"Amount Qty*Price;", "缺少="},
      {"Amount=Qty*Prize;", "无法计算"},
      {"Amount=Qty**Price;", "无法计算"},
      {"Amount=(Qty*Price;", "无法计算"},
      {"Amount=Qty where [Nope]='A';", "条件字段[Nope]不存在"},
      {"Amount=Qty;Total=Amount+Rest;", "第2个公式"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.funcs);
    const QString fault = mdlFormula::CheckFuncList(QString::fromUtf8(c.funcs), fields);
    // A passing text must give an entirely empty message, while for a fault it is enough that the
    // message contains the expected part.
    if (!*c.fault)
      EXPECT_EQ(fault, QString());
    else
      EXPECT_TRUE(fault.contains(QString::fromUtf8(c.fault))) << fault.toStdString();
  }
}

}  // namespace
