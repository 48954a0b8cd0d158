#pragma once
// Steps of the approval, rights and server journeys: the user switched through the login
// window and a user added in the rights window.
#include <QString>
#include <QStringList>

class ModalDriver;
class QWidget;
class dlgPerm;

namespace journey {

// 文件 → 切换用户, answered in the login window with the user's name and password.
void switchUser(ModalDriver& modal, QWidget* mainWindow, const QString& user,
                const QString& password = QString());

// In the open rights window: a new user under Admin, named in the add-user dialog.
void addUser(ModalDriver& modal, dlgPerm* perm, const QString& name);

}  // namespace journey
