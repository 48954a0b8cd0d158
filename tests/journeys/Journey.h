#pragma once
// The real program on a temporary installation, driven as a user drives it: started as the
// program starts (mdlMain::Start), logged in through the login window, and worked only with
// mouse clicks and key presses on the real widgets. Modal windows come through the modal
// seam; where the window is one of ours its own buttons and boxes are clicked and typed.
//
//   class MyJourney : public JourneyTest {};
//   TEST_F(MyJourney, ...) {
//     ASSERT_TRUE(startAndLogin());
//     frmDocument* w = recordWindow();
//     clickTreeItem(w->treeGroup, "所有");
//     clickToolButton(w->tbrGroup, "下级");
//     ...
//   }
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>

#include "support/ModalDriver.h"
#include "support/TempInstall.h"

class DataLink;
class FlexGrid;
class QAbstractButton;
class QAction;
class QComboBox;
class QDialog;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class frmDocument;

namespace journey {

// ---- finding widgets --------------------------------------------------------------------
// The first descendant of root (root included) with the object name and type; nullptr when none.
QWidget* findByName(QWidget* root, const QString& name);
template <class T>
T* find(QWidget* root, const QString& name) {
  return qobject_cast<T*>(findByName(root, name));
}
// The visible top-level window (or dialog) with the object name or class name; nullptr when none.
QWidget* topLevel(const QString& name);
// The push button (or tool button) of root whose text, without "&", is text.
QAbstractButton* buttonByText(QWidget* root, const QString& text);

// ---- input ------------------------------------------------------------------------------
// Lets queued events (layouts, deferred calls) run.
void settle();
// Why a person cannot see the point of the widget: hidden, without size, outside a parent
// that clips it (a collapsed pane, a scrolled-away area) or outside the screen; empty when
// it can be seen. Every click of these helpers fails the test, naming the widget, instead of
// clicking what nobody could.
QString unseenBecause(QWidget* w, const QPoint& pos);
bool seenOrFail(QWidget* w, const QPoint& pos);
// A left click in the middle of the widget (or at pos), then the events it queued.
void click(QWidget* w);
void clickAt(QWidget* w, const QPoint& pos);
void doubleClickAt(QWidget* w, const QPoint& pos);
// Clicks the toolbar's button whose key (object name) or text is keyOrText. Fails the test and
// returns false when the bar has no such visible, enabled button.
bool clickToolButton(QToolBar* bar, const QString& keyOrText);
// Types the text key by key into the widget with the focus where it is.
void typeKeys(QWidget* target, const QString& text);
// Clicks the first visible, enabled button of any toolbar of the window whose key or text is
// keyOrText; false (and a test failure) when there is none.
bool clickWindowToolButton(QWidget* window, const QString& keyOrText);
// Opens the menu bar's menus along the path by clicking their titles and clicks the last
// entry; a title matches without its "&" and its "(&F)" accelerator.
bool chooseMenu(QWidget* window, const QStringList& path);
// Opens the drop-down of the toolbar button with the key (object name) by its arrow and clicks
// the entry with the text once the menu shows; false (and a test failure) when the button has
// no such visible entry.
bool chooseFromButtonMenu(QToolBar* bar, const QString& buttonKey, const QString& entryText);
// Clears the edit (or the combo box's edit) by keys, types text, and with enter presses Enter.
void typeInto(QWidget* edit, const QString& text, bool enter = false);
void pressKey(QWidget* w, int key);
// The widget with the keyboard focus in the window of `within` (activated first when no window
// is active); `within` when none has it.
QWidget* focused(QWidget* within);
// Picks the combo box's entry with the text by opening its list and clicking the entry.
bool pickComboItem(QComboBox* combo, const QString& text);

// ---- trees ------------------------------------------------------------------------------
// The item with the text, searched through the loaded items; nullptr when none.
QTreeWidgetItem* treeItem(QTreeWidget* tree, const QString& text);
// Clicks the item (scrolled into view first); false (and a test failure) when there is none.
bool clickTreeItem(QTreeWidget* tree, const QString& text);
// Opens the item by its expander, as a user does, so its children load.
bool expandTreeItem(QTreeWidget* tree, const QString& text);
// The point in the tree's viewport at the middle of the item (scrolled into view first).
QPoint treeItemPoint(QTreeWidget* tree, QTreeWidgetItem* item);

// ---- grids ------------------------------------------------------------------------------
// The widget under the cell and the point in it (scrolled into view first).
struct GridSpot {
  QWidget* widget = nullptr;
  QPoint pos;
};
GridSpot gridCell(FlexGrid* grid, int row, int col);
void clickGridCell(FlexGrid* grid, int row, int col);
// A click at the point of the grid (its own coordinates) on whichever of its views lies there.
void clickInGrid(FlexGrid* grid, const QPoint& inGrid);
void doubleClickGridCell(FlexGrid* grid, int row, int col);
// Presses on the cell, moves past the drag distance and drops rows of the mime format on the
// tree's item, as a mouse does.
void dragGridRowToTreeItem(FlexGrid* grid, int row, int col, QTreeWidget* tree, const QString& itemText,
                           const QString& mimeFormat);
// The column whose header (fixed row 0) reads caption; -1 when none.
int gridCol(FlexGrid* grid, const QString& caption);
// The scrollable rows' texts in the column with the caption, top to bottom.
QStringList gridColumn(FlexGrid* grid, const QString& caption);
// The first scrollable row whose column with the caption reads text; -1 when none.
int gridRow(FlexGrid* grid, const QString& caption, const QString& text);

// ---- the data file ----------------------------------------------------------------------
// Reads a value through a connection of its own, so that it is what the file holds, not what a
// window keeps. Null when no row.
QVariant fileValue(const QString& dbPath, const QString& sql);
// Runs statements on the file through a connection of its own; each must succeed.
void execFile(const QString& dbPath, const QStringList& sql);
// The rows of a query on the file, columns joined by "|", rows in order.
QStringList fileRows(const QString& dbPath, const QString& sql);

// ---- the login window -------------------------------------------------------------------
// Answers the next login window as the user: the name typed (or picked from the list when the
// box takes no typing), the password typed, "确定" clicked.
void answerLogin(ModalDriver& modal, const QString& user, const QString& password = QString());

}  // namespace journey

class JourneyTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program as its main does and logs in through the login window as user with
  // password. True when the main window and the record window are up.
  bool startAndLogin(const QString& user = QStringLiteral("Admin"), const QString& password = QString());
  // Ends the running program as its end does (the windows go, the session's state is
  // cleared), so that startAndLogin can start it again on the same installation.
  void closeProgram();
  // The record window the login opened (the active one); nullptr when none.
  frmDocument* recordWindow() const;
  QWidget* mainWindow() const;
  // The data file the program has open.
  QString dataFile() const;
  QVariant fileValue(const QString& sql) const { return journey::fileValue(dataFile(), sql); }
  // The page label under the list ("共[n]条记录" ...).
  QString pageLabel() const;
  // Copies the report templates the build ships (bin/Report) into the installation, as the
  // real installation carries them. True when they were copied.
  bool installShippedReports();
  // ---- steps several journeys take ----
  // Makes a group with the group toolbar's button ("同级" or "下级") beside or under the
  // highlighted group, naming it in the name dialog.
  void makeGroup(const QString& button, const QString& name);
  // Adds a staff record with "增加", typing its code and name into the input dialog and
  // confirming it with the dialog's "确定".
  void addStaff(const QString& code, const QString& name);
  // Chooses the list's row, opens it with "修改", types the new name into the input dialog and
  // confirms it; gives the name the dialog showed first.
  QString renameStaff(int row, const QString& name);
  // The staff list's names, top to bottom.
  QStringList listedNames() const;

  // The texts of the message boxes and input boxes shown so far, in order.
  QStringList messages() const;
  // What the program wrote to its error log so far.
  QString errorLog() const;

  TempInstall install;
  ModalDriver modal;

 private:
  QString instanceKey_;
};
