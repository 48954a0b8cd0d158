// The report template tree: built from a folder and from RptList rows, and its lookups.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "reports/clsRpt.h"
#include "support/TempInstall.h"

namespace {

// Builds trees of clsRpt nodes in three ways, from a folder on disk, from RptList rows and by
// adding entries by hand, and then checks order, keys, parents and lookups. A node keeps its
// entries in an order that counts from 1, and an entry is reached by position, key or file name.
// Some lookups stay within one node and FindItem goes down the tree. Full file names are put
// together from the names of the nodes above, so the root needs its own FileName.
void RtTouch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// The caller owns the entry until Add or AddNew takes it over; the pointer those return belongs to
// the node.
std::unique_ptr<clsRpt> RtEntry(const QString& key, const QString& fileName, bool folder = false, int pages = 0) {
  auto e = std::make_unique<clsRpt>();
  e->key = key;
  e->FileName = fileName;
  e->IsFolder = folder;
  e->SetPageNumber(pages);
  return e;
}

QStringList RtNames(const clsRpt& node) {
  QStringList names;
  for (clsRpt* e : node.NewEnum()) names << e->FileName;
  return names;
}

}  // namespace

// The files come before the folders and b.txt is left out. Both folders hold a c.tab, so the file
// name alone can't tell the entries apart and the keys have to.
TEST(RptTreeTest, FolderBuildTakesTemplatesAndSubfoldersWithOwnKeys) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QDir root(dir.path());
  ASSERT_TRUE(root.mkpath(QStringLiteral("S")));
  ASSERT_TRUE(root.mkpath(QStringLiteral("T")));
  RtTouch(root.filePath(QStringLiteral("a.tab")));
  RtTouch(root.filePath(QStringLiteral("b.tab")));
  RtTouch(root.filePath(QStringLiteral("b.txt")));
  RtTouch(root.filePath(QStringLiteral("S/c.tab")));
  RtTouch(root.filePath(QStringLiteral("T/c.tab")));

  clsRpt tree;
  tree.FileName = dir.path();
  tree.Init(dir.path());

  // Two files and two folders: every entry kept, because each has a key of its own.
  EXPECT_EQ(RtNames(tree), (QStringList{"a.tab", "b.tab", "S", "T"}));
  QStringList keys;
  for (clsRpt* e : tree.NewEnum()) keys << e->key;
  keys << tree.Item(3)->Item(1)->key << tree.Item(4)->Item(1)->key;
  keys.removeDuplicates();
  // Four entries at the top and one in each folder make six, and a repeated key would have lowered
  // the count.
  EXPECT_EQ(keys.size(), 6);

  clsRpt* s = tree.GetRptByFileName(QStringLiteral("S"));
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->IsFolder);
  EXPECT_FALSE(tree.GetRptByFileName(QStringLiteral("a.tab"))->IsFolder);
  ASSERT_EQ(s->Count(), 1);
  clsRpt* c = s->Item(1);
  EXPECT_EQ(c->Parent, s);
  EXPECT_EQ(c->GetFileName(), dir.path() + QStringLiteral("/S/c.tab"));
  // Lookups by file name stay in the node; FindItem goes down.
  EXPECT_EQ(tree.GetRptByFileName(QStringLiteral("c.tab")), nullptr);
  EXPECT_EQ(tree.FindItem(c->key), c);
}

TEST(RptTreeTest, FolderBuildOfAMissingFolderAddsNothing) {
  clsRpt tree;
  tree.Init(QStringLiteral("/nonexistent/qx-report-folder"));
  EXPECT_EQ(tree.Count(), 0);
}

// Empties RptList in the install's configuration database, so that a tree holds only the rows its
// test puts in.
class RptTreeTableTest : public TempInstallTest {
 protected:
  void SetUp() override {
    db.DBSource = install.dataPath() + QStringLiteral("/qxcfg.sys");
    ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
    ASSERT_TRUE(db.Execute(QStringLiteral("Delete From RptList")));
  }
  // Each string holds the values for ID, ParentID, RptType, OrderNo and FileName in that order:
  // "12, 1, 7, 2, 'card.tab'" is row 12 below row 1, of type 7, in second place.
  void rows(const QStringList& values) {
    for (const QString& v : values)
      ASSERT_TRUE(db.Execute(QStringLiteral("Insert Into RptList (ID, ParentID, RptType, OrderNo, FileName) Values (") +
                             v + QStringLiteral(")")))
          << db.LastError().toStdString();
  }
  DataLink db;
};

TEST_F(RptTreeTableTest, TableBuildNestsRowsByParentInOrder) {
  rows({"1, 0, 0, 2, '人事'", "2, 0, 3, 1, 'list.tab'", "12, 1, 7, 2, 'card.tab'", "13, 1, 0, 1, 'sub'",
        "20, 13, 0, 1, 'deep.tab'"});
  // Only the top rows are opened here; InitEx gets the link as well, to read the rows below them.
  // Row 2 has the lower OrderNo and so comes before row 1.
  RecordsetPtr top = db.OpenRs(QStringLiteral("Select * From RptList Where ParentID=0 Order By OrderNo"));
  ASSERT_TRUE(top);
  clsRpt tree;
  tree.FileName = QStringLiteral("Report");
  tree.InitEx(&db, top.get());

  EXPECT_EQ(RtNames(tree), (QStringList{"list.tab", "人事"}));
  // Keys are the row's ID followed by K, so "1K" is the row with ID 1.
  clsRpt* dept = tree.Item(QStringLiteral("1K"));
  EXPECT_TRUE(dept->IsFolder);
  EXPECT_FALSE(tree.Item(QStringLiteral("2K"))->IsFolder);
  EXPECT_EQ(tree.Item(QStringLiteral("2K"))->RptType, 3);
  EXPECT_EQ(RtNames(*dept), (QStringList{"sub", "card.tab"}));
  clsRpt* card = tree.FindItem(QStringLiteral("12K"));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->RptType, 7);
  EXPECT_EQ(card->OrderNo, 2);
  // Two levels down.
  clsRpt* deep = tree.FindItem(QStringLiteral("20K"));
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep->GetFileName(), QStringLiteral("Report/人事/sub/deep.tab"));
}

TEST_F(RptTreeTableTest, TableBuildEndsOnRowsThatListThemselvesBelow) {
  // A row that is its own parent, and two rows that are each other's: the build ends.
  rows({"5, 5, 0, 1, 'self.tab'", "6, 7, 0, 1, 'a.tab'", "7, 6, 0, 1, 'b.tab'"});
  // None of these rows has parent 0, so the starting rows are picked by ID. Row 6 leads to 7 and 7
  // back to 6, which would go on for ever if the build did not stop at a row it had met on the way
  // down.
  RecordsetPtr top = db.OpenRs(QStringLiteral("Select * From RptList Where ID In (5, 6) Order By ID"));
  ASSERT_TRUE(top);
  clsRpt tree;
  tree.InitEx(&db, top.get());
  ASSERT_EQ(tree.Count(), 2);
  EXPECT_EQ(tree.Item(1)->Count(), 1);  // 5 below itself once, then no further
  EXPECT_NE(tree.FindItem(QStringLiteral("7K")), nullptr);
}

// A new entry pushes out the one with the same file name or the same key and goes to the end. The
// second a.tab removes the first and gives b, a; then key 2 removes b.tab and gives a, c.
TEST(RptTreeTest, AddReplacesByFileNameOrKey) {
  clsRpt node;
  node.Add(RtEntry("1", "a.tab"));
  node.Add(RtEntry("2", "b.tab"));
  clsRpt* again = node.Add(RtEntry("3", "a.tab"));
  EXPECT_EQ(RtNames(node), (QStringList{"b.tab", "a.tab"}));
  EXPECT_EQ(again->Parent, &node);
  node.Add(RtEntry("2", "c.tab"));
  EXPECT_EQ(RtNames(node), (QStringList{"a.tab", "c.tab"}));
}

TEST(RptTreeTest, AddNewPlacesByPositionAndRefusesAKeyInUse) {
  struct Case {
    int before, after;
    QStringList expected;
  };
  // Positions count from 1 and 0 means not given. When both are given, before wins: 3 and 1 put n
  // in front of c. A position outside the list, such as 9 or 7, puts the entry at the end.
  const Case cases[] = {
      {1, 0, {"n", "a", "b", "c"}},
      {3, 1, {"a", "b", "n", "c"}},
      {0, 1, {"a", "n", "b", "c"}},
      {0, 9, {"a", "b", "c", "n"}},
      {7, 0, {"a", "b", "c", "n"}},
  };
  for (const Case& c : cases) {
    clsRpt node;
    node.Add(RtEntry("1", "a"));
    node.Add(RtEntry("2", "b"));
    node.Add(RtEntry("3", "c"));
    clsRpt* added = node.AddNew(RtEntry("9", "n"), c.before, c.after);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(RtNames(node), c.expected) << c.before << "," << c.after;
    // AddNew adds a K to the key it is given, whereas Add keeps the key as it is.
    EXPECT_EQ(node.Item(QStringLiteral("9K")), added);
    EXPECT_EQ(node.AddNew(RtEntry("9", "m"), 0, 0), nullptr);
    EXPECT_EQ(node.Count(), 4);
  }
}

TEST(RptTreeTest, RemovalsAndMissingItemsRaise) {
  clsRpt node;
  node.Add(RtEntry("1", "a.tab"));
  clsRpt* folder = node.Add(RtEntry("2", "F", true));
  folder->Add(RtEntry("3", "x.tab"));
  node.Add(RtEntry("4", "x.tab"));
  // The folder met on the way is searched, then the node's own entry goes and the search stops.
  node.Add(RtEntry("5", "y.tab"));
  clsRpt* second = node.Add(RtEntry("6", "G", true));
  second->Add(RtEntry("7", "x.tab"));
  node.RemoveByFileName(QStringLiteral("x.tab"));
  EXPECT_EQ(folder->Count(), 0);
  EXPECT_FALSE(node.IsExist(QStringLiteral("x.tab")));
  EXPECT_EQ(second->Count(), 1);
  node.Remove(QStringLiteral("1"));
  EXPECT_FALSE(node.IsExistEx(QStringLiteral("1")));
  CaughtError err;
  // F, y.tab and G are left, so position 9 is past the end and raises error 9. An unknown key
  // raises error 5 instead.
  EXPECT_FALSE(TryRun([&] { node.Item(9); }, &err));
  EXPECT_EQ(err.number, 9);
  EXPECT_FALSE(TryRun([&] { node.Remove(QStringLiteral("nokey")); }, &err));
  EXPECT_EQ(err.number, 5);
  node.Clear();
  EXPECT_EQ(node.Count(), 0);
}

TEST(RptTreeTest, TotalPagesCountFilesBelowFolders) {
  clsRpt node;
  node.Add(RtEntry("1", "a", false, 2));
  node.Add(RtEntry("2", "b", false, 3));
  clsRpt* folder = node.Add(RtEntry("3", "F", true, 100));
  folder->Add(RtEntry("4", "c", false, 4));
  // The count is added to what the caller passes in, and the return value stays 0. Starting from
  // 1, the files give 1 + 2 + 3 + 4 = 10, and the 100 set on the folder itself is not counted.
  qint32 total = 1;
  EXPECT_EQ(node.GetTotalPageNumberEx(total), 0);
  EXPECT_EQ(total, 10);
}
