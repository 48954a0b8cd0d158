#pragma once
// Pop-up editors and code lists under a grid cell or a text box: placing the pop-up window on
// the screen, the value editor over a grid cell and the code lists searched by what the user
// typed. Geometry follows the grid control: twips (common/Twips.h).
#include <QPoint>
#include <QString>
#include <QtGlobal>

#include "common/Twips.h"

class FlexGrid;
class QPixmap;
class QWidget;

namespace mdlGridEx {

// ---- placement arithmetic (no window involved) -----------------------------------------------

// What the placement needs to know of the screen: its bottom edge in screen pixels and its
// twips per pixel.
struct PopScreen {
  int screenBottomPx = 0;
  double twipsPerPixelX = twips::kPerPixel;
  double twipsPerPixelY = twips::kPerPixel;
};

// The pop-up's top-left corner in screen twips under a grid cell: the cell's column left edge,
// row top and row height in twips relative to the grid, the grid's origin in screen pixels and
// the pop-up's height in twips. It opens under the cell when it fits on the screen, above the
// cell otherwise, and under it after all when above would leave the grid's client area.
QPoint PopPosUnderCell(int colLeftTw, int rowTopTw, int rowHeightTw, int popHeightTw,
                       QPoint gridOriginPx, const PopScreen& screen);

// The pop-up's top-left corner in screen twips under a text box whose top-left corner is at
// boxOriginPx (screen pixels); above it when the screen has no room below.
QPoint PopPosUnderTextBox(QPoint boxOriginPx, int boxHeightTw, int popHeightTw,
                          const PopScreen& screen);

// The screen the widget is on (the primary screen when it has none).
PopScreen ScreenOf(const QWidget* widget);

// ---- placing windows -------------------------------------------------------------------------

// Moves the pop-up under the grid's current cell (the first data row becomes current when the
// grid has none). Failing steps are passed over.
void SetPopPosByGrid(FlexGrid* grid, QWidget* pop);
// Moves the pop-up under the text box.
void SetPopPosByTextBox(QWidget* textBox, QWidget* pop);

// ---- editors and code lists ------------------------------------------------------------------

// Opens the value editor under the cell of the current row in the column with the key. True
// when a value was taken; value then holds it (otherwise it is left alone).
bool ShowPopEditor(FlexGrid* grid, const QString& strKey, const QString& strTitle, QString& value,
                   qint32 lType);

// The goods code list under the grid's current cell, offering the goods whose code, name or
// pinyin initials contain the typed text (without regard to case). True when a goods code was
// chosen (strCode receives it); on cancel strCode receives strRestore. False without showing
// anything when no goods match (strCode keeps the typed text).
bool ShowPopCodeList(FlexGrid* grid, QString& strCode, const QString& strRestore);
// As ShowPopCodeList under a text box.
bool ShowPopCodeListByTextBox(QWidget* textBox, QString& strCode, const QString& strRestore);
// The code list of a lookup table under a text box: rows whose code or name contain the typed
// text and that meet strCondition (an SQL condition of the caller; required). On a choice
// strCode and strName receive the row's code and name; on cancel strCode receives strName.
bool ShowPopCodeListByKey(QWidget* textBox, QString& strCode, const QString& strTable,
                          QString& strName, const QString& strCondition);

// The picture of the small button a picker cell shows at its right end (a down arrow), raised
// or pressed.
QPixmap CellButtonPicture(bool pressed);

// The grid type of a lookup table's code list (the name compared without case); 0 for a table
// without one.
qint32 GetCodeListTable(const QString& strTable);

}  // namespace mdlGridEx
