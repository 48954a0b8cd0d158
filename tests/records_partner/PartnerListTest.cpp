// The partner window's list on both engines: one page at a time with totals of the whole list,
// secret columns masked on every page, the search bar with hostile texts, the group filter, and
// the options kept under the window's own name.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QTreeWidget>

#include "records_partner/PartnerFixture.h"
#include "support/TestRights.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"

namespace {

QAction* PartnerPageButton(frmDocument* doc, const char* key) {
  return frmDocument::FindButton(doc->tbrPage, QString::fromLatin1(key));
}

}  // namespace

TEST_P(PartnerTest, ListsPageByPageWithTotalsOfAllAndSecretsMaskedOnEveryPage) {
  for (int id = 1; id <= 25; ++id)
    addCustomer(id, id % 2 ? 2 : 4, QStringLiteral("客户%1").arg(id), QStringLiteral("1390000%1").arg(id, 4, 10, QLatin1Char('0')), 2);
  exec(QStringLiteral("Insert Into Pub_ParmSet (ParentID, ID, Code, Value) Values (1, 900, 'fieldcrypt2001', 'Mobile|')"));
  mdlReg::SaveSettingValue(QStringLiteral("dlgCustomer2PageSize"), 10);
  mdlReg::SaveSettingValue(QStringLiteral("dlgCustomer2chkShowSum"), 1);
  // The customers' rights item (their definition row's) refuses the secret fields.
  RefuseOper(1213, 11);

  frmDocument* doc = open();
  // The remembered group 2 (华东) is chosen again: it lists its sub-group 上海 too.
  ASSERT_NE(doc->treeGroup->currentItem(), nullptr);
  EXPECT_EQ(mdlIndex::NodeKey(doc->treeGroup->currentItem()), "2K");
  ASSERT_TRUE(doc->mAdoRsPage);
  EXPECT_TRUE(doc->mAdoRsPage->IsPaged());
  EXPECT_EQ(doc->lblPageInfo->text(), QStringLiteral("当前页[1]共[3]页：共[25]条记录"));
  // Totals are the whole list's, not the page's.
  const int total = doc->grdSum->ColIndex(QStringLiteral("TotalJE"));
  ASSERT_GT(total, 0);
  EXPECT_EQ(doc->grdSum->TextMatrix(0, total), "50");

  QStringList seen;
  for (int page = 1; page <= 3; ++page) {
    if (page > 1) doc->tbrPage_ButtonClick(PartnerPageButton(doc, "Next"));
    const QStringList mobiles = listed("Mobile");
    EXPECT_EQ(mobiles.size(), page < 3 ? 10 : 5) << "page " << page;
    for (const QString& m : mobiles) EXPECT_EQ(m, QStringLiteral("*********")) << "page " << page;
    seen << listed();
  }
  EXPECT_EQ(seen.size(), 25);
  EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()).size(), 25);
  doc->tbrPage_ButtonClick(PartnerPageButton(doc, "First"));
  for (const QString& m : listed("Mobile")) EXPECT_EQ(m, QStringLiteral("*********"));

  // The options go under the window's name, apart from the record window's of the module.
  window.reset();
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("dlgCustomer2PageSize"), -1).toInt(), 10);
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("frmDocument2PageSize"), -1).toInt(), -1);
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("dlgCustomerCurGroupIndex2001"), -1).toInt(), 2);
}

TEST_P(PartnerTest, SearchTakesTypedTextsAsTextsAndTheGroupNarrowsTheList) {
  const char* names[] = {"O'Brien", "100% sure", "a_b", "axb", "' or 1=1 --", "[x]", "back\\slash", "#1 #2#"};
  int id = 0;
  for (const char* n : names) ++id, addCustomer(id, id % 2 ? 2 : 3, QString::fromUtf8(n));
  addCustomer(20, 4, QStringLiteral("上海x"));

  frmDocument* doc = open();
  doc->cmbField->setCurrentIndex(doc->cmbField->findText(QStringLiteral("客户名称")));
  ASSERT_GE(doc->cmbField->currentIndex(), 0);
  doc->cmbField_Click();
  const struct {
    const char* typed;
    const char* ids;
  } cases[] = {{"'", "1,5"},          {"%", "2"},       {"a_b", "3"},   {"' or 1=1 --", "5"},
               {"[x]", "6"},          {"\\", "7"},      {"#2#", "8"},   {"X", "4,6,20"}};
  for (const auto& c : cases) {
    doc->cmbValue->setEditText(QString::fromUtf8(c.typed));
    int key = 13;
    doc->cmbValue_KeyPress(key);
    EXPECT_EQ(sortedIds().join(QLatin1Char(',')).toStdString(), c.ids) << "typed: " << c.typed;
  }

  // A group lists its records and those of its sub-groups.
  auto click = [&](const char* key) {
    QTreeWidgetItem* node = mdlIndex::NodeByKey(doc->treeGroup, QString::fromLatin1(key));
    ASSERT_NE(node, nullptr) << key;
    doc->treeGroup->setCurrentItem(node);
    doc->treeGroup_NodeClick(node);
  };
  click("3K");
  EXPECT_EQ(sortedIds(), (QStringList{"2", "4", "6", "8"}));
  click("2K");
  EXPECT_EQ(sortedIds(), (QStringList{"1", "3", "5", "7", "20"}));
  // With "仅显示选定组" a search stays inside the chosen group.
  doc->chkShowSelGroup->setChecked(true);
  doc->chkShowSelGroup_Click();
  doc->cmbValue->setEditText(QStringLiteral("x"));
  int key = 13;
  doc->cmbValue_KeyPress(key);
  EXPECT_EQ(sortedIds(), (QStringList{"20"}));
  EXPECT_TRUE(modal.shown().empty());
}

// 累计金额 typed in the list takes only a number the money column keeps, as the bill grids take
// one; a number in another form goes in as its number.
TEST_P(PartnerTest, TheMoneyCellTakesOnlyANumber) {
  addCustomer(1, 2, QStringLiteral("客户1"), QString(), 5);
  frmDocument* doc = open();
  FlexGrid* g = doc->grdPage;
  const int total = g->ColIndex(QStringLiteral("TotalJE"));
  ASSERT_GT(total, 0);
  ASSERT_EQ(listed(), QStringList{QStringLiteral("1")});
  const int row = g->FixedRows();
  const auto stored = [&] {
    return testdb::Scalar(*gSys.DB, QStringLiteral("Select TotalJE From Pub_Customer Where ID=1")).toDouble();
  };
  const struct {
    const char* typed;
    const char* told;  // the message, none when it is stored
    double stored;
  } cases[] = {
      {"12abc", "[12abc]不是数字，请重新输入！", 5},
      {"1234567890123456", "数字[1234567890123456]超出范围，请重新输入！", 5},
      {"1,234.5", nullptr, 1234.5},
      {"２.５e1", nullptr, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::size_t before = modal.shown().size();
    if (c.told) modal.answer(QString::fromUtf8(c.told), vbOK);
    g->Select(row, total);
    ASSERT_TRUE(g->EditCell());
    g->SetEditText(QString::fromUtf8(c.typed));
    g->FinishEditing();
    EXPECT_EQ(modal.shown().size() - before, c.told ? 1u : 0u);
    EXPECT_EQ(stored(), c.stored);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, PartnerTest, ::testing::Values(Engine::File, Engine::Server), EngineName);
