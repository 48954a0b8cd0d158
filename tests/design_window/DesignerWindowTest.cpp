// The layout designer window on the shipped personnel layout: opening it, raster edits stored
// (or put back when refused), derived layouts in group mode, the preview, the formula page and
// the report templates; and the personnel form rebuilt from what was edited.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>

#include "design/dlgDBStyle.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "grid/GridDispCache.h"
#include "input/dlgInputEx.h"
#include "lists/mdlCmbList.h"
#include "platform/ui/FlexGrid.h"
#include "rights/mdlRights.h"
#include "support/DialogFixture.h"
#include "support/TestRights.h"
#include "system/SysSetting.h"

namespace {

// Drives the designer dialog through its own grids, buttons and menus, then reads the database to
// see what was stored. Each test hands its steps to design(), which opens layout 7001 and runs
// them while the dialog is up; the checks after design() see what is left once it has closed.
// Expected message boxes are queued in modal before the step that raises them. Rights, the grid
// display cache, gSoftID and gSys are global state, so the fixture sets them up before every test.
class DesignerWindowTest : public DialogTest {
 protected:
  // Being a constructor and not SetUp(), this runs after DialogTest's constructor but before any
  // SetUp().
  DesignerWindowTest() {
    mdlRights::ResetRights();
    mdlGridEx::ResetGridDispCache();
    gSoftID = 17;
    gSys.CfgVer = 7;
    gSys.UserName = QStringLiteral("admin");
    mdlSystem::InitSysComboList(gSys.DB.get());
  }
  // Rights refused and grid settings cached by a test would otherwise reach whichever fixture runs
  // next in the same process.
  ~DesignerWindowTest() override {
    mdlGridEx::ResetGridDispCache();
    mdlRights::ResetRights();
  }

  // Opens the designer on the personnel layout and works it while it is shown.
  qint32 design(const std::function<void(dlgDBStyle*)>& work, const std::function<void(dlgDBStyle&)>& setUp = {}) {
    dlgDBStyle dlg;
    dlg.InitEx(7001, 17, QStringLiteral("DBTblDftRpt"));
    // Runs after InitEx and before the dialog is shown, which is where the group mode test calls
    // SetGroupType.
    if (setUp) setUp(dlg);
    // Has to be queued first, because ShowModal returns only when the dialog is done. Capturing
    // work by reference is fine for the same reason: design() is still on the stack when it runs.
    modal.answerDialog(QStringLiteral("dlgDBStyle"), [&](QDialog* d) {
      work(static_cast<dlgDBStyle*>(d));
      return d->result();
    });
    ShowModal(&dlg);
    // The dialog's own answer, read before dlg is destroyed. The tests see 1 after OK and 2 after
    // Close.
    return dlg.mRet;
  }
  // Edits a raster cell as the grid's editor does: opened, text given, committed.
  static void edit(FlexGrid* g, int row, int col, const QString& text) {
    g->Select(row, col);
    // ASSERT leaves only edit(), not the calling test, so a cell that refuses editing is reported
    // with its row and column and the caller carries on.
    ASSERT_TRUE(g->EditCell()) << row << "," << col;
    g->SetEditText(text);
    // The commit is what sets off the store, so a message expected from it must be queued before
    // edit() is called.
    g->FinishEditing(false);
  }
  // Finds a layout by the ID kept in the row data, skipping the header rows. -1 means the layout
  // is not listed, which the tests also use to prove a deletion.
  static int rowOf(FlexGrid* g, qint32 id) {
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (g->RowData(r).toInt() == id) return r;
    return -1;
  }
  // Gives one string per stored row, its columns joined with "|": Tel on row 14, column 6 reads
  // "14|6|电话". A removed field gives an empty list, and a field stored twice would give two
  // strings, so comparing the whole list catches both.
  QStringList field(const char* code) {
    return testdb::Rows(*gDbSys, QStringLiteral("Select Row, Col, Title From DBTblField Where ObjID=7001 And Code='%1'")
                                     .arg(QLatin1String(code)));
  }

  // googletest builds a new fixture for each test, so no queued answer carries over to the next
  // one.
  ModalDriver modal;
};

TEST_F(DesignerWindowTest, OnlyAdministratorsGetTheWindow) {
  for (const int item : {1073, 1249}) {
    SCOPED_TRACE(item);
    // Clears the refusal of the previous round, so each of the two rights is shown to be enough on
    // its own to keep the window from loading.
    mdlRights::ResetRights();
    RefuseOper(item, 1);
    modal.answer(mdlRights::AdminOnlyText(), vbOK);
    // Starts as true so that the test also fails if the dialog is never shown and the lambda never
    // runs.
    bool loaded = true;
    design([&](dlgDBStyle* d) { loaded = d->cmbType->count() > 0; });
    EXPECT_FALSE(loaded);
  }
}

TEST_F(DesignerWindowTest, OpensOnTheLayoutAndStoresRasterEditsAtOnce) {
  const qint32 ret = design([&](dlgDBStyle* d) {
    EXPECT_EQ(d->mlngSelObj, 7001);
    EXPECT_EQ(d->grdPage->RowData(d->grdPage->Row()).toInt(), 7001);
    EXPECT_EQ(d->mstrTblName, QStringLiteral("RS_Employee"));
    FlexGrid* g = d->grdField;
    // Three column pairs, fifteen rows, the fields where they are stored.
    EXPECT_EQ(g->Cols(), 7);
    // Column 0 is followed by pairs of title and content: pair n has its title in column 2n-1 and
    // its content in column 2n. Pair 3 is thus columns 5 and 6, which makes 7 columns in all.
    EXPECT_EQ(g->ColKey(5), QStringLiteral("Title3"));
    EXPECT_EQ(g->TextMatrix(9, 1), QStringLiteral("电话"));
    EXPECT_EQ(g->TextMatrix(0, 6), QStringLiteral("内容3"));

    // Tel moves from row 9, pair 1 to row 14, pair 3; MobileTel goes.
    edit(g, 9, 2, QString());
    // Tel was cleared from its old cell first; placed while still standing there, it would be in
    // the raster twice.
    edit(g, 14, 6, QStringLiteral("@电话"));
    EXPECT_EQ(g->TextMatrix(14, 6), QStringLiteral("@电话"));
    // Only the content cell keeps the "@". The title cell beside it, like the stored Title, has
    // the plain text.
    EXPECT_EQ(g->TextMatrix(14, 5), QStringLiteral("电话"));
    // The field sheet shows the moved field, and nothing once a field is gone.
    EXPECT_EQ(d->grdPropEx->TextMatrix(3, 3), QStringLiteral("Tel"));
    edit(g, 9, 4, QString());
    EXPECT_EQ(d->grdPropEx->Rows(), 1);

    // A refused store puts the cell back and says so.
    exec(*gDbSys, QStringLiteral("Create Trigger refuse_it Before Insert On DBTblField Begin Select Raise(Abort, 'refused'); End"));
    // The trigger stops inserts only, so it is the placing of a field that fails here, not the
    // clearing of a cell.
    modal.answer(QStringLiteral("保存失败,错误信息："), vbOK, ModalDriver::Contains);
    edit(g, 15, 2, QStringLiteral("@电话"));
    EXPECT_EQ(g->TextMatrix(15, 2), QString());
    // The cell's data must be rolled back along with its text, or the raster would still hold a
    // field the table does not have.
    EXPECT_EQ(g->Cell(flexcpData, 15, 2), QVariant());
    // Dropped before the next edit, so that the refusal there comes from the text and not from the
    // database.
    exec(*gDbSys, QStringLiteral("Drop Trigger refuse_it"));

    // A text that names no field stores nothing and leaves the cell.
    modal.answer(QStringLiteral("[电报]不是可选的字段，请从列表中选择！"), vbOK);
    edit(g, 15, 2, QStringLiteral("电报"));
    EXPECT_EQ(g->TextMatrix(15, 2), QString());

    d->tbrToolBar_ButtonClick(QStringLiteral("OK"));
  });
  EXPECT_EQ(ret, 1);
  EXPECT_EQ(field("Tel"), QStringList{QStringLiteral("14|6|电话")});
  EXPECT_EQ(field("MobileTel"), QStringList());
  // field() does not select RowCount, so the value given to the newly placed row is checked
  // separately.
  EXPECT_EQ(testdb::Scalar(*gDbSys, QStringLiteral("Select RowCount From DBTblField Where Code='Tel' And ObjID=7001")).toInt(), 1);
}

TEST_F(DesignerWindowTest, TheRasterShowsEveryStoredFieldAndEveryRowAskedFor) {
  struct Case {
    int rows, cols;   // the layout's Rows and Cols
    // The grid is as large as the layout asks or as its fields need, whichever is more, plus the
    // header row and column 0. Rows 20 gives 21; Rows 5 gives 14, because a field stands on row
    // 13; Cols 3 or 4 still gives 7, because a field stands in column 6.
    int gridRows, gridCols;
  };
  // Fields stand on rows 1 to 13 and in the third pair (Col 6).
  for (const Case& c : {Case{20, 6, 21, 7}, Case{5, 6, 14, 7}, Case{15, 4, 16, 7}, Case{15, 3, 16, 7}}) {
    SCOPED_TRACE(QStringLiteral("Rows %1 Cols %2").arg(c.rows).arg(c.cols).toStdString());
    // Written before the window opens, as the raster is built from the stored layout on opening.
    exec(*gDbSys, QStringLiteral("Update DBTblList Set Rows=%1, Cols=%2 Where ID=7001").arg(c.rows).arg(c.cols));
    design([&](dlgDBStyle* d) {
      EXPECT_EQ(d->grdField->Rows(), c.gridRows);
      EXPECT_EQ(d->grdField->Cols(), c.gridCols);
      EXPECT_EQ(d->grdField->TextMatrix(1, 6), QStringLiteral("ImgUrl"));
      d->tbrToolBar_ButtonClick(QStringLiteral("Close"));
    });
  }
}

TEST_F(DesignerWindowTest, OkStaysOpenWhileAFieldStandsTwice) {
  modal.answer(QStringLiteral("设计出现重复字段,请根据提示信息修改"), vbOK, ModalDriver::Contains);
  bool stillOpen = false;
  const qint32 ret = design([&](dlgDBStyle* d) {
    // 姓名 already stands on row 1, column 4. The raster takes the second placing without a message;
    // the duplicate is reported only when OK is pressed.
    edit(d->grdField, 15, 2, QStringLiteral("@姓名"));
    d->tbrToolBar_ButtonClick(QStringLiteral("OK"));
    stillOpen = d->isVisible();
    d->tbrToolBar_ButtonClick(QStringLiteral("Close"));
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(ret, 2);
  // Entry 0 is the designer itself, so entry 1 is the message. It names the first of the two
  // places.
  EXPECT_TRUE(modal.shown()[1].text.contains(QStringLiteral("在第[1行，第4列]字段[Name姓名] ！")));
}

TEST_F(DesignerWindowTest, GroupModeAddsDerivedLayoutsAndNeverRemovesTheBase) {
  modal.answer(QStringLiteral("是否删除下列行？"), vbYes, ModalDriver::Contains);
  design(
      [&](dlgDBStyle* d) {
        EXPECT_TRUE(d->lblMsg->isVisibleTo(d));
        EXPECT_FALSE(d->cmbType->isVisibleTo(d));
        d->ShowPopupMenu(0);
        ASSERT_TRUE(d->mPopup);
        QStringList captions;
        for (QAction* a : d->mPopup->actions()) captions << a->text();
        EXPECT_EQ(captions, (QStringList{QStringLiteral("显示隐藏列"), QStringLiteral("增加录入界面样式")}));
        // Command 6 adds one derived layout each time. The two get 700101 and 700102, the base's
        // 7001 followed by a two-digit count.
        d->CmdBars_Execute(6);
        d->CmdBars_Execute(6);
        FlexGrid* g = d->grdPage;
        const int first = rowOf(g, 700101), second = rowOf(g, 700102);
        // Stops the lambda here if a layout was not added, since -1 must not be passed on as a
        // row.
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        EXPECT_EQ(g->RowOutlineLevel(first), 1);
        // The selection moves to the layout added last.
        EXPECT_EQ(d->mlngSelObj, 700102);
        // Both derived layouts and the base selected: the base stays.
        g->SetSelectionMode(flexSelectionListBox);
        for (int r : {rowOf(g, 7001), first, second}) g->SetIsSelected(r, true);
        d->ShowPopupMenu(0);
        // The third entry, for deleting, appears only now that derived layouts are selected.
        EXPECT_EQ(d->mPopup->actions().size(), 3);
        d->CmdBars_Execute(7);
        EXPECT_EQ(rowOf(g, 700101), -1);
        EXPECT_EQ(rowOf(g, 700102), -1);
        EXPECT_GT(rowOf(g, 7001), 0);
        d->tbrToolBar_ButtonClick(QStringLiteral("Close"));
      },
      [](dlgDBStyle& d) { d.SetGroupType(7001, 0, QStringLiteral("人事部")); });
  // Looks for children through ParentID as well, so a derived layout left in the table would show
  // up even though the grid no longer lists it.
  EXPECT_EQ(testdb::Column(*gDbSys, QStringLiteral("Select ID From DBTblList Where ID=7001 Or ParentID=7001")),
            QStringList{QStringLiteral("7001")});
  EXPECT_EQ(testdb::Scalar(*gDbSys, QStringLiteral("Select Count(*) From DBTblField Where ObjID=7001")).toInt(), 29);
  // Grid settings are stored under the layout's ID in GridType, so deleting a layout has to take
  // these rows along.
  EXPECT_EQ(testdb::Scalar(*gDbSys, QStringLiteral("Select Count(*) From GridDisp Where GridType In (700101, 700102)")).toInt(), 0);
}

TEST_F(DesignerWindowTest, ARecordSavedInThePreviewIsNotKept) {
  // Queued ahead of the designer, although it opens later from within it; the dialog name tells
  // the driver which steps belong to which window.
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    auto* form = static_cast<dlgInputEx*>(d);
    form->mCtrlItems->GetItem(QStringLiteral("Code"))->SetText(QStringLiteral("YG9999"));
    form->mCtrlItems->GetItem(QStringLiteral("Name"))->SetText(QStringLiteral("试用"));
    form->mCtrlItems->GetItem(QStringLiteral("ZZState"))->SetText(QStringLiteral("在职"));
    form->TopButton(QStringLiteral("OK"))->trigger();
    // Saved while the form is open, as the user tries it out.
    EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select Count(*) From RS_Employee Where Code='YG9999'")).toInt(), 1);
    return d->result();
  });
  design([&](dlgDBStyle* d) {
    QAction* preview = d->tbrToolBar->findChild<QAction*>(QStringLiteral("PrintPreview"));
    ASSERT_TRUE(preview && preview->isVisible());
    preview->trigger();
    d->tbrToolBar_ButtonClick(QStringLiteral("Close"));
  });
  // Taken with the count of 1 inside the form, this shows that the record was really written and
  // then undone, not merely refused.
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select Count(*) From RS_Employee Where Code='YG9999'")).toInt(), 0);
}

TEST_F(DesignerWindowTest, UnsavedFormulasAreNotLostAndAreChecked) {
  exec(*gDbSys, QStringLiteral("Update DBTblList Set FuncList='Age=WorkYears+20;' Where ID=7001"));
  design([&](dlgDBStyle* d) {
    EXPECT_EQ(d->txtFuncList->toPlainText(), QStringLiteral("Age=WorkYears+20;"));
    // Nope names no field of the layout, so the check must report it.
    d->txtFuncList->setPlainText(QStringLiteral("Age=WorkYears+Nope;"));
    modal.answer(QStringLiteral("公式有误："), vbOK, ModalDriver::Contains);
    d->cmdCheck->click();
    d->txtFuncList->setPlainText(QStringLiteral("Age=WorkYears*2;"));
    modal.answer(QStringLiteral("公式检查通过！"), vbOK);
    // A passed check does not store the formula, which is why Close still asks about it below.
    d->cmdCheck->click();
    // Leaving with the edit asks; Cancel stays, Yes saves.
    modal.answer(QStringLiteral("计算公式已修改，是否保存？"), vbCancel);
    d->tbrToolBar_ButtonClick(QStringLiteral("Close"));
    EXPECT_TRUE(d->isVisible());
    modal.answer(QStringLiteral("计算公式已修改，是否保存？"), vbYes);
    // Yes leads to a second box confirming the save, so two answers are needed for this one click.
    modal.answer(QStringLiteral("保存成功！"), vbOK);
    d->tbrToolBar_ButtonClick(QStringLiteral("Close"));
  });
  EXPECT_EQ(testdb::Scalar(*gDbSys, QStringLiteral("Select FuncList From DBTblList Where ID=7001")).toString(),
            QStringLiteral("Age=WorkYears*2;"));
}

TEST_F(DesignerWindowTest, AnExistingTemplateIsReplacedOnlyAfterYes) {
  gSet.DftPathRpt = install.file(QStringLiteral("Report"));
  exec(*gDbSys, QStringLiteral("Update DBTblList Set ParentPath='staff' Where ID=7001"));
  // The target is built from DftPathRpt, the layout's ParentPath and the chosen file's base name
  // with the ending .tab: 卡片.rpt becomes Report/staff/卡片.tab.
  const QString target = install.file(QStringLiteral("Report/staff/卡片.tab"));
  QDir().mkpath(install.file(QStringLiteral("Report/staff")));
  // The QFile closes when the lambda returns, so the bytes are on disk before the dialog looks at
  // them.
  const auto write = [](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  write(target, "old");
  const QString chosen = install.file(QStringLiteral("卡片.rpt"));
  write(chosen, "new");
  // Reads the file afresh on each call. A missing file gives empty bytes, which match neither
  // "old" nor "new".
  const auto content = [&] {
    QFile f(target);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  design([&](dlgDBStyle* d) {
    FlexGrid* g = d->grdProp;
    ASSERT_EQ(g->Rows(), 3);
    const int fileCol = g->ColIndex(QStringLiteral("FileName"));
    modal.answerFile(QString(), chosen);
    modal.answer(QStringLiteral("路径下已经存在文件[卡片]"), vbNo, ModalDriver::Contains);
    emit g->CellButtonClick(1, fileCol);
    EXPECT_EQ(content(), QByteArray("old"));
    // After No, the name in the grid must stay as well as the file, or the list would point to a
    // template that was not taken.
    EXPECT_EQ(g->TextMatrix(1, fileCol), QStringLiteral("员工档案卡"));
    modal.answerFile(QString(), chosen);
    modal.answer(QStringLiteral("路径下已经存在文件[卡片]"), vbYes, ModalDriver::Contains);
    emit g->CellButtonClick(1, fileCol);
    EXPECT_EQ(content(), QByteArray("new"));
    EXPECT_EQ(g->TextMatrix(1, fileCol), QStringLiteral("卡片"));
    d->tbrToolBar_ButtonClick(QStringLiteral("Close"));
  });
  // 700101 is a row of DBTblDftRpt here, a report template, not the derived layout with the same
  // number in the group mode test.
  EXPECT_EQ(testdb::Scalar(*gDbSys, QStringLiteral("Select FileName From DBTblDftRpt Where ID=700101")).toString(),
            QStringLiteral("卡片"));
}

TEST_F(DesignerWindowTest, ARefusedSettingKeepsTheStoredValueInTheList) {
  design([&](dlgDBStyle* d) {
    FlexGrid* g = d->grdPage;
    const int row = g->Row();
    const int rows = g->ColIndex(QStringLiteral("Rows"));
    modal.answer(QStringLiteral("保存失败,错误信息："), vbOK, ModalDriver::Contains);
    // Not a number, so the store is refused and the cell goes back to the stored 15.
    edit(g, row, rows, QStringLiteral("twelve"));
    EXPECT_EQ(g->TextMatrix(row, rows), QStringLiteral("15"));
    edit(g, row, rows, QStringLiteral("16"));
    EXPECT_EQ(g->TextMatrix(row, rows), QStringLiteral("16"));
    // Opening and leaving a cell unchanged asks nothing, also where the cell shows "True".
    const int autoCode = g->ColIndex(QStringLiteral("AutoCode"));
    edit(g, row, autoCode, g->TextMatrix(row, autoCode));
    EXPECT_EQ(g->TextMatrix(row, autoCode), QStringLiteral("True"));
    // The raster offers the new row at once after a reload of the layout.
    d->LoadLayoutRaster(7001);
    // The 16 rows just stored plus the header row.
    EXPECT_EQ(d->grdField->Rows(), 17);
    d->tbrToolBar_ButtonClick(QStringLiteral("Close"));
  });
  EXPECT_EQ(testdb::Scalar(*gDbSys, QStringLiteral("Select Rows From DBTblList Where ID=7001")).toInt(), 16);
}

}  // namespace
