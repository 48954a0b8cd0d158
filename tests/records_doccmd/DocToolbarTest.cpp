// The record window's toolbars: keys without case on the main bands, exact keys on the page
// bar, the rights the buttons ask, the page moves' messages; and the default reports.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

#include "records/frmDocumentCmdTable.h"
#include "common/CmdIds.h"
#include "trees/mdlIndexNodes.h"
#include "records_doccmd/DocCmdFixture.h"
#include "support/StandInDesigner.h"
#include "system/mdlReg.h"

using DocCmd::Needs;

// The keys mix upper, lower and camel case on purpose: "ADDLIKE" and "addsame" must both land on
// RecordDialog, as "Add" does. Keys that need no installed part, such as "Delete", have to answer
// Nothing instead of falling into a neighbouring group.
TEST(DocToolKeyTest, KeysNeedTheirPartWhateverTheirCase) {
  const struct {
    const char* key;
    Needs needs;
  } cases[] = {
      {"Add", Needs::RecordDialog},  {"ADDLIKE", Needs::RecordDialog}, {"addsame", Needs::RecordDialog},
      {"Export", Needs::Export},     {"excel", Needs::Export},         {"IMPORT", Needs::Import},
      {"PrintPreview", Needs::Statistics}, {"Design", Needs::Designer},
      {"BatchSubmit", Needs::Approval},    {"FindProjIO", Needs::ProjectPick},
      {"Delete", Needs::Nothing},    {"Find", Needs::Nothing},         {"Exit", Needs::Nothing},
  };
  // The key is streamed into the failure message because the rows share one expectation and could
  // not be told apart otherwise.
  for (const auto& c : cases)
    EXPECT_EQ(DocCmd::NeedsOfToolKey(QString::fromLatin1(c.key)), c.needs) << c.key;
  // Menu keys have a lookup of their own with finer answers: ExportField needs ExportColumn and
  // ImpGroup needs ImportTable, where the toolbar keys above give plain Export and Import.
  EXPECT_EQ(DocCmd::NeedsOfMenuKey(QStringLiteral("ExportField")), Needs::ExportColumn);
  EXPECT_EQ(DocCmd::NeedsOfMenuKey(QStringLiteral("ImpGroup")), Needs::ImportTable);
  EXPECT_EQ(DocCmd::NeedsOfMenuKey(QStringLiteral("daycur")), Needs::Nothing);
}

TEST_F(DocCmdTest, MainToolbarKeysMatchWithoutCase) {
  installExchange();
  // "Excel" runs the same export as "Export", so four clicks must leave four entries in calls. A
  // key missed because of its case would lower the count.
  for (const char* key : {"Export", "EXPORT", "export", "Excel"}) doc->tbrTop_ButtonClick(1, button(QString::fromLatin1(key)).get());
  EXPECT_EQ(calls.size(), 4);
  // Emptied so that the list compared below holds just the import and the report, in click order.
  calls.clear();
  doc->tbrTop_ButtonClick(1, button(QStringLiteral("Import")).get());
  doc->tbrTop_ButtonClick(0, button(QStringLiteral("PrintPreview")).get());
  EXPECT_EQ(calls, (QStringList{QStringLiteral("Import|0|7001|RS_EmpGroup|RS_Employee|grdPage|员工档案"),
                                QStringLiteral("ShowReport|-1|1")}));
}

// Each row refuses a single pair of item and operation, clicks, and expects one message, no
// command carried out and the four employees still there. DelNull appears twice because it asks
// two rights, item 1133 and the window's own 1192, and either refusal alone must stop it.
TEST_F(DocCmdTest, ToolbarButtonsAskTheRightsTheirCommandsAsk) {
  installExchange();
  const QString denial = mdlRights::DenialText();
  struct Case {
    const char* name;
    qint32 item;
    int oper;
    // The click is stored as a function because the rows go through three different handlers:
    // toolbar button, button menu and group toolbar.
    std::function<void()> click;
    QString text;
  };
  // The key is captured as a pointer, which is sound only for string literals, since the click
  // runs later, inside the loop.
  auto top = [&](const char* key) { return [this, key] { doc->tbrTop_ButtonClick(1, button(QString::fromLatin1(key)).get()); }; };
  auto menu = [&](const char* key) { return [this, key] { doc->tbrTop_ButtonMenuClick(1, button(QString::fromLatin1(key)).get()); }; };
  const Case cases[] = {
      {"delete button asks item 1133", 1133, 4, top("Delete"), denial},
      {"delete-empty button asks item 1133", 1133, 4, top("DelNull"), denial},
      {"delete-empty button asks the window's item", 1192, 4, top("DelNull"), denial},
      {"export button asks print", 1192, 7, top("Export"), denial},
      {"export menu asks print", 1192, 7, menu("Export"), denial},
      {"export-field menu asks print", 1192, 7, menu("ExportField"), denial},
      {"table import asks print", 1192, 7, menu("ImpTable"), denial},
      {"table import asks the administrator", 1249, 1, menu("ImpGroup"),
       QStringLiteral("用户tom没有对该操作的权限，只有高级管理员才有此权限！\r\r您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！")},
      {"group delete asks the administrator", 1073, 1,
       [this] { doc->tbrGroup_ButtonClick(button(QStringLiteral("GroupDel")).get()); },
       QStringLiteral("您没有权限执行此项操作，请联系管理员为您开通此权限， 只有管理员才有此权限！在【文件】-"
                      "【操作员管理】或【用户管理】可以设置权限管理！")},
      {"design asks execute", 1192, 6, top("Design"),
       QStringLiteral("您没有权限执行此项操作，需要获得相应的操作执行权限！")},
  };
  // A factory that yields no designer keeps the Design row from depending on a real dialog; what
  // the row checks is the refusal text.
  DocServices().LayoutDesigner = [] { return std::unique_ptr<ILayoutDesigner>(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the refusal left by the previous row. Without this the refusals would pile up, and a
    // row could pass because of a right it does not name.
    mdlRights::ResetRights();
    RefuseOper(c.item, c.oper);
    ModalDriver modal;
    modal.answer(c.text, vbOK);
    c.click();
    // One message exactly: none would mean the right was not asked, two that the handler went on
    // after the first refusal.
    EXPECT_EQ(modal.shown().size(), 1u);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(employees(), 4);
  }
  // Allowed, the table import reads the main table with or without its groups.
  mdlRights::ResetRights();
  // The first field after the call's name is the group table: ImpGroup passes RS_EmpGroup,
  // ImpTable leaves it blank, and both name RS_Employee as the main table.
  doc->tbrTop_ButtonMenuClick(2, button(QStringLiteral("ImpGroup")).get());
  doc->tbrTop_ButtonMenuClick(2, button(QStringLiteral("ImpTable")).get());
  EXPECT_EQ(calls, (QStringList{QStringLiteral("ImportTable|RS_EmpGroup|RS_Employee"),
                                QStringLiteral("ImportTable||RS_Employee")}));
}

TEST_F(DocCmdTest, PartnerWindowExportButtonsNeedOperatorManagement) {
  installExchange();
  const QString refusal = QStringLiteral("用户tom需要有操作员管理权限,才能导出数据！\r\r您也可以 单击 【文件】再选择【用户设置】或者"
                                         "【操作员管理】进行操作授权！");
  auto click = [this](const char* key) { doc->tbrTop_ButtonClick(1, button(QString::fromLatin1(key)).get()); };
  // The record window exports with the print right alone.
  RefuseOper(1073, 7);
  click("Export");
  EXPECT_EQ(calls.size(), 1);
  calls.clear();

  // The object name is what turns this same window into the partner window. The export just
  // accepted with item 1073 refused is turned down from here on.
  doc->setObjectName(QStringLiteral("dlgCustomer"));
  const struct {
    qint32 item;
    int oper;
  } refused[] = {{1073, 7}, {1249, 1}, {1192, 7}};
  // Any one of the three refusals blocks the export. Items 1073 and 1249 bring the text about
  // operator management, while the window's own print right, 1192, brings the general denial.
  for (const auto& r : refused) {
    SCOPED_TRACE(r.item);
    mdlRights::ResetRights();
    RefuseOper(r.item, r.oper);
    ModalDriver modal;
    // The answer is reusable because Export and Excel are both clicked under it, which also
    // explains the two messages expected below.
    modal.answer(r.item == 1192 ? mdlRights::DenialText() : refusal, vbOK).reusable();
    for (const char* key : {"Export", "Excel"}) click(key);
    EXPECT_EQ(modal.shown().size(), 2u);
    EXPECT_TRUE(calls.isEmpty());
  }
  // 导出所有 in the button's menu keeps its own check: the print right only.
  mdlRights::ResetRights();
  RefuseOper(1073, 7);
  doc->tbrTop_ButtonMenuClick(1, button(QStringLiteral("Export")).get());
  EXPECT_EQ(calls.size(), 1);
  calls.clear();
  // With the refusal lifted, the partner window's button exports again, so the name alone does not
  // block it.
  mdlRights::ResetRights();
  click("Export");
  EXPECT_EQ(calls.size(), 1);
}

TEST_F(DocCmdTest, PageBarSaysWhereTheListEnds) {
  // No current-record recordset yet: the click ends in the error log, nothing is shown.
  errors.clear();
  // mAdoRs is not set yet, so the handler fails and its error handling notes the procedure name.
  // The size is asserted before errors[0] is read.
  doc->tbrPage_ButtonClick(button(QStringLiteral("Next")).get());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, QStringLiteral("tbrPage_ButtonClick"));

  // One record is enough to get past the check for an empty recordset, so Pre and Next reach their
  // own messages about the first and last page.
  doc->mAdoRs = gSys.DB->OpenRs(QStringLiteral("Select * From RS_Employee Where ID=1"));
  ModalDriver modal;
  modal.answer(QStringLiteral("已经是最前页了"), vbOK);
  doc->tbrPage_ButtonClick(button(QStringLiteral("Pre")).get());
  // Before any list was loaded there is no further page either.
  modal.answer(QStringLiteral("已经是最末页了"), vbOK);
  doc->tbrPage_ButtonClick(button(QStringLiteral("Next")).get());
  EXPECT_EQ(modal.shown()[0].icon, vbInformation);

  // No employee has ID -1, so this recordset is open but empty. That is a different case from the
  // unset one above: it brings a message, without an icon, instead of a logged error.
  doc->mAdoRs = gSys.DB->OpenRs(QStringLiteral("Select * From RS_Employee Where ID=-1"));
  modal.answer(QStringLiteral("无数据库记录"), vbOK);
  doc->tbrPage_ButtonClick(button(QStringLiteral("First")).get());
  EXPECT_EQ(modal.shown().back().icon, 0);
  EXPECT_EQ(doc->lblPageInfo->text(), QStringLiteral("当前页[1]共[0]页：共[0]条记录"));
}

// ---- default reports --------------------------------------------------------------------

namespace {

// Returns the texts in list order, so one comparison covers both the content and the sequence.
QStringList DocItems(const QComboBox* cmb) {
  QStringList items;
  for (int i = 0; i < cmb->count(); ++i) items << cmb->itemText(i);
  return items;
}

}  // namespace

TEST_F(DocCmdTest, DefaultReportsAreListedAndHiddenOutsideTheExportList) {
  // The setting's name ends in the module number 7001. Two reports are listed, so the remembered 5
  // lies past the last index, 1, and must be brought back to it.
  mdlReg::SaveSettingValue(QStringLiteral("frmDocumentcmbFile7001"), 5);
  doc->LoadDftRpt();
  EXPECT_EQ(DocItems(doc->cmbFile), (QStringList{QStringLiteral("员工档案卡"), QStringLiteral("员工花名册")}));
  // A remembered index past the list picks the last report.
  EXPECT_EQ(doc->cmbFile->currentText(), QStringLiteral("员工花名册"));
  // isHidden is used because it tells whether the box itself was hidden; isVisible would also be
  // false whenever a parent window is not shown.
  EXPECT_TRUE(doc->cmbFile->isHidden());
  EXPECT_FALSE(frmDocument::FindButton(doc->tbrTop[0], QStringLiteral("PrintPreview"))->isVisible());

  // Type 77 carries GridType 4247, which makes its window the export list: no reports in the box,
  // yet box and button stay visible and the button's caption changes to 导出Excel.
  exec(*gDbSys, QStringLiteral("Insert Into TypeList (ID, Name, GridType, TableName) Values (77, '导出', 4247, 'RS_Employee')"));
  frmDocument exportList;
  QString typeList;
  exportList.InitEx(77, typeList, nullptr);
  exportList.LoadDftRpt();
  EXPECT_EQ(exportList.cmbFile->count(), 0);
  EXPECT_FALSE(exportList.cmbFile->isHidden());
  QAction* print = frmDocument::FindButton(exportList.tbrTop[0], QStringLiteral("PrintPreview"));
  EXPECT_TRUE(print->isVisible());
  EXPECT_EQ(print->text(), QStringLiteral("导出Excel"));
}

namespace {

// The layout designer: answers with a confirmed or cancelled choice and notes its set-up.

}  // namespace

TEST_F(DocCmdTest, GroupLayoutGoesToTheChosenGroups) {
  exec(*gSys.DB, QStringLiteral("Delete From RS_EmpGroup"));
  // All four groups get ParentID 0, so the table holds no nesting. Which groups count as
  // sub-groups comes from mstrNodeIndexs alone.
  for (int id = 1; id <= 4; ++id)
    exec(*gSys.DB, QStringLiteral("Insert Into RS_EmpGroup (ID, ParentID, Name, GridType) Values (%1, 0, 'g%1', 7001)").arg(id));
  // The current node supplies the name 人事部 that the designer is given, as the log check further
  // down shows.
  auto* node = new QTreeWidgetItem(doc->treeGroup, QStringList{QStringLiteral("人事部")});
  doc->treeGroup->setCurrentItem(node);
  qint32 ret = 1;
  QStringList log;
  DocServices().LayoutDesigner = [&] { return std::make_unique<StandInDesigner>(ret, &log, 7100); };
  ModalDriver modal;
  modal.answerDialog(QStringLiteral("StandInDesigner"), [](QDialog*) { return 0; }).reusable();

  const struct {
    const char* name;
    qint32 cmd;
    qint32 group;
    const char* nodes;
    qint32 ret;
    const char* changed;  // IDs given layout 7100
  } cases[] = {
      {"the group", CmdId::GroupLayout, 2, "2,3", 1, "2"},
      {"the group and its sub-groups", CmdId::GroupLayoutWithSub, 2, "2,3", 1, "2,3"},
      {"the root stands for every group", CmdId::GroupLayoutWithSub, 0, "", 1, "1,2,3,4"},
      {"no group selected changes none", CmdId::GroupLayoutWithSub, -1, "", 1, ""},
      {"cancelled", CmdId::GroupLayoutWithSub, 2, "2,3", 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts every group back on 7001, so any 7100 found afterwards comes from this row.
    exec(*gSys.DB, QStringLiteral("Update RS_EmpGroup Set GridType=7001"));
    doc->mCurGroupIndex = c.group;
    doc->mstrNodeIndexs = QString::fromLatin1(c.nodes);
    ret = c.ret;
    doc->WinCmdMsg(c.cmd);
    // Sorted by ID and joined with commas, so "2,3" in the table can be compared as text. With
    // group 2 and nodes "2,3", GroupLayout changes 2 alone and GroupLayoutWithSub changes both.
    EXPECT_EQ(testdb::Column(*gSys.DB, QStringLiteral("Select ID From RS_EmpGroup Where GridType=7100 Order By ID")).join(','),
              QString::fromLatin1(c.changed));
  }
  // The designer is set up for the module's layouts with the group's current layout and name.
  EXPECT_EQ(log.mid(0, 2), (QStringList{QStringLiteral("InitEx|7001|17|DBTblDftRpt"),
                                        QStringLiteral("SetGroupType|7001|7001|人事部")}));

  // The log is cleared so that an empty one proves the refusal came before any designer was set
  // up.
  log.clear();
  RefuseOper(1249, 1);
  modal.answer(mdlRights::DenialText(), vbOK);
  doc->WinCmdMsg(CmdId::GroupLayout);
  EXPECT_TRUE(log.isEmpty());
}
