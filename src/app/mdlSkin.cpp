// The skin component and the start-up skin.
#include "app/mdlSkin.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>

#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/Vb.h"
#include "platform/os/IniProfile.h"
#include "platform/ui/StyleIcons.h"
#include "system/SysSetting.h"

namespace {

const QString kSkinMainSection = QStringLiteral("Skin");

// A file that cannot be opened reads as an empty sheet, which LoadSkin refuses just like a blank
// one.
QString ReadSkinSheetFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// "@name" values of a section, added to (and overriding) those already in vars.
void CollectSkinVariables(const QString& file, const QString& section, QList<QPair<QString, QString>>& vars) {
  for (const QString& key : IniProfile::Keys(file, section)) {
    // A lone "@" is skipped, as substituting it would hit every "@" in the sheet.
    if (!key.startsWith(u'@') || key.size() < 2) continue;
    const QString value = IniProfile::Find(file, section, key).value_or(QString());
    auto it = std::find_if(vars.begin(), vars.end(),
                           [&](const auto& v) { return v.first.compare(key, Qt::CaseInsensitive) == 0; });
    // A name already present, in whatever case, keeps its place and takes the new value, so the
    // section collected last wins.
    if (it != vars.end())
      it->second = value;
    else
      vars.append({key, value});
  }
}

// Puts the values in; longer names first so that "@Hover" does not eat "@HoverText".
QString SubstituteSkinVariables(QString sheet, QList<QPair<QString, QString>> vars) {
  std::sort(vars.begin(), vars.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  // The passes run one after another, so a value that itself contains a shorter name is filled in
  // by a later pass.
  for (const auto& v : vars) sheet.replace(v.first, v.second, Qt::CaseInsensitive);
  return sheet;
}

bool SkinSameStyleName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString SkinCurrentStyleName() { return styleicons::StyleName(); }

// The style of that name put on the application, remembering its standard icons.
void SkinSetStyle(const QString& name) {
  // The application takes ownership of the style object; without one, Qt looks the name up itself.
  if (QStyle* style = styleicons::CreateStyle(name))
    QApplication::setStyle(style);
  else
    QApplication::setStyle(name);
}

}  // namespace

// ---- SkinFramework -----------------------------------------------------------------------

SkinFramework& SkinFramework::Instance() {
  static SkinFramework instance;
  return instance;
}

SkinDescriptions SkinFramework::EnumerateSkinDirectory(const QString& strFolder, bool bSubFolders) const {
  SkinDescriptions result;
  // A missing folder gives an empty list, not an error.
  if (strFolder.isEmpty() || !QFileInfo(strFolder).isDir()) return result;
  QStringList files;
  QDirIterator it(strFolder, {QStringLiteral("*.skin")}, QDir::Files,
                  bSubFolders ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
  while (it.hasNext()) files.append(it.next());
  // A directory walk has no fixed order, and mdlSkin::LoadSkin picks the skin by its position in
  // this list. With a.skin and b.skin, position 1 is b.skin; once aa.skin is added, position 1 is
  // aa.skin.
  std::sort(files.begin(), files.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  for (const QString& file : files) {
    SkinDescription d;
    d.Path = file;
    d.Name = IniProfile::Find(file, kSkinMainSection, QStringLiteral("Name")).value_or(QString()).trimmed();
    // Without a Name entry the file name serves, less its last suffix: "Blue.v2.skin" is listed as
    // "Blue.v2".
    if (d.Name.isEmpty()) d.Name = QFileInfo(file).completeBaseName();
    for (const QString& section : IniProfile::Sections(file)) {
      // Every section except [Skin] counts as a scheme, and its name is what LoadSkin later
      // expects as strIniName.
      if (section.compare(kSkinMainSection, Qt::CaseInsensitive) == 0) continue;
      SkinSchemeEntry e;
      e.IniName = section;
      e.ColorSchemeName = IniProfile::Find(file, section, QStringLiteral("ColorScheme")).value_or(QString());
      e.FontSizeName = IniProfile::Find(file, section, QStringLiteral("FontSize")).value_or(QString());
      d.Schemes.append(e);
    }
    result.append(d);
  }
  return result;
}

SkinDescriptions SkinFramework::EnumerateSystemSkins() const {
  SkinDescriptions result;
  for (const QString& key : QStyleFactory::keys()) {
    SkinDescription d;
    d.Name = key;
    // The prefix tells LoadSkin to take the rest of the path as a Qt style name instead of opening
    // a file.
    d.Path = QString::fromLatin1(kSystemStylePrefix) + key;
    d.Schemes.append({QStringLiteral("Standard"), QStringLiteral("NormalSize"), QStringLiteral("Standard")});
    result.append(d);
  }
  return result;
}

// Replaces the current skin with none, a Qt style or a skin file, depending on strPath. The old
// skin is dropped first and Refresh runs in every case, so a failed load returns false and leaves
// no skin on; the command-bar sheet and the apply options stay as they were.
bool SkinFramework::LoadSkin(const QString& strPath, const QString& strIniName) {
  auto removeSkin = [this] {
    skinPath_.clear();
    skinIni_.clear();
    rawSheet_.clear();
    skinPointSize_ = 0;
    systemStyle_.clear();
  };
  removeSkin();
  bool ok = true;
  const QString prefix = QString::fromLatin1(kSystemStylePrefix);
  // Two empty names are a request to unload, so ok stays true.
  if (strPath.isEmpty() && strIniName.isEmpty()) {
    // No skin asked for.
  } else if (strPath.startsWith(prefix)) {
    const QString name = strPath.mid(prefix.size());
    const QStringList keys = QStyleFactory::keys();
    // Only a style that Qt offers on this machine is accepted, since a stored name may come from
    // elsewhere.
    ok = std::any_of(keys.begin(), keys.end(), [&](const QString& k) { return SkinSameStyleName(k, name); });
    if (ok) {
      skinPath_ = strPath;
      skinIni_ = strIniName;
      systemStyle_ = name;
    }
  } else {
    const QStringList sections = IniProfile::Sections(strPath);
    // A skin file needs a scheme name that exists as a section; there is no default scheme.
    ok = QFileInfo(strPath).isFile() && !strIniName.isEmpty() &&
         std::any_of(sections.begin(), sections.end(),
                     [&](const QString& s) { return s.compare(strIniName, Qt::CaseInsensitive) == 0; });
    QString sheetName;
    if (ok) {
      // The sheet is named by the scheme, else by [Skin], else after the skin file: "Blue.skin"
      // falls back to "Blue.qss". It is looked for beside the skin file.
      sheetName = IniProfile::Find(strPath, strIniName, QStringLiteral("StyleSheet")).value_or(QString()).trimmed();
      if (sheetName.isEmpty())
        sheetName = IniProfile::Find(strPath, kSkinMainSection, QStringLiteral("StyleSheet")).value_or(QString()).trimmed();
      if (sheetName.isEmpty()) sheetName = QFileInfo(strPath).completeBaseName() + QStringLiteral(".qss");
    }
    const QString sheetPath = ok ? PathJoin(QFileInfo(strPath).absolutePath(), sheetName) : QString();
    const QString sheet = ok ? ReadSkinSheetFile(sheetPath) : QString();
    ok = ok && !sheet.trimmed().isEmpty();
    if (ok) {
      QList<QPair<QString, QString>> vars;
      // [Skin] goes first so that the scheme can override it: with @Hover=#111111 in [Skin] and
      // @hover=#222222 in the scheme, one entry with #222222 remains.
      CollectSkinVariables(strPath, kSkinMainSection, vars);
      CollectSkinVariables(strPath, strIniName, vars);
      vars.append({QStringLiteral("@FontFamily"), mdlSkin::CjkFontFamily()});
      skinPath_ = strPath;
      skinIni_ = strIniName;
      rawSheet_ = SubstituteSkinVariables(sheet, vars);
      skinPointSize_ = vb::Val(IniProfile::Find(strPath, strIniName, QStringLiteral("FontPointSize")).value_or(QString()));
    }
  }
  Refresh();
  return ok;
}

// Refresh changes only what differs, so the window is also unpolished and polished to make its
// style set it up again. A null window gets just the Refresh.
void SkinFramework::ApplyWindow(QWidget* window) {
  Refresh();
  if (window && window->style()) {
    window->style()->unpolish(window);
    window->style()->polish(window);
    window->update();
  }
}

// The skin need not be loaded again: rawSheet_ keeps all its blocks, so a part switched off here
// can be switched on later.
void SkinFramework::SetApplyOptions(int flags) {
  applyOptions_ = flags;
  Refresh();
}

// Builds the sheet from rawSheet_ by dropping the marked blocks whose option is off. Text outside
// the blocks is always kept, so with only the colors option set, a sheet with a colors and a frame
// block yields its plain text and the colors block.
QString SkinFramework::SkinStyleSheet() const {
  if (rawSheet_.isEmpty()) return {};
  // The lazy match stops at the first end marker, so blocks cannot be nested.
  static const QRegularExpression block(QStringLiteral(R"(/\*\[(colors|frame|metrics)\]\*/(.*?)/\*\[end\]\*/)"),
                                        QRegularExpression::DotMatchesEverythingOption |
                                            QRegularExpression::CaseInsensitiveOption);
  QString out;
  qsizetype pos = 0;
  auto it = block.globalMatch(rawSheet_);
  while (it.hasNext()) {
    const auto m = it.next();
    out += rawSheet_.mid(pos, m.capturedStart() - pos);
    const QString kind = m.captured(1).toLower();
    // The pattern admits three kinds only, so whatever is neither colors nor frame is metrics.
    const int bit = kind == QLatin1String("colors") ? xtpSkinApplyColors
                    : kind == QLatin1String("frame") ? xtpSkinApplyFrame
                                                     : xtpSkinApplyMetrics;
    if (applyOptions_ & bit) out += m.captured(2);
    // Moves past the block whether it was kept or not, so that its markers never reach the result.
    pos = m.capturedEnd();
  }
  // The text after the last block; in a sheet without blocks pos is still 0 and this is the whole
  // sheet.
  out += rawSheet_.mid(pos);
  return out.trimmed();
}

// Kept apart from the skin's sheet, so that loading or removing a skin does not lose the
// command-bar theme.
void SkinFramework::SetCommandBarsStyleSheet(const QString& sheet) {
  commandBarsSheet_ = sheet;
  Refresh();
}

void SkinFramework::ReleaseRefresh() {
  // Holds are counted: after two holds the first release only lowers the count to 1, and the
  // second refreshes. A release without a hold does nothing.
  if (refreshHeld_ > 0 && --refreshHeld_ == 0) Refresh();
}

// Brings the application's style, font and sheet in line with the stored state. It starts from the
// captured originals each time and can be repeated freely; without an application, or while held,
// it does nothing.
void SkinFramework::Refresh() {
  if (!qApp || refreshHeld_ > 0) return;
  // The originals must be taken before the first change below, or Reset would restore a skinned
  // look.
  if (!captured_) {
    captured_ = true;
    originalStyle_ = SkinCurrentStyleName();
    appliedStyle_ = originalStyle_;
    originalSheet_ = qApp->styleSheet();
    originalFont_ = QApplication::font();
  }
  // The style in use is tracked here: while a sheet is on, the application's style is a
  // sheet wrapper that does not tell its base style's name.
  const QString wantedStyle = systemStyle_.isEmpty() ? originalStyle_ : systemStyle_;
  if (!wantedStyle.isEmpty() && !SkinSameStyleName(appliedStyle_, wantedStyle)) {
    SkinSetStyle(wantedStyle);
    appliedStyle_ = wantedStyle;
  } else {
    // The style kept from start-up remembers its icons too, before a sheet hides it.
    styleicons::RememberIcons();
  }

  // Starting from the original font keeps an earlier skin's size from sticking: after a 12 point
  // skin, one without a size returns to the original size.
  QFont font = originalFont_;
  font.setFamily(mdlSkin::CjkFontFamily());
  if (IsSkinLoaded() && (applyOptions_ & xtpSkinApplyMetrics) && skinPointSize_ > 0)
    font.setPointSizeF(skinPointSize_);
  // Setting the font or the sheet makes Qt update the widgets, so both are set only when they
  // differ.
  if (!(font == QApplication::font())) QApplication::setFont(font);

  // The command bars come last because, between equally specific rules, the later one wins.
  QStringList parts;
  const QString skin = SkinStyleSheet();
  if (!skin.isEmpty()) parts.append(skin);
  if (!commandBarsSheet_.trimmed().isEmpty()) parts.append(commandBarsSheet_.trimmed());
  const QString sheet = parts.join(QStringLiteral("\n\n"));
  if (qApp->styleSheet() != sheet) qApp->setStyleSheet(sheet);
}

void SkinFramework::Reset() {
  // Open holds are forgotten; their later releases find 0 and do nothing.
  refreshHeld_ = 0;
  skinPath_.clear();
  skinIni_.clear();
  rawSheet_.clear();
  skinPointSize_ = 0;
  systemStyle_.clear();
  commandBarsSheet_.clear();
  applyOptions_ = xtpSkinApplyMetrics | xtpSkinApplyFrame | xtpSkinApplyColors;
  // Without a capture Refresh has changed nothing, so there is nothing to restore.
  if (captured_ && qApp) {
    if (!originalStyle_.isEmpty() && !SkinSameStyleName(appliedStyle_, originalStyle_))
      SkinSetStyle(originalStyle_);
    if (!(QApplication::font() == originalFont_)) QApplication::setFont(originalFont_);
    if (qApp->styleSheet() != originalSheet_) qApp->setStyleSheet(originalSheet_);
  }
  // The next Refresh captures the look in force at that time.
  captured_ = false;
}

// ---- mdlSkin -----------------------------------------------------------------------------

namespace mdlSkin {

namespace {

// The initial -1 matches no theme, so CommandBarsStyleSheet returns an empty sheet for it.
int& VisualThemeState() {
  static int theme = -1;
  return theme;
}

int& ColorThemeState() {
  static int code = 6;
  return code;
}

void RefreshCommandBars() {
  SkinFramework::Instance().SetCommandBarsStyleSheet(CommandBarsStyleSheet(VisualThemeState(), ColorThemeState()));
}

// Filled by position in CommandBarsStyleSheet, so changing the order of the fields would silently
// swap colours there.
struct BarColors {
  const char* top;
  const char* bottom;
  const char* menu;
  const char* hover;
  const char* hoverText;
  const char* border;
  const char* pressed;
  const char* text;
};

}  // namespace

QString CjkFontFamily() {
  static const QString family = [] {
    const QStringList installed = QFontDatabase::families();
    // Listed by preference: the first installed family wins. The search runs once, so a font
    // installed later is not noticed until the next start.
    for (const char* f : {"Noto Sans CJK SC", "Source Han Sans SC", "Noto Sans SC", "WenQuanYi Micro Hei",
                          "WenQuanYi Zen Hei", "Droid Sans Fallback"}) {
      const QString name = QString::fromLatin1(f);
      if (installed.contains(name, Qt::CaseInsensitive)) return name;
    }
    return QString();
  }();
  // The fallback is asked for on each call and follows the application's font at that time.
  return family.isEmpty() ? QApplication::font().family() : family;
}

QString LocalSkinFolder() { return AppFile(QStringLiteral("Skin")); }

SkinDescriptions ListSkins(int skinType) {
  // Only the folder itself is searched for skin files, not its subfolders.
  if (skinType == 0) return SkinFramework::Instance().EnumerateSkinDirectory(LocalSkinFolder(), false);
  if (skinType == 1) return SkinFramework::Instance().EnumerateSystemSkins();
  return {};
}

void PrepareStartUpLook() {
  // Done before the first Refresh, this font becomes part of the look captured there and so of
  // what Reset restores.
  QFont font = QApplication::font();
  font.setFamily(CjkFontFamily());
  if (!(font == QApplication::font())) QApplication::setFont(font);
  styleicons::RememberIcons();
}

void LoadSkin(QWidget* frm) {
  SkinFramework& skin = SkinFramework::Instance();
  // The theme, the skin and its options go on the application together, at the end.
  bool applyWindow = false;
  {
    // The calls below would each refresh the application; held, they lead to a single Refresh when
    // the guard leaves this block, even after an error.
    skin.HoldRefresh();
    const auto release = qScopeGuard([&] { skin.ReleaseRefresh(); });
    // The stored command-bar theme comes back with the stored skin, so that a theme chosen in
    // the options window is the one the next start shows.
    ResumeNext([&] { ApplyCommandBarsTheme(gSet.VisualTheme); });

    SkinDescriptions skins;
    if (gSet.SkinType != 0 && gSet.SkinType != 1) {
      // Any type other than 0 or 1 is normalised to 2, which stands for no skin: a stored 7
      // becomes 2.
      gSet.SkinType = 2;
      ResumeNext([&] { skin.LoadSkin(QString(), QString()); });
    } else {
      ResumeNext([&] { skins = ListSkins(gSet.SkinType); });
      bool matched = false;
      ResumeNext([&] {
        // The stored position may lie outside the list when skins were removed since; matched then
        // stays false and the skin is unloaded below.
        if (gSet.SkinFile < 0 || gSet.SkinFile >= skins.size()) return;
        const SkinDescription& d = skins.at(gSet.SkinFile);
        for (const SkinSchemeEntry& e : d.Schemes) {
          // Both names must match exactly, including case. The loop goes on after a match, so of
          // two schemes with the same names the last one stays loaded.
          if (e.ColorSchemeName == gSet.SkinColor && e.FontSizeName == gSet.SkinFontSize) {
            // Set before the load, so a scheme that is found but fails to load is not followed by
            // the unload below; LoadSkin has already dropped the old skin by then.
            matched = true;
            skin.LoadSkin(d.Path, e.IniName);
          }
        }
      });
      ResumeNext([&] { skin.SetApplyOptions(skin.ApplyOptions() | SkinFramework::xtpSkinApplyMetrics); });
      if (!matched) ResumeNext([&] { skin.LoadSkin(QString(), QString()); });
      applyWindow = true;
    }
  }
  // Must come after the block, because the Refresh inside ApplyWindow does nothing while refreshes
  // are held.
  if (applyWindow) ResumeNext([&] { skin.ApplyWindow(frm); });
}

void SetCommandBarsVisualTheme(int theme) {
  VisualThemeState() = theme;
  RefreshCommandBars();
}

int CommandBarsVisualTheme() { return VisualThemeState(); }

// The code affects the sheet only under theme 2; it is kept for the other themes until
// ApplyCommandBarsTheme sets it back to 6.
void SetGlobalColorTheme(int code) {
  ColorThemeState() = code;
  RefreshCommandBars();
}

int GlobalColorTheme() { return ColorThemeState(); }

void ApplyCommandBarsTheme(int i) {
  // An index outside 0 to 4 leaves the current theme and colour as they are.
  if (i < 0 || i > 4) return;
  // Set directly, not through SetGlobalColorTheme, so that the sheet is rebuilt once, with both
  // values in place.
  ColorThemeState() = 6;
  SetCommandBarsVisualTheme(i);
}

QString CommandBarsStyleSheet(int theme, int colorCode) {
  BarColors c{};
  switch (theme) {
    case 0:  // Office 2000: flat grey bars, dark blue selection
      c = {"#d4d0c8", "#d4d0c8", "#d4d0c8", "#0a246a", "#ffffff", "#0a246a", "#0a246a", "#000000"};
      break;
    case 1:  // Office XP: light flat bars, pale blue selection
      c = {"#efedde", "#efedde", "#fcfcf9", "#c1d2ee", "#000000", "#316ac5", "#98b5e2", "#000000"};
      break;
    case 2:  // Office 2003: gradient bars in the chosen colour
      // Codes 2 and 3 have colours of their own; every other code, the initial 6 included, shares
      // the last set.
      if (colorCode == 2)
        c = {"#f4f7de", "#b7c691", "#fafaf5", "#ffeec2", "#000000", "#758d5e", "#fec87d", "#000000"};
      else if (colorCode == 3)
        c = {"#f3f3f7", "#bfbfd3", "#fafafa", "#ffeec2", "#000000", "#6f6f8f", "#fec87d", "#000000"};
      else
        c = {"#e3efff", "#88afe4", "#f6f6f6", "#ffeec2", "#000000", "#000080", "#fec87d", "#000000"};
      break;
    case 4:  // Whidbey: warm light bars
      c = {"#fbfaf6", "#e3e1d2", "#ffffff", "#c1d2ee", "#000000", "#316ac5", "#98b5e2", "#000000"};
      break;
    default:  // 3 Native WinXP and anything unknown: the platform's own look
      return {};
  }
  // A vertical gradient; the flat themes give the same colour for both ends.
  const QString bar = QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
                          .arg(QLatin1String(c.top), QLatin1String(c.bottom));
  // The bar rules reach only direct children of the window named frmMain, while the QMenu rules
  // apply to every menu of the application.
  QString s = QStringLiteral(
      "/* command bars */\n"
      "QMainWindow#frmMain > QMenuBar { background: %1; color: %7; }\n"
      "QMainWindow#frmMain > QMenuBar::item { background: transparent; padding: 3px 8px; }\n"
      "QMainWindow#frmMain > QMenuBar::item:selected { background: %2; color: %3; border: 1px solid %4; }\n"
      "QMainWindow#frmMain > QToolBar { background: %1; border: none; spacing: 2px; }\n"
      "QMainWindow#frmMain > QToolBar QToolButton { background: transparent; color: %7; border: 1px solid transparent; padding: 2px; }\n"
      "QMainWindow#frmMain > QToolBar QToolButton:hover { background: %2; color: %3; border: 1px solid %4; }\n"
      "QMainWindow#frmMain > QToolBar QToolButton:pressed, QMainWindow#frmMain > QToolBar QToolButton:checked "
      "{ background: %5; border: 1px solid %4; }\n"
      "QMainWindow#frmMain > QStatusBar, QMainWindow#frmMain > QStatusBar QLabel { background: %1; color: %7; }\n"
      "QMenu { background: %6; color: %7; border: 1px solid %4; }\n"
      "QMenu::item { background: transparent; padding: 4px 24px 4px 28px; }\n"
      "QMenu::item:selected { background: %2; color: %3; }\n"
      "QMenu::item:disabled { color: #808080; }\n"
      "QMenu::separator { height: 1px; background: %4; margin: 3px 6px; }\n");
  // One call with all seven texts replaces the markers in a single pass. The order here must
  // follow the numbers in the sheet, where %5 is the pressed colour and %6 the menu background.
  return s.arg(bar, QLatin1String(c.hover), QLatin1String(c.hoverText), QLatin1String(c.border),
               QLatin1String(c.pressed), QLatin1String(c.menu), QLatin1String(c.text));
}

void ResetSkinState() {
  // Both values are set directly, since the setters would refresh and apply the skin once more
  // just before Reset removes it.
  VisualThemeState() = -1;
  ColorThemeState() = 6;
  SkinFramework::Instance().Reset();
}

}  // namespace mdlSkin
