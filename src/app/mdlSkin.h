#pragma once
// Skins and command-bar themes.
//
// A skin is a file "<name>.skin" in the program's "Skin" folder: INI text whose section [Skin]
// names it (Name=, default the file's base name) and its style sheet (StyleSheet=, a file next
// to it). Every other section is one colour scheme of the skin:
//
//   [NormalBlue]
//   ColorScheme=Blue          the colour-scheme name shown to the user
//   FontSize=NormalSize       the font-size name shown to the user
//   FontPointSize=10          the application's font size while the skin is on (optional)
//   StyleSheet=Other.qss      a sheet of its own instead of the skin's (optional)
//   @Window=#dfe8f6           every "@name" key is put into the sheet in place of "@name"
//
// The sheet may mark blocks that the skin options switch: "/*[colors]*/ ... /*[end]*/",
// "/*[frame]*/ ... /*[end]*/" and "/*[metrics]*/ ... /*[end]*/"; text outside the blocks
// always applies. "@FontFamily" stands for the CJK font family in use.
//
// The system skins (skin type 1) are the widget styles this Qt offers; each has the one
// colour scheme "Standard" in "NormalSize".
//
// The look of the application is one style sheet: the skin's sheet followed by the sheet of
// the command bars' theme (menus, the main window's menu bar, toolbars and status bar).
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

struct SkinSchemeEntry {
  QString ColorSchemeName;
  QString FontSizeName;
  QString IniName;  // the section of the scheme in the skin file
};

struct SkinDescription {
  QString Name;  // display name
  QString Path;  // the skin file; for a system skin "qtstyle:" and the style's name
  QList<SkinSchemeEntry> Schemes;
};

using SkinDescriptions = QList<SkinDescription>;

// The skin component: one per process; the skin it loads is put on the whole application.
class SkinFramework {
 public:
  // What a skin changes (ApplyOptions bits).
  static constexpr int xtpSkinApplyMetrics = 1;
  static constexpr int xtpSkinApplyFrame = 2;
  static constexpr int xtpSkinApplyColors = 4;
  static constexpr const char* kSystemStylePrefix = "qtstyle:";

  static SkinFramework& Instance();

  // The skins of a folder ("*.skin", by name; with bSubFolders also those of its
  // subfolders). A missing folder gives an empty list.
  SkinDescriptions EnumerateSkinDirectory(const QString& strFolder, bool bSubFolders) const;
  // The widget styles as system skins.
  SkinDescriptions EnumerateSystemSkins() const;

  // Loads one colour scheme of a skin; two empty texts remove the skin. False when the skin
  // cannot be loaded: the application is then left without a skin.
  bool LoadSkin(const QString& strPath, const QString& strIniName);
  // Puts the current skin on the window (and with it on the application it belongs to).
  void ApplyWindow(QWidget* window);

  int ApplyOptions() const { return applyOptions_; }
  void SetApplyOptions(int flags);

  bool IsSkinLoaded() const { return !skinPath_.isEmpty(); }
  QString LoadedSkinPath() const { return skinPath_; }
  QString LoadedIniName() const { return skinIni_; }

  // The sheet of the skin as it applies now (options taken into account); "" without a skin.
  QString SkinStyleSheet() const;

  // The command bars' sheet, set by mdlSkin's theme calls.
  void SetCommandBarsStyleSheet(const QString& sheet);

  // Back to the process-start state: no skin, all options on, the application's own style,
  // font and sheet restored (tests).
  void Reset();

  // While held, what changes is gathered and put on the application once, when the last hold
  // ends: each of the style, the font and the sheet polishes every widget again, so a load
  // that sets the theme, the skin and its options sets each of them once, not once a step.
  void HoldRefresh() { ++refreshHeld_; }
  void ReleaseRefresh();

 private:
  SkinFramework() = default;
  void Refresh();

  QString skinPath_;
  QString skinIni_;
  QString rawSheet_;             // the sheet with the scheme's values put in, blocks unresolved
  double skinPointSize_ = 0;     // the scheme's font size, 0 = none
  QString systemStyle_;          // a system skin: the widget style's name
  QString commandBarsSheet_;
  int applyOptions_ = xtpSkinApplyMetrics | xtpSkinApplyFrame | xtpSkinApplyColors;
  int refreshHeld_ = 0;
  bool captured_ = false;        // the application's own style and font are remembered
  QString originalStyle_;
  QString appliedStyle_;
  QString originalSheet_;
  QFont originalFont_;
};

namespace mdlSkin {

// The CJK font family the program uses: Noto Sans CJK SC when present, else another installed
// CJK family, else the application's current family.
QString CjkFontFamily();

// The "Skin" folder of the installation.
QString LocalSkinFolder();
// The skins of a skin type: 0 the local skins, 1 the system skins, other types none.
SkinDescriptions ListSkins(int skinType);

// The stored skin on the main window at start-up (gSet.SkinType, SkinFile, SkinColor,
// SkinFontSize), and the stored command-bar theme with it.
void LoadSkin(QWidget* frm);

// What the skin puts on the application whatever the skin, put there before the first window:
// the CJK family on the application's font and the style that remembers its icons. The windows
// built before the skin (the splash, the main window) are then not polished or laid out again
// for them, and the splash, the login and the main window share the faces of one font.
void PrepareStartUpLook();

// ---- command bars ------------------------------------------------------------------------
// Visual themes: 0 "Office 2000", 1 "Office XP", 2 "Office 2003", 3 "Native WinXP",
// 4 "Whidbey". Colour themes: 1 Blue, 2 Olive, 3 Metallic, 6 the theme's own colours.
void SetCommandBarsVisualTheme(int theme);
int CommandBarsVisualTheme();  // -1 until a theme is set
void SetGlobalColorTheme(int code);
int GlobalColorTheme();
// A theme as the theme buttons apply it: colour theme 6 and visual theme i, for i 0 to 4;
// any other i does nothing.
void ApplyCommandBarsTheme(int i);
// The command bars' sheet of a visual theme and colour theme ("" for the native look).
QString CommandBarsStyleSheet(int theme, int colorCode);

// Back to the process-start state (tests).
void ResetSkinState();

}  // namespace mdlSkin
