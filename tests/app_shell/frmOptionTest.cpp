/*
 * Clicks through the options window frmOption and checks where a choice lands: in the live skin
 * and theme, in gSet, or in the stored options. The window reads gSet when it is constructed, so a
 * test sets its starting values first. Skins come from the installation's Skin folder:
 * frmOptionTest writes two small ones there, ShippedSkinOptionTest copies the real ones. OK and
 * Apply put the selection into effect and store it, Cancel does neither, and the theme, colour and
 * skin option controls act at once.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "AppShellFixture.h"
#include "app/frmOption.h"
#include "system/mdlSystem.h"

// The options window over a "Skin" folder with two skins; the first repeats a colour name.
class frmOptionTest : public AppShellTest {
 protected:
  void SetUp() override {
    AppShellTest::SetUp();
    const QString dir = install.file(QStringLiteral("Skin"));
    ASSERT_TRUE(QDir().mkpath(dir));
    // A section name such as LargeBlue is what the skin framework reports as loaded; the window
    // finds it by its pair of ColorScheme and FontSize.
    ASSERT_TRUE(writeFile(dir + QStringLiteral("/a.skin"),
                          "[Skin]\nName=Alpha\n"
                          "[NormalBlue]\nColorScheme=Blue\nFontSize=NormalSize\n"
                          "[LargeBlue]\nColorScheme=Blue\nFontSize=LargeSize\n"
                          "[NormalRed]\nColorScheme=Red\nFontSize=NormalSize\n"));
    ASSERT_TRUE(writeFile(dir + QStringLiteral("/a.qss"), "QLabel#alpha { color: blue; }\n"));
    ASSERT_TRUE(writeFile(dir + QStringLiteral("/b.skin"),
                          "[Skin]\nName=Beta\n[Green]\nColorScheme=Green\nFontSize=NormalSize\n"));
    ASSERT_TRUE(writeFile(dir + QStringLiteral("/b.qss"), "QLabel#beta { color: green; }\n"));
    // SkinType 0 lists the skins of the folder, 1 the widget styles and 2 none; SkinFile is the
    // row in that list, so this starts on Alpha.
    gSet.SkinType = 0;
    gSet.SkinFile = 0;
    gSet.VisualTheme = 2;
    gSet.SysFontSize = QStringLiteral("NormalSize");
  }

  static QStringList items(const QComboBox* box) {
    QStringList l;
    for (int i = 0; i < box->count(); ++i) l << box->itemText(i);
    return l;
  }

  static QStringList items(const QListWidget* list) {
    QStringList l;
    for (int i = 0; i < list->count(); ++i) l << list->item(i)->text();
    return l;
  }

  SkinFramework& skin() { return SkinFramework::Instance(); }
};

TEST_F(frmOptionTest, OpensWithTheStoredChoices) {
  gSet.SkinFile = 0;
  gSet.SysFontSize = QStringLiteral("LargeSize");
  gSet.SkinSaveToolBar = 1;
  gSet.VisualTheme = 1;
  frmOption frm;
  EXPECT_EQ(frm.windowTitle(), QStringLiteral("界面方案"));
  EXPECT_TRUE(frm.optLocalSkins->isChecked());
  EXPECT_EQ(items(frm.lstSkins), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
  EXPECT_EQ(frm.lstSkins->currentRow(), 0);
  // A colour name that several schemes share is listed once; both lists open at their first entry.
  EXPECT_EQ(items(frm.cboColorScheme), (QStringList{QStringLiteral("Blue"), QStringLiteral("Red")}));
  EXPECT_EQ(items(frm.cboFontSize), (QStringList{QStringLiteral("NormalSize"), QStringLiteral("LargeSize")}));
  EXPECT_EQ(frm.cboColorScheme->currentIndex(), 0);
  EXPECT_EQ(frm.cboFontSize->currentIndex(), 0);
  // Not the list checked above: cmbFontSize carries SysFontSize, while cboFontSize offers the
  // sizes of the selected skin and is stored as SkinFontSize.
  EXPECT_EQ(frm.cmbFontSize->currentText(), QStringLiteral("LargeSize"));
  EXPECT_TRUE(frm.chkSaveToolBar->isChecked());
  EXPECT_TRUE(frm.optCommandBarTheme[1]->isChecked());
  // Opening applies the stored theme before anything is clicked.
  EXPECT_EQ(mdlSkin::CommandBarsVisualTheme(), 1);
  for (QCheckBox* c : {frm.chkApplyColors, frm.chkApplyMetrics, frm.chkApplyFrameSkin}) EXPECT_TRUE(c->isChecked());
  EXPECT_FALSE(skin().IsSkinLoaded()) << "opening the window loads no skin";
}

TEST_F(frmOptionTest, OpensWithoutSkinAndAnEmptyListForSkinTypeTwo) {
  gSet.SkinType = 2;
  frmOption frm;
  EXPECT_TRUE(frm.optSkinType->isChecked());
  EXPECT_EQ(frm.lstSkins->count(), 0);
  EXPECT_EQ(frm.cboColorScheme->count(), 0);
}

TEST_F(frmOptionTest, AStoredPositionBeyondTheListSelectsNothing) {
  gSet.SkinFile = 5;
  frmOption frm;
  EXPECT_EQ(frm.lstSkins->count(), 2);
  // Qt's value for no current row. Without a selected skin there are no schemes to offer, so the
  // colour list stays empty too.
  EXPECT_EQ(frm.lstSkins->currentRow(), -1);
  EXPECT_EQ(frm.cboColorScheme->count(), 0);
}

TEST_F(frmOptionTest, OkPutsTheChosenSkinOnAndStoresEveryOption) {
  // Nothing below clicks a theme button: the 4 is applied on opening, and OK stores it.
  gSet.VisualTheme = 4;
  frmOption frm;
  frm.show();
  frm.lstSkins->setCurrentRow(0);
  frm.cboColorScheme->setCurrentIndex(frm.cboColorScheme->findText(QStringLiteral("Blue")));
  frm.cboFontSize->setCurrentIndex(frm.cboFontSize->findText(QStringLiteral("LargeSize")));
  frm.cmbFontSize->setCurrentIndex(frm.cmbFontSize->findText(QStringLiteral("MiddleSize")));
  // A click toggles, so this box goes on, and the frame box below, ticked on opening, goes off and
  // ends up as SkinOption0 = 0.
  frm.chkSaveToolBar->click();
  frm.chkApplyFrameSkin->click();  // acts at once, and is stored
  frm.cmdOK->click();

  EXPECT_FALSE(frm.isVisible()) << "OK closes the window";
  EXPECT_TRUE(skin().IsSkinLoaded());
  EXPECT_EQ(skin().LoadedIniName(), QStringLiteral("LargeBlue"));
  EXPECT_EQ(skin().ApplyOptions() & SkinFramework::xtpSkinApplyFrame, 0);
  EXPECT_EQ(mdlSkin::CommandBarsVisualTheme(), 4);

  const struct {
    const char* name;
    const char* value;
  } expected[] = {{"SkinType", "0"},        {"SkinFile", "0"},         {"SkinColor", "Blue"},
                  {"SkinFontSize", "LargeSize"}, {"SysFontSize", "MiddleSize"}, {"SkinOption0", "0"},
                  {"SkinOption1", "1"},     {"SkinOption2", "1"},      {"SkinSaveToolBar", "1"},
                  {"VisualTheme", "4"}};
  for (const auto& e : expected)
    EXPECT_EQ(storedOption(QString::fromLatin1(e.name)), QString::fromLatin1(e.value)) << e.name;

  // The running program reads them again.
  EXPECT_EQ(gSet.SkinColor, QStringLiteral("Blue"));
  EXPECT_EQ(gSet.SkinFontSize, QStringLiteral("LargeSize"));
  EXPECT_EQ(gSet.SysFontSize, QStringLiteral("MiddleSize"));
  EXPECT_EQ(gSet.SkinSaveToolBar, 1);

  // The next start shows the same skin.
  mdlSkin::ResetSkinState();
  QWidget main;
  mdlSkin::LoadSkin(&main);
  EXPECT_EQ(skin().LoadedIniName(), QStringLiteral("LargeBlue"));
  EXPECT_EQ(mdlSkin::CommandBarsVisualTheme(), 4);
}

TEST_F(frmOptionTest, ApplyWithACombinationNoSchemeHasRemovesTheSkinAndStaysOpen) {
  // A skin has to be on before its removal can be seen. It is Beta's, yet the window lists Alpha's
  // colours, because it follows gSet.SkinFile and not the loaded skin.
  ASSERT_TRUE(skin().LoadSkin(install.file(QStringLiteral("Skin/b.skin")), QStringLiteral("Green")));
  frmOption frm;
  frm.show();
  frm.cboColorScheme->setCurrentIndex(frm.cboColorScheme->findText(QStringLiteral("Red")));
  // Alpha has Red only with NormalSize, so Red with LargeSize matches no scheme; the choice is
  // stored all the same.
  frm.cboFontSize->setCurrentIndex(frm.cboFontSize->findText(QStringLiteral("LargeSize")));
  frm.cmdApply->click();
  EXPECT_TRUE(frm.isVisible());
  EXPECT_FALSE(skin().IsSkinLoaded());
  EXPECT_EQ(storedOption(QStringLiteral("SkinColor")), QStringLiteral("Red"));
}

TEST_F(frmOptionTest, NoSkinRemovesTheSkinAndStoresTypeTwo) {
  ASSERT_TRUE(skin().LoadSkin(install.file(QStringLiteral("Skin/b.skin")), QStringLiteral("Green")));
  frmOption frm;
  frm.show();
  frm.optSkinType->click();
  frm.cmdApply->click();
  EXPECT_FALSE(skin().IsSkinLoaded());
  EXPECT_EQ(storedOption(QStringLiteral("SkinType")), QStringLiteral("2"));
  EXPECT_EQ(gSet.SkinType, 2);
}

TEST_F(frmOptionTest, SwitchingToSystemSkinsListsTheWidgetStyles) {
  frmOption frm;
  frm.optSystemSkins->click();
  EXPECT_EQ(frm.lstSkins->count(), frm.Skins().size());
  // The available styles depend on the platform and the Qt build, so the count is compared with
  // ListSkins(1) and not with a number.
  EXPECT_EQ(frm.lstSkins->count(), mdlSkin::ListSkins(1).size());
  EXPECT_EQ(frm.cboColorScheme->count(), 0) << "nothing chosen yet";
  frm.lstSkins->setCurrentRow(0);
  EXPECT_EQ(items(frm.cboColorScheme), QStringList{QStringLiteral("Standard")});
}

TEST_F(frmOptionTest, ChoosingASkinAndCancellingChangesNothing) {
  frmOption frm;
  frm.show();
  frm.lstSkins->setCurrentRow(1);
  EXPECT_EQ(items(frm.cboColorScheme), QStringList{QStringLiteral("Green")});
  frm.cmdCancel->click();
  EXPECT_FALSE(frm.isVisible());
  EXPECT_FALSE(skin().IsSkinLoaded());
  EXPECT_EQ(storedOption(QStringLiteral("SkinFile")), QStringLiteral("<missing>"));
}

TEST_F(frmOptionTest, ColourButtonsActAtOnceButAreNotStored) {
  frmOption frm;
  frm.optOlive->click();
  EXPECT_EQ(mdlSkin::GlobalColorTheme(), 2);
  EXPECT_EQ(mdlSkin::CommandBarsVisualTheme(), 2);
  EXPECT_TRUE(qApp->styleSheet().contains(QLatin1String("#b7c691")));
  // SetUp put theme 2 in gSet and opening applied it; the colour button leaves that choice alone.
  EXPECT_EQ(gSet.VisualTheme, 2);
  EXPECT_TRUE(frm.optCommandBarTheme[2]->isChecked()) << "the theme choice stays";

  // A theme button also moves the colour chosen above from 2 to 6 and writes gSet right away; the
  // stored option is still missing.
  frm.optCommandBarTheme[0]->click();
  EXPECT_EQ(gSet.VisualTheme, 0);
  EXPECT_EQ(mdlSkin::GlobalColorTheme(), 6);
  EXPECT_EQ(mdlSkin::CommandBarsVisualTheme(), 0);
  EXPECT_EQ(storedOption(QStringLiteral("VisualTheme")), QStringLiteral("<missing>"));
}

TEST_F(frmOptionTest, SkinOptionBoxesSwitchTheirBitsAtOnce) {
  frmOption frm;
  const struct {
    QCheckBox* box;
    int bit;
  } cases[] = {{frm.chkApplyColors, 4}, {frm.chkApplyFrameSkin, 2}, {frm.chkApplyMetrics, 1}};
  // The boxes start ticked, so the first click clears the bit and the second sets it again. The
  // mask looks at that bit alone, for instance 4 for the colours.
  for (const auto& c : cases) {
    c.box->click();
    EXPECT_EQ(skin().ApplyOptions() & c.bit, 0) << c.bit;
    c.box->click();
    EXPECT_EQ(skin().ApplyOptions() & c.bit, c.bit) << c.bit;
  }
  // The skin's size list can be used only while its metrics are applied.
  frm.chkApplyMetrics->click();
  EXPECT_FALSE(frm.cboFontSize->isEnabled());
  frm.chkApplyMetrics->click();
  EXPECT_TRUE(frm.cboFontSize->isEnabled());
}

// The skins the program ships, in the installation's "Skin" folder as the build puts them.
class ShippedSkinOptionTest : public AppShellTest {
 protected:
  void SetUp() override {
    AppShellTest::SetUp();
    const QString dir = install.file(QStringLiteral("Skin"));
    ASSERT_TRUE(QDir().mkpath(dir));
    const QDir shipped(QStringLiteral(QX_TEST_SOURCE_DIR "/../skins"));
    const QStringList files = shipped.entryList({QStringLiteral("*.skin"), QStringLiteral("*.qss")}, QDir::Files);
    // An empty or misplaced source folder would otherwise let the copy loop pass without copying
    // anything.
    ASSERT_GE(files.size(), 4);
    for (const QString& f : files) ASSERT_TRUE(QFile::copy(shipped.filePath(f), dir + QLatin1Char('/') + f)) << f.toStdString();
  }
  SkinFramework& skin() { return SkinFramework::Instance(); }
};

// With the options a new installation has, the skin start-up puts on is the one the options
// window opens on, so its 确定 changes nothing.
TEST_F(ShippedSkinOptionTest, TheSkinLoadedAtStartUpIsTheOneTheWindowPreselects) {
  // Fills gSet with the defaults, since nothing has been stored in this installation; LoadSkin
  // picks the skin from them, so it has to come second.
  mdlSystem::LoadSysSetting(0);
  QWidget main;
  mdlSkin::LoadSkin(&main);
  ASSERT_TRUE(skin().IsSkinLoaded()) << "the default options name no shipped skin";
  // Noted before the window opens, as its OK puts a skin on again and the end of the test compares
  // that with the start-up one.
  const QString path = skin().LoadedSkinPath();
  const QString ini = skin().LoadedIniName();

  frmOption frm;
  frm.show();
  ASSERT_TRUE(frm.lstSkins->currentItem());
  EXPECT_EQ(frm.lstSkins->currentItem()->text(), QStringLiteral("经典办公"));
  const SkinDescriptions skins = mdlSkin::ListSkins(gSet.SkinType);
  // The window's row is used as an index into this separately fetched list, and at() must not go
  // past its end.
  ASSERT_LT(frm.lstSkins->currentRow(), skins.size());
  const SkinDescription& shown = skins.at(frm.lstSkins->currentRow());
  EXPECT_EQ(shown.Path, path);
  // Stays empty unless a scheme matches both lists, which is how the window's two choices name a
  // section.
  QString shownIni;
  for (const SkinSchemeEntry& e : shown.Schemes)
    if (e.ColorSchemeName == frm.cboColorScheme->currentText() && e.FontSizeName == frm.cboFontSize->currentText())
      shownIni = e.IniName;
  EXPECT_EQ(shownIni, ini);

  frm.cmdOK->click();
  EXPECT_EQ(skin().LoadedSkinPath(), path);
  EXPECT_EQ(skin().LoadedIniName(), ini);
}
