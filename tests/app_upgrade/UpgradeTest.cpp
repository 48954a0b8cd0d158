// Data files and configuration files made by earlier builds (their shipped databases as SQL
// text, with a user's records, attachments and approval rows) upgraded to this build's
// structure: every row kept, what came since added, a failure or a kill leaving the old file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "app/mdlUpgrade.h"
#include "support/UpgradeFixture.h"
#include "platform/db/DataLink.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "system/SysGlobals.h"

using namespace upgradetest;
using mdlUpgrade::DbKind;
using mdlUpgrade::State;

namespace {

// Dates the upgrade completes are compared in their full form on both sides.
QString UpgFullDates(QString row) {
  static const QRegularExpression shortDate(QStringLiteral("(^|\\|)(\\d{4}-\\d\\d-\\d\\d)(?=\\||$)"));
  return row.replace(shortDate, QStringLiteral("\\1\\2 00:00:00"));
}

// Every table of the file with its rows, each row its columns joined by "|".
QMap<QString, QStringList> UpgSnapshot(DataLink& db) {
  QMap<QString, QStringList> out;
  for (const QString& table :
       testdb::Column(db, QStringLiteral("Select name From sqlite_master Where type='table' And name Not Like 'sqlite%'"))) {
    RecordsetPtr shape = db.OpenRs(QStringLiteral("Select * From \"%1\" Where 1=0").arg(table));
    if (!shape) continue;
    QStringList cols;
    for (int i = 0; i < shape->FieldCount(); ++i) cols << QLatin1Char('"') + shape->Fields(i)->Name() + QLatin1Char('"');
    QStringList rows;
    for (const QString& r : testdb::Rows(db, QStringLiteral("Select %1 From \"%2\"").arg(cols.join(','), table)))
      rows << UpgFullDates(r);
    out.insert(table + QLatin1Char('(') + cols.join(',') + QLatin1Char(')'), rows);
  }
  return out;
}

class UpgradeDataFileTest : public ::testing::TestWithParam<QString> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("old.sys"));
    ASSERT_EQ(MakeOldFile(path, GetParam(), QStringLiteral("datafile"), true), QString());
    db.DBSource = path;
    ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  }
  QTemporaryDir dir;
  QString path;
  DataLink db;
  const QString shipped = ShippedFile(QStringLiteral("tmpqx.sys"));
};

TEST_P(UpgradeDataFileTest, GetsTheShippedStructureAndKeepsEveryRow) {
  const mdlUpgrade::Result before = mdlUpgrade::Compare(db, DbKind::DataFile, shipped);
  ASSERT_EQ(before.state, State::Older) << before.failure.toStdString();
  EXPECT_TRUE(before.differences.contains(QStringLiteral("表 Pub_CJB")));
  const QMap<QString, QStringList> old = UpgSnapshot(db);

  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, DbKind::DataFile, &r, shipped)) << r.failure.toStdString();
  EXPECT_TRUE(r.steps.contains(QStringLiteral("新表 Pub_CJB")));

  // The user's rows, every one, in the columns they had.
  for (auto it = old.constBegin(); it != old.constEnd(); ++it) {
    const QString table = it.key().section(QLatin1Char('('), 0, 0);
    const QString cols = it.key().section(QLatin1Char('('), 1).chopped(1);
    QStringList now;
    for (const QString& row : testdb::Rows(db, QStringLiteral("Select %1 From \"%2\"").arg(cols, table)))
      now << UpgFullDates(row);
    for (const QString& row : it.value()) EXPECT_TRUE(now.contains(row)) << table.toStdString() << ": " << row.toStdString();
  }
  EXPECT_EQ(testdb::Column(db, QStringLiteral("Select Name From RS_Employee Order By ID")),
            (QStringList{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")}));
  // The short date of an earlier build is in the full form now; a full one is as it was.
  EXPECT_EQ(testdb::Column(db, QStringLiteral("Select Birthday || '' From RS_Employee Where ID In (1, 2) Order By ID")),
            (QStringList{QStringLiteral("1985-03-07 00:00:00"), QStringLiteral("1990-11-20 00:00:00")}));
  // The structure version the record code tests is the file's own; the release is this build's.
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select Max(DBVer) From Sys_DBInfo")).toInt(), 19);
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select Max(RelNo) From Sys_SchemaRel")).toInt(), ShippedRelease());
  // New tables come with their shipped rows; the file's own department tree is not touched.
  for (const char* table : {"Pub_CusGroup", "Mem_Group", "HT_Group", "Pub_CJGroup"})
    EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select ID, ParentID, Name From %1").arg(QLatin1String(table))),
              QStringList{QStringLiteral("1|0|所有")})
        << table;
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select Count(*) From RS_EmpGroup")).toInt(), 3);
  // The project approval steps' table, and the review opinions a decision is chosen from.
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select Count(*) From HT_AUTHTemp")).toInt(), 0);
  EXPECT_EQ(testdb::Column(db, QStringLiteral("Select D.Name From Pub_TypeDetail D Inner Join Pub_TypeList L On D.ObjID=L.ID "
                                              "Where L.Code='AuthCont' Order By D.OrderNo")),
            (QStringList{QStringLiteral("同意"), QStringLiteral("不同意"), QStringLiteral("修改后再审")}));
  // The shipped rights entries that came since reach the file (the goods window's among them).
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select Name From Sys_Roles Where ID=5")).toString(), QStringLiteral("商品资料"));
  // A shipped view works over the upgraded tables.
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select Count(*) From v_RS_DeptRoll Where ObjID=1")).toInt(), 2);
  // The warehouse list the dictionary editor edits: a list naming JXC_CK itself.
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select Name, tblName, GridType From Pub_TypeList Where tblName='JXC_CK'")),
            QStringList{QStringLiteral("仓库|JXC_CK|13")});

  const mdlUpgrade::Result after = mdlUpgrade::Compare(db, DbKind::DataFile, shipped);
  EXPECT_EQ(after.state, State::Current) << after.differences.join(QStringLiteral(", ")).toStdString();
  // A second run has nothing to do.
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, DbKind::DataFile, &r, shipped));
  EXPECT_TRUE(r.steps.isEmpty()) << r.steps.join(QStringLiteral(", ")).toStdString();
}

// A member card's state that an earlier build declared a whole number becomes a text: a number
// or nothing reads "可用", a state already written as text stays, and a new card is usable.
TEST_P(UpgradeDataFileTest, MemberCardStatesBecomeTexts) {
  if (GetParam() != QLatin1String("middle")) GTEST_SKIP() << "the earliest build had no member table";
  testdb::Exec(db, QStringLiteral("Insert Into Member (ID, Code, UseFlag) Values (1, 'C1', 0), (2, 'C2', 1), (3, 'C3', NULL), "
                                  "(4, 'C4', '不可用')"));
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, DbKind::DataFile, &r, shipped)) << r.failure.toStdString();
  EXPECT_TRUE(r.steps.contains(QStringLiteral("会员卡状态改为文字 Member.UseFlag"))) << r.steps.join(u' ').toStdString();
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select Code, UseFlag, typeof(UseFlag) From Member Order By ID")),
            (QStringList{QStringLiteral("C1|可用|text"), QStringLiteral("C2|可用|text"), QStringLiteral("C3|可用|text"),
                         QStringLiteral("C4|不可用|text")}));
  testdb::Exec(db, QStringLiteral("Insert Into Member (ID, Code) Values (5, 'C5')"));
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select UseFlag From Member Where ID=5")).toString(), QStringLiteral("可用"));
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select Count(*) From sqlite_master Where type='index' And name='IX_Member_Code'"))
                .toInt(),
            1);
  EXPECT_EQ(mdlUpgrade::Compare(db, DbKind::DataFile, shipped).state, State::Current);
}

INSTANTIATE_TEST_SUITE_P(EarlierBuilds, UpgradeDataFileTest, ::testing::ValuesIn(Builds()),
                         [](const auto& info) { return info.param.toStdString(); });

class UpgradeConfigTest : public ::testing::TestWithParam<QString> {};

// A configuration row still as an earlier build shipped it takes the value shipped now; one
// the user changed is kept and listed; the user's own rows and settings stay.
TEST_P(UpgradeConfigTest, ShippedRowsReachTheFileAndTheUsersChangesStay) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("qxcfg.sys"));
  ASSERT_EQ(MakeOldFile(path, GetParam(), QStringLiteral("qxcfg"), false), QString());
  ASSERT_EQ(ExecOnFile(path, QStringLiteral(
                                 "Update DBTblList Set Cols=5 Where ID=7001;"
                                 "Update GridDisp Set Width=1234 Where GridType=7001 And Key='Name';"
                                 "Insert Into GridDisp (GridType, Key, Caption, Width) Values (7001, 'UserCol', '自定义', 800);")),
            QString());
  DataLink db;
  db.DBSource = path;
  ASSERT_TRUE(db.Open());
  const QString shipped = ShippedFile(QStringLiteral("qxcfg.ship"));
  DataLink ship;
  ship.DBSource = shipped;
  ASSERT_TRUE(ship.Open());
  ASSERT_NE(testdb::Scalar(ship, QStringLiteral("Select RoleStrIndex From SoftParm Where SoftID=17")),
            testdb::Scalar(db, QStringLiteral("Select RoleStrIndex From SoftParm Where SoftID=17")));

  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, DbKind::Config, &r, shipped)) << r.failure.toStdString();

  for (const char* sql : {"Select AutoCode From DBTblList Where ID=7001", "Select PreCode From DBTblList Where ID=7001",
                          "Select RoleStrIndex From SoftParm Where SoftID=17"})
    EXPECT_EQ(testdb::Scalar(db, QLatin1String(sql)), testdb::Scalar(ship, QLatin1String(sql))) << sql;
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select Cols From DBTblList Where ID=7001")).toInt(), 5);
  EXPECT_EQ(r.kept, QStringList{QStringLiteral("DBTblList [ID=7001] Cols")});
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select Width From GridDisp Where GridType=7001 And Key='Name'")).toInt(), 1234);
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select Caption From GridDisp Where Key='UserCol'")).toString(),
            QStringLiteral("自定义"));
  // Every shipped column setting, module and grid is in the file now, once.
  for (const char* sql : {"Select GridType || '|' || Key From GridDisp", "Select SoftID From SoftParm",
                          "Select GridType From GridList", "Select ID From AnlyList", "Select ID From DBTblField"}) {
    const QStringList have = testdb::Column(db, QLatin1String(sql));
    for (const QString& key : testdb::Column(ship, QLatin1String(sql)))
      EXPECT_EQ(have.count(key), 1) << sql << ": " << key.toStdString();
  }
  // What a trading office works with: the personnel module and its pages, the warehouse list's
  // grid, pick-only warehouse fields, the vendor form's label room and the stock-taking and
  // transfer lists, whether the earlier build shipped those rows otherwise or not at all.
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select Caption, TableName From SoftParm Where SoftID=7")),
            QStringList{QStringLiteral("人事管理|RS_Employee")});
  EXPECT_EQ(testdb::Column(db, QStringLiteral("Select TabCaption From TabPropInfo Where SoftID=7 Order By OrderNo")),
            testdb::Column(ship, QStringLiteral("Select TabCaption From TabPropInfo Where SoftID=17 Order By OrderNo")));
  EXPECT_EQ(testdb::Column(db, QStringLiteral("Select Key From GridDisp Where GridType=13 Order By OrderNo")),
            (QStringList{QStringLiteral("ID"), QStringLiteral("Code"), QStringLiteral("Name")}));
  EXPECT_EQ(testdb::Column(db, QStringLiteral("Select CmbStyle From OrderField Where ID In (3104, 3304, 4104, 4204, 5603)")),
            (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select lblWidth From DBTblList Where ID=1001")).toInt(), 1300);
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select ID, tblName, GridType, Cols From OrderList Where ID In (56, 57) Order By ID")),
            (QStringList{QStringLiteral("56|JXC_IOCK|156|6"), QStringLiteral("57|JXC_IOCK|156|6")}));
  // The partner lists are listed by the order their moves store (a hidden column), then by code.
  for (const int grid : {1001, 2001, 3010, 4001}) {
    EXPECT_EQ(testdb::Column(db, QStringLiteral("Select Key From GridDisp Where GridType=%1 And SqlNo>0 Order By SqlNo").arg(grid)),
              (QStringList{QStringLiteral("OrderNo"), QStringLiteral("Code")}))
        << grid;
    EXPECT_NE(testdb::Scalar(db, QStringLiteral("Select IsHidden From GridDisp Where GridType=%1 And Key='OrderNo'").arg(grid)).toInt(), 0)
        << grid;
  }
  EXPECT_EQ(mdlUpgrade::Compare(db, DbKind::Config, shipped).state, State::Current);
}

INSTANTIATE_TEST_SUITE_P(EarlierBuilds, UpgradeConfigTest, ::testing::ValuesIn(Builds()),
                         [](const auto& info) { return info.param.toStdString(); });

class UpgradeCommandTest : public TempInstallTest {
 protected:
  ~UpgradeCommandTest() override { ResetSysGlobals(); }
};

// The command's step upgrades the data file and the configuration file of the installation
// together, and its message lists the configuration rows the user changed.
TEST_F(UpgradeCommandTest, UpgradesTheDataFileAndTheConfigurationAndListsWhatItKept) {
  const QString config = install.dataPath() + QStringLiteral("/qxcfg.sys");
  ASSERT_EQ(MakeOldFile(config, QStringLiteral("middle"), QStringLiteral("qxcfg"), false), QString());
  ASSERT_EQ(ExecOnFile(config, QStringLiteral("Update DBTblList Set Cols=5 Where ID=7001")), QString());
  ASSERT_EQ(MakeOldFile(install.dataPath() + QStringLiteral("/qxrecordsData.sys"), QStringLiteral("middle"),
                        QStringLiteral("datafile"), true),
            QString());
  testdb::OpenInstallDbs(install);
  QStringList differences;
  ASSERT_EQ(mdlUpgrade::CompareAtLogin(&differences), State::Older);
  EXPECT_TRUE(differences.contains(QStringLiteral("数据文件：表 Pub_CJB")));
  EXPECT_TRUE(differences.contains(QStringLiteral("系统配置文件：行 SoftParm [SoftID=17] RoleStrIndex")));

  ModalDriver modal;
  const QString told = QStringLiteral("数据库升级成功！\r\n\r\n以下设置已被修改过，保留了修改后的值：\r\n"
                                      "系统配置文件：DBTblList [ID=7001] Cols");
  modal.answer(told, vbOK);
  EXPECT_TRUE(mdlUpgrade::UpgradeDataFile(gSys.DB.get(), true));
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].text, told);
  EXPECT_EQ(mdlUpgrade::CompareAtLogin(), State::Current);
}

class UpgradeSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("old.sys"));
    ASSERT_EQ(MakeOldFile(path, QStringLiteral("middle"), QStringLiteral("datafile"), true), QString());
  }
  bool open() {
    db.Close();
    db.DBSource = path;
    return db.Open();
  }
  QTemporaryDir dir;
  QString path;
  DataLink db;
  const QString shipped = ShippedFile(QStringLiteral("tmpqx.sys"));
};

// A file of a later build is refused and left as it is.
TEST_F(UpgradeSafetyTest, AFileOfALaterBuildIsRefused) {
  ASSERT_EQ(ExecOnFile(path, QStringLiteral("Create Table Sys_SchemaRel (RelNo INT); Insert Into Sys_SchemaRel Values (99)")),
            QString());
  ASSERT_TRUE(open());
  mdlUpgrade::Result r;
  EXPECT_FALSE(mdlUpgrade::Upgrade(db, DbKind::DataFile, &r, shipped));
  EXPECT_EQ(r.state, State::Newer);
  bool exists = true;
  ASSERT_TRUE(db.IsExistTableEx(QStringLiteral("Pub_CJB"), exists));
  EXPECT_FALSE(exists);
}

// A step that fails rolls the whole upgrade back: not one table of it stays.
TEST_F(UpgradeSafetyTest, AFailedStepLeavesTheFileAsItWas) {
  // A view of the user's own under the name of a table that came later.
  ASSERT_EQ(ExecOnFile(path, QStringLiteral("Create View JXC_CKCJB As Select ID From RS_Employee")), QString());
  ASSERT_TRUE(open());
  mdlUpgrade::Result r;
  EXPECT_FALSE(mdlUpgrade::Upgrade(db, DbKind::DataFile, &r, shipped));
  EXPECT_TRUE(r.failure.contains(QStringLiteral("JXC_CKCJB"))) << r.failure.toStdString();
  EXPECT_TRUE(r.steps.isEmpty());
  bool exists = true;
  ASSERT_TRUE(db.IsExistTableEx(QStringLiteral("Pub_CusGroup"), exists));
  EXPECT_FALSE(exists);
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select Birthday || '' From RS_Employee Where ID=1")).toString(),
            QStringLiteral("1985-03-07"));
  EXPECT_EQ(mdlUpgrade::Compare(db, DbKind::DataFile, shipped).state, State::Older);
}

// The upgrade of a program killed in the middle of it: the file opens with its old structure
// and every row, and is offered the upgrade again, which then goes through.
TEST_F(UpgradeSafetyTest, AKillDuringTheUpgradeLeavesTheOldFile) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QX_UPGRADE_CHILD_FILE"), path);
  env.insert(QStringLiteral("QX_UPGRADE_CHILD_SHIPPED"), shipped);
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=UpgradeChild.UpgradesUntilKilled")});
  ASSERT_TRUE(child.waitForStarted());
  const QString reached = path + QStringLiteral(".reached");
  QElapsedTimer wait;
  wait.start();
  while (!QFile::exists(reached) && wait.elapsed() < 60000 && child.state() == QProcess::Running) QThread::msleep(20);
  ASSERT_TRUE(QFile::exists(reached)) << child.readAllStandardOutput().toStdString();
  child.kill();  // SIGKILL
  ASSERT_TRUE(child.waitForFinished());

  ASSERT_TRUE(open()) << db.LastError().toStdString();
  EXPECT_EQ(mdlUpgrade::Compare(db, DbKind::DataFile, shipped).state, State::Older);
  bool exists = true;
  ASSERT_TRUE(db.IsExistTableEx(QStringLiteral("Pub_CJB"), exists));
  EXPECT_FALSE(exists);
  EXPECT_EQ(testdb::Column(db, QStringLiteral("Select Name From RS_Employee Order By ID")),
            (QStringList{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")}));
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select FileName From RS_EmpFJ Where ObjID=1")).toString(),
            QStringLiteral("合同.pdf"));
  mdlUpgrade::Result r;
  EXPECT_TRUE(mdlUpgrade::Upgrade(db, DbKind::DataFile, &r, shipped)) << r.failure.toStdString();
}

// The child of the test above: upgrades the file it is given and stops for good once the new
// tables, columns and views are in, waiting to be killed.
TEST(UpgradeChild, UpgradesUntilKilled) {
  const QString path = qEnvironmentVariable("QX_UPGRADE_CHILD_FILE");
  if (path.isEmpty()) GTEST_SKIP() << "run by UpgradeSafetyTest.AKillDuringTheUpgradeLeavesTheOldFile";
  DataLink db;
  db.DBSource = path;
  ASSERT_TRUE(db.Open());
  mdlUpgrade::SetStepHook([&](const QString& step) {
    if (step != QLatin1String("dates")) return;
    QFile mark(path + QStringLiteral(".reached"));
    mark.open(QIODevice::WriteOnly);
    mark.close();
    for (;;) QThread::sleep(1);
  });
  mdlUpgrade::Result r;
  mdlUpgrade::Upgrade(db, DbKind::DataFile, &r, qEnvironmentVariable("QX_UPGRADE_CHILD_SHIPPED"));
  ADD_FAILURE() << "the upgrade ended before it was killed";
}

}  // namespace
