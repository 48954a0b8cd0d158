#pragma once
// State colours of a module (font and background colour per state entry, kept in the data
// file's colour table and in two process-wide arrays) with their settings grid, and the
// colouring of list rows by the lookup-list entry named in a colour column.
#include <QMap>
#include <QString>
#include <array>
#include <memory>

class FlexGrid;

namespace mdlColor {

// Colours indexed -1 to 20 (the colour table's ID); 0 until loaded. An index outside raises
// error 9 (subscript out of range).
class StateColorArray {
 public:
  static constexpr int kLow = -1;
  static constexpr int kHigh = 20;
  static bool InRange(qint64 index) { return index >= kLow && index <= kHigh; }
  qint32& operator()(qint64 index);
  qint32 operator()(qint64 index) const;
  void Clear() { v_.fill(0); }

 private:
  std::array<qint32, kHigh - kLow + 1> v_{};
};

extern StateColorArray StateForeColors;
extern StateColorArray StateBackColors;

// Loads the arrays from the colour table (gSoft.TableColor, rows of gSoft.ColorObjID) of the
// data file; entry 9's background from the option "ObjBackColor9". ColorObjID 0 does nothing.
void InitGridColorDispFromDB();
// Fills the colour-settings grid (one fixed row; columns 1 Name1, 2 Name, 3 keyed ForeColor,
// 4 keyed BackColor) from the colour table, showing the colours of the arrays.
void InitSetting(FlexGrid* grid);
// Stores the settings grid's colours into the table, the arrays and "ObjBackColor9". False when
// an entry's write failed: that entry is logged with the engine's error and keeps its old colours
// in the arrays and the table; the other entries are still stored.
bool SaveColor(FlexGrid* grid);
// Entries 0 to 10 take the colours of SysInfo.ini [Color]; caption texts turn black. Stores
// nothing.
void ResetColors(FlexGrid* grid);
// Lets the user choose the colour of one cell of a colour grid; true with the choice in
// lColor, false (lColor and grid unchanged) when cancelled.
bool PickGridColor(FlexGrid* grid, int row, int col, qint32& lColor);

// Arrays back to 0 (tests).
void ResetStateColors();

}  // namespace mdlColor

namespace mdlGridEx {

// Entry name + "K" -> background colour of the entries of one lookup list that have one.
using ColorDictionary = QMap<QString, qint32>;
using ColorDictionaryPtr = std::shared_ptr<const ColorDictionary>;

// Paints the rows of a loaded grid by its grid type's colour columns (GridDisp.FlagC > 0),
// the executed rows of grid types 4249 and 4251 green, and adds the cost-view column of
// 4247 and 4251 and the execute column of 6042 and 6045.
void GridSetColor(FlexGrid* grid, qint32 lGridType);
// The colours of the lookup list with that code, read once per run; nullptr after a failure
// (nothing cached then).
ColorDictionaryPtr GetDicColorKey(const QString& strCode);
// Empties the colour cache (tests).
void ResetColorCache();

}  // namespace mdlGridEx
