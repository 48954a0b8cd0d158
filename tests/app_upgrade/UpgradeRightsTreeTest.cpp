// The personnel module's rights tree holds the goods, bill and venue folders; the upgrade
// carries the wider tree and the stock bills' items to files of the build before; a user whose
// rights were set before is refused the new folders' items, one never given rights keeps the
// items' defaults.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/mdlUpgrade.h"
#include "platform/db/DataLink.h"
#include "rights/mdlRights.h"
#include "support/InstallDbs.h"
#include "support/UpgradeFixture.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"

using namespace upgradetest;
using mdlUpgrade::DbKind;

namespace {

// A copy of this build's shipped file, made what the build before shipped by the statements
// (the release before this build's among them).
QString RightsTreeEarlierFile(const QTemporaryDir& dir, const QString& shippedName, const QString& sql) {
  const QString path = dir.filePath(shippedName);
  if (!QFile::copy(ShippedFile(shippedName), path)) return QString();
  QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
  return ExecOnFile(path, sql).isEmpty() ? path : QString();
}

TEST(UpgradeRightsTreeTest, TheModulesTreeWidensUnlessTheUserSetItHimself) {
  QTemporaryDir dir;
  // Module 17 as the build before shipped it; module 7's list was set by the user.
  const QString path = RightsTreeEarlierFile(
      dir, QStringLiteral("qxcfg.ship"),
      QStringLiteral("Update SoftParm Set RoleStrIndex='1,2,3,4' Where SoftID=17;"
                     "Update SoftParm Set RoleStrIndex='1,3' Where SoftID=7;"
                     "Update Sys_SchemaRel Set RelNo = RelNo - 1;"));
  ASSERT_FALSE(path.isEmpty());
  DataLink db;
  db.DBSource = path;
  ASSERT_TRUE(db.Open());
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, DbKind::Config, &r, ShippedFile(QStringLiteral("qxcfg.ship"))))
      << r.failure.toStdString();
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select SoftID, RoleStrIndex From SoftParm Where SoftID In (7, 17) "
                                            "Order By SoftID")),
            (QStringList{QStringLiteral("7|1,3"), QStringLiteral("17|1,2,3,4,5,6,21")}));
  EXPECT_EQ(r.kept, QStringList{QStringLiteral("SoftParm [SoftID=7] RoleStrIndex")});
}

class UpgradeRightsTreeUserTest : public ::testing::Test {
 protected:
  void TearDown() override {
    mdlRights::ResetRights();
    ResetSysGlobals();
  }
  // The upgrade of a copy of the shipped file made what an earlier build left by `before`.
  void fromFileOf(const QString& before);
};

// A data file of the build before: no stock bills' items; 老李 was given only the staff view
// right in the rights window of that build (which wrote rows for folders 1 to 4), 小王 was never
// given rights. After the upgrade 老李 stays limited on goods, bills, stock bills and the venue,
// 小王 holds the items' defaults, and Admin keeps his rows.
// The same for a file of the build that brought the wider tree (release 10), where the new
// folders' items were already asked.
TEST_F(UpgradeRightsTreeUserTest, AUserLimitedBeforeStaysLimitedOnTheNewFolders) {
  for (const char* before : {"Update Sys_SchemaRel Set RelNo = 9; Delete From Sys_Permission Where RoleID In (625, 626);"
                             "Delete From Sys_Roles Where ID In (625, 626);",
                             "Update Sys_SchemaRel Set RelNo = 10;"}) {
    SCOPED_TRACE(before);
    mdlRights::ResetRights();
    fromFileOf(QString::fromUtf8(before));
  }
}

void UpgradeRightsTreeUserTest::fromFileOf(const QString& before) {
  QTemporaryDir dir;
  const QString path = RightsTreeEarlierFile(
      dir, QStringLiteral("tmpqx.sys"),
      before + QStringLiteral(
                     "Insert Into Sys_Users (ID, ParentID, OrderNo, Code, Name, Pwd) Values (5, 1, 5, '', '老李', '');"
                     "Insert Into Sys_Users (ID, ParentID, OrderNo, Code, Name, Pwd) Values (6, 1, 6, '', '小王', '');"
                     "Insert Into Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) "
                     "Select 5, ID, 0, 5, 'XXXXXXXXXXXXXXX' From Sys_Roles Where ParentID In (1, 2, 3, 4);"
                     "Update Sys_Permission Set PermString='AXXXXXXXXXXXXXX' Where UserID=5 And RoleID=303;"));
  ASSERT_FALSE(path.isEmpty());
  auto db = std::make_shared<DataLink>();
  db->DBSource = path;
  ASSERT_TRUE(db->Open());
  const QString adminRows = QStringLiteral("Select RoleID, PermString From Sys_Permission Where UserID=1 And "
                                           "RoleID Not In (625, 626) Order By RoleID");
  const QStringList adminBefore = testdb::Rows(*db, adminRows);
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(*db, DbKind::DataFile, &r, ShippedFile(QStringLiteral("tmpqx.sys"))))
      << r.failure.toStdString();
  EXPECT_EQ(testdb::Rows(*db, QStringLiteral("Select R.Code, R.Name, P.PermString From Sys_Roles R Left Join "
                                             "Sys_Permission P On P.RoleID=R.ID And P.UserID=1 Where R.ParentID=6 "
                                             "And R.Code In ('1382', '1094') Order By R.OrderNo")),
            (QStringList{QStringLiteral("1382|盘点单|AAAAAAAXAAAXXXX"), QStringLiteral("1094|调拨单|AAAAAAAXAAAXXXX")}));
  // Admin's rows are those of before, with the two new items' rows the build ships.
  EXPECT_EQ(testdb::Rows(*db, adminRows), adminBefore);
  EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select Count(*) From Sys_Permission Where UserID=6")).toInt(), 0);
  // 老李 has a refused row for each item of the new folders.
  EXPECT_EQ(testdb::Rows(*db, QStringLiteral("Select Distinct P.PermString From Sys_Permission P Inner Join Sys_Roles R "
                                             "On R.ID=P.RoleID Where P.UserID=5 And R.ParentID In (5, 6, 21)")),
            QStringList{QStringLiteral("XXXXXXXXXXXXXXX")});
  EXPECT_EQ(testdb::Scalar(*db, QStringLiteral("Select Count(*) From Sys_Roles R Where R.ParentID In (5, 6, 21) And "
                                               "Not Exists (Select 1 From Sys_Permission P Where P.UserID=5 And "
                                               "P.RoleID=R.ID)"))
                .toInt(),
            0);
  // A second upgrade finds nothing more to do.
  EXPECT_EQ(mdlUpgrade::Compare(*db, DbKind::DataFile, ShippedFile(QStringLiteral("tmpqx.sys"))).state,
            mdlUpgrade::State::Current);

  gSys.DB = db;
  gSys.DBVer = 19;
  gSoftID = 17;
  gSoft.RoleStrIndex = QStringLiteral("1,2,3,4,5,6,21");
  gSys.UserID = 5;
  gSys.UserName = QStringLiteral("老李");
  mdlRights::LoadUserPermission(0);
  // His saved rows still hold for the staff items ...
  EXPECT_FALSE(mdlRights::IsNotValidOper(1192, 1));
  EXPECT_TRUE(mdlRights::IsNotValidOper(1192, 2));
  EXPECT_TRUE(mdlRights::IsNotValidOper(1213, 1));
  // ... and goods, bills, stock bills and the venue are refused to him, as the check for
  // another user (a password confirmation) answers too.
  for (qint32 item : {1175, 1245, 1084, 1381, 1382, 1094, 1162, 1166})
    for (int oper : {1, 2, 3, 4, 5, 6, 7}) {
      EXPECT_TRUE(mdlRights::IsNotValidOper(item, oper)) << item << "/" << oper;
      EXPECT_FALSE(mdlRights::IsUserValidOper(5, item, oper)) << item << "/" << oper;
    }
  // 小王, whose rights nobody set, may do what the items' defaults allow: every operation but
  // the strict and secret fields.
  gSys.UserID = 6;
  gSys.UserName = QStringLiteral("小王");
  mdlRights::LoadUserPermission(0);
  for (qint32 item : {1175, 1084, 1382, 1162}) {
    for (int oper : {1, 2, 3, 4, 5, 6, 7}) EXPECT_FALSE(mdlRights::IsNotValidOper(item, oper)) << item << "/" << oper;
    for (int oper : {10, 11}) EXPECT_TRUE(mdlRights::IsNotValidOper(item, oper)) << item << "/" << oper;
  }
}

}  // namespace
