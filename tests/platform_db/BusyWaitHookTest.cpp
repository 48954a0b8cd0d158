// A statement on a data file that another copy holds for a write waits through the program's
// hook: the hook is called while it waits and told when it is over, whether the file came free
// or the hook stopped the wait; a statement the hook's events start on the waiting connection is
// refused as busy instead of running inside the engine's wait.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "platform/db/BusyWait.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqliteBackend.h"

namespace {

class ScriptedHook final : public qxdb::BusyWaitHook {
 public:
  std::function<bool(int)> onWait;
  int waits = 0;
  int ended = 0;
  int lastWaited = 0;
  bool Waiting(int waitedMs) override {
    ++waits;
    lastWaited = waitedMs;
    return onWait ? onWait(waitedMs) : true;
  }
  void WaitEnded() override { ++ended; }
};

class BusyWaitHookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.filePath(QStringLiteral("data.sys"));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE T (ID INTEGER PRIMARY KEY, Name VARCHAR(50))", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    db.DBSource = path;
    ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    before = qxdb::SetBusyWaitHook(&hook);
    qxdb::SqliteBackend::SetBusyWaitForTests(5000);
  }
  void TearDown() override {
    qxdb::SetBusyWaitHook(before);
    qxdb::SqliteBackend::SetBusyWaitForTests(0);
    if (other) sqlite3_close(other);
  }
  bool insert(const char* name) {
    return db.ExecuteBound(QStringLiteral("Insert Into T (Name) Values (?)"), {QString::fromUtf8(name)});
  }
  int count() {
    RecordsetPtr rs = db.OpenRs(QStringLiteral("Select Count(*) From T"));
    return rs ? rs->Value(0).toInt() : -1;
  }

  QTemporaryDir dir;
  QString path;
  DataLink db;
  sqlite3* other = nullptr;
  ScriptedHook hook;
  qxdb::BusyWaitHook* before = nullptr;
};

// The other copy commits while the hook is being called: the insert goes through at once, and
// the hook hears that the wait is over.
TEST_F(BusyWaitHookTest, TheWaitEndsAsSoonAsTheFileIsFree) {
  hook.onWait = [&](int waited) {
    if (waited >= 200) sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    return true;
  };
  ASSERT_TRUE(insert("张三")) << db.LastError().toStdString();
  EXPECT_GT(hook.waits, 1);
  EXPECT_GE(hook.lastWaited, 200);
  EXPECT_LT(hook.lastWaited, 1000);
  EXPECT_EQ(hook.ended, 1);
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(hook.ended, 1);  // a statement that did not wait tells nothing
}

// The hook stops the wait: the insert fails as the engine's busy file, nothing is written, and
// the hook hears that the wait is over. A statement the hook starts on the waiting connection
// is refused as busy, and does not run inside the wait.
TEST_F(BusyWaitHookTest, StoppingTheWaitWritesNothingAndTheWaitingConnectionTakesNoOtherStatement) {
  bool nestedRan = true;
  QString nestedError;
  hook.onWait = [&](int waited) {
    if (waited < 100) return true;
    nestedRan = db.Execute(QStringLiteral("Select Count(*) From T"));
    nestedError = db.LastError();
    return false;
  };
  EXPECT_FALSE(insert("张三"));
  EXPECT_TRUE(db.LastError().contains(QLatin1String("database is locked"))) << db.LastError().toStdString();
  EXPECT_FALSE(nestedRan);
  EXPECT_TRUE(nestedError.contains(QLatin1String("database is locked"))) << nestedError.toStdString();
  EXPECT_EQ(hook.ended, 1);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  hook.onWait = {};
  EXPECT_EQ(count(), 0);
  ASSERT_TRUE(insert("李四")) << db.LastError().toStdString();
  EXPECT_EQ(count(), 1);
}

}  // namespace
