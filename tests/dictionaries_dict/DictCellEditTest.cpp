// Editing entries in the cells of the dictionary editor's grid: what is written, what is
// refused (and then restored and explained), and the colour and template buttons.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTreeWidget>

#include "common/Paths.h"
#include "dictionaries_dict/DictFixture.h"
#include "trees/mdlIndexNodes.h"
#include "system/SysSetting.h"

namespace {

// Works on one entry in two places: type edits the cell as a user would, then the grid text and
// the stored column are compared. Both matter, since a refused or failed edit must leave them
// equal to the old value.
class DictCellTest : public DictTest {
 protected:
  // The list 1702 (学历) in the one-list window; the row of 本科 (ID 170203).
  void SetUp() override {
    // The row is searched by name because its position depends on the list's order. Row 0 is ruled
    // out, so a failed search stops the test before it edits a wrong cell.
    open(QStringLiteral("1702K"), false);
    row = rowOf("本科");
    ASSERT_GT(row, 0);
  }
  // Reads the table and not the grid, so it sees what was really written. The field is pasted into
  // the statement unquoted and must be a plain column name.
  QString stored(const QString& field) {
    return value("Select " + field + " From Pub_TypeDetail Where ID=170203");
  }
  int row = 0;
};

TEST_F(DictCellTest, AcceptedTextsAreStoredExactly) {
  struct Case {
    const char* key;
    QString typed;
    QString storedAs;
    QString shown;
  };
  // Quotes and SQL text must arrive as data, 255 characters is the longest remark accepted, blanks
  // around a number are dropped, and an emptied number becomes 0 and not NULL.
  const Case cases[] = {
      {"Name", "O'Brien's 学历", "O'Brien's 学历", "O'Brien's 学历"},
      {"Remark", "a';Drop Table Pub_TypeDetail;--", "a';Drop Table Pub_TypeDetail;--", "a';Drop Table Pub_TypeDetail;--"},
      {"Remark", QString(255, QLatin1Char('x')), QString(255, QLatin1Char('x')), QString(255, QLatin1Char('x'))},
      {"Data", " 42 ", "42", "42"},
      {"Data", "-7", "-7", "-7"},
      {"Data", "", "0", "0"},
  };
  for (const Case& c : cases) {
    ModalDriver modal;  // nothing may be asked or refused
    ASSERT_TRUE(type(row, c.key, c.typed)) << c.key;
    EXPECT_EQ(stored(c.key), c.storedAs) << c.key << " " << c.typed.toStdString();
    EXPECT_EQ(grid().TextMatrix(row, col(c.key)), c.shown) << c.key;
  }
  // The count is unchanged after the remark that contains a Drop statement: the table still exists
  // and the edits updated the row without adding others.
  EXPECT_EQ(value("Select Count(*) From Pub_TypeDetail Where ObjID=1702"), "7");
}

TEST_F(DictCellTest, RefusedEditsKeepTheOldValueAndSayWhy) {
  // Written behind the grid's back, so the window is opened again and the row looked up anew; the
  // old grid would still hold the former values to restore.
  exec(*gSys.DB, "Update Pub_TypeDetail Set Data=5, Remark='旧' Where ID=170203");
  open(QStringLiteral("1702K"), false);
  row = rowOf("本科");
  struct Case {
    const char* key;
    QString typed;
    const char* message;
    const char* oldValue;
  };
  // The long remark has 256 characters, one more than the accepted limit, and 99999999999 consists
  // of digits alone but does not fit in 32 bits.
  const Case cases[] = {
      {"Data", "12abc", "【数值】只能输入整数，【12abc】无效，已恢复原来的内容！", "5"},
      {"Data", "1.5", "【数值】只能输入整数，【1.5】无效，已恢复原来的内容！", "5"},
      {"Data", "99999999999", "【数值】只能输入整数，【99999999999】无效，已恢复原来的内容！", "5"},
      {"Remark", QString(256, QLatin1Char('y')).toUtf8().constData(),
       "【备注】最多只能输入255个字符，输入的内容过长，已恢复原来的内容！", "旧"},
  };
  for (const Case& c : cases) {
    ModalDriver modal;
    modal.answer(QString::fromUtf8(c.message), vbOK);
    // A true result means that the cell could be edited, not that the text was accepted; the
    // refusal shows in the message and the restored value.
    ASSERT_TRUE(type(row, c.key, c.typed)) << c.key;
    EXPECT_EQ(modal.shown().size(), 1u) << c.message;
    EXPECT_EQ(grid().TextMatrix(row, col(c.key)), c.oldValue) << c.message;
    EXPECT_EQ(stored(c.key), c.oldValue) << c.message;
  }
}

TEST_F(DictCellTest, AStatementTheDatabaseRefusesIsRestoredAndReported) {
  // The grid has a column the table does not: a failed write must not look like a saved one.
  exec(*gSys.DB, "Create Trigger NoRename Before Update Of Code On Pub_TypeDetail Begin "
                 "Select Raise(Abort, 'locked'); End");
  // Must be read before the edit, as it is the value that both the grid and the table have to show
  // after the trigger aborts the update.
  const QString old = grid().TextMatrix(row, col("Code"));
  ModalDriver modal;
  modal.answer("【编码】保存失败，已恢复原来的内容！", vbOK, ModalDriver::Contains);
  ASSERT_TRUE(type(row, "Code", "X9"));
  EXPECT_EQ(grid().TextMatrix(row, col("Code")), old);
  EXPECT_EQ(stored("Code"), old);
}

TEST_F(DictCellTest, IDAndSystemFlagAreNeverEditedNorAnyCellWhenReadOnly) {
  for (const char* key : {"ID", "IsSys"}) EXPECT_FALSE(type(row, key, "9")) << key;
  EXPECT_EQ(stored("ID"), "170203");
  // Another column of the same row accepts an edit, so the refusals above come from the columns
  // and not from the row or the window.
  EXPECT_TRUE(type(row, "Code", "B3"));

  // Built by hand and not through open, because SetReadMode has to come between Init and
  // Form_Load.
  dlg = std::make_unique<dlgTypeSet>();
  dlg->Init(QStringLiteral("1702K"), gSys.DB.get(), QStringLiteral("Pub_TypeDetail"), false);
  dlg->SetReadMode();
  ASSERT_TRUE(dlg->Form_Load());
  EXPECT_FALSE(type(rowOf("本科"), "Name", "改名"));
  for (const char* key : {"Add", "Edit", "Delete"}) EXPECT_FALSE(dlg->ToolButton(key)->isVisible()) << key;
}

TEST_F(DictCellTest, NameChangesFollowInSNameOnlyInTheStandardLayout) {
  ASSERT_TRUE(type(row, "Name", "本科生"));
  // The short name holds the pinyin initials of the new name: ben ke sheng gives BKS.
  EXPECT_EQ(stored("SName"), "BKS");
  EXPECT_EQ(grid().TextMatrix(row, col("Name")), "本科生");
  // Leaving a cell unchanged writes nothing.
  exec(*gSys.DB, "Update Pub_TypeDetail Set SName='keep' Where ID=170203");
  // Types the text the cell already has. Had it been saved again, SName would have been derived
  // anew and the marker keep overwritten.
  ASSERT_TRUE(type(row, "Name", "本科生"));
  EXPECT_EQ(stored("SName"), "keep");
}

// A layout with the coded and colour columns, for a list that uses it.
class DictSpecialColumnsTest : public DictTest {
 protected:
  void SetUp() override {
    // The layout rows, the grid entry and the list's GridType must be in place before the window
    // opens and the node is clicked, since the columns are built from them.
    exec(*gDbSys,
         "Insert Into GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, "
         "OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) Values "
         "(9012, 'ID', 'ID', 'ID', 600, 3, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0), "
         "(9012, 'Name', '名称', '名称', 1500, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpEdit', 0, 0, 0), "
         "(9012, 'InOutType', '类型', '类型', 900, 3, 1, '', 0, 0, 3, 0, 0, '', '', 'tpEdit', 0, 0, 0), "
         "(9012, 'BackColor', '背景色', '背景色', 900, 3, 1, '', 0, 0, 4, 0, 0, '', '', 'tpEdit', 0, 0, 0), "
         "(9012, 'FileName', '模板', '模板', 900, 8, 1, '', 0, 0, 5, 0, 0, '', '', 'tpEdit', 0, 0, 0)");
    exec(*gDbSys, "Insert Into GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, "
                  "RowHeight, FuncList) Values (9012, 'Pub_TypeDetail', '', 0, 1, 0, 0, 300, '')");
    exec(*gSys.DB, "Update Pub_TypeList Set GridType=9012 Where ID=1708");
    exec(*gSys.DB, "Update Pub_TypeDetail Set BackColor=255 Where ObjID=1708");
    open(QStringLiteral("1708K"), true);
    dlg->treeNavigate_NodeClick(mdlIndex::NodeByKey(dlg->treeNavigate, QStringLiteral("1708K")));
    ASSERT_EQ(dlg->GridType(), 9012);
    // Uses whichever entry stands in the first data row and takes its ID from the hidden column,
    // so the tests do not depend on a fixed entry.
    row = grid().FixedRows();
    id = grid().TextMatrix(row, col("ID"));
  }
  QString stored(const QString& field) { return value("Select " + field + " From Pub_TypeDetail Where ID=" + id); }
  int row = 0;
  QString id;
};

TEST_F(DictSpecialColumnsTest, CodedColumnStoresTheCodeOfTheChosenItemWithinTheList) {
  // An item pairs a code after the # with its text. Choosing 出库类 therefore stores -1, and the
  // cell's text is that code as well.
  EXPECT_EQ(grid().ColComboList(col("InOutType")), "|#1;入库类|#-1;出库类");
  ASSERT_TRUE(type(row, "InOutType", "出库类"));
  EXPECT_EQ(stored("InOutType"), "-1");
  EXPECT_EQ(grid().TextMatrix(row, col("InOutType")), "-1");
}

TEST_F(DictSpecialColumnsTest, ACancelledColourChoiceKeepsTheStoredColour) {
  EXPECT_EQ(grid().Cell(flexcpBackColor, row, col("BackColor")).toInt(), 255) << "shown as a swatch";
  {
    ModalDriver modal;
    modal.cancelColor();
    dlg->grdPage_CellButtonClick(row, col("BackColor"));
  }
  // Both places are checked because a cancelled dialog could otherwise write a default colour to
  // either one.
  EXPECT_EQ(stored("BackColor"), "255");
  EXPECT_EQ(grid().TextMatrix(row, col("BackColor")), "255");
  {
    ModalDriver modal;
    modal.answerColor(QString(), 0x00FF00);
    dlg->grdPage_CellButtonClick(row, col("BackColor"));
  }
  // The colour is stored as a decimal number, here 65280.
  EXPECT_EQ(stored("BackColor"), QString::number(0x00FF00));
}

TEST_F(DictSpecialColumnsTest, ATemplateIsCopiedUnderTheListAndAnExistingOneReplacedOnlyOnConsent) {
  gSet.DftPathRpt = install.file("Report");
  const QString source = install.file("incoming/月报.tab");
  QDir().mkpath(install.file("incoming"));
  auto write = [](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  write(source, "new");
  // The folder below the report path carries the name of the list, and the stored file name drops
  // the extension: 月报.tab becomes 月报.
  const QString target = PathJoin({gSet.DftPathRpt, "岗位类别", "月报.tab"});
  {
    ModalDriver modal;
    modal.answerFile(QString(), source);
    dlg->grdPage_CellButtonClick(row, col("FileName"));
  }
  EXPECT_TRUE(QFile::exists(target));
  EXPECT_EQ(stored("FileName"), "月报");

  // Different bytes in the target make it visible whether the next choice replaced it.
  write(target, "old");
  {
    ModalDriver modal;
    modal.answerFile(QString(), source);
    modal.answer("路径下已经存在文件[月报],新的文件将会替换原来的文件", vbCancel, ModalDriver::Contains);
    dlg->grdPage_CellButtonClick(row, col("FileName"));
  }
  // The marker for a file that cannot be opened keeps a deleted template from looking like an
  // empty one.
  auto content = [&] {
    QFile f(target);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  };
  EXPECT_EQ(content(), "old");

  // Accepted, a replacement whose copy fails keeps the template that was there; one that
  // copies replaces it.
  const QString folder = install.file("broken/月报.tab");
  ASSERT_TRUE(QDir().mkpath(folder));  // a folder cannot be copied
  // The order matters: the failing copy runs while the target still holds old, and the good one
  // then turns it into new.
  for (const QString& chosen : {folder, source}) {
    ModalDriver modal;
    modal.answerFile(QString(), chosen);
    modal.answer("路径下已经存在文件[月报],新的文件将会替换原来的文件", vbOK, ModalDriver::Contains);
    dlg->grdPage_CellButtonClick(row, col("FileName"));
    EXPECT_EQ(content(), chosen == folder ? "old" : "new");
  }
  // Neither the failed nor the successful replacement may leave this side file next to the
  // template.
  EXPECT_FALSE(QFile::exists(target + ".qxpart"));
}

}  // namespace
