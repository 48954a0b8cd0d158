#pragma once
// Printing the selected rows of an asset or stock-material grid (asset cards, asset in/out
// bills, disposals, changes, funding sources) several to a page through a report template: the
// page toolbar's "打印" of the record input dialog. The selection must be printable together
// (at most 8 rows, finally approved, one department, one funding source and so on); a selection
// without a flow code gets one with its summary row (Equip_LSM), the quantities of the assets
// are recomputed, and the summary and its detail rows go to the report window.
//
// Messages and questions go through the modal seam; the report window comes from
// mdlReport::NewReportWindow and is shown modally over the main window.
#include <QtGlobal>

class FlexGrid;
class QString;

namespace mdlJxc {

// The kinds of PrintPreviewGrid.
namespace AssetPrint {
inline constexpr qint32 Preview = 0;
inline constexpr qint32 Design = 1;
inline constexpr qint32 Excel = 2;
}  // namespace AssetPrint

// Prints the selected rows of grid (grid type gridType, rights item msgID) through the template
// rptPath. printType: AssetPrint; directPrint is handed to the report window. A grid without a
// "CWCode" column is refused with a message: its rows could never show the flow code given to
// them, so every print would make another summary. True when the report window was shown.
bool PrintPreviewGrid(qint32 gridType, FlexGrid* grid, qint32 msgID, const QString& rptPath, qint32 printType,
                      qint32 directPrint = 0);

// Makes PrintPreviewGrid the print of the input dialog's page grids.
void InstallAssetPrint();

}  // namespace mdlJxc
