#pragma once
// A field panel on an offscreen host, wired to the change rules the way the record dialog
// wires them (text rules for plain fields, date rules for date fields shown as text; a rule's
// error ends that event only), with the data file open for the rules that read it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>
#include <memory>
#include <vector>

#include "common/ErrorTrap.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/ControlTypes.h"
#include "input/mdlInputRules.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"

class InputRulesTest : public ::testing::Test {
 protected:
  InputRulesTest() {
    ResetSysGlobals();
    testdb::OpenInstallDbs(install);
    host = std::make_unique<QWidget>();
    host->resize(1200, 900);
    panel.SetForm(host.get(), nullptr);
    QObject::connect(&panel, &ControlItems::Change, [this](ControlItem* item) {
      ResumeNext([&] {
        if (item->ControlTypeEx == kCtrlExDateAsText)
          inputrules::ApplyDateChangeRule(&panel, item->FieldName, gridType);
        else
          inputrules::ApplyTextChangeRule(&panel, item->FieldName);
      });
    });
  }
  ~InputRulesTest() override {
    panel.Clear();
    host.reset();
    ResetSysGlobals();
  }

  // Plain text fields, one per code.
  void texts(std::initializer_list<const char*> codes) {
    for (const char* c : codes) text(QString::fromLatin1(c));
  }
  QLineEdit* text(const QString& code) {
    const int top = 350 * panel.Count();
    return qobject_cast<QLineEdit*>(panel.AddCtrl(CtrlTextBox, code, code, 0, top, 1500, 300));
  }
  // A date field that is not required: a text box whose ControlTypeEx marks it as a date.
  void dateTexts(std::initializer_list<const char*> codes) {
    for (const char* c : codes) {
      const QString code = QString::fromLatin1(c);
      panel.AddCtrl(CtrlDTPicker, code, code, 0, 350 * panel.Count(), 1500, 300, 0, 0, 0);
      ASSERT_EQ(panel.GetItem(code)->ControlTypeEx, kCtrlExDateAsText) << c;
    }
  }
  void set(const char* code, const QString& value) {
    ControlItem* item = panel.GetItem(QString::fromLatin1(code));
    ASSERT_NE(item, nullptr) << code;
    item->SetText(value);
  }
  QString get(const char* code) const {
    ControlItem* item = panel.GetItem(QString::fromLatin1(code));
    return item ? item->Text() : QStringLiteral("<missing>");
  }

  TempInstall install;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
  std::unique_ptr<QWidget> host;
  ControlItems panel;
  qint32 gridType = 0;
};
