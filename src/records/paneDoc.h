#pragma once
// The navigation pane of the main window's docking pane 2: a shortcut bar with one item per
// business module. Picking an item makes that module the running one and opens (or brings to
// the front) its record window through the main window.
//
// The shortcut bar shows the first "expanded lines" items as full lines; the items that do not
// fit are reached through the chevron button's menu. The items' client areas (trees that
// nothing fills) take no room. Marking the initial item opens nothing: modules open when the user picks one.
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

class QMenu;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;
class QHBoxLayout;
class frmDocument;

// The shortcut bar control: items (ID, caption, client widget), one selected.
class ShortcutBar : public QWidget {
  Q_OBJECT
 public:
  explicit ShortcutBar(QWidget* parent = nullptr);

  void AddItem(int id, const QString& caption, QWidget* client);
  int ItemCount() const { return static_cast<int>(items_.size()); }
  int ItemId(int index) const;
  QString ItemCaption(int id) const;
  QWidget* ItemClient(int id) const;
  int SelectedId() const { return selectedId_; }
  // Marks an item selected without raising the selection change.
  void SetSelectedId(int id);
  // The number of items shown as full lines (1 to 9).
  int ExpandedLinesCount() const { return expandedLines_; }
  void SetExpandedLinesCount(int count);
  // The items that do not fit in the lines, in item order.
  QList<int> HiddenItemIds() const;

  // The user's actions: picking an item raises the selection change (also when it is the
  // selected one, as a click does); the chevron raises the expand-button event.
  void ClickItem(int id);
  void ClickExpandButton();

  std::function<void(int id)> onSelectedChanged;
  // handled = true keeps the bar from showing a menu of its own.
  std::function<void(bool& handled)> onExpandButton;

 private:
  struct Item {
    int id = 0;
    QString caption;
    QWidget* client = nullptr;
    QToolButton* line = nullptr;
    QToolButton* small = nullptr;
  };
  void relayout();
  const Item* find(int id) const;

  QList<Item> items_;
  int selectedId_ = 0;
  int expandedLines_ = 9;
  QStackedWidget* clients_ = nullptr;
  QVBoxLayout* lines_ = nullptr;
  QHBoxLayout* strip_ = nullptr;
  QToolButton* chevron_ = nullptr;
};

class paneDoc : public QWidget {
  Q_OBJECT
 public:
  explicit paneDoc(QWidget* parent = nullptr);

  // A record window; nothing assigns it and the pane does not depend on it.
  QPointer<frmDocument> mfrmDoc;

  void CreateShortcutBar();
  // Accepts a command and does nothing.
  void WinCmdMsg(qint32 iMsgID, const QVariant& wParam = QVariant(), const QVariant& lParam = QVariant());

  ShortcutBar* wndShortcutBar = nullptr;
  QTreeWidget* treeNavigate[9] = {};

  // The chevron's menu as last shown (entries carry their ID in the "CmdID" property).
  QMenu* ExpandMenu() const { return expandMenu_; }

  // The bar's events.
  void wndShortcutBar_SelectedChanged(int itemId);
  void wndShortcutBar_ExpandButtonDown(bool& handled);

 // The bar's own size: the pane opens wide enough to read the item lines.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void expandMenuChosen(int id);

  QPointer<QMenu> expandMenu_;
};
