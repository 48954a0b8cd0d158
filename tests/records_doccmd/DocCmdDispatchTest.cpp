// The record window's command handler: the rights each command asks itself with their texts,
// the operations the commands hand their work to, and the commands of parts not in the build.
#include "records/BillLink.h"
#include <gtest/gtest.h>

#include <QMap>
#include <QMenu>

#include "common/CmdIds.h"
#include "records/frmDocumentCmdTable.h"
#include "records_doccmd/DocCmdFixture.h"
#include "system/mdlReg.h"

namespace {

// Closing sentence shared by several expected refusals below; they append it after two carriage
// returns.
const QString kHint = QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");

}  // namespace

TEST_F(DocCmdTest, RefusedCommandsShowTheirOwnTextAndRunNothing) {
  // The recording services are installed so that an import slipping past its refusal would leave
  // an entry in calls. With empty services the check for no calls would prove nothing.
  installExchange();
  // The rows named after the window's item carry 1192 as a literal, so the window must hold that
  // item before they mean anything.
  ASSERT_EQ(doc->GetMsgID(), 1192);
  const QString denial = QStringLiteral("用户tom没有对该操作的权限，请联系管理员为您开通权限！\r\r") + kHint;
  // One refused right per row: item and oper name what is taken away, text is the message the
  // command must answer with.
  struct Case {
    const char* name;
    qint32 cmd;
    qint32 item;
    int oper;
    QString text;
  };
  // A command listed twice asks two items. Renumber, for instance, must stop when 1133 alone is
  // refused and also when 1192 alone is, so dropping either check fails its own row.
  const Case cases[] = {
      {"batch edit", CmdId::BatchEdit, 1192, 6,
       QStringLiteral("用户tom需要有员工档案操作【执行】权限,才能批量修改数据！\r\r") + kHint},
      {"import", CmdId::ImportData, 1192, 6,
       QStringLiteral("用户tom需要有员工档案操作【执行】权限,才能批量导入数据！\r\r") + kHint},
      {"delete asks item 1133", CmdId::Delete, 1133, 4, denial},
      {"empty names: item 1133", CmdId::DeleteEmptyNames, 1133, 4, denial},
      {"empty names: the window's item", CmdId::DeleteEmptyNames, 1192, 4, denial},
      {"renumber: item 1133", CmdId::Renumber, 1133, 6, denial},
      {"renumber: the window's item", CmdId::Renumber, 1192, 6, denial},
      {"group rights: 1073", CmdId::GroupRights, 1073, 1, denial},
      {"group rights: 1249", CmdId::GroupRights, 1249, 1, denial},
      {"group delete", CmdId::DeleteGroup, 1249, 1,
       QStringLiteral("您没有权限执行此项操作，请联系管理员为您开通此权限， 只有管理员才有此权限！在【文件】-"
                      "【操作员管理】或【用户管理】可以设置权限管理！")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the refusal of the previous row. Otherwise 1133 would still be refused while the 1192
    // row runs, and the wrong check could produce the expected text.
    mdlRights::ResetRights();
    RefuseOper(c.item, c.oper);
    ModalDriver modal;  // any box but the refusal fails the case
    modal.answer(c.text, vbOK);
    doc->WinCmdMsg(c.cmd);
    ASSERT_EQ(modal.shown().size(), 1u);
    EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
    EXPECT_TRUE(calls.isEmpty());
    // The fixture inserts four employees, so a delete that ran in spite of the refusal shows in
    // this count.
    EXPECT_EQ(employees(), 4);
  }
}

TEST_F(DocCmdTest, DeleteAsksItem1133OnlyAndLeavesTheWindowsItemToTheOperation) {
  // The window's item is refused too: the handler does not ask it, the delete operation does.
  RefuseOper(1192, 4);
  ModalDriver modal;
  modal.answer(mdlRights::DenialText(), vbOK);
  doc->WinCmdMsg(CmdId::Delete);
  EXPECT_EQ(employees(), 4);

  mdlRights::ResetRights();
  // Row 0 is the heading, so row 2 holds the employee with ID 2, whose name is the one absent from
  // the final list.
  doc->grdPage->SetRow(2);
  // Reusable and allowed to go unused: how often the question appears is left open here, and the
  // remaining rows decide the result.
  modal.answer(QStringLiteral("是否删除下列行"), vbYes, ModalDriver::Contains).reusable();
  modal.allowUnused();
  doc->WinCmdMsg(CmdId::Delete);
  EXPECT_EQ(testdb::Column(*gSys.DB, QStringLiteral("Select Name From RS_Employee Order By ID")),
            (QStringList{QStringLiteral("张三"), QStringLiteral("王五"), QStringLiteral("赵六")}));
}

TEST_F(DocCmdTest, ExecuteCheckOfAWindowWithoutItemAsks1133AndKeepsTheItem) {
  installExchange();
  // With item 0 the window has none of its own, so the execute check falls back to 1133, the item
  // refused on the next line.
  doc->SetMsgID(0);
  RefuseOper(1133, 6);
  {
    ModalDriver modal;
    modal.answer(QStringLiteral("用户tom需要有员工档案操作【执行】权限,才能批量导入数据！\r\r") + kHint, vbOK);
    doc->WinCmdMsg(CmdId::ImportData);
  }
  EXPECT_TRUE(calls.isEmpty());
  mdlRights::ResetRights();
  doc->WinCmdMsg(CmdId::ImportData);
  // The 0 after Import is the group, not the item: the next test sets mCurGroupIndex to 3 and gets
  // Import|3.
  EXPECT_EQ(calls, QStringList{QStringLiteral("Import|0|7001|RS_EmpGroup|RS_Employee|grdPage|员工档案")});
  // The stand-in item was for the check only: the main window still reads the window's own.
  EXPECT_EQ(doc->GetMsgID(), 0);
}

TEST_F(DocCmdTest, ExchangeCommandsHandTheListAndCaptionOn) {
  installExchange();
  // A value other than zero makes the group recognisable: it must come back as the first field of
  // the Import entry.
  doc->mCurGroupIndex = 3;
  // The first 1 in the Export entries means that the widget passed on is this very window. In
  // ShowReport|-1|1 the type is -1 and the navigation flag is set.
  const struct {
    qint32 cmd;
    QString call;
  } cases[] = {
      {CmdId::ExportData, QStringLiteral("Export|1|grdPage|员工档案")},
      {CmdId::ExportToExcel, QStringLiteral("Export|1|grdPage|员工档案")},
      {CmdId::ExportColumn, QStringLiteral("ExportColumn|grdPage|员工档案")},
      {CmdId::ImportData, QStringLiteral("Import|3|7001|RS_EmpGroup|RS_Employee|grdPage|员工档案")},
      {CmdId::Statistics, QStringLiteral("ShowReport|-1|1")},
  };
  for (const auto& c : cases) {
    // Emptied per command, so comparing with a list of one entry also proves that the command made
    // a single call.
    calls.clear();
    doc->WinCmdMsg(c.cmd);
    EXPECT_EQ(calls, QStringList{c.call}) << c.cmd;
  }
}

TEST_F(DocCmdTest, CommandsOfPartsNotInTheBuildAreUnavailableAndDoNothing) {
  // The fixture starts with empty DocServices(), so the exchange commands have nothing to hand
  // their work to.
  const qint32 waiting[] = {CmdId::ExportData, CmdId::ExportToExcel, CmdId::ExportColumn,
                            CmdId::ImportData, CmdId::Statistics,   CmdId::GroupLayout,
                            CmdId::GroupLayoutWithSub, CmdId::PropAdd, CmdId::PropAddCamera,
                            CmdId::PropRename, CmdId::PropDelete,   CmdId::CopyPropsToSelected,
                            CmdId::DefaultPhoto, CmdId::ViewAttachment, CmdId::OpenAttachment,
                            CmdId::ExportPropGrid, CmdId::PropExport, CmdId::ScrapAssets,
                            CmdId::Add, CmdId::Edit, CmdId::AddSimilar, CmdId::CardChange};
  ModalDriver modal;  // none of them may ask anything
  for (qint32 id : waiting) {
    // Availability and execution are checked apart: a command sent directly, past a greyed menu
    // entry, must do nothing either.
    EXPECT_FALSE(doc->IsCmdAvailable(id)) << id;
    doc->WinCmdMsg(id);
  }
  // What the build has stays available.
  for (qint32 id : {CmdId::Delete, CmdId::BatchEdit, CmdId::Refresh, CmdId::SameName,
                    CmdId::AddGroup, CmdId::ColumnSortOrder, CmdId::PickInsert})
    EXPECT_TRUE(doc->IsCmdAvailable(id)) << id;

  // A part installs itself and its commands come alive; a bill list's record commands wait for
  // the bill window, not for the record dialog.
  installExchange();
  // This factory yields no dialog, yet Add becomes available below: what counts is that a factory
  // is installed, not what it returns.
  mdlDoc::SetRecordDialogFactory([] { return std::unique_ptr<IRecordDialog>(); });
  EXPECT_TRUE(doc->IsCmdAvailable(CmdId::ExportData));
  EXPECT_TRUE(doc->IsCmdAvailable(CmdId::Add));
  // The row must exist before InitEx, which opens list 901 of OrderList.
  exec(*gDbSys, QStringLiteral("Insert Into OrderList (ID, Name, GridType) Values (901, '销售单', 9001)"));
  // A build without the bill window (the program installs one).
  mdlBillLink::SetBillWindowFactory({});
  frmDocument bills;
  QString orderList = QStringLiteral("OrderList");
  bills.InitEx(901, orderList, nullptr);
  // The record dialog factory is still installed at this point, so a false here shows that a bill
  // list does not go by it.
  EXPECT_FALSE(bills.IsCmdAvailable(CmdId::Add));
  EXPECT_TRUE(bills.IsCmdAvailable(CmdId::Delete));
}

TEST_F(DocCmdTest, ToolbarButtonsOfMissingPartsAreDisabledAtTheEndOfTheSetUp) {
  doc->LoadDftRpt();
  // A key that finds no button fails the inner check and yields false. Without that check a
  // missing button would pass as a disabled one in the expectations of false.
  auto enabled = [&](int bar, const char* key) {
    QAction* a = frmDocument::FindButton(doc->tbrTop[bar], QString::fromLatin1(key));
    EXPECT_NE(a, nullptr) << key;
    return a && a->isEnabled();
  };
  EXPECT_FALSE(enabled(1, "Export"));
  EXPECT_FALSE(enabled(1, "Import"));
  EXPECT_FALSE(enabled(1, "Design"));
  EXPECT_FALSE(enabled(1, "Add"));
  EXPECT_FALSE(enabled(0, "PrintPreview"));
  EXPECT_TRUE(enabled(1, "Delete"));
  EXPECT_TRUE(enabled(1, "Exit"));
  EXPECT_TRUE(enabled(2, "Find"));

  installExchange();
  // Installing the services merely fills DocServices() and touches no button, so the states have
  // to be applied again before Export and Import come alive.
  doc->ApplyCommandStates();
  EXPECT_TRUE(enabled(1, "Export"));
  EXPECT_TRUE(enabled(1, "Import"));
}

TEST_F(DocCmdTest, IgnoredAndUnknownCommandsDoNothing) {
  ModalDriver modal;
  // These are command ids. 1073 and 1133 also occur above as rights items, which is a separate
  // numbering.
  for (qint32 id : {1, 4, 143, 1025, 1026, 1027, 1028, 1029, 1030, 1065, 1073, 1078, 1081, 1133,
                    1140, 1143, 1154, 1156, 1182, 1533, 1855, 2000, 57600, 57601, 57602, 57604,
                    57664, 57665})
    doc->WinCmdMsg(id);
  // Five rows are the heading and the four employees, so the list was neither refilled nor
  // shortened.
  EXPECT_EQ(doc->grdPage->Rows(), 5);
  EXPECT_EQ(employees(), 4);
}

TEST_F(DocCmdTest, TreeCollapseTogglesAndRemembersTheLastState) {
  // The option name ends in the list's grid type, 7001. Reading it with a default of -1 tells a
  // setting that was never written from a stored 0.
  const QString option = QStringLiteral("GridCollapsed7001");
  doc->WinCmdMsg(CmdId::CollapseTreeList);
  EXPECT_EQ(mdlReg::GetSettingValue(option, -1).toInt(), 1);
  doc->WinCmdMsg(CmdId::CollapseTreeList);
  EXPECT_EQ(mdlReg::GetSettingValue(option, -1).toInt(), 0);
}

TEST_F(DocCmdTest, DetailTextIsTheCurrentRecordReadFromTheTable) {
  // The heading row has no record behind it: the text stays empty and mAdoRs is not filled.
  doc->grdPage->SetRow(0);
  EXPECT_EQ(doc->GetDetailInfo(), QString());
  EXPECT_EQ(doc->mAdoRs, nullptr);

  doc->grdPage->SetRow(2);
  const QString text = doc->GetDetailInfo();
  EXPECT_TRUE(text.contains(QStringLiteral("编号: A002\r\n姓名: 李四"))) << text.toStdString();
  ASSERT_NE(doc->mAdoRs, nullptr);
  // Reading the text also leaves the record in mAdoRs, here ID 2 from row 2.
  EXPECT_EQ(doc->mAdoRs->Value(QStringLiteral("ID")).toInt(), 2);
}

TEST_F(DocCmdTest, ContextMenuGreysTheCommandsOfMissingParts) {
  // Shows the menu of the given kind, notes the state of its entries by command id and hides it
  // again. Separators carry no command and are skipped.
  auto enabledIn = [&](qint32 kind) {
    doc->ShowPopupMenu(kind);
    QMap<int, bool> enabled;
    for (QAction* a : doc->CommandBars->actions())
      if (!a->isSeparator()) enabled[a->property("CmdID").toInt()] = a->isEnabled();
    doc->CommandBars->hide();
    return enabled;
  };
  QMap<int, bool> list = enabledIn(1);
  // The default of true makes an entry missing from the menu fail here. The checks for true below
  // use the map's own default of false, so a missing entry fails there as well.
  EXPECT_FALSE(list.value(CmdId::ExportColumn, true));
  EXPECT_FALSE(list.value(CmdId::Add, true));  // no record dialog in this build
  EXPECT_TRUE(list.value(CmdId::Delete));
  EXPECT_TRUE(list.value(CmdId::SameNameRows));
  QMap<int, bool> props = enabledIn(2);
  EXPECT_FALSE(props.value(CmdId::PropAdd, true));
  EXPECT_FALSE(props.value(CmdId::PropExport, true));

  installExchange();
  // The menu is shown anew by the call, so its entries are read after the services were installed.
  EXPECT_TRUE(enabledIn(1).value(CmdId::ExportColumn));
}
