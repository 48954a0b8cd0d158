// The advanced search as the personnel window uses it, on both engines: conditions on several
// fields, exact and fuzzy, texts that mean something to SQL or to LIKE, and the search kept
// inside the group chosen in the tree.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QToolBar>
#include <QTreeWidget>
#include <memory>

#include "design/dlgAdvSql.h"
#include "design/mdlDesignInstall.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "grid/GridDispCache.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "records/mdlDocSearch.h"
#include "rights/mdlRights.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/frmDocumentCmdHooks.h"
#include "system/mdlReg.h"
#include "trees/mdlIndexNodes.h"

namespace {

// Each test runs once per engine on a data file of its own. SetUp fills in two groups and nine
// people and opens the personnel window at the root of the tree; search() then drives the dialog
// and returns the IDs left in the grid.
class AdvSearchEngineTest : public ::testing::TestWithParam<Engine> {
 protected:
  // The order matters: shared state is reset first, then the databases are opened, then the rows
  // are written, and the window comes last, when there is data for it to show.
  void SetUp() override {
    ResetSysGlobals();
    ResetSysSettings();
    mdlReg::ResetRegState();
    mdlGridEx::ResetGridDispCache();
    mdlRights::ResetRights();
    testdb::InitProgramRegKeys();
    testdb::OpenSysDb(install);
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_advsql"));
    gSoftID = 17;
    gSys.CfgVer = 7;
    gSys.UserName = QStringLiteral("tom");
    mdlDesign::InstallDesignWindows();
    QStringList sql;
    sql << QStringLiteral("Insert Into RS_EmpGroup (ID, ParentID, OrderNo, Code, Name) Values (2, 1, 1, '01', '总部'), "
                          "(12, 1, 2, '02', '销售部')");
    // The position in this list becomes the ID, from 1 (张三) to 9 (back\slash), and the expected
    // results below rely on it. Group 12 holds 3 and 9, the others are in group 2. "a_b" and "axb"
    // differ only where LIKE would see a wildcard. Append new people at the end.
    const struct {
      int group;
      const char* name;
      const char* sex;
    } people[] = {{2, "张三", "男"},      {2, "张丽", "女"},     {12, "张伟", "男"},        {2, "O'Brien", "男"},
                  {2, "100% sure", "女"}, {2, "a_b", "男"},      {2, "axb", "男"},          {2, "' or 1=1 --", "女"},
                  {12, "back\\slash", "男"}};
    int id = 0;
    // Name and sex go in with one two-argument arg() call, which fills %3 and %4 at once. A per
    // cent sign in a name such as "100% sure" is therefore not scanned for further place markers.
    for (const auto& p : people)
      // Dates as a saved record holds them (the empty date is 1901-01-01): the panel's date
      // ranges count from 1900-01-01.
      sql << QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, Sex, Birthday, RZDate) Values (%1, %2, "
                            "'E%1', %3, %4, '1990-01-01 00:00:00', '1901-01-01 00:00:00')")
                 .arg(++id)
                 .arg(p.group)
                 .arg(SqlStr(QString::fromUtf8(p.name)), SqlStr(QString::fromUtf8(p.sex)));
    // A record whose dates were never given is found as well while the date ranges stay "所有".
    sql << QStringLiteral("Update RS_Employee Set Birthday=Null, RZDate=Null Where ID=9");
    for (const QString& s : sql) testdb::Exec(*gSys.DB, s);
    doc = std::make_unique<frmDocument>();
    doc->Init(17, nullptr);
    doc->show();
    QApplication::processEvents();
    // The whole tree: every group's records.
    QTreeWidgetItem* root = doc->treeGroup->topLevelItem(0);
    // A fatal failure in SetUp skips the test body, so nothing runs on a window without a tree.
    ASSERT_TRUE(root);
    doc->treeGroup->setCurrentItem(root);
    doc->treeGroup_NodeClick(root);
  }
  void TearDown() override {
    // The window goes first, while the database and settings it was opened on are still there; the
    // shared state is cleared after it.
    doc.reset();
    mdlDocSearch::SetAdvSearchDialogFactory({});
    DocServices().LayoutDesigner = nullptr;
    mdlRights::ResetRights();
    mdlGridEx::ResetGridDispCache();
    mdlReg::ResetRegState();
    ResetSysGlobals();
  }

  // Opens "高级" on the window, fills the panel's fields and confirms.
  QStringList search(const QList<QPair<const char*, QString>>& values, bool fuzzy) {
    // The answer is arranged before ProcAdvSearch, since that call shows the modal dialog and
    // comes back only once it is closed.
    modal.answerDialog(QStringLiteral("dlgAdvSql"), [&](QDialog* d) {
      auto* dlg = static_cast<dlgAdvSql*>(d);
      // The box may start in either state because the last choice is remembered. It is clicked
      // only when it differs, and by click() so that the dialog reacts as it does to a user.
      if (dlg->chkSelType->isChecked() != fuzzy) dlg->chkSelType->click();
      for (const auto& v : values) {
        // A field missing from the panel is reported by name and skipped, and the dialog is still
        // confirmed, so the test does not hang in it.
        ControlItem* item = dlg->mCtrlItems ? dlg->mCtrlItems->GetItem(QLatin1String(v.first)) : nullptr;
        EXPECT_TRUE(item) << v.first;
        if (item) item->SetText(v.second);
      }
      dlg->tbrTop->findChild<QAction*>(QStringLiteral("OK"))->trigger();
      return d->result();
    });
    doc->ProcAdvSearch(0);
    QStringList ids;
    FlexGrid* g = doc->grdPage;
    const int c = g->ColIndex(QStringLiteral("ID"));
    // Starts below the header rows. Without an ID column c is negative and the result is empty.
    for (int r = g->FixedRows(); c >= 0 && r < g->Rows(); ++r) ids << g->TextMatrix(r, c);
    // Sorted by number, so the expected lists do not depend on the order in the grid.
    std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return ids;
  }

  // Members are destroyed in reverse order, so a window that is still there goes before the
  // driver, the data file and the installation.
  TempInstall install;
  EngineDataFile file;
  ModalDriver modal;
  std::unique_ptr<frmDocument> doc;
};

TEST_P(AdvSearchEngineTest, ConditionsOnSeveralFieldsFindTheRecordsLiterally) {
  struct Case {
    const char* name;
    const char* sex;
    bool fuzzy;
    const char* ids;
  };
  // "张" with 男 finds 1 and 3, as 2 is a woman; the same text searched exactly finds nobody. "_"
  // must find 6 and not 7, and "%" just 5, so both stand for themselves. An empty name sets no
  // condition: 女 alone gives 2, 5 and 8.
  const Case cases[] = {
      {"张", "男", true, "1,3"},
      {"张", "所有", true, "1,2,3"},
      {"张三", "男", false, "1"},
      {"张", "男", false, ""},
      {"'", "所有", true, "4,8"},
      {"O'Brien", "男", false, "4"},
      {"%", "所有", true, "5"},
      {"_", "所有", true, "6"},
      {"\\", "所有", true, "9"},
      {"' or 1=1 --", "所有", false, "8"},
      {"x' Or '1'='1", "所有", false, ""},
      {"'; Delete From RS_Employee; --", "所有", true, ""},
      {"", "女", false, "2,5,8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.sex + (c.fuzzy ? " fuzzy" : ""));
    const QStringList ids = search({{"Name", QString::fromUtf8(c.name)}, {"Sex", QString::fromUtf8(c.sex)}}, c.fuzzy);
    EXPECT_EQ(ids.join(QLatin1Char(',')).toStdString(), c.ids);
  }
  // All nine records are still there, so the text with the Delete in it was only searched for.
  EXPECT_EQ(testdb::Scalar(*gSys.DB, QStringLiteral("Select Count(*) From RS_Employee")).toInt(), 9);
  // The fuzzy choice is remembered for the next search.
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("dlgAdvSqlchkSelType"), 0).toInt(), 0);
}

TEST_P(AdvSearchEngineTest, TheSearchStaysInsideTheChosenGroupAndPagesLikeTheList) {
  // The tree key is the group's ID followed by "K".
  QTreeWidgetItem* sales = mdlIndex::NodeByKey(doc->treeGroup, QStringLiteral("12K"));
  ASSERT_TRUE(sales);
  doc->treeGroup->setCurrentItem(sales);
  doc->treeGroup_NodeClick(sales);
  EXPECT_EQ(search({{"Name", QStringLiteral("张")}}, true).join(QLatin1Char(',')), QStringLiteral("3"));
  // The men of group 12 are 3 and 9; 1, 4, 6 and 7 match as well but belong to group 2.
  EXPECT_EQ(search({{"Sex", QStringLiteral("男")}}, false).join(QLatin1Char(',')), QStringLiteral("3,9"));
  // Cancel leaves the list as it was.
  modal.answerDialog(QStringLiteral("dlgAdvSql"), [](QDialog* d) {
    static_cast<dlgAdvSql*>(d)->tbrTop->findChild<QAction*>(QStringLiteral("Cancel"))->trigger();
    return d->result();
  });
  doc->ProcAdvSearch(0);
  // The two rows are those of the last confirmed search, 3 and 9.
  EXPECT_EQ(doc->grdPage->Rows() - doc->grdPage->FixedRows(), 2);
  EXPECT_TRUE(doc->lblPageInfo->text().contains(QStringLiteral("共[2]条记录"))) << doc->lblPageInfo->text().toStdString();
}

TEST_P(AdvSearchEngineTest, TheSearchKeepsToTheGroupsTheUserMaySee) {
  // The user's data rights on the staff groups: headquarters only.
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (%1, 170017, '|2|')")
                             .arg(gSys.PermUserID));
  // The root of the tree is still chosen, so it is the right '|2|' that keeps out 3 and 9. The row
  // was written after the window opened, and the search has to respect it all the same.
  EXPECT_EQ(search({{"Sex", QStringLiteral("男")}}, false).join(QLatin1Char(',')), QStringLiteral("1,4,6,7"));
  EXPECT_EQ(search({{"Name", QStringLiteral("张")}}, true).join(QLatin1Char(',')), QStringLiteral("1,2"));
}

INSTANTIATE_TEST_SUITE_P(Engines, AdvSearchEngineTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
