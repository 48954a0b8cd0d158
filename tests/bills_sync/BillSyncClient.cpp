// The second client of the two-client tests: run by them as a child process on their data file,
// it performs one bill operation (QX_SYNC_OP on the bill QX_SYNC_BILL) and prints what it was
// told. With QX_SYNC_GO it holds its transaction open until that file exists.
#include "bills_sync/BillSyncFixture.h"

namespace {

class BillSyncClient : public BillSyncTest {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    ResetParmGlobals();
    ResetSysSettings();
    auto link = std::make_shared<DataLink>();
    link->DBType = qEnvironmentVariableIntValue(billsync::kDbType);
    link->DBSource = qEnvironmentVariable(billsync::kDbSource);
    link->DBName = qEnvironmentVariable(billsync::kDbName);
    link->DBUser = qEnvironmentVariable(billsync::kDbUser);
    link->DBPwd = qEnvironmentVariable(billsync::kDbPwd);
    ASSERT_TRUE(link->Open()) << link->LastError().toStdString();
    gSys.DB = link;
    gSys.DBType = link->DBType;
    gSys.DBVer = 19;
    testdb::OpenSysDb(install);
    testdb::Exec(*gDbSys, QStringLiteral("Delete From OrderField"));
    gSys.UserName = QStringLiteral("李四");
    gParm.MoneyLen = 2;
    gParm.AllowZeroKC = 0;
    gParm.GoodsPriceCalcType = 0;
    gSet.AutoCKTip = 1;
    mdlJxc::InstallOrderTables();
  }
  static void say(const QString& text) {
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
  }
  void run(const QString& op, const QString& bill) {
    if (op == QLatin1String("return")) {
      returnOf(bill, QStringLiteral("V1"));
    } else if (op == QLatin1String("audit")) {
      openBill(31, bill);
      model->ProcAudit(1);
    } else if (op == QLatin1String("edit")) {
      openBill(31, bill);
      setFirstAmount(4);
      model->ProcSaveOrder(false);
    } else if (op == QLatin1String("take")) {
      // A new receipt of V2 saved under the number given (3 of G1 at 7 into W1).
      vendorBill(31, QStringLiteral("V2"));
      view->SetText(mdlJxc::OrderText::Code, bill);
      addLine(QStringLiteral("G1"), 3, 7);
      model->ProcSaveOrder(false);
    } else if (op == QLatin1String("pay")) {
      payment(QStringLiteral("V1"), 15);
    } else {
      ADD_FAILURE() << "no such operation " << op.toStdString();
    }
  }
};

TEST_P(BillSyncClient, DISABLED_Runs) {
  const QString op = qEnvironmentVariable(billsync::kOp);
  const QString bill = qEnvironmentVariable(billsync::kBill);
  const QString go = qEnvironmentVariable(billsync::kGoFile);
  modal.on(QStringLiteral("any message"), [](const ModalRequest&) { return true; },
           [](const ModalRequest&) { return ModalAnswer{vbOK, {}, {}, 0}; })
      .reusable();
  say(QStringLiteral("CLIENT START"));
  if (go.isEmpty()) {
    run(op, bill);
  } else {
    TransScope t(db());
    ASSERT_TRUE(t.Active());
    run(op, bill);
    say(QStringLiteral("CLIENT HOLDING"));
    for (int i = 0; i < 600 && !QFile::exists(go); ++i) QThread::msleep(50);
    QThread::msleep(500);
    EXPECT_TRUE(t.Commit()) << db().LastError().toStdString();
  }
  say(QStringLiteral("CLIENT DONE told=") + told.join(QLatin1Char('|')));
}

INSTANTIATE_TEST_SUITE_P(Client, BillSyncClient, ::testing::Values(Engine::File), EngineName);

}  // namespace
