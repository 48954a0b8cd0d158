// The system databases and the schema patches of the configuration file.
#include <QFileInfo>

#include "StartupFixture.h"
#include "platform/db/DataLink.h"
#include "support/ModalDriver.h"
#include "system/SysGlobals.h"
#include "system/mdlSystem.h"

namespace {

// Each call opens a link of its own, so the value is read back from the file and not from the
// program's open database. A failed open and an empty result come back as marker texts, which
// toInt() turns into 0.
QVariant Scalar(const QString& path, const QString& sql) {
  DataLink db;
  db.DBSource = path;
  if (!db.Open()) return QStringLiteral("<cannot open>");
  RecordsetPtr rs = db.OpenRs(sql);
  if (!rs || rs->RecordCount() < 1) return QStringLiteral("<no row>");
  return rs->Value(0);
}

// The condition 1=2 selects no rows, yet the recordset still carries the table's fields, so the
// check also works on an empty table.
bool HasColumn(const QString& path, const QString& table, const QString& column) {
  DataLink db;
  db.DBSource = path;
  if (!db.Open()) return false;
  RecordsetPtr rs = db.OpenRs("Select * From " + table + " Where 1=2");
  return rs && rs->HasField(column);
}

}  // namespace

// Each case puts the same shipped file back, brings it into an older or damaged state with its
// SQL, runs InitDbSys once and compares the version in memory with the one stored in DBInfo.
TEST_F(StartupTest, SchemaPatchesBringTheConfigurationFileUpToDate) {
  struct Case {
    const char* name;
    QStringList prepare;
    int cfgSysVer;   // gSys.CfgSysVer afterwards
    int storedVer;   // highest DBInfo.DBSysVer afterwards (-1: no DBInfo)
  } cases[] = {
      // Version 1 without GridDisp.Name: the column is added, the captions copied and the
      // file moves to version 2 on this start.
      {"v1-add",
       {"Update DBInfo Set DBSysVer=1",
        "Insert Into GridDisp (GridType, [Key], Caption) Values (9901, 'Code', '编号')",
        "Alter Table GridDisp Drop Column Name"},
       2, 2},
      // Version 1 whose column exists already: the same end.
      {"v1-exists",
       {"Update DBInfo Set DBSysVer=1",
        "Insert Into GridDisp (GridType, [Key], Caption, Name) Values (9901, 'Code', '编号', 'old')"},
       2, 2},
      // Version 0: AnlyList gets IsHide; the version stays.
      {"v0", {"Update DBInfo Set DBSysVer=0", "Alter Table AnlyList Drop Column IsHide",
              "Insert Into AnlyList (ID, Name) Values (901, 'a')"}, 0, 0},
      // No DBInfo to read: version 0, only the AnlyList statements run.
      {"no-DBInfo", {"Drop Table DBInfo"}, 0, -1},
      // Version 2: nothing to patch, but IsHide Null still becomes 0 and 1 stays 1.
      {"v2", {"Insert Into AnlyList (ID, Name, IsHide) Values (901, 'a', Null)",
              "Insert Into AnlyList (ID, Name, IsHide) Values (902, 'b', 1)"}, 2, 2},
  };
  const QString cfg = install.dataPath() + "/qxcfg.sys";
  const QString pristine = install.root() + "/qxcfg.pristine";
  // The copy is taken before a patch has run, so no case inherits the changes of the one before.
  ASSERT_TRUE(QFile::copy(cfg, pristine));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAll();
    QFile::remove(cfg);
    // QFile::copy refuses to overwrite an existing file, hence the remove before it.
    ASSERT_TRUE(QFile::copy(pristine, cfg));
    // The copy takes over the permissions of its source; if that is read-only, the prepare
    // statements and the patches could not write.
    QFile(cfg).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    prepareDataFile("qxcfg.sys", c.prepare);

    mdlSystem::InitDbSys();

    EXPECT_EQ(gSys.CfgSysVer, c.cfgSysVer);
    EXPECT_EQ(gSys.CfgVer, 7);
    // The program's own link is closed before the checks below open the same file through links of
    // their own.
    gDbSys->Close();
    // With -1 the table was dropped by the case itself, so there is no version to read.
    if (c.storedVer >= 0) {
      EXPECT_EQ(Scalar(cfg, "Select Max(DBSysVer) From DBInfo").toInt(), c.storedVer);
    }
    EXPECT_TRUE(HasColumn(cfg, "AnlyList", "IsHide"));
    EXPECT_EQ(Scalar(cfg, "Select Count(*) From AnlyList Where IsHide Is Null").toInt(), 0);
    // Row 901 (Null) is covered by the count above; row 902 shows that the fill leaves a stored 1
    // alone.
    if (QString(c.name) == "v2") {
      EXPECT_EQ(Scalar(cfg, "Select IsHide From AnlyList Where ID=902").toInt(), 1);
    }
    // In SQL, Name<>Caption is not true when Name is Null, so Null is asked for separately. In
    // v1-exists the name 'old' must have given way to the caption, and the second count rules out
    // a pass on an empty table.
    if (c.cfgSysVer == 2 && QString(c.name).startsWith("v1")) {
      EXPECT_EQ(Scalar(cfg, "Select Count(*) From GridDisp Where Name<>Caption Or Name Is Null").toInt(), 0);
      EXPECT_GT(Scalar(cfg, "Select Count(*) From GridDisp").toInt(), 0);
    }
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(StartupTest, AConfigurationFileThatCannotBeOpenedEndsTheProgram) {
  const QString cfg = install.dataPath() + "/qxcfg.sys";
  QFile f(cfg);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("this is not a database file, just text that fills the first page of it. ");
  f.close();
  ModalDriver modal;
  // The answer is queued before the call, because the message appears inside InitDbSys, which then
  // leaves through ProgramEnd.
  modal.answer(QStringLiteral("初始化系统文件失败，请修复系统!可以到软件的安装目录点击强制绿化！"), vbOK);
  EXPECT_THROW(mdlSystem::InitDbSys(), ProgramEnd);
  ASSERT_EQ(launches.size(), 1u);  // the installation folder is shown
}

TEST_F(StartupTest, TemplateDataFileOpensOnDemandAndEndsTheProgramWhenMissing) {
  const QString tmp = install.dataPath() + "/tmpqx.sys";
  EXPECT_TRUE(mdlSystem::OpenDbTemp());
  ASSERT_TRUE(gDbTemp);
  EXPECT_EQ(gDbTemp->DBSource, tmp);
  EXPECT_EQ(gDbTemp->DBType, 0);

  // Windows does not delete a file that is still open, so the link is closed before the remove.
  // The next OpenDbTemp then has to notice the missing file although an earlier call succeeded.
  gDbTemp->Close();
  ASSERT_TRUE(QFile::remove(tmp));
  ModalDriver modal;
  modal.answer(QStringLiteral("系统文件丢失【") + tmp + QStringLiteral("】，请重新安装软件！"), vbOK);
  EXPECT_THROW(mdlSystem::OpenDbTemp(), ProgramEnd);
}
