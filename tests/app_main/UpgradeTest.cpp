// The data-file upgrade adds the holds of generated codes to a file made before them, on a
// stand-alone file and on the server.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "app/mdlUpgrade.h"
#include "lists/mdlCode.h"
#include "platform/db/DataLink.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/PgFixture.h"
#include "system/SysGlobals.h"

namespace {

// Upgrades an older file (users with their group flag, no code holds), then upgrades it again.
void UpgradeTwice(DataLink& db, ModalDriver& modal) {
  modal.answer(QStringLiteral("数据库升级成功！"), vbOK);
  modal.answer(QStringLiteral("数据库已经是最新版本，无需升级！"), vbOK);
  EXPECT_TRUE(mdlUpgrade::UpgradeDataFile(&db, true));
  EXPECT_TRUE(db.OpenRs(QStringLiteral("Select ID, TableName, FieldName, Code, ReserveTime From Sys_CodeReserve")))
      << db.LastError().toStdString();
  EXPECT_TRUE(mdlUpgrade::UpgradeDataFile(&db, true));
}

// An older stand-alone file: its users with their group flag and nothing later.
class UpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    db.DBSource = dir.filePath(QStringLiteral("old.sys"));
    QFile file(db.DBSource);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));  // an empty file is an empty database
    file.close();
    ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
    testdb::Exec(db, QStringLiteral("Create Table Sys_Users (ID INT PRIMARY KEY, Name VARCHAR(50), IsGroup INT)"));
  }
  QTemporaryDir dir;
  DataLink db;
  ModalDriver modal;
};

TEST_F(UpgradeTest, AnOlderDataFileGetsTheCodeHolds) {
  UpgradeTwice(db, modal);
  // The holds take a row as the numbering writes one.
  testdb::Exec(db, QStringLiteral("Insert Into Sys_CodeReserve (TableName, FieldName, Code) Values ('T', 'Code', 'A1')"));
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select ID, Code From Sys_CodeReserve")), QStringList{QStringLiteral("1|A1")});
}

TEST_F(UpgradeTest, AnOlderDataFileGetsThePartnerGroupsAndTheContractsCustomer) {
  testdb::Exec(db, QStringLiteral("Create Table HTB (ID INT PRIMARY KEY, Name VARCHAR(255))"));
  testdb::Exec(db, QStringLiteral("Insert Into HTB (ID, Name) Values (1, 'h1')"));
  UpgradeTwice(db, modal);
  for (const char* table : {"Pub_CusGroup", "Mem_Group", "HT_Group"})
    EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select ID, ParentID, Name From %1").arg(QLatin1String(table))),
              QStringList{QStringLiteral("1|0|所有")})
        << table;
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select ID, Name, Customer From HTB")), QStringList{QStringLiteral("1|h1|")});
}

class UpgradePgTest : public PgTest {
 protected:
  ~UpgradePgTest() override { ResetSysGlobals(); }
};

TEST_F(UpgradePgTest, AnOlderServerFileGetsTheCodeHolds) {
  ASSERT_TRUE(PgFixtureExec(QStringLiteral(
      "DROP TABLE IF EXISTS Sys_CodeReserve; DROP TABLE IF EXISTS UpgCode; DROP TABLE IF EXISTS Sys_Users;"
      "CREATE TABLE Sys_Users (ID int PRIMARY KEY, Name varchar(50), IsGroup int);"
      "CREATE TABLE UpgCode (ID int PRIMARY KEY, Code varchar(50))")));
  ModalDriver modal;
  UpgradeTwice(db, modal);
  // The numbering now holds the code it hands out, so a second user is handed another one.
  auto link = std::make_shared<DataLink>();
  connect(*link);
  gSys.DB = link;
  QString date;
  EXPECT_EQ(mdlSystem::GetOrderCode("Code", "UpgCode", "", 0, "U", "000", date), QStringLiteral("U001"));
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select Code From Sys_CodeReserve")), QStringLiteral("U001"));
  gSys.DB.reset();
  PgFixtureExec(QStringLiteral("DROP TABLE Sys_CodeReserve; DROP TABLE UpgCode; DROP TABLE Sys_Users;"
                               "DROP TABLE IF EXISTS Pub_CusGroup; DROP TABLE IF EXISTS Mem_Group;"
                               "DROP TABLE IF EXISTS HT_Group"));
}

}  // namespace
