#pragma once
// The grid definitions as system start-up, reset and the layout copy reach them. The grid
// module sits above the system layer and installs them once at start-up
// (mdlGridEx::InstallGridDispLink); until then start-up loads no grid definitions, a reset has
// none to drop and the layout copy fails.
#include <QString>
#include <QtGlobal>
#include <functional>

class DataLink;

namespace mdlSystem {

struct GridDispLink {
  // Fills the cache of grid definitions from the configuration database (mdlGridEx::InitGridDispFromDB).
  std::function<void()> load;
  // Empties the cache (mdlGridEx::ResetGridDispCache).
  std::function<void()> reset;
  // One layout copied between the configuration database and another file
  // (mdlGridEx::GridDispImpExpSingle).
  std::function<bool(int iDirection, qint32 lKey, const QString& strListTable, const QString& strDetailTable,
                     const QString& strKeyField, DataLink& other)>
      copy;
};

void SetGridDispLink(GridDispLink link);
const GridDispLink& GridDisp();

}  // namespace mdlSystem
