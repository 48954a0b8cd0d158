#pragma once
// The rows of a grid as a person reads them: the texts of the shown columns right of the fixed
// ones, joined by "|", one entry per row below the fixed rows.
#include <QStringList>
#include <memory>

class FlexGrid;

namespace testgrid {
QStringList ShownRows(FlexGrid* grid);
// A result grid with one fixed row and column whose columns are the keys (captions the same);
// those listed as numbers are summed by total rows.
std::unique_ptr<FlexGrid> KeyedGrid(const QStringList& keys, const QStringList& numbers);
}
