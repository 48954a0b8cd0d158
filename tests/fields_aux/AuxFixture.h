#pragma once
// A temporary installation with the settings keys of a started program, the configuration
// file open as gDbSys and the shipped data file open as gSys.DB. Trapped errors are recorded.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QStringList>
#include <memory>
#include <vector>

#include "common/ErrorTrap.h"
#include "grid/GridDispCache.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

class FieldsAuxTest : public ::testing::Test {
 protected:
  FieldsAuxTest() {
    ResetSysGlobals();
    mdlSoftParm::ResetSoftParmState();
    mdlGridEx::ResetGridDispCache();
    mdlReg::ResetRegState();
    testdb::InitProgramRegKeys();
    testdb::OpenInstallDbs(install);
  }
  ~FieldsAuxTest() override {
    mdlGridEx::ResetGridDispCache();
    ResetSysGlobals();
    mdlSoftParm::ResetSoftParmState();
    mdlReg::ResetRegState();
  }

  static void exec(DataLink& db, const QString& sql) { testdb::Exec(db, sql); }

  // The rows of a query as "a|b|c" texts, one per row.
  static QStringList rows(DataLink& db, const QString& sql) { return testdb::Rows(db, sql); }

  static QStringList itemsOf(const QComboBox* cmb) {
    QStringList items;
    for (int i = 0; i < cmb->count(); ++i) items << cmb->itemText(i);
    return items;
  }
  static QList<int> dataOf(const QComboBox* cmb) {
    QList<int> out;
    for (int i = 0; i < cmb->count(); ++i) out << cmb->itemData(i).toInt();
    return out;
  }

  // The error log of the installation ("" when nothing was written).
  QString errorLog() const {
    QFile f(install.file(QStringLiteral("Log/ErrorOper.log")));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
  }

  TempInstall install;
  ModalDriver modal;
  std::vector<ErrorRecord> errors;

 private:
  ErrorRecorder recorder_{errors};
};
