// The record window's record-level handlers: approval selections, context menus, e-mail and
// the rights check before adding or editing.
#include <QMenu>

#include "platform/os/Shell.h"
#include "records_doc/DocFixture.h"
#include "support/TestRights.h"

TEST_F(DocTest, ApprovalSelectionsSpreadFromTheFirstRowAndExcludeEachOther) {
  frmDocument doc;
  FlexGrid* grid = doc.grdPage;
  grid->SetCols(4);
  grid->SetColKey(1, "@AuthPass");
  grid->SetColKey(2, "@AuthNoPass");
  grid->SetColKey(3, "@AuthSubmit");
  grid->SetRows(4);  // one header row, three data rows
  for (int r = 1; r < 4; ++r) grid->SetTextMatrix(r, 2, "1");
  // A pass in one row clears that row's refusal only.
  grid->SetTextMatrix(2, 1, "1");
  // The cell is ticked before the call because the handler works from the grid's text. Row 2 is
  // not the first data row, so the refusals in rows 1 and 3 stay.
  doc.GridAuthSel(grid, "@AuthPass", 0, 2);
  EXPECT_EQ(column(grid, "@AuthNoPass"), QStringList({"1", "0", "1"}));
  // The first data row speaks for all rows.
  grid->SetTextMatrix(1, 1, "1");
  doc.GridAuthSel(grid, "@AuthPass", 0, 1);
  EXPECT_EQ(column(grid, "@AuthPass"), QStringList({"1", "1", "1"}));
  EXPECT_EQ(column(grid, "@AuthNoPass"), QStringList({"0", "0", "0"}));
  grid->SetTextMatrix(1, 3, "1");
  doc.GridAuthSel(grid, "@AuthSubmit", 0, 1);
  EXPECT_EQ(column(grid, "@AuthSubmit"), QStringList({"1", "1", "1"}));
  // Submitting spreads like a pass but leaves the passes alone.
  EXPECT_EQ(column(grid, "@AuthPass"), QStringList({"1", "1", "1"}));
}

TEST_F(DocTest, ContextMenusCarryTheirCommandsAndFollowTheBrowseState) {
  frmDocument* doc = configure();
  doc->SetBrowState(1);
  doc->show();
  doc->ShowPopupMenu(0);
  ASSERT_TRUE(doc->CommandBars);
  QStringList shown;
  // Id, text and state go into one string, so a single comparison also covers the order of the
  // entries. Separators are left out.
  for (QAction* a : doc->CommandBars->actions())
    if (!a->isSeparator())
      shown << QStringLiteral("%1 %2 %3").arg(a->property("CmdID").toInt()).arg(a->text()).arg(a->isEnabled() ? "on" : "off");
  EXPECT_EQ(shown, QStringList({"1035 增加分组 on", "1036 增加子分组 on", "1037 删除分组 on",
                                "1038 重命名分组 on", "1041 分组上移 off", "1042 分组下移 on",
                                "1034 查看权限设置 on"}));
  doc->CommandBars->close();
}

TEST_F(DocTest, EmailGoesToTheSelectedGroupsRecords) {
  // Group 6 holds staff 3, 7, 11, 15, 19 and 23, but only 3 and 7 get an address, so the others
  // must be missing from the recipients.
  exec(QStringLiteral("Update RS_Employee Set Email = 'e' || ID || '@x.cn' Where ID In (3, 7)"));
  QStringList opened;
  Shell::SetLauncherForTests([&](const QString& what, const QStringList&) {
    opened << what;
    return true;
  });
  frmDocument* doc = open();
  doc->treeGroup_NodeClick(mdlIndex::NodeByKey(doc->treeGroup, "6K"));
  doc->SendEmail(0);
  // The launcher refers to the local list above and must not outlive this test.
  Shell::SetLauncherForTests({});
  EXPECT_EQ(opened, QStringList({"mailto:e3@x.cn;e7@x.cn"}));
}

TEST_F(DocTest, AddingAsksTheWindowsRightsFirst) {
  RefuseOper(1192, 2);
  bool dialogAsked = false;
  mdlDoc::SetRecordDialogFactory([&]() -> std::unique_ptr<IRecordDialog> {
    dialogAsked = true;
    return nullptr;
  });
  frmDocument* doc = open();
  // The answer is prepared first, since the message appears during the next call.
  modal.answer(QString(), vbOK, ModalDriver::Contains);
  doc->ObjectAddDelEx(RecordOperType::Add, 0);
  mdlDoc::SetRecordDialogFactory({});
  // The refusal has to come before a dialog is even requested.
  EXPECT_FALSE(dialogAsked);
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
}
