#pragma once
// The main window: the multiple-document frame every window of the system lives in, with its
// menus and toolbar (command bars: QActions carrying their command IDs), the status bar with
// its seven panels and the progress display, the two minute timers, the opening of a data file
// with the user's login, and the one dispatch path of every command.
//
// The class is frmMainWindow (object name "frmMain"); the namespace frmMain of
// system/MainLink.h holds the calls other layers make on the one main window.
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "records/IRecordWindow.h"
#include "system/MainLink.h"

class QAction;
class QCloseEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QProgressBar;
class QStackedWidget;
class QStatusBar;
class QTimer;
class QToolBar;

class frmMainWindow : public QMainWindow, public IMainWindow {
  Q_OBJECT

 public:
  // How much the constructor builds: the whole window, or its frame first (skin, position,
  // caption, status bar) with the navigation pane, the menus and the toolbar left for
  // CompleteWindow, so that the start-up can show the login over the window before they are
  // made.
  enum class Build { Whole, FrameFirst };
  // Builds and loads the window and registers it as the main window of the program. Not shown.
  explicit frmMainWindow(QWidget* parent = nullptr, Build build = Build::Whole);
  ~frmMainWindow() override;
  // Makes the navigation pane, the menus and the toolbar the constructor left out; no effect
  // once they are there.
  void CompleteWindow();
  bool IsWindowComplete() const { return windowCompleted_; }
  // Draws the window and completes it as soon as the next dialog (the login) has been drawn,
  // so that the dialog waits for neither; until then, or until CompleteWindow, the window does
  // not draw.
  void CompleteWindowAfterNextDialog();

  // ---- opening a data file --------------------------------------------------------------
  // Connects the data file (stand-alone: the default file, made from the template when
  // missing) and asks for the login on the first connection, loads what the login needs,
  // writes the status bar and the login row, and starts the update timer. 0 stands for the
  // running module (gSoftID). True when it ran to its end; false when an open record window
  // of the module was brought to the front instead (gSys.RunInfo 1) or when the data file
  // could not be connected. A cancelled login ends the program.
  bool OpenFile(int lngSoftID) override;
  // Stand-alone: opens the default data file on a worker thread while the window is built, so
  // that the login need not wait for it; on a first start (the file missing) it is made from
  // the template first, as the first OpenFile would. The first OpenFile waits for it and takes
  // that connection; a file the worker could not make whole and set up is not left, and a file
  // it could not open or make is opened or made by OpenFile as before, saying why it failed.
  // No effect in server mode.
  static void OpenDefaultDataFileAhead();
  // True once a data file is connected and a user logged in.
  bool IsLoggedIn() const { return loggedIn_; }

  // ---- progress display (over status panel 2) -------------------------------------------
  void SetProgressOn(const QString& strProg) override;
  void SetProgressOff(const QString& strProg = QString()) override;
  void SetProgressCaption(const QString& strProg);  // no effect
  void SetProgressValue(int lngProg) override;      // 100 or more shows 100
  void SetProgressStep(int lngStep) override;       // adds; a sum of 100 or more shows 100
  int GetProgressValue() const;
  bool IsProgressShown() const;
  QWidget* Widget() override { return this; }
  void ShowChildWindow(QWidget* form) override;

  // ---- work and tip panes ---------------------------------------------------------------
  void ShowHideWork(const QString& caption);  // no effect
  void LoadTip();                             // no effect
  void HideTip();                             // closes the dock pane with ID 4, when there is one

  // ---- windows ---------------------------------------------------------------------------
  // Every loaded window of the program but menus and tool tips, in loading order as far as it
  // is known: the main window, the windows it owns, its child windows, other top-level windows.
  QList<QWidget*> LoadedForms() const;
  // The active child window when it is a record window.
  QWidget* GetActiveDoc() const;
  // The first record window of module lngSoftID, or (lMsgID not 0) of rights item lMsgID in
  // approval state lAuthState; for 1550 with a grid type in wParam the grid type's rights item.
  QWidget* GetActiveDocEx(qint32 lngSoftID, qint32 lMsgID, qint32 lAuthState,
                          const QVariant& wParam = QVariant(),
                          const QVariant& lParam = QVariant()) const;
  QWidget* GetActiveFormByName(const QString& sName) const;
  // Unloads every window but this one and "paneTree"; the result is always empty.
  QVariant UnloadAllFroms();
  // Unloads a loaded "dlgOrder"; other names have no effect.
  void UnloadDlg(const QString& sDlgName);

  QMdiArea* MdiArea() const { return mdiClient_; }
  // Loads a window as a child window and shows it.
  QMdiSubWindow* AddChildWindow(QWidget* form);
  // The widget of the active child window (nullptr when none).
  QWidget* ActiveChild() const;

  // ---- command bars ----------------------------------------------------------------------
  void InitMenuTheme();
  void InitToolBarTherme(qint32& lShowIconSize);
  void SaveToolBarLayout();
  void LoadToolBarLayout();
  void ShowPopupMenu(int iType);
  QMenu* PopupMenu() const { return popup_; }  // the last pop-up shown
  // The bars' own context menu: the list of toolbars, one tick per toolbar button that shows
  // or hides it, and the customisation of the toolbar from the command library (the user's
  // customisation, kept in the saved layout).
  QMenu* createPopupMenu() override;
  // The library's entries ticked onto the toolbar and the unticked ones taken off it.
  void CustomiseToolBar();

  QMenuBar* MenuBarControl() const { return menuBar(); }
  QToolBar* ToolBarControl() const { return tbrStandard_; }
  // The first control with the command ID: menus (with their sub-menus) first, then the
  // toolbar. nullptr when there is none.
  QAction* FindControl(int cmdId) const;
  // The command controls of a menu or toolbar, in order, separators left out.
  static QList<QAction*> Controls(const QWidget* bar);
  static int CmdIdOf(const QAction* control);
  static bool BeginsGroup(const QAction* control);
  static bool HiddenByUser(const QAction* control);

  // The one place where a picked control becomes an action: the view-right gate, the main
  // window's own action, then the record window that was active when the pick began.
  void CmdBarsExecute(QAction* control);
  // The same for an ID alone (a key binding, a caller without a control): the bars' control
  // of that ID when there is one.
  void CmdBarsExecute(int cmdId);
  // Tooltip, visibility, tick mark and caption of one control before it is drawn.
  void CmdBarsUpdate(QAction* control);
  // CmdBarsUpdate over the toolbar's and the menus' controls.
  void UpdateCommandStates();
  // False for commands whose window is not part of this build, and for record-level commands
  // while no record window is active: such controls are shown disabled.
  bool IsCommandAvailable(int cmdId) const;

  // ---- timers ----------------------------------------------------------------------------
  void timUpdate_Timer();
  void timDog_Timer();
  int UpdateTickCount() const { return updateTicks_; }
  // Whether tick n of the update timer shows the reminders (gSet's reminder options).
  static bool IsRemindTick(int n);

  // ---- controls --------------------------------------------------------------------------
  QStatusBar* sbStatusBar = nullptr;
  QProgressBar* pgbProgress = nullptr;
  QTimer* timUpdate = nullptr;
  QTimer* timDog = nullptr;
  // The text of status panel 1 to 7.
  QString PanelText(int panel) const;
  QLabel* Panel(int panel) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // frame
  void buildFrame();
  void buildStatusBar();
  void updateClock();
  void unloadForms();
  // command bars
  void buildMenus();
  void buildToolBar();
  void loadCommandBars();
  QAction* newControl(int cmdId, const QString& caption, bool beginGroup = false);
  QMenu* newSubMenu(QWidget* bar, int cmdId, const QString& caption, bool beginGroup = false);
  void relayoutBar(QWidget* bar);
  void fillToolbarList(QMenu* menu);
  void fillWindowList(QMenu* menu);
  void updateMenu(QMenu* menu);
  // dispatch
  bool runOwnAction(int cmdId, QAction* control);
  bool upgradeDatabase();
  void openDataFile();
  void logInAgain();
  void arrangeChildren(int arrangement);
  // login
  // An open record window made the one in front (a child window, or a window of its own).
  void bringToFront(QWidget* doc);
  bool connectStandAlone();
  bool askLogin(bool endWhenCancelled);
  void loadLoginCaches();
  bool checkStructureAtLogin();
  void writeDataSourcePanels();
  // One row of the operation log (Sys_Log) of the current data file, written when force is on
  // or the operation-log option (gSet.AutoLog) is on. True when a row was written.
  bool writeOperationLogRow(const QString& billCode, const QString& operation,
                            const QString& action, bool force);
  void writeLoginRow(bool firstOpen);

  QMdiArea* mdiClient_ = nullptr;
  QToolBar* tbrStandard_ = nullptr;
  QStackedWidget* panel2Stack_ = nullptr;
  QLabel* panels_[7] = {};
  QTimer* clock_ = nullptr;
  QPointer<QMenu> popup_;
  bool loggedIn_ = false;
  bool windowCompleted_ = false;
  QPointer<QObject> completeWatch_;
  int updateTicks_ = 0;
  bool closing_ = false;
};
