// The export and import entries of the list windows, handed to the record window's services at
// start-up.
#include "exchange/mdlIO.h"
#include "system/frmDocumentCmdHooks.h"

namespace mdlIO {

void InstallExchangeServices() {
  DocCommandServices& s = DocServices();
  s.Export = [](QWidget* window, FlexGrid* grid, const QString& caption, Recordset* rs) {
    ProcExport(window, grid, caption, rs);
  };
  s.ExportColumn = [](QWidget* window, FlexGrid* grid, const QString& caption) {
    ProcExportColumn(window, grid, caption);
  };
  s.ImportTable = [](const QString& groupTable, const QString& table, const QString& propTables) {
    ProcImportTable(groupTable, table, propTables);
  };
}

}  // namespace mdlIO
