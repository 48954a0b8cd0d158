#include "platform/ui/CmdMenu.h"

#include <QAction>

QMenu* MakeCmdMenu(QWidget* owner, const QList<std::pair<int, QString>>& entries,
                   int separatorBefore, const std::function<void(int)>& execute) {
  auto* menu = new QMenu(owner);
  menu->setObjectName(QStringLiteral("CmdBars"));
  for (const auto& [id, caption] : entries) {
    if (separatorBefore != 0 && id == separatorBefore) menu->addSeparator();
    QAction* act = menu->addAction(caption);
    act->setProperty("CmdID", id);
    QObject::connect(act, &QAction::triggered, menu, [execute, id] { execute(id); });
  }
  return menu;
}
