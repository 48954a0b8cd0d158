// Audit and execute on the server edition (runs when QX_PG_HOST/QX_PG_PORT name a PostgreSQL
// server; skipped otherwise): the same scenarios as on a data file.
#include <memory>

#include "PageTopFixture.h"
#include "support/PgFixture.h"

namespace {

class PgMarkTest : public PageTopTest, public ::testing::WithParamInterface<const MarkCase*> {
 protected:
  void SetUp() override {
    QX_REQUIRE_PG_SERVER();
    useServer(QStringLiteral("qx_pagetop"));
  }
};

TEST_P(PgMarkTest, SetsRefusesTwiceAndClears) { SetAndClear(*GetParam()); }

TEST_P(PgMarkTest, AnUpdateTheDatabaseRefusesChangesNothingShown) { RefusedUpdate(*GetParam()); }

INSTANTIATE_TEST_SUITE_P(BothMarks, PgMarkTest, ::testing::Values(&AuditCase(), &ExecCase()),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
