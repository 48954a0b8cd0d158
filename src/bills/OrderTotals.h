#pragma once
// Numbers as the bill window reads them from what a user typed or a cell shows.
#include <QString>

namespace mdlJxc {

// The leading number of a text, with thousands commas between digits taken as such
// ("1,200.50" is 1200.5, "2kg" is 2); 0 when the text does not begin with a number.
double TypedNumber(const QString& text);

}  // namespace mdlJxc
