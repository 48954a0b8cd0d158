#include <QMenu>

#include "dictionaries_dictgrp/TypeSetExFixture.h"
#include "platform/ui/ModalSeam.h"

namespace {
const char* kRebuildQuestion =
    "确定要重新生成帐套数据吗，新生成的将会覆盖当前的工资帐套！单击确定继续，单击取消退出";
}

TEST_F(TypeSetExTest, RebuildWritesTheSheetColumnsInTheirOrder) {
  auto dlg = open();
  {
    ModalDriver modal;
    modal.answer(kRebuildQuestion, vbCancel);
    dlg->CmdBars_Execute(0, 4);
  }
  EXPECT_EQ(items(1).size(), 3);

  ModalDriver modal;
  modal.answer(kRebuildQuestion, vbOK);
  dlg->CmdBars_Execute(0, 4);
  // Text columns keep the left alignment and no format; every other key is an amount.
  const QStringList written = rows(
      "Select Code, Name, OrderNo, Width, Alignment, Format, DataType From GZ_ZTDetail Where ObjID=1 Order By ID");
  ASSERT_EQ(written.size(), 15);
  EXPECT_EQ(written[0], QStringLiteral("ID|ID|1|1005|1||0"));
  EXPECT_EQ(written[2], QStringLiteral("EmpMan|姓名|3|1005|1||0"));
  EXPECT_EQ(written[6], QStringLiteral("JBGZ|基本工资|7|1005|7|0.00|5"));
  EXPECT_EQ(written[14], QStringLiteral("Sum|合计|15|1005|7|0.00|5"));
  // The other account set is untouched; the grid shows the new columns.
  EXPECT_EQ(items(2), QStringList{"JJ|奖金"});
  FlexGrid* page = dlg->ActivePage();
  EXPECT_EQ(page->Rows() - page->FixedRows(), 15);
  EXPECT_EQ(cell(page, 7, "CodeName"), QStringLiteral("JBGZ_基本工资"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(TypeSetExTest, AFailingRebuildLeavesTheOldColumns) {
  auto dlg = open();
  exec(*gSys.DB,
       "Create Trigger tr_no_kk Before Insert On GZ_ZTDetail When NEW.Code = 'KK' "
       "Begin Select RAISE(ABORT, 'column refused'); End");
  const QStringList before = items(1);
  ModalDriver modal;
  modal.answer(kRebuildQuestion, vbOK);
  modal.answer(QStringLiteral("自动填充数据失败，帐套原有的工资项目没有改变！"), vbOK);
  dlg->CmdBars_Execute(0, 4);
  EXPECT_EQ(items(1), before);
  EXPECT_EQ(dlg->ActivePage()->Rows() - dlg->ActivePage()->FixedRows(), 3);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, QStringLiteral("AutoFillGrid"));
}

TEST_F(TypeSetExTest, ProtectedColumnsStopTheToolbarAndTheMenuDelete) {
  auto dlg = open();
  FlexGrid* page = dlg->ActivePage();
  exec(*gSys.DB, "Update GZ_ZTDetail Set Code='EMPMAN' Where ID=1");
  page->SetTextMatrix(1, page->ColIndex(QStringLiteral("Code")), QStringLiteral("EMPMAN"));
  // The protected column is the second selected: nothing is deleted, the first row neither.
  selectOnly(page, {3, 1});
  {
    ModalDriver modal;
    modal.answer(QStringLiteral("字段[EMPMAN]姓名不能删除！\r如果不想显示，可以取消显示钩钩!"), vbOK);
    dlg->tbrTop_ButtonClick(QStringLiteral("Delete"));
  }
  EXPECT_EQ(items(1).size(), 3);

  // The item menu offers the rebuild only for the salary columns' grid type, and its delete
  // checks as the toolbar's does.
  dlg->ShowPopupMenu(0);
  ASSERT_TRUE(dlg->PopupMenu());
  QStringList captions;
  for (QAction* a : dlg->PopupMenu()->actions())
    if (!a->isSeparator()) captions << a->text();
  EXPECT_EQ(captions, (QStringList{"增加", "删除", "显示隐藏列", "自动填充数据"}));
  dlg->PopupMenu()->hide();
  selectOnly(page, {1});
  ModalDriver modal;
  modal.answer(QStringLiteral("字段[EMPMAN]姓名不能删除！\r如果不想显示，可以取消显示钩钩!"), vbOK);
  dlg->CmdBars_Execute(0, 3);
  EXPECT_EQ(items(1), (QStringList{"EMPMAN|姓名", "JBGZ|基本工资", "A01|补贴01"}));
  EXPECT_EQ(modal.shown().size(), 1u);
}
