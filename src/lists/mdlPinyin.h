#pragma once
// The pinyin-code command of list windows, the number of days of a month and the module tool
// buttons of record windows.
#include <QtGlobal>

class DataLink;
class FlexGrid;
class QAction;
class QString;
class QToolBar;

namespace mdlSystem {

// Stores the pinyin initials of each listed row's Name in column SName of strTable (by the
// row's ID) and shows them in the grid's "SName" column when it has one. Reports success only
// when every row was stored; otherwise names how many rows failed. Returns the failed count.
// The rows are written to db (none: gSys.DB), the database the grid's rows come from.
int BuildPinyinCodes(FlexGrid* grdList, const QString& strTable, DataLink* db = nullptr);

// 28 to 31; 0 for a month outside 1 to 12.
int DaysInMonth(int lngYear, int lngMonth);

// For the asset grid type 5076: the first button of tbrFirst gives way to "资产计提" (key
// "ZCJT", returned so the window can connect it) and tbrSecond loses "Add", "AddLike" and
// "DelNull". Other grid types, and buttons that are missing, are left alone (nullptr).
QAction* InitModuleToolButtons(qint32 lngGridType, QToolBar* tbrFirst, QToolBar* tbrSecond);

}  // namespace mdlSystem
