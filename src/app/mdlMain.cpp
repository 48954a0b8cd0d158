#include "app/mdlMain.h"
#include "app/mdlLayerLinks.h"

#include "accounts/dlgWzdFile.h"
#include "app/frmLoginDB.h"
#include "dialogs/dlgBusyWait.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QStandardPaths>
#include <QTranslator>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <sys/vfs.h>
#include <thread>

#include "app/frmLogin.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "app/dlgReCode.h"
#include "app/mdlMainInstance.h"
#include "app/mdlSkin.h"
#include "exchange/mdlIO.h"
#include "goods/GoodsLinks.h"
#include "goods/frmGoods.h"
#include "approval/dlgInputExPages.h"
#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/Vb.h"
#include "design/mdlDesignInstall.h"
#include "rules/mdlAfterSaveHT.h"
#include "rules/mdlFormula.h"
#include "dictionaries/dlgTypeSet.h"
#include "records/dlgCustomer.h"
#include "platform/os/IniProfile.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScreenFit.h"
#include "input/dlgInputEx.h"
#include "records/mdlAttachPage.h"
#include "reports/mdlWordOut.h"
#include "objects/mdlObjectRecode.h"
#include "system/MainLink.h"
#include "system/SoftParm.h"
#include "system/mdlConnect.h"
#include "system/mdlFile.h"
#include "system/mdlSystem.h"
#include "reports/frmPreview.h"
#include "reports/frmReport.h"
#include "reports/mdlEquip.h"

namespace mdlMain {

namespace {

QString& rawCommandLine() {
  static QString raw;
  return raw;
}

// The guard lives as long as the process: it keeps the lock and answers later copies.
AppInstanceGuard*& instanceGuard() {
  static AppInstanceGuard* guard = nullptr;
  return guard;
}

QString& instanceKey() {
  static QString key;
  return key;
}

QPointer<frmMainWindow>& mainWindowPtr() {
  static QPointer<frmMainWindow> window;
  return window;
}

// Main's error trap: the error is shown and the next statement runs.
template <class F>
void mainStep(F&& step) {
  CaughtError err;
  if (TryRun(std::forward<F>(step), &err)) return;
  MsgBox(QStringLiteral("错误代码：") + QString::number(err.number) + QStringLiteral("错误信息") +
             err.description,
         vbExclamation);
}

// File systems whose locking a data file cannot rely on.
bool isNetworkFileSystem(const QString& folder) {
  struct statfs fs {};
  if (statfs(QFile::encodeName(folder).constData(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x564CUL:      // NCP
    case 0x5346414FUL:  // AFS
    case 0x73757245UL:  // Coda
      return true;
    default:
      return false;
  }
}

}  // namespace

void SetInstanceKeyForTests(const QString& key) {
  delete instanceGuard();
  instanceGuard() = nullptr;
  instanceKey() = key;
}

void SetRawCommandLine(const QString& raw) { rawCommandLine() = raw; }
QString RawCommandLine() { return rawCommandLine(); }

QString GetCommandLineArg(const QString& rawCommandLine) {
  QString arg = vb::Trim(rawCommandLine);
  const int tab = arg.indexOf(QLatin1Char('\t'));
  if (tab >= 0) arg = arg.left(tab);
  const int slash = arg.indexOf(QLatin1Char('/'));
  if (slash >= 0) arg = arg.left(slash);
  arg.remove(QLatin1Char('"'));
  return vb::Trim(arg);
}

QString GetCommandLineArg() { return GetCommandLineArg(rawCommandLine()); }

namespace {

// Texts of Qt's file dialogs that the system's "qtbase" translation does not carry (the file
// icon provider's type column).
class QtTextsFallback : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0 || !sourceText) return QString();
    static const struct {
      const char* source;
      const char* text;
    } texts[] = {{"Folder", "文件夹"}, {"File", "文件"}, {"%1 File", "%1 文件"}, {"Drive", "驱动器"},
                 {"Shortcut", "快捷方式"}, {"Alias", "别名"}, {"Unknown", "未知"}};
    for (const auto& t : texts)
      if (qstrcmp(sourceText, t.source) == 0) return QString::fromUtf8(t.text);
    return QString();
  }
};

}  // namespace

bool InstallQtTranslations() {
  static QTranslator* installed = nullptr;
  if (installed) return true;
  // Month and day names of the calendars, and dates in Qt's own views, as a Chinese user reads
  // them.
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  static QTranslator* fallback = nullptr;
  if (!fallback) {
    fallback = new QtTextsFallback(qApp);
    QCoreApplication::installTranslator(fallback);
  }
  auto* translator = new QTranslator(qApp);
  // Qt's widgets take their texts from "qtbase"; a copy beside the program wins, so that a
  // portable installation does not depend on the system's.
  const QStringList folders = {PathJoin(AppInfo::Path(), QStringLiteral("translations")),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
  for (const QString& folder : folders) {
    if (translator->load(QStringLiteral("qtbase_zh_CN"), folder) &&
        QCoreApplication::installTranslator(translator)) {
      installed = translator;
      return true;
    }
  }
  delete translator;
  return false;
}

bool IsNetworkPath(const QString& folder) {
  if (folder.size() > 2 && (folder.startsWith(QLatin1String("\\\\")) || folder.startsWith(QLatin1String("//"))))
    return true;
  return isNetworkFileSystem(folder);
}

QString NetworkPathMessage(const QString& folder) {
  return QStringLiteral("系统检测到软件实在局域网") + folder +
         QStringLiteral("运行，为了数据安全，不允许在局域网上运行，请在本机运行！");
}

QString AlreadyRunningMessage() {
  return QStringLiteral("程序") + AppInfo::ExeName() + QStringLiteral(" 已经运行！");
}

namespace {

constexpr char kBusAddressVar[] = "DBUS_SESSION_BUS_ADDRESS";
// No D-Bus transport is called so: a connection to it fails without a try.
constexpr char kNoBusAddress[] = "disabled:";

bool& sessionBusSkipped() {
  static bool skipped = false;
  return skipped;
}

}  // namespace

bool SkipSessionBusSearch(const QStringList& launchers) {
  if (!qEnvironmentVariableIsEmpty(kBusAddressVar)) return false;
  // The places libdbus itself looks: the user's bus socket, then dbus-launch (by its installed
  // path, then on the PATH), which finds a bus already started for the display or starts one.
  const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"))) return false;
  for (const QString& launcher : launchers)
    if (QFileInfo(launcher).isExecutable()) return false;
  if (!QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty()) return false;
  qputenv(kBusAddressVar, kNoBusAddress);
  sessionBusSkipped() = true;
  return true;
}

void EndSessionBusSkip() {
  if (!sessionBusSkipped()) return;
  sessionBusSkipped() = false;
  if (qgetenv(kBusAddressVar) == kNoBusAddress) qunsetenv(kBusAddressVar);
}

void Main() {
  QPointer<frmSplash> splash;
  QPointer<frmMainWindow>& mainWindow = mainWindowPtr();
  QString commandArg;
  // The installation's and the user's settings files are read once while the program sets
  // itself up: the steps below ask them for one value at a time, many times over.
  auto settingsReadOnce = std::make_unique<IniProfile::ReadOnceScope>();

  mainStep([&] {
    const QString folder = AppInfo::Path();
    if (IsNetworkPath(folder)) {
      MsgBox(NetworkPathMessage(folder), vbExclamation);
      EndProgram(0);
    }
  });
  mainStep([&] {
    if (!instanceGuard()) instanceGuard() = new AppInstanceGuard(instanceKey(), qApp);
    if (instanceGuard()->TryAcquire()) {
      instanceGuard()->SetOnRaiseRequest([] { frmLogin::BringOpenInstanceToFront(); });
      return;
    }
    // The title in force now is the one before the brand is set.
    MsgBox(AlreadyRunningMessage(), vbCritical);
    instanceGuard()->NotifyRunningCopy();
    EndProgram(0);
  });
  mainStep([&] { mdlSoftParm::InitBrand(); });
  mainStep([&] {
    splash = new frmSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    QApplication::processEvents();
  });
  // The screen-reader bridge has looked for its bus with the first window. (Taking a variable
  // away moves nothing: the threads Qt runs by now may read the environment meanwhile.)
  EndSessionBusSkip();
  mainStep([&] {
    // The data file is opened (on a first start, made first) while the system databases are
    // read and the main window is built; the login needs it. Where it cannot start, the first
    // open does the work itself.
    mdlSystem::InitSysInfo([] {
      if (!GetCommandLineArg().isEmpty()) return;
      ResumeNext([] { frmMainWindow::OpenDefaultDataFileAhead(); });
    });
    QApplication::processEvents();
  });
  mainStep([&] {
    // Loaded, not shown yet: its navigation pane, menus and toolbar are made once the login is
    // on the screen.
    mainWindow = new frmMainWindow(nullptr, frmMainWindow::Build::FrameFirst);
    mainWindow->setAttribute(Qt::WA_DeleteOnClose);
  });
  settingsReadOnce.reset();
  mainStep([&] {
    if (splash) splash->close();
    QApplication::processEvents();
  });
  mainStep([&] { commandArg = GetCommandLineArg(); });
  mainStep([&] {
    if (!mainWindow) return;
    // Its drawing, then its pane, menus and toolbar, wait for the login's drawing.
    mainWindow->CompleteWindowAfterNextDialog();
    mainWindow->show();
  });
  mainStep([&] {
    if (commandArg.isEmpty()) mdlSystem::ShowWzdFile(false);
  });
  // Also when no dialog came up (a file named on the command line, a connection that failed).
  mainStep([&] {
    if (mainWindow) mainWindow->CompleteWindow();
  });
  mainStep([&] { QApplication::processEvents(); });
}

// The records layer sits below the shell and reaches the recode dialog through its hook.
void RegisterReCodeDialog() {
  mdlDoc::SetReCodeDialogFn([](mdlDoc::ReCodeOptions& o) {
    dlgReCode dlg(frmMain::Widget());
    ShowModal(&dlg);
    if (dlg.mRet != 1) return false;
    o.prefix = dlg.txtPreCode->text();
    o.codeLen = vb::CLng(vb::Val(dlg.txtCodeLen->text()));
    o.rule = dlg.mlngReCodeType;
    o.addIdRule2 = dlg.chkAddTpye[0]->isChecked();
    o.addIdRule3 = dlg.chkAddTpye[1]->isChecked();
    o.field = dlg.mlngType;
    o.useStartNo = dlg.mlchkStartNo == 1;
    o.startNo = dlg.mlngStartNo;
    o.onlyEmpty = dlg.mlngReCodeNull == 1;
    o.range = dlg.mlngRange;
    o.exportList = dlg.chkRecodeAutoExport->isChecked();
    return true;
  });
}

void Start(const QStringList& arguments) {
  QApplication::setApplicationName(AppInfo::ExeName());
  InstallQtTranslations();
  // Before the first window (the splash).
  mdlSkin::PrepareStartUpLook();
  // No window opens larger than the screen or partly off it.
  InstallScreenFit();
  // Every trapped error from here on lands in "Log/ErrorOper.log".
  mdlFile::InstallErrorLogSink();
  // The lower layers' links to the modules above them.
  InstallLayerLinks();
  // A save waiting for another copy's write keeps the windows painted and can be stopped.
  mdlBusyWait::InstallBusyWaitNotice();
  // The field buttons of dictionary lists open the dictionary editor as their picker.
  dlgTypeSet::RegisterDictPicker();
  // Lookup buttons and the record operations pick partners, staff and contracts in the
  // partner window.
  dlgCustomer::RegisterRecordPicker();
  // The server connection dialog answers the data-file manager's connection in server mode.
  RegisterLoginDBDialog();
  // The data-file manager window chooses and opens data files for the data-file connection.
  RegisterWzdFileDialog();
  RegisterReCodeDialog();
  // The record operations open records in the record input dialog.
  mdlDoc::RegisterRecordInputDialog();
  mdlDoc::RegisterInputPages();
  // The goods pages look their goods up in the goods module.
  mdlMtl::RegisterGoodsLookups();
  // Goods fields, goods pages and bills pick their goods in the goods window.
  frmGoods::RegisterGoodsPicker();
  // Form formulas while a record is typed, grid formulas after it is saved.
  mdlFormula::RegisterFormulas();
  // A payment's final approval recomputes its contract's totals.
  mdlControl::InstallContractTotalsUpdater();
  // Attachment pages store, show and open their files through the attachment module.
  mdlDraw::InstallAttachServices();
  // The list windows export to workbooks and exchange files and import exchange files.
  mdlIO::InstallExchangeServices();
  // Saved equipment records keep the register, its plans and its statistics up to date.
  mdlRpt::InstallEquipLinks();
  // The statistics window opens from the main window's and the record windows' commands.
  mdlRpt::InstallStatistics();
  // Records, statistics and lists print through the report window.
  mdlRpt::InstallReportWindow();
  // The input dialog's and the bill window's "打印Word" fill a Word template of the record.
  mdlRpt::InstallWordOutput();
  // The record window and the input dialog open the layout designer and the advanced search.
  mdlDesign::InstallDesignWindows();
  SetRawCommandLine(arguments.join(QLatin1Char(' ')));
  Main();
}

int Run(int argc, char* argv[]) {
  AppInfo::PinLocalTimeZone();
  // Before any other thread runs: setting a variable may move the environment that another
  // thread is reading.
  SkipSessionBusSearch();
  // The splash's first text makes fontconfig read its configuration and the font caches (some
  // seventy files). They are read here while QApplication waits for the display server's
  // answer; Qt's own font set-up then finds them read.
  std::jthread fontConfig([] { FcInit(); });
  QApplication app(argc, argv);
  fontConfig.join();
  Start(QApplication::arguments().mid(1));
  // The process lives as long as the main window; without one there is nothing to run.
  if (!mainWindowPtr()) return 0;
  return QApplication::exec();
}

}  // namespace mdlMain
