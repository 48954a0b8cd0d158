#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "AppShellFixture.h"
#include "platform/ui/StyleIcons.h"

// Two small skins in the installation's "Skin" folder: "a.skin" (three schemes, one colour
// name twice) and "b.skin" (two schemes, its own sheet per scheme), plus one in a subfolder.
class SkinTest : public AppShellTest {
 protected:
  void SetUp() override {
    AppShellTest::SetUp();
    skinDir = install.file(QStringLiteral("Skin"));
    ASSERT_TRUE(QDir().mkpath(skinDir + QStringLiteral("/more")));
    ASSERT_TRUE(writeFile(skinDir + QStringLiteral("/a.skin"),
                          "[Skin]\nName=Alpha\nStyleSheet=a.qss\n@Text=#111111\n"
                          "[NormalBlue]\nColorScheme=Blue\nFontSize=NormalSize\n@Back=#0000aa\n@BackDark=#000055\n"
                          "[LargeBlue]\nColorScheme=Blue\nFontSize=LargeSize\nFontPointSize=14\n@Back=#0000bb\n@BackDark=#000066\n"
                          "[NormalRed]\nColorScheme=Red\nFontSize=NormalSize\n@Back=#aa0000\n@BackDark=#550000\n"
                          "[Broken]\nColorScheme=Broken\nFontSize=NormalSize\nStyleSheet=missing.qss\n"));
    ASSERT_TRUE(writeFile(skinDir + QStringLiteral("/a.qss"),
                          "QWidget#alpha { color: @Text; }\n"
                          "/*[colors]*/QLabel#alpha { background: @Back; border-color: @BackDark; }/*[end]*/\n"
                          "/*[frame]*/QGroupBox#alpha { border: 1px solid @Text; }/*[end]*/\n"
                          "/*[metrics]*/QPushButton#alpha { padding: 7px; }/*[end]*/\n"));
    // No Name: the file's base name is shown.
    ASSERT_TRUE(writeFile(skinDir + QStringLiteral("/b.skin"),
                          "[Skin]\n"
                          "[Green]\nColorScheme=Green\nFontSize=NormalSize\nStyleSheet=b-green.qss\n"
                          "[Grey]\nColorScheme=Grey\nFontSize=NormalSize\nStyleSheet=b-grey.qss\n"));
    ASSERT_TRUE(writeFile(skinDir + QStringLiteral("/b-green.qss"), "QLabel#beta { color: green; }\n"));
    ASSERT_TRUE(writeFile(skinDir + QStringLiteral("/b-grey.qss"), "QLabel#beta { color: grey; }\n"));
    ASSERT_TRUE(writeFile(skinDir + QStringLiteral("/more/c.skin"),
                          "[Skin]\nName=Gamma\n[S]\nColorScheme=Blue\nFontSize=NormalSize\n"));
    ASSERT_TRUE(writeFile(skinDir + QStringLiteral("/more/c.qss"), "QLabel#gamma { color: blue; }\n"));
  }

  SkinFramework& skin() { return SkinFramework::Instance(); }

  // The style changes a window already shown receives while start-up loads the stored skin on
  // the main window.
  static int styleChangesWhileStartUpLoadsTheSkin(QWidget& shown) {
    struct Count : QObject {
      int styleChanges = 0;
      bool eventFilter(QObject*, QEvent* e) override {
        styleChanges += e->type() == QEvent::StyleChange;
        return false;
      }
    } count;
    shown.installEventFilter(&count);
    QWidget main;
    mdlSkin::LoadSkin(&main);
    shown.removeEventFilter(&count);
    return count.styleChanges;
  }

  void startUpWith(int type, int file, const QString& color, const QString& size) {
    gSet.SkinType = type;
    gSet.SkinFile = file;
    gSet.SkinColor = color;
    gSet.SkinFontSize = size;
  }

  QString skinDir;
};

TEST_F(SkinTest, EnumerationListsSkinFilesWithTheirSchemesInOrder) {
  const SkinDescriptions top = skin().EnumerateSkinDirectory(skinDir, false);
  ASSERT_EQ(top.size(), 2);
  EXPECT_EQ(top[0].Name, QStringLiteral("Alpha"));
  EXPECT_EQ(top[0].Path, skinDir + QStringLiteral("/a.skin"));
  ASSERT_EQ(top[0].Schemes.size(), 4);
  EXPECT_EQ(top[0].Schemes[1].ColorSchemeName, QStringLiteral("Blue"));
  EXPECT_EQ(top[0].Schemes[1].FontSizeName, QStringLiteral("LargeSize"));
  EXPECT_EQ(top[0].Schemes[1].IniName, QStringLiteral("LargeBlue"));
  EXPECT_EQ(top[1].Name, QStringLiteral("b"));

  const SkinDescriptions all = skin().EnumerateSkinDirectory(skinDir, true);
  ASSERT_EQ(all.size(), 3);
  EXPECT_EQ(all[2].Name, QStringLiteral("Gamma"));

  EXPECT_TRUE(skin().EnumerateSkinDirectory(install.file(QStringLiteral("NoSuchFolder")), false).isEmpty());
}

TEST_F(SkinTest, LoadingASchemePutsItsSheetOnTheApplication) {
  ASSERT_TRUE(skin().LoadSkin(skinDir + QStringLiteral("/a.skin"), QStringLiteral("NormalRed")));
  const QString sheet = qApp->styleSheet();
  EXPECT_TRUE(sheet.contains(QStringLiteral("QLabel#alpha { background: #aa0000; border-color: #550000; }")))
      << sheet.toStdString();
  EXPECT_TRUE(sheet.contains(QStringLiteral("color: #111111"))) << "values of [Skin] serve every scheme";
  EXPECT_FALSE(sheet.contains(u'@'));
  EXPECT_FALSE(sheet.contains(QStringLiteral("/*[")));

  // Another scheme replaces it; two empty texts remove it.
  ASSERT_TRUE(skin().LoadSkin(skinDir + QStringLiteral("/b.skin"), QStringLiteral("Grey")));
  EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QLabel#beta { color: grey; }"));
  ASSERT_TRUE(skin().LoadSkin(QString(), QString()));
  EXPECT_FALSE(skin().IsSkinLoaded());
  EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

TEST_F(SkinTest, ASkinThatCannotBeLoadedLeavesTheProgramUnskinned) {
  ASSERT_TRUE(skin().LoadSkin(skinDir + QStringLiteral("/a.skin"), QStringLiteral("NormalBlue")));
  const struct {
    QString path;
    QString ini;
  } cases[] = {
      {skinDir + QStringLiteral("/a.skin"), QStringLiteral("NoSuchScheme")},
      {skinDir + QStringLiteral("/a.skin"), QStringLiteral("Broken")},  // its sheet is missing
      {skinDir + QStringLiteral("/nothere.skin"), QStringLiteral("NormalBlue")},
      {skinDir + QStringLiteral("/a.skin"), QString()},
      {QStringLiteral("qtstyle:NoSuchStyle"), QStringLiteral("Standard")},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(skin().LoadSkin(c.path, c.ini)) << c.path.toStdString() << " " << c.ini.toStdString();
    EXPECT_FALSE(skin().IsSkinLoaded());
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    ASSERT_TRUE(skin().LoadSkin(skinDir + QStringLiteral("/a.skin"), QStringLiteral("NormalBlue")));
  }
}

TEST_F(SkinTest, ApplyOptionsSwitchTheMarkedBlocksAndTheSkinFontSize) {
  const double basePoints = QApplication::font().pointSizeF();
  ASSERT_TRUE(skin().LoadSkin(skinDir + QStringLiteral("/a.skin"), QStringLiteral("LargeBlue")));
  EXPECT_EQ(QApplication::font().pointSizeF(), 14.0);
  const struct {
    int flags;
    bool colors, frame, metrics;
  } cases[] = {{7, true, true, true}, {4, true, false, false}, {2, false, true, false}, {1, false, false, true}, {0, false, false, false}};
  for (const auto& c : cases) {
    skin().SetApplyOptions(c.flags);
    const QString sheet = qApp->styleSheet();
    EXPECT_EQ(sheet.contains(QStringLiteral("QLabel#alpha")), c.colors) << c.flags;
    EXPECT_EQ(sheet.contains(QStringLiteral("QGroupBox#alpha")), c.frame) << c.flags;
    EXPECT_EQ(sheet.contains(QStringLiteral("QPushButton#alpha")), c.metrics) << c.flags;
    EXPECT_TRUE(sheet.contains(QStringLiteral("QWidget#alpha"))) << "unmarked text always applies";
    EXPECT_EQ(QApplication::font().pointSizeF() == 14.0, c.metrics) << c.flags;
  }
  skin().SetApplyOptions(7);
  skin().LoadSkin(QString(), QString());
  EXPECT_EQ(QApplication::font().pointSizeF(), basePoints);
}

TEST_F(SkinTest, StartUpLoadsTheStoredSchemeOfTheStoredPosition) {
  const struct {
    int type, file;
    const char* color;
    const char* size;
    const char* expectedIni;  // nullptr: no skin
  } cases[] = {
      {0, 1, "Grey", "NormalSize", "Grey"},         // the second file
      {0, 0, "Blue", "LargeSize", "LargeBlue"},
      {0, 0, "Blue", "HugeSize", nullptr},         // no scheme has both names
      {0, 1, "Blue", "NormalSize", nullptr},       // the names belong to the other file
      {0, 2, "Green", "NormalSize", nullptr},      // beyond the list (subfolders are not listed)
      {0, -1, "Green", "NormalSize", nullptr},
      {2, 0, "Blue", "NormalSize", nullptr},
  };
  for (const auto& c : cases) {
    mdlSkin::ResetSkinState();
    startUpWith(c.type, c.file, QString::fromLatin1(c.color), QString::fromLatin1(c.size));
    QWidget main;
    mdlSkin::LoadSkin(&main);
    if (c.expectedIni) {
      EXPECT_TRUE(skin().IsSkinLoaded()) << c.file << c.color << c.size;
      EXPECT_EQ(skin().LoadedIniName(), QString::fromLatin1(c.expectedIni));
    } else {
      EXPECT_FALSE(skin().IsSkinLoaded()) << c.file << c.color << c.size;
      EXPECT_EQ(qApp->styleSheet().contains(QStringLiteral("#alpha")), false);
    }
    EXPECT_TRUE(skin().ApplyOptions() & SkinFramework::xtpSkinApplyMetrics);
  }
}

// Start-up puts the theme, the skin and its options on the application together: a window that
// is already there is polished again once for the style and once for the sheet, not once for
// each step.
TEST_F(SkinTest, StartUpPutsTheSkinOnTheWindowsOnce) {
  mdlSkin::ResetSkinState();
  gSet.VisualTheme = 2;
  startUpWith(0, 0, QStringLiteral("Blue"), QStringLiteral("LargeSize"));
  QLabel shown;
  shown.show();
  const int styleChanges = styleChangesWhileStartUpLoadsTheSkin(shown);
  EXPECT_EQ(skin().LoadedIniName(), QStringLiteral("LargeBlue"));
  EXPECT_EQ(QApplication::font().pointSizeF(), 14.0);
  EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("#alpha")));
  EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("/* command bars */")));
  EXPECT_LE(styleChanges, 2);
}

// What start-up puts on the application before the first window is what the skin would put
// there: a window built before the skin is not polished again for the style's wrapper, and its
// text is in the skin's family (before the event loop runs, a font put on the application
// later does not reach the windows already built).
TEST_F(SkinTest, TheLookPreparedBeforeTheFirstWindowIsNotPutOnItAgain) {
  const QFont fontBefore = QApplication::font();
  const QString styleBefore = styleicons::StyleName();
  for (const bool prepared : {false, true}) {
    SCOPED_TRACE(prepared ? "prepared" : "not prepared");
    mdlSkin::ResetSkinState();
    QApplication::setFont(fontBefore);
    QApplication::setStyle(QStyleFactory::create(styleBefore));
    if (prepared) mdlSkin::PrepareStartUpLook();
    startUpWith(0, 0, QStringLiteral("Blue"), QStringLiteral("NormalSize"));
    QLabel splash(QStringLiteral("系统正在初始化，请稍候..."));
    splash.show();
    const int styleChanges = styleChangesWhileStartUpLoadsTheSkin(splash);
    ASSERT_EQ(skin().LoadedIniName(), QStringLiteral("NormalBlue"));
    // The sheet's own polish is all that is left.
    EXPECT_EQ(styleChanges, prepared ? 1 : 2);
    if (prepared) EXPECT_EQ(splash.fontInfo().family(), mdlSkin::CjkFontFamily());
  }
  mdlSkin::ResetSkinState();
  QApplication::setFont(fontBefore);
  QApplication::setStyle(QStyleFactory::create(styleBefore));
}

TEST_F(SkinTest, StartUpWithAnUnknownSkinTypeTurnsToNoSkin) {
  ASSERT_TRUE(skin().LoadSkin(skinDir + QStringLiteral("/a.skin"), QStringLiteral("NormalBlue")));
  startUpWith(7, 0, QStringLiteral("Blue"), QStringLiteral("NormalSize"));
  QWidget main;
  mdlSkin::LoadSkin(&main);
  EXPECT_EQ(gSet.SkinType, 2);
  EXPECT_FALSE(skin().IsSkinLoaded());
}

TEST_F(SkinTest, SystemSkinsAreTheWidgetStyles) {
  const SkinDescriptions styles = mdlSkin::ListSkins(1);
  ASSERT_FALSE(styles.isEmpty());
  const QString before = styleicons::StyleName();
  auto fusion = std::find_if(styles.begin(), styles.end(),
                             [](const SkinDescription& d) { return d.Name.compare(QStringLiteral("Fusion"), Qt::CaseInsensitive) == 0; });
  ASSERT_NE(fusion, styles.end());
  ASSERT_EQ(fusion->Schemes.size(), 1);
  EXPECT_EQ(fusion->Schemes[0].ColorSchemeName, QStringLiteral("Standard"));
  EXPECT_EQ(fusion->Schemes[0].FontSizeName, QStringLiteral("NormalSize"));

  // Start-up with the stored system skin, then back to no skin. The native command-bar theme
  // adds no sheet, so the application's style tells its own name.
  gSet.VisualTheme = 3;
  const QString other = before.compare(QStringLiteral("Windows"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Fusion")
                                                                                          : QStringLiteral("Windows");
  int pos = -1;
  for (int i = 0; i < styles.size(); ++i)
    if (styles[i].Name.compare(other, Qt::CaseInsensitive) == 0) pos = i;
  ASSERT_GE(pos, 0);
  startUpWith(1, pos, QStringLiteral("Standard"), QStringLiteral("NormalSize"));
  QWidget main;
  mdlSkin::LoadSkin(&main);
  EXPECT_EQ(styleicons::StyleName().compare(other, Qt::CaseInsensitive), 0);
  skin().LoadSkin(QString(), QString());
  EXPECT_EQ(styleicons::StyleName(), before);
}

// The icons of the style in use follow a switch of skins: a system skin's style hands out its
// own standard icons, and every toolbar's overflow button shows the one icon the style made
// (made once, not decoded again for each toolbar), with a skin's sheet on or not.
TEST_F(SkinTest, StandardIconsFollowTheSkinsStyleAndAreMadeOnce) {
  const auto image = [](const QIcon& icon) { return icon.pixmap(16).toImage(); };
  const auto ownIcon = [&](const QString& name) {
    const std::unique_ptr<QStyle> style(QStyleFactory::create(name));
    return image(style->standardIcon(QStyle::SP_TitleBarCloseButton));
  };
  const auto overflowIcon = [](const QToolBar& bar) {
    const auto* button = bar.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    return button ? button->icon() : QIcon();
  };
  // The two styles draw that icon differently, so the test tells them apart.
  ASSERT_NE(ownIcon(QStringLiteral("Windows")), ownIcon(QStringLiteral("Fusion")));
  for (const QString& name : {QStringLiteral("Windows"), QStringLiteral("Fusion"), QStringLiteral("Windows")}) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(skin().LoadSkin(QStringLiteral("qtstyle:") + name, QStringLiteral("Standard")));
    EXPECT_EQ(styleicons::StyleName().compare(name, Qt::CaseInsensitive), 0);
    EXPECT_EQ(image(QApplication::style()->standardIcon(QStyle::SP_TitleBarCloseButton)), ownIcon(name));
    QToolBar first;
    QToolBar second;
    ASSERT_FALSE(overflowIcon(first).isNull());
    EXPECT_EQ(overflowIcon(first).cacheKey(), overflowIcon(second).cacheKey());
  }
  // A skin with a sheet keeps the style it draws with and its icons.
  ASSERT_TRUE(skin().LoadSkin(skinDir + QStringLiteral("/a.skin"), QStringLiteral("NormalBlue")));
  EXPECT_FALSE(qApp->styleSheet().isEmpty());
  QToolBar first;
  QToolBar second;
  ASSERT_FALSE(overflowIcon(first).isNull());
  EXPECT_EQ(overflowIcon(first).cacheKey(), overflowIcon(second).cacheKey());
  skin().LoadSkin(QString(), QString());
}

TEST_F(SkinTest, CommandBarThemesFollowTheStoredThemeAndTheColourButtons) {
  // The stored theme comes back at start-up.
  gSet.VisualTheme = 1;
  startUpWith(2, 0, QString(), QString());
  QWidget main;
  mdlSkin::LoadSkin(&main);
  EXPECT_EQ(mdlSkin::CommandBarsVisualTheme(), 1);
  EXPECT_EQ(mdlSkin::GlobalColorTheme(), 6);
  EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("QMainWindow#frmMain > QToolBar")));

  // The skin's sheet and the theme's sheet are one sheet, the theme last.
  ASSERT_TRUE(skin().LoadSkin(skinDir + QStringLiteral("/b.skin"), QStringLiteral("Green")));
  EXPECT_TRUE(qApp->styleSheet().startsWith(QStringLiteral("QLabel#beta { color: green; }")));
  EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("/* command bars */")));

  // Each colour gives Office 2003 bars of its own; the native theme has no sheet.
  const QString blue = mdlSkin::CommandBarsStyleSheet(2, 1);
  EXPECT_EQ(mdlSkin::CommandBarsStyleSheet(2, 6), blue);
  EXPECT_NE(mdlSkin::CommandBarsStyleSheet(2, 2), blue);
  EXPECT_NE(mdlSkin::CommandBarsStyleSheet(2, 3), blue);
  EXPECT_NE(mdlSkin::CommandBarsStyleSheet(2, 3), mdlSkin::CommandBarsStyleSheet(2, 2));
  EXPECT_TRUE(mdlSkin::CommandBarsStyleSheet(3, 6).isEmpty());

  // A theme number outside 0 to 4 changes nothing.
  mdlSkin::ApplyCommandBarsTheme(5);
  EXPECT_EQ(mdlSkin::CommandBarsVisualTheme(), 1);
}

// Every scheme of every shipped skin loads and leaves no value unfilled.
TEST_F(SkinTest, ShippedSkinsLoadCompletely) {
  const QString shipped = QStringLiteral(QX_TEST_SOURCE_DIR "/../skins");
  const SkinDescriptions skins = skin().EnumerateSkinDirectory(shipped, false);
  ASSERT_GE(skins.size(), 2);
  for (const SkinDescription& d : skins) {
    EXPECT_FALSE(d.Schemes.isEmpty()) << d.Path.toStdString();
    for (const SkinSchemeEntry& e : d.Schemes) {
      ASSERT_TRUE(skin().LoadSkin(d.Path, e.IniName)) << d.Path.toStdString() << " " << e.IniName.toStdString();
      const QString sheet = skin().SkinStyleSheet();
      EXPECT_FALSE(sheet.contains(u'@')) << d.Path.toStdString() << " " << e.IniName.toStdString();
      EXPECT_FALSE(sheet.contains(QStringLiteral("/*["))) << d.Path.toStdString();
      EXPECT_TRUE(qApp->styleSheet().startsWith(sheet));
      EXPECT_FALSE(e.ColorSchemeName.isEmpty());
      EXPECT_FALSE(e.FontSizeName.isEmpty());
    }
  }
}
