// A bill save or void that the data file cannot take (a full disk, another copy of the program
// writing past the wait): the user reads why in Chinese, nothing of the bill is written, the
// model keeps the bill, and the same operation goes through once the cause is gone.
#include <sqlite3.h>

#include <QFile>
#include <functional>
#include <vector>

#include "bills_save/OrderSaveFixture.h"
#include "platform/db/SqliteBackend.h"

namespace {

class BillWriteFaultTest : public OrderSaveTest {
 protected:
  void TearDown() override {
    release();
    qxdb::SqliteBackend::SetBusyWaitForTests(0);
    OrderSaveTest::TearDown();
  }

  // Another copy of the program in the middle of its own write.
  void holdFile() {
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db().DBSource).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  void release() {
    if (!other) return;
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    other = nullptr;
  }
  // The data file may not grow beyond the pages it has, as on a full disk.
  void capFile() { exec(QStringLiteral("PRAGMA max_page_count = ") + text(QStringLiteral("PRAGMA page_count"))); }
  void uncapFile() { exec(QStringLiteral("PRAGMA max_page_count = 1073741823")); }

  QString voidQuestion(const QString& bill) {
    return QStringLiteral("单据作废后将无法恢复，确实要作废单据【编号=") + bill + QStringLiteral("】的单据吗？");
  }

  sqlite3* other = nullptr;
};

const QString kDiskFull = QStringLiteral("磁盘已满，数据没有写入。请腾出磁盘空间后再试。");
const QString kOtherWriter = QStringLiteral("其他用户正在保存数据，本次没有写入任何内容，请稍后再试。");

TEST_P(BillWriteFaultTest, ASaveTheFileCannotTakeSaysWhyAndStoresTheBillOnceItCan) {
  struct Case {
    const char* name;
    std::function<void()> arrange, lift;
    QString told;
  };
  const std::vector<Case> cases = {
      {"full disk", [this] { capFile(); }, [this] { uncapFile(); }, QStringLiteral("保存失败：") + kDiskFull},
      {"another copy writing", [this] { holdFile(); }, [this] { release(); }, QStringLiteral("保存失败：") + kOtherWriter},
  };
  qxdb::SqliteBackend::SetBusyWaitForTests(200);
  stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int bills = count(QStringLiteral("Select Count(*) From JXC_IOCK"));
    newBill(41, {}, QStringLiteral("W1"));
    addLine(QStringLiteral("G1"), 3);
    // A remark that needs pages of its own: a full file has none to give.
    model->mcOrder->Remark = QString(20000, QChar(u'备'));
    told.clear();
    c.arrange();
    EXPECT_FALSE(model->ProcSaveOrder(false));
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.front(), c.told) << told.join(QLatin1Char('|')).toStdString();
    c.lift();
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From JXC_IOCK")), bills);
    EXPECT_EQ(stock(QStringLiteral("W1"), QStringLiteral("G1")), "10");
    EXPECT_TRUE(model->mbChanged);
    // Nothing of the bill was lost: the same save stores it.
    told.clear();
    EXPECT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From JXC_IOCK Where Code = ") + SqlStr(code())), 1);
    EXPECT_EQ(stock(QStringLiteral("W1"), QStringLiteral("G1")), "7");
    // Back to the stock the next case starts from.
    exec(QStringLiteral("Delete From JXC_IOCKCJB Where BillCode = ") + SqlStr(code()));
    exec(QStringLiteral("Delete From JXC_IOCK Where Code = ") + SqlStr(code()));
    exec(QStringLiteral("Update JXC_CKCJB Set Amount = 10"));
  }
}

TEST_P(BillWriteFaultTest, AVoidWhileAnotherCopyWritesSaysSoAndVoidsOnceItCan) {
  qxdb::SqliteBackend::SetBusyWaitForTests(200);
  stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 10);
  newBill(41, {}, QStringLiteral("W1"));
  addLine(QStringLiteral("G1"), 3);
  ASSERT_TRUE(model->ProcSaveOrder(false));
  const QString sale = code();
  openBill(41, sale);
  const QStringList stored = storedBill(sale);
  told.clear();
  holdFile();
  modal.answer(voidQuestion(sale), vbYes);
  model->ProcOrder(9, true);
  release();
  ASSERT_FALSE(told.isEmpty());
  EXPECT_EQ(told.front(), QStringLiteral("作废失败：") + kOtherWriter) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(storedBill(sale), stored);
  EXPECT_EQ(model->mcOrder->FlagE, 0);
  EXPECT_EQ(stock(QStringLiteral("W1"), QStringLiteral("G1")), "7");

  modal.answer(voidQuestion(sale), vbYes);
  model->ProcOrder(9, true);
  EXPECT_EQ(model->mcOrder->FlagE, -1);
  EXPECT_EQ(stock(QStringLiteral("W1"), QStringLiteral("G1")), "10");
}

// Only the stand-alone file has another copy's lock and a page cap to play with.
INSTANTIATE_TEST_SUITE_P(Engines, BillWriteFaultTest, ::testing::Values(Engine::File), EngineName);

}  // namespace
