#pragma once
// The pinyin-code command of list windows, and the number of days of a month.
#include <QtGlobal>

class FlexGrid;
class QString;

namespace mdlSystem {

// Stores the pinyin initials of each listed row's Name in column SName of strTable (by the
// row's ID) and shows them in the grid's "SName" column when it has one. Reports success only
// when every row was stored; otherwise names how many rows failed. Returns the failed count.
int BuildPinyinCodes(FlexGrid* grdList, const QString& strTable);

// 28 to 31; 0 for a month outside 1 to 12.
int DaysInMonth(int lngYear, int lngMonth);

}  // namespace mdlSystem
