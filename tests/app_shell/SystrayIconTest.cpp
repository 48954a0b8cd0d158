/*
 * Runs CSystrayIcon against a recorded shell, so its requests to the notification area can be
 * checked call by call. SetUp installs a callback that copies each request into calls and, while
 * refuse is set, turns it down with error 1400. The tests take an icon from Initialize through
 * show, property writes and hide, and compare its record and visible flag with that log. The last
 * test removes the callback and tries the desktop itself.
 */
#include <QApplication>
#include <QStyle>
#include <QWidget>

#include "AppShellFixture.h"

class SystrayIconTest : public AppShellTest {
 protected:
  struct ShellCall {
    quint32 op;
    quint32 flags;
    quint32 message;
    qint64 iconKey;
    QByteArray tip;
  };

  void SetUp() override {
    AppShellTest::SetUp();
    // The callback writes into the fixture. A tray local to a test body dies before the fixture
    // does, so the delete sent by its destructor still finds calls alive.
    CSystrayIcon::SetShellForTests([this](quint32 op, const CSystrayIcon::NotifyIconData& nid, qint32& lastError) {
      // Values are copied out because uFlags changes from one request to the next. Icons are kept
      // as cache keys, which copies of a QIcon share, since QIcon has no equality operator.
      calls.push_back({op, nid.uFlags, nid.uCallbackMessage, nid.hIcon.cacheKey(), nid.szTip});
      if (refuse) lastError = 1400;
      return !refuse;
    });
    iconA = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    iconB = QApplication::style()->standardIcon(QStyle::SP_TrashIcon);
  }

  std::vector<ShellCall> calls;
  bool refuse = false;
  QWidget window;
  QIcon iconA, iconB;
};

TEST_F(SystrayIconTest, InitializeFillsTheRecordAndSendsNothing) {
  CSystrayIcon tray;
  EXPECT_EQ(tray.Initialize(&window, iconA, QStringLiteral("记录管理"), 0x401), 0);
  const auto& nid = tray.Record();
  EXPECT_EQ(nid.cbSize, 88u);
  EXPECT_EQ(nid.hWnd, &window);
  EXPECT_EQ(nid.uID, 1u);
  // 7 is the message, icon and tip flags together: 1 + 2 + 4.
  EXPECT_EQ(nid.uFlags, 7u);
  EXPECT_EQ(nid.uCallbackMessage, 0x401u);
  EXPECT_EQ(tray.TipText(), QStringLiteral("记录管理"));
  EXPECT_FALSE(tray.Visible());
  EXPECT_TRUE(calls.empty());
}

TEST_F(SystrayIconTest, ShowAndHideSendOnlyWhenTheStateChanges) {
  CSystrayIcon tray;
  tray.Initialize(&window, iconA, QStringLiteral("tip"), 0x401);
  EXPECT_TRUE(tray.ShowIcon());
  EXPECT_FALSE(tray.ShowIcon()) << "already shown";
  EXPECT_TRUE(tray.Visible());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].op, CSystrayIcon::NIM_ADD);
  EXPECT_EQ(calls[0].flags, 7u);

  // SetVisible(false) leads to the same delete request as HideIcon; the HideIcon and Update after
  // it send nothing.
  tray.SetVisible(false);
  EXPECT_FALSE(tray.Visible());
  EXPECT_FALSE(tray.HideIcon()) << "already hidden";
  EXPECT_FALSE(tray.Update()) << "nothing to update while hidden";
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].op, CSystrayIcon::NIM_DELETE);
}

TEST_F(SystrayIconTest, PropertyWritesSendOneFieldWhileShownAndOnlyStoreWhileHidden) {
  CSystrayIcon tray;
  tray.Initialize(&window, iconA, QStringLiteral("tip"), 0x401);

  // Hidden: stored only; the next show carries the new icon.
  tray.SetIconHandle(iconB);
  EXPECT_TRUE(calls.empty());
  tray.ShowIcon();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].iconKey, iconB.cacheKey());

  // Shown: each write is one modify carrying that field's flag; the record's flags go back to 7.
  tray.SetIconHandle(iconA);
  tray.SetTipText(QStringLiteral("新提示"));
  tray.SetCallbackMessage(0x402);
  ASSERT_EQ(calls.size(), 4u);
  // In the order of the three setters above. calls[0] is the add from ShowIcon, hence the i + 1
  // below.
  const quint32 expectedFlags[] = {CSystrayIcon::NIF_ICON, CSystrayIcon::NIF_TIP, CSystrayIcon::NIF_MESSAGE};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[size_t(i + 1)].op, CSystrayIcon::NIM_MODIFY);
    EXPECT_EQ(calls[size_t(i + 1)].flags, expectedFlags[i]);
  }
  EXPECT_EQ(calls[3].message, 0x402u);
  // A flag left narrowed here would make the next add carry one field instead of three.
  EXPECT_EQ(tray.Record().uFlags, 7u);
}

TEST_F(SystrayIconTest, WithoutUpdateOnChangeWritesWaitForTheNextUpdate) {
  CSystrayIcon tray;
  tray.Initialize(&window, iconA, QStringLiteral("tip"), 0x401);
  tray.ShowIcon();
  tray.SetUpdateOnChange(false);
  tray.SetTipText(QStringLiteral("later"));
  tray.SetIconHandle(iconB);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_TRUE(tray.Update());
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].op, CSystrayIcon::NIM_MODIFY);
  EXPECT_EQ(calls[1].flags, 7u);
  EXPECT_EQ(calls[1].tip, QByteArray("later"));
  EXPECT_EQ(calls[1].iconKey, iconB.cacheKey());
}

TEST_F(SystrayIconTest, ARefusalRaisesNotifyErrorAndKeepsTheVisibleFlag) {
  CSystrayIcon tray;
  std::vector<qint32> errors;
  QObject::connect(&tray, &CSystrayIcon::NotifyError, [&](qint32 n) { errors.push_back(n); });
  tray.Initialize(&window, iconA, QStringLiteral("tip"), 0x401);
  refuse = true;
  EXPECT_FALSE(tray.ShowIcon());
  EXPECT_FALSE(tray.Visible());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], 1400);

  refuse = false;
  ASSERT_TRUE(tray.ShowIcon());
  refuse = true;
  EXPECT_FALSE(tray.HideIcon());
  EXPECT_TRUE(tray.Visible());
  EXPECT_FALSE(tray.Update());
  EXPECT_EQ(errors.size(), 3u);
  // The tray still counts as shown and sends a delete from its destructor. errors is declared
  // after tray and is already gone by then, so a refusal would have the connected lambda write to
  // a destroyed vector.
  refuse = false;
}

TEST_F(SystrayIconTest, TipIsCutToSixtyThreeCharactersAndToTheRecordsBytes) {
  // Both limits apply, 63 characters and 63 bytes. In the fourth case 62 + 2 bytes exceed 63, and
  // the one-byte b behind the wide character is dropped too, which leaves a plain prefix.
  const struct {
    QString tip;
    QString stored;
  } cases[] = {
      {QString(100, u'x'), QString(63, u'x')},
      {QString(63, u'y'), QString(63, u'y')},
      // Two bytes each in the Chinese code page: 31 characters fill 62 of the 63 bytes.
      {QString(40, QChar(0x6863)), QString(31, QChar(0x6863))},
      // A wide character that would straddle the limit is left out whole.
      {QString(62, u'a') + QStringLiteral("档b"), QString(62, u'a')},
      {QString(), QString()},
  };
  // One hidden tray serves all the cases, so the last one also shows that an empty tip replaces
  // the one before.
  CSystrayIcon tray;
  tray.Initialize(&window, iconA, QString(), 0x401);
  for (const auto& c : cases) {
    tray.SetTipText(c.tip);
    EXPECT_EQ(tray.TipText(), c.stored) << c.tip.toStdString();
    EXPECT_LE(tray.Record().szTip.size(), CSystrayIcon::kTipBytes - 1);
  }
}

TEST_F(SystrayIconTest, AVisibleIconIsRemovedWithItsObject) {
  {
    CSystrayIcon tray;
    tray.Initialize(&window, iconA, QStringLiteral("tip"), 0x401);
    tray.ShowIcon();
  }
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].op, CSystrayIcon::NIM_DELETE);
}

TEST_F(SystrayIconTest, ADesktopWithoutNotificationAreaRefusesWithAnErrorNumber) {
  CSystrayIcon::SetShellForTests({});
  // Where a notification area exists, the show could succeed and no error would be raised.
  if (QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "this desktop has a notification area";
  CSystrayIcon tray;
  std::vector<qint32> errors;
  QObject::connect(&tray, &CSystrayIcon::NotifyError, [&](qint32 n) { errors.push_back(n); });
  tray.Initialize(&window, iconA, QStringLiteral("tip"), 0x401);
  EXPECT_FALSE(tray.ShowIcon());
  EXPECT_FALSE(tray.Visible());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], CSystrayIcon::kErrNotSupported);
}
