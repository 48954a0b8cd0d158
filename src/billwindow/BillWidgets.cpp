/*
 * Builds the keyed toolbars, named grids and splitters that the bill windows are made of, and fits
 * field panels to their contents. The builder writes a key into the dynamic property "Key" of a
 * button, separator or drop-down entry, and the two lookup functions compare that same property,
 * so both sides must agree on its name. The panel functions look at direct children only and work
 * on geometry that is already set, so they have to run after the fields are in place.
 */
#include "billwindow/BillWidgets.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "fields/ControlItem.h"
#include "lists/mdlComboFill.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"

namespace mdlJxc {

namespace {
// A null action and one without the property both give an empty key, so a search for an empty key
// finds the first action that has none.
QString barKeyOf(const QAction* a) { return a ? a->property("Key").toString() : QString(); }
}  // namespace

QToolBar* BillToolBar(QWidget* parent, const QString& name, std::initializer_list<BillBarButton> buttons, int index) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(name);
  if (index >= 0) bar->setProperty("Index", index);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const BillBarButton& b : buttons) {
    if (!b.key) {
      QAction* sep = bar->addSeparator();
      sep->setObjectName(QString::fromLatin1(b.sepKey));
      sep->setProperty("Key", QString::fromLatin1(b.sepKey));
      continue;
    }
    const QString key = QString::fromLatin1(b.key);
    auto* a = new QAction(QString::fromUtf8(b.caption), bar);
    a->setObjectName(key);
    a->setProperty("Key", key);
    bar->addAction(a);
    if (b.menu.size() > 0) {
      auto* menu = new QMenu(bar);
      menu->setObjectName(key + QStringLiteral("Menu"));
      for (const auto& [itemKey, itemCaption] : b.menu) {
        QAction* item = menu->addAction(QString::fromUtf8(itemCaption));
        item->setObjectName(QString::fromLatin1(itemKey));
        item->setProperty("Key", QString::fromLatin1(itemKey));
      }
      a->setMenu(menu);
      // The button widget exists only once the action is on the bar, so this has to follow
      // addAction. MenuButtonPopup keeps the button's own click apart from the arrow that opens
      // the menu.
      if (auto* tb = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
        tb->setPopupMode(QToolButton::MenuButtonPopup);
    }
  }
  return bar;
}

QAction* BillBarButtonByKey(QToolBar* bar, const QString& key) {
  if (!bar) return nullptr;
  for (QAction* a : bar->actions())
    if (barKeyOf(a) == key) return a;
  return nullptr;
}

QAction* BillBarMenuItem(QToolBar* bar, const QString& buttonKey, const QString& itemKey) {
  QAction* button = BillBarButtonByKey(bar, buttonKey);
  if (!button || !button->menu()) return nullptr;
  for (QAction* a : button->menu()->actions())
    if (barKeyOf(a) == itemKey) return a;
  return nullptr;
}

FlexGrid* BillGrid(QWidget* parent, const char* name) {
  auto* g = new FlexGrid(parent);
  g->setObjectName(QString::fromLatin1(name));
  g->SetRows(1);
  g->SetFixedRows(1);
  g->SetCols(2);
  g->SetFixedCols(1);
  return g;
}

QSplitter* BillSplitter(int orientation, const char* name) {
  auto* s = BillNamed(new QSplitter(Qt::Orientation(orientation)), name);
  s->setChildrenCollapsible(true);
  s->setHandleWidth(4);
  return s;
}

// A field's side buttons ("...", the date's "X") are laid edge to edge after the field; where
// the layout's column gap is narrower than them they would cover the next label, so the field
// gives up their width and the buttons move in with it.
void LoadBillMakers(QComboBox* box) {
  if (!box) return;
  mdlControl::LoadComboListBySql(box, gSys.DB.get(),
                                 QStringLiteral("Select * From Sys_Users Where ParentID<>0 Order By OrderNo"),
                                 QStringLiteral("Name"));
  box->setCurrentIndex(-1);
  box->setEditText(QString());
}

void FitPanelHeight(QWidget* panel, int least) {
  if (!panel) return;
  int bottom = 0;
  for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isHidden()) bottom = std::max(bottom, w->geometry().bottom() + 1);
  panel->setMinimumHeight(std::max(least, bottom + 4));
}

void FitSideButtons(QWidget* frameLine) {
  if (!frameLine) return;
  QList<QWidget*> buttons, fields;
  for (QWidget* w : frameLine->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (qobject_cast<QLabel*>(w)) continue;
    // QDateTimeEdit derives from QAbstractSpinBox, so it has to be excluded by name to count as a
    // field; other spin boxes are side buttons.
    const bool button =
        qobject_cast<QPushButton*>(w) || (qobject_cast<QAbstractSpinBox*>(w) && !qobject_cast<QDateTimeEdit*>(w));
    (button ? buttons : fields) << w;
  }
  // Left-to-right order lets one pass below follow a chain, as each button found moves the edge on
  // to where the next must start.
  std::sort(buttons.begin(), buttons.end(),
            [](QWidget* a, QWidget* b) { return TwipsGeometry(a).x() < TwipsGeometry(b).x(); });
  for (QWidget* f : fields) {
    const QRect ft = TwipsGeometry(f);
    // The buttons that follow the field edge to edge on its row.
    QList<QWidget*> chain;
    int edge = ft.x() + ft.width();
    for (QWidget* b : buttons) {
      const QRect bt = TwipsGeometry(b);
      if (bt.y() != ft.y() || bt.x() != edge) continue;
      chain << b;
      edge += bt.width();
    }
    // A field at x 1000, 2000 wide, with buttons of 300 at 3000 and 3300 gives taken = 600: the
    // field shrinks to 1400 and the buttons move to 2400 and 2700. Buttons as wide as the field or
    // wider leave it untouched.
    const int taken = edge - (ft.x() + ft.width());
    if (chain.isEmpty() || taken >= ft.width()) continue;
    SetTwipsGeometry(f, ft.x(), ft.y(), ft.width() - taken, ft.height());
    for (QWidget* b : chain) {
      const QRect bt = TwipsGeometry(b);
      SetTwipsGeometry(b, bt.x() - taken, bt.y(), bt.width(), bt.height());
    }
  }
}

}  // namespace mdlJxc
