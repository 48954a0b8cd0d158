// The staff window's trees: a group click restricts the list to the group and its sub-groups
// (the same group again reloads nothing, the single top node lifts the restriction), a
// navigation entry restricts it to the records with that value, and both trees read a level
// only when it is first opened.
#include <QAction>
#include <QMenu>

#include "trees/mdlIndex.h"
#include "records_doc/DocFixture.h"
#include "support/InstallDbs.h"

namespace {

// Group nodes are found by the group's ID followed by K. The fixture's 25 records split into 19 in
// group 5 and the groups below it and 6 in group 6; the row counts in these tests rest on that
// split.
class DocTreeEventsTest : public DocTest {
 protected:
  QTreeWidgetItem* node(frmDocument* doc, const char* key) { return mdlIndex::NodeByKey(doc->treeGroup, key); }
  static QStringList childKeys(QTreeWidgetItem* n) {
    QStringList out;
    for (int i = 0; n && i < n->childCount(); ++i) out << mdlIndex::NodeKey(n->child(i));
    return out;
  }
};

TEST_F(DocTreeEventsTest, GroupClicksRestrictTheList) {
  frmDocument* doc = open();
  doc->treeGroup_NodeClick(node(doc, "5K"));
  EXPECT_EQ(doc->mCurGroupIndex, 5);
  // Sub-groups count whether or not their level was opened (11 sits under the closed 7).
  EXPECT_EQ(dataRows(doc->grdPage), 19);

  // The same group again: the list is not read again.
  exec(QStringLiteral("Delete From RS_Employee Where ID=1"));
  // Record 1 was one of the 19, so reading the list again would give 18. The unchanged count is
  // what shows that the repeated click read nothing.
  doc->treeGroup_NodeClick(node(doc, "5K"));
  EXPECT_EQ(dataRows(doc->grdPage), 19);

  doc->treeGroup_NodeClick(node(doc, "6K"));
  EXPECT_EQ(doc->mstrNodeIndexs, QStringLiteral("6"));
  EXPECT_EQ(dataRows(doc->grdPage), 6);

  // The single top node stands for every group.
  doc->treeGroup_NodeClick(node(doc, "1K"));
  EXPECT_EQ(doc->mstrNodeIndexs, QString());
  EXPECT_EQ(dataRows(doc->grdPage), 24);
}

TEST_F(DocTreeEventsTest, OneOfSeveralTopNodesRestrictsTheListToItself) {
  // A second top group ends the special meaning of 1K, which now covers only group 1 and what lies
  // below it. Of 27 records, number 30 in group 20 and number 31 under group 0 must be missing
  // from its list, which leaves 25.
  group(20, 0, QStringLiteral("Other"), 2);
  exec(QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (30, 20, 'X', 'Outside')"));
  exec(QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (31, 0, 'Y', 'Nowhere')"));
  frmDocument* doc = open();
  ASSERT_NE(node(doc, "20K"), nullptr);
  doc->treeGroup_NodeClick(node(doc, "1K"));
  EXPECT_EQ(dataRows(doc->grdPage), 25);
  doc->treeGroup_NodeClick(node(doc, "20K"));
  EXPECT_EQ(column(doc->grdPage, "Name"), QStringList({"Outside"}));
}

TEST_F(DocTreeEventsTest, NavigationEntriesFilterTheList) {
  exec(QStringLiteral("Update RS_Employee Set Education='本科', NewDepartMent='销售部' Where ID <= 4"));
  exec(QStringLiteral("Update RS_Employee Set Education='O''Neil' Where ID = 5"));
  frmDocument* doc = open();
  QTreeWidget* nav = doc->treeNavigate;
  nav->clear();
  QTreeWidgetItem* education = mdlIndex::AddNode(nav, nullptr, "901K", QStringLiteral("学历"), 1);
  mdlIndex::SetNodeTag(education, QStringLiteral("Education"));
  QTreeWidgetItem* department = mdlIndex::AddNode(nav, nullptr, "902K", QStringLiteral("部门"), 1);
  // A list node's tag names the field and the clicked entry's text gives the value. Here the value
  // was stored in NewDepartMent, so the click has to translate the tag to that column to find
  // records 1 to 4.
  mdlIndex::SetNodeTag(department, QStringLiteral("Department"));
  auto entry = [&](QTreeWidgetItem* parent, const char* key, const QString& text) {
    return mdlIndex::AddNode(nav, parent, QString::fromLatin1(key), text, 1);
  };
  struct Case {
    const char* name;
    QTreeWidgetItem* clicked;
    int group;  // 0: no group selected
    bool combine;
    QStringList ids;
  };
  // The entries are created while this table is built, so they all hang in the tree before the
  // first click. In the combined case, records 1 to 4 of the entry and 3, 7, 11 of the group have
  // only 3 in common.
  const Case cases[] = {
      {"entry", entry(education, "901K1C", QStringLiteral("本科")), 0, false, {"1", "2", "3", "4"}},
      {"entry with a quote", entry(education, "901K2C", QStringLiteral("O'Neil")), 0, false, {"5"}},
      {"department of the staff", entry(department, "902K3C", QStringLiteral("销售部")), 0, false, {"1", "2", "3", "4"}},
      // Group 6 holds the records 3, 7, 11 ...
      {"entry and group", entry(education, "901K4C", QStringLiteral("本科")), 6, true, {"3"}},
      {"entry, group not combined", entry(education, "901K5C", QStringLiteral("本科")), 6, false, {"1", "2", "3", "4"}},
  };
  for (const Case& c : cases) {
    if (c.group) doc->treeGroup_NodeClick(node(doc, QByteArray::number(c.group).append('K').constData()));
    doc->chkSqlUnion->setChecked(c.combine);
    doc->treeNavigate_NodeClick(c.clicked);
    QStringList ids = column(doc->grdPage, "ID");
    std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(ids, c.ids) << c.name;
    // Lifts the group restriction before the next case. The last two cases both select group 6,
    // and without this click the second would count as the same group again.
    doc->treeGroup_NodeClick(node(doc, "1K"));
  }
  // A list node lists every record.
  doc->treeNavigate_NodeClick(education);
  EXPECT_EQ(dataRows(doc->grdPage), 25);
  EXPECT_TRUE(modal.shown().empty());
}

TEST_F(DocTreeEventsTest, GroupLevelsAreReadOnceAndOnlyAsTheUserMaySee) {
  frmDocument* doc = open();
  QTreeWidgetItem* sales = node(doc, "5K");
  ASSERT_NE(sales, nullptr);
  // An unread level is held by a single placeholder child whose key is derived from the parent's.
  // The first opening replaces it with the real groups.
  EXPECT_EQ(childKeys(sales), QStringList({mdlIndex::GetTempNodeKey("5K")}));
  sales->setExpanded(true);
  EXPECT_EQ(childKeys(sales), QStringList({"7K"}));
  // A group added since is not read by opening the node again.
  group(9, 5, QStringLiteral("West"), 2);
  // Closing comes first because expanding a node that is already open emits no signal, and the
  // second opening would then test nothing.
  sales->setExpanded(false);
  sales->setExpanded(true);
  EXPECT_EQ(childKeys(sales), QStringList({"7K"}));
}

TEST_F(DocTreeEventsTest, OpeningAGroupShowsOnlyTheSubGroupsTheUserMaySee) {
  group(9, 5, QStringLiteral("West"), 2);
  // Group 7 also lies below 5 but is left out of these rights, so 9K alone must appear.
  allowGroups(QStringLiteral("|1|5|9|"));
  frmDocument* doc = open();
  QTreeWidgetItem* sales = node(doc, "5K");
  ASSERT_NE(sales, nullptr);
  sales->setExpanded(true);
  EXPECT_EQ(childKeys(sales), QStringList({"9K"}));
}

TEST_F(DocTreeEventsTest, NavigationListsReadTheirEntriesWhenOpened) {
  // The order numbers run against the IDs, so 42 has to come before 41, and 43 belongs to another
  // list and must not appear under 907.
  exec(QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Code, Name) Values "
                      "(41, 907, 2, 'b', '硕士'), (42, 907, 1, 'a', '本科'), (43, 908, 1, 'c', '其他')"));
  frmDocument* doc = open();
  QTreeWidget* nav = doc->treeNavigate;
  nav->clear();
  QTreeWidgetItem* list = mdlIndex::AddNode(nav, nullptr, "907K", QStringLiteral("学历"), 1);
  // This list node is made by hand, so it needs the placeholder that marks its level as unread.
  mdlIndex::AddNode(nav, list, mdlIndex::GetTempNodeKey("907K"), QString(), 1);
  list->setExpanded(true);
  EXPECT_EQ(childKeys(list), QStringList({"907K42C", "907K41C"}));
  EXPECT_EQ(list->child(0)->text(0), QStringLiteral("本科"));
  EXPECT_EQ(mdlIndex::NodeTag(list->child(0)).toString(), QStringLiteral("a"));
  list->setExpanded(false);
  list->setExpanded(true);
  EXPECT_EQ(list->childCount(), 2);
}

TEST_F(DocTreeEventsTest, TheTreesRightButtonOpensTheirMenus) {
  frmDocument* doc = open();
  struct Case {
    QTreeWidget* tree;
    int firstId;
  } cases[] = {{doc->treeGroup, 1035}, {doc->treeNavigate, 1123}};
  for (const Case& c : cases) {
    // Both trees put their menu in the same CommandBars member, so the ID of the first command is
    // what tells which menu was built.
    emit c.tree->customContextMenuRequested(QPoint(1, 1));
    ASSERT_TRUE(doc->CommandBars);
    EXPECT_EQ(doc->CommandBars->actions().value(0)->property("CmdID").toInt(), c.firstId);
    doc->CommandBars->hide();
  }
}

}  // namespace
