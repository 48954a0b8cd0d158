#pragma once
// Steps of the approval, rights and server journeys: the main window's menus clicked as a user
// clicks them, the user switched through the login window, and the set-up a journey needs that
// no window of the program offers (flows, configuration rows), written straight into a file.
#include <QString>
#include <QStringList>

class ModalDriver;
class QWidget;
class dlgPerm;

namespace journey {

// Opens the menu bar's menu whose title (without "&") is menu and clicks its entry item.
// Fails the test and returns false when either is missing, hidden or disabled.
bool chooseMenu(QWidget* mainWindow, const QString& menu, const QString& item);

// 文件 → 切换用户, answered in the login window with the user's name and password.
void switchUser(ModalDriver& modal, QWidget* mainWindow, const QString& user,
                const QString& password = QString());

// In the open rights window: a new user under Admin, named in the add-user dialog.
void addUser(ModalDriver& modal, dlgPerm* perm, const QString& name);

// Runs statements on a database file through a connection of its own; each must succeed.
void execFile(const QString& dbPath, const QStringList& sql);

// The rows of a query on a file, columns joined by "|", rows in order.
QStringList fileRows(const QString& dbPath, const QString& sql);

}  // namespace journey
