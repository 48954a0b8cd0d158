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

// In the open rights window: a new user who may only view the records of the rights item (all
// cleared, then the item's view ticked), saved, and the window left. The item's row in the
// rights grid (-1 when the grid has none).
int addViewOnlyUser(ModalDriver& modal, dlgPerm* perm, const QString& name, const QString& msgId);

// As addViewOnlyUser, with the rights of the item's columns (keys "R1" view, "R2" add, "R3"
// edit ...) ticked.
int addUserWithRights(ModalDriver& modal, dlgPerm* perm, const QString& name, const QString& msgId,
                      const QStringList& rights);

}  // namespace journey
