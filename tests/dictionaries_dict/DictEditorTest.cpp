// The dictionary editor's openings, its entry operations written to Pub_TypeDetail, and the
// combos that read the lists afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QSplitter>
#include <QComboBox>
#include <QMenu>
#include <QTreeWidget>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "grid/mdlGridEx.h"
#include "lists/mdlCmbList.h"
#include "dictionaries_dict/DictFixture.h"
#include "records/mdlDocNav.h"
#include "trees/mdlIndexNodes.h"
#include "system/SoftParm.h"
#include "system/mdlReg.h"

namespace {

// Drives the editor without user input: a test loads dlgTypeSet through open(), or by hand as
// Init, then the setters, then Form_Load, calls the handlers behind its buttons and menus, and
// reads the outcome back by SQL as well as from the grid. Handlers that edit act on the current
// row, so grid().Select comes before them. Answers to message boxes are queued on a ModalDriver
// before the call that raises them. This text is only the start of the delete prompt, which goes
// on to name the rows, so it is matched with Contains.
const char* const kDeleteQuestion = "是否删除下列行？删除后数据将不可恢复：";

// Covers an empty key in three states: nothing stored, a stored list, and a stored key that
// matches no list. The ObjID setting carries the choice from one editor to the next.
TEST_F(DictTest, MaintenanceOpensOnTheListShownLastOrOnNoneAtAll) {
  open(QString(), true);
  EXPECT_GE(dlg->treeNavigate->topLevelItemCount(), 8);
  EXPECT_EQ(grid().Rows(), grid().FixedRows()) << "no list stored: the entry side stays empty";
  dlg->treeNavigate_NodeClick(mdlIndex::NodeByKey(dlg->treeNavigate, QStringLiteral("1702K")));
  // Unloading is the step that stores the current list, so it is called here before the setting is
  // read and before open() replaces this editor.
  dlg->Form_Unload();
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("ObjID"), QString()).toString(), "1702K");

  open(QString(), true);
  EXPECT_EQ(dlg->Key(), "1702K");
  EXPECT_EQ(dlg->windowTitle(), "学历");
  EXPECT_EQ(names(), QStringList({"博士", "硕士", "本科", "大专", "中专", "高中", "初中及以下"}));
  EXPECT_EQ(dlg->treeNavigate->currentItem(), mdlIndex::NodeByKey(dlg->treeNavigate, QStringLiteral("1702K")));

  // A stored key that is no loaded list selects nothing.
  dlg.reset();
  // The previous editor is destroyed before this write, so nothing it does on closing can put
  // 1702K back over the unknown key.
  mdlReg::SaveSettingValue(QStringLiteral("ObjID"), QStringLiteral("99999K"));
  open(QString(), true);
  EXPECT_EQ(grid().Rows(), grid().FixedRows());
}

// With showNav false the tree is still filled, but with the requested list as its single node.
TEST_F(DictTest, OneListOpeningShowsThatListAloneAsAPicker) {
  QWidget caller;
  dlg = std::make_unique<dlgTypeSet>();
  dlg->Init(QStringLiteral("1703K"), gSys.DB.get(), QStringLiteral("Pub_TypeDetail"), false);
  // Having a caller window makes this opening a picker, with Select in place of OK. It is set
  // before Form_Load, where the toolbar takes its shape.
  dlg->SetParentInfo(&caller, nullptr);
  ASSERT_TRUE(dlg->Form_Load());
  ASSERT_EQ(dlg->treeNavigate->topLevelItemCount(), 1);
  EXPECT_EQ(dlg->treeNavigate->topLevelItem(0)->text(0), "民族");
  EXPECT_EQ(dlg->GridType(), 12);
  EXPECT_EQ(names().first(), "汉族");
  EXPECT_TRUE(dlg->ToolButton("Select")->isVisible());
  EXPECT_FALSE(dlg->ToolButton("OK")->isVisible());

  // Select returns the current row, so the row is chosen first; CurrentName then reads that
  // entry's name.
  grid().Select(rowOf("汉族"), col("Name"));
  dlg->tbrTop_ButtonClick(QStringLiteral("Select"));
  EXPECT_EQ(dlg->ModalResult(), 1);
  EXPECT_EQ(dlg->CurrentName(), "汉族");
}

// Either of the two items alone is enough to stop the load, so each is refused in its own pass.
TEST_F(DictTest, RefusedViewRightKeepsEveryOpeningClosed) {
  for (int item : {1182, 1246}) {
    // Clears the refusal of the previous pass; otherwise the second pass would run with both items
    // refused and prove nothing about 1246 alone.
    mdlRights::ResetRights();
    RefuseOper(item, 1);
    ModalDriver modal;
    // The denial is raised inside Form_Load, so its answer has to be waiting before the load
    // starts.
    modal.answer(mdlRights::DenialText(), vbOK);
    dlg = std::make_unique<dlgTypeSet>();
    dlg->Init(QStringLiteral("1702K"), gSys.DB.get(), QStringLiteral("Pub_TypeDetail"), false);
    EXPECT_FALSE(dlg->Form_Load()) << item;
    EXPECT_EQ(grid().Rows(), grid().FixedRows()) << item;
  }
}

// The lists are handed in and back as comma-separated numbers without the K that the node keys
// carry.
TEST_F(DictTest, CheckBoxChoiceReturnsTheCheckedLists) {
  dlg = std::make_unique<dlgTypeSet>();
  dlg->Init(QStringLiteral("1K"), gSys.DB.get(), QStringLiteral("Pub_TypeDetail"), true);
  // Sets check box mode and the lists ticked at the start; it must precede Form_Load, which builds
  // the nodes with their check states.
  dlg->SetParm(true, QStringLiteral("1701,1704"));
  ASSERT_TRUE(dlg->Form_Load());
  EXPECT_TRUE(dlg->ToolButton("OK")->isVisible());
  auto* n1702 = mdlIndex::NodeByKey(dlg->treeNavigate, QStringLiteral("1702K"));
  auto* n1704 = mdlIndex::NodeByKey(dlg->treeNavigate, QStringLiteral("1704K"));
  EXPECT_EQ(n1704->checkState(0), Qt::Checked);
  EXPECT_EQ(n1702->checkState(0), Qt::Unchecked);
  // From 1701 and 1704, ticking 1702 and clearing 1704 leaves 1701,1702. List 1701 is never
  // touched here, so its presence in the result shows that the initial ticks are kept.
  n1702->setCheckState(0, Qt::Checked);
  n1704->setCheckState(0, Qt::Unchecked);
  dlg->tbrTop_ButtonClick(QStringLiteral("OK"));
  EXPECT_EQ(dlg->ModalResult(), 1);
  EXPECT_EQ(dlg->mstrNavIndex, "1701,1702");
}

// One editor runs through all the operations in turn, so each expected order builds on the step
// before it.
TEST_F(DictTest, AddRenameReorderAndDeleteAreWrittenToTheTable) {
  open(QStringLiteral("1702K"), false);
  const QString entries = "Select Name From Pub_TypeDetail Where ObjID=1702 Order By OrderNo";

  // Add: a new entry of this list after the current row, then named in its cell.
  grid().Select(rowOf("本科"), col("Name"));
  dlg->tbrTop_ButtonClick(QStringLiteral("Add"));
  const int added = grid().Row();
  ASSERT_EQ(added, rowOf("本科") + 1) << "the new entry is the current row";
  // The ID is taken from the grid because the row has no name yet to search by; the later queries
  // use it to follow the same record through the naming.
  const QString id = grid().TextMatrix(added, col("ID"));
  // The record is in the table as soon as Add returns, before a name is typed.
  EXPECT_EQ(value("Select ObjID From Pub_TypeDetail Where ID=" + id), "1702");
  ASSERT_TRUE(type(added, "Name", "博士后"));
  EXPECT_EQ(value("Select Name From Pub_TypeDetail Where ID=" + id), "博士后");
  // The three characters are read bo, shi, hou, which gives BSH. The grid cell must show the same
  // value as the table.
  EXPECT_EQ(value("Select SName From Pub_TypeDetail Where ID=" + id), "BSH") << "initials follow the name";
  EXPECT_EQ(grid().TextMatrix(added, col("SName")), "BSH");

  // Rename an existing entry.
  ASSERT_TRUE(type(rowOf("大专"), "Name", "专科"));
  EXPECT_EQ(value("Select Name From Pub_TypeDetail Where ID=170204"), "专科");

  // Reorder: one place up, then to the bottom.
  grid().Select(rowOf("硕士"), col("Name"));
  // Starting from 博士, 硕士, 本科, 博士后, 专科, 中专, 高中, 初中及以下, Up swaps the first two and Bottom carries 高中
  // past 初中及以下 to place 8.
  dlg->tbrTop_ButtonClick(QStringLiteral("Up"));
  grid().Select(rowOf("高中"), col("Name"));
  dlg->tbrTop_ButtonClick(QStringLiteral("Bottom"));
  EXPECT_EQ(column(entries), QStringList({"硕士", "博士", "本科", "博士后", "专科", "中专", "初中及以下", "高中"}));

  // Delete after the confirmation; the rest is renumbered in grid order.
  ModalDriver modal;
  modal.answer(kDeleteQuestion, vbYes, ModalDriver::Contains);
  grid().Select(rowOf("中专"), col("Name"));
  dlg->tbrTop_ButtonClick(QStringLiteral("Delete"));
  EXPECT_EQ(column(entries), QStringList({"硕士", "博士", "本科", "博士后", "专科", "初中及以下", "高中"}));
  // 中专 held place 6, so 初中及以下 moves from 7 to 6 and 高中 from 8 to 7, leaving no gap in the numbers.
  EXPECT_EQ(column("Select OrderNo From Pub_TypeDetail Where ObjID=1702 Order By OrderNo"),
            QStringList({"1", "2", "3", "4", "5", "6", "7"}));
}

// Proves that an edit in the dictionary drops what the combos had already read.
TEST_F(DictTest, EditedEntriesReachTheCombosWithoutARestart) {
  // The personnel form's education combo and a grid column keyed by the list, both read once.
  QComboBox before;
  // This load comes before the edit on purpose: without it the list would be read for the first
  // time afterwards, and a stale copy could not show up.
  mdlSystem::LoadCmbList(&before, QStringLiteral("Education"), true);
  FlexGrid listGrid;
  listGrid.SetCols(2);
  listGrid.SetFixedCols(1);
  // The column key is the list's code, which is how InitGridComboList finds the entries for the
  // column.
  listGrid.SetColKey(1, QStringLiteral("Education"));
  mdlGridEx::InitGridComboList(&listGrid, {}, false);
  ASSERT_FALSE(listGrid.ColComboList(1).contains("博士后"));

  open(QStringLiteral("1702K"), false);
  grid().Select(rowOf("博士"), col("Name"));
  dlg->tbrTop_ButtonClick(QStringLiteral("Add"));
  ASSERT_TRUE(type(grid().Row(), "Name", "博士后"));
  ASSERT_TRUE(type(rowOf("高中"), "Name", "普通高中"));

  QComboBox after;
  mdlSystem::LoadCmbList(&after, QStringLiteral("Education"), true);
  // 博士后 stands second because Add inserts after the current row, 博士; the renamed 普通高中 keeps its
  // old place.
  EXPECT_EQ(itemsOf(&after), QStringList({"博士", "博士后", "硕士", "本科", "大专", "中专", "普通高中", "初中及以下"}));
  mdlGridEx::InitGridComboList(&listGrid, {}, false);
  // Items are separated by bars, so a bar on both sides matches one whole item rather than part of
  // a longer one.
  EXPECT_TRUE(listGrid.ColComboList(1).contains("|博士后|"));
  EXPECT_TRUE(listGrid.ColComboList(1).contains("|普通高中"));
  // The leading bar matters: 普通高中 itself contains 高中, so a search without the bar would find the
  // new name and fail.
  EXPECT_FALSE(listGrid.ColComboList(1).contains("|高中"));
}

// Sets up three cases for the copy from gDbSys into the data file: a list found only in the data,
// one found in both, and one found only in the source.
TEST_F(DictTest, CopyingTheSystemListsKeepsTheListsUsersMade) {
  // The source has no row with ID -1, so the copy must leave this one as it is.
  exec(*gSys.DB, "Insert Into Pub_TypeList (ID, Code, Name, GridType) Values (-1, 'ProjKind', '项目类别', 12)");
  exec(*gSys.DB, "Update Pub_TypeList Set Name='改过的学历' Where ID=1702");
  // Row 1702 differs from the renamed one in the data and must win; row 1799 is new there and must
  // be added.
  exec(*gDbSys, "Insert Into Pub_TypeList (ID, Code, Name, GridType) Values (1702, 'Education', '学历', 0), "
                "(1799, 'NewList', '新列表', 12)");
  open(QStringLiteral("1702K"), false);
  ModalDriver modal;
  modal.answer("更新成功,请先关闭该窗体然后重新打开查看更新效果！", vbOK);
  // Command 5 runs the copy and ends with the message queued above.
  dlg->WinCmdMsg(5);
  EXPECT_EQ(value("Select Name From Pub_TypeList Where ID=-1"), "项目类别");
  EXPECT_EQ(value("Select Name From Pub_TypeList Where ID=1702"), "学历");
  EXPECT_EQ(value("Select Name From Pub_TypeList Where ID=1799"), "新列表");
  // The code was inserted as NewList but is looked up in lower case.
  EXPECT_TRUE(mdlSystem::SysComboListDict().contains("newlist")) << "the list registry is rebuilt";
}

TEST_F(DictTest, CopyingTheSystemListsNeedsBothAdministrationRights) {
  // The editor still opens with 1249 refused, so this right is asked for by the copy command and
  // not by the load.
  RefuseOper(1249, 1);
  open(QStringLiteral("1702K"), false);
  exec(*gSys.DB, "Update Pub_TypeList Set Name='改过的学历' Where ID=1702");
  ModalDriver modal;
  modal.answer("没有对该操作的权限", vbOK, ModalDriver::Contains);
  dlg->WinCmdMsg(5);
  EXPECT_EQ(value("Select Name From Pub_TypeList Where ID=1702"), "改过的学历");
}

// A custodian is tied to assets by name, through EquipMent.BGMan, so the check has to search for
// the name. The apostrophe in O'Neil makes sure that the search quotes it properly.
TEST_F(DictTest, ACustodianWhoHoldsAssetsIsNotDeleted) {
  // The table is built anew so that its single row is the only asset and 李四 has none.
  exec(*gSys.DB, "Drop Table If Exists EquipMent");
  exec(*gSys.DB, "Create Table EquipMent (ID INT PRIMARY KEY, Name VARCHAR(50), BGMan VARCHAR(50))");
  exec(*gSys.DB, "Insert Into EquipMent (ID, Name, BGMan) Values (1, '投影仪', 'O''Neil')");
  exec(*gSys.DB, "Insert Into Pub_TypeList (ID, Code, Name, GridType) Values (86, 'BGMan', '保管员', 12)");
  exec(*gSys.DB, "Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name) Values (8601, 86, 1, 'O''Neil')");
  exec(*gSys.DB, "Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name) Values (8602, 86, 2, '李四')");
  open(QStringLiteral("86K"), false);

  ModalDriver modal;
  // The same warning is expected twice, once from the direct IsNotCanDel call and once from
  // Delete, so the rule must be reusable. The reference is kept to count the uses.
  ModalDriver::Rule& warning =
      modal.answer("保管员【O'Neil】还有在保管的资产，请先把该保管员名下的资产转移给别人保管，再删除该保管员", vbOK)
          .reusable();
  grid().Select(rowOf("O'Neil"), col("Name"));
  EXPECT_TRUE(dlg->IsNotCanDel(&grid(), 86));
  // The same row under list number 85 passes without a warning, because the check applies to list
  // 86. A third use would break the count below.
  EXPECT_FALSE(dlg->IsNotCanDel(&grid(), 85));
  dlg->tbrTop_ButtonClick(QStringLiteral("Delete"));
  EXPECT_EQ(warning.uses(), 2);
  EXPECT_EQ(column("Select Name From Pub_TypeDetail Where ObjID=86 Order By ID"), QStringList({"O'Neil", "李四"}));

  // 李四 holds no asset, so this deletion gets as far as the ordinary confirmation.
  modal.answer(kDeleteQuestion, vbYes, ModalDriver::Contains);
  grid().Select(rowOf("李四"), col("Name"));
  dlg->tbrTop_ButtonClick(QStringLiteral("Delete"));
  EXPECT_EQ(column("Select Name From Pub_TypeDetail Where ObjID=86"), QStringList({"O'Neil"}));
}

// Here the rights come from the window that opened the editor, identified by its message ID,
// rather than from the dictionary's own item.
TEST_F(DictTest, ARefusedRightOfTheOpenerAddsNothingAndLocksTheCells) {
  clsPerm perm;
  perm.MsgID = 7001;
  perm.PermString = QStringLiteral("AXXAAAAAAAA");  // no add, no edit
  // The key joins the user ID, the letter K and the message ID. The entry must be in place before
  // Form_Load, which already decides whether the cells can be edited.
  mdlRights::UserPermDict().insert(QStringLiteral("%1K7001").arg(gSys.PermUserID), perm);
  dlg = std::make_unique<dlgTypeSet>();
  dlg->Init(QStringLiteral("1702K"), gSys.DB.get(), QStringLiteral("Pub_TypeDetail"), false);
  dlg->SetMsgID(7001);
  ASSERT_TRUE(dlg->Form_Load());
  EXPECT_EQ(grid().Editable(), flexEDNone);
  ModalDriver modal;
  modal.answer(mdlRights::DenialText(), vbOK);
  // Operation 2 is the add. The denial is answered and the count stays at the seven shipped
  // entries.
  dlg->ProcType(2);
  EXPECT_EQ(value("Select Count(*) From Pub_TypeDetail Where ObjID=1702"), "7");
}

// Such a list names its table in tblName, and its rows are not filtered by ObjID.
TEST_F(DictTest, ListsThatKeepTheirOwnTableShowItWhole) {
  exec(*gSys.DB, "Drop Table HTB");  // the shipped table, made again as this test needs it
  exec(*gSys.DB, "Create Table HTB (ID INT PRIMARY KEY, ObjID INT, OrderNo INT, Code VARCHAR(20), Name VARCHAR(50))");
  // Neither ObjID is 1790, so a filter by list would show nothing. The OrderNo values run against
  // the IDs, which tells the two orders apart: 甲 with 1 comes before 乙 with 2.
  exec(*gSys.DB, "Insert Into HTB (ID, ObjID, OrderNo, Name) Values (1, 0, 2, '乙'), (2, 5, 1, '甲')");
  // The name is registered as HTB_Main, yet the editor is expected to work on HTB.
  exec(*gSys.DB, "Insert Into Pub_TypeList (ID, Code, Name, tblName, GridType) Values (1790, 'HT', '合同', 'HTB_Main', 0)");
  open(QStringLiteral("1790K"), false);
  EXPECT_EQ(dlg->TableName(), "HTB");
  EXPECT_EQ(names(), QStringList({"甲", "乙"})) << "the whole table, by OrderNo";
  grid().Select(rowOf("乙"), col("Name"));
  dlg->ProcType(2);
  // The highest ID was 2, so the new row gets 3. The text <null> proves that the row exists with
  // an empty ObjID; with no row at all, value() would return an empty string.
  EXPECT_EQ(value("Select ObjID From HTB Where ID=3"), "<null>") << "no list ID is written";
}

TEST_F(DictTest, ContextMenusOfferTheirCommands) {
  open(QStringLiteral("1702K"), false);
  // Reduces a menu to its command numbers, so that both the choice of commands and their order are
  // compared.
  auto ids = [&](int menu) {
    QList<int> out;
    for (const auto& e : dlg->PopupEntries(menu)) out << e.id;
    return out;
  };
  EXPECT_EQ(ids(0), QList<int>({1, 3, 4}));
  EXPECT_EQ(ids(2), QList<int>({8, 6, 1041, 1042}));
  EXPECT_EQ(ids(3), QList<int>({9, 10, 14, 13, 11, 12, 17}));
  dlg->ShowPopupMenu(2);
  ASSERT_TRUE(dlg->mPopup);
  // The first entry of menu 2 is command 8, the same one that WinCmdMsg(8) runs below. Triggering
  // it turns the code display from 1 to 0, and the command turns it back to 1.
  QAction* showCode = dlg->mPopup->actions().first();
  EXPECT_TRUE(showCode->isChecked());
  showCode->trigger();
  EXPECT_EQ(dlg->ShowCode(), 0);
  dlg->WinCmdMsg(8);
  EXPECT_EQ(dlg->ShowCode(), 1);
  // The popup stays open after ShowPopupMenu returns, so the test closes it itself.
  dlg->mPopup->close();
}

}  // namespace

namespace {

// Follows the whole route from a form field to the editor and back, with the editor created by the
// registered factory instead of by the test.
TEST_F(DictTest, AFieldButtonPicksAnEntryThroughTheEditorAndOffersNewEntries) {
  dlgTypeSet::RegisterDictPicker();
  QWidget host;
  host.setObjectName(QStringLiteral("frmHost"));
  ControlItems panel;
  panel.SetForm(&host);
  auto* box = new QComboBox(&host);
  box->setObjectName(QStringLiteral("cmbEducation"));
  ControlItem* field = panel.Add(box, QString(), QStringLiteral("Education"));
  ModalDriver modal;
  // In the editor the user adds an entry, names it and chooses it.
  modal.answerDialog(QStringLiteral("dlgTypeSet"), [](QDialog* d) {
    // The rule matches the object name dlgTypeSet, which is what justifies the cast.
    auto* editor = static_cast<dlgTypeSet*>(d);
    FlexGrid* g = editor->grdPage();
    // Starting on the last row puts the new entry at the end of the list.
    g->Select(g->Rows() - 1, g->ColIndex("Name"));
    editor->tbrTop_ButtonClick(QStringLiteral("Add"));
    // Add leaves the new row current in the Name column, so the edit can start without selecting a
    // cell again.
    g->EditCell();
    g->SetEditText(QStringLiteral("博士后"));
    g->FinishEditing();
    editor->tbrTop_ButtonClick(QStringLiteral("Select"));
    return QDialog::Accepted;
  });
  // Blocks until the function queued above has run and the editor has closed.
  mdlDoc::SelTypeDetail(&panel, field);
  // Registering set both pickers: the next test finds the program's own again.
  mdlDoc::SetDictPickerFactory({});
  SetNavListChooserFactory({});
  EXPECT_EQ(field->Text(), "博士后");
  // The tag holds the number of the list, 1702, and not the ID of the chosen entry.
  EXPECT_EQ(field->Tag().toString(), "1702");
  EXPECT_TRUE(itemsOf(box).contains("博士后"));
}

}  // namespace

namespace {

// The report template lists: a TypeList row of the configuration file names the tables.
class DictReportListsTest : public DictTest {
 protected:
  // The rows go into the configuration file gDbSys, not the data file, because these lists and
  // their templates are kept there.
  void SetUp() override {
    // Type 28 ties together the table of the rows, the table of the lists above them and grid
    // layout 9028; openReports passes the same 28.
    exec(*gDbSys, "Insert Into TypeList (ID, Code, Name, GridType, TableName, TableGroup) Values "
                  "(28, 'Rpt', '报表模板', 9028, 'AnlyDftRptFile', 'Pub_TypeList')");
    // Layout 9028 has two columns: a hidden, read-only ID and an editable FileName. Without tpEdit
    // the test could not type a new file name.
    exec(*gDbSys, "Insert Into GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, "
                  "IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) Values "
                  "(9028, 'ID', 'ID', 'ID', 600, 3, 7, '', -1, 0, 1, 0, 0, '', '', 'tpRead', 0, 0, 0), "
                  "(9028, 'FileName', '模板', '模板', 2000, 8, 1, '', 0, 0, 2, 0, 0, '', '', 'tpEdit', 0, 0, 0)");
    exec(*gDbSys, "Insert Into GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, "
                  "RowHeight, FuncList) Values (9028, 'AnlyDftRptFile', '', 0, 1, 0, 0, 300, '')");
    // The third list, 7, is left out of RptStrIndex below and must not appear, which makes the
    // expected tree count 2.
    exec(*gDbSys, "Insert Into Pub_TypeList (ID, Code, Name, GridType) Values (5, 'Month', '月报', 0), "
                  "(6, 'Year', '年报', 0), (7, 'Other', '其他', 0)");
    exec(*gDbSys, "Insert Into AnlyDftRptFile (ID, ObjID, OrderNo, FileName) Values (1, 5, 1, '人员月报'), "
                  "(2, 6, 1, '人员年报')");
    gSoft.RptStrIndex = QStringLiteral("5,6");
  }
  // gSoft is global and outlives the fixture, so the list filter has to be emptied for the tests
  // that follow.
  void TearDown() override { gSoft.RptStrIndex.clear(); }
  // InitEx takes the type number and the list key but no data link, unlike Init.
  void openReports(const QString& key) {
    dlg = std::make_unique<dlgTypeSet>();
    dlg->InitEx(28, key);
    ASSERT_TRUE(dlg->Form_Load());
  }
  // Does the work of names() for this layout, which has a FileName column and no Name column.
  QStringList files() {
    QStringList out;
    for (int r = grid().FixedRows(); r < grid().Rows(); ++r) out << grid().TextMatrix(r, col("FileName"));
    return out;
  }
};

TEST_F(DictReportListsTest, OpensOnTheReportListAndKeepsItsRowsUnderIt) {
  openReports(QStringLiteral("5K"));
  EXPECT_EQ(dlg->treeNavigate->topLevelItemCount(), 2) << "the module's report lists only";
  // The title joins the name of type 28 with the name of the open list in brackets.
  EXPECT_EQ(dlg->windowTitle(), "报表模板[月报]");
  EXPECT_EQ(files(), QStringList({"人员月报"}));
  dlg->ProcType(2);
  ASSERT_TRUE(type(grid().Row(), "FileName", "季报"));
  // Asks gDbSys directly, since value() and column() read gSys.DB.
  RecordsetPtr rs = gDbSys->OpenRs("Select ObjID From AnlyDftRptFile Where FileName='季报'");
  // Stops here on a failed query or an empty result, because the next line dereferences the
  // recordset.
  ASSERT_TRUE(rs && !rs->Eof());
  EXPECT_EQ(rs->Value(0).toInt(), 5);

  openReports(QString());
  EXPECT_EQ(grid().Rows(), grid().FixedRows()) << "no list chosen";
}

}  // namespace

namespace {

// The employee record stores the entry's text, 本科, so use is detected by name; the message names
// the record type that holds it.
TEST_F(DictTest, AnEntryRecordsStillNameIsNotDeleted) {
  exec(*gSys.DB, "Insert Into RS_Employee (ID, Code, Name, Education) Values (1, 'E1', '张三', '本科')");
  open(QStringLiteral("1702K"), false);
  ModalDriver modal;
  modal.answer("【本科】还在【员工档案】的记录中使用，不能删除！", vbOK);
  grid().Select(rowOf("本科"), col("Name"));
  dlg->tbrTop_ButtonClick(QStringLiteral("Delete"));
  EXPECT_EQ(value("Select Count(*) From Pub_TypeDetail Where ID=170203"), "1");
  // rowOf gives -1 for a missing name, and the data rows start below the header, so a result above
  // 0 means the entry is still shown.
  EXPECT_GT(rowOf("本科"), 0);

  modal.answer(kDeleteQuestion, vbYes, ModalDriver::Contains);
  // No employee has 高中, so the same button deletes it once the question is answered.
  grid().Select(rowOf("高中"), col("Name"));
  dlg->tbrTop_ButtonClick(QStringLiteral("Delete"));
  EXPECT_EQ(value("Select Count(*) From Pub_TypeDetail Where ID=170206"), "0");
}

TEST_F(DictTest, AnEntryKeptUnderAnotherListNameOrByItsIDIsNotDeleted) {
  // Creates list 1790 and the records that use it, so it has to run before the editor opens on
  // that list.
  prepareEntriesInUse(*gSys.DB);
  open(QStringLiteral("1790K"), false);
  deleteEntriesInUse();
}

// A user who may view the dictionary but not add, edit or delete in it changes nothing
// through the grid: not by the toolbar, the menu, the order buttons or a cell.
TEST_F(DictTest, TheDictionaryRightsGuardEveryWriteOfTheGrid) {
  // The view right is left in place; without it Form_Load would fail and no write would be tried.
  RefuseOpers(dlgTypeSet::kMsgID, {PermOper::Add, PermOper::Edit, PermOper::Delete});
  open(QStringLiteral("1702K"), false);
  const QString entries = "Select Name From Pub_TypeDetail Where ObjID=1702 Order By OrderNo";
  const QStringList before = column(entries);
  EXPECT_EQ(grid().Editable(), flexEDNone);
  ModalDriver modal;
  modal.answer(mdlRights::DenialText(), vbOK).reusable();
  grid().Select(rowOf("本科"), col("Name"));
  dlg->tbrTop_ButtonClick(QStringLiteral("Add"));
  dlg->WinCmdMsg(1);
  dlg->tbrTop_ButtonClick(QStringLiteral("Delete"));
  dlg->WinCmdMsg(3);
  dlg->tbrTop_ButtonClick(QStringLiteral("Bottom"));
  grid().SetEditable(flexEDKbdMouse);  // even an editable grid takes no cell edit
  // Passes in both acceptable cases: the cell refuses to open, or it opens but the typed name is
  // not kept.
  EXPECT_FALSE(type(rowOf("大专"), "Name", "专科") && names().contains("专科"));
  EXPECT_EQ(column(entries), before);
  // Five commands were tried and each raised one denial. The cell edit adds no message of its own.
  EXPECT_EQ(modal.shown().size(), 5u);
}

}  // namespace

namespace {

// The width is stored per list, so 1702 must get its own back and 1703 must not inherit it.
TEST_F(DictTest, TheListPaneKeepsTheWidthLastGivenToThatList) {
  // The window is sized, shown and its events processed, because a splitter has no real pane
  // widths before it is laid out.
  auto showOn = [&](const char* key) {
    open(QString::fromLatin1(key), true);
    dlg->resize(900, 500);
    dlg->show();
    QApplication::processEvents();
  };
  showOn("1702K");
  dlg->elcMain->setSizes({310, 580});
  // Read back instead of assuming 310, since QSplitter fits the requested sizes to the space it
  // has.
  const int width = dlg->elcMain->sizes().first();
  dlg->close();
  showOn("1702K");
  // Two pixels of tolerance allow for rounding when the splitter shares out the space again.
  EXPECT_NEAR(dlg->elcMain->sizes().first(), width, 2);
  showOn("1703K");
  EXPECT_NE(dlg->elcMain->sizes().first(), width) << "another list, its own width";
}

}  // namespace

namespace {

// Goes through the chooser interface that a record window uses, so the editor runs in check box
// mode without the test configuring it.
TEST_F(DictTest, ARecordWindowChoosesItsNavigationListsInTheEditor) {
  dlgTypeSet::RegisterDictPicker();
  // Made while the factory is registered. Both factories are cleared straight afterwards, so a
  // failure further down cannot leave them set for other tests.
  std::unique_ptr<INavListChooser> chooser = NewNavListChooser();
  SetNavListChooserFactory({});
  mdlDoc::SetDictPickerFactory({});
  chooser->Init(QStringLiteral("1701,1704"));
  ModalDriver modal;
  modal.answerDialog(QStringLiteral("dlgTypeSet"), [](QDialog* d) {
    auto* editor = static_cast<dlgTypeSet*>(d);
    mdlIndex::NodeByKey(editor->treeNavigate, QStringLiteral("1702K"))->setCheckState(0, Qt::Checked);
    editor->tbrTop_ButtonClick(QStringLiteral("OK"));
    return QDialog::Accepted;
  });
  ShowModal(chooser->Dialog());
  EXPECT_EQ(chooser->Ret(), 1);
  // 1702 was ticked last but stands between the others: the result follows the order of the tree,
  // not of the clicks.
  EXPECT_EQ(chooser->NavIndex(), "1701,1702,1704");
}

// The interface pointer owns the dialog; editor is only a second view of the same object.
TEST_F(DictTest, ThePickerInterfaceReachesTheEditorsGridAndTree) {
  std::unique_ptr<IDictPicker> picker(new dlgTypeSet());
  picker->Init(QStringLiteral("1702K"), gSys.DB.get(), QStringLiteral("Pub_TypeDetail"), false);
  // Set before Form_Load, so that the toolbar is built without its Add button.
  picker->SetReadMode();
  auto* editor = static_cast<dlgTypeSet*>(picker->Dialog());
  ASSERT_TRUE(editor->Form_Load());
  ASSERT_EQ(picker->grdPage(), editor->grdPage());
  EXPECT_EQ(picker->grdPage()->Rows() - picker->grdPage()->FixedRows(), 7);
  EXPECT_FALSE(editor->ToolButton("Add")->isVisible()) << "read-only through the interface";
  EXPECT_EQ(picker->GetGridShowTree(), 0);
  QString text;
  // List 1702 is in grid form, so there is no tree node whose text could be returned.
  EXPECT_FALSE(picker->SelectedTreeText(&text));
}

}  // namespace
