/*
 * Gives each test fresh global settings and its own language database, and resets the globals
 * afterwards. A typical test calls collectMode to have captions stored as rows, changes titles
 * with setTitle, then calls applyMode and shows a window again. The query helpers go through
 * gDbLan, so they follow whatever link a test puts there and need it to be open. Reported errors
 * gather in a list that a test can check or clear.
 */
#pragma once
// A temporary installation whose language file "qxLan.sys" is open as gDbLan, with trapped
// errors recorded and helpers to read and edit the language rows.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlReg.h"

class LanTest : public ::testing::Test {
 protected:
  // The resets come before the settings below, so that they cannot undo them. The open is checked
  // with EXPECT because GoogleTest's ASSERT macros cannot be used in a constructor.
  LanTest() {
    ResetSysGlobals();
    ResetSysSettings();
    mdlReg::ResetRegState();
    // The sink captures this, so it must not stay installed after the fixture is gone.
    oldSink_ = SetErrorSink([this](const ErrorRecord& r) { errors.push_back(r); });
    gDbLan = std::make_shared<DataLink>();
    gDbLan->DBSource = install.dataPath() + QStringLiteral("/qxLan.sys");
    EXPECT_TRUE(gDbLan->Open()) << gDbLan->LastError().toStdString();
    gSys.LanKind = 1;
    gSys.LanDebug = 0;
    gSys.LanMul = 0;
  }
  ~LanTest() override {
    SetErrorSink(oldSink_);
    mdlReg::ResetRegState();
    ResetSysSettings();
    ResetSysGlobals();
  }

  void collectMode() { gSys.LanDebug = 1; gSys.LanMul = 0; }
  // With debug 1 the same call collects missing rows before it shows the titles, and some kinds of
  // control get a suffix.
  void applyMode(int debug = 0) { gSys.LanDebug = debug; gSys.LanMul = 1; }

  // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
  void exec(const QString& sql) {
    ASSERT_TRUE(gDbLan->Execute(sql)) << gDbLan->LastError().toStdString();
  }

  // "Code=Title" of the target's rows in ID order (empty when the target has no row).
  QStringList details(const QString& listCode) {
    QStringList out;
    RecordsetPtr rs = gDbLan->OpenRs(
        QStringLiteral("Select d.Code, d.Title From FrmDetail d Inner Join FrmList l On "
                       "d.ObjID = l.ID Where l.Code=") +
        SqlStr(listCode) + QStringLiteral(" Order By d.ID"));
    EXPECT_TRUE(rs) << gDbLan->LastError().toStdString();
    for (; rs && !rs->Eof(); rs->MoveNext())
      out << rs->ValueText(0) + u'=' + rs->ValueText(1);
    return out;
  }

  int listId(const QString& listCode) {
    RecordsetPtr rs = gDbLan->OpenRs(QStringLiteral("Select ID From FrmList Where Code=") +
                                     SqlStr(listCode));
    return rs && !rs->Eof() ? rs->Value(0).toInt() : 0;
  }

  // A failed query gives -1, which keeps it apart from an empty table's 0.
  int count(const QString& table) {
    RecordsetPtr rs = gDbLan->OpenRs(QStringLiteral("Select Count(*) From ") + table);
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
  }

  // The title is passed as SQL text, quotes included, so that a test can also store '' or Null.
  void setTitle(const QString& listCode, const QString& code, const QString& titleSql) {
    exec(QStringLiteral("Update FrmDetail Set Title=%1 Where Code=%2 And ObjID=%3")
             .arg(titleSql, SqlStr(code))
             .arg(listId(listCode)));
  }

  TempInstall install;
  std::vector<ErrorRecord> errors;

 private:
  ErrorSink oldSink_;
};
