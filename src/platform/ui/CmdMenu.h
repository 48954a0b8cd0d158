#pragma once
// A window's pop-up command menu: each entry carries its command number in the action's
// "CmdID" property (as the command bars do) and reports it to the window when chosen.
#include <QList>
#include <QMenu>
#include <QString>

#include <functional>
#include <utility>

// Entries are (command number, caption); a separator goes before the entry numbered
// separatorBefore (none when 0).
QMenu* MakeCmdMenu(QWidget* owner, const QList<std::pair<int, QString>>& entries,
                   int separatorBefore, const std::function<void(int)>& execute);
