#pragma once
// A temporary installation with the settings keys of a started program, the configuration
// file open as gDbSys and the shipped data file open as gSys.DB. Window positions go to the
// registry store inside the installation. Trapped errors are recorded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

class DialogTest : public ::testing::Test {
 protected:
  DialogTest() {
    ResetSysGlobals();
    mdlReg::ResetRegState();
    testdb::InitProgramRegKeys();
    testdb::OpenInstallDbs(install);
  }
  ~DialogTest() override {
    ResetSysGlobals();
    mdlReg::ResetRegState();
  }

  static void exec(DataLink& db, const QString& sql) { testdb::Exec(db, sql); }

  static QStringList itemsOf(const QComboBox* cmb) {
    QStringList items;
    for (int i = 0; i < cmb->count(); ++i) items << cmb->itemText(i);
    return items;
  }

  static void key(QWidget* to, int qtKey) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    QApplication::sendEvent(to, &release);
  }

  // The error log of the installation ("" when nothing was written).
  QString errorLog() const {
    QFile f(install.file(QStringLiteral("Log/ErrorOper.log")));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
  }

  TempInstall install;
  std::vector<ErrorRecord> errors;

 private:
  ErrorRecorder recorder_{errors};
};
