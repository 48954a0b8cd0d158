#pragma once
// Batch approval from the list grid of a record window: the user ticks rows in the approval
// columns ("@AuthSubmit", or "@AuthPass" / "@AuthNoPass" with a note in "@AuthNote") and the
// toolbar's batch key takes one approval step per ticked row. The columns live only in the
// grid; each row's step is written (or refused) on its own, and "@IsLock" marks the rows that
// went through until the window reloads its list.
#include <QString>
#include <QtGlobal>

class FlexGrid;

namespace mdlDoc {

// After each list load while batch approval is on: in approval mode (authState 1), or for the
// state filter "未提交/未通过", a blank first data row is inserted (ticking it ticks every
// row) and "@AuthSubmit" is shown; otherwise "@AuthSubmit" is hidden. Every check cell is
// cleared. gridType and table are not used.
void InitGridAuthCols(qint32 authState, FlexGrid* grid, qint32 gridType, const QString& table,
                      const QString& stateFilter);

// The batch: every ticked row after the blank first data row is submitted (authState not 1;
// with authState 0 into a flow the user chooses first) or passed / rejected (authState 1, only
// by a user that the record's next approvers name). A summary box says how many went through
// and names the rows that did not. caption is the module's caption, dbid the window's grid
// type and table its table; a grid listing records of several tables (with "DBID" and
// "ObjID" columns) takes each row's own document type and caption.
void SaveAuthInfoAll(qint32 authState, const QString& caption, FlexGrid* grid, qint32 dbid,
                     const QString& table);

// True for the tables whose lists may be shown as a parent/child outline.
bool IsTreeGridTable(const QString& table);

}  // namespace mdlDoc
