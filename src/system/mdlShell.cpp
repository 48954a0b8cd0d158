// Launchers of outside programs and documents, and toolbar dressing.
#include "system/mdlShell.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>

#include "system/mdlShellIcons.h"
#include "system/mdlLanguage.h"
#include "common/AppInfo.h"
#include "common/CmdIds.h"
#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "common/Paths.h"
#include "platform/os/Shell.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysSetting.h"
#include "system/mdlReg.h"

namespace mdlSystem {

namespace {

// VB's "File not found", for an address the desktop would not open.
constexpr int kShellOpenFailed = VbErr::FileNotFound;

// The busy pointer for as long as the shell takes, put back even when the call fails.
class ShellBusyCursor {
 public:
  ShellBusyCursor() {
    if (qApp) QApplication::setOverrideCursor(Qt::BusyCursor);
  }
  ~ShellBusyCursor() {
    if (qApp) QApplication::restoreOverrideCursor();
  }
  ShellBusyCursor(const ShellBusyCursor&) = delete;
  ShellBusyCursor& operator=(const ShellBusyCursor&) = delete;
};

// Starts a program that is known to exist; a refusal is told to the user rather than lost.
void StartOrTell(const QString& program, const QStringList& args) {
  if (!Shell::StartProcess(program, args))
    MsgBox(QStringLiteral("程序[") + program + QStringLiteral("]无法启动！"), vbExclamation);
}

// The first of the programs that PATH holds, "" when none.
QString FirstInPath(const QStringList& programs) {
  for (const QString& p : programs) {
    const QString found = QStandardPaths::findExecutable(p);
    if (!found.isEmpty()) return found;
  }
  return {};
}

void RunFirstFound(const QStringList& programs, const QString& what) {
  const QString program = FirstInPath(programs);
  if (program.isEmpty()) {
    MsgBox(QStringLiteral("系统中没有找到") + what + QStringLiteral("程序（") +
               programs.join(QStringLiteral("、")) + QStringLiteral("），请先安装其中一个！"),
           vbExclamation);
    return;
  }
  StartOrTell(program, {});
}

// Where a configured external program lies: the path as written (relative paths from the
// program folder), else a program of that name in PATH. "" when it leads nowhere.
QString ResolveExternalPath(QString path) {
  path = path.trimmed();
  if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"')) path = path.mid(1, path.size() - 2).trimmed();
  if (path.isEmpty()) return {};
  path.replace(u'\\', u'/');
  const QString local = QFileInfo(path).isAbsolute() ? path : AppFile(path);
  if (QFileInfo::exists(local)) return local;
  if (!path.contains(u'/')) return QStandardPaths::findExecutable(path);
  return {};
}

}  // namespace

void GoWebURL(QString& strURL) {
  strURL = strURL.trimmed();
  const QString address = strURL;
  ErrorTrap(
      QStringLiteral("mdlSystem"), QStringLiteral("GoWebURL"),
      [&] {
        ShellBusyCursor busy;
        // The desktop may have no handler for the address; that is worth a log line, not a box.
        if (!Shell::ShellOpen(address))
          RaiseError(kShellOpenFailed, QStringLiteral("无法打开地址"));
      },
      address);
}

QString HelpFilePath() { return AppFile(AppTitle() + QStringLiteral("软件操作手册.html")); }

void ShowHelpFile(QWidget* /*owner*/) {
  const QString file = HelpFilePath();
  if (!QFileInfo::exists(file)) {
    MsgBox(QStringLiteral("无法显示帮助文件[") + file + QStringLiteral("]，该工程没有相关联的帮助。"), vbInformation,
           AppTitle());
    return;
  }
  if (!Shell::ShellOpen(file))
    MsgBox(QStringLiteral("无法打开帮助文件[") + file + QStringLiteral("]，请检查是否安装了网页浏览器。"),
           vbInformation, AppTitle());
}

int ToolBarIconPixels(int index) {
  switch (index) {
    case 0: return 16;
    case 1: return 24;
    case 2: return 32;
    default: return 0;
  }
}

void ApplyToolBarDisplaySettings(QToolBar* bar) {
  if (!bar) return;
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  for (QAction* a : bar->actions()) {
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a))) b->setMinimumWidth(32);
  }
}

void SetIconSize(QToolBar* bar, int index) {
  gSet.ShowIconSize = index;
  ResumeNext([&] {
    const int px = ToolBarIconPixels(index);
    if (bar && px > 0) bar->setIconSize(QSize(px, px));
  });
  ResumeNext([&] { ApplyToolBarDisplaySettings(bar); });
  ResumeNext([&] { mdlReg::SaveSettingValue(QStringLiteral("ShowIconSize"), gSet.ShowIconSize); });
  ResumeNext([&] {
    if (bar) bar->updateGeometry();
  });
}

void InitToolBarIcons(QToolBar* bar) {
  if (!bar) return;
  for (QAction* a : bar->actions()) {
    ResumeNext([&] {
      if (a->isSeparator()) return;
      const QVariant keyProp = a->property("Key");
      const QString key = keyProp.isValid() ? keyProp.toString() : a->objectName();
      if (key.trimmed().isEmpty()) return;
      // An action that shows this picture already is left alone: a change to an action makes
      // every button and menu entry of it take it over again.
      const QIcon icon = ToolbarIcons::Icon(key);
      const QIcon shown = a->icon();
      if (shown.isNull() ? icon.isNull() : shown.cacheKey() == icon.cacheKey()) return;
      a->setIcon(icon);
    });
  }
  ResumeNext([&] { mdlReg::ApplyFormLanguage(bar, QStringLiteral("ToolBar"), QStringLiteral("ToolBar")); });
}

QString ZoZadoArgument(qint32 lngCmdID) {
  switch (lngCmdID) {
    case CmdId::PostcodeLookup: return QStringLiteral("1");
    case CmdId::PhoneAreaLookup: return QStringLiteral("2");
    case CmdId::PerpetualCalendar: return QStringLiteral("3");
    case CmdId::IpAddressLookup: return QStringLiteral("4");
    case CmdId::IdCardCheck: return QStringLiteral("5");
    default: return {};
  }
}

void RunZoZado(qint32 lngCmdID) {
  const QString arg = ZoZadoArgument(lngCmdID);
  if (arg.isEmpty()) return;
  const QString path = AppFile(QStringLiteral("ZoZado.exe"));
  if (!QFileInfo(path).isFile()) {
    MsgBox(QStringLiteral("文件[") + path + QStringLiteral("]丢失，请重装或者修复后再运行！"), vbExclamation);
    return;
  }
  // An argument list, so a program folder with blanks reaches the tool intact.
  StartOrTell(path, {arg});
}

QStringList CalculatorPrograms() {
  return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("mate-calc"),
          QStringLiteral("galculator"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
}

QStringList TextEditorPrograms() {
  return {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
          QStringLiteral("kwrite"), QStringLiteral("mousepad"), QStringLiteral("pluma"),
          QStringLiteral("xed"), QStringLiteral("featherpad"), QStringLiteral("leafpad")};
}

void RunCalc() { RunFirstFound(CalculatorPrograms(), QStringLiteral("计算器")); }

void RunNotepad() { RunFirstFound(TextEditorPrograms(), QStringLiteral("文本编辑器")); }

void RunExternExe(qint32 lngCmdID) {
  const qint32 n = lngCmdID - CmdId::ExternalProgramBase;
  if (n < 1 || n > 5) return;
  const QString entry = gSet.ExternExe[size_t(n)];
  if (entry.trimmed().isEmpty()) return;
  const QString written = entry.section(u'|', 0, 0).trimmed();
  const QString path = ResolveExternalPath(written);
  if (path.isEmpty()) {
    MsgBox(QStringLiteral("外部程序[") + written + QStringLiteral("]不存在，请检查 SysInfo.ini 中的设置！"),
           vbExclamation);
    return;
  }
  const QFileInfo fi(path);
  if (fi.isFile() && fi.isExecutable()) {
    StartOrTell(path, {});
  } else if (!Shell::ShellOpen(path)) {
    MsgBox(QStringLiteral("无法打开[") + path + QStringLiteral("]！"), vbExclamation);
  }
}

}  // namespace mdlSystem
