#pragma once
// A data file of either engine for the trade analyses' tests, with a result grid made of the
// keys a test names and the analysis' inputs ready to fill.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <memory>

#include "platform/ui/FlexGrid.h"
#include "reports/mdlRptAnly.h"
#include "support/EngineDataFileTest.h"
#include "support/GridRows.h"
#include "system/SysGlobals.h"

class AnlyTradeFixture : public EngineDataFileTest {
 protected:
  explicit AnlyTradeFixture(QString prefix) : EngineDataFileTest(std::move(prefix)) {}

  void SetUp() override {
    EngineDataFileTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    gSys.UserID = 1;
    gSys.UserName = QStringLiteral("Admin");
  }

  // A result grid whose columns are the keys; those listed as numbers are summed by total rows.
  FlexGrid* makeGrid(const QStringList& keys, const QStringList& numbers) {
    grid_ = testgrid::KeyedGrid(keys, numbers);
    return grid_.get();
  }
  mdlRpt::AnlyArgs args(FlexGrid* grid) {
    mdlRpt::AnlyArgs a;
    a.grid = grid;
    a.result = &result;
    a.goodsFields = mdlRpt::GoodsFieldList(false, false);
    a.showZJ = 1;
    return a;
  }
  QStringList shown() const { return testgrid::ShownRows(grid_.get()); }
  // The data rows sorted (partners' names sort by each engine's collation), the total row last.
  QStringList sortedRows() const {
    QStringList rows = shown();
    if (rows.isEmpty()) return rows;
    const QString total = rows.takeLast();
    std::sort(rows.begin(), rows.end());
    return rows << total;
  }

  RecordsetPtr result;
  std::unique_ptr<FlexGrid> grid_;
};
