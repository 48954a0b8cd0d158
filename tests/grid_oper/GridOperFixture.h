/*
 * Builds keyed grids straight from lists of texts, without a stored definition, and reads their
 * column keys back for comparison.
 */
#pragma once
// Small hand-made grids in the prepared layout: column 0 fixed (row numbers), data columns
// keyed, text cells.
#include <QStringList>
#include <memory>

#include "platform/ui/FlexGrid.h"

inline std::unique_ptr<FlexGrid> MakeKeyedGrid(const QStringList& keys, int fixedRows = 1,
                                               const QList<QStringList>& rows = {}) {
  auto grid = std::make_unique<FlexGrid>();
  grid->SetCols(keys.size() + 1);
  grid->SetFixedCols(1);
  grid->SetRows(fixedRows);
  grid->SetFixedRows(fixedRows);
  for (int c = 0; c < keys.size(); ++c) {
    grid->SetColKey(c + 1, keys[c]);
    // The keys double as captions in the last fixed row; without fixed rows there is nowhere to
    // put them.
    if (fixedRows > 0) grid->SetTextMatrix(fixedRows - 1, c + 1, keys[c]);
  }
  for (const QStringList& r : rows) {
    grid->SetRows(grid->Rows() + 1);
    // Texts start at column 1, leaving the row-number cell empty.
    grid->SetRowTexts(grid->Rows() - 1, r, 1);
  }
  return grid;
}

inline QStringList ColKeys(FlexGrid* grid) {
  QStringList keys;
  for (int c = 0; c < grid->Cols(); ++c) keys << grid->ColKey(c);
  return keys;
}
