#pragma once
// Small builders shared by the bill windows (the bill window, the bill finder, the reference
// picker): keyed toolbars whose buttons and drop-down entries carry the key the commands and the
// tests address them by, named grids and named widgets.
#include <QString>
#include <initializer_list>
#include <utility>

class FlexGrid;
class QAction;
class QSplitter;
class QComboBox;
class QToolBar;
class QWidget;

namespace mdlJxc {

struct BillBarButton {
  const char* key;  // nullptr: a separator named sepKey
  const char* caption;
  std::initializer_list<std::pair<const char*, const char*>> menu = {};  // drop-down entries (key, caption)
  const char* sepKey = nullptr;
};

// A text-only toolbar named `name`; index >= 0 is kept in the "Index" property (control arrays).
// A button with entries gets a drop-down menu named key + "Menu".
QToolBar* BillToolBar(QWidget* parent, const QString& name, std::initializer_list<BillBarButton> buttons,
                      int index = -1);
// The button of `bar` keyed `key`, or null.
QAction* BillBarButtonByKey(QToolBar* bar, const QString& key);
// The drop-down entry keyed itemKey of the button buttonKey, or null.
QAction* BillBarMenuItem(QToolBar* bar, const QString& buttonKey, const QString& itemKey);
// An empty grid (one fixed row, one fixed column) named `name`.
FlexGrid* BillGrid(QWidget* parent, const char* name);
QSplitter* BillSplitter(int orientation, const char* name);

// The bill makers (the users) into a list's drop-down, none of them chosen.
void LoadBillMakers(QComboBox* box);
// The side buttons of each field of a field panel kept inside the field's column.
void FitSideButtons(QWidget* frameLine);
// The panel is made at least as tall as its lowest shown field reaches, so a splitter above
// or below it never hides a row of the layout.
void FitPanelHeight(QWidget* panel, int least);

template <class W>
W* BillNamed(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

}  // namespace mdlJxc
