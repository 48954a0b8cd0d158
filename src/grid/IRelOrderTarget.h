#pragma once
// A window that takes rows chosen in the reference picker: the bill window (whole source bills,
// single source lines, fee lines of applications) and the record input dialog (rows of a related
// table). The picker stays open while it hands rows over, so a target may be called many times.
//
// Each operation returns false when the row could not be handed over (an error, or a target
// that does not offer the operation); the picker then stops and tells the user which row and
// how many went before. A refusal the target itself explained to the user (a bill or line
// referenced twice) counts as handed over: the picker goes on with the next row.
#include <QString>
#include <QtGlobal>

class FlexGrid;

class IRelOrderTarget {
 public:
  virtual ~IRelOrderTarget() = default;
  // The selected rows of the picker's list; the target walks them itself.
  virtual bool InsertRelOrderInfo(FlexGrid* grdSrc) = 0;
  // The open lines of one source bill; with a goods code and a line ID only that line.
  virtual bool InsertMtlByRelOrder(const QString& sCode, qint32 orderType, const QString& sCLCode = {},
                                   qint32 lID = 0) {
    Q_UNUSED(sCode);
    Q_UNUSED(orderType);
    Q_UNUSED(sCLCode);
    Q_UNUSED(lID);
    return false;
  }
  // The fee lines of the application lines that refer to one source bill.
  virtual bool InsertFeeBySQD(const QString& sCode, qint32 orderType) {
    Q_UNUSED(sCode);
    Q_UNUSED(orderType);
    return false;
  }
};
