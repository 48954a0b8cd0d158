/*
 * Turns a grid's visible cells into comparable strings and builds empty keyed grids.
 */
#include "support/GridRows.h"

#include "platform/ui/FlexGrid.h"

namespace testgrid {

QStringList ShownRows(FlexGrid* grid) {
  QStringList rows;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
    QStringList cells;
    // Hidden columns leave no empty place, so a text's position may differ from its column number.
    for (int c = grid->FixedCols(); c < grid->Cols(); ++c)
      if (!grid->ColHidden(c)) cells << grid->TextMatrix(r, c);
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

std::unique_ptr<FlexGrid> KeyedGrid(const QStringList& keys, const QStringList& numbers) {
  auto grid = std::make_unique<FlexGrid>();
  grid->SetCols(keys.size() + 1);
  grid->SetFixedCols(1);
  grid->SetRows(1);
  grid->SetFixedRows(1);
  // Column 0 is fixed, so keys start at column 1: two keys make three columns.
  for (int c = 0; c < keys.size(); ++c) {
    grid->SetColKey(c + 1, keys[c]);
    grid->SetTextMatrix(0, c + 1, keys[c]);
    grid->SetColDataType(c + 1, numbers.contains(keys[c]) ? flexDTDouble : flexDTString);
  }
  return grid;
}

}  // namespace testgrid
