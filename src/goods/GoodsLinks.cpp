/*
 * Registers goods functions as callbacks for the input dialog, the pop-up editor and the import
 * copy, which call them through hook objects. Registration runs no query; callbacks that use
 * gSys.DB read it when called, so the connection may be opened later.
 */
#include "goods/GoodsLinks.h"

#include "approval/dlgInputExPagesLinks.h"
#include "goods/mdlMtl.h"
#include "grid/mdlGridSel.h"
#include "grid/popParms.h"
#include "system/SysGlobals.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"

namespace mdlMtl {

void RegisterGoodsLookups() {
  PageLinks().GetMtlFromDBByCode = [](const QString& value, qint32 priceKind, const QString& customer,
                                      const QString& column) -> clsMtlPtr {
    clsMtlPtr line = GetMtlFromDBByCode(value, priceKind, customer, column);
    // An empty Code means that nothing was found; callers get null instead of a blank line.
    return line->Code.isEmpty() ? nullptr : line;
  };
  // The pop-up editor's goods browser: its groups and its goods list.
  PopParmsGoods().LoadGroups = [](QTreeWidget* tree, QTreeWidgetItem* parent) {
    // Without a parent node the load starts from id 0.
    if (gSys.DB) mdlIndex::LoadIndex(tree, *gSys.DB, parent, parent ? mdlIndex::NodeID(parent) : 0);
  };
  PopParmsGoods().GroupID = [](QTreeWidgetItem* node) { return mdlIndex::NodeID(node); };
  PopParmsGoods().LoadGoods = [](FlexGrid* grid, const QString& sql) { return LoadMtlRsToGrid(grid, gSys.DB.get(), sql); };
  // The import dialog's copy into a bill's lines reads goods from the master.
  auto& copy = mdlGridEx::GridCopyGoods();
  copy.IsExistMtlCode = [](const QString& code) { return IsExistMtlCode(code); };
  copy.GetMtlByCode = [](const QString& code) -> clsMtlPtr {
    // Looks goods up by the Code column alone, with price kind 0 and no customer.
    clsMtlPtr line = GetMtlFromDBByCode(code, 0, QString(), QStringLiteral("Code"));
    return line && !line->Code.isEmpty() ? line : nullptr;
  };
  copy.UpdateMtlToGrid = [](FlexGrid* grid, const clsMtlPtr& mtl, qint32 row) { UpdateMtlToGrid(grid, mtl, row, true); };
  copy.UpdateGridRowToMtl = [](FlexGrid* grid, qint32 row, clsMtl* mtl) { UpdateGridRowToMtl(grid, row, mtl); };
}

}  // namespace mdlMtl
