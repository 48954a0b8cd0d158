/*
 * Exercises the mdlSystem calls that start something outside the program (web addresses, the help
 * file, the tool program, calculator, editor, configured externals) and the two that dress a
 * toolbar. Launch requests end in the fixture's launcher, which records them in launches and
 * answers with launcherAnswer, so a test plays a refused start by setting that flag to false. The
 * list grows through a test unless cleared, and expected sizes count on that. Expected message
 * boxes are registered with a ModalDriver before the call that shows them. Tool files are made
 * inside the temporary installation, since their presence decides between a launch and a message.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "AppShellFixture.h"
#include "system/mdlShell.h"
#include "common/AppInfo.h"
#include "support/ModalDriver.h"
#include "system/mdlSystem.h"

namespace {

// PATH pointed at one folder for the test's lifetime.
class ScopedPath {
 public:
  // The initializer saves the old value before the body overwrites it. PATH is replaced, not
  // extended, so programs installed on the machine cannot influence a lookup.
  explicit ScopedPath(const QString& folder) : old_(qgetenv("PATH")) { qputenv("PATH", folder.toLocal8Bit()); }
  // Runs also when a failing ASSERT leaves the test early, so later tests get their PATH back.
  ~ScopedPath() { qputenv("PATH", old_); }

 private:
  QByteArray old_;
};

// Makes a stub that counts as a program through its owner execute bit; a file written with
// writeFile gets no such bit, and the externals test relies on the difference.
bool makeProgram(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write("#!/bin/sh\n");
  f.close();
  return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class LaunchersTest : public AppShellTest {};

TEST_F(LaunchersTest, GoWebUrlOpensTheTrimmedAddressAndWritesItBack) {
  QString url = QStringLiteral("  http://www.example.com/notice  ");
  mdlSystem::GoWebURL(url);
  EXPECT_EQ(url, QStringLiteral("http://www.example.com/notice"));
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].what, QStringLiteral("http://www.example.com/notice"));

  QString mail = QStringLiteral("mailto:support@example.com ");
  mdlSystem::GoWebURL(mail);
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_EQ(launches[1].what, QStringLiteral("mailto:support@example.com"));
  // overrideCursor() is null only when every setOverrideCursor has been matched by a restore.
  EXPECT_FALSE(QApplication::overrideCursor()) << "the busy pointer must be put back";
}

TEST_F(LaunchersTest, GoWebUrlLogsAnAddressTheDesktopRefusesAndShowsNothing) {
  std::vector<ErrorRecord> logged;
  SetErrorSink([&](const ErrorRecord& r) { logged.push_back(r); });
  launcherAnswer = false;
  QString url = QStringLiteral("http://unreachable.example ");
  mdlSystem::GoWebURL(url);  // the strict modal handler fails the test on any box
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].source, QStringLiteral("mdlSystem"));
  EXPECT_EQ(logged[0].procedure, QStringLiteral("GoWebURL"));
  // The logged context is the trimmed address, without the trailing blank passed in.
  EXPECT_EQ(logged[0].context, QStringLiteral("http://unreachable.example"));
  EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(LaunchersTest, HelpFileMissingNamesTheFullPathBuiltFromTheTitle) {
  SetAppTitle(QStringLiteral("启序zazuzuzi"));
  // The file name is the title plus a fixed ending, in the program folder. It is not created here,
  // which is what leads to the message.
  const QString expected = install.file(QStringLiteral("启序zazuzuzi软件操作手册.html"));
  EXPECT_EQ(mdlSystem::HelpFilePath(), expected);
  ModalDriver modal;
  modal.answer(QStringLiteral("无法显示帮助文件[") + expected + QStringLiteral("]，该工程没有相关联的帮助。"), vbOK);
  mdlSystem::ShowHelpFile();
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbInformation);
  EXPECT_EQ(modal.shown()[0].title, QStringLiteral("启序zazuzuzi"));
  EXPECT_TRUE(launches.empty());
}

TEST_F(LaunchersTest, HelpFilePresentOpensInTheBrowserAndARefusalIsTold) {
  SetAppTitle(QStringLiteral("启序zazuzuzi"));
  ASSERT_TRUE(writeFile(mdlSystem::HelpFilePath(), "<html><body>help</body></html>"));
  mdlSystem::ShowHelpFile();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_TRUE(launches[0].what.startsWith(QStringLiteral("file://")));
  // Compared after decoding, because a URL may hold the Chinese file name and blanks in
  // percent-encoded form.
  EXPECT_EQ(QUrl(launches[0].what).toLocalFile(), mdlSystem::HelpFilePath());

  // The launcher reads this member at each call, so the change takes effect from the next request
  // on.
  launcherAnswer = false;
  ModalDriver modal;
  modal.answer(QStringLiteral("无法打开帮助文件["), vbOK, ModalDriver::Contains);
  mdlSystem::ShowHelpFile();
  EXPECT_EQ(modal.shown().size(), 1u);
}

TEST_F(LaunchersTest, ToolProgramModesByCommand) {
  ASSERT_TRUE(makeProgram(install.file(QStringLiteral("ZoZado.exe"))));
  const struct {
    qint32 id;
    // The arguments do not follow the order of the IDs: 1028 gives "4" while 1030 gives "3", so
    // the mode cannot be had by subtracting an offset.
    const char* arg;
  } cases[] = {{1104, "1"}, {1027, "2"}, {1030, "3"}, {1028, "4"}, {1160, "5"}};
  for (const auto& c : cases) {
    // Cleared for each ID, so that launches[0] belongs to the call just made.
    launches.clear();
    mdlSystem::RunZoZado(c.id);
    ASSERT_EQ(launches.size(), 1u) << c.id;
    EXPECT_EQ(launches[0].what, install.file(QStringLiteral("ZoZado.exe")));
    EXPECT_EQ(launches[0].args, QStringList{QString::fromLatin1(c.arg)}) << c.id;
  }
  launches.clear();
  mdlSystem::RunZoZado(1020);
  EXPECT_TRUE(launches.empty());
}

TEST_F(LaunchersTest, ToolProgramMissingIsToldAndNothingStarts) {
  const QString path = install.file(QStringLiteral("ZoZado.exe"));
  ModalDriver modal;
  modal.answer(QStringLiteral("文件[") + path + QStringLiteral("]丢失，请重装或者修复后再运行！"), vbOK);
  mdlSystem::RunZoZado(1027);
  EXPECT_TRUE(launches.empty());
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);

  // An ID that is not a tool command does nothing at all, tool or no tool.
  mdlSystem::RunZoZado(1020);
  EXPECT_EQ(modal.shown().size(), 1u);
}

TEST_F(LaunchersTest, ToolProgramInAFolderWithBlanksGetsItsArgumentIntact) {
  const QString folder = install.file(QStringLiteral("my tools"));
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(makeProgram(folder + QStringLiteral("/ZoZado.exe")));
  AppInfo::SetPath(folder);
  mdlSystem::RunZoZado(1030);
  // Put back ahead of the first ASSERT after the call, since a failing ASSERT returns at once and
  // would skip it.
  AppInfo::SetPath(install.appPath());
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].what, folder + QStringLiteral("/ZoZado.exe"));
  // The blank in the folder must not split the path: it stays whole in what, and the mode is the
  // single argument.
  EXPECT_EQ(launches[0].args, QStringList{QStringLiteral("3")});
}

TEST_F(LaunchersTest, ARefusedStartIsTold) {
  // The program exists, so the message comes from the launcher's refusal and not from the
  // missing-file check.
  ASSERT_TRUE(makeProgram(install.file(QStringLiteral("ZoZado.exe"))));
  launcherAnswer = false;
  ModalDriver modal;
  modal.answer(QStringLiteral("程序[") + install.file(QStringLiteral("ZoZado.exe")) + QStringLiteral("]无法启动！"), vbOK);
  mdlSystem::RunZoZado(1104);
  EXPECT_EQ(modal.shown().size(), 1u);
}

TEST_F(LaunchersTest, CalculatorAndEditorStartTheFirstProgramFoundInPath) {
  const QString bin = install.file(QStringLiteral("bin"));
  ASSERT_TRUE(QDir().mkpath(bin));
  ScopedPath path(bin);
  // Only later entries of each list are present: the first one found wins.
  ASSERT_TRUE(makeProgram(bin + QStringLiteral("/xcalc")));
  // Made after xcalc yet expected to win, so the order of the program list decides, not the order
  // of creation.
  ASSERT_TRUE(makeProgram(bin + QStringLiteral("/mate-calc")));
  ASSERT_TRUE(makeProgram(bin + QStringLiteral("/mousepad")));
  mdlSystem::RunCalc();
  mdlSystem::RunNotepad();
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_EQ(launches[0].what, bin + QStringLiteral("/mate-calc"));
  EXPECT_TRUE(launches[0].args.isEmpty());
  EXPECT_EQ(launches[1].what, bin + QStringLiteral("/mousepad"));
}

TEST_F(LaunchersTest, NoCalculatorInstalledSaysWhichWereLookedFor) {
  const QString bin = install.file(QStringLiteral("empty-bin"));
  ASSERT_TRUE(QDir().mkpath(bin));
  ScopedPath path(bin);
  ModalDriver modal;
  // Built from CalculatorPrograms(), so a change to that list needs no change here.
  modal.answer(QStringLiteral("系统中没有找到计算器程序（") + mdlSystem::CalculatorPrograms().join(QStringLiteral("、")) +
                   QStringLiteral("），请先安装其中一个！"),
               vbOK);
  modal.answer(QStringLiteral("系统中没有找到文本编辑器程序（"), vbOK, ModalDriver::Contains);
  mdlSystem::RunCalc();
  mdlSystem::RunNotepad();
  EXPECT_TRUE(launches.empty());
}

TEST_F(LaunchersTest, ConfiguredExternalPrograms) {
  ASSERT_TRUE(QDir().mkpath(install.file(QStringLiteral("tools"))));
  ASSERT_TRUE(makeProgram(install.file(QStringLiteral("tools/viewer"))));
  ASSERT_TRUE(writeFile(install.file(QStringLiteral("readme.txt")), "text"));
  // The slot is the command ID less 1650, so 1651 runs ExternExe[1]. The part before "|" is the
  // path: a relative one is resolved against the program folder and its backslash becomes a slash.
  gSet.ExternExe[1] = QStringLiteral("tools\\viewer|看图");                                 // relative, "\" written
  gSet.ExternExe[2] = QStringLiteral("\"") + install.file(QStringLiteral("readme.txt")) + QStringLiteral("\"|说明");
  gSet.ExternExe[3] = QString();                                                            // unset
  gSet.ExternExe[4] = QStringLiteral("/no/such/program|缺失");

  mdlSystem::RunExternExe(1651);
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].what, install.file(QStringLiteral("tools/viewer")));
  EXPECT_TRUE(launches[0].args.isEmpty());

  mdlSystem::RunExternExe(1652);  // a document opens with the desktop
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_TRUE(launches[1].what.startsWith(QStringLiteral("file://")));
  EXPECT_TRUE(launches[1].what.endsWith(QStringLiteral("/readme.txt")));

  mdlSystem::RunExternExe(1653);  // empty: nothing
  mdlSystem::RunExternExe(1650);  // outside 1651..1655: nothing
  mdlSystem::RunExternExe(1656);
  EXPECT_EQ(launches.size(), 2u);

  ModalDriver modal;
  // The message names the path alone, without "|" and the text behind it.
  modal.answer(QStringLiteral("外部程序[/no/such/program]不存在，请检查 SysInfo.ini 中的设置！"), vbOK);
  mdlSystem::RunExternExe(1654);
  EXPECT_EQ(launches.size(), 2u);
}

TEST_F(LaunchersTest, IconSizeByIndexIsStoredAndReadBackAtTheNextStart) {
  const struct {
    int index;
    int pixels;
  } cases[] = {{0, 16}, {1, 24}, {2, 32}};
  for (const auto& c : cases) {
    // A fresh bar for each index, so no size is left over from the previous round.
    QToolBar bar;
    bar.addAction(QStringLiteral("增加"));
    mdlSystem::SetIconSize(&bar, c.index);
    EXPECT_EQ(bar.iconSize(), QSize(c.pixels, c.pixels)) << c.index;
    EXPECT_EQ(bar.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(gSet.ShowIconSize, c.index);
    EXPECT_EQ(storedOption(QStringLiteral("ShowIconSize")), QString::number(c.index));
  }

  // Any other index leaves the size, and is still stored.
  QToolBar bar;
  bar.setIconSize(QSize(24, 24));
  mdlSystem::SetIconSize(&bar, 3);
  EXPECT_EQ(bar.iconSize(), QSize(24, 24));
  EXPECT_EQ(storedOption(QStringLiteral("ShowIconSize")), QStringLiteral("3"));

  // Without a toolbar the choice is still kept.
  mdlSystem::SetIconSize(nullptr, 1);
  EXPECT_EQ(storedOption(QStringLiteral("ShowIconSize")), QStringLiteral("1"));
  // Overwrites the value in memory, so that the 1 expected below can only come from the stored
  // option.
  gSet.ShowIconSize = 0;
  mdlSystem::LoadSysSetting(0);
  EXPECT_EQ(gSet.ShowIconSize, 1);
}

TEST_F(LaunchersTest, ToolbarIconsByButtonKey) {
  QToolBar bar;
  QAction* add = bar.addAction(QStringLiteral("增加"));
  add->setObjectName(QStringLiteral("Add"));
  QAction* save = bar.addAction(QStringLiteral("保存"));
  save->setObjectName(QStringLiteral("actSave"));
  save->setProperty("Key", QStringLiteral("save"));  // the key property wins over the name
  QAction* sep = bar.addSeparator();
  QAction* noKey = bar.addAction(QStringLiteral("无键"));
  // Fetched once and shared: copies of one QIcon keep the same cacheKey, which lets the check
  // below prove the icon was not replaced.
  const QIcon own = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
  noKey->setIcon(own);
  QAction* unknown = bar.addAction(QStringLiteral("未知"));
  unknown->setObjectName(QStringLiteral("NoPictureForThis"));
  // Given a picture first, so that the null icon expected later shows it was removed and not
  // merely never set.
  unknown->setIcon(own);

  mdlSystem::InitToolBarIcons(&bar);
  EXPECT_FALSE(add->icon().isNull());
  EXPECT_FALSE(save->icon().isNull());
  EXPECT_TRUE(sep->icon().isNull());
  EXPECT_EQ(noKey->icon().cacheKey(), own.cacheKey()) << "a button without a key is left alone";
  EXPECT_TRUE(unknown->icon().isNull()) << "a key without a picture keeps no image";
  // A null toolbar must be accepted; the check is simply that the call returns.
  mdlSystem::InitToolBarIcons(nullptr);
}
