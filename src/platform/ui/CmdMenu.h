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

// One entry of a command menu built from a table: a separator goes above an entry that begins a
// group (none above the first entry); an entry with sub-entries opens a sub-menu, whose own
// action carries the entry's number too.
struct CmdMenuItem {
  int id = 0;
  QString caption;
  bool beginGroup = false;
  QList<CmdMenuItem> sub;
};

QMenu* MakeCmdMenu(QWidget* owner, const QList<CmdMenuItem>& items, const std::function<void(int)>& execute);
