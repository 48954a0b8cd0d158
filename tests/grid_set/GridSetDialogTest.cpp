// The grid settings dialog on a real definition: loading, editing, moving, adding and deleting
// rows, applying (GridDisp/GridList rows, cache and caller grid) and cancelling.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "GridSetFixture.h"
#include "common/Vb.h"

namespace {

// Only the opening of the question, so it has to be matched with ModalDriver::Contains.
const QString kRowsDeleteQuestion = QStringLiteral("是否删除下列行？删除后数据将不可恢复：");

TEST_F(GridSetTest, LoadsTheDefinitionWithItsOptionsAndView) {
  auto dlg = open();
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("列设置[测试表][GridType=901]"));
  EXPECT_FALSE(dlg->cmbGrid->isEnabled());
  EXPECT_EQ(dlg->cmbGrid->currentText(), QStringLiteral("测试表T_GS GridType=901"));
  EXPECT_EQ(dlg->TableName(), QStringLiteral("T_GS"));
  // The rows stand in the stored order, and the tests find a row by its key through rowOf, not by
  // a fixed number, because moves and additions shift them.
  EXPECT_EQ(keys(*dlg), (QStringList{"ID", "Code", "Name", "Amount", "Memo"}));
  FlexGrid* g = dlg->grdCols;
  const int memo = rowOf(*dlg, QStringLiteral("Memo"));
  EXPECT_EQ(g->TextMatrix(memo, 0), QStringLiteral("5"));
  EXPECT_EQ(g->TextMatrix(memo, g->ColIndex(QStringLiteral("Caption"))), QStringLiteral("备注"));
  EXPECT_EQ(g->TextMatrix(memo, g->ColIndex(QStringLiteral("ID"))), QStringLiteral("9005"));
  // IsShow is the reverse of the stored IsHidden: a record with 0 there shows True here.
  EXPECT_EQ(g->TextMatrix(memo, g->ColIndex(QStringLiteral("IsShow"))), QStringLiteral("True"));
  EXPECT_EQ(g->TextMatrix(memo, g->ColIndex(QStringLiteral("SQLFlag"))), QStringLiteral("False"));
  EXPECT_TRUE(g->IsSubtotal(memo));
  EXPECT_EQ(dlg->txtRowHeigh->text(), QStringLiteral("300"));
  EXPECT_EQ(dlg->txtFixRows->text(), QStringLiteral("1"));
  // The column view: widths and types shown, the sort order hidden.
  EXPECT_FALSE(g->ColHidden(g->ColIndex(QStringLiteral("Width"))));
  EXPECT_TRUE(g->ColHidden(g->ColIndex(QStringLiteral("SqlNo"))));
  EXPECT_TRUE(g->ColHidden(g->ColIndex(QStringLiteral("SortMode"))));
  EXPECT_TRUE(g->ColHidden(g->ColIndex(QStringLiteral("Name"))));
  // Every control the captions and positions address carries its name.
  for (const char* name : {"cmbGrid", "txtRowHeigh", "txtFixRows", "txtFrozenCols", "chkWordWrap",
                           "txtFuncList", "cmdCheck", "chkShow", "chkSqlNo", "tbrTop", "grdCols"})
    EXPECT_NE(dlg->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
  // Filling the cells and setting the options during loading must not count as a user's edit.
  EXPECT_FALSE(dlg->IsChangeGrid);

  // Opened for the sort order, and switched by the check box.
  auto sortDlg = open(1);
  FlexGrid* s = sortDlg->grdCols;
  EXPECT_TRUE(s->ColHidden(s->ColIndex(QStringLiteral("Width"))));
  EXPECT_FALSE(s->ColHidden(s->ColIndex(QStringLiteral("SqlNo"))));
  EXPECT_FALSE(s->ColHidden(s->ColIndex(QStringLiteral("SortMode"))));
  sortDlg->chkSqlNo->setChecked(true);  // the sort order with the search flag
  EXPECT_FALSE(s->ColHidden(s->ColIndex(QStringLiteral("SqlNo"))));
  EXPECT_FALSE(s->ColHidden(s->ColIndex(QStringLiteral("SQLFlag"))));
  EXPECT_TRUE(s->ColHidden(s->ColIndex(QStringLiteral("Width"))));
  // Clearing the box hides SqlNo and SQLFlag and brings Width back, but does not touch SortMode,
  // which is why that column stays visible in this dialog and was hidden in the first.
  sortDlg->chkSqlNo->setChecked(false);
  EXPECT_FALSE(s->ColHidden(s->ColIndex(QStringLiteral("Width"))));
  EXPECT_TRUE(s->ColHidden(s->ColIndex(QStringLiteral("SqlNo"))));
  EXPECT_TRUE(s->ColHidden(s->ColIndex(QStringLiteral("SQLFlag"))));
  EXPECT_FALSE(s->ColHidden(s->ColIndex(QStringLiteral("SortMode"))));  // as opening left it
}

TEST_F(GridSetTest, ApplyWritesEditedRowsAndRebuildsTheCallerGrid) {
  auto dlg = open();
  ASSERT_TRUE(edit(*dlg, rowOf(*dlg, "Name"), "Caption", "姓名'号"));  // a quote goes in as text
  ASSERT_TRUE(edit(*dlg, rowOf(*dlg, "Amount"), "Width", "1500"));
  // Code was shown, so the toggle makes it not shown; it is stored as the 1 in the fourth part of
  // its line below.
  ASSERT_TRUE(toggle(*dlg, rowOf(*dlg, "Code"), "IsShow"));
  // The toolbar commands work on the current row, so Amount has to be selected before Top.
  dlg->grdCols->Select(rowOf(*dlg, "Amount"), 1);
  dlg->tbrTop_ButtonClick("Top");
  EXPECT_EQ(keys(*dlg), (QStringList{"Amount", "ID", "Code", "Name", "Memo"}));
  EXPECT_TRUE(dlg->IsChangeGrid);

  // Memo is a key without a field in T_GS, which makes the save show this notice. It is queued
  // first because the trigger returns only after the box has been answered.
  modal.answer(missingNotice("Memo"), vbOK);
  dlg->ToolButton("Apply")->trigger();

  // The order numbers follow the rows of the grid, so Amount, moved to the top, is 1 and the
  // former first row ID is 2.
  EXPECT_EQ(stored(), (QStringList{"Amount:金额:1500:0:1", "ID:编号:1000:0:2", "Code:编码:1000:1:3",
                                   "Name:姓名'号:1000:0:4", "Memo:备注:1000:0:5"}));
  // Sorted by record ID here, not by order number, so the mark on Memo can be read without regard
  // to the move.
  EXPECT_EQ(rows(*gDbSys, "Select [Key], DBNotExist From GridDisp Where GridType=901 Order By ID"),
            (QStringList{"ID|0", "Code|0", "Name|0", "Amount|0", "Memo|1"}));
  // The cache holds the new definition and the caller's grid follows it.
  const clsGridDispPtr disp = GridDispCache.Item(GridDispKey(kGsType));
  ASSERT_TRUE(disp);
  EXPECT_EQ(disp->Item(1)->key, QStringLiteral("Amount"));
  EXPECT_EQ(grid.ColKey(1), QStringLiteral("Amount"));
  EXPECT_EQ(grid.ColWidth(1), 1500);
  EXPECT_EQ(grid.TextMatrix(0, grid.ColIndex("Name")), QStringLiteral("姓名'号"));
  EXPECT_TRUE(grid.ColHidden(grid.ColIndex("Code")));
  EXPECT_EQ(dlg->result(), 0);  // Apply keeps the dialog open
}

TEST_F(GridSetTest, RowChangesAreStoredAtOnceAndCancelDropsOnlyCellEdits) {
  // Taken before the dialog opens, to compare with the options row after the cancel.
  const QStringList listBefore = rows(*gDbSys, "Select * From GridList Where GridType=901");
  auto dlg = open();
  FlexGrid* g = dlg->grdCols;
  // Add: stored at once after the current row, with the values a new column starts with.
  g->Select(rowOf(*dlg, "Name"), 1);
  dlg->tbrTop_ButtonClick("Add");
  // Add makes the new row the current one, so its index can be read back here.
  const int added = g->Row();
  EXPECT_EQ(added, rowOf(*dlg, "Name") + 1);
  const QString newId = g->TextMatrix(added, g->ColIndex("ID"));
  // The key starts empty, the width is 1000 and the alignment 1. The order number is 4 because the
  // row follows Name, which is third.
  EXPECT_EQ(rows(*gDbSys, "Select [Key], Width, Alignment, GridType, OrderNo From GridDisp Where ID=" + newId),
            QStringList{"|1000|1|901|4"});
  EXPECT_EQ(g->RowData(added).toString(), newId);
  bool shown = true;
  EXPECT_FALSE(vb::CBool(g->TextMatrix(added, g->ColIndex("IsShow")), &shown));  // starts as not shown
  // The new record is already in the table, so nothing waits for Apply and the flag stays clear.
  EXPECT_FALSE(dlg->IsChangeGrid);

  // Delete: the record goes and the others are renumbered.
  g->Select(rowOf(*dlg, "Memo"), 1);
  modal.answer(kRowsDeleteQuestion, vbYes, ModalDriver::Contains);
  dlg->tbrTop_ButtonClick("Delete");
  EXPECT_EQ(rows(*gDbSys, "Select Count(*) From GridDisp Where ID=9005"), QStringList{"0"});

  // Move: written at once.
  g->Select(rowOf(*dlg, "Amount"), 1);
  dlg->tbrTop_ButtonClick("Up");
  EXPECT_EQ(keys(*dlg), (QStringList{"ID", "Code", "Name", "Amount", ""}));
  EXPECT_EQ(rows(*gDbSys, "Select ID, OrderNo From GridDisp Where GridType=901 Order By OrderNo"),
            (QStringList{"9001|1", "9002|2", "9003|3", "9004|4", newId + "|5"}));
  EXPECT_FALSE(dlg->IsChangeGrid);

  // Cell edits and options wait for apply: cancel drops them, the row changes stay.
  ASSERT_TRUE(edit(*dlg, rowOf(*dlg, "Code"), "Caption", "改"));
  dlg->txtRowHeigh->setText("500");
  // Drops the caption and the row height entered just above. The count of 5 further down is the
  // five original records plus the added one minus Memo, since those two changes were written when
  // they were made.
  dlg->ToolButton("Cancel")->trigger();
  EXPECT_EQ(dlg->result(), int(QDialog::Rejected));
  EXPECT_EQ(rows(*gDbSys, "Select Caption From GridDisp Where ID=9002"), QStringList{"编码"});
  EXPECT_EQ(rows(*gDbSys, "Select * From GridList Where GridType=901"), listBefore);
  EXPECT_EQ(rows(*gDbSys, "Select Count(*) From GridDisp Where GridType=901"), QStringList{"5"});
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridSetTest, AnAddedRowIsWrittenLikeTheOthersOnApply) {
  auto dlg = open();
  dlg->grdCols->Select(rowOf(*dlg, "Code"), 1);
  dlg->tbrTop_ButtonClick("Add");
  const int added = dlg->grdCols->Row();
  // The added record has an empty key, so it gets one before the save.
  ASSERT_TRUE(edit(*dlg, added, "Key", "Name2"));
  ASSERT_TRUE(edit(*dlg, added, "Caption", "别名"));

  // Name2 has no field in T_GS either, and the notice lists the missing keys in row order, so it
  // comes before Memo.
  modal.answer(missingNotice("Name2,Memo"), vbOK);
  ASSERT_TRUE(dlg->ApplyGridSetting());
  // Stored after Code, not shown until the user ticks it; no second record for it.
  EXPECT_EQ(stored(), (QStringList{"ID:编号:1000:0:1", "Code:编码:1000:0:2", "Name2:别名:1000:1:3",
                                   "Name:名称:1000:0:4", "Amount:金额:1000:0:5", "Memo:备注:1000:0:6"}));
  // Six, not seven: the save updates the record that Add had inserted.
  EXPECT_EQ(rows(*gDbSys, "Select Count(*) From GridDisp Where GridType=901"), QStringList{"6"});
}

TEST_F(GridSetTest, AMoveThatCannotBeStoredPutsTheRowsBack) {
  // The trigger refuses a new order number for record 9003, which is Name. Moving Amount up from 4
  // to 3 needs Name to become 4, so the move cannot be completed.
  exec(*gDbSys, "CREATE TRIGGER gs_no_order BEFORE UPDATE OF OrderNo ON GridDisp WHEN NEW.ID = 9003 "
                "BEGIN SELECT RAISE(ABORT, 'order refused'); END");
  auto dlg = open();
  dlg->grdCols->Select(rowOf(*dlg, "Amount"), 1);
  modal.answer(QStringLiteral("新的排序没有保存，表格已恢复原来的顺序"), vbOK, ModalDriver::Contains);
  dlg->tbrTop_ButtonClick("Up");
  // Both the grid and the table must be back at the old order; a grid left in the new order would
  // no longer match what is stored.
  EXPECT_EQ(keys(*dlg), (QStringList{"ID", "Code", "Name", "Amount", "Memo"}));
  EXPECT_EQ(stored(), (QStringList{"ID:编号:1000:0:1", "Code:编码:1000:0:2", "Name:名称:1000:0:3",
                                   "Amount:金额:1000:0:4", "Memo:备注:1000:0:5"}));
  // The message ends with a general sentence that points to the error log for the details.
  EXPECT_TRUE(lastShown().text.endsWith(QStringLiteral("数据库拒绝了这条记录，详细原因已写入错误日志。"))) << lastShown().text.toStdString();
}

TEST_F(GridSetTest, DeleteRefusesWhenAnySelectedRowIsASystemColumn) {
  auto dlg = open();
  FlexGrid* g = dlg->grdCols;
  // Current row Amount, with Code selected as well.
  g->Select(rowOf(*dlg, "Amount"), 1);
  g->SetIsSelected(rowOf(*dlg, "Amount"), true);
  // Code is a system column and Amount is not. One such row in the selection refuses the whole
  // command, so Amount stays as well. The lower-case command name is accepted like "Delete"
  // elsewhere.
  g->SetIsSelected(rowOf(*dlg, "Code"), true);
  modal.answer(QStringLiteral("等字段为系统字段，不允许删除"), vbOK, ModalDriver::Contains);
  dlg->tbrTop_ButtonClick("delete");
  EXPECT_EQ(keys(*dlg), (QStringList{"ID", "Code", "Name", "Amount", "Memo"}));
  EXPECT_FALSE(dlg->IsChangeGrid);

  // Declining the question keeps the rows too.
  g->SetIsSelected(rowOf(*dlg, "Code"), false);
  modal.answer(kRowsDeleteQuestion, vbNo, ModalDriver::Contains);
  dlg->tbrTop_ButtonClick("delete");
  EXPECT_EQ(keys(*dlg).size(), 5);
}

TEST_F(GridSetTest, DuplicateKeysDifferingOnlyInCaseAreRefused) {
  auto dlg = open();
  // After this edit the last row has the key "code" beside the existing "Code". The rowOf call
  // below matches case exactly and so finds the last row, not the second.
  ASSERT_TRUE(edit(*dlg, rowOf(*dlg, "Memo"), "Key", "code"));
  ASSERT_TRUE(edit(*dlg, rowOf(*dlg, "code"), "Caption", "重复"));
  ASSERT_TRUE(edit(*dlg, rowOf(*dlg, "Amount"), "Caption", "总额"));
  modal.answer(QStringLiteral("编码【code】已经存在！重复编码将不能保持，请更改重复的编码使其唯一"), vbOK);
  // The save still succeeds: it skips the duplicate row with both its edits, while the new caption
  // of Amount is written.
  ASSERT_TRUE(dlg->ApplyGridSetting());
  EXPECT_EQ(lastShown().icon, vbExclamation);
  // The duplicate row keeps what it had; the others are written.
  EXPECT_EQ(stored(), (QStringList{"ID:编号:1000:0:1", "Code:编码:1000:0:2", "Name:名称:1000:0:3",
                                   "Amount:总额:1000:0:4", "Memo:备注:1000:0:5"}));
}

TEST_F(GridSetTest, OptionsAreWrittenEveryTimeAndGivenToTheCallerGrid) {
  const QStringList dispBefore = rows(*gDbSys, "Select * From GridDisp Where GridType=901 Order By ID");
  auto dlg = open();
  struct Case {
    const char* fixRows;
    const char* storedFix;
  } cases[] = {{"0", "1"}, {"", "1"}, {"abc", "1"}, {"2", "2"}};
  // No cell is edited in any round, yet the options must reach GridList each time. A fixed row
  // count of 0, an empty text and "abc" are all stored as 1; only "2" goes in as entered.
  for (const Case& c : cases) {
    dlg->txtFixRows->setText(QString::fromUtf8(c.fixRows));
    dlg->txtRowHeigh->setText("200");
    dlg->txtFrozenCols->setText("1");
    dlg->chkWordWrap->setChecked(true);
    dlg->txtFuncList->setText("amount=1 where code='a';");
    ASSERT_TRUE(dlg->ApplyGridSetting()) << c.fixRows;
    EXPECT_EQ(rows(*gDbSys, "Select RowHeight, FixRows, WordWrap, FrozenCols, FuncList From GridList Where GridType=901"),
              QStringList{QStringLiteral("200|%1|1|1|amount=1 where code='a';").arg(QString::fromUtf8(c.storedFix))})
        << c.fixRows;
  }
  EXPECT_EQ(dlg->txtFixRows->text(), QStringLiteral("2"));
  // The table keeps the 200 as typed, while the grid applies its own lower limit.
  EXPECT_EQ(grid.RowHeightMin(), 300);  // a stored 200 is too low for a grid
  EXPECT_TRUE(grid.WordWrap());
  // From the last round, which stored 2.
  EXPECT_EQ(grid.FixedRows(), 2);
  EXPECT_EQ(GridDispCache.Item(GridDispKey(kGsType))->GetFuncList(), QStringLiteral("amount=1 where code='a';"));
  // No cell was edited: the column rows are as they were.
  EXPECT_EQ(rows(*gDbSys, "Select * From GridDisp Where GridType=901 Order By ID"), dispBefore);
}

TEST_F(GridSetTest, AFailingStatementRollsTheWholeSaveBack) {
  // The trigger aborts the update that writes the caption "boom". Code comes before Amount in row
  // order, so the failure falls on the later of the two edited rows.
  exec(*gDbSys, "CREATE TRIGGER gs_refuse BEFORE UPDATE ON GridDisp WHEN NEW.Caption = 'boom' "
                "BEGIN SELECT RAISE(ABORT, 'caption refused'); END");
  const QStringList before = snapshot();
  auto dlg = open();
  dlg->txtRowHeigh->setText("450");
  ASSERT_TRUE(edit(*dlg, rowOf(*dlg, "Code"), "Caption", "first"));
  ASSERT_TRUE(edit(*dlg, rowOf(*dlg, "Amount"), "Caption", "boom"));
  modal.answer(QStringLiteral("表格设置保存失败"), vbOK, ModalDriver::Contains);
  EXPECT_FALSE(dlg->ApplyGridSetting());
  EXPECT_TRUE(lastShown().text.contains(QStringLiteral("caption refused")));
  // The whole snapshot must match, so neither the new row height nor the valid caption of Code may
  // remain after the failure.
  EXPECT_EQ(snapshot(), before);

  // OK does not close the dialog on a failed save, so the edits are not lost.
  modal.answer(QStringLiteral("表格设置保存失败"), vbOK, ModalDriver::Contains);
  // The same save runs again behind OK. The result stays 0, meaning the dialog was neither
  // accepted nor rejected, and the caption typed by the user is still in the grid.
  dlg->tbrTop_ButtonClick("OK");
  EXPECT_EQ(dlg->result(), 0);
  EXPECT_EQ(dlg->grdCols->TextMatrix(rowOf(*dlg, "Amount"), dlg->grdCols->ColIndex("Caption")),
            QStringLiteral("boom"));
}

TEST_F(GridSetTest, NonAdministratorsAreRefused) {
  clsPerm refused;
  refused.PermString = QStringLiteral("X");
  // Replaces the entry for this one right with a refusing one before the dialog is loaded.
  mdlRights::UserPermDict().insert(QStringLiteral("0K1249"), refused);
  // Built here and not through open(), so that the value returned by Load can be checked. Init has
  // to come first, as it hands over the grid and its type.
  dlgGridSet dlg;
  dlg.Init(&grid, kGsType, 0, nullptr);
  modal.answer(mdlRights::AdminOnlyText(), vbOK);
  EXPECT_FALSE(dlg.Load());
  EXPECT_EQ(lastShown().icon, vbExclamation);
  // Only the fixed rows are there: the refusal comes before any column row is filled in.
  EXPECT_EQ(dlg.grdCols->Rows(), dlg.grdCols->FixedRows());
}

TEST_F(GridSetTest, OnlyAdministratorsSetTheSearchFlag) {
  // Opened while the rights still allow it. The refusal further down shows that the search flag's
  // right is looked up at the time of the edit, not remembered from loading.
  auto dlg = open();
  // The rights change while the dialog is open (another login's rights reloaded).
  clsPerm refused;
  refused.PermString = QStringLiteral("X");
  mdlRights::UserPermDict().insert(QStringLiteral("0K1073"), refused);
  modal.answer(QStringLiteral("只有管理员权限才能设置查询标志！"), vbOK);
  EXPECT_FALSE(toggle(*dlg, rowOf(*dlg, "Code"), "SQLFlag"));
  EXPECT_EQ(dlg->grdCols->TextMatrix(rowOf(*dlg, "Code"), dlg->grdCols->ColIndex("SQLFlag")), QStringLiteral("False"));
  EXPECT_FALSE(dlg->IsChangeGrid);  // a refused edit changes nothing
  // Other cells still edit; ID and Name refuse editing.
  EXPECT_FALSE(edit(*dlg, rowOf(*dlg, "Code"), "ID", "5"));
  modal.answer(QStringLiteral("请输入数字！"), vbOK);
  EXPECT_FALSE(edit(*dlg, rowOf(*dlg, "Code"), "Width", "wide"));
  EXPECT_FALSE(dlg->IsChangeGrid);
  // The first accepted edit, and so the first one to set the change flag.
  EXPECT_TRUE(edit(*dlg, rowOf(*dlg, "Code"), "Width", "800"));
  EXPECT_TRUE(dlg->IsChangeGrid);
}

TEST_F(GridSetTest, HidingNotShownColumnsAndRememberingTheChoice) {
  // Record 9004 is Amount, the only row that the check box should hide.
  exec(*gDbSys, "Update GridDisp Set IsHidden=1 Where ID=9004");
  {
    // The inner block ends the first dialog before the second is opened, so the ticked box seen
    // there must come from what was stored.
    auto dlg = open();
    FlexGrid* g = dlg->grdCols;
    const int amount = rowOf(*dlg, "Amount");
    EXPECT_EQ(g->TextMatrix(amount, g->ColIndex("IsShow")), QStringLiteral("False"));
    dlg->chkShow->setChecked(true);
    EXPECT_TRUE(g->RowHidden(amount));
    EXPECT_FALSE(g->RowHidden(rowOf(*dlg, "Code")));
    dlg->chkShow->setChecked(false);
    EXPECT_FALSE(g->RowHidden(amount));
    dlg->chkShow->setChecked(true);
    // The choice is kept although the dialog is cancelled, unlike cell edits and grid options.
    dlg->ToolButton("Cancel")->trigger();
  }
  auto again = open();
  EXPECT_TRUE(again->chkShow->isChecked());
}

TEST_F(GridSetTest, FormulaCheckReportsWithoutChangingData) {
  // Gives the check a record that the formula could change: run for good, amount+1 would turn the
  // 5 into 6.
  exec(*gSys.DB, "Insert Into T_GS (ID, Code, Amount) Values (-1, 'x', 5)");
  auto dlg = open();
  dlg->txtFuncList->setText("amount=amount+1;");
  modal.answer(QStringLiteral("公式完全正确"), vbOK);
  dlg->cmdCheck->click();
  EXPECT_EQ(lastShown().icon, vbInformation);
  EXPECT_EQ(rows(*gSys.DB, "Select Amount From T_GS Where ID=-1"), QStringList{"5"});

  // The first formula is valid and the second names a field that T_GS lacks. The message must name
  // nosuch and leave the valid one out, so the user sees just the formula that failed.
  dlg->txtFuncList->setText("amount=1;nosuch=2;");
  modal.answer(QStringLiteral("公式有错误：请仔细检查"), vbOK, ModalDriver::Contains);
  dlg->cmdCheck->click();
  EXPECT_TRUE(lastShown().text.contains(QStringLiteral("nosuch")));
  EXPECT_FALSE(lastShown().text.contains(QStringLiteral("amount=1 ")));
  EXPECT_EQ(lastShown().icon, vbExclamation);
}

}  // namespace
