// What a user reads when the database will not take a write: real engine failures on a data
// file (a capped file, a second copy holding the write lock, a read-only connection, a trigger
// that refuses) each give their reason in Chinese, and the engine's text goes to the error log.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqliteBackend.h"
#include "support/InstallDbs.h"
#include "system/mdlWriteFault.h"

using mdlSystem::WriteFault;

namespace {

class WriteFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.filePath("data.sys");
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TABLE RS_Employee (ID INTEGER PRIMARY KEY, Name VARCHAR(50), Remark TEXT);"
                           "CREATE TRIGGER T_NoBad BEFORE INSERT ON RS_Employee WHEN New.Name = '坏名字' "
                           "BEGIN SELECT RAISE(ABORT, '姓名不允许'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    db.DBSource = path;
    ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  }
  void TearDown() override {
    if (other) sqlite3_close(other);
    qxdb::SqliteBackend::SetBusyWaitForTests(0);
  }

  // A row that needs pages of its own: on a capped file it cannot be written.
  bool insertLong() {
    return db.ExecuteBound(QStringLiteral("Insert Into RS_Employee (Name, Remark) Values (?, ?)"),
                           {QStringLiteral("张三"), QString(40000, QLatin1Char('x'))});
  }
  // The file may not grow beyond the pages it has, as on a full disk.
  void capFile() {
    const QVariant pages = testdb::Scalar(db, QStringLiteral("PRAGMA page_count"));
    ASSERT_TRUE(db.Execute(QStringLiteral("PRAGMA max_page_count = ") + pages.toString())) << db.LastError().toStdString();
  }
  // Another copy of the program in the middle of its own write.
  void otherCopyWrites() {
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }

  QTemporaryDir dir;
  QString path;
  DataLink db;
  sqlite3* other = nullptr;
};

TEST_F(WriteFaultTest, EachEngineFailureGivesItsReasonAndLogsTheEngineText) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::function<bool()> write;  // false: the engine refused
    WriteFault fault;
    const char* reason;  // the start of what the user reads
  };
  const std::vector<Case> cases = {
      {"capped file", [&] { capFile(); }, [&] { return insertLong(); }, WriteFault::DiskFull, "磁盘已满"},
      {"another copy writes", [&] { otherCopyWrites(); }, [&] { return db.BeginTrans(); }, WriteFault::OtherWriter,
       "其他用户正在保存数据"},
      {"read-only connection", [&] { ASSERT_TRUE(db.Execute(QStringLiteral("PRAGMA query_only = 1"))); },
       [&] { return insertLong(); }, WriteFault::CannotWrite, "文件无法写入"},
      {"a trigger refuses", [] {},
       [&] {
         return db.ExecuteBound(QStringLiteral("Insert Into RS_Employee (Name) Values (?)"), {QStringLiteral("坏名字")});
       },
       WriteFault::Refused, "姓名不允许"},
  };
  qxdb::SqliteBackend::SetBusyWaitForTests(200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db.Close();
    ASSERT_TRUE(db.Open());
    c.arrange();
    ASSERT_FALSE(c.write());
    const QString engine = db.LastError();
    EXPECT_EQ(mdlSystem::WriteFaultOf(engine), c.fault) << engine.toStdString();
    std::vector<ErrorRecord> logged;
    QString shown;
    {
      ErrorRecorder record(logged);
      shown = mdlSystem::LogWriteFailure(engine, QStringLiteral("dlgInputEx"), QStringLiteral("ProcSave"));
    }
    EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.reason))) << shown.toStdString();
    // The user never reads the engine's English or the statement; the log keeps both.
    EXPECT_FALSE(shown.contains(QLatin1String("RS_Employee"))) << shown.toStdString();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].description, engine);
    EXPECT_EQ(logged[0].procedure, QStringLiteral("ProcSave"));
    if (other) {
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
      other = nullptr;
    }
  }
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select Count(*) From RS_Employee")).toInt(), 0);
}

// The program's own words are told as they are, and nothing is logged for them.
TEST_F(WriteFaultTest, AMessageOfTheProgramIsKeptAsItIs) {
  std::vector<ErrorRecord> logged;
  ErrorRecorder record(logged);
  for (const QString& text : {QStringLiteral("相关记录更新失败"), QStringLiteral("单据[SET-1]不存在，可能已被删除！"),
                              QStringLiteral("这条记录已被其他用户删除。")}) {
    EXPECT_EQ(mdlSystem::WriteFaultOf(text), WriteFault::None) << text.toStdString();
    EXPECT_EQ(mdlSystem::LogWriteFailure(text, QStringLiteral("x"), QStringLiteral("y")), text);
  }
  EXPECT_TRUE(logged.empty());
  // The program's words that lead an engine text stay in front of the reason.
  EXPECT_EQ(mdlSystem::WriteFailureReason(QStringLiteral("明细表不能打开：database is locked [Select * From X]")),
            QStringLiteral("明细表不能打开：") + mdlSystem::WriteFaultText(WriteFault::OtherWriter));
  // A failure that said nothing is still the database's refusal, never an empty reason.
  EXPECT_EQ(mdlSystem::WriteFailureReason(QString()), mdlSystem::WriteFaultText(WriteFault::Refused));
}

// A save waits for another copy's write as long as the wait in force, then gives up; a write
// that ends within the wait lets it through.
TEST_F(WriteFaultTest, AWriteWaitsForAnotherCopysWriteThenGivesUp) {
  qxdb::SqliteBackend::SetBusyWaitForTests(400);
  otherCopyWrites();
  QElapsedTimer waited;
  waited.start();
  EXPECT_FALSE(db.BeginTrans());
  EXPECT_GE(waited.elapsed(), 380);
  EXPECT_LT(waited.elapsed(), 5000);
  EXPECT_EQ(mdlSystem::WriteFaultOf(db.LastError()), WriteFault::OtherWriter) << db.LastError().toStdString();

  // The other copy commits while this one waits.
  qxdb::SqliteBackend::SetBusyWaitForTests(3000);
  std::thread finisher([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  const bool begun = db.BeginTrans();
  finisher.join();
  ASSERT_TRUE(begun) << db.LastError().toStdString();
  EXPECT_TRUE(db.ExecuteBound(QStringLiteral("Insert Into RS_Employee (Name) Values (?)"), {QStringLiteral("李四")}));
  EXPECT_TRUE(db.CommitTrans());
}

}  // namespace
