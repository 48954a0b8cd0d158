#pragma once
// A started program on a temporary installation (brand, start-up initialisation), with the
// main window made on demand, trapped errors and program launches recorded, and a record
// window double that records the commands forwarded to it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

#include "app/frmLogin.h"
#include "app/frmMain.h"
#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"

class FakeRecordWindow : public QWidget, public IRecordWindow {
 public:
  explicit FakeRecordWindow(qint32 softId, qint32 msgId = 0, qint32 authState = 0)
      : softId_(softId), msgId_(msgId), authState_(authState) {
    setObjectName(QStringLiteral("frmDocument"));
    setWindowTitle(QStringLiteral("档案"));
  }
  qint32 SoftID() const override { return softId_; }
  qint32 GetMsgID() override { return msgId_; }
  qint32 GetAuthState() override { return authState_; }
  void WinCmdMsg(qint32 iMsgID, const QVariant&, const QVariant&) override { received << iMsgID; }

  QList<int> received;

 private:
  qint32 softId_, msgId_, authState_;
};

struct LaunchSeen {
  QString what;
  QStringList args;
};

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest();
  ~MainWindowTest() override;

  // The main window, made once (after the test has set what its load reads).
  frmMainWindow& main();
  // The work folder's data file that OpenFile uses.
  QString dataFile() const;
  // The data file made from the template beforehand, with statements run on it.
  void prepareDataFile(const QStringList& statements);
  // Answers the next login dialog with a name and a password.
  ModalDriver::Rule& answerLogin(ModalDriver& modal, const QString& name, const QString& pwd);
  // OpenFile(0) with the login answered; asserts it ran to its end.
  void logIn(const QString& name = QStringLiteral("Admin"), const QString& pwd = QString());
  // A record window double loaded as the active child window.
  FakeRecordWindow* openRecordWindow(qint32 softId = 17, qint32 msgId = 0, qint32 authState = 0);

  // The rows of a query on the current data file, each row's columns joined by "|".
  static QStringList rows(const QString& sql);
  static QString denialFor(const QString& user);

  TempInstall install;
  std::vector<ErrorRecord> errors;
  std::vector<LaunchSeen> launches;

 private:
  static void resetAll();
  std::unique_ptr<frmMainWindow> main_;
  ErrorSink oldSink_;
  QByteArray oldUser_;
};
