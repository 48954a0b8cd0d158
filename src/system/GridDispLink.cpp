/*
 * Keeps the installed callbacks in one function-local static; until installation they are empty
 * std::functions, which throw when called.
 */
#include "system/GridDispLink.h"

#include <utility>

namespace mdlSystem {

namespace {

GridDispLink& InstalledGridDispLink() {
  static GridDispLink link;
  return link;
}

}  // namespace

void SetGridDispLink(GridDispLink link) { InstalledGridDispLink() = std::move(link); }

const GridDispLink& GridDisp() { return InstalledGridDispLink(); }

}  // namespace mdlSystem
