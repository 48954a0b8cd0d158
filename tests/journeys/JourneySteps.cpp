#include "journeys/JourneySteps.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

#include "app/frmLogin.h"
#include "common/Vb.h"
#include "journeys/Journey.h"
#include "platform/db/DataLink.h"
#include "rights/dlgAddUser.h"
#include "admin/dlgPerm.h"
#include "support/ModalDriver.h"

namespace journey {

namespace {

// A caption as read: without the access-key mark and its "(F)" tail.
QString plain(const QString& caption) {
  static const QRegularExpression accessKey(QStringLiteral("\\(&?[A-Za-z]\\)$"));
  return QString(caption).remove(accessKey).remove(QLatin1Char('&'));
}

QAction* actionByText(const QList<QAction*>& actions, const QString& text) {
  for (QAction* a : actions)
    if (plain(a->text()) == plain(text)) return a;
  return nullptr;
}

}  // namespace

bool chooseMenu(QWidget* mainWindow, const QString& menu, const QString& item) {
  auto* main = qobject_cast<QMainWindow*>(mainWindow);
  if (!main) {
    ADD_FAILURE() << "no main window for " << menu.toStdString();
    return false;
  }
  QMenuBar* bar = main->menuBar();
  QAction* title = actionByText(bar->actions(), menu);
  if (!title || !title->menu() || !title->isVisible() || !title->isEnabled()) {
    ADD_FAILURE() << "no menu " << menu.toStdString();
    return false;
  }
  clickAt(bar, bar->actionGeometry(title).center());
  QMenu* popup = title->menu();
  if (!popup->isVisible()) {
    ADD_FAILURE() << "the menu " << menu.toStdString() << " did not open";
    return false;
  }
  QAction* entry = actionByText(popup->actions(), item);
  if (!entry || !entry->isVisible() || !entry->isEnabled()) {
    QStringList there;
    for (QAction* a : popup->actions())
      if (a->isVisible() && !a->isSeparator()) there << plain(a->text()) + (a->isEnabled() ? "" : " (off)");
    popup->hide();
    ADD_FAILURE() << menu.toStdString() << " has no usable entry " << item.toStdString() << " (it has: "
                  << there.join(QStringLiteral(", ")).toStdString() << ")";
    return false;
  }
  clickAt(popup, popup->actionGeometry(entry).center());
  return true;
}

void switchUser(ModalDriver& modal, QWidget* mainWindow, const QString& user, const QString& password) {
  modal.answerDialog(QStringLiteral("frmLogin"), [user, password](QDialog* d) {
    auto* login = static_cast<frmLogin*>(d);
    if (login->cmbUserID->currentText() != user) typeInto(login->cmbUserID, user);
    typeInto(login->txtPwd, password);
    click(login->cmdOK);
    return d->result();
  });
  chooseMenu(mainWindow, QStringLiteral("文件"), QStringLiteral("切换用户"));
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

void execFile(const QString& dbPath, const QStringList& sql) {
  DataLink link;
  link.DBSource = dbPath;
  ASSERT_TRUE(link.Open()) << dbPath.toStdString() << ": " << link.LastError().toStdString();
  for (const QString& s : sql) EXPECT_TRUE(link.Execute(s)) << s.toStdString() << ": " << link.LastError().toStdString();
  link.Close();
}

QStringList fileRows(const QString& dbPath, const QString& sql) {
  QStringList rows;
  DataLink link;
  link.DBSource = dbPath;
  if (!link.Open()) {
    ADD_FAILURE() << dbPath.toStdString() << ": " << link.LastError().toStdString();
    return rows;
  }
  RecordsetPtr rs = link.OpenRs(sql);
  if (!rs) {
    ADD_FAILURE() << sql.toStdString() << ": " << link.LastError().toStdString();
    return rows;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    QStringList cols;
    for (int c = 0; c < rs->FieldCount(); ++c) cols << vb::CStr(rs->Value(c));
    rows << cols.join(QLatin1Char('|'));
  }
  rs->Close();
  link.Close();
  return rows;
}

}  // namespace journey
