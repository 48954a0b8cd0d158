#pragma once
// Small services windows share: remembered splitter sizes, the Cut/Copy/Paste commands on the
// focused control, the most-recent-first combo list and clearing a window's entry fields.
#include <QString>
#include <QtGlobal>

class QComboBox;
class QSplitter;
class QWidget;

namespace mdlControl {

// Sizes of a window's splitters are remembered as RegPostion rows of the configuration
// database (gDbSys), one row per (name). A size is addressed as the elastic layouts of the
// system address them: kind 4 with index n is the height of row n (a pane of a vertical
// splitter), kind 5 with index n the width of column n (a pane of a horizontal splitter).
// Sizes are in twips. A row's State is 1 when the pane is shown at its size; any other value
// means the pane is collapsed.
inline constexpr qint32 kElasticRowHeight = 4;
inline constexpr qint32 kElasticColWidth = 5;

// Restores one size from its row and hands back the row's state (1 when there is no row, and
// the splitter keeps its size). A pane whose state is not 1 is collapsed to 0; a pane with
// state 1 whose row holds no usable size (it was first saved while collapsed) keeps its
// current size. Errors are logged; the splitter keeps its layout.
void RegLoadSaveElasticPos(const QString& strName, QSplitter* elc, qint32 lKind, qint32 lIndex,
                           qint32& lState);
// Writes the state and the current size into the row, creating the row when it is missing.
// A size of 20 twips or less (a collapsed pane) leaves the stored size as it was.
void RegSaveElasticPos(const QString& strName, QSplitter* elc, qint32 lKind, qint32 lIndex,
                       qint32 lState);

// The main window's Cut, Copy and Paste on the control that has the focus (plain text):
// a grid's current cell or open cell editor, a line edit or text edit (Cut and Paste only when
// it is not read-only; nothing leaves a password field). Other controls: nothing. Errors are
// passed over.
void EditCut(QWidget* ctl);
void EditCopy(QWidget* ctl);
void EditPaste(QWidget* ctl);

// Empties the text boxes of the window and sets its date pickers to now; combo boxes and
// other controls stay as they are.
void ClearFormControls(QWidget* frm);

}  // namespace mdlControl

namespace mdlPublic {

// Keeps a most-recent-first list of at most 8 texts in the combo box: a text already listed
// (letter case ignored) returns its index and the list stays as it is; a new text becomes the
// first entry (index 0) and the ninth entry, if any, is dropped. The caller makes the returned
// index the current entry. Without a combo box the error is logged and 0 returned.
qint16 AddToComboBoxList(QComboBox* cmb, const QString& strText);

}  // namespace mdlPublic
