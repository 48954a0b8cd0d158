// The module row, the user options and the machine identity.
#include <QDir>
#include <QFileInfo>

#include "StartupFixture.h"
#include "platform/os/mdlMachine.h"
#include "platform/db/DataLink.h"
#include "platform/os/MachineInfo.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlReg.h"
#include "system/mdlSystem.h"

namespace {

void OpenConfiguration(const TempInstall& install) {
  gDbSys = std::make_shared<DataLink>();
  gDbSys->DBSource = install.dataPath() + "/qxcfg.sys";
  ASSERT_TRUE(gDbSys->Open());
}

}  // namespace

TEST_F(StartupTest, InitBrandSetsTheModuleAndTheTitle) {
  mdlSoftParm::InitBrand();
  EXPECT_EQ(gSoftID, 17);
  EXPECT_EQ(gSoft.Caption, "人事档案管理系统");
  EXPECT_EQ(gBrandShort + gSoft.Caption, "启序人事档案管理系统");
  EXPECT_EQ(gBrandCorp, "启序软件");
  EXPECT_EQ(gBrandFolder, "启序软件");
  EXPECT_EQ(gHideBOM, 1);
  EXPECT_EQ(gShowRelPlan, 0);
}

TEST_F(StartupTest, SoftParmRowValuesAreConvertedAndGatedByTheContentVersion) {
  struct Case {
    const char* update;  // applied to module 17's row
    int cfgVer;
    const char* caption;
    int colorObjID;
    const char* dbidIndex;
  } cases[] = {
      {"Caption=Null, ColorObjID='12abc', DBIDIndex='d1', CheckList='c1'", 7, "", 12, "d1"},
      {"Caption='人事', ColorObjID='2.5', DBIDIndex='d1'", 7, "人事", 2, "d1"},
      {"ColorObjID=Null, DBIDIndex='d1'", 2, "人事档案管理系统", 0, ""},
  };
  const QString cfg = install.dataPath() + "/qxcfg.sys";
  const QString pristine = install.root() + "/qxcfg.pristine";
  ASSERT_TRUE(QFile::copy(cfg, pristine));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.update);
    ResetAll();
    QFile::remove(cfg);
    ASSERT_TRUE(QFile::copy(pristine, cfg));
    QFile(cfg).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    prepareDataFile("qxcfg.sys", {QStringLiteral("Update SoftParm Set ") + c.update + " Where SoftID=17"});
    mdlSoftParm::InitBrand();
    gSys.CfgVer = c.cfgVer;
    OpenConfiguration(install);
    mdlSoftParm::InitSoftParm();
    EXPECT_EQ(gSoft.Caption, c.caption);
    EXPECT_EQ(gSoft.ColorObjID, c.colorObjID);
    EXPECT_EQ(gSoft.DBIDIndex, c.dbidIndex);
    EXPECT_EQ(gSoft.StrGridListIndex, "0,17");
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(StartupTest, SoftParmFailuresAreLoggedAndEndTheProgram) {
  // Module 0: nothing is read and nothing ends.
  mdlSoftParm::InitSoftParm();
  EXPECT_TRUE(errors.empty());

  mdlSoftParm::InitBrand();
  EXPECT_THROW(mdlSoftParm::InitSoftParm(), ProgramEnd);  // no configuration database
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].source, "mdlSoftPram");
  EXPECT_EQ(errors[0].procedure, "InitSoftParm");
  EXPECT_EQ(errors[0].description, "gDbSys 错误数据库访问出错！17");

  OpenConfiguration(install);
  gSoftID = 99;  // a module without a row
  EXPECT_THROW(mdlSoftParm::InitSoftParm(), ProgramEnd);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1].description, "无法读取软件配置信息");

  gDbSys->Execute("Drop Table SoftParm");
  gSoftID = 17;
  EXPECT_THROW(mdlSoftParm::InitSoftParm(), ProgramEnd);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_TRUE(errors[2].description.startsWith("rs 为空 数据库访问出错！17"));
  EXPECT_TRUE(errors[2].description.contains("SoftParm"));
}

TEST_F(StartupTest, OptionsAreConvertedAsStoredAndBadNumbersKeepTheLastValue) {
  mdlSoftParm::InitBrand();
  mdlReg::InitRegKeys("SOFTWARE\\Tavrix\\qxrecords", "Postion", "Setting", "WzdFile", "RecentFile");
  mdlReg::SetSettingIni(install.file("Config.ini"));
  mdlReg::SaveSettingValue("KeyEnter", "2");
  mdlReg::SaveSettingValue("ShowRemind", "1");  // without the module number: no effect
  mdlReg::SaveSettingValue("RemindMinutes17", "2.5");
  mdlReg::SaveSettingValue("DftPriceType", "3.5abc");
  mdlSystem::LoadSysSetting(0);
  EXPECT_EQ(gSet.KeyEnter, 2);
  EXPECT_EQ(gSet.ShowRemind, 0);
  EXPECT_EQ(gSet.RemindMinutes, 2);  // halves go to the even number
  EXPECT_EQ(gSet.DftPriceType, 4);

  mdlReg::SaveSettingValue("KeyEnter", "yes");
  mdlReg::SaveSettingValue("AutoLog", "yes");
  mdlReg::SaveSettingValue("ShowRemind17", "1");
  mdlSystem::LoadSysSetting(0);
  EXPECT_EQ(gSet.KeyEnter, 2);  // not a number: the member keeps its value
  EXPECT_EQ(gSet.AutoLog, 0);   // no leading number: 0
  EXPECT_EQ(gSet.ShowRemind, 1);
  EXPECT_TRUE(errors.empty());  // neither is a message nor a log line

  // Only a failure of the last business option is logged.
  mdlReg::SaveSettingValue("UseFZUnit", "1e20");
  mdlSystem::LoadSysSetting(0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].source, "mdlMain.");
  EXPECT_EQ(errors[0].procedure, "LoadSysSetting");
}

// Finding the system's default printer loads the print support: the start-up does not ask it,
// and it is asked once, when a printer option without a stored name is first read.
TEST_F(StartupTest, TheDefaultPrinterIsAskedOnlyForAnOptionWithoutAStoredName) {
  int asked = 0;
  const PrinterOption::Lookup before = PrinterOption::SetDefaultLookup([&] {
    ++asked;
    return QStringLiteral("Office");
  });
  mdlSoftParm::InitBrand();
  mdlReg::InitRegKeys("SOFTWARE\\Tavrix\\qxrecords", "Postion", "Setting", "WzdFile", "RecentFile");
  mdlReg::SetSettingIni(install.file("Config.ini"));
  mdlReg::SaveSettingValue("PrinterDftNamePre", "Front");
  mdlSystem::LoadSysSetting(0);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(QString(gSet.PrinterDftNamePre), "Front");
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(QString(gSet.PrinterDftNameAfter), "Office");
  EXPECT_EQ(QString(gSet.PrinterDftNameAfter), "Office");
  EXPECT_EQ(asked, 1);
  // A name set in the program is kept as it is, also an empty one.
  gSet.PrinterDftNameAfter = QString();
  EXPECT_EQ(QString(gSet.PrinterDftNameAfter), "");
  EXPECT_EQ(asked, 1);
  PrinterOption::SetDefaultLookup(before);
}

TEST_F(StartupTest, ReloadKeepsTheWorkFolderWhenTheCorporateFolderHadToBeMade) {
  mdlSoftParm::InitBrand();
  mdlReg::InitRegKeys("SOFTWARE\\Tavrix\\qxrecords", "Postion", "Setting", "WzdFile", "RecentFile");
  mdlReg::SetSettingIni(install.file("Config.ini"));
  mdlSystem::LoadSysSetting(0);
  const QString work = gSet.DftPathWork;
  EXPECT_EQ(mdlReg::GetSettingValue("DftPathWork", "<none>").toString(), "<none>");

  const QString corp = install.root() + "/corp";
  mdlReg::SaveSettingValue("DftPathCorp", corp);
  mdlSystem::LoadSysSetting(0);
  EXPECT_TRUE(QFileInfo(corp).isDir());
  EXPECT_EQ(mdlReg::GetSettingValue("DftPathWork", "<none>").toString(), work);
}

TEST_F(StartupTest, MachineIdentity) {
  EXPECT_EQ(mdlMachine::GetLoginUserName(), "tester");
  qunsetenv("USER");
  EXPECT_FALSE(mdlMachine::GetLoginUserName().isEmpty());  // from the password database

  EXPECT_EQ(mdlMachine::GetHostIP(QString()), MachineInfo::FirstIPv4());
  EXPECT_EQ(mdlMachine::GetHostIP("  localhost  "), "127.0.0.1");
  EXPECT_EQ(mdlMachine::GetHostIP("10.1.2.3"), "10.1.2.3");
  // A label longer than 63 characters cannot be resolved (and is refused before any query).
  EXPECT_EQ(mdlMachine::GetHostIP(QString(64, QChar('x')) + ".invalid"), "");

  EXPECT_EQ(mdlMachine::GetLocalComputerName(), MachineInfo::ComputerName().left(255));
}
