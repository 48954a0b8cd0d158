// The main window's menu commands that belong to the record window: shown available only when
// the active record window can run them, and forwarded to it.
#include <gtest/gtest.h>

#include <QMdiSubWindow>

#include "app/frmMain.h"
#include "common/CmdIds.h"
#include "records_doccmd/DocCmdFixture.h"

TEST_F(DocCmdTest, MainWindowCommandsReachTheRecordWindowWhenItCanRunThem) {
  frmMainWindow main;
  EXPECT_FALSE(main.IsCommandAvailable(CmdId::ExportData));  // no record window
  frmDocument* w = doc.release();
  main.AddChildWindow(w);
  ASSERT_EQ(main.GetActiveDoc(), w);
  doc.reset(w);  // owned by its sub-window from here on; released again below

  // Export, import and statistics wait for their parts; the record window's own commands run.
  EXPECT_FALSE(main.IsCommandAvailable(CmdId::ExportData));
  EXPECT_FALSE(main.IsCommandAvailable(CmdId::ImportData));
  EXPECT_FALSE(main.IsCommandAvailable(CmdId::Statistics));
  EXPECT_TRUE(main.IsCommandAvailable(CmdId::Delete));
  EXPECT_TRUE(main.IsCommandAvailable(CmdId::SetBookmark));

  installExchange();
  EXPECT_TRUE(main.IsCommandAvailable(CmdId::ExportData));
  EXPECT_TRUE(main.IsCommandAvailable(CmdId::Statistics));
  main.CmdBarsExecute(CmdId::ExportData);
  main.CmdBarsExecute(CmdId::Statistics);
  // Statistics is the main window's own and stops there: one report window, not two.
  EXPECT_EQ(calls, (QStringList{QStringLiteral("Export|1|grdPage|员工档案"), QStringLiteral("ShowReport|-1|1")}));
  (void)doc.release();
}
