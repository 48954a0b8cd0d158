#pragma once
// Grid definitions in the temporary installation's configuration file (see the grid tests'
// fixture), a small table T_Load in its data file (open as gSys.DB), and a recorder of the
// main window's progress calls.
#include <QStringList>
#include <memory>

#include "support/GridFixture.h"
#include "grid/mdlGridEx.h"
#include "platform/ui/FlexGrid.h"
#include "rights/mdlRights.h"
#include "support/InstallDbs.h"
#include "support/TestRights.h"
#include "system/MainLink.h"
#include "system/mdlParm.h"

class ProgressRecorder : public IMainWindow {
 public:
  bool OpenFile(int) override { return false; }
  void SetProgressOn(const QString& caption) override { calls << QStringLiteral("on:") + caption; on = true; }
  void SetProgressValue(int value) override { calls << QStringLiteral("value:%1").arg(value); }
  void SetProgressStep(int) override {}
  void SetProgressOff(const QString&) override { calls << QStringLiteral("off"); on = false; }
  QWidget* Widget() override { return nullptr; }
  QStringList calls;
  bool on = false;
};

class GridLoadTest : public GridTest {
 protected:
  GridLoadTest() {
    mdlRights::ResetRights();
    ResetParmGlobals();
    testdb::OpenDataDb(install);
    dataExec(QStringLiteral(
        "Create Table T_Load (ID INT, Code VARCHAR(50), Name VARCHAR(50), Grp VARCHAR(20), "
        "Amount FLOAT, Qty INT, Price FLOAT)"));
    SetMainWindow(&progress);
  }
  ~GridLoadTest() override {
    SetMainWindow(nullptr);
    mdlRights::ResetRights();
    ResetParmGlobals();
  }

  void dataExec(const QString& sql) { testdb::Exec(*gSys.DB, sql); }
  // Records ID 1..n: Code "C<id>", Name "N<id>", Amount id*1.5, Qty id.
  void addRecords(int n, int firstId = 1) {
    for (int id = firstId; id < firstId + n; ++id)
      dataExec(QStringLiteral("Insert Into T_Load (ID, Code, Name, Grp, Amount, Qty, Price) "
                              "Values (%1, 'C%1', 'N%1', 'G', %2, %1, 2)")
                   .arg(id)
                   .arg(id * 1.5));
  }
  RecordsetPtr open(const QString& sql) {
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    EXPECT_TRUE(rs) << gSys.DB->LastError().toStdString();
    return rs;
  }
  // Refuses the given operation of the rights item to the logged-in user (owner 0).
  static void refuse(int msgId, int oper) { RefuseOper(msgId, oper); }
  // Grid type 12: ID (hidden), Code, Name, Amount (double), Qty (long), Remark.
  void defineListGrid(int gridType = 12) {
    addList(gridType);
    addCol(gridType, {.key = "ID", .caption = "ID", .width = "500", .dataType = "3", .isHidden = "1", .orderNo = 1});
    addCol(gridType, {.key = "Code", .caption = "编号", .width = "1200", .dataType = "8", .orderNo = 2});
    addCol(gridType, {.key = "Name", .caption = "名称", .width = "2000", .orderNo = 3});
    addCol(gridType, {.key = "Amount", .caption = "金额", .dataType = "5", .alignment = "7", .format = "'0.00'", .orderNo = 4});
    addCol(gridType, {.key = "Qty", .caption = "数量", .dataType = "3", .orderNo = 5});
    addCol(gridType, {.key = "Remark", .caption = "备注", .orderNo = 6});
  }
  QStringList column(FlexGrid& g, const QString& key) {
    QStringList out;
    const int c = g.ColIndex(key);
    for (int r = g.FixedRows(); r < g.Rows(); ++r) out << g.TextMatrix(r, c);
    return out;
  }
  QStringList column0(FlexGrid& g) {
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) out << g.TextMatrix(r, 0);
    return out;
  }

  ProgressRecorder progress;
};
