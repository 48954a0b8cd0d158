#pragma once
// Style files (".grd"): stand-alone database files holding the layout tables of the system
// configuration (GridList/GridDisp, OrderList/OrderField, DBTblList/DBTblField), so that the
// layout of a window can be carried from one installation to another.
#include <QString>

class DataLink;
class FlexGrid;

namespace mdlGridEx {

// Exports (-1) or imports (1) the style of one window: the grid type shown in `grid` and,
// when not 0, a bill kind (OrderList ID) and an entry layout (DBTblList ID). Asks for the file.
// An import runs as one transaction on the system configuration: it changes everything or,
// on any failure, nothing (and says so). Other directions do nothing.
void GridDispImpExp(int iDirection, FlexGrid* grid, qint32 lGridType, qint32 lOrderKey,
                    qint32 lTblKey);

// Imports (1) every grid type of a style file, or exports (-1) the grid types chosen by
// strCondition, a condition on GridList ("" = all; a condition starting with "and" is appended
// to "Where 1=1"). Both all or nothing.
void GridDispExpList(int iDirection, const QString& strCondition);

// Copies one layout (the list row of lKey in strListTable and its rows in strDetailTable)
// between the system configuration gDbSys and `other`: direction 1 from `other` into gDbSys,
// -1 from gDbSys into `other`. strKeyField is "GridType" or "ObjID"; with "ObjID" the list row
// is the one whose ID is lKey. The destination's rows for the key are replaced in one
// transaction (nested in the caller's, if any): on failure they stay as they were and the
// error is logged. An import whose source lacks the list row leaves the destination untouched.
// Key 0 does nothing. True when the copy ran through (or there was nothing to copy).
bool GridDispImpExpSingle(int iDirection, qint32 lKey, const QString& strListTable,
                          const QString& strDetailTable, const QString& strKeyField,
                          DataLink& other);

}  // namespace mdlGridEx
