// The update timer (reminder ticks, the daily page) and the forced-logout watchdog.
#include <QDate>
#include <QTimer>

#include "app_main/MainFixture.h"
#include "common/Vb.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlReg.h"

TEST_F(MainWindowTest, ReminderTicks) {
  struct Case {
    int showRemind, minutesFlag, minutes;
    QList<int> dueTicks;  // among ticks 1 to 12
  } cases[] = {
      {0, 0, 10, {}},
      {1, 0, 10, {1}},
      {1, 1, 5, {1, 5, 10}},
      {0, 1, 5, {5, 10}},  // due, though the reminder view itself then shows nothing
      {1, 1, 0, {1}},      // no interval: no division by zero
      {1, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
  };
  for (const Case& c : cases) {
    gSet.ShowRemind = c.showRemind;
    gSet.ShowRemindMinutesFlag = c.minutesFlag;
    gSet.RemindMinutes = c.minutes;
    QList<int> due;
    for (int n = 1; n <= 12; ++n)
      if (frmMainWindow::IsRemindTick(n)) due << n;
    EXPECT_EQ(due, c.dueTicks) << c.showRemind << c.minutesFlag << c.minutes;
  }
}

TEST_F(MainWindowTest, TheThirdTickOpensTheHomePageOnceADay) {
  const QString today = vb::FormatDateYMD(QDateTime::currentDateTime());
  const QString tomorrow = vb::FormatDateYMD(QDateTime::currentDateTime().addDays(1));
  struct Case {
    QString stored;  // "" = never opened
    bool opens;
  } cases[] = {{"", true}, {today, false}, {tomorrow, true}, {"不是日期", true}};
  gSys.Url = QStringLiteral("http://intranet.local");  // set by an administrator (none is shipped)
  for (const Case& c : cases) {
    mdlReg::SaveSettingValue("ShowDate", c.stored.isEmpty() ? QStringLiteral("2010-10-01") : c.stored);
    launches.clear();
    frmMainWindow m;
    for (int i = 0; i < 5; ++i) m.timUpdate_Timer();
    EXPECT_EQ(m.UpdateTickCount(), 5);
    ASSERT_EQ(launches.size(), c.opens ? 1u : 0u) << c.stored.toStdString();
    if (c.opens) {
      EXPECT_EQ(launches[0].what, gSys.Url);
    }
    EXPECT_EQ(mdlReg::GetSettingValue("ShowDate", "").toString(),
              c.opens ? today : c.stored);
  }
}

TEST_F(MainWindowTest, WatchdogActsOnlyOnALoggedInServerLogin) {
  // Not logged in, or stand-alone: nothing happens (an unanswered box would fail the test).
  gSys.DBType = 1;
  main().timDog_Timer();
  gSys.DBType = 0;
  logIn();
  main().timDog_Timer();

  // Server mode: the same user logged in later from another address.
  gSys.DBType = 1;
  gSys.ComputerIP = "10.0.0.1";
  const QString later =
      QDateTime::currentDateTime().addSecs(60).toString("yyyy-MM-dd HH:mm:ss");
  ASSERT_TRUE(gSys.DB->Execute(
      "Insert Into Sys_Log (BillCode, Action, Operation, LoginUserName, ComputerName, ComputerIP, "
      "Resultion) Values ('" + later + "', 'Login', '登陆', 'Admin', 'PC-2', '10.0.0.2', '1')"));
  ModalDriver modal;
  modal.answer("系统检测到用户名【Admin】,在IP=[10.0.0.2]上登录！您将被迫下线！", vbOK);
  EXPECT_THROW(main().timDog_Timer(), ProgramEnd);
  EXPECT_EQ(rows("Select Resultion From Sys_Log Where BillCode='" + gSys.StartTime + "'"),
            QStringList{"0"});
}
