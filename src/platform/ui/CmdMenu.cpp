/*
 * Builds a pop-up menu from a table of entries, calling itself for entries that have sub-entries.
 * The overload that takes number and caption pairs first turns them into such a table, so both end
 * in the same recursive step. Choosing an entry without sub-entries calls the given function with
 * its number.
 */
#include "platform/ui/CmdMenu.h"

#include <QAction>

namespace {

void AddCmdMenuItems(QMenu* menu, QMenu* root, const QList<CmdMenuItem>& items,
                     const std::function<void(int)>& execute) {
  bool first = true;
  for (const CmdMenuItem& item : items) {
    if (item.beginGroup && !first) menu->addSeparator();
    first = false;
    QAction* act = nullptr;
    if (!item.sub.isEmpty()) {
      QMenu* sub = menu->addMenu(item.caption);
      AddCmdMenuItems(sub, root, item.sub, execute);
      act = sub->menuAction();
    } else {
      act = menu->addAction(item.caption);
      const int id = item.id;
      // Captured by copy: neither the loop's item nor the caller's execute need exist when the
      // action fires.
      QObject::connect(act, &QAction::triggered, root, [execute, id] { execute(id); });
    }
    act->setProperty("CmdID", item.id);
  }
}

}  // namespace

QMenu* MakeCmdMenu(QWidget* owner, const QList<CmdMenuItem>& items, const std::function<void(int)>& execute) {
  auto* menu = new QMenu(owner);
  menu->setObjectName(QStringLiteral("CmdBars"));
  AddCmdMenuItems(menu, menu, items, execute);
  return menu;
}

QMenu* MakeCmdMenu(QWidget* owner, const QList<std::pair<int, QString>>& entries,
                   int separatorBefore, const std::function<void(int)>& execute) {
  QList<CmdMenuItem> items;
  for (const auto& [id, caption] : entries) items.append({id, caption, separatorBefore != 0 && id == separatorBefore, {}});
  return MakeCmdMenu(owner, items, execute);
}
