#pragma once
// A data file of either engine for the code rows, approval steps, member totals and asset print
// of bills, with the errors the rules logged and the messages they told.
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "bills/clsOrder.h"
#include "common/ErrorTrap.h"
#include "grid/MtlNotifier.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "support/EngineDataFileTest.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

class BillsMoreTest : public EngineDataFileTest {
 public:
  BillsMoreTest() : EngineDataFileTest(QStringLiteral("qx_bills_more")) {}

  static clsOrder order(int kind, const QString& code, int id = 0) {
    clsOrder o;
    o.SetOrderType(kind);
    o.Code = code;
    o.ID = id;
    return o;
  }

  // A grid with one header row and the given column keys.
  static void keyed(FlexGrid& grid, const QStringList& keys) {
    grid.SetCols(keys.size());
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    grid.SetRows(1);
    for (int c = 0; c < keys.size(); ++c) {
      grid.SetColKey(c, keys[c]);
      grid.SetTextMatrix(0, c, keys[c]);
    }
  }
  // Appends a row of cell texts.
  static void addRow(FlexGrid& grid, const QStringList& cells) {
    const int r = grid.Rows();
    grid.SetRows(r + 1);
    for (int c = 0; c < cells.size(); ++c) grid.SetTextMatrix(r, c, cells[c]);
  }
  // The data rows of the grid, cells joined by "|".
  static QStringList gridRows(const FlexGrid& grid) {
    QStringList out;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
      QStringList cells;
      for (int c = 0; c < grid.Cols(); ++c) cells << grid.TextMatrix(r, c);
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }

  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
  mdlMtl::MtlMessages told;
};
