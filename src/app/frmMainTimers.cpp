// The main window's two minute timers: the update timer (reminders, the maker's page once a
// day) and the watchdog that ends this run when the same user has logged in elsewhere later.
#include <QDate>
#include <QDateTime>

#include "app/frmMain.h"
#include "system/mdlShell.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "system/RemindLink.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlLogin.h"
#include "system/mdlReg.h"

namespace {

// The tick at which the maker's page is opened (once a day).
constexpr int kWebPageTick = 3;

}  // namespace

bool frmMainWindow::IsRemindTick(int n) {
  if (gSet.ShowRemind == 1 && n == 1) return true;
  return gSet.ShowRemindMinutesFlag == 1 && gSet.RemindMinutes != 0 && n > 1 &&
         n % gSet.RemindMinutes == 0;
}

void frmMainWindow::timUpdate_Timer() {
  ++updateTicks_;
  const int n = updateTicks_;
  if (IsRemindTick(n) && RemindServices().ShowRemind)
    ErrorTrap(QStringLiteral("frmMain"), QStringLiteral("timUpdate_Timer"), [] { RemindServices().ShowRemind(); });
  if (n != kWebPageTick) return;
  ResumeNext([] {
    const QVariant shown = mdlReg::GetSettingValue(QStringLiteral("ShowDate"),
                                                   QStringLiteral("2010-10-01"));
    bool ok = false;
    const QDateTime last = vb::CDate(shown, &ok);
    const QDateTime today = QDateTime(QDate::currentDate(), QTime(0, 0));
    // A stored text that is no date counts as another day.
    if (ok && vb::DateDiff(QStringLiteral("d"), last, today) == 0) return;
    QString url = gSys.Url;
    // No address set (the shipped default): there is no page to show.
    if (url.trimmed().isEmpty()) return;
    ResumeNext([&] { mdlSystem::GoWebURL(url); });
    mdlReg::SaveSettingValue(QStringLiteral("ShowDate"), vb::FormatDateYMD(today));
  });
}

void frmMainWindow::timDog_Timer() {
  if (!loggedIn_ || gSys.DBType == 0) return;
  bool stillValid = true;
  ResumeNext([&] { stillValid = mdlSystem::CheckForcedOffline(QString(), QString()); });
  if (stillValid) return;
  ResumeNext([] { mdlSystem::SetLoginResult(gSys.UserName, 0); });
  EndProgram(0);
}
