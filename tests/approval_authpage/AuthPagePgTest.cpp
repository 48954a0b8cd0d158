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
    ASSERT_TRUE(scratch.error().isEmpty()) << scratch.error().toStdString();
    fileDb_ = gSys.DB;
    auto link = std::make_shared<DataLink>();
    PgServer::FromEnvironment().pointAt(*link, scratch.name());
    ASSERT_TRUE(link->Open()) << link->LastError().toStdString();
    gSys.DB = link;
    gSys.DBType = 1;
    defineApprovalWorld();
  }
  void TearDown() override {
    // The server's database goes with the fixture; the session must end first.
    if (fileDb_) {
      gSys.DB = fileDb_;
      gSys.DBType = 0;
    }
  }

  PgScratchDb scratch{QStringLiteral("qx_authpage"), PgScratchDb::ShippedDataFile};

 private:
  std::shared_ptr<DataLink> fileDb_;
};

TEST_F(AuthPagePgTest, NewBillSubmittedAtOnceIsStoredAndSubmittedUnderItsNewID) {
  submitNewBill();
  EXPECT_TRUE(errors.empty());
}

}  // namespace
