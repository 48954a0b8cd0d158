/*
 * Sets up a stocked warehouse on the engine the test parameter names, and gives the follow-up
 * tests helpers to save bills, read them back and lay their lines out in a grid. SetUp resets the
 * global settings, opens the databases, installs the fake bill window and saves a receipt of both
 * goods; TearDown undoes the global parts. A typical test calls salesOrder, which goes through
 * saveBill and stored, then passes storedLines to fillGrid to get the grid a follow-up is built
 * from.
 */
#include "bills_follow/FollowFixture.h"

#include <QCoreApplication>

#include "bills/mdlJxcLines.h"
#include "bills/mdlJxcOrder.h"
#include "bills_stock/StockFixture.h"
#include "grid/MtlNotifier.h"
#include "lists/mdlCode.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"
#include "support/InstallDbs.h"

void FollowTest::SetUp() {
  // The globals outlive a test, so they are reset before anything is assigned; a reset further
  // down would undo the values set here.
  ResetSysGlobals();
  ResetParmGlobals();
  ResetSysSettings();
  testdb::OpenSysDb(install);
  QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_follow"));
  gSys.DBVer = 19;
  gSys.UserName = QStringLiteral("张三");
  gParm.MoneyLen = 2;
  gParm.AllowZeroKC = 0;
  gParm.THAutoCalcDD = 1;
  mdlJxc::InstallOrderTables();
  mdlBillLink::SetBillWindowFactory([this] { return std::make_unique<FollowFakeBillWindow>(&opened); });
  // Runs when a fake window is shown modally. Init has already pushed its record by then, so
  // opened.back() is that window's record; modeless windows never get here and keep modal false.
  modal.answerDialog(QStringLiteral("dlgOrder"), [this](QDialog*) {
        opened.back().modal = true;
        return int(QDialog::Rejected);
      })
      .reusable();
  // The goods table is left with G1 and G2 alone, which tests listing all of Pub_CJB count on.
  testdb::RemoveExampleGoods(db());
  exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice) Values (1, 'G1', '螺丝', '个', 0), "
                      "(2, 'G2', '螺母', '个', 0)"));
  // 20 of each in 主仓, from a receipt that is nobody's follow-up.
  clsOrder stock = stocktest::Bill(31, QStringLiteral("RK0"), QStringLiteral("主仓"), QString(), 1);
  ASSERT_TRUE(stocktest::Save(db(), stock, {stocktest::Line(QStringLiteral("G1"), 20), stocktest::Line(QStringLiteral("G2"), 20)}));
}

void FollowTest::TearDown() {
  // The modeless windows the follow-ups opened are closed, as the user closes them.
  mdlBillLink::UnloadBillWindows();
  QCoreApplication::processEvents();
  // The factory captures this fixture and its windows write to opened, so it must not outlive the
  // test.
  mdlBillLink::SetBillWindowFactory({});
  mdlSystem::OrderTableResolver() = nullptr;
  ResetSysSettings();
  ResetParmGlobals();
  ResetSysGlobals();
}

DataLink& FollowTest::db() { return *gSys.DB; }
void FollowTest::exec(const QString& sql) { testdb::Exec(db(), sql); }
QStringList FollowTest::rows(const QString& sql) { return testdb::Rows(db(), sql); }
QString FollowTest::scalar(const QString& sql) { return testdb::Scalar(db(), sql).toString(); }

clsOrder FollowTest::stored(qint32 kind, const QString& code) {
  clsOrder bill;
  bill.SetOrderType(kind);
  bill.Code = code;
  RecordsetPtr rs;
  // EXPECT is used because ASSERT cannot return from a function with a result. A bill that is not
  // found fails the test, yet the caller still receives a header.
  EXPECT_EQ(mdlJxc::GetOrderInfo(bill, kind, rs), mdlJxc::Stored::Yes) << code.toStdString();
  return bill;
}

QList<clsMtlPtr> FollowTest::storedLines(const QString& table, const QString& code) {
  QList<clsMtlPtr> lines;
  RecordsetPtr rs = db().OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where BillCode = ") +
                                SqlStr(code) + QStringLiteral(" Order By OrderNo"));
  if (!rs) {
    // A failed query fails the test and returns an empty list, so callers that index the lines
    // check the size first or may read past the end.
    ADD_FAILURE() << db().LastError().toStdString();
    return lines;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    auto line = std::make_shared<clsMtl>();
    line->Serial(true, rs.get());
    lines << line;
  }
  return lines;
}

void FollowTest::fillGrid(FlexGrid& grid, const QList<clsMtlPtr>& lines) {
  grid.SetCols(3);
  grid.SetFixedRows(1);
  grid.SetColKey(1, QStringLiteral("Code"));
  grid.SetColKey(2, QStringLiteral("Amount"));
  // Row 0 is the header, so line i sits in row 1 + i: two lines make three rows, with data in rows
  // 1 and 2.
  grid.SetRows(1 + lines.size());
  for (int i = 0; i < lines.size(); ++i) {
    grid.SetTextMatrix(1 + i, 1, lines[i]->Code);
    grid.SetTextMatrix(1 + i, 2, QString::number(lines[i]->Amount()));
    // The row holds the same shared line, not a copy. Changing the line later changes the row's
    // data but not its text, so the grid has to be filled again to match.
    grid.SetRowData(1 + i, QVariant::fromValue(lines[i]));
  }
}

void FollowTest::saveBill(clsOrder& bill, const QList<clsMtlPtr>& lines, qint32 direction, const QString& ck) {
  mdlMtl::MtlMessages messages;
  TransScope t(db());
  ASSERT_TRUE(t.Active());
  ASSERT_TRUE(mdlJxc::AddOrder(bill, [this](const QString& m) { told << m; }));
  qint32 newId = 0;
  ASSERT_TRUE(mdlJxc::SaveMtlLines(db(), bill, lines, direction, ck, newId)) << messages.Joined().toStdString();
  // Reached only when header and lines were both stored. A failed ASSERT above leaves this helper
  // alone, and the calling test runs on.
  ASSERT_TRUE(t.Commit());
}

clsOrder FollowTest::salesOrder() {
  clsOrder order;
  order.SetOrderType(2);
  order.Code = QStringLiteral("XSDD1");
  order.OrderCaption = QStringLiteral("销售订单");
  order.Customer = QStringLiteral("华东贸易");
  order.OutCK = QStringLiteral("主仓");
  order.InOutType = -1;
  order.BillDate = QStringLiteral("2024-05-01");
  saveBill(order, {stocktest::Line(QStringLiteral("G1"), 10, 3), stocktest::Line(QStringLiteral("G2"), 5, 4)}, -1,
           QStringLiteral("主仓"));
  // The order is read back so that tests start from the stored header, not the one filled in
  // above.
  return stored(2, QStringLiteral("XSDD1"));
}
