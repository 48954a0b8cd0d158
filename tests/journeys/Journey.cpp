#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QListView>
#include <QTest>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUuid>

#include "system/dlgInputDB.h"
#include "app/frmLogin.h"
#include "app/mdlMain.h"
#include "common/Twips.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "input/dlgInputEx.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"
#include "system/mdlSystem.h"
#include "support/InstallDbs.h"

namespace journey {

QWidget* findByName(QWidget* root, const QString& name) {
  if (!root) return nullptr;
  if (root->objectName() == name) return root;
  return root->findChild<QWidget*>(name);
}

QWidget* topLevel(const QString& name) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    if (w->objectName() == name || QString::fromLatin1(w->metaObject()->className()) == name) return w;
  }
  return nullptr;
}

QAbstractButton* buttonByText(QWidget* root, const QString& text) {
  if (!root) return nullptr;
  for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
    if (QString(b->text()).remove(QLatin1Char('&')) == text) return b;
  }
  return nullptr;
}

void settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

namespace {
// A widget as a failure message names it: its class, object name and text or title.
QString widgetName(const QWidget* w) {
  QString text;
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  else if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
  if (text.isEmpty()) text = w->windowTitle();
  QString name = QString::fromLatin1(w->metaObject()->className());
  if (!w->objectName().isEmpty()) name += QLatin1Char(' ') + w->objectName();
  if (!text.isEmpty()) name += QStringLiteral(" \"") + text + QLatin1Char('"');
  if (!w->isWindow() && w->window()) {
    const QWidget* win = w->window();
    name += QStringLiteral(" in %1 %2 (%3 x %4)")
                .arg(QString::fromLatin1(win->metaObject()->className()), win->objectName())
                .arg(win->width())
                .arg(win->height());
  }
  return name;
}
}  // namespace

QString unseenBecause(QWidget* w, const QPoint& pos) {
  if (!w) return QStringLiteral("there is no widget");
  if (!w->isVisible()) {
    for (QWidget* c = w; c; c = c->parentWidget())
      if (c->isHidden()) return QStringLiteral("it is hidden (") + widgetName(c) + QStringLiteral(" is hidden)");
    return QStringLiteral("it is hidden");
  }
  if (w->width() <= 0 || w->height() <= 0) return QStringLiteral("it has no size (collapsed)");
  if (!w->rect().contains(pos))
    return QStringLiteral("the point (%1, %2) lies outside it (%3 x %4)").arg(pos.x()).arg(pos.y()).arg(w->width()).arg(w->height());
  // Every parent up to the window clips what a person sees of it: a collapsed splitter pane, a
  // scrolled-away area or a page too small for it leaves the point unseen.
  QPoint p = pos;
  for (QWidget* c = w; !c->isWindow(); c = c->parentWidget()) {
    p = c->mapToParent(p);
    QWidget* parent = c->parentWidget();
    if (!parent) break;
    if (!parent->rect().contains(p)) return QStringLiteral("it lies outside what ") + widgetName(parent) + QStringLiteral(" shows");
  }
  const QScreen* screen = w->screen();
  if (screen && !screen->geometry().contains(w->mapToGlobal(pos))) return QStringLiteral("it lies outside the screen");
  return QString();
}

bool seenOrFail(QWidget* w, const QPoint& pos) {
  const QString why = unseenBecause(w, pos);
  if (why.isEmpty()) return true;
  ADD_FAILURE() << "a person cannot click " << (w ? widgetName(w).toStdString() : std::string("no widget")) << ": "
                << why.toStdString();
  return false;
}

void click(QWidget* w) {
  if (!w) {
    ADD_FAILURE() << "click on no widget";
    return;
  }
  // A field below the fold of a scrolled page is scrolled to first, as a person scrolls to it.
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p)) {
      area->ensureWidgetVisible(w);
      settle();
      break;
    }
  // A check box or option button is clicked on its box: a wide one's middle may be blank space.
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    clickAt(w, QPoint(std::min(8, w->width() / 2), w->height() / 2));
    return;
  }
  clickAt(w, w->rect().center());
}

namespace {
// A click into a window that is not the active one activates it first, as the window system
// does; on a platform without a window manager this is done here. (A main window that is not
// active has no active child window, so its commands would reach none.) Popups, and every
// window while a modal dialog is up, are left as they are.
void activateForClick(QWidget* w) {
  QWidget* window = w->window();
  if (window->isActiveWindow() || (window->windowType() & Qt::Popup) == Qt::Popup || QApplication::activePopupWidget())
    return;
  if (QApplication::activeModalWidget()) return;
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window, 1000)) ADD_FAILURE() << "the window of the click did not become active";
}
}  // namespace

void clickAt(QWidget* w, const QPoint& pos) {
  if (!seenOrFail(w, pos)) return;
  activateForClick(w);
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, pos);
  settle();
}

void doubleClickAt(QWidget* w, const QPoint& pos) {
  if (!seenOrFail(w, pos)) return;
  activateForClick(w);
  // A user's double click: press and release, then the second press as a double click.
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, pos);
  QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, pos);
  settle();
}

namespace {
// A toolbar action answers to its key (object name, any case) or its text without "&".
bool actionIs(const QAction* a, const QString& keyOrText) {
  return a->objectName().compare(keyOrText, Qt::CaseInsensitive) == 0 ||
         QString(a->text()).remove(QLatin1Char('&')) == keyOrText;
}
}  // namespace

namespace {
// The visible, enabled toolbar button of the window whose caption is the action's; nullptr when
// none.
QWidget* shownButtonOfCommand(QWidget* window, const QAction* action) {
  const QString caption = QString(action->text()).remove(QLatin1Char('&'));
  if (!window || caption.isEmpty()) return nullptr;
  for (QToolBar* bar : window->findChildren<QToolBar*>()) {
    // The window's own command bars, not the bars of a page inside a record window.
    bool inRecordWindow = false;
    for (QWidget* p = bar->parentWidget(); p && p != window; p = p->parentWidget())
      if (qobject_cast<frmDocument*>(p)) inRecordWindow = true;
    if (!bar->isVisible() || inRecordWindow) continue;
    for (QAction* a : bar->actions()) {
      if (!a->isVisible() || !a->isEnabled() || QString(a->text()).remove(QLatin1Char('&')) != caption) continue;
      QWidget* button = bar->widgetForAction(a);
      if (button && button->isVisible()) return button;
    }
  }
  return nullptr;
}
}  // namespace

bool clickToolButton(QToolBar* bar, const QString& keyOrText) {
  if (!bar) {
    ADD_FAILURE() << "no toolbar for " << keyOrText.toStdString();
    return false;
  }
  for (QAction* a : bar->actions()) {
    if (!actionIs(a, keyOrText)) continue;
    if (!a->isVisible() || !a->isEnabled()) continue;
    // A band the window has never shown has no buttons yet.
    QWidget* button = bar->widgetForAction(a);
    if (!button || !button->isVisible()) {
      // A record window inside the main window hides its own bars: its commands are the main
      // window's buttons of the same caption, which a person clicks instead.
      if (QWidget* shown = shownButtonOfCommand(bar->window(), a)) {
        click(shown);
        return true;
      }
    }
    if (!button) continue;
    click(button);
    return true;
  }
  QStringList there;
  for (QAction* a : bar->actions()) there << a->objectName() + QLatin1Char('/') + a->text();
  ADD_FAILURE() << bar->objectName().toStdString() << " has no visible, enabled button "
                << keyOrText.toStdString() << " (it has: " << there.join(QStringLiteral(", ")).toStdString() << ")";
  return false;
}

bool clickWindowToolButton(QWidget* window, const QString& keyOrText) {
  if (!window) {
    ADD_FAILURE() << "no window for " << keyOrText.toStdString();
    return false;
  }
  for (QToolBar* bar : window->findChildren<QToolBar*>()) {
    if (!bar->isVisible()) continue;
    for (QAction* a : bar->actions()) {
      if (!actionIs(a, keyOrText) || !a->isVisible() || !a->isEnabled()) continue;
      if (QWidget* button = bar->widgetForAction(a)) {
        click(button);
        return true;
      }
    }
  }
  ADD_FAILURE() << window->objectName().toStdString() << " shows no button " << keyOrText.toStdString();
  return false;
}

namespace {
// A menu caption as read: without its "(&F)" tail and the access-key mark.
QString menuText(const QAction* a) {
  QString t = a->text();
  const qsizetype accel = t.indexOf(QLatin1String("(&"));
  if (accel >= 0) t.truncate(accel);
  return t.remove(QLatin1Char('&'));
}

QAction* menuEntry(const QList<QAction*>& actions, const QString& text) {
  for (QAction* a : actions)
    if (a->isVisible() && menuText(a) == text) return a;
  return nullptr;
}
}  // namespace

bool chooseMenu(QWidget* window, const QStringList& path) {
  auto* bar = window ? window->findChild<QMenuBar*>() : nullptr;
  if (!bar || path.isEmpty()) {
    ADD_FAILURE() << "no menu bar";
    return false;
  }
  QAction* title = menuEntry(bar->actions(), path.first());
  if (!title || !title->menu() || !title->isEnabled()) {
    ADD_FAILURE() << "no menu " << path.first().toStdString();
    return false;
  }
  clickAt(bar, bar->actionGeometry(title).center());
  QMenu* menu = title->menu();
  for (int i = 1; i < path.size(); ++i) {
    if (!menu->isVisible()) {
      ADD_FAILURE() << "menu " << path[i - 1].toStdString() << " did not open";
      return false;
    }
    QAction* entry = menuEntry(menu->actions(), path[i]);
    if (!entry || !entry->isEnabled()) {
      QStringList there;
      for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator()) there << menuText(a) + (a->isEnabled() ? "" : " (off)");
      menu->close();
      ADD_FAILURE() << path[i - 1].toStdString() << " has no usable entry " << path[i].toStdString()
                    << " (it has: " << there.join(QStringLiteral(", ")).toStdString() << ")";
      return false;
    }
    // The submenu is read before the click: an entry such as 退出 may be gone once clicked.
    QMenu* sub = entry->menu();
    clickAt(menu, menu->actionGeometry(entry).center());
    if (sub) menu = sub;
  }
  return true;
}

bool chooseFromButtonMenu(QToolBar* bar, const QString& buttonKey, const QString& entryText) {
  QAction* button = nullptr;
  for (QAction* a : bar ? bar->actions() : QList<QAction*>())
    if (a->objectName() == buttonKey) button = a;
  QAction* entry = nullptr;
  if (button && button->menu())
    for (QAction* a : button->menu()->actions())
      if (a->text() == entryText && a->isVisible() && a->isEnabled()) entry = a;
  QWidget* widget = button ? bar->widgetForAction(button) : nullptr;
  if (!entry || !widget) {
    ADD_FAILURE() << buttonKey.toStdString() << " has no usable entry " << entryText.toStdString();
    return false;
  }
  // The menu runs its own event loop once it shows: the entry is clicked from inside it.
  QTimer::singleShot(200, [menu = button->menu(), entry] { clickAt(menu, menu->actionGeometry(entry).center()); });
  clickAt(widget, QPoint(widget->width() - 4, widget->height() / 2));
  settle();
  return true;
}

void typeKeys(QWidget* target, const QString& text) {
  for (const QChar ch : text) {
    if (ch.unicode() < 0x80 && ch.isPrint()) {
      QTest::keyClick(target, ch.toLatin1());
    } else {
      // A character no key of the keyboard gives, as an input method hands it over.
      QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
  }
}

void typeInto(QWidget* edit, const QString& text, bool enter) {
  if (!edit) {
    ADD_FAILURE() << "typing into no widget";
    return;
  }
  // The keys go where the window system sends them: to the widget with the focus, which for an
  // editable combo box is the box itself (its line edit hands the focus on to it).
  QWidget* target = edit;
  while (target->focusProxy()) target = target->focusProxy();
  auto* combo = qobject_cast<QComboBox*>(edit);
  click(combo && combo->lineEdit() ? combo->lineEdit() : edit);
  QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(target, Qt::Key_Delete);
  typeKeys(target, text);
  if (enter) QTest::keyClick(target, Qt::Key_Return);
  settle();
}

QWidget* focused(QWidget* within) {
  // A modal that closed leaves no window active on a platform without a window manager; the
  // user's next key goes to the window in front, which the window system activates.
  QWidget* window = within ? within->window() : nullptr;
  if (window && !window->isActiveWindow()) {
    window->activateWindow();
    QTest::qWaitForWindowActive(window, 1000);
  }
  QWidget* f = QApplication::focusWidget();
  return f ? f : within;
}

void pressKey(QWidget* w, int key) {
  QTest::keyClick(w, static_cast<Qt::Key>(key));
  settle();
}

bool pickComboItem(QComboBox* combo, const QString& text) {
  if (!combo) {
    ADD_FAILURE() << "no combo box for " << text.toStdString();
    return false;
  }
  const int index = combo->findText(text);
  if (index < 0) {
    ADD_FAILURE() << combo->objectName().toStdString() << " has no entry " << text.toStdString();
    return false;
  }
  combo->showPopup();
  settle();
  QAbstractItemView* list = combo->view();
  const QModelIndex item = list->model()->index(index, combo->modelColumn(), list->rootIndex());
  list->scrollTo(item);
  const QPoint pos = list->visualRect(item).center();
  if (!seenOrFail(combo, combo->rect().center()) || !seenOrFail(list->viewport(), pos)) return false;
  // A click on an entry of the open list picks it and closes the list.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
  settle();
  if (combo->view()->isVisible()) combo->hidePopup();
  settle();
  return combo->currentIndex() == index;
}

QTreeWidgetItem* treeItem(QTreeWidget* tree, const QString& text) {
  if (!tree) return nullptr;
  const QList<QTreeWidgetItem*> found =
      tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
  return found.isEmpty() ? nullptr : found.first();
}

QPoint treeItemPoint(QTreeWidget* tree, QTreeWidgetItem* item) {
  tree->scrollToItem(item);
  settle();
  return tree->visualItemRect(item).center();
}

bool clickTreeItem(QTreeWidget* tree, const QString& text) {
  QTreeWidgetItem* item = treeItem(tree, text);
  if (!item) {
    ADD_FAILURE() << "no tree item " << text.toStdString();
    return false;
  }
  clickAt(tree->viewport(), treeItemPoint(tree, item));
  return true;
}

bool expandTreeItem(QTreeWidget* tree, const QString& text) {
  QTreeWidgetItem* item = treeItem(tree, text);
  if (!item) {
    ADD_FAILURE() << "no tree item " << text.toStdString();
    return false;
  }
  if (item->isExpanded()) return true;
  // The expander sits left of the item's text, one indentation step wide.
  const QRect r = tree->visualItemRect(item);
  const QPoint pos = treeItemPoint(tree, item);
  clickAt(tree->viewport(), QPoint(r.left() - tree->indentation() / 2, pos.y()));
  if (!item->isExpanded()) doubleClickAt(tree->viewport(), pos);
  return item->isExpanded();
}

GridSpot gridCell(FlexGrid* grid, int row, int col) {
  GridSpot spot;
  if (!grid) return spot;
  grid->ShowCell(row, col);
  settle();
  const int x = twips::ToPixels(grid->ColPos(col)) + twips::ToPixels(grid->ColWidth(col)) / 2;
  const int y = twips::ToPixels(grid->RowPos(row)) + twips::ToPixels(grid->RowHeight(row)) / 2;
  const QPoint inGrid(x, y);
  QWidget* under = grid->childAt(inGrid);
  if (!under) under = grid;
  spot.widget = under;
  spot.pos = under->mapFrom(grid, inGrid);
  return spot;
}

namespace {
bool gridSpotOrFail(const GridSpot& spot) {
  if (!spot.widget) ADD_FAILURE() << "no grid";
  return spot.widget != nullptr;
}
}  // namespace

void clickInGrid(FlexGrid* grid, const QPoint& inGrid) {
  if (!grid) {
    ADD_FAILURE() << "no grid";
    return;
  }
  QWidget* under = grid->childAt(inGrid);
  if (!under) under = grid;
  clickAt(under, under->mapFrom(grid, inGrid));
}

void clickGridCell(FlexGrid* grid, int row, int col) {
  const GridSpot spot = gridCell(grid, row, col);
  if (gridSpotOrFail(spot)) clickAt(spot.widget, spot.pos);
}

void doubleClickGridCell(FlexGrid* grid, int row, int col) {
  const GridSpot spot = gridCell(grid, row, col);
  if (gridSpotOrFail(spot)) doubleClickAt(spot.widget, spot.pos);
}

void dragGridRowToTreeItem(FlexGrid* grid, int row, int col, QTreeWidget* tree, const QString& itemText,
                           const QString& mimeFormat) {
  QTreeWidgetItem* item = treeItem(tree, itemText);
  if (!item) {
    ADD_FAILURE() << "no tree item " << itemText.toStdString();
    return;
  }
  const QPoint drop = treeItemPoint(tree, item);
  const GridSpot spot = gridCell(grid, row, col);
  if (!gridSpotOrFail(spot) || !seenOrFail(spot.widget, spot.pos) || !seenOrFail(tree->viewport(), drop)) return;
  // The press and the moves start the drag in the window.
  QTest::mousePress(spot.widget, Qt::LeftButton, Qt::NoModifier, spot.pos);
  const int step = QApplication::startDragDistance() + 2;
  for (int i = 1; i <= 3; ++i) QTest::mouseMove(spot.widget, spot.pos + QPoint(i * step, 0));
  settle();
  // The offscreen platform ends every drag at once, without a drop; the events a window system
  // sends the tree as the mouse reaches the item and lets go are sent here.
  QMimeData mime;
  mime.setData(mimeFormat, QByteArray());
  QWidget* viewport = tree->viewport();
  QDragEnterEvent enter(drop - QPoint(0, 2), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(drop, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  if (move.isAccepted()) {
    QDropEvent dropped(QPointF(drop), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &dropped);
  } else {
    ADD_FAILURE() << "the tree refuses the rows over " << itemText.toStdString();
  }
  QTest::mouseRelease(spot.widget, Qt::LeftButton, Qt::NoModifier, spot.pos + QPoint(3 * step, 0));
  settle();
}

int gridCol(FlexGrid* grid, const QString& caption) {
  if (!grid || grid->FixedRows() < 1) return -1;
  for (int c = 0; c < grid->Cols(); ++c)
    if (grid->TextMatrix(0, c) == caption) return c;
  return -1;
}

QStringList gridColumn(FlexGrid* grid, const QString& caption) {
  QStringList texts;
  const int col = gridCol(grid, caption);
  if (col < 0) {
    ADD_FAILURE() << "no column " << caption.toStdString();
    return texts;
  }
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) texts << grid->TextMatrix(r, col);
  return texts;
}

int gridRow(FlexGrid* grid, const QString& caption, const QString& text) {
  const int col = gridCol(grid, caption);
  if (col < 0) return -1;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
    if (grid->TextMatrix(r, col) == text) return r;
  return -1;
}

namespace {
// A connection of its own on the file; nullptr (and a test failure) when it does not open.
std::shared_ptr<DataLink> openFile(const QString& dbPath) {
  auto link = std::make_shared<DataLink>();
  link->DBSource = dbPath;
  if (link->Open()) return link;
  ADD_FAILURE() << "cannot open " << dbPath.toStdString() << ": " << link->LastError().toStdString();
  return nullptr;
}
}  // namespace

QVariant fileValue(const QString& dbPath, const QString& sql) {
  const std::shared_ptr<DataLink> link = openFile(dbPath);
  return link ? testdb::Scalar(*link, sql) : QVariant();
}

void execFile(const QString& dbPath, const QStringList& sql) {
  const std::shared_ptr<DataLink> link = openFile(dbPath);
  if (!link) return;
  for (const QString& s : sql) testdb::Exec(*link, s);
}

QStringList fileRows(const QString& dbPath, const QString& sql) {
  const std::shared_ptr<DataLink> link = openFile(dbPath);
  return link ? testdb::Rows(*link, sql) : QStringList();
}

void answerLogin(ModalDriver& modal, const QString& user, const QString& password) {
  modal.answerDialog(QStringLiteral("frmLogin"), [user, password](QDialog* d) {
    auto* login = static_cast<frmLogin*>(d);
    if (login->cmbUserID->currentText() != user) {
      if (login->cmbUserID->isEditable())
        typeInto(login->cmbUserID, user);
      else
        pickComboItem(login->cmbUserID, user);
    }
    typeInto(login->txtPwd, password);
    click(login->cmdOK);
    return d->result();
  });
}

}  // namespace journey

namespace {
void clearSession() {
  mdlRights::ResetRights();
  ResetSysGlobals();
  ResetSystemStartupState();
  mdlReg::ResetRegState();
}
}  // namespace

void JourneyTest::SetUp() {
  clearSession();
  // Only this test's program may hold the single-copy guard.
  instanceKey_ = QStringLiteral("qxjourney-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  mdlMain::SetInstanceKeyForTests(instanceKey_);
}

bool JourneyTest::installShippedReports() {
  return TempInstall::copyTree(QStringLiteral(QX_BUILD_DATA_DIR "/../Report"), install.file(QStringLiteral("Report")));
}

void JourneyTest::closeProgram() {
  if (IMainWindow* main = MainWindow()) delete main->Widget();
  journey::settle();
  // The guard goes with the program; the next start takes it again.
  mdlMain::SetInstanceKeyForTests(instanceKey_);
  mdlMain::SetRawCommandLine(QString());
  clearSession();
}

void JourneyTest::TearDown() {
  closeProgram();
  mdlMain::SetInstanceKeyForTests(QString());
  const QString log = errorLog();
  if (!log.isEmpty()) ADD_FAILURE() << "the program logged errors:\n" << log.toStdString();
}

bool JourneyTest::startAndLogin(const QString& user, const QString& password) {
  journey::answerLogin(modal, user, password);
  mdlMain::Start(QStringList());
  journey::settle();
  QWidget* main = mainWindow();
  if (!main) return false;
  // The window the user works in is the active one, so that keys reach the widget with the focus.
  main->activateWindow();
  if (!QTest::qWaitForWindowActive(main, 2000)) ADD_FAILURE() << "the main window did not become active";
  return recordWindow() != nullptr;
}

QWidget* JourneyTest::mainWindow() const {
  IMainWindow* main = MainWindow();
  return main ? main->Widget() : nullptr;
}

frmDocument* JourneyTest::recordWindow() const {
  QWidget* main = mainWindow();
  if (!main) return nullptr;
  for (frmDocument* doc : main->findChildren<frmDocument*>())
    if (doc->isVisible()) return doc;
  return nullptr;
}

void JourneyTest::makeGroup(const QString& button, const QString& name) {
  modal.answerDialog(QStringLiteral("dlgInputDB"), [name](QDialog* d) {
    auto* dlg = static_cast<dlgInputDB*>(d);
    journey::typeInto(dlg->txtName, name);
    journey::click(dlg->cmdOK);
    return d->result();
  });
  journey::clickToolButton(recordWindow()->tbrGroup, button);
}

void JourneyTest::addStaff(const QString& code, const QString& name) {
  modal.answerDialog(QStringLiteral("dlgInputEx"), [code, name](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    journey::expectInsideScreen(dlg);
    journey::typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Code"))->txtBox, code);
    journey::typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox, name);
    journey::chooseEmploymentState(dlg->mCtrlItems);
    journey::clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
    return d->result();
  });
  journey::clickToolButton(recordWindow()->tbrTop[1], QStringLiteral("增加"));
}

QString JourneyTest::renameStaff(int row, const QString& name) {
  frmDocument* w = recordWindow();
  journey::clickGridCell(w->grdPage, row, journey::gridCol(w->grdPage, QStringLiteral("姓名")));
  QString shown;
  modal.answerDialog(QStringLiteral("dlgInputEx"), [name, &shown](QDialog* d) {
    journey::expectInsideScreen(d);
    QLineEdit* box = static_cast<dlgInputEx*>(d)->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox;
    shown = box->text();
    journey::typeInto(box, name);
    journey::clickToolButton(static_cast<dlgInputEx*>(d)->tbrTop, QStringLiteral("OK"));
    return d->result();
  });
  journey::clickToolButton(w->tbrTop[1], QStringLiteral("修改"));
  return shown;
}

QStringList JourneyTest::listedNames() const {
  return journey::gridColumn(recordWindow()->grdPage, QStringLiteral("姓名"));
}

QString JourneyTest::dataFile() const { return gSys.DB ? gSys.DB->DBSource : QString(); }

QString JourneyTest::pageLabel() const {
  frmDocument* doc = recordWindow();
  return doc && doc->lblPageInfo ? doc->lblPageInfo->text() : QString();
}

QStringList JourneyTest::messages() const {
  QStringList texts;
  for (const ModalRequest& r : modal.shown())
    if (r.kind == ModalKind::MsgBox || r.kind == ModalKind::InputBox) texts << r.text;
  return texts;
}

QString JourneyTest::errorLog() const {
  QFile f(install.file(QStringLiteral("Log/ErrorOper.log")));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}
