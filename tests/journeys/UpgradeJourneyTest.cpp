// A data file made by an earlier build, with a user's departments and staff records, opened by
// this one: the administrator's login offers the upgrade before the record window opens, and
// the upgraded file works in the record window as any other.
#include <QFile>

#include "support/UpgradeFixture.h"
#include "journeys/Journey.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

const char* const kUpgJourneyQuestion =
    "数据库升级可能会导致意外的失败，建议您在升级之前做好数据库备份！\r\r"
    "单击是备份数据库后再升级，单击否则直接升级数据库，取消则退出升级！";

class UpgradeJourney : public JourneyTest {};

TEST_F(UpgradeJourney, AnEarlierBuildsDataFileIsUpgradedAtTheLoginAndWorks) {
  // The installation's data file as the earlier build left it.
  ASSERT_TRUE(startAndLogin());
  const QString file = dataFile();
  closeProgram();
  ASSERT_EQ(upgradetest::MakeOldFile(file, QStringLiteral("middle"), QStringLiteral("datafile"), true), QString());

  modal.answer(QString::fromUtf8(kUpgJourneyQuestion), vbNo);
  modal.answer(QStringLiteral("数据库升级成功！"), vbOK);
  ASSERT_TRUE(startAndLogin());
  EXPECT_TRUE(messages().contains(QString::fromUtf8(kUpgJourneyQuestion)));
  EXPECT_TRUE(messages().contains(QStringLiteral("数据库升级成功！")));

  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  EXPECT_EQ(listedNames(), (QStringList{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")}));
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("财务部")));
  EXPECT_EQ(listedNames(), (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));
  addStaff(QStringLiteral("YG0004"), QStringLiteral("赵六"));
  QStringList names = listedNames();
  names.sort();
  QStringList expected{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("赵六")};
  expected.sort();
  EXPECT_EQ(names, expected);
  EXPECT_EQ(fileValue("Select Count(*) From RS_EmpFJ Where ObjID=1").toInt(), 1);

  // The next login has nothing to offer.
  closeProgram();
  const int shownBefore = messages().size();
  ASSERT_TRUE(startAndLogin());
  EXPECT_EQ(messages().mid(shownBefore), QStringList());
}

// A user who is no administrator is told the file is old and works on; the administrator's
// next login is offered the upgrade.
TEST_F(UpgradeJourney, AnEarlierBuildsDataFileIsOfferedToTheAdministratorOnly) {
  ASSERT_TRUE(startAndLogin());
  const QString file = dataFile();
  closeProgram();
  ASSERT_EQ(upgradetest::MakeOldFile(file, QStringLiteral("middle"), QStringLiteral("datafile"), true), QString());
  // 李工 may not set up users or rights.
  ASSERT_EQ(upgradetest::ExecOnFile(file, QStringLiteral(
                "Insert Into Sys_Users (ID, ParentID, OrderNo, Code, Name, Pwd) Values (2, 0, 2, 'LG', '李工', '');"
                "Insert Into Sys_Permission (ID, UserID, RoleID, IsRpt, PermID, PermString) Values (50, 2, 101, 0, 2, 'XXXXXXXXXXXXXXX');"
                "Insert Into Sys_Permission (ID, UserID, RoleID, IsRpt, PermID, PermString) Values (51, 2, 102, 0, 2, 'XXXXXXXXXXXXXXX');")),
            QString());

  const QString old = QStringLiteral("检测到数据库结构过旧，可能需要升级,请联系开发商升级数据库！");
  modal.answer(old, vbOK);
  ASSERT_TRUE(startAndLogin(QStringLiteral("李工")));
  EXPECT_TRUE(messages().contains(old));
  EXPECT_FALSE(messages().contains(QString::fromUtf8(kUpgJourneyQuestion)));
  EXPECT_EQ(fileValue("Select Count(*) From sqlite_master Where name='Sys_SchemaRel'").toInt(), 0);
  closeProgram();

  modal.answer(QString::fromUtf8(kUpgJourneyQuestion), vbCancel);
  ASSERT_TRUE(startAndLogin());
  EXPECT_TRUE(messages().contains(QString::fromUtf8(kUpgJourneyQuestion)));
}

// A data file of a later build than this program is not opened: no record window, and the file
// is left as it is.
TEST_F(UpgradeJourney, ADataFileOfALaterBuildIsNotOpened) {
  ASSERT_TRUE(startAndLogin());
  const QString file = dataFile();
  closeProgram();
  const int release = journey::fileValue(file, "Select RelNo From Sys_SchemaRel").toInt();
  ASSERT_GT(release, 0);
  ASSERT_EQ(upgradetest::ExecOnFile(file, QStringLiteral("Update Sys_SchemaRel Set RelNo=RelNo+1")), QString());
  const QString newer = QStringLiteral("数据库的版本比本程序新，请使用新版本的程序打开！");
  modal.answer(newer, vbOK);
  EXPECT_FALSE(startAndLogin());
  EXPECT_TRUE(messages().contains(newer));
  EXPECT_EQ(recordWindow(), nullptr);
  EXPECT_EQ(journey::fileValue(file, "Select RelNo From Sys_SchemaRel").toInt(), release + 1);
}

}  // namespace
