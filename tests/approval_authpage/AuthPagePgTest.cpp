// The approval page on the server edition (runs when QX_PG_HOST/QX_PG_PORT name a PostgreSQL
// server): a new bill submitted from the dialog at once.
#include <memory>

#include "approval_authpage/AuthPageFixture.h"
#include "support/PgFixture.h"

namespace {

class AuthPagePgTest : public AuthPageTest {
 protected:
  void SetUp() override {
    QX_REQUIRE_PG_SERVER();
    useServer(QStringLiteral("qx_authpage"));
    defineApprovalWorld();
  }
};

TEST_F(AuthPagePgTest, NewBillSubmittedAtOnceIsStoredAndSubmittedUnderItsNewID) {
  submitNewBill();
  EXPECT_TRUE(errors.empty());
}

TEST_F(AuthPagePgTest, AnApproversPageOpenedBeforeTheStepWasDecidedIsRefused) {
  approveOnAStalePage();
  EXPECT_TRUE(errors.empty());
}

}  // namespace
