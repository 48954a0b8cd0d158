#pragma once
// The staff window of the personnel module (17) on a temporary installation with its shipped
// dossier pages, three staff members with transfers, attendance and archive files, the record
// input dialog registered, and the list grid filled as the list load leaves it (not shown).
#include <gtest/gtest.h>

#include <QAction>
#include <QStringList>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <memory>

#include "fields/clsProp.h"
#include "grid/GridDispCache.h"
#include "lists/mdlCmbList.h"
#include "platform/ui/FlexGrid.h"
#include "input/dlgInputEx.h"
#include "input/dlgInputExServices.h"
#include "records/frmDocument.h"
#include "objects/mdlObjectAddEdit.h"
#include "attach/mdlProp.h"
#include "rights/mdlRights.h"
#include "support/DialogFixture.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

class PropTest : public DialogTest {
 protected:
  PropTest() {
    ResetParmGlobals();
    ResetSysSettings();
    mdlRights::ResetRights();
    mdlGridEx::ResetGridDispCache();
    mdlProp::PropAttach() = {};
    gSoftID = 17;
    gSys.CfgVer = 7;
    gSys.UserName = QStringLiteral("admin");
    mdlDoc::RegisterRecordInputDialog();
    mdlSystem::InitSysComboList(gSys.DB.get());
    exec(*gSys.DB, QStringLiteral(
        "Insert Into RS_Employee (ID, GroupID, Code, Name, Remark) Values "
        "(1, 2, 'E01', '张三', '能干'), (2, 2, 'E02', '李四', ''), (3, 2, 'E03', '王五', NULL)"));
    exec(*gSys.DB, QStringLiteral(
        "Insert Into RS_DDGL (ID, ObjID, DDDate, OldDepartment, NewDepartment) Values "
        "(1, 1, '2020-01-01 00:00:00', '总部', '销售部'), (2, 1, '2021-06-01 00:00:00', '销售部', '财务部'), "
        "(3, 2, '2022-03-01 00:00:00', '总部', '财务部')"));
    exec(*gSys.DB, QStringLiteral(
        "Insert Into RS_KQB (ID, ObjID, TXDate, KQType, JBDays, TXDays) Values "
        "(1, 1, '2024-05-02 00:00:00', '加班', 2, 0), (2, 1, '2024-05-09 00:00:00', '调休', 0, 1), "
        "(3, 3, '2024-05-03 00:00:00', '加班', 1, 0)"));
    exec(*gSys.DB, QStringLiteral(
        "Insert Into RS_DAB (ID, ObjID, Code, Name) Values (1, 1, 'DA01', '人事档案'), (2, 2, 'DA02', '人事档案')"));
    exec(*gSys.DB, QStringLiteral(
        "Insert Into RS_DAIO (ID, ObjID, PID, JCDate, ZCIOType, EmpMan) Values "
        "(1, 1, 1, '2024-01-05 00:00:00', '借出', '赵六'), (2, 1, 1, '2024-02-05 00:00:00', '归还', '赵六')"));
    doc = std::make_unique<frmDocument>();
    doc->Init(17, nullptr);
    fillList();
  }
  ~PropTest() override {
    doc.reset();
    mdlProp::PropAttach() = {};
    mdlDoc::SetRecordDialogFactory({});
    mdlDoc::SetRecordPagesFactory({});
    mdlDoc::SetRecordAfterSave(nullptr);
    mdlGridEx::ResetGridDispCache();
    mdlRights::ResetRights();
    ResetSysSettings();
    ResetParmGlobals();
  }

  // The list: ID, Code and Name of the three staff members; no row current yet.
  void fillList() {
    FlexGrid* g = doc->grdPage;
    g->SetRows(1);
    g->SetFixedRows(1);
    g->SetCols(4);
    g->SetColKey(1, QStringLiteral("ID"));
    g->SetColKey(2, QStringLiteral("Code"));
    g->SetColKey(3, QStringLiteral("Name"));
    g->AddItem(QStringLiteral("\t1\tE01\t张三"));
    g->AddItem(QStringLiteral("\t2\tE02\t李四"));
    g->AddItem(QStringLiteral("\t3\tE03\t王五"));
  }

  // The page tab with the caption, made current (the strip's switch loads it).
  void openPage(const QString& caption) {
    QTabBar* tabs = doc->TabPropEx;
    for (int i = 0; i < tabs->count(); ++i) {
      if (tabs->tabText(i) != caption) continue;
      tabs->setCurrentIndex(i);
      return;
    }
    ADD_FAILURE() << "no page " << caption.toStdString();
  }

  // The texts of one column of a grid's data rows (the totals row left out).
  static QStringList column(FlexGrid* g, const char* key) {
    QStringList out;
    const int c = g->ColIndex(QString::fromLatin1(key));
    if (c < 0) return out;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) out << g->TextMatrix(r, c);
    return out;
  }

  static QStringList tabs(QTabBar* bar) {
    QStringList out;
    for (int i = 0; i < bar->count(); ++i)
      out << bar->tabText(i) + (bar->isTabVisible(i) ? QString() : QStringLiteral("(hidden)"));
    return out;
  }

  QAction* button(const char* key) const { return frmDocument::FindButton(doc->tbrPropEx, QString::fromLatin1(key)); }

  QStringList rows(const QString& sql) { return testdb::Rows(*gSys.DB, sql); }

  std::unique_ptr<frmDocument> doc;
};
