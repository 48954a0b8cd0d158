#pragma once
// A temporary installation with qxcfg.sys open as gDbSys and the data file as gSys.DB, one
// small grid definition (grid type 901 over the data table T_GS) and a caller grid prepared
// for it, a strict modal driver and trapped errors recorded.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/GridDispCache.h"
#include "grid/clsGridDisp.h"
#include "grid/dlgGridSet.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "rights/mdlRights.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

inline constexpr int kGsType = 901;

class GridSetTest : public ::testing::Test {
 protected:
  GridSetTest() {
    ResetSysGlobals();
    mdlSoftParm::ResetSoftParmState();
    mdlGridEx::ResetGridDispCache();
    mdlRights::ResetRights();
    gSys.RunInfo = 0;
    gSys.CfgSysVer = 2;
    mdlReg::ResetRegState();
    testdb::InitProgramRegKeys();
    testdb::OpenInstallDbs(install);

    exec(*gSys.DB, "Create Table T_GS (ID INT, Code VARCHAR(50), Name VARCHAR(50), Amount FLOAT)");
    exec(*gDbSys, "Delete From GridDisp Where GridType=901");
    exec(*gDbSys, "Delete From GridList Where GridType=901");
    exec(*gDbSys, "Insert Into GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, "
                  "WordWrap, RowHeight, FuncList) Values (901, 'T_GS', '测试表', 17, 1, 0, 0, 300, '')");
    // IDs well above the shipped rows; Memo is no column of T_GS.
    addCol(9001, "ID", "编号", 1, 0);
    addCol(9002, "Code", "编码", 2, 0);
    addCol(9003, "Name", "名称", 3, 0);
    addCol(9004, "Amount", "金额", 4, 0);
    addCol(9005, "Memo", "备注", 5, 1);
    mdlGridEx::PrepareGrid(&grid, kGsType, true, 0);
  }
  ~GridSetTest() override {
    mdlGridEx::ResetGridDispCache();
    mdlRights::ResetRights();
    ResetSysGlobals();
    mdlSoftParm::ResetSoftParmState();
    mdlReg::ResetRegState();
  }

  static void exec(DataLink& db, const QString& sql) { testdb::Exec(db, sql); }
  static void exec(DataLink& db, const char* sql) { exec(db, QString::fromUtf8(sql)); }

  void addCol(int id, const char* key, const char* caption, int orderNo, int dbNotExist) {
    exec(*gDbSys, QStringLiteral("Insert Into GridDisp (ID, GridType, [Key], Caption, Width, DataType, "
                                 "Alignment, Format, IsHidden, OrderNo, SqlNo, SQLFlag, SortMode, "
                                 "TotalFunc, EditType, DBNotExist) Values (%1, 901, '%2', '%3', 1000, 0, "
                                 "1, '', 0, %4, 0, 0, '', '', '', %5)")
                      .arg(id)
                      .arg(QString::fromUtf8(key), QString::fromUtf8(caption))
                      .arg(orderNo)
                      .arg(dbNotExist));
  }

  // The rows of a query as "a|b|c" texts.
  static QStringList rows(DataLink& db, const QString& sql) { return testdb::Rows(db, sql); }
  static QStringList rows(DataLink& db, const char* sql) { return rows(db, QString::fromUtf8(sql)); }

  // Everything the dialog may write, for "nothing changed" comparisons.
  QStringList snapshot() {
    return rows(*gDbSys, "Select * From GridDisp Where GridType=901 Order By ID") +
           rows(*gDbSys, "Select * From GridList Where GridType=901");
  }

  // The stored definition as "Key:Caption:Width:IsHidden:OrderNo", in OrderNo order.
  QStringList stored() {
    QStringList out;
    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From GridDisp Where GridType=901 Order By OrderNo"));
    EXPECT_TRUE(rs);
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      out << QStringList{rs->Value(QStringLiteral("Key")).toString(), rs->Value(QStringLiteral("Caption")).toString(),
                         rs->Value(QStringLiteral("Width")).toString(),
                         QString::number(vb::CBool(rs->Value(QStringLiteral("IsHidden"))) ? 1 : 0),
                         rs->Value(QStringLiteral("OrderNo")).toString()}
                 .join(QLatin1Char(':'));
    }
    return out;
  }

  // Opens the dialog on the caller grid (as administrator unless rights say otherwise).
  std::unique_ptr<dlgGridSet> open(int showSqlNo = 0) {
    auto dlg = std::make_unique<dlgGridSet>();
    dlg->SetMsgID(1133);
    dlg->Init(&grid, kGsType, showSqlNo, nullptr);
    EXPECT_TRUE(dlg->Load());
    return dlg;
  }

  // The settings row of a key; -1 when none.
  static int rowOf(dlgGridSet& dlg, const QString& key) {
    FlexGrid* g = dlg.grdCols;
    const int col = g->ColIndex(QStringLiteral("Key"));
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (g->TextMatrix(r, col) == key) return r;
    return -1;
  }
  static QStringList keys(dlgGridSet& dlg) {
    QStringList out;
    FlexGrid* g = dlg.grdCols;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) out << g->TextMatrix(r, g->ColIndex(QStringLiteral("Key")));
    return out;
  }
  // Edits a cell as the user does: editor opened, text typed, edit ended. True when stored.
  static bool edit(dlgGridSet& dlg, int row, const QString& colKey, const QString& text) {
    FlexGrid* g = dlg.grdCols;
    g->Select(row, g->ColIndex(colKey));
    if (!g->EditCell()) return false;
    g->SetEditText(text);
    return g->FinishEditing();
  }
  // Clicks a check-box cell (the editor toggles it at once).
  static bool toggle(dlgGridSet& dlg, int row, const QString& colKey) {
    FlexGrid* g = dlg.grdCols;
    g->Select(row, g->ColIndex(colKey));
    if (!g->EditCell()) return false;
    return g->FinishEditing();
  }

  // The last modal shown (an empty request, and a failure, when none was).
  ModalRequest lastShown() {
    EXPECT_FALSE(modal.shown().empty()) << "no message was shown";
    return modal.shown().empty() ? ModalRequest{} : modal.shown().back();
  }

  static QString missingNotice(const QString& keys) {
    return QStringLiteral("[") + keys +
           QStringLiteral("]等字段在数据库中不存在,可能无法起作用，该提示对系统正常使用毫无影响！");
  }

  TempInstall install;
  ModalDriver modal;
  FlexGrid grid;
  std::vector<ErrorRecord> errors;

 private:
  ErrorRecorder recorder_{errors};
};
