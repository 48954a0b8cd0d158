#pragma once
// The goods-line writer of a bill: the lines of a line grid into the line table of the bill's
// kind, then the stock of the lines and the executed quantities of the source bills they came
// from.
//
// Runs inside the caller's transaction (the caller deletes the bill's old lines first, in the
// same transaction, and posts the stock of the old lines it removed); it never begins or commits
// one. A refusal or a database failure answers false with the reason given to the notifier
// (grid/MtlNotifier.h) and, for a failure, the error log: the caller rolls everything back.
#include <QList>
#include <QString>
#include <QtGlobal>

#include "grid/clsMtl.h"

class DataLink;
class FlexGrid;
class clsOrder;

namespace mdlJxc {

// Writes the grid's lines (rows from FixedRows on; a row without a line object gets one read
// from its cells) of the bill cOrder with direction lIOType (1 in, -1 out) and warehouse
// sCKName. Rows without code and name, and rows of quantity 0 when the grid has an "Amount"
// column, are removed from the grid and not written. lNewID 0 keeps the ID of lines that have
// one (>= 0), 1 gives every line a new ID; it becomes 1 once a line got a new ID.
//
// Refused before anything is written, with a message: a text holding a NUL character or longer
// than its column, a goods code the goods master does not hold (stock kinds), a quantity that is
// not a number, beyond +-1e12, or below 0 (but for stock taking, kind 56, whose quantities are
// differences). Refused after the stock was posted: stock taken below zero where the data file
// refuses negative stock.
bool SaveMtls(clsOrder& cOrder, FlexGrid* grid, qint32 lIOType, const QString& sCKName, qint32& lNewID);
bool SaveMtls(DataLink& db, clsOrder& cOrder, FlexGrid* grid, qint32 lIOType, const QString& sCKName,
              qint32& lNewID);
// The same for lines given in their order (OrderNo is the position, from 1), without a grid:
// lines without code and name are skipped.
bool SaveMtlLines(DataLink& db, clsOrder& cOrder, const QList<clsMtlPtr>& lines, qint32 lIOType,
                  const QString& sCKName, qint32& lNewID);

}  // namespace mdlJxc
