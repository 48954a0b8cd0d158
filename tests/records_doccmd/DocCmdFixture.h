#pragma once
// A personnel record window (module 17, list 7001 over RS_Employee, rights item 1192) on the
// temporary installation, not shown: its list grid is filled by hand with four employees, and
// the parts of the system it hands work to are stand-ins that record their calls.
#include <gtest/gtest.h>

#include <QAction>
#include <QStringList>
#include <memory>

#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "system/frmDocumentCmdHooks.h"
#include "objects/mdlObjectAddEdit.h"
#include "rights/mdlRights.h"
#include "support/DialogFixture.h"
#include "support/ModalDriver.h"
#include "support/TestRights.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"

class DocCmdTest : public DialogTest {
 protected:
  DocCmdTest() {
    ResetSysSettings();
    mdlRights::ResetRights();
    DocServices() = {};
    gSys.UserName = QStringLiteral("tom");
    gSys.CfgVer = 5;
    exec(*gSys.DB, QStringLiteral("Delete From RS_Employee"));
    const char* names[] = {"张三", "李四", "王五", "赵六"};
    for (int i = 1; i <= 4; ++i) {
      exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, GroupID, OrderNo, Code, Name) "
                                    "Values (%1, 2, %1, 'A00%1', '%2')")
                         .arg(i)
                         .arg(QString::fromUtf8(names[i - 1])));
    }
    doc = std::make_unique<frmDocument>();
    doc->Init(17, nullptr);
    doc->setWindowTitle(QStringLiteral("员工档案"));
    fillList(doc.get());
  }
  ~DocCmdTest() override {
    doc.reset();
    DocServices() = {};
    mdlDoc::SetRecordDialogFactory({});
    mdlRights::ResetRights();
  }

  // The list grid: ID, Code and Name of the employees, the first data row current.
  static void fillList(frmDocument* w, const QStringList& extraKeys = {}) {
    FlexGrid* g = w->grdPage;
    QStringList keys{QStringLiteral("ID"), QStringLiteral("Code"), QStringLiteral("Name")};
    keys += extraKeys;
    g->SetRows(1);
    g->SetFixedRows(1);
    g->SetCols(keys.size() + 1);
    for (int c = 0; c < keys.size(); ++c) g->SetColKey(c + 1, keys[c]);
    const char* names[] = {"张三", "李四", "王五", "赵六"};
    for (int i = 1; i <= 4; ++i)
      g->AddItem(QStringLiteral("%1\t%1\tA00%1\t%2").arg(i).arg(QString::fromUtf8(names[i - 1])));
    g->SetRow(1);
  }

  int employees() const {
    return testdb::Scalar(*gSys.DB, QStringLiteral("Select Count(*) From RS_Employee")).toInt();
  }

  // A toolbar button or menu entry as the toolbars hand it over.
  static std::unique_ptr<QAction> button(const QString& key) {
    auto a = std::make_unique<QAction>();
    a->setObjectName(key);
    a->setProperty("Key", key);
    return a;
  }

  // Stand-ins for export, import and statistics, each call noted as one text.
  void installExchange() {
    DocCommandServices& s = DocServices();
    s.Export = [this](QWidget* w, FlexGrid* g, const QString& caption, Recordset*) {
      calls << QStringLiteral("Export|%1|%2|%3").arg(w == doc.get()).arg(g->objectName(), caption);
    };
    s.ExportColumn = [this](QWidget*, FlexGrid* g, const QString& caption) {
      calls << QStringLiteral("ExportColumn|%1|%2").arg(g->objectName(), caption);
    };
    s.Import = [this](QWidget*, qint32 group, qint32 gridType, const QString& groupTable,
                      const QString& table, FlexGrid* g, const QString& caption) {
      calls << QStringLiteral("Import|%1|%2|%3|%4|%5|%6")
                   .arg(group).arg(gridType).arg(groupTable, table, g->objectName(), caption);
    };
    s.ImportTable = [this](const QString& groupTable, const QString& table, const QString&) {
      calls << QStringLiteral("ImportTable|%1|%2").arg(groupTable, table);
    };
    s.ShowReport = [this](qint32 type, bool nav) {
      calls << QStringLiteral("ShowReport|%1|%2").arg(type).arg(nav);
    };
  }

  std::unique_ptr<frmDocument> doc;
  QStringList calls;
};
