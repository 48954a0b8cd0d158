#include "journeys/JourneySteps.h"

#include <gtest/gtest.h>

#include "journeys/Journey.h"
#include "rights/dlgAddUser.h"
#include "admin/dlgPerm.h"
#include "support/ModalDriver.h"

namespace journey {

void switchUser(ModalDriver& modal, QWidget* mainWindow, const QString& user, const QString& password) {
  answerLogin(modal, user, password);
  chooseMenu(mainWindow, {QStringLiteral("文件"), QStringLiteral("切换用户")});
}

void addUser(ModalDriver& modal, dlgPerm* perm, const QString& name) {
  EXPECT_TRUE(clickTreeItem(perm->treeUser, QStringLiteral("Admin")));
  modal.answerDialog(QStringLiteral("dlgAddUser"), [name](QDialog* a) {
    auto* add = static_cast<dlgAddUser*>(a);
    typeInto(add->txtUserName, name);
    click(add->cmdOK);
    return a->result();
  });
  clickToolButton(perm->tbrTop, QStringLiteral("增加用户"));
}

}  // namespace journey
