// The partner window's list on both engines: Insert appends a stored customer under the chosen
// group or nothing at all, and the date editor over a member's birthday stores each pick while
// Esc takes the record back to its old date (empty included).
#include <QDateEdit>
#include <QTreeWidget>

#include "fields/ControlItem.h"
#include "records_partner2/PartnerPagesFixture.h"
#include "support/TestRights.h"
#include "trees/mdlIndexNodes.h"

namespace {

class PartnerListKeysTest : public PartnerPagesTest {};

TEST_P(PartnerListKeysTest, InsertAppendsAStoredCustomerUnderTheGroupOrNothing) {
  frmDocument* doc = open();
  // 华南 has no customers yet.
  QTreeWidgetItem* south = mdlIndex::NodeByKey(doc->treeGroup, QStringLiteral("3K"));
  ASSERT_TRUE(south);
  doc->treeGroup_NodeClick(south);
  ASSERT_EQ(sortedIds(), QStringList());
  FlexGrid* g = doc->grdPage;
  doc->grdPage_KeyDownEx(g, 45, 0);
  doc->grdPage_KeyDownEx(g, 45, 2);
  EXPECT_EQ(sortedIds(), (QStringList{"4", "5"}));
  EXPECT_EQ(g->TextMatrix(g->Row(), g->ColIndex(QStringLiteral("ID"))), QStringLiteral("5"));
  EXPECT_EQ(rows(QStringLiteral("Select ID, GroupID, OrderNo From Pub_Customer Where GroupID=3 Order By OrderNo")),
            (QStringList{"4|3|1", "5|3|2"}));

  // Shift+Insert, a browsing window and a user refused the add append nothing.
  doc->grdPage_KeyDownEx(g, 45, 1);
  doc->SetBrowState(1);
  doc->grdPage_KeyDownEx(g, 45, 0);
  doc->SetBrowState(0);
  RefuseOper(1213, 2);
  modal.answer(QStringLiteral("没有对该操作的权限"), vbOK, ModalDriver::Contains);
  doc->grdPage_KeyDownEx(g, 45, 2);
  EXPECT_EQ(sortedIds(), (QStringList{"4", "5"}));
  EXPECT_EQ(rows(QStringLiteral("Select Count(*) From Pub_Customer")), QStringList{QStringLiteral("5")});
}

TEST_P(PartnerListKeysTest, EscInTheDateEditorPutsTheOldBirthdayBackIntoTheRecord) {
  sys(QStringLiteral("Insert Into GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, "
                     "IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) Values "
                     "(3010, 'Birthday', '生日', '生日', 1200, 7, 1, '', 0, 0, 20, 0, 0, '', '', 'tpEdit', 0, 0, 0)"));
  exec(QStringLiteral("Insert Into Member (ID, GroupID, Code, Name, Birthday) Values "
                      "(1, 0, 'HY1', '张三', '1990-05-06 00:00:00'), (2, 0, 'HY2', '李四', NULL)"));
  window = std::make_unique<dlgCustomer>();
  window->Init(3, nullptr);
  window->show();
  QApplication::processEvents();
  frmDocument* doc = window->Doc();
  doc->LoadMainRSToGrid(QString(), 0);
  FlexGrid* g = doc->grdPage;
  const int col = g->ColIndex(QStringLiteral("Birthday"));
  ASSERT_GT(col, 0);
  auto stored = [](int id) {
    return rows(QStringLiteral("Select Birthday From Member Where ID=%1").arg(id)).value(0).left(10);
  };
  const struct {
    int id;
    QString before;
  } cases[] = {{1, QStringLiteral("1990-05-06")}, {2, QString()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(choose(doc, c.id));
    const QString oldText = g->TextMatrix(g->Row(), col);
    g->Select(g->Row(), col);
    g->EditCell();
    ASSERT_TRUE(doc->dtPick->isVisible());
    doc->dtPick->setDate(QDate(2001, 2, 3));
    EXPECT_EQ(stored(c.id), QStringLiteral("2001-02-03"));
    doc->dtPick_KeyDown(27, 0);
    EXPECT_EQ(stored(c.id), c.before);
    EXPECT_EQ(g->TextMatrix(g->Row(), col), oldText);
    // Enter keeps what was picked.
    g->EditCell();
    doc->dtPick->setDate(QDate(2002, 3, 4));
    doc->dtPick_KeyDown(13, 0);
    EXPECT_EQ(stored(c.id), QStringLiteral("2002-03-04"));
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, PartnerListKeysTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
