// "SysInfo.ini", "web.ini", the first-run reset and the repair, seen through the start-up.
#include <QDir>
#include <QFileInfo>

#include "StartupFixture.h"
#include "common/mdlString.h"
#include "platform/db/DataLink.h"
#include "platform/os/Registry.h"
#include "platform/ui/ModalSeam.h"
#include "support/ModalDriver.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlSystem.h"

namespace {

const QString kFirstRunMsg =
    QStringLiteral("系统检测到您这是第一次运行系统，将做一些初始化的操作，请稍后重新启动程序！");
const QString kRepairNotice = QStringLiteral("系统正在初始化配置控件，请在配置完后再重新启动程序");
const QString kRepairHint = QStringLiteral(
    "如果您用的是WIN7、WIN8、WIN10操作系统，请鼠标左键选中【强制绿化.bat_64位】，再点击右键【以管理员身份运行】即可!");
const QString kMissingSysInfo = QStringLiteral("系统文件 SysInfo.ini 丢失,程序将不能正常运行!");

}  // namespace

TEST_F(StartupTest, MissingSysInfoIsReportedRecreatedAndEveryKeyTakesItsDefault) {
  ASSERT_TRUE(QFile::remove(sysInfoPath()));
  // RunInfo defaults to 1: the data folder is "Data" beside the program folder.
  ASSERT_TRUE(TempInstall::copyTree(install.dataPath(), install.root() + "/Data"));
  ASSERT_TRUE(QDir(install.dataPath()).removeRecursively());
  ModalDriver modal;
  modal.answer(kMissingSysInfo, vbOK);

  Start();

  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(QFileInfo::exists(sysInfoPath()));
  EXPECT_EQ(gSys.RunInfo, 1);
  EXPECT_EQ(gSys.ShowDebug, 1);
  EXPECT_EQ(gSys.FirstRun, 0);
  EXPECT_EQ(gSys.LanMul.toDouble(), 0.0);
  EXPECT_EQ(gSys.LanKind.toDouble(), 0.0);
  EXPECT_EQ(gSys.TelePhone, mdlSystem::kDftTelePhone);
  EXPECT_EQ(gSys.MSN, "");
  // No web page until an administrator sets one: nothing opens by itself.
  EXPECT_EQ(gSys.Url, "");
  EXPECT_EQ(gSys.UrlAdv, "");
  EXPECT_EQ(gAuditWord.Audit, "审核");
  ASSERT_TRUE(gDbSys);
  EXPECT_EQ(gDbSys->DBSource, install.root() + "/Data/qxcfg.sys");
  EXPECT_TRUE(gDbSys->IsOpen());
  EXPECT_EQ(gSoft.Caption, "人事档案管理系统");
}

TEST_F(StartupTest, EmptyEmailCountsAsMissing) {
  writeSysInfo("SysInfo", "Email", "");
  writeSysInfo("SysInfo", "URL", "http://intranet.local");
  Start();
  EXPECT_EQ(gSys.Email, QStringLiteral("mailto:") + mdlSystem::kDftEmail);
  EXPECT_EQ(gSys.Url, "http://intranet.local");
}

TEST_F(StartupTest, ApproveWordsAreEnglishOnlyWithLanMulAndLanKindBothOne) {
  struct Case {
    const char* lanMul;
    const char* lanKind;
    bool english;
  } cases[] = {{"1", "1", true}, {"1.0", "1", true}, {"1", "2", false},
               {"0", "1", false}, {"", "1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("LanMul=") + c.lanMul + " LanKind=" + c.lanKind);
    ResetAll();
    writeSysInfo("SysInfo", "LanMul", c.lanMul);
    writeSysInfo("SysInfo", "LanKind", c.lanKind);
    Start();
    EXPECT_EQ(gAuditWord.Audit, c.english ? "Audit" : "审核");
    EXPECT_EQ(gAuditWord.UnAudit, c.english ? "UnAudit" : "反审");
    // Translation on: the language file is opened as well.
    ASSERT_TRUE(gDbLan);
    EXPECT_EQ(gDbLan->IsOpen(), gSys.LanMul.toDouble() == 1);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(StartupTest, ConnectionSettingsAreReadWithTheirDefaultsAndThePasswordDecoded) {
  writeSysInfo("DBSet", "DBType", "1");
  writeSysInfo("DBSet", "DBSource", "db.local,1433");
  writeSysInfo("DBSet", "DBUser", "");
  writeSysInfo("DBSet", "DBPwd", mdlString::EncodePwd(QStringLiteral("秘密 pw=1")));
  Start();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(gSys.DBType, 1);
  EXPECT_EQ(gSys.DBSource, "db.local,1433");
  EXPECT_EQ(gSys.DBUser, "postgres");
  EXPECT_EQ(gSys.DBPwd, "秘密 pw=1");
  EXPECT_EQ(gSys.DBProj, "qxrecords_mgr");
}

TEST_F(StartupTest, NonNumericDBTypeIsLoggedOnceAndTheStartStillCompletes) {
  writeSysInfo("DBSet", "DBType", "server");
  Start();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].source, "mdlSystem");
  EXPECT_EQ(errors[0].procedure, "InitDBSetIni");
  EXPECT_TRUE(errors[0].context.contains("server"));
  EXPECT_EQ(gSys.DBType, 0);  // stand-alone, as before the read
  // The rest of the start ran: no half-initialised system behind the main window.
  ASSERT_TRUE(gDbSys);
  EXPECT_TRUE(gDbSys->IsOpen());
  EXPECT_EQ(gSoft.Caption, "人事档案管理系统");
  EXPECT_FALSE(gSys.StartTime.isEmpty());

  // Read again later (after the connection dialog saved), a bad value keeps the mode in use.
  writeSysInfo("DBSet", "DBType", "1");
  mdlSystem::InitDBSetIni();
  writeSysInfo("DBSet", "DBType", "x1");
  mdlSystem::InitDBSetIni();
  EXPECT_EQ(gSys.DBType, 1);
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(StartupTest, FirstRunResetsRepairsAndEndsThenTheNextStartRunsNormally) {
  writeSysInfo("SysInfo", "FirstRun", "1");
  writeSysInfo("DBSet", "DBSource", "never-read");
  // Registry keys the reset deletes.
  const QString key = QStringLiteral("SOFTWARE\\Tavrix\\qxrecords");
  ASSERT_TRUE(Registry::SetString(key + "\\Setting", "SkinColor", "Red"));
  ASSERT_TRUE(Registry::SetString(key + "\\Postion\\frmMain", "Left", "10"));
  // The installation ships one of the two scripts.
  QFile script(install.file("强制绿化.bat"));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.close();

  ModalDriver modal;
  modal.answer(kRepairNotice, vbOK, ModalDriver::Contains);
  modal.answer(kFirstRunMsg, vbOK);
  EXPECT_THROW(Start(), ProgramEnd);

  ASSERT_EQ(modal.shown().size(), 2u);
  EXPECT_EQ(modal.shown()[0].icon, vbInformation);
  EXPECT_EQ(modal.shown()[0].text.count(QChar('\r')), 4);
  EXPECT_EQ(modal.shown()[1].icon, vbInformation);
  EXPECT_EQ(readSysInfo("SysInfo", "FirstRun"), "0");
  EXPECT_EQ(readSysInfo("SysInfo", "RegTimes"), "1");
  EXPECT_FALSE(Registry::KeyExists(key + "\\Setting"));
  EXPECT_FALSE(Registry::KeyExists(key + "\\Postion"));
  EXPECT_TRUE(gSys.DBSource.isEmpty());  // the connection settings were never reached
  EXPECT_TRUE(errors.empty());
  // The installation folder is shown and the script that exists is started; the missing one
  // and the missing read-me are not.
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_TRUE(launches[0].what.endsWith("/app")) << launches[0].what.toStdString();
  EXPECT_EQ(launches[1].what, install.file("强制绿化.bat"));

  // The next start runs normally.
  launches.clear();
  Restart();
  EXPECT_EQ(modal.shown().size(), 2u);
  EXPECT_TRUE(launches.empty());
  EXPECT_EQ(gSys.DBSource, "never-read");
  EXPECT_FALSE(gSys.StartTime.isEmpty());
}

TEST_F(StartupTest, RepeatedRepairShowsTheHintAndEndsBeforeItsCallerGoesOn) {
  writeSysInfo("SysInfo", "FirstRun", "1");
  writeSysInfo("SysInfo", "RegTimes", "1");
  ModalDriver modal;
  modal.answer(kRepairNotice, vbOK, ModalDriver::Contains);
  modal.answer(kRepairHint, vbOK);
  EXPECT_THROW(Start(), ProgramEnd);
  ASSERT_EQ(modal.shown().size(), 2u);
  EXPECT_EQ(modal.shown()[1].icon, 0);
  EXPECT_EQ(readSysInfo("SysInfo", "RegTimes"), "2");
}

TEST_F(StartupTest, AFailureInsideTheIniReadingRepairsAndEndsWithoutALogLine) {
  // A number beyond the whole-number range cannot be converted.
  writeSysInfo("SysInfo", "RunInfo", "99999999999");
  ModalDriver modal;
  modal.answer(kRepairNotice, vbOK, ModalDriver::Contains);
  EXPECT_THROW(Start(), ProgramEnd);
  EXPECT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(readSysInfo("SysInfo", "RegTimes"), "1");
  EXPECT_TRUE(errors.empty());
}
