// The consumption kinds of the venue sell goods from the goods tree, also in a configuration
// file of an earlier build.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/mdlUpgrade.h"
#include "platform/db/DataLink.h"
#include "support/InstallDbs.h"
#include "support/UpgradeFixture.h"

namespace {

using mdlUpgrade::DbKind;

TEST(VenueLinesConfig, ConsumptionKindsOfAnEarlierBuildTakeTheGoodsTree) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("qxcfg.sys"));
  const QString shipped = upgradetest::ShippedFile(QStringLiteral("qxcfg.ship"));
  ASSERT_TRUE(QFile::copy(shipped, path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  // As the build before shipped them; kind 2209's discount the user changed stays.
  ASSERT_EQ(upgradetest::ExecOnFile(
                path, QStringLiteral("Update OrderList Set BusinessType=0, TableGroup='hotel_group', TableGroupEx='Hotel' "
                                     "Where ID In (2103, 2209); Update OrderList Set BusinessType=5 Where ID=2209;")),
            QString());
  DataLink db;
  db.DBSource = path;
  ASSERT_TRUE(db.Open());
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, DbKind::Config, &r, shipped)) << r.failure.toStdString();
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select ID, BusinessType, TableGroup, TableGroupEx From OrderList "
                                            "Where ID In (2102, 2103, 2209) Order By ID")),
            (QStringList{QStringLiteral("2102|0|hotel_group|Hotel"), QStringLiteral("2103|2|Pub_CJGroup|Pub_CJB"),
                         QStringLiteral("2209|5|Pub_CJGroup|Pub_CJB")}));
  EXPECT_EQ(r.kept, QStringList{QStringLiteral("OrderList [ID=2209] BusinessType")});
}

}  // namespace
