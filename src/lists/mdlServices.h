#pragma once
// Small services that record windows call: the next step of the per-grid-type approval flow
// and the grid type stored in a row.
#include <QString>
#include <QVariant>

class FlexGrid;
class Recordset;

// The header of a bill as the member summary needs it; the bill window implements it.
class IMemberBillHeader {
 public:
  virtual ~IMemberBillHeader() = default;
  virtual qint32 OrderType() const = 0;
  virtual QString Customer() const = 0;
  virtual QString MemGrade() const = 0;
  virtual void SetMemGrade(const QString& grade) = 0;
};

namespace mdlSystem {

// The name of the step the record is at next in the flow of `gridType` (OA_FLowDetail), or ""
// when the flow is complete. `step` receives the step number: 1 without flow rows, else the
// last row's FlowCurNo, plus one when its AuthResult is "通过". The flow-row table must be a
// plain table name; other failures are logged and give "".
QString GetNextFlowStep(qint32 gridType, qint32 recordID, const QString& flowTable, qint32& step);
// The row's GridType as a number; 0 when there is no such row; an invalid value when the query
// fails (after a warning box with the reason).
QVariant GetGridTypeByID(const QString& tableName, qint32 id);

// For member bills (kinds 46 and 47): sets the header's member grade from the member row and
// returns "客户：<Customer> 等级:<MemGrade> 可用金额:<TotalJE> 可用积分:<TotalJF>"; "" for other
// kinds (the header untouched). Errors go to the caller.
QString GetMemberInfoText(IMemberBillHeader& order, Recordset& member);

// The notification command of the list windows: sending notifications has no effect; the
// default pointer comes back.
void ProcSendMsg(FlexGrid* grdList, Recordset* rs);

}  // namespace mdlSystem
