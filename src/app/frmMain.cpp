// The main window's frame: loading, the status bar and its progress display, the lookups of
// loaded windows, and closing.
#include "app/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <cmath>

#include "app/mdlSkin.h"
#include "common/CmdIds.h"
#include "common/Twips.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/ui/ModalSeam.h"
#include "records/paneDoc.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlLogin.h"
#include "system/mdlReg.h"

namespace {

// Status-bar panel widths of the design, in twips.
constexpr int kPanelTwips[7] = {6181, 2540, 2540, 2646, 4410, 2646, 882};
constexpr int kPanel1MinTwips = 2540;
// Panel 2 is sized to its support text: 150 twips a character.
constexpr int kSupportTwipsPerChar = 150;

bool FrameIsLoadedForm(const QWidget* w) {
  if (!w || !w->isWindow()) return false;
  if (qobject_cast<const QMenu*>(w)) return false;
  const Qt::WindowType type = w->windowType();
  if (type != Qt::Window && type != Qt::Dialog) return false;
  // Qt's own helper windows carry no name; every window of this system does.
  return !w->objectName().isEmpty();
}

// Docking pane 2 holds the navigation pane, through which the user switches modules.
void FrameAddNavigationPane(QMainWindow* frame) {
  auto* pane = new QDockWidget(QStringLiteral("导航"), frame);
  pane->setObjectName(QStringLiteral("DockPane2"));
  pane->setProperty("PaneID", 2);
  pane->setWidget(new paneDoc(pane));
  frame->addDockWidget(Qt::LeftDockWidgetArea, pane);
}

}  // namespace

frmMainWindow::frmMainWindow(QWidget* parent, Build build) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmMain"));
  buildFrame();
  SetMainWindow(this);

  // The load steps; a failing step ends the load there, as the start-up reports it.
  ErrorTrap(QStringLiteral("frmMain"), QStringLiteral("Form_Load"), [&] {
    // 1. The stored skin.
    mdlSkin::LoadSkin(this);
    // 2. Position: maximised at the first start, its normal place covering the screen's work
    // area, so that it fills the screen also where nothing maximises it (a display without a
    // window manager) and when it is first restored.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    if (area.width() > 0 && area.height() > 0)
      mdlReg::RestoreFormPosition(this, false, twips::FromPixels(area.left()), twips::FromPixels(area.top()),
                                  twips::FromPixels(area.width()), twips::FromPixels(area.height()), 2);
    else
      mdlReg::RestoreFormPosition(this, false, 1000, 1000, 10000, 7000, 2);
    // 5. Caption.
    setWindowTitle(AppTitle());
    // 8. The support line, panel 2 sized to it.
    // Built from what is set: with no contact set the panel stays empty.
    QString support;
    if (!gSys.Mobile.isEmpty()) support = QStringLiteral("技术支持电话：") + gSys.Mobile;
    if (!gSys.QQ.isEmpty()) support += QStringLiteral(" QQ:") + gSys.QQ;
    support = support.trimmed();
    panels_[1]->setText(support);
    panel2Stack_->setFixedWidth(
        twips::ToPixels(kSupportTwipsPerChar * static_cast<int>(support.size())));
    // 9.
    panels_[4]->setText(QStringLiteral("当前用户：") + gSys.UserName);
  });
  if (build == Build::Whole) CompleteWindow();
}

void frmMainWindow::CompleteWindow() {
  if (windowCompleted_) return;
  windowCompleted_ = true;
  if (completeWatch_) {
    // Also when no dialog came: the window draws from here on.
    delete completeWatch_.data();
    setUpdatesEnabled(true);
  }
  // A failing step ends the load there, as the window's load reports it. The navigation pane
  // comes with the bars: with its seven module lists it is the frame's largest part, and the
  // login does not need it.
  ErrorTrap(QStringLiteral("frmMain"), QStringLiteral("Form_Load"), [&] {
    FrameAddNavigationPane(this);
    loadCommandBars();
  });
  UpdateCommandStates();
}

void frmMainWindow::loadCommandBars() {
  // 3. Command bars, and F3 for the record windows' search.
  buildMenus();
  buildToolBar();
  auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
  f3->setObjectName(QStringLiteral("keyF3"));
  connect(f3, &QShortcut::activated, this, [this] { CmdBarsExecute(CmdId::Search); });
  // 6, 7.
  InitMenuTheme();
  qint32 iconSize = gSet.ShowIconSize;
  InitToolBarTherme(iconSize);
}

namespace {

// Holds the main window's drawing until the first drawing of a dialog other than it (the
// login); once that drawing is on the screen, the window draws its frame behind the dialog and
// then completes itself. The frame covers the whole screen: its first drawing (the full-screen
// buffer touched and handed to the display server) took as long as the dialog's, and the
// dialog waited for it.
class NextDialogDrawn : public QObject {
 public:
  explicit NextDialogDrawn(frmMainWindow* main) : QObject(main), main_(main) {
    main_->setUpdatesEnabled(false);
    qApp->installEventFilter(this);
  }
  ~NextDialogDrawn() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || !watched->isWidgetType() || done_) return false;
    QWidget* window = static_cast<QWidget*>(watched)->window();
    if (window == main_ || !qobject_cast<QDialog*>(window)) return false;
    done_ = true;
    // Queued while the dialog draws: the frame is drawn once the dialog is handed to the display.
    QTimer::singleShot(0, main_, [main = main_] {
      main->setUpdatesEnabled(true);
      if (main->isVisible()) main->repaint();
      main->CompleteWindow();
    });
    return false;
  }

 private:
  frmMainWindow* main_;
  bool done_ = false;
};

}  // namespace

void frmMainWindow::CompleteWindowAfterNextDialog() {
  if (windowCompleted_ || completeWatch_) return;
  completeWatch_ = new NextDialogDrawn(this);
}

frmMainWindow::~frmMainWindow() {
  if (MainWindow() == this) SetMainWindow(nullptr);
  // The child windows close while the frame is taken down: their activation must no longer
  // reach the command bars, which are gone by then.
  if (mdiClient_) disconnect(mdiClient_, nullptr, this, nullptr);
}

void frmMainWindow::buildFrame() {
  mdiClient_ = new QMdiArea(this);
  mdiClient_->setObjectName(QStringLiteral("mdiClient"));
  mdiClient_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(mdiClient_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // Only the empty area around the child windows: a right click inside a window is that
    // window's own, with a menu of its own.
    QWidget* under = mdiClient_->childAt(pos);
    if (under && under != mdiClient_->viewport()) return;
    ShowPopupMenu(0);
  });
  connect(mdiClient_, &QMdiArea::subWindowActivated, this, [this] { UpdateCommandStates(); });
  setCentralWidget(mdiClient_);
  buildStatusBar();

  timUpdate = new QTimer(this);
  timUpdate->setObjectName(QStringLiteral("timUpdate"));
  timUpdate->setInterval(60000);
  connect(timUpdate, &QTimer::timeout, this, [this] { timUpdate_Timer(); });
  timDog = new QTimer(this);
  timDog->setObjectName(QStringLiteral("timDog"));
  timDog->setInterval(60000);
  connect(timDog, &QTimer::timeout, this, [this] { timDog_Timer(); });
  timDog->start();
}

void frmMainWindow::buildStatusBar() {
  sbStatusBar = new QStatusBar(this);
  sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
  sbStatusBar->setSizeGripEnabled(false);
  setStatusBar(sbStatusBar);
  for (int i = 0; i < 7; ++i) {
    auto* label = new QLabel(sbStatusBar);
    label->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
    label->setProperty("Index", i + 1);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    panels_[i] = label;
  }
  panels_[0]->setText(QStringLiteral("就绪..."));
  panels_[0]->setMinimumWidth(twips::ToPixels(kPanel1MinTwips));
  panels_[1]->setText(QStringLiteral("技术支持"));

  // The progress bar takes panel 2's place while it is shown.
  panel2Stack_ = new QStackedWidget(sbStatusBar);
  panel2Stack_->addWidget(panels_[1]);
  pgbProgress = new QProgressBar(panel2Stack_);
  pgbProgress->setObjectName(QStringLiteral("pgbProgress"));
  pgbProgress->setRange(0, 100);
  pgbProgress->setValue(0);
  panel2Stack_->addWidget(pgbProgress);
  panel2Stack_->setCurrentWidget(panels_[1]);
  panel2Stack_->setFixedWidth(twips::ToPixels(kPanelTwips[1]));

  sbStatusBar->addWidget(panels_[0], 1);
  sbStatusBar->addWidget(panel2Stack_);
  for (int i = 2; i < 7; ++i) {
    // Panel 4 sizes itself to its text.
    if (i != 3) panels_[i]->setMinimumWidth(twips::ToPixels(kPanelTwips[i]));
    sbStatusBar->addWidget(panels_[i]);
  }
  panels_[3]->setMinimumWidth(twips::ToPixels(kPanelTwips[3]));

  clock_ = new QTimer(this);
  clock_->setInterval(1000);
  connect(clock_, &QTimer::timeout, this, [this] { updateClock(); });
  clock_->start();
  updateClock();
}

void frmMainWindow::updateClock() {
  const QDateTime now = QDateTime::currentDateTime();
  panels_[5]->setText(vb::FormatDateYMD(now));
  panels_[6]->setText(now.toString(QStringLiteral("HH:mm")));
}

QLabel* frmMainWindow::Panel(int panel) const {
  return panel >= 1 && panel <= 7 ? panels_[panel - 1] : nullptr;
}

QString frmMainWindow::PanelText(int panel) const {
  QLabel* label = Panel(panel);
  return label ? label->text() : QString();
}

// ---- progress display ---------------------------------------------------------------------

void frmMainWindow::SetProgressOn(const QString& strProg) {
  panels_[0]->setText(strProg);
  ResumeNext([&] {
    panel2Stack_->setCurrentWidget(pgbProgress);
    sbStatusBar->setVisible(true);
  });
  pgbProgress->setValue(0);
  pgbProgress->setVisible(true);
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);  // no clicks mid-load
}

void frmMainWindow::SetProgressOff(const QString& /*strProg*/) {
  panels_[0]->clear();
  panel2Stack_->setCurrentWidget(panels_[1]);
}

void frmMainWindow::SetProgressCaption(const QString& /*strProg*/) {}

void frmMainWindow::SetProgressValue(int lngProg) {
  // A value below the range is refused by the bar and leaves it as it was.
  pgbProgress->setValue(lngProg > 99 ? 100 : lngProg);
}

void frmMainWindow::SetProgressStep(int lngStep) {
  const qint64 sum = qint64(pgbProgress->value()) + lngStep;
  pgbProgress->setValue(sum >= 100 ? 100 : static_cast<int>(sum));
}

int frmMainWindow::GetProgressValue() const { return pgbProgress->value(); }

bool frmMainWindow::IsProgressShown() const {
  return panel2Stack_->currentWidget() == pgbProgress;
}

// ---- panes --------------------------------------------------------------------------------

void frmMainWindow::ShowHideWork(const QString& /*caption*/) {}

void frmMainWindow::LoadTip() {}

void frmMainWindow::HideTip() {
  for (QDockWidget* pane : findChildren<QDockWidget*>()) {
    if (pane->property("PaneID").toInt() == 4) pane->close();
  }
}

// ---- windows ------------------------------------------------------------------------------

QList<QWidget*> frmMainWindow::LoadedForms() const {
  QList<QWidget*> forms;
  auto add = [&forms](QWidget* w) {
    if (w && !forms.contains(w)) forms << w;
  };
  add(const_cast<frmMainWindow*>(this));
  // Windows owned by the main window, in the order they were made.
  for (QObject* child : children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (FrameIsLoadedForm(w)) add(w);
  }
  for (QMdiSubWindow* sub : mdiClient_->subWindowList(QMdiArea::CreationOrder)) add(sub->widget());
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (FrameIsLoadedForm(w)) add(w);
  }
  return forms;
}

QWidget* frmMainWindow::ActiveChild() const {
  QMdiSubWindow* sub = mdiClient_->activeSubWindow();
  return sub ? sub->widget() : nullptr;
}

QMdiSubWindow* frmMainWindow::AddChildWindow(QWidget* form) {
  QMdiSubWindow* sub = mdiClient_->addSubWindow(form);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  form->show();
  sub->show();
  mdiClient_->setActiveSubWindow(sub);
  return sub;
}

void frmMainWindow::ShowChildWindow(QWidget* form) {
  if (!form) return;
  // A window already among the child windows comes to the front, out of its icon if it was
  // minimised.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
    if (sub->isMinimized()) sub->showNormal();
    mdiClient_->setActiveSubWindow(sub);
    return;
  }
  AddChildWindow(form);
}

QWidget* frmMainWindow::GetActiveDoc() const {
  QWidget* child = ActiveChild();
  return child && child->objectName() == QLatin1String("frmDocument") ? child : nullptr;
}

QWidget* frmMainWindow::GetActiveDocEx(qint32 lngSoftID, qint32 lMsgID, qint32 lAuthState,
                                       const QVariant& wParam, const QVariant& /*lParam*/) const {
  qint32 wantedMsgID = lMsgID;
  if (lMsgID == 1550 && wParam.isValid() && !wParam.isNull()) {
    const double gridType = vb::Val(wParam);
    if (gridType > 0) wantedMsgID = mdlRights::GetGridMsgID(vb::CLng(QVariant(gridType)));
  }
  for (QWidget* form : LoadedForms()) {
    if (form->objectName() != QLatin1String("frmDocument")) continue;
    auto* doc = dynamic_cast<IRecordWindow*>(form);
    if (!doc) continue;
    if (doc->SoftID() == lngSoftID) return form;
    if (lMsgID != 0 && doc->GetMsgID() == wantedMsgID && doc->GetAuthState() == lAuthState)
      return form;
  }
  return nullptr;
}

QWidget* frmMainWindow::GetActiveFormByName(const QString& sName) const {
  for (QWidget* form : LoadedForms()) {
    if (form->objectName() == sName) return form;
  }
  return nullptr;
}

namespace {

// Unloads one window: its child-window frame or the window itself is closed (running its own
// close handling) and, when the close is accepted, the window is destroyed.
void FrameUnloadForm(QWidget* form) {
  QPointer<QWidget> guard(form);
  auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
  QWidget* target = sub ? static_cast<QWidget*>(sub) : form;
  QPointer<QWidget> targetGuard(target);
  const bool closed = target->close();
  if (closed && targetGuard && !target->testAttribute(Qt::WA_DeleteOnClose)) target->deleteLater();
}

}  // namespace

QVariant frmMainWindow::UnloadAllFroms() {
  for (QWidget* form : LoadedForms()) {
    if (form == this || form->objectName() == QLatin1String("paneTree")) continue;
    ResumeNext([&] { FrameUnloadForm(form); });
  }
  return QVariant();
}

void frmMainWindow::UnloadDlg(const QString& sDlgName) {
  if (sDlgName != QLatin1String("dlgOrder")) return;
  if (QWidget* form = GetActiveFormByName(sDlgName)) FrameUnloadForm(form);
}

// ---- closing ------------------------------------------------------------------------------

void frmMainWindow::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  if (MsgBox(QStringLiteral("确定要退出系统吗？"), vbOKCancel | vbQuestion) != vbOK) {
    event->ignore();
    return;
  }
  closing_ = true;
  // This run's login ends, and the logout is logged.
  ResumeNext([] { mdlSystem::SetLoginResult(gSys.UserName, 0); });
  ResumeNext([this] { writeOperationLogRow(QStringLiteral("LoginOut"), QStringLiteral("退出登陆"),
                                           QStringLiteral("退出"), false); });
  unloadForms();
  event->accept();
}

void frmMainWindow::unloadForms() {
  ResumeNext([this] { UnloadAllFroms(); });
  ResumeNext([this] { mdlReg::SaveFormPosition(this); });
  ResumeNext([this] { SaveToolBarLayout(); });
}
