#include "journeys/JourneySteps.h"

#include <gtest/gtest.h>

#include "journeys/Journey.h"
#include "rights/dlgAddUser.h"
#include "admin/dlgPerm.h"
#include "platform/ui/FlexGrid.h"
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

int addViewOnlyUser(ModalDriver& modal, dlgPerm* perm, const QString& name, const QString& msgId) {
  return addUserWithRights(modal, perm, name, msgId, {QStringLiteral("R1")});
}

int addUserWithRights(ModalDriver& modal, dlgPerm* perm, const QString& name, const QString& msgId,
                      const QStringList& rights) {
  addUser(modal, perm, name);
  EXPECT_TRUE(clickTreeItem(perm->treeUser, name));
  // A new user may do everything by default: all is cleared, then the rights ticked.
  clickToolButton(perm->tblSel, QStringLiteral("全清"));
  int row = -1;
  for (int r = perm->grdPage->FixedRows(); r < perm->grdPage->Rows(); ++r)
    if (perm->grdPage->TextMatrix(r, 0) == msgId) row = r;
  if (row > 0)
    for (const QString& right : rights) clickGridCell(perm->grdPage, row, perm->grdPage->ColIndex(right));
  modal.answer(QStringLiteral("已经成功保存！"), vbOK);
  clickToolButton(perm->tblSel, QStringLiteral("保存"));
  clickToolButton(perm->tblSel, QStringLiteral("退出"));
  return row;
}

}  // namespace journey
