#pragma once
// The approval steps already taken on a bill, listed in the bill window's step grid (kind 9,
// keys "BillCode", "AuthMan", "AuthTime", "AuthCont", "AuthResult"; rows from FixedRows on).
// The steps are the history rows the approval flow writes (OA_AuthStep) for the bill as a
// record: document type = the grid type of its kind, the header's FlowID, the header's ID.
#include <QtGlobal>

class FlexGrid;
class clsOrder;

namespace mdlJxc {

// Fills the grid with the steps in the order taken. "BillCode" gets the header's code;
// "AuthCont" the step's opinion and "AuthResult" its decision, each only where the grid has that
// key after its first column. A Null value shows as an empty cell, and a key the grid lacks
// leaves that value out. False when the steps could not be read (written to the error log; the
// rows placed so far stay).
bool LoadOrderAuth(FlexGrid* grid, qint32 lDBID, const clsOrder& cOrder);

}  // namespace mdlJxc
