// Filling a template through the report window: parameter cells, main/detail padding, child-row
// sub-tables and the second and third detail lists, with the faults the fill must not have
// (the caller's recordset padded, a missing list definition or field passed over silently or
// named once per record, a list lost behind "subrs3").
#include "reports_preview/PreviewFixture.h"

namespace {

class PreviewFillTest : public PreviewTest {
 protected:
  PreviewFillTest() {
    for (const char* sql :
         {"Create Table T_Staff (ID INT PRIMARY KEY, Code VARCHAR(20), Name VARCHAR(50))",
          "Create Table T_Line (ID INT PRIMARY KEY, PID INT, Code VARCHAR(20), SumP DOUBLE)",
          "Create Table T_ChildA (ID INT PRIMARY KEY, ObjID INT, Code VARCHAR(20), Name VARCHAR(50))",
          "Create Table T_ChildB (ID INT PRIMARY KEY, ObjID INT, Code VARCHAR(20), Name VARCHAR(50))",
          "Create View v_ChildB As Select ID, ObjID, Code, Name From T_ChildB",
          "Insert Into T_Staff Values (1, 'YG01', '张三'), (2, 'YG02', '李四'), (3, 'YG03', '王五')",
          "Insert Into T_ChildA Values (11, 1, 'A1', '甲一'), (12, 1, 'A2', '甲二'), (13, 1, 'A3', '甲三'), "
          "(21, 2, 'A9', '乙')",
          "Insert Into T_ChildB Values (31, 1, 'B1', '丙一'), (32, 1, 'B2', '丙二'), (33, 1, 'B3', '丙三')"})
      exec(*gSys.DB, QString::fromUtf8(sql));
    for (int i = 1; i <= 12; ++i)
      exec(*gSys.DB, QStringLiteral("Insert Into T_Line Values (%1, 1, 'L%1', %1)").arg(i));
    // Child-row lists: 9901 by its table, 9902 by its view (the view wins over the table).
    exec(*gDbSys, QStringLiteral("Insert Into DBTblList (ID, GridType, TblName, TableView) Values "
                                 "(9901, 9901, 'T_ChildA', ''), (9902, 9902, 'T_Nowhere', 'v_ChildB')"));
  }
};

// Each row of the sheet is one case: its user string and text, and what the cell shows after
// the parameters are written.
TEST_F(PreviewFillTest, ParameterCellsShowTheValuesTheyName) {
  const QVariantMap parms{{"l_corpname", QStringLiteral("示范公司")},
                          {"name", QStringLiteral("张三")},
                          {"tel", QStringLiteral("0571")},
                          {"alias", QStringLiteral("NAME")},
                          {"twice", QStringLiteral("alias")},
                          {"Upper", QStringLiteral("大写")},
                          {"empty", QVariant()}};
  const struct {
    const char* userString;
    const char* text;
    const char* shown;
  } cases[] = {
      {"l_corpname", "", "示范公司"},
      {" L_CorpName ", "公司", "示范公司"},   // the user string is trimmed and lower-cased
      {"nokey", "原文", "原文"},              // an unknown key leaves the template text
      {"name|tel", "", "张三0571"},           // keys joined without separator
      {"nokey|other", "原文", ""},            // a list of unknown keys empties the cell
      {"name| tel", "", "张三"},              // parts are not trimmed again
      {"", " NAME ", "张三"},                 // a text that is a key, in any case
      {"alias", "", "张三"},                  // a value that is a key is looked up once more
      {"twice", "", "NAME"},                  // ... and no more than once
      {"upper", "原文", "原文"},              // a key stored in upper case never matches
      {"empty", "原文", ""},                  // an empty value empties the cell
  };
  ReportSheet sheet;
  sheet.SetRowCount(int(std::size(cases)));
  sheet.SetColumnCount(1);
  for (int i = 0; i < int(std::size(cases)); ++i) {
    sheet.SetUserString(i + 1, 1, i + 1, 1, QString::fromUtf8(cases[i].userString));
    sheet.SetCellText(i + 1, 1, QString::fromUtf8(cases[i].text));
  }
  mdlRpt::CalcRptUserValue(sheet, parms);
  for (int i = 0; i < int(std::size(cases)); ++i)
    EXPECT_EQ(sheet.CellText(i + 1, 1), QString::fromUtf8(cases[i].shown)) << "user string " << cases[i].userString;
}

// A main/detail report pads its detail rows to a multiple of the minimum rows, in the sheet
// only: the caller's recordset and the table keep their twelve rows.
TEST_F(PreviewFillTest, MainDetailPadsTheSheetNotTheCallersRecordset) {
  const struct {
    int minRows;
    int lines;
    int bandRows;
  } cases[] = {{5, 12, 15}, {0, 12, 12}, {4, 12, 12}, {5, 0, 0}, {7, 3, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "minimum " << c.minRows << ", lines " << c.lines);
    const QString path = tab(QStringLiteral("主从"), 4, 2, [&](ReportSheet& s) {
      s.SetUserValue(1, 1, 1, 1, 1);
      s.SetUserValue(1, 2, 1, 2, c.minRows);
      s.SetDataField(1, 1, QStringLiteral("main.Name"));
      s.SetDataField(3, 1, QStringLiteral("Code"));
      s.SetCellText(4, 1, QStringLiteral("合计"));
    });
    RecordsetPtr lines = rs(QStringLiteral("Select * From T_Line Where ID <= %1 Order By ID").arg(c.lines));
    auto w = open(path, rs(QStringLiteral("Select * From T_Staff Where ID=1")), lines);
    const ReportSheet* s = w->Sheet();
    EXPECT_EQ(s->CellText(1, 1), QStringLiteral("张三"));
    EXPECT_EQ(s->RowCount(), 3 + c.bandRows);
    EXPECT_EQ(s->CellText(3 + c.bandRows, 1), QStringLiteral("合计"));
    if (c.lines > 0) {
      EXPECT_EQ(s->CellText(3, 1), QStringLiteral("L1"));
      EXPECT_EQ(s->CellText(2 + c.lines, 1), QStringLiteral("L%1").arg(c.lines));
    }
    if (c.bandRows > c.lines) EXPECT_EQ(s->CellText(3 + c.lines, 1), QString());
    EXPECT_EQ(lines->RecordCount(), c.lines);
    EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select Count(*) From T_Line")).toInt(), 12);
  }
  EXPECT_TRUE(errors.empty());
}

// The list "12,9901|20,9902" with three child rows for each: the later entry is built first, so
// both lists start where the list names them in the template; the rows under them move down.
TEST_F(PreviewFillTest, ChildRowListsAreBuiltUnderTheirTemplateRows) {
  const QString path = tab(QStringLiteral("子表"), 25, 2, [](ReportSheet& s) {
    s.SetUserString(2, 2, 2, 2, QStringLiteral("12,9901|20,9902"));
    for (int row : {12, 20}) {
      s.SetCellText(row, 1, QStringLiteral("Code"));
      s.SetCellText(row, 2, QStringLiteral("Name"));
    }
    s.SetCellText(13, 1, QStringLiteral("第一表下"));
    s.SetCellText(25, 1, QStringLiteral("末行"));
  });
  RecordsetPtr main = rs(QStringLiteral("Select * From T_Staff Where ID=1"));
  auto w = open(path, main, main);
  const ReportSheet* s = w->Sheet();
  EXPECT_EQ(column(s, 1, 12, 14), (QStringList{"A1", "A2", "A3"}));
  EXPECT_EQ(column(s, 2, 12, 14), (QStringList{"甲一", "甲二", "甲三"}));
  EXPECT_EQ(s->CellText(15, 1), QStringLiteral("第一表下"));
  EXPECT_EQ(column(s, 1, 22, 24), (QStringList{"B1", "B2", "B3"}));
  EXPECT_EQ(s->CellText(29, 1), QStringLiteral("末行"));
  EXPECT_EQ(s->RowCount(), 29);
  EXPECT_TRUE(errors.empty());
}

// One child row fills the template row without inserting; none prints the template row blank,
// its format kept (a card of a record without child rows must not print the field names).
TEST_F(PreviewFillTest, OneChildRowInsertsNothingAndNonePrintsTheRowBlank) {
  const QString path = tab(QStringLiteral("子表"), 6, 2, [](ReportSheet& s) {
    s.SetUserString(2, 2, 2, 2, QStringLiteral("4,9901"));
    s.SetCellText(4, 1, QStringLiteral("Code"));
    s.SetCellText(4, 2, QStringLiteral("Name"));
    s.SetBold(4, 1, 4, 2, true);
    s.SetBorders(4, 1, 4, 2, 1, Qt::black, 0);
    s.SetCellText(6, 1, QStringLiteral("末行"));
  });
  const struct {
    int owner;
    const char* code;
    const char* name;
  } cases[] = {{2, "A9", "乙"}, {3, "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "owner " << c.owner);
    RecordsetPtr main = rs(QStringLiteral("Select * From T_Staff Where ID=%1").arg(c.owner));
    auto w = open(path, main, main);
    const ReportSheet* s = w->Sheet();
    EXPECT_EQ(s->RowCount(), 6);
    EXPECT_EQ(s->CellText(4, 1), QString::fromUtf8(c.code));
    EXPECT_EQ(s->CellText(4, 2), QString::fromUtf8(c.name));
    EXPECT_TRUE(s->CellBold(4, 2));
    EXPECT_EQ(s->BorderStyle(4, 2, 0), 1);
    EXPECT_EQ(s->CellText(6, 1), QStringLiteral("末行"));
  }
}

// A list naming a grid type without a table definition is named to the user once and runs no
// query; a field the child rows lack is named once, not once for each of its three rows; the
// other lists and fields are built.
TEST_F(PreviewFillTest, MissingDefinitionsAndFieldsAreNamedOnce) {
  const QString path = tab(QStringLiteral("子表"), 10, 2, [](ReportSheet& s) {
    s.SetUserString(2, 2, 2, 2, QStringLiteral("4,9999|8,9901"));
    s.SetCellText(4, 1, QStringLiteral("Code"));
    s.SetCellText(8, 1, QStringLiteral("Code"));
    s.SetCellText(8, 2, QStringLiteral("NoSuchField"));
  });
  modal.answer(QStringLiteral("报表子表的网格类型[9999]没有对应的表定义，该子表不能打印，请在报表设计状态下核对打印子表内容！"),
               vbOK);
  modal.answer(QStringLiteral("从表字段名[NoSuchField]不存在，请在报表设计状态下仔细核对一下报表的字段名"), vbOK);
  RecordsetPtr main = rs(QStringLiteral("Select * From T_Staff Where ID=1"));
  auto w = open(path, main, main);
  EXPECT_EQ(column(w->Sheet(), 1, 8, 10), (QStringList{"A1", "A2", "A3"}));
  EXPECT_EQ(w->Sheet()->CellText(4, 1), QStringLiteral("Code"));
  modal.expectAllUsed();
  EXPECT_EQ(modal.shown().size(), 2u);
  EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();
}

// "subrs3" standing below "subrs2": both lists are built (the lower first), each from its own
// recordset; a "0" cell of the template row is left as it is.
TEST_F(PreviewFillTest, SecondAndThirdDetailListsAreBothBuilt) {
  const QString path = tab(QStringLiteral("明细"), 10, 2, [](ReportSheet& s) {
    s.SetUserString(4, 1, 4, 1, QStringLiteral("subrs2"));
    s.SetCellText(4, 1, QStringLiteral("Code"));
    s.SetCellText(4, 2, QStringLiteral("Name"));
    s.SetUserString(8, 1, 8, 1, QStringLiteral("subrs3"));
    s.SetCellText(8, 1, QStringLiteral("Code"));
    s.SetCellText(8, 2, QStringLiteral("0"));
    s.SetCellText(10, 1, QStringLiteral("末行"));
  });
  RecordsetPtr main = rs(QStringLiteral("Select * From T_Staff Where ID=1"));
  auto w = open(path, main, main, {}, [&](frmPreview& p) {
    p.SetDataRSSub(rs(QStringLiteral("Select * From T_ChildA Where ObjID=1 Order By ID")),
                   rs(QStringLiteral("Select * From T_Staff Order By ID")));
  });
  const ReportSheet* s = w->Sheet();
  EXPECT_EQ(column(s, 1, 4, 6), (QStringList{"A1", "A2", "A3"}));
  EXPECT_EQ(column(s, 2, 4, 6), (QStringList{"甲一", "甲二", "甲三"}));
  EXPECT_EQ(column(s, 1, 10, 12), (QStringList{"YG01", "YG02", "YG03"}));
  EXPECT_EQ(s->CellText(10, 2), QStringLiteral("0"));
  EXPECT_EQ(s->CellText(14, 1), QStringLiteral("末行"));
  // The marks are gone from the filled sheet.
  EXPECT_EQ(s->UserString(4, 1), QString());
  EXPECT_EQ(s->UserString(10, 1), QString());
}

// An empty second or third detail list prints its template row blank: the field names go, a
// "0" or "%" cell stays as it would beside records, and no row is inserted or removed.
TEST_F(PreviewFillTest, EmptyDetailListsPrintTheirRowsBlank) {
  const QString path = tab(QStringLiteral("明细"), 8, 3, [](ReportSheet& s) {
    s.SetUserString(3, 1, 3, 1, QStringLiteral("subrs2"));
    s.SetCellText(3, 1, QStringLiteral("Code"));
    s.SetCellText(3, 2, QStringLiteral("Name"));
    s.SetCellText(3, 3, QStringLiteral("%"));
    s.SetUserString(6, 1, 6, 1, QStringLiteral("subrs3"));
    s.SetCellText(6, 1, QStringLiteral("Code"));
    s.SetCellText(6, 2, QStringLiteral("0"));
    s.SetCellText(8, 1, QStringLiteral("末行"));
  });
  RecordsetPtr main = rs(QStringLiteral("Select * From T_Staff Where ID=1"));
  auto w = open(path, main, main, {}, [&](frmPreview& p) {
    p.SetDataRSSub(rs(QStringLiteral("Select * From T_ChildA Where ObjID=99")),
                   rs(QStringLiteral("Select * From T_Staff Where ID=99")));
  });
  const ReportSheet* s = w->Sheet();
  EXPECT_EQ(s->RowCount(), 8);
  EXPECT_EQ((QStringList{s->CellText(3, 1), s->CellText(3, 2), s->CellText(3, 3)}), (QStringList{"", "", "%"}));
  EXPECT_EQ((QStringList{s->CellText(6, 1), s->CellText(6, 2)}), (QStringList{"", "0"}));
  EXPECT_EQ(s->CellText(8, 1), QStringLiteral("末行"));
}

}  // namespace
