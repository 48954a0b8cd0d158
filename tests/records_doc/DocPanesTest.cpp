// Pane sizes and the state of the context commands by the window's mode.
#include <QAction>
#include <QSplitter>
#include <QTabBar>
#include <QToolBar>

#include "records_doc/DocFixture.h"

namespace {

bool DocPanesEnabled(frmDocument* doc, int id) {
  QAction control;
  control.setProperty("CmdID", id);
  doc->CommandBars_Update(&control);
  return control.isEnabled();
}

}  // namespace

TEST_F(DocTest, PanesFollowTheWindowsMode) {
  // Without property pages the panel under the list takes no room.
  execSys(QStringLiteral("Delete From TabPropInfo Where SoftID=17"));
  EXPECT_EQ(open()->elcRight[0]->sizes().value(2), 0);
  execSys(QStringLiteral("Insert Into TabPropInfo (ID, ObjID, SoftID, OrderNo, TabCaption, TabVisible, ControlType) "
                         "Values (1, 0, 17, 1, '简历', 1, 4)"));
  frmDocument* normal = open();
  EXPECT_GT(normal->elcMain->sizes().value(0), 0);
  EXPECT_GT(normal->elcRight[0]->sizes().value(2), 0);
  ASSERT_EQ(normal->mColProp.size(), 1);
  EXPECT_EQ(normal->TabPropEx->tabText(0), "简历");
  EXPECT_EQ(normal->elcGridEx->sizes().value(1), 0);  // no totals row
  EXPECT_TRUE(normal->treeGroup->isVisibleTo(normal));
  normal->chkShowSum->setChecked(true);
  EXPECT_GT(normal->elcGridEx->sizes().value(1), 0);
  // The record commands come from the main window's bars.
  EXPECT_FALSE(normal->picTop->isVisibleTo(normal));

  // Configured by a definition row: no navigation column.
  frmDocument byRow;
  QString table = QStringLiteral("DBTblList");
  byRow.InitEx(7001, table, nullptr);
  byRow.SetShowProp(false);
  byRow.show();
  EXPECT_EQ(byRow.elcMain->sizes().value(0), 0);
  EXPECT_EQ(byRow.elcRight[0]->sizes().value(2), 0);
  EXPECT_FALSE(DocPanesEnabled(&byRow, 1158));

  // Records under approval keep their group tree (the departments are made and chosen there);
  // the approval list hides the group tree, its toolbar and the combine box.
  frmDocument* needsApproval = configure();
  needsApproval->SetNeedAuth(1);
  needsApproval->show();
  EXPECT_TRUE(needsApproval->treeGroup->isVisibleTo(needsApproval));
  EXPECT_TRUE(needsApproval->tbrGroup->isVisibleTo(needsApproval));
  frmDocument* approval = configure();
  approval->SetNeedAuth(1);
  approval->SetAuthState(1);
  approval->show();
  EXPECT_FALSE(approval->treeGroup->isVisibleTo(approval));
  EXPECT_FALSE(approval->tbrGroup->isVisibleTo(approval));
  EXPECT_FALSE(approval->chkSqlUnion->isVisibleTo(approval));
}

TEST_F(DocTest, BrowsingLeavesOnlyTheReadingCommands) {
  frmDocument* doc = configure();
  doc->SetBrowState(1);
  doc->show();
  EXPECT_TRUE(doc->windowTitle().endsWith("[查看]"));
  for (int id : {1040, 1042, 1158, 1034}) EXPECT_TRUE(DocPanesEnabled(doc, id)) << id;
  for (int id : {1039, 1041, 1134, 27}) EXPECT_FALSE(DocPanesEnabled(doc, id)) << id;
  // Editing buttons are hidden, export stays; printing is offered by the export list only.
  EXPECT_FALSE(frmDocument::FindButton(doc->tbrTop[1], "Add")->isVisible());
  EXPECT_TRUE(frmDocument::FindButton(doc->tbrTop[1], "Export")->isVisible());
  EXPECT_FALSE(frmDocument::FindButton(doc->tbrTop[0], "PrintPreview")->isVisible());
}

TEST_F(DocTest, TheLeftPaneSizeIsKeptPerApprovalView) {
  for (int state : {0, 1}) {
    frmDocument* doc = configure();
    doc->SetAuthState(state);
    doc->show();
    close(doc);
  }
  const QStringList names = testdb::Column(*gDbSys, QStringLiteral(
      "Select Name From RegPostion Where Name Like 'frmDocument7001elcLeft%' Order By Name"));
  EXPECT_EQ(names, QStringList({"frmDocument7001elcLeft0N0S", "frmDocument7001elcLeft0N1S"}));
}

TEST_F(DocTest, DisplayModesLaterOnesWin) {
  auto visible = [](frmDocument* doc, int bar, const char* key) {
    QAction* a = frmDocument::FindButton(doc->tbrTop[bar], key);
    return a && a->isVisible();
  };
  struct Case {
    int authState, batch, browse;
    const char* captionEnd;
    bool del, audit, exportButton, print, batchSubmit, first;
  } cases[] = {
      {1, 0, 0, "[审批]", false, true, false, false, false, false},
      {1, 0, 1, "[查看]", false, false, true, true, false, false},
      {2, 0, 0, "[提醒]", true, true, true, true, false, false},
      {0, 1, 0, "人事档案管理系统", true, false, true, true, true, false},
  };
  for (const Case& c : cases) {
    frmDocument* doc = configure();
    doc->SetAuthState(c.authState);
    doc->SetAuthAuthBatch(c.batch);
    doc->SetBrowState(c.browse);
    doc->show();
    const QString what = QStringLiteral("%1/%2/%3").arg(c.authState).arg(c.batch).arg(c.browse);
    EXPECT_TRUE(doc->windowTitle().endsWith(QString::fromUtf8(c.captionEnd))) << qPrintable(what);
    EXPECT_EQ(visible(doc, 1, "Delete"), c.del) << qPrintable(what);
    EXPECT_EQ(visible(doc, 1, "Audit"), c.audit) << qPrintable(what);
    EXPECT_EQ(visible(doc, 1, "Export"), c.exportButton) << qPrintable(what);
    // The set-up's last step, the default reports, hides the print button outside the export
    // list whatever the mode.
    EXPECT_FALSE(visible(doc, 0, "PrintPreview")) << qPrintable(what);
    EXPECT_EQ(visible(doc, 0, "BatchSubmit"), c.batchSubmit) << qPrintable(what);
    EXPECT_EQ(visible(doc, 1, "First"), c.first) << qPrintable(what);
    // The search field goes with the print button.
    EXPECT_EQ(doc->cmbField->isVisibleTo(doc), c.print) << qPrintable(what);
  }
}
