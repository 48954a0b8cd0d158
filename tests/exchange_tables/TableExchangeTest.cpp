// Tables read back from an exchange file into the data file, on both engines: keys shifted past
// the rows there, detail rows, groups and parent groups following, the chosen file untouched,
// and a refused row taking the whole import back with its count reported.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "exchange/mdlIO.h"
#include "platform/db/DataLink.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"

namespace {

QByteArray TxFileHash(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class TableExchangeTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_exchange"));
    exec("Delete From RS_EmpGroup");
    exec("Delete From RS_Employee");
    exec("Delete From RS_DDGL");
    exec("Delete From RS_KQB");
    exec("Insert Into RS_EmpGroup (ID, ParentID, Name) Values (1, 0, '所有'), (2, 1, '本地')");
    exec("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (1, 2, 'YG1', '甲'), (2, 2, 'YG2', '乙'), "
         "(3, 2, 'YG3', '丙')");
    exec("Insert Into RS_DDGL (ID, ObjID, Reason) Values (1, 1, '本地调动')");

    // The exchange file: a copy of the empty data-file template with rows of another office.
    exchange = QDir(source.root()).filePath(QStringLiteral("交换 文件.mdb"));
    ASSERT_TRUE(QFile::copy(QDir(source.dataPath()).filePath(QStringLiteral("tmpqx.sys")), exchange));
    DataLink src;
    src.DBType = 0;
    src.DBSource = exchange;
    ASSERT_TRUE(src.Open()) << src.LastError().toStdString();
    for (const char* sql : {"Delete From RS_EmpGroup", "Delete From RS_Employee",
                            "Insert Into RS_EmpGroup (ID, ParentID, Name) Values (1, 0, '所有')",
                            "Insert Into RS_EmpGroup (ID, ParentID, Name) Values (10, 1, '文件组')",
                            "Insert Into RS_EmpGroup (ID, ParentID, Name) Values (11, 10, '子组')",
                            "Insert Into RS_Employee (ID, GroupID, Code, Name) Values (101, 10, 'F1', '丁')",
                            "Insert Into RS_Employee (ID, GroupID, Code, Name) Values (102, 11, 'YG9', '戊')",
                            "Insert Into RS_DDGL (ID, ObjID, Reason) Values (5, 101, '丁调动')",
                            "Insert Into RS_DDGL (ID, ObjID, Reason) Values (6, 102, '戊调动')",
                            "Insert Into RS_KQB (ID, ObjID, KQType) Values (7, 102, '年假')"})
      testdb::Exec(src, QString::fromUtf8(sql));
    src.Close();
  }
  void TearDown() override { ResetSysGlobals(); }
  void exec(const char* sql) { testdb::Exec(*gSys.DB, QString::fromUtf8(sql)); }
  QStringList rows(const char* sql) { return testdb::Rows(*gSys.DB, QString::fromUtf8(sql)); }

  EngineDataFile file;
  TempInstall source;
  QString exchange;
};

TEST_P(TableExchangeTest, ImportShiftsKeysAndGroupsFollow) {
  const QByteArray before = TxFileHash(exchange);
  mdlIO::CopyReport report;
  QString error;
  ASSERT_TRUE(mdlIO::ImportTablesFrom(exchange, *gSys.DB, QStringLiteral("RS_EmpGroup"), QStringLiteral("RS_Employee"),
                                      QStringLiteral("RS_Employee|RS_DDGL|rs_employee|RS_KQB|RS_DDGL"), &report,
                                      &error))
      << error.toStdString();
  // Each table once, though tabs name the main table and a detail table twice.
  EXPECT_EQ(report.rows, 8);
  EXPECT_EQ(report.failed, 0);

  // Groups: shifted past 2, the root's parent 0 kept, a sub-group under its shifted parent.
  EXPECT_EQ(rows("Select ID, ParentID, Name From RS_EmpGroup Order By ID"),
            (QStringList{"1|0|所有", "2|1|本地", "3|0|所有", "12|3|文件组", "13|12|子组"}));
  // Records: after the three there, in the shifted groups.
  EXPECT_EQ(rows("Select e.ID, e.Name, g.Name From RS_Employee e Inner Join RS_EmpGroup g On e.GroupID=g.ID "
                 "Order By e.ID"),
            (QStringList{"1|甲|本地", "2|乙|本地", "3|丙|本地", "4|丁|文件组", "5|戊|子组"}));
  // Detail rows: their own keys shifted, each under its record.
  EXPECT_EQ(rows("Select d.ID, e.Name, d.Reason From RS_DDGL d Inner Join RS_Employee e On d.ObjID=e.ID Order By d.ID"),
            (QStringList{"1|甲|本地调动", "2|丁|丁调动", "3|戊|戊调动"}));
  EXPECT_EQ(rows("Select k.ID, e.Name From RS_KQB k Inner Join RS_Employee e On k.ObjID=e.ID"),
            QStringList{"1|戊"});
  // The chosen file is read, never written.
  EXPECT_EQ(TxFileHash(exchange), before);
}

TEST_P(TableExchangeTest, ARefusedRowTakesTheWholeImportBackAndIsCounted) {
  exec("CREATE UNIQUE INDEX IX_Test_EmpCode ON RS_Employee (Code)");
  exec("Update RS_Employee Set Code='YG9' Where ID=3");
  mdlIO::CopyReport report;
  QString error;
  EXPECT_FALSE(mdlIO::ImportTablesFrom(exchange, *gSys.DB, QStringLiteral("RS_EmpGroup"),
                                       QStringLiteral("RS_Employee"), QStringLiteral("RS_DDGL"), &report, &error));
  EXPECT_EQ(report.failed, 1);
  EXPECT_TRUE(error.contains(QStringLiteral("1 条记录未能写入"))) << error.toStdString();
  EXPECT_TRUE(error.contains(QStringLiteral("未作任何改动")));
  EXPECT_EQ(rows("Select Count(*) From RS_EmpGroup"), QStringList{"2"});
  EXPECT_EQ(rows("Select Count(*) From RS_Employee"), QStringList{"3"});
  EXPECT_EQ(rows("Select Count(*) From RS_DDGL"), QStringList{"1"});
}

TEST_P(TableExchangeTest, ExportCopiesTheTablesWithTheirKeysAndReadsBack) {
  // Written from the data file into a fresh exchange file: emptied first, keys kept; a table the
  // template lacks is made after the source's columns.
  exec("CREATE TABLE RS_Custom (ID INT PRIMARY KEY, ObjID INT, Note VARCHAR(50))");
  exec("Insert Into RS_Custom (ID, ObjID, Note) Values (1, 2, '自建表')");
  const QString out = QDir(source.root()).filePath(QStringLiteral("out.mdb"));
  ASSERT_TRUE(QFile::copy(QDir(source.dataPath()).filePath(QStringLiteral("tmpqx.sys")), out));
  DataLink target;
  target.DBType = 0;
  target.DBSource = out;
  ASSERT_TRUE(target.Open());
  mdlIO::CopyReport report;
  ASSERT_TRUE(mdlIO::CopyTables(-1, *gSys.DB, target, QStringLiteral("RS_Employee"),
                                QStringLiteral("RS_DDGL|RS_Custom"), &report));
  EXPECT_EQ(report.rows, 5);
  EXPECT_EQ(testdb::Rows(target, QStringLiteral("Select ID, GroupID, Name From RS_Employee Order By ID")),
            (QStringList{"1|2|甲", "2|2|乙", "3|2|丙"}));
  EXPECT_EQ(testdb::Rows(target, QStringLiteral("Select ID, ObjID, Note From RS_Custom")), QStringList{"1|2|自建表"});
  target.Close();

  // Read back into the data file: appended under new keys.
  QString error;
  report = {};
  ASSERT_TRUE(mdlIO::ImportTablesFrom(out, *gSys.DB, QString(), QStringLiteral("RS_Employee"),
                                      QStringLiteral("RS_DDGL"), &report, &error))
      << error.toStdString();
  EXPECT_EQ(rows("Select ID, Name From RS_Employee Where ID>3 Order By ID"), (QStringList{"4|甲", "5|乙", "6|丙"}));
  EXPECT_EQ(rows("Select ObjID From RS_DDGL Order By ID"), (QStringList{"1", "4"}));
}

// The question says what happens (rows added under new numbers, nothing deleted); Cancel
// imports nothing and writes no log row; OK imports, logs and reports.
TEST_P(TableExchangeTest, TheImportAsksAndLogsOnlyWhatItDoes) {
  gSet.AutoLog = 1;
  const QString log = QStringLiteral("Select Count(*) From Sys_Log Where BillCode='ProcImportTable'");
  {
    ModalDriver modal;
    modal.answerFile(QString(), exchange);
    modal.answer(QStringLiteral("现有数据不会删除"), vbCancel, ModalDriver::Contains);
    mdlIO::ProcImportTable(QStringLiteral("RS_EmpGroup"), QStringLiteral("RS_Employee"), QStringLiteral("RS_DDGL"));
    ASSERT_FALSE(modal.shown().empty());
    EXPECT_FALSE(modal.shown().back().text.contains(QStringLiteral("删除现有")));
  }
  EXPECT_EQ(rows("Select Count(*) From RS_Employee"), QStringList{"3"});
  EXPECT_EQ(testdb::Rows(*gSys.DB, log), QStringList{"0"});
  {
    ModalDriver modal;
    modal.answerFile(QString(), exchange);
    modal.answer(QStringLiteral("现有数据不会删除"), vbOK, ModalDriver::Contains);
    modal.answer(QStringLiteral("导入完成：共复制 7 条记录"), vbOK);
    mdlIO::ProcImportTable(QStringLiteral("RS_EmpGroup"), QStringLiteral("RS_Employee"), QStringLiteral("RS_DDGL"));
  }
  EXPECT_EQ(rows("Select Count(*) From RS_Employee"), QStringList{"5"});
  EXPECT_EQ(testdb::Rows(*gSys.DB, log), QStringList{"1"});
}

TEST_P(TableExchangeTest, AFileThatIsNoExchangeFileIsRefused) {
  const QString bogus = QDir(source.root()).filePath(QStringLiteral("bogus.mdb"));
  QFile f(bogus);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a database at all");
  f.close();
  mdlIO::CopyReport report;
  QString error;
  EXPECT_FALSE(mdlIO::IsExchangeFile(bogus));
  EXPECT_FALSE(mdlIO::ImportTablesFrom(bogus, *gSys.DB, QString(), QStringLiteral("RS_Employee"), QString(), &report,
                                       &error));
  EXPECT_EQ(error, QStringLiteral("不是有效的mdb文件，无法导入！"));
}

INSTANTIATE_TEST_SUITE_P(Engines, TableExchangeTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
