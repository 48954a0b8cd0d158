// The export and import entries of the list windows, handed to the record window's services at
// start-up.
#include "exchange/dlgImpData.h"
#include "exchange/mdlIO.h"
#include "system/frmDocumentCmdHooks.h"

namespace mdlIO {

// Fills the shared command services with forwarding lambdas, so the record window can start an
// export or import without including this module. It must run before any of these commands is
// used. s has to stay a reference, since a copy would leave the shared slots unfilled. The lambdas
// capture nothing, so they depend on no object's lifetime, and running this again merely assigns
// the same functions.
void InstallExchangeServices() {
  DocCommandServices& s = DocServices();
  s.Export = [](QWidget* window, FlexGrid* grid, const QString& caption, Recordset* rs) {
    ProcExport(window, grid, caption, rs);
  };
  s.ExportColumn = [](QWidget* window, FlexGrid* grid, const QString& caption) {
    ProcExportColumn(window, grid, caption);
  };
  s.Import = [](QWidget* window, qint32 groupId, qint32 gridType, const QString& groupTable, const QString& table,
                FlexGrid* grid, const QString& caption) {
    ProcImport(window, groupId, gridType, groupTable, table, grid, caption);
  };
  s.ImportProp = [](QWidget* window, qint32 ownerId, qint32 gridType, const QString& ownerTable, const QString& table,
                    FlexGrid* grid, const QString& caption) {
    ProcImportProp(window, ownerId, gridType, ownerTable, table, grid, caption);
  };
  s.ImportTable = [](const QString& groupTable, const QString& table, const QString& propTables) {
    ProcImportTable(groupTable, table, propTables);
  };
}

}  // namespace mdlIO
