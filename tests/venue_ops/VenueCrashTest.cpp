// A venue save is one transaction: a checkout killed after any of its statements leaves the
// data as it was, and one killed after its commit leaves the whole new state. Two clients that
// open the same room at once: one wins, the other is told.
#include <signal.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "VenueOpsFixture.h"
#include "support/ChildTest.h"

using namespace mdlHotel;

namespace {

// These variables carry the parent's orders to the child. An unset one reads as 0 or as an empty
// string, and the children treat both as "no kill" and "no pause".
const char* kKillAt = "QX_VENUE_KILL_AT";
const char* kPauseFile = "QX_VENUE_PAUSE_FILE";
const char* kBill = "QX_VENUE_BILL";

// The child side: the parent's data file through a connection of its own.
class VenueChild : public VenueOpsTest {
 protected:
  // Leaves out VenueOpsTest::SetUp on purpose, since that one empties the venue tables and would
  // wipe the rows the parent has just seeded.
  void SetUp() override {
    ResetSysGlobals();
    gSoftID = 21;
    gParm.MoneyLen = 2;
    gSys.UserName = QStringLiteral("收银员");
    clsHotel::Clock = [] { return VenueTestNow(); };
    VenueChildOpenDb();
  }
  // The hooks capture locals of the test body by reference, so they must be gone once the body has
  // returned.
  void TearDown() override {
    clsHotel::Clock = {};
    VenueStatementHook() = {};
    ResetSysGlobals();
  }
  static void say(const QString& text) {
    std::printf("%s\n", text.toUtf8().constData());
    // SIGKILL runs no exit handlers, so text still in the stdio buffer would never reach the
    // parent.
    std::fflush(stdout);
  }
};

// Checks the seeded stays out with a refund of the deposit and a return's negative copy,
// killing itself after statement QX_VENUE_KILL_AT (0: after the commit).
TEST_P(VenueChild, DISABLED_ChecksOutAndIsKilled) {
  const int killAt = qEnvironmentVariableIntValue(kKillAt);
  gHotelJF = QStringList(9, QStringLiteral("15"));
  CheckoutCase c = MakeCheckout();
  c.save.Hotel->mbTYJ = 1;
  // Row 0 is the fixed header, so row 1 is the first loaded line. The copy keeps that line's ID
  // and bill, takes back one unit (-1) and counts as not yet saved.
  const clsMtlPtr original = mdlMtl::MtlOfRowData(c.page->RowData(1));
  clsMtlPtr copy = original->Clone();
  copy->ID = original->ID;
  copy->BillCode = original->BillCode;
  copy->SetAmount(-1);
  copy->IsSaved = false;
  const int r = c.page->Rows();
  c.page->SetRows(r + 1);
  c.page->SetRowData(r, QVariant::fromValue(copy));
  int written = 0;
  VenueStatementHook() = [&](int n) {
    written = n;
    // SIGKILL can't be caught: no destructor and no rollback of the client runs, so only the
    // database itself can undo the open transaction.
    if (n == killAt) ::kill(::getpid(), SIGKILL);
  };
  const bool ok = SaveVenueBill(c.save);
  // The parent cuts the number out between "count=" and the next space, so keep that shape.
  say(QStringLiteral("%1 count=%2 %3").arg(ok ? QStringLiteral("SAVED") : QStringLiteral("FAILED")).arg(written).arg(messages.Joined()));
  ::kill(::getpid(), SIGKILL);
}

// Opens room 801 under bill QX_VENUE_BILL; with a pause file, holds its lock for a while
// after the re-check, so that the other client comes while it is open.
TEST_P(VenueChild, DISABLED_OpensRoom801) {
  const QString pause = qEnvironmentVariable(kPauseFile);
  auto h = unit(QStringLiteral("801"), qEnvironmentVariable(kBill), QStringLiteral("包厢"));
  h->ID = 1;
  VenueSave s;
  s.MsgID = 1162;
  s.Hotel = h;
  // Both clients hand over the room without a bill, as if it were free. The second one's refusal
  // therefore has to come from the stored data, not from its own copy.
  s.SrcHotel = unit(QStringLiteral("801"), {});
  s.HotelTable = QStringLiteral("YL_Hotel");
  s.TableName = QStringLiteral("Hotel_BKKD");
  s.TableProp = QStringLiteral("Hotel_XFMX");
  auto page = unitGrid();
  // The cells follow the key order of unitGrid: agio 1, both prices 100, HourJF and RateType 0.
  addRow(*page, {QStringLiteral("801"), QStringLiteral("大包"), QStringLiteral("包厢"), QStringLiteral("1"),
                 QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("0")});
  s.Page = page.get();
  VenueStatementHook() = [&](int n) {
    if (n != 1 || pause.isEmpty()) return;
    QFile f(pause);
    if (f.open(QIODevice::WriteOnly)) f.close();
    QThread::msleep(1500);
  };
  const bool ok = SaveVenueBill(s);
  say((ok ? QStringLiteral("SAVED ") : QStringLiteral("REFUSED ")) + messages.Joined());
}

// The prefix and the engine name are part of the test name that childName builds. The parameter
// does not choose the database: VenueChildOpenDb takes that from the environment, so this one
// instance serves parents on either engine.
INSTANTIATE_TEST_SUITE_P(Child, VenueChild, ::testing::Values(Engine::File), EngineName);

// ---- the parent side ----

class VenueCrash : public VenueOpsTest {
 protected:
  static QProcessEnvironment dbEnv() { return VenueChildDbEnv(); }
  static QString childName(const char* test) {
    return QStringLiteral("Child/VenueChild.DISABLED_%1/SQLite").arg(QString::fromLatin1(test));
  }
  // Runs the child to its end (or death) and gives what it said.
  QString runChild(const char* test, QProcessEnvironment env) {
    auto p = StartChildTest(childName(test), env);
    p->waitForFinished(60000);
    return QString::fromUtf8(p->readAll());
  }
  // Ordered by ID so that two snapshots compare line by line. A column not selected here is not
  // covered by the comparison.
  static QStringList snapshot() {
    QStringList all;
    all << rows(QStringLiteral("Select ID,BillCode,Code,RZState,Customer,RelBillCode,EndDate,YJMoney,TotalPrice From Hotel_BKKD Order By ID"));
    all << rows(QStringLiteral("Select ID,BillCode,JSState,Customer,TotalPrice,YJMoney From Hotel_SFB Order By ID"));
    all << rows(QStringLiteral("Select ID,BillCode,CLCode,Amount,SumP,StopJS From Hotel_XFMX Order By ID"));
    all << rows(QStringLiteral("Select ID,BillCode,RelBillCode,TotalPrice From Hotel_YJGL Order By ID"));
    all << rows(QStringLiteral("Select ID,Code,State,BillCode,ParentID,ParentCode From YL_Hotel Order By ID"));
    return all;
  }
  // SeedCheckout inserts fixed IDs, so the old rows must go first; the result then equals the
  // first seeding.
  static void reseed() {
    for (const char* t : {"Hotel_BKKD", "Hotel_SFB", "Hotel_XFMX", "Hotel_YJGL", "YL_Hotel"})
      exec(QStringLiteral("Delete From ") + QString::fromLatin1(t));
    SeedCheckout();
  }
};

TEST_P(VenueCrash, ACheckoutKilledAfterAnyStatementLeavesTheOldStateAndAfterItsCommitTheNew) {
  SeedCheckout();
  const QStringList before = snapshot();

  QProcessEnvironment env = dbEnv();
  // The run without a kill comes first because it tells how many statements the save takes, which
  // sets the length of the loop below.
  env.insert(QString::fromLatin1(kKillAt), QStringLiteral("0"));
  const QString said = runChild("ChecksOutAndIsKilled", env);
  ASSERT_TRUE(said.contains(QStringLiteral("SAVED count="))) << said.toStdString();
  const int statements = said.section(QStringLiteral("count="), 1).section(u' ', 0, 0).toInt();
  // A count that fails to parse is 0 and would let the loop pass without a single run.
  ASSERT_GE(statements, 8) << said.toStdString();
  const QStringList after = snapshot();
  // 130 is the total MakeCheckout sets (2 x 50 + 1 x 30), unchanged by the return line; the final
  // 0 is the deposit after its refund.
  EXPECT_TRUE(after.contains(QStringLiteral("1|JZ1|已结账|O'Brien|130|0"))) << after.join(u'\n').toStdString();
  // Room 801 is in state 3 with its bill code empty.
  EXPECT_TRUE(after.contains(QStringLiteral("1|801|3||0|"))) << after.join(u'\n').toStdString();

  for (int n = 1; n <= statements; ++n) {
    reseed();
    env.insert(QString::fromLatin1(kKillAt), QString::number(n));
    const QString out = runChild("ChecksOutAndIsKilled", env);
    EXPECT_FALSE(out.contains(QStringLiteral("SAVED"))) << n << out.toStdString();
    EXPECT_EQ(snapshot(), before) << "killed after statement " << n;
  }
}

TEST_P(VenueCrash, TwoClientsOpeningOneRoomAtOnceOneWinsAndTheOtherIsTold) {
  addUnit(QStringLiteral("YL_Hotel"), 1, QStringLiteral("801"), QStringLiteral("包厢"));
  QTemporaryDir dir;
  const QString marker = dir.filePath(QStringLiteral("locked"));
  QProcessEnvironment first = dbEnv();
  first.insert(QString::fromLatin1(kBill), QStringLiteral("KA"));
  first.insert(QString::fromLatin1(kPauseFile), marker);
  QProcessEnvironment second = dbEnv();
  second.insert(QString::fromLatin1(kBill), QStringLiteral("KB"));
  auto a = StartChildTest(childName("OpensRoom801"), first);
  // Waits at most 300 x 100 ms = 30 s. The file appears while the first client is inside its save,
  // which leaves the second about 1.5 s to arrive during the pause.
  for (int i = 0; i < 300 && !QFile::exists(marker) && a->state() == QProcess::Running; ++i) QThread::msleep(100);
  ASSERT_TRUE(QFile::exists(marker)) << QString::fromUtf8(a->readAll()).toStdString();
  auto b = StartChildTest(childName("OpensRoom801"), second);
  ASSERT_TRUE(a->waitForFinished(60000));
  ASSERT_TRUE(b->waitForFinished(60000));
  const QString saidA = QString::fromUtf8(a->readAll());
  const QString saidB = QString::fromUtf8(b->readAll());
  EXPECT_TRUE(saidA.contains(QStringLiteral("SAVED"))) << saidA.toStdString();
  // Asks for the room's own message, so a bare database lock error would not pass as a refusal.
  EXPECT_TRUE(saidB.contains(QStringLiteral("REFUSED 房间801已经被占用，不能开单！"))) << saidB.toStdString();
  // One stay and a room bound to the same bill show that the loser left nothing behind.
  EXPECT_EQ(rows(QStringLiteral("Select BillCode,Code From Hotel_BKKD")), QStringList{QStringLiteral("KA|801")});
  EXPECT_EQ(rows(QStringLiteral("Select State,BillCode From YL_Hotel")), QStringList{QStringLiteral("1|KA")});
}

VENUE_OPS_ENGINES(VenueCrash);

}  // namespace
