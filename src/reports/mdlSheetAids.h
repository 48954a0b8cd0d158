#pragma once
// The report window's small aids for formatting a template in design: the font-name and
// font-size boxes, the entries of the sheet's pop-up menu, and the toolbars and boxes brought in
// line with the current cell when it changes.
#include <QList>
#include <QString>

class QComboBox;
class QMenu;
class QWidget;
class QToolBar;
class ReportSheet;

namespace mdlSheetAids {

// The caption of the wrap entry, which follows the current cell's wrap setting.
QString AutoWrapCaption();

// The sheet's pop-up entries, in the order the window shows them.
void AddPopupItems(ReportSheet& sheet);

// The sheet's pop-up menu over a view: its entries (separators, the wrap entry ticked) as a
// menu whose entries carry out their commands on the selection.
QMenu* BuildPopupMenu(ReportSheet& sheet, QWidget* parent);
// Carries out one pop-up command: the wrap toggle, the cell's font, the number of decimals
// shown, the user value and the user string of the selection (asked through the modal seam).
// The data wizard and the date format have nothing to do here. False for an unknown command or
// a cancelled or refused answer.
bool RunPopupCommand(ReportSheet& sheet, const QString& command);

// Fills the boxes: the screen's font families, and the type sizes (item data quarter points).
void LoadFontBoxes(QComboBox* cmbFontName, QComboBox* cmbFontSize);

// The chosen font name on the selection.
void ApplyFontName(ReportSheet& sheet, const QComboBox* cmbFontName);
// The chosen size (item data / 4) on the selection, or the typed number when no entry is chosen.
void ApplyFontSize(ReportSheet& sheet, const QComboBox* cmbFontSize);

// Shows the current cell's settings: alignment, bold, italic, underline and wrap buttons (by
// their keys) pressed or not, "SetRowLabel" pressed when the sheet has fixed header rows, the
// boxes showing the cell's font; the wrap entry of the pop-up menu added again with the cell's
// tick. Each step goes on when the one before fails.
void SyncToCell(ReportSheet& sheet, int row, int col, const QList<QToolBar*>& bars, QComboBox* cmbFontName,
                QComboBox* cmbFontSize);

}  // namespace mdlSheetAids
