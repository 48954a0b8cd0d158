#pragma once
// The code rows of a bill: one row per scanned anti-counterfeit code (goods code, bar code, the
// code, the quantity it stands for) in JXC_IOCKCJBAnti, found by the bill's code. The bill
// window keeps them in its code grid (keys "BillCode", "CLCode", "BarCode", "AntiCode",
// "Amount"; rows from FixedRows on).
//
// SaveDetail runs inside the caller's transaction, as a savepoint of its own: the old rows go
// and the grid's rows come in together or not at all. A refusal or a database failure answers
// false with the reason told to `notify` (the bill notifier of grid/MtlNotifier.h when none is
// given) and, for a failure, the error log; the caller then rolls its operation back.
#include <QtGlobal>
#include <functional>

class FlexGrid;
class QString;
class clsOrder;

namespace mdlJxc {

using CodesNotify = std::function<void(const QString& message)>;

// True when the bill has code rows of its own: a bill with a code, of a kind whose lines are
// stock lines (JXC_IOCKCJB, within whose header table a code names one bill). Orders, fee
// bills and the other kinds share numbers with stock bills and own none.
bool OwnsCodeRows(const clsOrder& cOrder);
// The table of the code rows (SaveDetail adds its rows there under new IDs).
QString CodesTable();

// Replaces the stored code rows of cOrder.Code by the grid's rows, in grid order; every row is
// written, an empty one too, always under the header's code (the grid's "BillCode" cells are
// not read). A bill that owns no code rows (OwnsCodeRows) has nothing deleted or written.
// Refused before anything is written: a grid that lacks one of the keys, a quantity that is not
// a number.
bool SaveDetail(FlexGrid* grid, const clsOrder& cOrder, const CodesNotify& notify = {});

// Fills the grid with the stored code rows of cOrder.Code, in the order they were written; the
// "BillCode" cells get the header's code, Null values show as empty cells, and a key the grid
// lacks leaves that value out; a bill that owns no code rows shows none. False when the rows
// could not be read (written to the error log; the grid is then left empty).
bool LoadDetail(FlexGrid* grid, const clsOrder& cOrder);

}  // namespace mdlJxc
