#pragma once
// A personnel window (module 17 as shipped) on a temporary installation, with a few departments
// and staff records in its data file, and helpers to put rows in its list and nodes in its group
// tree the way the list load and the group tree leave them.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTreeWidget>
#include <memory>

#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "rights/mdlRights.h"
#include "support/InstallDbs.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlReg.h"
#include "grid/GridDispCache.h"

class DocWindowTest : public ::testing::Test {
 protected:
  DocWindowTest() {
    ResetSysGlobals();
    ResetSysSettings();
    mdlReg::ResetRegState();
    mdlGridEx::ResetGridDispCache();
    mdlRights::ResetRights();
    testdb::InitProgramRegKeys();
    testdb::OpenInstallDbs(install);
    gSoftID = 17;
    gSys.CfgVer = 7;
    gSys.UserName = QStringLiteral("tom");
    exec("Insert Into RS_EmpGroup (ID, ParentID, OrderNo, Code, Name) Values (2, 1, 1, '01', '总部'), "
         "(12, 1, 2, '02', '销售部'), (15, 1, 3, '03', '财务部')");
    exec("Insert Into RS_Employee (ID, GroupID, Code, Name, Education, ZZState, Age, Birthday) Values "
         "(1, 2, 'E01', '张三', '本科', '在职', 30, '1994-05-01 00:00:00'), "
         "(2, 2, 'E02', '李四', '硕士', '在职', 41, '1983-02-11 00:00:00'), "
         "(3, 2, 'E03', '王五', '本科', '离职', 25, '1999-12-31 00:00:00')");
    doc = std::make_unique<frmDocument>();
    doc->Init(17, nullptr);
  }
  ~DocWindowTest() override {
    doc.reset();
    gDragSource = nullptr;
    mdlRights::ResetRights();
    mdlGridEx::ResetGridDispCache();
    mdlReg::ResetRegState();
    ResetSysGlobals();
  }

  void exec(const char* sql) { testdb::Exec(*gSys.DB, QString::fromUtf8(sql)); }
  QString groupsOf(const char* ids) {
    return testdb::Rows(*gSys.DB, QStringLiteral("Select GroupID From RS_Employee Where ID In (%1) Order By ID")
                                      .arg(QString::fromLatin1(ids)))
        .join(QLatin1Char(','));
  }

  // The list as the list load leaves it: columns ID and Name, one row per record, rows chosen
  // one by one.
  void showRows(const QList<int>& ids) {
    FlexGrid* g = doc->grdPage;
    g->SetRows(1);
    g->SetCols(4);
    g->SetColKey(1, QStringLiteral("ID"));
    g->SetColKey(2, QStringLiteral("Name"));
    g->SetColKey(3, QStringLiteral("Remark"));
    g->SetSelectionMode(flexSelectionListBox);
    for (int id : ids) g->AddItem(QStringLiteral("\t%1\tn%1\t").arg(id));
  }
  void selectRows(const QList<int>& rows) {
    for (int r : rows) doc->grdPage->SetIsSelected(r, true);
  }
  // The group tree: the root and the departments.
  QTreeWidgetItem* groupTree() {
    QTreeWidget* t = doc->treeGroup;
    t->clear();
    QTreeWidgetItem* root = mdlIndex::AddNode(t, nullptr, QStringLiteral("0K"), QStringLiteral("所有"), 1);
    for (auto [id, name] : {std::pair{2, "总部"}, std::pair{12, "销售部"}, std::pair{15, "财务部"}})
      mdlIndex::AddNode(t, root, QStringLiteral("%1K").arg(id), QString::fromUtf8(name), 1);
    t->setCurrentItem(mdlIndex::NodeByKey(t, QStringLiteral("2K")));
    return root;
  }

  // The list's data rows, as the texts of one column.
  QStringList listed(const char* key = "ID") {
    QStringList out;
    FlexGrid* g = doc->grdPage;
    const int c = g->ColIndex(QString::fromLatin1(key));
    if (c < 0) return out;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) out << g->TextMatrix(r, c);
    return out;
  }

  TempInstall install;
  std::unique_ptr<frmDocument> doc;
};
