// The navigation tree of the shipped personnel module, and choosing its lists.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "DocWindowFixture.h"
#include "records/mdlDocNav.h"
#include "support/ModalDriver.h"

namespace {

// Checks the navigation tree the window builds from its stored lists, and the chooser that changes
// which lists appear. A test calls LoadNavigate first and then SetNavIndex, whose dialog is
// answered by a handler registered beforehand on a ModalDriver. Results are read from the tree
// through topNodes and from the database through storedSetting, so a choice that reaches just one
// of the two is noticed.
class DocNavTest : public DocWindowTest {
 protected:
  // Top nodes as "text:tag:children".
  QStringList topNodes() {
    QStringList out;
    QTreeWidget* t = doc->treeNavigate;
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
      QTreeWidgetItem* n = t->topLevelItem(i);
      out << QStringLiteral("%1:%2:%3").arg(n->text(0), mdlIndex::NodeTag(n).toString()).arg(n->childCount());
    }
    return out;
  }
  // Ticks the lists with these IDs in the chooser and confirms (or cancels).
  void chooseLists(ModalDriver& modal, QList<qint64> ids, bool confirm = true) {
    // The handler runs later, when the dialog opens, so ids and confirm are captured by value;
    // references to these parameters would dangle once chooseLists has returned.
    modal.answerDialog(QStringLiteral("dlgNavList"), [ids, confirm](QDialog* d) {
      auto* list = static_cast<dlgNavList*>(d);
      for (int i = 0; i < list->treeList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = list->treeList->topLevelItem(i);
        // Each row is set one way or the other, so a tick the dialog opened with does not survive
        // unless its ID is in ids.
        it->setCheckState(0, ids.contains(it->data(0, Qt::UserRole).toLongLong()) ? Qt::Checked : Qt::Unchecked);
      }
      // The button is pressed by object name through the meta-object, so the dialog's own OK or
      // Cancel code runs and sets the result returned below.
      QMetaObject::invokeMethod(list->findChild<QObject*>(QString::fromLatin1(confirm ? "cmdOK" : "cmdCancel")), "click");
      return list->result();
    });
  }
  QString storedSetting() {
    return testdb::Scalar(*gDbSys, QStringLiteral("Select StrNavIndex From DBTblList Where GridType=7001")).toString();
  }
};

TEST_F(DocNavTest, ShippedListsWithTheirValuesAndColumns) {
  doc->LoadNavigate();
  EXPECT_EQ(topNodes(), (QStringList{QStringLiteral("学历:Education:7"), QStringLiteral("职务:HeadShip:5"),
                                     QStringLiteral("在职状态:ZZState:4"), QStringLiteral("岗位类别:GWType:5")}));
  QTreeWidgetItem* value = doc->treeNavigate->topLevelItem(0)->child(2);
  EXPECT_EQ(mdlIndex::NodeKey(value), QStringLiteral("1702K170203C"));
  EXPECT_EQ(value->text(0), QStringLiteral("本科"));
  EXPECT_TRUE(doc->treeNavigate->topLevelItem(0)->isExpanded());
}

TEST_F(DocNavTest, ChosenListsAreStoredAndShown) {
  doc->LoadNavigate();
  {
    ModalDriver modal;
    chooseLists(modal, {1707, 1701});
    doc->SetNavIndex();
  }
  // Passed as 1707, 1701 but stored as 1701,1707: the handler only asks whether a row's ID is
  // contained in ids, so the order of the argument has no effect.
  EXPECT_EQ(storedSetting(), QStringLiteral("1701,1707"));
  // 性别 is not in the shipped tree, so its node proves that the tree was rebuilt from the choice
  // and not just thinned out.
  EXPECT_EQ(topNodes(), (QStringList{QStringLiteral("性别:Sex:2"), QStringLiteral("在职状态:ZZState:4")}));
  // Cancelled: nothing stored, the tree as it was.
  {
    ModalDriver modal;
    // 1702 is not among the stored lists, so a Cancel that saved anyway would change the setting
    // and bring the node count from 2 to 1.
    chooseLists(modal, {1702}, false);
    doc->SetNavIndex();
  }
  EXPECT_EQ(storedSetting(), QStringLiteral("1701,1707"));
  EXPECT_EQ(topNodes().size(), 2);
}

TEST_F(DocNavTest, ASettingThatCannotBeStoredIsNotTakenEither) {
  // The trigger aborts updates of the table that holds the setting, so saving fails in the
  // database while reading it still works.
  testdb::Exec(*gDbSys, QStringLiteral("Create Trigger NavReadOnly Before Update On DBTblList "
                                       "Begin Select Raise(Abort, 'configuration is read-only'); End"));
  doc->LoadNavigate();
  ModalDriver modal;
  chooseLists(modal, {1701});
  modal.answer(QStringLiteral("导航显示设置保存失败："), vbOK, ModalDriver::Contains);
  doc->SetNavIndex();
  // Four is the count before the choice; a tree that took the unsaved 1701 would have a single
  // node.
  EXPECT_EQ(topNodes().size(), 4);
  // The next choice starts from the setting still in force.
  modal.answerDialog(QStringLiteral("dlgNavList"), [](QDialog* d) {
    auto* list = static_cast<dlgNavList*>(d);
    QStringList ticked;
    for (int i = 0; i < list->treeList->topLevelItemCount(); ++i)
      if (list->treeList->topLevelItem(i)->checkState(0) == Qt::Checked)
        ticked << QString::number(list->treeList->topLevelItem(i)->data(0, Qt::UserRole).toLongLong());
    // A 1701 here would mean that the failed choice was kept in memory although the database
    // refused it.
    EXPECT_EQ(ticked.join(QLatin1Char(',')), QStringLiteral("1702,1706,1707,1708"));
    // Rejecting keeps this second pass from saving, which would run into the trigger again and
    // raise a message that has no answer waiting.
    return int(QDialog::Rejected);
  });
  doc->SetNavIndex();
}

}  // namespace
