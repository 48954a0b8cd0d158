#include "support/GridRows.h"

#include "platform/ui/FlexGrid.h"

namespace testgrid {

QStringList ShownRows(FlexGrid* grid) {
  QStringList rows;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
    QStringList cells;
    for (int c = grid->FixedCols(); c < grid->Cols(); ++c)
      if (!grid->ColHidden(c)) cells << grid->TextMatrix(r, c);
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

}  // namespace testgrid
