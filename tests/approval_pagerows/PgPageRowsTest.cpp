// Page rows saved with their bill on the server edition (runs when QX_PG_HOST/QX_PG_PORT name
// a PostgreSQL server): rows added, edited and deleted; a row the server refuses leaves the
// bill and its rows as they were, and the save that follows still goes through.
#include <memory>

#include "support/InputPagesFixture.h"
#include "support/PgFixture.h"

namespace {

// Checks a bill's page rows on a PostgreSQL database by reading them back with SQL, so the checks
// see stored data and not the grid. SetUp asks for the server before it switches the fixture to a
// database there, and lines() gives one text per stored row in ID order. The test installs a
// trigger that refuses one code, then deletes, fails to save and saves again in one open dialog.
class PgPageRowsTest : public InputPagesTest {
 protected:
  void SetUp() override {
    QX_REQUIRE_PG_SERVER();
    useServer(QStringLiteral("qx_page_rows"));
  }
  QStringList lines(qint32 pid) {
    return rows(QStringLiteral("Select Code, Name, Amount, OrderNo From T_BillLine Where PID=%1 Order By ID").arg(pid));
  }

};

TEST_F(PgPageRowsTest, RowsAreSavedWithTheBillAndARefusedRowSavesNothing) {
  defineBill();
  storeBill(5, QStringLiteral("B005"),
            {{{QStringLiteral("Code"), QStringLiteral("L1")}, {QStringLiteral("Amount"), QStringLiteral("1")}},
             {{QStringLiteral("Code"), QStringLiteral("L2")}, {QStringLiteral("Amount"), QStringLiteral("2")}},
             {{QStringLiteral("Code"), QStringLiteral("L3")}, {QStringLiteral("Amount"), QStringLiteral("3")}}});
  storeBill(6, QStringLiteral("B006"), {{{QStringLiteral("Code"), QStringLiteral("L9")}}});
  {
    // The trigger fires on inserts alone, so updates of stored rows never meet it.
    PgScratchConn conn(serverDatabase());
    ASSERT_EQ(conn.exec(QStringLiteral(
                  "CREATE FUNCTION t_billline_refuse() RETURNS trigger AS $$ BEGIN IF NEW.Code = 'BAD' THEN "
                  "RAISE EXCEPTION '编码不允许'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql;"
                  "CREATE TRIGGER t_billline_refuse BEFORE INSERT ON T_BillLine FOR EACH ROW "
                  "EXECUTE FUNCTION t_billline_refuse();")),
              QString());
  }
  modal.answer(QStringLiteral("是否删除下列行？删除后数据将不可恢复："), vbYes, ModalDriver::Contains);
  auto& refusal = modal.answer(QStringLiteral("第3行[BAD"), vbOK, ModalDriver::Contains);
  openBill(RecordOperType::Edit, 5, [&](dlgInputEx* d) {
    ASSERT_EQ(dataRows(d), 3);
    setCell(d, 1, QStringLiteral("Amount"), QStringLiteral("10"));
    d->grdPage->Select(d->grdPage->FixedRows() + 1, 1);
    d->CmdBarsExecute(1126);
    // The delete reaches the database at once and renumbers L3 from 3 to 2, while the 10 typed for
    // L1 is still only in the grid.
    EXPECT_EQ(lines(5), (QStringList{QStringLiteral("L1||1|1"), QStringLiteral("L3||3|2")}));

    d->grdPage->AddItem(QString());
    // With L2 gone two rows are left, so the added one is row 3, the number the refusal message is
    // matched on.
    setCell(d, 3, QStringLiteral("Code"), QStringLiteral("BAD"));
    type(d, "Name", QStringLiteral("改过"));
    ok(d);
    EXPECT_EQ(refusal.uses(), 1);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(scalar(QStringLiteral("Select Name From T_Bill Where ID=5")).toString(), QStringLiteral("B005"));
    EXPECT_EQ(lines(5), (QStringList{QStringLiteral("L1||1|1"), QStringLiteral("L3||3|2")}));

    setCell(d, 3, QStringLiteral("Code"), QStringLiteral("L4"));
    ok(d);
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_EQ(scalar(QStringLiteral("Select Name From T_Bill Where ID=5")).toString(), QStringLiteral("改过"));
  // L4 got no amount or order number, so both read back empty.
  EXPECT_EQ(lines(5), (QStringList{QStringLiteral("L1||10|1"), QStringLiteral("L3||3|2"), QStringLiteral("L4|||")}));
  EXPECT_EQ(lines(6), QStringList{QStringLiteral("L9|||1")});
}

}  // namespace
