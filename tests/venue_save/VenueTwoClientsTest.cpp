// Two clients on one data file, each with a takeaway or an expense window open at once: the
// window of the other client is a second process with a connection of its own. Both windows
// showed the same code when they opened; each keeps its own bill.
#include <QThread>
#include <cstdio>

#include "support/ChildTest.h"
#include "system/SysGlobals.h"
#include "venue_save/VenueSaveFixture.h"

using namespace mdlHotel;

namespace {

const char* kTwoCommand = "QX_VENUE2C_COMMAND";
const char* kTwoAmount = "QX_VENUE2C_AMOUNT";

// Both sides: a takeaway window selling one item at the price, or an expense window of the
// amount, saved.
class VenueTwoClientsBase : public VenueSaveWindowTest {
 protected:
  dlgOrder& openBill(qint32 command) { return open(command, std::make_shared<clsHotel>()); }
  void fill(dlgOrder& w, qint32 command, const QString& goods, double amount) {
    if (command == 1194) {
      type(w, "TotalPrice", QString::number(amount));
      return;
    }
    clsMtl line;
    line.Code = goods;
    line.name = goods + QStringLiteral("品");
    line.SetAgio(1);
    line.SetOriginPrice(amount);
    line.SetAmount(1);
    venue(w).AppendLine(line);
  }
};

// The other client: the parent's data file through a connection of its own.
class VenueOtherClient : public VenueTwoClientsBase {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    ResetParmGlobals();
    ResetSysSettings();
    VenueChildOpenDb();
    if (HasFatalFailure()) return;
    gSys.DBVer = 19;
    gSoftID = 21;
    gParm.MoneyLen = 2;
    gSys.UserName = QStringLiteral("收银员乙");
    clsHotel::Clock = [] { return VenueTestNow(); };
    testdb::OpenSysDb(install);
    testdb::InitProgramRegKeys();
    mdlJxc::InstallOrderTables();
    InstallVenueMode();
    InstallBillTotals();
  }
  void TearDown() override {
    for (QPointer<dlgOrder>& w : windows)
      if (w) delete w.data();
    windows.clear();
    clsHotel::Clock = {};
    gSoftID = 17;
    ResetSysSettings();
    ResetParmGlobals();
    ResetSysGlobals();
  }
};

// Opens the command's window, fills it and saves it; says the code it was saved under.
TEST_P(VenueOtherClient, DISABLED_SavesABill) {
  const qint32 command = qEnvironmentVariableIntValue(kTwoCommand);
  dlgOrder& w = openBill(command);
  fill(w, command, QStringLiteral("B1"), qEnvironmentVariable(kTwoAmount).toDouble());
  const bool ok = venue(w).SaveOrderEx();
  std::printf("%s %s %s\n", ok ? "SAVED" : "FAILED", qPrintable(venue(w).mHotel->BillCode), qPrintable(messages.Joined()));
  std::fflush(stdout);
}

INSTANTIATE_TEST_SUITE_P(Client, VenueOtherClient, ::testing::Values(Engine::File), EngineName);

// ---- this client ----

class VenueTwoClients : public VenueTwoClientsBase {
 protected:
  // The other client saves a bill of the command while this client's window is open.
  QString otherClientSaves(qint32 command, double amount) {
    QProcessEnvironment env = VenueChildDbEnv();
    env.insert(QString::fromLatin1(kTwoCommand), QString::number(command));
    env.insert(QString::fromLatin1(kTwoAmount), QString::number(amount));
    auto p = StartChildTest(QStringLiteral("Client/VenueOtherClient.DISABLED_SavesABill/SQLite"), env);
    p->waitForFinished(120000);
    const QString said = QString::fromUtf8(p->readAll());
    const int at = said.indexOf(QStringLiteral("SAVED "));
    EXPECT_GE(at, 0) << said.toStdString();
    return at < 0 ? QString() : said.mid(at + 6).section(u' ', 0, 0).trimmed();
  }
};

// The settled payment rows of the two codes, in the order of their codes.
std::string settled(const QString& a, const QString& b) {
  QStringList all{a + QStringLiteral("|已结账"), b + QStringLiteral("|已结账")};
  all.sort();
  return all.join(u' ').toStdString();
}

TEST_P(VenueTwoClients, TwoTakeawaysOpenAtOnceKeepEachTheirStayLinesAndPayment) {
  dlgOrder& w = openBill(1180);
  const QString shown = venue(w).mHotel->BillCode;
  fill(w, 1180, QStringLiteral("A1"), 25);
  const QString other = otherClientSaves(1180, 30);
  ASSERT_FALSE(other.isEmpty());
  ASSERT_TRUE(venue(w).SaveOrderEx()) << messages.Joined().toStdString();
  const QString mine = venue(w).mHotel->BillCode;
  EXPECT_NE(mine.toStdString(), other.toStdString());
  EXPECT_EQ(w.txtCode->text().toStdString(), mine.toStdString());
  EXPECT_TRUE(shown == mine || shown == other) << shown.toStdString();
  EXPECT_EQ(rows(QStringLiteral("Select BillCode,JSState From Hotel_SFB Order By BillCode")).join(u' ').toStdString(),
            settled(mine, other));
  EXPECT_EQ(rows(QStringLiteral("Select BillCode,CLCode From Hotel_XFMX Order By CLCode")).join(u' ').toStdString(),
            (mine + QStringLiteral("|A1 ") + other + QStringLiteral("|B1")).toStdString());
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Hotel_BKKD")), 2);
  // Saved again, the window rewrites its own bill only.
  ASSERT_TRUE(venue(w).SaveOrderEx()) << messages.Joined().toStdString();
  EXPECT_EQ(rows(QStringLiteral("Select BillCode,JSState From Hotel_SFB Order By BillCode")).join(u' ').toStdString(),
            settled(mine, other));
}

TEST_P(VenueTwoClients, TwoExpenseBillsOpenAtOnceKeepEachTheirRow) {
  dlgOrder& w = openBill(1194);
  fill(w, 1194, {}, 120);
  const QString other = otherClientSaves(1194, 75);
  ASSERT_FALSE(other.isEmpty());
  ASSERT_TRUE(venue(w).SaveOrderEx()) << messages.Joined().toStdString();
  const QString mine = venue(w).mHotel->BillCode;
  EXPECT_NE(mine.toStdString(), other.toStdString());
  EXPECT_EQ(rows(QStringLiteral("Select BillCode,TotalPrice From Hotel_SFB Order By TotalPrice")).join(u' ').toStdString(),
            (other + QStringLiteral("|75 ") + mine + QStringLiteral("|120")).toStdString());
  EXPECT_EQ(num(QStringLiteral("Select Count(Distinct ID) From Hotel_SFB")), 2);
  EXPECT_EQ(text(QStringLiteral("Select ID From Hotel_SFB Where BillCode=") + SqlStr(mine)),
            QString::number(venue(w).mHotel->ID));
}

VENUE_OPS_ENGINES(VenueTwoClients);

}  // namespace
