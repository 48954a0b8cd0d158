#include <QLabel>

#include "dictionaries_dictgrp/TypeSetExFixture.h"
#include "platform/ui/ModalSeam.h"
#include "support/TestRights.h"

TEST_F(TypeSetExTest, LoadsTheListsGroupsAndTheFirstGroupsItems) {
  auto dlg = open();
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("工资帐套设置"));
  EXPECT_EQ(dlg->mstrTableName, QStringLiteral("GZ_ZTDetail"));
  EXPECT_EQ(dlg->mstrTableGroup, QStringLiteral("GZ_ZTB"));
  EXPECT_EQ(dlg->mlngMsgID, 1246);
  EXPECT_TRUE(dlg->lblMsg->text().startsWith(QStringLiteral("注意:ID,EmpID,CurMonQJDays")));
  FlexGrid* groups = dlg->grdLeft;
  ASSERT_EQ(groups->Rows() - groups->FixedRows(), 2);
  EXPECT_EQ(cell(groups, 1, "Name"), QStringLiteral("行政帐套"));
  // The first account set is chosen: its columns show, in OrderNo order, with their pick text.
  EXPECT_EQ(dlg->mlngCurTypeID, 1);
  FlexGrid* page = dlg->ActivePage();
  ASSERT_EQ(page->Rows() - page->FixedRows(), 3);
  EXPECT_EQ(cell(page, 2, "CodeName"), QStringLiteral("JBGZ_基本工资"));
  // The pick list offers the salary sheet's columns, the column lists their fixed entries.
  EXPECT_TRUE(dlg->mstrPickList.startsWith(QStringLiteral("|ID_ID|EmpCode_工号|EmpMan_姓名|")));
  EXPECT_EQ(page->ColComboList(page->ColIndex(QStringLiteral("CodeName"))), dlg->mstrPickList);
  EXPECT_EQ(page->ColComboList(page->ColIndex(QStringLiteral("TypeF"))),
            QStringLiteral("|#2;文本项目|#0;工资项目|#1;计算项目|#-1;所得税项目"));

  // Another row of the group grid chooses that account set.
  groups->Select(2, groups->ColIndex(QStringLiteral("Name")));
  EXPECT_EQ(dlg->mlngCurTypeID, 2);
  ASSERT_EQ(page->Rows() - page->FixedRows(), 1);
  EXPECT_EQ(cell(page, 1, "Code"), QStringLiteral("JJ"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(TypeSetExTest, UnknownListLeavesTheWindowEmptyAndRefusedViewClosesIt) {
  auto dlg = open(999);
  EXPECT_TRUE(dlg->mstrTableName.isEmpty());
  EXPECT_EQ(dlg->grdLeft->Rows(), dlg->grdLeft->FixedRows());
  // Item commands without tables do nothing and raise nothing.
  dlg->tbrTop_ButtonClick(QStringLiteral("Add"));
  dlg->CmdBars_Execute(0, 1);
  EXPECT_EQ(items(0), QStringList());

  RefuseOper(1246, 1);
  ModalDriver modal;
  modal.answer(mdlRights::DenialText(), vbOK);
  dlgTypeSetEx refused;
  refused.Init(261, gSys.DB, 0);
  EXPECT_FALSE(refused.Load());
  EXPECT_EQ(refused.grdLeft->Rows(), refused.grdLeft->FixedRows());
}

TEST_F(TypeSetExTest, GroupsAreAddedRenamedAndDeletedWithTheirItems) {
  auto dlg = open();
  FlexGrid* groups = dlg->grdLeft;
  groups->Select(2, groups->ColIndex(QStringLiteral("Name")));
  dlg->tbrGroup_ButtonClick(QStringLiteral("Add"));
  EXPECT_EQ(rows("Select ID, Name From GZ_ZTB Order By ID"),
            (QStringList{"1|行政帐套", "2|车间帐套", "3|"}));
  const int added = groups->FindRow(QStringLiteral("3"), 1, groups->ColIndex(QStringLiteral("ID")));
  ASSERT_GT(added, 0);
  EXPECT_TRUE(edit(groups, added, "Name", QStringLiteral("销售部'帐套")));
  EXPECT_EQ(rows("Select Name From GZ_ZTB Where ID=3"), QStringList{"销售部'帐套"});

  // Deleting the workshop set takes its columns with it; the others stay.
  groups->Select(2, 1);
  {
    ModalDriver modal;
    modal.answer(QStringLiteral("是否删除下列行？"), vbYes, ModalDriver::Contains);
    dlg->tbrGroup_ButtonClick(QStringLiteral("Delete"));
  }
  EXPECT_EQ(rows("Select ID From GZ_ZTB Order By ID"), (QStringList{"1", "3"}));
  EXPECT_EQ(items(2), QStringList());
  EXPECT_EQ(items(1).size(), 3);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TypeSetExTest, ItemsAreAddedCopiedRenamedAndDeleted) {
  auto dlg = open();
  FlexGrid* page = dlg->ActivePage();
  page->Select(3, 1);
  dlg->tbrTop_ButtonClick(QStringLiteral("AddSame"));
  // The copy follows the row above it: its code and name counted on by one.
  EXPECT_EQ(items(1), (QStringList{"EmpMan|姓名", "JBGZ|基本工资", "A01|补贴01", "A02|补贴02"}));
  EXPECT_EQ(cell(page, page->Row(), "Code"), QStringLiteral("A02"));

  dlg->tbrTop_ButtonClick(QStringLiteral("Add"));
  EXPECT_EQ(rows("Select Count(*) From GZ_ZTDetail Where ObjID=1"), QStringList{"5"});
  const int added = rowOf(page, "ID", QStringLiteral("6"));
  ASSERT_GT(added, 0);
  EXPECT_TRUE(edit(page, added, "Name", QStringLiteral("交通补贴")));
  EXPECT_TRUE(edit(page, added, "Code", QStringLiteral("A03")));
  EXPECT_EQ(rows("Select Code, Name From GZ_ZTDetail Where ID=6"), QStringList{"A03|交通补贴"});

  selectOnly(page, {added, rowOf(page, "Code", QStringLiteral("A02"))});
  {
    ModalDriver modal;
    modal.answer(QStringLiteral("是否删除下列行？"), vbYes, ModalDriver::Contains);
    dlg->tbrTop_ButtonClick(QStringLiteral("Delete"));
  }
  EXPECT_EQ(items(1), (QStringList{"EmpMan|姓名", "JBGZ|基本工资", "A01|补贴01"}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(TypeSetExTest, AddingAndDeletingAskTheirRights) {
  auto dlg = open();
  // Adding (a copy too) and deleting refused, viewing allowed.
  RefuseOper(1246, 2);
  mdlRights::UserPermDict()[QStringLiteral("%1K1246").arg(gSys.PermUserID)].PermString[3] = QLatin1Char('X');
  selectOnly(dlg->ActivePage(), {3});
  for (const char* key : {"Add", "AddSame", "Delete"}) {
    ModalDriver modal;
    modal.answer(mdlRights::DenialText(), vbOK);
    dlg->tbrTop_ButtonClick(QString::fromLatin1(key));
  }
  EXPECT_EQ(items(1).size(), 3);
}

// Without the add, edit and delete rights nothing of the groups or items changes, whether by
// the toolbars, the menus, the order buttons or a cell.
TEST_F(TypeSetExTest, EveryWriteOfGroupsAndItemsAsksItsRight) {
  auto dlg = open();
  RefuseOpers(1246, {PermOper::Add, PermOper::Edit, PermOper::Delete});
  const QString groupRows = QStringLiteral("Select ID, Name, OrderNo From GZ_ZTB Order By ID");
  const QString itemRows = QStringLiteral("Select ID, ObjID, Code, Name, OrderNo From GZ_ZTDetail Order By ID");
  const QStringList groupsBefore = rows(groupRows);
  const QStringList itemsBefore = rows(itemRows);
  FlexGrid* groups = dlg->grdLeft;
  FlexGrid* page = dlg->ActivePage();
  selectOnly(groups, {1});
  selectOnly(page, {2});
  ModalDriver modal;
  modal.answer(mdlRights::DenialText(), vbOK).reusable();
  for (const char* key : {"Add", "Delete", "Down"}) dlg->tbrGroup_ButtonClick(QString::fromLatin1(key));
  dlg->tbrTop_ButtonClick(QStringLiteral("Down"));
  for (const auto& [menu, cmd] : std::initializer_list<std::pair<int, int>>{{1, 11}, {1, 12}, {0, 1}, {0, 3}})
    dlg->CmdBars_Execute(menu, cmd);
  EXPECT_FALSE(edit(groups, 1, "Name", QStringLiteral("改名")));
  EXPECT_FALSE(edit(page, 2, "Name", QStringLiteral("改名")));
  EXPECT_EQ(rows(groupRows), groupsBefore);
  EXPECT_EQ(rows(itemRows), itemsBefore);
  EXPECT_EQ(modal.shown().size(), 8u);
}

TEST_F(TypeSetExTest, CellEditsAreWrittenQuotedAndByTheColumnsList) {
  auto dlg = open();
  FlexGrid* page = dlg->ActivePage();
  // An apostrophe is part of the text: the statement neither breaks nor reaches other rows.
  const QString tricky = QStringLiteral("补贴', Name='x' Where 1=1 --");
  EXPECT_TRUE(edit(page, 3, "Name", tricky));
  EXPECT_EQ(rows("Select Name From GZ_ZTDetail Where ID=3"), QStringList{tricky});
  EXPECT_EQ(rows("Select Count(*) From GZ_ZTDetail Where Name='x'"), QStringList{"0"});

  struct Case {
    const char* key;
    QString choice;
    QString stored;
  } cases[] = {
      {"TypeF", QStringLiteral("计算项目"), QStringLiteral("1")},
      {"TypeF", QStringLiteral("所得税项目"), QStringLiteral("-1")},
      {"DataType", QStringLiteral("日期型"), QStringLiteral("7")},
      {"Alignment", QStringLiteral("居中"), QStringLiteral("4")},
      {"Width", QStringLiteral("1200"), QStringLiteral("1200")},
      {"Format", QStringLiteral("#,##0.00"), QStringLiteral("#,##0.00")},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(edit(page, 2, c.key, c.choice)) << c.key;
    EXPECT_EQ(rows(QStringLiteral("Select ") + QString::fromUtf8(c.key) + " From GZ_ZTDetail Where ID=2"),
              QStringList{c.stored})
        << c.key << " " << c.choice.toStdString();
  }
  // The check box of the item grid is stored ticked and cleared.
  EXPECT_TRUE(edit(page, 2, "IsUse", QStringLiteral("False")));
  EXPECT_EQ(rows("Select IsUse From GZ_ZTDetail Where ID=2"), QStringList{"false"});
  EXPECT_TRUE(edit(page, 2, "IsUse", QStringLiteral("True")));
  EXPECT_EQ(rows("Select IsUse From GZ_ZTDetail Where ID=2"), QStringList{"true"});
  EXPECT_TRUE(errors.empty());
}

TEST_F(TypeSetExTest, RefusedEditsKeepTheStoredValueAndSaySo) {
  auto dlg = open();
  FlexGrid* page = dlg->ActivePage();
  exec(*gSys.DB,
       "Create Trigger tr_no_zz Before Update On GZ_ZTDetail When NEW.Name = '禁止' "
       "Begin Select RAISE(ABORT, 'name refused'); End");
  struct Case {
    const char* key;
    QString text;
    QString message;
  } cases[] = {
      {"Width", QStringLiteral("宽"), QStringLiteral("[宽度]必须输入数字，已恢复原来的值！")},
      {"Width", QStringLiteral(""), QStringLiteral("[宽度]必须输入数字，已恢复原来的值！")},
      {"Width", QStringLiteral("10.5"), QStringLiteral("[宽度]必须输入整数，已恢复原来的值！")},
      {"Code", QString(60, QLatin1Char('C')), QStringLiteral("[字段]最多只能输入50个字符，已恢复原来的值！")},
      {"Name", QStringLiteral("禁止"), QStringLiteral("[名称]保存失败，已恢复原来的值！")},
      {"CodeName", QStringLiteral("没有这一列"), QStringLiteral("没有找到[工资项目]“没有这一列”，已恢复原来的值！")},
  };
  for (const Case& c : cases) {
    const QString before = cell(page, 2, c.key);
    ModalDriver modal;
    modal.answer(c.message, vbOK);
    EXPECT_FALSE(edit(page, 2, c.key, c.text)) << c.key;
    EXPECT_EQ(cell(page, 2, c.key), before) << c.key;
  }
  EXPECT_EQ(rows("Select Code, Name, Width From GZ_ZTDetail Where ID=2"), QStringList{"JBGZ|基本工资|1005"});
  // The refused statement is in the error log with the editor's name.
  EXPECT_TRUE(errorLog().contains(QStringLiteral("grdPage_ValidateEdit")));
}

TEST_F(TypeSetExTest, IdIsNeverEditedAndRetypingWritesNothing) {
  auto dlg = open();
  for (FlexGrid* grid : {dlg->ActivePage(), dlg->grdLeft}) {
    grid->Select(1, grid->ColIndex(QStringLiteral("ID")));
    EXPECT_FALSE(grid->EditCell()) << grid->objectName().toStdString();
  }
  // The same text again: no statement, so even a trigger that refuses every update stays quiet.
  exec(*gSys.DB,
       "Create Trigger tr_no_update Before Update On GZ_ZTDetail Begin Select RAISE(ABORT, 'no'); End");
  EXPECT_TRUE(edit(dlg->ActivePage(), 2, "Name", QStringLiteral("基本工资")));
}

TEST_F(TypeSetExTest, PickingAColumnSetsCodeAndName) {
  auto dlg = open();
  FlexGrid* page = dlg->ActivePage();
  // A key typed into Code brings its caption as the name; a caption typed there is both.
  EXPECT_TRUE(edit(page, 3, "Code", QStringLiteral("GWGZ")));
  EXPECT_EQ(cell(page, 3, "Name"), QStringLiteral("岗位工资"));
  EXPECT_EQ(rows("Select Code, Name From GZ_ZTDetail Where ID=3"), QStringList{"GWGZ|岗位工资"});
  EXPECT_TRUE(edit(page, 3, "Code", QStringLiteral("津贴补助")));
  EXPECT_EQ(rows("Select Code, Name From GZ_ZTDetail Where ID=3"), QStringList{"津贴补助|津贴补助"});
  // A code outside the definition is stored as typed and leaves the name alone.
  EXPECT_TRUE(edit(page, 3, "Code", QStringLiteral("X9")));
  EXPECT_EQ(rows("Select Code, Name From GZ_ZTDetail Where ID=3"), QStringList{"X9|津贴补助"});

  // The pick list's entry gives the key as Code and the caption as Name.
  EXPECT_TRUE(edit(page, 3, "CodeName", QStringLiteral("KK_扣款")));
  EXPECT_EQ(cell(page, 3, "Code"), QStringLiteral("KK"));
  EXPECT_EQ(cell(page, 3, "Name"), QStringLiteral("扣款"));
  EXPECT_EQ(rows("Select Code, Name From GZ_ZTDetail Where ID=3"), QStringList{"KK|扣款"});
  EXPECT_TRUE(errors.empty());
}

TEST_F(TypeSetExTest, GroupCellEditsFollowTheColumnType) {
  auto dlg = open();
  FlexGrid* groups = dlg->grdLeft;
  EXPECT_TRUE(edit(groups, 1, "Name", QStringLiteral("总部帐套")));
  EXPECT_EQ(rows("Select Name From GZ_ZTB Where ID=1"), QStringList{"总部帐套"});
  // The order column is numeric: a text is refused and the cell keeps its number.
  const int col = groups->ColIndex(QStringLiteral("OrderNo"));
  groups->SetColHidden(col, false);
  ModalDriver modal;
  modal.answer(QStringLiteral("[顺序]必须输入数字，已恢复原来的值！"), vbOK);
  EXPECT_FALSE(edit(groups, 1, "OrderNo", QStringLiteral("第一")));
  EXPECT_EQ(cell(groups, 1, "OrderNo"), QStringLiteral("1"));
  EXPECT_TRUE(edit(groups, 1, "OrderNo", QStringLiteral("5")));
  EXPECT_EQ(rows("Select OrderNo From GZ_ZTB Where ID=1"), QStringList{"5"});
}
