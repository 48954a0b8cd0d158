// Tree-shaped lists in the dictionary editor: the entry tree, its toolbar, adding siblings and
// children through the record input dialog (a stand-in here), deleting and picking nodes, and
// switching a list between grid and tree form.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTreeWidget>

#include "dictionaries_dict/DictFixture.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "input/dlgInputEx.h"
#include "trees/mdlIndexNodes.h"

namespace {

// The record input dialog as the entry tree uses it: it "saves" the row the test prepared.
class EntryDialogStandIn : public QDialog, public ITreeEntryDialog {
 public:
  // Takes references, so a test can change the result or the saved ID after the factory has been
  // registered. The object name lets the rule for dlgInputEx answer this dialog.
  EntryDialogStandIn(QStringList& log, int& ret, qint64& savedId) : log_(log), ret_(ret), savedId_(savedId) {
    setObjectName(QStringLiteral("dlgInputEx"));
  }
  QDialog* Dialog() override { return this; }
  // Writes the arguments into one line of text for the test to compare. A null tree or recordset
  // is logged as an empty string.
  void InitEx(qint32 op, qint32 gridType, qint32 parentId, QTreeWidget* tree, RecordsetPtr rs, qint32 msgId) override {
    log_ << QStringLiteral("InitEx %1 %2 %3 %4 %5 %6")
                .arg(op)
                .arg(gridType)
                .arg(parentId)
                .arg(tree ? tree->objectName() : QString())
                .arg(rs ? vb::CStr(rs->Value(QStringLiteral("Name"))) : QString())
                .arg(msgId);
  }
  // The editor judges the outcome by this value, not by the dialog's own result: 1 stands for
  // saved and 2 for cancelled.
  qint32 Ret() const override { return ret_; }
  // Reads the row afresh at each call. The member keeps the recordset alive, so the returned
  // pointer is good until the next call or until the dialog is destroyed.
  Recordset* SavedRecord() override {
    saved_ = gSys.DB->OpenRs(QStringLiteral("Select * From Pub_TypeDetail Where ID=") + QString::number(savedId_));
    return saved_.get();
  }

 private:
  QStringList& log_;
  int& ret_;
  qint64& savedId_;
  RecordsetPtr saved_;
};

class DictTreeTest : public DictTest {
 protected:
  void SetUp() override {
    inputDialog.answerDialog(QStringLiteral("dlgInputEx"), [](QDialog*) { return QDialog::Accepted; }).reusable();
    exec(*gSys.DB, "Insert Into Pub_TypeList (ID, Code, Name, GridType, IsTree) Values (1795, 'Area', '地区', 12, 1)");
    // Top-level entries have ParentID 0 and are numbered from 1, while the child starts at 0; the
    // numbering tests rely on both.
    exec(*gSys.DB, "Insert Into Pub_TypeDetail (ID, ObjID, ParentID, OrderNo, Code, Name) Values "
                   "(179501, 1795, 0, 1, '11', '北京'), (179502, 1795, 0, 2, '31', '上海'), "
                   "(179503, 1795, 179502, 0, '3115', '浦东')");
    // The factory captures this fixture, so it must not outlive the test; TearDown clears it.
    dlgTypeSet::SetTreeEntryDialogFactory(
        [this] { return std::make_unique<EntryDialogStandIn>(calls, ret, savedId); });
  }
  void TearDown() override { dlgTypeSet::SetTreeEntryDialogFactory({}); }

  QTreeWidget& tree() { return *dlg->treeRight; }
  // Node keys are the entry ID followed by K. The result is null when the tree has no such node.
  QTreeWidgetItem* node(qint64 id) { return mdlIndex::NodeByKey(dlg->treeRight, QString::number(id) + "K"); }
  // The row the stand-in dialog "saves": parent and list left wrong, as a dialog may leave them.
  void prepareSavedRow(qint64 id) {
    savedId = id;
    exec(*gSys.DB, "Insert Into Pub_TypeDetail (ID, ObjID, ParentID, OrderNo, Code, Name) Values (" +
                       QString::number(id) + ", 0, 999, 0, '12', '天津')");
  }
  QString entry(const QString& field, qint64 id) {
    return value("Select " + field + " From Pub_TypeDetail Where ID=" + QString::number(id));
  }

  QStringList calls;
  // A saved record is the default; a test sets 2 to act out a cancel.
  int ret = 1;
  qint64 savedId = 0;
  ModalDriver inputDialog;
};

// The form of the list decides which side is shown and which buttons go with it, on opening and
// again when another list is clicked.
TEST_F(DictTreeTest, ATreeListShowsItsEntriesInTheTreeWithTheTreeToolbar) {
  open(QStringLiteral("1795K"), false);
  EXPECT_EQ(dlg->GetGridShowTree(), 1);
  EXPECT_TRUE(grid().isHidden());
  ASSERT_EQ(tree().topLevelItemCount(), 2);
  EXPECT_EQ(tree().topLevelItem(0)->text(0), "北京");
  for (const char* key : {"Edit", "Left", "Right"}) EXPECT_TRUE(dlg->ToolButton(key)->isVisible()) << key;
  for (const char* key : {"Import", "Export", "Top", "Bottom"}) EXPECT_FALSE(dlg->ToolButton(key)->isVisible()) << key;
  EXPECT_TRUE(dlg->AddMenuEntry("AddChild")->isVisible());

  // Another list in grid form gives the grid and its toolbar back.
  open(QStringLiteral("1795K"), true);
  dlg->treeNavigate_NodeClick(mdlIndex::NodeByKey(dlg->treeNavigate, QStringLiteral("1702K")));
  EXPECT_EQ(dlg->GetGridShowTree(), 0);
  EXPECT_TRUE(tree().isHidden());
  EXPECT_TRUE(dlg->ToolButton("Top")->isVisible());
  EXPECT_FALSE(dlg->ToolButton("Left")->isVisible());
}

TEST_F(DictTreeTest, ASiblingAndAChildAreFiledUnderTheRightParentAndNumbered) {
  open(QStringLiteral("1795K"), false);
  // A sibling of the top-level 北京: parent 0, right after it, numbered from 1.
  prepareSavedRow(179510);
  tree().setCurrentItem(node(179501));
  dlg->tbrTop_ButtonClick(QStringLiteral("Add"));
  // In order: operation 2 for add, layout 12, parent 0, the tree, the current entry's name and
  // message ID 0.
  EXPECT_EQ(calls, QStringList({"InitEx 2 12 0 treeRight 北京 0"}));
  // The prepared row came with ParentID 999 and ObjID 0, so the right values here and below were
  // written by the editor after the dialog closed.
  EXPECT_EQ(entry("ParentID", 179510), "0");
  EXPECT_EQ(entry("ObjID", 179510), "1795");
  // The added node shows the code and the name joined by a bar.
  EXPECT_EQ(tree().topLevelItem(1)->text(0), "12|天津");
  EXPECT_EQ(tree().currentItem(), node(179510));
  EXPECT_EQ(column("Select OrderNo From Pub_TypeDetail Where ObjID=1795 And ParentID=0 Order By OrderNo"),
            QStringList({"1", "2", "3"}));
  // The new entry took place 2, which pushed 上海 from 2 to 3.
  EXPECT_EQ(entry("OrderNo", 179502), "3");

  // A child of 上海: its ID as parent, numbered from 0 under it.
  prepareSavedRow(179511);
  QTreeWidgetItem* shanghai = node(179502);
  shanghai->setExpanded(true);
  tree().setCurrentItem(shanghai);
  dlg->tbrTop_ButtonMenuClick(QStringLiteral("AddChild"));
  EXPECT_EQ(entry("ParentID", 179511), "179502");
  EXPECT_EQ(node(179511)->parent(), shanghai);
  // 浦东 keeps 0 and the new child is placed after it with 1.
  EXPECT_EQ(column("Select OrderNo From Pub_TypeDetail Where ParentID=179502 Order By OrderNo"),
            QStringList({"0", "1"}));
}

TEST_F(DictTreeTest, ACancelledDialogOrARefusedRightChangesNothing) {
  open(QStringLiteral("1795K"), false);
  tree().setCurrentItem(node(179501));
  ret = 2;
  dlg->ProcType(2);
  // One logged call shows that the dialog did open; the cancel then left the tree with its two top
  // nodes.
  EXPECT_EQ(calls.size(), 1);
  EXPECT_EQ(tree().topLevelItemCount(), 2);

  // Operation 2 is refused for item 1182. Both routes to the add have to ask for it before they
  // create the dialog, so the log does not grow.
  RefuseOper(1182, 2);
  ModalDriver modal;
  modal.answer(mdlRights::DenialText(), vbOK).reusable();
  dlg->ProcType(2);
  dlg->tbrTop_ButtonClick(QStringLiteral("Add"));
  EXPECT_EQ(calls.size(), 1) << "no dialog opened";
}

TEST_F(DictTreeTest, AnEmptyTreeGetsItsRootOnlyAndTheRootBelongsToTheList) {
  exec(*gSys.DB, "Delete From Pub_TypeDetail Where ObjID=1795");
  open(QStringLiteral("1795K"), false);
  ASSERT_EQ(tree().topLevelItemCount(), 0);
  // On an empty tree this command writes the root 所有 directly, without the record dialog and so
  // without a logged call.
  dlg->WinCmdMsg(9);
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_EQ(column("Select Name From Pub_TypeDetail Where ObjID=1795"), QStringList({"所有"}));
  // Loading again is the real check: a root stored without ObjID 1795 would be visible in the
  // first editor but gone in this one.
  open(QStringLiteral("1795K"), false);
  EXPECT_EQ(tree().topLevelItemCount(), 1) << "read again, the list still shows its root";
}

// The grid exists behind the tree, so the test makes sure that Delete follows the tree's
// selection.
TEST_F(DictTreeTest, DeleteRemovesTheSelectedNodeNotAGridRow) {
  open(QStringLiteral("1795K"), false);
  ModalDriver modal;
  tree().setCurrentItem(node(179502));
  // 上海 still has 浦东 under it, so it is refused. The whole text is compared, including the two
  // carriage returns.
  modal.answer("不能删除此目录,请先删除该目录的子目录!\r\r", vbOK);
  dlg->ProcType(4);
  EXPECT_EQ(entry("Name", 179502), "上海");
  tree().setCurrentItem(node(179501));
  // 北京 has no children and is deleted once this question is answered with OK.
  modal.answer("北京吗？删除后该分组所属的信息将会转移到所有分组下！", vbOK, ModalDriver::Contains);
  dlg->tbrTop_ButtonClick(QStringLiteral("Delete"));
  EXPECT_EQ(column("Select Name From Pub_TypeDetail Where ObjID=1795 Order By ID"), QStringList({"上海", "浦东"}));
  EXPECT_EQ(node(179501), nullptr);
}

// ModalResult stays 2 while nothing is picked and becomes 1 with a pick. That takes both a caller
// window and a node without children.
TEST_F(DictTreeTest, DoubleClickPicksALeafOnlyForACaller) {
  open(QStringLiteral("1795K"), false);
  node(179502)->setExpanded(true);
  tree().setCurrentItem(node(179503));
  dlg->treeRight_DblClick();
  EXPECT_EQ(dlg->ModalResult(), 2) << "no caller window";

  QWidget caller;
  dlg = std::make_unique<dlgTypeSet>();
  dlg->Init(QStringLiteral("1795K"), gSys.DB.get(), QStringLiteral("Pub_TypeDetail"), false);
  dlg->SetParentInfo(&caller, nullptr);
  ASSERT_TRUE(dlg->Form_Load());
  node(179502)->setExpanded(true);
  // 上海 is tried first in the same editor, so the later pick of 浦东 also shows that the refusal left
  // the editor usable.
  tree().setCurrentItem(node(179502));
  dlg->treeRight_DblClick();
  EXPECT_EQ(dlg->ModalResult(), 2) << "a node with children";
  tree().setCurrentItem(node(179503));
  dlg->treeRight_DblClick();
  EXPECT_EQ(dlg->ModalResult(), 1);
  EXPECT_EQ(dlg->CurrentName(), "浦东");
}

TEST_F(DictTreeTest, SwitchingToTreeFormOnAnOlderFileAddsTheColumnsFirst) {
  // Both columns are dropped before the editor opens, to give it a file from before tree form
  // existed.
  exec(*gSys.DB, "Alter Table Pub_TypeList Drop Column IsTree");
  exec(*gSys.DB, "Alter Table Pub_TypeDetail Drop Column ParentID");
  open(QStringLiteral("1702K"), false);
  // The first call only adds the columns, filled with 0; the list is still a grid. The same
  // command has to be given again to switch it.
  dlg->WinCmdMsg(15);
  EXPECT_EQ(value("Select IsTree From Pub_TypeList Where ID=1702"), "0");
  // Distinct yields a single 0, so the existing entries all became top-level ones.
  EXPECT_EQ(column("Select Distinct ParentID From Pub_TypeDetail"), QStringList({"0"}));
  dlg->WinCmdMsg(15);
  EXPECT_EQ(value("Select IsTree From Pub_TypeList Where ID=1702"), "1");
  EXPECT_EQ(dlg->GetGridShowTree(), 1);
  dlg->WinCmdMsg(16);
  EXPECT_EQ(value("Select IsTree From Pub_TypeList Where ID=1702"), "0");
}

}  // namespace

namespace {

// The record input dialog itself, on the entry layout 12.
TEST_F(DictTreeTest, TheRecordInputDialogAddsTheEntryUnderItsParent) {
  dlgTypeSet::SetTreeEntryDialogFactory({});
  ModalDriver modal;
  modal.answerDialog(QStringLiteral("dlgInputEx"), [](QDialog* d) {
    auto* input = static_cast<dlgInputEx*>(d);
    EXPECT_TRUE(input->mCtrlItems);
    // Without the fields there is nothing to fill in; leaving here reports the failure instead of
    // dereferencing a null pointer.
    if (!input->mCtrlItems) return QDialog::Rejected;
    for (auto [name, text] : {std::pair{"Code", "3101"}, std::pair{"Name", "黄浦"}}) {
      ControlItem* item = input->mCtrlItems->GetItem(QString::fromLatin1(name));
      EXPECT_TRUE(item && item->txtBox) << name;
      if (item && item->txtBox) item->txtBox->setText(QString::fromUtf8(text));
    }
    // The dialog's own OK action saves the record. The value returned afterwards only ends the
    // modal call.
    input->TopButton(QStringLiteral("OK"))->trigger();
    return QDialog::Accepted;
  });
  open(QStringLiteral("1795K"), false);
  QTreeWidgetItem* shanghai = node(179502);
  shanghai->setExpanded(true);
  tree().setCurrentItem(shanghai);
  dlg->WinCmdMsg(10);
  // The program assigns the ID, so the record is looked up by the name that was typed.
  const QString id = value("Select ID From Pub_TypeDetail Where Name='黄浦'");
  ASSERT_FALSE(id.isEmpty());
  // Parent, list and code are joined so that one comparison covers all three: 179502 is 上海 and
  // 1795 the list.
  EXPECT_EQ(value("Select ParentID || '/' || ObjID || '/' || Code From Pub_TypeDetail Where ID=" + id),
            "179502/1795/3101");
  QTreeWidgetItem* added = tree().currentItem();
  ASSERT_TRUE(added);
  EXPECT_EQ(added->parent(), shanghai);
  EXPECT_EQ(added->text(0), "3101|黄浦");
}

}  // namespace

namespace {

TEST_F(DictTreeTest, ThePickerHandsBackTheSelectedNodesText) {
  open(QStringLiteral("1795K"), false);
  // Uses the interface rather than the dialog class, the way a caller holding only a picker would.
  IDictPicker& picker = *dlg;
  EXPECT_EQ(picker.GetGridShowTree(), 1);
  tree().setCurrentItem(node(179502));
  QString text;
  ASSERT_TRUE(picker.SelectedTreeText(&text));
  EXPECT_EQ(text, "上海");
}

}  // namespace

namespace {

TEST_F(DictTreeTest, TreeKeysMoveTheSelectedNodeOnePlaceOrOneLevel) {
  open(QStringLiteral("1795K"), false);
  tree().setCurrentItem(node(179502));
  // In a tree, Top moves the node up by one: 上海 goes from place 2 to 1, and the order is written
  // to the table.
  dlg->tbrTop_ButtonClick(QStringLiteral("Top"));
  EXPECT_EQ(tree().topLevelItem(0)->text(0), "上海");
  EXPECT_EQ(column("Select Name From Pub_TypeDetail Where ObjID=1795 And ParentID=0 Order By OrderNo"),
            QStringList({"上海", "北京"}));
  // The move above made 上海 the sibling before 北京, and Right needs such a sibling to become the new
  // parent.
  tree().setCurrentItem(node(179501));
  dlg->tbrTop_ButtonClick(QStringLiteral("Right"));
  EXPECT_EQ(entry("ParentID", 179501), "179502") << "the last child of its previous sibling";
  // The node is looked up again by its key rather than kept across the move.
  tree().setCurrentItem(node(179501));
  dlg->tbrTop_ButtonClick(QStringLiteral("Left"));
  EXPECT_EQ(entry("ParentID", 179501), "0");
}

}  // namespace
