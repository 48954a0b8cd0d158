#pragma once
// A temporary installation whose configuration file (qxcfg.sys) is open as gDbSys, with the
// grid-definition cache emptied and trapped errors recorded. Tests write their own small
// GridList/GridDisp definitions into it.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "common/ErrorTrap.h"
#include "grid/GridDispCache.h"
#include "grid/clsGridDisp.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "support/InstallDbs.h"
#include "support/TempInstall.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"

// One GridDisp row as tests write it. Key and caption are plain texts; the other texts go into
// the SQL as given (numbers and quoted literals), so a test can also store odd values.
struct DispRow {
  QString key;
  QString caption;
  QString width = QStringLiteral("1000");
  QString dataType = QStringLiteral("0");
  QString alignment = QStringLiteral("1");
  QString format = QStringLiteral("''");
  QString isHidden = QStringLiteral("0");
  int orderNo = 0;
  int sqlNo = 0;
  QString sortMode = QStringLiteral("''");
  QString totalFunc = QStringLiteral("''");
  int sqlFlag = 0;
};

class GridTest : public ::testing::Test {
 protected:
  GridTest() {
    ResetSysGlobals();
    mdlSoftParm::ResetSoftParmState();
    mdlGridEx::ResetGridDispCache();
    testdb::OpenSysDb(install);
    // The shipped file may come with definitions of its own: tests start from none.
    exec(QStringLiteral("Delete From GridDisp"));
    exec(QStringLiteral("Delete From GridList"));
  }
  ~GridTest() override {
    mdlGridEx::ResetGridDispCache();
    ResetSysGlobals();
  }

  void exec(const QString& sql) { testdb::Exec(*gDbSys, sql); }

  void addList(int gridType, int softId = 0, int fixRows = 1, int frozenCols = 0,
               int wordWrap = 0, int rowHeight = 0, const QString& funcList = {}) {
    exec(QStringLiteral("Insert Into GridList (GridType, TblName, ChineseName, SoftID, FixRows, "
                        "FrozenCols, WordWrap, RowHeight, FuncList) Values (%1, 'T', 'G%1', %2, "
                        "%3, %4, %5, %6, '%7')")
             .arg(gridType)
             .arg(softId)
             .arg(fixRows)
             .arg(frozenCols)
             .arg(wordWrap)
             .arg(rowHeight)
             .arg(funcList));
  }

  void addCol(int gridType, const DispRow& r) {
    exec(QStringLiteral("Insert Into GridDisp (GridType, [Key], Caption, Width, DataType, "
                        "Alignment, Format, IsHidden, OrderNo, SqlNo, SortMode, TotalFunc, "
                        "SQLFlag) Values (%1, '%2', '%3', %4, %5, %6, %7, %8, %9, %10, %11, %12, "
                        "%13)")
             .arg(gridType)
             .arg(SqlEsc(r.key), SqlEsc(r.caption), r.width, r.dataType, r.alignment, r.format, r.isHidden)
             .arg(r.orderNo)
             .arg(r.sqlNo)
             .arg(r.sortMode, r.totalFunc)
             .arg(r.sqlFlag));
  }

  // Keys of a definition's columns in order.
  static QStringList keysOf(const clsGridDisp& d) {
    QStringList keys;
    for (const clsGridColPtr& c : d) keys << c->key;
    return keys;
  }

  TempInstall install;
  std::vector<ErrorRecord> errors;

 private:
  ErrorRecorder recorder_{errors};
};
