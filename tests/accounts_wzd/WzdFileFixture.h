/*
 * Gives the tests of the data-file window a common starting state and scripted answers for its
 * dialogs. SetUp resets the globals, redirects error records into a list, initialises the program
 * and only then opens the copied manager database; TearDown undoes the redirection and resets
 * again. The answer helpers merely register a rule with ModalDriver, which fills in the dialog
 * once the window opens it, so they must be called before the action under test.
 */
#pragma once
// A started program on a temporary installation with the data-file manager connected to a
// working copy of the shipped "dbmng.sys", and helpers that drive the manager window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <memory>

#include "system/dlgInputDB.h"
#include "accounts/dlgWzdFile.h"
#include "app/frmLogin.h"
#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "rights/mdlRights.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlConnect.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"
#include "system/mdlSystem.h"

class WzdFileTest : public TempInstallTest {
 protected:
  void SetUp() override {
    // The globals outlive a single test, so they are reset at both ends. The settings below must
    // come after this call, or it would undo them.
    resetAll();
    // The sink captures this fixture, so TearDown has to put the old sink back before the object
    // goes away.
    oldSink_ = SetErrorSink([this](const ErrorRecord& r) { errors.push_back(r); });
    mdlSoftParm::InitBrand();
    mdlSystem::InitSysInfo();
    gSys.DBType = 0;
    gSys.RunInfo = 0;
    gSet.DftPathWork = install.root() + QStringLiteral("/work");
    const QString mngFile = PathJoin(install.root(), QStringLiteral("dbmng.sys"));
    ASSERT_TRUE(QFile::copy(install.dataPath() + QStringLiteral("/dbmng.sys"), mngFile));
    // The copy can inherit a read-only state from the shipped file; owner write is added because
    // the tests change DBList.
    QFile::setPermissions(mngFile, QFile::permissions(mngFile) | QFileDevice::WriteOwner);
    gSys.DBMng = std::make_shared<DataLink>();
    gSys.DBMng->DBType = 0;
    gSys.DBMng->DBSource = mngFile;
    ASSERT_TRUE(gSys.DBMng->Open()) << gSys.DBMng->LastError().toStdString();
  }
  void TearDown() override {
    SetErrorSink(oldSink_);
    resetAll();
  }
  static void resetAll() {
    ResetSysGlobals();
    mdlReg::ResetRegState();
    ResetSystemStartupState();
    ResetParmGlobals();
    mdlRights::ResetRights();
  }

  // The rows of DBList as "DBName|ChineseName|IsDft", in key order.
  static QStringList listRows() {
    QStringList out;
    RecordsetPtr rs = gSys.DBMng->OpenRs(
        QStringLiteral("Select DBName, ChineseName, IsDft From DBList Order By DBName"));
    // A function that returns a value cannot use ASSERT, so a failed query is recorded here and
    // the loop's own check of rs keeps the null pointer from being used. The result is then an
    // empty list.
    EXPECT_TRUE(rs) << gSys.DBMng->LastError().toStdString();
    for (; rs && !rs->Eof(); rs->MoveNext())
      out << rs->Value(0).toString() + "|" + rs->Value(1).toString() + "|" +
                 rs->Value(2).toString();
    return out;
  }

  QString workFile(const QString& code) const {
    return PathJoin(gSet.DftPathWork, code + QStringLiteral(".sys"));
  }

  // The grid row whose code is given, or -1.
  static int rowOf(dlgWzdFile& w, const QString& code) {
    FlexGrid* g = w.grdPage;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (g->TextMatrix(r, g->ColIndex("DBName")) == code) return r;
    return -1;
  }

  static ModalDriver::Rule& answerInputDB(ModalDriver& modal, const QString& code,
                                          const QString& name) {
    // Code and name are captured by value, because the rule runs later, when the caller's
    // arguments may no longer exist.
    return modal.answerDialog("dlgInputDB", [code, name](QDialog* d) {
      auto* dlg = static_cast<dlgInputDB*>(d);
      dlg->txtCode->setText(code);
      dlg->txtName->setText(name);
      dlg->cmdOK->click();
      return dlg->result();
    });
  }

  static ModalDriver::Rule& answerLogin(ModalDriver& modal, const QString& name,
                                        const QString& pwd = QString()) {
    // With the default password the field is left empty, which suits the users these tests log in
    // with.
    return modal.answerDialog("frmLogin", [name, pwd](QDialog* d) {
      auto* login = static_cast<frmLogin*>(d);
      login->cmbUserID->setEditText(name);
      login->txtPwd->setText(pwd);
      login->cmdOK->click();
      return login->result();
    });
  }

  static ModalDriver::Rule& cancelLogin(ModalDriver& modal) {
    return modal.answerDialog("frmLogin", [](QDialog* d) {
      static_cast<frmLogin*>(d)->cmdCancel->click();
      return int(QDialog::Rejected);
    });
  }

  // Creates a data file through the window as a user would: "增加", code and name typed.
  static void create(dlgWzdFile& w, const QString& code, const QString& name) {
    // Answers the name dialog only, so it fits creations that ask nothing further. It reports no
    // result; callers check the list or the file.
    ModalDriver modal;
    answerInputDB(modal, code, name);
    w.tbrTop_ButtonClick(QStringLiteral("Add"));
  }

  std::vector<ErrorRecord> errors;

 private:
  ErrorSink oldSink_;
};
