// The personnel module's rights tree holds the goods, bill and venue folders; the upgrade
// carries the wider tree and the stock bills' items to files of the build before, and a user
// made before the upgrade keeps the items' defaults there until his rights are saved again.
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
};

// A data file of the build before: no stock bills' items, and a user who was given only the
// staff view right in the rights window of that build (which wrote rows for folders 1 to 4).
TEST_F(UpgradeRightsTreeUserTest, AUserMadeBeforeHoldsTheNewFoldersDefaults) {
  QTemporaryDir dir;
  const QString path = RightsTreeEarlierFile(
      dir, QStringLiteral("tmpqx.sys"),
      QStringLiteral("Update Sys_SchemaRel Set RelNo = RelNo - 1;"
                     "Delete From Sys_Permission Where RoleID In (625, 626);"
                     "Delete From Sys_Roles Where ID In (625, 626);"
                     "Insert Into Sys_Users (ID, ParentID, OrderNo, Code, Name, Pwd) Values (5, 1, 5, '', '老李', '');"
                     "Insert Into Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) "
                     "Select 5, ID, 0, 5, 'XXXXXXXXXXXXXXX' From Sys_Roles Where ParentID In (1, 2, 3, 4);"
                     "Update Sys_Permission Set PermString='AXXXXXXXXXXXXXX' Where UserID=5 And RoleID=303;"));
  ASSERT_FALSE(path.isEmpty());
  auto db = std::make_shared<DataLink>();
  db->DBSource = path;
  ASSERT_TRUE(db->Open());
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(*db, DbKind::DataFile, &r, ShippedFile(QStringLiteral("tmpqx.sys"))))
      << r.failure.toStdString();
  EXPECT_EQ(testdb::Rows(*db, QStringLiteral("Select R.Code, R.Name, P.PermString From Sys_Roles R Left Join "
                                             "Sys_Permission P On P.RoleID=R.ID And P.UserID=1 Where R.ParentID=6 "
                                             "And R.Code In ('1382', '1094') Order By R.OrderNo")),
            (QStringList{QStringLiteral("1382|盘点单|AAAAAAAXAAAXXXX"), QStringLiteral("1094|调拨单|AAAAAAAXAAAXXXX")}));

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
  // ... and on goods, bills, stock bills and the venue he may do what the items' defaults allow:
  // every operation but the strict and secret fields.
  for (qint32 item : {1175, 1245, 1084, 1381, 1382, 1094, 1162, 1166}) {
    for (int oper : {1, 2, 3, 4, 5, 6, 7}) EXPECT_FALSE(mdlRights::IsNotValidOper(item, oper)) << item << "/" << oper;
    for (int oper : {10, 11}) EXPECT_TRUE(mdlRights::IsNotValidOper(item, oper)) << item << "/" << oper;
  }
}

}  // namespace
