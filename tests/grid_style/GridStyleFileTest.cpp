// Style files: exporting layouts from the configuration into ".grd" files and importing them.
#include <QFile>
#include <QFileInfo>

#include "grid/clsGridDisp.h"
#include "grid/mdlGridStyle.h"
#include "grid_style/StyleFixture.h"
#include "platform/ui/FlexGrid.h"

namespace {

// Rows of one grid type as comparable texts, ID included, for checks where copying must keep IDs.
// The fixed OrderNo sort keeps two snapshots comparable however the rows were inserted.
const QString kGridRows =
    QStringLiteral("Select ID, GridType, [Key], Caption, Width, OrderNo From GridDisp Where GridType=%1 Order By OrderNo");
// The same rows without ID, for checks after an import, where the layout has to come back but its
// row IDs need not be the old ones.
const QString kGridRowsNoID =
    QStringLiteral("Select GridType, [Key], Caption, Width, OrderNo From GridDisp Where GridType=%1 Order By OrderNo");

class GridStyleFileTest : public StyleTest {
 protected:
  // Exports grid type 12 (and optionally a bill kind) into `path` through the dialogs.
  void exportGrid(const QString& path, int gridType, int orderKey = 0) {
    // Answers are queued in the order the call asks for them: first the file dialog, then the
    // closing message. They must be in place before GridDispImpExp runs, because both dialogs open
    // inside it.
    modal.answerFile(QStringLiteral("*.grd"), path);
    modal.answer(QStringLiteral("成功导出！"), vbOK);
    FlexGrid grid;
    // -1 exports and 1 imports. An orderKey of 0 copies the grid layout alone; a bill kind such as
    // 7 takes its OrderList and OrderField rows along.
    mdlGridEx::GridDispImpExp(-1, &grid, gridType, orderKey, 0);
  }
};

// Round trip of one type: export, damage the configuration, import, then compare with the
// snapshots taken before the damage.
TEST_F(GridStyleFileTest, ExportThenImportRestoresTheGridDefinition) {
  addGrid(*gDbSys, 12, {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Qty")});
  addGrid(*gDbSys, 15, {QStringLiteral("Code")});
  const QStringList before12 = rows(*gDbSys, kGridRows.arg(12));
  const QString path = styleFile(QStringLiteral("12.grd"));

  exportGrid(path, 12);
  ASSERT_TRUE(QFileInfo::exists(path));
  // The save dialog proposes the grid type as the file name.
  EXPECT_EQ(modal.shown()[0].defaultText, QStringLiteral("12"));
  auto file = openFile(path);
  EXPECT_EQ(rows(*file, kGridRows.arg(12)), before12);  // IDs included
  EXPECT_EQ(rows(*file, QStringLiteral("Select GridType From GridList")), QStringList{QStringLiteral("12")});
  // Closed before the import below opens the same path through its own connection.
  file->Close();

  // The configuration loses the layout; importing the file brings it back.
  const QStringList noId12 = rows(*gDbSys, kGridRowsNoID.arg(12));
  // The column rows vanish while the GridList row stays under a changed name, so the import has to
  // insert missing rows and also replace an existing one.
  exec(*gDbSys, QStringLiteral("Delete From GridDisp Where GridType=12"));
  exec(*gDbSys, QStringLiteral("Update GridList Set ChineseName='changed' Where GridType=12"));
  // Type 99 was added after the export and type 15 was not exported, so the file has neither. Both
  // must come through the import unchanged.
  addGrid(*gDbSys, 99, {QStringLiteral("Other")});
  const QStringList other = rows(*gDbSys, kGridRows.arg(99)) + rows(*gDbSys, kGridRows.arg(15));

  modal.answerFile(QStringLiteral("*.grd"), path);
  modal.answer(QStringLiteral("成功导入"), vbOK);
  FlexGrid grid;
  mdlGridEx::GridDispImpExp(1, &grid, 12, 0, 0);

  EXPECT_EQ(rows(*gDbSys, kGridRowsNoID.arg(12)), noId12);
  EXPECT_EQ(rows(*gDbSys, QStringLiteral("Select ChineseName From GridList Where GridType=12")),
            QStringList{QStringLiteral("G12")});
  EXPECT_EQ(rows(*gDbSys, kGridRows.arg(99)) + rows(*gDbSys, kGridRows.arg(15)), other);
  // The cached definition is rebuilt from the imported rows.
  clsGridDispPtr cached = GridDispCache.Item(GridDispKey(12));
  ASSERT_TRUE(cached);
  // The three columns ID, Name and Qty. An entry cached before the import, or built while the rows
  // were deleted, would give another count.
  EXPECT_EQ(cached->Count(), 3);
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridStyleFileTest, ExportIntoAnExistingFileReplacesOnlyTheExportedKey) {
  addGrid(*gDbSys, 12, {QStringLiteral("A"), QStringLiteral("B")});
  addGrid(*gDbSys, 15, {QStringLiteral("C")});
  const QString path = styleFile(QStringLiteral("both.grd"));
  exportGrid(path, 12);
  exportGrid(path, 15);
  // Baseline read from the file itself, after type 15 was added to it and before type 12 is
  // exported again.
  const QStringList file15 = rows(*openFile(path), kGridRows.arg(15));

  // Type 12 shrinks from two columns to one. A second export that merely updated and added rows
  // would leave B behind in the file.
  exec(*gDbSys, QStringLiteral("Delete From GridDisp Where GridType=12 And [Key]='B'"));
  exec(*gDbSys, QStringLiteral("Update GridDisp Set Caption='new' Where GridType=12"));
  exportGrid(path, 12);

  auto file = openFile(path);
  // Compared with IDs: the file has to mirror the configuration's present rows, with the new
  // caption and without B.
  EXPECT_EQ(rows(*file, kGridRows.arg(12)), rows(*gDbSys, kGridRows.arg(12)));
  EXPECT_EQ(rows(*file, kGridRows.arg(15)), file15);
  EXPECT_EQ(rows(*file, QStringLiteral("Select GridType From GridList Order By GridType")),
            (QStringList{QStringLiteral("12"), QStringLiteral("15")}));
}

TEST_F(GridStyleFileTest, ImportedBillLayoutGetsNewConsecutiveIDsAndAsksToReopen) {
  addGrid(*gDbSys, 12, {QStringLiteral("A")});
  // A bill layout is one OrderList row found by ID and its OrderField rows found by ObjID. Kind 7
  // gets two fields with the IDs 1 and 2.
  exec(*gDbSys, QStringLiteral("Insert Into OrderList (ID) Values (7)"));
  exec(*gDbSys, QStringLiteral("Insert Into OrderField (ID, ObjID) Values (1, 7)"));
  exec(*gDbSys, QStringLiteral("Insert Into OrderField (ID, ObjID) Values (2, 7)"));
  const QString path = styleFile(QStringLiteral("bill.grd"));
  exportGrid(path, 12, 7);

  // Meanwhile the configuration has other bill kinds with higher IDs.
  exec(*gDbSys, QStringLiteral("Delete From OrderField Where ObjID=7"));
  // The highest ID is now 40, so the two imported fields become 41 and 42. Their old IDs 1 and 2
  // are free again but are not reused, since numbering goes on from the maximum.
  exec(*gDbSys, QStringLiteral("Insert Into OrderField (ID, ObjID) Values (40, 8)"));

  modal.answerFile(QStringLiteral("*.grd"), path);
  // With a bill kind the success text also asks the user to leave and reopen the window; the
  // import of a grid alone says just "成功导入".
  modal.answer(QStringLiteral("成功导入, 请先退出该窗体，然后重新进入该窗体以使导入样式的生效！"), vbOK);
  FlexGrid grid;
  mdlGridEx::GridDispImpExp(1, &grid, 12, 7, 0);

  EXPECT_EQ(rows(*gDbSys, QStringLiteral("Select ID From OrderField Where ObjID=7 Order By ID")),
            (QStringList{QStringLiteral("41"), QStringLiteral("42")}));
  EXPECT_EQ(modal.shown().back().icon, vbExclamation);
}

// The grid part could be imported and the bill part cannot. The import has to take back the first
// when the second fails.
TEST_F(GridStyleFileTest, FailedImportLeavesTheConfigurationUntouched) {
  addGrid(*gDbSys, 12, {QStringLiteral("A"), QStringLiteral("B")});
  exec(*gDbSys, QStringLiteral("Insert Into OrderList (ID) Values (7)"));
  exec(*gDbSys, QStringLiteral("Insert Into OrderField (ID, ObjID) Values (1, 7)"));
  const QString path = styleFile(QStringLiteral("broken.grd"));
  exportGrid(path, 12, 7);
  {
    // The file's grid layout differs from the configuration's, and its bill fields cannot be read.
    auto file = openFile(path);
    // Makes file and configuration differ. With equal layouts, a grid part wrongly left imported
    // would look the same as an untouched one.
    exec(*file, QStringLiteral("Delete From GridDisp Where [Key]='B'"));
    exec(*file, QStringLiteral("Drop Table OrderField"));
  }
  // Taken after the export, with A and B and field 1 still in place; the failed import must leave
  // exactly these rows.
  const QStringList grid12 = rows(*gDbSys, kGridRows.arg(12));
  const QStringList fields = rows(*gDbSys, QStringLiteral("Select * From OrderField"));

  modal.answerFile(QStringLiteral("*.grd"), path);
  modal.answer(QStringLiteral("导入失败，设计样式没有改变！"), vbOK);
  FlexGrid grid;
  mdlGridEx::GridDispImpExp(1, &grid, 12, 7, 0);

  EXPECT_EQ(rows(*gDbSys, kGridRows.arg(12)), grid12);
  EXPECT_EQ(rows(*gDbSys, QStringLiteral("Select * From OrderField")), fields);
  ASSERT_FALSE(errors.empty());
  // The first recorded error comes from the single-copy routine, where the failure arises, and not
  // from GridDispImpExp that called it.
  EXPECT_EQ(errors[0].source, QStringLiteral("mdlGridEx"));
  EXPECT_EQ(errors[0].procedure, QStringLiteral("GridDispImpExpSingle"));
}

TEST_F(GridStyleFileTest, SingleCopyFailsWithoutTouchingTheDestination) {
  // Exporting a key the configuration lacks: the file keeps what it had.
  addGrid(*gDbSys, 12, {QStringLiteral("A")});
  const QString path = styleFile(QStringLiteral("s.grd"));
  exportGrid(path, 12);
  auto file = openFile(path);
  const QStringList before = rows(*file, kGridRows.arg(12));
  // The GridDisp rows of type 12 stay. The missing GridList row alone is enough to make the export
  // fail, and the file must not lose its copy on the way.
  exec(*gDbSys, QStringLiteral("Delete From GridList Where GridType=12"));
  EXPECT_FALSE(mdlGridEx::GridDispImpExpSingle(-1, 12, QStringLiteral("GridList"), QStringLiteral("GridDisp"),
                                                QStringLiteral("GridType"), *file));
  EXPECT_EQ(rows(*file, kGridRows.arg(12)), before);

  // Importing a key the file lacks leaves the configuration's rows of that key alone.
  addGrid(*gDbSys, 20, {QStringLiteral("X"), QStringLiteral("Y")});
  const QStringList cfg20 = rows(*gDbSys, kGridRows.arg(20));
  // Unlike the export above, an import that finds no such key in the file returns true. It must
  // not clear the configuration's rows first and then find nothing to put in their place.
  EXPECT_TRUE(mdlGridEx::GridDispImpExpSingle(1, 20, QStringLiteral("GridList"), QStringLiteral("GridDisp"),
                                               QStringLiteral("GridType"), *file));
  EXPECT_EQ(rows(*gDbSys, kGridRows.arg(20)), cfg20);
}

TEST_F(GridStyleFileTest, ListExportChoosesGridTypesByCondition) {
  // The last argument is the SoftID the conditions below select by: types 1 and 2 get 3, type 3
  // gets 4.
  addGrid(*gDbSys, 1, {QStringLiteral("A")}, 3);
  addGrid(*gDbSys, 2, {QStringLiteral("B")}, 3);
  addGrid(*gDbSys, 3, {QStringLiteral("C")}, 4);
  // Three accepted forms of the condition: empty takes every type, a leading "and" with blanks
  // around is tolerated, and a bare condition works without it.
  struct Case {
    const char* condition;
    QStringList types;
  } cases[] = {
      {"", {"1", "2", "3"}},
      {"  and SoftID=3 ", {"1", "2"}},
      {"SoftID In (4,9)", {"3"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    // A new file for each case, so types exported by an earlier case cannot turn up in the result.
    const QString path = styleFile(QStringLiteral("list%1.grd").arg(++n));
    modal.answerFile(QStringLiteral("*.grd"), path);
    modal.answer(QStringLiteral("成功导出！"), vbOK);
    mdlGridEx::GridDispExpList(-1, QString::fromLatin1(c.condition));
    EXPECT_EQ(rows(*openFile(path), QStringLiteral("Select GridType From GridList Order By GridType")), c.types);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridStyleFileTest, ListImportBringsInEveryGridTypeOfTheFile) {
  addGrid(*gDbSys, 1, {QStringLiteral("A"), QStringLiteral("B")});
  addGrid(*gDbSys, 2, {QStringLiteral("C")});
  const QString path = styleFile(QStringLiteral("all.grd"));
  modal.answerFile(QStringLiteral("*.grd"), path);
  modal.answer(QStringLiteral("成功导出！"), vbOK);
  mdlGridEx::GridDispExpList(-1, QString());
  const QStringList all = rows(*gDbSys, QStringLiteral("Select GridType, [Key] From GridDisp Order By GridType, OrderNo"));

  // Both tables are emptied, so whatever they hold after the import came from the file.
  exec(*gDbSys, QStringLiteral("Delete From GridDisp"));
  exec(*gDbSys, QStringLiteral("Delete From GridList"));
  modal.answerFile(QStringLiteral("*.grd"), path);
  mdlGridEx::GridDispExpList(1, QString());  // no message on success

  EXPECT_EQ(rows(*gDbSys, QStringLiteral("Select GridType, [Key] From GridDisp Order By GridType, OrderNo")), all);
  EXPECT_EQ(rows(*gDbSys, QStringLiteral("Select GridType From GridList Order By GridType")),
            (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_F(GridStyleFileTest, ExportWithoutTemplateWritesNothing) {
  addGrid(*gDbSys, 12, {QStringLiteral("A")});
  const QString tpl = install.dataPath() + QStringLiteral("/style.grd");
  ASSERT_TRUE(QFile::remove(tpl));
  const QString msg = QStringLiteral("模版文件") + tpl + QStringLiteral("不存在，无法导出！");
  // Queued twice: the single export and the list export each check for the template and each show
  // the message.
  modal.answer(msg, vbOK);
  modal.answer(msg, vbOK);
  FlexGrid grid;
  mdlGridEx::GridDispImpExp(-1, &grid, 12, 0, 0);
  mdlGridEx::GridDispExpList(-1, QString());
  ASSERT_EQ(modal.shown().size(), 2u);  // no file dialog
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
}

TEST_F(GridStyleFileTest, CancelledOrUnreadableImportIsSilent) {
  addGrid(*gDbSys, 12, {QStringLiteral("A")});
  const QStringList before = rows(*gDbSys, kGridRows.arg(12));
  const QString junk = styleFile(QStringLiteral("junk.grd"));
  QFile f(junk);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a database");
  f.close();
  // An empty path stands for a cancelled dialog. The first import takes this answer and the second
  // gets the junk file, so the order matters.
  modal.answerFile(QStringLiteral("*.grd"), QString());
  modal.answerFile(QStringLiteral("*.grd"), junk);
  FlexGrid grid;
  mdlGridEx::GridDispImpExp(1, &grid, 12, 0, 0);
  mdlGridEx::GridDispImpExp(1, &grid, 12, 0, 0);
  EXPECT_EQ(rows(*gDbSys, kGridRows.arg(12)), before);
  EXPECT_EQ(modal.shown().size(), 2u);  // the two dialogs, no message
}

}  // namespace
