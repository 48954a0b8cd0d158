// A record window with batch approval on prepares its approval columns after each list load.
#include "records_doc/DocFixture.h"

TEST_F(DocTest, BatchApprovalPreparesTheListAfterEachLoad) {
  frmDocument* doc = configure();
  doc->SetAuthState(1);
  doc->SetAuthAuthBatch(1);
  doc->show();
  doc->txtPageSize->setText(QStringLiteral("10"));
  for (int load = 0; load < 2; ++load) {
    ASSERT_TRUE(doc->LoadMainRSToGrid(QString(), 0));
    FlexGrid* grid = doc->grdPage;
    // A blank first row above the page's ten records, every check cell clear.
    EXPECT_EQ(dataRows(grid), 11);
    EXPECT_EQ(column(grid, "Code").mid(0, 2), (QStringList{QString(), "E001"}));
    EXPECT_EQ(column(grid, "@AuthPass"), QStringList(11, QStringLiteral("False")));
    EXPECT_EQ(column(grid, "@AuthNoPass"), QStringList(11, QStringLiteral("False")));
  }
}
