#pragma once
// Shared fixture of the field-panel tests: a temporary installation with the data file and
// the system configuration open, an offscreen host window with three remark boxes, and the
// error log caught in memory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>
#include <memory>
#include <vector>

#include "common/ErrorTrap.h"
#include "fields/ControlItems.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "support/InstallDbs.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"

class FieldsCoreTest : public ::testing::Test {
 protected:
  FieldsCoreTest() {
    ResetSysGlobals();
    testdb::OpenInstallDbs(install);

    host = std::make_unique<QWidget>();
    host->setObjectName(QStringLiteral("dlgHost"));
    host->resize(1000, 800);
    for (int i = 0; i < 3; ++i) {
      auto* box = new QTextEdit(host.get());
      box->setObjectName(QStringLiteral("txtRemark"));
      box->setProperty("Index", i);
      remarks.push_back(box);
    }
    panel.SetForm(host.get(), nullptr);
    panel.SetRemarkTextBox(host.get(), 3);
  }
  ~FieldsCoreTest() override {
    panel.Clear();
    host.reset();
    ResetSysGlobals();
  }

  void exec(DataLink& db, const QString& sql) { testdb::Exec(db, sql); }

  // The widget of the host (or of any frame in it) with that object name.
  template <class T = QWidget>
  T* child(const QString& name) const {
    return host->findChild<T*>(name);
  }

  // Shows the host and makes it the active window, so that focus moves as a user's would.
  void showActive() {
    host->show();
    host->activateWindow();
    QApplication::setActiveWindow(host.get());
    QApplication::processEvents();
  }

  TempInstall install;
  std::vector<ErrorRecord> errors;
  std::unique_ptr<QWidget> host;
  std::vector<QTextEdit*> remarks;
  ControlItems panel;

 private:
  ErrorRecorder recorder_{errors};
};
