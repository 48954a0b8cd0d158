#pragma once
// What a record window asks of the bill window and of the bill rules. The bill part of the
// system registers both when it is built in; until then a bill list offers no add or edit (its
// record commands are shown disabled), bills are not opened from the list and bill pages are
// not refreshed from a bill.
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "platform/db/Recordset.h"

class QDialog;

// A bill as windows hand it to each other: its code, its kind and the operation on it
// (2 add, 3 edit, 5 approve). Header, when set, is the bill's header record (the bill rules'
// clsOrderPtr) for the window to start from instead of reading it: a bill made by the rules
// that could not be saved, for the user to complete and save.
struct OrderRef {
  QString Code;
  qint32 OrderType = 0;
  qint32 OperType = 0;
  QVariant Header = {};
};

// The bill window.
class IBillWindow {
 public:
  virtual ~IBillWindow() = default;
  virtual QDialog* Dialog() = 0;
  // Opens the bill (none: a new bill of the kind). modal 1; objID the owner record (0 none).
  virtual void Init(const OrderRef* bill, qint32 orderType, qint32 modal, qint32 objID,
                    const QString& msg) = 0;
  virtual void SetNeedAuth(qint32 lNeedAuth) = 0;
  // The rights item the window checks before its commands.
  virtual void SetMsgID(qint32 lMsgID) = 0;
  // mRet: 1 when a bill was saved.
  virtual qint32 Ret() const = 0;
  // The table of the owner record (Init's objID): a new bill opened from a partner's page
  // names that partner.
  virtual void SetOwnerTable(const QString& table) { Q_UNUSED(table); }
  // Deletes the bill opened by Init (OperType 3) without showing the window: the window's own
  // checks and question, header and lines in one transaction, the stock given back. True when
  // the bill is gone, or voided where bills are voided instead of deleted.
  virtual bool DeleteBill() { return false; }
};

// The window that opened a bill window; the bill window tells it about each bill it saved or
// approved (lMode 2: a new bill).
class IBillOwner {
 public:
  virtual ~IBillOwner() = default;
  virtual void LoadOrderToGridByRow(const OrderRef& bill, qint32 lMode) = 0;
};

// The bill rules a record window uses.
class IBillRules {
 public:
  virtual ~IBillRules() = default;
  // The bill's header row from the header table of its kind; null when there is none.
  virtual RecordsetPtr GetOrderInfo(const OrderRef& bill) = 0;
  // Recomputes the totals of the bill's customer or vendor from their bills.
  virtual void UpdateCrmInfoByOrder(const OrderRef& bill) = 0;
};

namespace mdlBillLink {

using BillWindowFactory = std::function<std::unique_ptr<IBillWindow>()>;
// An empty factory removes it.
void SetBillWindowFactory(BillWindowFactory factory);
bool HasBillWindow();
// A new bill window; null when none is installed.
std::unique_ptr<IBillWindow> NewBillWindow();

// nullptr removes them.
void SetBillRules(std::shared_ptr<IBillRules> rules);
std::shared_ptr<IBillRules> BillRules();

// Closes every bill window that is open (object name "dlgOrder") except `keep`.
void UnloadBillWindows(QDialog* keep = nullptr);

}  // namespace mdlBillLink
