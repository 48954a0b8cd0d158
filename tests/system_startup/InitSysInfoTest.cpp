// The whole start-up initialisation on a temporary installation.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "StartupFixture.h"
#include "common/mdlString.h"
#include "platform/db/DataLink.h"
#include "platform/os/MachineInfo.h"
#include "platform/os/Registry.h"
#include "platform/ui/ModalSeam.h"
#include "support/ModalDriver.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlReg.h"
#include "system/mdlSystem.h"

namespace {

QString WorkFolder(const TempInstall& install) {
  return install.homePath() + QStringLiteral("/启序软件/启序人事档案管理系统");
}

}  // namespace

TEST_F(StartupTest, NormalStartFillsTheContextOpensTheSystemFilesAndMakesTheFolders) {
  const QString cfg = install.dataPath() + "/qxcfg.sys";
  QFile(cfg).setPermissions(QFileDevice::ReadOwner);  // made writable before it is opened
  const QByteArray sysInfoBefore = fileBytes(sysInfoPath());
  const QString before = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
  Start();
  const QString after = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");

  EXPECT_TRUE(errors.empty()) << errors.front().procedure.toStdString() << " "
                              << errors.front().description.toStdString();
  EXPECT_TRUE(launches.empty());

  // "SysInfo.ini" as shipped, and the defaults of what it does not hold.
  EXPECT_EQ(gSys.RunInfo, 0);
  EXPECT_EQ(gSys.ShowDebug, 0);  // shipped off: the debug helpers show only where an administrator turns them on
  EXPECT_EQ(gSys.FirstRun, 0);
  EXPECT_EQ(gSys.LanMul.toDouble(), 0.0);
  EXPECT_EQ(gSys.DBType, 0);
  EXPECT_EQ(gSys.DBSource, "127.0.0.1");
  EXPECT_EQ(gSys.DBUser, "postgres");
  EXPECT_EQ(gSys.DBPwd, "");
  EXPECT_EQ(gSys.DBProj, "qxrecords_mgr");
  EXPECT_EQ(gSys.Email, QStringLiteral("mailto:") + mdlSystem::kDftEmail);
  EXPECT_EQ(gSys.UrlHelp, gSys.Url);
  EXPECT_EQ(gAuditWord.Audit, "审核");
  EXPECT_EQ(gAuditWord.UnAudit, "反审");

  // The system databases, their versions, the module row and the settings routes.
  ASSERT_TRUE(gDbSys);
  EXPECT_TRUE(gDbSys->IsOpen());
  EXPECT_EQ(gDbSys->DBSource, cfg);
  EXPECT_TRUE(QFileInfo(cfg).isWritable());
  ASSERT_TRUE(gDbLan);  // LanMul 0: a new object that is not opened
  EXPECT_FALSE(gDbLan->IsOpen());
  EXPECT_FALSE(gDbTemp);  // opened only when a login needs it
  EXPECT_EQ(gSys.CfgSysVer, 2);
  EXPECT_EQ(gSys.CfgVer, 7);
  EXPECT_EQ(gSoft.Caption, "人事档案管理系统");
  EXPECT_EQ(gSoft.StrGridListIndex, "0,17");
  EXPECT_EQ(AppTitle(), "启序人事档案管理系统");
  EXPECT_EQ(mdlReg::gSettingKey, "SOFTWARE\\Tavrix\\qxrecords\\Setting");
  EXPECT_EQ(mdlReg::gUseSettingIni, 1);
  EXPECT_EQ(mdlReg::gUsePostionDB, 1);
  EXPECT_EQ(mdlReg::gPostionDB, gDbSys);

  // Who, where and when.
  EXPECT_EQ(gSys.ComputerUser, "tester");
  EXPECT_EQ(gSys.ComputerName, MachineInfo::ComputerName());
  EXPECT_TRUE(QRegularExpression(R"(^\d{1,3}(\.\d{1,3}){3}$)").match(gSys.ComputerIP).hasMatch())
      << gSys.ComputerIP.toStdString();
  EXPECT_GE(gSys.StartTime, before);
  EXPECT_LE(gSys.StartTime, after);

  // Options and folders: the brand folder in the home folder, the work folder in it.
  const QString work = WorkFolder(install);
  EXPECT_EQ(gSet.DftPathWork, work);
  for (const char* sub : {"Data", "Image", "Price", "Output", "Backup"})
    EXPECT_TRUE(QFileInfo(work + "/" + sub).isDir()) << sub;
  EXPECT_EQ(gSet.DftPathPhoto, work + "/Image");
  EXPECT_EQ(gSet.DftPathBackup, work + "/Backup");
  EXPECT_EQ(gSet.DftPathLog, install.file("Log"));
  EXPECT_TRUE(QFileInfo(install.file("Log")).isDir());
  EXPECT_EQ(gSet.DftPathRpt, install.file("Report"));
  EXPECT_FALSE(QFileInfo::exists(install.file("Report")));
  EXPECT_EQ(gSet.RemindMinutes, 10);
  EXPECT_EQ(gSet.ShowSysIcon, 1);
  EXPECT_EQ(gSet.SkinType, 0);
  EXPECT_EQ(gSet.SkinColor, "Blue");
  EXPECT_EQ(gSet.SysFontSize, "NormalSize");
  EXPECT_EQ(gSet.VisualTheme, 2);
  EXPECT_EQ(gSet.ShowIconSize, 1);
  EXPECT_EQ(gSet.AutoLog, 1);
  EXPECT_EQ(gSet.AutoCKTip, 1);
  EXPECT_EQ(gSet.ImgBrowMode, 1);

  // The files: "web.ini" made empty, "SysInfo.ini" left as it was.
  EXPECT_EQ(fileBytes(install.file("web.ini")), QByteArray());
  EXPECT_EQ(fileBytes(sysInfoPath()), sysInfoBefore);
}

TEST_F(StartupTest, SecondStartReadsTheSameFilesBackUnchanged) {
  // Options a user saved earlier, in the file the settings layer reads.
  const QString config = install.file("Config.ini");
  const QString section = QStringLiteral("SOFTWARE\\Tavrix\\qxrecords\\Setting");
  const QString otherWork = install.root() + "/elsewhere";
  ASSERT_TRUE(QDir().mkpath(install.root()));
  ASSERT_TRUE(IniProfile::WriteString(config, section, "ShowRemind17", "1"));
  ASSERT_TRUE(IniProfile::WriteString(config, section, "SkinColor", "Silver"));
  ASSERT_TRUE(IniProfile::WriteString(config, section, "DftPathWork", otherWork));
  writeSysInfo("SysInfo", "ExternExe2", "/usr/bin/calc|计算器");
  writeSysInfo("SysInfo", "QQ", "123456");

  Start();
  ASSERT_TRUE(errors.empty());
  const SysContext first = gSys;
  const SysSettings firstSet = gSet;
  const QByteArray sysInfo = fileBytes(sysInfoPath());
  const QByteArray configText = fileBytes(config);
  const QByteArray web = fileBytes(install.file("web.ini"));

  EXPECT_EQ(firstSet.ShowRemind, 1);
  EXPECT_EQ(firstSet.SkinColor, "Silver");
  EXPECT_EQ(firstSet.ExternExe[2], "/usr/bin/calc|计算器");
  EXPECT_EQ(first.QQ, "123456");
  // A configured work folder whose parent exists is made with its subfolders; the brand
  // folder in the home folder is made all the same.
  EXPECT_EQ(firstSet.DftPathWork, otherWork);
  EXPECT_TRUE(QFileInfo(otherWork + "/Price").isDir());
  EXPECT_TRUE(QFileInfo(install.homePath() + "/启序软件").isDir());

  Restart();
  ASSERT_TRUE(errors.empty());
  EXPECT_EQ(fileBytes(sysInfoPath()), sysInfo);
  EXPECT_EQ(fileBytes(config), configText);
  EXPECT_EQ(fileBytes(install.file("web.ini")), web);
  EXPECT_EQ(gSys.RunInfo, first.RunInfo);
  EXPECT_EQ(gSys.QQ, first.QQ);
  EXPECT_EQ(gSys.Email, first.Email);
  EXPECT_EQ(gSys.DBProj, first.DBProj);
  EXPECT_EQ(gSys.CfgSysVer, first.CfgSysVer);
  EXPECT_EQ(gSys.CfgVer, first.CfgVer);
  EXPECT_EQ(gSys.ComputerIP, first.ComputerIP);
  EXPECT_EQ(gSet.DftPathWork, firstSet.DftPathWork);
  EXPECT_EQ(gSet.DftPathOutput, firstSet.DftPathOutput);
  EXPECT_EQ(gSet.ShowRemind, firstSet.ShowRemind);
  EXPECT_EQ(gSet.ExternExe, firstSet.ExternExe);
}

// A user of a build with the former title keeps the folder holding the data file; once the new
// title's folder exists, it is the one.
TEST_F(StartupTest, WorkFolderOfTheFormerTitleIsKeptUntilTheNewOneExists) {
  const QString brand = install.homePath() + QStringLiteral("/启序软件");
  const QString former = brand + QStringLiteral("/启序zazuzuzi");
  ASSERT_TRUE(QDir().mkpath(former + "/Data"));
  QFile data(former + "/qxrecordsData.sys");
  ASSERT_TRUE(data.open(QIODevice::WriteOnly));
  data.close();
  Start();
  EXPECT_EQ(gSet.DftPathWork, former);
  EXPECT_EQ(gSet.DftPathBackup, former + "/Backup");
  EXPECT_FALSE(QFileInfo::exists(WorkFolder(install)));

  ResetAll();
  ASSERT_TRUE(QDir().mkpath(WorkFolder(install)));
  Start();
  EXPECT_EQ(gSet.DftPathWork, WorkFolder(install));
}

TEST_F(StartupTest, MissingConfigurationFileEndsTheProgramWithItsPath) {
  const QString cfg = install.dataPath() + "/qxcfg.sys";
  ASSERT_TRUE(QFile::remove(cfg));
  ModalDriver modal;
  modal.answer(QStringLiteral("系统文件丢失【") + cfg + QStringLiteral("】，请重新安装软件！"), vbOK);
  EXPECT_THROW(Start(), ProgramEnd);  // the start-up's trap passes the end through
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  EXPECT_EQ(modal.shown()[0].title, "启序人事档案管理系统");
  EXPECT_TRUE(gSys.StartTime.isEmpty());
}
