#pragma once
// Small services that record windows call: the next step of the per-grid-type approval flow
// and the grid type stored in a row.
#include <QString>
#include <QVariant>

namespace mdlSystem {

// The name of the step the record is at next in the flow of `gridType` (OA_FLowDetail), or ""
// when the flow is complete. `step` receives the step number: 1 without flow rows, else the
// last row's FlowCurNo, plus one when its AuthResult is "通过". The flow-row table must be a
// plain table name; other failures are logged and give "".
QString GetNextFlowStep(qint32 gridType, qint32 recordID, const QString& flowTable, qint32& step);
// The row's GridType as a number; 0 when there is no such row; an invalid value when the query
// fails (after a warning box with the reason).
QVariant GetGridTypeByID(const QString& tableName, qint32 id);

}  // namespace mdlSystem
