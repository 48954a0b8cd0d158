// The template list of a bill kind, and the bill-kind tables bill printing reads.
#include <gtest/gtest.h>

#include <QComboBox>

#include "reports/mdlBillPrint.h"
#include "support/DialogFixture.h"
#include "system/mdlReg.h"

namespace {

// Checks how LoadDefaultReportFiles fills a combo box with the templates that OrderDftRpt holds
// for one bill kind, and which header and detail tables a kind number leads to. The fixture
// empties OrderDftRpt, and a test then adds rows and a remembered index as it needs. The load
// comes last, because its result depends on both. The table checks need neither a dialog nor a
// database and run without the fixture.
class BillTemplateListTest : public DialogTest {
 protected:
  BillTemplateListTest() {
    exec(*gDbSys, QStringLiteral("Delete From OrderDftRpt"));
    box.setObjectName(QStringLiteral("cmbRpt"));
  }
  // Template B goes in before A, so the expected order A, B can't come from the order of
  // insertion. The row of kind 22 must stay out of the list for kind 21.
  void rows() {
    exec(*gDbSys, QStringLiteral("Insert Into OrderDftRpt (ID, ObjID, OrderNo, FileName) Values (7, 21, 2, '入库单B.tab')"));
    exec(*gDbSys, QStringLiteral("Insert Into OrderDftRpt (ID, ObjID, OrderNo, FileName) Values (5, 21, 1, '入库单A.tab')"));
    exec(*gDbSys, QStringLiteral("Insert Into OrderDftRpt (ID, ObjID, OrderNo, FileName) Values (9, 22, 1, '出库单.tab')"));
  }
  // The key is the form name, the box's object name and the bill kind, so "cmbRpt" here must match
  // the name set in the constructor.
  void remember(int index) {
    mdlReg::SaveSettingValue(mdlReg::FormName(box.window()) + QStringLiteral("cmbRpt21"), index);
  }
  QComboBox box;
};

}  // namespace

TEST_F(BillTemplateListTest, EmptyKindShowsTheCurrentTemplateAlone) {
  mdlRpt::LoadDefaultReportFiles(21, QStringLiteral("mine.tab"), &box);
  EXPECT_EQ(itemsOf(&box), QStringList{QStringLiteral("mine.tab")});
  EXPECT_EQ(box.currentIndex(), 0);
}

TEST_F(BillTemplateListTest, CurrentTemplateWinsOverTheRememberedIndex) {
  rows();
  remember(0);
  mdlRpt::LoadDefaultReportFiles(21, QStringLiteral("入库单B.tab"), &box);
  EXPECT_EQ(itemsOf(&box), (QStringList{QStringLiteral("入库单A.tab"), QStringLiteral("入库单B.tab")}));
  EXPECT_EQ(box.itemData(0).toInt(), 5);
  EXPECT_EQ(box.currentText(), QStringLiteral("入库单B.tab"));
}

// The remembered 5 lies past a list of two and ends at the last index, 1.
TEST_F(BillTemplateListTest, UnknownCurrentTemplateKeepsTheRememberedIndexWithinTheList) {
  rows();
  remember(5);
  // Letter case counts: this is not the second entry.
  mdlRpt::LoadDefaultReportFiles(21, QStringLiteral("入库单b.tab"), &box);
  EXPECT_EQ(box.count(), 2);
  EXPECT_EQ(box.currentIndex(), 1);
}

TEST(BillTemplateTablesTest, KindsMapToTheirTables) {
  struct Case {
    qint32 kind;
    const char* header;
    const char* lines;
  };
  // The cases sit on the edges of the ranges: 19 still has tables and 20 has none, 59 has them and
  // 60 has none. Kind 4701 has a header table but no detail table.
  const Case cases[] = {
      {19, "JXC_Order", "JXC_OrderCJB"}, {0, "JXC_Order", "JXC_OrderCJB"}, {-3, "JXC_Order", "JXC_OrderCJB"},
      {20, "", ""},                      {21, "JXC_IOCK", "JXC_IOCKCJB"},  {59, "JXC_IOCK", "JXC_IOCKCJB"},
      {60, "", ""},                      {61, "JXC_SFB", "JXC_SFDetail"},  {101, "JXC_SQD", "JXC_SQDetail"},
      {4701, "SC_JHD", ""},              {4702, "SC_JGD", "SC_JGDetail"},  {5101, "CW_Cert", "CW_CertDetail"},
      {5100, "JXC_SFB", "JXC_SFDetail"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mdlRpt::GetOrderTable(c.kind), QString::fromLatin1(c.header)) << c.kind;
    EXPECT_EQ(mdlRpt::GetOrderDetailTable(c.kind), QString::fromLatin1(c.lines)) << c.kind;
  }
}
