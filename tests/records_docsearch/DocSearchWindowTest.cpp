// Searches of the open personnel window, run through its own list load: hostile texts find
// their records, refused values leave the list alone, navigation nodes and duplicates filter it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include "DocWindowFixture.h"
#include "common/CmdIds.h"
#include "platform/db/SqlQuote.h"
#include "records/mdlDocSearch.h"
#include "support/ModalDriver.h"

namespace {

// Searches in the open window and checks which IDs its list then holds, so conditions are built,
// run and displayed by the window's own code. The constructor adds thirteen rows to the fixture's
// own staff, 1 to 3, before it opens the window. Tests pick a field, enter a value, start the
// search and read the outcome through listed. The list keeps its content between steps, which is
// what the checks on refused and cancelled searches rely on.
class DocSearchWindowTest : public DocWindowTest {
 protected:
  DocSearchWindowTest() {
    // Staff whose names hold what means something to SQL, in group 15.
    const char* names[] = {"O'Brien", "say \"hi\"", "100% sure", "a_b", "axb", "[x]", "star*", "what?",
                           "semi;colon", "dash--dash", "' or 1=1 --", "back\\slash", "#1 #2#"};
    // The added rows run from 11 for O'Brien to 23 for #1 #2#, clear of the fixture's staff and of
    // the IDs 4 to 6 that tests insert. Their age of 20 keeps them out of the searches for 41 and
    // for over 40.
    int id = 10;
    for (const char* n : names)
      testdb::Exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, Age) Values (%1, 15, "
                                            "'E%1', %2, 20)")
                                 .arg(++id)
                                 .arg(SqlStr(QString::fromUtf8(n))));
    doc->show();
    QApplication::processEvents();
  }
  // An unknown caption fails here before anything is clicked, but the ASSERT leaves only this
  // helper and the calling test goes on.
  void chooseField(const char* caption) {
    const int i = doc->cmbField->findText(QString::fromUtf8(caption));
    ASSERT_GE(i, 0) << caption;
    doc->cmbField->setCurrentIndex(i);
    doc->cmbField_Click();
  }
  // Calls the key handler directly with 13, the code of Enter. The path of a real key event has a
  // test of its own below.
  void searchFor(const QString& text) {
    doc->cmbValue->setEditText(text);
    int key = 13;
    doc->cmbValue_KeyPress(key);
  }
  // A null value asks for the list node itself. The result is null when no caption matches, so it
  // has to be checked before use unless the node is known to exist.
  QTreeWidgetItem* navNode(const char* list, const char* value) {
    QTreeWidget* t = doc->treeNavigate;
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
      QTreeWidgetItem* top = t->topLevelItem(i);
      if (top->text(0) != QString::fromUtf8(list)) continue;
      if (!value) return top;
      for (int j = 0; j < top->childCount(); ++j)
        if (top->child(j)->text(0) == QString::fromUtf8(value)) return top->child(j);
    }
    return nullptr;
  }
};

TEST_F(DocSearchWindowTest, TypedTextsFindTheRecordsThatContainThem) {
  chooseField("姓名");
  struct Case {
    const char* typed;
    const char* ids;
  };
  // a_b must find 14 alone, although axb is in the table as 15. The last case expects an empty
  // list, so a search without matches must not fall back to showing everyone.
  const Case cases[] = {
      {"'", "11,21"},  {"\"", "12"},  {"%", "13"},        {"_", "14"},           {"a_b", "14"},
      {"[x]", "16"},   {"*", "17"},   {"?", "18"},        {";", "19"},           {"--", "20,21"},
      {"' or 1=1 --", "21"},          {"\\", "22"},       {"#2#", "23"},         {"张", "1"},
      {"nobody", ""},
  };
  for (const Case& c : cases) {
    searchFor(QString::fromUtf8(c.typed));
    QStringList ids = listed();
    std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(ids.join(QLatin1Char(',')).toStdString(), c.ids) << "typed: " << c.typed;
  }
}

TEST_F(DocSearchWindowTest, ARefusedValueLeavesTheListAsItWas) {
  chooseField("姓名");
  searchFor(QStringLiteral("张"));
  // A list of one row is the state to compare with: a refusal that reloaded everything or emptied
  // the list would both be noticed.
  ASSERT_EQ(listed(), QStringList{QStringLiteral("1")});
  // Age is a number column of the list: "12abc" is refused, naming the field.
  doc->cmbField->addItem(QStringLiteral("年龄"));
  chooseField("年龄");
  ModalDriver modal;
  modal.answer(QStringLiteral("年龄：“12abc”不是有效的数字，请重新输入！"), vbOK);
  searchFor(QStringLiteral("12abc"));
  EXPECT_EQ(listed(), QStringList{QStringLiteral("1")});
  // The toolbar's find button refuses it the same way.
  modal.answer(QStringLiteral("年龄：“12abc”不是有效的数字，请重新输入！"), vbOK);
  QAction find;
  find.setObjectName(QStringLiteral("Find"));
  find.setProperty("Key", QStringLiteral("Find"));
  doc->tbrTop_ButtonClick(2, &find);
  EXPECT_EQ(listed(), QStringList{QStringLiteral("1")});
  // A valid value afterwards shows that the two refusals left the search bar working.
  searchFor(QStringLiteral("41"));
  EXPECT_EQ(listed(), QStringList{QStringLiteral("2")});
}

TEST_F(DocSearchWindowTest, EnterTypedInTheValueListSearchesWhatWasTyped) {
  doc->cmbField->addItem(QStringLiteral("年龄"));
  chooseField("年龄");
  // The second round repeats the same text, so pressing Enter again on an unchanged value must
  // search again with the same result.
  for (int round = 0; round < 2; ++round) {
    doc->cmbValue->lineEdit()->setText(QStringLiteral("41"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The event goes to the inner line edit, where the keyboard focus is while typing, and not to
    // the combo box around it.
    QApplication::sendEvent(doc->cmbValue->lineEdit(), &press);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("2")}) << round;
  }
  // The typed values do not become entries of the list.
  EXPECT_EQ(doc->cmbValue->count(), 1);
  // One Enter, one search: a refused value is said once.
  ModalDriver modal;
  modal.answer(QStringLiteral("年龄：“4x”不是有效的数字，请重新输入！"), vbOK);
  doc->cmbValue->lineEdit()->setText(QStringLiteral("4x"));
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(doc->cmbValue->lineEdit(), &press);
  // Enter may both raise the line edit's returnPressed signal and travel on to the combo box as a
  // key event; a search started from both would show the message twice.
  EXPECT_EQ(modal.shown().size(), 1u);
}

TEST_F(DocSearchWindowTest, ADateRangeTakesWholeDays) {
  chooseField("出生日期");
  doc->dtpStart[0]->setDate(QDate(1983, 2, 11));
  doc->dtpEnd[0]->setDate(QDate(1994, 5, 1));
  doc->QuickSearch();
  EXPECT_EQ(listed(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_F(DocSearchWindowTest, ANavigationValueFiltersTheList) {
  QTreeWidgetItem* node = navNode("学历", "本科");
  ASSERT_NE(node, nullptr);
  doc->treeNavigate_NodeClick(node);
  EXPECT_EQ(listed(), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
  doc->treeNavigate_NodeClick(navNode("在职状态", "离职"));
  // The rows added by the constructor are given no state, so only the fixture's staff can match
  // here.
  EXPECT_EQ(listed(), QStringList{QStringLiteral("3")});
  // A list node stands for no condition.
  doc->treeNavigate_NodeClick(navNode("学历", nullptr));
  // Three fixture rows and thirteen added ones make 16, the whole list, so the filter of the
  // previous node is gone.
  EXPECT_EQ(listed().size(), 16);
}

TEST_F(DocSearchWindowTest, DuplicatesAreFoundAmongTheRecordsTheUserMaySee) {
  // Row 4 repeats the name of row 1, and row 5 that of row 2, which makes two pairs.
  exec("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (4, 15, 'E04', '张三'), (5, 2, 'E05', '李四')");
  doc->FindSameByField(QStringLiteral("Name"));
  QStringList all = listed();
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5")}));
  // Seeing department 2 only, 张三's twin in department 15 is no duplicate of the user's.
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (%1, 170017, "
                                        "'|2|')")
                             .arg(gSys.PermUserID));
  // The same call now gives fewer rows, so the rights are read for each search and a new
  // permission row counts without reopening the window.
  doc->FindSameByField(QStringLiteral("Name"));
  EXPECT_EQ(listed(), (QStringList{QStringLiteral("2"), QStringLiteral("5")}));
}

TEST_F(DocSearchWindowTest, DuplicateCommandsListPagedWithinTheUsersGroups) {
  // Row 4 repeats the code of row 1 and row 5 that of row 2, while rows 5 and 6 share a name. The
  // code pair 1 and 4 spans two departments, so it disappears under the restriction.
  exec("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (4, 15, 'E01', '甲'), (5, 2, 'E02', '乙'), "
       "(6, 2, 'E06', '乙')");
  struct Case {
    qint32 cmd;
    QStringList all, mine;  // every duplicate, and those of department 2 only
  } cases[] = {
      {CmdId::SameCodeRows, {"1", "2", "4", "5"}, {"2", "5"}},
      {CmdId::SameNameRows, {"5", "6"}, {"5", "6"}},
  };
  // The unrestricted pass has to come first, because the permission row stays in the table once it
  // is inserted.
  for (bool restricted : {false, true}) {
    if (restricted)
      testdb::Exec(*gSys.DB, QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (%1, "
                                            "170017, '|2|')")
                                 .arg(gSys.PermUserID));
    for (const Case& c : cases) {
      doc->WinCmdMsg(c.cmd);
      QStringList ids = listed();
      std::sort(ids.begin(), ids.end());
      EXPECT_EQ(ids, restricted ? c.mine : c.all) << c.cmd;
      // Read a page at a time, as every list is.
      ASSERT_TRUE(doc->mAdoRsPage) << c.cmd;
      EXPECT_TRUE(doc->mAdoRsPage->IsPaged()) << c.cmd;
      // The count must come from the restricted statement as well; for the codes, an unrestricted
      // count would give 4 where the list holds 2.
      EXPECT_EQ(doc->mAdoRsPage->RecordCount(), ids.size()) << c.cmd;
    }
  }
}

// The advanced search dialog as a stand-in: confirms a condition or cancels.
class DocAdvSearchDialog : public QDialog, public mdlDocSearch::IAdvSearchDialog {
 public:
  DocAdvSearchDialog(qint32 ret, QString cond) : ret_(ret), cond_(std::move(cond)) {
    // The queued handler is matched by this object name, so without it the dialog would go
    // unanswered.
    setObjectName(QStringLiteral("dlgAdvSql"));
  }
  QDialog* Dialog() override { return this; }
  // The window's arguments are ignored, because the outcome is fixed by the constructor.
  void Init(qint32, qint32, Recordset*, const QString&) override {}
  qint32 Ret() const override { return ret_; }
  QString SqlCont() const override { return cond_; }

 private:
  qint32 ret_;
  QString cond_;
};

TEST_F(DocSearchWindowTest, AdvancedSearchLoadsWhatTheDialogConfirms) {
  ModalDriver modal;
  // The handler accepts the dialog in both rounds, so the outcome hangs on Ret alone: 1 loads the
  // condition, 2 leaves the list. reusable lets this one handler serve both calls.
  modal.answerDialog(QStringLiteral("dlgAdvSql"), [](QDialog*) { return int(QDialog::Accepted); }).reusable();
  // A new dialog is built for each search and handed over in a unique_ptr, so the window owns it.
  mdlDocSearch::SetAdvSearchDialogFactory(
      [] { return std::make_unique<DocAdvSearchDialog>(1, QStringLiteral(" and Age>40")); });
  doc->ProcAdvSearch(0);
  EXPECT_EQ(listed(), QStringList{QStringLiteral("2")});
  // Cancelled: the list stays.
  mdlDocSearch::SetAdvSearchDialogFactory(
      [] { return std::make_unique<DocAdvSearchDialog>(2, QStringLiteral(" and Age<0")); });
  doc->ProcAdvSearch(0);
  // No age is below 0, so a cancelled condition that was applied anyway would have emptied the
  // list.
  EXPECT_EQ(listed(), QStringList{QStringLiteral("2")});
  // The factory is global. Clearing it sets up the last case and also keeps this dialog out of
  // later tests.
  mdlDocSearch::SetAdvSearchDialogFactory({});
  // Without the dialog in the program the user is told so.
  modal.answer(QStringLiteral("高级查询在当前版本中不可用！"), vbOK);
  doc->ProcAdvSearch(0);
}

}  // namespace
