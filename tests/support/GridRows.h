#pragma once
// The rows of a grid as a person reads them: the texts of the shown columns right of the fixed
// ones, joined by "|", one entry per row below the fixed rows.
#include <QStringList>

class FlexGrid;

namespace testgrid {
QStringList ShownRows(FlexGrid* grid);
}
