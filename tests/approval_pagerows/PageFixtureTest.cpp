// The bill fixture opens with its page grid laid out for the line table.
#include "support/InputPagesFixture.h"

TEST_F(InputPagesTest, BillOpensWithItsPageGridLaidOut) {
  defineBill();
  storeBill(5, QStringLiteral("B005"), {{{QStringLiteral("Code"), QStringLiteral("L1")}}});
  bool seen = false;
  openBill(RecordOperType::Edit, 5, [&](dlgInputEx* d) {
    seen = true;
    EXPECT_EQ(d->mlngGridTypeC, kLineType);
    EXPECT_EQ(d->mstrTableSub, QStringLiteral("T_BillLine"));
    EXPECT_GE(d->grdPage->ColIndex(QStringLiteral("Amount")), 0);
    EXPECT_EQ(text(d, "Code"), QStringLiteral("B005"));
    d->CancelInput();
  });
  EXPECT_TRUE(seen);
}
