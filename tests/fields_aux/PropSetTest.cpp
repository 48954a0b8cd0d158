// The property page descriptor and the page settings dialog over TabPropInfo.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QWidget>

#include "AuxFixture.h"
#include "common/Vb.h"
#include "fields/clsProp.h"
#include "fields/dlgPropSet.h"
#include "grid/dlgGridSet.h"
#include "platform/ui/FlexGrid.h"
#include "system/MainLink.h"

namespace {

// Checks how clsProp maps rows of TabPropInfo and DBTblList to a page descriptor, then drives
// dlgPropSet through its toolbar actions and grid against real tables. The dialog tests share one
// fixture that seeds the page rows, and open() has to run first because edit() and col() use the
// grid pointer it finds. An edit goes into the grid, an action is triggered by name, and the
// outcome is read back from the database, from the grid, or from the rebuild count of the host
// window. Message boxes are answered through modal, which must be told its answer before the
// action that raises them.
TEST_F(FieldsAuxTest, PageDescriptorKeysAndRows) {
  clsProp fresh;
  // The key is TabIndex followed by the letter K, so an untouched descriptor gives 0K and index 3
  // gives 3K.
  EXPECT_EQ(fresh.key(), QStringLiteral("0K"));
  EXPECT_FALSE(fresh.TabVisible);
  fresh.TabIndex = 3;
  EXPECT_EQ(fresh.key(), QStringLiteral("3K"));
  // Val reads the leading digits and stops at the K, which is how the page number is got back out
  // of a key: 3K gives 3.
  EXPECT_EQ(vb::Val(fresh.key()), 3.0);

  // The query below has no Where clause, so the table must hold nothing but the inserted row for
  // the descriptor to be read from it.
  exec(*gDbSys, QStringLiteral("Delete From TabPropInfo"));
  exec(*gDbSys, QStringLiteral(
                    "Insert Into TabPropInfo (ID, ObjID, SoftID, OrderNo, TabData, TabCaption, TabVisible, "
                    "HasToolBar, GridType, GridChild, GridChildWidth, ControlType, OrderType, TableName, "
                    "ChildTableName, ViewName) Values (12, 0, 17, 1, NULL, '家庭成员', 0, -1, 1702, 0, 2400, "
                    "5, 3, 'RS_Family', NULL, 'v_Family')"));
  RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From TabPropInfo"));
  ASSERT_TRUE(rs);
  // The second argument becomes the page index and so the key: 2 gives 2K, although the row itself
  // has ID 12 and OrderNo 1.
  const clsProp page = clsProp::FromPageRow(*rs, 2);
  EXPECT_EQ(page.key(), QStringLiteral("2K"));
  EXPECT_EQ(page.ID, 12);
  EXPECT_EQ(page.TabCaption, QStringLiteral("家庭成员"));
  // The column is NULL in the row; a NULL number arrives as 0 and, for ChildTableName below, a
  // NULL text as an empty string.
  EXPECT_EQ(page.TabData, 0);
  EXPECT_FALSE(page.TabVisible);
  // Flags are stored the Visual Basic way, with -1 for true, so the mapping must not compare with
  // 1.
  EXPECT_TRUE(page.HasToolBar);
  EXPECT_EQ(page.GridType, 1702);
  EXPECT_EQ(page.GridChildWidth, 2400);
  EXPECT_EQ(page.ControlType, 5);
  EXPECT_EQ(page.OrderType, 3);
  EXPECT_EQ(page.TableName, QStringLiteral("RS_Family"));
  EXPECT_EQ(page.ChildTableName, QString());
  EXPECT_EQ(page.ViewName, QStringLiteral("v_Family"));

  exec(*gDbSys, QStringLiteral("Insert Into DBTblList (ID, GridType, Caption, tblName, TableView, TableSub, "
                               "TableSubView, GridTypeC, HasToolBar, ControlType) Values (9901, 9901, '合同', "
                               "'HT_List', 'v_HT', 'HT_Item', 'v_HTItem', 9902, 1, 0)"));
  rs = gDbSys->OpenRs(QStringLiteral("Select * From DBTblList Where ID = 9901"));
  ASSERT_TRUE(rs);
  const clsProp form = clsProp::FromTblListRow(*rs, 0);
  EXPECT_EQ(form.TabCaption, QStringLiteral("合同"));
  // The form table names its columns differently: tblName fills TableName, TableView fills
  // ViewName, TableSub fills ChildTableName and GridTypeC fills GridChild.
  EXPECT_EQ(form.TableName, QStringLiteral("HT_List"));
  EXPECT_EQ(form.ViewName, QStringLiteral("v_HT"));
  EXPECT_EQ(form.ChildTableName, QStringLiteral("HT_Item"));
  EXPECT_EQ(form.TableSubView, QStringLiteral("v_HTItem"));
  EXPECT_EQ(form.GridChild, 9902);
  EXPECT_EQ(form.TabData, 0);
  // The inserted row gives no visibility, and the page still counts as visible, unlike a default
  // descriptor, where TabVisible is false.
  EXPECT_TRUE(form.TabVisible);
  EXPECT_EQ(form.GridChildWidth, 0);
}

// A record window as the dialog sees it.
class PageHostWindow : public QWidget, public ITabPropHost {
 public:
  // The dialog calls this to have the pages built again; counting the calls shows whether an
  // action asked for a rebuild and how often.
  void InitTabPropEx(qint32 lObjID) override {
    ++rebuilds;
    lastObjID = lObjID;
  }
  int rebuilds = 0;
  // Starts at -1 so that a call with object 0, which Apply makes, can be told from no call at all.
  qint32 lastObjID = -1;
};

// Seeds three pages of module 17, the last one hidden, and one page of module 18 that shows
// whether loading and saving stay within the module.
class PropSetDialogTest : public FieldsAuxTest {
 protected:
  PropSetDialogTest() {
    exec(*gDbSys, QStringLiteral("Delete From TabPropInfo"));
    exec(*gDbSys, QStringLiteral("Insert Into TabPropInfo (ID, SoftID, OrderNo, TabCaption, TabVisible) Values "
                                 "(1, 17, 1, '基本信息', -1), (2, 17, 2, '家庭成员', -1), "
                                 "(3, 17, 3, '附件', 0), (4, 18, 1, '别的模块', -1)"));
  }

  // May be called again on the same dialog, which then loads its rows anew while its other state
  // lives on. A failed assertion here leaves only this helper, not the calling test.
  void open(qint32 gridType = 112) {
    dlg.Init(&window, gridType, 17);
    dlg.show();
    QApplication::processEvents();
    grid = dlg.findChild<FlexGrid*>(QStringLiteral("grdPage"));
    ASSERT_TRUE(grid);
  }
  // Toolbar actions are found by object name; trigger() runs the handler before it returns, so the
  // result can be checked on the next line.
  void press(const char* key) {
    QAction* act = dlg.findChild<QAction*>(QString::fromLatin1(key));
    ASSERT_TRUE(act) << key;
    act->trigger();
  }
  int col(const char* key) const { return grid->ColIndex(QString::fromLatin1(key)); }
  // Edits a cell as the user would; false when the edit was refused.
  bool edit(int row, const char* key, const QString& text) {
    // The cell has to be current before EditCell, which opens the editor on the current cell and
    // returns false for a column that may not be edited.
    grid->Select(row, col(key));
    if (!grid->EditCell()) return false;
    grid->SetEditText(text);
    return grid->FinishEditing();
  }
  // Each row comes back as its columns joined by bars, such as 1|1|基本信息|true. Sorting by ID keeps
  // the lines in place, so a moved page shows up only as a changed OrderNo.
  QStringList pages() {
    return rows(*gDbSys, QStringLiteral("Select ID, OrderNo, TabCaption, TabVisible From TabPropInfo "
                                        "Where SoftID = 17 Order By ID"));
  }

  // Declared before the dialog, so it is destroyed after it and the host passed to Init outlives
  // the dialog.
  PageHostWindow window;
  dlgPropSet dlg;
  FlexGrid* grid = nullptr;
};

TEST_F(PropSetDialogTest, ApplyWritesCaptionsAndVisibilityThenRebuildsThePages) {
  open();
  // Four rows are seeded, but the one of module 18 must not be listed.
  ASSERT_EQ(grid->Rows() - grid->FixedRows(), 3);
  EXPECT_EQ(grid->TextMatrix(1, col("TabCaption")), QStringLiteral("基本信息"));

  // The apostrophe would end a quoted SQL literal early, so the caption comes back whole only if
  // the save escapes or binds it.
  EXPECT_TRUE(edit(1, "TabCaption", QStringLiteral("个人's资料")));
  EXPECT_TRUE(edit(2, "TabVisible", QStringLiteral("False")));
  // Page 3 is stored as hidden, so reading true after Apply proves that the empty cell was really
  // written.
  grid->SetTextMatrix(3, col("TabVisible"), QString());  // an empty flag is saved as visible
  EXPECT_FALSE(edit(1, "OrderNo", QStringLiteral("9")));  // not an editable column

  press("Apply");
  EXPECT_EQ(pages(), (QStringList{QStringLiteral("1|1|个人's资料|true"), QStringLiteral("2|2|家庭成员|false"),
                                  QStringLiteral("3|3|附件|true")}));
  // One rebuild for the whole save, not one for each of the three rows.
  EXPECT_EQ(window.rebuilds, 1);
  EXPECT_EQ(window.lastObjID, 0);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(rows(*gDbSys, QStringLiteral("Select TabCaption From TabPropInfo Where ID = 4")),
            QStringList{QStringLiteral("别的模块")});

  // Once edited, every later apply writes the rows again; "OK" then closes.
  exec(*gDbSys, QStringLiteral("Update TabPropInfo Set TabCaption = '别处改的' Where ID = 2"));
  // No cell was edited since Apply, yet the grid's caption must replace the one just changed
  // behind the dialog's back.
  press("OK");
  EXPECT_EQ(rows(*gDbSys, QStringLiteral("Select TabCaption From TabPropInfo Where ID = 2")),
            QStringList{QStringLiteral("家庭成员")});
  EXPECT_EQ(window.rebuilds, 2);
  EXPECT_FALSE(dlg.isVisible());

  // The flag outlives the window: shown again, an apply without an edit still writes.
  exec(*gDbSys, QStringLiteral("Update TabPropInfo Set TabCaption = '又改了' Where ID = 2"));
  // This load puts 又改了 into the grid. The update after it changes only the table, so finding 又改了
  // again after Apply proves that the rows were written without a new edit.
  open();
  exec(*gDbSys, QStringLiteral("Update TabPropInfo Set TabCaption = '别处改的' Where ID = 2"));
  press("Apply");
  EXPECT_EQ(rows(*gDbSys, QStringLiteral("Select TabCaption From TabPropInfo Where ID = 2")),
            QStringList{QStringLiteral("又改了")});
}

TEST_F(PropSetDialogTest, CancelWritesNothingButMovesAreKept) {
  open();
  EXPECT_TRUE(edit(1, "TabCaption", QStringLiteral("不要")));
  grid->Select(1, col("TabCaption"));
  // A move is stored at once: pages 1 and 2 swap their OrderNo in the table, and Cancel does not
  // take that back.
  press("Down");
  // The unsaved caption travels with its row in the grid, while the table keeps 基本信息.
  EXPECT_EQ(grid->TextMatrix(2, col("TabCaption")), QStringLiteral("不要"));
  press("Cancel");
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(window.rebuilds, 0);
  EXPECT_EQ(pages(), (QStringList{QStringLiteral("1|2|基本信息|true"), QStringLiteral("2|1|家庭成员|true"),
                                  QStringLiteral("3|3|附件|false")}));

  // Showing it again reads the rows afresh, in their new order.
  open();
  EXPECT_EQ(grid->TextMatrix(1, col("TabCaption")), QStringLiteral("家庭成员"));
  grid->Select(1, col("TabCaption"));
  press("Up");  // already the first row
  // Page 2 goes from place 1 to 3 and the others close up: page 1 from 2 to 1, page 3 from 3 to 2.
  press("Bottom");
  EXPECT_EQ(pages(), (QStringList{QStringLiteral("1|1|基本信息|true"), QStringLiteral("2|3|家庭成员|true"),
                                  QStringLiteral("3|2|附件|false")}));
}

TEST_F(PropSetDialogTest, AFailedSaveIsReportedAndAsksForNoRebuild) {
  open();
  EXPECT_TRUE(edit(1, "TabCaption", QStringLiteral("新名")));
  // The rows are already in the grid, so taking the table away makes only the save fail.
  exec(*gDbSys, QStringLiteral("Alter Table TabPropInfo Rename To TabPropInfoOld"));
  // Only the start of the message is given, hence Contains; the text after the colon is not
  // compared.
  modal.answer(QStringLiteral("属性页设置保存失败："), vbOK, ModalDriver::Contains);
  press("OK");
  EXPECT_EQ(window.rebuilds, 0);
  EXPECT_TRUE(dlg.isVisible());  // the edits are still there to save
  EXPECT_EQ(grid->TextMatrix(1, col("TabCaption")), QStringLiteral("新名"));
  EXPECT_TRUE(errorLog().contains(QStringLiteral("dlgPropSet.SaveSetting"))) << errorLog().toStdString();

  exec(*gDbSys, QStringLiteral("Alter Table TabPropInfoOld Rename To TabPropInfo"));
  press("Apply");
  // The failed OK added nothing, so the count is 1 after the first save that succeeds.
  EXPECT_EQ(window.rebuilds, 1);
  EXPECT_EQ(rows(*gDbSys, QStringLiteral("Select TabCaption From TabPropInfo Where ID = 1")),
            QStringList{QStringLiteral("新名")});
}

// An unreadable page table is said, not shown as a module without pages.
TEST_F(PropSetDialogTest, AFailedLoadIsReported) {
  // Renamed before open(), so this time it is the load that fails.
  exec(*gDbSys, QStringLiteral("Alter Table TabPropInfo Rename To TabPropInfoOld"));
  modal.answer(QStringLiteral("属性页列表读取失败！"), vbOK);
  open();
  exec(*gDbSys, QStringLiteral("Alter Table TabPropInfoOld Rename To TabPropInfo"));
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
}

TEST_F(PropSetDialogTest, SetOpensTheGridSettingsForThePageGrid) {
  open();
  press("Set");
  QApplication::processEvents();
  auto* gridSet = dlg.findChild<dlgGridSet*>();
  ASSERT_TRUE(gridSet);
  // The settings dialog must take the grid type that was passed to Init, 112 by default.
  EXPECT_EQ(gridSet->EditedGridType(), 112);
  EXPECT_TRUE(gridSet->isVisible());
  EXPECT_FALSE(gridSet->isModal());
  gridSet->tbrTop_ButtonClick(QStringLiteral("cancel"));
}

// The grid settings dialog is owned by the main window but edits the page grid: it must go
// with the page dialog instead of being left pointing at a grid that no longer exists.
TEST_F(PropSetDialogTest, GridSettingsOverTheMainWindowCloseWithThePageDialog) {
  // Only Widget() matters here: it gives the settings dialogs a parent other than the page dialog,
  // so Qt's parent and child deletion alone would not remove them.
  struct MainStub : IMainWindow {
    bool OpenFile(int) override { return false; }
    void SetProgressOn(const QString&) override {}
    void SetProgressValue(int) override {}
    void SetProgressStep(int) override {}
    void SetProgressOff(const QString&) override {}
    QWidget* Widget() override { return &main; }
    QWidget main;
  } mainWindow;
  SetMainWindow(&mainWindow);
  {
    // Made on the heap so that the test can destroy it while the main window stub is still alive.
    auto* pages = new dlgPropSet;
    pages->Init(&window, 112, 17);
    pages->show();
    QApplication::processEvents();
    QAction* set = pages->findChild<QAction*>(QStringLiteral("Set"));
    ASSERT_TRUE(set);
    set->trigger();
    // A second press opens a second settings dialog instead of reusing the first, so both have to
    // be closed later.
    set->trigger();
    QApplication::processEvents();
    EXPECT_EQ(mainWindow.main.findChildren<dlgGridSet*>().size(), 2);
    delete pages;
  }
  // No events are processed after the delete, so the settings dialogs must be gone by the time the
  // page dialog's destructor returns.
  EXPECT_TRUE(mainWindow.main.findChildren<dlgGridSet*>().isEmpty());
  // The stub is a local object, so the global pointer to it is cleared before it goes out of
  // scope.
  SetMainWindow(nullptr);
}

TEST_F(PropSetDialogTest, EmptyModuleShowsNoRowsAndStillRebuilds) {
  exec(*gDbSys, QStringLiteral("Delete From TabPropInfo"));
  open();
  EXPECT_EQ(grid->Rows(), grid->FixedRows());
  // There is nothing to write and nothing was edited, but Apply asks the host for a rebuild all
  // the same.
  press("Apply");
  EXPECT_EQ(window.rebuilds, 1);
}

TEST_F(PropSetDialogTest, SortViewCheckBoxSwapsTheSortAndDisplayColumns) {
  // A grid type of its own, so that all the columns the check box switches exist and start out
  // visible.
  exec(*gDbSys, QStringLiteral("Insert Into GridList (GridType, ChineseName, SoftID, FixRows) Values (9112, 'P', 0, 1)"));
  int order = 0;
  for (const char* k : {"ID", "TabCaption", "TabVisible", "Width", "Format", "SqlNo"})
    exec(*gDbSys, QStringLiteral("Insert Into GridDisp (GridType, Key, Caption, Width, OrderNo, IsHidden) "
                                 "Values (9112, '%1', '%1', 900, %2, 0)")
                      .arg(QString::fromLatin1(k))
                      .arg(++order));
  open(9112);
  auto* chk = dlg.findChild<QCheckBox*>(QStringLiteral("chkSqlNo"));
  ASSERT_TRUE(chk);
  EXPECT_FALSE(grid->ColHidden(col("SqlNo")));  // as the grid type defines it until clicked
  chk->click();
  EXPECT_FALSE(grid->ColHidden(col("SqlNo")));
  EXPECT_TRUE(grid->ColHidden(col("Width")));
  EXPECT_TRUE(grid->ColHidden(col("Format")));
  chk->click();
  // The second click does not restore the starting state: SqlNo was visible as defined, but
  // unchecking hides it and brings Width and Format back.
  EXPECT_TRUE(grid->ColHidden(col("SqlNo")));
  EXPECT_FALSE(grid->ColHidden(col("Width")));
}

}  // namespace
